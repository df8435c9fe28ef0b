// The demo's lot follow-up: lots of its manufactured articles entered into stock awaiting
// release, then released in part, put in quarantine, or left awaiting release, through the
// status change itself.
#include "data/installation.h"
#include "platform/db/db.h"
#include "platform/ui/dates.h"
#include "products/stock_entry.h"
#include "products/QV_suivilot.h"
#include "products/suivilot_status.h"

#include <QDir>
#include <QFileInfo>

namespace kv::products {

namespace {

// daysAgo is counted back from the day the demo is filled, and gives both the delivery date and
// the date of the lot's first step. An empty derogation means the lot has none.
struct DemoLot {
    const char *lot, *derogation;
    int quantity, daysAgo;
};

// The moves at the end of fill_demo_lots repeat these lot names and quantities as literals, so a
// change here must be carried there. The 8 units of RT2401 are split 3 + 5, and the 5 of RT2402
// move together.
constexpr DemoLot kLots[] = {
    {"RT2401", "", 8, 60},
    {"RT2402", "DER-24-003", 5, 30},
    {"RT2403", "", 3, 6},
};

// Opens the follow-up of a lot entered without one: its first step "STK" -> "LIB", which its
// units now stand under, as the entry into stock writes it for the companies that follow lots.
void open_follow_up(const db::Database& mondrel, const QString& ref, const QString& lot,
                    const QString& derogation, const QDate& day) {
    // The units and the step they point to change together. If only the update were kept, units
    // would stand under step 01 with no follow-up row to describe it.
    mondrel.beginTrans();
    try {
        // Only units still at '00' are taken, so units already under a step keep it. The number of
        // rows changed becomes the quantity of the step inserted below.
        const int units = mondrel.execute(
            QStringLiteral("update strproduit set etat_chrono = '01', etat_num = '01' where ref_art = ? and "
                           "lot_art = ? and etat_chrono = '00'"),
            {ref, lot});
        // The day is stored twice: as the French text for display and as yyyyMMdd, which sorts by
        // date as plain text.
        mondrel.execute(
            QStringLiteral("insert into strsuivilot (suivi_ref, suivi_lot, suivi_etat_dep, suivi_etat_arr, "
                           "suivi_date, suivi_date_tri, suivi_qte, suivi_user, suivi_derog, suivi_chrono, "
                           "suivi_num, suivi_chrono_init, suivi_num_init, suivi_etat) values (?, ?, 'STK', 'LIB', "
                           "?, ?, ?, 'ADM', ?, '01', '01', '01', '01', 'ENCOURS')"),
            {ref, lot, ui::format_french_date(day), day.toString(QStringLiteral("yyyyMMdd")), units, derogation});
        mondrel.commitTrans();
    } catch (...) {
        // Any failure undoes both writes and is thrown on to the caller, so a half-opened lot is
        // not passed over in silence.
        mondrel.rollback();
        throw;
    }
}

void move(const db::Database& mondrel, const QString& ref, const QString& lot, const QString& chrono,
          const QString& to, int quantity, const QDate& day) {
    // The step is read again at each call, so a second move of the same lot starts from what the
    // first one left. Without a current step, as for a lot whose entry was refused, nothing is
    // moved.
    const std::optional<LotStep> step = current_step(mondrel, ref, lot, chrono);
    if (!step) return;
    StatusChange c;
    c.ref = ref;
    c.lot = lot;
    c.chrono = chrono;
    // The units leave from where the current step brought them: after "STK" -> "LIB", the change
    // starts from "LIB".
    c.from = step->arrival;
    c.to = to;
    c.quantity = QString::number(quantity);
    c.stepQuantity = step->quantity;
    c.user = QStringLiteral("ADM");
    c.today = day;
    change_lot_status(mondrel, c);
}

}  // namespace

// Does nothing when the data folder holds no mondrel.mdb. The articles filled are those with
// art_typ 'F' and art_aig 'O', in reference order.
void fill_demo_lots(const data::InstallationPaths& paths) {
    const QString mondrelPath = QDir(paths.data).filePath(QStringLiteral("mondrel.mdb"));
    if (!QFileInfo::exists(mondrelPath)) return;
    db::Database mondrel = db::Database::open(mondrelPath);
    // Read once, so that deliveries and moves stay in step even if the fill runs past midnight:
    // RT2401 is entered at day -60, then moved at -45 and -40.
    const QDate today = QDate::currentDate();

    db::Recordset art = mondrel.openRecordset(
        QStringLiteral("select * from strarticle where art_typ = 'F' and art_aig = 'O' order by art_ref"));
    for (; !art.eof(); art.moveNext()) {
        const QString ref = art.text("art_ref");
        // One follow-up row of any lot is enough to skip the whole article, which keeps a second
        // run from entering the same lots again.
        if (mondrel.scalar(QStringLiteral("select count(*) from strsuivilot where suivi_ref = ?"), {ref}).toInt() > 0)
            continue;
        EntryContext context;
        context.dataFolder = paths.data;
        context.zoneRight = QStringLiteral("N");
        context.companyCode = QStringLiteral("QX");
        context.currency = QStringLiteral("EUR");
        context.user = QStringLiteral("ADM");
        for (const DemoLot& d : kLots) {
            const QDate delivered = today.addDays(-d.daysAgo);
            const QDate expiry = delivered.addYears(5);
            StockEntry e = entry_for_article(art);
            // The same code as the arrival of the first step, so that the units' depot agrees with
            // the follow-up.
            e.depot = QStringLiteral("LIB");
            e.quantity = QString::number(d.quantity);
            e.supplier = art.text("art_fou");
            e.supplierName =
                mondrel.scalar(QStringLiteral("select fou_nom from strfournis where fou_cod = ?"), {e.supplier}).toString();
            e.deliveryNote = QStringLiteral("OF-") + QString::fromLatin1(d.lot);
            e.deliveryDate = ui::format_french_date(delivered);
            e.plannedDate = e.deliveryDate;
            e.order = QStringLiteral("OF-") + QString::fromLatin1(d.lot);
            e.orderDate = ui::format_french_date(delivered.addDays(-15));
            // An article without a positive purchase price gets 52.00.
            e.purchasePrice = art.number("art_dpa") > 0 ? art.number("art_dpa") : 52.00;
            e.lot = QString::fromLatin1(d.lot);
            e.derogation = QString::fromLatin1(d.derogation);
            // Only month and year are kept: a delivery on 15/03/2024 gives expiry "03/2029" and
            // sterilisation "03/2024".
            e.expiryMonth = expiry.toString(QStringLiteral("MM/yyyy"));
            e.sterilMonth = delivered.toString(QStringLiteral("MM/yyyy"));
            e.sterilNumber = QStringLiteral("ST-") + QString::fromLatin1(d.lot);
            // A refused lot is skipped before its follow-up is looked at; otherwise open_follow_up
            // would find no units and still write a step, with quantity 0.
            const EntryResult r = entree_stock(mondrel, context, e);
            if (!r.ok) continue;
            // A company that follows lots has its first step written by the entry itself.
            if (mondrel.scalar(QStringLiteral("select count(*) from strsuivilot where suivi_ref = ? and suivi_lot = ?"),
                               {ref, e.lot})
                    .toInt() == 0)
                open_follow_up(mondrel, ref, e.lot, e.derogation, delivered);
        }
        // RT2401: 3 units released for sale, the other 5 put in quarantine.
        move(mondrel, ref, QStringLiteral("RT2401"), QStringLiteral("01"), kMainDepot, 3, today.addDays(-45));
        // These 5 units are what the release of 3 leaves of the 8, so this move has to come after
        // it.
        move(mondrel, ref, QStringLiteral("RT2401"), QStringLiteral("01"), QStringLiteral("QUA"), 5, today.addDays(-40));
        // RT2402: the whole lot in quarantine; RT2403 still awaits release.
        move(mondrel, ref, QStringLiteral("RT2402"), QStringLiteral("01"), QStringLiteral("QUA"), 5, today.addDays(-20));
    }
}

}  // namespace kv::products

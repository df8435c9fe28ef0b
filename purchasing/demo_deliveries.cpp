// The demo company's deliveries and return notes, made through their own write paths.
#include "purchasing/demo_deliveries.h"

#include "data/schema.h"
#include "platform/ui/dates.h"
#include "purchasing/gesbon_store.h"
#include "purchasing/gesfouliv_stock.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kv::purchasing {

// Receives part of one open supplier order line into stock, then sends one of the received units
// back on a new return note. It works only where the order, return and master databases already
// exist and no return header has been written yet, so a finished run is not repeated. The values
// of the chosen order line are gathered in one DeliveredLine, which feeds the delivery and then
// the return. The delivery has to come first, because the return request names its note, lot and
// depot.
void fill_demo_deliveries(const data::InstallationPaths& paths) {
    const QDir data(paths.data);
    for (const char* f : {"cdefou.mdb", "bonfou.mdb", "mondrel.mdb"})
        if (!QFileInfo::exists(data.filePath(QString::fromLatin1(f)))) return;
    db::Database bonfou = db::Database::open(data.filePath(QStringLiteral("bonfou.mdb")));
    data::create_missing_tables(bonfou, *data::registry().database(QStringLiteral("bonfou.mdb")));
    // The missing tables are created just before, so this count also works on a bonfou.mdb that
    // has no strcdee yet.
    if (bonfou.scalar(QStringLiteral("select count(*) from strcdee")).toInt() > 0) return;
    db::Database cdefou = db::Database::open(data.filePath(QStringLiteral("cdefou.mdb")));
    db::Database mondrel = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    data::create_missing_tables(mondrel, *data::registry().database(QStringLiteral("mondrel.mdb")));
    // Unlike the three databases required above, this one is created from its schema when absent.
    const QString cptPath = data.filePath(QStringLiteral("cptfou.mdb"));
    db::Database cptfou = QFileInfo::exists(cptPath) ? db::Database::open(cptPath)
                                                     : data::create_database(cptPath, *data::registry().database(QStringLiteral("cptfou.mdb")));

    // The first open order with a line of an article followed unit by unit.
    db::Recordset l = cdefou.openRecordset(QStringLiteral(
        "select l.fac_no, l.fac_aa, l.fac_lg, l.fac_ref, l.fac_qrel, l.fac_pv, h.fac_datf, h.fac_datc, h.fac_clt, h.fac_nom, "
        "h.fac_blv from strcdel l join strcdee h on h.fac_no = l.fac_no and h.fac_aa = l.fac_aa and h.fac_lg = 'ENT' "
        "where h.fac_rep = 'CDE' and h.fac_cpt = 'N' and l.fac_lg <> '000' and l.fac_qrel > 1 and l.fac_ref <> 'TX' "
        "order by l.fac_no, l.fac_lg"));
    DeliveredLine line;
    DeliveryArticle art;
    // The break leaves the recordset on the accepted row and art filled for it, and the code below
    // reads both. Reaching the end means no line qualified, and nothing is delivered.
    for (; !l.eof(); l.moveNext()) {
        art = read_delivery_article(mondrel, l.text(QStringLiteral("fac_ref")), QString());
        if (art.found && art.follow == QStringLiteral("O") && (art.kind == QStringLiteral("N") || art.kind == QStringLiteral("F"))) break;
    }
    if (l.eof()) return;
    const QDate orderDate = ui::parse_french_date(l.text(QStringLiteral("fac_datf")));
    const QDate today = QDate::currentDate();
    // Ten days after the order but never in the future: an order dated five days ago is delivered
    // today, one dated thirty days ago was delivered twenty days ago. An unreadable order date
    // gives today.
    const QDate deliveryDate = std::min(today, orderDate.isValid() ? orderDate.addDays(10) : today);
    line.order = l.text(QStringLiteral("fac_no"));
    line.year = l.text(QStringLiteral("fac_aa"));
    line.line = l.text(QStringLiteral("fac_lg"));
    line.orderDate = l.text(QStringLiteral("fac_datf"));
    line.plannedDate = l.text(QStringLiteral("fac_datc"));
    line.supplier = l.text(QStringLiteral("fac_clt"));
    line.supplierName = l.text(QStringLiteral("fac_nom"));
    line.clientOrder = l.text(QStringLiteral("fac_blv"));
    line.reference = art.reference;
    // Half of what remains, rounded down, so 5 gives 2 and the order line keeps a remainder. The
    // floor of 1 matters for a fraction such as 1.5, which passes the query's "> 1" but would
    // halve to 0.
    line.quantity = QString::number(std::max(1, static_cast<int>(l.number(QStringLiteral("fac_qrel"))) / 2));
    line.price = line.typedPrice = l.number(QStringLiteral("fac_pv"));
    line.note = QStringLiteral("BL-DEMO-1");
    line.date = ui::format_french_date(deliveryDate);
    line.depot = art.kind == QStringLiteral("F") ? QStringLiteral("LIB") : QStringLiteral("001");
    // A delivery in March 2024 gives the lot DEMO-2403.
    line.lot = QStringLiteral("DEMO-%1").arg(deliveryDate.toString(QStringLiteral("yyMM")));
    line.sterile = art.sterile != QStringLiteral("N");
    if (line.sterile) {
        // Set before the expiry month, which is computed from it. An article that is not sterile
        // gets neither month.
        line.sterilMonth = deliveryDate.addMonths(-1).toString(QStringLiteral("MM/yyyy"));
        line.expiryMonth = proposed_expiry(line.sterilMonth, true);
    }
    l.close();
    register_delivery_note(cptfou, line.note, line.date, line.supplier);
    products::EntryContext context;
    context.dataFolder = paths.data;
    context.currency = QStringLiteral("EUR");
    context.user = QStringLiteral("ADM");
    const DeliveryResult delivered = deliver_line(mondrel, context, line);
    // Stopping here when no unit was created keeps a return header without units out of bonfou.
    if (!delivered.ok || delivered.numbers.isEmpty()) return;

    // One of the units goes back to the supplier.
    db::Recordset supplier = mondrel.openRecordset(
        QStringLiteral("select * from strfournis where fou_cod = ? order by rowid"), {line.supplier});
    ReturnHeader h;
    h.date = line.date;
    h.supplier = line.supplier;
    h.name = line.supplierName;
    // Without a supplier row the note still carries the code and name taken from the order.
    if (!supplier.eof()) {
        h.l1 = supplier.text(QStringLiteral("fou_l1"));
        h.l5 = supplier.text(QStringLiteral("fou_l5"));
        h.vatCode = supplier.text(QStringLiteral("fou_exp")) == QStringLiteral("O") ? QStringLiteral("O") : QStringLiteral("N");
    }
    h.reference = QStringLiteral("RETOUR QUALITE");
    h.currency = QStringLiteral("EUR");
    supplier.close();
    const QString no = create_return_note(bonfou, h);
    ReturnRequest r;
    r.note = no;
    // Relies on the formatted date ending with its four-digit year.
    r.year = line.date.right(4);
    r.date = line.date;
    r.supplier = line.supplier;
    r.vatCode = h.vatCode;
    r.reference = line.reference;
    r.lot = line.lot;
    r.sterilNumber = QString();
    r.depot = line.depot;
    r.deliveryNote = line.note;
    r.quantity = 1;
    commit_return_units(bonfou, data.filePath(QStringLiteral("mondrel.mdb")), r);
}

}  // namespace kv::purchasing

/*
 * Builds two sample placement confirmations, one in the company's own database and one in a
 * zone's, through the shared store functions. For each, pose_files gives the database paths or a
 * refusal, demo_pose_header fills and creates the header from the client's card, and
 * demo_pose_lines then takes units from that client's depot. The header has to come first, because
 * the lines and the stock entry reuse its number, date and depot. A refusal, an unknown client or
 * a database error while creating the header skips that confirmation only.
 */
#include "confirmations/demo_confirmations.h"

#include "confirmations/pose_store.h"
#include "data/installation.h"
#include "platform/ui/dates.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace kv::confirmations {

namespace {

// Both texts are read with fromLatin1, so references and renewal codes have to stay within
// Latin-1.
struct DemoPoseLine {
    const char *ref, *renewal;
    int quantity;
};

// The header of a demo confirmation, from its client's card.
bool demo_pose_header(const db::Database& mondrel, const db::Database& cdp, const QString& dataFolder,
                      const QString& zone, const QString& client, PoseHeader& h) {
    db::Recordset c = mondrel.openRecordset(QStringLiteral("select * from strclient where clt_cod = ?"), {client});
    // An unknown client leaves h as the caller filled it and creates nothing.
    if (c.eof()) return false;
    h.clt = client;
    h.nclt = client;
    h.nom = c.text("clt_nom");
    h.lvn = h.nom;
    h.l1 = c.text("clt_l1");
    h.l2 = c.text("clt_l2");
    h.l3 = c.text("clt_l3");
    h.l4 = c.text("clt_l4");
    h.l5 = c.text("clt_l5");
    h.lv1 = c.text("clt_liv1").isEmpty() ? QStringLiteral("Bloc opératoire") : c.text("clt_liv1");
    h.lv5 = c.text("clt_l5");
    h.dep = c.text("clt_dep");
    // The dates follow the day of the run: on the 15th, the confirmation is dated the 15th, the
    // intervention the 13th and the delivery the 14th.
    const QDate today = QDate::currentDate();
    h.dat = ui::format_french_date(today);
    h.intervention = ui::format_french_date(today.addDays(-2));
    h.liv = ui::format_french_date(today.addDays(-1));
    h.hre = QStringLiteral("09:30");
    h.hor = QStringLiteral("Merci de réassortir le dépôt de la clinique");
    h.text1 = QStringLiteral("Pose confirmée par le bloc opératoire");
    try {
        // h.aa and h.no are not set above, yet the lines read them afterwards, so no line may be
        // built before this call has succeeded.
        create_header(cdp, dataFolder, zone, h);
    } catch (const db::DbError&) {
        return false;  // a year without its counter: no demo confirmation
    }
    return true;
}

// One line per reference, taken from the first group of the clinic's depot.
void demo_pose_lines(const QString& cdpPath, const QString& productsPath, const PoseHeader& h,
                     std::initializer_list<DemoPoseLine> lines) {
    db::Database products = db::Database::open(productsPath);
    int lg = 1;
    for (const DemoPoseLine& l : lines) {
        const std::vector<DepotGroup> groups =
            depot_groups(products, QString::fromLatin1(l.ref), h.dep, QStringLiteral("QX"), QString());
        // Only the first group counts, since a line carries a single lot: with groups of 1 and 5
        // units and 2 asked for, the reference is skipped. A skipped reference uses up no line
        // number.
        if (groups.empty() || groups.front().count < l.quantity) continue;
        db::Recordset art = products.openRecordset(
            QStringLiteral("select pro_li1, fou_cde from strproduit where ref_art = ? and num_dep = ? order by rowid"),
            {QString::fromLatin1(l.ref), h.dep});
        PoseLine line;
        line.aa = h.aa;
        line.no = h.no;
        line.lg = three_digits(lg);
        line.ref = QString::fromLatin1(l.ref);
        line.li1 = art.text("pro_li1").left(40);
        line.lot = groups.front().lot;
        line.fou = art.text("fou_cde");
        line.nfou = QString();
        line.rnv = QString::fromLatin1(l.renewal);
        line.cde = order_reference(QStringLiteral("XX"), h.dat, h.no);
        line.qte = l.quantity;
        // Closed before save_line, which works on the same products file through its path.
        art.close();
        // The key belongs to the group whose count was checked and whose lot the line shows, so
        // line and units stay in step.
        UnitGroup group{h.dep, groups.front().key, QString(), h.dat, h.nclt, {}};
        // The number moves on only after a successful save: two saved lines get 001 and 004, but
        // if the first is not saved the second gets 001.
        if (save_line(cdpPath, productsPath, line, group, QStringLiteral("QX"), QString()).status ==
            LineSave::Status::Saved)
            lg += 3;
    }
}

}  // namespace

void fill_demo_confirmations(const data::InstallationPaths& paths) {
    const QDir data(paths.data);
    if (!QFileInfo::exists(data.filePath(QStringLiteral("mondrel.mdb")))) return;
    db::Database mondrel = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));

    // The company's database: the CHU DE LILLE reports two femoral heads its depot did not
    // hold; they are entered there on the spot, then placed.
    {
        const PoseFiles f = pose_files(mondrel, paths.data, QString());
        if (f.refusal.isEmpty()) {
            db::Database cdp = db::Database::open(f.confirmations);
            PoseHeader h;
            h.chr = QStringLiteral("C01");
            h.pat = QStringLiteral("GIRARD PAUL");
            h.dos = QStringLiteral("LIL-2611");
            h.dem = QStringLiteral("Bloc orthopédie");
            if (demo_pose_header(mondrel, cdp, paths.data, QString(), QStringLiteral("000002"), h)) {
                products::EntryContext context;
                context.dataFolder = paths.data;
                context.zoneRight = QStringLiteral("N");
                context.companyCode = QStringLiteral("QX");
                context.user = QStringLiteral("ADM");
                PlacedStock stock;
                stock.reference = QStringLiteral("HAN-TET-32");
                stock.depot = h.dep;
                stock.number = h.no;
                stock.date = h.dat;
                stock.lot = QStringLiteral("C9921-11");
                stock.expiry = QDate::currentDate().addYears(4).toString(QStringLiteral("MM/yyyy"));
                stock.quantity = QStringLiteral("2");
                stock.order = QStringLiteral("CF2450");
                stock.purchasePrice = 188.40;
                // The units must be in the depot before demo_pose_lines looks for them; otherwise
                // it could find fewer than two and leave the line out.
                entree_stock_auto(mondrel, context, stock);
                demo_pose_lines(f.confirmations, f.products, h, {{"HAN-TET-32", "O", 2}});
                PoseLine text;
                text.aa = h.aa;
                text.no = h.no;
                text.lg = QStringLiteral("004");
                text.ref = QStringLiteral("TX");
                text.li1 = QStringLiteral("POSE EN URGENCE - NUIT DU SAMEDI");
                save_line(f.confirmations, f.products, text, UnitGroup{}, QStringLiteral("QX"), QString());
            }
        }
    }

    // The zone KOD: the CLINIQUE DU PARC places a cup and two inserts of its consigned stock.
    {
        const PoseFiles f = pose_files(mondrel, paths.data, QStringLiteral("KOD"));
        if (f.refusal.isEmpty()) {
            db::Database cdp = db::Database::open(f.confirmations);
            PoseHeader h;
            h.chr = QStringLiteral("C02");
            h.pat = QStringLiteral("MOREAU ANNE");
            h.dos = QStringLiteral("PARC-0412");
            h.dem = QStringLiteral("Dr MARTIN");
            if (demo_pose_header(mondrel, cdp, paths.data, QStringLiteral("KOD"), QStringLiteral("000001"), h))
                demo_pose_lines(f.confirmations, f.products, h, {{"HAN-CUP-52", "O", 1}, {"HAN-INS-32", "X", 2}});
        }
    }
}

}  // namespace kv::confirmations

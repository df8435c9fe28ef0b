// Lines of the demonstration company written through the line commits: on the latest open
// invoice and delivery note of the demo, a text line and a tracked line whose units are taken
// group by group from the main depot, as the operator would choose them; the headers' totals
// follow their lines.
#include "data/installation.h"
#include "data/schema.h"
#include "documents/line_commit.h"
#include "platform/db/db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kv::documents {

namespace {

struct DemoLinesDocument {
    const char* file;
    const char* kind;
};

// The tracked article with the most units in the main depot, and its units there.
QString demo_lines_article(const db::Database& mondrel, int wanted) {
    const QVariant ref = mondrel.scalar(
        QStringLiteral("SELECT p.ref_art FROM strproduit p JOIN strarticle a ON a.art_ref = p.ref_art WHERE "
                       "a.art_aig = 'O' AND p.tes_vte = 'N' AND p.num_dep = '001' GROUP BY p.ref_art HAVING count(*) >= ? "
                       "ORDER BY count(*) DESC, p.ref_art LIMIT 1"),
        {wanted});
    return ref.isValid() ? ref.toString() : QString();
}

// The header of a stored document, as the lines of the window see it.
DocumentHeader demo_lines_header(const db::Recordset& head, const db::Database& mondrel, const char* kind) {
    DocumentHeader h;
    h.kind = QString::fromLatin1(kind);
    h.docNo = head.text(QStringLiteral("fac_no"));
    h.docDate = head.text(QStringLiteral("fac_datf"));
    h.client = head.text(QStringLiteral("fac_clt"));
    h.clientName = head.text(QStringLiteral("fac_nom"));
    h.patient = head.text(QStringLiteral("fac_pat"));
    h.exportFlag = head.text(QStringLiteral("fac_exp")).isEmpty() ? QStringLiteral("N") : head.text(QStringLiteral("fac_exp"));
    h.currency = QStringLiteral("EUR");
    const QVariant depot = mondrel.scalar(QStringLiteral("SELECT clt_dep FROM strclient WHERE clt_cod = ?"), {h.client});
    h.depot = depot.isValid() && !depot.toString().isEmpty() ? depot.toString() : kMainDepot;
    const db::Recordset spec = mondrel.openRecordset(QStringLiteral("SELECT * FROM strspecif"));
    if (!spec.eof()) {
        h.companyCode = spec.text(QStringLiteral("spe_cod"));
        h.companyName = spec.text(QStringLiteral("spe_nom"));
    }
    return h;
}

// The header's totals follow its lines.
void demo_lines_totals(const db::Database& kindDb, const QString& docNo) {
    kindDb.execute(QStringLiteral("UPDATE strface SET fac_ht = ?, fac_ttc = (SELECT round(total(fac_ttc), 2) FROM strfacl "
                                  "WHERE fac_no = ? AND fac_lg <> '000') WHERE fac_no = ? AND fac_lg = 'ENT'"),
                   {document_total_ht(kindDb, docNo), docNo, docNo});
}

// A document entered without its lines yet gets one: the consumable every kind of document
// carries, priced for its client. A withdrawn document keeps its header alone.
void demo_lines_complete(const data::InstallationPaths& paths, const db::Database& mondrel, const DemoLinesDocument& d) {
    const db::Database kindDb = db::Database::open(QDir(paths.data).filePath(QString::fromLatin1(d.file)));
    const auto card = read_article_card(mondrel, QStringLiteral("ANC-LAM-10"));
    if (!card) return;
    QStringList empty;
    for (db::Recordset rs = kindDb.openRecordset(
             QStringLiteral("SELECT fac_no FROM strface h WHERE fac_lg = 'ENT' AND coalesce(fac_cpt, 'N') <> 'T' AND NOT EXISTS (SELECT 1 FROM strfacl l "
                            "WHERE l.fac_no = h.fac_no AND l.fac_aa = h.fac_aa AND l.fac_lg <> '000') ORDER BY rowid"));
         !rs.eof(); rs.moveNext())
        empty << rs.text(QStringLiteral("fac_no"));
    for (const QString& no : empty) {
        db::Recordset head = kindDb.openRecordset(
            QStringLiteral("SELECT * FROM strface WHERE fac_no = ? AND fac_lg = 'ENT' ORDER BY rowid LIMIT 1"), {no});
        if (head.eof()) continue;
        const DocumentHeader h = demo_lines_header(head, mondrel, d.kind);
        const NewLineNumber n = new_line_number(kindDb, h.kind, h.docNo);
        if (!n.ok) continue;
        LineEntry e;
        const PricingDatabases dbs{&mondrel, nullptr, nullptr};
        tarif_ligne(e, *card, h.context(), dbs);
        e.qtel = QStringLiteral("2");
        calcul_ligne(e, h.context(), mondrel);
        add_untracked_line(kindDb, h, n.number, e);
        demo_lines_totals(kindDb, h.docNo);
    }
}

void demo_lines_for(const data::InstallationPaths& paths, const db::Database& mondrel, const db::Database& tri,
                    const DemoLinesDocument& d) {
    const db::Database kindDb = db::Database::open(QDir(paths.data).filePath(QString::fromLatin1(d.file)));
    db::Recordset head = kindDb.openRecordset(
        QStringLiteral("SELECT * FROM strface WHERE fac_lg = 'ENT' AND coalesce(fac_cpt, 'N') <> 'T' "
                       "AND coalesce(fac_ht, 0) >= 0 ORDER BY rowid DESC LIMIT 1"));
    if (head.eof()) return;
    const DocumentHeader h = demo_lines_header(head, mondrel, d.kind);
    const QString ref = demo_lines_article(mondrel, 3);
    if (ref.isEmpty()) return;
    const auto card = read_article_card(mondrel, ref);
    if (!card) return;

    // The text line.
    NewLineNumber n = new_line_number(kindDb, h.kind, h.docNo);
    if (!n.ok) return;
    LineEntry text;
    text.li1 = QStringLiteral("Matériel stérile, à l'abri de la lumière");
    text.memo = QStringLiteral("Traçabilité : les numéros de lot et de stérilisation\r\nfigurent sur chaque ligne.");
    add_text_line(kindDb, h, n.number, text);

    // The tracked line: the article priced for the client, 3 units taken group by group.
    n = new_line_number(kindDb, h.kind, h.docNo);
    if (!n.ok) return;
    LineEntry e;
    const PricingDatabases dbs{&mondrel, nullptr, nullptr};
    tarif_ligne(e, *card, h.context(), dbs);
    e.qtel = QStringLiteral("3");
    calcul_ligne(e, h.context(), mondrel);
    UnitLookup l;
    l.ref = ref;
    l.state = QStringLiteral("N");
    l.depots = {kMainDepot};
    l.byExpiry = groups_by_expiry(h.companyName);
    if (check_new_tracked_line(tri, mondrel, {l, 3, false, kMainDepot, kMainZone}).outcome != StockCheck::Outcome::Enough)
        return;
    int chosen = 0;
    for (const CumulRow& r : read_cumul(tri, cumul_available_sql(l.byExpiry))) chosen += take_available(tri, r, 3 - chosen);
    TrackedLineInput in;
    in.lineNo = n.number;
    in.entry = e;
    commit_tracked_line(kindDb, tri, mondrel, mondrel.path(), h, in);

    demo_lines_totals(kindDb, h.docNo);
}

}  // namespace

void fill_demo_lines(const data::InstallationPaths& paths) {
    const db::Database mondrel = db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
    QTemporaryDir work;
    const QString triPath = work.filePath(QStringLiteral("tri.mdb"));
    const db::Database tri = data::create_database(triPath, *data::registry().database(QStringLiteral("tri.mdb")));
    for (const DemoLinesDocument& d : {DemoLinesDocument{"vente.mdb", "FAC"}, DemoLinesDocument{"bonliv.mdb", "LIV"}})
        demo_lines_for(paths, mondrel, tri, d);
    for (const DemoLinesDocument& d : {DemoLinesDocument{"devis.mdb", "DEV"}, DemoLinesDocument{"commande.mdb", "CDE"},
                                       DemoLinesDocument{"bontrs.mdb", "BTR"}, DemoLinesDocument{"bonliv.mdb", "LIV"},
                                       DemoLinesDocument{"vente.mdb", "FAC"}})
        demo_lines_complete(paths, mondrel, d);
}

}  // namespace kv::documents

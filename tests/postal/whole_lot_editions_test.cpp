// A unit of kind "F" whose GS1 lot has twenty characters, entered in stock and sold on an
// invoice and a delivery note through the program's own write paths: the line keeps the lot
// cut over its two identification fields, and every paper prints the lot whole, without a
// "Pièce" made of its tail: the standard and barcode editions, the postal file (for a clinic
// and for a distributor) and the delivery note.
#include "tests/editions/barcode_fixture.h"
#include "tests/editions/edition_fixture.h"
#include "tests/editions/pdf_layout.h"
#include "tests/products/sample_entry.h"
#include "documents/line_commit.h"
#include "documents/line_units.h"
#include "editions/barcode_profiles.h"
#include "editions/edition_engine.h"
#include "postal/postal_profile.h"

namespace kv::test {
namespace {

const QString kRef = QStringLiteral("GEN-ROT-35");
const QString kLot = QStringLiteral("L2026045871200AB0001");

class WholeLotEditions : public EditionFixture {
protected:
    WholeLotEditions() : EditionFixture(QStringLiteral("QX"), QStringLiteral("SOCIETE TEST")) {}
    void SetUp() override {
        EditionFixture::SetUp();
        barcode_lpp_labels(mondrel);
        // A distributor beside the clinic: its postal file prints its lines as text.
        mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_zone) values "
                                       "('000003', 'DISTRIBUTION MEDICALE', '001', '000')"));
        mondrel.execute(QStringLiteral("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, "
                                       "art_dpa, art_pv1, art_tar, art_nho, art_stk, art_typste) values (?, "
                                       "'ROTULE GENOU 35', 'F', 'O', 'O', '000001', 412.5, 635.33, 'H', 'CE0123', 0, '0')"),
                          {kRef});
        // Three units of the lot in the main depot, through the stock entry; a unit of a short
        // lot of the same article beside them.
        enter(kLot, 3);
        enter(QStringLiteral("R35-7"), 1);
    }

    void enter(const QString& lot, int quantity) {
        products::StockEntry e = stock::sample_entry(quantity, QStringLiteral("001"));
        e.reference = kRef;
        e.label = QStringLiteral("ROTULE GENOU 35");
        e.type = QStringLiteral("F");
        e.lot = lot;
        products::EntryContext c;
        c.dataFolder = inst.data();
        c.zoneRight = QStringLiteral("O");
        c.companyCode = gv().cod_ste;
        c.companyName = gv().nom_ste;
        c.currency = QStringLiteral("EUR");
        c.user = QStringLiteral("ADM");
        c.today = QDate(2016, 4, 15);
        const products::EntryResult r = products::entree_stock(mondrel, c, e);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }

    // A document of the kind for the client, with one line of one unit of the lot chosen in
    // the selection as the documents window commits it.
    void sell(const QString& kind, const QString& file, const QString& no, const QString& client) {
        document(file, edition_header(no, {{"fac_clt", client}}), {});
        const db::Database tri = desk_work();
        documents::UnitLookup l;
        l.ref = kRef;
        l.state = QStringLiteral("N");
        l.depots = {QStringLiteral("001")};
        ASSERT_EQ(documents::check_new_tracked_line(tri, mondrel, {l, 1.0, false, "001", "000"}).outcome,
                  documents::StockCheck::Outcome::Enough);
        int chosen = 0;
        for (const documents::CumulRow& r : documents::read_cumul(tri, documents::cumul_available_sql(false)))
            if (r.lot == kLot) chosen += documents::take_available(tri, r, 1 - chosen);
        ASSERT_EQ(chosen, 1);
        documents::DocumentHeader h;
        h.kind = kind;
        h.docNo = no;
        h.docDate = QStringLiteral("15/03/2026");
        h.client = client;
        h.depot = QStringLiteral("001");
        h.companyCode = gv().cod_ste;
        h.companyName = gv().nom_ste;
        documents::TrackedLineInput in;
        in.lineNo = 1;
        in.entry.ref = kRef;
        in.entry.aig = QStringLiteral("O");
        in.entry.li1 = QStringLiteral("ROTULE GENOU 35");
        in.entry.qtel = QStringLiteral("1");
        in.entry.px = QStringLiteral("635.33");
        in.entry.remx = QStringLiteral("0");
        in.entry.tva = QStringLiteral("2");
        in.entry.pa = QStringLiteral("412.5");
        in.entry.tip = QStringLiteral("3183410");
        const documents::TrackedLineResult r =
            documents::commit_tracked_line(inst.open(file), tri, mondrel, inst.data() + QStringLiteral("mondrel.mdb"), h, in);
        ASSERT_EQ(r.outcome, documents::TrackedLineResult::Outcome::Written) << r.message.toStdString();
    }

    // A run of the profile to a PDF file, read back.
    std::vector<PdfPage> printed(const QString& name, const editions::EditionProfile& profile,
                                 const std::function<void()>& run) {
        const QString file = inst.program() + QStringLiteral("/%1.pdf").arg(name);
        const std::shared_ptr<print::Printer> recorder = print::current_printer_handle();
        print::set_current_printer(std::shared_ptr<print::Printer>(print::Printer::makePdf(file)));
        // The editions that show the printer dialog print to the file chosen there.
        if (profile.printerDialog && profile.printerDialog(editions::Company{gv().cod_ste, gv().nom_ste}))
            dialog.confirmFile(file);
        run();
        print::current_printer().endDoc();
        print::set_current_printer(recorder);
        render_pages(file, name);
        return pdf_pages(file);
    }
    std::vector<PdfPage> edition(const QString& name, const QString& kind, const QString& no,
                                 const editions::EditionProfile& profile) {
        return printed(name, profile, [&] {
            editions::EditionChoices c;
            if (kind == QLatin1String("LIV")) {
                c.nbBl = 1;
                c.nbFa = 0;
            }
            engine(kind, no, no, profile)->lance_edition(nullptr, c);
        });
    }
    std::vector<PdfPage> postalFile(const QString& name, const QString& no) {
        return printed(name, postal::postal_profile(), [&] {
            editions::EditionChoices c;
            c.nbBl = 0;
            c.nbFp = 0;
            c.nbFa = 1;
            c.option1 = 0;
            c.factoring = QStringLiteral("N");
            engine(QStringLiteral("FAC"), no, no, postal::postal_profile())->edition_liste({no}, c);
        });
    }
};

TEST_F(WholeLotEditions, AKindFLotCutOverTheLineIsPrintedWholeWithoutAPiece) {
    sell(QStringLiteral("FAC"), QStringLiteral("vente.mdb"), QStringLiteral("000801"), QStringLiteral("000001"));
    sell(QStringLiteral("FAC"), QStringLiteral("vente.mdb"), QStringLiteral("000803"), QStringLiteral("000003"));
    sell(QStringLiteral("LIV"), QStringLiteral("bonliv.mdb"), QStringLiteral("000802"), QStringLiteral("000001"));
    // The line as the program keeps it: the lot cut after ten characters, and whole.
    const db::Database vente = inst.open(QStringLiteral("vente.mdb"));
    db::Recordset line = vente.openRecordset(
        QStringLiteral("select fac_typ, fac_id1, fac_id2, fac_lot from strfacl where fac_no = '000801' and fac_lg <> '000'"));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(line.text(QStringLiteral("fac_typ")), "F");
    EXPECT_EQ(line.text(QStringLiteral("fac_id1")), "L202604587");
    EXPECT_EQ(line.text(QStringLiteral("fac_id2")), "1200AB0001");
    EXPECT_EQ(line.text(QStringLiteral("fac_lot")), kLot);

    struct Paper {
        const char* name;
        std::function<std::vector<PdfPage>()> print;
    };
    const Paper papers[] = {
        {"standard", [&] { return edition("standard", "FAC", "000801", editions::standard_profile()); }},
        {"barcode", [&] { return edition("barcode", "FAC", "000801", editions::barcode_profile()); }},
        {"postal", [&] { return postalFile("postal", "000801"); }},
        {"postal-distributor", [&] { return postalFile("postal-distributor", "000803"); }},
        {"delivery-note", [&] { return edition("delivery-note", "LIV", "000802", editions::standard_profile()); }},
        {"delivery-note-barcode", [&] { return edition("delivery-note-barcode", "LIV", "000802", editions::barcode_profile()); }},
    };
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.name);
        const std::vector<PdfPage> pages = paper.print();
        ASSERT_FALSE(pages.empty()) << messages.texts().join(u'|').toStdString();
        QString text;
        for (const PdfPage& p : pages) text += p.text() + u' ';
        EXPECT_TRUE(pdf_whole(pages, kLot)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Pièce"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("L202604587 "))) << text.toStdString();
        EXPECT_EQ(pdf_layout_faults(pages), QStringList());
    }
}

}  // namespace
}  // namespace kv::test

// The pages of the postal invoice, one renderer for the per-invoice export and the batch:
// the lines of a distributor client as text, the copies without blank sheets, the credit
// note, the delivery-note sub-headers, and the batch over a list of numbers in its order.
#include "tests/editions/barcode_fixture.h"
#include "tests/editions/edition_fixture.h"
#include "tests/editions/pdf_layout.h"
#include "documents/line_commit.h"
#include "editions/demo_letterheads.h"
#include "editions/edition_engine.h"
#include "postal/postal_profile.h"

#include <QImage>

#include <algorithm>
#include <set>

namespace kv::test {
namespace {

class PostalRenderer : public EditionFixture {
protected:
    PostalRenderer() : EditionFixture(QStringLiteral("KX"), QStringLiteral("SOCIETE TEST")) {}
    void SetUp() override {
        EditionFixture::SetUp();
        barcode_lpp_labels(mondrel);
        mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_fam, clt_zone) values "
                                       "('000003', 'DISTRIBUTION MEDICALE', '001', '000')"));
    }

    // An untracked line committed as the document window commits it.
    void untracked(const QString& no, const QString& client, int lg, const QString& ref, int qte, int px,
                   const QString& tip = QString()) {
        documents::DocumentHeader h;
        h.kind = QStringLiteral("FAC");
        h.docNo = no;
        h.docDate = QStringLiteral("15/03/2026");
        h.client = client;
        h.companyCode = gv().cod_ste;
        documents::LineEntry e;
        e.ref = ref;
        e.aig = QStringLiteral("N");
        e.li1 = QStringLiteral("Article ") + ref;
        e.tva = QStringLiteral("2");
        e.qtel = QString::number(qte);
        e.px = QString::number(px);
        e.pv = e.px;
        e.ht = QString::number(qte * px);
        e.ttc = QString::number(qte * px * 6 / 5);
        e.tip = tip;
        documents::add_untracked_line(inst.open(QStringLiteral("vente.mdb")), h, lg, e);
    }
    // An invoice header and its placeholder line, with its lines committed afterwards.
    void header(const QString& no, const QString& client, QVariantMap more = {}) {
        more["fac_clt"] = client;
        document(QStringLiteral("vente.mdb"), edition_header(no, more), {});
    }

    std::unique_ptr<editions::EditionEngine> postal(const QString& deb, const QString& fin) {
        return engine(QStringLiteral("FAC"), deb, fin, postal::postal_profile());
    }
    static editions::EditionChoices copies(int n) {
        editions::EditionChoices c;
        c.nbBl = 0;
        c.nbFp = 0;
        c.nbFa = n;
        c.option1 = 0;
        c.factoring = QStringLiteral("N");
        return c;
    }
    int bars(int page) const {
        int n = 0;
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::FilledBox && op.page == page) ++n;
        return n;
    }
    QStringList pageTexts(int page) const {
        QStringList out;
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.page == page) out << op.text;
        return out;
    }
    int pagesOfDocument() const {
        int n = 0;
        for (const print::PrintOp& op : rec().ops()) n = std::max(n, op.page);
        return n;
    }
};

// A client of family "001" gets its lines as text, its codes written out and no barcode,
// under the head "Identification"; the next invoice of the same run, of another client, has
// its barcodes again.
TEST_F(PostalRenderer, ADistributorsLinesAreTextAndTheNextClientsKeepTheirBarcodes) {
    header("000700", "000003");
    untracked("000700", "000003", 3, "IMPLANT", 2, 100, "31834103112345");
    untracked("000700", "000003", 6, "VIS", 1, 15, "A12");
    header("000701", "000001");
    untracked("000701", "000001", 3, "IMPLANT", 1, 100, "3183410");
    auto e = postal("000700", "000701");
    ASSERT_EQ(e->edition_liste({"000700", "000701"}, copies(1)), 2);

    EXPECT_EQ(at(5500, 5900, 1), "Identification");
    EXPECT_EQ(at(5100, 6300, 1), "LPP : 3183410/3112345");
    EXPECT_EQ(at(10700, 6300, 1), "2");
    EXPECT_EQ(at(10000, 6300, 1), "200,00");
    // The second line 350 under the first, its rule between them.
    EXPECT_EQ(at(5100, 6850, 1), "Code TIPS : A12");
    EXPECT_EQ(bars(1), 0);

    EXPECT_EQ(at(5500, 5900, 2), "Codification TIPS / LPP");
    EXPECT_GT(bars(2), 20);
    EXPECT_TRUE(pageTexts(2).contains("3183410"));
}

// Three copies, each a whole document numbered from 1; no sheet is blank, none is added
// before the first copy or after the last.
TEST_F(PostalRenderer, CopiesFollowEachOtherWithoutABlankSheet) {
    header("000710", "000001");
    for (int i = 1; i <= 30; ++i) untracked("000710", "000001", 3 * i, QStringLiteral("R%1").arg(i), 1, 10, "3183410");
    auto e = postal("000710", "000710");
    ASSERT_EQ(e->edition_plage(copies(3)), 3);
    print::current_printer().endDoc();
    const int total = pagesOfDocument();
    ASSERT_EQ(total % 3, 0);
    const int perCopy = total / 3;
    ASSERT_GT(perCopy, 1);
    for (int page = 1; page <= total; ++page) {
        EXPECT_FALSE(pageTexts(page).isEmpty()) << "page " << page;
        // Every page begins with its header; the page numbers start again with each copy.
        EXPECT_EQ(at(600, 5050, page), "FACTURE N° 000710 du 15/03/2026") << "page " << page;
        EXPECT_EQ(at(10000, 13500, page), QStringLiteral("Page : %1").arg((page - 1) % perCopy + 1)) << "page " << page;
    }
    // The first page of every copy carries nothing forward; the others do, under the page
    // number and above the company line, which keeps its row.
    EXPECT_EQ(at(9500, 13750, perCopy), "");
    EXPECT_TRUE(at(9500, 13750, 1).startsWith("Report : "));
    EXPECT_EQ(at(700, 14000, 1), gv().pied_ste);
}

// A credit note is a document whose total excluding tax is negative: titled "AVOIR", without
// the sub-headers of the notes it took over. An invoice with one line taken back but a
// positive total stays an invoice and keeps them.
TEST_F(PostalRenderer, ACreditNoteIsTheNegativeTotalAndPrintsNoSubHeaders) {
    for (const auto& [no, qty] : {std::pair{"000720", -1}, {"000721", 1}}) {
        header(no, "000001");
        subHeader("vente.mdb", edition_header(no, {{"fac_lg", "F01"}, {"fac_blv", "000555"}, {"fac_datf", "10/03/2026"}}));
        std::vector<QVariantMap> lines{edition_line(no, 3, "A", qty * 2, 50.0, "2", 20.0, {{"fac_nbl", "000555"}}),
                                       edition_line(no, 6, "B", -1, 20.0, "2", 20.0, {{"fac_nbl", "000555"}})};
        const db::Database d = inst.open("vente.mdb");
        for (const QVariantMap& l : lines) insert(d, "strfacl", l);
    }
    auto e = postal("000720", "000721");
    ASSERT_EQ(e->edition_plage(copies(1)), 2);
    EXPECT_NE(printed("AVOIR N° 000720 du 15/03/2026"), nullptr);
    EXPECT_NE(printed("FACTURE N° 000721 du 15/03/2026"), nullptr);
    int subHeaders = 0;
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.text.startsWith("Bon de Livraison N° 000555")) {
            ++subHeaders;
            EXPECT_EQ(op.page, 2);  // the invoice's page, not the credit note's
        }
    EXPECT_EQ(subHeaders, 1);
    // The footer wrote the credit note's totals back, negative.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000720", "fac_ht").toDouble(), -120.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000721", "fac_ht").toDouble(), 80.0);
}

// A distributor's text of several rows breaks against 11600 and the rows after the break
// keep the size in force (the 8 points the page header leaves).
TEST_F(PostalRenderer, ADistributorsLongTextBreaksThePageAndKeepsItsSize) {
    header("000730", "000003");
    QStringList rows;
    for (int i = 1; i <= 40; ++i) rows << QStringLiteral("Ligne de texte %1").arg(i);
    insert(inst.open("vente.mdb"), "strfacl",
           {{"fac_aa", "2026"}, {"fac_no", "000730"}, {"fac_lg", "003"}, {"fac_ref", "TX"}, {"fac_memo", rows.join("\r\n")},
            {"fac_qte", 0.0}, {"fac_ht", 0.0}, {"fac_ttc", 0.0}, {"fac_tva", "0"}});
    auto e = postal("000730", "000730");
    ASSERT_EQ(e->edition_plage(copies(1)), 1);
    const print::PrintOp* last = printed("Ligne de texte 40");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->page, 2);
    const print::PrintOp* first = printed("Ligne de texte 1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->y, 6300);
    // The row that passed 11600 ends page 1; the next starts page 2 at 6300.
    for (const print::PrintOp& op : rec().ops()) {
        if (op.kind != print::OpKind::Text || !op.text.startsWith("Ligne de texte")) continue;
        if (op.page == 1) EXPECT_LE(op.y, 11800) << op.text.toStdString();
        if (op.page == 2) EXPECT_DOUBLE_EQ(op.font.size, 8) << op.text.toStdString();
    }
    EXPECT_EQ(at(10000, 13500, 1), "Page : 1");
}

// The batch list in its order: a number without a document is told, a document without lines
// is passed over, the others print in the list's order.
TEST_F(PostalRenderer, TheBatchPrintsItsListInOrderAndTellsTheMissing) {
    header("000740", "000001");
    untracked("000740", "000001", 3, "A", 1, 10);
    header("000741", "000001");  // no lines
    header("000742", "000002");
    untracked("000742", "000002", 3, "B", 1, 10);
    auto e = engine(QStringLiteral("FAC"), QString(), QString(), postal::batch_profile());
    QStringList missing;
    ASSERT_EQ(e->edition_liste({"000742", "000999", "000741", "000740"}, copies(3), &missing), 6);
    EXPECT_EQ(missing, QStringList{"000999"});
    const print::PrintOp* second = printed("FACTURE N° 000740 du 15/03/2026");
    const print::PrintOp* first = printed("FACTURE N° 000742 du 15/03/2026");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->page, 1);
    EXPECT_EQ(second->page, 4);
    EXPECT_EQ(printed("FACTURE N° 000741 du 15/03/2026"), nullptr);
}

// The postal pages keep their own capacity for every company, QX too: five units with their
// codes on one page of a copy, ten on two; each code's label 500 under its symbol, a second
// row (cut at the last blank before the 41st character) 200 lower, both placed at
// 5000 + (4350 - w) / 3 by their width in the window's face; the next line's symbol no
// closer than 700 under the last.
TEST_F(PostalRenderer, FiveUnitsOfCompanyQXFillOnePageWithTheirLabelBlocks) {
    gv().cod_ste = QStringLiteral("QX");
    for (const auto& [no, n] : {std::pair{QStringLiteral("000730"), 5}, std::pair{QStringLiteral("000731"), 10}}) {
        std::vector<QVariantMap> lines;
        for (int i = 1; i <= n; ++i)
            lines.push_back(barcode_unit(no, i, QStringLiteral("U%1").arg(i), QStringLiteral("00%1").arg(i),
                                         i == 2 ? "3155555" : "3183410"));
        document("vente.mdb", edition_header(no), lines);
    }
    clearRecording();
    ASSERT_EQ(postal("000730", "000730")->edition_plage(copies(1)), 1);
    print::current_printer().endDoc();
    EXPECT_EQ(pagesOfDocument(), 1);
    print::Printer& p = print::current_printer();
    const auto placed = [&](const QString& row) {
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(8.25);
        p.setFontBold(false);
        return 5000 + (4350 - p.textWidth(row)) / 3;
    };
    const std::vector<print::PrintOp> symbols = barcode_symbols(rec());
    ASSERT_EQ(symbols.size(), 5u);
    const QString one = QString::fromUtf8("Prothèse totale de hanche, cotyle");
    const QString first = QString::fromUtf8("Implant de reconstruction articulaire ");
    const QString second = QString::fromUtf8("du genou pour reprise de prothèse");
    for (size_t k = 0; k < symbols.size(); ++k) {
        SCOPED_TRACE(k);
        const double y = symbols[k].y - kBarcodePen;
        const QStringList rows = k == 1 ? QStringList{first, second} : QStringList{one};
        for (int r = 0; r < rows.size(); ++r) {
            bool found = false;
            for (const print::PrintOp& op : rec().ops())
                if (op.kind == print::OpKind::Text && op.text == rows[r] && std::abs(op.y - (y + 500 + 200 * r)) < 1e-6 &&
                    std::abs(op.x - placed(rows[r])) < 1e-6)
                    found = true;
            EXPECT_TRUE(found) << rows[r].toStdString();
        }
        if (k + 1 < symbols.size()) EXPECT_GE(symbols[k + 1].y - symbols[k].y, 700);
    }
    EXPECT_EQ(recorded_crossings(rec()), QStringList());

    clearRecording();
    ASSERT_EQ(postal("000731", "000731")->edition_plage(copies(1)), 1);
    print::current_printer().endDoc();
    EXPECT_EQ(pagesOfDocument(), 2);
}

// The postal pages of company QX and of TAMBRIX with their pictures: three copies of a long
// invoice; nothing under a rule or a picture, the company line whole on one row above the
// footer picture on every page, the ones a break closes as the last. TAMBRIX's pages print
// the client's VAT number as every company's do, and an order without reference or date
// still prints its label.
TEST_F(PostalRenderer, CompanyPagesKeepTheirCompanyLineAboveTheFooterPicture) {
    const QString footer = QStringLiteral("SOCIETE TEST - SAS au capital de 150 000 EUR - RCS Lyon 812 345 678 - "
                                          "TVA FR12812345678 - 12 rue des Tanneurs 69007 LYON");
    int n = 0;
    for (const char* name : {"SOCIETE TEST", "TAMBRIX"}) {
        SCOPED_TRACE(name);
        gv().cod_ste = QStringLiteral("QX");
        gv().nom_ste = QString::fromLatin1(name);
        gv().pied_ste = footer;
        ASSERT_TRUE(editions::make_demo_letterheads(inst.program(), {"QX", gv().nom_ste, "Dispositifs médicaux",
                                                                     "12 rue des Tanneurs 69007 LYON", "SAS"}));
        if (gv().nom_ste == QLatin1String("TAMBRIX"))
            for (const auto& [file, height] : {std::pair{QStringLiteral("ent_QX.jpg"), 140}, {QStringLiteral("pied_QX.jpg"), 44}}) {
                const QString path = inst.program() + "/" + file;
                ASSERT_TRUE(QImage(path).scaledToHeight(height).save(path, "JPG"));
            }
        const QString no = QStringLiteral("00074%1").arg(n++);
        std::vector<QVariantMap> lines;
        for (int i = 1; i <= 12; ++i)
            lines.push_back(barcode_unit(no, i, QStringLiteral("U%1").arg(i), QStringLiteral("00%1").arg(i), "3183410"));
        document("vente.mdb",
                 edition_header(no, {{"fac_port", 25.0}, {"fac_trs", "COL"}, {"fac_btr", "B-77"}, {"fac_datc", "__/__/____"}}),
                 lines);
        clearRecording();
        ASSERT_EQ(postal(no, no)->edition_plage(copies(3)), 3);
        print::current_printer().endDoc();
        const int pages = pagesOfDocument();
        ASSERT_GE(pages, 6);
        EXPECT_EQ(rec().opsOf(print::OpKind::Picture, 1, 0).size(), 2u);  // letterhead and footer picture
        EXPECT_EQ(recorded_crossings(rec()), QStringList());
        std::set<int> withFooter;
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.text == footer) withFooter.insert(op.page);
        EXPECT_EQ(static_cast<int>(withFooter.size()), pages);
        EXPECT_EQ(at(6500, 4550, 1), " N° Intracommunautaire : FR40123456789");
        EXPECT_EQ(at(600, 5300, 1), "Commande : ");
    }
}

// A distributor's units with lots and serials at their fields' full length (a lot of 20 and
// one of 30, with and without a serial, and a lot of kind "N" as the program keeps it, cut
// over its two fields): each whole inside the identification column, the serial apart.
TEST_F(PostalRenderer, ADistributorsUnitsKeepTheirLotsWholeAndApartFromTheirSerials) {
    const QString lot20 = QStringLiteral("L2026045871200AB0001"), lot30 = QStringLiteral("L2026045871200AB0001XYZ9876543");
    const QString serial = QStringLiteral("SN004512");
    header("000710", "000003");
    const auto unit = [&](int lg, const char* typ, const QString& id1, const QString& id2) {
        return edition_line("000710", lg, "IMPLANT", 1, 100.0, "2", 20.0,
                            {{"fac_imm", QStringLiteral("%1").arg(lg, 8, 10, QChar(u'0'))}, {"fac_typ", typ},
                             {"fac_id1", id1}, {"fac_id2", id2}, {"fac_dpr", "2031/10"}});
    };
    for (const QVariantMap& l : {unit(3, "N", lot20, QString()), unit(6, "N", lot30, serial), unit(9, "N", lot20, serial),
                                 unit(12, "N", lot30.left(10), lot30.mid(10)), unit(15, "L", lot30, serial)})
        insert(inst.open(QStringLiteral("vente.mdb")), QStringLiteral("strfacl"), l);
    const QString file = inst.program() + QStringLiteral("/distributeur.pdf");
    const std::shared_ptr<print::Printer> recorder = print::current_printer_handle();
    print::set_current_printer(std::shared_ptr<print::Printer>(print::Printer::makePdf(file)));
    EXPECT_EQ(postal("000710", "000710")->edition_liste({"000710"}, copies(1)), 1);
    print::current_printer().endDoc();
    print::set_current_printer(recorder);
    const std::vector<PdfPage> pages = pdf_pages(file);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pdf_layout_faults(pages), QStringList());
    for (const QString& t : {lot20, lot30, serial}) EXPECT_TRUE(pdf_whole(pages, t)) << t.toStdString();
    for (const QString& lot : {lot20, lot30}) EXPECT_EQ(pdf_glued(pages, lot + serial), QStringList());
    EXPECT_EQ(pdf_glued(pages, serial), QStringList());
    if (qEnvironmentVariableIsSet("KV_LOT_PDFS")) QFile::copy(file, qEnvironmentVariable("KV_LOT_PDFS") + "/distributeur.pdf");
}

}  // namespace
}  // namespace kv::test

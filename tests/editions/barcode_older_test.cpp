// The older barcode edition ZRB_docbarre on the recording printer: back pages after each copy
// (terms of sale after invoices and credit notes, the delivery-note back page after delivery
// notes) printed two-sided, its pictures under the site's code, its own page header and
// footer, its page length by company, later documents of a range on sheets of their own; the
// window driven as an operator does, and once to a PDF file read back and scanned.
#include "barcode_fixture.h"
#include "editions/ZRB_docbarre.h"
#include "editions/barcode_profiles.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <tuple>

namespace kv::test {
namespace {

class OlderBarcode : public EditionFixture {
protected:
    explicit OlderBarcode(const QString& code = QStringLiteral("AB")) : EditionFixture(code, QStringLiteral("SOCIETE TEST")) {}
    void SetUp() override {
        EditionFixture::SetUp();
        mondrel.execute("delete from strlpp");
        mondrel.execute("insert into strlpp (lpp_code, lpp_lib) values ('3183410', 'Prothèse totale de hanche, cotyle')");
        mondrel.execute("insert into strlpp (lpp_code, lpp_lib) values ('3112345', 'Vis d''ostéosynthèse')");
    }
    // A picture of the program folder, w x h pixels (15 twips a pixel).
    void picture(const QString& name, int w = 300, int h = 200) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::gray);
        ASSERT_TRUE(img.save(inst.program() + "/" + name, "BMP")) << name.toStdString();
    }
    int run(const QString& kind, const QString& deb, const QString& fin, editions::EditionChoices c = {}) {
        return print(kind, deb, fin, c, editions::older_barcode_profile());
    }
    static editions::EditionChoices delivery(int copies = 1) {
        editions::EditionChoices c;
        c.nbBl = copies;
        c.nbFa = 0;
        return c;
    }
    // The pictures printed from the top of the page across its printable width, their
    // proportions kept (300 x 200 pixels): the back pages.
    std::vector<print::PrintOp> backPages() const {
        std::vector<print::PrintOp> out;
        const double width = print::current_printer().scaleWidth();
        for (const print::PrintOp& op : rec().opsOf(print::OpKind::Picture, 0, 0))
            if (op.x == 0 && op.y == 0 && std::abs(op.x2 - width) < 1 && std::abs(op.y2 - width * 2 / 3) < 1) out.push_back(op);
        return out;
    }
    // The pages of the last document, with the first text of each ("" for a page of pictures).
    QStringList pageStarts() const {
        QStringList starts;
        for (int page = 1; page <= rec().pageCount(); ++page) {
            QString first;
            for (const print::PrintOp& op : rec().ops())
                if (op.page == page && op.kind == print::OpKind::Text) {
                    first = op.text;
                    break;
                }
            starts << first;
        }
        return starts;
    }
    QString title(int page) const {
        for (const print::PrintOp& op : rec().ops())
            if (op.page == page && op.kind == print::OpKind::Text && op.x == 0 &&
                (op.text.startsWith("FACTURE") || op.text.startsWith("AVOIR") || op.text.startsWith("BON DE")))
                return op.text;
        return {};
    }
};

// Two copies of an invoice: each copy followed by the terms of sale on a page of its own, the
// whole run two-sided; the operator's own setting comes back after it.
TEST_F(OlderBarcode, InvoiceOfTwoCopiesEachFollowedByTheTermsPage) {
    document("vente.mdb", edition_header("000800"), {barcode_unit("000800", 1, "HANCHE", "0081", "3183410")});
    picture("cgv_AB.BMP");
    picture("dosbl_AB.BMP");
    editions::EditionChoices c;
    c.nbFa = 2;
    auto e = engine("FAC", "000800", "000800", editions::older_barcode_profile());
    dialog.confirm(QStringLiteral("KORVALIS TEST"), 1, 3);  // the operator's printer: short edge
    EXPECT_EQ(e->lance_edition(nullptr, c), 2);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();

    ASSERT_EQ(rec().pageCount(), 4);
    EXPECT_EQ(title(1), "FACTURE N° 000800 du 15/03/2026");
    EXPECT_EQ(title(3), "FACTURE N° 000800 du 15/03/2026");
    const auto back = backPages();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].page, 2);
    EXPECT_EQ(back[1].page, 4);
    EXPECT_TRUE(rec().texts(2).isEmpty());  // the terms page holds the picture alone
    EXPECT_TRUE(rec().texts(4).isEmpty());
    EXPECT_EQ(rec().opsOf(print::OpKind::NewPage, 0, 0).size(), 3u);  // no empty sheet

    EXPECT_EQ(rec().duplex(1), 2);
    EXPECT_EQ(print::current_printer().duplex(), 3);
    // The totals were written back by each valued copy.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000800", "fac_ht").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000800", "fac_ttc").toDouble(), 120.0);
}

// A delivery note with both pictures present: its back page, not the terms of sale.
TEST_F(OlderBarcode, DeliveryNoteFollowedByItsBackPage) {
    document("bonliv.mdb", edition_header("000810"), {barcode_unit("000810", 1, "HANCHE", "0082", "3183410")});
    picture("cgv_AB.BMP", 320, 200);
    picture("dosbl_AB.BMP");
    EXPECT_EQ(run("LIV", "000810", "000810", delivery()), 1);
    ASSERT_EQ(rec().pageCount(), 2);
    EXPECT_EQ(title(1), "BON DE LIVRAISON N° 000810 du 15/03/2026");
    const auto back = backPages();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].page, 2);
    EXPECT_EQ(rec().opsOf(print::OpKind::Picture, 0, 0).size(), 1u);  // no terms page (320 wide)
    EXPECT_EQ(rec().duplex(1), 2);
}

// Two-sided printing is decided once for the run: only for invoice and delivery-note runs
// whose back page was found; never for proformas, transfer notes and archived invoices.
TEST_F(OlderBarcode, DuplexOnlyForRunsWithTheirBackPage) {
    struct Case {
        const char* kind;
        const char* file;
        bool pictures;
        int duplex;
        size_t backPages;
    } cases[] = {
        {"FAC", "vente.mdb", true, 2, 1},     {"FAC", "vente.mdb", false, 1, 0},  {"LIV", "bonliv.mdb", true, 2, 1},
        {"LIV", "bonliv.mdb", false, 1, 0},   {"DEV", "devis.mdb", true, 1, 0},   {"BTR", "bontrs.mdb", true, 1, 0},
        {"FAH", "historic.mdb", true, 1, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString no = QStringLiteral("0009%1").arg(++n, 2, 10, QLatin1Char('0'));
        document(c.file, edition_header(no), {barcode_unit(no, 1, "HANCHE", "0090", "3183410")});
        for (const char* f : {"cgv_AB.BMP", "dosbl_AB.BMP"}) QFile::remove(inst.program() + "/" + f);
        if (c.pictures) {
            picture("cgv_AB.BMP");
            picture("dosbl_AB.BMP");
        }
        clearRecording();
        editions::EditionChoices ch = QLatin1String(c.kind) == QLatin1String("LIV") ? delivery() : editions::EditionChoices{};
        EXPECT_EQ(run(c.kind, no, no, ch), 1) << c.kind;
        EXPECT_EQ(rec().duplex(rec().documentCount()), c.duplex) << c.kind << " " << c.pictures;
        EXPECT_EQ(backPages().size(), c.backPages) << c.kind << " " << c.pictures;
        EXPECT_EQ(print::current_printer().duplex(), 1) << c.kind;
    }
}

// A printer without two-sided printing still prints every back page, on sheets of its own,
// and the run says nothing about it.
TEST_F(OlderBarcode, PrinterWithoutTwoSidedPrintingStillPrintsTheBackPages) {
    document("vente.mdb", edition_header("000805"), {barcode_unit("000805", 1, "HANCHE", "0085", "3183410")});
    picture("cgv_AB.BMP");
    print::RecordingScope simplex({QStringLiteral("KORVALIS TEST"), QStringLiteral("winspool"), QStringLiteral("NUL:")},
                                  print::Capabilities{false, 999});
    EXPECT_EQ(run("FAC", "000805", "000805"), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    const print::Recording& r = simplex.recording();
    EXPECT_EQ(r.pageCount(), 2);
    EXPECT_EQ(r.duplex(1), 1);
    const auto pictures = r.opsOf(print::OpKind::Picture, 0, 0);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front().page, 2);
}

// A credit note in an invoice run also ends with the terms of sale, and three documents of a
// range each start on a sheet of their own, without an empty sheet.
TEST_F(OlderBarcode, RangeOfThreeDocumentsEachOnItsOwnSheets) {
    document("vente.mdb", edition_header("000820"), {barcode_unit("000820", 1, "A", "0101", "3183410")});
    document("vente.mdb", edition_header("000821"),
             {edition_line("000821", 1, "B", -1, 100.0, "2", 20.0, {{"fac_tip", "3112345"}})});
    document("vente.mdb", edition_header("000822"), {barcode_unit("000822", 1, "C", "0103", "3183410")});
    picture("cgv_AB.BMP");
    EXPECT_EQ(run("FAC", "000820", "000822"), 3);
    ASSERT_EQ(rec().pageCount(), 6);
    const QStringList starts = pageStarts();
    for (int page : {2, 4, 6}) EXPECT_EQ(starts[page - 1], "") << page;  // terms pages: pictures only
    for (int page : {1, 3, 5}) EXPECT_NE(starts[page - 1], "") << page;
    EXPECT_EQ(title(1), "FACTURE N° 000820 du 15/03/2026");
    EXPECT_EQ(title(3), "AVOIR N° 000821 du 15/03/2026");
    EXPECT_EQ(title(5), "FACTURE N° 000822 du 15/03/2026");
    const auto back = backPages();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].page, 2);
    EXPECT_EQ(back[1].page, 4);
    EXPECT_EQ(back[2].page, 6);
    // Each page of the documents is numbered 1: every document starts again.
    EXPECT_EQ(at(10000, 13500, 1), "Page : 1");
    EXPECT_EQ(at(10000, 13500, 5), "Page : 1");
    EXPECT_EQ(rec().opsOf(print::OpKind::NewPage, 0, 0).size(), 5u);
    // The window's kind is not the last document's.
    EXPECT_EQ(gv().typ_doc2, "FAC");
}

// The pictures are looked up under "VQ" at that site, whatever the company code; a letterhead
// found only as a JPG file is not printed.
TEST_F(OlderBarcode, PictureCodeOfTheSite) {
    document("vente.mdb", edition_header("000830"), {barcode_unit("000830", 1, "A", "0111", "3183410")});
    gv().cod_dossier = QStringLiteral("VQ");
    picture("ent_VQ.BMP", 600, 200);
    picture("pied_VQ.BMP", 440, 110);
    picture("cgv_VQ.BMP");
    picture("ent_AB.BMP", 100, 100);
    picture("cgv_AB.BMP", 100, 100);
    EXPECT_EQ(run("FAC", "000830", "000830"), 1);
    const auto pictures = rec().opsOf(print::OpKind::Picture, 0, 0);
    ASSERT_EQ(pictures.size(), 2u);
    // The letterhead at the corner, at the footer picture's size divided by 1.1.
    EXPECT_EQ(pictures[0].page, 1);
    EXPECT_EQ(pictures[0].x, 0);
    EXPECT_EQ(pictures[0].y, 0);
    EXPECT_NEAR(pictures[0].x2, 440 * 15 / 1.1, 1e-6);
    EXPECT_NEAR(pictures[0].y2, 110 * 15 / 1.1, 1e-6);
    // No footer picture for this company; the terms page under the site's code.
    EXPECT_EQ(pictures[1].page, 2);
    EXPECT_NEAR(pictures[1].x2, print::current_printer().scaleWidth(), 1);  // filling the page

    clearRecording();
    gv().cod_dossier.clear();
    for (const char* f : {"ent_AB.BMP", "cgv_AB.BMP"}) QFile::remove(inst.program() + "/" + f);
    QImage jpg(300, 200, QImage::Format_RGB32);
    jpg.fill(Qt::gray);
    ASSERT_TRUE(jpg.save(inst.program() + "/ent_AB.JPG", "JPG"));
    EXPECT_EQ(run("FAC", "000830", "000830"), 1);
    EXPECT_TRUE(rec().opsOf(print::OpKind::Picture, 0, 0).empty());
    EXPECT_EQ(rec().duplex(rec().documentCount()), 1);
}

// The page header: the record's name heads the address, a narrower table with its own heads.
TEST_F(OlderBarcode, PageHeaderTextsAndPositions) {
    document("vente.mdb", edition_header("000840", {{"fac_refc", "CDE-9"}, {"fac_pat", "Mme MARTIN"}}),
             {barcode_unit("000840", 1, "HANCHE", "0121", "3183410", {{"fac_remx", 10.0}})});
    EXPECT_EQ(run("FAC", "000840", "000840"), 1);
    EXPECT_EQ(at(6500, 2900), "CLINIQUE DU PARC");
    EXPECT_EQ(at(6500, 3150), "Service achats");
    EXPECT_EQ(at(6500, 4150), "69003 LYON");
    EXPECT_EQ(at(0, 4550), "CLIENT N° : 000001");
    EXPECT_EQ(at(6500, 4550), " N° Intracommunautaire : FR40123456789");
    EXPECT_EQ(at(0, 5050), "FACTURE N° 000840 du 15/03/2026");
    EXPECT_EQ(at(0, 5300), "Commande : CDE-9");
    EXPECT_EQ(at(7100, 5300), "Mme MARTIN");
    for (auto [x, head, size] : {std::tuple{100.0, "Référence", 9.0}, {2000.0, "Désignation", 9.0},
                                 {5500.0, "Codification TIPS / LPP", 9.0}, {8000.0, "Pérempt", 9.0},
                                 {8800.0, "P.U. HT", 9.0}, {9600.0, "%", 9.0}, {10000.0, "Montant HT", 7.0},
                                 {10650.0, "Qté", 9.0}, {10950.0, "Tva", 9.0}}) {
        EXPECT_EQ(at(x, 6200), QString::fromUtf8(head)) << head;
        const print::PrintOp* op = printed(QString::fromUtf8(head));
        ASSERT_TRUE(op) << head;
        EXPECT_EQ(op->font.size, size) << head;
    }
    bool frame = false, under = false, last = false, farRule = false;
    for (const auto& op : rec().ops()) {
        if (op.kind == print::OpKind::Box && op.x == 0 && op.y == 6000 && op.x2 == 11200 && op.y2 == 13200 && op.draw_width == 3)
            frame = true;
        if (op.kind == print::OpKind::Line && op.y == 6500 && op.y2 == 6500 && op.x2 == 11200) under = true;
        if (op.kind == print::OpKind::Line && op.x == 10900 && op.y == 6000 && op.y2 == 13200) last = true;
        if ((op.kind == print::OpKind::Line || op.kind == print::OpKind::Box) && std::max(op.x, op.x2) > 11200) farRule = true;
    }
    EXPECT_TRUE(frame);
    EXPECT_TRUE(under);
    EXPECT_TRUE(last);
    EXPECT_FALSE(farRule);
    // The line's amount and VAT code in this window's columns.
    EXPECT_EQ(at(10100, 6600), "90,00");
    EXPECT_EQ(at(11000, 6600), "2");
    EXPECT_EQ(at(9450, 6600), "10,00");
}

// An archived invoice has no title: its order line stands 750 below the client line. A record
// without name leaves the first address line empty, the others in their places.
TEST_F(OlderBarcode, ArchivedInvoiceWithoutTitleAndARecordWithoutName) {
    document("historic.mdb", edition_header("000850", {{"fac_nom", QVariant()}}),
             {barcode_unit("000850", 1, "A", "0131", "3183410")});
    EXPECT_EQ(run("FAH", "000850", "000850"), 1);
    EXPECT_EQ(at(0, 5050), "");
    EXPECT_EQ(rec().findTextContaining("FACTURE", 0), nullptr);
    EXPECT_EQ(at(0, 4550 + 750), "");  // no order reference nor date: no label alone
    EXPECT_EQ(at(6500, 2900), "");
    EXPECT_EQ(at(6500, 3150), "Service achats");
    EXPECT_EQ(at(6500, 4150), "69003 LYON");
}

// The footer: the discount at 10100, no legal mentions, the payment line at the foot of the
// box; the company footer text under the box when the box covers its row.
TEST_F(OlderBarcode, FooterOfTheOlderWindow) {
    document("vente.mdb", edition_header("000860", {{"fac_rem", 2.4}, {"fac_trs", "COL"}, {"fac_btr", "B9"}}),
             {edition_line("000860", 1, "A", 10, 100.0, "2", 20.0)});
    EXPECT_EQ(run("FAC", "000860", "000860"), 1);
    EXPECT_EQ(at(1200, 7000), "REMISE/MONTANT HT : 2,40%");
    EXPECT_EQ(at(10100, 7000), "- 24,00");  // 2.4 % of 1000, not 2 %
    EXPECT_EQ(at(10000, 13500), "Page : 1");
    EXPECT_EQ(at(7700, 13300), "NET A PAYER");
    EXPECT_EQ(at(300, 13600), "2");
    EXPECT_EQ(at(2300, 13600), "976,00");
    EXPECT_EQ(at(3500, 13600), "195,20");
    EXPECT_EQ(at(0, 14400), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    EXPECT_EQ(at(7000, 14700), "Mode Expédition :  Colissimo     N° Bon : B9");
    EXPECT_EQ(rec().findTextContaining("Pénalités", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("conditions générales", 0), nullptr);
    ASSERT_TRUE(printed(gv().pied_ste));
    EXPECT_EQ(printed(gv().pied_ste)->x, 510);  // 12 mm from the paper's edge, not at 100
    EXPECT_EQ(printed(gv().pied_ste)->y, 14950);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000860", "fac_ht").toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000860", "fac_ttc").toDouble(), 1171.20);
}

// The lines taken from a delivery note print its sub-header on an invoice, ruled to 11200;
// the same lines on a credit note print none.
TEST_F(OlderBarcode, SubHeadersOnInvoicesNotOnCreditNotes) {
    document("vente.mdb", edition_header("000865"),
             {barcode_unit("000865", 1, "A", "0161", "3183410", {{"fac_nbl", "000701"}})});
    subHeader("vente.mdb", edition_header("000865", {{"fac_lg", "F01"}, {"fac_blv", "000701"}, {"fac_datf", "02/03/2026"},
                                                     {"fac_trs", "COL"}, {"fac_port", 12.5}}));
    document("vente.mdb", edition_header("000866"),
             {edition_line("000866", 1, "B", -1, 100.0, "2", 20.0, {{"fac_nbl", "000702"}})});
    subHeader("vente.mdb", edition_header("000866", {{"fac_lg", "F01"}, {"fac_blv", "000702"}, {"fac_datf", "03/03/2026"}}));
    EXPECT_EQ(run("FAC", "000865", "000866"), 2);
    const print::PrintOp* sub = printed("Bon de Livraison N° 000701 du 02/03/2026");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->x, 100);
    EXPECT_EQ(sub->y, 6400 + 150);
    EXPECT_EQ(at(100, 6750), "Mode Expédition :  Colissimo Port ht: 12,50  EUR");
    bool ruled = false;
    for (const auto& op : rec().opsOf(print::OpKind::Line, 0, 0))
        if (op.y == 6950 && op.x == 0 && op.x2 == 11200) ruled = true;
    EXPECT_TRUE(ruled);
    EXPECT_EQ(printed("Article A")->y, 7150);
    EXPECT_EQ(rec().findTextContaining("000702", 0), nullptr);
    EXPECT_EQ(title(printed("Article B")->page), "AVOIR N° 000866 du 15/03/2026");
}

// The load needs the sales file of the follow-up: without "doranel.mdb" the window does not
// open when the second sales database is asked for.
TEST_F(OlderBarcode, LoadNeedsTheSalesFileOfTheFollowUp) {
    gv().aig_suivi = QStringLiteral("O");
    gv().typ_doc2 = QStringLiteral("FAC");
    auto e = std::make_unique<editions::EditionEngine>(editions::older_barcode_profile(),
                                                       editions::context_from_globals(editions::older_barcode_profile()));
    EXPECT_THROW(e->open(), db::DbError);
    gv().aig_suivi.clear();
    auto f = std::make_unique<editions::EditionEngine>(editions::older_barcode_profile(),
                                                       editions::context_from_globals(editions::older_barcode_profile()));
    EXPECT_NO_THROW(f->open());
    // A kind this window does not print, the credit-note kind among them, opens nothing.
    for (const char* kind : {"AVO", "CDE", "LIH", ""}) {
        gv().typ_doc2 = QString::fromLatin1(kind);
        auto g = std::make_unique<editions::EditionEngine>(editions::older_barcode_profile(),
                                                           editions::context_from_globals(editions::older_barcode_profile()));
        EXPECT_THROW(g->open(), db::DbError) << kind;
    }
}

class OlderBarcodeQX : public OlderBarcode {
protected:
    OlderBarcodeQX() : OlderBarcode(QStringLiteral("QX")) {}
};

// The page length by company: lines may start down to 12500 for most companies, 11500 for
// QX (whose page, frame and totals end higher).
TEST_F(OlderBarcode, PageLengthByCompany) {
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 9; ++i)
        lines.push_back(barcode_unit("000870", i, QStringLiteral("U%1").arg(i), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), "3183410"));
    document("bonliv.mdb", edition_header("000870"), lines);
    EXPECT_EQ(run("LIV", "000870", "000870", delivery()), 1);
    bool pastShortLimit = false;
    for (int i = 1; i <= 9; ++i) {
        const print::PrintOp* a = printed(QStringLiteral("Article U%1").arg(i));
        ASSERT_TRUE(a);
        if (a->page == 1) {
            EXPECT_LE(a->y - 200 + 900, 12500) << i;
            if (a->y - 200 + 900 > 11500) pastShortLimit = true;
        }
    }
    EXPECT_TRUE(pastShortLimit);  // a line that company QX would have put on the next page
    EXPECT_EQ(at(10000, 13500, 1), "Page : 1");
}

TEST_F(OlderBarcodeQX, PageLengthByCompany) {
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 9; ++i)
        lines.push_back(barcode_unit("000870", i, QStringLiteral("U%1").arg(i), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), "3183410"));
    document("bonliv.mdb", edition_header("000870"), lines);
    picture("pied_QX.BMP", 220, 44);
    EXPECT_EQ(run("LIV", "000870", "000870", delivery()), 1);
    int onSecond = 0;
    for (int i = 1; i <= 9; ++i) {
        const print::PrintOp* a = printed(QStringLiteral("Article U%1").arg(i));
        ASSERT_TRUE(a);
        if (a->page == 1) {
            EXPECT_LE(a->y - 200 + 900, 11500) << i;
        }
        if (a->page == 2) ++onSecond;
    }
    EXPECT_GT(onSecond, 0);
    EXPECT_EQ(at(10000, 12300, 1), "Page : 1");
    EXPECT_EQ(at(10000, 12300, 2), "Page : 2");
    bool frame = false;
    for (const auto& op : rec().opsOf(print::OpKind::Box, 1, 0))
        if (op.x == 0 && op.y == 6000 && op.x2 == 11200 && op.y2 == 12000) frame = true;
    EXPECT_TRUE(frame);
    // The footer picture on each closed page and on the last, at (0, 14200) divided by 1.1.
    const auto pictures = rec().opsOf(print::OpKind::Picture, 0, 0);
    ASSERT_EQ(rec().pageCount(), 3);  // four lines a page
    ASSERT_EQ(pictures.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pictures[i].page, i + 1);
        EXPECT_EQ(pictures[i].x, 0);
        EXPECT_EQ(pictures[i].y, 14200);
        EXPECT_NEAR(pictures[i].x2, 220 * 15 / 1.1, 1e-6);
        EXPECT_NEAR(pictures[i].y2, 44 * 15 / 1.1, 1e-6);
    }
}

// The pictures of a two-page document by company and site: the letterhead on each page, the
// footer picture of the closed page and that of the last page.
struct OlderPictureCase {
    const char* code;
    const char* dossier;
    QRectF letterhead, closing, last;  // null: none
};

class OlderBarcodePictures : public OlderBarcode, public ::testing::WithParamInterface<OlderPictureCase> {
protected:
    OlderBarcodePictures() : OlderBarcode(QString::fromLatin1(GetParam().code)) {}
};

TEST_P(OlderBarcodePictures, LetterheadAndFooterPictures) {
    const OlderPictureCase& c = GetParam();
    set_factoring_settings(inst.program());  // the notice of company ZK printed whole
    gv().cod_dossier = QString::fromLatin1(c.dossier);
    const QString code = QLatin1String(c.dossier) == QLatin1String("VQ") ? QStringLiteral("VQ") : QString::fromLatin1(c.code);
    picture("ent_" + code + ".BMP", 400, 100);   // 6000 x 1500 twips
    picture("pied_" + code + ".BMP", 660, 44);   // 9900 x 660 twips
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 7; ++i)
        lines.push_back(barcode_unit("000895", i, QStringLiteral("U%1").arg(i), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), "3183410"));
    document("vente.mdb", edition_header("000895"), lines);
    EXPECT_EQ(run("FAC", "000895", "000895"), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();  // no letterhead question
    ASSERT_EQ(rec().pageCount(), 2);
    auto pictureOn = [&](int page, double y) -> QRectF {
        for (const auto& op : rec().opsOf(print::OpKind::Picture, page, 0))
            if ((y < 10000) == (op.y < 10000)) return QRectF(op.x, op.y, op.x2, op.y2);
        return {};
    };
    for (int page : {1, 2}) EXPECT_EQ(pictureOn(page, 0), c.letterhead) << c.code << " " << page;
    EXPECT_EQ(pictureOn(1, 14000), c.closing) << c.code;
    EXPECT_EQ(pictureOn(2, 14000), c.last) << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    ByCompany, OlderBarcodePictures,
    ::testing::Values(
        OlderPictureCase{"QX", "", QRectF(0, 0, 9900 / 1.1, 660 / 1.1), QRectF(0, 14200, 9900 / 1.1, 660 / 1.1),
                         QRectF(0, 14200, 9900 / 1.1, 660 / 1.1)},
        OlderPictureCase{"KJ", "", QRectF(200, 200, 3000, 750), QRectF(2000, 15100, 4950, 330), QRectF(2000, 15100, 4950, 330)},
        OlderPictureCase{"KJ", "VQ", QRectF(200, 200, 6000, 1500), QRectF(500, 15100, 9900, 660),
                         QRectF(2000, 15100, 4950, 330)},
        OlderPictureCase{"ZK", "", QRectF(0, 0, 9900 / 1.1, 660 / 1.1), QRectF(), QRectF()}),
    [](const ::testing::TestParamInfo<OlderPictureCase>& info) {
        return std::string(info.param.code) + (info.param.dossier[0] ? std::string("_") + info.param.dossier : std::string());
    });

class OlderBarcodeKJ : public OlderBarcode {
protected:
    OlderBarcodeKJ() : OlderBarcode(QStringLiteral("KJ")) {}
};

// At site VQ a delivery note with an address recorded apart prints it in place of the
// client's; one without prints the client's record.
TEST_F(OlderBarcodeKJ, DeliveryAddressOfTheSite) {
    gv().cod_dossier = QStringLiteral("VQ");
    db::Database blent = inst.open(QStringLiteral("blent.mdb"));
    blent.execute("insert into strbl (bl_cod, bl_l1, bl_l2, bl_l3, bl_l4, bl_l5) values (?,?,?,?,?,?)",
                  {"000900", "BLOC OPERATOIRE", "Bâtiment C", QVariant(), "", "38000 GRENOBLE"});
    document("bonliv.mdb", edition_header("000900"), {barcode_unit("000900", 1, "A", "0171", "3183410")});
    document("bonliv.mdb", edition_header("000901"), {barcode_unit("000901", 1, "B", "0172", "3183410")});
    EXPECT_EQ(run("LIV", "000900", "000901", delivery()), 2);
    EXPECT_EQ(at(6500, 2300, 1), "Adresse de Livraison");
    EXPECT_EQ(at(6500, 2550, 1), "BLOC OPERATOIRE");
    EXPECT_EQ(at(6500, 2800, 1), "Bâtiment C");
    EXPECT_EQ(at(6500, 3550, 1), "38000 GRENOBLE");
    EXPECT_EQ(at(0, 4750, 1), "CLIENT N° : 000001");
    EXPECT_EQ(at(6500, 2300, 2), "CLINIQUE DU PARC");
    EXPECT_EQ(at(6500, 2550, 2), "Service achats");
    EXPECT_EQ(at(0, 4750, 2), "CLIENT N° : 000001");
}

class OlderBarcodeZK : public OlderBarcode {
protected:
    OlderBarcodeZK() : OlderBarcode(QStringLiteral("ZK")) {}
};

// Company ZK: the factoring answer goes to the invoice and the notice to its top; no bank
// references under the payment line of this footer, for any client.
TEST_F(OlderBarcodeZK, FactoringAnswerAndNoticeWithoutBankReferences) {
    set_factoring_settings(inst.program());
    mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_zone) values ('030003', 'CLIENT BANQUE', '000')"));
    document("vente.mdb", edition_header("000910", {{"fac_clt", "030003"}}), {barcode_unit("000910", 1, "A", "0181", "3183410")});
    editions::EditionChoices c;
    c.factoring = QStringLiteral("O");
    EXPECT_EQ(run("FAC", "000910", "000910", c), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();  // no letterhead question
    EXPECT_EQ(headerField("vente.mdb", "000910", "fac_clm").toString(), "O");
    EXPECT_NE(rec().findTextContaining("Pour être libératoire", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("Références bancaires", 0), nullptr);
    // The column heads of this window are the same for every company.
    EXPECT_EQ(at(8800, 6200), "P.U. HT");
    EXPECT_EQ(at(10000, 6200), "Montant HT");

    clearRecording();
    c.factoring = QStringLiteral("N");
    EXPECT_EQ(run("FAC", "000910", "000910", c), 1);
    EXPECT_EQ(headerField("vente.mdb", "000910", "fac_clm").toString(), "N");
    EXPECT_EQ(rec().findTextContaining("Pour être libératoire", 0), nullptr);
}

// ---- The window ---------------------------------------------------------------------------

class OlderBarcodeWindow : public OlderBarcode {
protected:
    void TearDown() override {
        if (window) delete window.data();
        WindowRegistry::instance().closeAll();
    }
    editions::ZRB_docbarre* open(const QString& kind, const QString& mode, const QString& no) {
        gv().typ_doc2 = kind;
        gv().mode_edt = mode;
        gv().num_deb = no;
        gv().num_fin = no;
        return show_edition<editions::ZRB_docbarre>(window);
    }
    QPointer<QWidget> window;
};

// A delivery note printed as the operator asks: copies without prices, its back page after it.
TEST_F(OlderBarcodeWindow, DeliveryNoteWithoutPricesAndItsBackPage) {
    document("bonliv.mdb", edition_header("000880"), {barcode_unit("000880", 1, "HANCHE", "0141", "3183410")});
    picture("dosbl_AB.BMP");
    auto* w = open("LIV", "EDT", "000880");
    ASSERT_TRUE(w->loaded());
    EXPECT_EQ(w->windowTitle(), "Edition des Bons de Livraisons");
    EXPECT_EQ(find<QLineEdit>(w, "Txtexpbl")->text(), "1");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfp")->text(), "0");
    type_into(w, "Txtval", "N");
    EXPECT_EQ(find<QLineEdit>(w, "Txtval")->text(), "N");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "Cmdok");
    settle();
    EXPECT_FALSE(window && window->isVisible());
    ASSERT_EQ(rec().pageCount(), 2);
    EXPECT_EQ(at(8800, 6600), "");  // no prices
    EXPECT_EQ(at(10700, 6600), "1");
    EXPECT_EQ(backPages().size(), 1u);
    EXPECT_EQ(rec().duplex(1), 2);
    EXPECT_EQ(print::current_printer().duplex(), 1);
}

// A reprint: the operator types the range; each invoice of it with its terms page.
TEST_F(OlderBarcodeWindow, ReprintOfATypedRange) {
    document("vente.mdb", edition_header("000885"), {barcode_unit("000885", 1, "A", "0145", "3183410")});
    document("vente.mdb", edition_header("000886"), {barcode_unit("000886", 1, "B", "0146", "3112345")});
    picture("cgv_AB.BMP");
    auto* w = open("FAC", "RED", "");
    ASSERT_TRUE(w->loaded());
    EXPECT_EQ(w->windowTitle(), "Edition des Factures/Avoirs");
    type_into(w, "txtfirstfac", "885");
    type_into(w, "txtlastfac", "886");
    EXPECT_EQ(find<QLineEdit>(w, "txtfirstfac")->text(), "000885");
    click(w, "cmdvalide");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "1");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "Cmdok");
    settle();
    ASSERT_EQ(rec().pageCount(), 4);
    EXPECT_EQ(title(1), "FACTURE N° 000885 du 15/03/2026");
    EXPECT_EQ(title(3), "FACTURE N° 000886 du 15/03/2026");
    EXPECT_EQ(backPages().size(), 2u);
    EXPECT_EQ(rec().duplex(1), 2);
}

// Company ZK is asked the factoring question with the copies of an invoice, "O" proposed.
TEST_F(OlderBarcodeWindow, FactoringQuestionOfCompanyZK) {
    gv().cod_ste = QStringLiteral("ZK");
    document("vente.mdb", edition_header("000915"), {barcode_unit("000915", 1, "A", "0185", "3183410")});
    auto* w = open("FAC", "EDT", "000915");
    ASSERT_TRUE(w->loaded());
    QLineEdit* answer = find<QLineEdit>(w, "txtaffacturage");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isVisible());
    EXPECT_EQ(answer->text(), "O");
    type_into(w, "txtaffacturage", "N");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(headerField("vente.mdb", "000915", "fac_clm").toString(), "N");
    EXPECT_EQ(rec().findTextContaining("Pour être libératoire", 0), nullptr);
}

// Without a kind the load reports the error and shows nothing.
TEST_F(OlderBarcodeWindow, LoadWithoutKindReportsAndShowsNothing) {
    gv().typ_doc2.clear();
    gv().mode_edt = QStringLiteral("EDT");
    gv().num_deb = gv().num_fin = QStringLiteral("000001");
    auto* w = new editions::ZRB_docbarre;
    window = w;
    EXPECT_FALSE(w->loaded());
    EXPECT_FALSE(w->isVisible());
    settle();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(rec().ops().empty());
}

// End to end: an invoice with its terms page to a PDF file, read back and scanned.
TEST_F(OlderBarcodeWindow, InvoiceWithItsTermsPageToPdfScans) {
    document("vente.mdb", edition_header("000890"),
             {barcode_unit("000890", 1, "HANCHE", "0151", "3183410"), barcode_unit("000890", 2, "VIS", "0152", "31123453183410")});
    QImage terms(600, 800, QImage::Format_RGB32);
    terms.fill(Qt::white);
    for (int y = 40; y < 800; y += 40)
        for (int x = 40; x < 560; ++x) terms.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(terms.save(inst.program() + "/cgv_AB.BMP", "BMP"));
    auto* w = open("FAC", "EDT", "000890");
    ASSERT_TRUE(w->loaded());
    const QString pdf = inst.program() + "/ZRB_docbarre.pdf";
    dialog.confirmFile(pdf);
    click(w, "Cmdok");
    settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" / ").toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = run_tool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+2\b)"))) << info.toStdString();
    const QString one = run_tool("pdftotext", {"-f", "1", "-l", "1", "-layout", pdf, "-"});
    EXPECT_TRUE(one.contains("FACTURE N° 000890 du 15/03/2026")) << one.toStdString();
    EXPECT_TRUE(one.contains("Codification TIPS / LPP"));
    EXPECT_TRUE(one.contains("Prothèse totale de hanche, cotyle"));
    EXPECT_FALSE(one.contains("Pénalités"));
    const QString two = run_tool("pdftotext", {"-f", "2", "-l", "2", pdf, "-"});
    EXPECT_TRUE(two.trimmed().isEmpty()) << two.toStdString();  // the terms page is a picture
    const QString png = inst.program() + "/zrb";
    run_tool("pdftoppm", {"-r", "300", "-png", pdf, png});
    QStringList found;
    for (const QString& f : QDir(inst.program()).entryList({"zrb*.png"}))
        found << run_tool("zbarimg", {"-q", "--raw", "-Sdisable", "-Scode128.enable", QDir(inst.program()).filePath(f)})
                     .split('\n', Qt::SkipEmptyParts);
    found.removeDuplicates();
    found.sort();
    EXPECT_EQ(found, (QStringList{"3112345", "3183410"}));
    keep_pdf_in_folder(pdf, "KORVALIS_KEEP_BARCODE_PDF", "ZRB_docbarre_terms.pdf");
}

}  // namespace
}  // namespace kv::test

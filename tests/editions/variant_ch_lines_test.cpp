// The Swiss edition's own lines and footer: the warranty notice in red, the rows of a text of
// several lines, the gap before the discount row under low lines, the reference cell, client
// orders laid out as any kind, credit notes without sub-headers, transfer notes ending at
// 11500, and the range boxes of the window.
#include "variant_fixture.h"
#include "data/settings.h"
#include "editions/QV_docCH.h"

#include <QLineEdit>

namespace kv::test {
namespace {

class SwissLines : public VariantFixture {
protected:
    SwissLines() : VariantFixture(QStringLiteral("CH"), QStringLiteral("PLENTAR SA")) { documentCurrency = QStringLiteral("CHF"); }
    void SetUp() override {
        VariantFixture::SetUp();
        gv().mode_edt = QStringLiteral("EDT");
    }
    int swiss(const QString& kind, const QString& no, editions::EditionChoices c = {}) {
        return print(kind, no, no, c, editions::swiss_profile());
    }
    // n one-row article lines R1..Rn (1 x 1.00), then the lines given.
    std::vector<QVariantMap> articles(const QString& no, int n, std::vector<QVariantMap> more = {}) {
        std::vector<QVariantMap> lines;
        for (int i = 1; i <= n; ++i) lines.push_back(edition_line(no, i, QStringLiteral("R%1").arg(i), 1, 1.0));
        for (QVariantMap& l : more) lines.push_back(l);
        return lines;
    }
    QVariantMap textLine(const QString& no, int lg, const QString& memo, QVariantMap more = {}) {
        QVariantMap l = edition_line(no, lg, QStringLiteral("TX"), 0, 0, "2", 20.0, more);
        l["fac_memo"] = memo;
        return l;
    }
    // The y of the rule of 155 underscores first printed below y on a page.
    double ruleBelow(double y, int page = 1) const {
        double best = -1;
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.page == page && op.text == QString(155, u'_') && op.y > y &&
                (best < 0 || op.y < best))
                best = op.y;
        return best;
    }
};

TEST_F(SwissLines, WarrantyNoticeIsPrintedInRedAndEverythingElseInBlack) {
    document("vente.mdb", edition_header("000500"), {edition_line("000500", 1, "A", 1, 50.00)});
    swiss("FAC", "000500");
    const QColor red(255, 0, 0), black(Qt::black);
    int redTexts = 0;
    for (const print::PrintOp& op : rec().ops()) {
        if (op.kind != print::OpKind::Text) continue;
        const bool warranty = op.text == QString::fromUtf8(editions::kSwissWarranty1) ||
                              op.text == QString::fromUtf8(editions::kSwissWarranty2);
        EXPECT_EQ(op.color, warranty ? red : black) << op.text.toStdString();
        redTexts += op.color == red;
    }
    EXPECT_EQ(redTexts, 2);
    // The notice 500 and 700 below the page number, the VAT box after it in black.
    const print::PrintOp* page = printed("Page : 1");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(printed(QString::fromUtf8(editions::kSwissWarranty1))->y, page->y + 500);
    EXPECT_EQ(printed(QString::fromUtf8(editions::kSwissWarranty2))->y, page->y + 700);
    EXPECT_FALSE(printed(QString::fromUtf8(editions::kSwissWarranty1))->font.bold);
    EXPECT_EQ(printed("NET A PAYER")->color, black);
    EXPECT_EQ(print::current_printer().foreColor(), black);  // the printer is left in black
}

TEST_F(SwissLines, TextOfSeveralLinesHasItsLinesTwoHundredApartAndTheRestTwoHundredFiftyBelow) {
    // The text line is the first line: the row it opens would stand at 6350; its first line
    // stands 200 below the line position 6100.
    struct Case {
        const char* memo;
        std::vector<std::pair<const char*, double>> rows;
        double rule;  // the rule that closes the line
    };
    const Case cases[] = {
        {"Ligne A\r\nLigne B\r\nLigne C", {{"Ligne A", 6300}, {"Ligne B", 6500}, {"Ligne C", 6750}}, 7000},
        {"Ligne A\r\nLigne B", {{"Ligne A", 6300}, {"Ligne B", 6550}}, 6800},
        // A final line break takes one more, empty, row.
        {"Ligne A\r\nLigne B\r\n", {{"Ligne A", 6300}, {"Ligne B", 6500}}, 7000},
        {"Une seule ligne", {{"Une seule ligne", 6350}}, 6550},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memo);
        const QString no = QStringLiteral("00051%1").arg(n++);
        document("vente.mdb", edition_header(no), {textLine(no, 1, QString::fromUtf8(c.memo)), edition_line(no, 2, "B", 1, 10.0)});
        clearRecording();
        swiss("FAC", no);
        for (const auto& [text, y] : c.rows) {
            const print::PrintOp* op = printed(QString::fromUtf8(text));
            ASSERT_NE(op, nullptr) << text;
            EXPECT_EQ(op->y, y) << text;
            EXPECT_EQ(op->x, 1200) << text;
            EXPECT_EQ(op->font.size, 8) << text;
        }
        EXPECT_EQ(ruleBelow(c.rows.back().second), c.rule);
        EXPECT_EQ(printed("Article B")->y, c.rule + 300);  // the next line's row
    }
}

TEST_F(SwissLines, TextOfSeveralLinesGoesOnOnTheNextPageAfterALinePast11600) {
    // Ten lines end at 11100; the text's lines stand at 11300, 11500 and 11700: the mark
    // rows after the third leave Y at 11750, above 11600, and the fourth goes to page 2.
    document("vente.mdb", edition_header("000520"),
             articles("000520", 10, {textLine("000520", 11, "T1\r\nT2\r\nT3\r\nT4\r\nT5")}));
    swiss("FAC", "000520");
    for (auto [text, y] : {std::pair{"T1", 11300.0}, {"T2", 11500.0}, {"T3", 11700.0}}) {
        const print::PrintOp* op = printed(QString::fromLatin1(text));
        ASSERT_NE(op, nullptr) << text;
        EXPECT_EQ(op->page, 1) << text;
        EXPECT_EQ(op->y, y) << text;
    }
    EXPECT_EQ(at(10000, 11750 + 400, 1), "Page : 1");  // the page closed under the third line
    const print::PrintOp* t4 = printed("T4");
    ASSERT_NE(t4, nullptr);
    EXPECT_EQ(t4->page, 2);
    EXPECT_EQ(t4->y, 6100 + 150);
    EXPECT_EQ(t4->font.size, 8);
    EXPECT_EQ(printed("T5")->y, 6250 + 250);
    EXPECT_NE(printed("Page : 2"), nullptr);
    EXPECT_EQ(printed("Page : 3"), nullptr);
}

TEST_F(SwissLines, DiscountRowComesOneHundredLowerWhenTheLinesEndBelow11500) {
    // Ten lines leave Y at 11100, eleven at 11600 (the eleventh closed by its rule at 11550).
    struct Case {
        int lines;
        double discountY;
    };
    for (const Case c : {Case{10, 11100 + 250}, Case{11, 11600 + 100 + 250}}) {
        SCOPED_TRACE(c.lines);
        const QString no = QStringLiteral("00053%1").arg(c.lines % 10);
        document("vente.mdb", edition_header(no, {{"fac_rem", 10.0}}), articles(no, c.lines));
        clearRecording();
        swiss("FAC", no);
        const print::PrintOp* discount = rec().findTextContaining("REMISE/MONTANT HT : ", 0);
        ASSERT_NE(discount, nullptr);
        EXPECT_EQ(discount->y, c.discountY);
        EXPECT_EQ(discount->page, 1);
        EXPECT_EQ(at(10100, c.discountY), QStringLiteral("- ") + editions::fmt_amount(c.lines * 0.1));
    }
}

TEST_F(SwissLines, LowLinesMoveTheClosingAndTheVatBoxDownWithoutADiscount) {
    // Eleven lines leave Y at 11600, moved to 11700: the closing rule at 11800, the page
    // number at 12050, the warranty under it, and the box 400 below the 13050 it leaves.
    document("vente.mdb", edition_header("000535"), articles("000535", 11));
    swiss("FAC", "000535");
    EXPECT_EQ(ruleBelow(11550), 11800);
    EXPECT_EQ(at(10000, 12050), "Page : 1");
    EXPECT_EQ(at(100, 12550), QString::fromUtf8(editions::kSwissWarranty1));
    EXPECT_TRUE(at(0, 13450).startsWith(QString(117, u'_')));
    EXPECT_EQ(at(100, 13750), "Code TVA");
    EXPECT_EQ(at(7600, 14350), "13,20 CHF");
    EXPECT_EQ(pages(), 1);
}

TEST_F(SwissLines, ReferenceAndTextLinePrintTheirOwnFieldsOnly) {
    document("vente.mdb", edition_header("000540"),
             {edition_line("000540", 1, "VIS", 2, 5.0, "2", 20.0, {{"fac_fref", "CR"}}),
              textLine("000540", 2, "VIDE", {{"fac_li1", "Livraison au bloc"}, {"fac_id1", "K1"}})});
    swiss("FAC", "000540");
    const print::PrintOp* ref = printed("VIS");
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->x, 100);
    EXPECT_EQ(ref->font.size, 8);
    EXPECT_EQ(printed("VISCR"), nullptr);
    EXPECT_NE(printed("Livraison au bloc"), nullptr);
    EXPECT_EQ(rec().findTextContaining("K1 - ", 0), nullptr);
}

TEST_F(SwissLines, ClientOrderLinesAreLaidOutAsEveryOtherKind) {
    document("commande.mdb", edition_header("000550"),
             {edition_line("000550", 1, "A", 3, 10.0, "2", 20.0, {{"fac_ral", 1.0}}),
              edition_line("000550", 2, "U", 1, 50.0, "2", 20.0,
                           {{"fac_imm", "00000007"}, {"fac_id1", "LOT7"}, {"fac_dpr", "202811"}, {"fac_ral", 0.0}})});
    swiss("CDE", "000550");
    EXPECT_EQ(at(200, 5050), "");  // a client order has no title here
    const double a = printed("Article A")->y;
    EXPECT_EQ(at(10600, a), "3");
    EXPECT_EQ(at(8200, a), "");
    EXPECT_EQ(at(10700, a), "");
    const double u = printed("Article U")->y;
    EXPECT_EQ(at(8000, u), "202811");
    EXPECT_EQ(at(10600, u), "1");
    EXPECT_EQ(printed("Quantité"), nullptr);
    EXPECT_EQ(printed("RAL"), nullptr);
    EXPECT_NE(printed("Qté"), nullptr);
}

TEST_F(SwissLines, CreditNotePrintsNoSubHeaderOfTheNotesItHolds) {
    document("vente.mdb", edition_header("000560", {{"fac_ht", -20.0}}),
             {edition_line("000560", 1, "A", -2, 10.00, "2", 20.0, {{"fac_nbl", "000701"}})});
    subHeader("vente.mdb", edition_header("000560", {{"fac_lg", "F01"}, {"fac_blv", "000701"}, {"fac_datf", "02/03/2026"}}));
    swiss("FAC", "000560");
    EXPECT_EQ(at(200, 5050), "AVOIR N° 000560 du 15/03/2026");
    EXPECT_EQ(rec().findTextContaining("Bon de Livraison N° ", 0), nullptr);
    EXPECT_EQ(printed("Article A")->y, 6350);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000560", "fac_ht").toDouble(), -20.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000560", "fac_ttc").toDouble(), -24.0);

    // The same lines on an invoice print the note's sub-header.
    document("vente.mdb", edition_header("000561"),
             {edition_line("000561", 1, "A", 2, 10.00, "2", 20.0, {{"fac_nbl", "000702"}})});
    subHeader("vente.mdb", edition_header("000561", {{"fac_lg", "F01"}, {"fac_blv", "000702"}, {"fac_datf", "02/03/2026"}}));
    clearRecording();
    swiss("FAC", "000561");
    EXPECT_NE(rec().findTextContaining("Bon de Livraison N° 000702 du 02/03/2026", 0), nullptr);
}

TEST_F(SwissLines, TransferNoteLinesEndAt11500AsEveryKind) {
    document("bontrs.mdb", edition_header("000570", {{"fac_mon", "005"}}), articles("000570", 14));
    swiss("BTR", "000570");
    EXPECT_EQ(at(200, 5300), "Les produits sortent du dépôt : 005 Dépôt Grenoble");
    EXPECT_EQ(printed("Article R1")->y, 6600);
    EXPECT_EQ(printed("Article R11")->page, 1);
    EXPECT_EQ(printed("Article R11")->y, 11600);
    EXPECT_EQ(printed("Article R12")->page, 2);
    EXPECT_EQ(printed("Article R12")->y, 6600);
    // The table closed above the footer's 11300 on the last page, priced as every kind here.
    EXPECT_NE(printed("NET A PAYER"), nullptr);
}

TEST_F(SwissLines, EuroAmountBelowOneEndsAt9900WithItsLeadingZero) {
    document("vente.mdb", edition_header("000580"), {edition_line("000580", 1, "A", 1, 1.00)});
    editions::EditionChoices c;
    c.euroTotal = true;
    c.euroRate = 0.5;
    swiss("FAC", "000580", c);
    const QString amount = editions::fmt_amount(0.6);  // 1.20 CHF at 0.5
    const print::PrintOp* euro = printed(QStringLiteral("Soit :     ") + amount + QStringLiteral(" Euros"));
    ASSERT_NE(euro, nullptr);
    print::Printer& p = print::current_printer();
    p.setFontName(euro->font.name);
    p.setFontSize(euro->font.size);
    p.setFontBold(euro->font.bold);
    EXPECT_DOUBLE_EQ(euro->x, 9900 - p.textWidth(amount));
    EXPECT_LT(euro->x, 9900 - p.textWidth(amount.mid(1)));  // measured with its "0"
}

TEST_F(SwissLines, LeavingTheFirstNumberFillsALastNumberStillAtZero) {
    auto* w = open<editions::QV_docCH>("FAC", "RED");
    ASSERT_TRUE(shown("txtfirstfac"));
    type_into(w, "txtlastfac", "0");
    EXPECT_EQ(find<QLineEdit>(w, "txtlastfac")->text(), "000000");
    type_into(w, "txtfirstfac", "12");
    EXPECT_EQ(find<QLineEdit>(w, "txtfirstfac")->text(), "000012");
    EXPECT_EQ(find<QLineEdit>(w, "txtlastfac")->text(), "000012");

    // A last number typed is kept; an empty one takes the first number too: a reprint of one
    // document is its number typed once, and Valider takes it.
    type_into(w, "txtlastfac", "30");
    type_into(w, "txtfirstfac", "14");
    EXPECT_EQ(find<QLineEdit>(w, "txtlastfac")->text(), "000030");
    type_into(w, "txtlastfac", "");
    type_into(w, "txtfirstfac", "15");
    EXPECT_EQ(find<QLineEdit>(w, "txtlastfac")->text(), "000015");
    messages.clear();
    click(w, "cmdvalide");
    EXPECT_FALSE(messages.texts().contains("N° FIN > N° DEBUT ??? "));
    EXPECT_FALSE(shown("frmmaj"));
    EXPECT_EQ(gv().num_fin, "000015");
}

}  // namespace
}  // namespace kv::test

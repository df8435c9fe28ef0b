// The recap by reference, the line orders of company ZK, the limits of the lines area, and
// the older edition's own layout.
#include "edition_fixture.h"

#include <QImage>

namespace kv::test {
namespace {

QVariantMap edition_unit(const QString& no, int lg, const QString& ref, double px, double qte = 1) {
    return edition_line(no, lg, ref, qte, px, "2", 20.0,
                        {{"fac_imm", QStringLiteral("%1").arg(lg, 8, 10, QChar(u'0'))}, {"fac_id1", "L1"}});
}

class ZkEdition : public EditionFixture {
protected:
    ZkEdition() : EditionFixture(QStringLiteral("ZK"), QStringLiteral("FACTOR SA")) {}
};

TEST_F(ZkEdition, RecapByReferenceGroupsConsecutiveUnits) {
    document("vente.mdb", edition_header("000100"),
             {edition_unit("000100", 1, "R", 100), edition_unit("000100", 2, "R", 100), edition_unit("000100", 3, "R", 100),
              edition_unit("000100", 4, "R", 90), edition_line("000100", 5, "TX", 0, 0, "0", 0, {{"fac_li1", "Note"}}),
              edition_unit("000100", 6, "R", 100), edition_unit("000100", 7, "R", 100)});
    editions::EditionChoices c;
    c.option3 = 1;
    print("FAC", "000100", "000100", c);
    EXPECT_EQ(messages.texts(), (QStringList{"Edition en cours", "Edition avec Entete ? "}));
    QStringList quantities, amounts;
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.x == 10650 && op.y > 6100) quantities << op.text;
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.x == 9950 && op.y > 6100) amounts << op.text;
    EXPECT_EQ(quantities, (QStringList{"3", "1", "2"}));
    EXPECT_EQ(amounts, (QStringList{"300,00", "90,00", "200,00"}));
    // The text line stands between the second and the third group.
    const double note = printed("Note")->y;
    double third = 0;
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.x == 10650 && op.text == "2") third = op.y;
    EXPECT_LT(note, third);
    EXPECT_EQ(at(10000, 6350), "");  // no unit line of its own
    EXPECT_EQ(at(300, 12700), "2");
    EXPECT_EQ(at(2300, 12700), "590,00");
}

TEST_F(ZkEdition, SortedByReferenceThenPrice) {
    document("vente.mdb", edition_header("000101"),
             {edition_line("000101", 1, "ZZ", 1, 5), edition_line("000101", 2, "AA", 1, 9), edition_line("000101", 3, "AA", 1, 3)});
    editions::EditionChoices c;
    c.option3 = 2;
    print("FAC", "000101", "000101", c);
    QStringList prices;
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.x == 8800 && op.y > 6100 && op.y < 11600) prices << op.text;
    EXPECT_EQ(prices, (QStringList{"3,00", "9,00", "5,00"}));
    EXPECT_TRUE(rec().opsOf(print::OpKind::Picture, 0, 0).empty());  // "No" to the letterhead question
}

using EditionLimits = EditionFixture;

TEST_F(EditionLimits, TransferNotesHoldMoreLinesPerPage) {
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 16; ++i) lines.push_back(edition_line("000110", i, QStringLiteral("R%1").arg(i), 1, 1.0));
    document("vente.mdb", edition_header("000110"), lines);
    lines.clear();
    for (int i = 1; i <= 16; ++i) lines.push_back(edition_line("000111", i, QStringLiteral("R%1").arg(i), 1, 1.0));
    document("bontrs.mdb", edition_header("000111", {{"fac_mon", "001"}}), lines);
    print("FAC", "000110", "000110");
    const int invoicePageOne = [&] {
        int n = 0;
        for (int i = 1; i <= 16; ++i) n += printed(QStringLiteral("Article R%1").arg(i))->page == 1;
        return n;
    }();
    clearRecording();
    print("BTR", "000111", "000111");
    int transferPageOne = 0;
    for (int i = 1; i <= 16; ++i) transferPageOne += printed(QStringLiteral("Article R%1").arg(i))->page == 1;
    // Lines every 500 twips; the page changes after the first line printed below the limit.
    EXPECT_EQ(invoicePageOne, 12);   // the 12th at 11850, past 11500
    EXPECT_EQ(transferPageOne, 14);  // the 14th at 13100, past 13000
    // The rule under each line on the page, none under the line that closes it.
    const print::PrintOp* last = nullptr;
    clearRecording();
    print("FAC", "000110", "000110");
    last = printed("Article R12");
    EXPECT_EQ(last->page, 1);
    auto ruleAt = [&](double y) {
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.x == 0 && op.y == y && op.text == QString(153, u'_')) return true;
        return false;
    };
    EXPECT_TRUE(ruleAt(last->y - 300));  // the rule under line 11
    EXPECT_TRUE(ruleAt(last->y + 200));  // line 12 has none of its own: the page's closing rule
    EXPECT_EQ(at(10000, last->y + 400, 1), "Page : 1");
}

TEST_F(EditionLimits, LongFreeTextContinuesOnTheNextPage) {
    QStringList rows;
    for (int i = 1; i <= 30; ++i) rows << QStringLiteral("ligne %1").arg(i);
    document("vente.mdb", edition_header("000112"),
             {edition_line("000112", 1, "TX", 0, 0, "0", 0, {{"fac_memo", rows.join("\r\n")}})});
    print("FAC", "000112", "000112");
    EXPECT_EQ(pages(), 2);
    const print::PrintOp* first = printed("ligne 1");
    EXPECT_EQ(first->page, 1);
    int onFirst = 0;
    double lastY = 0;
    for (int i = 1; i <= 30; ++i) {
        const print::PrintOp* op = printed(QStringLiteral("ligne %1").arg(i));
        ASSERT_NE(op, nullptr);
        if (op->page == 1) {
            ++onFirst;
            lastY = op->y;
        }
    }
    EXPECT_GT(lastY, 11600);       // the row that passed the limit is the last of the page
    EXPECT_LE(lastY - 250, 11600); // and the row before it was still within
    EXPECT_EQ(printed(QStringLiteral("ligne %1").arg(onFirst + 1))->page, 2);
    EXPECT_NE(printed("Page : 2"), nullptr);
}

TEST_F(EditionLimits, OlderEditionLayout) {
    document("vente.mdb", edition_header("000120", {{"fac_datf", "31/12/2013"}, {"fac_rem", 10.0}}),
             {edition_line("000120", 1, "A", 1, 100.00)});
    print("FAC", "000120", "000120", {}, editions::older_profile());
    EXPECT_EQ(at(10100, 6350), "100,00");
    EXPECT_EQ(at(11000, 6350), "2");
    EXPECT_EQ(at(11300, 6300), "|");
    EXPECT_EQ(at(11400, 6300), "");
    EXPECT_EQ(at(6500, 2900), "CLINIQUE DU PARC");  // fac_nom
    const print::PrintOp* rem = rec().findTextContaining("REMISE/MONTANT HT", 0);
    ASSERT_NE(rem, nullptr);
    EXPECT_EQ(at(10100, rem->y), "- 10,00");
    EXPECT_EQ(at(1300, 12700), "20,00");  // no rule of the year 2014
    EXPECT_EQ(at(3500, 12700), "18,00");
    EXPECT_EQ(at(0, 13700), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    EXPECT_EQ(rec().findTextContaining("Le client déclare", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("Edition en cours", 0), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty());  // QX: the dialog, but no "Edition en cours"

    clearRecording();
    print("FAC", "000120", "000120");  // the standard edition: code 2 at 19.6 before 2014
    EXPECT_EQ(at(1300, 12700), "19,60");
    EXPECT_EQ(at(3500, 12700), "17,64");
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

using EditionNotes = EditionFixture;

TEST_F(EditionNotes, LineOfTheInvoiceAfterANoteNeverReachesTheNextDocument) {
    document("vente.mdb", edition_header("000130"),
             {edition_line("000130", 1, "BLA", 1, 20.00, "2", 20.0, {{"fac_nbl", "000501"}}),
              edition_line("000130", 2, "OWN", 1, 10.00)});
    subHeader("vente.mdb", edition_header("000130", {{"fac_lg", "F01"}, {"fac_blv", "000501"}}));
    document("vente.mdb", edition_header("000131", {{"fac_rem", 50.0}}), {edition_line("000131", 1, "NEXT", 1, 100.00)});
    print("FAC", "000130", "000131");
    int subHeaders = 0;
    for (const print::PrintOp& op : rec().ops()) subHeaders += op.text.startsWith("Bon de Livraison N° ");
    EXPECT_EQ(subHeaders, 1);
    // Each document's totals in its own header row, its discount its own.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000130", "fac_ht").toDouble(), 30.00);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000131", "fac_ht").toDouble(), 100.00);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000131", "fac_ttc").toDouble(), 60.00);
    EXPECT_EQ(printed("Article NEXT")->page, 2);
}

class ZkRecap : public EditionFixture {
protected:
    ZkRecap() : EditionFixture(QStringLiteral("ZK"), QStringLiteral("FACTOR SA")) {}
};

TEST_F(ZkRecap, TextLineAfterAPendingGroupHasARowOfItsOwn) {
    document("vente.mdb", edition_header("000140"),
             {edition_unit("000140", 1, "R", 100), edition_unit("000140", 2, "R", 100),
              edition_line("000140", 3, "TX", 0, 0, "0", 0, {{"fac_li1", "Note"}})});
    editions::EditionChoices c;
    c.option3 = 1;
    print("FAC", "000140", "000140", c);
    const print::PrintOp* group = nullptr;
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.x == 10650 && op.text == "2") group = &op;
    ASSERT_NE(group, nullptr);
    const print::PrintOp* note = printed("Note");
    EXPECT_GE(note->y - group->y, 400);  // below the group's row and its rule, not over them
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

class ZkLetterhead : public EditionFixture {
protected:
    ZkLetterhead() : EditionFixture(QStringLiteral("ZK"), QStringLiteral("FACTOR SA")) {}
};

TEST_F(ZkLetterhead, YesToTheLetterheadQuestionPrintsBothPictures) {
    QImage img(600, 90, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    img.save(inst.program() + "/ent_ZK.bmp");
    img.save(inst.program() + "/pied_ZK.bmp");
    document("vente.mdb", edition_header("000150"), {edition_line("000150", 1, "A", 1, 10.00)});
    messages.answer(ui::Answer::Ok);   // "Edition en cours"
    messages.answer(ui::Answer::Yes);  // "Edition avec Entete ? "
    print("FAC", "000150", "000150");
    const auto pictures = rec().opsOf(print::OpKind::Picture, 0, 0);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].x, 0);
    EXPECT_EQ(pictures[0].y, 0);
    EXPECT_EQ(pictures[0].x2, 600 * 15);  // its own size
    EXPECT_EQ(pictures[1].x, 300);
    EXPECT_EQ(pictures[1].y, 15100);
    EXPECT_NEAR(pictures[1].x2, 600 * 15 / 3.0, 0.01);
    // Frame8 and the line orders belong to this company only; the dialog is shown.
    EXPECT_EQ(dialog.shown(), 1);
}

}  // namespace
}  // namespace kv::test

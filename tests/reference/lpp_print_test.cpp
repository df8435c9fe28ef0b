// The printed list of the reimbursement codes.
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "tests/reference/lpp_fixture.h"

namespace print = kv::print;
using kv::test::LppWindow;

namespace {

// Adds a recording of what is printed and a scripted print dialog to the window fixture.
class LppPrint : public LppWindow {
protected:
    // Codes count up from 3100000: i = 1 gives "3100001", the label "  CODE 1  " and the price
    // 1001.5. The blanks round the label are there so that a test can see them trimmed in print.
    void fill(int count) {
        master_.beginTrans();
        for (int i = 0; i < count; ++i)
            add(QStringLiteral("31%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("  CODE %1  ").arg(i),
                1000.0 + i + 0.5, QStringLiteral("-"));
        master_.commitTrans();
    }
    // The rows printed: the texts at X 0 of font size 7, by page, without the rules.
    std::vector<const print::PrintOp*> codesAt0(int page) const {
        std::vector<const print::PrintOp*> out;
        for (const print::PrintOp& op : scope_->recording().ops()) {
            // The prefix "31" is the one fill() gives its codes; other texts at X 0 are left out.
            // The pointers lead into the recording, so they must not be used once scope_ is reset.
            if (op.kind == print::OpKind::Text && op.page == page && op.x == 0 && op.text.startsWith("31"))
                out.push_back(&op);
        }
        return out;
    }
    // Cmdvisu brings up the list and Cmdimp prints it. The dialog's answer has to be set before
    // this call for a company that shows the dialog.
    void printList() {
        press("Cmdvisu");
        press("Cmdimp");
    }

    std::unique_ptr<print::RecordingScope> scope_ = std::make_unique<print::RecordingScope>();
    print::ScriptedPrintDialog dialog_;
};

TEST_F(LppPrint, SeventyTwoCodesAPageAtTheirColumns) {
    // One code more than a page holds, so the last one must fall alone on page 2.
    fill(73);
    open();
    dialog_.confirm("KORVALIS TEST");
    printList();
    EXPECT_EQ(dialog_.shown(), 1);
    const auto& rec = scope_->recording();
    EXPECT_EQ(rec.pageCount(), 2);
    const auto first = codesAt0(1);
    ASSERT_EQ(first.size(), 72u);
    EXPECT_EQ(first.front()->y, 900);
    // Rows are 200 apart: 71 steps from 900 give 900 + 71 * 200 = 15100.
    EXPECT_EQ(first.back()->y, 15100);
    EXPECT_EQ(first.front()->font.size, 7);
    const auto second = codesAt0(2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.front()->y, 900);
    // The title is repeated on the second page, not only on the first.
    EXPECT_EQ(rec.texts(2).count("LISTE DES LPP"), 1);

    const print::PrintOp* title = rec.findText("LISTE DES LPP");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, 0);
    EXPECT_EQ(title->font.size, 12);
    const print::PrintOp* price = rec.findText("1 000,50");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->x, 2000);
    EXPECT_EQ(price->y, 900);
    const print::PrintOp* label = rec.findText("CODE 0");  // trimmed
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 3000);
    const print::PrintOp* ancien = rec.findText("-");
    ASSERT_NE(ancien, nullptr);
    EXPECT_EQ(ancien->x, 900);
    const auto rules = rec.texts(2).filter(QString(170, QLatin1Char('_')));
    EXPECT_EQ(rules.size(), 1);
    EXPECT_NE(rec.findText(QString(170, QLatin1Char('_'))), nullptr);
    // The rule lies 250 below the last code printed, here the single row of page 2: 900 + 250 =
    // 1150.
    EXPECT_EQ(rec.findText(QString(170, QLatin1Char('_')))->y, 900 + 250);
    EXPECT_TRUE(messages_->texts().isEmpty());
    EXPECT_TRUE(closed());
}

// The boundary case: a page filled exactly must not start an empty second one, and its rule still
// fits below the last row, at 15350.
TEST_F(LppPrint, ExactlySeventyTwoCodesPrintOnOnePage) {
    fill(72);
    open();
    dialog_.confirm("KORVALIS TEST");
    printList();
    EXPECT_EQ(scope_->recording().pageCount(), 1);
    EXPECT_EQ(scope_->recording().findText(QString(170, QLatin1Char('_')))->y, 15100 + 250);
}

TEST_F(LppPrint, ACancelledDialogEndsQuietly) {
    fill(3);
    open();
    dialog_.cancel();
    printList();
    EXPECT_EQ(scope_->recording().documentCount(), 0);
    EXPECT_TRUE(messages_->texts().isEmpty());
    EXPECT_TRUE(closed());
}

TEST_F(LppPrint, AnEmptyListShowsTheDialogThenPrintsNothing) {
    open();
    dialog_.confirm("KORVALIS TEST");
    printList();
    EXPECT_EQ(dialog_.shown(), 1);
    EXPECT_EQ(scope_->recording().documentCount(), 0);
    EXPECT_TRUE(messages_->texts().isEmpty());
    EXPECT_TRUE(closed());
}

TEST_F(LppPrint, KQAndCHPrintWithoutTheDialogAndCHWithoutTariffs) {
    for (const char* code : {"KQ", "CH"}) {
        // The old recording ends before the new one is made; a plain assignment would build the
        // second while the first still existed. A fresh recording also keeps the codes of "KQ" out
        // of the count for "CH".
        scope_.reset();
        company(QString::fromLatin1(code));
        scope_ = std::make_unique<print::RecordingScope>();
        fill(2);
        open();
        printList();
        // No answer is scripted, and dialog_ is shared by both rounds, so the count must still be
        // 0 after the second.
        EXPECT_EQ(dialog_.shown(), 0) << code;
        EXPECT_EQ(codesAt0(1).size(), 2u) << code;
        // "1 000,50" is the price of code 0. fill() stores it for both companies, so its absence
        // for "CH" comes from the printing and not from the data.
        const bool prices = scope_->recording().findText("1 000,50") != nullptr;
        EXPECT_EQ(prices, QString::fromLatin1(code) == "KQ") << code;
        EXPECT_TRUE(closed());
    }
}

}  // namespace

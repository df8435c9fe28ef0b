// The transfer without the window, as the demo company and the measures run it.
#include "tests/accounting/trsfac_fixture.h"

#include "accounting/trsfac_run.h"

using namespace kv::test;
namespace acc = kv::accounting;

namespace {

TEST(TrsfacRun, TheDemoTransferWritesTheSameFileAndMarksAsTheWindow) {
    ScriptedMessages messages;
    AccountingCompany co(QStringLiteral("QX"));
    co.fillStandard();
    const acc::RunOutcome out = acc::fill_demo_transfer(co.inst.paths(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(out.transfer.pieces, 3);
    EXPECT_EQ(out.marked, 3);
    ASSERT_EQ(out.transfer.unbalanced.size(), 1u);
    EXPECT_EQ(out.transfer.unbalanced[0].invoice, "000104");
    EXPECT_EQ(co.userFile(QStringLiteral("sam.TXT")), expected_file(QStringLiteral("sam_QX.txt")));
    EXPECT_DOUBLE_EQ(out.exported.totals.debit, 2578.61);
    EXPECT_DOUBLE_EQ(out.exported.totals.credit, 2578.61);
    EXPECT_EQ(co.mark(QStringLiteral("000104")), "N");
    // A second run finds only the unbalanced invoice: nothing is posted twice.
    const acc::RunOutcome again = acc::fill_demo_transfer(co.inst.paths(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(again.transfer.pieces, 0);
    EXPECT_EQ(again.marked, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(TrsfacRun, AnExportFileThatCannotBeWrittenLeavesTheInvoicesToTransfer) {
    AccountingCompany co(QStringLiteral("JX"));
    co.fillStandard();
    const acc::Selection s{QStringLiteral("20240331"), false};
    // The user's folder is a file: the export cannot be written.
    QFile blocker(QDir(co.inst.users()).filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(acc::transfer_and_export(co.inst.data(), blocker.fileName(), s), kv::db::DbError);
    EXPECT_EQ(co.mark(QStringLiteral("000101")), "N");
}

}  // namespace

// The transfer without the window, as the demo company and the measures run it.
#include "tests/accounting/trsfac_fixture.h"

#include "accounting/trsfac_commit.h"
#include "accounting/trsfac_run.h"
#include "data/schema.h"
#include "tests/support/query_plan.h"

#include <QTemporaryDir>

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
    // Nothing of the run is kept: no piece, no line account, no staging row.
    EXPECT_EQ(co.compta.scalar(QStringLiteral("select count(*) from strecrit")).toInt(), 0);
    EXPECT_EQ(co.compta.scalar(QStringLiteral("select count(*) from strciel")).toInt(), 0);
    EXPECT_TRUE(co.vente.scalar(QStringLiteral("select fac_imp from strfacl where fac_no = '000101' and fac_lg = '001'")).isNull());
}

// A run stopped after its commit, before its file took its name: the next run finishes that
// file (its work name carries the mark of the run kept with the journal), even with nothing
// new to transfer; a work file of a run rolled back is removed. A work file left by a run made
// before runs were marked is finished when it is the file of the journal.
TEST(TrsfacRun, AFileLeftUnderItsWorkNameIsFinishedOrRemovedByTheNextRun) {
    AccountingCompany co(QStringLiteral("QX"));
    co.fillStandard();
    const acc::Selection s{QStringLiteral("20240331"), false};
    const QString user = kv::gv().chemin_user;
    const QString file = QDir(user).filePath(QStringLiteral("sam.TXT"));
    acc::transfer_and_export(co.inst.data(), user, s);
    const acc::TransferRun run = acc::last_transfer_run(co.compta);
    ASSERT_FALSE(run.mark.isEmpty());
    EXPECT_EQ(run.file, "sam.TXT");
    EXPECT_TRUE(run.placed);
    // The stop: committed, the file still under its work name.
    ASSERT_TRUE(QFile::rename(file, acc::pending_file_path(file, run.mark)));
    co.compta.execute(QStringLiteral("update strtransfert set trs_place = 'N'"));
    // The next run finds only the unbalanced invoice: it posts nothing, yet the file of the
    // last transfer is there, whole.
    acc::transfer_and_export(co.inst.data(), user, s);
    EXPECT_EQ(co.userFile(QStringLiteral("sam.TXT")), expected_file(QStringLiteral("sam_QX.txt")));
    EXPECT_EQ(pending_files(user), QStringList());

    // A work file that is not the last run's (its run was rolled back) goes.
    {
        QFile stale(acc::pending_file_path(file, QStringLiteral("20240101120000000123")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("VENTES partiel");
    }
    QFile::remove(file);
    acc::transfer_and_export(co.inst.data(), user, s);
    EXPECT_EQ(pending_files(user), QStringList());
    EXPECT_FALSE(QFile::exists(file));

    // A journal kept by a run before marks, its file under the old work name.
    co.vente.execute(QStringLiteral("update strface set fac_cpt = 'N'"));
    acc::transfer_and_export(co.inst.data(), user, s);
    co.compta.execute(QStringLiteral("delete from strtransfert"));
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".tmp")));
    acc::transfer_and_export(co.inst.data(), user, s);
    EXPECT_EQ(co.userFile(QStringLiteral("sam.TXT")), expected_file(QStringLiteral("sam_QX.txt")));
    EXPECT_EQ(pending_files(user), QStringList());
}

TEST(TrsfacRun, ArticlesAndClientsAreFoundWhateverTheCaseOfTheirCodeAcrossManyOfThem) {
    AccountingCompany co(QStringLiteral("QX"));
    co.fillStandard();
    // More codes than one read of the master tables takes at once.
    constexpr int kMany = 950;
    for (int i = 0; i < kMany; ++i) {
        co.addClient(QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("CLIENT"),
                     i % 2 ? QStringLiteral("I") : QStringLiteral("N"), QVariant(), QVariant());
        co.addArticle(QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("70%1").arg(i, 7, 10, QLatin1Char('0')),
                      QVariant(), QStringLiteral("71%1").arg(i, 7, 10, QLatin1Char('0')), QVariant());
    }
    for (int i = 0; i < kMany + 2; ++i) {
        TestInvoice f;
        f.no = QString::number(300000 + i);
        f.datf = QStringLiteral("10/03/2024");
        f.ech = f.datf;
        f.clt = i == kMany ? QStringLiteral("ZZZZZ") : QStringLiteral("k%1").arg(i % kMany, 5, 10, QLatin1Char('0'));
        f.nom = QStringLiteral("CLIENT");
        f.ht = 10.0;
        f.tv1 = 2.0;
        f.ttc = 12.0;
        const QString ref = i == kMany + 1 ? QStringLiteral("NOPE") : QStringLiteral("art%1").arg(i % kMany, 5, 10, QLatin1Char('0'));
        f.lines = {{ref, 10.0}};
        co.addInvoice(f);
    }
    acc::transfer_and_export(co.inst.data(), kv::gv().chemin_user, acc::Selection{QStringLiteral("20240331"), false});
    for (int i = 0; i < kMany + 2; ++i) {
        const QString imp = co.vente.scalar(QStringLiteral("select fac_imp from strfacl where fac_no = ? and fac_lg = '001'"),
                                            {QString::number(300000 + i)})
                                .toString();
        QString expected;
        if (i == kMany)
            expected = QStringLiteral("700000000");  // unknown client
        else if (i == kMany + 1)
            expected = QStringLiteral("707021000");  // unknown article
        else
            expected = QStringLiteral("%1%2").arg(i % 2 ? "71" : "70").arg(i, 7, 10, QLatin1Char('0'));
        EXPECT_EQ(imp, expected) << i;
    }
}

// The selection of the invoices to transfer searches the index of the marks and dates (the
// dates alone for the month mode of company ZK, which takes the month's invoices whatever
// their mark): on a file of a few thousand invoices it reads neither every header nor every
// "ENT" one, and finds the invoices it did before.
TEST(TrsfacRun, TheSelectionIsServedByTheIndexOfTheMarksAndDates) {
    QTemporaryDir dir;
    const kv::db::Database vente = kv::data::create_database(QDir(dir.path()).filePath("vente.mdb"),
                                                             *kv::data::registry().database("vente.mdb"));
    vente.execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000) "
                  "insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_cpt, tri_datf, fac_ttc) "
                  "select '2024', printf('%06d', i), 'ENT', printf('%06d', i % 90), case when i < 3900 then 'T' "
                  "else 'N' end, printf('2024%02d%02d', 1 + i % 12, 1 + i % 28), i % 7 from n");
    // A neighbour of the month in the keys: the last day of February and the first of April.
    vente.execute("insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_cpt, tri_datf, fac_ttc) values "
                  "('2024', '004001', 'ENT', '000001', 'T', '20240229', 5), "
                  "('2024', '004002', 'ENT', '000001', 'T', '20240401', 5)");
    struct Case {
        const char* name;
        acc::Selection selection;
        acc::TotalFilter filter;
        bool unmarkedOnly;
        const char* index;  // the index searched, when the case names it
        size_t expected;    // the invoices selected then
    };
    size_t upToMarch = 0, march = 0, marchNotTransferred = 0;
    for (int i = 1; i <= 4000; ++i) {
        const bool inMarch = 1 + i % 12 == 3, total = i % 7 != 0;
        upToMarch += i >= 3900 && 1 + i % 12 <= 3 && total;
        march += inMarch && total;
        marchNotTransferred += i >= 3900 && inMarch && total;
    }
    const Case cases[] = {
        {"to transfer", {"20240331", false}, acc::TotalFilter::NonZeroTotal, false, "idx_strface_cpt", upToMarch},
        {"no total", {"20240331", false}, acc::TotalFilter::NoTotal, false, nullptr, 0},
        {"zero total", {"20240331", false}, acc::TotalFilter::ZeroTotal, false, nullptr, 0},
        {"month", {"20240331", true}, acc::TotalFilter::NonZeroTotal, false, "idx_strface_datf", march},
        {"month, no total", {"20240331", true}, acc::TotalFilter::NoTotal, false, "idx_strface_datf", 0},
        {"month, not transferred", {"20240331", true}, acc::TotalFilter::NonZeroTotal, true, "idx_strface_cpt",
         marchNotTransferred},
    };
    for (const Case& c : cases) {
        const acc::Query q = acc::selection_query(c.selection, c.filter, c.unmarkedOnly);
        const QStringList plan = query_plan(vente, q.sql, q.params);
        EXPECT_FALSE(scans(plan, "strface")) << c.name << ": " << plan.join(" | ").toStdString();
        if (!c.index) continue;
        EXPECT_TRUE(plan.join(" ").contains(c.index)) << c.name << ": " << plan.join(" | ").toStdString();
        EXPECT_EQ(acc::selected_invoices(vente, c.selection, c.filter, c.unmarkedOnly).size(), c.expected) << c.name;
    }
}

}  // namespace

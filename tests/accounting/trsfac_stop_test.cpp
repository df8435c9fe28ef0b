// A transfer stopped at any moment (the workstation killed) leaves either nothing of its run or
// the whole of it: never journal pieces whose invoices could be transferred again, never a
// finished export file whose invoices are not marked.
#include "tests/accounting/trsfac_fixture.h"

#include "accounting/trsfac_commit.h"
#include "accounting/trsfac_export.h"
#include "accounting/trsfac_journal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

using namespace kv::test;
namespace acc = kv::accounting;

namespace {

class TrsfacStop : public ::testing::Test {
protected:
    void SetUp() override {
        co_ = std::make_unique<AccountingCompany>(QStringLiteral("QX"));
        co_->fillStandard();
        for (int i = 0; i < kInvoices; ++i) co_->addInvoice(two_line_invoice(QString::number(200000 + i), i % 2));
        file_ = QDir(kv::gv().chemin_user).filePath(QStringLiteral("sam.TXT"));
    }

    // Starts the transfer at another desk; killed after `delay` ms unless it ends first.
    bool run(int delay) {
        QProcess p;
        p.start(helper(), {co_->inst.data(), kv::gv().chemin_user, QStringLiteral("20240331")});
        EXPECT_TRUE(p.waitForStarted());
        if (delay >= 0 && !p.waitForFinished(delay)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        p.waitForFinished(120000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return true;
    }
    static QString helper() { return QCoreApplication::applicationDirPath() + QStringLiteral("/kv_transfer_desk"); }

    QSet<QString> marked() const {
        QSet<QString> out;
        for (kv::db::Recordset rs = co_->vente.openRecordset(
                 QStringLiteral("select fac_no from strface where fac_lg = 'ENT' and fac_cpt = 'T'"));
             !rs.eof(); rs.moveNext())
            out.insert(rs.text(QStringLiteral("fac_no")));
        return out;
    }
    QSet<QString> journalInvoices() const {
        QSet<QString> out;
        for (const acc::JournalEntry& e : acc::read_journal(co_->compta))
            out.insert(acc::piece_invoice_number(QStringLiteral("QX"), e.lib));
        return out;
    }
    QSet<QString> fileInvoices() const {
        QSet<QString> out;
        const QString text = QString::fromLatin1(co_->userFile(QStringLiteral("sam.TXT")));
        static const QRegularExpression number(QStringLiteral("N\\x{b0} (\\d{6})/"));
        for (auto it = number.globalMatch(text); it.hasNext();) out.insert(it.next().captured(1));
        return out;
    }
    // What a stop may leave: the run kept whole, or nothing of it. After a later run the
    // journal holds that run's pieces only; every piece and every invoice of the file is
    // still marked.
    void check(bool singleRun) {
        for (const char* f : {"vente.mdb", "compta.mdb"})
            ASSERT_TRUE(kv::db::integrity_check(QDir(co_->inst.data()).filePath(QLatin1String(f))).isEmpty()) << f;
        const QSet<QString> journal = journalInvoices();
        const QSet<QString> marks = marked();
        EXPECT_TRUE(marks.contains(journal)) << "pieces whose invoices are not marked";
        if (singleRun) {
            EXPECT_EQ(journal, marks) << "marks without their pieces";
        }
        if (QFileInfo::exists(file_)) {
            const QSet<QString> inFile = fileInvoices();
            EXPECT_TRUE(marks.contains(inFile)) << "the file holds invoices not marked";
            if (singleRun) {
                EXPECT_EQ(inFile, marks) << "the file misses marked invoices";
            }
        }
        if (!marks.isEmpty()) {
            EXPECT_EQ(marks.size(), kInvoices + 3);  // the whole run: every balanced invoice
        }
    }
    // Back to the state before a transfer.
    void reset() {
        QFile::remove(file_);
        for (const QString& f : pending_files(kv::gv().chemin_user)) QFile::remove(QDir(kv::gv().chemin_user).filePath(f));
        co_->compta.execute(QStringLiteral("delete from strecrit"));
        if (co_->compta.hasTable(QStringLiteral("strtransfert"))) co_->compta.execute(QStringLiteral("delete from strtransfert"));
        co_->vente.execute(QStringLiteral("update strface set fac_cpt = 'N'"));
    }

    static constexpr int kInvoices = 400;
    std::unique_ptr<AccountingCompany> co_;
    QString file_;
};

TEST_F(TrsfacStop, AStopAtAnyMomentKeepsPiecesMarksAndFileTogether) {
    ASSERT_TRUE(QFileInfo::exists(helper())) << helper().toStdString();
    // A whole run first, to know how long one takes on this machine.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(run(-1));
    const int whole = static_cast<int>(clock.elapsed());
    check(true);
    EXPECT_EQ(fileInvoices().size(), kInvoices + 3);
    int stopped = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        reset();
        // Stops spread over the length of a run.
        const int delay = 1 + static_cast<int>(QRandomGenerator::global()->bounded(qMax(2, whole)));
        if (!run(delay)) ++stopped;
        check(true);
        // A run started again after the stop completes what was left, once; a file left
        // under its work name by a committed run takes its name.
        if (i % 3 == 0) {
            const bool committed = !marked().isEmpty();
            ASSERT_TRUE(run(-1));
            check(false);
            EXPECT_EQ(marked().size(), kInvoices + 3);
            EXPECT_EQ(pending_files(kv::gv().chemin_user), QStringList());
            if (committed) {
                EXPECT_EQ(fileInvoices().size(), kInvoices + 3);
            }
        }
    }
    EXPECT_GT(stopped, 0);
}

}  // namespace

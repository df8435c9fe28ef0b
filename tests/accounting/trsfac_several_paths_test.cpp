// The accounting transfer of one workstation stopped mid-commit while another workstation, which
// reaches the same folders by another path, has the invoices and the accounts open: that
// workstation's next read finds the stopped commit inside its statement and sees the transfer
// whole or not at all (every invoice marked with its journal pieces, or none), its save is
// kept, and every file stays sound. The folders are renamed between the paths (the engine
// records the master journal with symbolic links resolved, so a link would not give another
// path).
#include "tests/accounting/trsfac_fixture.h"

#include "accounting/trsfac_journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

using namespace kv::test;
namespace acc = kv::accounting;

namespace {

constexpr int kInvoices = 150;

class TrsfacSeveralPaths : public ::testing::Test {
protected:
    void SetUp() override {
        co_ = std::make_unique<AccountingCompany>(QStringLiteral("QX"));
        co_->fillStandard();
        for (int i = 0; i < kInvoices; ++i) {
            TestInvoice f = clinic_invoice(QString::number(300000 + i), QStringLiteral("14/03/2024"),
                                           QStringLiteral("14/04/2024"));
            f.ht = 80.0;
            f.tv1 = 16.0;
            f.ttc = 96.0;
            f.lines = {{QStringLiteral("PROT01"), 80.0}};
            co_->addInvoice(f);
        }
        root_ = QFileInfo(QDir::cleanPath(co_->inst.data())).absolutePath();
        here_ = root_;
    }
    void TearDown() override {
        if (here_ != root_) QDir().rename(here_, root_);
        kv::db::set_company_folders({});
    }

    // A path of the installation as it stands now.
    QString at(const QString& path) const { return here_ + path.mid(root_.size()); }
    void moveTo(const QString& where) {
        ASSERT_TRUE(QDir().rename(here_, where));
        here_ = where;
    }
    bool masterPointers() const {
        for (const char* f : {"vente.mdb-journal", "compta.mdb-journal"})
            if (!kv::db::master_journal_of(QDir(at(co_->inst.data())).filePath(QLatin1String(f))).isEmpty()) return true;
        return false;
    }
    // The transfer at the other workstation, by the other path, killed a random moment after a
    // journal of its commit names the master journal. True when the stop fell inside that commit.
    bool killMidCommit() {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kv_transfer_desk"),
                {at(co_->inst.data()), at(kv::gv().chemin_user), QStringLiteral("20240331")});
        EXPECT_TRUE(p.waitForStarted());
        const qint64 delay = QRandomGenerator::global()->bounded(3000);  // microseconds
        while (!p.waitForFinished(0)) {
            if (!masterPointers()) continue;
            QElapsedTimer t;
            t.start();
            while (t.nsecsElapsed() < delay * 1000) {
            }
            p.kill();
            p.waitForFinished();
            return p.exitStatus() == QProcess::CrashExit && masterPointers();
        }
        p.waitForFinished();
        return false;
    }

    std::unique_ptr<AccountingCompany> co_;
    QString root_, here_;
};

TEST_F(TrsfacSeveralPaths, AnOpenWorkstationSeesAStoppedTransferWholeOrNotAtAll) {
    int halfDone = 0;
    for (int run = 0; run < 12 && halfDone < 2; ++run) {
        SCOPED_TRACE(run);
        // This workstation: the company open, by its path.
        kv::db::set_company_folders({co_->inst.data(), co_->inst.program(), co_->inst.users()});
        ASSERT_EQ(co_->vente.scalar(QStringLiteral("select count(*) from strface where fac_cpt = 'T'")).toInt(), 0);
        ASSERT_TRUE(acc::read_journal(co_->compta).empty());
        moveTo(root_ + QStringLiteral("_posteA"));
        halfDone += killMidCommit() ? 1 : 0;
        moveTo(root_);

        // Its next reads, through the connections it had open.
        QSet<QString> marked;
        for (kv::db::Recordset rs = co_->vente.openRecordset(
                 QStringLiteral("select fac_no from strface where fac_lg = 'ENT' and fac_cpt = 'T'"));
             !rs.eof(); rs.moveNext())
            marked.insert(rs.text(QStringLiteral("fac_no")));
        QSet<QString> pieces;
        for (const acc::JournalEntry& e : acc::read_journal(co_->compta))
            pieces.insert(acc::piece_invoice_number(QStringLiteral("QX"), e.lib));
        EXPECT_EQ(pieces, marked) << "journal pieces and marks apart";
        EXPECT_TRUE(marked.isEmpty() || marked.size() == kInvoices + 3) << marked.size();  // every balanced invoice
        // Then a save.
        EXPECT_EQ(co_->vente.execute(QStringLiteral("update strface set fac_cpt = fac_cpt where fac_no = ? and fac_lg = 'ENT'"),
                                     {QStringLiteral("300007")}),
                  1);
        for (const char* f : {"vente.mdb", "compta.mdb"})
            EXPECT_TRUE(kv::db::integrity_check(QDir(co_->inst.data()).filePath(QLatin1String(f))).isEmpty()) << f;
        EXPECT_TRUE(QDir(co_->inst.data()).entryList({QStringLiteral("*-mj*")}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(kv::gv().chemin_user).entryList({QStringLiteral("*-mj*")}, QDir::Files).isEmpty());
        if (HasFailure()) return;
        // Back to the state before the transfer.
        for (const QString& f : pending_files(kv::gv().chemin_user)) QFile::remove(QDir(kv::gv().chemin_user).filePath(f));
        QFile::remove(QDir(kv::gv().chemin_user).filePath(QStringLiteral("sam.TXT")));
        co_->compta.execute(QStringLiteral("delete from strecrit"));
        if (co_->compta.hasTable(QStringLiteral("strtransfert"))) co_->compta.execute(QStringLiteral("delete from strtransfert"));
        co_->vente.execute(QStringLiteral("update strface set fac_cpt = 'N'"));
    }
    EXPECT_GT(halfDone, 0) << "no stop fell inside a commit over several files";
}

}  // namespace

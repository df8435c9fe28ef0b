// One data folder reached by two paths: a workstation killed during the commit of a move of
// units over two product databases, then the folder opened by another path (the folder is
// moved between the stop and the opening: the engine records the master journal's path with
// symbolic links resolved, so a link would not give another path).
#include "data/schema.h"
#include "data/upgrade.h"
#include "platform/db/db.h"
#include "shell/workstations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace kv;
using db::Database;

namespace {

constexpr int kUnits = 1500;

class SeveralPaths : public ::testing::Test {
protected:
    SeveralPaths() {
        QDir(root.path()).mkpath("posteA/donnees");
        for (const char* name : {"mondrel.mdb", "produit_KOD.mdb", "produit_PEV.mdb"})
            data::create_database(path(name), *data::registry().database("produit_zone.mdb")).close();
        Database d = Database::open(path("produit_KOD.mdb"));
        d.beginTrans();
        for (int i = 0; i < kUnits; ++i)
            d.execute("insert into strproduit (imm_art, pro_ann, ref_art, clt_dep, num_dep, tes_vte, lot_art, etat_chrono, "
                      "etat_num) values (?, '20', 'PTH-01', '000001', '101', 'N', ?, '00', '00')",
                      {QStringLiteral("%1").arg(16030000 + i), QStringLiteral("LOT%1").arg(i)});
        d.commitTrans();
        d.close();
        QDir(root.path()).mkpath("modele");
        for (const char* name : {"mondrel.mdb", "produit_KOD.mdb", "produit_PEV.mdb"})
            QFile::copy(path(name), root.path() + "/modele/" + name);
    }
    ~SeveralPaths() override { db::set_company_folders({}); }

    // The data folder's files as the fixture made them, whatever a case before left: every unit
    // in the first zone file, none moved, no journal.
    void startFromTheFixturesFiles() {
        const QDir dir(folder());
        for (const QString& left : dir.entryList({"*.mdb", "*-journal", "*-mj*", "*.ldb"}, QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(dir.filePath(left))) << left.toStdString();
        for (const char* name : {"mondrel.mdb", "produit_KOD.mdb", "produit_PEV.mdb"})
            ASSERT_TRUE(QFile::copy(root.path() + "/modele/" + name, path(name))) << name;
    }

    QString folder() const { return root.path() + "/" + side + "/donnees"; }
    QString path(const QString& name) const { return folder() + "/" + name; }
    // The data folder changes path, as another workstation would reach it.
    void move(const QString& to) {
        ASSERT_TRUE(QDir(root.path()).rename(side, to));
        side = to;
    }
    // Master journals, and journals the engine would still roll back (a journal whose header
    // was not written yet is no rollback's: its file was not written either).
    QStringList leftovers() const {
        QStringList left = QDir(folder()).entryList({"*-mj*"}, QDir::Files | QDir::Hidden);
        for (const QString& j : QDir(folder()).entryList({"*-journal"}, QDir::Files | QDir::Hidden)) {
            QFile f(folder() + "/" + j);
            if (f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray::fromHex("d9d505f920a163d7")) left << j;
        }
        return left;
    }
    bool masterPointers() const {
        for (const char* name : {"produit_KOD.mdb", "produit_PEV.mdb"})
            if (!db::master_journal_of(path(name) + "-journal").isEmpty()) return true;
        return false;
    }

    // A move of every unit from one file to the other, killed once a journal of its commit
    // names the master journal, a random moment later. Returns whether the stop left a commit
    // over both files half done (its master journal and a journal naming it); false when the
    // run ended first.
    bool killMidCommit(const QString& from, const QString& to, QString connection = {}) {
        if (connection.isEmpty()) connection = path("mondrel.mdb");
        const QFileInfo beside(connection);
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + "/kv_unit_mover",
                {connection, path(from), path(to), "000001", "101"});
        EXPECT_TRUE(p.waitForStarted());
        const qint64 delay = QRandomGenerator::global()->bounded(3000);  // microseconds
        while (!p.waitForFinished(0)) {
            if (masterPointers()) {
                QElapsedTimer t;
                t.start();
                while (t.nsecsElapsed() < delay * 1000) {
                }
                p.kill();  // SIGKILL
                p.waitForFinished();
                return p.exitStatus() == QProcess::CrashExit && masterPointers() &&
                       !beside.dir().entryList({beside.fileName() + "-mj*"}, QDir::Files).isEmpty();
            }
        }
        p.waitForFinished();
        return false;
    }

    // Every file sound, and the move all done or not done at all.
    void expectAllOrNothing(const QString& from, const QString& to) {
        for (const char* name : {"mondrel.mdb", "produit_KOD.mdb", "produit_PEV.mdb"})
            EXPECT_TRUE(db::integrity_check(path(name)).isEmpty()) << name;
        Database d = Database::open(path(from));
        db::Attached other(d, path(to), "autre");
        const int here = d.scalar("select count(*) from strproduit").toInt();
        const int there = d.scalar("select count(*) from autre.strproduit").toInt();
        EXPECT_TRUE((here == kUnits && there == 0) || (here == 0 && there == kUnits)) << here << " + " << there;
    }

    QTemporaryDir root;
    QString side = "posteA";
    // Makes the master journal's recorded folder a link to itself and moves the journal to a
    // folder the company does not know: it can be neither reached nor ruled out.
    bool hideMasterJournal(const QString& master) const {
        return QFile::link(root.path() + "/posteA", root.path() + "/posteA") && QDir(root.path()).mkpath("ailleurs") &&
               QFile::rename(path(master), root.path() + "/ailleurs/" + master);
    }
    // The bytes of both zone files and their journals, to show they were left as they were.
    QByteArray zoneFileBytes() const {
        QByteArray all;
        for (const char* name : {"produit_KOD.mdb", "produit_PEV.mdb", "produit_KOD.mdb-journal", "produit_PEV.mdb-journal"}) {
            QFile f(path(name));
            if (f.open(QIODevice::ReadOnly)) all += f.readAll();
        }
        return all;
    }
};

TEST_F(SeveralPaths, ACommitKilledThroughOnePathIsRolledBackWholeThroughTheOther) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_unit_mover";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    QString from = "produit_KOD.mdb", to = "produit_PEV.mdb";
    int halfDone = 0;
    for (int run = 0; run < 40 && halfDone < 4; ++run) {
        SCOPED_TRACE(run);
        const bool stopped = killMidCommit(from, to);
        halfDone += stopped ? 1 : 0;
        move(side == "posteA" ? "posteB" : "posteA");
        // The company opening by the other path.
        data::roll_back_interrupted_writes(folder());
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
        expectAllOrNothing(from, to);
        if (Database::open(path(from)).scalar("select count(*) from strproduit").toInt() == 0) std::swap(from, to);
        if (HasFailure()) break;
    }
    EXPECT_GT(halfDone, 0) << "no stop fell inside a commit over both files";
}

// A commit over both files killed at any moment, then the company opened from the same path:
// what the stop left is rolled back whole, and no journal, blank or not, and no master journal
// stays beside the files.
TEST_F(SeveralPaths, TheOpeningAfterAKilledCommitLeavesNoJournalBehind) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_unit_mover";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    QString from = "produit_KOD.mdb", to = "produit_PEV.mdb";
    int halfDone = 0, leftBeforeOpening = 0;
    for (int run = 0; run < 40 && (halfDone < 4 || leftBeforeOpening < 4); ++run) {
        SCOPED_TRACE(run);
        halfDone += killMidCommit(from, to) ? 1 : 0;
        const QStringList journals{"*-journal", "*-mj*"};
        leftBeforeOpening += QDir(folder()).entryList(journals, QDir::Files | QDir::Hidden).isEmpty() ? 0 : 1;
        data::roll_back_interrupted_writes(folder());
        EXPECT_EQ(QDir(folder()).entryList(journals, QDir::Files | QDir::Hidden), QStringList{});
        expectAllOrNothing(from, to);
        if (Database::open(path(from)).scalar("select count(*) from strproduit").toInt() == 0) std::swap(from, to);
        if (HasFailure()) break;
    }
    EXPECT_GT(halfDone, 0) << "no stop fell inside a commit over both files";
}

// A master journal that can be neither found nor ruled out (the path recorded cannot be read,
// and it is in none of the company's folders) stops the opening and leaves every file as the
// stop left it; once it is back in the data folder, the opening rolls the whole commit back.
TEST_F(SeveralPaths, AMasterJournalNeitherFoundNorRuledOutStopsTheOpening) {
    QString from = "produit_KOD.mdb", to = "produit_PEV.mdb";
    bool stopped = false;
    for (int run = 0; run < 40 && !stopped; ++run) {
        stopped = killMidCommit(from, to);
        if (stopped) break;
        data::roll_back_interrupted_writes(folder());
        if (Database::open(path(from)).scalar("select count(*) from strproduit").toInt() == 0) std::swap(from, to);
    }
    if (!stopped) GTEST_SKIP() << "no stop fell inside a commit over both files";
    const QString master = QDir(folder()).entryList({"mondrel.mdb-mj*"}, QDir::Files).value(0);
    const QString pathA = folder();
    shell::record_workstation_path(folder(), "poste-A");  // its sign-in
    move("posteB");
    // The path recorded now leads through a link to itself, and the master journal is elsewhere.
    ASSERT_TRUE(hideMasterJournal(master));
    const QByteArray before = zoneFileBytes();
    // The first file of the commit the opening comes to.
    const QString named = db::master_journal_of(path("produit_KOD.mdb-journal")).isEmpty() ? "produit_PEV.mdb"
                                                                                              : "produit_KOD.mdb";
    try {
        data::roll_back_interrupted_writes(folder());  // the company opening
        ADD_FAILURE() << "opened";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::CannotOpen);
        EXPECT_TRUE(e.text().contains(named)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(master)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("ne peut être ni trouvé ni écarté")) << e.text().toStdString();
    }
    EXPECT_EQ(zoneFileBytes(), before);  // every file as the stop left it
    // The workstation that reached the folder by the path recorded, for the message.
    EXPECT_EQ(shell::who_must_reopen(folder()),
              "Rouvrez d'abord la société depuis le poste « poste-A », par « " + pathA + " ».");

    // Back in a folder of the company (here the users' folder), the commit is rolled back whole.
    ASSERT_TRUE(QDir(root.path()).mkpath("utilisateurs/jean"));
    ASSERT_TRUE(QFile::rename(root.path() + "/ailleurs/" + master, root.path() + "/utilisateurs/jean/" + master));
    db::set_company_folders({folder(), root.path() + "/utilisateurs"});
    data::roll_back_interrupted_writes(folder());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/utilisateurs/jean/" + master));
    expectAllOrNothing(from, to);
}

// A workstation that already has both files open, by another path, when the one that moves the
// units stops mid-commit: the engine meets the stopped commit inside its next statement, where
// no check before an open can come. Its read sees the move all done or not done at all, its save
// is kept, and nothing of the commit is left behind. The master journal is written beside the
// moving connection's own file: in the data folder, or in the user's private folder.
TEST_F(SeveralPaths, AWorkstationWithTheFilesOpenByAnotherPathRollsTheStoppedCommitBackWhole) {
    ASSERT_TRUE(QDir(root.path()).mkpath("posteA/utilisateurs/jean"));
    Database::create(root.path() + "/posteA/utilisateurs/jean/travail.mdb").close();
    struct Case {
        const char* where;
        QString connection;  // under the side's folder
    };
    for (const Case& c : {Case{"data folder", "donnees/mondrel.mdb"}, Case{"user's folder", "utilisateurs/jean/travail.mdb"}}) {
        SCOPED_TRACE(c.where);
        startFromTheFixturesFiles();
        QString from = "produit_KOD.mdb", to = "produit_PEV.mdb";
        int halfDone = 0;
        for (int run = 0; run < 16 && halfDone < 2; ++run) {
            SCOPED_TRACE(run);
            if (side != "posteB") move("posteB");
            // Desk B: the company open, the two files read.
            db::set_company_folders({folder(), root.path() + "/posteB/utilisateurs"});
            Database unitsHere = Database::open(path(from));
            Database unitsThere = Database::open(path(to));
            ASSERT_EQ(unitsHere.scalar("select count(*) from strproduit").toInt(), kUnits);
            ASSERT_EQ(unitsThere.scalar("select count(*) from strproduit").toInt(), 0);
            // Desk A, by the other path, stopped mid-commit.
            move("posteA");
            const bool stopped = killMidCommit(from, to, root.path() + "/posteA/" + c.connection);
            halfDone += stopped ? 1 : 0;
            move("posteB");
            // Desk B reads through its open connections, then saves.
            const int here = unitsHere.scalar("select count(*) from strproduit").toInt();
            const int there = unitsThere.scalar("select count(*) from strproduit").toInt();
            EXPECT_TRUE((here == kUnits && there == 0) || (here == 0 && there == kUnits)) << here << " + " << there;
            const Database& holder = here > 0 ? unitsHere : unitsThere;
            EXPECT_EQ(holder.execute("update strproduit set lot_art = 'VU-B' where imm_art = '16030007'"), 1);
            EXPECT_EQ(holder.scalar("select lot_art from strproduit where imm_art = '16030007'").toString(), "VU-B");
            unitsHere.close();
            unitsThere.close();
            EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
            EXPECT_TRUE(QDir(root.path() + "/posteB/utilisateurs/jean").entryList({"*-mj*"}, QDir::Files).isEmpty());
            expectAllOrNothing(from, to);
            if (Database::open(path(from)).scalar("select count(*) from strproduit").toInt() == 0) std::swap(from, to);
            EXPECT_EQ(Database::open(path(from)).scalar("select lot_art from strproduit where imm_art = '16030007'").toString(),
                      "VU-B");
            if (HasFailure()) return;
        }
        EXPECT_GT(halfDone, 0) << "no stop fell inside a commit over both files";
    }
}

// The same, when the master journal can be neither found nor ruled out (the path recorded
// cannot be looked at, and it is in none of the company's folders): the open workstation's
// statement is refused with the message naming the files, every file stays as the stop left
// it; once the master journal is back in the data folder, its next read rolls the whole commit
// back.
TEST_F(SeveralPaths, AnOpenWorkstationMeetingAMasterJournalNeitherFoundNorRuledOutIsRefused) {
    QString from = "produit_KOD.mdb", to = "produit_PEV.mdb";
    move("posteB");
    db::set_company_folders({folder()});
    Database unitsHere, unitsThere;
    bool stopped = false;
    for (int run = 0; run < 40 && !stopped; ++run) {
        if (side != "posteB") move("posteB");
        unitsHere = Database::open(path(from));
        unitsThere = Database::open(path(to));
        ASSERT_EQ(unitsHere.scalar("select count(*) from strproduit").toInt(), kUnits);
        move("posteA");
        stopped = killMidCommit(from, to);
        move("posteB");
        if (stopped) break;
        unitsHere.close();
        unitsThere.close();
        if (Database::open(path(from)).scalar("select count(*) from strproduit").toInt() == 0) std::swap(from, to);
    }
    if (!stopped) GTEST_SKIP() << "no stop fell inside a commit over both files";
    const QString master = QDir(folder()).entryList({"mondrel.mdb-mj*"}, QDir::Files).value(0);
    // The path recorded now leads through a link to itself, and the master journal is elsewhere.
    ASSERT_TRUE(hideMasterJournal(master));
    const QByteArray before = zoneFileBytes();
    // The file of the commit whose journal names the master journal.
    const Database& named = db::master_journal_of(path(from) + "-journal").isEmpty() ? unitsThere : unitsHere;
    try {
        named.scalar("select count(*) from strproduit");
        ADD_FAILURE() << "read";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::CannotOpen);
        EXPECT_TRUE(e.text().contains(QFileInfo(named.path()).fileName())) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(master)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("ne peut être ni trouvé ni écarté")) << e.text().toStdString();
    }
    EXPECT_EQ(zoneFileBytes(), before);  // every file as the stop left it

    ASSERT_TRUE(QFile::rename(root.path() + "/ailleurs/" + master, path(master)));
    const int here = unitsHere.scalar("select count(*) from strproduit").toInt();
    const int there = unitsThere.scalar("select count(*) from strproduit").toInt();
    EXPECT_TRUE((here == kUnits && there == 0) || (here == 0 && there == kUnits)) << here << " + " << there;
    unitsHere.close();
    unitsThere.close();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    expectAllOrNothing(from, to);
}

}  // namespace

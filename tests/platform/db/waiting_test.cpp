// Waits for another workstation: a write that finds its file read or written by a long run of
// another process waits for it and says, after a second, which run of which workstation holds
// which file; a wait past the busy timeout is refused naming the file held, and nothing of the
// write is kept. The run labels in the lock markers that tell the waits who holds a file.
#include "tests/platform/db/db_fixture.h"
#include "tests/support/busy_timeout.h"
#include "tests/support/db_holder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>

namespace kv::db::test {
namespace {

// Every wait event with its moment, from the observer.
struct WaitRecord {
    struct Event {
        qint64 at = 0;
        Wait wait;
    };
    WaitRecord() {
        clock.start();
        set_wait_observer([this](const Wait& w) { events.push_back({clock.elapsed(), w}); });
    }
    ~WaitRecord() { set_wait_observer({}); }
    QStringList lines() const {
        QStringList out;
        for (const Event& e : events)
            if (!e.wait.line.isEmpty()) out << e.wait.line;
        return out;
    }
    qint64 began() const { return events.empty() ? -1 : events.front().at; }
    qint64 firstLine() const {
        for (const Event& e : events)
            if (!e.wait.line.isEmpty()) return e.at;
        return -1;
    }
    bool ended() const { return !events.empty() && !events.back().wait.waiting; }

    QElapsedTimer clock;
    std::vector<Event> events;
};

using kv::test::BusyTimeout;

class Waits : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (const char* name : {"vente.mdb", "mondrel.mdb"}) {
            Database d = make(QString::fromLatin1(name));
            d.execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
            d.close();
        }
    }
    int rows(const char* name) {
        return Database::open(file(QString::fromLatin1(name))).scalar(QStringLiteral("SELECT count(*) FROM t")).toInt();
    }
    // A save over the main database with the invoices attached, one row in each file: the
    // file held is the attached one. The number of its refusal, 0 when it goes through.
    int saveBoth(QString* refusal = nullptr) {
        Database d = Database::open(file("mondrel.mdb"));
        d.attach(file("vente.mdb"), QStringLiteral("v"));
        return error_of(
            [&] {
                in_transaction(d, [&] {
                    d.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
                    d.execute(QStringLiteral("INSERT INTO v.t VALUES (1)"));
                });
            },
            refusal);
    }
    const QString host = QSysInfo::machineHostName();
};

TEST_F(Waits, AWriteWaitsForALongRunAndSaysWhichRunHoldsWhichFile) {
    struct Case {
        const char* how;
        const char* doing;
    };
    for (const Case c : {Case{"read", "en cours de lecture"}, Case{"write", "en cours d'écriture"}}) {
        SCOPED_TRACE(c.how);
        kv::test::DbHolder other;
        ASSERT_TRUE(other.hold(file("vente.mdb"), QString::fromLatin1(c.how), 2000,
                               QStringLiteral("la régénération des statistiques")));
        WaitRecord record;
        QString refusal;
        EXPECT_EQ(saveBoth(&refusal), 0) << refusal.toStdString();
        const qint64 done = record.clock.elapsed();
        EXPECT_EQ(record.lines(),
                  QStringList{QStringLiteral("Attente : « vente.mdb » est %1 par la régénération des statistiques au "
                                             "poste %2…")
                                  .arg(QString::fromUtf8(c.doing), host)});
        // The busy pointer's moment first, the line once the wait has lasted a second.
        EXPECT_GE(record.began(), 0);
        EXPECT_GE(record.firstLine() - record.began(), kWaitSaidAfterMs);
        EXPECT_LT(record.firstLine() - record.began(), kWaitSaidAfterMs + 500);
        EXPECT_GE(done - record.began(), kWaitSaidAfterMs);
        EXPECT_TRUE(record.ended());
        EXPECT_EQ(other.finish(), 0);
    }
    EXPECT_EQ(rows("mondrel.mdb"), 2);
    EXPECT_EQ(rows("vente.mdb"), 2);
}

// Held for reading, the commit waits; held for writing, the transaction's start waits.
TEST_F(Waits, AWaitPastTheTimeoutIsRefusedNamingTheFileHeldAndKeepsNothing) {
    for (const char* how : {"read", "write"}) {
        SCOPED_TRACE(how);
        const BusyTimeout shortWait(300);
        kv::test::DbHolder other;
        ASSERT_TRUE(other.hold(file("vente.mdb"), QString::fromLatin1(how), 1500, QStringLiteral("la fusion des bases produits")));
        WaitRecord record;
        QString text;
        EXPECT_EQ(saveBoth(&text), err::Locked);
        EXPECT_EQ(text, "Mise à jour impossible : la base de données « vente.mdb » est verrouillée par un autre poste ou "
                        "une autre fenêtre.");
        EXPECT_FALSE(text.contains(dir_.path()));
        EXPECT_TRUE(record.lines().isEmpty());  // refused before a second: no line
        EXPECT_TRUE(record.ended());
        EXPECT_EQ(other.finish(), 0);
    }
    EXPECT_EQ(rows("mondrel.mdb"), 0);
    EXPECT_EQ(rows("vente.mdb"), 0);
}

// The refusal of a transaction's start that names the attached file held at another workstation
// is the engine's own: told once, with SQLite's words kept for the data-error report.
TEST_F(Waits, ARefusalNamingTheAttachedFileHeldIsToldOnceWithTheEngineWords) {
    const BusyTimeout shortWait(300);
    kv::test::DbHolder other;
    ASSERT_TRUE(other.hold(file("vente.mdb"), QStringLiteral("write"), 1500));
    std::vector<EngineError> told;
    set_failure_observer([&](const EngineError& e) { told.push_back(e); });
    QString text;
    EXPECT_EQ(saveBoth(&text), err::Locked);
    set_failure_observer({});
    EXPECT_EQ(text, "Mise à jour impossible : la base de données « vente.mdb » est verrouillée par un autre poste ou "
                    "une autre fenêtre.");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().text, text);
    ASSERT_EQ(engine_errors().size(), 2u);
    EXPECT_EQ(engine_errors().front().text, text);
    EXPECT_TRUE(engine_errors().back().text.startsWith("SQLite : ")) << engine_errors().back().text.toStdString();
    EXPECT_EQ(other.finish(), 0);
    EXPECT_EQ(rows("mondrel.mdb"), 0);
}

// An attach that finds its file in the middle of another workstation's commit (which keeps
// the readers out) waits while reading it: the refusal names the attached file, not the
// connection's own, and the file is left unattached.
TEST_F(Waits, AnAttachRefusedByACommitElsewhereNamesTheAttachedFile) {
    const BusyTimeout shortWait(300);
    kv::test::DbHolder other;
    ASSERT_TRUE(other.hold(file("vente.mdb"), QStringLiteral("commit"), 1500));
    Database d = Database::open(file("mondrel.mdb"));
    QString text;
    EXPECT_EQ(error_of([&] { d.attach(file("vente.mdb"), QStringLiteral("v")); }, &text), err::CannotLock);
    EXPECT_EQ(text, "La base de données « vente.mdb » est verrouillée par un autre poste ou une autre fenêtre.");
    EXPECT_EQ(other.finish(), 0);
    d.attach(file("vente.mdb"), QStringLiteral("v"));  // not left half attached
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM v.t")).toInt(), 0);
}

// Another window of this program in the middle of a commit of an attached file: no other
// process shows a lock, yet the refused reading names the attached file, not the connection's.
TEST_F(Waits, AReadingRefusedByAnotherWindowsCommitNamesTheAttachedFile) {
    const BusyTimeout shortWait(300);
    Database d = Database::open(file("mondrel.mdb"));
    d.attach(file("vente.mdb"), QStringLiteral("v"));
    Database window = Database::open(file("vente.mdb"));
    window.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    QString text;
    EXPECT_EQ(error_of([&] { d.scalar(QStringLiteral("SELECT count(*) FROM v.t")); }, &text), err::CannotLock);
    EXPECT_EQ(text, "La base de données « vente.mdb » est verrouillée par un autre poste ou une autre fenêtre.");
    window.execute(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM v.t")).toInt(), 0);
}

// Another window of this program holds the file: no other process shows, the line says so
// plainly.
TEST_F(Waits, AFileHeldByAnotherWindowIsSaidWithoutAWorkstation) {
    const BusyTimeout wait(kWaitSaidAfterMs + 300);
    Database window = Database::open(file("vente.mdb"));
    window.beginTrans();
    window.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    WaitRecord record;
    Database d = Database::open(file("vente.mdb"));
    QString text;
    EXPECT_EQ(error_of([&] { in_transaction(d, [&] { d.execute(QStringLiteral("INSERT INTO t VALUES (2)")); }); }, &text),
              err::Locked);
    EXPECT_EQ(record.lines(), QStringList{"Attente : « vente.mdb » est en cours d'utilisation par un autre poste ou une "
                                          "autre fenêtre…"});
    EXPECT_EQ(text, "Mise à jour impossible : la base de données « vente.mdb » est verrouillée par un autre poste ou "
                    "une autre fenêtre.");
    EXPECT_TRUE(record.ended());
    window.rollback();
    EXPECT_EQ(rows("vente.mdb"), 0);
}

// A file held exclusively refuses an open while its first statement is still being prepared
// (reading the schema waits for the file): the wait ends with the refusal, and the next wait,
// for another file, begins afresh and its refusal names that file.
TEST_F(Waits, AnOpenRefusedWhileItsStatementIsPreparedEndsItsWait) {
    const BusyTimeout shortWait(300);
    Database window = Database::open(file("mondrel.mdb"));
    window.beginTrans();
    window.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    Database d = Database::open(file("mondrel.mdb"));
    const Database held = Database::open(file("vente.mdb"), OpenMode::Exclusive);

    WaitRecord record;
    QString text;
    EXPECT_EQ(error_of([&] { Database::open(file("vente.mdb")); }, &text), err::CannotLock);
    EXPECT_EQ(text, "La base de données « vente.mdb » est verrouillée par un autre poste ou une autre fenêtre.");
    // Its beginning and its end, no line before a second.
    auto beganAndEnded = [&] {
        return record.events.size() == 2 && record.events.front().wait.waiting && record.ended() &&
               record.lines().isEmpty();
    };
    EXPECT_TRUE(beganAndEnded());

    record.events.clear();
    EXPECT_EQ(error_of([&] { in_transaction(d, [&] { d.execute(QStringLiteral("INSERT INTO t VALUES (2)")); }); }, &text),
              err::Locked);
    EXPECT_EQ(text, "Mise à jour impossible : la base de données « mondrel.mdb » est verrouillée par un autre poste ou "
                    "une autre fenêtre.");
    EXPECT_TRUE(beganAndEnded());
    window.rollback();
    EXPECT_EQ(rows("mondrel.mdb"), 0);
}

TEST_F(Waits, ARunLabelIsInTheMarkersOfTheFilesTheProcessHolds) {
    const QString own = host + " " + QString::number(QCoreApplication::applicationPid());
    auto marker = [&](const char* name) {
        QFile f(lock_marker_path(file(QString::fromLatin1(name))));
        return f.open(QIODevice::ReadOnly) ? without_times(QString::fromUtf8(f.readAll())) : QString();
    };
    Database vente = Database::open(file("vente.mdb"));
    {
        const RunLabel outer(QStringLiteral("la reconstruction des commissions"));
        EXPECT_EQ(marker("vente.mdb"), own + "\tla reconstruction des commissions\n");
        // A file opened during the run names it too; an inner run holds until it goes.
        Database mondrel = Database::open(file("mondrel.mdb"));
        EXPECT_EQ(marker("mondrel.mdb"), own + "\tla reconstruction des commissions\n");
        {
            const RunLabel inner(QStringLiteral("la fusion\tdes bases\nproduits"));
            EXPECT_EQ(marker("vente.mdb"), own + "\tla fusion des bases produits\n");
        }
        EXPECT_EQ(marker("mondrel.mdb"), own + "\tla reconstruction des commissions\n");
        // This process's own line is not one of the holders another desk waits for.
        EXPECT_TRUE(marker_holders(file("mondrel.mdb")).empty());
    }
    EXPECT_EQ(marker("vente.mdb"), own + "\n");

    // Other workstations' lines, with and without a run; a line of this host whose process is
    // gone is left out; the last close leaves the others' lines as they were.
    QFile f(lock_marker_path(file("vente.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("poste-compta 4242\tla fusion des bases produits\npc-2 17\n") + (host + " 999999999\n").toUtf8());
    f.close();
    const auto holders = marker_holders(file("vente.mdb"));
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].host, "poste-compta");
    EXPECT_EQ(holders[0].pid, 4242);
    EXPECT_EQ(holders[0].run, "la fusion des bases produits");
    EXPECT_EQ(holders[1].host, "pc-2");
    EXPECT_EQ(holders[1].run, "");
    vente.close();
    EXPECT_EQ(marker("vente.mdb"), "poste-compta 4242\tla fusion des bases produits\npc-2 17\n");
    EXPECT_TRUE(lock_marker_live(lock_marker_path(file("vente.mdb"))));
}

}  // namespace
}  // namespace kv::db::test

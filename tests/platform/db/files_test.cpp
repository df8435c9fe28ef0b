// Database files: missing files, exclusive opens across processes, presence markers,
// compaction and integrity checks.

#include "tests/platform/db/db_fixture.h"
#include "tests/support/busy_timeout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <stdexcept>

namespace kv::db::test {
namespace {

using kv::test::BusyTimeout;

QString read_text(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void write_text(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

Database make_counter(const QString& path) {
    Database d = Database::create(path);
    d.createTable({"strnumero", {{"doc_typ", FieldType::Text, 3}, {"doc_num", FieldType::Text, 8}}});
    d.execute("insert into strnumero values ('FAC', '0')");
    return d;
}

TEST_F(DbTest, MissingFileIsNeverCreated) {
    const QString path = file("absente.mdb");
    QString text;
    EXPECT_EQ(error_of([&] { Database::open(path); }, &text), err::FileNotFound);
    // Named as the operator knows it: the installation's folders are not shown.
    EXPECT_EQ(text, QStringLiteral("Le fichier « absente.mdb » est introuvable."));
    EXPECT_EQ(engine_errors().front().number, err::FileNotFound);
    EXPECT_EQ(error_of([&] { Database::open(path, OpenMode::Exclusive); }), err::FileNotFound);
    EXPECT_EQ(error_of([&] { integrity_check(path); }), err::FileNotFound);
    EXPECT_FALSE(QFileInfo::exists(path));

    make("existe.mdb").close();
    EXPECT_EQ(error_of([&] { Database::create(file("existe.mdb")); }), err::DatabaseExists);
    EXPECT_EQ(error_of([&] { Database::create(file("absent/base.mdb")); }), err::InvalidPath);

    write_text(file("texte.mdb"), "ceci n'est pas une base de données, mais un texte assez long pour le croire");
    EXPECT_EQ(error_of([&] { Database::open(file("texte.mdb")); }), err::Corrupt);
    EXPECT_EQ(integrity_check(file("texte.mdb")).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(file("texte.ldb")));
}

// An emptied file (cut in transit, truncated) is a database without tables to the engine, which
// its first write would make a valid empty database: it is refused, named, and left as it was.
TEST_F(DbTest, AnEmptyFileIsRefusedAndNeverMadeADatabase) {
    const QString path = file("vente.mdb");
    write_text(path, "");
    for (const OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive, OpenMode::ReadOnly}) {
        QString text;
        EXPECT_EQ(error_of([&] { Database::open(path, mode); }, &text), err::Corrupt);
        EXPECT_EQ(text, QStringLiteral("Le fichier « vente.mdb » est vide : ce n'est pas une base de données. "
                                       "Remettez-le en place depuis une sauvegarde."));
    }
    Database main = make("mondrel.mdb");
    EXPECT_EQ(error_of([&] { main.attach(path, "vte"); }), err::Corrupt);
    EXPECT_TRUE(main.attachedNames().isEmpty());
    EXPECT_EQ(integrity_check(path), QStringList{QStringLiteral("Le fichier « vente.mdb » est vide : ce n'est pas une "
                                                                "base de données. Remettez-le en place depuis une "
                                                                "sauvegarde.")});
    EXPECT_EQ(error_of([&] { compact_database(path, file("new.mdb")); }), err::Corrupt);
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(file("vente.ldb")));
    EXPECT_FALSE(QFileInfo::exists(file("new.mdb")));
    // A file the program makes on first use is made by create, never by an open.
    EXPECT_TRUE(Database::create(file("nouvelle.mdb")).isOpen());
    EXPECT_GT(QFileInfo(file("nouvelle.mdb")).size(), 0);
}

TEST_F(DbTest, ExclusiveOpenCommitsOnCloseAndRollsBackOnUnwinding) {
    const QString path = file("numerotation_fac.mdb");
    make_counter(path).close();
    {
        Database x = Database::open(path, OpenMode::Exclusive);
        x.execute("update strnumero set doc_num = '1'");
    }  // destroyed normally: committed
    try {
        Database x = Database::open(path, OpenMode::Exclusive);
        x.execute("update strnumero set doc_num = '2'");
        throw std::runtime_error("interrompu");
    } catch (const std::runtime_error&) {
    }
    Database d = Database::open(path, OpenMode::ReadOnly);
    EXPECT_EQ(d.scalar("select doc_num from strnumero").toString(), "1");
    d.close();

    // While it is held, another exclusive open waits for the busy timeout, then gives up.
    const BusyTimeout shortly(300);
    Database held = Database::open(path, OpenMode::Exclusive);
    QElapsedTimer timer;
    timer.start();
    QString text;
    EXPECT_EQ(error_of([&] { Database::open(path, OpenMode::Exclusive); }, &text), err::FileInUse);
    EXPECT_GE(timer.elapsed(), 250);
    // The file named as the operator knows it, without the folders it lies in.
    EXPECT_TRUE(text.contains("« numerotation_fac.mdb »")) << text.toStdString();
    EXPECT_FALSE(text.contains(QFileInfo(path).absolutePath())) << text.toStdString();
    EXPECT_EQ(error_of([&] { Database::open(path).scalar("select doc_num from strnumero"); }), err::CannotLock);
    held.close();
    EXPECT_EQ(Database::open(path).scalar("select doc_num from strnumero").toString(), "1");
}

// A write over several files waits for each of them: when another window holds one of the
// attached files, the refusal names that file, without its folders, not the connection's own.
TEST_F(DbTest, ALockOnAnAttachedFileNamesThatFile) {
    make_counter(file("bonliv.mdb")).close();
    make_counter(file("commande.mdb")).close();
    const BusyTimeout shortly(200);
    Database other = Database::open(file("commande.mdb"));
    other.beginTrans();
    other.execute("update strnumero set doc_num = '7'");
    Database d = Database::open(file("bonliv.mdb"));
    Attached orders(d, file("commande.mdb"), "kv_cde");
    QString text;
    EXPECT_EQ(error_of([&] {
                  in_transaction(d, [&] { d.execute("update kv_cde.strnumero set doc_num = '8'"); });
              }, &text),
              err::Locked);
    EXPECT_TRUE(text.contains("« commande.mdb »")) << text.toStdString();
    EXPECT_FALSE(text.contains("bonliv")) << text.toStdString();
    EXPECT_FALSE(text.contains(dir_.path())) << text.toStdString();
    other.rollback();
    // Once it is free, the same write goes through.
    in_transaction(d, [&] { d.execute("update kv_cde.strnumero set doc_num = '8'"); });
    EXPECT_EQ(d.scalar("select doc_num from kv_cde.strnumero").toString(), "8");
}

TEST_F(DbTest, TwoProcessesTakeNumbersWithoutLosingAny) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_db_counter";
    ASSERT_TRUE(QFileInfo::exists(helper)) << "build the kv_db_counter target: " << helper.toStdString();
    const QString path = file("numerotation_fac.mdb");
    make_counter(path).close();
    const int times = 150;
    QProcess a, b;
    a.start(helper, {path, QString::number(times)});
    b.start(helper, {path, QString::number(times)});
    ASSERT_TRUE(a.waitForFinished(240000));
    ASSERT_TRUE(b.waitForFinished(240000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_EQ(Database::open(path).scalar("select doc_num from strnumero").toInt(), 2 * times);
    EXPECT_FALSE(QFileInfo::exists(file("numerotation_fac.ldb")));
}

TEST_F(DbTest, PresenceMarkerFollowsTheOpens) {
    make("mondrel.mdb").close();
    const QString marker = file("mondrel.ldb");
    EXPECT_EQ(lock_marker_path(file("mondrel.mdb")), marker);
    EXPECT_FALSE(QFileInfo::exists(marker));

    Database first = Database::open(file("mondrel.mdb"));
    const QString own = QSysInfo::machineHostName() + " " + QString::number(QCoreApplication::applicationPid());
    EXPECT_EQ(without_times(read_text(marker)).trimmed(), own);
    EXPECT_TRUE(lock_marker_live(marker));
    Database second = Database::open(file("mondrel.mdb"), OpenMode::ReadOnly);
    first.close();
    EXPECT_TRUE(lock_marker_live(marker));  // still open once in this process
    second.close();
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_FALSE(lock_marker_live(marker));

    // A marker left by a process of this host that is gone is stale.
    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    write_text(marker, (QSysInfo::machineHostName() + " " + QString::number(deadPid) + "\n").toUtf8());
    EXPECT_FALSE(lock_marker_live(marker));
    Database::open(file("mondrel.mdb")).close();
    EXPECT_FALSE(QFileInfo::exists(marker));  // cleaned with this process's own line

    // Another workstation's line cannot be checked from here: it counts as live.
    write_text(marker, "poste-compta 4242\n");
    EXPECT_TRUE(lock_marker_live(marker));
    Database::open(file("mondrel.mdb")).close();
    EXPECT_EQ(without_times(read_text(marker)), "poste-compta 4242\n");

    // A marker that cannot be written (here a folder in its place) does not prevent the open.
    make("lecture.mdb").close();
    ASSERT_TRUE(QDir().mkdir(file("lecture.ldb")));
    EXPECT_TRUE(Database::open(file("lecture.mdb")).isOpen());
}

// A line of this workstation is its process's only while that very process runs: a number
// given to another program since (a restart after a power cut) holds nothing, whether the line
// names the process's start or, written by an older program, only when it came.
TEST_F(DbTest, AMarkerLineOfThisWorkstationIsTheProcessThatWroteIt) {
    make("vente.mdb").close();
    const QString marker = file("vente.ldb");
    QProcess other;  // a program that runs now under the line's number
    other.start("sleep", {"600"});
    ASSERT_TRUE(other.waitForStarted());
    const qint64 pid = other.processId();
    const ProcessStart start = process_start(pid);
    ASSERT_TRUE(start.known());
    const QString host = QSysInfo::machineHostName();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 daysAgo = now - 3 * 86400 - 3600;
    struct Case {
        const char* what;
        QString line;
        bool held;
    };
    for (const Case& c : {Case{"its own start, the clock set forward since", QStringLiteral("%1 %2 %3 %4 %5").arg(host).arg(pid).arg(daysAgo).arg(start.ticks).arg(start.boot), true},
                          Case{"another process's start", QStringLiteral("%1 %2 %3 %4 %5").arg(host).arg(pid).arg(now).arg(start.ticks + 1).arg(start.boot), false},
                          Case{"a start of an earlier boot", QStringLiteral("%1 %2 %3 %4 %5").arg(host).arg(pid).arg(now).arg(start.ticks).arg("0b0e1d00-0000-4000-8000-000000000000"), false},
                          Case{"an older line written before the process started", QStringLiteral("%1 %2 %3").arg(host).arg(pid).arg(daysAgo), false},
                          Case{"an older line written since the process started", QStringLiteral("%1 %2 %3").arg(host).arg(pid).arg(now + 60), true}}) {
        SCOPED_TRACE(c.what);
        write_text(marker, (c.line + "\n").toUtf8());
        EXPECT_EQ(lock_marker_live(marker), c.held);
        EXPECT_EQ(marker_file_holders(marker).size(), c.held ? 1u : 0u);
        // An opening clears a line that is no process's, as a gone process's line is cleared.
        Database::open(file("vente.mdb")).close();
        EXPECT_EQ(QFileInfo::exists(marker), c.held);
        QFile::remove(marker);
    }
    other.kill();
    other.waitForFinished();
}

TEST_F(DbTest, CompactionKeepsTheRowsAndShrinksTheFile) {
    const QString source = file("vente.mdb");
    {
        Database d = make("vente.mdb");
        d.createTable({"strvente", {{"v_num", FieldType::Long}, {"v_lib", FieldType::Memo}}});
        d.beginTrans();
        for (int i = 0; i < 1500; ++i)
            d.execute("insert into strvente values (?, ?)", {i, QString(300, QChar('a' + i % 26))});
        d.commitTrans();
        d.execute("delete from strvente where v_num >= 100");
        EXPECT_EQ(integrity_check(source), QStringList());  // a check reads while it is open
    }
    const qint64 before = QFileInfo(source).size();
    compact_database(source, file("new.mdb"));
    EXPECT_LT(QFileInfo(file("new.mdb")).size(), before / 4);
    Database compacted = Database::open(file("new.mdb"));
    EXPECT_EQ(compacted.scalar("select count(*) from strvente").toInt(), 100);
    EXPECT_EQ(compacted.tableDef("strvente").fields.size(), 2u);
    compacted.close();

    EXPECT_EQ(error_of([&] { compact_database(source, file("new.mdb")); }), err::DatabaseExists);
    {
        Database open = Database::open(source);
        EXPECT_EQ(error_of([&] { compact_database(source, file("new2.mdb")); }), err::FileInUse);
    }
    write_text(file("vente.ldb"), "poste-compta 4242\n");
    EXPECT_EQ(error_of([&] { compact_database(source, file("new2.mdb")); }), err::FileInUse);
    EXPECT_FALSE(QFileInfo::exists(file("new2.mdb")));
}

}  // namespace
}  // namespace kv::db::test

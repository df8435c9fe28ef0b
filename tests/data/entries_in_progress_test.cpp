// The records of documents in entry: live or stopped as the lock markers read a process (by
// its own start, whatever the wall clock says), each desk's record kept apart, and the records
// of the earlier forms still read.
#include "data/entries_in_progress.h"
#include "data/settings.h"
#include "platform/db/db.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kv::data::EntryInProgress;

// The pid of a process of this workstation that has ended.
qint64 ended_process() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    // Read while it runs: a finished QProcess no longer tells its number.
    const qint64 pid = p.waitForStarted() ? p.processId() : 0;
    p.waitForFinished();
    return pid > 0 ? pid : 999999;
}

EntryInProgress only_record(const QString& program, const QString& folder) {
    const auto records = kv::data::entries_of_user_folder(program, folder);
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? EntryInProgress{} : records.front();
}

TEST(EntriesInProgress, ARecordIsLiveWhileItsProcessRunsAsTheMarkersReadIt) {
    QTemporaryDir program;
    const QString here = kv::db::this_host();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    struct Case {
        const char* what;
        QString host;
        qint64 pid;
        qint64 since;
        bool live;
    };
    // A process that ended (an ordinary stop, QProcess gives its number): stopped.
    const qint64 ended = ended_process();
    for (const Case& c : {Case{"this process", here, ::getpid(), now, true},
                          Case{"another desk of this workstation, still running", here, ::getppid(), now, true},
                          Case{"a process of this workstation that ended", here, ended, now, false},
                          // The wall clock stepped forward since the entry began: its own process all the same.
                          Case{"this process, its record's time days before it started", here, ::getpid(),
                               now - 10 * 86400, true},
                          Case{"another workstation", QStringLiteral("PC-VENTES"), ended, now, true}}) {
        SCOPED_TRACE(c.what);
        kv::data::record_entry_in_progress(program.path(), QStringLiteral("claire"), QStringLiteral("000012"),
                                           QStringLiteral("FAC"), c.host, c.pid, c.since);
        const EntryInProgress e = only_record(program.path(), QStringLiteral("claire"));
        EXPECT_EQ(e.number, "000012");
        EXPECT_EQ(e.live, c.live);
        EXPECT_EQ(kv::data::entry_place(e), c.host + QStringLiteral(" (claire)"));
        kv::data::end_entry_in_progress(program.path(), e);
        EXPECT_TRUE(kv::data::entries_of_user_folder(program.path(), QStringLiteral("claire")).empty());
    }
}

// A record names its process by the process's own start: another process under the same
// number (a restart since) does not hold it. A record of the earlier form, which names no
// start, is its process's only when that process was already running when it was made.
TEST(EntriesInProgress, ARecordIsItsProcessByTheProcessStart) {
    QTemporaryDir program;
    const QString here = kv::db::this_host();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const kv::db::ProcessStart own = kv::db::own_process_start();
    ASSERT_TRUE(own.known());
    kv::db::ProcessStart other = own;
    other.ticks += 1;
    kv::db::ProcessStart earlierBoot = own;
    earlierBoot.boot = QStringLiteral("0b0e1d00-0000-4000-8000-000000000000");
    for (const auto& [what, start, live] : {std::tuple{"its own start", own, true},
                                           std::tuple{"another process's start", other, false},
                                           std::tuple{"a start of an earlier boot", earlierBoot, false}}) {
        SCOPED_TRACE(what);
        kv::data::record_entry_in_progress(program.path(), QStringLiteral("claire"), QStringLiteral("000012"),
                                           QStringLiteral("FAC"), here, ::getpid(), now, start);
        const EntryInProgress e = only_record(program.path(), QStringLiteral("claire"));
        EXPECT_EQ(e.live, live);
        EXPECT_EQ(kv::data::entry_held_elsewhere(program.path(), QStringLiteral("000012")).has_value(),
                  live && !e.own());
        kv::data::end_entry_in_progress(program.path(), e);
    }
    // The earlier form among the settings: the process and the time, no start.
    for (const auto& [what, since, live] : {std::tuple{"made before this process started", now - 10 * 86400, false},
                                           std::tuple{"made while it runs", now, true}}) {
        SCOPED_TRACE(what);
        const QString group = QStringLiteral("saisies_en_cours/claire/%1-%2/").arg(here).arg(::getpid());
        kv::data::set_setting(program.path(), group + "numero", QStringLiteral("000013"));
        kv::data::set_setting(program.path(), group + "poste", here);
        kv::data::set_setting(program.path(), group + "processus", qint64(::getpid()));
        kv::data::set_setting(program.path(), group + "depuis", since);
        const EntryInProgress e = only_record(program.path(), QStringLiteral("claire"));
        EXPECT_EQ(e.number, "000013");
        EXPECT_EQ(e.live, live);
        kv::data::end_entry_in_progress(program.path(), e);
        EXPECT_TRUE(kv::data::entries_in_progress(program.path()).empty());
    }
}

// Two desks of one user keep each its record: ending one leaves the other, also when the file
// names of the two desks begin alike (workstation "pc", process 12 beside workstation "pc-12",
// process 7).
TEST(EntriesInProgress, TwoDesksOfOneUserKeepEachItsRecord) {
    const std::tuple<const char*, qint64, const char*, qint64> desks[] = {
        {"PC-A", 100, "PC-B", 200}, {"pc", 12, "pc-12", 7}, {"pc-12", 7, "pc", 12}};
    for (const auto& [hostA, pidA, hostB, pidB] : desks) {
        SCOPED_TRACE(std::string(hostA) + " beside " + hostB);
        QTemporaryDir program;
        kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), QStringLiteral("000012"),
                                           QStringLiteral("FAC"), QString::fromLatin1(hostA), pidA);
        kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), QStringLiteral("000013"),
                                           QStringLiteral("AVO"), QString::fromLatin1(hostB), pidB);
        // Desk A's next document replaces its own record only.
        kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), QStringLiteral("000014"),
                                           QStringLiteral("FAC"), QString::fromLatin1(hostA), pidA);
        auto records = kv::data::entries_of_user_folder(program.path(), QStringLiteral("admin"));
        ASSERT_EQ(records.size(), 2u);
        kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), QString(), QString(),
                                           QString::fromLatin1(hostA), pidA);
        records = kv::data::entries_of_user_folder(program.path(), QStringLiteral("admin"));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.front().number, "000013");
        EXPECT_EQ(records.front().kind, "AVO");
        EXPECT_EQ(records.front().host, hostB);
        EXPECT_EQ(kv::data::entries_in_progress(program.path()).size(), 1u);
    }
}

// A record is written beside whatever a link puts under its names and renamed into place: the
// file the link leads to is never written, and a link or a pipe standing as a record is not read.
TEST(EntriesInProgress, ARecordIsNeverWrittenOrReadThroughALink) {
    QTemporaryDir program, elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("reglages.ini"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[poste]\nnom=PC-A\n");
    }
    const QString folder = program.filePath(QStringLiteral("saisies_en_cours/admin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString record = folder + QStringLiteral("/PC-A-100-000012");
    const QString beside = record + QStringLiteral(".tmp") + QString::number(::getpid());
    for (const char* link : {"symbolic at the record", "symbolic beside it", "hard beside it"}) {
        SCOPED_TRACE(link);
        QFile::remove(record);
        QFile::remove(beside);
        const std::string what = link;
        bool made = false;
        if (what == "symbolic at the record") made = QFile::link(outside, record);
        if (what == "symbolic beside it") made = QFile::link(outside, beside);
        if (what == "hard beside it")
            made = ::link(QFile::encodeName(outside).constData(), QFile::encodeName(beside).constData()) == 0;
        ASSERT_TRUE(made);
        kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), QStringLiteral("000012"),
                                           QStringLiteral("FAC"), QStringLiteral("PC-A"), 100);
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "[poste]\nnom=PC-A\n");
        EXPECT_FALSE(QFileInfo(record).isSymLink());
        EXPECT_EQ(only_record(program.path(), QStringLiteral("admin")).number, "000012");
    }
    // A link to a record of another folder, and a pipe, under a record's name: not records.
    QFile::remove(record);
    kv::data::record_entry_in_progress(elsewhere.path(), QStringLiteral("admin"), QStringLiteral("000013"),
                                       QStringLiteral("FAC"), QStringLiteral("PC-B"), 200);
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("saisies_en_cours/admin/PC-B-200-000013")),
                            folder + QStringLiteral("/PC-B-200-000013")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/PC-C-300-000014")).constData(), 0600), 0);
    EXPECT_TRUE(kv::data::entries_of_user_folder(program.path(), QStringLiteral("admin")).empty());
}

// A record of the earlier form (one per user folder, its workstation apart) is still read:
// stopped when made at this workstation, live at another one; its end removes it.
TEST(EntriesInProgress, ARecordOfTheEarlierFormIsStillRead) {
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "another workstation" : "this workstation");
        QTemporaryDir program;
        kv::data::set_setting(program.path(), QStringLiteral("saisie_en_cours/vm"), QStringLiteral("000007"));
        kv::data::set_setting(program.path(), QStringLiteral("saisie_en_cours_poste/vm"),
                              elsewhere ? QStringLiteral("PC-VENTES") : kv::db::this_host());
        const EntryInProgress e = only_record(program.path(), QStringLiteral("vm"));
        EXPECT_EQ(e.number, "000007");
        EXPECT_EQ(e.live, elsewhere);
        EXPECT_EQ(kv::data::entries_in_progress(program.path()).size(), 1u);
        kv::data::end_entry_in_progress(program.path(), e);
        EXPECT_TRUE(kv::data::entries_in_progress(program.path()).empty());
    }
}

}  // namespace

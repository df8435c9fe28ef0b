// The records of documents in entry: live or stopped as the lock markers read a process, each
// desk's record kept apart, and the records made before the process was kept still read.
#include "data/entries_in_progress.h"
#include "data/settings.h"
#include "platform/db/db.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using kv::data::EntryInProgress;

// The pid of a process of this workstation that has ended.
qint64 ended_process() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999;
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
                          Case{"this process's number, recorded before it started", here, ::getpid(), now - 10 * 86400,
                               false},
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

// Two desks of one user keep each its record: ending one leaves the other.
TEST(EntriesInProgress, TwoDesksOfOneUserKeepEachItsRecord) {
    QTemporaryDir program;
    kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), QStringLiteral("000012"),
                                       QStringLiteral("FAC"), QStringLiteral("PC-A"), 100);
    kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), QStringLiteral("000013"),
                                       QStringLiteral("AVO"), QStringLiteral("PC-B"), 200);
    auto records = kv::data::entries_of_user_folder(program.path(), QStringLiteral("admin"));
    ASSERT_EQ(records.size(), 2u);
    kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), QString(), QString(),
                                       QStringLiteral("PC-A"), 100);
    records = kv::data::entries_of_user_folder(program.path(), QStringLiteral("admin"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().number, "000013");
    EXPECT_EQ(records.front().kind, "AVO");
    EXPECT_EQ(kv::data::entries_in_progress(program.path()).size(), 1u);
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

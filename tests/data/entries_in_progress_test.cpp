// The records of documents in entry: live or stopped as the lock markers read a process (by
// its own start, whatever the wall clock says), each desk's record kept apart, and the records
// of the earlier forms still read.
#include "data/entries_in_progress.h"
#include "data/settings.h"
#include "platform/db/db.h"
#include "tests/support/immutable_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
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
        ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), QStringLiteral("claire"), {QStringLiteral("FAC"), QStringLiteral("000012")}, c.host, c.pid, c.since).ok);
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
        ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), QStringLiteral("claire"), {QStringLiteral("FAC"), QStringLiteral("000012")}, here, ::getpid(), now, start).ok);
        const EntryInProgress e = only_record(program.path(), QStringLiteral("claire"));
        EXPECT_EQ(e.live, live);
        EXPECT_EQ(kv::data::entry_held_elsewhere(program.path(), {QStringLiteral("FAC"), QStringLiteral("000012")}).has_value(),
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
        ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), {QStringLiteral("FAC"), QStringLiteral("000012")}, QString::fromLatin1(hostA), pidA).ok);
        ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), {QStringLiteral("AVO"), QStringLiteral("000013")}, QString::fromLatin1(hostB), pidB).ok);
        // Desk A's next document replaces its own record only.
        ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), {QStringLiteral("FAC"), QStringLiteral("000014")}, QString::fromLatin1(hostA), pidA).ok);
        auto records = kv::data::entries_of_user_folder(program.path(), QStringLiteral("admin"));
        ASSERT_EQ(records.size(), 2u);
        for (const EntryInProgress& e : records)
            if (e.host == QLatin1String(hostA)) kv::data::end_entry_in_progress(program.path(), e);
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
    const QString record = folder + QStringLiteral("/PC-A-100-DOC-000012");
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
        ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"), {QStringLiteral("FAC"), QStringLiteral("000012")}, QStringLiteral("PC-A"), 100).ok);
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "[poste]\nnom=PC-A\n");
        EXPECT_FALSE(QFileInfo(record).isSymLink());
        EXPECT_EQ(only_record(program.path(), QStringLiteral("admin")).number, "000012");
    }
    // A link to a record of another folder, and a pipe, under a record's name: not records.
    QFile::remove(record);
    ASSERT_TRUE(kv::data::record_entry_in_progress(elsewhere.path(), QStringLiteral("admin"), {QStringLiteral("FAC"), QStringLiteral("000013")}, QStringLiteral("PC-B"), 200).ok);
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("saisies_en_cours/admin/PC-B-200-DOC-000013")),
                            folder + QStringLiteral("/PC-B-200-DOC-000013")));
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

namespace {

// Every kind a desk types: a record names its document by kind, number and file, the two kinds
// of a shared numbering name one document, and the text that every path tells names the kind.
TEST(EntriesInProgress, ARecordNamesItsDocumentByKindNumberAndFile) {
    QTemporaryDir program;
    namespace k = kv::data::entry_kinds;
    struct Case {
        QString kind;
        QString docFile;
        const char* text;  // what the other desks are told
    };
    const Case cases[] = {
        {QString(), QString(), "La facture 000012 est en cours de saisie sur le poste PC-A (admin)"},
        {k::invoice, QString(), "La facture 000012 est en cours de saisie sur le poste PC-A (admin)"},
        {k::creditNote, QString(), "L'avoir 000012 est en cours de saisie sur le poste PC-A (admin)"},
        {k::deliveryNote, QString(), "Le bon de livraison 000012 est en cours de saisie sur le poste PC-A (admin)"},
        {k::transferNote, QString(), "Le bon de transfert 000012 est en cours de saisie sur le poste PC-A (admin)"},
        {k::proforma, QString(), "La proforma 000012 est en cours de saisie sur le poste PC-A (admin)"},
        {k::order, QString(), "La commande 000012 est en cours de saisie sur le poste PC-A (admin)"},
        {k::placement, QStringLiteral("02"), "La confirmation 000012 est en cours de saisie sur le poste PC-A (admin)"},
        {k::supplierOrder, QString(), "La commande fournisseur 000012 est en cours de saisie sur le poste PC-A (admin)"},
        // A delivery is recorded over the order it delivers.
        {k::supplierDelivery, QString(),
         "La livraison de la commande fournisseur 000012 est en cours de saisie sur le poste PC-A (admin)"},
        {k::returnNote, QString(), "Le bon de retour 000012 est en cours de saisie sur le poste PC-A (admin)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), QStringLiteral("admin"),
                                                       {c.kind, QStringLiteral("000012"), c.docFile},
                                                       QStringLiteral("PC-A"), 100)
                        .ok);
        const auto held = kv::data::entries_held_elsewhere(program.path());
        ASSERT_EQ(held.size(), 1u);  // the desk's next document replaces its own record
        const auto found = kv::data::entry_held_elsewhere(held, {c.kind, QStringLiteral("000012"), c.docFile});
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(kv::data::entry_held_text(*found), QString::fromUtf8(c.text));
        // Another number, or the same number in another file, is another document.
        EXPECT_FALSE(kv::data::entry_held_elsewhere(held, {c.kind, QStringLiteral("000013"), c.docFile}));
        EXPECT_FALSE(kv::data::entry_held_elsewhere(held, {c.kind, QStringLiteral("000012"), QStringLiteral("07")}));
        // An invoice and a credit note are one numbering: each names the other's record.
        const bool invoicing = c.kind.isEmpty() || c.kind == k::invoice || c.kind == k::creditNote;
        EXPECT_EQ(kv::data::entry_held_elsewhere(held, {k::invoice, QStringLiteral("000012")}).has_value(), invoicing);
        EXPECT_EQ(kv::data::entry_held_elsewhere(held, {k::creditNote, QStringLiteral("000012")}).has_value(), invoicing);
        if (!invoicing)
            EXPECT_FALSE(kv::data::entry_held_elsewhere(held, {k::deliveryNote == c.kind ? k::order : k::deliveryNote,
                                                               QStringLiteral("000012"), c.docFile}));
        // The order and its delivery name one document: each holds the other's desk off it.
        const bool supplierOrder = c.kind == k::supplierOrder || c.kind == k::supplierDelivery;
        EXPECT_EQ(kv::data::entry_held_elsewhere(held, {k::supplierOrder, QStringLiteral("000012")}).has_value(),
                  supplierOrder);
        EXPECT_EQ(kv::data::entry_held_elsewhere(held, {k::supplierDelivery, QStringLiteral("000012")}).has_value(),
                  supplierOrder);
        for (const EntryInProgress& e : held) kv::data::end_entry_in_progress(program.path(), e);
    }
}

// One process keeps one record per desk: its client document, its confirmation and its supplier
// order in entry at once; each desk's next document or end touches its own record only.
TEST(EntriesInProgress, OneProcessKeepsOneRecordPerDesk) {
    QTemporaryDir program;
    namespace k = kv::data::entry_kinds;
    const QString user = QStringLiteral("admin");
    ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), user, {k::deliveryNote, QStringLiteral("000006")}).ok);
    ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), user, {k::placement, QStringLiteral("000002"), QStringLiteral("02")}).ok);
    ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), user, {k::supplierOrder, QStringLiteral("000004")}).ok);
    ASSERT_TRUE(kv::data::record_entry_in_progress(program.path(), user, {k::invoice, QStringLiteral("000012")}).ok);
    const auto numbers = [&] {
        QStringList out;
        for (const EntryInProgress& e : kv::data::entries_of_user_folder(program.path(), user)) {
            EXPECT_TRUE(e.own() && e.live);
            out << e.kind + QLatin1Char(' ') + e.number + (e.docFile.isEmpty() ? QString() : QLatin1Char(' ') + e.docFile);
        }
        out.sort();
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(numbers(), "CDF 000004,CDP 000002 02,FAC 000012");
    // Never held from this very process.
    EXPECT_TRUE(kv::data::entries_held_elsewhere(program.path()).empty());
    kv::data::end_own_entry(program.path(), user, k::placement);
    EXPECT_EQ(numbers(), "CDF 000004,FAC 000012");
    kv::data::end_own_entry(program.path(), user, QString());
    EXPECT_EQ(numbers(), "CDF 000004");
    kv::data::end_own_entry(program.path(), user, k::supplierOrder);
    EXPECT_EQ(numbers(), "");
}

// A record that cannot be written is said, and nothing is left: a user folder or a records
// folder that is a symbolic link is never written through, a file in the folder's place, a
// folder nobody may write into.
TEST(EntriesInProgress, ARecordThatCannotBeWrittenIsSaid) {
    const QString user = QStringLiteral("admin");
    const kv::data::EntryKey key{kv::data::entry_kinds::invoice, QStringLiteral("000012")};
    QTemporaryDir outside;
    for (const char* what : {"user folder a link", "records folder a link", "a file as user folder", "immutable folder"}) {
        SCOPED_TRACE(what);
        QTemporaryDir program;
        const QString root = program.filePath(QStringLiteral("saisies_en_cours"));
        const std::string w = what;
        std::optional<kv::test::ImmutableFile> immutable;
        if (w == "user folder a link") {
            ASSERT_TRUE(QDir().mkpath(root));
            ASSERT_TRUE(QFile::link(outside.path(), root + QStringLiteral("/admin")));
        } else if (w == "records folder a link") {
            ASSERT_TRUE(QFile::link(outside.path(), root));
        } else if (w == "a file as user folder") {
            ASSERT_TRUE(QDir().mkpath(root));
            QFile f(root + QStringLiteral("/admin"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/admin")));
            immutable.emplace(root + QStringLiteral("/admin"));
            if (!immutable->made()) GTEST_SKIP() << "this file system makes no folder immutable";
        }
        const kv::data::EntryWrite written = kv::data::record_entry_in_progress(program.path(), user, key);
        EXPECT_FALSE(written.ok);
        EXPECT_TRUE(written.why.startsWith(QStringLiteral(
            "La saisie en cours ne peut pas être enregistrée dans le dossier « saisies_en_cours/admin » du programme (")))
            << written.why.toStdString();
        EXPECT_TRUE(written.why.contains(QStringLiteral("le document n'est pas commencé")));
        if (w == "immutable folder") EXPECT_TRUE(written.why.contains(QStringLiteral("(accès refusé)")));
        EXPECT_TRUE(QDir(outside.path()).isEmpty());
        EXPECT_TRUE(kv::data::entries_in_progress(program.path()).empty());
    }
}

}  // namespace

// Compaction, backup, renumbering and the edition-name field, as plain functions.
#include "data/schema.h"
#include "data/upkeep.h"
#include "platform/db/db.h"
#include "tests/support/support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using data::text;
using db::Database;

namespace {

// Returns void because gtest's ASSERT macros need it. The file is closed when f goes out of scope,
// so the content is on disk for the next reader.
void write_file(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty. The refusal cases rely on this to compare a
    // file that is absent both before and after.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A marker line of a workstation other than this one: live for as long as the file is there.
void other_host_marker(const QString& path) { write_file(path, "poste-comptable 4242\n"); }

// ---- compaction ---------------------------------------------------------------------------

class Compaction : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    // A database of 3000 rows of which all but 100 are deleted.
    void makeSparse(const QString& file) {
        // Deleted rows leave free pages inside an SQLite file, so it stays near its full size with
        // 100 rows left; that is the space the compaction has to give back.
        Database d = Database::create(path(file));
        d.createTable({"strligne", {text("lig_no", 6), text("lig_lib", 250)}, {}});
        // One transaction for the 3000 inserts, which would otherwise each be committed to disk.
        d.beginTrans();
        for (int i = 0; i < 3000; ++i)
            d.execute("insert into strligne values (?, ?)", {QString::number(i), QString(240, QChar('x' + i % 3))});
        d.commitTrans();
        // lig_no is text, and compared as text '20' would come after '100'. The cast makes the
        // comparison numeric and leaves the rows 0 to 99.
        d.execute("delete from strligne where cast(lig_no as integer) >= 100");
        d.close();
    }

    QTemporaryDir dir;
};

TEST_F(Compaction, KeepsEveryRowAndShrinksTheFile) {
    makeSparse("mondrel.mdb");
    const qint64 before = QFileInfo(path("mondrel.mdb")).size();
    const data::CompactResult r = data::compacte_base(path("mondrel.mdb"), path("new.mdb"));
    EXPECT_EQ(r.outcome, data::CompactOutcome::Done) << r.problem.toStdString();
    // A thirtieth of the rows is left, so a quarter of the old size is a generous limit that does
    // not depend on page layout.
    EXPECT_LT(QFileInfo(path("mondrel.mdb")).size(), before / 4);
    EXPECT_FALSE(QFileInfo::exists(path("new.mdb")));
    Database d = Database::open(path("mondrel.mdb"));
    EXPECT_EQ(d.scalar("select count(*) from strligne").toInt(), 100);
    // 0 + 1 + ... + 99 = 4950, which shows that the rows kept are the right ones and not just the
    // right number of them.
    EXPECT_EQ(d.scalar("select sum(cast(lig_no as integer)) from strligne").toInt(), 4950);
    // The declared size of a column must survive the copy, not just the data.
    EXPECT_TRUE(d.tableDef("strligne").field("lig_lib")->size == 250);
}

TEST_F(Compaction, RefusalsLeaveTheFileAsItWas) {
    // arrange turns a fresh sparse database into the situation named by what. An empty problem
    // text matches anything, so the damaged file is held to the outcome and to giving some
    // message.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        data::CompactOutcome outcome;
        const char* problem;  // part of the text
    };
    // Declared outside the loop because the database has to stay open while compacte_base runs,
    // after arrange has returned.
    std::unique_ptr<Database> held;
    const Case cases[] = {
        {"absent", [&] { QFile::remove(path("vente.mdb")); }, data::CompactOutcome::Missing,
         "la base « vente.mdb » est introuvable."},
        {"temporary left behind", [&] { write_file(path("new.mdb"), "seule copie"); }, data::CompactOutcome::Failed,
         "new.mdb"},
        {"open in this process", [&] { held = std::make_unique<Database>(Database::open(path("vente.mdb"))); },
         data::CompactOutcome::Failed, "ouverte"},
        {"open on another workstation", [&] { other_host_marker(path("vente.ldb")); }, data::CompactOutcome::Failed,
         "ouverte"},
        {"damaged", [&] { write_file(path("vente.mdb"), QByteArray(4096, 'z')); }, data::CompactOutcome::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from nothing: a marker or a temporary file left by the case
        // before would cause a refusal of its own and hide the one being tested.
        QFile::remove(path("vente.mdb"));
        QFile::remove(path("vente.ldb"));
        QFile::remove(path("new.mdb"));
        makeSparse("vente.mdb");
        c.arrange();
        // Read after arrange, so the comparison is with the file as the compaction found it,
        // damaged or absent included.
        const QByteArray file = read_file(path("vente.mdb"));
        const QByteArray temporary = read_file(path("new.mdb"));
        const data::CompactResult r = data::compacte_base(path("vente.mdb"), path("new.mdb"));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_TRUE(r.problem.contains(QString::fromUtf8(c.problem))) << r.problem.toStdString();
        EXPECT_FALSE(r.problem.isEmpty());
        EXPECT_EQ(read_file(path("vente.mdb")), file);
        EXPECT_EQ(read_file(path("new.mdb")), temporary);  // a temporary found is never removed
        // Closes the database of the "open in this process" case; kept open, it would make the
        // following cases fail for the wrong reason.
        held.reset();
    }
}

// A workstation that opens, saves and closes the file while the copy is checked (no marker
// is left by then) must not lose its save to the swap.
TEST_F(Compaction, SaveMadeDuringTheCheckOfTheCopyRefusesTheSwap) {
    makeSparse("mondrel.mdb");
    // The hook runs between the check of the copy and the swap. By then the copy lacks the new
    // row, so putting it in place would lose a confirmed save.
    data::testing_set_before_compaction_swap([&] {
        Database other = Database::open(path("mondrel.mdb"));
        other.execute("insert into strligne values ('999999', 'sauvegarde confirmée')");
        other.close();
    });
    const data::CompactResult r = data::compacte_base(path("mondrel.mdb"), path("new.mdb"));
    // The hook stays set until it is replaced. It must be cleared here, or the second compaction
    // below would meet another change and be refused again.
    data::testing_set_before_compaction_swap({});
    EXPECT_EQ(r.outcome, data::CompactOutcome::Failed);
    EXPECT_TRUE(r.problem.contains("modifiée par un autre poste")) << r.problem.toStdString();
    // Here the temporary was made by the compaction itself, so the refusal removes it; one left
    // behind would block the next run.
    EXPECT_FALSE(QFileInfo::exists(path("new.mdb")));
    EXPECT_EQ(Database::open(path("mondrel.mdb")).scalar("select lig_lib from strligne where lig_no = '999999'").toString(),
              "sauvegarde confirmée");
    // Nothing written meanwhile: the next run compacts.
    EXPECT_EQ(data::compacte_base(path("mondrel.mdb"), path("new.mdb")).outcome, data::CompactOutcome::Done);
    // The 100 rows kept by makeSparse plus the one saved during the check.
    EXPECT_EQ(Database::open(path("mondrel.mdb")).scalar("select count(*) from strligne").toInt(), 101);
}

// A workstation stopped in the middle of a write leaves a hot journal: the check rolls it back
// as any open does, and the file compacts to its last committed state.
TEST_F(Compaction, HotJournalLeftByAStoppedWorkstationIsRolledBack) {
    makeSparse("vente.mdb");
    {
        Database writer = Database::open(path("vente.mdb"));
        writer.execute("PRAGMA cache_size = 2");  // the change spills into the file at once
        writer.beginTrans();
        writer.execute("update strligne set lig_lib = 'à moitié écrit'");
        // The files as a crash would leave them: the database half written, its journal beside.
        ASSERT_TRUE(QFile::copy(path("vente.mdb"), path("mondrel.mdb")));
        // SQLite finds a journal by its name, the database's followed by "-journal", so the copy
        // has to be renamed along with its database.
        ASSERT_TRUE(QFile::copy(path("vente.mdb-journal"), path("mondrel.mdb-journal")));
        // Ends the transaction in vente.mdb alone; the copies keep their half-written state.
        writer.rollback();
    }
    const data::CompactResult r = data::compacte_base(path("mondrel.mdb"), path("new.mdb"));
    EXPECT_EQ(r.outcome, data::CompactOutcome::Done) << r.problem.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("mondrel.mdb-journal")));
    Database d = Database::open(path("mondrel.mdb"));
    EXPECT_EQ(d.scalar("select count(*) from strligne").toInt(), 100);
    // The count above shows that no row was lost; this one shows that none of the uncommitted text
    // came through.
    EXPECT_EQ(d.scalar("select count(*) from strligne where lig_lib = 'à moitié écrit'").toInt(), 0);
}

// ---- backup -------------------------------------------------------------------------------

class Backup : public ::testing::Test {
protected:
    void SetUp() override {
        // data ends with a slash because file names are appended to it directly; disk does not,
        // like a folder chosen by the user.
        data = dir.path() + "/donnees/";
        disk = dir.path() + "/disque";
        QDir().mkpath(data);
        QDir().mkpath(disk);
    }
    QTemporaryDir dir;
    QString data, disk;
};

TEST_F(Backup, CopiesTheDatabasesOfTheDataFolderButTheExcludedOnes) {
    // The extension is accepted in any case, but the names left out are matched with their case:
    // those beginning with "tri" or "TRI" are skipped, "triage.mdb" included, while "Tri.mdb" and
    // "tRI.mdb" are copied. droits_users.mdb is left out as well.
    for (const char* name : {"mondrel.mdb", "VENTE.MDB", "Devis.Mdb", "droits_users.mdb", "tri.mdb", "TRI_2.mdb",
                             "triage.mdb", "Tri.mdb", "tRI.mdb", "numerotation_fac.mdb", "produit_WYN.mdb",
                             "notes.txt", "mondrel.ldb", "vente.mdb.bak"})
        write_file(data + name, name);
    // The list is in character order, capitals before small letters, which is why tRI.mdb comes
    // last.
    EXPECT_EQ(data::backup_files(data), (QStringList{"Devis.Mdb", "Tri.mdb", "VENTE.MDB", "mondrel.mdb",
                                                     "numerotation_fac.mdb", "produit_WYN.mdb", "tRI.mdb"}));
}

TEST_F(Backup, CopyReplacesAnEarlierCopyAndNeedsTheDisk) {
    write_file(data + "mondrel.mdb", "nouvelle");
    write_file(disk + "/mondrel.mdb", "ancienne");
    data::backup_copy(data, "mondrel.mdb", disk);
    EXPECT_EQ(read_file(disk + "/mondrel.mdb"), "nouvelle");
    // Lists the whole disk folder, so a working file left beside the copy would be noticed too.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files), QStringList{"mondrel.mdb"});

    // Three ways of having no disk: a folder that does not exist, a bare letter and an empty name.
    // None of them may be created or taken for the current folder.
    for (const QString& missing : {dir.path() + "/absent", QString("E"), QString()}) {
        SCOPED_TRACE(missing.toStdString());
        EXPECT_THROW(data::backup_copy(data, "mondrel.mdb", missing), data::UpkeepError);
    }
    EXPECT_THROW(data::backup_copy(data, "absente.mdb", disk), data::UpkeepError);
    // A source that is missing must not leave an empty file on the disk.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files), QStringList{"mondrel.mdb"});
}

TEST_F(Backup, OnlyALiveMarkerOfAnotherDatabaseBlocks) {
    EXPECT_EQ(data::backup_blocking_marker(data), "");
    // The users database is not part of the backup, so a workstation that has it open does not
    // hold the backup up.
    other_host_marker(data + "droits_users.ldb");
    EXPECT_EQ(data::backup_blocking_marker(data), "");
    // A line of a process of this host that has ended is stale.
    write_file(data + "mondrel.ldb", QSysInfo::machineHostName().toUtf8() + " 999999999\n");
    // The stale marker of mondrel.mdb is passed over although its file is there: the process it
    // names decides, not its presence.
    EXPECT_EQ(data::backup_blocking_marker(data), "");
    other_host_marker(data + "vente.ldb");
    EXPECT_EQ(data::backup_blocking_marker(data), "vente.ldb");
    // Removed so that the next answer can come from bonliv.mdb alone.
    QFile::remove(data + "vente.ldb");
    Database held = Database::create(data + "bonliv.mdb");  // open in this process
    // The answer is the name of the marker file, not of the database that is open.
    EXPECT_EQ(data::backup_blocking_marker(data), "bonliv.ldb");
}

// ---- renumbering --------------------------------------------------------------------------

TEST(Renumbering, SixDigitPattern) {
    // Spaces are trimmed and short numbers padded with zeros. A number already longer than six
    // digits is not cut, and text that is no number, or is empty, comes back as it was.
    const std::pair<const char*, const char*> cases[] = {
        {"124", "000124"}, {"000123", "000123"}, {"1234567", "1234567"}, {" 7 ", "000007"}, {"abc", "abc"}, {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(data::six_digits(in), out) << in;
}

TEST(Renumbering, Verdicts) {
    using V = data::RenumberVerdict;
    // highest is the highest number of the current year, or -1 when that year has no document yet,
    // as last_document reports it.
    struct Case {
        const char *year, *lastYear, *last, *next;
        qint64 highest;
        V verdict;
    };
    // With 000500 as the last number, 500 and below are refused, 501 changes nothing since it is
    // the next one anyway, and 502 leaves a gap that needs confirming. "Unchanged" is measured
    // from the last row and not from the year's highest: after 2023/000900 with a highest of 300,
    // 301 asks for confirmation. Numbers run from 1 to 1000000; anything else is invalid.
    const Case cases[] = {
        {"2024", "2024", "000500", "500", 500, V::Refused},
        {"2024", "2024", "000500", "499", 500, V::Refused},
        {"2024", "2024", "000500", "501", 500, V::Unchanged},
        {"2024", "2024", "000500", "502", 500, V::Confirm},
        {"2025", "2024", "000500", "1", -1, V::Confirm},
        {"2025", "2024", "000500", "501", -1, V::Unchanged},  // numbers only, not years
        {"2024", "2025", "000003", "999999", -1, V::Refused},  // the last row is of a later year
        {"2024", "0000", "000000", "1", -1, V::Unchanged},     // empty table
        {"2024", "2005", "000000", "1", -1, V::Unchanged},     // empty consignment table
        // The highest header is of an older year, but this year's numbers are already further.
        {"2024", "2023", "000900", "5", 300, V::Refused},
        {"2024", "2023", "000900", "301", 300, V::Confirm},
        {"2024", "2024", "000500", "abc", 500, V::Invalid},
        {"2024", "2024", "000500", "0", 500, V::Invalid},
        {"2024", "2024", "000500", "-5", 500, V::Invalid},
        {"2024", "2024", "000500", "502.5", 500, V::Invalid},
        {"2024", "2024", "000500", "1000001", 500, V::Invalid},
        {"2024", "2024", "000500", "1000000", 500, V::Confirm},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data::renumber_verdict(c.year, c.lastYear, c.last, c.next, c.highest), c.verdict)
            << c.year << " " << c.lastYear << c.last << " -> " << c.next;
}

class RenumberRecord : public ::testing::Test {
protected:
    // The counters as each test sets them, without the installation's rows of the year.
    void SetUp() override {
        // The installation has already made counters for the current year; removing them lets the
        // tests compare the whole content of strnumero.
        for (const char* f : {"numerotation_btr.mdb", "numerotation_liv.mdb", "numerotation_fac.mdb", "numerotation_dev.mdb"})
            inst.open(f).execute("delete from strnumero");
    }
    // Header tables of the kinds as the client documents have them (the fields the
    // renumbering reads and writes, and a few others).
    void makeHeaders(const QString& file, const QString& table) {
        // Opens the installation's database when there is one and creates it otherwise, so a test
        // can ask for any kind of header without knowing which files exist.
        Database d = QFileInfo::exists(inst.data() + file) ? inst.open(file) : Database::create(inst.data() + file);
        if (d.hasTable(table)) return;  // made by the installation with the full layout
        d.createTable({table,
                       {text("fac_aa", 4), text("fac_no", 6), text("fac_lg", 3), text("fac_clt", 6),
                        text("fac_nom", 30), text("fac_datf", 10), text("tri_datf", 8), data::dbl("fac_ht"),
                        data::dbl("fac_exo"), data::dbl("fac_port")},
                       {}});
    }
    QString counters(const QString& file) {
        // Joins the rows in insertion order as type/year/number, so a counter made by the call
        // under test appears after the ones the test inserted.
        Database n = inst.open(file);
        QStringList rows;
        for (auto r = n.openRecordset("select * from strnumero order by rowid"); !r.eof(); r.moveNext())
            rows << r.text("doc_typ") + "/" + r.text("doc_aa") + "/" + r.text("doc_num");
        return rows.join(',');
    }
    test::Installation inst;
};

TEST_F(RenumberRecord, LastRowOfSortedAndUnsortedKinds) {
    makeHeaders("vente.mdb", "strface");
    makeHeaders("vente.mdb", "strcsge");
    Database d = inst.open("vente.mdb");
    // The rows are out of order on purpose, so that the answer cannot come from the position in
    // the table.
    d.execute("insert into strface (fac_aa, fac_no) values ('2024', '000700'), ('2025', '000012'), "
              "('2025', '000003'), ('2023', '000650')");
    d.execute("insert into strcsge (fac_aa, fac_no) values ('2025', '000040'), ('2024', '000090')");
    const auto& kinds = data::renumber_kinds();
    const data::LastDocument fac = data::last_document(inst.data(), *data::renumber_kind("mnu_util_num_fac"), "2025");
    EXPECT_TRUE(fac.found);
    // The number decides, not the year: 000700 of 2024 comes before 000012 of 2025. The highest
    // number of 2025 itself is reported apart, as 12.
    EXPECT_EQ(fac.year + fac.number, "2024000700");
    EXPECT_EQ(fac.highestThisYear, 12);
    const data::LastDocument csg = data::last_document(inst.data(), *data::renumber_kind("mnu_util_num_csg"), "2026");
    EXPECT_EQ(csg.year + csg.number, "2024000090");
    // No consignment is dated 2026, which is told by -1, since 0 could be taken for a number.
    EXPECT_EQ(csg.highestThisYear, -1);
    EXPECT_EQ(kinds.size(), 5u);
}

TEST_F(RenumberRecord, DeclaredNumberTakesEffectInTheCounterAndAsAPlaceholderRow) {
    makeHeaders("bontrs.mdb", "strface");
    makeHeaders("bonliv.mdb", "strface");
    Database n = inst.open("numerotation_liv.mdb");
    n.execute("insert into strnumero values ('LIV', '2025', '000480'), ('LIV', '2024', '000999')");
    n.close();
    const QDate today(2025, 6, 30);

    // The counter holds the last number used, so declaring 502 as the next stores 000501. The
    // counter of 2024 must not move.
    data::record_next_number(inst.data(), *data::renumber_kind("mnu_util_num_liv"), today, 502, true);
    // The smallest number that can be declared: 1 stores 000000.
    data::record_next_number(inst.data(), *data::renumber_kind("mnu_util_num_btr"), today, 1, true);
    EXPECT_EQ(counters("numerotation_liv.mdb"), "LIV/2025/000501,LIV/2024/000999");
    EXPECT_EQ(counters("numerotation_btr.mdb"), "BTR/2025/000000");  // the year's counter is made

    // Reads the single placeholder row with its fields in a fixed order, writing null out so that
    // it differs from an empty text or a zero.
    const auto row = [&](const QString& file) {
        Database d = inst.open(file);
        auto r = d.openRecordset("select * from strface");
        QStringList v;
        for (const char* f : {"fac_aa", "fac_no", "fac_lg", "fac_clt", "fac_datf", "tri_datf", "fac_ht", "fac_exo",
                              "fac_port", "fac_nom"})
            v << (r.value(f).isValid() ? r.value(f).toString() : "null");
        EXPECT_EQ(r.recordCount(), 1);
        return v.join('|');
    };
    // The placeholder carries the number before the declared one, the day in both date forms and
    // the client 000000. The three amounts are 0 in delivery notes but null in transfer notes, so
    // the kind decides which fields are filled.
    EXPECT_EQ(row("bonliv.mdb"), "2025|000501|ENT|000000|30/06/2025|20250630|0|0|0|null");
    EXPECT_EQ(row("bontrs.mdb"), "2025|000000|ENT|000000|30/06/2025|20250630|null|null|null|null");

    // Without the placeholder (the headers already go on from there): the counter alone.
    data::record_next_number(inst.data(), *data::renumber_kind("mnu_util_num_liv"), today, 600, false);
    EXPECT_EQ(counters("numerotation_liv.mdb"), "LIV/2025/000599,LIV/2024/000999");
    // Still the one row of the first call: without the placeholder flag the headers are not
    // touched.
    EXPECT_EQ(inst.open("bonliv.mdb").scalar("select count(*) from strface").toInt(), 1);
}

TEST_F(RenumberRecord, MissingCounterDatabaseChangesNothing) {
    makeHeaders("devis.mdb", "strface");
    // The quotes take their numbers from this file, so without it no number can be declared.
    QFile::remove(inst.data() + "numerotation_dev.mdb");
    EXPECT_THROW(data::record_next_number(inst.data(), *data::renumber_kind("mnu_util_num_pro"), QDate(2025, 1, 2),
                                          10, true),
                 data::UpkeepError);
    // The placeholder was asked for, yet none was written: the counter must be reached before the
    // header row is added, or the documents would show a number the counter does not know.
    EXPECT_EQ(inst.open("devis.mdb").scalar("select count(*) from strface").toInt(), 0);
}

// Documents numbered after the frame read the last one (or a last number typed over the
// frame's) must not take the counter back: the counter is checked under its lock.
TEST_F(RenumberRecord, CounterIsNeverTakenBelowTheStoredNumber) {
    makeHeaders("bonliv.mdb", "strface");
    Database n = inst.open("numerotation_liv.mdb");
    n.execute("insert into strnumero values ('LIV', '2025', '000480')");
    n.close();
    const QDate today(2025, 6, 30);
    // Declared numbers 2, 300 and 480 would store 1, 299 and 479, each below the 480 already
    // there.
    for (qint64 next : {2, 300, 480}) {
        SCOPED_TRACE(next);
        EXPECT_THROW(data::record_next_number(inst.data(), *data::renumber_kind("mnu_util_num_liv"), today, next, true),
                     data::UpkeepError);
        EXPECT_EQ(counters("numerotation_liv.mdb"), "LIV/2025/000480");
        // The refusal comes before the placeholder is written, so the headers stay empty as well.
        EXPECT_EQ(inst.open("bonliv.mdb").scalar("select count(*) from strface").toInt(), 0);
    }
    // The lowest number accepted: 481 stores 480 again, which leaves the counter where it is.
    data::record_next_number(inst.data(), *data::renumber_kind("mnu_util_num_liv"), today, 481, false);
    EXPECT_EQ(counters("numerotation_liv.mdb"), "LIV/2025/000480");
}

// ---- edition-name field -------------------------------------------------------------------

TEST(EditionName, AddedOnceAndFilledFromTheClientName) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/vente.mdb";
    {
        Database d = Database::create(path);
        // fac_nom is made longer than the 30 characters of the new field, so that the cut can be
        // seen. strcsge has a fac_nom too and must still be left alone.
        d.createTable({"strface", {text("fac_no", 6), text("fac_nom", 40)}, {}});
        d.createTable({"strcsge", {text("fac_no", 6), text("fac_nom", 30)}, {}});
        d.createTable({"strfacl", {text("fac_no", 6), text("fac_lib", 30)}, {}});
        // A name that fits, a null, an empty name and one that is too long: the four cases of the
        // fill.
        d.execute("insert into strface values ('000001', 'Clinique du Parc'), ('000002', null), ('000003', ''), "
                  "('000004', 'Centre hospitalier universitaire X')");
        d.execute("insert into strcsge values ('000009', 'Consignation')");
    }
    EXPECT_TRUE(data::edition_name_missing(path));
    data::add_edition_name(path);
    EXPECT_FALSE(data::edition_name_missing(path));

    Database d = Database::open(path);
    const db::TableDef face = d.tableDef("strface");  // field() points into it
    const db::FieldDef* f = face.field("fac_nom_edt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, db::FieldType::Text);
    EXPECT_EQ(f->size, 30);
    EXPECT_TRUE(f->allowZeroLength);
    EXPECT_FALSE(f->required);
    QStringList names;
    for (auto r = d.openRecordset("select * from strface order by rowid"); !r.eof(); r.moveNext())
        names << (r.value("fac_nom_edt").isValid() ? r.text("fac_nom_edt") : "null");
    // Null stays null and empty stays empty; the last name is cut to its first 30 characters,
    // which end at "universitai".
    EXPECT_EQ(names, (QStringList{"Clinique du Parc", "null", "", "Centre hospitalier universitai"}));
    EXPECT_FALSE(d.tableDef("strcsge").hasField("fac_nom_edt"));
    EXPECT_FALSE(d.tableDef("strfacl").hasField("fac_nom_edt"));
    // Closed before the file is read byte by byte and before add_edition_name opens it again.
    d.close();

    const QByteArray before = read_file(path);
    // A second call finds the field and must not fill it again, as that would overwrite edition
    // names changed since; identical bytes show that nothing was written.
    data::add_edition_name(path);
    EXPECT_EQ(read_file(path), before);
}

}  // namespace

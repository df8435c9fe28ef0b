// The upkeep routines of the main window, driven as an operator does: menu entries, frames,
// message boxes.
#include "data/schema.h"
#include "data/upkeep.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/upkeep_routines.h"
#include "tests/support/db_holder.h"
#include "data/entries_in_progress.h"
#include "tests/support/immutable_file.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using kv::gv;
using kv::db::Database;
using kv::shell::QV_menu;
using kv::ui::Answer;
using namespace kv::test;

namespace {

// Replaces the file's whole content. It returns void because ASSERT_TRUE leaves the function with
// a plain return, so a failed open ends this helper and marks the test failed, but the caller's
// next lines still run. The bytes are on disk once f closes at the end of the function, so a
// caller may read the file or set its time straight after.
void write_file(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

class Upkeep : public ::testing::Test {
protected:
    // The context is reset before the window is built and an account signs in, so nothing is
    // carried over from the previous test. Messages are cleared last: the tests compare whole
    // lists of texts, and anything said during the sign-in would shift them.
    void SetUp() override {
        reset_context();
        kv::shell::register_upkeep_routines();
        menu = std::make_unique<QV_menu>(inst.program());
        sign_in_at(menu.get(), "admin", "adm2026");
        messages.clear();
    }

    // Ask for it again at each use rather than keeping the pointer: a test may replace the menu,
    // as the one on the administrator's right to compact does, and the old window is then
    // destroyed.
    QWidget* w() const { return menu.get(); }
    // isHidden() tells whether the widget itself was hidden, not whether it is on the screen. That
    // matters here because this fixture does not show the main window, and isVisible() would be
    // false for every frame in it.
    bool shown(const char* name) const { return !find<QWidget>(w(), name)->isHidden(); }
    // Plain concatenation: the folder's path has to end with its separator.
    QString data(const QString& name) const { return inst.data() + name; }

    // A database of the data folder with one table of a few rows.
    void makeDatabase(const QString& path) {
        QFile::remove(path);  // in place of the installation's own file
        Database d = Database::create(path);
        // The three rows are what later counts rely on: 3 after a compaction, 0 once a test has
        // emptied the table. The connection ends with d when the function returns; if it stayed
        // open, the backup would refuse the database as being in use.
        d.createTable({"strligne", {kv::data::text("lig_no", 6)}, {}});
        d.execute("insert into strligne values ('1'), ('2'), ('3')");
    }

    // The backup onto that disk, the question about a workstation gone answered so; what was said.
    QStringList backupClearing(const QString& disk, Answer clear) {
        // Answers are taken in the order of the boxes: Ok is for the warning about the other
        // workstations, which comes first, and the second answer is for the clearing question. The
        // texts returned are all those since the last clear(), so a test that calls this twice
        // clears in between.
        messages.answer(Answer::Ok);
        messages.answer(clear);
        trigger(w(), "sauve_garde");
        type_into(w(), "txtdisk", disk);
        click(w(), "cmdoksauv");
        return messages.texts();
    }

    // Members are destroyed in reverse order, so the menu, declared last, goes first, while the
    // installation's folders and the scripted boxes and pickers it may use still exist. Keep it
    // last.
    Installation inst;
    ScriptedMessages messages;
    ScriptedPickers pickers;
    std::unique_ptr<QV_menu> menu;
};

// ---- backup -------------------------------------------------------------------------------

TEST_F(Upkeep, BackupCopiesTheDataFolderToTheChosenDisk) {
    QTemporaryDir disk;
    makeDatabase(data("vente.mdb"));
    makeDatabase(data("tri_stats.mdb"));
    trigger(w(), "sauve_garde");
    EXPECT_TRUE(shown("Frame5"));
    EXPECT_EQ(find<QGroupBox>(w(), "Frame5")->title(), "Saisir la lettre du disque amovible");
    EXPECT_TRUE(messages.texts().isEmpty());

    // The picker's answer is queued before the click that opens it, as there is no operator to
    // choose a folder afterwards.
    pickers.answer(disk.path());
    click(w(), "cmddisk");
    click(w(), "cmdoksauv");
    EXPECT_FALSE(shown("Frame5"));
    EXPECT_EQ(messages.texts(), (QStringList{"ATTENTION LES AUTRES POSTES DOIVENT ETRE FERMES --", "sauvegarde terminée"}));
    // The expected list comes from the same function that names the files of a backup, so the
    // three names checked next keep the comparison from passing on a list that is empty or too
    // short. The folder listing is sorted by name, and the expected list has to be in that order
    // too.
    QStringList expected = kv::data::backup_files(inst.data());
    EXPECT_TRUE(expected.contains("mondrel.mdb") && expected.contains("vente.mdb") &&
                expected.contains("numerotation_fac.mdb"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_FALSE(kv::ui::pointer_busy());

    // The disk is kept for the next backup, which replaces the copies.
    messages.clear();
    // The temporary connection closes at the semicolon, before the backup starts. The first copy
    // held 3 rows and the source now holds 0, so a count of 0 on the disk can only come from a
    // copy that was replaced.
    Database::open(data("vente.mdb")).execute("delete from strligne");
    trigger(w(), "sauve_garde");
    click(w(), "cmdoksauv");
    EXPECT_EQ(messages.last(), "sauvegarde terminée");
    EXPECT_EQ(Database::open(disk.path() + "/vente.mdb").scalar("select count(*) from strligne").toInt(), 0);
}

TEST_F(Upkeep, BackupWithoutADiskSaysSoAndNothingElse) {
    trigger(w(), "sauve_garde");
    click(w(), "cmdoksauv");
    // A single text: the disk is checked before the warning about the other workstations is shown.
    EXPECT_EQ(messages.texts(), QStringList{"Aucune lettre"});
    EXPECT_FALSE(shown("Frame5"));
}

TEST_F(Upkeep, BackupRefusedWhileAnotherDatabaseIsOpen) {
    QTemporaryDir disk;
    // Held until the end of the test, so it is still open at the click. The refusal names the
    // marker, mondrel.ldb, and not the database file.
    const Database held = Database::open(data("mondrel.mdb"));  // another window has it open
    trigger(w(), "sauve_garde");
    type_into(w(), "txtdisk", disk.path());
    click(w(), "cmdoksauv");
    EXPECT_EQ(messages.texts(),
              (QStringList{"ATTENTION LES AUTRES POSTES DOIVENT ETRE FERMES --",
                           "veuillez fermer l'application et relancer la sauvegarde, base mondrel.ldb ouverte"}));
    // The open database is found before the first copy, so the disk is left without a partial
    // backup.
    EXPECT_TRUE(QDir(disk.path()).isEmpty());
    EXPECT_FALSE(kv::ui::pointer_busy());
}

// A workstation that stopped without closing, or was retired or renamed, left its line in a
// marker: the refusal names it with its age; the administrator clears it after a question
// naming it, and the backup is made.
TEST_F(Upkeep, BackupNamesAWorkstationThatIsGoneAndTheAdministratorClearsIt) {
    QTemporaryDir disk;
    makeDatabase(data("vente.mdb"));
    write_file(data("vente.ldb"), "POSTE-A 4242\n");
    {
        // setFileTime() needs an open file, and ReadWrite without Truncate keeps the line just
        // written. The block closes the file before the backup reads it.
        QFile f(data("vente.ldb"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 26 hours make 1 day 2 hours, the "1 j 2 h" expected below. The 100 extra seconds put the
        // age clear of the boundary, and the test has most of an hour before the text would turn
        // to 3 hours.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-(26 * 3600 + 100)), QFileDevice::FileModificationTime));
    }
    const auto backup = [&](Answer clear) {
        messages.clear();
        return backupClearing(disk.path(), clear);
    };
    // Answering No gives three texts: the warning, the question, then the refusal that names the
    // same workstation. The marker stays as it was, which lets the second call start from the same
    // state.
    const QStringList kept = backup(Answer::No);
    ASSERT_EQ(kept.size(), 3) << kept.join(" | ").toStdString();
    EXPECT_TRUE(kept[1].startsWith("La société est marquée ouverte au poste « POSTE-A » (processus 4242, depuis 1 j 2 h)"))
        << kept[1].toStdString();
    EXPECT_EQ(kept[2], "veuillez fermer l'application et relancer la sauvegarde, base vente.ldb ouverte au poste "
                       "« POSTE-A » (processus 4242, depuis 1 j 2 h)");
    EXPECT_TRUE(QDir(disk.path()).isEmpty());

    const QStringList cleared = backup(Answer::Yes);
    EXPECT_EQ(cleared.size(), 3) << cleared.join(" | ").toStdString();
    EXPECT_EQ(cleared.last(), "sauvegarde terminée");
    // The workstation's line was the marker's only one, so clearing it removes the file itself.
    EXPECT_FALSE(QFileInfo::exists(data("vente.ldb")));
    EXPECT_TRUE(QFileInfo::exists(disk.path() + "/vente.mdb"));
}

// A workstation that had several databases open left its line in each of their markers: the
// question names it once, and clearing it takes every line.
TEST_F(Upkeep, TheBackupsQuestionNamesAWorkstationOnceWhateverItsMarkers) {
    QTemporaryDir disk;
    // Taken once and given to all four markers, so that they show the same age and differ in
    // nothing but their database.
    const QDateTime stopped = QDateTime::currentDateTime().addSecs(-(26 * 3600 + 100));
    for (const char* base : {"vente", "cdefou", "bonliv", "cptfou"}) {
        makeDatabase(data(QString::fromLatin1(base) + ".mdb"));
        write_file(data(QString::fromLatin1(base) + ".ldb"), "POSTE-Z 4242\n");
        QFile f(data(QString::fromLatin1(base) + ".ldb"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stopped, QFileDevice::FileModificationTime));
    }
    const QStringList texts = backupClearing(disk.path(), Answer::Yes);
    ASSERT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[1].startsWith("La société est marquée ouverte au poste « POSTE-Z » (processus 4242, depuis 1 j 2 h)."))
        << texts[1].toStdString();
    // The size of 3 shows that one question was asked for four markers; this count shows that the
    // question does not repeat the workstation inside its own text.
    EXPECT_EQ(texts[1].count("(processus 4242"), 1) << texts[1].toStdString();
    EXPECT_EQ(texts[2], "sauvegarde terminée");
    for (const char* base : {"vente", "cdefou", "bonliv", "cptfou"})
        EXPECT_FALSE(QFileInfo::exists(data(QString::fromLatin1(base) + ".ldb"))) << base;
}

// A workstation gone left a document in entry too: the administrator's question names its
// record (document, user, age) beside its marker lines, and clearing that workstation ends its
// record with its lines; another workstation's record is not touched.
TEST_F(Upkeep, ClearingAWorkstationThatIsGoneEndsItsRecordsOfDocumentsInEntry) {
    QTemporaryDir disk;
    makeDatabase(data("vente.mdb"));
    write_file(data("vente.ldb"), "POSTE-A 4242\n");
    // 3 × 86400 + 2 × 3600 + 100 = 266500 seconds ago, shown as "3 j 2 h", with the same 100
    // second margin as the marker ages above. The marker written just before is new, so its age
    // differs from the record's and is left out of the comparison on its line.
    const qint64 since = QDateTime::currentSecsSinceEpoch() - (3 * 86400 + 2 * 3600 + 100);
    ASSERT_TRUE(kv::data::record_entry_in_progress(gv().chemin_app, "admin", {"FAC", "000011"}, "POSTE-A", 4242, since).ok);
    ASSERT_TRUE(kv::data::record_entry_in_progress(gv().chemin_app, "claire", {"LIV", "000006"}, "POSTE-B", 77, since).ok);
    const QStringList texts = backupClearing(disk.path(), Answer::Yes);
    ASSERT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[1].startsWith("La société est marquée ouverte au poste « POSTE-A » (processus 4242"))
        << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains("et y est en cours de saisie : La facture 000011 (utilisateur admin, depuis 3 j 2 h)."))
        << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith("Effacer les marques d'ouverture et les saisies en cours du poste « POSTE-A » ?"));
    EXPECT_EQ(texts[2], "sauvegarde terminée");
    // Read back from the store and not from the messages: the record of POSTE-B has to remain. The
    // size is asserted before front(), which is undefined on an empty list.
    const auto records = kv::data::entries_in_progress(gv().chemin_app);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().host, "POSTE-B");
}

// While the copies are made, this workstation's line in the marker of mondrel.mdb says that the
// backup needs every other workstation closed: their openings are refused meanwhile.
TEST_F(Upkeep, BackupMarksItselfAsNeedingEveryWorkstationClosedWhileItCopies) {
    QTemporaryDir disk;
    QStringList seen;
    // The hook captures seen and the fixture by reference, so it is unset right after the click:
    // left in place, a later backup would call it on variables that no longer exist.
    kv::data::testing_set_before_backup_copy([&] {
        QFile f(data("mondrel.ldb"));
        // A marker that cannot be read adds an empty string instead of being skipped, so the check
        // on the line's ending fails for it.
        seen << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    });
    trigger(w(), "sauve_garde");
    type_into(w(), "txtdisk", disk.path());
    click(w(), "cmdoksauv");
    kv::data::testing_set_before_backup_copy({});
    EXPECT_EQ(messages.last(), "sauvegarde terminée");
    // Without this, a hook that did not run would leave the loop below nothing to check and the
    // test would pass.
    ASSERT_FALSE(seen.isEmpty());
    for (const QString& marker : seen) EXPECT_TRUE(marker.endsWith("\tla sauvegarde\tseul\n")) << marker.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data("mondrel.ldb")));
}

// Without the administrator's right, a workstation that is gone is named, not cleared.
TEST_F(Upkeep, BackupOffersNoClearingWithoutTheAdministratorsRight) {
    QTemporaryDir disk;
    write_file(data("vente.ldb"), "POSTE-A 4242\n");
    // Changed after the sign-in as administrator, so the right that counts is the one in the
    // context when the backup runs.
    gv().user_profil = "VEND";
    trigger(w(), "sauve_garde");
    type_into(w(), "txtdisk", disk.path());
    click(w(), "cmdoksauv");
    // Two texts, the warning and the refusal: the question is not asked at all, so no answer is
    // queued for it. The age is cut from the expected text because the marker has just been
    // written.
    ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.last().startsWith("veuillez fermer l'application et relancer la sauvegarde, base vente.ldb "
                                           "ouverte au poste « POSTE-A » (processus 4242, depuis "))
        << messages.last().toStdString();
    EXPECT_TRUE(QFileInfo::exists(data("vente.ldb")));
    EXPECT_TRUE(QDir(disk.path()).isEmpty());
}

// A folder in place of a database's marker hides the workstations that have it open (a desk's
// opening cannot put its line there): the backup is refused, naming it, until it is removed.
TEST_F(Upkeep, BackupIsRefusedWhileAFolderStandsInPlaceOfAMarker) {
    QTemporaryDir disk;
    makeDatabase(data("vente.mdb"));
    ASSERT_TRUE(QDir().mkpath(data("vente.ldb")));
    DbHolder otherDesk;
    // Another holder really has the database open during the refused backup. The text expected is
    // nevertheless the one about the folder, since the holder cannot be seen through it.
    ASSERT_TRUE(otherDesk.hold(data("vente.mdb"), "read", 1500));
    const auto backup = [&] {
        messages.clear();
        trigger(w(), "sauve_garde");
        type_into(w(), "txtdisk", disk.path());
        click(w(), "cmdoksauv");
        return messages.texts();
    };
    EXPECT_EQ(backup(), (QStringList{"ATTENTION LES AUTRES POSTES DOIVENT ETRE FERMES --",
                                     "La sauvegarde n'a pas été faite : le dossier des données contient un dossier "
                                     "« vente.ldb » à la place de la marque d'ouverture de la base « vente.mdb », et on "
                                     "ne peut pas y voir si un autre poste a la base ouverte. Faites-le supprimer ou "
                                     "renommer, puis relancez la sauvegarde."}));
    EXPECT_TRUE(QDir(disk.path()).isEmpty());
    EXPECT_FALSE(kv::ui::pointer_busy());
    EXPECT_TRUE(QFileInfo(data("vente.ldb")).isDir());
    // The holder is finished before the retry, which needs vente.mdb to be free.
    EXPECT_EQ(otherDesk.finish(), 0);

    // A marker that is a plain file, even empty, holds nobody; the folder removed, the backup is
    // made.
    ASSERT_TRUE(QDir().rmdir(data("vente.ldb")));
    write_file(data("vente.ldb"), "");
    EXPECT_EQ(backup().last(), "sauvegarde terminée");
    EXPECT_TRUE(QFileInfo::exists(disk.path() + "/vente.mdb"));
}

// A marker this workstation may neither write nor read (made immutable, refused to it on a
// share) hides the workstations that have its database open: a desk that opens it cannot put
// its line there. The backup is refused, naming it, and copies nothing.
TEST_F(Upkeep, BackupIsRefusedWhileAMarkerCannotBeWrittenHere) {
    QTemporaryDir disk;
    makeDatabase(data("vente.mdb"));
    const auto backup = [&] {
        messages.clear();
        trigger(w(), "sauve_garde");
        type_into(w(), "txtdisk", disk.path());
        click(w(), "cmdoksauv");
        return messages.texts();
    };
    const QStringList refused{"ATTENTION LES AUTRES POSTES DOIVENT ETRE FERMES --",
                              "La sauvegarde n'a pas été faite : le dossier des données contient la marque d'ouverture "
                              "« vente.ldb » de la base « vente.mdb », que ce poste ne peut ni écrire ni lire (accès "
                              "refusé), et on ne peut pas y voir si un autre poste a la base ouverte. Faites rendre "
                              "à ce poste le droit de l'écrire, puis relancez la sauvegarde."};
    // Refused to this process alone, as a share refuses it to one workstation.
    write_file(data("vente.ldb"), "");
    // The probe answers EACCES for this one marker and 0, no error, for the others, so the refusal
    // has to name vente.ldb. The slash in the pattern keeps out a marker whose name merely ends
    // the same way.
    kv::db::set_marker_access_probe([](const QString& marker) { return marker.endsWith("/vente.ldb") ? EACCES : 0; });
    // EXPECT and not ASSERT: a failure must not leave the test before the next line removes the
    // probe, which would otherwise stay in force for the tests that follow. With it removed, the
    // second refusal below comes from the file itself.
    EXPECT_EQ(backup(), refused);
    kv::db::set_marker_access_probe({});
    EXPECT_TRUE(QDir(disk.path()).isEmpty());
    EXPECT_FALSE(kv::ui::pointer_busy());

    // Immutable, while another desk has the database open: its line could not be written.
    {
        ImmutableFile frozen(data("vente.ldb"));
        // The skip leaves the whole test, so the last backup below is not run on such a file
        // system either; the refusal through the probe has been checked by then. Elsewhere the end
        // of this block releases the file, which that last backup depends on.
        if (!frozen.made()) GTEST_SKIP() << "this file system cannot make a file immutable (chattr +i)";
        DbHolder otherDesk;
        ASSERT_TRUE(otherDesk.hold(data("vente.mdb"), "read", 1500));
        EXPECT_EQ(backup(), refused);
        EXPECT_TRUE(QDir(disk.path()).isEmpty());
        EXPECT_EQ(otherDesk.finish(), 0);
    }
    // Writable again, the backup is made.
    EXPECT_EQ(backup().last(), "sauvegarde terminée");
    EXPECT_TRUE(QFileInfo::exists(disk.path() + "/vente.mdb"));
}

TEST_F(Upkeep, BackupToADiskThatIsNotThereStopsWithoutSuccess) {
    trigger(w(), "sauve_garde");
    // A path under the program folder that the test does not create. The absence is reported after
    // the warning, hence two texts, the second being the error in place of the success.
    type_into(w(), "txtdisk", inst.program() + "/pas_de_disque");
    click(w(), "cmdoksauv");
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.last().contains("introuvable")) << messages.last().toStdString();
}

// ---- repair and compaction ----------------------------------------------------------------

TEST_F(Upkeep, RepairAndCompactionOfTheMainDatabases) {
    makeDatabase(data("vente.mdb"));
    makeDatabase(gv().chemin_user + "tri.mdb");
    messages.answer(Answer::Yes);
    // Run directly, as the entry is hidden in the menu and cannot be triggered there.
    menu->runRoutine("mnu_util_reindex");
    EXPECT_EQ(messages.texts(),
              (QStringList{"Il est conseillé de faire une sauvegarde avant un recompactage. Voulez-vous continuer ? ",
                           "Début Recompactage", "Recompactage terminé"}));
    EXPECT_EQ(messages.messages().front().buttons, kv::ui::Buttons::YesNo);
    EXPECT_FALSE(shown("Frame1"));
    EXPECT_FALSE(kv::ui::pointer_busy());
    // new.mdb is the compaction's working copy, made beside the database in the data folder and in
    // the user's folder. It has to be gone after a success, since one left behind makes the next
    // run give up.
    EXPECT_FALSE(QFileInfo::exists(data("new.mdb")));
    EXPECT_FALSE(QFileInfo::exists(gv().chemin_user + "new.mdb"));
    EXPECT_EQ(Database::open(data("vente.mdb")).scalar("select count(*) from strligne").toInt(), 3);
}

TEST_F(Upkeep, RepairAndCompactionNamesTheDatabasesItCouldNotDo) {
    makeDatabase(data("vente.mdb"));
    const Database held = Database::open(data("vente.mdb"));
    messages.answer(Answer::Yes);
    menu->runRoutine("mnu_util_reindex");
    // The question, the start, then one text naming what could not be done. A database in use does
    // not abandon the run, but the success text is withheld.
    ASSERT_EQ(messages.texts().size(), 3);
    EXPECT_FALSE(messages.texts().contains("Recompactage terminé"));
    EXPECT_TRUE(messages.last().contains("vente.mdb")) << messages.last().toStdString();
    EXPECT_FALSE(messages.last().contains("historic.mdb"));  // absent: nothing to do
}

TEST_F(Upkeep, RepairAndCompactionStopsAtTheMainDatabase) {
    makeDatabase(data("vente.mdb"));
    // An existing working copy is the obstacle here, where the previous test had an open database.
    // The run is then abandoned and the copy is kept, as its content could matter to someone.
    write_file(data("new.mdb"), "copie d'un recompactage interrompu");
    // The bytes are taken before the run and the file is closed when the lambda returns, so this
    // handle does not hold the database during the compaction. The comparison at the end is byte
    // for byte, which a rewrite with the same rows could fail.
    const QByteArray vente = [&] {
        QFile f(data("vente.mdb"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    messages.answer(Answer::Yes);
    menu->runRoutine("mnu_util_reindex");
    ASSERT_EQ(messages.texts().size(), 3);
    EXPECT_TRUE(messages.last().startsWith("Recompactage abandonné")) << messages.last().toStdString();
    EXPECT_TRUE(QFileInfo::exists(data("new.mdb")));
    QFile f(data("vente.mdb"));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), vente);
    EXPECT_FALSE(shown("Frame1"));
    EXPECT_FALSE(kv::ui::pointer_busy());
}

TEST_F(Upkeep, RepairAndCompactionAnsweredNoDoesNothing) {
    messages.answer(Answer::No);
    menu->runRoutine("mnu_util_reindex");
    EXPECT_EQ(messages.texts().size(), 1);
    // Hidden in the menu: the entry cannot be chosen there.
    trigger(w(), "mnu_util_reindex");
    EXPECT_EQ(messages.texts().size(), 1);
}

// Compaction rewrites the company's database files: refused to any profile but the
// administrator's, through the menu or reached anyway, before anything is read or written.
TEST_F(Upkeep, CompactionIsTheAdministratorsOnly) {
    makeDatabase(data("produit_WYN.mdb"));
    makeDatabase(data("vente.mdb"));
    // A file that cannot be opened gives an empty array, so a database that had disappeared would
    // differ from its earlier bytes and fail the comparison.
    const auto bytes = [&](const QString& name) {
        QFile f(data(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The profile is added before the account that refers to it.
    inst.addProfile("COM");
    inst.addAccount("sophie", "sophie26", "COM", "USR");
    // The old window is destroyed before the context it worked with is reset, and the new one is
    // built on the fresh context, in the same order as in SetUp.
    menu.reset();
    reset_context();
    menu = std::make_unique<QV_menu>(inst.program());
    sign_in_at(menu.get(), "sophie", "sophie26");
    ASSERT_EQ(gv().user_profil, "COM");
    // Read after the sign-in, so that anything the sign-in writes is not taken for the work of a
    // refused compaction.
    const QByteArray zone = bytes("produit_WYN.mdb"), vente = bytes("vente.mdb"), mondrel = bytes("mondrel.mdb");
    messages.clear();
    trigger(w(), "mnu_compact");
    menu->runRoutine("mnu_compact");
    menu->runRoutine("mnu_util_reindex");
    // One refusal for each of the three attempts: the menu entry, then the two routines run
    // directly. The check therefore belongs to the routine's path and not just to the state of the
    // menu.
    EXPECT_EQ(messages.texts(), QStringList(3, "vous n'avez d'habilitation pour ce choix..."));
    EXPECT_EQ(bytes("produit_WYN.mdb"), zone);
    EXPECT_EQ(bytes("vente.mdb"), vente);
    EXPECT_EQ(bytes("mondrel.mdb"), mondrel);
    EXPECT_FALSE(QFileInfo::exists(data("new_produit_WYN.mdb")));
    EXPECT_FALSE(QFileInfo::exists(data("new.mdb")));
}

TEST_F(Upkeep, CompactionOfTheZoneProductDatabase) {
    trigger(w(), "mnu_compact");  // no such database
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().contains("produit_WYN.mdb"));

    messages.clear();
    makeDatabase(data("produit_WYN.mdb"));
    trigger(w(), "mnu_compact");
    // This compaction says nothing when it succeeds; the absent database above is what brings a
    // message.
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data("new_produit_WYN.mdb")));
    EXPECT_EQ(Database::open(data("produit_WYN.mdb")).scalar("select count(*) from strligne").toInt(), 3);
}

// ---- renumbering --------------------------------------------------------------------------

class Renumbering : public Upkeep {
protected:
    // The base SetUp comes first, since it prepares the installation and the menu used here. The
    // window is then shown and activated because Qt gives the keyboard focus to a field of the
    // active window alone, and the tests check the focus and leave the number field by moving it.
    void SetUp() override {
        Upkeep::SetUp();
        year = QDate::currentDate().toString("yyyy");
        QFile::remove(data("bontrs.mdb"));  // in place of the installation's own file
        Database d = Database::create(data("bontrs.mdb"));
        d.createTable({"strface",
                       {kv::data::text("fac_aa", 4), kv::data::text("fac_no", 6), kv::data::text("fac_lg", 3),
                        kv::data::text("fac_clt", 6), kv::data::text("fac_datf", 10), kv::data::text("tri_datf", 8),
                        kv::data::dbl("fac_ht"), kv::data::dbl("fac_exo"), kv::data::dbl("fac_port")},
                       {}});
        // The higher number is inserted first, so a routine that took the last row would propose
        // 121; the 501 expected shows that the highest number counts. The same year is bound to
        // both rows.
        d.execute("insert into strface (fac_aa, fac_no) values (?, '000500'), (?, '000120')", {year, year});
        // The counter as the renumbering finds it before any use, without the row of the year.
        Database::open(data("numerotation_btr.mdb")).execute("delete from strnumero");
        menu->show();
        menu->activateWindow();
        QApplication::setActiveWindow(menu.get());
        QApplication::processEvents();
    }

    QLineEdit* edit(const char* name) const { return find<QLineEdit>(w(), name); }
    // Leaves the next number with the Enter key, as the operator confirms it.
    void enter(const QString& next) {
        type_into(w(), "Txtnum5", next);
        // sendEvent() delivers the key at once and does not take ownership, so the event can live
        // on the stack. processEvents() then runs whatever the handler queued before the caller
        // looks at the result.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit("Txtnum5"), &press);
        QApplication::processEvents();
    }
    // Rows come in the order of their insertion, so a header added by the renumbering shows at the
    // end of the text, whatever its number.
    QString headers() const {
        QStringList rows;
        Database d = Database::open(data("bontrs.mdb"));
        for (auto r = d.openRecordset("select * from strface order by rowid"); !r.eof(); r.moveNext())
            rows << r.text("fac_aa") + "/" + r.text("fac_no");
        return rows.join(',');
    }
    // group_concat gives null on an empty table, which becomes an empty string: that is how the
    // tests recognise a counter that was not written.
    QString counter() const {
        return Database::open(data("numerotation_btr.mdb"))
            .scalar("select group_concat(doc_typ || '/' || doc_aa || '/' || doc_num) from strnumero")
            .toString();
    }

    QString year;
};

TEST_F(Renumbering, OpeningShowsTheLastNumberAndProposesTheNext) {
    messages.answer(Answer::Ok);
    menu->runRoutine("mnu_util_num_btr");
    ASSERT_EQ(messages.texts(), QStringList{"Changement Numéro des Bons de transfert ?"});
    EXPECT_EQ(messages.messages()[0].title, "Utilitaires");
    EXPECT_EQ(messages.messages()[0].buttons, kv::ui::Buttons::OkCancel);
    EXPECT_TRUE(shown("Frame3"));
    EXPECT_EQ(find<QLabel>(w(), "Label2")->text(), "Dernier N° utilisé :");
    EXPECT_EQ(find<QLabel>(w(), "Label5")->text(), "Prochain N°  :");
    EXPECT_EQ(edit("Txtnum4")->text(), "000500");
    EXPECT_EQ(find<QLabel>(w(), "Label3")->text(), year);
    EXPECT_EQ(find<QLabel>(w(), "Label4")->text(), year);
    // 500 + 1, without the leading zeros that the last number carries.
    EXPECT_EQ(edit("Txtnum5")->text(), "501");
    EXPECT_TRUE(edit("Txtnum5")->hasFocus());
    EXPECT_EQ(gv().cod_appel, "BTR");
}

TEST_F(Renumbering, ConfirmedNumberIsRecordedForTheDocuments) {
    messages.answer(Answer::Ok);
    menu->runRoutine("mnu_util_num_btr");
    messages.clear();
    messages.answer(Answer::Ok);
    enter("510");
    EXPECT_EQ(messages.texts(), (QStringList{"Numérotation ok ? ?", "traitement terminé"}));
    EXPECT_FALSE(shown("Frame3"));
    // The operator gives the next number, and the last one used is recorded: 510 - 1 = 509, padded
    // to six digits. It goes into a new header and into the counter, so that both lead to 510.
    EXPECT_EQ(edit("Txtnum4")->text(), "000509");
    EXPECT_EQ(headers(), QStringLiteral("%1/000500,%1/000120,%1/000509").arg(year));
    EXPECT_EQ(counter(), QStringLiteral("BTR/%1/000509").arg(year));
}

TEST_F(Renumbering, OutcomesThatWriteNoHeader) {
    struct Case {
        const char* next;
        QStringList texts;
        Answer answer;
        bool counterSet;
    };
    // The last number is 500. 500 is refused as already used, 12a as not a whole number, and 520
    // is valid but cancelled. 501 is what would come next anyway, so there is no question and no
    // header, but the counter takes 501 - 1 = 000500. It stays last because the cases share one
    // installation and the earlier ones expect an empty counter.
    const Case cases[] = {
        {"500", {"Numérotation impossible"}, Answer::Ok, false},
        {"12a", {"Le prochain numéro doit être un nombre entier de 1 à 1000000."}, Answer::Ok, false},
        {"520", {"Numérotation ok ? ?"}, Answer::Cancel, false},
        {"501", {"traitement terminé"}, Answer::Ok, true},  // already goes on from there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        // Every outcome hides the frame, so each case opens it again, and the messages of that
        // opening are cleared before the case's own are compared.
        messages.answer(Answer::Ok);
        menu->runRoutine("mnu_util_num_btr");
        messages.clear();
        messages.answer(c.answer);
        // Leaving the field by a click elsewhere runs the same check.
        type_into(w(), "Txtnum5", c.next);
        edit("Txtnum4")->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(messages.texts(), c.texts);
        EXPECT_FALSE(shown("Frame3"));
        EXPECT_EQ(headers(), QStringLiteral("%1/000500,%1/000120").arg(year));
        EXPECT_EQ(counter(), c.counterSet ? QStringLiteral("BTR/%1/000500").arg(year) : QString());
    }
}

TEST_F(Renumbering, CancelledQuestionChangesNothing) {
    // A value the routine does not set itself, so that finding it unchanged shows the code is
    // replaced after the question is accepted and not before.
    gv().cod_appel = "ZON";
    messages.answer(Answer::Cancel);
    menu->runRoutine("mnu_util_num_btr");
    EXPECT_EQ(messages.texts(), (QStringList{"Changement Numéro des Bons de transfert ?", "traitement abandonné"}));
    EXPECT_FALSE(shown("Frame3"));
    EXPECT_EQ(gv().cod_appel, "ZON");
}

// ---- edition-name field -------------------------------------------------------------------

TEST_F(Upkeep, EditionNameFieldAnnouncesEachDatabase) {
    for (const char* file : {"vente.mdb", "commande.mdb"}) {
        QFile::remove(data(file));  // in place of the installation's own file
        Database d = Database::create(data(file));
        // The table is made without fac_nom_edt. Reading that field after the run shows that the
        // routine adds it and fills it from fac_nom.
        d.createTable({"strface", {kv::data::text("fac_no", 6), kv::data::text("fac_nom", 30)}, {}});
        d.execute("insert into strface values ('000001', 'Clinique du Parc')");
    }
    const QStringList announced = {"maj des factures",          "maj des devis",
                                   "maj des bons de livraison", "maj des bons de transfert",
                                   "maj des factures archivées", "maj des bt  archivés",
                                   "maj des bl  archivés",      "maj des commandes",
                                   "traitement terminé"};
    // The second pass finds the field already there. It has to announce the same list and leave
    // the same name, so the routine can be run again on databases it has already treated.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        messages.clear();
        menu->runRoutine("mnu_util_nom_fac");
        EXPECT_EQ(messages.texts(), announced);
        for (const char* file : {"vente.mdb", "commande.mdb"})
            EXPECT_EQ(Database::open(data(file)).scalar("select fac_nom_edt from strface").toString(), "Clinique du Parc");
    }
}

}  // namespace

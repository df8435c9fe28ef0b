// The main window from start-up to sign-in, driven as an operator does.
#include "data/numbering.h"
#include "data/schema.h"
#include "data/settings.h"
#include "data/upgrade.h"
#include "platform/print/picture_files.h"
#include "platform/secret/password.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_menu.h"
#include "shell/signin.h"
#include "shell/QV_variable.h"
#include "tests/support/pipe_watch.h"
#include "tests/support/support.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

using kv::gv;
using kv::shell::QV_menu;
using namespace kv::test;

namespace {

QString firstLineFile(const QString& path, const QString& line) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(line.toUtf8() + "\r\nligne ignorée\r\n");
    return path;
}

// The files of a zone of list "Z", copies of the user's templates as the zone's creation makes them.
QStringList zone_files(const Installation& inst, const QString& zone) {
    QStringList files = {"produit_" + zone + ".mdb", "cdekstr_" + zone + ".mdb"};
    for (const QString& kind : kv::data::numbered_kinds()) files << kv::data::numbering_file(kind, zone);
    for (const QString& file : files) {
        const QString from = QString(file).replace("_" + zone + ".mdb", "_zone.mdb");
        EXPECT_TRUE(QFile::copy(inst.users() + "admin/" + from, inst.data() + file)) << from.toStdString();
    }
    return files;
}

bool enabled(QWidget* w, const char* name) {
    QAction* a = w->findChild<QAction*>(QString::fromLatin1(name));
    return a && a->isEnabled();
}

void signIn(QWidget* menu, const QString& login, const QString& pwd) {
    sign_in_at(menu, login, pwd);
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override { reset_context(); }
    Installation inst;
    ScriptedMessages messages;
};

TEST_F(Startup, WithoutCompanyListOpensTheCompanyAndWaitsForSignIn) {
    QV_menu menu(inst.program());
    EXPECT_FALSE(menu.ended());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(menu.windowTitle(), "Korvalis - LOGICIEL DE TRACABILITE : SOCIETE TEST");
    EXPECT_EQ(gv().chemin_data, inst.data());
    EXPECT_EQ(gv().chemin_user, inst.users());
    EXPECT_EQ(gv().racine_user, inst.users());
    EXPECT_TRUE(gv().cod_dossier.isEmpty());
    EXPECT_EQ(gv().cod_ste, "QX");
    EXPECT_FALSE(find<QGroupBox>(&menu, "Frame4")->isHidden());
    EXPECT_TRUE(find<QGroupBox>(&menu, "Frame6")->isHidden());
    EXPECT_TRUE(find<QGroupBox>(&menu, "Frame2")->isHidden());
    for (const char* top : {"mnu1_fic", "mnu2_stk", "mnu_vte", "mnu_expedition", "sauve_garde",
                            "mnu_util", "mnu_vte_fac_rgt"})
        EXPECT_FALSE(enabled(&menu, top)) << top;
}

// A workstation killed in the middle of its writes leaves hot journals; the company opening
// undoes them before it reads anything read-only, and opens as usual.
TEST_F(Startup, TheOpeningUndoesTheWritesOfAKilledWorkstation) {
    const QString year = QString::number(QDate::currentDate().year());
    kv::data::NumberRequest request;
    request.dataFolder = inst.data();
    request.kind = "FAC";
    request.year = year;
    for (int i = 0; i < 3; ++i) kv::data::take_number(request);
    const QStringList files = {inst.data() + "numerotation_fac.mdb", inst.data() + "cdefou.mdb"};

    QProcess writer;
    writer.start(QCoreApplication::applicationDirPath() + "/kv_interrupted_writer", files);
    ASSERT_TRUE(writer.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("ready") && writer.waitForReadyRead(60000)) out += writer.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready")) << writer.readAllStandardError().toStdString();
    writer.kill();  // SIGKILL: nothing is finished or cleaned up
    writer.waitForFinished(10000);
    for (const QString& f : files) ASSERT_TRUE(QFile::exists(f + "-journal")) << f.toStdString();
    // The fault itself: a read-only open cannot read such a file.
    EXPECT_THROW(kv::db::Database::open(files[0], kv::db::OpenMode::ReadOnly)
                     .scalar("select doc_num from strnumero where doc_typ = 'FAC' and doc_aa = ?", {year}),
                 kv::db::DbError);

    QV_menu menu(inst.program());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(menu.windowTitle(), "Korvalis - LOGICIEL DE TRACABILITE : SOCIETE TEST");
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_FALSE(QFile::exists(f + "-journal"));
        EXPECT_TRUE(kv::db::integrity_check(f).isEmpty());
        kv::db::Database d = kv::db::Database::open(f, kv::db::OpenMode::ReadOnly);
        EXPECT_FALSE(d.hasTable("kv_unfinished"));
    }
    EXPECT_EQ(kv::db::Database::open(files[0], kv::db::OpenMode::ReadOnly)
                  .scalar("select doc_num from strnumero where doc_typ = 'FAC' and doc_aa = ?", {year})
                  .toString(),
              "000003");
    EXPECT_EQ(kv::data::take_number(request), "000004");
}

TEST_F(Startup, SignInFillsTheUserAndEnablesTheMenus) {
    QV_menu menu(inst.program());
    signIn(&menu, "ADMIN", "ADM2026");  // letter case of login and password ignored
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(menu.windowTitle(),
              "Korvalis - LOGICIEL DE TRACABILITE : SOCIETE TEST - Utilisateur : ADMIN - Profil : ADMIN");
    EXPECT_TRUE(find<QGroupBox>(&menu, "Frame4")->isHidden());
    EXPECT_EQ(gv().user_abr, "ADM");
    EXPECT_EQ(gv().user_profil, "ADMIN");
    EXPECT_EQ(gv().zone_profil, "X");
    EXPECT_EQ(gv().droit_zone, "N");
    EXPECT_EQ(gv().droit_supp, "O");
    EXPECT_EQ(gv().chemin_user, inst.users() + "admin/");
    EXPECT_EQ(gv().aig_suivi, "N");
    EXPECT_TRUE(enabled(&menu, "mnu1_fic"));
    EXPECT_TRUE(enabled(&menu, "mnu1_fic_mot"));
    EXPECT_TRUE(enabled(&menu, "sauve_garde"));
}

TEST_F(Startup, WrongPasswordKeepsTheFrameForAnotherAttempt) {
    QV_menu menu(inst.program());
    signIn(&menu, "admin", "mauvais");
    EXPECT_EQ(messages.texts(), QStringList{"Login-Mot de passe invalide"});
    EXPECT_FALSE(find<QGroupBox>(&menu, "Frame4")->isHidden());
    EXPECT_FALSE(enabled(&menu, "mnu1_fic"));
    EXPECT_EQ(find<QLineEdit>(&menu, "txt_login")->text(), "admin");
    signIn(&menu, "admin", "adm2026");
    EXPECT_TRUE(enabled(&menu, "mnu1_fic"));
}

TEST_F(Startup, MasterPasswordOpensOnlyTheUntouchedAdministratorAccount) {
    {
        QV_menu menu(inst.program());
        signIn(&menu, "Admin", "maitre2026");  // the rule needs "admin" exactly
        EXPECT_EQ(messages.last(), "Login-Mot de passe invalide");
        signIn(&menu, "admin", "maitre2026");
        EXPECT_EQ(gv().user_profil, "ADMIN");
    }
    // Once the administrator has a password of his own, the master password no longer opens it.
    inst.open("droits_users.mdb").execute("update strparam set par_pwd = ? where par_login = 'admin'",
                                          {kv::secret::hash_password("nouveau1")});
    reset_context();
    messages.clear();
    QV_menu menu(inst.program());
    signIn(&menu, "admin", "maitre2026");
    EXPECT_EQ(messages.texts(), QStringList{"Login-Mot de passe invalide"});
    signIn(&menu, "admin", "NOUVEAU1");
    EXPECT_EQ(gv().user_profil, "ADMIN");
}

TEST_F(Startup, AccountWithoutProfileEndsTheProgram) {
    inst.addAccount("paul", "paul1", "PERDU");
    QV_menu menu(inst.program());
    signIn(&menu, "paul", "paul1");
    EXPECT_EQ(messages.texts(), QStringList{"Ce profil n'existe plus, votre habilitation n'est plus valable"});
    EXPECT_TRUE(menu.ended());
}

TEST_F(Startup, RestrictedProfileSeesConnectionCodesGreyed) {
    // A zone user's abbreviation is a zone of the company's list.
    inst.open("mondrel.mdb").execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'LYO', 'Lyon')");
    inst.addProfile("COM", "LYO", "ONNNNN");
    inst.addAccount("sophie", "s1", "COM", "LYO");
    QV_menu menu(inst.program());
    signIn(&menu, "sophie", "s1");
    EXPECT_FALSE(enabled(&menu, "mnu1_fic_mot"));
    EXPECT_EQ(gv().zone_profil, "LYO");
    EXPECT_EQ(gv().droit_zone, "O");
    EXPECT_EQ(gv().chemin_user, inst.users() + "sophie/");
}

// The private folder read from the account becomes part of every work path: anything but one
// folder name is refused with a message, and the refused attempt changes nothing, so that the
// next sign-in starts from the root again.
TEST_F(Startup, AccountWithABadPrivateFolderIsRefusedAndChangesNothing) {
    const char* folders[] = {"", "  ", "..", ".", "../autre", "a/b", "a\\b", "/etc"};
    inst.addAccount("claire", "c1", "ADMIN", "CLA");
    QV_menu menu(inst.program());
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        inst.open("droits_users.mdb").execute("update strparam set par_dossier = ? where par_login = 'claire'",
                                              {QString::fromUtf8(folder)});
        messages.clear();
        signIn(&menu, "claire", "c1");
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.last().startsWith("Le dossier privé de ce compte n'est pas valable")) << messages.last().toStdString();
        EXPECT_FALSE(find<QGroupBox>(&menu, "Frame4")->isHidden());
        EXPECT_FALSE(enabled(&menu, "mnu1_fic"));
        EXPECT_EQ(gv().chemin_user, inst.users());
        EXPECT_TRUE(gv().user_abr.isEmpty());
        EXPECT_TRUE(gv().user_profil.isEmpty());
    }
    inst.open("droits_users.mdb").execute("update strparam set par_dossier = 'claire' where par_login = 'claire'");
    signIn(&menu, "claire", "c1");
    EXPECT_EQ(gv().chemin_user, inst.users() + "claire/");
    EXPECT_EQ(gv().user_abr, "CLA");
}

// A profile that works by zone reads and numbers in the files of the zone the abbreviation
// names: an abbreviation that is no zone of the list is refused at the sign-in, with a message
// that says why, rather than at every window; the same profile with a zone signs in.
TEST_F(Startup, AZoneUserWhoseAbbreviationIsNoZoneIsRefusedAtSignIn) {
    inst.open("mondrel.mdb").execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'KOD', 'Rhône-Alpes')");
    zone_files(inst, "KOD");
    inst.addProfile("ADV", "X", "ONNNNN");
    inst.addAccount("marc", "m1", "ADV", "MBE");
    inst.addAccount("lea", "l1", "ADV", "KOD");
    // The same abbreviation under a profile that does not work by zone is only a label.
    inst.addProfile("VTE", "X", "NNNNNN");
    inst.addAccount("jean", "j1", "VTE", "JEA");
    QV_menu menu(inst.program());
    EXPECT_EQ(kv::shell::sign_in("marc", "m1"), kv::shell::SignInStatus::NotAZone);
    EXPECT_TRUE(gv().user_abr.isEmpty());
    EXPECT_TRUE(gv().droit_zone.isEmpty());
    signIn(&menu, "marc", "m1");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.last(), "Votre profil travaille par zone commerciale, mais l'abréviation de votre compte n'est pas "
                               "une zone de la liste des zones commerciales : la connexion est refusée. Faites corriger "
                               "votre compte par l'administrateur.");
    EXPECT_FALSE(find<QGroupBox>(&menu, "Frame4")->isHidden());
    EXPECT_FALSE(enabled(&menu, "mnu1_fic"));
    EXPECT_FALSE(menu.ended());
    messages.clear();
    signIn(&menu, "lea", "l1");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    EXPECT_EQ(gv().user_abr, "KOD");
    EXPECT_EQ(gv().droit_zone, "O");
    EXPECT_EQ(kv::shell::sign_in("jean", "j1"), kv::shell::SignInStatus::Ok);
}

TEST_F(Startup, AccountWhoseProfileIsGoneLeavesTheContextAsItWas) {
    inst.addAccount("paul", "paul1", "PERDU", "PAU");
    QV_menu menu(inst.program());
    EXPECT_EQ(kv::shell::sign_in("paul", "paul1"), kv::shell::SignInStatus::ProfileGone);
    EXPECT_EQ(gv().chemin_user, inst.users());
    EXPECT_TRUE(gv().user_abr.isEmpty());
    EXPECT_TRUE(gv().user_profil.isEmpty());
    EXPECT_TRUE(gv().user_lib.isEmpty());
    EXPECT_EQ(kv::shell::sign_in("admin", "adm2026"), kv::shell::SignInStatus::Ok);
    EXPECT_EQ(gv().chemin_user, inst.users() + "admin/");
}

// The access value of the settings is upper-cased and trimmed, whatever way it was written:
// by the installer or from the line that "korvalis --hash" prints for it.
TEST_F(Startup, AccessValueWrittenFromTheHashLineIsUpperCased) {
    const auto lines = kv::data::setting_hash_lines(" kv2 ");
    ASSERT_TRUE(lines.contains(kv::data::key::AccessValueHash));
    kv::data::set_setting(inst.program(), kv::data::key::AccessValueHash, lines.value(kv::data::key::AccessValueHash));
    EXPECT_TRUE(kv::shell::access_granted(inst.program(), "KV2"));
    EXPECT_TRUE(kv::shell::access_granted(inst.program(), "  KV2 "));
    EXPECT_FALSE(kv::shell::access_granted(inst.program(), "kv2"));  // the row's code keeps its case
    // The master password is compared exactly.
    kv::data::set_setting(inst.program(), kv::data::key::MasterPasswordHash, lines.value(kv::data::key::MasterPasswordHash));
    EXPECT_TRUE(kv::secret::verify_exact(lines.value(kv::data::key::MasterPasswordHash), " kv2 "));
    // A hash line pasted into the file without its quotes still reads whole (it holds commas).
    QFile ini(kv::data::settings_file(inst.program()));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[securite]\nvaleur_acces=" + lines.value(kv::data::key::AccessValueHash).toLatin1() + "\n");
    ini.close();
    ASSERT_TRUE(lines.value(kv::data::key::AccessValueHash).contains(','));
    EXPECT_TRUE(kv::shell::access_granted(inst.program(), "KV2"));
}

TEST_F(Startup, ClearPasswordOfAnOlderInstallationIsReplacedByItsHash) {
    auto users = inst.open("droits_users.mdb");
    users.execute("insert into strparam values ('ancien', 'Ancien', 'Secret', 'ancien', 'ANC', 'SUPER')");
    QV_menu menu(inst.program());
    signIn(&menu, "ancien", "SECRET");
    EXPECT_EQ(gv().user_profil, "SUPER");
    const QString stored =
        users.scalar("select par_pwd from strparam where par_login = 'ancien'").toString();
    EXPECT_TRUE(kv::secret::is_hash(stored));
    EXPECT_TRUE(kv::secret::verify_password(stored, "secret"));
}

TEST_F(Startup, StartupFilesAreTrimmedAndOnlyTheirFirstLineRead) {
    firstLineFile(QDir(inst.program()).filePath("chemin_data.txt"), "   " + inst.data() + "  ");
    QV_menu menu(inst.program());
    EXPECT_FALSE(menu.ended());
    EXPECT_EQ(gv().chemin_data, inst.data());
}

TEST_F(Startup, MissingOrEmptyStartupFileEndsCleanlyWithAMessage) {
    for (const char* file : {"chemin_data.txt", "chemin_user.txt"}) {
        reset_context();
        messages.clear();
        Installation local;
        const QString path = QDir(local.program()).filePath(file);
        firstLineFile(path, "   ");
        QV_menu menu(local.program());
        EXPECT_TRUE(menu.ended()) << file;
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.last().contains(file)) << messages.last().toStdString();
        QFile::remove(path);
        reset_context();
        messages.clear();
        QV_menu again(local.program());
        EXPECT_TRUE(again.ended());
        EXPECT_TRUE(messages.last().contains(file));
    }
}

TEST_F(Startup, MissingCompanySettingsEndCleanly) {
    inst.open("mondrel.mdb").execute("delete from strspecif");
    QV_menu menu(inst.program());
    EXPECT_TRUE(menu.ended());
    EXPECT_EQ(messages.texts().size(), 1);
}

class CompanyList : public Startup {
protected:
    void SetUp() override {
        Startup::SetUp();
        const auto* schema = kv::data::registry().database("societe.mdb");
        auto list = kv::data::create_database(QDir(inst.program()).filePath("societe.mdb"), *schema);
        list.execute("insert into strsociete values ('Refusée', ?, 'kv', 'refus')", {inst.data()});
        list.execute("insert into strsociete values ('Acceptée', ?, '  KV ', 'ok')", {inst.data()});
        list.close();
    }
    void choose(QV_menu& menu, int row) { find<kv::ui::DataGrid>(&menu, "DBGrid1")->activateRow(row); }
};

TEST_F(CompanyList, ShowsTheListAndOpensTheChosenCompany) {
    QV_menu menu(inst.program());
    EXPECT_EQ(menu.windowTitle(), "Korvalis - LOGICIEL DE TRACABILITE   ");
    EXPECT_FALSE(find<QGroupBox>(&menu, "Frame6")->isHidden());
    EXPECT_TRUE(find<QGroupBox>(&menu, "Frame4")->isHidden());
    EXPECT_EQ(gv().chemin_data, inst.program() + "/");
    EXPECT_EQ(find<kv::ui::DataGrid>(&menu, "DBGrid1")->rowCountShown(), 2);
    choose(menu, 1);  // spaces around the access code are accepted
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(gv().chemin_data, inst.data());
    EXPECT_EQ(gv().cod_dossier, "  KV ");
    EXPECT_TRUE(find<QGroupBox>(&menu, "Frame6")->isHidden());
    EXPECT_FALSE(find<QGroupBox>(&menu, "Frame4")->isHidden());
    EXPECT_EQ(menu.windowTitle(), "Korvalis - LOGICIEL DE TRACABILITE : SOCIETE TEST");
}

TEST_F(CompanyList, RefusedRowEndsTheChoiceForTheRun) {
    QV_menu menu(inst.program());
    choose(menu, 0);  // the access code in lower case is refused
    EXPECT_EQ(messages.texts(), QStringList{" Mot de Passe Incorrect"});
    EXPECT_TRUE(find<QGroupBox>(&menu, "Frame6")->isHidden());
    EXPECT_TRUE(find<QGroupBox>(&menu, "Frame4")->isHidden());
    choose(menu, 1);
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(gv().nom_ste.isEmpty());
    EXPECT_FALSE(enabled(&menu, "mnu1_fic"));
}

TEST(Letterheads, FirmImagesReplaceTheCompanyCodeImages) {
    reset_context();
    ScriptedMessages messages;
    Installation inst("QX", "TAMBRIX");
    const QDir program(inst.program());
    auto make = [&](const char* name, const QByteArray& content) {
        QFile f(program.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
    };
    make("ent_TBX.JPG", "jpg-top");
    make("ent_TBX.BMP", "bmp-top");
    make("pied_TBX.BMP", "bmp-foot");
    make("ent_QX.BMP", "old");
    make("pied_QX.JPG", "old");
    QV_menu menu(inst.program());
    EXPECT_TRUE(program.exists("ent_QX.JPG"));
    EXPECT_FALSE(program.exists("ent_QX.BMP"));
    EXPECT_TRUE(program.exists("pied_QX.BMP"));
    EXPECT_FALSE(program.exists("pied_QX.JPG"));
    QFile top(program.filePath("ent_QX.JPG"));
    top.open(QIODevice::ReadOnly);
    EXPECT_EQ(top.readAll(), "jpg-top");
}

// The pictures are found whatever the case of their names, as the editions find them: the
// firm's pictures in lower or upper case replace the company-code ones of any case, the logo
// shows the firm's top picture and the editions then print the firm's letterhead.
TEST(Letterheads, FirmImagesFoundWhateverTheCaseOfTheirNames) {
    struct Case {
        const char* company;
        const char* top;
        const char* foot;
        QStringList old;  // company-code pictures left by the previous firm
    } cases[] = {
        {"TAMBRIX", "ent_TBX.jpg", "pied_TBX.jpg", {"ent_QX.jpg", "pied_QX.jpg"}},
        {"KESTRAN SAM", "ENT_KSTR.JPG", "PIED_KSTR.BMP", {"ent_qx.bmp", "ent_Qx.jpg", "Pied_QX.Jpg"}},
        {"VELDRIN", "ent_VLD.Jpg", "pied_VLD.bmp", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        reset_context();
        ScriptedMessages messages;
        Installation inst("QX", c.company);
        const QDir program(inst.program());
        auto picture = [&](const QString& name, Qt::GlobalColor colour) {
            QImage img(40, 20, QImage::Format_RGB32);
            img.fill(colour);
            ASSERT_TRUE(img.save(program.filePath(name), name.endsWith("bmp", Qt::CaseInsensitive) ? "BMP" : "JPG"));
        };
        for (const QString& old : c.old) picture(old, Qt::blue);
        picture(QString::fromLatin1(c.top), Qt::red);
        picture(QString::fromLatin1(c.foot), Qt::green);
        QV_menu menu(inst.program());
        EXPECT_FALSE(find<QLabel>(&menu, "Imglogo")->isHidden());
        const QImage top = kv::print::find_program_picture(inst.program(), "ent_QX", true);
        const QImage foot = kv::print::find_program_picture(inst.program(), "pied_QX", true);
        ASSERT_FALSE(top.isNull());
        ASSERT_FALSE(foot.isNull());
        EXPECT_GT(qRed(top.pixel(10, 10)), 200);
        EXPECT_LT(qBlue(top.pixel(10, 10)), 60);
        EXPECT_GT(qGreen(foot.pixel(10, 10)), 100);
        EXPECT_LT(qBlue(foot.pixel(10, 10)), 60);
        // None of the previous firm's pictures is left under another case.
        for (const QString& old : c.old) EXPECT_FALSE(program.exists(old)) << old.toStdString();
    }
}

// A firm without its own pictures (or without one of them) keeps the company's letterheads of
// the roles it has no picture for, at every sign-in: a company-code picture is replaced only by
// the firm's, never removed without one.
TEST(Letterheads, ACompanyCodePictureIsKeptWhenTheFirmHasNoneForItsRole) {
    struct Case {
        const char* what;
        QStringList firm;  // the firm's pictures in the program folder
        QStringList kept;  // the company-code pictures left as they were
        QStringList gone;
    } cases[] = {
        {"no firm picture", {}, {"ent_QX.jpg", "pied_QX.jpg", "ent_QX.BMP"}, {}},
        {"the top one only", {"ent_TBX.JPG"}, {"pied_QX.jpg"}, {"ent_QX.jpg", "ent_QX.BMP"}},
        {"the foot one only", {"pied_TBX.bmp"}, {"ent_QX.jpg", "ent_QX.BMP"}, {"pied_QX.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_context();
        ScriptedMessages messages;
        Installation inst("QX", "TAMBRIX");
        const QDir program(inst.program());
        const auto write = [&](const QString& name, const QByteArray& content) {
            QFile f(program.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
        const auto read = [&](const QString& name) {
            QFile f(program.filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        for (const char* name : {"ent_QX.jpg", "pied_QX.jpg", "ent_QX.BMP"}) write(name, "la société " + QByteArray(name));
        for (const QString& f : c.firm) write(f, "la firme " + f.toUtf8());
        for (int signIn = 0; signIn < 2; ++signIn) {
            reset_context();
            QV_menu menu(inst.program());
            sign_in_at(&menu, "admin", "adm2026");
            EXPECT_FALSE(menu.ended());
            EXPECT_EQ(find<QLabel>(&menu, "Imglogo")->isHidden(), !c.firm.join(' ').startsWith("ent_"));
        }
        for (const QString& k : c.kept) EXPECT_EQ(read(k), "la société " + k.toUtf8()) << k.toStdString();
        for (const QString& g : c.gone) EXPECT_FALSE(program.exists(g)) << g.toStdString();
        for (const QString& f : c.firm) {
            const QString placed = QString(f).replace("TBX", "QX").toUpper().replace("ENT_", "ent_").replace("PIED_", "pied_");
            EXPECT_EQ(read(placed), "la firme " + f.toUtf8()) << placed.toStdString();
        }
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    }
}

TEST(Letterheads, OtherNamesLeaveTheImagesAlone) {
    reset_context();
    ScriptedMessages messages;
    Installation inst("QX", "Tambrix");
    QFile f(QDir(inst.program()).filePath("ent_QX.BMP"));
    f.open(QIODevice::WriteOnly);
    f.write("keep");
    f.close();
    QV_menu menu(inst.program());
    EXPECT_TRUE(QDir(inst.program()).exists("ent_QX.BMP"));
    EXPECT_TRUE(find<QLabel>(&menu, "Imglogo")->isHidden());
}

}  // namespace

// A damaged installation says which file is damaged or which folder is missing, naming them as
// the start-up file writes them, before any database of the company is opened or upgraded.
TEST_F(Startup, DamagedInstallationFilesAreNamed) {
    struct Case {
        const char* what;
        std::function<void(const Installation&)> damage;
        QStringList said;
    };
    const std::vector<Case> cases = {
        {"empty main database",
         [](const Installation& i) {
             QFile f(i.data() + "mondrel.mdb");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         {"« mondrel.mdb »", "endommagée", "fichier vide", "« donnees/ »", "chemin_data.txt"}},
        // Any database of the company: an emptied file is refused, never made a new empty one.
        {"empty sales database",
         [](const Installation& i) {
             QFile f(i.data() + "vente.mdb");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         {"La base « vente.mdb » du dossier des données « donnees/ », nommé par le fichier « chemin_data.txt » est "
          "endommagée (fichier vide) : la société n'est pas ouverte. Remettez-la en place depuis une sauvegarde."}},
        {"empty numbering database",
         [](const Installation& i) {
             QFile f(i.data() + "numerotation_fac.mdb");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         {"« numerotation_fac.mdb »", "fichier vide"}},
        {"main database of text",
         [](const Installation& i) {
             QFile f(i.data() + "droits_users.mdb");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("pas une base\r\n");
         },
         {"« droits_users.mdb »", "endommagée", "ce n'est pas un fichier de base"}},
        // A zone's confirmations emptied: named as a damaged database, before any window meets it.
        {"empty zone confirmations",
         [](const Installation& i) {
             QFile f(i.data() + "cdekstr_KOD.mdb");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         {"La base « cdekstr_KOD.mdb » du dossier des données « donnees/ »", "endommagée (fichier vide)"}},
        {"folder in place of the start-up file",
         [](const Installation& i) {
             ASSERT_TRUE(QFile::remove(i.program() + "/chemin_data.txt"));
             ASSERT_TRUE(QDir().mkpath(i.program() + "/chemin_data.txt"));
         },
         {"Le fichier « chemin_data.txt » du dossier du programme n'est pas un fichier mais un dossier"}},
        {"missing data folder",
         [](const Installation& i) { ASSERT_TRUE(QDir(i.data()).removeRecursively()); },
         {"Le dossier des données « donnees/ », nommé par le fichier « chemin_data.txt », n'existe pas"}},
        {"random bytes for the users' root",
         [](const Installation& i) {
             QFile f(i.program() + "/chemin_user.txt");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             QByteArray noise;
             for (int n = 0; n < 300; ++n) noise.append(char((n * 97 + 13) % 256));
             f.write(noise);
         },
         {"« chemin_user.txt »", "endommagé"}},
        {"missing users' root",
         [](const Installation& i) { ASSERT_TRUE(QDir(i.users()).removeRecursively()); },
         {"Le dossier des utilisateurs « utilisateurs/ », nommé par le fichier « chemin_user.txt », n'existe pas"}},
    };
    for (const Case& c : cases) {
        reset_context();
        messages.clear();
        Installation local;
        c.damage(local);
        const QString mondrel = local.data() + "mondrel.mdb";
        const qint64 size = QFileInfo(mondrel).size();
        QV_menu menu(local.program());
        EXPECT_TRUE(menu.ended()) << c.what;
        ASSERT_EQ(messages.texts().size(), 1) << c.what << ": " << messages.texts().join(" | ").toStdString();
        for (const QString& s : c.said) EXPECT_TRUE(messages.last().contains(s)) << c.what << ": " << messages.last().toStdString();
        EXPECT_FALSE(messages.last().contains(local.program())) << c.what << ": " << messages.last().toStdString();
        EXPECT_FALSE(messages.last().contains("strspecif")) << c.what;
        EXPECT_TRUE(gv().nom_ste.isEmpty()) << c.what;
        EXPECT_EQ(QFileInfo(mondrel).size(), size) << c.what;  // nothing upgraded
        // The file refused is left as it was found, to be put back from a backup.
        for (const char* emptied : {"vente.mdb", "numerotation_fac.mdb"})
            if (messages.last().contains(QString::fromLatin1(emptied)))
                EXPECT_EQ(QFileInfo(local.data() + emptied).size(), 0) << c.what;
    }
}

namespace {

QStringList data_folder_entries(const Installation& inst) {
    return QDir(inst.data()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// A database of the company removed from the data folder, whichever it is: the opening refuses
// the company and names the file, and nothing is made in its place (an empty file made anew
// would take the next document and hide the loss).
TEST_F(Startup, EachAbsentDatabaseIsRefusedAndNamedNothingMadeAnew) {
    QStringList files;
    for (const auto& schema : kv::data::registry().databases())
        if (schema.location == kv::data::Location::DataFolder) files << schema.file;
    ASSERT_TRUE(files.contains("vente.mdb"));
    ASSERT_TRUE(files.contains("reservation.mdb"));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        reset_context();
        messages.clear();
        Installation local;
        ASSERT_TRUE(QFile::remove(local.data() + file));
        const QStringList before = data_folder_entries(local);
        {
            QV_menu menu(local.program());
            EXPECT_TRUE(menu.ended());
        }
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(messages.last(), "La base « " + file + " » est absente du dossier des données « donnees/ », nommé par le "
                                   "fichier « chemin_data.txt » : la société n'est pas ouverte. Remettez-la en place depuis "
                                   "une sauvegarde.");
        EXPECT_TRUE(gv().nom_ste.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(local.data() + file));
        EXPECT_EQ(data_folder_entries(local), before);
    }
}

// A company whose master database records no level (made before the mark, or an old
// "mondrel.mdb" put back) that has lost one of its databases: refused and named as any other
// company, nothing made in its place, and the mark left as it was. Only a file a later version
// adds is created, for a company whose level predates it.
TEST_F(Startup, ACompanyWithoutTheLevelMarkThatLostADatabaseIsRefused) {
    for (const char* file : {"vente.mdb", "historic.mdb", "devis.mdb", "reservation.mdb"}) {
        SCOPED_TRACE(file);
        reset_context();
        messages.clear();
        Installation local;
        local.open("mondrel.mdb").execute("PRAGMA user_version = 0");
        ASSERT_TRUE(QFile::remove(local.data() + file));
        const QStringList before = data_folder_entries(local);
        {
            QV_menu menu(local.program());
            EXPECT_TRUE(menu.ended());
        }
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(messages.last(), "La base « " + QString::fromLatin1(file) +
                                       " » est absente du dossier des données « donnees/ », nommé par le fichier « "
                                       "chemin_data.txt » : la société n'est pas ouverte. Remettez-la en place depuis "
                                       "une sauvegarde.");
        EXPECT_TRUE(gv().nom_ste.isEmpty());
        EXPECT_EQ(data_folder_entries(local), before);
        EXPECT_EQ(kv::data::databases_level(local.data()), 0);
        // Nor does the upgrade make it, whoever calls it.
        EXPECT_TRUE(kv::data::maj_structure(local.data(), local.program()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(local.data() + file));
    }
}

TEST_F(Startup, OnlyAFileALaterVersionAddsIsCreatedForACompanyThatPredatesIt) {
    Installation local;
    ASSERT_TRUE(QFile::remove(local.data() + "reservation.mdb"));
    const std::vector<kv::data::AddedDatabase> added = {{"reservation.mdb", kv::data::kCurrentDatabasesLevel + 1}};
    // A company of the level that added it: it was lost, not made.
    local.open("mondrel.mdb").execute(QStringLiteral("PRAGMA user_version = %1").arg(kv::data::kCurrentDatabasesLevel + 1));
    QStringList report;
    kv::data::create_added_databases(local.data(), added, report);
    EXPECT_TRUE(report.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(local.data() + "reservation.mdb"));
    // A company of the level before: made, and named.
    local.open("mondrel.mdb").execute(QStringLiteral("PRAGMA user_version = %1").arg(kv::data::kCurrentDatabasesLevel));
    kv::data::create_added_databases(local.data(), added, report);
    EXPECT_EQ(report, QStringList{"La base « reservation.mdb », que cette version du programme ajoute, a été créée dans le "
                                  "dossier des données."});
    EXPECT_TRUE(local.open("reservation.mdb").hasTable("strresa"));
    EXPECT_FALSE(kv::data::added_database("vente.mdb", 0));
}

using kv::test::PipeWatch;

// A named pipe in the place of a start-up file or of the settings: the start refuses it at
// once, naming it, and never waits for something to write in it.
TEST_F(Startup, APipeInThePlaceOfAStartupFileIsRefusedAtOnce) {
    for (const char* file : {"chemin_data.txt", "chemin_user.txt", "korvalis.ini"}) {
        SCOPED_TRACE(file);
        reset_context();
        messages.clear();
        Installation local;
        const QString path = QDir(local.program()).filePath(file);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QElapsedTimer clock;
        clock.start();
        {
            const PipeWatch watch(path, 20);
            QV_menu menu(local.program());
            EXPECT_TRUE(menu.ended());
            EXPECT_FALSE(watch.unblocked()) << "the start waited on the pipe";
        }
        EXPECT_LT(clock.elapsed(), 15000);
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Le fichier « %1 » du dossier du programme n'est pas un "
                                                              "fichier ordinaire (tube ou périphérique)")
                                                   .arg(file)))
            << messages.last().toStdString();
        EXPECT_TRUE(gv().nom_ste.isEmpty());
    }
}

// Two megabytes of random bytes, the same for a seed.
QByteArray startup_noise(quint32 seed) {
    QByteArray noise;
    for (int n = 0; n < 2 * 1024 * 1024; ++n) {
        seed = seed * 1103515245u + 12345u;
        noise.append(char(seed >> 24));
    }
    return noise;
}

// A start-up file of megabytes of random bytes is no folder name, said so (not "vide"); a link
// in the place of one is not followed.
TEST_F(Startup, ARandomOrLinkedStartupFileIsNamedForWhatItIs) {
    QByteArray noise = startup_noise(12345);
    noise[0] = '\n';  // its first line empty, as random bytes may give it
    struct Case {
        const char* what;
        std::function<void(const QString& path, const QString& program)> make;
        QString said;
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [&](const QString& path, const QString&) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(noise);
         },
         "Le fichier « chemin_data.txt » du dossier du programme est endommagé : sa première ligne n'est pas un nom de "
         "dossier."},
        {"link to a file elsewhere",
         [&](const QString& path, const QString& program) {
             const QString elsewhere = program + "/../ailleurs.txt";
             firstLineFile(elsewhere, "/tmp/");
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::link(elsewhere, path));
         },
         "Le fichier « chemin_data.txt » du dossier du programme est un lien vers un autre fichier : il n'est pas lu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_context();
        messages.clear();
        Installation local;
        c.make(QDir(local.program()).filePath("chemin_data.txt"), local.program());
        QV_menu menu(local.program());
        EXPECT_TRUE(menu.ended());
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.last().startsWith(c.said)) << messages.last().toStdString();
        EXPECT_FALSE(messages.last().contains("vide")) << messages.last().toStdString();
    }
}

// A settings file that is no settings file (megabytes of random bytes, or a line of text in the
// middle of its settings) is refused and named, as a damaged start-up file is, and left as it
// is: read as empty, it would lose the factoring bank's details and the password hashes, and
// the next setting written would replace them.
TEST_F(Startup, AGarbledSettingsFileIsRefusedAndNamed) {
    const QByteArray noise = startup_noise(4242);
    const std::pair<const char*, QByteArray> cases[] = {
        {"random bytes", noise},
        {"a line of text among the settings",
         "[securite]\nvaleur_acces=abc\ncette ligne n'est pas un reglage\n[support]\ncontact=Jean\n"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        reset_context();
        messages.clear();
        Installation local;
        const QString path = QDir(local.program()).filePath("korvalis.ini");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        {
            QV_menu menu(local.program());
            EXPECT_TRUE(menu.ended());
        }
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_TRUE(messages.last().startsWith("Le fichier « korvalis.ini » du dossier du programme est endommagé"))
            << messages.last().toStdString();
        EXPECT_FALSE(messages.last().contains(local.program())) << messages.last().toStdString();
        EXPECT_TRUE(gv().nom_ste.isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
}

// A zone of list "Z" whose product, confirmation or counter database is absent: the opening
// refuses the company and names the file and its zone, as it does for an emptied one, before
// any run meets it; nothing is made in its place.
TEST_F(Startup, AZoneFileAbsentIsRefusedAtTheOpening) {
    for (const QString& lost : {QString(), QString("produit_KOD.mdb"), QString("cdekstr_KOD.mdb"),
                                kv::data::numbering_file("FAC", "KOD")}) {
        SCOPED_TRACE(lost.toStdString());
        reset_context();
        messages.clear();
        Installation local;
        local.open("mondrel.mdb").execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'KOD', 'ZONE K')");
        zone_files(local, "KOD");
        if (!lost.isEmpty()) ASSERT_TRUE(QFile::remove(local.data() + lost));
        {
            QV_menu menu(local.program());
            EXPECT_EQ(menu.ended(), !lost.isEmpty()) << messages.texts().join(" | ").toStdString();
        }
        if (lost.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
            continue;
        }
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(messages.last(), "La base « " + lost + " » de la zone KOD est absente du dossier des données « donnees/ », "
                                   "nommé par le fichier « chemin_data.txt » : la société n'est pas ouverte. Remettez-la "
                                   "en place depuis une sauvegarde" +
                                   (lost.startsWith("numerotation_")
                                        ? QString()
                                        : " ; si la création de la zone s'est arrêtée avant elle, copiez-y le modèle « " +
                                              QString(lost).replace("_KOD.mdb", "_zone.mdb") +
                                              " » du dossier d'un utilisateur sous ce nom") +
                                   ".");
        EXPECT_FALSE(QFileInfo::exists(local.data() + lost));
        EXPECT_TRUE(gv().nom_ste.isEmpty());
    }
}

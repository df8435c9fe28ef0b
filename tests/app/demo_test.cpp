// The demo installation a new user starts on: every account it announces signs in.
#include "app/demo.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include "platform/db/db.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

// One installation serves all three accounts. Each pass signs in on a menu of its own and checks
// four things: the announced text, silence, the profile with the title, and an enabled menu.
TEST(Demo, EveryAnnouncedAccountSignsIn) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/demo";
    const QString announced = kv::app::create_demo(folder);
    struct Account {
        const char* login;
        const char* password;
        const char* profile;
    };
    for (const Account& a : {Account{"admin", "adm2026", "ADMIN"}, Account{"claire", "claire26", "SUPER"},
                             Account{"sophie", "sophie26", "COM"}}) {
        // The text create_demo returns must show each pair as "login / password", for example
        // "admin / adm2026", so an account changed on one side only fails here.
        EXPECT_TRUE(announced.contains(QStringLiteral("%1 / %2").arg(a.login, a.password))) << a.login;
        // kv::gv() outlives the menu of a pass, so the context is reset first and the profile
        // checked below has to come from this sign-in.
        reset_context();
        ScriptedMessages messages;
        kv::shell::QV_menu menu(folder);
        sign_in_at(&menu, a.login, a.password);
        // A successful sign-in says nothing, so one message is already a failure. last() is read
        // only then, as gtest evaluates the streamed text on failure alone.
        EXPECT_TRUE(messages.texts().isEmpty()) << a.login << ": " << messages.last().toStdString();
        EXPECT_EQ(kv::gv().user_profil, a.profile);
        EXPECT_EQ(menu.windowTitle(),
                  QStringLiteral("Korvalis - LOGICIEL DE TRACABILITE : MEDIORTHO DIFFUSION - Utilisateur : %1 - Profil : %2")
                      .arg(a.login, a.profile));
        EXPECT_TRUE(menu.findChild<QAction*>("mnu1_fic")->isEnabled());
    }
}

// The first call stands outside the macro, so an exception there fails the test. Only the second
// call, on the folder now filled, has to throw, whatever the type.
TEST(Demo, RefusesAFolderThatHoldsAnInstallation) {
    QTemporaryDir dir;
    kv::app::create_demo(dir.path() + "/demo");
    EXPECT_ANY_THROW(kv::app::create_demo(dir.path() + "/demo"));
}

namespace {

// Reads the first field whatever its name, so each query selects the code alone. Duplicates
// collapse in the set, and a null code comes out as an empty string, which a check refuses unless
// its list holds "".
QSet<QString> column(const kv::db::Database& d, const QString& sql) {
    QSet<QString> out;
    for (auto rs = d.openRecordset(sql); !rs.eof(); rs.moveNext()) out.insert(rs.value(rs.fieldNames().front()).toString());
    return out;
}

// The codes filed in strparam under one list letter, as a set that can be joined to the extra
// values a check accepts.
QSet<QString> list(const kv::db::Database& d, const char* letter) {
    QSet<QString> out;
    for (auto rs = d.openRecordset("select num_par from strparam where cod_par = ?", {QString::fromLatin1(letter)});
         !rs.eof(); rs.moveNext())
        out.insert(rs.text("num_par"));
    return out;
}

}  // namespace

// Every code that the demo stores in a card is a code of its list, so that the first card an
// operator opens and validates is not refused for an unknown code.
TEST(Demo, EveryCodeOfACardExistsInItsList) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/demo";
    kv::app::create_demo(folder);
    const auto m = kv::db::Database::open(folder + "/donnees/mondrel.mdb");
    const auto compta = kv::db::Database::open(folder + "/donnees/compta.mdb");
    // "000" is accepted only where a check adds this set. The supplier family check does not, so
    // "000" there must be a real code of list F.
    const QSet<QString> none{"000"};
    const QSet<QString> payment = column(m, "select cde_rglt from strparrgt");
    const QSet<QString> discount = column(m, "select rem_clt from strparrem");
    const QSet<QString> suppliers = column(m, "select fou_cod from strfournis");
    // The accounts are the one list read from compta.mdb; the codes compared with them are still
    // read from mondrel.mdb.
    const QSet<QString> accounts = column(compta, "select cpt_aff from strplan");
    const QSet<QString> lpp = column(m, "select lpp_code from strlpp");
    const QSet<QString> vat = column(m, "select par1_cde from strparfac");
    struct Check {
        const char* what;
        const char* sql;      // the codes stored
        QSet<QString> known;  // the codes of their list
    };
    // The + joins sets: a commission family may be a code of list A or "ZZZ", while an article
    // family must be in list A itself.
    const Check checks[] = {
        {"client payment mode", "select clt_rgt from strclient", payment},
        {"client family", "select clt_fam from strclient", list(m, "C") + none},
        {"client representative", "select clt_rep from strclient", list(m, "R") + none},
        {"client depot", "select clt_dep from strclient", list(m, "D") + none},
        {"client zone", "select clt_zone from strclient", list(m, "Z") + none},
        {"client discount", "select clt_rem from strclient", discount},
        {"supplier payment mode", "select fou_rglt from strfournis", payment},
        {"supplier family", "select fou_fam from strfournis", list(m, "F")},
        {"commission representative", "select c_rep from strtauxrep", list(m, "R")},
        {"commission family", "select c_ref from strtauxrep", list(m, "A") + QSet<QString>{"ZZZ"}},
        {"surgeon's representative", "select fam_dep from strparam where cod_par = 'H'", list(m, "R")},
        {"depot family", "select fam_dep from strparam where cod_par = 'D' and fam_dep is not null", list(m, "B")},
        {"family grouping", "select fam_dep from strparam where cod_par = 'A'", list(m, "G")},
        {"article family", "select art_fam from strarticle", list(m, "A")},
        {"article manufacturer", "select art_sfam from strarticle", list(m, "W") + none},
        {"article supplier", "select art_fou from strarticle", suppliers},
        {"article VAT code", "select art_tva from strarticle", vat},
        {"article LPP code", "select art_lpp from strarticle where art_cat = 'L'", lpp},
        {"article sterilisation type", "select art_typste from strarticle", list(m, "T") + QSet<QString>{"0", ""}},
        {"article sales account", "select art_cpt from strarticle", accounts},
        {"article purchase account", "select art_cpta from strarticle", accounts},
        {"unit article", "select ref_art from strproduit", column(m, "select art_ref from strarticle")},
        {"unit supplier", "select fou_cde from strproduit", suppliers},
    };
    for (const Check& c : checks) {
        const QSet<QString> stored = column(m, QString::fromLatin1(c.sql));
        // Without this, a query that returns no row would skip the loop below and pass having
        // compared nothing.
        EXPECT_FALSE(stored.isEmpty()) << c.what;
        for (const QString& code : stored) EXPECT_TRUE(c.known.contains(code)) << c.what << ": " << code.toStdString();
    }
    // No check above reads these four lists, so they are only required to hold something.
    for (const char* l : {"I", "Q", "X", "Y"}) EXPECT_FALSE(list(m, l).isEmpty()) << "list " << l;
}

// `korvalis --demo FOLDER`, as scripts/run starts it, without a display.
TEST(Demo, TheCommandLineMakesIt) {
    // Found from the test binary's own folder, so the directory the tests are started from does
    // not matter.
    const QString program = QCoreApplication::applicationDirPath() + "/../app/korvalis";
    if (!QFileInfo::exists(program)) GTEST_SKIP() << "the program is not built beside the tests";
    QTemporaryDir dir;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would inherit a platform plugin chosen for the tests, which could hide that the
    // command needs a display.
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(program, {"--demo", dir.path() + "/demo"});
    // Up to two minutes. The test stops here on a timeout, since the exit status and code mean
    // nothing until the process has ended.
    ASSERT_TRUE(p.waitForFinished(120000));
    // A crash is told apart from an error return: the exit code below is valid only after a normal
    // exit.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0);
    // A zero exit code alone would not show that anything was written, so two files of the
    // installation are looked for.
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/demo/chemin_data.txt"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/demo/ent_QX.jpg"));
}

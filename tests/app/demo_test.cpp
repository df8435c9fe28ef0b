// The demo installation a new user starts on: every account it announces signs in.
#include "app/demo.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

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
        EXPECT_TRUE(announced.contains(QStringLiteral("%1 / %2").arg(a.login, a.password))) << a.login;
        reset_context();
        ScriptedMessages messages;
        kv::shell::QV_menu menu(folder);
        type_into(&menu, "txt_login", a.login);
        type_into(&menu, "txt_pwd", a.password);
        click(&menu, "Cmdok_login");
        EXPECT_TRUE(messages.texts().isEmpty()) << a.login << ": " << messages.last().toStdString();
        EXPECT_EQ(kv::gv().user_profil, a.profile);
        EXPECT_EQ(menu.windowTitle(),
                  QStringLiteral("Korvalis - LOGICIEL DE TRACABILITE : MEDIORTHO DIFFUSION - Utilisateur : %1 - Profil : %2")
                      .arg(a.login, a.profile));
        EXPECT_TRUE(menu.findChild<QAction*>("mnu1_fic")->isEnabled());
    }
}

TEST(Demo, RefusesAFolderThatHoldsAnInstallation) {
    QTemporaryDir dir;
    kv::app::create_demo(dir.path() + "/demo");
    EXPECT_ANY_THROW(kv::app::create_demo(dir.path() + "/demo"));
}

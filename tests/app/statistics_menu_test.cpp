// Every entry of the statistics menu opens the statistics window with its kind.
#include "app/demo.h"
#include "app/windows.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

TEST(StatisticsMenu, EveryEntryOpensTheWindowWithItsKind) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/demo";
    kv::app::create_demo(folder);
    kv::app::register_windows();
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder);
    sign_in_at(&menu, "admin", "adm2026");
    int entries = 0;
    for (QAction* a : menu.findChildren<QAction*>()) {
        const QString name = a->objectName();
        if (!name.startsWith("mnu_sta_") || a->menu()) continue;  // the entries, not their menus
        const QString kind = name.mid(8);
        bool number = false;
        kind.toInt(&number);
        if (!number) continue;
        ++entries;
        messages.clear();
        a->trigger();
        settle();
        EXPECT_EQ(kv::gv().num_choix, kind);
        EXPECT_TRUE(kv::WindowRegistry::instance().loaded("QV_staedt")) << name.toStdString();
        // The work table of the demo user is empty: the window asks at once.
        EXPECT_EQ(messages.texts().value(0), "Voulez-vous regénérer le fichiers des statistiques ? ") << name.toStdString();
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
    EXPECT_EQ(entries, 23);
}

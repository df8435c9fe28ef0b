// The postal reprint entry of the invoices menu opens its window on the range entry.
#include "app/demo.h"
#include "app/windows.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

// Builds the demo company in a temporary folder, signs in on the main menu and triggers the
// reprint entry itself, so the path from menu to window is under test. The outcome is read in two
// places: the window registry, which hands back the loaded window by name, and the shared global
// context, where the entry leaves its document type and mode. The windows are registered before
// the menu is used.
TEST(PostalMenu, TheReprintEntryUnderMailevaOpensTheRangeEntry) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/demo";
    kv::app::create_demo(folder);
    kv::app::register_windows();
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder);
    sign_in_at(&menu, "admin", "adm2026");
    auto* entry = menu.findChild<QAction*>("mnu_vte_fac_edt_maileva");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "&Réédition des factures / avoirs ");
    auto* parent = menu.findChild<QAction*>("mnu_maileva");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->text(), "&Maileva");
    ASSERT_NE(parent->menu(), nullptr);
    EXPECT_TRUE(parent->menu()->actions().contains(entry));
    entry->trigger();
    settle();
    QWidget* w = kv::WindowRegistry::instance().loaded("QV_MailevaDoc");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(kv::gv().typ_doc, "FAC");
    EXPECT_EQ(kv::gv().mode_edt, "RED");
    EXPECT_TRUE(find<QLineEdit>(w, "txtfirstfac")->isVisibleTo(w));
    // The range is asked first: its box shows while the copies button stays hidden.
    EXPECT_FALSE(find<QWidget>(w, "Cmdok")->isVisibleTo(w));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    kv::WindowRegistry::instance().closeAll();
    settle();
}

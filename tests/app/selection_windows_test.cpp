// The product selection and the untracked movements in the demo company: opened as the
// operator reaches them (the unit window's picture, the stock menu), they fit the screen and
// work on the demo's data.
#include "app/demo.h"
#include "app/windows.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;

namespace {

TEST(SelectionWindows, UnitWindowOpensTheSelectionWhichSelectsTheDemoUnits) {
    reset_context();
    QTemporaryDir dir;
    const QString folder = dir.path() + "/demo";
    kv::app::create_demo(folder);
    kv::app::register_windows();
    ScriptedMessages messages;
    auto menu = std::make_unique<kv::shell::QV_menu>(folder);
    sign_in_at(menu.get(), "admin", "adm2026");
    menu->show();
    QApplication::processEvents();
    auto& reg = kv::WindowRegistry::instance();

    QWidget* units = reg.open("QV_proges");
    ASSERT_NE(units, nullptr);
    click(units, "Cmdvisustk");
    settle();
    EXPECT_EQ(reg.loaded("QV_proges"), nullptr);
    QWidget* selection = reg.loaded("QV_proedt");
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->isVisible());
    EXPECT_LE(selection->frameGeometry().width(), 1366);
    EXPECT_LE(selection->frameGeometry().height(), 768);
    messages.clear();
    click(selection, "Cmdvalide");
    EXPECT_TRUE(find<QLabel>(selection, "Label17")->text().startsWith("Nbre sélection : "));
    EXPECT_GT(find<kv::ui::DataGrid>(selection, "DBGrid2")->rowCountShown(), 0);

    trigger(menu.get(), "mnu2_stk_nsv");
    QWidget* movements = reg.loaded("QV_nsvges");
    ASSERT_NE(movements, nullptr);
    EXPECT_LE(movements->frameGeometry().height(), 768);
    reg.closeAll();
}

}  // namespace

// An installation copied to another folder works on its own data, and one moved to another
// folder still starts: its start-up files name the folders inside it relative to it.
#include "accounting/trsfac_copy.h"
#include "app/demo.h"
#include "app/windows.h"
#include "data/installation.h"
#include "platform/db/db.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"
#include "tools/QV_outils.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;
namespace db = kv::db;

namespace {

double lpp_tariff(const QString& installation) {
    return db::Database::open(installation + QStringLiteral("/donnees/mondrel.mdb"), db::OpenMode::ReadOnly)
        .scalar(QStringLiteral("select lpp_ttc from strlpp where lpp_code = '3102170'"))
        .toDouble();
}

QString first_line(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

// Starts the installation, signs in as the administrator and loads a new LPP tariff of the
// cup's code through the tool's own command.
void load_tariff(const QString& installation, const char* line) {
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(installation);
    ASSERT_FALSE(menu.ended()) << messages.texts().join(" | ").toStdString();
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    ASSERT_TRUE(menu.findChild<QAction*>("mnu1_fic")->isEnabled()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(kv::gv().chemin_data, installation + QStringLiteral("/donnees/"));
    EXPECT_EQ(kv::gv().racine_user, installation + QStringLiteral("/utilisateurs/"));
    EXPECT_TRUE(kv::gv().chemin_user.startsWith(installation + QStringLiteral("/utilisateurs/")));
    const QString tariffs = QDir(kv::gv().chemin_user).filePath(QStringLiteral("lpp.csv"));
    QFile f(tariffs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(line);
    f.close();
    ScriptedPickers pickers;
    pickers.answer(tariffs);
    messages.answer(kv::ui::Answer::Yes);
    kv::tools::mnu_util_lpp(&menu);
    EXPECT_TRUE(messages.last().startsWith("Maj de la table des LPP OK,")) << messages.last().toStdString();
}

TEST(DemoMoved, ACopyWorksOnItsOwnDataAndAMovedOneStillStarts) {
    kv::app::register_windows();
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/A"), b = dir.path() + QStringLiteral("/B"),
                  c = dir.path() + QStringLiteral("/C");
    kv::app::create_demo(a);
    // The folders inside the installation are written relative to it.
    EXPECT_EQ(first_line(a + "/chemin_data.txt"), "donnees/");
    EXPECT_EQ(first_line(a + "/chemin_user.txt"), "utilisateurs/");
    EXPECT_EQ(first_line(a + "/chemin_compta.txt"), "comptabilite/");
    ASSERT_DOUBLE_EQ(lpp_tariff(a), 635.33);

    copy_tree(a, b);
    load_tariff(b, "3102170;640,50\r\n");
    EXPECT_DOUBLE_EQ(lpp_tariff(b), 640.5);
    EXPECT_DOUBLE_EQ(lpp_tariff(a), 635.33);  // the original's data is not touched
    EXPECT_EQ(kv::accounting::accounting_folder(b), b + "/comptabilite/");

    // B moved to C: it starts, signs in and writes into its own data.
    reset_context();
    ASSERT_TRUE(QDir().rename(b, c));
    load_tariff(c, "3102170;641,00\r\n");
    EXPECT_DOUBLE_EQ(lpp_tariff(c), 641);
    EXPECT_DOUBLE_EQ(lpp_tariff(a), 635.33);
    EXPECT_EQ(kv::accounting::accounting_folder(c), c + "/comptabilite/");
    reset_context();
}

// An older installation wrote its folders as absolute paths: they are read as they stand, as is
// a data folder outside the installation that several installations share.
TEST(DemoMoved, AbsoluteFoldersAreReadAsWritten) {
    reset_context();
    Installation inst;
    QTemporaryDir shared;
    const QString data = QDir::cleanPath(shared.path()) + QStringLiteral("/donnees/");
    ASSERT_TRUE(QDir().rename(inst.data(), data));
    QFile f(inst.program() + "/chemin_data.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((data + "\r\n").toUtf8());
    f.close();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(inst.program());
    EXPECT_FALSE(menu.ended()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(kv::gv().chemin_data, data);
    EXPECT_EQ(kv::data::startup_folder_line(inst.program(), data), data);
    EXPECT_EQ(kv::data::startup_folder(inst.program(), "D:\\Korvalis\\donnees\\"), "D:\\Korvalis\\donnees\\");
    EXPECT_EQ(kv::data::startup_folder(inst.program(), "donnees\\"), inst.program() + "/donnees/");
    reset_context();
}

}  // namespace

// Files and folders chosen in a picker are kept relative to the installation when they lie
// inside it: a copied installation works on its own files, a moved one still finds them, and a
// setting that points into another installation is refused with a message, never opened.
#include "app/windows.h"
#include "data/installation.h"
#include "data/settings.h"
#include "integration/integration_kinds.h"
#include "platform/db/db.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"
#include "tools/QV_outils.h"
#include "tools/tool_settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::test;
namespace db = kv::db;

namespace moved_settings {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

double tariff(const QString& installation) {
    return db::Database::open(installation + QStringLiteral("/donnees/mondrel.mdb"), db::OpenMode::ReadOnly)
        .scalar(QStringLiteral("select lpp_ttc from strlpp where lpp_code = '3102170'"))
        .toDouble();
}

class MovedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        kv::app::register_windows();
        a = dir.path() + QStringLiteral("/A");
        kv::data::create_installation(a, {});
        db::Database::open(a + QStringLiteral("/donnees/mondrel.mdb"))
            .execute(QStringLiteral("insert into strlpp (lpp_code, lpp_lib, lpp_ttc) values ('3102170', 'CUPULE', 600)"));
    }
    // The installation started, the administrator signed in, the LPP load run from the menu with
    // the pickers and the messages scripted; the LPP load's own question answered Yes.
    void load(const QString& installation, ScriptedPickers& pickers, ScriptedMessages& messages) {
        reset_context();
        kv::shell::QV_menu menu(installation);
        ASSERT_FALSE(menu.ended()) << messages.texts().join(" | ").toStdString();
        sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
        messages.clear();
        messages.answer(kv::ui::Answer::Yes);
        (void)pickers;
        kv::tools::mnu_util_lpp(&menu);
        reset_context();
    }
    QTemporaryDir dir;
    QString a;
};

TEST_F(MovedSettings, TheLppFileChosenInAPickerMovesWithTheInstallation) {
    write(a + "/donnees/lpp.csv", "3102170;610\r\n");
    {
        ScriptedMessages messages;
        ScriptedPickers pickers;
        pickers.answer(a + "/donnees/lpp.csv");  // the setting's "c:\korvalis\lpp201905.csv" is not here
        load(a, pickers, messages);
        EXPECT_EQ(pickers.asked(), 1);
        EXPECT_TRUE(messages.last().startsWith("Maj de la table des LPP OK,")) << messages.last().toStdString();
    }
    EXPECT_EQ(kv::data::setting(a, kv::tools::setting_key::LppTariffFile).toString(), "donnees/lpp.csv");
    EXPECT_DOUBLE_EQ(tariff(a), 610);

    // A copy reads its own file: the question names it from the installation, no picker opens.
    const QString b = dir.path() + QStringLiteral("/B");
    copy_tree(a, b);
    write(b + "/donnees/lpp.csv", "3102170;620\r\n");
    {
        ScriptedMessages messages;
        ScriptedPickers pickers;
        load(b, pickers, messages);
        EXPECT_EQ(pickers.asked(), 0);
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_EQ(messages.texts().first(), "Les tarifs de la table des LPP (mondrel.mdb) vont être remplacés par ceux du fichier "
                                            "donnees/lpp.csv. Voulez-vous continuer ?");
    }
    EXPECT_DOUBLE_EQ(tariff(b), 620);
    EXPECT_DOUBLE_EQ(tariff(a), 610);

    // Moved: it still finds its file.
    const QString c = dir.path() + QStringLiteral("/C");
    ASSERT_TRUE(QDir().rename(b, c));
    write(c + "/donnees/lpp.csv", "3102170;630\r\n");
    {
        ScriptedMessages messages;
        ScriptedPickers pickers;
        load(c, pickers, messages);
        EXPECT_EQ(pickers.asked(), 0);
    }
    EXPECT_DOUBLE_EQ(tariff(c), 630);
    EXPECT_DOUBLE_EQ(tariff(a), 610);

    // A setting written as a full path into another installation (an older copy) is refused and
    // the file never read: the operator is offered this installation's own.
    kv::data::set_setting(c, kv::tools::setting_key::LppTariffFile, a + "/donnees/lpp.csv");
    write(a + "/donnees/lpp.csv", "3102170;999\r\n");
    {
        ScriptedMessages messages;
        ScriptedPickers pickers;
        pickers.answer(QString());  // the picker given up
        load(c, pickers, messages);
        EXPECT_EQ(pickers.asked(), 1);
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_EQ(messages.texts().first(),
                  "Le réglage désigne « " + QDir::toNativeSeparators("donnees/lpp.csv") +
                      " » dans une autre installation du programme, celle du dossier « " + QDir::toNativeSeparators(a) +
                      " » : il n'est pas ouvert. Choisissez le fichier ou le dossier de cette installation.");
    }
    EXPECT_DOUBLE_EQ(tariff(c), 630);
    EXPECT_DOUBLE_EQ(tariff(a), 610);
    // A file picked in the other installation is refused the same way, and not kept.
    {
        ScriptedMessages messages;
        ScriptedPickers pickers;
        pickers.answer(a + "/donnees/lpp.csv");
        load(c, pickers, messages);
        EXPECT_TRUE(messages.texts().join("|").contains("dans une autre installation du programme"));
    }
    EXPECT_EQ(kv::data::setting(c, kv::tools::setting_key::LppTariffFile).toString(), a + "/donnees/lpp.csv");
    EXPECT_DOUBLE_EQ(tariff(c), 630);
}

// The family copy's two company folders, chosen inside the installation, are kept relative to
// it: a copy of the installation copies between its own folders; a folder of another
// installation is refused.
TEST_F(MovedSettings, TheFamilyCopyFoldersMoveWithTheInstallation) {
    for (const char* name : {"tambrix", "kestran"}) {
        QDir().mkpath(a + "/" + name);
        for (const char* file : {"mondrel.mdb", "droits_users.mdb"})
            ASSERT_TRUE(QFile::copy(a + "/donnees/" + file, a + "/" + name + "/" + file));
    }
    EXPECT_EQ(kv::data::setting_path_line(a, a + "/tambrix/"), "tambrix/");
    EXPECT_EQ(kv::data::setting_path_line(a, a + "/donnees/lpp.csv"), "donnees/lpp.csv");
    EXPECT_EQ(kv::data::setting_path_line(a, dir.path() + "/ailleurs/lpp.csv"), dir.path() + "/ailleurs/lpp.csv");
    kv::data::set_setting(a, kv::integration::setting_key::TambrixFolder, "tambrix/");
    kv::data::set_setting(a, kv::integration::setting_key::KestranFolder, "kestran/");
    const QString b = dir.path() + QStringLiteral("/B");
    copy_tree(a, b);
    EXPECT_EQ(kv::integration::family_copy_target_folder(b), b + "/tambrix/");
    EXPECT_EQ(kv::integration::family_copy_source_folder(b), b + "/kestran/");
    EXPECT_EQ(kv::integration::family_copy_question(b, b + "/kestran/", b + "/tambrix/"),
              "Les articles de la famille H2 du dossier « " + QDir::toNativeSeparators("kestran/") +
                  " » vont être copiés dans le dossier « " + QDir::toNativeSeparators("tambrix/") +
                  " ». Voulez-vous continuer ? ");
    // A full path into the original: refused, no folder given.
    kv::data::set_setting(b, kv::integration::setting_key::TambrixFolder, a + "/tambrix/");
    QString refusal;
    EXPECT_EQ(kv::integration::family_copy_target_folder(b, &refusal), "");
    EXPECT_TRUE(refusal.contains("dans une autre installation du programme")) << refusal.toStdString();
    EXPECT_TRUE(kv::integration::family_copy_refusal(b, b + "/kestran/", a + "/tambrix/", "ADM")
                    .contains("dans une autre installation du programme"));
}

}  // namespace moved_settings

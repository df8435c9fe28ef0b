// The file integrations and the purchase-price tools on a fresh demo company, as a newcomer
// tries them: none stops for want of a supplier the run writes under a code of its own, and
// each such supplier of the demo is named after the firm or the run whose it is.
#include "app/demo.h"
#include "app/windows.h"
#include "integration/file_choice.h"
#include "integration/integration_kinds.h"
#include "platform/db/db.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/app/demo_suite.h"
#include "tests/support/support.h"
#include "data/settings.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/window_registry.h"
#include "tools/QV_outils.h"
#include "tools/article_tools.h"
#include "tools/tool_settings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv::test;
namespace db = kv::db;

namespace {

class DemoRuns : public DemoSuite {};

TEST_F(DemoRuns, EveryFixedSupplierIsThereNamedAfterWhoseItIs) {
    const db::Database m = open(QStringLiteral("mondrel.mdb"));
    const std::pair<const char*, const char*> fixed[] = {
        {"000016", "OUTIL 21"}, {"000017", "H2"},        {"000025", "IMPLANET"}, {"000033", "TECHNIMED"}, {"000038", "TAMBRIX"},
        {"000041", "DEPUY"},    {"000043", "FNDI"},      {"000044", "KONIGSEE"}, {"000060", "EXACTECH"},
    };
    for (const auto& [code, whose] : fixed)
        EXPECT_TRUE(m.scalar(QStringLiteral("select fou_nom from strfournis where fou_cod = ?"), {QString::fromLatin1(code)})
                        .toString()
                        .contains(QLatin1String(whose)))
            << code;
}

// Every entry of "Intégrations et reprises" chosen in the tools menu, its file chosen in the
// window's list and run, as the administrator does.
TEST_F(DemoRuns, EveryIntegrationEntryRunsOnAFreshDemo) {
    reset_context();
    kv::app::register_windows();
    ScriptedMessages messages;
    ScriptedPickers pickers;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    ASSERT_FALSE(kv::gv().user_profil.isEmpty());
    const QString folder = kv::gv().chemin_user;
    struct Kind {
        const char* kind;
        QByteArray content;  // empty: a kind that reads the company's tables
    };
    const Kind kinds[] = {
        // The makers' catalogue, written for the DePuy supplier.
        {"1", "ref;lib;lpp;ht;tva;ttc;fam\r\nDPY-TIG-01;TIGE DEPUY;3146452;983.70;5.50;1037.80;HAN\r\n"},
        // The Quimel articles of the maker TAMBRIX, written for its supplier.
        {"0", "ref;fabricant;lib;a;b;c;d;lpp\r\nTBX-CUP-50;TAMBRIX;COTYLE TAMBRIX D50;;;;;3102170\r\n"},
        {"5", "a;b;fab;d;lib;f;lpp;h;i;j;k;l;m\r\nx;x;STRYKER;x;TIGE KESTRAN;KST-TIG-01;;;;;;;\r\n"},
        {"3", "ref;dep;x;lot;exp;qte;pa\r\nHAN-CUP-52;001;x;KST-L1;06/2030;1;412.50\r\n"},
        {"6", "ref;dep;x;lot;exp;qte;pa\r\nHAN-CUP-52;001;x;QML-L1;01/06/2030;1;412.50\r\n"},
        {"9", "liste;code;lib;val;rv;r\r\nA;GX;Genoux autres;GEN;;\r\n"},
        {"A", "a;b;c;d;e;ref;g;h;i;j;pv;l;m\r\nx;x;X;x;x;HAN-CUP-52;;x;x;x;99;x;x\r\n"},
        {"7", ""},
        {"8", ""},
        {"2", "code;nom;a;b;c;zone\r\n5;POLYCLINIQUE DU NORD;;;;PEV\r\n"},
        {"4", ""},
        {"C", "ref;dep;x;lot;per;qte;a;b;prix\r\nHAN-CUP-52;001;x;NUV-L1;2030/06;1;a;b;412.50\r\n"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QString name = QStringLiteral("kind_%1.csv").arg(QLatin1String(k.kind));
        if (!k.content.isEmpty()) {
            QFile f(QDir(folder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(k.content);
        }
        messages.clear();
        for (int i = 0; i < 6; ++i) messages.answer(kv::ui::Answer::Yes);
        trigger(&menu, QStringLiteral("mnu_integ_") + QLatin1String(k.kind));
        settle();
        QPointer<QWidget> w = kv::WindowRegistry::instance().loaded(QStringLiteral("QV_integration"));
        ASSERT_TRUE(w);
        if (!k.content.isEmpty()) {
            find<kv::integration::FileChoice>(w, QStringLiteral("Frame1"))->setFolder(folder);
            auto* list = find<QListWidget>(w, QStringLiteral("File1"));
            const auto items = list->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            list->scrollToItem(items.front());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
            settle();
        }
        click(w, QStringLiteral("cmdvalide_integration"));
        settle();
        const QString said = messages.texts().join(QStringLiteral(" | "));
        EXPECT_FALSE(said.contains(QStringLiteral("n'existe pas dans la société"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("rien n'a été intégré"))) << said.toStdString();
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
    const db::Database m = open(QStringLiteral("mondrel.mdb"));
    EXPECT_EQ(m.scalar(QStringLiteral("select art_fou from strarticle where art_ref = 'DPY-TIG-01'")).toString(), "000041");
    EXPECT_EQ(m.scalar(QStringLiteral("select art_fou from strarticle where art_ref = 'TBX-CUP-50'")).toString(), "000038");

    // Tool 21 brings the purchase prices of its own supplier's catalogue rows in line.
    messages.clear();
    for (int i = 0; i < 4; ++i) messages.answer(kv::ui::Answer::Yes);
    kv::tools::purchase_prices_from_sale_prices(kv::tools::session_context());
    EXPECT_FALSE(messages.texts().join(" ").contains(QStringLiteral("n'existe pas dans la société")))
        << messages.texts().join(" | ").toStdString();
}

// Every tool of the tool box, picked in its list and run from its frame as the operator does,
// with the files its settings name: none stops for a code the company lacks.
TEST_F(DemoRuns, EveryToolRunsFromItsFrameOnAFreshDemo) {
    reset_context();
    ScriptedMessages messages;
    ScriptedPickers pickers;
    kv::print::RecordingScope printer;
    kv::print::ScriptedPrintDialog dialog;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    ASSERT_FALSE(kv::gv().user_profil.isEmpty());
    const auto input = [&](const char* key, const QByteArray& content) {
        const QString path = QDir(kv::gv().chemin_user).filePath(QString::fromLatin1(key).section('/', 1) + ".csv");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        kv::data::set_setting(folder_, QString::fromLatin1(key), path);
    };
    input(kv::tools::setting_key::LabelFile, "HAN-CUP-52;COTYLE METAL-BACK HA D52;SANS CIMENT\r\n");
    input(kv::tools::setting_key::ExtractionFile, "HAN-CUP-52;x;x;x;x;x;x;x;x;x\r\n");
    input(kv::tools::setting_key::DiscountFile, "HAN-CUP-52;15;\r\n");
    for (const QString& line : kv::tools::tool_lines().mid(1)) {
        const QString number = line.left(2);
        SCOPED_TRACE(number.toStdString());
        for (int i = 0; i < 8; ++i) messages.answer(kv::ui::Answer::Yes);
        for (int i = 0; i < 4; ++i) dialog.confirm(QStringLiteral("KORVALIS TEST"));
        messages.clear();
        QPointer<kv::tools::QV_outils> w = new kv::tools::QV_outils;
        w->show();
        settle();
        auto* list = find<QComboBox>(w, QStringLiteral("Combo1"));
        list->showPopup();
        settle();
        QAbstractItemView* view = list->view();
        const QModelIndex index = view->model()->index(list->findText(line), 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        settle();
        if (w) {
            auto* run = w->findChild<QPushButton*>(QStringLiteral("cmdval") + number);
            ASSERT_NE(run, nullptr);
            click(w, QStringLiteral("cmdval") + number);
            settle();
        }
        EXPECT_FALSE(messages.texts().join(" ").contains(QStringLiteral("n'existe pas dans la société")))
            << messages.texts().join(" | ").toStdString();
        if (w) delete w.data();
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
}

}  // namespace

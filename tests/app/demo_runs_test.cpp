// The file integrations and the purchase-price tools on a fresh demo company, as a newcomer
// tries them: none stops for want of a supplier the run writes under a code of its own, and
// each such supplier of the demo is named after the firm or the run whose it is.
#include "app/demo.h"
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

TEST_F(DemoRuns, TheIntegrationsAndThePurchasePriceToolsRunOnAFreshDemo) {
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    ASSERT_FALSE(kv::gv().user_profil.isEmpty());
    const QString folder = kv::gv().chemin_user;
    const auto file = [&](const QString& name, const QByteArray& content) {
        const QString path = QDir(folder).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    };
    struct Kind {
        const char* kind;
        QByteArray content;  // empty: a kind that reads the company's tables
        int written;         // the lines the run counts
    };
    const Kind kinds[] = {
        // The makers' catalogue, written for the DePuy supplier.
        {"1", "ref;lib;lpp;ht;tva;ttc;fam\r\nDPY-TIG-01;TIGE DEPUY;3146452;983.70;5.50;1037.80;HAN\r\n", 1},
        // The Quimel articles of the maker TAMBRIX, written for its supplier.
        {"0", "ref;fabricant;lib;a;b;c;d;lpp\r\nTBX-CUP-50;TAMBRIX;COTYLE TAMBRIX D50;;;;;3102170\r\n", 1},
        {"5", "a;b;fab;d;lib;f;lpp;h;i;j;k;l;m\r\nx;x;STRYKER;x;TIGE KESTRAN;KST-TIG-01;;;;;;;\r\n", -1},
        {"3", "ref;dep;x;lot;exp;qte;pa\r\nHAN-CUP-52;001;x;KST-L1;06/2030;1;412.50\r\n", 1},
        {"6", "ref;dep;x;lot;exp;qte;pa\r\nHAN-CUP-52;001;x;QML-L1;01/06/2030;1;412.50\r\n", 1},
        {"9", "liste;code;lib;val;rv;r\r\nA;GX;Genoux autres;GEN;;\r\n", 1},
        {"A", "a;b;c;d;e;ref;g;h;i;j;pv;l;m\r\nx;x;X;x;x;HAN-CUP-52;;x;x;x;99;x;x\r\n", -1},
        {"7", "", -1},
        {"8", "", -1},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        kv::integration::RunContext c;
        c.mondrel = open(QStringLiteral("mondrel.mdb"));
        c.dataFolder = kv::gv().chemin_data;
        c.programFolder = folder_;
        c.user = kv::gv().user_abr;
        c.profile = kv::gv().user_profil;
        if (!k.content.isEmpty()) c.filePath = file(QStringLiteral("kind_%1.csv").arg(QLatin1String(k.kind)), k.content);
        messages.clear();
        for (int i = 0; i < 4; ++i) messages.answer(kv::ui::Answer::No);  // no list saved
        const kv::integration::RunResult r = kv::integration::run_integration(QString::fromLatin1(k.kind), c);
        EXPECT_FALSE(r.message.contains(QStringLiteral("n'existe pas dans la société"))) << r.message.toStdString();
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        if (k.written >= 0) EXPECT_EQ(r.count, k.written) << r.message.toStdString();
    }
    const db::Database m = open(QStringLiteral("mondrel.mdb"));
    EXPECT_EQ(m.scalar(QStringLiteral("select art_fou from strarticle where art_ref = 'DPY-TIG-01'")).toString(), "000041");
    EXPECT_EQ(m.scalar(QStringLiteral("select art_fou from strarticle where art_ref = 'TBX-CUP-50'")).toString(), "000038");

    // Tool 20 writes the DePuy supplier's catalogue rows from a discount file; tool 21 the
    // purchase prices of the rows of its own supplier.
    const kv::tools::ToolContext ctx = kv::tools::session_context();
    messages.clear();
    for (int i = 0; i < 4; ++i) messages.answer(kv::ui::Answer::Yes);
    EXPECT_TRUE(kv::tools::purchase_prices_from_file(ctx, file(QStringLiteral("remises.csv"), "DPY-TIG-01;15;\r\n")))
        << messages.texts().join(" | ").toStdString();
    messages.clear();
    for (int i = 0; i < 4; ++i) messages.answer(kv::ui::Answer::Yes);
    kv::tools::purchase_prices_from_sale_prices(ctx);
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

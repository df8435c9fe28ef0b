// The maintenance tools on the demo company: its LPP tariff loaded from a file written with a
// decimal comma, then its implants priced by tool 50 at the rates of its own VAT table (code 2
// at 5,5 %), every other table left as it was.
#include "app/demo.h"
#include "app/windows.h"
#include "data/schema.h"
#include "data/settings.h"
#include "documents/line_pricing.h"
#include "integration/integration_kinds.h"
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "tests/app/demo_suite.h"
#include "tests/support/support.h"
#include "tools/QV_outils.h"
#include "tools/tool_settings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kv::test;
namespace db = kv::db;

namespace {

class DemoTools : public DemoSuite {
protected:
    // The rows of every table of the main database and of the catalogue, table by table.
    static QStringList counts() {
        QStringList out;
        for (const QString& file : {QStringLiteral("mondrel.mdb"), QStringLiteral("fouach.mdb")}) {
            const db::Database d = open(file);
            for (db::Recordset t = d.openRecordset(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
                 !t.eof(); t.moveNext())
                out << QStringLiteral("%1 %2").arg(t.text(QStringLiteral("name"))).arg(
                           d.scalar(QStringLiteral("select count(*) from \"%1\"").arg(t.text(QStringLiteral("name")))).toInt());
        }
        return out;
    }
    static QVariant article(const QString& ref, const QString& field) {
        return open(QStringLiteral("mondrel.mdb"))
            .scalar(QStringLiteral("select %1 from strarticle where art_ref = ?").arg(field), {ref});
    }
};

TEST_F(DemoTools, ImplantsArePricedAtTheCompanysVatRates) {
    reset_context();
    kv::app::register_windows();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    ASSERT_DOUBLE_EQ(article(QStringLiteral("HAN-CUP-52"), QStringLiteral("art_ttc")).toDouble(), 635.33);
    const QStringList before = counts();

    // The new tariff of the cup's code, as a French workstation writes it.
    const QString tariffs = QDir(kv::gv().chemin_user).filePath(QStringLiteral("lpp2026.csv"));
    QFile f(tariffs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("3102170;650,00\r\n");
    f.close();
    ScriptedPickers pickers;
    pickers.answer(tariffs);  // the setting's "c:\korvalis\lpp201905.csv" is not on this machine
    messages.answer(kv::ui::Answer::Yes);
    kv::tools::mnu_util_lpp(&menu);
    // Kept relative to the installation, as a copy of it must read its own.
    EXPECT_EQ(kv::data::setting(kv::gv().chemin_app, kv::tools::setting_key::LppTariffFile).toString(),
              QDir(kv::gv().chemin_app).relativeFilePath(tariffs));
    EXPECT_FALSE(QDir::isAbsolutePath(kv::data::setting(kv::gv().chemin_app, kv::tools::setting_key::LppTariffFile).toString()));
    EXPECT_EQ(messages.last(), "Maj de la table des LPP OK,\n\nLignes écrites :\n  strlpp (mondrel.mdb) : 1");
    EXPECT_DOUBLE_EQ(open(QStringLiteral("mondrel.mdb"))
                         .scalar(QStringLiteral("select lpp_ttc from strlpp where lpp_code = '3102170'"))
                         .toDouble(),
                     650);

    // Tool 50, picked in the list with the mouse.
    kv::print::RecordingScope printer;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    QPointer<kv::tools::QV_outils> w = new kv::tools::QV_outils;
    w->show();
    settle();
    auto* list = find<QComboBox>(w, QStringLiteral("Combo1"));
    list->showPopup();
    settle();
    QAbstractItemView* view = list->view();
    const QModelIndex index =
        view->model()->index(list->findText(QStringLiteral("50 - Article tarif LPP : Mise à jour du TTC au 21 aout 2017")), 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    settle();
    messages.answer(kv::ui::Answer::Yes);
    click(w, QStringLiteral("cmdval50"));
    settle();
    EXPECT_FALSE(w);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("HAN-CUP-52"), QStringLiteral("art_ttc")).toDouble(), 650);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("HAN-CUP-52"), QStringLiteral("art_res")).toDouble(), 650);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("HAN-CUP-52"), QStringLiteral("art_pv1")).toDouble(), 616.11);  // 650 / 1,055
    EXPECT_EQ(counts(), before);
    if (w) delete w.data();
    settle();
}

// A grid file given to the hospital client twice, with other rates: a document line of the
// client is priced by the second.
TEST_F(DemoTools, ADocumentLineIsPricedByTheGridTheClientWasLastGiven) {
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, QStringLiteral("admin"), QStringLiteral("adm2026"));
    db::Database grid = open(QStringLiteral("grille.mdb"));
    for (const char* name : {"strtxt", "strinteg"})
        if (!grid.hasTable(QString::fromLatin1(name)))
            grid.createTable(*kv::data::registry().database(QStringLiteral("grille.mdb"))->table(QString::fromLatin1(name)));
    const QString path = QDir(kv::gv().chemin_user).filePath(QStringLiteral("grille.csv"));
    auto give = [&](const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        ASSERT_TRUE(kv::integration::grille_step1(grid, path, kv::gv().user_profil).ok);
        const auto r = kv::integration::integ_grille_tarifs(grid, kv::gv().user_profil, kv::gv().user_abr, QDate(2026, 12, 17));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    };
    give("famille;nom;reference;designation;taux;montant;x\nHAN;Hanches;HAN-CUP-52;cotyle;10;;\n");
    give("famille;nom;reference;designation;taux;montant;x\nHAN;Hanches;HAN-CUP-52;cotyle;20,5;;\n");
    const db::Database m = open(QStringLiteral("mondrel.mdb"));
    const db::Database f = open(QStringLiteral("fouach.mdb"));
    kv::documents::LineContext c;
    c.client = QStringLiteral("000241");
    c.exportFlag = QStringLiteral("N");
    c.documentDate = QStringLiteral("17/12/2026");
    c.kind = QStringLiteral("FAC");
    c.companyCode = kv::gv().cod_ste;
    kv::documents::LineEntry e;
    const auto card = kv::documents::read_article_card(m, QStringLiteral("HAN-CUP-52"));
    ASSERT_TRUE(card);
    kv::documents::tarif_ligne(e, *card, c, {&m, &f, &grid});
    EXPECT_EQ(e.remx, "20,50");
}

}  // namespace

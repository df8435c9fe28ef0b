// The tool box itself and the LPP tariff tools: the list, the refusal for a profile without the
// right, tool 12 (report, question, update), tool 50, and the 2019 tariff file load.
#include "tests/tools/tools_fixture.h"

#include "tests/support/progress_record.h"

#include <QGroupBox>
#include <QLabel>
#include <algorithm>

namespace kv::test::tools_fixture {
namespace {

using ui::Answer;

class LppTools : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        tariff("1111111", 105.5);
        tariff("2222222", 10);
        tariff("3333333", 10);
        tariff("4444444", QVariant());
        // Prices worked by hand in the comments: the tariff T, the rate r, HT = T/(100+r)x100.
        article("A1", "L", "1111111", "1", 100, 90);      // T 105.5, r 5.5 -> HT 100.00
        article("A2", "L", "2222222", "2", 9, 7.5);       // T 10, r 20 -> 8.33
        article("A3", "L", "3333333", "3", 9.5, 9.5);     // T 10, r 10 (VAT table) -> 9.09
        article("A4", "L", "2222222", "7", 12, 12);       // code 7 in no table: reported, kept
        article("A5", "L", "9999999", "2", 12, 10);       // code missing from the tariffs
        article("A6", "L", "2222222", "2", 10, 4.44);     // already at its tariff: kept, pv1 too
        article("A7", "L", "4444444", "2", 10, 4.44);     // tariff without value: never different
        article("A8", "L", "NSOUMIS", "2", 10, 4.44);     // not subject to the list
        article("M1", "M", "MULTI", "1", 100, 90);        // 105.5 + 10 = 115.5 -> HT 109.48
        article("M2", "M", "MULTI", "2", 50, 41.67);      // codes row without any code
        article("M3", "M", "MULTI", "2", 50, 41.67);      // no codes row
        article("M4", "M", "MULTI", "2", 50, 41.67);      // one code missing: kept
        const db::Database m = mondrel();
        auto codes = [&](const char* ref, const char* a, const char* b) {
            m.execute("insert into strartlpp (lpp_ref, lpp_1, lpp_2, lpp_3, lpp_4, lpp_5) values (?, ?, ?, '', '', '')",
                      {QString::fromLatin1(ref), QString::fromLatin1(a), QString::fromLatin1(b)});
        };
        codes("M1", "1111111", "2222222");
        codes("M2", "", "");
        codes("M4", "1111111", "8888888");
    }
    struct Prices {
        double ttc, res, pv1;
    };
    Prices prices(const QString& ref) const {
        db::Recordset r = mondrel().openRecordset("select art_ttc, art_res, art_pv1 from strarticle where art_ref = ?", {ref});
        return {r.number("art_ttc"), r.number("art_res"), r.number("art_pv1")};
    }
    void expectUnchanged() const {
        EXPECT_DOUBLE_EQ(prices("A1").ttc, 100);
        EXPECT_DOUBLE_EQ(prices("A1").pv1, 90);
        EXPECT_DOUBLE_EQ(prices("M1").ttc, 100);
        EXPECT_DOUBLE_EQ(prices("A2").ttc, 9);
    }
    void expectUpdated() const {
        const std::tuple<const char*, double, double> updated[] = {
            {"A1", 105.5, 100.00}, {"A2", 10, 8.33}, {"A3", 10, 9.09}, {"M1", 115.5, 109.48}};
        for (const auto& [ref, t, ht] : updated) {
            const Prices p = prices(QString::fromLatin1(ref));
            EXPECT_DOUBLE_EQ(p.ttc, t) << ref;
            EXPECT_DOUBLE_EQ(p.res, t) << ref;
            EXPECT_DOUBLE_EQ(p.pv1, ht) << ref;
        }
        // Kept: unknown VAT code, missing code, equal price, tariff without value, no codes.
        const std::tuple<const char*, double, double> kept[] = {{"A4", 12, 12},  {"A5", 12, 10},   {"A6", 10, 4.44},
                                                                {"A7", 10, 4.44}, {"M2", 50, 41.67}, {"M3", 50, 41.67},
                                                                {"M4", 50, 41.67}};
        for (const auto& [ref, ttc, pv1] : kept) {
            EXPECT_DOUBLE_EQ(prices(QString::fromLatin1(ref)).ttc, ttc) << ref;
            EXPECT_DOUBLE_EQ(prices(QString::fromLatin1(ref)).pv1, pv1) << ref;
        }
    }
};

TEST_F(LppTools, TheListOffersTheToolsAndOneToolPerOpening) {
    tools::QV_outils* w = open();
    auto* list = find<QComboBox>(w, "Combo1");
    ASSERT_EQ(list->count(), 15);
    EXPECT_EQ(list->currentText(), "Veuillez choisir votre maintenance");
    EXPECT_EQ(list->itemText(3), "01 - MAJ facture : code représentant à partir d'une date de facturation ");
    EXPECT_EQ(list->itemText(9), "11 - Regénérer strfouach à partir des fiches articles fournisseur/reference/PA ");
    for (const char* f : {"Frame00", "Frame12", "Frame08", "DBGrid1", "cmdvalide"})
        EXPECT_FALSE(find<QWidget>(w, f)->isVisible()) << f;
    pick(w, "Combo1", tools::tool_lines().at(10));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(gv().num_choix, "12");
    EXPECT_TRUE(find<QGroupBox>(w, "Frame12")->isVisible());
    EXPECT_EQ(find<QGroupBox>(w, "Frame12")->title(), "Vérification les tarifs LPP");
    EXPECT_FALSE(find<QGroupBox>(w, "Frame50")->isVisible());
    EXPECT_TRUE(find<QWidget>(w, "cmdval12")->hasFocus());
    EXPECT_LE(w->frameGeometry().height(), 768);
    EXPECT_LE(w->frameGeometry().width(), 1366);
    click(w, "cmdabd12");
    settle();
    EXPECT_TRUE(closed());
    expectUnchanged();
}

// The tool box and its tools are for the administrator profiles only: the menu shows them to
// every profile, the handlers refuse.
TEST_F(LppTools, RefusedForAProfileWithoutTheRight) {
    inst->addProfile("VEN");
    inst->addAccount("vendeur", "vente2026", "VEN");
    inst->signIn("vendeur");
    tools::QV_outils* refused = open();
    EXPECT_FALSE(find<QComboBox>(refused, "Combo1")->isEnabled());
    EXPECT_EQ(messages->texts(), QStringList{tools::maintenance_refusal()});
    delete window.data();
    messages->clear();
    tools::mnu_util_lpp(nullptr);
    tools::mnu_duq(nullptr);
    EXPECT_EQ(messages->texts(), (QStringList{tools::maintenance_refusal(), tools::maintenance_refusal()}));
    // A run button checks again, whatever the window showed when it opened.
    inst->signIn();
    tools::QV_outils* w = openTool("50");
    inst->signIn("vendeur");
    messages->clear();
    click(w, "cmdval50");
    settle();
    EXPECT_EQ(messages->texts(), QStringList{tools::maintenance_refusal()});
    expectUnchanged();
}

TEST_F(LppTools, CheckPrintsTheDifferencesThenUpdatesOnYes) {
    print::RecordingScope printer;
    print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("12");
    click(w, "cmdval12");
    settle();
    EXPECT_TRUE(closed());
    const print::Recording& rec = printer.recording();
    const QStringList report = rec.texts(0, 1);
    // Amounts with the decimal comma of every other print.
    EXPECT_EQ(report, (QStringList{"article : A1 - LPP : 1111111 PV art 100 LPP 105,5",
                                   "article : A2 - LPP : 2222222 PV art 9 LPP 10",
                                   "article : A3 - LPP : 3333333 PV art 9,5 LPP 10",
                                   "article : A4 - LPP : 2222222 PV art 12 LPP 10",
                                   "article : A4 - code TVA « 7 » inconnu dans la table des TVA : prix non modifié",
                                   "article : A5 - LPP : 9999999 inconnu dans la table",
                                   "article : M1 - MULTI LPP PV art 100 LPP 115,5",
                                   "article multi LPP : M2 n'a pas de codification d'enregistrée",
                                   "article multi LPP : M3 n'a pas de codification d'enregistrée",
                                   "article : M4 - LPP : 8888888 inconnu dans la table",
                                   "article : M4 - MULTI LPP PV art 50 LPP 105,5",
                                   "Edition terminée"}));
    // The multi-code part starts a page; the lines stand 300 twips apart from 500.
    EXPECT_EQ(rec.pageCount(1), 2);
    const auto texts = rec.opsOf(print::OpKind::Text, 1, 1);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_DOUBLE_EQ(texts[0].y, 500);
    EXPECT_DOUBLE_EQ(texts[1].y, 800);
    // The second document: what the update could not mend.
    EXPECT_EQ(rec.texts(0, 2), (QStringList{"article : A4 - code TVA « 7 » inconnu dans la table des TVA : prix non modifié",
                                            "article : A5 - LPP : 9999999 inconnu dans la table",
                                            "article multi LPP : M2 n'a pas de codification d'enregistrée",
                                            "article multi LPP : M3 inconnu dans la table",
                                            "article : M4 - LPP : 8888888 inconnu dans la table"}));
    EXPECT_EQ(messages->texts(), (QStringList{"Voulez-vous modifier tous les articles concernés? ",
                                              "Ok Termine\n\nLignes écrites :\n  strarticle (mondrel.mdb) : 4"}));
    expectUpdated();
}

// A cancel in the printer dialog ends the run before anything is printed or written; the answer
// No writes nothing.
TEST_F(LppTools, PrinterCancelOrNoChangesNothing) {
    print::RecordingScope printer;
    {
        print::ScriptedPrintDialog dialog;
        dialog.cancel();
        tools::QV_outils* w = openTool("12");
        click(w, "cmdval12");
        settle();
        EXPECT_TRUE(closed());
        EXPECT_EQ(printer.recording().documentCount(), 0);
        EXPECT_TRUE(messages->texts().isEmpty());
    }
    expectUnchanged();
    {
        print::ScriptedPrintDialog dialog;
        dialog.confirm("KORVALIS TEST");
        messages->answer(Answer::No);
        tools::QV_outils* w = openTool("12");
        click(w, "cmdval12");
        settle();
        EXPECT_TRUE(closed());
        EXPECT_EQ(printer.recording().documentCount(), 1);
        EXPECT_EQ(messages->texts(), QStringList{"Voulez-vous modifier tous les articles concernés? "});
    }
    expectUnchanged();
    // Tool 50: cancelled at its confirmation, and at the printer dialog.
    for (bool atConfirmation : {true, false}) {
        messages->clear();
        print::ScriptedPrintDialog dialog;
        dialog.cancel();
        if (!atConfirmation) messages->answer(Answer::Yes);
        tools::QV_outils* w = openTool("50");
        click(w, "cmdval50");
        settle();
        EXPECT_EQ(dialog.shown(), atConfirmation ? 0 : 1);
        EXPECT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts().front().contains("Voulez-vous continuer ?"));
        if (window) delete window.data();
    }
    expectUnchanged();
}

TEST_F(LppTools, UpdateAtOncePrintsOnlyWhatItCannotMend) {
    print::RecordingScope printer;
    print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    messages->answer(Answer::Yes);
    tools::QV_outils* w = openTool("50");
    EXPECT_EQ(find<QGroupBox>(w, "Frame50")->title(), "Mise à jour des fiches ARTICLES");
    click(w, "cmdval50");
    settle();
    EXPECT_TRUE(closed());
    EXPECT_EQ(printer.recording().texts(0, 1),
              (QStringList{"article : A4 - code TVA « 7 » inconnu dans la table des TVA : prix non modifié",
                           "article : A5 - LPP : 9999999 inconnu dans la table",
                           "article multi LPP : M2 n'a pas de codification d'enregistrée",
                           "article multi LPP : M3 inconnu dans la table",
                           "article : M4 - LPP : 8888888 inconnu dans la table"}));
    EXPECT_EQ(messages->last(),
              "Ok Termine - les tarifs LPP sont ceux appliquables au 1 mai 2019\n\nLignes écrites :\n  strarticle (mondrel.mdb) : 4");
    expectUpdated();
    // A second run straight after changes nothing more.
    const auto before = tools::check_lpp_prices(data());
    EXPECT_TRUE(before.updates.empty());
}

// The tariff file: a blank line, a line without ";", a header line, a decimal comma, a code
// given twice, a space before the ";". The first load keeps the former tariffs.
TEST_F(LppTools, TariffFileLoadSkipsBlankAndUnseparatedLines) {
    ASSERT_FALSE(mondrel().tableDef("strlpp").hasField("lpp_201905"));
    inputFile(tools::setting_key::LppTariffFile,
              "1111111;110.25\r\n\r\n   \r\n2222222;12,50\r\nsans separateur\r\n3333333 ;9\r\n"
              "3333333;11.5;x\r\n3333333;12\r\n4444444;0\r\n");
    messages->answer(Answer::Yes);
    tools::mnu_util_lpp(nullptr);
    // One end message: the rows written, each once (3333333, given twice, with its last tariff,
    // its earlier line named), the unknown code named with its line.
    EXPECT_EQ(messages->texts(),
              (QStringList{messages->texts().value(0),
                           "Maj de la table des LPP OK,\n\nLignes écrites :\n  strlpp (mondrel.mdb) : 4\n\nLignes ignorées (5) :\n"
                           "  Ligne 2 du fichier « fichier_tarif_lpp.csv » : ligne vide passée\n"
                           "  Ligne 3 du fichier « fichier_tarif_lpp.csv » : ligne vide passée\n"
                           "  Ligne 5 du fichier « fichier_tarif_lpp.csv » : ligne sans « ; » passée « sans separateur »\n"
                           "  Ligne 6 du fichier « fichier_tarif_lpp.csv » : LPP inconnu : 3333333 \n"
                           "  Ligne 7 du fichier « fichier_tarif_lpp.csv » : code « 3333333 » : tarif remplacé par celui de "
                           "la ligne 8, qui donne le même code\n\n"
                           "Voulez-vous enregistrer la liste des lignes dans un fichier ?"}));
    const db::Database m = mondrel();
    EXPECT_TRUE(m.tableDef("strlpp").hasField("lpp_201905"));
    auto row = [&](const char* code) {
        db::Recordset r = m.openRecordset("select lpp_ttc, lpp_201905 from strlpp where lpp_code = ?", {QString::fromLatin1(code)});
        return std::pair<QVariant, QVariant>{r.value("lpp_ttc"), r.value("lpp_201905")};
    };
    EXPECT_DOUBLE_EQ(row("1111111").first.toDouble(), 110.25);
    EXPECT_EQ(row("1111111").second.toString(), "105.5");
    EXPECT_DOUBLE_EQ(row("2222222").first.toDouble(), 12.5);  // the decimal comma is read
    EXPECT_EQ(row("2222222").second.toString(), "10");
    EXPECT_DOUBLE_EQ(row("3333333").first.toDouble(), 12);
    EXPECT_DOUBLE_EQ(row("4444444").first.toDouble(), 0);
    EXPECT_TRUE(row("4444444").second.isNull());
    // The next load copies nothing again.
    inputFile(tools::setting_key::LppTariffFile, "1111111;120\r\n");
    messages->answer(Answer::Yes);
    tools::mnu_util_lpp(nullptr);
    EXPECT_DOUBLE_EQ(row("1111111").first.toDouble(), 120);
    EXPECT_EQ(row("1111111").second.toString(), "105.5");
    // A missing file: the operator is offered to choose one; cancelled, no tariff changed.
    data::set_setting(inst->program(), tools::setting_key::LppTariffFile, QDir(data()).filePath("absent.csv"));
    messages->clear();
    ScriptedPickers pickers;
    pickers.answer(QString());
    tools::mnu_util_lpp(nullptr);
    EXPECT_EQ(pickers.asked(), 1);
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_DOUBLE_EQ(row("1111111").first.toDouble(), 120);
}

// A tariff file written with "," between its columns is refused whole, the separator and its
// first line named, instead of reporting every code as unknown.
TEST_F(LppTools, ACommaSeparatedTariffFileIsNamedAndChangesNothing) {
    inputFile(tools::setting_key::LppTariffFile, "code,tarif\r\n1111111,120.5\r\n2222222,13\r\n");
    messages->answer(Answer::Yes);
    tools::mnu_util_lpp(nullptr);
    ASSERT_FALSE(messages->texts().isEmpty());
    const QString said = messages->texts().last();
    EXPECT_TRUE(said.contains(QStringLiteral("n'est pas séparé par des « ; »"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("« code,tarif »"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("aucun tarif n'a été modifié"))) << said.toStdString();
    db::Recordset r = mondrel().openRecordset("select lpp_ttc from strlpp where lpp_code = ?", {QStringLiteral("1111111")});
    EXPECT_DOUBLE_EQ(r.value("lpp_ttc").toDouble(), 105.5);
}

// The check counts the LPP articles (A1 to A7, then M1 to M4), once for the report and once
// again after the answer Yes; the update counts the four articles it writes. The tariff file
// load counts its ten lines, the window closed for each unknown code it tells.
TEST_F(LppTools, ChecksUpdatesAndTheFileLoadCountTheirRows) {
    {
        print::RecordingScope printer;
        print::ScriptedPrintDialog dialog;
        dialog.confirm("KORVALIS TEST");
        ProgressRecord progress;
        messages->answer(Answer::Yes);
        tools::QV_outils* w = openTool("12");
        click(w, "cmdval12");
        settle();
        const QString check = QStringLiteral("Contrôle des tarifs LPP"), update = QStringLiteral("Mise à jour des prix des articles");
        EXPECT_EQ(progress.titles(), (QStringList{check, update}));
        const auto counts = progress.of(check);
        EXPECT_EQ(std::count(counts.begin(), counts.end(), std::make_pair(0, 11)), 2) << "two passes";
        EXPECT_EQ(std::count(counts.begin(), counts.end(), std::make_pair(11, 11)), 2);
        EXPECT_EQ(progress.first(update), std::make_pair(0, 4));
        EXPECT_EQ(progress.last(update), std::make_pair(4, 4));
        EXPECT_EQ(progress.behind(), QStringList{});
        expectUpdated();
    }
    inputFile(tools::setting_key::LppTariffFile,
              "1111111;110.25\r\n\r\n   \r\n2222222;12,50\r\nsans separateur\r\n3333333 ;9\r\n"
              "3333333;11.5;x\r\n3333333;12\r\n4444444;0\r\n1111111;110.25\r\n");
    messages->clear();
    ProgressRecord progress;
    messages->answer(Answer::Yes);
    tools::mnu_util_lpp(nullptr);
    const QString load = QStringLiteral("Chargement des tarifs LPP");
    EXPECT_EQ(progress.titles(), QStringList{load});
    EXPECT_EQ(progress.first(load), std::make_pair(0, 10));
    EXPECT_EQ(progress.last(load), std::make_pair(10, 10));
    EXPECT_TRUE(progress.rising(load));
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->last().contains("LPP inconnu : 3333333 "));
    EXPECT_EQ(progress.behind(), QStringList{});
    EXPECT_FALSE(ProgressRecord::window_open());
}

}  // namespace
}  // namespace kv::test::tools_fixture

namespace kv::test::tools_fixture {
namespace {

// The report printed to a PDF file: its lines, one under the other, in the report's font.
TEST_F(LppTools, ReportPrintedToAPdfFile) {
    const QString pdf = QDir(data()).filePath("rapport_lpp.pdf");
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    messages->answer(ui::Answer::No);
    tools::QV_outils* w = openTool("12");
    click(w, "cmdval12");
    settle();
    const QString text = pdf_text(pdf);
    ASSERT_FALSE(text.isNull());
    EXPECT_TRUE(text.contains("article : A1 - LPP : 1111111 PV art 100 LPP 105,5"));
    EXPECT_TRUE(text.contains("Edition terminée"));
    if (qEnvironmentVariableIsSet("KV_SCREENSHOTS")) QFile::copy(pdf, QDir(qEnvironmentVariable("KV_SCREENSHOTS")).filePath("rapport_lpp.pdf"));
}

}  // namespace
}  // namespace kv::test::tools_fixture

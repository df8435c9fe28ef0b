// The coded-list window driven as an operator does: entries, refusals, pickers, company rules,
// zones, view and print, CSV export, PAN prices.
#include "data/schema.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/datagrid.h"
#include "reference/QV_param.h"
#include "reference/param_print.h"
#include "reference/param_zone.h"
#include "shell/QV_variable.h"
#include "tests/support/card_desk.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using kv::reference::QV_param;
using kv::ui::Answer;
using kv::ui::DataGrid;
namespace t = kv::test;

namespace {

class ParamWindow : public ::testing::Test {
protected:
    void SetUp() override { t::reset_context(); }
    void TearDown() override {
        delete w_.data();
        flush();
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void company(const QString& code) {
        inst_ = std::make_unique<t::Installation>(code, QStringLiteral("SOCIETE TEST"));
        inst_->signIn();
        db_ = inst_->open(QStringLiteral("mondrel.mdb"));
    }
    QV_param* open(const QString& menuCode) {
        if (!inst_) company(QStringLiteral("QX"));
        kv::gv().cod_appel = menuCode;
        w_ = new QV_param;
        w_->show();
        return w_;
    }
    bool closed() {
        flush();
        return w_.isNull();
    }
    void row(const QString& list, const QString& code, const QString& label, const QVariant& famDep = {}) {
        db_.execute("insert into strparam (cod_par, num_par, lib_par, fam_dep) values (?, ?, ?, ?)",
                    {list, code, label, famDep});
    }
    QStringList codes(const QString& list) {
        QStringList out;
        auto rs = db_.openRecordset("select num_par from strparam where cod_par = ? order by rowid", {list});
        for (; !rs.eof(); rs.moveNext()) out << rs.text("num_par");
        return out;
    }
    QVariant field(const QString& list, const QString& code, const QString& name) {
        return db_.scalar(QStringLiteral("select %1 from strparam where cod_par = ? and num_par = ?").arg(name),
                          {list, code});
    }
    DataGrid* grid(const char* name) { return t::find<DataGrid>(w_, QString::fromLatin1(name)); }
    bool visible(const char* name) { return t::find<QWidget>(w_, QString::fromLatin1(name))->isVisible(); }
    // Types a new code through "Ajout d'un code" and validates it.
    void addCode(const QString& code, const QString& label) {
        t::click(w_, "CmdAjout");
        t::type_into(w_, "Txtnum", code);
        t::type_into(w_, "Txtlib", label);
        t::click(w_, "cmdValide");
    }
    int rowOf(DataGrid* g, const QString& code) {
        for (int i = 0; i < g->rowCountShown(); ++i)
            if (g->valueAt(i, "num_par").toString() == code) return i;
        return -1;
    }
    // The articles table the family account push and the PAN generation read.
    void articles(std::initializer_list<std::tuple<const char*, const char*, const char*, double>> rows) {
        if (!db_.hasTable("strarticle"))
            db_.createTable({"strarticle",
                             {kv::data::text("art_ref", 13), kv::data::text("art_li1", 40), kv::data::text("art_fam", 3),
                              kv::data::text("art_cpt", 9), kv::data::dbl("art_dpa")},
                             {}});
        for (const auto& [ref, lib, fam, dpa] : rows)
            db_.execute("insert into strarticle (art_ref, art_li1, art_fam, art_dpa) values (?, ?, ?, ?)",
                        {QString::fromUtf8(ref), QString::fromUtf8(lib), QString::fromUtf8(fam), dpa});
    }

    t::ScriptedMessages msgs_;
    std::unique_ptr<t::Installation> inst_;
    kv::db::Database db_;
    QPointer<QV_param> w_;
};

TEST_F(ParamWindow, LoadShowsTheListOfTheMenuCodeAndKeepsIt) {
    company("QX");
    row("R", "R01", "Julien MARCHAND");
    row("C", "CLI", "Cliniques");
    open("REP");
    kv::gv().cod_appel = "FAM";  // the menu chosen again does not change the open window
    EXPECT_EQ(w_->windowTitle(), "les représentants");
    EXPECT_TRUE(visible("DBGrid1"));
    EXPECT_TRUE(visible("Frmopt"));
    for (const char* hidden : {"Frame1", "Frmmaj", "Frame5", "cmdpan", "DBGrid3", "DBGrid5"}) EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_EQ(grid("DBGrid1")->rowCountShown(), 1);
    addCode("R02", "Sophie LEROUX");
    EXPECT_EQ(codes("R"), (QStringList{"R01", "R02"}));
    EXPECT_TRUE(codes("C") == QStringList{"CLI"});
}

// A code typed in a coded list is not dropped by closing the window: the close request asks
// to finish the entry, the window stays with what was typed; once the entry is validated or
// cancelled the window closes.
TEST_F(ParamWindow, ClosingDuringAnEntryKeepsWhatWasTyped) {
    for (const bool change : {false, true}) {
        open("EXP");
        if (change) {
            addCode("COL", "Colissimo");
            grid("DBGrid1")->activateRow(rowOf(grid("DBGrid1"), "COL"));
            t::type_into(w_, "Txtlib", "Colissimo suivi");
        } else {
            t::click(w_, "CmdAjout");
            t::type_into(w_, "Txtnum", "TNT");
            t::type_into(w_, "Txtlib", "Transporteur TNT");
        }
        const int before = msgs_.texts().size();
        w_->close();  // the close box
        EXPECT_FALSE(closed()) << change;
        ASSERT_EQ(msgs_.texts().size(), before + 1) << change;
        EXPECT_EQ(msgs_.last(), "Veuillez terminer votre saisie");
        EXPECT_TRUE(visible("Frmmaj"));
        EXPECT_EQ(t::find<QLineEdit>(w_, "Txtlib")->text(), change ? "Colissimo suivi" : "Transporteur TNT");
        t::click(w_, "cmdValide");
        EXPECT_EQ(field("E", change ? "COL" : "TNT", "lib_par").toString(),
                  change ? "Colissimo suivi" : "Transporteur TNT");
        w_->close();  // nothing being typed: the window closes without a word
        EXPECT_TRUE(closed()) << change;
        EXPECT_EQ(msgs_.texts().size(), before + 1);
    }
}

TEST_F(ParamWindow, AddChangeAndTheirRefusals) {
    open("REP");
    addCode("R01", "Julien MARCHAND");
    EXPECT_TRUE(msgs_.texts().isEmpty());
    EXPECT_EQ(kv::gv().aig_ajout_par, 0);

    addCode("R01", "Autre");
    EXPECT_EQ(msgs_.last(), "Ce code existe déjà");
    EXPECT_FALSE(visible("Frmmaj"));  // the entry is abandoned

    addCode("", "Sans code");
    EXPECT_EQ(msgs_.last(), " Code obligatoire");
    EXPECT_TRUE(visible("Frmmaj"));  // stays open
    t::click(w_, "cmdAnnule");
    addCode("R05", "");
    EXPECT_EQ(msgs_.last(), " Libellé obligatoire");
    t::click(w_, "cmdAnnule");

    grid("DBGrid1")->activateRow(0);
    EXPECT_EQ(kv::gv().aig_modif_par, -1);
    EXPECT_EQ(t::find<QLineEdit>(w_, "Txtlib")->text(), "Julien MARCHAND");
    t::type_into(w_, "Txtlib", "Julien MARCHAND-VIDAL");
    t::click(w_, "cmdValide");
    EXPECT_EQ(field("R", "R01", "lib_par").toString(), "Julien MARCHAND-VIDAL");

    grid("DBGrid1")->activateRow(0);
    t::type_into(w_, "Txtnum", "R09");
    t::click(w_, "cmdValide");
    EXPECT_EQ(msgs_.last(), "Ce code n'existe pas");
    EXPECT_EQ(codes("R"), QStringList{"R01"});
    EXPECT_EQ(kv::gv().aig_modif_par, 0);
}

TEST_F(ParamWindow, LengthRulesOfMaterialsAndSterilisation) {
    open("STE");
    addCode("10", "Vapeur");
    EXPECT_EQ(msgs_.last(), "le code doit avoir 1 caractères");
    EXPECT_TRUE(visible("Frmmaj"));
    t::click(w_, "cmdAnnule");
    addCode(" 5 ", "Vapeur");
    EXPECT_EQ(codes("T"), QStringList{"5"});
}

TEST_F(ParamWindow, ClientAndLotDepotsShareTheirCodes) {
    company("QX");
    row("K", "005", "Stock Lyon");
    row("D", "002", "Clinique du Parc");
    open("DEP");
    EXPECT_TRUE(visible("DBGrid3"));
    addCode("005", "Dépôt Lyon");
    EXPECT_EQ(msgs_.last(), "ce dépot existe déjà en dépôt de suivi de lots");
    grid("DBGrid3")->activateRow(0);  // changing 002 is allowed
    t::type_into(w_, "Txtlib", "Clinique du Parc (Lyon)");
    t::click(w_, "cmdValide");
    EXPECT_EQ(field("D", "002", "lib_par").toString(), "Clinique du Parc (Lyon)");
    t::click(w_, "cmdquit");
    EXPECT_TRUE(closed());

    open("DEL");
    addCode("002", "Quarantaine");
    EXPECT_EQ(msgs_.last(), "ce dépot existe déjà en dépôt client");
    EXPECT_EQ(codes("K"), QStringList{"005"});
}

TEST_F(ParamWindow, ProtectedLotDepotsAndZones) {
    company("QX");
    row("K", "LIB", "Lots libérés");
    row("K", "QUA", "Quarantaine");
    open("DEL");
    msgs_.answer(Answer::Yes);
    grid("DBGrid1")->setCurrentRecord(0);
    t::click(w_, "CmdSupprime");
    EXPECT_EQ(msgs_.texts(), (QStringList{"Etes-vous sûr de vouloir supprimer cette fiche ? ",
                                          "impossible de supprimer ce dépôt de suivi de  lots"}));
    msgs_.answer(Answer::No);
    grid("DBGrid1")->setCurrentRecord(1);
    t::click(w_, "CmdSupprime");
    EXPECT_EQ(codes("K"), (QStringList{"LIB", "QUA"}));
    msgs_.answer(Answer::Yes);
    grid("DBGrid1")->setCurrentRecord(1);
    t::click(w_, "CmdSupprime");
    EXPECT_EQ(codes("K"), QStringList{"LIB"});
    t::click(w_, "cmdquit");
    EXPECT_TRUE(closed());
    open("ZON");
    EXPECT_FALSE(visible("CmdSupprime"));
}

TEST_F(ParamWindow, NewZoneCreatesItsDatabasesAndCanBeCompletedLater) {
    open("ZON");
    const QString data = inst_->data(), user = kv::gv().chemin_user;
    // A work folder without the product and confirmation templates.
    for (const char* name : {"produit_zone.mdb", "cdekstr_zone.mdb"}) QFile::remove(user + name);
    addCode("L/Y", "Lyon");
    EXPECT_TRUE(msgs_.last().startsWith("Le code d'une zone commerciale"));
    EXPECT_TRUE(visible("Frmmaj"));
    EXPECT_TRUE(codes("Z").isEmpty());
    t::click(w_, "cmdAnnule");

    msgs_.clear();
    addCode("ly", "Lyon");  // upper-cased where typed: the row and the files agree
    EXPECT_EQ(codes("Z"), QStringList{"LY"});
    ASSERT_EQ(msgs_.texts().size(), 2);
    // The administrator is told where the zone's files go, by the product file's full path; the
    // report of what could not be made names them from the installation.
    const QString creating = "creation des bases spécifiques à la zone : " + QDir::toNativeSeparators(data + "produit_LY.mdb");
    EXPECT_EQ(msgs_.texts()[0], creating);
    EXPECT_FALSE(msgs_.texts()[1].contains(inst_->program())) << msgs_.texts()[1].toStdString();
    // The installation has no product or confirmation templates yet: both are named.
    EXPECT_TRUE(msgs_.texts()[1].contains("produit_zone.mdb"));
    EXPECT_TRUE(msgs_.texts()[1].contains("cdekstr_zone.mdb"));
    EXPECT_FALSE(msgs_.texts()[1].contains("numerotation"));
    for (const char* kind : {"btr", "cde", "cdp", "dev", "fac", "frs", "liv", "res"})
        EXPECT_TRUE(QFile::exists(data + QStringLiteral("numerotation_%1_LY.mdb").arg(kind))) << kind;
    EXPECT_FALSE(QFile::exists(data + "produit_LY.mdb"));

    // The templates are delivered; adding the zone again completes it.
    for (const char* name : {"produit_zone.mdb", "cdekstr_zone.mdb"}) {
        QFile f(user + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("template");
    }
    msgs_.clear();
    addCode("LY", "Lyon");
    EXPECT_EQ(msgs_.texts(), (QStringList{"Ce code existe déjà", creating}));
    EXPECT_TRUE(kv::reference::param::missing_zone_files(data, "LY").isEmpty());
    EXPECT_EQ(codes("Z"), QStringList{"LY"});

    msgs_.clear();
    addCode("LY", "Lyon");  // complete: nothing more
    EXPECT_EQ(msgs_.texts(), QStringList{"Ce code existe déjà"});
    grid("DBGrid1")->activateRow(0);  // a change of label copies nothing
    t::type_into(w_, "Txtlib", "Rhône");
    t::click(w_, "cmdValide");
    EXPECT_EQ(msgs_.texts(), QStringList{"Ce code existe déjà"});
}

TEST_F(ParamWindow, DepotFamilyIsStoredForTheCompaniesThatUseIt) {
    for (const char* code : {"JX", "KJ"}) {
        SCOPED_TRACE(code);
        company(code);
        row("B", "HOP", "Dépôts hospitaliers");
        open("DEP");
        t::click(w_, "CmdAjout");
        EXPECT_TRUE(visible("txtfamd"));
        t::click(w_, "cmdfamd");
        ASSERT_TRUE(visible("DBGrid4"));
        grid("DBGrid4")->activateRow(0);
        EXPECT_FALSE(visible("DBGrid4"));
        EXPECT_EQ(t::find<QLineEdit>(w_, "txtfamd")->text(), "HOP");
        t::type_into(w_, "Txtnum", "005");
        t::type_into(w_, "Txtlib", "CHU Grenoble");
        t::click(w_, "cmdValide");
        const QVariant fam = field("D", "005", "fam_dep");
        if (QString(code) == "JX") {
            EXPECT_EQ(fam.toString(), "HOP");
        } else {
            EXPECT_TRUE(fam.isNull());
        }
        delete w_.data();
    }
}

TEST_F(ParamWindow, AfterAPickTheListShowsOnlyTheRowBeingEnteredUnderItsCaption) {
    company("JX");
    row("B", "HOP", "Dépôts hospitaliers");
    row("D", "001", "CHU Lyon");
    row("D", "002", "Clinique du Parc");
    open("DEP");
    auto caption = [this] { return t::find<QLabel>(w_, "lblgrille")->text(); };
    const QString listCaption = caption();
    ASSERT_FALSE(listCaption.isEmpty());
    // Adding: no row is the one being entered.
    t::click(w_, "CmdAjout");
    t::click(w_, "cmdfamd");
    EXPECT_EQ(caption(), "LES FAMILLES ");
    grid("DBGrid4")->activateRow(0);
    EXPECT_EQ(caption(), listCaption);
    EXPECT_EQ(grid("DBGrid3")->rowCountShown(), 0);
    t::click(w_, "cmdAnnule");
    EXPECT_EQ(grid("DBGrid3")->rowCountShown(), 2);
    // Changing: only the row of the code being changed.
    grid("DBGrid3")->activateRow(rowOf(grid("DBGrid3"), "002"));
    t::click(w_, "cmdfamd");
    grid("DBGrid4")->activateRow(0);
    ASSERT_EQ(grid("DBGrid3")->rowCountShown(), 1);
    EXPECT_EQ(grid("DBGrid3")->valueAt(0, "num_par").toString(), "002");
    EXPECT_EQ(caption(), listCaption);
    t::click(w_, "cmdValide");
    EXPECT_EQ(field("D", "002", "fam_dep").toString(), "HOP");
    EXPECT_EQ(grid("DBGrid3")->rowCountShown(), 2);
}

TEST_F(ParamWindow, EmptyPickersSaySo) {
    open("FAR");  // QX: groupings
    t::click(w_, "CmdAjout");
    t::click(w_, "cmdregf");
    EXPECT_EQ(msgs_.last(), "Aucun regroupement n'est paramétré");
    EXPECT_FALSE(visible("DBGrid4"));
}

TEST_F(ParamWindow, ArticleFamiliesOfJxCarryTheirAncillaryFamily) {
    company("JX");
    row("W", "ANC", "Ancillaires hanche");
    open("FAR");
    EXPECT_TRUE(visible("DBGrid7"));
    t::click(w_, "CmdAjout");
    EXPECT_FALSE(visible("txtregf"));
    t::click(w_, "cmdanc");
    ASSERT_TRUE(visible("DBGrid1"));
    grid("DBGrid1")->activateRow(0);
    EXPECT_TRUE(visible("DBGrid1"));  // stays open
    t::type_into(w_, "Txtnum", "HAN");
    t::type_into(w_, "Txtlib", "Prothèses de hanche");
    t::click(w_, "cmdValide");
    EXPECT_EQ(field("A", "HAN", "fam_anc").toString(), "ANC");
    EXPECT_EQ(field("A", "HAN", "fam_dep").toString(), "");
    EXPECT_FALSE(field("A", "HAN", "fam_dep").isNull());
    EXPECT_TRUE(field("A", "HAN", "cpt_par").isNull());
}

TEST_F(ParamWindow, FamilyAccountOfKjIsPaddedAndPushedToTheArticles) {
    company("KJ");
    articles({{"PTH-001", "Tige fémorale", "HAN", 120}, {"PTH-002", "Cotyle", "HAN", 80}, {"PTG-001", "Plateau", "GEN", 90}});
    row("A", "GEN", "Genou");
    open("FAR");
    EXPECT_TRUE(visible("DBGrid2"));
    t::click(w_, "CmdAjout");
    EXPECT_TRUE(visible("txtcpt"));
    t::type_into(w_, "Txtnum", "HAN");
    t::type_into(w_, "txtcpt", "70710000");  // leaving the box pads it
    EXPECT_EQ(t::find<QLineEdit>(w_, "txtcpt")->text(), "070710000");
    t::click(w_, "cmdarticle");
    EXPECT_EQ(msgs_.last(), "Il y a eu 2 articles mis à jour ");
    EXPECT_FALSE(visible("cmdarticle"));
    EXPECT_EQ(db_.scalar("select count(*) from strarticle where art_cpt = '070710000'").toInt(), 2);
    t::type_into(w_, "Txtlib", "Hanche");
    t::click(w_, "cmdValide");
    EXPECT_EQ(field("A", "HAN", "cpt_par").toString(), "070710000");
    EXPECT_TRUE(field("A", "HAN", "fam_dep").isNull());

    msgs_.clear();
    grid("DBGrid2")->activateRow(rowOf(grid("DBGrid2"), "GEN"));
    t::find<QLineEdit>(w_, "txtcpt")->setText("7071");  // the box not left yet
    t::click(w_, "cmdarticle");
    EXPECT_EQ(msgs_.texts(), QStringList{"Imputation comptable incorrecte"});
    t::click(w_, "cmdAnnule");
    row("A", "VID", "Vide");
    t::click(w_, "cmdAnnule");
    msgs_.clear();
    grid("DBGrid2")->activateRow(rowOf(grid("DBGrid2"), "VID"));
    t::type_into(w_, "txtcpt", "7071");
    t::click(w_, "cmdarticle");
    EXPECT_EQ(msgs_.texts(), (QStringList{"Aucun article dans cette famille", "Il y a eu 0 articles mis à jour "}));
}

TEST_F(ParamWindow, SurgeonsOfQxNeedARepresentativePicked) {
    company("QX");
    row("R", "R02", "Sophie LEROUX");
    row("R", "R01", "Julien MARCHAND");
    open("CHG");
    addCode("C01", "Dr BERTRAND");
    EXPECT_TRUE(codes("H").isEmpty());  // nothing saved before the pick
    ASSERT_TRUE(visible("DBGrid8"));
    EXPECT_EQ(grid("DBGrid8")->valueAt(0, "num_par").toString(), "R01");  // by code
    grid("DBGrid8")->activateRow(0);
    EXPECT_EQ(field("H", "C01", "fam_dep").toString(), "R01");
    EXPECT_FALSE(visible("DBGrid8"));
    EXPECT_FALSE(visible("Frmmaj"));
}

TEST_F(ParamWindow, SurgeonsElsewhereKeepTheirRepresentative) {
    company("KJ");
    row("H", "C01", "Dr BERTRAND", "R02");
    open("CHG");
    EXPECT_EQ(grid("DBGrid1")->columns()[2].caption, "N° Rep");
    grid("DBGrid1")->activateRow(0);
    t::type_into(w_, "Txtlib", "Dr Antoine BERTRAND");
    t::click(w_, "cmdValide");
    EXPECT_FALSE(visible("DBGrid8"));
    EXPECT_EQ(field("H", "C01", "lib_par").toString(), "Dr Antoine BERTRAND");
    EXPECT_EQ(field("H", "C01", "fam_dep").toString(), "R02");
    addCode("C02", "Dr FAURE");
    EXPECT_EQ(field("H", "C02", "fam_dep").toString(), "");
}

TEST_F(ParamWindow, HeaderSortAndViewOrder) {
    company("QX");
    row("C", "B", "Zèbre");
    row("C", "A", "Yak");
    row("C", "C", "Aigle");
    open("FAM");
    grid("DBGrid1")->clickHeader(1);
    EXPECT_EQ(grid("DBGrid1")->valueAt(0, "num_par").toString(), "C");
    addCode("D", "Dauphin");  // the list is shown again in stored order
    EXPECT_EQ(grid("DBGrid1")->valueAt(0, "num_par").toString(), "B");
    msgs_.answer(Answer::Yes);
    t::click(w_, "Cmdvisu");
    EXPECT_EQ(msgs_.last(), "Edition triée par code ? ");
    EXPECT_EQ(grid("DBGrid1")->valueAt(0, "num_par").toString(), "A");
    EXPECT_TRUE(visible("Frame5"));
    EXPECT_FALSE(visible("Frmopt"));
}

class ParamPrint : public ParamWindow {
protected:
    kv::print::RecordingScope rec_;
    kv::print::ScriptedPrintDialog dialog_;
};

TEST_F(ParamPrint, FiftySevenRowsAPageThenABreak) {
    company("QX");
    for (int i = 1; i <= 58; ++i) row("R", QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Rep %1").arg(i));
    open("REP");
    msgs_.answer(Answer::Yes);
    t::click(w_, "Cmdvisu");
    dialog_.confirm(QStringLiteral("KORVALIS TEST"));
    t::click(w_, "cmdimp");
    EXPECT_TRUE(closed());
    const kv::print::Recording& r = rec_.recording();
    EXPECT_EQ(r.pageCount(), 2);
    const kv::print::PrintOp* title = r.findText("les représentants");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.size, 12);
    EXPECT_EQ(title->y, 0);
    EXPECT_EQ(title->font.name, "Courier New");
    const kv::print::PrintOp* first = r.findText("R01");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 200);
    EXPECT_EQ(first->y, 900);
    EXPECT_EQ(first->font.size, 7);
    EXPECT_EQ(r.findText("Rep 1")->x, 1000);
    EXPECT_EQ(r.findText("R57")->y, 12100);
    EXPECT_EQ(r.findText("R57")->page, 1);
    EXPECT_EQ(r.findText("R58")->page, 2);
    EXPECT_EQ(r.findText("R58")->y, 900);
    EXPECT_EQ(r.texts(2).count("les représentants"), 1);
    const kv::print::PrintOp* rule = r.findText(QString(170, '_'));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->y, 900 + 250);
    EXPECT_EQ(rule->page, 2);
    EXPECT_NE(r.findText(QString(150, '_')), nullptr);
    EXPECT_TRUE(r.findText("Rep 10") != nullptr && r.findText("R10")->x == 200);
}

TEST_F(ParamPrint, ThirdColumnByCompanyAndCancelOrEmptyListCloses) {
    struct Case {
        const char* company;
        bool dialog;
        bool family;
    };
    for (const Case& c : {Case{"JX", true, true}, Case{"KJ", true, false}, Case{"CH", false, true}}) {
        SCOPED_TRACE(c.company);
        company(c.company);
        rec_.printer();
        row("D", "002", "Clinique du Parc", "HOP");
        open("DEP");
        msgs_.answer(Answer::Yes);
        t::click(w_, "Cmdvisu");
        const int shown = dialog_.shown();
        if (c.dialog) dialog_.confirm(QStringLiteral("KORVALIS TEST"));
        t::click(w_, "cmdimp");
        EXPECT_EQ(dialog_.shown() - shown, c.dialog ? 1 : 0);
        EXPECT_TRUE(closed());
        const kv::print::PrintOp* fam = rec_.recording().findText("HOP", 0);
        EXPECT_EQ(fam != nullptr, c.family);
        if (fam) {
            EXPECT_EQ(fam->x, 5000);
        }
        const_cast<kv::print::Recording&>(rec_.recording()).clear();
    }
    company("QX");
    open("FAM");  // an empty list: the dialog as usual, then nothing printed and no message
    msgs_.clear();
    t::click(w_, "Cmdvisu");
    dialog_.confirm(QStringLiteral("KORVALIS TEST"));
    t::click(w_, "cmdimp");
    EXPECT_TRUE(closed());
    EXPECT_TRUE(rec_.recording().opsOf(kv::print::OpKind::Text, 0, 0).empty());
    EXPECT_EQ(msgs_.texts(), QStringList{"Edition triée par code ? "});

    row("C", "CLI", "Cliniques");
    open("FAM");  // a cancelled dialog closes the window quietly
    t::click(w_, "Cmdvisu");
    t::click(w_, "cmdimp");
    EXPECT_TRUE(closed());
    EXPECT_TRUE(rec_.recording().opsOf(kv::print::OpKind::Text, 0, 0).empty());
    EXPECT_EQ(msgs_.texts().size(), 2);
}

TEST_F(ParamWindow, CsvExportOfTheSurgeons) {
    company("QX");
    row("H", "C02", "Dr Hélène FAURE", "R02");
    row("H", "C01", "=Dr, \"BERTRAND\"");
    open("CHG");
    kv::spreadsheet::clear_requested_paths();
    msgs_.answer(Answer::Yes);
    t::click(w_, "cmdexcel");
    const QString path = inst_->data() + kv::reference::param::export_file_name("CHG", QDate::currentDate());
    EXPECT_TRUE(path.endsWith("PARAMETRES_CHG_" + QDate::currentDate().toString("yyyyMMdd") + ".csv"));
    EXPECT_EQ(msgs_.texts(), (QStringList{"Edition triée par code ? ", "FICHIER " + path + "TERMINE"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("code,libelle,Repr\xE9sentant\r\n"
                                      "C01,\"'=Dr, \"\"BERTRAND\"\"\",\r\n"
                                      "C02,Dr H\xE9l\xE8ne FAURE,R02\r\n"));
    EXPECT_EQ(kv::spreadsheet::requested_paths(), QStringList{path});
    EXPECT_EQ(grid("DBGrid1")->valueAt(0, "num_par").toString(), "C01");  // the window's list too
    EXPECT_TRUE(visible("Frmopt"));
}

TEST_F(ParamWindow, CsvExportByLabelReplacesTheFileOfTheDay) {
    company("QX");
    row("E", "COU", "Coursier");
    row("E", "COL", "Colissimo");
    open("EXP");
    t::click(w_, "cmdexcel");  // No: by label
    msgs_.answer(Answer::Yes);
    t::click(w_, "cmdexcel");  // the same day again, by code
    QFile f(inst_->data() + kv::reference::param::export_file_name("EXP", QDate::currentDate()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("code,libelle\r\nCOL,Colissimo\r\nCOU,Coursier\r\n"));
}

TEST_F(ParamWindow, PanPricesAreGeneratedThenCopied) {
    company("CH");
    articles({{"PTH-001", "Tige fémorale", "HAN", 120.5}, {"PTH-002", "Cotyle", "HAN", 0}});
    db_.execute("insert into strpan (pan_ref, pan_lib, pan_pa, pan_pan) values ('PTH-001', 'Ancien libellé', 100, 110)");
    open("PAN1");
    EXPECT_EQ(w_->windowTitle(), "les codes PAN");
    EXPECT_TRUE(visible("DBGrid5"));
    EXPECT_TRUE(visible("cmdpan"));
    EXPECT_FALSE(visible("Frmopt"));
    msgs_.answer(Answer::Yes);
    msgs_.answer(Answer::No);
    t::click(w_, "cmdpan");
    EXPECT_EQ(msgs_.texts(), (QStringList{"Voulez-vous mettre à jour la table des P.A.N.  ? ",
                                          "Voulez vous recopier le PA dans le PAN (si PA<>0) ? "}));
    auto rs = db_.openRecordset("select * from strpan order by rowid");
    EXPECT_EQ(rs.text("pan_lib"), "Ancien libellé");
    EXPECT_EQ(rs.number("pan_pa"), 120.5);
    EXPECT_EQ(rs.number("pan_pan"), 110);
    rs.moveNext();
    EXPECT_EQ(rs.text("pan_ref"), "PTH-002");
    EXPECT_EQ(rs.number("pan_pan"), 0);
    EXPECT_EQ(grid("DBGrid5")->rowCountShown(), 2);
    EXPECT_TRUE(visible("Frame5"));
    EXPECT_FALSE(visible("cmdimp"));  // the print would list the coded lists, not the prices

    msgs_.answer(Answer::No);
    msgs_.answer(Answer::Yes);
    t::click(w_, "cmdpan");  // hidden in the window, clicked again here to run the copy alone
    EXPECT_EQ(db_.scalar("select pan_pan from strpan where pan_ref = 'PTH-001'").toDouble(), 120.5);
    EXPECT_EQ(db_.scalar("select pan_pan from strpan where pan_ref = 'PTH-002'").toDouble(), 0);
}

TEST_F(ParamWindow, PanPricesAreChangedInTheGrid) {
    company("QX");
    db_.execute("insert into strpan (pan_ref, pan_lib, pan_pa, pan_pan) values ('PTH-001', 'Tige', 100, 0)");
    open("PAN2");
    EXPECT_FALSE(visible("cmdpan"));
    grid("DBGrid5")->editCell(0, "pan_pan", 95.5);
    EXPECT_EQ(db_.scalar("select pan_pan from strpan").toDouble(), 95.5);
}

}  // namespace

namespace {

// The operator types depot codes that name no depot: each is refused naming the box, the entry
// stays open on the code, and the list keeps only the depots typed right.
TEST_F(ParamWindow, ADepotCodeIsDigitsAndTheRefusalNamesTheBox) {
    company("QX");
    row("K", "LIB", "Lots libérés");
    open("DEP");
    // Three digits: "5" and "05" would be other depots than "005".
    for (const char* code : {"NaN", "-0", "../", "1e3", "5", "05"}) {
        SCOPED_TRACE(code);
        msgs_.clear();
        addCode(QString::fromLatin1(code), "Dépôt");
        EXPECT_EQ(msgs_.texts(),
                  QStringList{"« Code » : le code doit comporter 3 chiffres, sans autre caractère"});
        EXPECT_TRUE(visible("Frmmaj"));
        EXPECT_EQ(QApplication::focusWidget(), t::find<QWidget>(w_, "Txtnum"));
        t::click(w_, "cmdAnnule");
    }
    // "000" is no depot, "001" and "002" the company's main and returned stock.
    for (const char* code : {"000", "001", "002"}) {
        SCOPED_TRACE(code);
        msgs_.clear();
        addCode(QString::fromLatin1(code), "Dépôt");
        ASSERT_EQ(msgs_.texts().size(), 1);
        EXPECT_TRUE(msgs_.last().startsWith(QStringLiteral("« Code » : le code %1 ").arg(QString::fromLatin1(code))))
            << msgs_.last().toStdString();
        EXPECT_TRUE(visible("Frmmaj"));
        t::click(w_, "cmdAnnule");
    }
    EXPECT_TRUE(codes("D").isEmpty());
    msgs_.clear();
    addCode("108", "Dépôt Nord");
    addCode("005", "Dépôt Sud");
    EXPECT_TRUE(msgs_.texts().isEmpty()) << msgs_.texts().join('|').toStdString();
    EXPECT_EQ(codes("D"), (QStringList{"108", "005"}));
}

}  // namespace

namespace {

// Two desks on one code: desk B shows the code's card, desk A (another process of the program)
// links the depot to a family and saves; desk B changes the label and saves: refused, naming the
// code, desk A's link kept, and the card shows the code as stored; saved again from there, both
// changes stand.
TEST_F(ParamWindow, ACodeLoadedBeforeAnotherDesksSaveIsRefusedAndShownAsStored) {
    company(QStringLiteral("QX"));
    row("D", "101", "DEPOT PARC");
    row("D", "102", "DEPOT CHU");
    row("A", "HAN", "HANCHE");
    open("DEP");
    grid("DBGrid3")->activateRow(rowOf(grid("DBGrid3"), "101"));
    ASSERT_TRUE(visible("Frmmaj"));
    ASSERT_EQ(t::find<QLineEdit>(w_, "txtfamd")->text(), "");

    ASSERT_EQ(t::save_at_another_desk("liste", inst_->data(), "D/101", "fam_dep", "HAN", {"QX"}), "ok");
    t::type_into(w_, "Txtlib", "DEPOT DU PARC");
    msgs_.clear();
    t::click(w_, "cmdValide");
    EXPECT_EQ(msgs_.texts(), QStringList{"Le code 101 de la liste D a été modifié sur un autre poste depuis son "
                                         "affichage : rien n'est enregistré ; il est affiché tel qu'il est maintenant."});
    EXPECT_EQ(field("D", "101", "lib_par").toString(), "DEPOT PARC");
    EXPECT_EQ(field("D", "101", "fam_dep").toString(), "HAN");
    EXPECT_TRUE(visible("Frmmaj"));
    EXPECT_EQ(t::find<QLineEdit>(w_, "Txtlib")->text(), "DEPOT PARC");
    EXPECT_EQ(t::find<QLineEdit>(w_, "txtfamd")->text(), "HAN");

    t::type_into(w_, "Txtlib", "DEPOT DU PARC");
    msgs_.clear();
    t::click(w_, "cmdValide");
    EXPECT_EQ(msgs_.texts(), QStringList());
    EXPECT_EQ(field("D", "101", "lib_par").toString(), "DEPOT DU PARC");
    EXPECT_EQ(field("D", "101", "fam_dep").toString(), "HAN");
    EXPECT_EQ(field("D", "102", "lib_par").toString(), "DEPOT CHU");
}

}  // namespace

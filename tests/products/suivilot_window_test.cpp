// The lot follow-up window driven as the operator uses it: a lot moved in part, then whole,
// then given a derogation number; the refusals; the right; the list and the composition.
#include "data/schema.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "products/QV_suivilot.h"
#include "tests/products/suivilot_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>

using kv::gv;
using kv::products::QV_suivilot;
using kv::test::click;
using kv::test::find;
using kv::test::kLot;
using kv::test::kRef;
using kv::test::ScriptedMessages;
using kv::test::type_into;
using kv::ui::Answer;
using kv::ui::DataGrid;

namespace {

class SuivilotWindow : public kv::test::LotFixture {
protected:
    QV_suivilot* open() {
        auto* w = new QV_suivilot;
        w->show();
        window = w;
        return w;
    }
    void TearDown() override {
        if (window) delete window.data();
    }
    DataGrid* list() { return find<DataGrid>(window, QStringLiteral("DBGrid1")); }
    int rowOf(const QString& ref, const QString& chrono) {
        DataGrid* g = list();
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, QStringLiteral("suivi_ref")).toString() == ref &&
                g->valueAt(r, QStringLiteral("suivi_chrono")).toString() == chrono)
                return r;
        return -1;
    }
    // Double click on the row of the sub-lot: No to the composition, Yes to the status change.
    void openStatusChange(ScriptedMessages& m, const QString& ref, const QString& chrono) {
        m.answer(Answer::No);
        m.answer(Answer::Yes);
        const int row = rowOf(ref, chrono);
        ASSERT_GE(row, 0);
        list()->activateRow(row);
        ASSERT_TRUE(find<QGroupBox>(window, QStringLiteral("Frame2"))->isVisible());
    }
    // The window opened and the sub-lot 01 of the lot double-clicked, Yes to the composition:
    // the composition's grid.
    DataGrid* openComposition(ScriptedMessages& m) {
        QV_suivilot* w = open();
        m.answer(Answer::Yes);
        list()->activateRow(rowOf(kRef, QStringLiteral("01")));
        return find<DataGrid>(w, QStringLiteral("DBGrid2"));
    }
    void chooseStatus(const QString& code) {
        auto* combo = find<QComboBox>(window, QStringLiteral("Combo1"));
        const int i = combo->findText(code, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << code.toStdString();
        combo->setCurrentIndex(i);
    }
    QString stepOf(const char* chrono, const char* num, const char* field) {
        return db.scalar(QStringLiteral("select %1 from strsuivilot where suivi_ref = ? and suivi_lot = ? and "
                                        "suivi_chrono = ? and suivi_num = ?")
                             .arg(QString::fromLatin1(field)),
                         {kRef, kLot, QString::fromLatin1(chrono), QString::fromLatin1(num)})
            .toString();
    }

    QPointer<QWidget> window;
};

TEST_F(SuivilotWindow, LotThroughPartialAndWholeStatusChangeAndDerogation) {
    ScriptedMessages m;
    QV_suivilot* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Suivi des lots des Produits Fabriqués"));
    ASSERT_EQ(list()->rowCountShown(), 2);  // the current steps only

    // 4 of the 10 units of sub-lot 01, step 02, go to the main depot.
    openStatusChange(m, kRef, QStringLiteral("01"));
    EXPECT_EQ(list()->rowCountShown(), 1);  // narrowed to the activated sub-lot
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtdep_dep"))->text(), QStringLiteral("QUA"));
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtqte"))->text(), QStringLiteral("10"));
    EXPECT_EQ(find<QComboBox>(w, QStringLiteral("Combo1"))->itemText(0), QStringLiteral("000 # Faire votre choix"));
    chooseStatus(QStringLiteral("001"));
    type_into(w, QStringLiteral("txtqte"), QStringLiteral("4"));
    click(w, QStringLiteral("cmdval_suivi"));
    EXPECT_TRUE(m.texts().filter(QStringLiteral("problème")).isEmpty()) << m.texts().join(u'|').toStdString();
    EXPECT_FALSE(find<QGroupBox>(w, QStringLiteral("Frame2"))->isVisible());

    EXPECT_EQ(stepOf("01", "02", "suivi_etat"), QStringLiteral("FIN"));
    // The part that stays: same sub-lot, next step, same status, 6 units.
    EXPECT_EQ(stepOf("01", "03", "suivi_etat"), QStringLiteral("ENCOURS"));
    EXPECT_EQ(stepOf("01", "03", "suivi_etat_dep"), QStringLiteral("LIB"));
    EXPECT_EQ(stepOf("01", "03", "suivi_etat_arr"), QStringLiteral("QUA"));
    EXPECT_EQ(stepOf("01", "03", "suivi_qte").toDouble(), 6);
    EXPECT_EQ(stepOf("01", "03", "suivi_user"), QStringLiteral("ADM"));
    EXPECT_EQ(stepOf("01", "03", "suivi_date_tri"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // The part moved: new sub-lot 04 (sub-lots up to 03 exist), step 01, closed at once in "001".
    EXPECT_EQ(stepOf("04", "01", "suivi_etat"), QStringLiteral("FIN"));
    EXPECT_EQ(stepOf("04", "01", "suivi_etat_dep"), QStringLiteral("QUA"));
    EXPECT_EQ(stepOf("04", "01", "suivi_etat_arr"), QStringLiteral("001"));
    EXPECT_EQ(stepOf("04", "01", "suivi_qte").toDouble(), 4);
    EXPECT_EQ(stepOf("04", "01", "suivi_chrono_init"), QStringLiteral("01"));
    // The 6 lowest numbers stay, the 4 highest move.
    EXPECT_EQ(units(QStringLiteral("etat_chrono = '01' and etat_num = '03' and num_dep = 'QUA' and imm_art <= '23030006'")), 6);
    EXPECT_EQ(units(QStringLiteral("etat_chrono = '04' and etat_num = '01' and num_dep = '001' and imm_art > '23030006'")), 4);
    // The moved sub-lot left the list, which keeps the reference and lot of the activated row.
    EXPECT_EQ(list()->rowCountShown(), 1);
    EXPECT_EQ(list()->valueAt(0, QStringLiteral("suivi_qte")).toDouble(), 6);
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("selqte"))->text(), QStringLiteral("0"));

    // The 6 that stayed move whole to release.
    m.clear();
    openStatusChange(m, kRef, QStringLiteral("01"));
    EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtqte"))->text(), QStringLiteral("6"));
    chooseStatus(QStringLiteral("LIB"));
    click(w, QStringLiteral("cmdval_suivi"));
    EXPECT_EQ(stepOf("01", "03", "suivi_etat"), QStringLiteral("FIN"));
    EXPECT_EQ(stepOf("01", "04", "suivi_etat"), QStringLiteral("ENCOURS"));
    EXPECT_EQ(stepOf("01", "04", "suivi_etat_arr"), QStringLiteral("LIB"));
    EXPECT_EQ(stepOf("01", "04", "suivi_qte").toDouble(), 6);
    EXPECT_EQ(rows(QStringLiteral("suivi_chrono = '05'")), 0);  // no new sub-lot
    EXPECT_EQ(units(QStringLiteral("etat_chrono = '01' and etat_num = '04' and num_dep = 'LIB'")), 6);

    // Its step never had a derogation number (null): found by its key all the same.
    m.clear();
    m.answer(Answer::No);   // composition
    m.answer(Answer::No);   // status
    m.answer(Answer::Yes);  // derogation
    list()->activateRow(rowOf(kRef, QStringLiteral("01")));
    ASSERT_TRUE(find<QGroupBox>(w, QStringLiteral("Frame3"))->isVisible());
    EXPECT_TRUE(find<QLineEdit>(w, QStringLiteral("txtdero"))->text().isEmpty());
    type_into(w, QStringLiteral("txtdero"), QStringLiteral("DER-2023-07"));
    click(w, QStringLiteral("cmdval_dero"));
    EXPECT_EQ(m.texts().filter(QStringLiteral("problème")).size(), 0);
    EXPECT_FALSE(find<QGroupBox>(w, QStringLiteral("Frame3"))->isVisible());
    EXPECT_EQ(stepOf("01", "04", "suivi_derog"), QStringLiteral("DER-2023-07"));
    EXPECT_TRUE(db.scalar(QStringLiteral("select suivi_derog from strsuivilot where suivi_chrono = '01' and "
                                         "suivi_num = '03'")).isNull());  // earlier steps keep theirs
    EXPECT_EQ(list()->rowCountShown(), 1);
}

// The date criterion: a day the calendar lacks, left with Tab, is refused with the box named,
// the focus kept in it with the date as typed; a real day is taken.
TEST_F(SuivilotWindow, AnImpossibleDateCriterionIsRefusedWhenItsBoxIsLeft) {
    ScriptedMessages m;
    open();
    ASSERT_NE(find<kv::ui::DateEdit>(window, QStringLiteral("msksel")), nullptr);
    const struct {
        const char* typed;
        const char* refusal;  // empty: taken
    } cases[] = {
        {"31022026", "Date invalide (date) : le 31/02/2026 n'existe pas."},
        {"15002026", "Date invalide (date) : le 15/00/2026 n'existe pas."},
        {"15032026", ""},
    };
    for (const auto& c : cases)
        kv::test::expect_date_left(window, QStringLiteral("msksel"), QString::fromLatin1(c.typed),
                                   QString::fromUtf8(c.refusal), m);
}

TEST_F(SuivilotWindow, RefusedEntriesWriteNothingAndKeepTheFrame) {
    struct Case {
        const char* status;
        const char* quantity;
        const char* message;
    };
    const Case cases[] = {
        {"000", "4", "veuillez choisir un dépôt"},
        {"QUA", "4", "dépôt incohérent"},
        {"LIB", "11", "quantité incohérente"},
        {"LIB", "0", "Quantité incorrecte : saisissez un nombre entier de 1 à 10"},
        {"LIB", "-2", "Quantité incorrecte : saisissez un nombre entier de 1 à 10"},
        {"LIB", "2,5", "Quantité incorrecte : saisissez un nombre entier de 1 à 10"},
        {"LIB", "abc", "Quantité incorrecte : saisissez un nombre entier de 1 à 10"},
        {"LIB", "", "Quantité incorrecte : saisissez un nombre entier de 1 à 10"},
        // Unreadable texts are refused whole, never taken as their first digits.
        {"LIB", "1e3", "Quantité incorrecte : saisissez un nombre entier de 1 à 10"},
        {"LIB", "NaN", "Quantité incorrecte : saisissez un nombre entier de 1 à 10"},
        {"LIB", "1,2,", "Quantité incorrecte : saisissez un nombre entier de 1 à 10"},
    };
    const QString before = snapshot();
    ScriptedMessages m;
    QV_suivilot* w = open();
    openStatusChange(m, kRef, QStringLiteral("01"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " / " + c.quantity);
        chooseStatus(QString::fromUtf8(c.status));
        type_into(w, QStringLiteral("txtqte"), QString::fromUtf8(c.quantity));
        click(w, QStringLiteral("cmdval_suivi"));
        EXPECT_EQ(m.last(), QString::fromUtf8(c.message));
        EXPECT_TRUE(find<QGroupBox>(w, QStringLiteral("Frame2"))->isVisible());
        EXPECT_EQ(snapshot(), before);
    }
    click(w, QStringLiteral("cmdabd_suivi"));
    EXPECT_FALSE(find<QGroupBox>(w, QStringLiteral("Frame2"))->isVisible());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(list()->rowCountShown(), 1);  // the reference and lot stay selected
    EXPECT_TRUE(find<QLineEdit>(w, QStringLiteral("selchrono"))->text().isEmpty());
}

TEST_F(SuivilotWindow, AStepWithFewerUnitsThanItsQuantityIsNotMoved) {
    db.execute(QStringLiteral("delete from strproduit where imm_art in ('23030009', '23030010')"));
    const QString before = snapshot();
    ScriptedMessages m;
    QV_suivilot* w = open();
    openStatusChange(m, kRef, QStringLiteral("01"));
    chooseStatus(QStringLiteral("LIB"));
    type_into(w, QStringLiteral("txtqte"), QStringLiteral("10"));
    click(w, QStringLiteral("cmdval_suivi"));
    EXPECT_EQ(m.last(), QStringLiteral("Ce lot ne compte que 8 produit(s) pour une quantité de 10 : "
                                       "ce changement de statut n'est pas enregistré"));
    EXPECT_FALSE(find<QGroupBox>(w, QStringLiteral("Frame2"))->isVisible());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SuivilotWindow, WithoutTheLotRightNoFrameOpensAndTheHandlersRefuse) {
    gv().droit_lot = QStringLiteral("N");
    ScriptedMessages m;
    QV_suivilot* w = open();
    m.answer(Answer::No);  // composition
    list()->activateRow(rowOf(kRef, QStringLiteral("01")));
    EXPECT_EQ(m.last(), QStringLiteral("vous n'êtes pas habilité pour modifier le statut d'un lot"));
    EXPECT_FALSE(find<QGroupBox>(w, QStringLiteral("Frame2"))->isVisible());
    EXPECT_FALSE(find<QGroupBox>(w, QStringLiteral("Frame3"))->isVisible());
    EXPECT_EQ(list()->rowCountShown(), 1);  // the sub-lot condition is dropped, the quantity kept

    // The right withdrawn while a frame is open: the handler itself refuses.
    const QString before = snapshot();
    gv().droit_lot = QStringLiteral("O");
    openStatusChange(m, kRef, QStringLiteral("01"));
    gv().droit_lot = QStringLiteral("N");
    chooseStatus(QStringLiteral("LIB"));
    click(w, QStringLiteral("cmdval_suivi"));
    EXPECT_EQ(m.last(), QStringLiteral("vous n'êtes pas habilité pour modifier le statut d'un lot"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SuivilotWindow, SelectionAndHeaderSort) {
    step(QStringLiteral("GEN-TIB-04"), QStringLiteral("T779"), "STK", "LIB", "01/01/2024", 1, "01", "01", "ENCOURS",
         QVariant());
    ScriptedMessages m;
    QV_suivilot* w = open();
    ASSERT_EQ(list()->rowCountShown(), 3);
    EXPECT_EQ(list()->valueAt(0, QStringLiteral("suivi_ref")).toString(), QStringLiteral("GEN-TIB-04"));
    // "Date" sorts in calendar order (by the key), 01/02/2023 before 15/03/2023 before 01/01/2024.
    list()->clickHeader(4);
    EXPECT_EQ(list()->valueAt(0, QStringLiteral("suivi_date")).toString(), QStringLiteral("01/02/2023"));
    EXPECT_EQ(list()->valueAt(2, QStringLiteral("suivi_date")).toString(), QStringLiteral("01/01/2024"));

    type_into(w, QStringLiteral("selarr"), QStringLiteral("LIB"));
    click(w, QStringLiteral("Cmdvisu"));
    EXPECT_EQ(list()->rowCountShown(), 2);
    list()->clickHeader(1);  // keeps the filter
    EXPECT_EQ(list()->rowCountShown(), 2);
    EXPECT_EQ(list()->valueAt(0, QStringLiteral("suivi_lot")).toString(), QStringLiteral("T778"));

    type_into(w, QStringLiteral("selarr"), QString());
    type_into(w, QStringLiteral("msksel"), QStringLiteral("15/03"));  // a date typed in part
    click(w, QStringLiteral("Cmdvisu"));
    EXPECT_EQ(list()->rowCountShown(), 0);
    type_into(w, QStringLiteral("msksel"), QStringLiteral("15/03/2023"));
    click(w, QStringLiteral("Cmdvisu"));
    EXPECT_EQ(list()->rowCountShown(), 1);
}

TEST_F(SuivilotWindow, CompositionGroupsUnitsBySterilisationAndExpiry) {
    // Two units without an expiry value at all: each is a group of its own.
    unit(QStringLiteral("23030011"), kRef, kLot, "QUA", "01", "02", "S101", QVariant());
    unit(QStringLiteral("23030012"), kRef, kLot, "QUA", "01", "02", "S101", QVariant());
    ScriptedMessages m;
    DataGrid* detail = openComposition(m);
    ASSERT_TRUE(detail->isVisible());
    QStringList groups;
    for (int r = 0; r < detail->rowCountShown(); ++r)
        groups << detail->valueAt(r, QStringLiteral("ste_tri")).toString() + u'/' +
                      detail->valueAt(r, QStringLiteral("per_tri")).toString() + u'=' +
                      detail->valueAt(r, QStringLiteral("qte_tri")).toString();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{QStringLiteral("S100/2028/03=6"), QStringLiteral("S101/2028/03=4"),
                                   QStringLiteral("S101/=1"), QStringLiteral("S101/=1")}));
    EXPECT_EQ(find<QLineEdit>(window, QStringLiteral("seldep"))->text(), QStringLiteral("QUA"));
    click(window, QStringLiteral("Cmdsortir"));
    EXPECT_FALSE(detail->isVisible());
}

// A user who does not work by zone follows the lot into the zones' files too, each group
// marked with its zone; a zone of the list without its file is named once. A zone user reads
// the main database.
TEST_F(SuivilotWindow, TheCompositionOfTheMainOfficeReadsEveryZoneFileEachGroupMarked) {
    db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'KOD', 'ZONE KOD'), "
                              "('Z', 'PEV', 'ZONE PEV')"));
    {
        kv::db::Database kod = kv::data::create_database(inst.data() + QStringLiteral("produit_KOD.mdb"),
                                                     *kv::data::registry().database(QStringLiteral("produit_zone.mdb")));
        for (const char* imm : {"23039001", "23039002"})
            kod.execute(QStringLiteral("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_dep, tes_vte, "
                                       "num_ste, dat_per, pro_li1) values (?, '20', ?, ?, 'QUA', 'O', 'S100', "
                                       "'2028/03', 'TIGE FEMORALE 12')"),
                        {QString::fromLatin1(imm), kRef, kLot});
    }
    auto groups = [](DataGrid* g) {
        QStringList out;
        for (int r = 0; r < g->rowCountShown(); ++r)
            out << g->valueAt(r, QStringLiteral("num_tri")).toString() + u'|' +
                       g->valueAt(r, QStringLiteral("ste_tri")).toString() + u'=' +
                       g->valueAt(r, QStringLiteral("qte_tri")).toString();
        out.sort();
        return out;
    };
    {
        ScriptedMessages m;
        DataGrid* detail = openComposition(m);
        ASSERT_TRUE(detail->isVisible());
        EXPECT_FALSE(detail->isColumnHidden(1));
        EXPECT_EQ(groups(detail), (QStringList{QStringLiteral("000|S100=6"), QStringLiteral("000|S101=4"),
                                               QStringLiteral("KOD|S100=2")}));
        EXPECT_EQ(m.last(), QStringLiteral("Base absente : produit_PEV.mdb (zone PEV)."));
        delete window.data();
    }
    inst.addProfile(QStringLiteral("ZKD"), QStringLiteral("KOD"), QStringLiteral("OOOOOO"));
    inst.addAccount(QStringLiteral("kod"), QStringLiteral("pw"), QStringLiteral("ZKD"), QStringLiteral("KOD"));
    inst.signIn(QStringLiteral("kod"));
    gv().droit_lot = QStringLiteral("O");
    ScriptedMessages m;
    DataGrid* detail = openComposition(m);
    EXPECT_TRUE(detail->isColumnHidden(1));
    EXPECT_EQ(groups(detail), (QStringList{QStringLiteral("|S100=6"), QStringLiteral("|S101=4")}));
}

TEST_F(SuivilotWindow, CompositionWithoutUnitsClosesTheWindowAndHandsTheReferenceBack) {
    gv().ref_sel = QStringLiteral("GEN-TIB-04");
    ScriptedMessages m;
    QV_suivilot* w = open();
    EXPECT_EQ(list()->rowCountShown(), 1);  // opened from the card: its reference only
    type_into(w, QStringLiteral("selref"), QStringLiteral("GEN-TIB-04"));
    m.answer(Answer::Yes);
    list()->activateRow(0);  // its units are still where they entered: none in "LIB"
    EXPECT_EQ(m.last(), QStringLiteral("Aucun produit correspondant à ce critère"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(gv().ref_sel, QStringLiteral("GEN-TIB-04"));
}

}  // namespace

// Two desks on one card of the company's parameters (an account of the chart, a commission
// rate, a reimbursement code): desk B opens the card for a change, desk A (another process of
// the program) changes one field of the same row and saves; desk B changes another field and
// saves. Desk B's save is refused, naming the row, desk A's change stays, and desk B's card
// shows the row as stored; saved again from there, both changes stand.
#include "platform/ui/datagrid.h"
#include "reference/QV_parlpp.h"
#include "reference/QV_partxrep.h"
#include "reference/QV_plan.h"
#include "shell/QV_variable.h"
#include "tests/support/card_desk.h"
#include "tests/support/support.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {
namespace {

class ParameterDesks : public ::testing::Test {
protected:
    void SetUp() override {
        reset_context();
        inst.signIn();
        mondrel = inst.open(QStringLiteral("mondrel.mdb"));
        compta = inst.open(QStringLiteral("compta.mdb"));
        for (const auto& [letter, code, label] :
             {std::tuple{"R", "001", "Marc Lemoine"}, std::tuple{"R", "002", "Sophie Garnier"},
              std::tuple{"A", "IMP", "Implants"}, std::tuple{"A", "ANC", "Ancillaires"}})
            mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)",
                            {QString::fromLatin1(letter), QString::fromLatin1(code), QString::fromUtf8(label)});
        // Each row beside a neighbour of its table.
        compta.execute("insert into strplan (cpt_aff, cpt_lib, cpt_edt) values ('411000', 'Clients', 'D'), "
                       "('401000', 'Fournisseurs', 'D')");
        mondrel.execute("insert into strtauxrep (c_rep, c_nom, c_ref, c_fam, c_tau) values "
                        "('001', 'Marc Lemoine', 'IMP', 'Implants', 4), ('001', 'Marc Lemoine', 'ANC', 'Ancillaires', 3)");
        mondrel.execute("insert into strlpp (lpp_code, lpp_lib, lpp_ttc, lpp_ancien) values "
                        "('3184480', 'GENOU', 1866.9, '-'), ('3102170', 'HANCHE', 635.33, '3100001')");
    }
    static ui::DataGrid* grid(QWidget* w, const char* name) { return find<ui::DataGrid>(w, QString::fromLatin1(name)); }
    static int rowOf(ui::DataGrid* g, const char* field, const QString& value, const char* field2 = nullptr,
                     const QString& value2 = QString()) {
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, QString::fromLatin1(field)).toString() == value &&
                (!field2 || g->valueAt(r, QString::fromLatin1(field2)).toString() == value2))
                return r;
        return -1;
    }

    Installation inst;
    ScriptedMessages msgs;
    db::Database mondrel, compta;
};

TEST_F(ParameterDesks, ACardLoadedBeforeAnotherDesksSaveIsRefusedAndShownAsStored) {
    struct Case {
        const char* card;
        const char* key;
        const char* fieldA;
        const char* valueA;
        std::function<QWidget*()> open;  // desk B's window on the card, opened for a change
        const char* boxA;
        QString shownA;                  // desk A's value as desk B's card shows it
        const char* boxB;
        QString typedB;
        QString query;                   // desk A's field | desk B's field, as stored
        QString afterA, afterBoth;
        QString refusal;
    };
    const Case cases[] = {
        {"compte", "411000", "cpt_lib", "Clients France",
         [&]() -> QWidget* {
             auto* w = new reference::QV_plan;
             w->show();
             grid(w, "DBGrid1")->setCurrentRecord(rowOf(grid(w, "DBGrid1"), "cpt_aff", "411000"));
             click(w, "CmdModifier");
             return w;
         },
         "txtlib", "Clients France", "txtlib", "Clients et comptes rattachés",
         "select cpt_lib from strplan where cpt_aff = '411000'", "Clients France", "Clients et comptes rattachés",
         "Le compte 411000 a été modifié sur un autre poste depuis son affichage : rien n'est enregistré ; il est "
         "affiché tel qu'il est maintenant."},
        {"taux", "001/IMP", "c_nom", "Marc LEMOINE",
         [&]() -> QWidget* {
             auto* w = new reference::QV_partxrep;
             w->show();
             grid(w, "DBGrid1")->activateRow(rowOf(grid(w, "DBGrid1"), "c_rep", "001", "c_ref", "IMP"));
             return w;
         },
         "txtnom", "Marc LEMOINE", "txttaux", "4,25",
         "select c_nom || '|' || c_tau from strtauxrep where c_rep = '001' and c_ref = 'IMP'", "Marc LEMOINE|4.0",
         "Marc LEMOINE|4.25",
         "Le taux du représentant 001 pour la famille IMP a été modifié sur un autre poste depuis son affichage : rien "
         "n'est enregistré ; il est affiché tel qu'il est maintenant."},
        {"lpp", "3184480", "lpp_ttc", "1900.5",
         [&]() -> QWidget* {
             auto* w = new reference::QV_parlpp;
             w->show();
             grid(w, "DBGrid2")->activateRow(rowOf(grid(w, "DBGrid2"), "lpp_code", "3184480"));
             return w;
         },
         "txtttc", "1900,50", "Txtlib", "GENOU, PROTHESE TOTALE",
         "select lpp_ttc || '|' || lpp_lib from strlpp where lpp_code = '3184480'", "1900.5|GENOU",
         "1900.5|GENOU, PROTHESE TOTALE",
         "Le code LPP 3184480 a été modifié sur un autre poste depuis son affichage : rien n'est enregistré ; il est "
         "affiché tel qu'il est maintenant."},
    };
    const auto field = [&](const QString& sql) {
        return (sql.contains("strplan") ? compta : mondrel).scalar(sql).toString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        std::unique_ptr<QWidget> w(c.open());
        ASSERT_TRUE(find<QLineEdit>(w.get(), c.boxB)->isVisible());
        ASSERT_EQ(save_at_another_desk(c.card, inst.data(), c.key, c.fieldA, c.valueA), "ok");
        ASSERT_EQ(field(c.query), c.afterA);

        type_into(w.get(), c.boxB, c.typedB);
        msgs.clear();
        click(w.get(), "cmdValide");
        EXPECT_EQ(msgs.texts(), QStringList{c.refusal});
        EXPECT_EQ(field(c.query), c.afterA);
        EXPECT_TRUE(find<QLineEdit>(w.get(), c.boxB)->isVisible());
        EXPECT_EQ(find<QLineEdit>(w.get(), c.boxA)->text(), c.shownA);

        type_into(w.get(), c.boxB, c.typedB);
        msgs.clear();
        click(w.get(), "cmdValide");
        EXPECT_EQ(msgs.texts().filter("autre poste"), QStringList());
        EXPECT_EQ(field(c.query), c.afterBoth);
    }
    // The neighbours are left as they were.
    EXPECT_EQ(compta.scalar("select cpt_lib from strplan where cpt_aff = '401000'").toString(), "Fournisseurs");
    EXPECT_EQ(mondrel.scalar("select c_tau from strtauxrep where c_ref = 'ANC'").toDouble(), 3);
    EXPECT_EQ(mondrel.scalar("select lpp_lib from strlpp where lpp_code = '3102170'").toString(), "HANCHE");
}

}  // namespace
}  // namespace kv::test

// Two desks on one reservation: desk B shows the reservation's card (its header, an equipment
// line, an intervention), desk A (another process of the program) changes one field of the
// same row and saves; desk B changes another field and saves. Desk B's save is refused,
// naming the row, desk A's change stays, and desk B's card shows the row as it is now stored;
// saved again from there, both changes stand.
#include "tests/reservation/resa_fixture.h"
#include "tests/support/card_desk.h"

#include <QAbstractItemView>

namespace kv::test::resa {
namespace {

class ResaCardDesks : public ResaCompany {
protected:
    void SetUp() override {
        ResaCompany::SetUp();
        const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
        r::ResaHeader h = header("000041", today(), today(2));
        h.nom_emetteur = "Dr MARTIN";
        no = r::create_reservation(resa, kod, h);
        r::add_material(resa, no, {"REF-A", "ANCILLAIRE", "000001", "ORTHOMED", true, "MEMO A"});
        r::add_material(resa, no, {"REF-B", "MOTEUR", "000002", "ARTICULA", true, "MEMO B"});
        r::add_intervention(resa, no, {today(3), "C01", "DR MARTIN", {"001", "", "", "", ""}});
        // A neighbour of the list, left alone.
        other = r::create_reservation(resa, kod, header("000042", today(), today(2)));
        r::add_material(resa, other, {"REF-A", "ANCILLAIRE", "000001", "ORTHOMED", true, "MEMO A"});
        r::maj_dispo(resa, no);
        w = open<r::QV_resa>();
    }
    ui::DataGrid* grid(const char* name) { return find<ui::DataGrid>(w, name); }
    void doubleClick(const char* name, const char* field, const QString& value) {
        ui::DataGrid* g = grid(name);
        int column = 0;
        while (column < g->model()->columnCount() && g->isColumnHidden(column)) ++column;
        for (int i = 0; i < g->rowCountShown(); ++i)
            if (g->valueAt(i, QString::fromLatin1(field)).toString() == value) return double_click_cell(g, i, column);
        ADD_FAILURE() << "no row " << value.toStdString() << " in " << name;
    }
    void openReservation() {
        w->charge_liste();
        doubleClick("DBGrid2", "resa_no", no);
        ASSERT_TRUE(find<QGroupBox>(w, "Frame1")->isVisible());
    }

    r::QV_resa* w = nullptr;
    QString no, other;
};

TEST_F(ResaCardDesks, ACardLoadedBeforeAnotherDesksSaveIsRefusedAndShownAsStored) {
    struct Case {
        const char* card;  // the other desk's card
        QString key;
        const char* fieldA;
        const char* valueA;
        std::function<void()> open;   // desk B shows the card
        std::function<void()> edit;   // desk B's change
        const char* save;             // desk B's button
        const char* frame;            // the card's frame, still shown after the refusal
        QString query;                // desk A's field | desk B's field, as stored
        QString before, afterA, afterBoth;
        std::function<QString()> shown;  // the two fields on desk B's card
        QString refusal;
    };
    const QString lineKey = QStringLiteral("mat_resa_num = '%1' and mat_resa_lig = '002'").arg(no);
    const QString interventionKey = QStringLiteral("int_resa_num = '%1' and int_resa_lig = '001'").arg(no);
    const Case cases[] = {
        {"materiel", no + "/002", "mat_memo", "A-DESK", [&] { doubleClick("DBGrid4", "mat_resa_lig", "002"); },
         [&] { type_into(w, "txtmat_ref", "REF-B9"); }, "cmdvalide_mat", "Frame7",
         "select mat_memo || '|' || mat_resa_ref from strmateriel where " + lineKey, "MEMO B|REF-B", "A-DESK|REF-B",
         "A-DESK|REF-B9",
         [&] { return find<QPlainTextEdit>(w, "txt_memo")->toPlainText() + "|" + find<QLineEdit>(w, "txtmat_ref")->text(); },
         "Le matériel 002 de la réservation " + no +
             " a été modifié sur un autre poste depuis son affichage : rien n'est enregistré ; il est affiché tel qu'il "
             "est maintenant."},
        {"intervention", no + "/001", "int_resa_mat2", "002", [&] { doubleClick("DBGrid3", "int_resa_lig", "001"); },
         [&] { type_into(w, "Mskdate_int", today(6)); }, "cmdvalide_int", "Frame6",
         "select int_resa_mat2 || '|' || int_resa_date from strintervention where " + interventionKey,
         "|" + today(3), "002|" + today(3), "002|" + today(6),
         [&] { return find<QComboBox>(w, "Combo6")->currentText().left(3) + "|" + find<ui::DateEdit>(w, "Mskdate_int")->text(); },
         "L'intervention 001 de la réservation " + no +
             " a été modifiée sur un autre poste depuis son affichage : rien n'est enregistré ; elle est affichée telle "
             "qu'elle est maintenant."},
        {"reservation", no, "resa_nom_emetteur", "Mme A-DESK", [] {}, [&] { type_into(w, "txtliv_lieu_nom", "BLOC B"); },
         "cmdvalide", "Frame1", "select resa_nom_emetteur || '|' || resa_liv_lieu_nom from strresa where resa_no = '" + no + "'",
         "Dr MARTIN|BLOC A", "Mme A-DESK|BLOC A", "Mme A-DESK|BLOC B",
         [&] { return find<QLineEdit>(w, "txtnom_emet")->text() + "|" + find<QLineEdit>(w, "txtliv_lieu_nom")->text(); },
         "La réservation " + no +
             " a été modifiée sur un autre poste depuis son affichage : rien n'est enregistré ; elle est affichée telle "
             "qu'elle est maintenant."},
    };
    const QString neighbour = field("select group_concat(resa_nom_emetteur || resa_liv_lieu_nom) from strresa where resa_no = ?", {other});
    openReservation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        c.open();
        ASSERT_TRUE(find<QGroupBox>(w, c.frame)->isVisible());
        ASSERT_EQ(field(c.query), c.before);

        ASSERT_EQ(save_at_another_desk(c.card, inst->data(), c.key, c.fieldA, c.valueA), "ok");
        ASSERT_EQ(field(c.query), c.afterA);

        c.edit();
        messages->clear();
        click(w, c.save);
        EXPECT_EQ(messages->texts(), QStringList{c.refusal});
        EXPECT_EQ(field(c.query), c.afterA);  // nothing of desk B's card, desk A's change kept
        EXPECT_TRUE(find<QGroupBox>(w, c.frame)->isVisible());
        EXPECT_EQ(c.shown(), c.afterA);  // the card as stored

        // Changed again on the card as it is now, with no other desk: saved as always.
        c.edit();
        messages->clear();
        click(w, c.save);
        EXPECT_EQ(messages->texts().filter("autre poste"), QStringList());
        EXPECT_EQ(field(c.query), c.afterBoth);
    }
    EXPECT_EQ(field("select group_concat(resa_nom_emetteur || resa_liv_lieu_nom) from strresa where resa_no = ?", {other}),
              neighbour);
}

// A reservation deleted at another desk is not brought back by a card that still shows it.
TEST_F(ResaCardDesks, AReservationDeletedAtAnotherDeskIsNotBroughtBack) {
    openReservation();
    ASSERT_TRUE(r::delete_reservation(resa, no));
    type_into(w, "txtliv_lieu_nom", "BLOC B");
    messages->clear();
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(),
              QStringList{"Cette réservation a été supprimée sur un autre poste : elle n'est pas enregistrée."});
    EXPECT_EQ(field("select resa_nom_clt || resa_liv_lieu_nom from strresa where resa_no = ?", {no}), "SUPPRIMEBLOC A");
}

}  // namespace
}  // namespace kv::test::resa

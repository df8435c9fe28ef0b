// The reservation window driven as a zone user does: a new reservation with two interventions
// and three equipment lines, changed, copied and deleted.
#include "tests/reservation/resa_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace kv::test::resa {
namespace {

class ResaWindow : public ResaCompany {
protected:
    r::QV_resa* w = nullptr;
    void SetUp() override {
        ResaCompany::SetUp();
        w = open<r::QV_resa>();
    }
    QGroupBox* frame(const char* name) { return find<QGroupBox>(w, name); }
    ui::DataGrid* grid(const char* name) { return find<ui::DataGrid>(w, name); }
    void typeLines(const char* name, const QStringList& lines) {
        auto* box = find<QPlainTextEdit>(w, name);
        focus_on(box);
        box->clear();
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) press_key(box, Qt::Key_Return);
            QTest::keyClicks(box, lines[i]);
        }
    }
    void addMaterial(const QString& supplier, const QString& ref, const QStringList& lib, bool dispo) {
        click(w, "Cmdajout_mat");
        ASSERT_TRUE(frame("Frame7")->isVisible());
        choose_entry(w, "Combo4", supplier);
        type_into(w, "txtmat_ref", ref);
        typeLines("txtmat_lib", lib);
        click(w, dispo ? "Option1_0" : "Option1_1");
        typeLines("txt_memo", {"MEMO " + ref});
        click(w, "cmdvalide_mat");
    }
    void addIntervention(const QString& date, const QString& surgeon, const QStringList& mats) {
        click(w, "Cmdajout_int");
        ASSERT_TRUE(frame("Frame6")->isVisible());
        type_into(w, "Mskdate_int", date);
        choose_entry(w, "Combo3", surgeon);
        for (int i = 0; i < mats.size(); ++i) choose_entry(w, QStringLiteral("Combo%1").arg(5 + i), mats[i]);
        click(w, "cmdvalide_int");
    }
};

// A new card left by its cancel arrow before it was saved asks nothing (there is no
// reservation whose requests could be printed) and writes nothing; the list is back.
TEST_F(ResaWindow, ANewCardCancelledBeforeItsSaveAsksNoPrintQuestion) {
    click(w, "cmdajout1");
    ASSERT_TRUE(frame("Frame1")->isVisible());
    type_into(w, "Mskdate", today());
    type_into(w, "txtnom_emet", "DR MARTIN");
    messages->clear();
    click(w, "cmdannule");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_FALSE(frame("Frame1")->isVisible());
    EXPECT_TRUE(grid("DBGrid2")->isVisible());
    EXPECT_EQ(field("select count(*) from strresa"), "0");
}

TEST_F(ResaWindow, AZoneUserMakesChangesCopiesAndDeletesAReservation) {
    EXPECT_EQ(w->windowTitle(), "Gestion des réservations");
    EXPECT_EQ(grid("DBGrid2")->rowCountShown(), 0);
    click(w, "cmdajout1");
    ASSERT_TRUE(frame("Frame1")->isVisible());
    EXPECT_FALSE(frame("Frame5")->isVisible());
    EXPECT_FALSE(frame("Frame8")->isVisible());
    // The pickers hold the clients of the user's zone only.
    auto* combo1 = find<QComboBox>(w, "Combo1");
    EXPECT_EQ(combo1->count(), 3);
    EXPECT_EQ(combo1->findText("000050 # CLINIQUE DE PEV # 69006 LYON"), -1);

    type_into(w, "Mskdate", today());
    type_into(w, "txtnom_emet", "DR MARTIN");
    type_into(w, "mskliv_date", today(1));
    type_into(w, "mskliv_heure", "14");
    EXPECT_EQ(find<QLineEdit>(w, "mskliv_heure")->text(), "14:00");
    type_into(w, "txtcde", "50");  // a client of another zone
    EXPECT_EQ(messages->last(), "ce code client n'existe pas");
    type_into(w, "txtcde", "41");
    EXPECT_EQ(find<QLineEdit>(w, "txtcde")->text(), "000041");
    EXPECT_EQ(combo1->currentText().left(6), "000041");
    EXPECT_EQ(find<QLineEdit>(w, "txtnom")->text(), "CLINIQUE DU PARC");
    EXPECT_EQ(find<QLineEdit>(w, "txtliv_lieu_num")->text(), "000041");
    EXPECT_EQ(find<QLineEdit>(w, "txtliv_lieu_ad1")->text(), "BLOC OPERATOIRE");
    EXPECT_EQ(find<QLineEdit>(w, "txtretour_lieu_ad2")->text(), "ACCUEIL");

    click(w, "cmdvalide");
    EXPECT_EQ(field("select group_concat(resa_no) from strresa"), "11000001");
    EXPECT_EQ(frame("Frame1")->title(), "Fiche de la réservation -- N° 11000001");
    EXPECT_FALSE(find<QPushButton>(w, "cmdannule")->isVisible());
    EXPECT_EQ(field("select resa_frs_dispo || resa_liv_heure || resa_retour_date || resa_retour_date_tri from strresa"),
              "N14:00__/__/____________");  // no pick-up date yet: its mask and the key of underscores
    ASSERT_TRUE(frame("Frame8")->isVisible());

    // Three equipment lines; a supplier typed rather than chosen is refused.
    click(w, "Cmdajout_mat");
    // The supplier list opens wide enough for every supplier whole.
    auto* suppliers = find<QComboBox>(w, "Combo4");
    for (int i = 0; i < suppliers->count(); ++i)
        EXPECT_GE(suppliers->view()->minimumWidth(), suppliers->fontMetrics().horizontalAdvance(suppliers->itemText(i)))
            << suppliers->itemText(i).toStdString();
    find<QComboBox>(w, "Combo4")->setEditText("ORTHOMED");
    type_into(w, "txtmat_ref", "REF-X");
    click(w, "cmdvalide_mat");
    EXPECT_EQ(messages->last(), " Veuillez sélectionner un fournisseur");
    typeLines("txtmat_lib", QStringList(10, "L"));
    choose_entry(w, "Combo4", "000002 # ARTICULA # 75016 PARIS");
    click(w, "cmdvalide_mat");
    EXPECT_EQ(messages->last(), "il y a trop de lignes dans le libellé - maxi 9");
    click(w, "cmdannule_mat");
    addMaterial("000001 # ORTHOMED # 69000 LYON", "REF-A", {"ANCILLAIRE", "BOITE 1"}, true);
    addMaterial("000002 # ARTICULA # 75016 PARIS", "REF-B", {"MOTEUR"}, false);
    addMaterial("000001 # ORTHOMED # 69000 LYON", "REF-C", {"IMPLANTS"}, true);
    EXPECT_EQ(field("select group_concat(mat_resa_lig || mat_frs_cod || mat_frs_nom || mat_frs_dispo, ',') from "
                    "(select * from strmateriel order by mat_resa_lig)"),
              "001000001ORTHOMEDO,002000002ARTICULAN,003000001ORTHOMEDO");
    EXPECT_EQ(field("select mat_resa_lib from strmateriel where mat_resa_lig = '001'"), "ANCILLAIRE\r\nBOITE 1");
    EXPECT_EQ(grid("DBGrid4")->rowCountShown(), 3);
    EXPECT_EQ(field("select resa_mat_ref from strresa"), "REF-A/ REF-B/ REF-C");

    // Two interventions; a line chosen twice in one intervention is taken once.
    click(w, "Cmdajout_int");
    type_into(w, "Mskdate_int", today(2));
    choose_entry(w, "Combo3", "C01 # DR MARTIN");
    choose_entry(w, "Combo5", "001 # REF-A");
    choose_entry(w, "Combo6", "001 # REF-A");
    choose_entry(w, "Combo7", "003 # REF-C");
    EXPECT_EQ(find<QComboBox>(w, "Combo6")->currentIndex(), 0);
    click(w, "cmdvalide_int");
    addIntervention(today(4), "C02 # DR DURAND", {"002 # REF-B"});
    EXPECT_EQ(field("select group_concat(int_resa_lig || int_resa_chirurgien || int_resa_mat1 || int_resa_mat2 || "
                    "int_resa_mat3 || int_ok_planning, ',') from (select * from strintervention order by rowid)"),
              "001C01001003O,002C02002N");
    EXPECT_EQ(grid("DBGrid3")->currentText("int_resa_lig"), "002");  // latest first
    // The card with its lists fits a laptop screen.
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    if (!qEnvironmentVariableIsEmpty("KV_RESA_CARD_SHOT")) w->grab().save(qEnvironmentVariable("KV_RESA_CARD_SHOT"));
    EXPECT_EQ(find<ui::DateEdit>(w, "mskretour_date")->text(), today(5));

    // Saving the stored reservation stores the pick-up, rolls up and leaves the card.
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Voulez-vous imprimer les demandes de réservations fournisseurs ? ");
    EXPECT_FALSE(frame("Frame1")->isVisible());
    EXPECT_EQ(field("select resa_retour_date || resa_frs_dispo from strresa"), today(5) + "N");
    ASSERT_EQ(grid("DBGrid2")->rowCountShown(), 1);

    // The copy: lines renumbered and not available, no intervention, shown on the card.
    grid("DBGrid2")->setCurrentRecord(0);
    click(w, "cmddup1");
    EXPECT_EQ(frame("Frame1")->title(), "Fiche de la réservation -- N° 11000002");
    EXPECT_EQ(w->xresa_no(), "11000002");
    EXPECT_EQ(grid("DBGrid4")->rowCountShown(), 3);
    EXPECT_EQ(grid("DBGrid3")->rowCountShown(), 0);
    EXPECT_EQ(field("select resa_liv_heure || resa_retour_date || resa_retour_date_tri from strresa "
                    "where resa_no = '11000002'"),
              "__:____/__/____________");
    EXPECT_EQ(field("select count(*) from strmateriel where mat_resa_num = '11000002' and mat_frs_dispo = 'N'"), "3");
    // Closing is refused while the card shows its lists.
    w->close();
    EXPECT_EQ(messages->last(), "Veuillez terminer votre saisie");
    EXPECT_TRUE(w->isVisible());
    click(w, "cmdannule");  // no loan requests
    ASSERT_EQ(grid("DBGrid2")->rowCountShown(), 2);
    EXPECT_EQ(grid("DBGrid2")->valueAt(0, "resa_no").toString(), "11000002");  // newest first

    // A click on "Date livraison" sorts by its key.
    click_header(grid("DBGrid2"), 7);
    // The deletion of the original, answered No then Yes.
    grid("DBGrid2")->setCurrentRecord(1);
    click(w, "cmdsup1");
    EXPECT_EQ(field("select count(*) from strresa where resa_nom_clt = 'SUPPRIME'"), "0");
    grid("DBGrid2")->setCurrentRecord(grid("DBGrid2")->valueAt(0, "resa_no").toString() == "11000001" ? 0 : 1);
    messages->answer(ui::Answer::Yes);
    click(w, "cmdsup");
    EXPECT_EQ(field("select resa_nom_clt from strresa where resa_no = '11000001'"), "SUPPRIME");
    EXPECT_EQ(field("select count(*) from strmateriel where mat_resa_num = '11000001'"), "0");
    EXPECT_EQ(field("select group_concat(int_resa_chirurgien_nom) from strintervention"), "SUPPRIME,SUPPRIME");
    ASSERT_EQ(grid("DBGrid2")->rowCountShown(), 1);
    EXPECT_EQ(grid("DBGrid2")->valueAt(0, "resa_no").toString(), "11000002");
    w->close();
    settle();
}

// A stored reservation opened from the list: a header field, an intervention and an equipment
// line changed through their cards, the neighbour reservation left as it was.
TEST_F(ResaWindow, AStoredReservationIsChangedInItsHeaderAnInterventionAndAnEquipmentLine) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    const QString no = r::create_reservation(resa, kod, header("000041", today(), today(1)));
    r::add_material(resa, no, {"REF-A", "ANCILLAIRE", "000001", "ORTHOMED", true, "MEMO A"});
    r::add_material(resa, no, {"REF-B", "MOTEUR", "000002", "ARTICULA", false, ""});
    r::add_intervention(resa, no, {today(2), "C01", "DR MARTIN", {"001", "", "", "", ""}});
    r::add_intervention(resa, no, {today(3), "C02", "DR DURAND", {"002", "", "", "", ""}});
    r::maj_dispo(resa, no);
    const QString other = r::create_reservation(resa, kod, header("000042", today(), today(2)));
    r::add_material(resa, other, {"REF-Z", "VIS", "000002", "ARTICULA", false, ""});
    r::add_intervention(resa, other, {today(3), "C01", "DR MARTIN", {"001", "", "", "", ""}});
    r::maj_dispo(resa, other);
    ASSERT_EQ(no, "11000001");
    const auto rows = [&](const QString& n) {
        return field("select group_concat(t, '|') from ("
                     "select resa_no || resa_nom_emetteur || resa_liv_heure || resa_retour_date || resa_mat_ref || "
                     "resa_frs_dispo as t from strresa where resa_no = ? union all "
                     "select int_resa_lig || int_resa_date || int_resa_chirurgien || coalesce(int_resa_mat1, '') || "
                     "coalesce(int_resa_mat2, '') || int_ok_planning from strintervention where int_resa_num = ? "
                     "union all select mat_resa_lig || mat_resa_ref || mat_frs_cod || mat_frs_dispo from strmateriel "
                     "where mat_resa_num = ?)",
                     {n, n, n});
    };
    const QString otherBefore = rows(other);
    EXPECT_EQ(field("select int_ok_planning from strintervention where int_resa_num = ? and int_resa_lig = '001'", {no}),
              "O");
    const auto shown = [](QTableView* g) {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c)) return c;
        return 0;
    };
    const auto rowOf = [](ui::DataGrid* g, const char* f, const QString& v) {
        for (int i = 0; i < g->rowCountShown(); ++i)
            if (g->valueAt(i, QString::fromLatin1(f)).toString() == v) return i;
        return -1;
    };

    w->charge_liste();
    ASSERT_EQ(grid("DBGrid2")->rowCountShown(), 2);
    const int at = rowOf(grid("DBGrid2"), "resa_no", no);
    ASSERT_GE(at, 0);
    double_click_cell(grid("DBGrid2"), at, shown(grid("DBGrid2")));
    ASSERT_TRUE(frame("Frame1")->isVisible());
    EXPECT_EQ(frame("Frame1")->title(), "Fiche de la réservation -- N° 11000001");
    EXPECT_EQ(find<QLineEdit>(w, "txtnom_emet")->text(), "DR MARTIN");
    EXPECT_EQ(grid("DBGrid3")->rowCountShown(), 2);
    EXPECT_EQ(grid("DBGrid4")->rowCountShown(), 2);

    // The header: the issuer and the delivery hour.
    type_into(w, "txtnom_emet", "DR DURAND");
    type_into(w, "mskliv_heure", "09");
    EXPECT_EQ(find<QLineEdit>(w, "mskliv_heure")->text(), "09:00");

    // The first intervention moved to a later day, with the second surgeon and both lines.
    const int i1 = rowOf(grid("DBGrid3"), "int_resa_lig", "001");
    ASSERT_GE(i1, 0);
    double_click_cell(grid("DBGrid3"), i1, shown(grid("DBGrid3")));
    ASSERT_TRUE(frame("Frame6")->isVisible());
    EXPECT_EQ(find<ui::DateEdit>(w, "Mskdate_int")->text(), today(2));
    EXPECT_EQ(find<QComboBox>(w, "Combo3")->currentText(), "C01 # DR MARTIN");
    EXPECT_EQ(find<QComboBox>(w, "Combo5")->currentText(), "001 # REF-A");
    type_into(w, "Mskdate_int", today(6));
    choose_entry(w, "Combo3", "C02 # DR DURAND");
    choose_entry(w, "Combo6", "002 # REF-B");
    click(w, "cmdvalide_int");
    EXPECT_FALSE(frame("Frame6")->isVisible());
    EXPECT_EQ(field("select int_resa_date || int_resa_date_tri || int_resa_chirurgien || int_resa_chirurgien_nom || "
                    "int_resa_mat1 || int_resa_mat2 || int_ok_planning from strintervention where int_resa_num = ? "
                    "and int_resa_lig = '001'",
                    {no}),
              today(6) + r::date_key(today(6)) + "C02DR DURAND001002N");  // REF-B is not available
    EXPECT_EQ(field("select count(*) from strintervention where int_resa_num = ?", {no}), "2");
    EXPECT_EQ(find<ui::DateEdit>(w, "mskretour_date")->text(), today(7));  // after the latest one
    EXPECT_EQ(grid("DBGrid3")->valueAt(0, "int_resa_lig").toString(), "001");  // latest first

    // The second intervention: its line taken out of the first slot, the other line put in
    // the second; the slot left empty is emptied in the row.
    const int i2 = rowOf(grid("DBGrid3"), "int_resa_lig", "002");
    ASSERT_GE(i2, 0);
    double_click_cell(grid("DBGrid3"), i2, shown(grid("DBGrid3")));
    ASSERT_TRUE(frame("Frame6")->isVisible());
    EXPECT_EQ(find<QComboBox>(w, "Combo5")->currentText(), "002 # REF-B");
    choose_entry(w, "Combo5", "999 # Choisir un materiel");
    choose_entry(w, "Combo6", "001 # REF-A");
    click(w, "cmdvalide_int");
    EXPECT_EQ(field("select int_resa_date || int_resa_chirurgien || '[' || coalesce(int_resa_mat1, 'NULL') || ']' || "
                    "int_resa_mat2 || int_ok_planning from strintervention where int_resa_num = ? and int_resa_lig = '002'",
                    {no}),
              today(3) + "C02[]001O");  // REF-A is available
    EXPECT_EQ(find<ui::DateEdit>(w, "mskretour_date")->text(), today(7));  // still after the latest

    // The second equipment line: another reference and supplier, two lines, now available.
    const int m2 = rowOf(grid("DBGrid4"), "mat_resa_lig", "002");
    ASSERT_GE(m2, 0);
    double_click_cell(grid("DBGrid4"), m2, shown(grid("DBGrid4")));
    ASSERT_TRUE(frame("Frame7")->isVisible());
    EXPECT_EQ(find<QLineEdit>(w, "txtmat_ref")->text(), "REF-B");
    EXPECT_EQ(find<QComboBox>(w, "Combo4")->currentText(), "000002 # ARTICULA # 75016 PARIS");
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_1")->isChecked());
    choose_entry(w, "Combo4", "000001 # ORTHOMED # 69000 LYON");
    type_into(w, "txtmat_ref", "REF-B2");
    typeLines("txtmat_lib", {"MOTEUR", "BATTERIE"});
    click(w, "Option1_0");
    typeLines("txt_memo", {"A RENDRE"});
    click(w, "cmdvalide_mat");
    EXPECT_FALSE(frame("Frame7")->isVisible());
    EXPECT_TRUE(frame("Frame8")->isVisible());
    EXPECT_EQ(field("select mat_resa_ref || '|' || mat_resa_lib || '|' || mat_frs_cod || mat_frs_nom || mat_frs_dispo || "
                    "'|' || mat_memo from strmateriel where mat_resa_num = ? and mat_resa_lig = '002'",
                    {no}),
              "REF-B2|MOTEUR\r\nBATTERIE|000001ORTHOMEDO|A RENDRE");
    EXPECT_EQ(field("select count(*) from strmateriel where mat_resa_num = ?", {no}), "2");
    // The roll-up: every line available, so the interventions and the reservation are.
    EXPECT_EQ(field("select group_concat(int_ok_planning, '') from (select * from strintervention where "
                    "int_resa_num = ? order by int_resa_lig)",
                    {no}),
              "OO");
    EXPECT_EQ(field("select resa_mat_ref || resa_frs_dispo from strresa where resa_no = ?", {no}), "REF-A/ REF-B2O");

    // The save writes the header and leaves the card.
    click(w, "cmdvalide");
    EXPECT_FALSE(frame("Frame1")->isVisible());
    EXPECT_EQ(field("select resa_nom_emetteur || resa_liv_heure || resa_retour_date || resa_date || resa_liv_date || "
                    "resa_num_clt from strresa where resa_no = ?",
                    {no}),
              "DR DURAND09:00" + today(7) + today() + today(1) + "000041");
    EXPECT_EQ(field("select count(*) from strresa"), "2");
    EXPECT_EQ(rows(other), otherBefore);
    ASSERT_EQ(grid("DBGrid2")->rowCountShown(), 2);
}

// The equipment's reference holds 20 characters: a 21st typed is refused with the box named,
// as is the end of a longer text pasted, and the line keeps what the box shows.
TEST_F(ResaWindow, TheEquipmentReferenceRefusesWhatGoesBeyondItsLength) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    const QString no = r::create_reservation(resa, kod, header("000041", today(), today(1)));
    w->charge_liste();
    ASSERT_EQ(grid("DBGrid2")->rowCountShown(), 1);
    double_click_cell(grid("DBGrid2"), 0, 1);
    ASSERT_TRUE(frame("Frame8")->isVisible());
    click(w, "Cmdajout_mat");
    ASSERT_TRUE(frame("Frame7")->isVisible());
    choose_entry(w, "Combo4", "000001 # ORTHOMED # 69000 LYON");
    const QString said = QStringLiteral("« Référence/Descriptif » prend au plus 20 caractères : ce qui dépasse n'est pas pris.");
    auto* ref = find<QLineEdit>(w, "txtmat_ref");
    messages->clear();
    focus_on(ref);
    QTest::keyClicks(ref, "ANCILLAIRE GENOU 123");  // 20 characters: nothing said
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    QTest::keyClicks(ref, "4");
    EXPECT_EQ(messages->texts(), QStringList{said});
    EXPECT_EQ(ref->text(), "ANCILLAIRE GENOU 123");
    // Pasted over the whole box, a longer text is taken up to the box's length, and said.
    messages->clear();
    QApplication::clipboard()->setText(QStringLiteral("MOTEUR ORTHOPEDIQUE 4000"));
    ref->selectAll();
    press_key(ref, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages->texts(), QStringList{said});
    EXPECT_EQ(ref->text(), "MOTEUR ORTHOPEDIQUE ");
    type_into(w, "txtmat_ref", "ANCILLAIRE GENOU 123");
    messages->clear();
    click(w, "cmdvalide_mat");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    EXPECT_EQ(field("select mat_resa_ref from strmateriel where mat_resa_num = ?", {no}), "ANCILLAIRE GENOU 123");
}

TEST_F(ResaWindow, TheCardsChecksRefuseBeforeAnythingIsWritten) {
    click(w, "cmdajout");
    type_into(w, "Mskdate", "31/02/2027");
    EXPECT_EQ(find<ui::DateEdit>(w, "Mskdate")->text(), "__/__/____");
    EXPECT_TRUE(find<ui::DateEdit>(w, "Mskdate")->hasFocus());
    type_into(w, "Mskdate", "10/03/2027");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "des zones obligatoires ne sont pas renseignées");
    type_into(w, "txtnom_emet", "DR MARTIN");
    type_into(w, "mskliv_date", "09/03/2027");
    for (const char* refused : {"24:00", "00:30", "12:75"}) {
        type_into(w, "mskliv_heure", refused);
        EXPECT_EQ(find<QLineEdit>(w, "mskliv_heure")->displayText(), "__:__") << refused;
    }
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Date de livraison < date de réservation");
    // A counter at the top of the zone's band: refused, nothing written, the counter kept.
    setCounter("numerotation_res_KOD.mdb", "20999999");
    type_into(w, "mskliv_date", "10/03/2027");
    click(w, "cmdvalide");
    EXPECT_TRUE(messages->last().contains("tranche de numéros de la zone")) << messages->last().toStdString();
    EXPECT_EQ(field("select count(*) from strresa"), "0");
    EXPECT_EQ(counter("numerotation_res_KOD.mdb"), "20999999");
    // A missing counter row: both refusals and the card left, with no print question for a
    // reservation that was never saved.
    inst->open("numerotation_res_KOD.mdb").execute("delete from strnumero");
    click(w, "cmdvalide");
    const QStringList t = messages->texts();
    ASSERT_GE(t.size(), 2);
    EXPECT_EQ(t[t.size() - 2], "la numérotation des réservations n'est pas paramétrée");
    EXPECT_EQ(t[t.size() - 1], "Opération abandonnée");
    EXPECT_EQ(field("select count(*) from strresa"), "0");
}

// The save checks the hour again: one put in the box without leaving it is taken only when it
// is an hour of the day.
TEST_F(ResaWindow, TheSaveChecksTheHourAgain) {
    const struct {
        const char* put;
        const char* stored;
    } cases[] = {{"99:99", "__:__"}, {"24:00", "__:__"}, {"08:3_", "__:__"}, {"08:__", "08:00"}, {"17:45", "17:45"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.put);
        click(w, "cmdajout1");
        type_into(w, "Mskdate", today());
        type_into(w, "txtnom_emet", "DR MARTIN");
        type_into(w, "mskliv_date", today(1));
        type_into(w, "txtcde", "41");
        find<QLineEdit>(w, "mskliv_heure")->setText(QString::fromLatin1(c.put));
        click(w, "cmdvalide");
        EXPECT_EQ(field("select resa_liv_heure from strresa order by rowid desc limit 1"), QString::fromLatin1(c.stored));
        click(w, "cmdvalide");  // the stored card saved again: back to the list
        ASSERT_FALSE(frame("Frame1")->isVisible());
    }
    EXPECT_EQ(field("select count(*) from strresa"), QString::number(std::size(cases)));
}

TEST_F(ResaWindow, AClickOnADateColumnSortsByItsKey) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    r::create_reservation(resa, kod, header("000041", "01/12/2026", "02/01/2027"));
    r::create_reservation(resa, kod, header("000041", "01/12/2026", "15/12/2026"));
    r::create_reservation(resa, r::number_request(inst->data(), {"N", "X", "ADM", ""}),
                          header("000050", "01/12/2026", "01/12/2026"));  // outside the band
    w->charge_liste();
    auto* list = grid("DBGrid2");
    ASSERT_EQ(list->rowCountShown(), 2);
    EXPECT_EQ(list->valueAt(0, "resa_no").toString(), "11000002");
    click_header(list, 7);  // "Date livraison"
    EXPECT_EQ(list->valueAt(0, "resa_liv_date").toString(), "15/12/2026");
    EXPECT_EQ(list->valueAt(1, "resa_liv_date").toString(), "02/01/2027");
    click_header(list, 10);  // "Lieu Livraison": the band stays
    EXPECT_EQ(list->rowCountShown(), 2);
}

// "Date retour" sorts by the pick-up's key: a reservation without a pick-up date has the key of
// underscores, which comes after every key of digits; the list shows its empty date and hour
// as their masks.
TEST_F(ResaWindow, AReservationWithoutAPickupDateSortsAfterTheDatedOnes) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    r::create_reservation(resa, kod, header("000041", "01/12/2026", "02/12/2026", "20/01/2027"));
    r::create_reservation(resa, kod, header("000041", "01/12/2026", "02/12/2026"));
    r::create_reservation(resa, kod, header("000041", "01/12/2026", "02/12/2026", "05/12/2026"));
    w->charge_liste();
    auto* list = grid("DBGrid2");
    ASSERT_EQ(list->rowCountShown(), 3);
    click_header(list, 12);  // "Date retour"
    QStringList order;
    for (int i = 0; i < 3; ++i)
        order << list->valueAt(i, "resa_no").toString() + " " + list->valueAt(i, "resa_retour_date").toString() + " " +
                     list->valueAt(i, "resa_liv_heure").toString();
    EXPECT_EQ(order, (QStringList{"11000003 05/12/2026 __:__", "11000001 20/01/2027 __:__", "11000002 __/__/____ __:__"}));
}

// The card typed by an operator with the mouse and the keys, dates left empty on the way: each
// text lands in the box the operator clicked or tabbed into, and a box left empty stores its mask.
TEST_F(ResaWindow, TheCardTypedInItsReadingOrderKeepsEachTextInItsBox) {
    const auto focused = [] {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    };
    const auto clickInto = [&](const char* name) {
        QWidget* box = find<QWidget>(w, name);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(focused(), name) << "the click did not reach " << name;
    };
    const auto typeHere = [&](const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); };
    const auto tab = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };

    click(w, "cmdajout1");
    ASSERT_EQ(focused(), "Mskdate");
    typeHere("10032027");
    clickInto("txtcde");  // a valid date does not take the click away
    typeHere("000042");
    tab();
    EXPECT_EQ(find<QLineEdit>(w, "txtcde")->text(), "000042");
    EXPECT_EQ(find<QLineEdit>(w, "txtnom")->text(), "CLINIQUE SANS FACTURE");
    EXPECT_EQ(find<QLineEdit>(w, "txtnom_emet")->text(), "");
    EXPECT_EQ(focused(), "Combo1");

    clickInto("mskliv_date");
    clickInto("txtnom_emet");  // the delivery date left empty lets the operator go
    typeHere("Dr ROUX");
    tab();
    EXPECT_EQ(focused(), "mskliv_date");
    typeHere("1103202");
    tab();  // a date not finished is refused: emptied, the operator stays in it
    EXPECT_EQ(focused(), "mskliv_date");
    EXPECT_EQ(find<ui::DateEdit>(w, "mskliv_date")->text(), "__/__/____");
    typeHere("11032027");
    tab();  // a valid date goes on to the hour
    EXPECT_EQ(focused(), "mskliv_heure");
    tab();  // the hour left empty
    EXPECT_EQ(focused(), "txtliv_lieu_num");
    click(w, "cmdvalide");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->last().toStdString();
    EXPECT_EQ(field("select resa_num_clt || '|' || resa_nom_emetteur || '|' || resa_date || '|' || resa_liv_date || "
                    "'|' || resa_liv_heure || '|' || resa_retour_date || '|' || resa_retour_date_tri from strresa"),
              "000042|Dr ROUX|10/03/2027|11/03/2027|__:__|__/__/____|________");

    // Shown again, the boxes stored empty show their masks.
    click(w, "cmdvalide");  // saved again: back to the list
    ASSERT_EQ(grid("DBGrid2")->rowCountShown(), 1);
    double_click_cell(grid("DBGrid2"), 0, 0);
    EXPECT_EQ(find<ui::DateEdit>(w, "mskretour_date")->text(), "__/__/____");
    EXPECT_EQ(find<QLineEdit>(w, "mskliv_heure")->displayText(), "__:__");
}

// The client chosen in its list while the request date is still empty is the one saved.
TEST_F(ResaWindow, AClientChosenInItsListBeforeTheDateIsTaken) {
    click(w, "cmdajout");
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "Mskdate");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);  // to the client name
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);  // to the client list
    auto* combo1 = find<QComboBox>(w, "Combo1");
    ASSERT_EQ(QApplication::focusWidget(), combo1);
    QTest::keyClick(combo1, Qt::Key_Home);
    while (combo1->currentText().left(6) != "000042" && combo1->currentIndex() < combo1->count() - 1)
        QTest::keyClick(combo1, Qt::Key_Down);
    QTest::keyClick(combo1, Qt::Key_Tab);
    EXPECT_EQ(find<QLineEdit>(w, "txtcde")->text(), "000042");
    EXPECT_EQ(find<QLineEdit>(w, "txtnom")->text(), "CLINIQUE SANS FACTURE");
    EXPECT_EQ(find<QLineEdit>(w, "txtliv_lieu_num")->text(), "000042");
    type_into(w, "Mskdate", today());
    type_into(w, "txtnom_emet", "DR MARTIN");
    type_into(w, "mskliv_date", today(1));
    click(w, "cmdvalide");
    EXPECT_EQ(field("select resa_num_clt || ' ' || resa_nom_clt from strresa"), "000042 CLINIQUE SANS FACTURE");
}

}  // namespace
}  // namespace kv::test::resa

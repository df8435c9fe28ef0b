// Load, the browse and entry states, add, modify, delete, and the card <-> row copies.
#include "master/QV_cltges.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kv::master {

namespace {

// Drives a client window that switches between a browse state built around the grid and an entry
// state built around the card. Loading opens the shared database, fills the selection lists and
// the card's pickers, then runs a first selection. Adding and modifying set a pair of global
// flags, where -1 means active, before filling the boxes from defaults or from a row. The boxes
// hold the card's values: radio groups and pickers are aligned to them after each fill, and
// ecrit_client gathers them into a row. Cancelling, like a completed deletion, reruns the
// selection and returns to browsing.
const QString kTambrix = QStringLiteral("TAMBRIX");

// The fields 2 to 29 have a box of their own and no default but the empty text.
bool plain_field(int index) { return index >= 1 && index <= 28; }

}  // namespace

QV_cltges::QV_cltges(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("QV_cltges"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Gestion des clients"));
    build();
    // The boxes of the card take at most what their fields hold.
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        kv::bind_box(it.value(), QStringLiteral("strclient"), it.key());
    load();
}

QV_cltges::~QV_cltges() = default;

// Db1 is opened first because the list fills and the selection read through it. An exception at
// any step goes to aff_erreur and skips the rest, so prepared_ is set only after a complete load.
void QV_cltges::load() {
    const GlobalContext& g = gv();
    try {
        Db1 = db::Database::open(QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb")),
                                 db::OpenMode::Shared);
        ui::busy_pointer();
        Frame10->hide();
        // Signals are blocked so that emptying the three selection boxes does not fire their
        // change handlers while the window is still loading.
        selnom->blockSignals(true);
        selcodd->blockSignals(true);
        selcodf->blockSignals(true);
        selnom->clear();
        selcodd->clear();
        selcodf->clear();
        selnom->blockSignals(false);
        selcodd->blockSignals(false);
        selcodf->blockSignals(false);

        remplit_sel_codes();
        remplit_sel_list(Combo30, QStringLiteral("999 # Toutes les familles"), QStringLiteral("C"));
        remplit_sel_list(Combo40, QStringLiteral("999 # Toutes les dépots"), QStringLiteral("D"));
        remplit_sel_list(Combo50, QStringLiteral("999 # Toutes les représentants"), QStringLiteral("R"));
        remplit_sel_rem();
        remplit_sel_zone();

        // For "CH" the language radios stand in for txtccmx. The box is hidden but still carries
        // the value, which setOptionsFromBoxes reads and ecrit_client rewrites.
        if (g.cod_ste == QLatin1String("CH")) {
            Option1_0->hide();
            Option1_1->setText(QStringLiteral("Suisse"));
            Frame10->show();
            Option4_0->setChecked(true);
            lblccmx->hide();
            txtccmx->hide();
        }
        // The same company test picks the source box of clt_ccmx in ecrit_client, so visibility
        // here and the choice there must change together.
        const bool tambrix = g.nom_ste == kTambrix;
        txtccmx->setVisible(!tambrix && g.cod_ste != QLatin1String("CH"));
        txtccmx_tbx->setVisible(tambrix);
        txtzone->setVisible(!tambrix);
        pZone_.combo->setVisible(!tambrix);
        lblzone->setVisible(!tambrix);
        CmdSupprime->setVisible(g.droit_supp != QLatin1String("N"));
        Combo70->setEnabled(g.zone_profil == QLatin1String("X"));

        remplit_listes();
        Option3_1->setChecked(true);
        selection_clients();
        // A selection that failed leaves the whole list in code order, as before any criterion.
        if (!Rs1.isOpen()) showList(QStringLiteral("select * from strclient order by clt_cod"), {});
        browseState();
        gv().aig_ajout_clt = 0;
        gv().aig_modif_clt = 0;
        prepared_ = true;
        ui::default_pointer();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Txtcod is enabled again here because CmdModifier_Click locks it for the length of a
// modification.
void QV_cltges::browseState() {
    Frame100->hide();
    DBGrid1->show();
    Frame3->show();
    Frame8->show();
    Txtcod->setEnabled(true);
}

void QV_cltges::entryState() {
    DBGrid1->hide();
    Frame3->hide();
    Frame8->hide();
    Frame100->show();
    txtnom->setFocus();
}

QString QV_cltges::gridCode() const { return DBGrid1->currentText(QStringLiteral("clt_cod")); }

void QV_cltges::cmdajout_Click() {
    try {
        // The flags must be set before init_client, which reads aig_ajout_clt to decide whether
        // the zone is forced to the operator's profile.
        gv().aig_ajout_clt = -1;
        gv().aig_modif_clt = 0;
        init_client();
        Txtcod->setText(propose_client_code(Db1, gv().cod_ste));
        entryState();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_cltges::CmdModifier_Click() {
    try {
        const QString code = gridCode();
        Txtcod->setText(code);
        // Should several rows carry the same code, the order by rowid makes the first of them the
        // one shown.
        db::Recordset rs = Db1.openRecordset(
            QStringLiteral("select * from strclient where clt_cod = ? order by rowid"), {code});
        if (rs.eof()) return;  // removed meanwhile by another workstation: nothing to show
        if (rs.text("clt_resp") == kDeletedMark) {
            ui::inform(QStringLiteral("Impossible cette fiche est supprimée"));
            return;
        }
        gv().aig_ajout_clt = 0;
        gv().aig_modif_clt = -1;
        // card_ takes the row as it was read, before the operator can change anything in the
        // boxes.
        card_ = client_card(rs);
        lit_client(rs);
        entryState();
        // The code identifies the row being modified, so it cannot be edited until browseState
        // unlocks it.
        Txtcod->setEnabled(false);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_cltges::CmdSupprime_Click() {
    try {
        // The right is checked here, not only by hiding the button.
        if (gv().droit_supp == QLatin1String("N")) {
            ui::inform(QStringLiteral("Vous n'avez pas le droit de supprimer un client."));
            return;
        }
        const QString code = gridCode();
        if (code.isEmpty()) return;
        Txtcod->setText(code);
        if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer le client ") + code +
                            QStringLiteral(" ? "))) {
            cmdannule_Click();
            return;
        }
        // Answering no here does not cancel: yes goes to soft_delete_client, no to delete_client.
        // Only the previous question lets the operator back out.
        if (ui::ask_yes_no(QStringLiteral("Voulez-vous conserver cette fiche pour la compta? ")))
            soft_delete_client(Db1, code);
        else
            delete_client(Db1, code);
        cmdannule_Click();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Also the common way out after a deletion or a duplicate code: rerunning the selection brings the
// grid up to date before it is shown again. The add and modify flags are not reset here, which is
// why Txtcod_LostFocus tests Frame100 first.
void QV_cltges::cmdannule_Click() {
    ui::default_pointer();
    selection_clients();
    browseState();
}

void QV_cltges::CmdQuitte_Click() { close(); }

void QV_cltges::Txtcod_LostFocus() {
    if (Frame100->isHidden()) return;
    if (gv().aig_ajout_clt != -1 && gv().aig_modif_clt != -1) return;
    // The code is put through mask_code before the lookup, the same form ecrit_client writes, so
    // the duplicate test compares like with like. The test applies to additions only, since a
    // modified client's code already exists.
    Txtcod->setText(mask_code(Txtcod->text()));
    if (gv().aig_ajout_clt == -1 && client_exists(Db1, Txtcod->text())) {
        ui::inform(QStringLiteral("Ce code existe déjà"));
        cmdannule_Click();
    }
}

void QV_cltges::DBGrid1_HeadClick(int column) {
    const QString field = client_column_field(column);
    if (field.isEmpty()) return;
    // The sort reuses the current filter with its parameters, so the same clients stay listed in
    // another order. req_edition receives the filter without the order by clause.
    showList(req_clt.filter + QStringLiteral(" order by ") + field, req_clt.params);
    req_edition = req_clt.filter;
    req_edition_params = req_clt.params;
}

// Maps the checked button's id to its letter, for example id 2 to "I". With no button checked,
// checkedId gives -1 and the box keeps its text.
void QV_cltges::Option1_Click() {
    static const char* values[] = {"M", "N", "I", "O"};
    const int id = Option1->checkedId();
    if (id >= 0 && id < 4) Txtexp->setText(QString::fromLatin1(values[id]));
}

void QV_cltges::Option2_Click() {
    if (Option2_1->isChecked()) txtfac->setText(QStringLiteral("N"));
    else if (Option2_0->isChecked()) txtfac->setText(QStringLiteral("O"));
}

// Every card starts from its own values: the option groups and the pickers show what the
// boxes hold, never the choices of the card shown before.
void QV_cltges::setOptionsFromBoxes() {
    for (QButtonGroup* g : {Option1, Option2, Option4}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while the group is cleared.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons()) b->setChecked(false);
        g->setExclusive(true);
    }
    const QString exp = Txtexp->text();
    // A value outside these four letters leaves the group with nothing checked, and Option1_Click
    // then leaves the box as it is when the card is written.
    if (exp == QLatin1String("O")) Option1_3->setChecked(true);
    else if (exp == QLatin1String("N")) Option1_1->setChecked(true);
    else if (exp == QLatin1String("M")) Option1_0->setChecked(true);
    else if (exp == QLatin1String("I")) Option1_2->setChecked(true);
    if (txtfac->text() == QLatin1String("O")) Option2_0->setChecked(true);
    else if (txtfac->text() == QLatin1String("N")) Option2_1->setChecked(true);
    if (gv().cod_ste == QLatin1String("CH")) {
        const QString lang = txtccmx->text();
        (lang.isEmpty() || lang == QLatin1String("FR") ? Option4_0 : Option4_1)->setChecked(true);
    }
}

void QV_cltges::init_client() {
    const QStringList& fields = client_fields();
    for (int i = 0; i < fields.size(); ++i)
        if (plain_field(i)) boxes_.value(fields.at(i))->clear();
    Txtrglt->setText(QStringLiteral("01"));
    Txtexp->setText(QStringLiteral("N"));
    for (QLineEdit* e : {Txtcdf, Txtcdsf, Txtrep, txtzone}) e->setText(QStringLiteral("000"));
    Txtcrem->setText(QStringLiteral("0"));
    txtmemo->clear();
    Check5->setChecked(false);
    Check6->setChecked(false);
    txtfac->setText(QStringLiteral("O"));
    txtcpt->clear();
    txtccmx->clear();
    txtccmx_tbx->clear();
    // The zone is unlocked first because an earlier addition may have locked it. With a profile of
    // "012", say, an addition then gets "012" in the box, and both box and picker are disabled.
    txtzone->setEnabled(true);
    pZone_.combo->setEnabled(true);
    const GlobalContext& g = gv();
    if (g.zone_profil != QLatin1String("X") && g.aig_ajout_clt == -1) {
        txtzone->setText(g.zone_profil);
        txtzone->setEnabled(false);
        pZone_.combo->setEnabled(false);
    }
    // These two calls come last because they read the boxes filled above.
    setOptionsFromBoxes();
    cherche_all();
}

void QV_cltges::lit_client(const db::Recordset& rs) {
    // Starting from the defaults means a null column shows its default, not the previous card's
    // text: a null clt_fac leaves "O".
    init_client();
    Txtcod->setText(rs.text("clt_cod"));
    const QStringList& fields = client_fields();
    for (int i = 1; i <= 29; ++i) {
        const QVariant v = rs.value(fields.at(i));
        if (!v.isNull()) boxes_.value(fields.at(i))->setText(v.toString());
    }
    auto take = [&rs](const char* field, QLineEdit* box) {
        const QVariant v = rs.value(QString::fromLatin1(field));
        if (!v.isNull()) box->setText(v.toString());
    };
    if (!rs.value(QStringLiteral("clt_memo")).isNull()) txtmemo->setPlainText(rs.text("clt_memo"));
    take("clt_exp", Txtexp);
    take("clt_fam", Txtcdf);
    take("clt_dep", Txtcdsf);
    take("clt_rep", Txtrep);
    take("clt_rem", Txtcrem);
    // Only "O" ticks the box; null or any other text leaves it clear.
    Check6->setChecked(rs.text("clt_rbl") == QLatin1String("O"));
    Check5->setChecked(rs.text("clt_edtr") == QLatin1String("O"));
    take("clt_cpt", txtcpt);
    take("clt_fac", txtfac);
    txtccmx->clear();
    txtccmx_tbx->clear();
    if (!rs.value(QStringLiteral("clt_ccmx")).isNull()) {
        // Both boxes receive the value, so whichever one ecrit_client reads holds it.
        txtccmx->setText(rs.text("clt_ccmx"));
        txtccmx_tbx->setText(rs.text("clt_ccmx"));
    }
    take("clt_zone", txtzone);
    // A column holding empty text, unlike a null one, has overwritten the default, so "000" is put
    // back; the pickers' "Non défini" entry carries that code.
    for (QLineEdit* e : {txtzone, Txtrep, Txtcdf, Txtcdsf})
        if (e->text().isEmpty()) e->setText(QStringLiteral("000"));
    setOptionsFromBoxes();
    cherche_all();
}

ClientRow QV_cltges::ecrit_client() {
    // The radio choices are copied into their boxes first, because the row is built from box
    // texts.
    Option1_Click();
    Option2_Click();
    ClientRow row;
    const QStringList& fields = client_fields();
    // Each of the first 35 fields needs an entry in boxes_: a missing key would yield a null
    // pointer, dereferenced here. The fields with their own rule are set after this loop.
    for (int i = 0; i <= 34; ++i) row.insert(fields.at(i), boxes_.value(fields.at(i))->text());
    row.insert(QStringLiteral("clt_cod"), mask_code(Txtcod->text()));
    row.insert(QStringLiteral("clt_rbl"), Check6->isChecked() ? QStringLiteral("O") : QStringLiteral("N"));
    row.insert(QStringLiteral("clt_edtr"), Check5->isChecked() ? QStringLiteral("O") : QStringLiteral("N"));
    // clt_cpt is written from the client code, not from txtcpt.
    row.insert(QStringLiteral("clt_cpt"), mask_code(Txtcod->text()));
    row.insert(QStringLiteral("clt_memo"), txtmemo->toPlainText());
    // The language has to reach txtccmx before clt_ccmx is taken from it just below.
    if (gv().cod_ste == QLatin1String("CH")) {
        if (Option4_0->isChecked()) txtccmx->setText(QStringLiteral("FR"));
        else if (Option4_1->isChecked()) txtccmx->setText(QStringLiteral("DE"));
    }
    row.insert(QStringLiteral("clt_ccmx"),
               (gv().nom_ste == kTambrix ? txtccmx_tbx : txtccmx)->text().trimmed());
    row.insert(QStringLiteral("clt_fac"), txtfac->text());
    row.insert(QStringLiteral("clt_zone"), txtzone->text());
    return row;
}

}  // namespace kv::master

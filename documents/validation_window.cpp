/*
 * Takes a client document from its written header to what follows it, by filling the window's
 * hand-off hooks so that the window calls back here. A commit enters at valide_document, which
 * prints at the final stage and, for a transfer note that replaces another, runs a take-over by
 * lines or by units. Invoicing is a loop: list the client's notes, integrate the row activated,
 * ask for another, then show the footer. The steps share the window's fields, the gv() globals and
 * noteDb_, and gv().num_btr_anc decides which take-over runs.
 */
#include "documents/validation_window.h"

#include "data/entries_in_progress.h"
#include "documents/QV_facges.h"
#include "documents/facges_header_rules.h"
#include "documents/line_units.h"
#include "documents/validation_commit.h"
#include "documents/validation_transfer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/desk_entry.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::documents {

namespace {

// Name of the dynamic property that holds the attached validation; validation_of reads it, which
// is how attach_validation knows that the window already has one.
constexpr const char* kValidationProperty = "kv_validation";

// Where units are looked up, read from the window at the moment of the call. Button 0 gives the
// client's depot and the main one, 1 the client's alone; any other id, including the -1 of a group
// with nothing checked, gives the main depot.
UnitScope vwin_scope(const QV_facges& w) {
    UnitScope s;
    s.dataFolder = gv().chemin_data;
    s.droitZone = gv().droit_zone;
    s.zone = w.x_clt_zone.isEmpty() ? kMainZone : w.x_clt_zone;
    const int option = w.Option1->checkedId();
    s.option = option == 0 ? DepotOption::ClientAndMain : option == 1 ? DepotOption::ClientOnly : DepotOption::MainOnly;
    return s;
}

// True at the final stage: Frame9 is showing, or a transfer note is on tab 2. Both the rewrite and
// the end of the commit ask this, so a change here moves the two together.
bool vwin_completing(const QV_facges& w) {
    return w.Frame9->isVisible() || (w.kind() && w.kind()->is("BTR") && w.selected_tab() == 2);
}

// The values are matched to NewTransferNote by position and all are strings, so a swapped pair
// would still compile and put, say, the depot in the patient's place.
NewTransferNote vwin_new_note(const QV_facges& w) {
    return {w.txtno->text(), w.Mskfdat->text(), w.txtcde->text(), w.txtnom->text(), w.txtdep->text(), w.txtpat->text()};
}

// The error of a validation step, as the commit reports it.
void vwin_error(QV_facges* w, const std::exception& e) { w->header_error(QStringLiteral("err_valid:"), e); }

}  // namespace

// The window is the parent, so this object is destroyed with it and the lambdas stored in its
// hooks need no unhooking of their own.
FacgesValidation::FacgesValidation(QV_facges* window) : QObject(window), w_(window) {
    w_->valide_document = [this] { valide_document(); };
    w_->liste_bl_a_facturer = [this] { liste_a_facturer(NoteKind::Delivery); };
    w_->liste_bt_a_facturer = [this] { liste_a_facturer(NoteKind::Transfer); };
    w_->genere_cde_fou = [this] { genere_cde_fou(); };
    // Grid activations arrive from Qt's event loop, which must not see an exception, so integre is
    // called behind this catch.
    const auto trapped = [this](NoteKind kind, int row) {
        try {
            integre(kind, row);
        } catch (const std::exception& e) {
            // integre turns the pointer busy before it touches the databases; a throw on the way
            // would otherwise leave it so.
            ui::default_pointer();
            aff_erreur(e);
        }
    };
    connect(w_->DBGrid5, &ui::DataGrid::rowActivated, this, [trapped](int row) { trapped(NoteKind::Delivery, row); });
    connect(w_->DBGrid6, &ui::DataGrid::rowActivated, this, [trapped](int row) { trapped(NoteKind::Transfer, row); });
    // The old note of a take-over is the caller's for one load of the window only.
    connect(w_, &QObject::destroyed, [] { gv().num_btr_anc.clear(); });
}

// ---- the end of a commit ----------------------------------------------------------------------

void FacgesValidation::valide_document() {
    auto& g = gv();
    try {
        // Read before anything is hidden: hiding Frame9 below would change the answer for a
        // document that is not a transfer note.
        const bool completing = vwin_completing(*w_);
        if (completing) {
            // The final stage: the header (and the zone moves) are written.
            w_->Frame1->hide();
            w_->Frame9->hide();
            w_->DBGrid4->show();
            g.aig_modif = 0;
            g.aig_ajout = 0;
            // The header is queried again so that Data3 and Rs3 hold the row as stored. The table
            // name cannot be a bound parameter and goes in through arg; the number is bound.
            w_->Data3.set(w_->Db2, QStringLiteral("select * from %1 where fac_no = ?").arg(w_->kind()->header_table),
                          {w_->txtno->text()});
            w_->Data3.refresh();
            w_->Rs3 = w_->Data3.recordset;
            imprime_document();
            // Company QX hands a document made for another window back with its edition: the
            // caller closes this window (num_orig is set), nothing more is shown here.
            const bool group = w_->xtypdoc == QLatin1String("LIV") || w_->xtypdoc == QLatin1String("FAC");
            // This leaves before the take-over and the header refresh below. A LIV or FAC document
            // of the same company carries on, even with num_orig set.
            if (g.cod_ste == QLatin1String("QX") && !group && !g.num_orig.isEmpty()) return;
        }
        // Tested at each commit of a transfer note, not just the final one: a number in
        // txtno_bl_trs is what asks for a take-over.
        if (w_->kind() && w_->kind()->is("BTR") && !w_->txtno_bl_trs->text().isEmpty()) {
            // Without an old number from the caller the replaced note's lines are copied; with
            // one, its units are taken one by one.
            if (g.num_btr_anc.isEmpty()) {
                w_->DBGrid4->hide();
                reprend_lignes_bt();
            } else {
                reprend_unites_bt();
            }
            // The take-over wrote to the database behind the window's recordset, so this ending
            // queries the header again, where the plain ending below just has the window reread
            // it.
            closing_refresh();
            return;
        }
        g.aig_modif = 0;
        ui::default_pointer();
        w_->DBGrid4->show();
        w_->relit_entete();
    } catch (const std::exception& e) {
        vwin_error(w_, e);
    }
}

// Shared ending of both take-overs. It runs after their messages, and an exception in a take-over
// skips it, so the modification flag is then left as it was.
void FacgesValidation::closing_refresh() {
    w_->Data3.set(w_->Db2, QStringLiteral("select * from %1 where fac_no = ?").arg(w_->kind()->header_table),
                  {w_->txtno->text()});
    w_->Data3.refresh();
    w_->Rs3 = w_->Data3.recordset;
    gv().aig_modif = 0;
    ui::default_pointer();
    w_->DBGrid4->show();
    w_->relit_entete();
}

// The edition is opened by name and takes no document argument, so the globals must be set before
// the open. First and last number are the same: the range is this one document.
void FacgesValidation::imprime_document() {
    auto& g = gv();
    const QString number = w_->txtno->text();
    g.num_doc = number;
    g.num_deb = number;
    g.num_fin = number;
    g.mode_edt = QStringLiteral("EDT");
    const QString kind = w_->kind() ? w_->kind()->rules : w_->xtypdoc;
    // The question is put to the user just for the kinds and companies that commit_asks_barcode
    // accepts; for others the && stops first and barcode is false.
    const bool barcode =
        commit_asks_barcode(kind, g.cod_ste) && ui::ask_yes_no(QStringLiteral("Edition Code Barre? "));
    WindowRegistry::instance().open(commit_edition(kind, g.cod_ste, g.nom_ste, barcode));
}

// Everything the transfer needs is copied from the window and the globals into one input, so the
// function that writes knows neither of them.
void FacgesValidation::reprend_lignes_bt() {
    const auto& g = gv();
    DepotTransferInput in;
    in.note = vwin_new_note(*w_);
    in.oldNumber = w_->txtno_bl_trs->text();
    in.companyName = g.nom_ste;
    in.dataFolder = g.chemin_data;
    in.droitZone = g.droit_zone;
    in.zoneProfil = g.zone_profil;
    in.clientDepotOption = w_->Option1->checkedId() == 1;
    in.zoneDepart = w_->x_clt_zone_depart;
    in.zone = w_->x_clt_zone;
    const TransferResult r = take_over_transfer_lines(w_->Db2, w_->Db1, in);
    // The pointer goes back to normal before the messages, which wait for the user.
    ui::default_pointer();
    for (const QString& m : r.messages) ui::inform(m);
}

// The old number comes from gv().num_btr_anc, not from txtno_bl_trs: that box only has to be
// filled for valide_document to come here, and typing another number in it does not change the
// units taken.
void FacgesValidation::reprend_unites_bt() {
    const TransferResult r =
        take_over_transfer_units(w_->Db2, w_->Db1, vwin_new_note(*w_), gv().num_btr_anc);
    ui::default_pointer();
    for (const QString& m : r.messages) ui::inform(m);
}

// Called once by attach_validation, so the company, the old number and the window's document type
// must be set before the validation is attached. If one does not match, nothing happens.
void FacgesValidation::start_unit_take_over() {
    auto& g = gv();
    if (g.cod_ste != QLatin1String("ZK") || g.num_btr_anc.isEmpty() || w_->xtypdoc != QLatin1String("BTR")) return;
    QString depot;
    // An old note a live desk still types is taken over once its entry there is done.
    if (const auto held = entry_held_at_another_desk({data::entry_kinds::transferNote, g.num_btr_anc})) {
        ui::inform(data::entry_held_text(*held) +
                   QStringLiteral(" : ses produits ne peuvent pas être repris tant que sa saisie n'y est pas terminée."));
        return;
    }
    // This count serves to refuse an empty take-over before a document is opened, and it also
    // fetches the depot shown below. No unit is changed here.
    if (old_note_units(w_->Db1, g.num_btr_anc, &depot) == 0) {
        ui::inform(QStringLiteral("Aucun BL à générer"));
        return;
    }
    // The new document opens as from its button: the list's controls are left first (their
    // leave rules run before, not in the middle of the opening).
    w_->cmdajout2->setFocus(Qt::OtherFocusReason);
    // These two boxes prepare the later commit: valide_document sees the number in txtno_bl_trs
    // and, as num_btr_anc is set too, takes the units.
    w_->txtdep_bl_trs->setText(depot);
    w_->txtno_bl_trs->setText(g.num_btr_anc);
    w_->nouveau_document();
}

// ---- invoicing of notes --------------------------------------------------------------------

void FacgesValidation::liste_a_facturer(NoteKind kind) {
    const bool delivery = kind == NoteKind::Delivery;
    // Opened anew for each list, as delivery and transfer notes may be in different databases, and
    // kept in noteDb_ for the integration of the row chosen.
    noteDb_ = db::Database::open(QDir(gv().chemin_data).filePath(note_database_name(kind)));
    // A note in entry at a live desk is not offered: it is named with that desk.
    QStringList leftOut;
    std::vector<HeldNote> held = held_notes(noteDb_, w_->txtcde->text(), kind, gv().chemin_app);
    std::vector<data::EntryInProgress> records;
    for (const HeldNote& h : held) records.push_back(h.record);
    // When the user agrees to end some entries, the held notes are read again, so that a note just
    // released is neither announced nor left out.
    if (!records.empty() && offer_to_end_records(records))
        held = held_notes(noteDb_, w_->txtcde->text(), kind, gv().chemin_app);
    for (const HeldNote& h : held) {
        ui::default_pointer();
        ui::inform(h.text + QStringLiteral(" : il n'est pas proposé à la facturation tant que sa saisie n'y est pas terminée."));
        leftOut << h.number;
    }
    db::Recordset rs = open_notes(noteDb_, w_->txtcde->text(), leftOut);
    if (rs.eof()) {
        ui::inform(delivery ? QStringLiteral("Aucun Bon de Livraison pour ce client")
                            : QStringLiteral("Aucon Bon de Transfert pour ce client"));
        return;
    }
    ui::DataGrid* grid = delivery ? w_->DBGrid5 : w_->DBGrid6;
    // integre finds the chosen note by the column name fac_no, so that column has to stay in the
    // list.
    grid->setColumns({{QStringLiteral("fac_aa"), QStringLiteral("Année"), 50, false},
                      {QStringLiteral("fac_no"), QStringLiteral("N° "), 70, false},
                      {QStringLiteral("fac_clt"), QStringLiteral("N° Client"), 70, false},
                      {QStringLiteral("fac_nom"), QStringLiteral("Nom du Client"), 200, false},
                      {QStringLiteral("fac_ttc"), QStringLiteral("Mont TTC"), 90, false},
                      {QStringLiteral("fac_ht"), QStringLiteral("Mont HT"), 90, false},
                      {QStringLiteral("fac_refc"), QStringLiteral("Ref Commande"), 110, false},
                      {QStringLiteral("fac_datc"), QStringLiteral("Commande"), 80, false},
                      {QStringLiteral("fac_datf"), QStringLiteral("Date Document"), 0, false}});
    grid->bind(rs);
    if (delivery) w_->DBGrid6->hide();
    grid->show();
}

void FacgesValidation::integre(NoteKind kind, int row) {
    auto& g = gv();
    const bool delivery = kind == NoteKind::Delivery;
    ui::DataGrid* grid = delivery ? w_->DBGrid5 : w_->DBGrid6;
    ui::busy_pointer();
    const QString number = grid->valueAt(row, QStringLiteral("fac_no")).toString();
    const QString question = (delivery ? QStringLiteral("êtes-vous sûr de vouloir facturer ce Bon de Livraison n° ")
                                       : QStringLiteral("êtes-vous sûr de vouloir facturer ce Bon de Transfert n° ")) +
                             number + QStringLiteral(" ?");
    // A refusal still goes through end_integration, which offers another note, so answering no
    // here does not by itself end the invoicing.
    if (!ui::ask_yes_no(question)) {
        end_integration(kind);
        return;
    }
    // A delivery note's units are looked up with the client's depot selected.
    if (delivery) w_->Option1_[1]->setChecked(true);
    Integration in;
    in.invoiceNo = w_->txtno->text();
    in.invoiceDate = w_->Mskfdat->text();
    in.noteNo = number;
    in.kind = kind;
    in.mondrelPath = w_->Db1.path();
    // vwin_scope reads the depot option, so this must come after the selection made above for a
    // delivery note; earlier, the path could be that of another depot's database.
    in.productPath = product_database_path(w_->Db1, vwin_scope(*w_));
    in.programFolder = g.chemin_app;
    if (!noteDb_.isOpen()) noteDb_ = db::Database::open(QDir(g.chemin_data).filePath(note_database_name(kind)));
    const IntegrationResult r = integrate_note(w_->Db2, noteDb_, in);
    if (r.outcome != IntegrationResult::Outcome::Integrated) {
        ui::default_pointer();
        ui::inform(r.message);
        // In these two cases the list on screen is out of date, so it is built again. After other
        // failures the grid stays as it is for another choice.
        if (r.outcome == IntegrationResult::Outcome::AlreadyInvoiced ||
            r.outcome == IntegrationResult::Outcome::HeldElsewhere)
            liste_a_facturer(kind);
        return;
    }
    // Added up over the whole loop: two notes with carriage of 10 and 5 raise bl_txtport by 15. A
    // note that was not integrated has returned above and adds nothing.
    w_->bl_txtport += r.port;
    w_->bl_txtexo += r.exo;
    end_integration(kind);
}

void FacgesValidation::end_integration(NoteKind kind) {
    const bool delivery = kind == NoteKind::Delivery;
    (delivery ? w_->DBGrid5 : w_->DBGrid6)->hide();
    ui::default_pointer();
    w_->relit_entete();
    // A yes goes back to the list and returns, so the footer is reached once the user declines,
    // not after each note.
    if (ui::ask_yes_no(delivery ? QStringLiteral("Voulez-vous facturer un autre Bon de Livraison ?")
                                : QStringLiteral("Voulez-vous facturer un autre Bon de Transfert ?"))) {
        liste_a_facturer(kind);
        return;
    }
    // The footer shows the carriage and exempt amounts of the delivery notes taken over added
    // to the invoice's own.
    // The footer as its tab shows it, without the lines grid, so that it shows whole.
    w_->DBGrid4->hide();
    w_->affiche_pied();
    // The notes were listed for the client in txtcde, so client and date can no longer be edited
    // from here on, even when the notes were refused.
    for (QWidget* box : std::initializer_list<QWidget*>{w_->txtcde, w_->txtnom, w_->Combo1b, w_->Mskfdat})
        box->setEnabled(false);
    w_->Option100_[0]->setEnabled(false);
    w_->Option100_[1]->setEnabled(false);
    w_->Option100_[2]->setEnabled(true);
    w_->Frame300->hide();
}

// ---- supplier orders from a client order ------------------------------------------------------

void FacgesValidation::genere_cde_fou() {
    auto& g = gv();
    // The row selected in the visible list wins over the number in the box, and is copied there so
    // that both agree.
    if (w_->DBGrid3->isVisible()) {
        const QString current = w_->DBGrid3->currentText(QStringLiteral("fac_no"));
        if (!current.isEmpty()) w_->txtno->setText(current);
    }
    const QString number = w_->txtno->text();
    // The first line in line order speaks for the whole order: a T in its fac_cpt means that it
    // was already generated.
    const QVariant cpt = w_->Db2.scalar(
        QStringLiteral("select fac_cpt from strface where fac_no = ? order by fac_lg, rowid limit 1"), {number});
    if (cpt.isValid() && cpt.toString() == QLatin1String("T")) {
        ui::inform(QStringLiteral("Cette commande est déjà générée"));
        w_->charge_liste_doc();
        return;
    }
    const int open = w_->Db2
                         .scalar(QStringLiteral("select count(*) from strfacl where fac_no = ? and fac_lg <> '000' and "
                                                "coalesce(fac_ref, '') <> 'TX' and fac_cpt = 'N'"),
                                 {number})
                         .toInt();
    if (open == 0) {
        ui::inform(QStringLiteral("Cette commande n'a pas de ligne à commander"));
        w_->charge_liste_doc();
        return;
    }
    // num_orig carries the order number to the next window, so it is set before the open. Nothing
    // after close() reads the window, which may be going away.
    g.num_orig = number;
    w_->close();
    WindowRegistry::instance().open(QStringLiteral("QV_gesfoucde"));
}

// ---- the rewrite -------------------------------------------------------------------------------

void rewrite_from_window(QV_facges& w, const HeaderValues& v, const HeaderWrite& hw) {
    const auto& g = gv();
    RewriteInput in;
    in.v = v;
    in.w = hw;
    in.anc_exp = w.anc_exp;
    in.anc_datfac = w.anc_datfac;
    in.anc_pat = w.anc_pat;
    in.anc_datliv = w.anc_datliv;
    in.scope = vwin_scope(w);
    in.dataFolder = g.chemin_data;
    // The same test as at the end of the commit, made while Frame9 still shows, as valide_document
    // hides it later.
    in.final = vwin_completing(w);
    // The automatic transfer note of a confirmation refills a clinic's consigned depot: a
    // clinic of a zone has its units in its zone's file, whoever types the note.
    const bool confirmationNote = w.xtypdoc == QLatin1String("BTR") && !g.num_orig.isEmpty();
    in.zones = {w.xtypdoc, confirmationNote ? QStringLiteral("O") : g.droit_zone, w.x_clt_zone_depart,
                w.x_clt_zone_arrivee, w.txtdep->text()};
    rewrite_document(w.Db2, w.Db1, in);
}

// The discount goes both into the box and into v, because v was filled before this call and
// changing the box alone would not reach it. A client without one keeps what v holds.
void creation_defaults(QV_facges& w, HeaderValues& v) {
    const QString discount = creation_discount(gv().nom_ste, v.txtcde);
    if (discount.isEmpty()) return;
    w.Txtesc->setText(discount);
    v.Txtesc = discount;
}

// ---- attachment ---------------------------------------------------------------------------------

FacgesValidation* attach_validation(QV_facges* window) {
    // A second call returns the first object; a new one would overwrite the hooks and connect the
    // grids twice, so one activation would integrate twice.
    if (FacgesValidation* existing = validation_of(window)) return existing;
    auto* v = new FacgesValidation(window);
    window->setProperty(kValidationProperty, QVariant::fromValue(static_cast<QObject*>(v)));
    // Started after the property is set, since it may open a new document: a call to validation_of
    // on the way already finds this object.
    v->start_unit_take_over();
    return v;
}

// A window of another class passes through untouched, so this can wrap whatever the caller
// created.
QWidget* with_validation(QWidget* window) {
    if (auto* facges = qobject_cast<QV_facges*>(window)) attach_validation(facges);
    return window;
}

// Gives null when nothing is attached: an unset property converts to a null pointer, which the
// cast passes on.
FacgesValidation* validation_of(QV_facges* window) {
    return qobject_cast<FacgesValidation*>(window->property(kValidationProperty).value<QObject*>());
}

}  // namespace kv::documents

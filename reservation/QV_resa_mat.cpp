/*
 * Shows reservations on a read-only card and lets the operator record loan confirmations and
 * reception checks for the materials of one intervention, then print the matching letters. A
 * double-click in the list opens the card; one on an intervention copies its material slots into
 * the work table strtri, which DBGrid1 edits. Validating writes those rows back to
 * strintervention, prints the letters that were marked and reads the card again. xresa_no_,
 * xresa_lig_ and cur_mat_ carry the choice from one step to the next, so the steps depend on that
 * order.
 */
#include "reservation/QV_resa_mat.h"

#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "reservation/loan_requests.h"
#include "reservation/resa_store.h"
#include "reservation/resa_window_parts.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::reservation {

// build() has to come first: the loading code hides frames and binds DBGrid2, which must already
// exist.
QV_resa_mat::QV_resa_mat(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_resa_mat"));
    // Closing the window destroys the object, so it must be created with new, and a pointer to it
    // must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    trapped([&] {
        db2_ = db::Database::open(QDir(gv().chemin_data).filePath(QStringLiteral("reservation.mdb")));
        Frame1->hide();
        Frame2->hide();
        gv().aig_modif = 0;
        gv().aig_ajout = 0;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors are stacked by Qt, so the one set above needs exactly one restore on
        // each way out, including the error path.
        try {
            charge_liste();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    });
    init_feuille(this, QStringLiteral("Gestion des réservations"));
}

QV_resa_mat::~QV_resa_mat() = default;

void QV_resa_mat::build() {
    auto* top = new QVBoxLayout(this);
    listCaption_ = new QLabel(QStringLiteral("LES RESERVATIONS"), this);
    top->addWidget(listCaption_);
    DBGrid2 = ui::make_grid(QStringLiteral("DBGrid2"), list_columns(), this);
    // These are positions in list_columns(). A column inserted or moved there shifts what is
    // hidden here.
    for (const int c : {5, 8, 13}) DBGrid2->setColumnHidden(c, true);
    top->addWidget(DBGrid2, 1);

    Frame1 = ui::make_frame(QStringLiteral("Frame1"), QStringLiteral("Fiche de la réservation "), this);
    auto* card = new QGridLayout(Frame1);
    // Every text box of the card goes through this helper and every date box through the next one;
    // both make them read-only, which leaves DBGrid1 as the place where the operator types.
    const auto box = [&](const char* name, int len) {
        QLineEdit* e = ui::make_edit(QString::fromLatin1(name), len, Frame1);
        e->setReadOnly(true);
        return e;
    };
    const auto date = [&](const char* name) {
        auto* d = new ui::DateEdit(Frame1);
        d->setObjectName(QString::fromLatin1(name));
        d->setReadOnly(true);
        return d;
    };
    txtcde = box("txtcde", 6);
    txtnom = box("txtnom", 50);
    Mskdate = date("Mskdate");
    txtnom_emet = box("txtnom_emet", 50);
    mskliv_date = date("mskliv_date");
    mskliv_heure = box("mskliv_heure", 5);
    txtliv_lieu_num = box("txtliv_lieu_num", 6);
    txtliv_lieu_nom = box("txtliv_lieu_nom", 50);
    card->addWidget(new QLabel(QStringLiteral("Client / Distributeur"), Frame1), 0, 0);
    card->addWidget(txtcde, 0, 1);
    card->addWidget(txtnom, 0, 2);
    card->addWidget(new QLabel(QStringLiteral("Date de la demande"), Frame1), 1, 0);
    card->addWidget(Mskdate, 1, 1);
    card->addWidget(new QLabel(QStringLiteral("Emetteur de la demande"), Frame1), 2, 0);
    card->addWidget(txtnom_emet, 2, 1, 1, 2);
    auto* liv = ui::make_frame(QStringLiteral("Frame3"), QStringLiteral("La Livraison"), Frame1);
    auto* l3 = new QGridLayout(liv);
    l3->addWidget(new QLabel(QStringLiteral("Date de la livraison"), liv), 0, 0);
    l3->addWidget(mskliv_date, 0, 1);
    l3->addWidget(new QLabel(QStringLiteral("à "), liv), 0, 2);
    l3->addWidget(mskliv_heure, 0, 3);
    l3->addWidget(new QLabel(QStringLiteral("Lieu de Livraison  Client / Distributeur"), liv), 1, 0, 1, 2);
    l3->addWidget(txtliv_lieu_num, 1, 2);
    l3->addWidget(txtliv_lieu_nom, 1, 3);
    l3->addWidget(new QLabel(QStringLiteral("Adresse"), liv), 2, 0);
    for (int i = 0; i < 5; ++i) {
        // The temporary byte array lives until the end of the full expression, and box() copies
        // the name into a QString before that, so the pointer stays valid long enough.
        txtliv_lieu_ad[i] = box(QStringLiteral("txtliv_lieu_ad%1").arg(i + 1).toLatin1().constData(), 50);
        l3->addWidget(txtliv_lieu_ad[i], 2 + i, 1, 1, 3);
    }
    card->addWidget(liv, 3, 0, 1, 3);
    Frame4 = ui::make_frame(QStringLiteral("Frame4"), QStringLiteral("L'enlèvement / le Retour"), Frame1);
    auto* l4 = new QGridLayout(Frame4);
    mskretour_date = date("mskretour_date");
    txtretour_lieu_nom = box("txtretour_lieu_nom", 50);
    l4->addWidget(new QLabel(QStringLiteral("Date d'enlèvement"), Frame4), 0, 0);
    l4->addWidget(mskretour_date, 0, 1);
    l4->addWidget(new QLabel(QStringLiteral("Lieu"), Frame4), 1, 0);
    l4->addWidget(txtretour_lieu_nom, 1, 1);
    l4->addWidget(new QLabel(QStringLiteral("Adresse"), Frame4), 2, 0);
    for (int i = 0; i < 5; ++i) {
        txtretour_lieu_ad[i] = box(QStringLiteral("txtretour_lieu_ad%1").arg(i + 1).toLatin1().constData(), 50);
        l4->addWidget(txtretour_lieu_ad[i], 2 + i, 1);
    }
    card->addWidget(Frame4, 3, 3);
    DBGrid3 = ui::make_grid(QStringLiteral("DBGrid3"), intervention_columns(), Frame1);
    DBGrid3->setColumnHidden(1, true);
    DBGrid3->setColumnHidden(3, true);
    DBGrid4 = ui::make_grid(QStringLiteral("DBGrid4"),
                            {{"mat_frs_nom", "Fournisseur"},
                             {"mat_resa_ref", "Référence"},
                             {"mat_resa_lib", "Désignation"},
                             {"mat_resa_lig", "N°"},
                             {"mat_frs_dispo", "Dispo"}},
                            Frame1);
    card->addWidget(new QLabel(QStringLiteral("LES INTERVENTIONS"), Frame1), 4, 0);
    card->addWidget(DBGrid3, 5, 0, 1, 3);
    card->addWidget(new QLabel(QStringLiteral("LES MATERIELS"), Frame1), 4, 3);
    card->addWidget(DBGrid4, 5, 3);
    card->setRowStretch(5, 1);
    top->addWidget(Frame1, 3);

    Frame2 = ui::make_frame(QStringLiteral("Frame2"),
                            QStringLiteral("Les Confirmations de demande de prêt et les Vérifications de réception"),
                            this);
    auto* f2 = new QVBoxLayout(Frame2);
    DBGrid1 = new ui::DataGrid(Frame2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The field names are those of strtri. mat_num is the key by which cmdvalide_Click() finds the
    // slot a row came from.
    DBGrid1->setColumns({{"mat_num", "Matériel", 0, false},
                         {"mat_acc", "N° Confirmation prêt"},
                         {"dat_acc", "date confirmation"},
                         {"acc_imp", "Imp. Accusé "},
                         {"dat_verif", "Vérif Réception"},
                         {"ver_imp", "Imp. Vérif"}});
    DBGrid1->setEditable(true);
    f2->addWidget(DBGrid1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Saisir un X dans les zones pour les impressions désirées"), Frame2));
    cmdannule = ui::make_button(QStringLiteral("cmdannule"), QStringLiteral("Annuler"), Frame2);
    cmdvalide = ui::make_button(QStringLiteral("cmdvalide"), QStringLiteral("Valider"), Frame2);
    bar->addWidget(cmdannule);
    bar->addWidget(cmdvalide);
    f2->addLayout(bar);
    top->addWidget(Frame2, 1);

    // Each handler runs inside trapped() because the methods rethrow their errors, and an
    // exception must not travel through Qt's event loop.
    connect(cmdannule, &QPushButton::clicked, this, [this] { trapped([&] { cmdannule_Click(); }); });
    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([&] { cmdvalide_Click(); }); });
    connect(DBGrid2, &ui::DataGrid::rowActivated, this, [this] { trapped([&] { DBGrid2_DblClick(); }); });
    connect(DBGrid3, &ui::DataGrid::rowActivated, this, [this] { trapped([&] { DBGrid3_DblClick(); }); });
    connect(DBGrid2, &ui::DataGrid::headerClicked, this,
            [this](int c, const QString&) { trapped([&] { DBGrid2_HeadClick(c); }); });
    connect(DBGrid3, &ui::DataGrid::headerClicked, this,
            [this](int c, const QString&) { trapped([&] { DBGrid3_HeadClick(c); }); });
}

// req_resa_ is kept without an order clause, together with its parameters, so that a click on a
// header can add its own order and keep the same scope. The first display puts the highest numbers
// on top.
void QV_resa_mat::charge_liste() {
    const data::SqlCondition list = list_select(scope_from_context());
    req_resa_ = list.sql;
    req_params_ = list.params;
    rs2_ = db2_.openRecordset(req_resa_ + QStringLiteral(" order by resa_no DESC"), req_params_);
    DBGrid2->bind(rs2_);
    if (rs2_.recordCount() > 0) DBGrid2->setCurrentRecord(0);
    DBGrid2->show();
    listCaption_->show();
}

// The field name is joined to the SQL as text, since a column cannot be a bound parameter; it
// comes from the column table and never from typed input. An empty name means there is nothing to
// sort by.
void QV_resa_mat::DBGrid2_HeadClick(int column) {
    const QString field = sort_field(list_columns(), column);
    if (field.isEmpty()) return;
    rs2_ = db2_.openRecordset(req_resa_ + QStringLiteral(" Order By ") + field, req_params_);
    DBGrid2->bind(rs2_);
}

void QV_resa_mat::DBGrid3_HeadClick(int column) {
    const QString field = sort_field(intervention_columns(), column);
    if (field.isEmpty()) return;
    rs3_ = open_interventions(db2_, resa_number(xresa_no_), field);
    DBGrid3->bind(rs3_);
}

void QV_resa_mat::DBGrid2_DblClick() {
    if (DBGrid2->currentRecord() < 0) return;
    xresa_no_ = DBGrid2->currentText(QStringLiteral("resa_no"));
    show_reservation();
}

// Reads everything from the database again, which is why cancelling and validating both end here.
// If the reservation is missing, it returns before any frame is changed.
void QV_resa_mat::show_reservation() {
    const QString n = resa_number(xresa_no_);
    // From here on the stored query covers one reservation; charge_liste() puts the list query
    // back.
    req_resa_ = QStringLiteral("Select * from strresa where resa_no = ?");
    req_params_ = {n};
    rs2_ = db2_.openRecordset(req_resa_, req_params_);
    DBGrid2->bind(rs2_);
    if (rs2_.eof()) {
        ui::inform(QStringLiteral("Un problème est intervenu.. veuillez recommencer votre demande "));
        return;
    }
    // The line parts stay hidden while the boxes and grids are filled and reappear at the end.
    // Hiding Frame2 also ends the loan entry, and with it the refusal in closeEvent().
    DBGrid2->hide();
    listCaption_->hide();
    Frame2->hide();
    Frame4->hide();
    DBGrid3->hide();
    DBGrid4->hide();
    Frame1->show();
    const ResaHeader h = read_header(rs2_);
    txtcde->setText(h.num_clt);
    txtnom->setText(h.nom_clt);
    Mskdate->setText(h.date);
    txtnom_emet->setText(h.nom_emetteur);
    mskliv_date->setText(h.liv_date);
    mskliv_heure->setText(h.liv_heure);
    txtliv_lieu_num->setText(h.liv_lieu_num);
    txtliv_lieu_nom->setText(h.liv_lieu_nom);
    for (int i = 0; i < 5; ++i) txtliv_lieu_ad[i]->setText(h.liv_lieu_ad[i]);
    mskretour_date->setText(h.retour_date);
    txtretour_lieu_nom->setText(h.retour_lieu_nom);
    for (int i = 0; i < 5; ++i) txtretour_lieu_ad[i]->setText(h.retour_lieu_ad[i]);
    Frame1->setTitle(QStringLiteral("Fiche de la réservation -- N° ") + xresa_no_);
    rs3_ = open_interventions(db2_, n);
    DBGrid3->bind(rs3_);
    if (rs3_.recordCount() > 0) DBGrid3->setCurrentRecord(0);
    rs7_ = open_materials(db2_, n);
    DBGrid4->bind(rs7_);
    DBGrid3->show();
    Frame4->show();
    DBGrid4->show();
    gv().aig_ajout = 0;
    gv().aig_modif = -1;
}

// Opens one intervention for loan entry. The work database in the user's folder is opened at the
// first use and kept open for the following ones.
void QV_resa_mat::DBGrid3_DblClick() {
    if (DBGrid3->currentRecord() < 0) return;
    if (!work_.isOpen())
        work_ = open_loan_work(gv().chemin_user);
    xresa_lig_ = DBGrid3->currentText(QStringLiteral("int_resa_lig"));
    const QString n = resa_number(xresa_no_);
    // Narrows rs3_ to the chosen line, because fill_loan_work() takes the material slots from this
    // recordset.
    rs3_ = db2_.openRecordset(
        QStringLiteral("select * from strintervention where int_resa_num = ? and int_resa_lig = ?"), {n, xresa_lig_});
    if (rs3_.eof()) {
        // Without this, strtri would still hold the rows of the intervention opened before,
        // although the chosen one is gone.
        db::in_transaction(work_, [&] { work_.execute(QStringLiteral("delete from strtri")); });
        ui::inform(QStringLiteral("un problème est survenu ..Veuillez refaire cette opération"));
        rs3_ = open_interventions(db2_, n);
        DBGrid3->bind(rs3_);
        Frame4->show();
        return;
    }
    DBGrid3->bind(rs3_);
    fill_loan_work(work_, rs3_);
    rstri_ = work_.openRecordset(QStringLiteral("select * from strtri order by mat_num"));
    DBGrid1->bind(rstri_);
    Frame2->show();
}

// Ends the cell being typed, then shows the stored reservation again. Nothing has to be undone in
// strintervention, because the entries reach it only through cmdvalide_Click().
void QV_resa_mat::cmdannule_Click() {
    DBGrid1->finishTyping();
    show_reservation();
}

// Stores first and prints second: the letters are built from the reservation database, so they
// need the confirmations and dates written by the first pass.
void QV_resa_mat::cmdvalide_Click() {
    // A cell still being edited is not yet in strtri and would be left out of the rows read below.
    DBGrid1->finishTyping();
    // A row the work table refused has been said and stays on screen: nothing goes back yet.
    if (DBGrid1->typingPending()) return;
    const QString n = resa_number(xresa_no_);
    struct WorkRow {
        QString mat, acc, datAcc, accImp, datVerif, verImp;
    };
    // Copies the rows into plain strings, so the loops below do not depend on an open recordset
    // while they write, show dialogs or print.
    const auto read_rows = [&] {
        std::vector<WorkRow> rows;
        for (db::Recordset t = work_.openRecordset(QStringLiteral("select * from strtri order by mat_num")); !t.eof();
             t.moveNext())
            rows.push_back({t.text("mat_num"), t.text("mat_acc"), t.text("dat_acc"), t.text("acc_imp"),
                            t.text("dat_verif"), t.text("ver_imp")});
        return rows;
    };
    // Pass 1: the values go back into the intervention's slots, in one write.
    std::vector<WorkRow> rows = read_rows();
    try {
        db::in_transaction(db2_, [&] {
            // A reservation deleted at another desk since it was shown takes no loan.
            check_takes_lines(db2_, n);
            // Read again inside the transaction: the slots as they are stored now, not as they
            // were when the grid was filled, decide where each row goes.
            db::Recordset i = db2_.openRecordset(
                QStringLiteral("select * from strintervention where int_resa_num = ? and int_resa_lig = ?"),
                {n, xresa_lig_});
            // Leaves the lambda without a write. Pass 2 tests the same two conditions again, so no
            // letter is printed in that case either.
            if (rows.empty() || i.eof()) return;
            QStringList sets;
            QVariantList values;
            // Each row is matched to the first slot holding its material. With "003" in
            // int_resa_mat2, the row sets int_acc_pret2, int_acc_dat2 and int_ver_dat2. A row
            // whose material is in no slot any more is passed over.
            for (const WorkRow& w : rows)
                for (int s = 1; s <= 5; ++s)
                    if (i.text(QStringLiteral("int_resa_mat%1").arg(s)) == w.mat) {
                        sets << QStringLiteral("int_acc_pret%1 = ?").arg(s) << QStringLiteral("int_acc_dat%1 = ?").arg(s)
                             << QStringLiteral("int_ver_dat%1 = ?").arg(s);
                        // The same order as the three assignments above, since the parameters are
                        // bound by position. Two matched rows give six values, and the two keys
                        // added after the loop make eight for eight question marks.
                        values << w.acc << w.datAcc << w.datVerif;
                        break;
                    }
            // With no slot matched, the set list would be empty and the update would not be valid
            // SQL.
            if (sets.isEmpty()) return;
            values << n << xresa_lig_;
            db2_.execute(QStringLiteral("update strintervention set %1 where int_resa_num = ? and int_resa_lig = ?")
                             .arg(sets.join(',')),
                         values);
        });
    } catch (const data::CardChanged& refused) {
        ui::inform(refused.text());
        // Back to the list, which no longer shows the deleted reservation.
        Frame2->hide();
        Frame1->hide();
        charge_liste();
        return;
    }
    // Pass 2: the letters asked for.
    rows = read_rows();
    // Asked again because the intervention can have been removed since the write; without it there
    // is nothing to print a letter from.
    const bool interventionThere =
        db2_.scalar(QStringLiteral("select 1 from strintervention where int_resa_num = ? and int_resa_lig = ?"),
                    {n, xresa_lig_})
            .isValid();
    if (!rows.empty() && interventionThere) {
        // The printer is chosen once for all letters, and only when a row asks for one. Any text
        // that is not blank counts as a mark, not just an X.
        bool dialogShown = false;
        for (const WorkRow& w : rows) {
            if (!dialogShown && (!w.accImp.trimmed().isEmpty() || !w.verImp.trimmed().isEmpty())) {
                dialogShown = true;
                choix_imprimante(this, 0);
                // A cancel drops all the letters, but the values stored by the first pass remain.
                if (current_error().number == print::err::Cancel) break;
            }
            // Checked for each row, since dialogs and printing take time during which another desk
            // can delete the reservation.
            if (!db2_.scalar(QStringLiteral("select 1 from strresa where resa_no = ?"), {n}).isValid()) {
                ui::inform(QStringLiteral("une erreur c'est produite.. veuillez recommencer"));
                continue;
            }
            // Must be set before the two calls below, which take the material from this member. A
            // row with both marks gets the loan confirmation first, then the reception check.
            cur_mat_ = w.mat;
            if (!w.accImp.trimmed().isEmpty()) imp_accuse();
            if (!w.verImp.trimmed().isEmpty()) imp_verif();
        }
    }
    // Shows the stored values again and hides Frame2, so the window can be closed.
    show_reservation();
}

void QV_resa_mat::imp_accuse() { print_material_letter(LetterKind::LoanConfirmation); }

void QV_resa_mat::imp_verif() { print_material_letter(LetterKind::ReceptionCheck); }

// Prints one letter for xresa_no_, xresa_lig_ and cur_mat_, which the caller must have set. A
// false result is told to the operator and the next letter still follows; an exception gives up
// the print run and ends the whole validation.
void QV_resa_mat::print_material_letter(LetterKind kind) {
    print::Printer& p = print::current_printer();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool printed = false;
    try {
        printed = print_letter(p, kind, db2_, xresa_no_, xresa_lig_, cur_mat_, session_page_context());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        print::abandon_print_run(&p);
        throw;
    }
    // Restored before the message, so the operator does not answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!printed) ui::inform(QString::fromUtf8(kMissingLetterhead));
}

// The close is refused while the loan entry is open, because its values are so far only in the
// work table. The operator leaves it by validating or cancelling, both of which hide Frame2 when
// the reservation is shown again.
void QV_resa_mat::closeEvent(QCloseEvent* event) {
    // isVisibleTo() tells whether Frame2 is shown within this window, even when the window itself
    // is not on screen; isVisible() would then answer false.
    if (Frame2->isVisibleTo(this)) {
        ui::inform(QStringLiteral("Veuillez terminer votre saisie"));
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace kv::reservation

// The reservation window: load, list with the zone band, header sorts, deletion, leaving the
// card and the close guard.
#include "reservation/QV_resa.h"

#include "platform/ui/places.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/typed_text.h"
#include "platform/ui/widgets.h"
#include "reservation/resa_store.h"
#include "reservation/resa_window_parts.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::reservation {

namespace {

// The list is built on the first call and shared afterwards, so the returned reference stays valid
// for the life of the program.
const std::vector<ui::DataGrid::Column>& material_columns() {
    static const std::vector<ui::DataGrid::Column> c = {{"mat_frs_nom", "Fournisseur"},
                                                        {"mat_resa_ref", "Référence"},
                                                        {"mat_resa_lib", "Désignation"},
                                                        {"mat_resa_lig", "N°"},
                                                        {"mat_frs_dispo", "Dispo"}};
    return c;
}

// Columns are named by position, counted from 0. A hidden column keeps its place, so the index of
// a clicked header still matches the column list given to sort_field.
void hide_columns(ui::DataGrid* g, std::initializer_list<int> columns) {
    for (const int c : columns) g->setColumnHidden(c, true);
}

}  // namespace

QV_resa::QV_resa(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_resa"));
    // The window destroys itself once a close is accepted: it must be created with new, and a
    // pointer kept to it is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    // build() has to come first, because this block hides and fills the widgets it creates. Both
    // databases must be open before charge_liste, which reads db2_.
    trapped([&] {
        const QString data = gv().chemin_data;
        db1_ = db::Database::open(QDir(data).filePath(QStringLiteral("mondrel.mdb")));
        db2_ = db::Database::open(QDir(data).filePath(QStringLiteral("reservation.mdb")));
        // These two switches live in the shared context, not in the window. They are put back to 0
        // so that a state left there earlier does not carry over into this window.
        gv().aig_ajout = 0;
        gv().aig_modif = 0;
        // The list and its buttons stay hidden until the rows are bound, and are shown together at
        // the end of the block. Frame1, the card, stays hidden.
        DBGrid2->hide();
        Frame2->hide();
        Frame1->hide();
        duplication_ = QStringLiteral("N");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        charge_liste();
        QApplication::restoreOverrideCursor();
        DBGrid2->show();
        Frame2->show();
    });
    init_feuille(this, QStringLiteral("Gestion des réservations"));
}

QV_resa::~QV_resa() = default;

// Creates the list and the card together in one vertical layout. Nothing is built later when the
// user goes from one to the other: the views change by hiding and showing DBGrid2, Frame2 and
// Frame1, as retour_liste does.
void QV_resa::build() {
    auto* top = new QVBoxLayout(this);
    DBGrid2 = ui::make_grid(QStringLiteral("DBGrid2"), list_columns(), this);
    DBGrid2->setMinimumWidth(1250);  // the columns of a reservation side by side
    DBGrid2->setToolTip(QStringLiteral("LES RESERVATIONS"));
    hide_columns(DBGrid2, {5, 8, 13});
    auto* listCaption = new QLabel(QStringLiteral("LES RESERVATIONS"), this);
    top->addWidget(listCaption);
    // The caption goes with its list.
    DBGrid2->installEventFilter(this);
    listCaption_ = listCaption;
    top->addWidget(DBGrid2, 1);
    Frame2 = ui::make_frame(QStringLiteral("Frame2"), QStringLiteral("votre Choix"), this);
    auto* bar = new QHBoxLayout(Frame2);
    // Makes two buttons for one action, one with a picture and one with its caption in words. Both
    // run the same handler, so an action is changed in one place.
    const auto pair = [&](const char* pic, const char* txt, const QString& caption, ui::Picture picture,
                          void (QV_resa::*handler)()) {
        auto* a = ui::make_button(QString::fromLatin1(pic), QString(), Frame2);
        ui::picture_button(a, picture, caption);
        auto* b = ui::make_button(QString::fromLatin1(txt), caption, Frame2);
        bar->addWidget(a);
        bar->addWidget(b);
        // The handler is captured by value because the click comes long after this lambda has
        // returned and its parameters are gone.
        connect(a, &QPushButton::clicked, this, [this, handler] { trapped([&] { (this->*handler)(); }); });
        connect(b, &QPushButton::clicked, this, [this, handler] { trapped([&] { (this->*handler)(); }); });
    };
    pair("cmdajout", "cmdajout1", QStringLiteral("Ajout Résa"), ui::Picture::Add, &QV_resa::cmdajout_Click);
    pair("cmdsup", "cmdsup1", QStringLiteral("Suppression Résa"), ui::Picture::Delete, &QV_resa::cmdsup_Click);
    pair("cmddup2", "cmddup1", QStringLiteral("Dupliquer la  Résa sélectionnée"), ui::Picture::Copy,
         &QV_resa::cmddup_Click);
    pair("cmdimp", "cmdimp1", QStringLiteral("Edition d'une demande de prêt"), ui::Picture::Print,
         &QV_resa::cmdimp_Click);
    pair("CmdPlanning", "CmdPlanning1", QStringLiteral("Maj/Visu Planning"), ui::Picture::Export,
         &QV_resa::CmdPlanning_Click);
    top->addWidget(Frame2);

    // The card.
    Frame1 = ui::make_frame(QStringLiteral("Frame1"), QStringLiteral("Fiche de la réservation "), this);
    auto* card = new QVBoxLayout(Frame1);
    auto* head = new QGridLayout;
    txtcde = ui::make_edit(QStringLiteral("txtcde"), 6, Frame1);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    txtnom = ui::make_edit(QStringLiteral("txtnom"), 50, Frame1);
    Mskdate = new ui::DateEdit(Frame1);
    Mskdate->setObjectName(QStringLiteral("Mskdate"));
    txtnom_emet = ui::make_edit(QStringLiteral("txtnom_emet"), 50, Frame1);
    head->addWidget(new QLabel(QStringLiteral("Client / Distributeur"), Frame1), 0, 0);
    head->addWidget(txtcde, 0, 1);
    head->addWidget(Combo1, 0, 2);
    head->addWidget(txtnom, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Date de la demande"), Frame1), 1, 0);
    head->addWidget(Mskdate, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Emetteur de la demande"), Frame1), 1, 2);
    head->addWidget(txtnom_emet, 1, 3);
    card->addLayout(head);

    auto* places = new QHBoxLayout;
    Frame3 = ui::make_frame(QStringLiteral("Frame3"), QStringLiteral("La Livraison"), Frame1);
    auto* f3 = new QGridLayout(Frame3);
    mskliv_date = new ui::DateEdit(Frame3);
    mskliv_date->setObjectName(QStringLiteral("mskliv_date"));
    // In a Qt input mask, 0 allows a digit without requiring it, and the character after the
    // semicolon stands for a blank. The mask alone therefore lets an empty or half-typed hour
    // through; hour_LostFocus deals with it when the box is left.
    mskliv_heure = ui::make_masked(QStringLiteral("mskliv_heure"), QStringLiteral("00:00;_"), Frame3);
    txtliv_lieu_num = ui::make_edit(QStringLiteral("txtliv_lieu_num"), 6, Frame3);
    Combo2 = new QComboBox(Frame3);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    txtliv_lieu_nom = ui::make_edit(QStringLiteral("txtliv_lieu_nom"), 50, Frame3);
    f3->addWidget(new QLabel(QStringLiteral("Date de la livraison"), Frame3), 0, 0);
    f3->addWidget(mskliv_date, 0, 1);
    f3->addWidget(new QLabel(QStringLiteral("à "), Frame3), 0, 2);
    f3->addWidget(mskliv_heure, 0, 3);
    f3->addWidget(new QLabel(QStringLiteral("Lieu de Livraison  Client / Distributeur"), Frame3), 1, 0, 1, 4);
    f3->addWidget(txtliv_lieu_num, 2, 0);
    f3->addWidget(Combo2, 2, 1, 1, 3);
    f3->addWidget(txtliv_lieu_nom, 3, 0, 1, 4);
    f3->addWidget(new QLabel(QStringLiteral("Adresse"), Frame3), 4, 0);
    // Array slots count from 0 but object names from 1: slot 0 is txtliv_lieu_ad1 in grid row 5,
    // slot 4 is txtliv_lieu_ad5 in row 9.
    for (int i = 0; i < 5; ++i) {
        txtliv_lieu_ad[i] = ui::make_edit(QStringLiteral("txtliv_lieu_ad%1").arg(i + 1), 50, Frame3);
        f3->addWidget(txtliv_lieu_ad[i], 5 + i, 0, 1, 4);
    }
    places->addWidget(Frame3);
    Frame4 = ui::make_frame(QStringLiteral("Frame4"), QStringLiteral("L'enlèvement / le Retour"), Frame1);
    auto* f4 = new QGridLayout(Frame4);
    mskretour_date = new ui::DateEdit(Frame4);
    mskretour_date->setObjectName(QStringLiteral("mskretour_date"));
    txtretour_lieu_nom = ui::make_edit(QStringLiteral("txtretour_lieu_nom"), 50, Frame4);
    f4->addWidget(new QLabel(QStringLiteral("Date d'enlèvement"), Frame4), 0, 0);
    f4->addWidget(mskretour_date, 0, 1);
    f4->addWidget(new QLabel(QStringLiteral("Lieu"), Frame4), 1, 0);
    f4->addWidget(txtretour_lieu_nom, 1, 1);
    f4->addWidget(new QLabel(QStringLiteral("Adresse"), Frame4), 2, 0);
    for (int i = 0; i < 5; ++i) {
        txtretour_lieu_ad[i] = ui::make_edit(QStringLiteral("txtretour_lieu_ad%1").arg(i + 1), 50, Frame4);
        f4->addWidget(txtretour_lieu_ad[i], 3 + i, 0, 1, 2);
    }
    // The pick-up frame shows once the header is written: its place is kept meanwhile, so the
    // delivery frame beside it keeps its boxes where they were typed. The rows of both frames
    // keep their heights; the room left stays below them.
    ui::keep_place(Frame4);
    // The address lines stand close together: with a material's card open beside the
    // interventions, the card's own buttons still show on a laptop's screen.
    for (QGridLayout* l : {f3, f4}) l->setVerticalSpacing(2);
    // The stretch goes to the first row below the address lines. They fill rows 5 to 9 here and
    // rows 3 to 7 in the pick-up frame, hence 10 and 8; adding a row to either frame moves its
    // number.
    f3->setRowStretch(10, 1);
    f4->setRowStretch(8, 1);
    places->addWidget(Frame4);
    card->addLayout(places);

    auto* lower = new QHBoxLayout;
    // Interventions and the intervention card take each other's place.
    auto* interSlot = new QVBoxLayout;
    Frame5 = ui::make_frame(QStringLiteral("Frame5"), QStringLiteral("Interventions"), Frame1);
    auto* f5 = new QVBoxLayout(Frame5);
    auto* f5bar = new QHBoxLayout;
    auto* addInt = ui::make_button(QStringLiteral("Cmdajout_int"), QStringLiteral("Ajout"), Frame5);
    auto* supInt = ui::make_button(QStringLiteral("Cmdsup_int"), QStringLiteral("Suppression"), Frame5);
    f5bar->addWidget(new QLabel(QStringLiteral("LES INTERVENTIONS"), Frame5));
    f5bar->addWidget(addInt);
    f5bar->addWidget(supInt);
    f5->addLayout(f5bar);
    DBGrid3 = ui::make_grid(QStringLiteral("DBGrid3"), intervention_columns(), Frame5);
    hide_columns(DBGrid3, {1, 3});
    f5->addWidget(DBGrid3);
    interSlot->addWidget(Frame5);
    Frame6 = ui::make_frame(QStringLiteral("Frame6"), QStringLiteral("Fiche d'une Intervention"), Frame1);
    auto* f6 = new QGridLayout(Frame6);
    Mskdate_int = new ui::DateEdit(Frame6);
    Mskdate_int->setObjectName(QStringLiteral("Mskdate_int"));
    Combo3 = new QComboBox(Frame6);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    f6->addWidget(new QLabel(QStringLiteral("Date d'intervention"), Frame6), 0, 0);
    f6->addWidget(Mskdate_int, 0, 1);
    f6->addWidget(new QLabel(QStringLiteral("Chirurgien"), Frame6), 1, 0);
    f6->addWidget(Combo3, 1, 1);
    // Slot 0 becomes Combo5 in grid row 2 and slot 4 becomes Combo9 in row 6, which leaves row 7
    // for the buttons. The leave handler copies i, since the loop variable no longer exists when
    // the focus moves.
    for (int i = 0; i < 5; ++i) {
        matCombos[i] = new QComboBox(Frame6);
        matCombos[i]->setObjectName(QStringLiteral("Combo%1").arg(5 + i));
        f6->addWidget(new QLabel(QStringLiteral("Matériel %1").arg(i + 1), Frame6), 2 + i, 0);
        f6->addWidget(matCombos[i], 2 + i, 1);
        ui::on_lost_focus(matCombos[i], [this, i] { trapped([&] { material_LostFocus(i); }); });
    }
    txtchr_num = ui::make_edit(QStringLiteral("txtchr_num"), 3, Frame6);
    txtchr_nom = ui::make_edit(QStringLiteral("txtchr_nom"), 50, Frame6);
    // These two boxes are put in no layout. Left visible, they would lie over the top left corner
    // of the frame; hidden, they can still hold text.
    txtchr_num->hide();
    txtchr_nom->hide();
    auto* okInt = ui::make_button(QStringLiteral("cmdvalide_int"), QStringLiteral("Valider"), Frame6);
    auto* noInt = ui::make_button(QStringLiteral("cmdannule_int"), QStringLiteral("Annuler"), Frame6);
    f6->addWidget(okInt, 7, 0);
    f6->addWidget(noInt, 7, 1);
    interSlot->addWidget(Frame6);
    // The interventions take three fifths of the spare width and the materials two fifths, through
    // the stretch factors 3 and 2.
    lower->addLayout(interSlot, 3);

    auto* matSlot = new QVBoxLayout;
    Frame8 = ui::make_frame(QStringLiteral("Frame8"), QStringLiteral("Matériels"), Frame1);
    auto* f8 = new QVBoxLayout(Frame8);
    auto* f8bar = new QHBoxLayout;
    auto* addMat = ui::make_button(QStringLiteral("Cmdajout_mat"), QStringLiteral("Ajout"), Frame8);
    auto* supMat = ui::make_button(QStringLiteral("Cmdsup_mat"), QStringLiteral("Suppression"), Frame8);
    f8bar->addWidget(new QLabel(QStringLiteral("LES MATERIELS"), Frame8));
    f8bar->addWidget(addMat);
    f8bar->addWidget(supMat);
    f8->addLayout(f8bar);
    DBGrid4 = ui::make_grid(QStringLiteral("DBGrid4"), material_columns(), Frame8);
    f8->addWidget(DBGrid4);
    matSlot->addWidget(Frame8);
    Frame7 = ui::make_frame(QStringLiteral("Frame7"), QStringLiteral("Fiche d'un matériel"), Frame1);
    auto* f7 = new QGridLayout(Frame7);
    txtmat_ref = ui::make_edit(QStringLiteral("txtmat_ref"), 20, Frame7);
    // The reference is kept as typed or refused: never cut short in silence.
    ui::refuse_beyond_length(txtmat_ref);
    txtmat_lib = new QPlainTextEdit(Frame7);
    txtmat_lib->setObjectName(QStringLiteral("txtmat_lib"));
    // Without this, Tab would type a tab character into the text instead of going on to the next
    // box. The memo below needs the same.
    txtmat_lib->setTabChangesFocus(true);
    Combo4 = new QComboBox(Frame7);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    // A supplier can be typed as well as chosen. NoInsert keeps Enter from adding the typed text
    // to the items, so the drop-down holds only what the code put there.
    Combo4->setEditable(true);
    Combo4->setInsertPolicy(QComboBox::NoInsert);
    // Qt makes radio buttons with the same parent exclude each other. Both answers therefore sit
    // directly in Frame7, and another pair of options would need a parent or button group of its
    // own.
    Option1_0 = ui::make_option(QStringLiteral("Option1_0"), QStringLiteral("Oui"), Frame7);
    Option1_1 = ui::make_option(QStringLiteral("Option1_1"), QStringLiteral("Non"), Frame7);
    txt_memo = new QPlainTextEdit(Frame7);
    txt_memo->setObjectName(QStringLiteral("txt_memo"));
    txt_memo->setTabChangesFocus(true);
    // The designation shows three lines and the memo two, each scrolling beyond: the card's
    // own buttons stay on a laptop's screen while a material is entered.
    const auto linesHigh = [](QPlainTextEdit* box, int lines) {
        // The height is the text lines plus the frame and the document margin, each counted twice
        // for top and bottom, plus 2 pixels. With a line spacing of 15, a frame of 1 and a margin
        // of 4, three lines give 45 + 2 + 8 + 2 = 57 pixels.
        box->setMaximumHeight(box->fontMetrics().lineSpacing() * lines + 2 * box->frameWidth() +
                              2 * static_cast<int>(box->document()->documentMargin()) + 2);
    };
    linesHigh(txtmat_lib, 3);
    linesHigh(txt_memo, 2);
    f7->addWidget(new QLabel(QStringLiteral("Fournisseur"), Frame7), 0, 0);
    f7->addWidget(Combo4, 0, 1, 1, 2);
    f7->addWidget(new QLabel(QStringLiteral("Référence/Descriptif "), Frame7), 1, 0);
    f7->addWidget(txtmat_ref, 1, 1, 1, 2);
    f7->addWidget(txtmat_lib, 2, 0, 1, 3);
    f7->addWidget(new QLabel(QStringLiteral("Matériel disponible"), Frame7), 3, 0);
    f7->addWidget(Option1_0, 3, 1);
    f7->addWidget(Option1_1, 3, 2);
    f7->addWidget(new QLabel(QStringLiteral("Renseignements à visualiser sur le planning"), Frame7), 4, 0, 1, 3);
    f7->addWidget(txt_memo, 5, 0, 1, 3);
    auto* okMat = ui::make_button(QStringLiteral("cmdvalide_mat"), QStringLiteral("Valider"), Frame7);
    auto* noMat = ui::make_button(QStringLiteral("cmdannule_mat"), QStringLiteral("Annuler"), Frame7);
    f7->addWidget(okMat, 6, 1);
    f7->addWidget(noMat, 6, 2);
    // The card's rows stand close together, as the addresses above: its buttons and those of
    // the reservation show on a laptop's screen.
    f7->setVerticalSpacing(2);
    f6->setVerticalSpacing(2);
    matSlot->addWidget(Frame7);
    lower->addLayout(matSlot, 2);
    card->addLayout(lower, 1);

    auto* cardBar = new QHBoxLayout;
    cmdvalide = ui::make_button(QStringLiteral("cmdvalide"), QStringLiteral("Valider"), Frame1);
    cmdannule = ui::make_button(QStringLiteral("cmdannule"), QStringLiteral("Annuler"), Frame1);
    ui::picture_button(cmdvalide, ui::Picture::Validate, QStringLiteral("Valider"));
    ui::picture_button(cmdannule, ui::Picture::Cancel, QStringLiteral("Annuler"));
    cardBar->addStretch();
    cardBar->addWidget(cmdvalide);
    cardBar->addWidget(cmdannule);
    card->addLayout(cardBar);
    top->addWidget(Frame1, 3);
    // Both entry cards start hidden, so each slot first shows its list. The visibility of Frame6
    // also serves as state: cmdannule_Click reads it as an intervention still being entered.
    Frame6->hide();
    Frame7->hide();

    const auto on = [this](QAbstractButton* b, void (QV_resa::*h)()) {
        connect(b, &QAbstractButton::clicked, this, [this, h] { trapped([&] { (this->*h)(); }); });
    };
    on(cmdvalide, &QV_resa::cmdvalide_Click);
    on(cmdannule, &QV_resa::cmdannule_Click);
    on(addInt, &QV_resa::Cmdajout_int_Click);
    on(supInt, &QV_resa::Cmdsup_int_Click);
    on(okInt, &QV_resa::cmdvalide_int_Click);
    on(noInt, &QV_resa::cmdannule_int_Click);
    on(addMat, &QV_resa::Cmdajout_mat_Click);
    on(supMat, &QV_resa::Cmdsup_mat_Click);
    on(okMat, &QV_resa::cmdvalide_mat_Click);
    on(noMat, &QV_resa::cmdannule_mat_Click);
    connect(DBGrid2, &ui::DataGrid::rowActivated, this, [this] { trapped([&] { DBGrid2_DblClick(); }); });
    connect(DBGrid3, &ui::DataGrid::rowActivated, this, [this] { trapped([&] { DBGrid3_DblClick(); }); });
    connect(DBGrid4, &ui::DataGrid::rowActivated, this, [this] { trapped([&] { DBGrid4_DblClick(); }); });
    connect(DBGrid2, &ui::DataGrid::headerClicked, this,
            [this](int c, const QString&) { trapped([&] { DBGrid2_HeadClick(c); }); });
    connect(DBGrid3, &ui::DataGrid::headerClicked, this,
            [this](int c, const QString&) { trapped([&] { DBGrid3_HeadClick(c); }); });

    ui::on_lost_focus(txtcde, [this] { trapped([&] { txtcde_LostFocus(); }); });
    ui::on_lost_focus(txtliv_lieu_num, [this] { trapped([&] { txtliv_lieu_num_LostFocus(); }); });
    // Ties a drop-down to its code box: the first six characters of the item go into the box, then
    // the box's own leave handler runs as if the code had been typed. Items must therefore begin
    // with the code in six places; "C00012 Dupont" gives "C00012". A combo without a current item
    // empties the box. The pointers are copied here, so the widgets must already exist when this
    // is called.
    const auto pick = [this](QComboBox* combo, QLineEdit* code, void (QV_resa::*h)()) {
        const auto run = [this, combo, code, h] {
            trapped([&] {
                code->setText(combo->currentText().left(6));
                (this->*h)();
            });
        };
        // The activated signal comes only from a choice by the user, so filling the combo or
        // moving its index in code does not start the lookup. Choosing and then leaving runs the
        // handler twice, which must give the same result both times.
        connect(combo, qOverload<int>(&QComboBox::activated), this, run);
        ui::on_lost_focus(combo, run);
    };
    pick(Combo1, txtcde, &QV_resa::txtcde_LostFocus);
    pick(Combo2, txtliv_lieu_num, &QV_resa::txtliv_lieu_num_LostFocus);
    ui::on_lost_focus(Mskdate, [this] { trapped([&] { date_LostFocus(Mskdate, txtnom_emet); }); });
    ui::on_lost_focus(mskliv_date, [this] { trapped([&] { date_LostFocus(mskliv_date, mskliv_heure); }); });
    ui::on_lost_focus(mskretour_date,
                      [this] { trapped([&] { date_LostFocus(mskretour_date, txtretour_lieu_nom); }); });
    ui::on_lost_focus(mskliv_heure, [this] { trapped([&] { hour_LostFocus(); }); });
    ui::on_lost_focus(Mskdate_int, [this] {
        trapped([&] {
            // An empty date may be left as it is. A date that is filled in but not valid is
            // cleared and the focus comes back to the box. After a valid one, only Tab leads on to
            // the surgeon; a mouse click keeps the place the user chose.
            if (!Mskdate_int->isEmpty() && !Mskdate_int->isValidDate()) {
                Mskdate_int->setText(QString());
                Mskdate_int->setFocus();
            } else if (Mskdate_int->isValidDate() && ui::left_by_tab()) {
                Combo3->setFocus(Qt::TabFocusReason);
            }
        });
    });
}

// Reads the list afresh under the user's current scope and selects its first row. Any sort picked
// on a header is dropped, since the order is set to newest number first again.
void QV_resa::charge_liste() {
    const data::SqlCondition list = list_select(scope_from_context());
    // The query is kept without an order, together with its parameters, because this method and
    // DBGrid2_HeadClick each add their own "order by" to it. A list_select that ended in an order
    // clause would break both.
    req_resa_ = list.sql;
    req_params_ = list.params;
    req_sql_ = req_resa_ + QStringLiteral(" order by resa_no DESC");
    rs2_ = db2_.openRecordset(req_sql_, req_params_);
    DBGrid2->bind(rs2_);
    // An empty list gets no current row. cmdsup_Click relies on that: a negative current record
    // makes it ask for a choice.
    if (rs2_.recordCount() > 0) DBGrid2->setCurrentRecord(0);
}

// Sorts the list by running the stored query again with another order, so the scope and its
// parameters stay those of the last charge_liste. The order is ascending: a click on the number
// column puts the oldest reservation first, the reverse of the opening order.
void QV_resa::DBGrid2_HeadClick(int column) {
    const QString field = sort_field(list_columns(), column);
    if (field.isEmpty()) return;
    // A column name cannot be bound as a parameter, so it is joined to the SQL text. It must keep
    // coming from the fixed column list through sort_field and not from text the user typed. An
    // empty name means the column has no sort.
    req_sql_ = req_resa_ + QStringLiteral(" Order By ") + field;
    rs2_ = db2_.openRecordset(req_sql_, req_params_);
    DBGrid2->bind(rs2_);
}

// Reopens the interventions of the reservation on the card, xresa_no_, in the order of the clicked
// column. Unlike the main list, no query text is kept between calls.
void QV_resa::DBGrid3_HeadClick(int column) {
    const QString field = sort_field(intervention_columns(), column);
    if (field.isEmpty()) return;
    rs3_ = open_interventions(db2_, resa_number(xresa_no_), field);
    DBGrid3->bind(rs3_);
}

// Deletes the selected reservation after a check that it still exists and a confirmation. The
// number is taken from the grid into xresa_no_, the same member the card uses, so it changes even
// if the user then answers no.
void QV_resa::cmdsup_Click() {
    if (DBGrid2->currentRecord() < 0) {
        ui::inform(QStringLiteral("Veuillez choisir une réservation dans la liste."));
        return;
    }
    xresa_no_ = DBGrid2->currentText(QStringLiteral("resa_no"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A row whose client name is SUPPRIME counts as already deleted. If another desk has marked
    // the reservation since the list was read, nothing is found and the user gets the message
    // instead of the question.
    const bool found =
        db2_.scalar(QStringLiteral("select 1 from strresa where resa_no = ? and resa_nom_clt <> 'SUPPRIME'"),
                    {resa_number(xresa_no_)})
            .isValid();
    // The normal pointer comes back before any box opens; otherwise the user would have to answer
    // under the wait pointer.
    QApplication::restoreOverrideCursor();
    if (!found) {
        ui::inform(QStringLiteral("Un problème est survenu... Veuillez refaire la suppression."));
    } else if (ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette réservation ? "))) {
        if (!delete_reservation(db2_, xresa_no_))
            ui::inform(QStringLiteral("Un problème est survenu... Veuillez refaire la suppression."));
    }
    // The list is read again whatever the outcome, a "no" included, so a reservation that has gone
    // meanwhile disappears from it.
    charge_liste();
    DBGrid2->show();
    Frame2->show();
}

// Leaves the card in three steps: an open intervention entry blocks it, a saved reservation brings
// the offer to print the supplier requests, and otherwise the list returns. The order matters,
// since printing must not start with an intervention half entered.
void QV_resa::cmdannule_Click() {
    if (Frame6->isVisibleTo(this)) {
        ui::inform(QStringLiteral("veuillez terminer votre saisir d'intervention"));
        return;
    }
    // A new card left before it was saved is no reservation: it has no requests to print.
    if (!xresa_no_.isEmpty() &&
        ui::ask_yes_no(QStringLiteral("Voulez-vous imprimer les demandes de réservations fournisseurs ? "))) {
        // When the user accepts, control passes to the loan requests and retour_liste is not
        // called from here.
        prepare_demandes_frs();
        return;
    }
    retour_liste();
}

// Goes back to the list. The cancel button is shown again in case it was hidden, so that the next
// card has it, and the rows are reloaded before the grid appears, so the user does not see the old
// ones.
void QV_resa::retour_liste() {
    cmdannule->show();
    Frame1->hide();
    charge_liste();
    DBGrid2->show();
    Frame2->show();
}

bool QV_resa::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends these two events when the grid itself is shown or hidden within its parent, even if
    // the whole window is not on screen, so the caption follows each hide() and show() without
    // help from the callers. The pointer is tested because the filter is installed before
    // listCaption_ is set.
    if (watched == DBGrid2 && listCaption_ &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        listCaption_->setVisible(event->type() == QEvent::ShowToParent);
    // The event is passed on rather than consumed, so the grid still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void QV_resa::closeEvent(QCloseEvent* event) {
    // A card blocks closing only while one of its line grids shows; a card that shows neither may
    // be closed. isVisibleTo looks at the widget and its parents up to this window, so the answer
    // does not depend on the window itself being on screen.
    if (Frame1->isVisibleTo(this) && (DBGrid3->isVisibleTo(this) || DBGrid4->isVisibleTo(this))) {
        ui::inform(QStringLiteral("Veuillez terminer votre saisie"));
        // Ignoring the event keeps the window open. Accepting it leads to destruction, because of
        // WA_DeleteOnClose.
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace kv::reservation

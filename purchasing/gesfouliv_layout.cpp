// The delivery window's controls: the choice of the order and the delivery note, the lists,
// the frame of the line delivered and the frame of the delivery file.
#include "purchasing/QV_gesfouliv.h"

#include "platform/ui/places.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::purchasing {

// Fills one vertical layout from top to bottom. buildChoice, buildLine and buildFile each create a
// frame, keep it and its boxes in members, and return it to be placed here. Frames, lists and
// buttons take this window as parent, so Qt deletes them with it and nothing here needs a delete.
void QV_gesfouliv::build() {
    auto* v = new QVBoxLayout(this);
    // The order frame keeps its height at the top whatever the window shows below it: the
    // lists that appear once an order is chosen take the room below, and move no box.
    v->addWidget(buildChoice());
    // Frame1 only gets its value inside buildChoice, so this call has to stay after the frame is
    // added.
    ui::keep_height(Frame1);
    lblmonnaie = ui::make_label("lblmonnaie", QString(), this);
    v->addWidget(lblmonnaie);
    DBGrid1 = ui::make_grid("DBGrid1",
                             {{"fac_aa", "année"}, {"fac_no", "Numéro"}, {"fac_clt", "fournis."},
                              {"fac_nom", "Nom Fournisseur"}, {"fac_datf", "Commande"}, {"fac_datc", "Livraison"}},
                             this);
    DBGrid2 = ui::make_grid("DBGrid2", {{"fou_cod", "code"}, {"fou_nom", "Nom Fournisseur"}, {"fou_l5", ""}}, this);
    // DBGrid3_RowActivated reads fac_ref, fac_lg, fac_qrel and fac_pv from the chosen row by these
    // very names. A column renamed here must be renamed there too.
    DBGrid3 = ui::make_grid("DBGrid3",
                             {{"fac_no", "N°"}, {"fac_lg", "lig"}, {"fac_ref", "Référence"}, {"fac_li1", "libellé"},
                              {"fac_qte", "qté cdée", 0, false, ui::DataGrid::Column::AsStored}, {"fac_qrel", "reliquat", 0, false, ui::DataGrid::Column::AsStored}, {"fac_pv", "PU HT", 0, false, 2},
                              {"fac_tip", "TIPS"}, {"fac_fref", "Ref/fourn"}},
                             this);
    // Serves as the pick list of depots: cmddepot_Click binds it to a query on strparam, and
    // DBGrid8_RowActivated takes num_par and lib_par back from the chosen row.
    DBGrid8 = ui::make_grid("DBGrid8", {{"num_par", "Code"}, {"lib_par", "Libellé"}}, this);
    DBGrid4 = ui::make_grid("DBGrid4",
                             {{"pro_ann", ""}, {"imm_art", "Immatriculation"}, {"ref_art", "Référence"},
                              {"fou_cde", "Fournis"}, {"num_dep", "dépôt"}, {"tes_vte", "vendu"},
                              {"num_vte", "N° Pièce"}, {"dat_vte", "Date Pièce"}, {"dat_per", "Péremption"},
                              {"pro_li1", "Libellé"}},
                             this);
    // With the same stretch of 1, the lists on show share the spare height equally, and a hidden
    // one takes no room. With two visible and 400 pixels to spare, each is offered about 200.
    for (auto* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid8, DBGrid4}) v->addWidget(g, 1);

    auto* bottom = new QHBoxLayout;
    Frame2 = ui::make_frame("Frame2", QString(), this);
    auto* f2 = new QHBoxLayout(Frame2);
    f2->addWidget(ui::make_label(nullptr, QStringLiteral("Double-cliquer sur la ligne à livrer"), Frame2));
    bottom->addWidget(Frame2);
    cmdfin = ui::make_button("cmdfin", QStringLiteral("&Fin livraison"), this);
    bottom->addWidget(cmdfin);
    Cmdint = ui::make_button("Cmdint", QStringLiteral("&Intégration de ce BL"), this);
    bottom->addWidget(Cmdint);
    // The two closing buttons share a frame of their own, so that showing or hiding Frame5 acts on
    // both at once.
    Frame5 = ui::make_frame("Frame5", QString(), this);
    auto* f5 = new QHBoxLayout(Frame5);
    cmdsolde = ui::make_button("cmdsolde", QStringLiteral("&Solde de la commande"), Frame5);
    cmdnonsolde = ui::make_button("cmdnonsolde", QStringLiteral("&Abandon"), Frame5);
    f5->addWidget(cmdsolde);
    f5->addWidget(cmdnonsolde);
    bottom->addWidget(Frame5);
    v->addLayout(bottom);
    v->addWidget(buildLine());
    v->addWidget(buildFile());
    // A spacer of stretch 0 yields to any visible list, whose stretch is 1. When no list is shown
    // it can absorb spare height, which keeps the frames above from being spread apart.
    v->addStretch(0);
    // Comes last because the connections use the pointers of nearly every button, list and box;
    // any one still unset at this point would be connected through an invalid pointer.
    connectHandlers();
}

// Lays the frame out on a grid of four columns: entry mode, order, supplier, delivery note with
// its date, buttons, then the texts of the order chosen. The frame is returned without being
// placed, which is left to build.
QWidget* QV_gesfouliv::buildChoice() {
    Frame1 = ui::make_frame("Frame1", QStringLiteral("Commande à livrer"), this);
    auto* g = new QGridLayout(Frame1);
    // Radio buttons with the same parent exclude each other in Qt, so no button group is needed.
    // Neither is checked here, so the window opens without a mode unless other code sets one.
    Option1_0 = new QRadioButton(QStringLiteral("Saisie manuelle"), Frame1);
    Option1_0->setObjectName(QStringLiteral("Option1_0"));
    Option1_1 = new QRadioButton(QStringLiteral("Fichier BL"), Frame1);
    Option1_1->setObjectName(QStringLiteral("Option1_1"));
    g->addWidget(Option1_0, 0, 0);
    g->addWidget(Option1_1, 0, 1);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Commande :"), Frame1), 1, 0);
    txtcde = ui::make_edit("txtcde", 6, Frame1);
    cmdcde = ui::make_button("cmdcde", QStringLiteral("&Commande"), Frame1);
    lblcde = ui::make_label("lblcde", QString(), Frame1);
    g->addWidget(txtcde, 1, 1);
    g->addWidget(cmdcde, 1, 2);
    g->addWidget(lblcde, 1, 3);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Fournisseur :"), Frame1), 2, 0);
    txtfou = ui::make_edit("txtfou", 6, Frame1);
    cmdfou = ui::make_button("cmdfou", QStringLiteral("&Fournisseur"), Frame1);
    Lblfou = ui::make_label("Lblfou", QString(), Frame1);
    g->addWidget(txtfou, 2, 1);
    g->addWidget(cmdfou, 2, 2);
    g->addWidget(Lblfou, 2, 3);
    Label2 = ui::make_label("Label2", QStringLiteral("Bon Livraison"), Frame1);
    txtnumliv = ui::make_edit("txtnumliv", 20, Frame1);
    Label1 = ui::make_label("Label1", QStringLiteral("Date Livraison"), Frame1);
    mskdatliv = new ui::DateEdit(Frame1);
    mskdatliv->setObjectName(QStringLiteral("mskdatliv"));
    g->addWidget(Label2, 3, 0);
    g->addWidget(txtnumliv, 3, 1);
    g->addWidget(Label1, 3, 2);
    g->addWidget(mskdatliv, 3, 3);
    cmdvalide = ui::make_button("cmdvalide", QStringLiteral("&Valider"), Frame1);
    cmdquitte = ui::make_button("cmdquitte", QStringLiteral("&Quitter"), Frame1);
    g->addWidget(cmdvalide, 4, 1);
    g->addWidget(cmdquitte, 4, 2);
    lblcommande = ui::make_label("lblcommande", QString(), Frame1);
    lblfourniss = ui::make_label("lblfourniss", QString(), Frame1);
    lblliv = ui::make_label("lblliv", QString(), Frame1);
    lbldatliv = ui::make_label("lbldatliv", QString(), Frame1);
    g->addWidget(lblcommande, 5, 0, 1, 2);
    g->addWidget(lblfourniss, 5, 2, 1, 2);
    g->addWidget(lblliv, 6, 0, 1, 2);
    g->addWidget(lbldatliv, 6, 2, 1, 2);
    // The texts the chosen order and supplier show take a place kept for them from the start:
    // filled when the order number is left, they move none of the boxes being typed into.
    for (QLabel* l : {lblcde, Lblfou, lblcommande, lblfourniss, lblliv, lbldatliv}) {
        // The width is counted in average characters of the label's own font, so it follows the
        // font in use: at 7 pixels a character, 48 characters keep 336 pixels. The height is that
        // of one text line.
        l->setMinimumSize(l->fontMetrics().averageCharWidth() * 48, l->fontMetrics().height());
        // Ignored makes the layout disregard the width the text asks for, so a long supplier name
        // cannot widen its column; the minimum set above still holds. Fixed keeps the height from
        // growing.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // These three boxes are never typed into; they carry values of the order for the line
    // handlers. txtaa goes out as the order's year, txtblv is the client order, where "000000"
    // means none, and txteur is the exchange rate stored with the order.
    txtaa = ui::make_edit("txtaa", 4, Frame1);
    txtblv = ui::make_edit("txtblv", 6, Frame1);
    txteur = ui::make_edit("txteur", 0, Frame1);
    for (QLineEdit* e : {txtaa, txtblv, txteur}) {
        // An explicit hide survives the showing of the parent frame, so these boxes stay out of
        // sight when Frame1 appears. Being hidden, they can share one grid cell without
        // overlapping on screen.
        e->hide();
        g->addWidget(e, 7, 0);
    }
    return Frame1;
}

// Builds the frame with every box any kind of article may need. DBGrid3_RowActivated then shows,
// hides or disables parts of it for the article picked, and the visible, enabled or hidden state
// of those parts is read again by the checks, so it is more than appearance.
QWidget* QV_gesfouliv::buildLine() {
    Frame3 = ui::make_frame("Frame3", QStringLiteral("Livraison de produits"), this);
    auto* g = new QGridLayout(Frame3);
    lblligne = ui::make_label("lblligne", QString(), Frame3);
    Label6 = ui::make_label("Label6", QString(), Frame3);
    g->addWidget(lblligne, 0, 0, 1, 3);
    g->addWidget(Label6, 0, 3, 1, 2);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Ces produits seront identiques"), Frame3), 1, 0, 1, 3);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Quantité Livrée :"), Frame3), 2, 0);
    txtqteliv = ui::make_edit("txtqteliv", 5, Frame3);
    g->addWidget(txtqteliv, 2, 1);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Prix d'achat unitaire :"), Frame3), 2, 2);
    Txtpa = ui::make_edit("Txtpa", 10, Frame3);
    g->addWidget(Txtpa, 2, 3);
    // Stays empty until Txtpa_LostFocus writes the counter-value there, for instance "soit 95,00
    // CHF" beside a price typed in another currency.
    lblchange = ui::make_label("lblchange", QString(), Frame3);
    g->addWidget(lblchange, 2, 4);
    // Holds the converted price out of sight: Txtpa_LostFocus and Cmdcrepro_Click write it, while
    // Txtpa keeps the amount as typed.
    txtpachf = ui::make_edit("txtpachf", 10, Frame3);
    txtpachf->hide();
    g->addWidget(txtpachf, 2, 5);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Dépôt :"), Frame3), 3, 0);
    txtdepstk = ui::make_edit("txtdepstk", 3, Frame3);
    // afterDepot starts its search from this button and not from the depot box, so Tab out of a
    // known depot passes over the button.
    cmddepot = ui::make_button("cmddepot", QStringLiteral("&Dépôt"), Frame3);
    lbllibdep = ui::make_label("lbllibdep", QString(), Frame3);
    g->addWidget(txtdepstk, 3, 1);
    g->addWidget(cmddepot, 3, 2);
    g->addWidget(lbllibdep, 3, 3, 1, 2);

    Frame16 = ui::make_frame("Frame16", QStringLiteral("Produit Fabriqué"), Frame3);
    Frame17 = ui::make_frame("Frame17", QStringLiteral("Produit Grefon"), Frame3);
    Frame22 = ui::make_frame("Frame22", QString(), Frame3);
    g->addWidget(Frame16, 4, 0);
    g->addWidget(Frame17, 4, 1);
    g->addWidget(Frame22, 4, 2);

    // Lot and derogation sit in one frame because the lot is demanded only while Frame18 is shown:
    // both txtlotartstk_LostFocus and Cmdcrepro_Click test whether it is hidden.
    Frame18 = ui::make_frame("Frame18", QString(), Frame3);
    auto* l18 = new QGridLayout(Frame18);
    l18->addWidget(ui::make_label(nullptr, QStringLiteral("N° Lot :"), Frame18), 0, 0);
    txtlotartstk = ui::make_edit("txtlotartstk", 30, Frame18);
    l18->addWidget(txtlotartstk, 0, 1);
    // Kept in a member, unlike the caption of the lot, because an article of kind "N" hides this
    // caption and its box while the rest of the frame stays.
    Label10 = ui::make_label("Label10", QStringLiteral("N° Dérogation :"), Frame18);
    txtderog = ui::make_edit("txtderog", 20, Frame18);
    l18->addWidget(Label10, 1, 0);
    l18->addWidget(txtderog, 1, 1);
    g->addWidget(Frame18, 5, 0, 1, 2);

    // Shown only for an article whose sterile flag is "O". For kind "N" the month and number boxes
    // are also disabled, and Cmdcrepro_Click reads the disabled month box as "no sterilisation
    // month to require".
    Frame21 = ui::make_frame("Frame21", QStringLiteral("STERILISATION"), Frame3);
    auto* l21 = new QGridLayout(Frame21);
    Txtnumstestk = ui::make_edit("Txtnumstestk", 30, Frame21);
    txtdstestk = ui::make_edit("txtdstestk", 7, Frame21);
    // The expiry month is masked like the other expiry boxes: "__/____" until digits are typed.
    txtdperstk = new ui::MonthEdit(Frame21);
    txtdperstk->setObjectName(QStringLiteral("txtdperstk"));
    txtindste = ui::make_edit("txtindste", 20, Frame21);
    // The expiry on the first row, so that Tab goes from the lot to it, as a line is typed
    // (after the sterilisation month when the article has one of its own: the expiry is
    // proposed from it); the sterilisation number and index follow, then "Valider".
    l21->addWidget(ui::make_label(nullptr, QStringLiteral("Du"), Frame21), 0, 0);
    l21->addWidget(txtdstestk, 0, 1);
    l21->addWidget(ui::make_label(nullptr, QStringLiteral("Péremption :"), Frame21), 0, 2);
    l21->addWidget(txtdperstk, 0, 3);
    l21->addWidget(ui::make_label(nullptr, QStringLiteral("N°  :"), Frame21), 1, 0);
    l21->addWidget(Txtnumstestk, 1, 1);
    l21->addWidget(ui::make_label(nullptr, QStringLiteral("Ind.Sté"), Frame21), 1, 2);
    l21->addWidget(txtindste, 1, 3);
    g->addWidget(Frame21, 5, 2, 1, 3);

    // Appears for articles that are not followed by unit, in place of the lot frame, and its text
    // goes out with the delivered line.
    txtmemo = new QPlainTextEdit(Frame3);
    txtmemo->setObjectName(QStringLiteral("txtmemo"));
    // Tab goes on to the validation, as in every box of the line.
    txtmemo->setTabChangesFocus(true);
    g->addWidget(txtmemo, 6, 0, 1, 5);
    // Never shown: it receives the article's code when a line is opened.
    txtean = ui::make_edit("txtean", 13, Frame3);
    txtean->hide();
    g->addWidget(txtean, 7, 0);
    Cmdcrepro = ui::make_button("Cmdcrepro", QStringLiteral("&Valider"), Frame3);
    cmdabandon = ui::make_button("cmdabandon", QStringLiteral("&Annuler"), Frame3);
    g->addWidget(Cmdcrepro, 7, 3);
    g->addWidget(cmdabandon, 7, 4);
    return Frame3;
}

// The name box takes all the spare width and is read-only, so the operator chooses a file through
// the number box alone. Leaving that box and pressing the button beside it have separate handlers.
QWidget* QV_gesfouliv::buildFile() {
    Frame6 = ui::make_frame("Frame6", QStringLiteral("Nous allons intégrer le fichier :"), this);
    auto* h = new QHBoxLayout(Frame6);
    txtfic = ui::make_edit("txtfic", 0, Frame6);
    txtfic->setReadOnly(true);
    h->addWidget(txtfic, 1);
    h->addWidget(ui::make_label("Label9", QStringLiteral("N °"), Frame6));
    txtchoix = ui::make_edit("txtchoix", 6, Frame6);
    h->addWidget(txtchoix);
    cmdok2 = ui::make_button("cmdok2", QString(), Frame6);
    ui::picture_button(cmdok2, ui::Picture::Validate, QStringLiteral("Lire le fichier"));
    h->addWidget(cmdok2);
    return Frame6;
}

// Ties each control to its handler through tables, so adding one means adding a pair. It must run
// once per window: Qt keeps duplicate connections, and a second run would execute every click
// handler twice, the commit of a line included.
void QV_gesfouliv::connectHandlers() {
    using H = void (QV_gesfouliv::*)();
    // cmdnonsolde has no handler of its own: giving up the closing of the order does the same as
    // leaving by cmdquitte.
    const std::pair<QPushButton*, H> clicks[] = {
        {cmdcde, &QV_gesfouliv::cmdcde_Click},       {cmdfou, &QV_gesfouliv::cmdfou_Click},
        {cmdvalide, &QV_gesfouliv::cmdvalide_Click}, {cmdquitte, &QV_gesfouliv::cmdquitte_Click},
        {cmdfin, &QV_gesfouliv::cmdfin_Click},       {cmdsolde, &QV_gesfouliv::cmdsolde_Click},
        {cmdnonsolde, &QV_gesfouliv::cmdquitte_Click}, {cmddepot, &QV_gesfouliv::cmddepot_Click},
        {Cmdcrepro, &QV_gesfouliv::Cmdcrepro_Click}, {cmdabandon, &QV_gesfouliv::cmdabandon_Click},
        {cmdok2, &QV_gesfouliv::cmdok2_Click},       {Cmdint, &QV_gesfouliv::Cmdint_Click}};
    // The capture "h = h" makes a copy, since C++17 does not let a lambda capture a structured
    // binding by name. Passing this as the context ends the connection when the window is
    // destroyed.
    for (const auto& [b, h] : clicks)
        connect(b, &QPushButton::clicked, this, [this, h = h] { guarded([&] { (this->*h)(); }); });
    // The clicked signal answers the operator and not a setChecked made by code, so presetting a
    // mode does not run Option1_Click. Both buttons share the handler, which gets no argument
    // telling which was pressed.
    for (QRadioButton* r : {Option1_0, Option1_1})
        connect(r, &QRadioButton::clicked, this, [this] { guarded([&] { Option1_Click(); }); });

    using R = void (QV_gesfouliv::*)(int);
    // DBGrid4 is left out on purpose of display: activating one of its rows starts nothing from
    // here.
    const std::pair<ui::DataGrid*, R> rows[] = {{DBGrid1, &QV_gesfouliv::DBGrid1_RowActivated},
                                                {DBGrid2, &QV_gesfouliv::DBGrid2_RowActivated},
                                                {DBGrid3, &QV_gesfouliv::DBGrid3_RowActivated},
                                                {DBGrid8, &QV_gesfouliv::DBGrid8_RowActivated}};
    for (const auto& [g, h] : rows)
        connect(g, &ui::DataGrid::rowActivated, this, [this, h = h](int row) { guarded([&] { (this->*h)(row); }); });

    // These run when the operator leaves a box. txtdepstk_LostFocus is also called directly when a
    // line opens, which is why it asks whether a real focus loss is in progress.
    const std::pair<QWidget*, H> leaves[] = {
        {txtcde, &QV_gesfouliv::txtcde_LostFocus},       {txtfou, &QV_gesfouliv::txtfou_LostFocus},
        {mskdatliv, &QV_gesfouliv::mskdatliv_LostFocus}, {txtqteliv, &QV_gesfouliv::txtqteliv_LostFocus},
        {Txtpa, &QV_gesfouliv::Txtpa_LostFocus},         {txtdepstk, &QV_gesfouliv::txtdepstk_LostFocus},
        {txtlotartstk, &QV_gesfouliv::txtlotartstk_LostFocus}, {txtdstestk, &QV_gesfouliv::txtdstestk_LostFocus},
        {txtdperstk, &QV_gesfouliv::txtdperstk_LostFocus}, {txtchoix, &QV_gesfouliv::txtchoix_LostFocus}};
    for (const auto& [w, h] : leaves) ui::on_lost_focus(w, [this, h = h] { guarded([&] { (this->*h)(); }); });
    // A filter sees a box's events before the box does, through this window's eventFilter. The
    // tables above cover leaving a box but not entering it.
    for (QWidget* w : std::initializer_list<QWidget*>{mskdatliv, txtqteliv, Txtpa, txtdepstk, txtdstestk})
        w->installEventFilter(this);
}

}  // namespace kv::purchasing

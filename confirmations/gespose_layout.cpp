// The confirmation window's controls: the header with its two client blocks, the line frame,
// the stock-entry frame, the lists that take the header's place and the button bars.
#include "confirmations/QV_gespose.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/order_frames.h"
#include "platform/ui/widgets.h"
#include "shell/window_fit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::confirmations {

namespace {

// Makes one of the window's read-only lists. The object name is the member's own name, while the
// title serves as tooltip and as accessible name, since it is not drawn as a caption here; an
// empty title, as for DBGrid2, leaves both empty.
ui::DataGrid* pose_grid(const char* name, const QString& title, std::vector<ui::DataGrid::Column> columns,
                        QWidget* parent) {
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setToolTip(title);
    g->setAccessibleName(title);
    // The columns come in by value, so this changes only the grid's own copy. It has to run before
    // setColumns, which takes the vector away, and it overrides whatever a column's initializer
    // said about editing.
    for (auto& c : columns) c.editable = false;
    g->setColumns(std::move(columns));
    return g;
}

}  // namespace

// Runs in two halves: the builders first create the controls and store them in the members, then
// connectHandlers and bindBoxes use those members. A control created after these two calls would
// be handed to them as a pointer not yet set. The order of the addWidget calls is the order from
// top to bottom on screen.
void QV_gespose::build() {
    auto* v = new QVBoxLayout(this);
    // The card, its line and the lines grid fill a laptop's screen below the main menu: the
    // frames stand close together so that the line's buttons show without scrolling.
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);
    v->addWidget(buildHeader());

    // The first text of each column is the field looked up in the recordset bound to the grid, and
    // the key that handlers pass to valueAt; the second is only the caption. A field renamed here
    // must be renamed in the queries and the valueAt calls too.
    DBGrid1 = pose_grid("DBGrid1", QStringLiteral("LES CONFIRMATIONS DE POSE"),
                        {{"fac_no", "N° "}, {"fac_dat", "date"}, {"fac_pat", "Nom du patient"}, {"fac_dos", "N° DOSSIER"},
                         {"fac_clt", "N° Client"}, {"fac_nom", "Nom du client"}},
                        this);
    // The three columns must stay in the order of header_client_fields(): DBGrid3_HeadClick
    // receives a column number and sorts on the field at that position, so a click on column 1,
    // "Nom", orders by clt_nom. A fourth column would be ignored by its range test until added to
    // that list.
    DBGrid3 = pose_grid("DBGrid3", QStringLiteral("LES CLIENTS"),
                        {{"clt_cod", "Code"}, {"clt_nom", "Nom"}, {"clt_l5", "Ville"}}, this);
    // Bound by the same position rule as DBGrid3, with the distributors as rows. It is a grid of
    // its own because a double click means something else: the chosen code becomes the invoiced
    // client and the former one moves to txtnclt.
    DBGrid3d = pose_grid("DBGrid3d", QStringLiteral("LES DISTRIBUTEURS"),
                         {{"clt_cod", "Code"}, {"clt_nom", "Nom"}, {"clt_l5", "Ville"}}, this);
    DBGrid6 = pose_grid("DBGrid6", QStringLiteral("LES CHIRURGIENS"), {{"num_par", "Code "}, {"lib_par", "Libellé"}},
                        this);
    DBGrid5 = pose_grid("DBGrid5", QString(),
                        {{"art_ref", "Référence"}, {"art_li1", "Désignation "}, {"art_fam", "Famille"},
                         {"art_tip", "TIPS"}, {"art_lpp", "LPP"}, {"art_aig", "aig"}, {"art_fou", "Fournisseur"}},
                        this);
    DBGrid7 = pose_grid("DBGrid7", QString(),
                        {{"fou_cod", "Code"}, {"fou_nom", "Nom"}, {"fou_l1", "Adresse"}, {"fou_l5", "Ville"}}, this);
    DBGrid11 = pose_grid("DBGrid11", QStringLiteral("LES QUANTITES EN DEPOT"),
                         {{"dep_tri", "Dépot"}, {"lib_tri", "Libellé"}, {"doc_tri", "N° DOC"}, {"ref_tri", "Référence"},
                          {"qte_tri", "Quantité"},
                          {"ste_tri", "N° Stérilisation", 0, false, ui::DataGrid::Column::Automatic, true},
                          {"lot_tri", "N° LOT"}},
                         this);
    // These four come right after the header, so that one of them shown while Frame1 is hidden
    // stands where the header was. DBGrid5, DBGrid7 and DBGrid11 are added after the line frame
    // instead, and open below the line being typed.
    for (auto* g : {DBGrid1, DBGrid3, DBGrid3d, DBGrid6}) v->addWidget(g);

    v->addWidget(buildLine());
    v->addWidget(DBGrid5);
    v->addWidget(DBGrid7);
    v->addWidget(DBGrid11);
    v->addWidget(buildStock());
    // Cmdsuplig_Click reads fac_lg from the current row to know which line to release, so that
    // column must stay even if its display seems superfluous.
    DBGrid2 = pose_grid("DBGrid2", QString(),
                        {{"fac_no", "N°"}, {"fac_lg", "lig"}, {"fac_ref", "Référence"}, {"fac_li1", "libellé"},
                         {"fac_qte", "Qté", 0, false, ui::DataGrid::Column::AsStored}, {"fac_imm", "Immat."},
                         {"fac_lot", "N° LOT"}, {"fac_fou", "Fournisseur"}, {"fac_cde", "N° Commande"},
                         {"fac_rnv", "Renouv."}},
                        this);
    v->addWidget(DBGrid2);
    v->addWidget(buildBars());
    connectHandlers();
    bindBoxes();
}

// Header boxes go with strcdee, line boxes with strcdel and two stock-entry boxes with strproduit.
// A box added for a stored text field needs its pair here as well, because the length given when
// it is created is written by hand and does not follow the file.
void QV_gespose::bindBoxes() {
    // Every box that edits a field takes at most what the field holds: nothing typed is cut
    // away silently on the save.
    const std::pair<QLineEdit*, const char*> headers[] = {
        {txtno, "fac_no"},     {txtdos, "fac_dos"},   {txtdem, "fac_dem"},   {txtchr, "fac_chr"},
        {txtpat, "fac_pat"},   {txthor, "fac_hor"},   {txttext1, "fac_text1"}, {txttext2, "fac_text2"},
        {Txtclt, "fac_clt"},   {txtnom, "fac_nom"},   {Txtl1, "fac_l1"},     {Txtl2, "fac_l2"},
        {txtl3, "fac_l3"},     {txtl4, "fac_l4"},     {txtl5, "fac_l5"},     {txtnclt, "fac_nclt"},
        {txtlivn, "fac_lvn"},  {Txtliv1, "fac_lv1"},  {Txtliv2, "fac_lv2"},  {Txtliv3, "fac_lv3"},
        {Txtliv4, "fac_lv4"},  {Txtliv5, "fac_lv5"},  {txtdep, "fac_dep"}};
    for (const auto& [box, field] : headers) bind_box(box, QStringLiteral("strcdee"), QLatin1String(field));
    const std::pair<QLineEdit*, const char*> lines[] = {{txtref, "fac_ref"}, {txtli1, "fac_li1"}, {txtlot, "fac_lot"},
                                                        {txtfou, "fac_fou"}, {txtnfou, "fac_nfou"}};
    for (const auto& [box, field] : lines) bind_box(box, QStringLiteral("strcdel"), QLatin1String(field));
    // The stock entry's lot and order number are stored in the product file under other names than
    // the line's fac_lot and fac_cde, so they take their limits from there and not from the line's
    // fields.
    bind_box(stk_lot, QStringLiteral("strproduit"), QStringLiteral("lot_art"));
    bind_box(stk_cde, QStringLiteral("strproduit"), QStringLiteral("num_cde"));
}

// Creates the header's controls, then places them in one go. A control left out of the placing
// list has no cell and would be drawn in the frame's top left corner, which is why those without
// one are hidden.
QWidget* QV_gespose::buildHeader() {
    Frame1 = ui::make_frame("Frame1", QString(), this);
    auto* g = new QGridLayout(Frame1);
    Lbltypdoc = ui::make_label("Lbltypdoc", QStringLiteral("CDE"), Frame1);
    txtno = ui::make_edit("txtno", 6, Frame1);
    // The year goes with txtno to name a confirmation: both are passed to delete_confirmation and
    // release_line. It stays in a hidden box, so code that opens another confirmation has to fill
    // it together with the number.
    txtaa = ui::make_edit("txtaa", 4, Frame1);
    txtaa->hide();
    // deletion() takes the last four characters of this box's text as a year, so the date format
    // must keep the four-digit year at its end.
    Mskdat = ui::make_date("Mskdat", Frame1);
    // The depot code lives in this hidden box, and Lbldep only shows a copy that charge_client
    // writes after filling it. Nothing links the two: code that changes one must set the other.
    txtdep = ui::make_edit("txtdep", 3, Frame1);
    txtdep->hide();
    Lbldep = ui::make_label("Lbldep", QString(), Frame1);
    // Room for the depot's code from the start, so that the columns stay put when it fills in.
    Lbldep->setMinimumWidth(Lbldep->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    // The underscore after the semicolon is the mask's blank character. An untouched box therefore
    // displays "__:__", the very text Mskhre_GotFocus compares with before proposing the current
    // time; with another blank character or mask the hour would no longer be proposed. Half typed,
    // the box displays "08:__" and is left as it is.
    Mskhre = ui::make_masked("Mskhre", QStringLiteral("99:99;_"), Frame1);
    txtdos = ui::make_edit("txtdos", 0, Frame1);
    txtdem = ui::make_edit("txtdem", 30, Frame1);
    cmdchr = ui::make_button("cmdchr", QStringLiteral("&Chrirurgien"), Frame1);
    txtchr = ui::make_edit("txtchr", 3, Frame1);
    lblchr = ui::make_label("lblchr", QString(), Frame1);
    txtpat = ui::make_edit("txtpat", 25, Frame1);
    txthor = ui::make_edit("txthor", 50, Frame1);
    txttext1 = ui::make_edit("txttext1", 50, Frame1);
    txttext2 = ui::make_edit("txttext2", 50, Frame1);
    Mskint = ui::make_date("Mskint", Frame1);
    // Mskint_LostFocus fills this date during an addition if it is still empty, with the day after
    // the intervention: an intervention on the 14th proposes delivery on the 15th. A date already
    // typed is kept.
    mskliv = ui::make_date("mskliv", Frame1);
    // Holds the invoiced client's code. txtnom_LostFocus treats "000000" like an empty code and
    // opens the list by name; with any other code the name does not trigger a search.
    Txtclt = ui::make_edit("Txtclt", 6, Frame1);
    Cmdclt = ui::make_button("Cmdclt", QStringLiteral("&Client dépot"), Frame1);
    // Displays a copy of the hidden txtnom, which is the box tied to fac_nom. Whoever sets txtnom
    // must repeat the text here, as charge_client and DBGrid3d_DblClick do, or the screen shows
    // the previous client.
    txtnom_aff = ui::make_edit("txtnom_aff", 0, Frame1);
    txtnom_aff->setReadOnly(true);
    txtnom = ui::make_edit("txtnom", 0, Frame1);
    QWidget* addresses = buildAddresses(Frame1);
    // The two buttons that switch the address shown.
    cmdaclt = ui::make_button("cmdaclt", QStringLiteral("&Client facture"), Frame1);
    // Nearly the same caption as Cmdclt but another task: Cmdclt opens the list of clients to
    // choose from, while this one concerns only which address is in view.
    Cmdlclt = ui::make_button("Cmdlclt", QStringLiteral("&Client Dépot"), Frame1);
    // Values the save and the lines read, not shown.
    txtnclt = ui::make_edit("txtnclt", 6, Frame1);
    // With txtnclt, keeps the depot client apart from the invoiced one. charge_client first makes
    // them equal; choosing a distributor then replaces only the invoiced name, and the clinic's
    // name stays here.
    txtlivn = ui::make_edit("txtlivn", 0, Frame1);
    txtfam = ui::make_edit("txtfam", 3, Frame1);
    // txtnom is hidden although it has a cell in row 6: a hidden control takes no room in the
    // grid, so the row's visible part is unaffected.
    for (QLineEdit* e : {txtnclt, txtlivn, txtfam, txtnom}) e->hide();

    // The frame's grid, row by row.
    ui::place(g, {{Lbltypdoc, 0, 0}, {txtno, 0, 1}, {"Du ", 0, 2}, {Mskdat, 0, 3}, {"dépôt :", 0, 4}, {Lbldep, 0, 5},
                  {"Heure", 0, 6}, {Mskhre, 0, 7},
                  {"N° Dossier", 1, 0}, {txtdos, 1, 1, 1, 3}, {"demande effectuée par", 1, 4}, {txtdem, 1, 5, 1, 3},
                  {cmdchr, 2, 0}, {txtchr, 2, 1}, {lblchr, 2, 2, 1, 2}, {"Patient :", 2, 4}, {txtpat, 2, 5, 1, 3},
                  {"avec renouvell. :", 3, 0}, {txthor, 3, 1, 1, 7},
                  {"sans renouvell :", 4, 0}, {txttext1, 4, 1, 1, 3}, {txttext2, 4, 4, 1, 4},
                  {"Date d'intervention :", 5, 0}, {Mskint, 5, 1}, {"Date de livraison :", 5, 2}, {mskliv, 5, 3},
                  // The two buttons that switch the address stand on the client's row, the
                  // address below them.
                  {"Client :", 6, 0}, {Txtclt, 6, 1}, {Cmdclt, 6, 2}, {txtnom_aff, 6, 3, 1, 3}, {cmdaclt, 6, 6},
                  {Cmdlclt, 6, 7}, {txtnom, 6, 8},
                  {addresses, 7, 1, 5, 7}});
    // Rows close together, as the line's below: both stand above the line's buttons on a
    // laptop's screen.
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 2, 6, 2);
    return Frame1;
}

// Builds both address blocks in one holder, which the header places as a single control. The
// members behind the ten boxes are set here, so bindBoxes depends on this call too.
QWidget* QV_gespose::buildAddresses(QWidget* frame) {
    // The depot client's address lies over the invoiced client's.
    auto* addresses = new QWidget(frame);
    auto* stack = new QGridLayout(addresses);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* invoiced = new QWidget(addresses);
    invoiced->setObjectName(QStringLiteral("invoicedAddress"));
    // Kept in a member because the block is switched outside this method, where the local pointer
    // is gone. Frame4 is a member for the same reason.
    addressInvoiced_ = invoiced;
    auto* iv = new QVBoxLayout(invoiced);
    iv->setContentsMargins(0, 0, 0, 0);
    // Five lines each; the last one, the town, holds more.
    auto lines = [](QVBoxLayout* column, QWidget* parent, std::initializer_list<std::pair<QLineEdit**, const char*>> boxes) {
        int n = 0;
        // The counter restarts at 1 on each call, so each block gets 25 characters for boxes 1 to
        // 4 and 30 for the fifth. The members are passed by address because they are still unset:
        // the assignment inside addWidget fills the member and hands the new box to the layout at
        // once.
        for (const auto& [box, name] : boxes) column->addWidget(*box = ui::make_edit(name, ++n < 5 ? 25 : 30, parent));
    };
    // Tight lines: the header stays above the line entry on a laptop's screen.
    iv->setSpacing(2);
    lines(iv, invoiced, {{&Txtl1, "Txtl1"}, {&Txtl2, "Txtl2"}, {&txtl3, "txtl3"}, {&txtl4, "txtl4"}, {&txtl5, "txtl5"}});
    Frame4 = ui::make_frame("Frame4", QStringLiteral("Client dépot"), addresses);
    auto* depotLines = new QVBoxLayout(Frame4);
    depotLines->setSpacing(2);
    depotLines->setContentsMargins(6, 4, 6, 4);
    lines(depotLines, Frame4,
          {{&Txtliv1, "Txtliv1"}, {&Txtliv2, "Txtliv2"}, {&Txtliv3, "Txtliv3"}, {&Txtliv4, "Txtliv4"}, {&Txtliv5, "Txtliv5"}});
    stack->addWidget(invoiced, 0, 0);
    // The same cell as the invoiced block, on purpose: the holder needs the height of one address,
    // not two. In separate cells the header would grow and push the line entry down.
    stack->addWidget(Frame4, 0, 0);
    // Only one of the two addresses shows at a time.
    Frame4->installEventFilter(this);
    // Frame4 is not hidden here, so the window starts with the depot address in view.
    invoiced->hide();
    return addresses;
}

// Builds the entry of one line. The visible boxes share a grid of four rows; the values that go
// with the line without being shown are created afterwards and get no cell.
QWidget* QV_gespose::buildLine() {
    Frame2 = ui::make_frame("Frame2", QString(), this);
    auto* g = new QGridLayout(Frame2);
    txtlg = ui::make_edit("txtlg", 4, Frame2);
    lbllg = ui::make_label("lbllg", QString(), Frame2);
    Cmdref = ui::make_button("Cmdref", QStringLiteral("&Référence"), Frame2);
    txtref = ui::make_edit("txtref", 13, Frame2);
    cmdli1 = ui::make_button("cmdli1", QStringLiteral("&Désignation"), Frame2);
    txtli1 = ui::make_edit("txtli1", 40, Frame2);
    Label9 = ui::make_label("Label9", QStringLiteral("N° Lot :"), Frame2);
    txtlot = ui::make_edit("txtlot", 20, Frame2);
    // Blocks typing only: setText still works. The lot is meant to come from a group chosen in
    // DBGrid11, so that it matches units that exist in the depot.
    txtlot->setReadOnly(true);
    Label13 = ui::make_label("Label13", QStringLiteral("Quantité:"), Frame2);
    txtqte = ui::make_edit("txtqte", 6, Frame2);
    Cmdfou = ui::make_button("Cmdfou", QStringLiteral("&Fournisseur"), Frame2);
    txtfou = ui::make_edit("txtfou", 6, Frame2);
    txtnfou = ui::make_edit("txtnfou", 40, Frame2);
    QLabel* renewalCaption = ui::make_label("Label11", QStringLiteral("Renouvellement :"), Frame2);
    // The two renewal buttons need a parent of their own. Qt makes radio buttons with the same
    // parent exclude one another, so if they shared Frame2 or Frame3 with the supplier-order pair,
    // answering "Oui" to one question would clear the answer to the other.
    auto* renewal = new QWidget(Frame2);
    auto* rh = new QHBoxLayout(renewal);
    rh->setContentsMargins(0, 0, 0, 0);
    Option1_0 = ui::make_option("Option1_0", QStringLiteral("Oui"), renewal);
    Option1_1 = ui::make_option("Option1_1", QStringLiteral("Non"), renewal);
    rh->addWidget(Option1_0);
    rh->addWidget(Option1_1);
    Frame3 = ui::make_frame("Frame3", QString(), Frame2);
    auto* f3 = new QHBoxLayout(Frame3);
    f3->setContentsMargins(6, 2, 6, 2);
    f3->addWidget(ui::make_label("Label10", QStringLiteral("Commande fournisseur :"), Frame3));
    Option2_0 = ui::make_option("Option2_0", QStringLiteral("Oui"), Frame3);
    Option2_1 = ui::make_option("Option2_1", QStringLiteral("Non"), Frame3);
    f3->addWidget(Option2_0);
    f3->addWidget(Option2_1);
    // Four rows: the lot beside the reference, the quantity beside the designation, so that
    // the line, the stock entry below it and the line's buttons show together on a laptop.
    ui::place(g, {{txtlg, 0, 0}, {lbllg, 0, 1}, {Cmdref, 0, 2}, {txtref, 0, 3}, {Label9, 0, 4}, {txtlot, 0, 5},
                  {cmdli1, 1, 2}, {txtli1, 1, 3}, {Label13, 1, 4}, {txtqte, 1, 5},
                  {Cmdfou, 2, 2}, {txtfou, 2, 3}, {txtnfou, 2, 4, 1, 2},
                  {renewalCaption, 3, 2}, {renewal, 3, 3}, {Frame3, 3, 4, 1, 2}});
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 2, 6, 2);
    // Values the line save reads, not shown.
    txtrnv = ui::make_edit("txtrnv", 1, Frame2);
    txtabr = ui::make_edit("txtabr", 0, Frame2);
    txtqte_max = ui::make_edit("txtqte_max", 0, Frame2);
    txtste = ui::make_edit("txtste", 0, Frame2);
    txtdoc = ui::make_edit("txtdoc", 0, Frame2);
    // Ordinary line boxes used as storage: what they hold is text, to be converted by the code
    // that needs a number, and it lasts until something overwrites or clears it.
    for (QLineEdit* e : {txtrnv, txtabr, txtqte_max, txtste, txtdoc}) e->hide();
    return Frame2;
}

// The frame for units entered in stock while a line is typed. The two buttons span both rows at
// the right, and stk_qte must remain the last box of the first row for the Return key set up in
// connectHandlers to feel natural.
QWidget* QV_gespose::buildStock() {
    Frame5 = ui::make_frame("Frame5", QStringLiteral("Entrées en stock"), this);
    auto* g = new QGridLayout(Frame5);
    stk_lot = ui::make_edit("stk_lot", 30, Frame5);
    // Created directly rather than through a make function, so its object name has to be set by
    // hand on the next line.
    txtdperstk = new ui::MonthEdit(Frame5);
    txtdperstk->setObjectName(QStringLiteral("txtdperstk"));
    stk_qte = ui::make_edit("stk_qte", 3, Frame5);
    stk_cde = ui::make_edit("stk_cde", 20, Frame5);
    stk_pa = ui::make_edit("stk_pa", 12, Frame5);
    cmdval_stk = ui::make_button("cmdval_stk", QString(), Frame5);
    cmdabd_profil = ui::make_button("cmdabd_profil", QString(), Frame5);
    ui::picture_button(cmdval_stk, ui::Picture::Validate, QStringLiteral("Valider"));
    ui::picture_button(cmdabd_profil, ui::Picture::Cancel, QStringLiteral("Abandonner"));
    // Two rows under the title: the frame opens under the line with the line's buttons still
    // in sight on a laptop's screen.
    ui::place(g, {{" ENTREES EN STOCK GENEREES AUTOMATIQUEMENT", 0, 0, 1, 8},
                  {"N° lot", 1, 0}, {stk_lot, 1, 1}, {"Date Péremption :", 1, 2}, {txtdperstk, 1, 3},
                  {"Quantité :", 1, 4}, {stk_qte, 1, 5},
                  {"N° Commande Fournisseur  :", 2, 0}, {stk_cde, 2, 1}, {"Prix d'achat", 2, 2}, {stk_pa, 2, 3},
                  {cmdval_stk, 1, 6, 2, 1}, {cmdabd_profil, 1, 7, 2, 1}});
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 2, 6, 2);
    return Frame5;
}

// The button members are passed to the bar helpers and get their buttons there, which is why
// connectHandlers can run only after this method.
QWidget* QV_gespose::buildBars() {
    auto* bars = new QWidget(this);
    auto* h = new QHBoxLayout(bars);
    h->setContentsMargins(0, 0, 0, 0);
    Frmopt = ui::options_bar(bars,
                             {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, Cmdrec, cmdajout, CmdModifier, Cmdedt,
                              cmdsup, CmdQuitte},
                             {"cmdajout", "CmdModifier", "cmdsup", "Cmdedt", "Cmdrec", "CmdQuitte", "cmdFirst",
                              "CmdPrecede", "CmdSuivant", "cmdLast"});
    Frment = ui::head_update_bar(bars, cmdvalide, cmdannule);
    frmlig = ui::lines_bar(bars, {Cmdinsertlig, Cmdajoutlig, Cmdsuplig, Cmdquitlig},
                           {"Cmdinsertlig", "Cmdajoutlig", "Cmdsuplig", "Cmdquitlig"});
    Frmmaj = ui::line_update_bar(bars, cmdValidlig, cmdAnnlig);
    cmdsuite_bt = ui::make_button("cmdsuite_bt", QStringLiteral("Retour aux Confirmations de Pose"), bars);
    // All bars share one row, and the handlers show the one that suits the moment: after deleting
    // a line, Cmdsuplig_Click hides Frmopt and Frmmaj and shows frmlig. Hidden bars take no width,
    // so the visible one moves to the left.
    for (QWidget* w : std::initializer_list<QWidget*>{Frmopt, Frment, frmlig, Frmmaj, cmdsuite_bt}) h->addWidget(w);
    return bars;
}

// Four small helpers tie a control to a member function, and each runs it inside trapped. A new
// handler should go through them rather than a bare connect, so that an exception it throws does
// not travel up into Qt's event loop.
void QV_gespose::connectHandlers() {
    // The handler is captured by value because this helper's parameters are gone by the time of a
    // click. Passing the window as context ends the connection when the window is destroyed.
    auto clicked = [this](QPushButton* b, void (QV_gespose::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { trapped([&] { (this->*handler)(); }); });
    };
    // The handlers run when the control loses the focus, whether or not its text changed, so each
    // must cope with an untouched or empty box. Some send the focus back: Mskdat_LostFocus does so
    // for an invalid date.
    auto left = [this](QWidget* w, void (QV_gespose::*handler)()) {
        ui::on_lost_focus(w, [this, handler] { trapped([&] { (this->*handler)(); }); });
    };
    // The row number is passed on as received; the client handlers ignore a negative one, which
    // stands for no row.
    auto activated = [this](ui::DataGrid* g, void (QV_gespose::*handler)(int)) {
        connect(g, &ui::DataGrid::rowActivated, this, [this, handler](int row) { trapped([&] { (this->*handler)(row); }); });
    };
    // Only the column's position is passed on; the grid's text argument is dropped. The handler
    // finds the sort field by that position in its own list.
    auto header = [this](ui::DataGrid* g, void (QV_gespose::*handler)(int)) {
        connect(g, &ui::DataGrid::headerClicked, this,
                [this, handler](int column, const QString&) { trapped([&] { (this->*handler)(column); }); });
    };

    clicked(cmdFirst, &QV_gespose::cmdFirst_Click);
    clicked(CmdPrecede, &QV_gespose::CmdPrecede_Click);
    clicked(CmdSuivant, &QV_gespose::CmdSuivant_Click);
    clicked(cmdLast, &QV_gespose::cmdLast_Click);
    clicked(Cmdrec, &QV_gespose::Cmdrec_Click);
    clicked(cmdajout, &QV_gespose::cmdajout_Click);
    clicked(CmdModifier, &QV_gespose::CmdModifier_Click);
    clicked(CmdQuitte, &QV_gespose::CmdQuitte_Click);
    clicked(cmdaclt, &QV_gespose::cmdaclt_Click);
    clicked(Cmdlclt, &QV_gespose::Cmdlclt_Click);
    clicked(cmdsup, &QV_gespose::cmdsup_Click);
    clicked(Cmdedt, &QV_gespose::Cmdedt_Click);
    clicked(Cmdclt, &QV_gespose::Cmdclt_Click);
    clicked(cmdchr, &QV_gespose::cmdchr_Click);
    clicked(cmdvalide, &QV_gespose::cmdvalide_Click);
    clicked(cmdannule, &QV_gespose::cmdannule_Click);
    clicked(Cmdajoutlig, &QV_gespose::Cmdajoutlig_Click);
    clicked(Cmdinsertlig, &QV_gespose::Cmdinsertlig_Click);
    clicked(Cmdsuplig, &QV_gespose::Cmdsuplig_Click);
    clicked(Cmdquitlig, &QV_gespose::Cmdquitlig_Click);
    clicked(cmdValidlig, &QV_gespose::cmdValidlig_Click);
    clicked(cmdAnnlig, &QV_gespose::cmdAnnlig_Click);
    clicked(Cmdref, &QV_gespose::Cmdref_Click);
    clicked(cmdli1, &QV_gespose::cmdli1_Click);
    clicked(Cmdfou, &QV_gespose::Cmdfou_Click);
    clicked(cmdval_stk, &QV_gespose::cmdval_stk_Click);
    // The quantity ends the stock entry's first row: Return there validates it as its button.
    ui::return_presses_in(stk_qte, cmdval_stk);
    clicked(cmdabd_profil, &QV_gespose::cmdabd_profil_Click);
    clicked(cmdsuite_bt, &QV_gespose::cmdsuite_bt_Click);
    // Uses clicked, not toggled: it is sent for the operator's click but not when code calls
    // setChecked, so showing a stored line does not run the handler. Toggled would also fire twice
    // for one change, once for each button of the pair.
    for (QRadioButton* o : {Option1_0, Option1_1})
        connect(o, &QRadioButton::clicked, this, [this] { trapped([this] { Option1_Click(); }); });
    for (QRadioButton* o : {Option2_0, Option2_1})
        connect(o, &QRadioButton::clicked, this, [this] { trapped([this] { Option2_Click(); }); });

    // Mskhre is absent: the hour has a rule on entering, through the event filter below, but none
    // on leaving.
    left(txtno, &QV_gespose::txtno_LostFocus);
    left(Mskdat, &QV_gespose::Mskdat_LostFocus);
    left(Mskint, &QV_gespose::Mskint_LostFocus);
    left(mskliv, &QV_gespose::mskliv_LostFocus);
    left(txtnom, &QV_gespose::txtnom_LostFocus);
    left(Txtclt, &QV_gespose::Txtclt_LostFocus);
    left(txtpat, &QV_gespose::txtpat_LostFocus);
    left(txtchr, &QV_gespose::txtchr_LostFocus);
    left(txtlg, &QV_gespose::txtlg_LostFocus);
    left(txtref, &QV_gespose::txtref_LostFocus);
    left(txtli1, &QV_gespose::txtli1_LostFocus);
    left(txtqte, &QV_gespose::txtqte_LostFocus);
    left(txtfou, &QV_gespose::txtfou_LostFocus);
    left(txtnfou, &QV_gespose::txtnfou_LostFocus);
    left(txtdperstk, &QV_gespose::txtdperstk_LostFocus);
    left(stk_pa, &QV_gespose::stk_pa_LostFocus);

    // DBGrid2 is not in this group: its rows are not taken by a double click here, and
    // Cmdsuplig_Click asks it for the current record instead.
    activated(DBGrid1, &QV_gespose::DBGrid1_DblClick);
    activated(DBGrid3, &QV_gespose::DBGrid3_DblClick);
    activated(DBGrid3d, &QV_gespose::DBGrid3d_DblClick);
    activated(DBGrid5, &QV_gespose::DBGrid5_DblClick);
    activated(DBGrid6, &QV_gespose::DBGrid6_DblClick);
    activated(DBGrid7, &QV_gespose::DBGrid7_DblClick);
    activated(DBGrid11, &QV_gespose::DBGrid11_DblClick);
    // A click on a lot group takes it as a double click does: the operator sees it taken,
    // rather than learning at the line's validation that no lot was chosen.
    DBGrid11->activateOnClick();
    // Only the lists standing in the header's place sort on a header click. DBGrid5, DBGrid7,
    // DBGrid11 and DBGrid2 have no such handler, so their column order can change without touching
    // a sort list.
    header(DBGrid1, &QV_gespose::DBGrid1_HeadClick);
    header(DBGrid3, &QV_gespose::DBGrid3_HeadClick);
    header(DBGrid3d, &QV_gespose::DBGrid3d_HeadClick);
    header(DBGrid6, &QV_gespose::DBGrid6_HeadClick);

    // Got-focus rules and the key press of the designation.
    for (QWidget* w : std::initializer_list<QWidget*>{txtno, Mskdat, Mskhre, txtchr, txtlg, txtqte, txtdperstk, stk_pa,
                                                      txtli1})
        w->installEventFilter(this);
}

}  // namespace kv::confirmations

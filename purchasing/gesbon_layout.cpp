// The return-note window's controls: options, header, line options, the line entered, lists.
#include "purchasing/QV_gesbon.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/order_frames.h"
#include "platform/ui/widgets.h"
#include "purchasing/supplier_head.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kv::purchasing {

// Creates the controls of the return-note window and ties their events to the handlers of
// QV_gesbon. build() stacks the header, the lists, the line entry, the footer and the button bars
// in one vertical layout, partly through builders that fill the member pointers passed to them,
// and calls connectHandlers() once they all exist. Many boxes are never displayed: they carry
// values of the header or the line between the database and the handlers, which read them as text.
// Handlers change what the operator sees by showing and hiding whole frames, lists and bars.
void QV_gesbon::build() {
    auto* v = new QVBoxLayout(this);
    Frame1 = ui::make_frame("Frame1", QString(), this);
    auto* g = new QGridLayout(Frame1);
    // The builder creates these header controls and fills the members listed, so none of them can
    // be used before this call. It shares the grid g with the rows added below, which start at row
    // 7 to stay clear of it.
    build_supplier_head(g, {Lbltypdoc, txtno, Mskdatf, Txtclt, Cmdclt, txtnom, Txtl1, Txtl2, txtl3, txtl4, txtl5},
                        QStringLiteral("BON"), "Fournisseur");
    txtrefc = ui::make_edit(QStringLiteral("txtrefc"), 30, Frame1);
    txtmon = ui::make_edit(QStringLiteral("txtmon"), 3, Frame1);
    Cmdmon = ui::make_button("Cmdmon", QStringLiteral("&Monnaie"), Frame1);
    lblmon = ui::make_label("lblmon", QString(), Frame1);
    Cmdvisupied = ui::make_button("Cmdvisupied", QStringLiteral("&Visu pied"), Frame1);
    ui::place(g, {{"Référence Retour Marchandises", 7, 0, 1, 2}, {txtrefc, 7, 3},
                  {txtmon, 8, 1}, {Cmdmon, 8, 2}, {lblmon, 8, 3},
                  {Cmdvisupied, 9, 2}});
    // Header values kept without being displayed. The handlers still depend on them: txtaa goes
    // with txtno into the queries that find a note's lines, and Txtrglt supplies the payment mode
    // when the footer opens. Being hidden, they can all sit in the same cell.
    for (QLineEdit* e : ui::make_edits(Frame1, {{&txtaa, "txtaa", 4}, {&txtexp, "txtexp", 1}, {&Txteur, "Txteur", 0},
                                                {&Txtrglt, "Txtrglt", 2}, {&txtdep, "txtdep", 3}, {&Txtrep, "Txtrep", 3}})) {
        e->hide();
        g->addWidget(e, 10, 0);
    }
    v->addWidget(Frame1);

    // The bar is kept in Frment so that handlers can hide its two buttons together; cmdvalide and
    // cmdannule are created by this call and connected later.
    v->addWidget(Frment = ui::head_update_bar(this, cmdvalide, cmdannule));

    DBGrid1 = ui::make_grid("DBGrid1",
                          {{"fac_no", "N° "}, {"fac_datf", "date"}, {"fac_btr", "Bon Transport"}, {"fac_trs", "Transp"},
                           {"fac_depa", "dépôt"}, {"fac_clt", "N° Client"}, {"fac_nom", "Nom du client"},
                           {"fac_l1", "Adresse"}, {"fac_l5", "Ville"}, {"fac_pat", "Nom du patient"}},
                          this);
    DBGrid3 = supplier_list(this);
    DBGrid5 = article_list(this);
    DBGrid10 = ui::make_grid("DBGrid10",
                           {{"pro_ann", ""}, {"imm_art", ""}, {"ref_art", "Référence"}, {"lot_art", "N° Lot"},
                            {"fou_cde", "Fournis"}, {"num_dep", "dépôt"}, {"num_liv", "N° BL"}, {"dat_liv", "Date Liv"},
                            {"tes_vte", "vendu"}, {"num_vte", "N° Pièce"}, {"dat_vte", "Date Pièce"},
                            {"num_ste", "N° Stérilisation"}, {"dat_per", "Péremption"}, {"pro_li1", "Libellé"}},
                           this);
    DBGrid7 = currency_list(this);
    DBGrid2 = ui::make_grid("DBGrid2",
                          {{"fac_no", "N°"}, {"fac_lg", "lig"}, {"fac_imm", "immat"}, {"fac_ref", "Référence"},
                           {"fac_li1", "libellé"}, {"fac_qte", "qté", 0, true, ui::DataGrid::Column::AsStored}, {"fac_pv", "PU HT", 0, true, 2}, {"fac_id1", ""},
                           {"fac_tip", "TIPS / LPP"}, {"fac_nho", "HOMOLOGATION"}, {"fac_fref", "Ref/fourn"}},
                          this);
    // The order here is the order from top to bottom. A hidden widget takes no room in a box
    // layout, so a list that is shown appears in this one place between the header and the line
    // entry.
    for (auto* grid : {DBGrid1, DBGrid3, DBGrid7, DBGrid5, DBGrid10, DBGrid2}) v->addWidget(grid);

    Frame2 = ui::make_frame("Frame2", QString(), this);
    auto* f2 = new QGridLayout(Frame2);
    lbllg = ui::make_label("lbllg", QString(), Frame2);
    txtlg = ui::make_edit(QStringLiteral("txtlg"), 3, Frame2);
    txtref = ui::make_edit(QStringLiteral("txtref"), 13, Frame2);
    Cmdref = ui::make_button("Cmdref", QStringLiteral("&Référence"), Frame2);
    txtli1 = ui::make_edit(QStringLiteral("txtli1"), 40, Frame2);
    txtli2 = ui::make_edit(QStringLiteral("txtli2"), 40, Frame2);
    txtfref = ui::make_edit(QStringLiteral("txtfref"), 13, Frame2);
    txtbl = ui::make_edit(QStringLiteral("txtbl"), 6, Frame2);
    cmdbl = ui::make_button("cmdbl", QStringLiteral("&Bon livraison"), Frame2);
    Cmdlot = ui::make_button("Cmdlot", QStringLiteral("&N° lot"), Frame2);
    // Read-only stops typing but not setText, so the lot on screen can only come from the program.
    txtlot = ui::make_edit(QStringLiteral("txtlot"), 30, Frame2);
    txtlot->setReadOnly(true);
    // Every box that edits a field takes at most what the field holds.
    const std::pair<QLineEdit*, const char*> headFields[] = {{txtmon, "fac_mon"}, {txtrefc, "fac_refc"}};
    for (const auto& [box, field] : headFields) bind_box(box, QStringLiteral("strcdee"), QLatin1String(field));
    const std::pair<QLineEdit*, const char*> lineFields[] = {
        {txtref, "fac_ref"}, {txtli1, "fac_li1"}, {txtli2, "fac_li2"}, {txtfref, "fac_fref"}};
    for (const auto& [box, field] : lineFields) bind_box(box, QStringLiteral("strcdel"), QLatin1String(field));
    // The delivery note number belongs to the unit in strproduit, not to the return line, so this
    // box takes its limit from that table instead of joining lineFields.
    bind_box(txtbl, QStringLiteral("strproduit"), QStringLiteral("num_liv"));
    QLabel* sterilisation = ui::make_label("label8", QStringLiteral("Stérilisation"), Frame2);
    lblste = ui::make_label("lblste", QString(), Frame2);
    lbldst = ui::make_label("lbldst", QString(), Frame2);
    QLabel* expiry = ui::make_label("Label9", QStringLiteral("Péremption"), Frame2);
    lbldpr = ui::make_label("lbldpr", QString(), Frame2);
    QLabel* type = ui::make_label("Label13", QStringLiteral("Type :"), Frame2);
    lbltyp = ui::make_label("lbltyp", QString(), Frame2);
    Label10 = ui::make_label("Label10", QString(), Frame2);
    Label11 = ui::make_label("Label11", QString(), Frame2);
    Label12 = ui::make_label("Label12", QString(), Frame2);
    Lblid1 = ui::make_label("Lblid1", QString(), Frame2);
    lblid2 = ui::make_label("lblid2", QString(), Frame2);
    lblpvt = ui::make_label("lblpvt", QString(), Frame2);
    Txtmemo = new QTextEdit(Frame2);
    Txtmemo->setObjectName(QStringLiteral("Txtmemo"));
    // Pasted text loses its formatting here, so the memo holds plain text only.
    Txtmemo->setAcceptRichText(false);
    // Tab moves on to the next control, as in the other boxes, instead of putting a tab character
    // into the memo.
    Txtmemo->setTabChangesFocus(true);
    ui::place(f2, {{lbllg, 0, 0}, {txtlg, 0, 1},
                   {"Référence", 1, 0}, {txtref, 1, 1}, {Cmdref, 1, 2}, {txtli1, 1, 3, 1, 3},
                   {"Réf/Fournisseur", 2, 0}, {txtfref, 2, 1},
                   {"Bon livraison", 3, 0}, {txtbl, 3, 1}, {cmdbl, 3, 2}, {Cmdlot, 3, 3}, {txtlot, 3, 4, 1, 2},
                   {sterilisation, 4, 0}, {lblste, 4, 1}, {lbldst, 4, 2}, {expiry, 4, 3}, {lbldpr, 4, 4},
                   {type, 5, 0}, {lbltyp, 5, 1},
                   {Label10, 6, 0}, {Lblid1, 6, 1}, {Label11, 6, 2}, {lblid2, 6, 3}, {Label12, 6, 4}, {lblpvt, 6, 5},
                   {Txtmemo, 7, 0, 1, 6}});

    // Being a child of Frame2, this frame disappears with it: handlers that hide the line entry
    // need not hide the quantity and price boxes separately.
    Frame3 = ui::make_frame("Frame3", QString(), Frame2);
    auto* f3 = new QGridLayout(Frame3);
    txtqte = ui::make_edit(QStringLiteral("txtqte"), 5, Frame3);
    txtpx = ui::make_edit(QStringLiteral("txtpx"), 8, Frame3);
    txtremx = ui::make_edit(QStringLiteral("txtremx"), 5, Frame3);
    txtpv = ui::make_edit(QStringLiteral("txtpv"), 8, Frame3);
    // Filled from the unit chosen; the line is written at the unit's own price.
    for (QLineEdit* e : {txtpx, txtremx, txtpv}) e->setReadOnly(true);
    ui::place(f3, {{ui::make_label("Label5", QStringLiteral("Quantité"), Frame3), 0, 0},
                   {ui::make_label("Label18", QStringLiteral("Tarif"), Frame3), 0, 1},
                   {ui::make_label("Label19", QStringLiteral("Remise"), Frame3), 0, 2},
                   {ui::make_label("Label20", QStringLiteral("P.A."), Frame3), 0, 3},
                   {txtqte, 1, 0}, {txtpx, 1, 1}, {txtremx, 1, 2}, {txtpv, 1, 3}});
    // Values of the line that are written but not shown.
    ui::make_edits(Frame3, {{&txtpa, "txtpa", 0}, {&Txtht, "Txtht", 0}, {&txtttc, "txtttc", 0}, {&Txttva, "Txttva", 1},
                            {&Txttar, "Txttar", 1}, {&txtnho, "txtnho", 0}, {&txttip, "txttip", 0}, {&txtaig, "txtaig", 1}});
    // txtli2 joins the boxes just made although it was created in Frame2: adding it to this layout
    // makes Frame3 its parent. It stays bound to fac_li2, so the second label line keeps its limit
    // while never being displayed.
    for (QLineEdit* e : {txtpa, Txtht, txtttc, Txttva, Txttar, txtnho, txttip, txtaig, txtli2}) {
        e->hide();
        f3->addWidget(e, 2, 0);
    }
    Label4 = ui::make_label("Label4", QString(), Frame2);
    ui::place(f2, {{Frame3, 8, 0, 1, 6}, {Label4, 9, 0, 1, 6}});
    v->addWidget(Frame2);

    // This fills footer_, whose buttons, options, list and boxes connectHandlers() uses directly,
    // so it has to come before that call. The footer's own handlers are in this class, but the
    // controls are reached through footer_.
    v->addWidget(build_supplier_footer(this, footer_, ExemptRow::Last,
                                       {{"cde_rglt", ""}, {"lib_rglt", "Libelle"}, {"A", "A"}, {"B", "B"}, {"C", "C"}}));

    Frmmaj = ui::line_update_bar(this, cmdValidlig, cmdAnnlig);
    frmlig = ui::lines_bar(this, {Cmdinsertlig, Cmdajoutlig, Cmdsuplig, Cmdquitlig},
                           {"Cmdquitlig", "Cmdsuplig", "Cmdajoutlig", "Cmdinsertlig"});
    Frmopt = ui::options_bar(this,
                             {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, Cmdrec, cmdajout, CmdModifier, Cmdedt,
                              cmdsup, CmdQuitte},
                             {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier", "cmdajout", "Cmdrec",
                              "Cmdedt", "cmdsup", "CmdQuitte"});
    // The three bars share one row at the bottom and take turns in it: leaving the footer, for
    // instance, hides frmlig and shows Frmopt.
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Frmmaj, frmlig, Frmopt}) bottom->addWidget(w);
    v->addLayout(bottom);
    // This must stay last: the tables in connectHandlers() copy the member pointers as they are at
    // that moment, so a control created afterwards would be connected through a pointer not yet
    // set.
    connectHandlers();
}

// Each kind of event has a table pairing a control with a member function, and one loop that
// connects the table, so a new control of a known kind needs only a new row. The handlers run
// inside trapped, which is where an exception thrown again by a handler such as Cmdvalpied_Click
// arrives.
void QV_gesbon::connectHandlers() {
    using H = void (QV_gesbon::*)();
    const std::pair<QPushButton*, H> clicks[] = {
        {cmdFirst, &QV_gesbon::cmdFirst_Click},         {CmdPrecede, &QV_gesbon::CmdPrecede_Click},
        {CmdSuivant, &QV_gesbon::CmdSuivant_Click},     {cmdLast, &QV_gesbon::cmdLast_Click},
        {Cmdrec, &QV_gesbon::Cmdrec_Click},             {CmdQuitte, &QV_gesbon::CmdQuitte_Click},
        {cmdajout, &QV_gesbon::cmdajout_Click},         {cmdvalide, &QV_gesbon::cmdvalide_Click},
        {CmdModifier, &QV_gesbon::CmdModifier_Click},   {Cmdclt, &QV_gesbon::Cmdclt_Click},
        {Cmdmon, &QV_gesbon::Cmdmon_Click},             {Cmdvisupied, &QV_gesbon::Cmdvisupied_Click},
        {cmdannule, &QV_gesbon::cmdannule_Click},       {cmdsup, &QV_gesbon::cmdsup_Click},
        {Cmdedt, &QV_gesbon::Cmdedt_Click},             {Cmdajoutlig, &QV_gesbon::Cmdajoutlig_Click},
        {Cmdinsertlig, &QV_gesbon::Cmdinsertlig_Click}, {Cmdref, &QV_gesbon::Cmdref_Click},
        {cmdbl, &QV_gesbon::cmdbl_Click},               {Cmdlot, &QV_gesbon::Cmdlot_Click},
        {cmdValidlig, &QV_gesbon::cmdValidlig_Click},   {cmdAnnlig, &QV_gesbon::cmdAnnlig_Click},
        {Cmdsuplig, &QV_gesbon::Cmdsuplig_Click},       {Cmdquitlig, &QV_gesbon::Cmdquitlig_Click},
        {footer_.Cmdrgt, &QV_gesbon::Cmdrgt_Click},     {footer_.Cmdvalpied, &QV_gesbon::Cmdvalpied_Click}};
    // h is copied into the lambda because the click comes long after this method has returned and
    // its local table is gone. b is needed only while connecting.
    for (const auto& [b, h] : clicks)
        connect(b, &QPushButton::clicked, this, [this, h = h] { trapped([&] { (this->*h)(); }); });
    // Selecting an option, by the operator or by the program, runs its rule.
    for (QRadioButton* o : {footer_.Option2_0, footer_.Option2_1})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // A change of option makes both buttons send toggled, one with false and one with
            // true; the test keeps the rule to one run. Going from Option2_0 to Option2_1 thus
            // runs it once, for Option2_1. When openFooter() sets the option, Frame4 is normally
            // not shown yet, which is why the rule checks it before moving the focus.
            if (on) trapped([&] { Option2_Click(); });
        });
    using R = void (QV_gesbon::*)(int);
    // These handlers differ from the clicks in taking the activated row, hence the separate
    // function type and table.
    const std::pair<ui::DataGrid*, R> rows[] = {{DBGrid1, &QV_gesbon::DBGrid1_RowActivated},
                                                {DBGrid5, &QV_gesbon::DBGrid5_RowActivated},
                                                {DBGrid3, &QV_gesbon::DBGrid3_RowActivated},
                                                {DBGrid7, &QV_gesbon::DBGrid7_RowActivated},
                                                {footer_.DBGrid8, &QV_gesbon::DBGrid8_RowActivated},
                                                {DBGrid10, &QV_gesbon::DBGrid10_RowActivated}};
    for (const auto& [grid, h] : rows)
        connect(grid, &ui::DataGrid::rowActivated, this, [this, h = h](int r) { trapped([&] { (this->*h)(r); }); });
    // The handler gets only the column's position, so moving or inserting columns in DBGrid10
    // changes which field a click on a heading refers to.
    connect(DBGrid10, &ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { trapped([&] { DBGrid10_HeaderClicked(column); }); });
    // The table holds QWidget pointers because it mixes line edits with the date box Mskdatf.
    // txtpx and txtremx are read-only, yet they can still take the focus, so leaving them runs
    // their handlers too.
    const std::pair<QWidget*, H> leaves[] = {{txtno, &QV_gesbon::txtno_LostFocus},
                                             {Txtclt, &QV_gesbon::Txtclt_LostFocus},
                                             {txtnom, &QV_gesbon::txtnom_LostFocus},
                                             {txtmon, &QV_gesbon::txtmon_LostFocus},
                                             {Mskdatf, &QV_gesbon::Mskdatf_LostFocus},
                                             {txtlg, &QV_gesbon::txtlg_LostFocus},
                                             {txtref, &QV_gesbon::txtref_LostFocus},
                                             {txtbl, &QV_gesbon::txtbl_LostFocus},
                                             {txtqte, &QV_gesbon::txtqte_LostFocus},
                                             {txtpx, &QV_gesbon::txtpx_LostFocus},
                                             {txtremx, &QV_gesbon::txtremx_LostFocus}};
    for (const auto& [w, h] : leaves) ui::on_lost_focus(w, [this, h = h] { trapped([&] { (this->*h)(); }); });
    // The five amounts share one handler, so each lambda keeps its own box and passes it on;
    // footerBox_LostFocus then checks that box against the total of the lines read at that moment.
    for (QLineEdit* box : {footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtexo, footer_.Txtport})
        ui::on_lost_focus(box, [this, box] { trapped([&] { footerBox_LostFocus(box); }); });
    // With this filter the window receives the events of these boxes before the boxes do, and one
    // it reports as handled never reaches them. A box added to the window is not covered until it
    // is listed here.
    for (QWidget* w : std::initializer_list<QWidget*>{txtno, Mskdatf, txtmon, txtlg, txtqte, txtpx, txtremx,
                                                      footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtexo,
                                                      footer_.Txtport})
        w->installEventFilter(this);
}

}  // namespace kv::purchasing

// The supplier-order window's controls: header, options, lines, footer and the lists that
// take the header's place.
#include "purchasing/QV_gesfoucde.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::purchasing {

// Stacks the window from top to bottom: header, pick lists, line entry, line grid, footer, then
// the option buttons. The builders store their widgets in members, and the handlers wired by
// connectHandlers work on those members, so that call comes last: a button still missing at that
// point would be connected through an unset pointer. The widgets are owned through Qt's parent
// chain and are not deleted by hand.
void QV_gesfoucde::build() {
    auto* v = new QVBoxLayout(this);
    headerArea = buildHeader();
    v->addWidget(headerArea);

    DBGrid3 = supplier_list(this);
    DBGrid1 = ui::make_grid("DBGrid1",
                             {{"fac_no", "N° "}, {"fac_datf", "date"}, {"fac_btr", "Bon Transport"},
                              {"fac_trs", "Transp"}, {"fac_clt", "N° Client"}, {"fac_nom", "Nom du client"},
                              {"fac_l1", "Adresse"}, {"fac_l5", "Ville"}, {"fac_pat", "Nom du patient"}},
                             this);
    DBGrid7 = currency_list(this);
    DBGrid5 = article_list(this);
    // The four lists share the column between the header and the line entry. A list gets its room
    // from the frames hidden around it: Cmdref_Click, for example, hides Frame1, Frame2, Frmmaj
    // and DBGrid2, then shows DBGrid5.
    for (auto* g : {DBGrid3, DBGrid1, DBGrid7, DBGrid5}) v->addWidget(g);

    v->addWidget(buildLines());
    // The line handlers ask this grid for fac_lg and fac_ref by name, so a caption may change but
    // these keys may not. The ordered and remaining quantities are shown as stored.
    DBGrid2 = ui::make_grid("DBGrid2",
                             {{"fac_no", "N°"}, {"fac_lg", "lig"}, {"fac_ref", "Référence"}, {"fac_li1", "libellé"},
                              {"fac_qte", "qté cdée", 0, true, ui::DataGrid::Column::AsStored}, {"fac_qrel", "Reliquat", 0, true, ui::DataGrid::Column::AsStored}, {"fac_pv", "PU HT", 0, true, 2},
                              {"fac_tip", "TIPS / LPP"}, {"fac_nho", "HOMOLOGATION"}, {"fac_fref", "Ref/fourn"}},
                             this);
    v->addWidget(DBGrid2);
    v->addWidget(buildFooter());

    auto* bottom = new QHBoxLayout;
    // buildOptions sets Frmopt, so it has to run before the frame is added to the row.
    buildOptions(this);
    bottom->addWidget(Frmopt);
    Cmdvisupied = ui::make_button("Cmdvisupied", QStringLiteral("&Visu pied"), this);
    bottom->addWidget(Cmdvisupied);
    v->addLayout(bottom);
    connectHandlers();
}

// Groups the identity frame, the VAT regime, the contact captions and the header's validation bar
// in one container, which build() puts at the top. The frames remain separate members so that a
// stage can hide one and leave the rest: the article list hides Frame1, the end of the lines hides
// Frment.
QWidget* QV_gesfoucde::buildHeader() {
    auto* area = new QWidget(this);
    auto* v = new QVBoxLayout(area);
    // The container only groups its frames. With default margins it would be indented further than
    // the widgets that sit directly in the window's layout.
    v->setContentsMargins(0, 0, 0, 0);
    Frame1 = ui::make_frame("Frame1", QString(), area);
    auto* g = new QGridLayout(Frame1);
    // The supplier block and the order's own boxes share the grid g. A row moved on one side can
    // land on cells the other side already uses.
    build_supplier_head(g, {Lbltypdoc, txtno, Mskdatf, Txtclt, Cmdclt, txtnom, Txtl1, Txtl2, txtl3, txtl4, txtl5},
                        QStringLiteral("CDE"), "Fournisseur :");
    txtpat = ui::make_edit("txtpat", 0, Frame1);
    txtrefc = ui::make_edit("txtrefc", 0, Frame1);
    Mskdatc = ui::make_date("Mskdatc", Frame1);
    Cmdmon = ui::make_button("Cmdmon", QStringLiteral("&Monnaie"), Frame1);
    txtmon = ui::make_edit("txtmon", 3, Frame1);
    lblmon = ui::make_label("lblmon", QString(), Frame1);
    Label6 = ui::make_label("Label6", QString(), Frame1);
    // strcdee is the table of order headers, the one pinHeader reads. Each pair gives a box and
    // the column it belongs to.
    for (const auto& [e, f] : {std::pair{txtpat, "fac_pat"}, std::pair{txtrefc, "fac_refc"}, std::pair{txtmon, "fac_mon"}})
        bind_box(e, QStringLiteral("strcdee"), QLatin1String(f));
    // Beside the supplier's address lines: the header leaves the height of the screen to the
    // line entry and its buttons on a laptop.
    ui::place(g, {{"Patient :", 2, 0}, {txtpat, 2, 1, 1, 2},
                  {"Référence Commande", 3, 0}, {txtrefc, 3, 1, 1, 2},
                  {"Date Livraison souhaitée", 4, 0}, {Mskdatc, 4, 1},
                  {Cmdmon, 5, 0}, {txtmon, 5, 1}, {lblmon, 5, 2},
                  {Label6, 6, 0, 1, 3}});

    // Values the validation and the lines read, not shown.
    for (QLineEdit* e : ui::make_edits(Frame1, {{&txtaa, "txtaa", 4}, {&txtexp, "txtexp", 1}, {&txtclm, "txtclm", 4},
                                                {&Txtrglt, "Txtrglt", 2}, {&Txteur, "Txteur", 0}, {&Txtrep, "Txtrep", 3},
                                                {&txtdep, "txtdep", 3}}))
        e->hide();
    v->addWidget(Frame1);

    Frame5 = ui::make_frame("Frame5", QStringLiteral("Régime TVA"), area);
    auto* r = new QHBoxLayout(Frame5);
    // Qt makes radio buttons exclusive among those with the same parent. This extra widget keeps
    // the taxed/not taxed pair apart from the three choices of Frame6; with one common parent,
    // choosing "CEE" would uncheck "Non soumis TVA".
    auto* firstPair = new QWidget(Frame5);
    auto* fp = new QVBoxLayout(firstPair);
    Option1_0 = ui::make_option("Option1_0", QStringLiteral("Soumis à TVA"), firstPair);
    Option1_1 = ui::make_option("Option1_1", QStringLiteral("Non soumis TVA"), firstPair);
    fp->addWidget(Option1_0);
    fp->addWidget(Option1_1);
    r->addWidget(firstPair);
    Frame6 = ui::make_frame("Frame6", QString(), Frame5);
    auto* f6 = new QVBoxLayout(Frame6);
    Option3_0 = ui::make_option("Option3_0", QStringLiteral("CEE"), Frame6);
    Option3_1 = ui::make_option("Option3_1", QStringLiteral("Hors CEE"), Frame6);
    Option3_2 = ui::make_option("Option3_2", QStringLiteral("Art 275"), Frame6);
    for (auto* o : {Option3_0, Option3_1, Option3_2}) f6->addWidget(o);
    r->addWidget(Frame6);
    v->addWidget(Frame5);

    Frame9 = ui::make_frame("Frame9", QString(), area);
    auto* f9 = new QHBoxLayout(Frame9);
    // The source text is UTF-8, so the accents of "Téléphone" survive only through fromUtf8.
    for (const char* caption : {"Suivi par :", "Téléphone", "Fax"})
        f9->addWidget(ui::make_label(nullptr, QString::fromUtf8(caption), Frame9));
    v->addWidget(Frame9);

    v->addWidget(Frment = ui::head_update_bar(area, cmdvalide, cmdannule));
    return area;
}

// Builds the line entry in one container: the bar of line actions, the entry frame Frame2, and two
// validation bars of which the handlers show the one that fits. Frame2 is filled for a new line by
// takeArticle and lit_article_ligne, and for an existing one by DBGrid2_DblClick.
QWidget* QV_gesfoucde::buildLines() {
    auto* area = new QWidget(this);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    frmlig = ui::lines_bar(area, {Cmdinsertlig, Cmdajoutlig, Cmdsuplig, Cmdquitlig},
                           {"Cmdajoutlig", "Cmdinsertlig", "Cmdsuplig", "Cmdquitlig"});
    v->addWidget(frmlig);

    Frame2 = ui::make_frame("Frame2", QString(), area);
    auto* g = new QGridLayout(Frame2);
    lbllg = ui::make_label("lbllg", QString(), Frame2);
    txtlg = ui::make_edit("txtlg", 3, Frame2);
    txtref = ui::make_edit("txtref", 13, Frame2);
    Cmdref = ui::make_button("Cmdref", QStringLiteral("&Référence"), Frame2);
    txtfref = ui::make_edit("txtfref", 13, Frame2);
    txtli1 = ui::make_edit("txtli1", 40, Frame2);
    txtli2 = ui::make_edit("txtli2", 40, Frame2);
    // The memo takes several lines of text, so it is not one of the QLineEdit boxes, and its
    // object name is set by hand. takeArticle fills it for articles whose art_aig is "T"; starting
    // a new line hides it.
    txtmemo = new QPlainTextEdit(Frame2);
    txtmemo->setObjectName(QStringLiteral("txtmemo"));
    // Carries the article's art_aig from takeArticle. "T" marks a text line, which has no quantity
    // or price.
    txtaig = ui::make_edit("txtaig", 1, Frame2);
    txtaig->hide();
    const std::pair<QLineEdit*, QString> lineFields[] = {
        {txtref, "fac_ref"}, {txtfref, "fac_fref"}, {txtli1, "fac_li1"}, {txtli2, "fac_li2"}};
    for (const auto& [e, f] : lineFields) bind_box(e, QStringLiteral("strcdel"), f);

    // The numbers have a frame of their own inside Frame2, so that a text line can hide them all
    // at once and keep its reference and wording on screen.
    Frame3 = ui::make_frame("Frame3", QString(), Frame2);
    auto* p = new QGridLayout(Frame3);
    ui::make_edits(Frame3, {{&txtqte, "txtqte", 12}, {&Txtpx, "Txtpx", 12}, {&Txtremx, "Txtremx", 6}, {&Txtpa, "Txtpa", 12},
                            {&Txtpv, "Txtpv", 12}, {&Txtht, "Txtht", 12}, {&txtttc, "txtttc", 12},
                            {&txttip, "txttip", 21}, {&txtnho, "txtnho", 15}});
    // These three are results: calc_ligne writes them from the price, discount, quantity and VAT
    // rate. Read-only stops typing but not setText.
    for (QLineEdit* e : {Txtpv, Txtht, txtttc}) e->setReadOnly(true);
    ui::place(p, {{"Quantité", 0, 0}, {"Tarif", 0, 1}, {"Remise", 0, 2}, {"P.A.", 0, 3},
                  {txtqte, 1, 0}, {Txtpx, 1, 1}, {Txtremx, 1, 2}, {Txtpa, 1, 3},
                  {Txtpv, 2, 1}, {Txtht, 2, 2}, {txtttc, 2, 3},
                  {txttip, 3, 0, 1, 2}, {txtnho, 3, 2, 1, 2}});
    // Txttar and Txttva are inputs of calc_ligne that the user does not see. They are filled from
    // the article or from the stored line.
    for (QLineEdit* e : ui::make_edits(Frame3, {{&Txttar, "Txttar", 1}, {&Txttva, "Txttva", 1}, {&txtnbl, "txtnbl", 10}}))
        e->hide();
    ui::place(g, {{"N° Ligne", 0, 0}, {lbllg, 0, 1}, {txtlg, 0, 2},
                  {"Réf/Fournisseur", 1, 0}, {txtref, 1, 1}, {Cmdref, 1, 2}, {txtfref, 1, 3},
                  {txtli1, 2, 1, 1, 3},
                  {txtli2, 3, 1, 1, 3},
                  {txtmemo, 4, 1, 1, 3},
                  {Frame3, 5, 0, 1, 4}});
    // The array holds the addresses of the member pointers, so the loop sets the members
    // themselves. Both arrays must keep the same order, and the loop's bound of 7 must follow
    // their length. The labels are in no layout and stay hidden; efface_ligne clears their text
    // for a new line.
    QLabel** labels[] = {&Lblid1, &lblid2, &lblpvt, &lbltyp, &lblste, &lbldst, &lbldpr};
    const char* names[] = {"Lblid1", "lblid2", "lblpvt", "lbltyp", "lblste", "lbldst", "lbldpr"};
    for (int i = 0; i < 7; ++i) {
        *labels[i] = ui::make_label(names[i], QString(), Frame2);
        (*labels[i])->hide();
    }
    v->addWidget(Frame2);

    // Frmmaj validates a new line and frmmaj_maj a change to an existing one. Whether frmmaj_maj
    // is hidden is also what modifying() reads, so showing or hiding that bar switches the mode of
    // the line handlers.
    Frmmaj = ui::line_update_bar(area, cmdValidlig, cmdAnnlig);
    frmmaj_maj = ui::button_bar("frmmaj_maj", QStringLiteral("Mise à jour des lignes"), area,
                                {{&cmdvalid_maj, "cmdvalid_maj", "&Valider"}, {&cmannul_maj, "cmannul_maj", "&Annuler"}});
    // Both bars share one row. A hidden widget takes no room in a Qt layout, so the one in use
    // fills it.
    auto* h = new QHBoxLayout;
    h->addWidget(Frmmaj);
    h->addWidget(frmmaj_maj);
    v->addLayout(h);
    // By keyboard: Return in the quantity and the price moves on, in the discount and the
    // purchase price it validates the line (a new line's or a changed line's button).
    for (QLineEdit* box : {txtqte, Txtpx}) ui::return_moves_on(box);
    for (QLineEdit* box : {Txtremx, Txtpa}) {
        ui::return_presses_in(box, cmdValidlig);
        ui::return_presses_in(box, cmdvalid_maj);
    }
    return area;
}

// The footer's widgets live in footer_, from which connectHandlers takes its buttons, options,
// grid and boxes. The footer must therefore be built before the handlers are connected.
QWidget* QV_gesfoucde::buildFooter() {
    return build_supplier_footer(this, footer_, ExemptRow::First, {{"cde_rglt", "Code"}, {"lib_rglt", "Libellé"}});
}

// The document-level buttons sit in one frame, Frmopt, so that backToLineOptions and
// Cmdquitlig_Click can withdraw them together. The frame is not laid out here: build() places it
// beside Cmdvisupied.
void QV_gesfoucde::buildOptions(QWidget* parent) {
    Frmopt = ui::options_bar(parent,
                             {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, Cmdrec, cmdajout, CmdModifier, Cmdedt,
                              cmdsup, CmdQuitte},
                             {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "Cmdrec", "cmdajout", "CmdModifier",
                              "Cmdedt", "cmdsup", "CmdQuitte"});
}

void QV_gesfoucde::connectHandlers() {
    // Buttons: the four browsing buttons and "Créer" run under an error trap; the others
    // too, so that no exception leaves a handler.
    const std::pair<QPushButton*, void (QV_gesfoucde::*)()> clicks[] = {
        {cmdFirst, &QV_gesfoucde::cmdFirst_Click},         {CmdPrecede, &QV_gesfoucde::CmdPrecede_Click},
        {CmdSuivant, &QV_gesfoucde::CmdSuivant_Click},     {cmdLast, &QV_gesfoucde::cmdLast_Click},
        {Cmdrec, &QV_gesfoucde::Cmdrec_Click},             {cmdajout, &QV_gesfoucde::cmdajout_Click},
        {CmdModifier, &QV_gesfoucde::CmdModifier_Click},   {Cmdedt, &QV_gesfoucde::Cmdedt_Click},
        {cmdsup, &QV_gesfoucde::cmdsup_Click},             {CmdQuitte, &QV_gesfoucde::CmdQuitte_Click},
        {Cmdvisupied, &QV_gesfoucde::Cmdvisupied_Click},   {Cmdclt, &QV_gesfoucde::Cmdclt_Click},
        {Cmdmon, &QV_gesfoucde::Cmdmon_Click},             {cmdvalide, &QV_gesfoucde::cmdvalide_Click},
        {cmdannule, &QV_gesfoucde::cmdannule_Click},       {Cmdajoutlig, &QV_gesfoucde::Cmdajoutlig_Click},
        {Cmdinsertlig, &QV_gesfoucde::Cmdinsertlig_Click}, {Cmdsuplig, &QV_gesfoucde::Cmdsuplig_Click},
        {Cmdquitlig, &QV_gesfoucde::Cmdquitlig_Click},     {Cmdref, &QV_gesfoucde::Cmdref_Click},
        {cmdValidlig, &QV_gesfoucde::cmdValidlig_Click},   {cmdAnnlig, &QV_gesfoucde::cmdAnnlig_Click},
        {cmdvalid_maj, &QV_gesfoucde::cmdvalid_maj_Click}, {cmannul_maj, &QV_gesfoucde::cmannul_maj_Click},
        {footer_.Cmdrgt, &QV_gesfoucde::Cmdrgt_Click},     {footer_.Cmdvalpied, &QV_gesfoucde::Cmdvalpied_Click},
    };
    // The handler is copied into the lambda under its own name, because a structured binding
    // cannot be captured directly before C++20. The copy also outlives this table, which is gone
    // when the method returns.
    for (const auto& [b, h] : clicks)
        connect(b, &QPushButton::clicked, this, [this, h = h] { trapped([&] { (this->*h)(); }); });

    // The clicked signal is sent for a user's choice and not for setChecked, so code that presets
    // an option does not run these handlers.
    for (QRadioButton* o : {Option1_0, Option1_1})
        connect(o, &QRadioButton::clicked, this, [this] { trapped([&] { Option1_Click(); }); });
    for (QRadioButton* o : {Option3_0, Option3_1, Option3_2})
        connect(o, &QRadioButton::clicked, this, [this] { trapped([&] { Option3_Click(); }); });
    for (QRadioButton* o : {footer_.Option2_0, footer_.Option2_1})
        connect(o, &QRadioButton::clicked, this, [this] { trapped([&] { Option2_Click(); }); });

    // These handlers receive the row that was activated, not the grid's current record.
    // DBGrid2_DblClick checks it against the rows shown before it reads anything.
    const std::pair<ui::DataGrid*, void (QV_gesfoucde::*)(int)> rows[] = {
        {DBGrid1, &QV_gesfoucde::DBGrid1_DblClick}, {DBGrid2, &QV_gesfoucde::DBGrid2_DblClick},
        {DBGrid3, &QV_gesfoucde::DBGrid3_DblClick}, {DBGrid5, &QV_gesfoucde::DBGrid5_DblClick},
        {DBGrid7, &QV_gesfoucde::DBGrid7_DblClick}, {footer_.DBGrid8, &QV_gesfoucde::DBGrid8_DblClick},
    };
    for (const auto& [g, h] : rows)
        connect(g, &ui::DataGrid::rowActivated, this, [this, h = h](int row) { trapped([&] { (this->*h)(row); }); });

    // The first member is a plain QWidget because the table mixes line edits and date boxes. A
    // handler here runs however the box is left, whether by key, by mouse or by focusTo, so a
    // focus move made in code can start one too.
    const std::pair<QWidget*, void (QV_gesfoucde::*)()> leaves[] = {
        {txtno, &QV_gesfoucde::txtno_LostFocus},     {Mskdatf, &QV_gesfoucde::Mskdatf_LostFocus},
        {Txtclt, &QV_gesfoucde::Txtclt_LostFocus},   {txtnom, &QV_gesfoucde::txtnom_LostFocus},
        {txtpat, &QV_gesfoucde::txtpat_LostFocus},   {txtmon, &QV_gesfoucde::txtmon_LostFocus},
        {txtlg, &QV_gesfoucde::txtlg_LostFocus},     {txtref, &QV_gesfoucde::txtref_LostFocus},
        {txtqte, &QV_gesfoucde::txtqte_LostFocus},   {Txtpx, &QV_gesfoucde::Txtpx_LostFocus},
        {Txtremx, &QV_gesfoucde::Txtremx_LostFocus},
    };
    for (const auto& [w, h] : leaves) ui::on_lost_focus(w, [this, h = h] { trapped([&] { (this->*h)(); }); });
    // The five footer boxes share one handler, which is told the box that was left. The pointer is
    // captured by value since the loop variable no longer exists when the focus is lost.
    for (QLineEdit* box : {footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtexo, footer_.Txtport})
        ui::on_lost_focus(box, [this, box] { trapped([&] { footerBox_LostFocus(box); }); });

    // As their event filter, the window sees the events of these boxes before the boxes do. The
    // list's type is spelled out because its elements are pointers to different widget classes,
    // from which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{txtno, Mskdatf, txtmon, txtlg, txtref, txtqte, Txtpx, Txtremx,
                                                      footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtexo,
                                                      footer_.Txtport})
        w->installEventFilter(this);
}

}  // namespace kv::purchasing

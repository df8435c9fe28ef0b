// The return-note window's controls: options, header, line options, the line entered, lists.
#include "purchasing/QV_gesbon.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/widgets.h"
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
#include <tuple>

namespace kv::purchasing {

void QV_gesbon::build() {
    auto* v = new QVBoxLayout(this);
    Frame1 = ui::make_frame("Frame1", QString(), this);
    auto* g = new QGridLayout(Frame1);
    Lbltypdoc = ui::make_label("Lbltypdoc", QStringLiteral("BON"), Frame1);
    txtno = ui::make_edit(QStringLiteral("txtno"), 6, Frame1);
    Mskdatf = new ui::DateEdit(Frame1);
    Mskdatf->setObjectName(QStringLiteral("Mskdatf"));
    g->addWidget(Lbltypdoc, 0, 0);
    g->addWidget(txtno, 0, 1);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Du "), Frame1), 0, 2);
    g->addWidget(Mskdatf, 0, 3);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Fournisseur"), Frame1), 1, 0);
    Txtclt = ui::make_edit(QStringLiteral("Txtclt"), 6, Frame1);
    Cmdclt = ui::make_button("Cmdclt", QStringLiteral("&Fournisseur"), Frame1);
    txtnom = ui::make_edit(QStringLiteral("txtnom"), 30, Frame1);
    g->addWidget(Txtclt, 1, 1);
    g->addWidget(Cmdclt, 1, 2);
    g->addWidget(txtnom, 1, 3);
    Txtl1 = ui::make_edit(QStringLiteral("Txtl1"), 25, Frame1);
    Txtl2 = ui::make_edit(QStringLiteral("Txtl2"), 25, Frame1);
    txtl3 = ui::make_edit(QStringLiteral("txtl3"), 25, Frame1);
    txtl4 = ui::make_edit(QStringLiteral("txtl4"), 25, Frame1);
    txtl5 = ui::make_edit(QStringLiteral("txtl5"), 30, Frame1);
    int row = 2;
    for (QLineEdit* e : {Txtl1, Txtl2, txtl3, txtl4, txtl5}) g->addWidget(e, row++, 3);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Référence Retour Marchandises"), Frame1), row, 0, 1, 2);
    txtrefc = ui::make_edit(QStringLiteral("txtrefc"), 30, Frame1);
    g->addWidget(txtrefc, row++, 3);
    txtmon = ui::make_edit(QStringLiteral("txtmon"), 3, Frame1);
    Cmdmon = ui::make_button("Cmdmon", QStringLiteral("&Monnaie"), Frame1);
    lblmon = ui::make_label("lblmon", QString(), Frame1);
    g->addWidget(txtmon, row, 1);
    g->addWidget(Cmdmon, row, 2);
    g->addWidget(lblmon, row++, 3);
    Cmdvisupied = ui::make_button("Cmdvisupied", QStringLiteral("&Visu pied"), Frame1);
    g->addWidget(Cmdvisupied, row++, 2);
    txtaa = ui::make_edit(QStringLiteral("txtaa"), 4, Frame1);
    txtexp = ui::make_edit(QStringLiteral("txtexp"), 1, Frame1);
    Txteur = ui::make_edit(QStringLiteral("Txteur"), 0, Frame1);
    Txtrglt = ui::make_edit(QStringLiteral("Txtrglt"), 2, Frame1);
    txtdep = ui::make_edit(QStringLiteral("txtdep"), 3, Frame1);
    Txtrep = ui::make_edit(QStringLiteral("Txtrep"), 3, Frame1);
    for (QLineEdit* e : {txtaa, txtexp, Txteur, Txtrglt, txtdep, Txtrep}) {
        e->hide();
        g->addWidget(e, row, 0);
    }
    v->addWidget(Frame1);

    Frment = ui::make_frame("Frment", QStringLiteral("Mise à jour entete"), this);
    auto* fe = new QHBoxLayout(Frment);
    cmdvalide = ui::make_button("cmdvalide", QStringLiteral("&Valider"), Frment);
    cmdannule = ui::make_button("cmdannule", QStringLiteral("&Annuler"), Frment);
    fe->addWidget(cmdvalide);
    fe->addWidget(cmdannule);
    v->addWidget(Frment);

    DBGrid1 = ui::make_grid("DBGrid1",
                          {{"fac_no", "N° "}, {"fac_datf", "date"}, {"fac_btr", "Bon Transport"}, {"fac_trs", "Transp"},
                           {"fac_depa", "dépôt"}, {"fac_clt", "N° Client"}, {"fac_nom", "Nom du client"},
                           {"fac_l1", "Adresse"}, {"fac_l5", "Ville"}, {"fac_pat", "Nom du patient"}},
                          this);
    DBGrid3 = ui::make_grid("DBGrid3", {{"fou_cod", "Code"}, {"fou_nom", "Nom"}, {"fou_l5", "Ville"}}, this);
    DBGrid5 = ui::make_grid("DBGrid5",
                          {{"art_ref", "Référence"}, {"art_li1", "Désignation "}, {"art_fam", "Famille"},
                           {"art_tip", "TIPS"}, {"art_lpp", "LPP"}, {"art_aig", "aig"}},
                          this);
    DBGrid10 = ui::make_grid("DBGrid10",
                           {{"pro_ann", ""}, {"imm_art", ""}, {"ref_art", "Référence"}, {"lot_art", "N° Lot"},
                            {"fou_cde", "Fournis"}, {"num_dep", "dépôt"}, {"num_liv", "N° BL"}, {"dat_liv", "Date Liv"},
                            {"tes_vte", "vendu"}, {"num_vte", "N° Pièce"}, {"dat_vte", "Date Pièce"},
                            {"num_ste", "N° Stérilisation"}, {"dat_per", "Péremption"}, {"pro_li1", "Libellé"}},
                           this);
    DBGrid7 = ui::make_grid("DBGrid7", {{"mon_cle", "Abréviation"}, {"mon_lib", "Libellé "}, {"mon_euro", "/Euros"}},
                            this);
    DBGrid2 = ui::make_grid("DBGrid2",
                          {{"fac_no", "N°"}, {"fac_lg", "lig"}, {"fac_imm", "immat"}, {"fac_ref", "Référence"},
                           {"fac_li1", "libellé"}, {"fac_qte", "qté", 0, true, ui::DataGrid::Column::AsStored}, {"fac_pv", "PU HT", 0, true, 2}, {"fac_id1", ""},
                           {"fac_tip", "TIPS / LPP"}, {"fac_nho", "HOMOLOGATION"}, {"fac_fref", "Ref/fourn"}},
                          this);
    for (auto* grid : {DBGrid1, DBGrid3, DBGrid7, DBGrid5, DBGrid10, DBGrid2}) v->addWidget(grid);

    Frame2 = ui::make_frame("Frame2", QString(), this);
    auto* f2 = new QGridLayout(Frame2);
    lbllg = ui::make_label("lbllg", QString(), Frame2);
    txtlg = ui::make_edit(QStringLiteral("txtlg"), 3, Frame2);
    f2->addWidget(lbllg, 0, 0);
    f2->addWidget(txtlg, 0, 1);
    f2->addWidget(ui::make_label(nullptr, QStringLiteral("Référence"), Frame2), 1, 0);
    txtref = ui::make_edit(QStringLiteral("txtref"), 13, Frame2);
    Cmdref = ui::make_button("Cmdref", QStringLiteral("&Référence"), Frame2);
    txtli1 = ui::make_edit(QStringLiteral("txtli1"), 40, Frame2);
    txtli2 = ui::make_edit(QStringLiteral("txtli2"), 40, Frame2);
    f2->addWidget(txtref, 1, 1);
    f2->addWidget(Cmdref, 1, 2);
    f2->addWidget(txtli1, 1, 3, 1, 3);
    f2->addWidget(ui::make_label(nullptr, QStringLiteral("Réf/Fournisseur"), Frame2), 2, 0);
    txtfref = ui::make_edit(QStringLiteral("txtfref"), 13, Frame2);
    f2->addWidget(txtfref, 2, 1);
    f2->addWidget(ui::make_label(nullptr, QStringLiteral("Bon livraison"), Frame2), 3, 0);
    txtbl = ui::make_edit(QStringLiteral("txtbl"), 6, Frame2);
    cmdbl = ui::make_button("cmdbl", QStringLiteral("&Bon livraison"), Frame2);
    Cmdlot = ui::make_button("Cmdlot", QStringLiteral("&N° lot"), Frame2);
    txtlot = ui::make_edit(QStringLiteral("txtlot"), 30, Frame2);
    txtlot->setReadOnly(true);
    // Every box that edits a field takes at most what the field holds.
    const std::tuple<QLineEdit*, const char*, const char*> bound[] = {
        {txtno, "strcdee", "fac_no"},   {Txtclt, "strcdee", "fac_clt"},  {txtmon, "strcdee", "fac_mon"},
        {txtnom, "strcdee", "fac_nom"}, {Txtl1, "strcdee", "fac_l1"},    {Txtl2, "strcdee", "fac_l2"},
        {txtl3, "strcdee", "fac_l3"},   {txtl4, "strcdee", "fac_l4"},    {txtl5, "strcdee", "fac_l5"},
        {txtrefc, "strcdee", "fac_refc"}, {txtref, "strcdel", "fac_ref"}, {txtli1, "strcdel", "fac_li1"},
        {txtli2, "strcdel", "fac_li2"}, {txtfref, "strcdel", "fac_fref"}, {txtbl, "strproduit", "num_liv"}};
    for (const auto& [box, table, field] : bound) bind_box(box, QLatin1String(table), QLatin1String(field));
    f2->addWidget(txtbl, 3, 1);
    f2->addWidget(cmdbl, 3, 2);
    f2->addWidget(Cmdlot, 3, 3);
    f2->addWidget(txtlot, 3, 4, 1, 2);
    f2->addWidget(ui::make_label("label8", QStringLiteral("Stérilisation"), Frame2), 4, 0);
    lblste = ui::make_label("lblste", QString(), Frame2);
    lbldst = ui::make_label("lbldst", QString(), Frame2);
    f2->addWidget(lblste, 4, 1);
    f2->addWidget(lbldst, 4, 2);
    f2->addWidget(ui::make_label("Label9", QStringLiteral("Péremption"), Frame2), 4, 3);
    lbldpr = ui::make_label("lbldpr", QString(), Frame2);
    f2->addWidget(lbldpr, 4, 4);
    f2->addWidget(ui::make_label("Label13", QStringLiteral("Type :"), Frame2), 5, 0);
    lbltyp = ui::make_label("lbltyp", QString(), Frame2);
    f2->addWidget(lbltyp, 5, 1);
    Label10 = ui::make_label("Label10", QString(), Frame2);
    Label11 = ui::make_label("Label11", QString(), Frame2);
    Label12 = ui::make_label("Label12", QString(), Frame2);
    Lblid1 = ui::make_label("Lblid1", QString(), Frame2);
    lblid2 = ui::make_label("lblid2", QString(), Frame2);
    lblpvt = ui::make_label("lblpvt", QString(), Frame2);
    int col = 0;
    for (const auto& [caption, value] : {std::pair{Label10, Lblid1}, std::pair{Label11, lblid2}, std::pair{Label12, lblpvt}}) {
        f2->addWidget(caption, 6, col++);
        f2->addWidget(value, 6, col++);
    }
    Txtmemo = new QTextEdit(Frame2);
    Txtmemo->setObjectName(QStringLiteral("Txtmemo"));
    Txtmemo->setAcceptRichText(false);
    Txtmemo->setTabChangesFocus(true);
    f2->addWidget(Txtmemo, 7, 0, 1, 6);

    Frame3 = ui::make_frame("Frame3", QString(), Frame2);
    auto* f3 = new QGridLayout(Frame3);
    txtqte = ui::make_edit(QStringLiteral("txtqte"), 5, Frame3);
    txtpx = ui::make_edit(QStringLiteral("txtpx"), 8, Frame3);
    txtremx = ui::make_edit(QStringLiteral("txtremx"), 5, Frame3);
    txtpv = ui::make_edit(QStringLiteral("txtpv"), 8, Frame3);
    // Filled from the unit chosen; the line is written at the unit's own price.
    for (QLineEdit* e : {txtpx, txtremx, txtpv}) e->setReadOnly(true);
    const std::pair<const char*, const char*> priceCaptions[] = {
        {"Label5", "Quantité"}, {"Label18", "Tarif"}, {"Label19", "Remise"}, {"Label20", "P.A."}};
    col = 0;
    for (QLineEdit* e : {txtqte, txtpx, txtremx, txtpv}) {
        f3->addWidget(ui::make_label(QString::fromLatin1(priceCaptions[col].first),
                                     QString::fromUtf8(priceCaptions[col].second), Frame3), 0, col);
        f3->addWidget(e, 1, col++);
    }
    // Values of the line that are written but not shown.
    txtpa = ui::make_edit(QStringLiteral("txtpa"), 0, Frame3);
    Txtht = ui::make_edit(QStringLiteral("Txtht"), 0, Frame3);
    txtttc = ui::make_edit(QStringLiteral("txtttc"), 0, Frame3);
    Txttva = ui::make_edit(QStringLiteral("Txttva"), 1, Frame3);
    Txttar = ui::make_edit(QStringLiteral("Txttar"), 1, Frame3);
    txtnho = ui::make_edit(QStringLiteral("txtnho"), 0, Frame3);
    txttip = ui::make_edit(QStringLiteral("txttip"), 0, Frame3);
    txtaig = ui::make_edit(QStringLiteral("txtaig"), 1, Frame3);
    for (QLineEdit* e : {txtpa, Txtht, txtttc, Txttva, Txttar, txtnho, txttip, txtaig, txtli2}) {
        e->hide();
        f3->addWidget(e, 2, 0);
    }
    f2->addWidget(Frame3, 8, 0, 1, 6);
    Label4 = ui::make_label("Label4", QString(), Frame2);
    f2->addWidget(Label4, 9, 0, 1, 6);
    v->addWidget(Frame2);

    v->addWidget(build_supplier_footer(this, footer_, ExemptRow::Last,
                                       {{"cde_rglt", ""}, {"lib_rglt", "Libelle"}, {"A", "A"}, {"B", "B"}, {"C", "C"}}));

    auto* bottom = new QHBoxLayout;
    Frmmaj = ui::make_frame("Frmmaj", QStringLiteral("Mise à jour des lignes"), this);
    auto* fm = new QHBoxLayout(Frmmaj);
    cmdValidlig = ui::make_button("cmdValidlig", QStringLiteral("&Valider"), Frmmaj);
    cmdAnnlig = ui::make_button("cmdAnnlig", QStringLiteral("&Annuler"), Frmmaj);
    fm->addWidget(cmdValidlig);
    fm->addWidget(cmdAnnlig);
    bottom->addWidget(Frmmaj);
    frmlig = ui::make_frame("frmlig", QStringLiteral("Options sur les lignes"), this);
    auto* fl = new QHBoxLayout(frmlig);
    Cmdquitlig = ui::make_button("Cmdquitlig", QStringLiteral("&Quitter"), frmlig);
    Cmdsuplig = ui::make_button("Cmdsuplig", QStringLiteral("&Supprimer"), frmlig);
    Cmdajoutlig = ui::make_button("Cmdajoutlig", QStringLiteral("&Ajouter"), frmlig);
    Cmdinsertlig = ui::make_button("Cmdinsertlig", QStringLiteral("&Insérer"), frmlig);
    for (auto* b : {Cmdquitlig, Cmdsuplig, Cmdajoutlig, Cmdinsertlig}) fl->addWidget(b);
    bottom->addWidget(frmlig);
    Frmopt = ui::make_frame("Frmopt", QStringLiteral("Options "), this);
    auto* fo = new QHBoxLayout(Frmopt);
    cmdFirst = ui::make_button("cmdFirst", QStringLiteral("|<&Début"), Frmopt);
    CmdPrecede = ui::make_button("CmdPrecede", QStringLiteral("&Précédent"), Frmopt);
    CmdSuivant = ui::make_button("CmdSuivant", QStringLiteral("&Suivant"), Frmopt);
    cmdLast = ui::make_button("cmdLast", QStringLiteral("&Fin>|"), Frmopt);
    CmdModifier = ui::make_button("CmdModifier", QStringLiteral("&Modifier"), Frmopt);
    cmdajout = ui::make_button("cmdajout", QStringLiteral("&Créer"), Frmopt);
    Cmdrec = ui::make_button("Cmdrec", QStringLiteral("&Rech. Doc"), Frmopt);
    Cmdedt = ui::make_button("Cmdedt", QStringLiteral("&Edition "), Frmopt);
    cmdsup = ui::make_button("cmdsup", QStringLiteral("&Supprimer"), Frmopt);
    CmdQuitte = ui::make_button("CmdQuitte", QStringLiteral("&Quitter"), Frmopt);
    for (auto* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, cmdajout, Cmdrec, Cmdedt, cmdsup, CmdQuitte}) fo->addWidget(b);
    bottom->addWidget(Frmopt);
    v->addLayout(bottom);
    connectHandlers();
}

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
    for (const auto& [b, h] : clicks)
        connect(b, &QPushButton::clicked, this, [this, h = h] { trapped([&] { (this->*h)(); }); });
    // Selecting an option, by the operator or by the program, runs its rule.
    for (QRadioButton* o : {footer_.Option2_0, footer_.Option2_1})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) trapped([&] { Option2_Click(); });
        });
    using R = void (QV_gesbon::*)(int);
    const std::pair<ui::DataGrid*, R> rows[] = {{DBGrid1, &QV_gesbon::DBGrid1_RowActivated},
                                                {DBGrid5, &QV_gesbon::DBGrid5_RowActivated},
                                                {DBGrid3, &QV_gesbon::DBGrid3_RowActivated},
                                                {DBGrid7, &QV_gesbon::DBGrid7_RowActivated},
                                                {footer_.DBGrid8, &QV_gesbon::DBGrid8_RowActivated},
                                                {DBGrid10, &QV_gesbon::DBGrid10_RowActivated}};
    for (const auto& [grid, h] : rows)
        connect(grid, &ui::DataGrid::rowActivated, this, [this, h = h](int r) { trapped([&] { (this->*h)(r); }); });
    connect(DBGrid10, &ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { trapped([&] { DBGrid10_HeaderClicked(column); }); });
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
    for (QLineEdit* box : {footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtexo, footer_.Txtport})
        ui::on_lost_focus(box, [this, box] { trapped([&] { footerBox_LostFocus(box); }); });
    for (QWidget* w : std::initializer_list<QWidget*>{txtno, Mskdatf, txtmon, txtlg, txtqte, txtpx, txtremx,
                                                      footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtexo,
                                                      footer_.Txtport})
        w->installEventFilter(this);
}

}  // namespace kv::purchasing

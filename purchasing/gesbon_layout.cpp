// The return-note window's controls: options, header, line options, the line entered, lists.
#include "purchasing/QV_gesbon.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    lblmon = ui::make_label("lblmon", QString(), Frame1);
    g->addWidget(txtmon, row, 1);
    g->addWidget(lblmon, row++, 3);
    txtaa = ui::make_edit(QStringLiteral("txtaa"), 4, Frame1);
    txtexp = ui::make_edit(QStringLiteral("txtexp"), 1, Frame1);
    Txteur = ui::make_edit(QStringLiteral("Txteur"), 0, Frame1);
    for (QLineEdit* e : {txtaa, txtexp, Txteur}) {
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
                           {{"pro_ann", ""}, {"imm_art", "Immatriculation"}, {"ref_art", "Référence"},
                            {"lot_art", "Lot"}, {"num_dep", "dépôt"}, {"num_liv", "Bon Livraison"},
                            {"dat_liv", "Date"}, {"dat_per", "Péremption"}, {"num_ste", "N° Stérilisation"}},
                           this);
    DBGrid2 = ui::make_grid("DBGrid2",
                          {{"fac_no", "N°"}, {"fac_lg", "lig"}, {"fac_imm", "immat"}, {"fac_ref", "Référence"},
                           {"fac_li1", "libellé"}, {"fac_qte", "qté"}, {"fac_pv", "PU HT"}, {"fac_id1", ""},
                           {"fac_tip", "TIPS / LPP"}, {"fac_nho", "HOMOLOGATION"}, {"fac_fref", "Ref/fourn"}},
                          this);
    for (auto* grid : {DBGrid1, DBGrid3, DBGrid5, DBGrid10, DBGrid2}) v->addWidget(grid);

    Frame2 = ui::make_frame("Frame2", QString(), this);
    auto* f2 = new QGridLayout(Frame2);
    f2->addWidget(ui::make_label(nullptr, QStringLiteral("Référence"), Frame2), 0, 0);
    txtref = ui::make_edit(QStringLiteral("txtref"), 13, Frame2);
    f2->addWidget(txtref, 0, 1);
    txtli1 = ui::make_edit(QStringLiteral("txtli1"), 40, Frame2);
    f2->addWidget(txtli1, 0, 2);
    Frame3 = ui::make_frame("Frame3", QString(), Frame2);
    auto* f3 = new QGridLayout(Frame3);
    f3->addWidget(ui::make_label(nullptr, QStringLiteral("Bon livraison"), Frame3), 0, 0);
    txtbl = ui::make_edit(QStringLiteral("txtbl"), 6, Frame3);
    cmdbl = ui::make_button("cmdbl", QStringLiteral("&Bon livraison"), Frame3);
    f3->addWidget(txtbl, 0, 1);
    f3->addWidget(cmdbl, 0, 2);
    f3->addWidget(ui::make_label(nullptr, QStringLiteral("Quantité"), Frame3), 1, 0);
    txtqte = ui::make_edit(QStringLiteral("txtqte"), 5, Frame3);
    f3->addWidget(txtqte, 1, 1);
    txtlot = ui::make_edit(QStringLiteral("txtlot"), 30, Frame3);
    txtlot->setReadOnly(true);
    f3->addWidget(txtlot, 1, 2);
    lblste = ui::make_label("lblste", QString(), Frame3);
    Label4 = ui::make_label("Label4", QString(), Frame3);
    f3->addWidget(lblste, 2, 1);
    f3->addWidget(Label4, 2, 2);
    f2->addWidget(Frame3, 1, 0, 1, 3);
    v->addWidget(Frame2);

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
    for (auto* b : {Cmdquitlig, Cmdsuplig, Cmdajoutlig}) fl->addWidget(b);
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
        {cmdFirst, &QV_gesbon::cmdFirst_Click},       {CmdPrecede, &QV_gesbon::CmdPrecede_Click},
        {CmdSuivant, &QV_gesbon::CmdSuivant_Click},   {cmdLast, &QV_gesbon::cmdLast_Click},
        {Cmdrec, &QV_gesbon::Cmdrec_Click},           {CmdQuitte, &QV_gesbon::CmdQuitte_Click},
        {cmdajout, &QV_gesbon::cmdajout_Click},       {cmdvalide, &QV_gesbon::cmdvalide_Click},
        {CmdModifier, &QV_gesbon::CmdModifier_Click}, {Cmdclt, &QV_gesbon::Cmdclt_Click},
        {cmdannule, &QV_gesbon::cmdannule_Click},     {cmdsup, &QV_gesbon::cmdsup_Click},
        {Cmdedt, &QV_gesbon::Cmdedt_Click},           {Cmdajoutlig, &QV_gesbon::Cmdajoutlig_Click},
        {cmdbl, &QV_gesbon::cmdbl_Click},             {cmdValidlig, &QV_gesbon::cmdValidlig_Click},
        {cmdAnnlig, &QV_gesbon::cmdAnnlig_Click},     {Cmdsuplig, &QV_gesbon::Cmdsuplig_Click},
        {Cmdquitlig, &QV_gesbon::Cmdquitlig_Click}};
    for (const auto& [b, h] : clicks)
        connect(b, &QPushButton::clicked, this, [this, h = h] { trapped([&] { (this->*h)(); }); });
    using R = void (QV_gesbon::*)(int);
    const std::pair<ui::DataGrid*, R> rows[] = {{DBGrid1, &QV_gesbon::DBGrid1_RowActivated},
                                                {DBGrid5, &QV_gesbon::DBGrid5_RowActivated},
                                                {DBGrid3, &QV_gesbon::DBGrid3_RowActivated},
                                                {DBGrid10, &QV_gesbon::DBGrid10_RowActivated}};
    for (const auto& [grid, h] : rows)
        connect(grid, &ui::DataGrid::rowActivated, this, [this, h = h](int r) { trapped([&] { (this->*h)(r); }); });
    const std::pair<QWidget*, H> leaves[] = {{txtno, &QV_gesbon::txtno_LostFocus},
                                             {Txtclt, &QV_gesbon::Txtclt_LostFocus},
                                             {Mskdatf, &QV_gesbon::Mskdatf_LostFocus},
                                             {txtref, &QV_gesbon::txtref_LostFocus},
                                             {txtqte, &QV_gesbon::txtqte_LostFocus}};
    for (const auto& [w, h] : leaves) ui::on_lost_focus(w, [this, h = h] { trapped([&] { (this->*h)(); }); });
    Mskdatf->installEventFilter(this);
}

}  // namespace kv::purchasing

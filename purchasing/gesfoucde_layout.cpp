// The supplier-order window's controls: header, options, lines, footer and the lists that
// take the header's place.
#include "purchasing/QV_gesfoucde.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/widgets.h"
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

void QV_gesfoucde::build() {
    auto* v = new QVBoxLayout(this);
    headerArea = buildHeader();
    v->addWidget(headerArea);

    DBGrid3 = ui::make_grid("DBGrid3", {{"fou_cod", "Code"}, {"fou_nom", "Nom"}, {"fou_l5", "Ville"}}, this);
    DBGrid1 = ui::make_grid("DBGrid1",
                             {{"fac_no", "N° "}, {"fac_datf", "date"}, {"fac_btr", "Bon Transport"},
                              {"fac_trs", "Transp"}, {"fac_clt", "N° Client"}, {"fac_nom", "Nom du client"},
                              {"fac_l1", "Adresse"}, {"fac_l5", "Ville"}, {"fac_pat", "Nom du patient"}},
                             this);
    DBGrid7 = ui::make_grid("DBGrid7", {{"mon_cle", "Abréviation"}, {"mon_lib", "Libellé "}, {"mon_euro", "/Euros"}},
                             this);
    DBGrid5 = ui::make_grid("DBGrid5",
                             {{"art_ref", "Référence"}, {"art_li1", "Désignation "}, {"art_fam", "Famille"},
                              {"art_tip", "TIPS"}, {"art_lpp", "LPP"}, {"art_aig", "aig"}},
                             this);
    for (auto* g : {DBGrid3, DBGrid1, DBGrid7, DBGrid5}) v->addWidget(g);

    v->addWidget(buildLines());
    DBGrid2 = ui::make_grid("DBGrid2",
                             {{"fac_no", "N°"}, {"fac_lg", "lig"}, {"fac_ref", "Référence"}, {"fac_li1", "libellé"},
                              {"fac_qte", "qté cdée", 0, true, ui::DataGrid::Column::AsStored}, {"fac_qrel", "Reliquat", 0, true, ui::DataGrid::Column::AsStored}, {"fac_pv", "PU HT", 0, true, 2},
                              {"fac_tip", "TIPS / LPP"}, {"fac_nho", "HOMOLOGATION"}, {"fac_fref", "Ref/fourn"}},
                             this);
    v->addWidget(DBGrid2);
    v->addWidget(buildFooter());

    auto* bottom = new QHBoxLayout;
    buildOptions(this);
    bottom->addWidget(Frmopt);
    Cmdvisupied = ui::make_button("Cmdvisupied", QStringLiteral("&Visu pied"), this);
    bottom->addWidget(Cmdvisupied);
    v->addLayout(bottom);
    connectHandlers();
}

QWidget* QV_gesfoucde::buildHeader() {
    auto* area = new QWidget(this);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    Frame1 = ui::make_frame("Frame1", QString(), area);
    auto* g = new QGridLayout(Frame1);
    Lbltypdoc = ui::make_label("Lbltypdoc", QStringLiteral("CDE"), Frame1);
    txtno = ui::make_edit("txtno", 6, Frame1);
    Mskdatf = new ui::DateEdit(Frame1);
    Mskdatf->setObjectName(QStringLiteral("Mskdatf"));
    g->addWidget(Lbltypdoc, 0, 0);
    g->addWidget(txtno, 0, 1);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Du "), Frame1), 0, 2);
    g->addWidget(Mskdatf, 0, 3);

    g->addWidget(ui::make_label(nullptr, QStringLiteral("Fournisseur :"), Frame1), 1, 0);
    Txtclt = ui::make_edit("Txtclt", 6, Frame1);
    Cmdclt = ui::make_button("Cmdclt", QStringLiteral("&Fournisseur"), Frame1);
    txtnom = ui::make_edit("txtnom", 0, Frame1);
    g->addWidget(Txtclt, 1, 1);
    g->addWidget(Cmdclt, 1, 2);
    g->addWidget(txtnom, 1, 3);
    Txtl1 = ui::make_edit("Txtl1", 0, Frame1);
    Txtl2 = ui::make_edit("Txtl2", 0, Frame1);
    txtl3 = ui::make_edit("txtl3", 0, Frame1);
    txtl4 = ui::make_edit("txtl4", 0, Frame1);
    txtl5 = ui::make_edit("txtl5", 0, Frame1);
    int row = 2;
    for (QLineEdit* e : {Txtl1, Txtl2, txtl3, txtl4, txtl5}) g->addWidget(e, row++, 3);
    const std::pair<QLineEdit*, QString> bound[] = {
        {txtnom, "fac_nom"}, {Txtl1, "fac_l1"}, {Txtl2, "fac_l2"}, {txtl3, "fac_l3"}, {txtl4, "fac_l4"},
        {txtl5, "fac_l5"}};
    for (const auto& [e, f] : bound) bind_box(e, QStringLiteral("strcdee"), f);
    for (const auto& [e, f] : {std::pair{txtno, "fac_no"}, std::pair{Txtclt, "fac_clt"}})
        bind_box(e, QStringLiteral("strcdee"), QLatin1String(f));

    g->addWidget(ui::make_label(nullptr, QStringLiteral("Patient :"), Frame1), row, 0);
    txtpat = ui::make_edit("txtpat", 0, Frame1);
    bind_box(txtpat, QStringLiteral("strcdee"), QStringLiteral("fac_pat"));
    g->addWidget(txtpat, row++, 1, 1, 3);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Référence Commande"), Frame1), row, 0);
    txtrefc = ui::make_edit("txtrefc", 0, Frame1);
    bind_box(txtrefc, QStringLiteral("strcdee"), QStringLiteral("fac_refc"));
    g->addWidget(txtrefc, row++, 1, 1, 3);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Date Livraison souhaitée"), Frame1), row, 0);
    Mskdatc = new ui::DateEdit(Frame1);
    Mskdatc->setObjectName(QStringLiteral("Mskdatc"));
    g->addWidget(Mskdatc, row++, 1);
    Cmdmon = ui::make_button("Cmdmon", QStringLiteral("&Monnaie"), Frame1);
    txtmon = ui::make_edit("txtmon", 3, Frame1);
    bind_box(txtmon, QStringLiteral("strcdee"), QStringLiteral("fac_mon"));
    lblmon = ui::make_label("lblmon", QString(), Frame1);
    g->addWidget(Cmdmon, row, 0);
    g->addWidget(txtmon, row, 1);
    g->addWidget(lblmon, row++, 2, 1, 2);
    Label6 = ui::make_label("Label6", QString(), Frame1);
    g->addWidget(Label6, row++, 0, 1, 4);

    // Values the validation and the lines read, not shown.
    txtaa = ui::make_edit("txtaa", 4, Frame1);
    txtexp = ui::make_edit("txtexp", 1, Frame1);
    txtclm = ui::make_edit("txtclm", 4, Frame1);
    Txtrglt = ui::make_edit("Txtrglt", 2, Frame1);
    Txteur = ui::make_edit("Txteur", 0, Frame1);
    Txtrep = ui::make_edit("Txtrep", 3, Frame1);
    txtdep = ui::make_edit("txtdep", 3, Frame1);
    for (QLineEdit* e : {txtaa, txtexp, txtclm, Txtrglt, Txteur, Txtrep, txtdep}) e->hide();
    v->addWidget(Frame1);

    Frame5 = ui::make_frame("Frame5", QStringLiteral("Régime TVA"), area);
    auto* r = new QHBoxLayout(Frame5);
    auto* firstPair = new QWidget(Frame5);
    auto* fp = new QVBoxLayout(firstPair);
    Option1_0 = new QRadioButton(QStringLiteral("Soumis à TVA"), firstPair);
    Option1_0->setObjectName(QStringLiteral("Option1_0"));
    Option1_1 = new QRadioButton(QStringLiteral("Non soumis TVA"), firstPair);
    Option1_1->setObjectName(QStringLiteral("Option1_1"));
    fp->addWidget(Option1_0);
    fp->addWidget(Option1_1);
    r->addWidget(firstPair);
    Frame6 = ui::make_frame("Frame6", QString(), Frame5);
    auto* f6 = new QVBoxLayout(Frame6);
    Option3_0 = new QRadioButton(QStringLiteral("CEE"), Frame6);
    Option3_0->setObjectName(QStringLiteral("Option3_0"));
    Option3_1 = new QRadioButton(QStringLiteral("Hors CEE"), Frame6);
    Option3_1->setObjectName(QStringLiteral("Option3_1"));
    Option3_2 = new QRadioButton(QStringLiteral("Art 275"), Frame6);
    Option3_2->setObjectName(QStringLiteral("Option3_2"));
    for (auto* o : {Option3_0, Option3_1, Option3_2}) f6->addWidget(o);
    r->addWidget(Frame6);
    v->addWidget(Frame5);

    Frame9 = ui::make_frame("Frame9", QString(), area);
    auto* f9 = new QHBoxLayout(Frame9);
    for (const char* caption : {"Suivi par :", "Téléphone", "Fax"})
        f9->addWidget(ui::make_label(nullptr, QString::fromUtf8(caption), Frame9));
    v->addWidget(Frame9);

    Frment = ui::make_frame("Frment", QStringLiteral("Mise à jour entete"), area);
    auto* m = new QHBoxLayout(Frment);
    cmdvalide = ui::make_button("cmdvalide", QStringLiteral("&Valider"), Frment);
    cmdannule = ui::make_button("cmdannule", QStringLiteral("&Annuler"), Frment);
    m->addWidget(cmdvalide);
    m->addWidget(cmdannule);
    v->addWidget(Frment);
    return area;
}

QWidget* QV_gesfoucde::buildLines() {
    auto* area = new QWidget(this);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    frmlig = ui::make_frame("frmlig", QStringLiteral("Options sur les lignes"), area);
    auto* o = new QHBoxLayout(frmlig);
    Cmdajoutlig = ui::make_button("Cmdajoutlig", QStringLiteral("&Ajouter"), frmlig);
    Cmdinsertlig = ui::make_button("Cmdinsertlig", QStringLiteral("&Insérer"), frmlig);
    Cmdsuplig = ui::make_button("Cmdsuplig", QStringLiteral("&Supprimer"), frmlig);
    Cmdquitlig = ui::make_button("Cmdquitlig", QStringLiteral("&Quitter"), frmlig);
    for (auto* b : {Cmdajoutlig, Cmdinsertlig, Cmdsuplig, Cmdquitlig}) o->addWidget(b);
    v->addWidget(frmlig);

    Frame2 = ui::make_frame("Frame2", QString(), area);
    auto* g = new QGridLayout(Frame2);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("N° Ligne"), Frame2), 0, 0);
    lbllg = ui::make_label("lbllg", QString(), Frame2);
    txtlg = ui::make_edit("txtlg", 3, Frame2);
    g->addWidget(lbllg, 0, 1);
    g->addWidget(txtlg, 0, 2);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Réf/Fournisseur"), Frame2), 1, 0);
    txtref = ui::make_edit("txtref", 13, Frame2);
    Cmdref = ui::make_button("Cmdref", QStringLiteral("&Référence"), Frame2);
    txtfref = ui::make_edit("txtfref", 13, Frame2);
    g->addWidget(txtref, 1, 1);
    g->addWidget(Cmdref, 1, 2);
    g->addWidget(txtfref, 1, 3);
    txtli1 = ui::make_edit("txtli1", 40, Frame2);
    txtli2 = ui::make_edit("txtli2", 40, Frame2);
    g->addWidget(txtli1, 2, 1, 1, 3);
    g->addWidget(txtli2, 3, 1, 1, 3);
    txtmemo = new QPlainTextEdit(Frame2);
    txtmemo->setObjectName(QStringLiteral("txtmemo"));
    g->addWidget(txtmemo, 4, 1, 1, 3);
    txtaig = ui::make_edit("txtaig", 1, Frame2);
    txtaig->hide();
    const std::pair<QLineEdit*, QString> lineFields[] = {
        {txtref, "fac_ref"}, {txtfref, "fac_fref"}, {txtli1, "fac_li1"}, {txtli2, "fac_li2"}};
    for (const auto& [e, f] : lineFields) bind_box(e, QStringLiteral("strcdel"), f);

    Frame3 = ui::make_frame("Frame3", QString(), Frame2);
    auto* p = new QGridLayout(Frame3);
    const char* captions[] = {"Quantité", "Tarif", "Remise", "P.A."};
    for (int i = 0; i < 4; ++i) p->addWidget(ui::make_label(nullptr, QString::fromUtf8(captions[i]), Frame3), 0, i);
    txtqte = ui::make_edit("txtqte", 12, Frame3);
    Txtpx = ui::make_edit("Txtpx", 12, Frame3);
    Txtremx = ui::make_edit("Txtremx", 6, Frame3);
    Txtpa = ui::make_edit("Txtpa", 12, Frame3);
    p->addWidget(txtqte, 1, 0);
    p->addWidget(Txtpx, 1, 1);
    p->addWidget(Txtremx, 1, 2);
    p->addWidget(Txtpa, 1, 3);
    Txtpv = ui::make_edit("Txtpv", 12, Frame3);
    Txtht = ui::make_edit("Txtht", 12, Frame3);
    txtttc = ui::make_edit("txtttc", 12, Frame3);
    for (QLineEdit* e : {Txtpv, Txtht, txtttc}) e->setReadOnly(true);
    p->addWidget(Txtpv, 2, 1);
    p->addWidget(Txtht, 2, 2);
    p->addWidget(txtttc, 2, 3);
    txttip = ui::make_edit("txttip", 21, Frame3);
    txtnho = ui::make_edit("txtnho", 15, Frame3);
    p->addWidget(txttip, 3, 0, 1, 2);
    p->addWidget(txtnho, 3, 2, 1, 2);
    Txttar = ui::make_edit("Txttar", 1, Frame3);
    Txttva = ui::make_edit("Txttva", 1, Frame3);
    txtnbl = ui::make_edit("txtnbl", 10, Frame3);
    for (QLineEdit* e : {Txttar, Txttva, txtnbl}) e->hide();
    g->addWidget(Frame3, 5, 0, 1, 4);
    QLabel** labels[] = {&Lblid1, &lblid2, &lblpvt, &lbltyp, &lblste, &lbldst, &lbldpr};
    const char* names[] = {"Lblid1", "lblid2", "lblpvt", "lbltyp", "lblste", "lbldst", "lbldpr"};
    for (int i = 0; i < 7; ++i) {
        *labels[i] = ui::make_label(names[i], QString(), Frame2);
        (*labels[i])->hide();
    }
    v->addWidget(Frame2);

    Frmmaj = ui::make_frame("Frmmaj", QStringLiteral("Mise à jour des lignes"), area);
    auto* m = new QHBoxLayout(Frmmaj);
    cmdValidlig = ui::make_button("cmdValidlig", QStringLiteral("&Valider"), Frmmaj);
    cmdAnnlig = ui::make_button("cmdAnnlig", QStringLiteral("&Annuler"), Frmmaj);
    m->addWidget(cmdValidlig);
    m->addWidget(cmdAnnlig);
    frmmaj_maj = ui::make_frame("frmmaj_maj", QStringLiteral("Mise à jour des lignes"), area);
    auto* mm = new QHBoxLayout(frmmaj_maj);
    cmdvalid_maj = ui::make_button("cmdvalid_maj", QStringLiteral("&Valider"), frmmaj_maj);
    cmannul_maj = ui::make_button("cmannul_maj", QStringLiteral("&Annuler"), frmmaj_maj);
    mm->addWidget(cmdvalid_maj);
    mm->addWidget(cmannul_maj);
    auto* h = new QHBoxLayout;
    h->addWidget(Frmmaj);
    h->addWidget(frmmaj_maj);
    v->addLayout(h);
    return area;
}

QWidget* QV_gesfoucde::buildFooter() {
    return build_supplier_footer(this, footer_, ExemptRow::First, {{"cde_rglt", "Code"}, {"lib_rglt", "Libellé"}});
}

void QV_gesfoucde::buildOptions(QWidget* parent) {
    Frmopt = ui::make_frame("Frmopt", QStringLiteral("Options "), parent);
    auto* h = new QHBoxLayout(Frmopt);
    cmdFirst = ui::make_button("cmdFirst", QStringLiteral("|<&Début"), Frmopt);
    CmdPrecede = ui::make_button("CmdPrecede", QStringLiteral("&Précédent"), Frmopt);
    CmdSuivant = ui::make_button("CmdSuivant", QStringLiteral("&Suivant"), Frmopt);
    cmdLast = ui::make_button("cmdLast", QStringLiteral("&Fin>|"), Frmopt);
    Cmdrec = ui::make_button("Cmdrec", QStringLiteral("&Rech. Doc"), Frmopt);
    cmdajout = ui::make_button("cmdajout", QStringLiteral("&Créer"), Frmopt);
    CmdModifier = ui::make_button("CmdModifier", QStringLiteral("&Modifier"), Frmopt);
    Cmdedt = ui::make_button("Cmdedt", QStringLiteral("&Edition "), Frmopt);
    cmdsup = ui::make_button("cmdsup", QStringLiteral("&Supprimer"), Frmopt);
    CmdQuitte = ui::make_button("CmdQuitte", QStringLiteral("&Quitter"), Frmopt);
    for (auto* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, Cmdrec, cmdajout, CmdModifier, Cmdedt, cmdsup,
                    CmdQuitte})
        h->addWidget(b);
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
    for (const auto& [b, h] : clicks)
        connect(b, &QPushButton::clicked, this, [this, h = h] { trapped([&] { (this->*h)(); }); });

    for (QRadioButton* o : {Option1_0, Option1_1})
        connect(o, &QRadioButton::clicked, this, [this] { trapped([&] { Option1_Click(); }); });
    for (QRadioButton* o : {Option3_0, Option3_1, Option3_2})
        connect(o, &QRadioButton::clicked, this, [this] { trapped([&] { Option3_Click(); }); });
    for (QRadioButton* o : {footer_.Option2_0, footer_.Option2_1})
        connect(o, &QRadioButton::clicked, this, [this] { trapped([&] { Option2_Click(); }); });

    const std::pair<ui::DataGrid*, void (QV_gesfoucde::*)(int)> rows[] = {
        {DBGrid1, &QV_gesfoucde::DBGrid1_DblClick}, {DBGrid2, &QV_gesfoucde::DBGrid2_DblClick},
        {DBGrid3, &QV_gesfoucde::DBGrid3_DblClick}, {DBGrid5, &QV_gesfoucde::DBGrid5_DblClick},
        {DBGrid7, &QV_gesfoucde::DBGrid7_DblClick}, {footer_.DBGrid8, &QV_gesfoucde::DBGrid8_DblClick},
    };
    for (const auto& [g, h] : rows)
        connect(g, &ui::DataGrid::rowActivated, this, [this, h = h](int row) { trapped([&] { (this->*h)(row); }); });

    const std::pair<QWidget*, void (QV_gesfoucde::*)()> leaves[] = {
        {txtno, &QV_gesfoucde::txtno_LostFocus},     {Mskdatf, &QV_gesfoucde::Mskdatf_LostFocus},
        {Txtclt, &QV_gesfoucde::Txtclt_LostFocus},   {txtnom, &QV_gesfoucde::txtnom_LostFocus},
        {txtpat, &QV_gesfoucde::txtpat_LostFocus},   {txtmon, &QV_gesfoucde::txtmon_LostFocus},
        {txtlg, &QV_gesfoucde::txtlg_LostFocus},     {txtref, &QV_gesfoucde::txtref_LostFocus},
        {txtqte, &QV_gesfoucde::txtqte_LostFocus},   {Txtpx, &QV_gesfoucde::Txtpx_LostFocus},
        {Txtremx, &QV_gesfoucde::Txtremx_LostFocus},
    };
    for (const auto& [w, h] : leaves) ui::on_lost_focus(w, [this, h = h] { trapped([&] { (this->*h)(); }); });
    for (QLineEdit* box : {footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtexo, footer_.Txtport})
        ui::on_lost_focus(box, [this, box] { trapped([&] { footerBox_LostFocus(box); }); });

    for (QWidget* w : std::initializer_list<QWidget*>{txtno, Mskdatf, txtmon, txtlg, txtref, txtqte, Txtpx, Txtremx,
                                                      footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtexo,
                                                      footer_.Txtport})
        w->installEventFilter(this);
}

}  // namespace kv::purchasing

// The product selection window: layout, load and the criteria handlers.
#include "products/QV_proedt.h"
#include "data/coded_lists.h"

#include "data/desk_work.h"
#include "data/zone_files.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/widgets.h"
#include "platform/ui/messages.h"
#include "products/report_steps.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::products {

namespace {

// The grid starts hidden because build() puts it in the same column as the criteria frame, and
// hidden widgets take no room in the layout. The column list is taken by value so that it can be
// moved into the grid without a second copy.
kv::ui::DataGrid* selection_grid(QWidget* parent, const QString& name, std::vector<kv::ui::DataGrid::Column> columns) {
    auto* g = new kv::ui::DataGrid(parent);
    g->setObjectName(name);
    g->setColumns(std::move(columns));
    g->hide();
    return g;
}

// Adding the field to the row's layout makes the row its parent, in place of the frame it was
// created in. The member pointer kept by the window stays valid, and the field is hidden and
// destroyed along with its row.
QWidget* labelled(QWidget* parent, const QString& caption, QWidget* field) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(caption, w));
    l->addWidget(field);
    return w;
}

}  // namespace

// build() must come before load(), which hides and fills the widgets that build() creates. With
// WA_DeleteOnClose, closing the window also destroys it, so it has to be created on the heap and
// no pointer to it may be used after close().
QV_proedt::QV_proedt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_proedt"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    kv::init_feuille(this, QStringLiteral("Sélection des produits"));
    load();
}

// The child widgets are deleted later, by the QWidget base destructor, so the grids still exist
// when unload() clears them.
QV_proedt::~QV_proedt() { unload(); }

// Releases from the outside in: the grids let go of their rows, then the recordsets are closed,
// then the databases they were opened from. The isOpen() tests make it valid after a load that
// stopped halfway, and harmless when run twice.
void QV_proedt::unload() {
    for (auto* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid9})
        if (g) g->clear();
    for (auto* rs : {&Rs1, &Rs3, &Rs6, &Rs9, &rs11})
        if (rs->isOpen()) rs->close();
    if (Db2.isOpen()) Db2.close();
    if (Db1.isOpen()) Db1.close();
}

void QV_proedt::build() {
    auto* main = new QVBoxLayout(this);
    // Frame0 holds the whole criteria page. Hiding or showing this single frame is how
    // showPicker() and pickerActivated() switch between the criteria and a list.
    Frame0 = ui::make_frame(QStringLiteral("Frame0"), QString(), this);
    auto* crit = new QGridLayout(Frame0);
    main->addWidget(Frame0, 1);

    // References.
    const ReferenceCriterion reference = make_reference_criterion(Frame0);
    auto* Frame3 = reference.frame;
    // The reference block is built elsewhere and comes back as a set of pointers. They are copied
    // to the members because Option2_Click(), articlePicker() and criteria() work on them after
    // the local structure is gone; Frame3 stays local, being needed only to place the block in the
    // grid below.
    Option2 = reference.option;
    Frame4 = reference.one;
    Frame5 = reference.range;
    Cmdref = reference.Cmdref;
    txtref = reference.txtref;
    cmddebref = reference.cmddebref;
    txtdebref = reference.txtdebref;
    cmdfinref = reference.cmdfinref;
    txtfinref = reference.txtfinref;

    // Depot and zone, entry date.
    auto* depotFrame = ui::make_frame(QStringLiteral("FrameDepot"), QString(), Frame0);
    {
        auto* l = new QGridLayout(depotFrame);
        cmdnumdep = ui::make_button(QStringLiteral("cmdnumdep"), QStringLiteral("dépôt"), depotFrame);
        txtnumdep = ui::make_edit(QStringLiteral("txtnumdep"), 3, depotFrame);
        lblnumdep = ui::make_label(QStringLiteral("lblnumdep"), QString(), depotFrame);
        lblzone = ui::make_label(QStringLiteral("lblzone"), QStringLiteral("Zone Commerciale"), depotFrame);
        txtnumzone = ui::make_edit(QStringLiteral("txtnumzone"), 3, depotFrame);
        Combo2 = new QComboBox(depotFrame);
        Combo2->setObjectName(QStringLiteral("Combo2"));
        // An editable combo lets the operator type a zone as well as pick one, so
        // Combo2_LostFocus() works from the text and not from the current index.
        Combo2->setEditable(true);
        l->addWidget(cmdnumdep, 0, 0);
        l->addWidget(txtnumdep, 0, 1);
        l->addWidget(lblnumdep, 0, 2);
        l->addWidget(lblzone, 1, 0);
        l->addWidget(txtnumzone, 1, 1);
        l->addWidget(Combo2, 1, 2);
        auto* Frame23 = ui::make_frame(QStringLiteral("Frame23"), QStringLiteral("date de saisie"), depotFrame);
        auto* l23 = new QHBoxLayout(Frame23);
        txtdatcre = ui::make_edit(QStringLiteral("txtdatcre"), 8, Frame23);
        txtdatcre->setPlaceholderText(QStringLiteral("AAAAMMJJ"));
        l23->addWidget(txtdatcre);
        l->addWidget(Frame23, 2, 0, 1, 3);
    }

    // TIPS / LPP.
    auto* Frame21 = ui::make_frame(QStringLiteral("Frame21"), QStringLiteral("Sélection TIPS / LPP"), Frame0);
    auto* l21 = new QVBoxLayout(Frame21);
    // The number in front of each caption is the button's id. Option7_Click() receives it and
    // criteria() reads it through checkedId(), so renumbering an option means changing the tests
    // on 0 and 2 there as well.
    Option7 = option_group(Frame21, QStringLiteral("Option7"),
                      {{0, QStringLiteral("Un code T.I.P.S.")}, {1, QStringLiteral("Tous les  T.I.P.S.")},
                       {2, QStringLiteral("Un code LPP")}, {3, QStringLiteral("Tous les LPP")}},
                      3, l21);
    Frame22 = ui::make_frame(QStringLiteral("Frame22"), QString(), Frame21);
    {
        auto* l = new QGridLayout(Frame22);
        Cmdtips = ui::make_button(QStringLiteral("Cmdtips"), QStringLiteral("T.I.P.S."), Frame22);
        Txttip = ui::make_edit(QStringLiteral("Txttip"), 21, Frame22);
        cmdlpp = ui::make_button(QStringLiteral("cmdlpp"), QStringLiteral("LPP"), Frame22);
        txtlpp = ui::make_edit(QStringLiteral("txtlpp"), 7, Frame22);
        Label23 = ui::make_label(QStringLiteral("Label23"), QString(), Frame22);
        l->addWidget(Cmdtips, 0, 0);
        l->addWidget(Txttip, 0, 1);
        l->addWidget(cmdlpp, 1, 0);
        l->addWidget(txtlpp, 1, 1);
        l->addWidget(Label23, 2, 0, 1, 2);
    }
    l21->addWidget(Frame22);

    // Sterilisation and expiry.
    auto* Frame17 = ui::make_frame(QStringLiteral("Frame17"), QString(), Frame0);
    {
        auto* l = new QVBoxLayout(Frame17);
        txtnumste = ui::make_edit(QStringLiteral("txtnumste"), 10, Frame17);
        mskdatper = ui::make_edit(QStringLiteral("mskdatper"), 7, Frame17);
        l->addWidget(labelled(Frame17, QStringLiteral("N° Stérilisation :"), txtnumste));
        l->addWidget(labelled(Frame17, QStringLiteral("date péremption <="), mskdatper));
    }

    // Product type, with the lot depot and the trade lot.
    auto* Frame10 = ui::make_frame(QStringLiteral("Frame10"), QStringLiteral("Type des Produits"), Frame0);
    auto* l10 = new QVBoxLayout(Frame10);
    Option4 = option_group(Frame10, QStringLiteral("Option4"),
                      {{0, QStringLiteral("Tous Types")}, {1, QStringLiteral("Fabriqué")}, {2, QStringLiteral("Négoce")}},
                      0, l10);
    // The lot depot and trade lot frames sit under the type options because each belongs to one of
    // them: Option4_Click() shows Frame25 for id 1 and Frame13 for id 2.
    Frame25 = ui::make_frame(QStringLiteral("Frame25"), QStringLiteral("Dépôt des lots"), Frame10);
    {
        auto* l = new QHBoxLayout(Frame25);
        Combo1 = new QComboBox(Frame25);
        Combo1->setObjectName(QStringLiteral("Combo1"));
        l->addWidget(Combo1);
    }
    Frame13 = ui::make_frame(QStringLiteral("Frame13"), QStringLiteral("Négoce"), Frame10);
    {
        auto* l = new QHBoxLayout(Frame13);
        txtlotart = ui::make_edit(QStringLiteral("txtlotart"), 20, Frame13);
        l->addWidget(labelled(Frame13, QStringLiteral("N° Lot"), txtlotart));
    }
    l10->addWidget(Frame25);
    l10->addWidget(Frame13);

    // Follow-up.
    auto* Frame7 = ui::make_frame(QStringLiteral("Frame7"), QStringLiteral("Suivi des Produits"), Frame0);
    {
        auto* l = new QVBoxLayout(Frame7);
        txtregpat = ui::make_edit(QStringLiteral("txtregpat"), 30, Frame7);
        l->addWidget(labelled(Frame7, QStringLiteral("Nom Patient"), txtregpat));
        Option3 = option_group(Frame7, QStringLiteral("Option3"),
                          {{0, QStringLiteral("Vendu (O)")}, {1, QStringLiteral("Non Vendu (N)")},
                           {2, QStringLiteral("Livré (L)")}, {3, QStringLiteral("Tous types")},
                           {4, QStringLiteral("Attente (A)")}},
                          3, l);
        txtnumvteb = ui::make_edit(QStringLiteral("txtnumvteb"), 6, Frame7);
        txtnumvtel = ui::make_edit(QStringLiteral("txtnumvtel"), 6, Frame7);
        txtnumvtef = ui::make_edit(QStringLiteral("txtnumvtef"), 6, Frame7);
        txtdatf = ui::make_edit(QStringLiteral("txtdatf"), 4, Frame7);
        l->addWidget(labelled(Frame7, QStringLiteral("N° Bon Transfert"), txtnumvteb));
        l->addWidget(labelled(Frame7, QStringLiteral("N° Bon Livraison"), txtnumvtel));
        l->addWidget(labelled(Frame7, QStringLiteral("N° Facture"), txtnumvtef));
        l->addWidget(labelled(Frame7, QStringLiteral("Année Document"), txtdatf));
    }

    // Supplier delivery.
    auto* Frame6 = ui::make_frame(QStringLiteral("Frame6"), QStringLiteral("Livraison"), Frame0);
    {
        auto* l = new QVBoxLayout(Frame6);
        txtnumliv = ui::make_edit(QStringLiteral("txtnumliv"), 10, Frame6);
        mskdatliv = new kv::ui::DateEdit(Frame6);
        mskdatliv->setObjectName(QStringLiteral("mskdatliv"));
        mskdatliv->setPeriodBound();
        mskdatdlv = new kv::ui::DateEdit(Frame6);
        mskdatdlv->setObjectName(QStringLiteral("mskdatdlv"));
        mskdatdlv->setPeriodBound();
        txtfoucde = ui::make_edit(QStringLiteral("txtfoucde"), 6, Frame6);
        l->addWidget(labelled(Frame6, QStringLiteral("N° Bon Livraison "), txtnumliv));
        l->addWidget(labelled(Frame6, QStringLiteral("Date Livraison"), mskdatliv));
        l->addWidget(labelled(Frame6, QStringLiteral("Date Livraison prévue"), mskdatdlv));
        l->addWidget(labelled(Frame6, QStringLiteral("Fournisseur"), txtfoucde));
    }

    // Sort and commands.
    auto* Frame18 = ui::make_frame(QStringLiteral("Frame18"), QStringLiteral("TRI DE LA SELECTION"), Frame0);
    {
        auto* l = new QVBoxLayout(Frame18);
        // The ids are 0 and 2, with no 1. criteria() tests only for 0, so every other state,
        // including no button checked (-1), counts as the client order.
        Option12 = option_group(Frame18, QStringLiteral("Option12"),
                           {{0, QStringLiteral("Par Référence")}, {2, QStringLiteral("Par Client/N° lot/Référence")}},
                           2, l);
    }
    auto* Frame19 = ui::make_frame(QStringLiteral("Frame19"), QString(), Frame0);
    {
        auto* l = new QHBoxLayout(Frame19);
        Cmdannule = ui::make_button(QStringLiteral("Cmdannule"), QStringLiteral("&Annuler"), Frame19);
        Cmdvalide = ui::make_button(QStringLiteral("Cmdvalide"), QStringLiteral("&Valider"), Frame19);
        l->addWidget(Cmdannule);
        l->addWidget(Cmdvalide);
    }
    crit->addWidget(Frame3, 0, 0);
    crit->addWidget(depotFrame, 0, 1);
    crit->addWidget(Frame21, 0, 2);
    crit->addWidget(Frame17, 1, 0);
    crit->addWidget(Frame10, 1, 1);
    crit->addWidget(Frame6, 1, 2);
    crit->addWidget(Frame7, 0, 3, 2, 1);
    crit->addWidget(Frame18, 2, 0);
    crit->addWidget(Frame19, 2, 1);

    // Pickers and the result grid, in place of the criteria.
    using C = kv::ui::DataGrid::Column;
    // Each column pairs a field of the bound recordset with its caption. The field names matter
    // beyond display: pickerActivated() reads the chosen row by field, so it still works if the
    // columns are reordered.
    DBGrid1 = selection_grid(this, QStringLiteral("DBGrid1"),
                   {C{"ART_REF", "Référence"}, C{"ART_LI1", "désignation"}, C{"ART_TIP", "Code T.I.P.S."},
                    C{"ART_TYP", "Type"}, C{"ART_HOM", "Hom."}, C{"ART_STE", "Stér."}, C{"ART_FAM", "Famille"},
                    C{"ART_FOU", "Fournis."}, C{"ART_NHO", "Homologation"}, C{"ART_AIG", "genre"},
                    C{"ART_ORI", "Origine"}, C{"ART_LI2", "Désignation  Suite"}, C{"ART_MEMO", "Memo"}});
    DBGrid3 = selection_grid(this, QStringLiteral("DBGrid3"), {C{"NUM_PAR", "Code "}, C{"LIB_PAR", "Libellé"}});
    DBGrid5 = selection_grid(this, QStringLiteral("DBGrid5"), {C{"cod_tips", "Code T.I.PS."}, C{"lib_tips", "Libellé  du T.I.PS."}});
    DBGrid5->setEditable(true);
    DBGrid9 = selection_grid(this, QStringLiteral("DBGrid9"),
                   {C{"lpp_code", "Code LPP"}, C{"lpp_tips", "Code TIPS"}, C{"lpp_lib", "Libellé   du  LPP"}});
    // This list takes new rows while the existing ones stay read only, unlike DBGrid5 above, which
    // is editable without that restriction.
    DBGrid9->setEditable(true);
    DBGrid9->setAllowAddNew(true);
    DBGrid9->setExistingRowsReadOnly(true);
    DBGrid2 = selection_grid(this, QStringLiteral("DBGrid2"),
                   {C{"PRO_ANN", ""}, C{"dep_tri", "Dépot"}, C{"ref_tri", "Référence"}, C{"lot_tri", "N° Lot"},
                    C{"FOU_CDE", "Fournis"}, C{"ste_tri", "N°sté/Pérempt"}, C{"qte_tri", "Quantité"},
                    C{"tes_tri", "vendu"}, C{"NUM_VTE", "N° Pièce"}, C{"DAT_VTE", "Date Pièce"},
                    C{"DAT_PER", "Péremption"}, C{"PRO_LI1", "Libellé"}, C{"reg_pat", "Patient"},
                    C{"lib_tri", "Libellé"}});
    // The five grids share the column with Frame0, all with stretch 1. Whichever one is visible
    // fills the space, so the code that shows a grid must also hide the others.
    for (auto* g : {DBGrid1, DBGrid3, DBGrid5, DBGrid9, DBGrid2}) main->addWidget(g, 1);
    // One handler serves the four pickers. The grid pointer is captured by value, since the loop
    // variable no longer exists when the signal arrives. The result grid is left out: activating
    // one of its rows has its own handler and does not go back to the criteria.
    for (auto* g : {DBGrid1, DBGrid3, DBGrid5, DBGrid9})
        connect(g, &kv::ui::DataGrid::rowActivated, this,
                [this, g](int row) { kv::trapped([&] { pickerActivated(g, row); }); });
    connect(DBGrid2, &kv::ui::DataGrid::rowActivated, this, [this](int) { kv::trapped([this] { DBGrid2_RowActivated(); }); });
    // The handler gets the field name and not the column number, so the sort does not depend on
    // the position of the columns.
    connect(DBGrid3, &kv::ui::DataGrid::headerClicked, this,
            [this](int, const QString& field) { kv::trapped([&] { DBGrid3_HeaderClick(field); }); });

    // Command bar and the count.
    auto* bar = new QHBoxLayout;
    Frame20 = ui::make_frame(QStringLiteral("Frame20"), QString(), this);
    Frame20->setStyleSheet(QStringLiteral("QGroupBox#Frame20 { background: #ffffc0; }"));
    {
        auto* l = new QHBoxLayout(Frame20);
        cmdimp = ui::make_button(QStringLiteral("cmdimp"), QString(), Frame20);
        ui::picture_button(cmdimp, ui::Picture::Print, QStringLiteral("Imprimer la liste des produits"));
        cmdexcel = ui::make_button(QStringLiteral("cmdexcel"), QString(), Frame20);
        ui::picture_button(cmdexcel, ui::Picture::Export, QStringLiteral("Extraire les produits dans un fichier"));
        cmdquitte = ui::make_button(QStringLiteral("cmdquitte"), QString(), Frame20);
        ui::picture_button(cmdquitte, ui::Picture::Quit, QStringLiteral("Fermer"));
        l->addWidget(cmdimp);
        l->addWidget(cmdexcel);
        l->addWidget(cmdquitte);
    }
    Label17 = ui::make_label(QStringLiteral("Label17"), QString(), this);
    cmdzj = ui::make_button(QStringLiteral("cmdzj"), QStringLiteral("Mise à Jour du dépôt 900"), this);
    bar->addWidget(Frame20);
    bar->addWidget(Label17, 1);
    bar->addWidget(cmdzj);
    main->addLayout(bar);

    // idClicked is sent when a button is clicked, not when code checks it with setChecked(). The
    // initial state of the dependent frames is therefore set by the hiding at the top of load()
    // and not by these handlers.
    connect(Option2, &QButtonGroup::idClicked, this, [this](int i) { kv::trapped([&] { Option2_Click(i); }); });
    connect(Option4, &QButtonGroup::idClicked, this, [this](int i) { kv::trapped([&] { Option4_Click(i); }); });
    connect(Option7, &QButtonGroup::idClicked, this, [this](int i) { kv::trapped([&] { Option7_Click(i); }); });
    // References are put in capitals on leaving the box, so criteria() normally sees them in that
    // form. The box pointer is captured by value because the loop variable is gone by the time
    // focus is lost.
    for (QLineEdit* e : {txtref, txtdebref, txtfinref})
        kv::ui::on_lost_focus(e, [e] {
            if (!e->text().isEmpty()) e->setText(e->text().toUpper());
        });
    // An empty box is skipped so that a criterion left blank stays blank and does not become a
    // padded number.
    for (QLineEdit* e : {txtfoucde, txtnumvteb, txtnumvtel, txtnumvtef})
        kv::ui::on_lost_focus(e, [e] {
            if (!e->text().isEmpty()) e->setText(pad_six(e->text()));
        });
    kv::ui::on_lost_focus(txtdatf, [this] { txtdatf->setText(year_value(txtdatf->text())); });
    kv::ui::on_lost_focus(txtnumdep, [this] { kv::trapped([this] { txtnumdep_LostFocus(); }); });
    kv::ui::on_lost_focus(mskdatper, [this] { kv::trapped([this] { mskdatper_LostFocus(); }); });
    // Leaving the expiry box is handled just above, but entering it needs the event filter, where
    // eventFilter() prepares the text before the operator types.
    mskdatper->installEventFilter(this);
    kv::ui::on_lost_focus(Combo2, [this] { kv::trapped([this] { Combo2_LostFocus(); }); });
    // A choice in the list updates the zone at once, without waiting for focus to leave. activated
    // is sent for user choices only, so the setCurrentIndex() in fillZones() does not come back
    // through here.
    connect(Combo2, qOverload<int>(&QComboBox::activated), this, [this](int) { kv::trapped([this] { Combo2_LostFocus(); }); });
    // The three reference buttons open the same article list. The tag passed here is kept in xaig
    // and tells pickerActivated() which box receives the chosen reference.
    connect(Cmdref, &QPushButton::clicked, this, [this] { kv::trapped([this] { articlePicker(QStringLiteral("REF1")); }); });
    connect(cmddebref, &QPushButton::clicked, this, [this] { kv::trapped([this] { articlePicker(QStringLiteral("REFD")); }); });
    connect(cmdfinref, &QPushButton::clicked, this, [this] { kv::trapped([this] { articlePicker(QStringLiteral("REFF")); }); });
    connect(cmdnumdep, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdnumdep_Click(); }); });
    connect(Cmdtips, &QPushButton::clicked, this, [this] { kv::trapped([this] { Cmdtips_Click(); }); });
    connect(cmdlpp, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdlpp_Click(); }); });
    connect(Cmdvalide, &QPushButton::clicked, this, [this] { kv::trapped([this] { Cmdvalide_Click(); }); });
    // Return in a box of the criteria validates the selection, as the window's default button.
    kv::ui::return_presses(Frame0, Cmdvalide);
    // Closing is enough to release everything: the window deletes itself and its destructor runs
    // unload().
    connect(Cmdannule, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdquitte, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdimp, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdimp_Click(); }); });
    connect(cmdexcel, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdexcel_Click(); }); });
    connect(cmdzj, &QPushButton::clicked, this, [this] { kv::trapped([this] { cmdzj_Click(); }); });

    kv::bind_box(txtref, QStringLiteral("strproduit"), QStringLiteral("ref_art"));
}

// Sets the starting state, opens the databases and fills the two combos. The frames are hidden
// before the try block, so the window has its starting look even when a database cannot be opened.
void QV_proedt::load() {
    // Nothing is shown of the outputs until a selection found units.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame4, Frame5, Frame25, Frame13, Frame22, Frame20, cmdzj})
        w->hide();
    // An exception in this block is reported and the window stays open. The steps after the
    // failing one are skipped, so the combos may be left without entries; whatever was already
    // opened is closed by unload().
    try {
        const auto& g = kv::gv();
        Db1 = kv::db::Database::open(QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        // The work database is opened from the user's own directory, while the main one comes from
        // the common data directory.
        Db2 = data::open_desk_work_database(g.chemin_user, QStringLiteral("tri.mdb"));
        // Only the path of the archive is kept at this point; the database itself is not opened by
        // load(). Checking that it exists now reports a missing archive when the window opens
        // instead of in the middle of a selection.
        archivePath_ = QDir(g.chemin_data).filePath(QStringLiteral("historic.mdb"));
        if (!QFileInfo::exists(archivePath_))
            throw kv::db::DbError(kv::db::err::FileNotFound,
                                  QStringLiteral("Le fichier \"%1\" est introuvable.").arg(kv::shown_path(archivePath_)));
        mskdatliv->setText(QString());
        mskdatdlv->setText(QString());
        // This text is the empty mask and means that no expiry was entered. mskdatper_GotFocus()
        // compares against this exact string, so the two must change together.
        mskdatper->setText(QStringLiteral("__/____"));
        // Both lists are read through Db1 and reuse Rs3, so they come after the opening and run
        // one after the other.
        fillLotDepots();
        fillZones();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// Takes a copy of the widgets as they stand, without checking or changing anything; padding,
// capitals and date checks belong to the lost-focus handlers. A group with no button checked gives
// -1.
ProductCriteria QV_proedt::criteria() const {
    ProductCriteria c;
    c.ref = txtref->text();
    c.refFrom = txtdebref->text();
    c.refTo = txtfinref->text();
    c.deliveryNote = txtnumliv->text();
    c.deliveryDate = mskdatliv->text();
    c.plannedDate = mskdatdlv->text();
    c.supplier = txtfoucde->text();
    c.depot = txtnumdep->text();
    c.state = Option3->checkedId();
    c.transferNote = txtnumvteb->text();
    c.deliveryDoc = txtnumvtel->text();
    c.invoice = txtnumvtef->text();
    c.type = Option4->checkedId();
    // This is the full text of the entry, number, " # " and label, not the number alone. With no
    // choice made it is the "000 # Faire votre choix" line.
    c.lotDepot = Combo1->currentText();
    c.lot = txtlotart->text();
    c.sterilNumber = txtnumste->text();
    c.expiry = mskdatper->text();
    c.codes = Option7->checkedId();
    c.tips = Txttip->text();
    c.lpp = txtlpp->text();
    c.entryDate = txtdatcre->text();
    c.patient = txtregpat->text();
    c.year = txtdatf->text();
    c.byReference = Option12->checkedId() == 0;
    return c;
}

bool QV_proedt::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the box handles the focus event itself, so the replacement text is in
    // place first. The event is then passed on to the base class and not swallowed, otherwise the
    // box would not take the focus properly.
    if (watched == mskdatper && event->type() == QEvent::FocusIn) mskdatper_GotFocus();
    return QWidget::eventFilter(watched, event);
}

// ---- Lists filled at load ----------------------------------------------------------------

void QV_proedt::fillLotDepots() {
    // Rs3 is a shared working recordset: the zone list, the depot check and the depot picker each
    // replace its contents. Its rows must be used up before another of these methods runs.
    req_sql = QStringLiteral("Select * from strparam where cod_par = 'K' order by num_par");
    Rs3 = Db1.openRecordset(req_sql);
    Combo1->clear();
    // A prompt line comes first and is selected at the end, so the first real depot is not taken
    // for a choice the operator made.
    Combo1->addItem(QStringLiteral("000 # Faire votre choix"));
    for (; !Rs3.eof(); Rs3.moveNext())
        Combo1->addItem(Rs3.text(QStringLiteral("num_par")) + QStringLiteral(" # ") + Rs3.text(QStringLiteral("lib_par")));
    Combo1->setCurrentIndex(0);
}

void QV_proedt::fillZones() {
    const auto& g = kv::gv();
    // Any value other than "O" removes the zone choice: the caption is emptied, the combo is
    // hidden and txtnumzone is left as it was. Combo2_LostFocus() relies on the combo being hidden
    // to leave that box alone.
    if (g.droit_zone != QStringLiteral("O")) {
        lblzone->clear();
        Combo2->hide();
        return;
    }
    // The user's own code is the starting zone, replaced below when the profile is bound to a
    // zone. It has to be set before the loop, which compares each code with this box to find the
    // entry to show.
    txtnumzone->setText(g.user_abr);
    // A profile bound to one zone sees that zone alone.
    const bool restricted = !g.zone_profil.isEmpty() && g.zone_profil != QStringLiteral("X");
    // An empty profile zone or "X" means no restriction. Any other value takes the place of the
    // user's code and also filters the list.
    if (restricted) txtnumzone->setText(g.zone_profil);
    req_sql = QStringLiteral("select * from strparam where cod_par = 'Z' order by num_par, rowid");
    Rs3 = Db1.openRecordset(req_sql);
    Combo2->clear();
    int shown = 0;
    for (; !Rs3.eof(); Rs3.moveNext()) {
        const QString code = Rs3.text(QStringLiteral("num_par"));
        if (restricted && code != g.zone_profil) continue;
        Combo2->addItem(code + QStringLiteral(" # ") + Rs3.text(QStringLiteral("lib_par")));
        // The index is taken from the combo after the add, not from the row number, because
        // skipped rows do not count. With codes 001, 002 and 005 and "002" in the box, shown
        // becomes 1. If a code occurs twice the last one wins; with no match the first entry is
        // shown.
        if (code == txtnumzone->text()) shown = Combo2->count() - 1;
    }
    // An empty list has no index to select, so the editable text is blanked instead.
    if (Combo2->count() > 0)
        Combo2->setCurrentIndex(shown);
    else
        Combo2->setEditText(QString());
}

void QV_proedt::Combo2_LostFocus() {
    // isVisible() is also false when Frame0 is hidden, so losing focus because a picker takes over
    // the page does not rewrite the zone.
    if (!Combo2->isVisible()) return;
    txtnumzone->setText(zone_of_entry(Combo2->currentText()));
}

// ---- Option groups -----------------------------------------------------------------------

void QV_proedt::Option2_Click(int index) {
    // An id other than 0 or 1 hides both frames, which leaves the selection without a reference
    // criterion.
    Frame4->setVisible(index == 0);
    Frame5->setVisible(index == 1);
    // All three boxes are emptied on each change. criteria() reads them whether they are visible
    // or not, so a reference typed under the previous option would otherwise still go into the
    // selection.
    txtdebref->clear();
    txtfinref->clear();
    txtref->clear();
    // The focus is set after the frame is shown, as a hidden box cannot take it.
    if (index == 0) txtref->setFocus();
    if (index == 1) txtdebref->setFocus();
}

void QV_proedt::Option7_Click(int index) {
    Txttip->clear();
    txtlpp->clear();
    // The TIPS and LPP boxes share Frame22, so all four widgets are hidden first and the right
    // pair is shown again. Each needs its own show(): a child hidden explicitly stays hidden when
    // its frame appears.
    for (QWidget* w : std::initializer_list<QWidget*>{Cmdtips, cmdlpp, Txttip, txtlpp}) w->hide();
    Label23->clear();
    if (index == 0) {
        Frame22->show();
        Cmdtips->show();
        Txttip->show();
    } else if (index == 2) {
        Frame22->show();
        cmdlpp->show();
        txtlpp->show();
    } else {
        Frame22->hide();
    }
}

// The lot number is emptied as soon as the type is not trade, since criteria() copies it even when
// hidden. The lot depot keeps its entry and is handed over together with the type.
void QV_proedt::Option4_Click(int index) {
    Frame25->setVisible(index == 1);
    Frame13->setVisible(index == 2);
    if (index != 2) txtlotart->clear();
    if (index == 1) Combo1->setFocus();
    if (index == 2) txtlotart->setFocus();
}

// ---- Field checks ------------------------------------------------------------------------

void QV_proedt::txtnumdep_LostFocus() {
    // Any value other than "N" makes the depot mandatory. With "N" an empty box is accepted and
    // returns at once, without a message or a lookup.
    const bool byZone = kv::gv().droit_zone != QStringLiteral("N");
    if (txtnumdep->text().isEmpty()) {
        if (!byZone) return;
        kv::ui::inform(QStringLiteral("le n° dépôt est obligatoire"));
        txtnumdep->setText(QStringLiteral("001"));
        return;
    }
    // A number that was typed is looked up in the "D" list, the same one that the depot picker
    // shows, so both ways of entry accept the same depots.
    Rs3 = data::list_entry(Db1, QStringLiteral("D"), txtnumdep->text());
    if (!Rs3.eof()) {
        lblnumdep->setText(Rs3.text(QStringLiteral("lib_par")));
    } else {
        // The refusal is written in the label and not in a dialog. The message is built before the
        // box is cleared because it quotes the number typed.
        lblnumdep->setText(QStringLiteral("Ce dépôt ") + txtnumdep->text() + QStringLiteral(" n'existe pas"));
        txtnumdep->clear();
    }
}

void QV_proedt::mskdatper_GotFocus() {
    const QString t = mskdatper->text();
    // The length test comes first because at(2) needs at least three characters. The mask is
    // tested separately since it too has a slash in third place. So "12/2030" is kept, while an
    // empty box, "122030" and "__/____" all become "00/2999".
    if (t.size() < 3 || t.at(2) != QLatin1Char('/') || t == QStringLiteral("__/____"))
        mskdatper->setText(QStringLiteral("00/2999"));
}

void QV_proedt::mskdatper_LostFocus() {
    QString fixed;
    const QString refusal = check_expiry(mskdatper->text(), &fixed);
    // The corrected text is written back even when the date is refused, so the operator sees what
    // was checked. Putting the focus back then runs mskdatper_GotFocus() again, which replaces a
    // text that has no slash in third place.
    mskdatper->setText(fixed);
    if (!refusal.isEmpty()) {
        kv::ui::inform(refusal);
        mskdatper->setFocus();
    }
}

// ---- Pickers -----------------------------------------------------------------------------

void QV_proedt::showPicker(kv::ui::DataGrid* g) {
    // Hides the criteria and the results, then leaves visible only the grid passed in. The calling
    // methods bind their recordset first, so the list already has its rows when it appears.
    Frame0->hide();
    DBGrid2->hide();
    for (auto* p : {DBGrid1, DBGrid3, DBGrid5, DBGrid9}) p->setVisible(p == g);
}

void QV_proedt::articlePicker(const QString& target) {
    req_sql = QStringLiteral("Select * from strarticle order by art_ref");
    Rs1 = Db1.openRecordset(req_sql);
    DBGrid1->bind(Rs1);
    // The target has to be set on each opening, as the grid is the same for the three boxes and
    // the chosen row says nothing about which button was pressed.
    xaig = target;
    showPicker(DBGrid1);
}

void QV_proedt::cmdnumdep_Click() {
    req_sql = QStringLiteral("Select * from strparam where cod_par='D' order by rowid");
    Rs3 = Db1.openRecordset(req_sql);
    DBGrid3->bind(Rs3);
    showPicker(DBGrid3);
}

void QV_proedt::DBGrid3_HeaderClick(const QString& field) {
    // The list is sorted on the field bound to the clicked column, from a fixed list.
    const QString order = field.compare(QStringLiteral("LIB_PAR"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("lib_par")
                              : QStringLiteral("num_par");
    // rowid settles the order of entries with the same label, so the list comes out the same each
    // time. A click on any column other than the label sorts by number.
    req_sql = QStringLiteral("Select * from strparam where cod_par='D' Order By ") + order + QStringLiteral(", rowid");
    Rs3 = Db1.openRecordset(req_sql);
    DBGrid3->bind(Rs3);
}

void QV_proedt::Cmdtips_Click() {
    req_sql = QStringLiteral("Select * from strpartips order by rowid");
    Rs6 = Db1.openRecordset(req_sql);
    DBGrid5->bind(Rs6);
    showPicker(DBGrid5);
}

void QV_proedt::cmdlpp_Click() {
    req_sql = QStringLiteral("Select * from strlpp order by rowid");
    Rs9 = Db1.openRecordset(req_sql);
    DBGrid9->bind(Rs9);
    showPicker(DBGrid9);
}

// Copies the chosen row into the boxes of the criteria and brings the criteria page back. The grid
// itself tells which list was open.
void QV_proedt::pickerActivated(kv::ui::DataGrid* g, int row) {
    // A picker without rows keeps its grid until the operator picks one.
    if (row < 0 || row >= g->rowCountShown()) return;
    const auto text = [g, row](const char* field) { return g->valueAt(row, QString::fromLatin1(field)).toString(); };
    if (g == DBGrid1) {
        // xaig holds one tag at a time, so one box at most is filled. The reference goes in as
        // stored: setText() does not run the lost-focus handler that puts typed references in
        // capitals.
        if (xaig == QStringLiteral("REF1")) txtref->setText(text("art_ref"));
        if (xaig == QStringLiteral("REFD")) txtdebref->setText(text("art_ref"));
        if (xaig == QStringLiteral("REFF")) txtfinref->setText(text("art_ref"));
    } else if (g == DBGrid3) {
        txtnumdep->setText(text("num_par"));
        // The label comes from the same row as the number, so no second lookup is needed for a
        // depot picked from the list.
        lblnumdep->setText(text("lib_par"));
    } else if (g == DBGrid5) {
        Txttip->setText(text("cod_tips"));
        Label23->setText(text("lib_tips"));
    } else if (g == DBGrid9) {
        txtlpp->setText(text("lpp_code"));
        Label23->setText(text("lpp_lib"));
    }
    // Only the picker and the criteria change places; the result grid hidden by showPicker() stays
    // hidden.
    g->hide();
    Frame0->show();
}

}  // namespace kv::products

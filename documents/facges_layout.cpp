// The controls of the client-documents window: the list area with its search boxes and list
// grid, the entry area with its three tabs, the header (built by build_header_tab), the line
// area and the footer (built by build_footer_tab), and the wiring of their events.
#include "documents/QV_facges.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::documents {

namespace {

// The parent owns the box, so the pointer kept in a member of the window must not be deleted by
// hand. The object name repeats the member's name, so the control can also be found by name from
// the window.
QGroupBox* facges_layout_group(const QString& name, const QString& caption, QWidget* parent) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

QPushButton* facges_layout_button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* facges_layout_label(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// Editable unless the caller says otherwise: Combo1 and Combo8 accept typed text, while Combo10
// passes false and takes entries from its list alone.
QComboBox* facges_layout_combo(const QString& name, QWidget* parent, bool editable = true) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // Without NoInsert, Return in an editable box would add the typed text to the list as a new
    // entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(24);
    // The width comes from the 24 characters set above and not from the entries, so a long client
    // name read later does not widen the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// The columns are taken by value and moved into the grid. An empty list is allowed: DBGrid7,
// DBGrid1 and DBGrid2 receive their columns later from FacgesLines::build, and DBGrid4 from
// set_line_columns.
ui::DataGrid* facges_layout_grid(const QString& name, const QString& caption, std::vector<ui::DataGrid::Column> cols,
                                 QWidget* parent) {
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(name);
    g->setWindowTitle(caption);
    g->setColumns(std::move(cols));
    return g;
}

}  // namespace

// Both frames are created before their contents, since each build function receives its frame as
// the parent of its controls. connect_handlers uses these controls through their pointers, so it
// must run after this method.
void QV_facges::build_ui() {
    auto* top = new QGridLayout(this);
    // The list area and the entry area take each other's place: one slot.
    Frame200 = facges_layout_group(QStringLiteral("Frame200"), QString(), this);
    Frame100 = facges_layout_group(QStringLiteral("Frame100"), QString(), this);
    top->addWidget(Frame200, 0, 0);
    // A grid layout accepts two widgets in one cell and draws them over each other, so code that
    // shows one frame has to hide the other.
    top->addWidget(Frame100, 0, 0);
    build_list_area(Frame200);
    build_entry_area(Frame100);
}

// Three blocks from top to bottom: the row of buttons, the search grid of six columns, then the
// list with its caption. The list takes the height that remains.
void QV_facges::build_list_area(QWidget* host) {
    auto* v = new QVBoxLayout(host);

    auto* buttons = new QHBoxLayout;
    Combo10 = facges_layout_combo(QStringLiteral("Combo10"), host, false);
    buttons->addWidget(Combo10);
    // Adding and transferring each have two buttons, one with a picture and one with a caption.
    // Both buttons of a pair run the same handler, so a change in what they do is made in one
    // place.
    cmdajout1 = facges_layout_button(QStringLiteral("cmdajout1"), QString(), host);
    ui::picture_button(cmdajout1, ui::Picture::Add, QStringLiteral("Nouveau document"));
    cmdajout2 = facges_layout_button(QStringLiteral("cmdajout2"), QStringLiteral("Nouveau document"), host);
    cmdedit = facges_layout_button(QStringLiteral("cmdedit"), QString(), host);
    ui::picture_button(cmdedit, ui::Picture::Print, QStringLiteral("Imprimer le document"));
    CmdSupprime = facges_layout_button(QStringLiteral("CmdSupprime"), QString(), host);
    ui::picture_button(CmdSupprime, ui::Picture::Delete, QStringLiteral("Supprimer le document"));
    cmdtransfert1 = facges_layout_button(QStringLiteral("cmdtransfert1"), QString(), host);
    ui::picture_button(cmdtransfert1, ui::Picture::Copy, QStringLiteral("Transfert Dépôt"));
    cmdtransfert2 = facges_layout_button(QStringLiteral("cmdtransfert2"), QStringLiteral("Transfert Dépôt"), host);
    // The order of this list is the order of the buttons from left to right, and a button left out
    // of it would have no place in the row.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdajout1, cmdajout2, cmdedit, CmdSupprime, cmdtransfert1,
                                                      cmdtransfert2})
        buttons->addWidget(w);
    buttons->addStretch();
    v->addLayout(buttons);

    // The first row sets the pattern of three labels, each followed by its box. The wider boxes
    // below span two columns: Combo1 covers columns 2 and 3 and selnom columns 4 and 5, which
    // fills the six columns again.
    auto* search = new QGridLayout;
    Selfac = ui::make_edit(QStringLiteral("Selfac"), 6, host);
    selmontht = ui::make_edit(QStringLiteral("selmontht"), 13, host);
    selmontttc = ui::make_edit(QStringLiteral("selmontttc"), 13, host);
    search->addWidget(facges_layout_label(QStringLiteral("Label_Selfac"), QStringLiteral("Recherche Factures N° >="), host), 0, 0);
    search->addWidget(Selfac, 0, 1);
    search->addWidget(facges_layout_label(QStringLiteral("Label_selmontht"), QStringLiteral("Recherche montant HT >="), host), 0, 2);
    search->addWidget(selmontht, 0, 3);
    search->addWidget(facges_layout_label(QStringLiteral("Label_selmontttc"), QStringLiteral("Recherche montant TTC >="), host), 0, 4);
    search->addWidget(selmontttc, 0, 5);
    selclt = ui::make_edit(QStringLiteral("selclt"), 6, host);
    Combo1 = facges_layout_combo(QStringLiteral("Combo1"), host);
    selnom = ui::make_edit(QStringLiteral("selnom"), 30, host);
    search->addWidget(facges_layout_label(QStringLiteral("Label_selclt"), QStringLiteral("Client"), host), 1, 0);
    search->addWidget(selclt, 1, 1);
    search->addWidget(Combo1, 1, 2, 1, 2);
    search->addWidget(selnom, 1, 4, 1, 2);
    Combo8 = facges_layout_combo(QStringLiteral("Combo8"), host);
    selzone = ui::make_edit(QStringLiteral("selzone"), 3, host);
    // The operator cannot type here, but the program can still set the text, as read-only does not
    // affect setText.
    selzone->setReadOnly(true);
    search->addWidget(facges_layout_label(QStringLiteral("Label_Combo8"), QStringLiteral("Recherche Zone commerciale"), host), 2, 0);
    search->addWidget(Combo8, 2, 1, 1, 2);
    search->addWidget(selzone, 2, 3);
    v->addLayout(search);

    lblDBGrid3 = facges_layout_label(QStringLiteral("lblDBGrid3"), QString(), host);
    v->addWidget(lblDBGrid3);
    // Each column gives its field, caption and width, then a flag, and for the two amounts the
    // number of decimals, here 2. The field names must match those of the records loaded into the
    // grid.
    DBGrid3 = facges_layout_grid(QStringLiteral("DBGrid3"), QString(),
                                 {{QStringLiteral("fac_aa"), QStringLiteral("Année"), 50, false},
                                  {QStringLiteral("fac_no"), QStringLiteral("N° "), 70, false},
                                  {QStringLiteral("fac_clt"), QStringLiteral("N° Client"), 70, false},
                                  {QStringLiteral("fac_nom"), QStringLiteral("Nom du Client"), 200, false},
                                  {QStringLiteral("fac_l5"), QStringLiteral("Ville"), 140, false},
                                  {QStringLiteral("fac_ttc"), QStringLiteral("Mont TTC"), 90, false, 2},
                                  {QStringLiteral("fac_ht"), QStringLiteral("Mont HT"), 90, false, 2},
                                  {QStringLiteral("fac_refc"), QStringLiteral("Ref Commande"), 110, false},
                                  {QStringLiteral("fac_datc"), QStringLiteral("Commande"), 85, false},
                                  {QStringLiteral("fac_datf"), QStringLiteral("Date Document"), 110, false},
                                  {QStringLiteral("fac_ech"), QStringLiteral("Echeance"), 85, false},
                                  {QStringLiteral("fac_cpt"), QStringLiteral("Trs"), 30, false},
                                  {QStringLiteral("tri_datf"), QString(), 0, false}},
                                 host);
    // Columns count from zero, so 12 is tri_datf, the thirteenth and last. A column inserted
    // before it moves that index, and this call must follow, or another column would disappear and
    // tri_datf would show with an empty caption.
    DBGrid3->setColumnHidden(12, true);
    DBGrid3->setMinimumHeight(320);
    // The stretch of 1 gives the grid the spare height; the rows above it keep their own.
    v->addWidget(DBGrid3, 1);
}

// The parts are stacked in the order in which they are added. Frame5 and Frame400 are left partly
// empty here: FacgesLines::build finds them through the window and adds the controls of the line
// entry, so they must exist before it is attached.
void QV_facges::build_entry_area(QWidget* host) {
    auto* v = new QVBoxLayout(host);

    auto* tabs = new QHBoxLayout;
    Option100 = new QButtonGroup(this);
    Option100->setObjectName(QStringLiteral("Option100"));
    const QString captions[] = {QStringLiteral("Entete"), QStringLiteral("Lignes"), QStringLiteral("Pied")};
    // One number serves as button id, as index in Option100_ and as end of the object name. Index
    // 2 is therefore "Pied", the tab that cmdajout_l_Click disables when a new line starts.
    // Changing the order of the captions changes what these numbers mean elsewhere.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(captions[i], host);
        r->setObjectName(QStringLiteral("Option100_%1").arg(i));
        Option100->addButton(r, i);
        Option100_[static_cast<size_t>(i)] = r;
        tabs->addWidget(r);
    }
    tabs->addStretch();
    v->addLayout(tabs);

    Frame1 = facges_layout_group(QStringLiteral("Frame1"), QString(), host);
    build_header_tab(Frame1);
    v->addWidget(Frame1);

    // The lines: add and delete a line, the line entry, the lines grid with its total.
    Frame300 = facges_layout_group(QStringLiteral("Frame300"), QStringLiteral("Lignes"), host);
    auto* h300 = new QHBoxLayout(Frame300);
    cmdajout_l = facges_layout_button(QStringLiteral("cmdajout_l"), QString(), Frame300);
    ui::picture_button(cmdajout_l, ui::Picture::AddLine, QStringLiteral("Nouvelle ligne"));
    Cmdsupprime_l = facges_layout_button(QStringLiteral("Cmdsupprime_l"), QString(), Frame300);
    ui::picture_button(Cmdsupprime_l, ui::Picture::RemoveLine, QStringLiteral("Supprimer la ligne"));
    h300->addWidget(cmdajout_l);
    h300->addWidget(Cmdsupprime_l);
    h300->addStretch();
    v->addWidget(Frame300);

    Frame5 = facges_layout_group(QStringLiteral("Frame5"), QString(), host);
    // The layout installs itself on Frame5, which owns it, so no pointer is kept.
    // FacgesLines::build gets it back with a cast to QVBoxLayout, so another type of layout here
    // would give it a null pointer.
    new QVBoxLayout(Frame5);
    v->addWidget(Frame5);

    Frame400 = facges_layout_group(QStringLiteral("Frame400"), QStringLiteral("Sélectionner les produits concernés"), host);
    // FacgesLines::build also fetches this layout as a QVBoxLayout and appends the row of
    // quantities below the grids.
    auto* v400 = new QVBoxLayout(Frame400);
    DBGrid7 = facges_layout_grid(QStringLiteral("DBGrid7"), QStringLiteral("LES QUANTITES EN STOCK "), {}, Frame400);
    DBGrid1 = facges_layout_grid(QStringLiteral("DBGrid1"), QStringLiteral("LES QUANTITES SELECTIONNEES "), {}, Frame400);
    // The box stands under the two grids until the line entry moves it into its row of quantities,
    // between the wanted and the selected labels.
    txtqtel2 = ui::make_edit(QStringLiteral("txtqtel2"), 6, Frame400);
    v400->addWidget(DBGrid7);
    v400->addWidget(DBGrid1);
    v400->addWidget(txtqtel2);
    v->addWidget(Frame400);

    DBGrid2 = facges_layout_grid(QStringLiteral("DBGrid2"), QStringLiteral("LES ARTICLES"), {}, host);
    DBGrid5 = facges_layout_grid(QStringLiteral("DBGrid5"), QStringLiteral("Les Bons de Livraison non facturés"), {}, host);
    DBGrid6 = facges_layout_grid(QStringLiteral("DBGrid6"), QStringLiteral("Les Bons de Transfert non facturés"), {}, host);
    // A list of the entry shares the height left with the lines grid, which still shows
    // several lines while one is typed.
    v->addWidget(DBGrid2, 1);
    v->addWidget(DBGrid5, 1);
    v->addWidget(DBGrid6, 1);

    DBGrid4 = facges_layout_grid(QStringLiteral("DBGrid4"), QString(), {}, host);
    // The grid has to exist before this call, which replaces its empty column list with the one
    // for the current kind.
    set_line_columns();
    v->addWidget(DBGrid4, 1);
    auto* total = new QHBoxLayout;
    // The stretch comes first, so the label and the total are pushed to the right edge under the
    // grid.
    total->addStretch();
    total->addWidget(facges_layout_label(QStringLiteral("Label_lblht"), QStringLiteral("Cumul HT"), host));
    lblht = facges_layout_label(QStringLiteral("lblht"), QStringLiteral("0,00"), host);
    total->addWidget(lblht);
    v->addLayout(total);

    Frame9 = facges_layout_group(QStringLiteral("Frame9"), QStringLiteral("Pied de la facture"), host);
    build_footer_tab(Frame9);
    v->addWidget(Frame9);
}

// Columns 4, 5, 7 and 8 of the lines grid follow the kind: a client order shows the supplier
// reference and the delivered and remaining quantities.
void QV_facges::set_line_columns() {
    // A null kind counts as no order, so the method can run while the window is still being built.
    // The captions do not follow a later change of kind by themselves: the method has to be called
    // again.
    const bool order = kind() && kind()->is("CDE");
    auto col = [](const char* field, const QString& caption) {
        return ui::DataGrid::Column{QString::fromLatin1(field), caption, 0, false};
    };
    // A line that carries no unit (no registration) keeps the supplier's reference and code in
    // its lot fields: outside an order they are no lot and no sterilisation number, and read
    // nothing, as on the printed document.
    auto lot = [&](const char* field, const QString& orderCaption, const QString& caption) {
        // The field is the same in both cases and only its meaning changes: fac_lot reads
        // "Réf/fournis" on an order and "N° Lot" elsewhere. The condition on fac_imm is left off
        // for an order, where the supplier's reference must show without a registration.
        ui::DataGrid::Column c = col(field, order ? orderCaption : caption);
        if (!order) c.shownWith = QStringLiteral("fac_imm");
        return c;
    };
    // Quantities are kept in floating-point fields and read as they are stored.
    auto quantity = [](const char* field, const QString& caption) {
        return ui::DataGrid::Column{QString::fromLatin1(field), caption, 0, false, ui::DataGrid::Column::AsStored};
    };
    // Both kinds give twelve columns, so the indexes of the others do not move. Column 7, for
    // example, is fac_liv on an order and fac_remx otherwise, and column 9 is fac_ht in both. Code
    // that reads a cell of columns 7 or 8 by index has to know the kind.
    DBGrid4->setColumns({col("fac_lg", QStringLiteral("Ligne")),
                         col("fac_ref", QStringLiteral("Article")),
                         col("fac_fref", QString()),
                         col("fac_li1", QStringLiteral("désignation")),
                         lot("fac_lot", QStringLiteral("Réf/fournis"), QStringLiteral("N° Lot")),
                         lot("fac_ste", QStringLiteral("Fournis"), QStringLiteral("N° Steril.")),
                         quantity("fac_qte", QStringLiteral("Quantité")),
                         order ? quantity("fac_liv", QStringLiteral("Livrée")) : col("fac_remx", QStringLiteral("% Rem")),
                         order ? quantity("fac_ral", QStringLiteral("R.A.Livrer")) : col("fac_pv", QStringLiteral("P.Vente")),
                         col("fac_ht", QStringLiteral("HT ligne")),
                         col("fac_tva", QStringLiteral("TVA")),
                         col("fac_pa", QStringLiteral("P.Achat"))});
}

// Runs once for a window: a second call would connect the handlers again and each click would act
// twice. The handlers run inside trapped, and a new one belongs there too, since Qt does not
// support an exception that leaves a slot.
void QV_facges::connect_handlers() {
    Frame100->installEventFilter(this);
    DBGrid4->installEventFilter(this);
    // Search boxes: the whole text selected on entry; the list filled again on leaving.
    for (QLineEdit* box : {Selfac, selmontht, selmontttc}) {
        box->installEventFilter(this);
    }
    // The client lists are read as the box takes the focus (a click, Tab, before its list drops).
    Combo1->installEventFilter(this);
    // Combo1b is not made by build_list_area, yet it must exist by now, as it is used here without
    // a test for null.
    Combo1b->installEventFilter(this);
    ui::on_lost_focus(Selfac, [this] { trapped([this] { Selfac_LostFocus(); }); });
    ui::on_lost_focus(selmontht, [this] { trapped([this] { amount_LostFocus(selmontht); }); });
    ui::on_lost_focus(selmontttc, [this] { trapped([this] { amount_LostFocus(selmontttc); }); });
    ui::on_lost_focus(selclt, [this] { trapped([this] { charge_liste_doc(); }); });
    ui::on_lost_focus(Combo1, [this] { trapped([this] { Combo1_chosen(); }); });
    // Picking from the list acts at once, while text typed in the box is taken when the focus
    // leaves. One choice can thus run Combo1_chosen twice, so it must bear being repeated with the
    // same value. The signal comes from the operator's action and not from setCurrentIndex.
    // qOverload picks the version that carries the index. Combo8 and Combo10 follow the same
    // scheme.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int) { trapped([this] { Combo1_chosen(); }); });
    ui::on_lost_focus(Combo8, [this] { trapped([this] { Combo8_chosen(); }); });
    connect(Combo8, qOverload<int>(&QComboBox::activated), this, [this](int) { trapped([this] { Combo8_chosen(); }); });
    ui::on_lost_focus(Combo10, [this] { trapped([this] { Combo10_chosen(); }); });
    connect(Combo10, qOverload<int>(&QComboBox::activated), this, [this](int) { trapped([this] { Combo10_chosen(); }); });
    // The search by name runs at each change of the text, including one made with setText. Code
    // that fills this box without wanting a search has to block its signals.
    connect(selnom, &QLineEdit::textChanged, this, [this](const QString&) { trapped([this] { selnom_Change(); }); });

    connect(DBGrid3, &ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { trapped([this, column] { DBGrid3_HeadClick(column); }); });
    // The handler follows the current record, not the mouse button. The record number is dropped,
    // so DBGrid3_Click has to find the current row by itself; the same holds for
    // DBGrid3_activated.
    connect(DBGrid3, &ui::DataGrid::currentRecordChanged, this, [this](int) { trapped([this] { DBGrid3_Click(); }); });
    connect(DBGrid3, &ui::DataGrid::rowActivated, this, [this](int) { trapped([this] { DBGrid3_activated(); }); });

    connect(cmdajout1, &QPushButton::clicked, this, [this] { trapped([this] { nouveau_document_Click(); }); });
    connect(cmdajout2, &QPushButton::clicked, this, [this] { trapped([this] { nouveau_document_Click(); }); });
    connect(cmdedit, &QPushButton::clicked, this, [this] { trapped([this] { cmdedit_Click(); }); });
    connect(CmdSupprime, &QPushButton::clicked, this, [this] { trapped([this] { CmdSupprime_Click(); }); });
    // One function serves both transfer buttons and looks at the kind when clicked, not when
    // connected. CDE calls genere_cde_fou if it has been supplied, since calling an empty function
    // object would throw. BTR calls transfert_depot, and any other kind does nothing.
    const auto transfer = [this] {
        trapped([this] {
            if (kind() && kind()->is("CDE")) {
                if (genere_cde_fou) genere_cde_fou();
            } else if (kind() && kind()->is("BTR")) {
                transfert_depot();
            }
        });
    };
    connect(cmdtransfert1, &QPushButton::clicked, this, transfer);
    connect(cmdtransfert2, &QPushButton::clicked, this, transfer);

    // idClicked comes from the operator's clicks. A tab checked by the program does not pass here,
    // so such code must update the display itself.
    connect(Option100, &QButtonGroup::idClicked, this, [this](int) { trapped([this] { Option100_Click(); }); });
    connect(cmdajout_l, &QPushButton::clicked, this, [this] {
        trapped([this] {
            // FacgesLines::connect_handlers supplies this function. It is tested at the click, so
            // the line entry may be attached after this connection is made, and until then the
            // button does nothing.
            if (cmdajout_l_Click) cmdajout_l_Click();
        });
    });
}

}  // namespace kv::documents

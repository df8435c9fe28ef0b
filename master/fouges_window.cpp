// The supplier window: its two areas, the load, and the print and extraction buttons.
#include "master/QV_fouges.h"
#include "platform/ui/widgets.h"
#include "platform/ui/desktop.h"

#include "master/partner_export.h"
#include "master/partner_lists.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::master {

namespace {

// The object name is set to the member's own name throughout this window, so a widget can be found
// by that name through Qt. The parent owns the button, and nothing here deletes one by hand.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* makeLabel(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

// The widgets are built before the database is opened, because the rights check and the first
// selection below already use them. WA_DeleteOnClose means the window must be created with new and
// not be used after it closes. If opening or selecting throws, the error is shown and the window
// remains without an open Rs1, which is why the print and extraction handlers test isOpen() first.
QV_fouges::QV_fouges(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_fouges"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    kv::init_feuille(this, QStringLiteral("Gestion des fournisseurs"));
    try {
        Db1 = db::Database::open(QDir(kv::gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        // Only the exact value "N" hides deletion; any other value, an empty one included, leaves
        // it visible. The button and its label change together so that no label is left alone in
        // its row.
        const bool mayDelete = kv::gv().droit_supp != QLatin1String("N");
        CmdSupprime->setVisible(mayDelete);
        lblsupprime->setVisible(mayDelete);
        // Needs Db1 open: it runs the query through bindList and ends by showing the list area.
        selection_fournisseurs();
        kv::gv().aig_ajout_fou = 0;
        kv::gv().aig_modif_fou = 0;
        kv::ui::default_pointer();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

QV_fouges::~QV_fouges() = default;

// The two areas share one layout and are shown in turn, the list first; showListArea and
// showCardArea do the switching. The focus rules are attached last because their table copies the
// box pointers, and these are set only by buildListArea (selref, txtnewfrs) and buildCardArea
// (Txtcod, Txtnom).
void QV_fouges::build() {
    auto* layout = new QVBoxLayout(this);
    listArea = buildListArea();
    cardArea = buildCardArea();
    layout->addWidget(listArea);
    layout->addWidget(cardArea);
    cardArea->hide();
    // Leaving a box runs its rule, on every exit.
    const std::pair<QLineEdit*, void (QV_fouges::*)()> rules[] = {{selref, &QV_fouges::selref_LostFocus},
                                                                  {Txtcod, &QV_fouges::Txtcod_LostFocus},
                                                                  {Txtnom, &QV_fouges::Txtnom_LostFocus},
                                                                  {txtnewfrs, &QV_fouges::txtnewfrs_LostFocus}};
    // The member pointer is copied into the lambda as r, since the rules table is local and no
    // longer exists when a box loses the focus.
    for (const auto& [e, rule] : rules)
        kv::ui::on_lost_focus(e, [this, r = rule] { kv::trapped([&] { (this->*r)(); }); });
}

QWidget* QV_fouges::buildListArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("fralist"));
    auto* v = new QVBoxLayout(area);

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(makeLabel(QStringLiteral("Critères de sélection :"), area));
    criteria->addWidget(makeLabel(QStringLiteral("Code"), area));
    selref = ui::make_edit(QStringLiteral("selref"), 6, area);
    criteria->addWidget(selref);
    criteria->addWidget(makeLabel(QStringLiteral("Nom(%)"), area));
    selnom = ui::make_edit(QStringLiteral("selnom"), 0, area);
    criteria->addWidget(selnom);
    Label9 = makeLabel(QString(), area);
    Label9->setObjectName(QStringLiteral("Label9"));
    criteria->addWidget(Label9);
    v->addLayout(criteria);

    v->addWidget(makeLabel(QStringLiteral("LES FOURNISSEURS"), area));
    DBGrid1 = new kv::ui::DataGrid(area);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setMinimumWidth(900);  // every column of a supplier side by side
    // The order must follow suppliers::list_fields(): column i shows field i under caption i, and
    // a header click sends the same index to sort_field. A caption inserted here without its field
    // at the same place would head the wrong data and sort by the wrong field.
    const QStringList captions = {
        QStringLiteral("Code"),      QStringLiteral("Nom du fournisseur"), QStringLiteral("Famille"),
        QStringLiteral("Responsable"), QStringLiteral("Ville"),           QStringLiteral("Téléphone"),
        QStringLiteral("Fax"),       QStringLiteral("Export"),             QStringLiteral("Abr")};
    std::vector<kv::ui::DataGrid::Column> columns;
    // Runs over the captions, so list_fields() must hold at least as many entries; at(i) has no
    // fallback beyond its end.
    for (int i = 0; i < captions.size(); ++i)
        columns.push_back({suppliers::list_fields().at(i), captions.at(i), 0, false});
    DBGrid1->setColumns(std::move(columns));
    v->addWidget(DBGrid1);

    Framechoix = new QGroupBox(QStringLiteral("Choix"), area);
    Framechoix->setObjectName(QStringLiteral("Framechoix"));
    auto* choix = new QGridLayout(Framechoix);
    cmdajout = makeButton(QStringLiteral("cmdajout"), QString(), Framechoix);
    CmdSupprime = makeButton(QStringLiteral("CmdSupprime"), QString(), Framechoix);
    Cmdimp = makeButton(QStringLiteral("Cmdimp"), QString(), Framechoix);
    cmdexcel = makeButton(QStringLiteral("cmdexcel"), QString(), Framechoix);
    // Kept as a member, unlike the other three labels, because the constructor hides it together
    // with CmdSupprime.
    lblsupprime = makeLabel(QStringLiteral("Suppression d'un fournisseur"), Framechoix);
    lblsupprime->setObjectName(QStringLiteral("lblsupprime"));
    const std::pair<QPushButton*, QLabel*> rows[] = {
        {cmdajout, makeLabel(QStringLiteral("Ajout d'un fournisseur"), Framechoix)},
        {CmdSupprime, lblsupprime},
        {Cmdimp, makeLabel(QStringLiteral("Edition des fournisseurs"), Framechoix)},
        {cmdexcel, makeLabel(QStringLiteral("Extraction"), Framechoix)},
    };
    int r = 0;
    // Matched to rows by position: CmdSupprime is the second row and takes the second picture,
    // Delete. A new button needs an entry at the same place in both tables.
    const kv::ui::Picture pictures[] = {kv::ui::Picture::Add, kv::ui::Picture::Delete,
                                         kv::ui::Picture::Print, kv::ui::Picture::Export};
    int p = 0;
    for (const auto& [button, label] : rows) {
        kv::ui::picture_button(button, pictures[p++], label->text());
        choix->addWidget(button, r, 0);
        // r advances only after the label is placed, so a button and its label share a grid row:
        // with r at 1 both go to row 1, and the next pair to row 2.
        choix->addWidget(label, r++, 1);
    }
    v->addWidget(Framechoix);

    Framenewfrs = new QGroupBox(QStringLiteral("Fournisseur pour les articles "), area);
    Framenewfrs->setObjectName(QStringLiteral("Framenewfrs"));
    auto* nf = new QHBoxLayout(Framenewfrs);
    txtnewfrs = ui::make_edit(QStringLiteral("txtnewfrs"), 6, Framenewfrs);
    nf->addWidget(txtnewfrs);
    Framenewfrs->hide();
    v->addWidget(Framenewfrs);

    connect(cmdajout, &QPushButton::clicked, this, [this] { cmdajout_Click(); });
    connect(CmdSupprime, &QPushButton::clicked, this, [this] { CmdSupprime_Click(); });
    connect(Cmdimp, &QPushButton::clicked, this, [this] { Cmdimp_Click(); });
    connect(cmdexcel, &QPushButton::clicked, this, [this] { cmdexcel_Click(); });
    // textChanged also fires when code sets the text, not only on typing. The list is therefore
    // queried again at each letter, and selection_fournisseurs blocks the signal while it writes
    // the trimmed name back, or it would call itself again.
    connect(selnom, &QLineEdit::textChanged, this, [this] { selnom_Change(); });
    connect(DBGrid1, &kv::ui::DataGrid::rowActivated, this, [this](int row) { DBGrid1_DblClick(row); });
    // The header text is dropped on purpose: the sort field is looked up from the column index
    // alone, so no displayed text reaches the SQL.
    connect(DBGrid1, &kv::ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { DBGrid1_HeadClick(column); });
    return area;
}

QWidget* QV_fouges::buildCardArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("fracard"));
    auto* v = new QVBoxLayout(area);

    auto* ident = new QGridLayout;
    Txtcod = ui::make_edit(QStringLiteral("Txtcod"), 6, area);
    Txtnom = ui::make_edit(QStringLiteral("Txtnom"), 30, area);
    Txtresp = ui::make_edit(QStringLiteral("Txtresp"), 30, area);
    ident->addWidget(makeLabel(QStringLiteral("Code"), area), 0, 0);
    ident->addWidget(Txtcod, 0, 1);
    ident->addWidget(makeLabel(QStringLiteral("Nom "), area), 1, 0);
    ident->addWidget(Txtnom, 1, 1);
    ident->addWidget(makeLabel(QStringLiteral("Responsable"), area), 2, 0);
    ident->addWidget(Txtresp, 2, 1);
    v->addLayout(ident);

    auto* address = new QGroupBox(QStringLiteral("Adresse du fournisseur"), area);
    address->setObjectName(QStringLiteral("Frameadresse"));
    auto* a = new QVBoxLayout(address);
    // Holds the addresses of the members, so the loop sets the members themselves: i = 0 creates
    // Txtl1 with the object name "Txtl1", i = 4 creates Txtl5. The "Ville Pays" caption is added
    // after the loop and so stands under the fifth line.
    QLineEdit** lines[] = {&Txtl1, &Txtl2, &Txtl3, &Txtl4, &Txtl5};
    for (int i = 0; i < 5; ++i) {
        *lines[i] = ui::make_edit(QStringLiteral("Txtl%1").arg(i + 1), 25, address);
        a->addWidget(*lines[i]);
    }
    a->addWidget(makeLabel(QStringLiteral("Ville Pays"), address));
    v->addWidget(address);

    auto* numbers = new QGridLayout;
    Txttel1 = ui::make_edit(QStringLiteral("Txttel1"), 15, area);
    Txttel2 = ui::make_edit(QStringLiteral("Txttel2"), 15, area);
    Txtfax1 = ui::make_edit(QStringLiteral("Txtfax1"), 15, area);
    Txtfax2 = ui::make_edit(QStringLiteral("Txtfax2"), 15, area);
    Txtmail = ui::make_edit(QStringLiteral("Txtmail"), 30, area);
    numbers->addWidget(makeLabel(QStringLiteral("N° Téléphone"), area), 0, 0);
    numbers->addWidget(Txttel1, 0, 1);
    numbers->addWidget(Txttel2, 0, 2);
    numbers->addWidget(makeLabel(QStringLiteral("N° Télécopie"), area), 1, 0);
    numbers->addWidget(Txtfax1, 1, 1);
    numbers->addWidget(Txtfax2, 1, 2);
    numbers->addWidget(makeLabel(QStringLiteral("@mail"), area), 2, 0);
    // Spans two columns so that the mail box is as wide as the pair of number boxes above it.
    numbers->addWidget(Txtmail, 2, 1, 1, 2);
    v->addLayout(numbers);

    auto* payment = new QHBoxLayout;
    cmdrglt = makeButton(QStringLiteral("cmdrglt"), QStringLiteral("&Règlement"), area);
    lblrglt = makeLabel(QString(), area);
    lblrglt->setObjectName(QStringLiteral("lblrglt"));
    txtrglt = ui::make_edit(QStringLiteral("txtrglt"), 2, area);
    // Hidden and added to no layout, yet still bound to fou_rglt with the other boxes below.
    txtrglt->hide();
    payment->addWidget(cmdrglt);
    payment->addWidget(lblrglt, 1);
    v->addLayout(payment);

    auto* importer = new QGroupBox(QStringLiteral("Importateur"), area);
    importer->setObjectName(QStringLiteral("Frameimport"));
    auto* im = new QHBoxLayout(importer);
    Option1_0 = new QRadioButton(QStringLiteral("Oui"), importer);
    Option1_0->setObjectName(QStringLiteral("Option1_0"));
    Option1_1 = new QRadioButton(QStringLiteral("Non"), importer);
    Option1_1->setObjectName(QStringLiteral("Option1_1"));
    // The two buttons exclude each other because they share the parent importer. "Non" is the
    // starting choice, in line with the "N" that Supplier::exp defaults to.
    Option1_1->setChecked(true);
    im->addWidget(Option1_0);
    im->addWidget(Option1_1);
    v->addWidget(importer);

    Framemaj = new QGroupBox(QStringLiteral("Mise à jour"), area);
    Framemaj->setObjectName(QStringLiteral("Framemaj"));
    auto* mj = new QHBoxLayout(Framemaj);
    cmdValide = makeButton(QStringLiteral("cmdValide"), QStringLiteral("Valider"), Framemaj);
    cmdannule = makeButton(QStringLiteral("cmdannule"), QStringLiteral("Annuler"), Framemaj);
    mj->addWidget(cmdValide);
    mj->addWidget(cmdannule);
    v->addWidget(Framemaj);

    DBGrid4 = new kv::ui::DataGrid(area);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->hide();
    v->addWidget(DBGrid4);

    connect(cmdrglt, &QPushButton::clicked, this, [this] { cmdrglt_Click(); });
    connect(DBGrid4, &kv::ui::DataGrid::rowActivated, this, [this](int row) { DBGrid4_DblClick(row); });
    connect(cmdValide, &QPushButton::clicked, this, [this] { cmdValide_Click(); });
    connect(cmdannule, &QPushButton::clicked, this, [this] { cmdannule_Click(); });

    // The boxes of the card take at most what their fields hold.
    const std::pair<QLineEdit*, const char*> bound[] = {
        {Txtcod, "fou_cod"},
        {Txtnom, "fou_nom"},
        {Txtresp, "fou_resp"},
        {Txtl1, "fou_l1"},
        {Txtl2, "fou_l2"},
        {Txtl3, "fou_l3"},
        {Txtl4, "fou_l4"},
        {Txtl5, "fou_l5"},
        {Txttel1, "fou_tel1"},
        {Txttel2, "fou_tel2"},
        {Txtfax1, "fou_fax1"},
        {Txtfax2, "fou_fax2"},
        {Txtmail, "fou_mail"},
        {txtrglt, "fou_rglt"},
    };
    // The table copies the pointers, so it has to come after every box in it is created; a box
    // added to the card needs its own entry to be limited by its field.
    for (auto [box, field] : bound) kv::bind_box(box, QStringLiteral("strfournis"), QLatin1String(field));
    return area;
}

void QV_fouges::showListArea() {
    cardArea->hide();
    listArea->show();
    DBGrid1->show();
}

// The focus goes to the name, not the code, so leaving that box afterwards runs Txtnom_LostFocus.
void QV_fouges::showCardArea() {
    listArea->hide();
    cardArea->show();
    Framemaj->show();
    Txtnom->setFocus();
}

// Selection and header sort both end here, so Rs1 holds the rows and order on screen, and printing
// and extraction read that same recordset. If the query throws, the assignment does not happen:
// Rs1 and the grid keep the previous list, and the caller reports the error.
void QV_fouges::bindList(const QString& sql, const QVariantList& params) {
    Rs1 = Db1.openRecordset(sql, params);
    DBGrid1->bind(Rs1);
}

// "Edition des fournisseurs": the printed list of the suppliers on screen; the window closes
// once the document is complete.
void QV_fouges::Cmdimp_Click() {
    // Rs1 is not open when the constructor failed to load the list; that counts as zero suppliers.
    const int n = Rs1.isOpen() ? Rs1.recordCount() : 0;
    if (n == 0) return;  // nothing to print
    // Eight suppliers to a page, rounded up: 17 suppliers give (17 + 7) / 8 = 3 pages.
    const int pages = supplier_list_page_total(n);
    Label9->setText(QStringLiteral("Nbre sélection : %1 / nbre de pages : %2").arg(n).arg(pages));
    try {
        kv::choix_imprimante(this, 0);
        // A cancelled printer choice is read from current_error(), not caught as an exception. The
        // window stays open and nothing is printed.
        if (kv::current_error().number == kv::print::err::Cancel) return;
        print_supplier_list(kv::print::current_printer(), Rs1, kv::gv().nom_ste, pages);
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
        // Returns before close(), so after a failed print the user still has the window and its
        // selection.
        return;
    }
    close();
}

// An open but empty list is still exported, as a file without supplier rows. Failures are reported
// inside export_partner_list, and the window stays open afterwards, unlike after printing.
void QV_fouges::cmdexcel_Click() {
    if (!Rs1.isOpen()) return;
    export_partner_list(Rs1, supplier_export_layout());
}

}  // namespace kv::master

/*
 * Fills the traceability and stock pages of the article card and answers their buttons and grids.
 * A request turns the option boxes into filters, gathers rows from the product databases and the
 * archive into tables of a work database, then binds the grids to those tables. Activating a row
 * goes one level down, from lots to depots to documents, and narrows the grid above it. The
 * current level is recorded only by which grids are hidden, and the return button reads it from
 * there.
 */
#include "master/artges_trac_pages.h"

#include "data/zone_files.h"
#include "master/artges_trac.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace kv::master::trac {

namespace {

// The period bounds used for an empty date box. Keys are compared as text, so with both boxes
// blank the range runs from 00000000 to 99999999 and passes the order test in request().
const QString kBlankKeyLow = QStringLiteral("00000000");
const QString kBlankKeyHigh = QStringLiteral("99999999");

// The field each column of a grid sorts by: date and sterilisation columns sort by their
// hidden keys. The clicked column only picks an entry of these fixed lists.
const QStringList kSummarySort{"lot", "ste_tri", "qte_001", "qte_n", "qte_l", "qte_o", "ste_tri", "dep"};
// Entries stand in column order, hidden columns counted: in the detail grid column 1 shows ste but
// sorts by ste_tri. A column added or moved in build() needs the same change here, or a click
// sorts by another field.
const QStringList kDetailSort{"lot", "ste_tri", "dep", "qte_001", "qte_n", "qte_l", "qte_o", "ste_tri"};
const QStringList kDocumentSort{"num_cde", "tri_cde", "num_liv", "tri_liv", "num_bt", "num_bl",
                                "num_fa",  "tri_vte", "ref_vte", "tri_cde", "tri_liv", "tri_vte"};
const QStringList kStockSort{"dep_tri", "tes_tri", "qte_tri", "ste_tri", "lot_tri"};

ui::DataGrid* trac_grid(QLayout* into, const QString& name, std::vector<ui::DataGrid::Column> columns,
                   std::initializer_list<int> hidden = {}) {
    auto* g = new ui::DataGrid;
    g->setObjectName(name);
    g->setColumns(std::move(columns));
    for (int c : hidden) g->setColumnHidden(c, true);
    into->addWidget(g);
    return g;
}

// A grid's caption shown as a label above it, hidden and shown with it: a grid inside a page
// has no title bar of its own.
class GridCaption : public QObject {
public:
    GridCaption(ui::DataGrid* grid, QLabel* label) : QObject(grid), label_(label) {
        // Made before the page hides any grid: the label follows every later show and hide.
        label_->setText(grid->windowTitle());
        grid->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* grid = static_cast<QWidget*>(watched);
        // The ToParent events follow the grid's own show() and hide(), even while the page around
        // it is hidden; the plain show and hide events would follow the page as well.
        if (event->type() == QEvent::ShowToParent) label_->show();
        else if (event->type() == QEvent::HideToParent) label_->hide();
        else if (event->type() == QEvent::WindowTitleChange) label_->setText(grid->windowTitle());
        return false;
    }

private:
    QLabel* label_;
};

// Puts the caption above a grid already placed in its layout.
void caption_above(QBoxLayout* into, ui::DataGrid* grid, const QString& caption) {
    grid->setWindowTitle(caption);
    auto* label = new QLabel;
    label->setObjectName(grid->objectName() + QStringLiteral("_caption"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Inserting at the grid's own index pushes the grid down by one, from 0 to 1 for DBGrid13. The
    // grid has to be in the layout by now: otherwise indexOf gives -1 and the label lands at the
    // end.
    into->insertWidget(into->indexOf(grid), label);
    new GridCaption(grid, label);
}

QPushButton* trac_button(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

// Runs the body of a slot and turns a std::exception into an error message, since Qt does not
// support exceptions leaving a slot. The pointer is reset first because the body may have thrown
// while it was busy.
template <typename F>
void guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        ui::default_pointer();
        aff_erreur(e);
    }
}

}  // namespace

// The card is the QObject parent and so deletes this object. build() runs first because the
// connections below use the buttons and grids it creates; the card's own controls in parts must
// exist already.
Pages::Pages(const CardParts& parts) : QObject(parts.card), c_(parts) {
    build();
    connect(c_.cmdtrac, &QAbstractButton::clicked, this, [this] { guarded([this] { cmdtrac_Click(); }); });
    connect(cmdtrac_val, &QAbstractButton::clicked, this, [this] { guarded([this] { request(); }); });
    connect(cmdtrac_abd, &QAbstractButton::clicked, this, [this] { c_.Frame16->hide(); });
    connect(cmdretour, &QAbstractButton::clicked, this, [this] { guarded([this] { cmdretour_Click(); }); });
    connect(DBGrid13, &ui::DataGrid::rowActivated, this, [this](int) { guarded([this] { lot_detail(); }); });
    connect(DBGrid14, &ui::DataGrid::rowActivated, this, [this](int) { guarded([this] { depot_documents(); }); });
    const std::array<std::pair<ui::DataGrid*, const char*>, 4> sorted{
        {{DBGrid13, "tracabilite"}, {DBGrid14, "tracadetail"}, {DBGrid15, "tracadoc"}, {DBGrid7, "cumul"}}};
    for (auto [g, table] : sorted) {
        const QString t = QString::fromLatin1(table);
        connect(g, &ui::DataGrid::headerClicked, this,
                [this, g, t](int column, const QString&) { guarded([&] { sort(g, t, column); }); });
    }
    connect(c_.Cmdvisstk, &QAbstractButton::clicked, this, [this] { guarded([this] { Cmdvisstk_Click(); }); });
    connect(cmdsortir03, &QAbstractButton::clicked, this, [this] { cmdsortir03_Click(); });
    connect(c_.Cmdvismvt, &QAbstractButton::clicked, this, [this] { guarded([this] { Cmdvismvt_Click(); }); });
}

void Pages::build() {
    // Options of company ZK, inside the article detail page.
    auto* o = new QGridLayout(c_.Frame16);
    auto labelled = [&](int row, const QString& caption, QWidget* box) {
        auto* l = new QLabel(caption);
        l->setObjectName(QStringLiteral("lbl_") + box->objectName());
        o->addWidget(l, row, 0);
        o->addWidget(box, row, 1);
    };
    Msktrac_deb = new ui::DateEdit;
    Msktrac_deb->setObjectName(QStringLiteral("Msktrac_deb"));
    Msktrac_deb->setPeriodBound();
    Msktrac_fin = new ui::DateEdit;
    Msktrac_fin->setObjectName(QStringLiteral("Msktrac_fin"));
    Msktrac_fin->setPeriodBound();
    txttrac_fac = new QLineEdit;
    txttrac_fac->setObjectName(QStringLiteral("txttrac_fac"));
    txttrac_dep = new QLineEdit;
    txttrac_dep->setObjectName(QStringLiteral("txttrac_dep"));
    labelled(0, QStringLiteral("Date début"), Msktrac_deb);
    labelled(1, QStringLiteral("Date fin"), Msktrac_fin);
    labelled(2, QStringLiteral("N° Facture"), txttrac_fac);
    labelled(3, QStringLiteral("Choisir un dépôt"), txttrac_dep);
    cmdtrac_val = trac_button(QStringLiteral("cmdtrac_val"), QStringLiteral("Valider"));
    cmdtrac_abd = trac_button(QStringLiteral("cmdtrac_abd"), QStringLiteral("Abandon"));
    o->addWidget(cmdtrac_val, 0, 2);
    o->addWidget(cmdtrac_abd, 1, 2);

    // The traceability page: summary, lot detail, documents of a depot.
    auto* t = new QVBoxLayout(c_.Frame02);
    DBGrid13 = trac_grid(t, QStringLiteral("DBGrid13"),
                    {{"lot", "N° Lot"}, {"ste", "N° Stérilisation"}, {"qte_001", "Stock Dépot 001"},
                     {"qte_n", "En dépot"}, {"qte_l", "Livré non facturé"}, {"qte_o", "facturé"},
                     {"ste_tri", "ste_tri"}, {"dep", "zone"}},
                    {6});
    caption_above(t, DBGrid13, QStringLiteral("Récapitulatif par N° lot + N° Stérilisation"));
    DBGrid14 = trac_grid(t, QStringLiteral("DBGrid14"),
                    {{"lot", "N° Lot"}, {"ste", "N° Stérilisation"}, {"dep", "Dépot"}, {"qte_001", "Stock Dépot 001"},
                     {"qte_n", "En dépot"}, {"qte_l", "Livré non facturé"}, {"qte_o", "facturé"},
                     {"ste_tri", "ste_tri"}},
                    {7});
    caption_above(t, DBGrid14, QStringLiteral("Détail d'un N° Lot + N° Stérilisation"));
    // Hidden columns 9 to 11 hold the keys behind the three date columns. This grid has no caption
    // label.
    DBGrid15 = trac_grid(t, QStringLiteral("DBGrid15"),
                    {{"num_cde", "Cde Frs"}, {"dat_cde", "Date"}, {"num_liv", "N° BL Frs"}, {"dat_liv", "Date liv"},
                     {"num_bt", "N° BT"}, {"num_bl", "N° BL"}, {"num_fa", "N° Facture"}, {"dat_vte", "Date"},
                     {"ref_vte", "reférence"}, {"tri_cde", "tri_cde"}, {"tri_liv", "tri_liv"}, {"tri_vte", "tri_vte"}},
                    {9, 10, 11});
    cmdretour = trac_button(QStringLiteral("cmdretour"), QStringLiteral("&Retour"));
    t->addWidget(cmdretour, 0, Qt::AlignRight);
    // Hidden only after caption_above has installed its filter, so that the caption of DBGrid14
    // disappears with it.
    DBGrid14->hide();
    DBGrid15->hide();

    // The stock page.
    auto* s = new QVBoxLayout(c_.Frame03);
    DBGrid7_caption = new QLabel;
    DBGrid7_caption->setObjectName(QStringLiteral("DBGrid7_caption"));
    s->addWidget(DBGrid7_caption);
    DBGrid7 = trac_grid(s, QStringLiteral("DBGrid7"),
                   {{"dep_tri", "dépôt"}, {"tes_tri", "vendu"}, {"qte_tri", "Quantité"},
                    {"ste_tri", "N° Stérilisation"}, {"lot_tri", "N° LOT"}});
    cmdsortir03 = trac_button(QStringLiteral("cmdsortir03"), QStringLiteral("&Sortir"));
    s->addWidget(cmdsortir03, 0, Qt::AlignRight);
}

// Opens the work database on first use and keeps it in tri_. The build_ functions fill its tables
// and the grids read them back from here.
db::Database Pages::work() {
    if (!tri_.isOpen()) tri_ = open_work(gv().chemin_user);
    return tri_;
}

// Shows one of the five pages and hides the others; a widget outside the list would hide them all.
// Frame16 is not among them and keeps its state, which cmdretour_Click relies on.
void Pages::show_page(QWidget* page) {
    for (QWidget* f : {c_.Frame00, c_.Frame01, static_cast<QWidget*>(c_.Frame02), static_cast<QWidget*>(c_.Frame03),
                       static_cast<QWidget*>(c_.Frame04)})
        f->setVisible(f == page);
}

// Clears the options first, so an invoice or depot typed earlier cannot narrow the archive search
// of a later request. For ZK it only opens the options, and cmdtrac_val then runs request(); the
// other companies run it at once. cmdretour_Click comes through here too.
void Pages::cmdtrac_Click() {
    Msktrac_deb->setText(ui::empty_date());
    Msktrac_fin->setText(ui::empty_date());
    txttrac_fac->clear();
    txttrac_dep->clear();
    if (gv().cod_ste == QLatin1String("ZK")) {
        c_.Frame16->show();
        return;
    }
    request();
}

// Builds one filter for the files on line and one for the archive, then gathers and shows the
// summary. Users whose droit_zone is O leave before the dates are read, so the period boxes have
// no effect for them. A refused request returns before build_summary runs.
void Pages::request() {
    const auto& g = gv();
    const QString reference = c_.txtref->text();
    if (g.droit_zone == QLatin1String("O")) {
        summary_zone_wide(reference);
        return;
    }
    ui::busy_pointer();
    Filter main;
    if (g.cod_ste == QLatin1String("ZK")) {
        // With a blank start and an end date filled in, the period runs from 00000000 to the key
        // of that date. Equal keys pass the test below, which allows a single day.
        main.firstKey = Msktrac_deb->isEmpty() ? kBlankKeyLow : ui::date_sort_key(Msktrac_deb->text());
        main.lastKey = Msktrac_fin->isEmpty() ? kBlankKeyHigh : ui::date_sort_key(Msktrac_fin->text());
        if (main.lastKey < main.firstKey) {
            ui::default_pointer();
            ui::inform(QStringLiteral("date fin < date début"));
            return;
        }
    }
    if (c_.txtaig->text() != QLatin1String("O")) {
        ui::default_pointer();
        ui::inform(QStringLiteral("Cette référence n'est pas suivie"));
        return;
    }
    txttrac_fac->setText(invoice_box_text(txttrac_fac->text()));
    // The archive takes over the period of main and is filtered by invoice and depot whatever the
    // company; the files on line get those two for ZK only.
    Filter archive = main;
    archive.periodAlways = true;
    archive.invoice = txttrac_fac->text();
    archive.depot = txttrac_dep->text();
    if (g.cod_ste == QLatin1String("ZK")) {
        main.invoice = archive.invoice;
        main.depot = archive.depot;
    }
    // A recall from the main office finds the units of every zone's clinics too: each file on
    // line is read with the main database's filters and marks its rows; the archive last.
    QStringList missing;
    std::vector<SummarySource> sources;
    for (const ProductBase& b : recall_bases(*c_.mondrel, g.chemin_data, &missing)) sources.push_back({b, b.label, main});
    const ProductBase his = archive_base(g.chemin_data);
    sources.push_back({his, his.label, archive});
    const SummaryResult r = build_summary(work(), reference, sources);
    int online = 0;
    // Counts the units outside the archive, which is why the archive has to be the last source.
    // Units of 2, 0 and 5 give 2; units of 0, 0 and 5 give 0 and the message, yet show_summary
    // still runs. The i + 1 form keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 1 < r.units.size(); ++i) online += r.units[i];
    if (online == 0) ui::inform(QStringLiteral("aucun produit pour cette référence en ligne"));
    show_summary(reference, r);
    if (!missing.isEmpty()) ui::inform(data::missing_zone_files_note(missing, QStringLiteral("produit_%1.mdb")));
}

// The variant for droit_zone O: the files on line are read with a default filter and only the
// archive gets the invoice and depot. It reports neither an empty count on line nor missing zone
// files.
void Pages::summary_zone_wide(const QString& reference) {
    const auto& g = gv();
    ui::busy_pointer();
    if (c_.txtaig->text() != QLatin1String("O")) {
        ui::default_pointer();
        ui::inform(QStringLiteral("Cette référence n'est pas suivie"));
        return;
    }
    std::vector<SummarySource> sources;
    for (const ProductBase& b : product_bases(*c_.mondrel, g.chemin_data, true)) sources.push_back({b, b.label, {}});
    // The archive is read over the whole period, with the invoice and depot of the options.
    txttrac_fac->setText(invoice_box_text(txttrac_fac->text()));
    Filter archive;
    archive.periodAlways = true;
    archive.invoice = txttrac_fac->text();
    archive.depot = txttrac_dep->text();
    const ProductBase his = archive_base(g.chemin_data);
    sources.push_back({his, his.label, archive});
    show_summary(reference, build_summary(work(), reference, sources));
}

// Expects build_summary to have filled tracabilite just before. When the table is empty, the
// message is given and the page shown so far stays in place.
void Pages::show_summary(const QString& reference, const SummaryResult& r) {
    ui::default_pointer();
    DBGrid13->bind(work().openRecordset(QStringLiteral("select * from tracabilite order by lot, ste, dep, rowid")));
    if (DBGrid13->rowCountShown() == 0) {
        ui::inform(QStringLiteral("aucun produit.."));
        return;
    }
    DBGrid13->setCurrentRecord(0);
    // The reference and its designation apart, as they read.
    c_.Frame02->setTitle(QStringLiteral("Tracabilité de la référence : ") + reference +
                         (r.lastLib.isEmpty() ? QString() : QStringLiteral(" ") + r.lastLib));
    show_page(c_.Frame02);
    // Back to the top level: with both lower grids hidden, cmdretour_Click leaves the page instead
    // of climbing one level.
    DBGrid13->show();
    DBGrid14->hide();
    DBGrid15->hide();
}

// The drill-down reads the files the summary read: the main database, the zone databases
// (for a user who does not work by zone, those that exist), and the archive.
std::vector<ProductBase> Pages::drill_bases() const {
    const auto& g = gv();
    std::vector<ProductBase> bases = g.droit_zone == QLatin1String("O")
                                         ? product_bases(*c_.mondrel, g.chemin_data, true)
                                         : recall_bases(*c_.mondrel, g.chemin_data, nullptr);
    bases.push_back(archive_base(g.chemin_data));
    return bases;
}

// The row count comes from the build function. At 0 the grid stays hidden or shown as it was,
// while the caller has already narrowed the grid above.
void Pages::show_level(ui::DataGrid* grid, int rows) {
    if (rows > 0) {
        grid->setCurrentRecord(0);
        grid->show();
    } else {
        ui::inform(QStringLiteral("aucun produit pour cette référence - Lot + N° Stérilisation"));
    }
}

// Rebuilds the depots of one lot and sterilisation number. It runs on a row activated in DBGrid13
// and also on the way back from the documents, where it restores the depots that depot_documents
// had filtered out.
void Pages::lot_detail() {
    const int row = DBGrid13->currentRecord();
    if (row < 0) return;
    // Both values are read before the bind below replaces the rows they come from.
    const QVariant lot = DBGrid13->valueAt(row, QStringLiteral("lot"));
    const QVariant ste = DBGrid13->valueAt(row, QStringLiteral("ste"));
    const db::Database tri = work();
    const int rows = build_detail(tri, c_.txtref->text(), lot, ste, drill_bases());
    // The summary keeps only the chosen lot and sterilisation number.
    DBGrid13->bind(tri.openRecordset(QStringLiteral("select * from tracabilite where lot = ? and ste = ? order by rowid"),
                                     {lot, ste}));
    DBGrid14->bind(tri.openRecordset(QStringLiteral("select * from tracadetail order by lot, ste, dep, rowid")));
    show_level(DBGrid14, rows);
}

// Works like lot_detail one level lower, with the depot as third key taken from the current row of
// DBGrid14. A negative row number means that none is chosen.
void Pages::depot_documents() {
    const int row = DBGrid14->currentRecord();
    if (row < 0) return;
    const QVariant lot = DBGrid14->valueAt(row, QStringLiteral("lot"));
    const QVariant ste = DBGrid14->valueAt(row, QStringLiteral("ste"));
    const QVariant dep = DBGrid14->valueAt(row, QStringLiteral("dep"));
    const db::Database tri = work();
    const int rows = build_documents(tri, c_.txtref->text(), lot, ste, dep, drill_bases());
    // The detail keeps only the chosen depot, one row per database that holds units there.
    DBGrid14->bind(tri.openRecordset(
        QStringLiteral("select * from tracadetail where lot = ? and ste = ? and dep = ? order by rowid"), {lot, ste, dep}));
    DBGrid15->bind(tri.openRecordset(QStringLiteral("select * from tracadoc order by tri_vte, rowid")));
    show_level(DBGrid15, rows);
}

// Goes back one level per click: documents, detail, summary (the options for ZK), article page.
// isHidden is used rather than isVisible because it tells whether the grid itself was hidden,
// whatever the state of its page.
void Pages::cmdretour_Click() {
    if (!DBGrid15->isHidden()) {
        DBGrid15->hide();
        lot_detail();
    } else if (!DBGrid14->isHidden()) {
        // Outside ZK, cmdtrac_Click runs the summary again, so the lots filtered out by the
        // drill-down return. For ZK it only shows Frame16, so the page has to change below.
        DBGrid14->hide();
        cmdtrac_Click();
        // The options of company ZK lie on the article detail page: bring it into view.
        if (!c_.Frame16->isHidden() && !c_.Frame02->isHidden()) {
            c_.Frame02->hide();
            show_page(c_.Frame01);
        }
    } else {
        for (QWidget* f : {static_cast<QWidget*>(c_.Frame16), static_cast<QWidget*>(c_.Frame04),
                           static_cast<QWidget*>(c_.Frame03), static_cast<QWidget*>(c_.Frame02)})
            f->hide();
        c_.Frame01->show();
        c_.Frame00->hide();
    }
}

// Table and field names cannot be bound as SQL parameters, so they are put into the text, both
// taken from fixed lists. Column 1 of DBGrid14 gives: select * from tracadetail order by ste_tri,
// rowid.
void Pages::sort(ui::DataGrid* grid, const QString& table, int column) {
    const QStringList& fields = grid == DBGrid13   ? kSummarySort
                                : grid == DBGrid14 ? kDetailSort
                                : grid == DBGrid15 ? kDocumentSort
                                                   : kStockSort;
    if (column < 0 || column >= fields.size()) return;
    // Every row of the table comes back, the drill-down's restriction dropped.
    grid->bind(work().openRecordset(QStringLiteral("select * from %1 order by %2, rowid").arg(table, fields[column])));
    if (grid == DBGrid7 && grid->rowCountShown() > 0) grid->setCurrentRecord(0);
}

void Pages::Cmdvisstk_Click() {
    const auto& g = gv();
    // False for TAMBRIX even when droit_zone is O. It chooses the databases to read and also how
    // an empty result is handled below.
    const bool zoneWide = g.droit_zone == QLatin1String("O") && g.nom_ste != QLatin1String("TAMBRIX");
    ui::busy_pointer();
    if (c_.txtaig->text() != QLatin1String("O")) {
        ui::default_pointer();
        ui::msg_box(QStringLiteral("Cette référence n'est pas suivie"), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const db::Database tri = work();
    const StockResult r = build_stock(tri, c_.txtref->text(), product_bases(*c_.mondrel, g.chemin_data, zoneWide));
    // Without zone-wide reading a total of 0 ends here, before the grid is bound again. In the
    // zone-wide case it goes on, and the number of rows in the grid decides.
    if (r.total == 0 && !zoneWide) {
        ui::default_pointer();
        ui::msg_box(QStringLiteral("aucun produit en stock pour cette référence"), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    if (r.total > 0) {
        const QString caption = QStringLiteral("Le Stock - Nbre produits : ") + QString::number(r.total);
        // A total of 12 reads "Le Stock - Nbre produits : 12". The label is set by hand because no
        // GridCaption watches this grid.
        DBGrid7->setWindowTitle(caption);
        DBGrid7_caption->setText(caption);
    }
    DBGrid7->bind(tri.openRecordset(QStringLiteral("select * from cumul order by lot_tri, ste_tri, tes_tri, rowid")));
    ui::default_pointer();
    if (DBGrid7->rowCountShown() == 0) {
        ui::msg_box(QStringLiteral("aucun produit en stock"), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    DBGrid7->setCurrentRecord(0);
    show_page(c_.Frame03);
}

void Pages::cmdsortir03_Click() {
    // The designation label of the card stays hidden while the card is open.
    if (auto* label = c_.card->findChild<QLabel*>(QStringLiteral("lbl_txtli1"))) label->hide();
    for (QWidget* f : {static_cast<QWidget*>(c_.Frame04), static_cast<QWidget*>(c_.Frame03),
                       static_cast<QWidget*>(c_.Frame02)})
        f->hide();
    c_.Frame01->show();
    c_.Frame00->hide();
}

// The counterpart of the traceability and stock buttons: they need O in the tracking box, this one
// needs K, and another value is refused by all three.
void Pages::Cmdvismvt_Click() {
    if (c_.txtaig->text() != QLatin1String("K")) {
        ui::msg_box(QStringLiteral("Ce choix est réservé aux références non suivies"), ui::Buttons::Ok,
                    ui::Icon::Information);
        return;
    }
    gv().ref_sel = c_.txtref->text();
    // The movement window shows the card again when it closes.
    if (WindowRegistry::instance().open(QStringLiteral("QV_nsvges"))) c_.card->hide();
}

}  // namespace kv::master::trac

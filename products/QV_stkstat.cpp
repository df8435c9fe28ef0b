// The supplier purchase statistics window: period, copy of the counted units, three levels of
// counts and the CSV file.
#include "products/QV_stkstat.h"

#include "data/csv.h"
#include "data/desk_work.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "products/report_steps.h"
#include "products/stock_reports.h"
#include "shell/QV_variable.h"

#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::products {

// Rows with equal keys must arrive next to each other: a run is compared only with the last one,
// so a key that returns after another opens a second run. Three units of one supplier and
// reference priced 10, 12 and 11 give quantity 3 and average 33 / 3 = 11; if one of the prices is
// null, the quantity is still 3 but the average stays null.
std::vector<PurchaseRun> purchase_runs(const db::Database& tri, const QString& sql, const QVariantList& params,
                                       bool byLot) {
    std::vector<PurchaseRun> out;
    // Read once forward: every unit of the period may pass through here.
    int fou = -1, ref = -1, lib = -1, lot = -1, per = -1, tes = -1, pac = -1;
    // sum and priced describe only the run at out.back(), and both start afresh when a run is
    // opened.
    double sum = 0;
    bool priced = true;
    // Sets the average of the last run. It does nothing before the first run exists, and the
    // division cannot meet zero because a run is created with quantity 1.
    auto close = [&] {
        if (out.empty()) return;
        PurchaseRun& r = out.back();
        if (priced) r.average = round_half_even_cent(sum / r.quantity);
    };
    tri.forEachRow(sql, params, [&](const QStringList& columns, const QVariantList& row) {
        // The column positions are looked up once, on the first row, with fou still at -1 as the
        // marker. All seven names must be in the statement, even when byLot is false, or the
        // lookup throws.
        if (fou < 0) {
            const auto at = [&](const char* name) {
                const int i = static_cast<int>(columns.indexOf(QString::fromLatin1(name), 0));
                // An exact match is tried first, then one that ignores case.
                if (i >= 0) return i;
                for (int c = 0; c < columns.size(); ++c)
                    if (columns[c].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return c;
                throw db::DbError(db::err::ItemNotFound,
                                  QStringLiteral("Le champ %1 est introuvable.").arg(QString::fromLatin1(name)));
            };
            fou = at("fou_cde");
            ref = at("ref_art");
            lib = at("pro_li1");
            lot = at("lot_art");
            per = at("dat_per");
            tes = at("tes_vte");
            pac = at("pro_pac");
        }
        PurchaseRun k;
        k.supplier = row[fou].toString();
        k.reference = row[ref].toString().trimmed();
        if (byLot) {
            k.lot = row[lot].toString();
            k.expiry = row[per].toString();
            k.state = row[tes].toString();
        }
        const QVariant& price = row[pac];
        // Without byLot, k still has null lot, expiry and state while the stored run holds empty
        // strings. Qt compares a null and an empty QString as equal, so these three fields do not
        // split the run.
        const bool same = !out.empty() && out.back().supplier == k.supplier && out.back().reference == k.reference &&
                          out.back().lot == k.lot && out.back().expiry == k.expiry && out.back().state == k.state;
        if (same) {
            out.back().quantity += 1;
        } else {
            // The finished run must be closed before push_back, while out.back() and sum still
            // belong to it.
            close();
            k.label = row[lib].toString();
            k.quantity = 1;
            if (byLot) {
                // Absent values are kept absent in the counts.
                if (row[lot].isNull()) k.lot = QString();
                if (row[per].isNull()) k.expiry = QString();
                if (row[tes].isNull()) k.state = QString();
            } else {
                // Empty text, not null, marks a count made without lots, so write_purchase_runs
                // stores '' rather than NULL in these columns.
                k.lot = k.expiry = k.state = QStringLiteral("");
            }
            out.push_back(k);
            sum = 0;
            priced = true;
        }
        // A single unit without a price withholds the average of its whole run, rather than
        // counting as a price of 0.
        if (price.isNull()) priced = false;
        else sum += price.toDouble();
    });
    // No following key closes the last run, so it is done here; with no rows at all this does
    // nothing.
    close();
    return out;
}

// The runs are inserted in the order given, and showCumul uses rowid as its last sort key, so rows
// with equal keys keep that order.
void write_purchase_runs(const db::Database& tri, const std::vector<PurchaseRun>& runs) {
    // A null string becomes a NULL in the table and an empty one stays ''. detail_lot relies on
    // this difference when it looks for units without lot, expiry or state.
    const auto text = [](const QString& s) { return s.isNull() ? QVariant() : QVariant(s); };
    db::in_transaction(tri, [&] {
        tri.execute(QStringLiteral("delete from cumul"));
        for (const PurchaseRun& r : runs)
            tri.execute(QStringLiteral("insert into cumul (num_tri, ref_tri, lib_tri, lot_tri, ste_tri, tes_tri, qte_tri, "
                                       "sel_tri) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {r.supplier, r.reference, text(r.label), text(r.lot), text(r.expiry), text(r.state), r.quantity,
                         r.average});
    });
}

// build() must come before load(), which hides widgets that build() creates. With
// WA_DeleteOnClose, closing the window also destroys it and runs the destructor.
QV_stkstat::QV_stkstat(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_stkstat"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    kv::init_feuille(this, QStringLiteral("Statistiques fournisseurs"));
    load();
}

// Released from the outside in: the grids let go of their rows first, then the recordsets close,
// then the databases those recordsets read from.
QV_stkstat::~QV_stkstat() {
    for (auto* g : {DBGrid1, DBGrid2})
        if (g) g->clear();
    for (auto* rs : {&Rs4, &rs11})
        if (rs->isOpen()) rs->close();
    for (auto* d : {&Db1, &Db2, &Db3})
        if (d->isOpen()) d->close();
}

void QV_stkstat::build() {
    // Painted from the style sheet, which names the window by its object name (the class name
    // would need its namespace).
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QV_stkstat, QGroupBox#Frame1 { background-color: #FFFFC0; }"));
    auto* main = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    main->addLayout(left, 1);
    Frame1 = ui::make_frame(QStringLiteral("Frame1"), QString(), this);
    auto* l = new QGridLayout(Frame1);
    l->addWidget(ui::make_label(QStringLiteral("Label4"), QStringLiteral("On considérera les produits livrés durant la période séléctionnée"), Frame1),
                 0, 0, 1, 3);
    l->addWidget(ui::make_label(QStringLiteral("Label1"), QStringLiteral("VEUILLEZ  CHOISIR  LES  DATES  DE  VOTRE  STATISTIQUE"), Frame1),
                 1, 0, 1, 3);
    Mskdeb = new ui::DateEdit(Frame1);
    Mskdeb->setObjectName(QStringLiteral("Mskdeb"));
    Mskdeb->setPeriodBound();
    Mskfin = new ui::DateEdit(Frame1);
    Mskfin->setObjectName(QStringLiteral("Mskfin"));
    Mskfin->setPeriodBound();
    l->addWidget(ui::make_label(QStringLiteral("Label2"), QStringLiteral("Date début :"), Frame1), 2, 0);
    l->addWidget(Mskdeb, 2, 1);
    l->addWidget(ui::make_label(QStringLiteral("Label3"), QStringLiteral("Date fin :"), Frame1), 3, 0);
    l->addWidget(Mskfin, 3, 1);
    cmdval_sel = ui::make_button(QStringLiteral("cmdval_sel"), QString(), Frame1);
    ui::picture_button(cmdval_sel, ui::Picture::Validate, QStringLiteral("Calculer la statistique"));
    l->addWidget(cmdval_sel, 3, 2);
    left->addWidget(Frame1);

    const auto col = [](const char* f, const char* c, int decimals = ui::DataGrid::Column::Automatic) {
        return ui::DataGrid::Column{QString::fromLatin1(f), QString::fromUtf8(c), 0, false, decimals};
    };
    // One grid serves all three levels: it is always bound to rows of `cumul`, whose columns stay
    // the same while the content changes.
    DBGrid1 = ui::make_grid(QStringLiteral("DBGrid1"),
                            {col("num_tri", "Fournisseur"), col("ref_tri", "Référence"), col("lib_tri", "Libellé"),
                             col("lot_tri", "N° Lot"), col("ste_tri", "Péremption"), col("qte_tri", "Quantité", 0),
                             col("sel_tri", "P. Achat Moyen", 2), col("tes_tri", "Etat")},
                            this);
    DBGrid1->setAccessibleName(QStringLiteral("Les Produits achetés chez vos fournisseurs"));
    // The window opens at about 1045 px wide, the eight columns of a level side by side.
    DBGrid1->setMinimumWidth(880);
    // These fields are read straight from `tripro`, one row per unit, when detail_lot binds Rs4.
    DBGrid2 = ui::make_grid(QStringLiteral("DBGrid2"),
                            {col("num_cde", "Cde Frs"), col("dat_cde", "Date"), col("num_liv", "N° BL Frs"),
                             col("dat_liv", "Date liv"), col("tri_cde", ""), col("tri_liv", ""),
                             col("pro_pac", "Prix Achat")},
                            this);
    DBGrid2->setAccessibleName(QStringLiteral("Détail des produits"));
    left->addWidget(DBGrid1, 1);
    left->addWidget(DBGrid2, 1);
    auto* right = new QVBoxLayout;
    cmdretour = ui::make_button(QStringLiteral("cmdretour"), QString(), this);
    cmdexcel = ui::make_button(QStringLiteral("cmdexcel"), QString(), this);
    ui::picture_button(cmdretour, ui::Picture::Quit, QStringLiteral("Retour"));
    ui::picture_button(cmdexcel, ui::Picture::Export, QStringLiteral("Statistique sous Excel"));
    right->addWidget(cmdretour);
    right->addWidget(cmdexcel);
    right->addStretch(1);
    main->addLayout(right);

    connect(cmdval_sel, &QPushButton::clicked, this, [this] { kv::trapped([&] { cmdval_sel_Click(); }); });
    connect(cmdretour, &QPushButton::clicked, this, [this] { kv::trapped([&] { cmdretour_Click(); }); });
    connect(cmdexcel, &QPushButton::clicked, this, [this] { kv::trapped([&] { cmdexcel_Click(); }); });
    // The same signal is used at every level; DBGrid1_DblClick decides from req_aig what it means.
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, [this](int row) { kv::trapped([&] { DBGrid1_DblClick(row); }); });
}

db::Database open_purchase_work(const QString& userFolder) {
    return data::open_desk_work_database(userFolder, QStringLiteral("tri.mdb"));
}

// The bounds are text such as "20240131" and "20240201", which sort as text in date order. The
// filter ends in "and", so pseudo_order_exclusion() has to supply a bare condition.
MergeResult copy_purchased_units(const db::Database& tri, const QString& dataFolder, const QString& company,
                                 const QString& deb, const QString& fin) {
    return merge_product_databases(tri, dataFolder, {QStringLiteral("mondrel.mdb"), QStringLiteral("historic.mdb")},
                                   statistics_copy_fields(company),
                                   QStringLiteral("tri_liv >= ? and tri_liv <= ? and ") + pseudo_order_exclusion(), {deb, fin});
}

// The grids and side buttons stay hidden until cumul_ref has counts to show. If a database fails
// to open, the error is reported, the ones after it stay closed and the constructor still
// completes.
void QV_stkstat::load() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, cmdretour, cmdexcel}) w->hide();
    try {
        const auto& g = kv::gv();
        Db1 = kv::db::Database::open(QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        Db3 = kv::db::Database::open(QDir(g.chemin_data).filePath(QStringLiteral("historic.mdb")));
        Db2 = open_purchase_work(g.chemin_user);
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// A refused period shows each message, returns the focus to the start date and leaves deb, fin and
// the work tables untouched.
void QV_stkstat::cmdval_sel_Click() {
    const QStringList refusals = period_refusals(Mskdeb->text(), Mskfin->text());
    if (!refusals.isEmpty()) {
        for (const QString& m : refusals) kv::ui::inform(m);
        Mskdeb->setFocus();
        return;
    }
    // Kept as members because cumul_ref tests the period again each time the user comes back to
    // the first level.
    deb = period_key(Mskdeb->text());
    fin = period_key(Mskfin->text());
    kv::ui::busy_pointer();
    const MergeResult m = copy_purchased_units(Db2, kv::gv().chemin_data, kv::gv().cod_ste, deb, fin);
    kv::ui::default_pointer();
    // A missing source file is only announced; the counts go on with what was copied.
    if (!m.missing.isEmpty()) kv::ui::inform(missing_files_note(m.missing));
    cumul_ref();
}

// Rebinds DBGrid1 to a fresh rs11, which is also what cmdexcel_Click exports. With the default
// arguments all of `cumul` is shown; detail_lot passes a filter to keep one lot.
void QV_stkstat::showCumul(const QString& where, const QVariantList& params) {
    rs11 = Db2.openRecordset(QStringLiteral("select * from cumul ") + where +
                                 QStringLiteral(" order by num_tri, ref_tri, lot_tri, ste_tri, tes_tri, rowid"),
                             params);
    DBGrid1->bind(rs11);
    if (!rs11.eof()) DBGrid1->setCurrentRecord(0);
}

// Serves both the first display and the way back from the lower levels. The counts are rebuilt
// from `tripro` each time because cumul_lot replaces the content of `cumul`.
void QV_stkstat::cumul_ref() {
    DBGrid1->hide();
    DBGrid2->hide();
    const int n = Db2.scalar(QStringLiteral("select count(*) from tripro where tri_liv >= ? and tri_liv <= ?"), {deb, fin})
                      .toInt();
    kv::ui::default_pointer();
    // On the first pass this leaves req_aig empty and Frame1 visible, so other dates can be tried.
    if (n == 0) {
        kv::ui::inform(QStringLiteral("Edition vide"));
        return;
    }
    // Sorting by supplier and reference puts the units of a run side by side, as purchase_runs
    // needs.
    write_purchase_runs(Db2, purchase_runs(Db2, QStringLiteral("select fou_cde, ref_art, pro_li1, lot_art, dat_per, tes_vte, pro_pac from tripro "
                                           "order by fou_cde, ref_art, rowid"), {},
                                           false));
    showCumul();
    req_aig = QStringLiteral("1");
    // Nothing shows Frame1 again, so from here on the period is fixed for the life of the window.
    Frame1->hide();
    DBGrid1->show();
    cmdretour->show();
    cmdexcel->show();
}

// A row of 0 or more takes the supplier and reference from DBGrid1; -1, passed on the way back
// from the third level, reuses those already in x_fou and x_ref.
void QV_stkstat::cumul_lot(int row) {
    req_aig = QStringLiteral("2");
    if (row >= 0) {
        x_fou = DBGrid1->valueAt(row, QStringLiteral("num_tri")).toString();
        x_ref = DBGrid1->valueAt(row, QStringLiteral("ref_tri")).toString();
    }
    DBGrid1->hide();
    DBGrid2->hide();
    const std::vector<PurchaseRun> runs = purchase_runs(
        Db2,
        QStringLiteral("select fou_cde, ref_art, pro_li1, lot_art, dat_per, tes_vte, pro_pac from tripro where fou_cde = ? "
                       "and ref_art = ? order by fou_cde, ref_art, lot_art, dat_per, tes_vte, rowid"),
        {x_fou, x_ref}, true);
    // From here `cumul` holds only the lots of this one reference, no longer the first level's
    // counts.
    write_purchase_runs(Db2, runs);
    if (runs.empty()) kv::ui::inform(QStringLiteral("aucun produit pour cette sélection"));
    showCumul();
    DBGrid1->show();
    cmdexcel->show();
}

// Only filters `cumul` and does not rewrite it. The export button is hidden at this level;
// cumul_ref and cumul_lot show it again.
void QV_stkstat::detail_lot(int row) {
    cmdexcel->hide();
    req_aig = QStringLiteral("3");
    // Keeps an absent value null instead of turning it into empty text, since "is ?" with NULL
    // matches only NULL.
    const auto cell = [&](const char* f) {
        const QVariant v = DBGrid1->valueAt(row, QString::fromLatin1(f));
        return v.isNull() ? QVariant() : QVariant(v.toString());
    };
    // The keys must be read before showCumul rebinds DBGrid1 to other rows.
    const QVariant fou = cell("num_tri"), ref = cell("ref_tri"), lot = cell("lot_tri"), per = cell("ste_tri"),
                   tes = cell("tes_tri");
    // Remembered so that cmdretour_Click can return to this reference's lots with cumul_lot(-1).
    x_fou = fou.toString();
    x_ref = ref.toString();
    DBGrid1->hide();
    DBGrid2->hide();
    // Absent lots, expiries and states match each other.
    showCumul(QStringLiteral("where num_tri is ? and ref_tri is ? and lot_tri is ? and ste_tri is ? and tes_tri is ?"),
              {fou, ref, lot, per, tes});
    DBGrid1->show();
    // For a lot without expiry, "dat_per is NULL" finds its units, where "dat_per = NULL" would
    // find none.
    Rs4 = Db2.openRecordset(QStringLiteral("select * from tripro where fou_cde is ? and ref_art is ? and lot_art is ? "
                                           "and dat_per is ? and tes_vte is ? order by tri_liv, rowid"),
                            {fou, ref, lot, per, tes});
    DBGrid2->bind(Rs4);
    if (!Rs4.eof()) DBGrid2->show();
    else kv::ui::inform(QStringLiteral("aucun produit pour cette sélection"));
}

// Goes down one level at a time, then from the third straight back to the first, whichever row was
// clicked.
void QV_stkstat::DBGrid1_DblClick(int row) {
    if (req_aig == QStringLiteral("1")) {
        if (row >= 0) cumul_lot(row);
    } else if (req_aig == QStringLiteral("2")) {
        if (row >= 0) detail_lot(row);
    } else if (req_aig == QStringLiteral("3")) {
        cumul_ref();
    }
}

// Steps back one level at a time, 3 to 2 to 1, and closes the window from the first; a double
// click at level 3 skips level 2 instead.
void QV_stkstat::cmdretour_Click() {
    if (req_aig == QStringLiteral("1")) close();
    else if (req_aig == QStringLiteral("2")) cumul_ref();
    else if (req_aig == QStringLiteral("3")) cumul_lot(-1);
}

// Exports the rows currently in rs11, by reference or by lot depending on the level. The name
// holds only the day, for instance stat_20240315.csv, so two exports on one day use the same path.
void QV_stkstat::cmdexcel_Click() {
    using data::csv::Cell;
    kv::ui::busy_pointer();
    const QString path = QDir(kv::gv().chemin_data)
                             .filePath(QStringLiteral("stat_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                       QStringLiteral(".csv"));
    const data::csv::Row header{Cell("fournisseur"), Cell("reference"), Cell("libelle"), Cell("lot"),
                                Cell("peremption"),  Cell("quantite"),  Cell("PA moyen"), Cell("etat")};
    std::vector<data::csv::Row> rows;
    // The loop below leaves rs11 past its last row, so a second export has to rewind it first.
    if (rs11.isOpen() && rs11.recordCount() > 0) rs11.moveFirst();
    for (; rs11.isOpen() && !rs11.eof(); rs11.moveNext()) {
        const QVariant avg = rs11.value(QStringLiteral("sel_tri"));
        rows.push_back({Cell(rs11.text(QStringLiteral("num_tri"))), Cell(rs11.text(QStringLiteral("ref_tri"))),
                        Cell(rs11.text(QStringLiteral("lib_tri"))), Cell(rs11.text(QStringLiteral("lot_tri"))),
                        Cell(rs11.text(QStringLiteral("ste_tri"))),
                        Cell::number(rs11.number(QStringLiteral("qte_tri"))),
                        avg.isNull() ? Cell() : Cell::number(avg.toDouble()), Cell(rs11.text(QStringLiteral("tes_tri")))});
    }
    QString error;
    const bool written = data::csv::write_file(path, header, rows, {}, &error);
    end_extraction(written, path, error);
}

}  // namespace kv::products

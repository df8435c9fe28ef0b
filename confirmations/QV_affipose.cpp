/*
 * Fills a work database with the confirmations of the zones, shows them in a grid and hands a
 * chosen row over to the consultation. The constructor builds the widgets, then loads; after that,
 * leaving a criterion box or pressing the button runs a new filtered query, and a header click
 * reorders the current one. Filtering and sorting share req_sql2, the select without its order,
 * and req_params2, its bound values, which must change together. A double click puts the year,
 * number and zone in the global context before the consultation opens.
 */
#include "confirmations/QV_affipose.h"

#include "confirmations/pose_store.h"
#include "data/schema.h"
#include "data/zone_files.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::confirmations {

QV_affipose::QV_affipose(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_affipose"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A default that can be replaced from outside, since the member is public. Deleting the old
    // window destroys it at once, whereas close() on a window with WA_DeleteOnClose would only
    // post the deletion.
    open_consultation = [] {
        // A new pick always opens the consultation afresh, on the databases of its own zone.
        auto& registry = WindowRegistry::instance();
        if (QWidget* old = registry.loaded(QStringLiteral("QV_affiposesuite"))) delete old;
        registry.open(QStringLiteral("QV_affiposesuite"));
    };
    // Must come before load(), which uses the grid and the criterion boxes.
    build();
    init_feuille(this, QStringLiteral("CONFIRMATIONS DE POSE "));
    trapped([this] { load(); });
    ui::default_pointer();
}

QV_affipose::~QV_affipose() = default;

void QV_affipose::build() {
    auto* h = new QHBoxLayout(this);
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setMinimumWidth(940);  // the twelve columns of a confirmation side by side
    DBGrid2->setToolTip(QStringLiteral("CONFIRMATIONS DE POSE "));
    const QStringList captions = {"Année",       "N° Confirm", "date conf", "zone",    "N° Client",  "nom client",
                                  "Nom Patient", "N° Dossier", "Intervention", "Facturé", "N° Facture", "date"};
    std::vector<ui::DataGrid::Column> columns;
    // Captions and fields pair by position, so a caption added or moved needs the same change in
    // cross_zone_columns().
    for (int i = 0; i < captions.size(); ++i) columns.push_back({cross_zone_columns().at(i), captions.at(i), 0, false});
    columns.back().dayKey = true;  // the day's sort key, read as the day
    DBGrid2->setColumns(columns);
    h->addWidget(DBGrid2, 1);

    Frame1 = new QGroupBox(QStringLiteral("CRITERES D'AFFICHAGE"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { background-color: #c0ffc0; }"));
    auto* f = new QFormLayout(Frame1);
    selzone = ui::make_edit(QStringLiteral("selzone"), 3, Frame1);
    selclient = ui::make_edit(QStringLiteral("selclient"), 6, Frame1);
    selcdp = ui::make_edit(QStringLiteral("selcdp"), 6, Frame1);
    selfacture = ui::make_edit(QStringLiteral("selfacture"), 6, Frame1);
    f->addRow(QStringLiteral("Zone commerciale"), selzone);
    f->addRow(QStringLiteral("N° Client"), selclient);
    f->addRow(QStringLiteral("N° Confirmation"), selcdp);
    f->addRow(QStringLiteral("N° Facture"), selfacture);
    Picture1 = new QPushButton(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::picture_button(Picture1, ui::Picture::View, QStringLiteral("Appliquer les critères"));
    f->addRow(Picture1);
    auto* side = new QVBoxLayout;
    side->addWidget(Frame1);
    side->addStretch();
    h->addLayout(side);

    for (QLineEdit* box : {selzone, selclient, selcdp, selfacture})
        ui::on_lost_focus(box, [this, box] { trapped([&] { filterBox_LostFocus(box); }); });
    connect(Picture1, &QPushButton::clicked, this, [this] { trapped([this] { applique_filtres(); }); });
    connect(DBGrid2, &ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { trapped([&] { DBGrid2_HeadClick(column); }); });
    connect(DBGrid2, &ui::DataGrid::rowActivated, this, [this](int row) { trapped([&] { DBGrid2_DblClick(row); }); });
}

// The grid stays hidden until a recordset is bound to it. Db2 and Rs2 are members because later
// filters and sorts query the same open database.
void QV_affipose::load() {
    DBGrid2->hide();
    const GlobalContext& g = gv();
    const QString list = QDir(g.chemin_app).filePath(QStringLiteral("cdepose.mdb"));
    // The cross-zone list is rebuilt from the zones' files at every load: lost, it is made anew.
    if (!QFileInfo::exists(list)) data::create_database(list, *data::registry().database(QStringLiteral("cdepose.mdb"))).close();
    Db2 = db::Database::open(list);
    ui::busy_pointer();
    const CrossZoneCopy copy = rebuild_cross_zone_list(Db2, g.chemin_data);
    ui::default_pointer();
    // One direction per column index, made only after the copy: if the copy throws, the list stays
    // empty, which the header click tests for and the filter covers with a default.
    for (int i = 0; i < 16; ++i) sens_tri << (i <= 13 ? QStringLiteral("DESC") : QString());
    // Set before the failure test so that sorting has a valid base query even when the load stops
    // there.
    req_sql2 = QStringLiteral("select * from strcdee");
    req_params2.clear();
    if (!copy.failedZone.isEmpty()) {
        // The rows copied from the zones before it stay; the list shows once filtered.
        set_error(copy.errorNumber, copy.error);
        aff_erreur();
        return;
    }
    // The rowid settles the order of rows that share a fac_no.
    req_sql = req_sql2 + QStringLiteral(" order by fac_no ") + sens_tri[1] + QStringLiteral(", rowid");
    Rs2 = Db2.openRecordset(req_sql);
    DBGrid2->bind(Rs2);
    DBGrid2->show();
    for (QLineEdit* box : {selcdp, selclient, selzone}) box->clear();
    if (!copy.missing.isEmpty()) ui::inform(copy.missingNote());
}

// An emptied box runs no query, so its former condition holds until the button or another box
// applies the criteria.
void QV_affipose::filterBox_LostFocus(QLineEdit* box) {
    if (box->text().isEmpty()) return;
    box->setText(box == selzone ? box->text().toUpper() : six_digits(box->text()));
    applique_filtres();
}

// Each filled box adds its condition and its value in the same pass, which keeps the question
// marks and req_params2 in step. With client 000123 and zone A the where clause reads "fac_clt = ?
// and fac_lg = ?", bound to 000123 then A.
void QV_affipose::applique_filtres() {
    if (!Db2.isOpen()) return;
    QStringList conditions;
    req_params2.clear();
    const std::pair<QLineEdit*, const char*> filters[] = {
        {selcdp, "fac_no"}, {selclient, "fac_clt"}, {selzone, "fac_lg"}, {selfacture, "numero_fac"}};
    for (const auto& [box, field] : filters) {
        if (box->text().isEmpty()) continue;
        conditions << QString::fromLatin1(field) + QStringLiteral(" = ?");
        req_params2 << box->text();
    }
    req_sql2 = QStringLiteral("select * from strcdee");
    if (!conditions.isEmpty()) req_sql2 += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    // Filtering returns to the fac_no order whatever column was sorted last, in the direction
    // column 1 now holds.
    req_sql = req_sql2 + QStringLiteral(" order by fac_no ") + sens_tri.value(1, QStringLiteral("DESC")) +
              QStringLiteral(", rowid");
    Rs2 = Db2.openRecordset(req_sql, req_params2);
    DBGrid2->bind(Rs2);
    DBGrid2->show();
}

void QV_affipose::DBGrid2_HeadClick(int column) {
    if (!Db2.isOpen() || sens_tri.isEmpty()) return;
    // The displayed confirmation date sorts by the day key of column 11, so both headers flip the
    // same direction: a click on 2 gives ASC, a following click on 11 gives DESC.
    const int k = column == 2 ? 11 : column;
    const QString field = cross_zone_sort_field(k);
    if (field.isEmpty()) return;
    sens_tri[k] = sens_tri[k] == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // Reusing the filter's parameters keeps the rows narrowed while their order changes.
    Rs2 = Db2.openRecordset(req_sql2 + QStringLiteral(" order by ") + field + QLatin1Char(' ') + sens_tri[k] +
                                QStringLiteral(", rowid"),
                            req_params2);
    DBGrid2->bind(Rs2);
}

void QV_affipose::DBGrid2_DblClick(int row) {
    if (row < 0) return;
    GlobalContext& g = gv();
    g.pose_aa = DBGrid2->valueAt(row, QStringLiteral("fac_aa")).toString();
    g.pose_no = DBGrid2->valueAt(row, QStringLiteral("fac_no")).toString();
    // "000" marks a confirmation of the main files.
    const QString zone = DBGrid2->valueAt(row, QStringLiteral("fac_lg")).toString();
    g.pose_zone = zone == data::kNoZone ? QString() : zone;
    // Called last, once the three pose_ values are set; the test is needed because calling an
    // empty std::function throws.
    if (open_consultation) open_consultation();
}

}  // namespace kv::confirmations

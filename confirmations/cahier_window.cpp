#include "confirmations/QV_cahier.h"

#include "data/desk_work.h"
#include "confirmations/pose_store.h"
#include "data/schema.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messages.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::confirmations {

QV_cahier::QV_cahier(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_cahier"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    init_feuille(this, QStringLiteral("Korvalis - Edition du cahier de commandes"));
    trapped([this] { load(); });
    ui::default_pointer();
}

QV_cahier::~QV_cahier() = default;

void QV_cahier::build() {
    // The book reads on light yellow: its own background is painted from the style sheet,
    // which names the window by its object name (the class name would need its namespace).
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QV_cahier, #QV_cahier QTableView { background-color: #ffffc0; }"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Edition du cahier de commande du"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Calibri"), 12);
    f.setBold(true);
    Label1->setFont(f);
    Mskdat = new ui::DateEdit(this);
    Mskdat->setObjectName(QStringLiteral("Mskdat"));
    Mskdat->setPeriodBound();
    // Out of the box the date reads with its month name; the typed form comes back with the focus.
    Mskdat->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    cmdvalide = new QPushButton(this);
    cmdvalide->setObjectName(QStringLiteral("cmdvalide"));
    ui::picture_button(cmdvalide, ui::Picture::Validate, QStringLiteral("Valider"));
    cmdimp = new QPushButton(this);
    cmdimp->setObjectName(QStringLiteral("cmdimp"));
    ui::picture_button(cmdimp, ui::Picture::Print, QStringLiteral("Imprimer"));
    top->addWidget(Label1);
    top->addWidget(Mskdat);
    top->addWidget(cmdvalide);
    top->addWidget(cmdimp);
    top->addStretch();
    v->addLayout(top);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Les lignes de commandes suite à Confirmations de Pose"));
    std::vector<ui::DataGrid::Column> columns;
    for (int i = 0; i < cahier_fields().size(); ++i) {
        // The quantity is read as it is stored; the amounts take the grid's own format.
        const bool quantity = cahier_fields().at(i) == QLatin1String("fac_qte");
        columns.push_back({cahier_fields().at(i), cahier_captions().at(i), 0, false,
                           quantity ? ui::DataGrid::Column::AsStored : ui::DataGrid::Column::Automatic});
    }
    DBGrid1->setColumns(columns);
    // The window opens at about the book's 17265 x 8850 twips, its columns side by side.
    DBGrid1->setMinimumSize(17265 / 15 - 40, 8850 / 15 - 100);
    v->addWidget(DBGrid1, 1);

    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([this] { cmdvalide_Click(); }); });
    connect(cmdimp, &QPushButton::clicked, this, [this] { trapped([this] { cmdimp_Click(); }); });
    connect(DBGrid1, &ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { trapped([&] { DBGrid1_HeadClick(column); }); });
}

void QV_cahier::load() {
    DBGrid1->hide();
    cmdimp->hide();
    const GlobalContext& g = gv();
    const QDir data(g.chemin_data);
    files_.mondrel = data.filePath(QStringLiteral("mondrel.mdb"));
    files_.vente = data.filePath(QStringLiteral("vente.mdb"));
    files_.bontrs = data.filePath(QStringLiteral("bontrs.mdb"));
    const db::Database mondrel = db::Database::open(files_.mondrel, db::OpenMode::ReadOnly);
    // The user's zone, its code checked against the zone list before it names a file.
    const PoseFiles f = pose_files(mondrel, g.chemin_data, g.droit_zone != QLatin1String("N") ? g.user_abr : QString());
    if (!f.refusal.isEmpty()) {
        ui::inform(f.refusal);
        return;
    }
    files_.confirmations = f.confirmations;
    Db3 = data::open_desk_work_database(g.chemin_user, QStringLiteral("tri.mdb"));
    // A work database of an older installation gets the book's table.
    if (const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("tri.mdb")))
        if (!Db3.hasTable(QStringLiteral("strcahier"))) data::create_missing_tables(Db3, *schema);
}

void QV_cahier::cmdvalide_Click() {
    if (!Db3.isOpen() || !Mskdat->isValidDate()) return;
    DBGrid1->hide();
    cmdimp->hide();
    ui::busy_pointer();
    const int found = build_daily_book(Db3, files_, Mskdat->text());
    ui::default_pointer();
    if (found == 0) {
        ui::inform(QStringLiteral("edition vide"));
        return;
    }
    req_sql = cahier_query();
    Rs4 = Db3.openRecordset(req_sql);
    DBGrid1->bind(Rs4);
    DBGrid1->show();
    cmdimp->show();
}

void QV_cahier::DBGrid1_HeadClick(int column) {
    if (!Rs4.isOpen() || column < 0 || column >= cahier_fields().size()) return;
    req_sql = cahier_query(cahier_fields().at(column));
    Rs4 = Db3.openRecordset(req_sql);
    DBGrid1->bind(Rs4);
}

void QV_cahier::cmdimp_Click() {
    if (!Rs4.isOpen() || cmdimp->isHidden()) return;
    set_error(0, QString());
    choix_imprimante(this, 0);
    if (current_error().number == print::err::Cancel) return;
    print::Printer& out = print::current_printer();
    int printed = 0;
    try {
        printed = print_daily_book(out, Db3, req_sql, Mskdat->text());
    } catch (const std::exception& e) {
        // An error ends the job: nothing half-printed stays queued, and it is said.
        print::abandon_print_run(&out);
        aff_erreur(e);
        return;
    }
    if (printed > 0) close();  // an empty book prints nothing and keeps the window
}

}  // namespace kv::confirmations

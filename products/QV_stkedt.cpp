// The inventory window: criteria, pickers, selection (one product database, or every zone
// merged into the work copy), print run and CSV export.
#include "products/QV_stkedt.h"
#include "data/coded_lists.h"

#include "data/desk_work.h"
#include "data/zone_files.h"
#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "products/report_steps.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::products {

namespace {

// The new layout installs itself on the frame, so f must not have a layout yet. The ids in choices
// are what checkedId() returns later, and checked is the one selected at the start.
QButtonGroup* options(QGroupBox* f, const QString& group, const std::vector<std::pair<int, QString>>& choices,
                      int checked) {
    return option_group(f, group, choices, checked, new QVBoxLayout(f));
}

// Builds a list grid that starts hidden. The parent owns it, and the search or list button that
// fills it also shows it.
ui::DataGrid* picker(QWidget* parent, const QString& name, const QString& heading,
                     std::vector<ui::DataGrid::Column> columns) {
    auto* g = ui::make_grid(name, std::move(columns), parent);
    g->setToolTip(heading);
    g->setAccessibleName(heading);
    g->hide();
    return g;
}

// Decides for which companies the depot family exists. load() uses it to show the boxes and
// criteria() to read them, so a hidden family never filters the inventory.
bool family_shown(const QString& code) {
    return code == QStringLiteral("QX") || code == QStringLiteral("JV") || code == QStringLiteral("JX") ||
           code == QStringLiteral("CH");
}

}  // namespace

// build() has to come before load(), which hides frames and fills boxes. WA_DeleteOnClose makes
// close() destroy the window, so no caller may keep a plain pointer to it after that.
QV_stkedt::QV_stkedt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_stkedt"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    kv::init_feuille(this, QStringLiteral("Edition de l'inventaire"));
    load();
}

QV_stkedt::~QV_stkedt() { unload(); }

// Releases in order of dependence: the grids let go of their rows, then the recordsets close, then
// the databases they read. The child grids still exist here, since QWidget deletes its children
// only after this destructor has run.
void QV_stkedt::unload() {
    for (auto* g : {DBGrid1, DBGrid3, DBGrid6, DBGrid7})
        if (g) g->clear();
    for (auto* rs : {&Rs1, &Rs3})
        if (rs->isOpen()) rs->close();
    for (auto* d : {&Db1, &Db5, &Db6})
        if (d->isOpen()) d->close();
}

// Creates the controls and connects them, without touching a database. The databases are opened by
// load(), so nothing here may run a search.
void QV_stkedt::build() {
    auto* main = new QHBoxLayout(this);
    Frame0 = ui::make_frame(QStringLiteral("Frame0"), QString(), this);
    auto* crit = new QGridLayout(Frame0);
    main->addWidget(Frame0, 1);

    // References.
    const ReferenceCriterion reference = make_reference_criterion(Frame0);
    auto* Frame3 = reference.frame;
    Option2 = reference.option;
    Frame4 = reference.one;
    Frame5 = reference.range;
    Cmdref = reference.Cmdref;
    txtref = reference.txtref;
    cmddebref = reference.cmddebref;
    txtdebref = reference.txtdebref;
    cmdfinref = reference.cmdfinref;
    txtfinref = reference.txtfinref;
    crit->addWidget(Frame3, 0, 0, 2, 1);

    // Zone, depot, depot family.
    auto* Frame7 = ui::make_frame(QStringLiteral("Frame7"), QString(), Frame0);
    {
        auto* l = new QGridLayout(Frame7);
        cmdzone = ui::make_button(QStringLiteral("cmdzone"), QStringLiteral("zone"), Frame7);
        txtzone = ui::make_edit(QStringLiteral("txtzone"), 3, Frame7);
        lblzone = ui::make_label(QStringLiteral("lblzone"), QString(), Frame7);
        cmdnumdep = ui::make_button(QStringLiteral("cmdnumdep"), QStringLiteral("dépôt"), Frame7);
        txtnumdep = ui::make_edit(QStringLiteral("txtnumdep"), 3, Frame7);
        lblnumdep = ui::make_label(QStringLiteral("lblnumdep"), QString(), Frame7);
        cmdfamd = ui::make_button(QStringLiteral("cmdfamd"), QStringLiteral("Famille dépôt"), Frame7);
        txtfamd = ui::make_edit(QStringLiteral("txtfamd"), 3, Frame7);
        txtfamd->setReadOnly(true);  // filled by its picker only
        lblfamd = ui::make_label(QStringLiteral("lblfamd"), QString(), Frame7);
        l->addWidget(cmdzone, 0, 0);
        l->addWidget(txtzone, 0, 1);
        l->addWidget(lblzone, 0, 2);
        l->addWidget(ui::make_label(QStringLiteral("Label11"), QStringLiteral(" zone = 000 --> toutes les zones"), Frame7),
                     1, 0, 1, 3);
        l->addWidget(cmdnumdep, 2, 0);
        l->addWidget(txtnumdep, 2, 1);
        l->addWidget(lblnumdep, 2, 2);
        l->addWidget(cmdfamd, 3, 0);
        l->addWidget(txtfamd, 3, 1);
        l->addWidget(lblfamd, 3, 2);
    }
    crit->addWidget(Frame7, 0, 1);

    auto* Frame13 = ui::make_frame(QStringLiteral("Frame13"), QStringLiteral("Valorisation de l'inventaire "), Frame0);
    // realPrice() tests for id 2, so the two ids can't be swapped without changing it. The
    // catalogue price is the default.
    Option6 = options(Frame13, QStringLiteral("Option6"),
                      {{1, QStringLiteral("P.A. Catalogue")}, {2, QStringLiteral("P.A. Réel du produit")}}, 1);
    crit->addWidget(Frame13, 1, 1);
    auto* Frame12 = ui::make_frame(QStringLiteral("Frame12"), QStringLiteral("TRI/EDITION  DE LA SELECTION"), Frame0);
    // These ids are cast straight to InventoryOrder in criteria() and print_run(), so they have to
    // stay equal to the values of that enumeration. The depot summary, id 3, is checked at the
    // start.
    Option12 = options(Frame12, QStringLiteral("Option12"),
                       {{1, QStringLiteral("Par Référence")},
                        {2, QStringLiteral("Par Dépôt/Référence")},
                        {3, QStringLiteral("Par Dépôt  récapitualtif")},
                        {4, QStringLiteral("Par Dépôt/Référence/Lot/Péremption")}},
                       3);
    crit->addWidget(Frame12, 2, 0);

    auto* buttons = new QHBoxLayout;
    Cmdvalide = ui::make_button(QStringLiteral("Cmdvalide"), QString(), Frame0);
    cmdexcel = ui::make_button(QStringLiteral("cmdexcel"), QString(), Frame0);
    Cmdannule = ui::make_button(QStringLiteral("Cmdannule"), QString(), Frame0);
    ui::picture_button(Cmdvalide, ui::Picture::Print, QStringLiteral("Imprimer l'inventaire"));
    ui::picture_button(cmdexcel, ui::Picture::Export, QStringLiteral("Inventaire sous Excel"));
    ui::picture_button(Cmdannule, ui::Picture::Quit, QStringLiteral("Fermer"));
    Label17 = ui::make_label(QStringLiteral("Label17"), QString(), Frame0);
    buttons->addWidget(Label17, 1);
    buttons->addWidget(Cmdvalide);
    buttons->addWidget(cmdexcel);
    buttons->addWidget(Cmdannule);
    crit->addLayout(buttons, 2, 1);

    // Pickers, beside the criteria.
    auto* pickers = new QVBoxLayout;
    const auto code = [](const char* f, const char* c) { return ui::DataGrid::Column{QString::fromLatin1(f), QString::fromUtf8(c)}; };
    DBGrid1 = picker(this, QStringLiteral("DBGrid1"), QStringLiteral("LES ARTICLES"),
                     {code("art_ref", "Référence"), code("art_li1", "Désignation")});
    DBGrid3 = picker(this, QStringLiteral("DBGrid3"), QStringLiteral("LES DEPOTS"),
                     {code("num_par", "Code "), code("lib_par", "Libellé")});
    DBGrid6 = picker(this, QStringLiteral("DBGrid6"), QStringLiteral("LES FAMILLE DE DEPOTS"),
                     {code("num_par", "Code "), code("lib_par", "Libellé")});
    DBGrid7 = picker(this, QStringLiteral("DBGrid7"), QStringLiteral("LES ZONES COMMERCIALES"),
                     {code("num_par", "Code "), code("lib_par", "Libellé")});
    // One handler serves the four lists; the captured grid tells pickerActivated which box the row
    // fills.
    for (auto* g : {DBGrid1, DBGrid3, DBGrid6, DBGrid7}) {
        pickers->addWidget(g);
        connect(g, &ui::DataGrid::rowActivated, this, [this, g](int row) { pickerActivated(g, row); });
    }
    main->addLayout(pickers, 1);

    connect(Option2, &QButtonGroup::idClicked, this, [this](int id) { Option2_Click(id); });
    ui::on_lost_focus(txtzone, [this] { txtzone_LostFocus(); });
    ui::on_lost_focus(txtnumdep, [this] { txtnumdep_LostFocus(); });
    const std::pair<QLineEdit*, QString> refs[] = {
        {txtref, QStringLiteral("REF1")}, {txtdebref, QStringLiteral("REFD")}, {txtfinref, QStringLiteral("REFF")}};
    // Each box goes with a mode that referenceSearch stores in xaig, and by which the picked
    // article finds its way back to the right box.
    for (const auto& [box, mode] : refs) {
        // Copied into plain locals so the lambdas can hold them by value: refs is gone once
        // build() returns, while the signals come later.
        QLineEdit* b = box;
        const QString m = mode;
        // Fires on every change of text, also when the code sets it. That is why load() and
        // Option2_Click block signals before clearing these boxes, and why pickerActivated hides
        // its grid last.
        connect(b, &QLineEdit::textChanged, this, [this, b, m] { kv::trapped([&] { referenceSearch(b, m); }); });
        ui::on_lost_focus(b, [this, b, m] { referenceLeft(b, m); });
    }
    connect(Cmdref, &QPushButton::clicked, this, [this] { kv::trapped([&] { referenceSearch(txtref, QStringLiteral("REF1")); }); });
    connect(cmddebref, &QPushButton::clicked, this, [this] { kv::trapped([&] { referenceSearch(txtdebref, QStringLiteral("REFD")); }); });
    connect(cmdfinref, &QPushButton::clicked, this, [this] { kv::trapped([&] { referenceSearch(txtfinref, QStringLiteral("REFF")); }); });
    connect(cmdnumdep, &QPushButton::clicked, this, [this] { kv::trapped([&] { listPicker(DBGrid3, QStringLiteral("D")); }); });
    connect(cmdzone, &QPushButton::clicked, this, [this] { kv::trapped([&] { listPicker(DBGrid7, QStringLiteral("Z")); }); });
    connect(cmdfamd, &QPushButton::clicked, this, [this] { kv::trapped([&] { cmdfamd_Click(); }); });
    connect(Cmdvalide, &QPushButton::clicked, this, [this] { kv::trapped([&] { Cmdvalide_Click(); }); });
    connect(cmdexcel, &QPushButton::clicked, this, [this] { kv::trapped([&] { cmdexcel_Click(); }); });
    connect(Cmdannule, &QPushButton::clicked, this, &QWidget::close);
}

// Puts the window in its starting state: no reference frame shown, no criterion set, all zones. A
// failure to open a database is reported here, and the window stays.
void QV_stkedt::load() {
    Frame4->hide();
    Frame5->hide();
    // "N" is the printing state. cmdexcel_Click sets "O" for the time of one export.
    fic_excel = QStringLiteral("N");
    const bool family = family_shown(kv::gv().cod_ste);
    txtfamd->setVisible(family);
    cmdfamd->setVisible(family);
    lblfamd->setVisible(family);
    try {
        const auto& g = kv::gv();
        Db1 = kv::db::Database::open(QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        Db5 = kv::db::Database::open(QDir(g.chemin_data).filePath(QStringLiteral("fouach.mdb")));
        Db6 = data::open_desk_work_database(g.chemin_user, QStringLiteral("tri.mdb"));
        for (QLineEdit* b : {txtref, txtdebref, txtfinref, txtnumdep, txtfamd}) {
            // Without the block, clearing a filled reference box would start a search and show the
            // article list.
            const QSignalBlocker block(b);
            b->clear();
        }
        lblnumdep->clear();
        txtzone->setText(QStringLiteral("000"));
        lblzone->setText(QStringLiteral("Toutes les zones"));
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// Shows the single reference for id 0, the range for id 1 and neither for another id. The boxes
// are emptied at each change, so a reference typed under the former choice can't go on filtering
// from a hidden frame.
void QV_stkedt::Option2_Click(int index) {
    Frame4->setVisible(index == 0);
    Frame5->setVisible(index == 1);
    for (QLineEdit* b : {txtref, txtdebref, txtfinref}) {
        const QSignalBlocker block(b);
        b->clear();
    }
    if (index == 0) txtref->setFocus();
    if (index == 1) txtdebref->setFocus();
}

// Only "000" gets its label here. Another code is checked against the zone list later, by
// selection_produits, when the inventory is run.
void QV_stkedt::txtzone_LostFocus() {
    if (txtzone->text() == QStringLiteral("000")) lblzone->setText(QStringLiteral("Toutes les zones"));
    DBGrid7->hide();
}

// Runs at each keystroke and from the buttons beside the boxes. Recording the mode first lets the
// next picked row go to the box that asked.
void QV_stkedt::referenceSearch(QLineEdit* box, const QString& mode) {
    xaig = mode;
    const QString t = box->text().trimmed();
    // An empty box lists the whole catalogue. Otherwise the start of the reference is compared
    // without regard to ASCII case: "ab" compares the first 2 characters and finds "AB12" but not
    // "CAB1". As this is an equality and not a LIKE, "%" and "_" stand for themselves.
    if (t.isEmpty())
        Rs1 = Db1.openRecordset(QStringLiteral("select art_ref, art_li1 from strarticle order by art_ref"));
    else
        Rs1 = Db1.openRecordset(
            QStringLiteral("select art_ref, art_li1 from strarticle where substr(art_ref, 1, ?) = ? collate nocase order by art_ref"),
            {t.size(), t});
    DBGrid1->bind(Rs1);
    DBGrid1->show();
}

void QV_stkedt::referenceLeft(QLineEdit* box, const QString& mode) {
    xaig = mode;
    // Putting lower case into capitals changes the text, so textChanged runs the search again and
    // shows the article list. A reference already in capitals triggers nothing.
    if (!box->text().isEmpty()) box->setText(box->text().toUpper());
}

// Checks the depot against list D. An unknown code is removed from the box, so it can't reach the
// selection, and the label says why.
void QV_stkedt::txtnumdep_LostFocus() {
    const QString t = txtnumdep->text();
    // Leaving an empty box changes nothing, so the message about an unknown depot remains readable
    // after the box has been cleared.
    if (t.isEmpty()) return;
    Rs3 = data::list_entry(Db1, QStringLiteral("D"), t);
    if (Rs3.eof()) {
        lblnumdep->setText(QStringLiteral("Ce dépôt ") + t + QStringLiteral(" n'existe pas"));
        txtnumdep->clear();
    } else {
        lblnumdep->setText(Rs3.text(QStringLiteral("lib_par")));
    }
}

// Reads one coded list, "D" for depots, "Z" for zones or "B" for depot families, into Rs3. The
// three grids share the columns num_par and lib_par, so one query serves them all.
void QV_stkedt::listPicker(ui::DataGrid* grid, const QString& list) {
    req_sql = QStringLiteral("select num_par, lib_par from strparam where cod_par = ? order by rowid");
    Rs3 = Db1.openRecordset(req_sql, {list});
    for (auto* g : {DBGrid3, DBGrid6, DBGrid7}) g->bind(Rs3);
    grid->show();
}

void QV_stkedt::cmdfamd_Click() {
    // Counted first so that an empty list gives a message and not an empty grid.
    const int n = Db1.scalar(QStringLiteral("select count(*) from strparam where cod_par = 'B'")).toInt();
    if (n == 0) {
        kv::ui::inform(QStringLiteral("aucune famille de dépôts disponible"));
        return;
    }
    listPicker(DBGrid6, QStringLiteral("B"));
}

void QV_stkedt::pickerActivated(ui::DataGrid* grid, int row) {
    // The code is copied out before a box is filled, because filling a reference box runs a search
    // that binds this same grid to other rows.
    const QString code = grid->valueAt(row, grid == DBGrid1 ? QStringLiteral("art_ref") : QStringLiteral("num_par")).toString();
    if (grid == DBGrid1) {
        // xaig holds the mode of the last reference box searched or left. Anything but "REFD" and
        // "REFF" falls to the single reference.
        QLineEdit* box = xaig == QStringLiteral("REFD") ? txtdebref : xaig == QStringLiteral("REFF") ? txtfinref : txtref;
        box->setText(code);
    } else {
        const QString label = grid->valueAt(row, QStringLiteral("lib_par")).toString();
        if (grid == DBGrid3) {
            txtnumdep->setText(code);
            lblnumdep->setText(label);
        } else if (grid == DBGrid7) {
            txtzone->setText(code);
            lblzone->setText(label);
        } else {
            txtfamd->setText(code);
            lblfamd->setText(label);
        }
    }
    // Has to stay last: for an article, setText above has just run referenceSearch, which shows
    // the grid again.
    grid->hide();
}

// Reads the boxes without checking them. A single reference wins over a range: with "A10" in
// txtref, the two limits are not read at all.
InventoryCriteria QV_stkedt::criteria() const {
    InventoryCriteria c;
    c.reference = txtref->text();
    if (c.reference.isEmpty()) {
        c.firstRef = txtdebref->text();
        c.lastRef = txtfinref->text();
    }
    c.depot = txtnumdep->text();
    if (family_shown(kv::gv().cod_ste)) c.depotFamily = txtfamd->text();
    c.order = static_cast<InventoryOrder>(Option12->checkedId());
    return c;
}

bool QV_stkedt::realPrice() const { return Option6->checkedId() == 2; }

// Chooses where to read, gathers the units into units_ and tells whether there is something to
// output. Printing and export both start here, then work from units_, xsel and missing_ without
// rereading the boxes for the selection.
bool QV_stkedt::selection_produits() {
    const auto& g = kv::gv();
    const InventoryCriteria c = criteria();
    const InventorySelection s = build_inventory_selection(c);
    xsel = s.summary;
    // Cleared at each run, because only the merge fills it. Otherwise a run on one zone would
    // repeat the missing-file note of an earlier run on all zones.
    missing_.clear();
    kv::ui::default_pointer();
    const QString zone = txtzone->text();
    kv::db::Database source;
    QString table = QStringLiteral("strproduit");
    // Three sources are possible: the database of one zone, the master for the one company tested
    // below, or, for all zones elsewhere, the zone databases merged into the work copy. In the
    // first two the table is strproduit, in the last tripro.
    if (zone != QStringLiteral("000")) {
        // A zone code names a file: only a code of the zone list is taken.
        const QString path = kv::data::zone_database_path(Db1, g.chemin_data, zone);
        if (path.isEmpty()) {
            kv::ui::inform(QStringLiteral("La zone commerciale \"%1\" n'est pas une zone de la liste des zones").arg(zone));
            return false;
        }
        // Tested before opening, so that a listed zone without its file gets a message of its own.
        // Both refusals leave the window open for another code.
        if (!QFileInfo::exists(path)) {
            kv::ui::inform(QStringLiteral("La base des produits de la zone %1 est absente du dossier de la société").arg(zone));
            return false;
        }
        source = kv::db::Database::open(path);
    } else if (g.nom_ste == QStringLiteral("TAMBRIX")) {
        source = Db1;
    } else {
        kv::ui::busy_pointer();
        // The criteria already limit what is copied, and the same where clause is applied again
        // when the merged table is read. A column used by the criteria therefore has to be among
        // the copied fields.
        const MergeResult m = merge_product_databases(Db6, g.chemin_data, all_zone_product_files(Db1, g.chemin_data),
                                                      inventory_copy_fields(g.cod_ste), s.where, s.params);
        missing_ = m.missing;
        source = Db6;
        table = QStringLiteral("tripro");
    }
    req_sql = QStringLiteral("select * from %1 where %2 order by %3").arg(table, s.where, s.orderBy);
    // Only for the printed order by lot, never for an export. It takes the same source, table and
    // selection as the reading below, and has to run before it.
    if (c.order == InventoryOrder::ByDepotReferenceLot && fic_excel != QStringLiteral("O"))
        fill_empty_lots(source, table, s);
    units_ = inventory_units(source, table, s);
    kv::ui::default_pointer();
    if (units_.count == 0) {
        kv::ui::inform(QStringLiteral("Aucun produit correspondant à ce critère"));
        // An empty result closes the window. Qt defers the deletion to the event loop, so the
        // callers can still finish on valid members, but they must stop at the false returned
        // here.
        close();
        return false;
    }
    Label17->setText(QStringLiteral("Nbre sélection : ") + QString::number(units_.count));
    return true;
}

void QV_stkedt::Cmdvalide_Click() {
    kv::ui::busy_pointer();
    if (!selection_produits()) return;
    // The mark is "O" only while cmdexcel_Click runs, so a normal validation goes on to print.
    if (fic_excel != QStringLiteral("O")) print_run();
}

// Prints the units_ left by selection_produits, which has to have succeeded just before.
void QV_stkedt::print_run() {
    print::Printer* started = nullptr;
    try {
        // A false answer ends the run before started is set, with the window still open.
        if (!choose_report_printer(this)) return;
        print::Printer& p = print::current_printer();
        // Tells the catch block which printer to abandon. It stays null for a failure that comes
        // before a printer is in use.
        started = &p;
        p.setOrientation(1);
        kv::ui::busy_pointer();
        InventoryHead head;
        head.companyName = kv::gv().nom_ste;
        head.summary = xsel;
        head.now = QDateTime::currentDateTime();
        head.realPrice = realPrice();
        head.order = static_cast<InventoryOrder>(Option12->checkedId());
        // A depot is a client depot (list D) or a lot-status depot (list K, "LIB", "QUA"): the two
        // lists share no code but the main depot, named by list D.
        head.depotLabel = [this](const QString& d) {
            // List D takes precedence, then list K, then an empty label. The argument of value_or
            // is evaluated in every case, so list K is read even when list D has the name.
            return data::list_label(Db1, QStringLiteral("D"), d)
                .value_or(data::list_label(Db1, QStringLiteral("K"), d).value_or(QString()));
        };
        // The catalogue prices are read from Db5 at each run, and head.realPrice says which of the
        // two prices values the units.
        print_inventory(p, units_, head, catalogue_prices(Db5));
        p.endDoc();
        p.setOrientation(1);
        kv::ui::default_pointer();
        // Said after the document is closed: the listing is printed even when some zone files are
        // absent, and the operator then learns which ones it lacks.
        if (!missing_.isEmpty()) kv::ui::inform(missing_files_note(missing_));
    } catch (const std::exception& e) {
        print::abandon_print_run(started);
        kv::aff_erreur(e);
        close();
    }
}

// Runs the same selection as printing, with fic_excel at "O" to skip the lot step, then writes
// units_ to a dated file.
void QV_stkedt::cmdexcel_Click() {
    fic_excel = QStringLiteral("O");
    // Puts the mark back to "N" on every way out: the normal end, the early return when nothing is
    // selected, and an exception. Left at "O", the next validation would select the units and
    // print nothing.
    struct Reset {
        QString& mark;
        ~Reset() { mark = QStringLiteral("N"); }
    } reset{fic_excel};
    try {
        if (!selection_produits()) return;
        kv::ui::busy_pointer();
        const QString path = inventory_csv_path(kv::gv().chemin_user, QDate::currentDate());
        QString error;
        // A failed writing comes back as false with its text in error, not necessarily as an
        // exception, so end_extraction receives both, along with the note on absent zone files.
        const bool written = write_inventory_csv(path, units_, realPrice(), catalogue_prices(Db5), &error);
        end_extraction(written, path, error, missing_.isEmpty() ? QString() : missing_files_note(missing_));
    } catch (const std::exception& e) {
        // The pointer may still be the busy one when the exception arrives, so it is restored
        // before the error is shown. Unlike a failed print run, a failed export leaves the window
        // open.
        kv::ui::default_pointer();
        kv::aff_erreur(e);
    }
}

}  // namespace kv::products

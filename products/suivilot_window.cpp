// The lot follow-up window: load, selection and list, header sort, composition, leaving.
#include "products/QV_suivilot.h"

#include "data/desk_work.h"

#include "data/schema.h"
#include "data/zone_files.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "products/suivilot_list.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"
#include "shell/window_registry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::products {

namespace {

// The name becomes the widget's object name; maxLength is the limit handed to the edit box.
QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
    return ui::make_edit(QString::fromLatin1(name), maxLength, parent);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    return ui::make_button(QString::fromLatin1(name), caption, parent);
}

// This desk's copy of the user's work database "tri.mdb"; a user folder made before the work
// tables existed gets it.
db::Database open_work_database(const QString& userFolder) {
    return data::open_desk_work_database(userFolder, QStringLiteral("tri.mdb"), true);
}

}  // namespace

// Builds the widgets, opens both databases and shows a first list. The widgets must exist before
// the try block, which clears, hides and fills them.
QV_suivilot::QV_suivilot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_suivilot"));
    // Qt deletes the window once a close is accepted, so a pointer to it must not be kept beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    init_feuille(this, QStringLiteral("Suivi des lots des Produits Fabriqués"));
    // A failure is displayed and leaves an open window with an empty list. If Db1 is the one that
    // did not open, visu returns at once on later calls.
    try {
        const GlobalContext& g = gv();
        Db1 = db::Database::open(QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        Db2 = open_work_database(g.chemin_user);
        DBGrid2->hide();
        lbldetail->hide();
        Cmdsortir->hide();
        for (QLineEdit* e : {selchrono, selref, sellot, seldep, selarr, selderog}) e->clear();
        msksel->setText(QStringLiteral("__/__/____"));
        // Zero here and an empty sub-lot are the resting values of the two hidden boxes; the
        // cancel handlers put them back.
        selqte->setText(QStringLiteral("0"));
        xretour.clear();
        // A reference handed over in the global context becomes the first criterion, and xretour
        // makes closeEvent go back to the article window.
        if (!g.ref_sel.isEmpty()) {
            selref->setText(g.ref_sel);
            xretour = QStringLiteral("article");
        }
        visu();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

QV_suivilot::~QV_suivilot() = default;

// Creates the widgets and connects them, without reading any data. The two change frames are built
// hidden and shown later by the row's double click.
void QV_suivilot::build() {
    auto* layout = new QVBoxLayout(this);

    Frame1 = ui::make_frame(QStringLiteral("Frame1"), QStringLiteral("Sélection "), this);
    auto* sel = new QHBoxLayout(Frame1);
    selref = box(Frame1, "selref", 13);
    sellot = box(Frame1, "sellot", 20);
    seldep = box(Frame1, "seldep", 3);
    selarr = box(Frame1, "selarr", 3);
    msksel = new ui::DateEdit(Frame1);
    msksel->setObjectName(QStringLiteral("msksel"));
    msksel->setPeriodBound();
    msksel->refuseImpossibleDateWhenLeft();  // a search criterion nothing else checks
    selderog = box(Frame1, "selderog", 15);
    // This box and the next are hidden but still criteria: rowActivated fills them to narrow the
    // list to one sub-lot, and valideSuivi takes the sub-lot's key from selchrono.
    selchrono = box(Frame1, "selchrono", 3);
    selqte = box(Frame1, "selqte", 3);
    selchrono->hide();
    selqte->hide();
    const std::pair<const char*, QWidget*> labelled[] = {
        {"Référence", selref}, {"N° lot", sellot},   {"Statut départ", seldep},
        {"Statut arrivée", selarr}, {"date", msksel}, {"N° dérogation", selderog}};
    for (const auto& [label, w] : labelled) {
        auto* col = new QVBoxLayout;
        col->addWidget(ui::make_label(QString(), QString::fromUtf8(label), Frame1));
        col->addWidget(w);
        sel->addLayout(col);
    }
    Cmdvisu = button(Frame1, "Cmdvisu", QStringLiteral("Visualiser"));
    sel->addWidget(Cmdvisu);
    layout->addWidget(Frame1);

    layout->addWidget(ui::make_label(QString(), QStringLiteral("SUivi et traçabilité des lots"), this));
    {
        // Captions pair by position with lot_list_fields(), which must therefore hold at least as
        // many entries. rowText uses the same positions: 0 is the reference, 1 the lot, 3 the
        // arrival status (the column without a caption), 5 the quantity and 9 the sub-lot. Moving
        // a column means changing those calls too.
        const QStringList captions = {QStringLiteral("Référence Article"), QStringLiteral("N° lot"),
                                      QStringLiteral("Statut"),           QString(),
                                      QStringLiteral("Date"),             QStringLiteral("Quantité"),
                                      QStringLiteral("N° Dérogation"),    QStringLiteral("User"),
                                      QStringLiteral("date_tri"),         QStringLiteral("chrono")};
        std::vector<ui::DataGrid::Column> cols;
        for (int i = 0; i < captions.size(); ++i)
            cols.push_back({lot_list_fields().at(i), captions.at(i), 0, false});
        DBGrid1 = ui::make_grid(QStringLiteral("DBGrid1"), std::move(cols), this);
    }
    layout->addWidget(DBGrid1, 1);

    lbldetail = ui::make_label(QStringLiteral("lbldetail"), QStringLiteral("LE DETAIL DU LOT SELECTIONNE"), this);
    layout->addWidget(lbldetail);
    DBGrid2 = ui::make_grid(QStringLiteral("DBGrid2"),
                            {{QStringLiteral("dep_tri"), QStringLiteral("Dépot")},
                             {QStringLiteral("num_tri"), QStringLiteral("Zone")},
                             {QStringLiteral("ref_tri"), QStringLiteral("Référence")},
                             {QStringLiteral("lot_tri"), QStringLiteral("N° Lot")},
                             {QStringLiteral("ste_tri"), QStringLiteral("N° Stérilisation")},
                             {QStringLiteral("per_tri"), QStringLiteral("Péremption")},
                             {QStringLiteral("qte_tri"), QStringLiteral("Quantité")},
                             {QStringLiteral("tes_tri"), QStringLiteral("vendu")},
                             {QStringLiteral("lib_tri"), QStringLiteral("Libellé")}},
                            this);
    layout->addWidget(DBGrid2, 1);
    Cmdsortir = button(this, "Cmdsortir", QStringLiteral("&Sortir"));
    layout->addWidget(Cmdsortir);

    Frame2 = ui::make_frame(QStringLiteral("Frame2"), QStringLiteral("Changement du statut d'un dépot"), this);
    {
        auto* f = new QFormLayout(Frame2);
        txtdep_dep = box(Frame2, "txtdep_dep", 3);
        // Read-only because this status is sent as the departure and compared with the stored
        // step; an edited value would be refused.
        txtdep_dep->setReadOnly(true);
        Combo1 = new QComboBox(Frame2);
        Combo1->setObjectName(QStringLiteral("Combo1"));
        Combo1->setEditable(true);
        txtdep_arr = box(Frame2, "txtdep_arr", 3);
        // Holds the code that comboToCode cuts from the combo's text; valideSuivi sends this box,
        // not the combo.
        txtdep_arr->hide();
        txtqte = box(Frame2, "txtqte", 3);
        cmdval_suivi = button(Frame2, "cmdval_suivi", QStringLiteral("&Valider"));
        cmdabd_suivi = button(Frame2, "cmdabd_suivi", QStringLiteral("&Abandonner"));
        f->addRow(QStringLiteral("Statut actuel"), txtdep_dep);
        f->addRow(QStringLiteral("Nouveau statut"), Combo1);
        f->addRow(QStringLiteral("pour une quantité de "), txtqte);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(cmdval_suivi);
        buttons->addWidget(cmdabd_suivi);
        f->addRow(buttons);
    }
    Frame2->hide();
    layout->addWidget(Frame2);

    Frame3 = ui::make_frame(QStringLiteral("Frame3"), QStringLiteral("Changement du Buméro de dérogation"), this);
    {
        auto* f = new QFormLayout(Frame3);
        txtdero = box(Frame3, "txtdero", 15);
        kv::bind_box(txtdero, QStringLiteral("strsuivilot"), QStringLiteral("suivi_derog"));
        cmdval_dero = button(Frame3, "cmdval_dero", QStringLiteral("&Valider"));
        cmdabd_dero = button(Frame3, "cmdabd_dero", QStringLiteral("&Abandonner"));
        f->addRow(QStringLiteral("Nouveau N° Dérogation "), txtdero);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(cmdval_dero);
        buttons->addWidget(cmdabd_dero);
        f->addRow(buttons);
    }
    Frame3->hide();
    layout->addWidget(Frame3);

    connect(Cmdvisu, &QPushButton::clicked, this, [this] { visu(); });
    connect(DBGrid1, &ui::DataGrid::headerClicked, this, [this](int column, const QString&) { headerSort(column); });
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, [this](int row) { rowActivated(row); });
    // Only hides the detail; the window and its list stay as they are.
    connect(Cmdsortir, &QPushButton::clicked, this, [this] {
        DBGrid2->hide();
        lbldetail->hide();
        Cmdsortir->hide();
    });
    // Both signals are needed: activated also fires when the entry already shown is chosen again,
    // and currentTextChanged follows text typed into the editable combo.
    connect(Combo1, &QComboBox::activated, this, [this] { comboToCode(); });
    connect(Combo1, &QComboBox::currentTextChanged, this, [this] { comboToCode(); });
    connect(cmdval_suivi, &QPushButton::clicked, this, [this] { valideSuivi(); });
    connect(cmdabd_suivi, &QPushButton::clicked, this, [this] { abandonSuivi(); });
    connect(cmdval_dero, &QPushButton::clicked, this, [this] { valideDero(); });
    connect(cmdabd_dero, &QPushButton::clicked, this, [this] { abandonDero(); });
}

// Runs the search from the boxes, hidden ones included, and rebinds the list. The current record
// becomes the first row, so a caller that needs values of the row chosen before must copy them
// first.
void QV_suivilot::visu() {
    if (!Db1.isOpen()) return;
    LotSelection s;
    s.ref = selref->text();
    s.lot = sellot->text();
    s.departure = seldep->text();
    s.arrival = selarr->text();
    s.date = msksel->text();
    s.derogation = selderog->text();
    s.chrono = selchrono->text();
    s.quantity = selqte->text();
    const LotQuery q = lot_list_query(s);
    // Kept without its order clause, together with its values, so that headerSort can run the same
    // search in another order.
    req_lot = q.sql;
    req_params_ = q.params;
    try {
        Rs2 = Db1.openRecordset(req_lot + lot_list_order(), req_params_);
        DBGrid1->bind(Rs2);
        // An empty result has no record to make current.
        if (DBGrid1->rowCountShown() > 0) DBGrid1->setCurrentRecord(0);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Sorts the last search run, not what has been typed into the boxes since.
void QV_suivilot::headerSort(int column) {
    const QString field = lot_sort_field(column);
    // An empty field means the column has no sort; an empty req_lot means that no search has been
    // built yet.
    if (field.isEmpty() || req_lot.isEmpty()) return;
    try {
        // A column name cannot be bound as a value, so it is joined to the text; it comes from
        // lot_sort_field, not from a box.
        Rs2 = Db1.openRecordset(req_lot + QStringLiteral(" order by ") + field, req_params_);
        DBGrid1->bind(Rs2);
        if (DBGrid1->rowCountShown() > 0) DBGrid1->setCurrentRecord(0);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Reads the current record of the list, so the wanted row must be made current beforehand.
QString QV_suivilot::rowText(int position) const {
    return DBGrid1->currentText(lot_list_fields().at(position));
}

void QV_suivilot::charge_statuts_lot() {
    // Holds back the combo's signals during the refill, so the code box does not follow each
    // intermediate text. That is why comboToCode is called explicitly at the end.
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    Combo1->addItem(kNoStatusChoice);
    // If the statuses cannot be read, the error is shown and the combo keeps just its "no choice"
    // entry.
    try {
        Combo1->addItems(lot_status_items(Db1));
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    Combo1->setCurrentIndex(0);
    Combo1->setEditText(Combo1->itemText(0));
    comboToCode();
}

// The code is the first three characters: "002 abc" gives "002". Shorter text is taken whole.
void QV_suivilot::comboToCode() { txtdep_arr->setText(Combo1->currentText().left(3)); }

// Gathers the units of the current row's lot into the work database and shows them in the lower
// grid. The list above is not searched again, although the selection boxes now hold the row's
// values.
void QV_suivilot::affiche_composition() {
    ui::busy_pointer();
    selref->setText(rowText(0));
    sellot->setText(rowText(1));
    seldep->setText(rowText(3));
    try {
        // A user who does not work by zone follows the lot in every zone's clinics too, each
        // group marked with the file it was read in; a zone user in the main database.
        const GlobalContext& g = gv();
        const bool zones = g.droit_zone != QLatin1String("O");
        // The main database is the first source. It carries the "no zone" mark only when zone
        // files are read beside it; otherwise the mark is empty.
        std::vector<CompositionSource> sources{{zones ? data::kNoZone : QString(), Db1}};
        // Declared outside the branch because its missing files are reported at the end; it stays
        // empty for a zone user.
        data::ZoneWalk walk;
        if (zones) {
            walk = data::zone_walk(Db1, g.chemin_data);
            // One connection per zone file, read-only, held by the list until this method ends.
            for (const data::ZoneFile& f : walk.files)
                sources.push_back({f.zone, db::Database::open(f.path, db::OpenMode::ReadOnly)});
        }
        // With a single source the zone column would tell nothing.
        DBGrid2->setColumnHidden(1, !zones);
        const int units = build_composition(sources, Db2, selref->text(), sellot->text(), seldep->text());
        // Finding no unit closes the whole window, not just the detail, and closeEvent may then
        // open the article window. The return keeps the rest from running on a closed window.
        if (units == 0) {
            ui::default_pointer();
            ui::inform(QStringLiteral("Aucun produit correspondant à ce critère"));
            close();
            return;
        }
        // The rowid comes last to give rows of equal sterilisation and expiry a fixed order.
        rs11 = Db2.openRecordset(QStringLiteral("select * from cumul order by ste_tri, per_tri, rowid"));
        DBGrid2->bind(rs11);
        if (DBGrid2->rowCountShown() > 0) DBGrid2->setCurrentRecord(0);
        ui::default_pointer();
        lbldetail->show();
        DBGrid2->show();
        Cmdsortir->show();
        // Said once the detail is visible: missing zone files make it incomplete but do not
        // prevent it.
        if (!walk.missing.isEmpty()) ui::inform(walk.missingNote());
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Returns to the article window when the user came from there.
void QV_suivilot::closeEvent(QCloseEvent* event) {
    // The flag lets the return run once, even if a second close event arrives.
    if (!closing_) {
        closing_ = true;
        if (xretour == QStringLiteral("article")) {
            // Set before the article window opens, so that it is in place when that window is
            // created. It is the reference in the box now, which may differ from the one this
            // window was opened with.
            gv().ref_sel = selref->text();
            WindowRegistry::instance().open(QStringLiteral("QV_artges"));
        }
    }
    QWidget::closeEvent(event);
}

}  // namespace kv::products

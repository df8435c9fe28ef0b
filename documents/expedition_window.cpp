// The shipping follow-up window: opening, the list by state and criteria, the take-in-charge
// of a note and its hand-off to the standard edition.
#include "documents/QV_expedition.h"

#include "documents/expedition_records.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"
#include "shell/window_registry.h"

#include <QButtonGroup>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv::documents {

namespace {

// Both list grids show the same columns; the last four are bound but not shown.
std::vector<ui::DataGrid::Column> expedition_list_columns() {
    // The order matters: the columns to show come first and kExpeditionShownColumns counts them,
    // so adding or moving a shown column means adjusting that count.
    const std::pair<const char*, const char*> columns[] = {
        {"exp_type", "Type"},
        {"exp_numero", "N° Document"},
        {"exp_client", "N° Client"},
        {"exp_nom", "Nom du client"},
        {"exp_l5", "Ville"},
        {"exp_date_fac", "date"},
        {"exp_date_charge", "Prise en charge"},
        {"exp_date_exp", "expédition"},
        {"exp_zone", "Zone"},
        {"exp_date_fac_tri", "fact"},
        {"exp_date_charge_tri", "charge"},
        {"exp_date_exp_tri", "expedition"},
        {"exp_abr", "abr"},
    };
    std::vector<ui::DataGrid::Column> cols;
    // The captions carry accents and are read as UTF-8; the field names are plain ASCII.
    for (const auto& [field, caption] : columns)
        cols.push_back({QString::fromLatin1(field), QString::fromUtf8(caption), 0, false});
    return cols;
}
// Also the index of the first hidden column: bindList hides columns 9 to 12, from exp_date_fac_tri
// to exp_abr.
constexpr int kExpeditionShownColumns = 9;

// A grid under its caption; the caption is also the grid's window title.
QWidget* expedition_captioned(QWidget* parent, ui::DataGrid* grid, const QString& caption, QLabel** label) {
    // The page becomes the parent of the grid. The grid needs its object name beforehand, as the
    // label's name is made from it: "DBGrid1" gives "DBGrid1_caption".
    auto* page = new QWidget(parent);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(caption, page);
    l->setObjectName(grid->objectName() + QStringLiteral("_caption"));
    grid->setParent(page);
    grid->setWindowTitle(caption);
    v->addWidget(l);
    v->addWidget(grid, 1);
    if (label) *label = l;
    return page;
}

// The id is the element number that selectedState returns and the listing turns into a
// ShippingState.
QRadioButton* expedition_option(QWidget* parent, QButtonGroup* group, const QString& name, int id,
                                const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    group->addButton(r, id);
    return r;
}

}  // namespace

// build must come first, because the binding and the listing below work on its widgets. A failure
// is reported here and the window stays: if the database could not be opened, the listing and the
// take-in-charge return at once on the closed Db1.
QV_expedition::QV_expedition(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_expedition"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    init_feuille(this, QStringLiteral("Le Suivi des expéditions"));
    try {
        Db1 = db::Database::open(QDir(gv().chemin_data).filePath(QStringLiteral("expedition.mdb")));
        req_sql = QStringLiteral("select * from strexpedition");
        Rs1 = Db1.openRecordset(req_sql);
        bindList(DBGrid1);
        // With the mask in both boxes the first listing has no date condition.
        Mskdat_charg->setText(kShippingNoDate);
        Mskdat_exp->setText(kShippingNoDate);
        // The state is set before the listing, which reads the checked button. Checking it from
        // code emits no idClicked, so the listing is called explicitly.
        selectState(1);
        charge_liste_expedition();
        ui::default_pointer();
    } catch (const std::exception& e) {
        ui::default_pointer();
        aff_erreur(e);
    }
}

QV_expedition::~QV_expedition() = default;

void QV_expedition::build() {
    auto* layout = new QVBoxLayout(this);
    frames_ = new QStackedWidget(this);
    layout->addWidget(frames_, 1);
    // Until the first listing no frame is shown.
    frames_->addWidget(new QWidget(frames_));

    Frame00 = new QWidget(frames_);
    Frame00->setObjectName(QStringLiteral("Frame00"));
    auto* list = new QVBoxLayout(Frame00);
    list->addWidget(new QLabel(QStringLiteral("Critères de sélection :"), Frame00));
    auto* criteria = new QHBoxLayout;
    selcode = ui::make_edit(QStringLiteral("selcode"), 0, Frame00);
    bind_box(selcode, QStringLiteral("strexpedition"), QStringLiteral("exp_client"));
    // The name, with room for the "%" of a search anywhere in it.
    selnom = ui::make_edit(QStringLiteral("selnom"), declared_size(QStringLiteral("strexpedition"),
                                                                    QStringLiteral("exp_nom")) + 1, Frame00);
    Mskdat_charg = new ui::DateEdit(Frame00);
    Mskdat_charg->setObjectName(QStringLiteral("Mskdat_charg"));
    Mskdat_exp = new ui::DateEdit(Frame00);
    Mskdat_exp->setObjectName(QStringLiteral("Mskdat_exp"));
    // Search criteria: nothing else checks them, so a day the calendar lacks is said on leaving.
    for (ui::DateEdit* d : {Mskdat_charg, Mskdat_exp}) d->refuseImpossibleDateWhenLeft();
    const std::pair<const char*, QWidget*> labelled[] = {{"Code client", selcode},
                                                         {"Nom client (%)", selnom},
                                                         {"date  de prise en charge", Mskdat_charg},
                                                         {"date  d'expédition", Mskdat_exp}};
    for (const auto& [label, w] : labelled) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(QString::fromUtf8(label), Frame00));
        col->addWidget(w);
        criteria->addLayout(col);
    }
    Picture1 = new QPushButton(Frame00);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::picture_button(Picture1, ui::Picture::View, QStringLiteral("Rechercher"));
    criteria->addWidget(Picture1, 0, Qt::AlignBottom);
    criteria->addStretch(1);
    list->addLayout(criteria);

    // The ids follow the values of ShippingState, which has no 2; they must stay in step with the
    // choice made in charge_liste_expedition.
    Option1 = new QButtonGroup(this);
    auto* states = new QHBoxLayout;
    states->addWidget(expedition_option(Frame00, Option1, QStringLiteral("Option1_0"), 0, QStringLiteral("Non pris en charge")));
    states->addWidget(expedition_option(Frame00, Option1, QStringLiteral("Option1_1"), 1, QStringLiteral("Pris en charge")));
    states->addWidget(expedition_option(Frame00, Option1, QStringLiteral("Option1_3"), 3, QStringLiteral("Expédié")));
    states->addWidget(expedition_option(Frame00, Option1, QStringLiteral("Option1_4"), 4, QStringLiteral("Tous les documents")));
    states->addStretch(1);
    list->addLayout(states);

    // The two grids take each other's place.
    grids_ = new QStackedWidget(Frame00);
    DBGrid1 = new ui::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid2 = new ui::DataGrid;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // Identical columns let bindList hide the same indexes in both grids.
    for (ui::DataGrid* g : {DBGrid1, DBGrid2}) g->setColumns(expedition_list_columns());
    page1_ = expedition_captioned(grids_, DBGrid1, QStringLiteral("SUIVI DES EXPEDITIONS"), nullptr);
    page2_ = expedition_captioned(grids_, DBGrid2, QStringLiteral("PRIS EN CHARGE POUR EXPEDITION"), nullptr);
    grids_->addWidget(page1_);
    grids_->addWidget(page2_);
    list->addWidget(grids_, 1);

    Cmdcontrole = new QPushButton(QStringLiteral("Controle Expedition"), Frame00);
    Cmdcontrole->setObjectName(QStringLiteral("Cmdcontrole"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Cmdcontrole);
    bottom->addStretch(1);
    list->addLayout(bottom);
    frames_->addWidget(Frame00);

    // The control has a page of its own in the same stack as the list, so that showing one hides
    // the other.
    auto* controlPage = new QWidget(frames_);
    buildControl(controlPage);
    frames_->addWidget(controlPage);
    // Index 0 is the blank page added first; charge_liste_expedition brings Frame00 forward.
    frames_->setCurrentIndex(0);

    // Every criterion lists again.
    connect(Option1, &QButtonGroup::idClicked, this, [this](int) { trapped([this] { charge_liste_expedition(); }); });
    connect(Picture1, &QPushButton::clicked, this, [this] { trapped([this] { charge_liste_expedition(); }); });
    ui::on_lost_focus(selcode, [this] { trapped([this] { charge_liste_expedition(); }); });
    ui::on_lost_focus(Mskdat_charg, [this] { trapped([this] { charge_liste_expedition(); }); });
    ui::on_lost_focus(Mskdat_exp, [this] { trapped([this] { charge_liste_expedition(); }); });
    // Each keystroke in the name lists again (not the listing's own write-back).
    connect(selnom, &QLineEdit::textChanged, this, [this] {
        // The listing may put a trimmed name back into the box, which emits textChanged; without
        // this test a second listing would start inside the first.
        if (!listing_) trapped([this] { charge_liste_expedition(); });
    });
    // DBGrid1 serves every state except taken in charge, so the activated note may already be
    // shipped or in charge. prendre_en_charge sorts these cases out.
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, [this](int) { trapped([this] { prendre_en_charge(); }); });
    // A double click in the grid of the notes taken in charge does nothing.
    connect(Cmdcontrole, &QPushButton::clicked, this, [this] { trapped([this] { ouvre_controle(); }); });
}

// Shows Rs1 in both grids; the caller assigns the new recordset to Rs1 first and passes the grid
// it is about to show.
void QV_expedition::bindList(ui::DataGrid* grid) {
    ui::DataGrid* other = grid == DBGrid1 ? DBGrid2 : DBGrid1;
    // Both grids show the list; the hidden one on a second cursor over the same rows.
    grid->bind(Rs1);
    // A clone has its own position, so a move in one grid does not shift the record of the other.
    other->bind(Rs1.clone());
    for (ui::DataGrid* g : {DBGrid1, DBGrid2})
        for (int c = kExpeditionShownColumns; c < static_cast<int>(g->columns().size()); ++c) g->setColumnHidden(c, true);
    // Only the grid passed in gets a current record, and only when there is a row to select.
    if (grid->rowCountShown() > 0) grid->setCurrentRecord(0);
}

void QV_expedition::selectState(int element) {
    // An element without a button, such as 2, gives a null pointer and leaves the selection as it
    // was.
    if (QAbstractButton* b = Option1->button(element)) b->setChecked(true);
}

// Gives -1 when no button is checked, which the listing treats as taken in charge.
int QV_expedition::selectedState() const { return Option1->checkedId(); }

// The common path of every refresh: it tidies the code and name boxes, gathers the criteria, runs
// the query into Rs1 and shows the grid that goes with the state. The opening, each change of a
// criterion, the end of a take-in-charge and the return from the control all come through here.
void QV_expedition::charge_liste_expedition() {
    if (!Db1.isOpen()) return;
    listing_ = true;
    // The flag is cleared by a destructor so that an exception from the query clears it as well;
    // left set, it would stop typing in the name box from listing.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{listing_};

    ShippingCriteria c;
    // A box holding only blanks adds no condition and keeps its text; otherwise the code is
    // written back in the form that is searched.
    if (!selcode->text().trimmed().isEmpty()) {
        const QString code = shipping_client_code(selcode->text());
        if (selcode->text() != code) selcode->setText(code);
        c.clientCode = code;
    }
    if (!selnom->text().trimmed().isEmpty()) {
        const QString name = shipping_client_name(selnom->text());
        // setText moves the cursor to the end of the box, so it is called only when trimming
        // changed the text. Otherwise each keystroke in the middle of a name would send the cursor
        // to the end.
        if (selnom->text() != name) selnom->setText(name);
        c.clientName = name;
    }
    const int state = selectedState();
    // Element 1 and the -1 of an empty selection both fall to TakenInCharge.
    c.state = state == 0 ? ShippingState::Waiting
              : state == 3 ? ShippingState::Shipped
              : state == 4 ? ShippingState::All
                           : ShippingState::TakenInCharge;
    // The dates are passed as shown: the untouched mask means no criterion, and any other text is
    // compared for equality.
    c.chargeDate = Mskdat_charg->text();
    c.shipDate = Mskdat_exp->text();

    const ShippingQuery q = shipping_list_query(c);
    // req_sql receives the text alone; the values for its placeholders are in q.params.
    req_sql = q.sql;
    Rs1 = Db1.openRecordset(q.sql, q.params);
    frames_->setCurrentWidget(Frame00);
    // Notes taken in charge go to DBGrid2, whose activation is not connected, so none of them can
    // be taken in charge again from there.
    if (c.state == ShippingState::TakenInCharge) {
        grids_->setCurrentWidget(page2_);
        bindList(DBGrid2);
    } else {
        grids_->setCurrentWidget(page1_);
        bindList(DBGrid1);
    }
}

// Takes the current note of DBGrid1 in charge. A note that is not found or already shipped ends
// with a message, a waiting one is dated after a confirmation, and one already in charge skips
// straight to the final listing.
void QV_expedition::prendre_en_charge() {
    if (!Db1.isOpen()) return;
    // Both values are copied before bindList gives DBGrid1 another recordset, after which its
    // current row is no longer the activated one.
    const QString type = DBGrid1->currentText(QStringLiteral("exp_type"));
    const QString number = DBGrid1->currentText(QStringLiteral("exp_numero"));
    // The note is read again right before anything is written: the list shows it alone.
    const ShippingQuery q = shipping_note_query(type, number);
    req_sql = q.sql;
    Rs1 = Db1.openRecordset(q.sql, q.params);
    bindList(DBGrid1);
    // No record has this type and number any more, or the list had no current note to name.
    if (Rs1.eof()) {
        ui::inform(QStringLiteral("veuillez relancer la logiciel. Un problème est survenu"));
        return;
    }
    // Tested before the charge date, so that a shipped note whose charge date is still the mask is
    // not offered for take-in-charge.
    if (Rs1.text(QStringLiteral("exp_date_exp")) != kShippingNoDate) {
        ui::inform(QStringLiteral("ce document a été expédié"));
        return;
    }
    if (Rs1.text(QStringLiteral("exp_date_charge")) == kShippingNoDate) {
        // A refusal writes nothing and leaves the list on this single note.
        if (!ui::ask_yes_no(QStringLiteral("Voulez-vous prendre en charge cette expédition ? "))) return;
        write_take_in_charge(Rs1, QDate::currentDate());
        // The hand-off fills the global context before the edition window is loaded, so the number
        // and kind are in place when it opens.
        hand_note_to_edition(Rs1.text(QStringLiteral("exp_type")), Rs1.text(QStringLiteral("exp_numero")));
        // The edition shows itself; until it is part of the system the load does nothing.
        WindowRegistry::instance().load(QStringLiteral("QV_docedt"));
    }
    // The list leaves the single note for the taken-in-charge state. The other criteria still
    // apply, so the note just dated appears only if it meets them.
    selectState(1);
    charge_liste_expedition();
}

}  // namespace kv::documents

// The control frame of the shipping follow-up: the notes of one day against their shipping
// records, per commercial-zone number band and shipping state.
#include "documents/QV_expedition.h"

#include "documents/expedition_control.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv::documents {

// Builds the control page inside the given widget and connects its events. It reads no data:
// ouvre_controle fills the zones and makes the first listing.
void QV_expedition::buildControl(QWidget* page) {
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    Frame1 = new QGroupBox(QStringLiteral("CONTROLE  DES BT ET DES EXPEDITIONS"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    pageLayout->addWidget(Frame1);
    auto* v = new QVBoxLayout(Frame1);

    auto* top = new QHBoxLayout;
    Mskdate = new ui::DateEdit(Frame1);
    Mskdate->setObjectName(QStringLiteral("Mskdate"));
    Mskdate->setPeriodBound();
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable so that a bare code can be typed: affiche_controle reads the first three
    // characters, so "012" and "012 # label" ask for the same zone.
    Combo1->setEditable(true);
    // A typed zone is read, never added to the list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumContentsLength(30);
    top->addWidget(new QLabel(QStringLiteral("Contrôle sur la journée du "), Frame1));
    top->addWidget(Mskdate);
    top->addWidget(new QLabel(QStringLiteral("pour la zone commerciale"), Frame1));
    top->addWidget(Combo1);
    top->addStretch(1);
    v->addLayout(top);

    Option2 = new QButtonGroup(this);
    auto* filters = new QHBoxLayout;
    const char* captions[] = {"Tous les BT et BL", "BT/BL non  enregistrés à l'expédition",
                              "BT/BL enregistrés et non pris en charge"};
    // The ids 0, 1 and 2 are the values of ControlFilter, read back through checkedId in
    // affiche_controle. The order of the captions must follow them.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(captions[i]), Frame1);
        r->setObjectName(QStringLiteral("Option2_%1").arg(i));
        Option2->addButton(r, i);
        filters->addWidget(r);
    }
    filters->addStretch(1);
    // Checking a button from code does not emit idClicked, so this starts no listing.
    Option2->button(0)->setChecked(true);
    v->addLayout(filters);

    caption3_ = new QLabel(Frame1);
    caption3_->setObjectName(QStringLiteral("DBGrid3_caption"));
    v->addWidget(caption3_);
    DBGrid3 = new ui::DataGrid(Frame1);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    // A note recorded and still waiting reads "__/__/____" under "Pris en charge", as its
    // shipping record holds it.
    ui::DataGrid::Column charged{QStringLiteral("dat_vte"), QStringLiteral("Pris en charge"), 0, false};
    charged.emptyMaskShown = true;
    // Headings follow what the rebuild stores, not the field names: num_cde holds the client
    // number, num_liv the start of the client's name and dat_liv the rest of it, hence its empty
    // heading.
    DBGrid3->setColumns({{QStringLiteral("num_bt"), QStringLiteral("N° BT"), 0, false},
                         {QStringLiteral("num_cde"), QStringLiteral("N° Client"), 0, false},
                         {QStringLiteral("num_liv"), QStringLiteral("Nom Client"), 0, false},
                         {QStringLiteral("dat_liv"), QString(), 0, false},
                         {QStringLiteral("dat_cde"), QStringLiteral("Expédition"), 0, false},
                         charged});
    v->addWidget(DBGrid3, 1);

    cmdsortir = new QPushButton(Frame1);
    cmdsortir->setObjectName(QStringLiteral("cmdsortir"));
    ui::picture_button(cmdsortir, ui::Picture::Quit, QStringLiteral("Sortir"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdsortir);
    bottom->addStretch(1);
    v->addLayout(bottom);

    // Leaving the zone or the day copies the notes again through prepare_controle, while a filter
    // click only reads the existing rows through affiche_controle.
    ui::on_lost_focus(Combo1, [this] { trapped([this] { prepare_controle(); }); });
    ui::on_lost_focus(Mskdate, [this] { trapped([this] { prepare_controle(); }); });
    connect(Option2, &QButtonGroup::idClicked, this, [this](int) { trapped([this] { affiche_controle(); }); });
    connect(cmdsortir, &QPushButton::clicked, this, [this] { trapped([this] { sortir_controle(); }); });
}

// The day and the zones must be set before prepare_controle runs, since it reads both boxes.
void QV_expedition::ouvre_controle() {
    // Frame1 sits inside the page given to buildControl, and it is that page, not Frame1, that the
    // stack holds.
    frames_->setCurrentWidget(Frame1->parentWidget());
    Mskdate->setDate(QDate::currentDate());
    charge_zones_controle();
    prepare_controle();
}

void QV_expedition::charge_zones_controle() {
    const db::Database mondrel =
        db::Database::open(QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")));
    // The refill must not pass for a choice by the user, so the box emits no signal until the
    // function ends. Entry 0 is the one for all zones, so each opening starts from the full range.
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    Combo1->addItems(control_zone_items(mondrel));
    Combo1->setCurrentIndex(0);
    Combo1->setEditText(Combo1->itemText(0));
}

void QV_expedition::prepare_controle() {
    // While the box holds this prompt no zone is chosen, and the work table is left as it is.
    if (Combo1->currentText() == QStringLiteral("Veuillez faire votre choix")) return;
    // The work database is opened at the first control and kept open for the following ones.
    if (!Db3.isOpen()) Db3 = open_control_work_database(gv().chemin_user);
    ui::busy_pointer();
    try {
        // Db1 is the shipping database opened by the window's constructor; the day is passed as
        // the box shows it and compared as text with the note headers.
        rebuild_control(Db3, Db1, gv().chemin_data, Mskdate->text());
    } catch (...) {
        ui::default_pointer();
        throw;
    }
    ui::default_pointer();
    affiche_controle();
}

// Lists tracadoc as the last rebuild left it, for the zone and filter now selected. Before the
// first rebuild Db3 is closed and nothing happens.
void QV_expedition::affiche_controle() {
    if (!Db3.isOpen()) return;
    const QString zone = Combo1->currentText().left(3);
    const int element = Option2->checkedId();
    // Any id other than 1 or 2, including the -1 of a group with no checked button, lists every
    // note.
    const ControlFilter filter = element == 1   ? ControlFilter::NotRecorded
                                 : element == 2 ? ControlFilter::RecordedWaiting
                                                : ControlFilter::All;
    const ShippingQuery q = control_query(zone, filter);
    Rs4 = Db3.openRecordset(q.sql, q.params);
    DBGrid3->bind(Rs4);
    // An empty listing has no record 0 to select.
    if (DBGrid3->rowCountShown() > 0) DBGrid3->setCurrentRecord(0);
    const QString caption = control_caption(zone);
    caption3_->setText(caption);
    DBGrid3->setWindowTitle(caption);
    DBGrid3->show();
}

// Goes back to the list, in the taken-in-charge state whatever state was checked before the
// control was opened. The code, name and date criteria keep their text and apply again.
void QV_expedition::sortir_controle() {
    frames_->setCurrentWidget(Frame00);
    req_sql = QStringLiteral("select * from strexpedition");
    if (Db1.isOpen()) {
        Rs1 = Db1.openRecordset(req_sql);
        bindList(DBGrid1);
    }
    selectState(1);
    charge_liste_expedition();
}

}  // namespace kv::documents

/*
 * Maintains commission rates by representative and article family, with a sorted list and an entry
 * card that take turns in one window. The grid and Rs1 use separate recordsets: the grid shows the
 * list, Rs1 feeds the card. ajouter and modifier each set one of two flags in gv() and open the
 * card; valider checks the boxes and hands the flags to partxrep_save; annuler clears the flags
 * and goes back to the list. card_ keeps the row as last shown for a change, which lets a save
 * find out that another desk changed it meanwhile.
 */
#include "reference/QV_partxrep.h"

#include "platform/ui/widgets.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "reference/partxrep_rules.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kv::reference {
namespace {

// The order the grid shows in the list view; kAll below gives the stored order, which Rs1 uses
// once the window has returned to the list.
const QString kSorted = QStringLiteral("select * from strtauxrep order by c_rep, c_ref");
const QString kAll = QStringLiteral("select * from strtauxrep order by rowid");
// The representative is the first parameter, the family the second; both are needed to name a
// rate.
const QString kPair =
    QStringLiteral("select * from strtauxrep where c_rep = ? and c_ref = ? order by rowid");
// strparam holds several lists told apart by cod_par; this window reads "R" for representatives
// and "A" for article families.
const QString kList = QStringLiteral("select * from strparam where cod_par = ? order by rowid");
const QString kRep = QStringLiteral("c_rep");
const QString kFam = QStringLiteral("c_ref");

// The rate column shows two decimals.
class RateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Changes what is displayed, not the stored value. Text that cannot be read as a number is
    // shown as it stands, so a bad rate stays visible.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        if (const std::optional<double> rate = ui::parse_number(value.toString())) return format_rate(*rate);
        return QStyledItemDelegate::displayText(value, locale);
    }
};

// Adding is switched off in the grids because a new rate has to pass the card and the checks in
// valider.
ui::DataGrid* makeGrid(const QString& name, std::vector<ui::DataGrid::Column> columns, QWidget* parent) {
    auto* grid = new ui::DataGrid(parent);
    grid->setObjectName(name);
    grid->setColumns(std::move(columns));
    grid->setEditable(true);
    grid->setAllowAddNew(false);
    return grid;
}

// aff_erreur is called without an argument here, so the number and text must be recorded first.
void reportWriteFailure(const QString& text, int number) {
    kv::set_error(number, text);
    kv::aff_erreur();
}

}  // namespace

// The same query is opened twice so that browsing with Rs1 does not move the grid's recordset. The
// card is filled at once when there is a row to stand on. The two flags are shared through gv(),
// so they are reset here rather than taken as another window left them.
QV_partxrep::QV_partxrep(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("QV_partxrep"));
    setWindowTitle(QStringLiteral("Les Taux de Commissions représentants"));
    build();
    kv::trapped([this] {
        Db1 = db::Database::open(QDir(kv::gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        DBGrid1->bind(Db1.openRecordset(kSorted));
        Rs1 = Db1.openRecordset(kSorted);
        if (bars_.openOnLast(Rs1)) showRow();
        kv::gv().aig_ajout = 0;
        kv::gv().aig_modif = 0;
        ui::default_pointer();
    });
}

QV_partxrep::~QV_partxrep() {
    Rs1.close();
    Db1.close();
}

void QV_partxrep::build() {
    auto* root = new QVBoxLayout(this);

    DBGrid1 = makeGrid(QStringLiteral("DBGrid1"),
                       {{kRep, QStringLiteral("Rep."), 0, true},
                        {QStringLiteral("c_nom"), QStringLiteral("Nom de représentant"), 0, true},
                        {kFam, QStringLiteral("Famill Art"), 0, true},
                        {QStringLiteral("c_fam"), QStringLiteral("Libellé"), 0, true},
                        {QStringLiteral("c_tau"), QStringLiteral("Taux"), 0, true}},
                       this);
    // Column 4 is c_tau, counted from 0; the index must follow if the columns above are reordered.
    DBGrid1->setItemDelegateForColumn(4, new RateDelegate(DBGrid1));
    kv::bind_grid(DBGrid1, QStringLiteral("strtauxrep"));  // cells take at most their fields' sizes
    root->addWidget(DBGrid1);

    Frmcarte = new QGroupBox(this);
    Frmcarte->setObjectName(QStringLiteral("Frmcarte"));
    auto* card = new QGridLayout(Frmcarte);
    cmdrep = new QPushButton(QStringLiteral("Représentant"), Frmcarte);
    cmdrep->setObjectName(QStringLiteral("cmdrep"));
    txtrep = ui::make_edit(QStringLiteral("txtrep"), 3, Frmcarte);
    txtnom = ui::make_edit(QStringLiteral("txtnom"), 30, Frmcarte);
    txttaux = ui::make_edit(QStringLiteral("txttaux"), 0, Frmcarte);
    cmdfam = new QPushButton(QStringLiteral("Famille Article"), Frmcarte);
    cmdfam->setObjectName(QStringLiteral("cmdfam"));
    txtfam = ui::make_edit(QStringLiteral("txtfam"), 3, Frmcarte);
    txtlibfam = ui::make_edit(QStringLiteral("txtlibfam"), 30, Frmcarte);
    card->addWidget(cmdrep, 0, 0);
    card->addWidget(txtrep, 0, 1);
    card->addWidget(new QLabel(QStringLiteral("Nom"), Frmcarte), 0, 2);
    card->addWidget(txtnom, 0, 3);
    card->addWidget(new QLabel(QStringLiteral("Taux "), Frmcarte), 1, 0);
    card->addWidget(txttaux, 1, 1);
    card->addWidget(cmdfam, 2, 0);
    card->addWidget(txtfam, 2, 1);
    card->addWidget(new QLabel(QStringLiteral("Libellé"), Frmcarte), 2, 2);
    card->addWidget(txtlibfam, 2, 3);
    // The boxes take at most what their fields hold.
    const std::pair<QLineEdit*, const char*> bound[] = {
        {txtrep, "c_rep"},
        {txtnom, "c_nom"},
        {txtfam, "c_ref"},
        {txtlibfam, "c_fam"},
    };
    for (auto [box, field] : bound) kv::bind_box(box, QStringLiteral("strtauxrep"), QLatin1String(field));
    DBGrid2 = makeGrid(QStringLiteral("DBGrid2"),
                       {{QStringLiteral("num_par"), QStringLiteral("Code"), 0, true},
                        {QStringLiteral("lib_par"), QStringLiteral("Nom Représentant"), 0, true}},
                       Frmcarte);
    DBGrid3 = makeGrid(QStringLiteral("DBGrid3"),
                       {{QStringLiteral("num_par"), QStringLiteral("Code"), 0, true},
                        {QStringLiteral("lib_par"), QStringLiteral("Famille Article"), 0, true}},
                       Frmcarte);
    kv::bind_grid(DBGrid2, QStringLiteral("strparam"));
    kv::bind_grid(DBGrid3, QStringLiteral("strparam"));
    card->addWidget(DBGrid2, 3, 0, 1, 4);
    card->addWidget(DBGrid3, 4, 0, 1, 4);
    // The pick lists lie inside the card and stay hidden until pick shows one of them.
    DBGrid2->hide();
    DBGrid3->hide();
    root->addWidget(Frmcarte);
    Frmcarte->hide();

    bars_ = ListBars::build(this, root, false);
    // browse traps its own errors, so these four connections need no wrapper; the actions below
    // are wrapped where they are connected.
    connect(bars_.cmdFirst, &QPushButton::clicked, this, [this] { browse(Browse::First); });
    connect(bars_.CmdPrecede, &QPushButton::clicked, this, [this] { browse(Browse::Previous); });
    connect(bars_.CmdSuivant, &QPushButton::clicked, this, [this] { browse(Browse::Next); });
    connect(bars_.cmdLast, &QPushButton::clicked, this, [this] { browse(Browse::Last); });
    connect(bars_.CmdAjout, &QPushButton::clicked, this, [this] { kv::trapped([this] { ajouter(); }); });
    connect(bars_.CmdModifier, &QPushButton::clicked, this, [this] { kv::trapped([this] { modifier(); }); });
    connect(bars_.CmdSupprime, &QPushButton::clicked, this, [this] { kv::trapped([this] { supprimer(); }); });
    connect(bars_.cmdValide, &QPushButton::clicked, this, [this] { kv::trapped([this] { valider(); }); });
    connect(bars_.cmdAnnule, &QPushButton::clicked, this, [this] { kv::trapped([this] { annuler(); }); });
    connect(bars_.CmdQuitte, &QPushButton::clicked, this, [this] { quitter(); });
    connect(DBGrid1, &ui::DataGrid::rowActivated, this,
            [this](int row) { kv::trapped([this, row] { rowActivated(row); }); });
    connect(cmdrep, &QPushButton::clicked, this, [this] { kv::trapped([this] { pick(QStringLiteral("R")); }); });
    connect(cmdfam, &QPushButton::clicked, this, [this] { kv::trapped([this] { pick(QStringLiteral("A")); }); });
    connect(DBGrid2, &ui::DataGrid::rowActivated, this, [this](int row) { picked(true, row); });
    connect(DBGrid3, &ui::DataGrid::rowActivated, this, [this](int row) { picked(false, row); });
    // A click on the header closes the pick list without choosing anything.
    connect(DBGrid2, &ui::DataGrid::headerClicked, DBGrid2, &QWidget::hide);
    connect(DBGrid3, &ui::DataGrid::headerClicked, DBGrid3, &QWidget::hide);
    // Tied to leaving the box, so filling it from code, as showRow and picked do, does not by
    // itself start the check.
    kv::ui::on_lost_focus(txtrep, [this] { kv::trapped([this] { leaveCode(true); }); });
    kv::ui::on_lost_focus(txtfam, [this] { kv::trapped([this] { leaveCode(false); }); });
    for (ui::DataGrid* grid : {DBGrid1, DBGrid2, DBGrid3})
        connect(grid, &ui::DataGrid::writeFailed, this, &reportWriteFailure);
}

// Narrows both Rs1 and the grid to one pair, each with its own recordset. Rs1 may be left without
// a row, so callers test eof() before reading it.
void QV_partxrep::openPair(const QString& rep, const QString& family) {
    Rs1.close();
    Rs1 = Db1.openRecordset(kPair, {rep, family});
    DBGrid1->bind(Db1.openRecordset(kPair, {rep, family}));
}

// The rate starts at "0" and not blank, so a new card already shows a figure.
void QV_partxrep::clearCard() {
    for (QLineEdit* box : {txtrep, txtnom, txtfam, txtlibfam}) box->clear();
    txttaux->setText(QStringLiteral("0"));
}

void QV_partxrep::showRow() {
    // Read before clearCard: when this fails for want of a row, the boxes keep what they showed.
    const QString rep = Rs1.text(kRep);  // no current row: the silent error of the traps
    clearCard();
    txtrep->setText(rep);
    txtnom->setText(Rs1.text(QStringLiteral("c_nom")));
    txtfam->setText(Rs1.text(kFam));
    txtlibfam->setText(Rs1.text(QStringLiteral("c_fam")));
    txttaux->setText(format_rate(Rs1.number(QStringLiteral("c_tau"))));
}

void QV_partxrep::browse(Browse how) {
    kv::trapped([this, how] {
        if (list_browse(Rs1, how)) showRow();
    });
}

// The flags exclude each other, and setting both every time drops whatever a previous action left.
// -1 stands for true; valider only tests for a value other than 0.
void QV_partxrep::ajouter() {
    clearCard();
    kv::gv().aig_ajout = -1;
    kv::gv().aig_modif = 0;
    bars_.showEntryView(DBGrid1, Frmcarte);
    txtrep->setFocus();
}

// The codes are copied first because openPair closes Rs1. Reading the pair again gets the row as
// it is stored now, not as it was when the list was opened.
void QV_partxrep::modifier() {
    const QString rep = Rs1.text(kRep);
    const QString family = Rs1.text(kFam);
    openPair(rep, family);
    if (Rs1.eof()) {
        // Deleted meanwhile from another workstation.
        ui::inform(kCodeMissing);
        annuler();
        return;
    }
    showRow();
    // Taken from the very row just shown, so that what the user sees and what the save compares
    // with are the same.
    card_ = partxrep_card(Rs1);
    kv::gv().aig_modif = -1;
    kv::gv().aig_ajout = 0;
    bars_.showEntryView(DBGrid1, Frmcarte);
    txtnom->setFocus();
}

// The row is named by the grid's current line, not by Rs1; without a current line nothing is
// deleted. annuler runs after a "no" as well, which reloads the list and clears the flags.
void QV_partxrep::supprimer() {
    if (ui::ask_yes_no(kRateDeleteQuestion) && DBGrid1->currentRecord() >= 0)
        partxrep_delete(Db1, DBGrid1->currentText(kRep), DBGrid1->currentText(kFam));
    annuler();
}

// Checks run from the code to the rate, and the first that fails leaves the card open with the
// focus in the box concerned. Nothing is written until all have passed. Whatever partxrep_save
// then returns, the window goes back to the list.
void QV_partxrep::valider() {
    if (txtrep->text().isEmpty()) {
        ui::inform(kCodeRequired);
        txtrep->setFocus();
        return;
    }
    // A code refused when its box was left is refused here too ("ZZZ" stands for every other
    // family and is no code of the list).
    const bool unknownRep = !coded_label(Db1, QStringLiteral("R"), txtrep->text());
    // An empty family is let through, and so is "zzz", since the comparison is made in capitals.
    // If both codes are unknown, the focus goes to the representative.
    const bool unknownFam = !txtfam->text().isEmpty() && txtfam->text().toUpper() != QLatin1String("ZZZ") &&
                            !coded_label(Db1, QStringLiteral("A"), txtfam->text());
    if (unknownRep || unknownFam) {
        ui::inform(kCodeMissing);
        (unknownRep ? txtrep : txtfam)->setFocus();
        return;
    }
    const std::optional<double> rate = parse_rate(txttaux->text());
    // An unreadable rate is refused here rather than saved as 0.
    if (!rate) {
        ui::inform(kRateUnreadable);
        txttaux->setFocus();
        return;
    }
    const CommissionRate card{txtrep->text(), txtnom->text(), txtfam->text(), txtlibfam->text(), *rate};
    ValidateOutcome outcome = ValidateOutcome::Write;
    try {
        // CardChanged is caught here, before the general trap around valider, because the card has
        // to stay open on the stored values. Other exceptions pass on to that trap.
        outcome = partxrep_save(Db1, card, kv::gv().aig_ajout != 0, kv::gv().aig_modif != 0, &card_);
    } catch (const data::CardChanged& changed) {
        // Another desk saved it since it was shown: shown again as it is stored.
        ui::inform(changed.text());
        // The boxes are filled again from the database, so what was typed is replaced. If the pair
        // no longer exists, there is nothing to show and the list comes back.
        openPair(txtrep->text(), txtfam->text());
        if (Rs1.eof()) return annuler();
        showRow();
        // Without this new copy, the next attempt would be compared with the old card and refused
        // again.
        card_ = partxrep_card(Rs1);
        txtnom->setFocus();
        return;
    }
    // These two outcomes mean that the code exists already when adding, or is gone when modifying.
    // The message comes first, then the card closes as after a normal save.
    if (outcome == ValidateOutcome::Exists) ui::inform(kCodeExists);
    if (outcome == ValidateOutcome::Missing) ui::inform(kCodeMissing);
    annuler();
}

// The common way back to the list, after a save, a deletion or a row that has vanished, as well as
// on cancel. It reopens both recordsets, so changes made meanwhile appear. Rs1 ends on the last
// stored row, which need not be the last line of the sorted grid.
void QV_partxrep::annuler() {
    Rs1.close();
    Rs1 = Db1.openRecordset(kAll);
    // An empty table has no last row to move to.
    if (Rs1.recordCount() > 0) Rs1.moveLast();
    DBGrid1->bind(Db1.openRecordset(kSorted));
    kv::gv().aig_ajout = 0;
    kv::gv().aig_modif = 0;
    ui::default_pointer();
    bars_.showListView(DBGrid1, Frmcarte);
}

// Opens the activated line for change. Both codes are read before the grid is bound again, because
// the row number refers to the order shown at the time of the click and could mean another rate in
// stored order.
void QV_partxrep::rowActivated(int row) {
    const QString rep = DBGrid1->valueAt(row, kRep).toString();
    const QString family = DBGrid1->valueAt(row, kFam).toString();
    txtrep->setText(rep);
    txtfam->setText(family);
    bars_.showCardView(DBGrid1, Frmcarte);
    Rs1.close();
    Rs1 = Db1.openRecordset(kAll);
    DBGrid1->bind(Db1.openRecordset(kAll));
    if (Rs1.recordCount() == 0) return;
    // Walks the stored order up to the first row where both codes match; one representative can
    // have several families, so the first code alone would not do. Reaching the end means that the
    // row is gone.
    for (Rs1.moveFirst(); !Rs1.eof(); Rs1.moveNext())
        if (Rs1.text(kRep) == rep && Rs1.text(kFam) == family) break;
    if (Rs1.eof()) {
        // Deleted meanwhile from another workstation.
        ui::inform(kCodeMissing);
        annuler();
        return;
    }
    showRow();
    // modifier takes the codes from Rs1, which the loop has just placed on the right row.
    modifier();
}

// The list is queried at each click, so codes added since the last time are offered. Showing one
// list hides the other, and only one is open at a time.
void QV_partxrep::pick(const QString& letter) {
    const bool representatives = letter == QLatin1String("R");
    ui::DataGrid* shown = representatives ? DBGrid2 : DBGrid3;
    shown->bind(Db1.openRecordset(kList, {letter}));
    shown->show();
    (representatives ? DBGrid3 : DBGrid2)->hide();
}

// Copies code and label from the same line, so the two boxes agree without a further lookup.
void QV_partxrep::picked(bool representative, int row) {
    ui::DataGrid* grid = representative ? DBGrid2 : DBGrid3;
    (representative ? txtrep : txtfam)->setText(grid->valueAt(row, QStringLiteral("num_par")).toString());
    (representative ? txtnom : txtlibfam)->setText(grid->valueAt(row, QStringLiteral("lib_par")).toString());
    grid->hide();
}

// Looks the code up when its box is left and fills in the label, replacing any name typed there.
// An unknown code brings the focus back to the box.
void QV_partxrep::leaveCode(bool representative) {
    QLineEdit* box = representative ? txtrep : txtfam;
    // An empty box may be left freely, otherwise the user could not reach another one; valider is
    // where an empty representative is refused.
    if (box->text().isEmpty()) return;
    (representative ? DBGrid2 : DBGrid3)->hide();
    // The letters must be the same as those given to pick, or a code chosen from the list would be
    // refused here.
    const std::optional<QString> label =
        coded_label(Db1, representative ? QStringLiteral("R") : QStringLiteral("A"), box->text());
    if (label) {
        (representative ? txtnom : txtlibfam)->setText(*label);
    } else {
        ui::inform(kCodeMissing);
        box->setFocus();
    }
}

void QV_partxrep::quitter() {
    // The grid gives up its rows before the window closes.
    DBGrid1->clear();
    close();
}

}  // namespace kv::reference

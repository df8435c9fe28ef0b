/*
 * Shows the accounts of strplan as an editable list and as a card, and adds, changes, deletes and
 * prints them. Two recordsets work side by side: Rs1 drives the card and the browse buttons,
 * another feeds DBGrid1. ajouter and modifier open the card for entry and record which of the two
 * is under way in the shared flags aig_ajout and aig_modif, which valider reads when it saves.
 * annuler is the common way back to the list, after a save or deletion as well as a cancel. Button
 * handlers that touch data run inside kv::trapped, so a data error ends the handler where it
 * occurred.
 */
#include "reference/QV_plan.h"

#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "reference/list_print.h"
#include "reference/plan_rules.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::reference {
namespace {

// Browsing follows rowid while the list is sorted by number. With 601 stored before 411, the list
// shows 411 then 601, yet Next on the card goes from 601 to 411.
const QString kAllAccounts = QStringLiteral("select * from strplan order by rowid");
const QString kAccountsByNumber = QStringLiteral("select * from strplan order by cpt_aff");
const QString kOne = QStringLiteral("select * from strplan where cpt_aff = ? order by rowid");
const QString kNumber = QStringLiteral("cpt_aff");

// The error trap of a handler: the data-error report, and the handler stops where it failed.
}  // namespace

// The widgets are built before the trapped part, so an unreadable database still leaves a complete
// window with an empty list.
QV_plan::QV_plan(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("QV_plan"));
    setWindowTitle(QStringLiteral("Le Plan Comptable"));
    build();
    kv::trapped([this] {
        Db1 = db::Database::open(QDir(kv::gv().chemin_data).filePath(kPlanDatabase));
        Rs1 = Db1.openRecordset(kAllAccounts);
        DBGrid1->bind(Db1.openRecordset(kAccountsByNumber));
        if (bars_.openOnLast(Rs1)) showRow();
        kv::gv().aig_ajout = 0;
        kv::gv().aig_modif = 0;
        ui::default_pointer();
    });
}

// The cursor goes before the database it reads from. It may already be closed here, since two of
// the buttons close it themselves.
QV_plan::~QV_plan() {
    Rs1.close();
    Db1.close();
}

void QV_plan::build() {
    auto* root = new QVBoxLayout(this);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{kNumber, QStringLiteral("N° Compte"), 0, true},
                         {QStringLiteral("cpt_lib"), QStringLiteral("Intitulé du Compte"), 0, true},
                         {QStringLiteral("cpt_edt"), QStringLiteral("G/D"), 0, true}});
    DBGrid1->setEditable(true);
    // New accounts come in through the card, where valider checks code and label together.
    DBGrid1->setAllowAddNew(false);
    // A number changed in its cell takes the form of an account number, as on the card.
    DBGrid1->setCellCheck([](const QString& field, const QVariant& value) {
        if (field == kNumber) return code_refusal(QStringLiteral("N° Compte"), value.toString(), kAccountForm);
        return text_refusal(field == QLatin1String("cpt_lib") ? QStringLiteral("Intitulé du Compte") : QStringLiteral("G/D"),
                            value.toString());
    });
    kv::bind_grid(DBGrid1, QStringLiteral("strplan"));  // cells take at most their fields' sizes
    root->addWidget(DBGrid1);

    Frmcarte = new QGroupBox(this);
    Frmcarte->setObjectName(QStringLiteral("Frmcarte"));
    auto* card = new QFormLayout(Frmcarte);
    txtcode = new QLineEdit(Frmcarte);
    txtcode->setObjectName(QStringLiteral("txtcode"));
    txtcode->setMaxLength(9);
    card->addRow(QStringLiteral("Code"), txtcode);
    txtlib = new QLineEdit(Frmcarte);
    txtlib->setObjectName(QStringLiteral("txtlib"));
    txtlib->setMaxLength(30);
    card->addRow(QStringLiteral("Libellé"), txtlib);
    // The boxes take at most what their fields hold.
    kv::bind_box(txtcode, QStringLiteral("strplan"), QStringLiteral("cpt_aff"));
    kv::bind_box(txtlib, QStringLiteral("strplan"), QStringLiteral("cpt_lib"));
    auto* edition = new QGroupBox(QStringLiteral("Edition Détaillé ou centralisée"), Frmcarte);
    edition->setObjectName(QStringLiteral("Frmedt"));
    auto* editionLayout = new QHBoxLayout(edition);
    // Both buttons share the parent edition, so Qt makes them exclusive: checking one unchecks the
    // other, and setting a single button is enough elsewhere.
    optdetail = new QRadioButton(QStringLiteral("Détaillée"), edition);
    optdetail->setObjectName(QStringLiteral("optdetail"));
    optcentral = new QRadioButton(QStringLiteral("Centralisée"), edition);
    optcentral->setObjectName(QStringLiteral("optcentral"));
    editionLayout->addWidget(optdetail);
    editionLayout->addWidget(optcentral);
    optdetail->setChecked(true);
    card->addRow(edition);
    root->addWidget(Frmcarte);
    Frmcarte->hide();

    bars_ = ListBars::build(this, root, true);
    // The browse buttons need no trap here because browse sets its own.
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
    connect(bars_.Cmdvisu, &QPushButton::clicked, this, [this] { bars_.showPrintChoice(Frmcarte); });
    connect(bars_.Cmdquit, &QPushButton::clicked, this, [this] {
        Rs1.close();
        close();
    });
    connect(bars_.Cmdimp, &QPushButton::clicked, this, [this] { editer(); });
    connect(DBGrid1, &ui::DataGrid::rowActivated, this,
            [this](int row) { kv::trapped([this, row] { rowActivated(row); }); });
    // A failed cell write arrives as a signal, not as an exception, so no trap sees it; the error
    // is recorded first, then displayed.
    connect(DBGrid1, &ui::DataGrid::writeFailed, this, [](const QString& text, int number) {
        kv::set_error(number, text);
        kv::aff_erreur();
    });
}

// Leaves the cursor on the row with the highest rowid, or on none if the table is empty. The grid
// is not touched: annuler binds it separately.
void QV_plan::openAll() {
    Rs1.close();
    Rs1 = Db1.openRecordset(kAllAccounts);
    if (Rs1.recordCount() > 0) Rs1.moveLast();
}

// The number is passed as a parameter, so quotes in it cannot break the query. If no row matches,
// Rs1 is at eof, which callers test before showRow.
void QV_plan::openOne(const QString& number) {
    Rs1.close();
    Rs1 = Db1.openRecordset(kOne, {number});
    DBGrid1->bind(Db1.openRecordset(kOne, {number}));
}

void QV_plan::clearCard() {
    txtcode->clear();
    txtlib->clear();
    optdetail->setChecked(true);
}

// The card is cleared first so that nothing of the previous account remains when a field is null.
// Any cpt_edt other than "C", even an empty one, shows as Détaillée.
void QV_plan::showRow() {
    clearCard();
    const QString number = Rs1.text(kNumber);  // no current row: the silent error of the traps
    txtcode->setText(number);
    const QVariant label = Rs1.value(QStringLiteral("cpt_lib"));
    if (label.isValid() && !label.isNull()) txtlib->setText(label.toString());
    if (Rs1.text(QStringLiteral("cpt_edt")) == QLatin1String("C"))
        optcentral->setChecked(true);
    else
        optdetail->setChecked(true);
    shown_ = number;
}

// In card view the account is the one on the card, which the browse buttons chose; in list
// view it is the list's current row. A null string when there is none.
QString QV_plan::targetAccount() const {
    // browse moves Rs1 alone, so in card view the grid's current row may be another account than
    // the one displayed.
    if (cardView_) return shown_;
    if (DBGrid1->currentRecord() < 0) return QString();
    return DBGrid1->currentText(kNumber);
}

void QV_plan::browse(Browse how) {
    kv::trapped([this, how] {
        if (list_browse(Rs1, how)) showRow();
    });
}

void QV_plan::ajouter() {
    clearCard();
    // The flags are tested against zero. Setting one clears the other, so valider never finds both
    // set by this window.
    kv::gv().aig_ajout = -1;
    kv::gv().aig_modif = 0;
    cardView_ = false;
    bars_.showEntryView(DBGrid1, Frmcarte);
    txtcode->setFocus();
}

void QV_plan::modifier() {
    const QString number = targetAccount();
    if (number.isNull()) return;
    txtcode->setText(number);
    // Reads the row again, so that the change starts from what is stored now and not from what the
    // list loaded earlier.
    openOne(number);
    if (Rs1.eof()) {
        // Deleted meanwhile from another workstation.
        ui::inform(kCodeMissing);
        annuler();
        return;
    }
    showRow();
    // Taken while Rs1 is on the row just displayed; valider hands it to plan_save, which reports a
    // card changed since by throwing CardChanged.
    card_ = plan_card(Rs1);
    kv::gv().aig_modif = -1;
    kv::gv().aig_ajout = 0;
    cardView_ = false;
    bars_.showEntryView(DBGrid1, Frmcarte);
    txtlib->setFocus();
}

void QV_plan::supprimer() {
    const QString number = targetAccount();
    if (number.isNull()) return;
    if (ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer le compte ") + number +
                       QStringLiteral("? ")))
        plan_delete(Db1, number);
    // Runs after a "no" as well, so the window returns to the reloaded list either way.
    annuler();
}

void QV_plan::valider() {
    if (txtcode->text().isEmpty()) {
        ui::inform(kCodeRequired);
        txtcode->setFocus();
        return;
    }
    if (txtlib->text().isEmpty()) {
        ui::inform(kPlanLabelRequired);
        txtlib->setFocus();
        return;
    }
    const PlanAccount account{txtcode->text(), txtlib->text(),
                              optcentral->isChecked() ? QStringLiteral("C") : QStringLiteral("D")};
    // The refusal also tells which box is at fault: the label box gets the focus if why.label is
    // set, otherwise the code box.
    if (const PlanRefusal why = plan_refusal(Db1, account); !why.message.isEmpty()) {
        ui::inform(why.message);
        (why.label ? txtlib : txtcode)->setFocus();
        return;
    }
    ValidateOutcome outcome = ValidateOutcome::Write;
    try {
        // Any error other than CardChanged goes up to the trap before annuler is reached, so the
        // entry and its flags stay in place.
        outcome = plan_save(Db1, account, kv::gv().aig_ajout != 0, kv::gv().aig_modif != 0, &card_);
    } catch (const data::CardChanged& changed) {
        // Another desk saved it since it was shown: shown again as it is stored.
        ui::inform(changed.text());
        // Uses shown_, the number loaded by showRow, because the text in txtcode may have been
        // edited since.
        openOne(shown_);
        // The account no longer exists, so there is nothing to show again and the entry is
        // abandoned.
        if (Rs1.eof()) return annuler();
        showRow();
        // The next attempt must be compared with the values now on the card, not with the earlier
        // ones.
        card_ = plan_card(Rs1);
        txtlib->setFocus();
        return;
    }
    // For both outcomes the message is followed by the return to the list, and the typed values
    // are not kept for another try.
    if (outcome == ValidateOutcome::Exists) ui::inform(kCodeExists);
    if (outcome == ValidateOutcome::Missing) ui::inform(kCodeMissing);
    annuler();
}

void QV_plan::annuler() {
    openAll();
    DBGrid1->bind(Db1.openRecordset(kAccountsByNumber));
    kv::gv().aig_ajout = 0;
    kv::gv().aig_modif = 0;
    cardView_ = false;
    ui::default_pointer();
    bars_.showListView(DBGrid1, Frmcarte);
}

void QV_plan::rowActivated(int row) {
    // Read before the grid is bound again below: row counts in the present order, by number, and
    // would point to another account in rowid order.
    const QString number = DBGrid1->valueAt(row, kNumber).toString();
    txtcode->setText(number);
    bars_.showCardView(DBGrid1, Frmcarte);
    Rs1.close();
    Rs1 = Db1.openRecordset(kAllAccounts);
    DBGrid1->bind(Db1.openRecordset(kAllAccounts));
    if (Rs1.recordCount() == 0) return;
    // Walks the cursor to the account instead of opening it alone, so that Previous and Next can
    // continue from there through the whole table.
    for (Rs1.moveFirst(); !Rs1.eof(); Rs1.moveNext())
        if (Rs1.text(kNumber) == number) break;
    if (Rs1.eof()) {
        // Deleted meanwhile from another workstation.
        ui::inform(kCodeMissing);
        annuler();
        return;
    }
    showRow();
    // Set last, once showRow has put the number into shown_, which targetAccount returns from now
    // on.
    cardView_ = true;
}

void QV_plan::editer() {
    try {
        // The window closes afterwards whether the print was made, declined or failed.
        if (list_print_dialog(this)) plan_print(Db1, print::current_printer());
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
    Rs1.close();
    close();
}

void QV_plan::quitter() {
    DBGrid1->clear();
    close();
}

}  // namespace kv::reference

/*
 * Maintains the codes of strlpp: free functions check, save and delete one code on a database
 * handle, and the window browses, edits and prints them. openList() is the one place that replaces
 * the current query; it opens Rs1 for the card, the moves and the print, and Data1 for the grid,
 * so the two keep separate positions. The company decides at construction whether prices are kept,
 * and with that which grid is used. Adding and changing set global flags that cmdValide_Click()
 * reads, and cmdAnnule_Click() brings the full list back after a save, a deletion or a cancel.
 */
#include "reference/QV_parlpp.h"

#include "platform/print/printer.h"
#include "platform/ui/widgets.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "reference/list_print.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace kv::reference {
namespace {

// Both queries end on rowid, so that if a code were stored twice, saving and deleting would act on
// the same first row.
const QString kAllByCode = QStringLiteral("select * from strlpp order by lpp_code, rowid");
const QString kOneCode = QStringLiteral("select * from strlpp where lpp_code = ? order by rowid");
// The columns of DBGrid2 and the field each one sorts by.
const std::array<const char*, 5> kSortFields = {"lpp_code", "lpp_ancien", "lpp_tips", "lpp_lib", "lpp_ttc"};

// The busy pointer for the length of a handler.
struct BusyPointer {
    // Tied to the scope, so the pointer comes back on each of the early returns of
    // cmdValide_Click().
    BusyPointer() { ui::busy_pointer(); }
    ~BusyPointer() { ui::default_pointer(); }
};

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// The existence test, the comparison with the loaded card and the write share one transaction, so
// they act as a unit. An outcome other than Write is returned before the row is touched, and the
// caller turns it into a message.
ValidateOutcome save_lpp_code(const db::Database& master, const LppEntry& entry, bool adding,
                              const data::LoadedCard* loaded) {
    return db::in_transaction(master, [&] {
    db::Recordset rs = master.openRecordset(kOneCode, {entry.code});
    const ValidateOutcome outcome = list_validate(!rs.eof(), adding, !adding);
    if (outcome != ValidateOutcome::Write) return outcome;
    // Throws data::CardChanged when the stored row is no longer the one that was shown. It stands
    // before edit(), so nothing of the entry has been set by then. An addition, or a null card,
    // skips the comparison.
    if (!adding && loaded) loaded->check(master);
    if (adding) {
        rs.addNew();
    } else {
        rs.edit();
    }
    rs.setValue(QStringLiteral("lpp_code"), entry.code);
    rs.setValue(QStringLiteral("lpp_ancien"), entry.ancien);
    rs.setValue(QStringLiteral("lpp_lib"), entry.label);
    // With no price in the entry, as for a company that keeps no tariffs, a change leaves the
    // stored lpp_ttc alone.
    if (entry.price) rs.setValue(QStringLiteral("lpp_ttc"), *entry.price);
    rs.update();
    return outcome;
    });
}

// Records the row as it was shown, for save_lpp_code() to compare with later. The price takes part
// only when the card shows it: otherwise another desk's new price would block an operator who
// neither sees nor writes it.
data::LoadedCard lpp_card(const db::Recordset& row, bool withPrice) {
    QStringList fields{QStringLiteral("lpp_ancien"), QStringLiteral("lpp_lib")};
    if (withPrice) fields << QStringLiteral("lpp_ttc");
    data::LoadedCard card(data::CardName::masculine(QStringLiteral("Le code LPP ") + row.text("lpp_code")));
    return card.add(row, QStringLiteral("strlpp"), {QStringLiteral("lpp_code")}, fields);
}

// Returns the first reason to refuse the entry, or an empty text. The form of the code is asked
// only of a code not stored yet; a known one gets the plain text test, so that its label can still
// be corrected whatever its form. The label flag tells the caller which box to go to: true for the
// label, false for the code.
QString lpp_refusal(const db::Database& master, const LppEntry& entry, bool* label) {
    if (label) *label = false;
    const bool known = !master.openRecordset(kOneCode, {entry.code}).eof();
    const QString box = QStringLiteral("Code");
    if (QString why = known ? text_refusal(box, entry.code) : code_refusal(box, entry.code, kLppCodeForm); !why.isEmpty())
        return why;
    const QString why = text_refusal(QStringLiteral("Libellé"), entry.label);
    if (label) *label = !why.isEmpty();
    return why;
}

// Removes the first matching row, and returns false when the code is not stored.
bool delete_lpp_code(const db::Database& master, const QString& code) {
    db::Recordset rs = master.openRecordset(kOneCode, {code});
    if (rs.eof()) return false;
    rs.deleteCurrent();
    return true;
}

bool company_keeps_tariffs(const QString& companyCode) { return companyCode != QStringLiteral("CH"); }

// The coded-list window tests the same two companies before its own print.
bool company_prints_without_dialog(const QString& companyCode) {
    return companyCode == QStringLiteral("KQ") || companyCode == QStringLiteral("CH");
}

// Two decimals and no thousands spaces, so 1234.5 gives "1234,50", a text that is parsed again
// when the box is left or the entry validated.
QString lpp_entry_price(double value) { return ui::format_number(value, 2); }

// Groups the whole part by thousands: -1234567.5 is first "-1234567,50", the sign is set aside,
// spaces go in at 4 then at 1, and the result is "-1 234 567,50". Working from the right keeps the
// remaining positions valid. The sign must be off first, or "-123" would become "- 123".
QString lpp_print_price(double value) {
    const QString plain = ui::format_number(value, 2);  // "-1234,50"
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits = plain.mid(negative ? 1 : 0);
    const int comma = digits.indexOf(QLatin1Char(','));
    QString whole = digits.left(comma);
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(' '));
    return (negative ? QStringLiteral("-") : QString()) + whole + digits.mid(comma);
}

// ---------------------------------------------------------------------------------------------

QV_parlpp::QV_parlpp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("QV_parlpp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Les Codes LPP"));
    // Both values are set before openAll(), which reaches grid() and so needs tariffs_ to know
    // which grid to bind.
    company_ = gv().cod_ste;
    tariffs_ = company_keeps_tariffs(company_);
    build();
    // A database that does not open is reported and the window still appears. Rs1 is then not
    // open, and hasCurrent() answers false.
    try {
        Db1 = db::Database::open(QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")),
                                 db::OpenMode::Shared);
        DBGrid1->setVisible(!tariffs_);
        gridBox2_->setVisible(tariffs_);
        Label2->setVisible(tariffs_);
        txtttc->setVisible(tariffs_);
        openAll();
        if (Rs1.eof()) bars_.disableForEmptyTable();
        gv().aig_ajout_par = 0;
        gv().aig_modif_par = 0;
        ui::default_pointer();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Releases in the reverse order of use: the grids let go of their rows, then the recordsets close,
// then the database.
QV_parlpp::~QV_parlpp() {
    DBGrid1->clear();
    DBGrid2->clear();
    Rs1.close();
    Data1.close();
    Db1.close();
}

void QV_parlpp::build() {
    auto* root = new QVBoxLayout(this);

    gridBox2_ = new QGroupBox(QStringLiteral("RELATIONS TIPS ET LPP"), this);
    gridBox2_->setObjectName(QStringLiteral("FrameDBGrid2"));
    auto* box2 = new QVBoxLayout(gridBox2_);
    DBGrid2 = new ui::DataGrid(gridBox2_);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setMinimumWidth(790);  // the five columns of a code side by side
    DBGrid2->setColumns({{QStringLiteral("lpp_code"), QStringLiteral("LPP"), 80},
                         {QStringLiteral("lpp_ancien"), QStringLiteral("Ancien LPP"), 80},
                         {QStringLiteral("lpp_tips"), QStringLiteral("TIPS"), 80},
                         {QStringLiteral("lpp_lib"), QStringLiteral("Libellé"), 420},
                         {QStringLiteral("lpp_ttc"), QStringLiteral("P.TTC"), 80}});
    // Cells are written from the grid itself and do not pass through lpp_refusal() or
    // save_lpp_code(), so the cell check below stands in for them. New codes come only from the
    // card.
    DBGrid2->setEditable(true);
    DBGrid2->setAllowAddNew(false);
    // A code changed in its cell takes the form of a reimbursement code, as on the card.
    DBGrid2->setCellCheck([](const QString& field, const QVariant& value) {
        // An empty answer accepts the value. The form is asked here of whatever code is typed,
        // while lpp_refusal() asks it only of codes not yet stored.
        if (field == QLatin1String("lpp_code")) return code_refusal(QStringLiteral("LPP"), value.toString(), kLppCodeForm);
        if (field == QLatin1String("lpp_ttc")) return QString();
        return text_refusal(field == QLatin1String("lpp_lib") ? QStringLiteral("Libellé") : field == QLatin1String("lpp_ancien") ? QStringLiteral("Ancien LPP") : QStringLiteral("TIPS"),
                            value.toString());
    });
    kv::bind_grid(DBGrid2, QStringLiteral("strlpp"));  // cells take at most their fields' sizes
    box2->addWidget(DBGrid2);
    root->addWidget(gridBox2_, 1);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("lpp_code"), QStringLiteral("LPP"), 80, false},
                         {QStringLiteral("lpp_lib"), QStringLiteral("Libellé"), 500, false}});
    DBGrid1->setEditable(false);
    root->addWidget(DBGrid1, 1);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* card = new QGridLayout(Frame1);
    Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("Code"), Frame1);
    Txtcod = ui::make_edit(QStringLiteral("Txtcod"), 7, Frame1);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("Ancien LPP : "), Frame1);
    txtcode_ancien = ui::make_edit(QStringLiteral("txtcode_ancien"), 7, Frame1);
    // Stays hidden and outside the layout: the operator reads the former code in Label3, and this
    // box carries the value that cmdValide_Click() writes back.
    txtcode_ancien->hide();
    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Prix de vente TTC"), Frame1);
    txtttc = ui::make_edit(QStringLiteral("txtttc"), 0, Frame1);
    txtttc->setAlignment(Qt::AlignRight);
    txtttc->installEventFilter(this);
    Label4 = makeLabel(QStringLiteral("Label4"), QStringLiteral("Libellé"), Frame1);
    Txtlib = ui::make_edit(QStringLiteral("Txtlib"), 80, Frame1);
    card->addWidget(Label1, 0, 0);
    card->addWidget(Txtcod, 0, 1);
    card->addWidget(Label3, 0, 2);
    card->addWidget(Label2, 0, 3);
    card->addWidget(txtttc, 0, 4);
    card->addWidget(Label4, 1, 0);
    card->addWidget(Txtlib, 1, 1, 1, 4);
    // The boxes take at most what their fields hold.
    const std::pair<QLineEdit*, const char*> bound[] = {
        {Txtcod, "lpp_code"},
        {txtcode_ancien, "lpp_ancien"},
        {Txtlib, "lpp_lib"},
    };
    for (auto [box, field] : bound) kv::bind_box(box, QStringLiteral("strlpp"), QLatin1String(field));
    root->addWidget(Frame1);
    Frame1->hide();

    bars_ = ListBars::build(this, root, true);

    connect(bars_.cmdFirst, &QPushButton::clicked, this, [this] { cmdFirst_Click(); });
    connect(bars_.cmdLast, &QPushButton::clicked, this, [this] { cmdLast_Click(); });
    connect(bars_.CmdPrecede, &QPushButton::clicked, this, [this] { CmdPrecede_Click(); });
    connect(bars_.CmdSuivant, &QPushButton::clicked, this, [this] { CmdSuivant_Click(); });
    connect(bars_.CmdAjout, &QPushButton::clicked, this, [this] { CmdAjout_Click(); });
    connect(bars_.CmdModifier, &QPushButton::clicked, this, [this] { CmdModifier_Click(); });
    connect(bars_.CmdSupprime, &QPushButton::clicked, this, [this] { CmdSupprime_Click(); });
    connect(bars_.CmdQuitte, &QPushButton::clicked, this, [this] {
        // The grid is emptied before the recordset that feeds it is closed.
        grid()->clear();
        Data1.close();
        close();
    });
    connect(bars_.cmdValide, &QPushButton::clicked, this, [this] { cmdValide_Click(); });
    connect(bars_.cmdAnnule, &QPushButton::clicked, this, [this] { cmdAnnule_Click(); });
    connect(bars_.Cmdvisu, &QPushButton::clicked, this, [this] { Cmdvisu_Click(); });
    connect(bars_.Cmdquit, &QPushButton::clicked, this, [this] {
        Rs1.close();
        close();
    });
    connect(bars_.Cmdimp, &QPushButton::clicked, this, [this] { Cmdimp_Click(); });

    for (ui::DataGrid* g : {DBGrid1, DBGrid2}) {
        connect(g, &ui::DataGrid::rowActivated, this, [this](int row) { rowActivated(row); });
        connect(g, &ui::DataGrid::writeFailed, this,
                [](const QString& message, int number) { aff_erreur(db::DbError(number, message)); });
    }
    // Only DBGrid2 sorts from its headers, since kSortFields follows the order of its columns. A
    // change to those columns must be made in both places.
    connect(DBGrid2, &ui::DataGrid::headerClicked, this, [this](int column, const QString&) { headerClicked(column); });
    resize(900, 560);
}

// list() is what is shown and hidden, grid() is what is bound. With tariffs they differ, because
// hiding DBGrid2 alone would leave its titled box empty on screen.
QWidget* QV_parlpp::list() const { return tariffs_ ? static_cast<QWidget*>(gridBox2_) : DBGrid1; }
ui::DataGrid* QV_parlpp::grid() const { return tariffs_ ? DBGrid2 : DBGrid1; }

// The current list and the grid's query, opened together on the same text.
void QV_parlpp::openList(const QString& sql, const QVariantList& params) {
    // Two recordsets on one query let the moves, the search and the print advance Rs1 without
    // moving the grid. The call discards the previous position of both, so a caller must read the
    // code it needs beforehand, as CmdModifier_Click() does.
    req_sql = sql;
    req_params = params;
    Rs1 = Db1.openRecordset(sql, params);
    Data1 = Db1.openRecordset(sql, params);
    grid()->bind(Data1);
}

void QV_parlpp::openAll() { openList(kAllByCode); }

// To be asked before reading a field of Rs1: it is false when the list is closed or empty, and
// when a move has passed either end.
bool QV_parlpp::hasCurrent() const { return Rs1.isOpen() && !Rs1.eof() && !Rs1.bof(); }

// A blank card is not wholly empty: "-" means no former code, and "0" is a price that can be
// parsed, so a price left untouched does not stop the validation.
void QV_parlpp::efface_lpp() {
    Txtcod->clear();
    Txtlib->clear();
    txtcode_ancien->setText(QStringLiteral("-"));
    txtttc->setText(QStringLiteral("0"));
    Label3->setText(QStringLiteral("Ancien LPP : ") + txtcode_ancien->text());
}

// Starting from a blank card means that a null field shows the blank card's value and not that of
// the row shown before.
void QV_parlpp::affiche_lpp() {
    efface_lpp();
    if (!hasCurrent()) return;  // no current code: the boxes stay empty
    Txtcod->setText(Rs1.text(QStringLiteral("lpp_code")));
    // A code stored without a former code shows as one that replaced none.
    const QVariant ancien = Rs1.value(QStringLiteral("lpp_ancien"));
    txtcode_ancien->setText(ancien.isNull() ? QStringLiteral("-") : ancien.toString());
    Label3->setText(QStringLiteral("Ancien LPP : ") + txtcode_ancien->text());
    const QVariant label = Rs1.value(QStringLiteral("lpp_lib"));
    if (!label.isNull()) Txtlib->setText(label.toString());
    if (tariffs_) {
        const QVariant price = Rs1.value(QStringLiteral("lpp_ttc"));
        if (!price.isNull()) txtttc->setText(lpp_entry_price(Rs1.number(QStringLiteral("lpp_ttc"))));
    }
}

// Puts the price in its two-decimal form on entering and on leaving the box, so "12,5" becomes
// "12,50". A text that is not a number is left for cmdValide_Click() to refuse. The event is still
// passed on, because the box needs its focus events for the cursor.
bool QV_parlpp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtttc && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (const auto value = ui::parse_number(txtttc->text())) txtttc->setText(lpp_entry_price(*value));
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Moving ---------------------------------------------------------------------------------

void QV_parlpp::cmdFirst_Click() {
    // The four moves work alike: list_browse() moves Rs1 and the card is redrawn only when it
    // answers true. The grid's own selection does not follow.
    try {
        if (list_browse(Rs1, Browse::First)) affiche_lpp();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_parlpp::CmdPrecede_Click() {
    try {
        if (list_browse(Rs1, Browse::Previous)) affiche_lpp();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_parlpp::cmdLast_Click() {
    try {
        if (list_browse(Rs1, Browse::Last)) affiche_lpp();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_parlpp::CmdSuivant_Click() {
    try {
        if (list_browse(Rs1, Browse::Next)) affiche_lpp();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// ---- Entry ----------------------------------------------------------------------------------

void QV_parlpp::CmdAjout_Click() {
    // Rs1 stays where it was. card_ may still hold an earlier code, which does no harm since
    // save_lpp_code() ignores it when adding.
    efface_lpp();
    gv().aig_ajout_par = -1;
    gv().aig_modif_par = 0;
    bars_.showEntryView(list(), Frame1);
    ui::default_pointer();
    Txtcod->setFocus();
}

// The code is read before openList() replaces Rs1. Narrowing the list to that code reads the row
// afresh, and card_ then records what the operator is shown, for the comparison at save time.
void QV_parlpp::CmdModifier_Click() {
    try {
        if (!hasCurrent()) return;
        const QString code = Rs1.text(QStringLiteral("lpp_code"));
        openList(kOneCode, {code});
        affiche_lpp();
        if (hasCurrent()) card_ = lpp_card(Rs1, tariffs_);
        gv().aig_ajout_par = 0;
        gv().aig_modif_par = -1;
        bars_.showEntryView(list(), Frame1);
        Txtlib->setFocus();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Goes from a grid row to its card in three steps: take the code from the grid, find it again in
// Rs1, then let CmdModifier_Click() open it for a change. The code must be read first, because
// openList() binds the grid again and the row number loses its meaning.
void QV_parlpp::rowActivated(int row) {
    try {
        const QString code = grid()->valueAt(row, QStringLiteral("lpp_code")).toString();
        Txtcod->setText(code);
        bars_.showCardView(list(), Frame1);
        openList(QStringLiteral("select * from strlpp order by rowid"));
        if (Rs1.eof()) return;
        // Ends either on the matching row or past the last one; the eof() test after the loop
        // tells the two apart.
        for (Rs1.moveFirst(); !Rs1.eof(); Rs1.moveNext()) {
            if (Rs1.text(QStringLiteral("lpp_code")) == code) break;
        }
        // A code that is no longer stored (its cell was changed meanwhile): back to the list.
        if (Rs1.eof()) {
            cmdAnnule_Click();
            return;
        }
        affiche_lpp();
        CmdModifier_Click();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// A column name cannot be a query parameter, so it comes from the fixed kSortFields, after a range
// check on the index. Column 4, for instance, gives "order by lpp_ttc, rowid".
void QV_parlpp::headerClicked(int column) {
    if (column < 0 || column >= static_cast<int>(kSortFields.size())) return;
    try {
        openList(QStringLiteral("select * from strlpp order by %1, rowid")
                     .arg(QString::fromLatin1(kSortFields[static_cast<size_t>(column)])));
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// The checks on the boxes come first, then lpp_refusal(), which reads the database, then the save.
// Each refusal returns with the typed text intact and the focus on the box concerned.
void QV_parlpp::cmdValide_Click() {
    BusyPointer busy;
    try {
        if (Txtcod->text().isEmpty()) {
            ui::inform(kCodeRequired);
            Txtcod->setFocus();
            return;
        }
        if (Txtlib->text().isEmpty()) {
            ui::inform(kLabelRequired);
            Txtlib->setFocus();
            return;
        }
        LppEntry entry;
        entry.code = Txtcod->text();
        entry.ancien = txtcode_ancien->text();
        entry.label = Txtlib->text();
        if (tariffs_) {
            // Without tariffs this is skipped, and the entry goes to the save with no price, which
            // is a valid state there. With tariffs, a text that is not a number is refused.
            entry.price = ui::parse_number(txtttc->text());
            if (!entry.price) {
                ui::inform(kPriceInvalid);
                txtttc->setFocus();
                return;
            }
        }
        bool onLabel = false;
        if (const QString why = lpp_refusal(Db1, entry, &onLabel); !why.isEmpty()) {
            ui::inform(why);
            (onLabel ? Txtlib : Txtcod)->setFocus();
            return;
        }
        const bool adding = gv().aig_ajout_par != 0;
        ValidateOutcome outcome = ValidateOutcome::Write;
        try {
            outcome = save_lpp_code(Db1, entry, adding, &card_);
        } catch (const data::CardChanged& changed) {
            // Another desk saved it since it was shown: shown again as it is stored.
            ui::inform(changed.text());
            openList(kOneCode, {entry.code});
            if (!hasCurrent()) return cmdAnnule_Click();
            affiche_lpp();
            // Renewed along with the boxes: compared with the old card, the next validation would
            // be refused again.
            card_ = lpp_card(Rs1, tariffs_);
            Txtlib->setFocus();
            return;
        }
        switch (outcome) {
        case ValidateOutcome::Exists:
            ui::inform(kCodeExists);
            break;
        case ValidateOutcome::Missing:
            ui::inform(kCodeMissing);
            break;
        case ValidateOutcome::Write:
            ui::inform(kLppReminder);
            break;
        }
        // Reached after Exists and Missing as well as after Write, so each of these outcomes
        // closes the entry and returns to the list.
        cmdAnnule_Click();
    } catch (const std::exception& e) {
        aff_erreur(e);  // the entry stays open, so that it can be corrected
    }
}

// The code comes from the grid's current row, since Rs1 has a position of its own, and it is read
// before openList() narrows the list. cmdAnnule_Click() runs after a yes or a no, which also
// restores the full list.
void QV_parlpp::CmdSupprime_Click() {
    try {
        if (ui::ask_yes_no(kDeleteQuestion)) {
            const QString code = grid()->currentText(QStringLiteral("lpp_code"));
            openList(kOneCode, {code});
            if (!Rs1.eof()) Rs1.deleteCurrent();
        }
        cmdAnnule_Click();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// The list is read again before the flags are cleared, so a failed read leaves the entry open in
// the mode it had.
void QV_parlpp::cmdAnnule_Click() {
    try {
        openAll();
        gv().aig_ajout_par = 0;
        gv().aig_modif_par = 0;
        ui::default_pointer();
        bars_.showListView(list(), Frame1);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// ---- Printing -------------------------------------------------------------------------------

void QV_parlpp::Cmdvisu_Click() { bars_.showPrintChoice(Frame1); }

// Prints the rows of Rs1 in the order of the last query, so a sort made from a header carries over
// to paper. The window closes afterwards, whether the print went through, failed or was declined
// in the dialog.
void QV_parlpp::Cmdimp_Click() {
    try {
        if (!company_prints_without_dialog(company_) && !list_print_dialog(this)) {
            Rs1.close();
            close();
            return;
        }
        print::Printer& p = print::current_printer();
        p.setOrientation(1);
        // An empty list prints nothing, not even the page head.
        if (Rs1.isOpen() && Rs1.recordCount() > 0) {
            ListPrint page(p, QStringLiteral("LISTE DES LPP"), 15000);
            Rs1.moveFirst();
            page.pageHead();
            const auto at = [&p](double x, double y, const QString& text) {
                p.setCurrentX(x);
                p.setCurrentY(y);
                p.print(text);
            };
            while (!Rs1.eof()) {
                p.setFontSize(7);
                // Asked once per row, so that the fields of a code share the same height on the
                // page.
                const double y = page.nextLine();
                at(0, y, Rs1.text(QStringLiteral("lpp_code")));
                at(900, y, Rs1.text(QStringLiteral("lpp_ancien")));
                // A code without a price leaves the column blank instead of showing a zero.
                if (tariffs_ && !Rs1.value(QStringLiteral("lpp_ttc")).isNull())
                    at(2000, y, lpp_print_price(Rs1.number(QStringLiteral("lpp_ttc"))));
                at(3000, y, Rs1.text(QStringLiteral("lpp_lib")).trimmed());
                Rs1.moveNext();
                // Called only when another row follows; after the last one comes the closing rule.
                if (!Rs1.eof()) page.afterRow();
            }
            page.closingRule(7);
            p.endDoc();
        }
        p.setOrientation(1);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    Rs1.close();
    close();
}

}  // namespace kv::reference

// The return-note window: load, browsing over the notes, search by number and by supplier,
// display, the header of a new note, deletion of a note and the hand-off to printing.
#include "purchasing/QV_gesbon.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "purchasing/gesbon_store.h"
#include "purchasing/order_rules.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"

#include <QDate>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::purchasing {

// build() runs before load(), which already fills boxes and hides grids. open_print is also set
// first; Cmdedt_Click checks that it holds something before calling it.
QV_gesbon::QV_gesbon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_gesbon"));
    // The widget deletes itself once closed, so it must be created with new, and no pointer to it
    // may be used after CmdQuitte_Click.
    setAttribute(Qt::WA_DeleteOnClose);
    open_print = [] { WindowRegistry::instance().open(QStringLiteral("QV_edtfou")); };
    build();
    init_feuille(this, QStringLiteral("Gestion des Bons de retour Fournisseurs"));
    trapped([this] { load(); });
}

QV_gesbon::~QV_gesbon() = default;

// A null, hidden or disabled target is ignored, so callers may name a box whose frame is not on
// screen; the focus then stays where it is. isVisible() is also false when a parent is hidden.
void QV_gesbon::focusTo(QWidget* w) {
    if (w && w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

// Focus handlers are dispatched from here rather than from subclassed boxes. The event is never
// swallowed: the base class result is returned, so the box still handles its own focus-in after
// this code.
bool QV_gesbon::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        trapped([&] {
            if (watched == txtno) {
                // The number of a note is never typed during an entry.
                if (modAjout) focusTo(Mskdatf);
                else if (modEdit) focusTo(txtrefc);
            } else if (watched == Mskdatf) {
                Mskdatf_GotFocus();
            } else if (watched == txtmon) {
                txtmon_GotFocus();
            } else if (watched == footer_.Txtrem || watched == footer_.Txtesc || watched == footer_.Txtacpt ||
                       watched == footer_.Txtexo || watched == footer_.Txtport) {
                footerBox_GotFocus(static_cast<QLineEdit*>(watched));
            } else if (watched == txtqte || watched == txtpx || watched == txtremx || watched == txtlg) {
                auto* box = static_cast<QLineEdit*>(watched);
                // Selected after the focus event, so that a mouse click does not undo it.
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
                // This immediate selection serves focus that arrives by keyboard or by code; the
                // queued one repeats it once the current event has been processed.
                box->selectAll();
            }
        });
    }
    return QWidget::eventFilter(watched, event);
}

// The order matters: both databases are opened before openList and bindCurrencies query them, and
// setMode(false, false) comes before cmdLast_Click, because affiche_bon chooses the totals and the
// options it shows from the mode.
void QV_gesbon::load() {
    const QDir data(gv().chemin_data);
    Db1 = db::Database::open(data.filePath(QStringLiteral("bonfou.mdb")));
    Db2 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    gv().typ_doc = QStringLiteral("BON");
    xdatjour = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    Txtrep->setText(QStringLiteral("BON"));
    typ_num = QStringLiteral("AJT");
    // Sorted by year and then number, the last record is the highest number of the latest year,
    // which is the note shown when the window opens.
    openList(QStringLiteral("fac_aa, fac_no"));
    bindCurrencies();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid7, DBGrid10, Frame2,
                                                      footer_.Frame4, Frmmaj, Frment, frmlig})
        w->hide();
    footer_.Cmdvalpied->hide();
    footer_.DBGrid8->hide();
    Frame1->show();
    Frmopt->show();
    Cmdvisupied->show();
    setMode(false, false);
    efface_entete();
    // With no note in the file, the blank header left by efface_entete stays on screen.
    if (Rs1.recordCount() > 0) cmdLast_Click();
    ui::default_pointer();
}

// The order is pasted into the SQL text, so it must be a column list written in the code, never
// something typed. It is kept in listOrder_ so that cmdvalide_Click can reopen the list the same
// way. Rs1 is replaced and its position lost: callers then go to a record with cmdLast_Click or
// cherche_bon.
void QV_gesbon::openList(const QString& order) {
    listOrder_ = order;
    Rs1 = Db1.openRecordset(QStringLiteral("select * from strcdee where fac_lg = 'ENT' order by %1, rowid").arg(order));
    enableBrowsing();
}

// The browsing buttons follow the list: a first note created makes them usable.
void QV_gesbon::enableBrowsing() {
    // Change and delete depend on the same count as the four moves, since both act on the note
    // shown.
    const bool any = Rs1.recordCount() > 0;
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, cmdsup}) b->setEnabled(any);
}

// The two members and the two global flags say the same thing and are changed together here; the
// globals use -1 for true and 0 for false. Both false means browsing, and the calls in this window
// never set both to true.
void QV_gesbon::setMode(bool adding, bool changing) {
    gv().aig_ajout_doc = adding ? -1 : 0;
    gv().aig_modif_doc = changing ? -1 : 0;
    modAjout = adding;
    modEdit = changing;
}

void QV_gesbon::cmdFirst_Click() {
    if (Rs1.recordCount() <= 0) return;
    Rs1.moveFirst();
    affiche_bon();
}

void QV_gesbon::CmdPrecede_Click() {
    if (Rs1.recordCount() <= 0 || Rs1.bof()) return;
    Rs1.movePrevious();
    // Stepping back from the first note lands before the list; moving to the first again leaves a
    // current record, so the same note is simply shown once more.
    if (Rs1.bof()) Rs1.moveFirst();
    affiche_bon();
}

void QV_gesbon::CmdSuivant_Click() {
    if (Rs1.recordCount() <= 0 || Rs1.eof()) return;
    Rs1.moveNext();
    // Same rule at the other end: on note 5 of 5, moveNext reaches eof and moveLast returns to
    // note 5.
    if (Rs1.eof()) Rs1.moveLast();
    affiche_bon();
}

void QV_gesbon::cmdLast_Click() {
    if (Rs1.recordCount() <= 0) return;
    Rs1.moveLast();
    affiche_bon();
}

// Only the boxes are emptied; Rs1 keeps its position. The search itself starts in txtno_LostFocus,
// once a number has been typed and the box is left.
void QV_gesbon::Cmdrec_Click() {
    DBGrid2->hide();
    efface_entete();
    focusTo(txtno);
}

void QV_gesbon::CmdQuitte_Click() { close(); }

// Resets the boxes to the defaults of a new note. The mode, Rs1 and the bl_ totals are not
// touched, which is why cmdajout_Click zeroes the totals itself.
void QV_gesbon::efface_entete() {
    for (QLineEdit* e : {txtno, txtdep, Txtclt, txtnom, Txtl1, Txtl2, txtl3, txtl4, txtl5, txtrefc, txtexp, Txtrglt})
        e->clear();
    lblmon->clear();
    // An empty date is what lets Mskdatf_GotFocus propose the current day for a new note.
    Mskdatf->setText(QString());
    footer_.Mskedat->setText(QString());
    Txtrep->setText(QStringLiteral("BON"));
    txtmon->setText(gv().mon_ste);
    for (QLineEdit* e : {footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtport, footer_.Txtexo})
        e->setText(QStringLiteral("0"));
    footer_.txtfco->setText(QStringLiteral("N"));
}

// Shows the current record of Rs1 without searching for it, so callers position the list first.
// The boxes are cleared beforehand so that nothing of the previous note remains where a column of
// this one is null.
void QV_gesbon::affiche_bon() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid7, DBGrid10, Frame2,
                                                      footer_.Frame4, Cmdclt})
        w->hide();
    Frame1->show();
    efface_entete();
    Lbltypdoc->setText(QStringLiteral("BON"));
    // With no current record the header stays blank and the grid of lines stays hidden.
    if (Rs1.eof() || Rs1.bof()) return;
    // A null column leaves the default set by efface_entete: a null fac_mon keeps the company's
    // currency. An empty string is not null and does replace the default.
    auto put = [this](QLineEdit* e, const char* f) {
        const QVariant v = Rs1.value(QString::fromLatin1(f));
        if (!v.isNull()) e->setText(v.toString());
    };
    txtno->setText(Rs1.text(QStringLiteral("fac_no")));
    txtaa->setText(Rs1.text(QStringLiteral("fac_aa")));
    // Keeps the header as it was when shown. cmdvalide_Click hands it to update_return_reference,
    // which can then refuse a note that has changed since.
    noteCard_ = return_header_card(Rs1);
    put(Txtclt, "fac_clt");
    put(txtnom, "fac_nom");
    put(Txtl1, "fac_l1");
    put(Txtl2, "fac_l2");
    put(txtl3, "fac_l3");
    put(txtl4, "fac_l4");
    put(txtl5, "fac_l5");
    put(txtrefc, "fac_refc");
    put(txtexp, "fac_exp");
    put(txtmon, "fac_mon");
    txtdep->setText(QStringLiteral("001"));
    const QVariant mode = Rs1.value(QStringLiteral("fac_rglt"));
    Txtrglt->setText(mode.isNull() ? QStringLiteral("01") : mode.toString());
    // The footer as stored.
    const std::pair<QLineEdit*, const char*> amounts[] = {{footer_.Txtrem, "fac_rem"},
                                                          {footer_.Txtesc, "fac_esc"},
                                                          {footer_.Txtacpt, "fac_acpt"},
                                                          {footer_.Txtexo, "fac_exo"},
                                                          {footer_.Txtport, "fac_port"}};
    // Amounts pass through a number and money_text instead of being copied as stored text; a null
    // one leaves the "0" of the cleared footer.
    for (const auto& [box, field] : amounts) {
        const QVariant v = Rs1.value(QString::fromLatin1(field));
        if (!v.isNull()) box->setText(money_text(v.toDouble()));
    }
    put(footer_.txtfco, "fac_fco");
    const QString due = Rs1.text(QStringLiteral("fac_ech"));
    if (ui::parse_french_date(due).isValid()) footer_.Mskedat->setText(due);
    if (footer_.txtfco->text() == QStringLiteral("O")) footer_.Option2_0->setChecked(true);
    // During an entry the totals are those of the entry; browsing, those stored.
    if (!modAjout && !modEdit) {
        bl_ht = Rs1.number(QStringLiteral("fac_ht"));
        bl_port = Rs1.number(QStringLiteral("fac_port"));
        bl_exo = Rs1.number(QStringLiteral("fac_exo"));
    }
    const QString date = Rs1.text(QStringLiteral("fac_datf"));
    // The box and its sort key are set together, and only from a stored date that can be read.
    if (ui::parse_french_date(date).isValid()) {
        Mskdatf->setText(date);
        xjour = ui::date_sort_key(date);
    }
    // A code absent from strmonnaie gives an empty label here, not an error.
    lblmon->setText(Db2.scalar(QStringLiteral("select mon_lib from strmonnaie where mon_cle = ?"), {txtmon->text()}).toString());
    // Lines are sought by number and year together, as the same number can belong to several
    // years. Lines numbered '000' are left out of the grid, and rowid settles the order of lines
    // sharing a number.
    Rs2 = Db1.openRecordset(QStringLiteral("select * from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000' "
                                           "order by fac_no, fac_lg, rowid"),
                            {txtno->text(), txtaa->text()});
    placeholderInList_ = false;
    DBGrid2->bind(Rs2);
    DBGrid2->show();
    Cmdvisupied->show();
    if (!modAjout && !modEdit) Frmopt->show();
}

// Walks the list comparing numbers as text, so txtno must hold the number in its stored form. On
// success the note becomes the current record of Rs1 and is displayed. On failure a message is
// given, the last note is shown in its place, which also rewrites txtno, and false is returned.
bool QV_gesbon::cherche_bon() {
    // The notes as they stand in the file: one deleted at another desk is not found.
    Rs1.requery();
    for (Rs1.moveFirst(); !Rs1.eof(); Rs1.moveNext())
        if (Rs1.text(QStringLiteral("fac_no")) == txtno->text()) {
            affiche_bon();
            return true;
        }
    ui::inform(QStringLiteral("N° inconnu"));
    cmdLast_Click();
    return false;
}

// Searches by number, while browsing only: during an entry the number belongs to the note being
// typed. An empty box passes the focus to the supplier code, the other way to search.
void QV_gesbon::txtno_LostFocus() {
    if (modAjout || modEdit) return;
    if (txtno->text().trimmed().isEmpty()) {
        focusTo(Txtclt);
        return;
    }
    // A click that left the box acts only on the note shown when it was made: once the number
    // is refused or names another one, the click stops at the message.
    const qint64 shown = Rs1.isOpen() && !Rs1.eof() && !Rs1.bof() ? Rs1.rowId() : -1;
    txtno->setText(six_digits(txtno->text()));
    // If row 7 is shown and the number typed leads back to row 7, the click goes through. If it
    // leads to row 9, is unknown, or nothing was shown before, the click is cancelled.
    if (!cherche_bon() || shown < 0 || Rs1.rowId() != shown) ui::void_click();
}

// Uses its own recordset, so the browsing list Rs1 keeps its position while the supplier's notes
// are displayed. A supplier without notes brings back the last note.
void QV_gesbon::liste_bons_fou() {
    db::Recordset rs = Db1.openRecordset(
        QStringLiteral("select * from strcdee where fac_lg = 'ENT' and fac_clt = ? order by rowid"), {Txtclt->text()});
    if (rs.recordCount() == 0) {
        ui::inform(QStringLiteral(" Aucun document pour ce fournisseur"));
        cmdLast_Click();
        return;
    }
    DBGrid1->bind(rs);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frmopt, Frmmaj, Frment, frmlig, DBGrid2}) w->hide();
    DBGrid1->show();
}

// The choice goes through the same search as a typed number, so the list is read again and
// affiche_bon hides this grid and brings the header back.
void QV_gesbon::DBGrid1_RowActivated(int row) {
    txtno->setText(DBGrid1->valueAt(row, QStringLiteral("fac_no")).toString());
    cherche_bon();
}

// Looks up the code in Txtclt and serves two purposes: when browsing it lists the supplier's
// notes, during an entry it copies name and address into the header. False means only that the
// code is unknown, and the box has then been emptied.
bool QV_gesbon::lit_fournisseur() {
    db::Recordset f = Db2.openRecordset(QStringLiteral("select * from strfournis where fou_cod = ? order by rowid"), {Txtclt->text()});
    if (f.eof()) {
        Txtclt->clear();
        ui::inform(QStringLiteral("Ce code n'existe pas"));
        return false;
    }
    // The supplier exists, so the answer is true even if liste_bons_fou found no note for it.
    if (!modAjout && !modEdit) {
        liste_bons_fou();
        return true;
    }
    // Set before the copy so that a null fou_exp leaves "N".
    txtexp->setText(QStringLiteral("N"));
    const std::pair<QLineEdit*, const char*> fields[] = {{txtnom, "fou_nom"}, {Txtl1, "fou_l1"}, {Txtl2, "fou_l2"},
                                                         {txtl3, "fou_l3"},   {txtl4, "fou_l4"}, {txtl5, "fou_l5"},
                                                         {txtexp, "fou_exp"}};
    for (const auto& [e, name] : fields) {
        const QVariant v = f.value(QString::fromLatin1(name));
        if (!v.isNull()) e->setText(v.toString());
    }
    return true;
}

// The supplier is not looked up again while an existing note is being changed.
void QV_gesbon::Txtclt_LostFocus() {
    if (modEdit || Txtclt->text().trimmed().isEmpty()) return;
    Txtclt->setText(six_digits(Txtclt->text()));
    if (modAjout) {
        // When the code is unknown, lit_fournisseur has emptied the box; leaving it again then
        // stops at the first test above instead of repeating the message.
        if (lit_fournisseur()) focusTo(txtrefc);
        else focusTo(Txtclt);
        return;
    }
    lit_fournisseur();
}

void QV_gesbon::Mskdatf_GotFocus() {
    if (modAjout && Mskdatf->isEmpty()) Mskdatf->setText(xdatjour);
    Mskdatf->selectAll();
}

// An invalid or empty date brings the focus back to the box. xjour is updated only from a valid
// date, so it never receives a key built from a half-typed one.
void QV_gesbon::Mskdatf_LostFocus() {
    if (!Mskdatf->isValidDate()) {
        focusTo(Mskdatf);
        return;
    }
    xjour = ui::date_sort_key(Mskdatf->text());
}

// Prepares an empty header only: nothing is written to the files and no number is taken until
// cmdvalide_Click.
void QV_gesbon::cmdajout_Click() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, Frame2, footer_.Frame4,
                                                      Frmopt, Frmmaj, frmlig})
        w->hide();
    Frame1->show();
    Frment->show();
    Cmdclt->show();
    Cmdvisupied->show();
    efface_entete();
    bl_ht = bl_port = bl_exo = 0;
    // The mode is set before the focus moves to the date, because Mskdatf_GotFocus proposes the
    // current day only when modAjout is true.
    setMode(true, false);
    Lbltypdoc->setText(QStringLiteral("BON"));
    focusTo(Mskdatf);
}

// The entry is identified by its kind and the number in txtno, so that box must already hold the
// note concerned. notDone is the caller's wording of what is not carried out.
bool QV_gesbon::heldElsewhere(const QString& notDone) const {
    return held_at_another_desk({data::entry_kinds::returnNote, txtno->text()}, notDone);
}

void QV_gesbon::CmdModifier_Click() {
    if (Rs1.eof() || Rs1.bof() || txtno->text().isEmpty()) return;
    // A note marked "T" has been transferred and can no longer be changed.
    if (Rs1.text(QStringLiteral("fac_cpt")) == QStringLiteral("T")) {
        ui::inform(QStringLiteral("Document transféré non modifiable"));
        return;
    }
    // Typed at another desk: it is not changed here.
    if (heldElsewhere(QStringLiteral("il n'est pas modifiable ici."))) return;
    // The entry is recorded before the mode changes: if recording fails, the window is still
    // browsing and nothing has to be undone. It ends in cmdannule_Click, or in cmdvalide_Click
    // when the change is refused.
    if (!entry_.record({data::entry_kinds::returnNote, txtno->text()})) return;
    footer_.Frame4->hide();
    setMode(false, true);
    Frmopt->hide();
    Frment->show();
    ui::inform(QStringLiteral("modifs possibles : ref/lignes "));
    focusTo(txtrefc);
}

// The name typed, trimmed, is sought at the beginning of the suppliers' names (without regard
// to case); the text reaches the query as a bound value, never as SQL or a pattern.
void QV_gesbon::txtnom_LostFocus() {
    // The name is used for searching only when no supplier code is given; "000000" counts as none.
    // Otherwise a name edited by hand would open the list each time the box is left.
    if (!Txtclt->text().trimmed().isEmpty() && Txtclt->text() != QStringLiteral("000000")) return;
    const QString name = txtnom->text().trimmed();
    // Typing "bois" compares the first 4 characters of each name, so "BOIS ET FER" is found. A "%"
    // is an ordinary character here. An empty name compares zero characters and lists every
    // supplier that has a name. SQLite's nocase ignores case for unaccented letters only.
    Rs3 = Db2.openRecordset(QStringLiteral("select * from strfournis where substr(fou_nom, 1, ?) = ? collate nocase "
                                           "order by fou_nom, rowid"),
                            {static_cast<int>(name.size()), name});
    if (Rs3.recordCount() == 0) {
        // The header stays on screen: an empty list would leave no way back to it.
        ui::inform(QStringLiteral("Aucun fournisseur de ce nom"));
        return;
    }
    DBGrid3->bind(Rs3);
    Frame1->hide();
    DBGrid3->show();
    DBGrid3->setFocus(Qt::OtherFocusReason);
}

void QV_gesbon::txtmon_GotFocus() {
    if (txtmon->text().isEmpty()) txtmon->setText(gv().mon_ste);
    txtmon->selectAll();
}

// The rate of the currency into the counter-value field (the rate of "CHF" for a note in
// "EUR" of the company CH, its label unchanged); false for a code that is not in the table.
bool QV_gesbon::currencyLookup() {
    // The counter-value comes from the CHF row in this one case; lblmon is deliberately left
    // alone, as the note remains in EUR.
    if (gv().cod_ste == QStringLiteral("CH") && txtmon->text() == QStringLiteral("EUR")) {
        const QVariant chf = Db2.scalar(QStringLiteral("select mon_euro from strmonnaie where mon_cle = 'CHF' order by rowid"));
        if (chf.isValid() && !chf.isNull()) Txteur->setText(QString::number(chf.toDouble() * 100000, 'g', 15));
        return true;
    }
    db::Recordset rs = Db2.openRecordset(
        QStringLiteral("select mon_lib, mon_euro from strmonnaie where mon_cle = ? order by rowid"), {txtmon->text()});
    if (rs.eof()) return false;
    lblmon->setText(rs.text(QStringLiteral("mon_lib")));
    // The box holds the rate times 100000: 0.95 is shown as 95000. Fifteen significant digits are
    // asked for because the default of six would turn 1234567 into 1.23457e+06.
    Txteur->setText(QString::number(rs.number(QStringLiteral("mon_euro")) * 100000, 'g', 15));
    return true;
}

// An unknown currency code keeps the user in the box until a code from the table is entered.
void QV_gesbon::txtmon_LostFocus() {
    if (!currencyLookup()) focusTo(txtmon);
    bindCurrencies();
}

void QV_gesbon::bindCurrencies() {
    Rs7 = Db2.openRecordset(QStringLiteral("select * from strmonnaie order by rowid"));
    DBGrid7->bind(Rs7);
}

// The header gives way to the list of currencies; DBGrid7_RowActivated puts it back once a row is
// chosen.
void QV_gesbon::Cmdmon_Click() {
    if (!modAjout && !modEdit) return;
    Frame1->hide();
    bindCurrencies();
    DBGrid7->show();
    DBGrid7->setFocus(Qt::OtherFocusReason);
}

// Only the code and its label are taken from the row. The rate follows when currencyLookup runs,
// at the latest in cmdvalide_Click.
void QV_gesbon::DBGrid7_RowActivated(int row) {
    txtmon->setText(DBGrid7->valueAt(row, QStringLiteral("mon_cle")).toString());
    lblmon->setText(DBGrid7->valueAt(row, QStringLiteral("mon_lib")).toString());
    DBGrid7->hide();
    Frame1->show();
}

// Offers every supplier, without filtering on the name. The entry buttons in Frment are hidden
// along with the header and come back in DBGrid3_RowActivated.
void QV_gesbon::Cmdclt_Click() {
    if (!modAjout && !modEdit) return;
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, DBGrid2, DBGrid5, Frment}) w->hide();
    Rs3 = Db2.openRecordset(QStringLiteral("select * from strfournis order by rowid"));
    DBGrid3->bind(Rs3);
    DBGrid3->show();
    DBGrid3->setFocus(Qt::OtherFocusReason);
}

void QV_gesbon::DBGrid3_RowActivated(int row) {
    Txtclt->setText(DBGrid3->valueAt(row, QStringLiteral("fou_cod")).toString());
    const bool known = lit_fournisseur();
    if (!modAjout && !modEdit) {
        // Browsing: the supplier's notes are listed, or the note shown again.
        DBGrid3->hide();
        // If liste_bons_fou has just opened the list of notes, the header must stay hidden behind
        // it. isVisibleTo gives the grid's own state even while the window itself is not on
        // screen.
        if (!DBGrid1->isVisibleTo(this)) Frame1->show();
        return;
    }
    DBGrid3->hide();
    Frame1->show();
    Frment->show();
    // A supplier removed since the list was read is no longer known: its code has been emptied and
    // must be chosen again.
    focusTo(known ? static_cast<QWidget*>(txtrefc) : static_cast<QWidget*>(Txtclt));
}

// Validates the header and opens the entry of lines. Supplier, date and currency are checked
// before the first write, so a refusal here leaves the files unchanged. Both modes then end the
// same way, with the note read back and the line options shown.
void QV_gesbon::cmdvalide_Click() {
    if (Txtclt->text().trimmed().isEmpty()) {
        ui::inform(QStringLiteral("Fournisseur obligatoire"));
        focusTo(Txtclt);
        return;
    }
    if (!Mskdatf->isValidDate()) {
        ui::inform(QStringLiteral("Date invalide"));
        focusTo(Mskdatf);
        return;
    }
    // The currency must be known: its rate is the note's counter-value.
    const bool swissEuro = gv().cod_ste == QStringLiteral("CH") && txtmon->text() == QStringLiteral("EUR");
    const QVariant rate = Db2.scalar(QStringLiteral("select mon_euro from strmonnaie where mon_cle = ?"),
                                     {swissEuro ? QStringLiteral("CHF") : txtmon->text()});
    if (!rate.isValid()) {
        ui::inform(QStringLiteral("Monnaie inconnue : %1").arg(txtmon->text()));
        focusTo(txtmon);
        return;
    }
    // Brings label and rate on screen into line with the code just checked, in case the currency
    // box was never left.
    currencyLookup();
    if (modAjout) {
        ReturnHeader h;
        h.date = Mskdatf->text();
        h.supplier = Txtclt->text();
        h.name = txtnom->text();
        h.l1 = Txtl1->text();
        h.l2 = Txtl2->text();
        h.l3 = txtl3->text();
        h.l4 = txtl4->text();
        h.l5 = txtl5->text();
        h.reference = txtrefc->text();
        h.vatCode = txtexp->text().isEmpty() ? QStringLiteral("N") : txtexp->text();
        h.currency = txtmon->text();
        // Stored on the same scale as the box: a rate of 1 becomes 100000.
        h.rate = rate.toDouble() * 100000;
        qint64 row = 0;
        // The number is given by create_return_note, not by the user. The row it returns lets
        // pin_return_header designate exactly the header just created, and the last four
        // characters of the date are its year.
        txtno->setText(create_return_note(Db1, h, &row));
        header_ = pin_return_header(Db1, txtno->text(), h.date.right(4), row);
        // A desk that cannot record its entry does not start the note: it goes.
        if (!entry_.record({data::entry_kinds::returnNote, txtno->text()})) {
            delete_return_note(Db1, QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")), txtno->text(),
                               h.date.right(4));
            // The list is read again before cmdannule_Click, which shows its last record and would
            // otherwise rely on a list read before the deletion.
            openList(listOrder_);
            cmdannule_Click();
            return;
        }
        openList(listOrder_);
    } else if (modEdit) {
        try {
            // Of the whole header, only the reference is written for an existing note.
            update_return_reference(Db1, txtno->text(), txtaa->text(), txtrefc->text(), noteCard_);
        } catch (const data::CardChanged& refused) {
            // Another desk changed or removed it since it was shown: nothing of the boxes is
            // written, and it is shown again as it is stored.
            ui::inform(refused.text());
            entry_.end();
            // Browsing mode is restored before cherche_bon, so that affiche_bon loads the stored
            // totals and offers the browsing options again.
            setMode(false, false);
            Frment->hide();
            Frmopt->show();
            Cmdvisupied->show();
            cherche_bon();
            return;
        }
        // A change writes its lines under the header row it opened.
        header_ = pin_return_header(Db1, txtno->text(), txtaa->text());
    }
    // Reads the note back from the file and makes it the current record. The mode stays as it was,
    // so the entry goes on with the lines; showLineOptions comes last because affiche_bon
    // rearranges the panels.
    cherche_bon();
    showLineOptions();
}

void QV_gesbon::showLineOptions() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, DBGrid7, DBGrid10, Frame2,
                                                      footer_.Frame4, Frmopt, Frment, Frmmaj, Cmdclt})
        w->hide();
    Frame1->show();
    frmlig->show();
    DBGrid2->show();
    focusTo(Cmdajoutlig);
}

// Leaves an entry and returns to browsing. It deletes nothing by itself: in cmdvalide_Click the
// note that could not be recorded is removed beforehand.
void QV_gesbon::cmdannule_Click() {
    entry_.end();
    efface_entete();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid7, Frame2, Frmmaj, Frment})
        w->hide();
    footer_.Cmdvalpied->hide();
    footer_.DBGrid8->hide();
    Frame1->show();
    Frmopt->show();
    Cmdvisupied->show();
    // Must precede cmdLast_Click, since affiche_bon reads the stored totals only outside an entry.
    setMode(false, false);
    cmdLast_Click();
    focusTo(cmdajout);
}

void QV_gesbon::cmdsup_Click() {
    // The right to delete documents is checked here, whatever the buttons shown.
    // Only an explicit "O" grants the right: an empty or unknown value does not.
    if (gv().droit_supp_doc != QStringLiteral("O")) {
        ui::inform(QStringLiteral("Vous n'avez pas le droit de supprimer un document"));
        return;
    }
    // The number is empty after Cmdrec_Click or when the file holds no note.
    if (txtno->text().isEmpty()) return;
    if (heldElsewhere(QStringLiteral("il n'est pas supprimé."))) return;
    if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer ce bon ? "))) return;
    // Asked again once answered: another desk may have started typing it meanwhile.
    if (heldElsewhere(QStringLiteral("il n'est pas supprimé."))) return;
    ui::busy_pointer();
    // Three outcomes are told apart: no text means the note is deleted, a text is the reason for a
    // refusal, and an exception is a failure. The pointer is restored in each case before a
    // message appears.
    std::optional<QString> refused;
    try {
        refused = delete_return_note(Db1, QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")), txtno->text(),
                                     txtaa->text());
    } catch (const std::exception& e) {
        // A give-back the files refused (rolled back whole): said, the note kept.
        ui::default_pointer();
        aff_erreur(e);
        return;
    }
    ui::default_pointer();
    if (refused) {
        ui::inform(*refused);
        return;
    }
    // Reopening the list also refreshes the buttons: when the only note has gone, browsing, change
    // and deletion are disabled and the header stays blank.
    openList(QStringLiteral("fac_no"));
    efface_entete();
    DBGrid2->hide();
    cmdLast_Click();
}

void QV_gesbon::Cmdedt_Click() {
    if (Rs1.recordCount() <= 0 || txtno->text().isEmpty()) return;
    // Its print writes its totals: not while another desk types it.
    if (heldElsewhere(QStringLiteral("il n'est pas imprimé."))) return;
    GlobalContext& g = gv();
    g.typ_doc = QStringLiteral("BON");
    g.mode_edt = QStringLiteral("EDT");
    // First and last number are the same, so a single note is printed. These globals carry the
    // request and must be filled before open_print is called.
    g.num_deb = txtno->text();
    g.num_fin = txtno->text();
    if (open_print) open_print();
    // The note is read again, so that the display follows what the file now holds.
    cherche_bon();
}

}  // namespace kv::purchasing

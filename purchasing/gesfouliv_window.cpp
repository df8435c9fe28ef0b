// The delivery window: its load, the choice of the order (by number, from the open orders,
// through the supplier), the delivery date, the display of the order with its lines still to
// deliver, the registration of the delivery note, the end of a delivery and the balancing.
#include "purchasing/QV_gesfouliv.h"

#include "data/desk_work.h"
#include "data/schema.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/messages.h"
#include "purchasing/gesfouliv_import.h"
#include "purchasing/order_rules.h"
#include "shell/QV_variable.h"
#include "shell/desk_entry.h"

#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace kv::purchasing {

namespace {

// A database of the registry, given the tables an older installation's file lacks. Only the
// user's work database is made when it is absent: a company database absent was lost, and its
// opening names it (Database::open refuses a missing file) rather than make it anew empty.
db::Database gesfouliv_database(const QString& folder, const QString& file, bool workFile) {
    // Both callers and data::registry() look the database up by its bare file name, so a file
    // passed here must be one the registry describes: the schema pointer is used without a test.
    const QString path = QDir(folder).filePath(file);
    const data::DatabaseSchema* schema = data::registry().database(file);
    if (workFile && !QFileInfo::exists(path)) return data::create_database(path, *schema);
    db::Database d = db::Database::open(path);
    data::create_missing_tables(d, *schema);
    return d;
}

}  // namespace

// The mode is fixed once, here: "SOL" opens the window for balancing an order, and whatever else
// typ_doc holds gives the delivery mode "LIV". build() comes before load(), which fills, shows and
// hides the widgets. WA_DeleteOnClose makes closing destroy the object, which is why tell() and
// ask() check that it still exists after a message.
QV_gesfouliv::QV_gesfouliv(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_gesfouliv"));
    setAttribute(Qt::WA_DeleteOnClose);
    mode_ = gv().typ_doc == QStringLiteral("SOL") ? QStringLiteral("SOL") : QStringLiteral("LIV");
    build();
    init_feuille(this, QStringLiteral("Gestion des Livraisons Fournisseurs"));
    trapped([this] { load(); });
}

QV_gesfouliv::~QV_gesfouliv() = default;

// Opens the databases that the handlers share and puts the widgets in their starting state. The
// order tables are read through Db1, articles and suppliers through Db2, the register of delivery
// notes through Db3 and the desk's own work tables through Db5.
void QV_gesfouliv::load() {
    const GlobalContext& g = gv();
    chemin_bl = delivery_folder(g.chemin_app);
    fname = QDir(g.chemin_app).filePath(QStringLiteral("CHEMIN.BL"));
    txtfic->setText(chemin_bl);

    const QDir data(g.chemin_data);
    Db1 = db::Database::open(data.filePath(QStringLiteral("cdefou.mdb")));
    Db2 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    data::create_missing_tables(Db2, *data::registry().database(QStringLiteral("mondrel.mdb")));
    Db3 = gesfouliv_database(g.chemin_data, QStringLiteral("cptfou.mdb"), false);
    Db5 = data::open_desk_work_database(g.chemin_user, QStringLiteral("tri.mdb"), true);
    // Taken once, when the window opens: it is the latest delivery date that mskdatliv_LostFocus
    // accepts.
    xdatjour = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid8, DBGrid4}) w->hide();
    Frame1->show();
    cmdvalide->show();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdfin, Cmdint, Frame2, Frame3, Frame5, Frame6, Frame22,
                                                      lblcommande, lblfourniss, lblliv, lbldatliv})
        w->hide();
    Option1_0->setChecked(true);
    // Balancing needs neither a note number nor a delivery date. With txtnumliv hidden,
    // txtfou_LostFocus returns at once, so in this mode an order is reached by its number or
    // through the lists.
    if (mode_ == QStringLiteral("SOL"))
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, txtnumliv, mskdatliv, cmdvalide}) w->hide();
    lblmonnaie->setVisible(g.cod_ste == QStringLiteral("CH"));
    ui::default_pointer();
}

// A message box runs its own event loop, in which this window can be closed and deleted. The
// QPointer turns null in that case, and throwing Gone leaves the calling handler before it touches
// a destroyed member. Code that calls tell() must therefore run under guarded(), which catches
// Gone.
void QV_gesfouliv::tell(const QString& text) {
    const QPointer<QV_gesfouliv> self(this);
    ui::inform(text);
    if (!self) throw Gone{};
}

bool QV_gesfouliv::ask(const QString& text) {
    const QPointer<QV_gesfouliv> self(this);
    // The answer is kept in a local variable, so nothing of the object is read before the test
    // that it still exists.
    const bool yes = ui::ask_yes_no(text);
    if (!self) throw Gone{};
    return yes;
}

// Gone is caught inside the function given to trapped(), so the end of the window is never treated
// there as an error. Other exceptions pass on to trapped().
void QV_gesfouliv::guarded(const std::function<void()>& handler) {
    trapped([&] {
        try {
            handler();
        } catch (const Gone&) {
            // The window no longer exists: nothing more to do.
        }
    });
}

void QV_gesfouliv::focusTo(QWidget* w) {
    if (w && w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

// Entering a line edit selects its whole text, so that typing replaces it; the two boxes named
// first have handlers of their own instead. The event is only observed: the base class returns
// false and the widget still receives it.
bool QV_gesfouliv::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        guarded([&] {
            if (watched == txtdepstk) txtdepstk_GotFocus();
            else if (watched == txtdstestk) txtdstestk_GotFocus();
            else if (auto* box = qobject_cast<QLineEdit*>(watched)) box->selectAll();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void QV_gesfouliv::Option1_Click() { Frame6->setVisible(Option1_1->isChecked()); }

// The recordset is stored in the member Rs1 because the grid stays bound to it after this function
// returns. The order list and the supplier list take turns: showing one hides the other.
void QV_gesfouliv::showOrders(const QString& sql, const QVariantList& params) {
    Rs1 = Db1.openRecordset(sql, params);
    DBGrid1->bind(Rs1);
    DBGrid2->hide();
    DBGrid1->show();
}

// Looks up a typed order number, padded first, so "123" becomes "000123". It does nothing while
// the lines of an order are on display in DBGrid3, so leaving the box then cannot load the order
// again. Closed orders are searched too, unlike in cmdcde_Click; affiche_commande decides from the
// lines whether something is left.
void QV_gesfouliv::txtcde_LostFocus() {
    if (!DBGrid3->isHidden() || txtcde->text().trimmed().isEmpty()) return;
    const QString no = six_digits(txtcde->text());
    txtcde->setText(no);
    if (no == QStringLiteral("000000")) return;
    db::Recordset rs = Db1.openRecordset(
        QStringLiteral("select * from strcdee where fac_rep = 'CDE' and fac_no = ? order by fac_aa, fac_no, rowid"), {no});
    const int n = rs.recordCount();
    if (n == 0) {
        tell(QStringLiteral(" N° Commande à livrer inconnu"));
        return;
    }
    // The same number can exist in several years. The operator then picks the row, and
    // DBGrid1_RowActivated goes on from there. The query text is reused, so its parameter has to
    // be given again.
    if (n > 1) {
        showOrders(rs.sql(), {no});
        return;
    }
    // The year must be in txtaa before affiche_commande runs, because it finds the header by
    // number and year together.
    txtaa->setText(rs.text(QStringLiteral("fac_aa")));
    affiche_commande();
    afterSingleOrder(true);
}

// Chooses the next step once an order has been asked for. affiche_commande reports failure by
// emptying txtcde, so after a typed number an empty box sends the operator back to it. Otherwise a
// delivery goes on to the note number and a balancing shows Frame5.
void QV_gesfouliv::afterSingleOrder(bool typedNumber) {
    if (typedNumber && txtcde->text().isEmpty()) {
        focusTo(txtcde);
        return;
    }
    if (mode_ == QStringLiteral("LIV")) focusTo(txtnumliv);
    else Frame5->show();
}

// Lists only the orders whose header is still open (fac_cpt 'N'), oldest year first.
void QV_gesfouliv::cmdcde_Click() {
    db::Recordset rs = Db1.openRecordset(
        QStringLiteral("select * from strcdee where fac_rep = 'CDE' and fac_cpt = 'N' order by fac_aa, fac_no, rowid"));
    if (rs.recordCount() == 0) {
        tell(QStringLiteral(" Aucune commande à livrer"));
        return;
    }
    showOrders(rs.sql(), {});
}

void QV_gesfouliv::DBGrid1_RowActivated(int row) {
    txtaa->setText(DBGrid1->valueAt(row, QStringLiteral("fac_aa")).toString());
    txtcde->setText(DBGrid1->valueAt(row, QStringLiteral("fac_no")).toString());
    DBGrid1->hide();
    cmdvalide->show();
    affiche_commande();
    afterSingleOrder(false);
}

void QV_gesfouliv::cmdfou_Click() {
    Rs3 = Db2.openRecordset(QStringLiteral("select * from strfournis order by fou_nom"));
    if (Rs3.recordCount() == 0) {
        tell(QStringLiteral(" Aucun fournisseur"));
        return;
    }
    DBGrid2->bind(Rs3);
    DBGrid1->hide();
    DBGrid2->show();
}

// Second step of the choice through the supplier: the code of the chosen row selects that
// supplier's open orders, listed even when there is just one. The order itself is then chosen in
// DBGrid1.
void QV_gesfouliv::DBGrid2_RowActivated(int row) {
    const QString code = DBGrid2->valueAt(row, QStringLiteral("fou_cod")).toString();
    txtfou->setText(code);
    DBGrid2->hide();
    db::Recordset rs = Db1.openRecordset(
        QStringLiteral("select * from strcdee where fac_rep = 'CDE' and fac_cpt = 'N' and fac_clt = ? "
                       "order by fac_aa, fac_no, rowid"),
        {code});
    if (rs.recordCount() == 0) {
        tell(QStringLiteral(" Aucune commande à livrer pour ce fournisseur"));
        return;
    }
    showOrders(rs.sql(), {code});
}

// A typed supplier code leads straight to the order when the supplier has exactly one, and to the
// list when there are several. Closed orders count here as well.
void QV_gesfouliv::txtfou_LostFocus() {
    if (txtnumliv->isHidden() || txtfou->text().trimmed().isEmpty()) return;
    const QString code = six_digits(txtfou->text());
    txtfou->setText(code);
    if (code == QStringLiteral("000000")) return;
    db::Recordset rs = Db1.openRecordset(
        QStringLiteral("select * from strcdee where fac_rep = 'CDE' and fac_clt = ? order by fac_aa, fac_no, rowid"), {code});
    const int n = rs.recordCount();
    if (n == 0) {
        tell(QStringLiteral(" N° Commande à livrer inconnu"));
        return;
    }
    if (n > 1) {
        showOrders(rs.sql(), {code});
        return;
    }
    txtaa->setText(rs.text(QStringLiteral("fac_aa")));
    txtcde->setText(rs.text(QStringLiteral("fac_no")));
    affiche_commande();
    // affiche_commande empties txtfou only when the order had no line left to deliver; the
    // operator then starts again from the supplier.
    if (txtfou->text().isEmpty()) focusTo(txtfou);
    else focusTo(txtnumliv);
}

void QV_gesfouliv::mskdatliv_LostFocus() {
    if (!mskdatliv->isValidDate()) {
        focusTo(mskdatliv);
        return;
    }
    // The keys have the form "yyyymmdd", so comparing them as text compares the dates:
    // "05/03/2024" gives "20240305", which comes after "20240210". Both limits are included: a
    // delivery on the day of the order or on the current day passes. The lower limit is skipped
    // until an order has given xdatcde a value.
    xjour = delivery_sort_key(mskdatliv->text());
    if (!xdatcde.isEmpty() && xjour < delivery_sort_key(xdatcde)) {
        tell(QStringLiteral("date de livraison < date de commande !!!"));
        focusTo(mskdatliv);
        return;
    }
    if (xjour > delivery_sort_key(xdatjour)) {
        tell(QStringLiteral("date de livraison > date du jour !!!"));
        focusTo(mskdatliv);
    }
}

// Shows the order named by txtcde and txtaa, and holds it for this desk. Each path that shows no
// order ends the hold and empties txtcde, which callers use as the sign of failure. The header is
// read first, then the hold is taken, and only then are the fields and lines filled.
void QV_gesfouliv::affiche_commande() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid4, DBGrid8, Frame3}) w->hide();
    db::Recordset h = Db1.openRecordset(
        QStringLiteral("select * from strcdee where fac_rep = 'CDE' and fac_no = ? and fac_aa = ? order by rowid"),
        {txtcde->text(), txtaa->text()});
    if (h.eof()) {
        entry_.end();
        tell(QStringLiteral(" N° Commande à livrer inconnu"));
        txtcde->clear();
        return;
    }
    // An order another desk is typing or delivering is neither delivered nor balanced here;
    // one delivered here is held at every other desk until it is left.
    if (held_at_another_desk({data::entry_kinds::supplierOrder, txtcde->text()},
                             mode_ == QStringLiteral("SOL") ? QStringLiteral("elle n'est pas soldée.")
                                                            : QStringLiteral("elle n'est pas livrée.")) ||
        !entry_.record({data::entry_kinds::supplierDelivery, txtcde->text()})) {
        // The order shown before is left too: nothing stays held for a window that shows none.
        entry_.end();
        txtcde->clear();
        return;
    }
    txtfou->setText(h.text(QStringLiteral("fac_clt")));
    xdatcde = h.text(QStringLiteral("fac_datf"));
    xdatdlv = h.text(QStringLiteral("fac_datc"));
    lblcde->setText(QStringLiteral(" du ") + xdatcde + QStringLiteral("  livraison prévue le ") + xdatdlv);
    Lblfou->setText(h.text(QStringLiteral("fac_nom")));
    // An order without a client order reads as "000000", whether the field is null or holds that
    // text; the title then says the delivery is for stock.
    const QString blv = h.value(QStringLiteral("fac_blv")).isNull() ? QStringLiteral("000000") : h.text(QStringLiteral("fac_blv"));
    txtblv->setText(blv);
    lblmonnaie->setText(h.text(QStringLiteral("fac_mon")));
    txteur->setText(h.text(QStringLiteral("fac_eur")));
    h.close();
    setWindowTitle(blv != QStringLiteral("000000") && !blv.isEmpty()
                       ? QStringLiteral("Livraison fournisseur pour la commande client N° ") + blv
                       : QStringLiteral("Livraison fournisseur pour le stock"));
    // A null remaining quantity counts as 0 and leaves the line out. The test is "other than 0",
    // so a negative remainder is listed too.
    Rs2 = Db1.openRecordset(QStringLiteral("select * from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000' "
                                           "and coalesce(fac_qrel, 0) <> 0 order by rowid"),
                            {txtcde->text(), txtaa->text()});
    if (Rs2.recordCount() > 0) {
        DBGrid3->bind(Rs2);
        DBGrid3->show();
        return;
    }
    DBGrid3->hide();
    // The hold ends before the message, which may stay on screen for long and would keep the order
    // from other desks.
    entry_.end();
    tell(QStringLiteral(" Aucune ligne à livrer sur cette commande"));
    // The header is closed while txtcde and txtaa still name the order, so this has to come before
    // the boxes are cleared.
    close_when_delivered(Db1, txtcde->text(), txtaa->text());
    txtfou->clear();
    Lblfou->clear();
    txtcde->clear();
    lblcde->clear();
}

void QV_gesfouliv::lit_article() { art_ = read_delivery_article(Db2, xref, gv().cod_ste); }

// Checks the order and the date, registers the note and moves the window from choosing to
// delivering. In balancing mode the button only hides itself.
void QV_gesfouliv::cmdvalide_Click() {
    if (mode_ == QStringLiteral("SOL")) {
        cmdvalide->hide();
        return;
    }
    // The note is the supplier's: the order, and so the supplier, comes first.
    if (txtcde->text().trimmed().isEmpty() || txtfou->text().trimmed().isEmpty()) {
        tell(QStringLiteral("Choisir d'abord la commande à livrer"));
        focusTo(txtcde);
        return;
    }
    if (mskdatliv->isEmpty()) {
        tell(QStringLiteral("date obligatoire"));
        focusTo(mskdatliv);
        return;
    }
    if (!mskdatliv->isValidDate()) {
        tell(QStringLiteral("date incorrecte"));
        focusTo(mskdatliv);
        return;
    }
    // From here the order, supplier, note and date are fixed: their inputs disappear and the
    // labels below repeat their values for the operator.
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid8, cmdvalide, cmdquitte, cmdcde, cmdfou, txtcde, txtfou,
                                                      Label1, Label2, txtnumliv, mskdatliv})
        w->hide();
    lblcommande->setText(QStringLiteral("Commande n°: ") + txtcde->text() + QStringLiteral(" /") + txtaa->text());
    lblfourniss->setText(QStringLiteral("Fournisseur : ") + txtfou->text());
    lblliv->setText(QStringLiteral("Bon Livraison : ") + txtnumliv->text());
    lbldatliv->setText(QStringLiteral("Date Livraison : ") + mskdatliv->text());
    // The result is not needed: a note already registered with the same number, date and supplier
    // adds no second row, and the delivery goes on.
    register_delivery_note(Db3, txtnumliv->text(), mskdatliv->text(), txtfou->text());
    for (QWidget* w : std::initializer_list<QWidget*>{lblcommande, lblfourniss, lblliv, lbldatliv, Frame2, cmdfin})
        w->show();
    if (Option1_1->isChecked()) {
        Rs12 = Db5.openRecordset(QStringLiteral("select * from tripro order by rowid"));
        DBGrid4->bind(Rs12);
        DBGrid4->show();
        Cmdint->show();
    }
}

// An order delivered in full is closed on the way out; one with quantities left stays open for a
// later delivery.
void QV_gesfouliv::cmdfin_Click() {
    if (!txtcde->text().isEmpty()) close_when_delivered(Db1, txtcde->text(), txtaa->text());
    close();
}

void QV_gesfouliv::cmdsolde_Click() {
    Frame5->hide();
    // Asked again at the balancing: another desk may have started changing it meanwhile.
    if (held_at_another_desk({data::entry_kinds::supplierOrder, txtcde->text()}, QStringLiteral("elle n'est pas soldée."))) {
        entry_.end();
        DBGrid3->hide();
        txtcde->clear();
        return;
    }
    // The order is still held during the balancing and released only after it, and the boxes are
    // cleared last because they supply its key.
    balance_order(Db1, txtcde->text(), txtaa->text());
    entry_.end();
    DBGrid3->hide();
    txtcde->clear();
    txtfou->clear();
    lblcde->clear();
    Lblfou->clear();
    focusTo(txtcde);
}

void QV_gesfouliv::cmdquitte_Click() { close(); }

}  // namespace kv::purchasing

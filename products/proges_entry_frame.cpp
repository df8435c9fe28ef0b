/*
 * Runs the stock entry panel as a chain of steps, where leaving a box checks its value and opens
 * the group that follows. Data goes from the article record into labels and boxes, and validate()
 * reads those back into a StockEntry for entree_stock, so the widgets themselves are the working
 * state. The article, depot and supplier lists take the place of the panel while they are open,
 * and picking a row brings it back. The flag gv().aig_ajout_pro says whether an entry is in
 * progress; openEntry() sets it and a successful validation drops it. The constructor must copy
 * the company values and open the databases before build(), and nothing is on screen until
 * start().
 */
#include "products/proges_entry_frame.h"
#include "data/coded_lists.h"

#include "products/stock_entry.h"

#include "platform/db/db.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <tuple>

namespace kv::products {

namespace {
// initSaisie writes this text into both month boxes and the month handlers compare against it, so
// the same form must serve in both places; another one would be read as a typed month and refused.
const QString kNoMonth = QStringLiteral("__/____");
}

// Carries the widgets, the databases and the state that the steps share. The widgets belong to
// their Qt parents; only this object itself is deleted by the frame's destructor.
struct ProgesEntryFrame::Impl {
    // Must stay the first member: the constructor writes Impl{this}, which fills the members in
    // order. That form also needs Impl to remain an aggregate, so it can't be given a constructor
    // or private members.
    ProgesEntryFrame* q;
    // Each is opened in the constructor, and only if its file exists. fouach is optional and is
    // tested with isOpen() before showArticle reads it.
    db::Database mondrel, fouach;
    // The numbers of the last successful validation: replaced by the next one, not added to, and
    // untouched by openEntry.
    QStringList created;
    QString createdPath;
    // The company code, name and currency are copied once from the global context. aigliv is "0"
    // until a new delivery number has been handled in the current entry, and ancliv keeps that
    // number from one entry to the next. xref is the reference last picked in the article list.
    QString codSte, nomSte, monSte, xref, aigliv = QStringLiteral("0"), ancliv;
    // Read once, so the limits on the date boxes and the day handed to entree_stock are the same
    // day.
    QDate today = QDate::currentDate();

    // Frame11 is the whole panel. Within it the steps are Frame12 depot, Frame13 quantity, Frame14
    // delivery, Frame15 price, Frame18 lot and Frame21 sterilisation; Frame25 holds the creation
    // buttons outside it.
    QGroupBox* Frame11 = nullptr;
    QGroupBox *Frame12 = nullptr, *Frame13 = nullptr, *Frame14 = nullptr, *Frame15 = nullptr,
              *Frame18 = nullptr, *Frame21 = nullptr, *Frame25 = nullptr;
    // These pointers, like the others without an initial value, are null until build() has run, so
    // no handler or reset may be called before it.
    QLineEdit *Txtrefstk, *Txtlibstk, *txtdepstk, *Txtnumpro, *Txtnlivstk, *txtncdestk, *Txtfoustk,
        *Txtpacstk, *txtlotartstk, *txtderog, *Txtnumstestk, *txtdstestk;
    ui::MonthEdit* txtdperstk;  // the expiry month, masked like the dates
    ui::DateEdit *Mskdlivstk, *Mskdlvstk, *Mskdcdestk;
    // Several labels are data as well as display: validate() reads the type, the sterile flag, the
    // tariff, the sale price and more from their text. Changing how one is written changes what is
    // stored.
    QLabel *lblrefstk, *lblrfoustk, *lbltarstk, *lblvtestk, *lbllibstk, *lbllib2stk, *lbltipstk,
        *lbllppstk, *lblnhostk, *lbllibnho, *lblstestk, *lbllibste, *lbltypstk, *lbllibtyp,
        *lbldpastk, *lbllibfou, *lbllibdep, *lblderog;
    QPushButton *Cmdrefstk, *Cmdlibstk, *cmddepot, *Cmdfoustk, *Cmdvalstk, *Cmdannstk, *cmdsuistk,
        *Cmdfinstk, *Cmdabandon;
    QTableWidget *DBGrid1, *DBGrid3, *DBGrid4, *DBGrid11;
    QLabel* lblfouach = nullptr;  // why the supplier prices are not listed, when they are not

    // Handlers may still run on a change of focus once an entry is stored; the article, depot and
    // supplier lookups and lists stop on this test.
    bool adding() const { return gv().aig_ajout_pro != 0; }
    // Applies to the purchase prices and to the numbers in the grids. The sale price has its own
    // fixed two decimals in showArticle.
    int decimals() const { return codSte == QStringLiteral("CH") ? 3 : 2; }
    // This test goes by company name, without regard to case or outer spaces, whereas the other
    // company rules go by codSte.
    bool tambrix() const { return nomSte.trimmed().toUpper() == QStringLiteral("TAMBRIX"); }

    QLabel* label(const char* name, QWidget* parent, const QString& text = QString()) {
        return ui::make_label(QString::fromLatin1(name), text, parent);
    }
    QLineEdit* edit(const char* name, QWidget* parent) { return ui::make_edit(QString::fromLatin1(name), 0, parent); }
    ui::DateEdit* date(const char* name, QWidget* parent) {
        auto* e = new ui::DateEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    }
    QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
        return ui::make_button(QString::fromLatin1(name), caption, parent);
    }
    // Every grid starts hidden, can't be edited and selects whole rows. Column 0 has to hold the
    // key, because the pick methods read it back from there.
    QTableWidget* grid(const char* name, const QStringList& headers) {
        auto* g = new QTableWidget(0, static_cast<int>(headers.size()), q);
        g->setObjectName(QString::fromLatin1(name));
        g->setHorizontalHeaderLabels(headers);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->hide();
        return g;
    }
    QGroupBox* group(const char* name, const QString& title, QWidget* parent) {
        return ui::make_frame(QString::fromLatin1(name), title, parent);
    }
    // A caption beside the boxes, unnamed.
    static QLabel* caption(const QString& text, QWidget* parent) { return ui::make_label(QString(), text, parent); }

    void build();
    void fillGrid(QTableWidget* g, db::Recordset rs, const QStringList& fields);
    void showGrid(QTableWidget* g);
    void hideGrids();
    void hideLaterGroups();
    void setButtonsReady(bool ready);

    void initSaisie();
    void openEntry();
    void refLost();
    void libLost();
    void articleList();
    void pickArticle(int row);
    void showArticle(db::Recordset& rs);
    void depotFocus();
    void depotLost();
    void depotList(const QString& order = QStringLiteral("lib_par"));
    void pickDepot(int row);
    void supplierList();
    void supplierLost();
    void supplierLookup(bool unknownOpensList);
    void pickSupplier(int row);
    void quantityLost();
    void deliveryNumberLost();
    void deliveryDateLost();
    void plannedDateFocus();
    void plannedDateLost();
    void orderDateLost();
    void priceFocus();
    void priceLost();
    void openLot();
    void lotLost();
    void afterLot();
    void sterilMonthFocus();
    void sterilMonthLost();
    void expiryLost();
    void validate();
    void cancelEntry();
};

// Focus-in hook for the boxes whose "got focus" does something.
class FocusHook : public QObject {
public:
    // The parent owns the hook, so callers create it with new and keep no pointer to it.
    FocusHook(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    // Returning false lets the event go on to the box, which still takes the focus normally; true
    // would swallow it. The action runs before the box handles the event.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) f_();
        return false;
    }
private:
    std::function<void()> f_;
};

// Creates the widgets group by group, then bounds the text boxes, and connects the handlers last,
// when the widgets they use all exist.
void ProgesEntryFrame::Impl::build() {
    auto* outer = new QVBoxLayout(q);
    // The currency is written into the title here and nowhere else, so monSte must be set before
    // build().
    Frame11 = group("Frame11", QStringLiteral("LES PRIX DOIVENT ETRE EXPRIMES EN : ") + monSte, q);
    outer->addWidget(Frame11);
    auto* panel = new QVBoxLayout(Frame11);

    // Article
    auto* art = new QGridLayout;
    panel->addLayout(art);
    Txtrefstk = edit("Txtrefstk", Frame11);
    Cmdrefstk = button("Cmdrefstk", QStringLiteral("&Référence"), Frame11);
    Txtlibstk = edit("Txtlibstk", Frame11);
    Cmdlibstk = button("Cmdlibstk", QStringLiteral("&Libellé"), Frame11);
    lblrefstk = label("lblrefstk", Frame11);
    lbllibstk = label("lbllibstk", Frame11);
    lbllib2stk = label("lbllib2stk", Frame11);
    lblrfoustk = label("lblrfoustk", Frame11);
    lblvtestk = label("lblvtestk", Frame11);
    lbltipstk = label("lbltipstk", Frame11);
    lbllppstk = label("lbllppstk", Frame11);
    lblnhostk = label("lblnhostk", Frame11);
    lbllibnho = label("lbllibnho", Frame11);
    lblstestk = label("lblstestk", Frame11);
    lbllibste = label("lbllibste", Frame11);
    lbltypstk = label("lbltypstk", Frame11);
    lbllibtyp = label("lbllibtyp", Frame11);
    art->addWidget(Cmdrefstk, 0, 0);
    art->addWidget(Txtrefstk, 0, 1);
    art->addWidget(lblrefstk, 0, 2);
    art->addWidget(Cmdlibstk, 1, 0);
    art->addWidget(Txtlibstk, 1, 1);
    art->addWidget(lbllibstk, 1, 2);
    // The article's values in two rows under its boxes and beside them, so that the panel in its fullest state
    // (the lot, the sterilisation, the supplier prices) fits a laptop's screen without scrolling.
    art->addWidget(lbllibnho, 1, 3);
    art->addWidget(lbltipstk, 2, 0);
    art->addWidget(lblrfoustk, 2, 1);
    art->addWidget(lbllib2stk, 2, 2);
    art->addWidget(lbllibste, 2, 3);
    art->addWidget(lbllppstk, 3, 1);
    art->addWidget(lblvtestk, 3, 2);
    art->addWidget(lbllibtyp, 3, 3);
    // Flags the panel reads, never shown.
    art->addWidget(lblnhostk, 4, 0);
    art->addWidget(lblstestk, 4, 1);
    art->addWidget(lbltypstk, 4, 2);
    // Hidden one by one, because a child hidden explicitly stays hidden when Frame11 is shown
    // again.
    lblstestk->hide();
    lbltypstk->hide();
    lblnhostk->hide();

    // Depot
    Frame12 = group("Frame12", QString(), Frame11);
    auto* dep = new QHBoxLayout(Frame12);
    dep->addWidget(caption(QStringLiteral("Ce produit entre en stock au "), Frame12));
    txtdepstk = edit("txtdepstk", Frame12);
    // Depot codes take up to three characters, as "001" and "LIB" do.
    txtdepstk->setMaxLength(3);
    cmddepot = button("cmddepot", QStringLiteral("&dépôt"), Frame12);
    lbllibdep = label("lbllibdep", Frame12);
    dep->addWidget(txtdepstk);
    dep->addWidget(cmddepot);
    dep->addWidget(lbllibdep);
    // The depot and the quantity side by side, as the price and the lot.
    auto* depotAndQuantity = new QHBoxLayout;
    panel->addLayout(depotAndQuantity);
    depotAndQuantity->addWidget(Frame12);

    // Quantity
    Frame13 = group("Frame13", QString(), Frame11);
    auto* qty = new QHBoxLayout(Frame13);
    qty->addWidget(caption(QStringLiteral("Quantité à entrer en stock :"), Frame13));
    Txtnumpro = edit("Txtnumpro", Frame13);
    qty->addWidget(Txtnumpro);
    qty->addWidget(caption(QStringLiteral("(ces produits seront identiques)"), Frame13));
    depotAndQuantity->addWidget(Frame13);

    // Delivery
    Frame14 = group("Frame14", QString(), Frame11);
    auto* liv = new QGridLayout(Frame14);
    Txtnlivstk = edit("Txtnlivstk", Frame14);
    Mskdlivstk = date("Mskdlivstk", Frame14);
    Mskdlvstk = date("Mskdlvstk", Frame14);
    txtncdestk = edit("txtncdestk", Frame14);
    Mskdcdestk = date("Mskdcdestk", Frame14);
    Txtfoustk = edit("Txtfoustk", Frame14);
    Cmdfoustk = button("Cmdfoustk", QStringLiteral("&Fournisseur"), Frame14);
    lbllibfou = label("lbllibfou", Frame14);
    liv->addWidget(caption(QStringLiteral("N° Bon Livraison :"), Frame14), 0, 0);
    liv->addWidget(Txtnlivstk, 0, 1);
    liv->addWidget(caption(QStringLiteral("du"), Frame14), 0, 2);
    liv->addWidget(Mskdlivstk, 0, 3);
    liv->addWidget(caption(QStringLiteral("Date Prévue :"), Frame14), 0, 4);
    liv->addWidget(Mskdlvstk, 0, 5);
    liv->addWidget(caption(QStringLiteral("N° Commande :"), Frame14), 1, 0);
    liv->addWidget(txtncdestk, 1, 1);
    liv->addWidget(caption(QStringLiteral("du"), Frame14), 1, 2);
    liv->addWidget(Mskdcdestk, 1, 3);
    liv->addWidget(Cmdfoustk, 2, 0);
    liv->addWidget(Txtfoustk, 2, 1);
    liv->addWidget(lbllibfou, 2, 2, 1, 4);
    panel->addWidget(Frame14);

    // Price
    Frame15 = group("Frame15", QString(), Frame11);
    auto* pri = new QHBoxLayout(Frame15);
    lbldpastk = label("lbldpastk", Frame15);
    Txtpacstk = edit("Txtpacstk", Frame15);
    lbltarstk = label("lbltarstk", Frame15);
    pri->addWidget(caption(QStringLiteral("Dernier prix Achat :"), Frame15));
    pri->addWidget(lbldpastk);
    pri->addWidget(caption(QStringLiteral("Prix d'Achat :"), Frame15));
    pri->addWidget(Txtpacstk);
    pri->addWidget(lbltarstk);
    // The price, the lot and the sterilisation on one row.
    auto* priceAndLot = new QHBoxLayout;
    panel->addLayout(priceAndLot);
    priceAndLot->addWidget(Frame15);

    // Lot
    Frame18 = group("Frame18", QString(), Frame11);
    // The derogation under the lot: the group keeps the width of the row it shares.
    auto* lot = new QGridLayout(Frame18);
    txtlotartstk = edit("txtlotartstk", Frame18);
    txtderog = edit("txtderog", Frame18);
    // Kept as a member, unlike the plain captions, because openLot shows it together with its box
    // only for the depot LIB.
    lblderog = label("lblderog", Frame18, QStringLiteral("N° Dérogation :"));
    lot->addWidget(caption(QStringLiteral("N° Lot :"), Frame18), 0, 0);
    lot->addWidget(txtlotartstk, 0, 1);
    lot->addWidget(lblderog, 1, 0);
    lot->addWidget(txtderog, 1, 1);
    priceAndLot->addWidget(Frame18);

    // Sterilisation
    Frame21 = group("Frame21", QStringLiteral("STERILISATION"), Frame11);
    auto* ste = new QHBoxLayout(Frame21);
    Txtnumstestk = edit("Txtnumstestk", Frame21);
    // A plain box without the month mask, so sterilMonthLost has to put back a missing separator
    // or leading zero itself.
    txtdstestk = edit("txtdstestk", Frame21);
    txtdperstk = new ui::MonthEdit(Frame21);
    txtdperstk->setObjectName(QStringLiteral("txtdperstk"));
    ste->addWidget(Txtnumstestk);
    ste->addWidget(caption(QStringLiteral("Du"), Frame21));
    ste->addWidget(txtdstestk);
    ste->addWidget(caption(QStringLiteral("Péremption :"), Frame21));
    ste->addWidget(txtdperstk);
    priceAndLot->addWidget(Frame21);

    // The boxes whose text is stored take at most what their fields hold.
    const std::tuple<QLineEdit*, const char*, const char*> bound[] = {
        {Txtrefstk, "strproduit", "ref_art"},
        {txtdepstk, "strproduit", "num_dep"},
        {Txtfoustk, "strproduit", "fou_cde"},
        {Txtnlivstk, "strproduit", "num_liv"},
        {txtncdestk, "strproduit", "num_cde"},
        {txtlotartstk, "strproduit", "lot_art"},
        {Txtnumstestk, "strproduit", "num_ste"},
        {txtderog, "strsuivilot", "suivi_derog"},
    };
    // A new box whose text is stored needs a row in the table above, or its length isn't tied to
    // its field. The derogation is the one that goes to strsuivilot.
    for (auto [box, table, field] : bound) kv::bind_box(box, QLatin1String(table), QLatin1String(field));

    // Placed at the top right of the article grid but created after the boxes, so in Qt's default
    // Tab order it comes after them.
    Cmdabandon = button("Cmdabandon", QStringLiteral("&Abandon"), Frame11);
    art->addWidget(Cmdabandon, 0, 3, Qt::AlignRight);

    // Purchase catalogue of the reference (read only).
    DBGrid11 = grid("DBGrid11", {QStringLiteral("Code "), QStringLiteral("Nom Fournisseur"),
                                 QStringLiteral("Réf/fournisseur"), QStringLiteral("Prix Achat")});
    // Adding it to this layout makes it a child of Frame11, although grid() created it under q. It
    // is therefore hidden and shown with the panel, and hideGrids leaves it alone.
    panel->addWidget(DBGrid11);
    lblfouach = label("lblfouach", Frame11);
    lblfouach->hide();
    panel->addWidget(lblfouach);

    // Creation buttons, outside the panel frame.
    Frame25 = group("Frame25", QStringLiteral("Création des produits en stocks"), q);
    auto* cre = new QHBoxLayout(Frame25);
    Cmdvalstk = button("Cmdvalstk", QStringLiteral("&Valider"), Frame25);
    Cmdannstk = button("Cmdannstk", QStringLiteral("&Annuler"), Frame25);
    cmdsuistk = button("cmdsuistk", QStringLiteral("&Autre saisie"), Frame25);
    Cmdfinstk = button("Cmdfinstk", QStringLiteral("&Quitter"), Frame25);
    for (QPushButton* b : {Cmdvalstk, Cmdannstk, cmdsuistk, Cmdfinstk}) cre->addWidget(b);
    // Being outside Frame11, it doesn't disappear with the panel; hideLaterGroups has to hide it.
    outer->addWidget(Frame25);

    // The lists replace the panel while they are shown.
    DBGrid1 = grid("DBGrid1", {QStringLiteral("Référence"), QStringLiteral("Désignation "), QStringLiteral("Famille"),
                               QStringLiteral("TIPS")});
    DBGrid3 = grid("DBGrid3", {QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Adresse"),
                               QStringLiteral("Ville")});
    DBGrid4 = grid("DBGrid4", {QStringLiteral("Code "), QStringLiteral("Libellé")});
    DBGrid4->setToolTip(QStringLiteral("LES DEPOTS"));
    for (QTableWidget* g : {DBGrid1, DBGrid3, DBGrid4}) outer->addWidget(g);

    // Handlers.
    QObject::connect(Cmdrefstk, &QPushButton::clicked, q, [this] { articleList(); });
    QObject::connect(Cmdlibstk, &QPushButton::clicked, q, [this] {
        if (!adding()) return;
        hideLaterGroups();
        lbllibstk->hide();
        Txtlibstk->show();
        // The reference must be empty by the time the label box is left, since libLost does
        // nothing while there is one. An article already shown leaves its reference in this box,
        // even though the box is hidden.
        Txtrefstk->clear();
        Txtlibstk->setFocus();
    });
    kv::ui::on_lost_focus(Txtrefstk, [this] { refLost(); });
    kv::ui::on_lost_focus(Txtlibstk, [this] { libLost(); });
    QObject::connect(DBGrid1, &QTableWidget::cellActivated, q, [this](int r, int) { pickArticle(r); });
    // The default depot is proposed on entering the box and checked on leaving it.
    txtdepstk->installEventFilter(new FocusHook(q, [this] { depotFocus(); }));
    kv::ui::on_lost_focus(txtdepstk, [this] { depotLost(); });
    QObject::connect(cmddepot, &QPushButton::clicked, q, [this] { depotList(); });
    QObject::connect(DBGrid4, &QTableWidget::cellActivated, q, [this](int r, int) { pickDepot(r); });
    QObject::connect(DBGrid4->horizontalHeader(), &QHeaderView::sectionClicked, q, [this](int c) {
        // Only the grid's own two columns may order the list.
        depotList(c == 0 ? QStringLiteral("num_par") : QStringLiteral("lib_par"));
    });
    QObject::connect(Cmdfoustk, &QPushButton::clicked, q, [this] { supplierList(); });
    kv::ui::on_lost_focus(Txtfoustk, [this] { supplierLost(); });
    QObject::connect(DBGrid3, &QTableWidget::cellActivated, q, [this](int r, int) { pickSupplier(r); });
    Txtnumpro->installEventFilter(new FocusHook(q, [this] { Txtnumpro->selectAll(); }));
    kv::ui::on_lost_focus(Txtnumpro, [this] { quantityLost(); });
    kv::ui::on_lost_focus(Txtnlivstk, [this] { deliveryNumberLost(); });
    kv::ui::on_lost_focus(Mskdlivstk, [this] { deliveryDateLost(); });
    Mskdlvstk->installEventFilter(new FocusHook(q, [this] { plannedDateFocus(); }));
    kv::ui::on_lost_focus(Mskdlvstk, [this] { plannedDateLost(); });
    kv::ui::on_lost_focus(Mskdcdestk, [this] { orderDateLost(); });
    Txtpacstk->installEventFilter(new FocusHook(q, [this] { priceFocus(); }));
    kv::ui::on_lost_focus(Txtpacstk, [this] { priceLost(); });
    kv::ui::on_lost_focus(txtlotartstk, [this] { lotLost(); });
    txtdstestk->installEventFilter(new FocusHook(q, [this] { sterilMonthFocus(); }));
    kv::ui::on_lost_focus(txtdstestk, [this] { sterilMonthLost(); });
    txtdperstk->installEventFilter(new FocusHook(q, [this] { txtdperstk->selectAll(); }));
    kv::ui::on_lost_focus(txtdperstk, [this] { expiryLost(); });
    QObject::connect(Cmdvalstk, &QPushButton::clicked, q, [this] { validate(); });
    QObject::connect(Cmdannstk, &QPushButton::clicked, q, [this] { cancelEntry(); });
    QObject::connect(cmdsuistk, &QPushButton::clicked, q, [this] { openEntry(); });
    // Listeners are told before the window closes. When the frame is itself the window, window()
    // returns q and nothing is closed here.
    QObject::connect(Cmdfinstk, &QPushButton::clicked, q, [this] {
        emit q->cancelled();
        if (QWidget* w = q->window(); w && w != q) w->close();
    });
    // Gives up the panel but leaves the window open, unlike Cmdfinstk.
    QObject::connect(Cmdabandon, &QPushButton::clicked, q, [this] {
        Frame11->hide();
        emit q->cancelled();
    });
}

// Reads from the current row to the end, so a recordset that has been walked must first be moved
// back to its start, as refLost does. The order of fields is the order of the grid's columns. Old
// rows are dropped first, so an empty result leaves an empty grid.
void ProgesEntryFrame::Impl::fillGrid(QTableWidget* g, db::Recordset rs, const QStringList& fields) {
    g->setRowCount(0);
    for (; !rs.eof(); rs.moveNext()) {
        const int r = g->rowCount();
        g->insertRow(r);
        for (int c = 0; c < fields.size(); ++c) {
            const QVariant v = rs.value(fields[c]);
            // Only doubles are formatted. A key column must therefore come as text, or the pick
            // methods would read back a formatted number instead of the code.
            g->setItem(r, c, new QTableWidgetItem(v.typeId() == QMetaType::Double
                                                      ? ui::format_number(v.toDouble(), decimals())
                                                      : v.toString()));
        }
    }
}

// One list at a time takes the place of the panel. Whatever closes the list must also show Frame11
// again, as the three pick methods do.
void ProgesEntryFrame::Impl::showGrid(QTableWidget* g) {
    hideGrids();
    Frame11->hide();
    g->show();
    g->setFocus();
}

// Covers the three lists that replace the panel. The supplier prices in DBGrid11 are part of the
// panel and are hidden separately.
void ProgesEntryFrame::Impl::hideGrids() {
    for (QTableWidget* g : {DBGrid1, DBGrid3, DBGrid4}) g->hide();
}

// Closes all the steps after the article, so that choosing another article can't leave boxes of
// the previous one open, nor its Valider button.
void ProgesEntryFrame::Impl::hideLaterGroups() {
    for (QWidget* w : {static_cast<QWidget*>(Frame12), static_cast<QWidget*>(Frame13), static_cast<QWidget*>(Frame14),
                       static_cast<QWidget*>(Frame15), static_cast<QWidget*>(Frame18), static_cast<QWidget*>(Frame21),
                       static_cast<QWidget*>(Frame25)})
        w->hide();
}

// The four buttons work as two exclusive pairs: Valider and Annuler when the entry is complete,
// Autre saisie and Quitter once it is stored or cancelled. The group itself is shown in both
// cases.
void ProgesEntryFrame::Impl::setButtonsReady(bool ready) {
    Frame25->show();
    Cmdvalstk->setVisible(ready);
    Cmdannstk->setVisible(ready);
    cmdsuistk->setVisible(!ready);
    Cmdfinstk->setVisible(!ready);
}

// Clears what belongs to the article. The delivery note, the order, their dates and the supplier
// code stay, so the next article starts with the same delivery. The supplier's name is cleared all
// the same, because showArticle looks it up again from the code.
void ProgesEntryFrame::Impl::initSaisie() {
    for (QLineEdit* e : {Txtrefstk, Txtlibstk, txtdepstk, txtlotartstk, Txtnumstestk}) e->clear();
    for (QLabel* l : {lblrfoustk, lbllibstk, lbllib2stk, lbltipstk, lbllppstk, lblnhostk, lbltypstk, lbllibdep,
                      lbllibfou, lbllibnho, lbllibtyp, lbllibste, lblrefstk, lblvtestk})
        l->clear();
    // "H" and "N" are the values showArticle also falls back on when the article has no tariff or
    // no sterile flag.
    lbldpastk->setText(QStringLiteral("0"));
    lbltarstk->setText(QStringLiteral("H"));
    lblstestk->setText(QStringLiteral("N"));
    Txtnumpro->setText(QStringLiteral("1"));
    txtdstestk->setText(kNoMonth);
    txtdperstk->setText(kNoMonth);
    // Without this, refLost would ignore the same reference typed again in a new entry, taking it
    // for the article already shown.
    xref.clear();
}

// Starts a fresh entry, from start(), from the Autre saisie button, or directly after a validation
// or cancellation for some companies. The flag comes first because the lookups test it.
void ProgesEntryFrame::Impl::openEntry() {
    gv().aig_ajout_pro = -1;
    gv().aig_modif_pro = 0;
    hideGrids();
    DBGrid11->hide();
    lblfouach->hide();
    Frame11->show();
    hideLaterGroups();
    Txtnumpro->setText(QStringLiteral("1"));
    // Lets deliveryNumberLost react once more if this entry brings another delivery number.
    aigliv = QStringLiteral("0");
    // showArticle replaced these two boxes with labels; they must be visible again before the
    // focus goes to the reference.
    Txtrefstk->show();
    Txtlibstk->show();
    lblrefstk->hide();
    initSaisie();
    Txtrefstk->setFocus();
}

// Lists only the articles with art_aig 'O', the same value refLost asks for before it accepts a
// typed reference.
void ProgesEntryFrame::Impl::articleList() {
    if (!adding()) return;
    Txtlibstk->clear();
    hideLaterGroups();
    fillGrid(DBGrid1,
             mondrel.openRecordset(QStringLiteral("select art_ref, art_li1, art_fam, art_tip from strarticle "
                                                  "where art_aig = 'O' order by art_ref")),
             {QStringLiteral("art_ref"), QStringLiteral("art_li1"), QStringLiteral("art_fam"), QStringLiteral("art_tip")});
    showGrid(DBGrid1);
}

// Searches by the start of the label, and only when there is no reference, which takes precedence.
// The result is always offered as a list, even for a single match.
void ProgesEntryFrame::Impl::libLost() {
    if (!Txtrefstk->text().isEmpty()) return;
    Txtlibstk->setText(Txtlibstk->text().toUpper());
    if (!adding()) return;
    // Comparing the first length(?) characters finds a prefix without LIKE, so "%" or "_" in the
    // typed text are ordinary characters. "VIS" finds "VIS 4MM" but not "DEVIS". The text is
    // passed twice, once for each placeholder.
    fillGrid(DBGrid1,
             mondrel.openRecordset(QStringLiteral("select art_ref, art_li1, art_fam, art_tip from strarticle where "
                                                  "substr(art_li1, 1, length(?)) = ? and art_aig = 'O' order by art_li1"),
                                   {Txtlibstk->text().trimmed(), Txtlibstk->text().trimmed()}),
             {QStringLiteral("art_ref"), QStringLiteral("art_li1"), QStringLiteral("art_fam"), QStringLiteral("art_tip")});
    showGrid(DBGrid1);
}

// Takes the typed text as the start of a reference. One match held in stock is shown, several open
// the list, and none or one not held in stock is refused. A text equal to xref is skipped, as
// pickArticle has just dealt with it.
void ProgesEntryFrame::Impl::refLost() {
    if (!adding() || Txtrefstk->text().isEmpty() || Txtrefstk->text() == xref) return;
    const QString prefix = Txtrefstk->text().trimmed();
    // No condition on art_aig here: an article that exists but isn't held in stock must be found
    // to get its own message rather than "n'existe pas".
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select * from strarticle where substr(art_ref, 1, length(?)) = ? order by art_ref"),
        {prefix, prefix});
    // The count is taken with the cursor on the last row. moveFirst then brings it back, because
    // fillGrid and showArticle read from the current row.
    int n = 0;
    if (!rs.eof()) {
        rs.moveLast();
        n = rs.recordCount();
        rs.moveFirst();
    }
    if (n == 0) {
        ui::inform(QStringLiteral("Cet article n'existe pas"));
    } else if (n > 1) {
        // A complete reference that also begins others comes here too: with "A1" and "A10" in the
        // file, typing "A1" lists both.
        fillGrid(DBGrid1, rs,
                 {QStringLiteral("art_ref"), QStringLiteral("art_li1"), QStringLiteral("art_fam"), QStringLiteral("art_tip")});
        showGrid(DBGrid1);
        return;
    } else if (rs.text("art_aig") == QStringLiteral("O")) {
        showArticle(rs);
        return;
    } else {
        ui::inform(QStringLiteral("référence non tenue en stock"));
    }
    // Only the two refusals get this far; the list and the accepted article have already returned.
    Txtrefstk->clear();
    Txtrefstk->setFocus();
}

// A negative row or one without a first cell is ignored, so the text read below always comes from
// a real cell.
void ProgesEntryFrame::Impl::pickArticle(int row) {
    if (!adding() || row < 0 || !DBGrid1->item(row, 0)) return;
    // Set before showArticle writes the reference into its box, so that leaving the box afterwards
    // doesn't search for it again.
    xref = DBGrid1->item(row, 0)->text();
    hideGrids();
    Frame11->show();
    // The list holds only four fields, so the whole record is read again by its exact reference.
    db::Recordset rs = mondrel.openRecordset(QStringLiteral("select * from strarticle where art_ref = ?"), {xref});
    if (rs.eof()) {
        ui::inform(QStringLiteral("Référence inconnue : ") + xref);
        return;
    }
    showArticle(rs);
}

// Copies the article into the panel, opens the depot step and lists the supplier prices. The
// recordset must stand on the article's row and is not moved, since its reference is used again
// for the purchase catalogue.
void ProgesEntryFrame::Impl::showArticle(db::Recordset& rs) {
    Txtrefstk->setText(rs.text("art_ref"));
    // Hidden, but its text still counts: validate() takes the reference from this box, not from
    // the label that replaces it.
    Txtrefstk->hide();
    Txtlibstk->hide();
    lblrefstk->show();
    lbllibstk->show();
    lblrefstk->setText(rs.text("art_ref"));
    lblrfoustk->setText(rs.text("art_rfou"));
    lbltarstk->setText(rs.value("art_tar").isNull() ? QStringLiteral("H") : rs.text("art_tar"));
    // The tariff label must be filled first, because it chooses the price: art_pv1 for "H",
    // art_ttc for anything else. An article without a tariff thus gets art_pv1.
    const QVariant sale = rs.value(lbltarstk->text() == QStringLiteral("H") ? "art_pv1" : "art_ttc");
    lblvtestk->setText(sale.isNull() ? QStringLiteral("0") : ui::format_number(sale.toDouble(), 2));
    lbllibstk->setText(rs.text("art_li1"));
    lbllib2stk->setText(rs.text("art_li2"));
    lbltipstk->setText(rs.text("art_tip"));
    lbllppstk->setText(rs.text("art_lpp"));
    lblnhostk->setText(rs.text("art_nho"));
    // The exact text "NON SOUMIS" is a value of the field, not a number, and gets its own
    // sentence. Any other text is appended as a number, so "123" reads "N° HOMOLOGATION/CE : 123".
    lbllibnho->setText(lblnhostk->text() == QStringLiteral("NON SOUMIS")
                           ? QStringLiteral("NON SOUMIS A HOMOLOGATION")
                           : QStringLiteral("N° HOMOLOGATION/CE : ") + lblnhostk->text());
    // This flag decides what afterLot does: "N" goes straight to the creation buttons, so an
    // article with a null flag skips the sterilisation step.
    lblstestk->setText(rs.value("art_ste").isNull() ? QStringLiteral("N") : rs.text("art_ste"));
    lbllibste->setText(lblstestk->text() == QStringLiteral("O") ? QStringLiteral("SOUMIS A STERILISATION")
                                                               : QStringLiteral("NON SOUMIS A STERILISATION"));
    lbltypstk->setText(rs.text("art_typ"));
    if (lbltypstk->text() == QStringLiteral("F")) lbllibtyp->setText(QStringLiteral("Article Fabriqué"));
    else if (lbltypstk->text() == QStringLiteral("N")) lbllibtyp->setText(QStringLiteral("Article Négoce"));
    // The last purchase price is shown for reference and also proposed as the price of this entry,
    // both in the same format.
    lbldpastk->setText(ui::format_number(rs.number("art_dpa"), decimals()));
    Txtpacstk->setText(lbldpastk->text());
    // An article without a supplier leaves the box as it was, so the code of the previous entry
    // may stay proposed.
    if (!rs.value("art_fou").isNull()) Txtfoustk->setText(rs.text("art_fou"));
    // An unknown supplier gives only a message here; opening the list would hide the panel while
    // it is still being filled.
    supplierLookup(false);
    Frame12->show();
    // The catalogue is optional. Without it the grid is emptied, so that it doesn't keep the
    // prices of the previous article.
    if (fouach.isOpen())
        fillGrid(DBGrid11,
                 fouach.openRecordset(QStringLiteral("select fouach_fou, fouach_nom, fouach_code, fouach_pa from strfouach "
                                                     "where fouach_ref = ? order by rowid"),
                                      {rs.text("art_ref")}),
                 {QStringLiteral("fouach_fou"), QStringLiteral("fouach_nom"), QStringLiteral("fouach_code"),
                  QStringLiteral("fouach_pa")});
    else
        DBGrid11->setRowCount(0);
    DBGrid11->show();
    // Tells a missing catalogue from one that has nothing for this reference. The text is set each
    // time but shown only when the grid has no rows.
    lblfouach->setText(!fouach.isOpen()
                           ? QStringLiteral("Aucun prix fournisseur : le catalogue d'achat (fouach.mdb) est absent.")
                           : QStringLiteral("Aucun prix fournisseur n'est enregistré pour cette référence : la liste "
                                            "des fournisseurs est vide."));
    lblfouach->setVisible(DBGrid11->rowCount() == 0);
    // For this company the article type fixes the depot: LIB for a manufactured article, with the
    // box and its button locked, and 001 as an open proposal for the others.
    if (tambrix()) {
        const bool made = lbltypstk->text() == QStringLiteral("F");
        txtdepstk->setText(made ? QStringLiteral("LIB") : QStringLiteral("001"));
        txtdepstk->setEnabled(!made);
        cmddepot->setEnabled(!made);
        // Called directly, since the code was not typed and no loss of focus would check it and
        // open the quantity.
        depotLost();
    } else {
        txtdepstk->setFocus();
    }
}

// Proposes 001 in an empty box and selects the text, so that typing replaces it.
void ProgesEntryFrame::Impl::depotFocus() {
    txtdepstk->setText(txtdepstk->text().toUpper());
    if (txtdepstk->text().isEmpty()) txtdepstk->setText(QStringLiteral("001"));
    txtdepstk->selectAll();
}

// A known code shows its name and opens the quantity; an unknown one opens the depot list. An
// empty box is left alone, and the quantity step then stays closed.
void ProgesEntryFrame::Impl::depotLost() {
    if (!adding() || txtdepstk->text().isEmpty()) return;
    txtdepstk->setText(txtdepstk->text().toUpper());
    // A typed code is looked up under both D and K, while depotList offers only the D entries.
    db::Recordset rs = data::list_entry(mondrel, QStringList{QStringLiteral("D"), QStringLiteral("K")}, txtdepstk->text());
    if (rs.eof()) {
        lbllibdep->setText(QStringLiteral("Ce dépôt n'existe pas"));
        depotList();
        return;
    }
    lbllibdep->setText(rs.text("lib_par"));
    Frame13->show();
    // On the first pass the focus moves on to the quantity. Once the delivery group is open, the
    // user is correcting the depot and the focus is left where they put it. isHidden() looks at
    // the group's own state, whether or not the panel is visible.
    if (Frame14->isHidden()) Txtnumpro->setFocus();
}

void ProgesEntryFrame::Impl::depotList(const QString& order) {
    if (!adding()) return;
    // The column name is joined into the SQL text, where it can't be a parameter, so the argument
    // only chooses between two fixed names. Anything other than "num_par" sorts by label.
    const QString field = order == QStringLiteral("num_par") ? QStringLiteral("num_par") : QStringLiteral("lib_par");
    fillGrid(DBGrid4,
             mondrel.openRecordset(QStringLiteral("select num_par, lib_par from strparam where cod_par = 'D' order by ") + field),
             {QStringLiteral("num_par"), QStringLiteral("lib_par")});
    showGrid(DBGrid4);
}

// Both code and name come from the row, so no second lookup is made, and the quantity opens
// directly.
void ProgesEntryFrame::Impl::pickDepot(int row) {
    if (!adding() || row < 0 || !DBGrid4->item(row, 0)) return;
    txtdepstk->setText(DBGrid4->item(row, 0)->text().toUpper());
    lbllibdep->setText(DBGrid4->item(row, 1) ? DBGrid4->item(row, 1)->text() : QString());
    hideGrids();
    Frame11->show();
    Frame13->show();
    Txtnumpro->setFocus();
}

// Lists every supplier by code. It is opened by the button, or by supplierLookup when a typed code
// is unknown.
void ProgesEntryFrame::Impl::supplierList() {
    if (!adding()) return;
    fillGrid(DBGrid3,
             mondrel.openRecordset(QStringLiteral("select fou_cod, fou_nom, fou_l1, fou_l5 from strfournis order by fou_cod")),
             {QStringLiteral("fou_cod"), QStringLiteral("fou_nom"), QStringLiteral("fou_l1"), QStringLiteral("fou_l5")});
    showGrid(DBGrid3);
}

// Brings the code to its stored form and shows the supplier's name. The argument says what an
// unknown code does: true, when the user leaves the box, opens the list; false, from showArticle,
// only writes a message.
void ProgesEntryFrame::Impl::supplierLookup(bool unknownOpensList) {
    const QString t = Txtfoustk->text().trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Whole numbers are padded to six digits, so "42" becomes "000042" and "0" becomes "000000".
    // Longer numbers are not cut, and a code with letters or a minus sign stays as typed. The
    // query below uses this padded text.
    if (ok && n >= 0) Txtfoustk->setText(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
    const QVariant name =
        mondrel.scalar(QStringLiteral("select fou_nom from strfournis where fou_cod = ?"), {Txtfoustk->text()});
    if (name.isValid()) {
        lbllibfou->setText(name.toString());
    } else if (unknownOpensList) {
        lbllibfou->setText(QStringLiteral("Ce fournisseur n'existe pas"));
        supplierList();
    } else {
        lbllibfou->setText(QStringLiteral("Fournisseur inconnu"));
    }
}

// An empty code is accepted without a message at this point; openLot is where a missing supplier
// stops the entry.
void ProgesEntryFrame::Impl::supplierLost() {
    if (!adding() || Txtfoustk->text().isEmpty()) return;
    supplierLookup(true);
}

// The code is taken as the list gives it, without padding, and the focus goes on to the price.
void ProgesEntryFrame::Impl::pickSupplier(int row) {
    if (!adding() || row < 0 || !DBGrid3->item(row, 0)) return;
    Txtfoustk->setText(DBGrid3->item(row, 0)->text());
    lbllibfou->setText(DBGrid3->item(row, 1) ? DBGrid3->item(row, 1)->text() : QString());
    hideGrids();
    Frame11->show();
    Txtpacstk->setFocus();
}

// Opens the delivery and price groups once the quantity is valid. While the depot list is open
// nothing is checked, as the depot is still being chosen.
void ProgesEntryFrame::Impl::quantityLost() {
    if (!DBGrid4->isHidden()) return;
    // An empty box, like a wrong quantity below, is set back to 1 and stops there. The next groups
    // open only when the box is left again with a valid quantity.
    if (Txtnumpro->text().trimmed().isEmpty()) {
        Txtnumpro->setText(QStringLiteral("1"));
        return;
    }
    if (!parse_quantity(Txtnumpro->text())) {
        ui::inform(QStringLiteral("Quantité incorrecte"));
        Txtnumpro->setText(QStringLiteral("1"));
        return;
    }
    Frame14->show();
    Frame15->show();
    Txtnlivstk->setFocus();
}

// A new delivery number clears the order and the three dates, which belonged to the previous
// delivery. If the first article came with BL1 and the second keeps BL1, the dates stay; with BL2
// they are emptied. This happens once per entry, so correcting the number afterwards doesn't erase
// dates already typed.
void ProgesEntryFrame::Impl::deliveryNumberLost() {
    if (aigliv != QStringLiteral("0") || Txtnlivstk->text() == ancliv) return;
    ancliv = Txtnlivstk->text();
    aigliv = QStringLiteral("1");
    txtncdestk->clear();
    for (ui::DateEdit* d : {Mskdlivstk, Mskdlvstk, Mskdcdestk}) d->setText(ui::empty_date());
}

// The delivery date must be a real date no later than today; today itself is accepted. A refused
// date is emptied and the focus returns to it.
void ProgesEntryFrame::Impl::deliveryDateLost() {
    if (Mskdlivstk->isValidDate() && Mskdlivstk->date() <= today) return;
    ui::inform(QStringLiteral("date livraison invalide"));
    Mskdlivstk->setText(ui::empty_date());
    Mskdlivstk->setFocus();
}

// Proposes the delivery date, but never over a date already there.
void ProgesEntryFrame::Impl::plannedDateFocus() {
    if (Mskdlvstk->isEmpty()) Mskdlvstk->setText(Mskdlivstk->text());
}

// Follows the same rule as the delivery date. A refused value is replaced by the delivery date
// rather than emptied.
void ProgesEntryFrame::Impl::plannedDateLost() {
    if (Mskdlvstk->isValidDate() && Mskdlvstk->date() <= today) return;
    // Must be read before the box is rewritten below. A real date that is too late sends the focus
    // back here; something that is no date sends it to the delivery date, from which the proposal
    // is copied.
    const bool wasDate = Mskdlvstk->isValidDate();
    ui::inform(QStringLiteral("date prevue livraison invalide"));
    Mskdlvstk->setText(Mskdlivstk->text());
    if (wasDate) Mskdlvstk->setFocus();
    else Mskdlivstk->setFocus();
}

// Without an order number the order date may stay empty: there is no order to date, and an
// empty box holds nothing that was typed to refuse.
namespace {
bool no_order(const QLineEdit* number, const ui::DateEdit* date) {
    return number->text().trimmed().isEmpty() && date->isEmpty();
}
}  // namespace

// The order date must not be later than the delivery date, and the same day is accepted: for a
// delivery on the 10th, an order of the 12th is refused. Once there is an order number, an empty
// date is refused too.
void ProgesEntryFrame::Impl::orderDateLost() {
    if (no_order(txtncdestk, Mskdcdestk)) return;
    // An empty delivery date counts as later than every date.
    if (Mskdcdestk->isValidDate() &&
        (!Mskdlivstk->isValidDate() || Mskdcdestk->date() <= Mskdlivstk->date()))
        return;
    ui::inform(QStringLiteral("date commande invalide"));
    Mskdcdestk->setText(ui::empty_date());
    Mskdcdestk->setFocus();
}

// Rewrites the price only if it can be read as a number; other text stays visible for the user to
// correct.
void ProgesEntryFrame::Impl::priceFocus() {
    if (const auto v = ui::parse_number(Txtpacstk->text())) Txtpacstk->setText(ui::format_number(*v, decimals()));
}

// Holds the focus until the price is a number of zero or more, leaving a refused text in place. An
// accepted price is formatted and then opens the lot.
void ProgesEntryFrame::Impl::priceLost() {
    if (Txtpacstk->text().trimmed().isEmpty()) {
        Txtpacstk->setFocus();
        return;
    }
    const auto v = ui::parse_number(Txtpacstk->text());
    if (!v || *v < 0) {
        ui::inform(QStringLiteral("Prix d'achat incorrect"));
        Txtpacstk->setFocus();
        return;
    }
    // Zero is a valid purchase price except for this company.
    if (codSte == QStringLiteral("KJ") && *v == 0) {
        ui::inform(QStringLiteral("Prix Achat obligatoire"));
        Txtpacstk->setFocus();
        return;
    }
    Txtpacstk->setText(ui::format_number(*v, decimals()));
    openLot();
}

// Gate between the first groups and the lot. It stops without a message if a date, the price or
// the supplier is missing. Since only priceLost calls it, filling in the missing value isn't
// enough: the price box must be left once more.
void ProgesEntryFrame::Impl::openLot() {
    if (Mskdlivstk->isEmpty() || Mskdlvstk->isEmpty() || (Mskdcdestk->isEmpty() && !no_order(txtncdestk, Mskdcdestk)))
        return;
    if (Txtpacstk->text().trimmed().isEmpty()) return;
    const QString f = Txtfoustk->text().trimmed();
    // "000000" is what supplierLookup makes of a typed 0, and it counts as no supplier.
    if (f.isEmpty() || f == QStringLiteral("000000")) return;
    Frame18->show();
    // Only the depot LIB asks for a derogation number, and then that box comes before the lot.
    const bool lib = txtdepstk->text() == QStringLiteral("LIB");
    lblderog->setVisible(lib);
    txtderog->setVisible(lib);
    if (lib) txtderog->setFocus();
    else txtlotartstk->setFocus();
}

// The lot number is compulsory and is put in capitals before the next step opens.
void ProgesEntryFrame::Impl::lotLost() {
    if (txtlotartstk->text().trimmed().isEmpty()) {
        ui::inform(QStringLiteral("N° Lot obligatoire"));
        txtlotartstk->setFocus();
        return;
    }
    txtlotartstk->setText(txtlotartstk->text().toUpper());
    afterLot();
}

// Either finishes the entry or opens the sterilisation step, according to the article's flag. In
// the second case the buttons wait until expiryLost accepts the month.
void ProgesEntryFrame::Impl::afterLot() {
    if (lblstestk->text() == QStringLiteral("N")) {
        setButtonsReady(true);
        Cmdvalstk->setFocus();
        return;
    }
    Frame21->show();
    // Only this company's manufactured articles have the number and month typed. For the others
    // the two boxes are locked and expiryLost fills them from the expiry month.
    const bool made = tambrix() && lbltypstk->text() == QStringLiteral("F");
    Txtnumstestk->setEnabled(made);
    txtdstestk->setEnabled(made);
    if (made) Txtnumstestk->setFocus();
    else txtdperstk->setFocus();
}

// Entering the sterilisation month proposes "00/" and the current year over anything that is
// not yet a month and its separator (an empty box, a text without the "/" in third place).
void ProgesEntryFrame::Impl::sterilMonthFocus() {
    const QString t = txtdstestk->text();
    // The length is tested before at(2), which must not be called beyond the end of the text.
    if (t == kNoMonth || t.size() < 3 || t.at(2) != QLatin1Char('/'))
        txtdstestk->setText(QStringLiteral("00/") + QString::number(today.year()));
}

// The sterilisation month of a manufactured article proposes the expiry five years later,
// less one month.
void ProgesEntryFrame::Impl::sterilMonthLost() {
    QString t = txtdstestk->text().trimmed();
    // An empty box or the untouched proposal is left without a message, and no expiry is proposed.
    if (t == kNoMonth || t == QStringLiteral("00/") + QString::number(today.year())) return;
    auto refuse = [this] {
        ui::inform(QStringLiteral("date stérilisation incorrecte"));
        txtdstestk->setText(kNoMonth);
        txtdstestk->setFocus();
    };
    // Completes a one-digit month: "3/2024" becomes "03/2024".
    if (t.size() > 1 && t.at(1) == QLatin1Char('/')) t.prepend(QLatin1Char('0'));
    // Puts back a missing separator before the last four characters: "032024" becomes "03/2024".
    // "32024" first becomes "3/2024", which is why the leading zero is tested again after the
    // insertion.
    if (t.size() > 4 && (t.size() < 3 || t.at(2) != QLatin1Char('/'))) {
        t.insert(t.size() - 4, QLatin1Char('/'));
        if (t.size() > 1 && t.at(1) == QLatin1Char('/')) t.prepend(QLatin1Char('0'));
    }
    bool okM = false, okY = false;
    // Cutting at fixed places is meaningful only for "mm/yyyy"; the test on seven characters below
    // refuses every other length.
    const int m = t.left(2).toInt(&okM);
    const int y = t.mid(3).toInt(&okY);
    if (t.size() != 7 || !okM || !okY || m < 1 || m > 12 || y > today.year()) return refuse();
    // For companies outside this list the year may go back five years at most: in 2030, 2025 is
    // accepted and 2024 refused.
    static const QStringList noLimit{"JV", "JX", "QX", "CH", "ZK"};
    if (!noLimit.contains(codSte) && y < today.year() - 5) return refuse();
    txtdstestk->setText(t);
    // Five years less one month: 05/2024 gives 4/2029. January has to go back to December of the
    // year before, so 01/2024 gives 12/2028. The month is written without its leading zero, which
    // expiryLost adds when it finds one digit before the separator.
    txtdperstk->setText(m == 1 ? QStringLiteral("12/%1").arg(y + 4) : QStringLiteral("%1/%2").arg(m - 1).arg(y + 5));
    txtdperstk->setFocus();
}

// Only a manufactured article of the company TAMBRIX has a sterilisation month of its own;
// for every other article (trade, graft...) the month follows the expiry.
void ProgesEntryFrame::Impl::expiryLost() {
    const bool follows = !tambrix() || lbltypstk->text() != QStringLiteral("F");
    // Copied before the checks, so that the test below for an empty sterilisation month doesn't
    // stop an article whose month follows the expiry.
    if (follows) txtdstestk->setText(txtdperstk->text());
    QString t = txtdperstk->text().trimmed();
    // Without both months nothing is judged, and the creation buttons don't appear.
    if (t == kNoMonth || txtdstestk->text().trimmed() == kNoMonth || txtdstestk->text().trimmed().isEmpty()) return;
    if (t.size() > 1 && t.at(1) == QLatin1Char('/')) t.prepend(QLatin1Char('0'));
    bool okM = false, okY = false;
    const int m = t.left(2).toInt(&okM);
    const int y = t.mid(3).toInt(&okY);
    const QString ste = txtdstestk->text().trimmed();
    // Turned round to year then month, the texts compare in order of time: expiry 02/2026 gives
    // "202602", after sterilisation 11/2025 as "202511". Compared as shown, "02/2026" would come
    // first. The same month is accepted.
    const bool before = ste.size() == 7 && !follows && (t.mid(3) + t.left(2)) < (ste.mid(3) + ste.left(2));
    // The length comes first, so at(2) is reached only with seven characters. The limit of 1000
    // refuses a year filled out with zeros, such as "0026". month_out_of_reach sees only a text
    // that has passed the other tests.
    if (t.size() != 7 || t.at(2) != QLatin1Char('/') || !okM || !okY || m < 1 || m > 12 || y < 1000 || before ||
        ui::month_out_of_reach(t)) {
        ui::inform(QStringLiteral("date péremption incorrecte"));
        txtdperstk->setText(kNoMonth);
        txtdperstk->setFocus();
        return;
    }
    txtdperstk->setText(t);
    // The first copy took the text as typed, so the corrected form is copied again. The
    // sterilisation number becomes the first day of that month: 06/2029 gives "01/06/2029".
    if (follows) {
        txtdstestk->setText(t);
        Txtnumstestk->setText(QStringLiteral("01/") + t);
    }
    setButtonsReady(true);
    Cmdvalstk->setFocus();
}

// Checks the lot and the price, gathers the panel into a StockEntry and hands it to entree_stock,
// which may still refuse it. The shared state changes only after success, so after an exception or
// a refusal the entry stays open with its values.
void ProgesEntryFrame::Impl::validate() {
    if (txtlotartstk->text().trimmed().isEmpty()) {
        ui::inform(QStringLiteral("Le N° LOT est obligatoire en saisie"));
        txtlotartstk->setFocus();
        return;
    }
    // The price stored is checked again here, whatever the box went through since its rule ran.
    const std::optional<double> price = ui::parse_number(Txtpacstk->text());
    if (Txtpacstk->text().trimmed().isEmpty() || !price || *price < 0) {
        ui::inform(QStringLiteral("Prix d'achat incorrect"));
        Txtpacstk->setFocus();
        return;
    }
    // The quantity, dates and months are passed as the text of their boxes, in the form shown on
    // screen; only the two prices are converted to numbers here.
    StockEntry e;
    e.reference = Txtrefstk->text().trimmed();
    e.label = lbllibstk->text();
    e.type = lbltypstk->text();
    e.sterile = lblstestk->text();
    e.tariff = lbltarstk->text();
    e.salePrice = ui::parse_number(lblvtestk->text()).value_or(0);
    e.tips = lbltipstk->text();
    e.lpp = lbllppstk->text();
    e.homologation = lblnhostk->text();
    e.depot = txtdepstk->text();
    e.quantity = Txtnumpro->text();
    e.supplier = Txtfoustk->text();
    e.supplierName = lbllibfou->text();
    e.deliveryNote = Txtnlivstk->text();
    e.deliveryDate = Mskdlivstk->text();
    e.plannedDate = Mskdlvstk->text();
    e.order = txtncdestk->text();
    e.orderDate = Mskdcdestk->text();
    e.purchasePrice = *price;
    e.lot = txtlotartstk->text();
    e.derogation = txtderog->text();
    e.sterilNumber = Txtnumstestk->text();
    e.sterilMonth = txtdstestk->text();
    e.expiryMonth = txtdperstk->text();
    EntryContext c;
    c.dataFolder = gv().chemin_data;
    // An empty zone right is passed on as "N".
    c.zoneRight = gv().droit_zone.isEmpty() ? QStringLiteral("N") : gv().droit_zone;
    c.companyCode = codSte;
    c.companyName = nomSte;
    c.currency = monSte;
    c.user = gv().user_abr;
    c.today = today;
    EntryResult r;
    try {
        r = entree_stock(mondrel, c, e);
    } catch (const std::exception& ex) {
        aff_erreur(ex);
        return;
    }
    if (!r.ok) {
        ui::inform(r.message);
        return;
    }
    // A successful entry can carry a message too, so this isn't an error case.
    if (!r.message.isEmpty()) ui::inform(r.message);
    created = r.numbers;
    createdPath = r.databasePath;
    Txtnumpro->setText(QStringLiteral("0"));
    gv().der_imm = r.lastRegistration();
    // From here adding() is false, so a late change of focus can't start a lookup. This must come
    // before openEntry below, which sets the flag again for the new entry.
    gv().aig_ajout_pro = 0;
    gv().aig_modif_pro = 0;
    // For these two companies the buttons are left as they are and no further entry is offered;
    // only the signal follows.
    if (codSte != QStringLiteral("ZJ") && codSte != QStringLiteral("JV")) {
        setButtonsReady(false);
        static const QStringList fresh{"CH", "QX", "ZK"};
        // The companies in the list go straight into a new entry; the others wait on the Autre
        // saisie button.
        if (fresh.contains(codSte)) openEntry();
        else cmdsuistk->setFocus();
    }
    // Sent last, when the created numbers and the database path are in place for a listener to
    // read. openEntry may already have reset the boxes, but it doesn't touch those two.
    emit q->entryDone(r.lastRegistration());
}

// There is nothing to undo in the database, since only validate() calls entree_stock. The boxes
// keep their contents until openEntry clears them.
void ProgesEntryFrame::Impl::cancelEntry() {
    DBGrid11->hide();
    lblfouach->hide();
    setButtonsReady(false);
    static const QStringList fresh{"CH", "QX", "ZK"};
    if (fresh.contains(codSte)) openEntry();
    else cmdsuistk->setFocus();
}

ProgesEntryFrame::ProgesEntryFrame(QWidget* parent) : QGroupBox(parent), d(new Impl{this}) {
    setObjectName(QStringLiteral("ProgesEntryFrame"));
    setTitle(QStringLiteral("ENTREES DE PRODUITS EN STOCK"));
    const GlobalContext& g = gv();
    // Needed before build(), which writes the currency into the panel title, and before the
    // tambrix() test below.
    d->codSte = g.cod_ste;
    d->nomSte = g.nom_ste;
    d->monSte = g.mon_ste;
    const QString mondrelPath = QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb"));
    // A missing file leaves the database closed instead of being opened; for the catalogue,
    // showArticle then explains why there are no prices.
    if (QFileInfo::exists(mondrelPath)) d->mondrel = db::Database::open(mondrelPath);
    const QString fouachPath = QDir(g.chemin_data).filePath(QStringLiteral("fouach.mdb"));
    if (QFileInfo::exists(fouachPath)) d->fouach = db::Database::open(fouachPath);
    d->build();
    // Only the company TAMBRIX types a sterilisation number and month of its own.
    if (!d->tambrix()) {
        // This is the starting state; afterLot sets both boxes again for each article that needs
        // sterilisation.
        d->Txtnumstestk->setEnabled(false);
        d->txtdstestk->setEnabled(false);
    }
    // Nothing of the entry shows until start() opens one.
    d->Frame11->hide();
    d->hideLaterGroups();
}

// Deletes the working state only; the widgets are children of the frame and Qt deletes them with
// it.
ProgesEntryFrame::~ProgesEntryFrame() { delete d; }

// Empty until a first entry has been stored.
QStringList ProgesEntryFrame::createdNumbers() const { return d->created; }

QString ProgesEntryFrame::createdDatabase() const { return d->createdPath; }

// The frame is shown first because openEntry ends by putting the focus in the reference box.
// Calling it again starts a new entry and drops an article being typed.
void ProgesEntryFrame::start() {
    show();
    d->openEntry();
}

}  // namespace kv::products

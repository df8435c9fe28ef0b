// The supplier-order window: its load, the list of orders within the user's number band, the
// browsing buttons, the search of a document, creation, change and quitting.
#include "purchasing/QV_gesfoucde.h"

#include "data/desk_work.h"
#include "data/schema.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"

#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::purchasing {

namespace {

// The user's work database; a user folder made before its work tables existed gets them.
db::Database gesfoucde_work_database(const QString& userFolder) {
    return data::open_desk_work_database(userFolder, QStringLiteral("tri.mdb"), true);
}

}  // namespace

QV_gesfoucde::QV_gesfoucde(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_gesfoucde"));
    setAttribute(Qt::WA_DeleteOnClose);
    open_print = [] { WindowRegistry::instance().open(QStringLiteral("QV_edtfou")); };
    build();
    init_feuille(this, QStringLiteral("Korvalis - Gestion des Commandes Fournisseurs"));
    trapped([this] { load(); });
}

QV_gesfoucde::~QV_gesfoucde() = default;

// Runs once from the constructor. The order matters: the databases come first, then the number
// band, then the list read through that band, and generation last, when the list and the panels
// are ready for it.
void QV_gesfoucde::load() {
    GlobalContext& g = gv();
    const QDir data(g.chemin_data);
    Db2 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    Db3 = db::Database::open(data.filePath(QStringLiteral("fouach.mdb")));
    Db5 = gesfoucde_work_database(g.chemin_user);
    Db1 = db::Database::open(data.filePath(QStringLiteral("cdefou.mdb")));
    // One line of an order, the quantity on order of its article and the marking of the row it
    // was generated from are written in one transaction over these files.
    Db1.attach(data.filePath(QStringLiteral("mondrel.mdb")), QStringLiteral("m"));
    // The work database is attached by its path, so Db5 has to be open before this point.
    Db1.attach(Db5.path(), QStringLiteral("t"));
    const QString clientOrders = data.filePath(QStringLiteral("commande.mdb"));
    // The client order file is optional. It is attached as "c" only when it exists and holds
    // strfacl, and hasClientOrders_ is set in that case alone, so queries that name "c" depend on
    // that flag.
    if (QFileInfo::exists(clientOrders)) {
        Db4 = db::Database::open(clientOrders);
        if (Db4.hasTable(QStringLiteral("strfacl"))) {
            Db1.attach(clientOrders, QStringLiteral("c"));
            hasClientOrders_ = true;
        }
    }
    hasProposals_ = Db5.hasTable(QStringLiteral("cdefrs"));

    // openList builds its where clause from band_, so the band is set first.
    band_ = order_band(g.droit_zone, g.zone_profil);
    openList();

    g.typ_doc = QStringLiteral("CDE");
    Txtrep->setText(QStringLiteral("CDE"));
    const QDate today = QDate::currentDate();
    // The same day in two forms: 5 March 2024 gives "05/03/2024" for the boxes and "20240305",
    // whose text order is also date order.
    xdatjour = today.toString(QStringLiteral("dd/MM/yyyy"));
    xjour = today.toString(QStringLiteral("yyyyMMdd"));

    // The right to delete documents is the user's, whatever the company.
    cmdsup->setVisible(mayDeleteDocuments());

    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid7}) w->hide();
    Frame1->show();
    Frmopt->show();
    Cmdvisupied->show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{Frame2, footer_.Frame4, Frame5, Frmmaj, frmmaj_maj, Frment, frmlig, Frame9})
        w->hide();
    // The footer opens for entry only at the end of the lines.
    for (QWidget* w : std::initializer_list<QWidget*>{footer_.Cmdvalpied, footer_.Cmdrgt, footer_.DBGrid8}) w->hide();

    // The list is sorted by fac_no, so the window opens on the highest number of the band.
    if (Rs1.recordCount() > 0) {
        cmdLast_Click();
    } else {
        for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, cmdsup}) b->setEnabled(false);
    }
    // The add and change flags live in the global context and can outlast a window, so they are
    // cleared here rather than assumed to be zero.
    setMode(false, false);
    ui::default_pointer();
    if (generating()) startGeneration();
}

// Opens Rs1 on the orders of the band and sets the browsing buttons to match. req_params is
// emptied first because band_condition is handed it together with the band; values left from an
// earlier call would no longer match the placeholders of the new query.
void QV_gesfoucde::openList() {
    req_params.clear();
    // rowid settles the order between rows with the same fac_no, so browsing meets them in a
    // stable sequence.
    req_sql = QStringLiteral("select * from strcdee") + band_condition(band_, req_params) +
              QStringLiteral(" order by fac_no, rowid");
    Rs1 = Db1.openRecordset(req_sql, req_params);
    const bool any = Rs1.recordCount() > 0;
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier}) b->setEnabled(any);
    cmdsup->setEnabled(any);
}

// An order is generated rather than typed as soon as num_orig or cre_auto is filled in the global
// context. load then starts the generation, cmdajout_Click prepares the header and
// cmdValidlig_Click leaves the focus alone.
bool QV_gesfoucde::generating() const { return !gv().num_orig.isEmpty() || !gv().cre_auto.isEmpty(); }

// Only an explicit "O" grants the right: an empty or unknown value does not.
bool QV_gesfoucde::mayDeleteDocuments() const { return gv().droit_supp_doc == QLatin1String("O"); }

// The mode is held twice, as -1 or 0 in the global context and as booleans in the window.
// cmdvalide_Click sets the booleans again from the global flags, so a change made to one side only
// would be lost or contradicted; go through this method.
void QV_gesfoucde::setMode(bool adding, bool changing) {
    gv().aig_ajout_doc = adding ? -1 : 0;
    gv().aig_modif_doc = changing ? -1 : 0;
    modAjout = adding;
    modEdit = changing;
}

// A null or disabled widget is ignored, so callers need not test it first.
void QV_gesfoucde::focusTo(QWidget* w) {
    if (w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

void QV_gesfoucde::cmdFirst_Click() {
    if (Rs1.recordCount() <= 0 || Rs1.bof()) return;
    Rs1.moveFirst();
    aff_commande();
}

// Stepping back from the first order leaves the cursor before it while the first order stays on
// display. Another step back then returns at once, and CmdSuivant_Click comes back into the list.
// The far end works the same way.
void QV_gesfoucde::CmdPrecede_Click() {
    if (Rs1.recordCount() <= 0 || Rs1.bof()) return;
    Rs1.movePrevious();
    if (!Rs1.bof()) aff_commande();
}

void QV_gesfoucde::CmdSuivant_Click() {
    if (Rs1.recordCount() <= 0 || Rs1.eof()) return;
    Rs1.moveNext();
    if (!Rs1.eof()) aff_commande();
}

void QV_gesfoucde::cmdLast_Click() {
    if (Rs1.recordCount() <= 0 || Rs1.eof()) return;
    Rs1.moveLast();
    aff_commande();
}

void QV_gesfoucde::Cmdrec_Click() {
    DBGrid2->hide();
    raz_entete();
    focusTo(txtno);
}

void QV_gesfoucde::CmdQuitte_Click() { close(); }

void QV_gesfoucde::cmdajout_Click() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5}) w->hide();
    Frame1->show();
    Frame2->hide();
    footer_.Frame4->hide();
    Frmopt->hide();
    Cmdvisupied->show();
    Frment->show();
    Frmmaj->hide();
    frmlig->hide();
    Cmdclt->show();
    raz_entete();
    // ecrit_ligne adds the amount of each article line to bl_ht, so a new order has to start from
    // zero.
    bl_ht = bl_port = bl_exo = 0;
    setMode(true, false);
    Lbltypdoc->setText(QStringLiteral("CDE"));
    ui::default_pointer();
    if (generating()) prepare_entete_auto();
}

bool QV_gesfoucde::heldElsewhere(const QString& notDone) const {
    return held_at_another_desk({data::entry_kinds::supplierOrder, txtno->text()}, notDone);
}

// Opens the order shown for change. The refusals come before the mode or the panels are touched,
// so a refused change leaves the window browsing as it was.
void QV_gesfoucde::CmdModifier_Click() {
    // A browsing step can leave the cursor beyond either end, where there is no current row to
    // read fac_cpt from.
    if (Rs1.eof() || Rs1.bof()) return;
    // Typed at another desk: it is not changed here.
    if (heldElsewhere(QStringLiteral("elle n'est pas modifiable ici."))) return;
    // The entry recorded here stays open during the change; it is ended by the cancel, by a
    // refused write, or by the validation of a date-only change.
    if (!entry_.record({data::entry_kinds::supplierOrder, txtno->text()})) return;
    if (Rs1.text(QStringLiteral("fac_cpt")) == QLatin1String("T")) {
        ui::inform(QStringLiteral("Document transféré : la seule modif possible est la date de livraison"));
        // aig_frs decides what the validation writes. With "1", writeChange updates the delivery
        // date alone and no line entry opens; with "0" it also writes the rate, reference and
        // fac_pat, and the lines open.
        aig_frs = QStringLiteral("1");
    } else {
        aig_frs = QStringLiteral("0");
    }
    footer_.Frame4->hide();
    setMode(false, true);
    Frment->show();
    if (aig_frs == QLatin1String("1")) {
        ui::inform(QStringLiteral("modif possible : date livraison "));
        focusTo(Mskdatc);
    } else {
        ui::inform(QStringLiteral("modifs possibles : ref/date livr/patient/lignes "));
        focusTo(txtrefc);
    }
}

// Handles focus entering the watched boxes. The first matching branch wins, so the boxes with
// their own handler must stay ahead of the general case, which selects the whole text of a line
// edit.
bool QV_gesfoucde::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        trapped([&] {
            if (watched == txtno) {
                txtno_GotFocus();
            } else if (watched == Mskdatf) {
                Mskdatf_GotFocus();
            } else if (watched == txtmon) {
                txtmon_GotFocus();
            } else if ((watched == txtlg || watched == txtref) && modifying()) {
                // While modifying() holds, the number and reference of the line cannot be entered:
                // the focus is sent on to the price.
                focusTo(Txtpx);
            } else if (watched == footer_.Txtrem || watched == footer_.Txtesc || watched == footer_.Txtacpt ||
                       watched == footer_.Txtexo || watched == footer_.Txtport) {
                footer_box_entered(static_cast<QLineEdit*>(watched));
            } else if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                box->selectAll();
            }
        });
    }
    // The event is passed on, so the box still receives its focus after the handling above.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kv::purchasing

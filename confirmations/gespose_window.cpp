// The confirmation window: its load (databases of the company or of the zone, the
// invoice-number field, the confirmations), the moves among confirmations, creation and change,
// the client block and the close guard.
#include "confirmations/QV_gespose.h"

#include "data/desk_work.h"
#include "data/schema.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/desk_entry.h"
#include "shell/window_registry.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

namespace kv::confirmations {

namespace {

// The user's work database; a user folder made before its work tables existed gets them.
db::Database gespose_work_database(const QString& userFolder) {
    return data::open_desk_work_database(userFolder, QStringLiteral("tri.mdb"), true);
}

}  // namespace

QV_gespose::QV_gespose(QWidget* parent) : QV_gespose(Kind::Entry, parent) {}

// The kind decides the object name and the print window. build() must come before load(), which
// hides, shows and fills the widgets that build() makes. The window deletes itself on close, so no
// pointer to it may be used after that.
QV_gespose::QV_gespose(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(kind == Kind::Entry ? QStringLiteral("QV_gespose") : QStringLiteral("QV_affiposesuite"));
    setAttribute(Qt::WA_DeleteOnClose);
    open_transfer_note = [] { WindowRegistry::instance().open(QStringLiteral("QV_facges")); };
    open_supplier_orders = [] { WindowRegistry::instance().open(QStringLiteral("QV_gesfoucde")); };
    const QString print = kind == Kind::Entry ? QStringLiteral("QV_docpose") : QStringLiteral("QV_affiposeedt");
    // The name is captured by value because the function is called long after this constructor has
    // returned.
    open_print = [print] { WindowRegistry::instance().open(print); };
    build();
    init_feuille(this, QStringLiteral("Korvalis - Les Confirmations de Pose"));
    trapped([this] { load(); });
    ui::default_pointer();
}

QV_gespose::~QV_gespose() = default;

// The entry is keyed by kind, number and the zone read from the file's name, since two zones'
// files may each hold the same number. heldElsewhere() must build the same key, or it would not
// see what another desk recorded here.
bool QV_gespose::recordEntry(const QString& no) {
    return entry_.record({data::entry_kinds::placement, no, confirmations_file_zone(files_.confirmations)});
}

void QV_gespose::endEntry() { entry_.end(); }

bool QV_gespose::heldElsewhere(const QString& no, const QString& notDone) {
    return held_at_another_desk({data::entry_kinds::placement, no, confirmations_file_zone(files_.confirmations)},
                                notDone);
}

// Returns false after telling the user why, with the window still on its former files. Rs1 is not
// touched: a caller that changes zone must reopen it, as backToHomeFiles() does with openAll().
bool QV_gespose::openDatabases(const QString& zone) {
    const GlobalContext& g = gv();
    const PoseFiles files = pose_files(Db2, g.chemin_data, zone);
    if (!files.refusal.isEmpty()) {
        ui::inform(files.refusal);
        return false;
    }
    // Both files are opened into locals first, so that when the second cannot be opened the
    // members still name one zone together, and not the confirmations of one with the products of
    // another.
    db::Database confirmations = db::Database::open(files.confirmations);
    db::Database products = db::Database::open(files.products);
    files_ = files;
    Db1 = confirmations;
    Db5 = products;
    windowZone_ = zone;
    return true;
}

bool QV_gespose::crossZoneEntry() const {
    const GlobalContext& g = gv();
    return entryWindow() && g.zone_profil == QLatin1String("X") && g.droit_zone == QLatin1String("O");
}

// An empty result means the main files. For entry it is the user's own code when droit_zone is
// "O"; for consultation it is the zone of the confirmation picked in the list.
QString QV_gespose::homeZone() const {
    const GlobalContext& g = gv();
    return entryWindow() ? (g.droit_zone == QLatin1String("O") ? g.user_abr : QString()) : g.pose_zone;
}

void QV_gespose::backToHomeFiles() {
    const QString home = homeZone();
    if (windowZone_.compare(home, Qt::CaseInsensitive) == 0) return;
    if (openDatabases(home)) openAll();
}

void QV_gespose::load() {
    GlobalContext& g = gv();
    Db2 = db::Database::open(QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb")));
    Db3 = gespose_work_database(g.chemin_user);

    // The consultation window always works in the zone of the confirmation picked in the
    // cross-zone list; the entry window in the user's zone when he works by zone.
    const QString zone = homeZone();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6, DBGrid3d, DBGrid7,
                                                      DBGrid11, Frame2, Frame5, Frmmaj, Frment, frmlig, cmdsuite_bt})
        w->hide();
    Frame1->show();
    Frmopt->show();
    Frame4->show();
    if (!entryWindow()) {
        for (QPushButton* b : {cmdajout, CmdModifier, cmdsup, Cmdrec, cmdFirst, CmdPrecede, CmdSuivant, cmdLast})
            b->hide();
    }
    // Set before the databases are opened, because the flags are global: the early return below
    // must not leave another window's entry state behind.
    setFlags(false, false);
    // Leaving here keeps loaded_ false, and cmdajout_Click() then refuses to start a confirmation
    // without its files.
    if (!openDatabases(zone)) return;

    if (entryWindow()) {
        ui::busy_pointer();
        // header_state() selects numero_fac, so the field must exist before a line is saved. The
        // marks come next because release_line() finds a line's units by them.
        ensure_invoice_number_field(Db1);
        mark_legacy_placements(files_.confirmations, files_.products);
        ui::default_pointer();
    }
    g.typ_doc = QStringLiteral("CDE");
    xdatjour = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    xtime = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    // For this company group_key_field() groups the units by dat_per instead of dat_ste, so the
    // caption of the key column follows.
    if (g.nom_ste.trimmed().compare(QStringLiteral("TAMBRIX"), Qt::CaseInsensitive) == 0) {
        auto columns = DBGrid11->columns();
        columns[5].caption = QStringLiteral("Péremption");
        DBGrid11->setColumns(columns);
    }

    const bool any = Db1.scalar(QStringLiteral("select count(*) from strcdee")).toInt() > 0;
    if (entryWindow()) {
        openAll();
    } else {
        // The one confirmation picked in the list, by its year and number.
        req_sql = QStringLiteral("select * from strcdee where fac_aa = ? and fac_no = ? order by rowid");
        Rs1 = Db1.openRecordset(req_sql, {g.pose_aa, g.pose_no});
    }
    loaded_ = true;
    if (any) {
        if (Rs1.recordCount() > 0) {
            // Rows are in rowid order, so the window opens on the last one added. In consultation
            // the recordset holds the picked confirmation, or nothing if it has gone meanwhile.
            Rs1.moveLast();
            affiche_confirmation();
        }
    } else {
        for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, cmdsup}) b->setEnabled(false);
        if (entryWindow()) Mskdat->setText(xdatjour);
    }
    setFlags(false, false);
}

// The order is joined to the SQL as it is, so it must be a column list written in the code and not
// typed text. Empty means rowid, the order of creation.
void QV_gespose::openAll(const QString& order) {
    req_sql = QStringLiteral("select * from strcdee order by ") + (order.isEmpty() ? QStringLiteral("rowid") : order);
    Rs1 = Db1.openRecordset(req_sql);
}

// The two flags live in the global context, which other windows share, with -1 for true.
// copyFlags() takes them into this window's own modAjout and modEdit, so it must be called after
// each change that the window has to see.
void QV_gespose::setFlags(bool adding, bool changing) {
    gv().aig_ajout_doc = adding ? -1 : 0;
    gv().aig_modif_doc = changing ? -1 : 0;
}

void QV_gespose::copyFlags() {
    // The consultation window keeps to consultation whatever another window's entry says.
    modAjout = entryWindow() && gv().aig_ajout_doc == -1;
    modEdit = entryWindow() && gv().aig_modif_doc == -1;
}

// isHidden() tells of a widget hidden itself, not of one whose window is not shown yet, so the
// focus can be set before the first show.
void QV_gespose::focusTo(QWidget* w) {
    if (w && w->isEnabled() && !w->isHidden()) w->setFocus(Qt::OtherFocusReason);
}

void QV_gespose::hideLists() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, DBGrid6}) w->hide();
}

void QV_gespose::cmdFirst_Click() {
    if (!Rs1.isOpen() || Rs1.recordCount() <= 0 || Rs1.bof()) return;
    Rs1.moveFirst();
    affiche_confirmation();
}

void QV_gespose::CmdPrecede_Click() {
    if (!Rs1.isOpen() || Rs1.recordCount() <= 0 || Rs1.bof()) return;
    Rs1.movePrevious();
    // Past the first row there is nothing to display: the confirmation on screen stays.
    if (!Rs1.bof()) affiche_confirmation();
}

void QV_gespose::CmdSuivant_Click() {
    if (!Rs1.isOpen() || Rs1.recordCount() <= 0 || Rs1.eof()) return;
    Rs1.moveNext();
    if (!Rs1.eof()) affiche_confirmation();
}

void QV_gespose::cmdLast_Click() {
    if (!Rs1.isOpen() || Rs1.recordCount() <= 0 || Rs1.eof()) return;
    Rs1.moveLast();
    affiche_confirmation();
}

void QV_gespose::Cmdrec_Click() {
    if (!entryWindow()) return;
    DBGrid2->hide();
    efface_saisie();
    focusTo(txtno);
}

void QV_gespose::cmdajout_Click() {
    if (!entryWindow() || !loaded_) return;
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6}) w->hide();
    Frame1->show();
    // Hiding Frmopt also marks the entry as under way: closeEvent() refuses to close the entry
    // window as long as it is hidden.
    Frmopt->hide();
    Frment->show();
    Frmmaj->hide();
    frmlig->hide();
    Cmdclt->show();
    efface_saisie();
    setFlags(true, false);
    copyFlags();
    Lbltypdoc->setText(QStringLiteral("CDE"));
    ui::default_pointer();
    focusTo(Mskdat);
}

// The checks go from the cheapest to the one with an effect: invoiced, then held at another desk,
// then recorded as this desk's own entry. The change flags and the entry frame come last, so a
// refusal leaves the window in consultation.
void QV_gespose::CmdModifier_Click() {
    if (!entryWindow() || !Rs1.isOpen() || Rs1.eof() || Rs1.bof()) return;
    if (Rs1.text("fac_cpt") == QLatin1String("T")) {
        ui::inform(QStringLiteral("Document facturé non modifiable"));
        return;
    }
    // Typed at another desk: it is not changed here.
    if (heldElsewhere(txtno->text(), QStringLiteral("elle n'est pas modifiable ici."))) return;
    if (!recordEntry(txtno->text())) return;
    setFlags(false, true);
    copyFlags();
    Frment->show();
    focusTo(txtdos);
}

void QV_gespose::CmdQuitte_Click() { close(); }

void QV_gespose::cmdaclt_Click() {
    txtnom_aff->setText(txtnom->text());
    Frame4->hide();
}

void QV_gespose::Cmdlclt_Click() {
    txtnom_aff->setText(txtlivn->text());
    Frame4->show();
}

void QV_gespose::closeEvent(QCloseEvent* event) {
    if (entryWindow() && Frmopt->isHidden()) {
        ui::inform(QStringLiteral("Veuillez terminer votre saisie"));
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool QV_gespose::eventFilter(QObject* watched, QEvent* event) {
    // addressInvoiced_ and Frame4 replace each other: whichever way Frame4 is shown or hidden, the
    // other follows from here, without each caller having to think of it.
    if (watched == Frame4 && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        if (addressInvoiced_) addressInvoiced_->setVisible(Frame4->isHidden());
        return QWidget::eventFilter(watched, event);
    }
    // The handlers run before the widget handles its own focus event, which is then passed on as
    // usual. They go through trapped() because some of them may read the database.
    if (event->type() == QEvent::FocusIn) {
        trapped([&] {
            if (watched == txtno) {
                txtno_GotFocus();
            } else if (watched == Mskdat) {
                Mskdat_GotFocus();
            } else if (watched == Mskhre) {
                Mskhre_GotFocus();
            } else if (watched == txtchr) {
                txtchr_GotFocus();
            } else if (watched == txtlg || watched == txtqte || watched == txtdperstk || watched == stk_pa) {
                static_cast<QLineEdit*>(watched)->selectAll();
            }
        });
    } else if (event->type() == QEvent::KeyPress && watched == txtli1) {
        if (static_cast<QKeyEvent*>(event)->text() == QLatin1String("'"))
            ui::inform(QStringLiteral("le symbole  ' est interdit"));
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kv::confirmations

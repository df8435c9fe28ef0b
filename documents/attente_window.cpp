// The pending-deliveries window and its two hand-offs.
#include "documents/QV_attente.h"

#include "data/desk_work.h"
#include "documents/pending_deliveries.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"
#include "shell/menu_dispatch.h"
#include "shell/window_registry.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::documents {
namespace {
// Used when the grid is first filled and for the check in livraison_Click. A click on a column
// header sorts by the field of that column instead.
const QString kKeyOrder = QStringLiteral("num_tri, ref_tri, dep_tri, lot_tri, ste_tri");
}

// build() comes before load(), which binds and shows the grid made there. WA_DeleteOnClose
// destroys the window through a deferred delete, so a handler that calls close() can still run to
// its end.
QV_attente::QV_attente(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_attente"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    init_feuille(this, QStringLiteral("Attente de Livraison"));
    trapped([this] { load(); });
}

QV_attente::~QV_attente() = default;

// The grid and its caption start hidden and stay so until load() has found reserved units. Both
// click handlers take a hidden grid to mean that there is nothing to hand over.
void QV_attente::build() {
    auto* v = new QVBoxLayout(this);
    auto* caption = ui::make_label(QString(), QStringLiteral("LES PRODUITS EN ATTENTE"), this);
    DBGrid2 = ui::make_grid(QStringLiteral("DBGrid2"),
                            {{QStringLiteral("num_tri"), QStringLiteral("N° Cde/Conf")},
                             {QStringLiteral("ref_tri"), QStringLiteral("Référence")},
                             {QStringLiteral("dep_tri"), QStringLiteral("Dépot")},
                             {QStringLiteral("lot_tri"), QStringLiteral("N° Lot")},
                             {QStringLiteral("ste_tri"), QStringLiteral("N° Stérilisation")},
                             {QStringLiteral("qte_tri"), QStringLiteral("Quantité")},
                             {QStringLiteral("lib_tri"), QStringLiteral("Libellé")}},
                            this);
    DBGrid2->setAccessibleName(caption->text());
    // Every column of a group reads whole, its label included.
    DBGrid2->setMinimumSize(900, 360);
    v->addWidget(caption);
    v->addWidget(DBGrid2, 1);
    auto* g = new QGridLayout;
    g->addWidget(ui::make_label(QStringLiteral("Label1"), QStringLiteral("Suite à une Commande Client"), this), 0, 0, 1, 2);
    cmdtransfert1 = ui::make_button(QStringLiteral("cmdtransfert1"), QString(), this);
    ui::picture_button(cmdtransfert1, ui::Picture::Follow, QStringLiteral("Génération des Bons de Livraison"));
    cmdtransfert2 = ui::make_button(QStringLiteral("cmdtransfert2"), QStringLiteral("Génération des Bons de Livraison"), this);
    g->addWidget(cmdtransfert1, 1, 0);
    g->addWidget(cmdtransfert2, 1, 1);
    g->addWidget(ui::make_label(QStringLiteral("Label2"), QStringLiteral("Suite à une Confirmation de Pose"), this), 0, 2, 1, 2);
    cmdtransfert3 = ui::make_button(QStringLiteral("cmdtransfert3"), QString(), this);
    ui::picture_button(cmdtransfert3, ui::Picture::Follow, QStringLiteral("Génération des Bons de Transfert"));
    cmdtransfert4 = ui::make_button(QStringLiteral("cmdtransfert4"), QStringLiteral("Génération des Bons de Transfert"), this);
    g->addWidget(cmdtransfert3, 1, 2);
    g->addWidget(cmdtransfert4, 1, 3);
    v->addLayout(g);
    // The picture button and the text button of each pair run the same handler, so a change to the
    // action belongs in the handler and not in one of the connections.
    for (QPushButton* b : {cmdtransfert1, cmdtransfert2})
        connect(b, &QPushButton::clicked, this, [this] { trapped([&] { livraison_Click(); }); });
    for (QPushButton* b : {cmdtransfert3, cmdtransfert4})
        connect(b, &QPushButton::clicked, this, [this] { trapped([&] { transfert_Click(); }); });
    // A column without a sort field gives an empty string and is ignored. The open test covers a
    // load() that stopped before Db2 was opened. The rebind has no condition, so it also brings
    // back the full list when livraison_Click has left the grid narrowed to one order.
    connect(DBGrid2, &ui::DataGrid::headerClicked, this, [this](int column, const QString&) {
        trapped([&] {
            const QString field = pending::sort_field(column);
            if (!field.isEmpty() && Db2.isOpen()) bindCumul(QString(), {}, field);
        });
    });
    DBGrid2->hide();
    // The caption goes with its grid.
    caption->setObjectName(QStringLiteral("DBGrid2_caption"));
    // load() finds the caption again by the object name given just above, since no member keeps
    // it. The two names must stay equal or the caption would remain hidden.
    caption->setVisible(false);
}

// Opens the databases, then fills the work table "cumul" and shows it. The order matters: the
// count of reserved units decides whether "cumul" is rebuilt at all, and the rebuild must come
// before the bind that reads it.
void QV_attente::load() {
    const GlobalContext& g = gv();
    const QDir data(g.chemin_data);
    Db1 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    Db2 = data::open_desk_work_database(g.chemin_user, QStringLiteral("tri.mdb"));
    // Opened for company ZK alone; transfert_Click tests both the company and the open state
    // before it looks up a patient there.
    if (g.cod_ste == QLatin1String("ZK")) Db3 = db::Database::open(data.filePath(QStringLiteral("cdekstr.mdb")));
    ui::busy_pointer();
    // With nothing reserved the window stays open with its grid hidden, and "cumul" keeps whatever
    // it held before, which is why it is not bound here. The pointer is restored before the
    // message is shown.
    if (pending::reserved_units(Db1) == 0) {
        ui::default_pointer();
        ui::inform(QStringLiteral("Aucun produit en attente de livraison"));
        return;
    }
    pending::rebuild_cumul(Db2, Db1.path());
    bindCumul(QString(), {}, kKeyOrder);
    ui::default_pointer();
    DBGrid2->show();
    if (auto* c = findChild<QLabel*>(QStringLiteral("DBGrid2_caption"))) c->show();
}

// The condition and the order are pasted into the SQL as they are, so the condition must begin
// with a space and its values must travel in params. The added rowid settles ties, which keeps
// equal rows in the same order from one bind to the next.
void QV_attente::bindCumul(const QString& where, const QVariantList& params, const QString& order) {
    DBGrid2->bind(Db2.openRecordset(QStringLiteral("select * from cumul") + where + QStringLiteral(" order by ") + order +
                                        QStringLiteral(", rowid"),
                                    params));
    // Selecting the first row gives the click handlers a current record to read num_tri from, even
    // when the operator has not clicked in the list.
    if (DBGrid2->rowCountShown() > 0) DBGrid2->setCurrentRecord(0);
}

// Creating a delivery or transfer note is refused to the profile the documents menu refuses.
bool QV_attente::profileRefused() const { return shell::sales_rep_refused(); }

// The documents window prepares the note from the hand-off as it loads: one already open has
// loaded and would only come forward on its list. The operator closes it first, as for the
// confirmation invoicing.
bool QV_attente::documentsWindowOpen() const {
    if (!WindowRegistry::instance().loaded(QStringLiteral("QV_facges"))) return false;
    ui::inform(QStringLiteral("vous devez fermer la fenêtre de gestion d'un document de Vente"));
    return true;
}

// Hands the order of the current row to the documents window as an automatic delivery note. The
// tests that need no answer come first, then the confirmation, then the check for lots still to be
// freed, and the window closes only once the operator has agreed to everything.
void QV_attente::livraison_Click() {
    if (profileRefused()) return;
    if (!DBGrid2->isVisible() || DBGrid2->currentRecord() < 0) return;  // nothing listed at this opening
    if (documentsWindowOpen()) return;
    GlobalContext& g = gv();
    // Copied before bindCumul() below replaces the rows of the grid: after that, the current
    // record may be another line or none.
    const QString order = DBGrid2->currentText(QStringLiteral("num_tri"));
    // An order a live desk still types is delivered once its entry there is done.
    if (const auto held = pending::held_hand_off(g.chemin_app, pending::order_key(order))) {
        ui::inform(*held);
        return;
    }
    g.cde_att = order;
    if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir livrer la commande client ") + order +
                        QStringLiteral(" ? ")))
        return;
    // The grid itself serves as the check: it is narrowed to this order's lines whose dep_tri is
    // 'LIB'. No line means nothing to free and the delivery goes on. Otherwise the operator sees
    // those lines behind the question, and they stay listed if the answer is no.
    bindCumul(QStringLiteral(" where num_tri = ? and dep_tri = 'LIB'"), {order}, kKeyOrder);
    if (DBGrid2->rowCountShown() > 0) {
        ui::inform(QStringLiteral("il faut libérer les lots en attente ou faire une livraison partielle"));
        if (!ui::ask_yes_no(QStringLiteral("Voulez-vous continuer à livrer la commande client ") + order +
                            QStringLiteral(" ? ")))
            return;
    }
    // From here on only the global context is used. The fields are filled before the documents
    // window is opened because it reads them while it loads; values set after open() would come
    // too late.
    close();
    g.num_orig.clear();
    g.cre_auto = QStringLiteral("O");
    g.typ_doc = QStringLiteral("LIV");
    g.pat_orig.clear();
    WindowRegistry::instance().open(QStringLiteral("QV_facges"));
}

// Follows the path of livraison_Click for a confirmation, with note type "BTR" and without the
// second question about lots to free.
void QV_attente::transfert_Click() {
    if (profileRefused()) return;
    if (!DBGrid2->isVisible() || DBGrid2->currentRecord() < 0) return;
    if (documentsWindowOpen()) return;
    GlobalContext& g = gv();
    const QString confirmation = DBGrid2->currentText(QStringLiteral("num_tri"));
    // A confirmation a live desk still types has its products transferred once its entry there
    // is done.
    if (const auto held = pending::held_hand_off(
            g.chemin_app, pending::confirmation_key(confirmation, g.droit_zone != QLatin1String("N")))) {
        ui::inform(*held);
        return;
    }
    g.cde_att = confirmation;
    if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir transférer les produits de la pose") + confirmation +
                        QStringLiteral(" ? ")))
        return;
    // pat_orig is emptied for every company and filled below for ZK only, so a patient from an
    // earlier hand-off cannot end up on this transfer.
    g.num_orig.clear();
    g.cre_auto = QStringLiteral("O");
    g.typ_doc = QStringLiteral("BTR");
    g.pat_orig.clear();
    // Takes the patient of the first row stored for this confirmation. When the lookup gives no
    // valid value, pat_orig stays empty and the transfer still goes on.
    if (g.cod_ste == QLatin1String("ZK") && Db3.isOpen()) {
        const QVariant patient = Db3.scalar(
            QStringLiteral("select fac_pat from strcdee where fac_no = ? order by rowid limit 1"), {confirmation});
        if (patient.isValid()) g.pat_orig = patient.toString();
    }
    close();
    WindowRegistry::instance().open(QStringLiteral("QV_facges"));
}

}  // namespace kv::documents

/*
 * Runs the due-date listing window. Opening it prepares the source databases, read only, and an
 * emptied work table; confirming a period copies the invoice headers into that table and selects
 * the due rows into Rs2. Paging and printing then work from Rs2 alone, with cursor_ carrying the
 * position from one window page to the next. Company ZJ adds a second sales database as a source.
 */
#include "documents/QV_echedt.h"

#include "documents/echeances.h"
#include "documents/statements_surface.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QLineEdit>

namespace kv::documents {

using namespace statements;

QV_echedt::QV_echedt(QWidget* parent) : PeriodPagesWindow(parent) {
    setObjectName(QStringLiteral("QV_echedt"));
    setAttribute(Qt::WA_DeleteOnClose);
    const GlobalContext& g = gv();
    company_ = g.cod_ste;
    dataFolder_ = g.chemin_data;
    userFolder_ = g.chemin_user;
    Look look;
    look.title = QStringLiteral("VEUILLEZ  CHOISIR  LES  DATES  D'ECHEANCE");
    look.tinted = true;
    look.dateFormat = QStringLiteral("dd-MMM-yyyy");
    look.clientMaxLength = 6;
    look.finName = QStringLiteral("CmdFin");
    build(look);
    init_feuille(this, QStringLiteral("Edition des factures par date d'echeance"));
    trapped([&] {
        Db1 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("vente.mdb")), db::OpenMode::ReadOnly);
        Db2 = echeances::open_work_copy(userFolder_);
        // Rows left by an earlier use of this work database go before anything is listed.
        Db2.execute(QStringLiteral("delete from strface"));
        if (company_ == QLatin1String("ZJ"))
            Db4 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("doranel.mdb")), db::OpenMode::ReadOnly);
        resetEntry();
    });
}

QV_echedt::~QV_echedt() {
    // Db4 stays unopened unless the company is ZJ, so each handle is tested before it is closed.
    for (db::Database* d : {&Db1, &Db2, &Db4})
        if (d->isOpen()) d->close();
}

void QV_echedt::cmdvalide_Click() {
    const std::optional<PeriodCheck> period = takePeriod();
    if (!period) return;
    const QString client = Txtcli->text();
    QStringList sources{Db1.path()};
    if (company_ == QLatin1String("ZJ")) sources << Db4.path();
    ui::busy_pointer();
    int copied = 0;
    try {
        copied = echeances::rebuild_work_copy(Db2, sources, client);
    } catch (...) {
        // The pointer is restored here too, since the call after the try block is not reached when
        // the copy fails.
        ui::default_pointer();
        throw;
    }
    ui::default_pointer();
    gv().nbre_enr = copied;
    // No header copied and no header due in the period both end in the empty listing.
    if (gv().nbre_enr <= 0) return emptyListing();
    Rs2 = echeances::select_due(Db2, period->deb, period->fin, client);
    if (Rs2.empty()) return emptyListing();
    showPages();
}

// A fresh cursor makes the next-page step draw from the start of Rs2 again.
void QV_echedt::CmdDebut_Click() {
    cursor_ = {};
    Cmdsuite_Click();
}

void QV_echedt::Cmdsuite_Click() {
    if (cursor_.pos >= Rs2.size()) return;  // the page in view stays
    surface->setPage(echeances::due_screen_page(Rs2, cursor_));
}

void QV_echedt::CmdImp_Click() {
    printThenClose(company_, [this](print::Printer& out) {
        echeances::print_due_listing(out, Rs2, Mskdeb->text(), Mskfin->text());
    });
}

}  // namespace kv::documents

/*
 * Selects the invoices of a period, shows them on screen as client statements and prints them.
 * Validation fills Rs1 from the main database and, for company ZJ, Rs4 from a second one; the
 * paging and the printing both read these two vectors, so they depend on it having run.
 * CmdDebut_Click rewinds the cursors, and Cmdsuite_Click draws one page and moves on from Rs1 to
 * Rs4. Choosing the clients and laying out the pages is left to the functions of the statements
 * namespace.
 */
#include "documents/QV_reledt.h"

#include "documents/statements_surface.h"
#include "platform/db/db.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace kv::documents {

using namespace statements;

QV_reledt::QV_reledt(QWidget* parent) : PeriodPagesWindow(parent) {
    setObjectName(QStringLiteral("QV_reledt"));
    setAttribute(Qt::WA_DeleteOnClose);
    const GlobalContext& g = gv();
    company_ = g.cod_ste;
    companyName_ = g.nom_ste;
    dataFolder_ = g.chemin_data;
    programFolder_ = g.chemin_app;
    Look look;
    look.title = QStringLiteral("VEUILLEZ  CHOISIR  LES  DATES  DES RELEVES");
    look.finName = QStringLiteral("Cmdfin");
    look.editionFirst = true;
    // The current or the archived invoices, offered to company QX only.
    look.moreEntry = [this](QGridLayout* grid, QGroupBox* frame) {
        Frame4 = ui::make_frame(QStringLiteral("Frame4"), QString(), frame);
        Option2 = new QButtonGroup(Frame4);
        auto* o2 = new QHBoxLayout(Frame4);
        const QString c2[] = {QStringLiteral("Factures en cours"), QStringLiteral("Factures archivées")};
        for (int i = 0; i < 2; ++i) {
            QRadioButton* r = ui::make_option(QStringLiteral("Option2_%1").arg(i), c2[i], Frame4);
            Option2->addButton(r, i);
            o2->addWidget(r);
        }
        grid->addWidget(Frame4, 5, 0, 1, 2);
    };
    // The building has to come before the block below: Frame4 and Option2 do not exist until the
    // moreEntry callback has run.
    build(look);
    init_feuille(this, QStringLiteral("Edition des relevés de factures"));
    trapped([&] {
        Frame4->hide();
        if (ui::ask_yes_no(QStringLiteral("Edition automatique de l'entete/pied ? ")))
            pictures_ = load_letterheads(programFolder_, company_);
        // Checked for all companies, so the group has a valid choice even where the frame stays
        // hidden.
        Option2->button(0)->setChecked(true);
        Frame4->setVisible(company_ == QLatin1String("QX"));
        Db1 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("vente.mdb")), db::OpenMode::ReadOnly);
        Db3 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("mondrel.mdb")), db::OpenMode::ReadOnly);
        // Db4 is opened for ZJ alone; code that reads it must make the same company test first.
        if (company_ == QLatin1String("ZJ"))
            Db4 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("doranel.mdb")), db::OpenMode::ReadOnly);
        resetEntry();
    });
}

QV_reledt::~QV_reledt() {
    // Db4 is normally never opened outside ZJ, hence the test before closing.
    for (db::Database* d : {&Db1, &Db3, &Db4})
        if (d->isOpen()) d->close();
}

void QV_reledt::cmdvalide_Click() {
    const std::optional<PeriodCheck> period = takePeriod();
    if (!period) return;
    deb = period->deb;
    fin = period->fin;
    const bool archive = company_ == QLatin1String("QX") && Option2->checkedId() == 1;
    // Reopened at each validation because the choice between current and archived invoices may
    // have changed since the last one.
    Db1.close();
    Db1 = db::Database::open(QDir(dataFolder_).filePath(archive ? QStringLiteral("historic.mdb") : QStringLiteral("vente.mdb")),
                             db::OpenMode::ReadOnly);
    const QString client = Txtcli->text();
    Rs1 = select_invoices(Db1, deb, fin, client);
    req_sql = QStringLiteral("select * from strface where fac_lg = 'ENT' and tri_datf >= ? and tri_datf <= ?") +
              (client != kAllClients ? QStringLiteral(" and fac_clt = ?") : QString()) +
              QStringLiteral(" order by fac_clt, fac_no");
    // Counts the invoices of both selections before the clients are filtered, so it can exceed the
    // number of lines shown.
    gv().nbre_enr = static_cast<int32_t>(Rs1.size());
    Rs4.clear();
    if (company_ == QLatin1String("ZJ")) {
        Rs4 = select_invoices(Db4, deb, fin, client);
        gv().nbre_enr += static_cast<int32_t>(Rs4.size());
    }
    if (gv().nbre_enr <= 0) return emptyListing();
    clients_ = statement_clients(Db3);
    showPages();
}

void QV_reledt::CmdDebut_Click() {
    cursor1_ = {};
    cursor4_ = {};
    // xaff tells which selection is on view: "XX" for Rs1, "ZJ" for Rs4. An empty Rs1 goes
    // straight to the second.
    xaff = Rs1.empty() ? QStringLiteral("ZJ") : QStringLiteral("XX");
    Cmdsuite_Click();
}

void QV_reledt::Cmdsuite_Click() {
    // With three invoices in Rs1, a position of 3 means that they have all been consumed, and the
    // next page comes from Rs4.
    if (xaff == QLatin1String("XX") && cursor1_.pos >= Rs1.size()) {
        if (company_ != QLatin1String("ZJ")) return;  // the last page stays in view
        xaff = QStringLiteral("ZJ");
        if (cursor4_.pos >= Rs4.size()) return;
        cursor4_ = {};
    }
    // The cursor is passed by reference and advanced by the call, which is how a long statement
    // resumes on the next page.
    surface->setPage(xaff == QLatin1String("XX") ? statement_screen_page(Rs1, clients_, cursor1_)
                                                 : statement_screen_page(Rs4, clients_, cursor4_));
}

void QV_reledt::CmdImp_Click() {
    // Shared by both callbacks: the second fills it and the first prints from it, so the filling
    // has to happen before the printing. It holds pointers to Rs1 and Rs4, which must not change
    // until the printing is over.
    StatementRun run;
    printThenClose(
        company_, [&](print::Printer& out) { print_statements(out, run); },
        [&] {
            run.company = {company_, companyName_};
            run.debText = Mskdeb->text();
            run.finText = Mskfin->text();
            run.main = &Rs1;
            // A null pointer makes the printing skip the second selection.
            run.second = company_ == QLatin1String("ZJ") ? &Rs4 : nullptr;
            run.clients = clients_;
            run.paymentLabels = payment_labels(Db3);
            run.pictures = pictures_;
        });
}

}  // namespace kv::documents

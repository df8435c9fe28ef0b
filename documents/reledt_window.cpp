#include "documents/QV_reledt.h"

#include "documents/statements_surface.h"
#include "platform/print/printer.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messages.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kv::documents {

using namespace statements;

namespace {

QGroupBox* reledt_frame(QWidget* parent, const char* name, const QString& caption = QString()) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

QPushButton* reledt_button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

QV_reledt::QV_reledt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_reledt"));
    setAttribute(Qt::WA_DeleteOnClose);
    const GlobalContext& g = gv();
    company_ = g.cod_ste;
    companyName_ = g.nom_ste;
    dataFolder_ = g.chemin_data;
    programFolder_ = g.chemin_app;
    build();
    init_feuille(this, QStringLiteral("Edition des relevés de factures"));
    trapped([&] {
        Frame4->hide();
        if (ui::ask_yes_no(QStringLiteral("Edition automatique de l'entete/pied ? ")))
            pictures_ = load_letterheads(programFolder_, company_);
        Option2->button(0)->setChecked(true);
        Frame4->setVisible(company_ == QLatin1String("QX"));
        Db1 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("vente.mdb")), db::OpenMode::ReadOnly);
        Db3 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("mondrel.mdb")), db::OpenMode::ReadOnly);
        if (company_ == QLatin1String("ZJ"))
            Db4 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("doranel.mdb")), db::OpenMode::ReadOnly);
        FrmVisu->hide();
        Frame1->show();
        Frame7->show();
        Mskdeb->setText(ui::empty_date());
        Mskfin->setText(ui::empty_date());
        Txtcli->setText(kAllClients);
    });
}

QV_reledt::~QV_reledt() {
    for (db::Database* d : {&Db1, &Db3, &Db4})
        if (d->isOpen()) d->close();
}

const ScreenPage& QV_reledt::page() const { return surface->page(); }

void QV_reledt::build() {
    // The entry and the pages take each other's place.
    auto* steps = new QStackedLayout(this);
    auto* entry = new QWidget(this);
    auto* top = new QVBoxLayout(entry);
    Frame1 = reledt_frame(entry, "Frame1");
    {
        auto* f = new QGridLayout(Frame1);
        auto* title = new QLabel(QStringLiteral("VEUILLEZ  CHOISIR  LES  DATES  DES RELEVES"), Frame1);
        title->setObjectName(QStringLiteral("Label1"));
        Mskdeb = new ui::DateEdit(Frame1);
        Mskdeb->setObjectName(QStringLiteral("Mskdeb"));
        Mskfin = new ui::DateEdit(Frame1);
        Mskfin->setObjectName(QStringLiteral("Mskfin"));
        f->addWidget(title, 0, 0, 1, 2);
        f->addWidget(new QLabel(QStringLiteral("Date début :"), Frame1), 1, 0);
        f->addWidget(Mskdeb, 1, 1);
        f->addWidget(new QLabel(QStringLiteral("Date fin :"), Frame1), 2, 0);
        f->addWidget(Mskfin, 2, 1);

        Frame2 = reledt_frame(Frame1, "Frame2");
        Option1 = new QButtonGroup(Frame2);
        auto* o1 = new QHBoxLayout(Frame2);
        const QString c1[] = {QStringLiteral("Un Client"), QStringLiteral("Tous les Clients")};
        for (int i = 0; i < 2; ++i) {
            auto* r = new QRadioButton(c1[i], Frame2);
            r->setObjectName(QStringLiteral("Option1_%1").arg(i));
            Option1->addButton(r, i);
            o1->addWidget(r);
        }
        Option1->button(1)->setChecked(true);
        f->addWidget(Frame2, 3, 0, 1, 2);

        Frame3 = reledt_frame(Frame1, "Frame3");
        auto* c = new QHBoxLayout(Frame3);
        c->addWidget(new QLabel(QStringLiteral("Code Client :"), Frame3));
        Txtcli = new QLineEdit(Frame3);
        Txtcli->setObjectName(QStringLiteral("Txtcli"));
        client_code_box(Txtcli);
        c->addWidget(Txtcli);
        f->addWidget(Frame3, 4, 0, 1, 2);
        Frame3->hide();

        Frame4 = reledt_frame(Frame1, "Frame4");
        Option2 = new QButtonGroup(Frame4);
        auto* o2 = new QHBoxLayout(Frame4);
        const QString c2[] = {QStringLiteral("Factures en cours"), QStringLiteral("Factures archivées")};
        for (int i = 0; i < 2; ++i) {
            auto* r = new QRadioButton(c2[i], Frame4);
            r->setObjectName(QStringLiteral("Option2_%1").arg(i));
            Option2->addButton(r, i);
            o2->addWidget(r);
        }
        f->addWidget(Frame4, 5, 0, 1, 2);
    }
    top->addWidget(Frame1);

    Frame7 = reledt_frame(entry, "Frame7");
    {
        auto* l = new QHBoxLayout(Frame7);
        cmdvalide = reledt_button(Frame7, QStringLiteral("cmdvalide"), QString());
        ui::picture_button(cmdvalide, ui::Picture::Validate, QStringLiteral("Valider"));
        cmdannule = reledt_button(Frame7, QStringLiteral("cmdannule"), QString());
        ui::picture_button(cmdannule, ui::Picture::Cancel, QStringLiteral("Annuler"));
        l->addWidget(cmdvalide);
        l->addWidget(cmdannule);
    }
    top->addWidget(Frame7);
    top->addStretch();
    steps->addWidget(entry);

    auto* output = new QWidget(this);
    auto* pages = new QVBoxLayout(output);
    FrmVisu = reledt_frame(output, "FrmVisu", QStringLiteral("Choix Visu/edition"));
    {
        auto* l = new QHBoxLayout(FrmVisu);
        CmdImp = reledt_button(FrmVisu, QStringLiteral("CmdImp"), QStringLiteral("&Edition"));
        Cmdsuite = reledt_button(FrmVisu, QStringLiteral("Cmdsuite"), QStringLiteral("&Page Suivante"));
        Cmdfin = reledt_button(FrmVisu, QStringLiteral("Cmdfin"), QStringLiteral("&Fin"));
        CmdDebut = reledt_button(FrmVisu, QStringLiteral("CmdDébut"), QStringLiteral("&Début"));
        for (QPushButton* b : {CmdImp, Cmdsuite, Cmdfin, CmdDebut}) l->addWidget(b);
    }
    pages->addWidget(FrmVisu);
    surface = new StatementSurface(output);
    pages->addWidget(surface, 1);
    steps->addWidget(output);
    steps_ = steps;

    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([&] { cmdvalide_Click(); }); });
    connect(cmdannule, &QPushButton::clicked, this, [this] { cmdannule_Click(); });
    connect(Cmdfin, &QPushButton::clicked, this, [this] { Cmdfin_Click(); });
    connect(CmdDebut, &QPushButton::clicked, this, [this] { trapped([&] { CmdDebut_Click(); }); });
    connect(Cmdsuite, &QPushButton::clicked, this, [this] { trapped([&] { Cmdsuite_Click(); }); });
    connect(CmdImp, &QPushButton::clicked, this, [this] { CmdImp_Click(); });
    connect(Option1, &QButtonGroup::idClicked, this, [this](int) { Option1_Click(); });
}

void QV_reledt::cmdannule_Click() { close(); }

void QV_reledt::Cmdfin_Click() {
    FrmVisu->hide();
    cmdannule_Click();
}

void QV_reledt::Option1_Click() {
    Txtcli->setText(kAllClients);
    if (Option1->checkedId() == 0) {
        Frame3->show();
        Txtcli->setFocus(Qt::OtherFocusReason);
    } else {
        Frame3->hide();
    }
}

void QV_reledt::cmdvalide_Click() {
    const PeriodCheck period = check_period(Mskdeb->text(), Mskfin->text());
    for (const QString& m : period.messages) ui::inform(m);
    if (!period.ok()) {
        ui::inform(QStringLiteral("Opération abandonnée"));
        cmdannule_Click();
        return;
    }
    deb = period.deb;
    fin = period.fin;
    const bool archive = company_ == QLatin1String("QX") && Option2->checkedId() == 1;
    Db1.close();
    Db1 = db::Database::open(QDir(dataFolder_).filePath(archive ? QStringLiteral("historic.mdb") : QStringLiteral("vente.mdb")),
                             db::OpenMode::ReadOnly);
    const QString client = Txtcli->text();
    Rs1 = select_invoices(Db1, deb, fin, client);
    req_sql = QStringLiteral("select * from strface where fac_lg = 'ENT' and tri_datf >= ? and tri_datf <= ?") +
              (client != kAllClients ? QStringLiteral(" and fac_clt = ?") : QString()) +
              QStringLiteral(" order by fac_clt, fac_no");
    gv().nbre_enr = static_cast<int32_t>(Rs1.size());
    Rs4.clear();
    if (company_ == QLatin1String("ZJ")) {
        Rs4 = select_invoices(Db4, deb, fin, client);
        gv().nbre_enr += static_cast<int32_t>(Rs4.size());
    }
    if (gv().nbre_enr <= 0) {
        ui::inform(QStringLiteral("Edition vide"));
        cmdannule_Click();
        return;
    }
    clients_ = statement_clients(Db3);
    Frame1->hide();
    Frame7->hide();
    surface->clear();
    steps_->setCurrentIndex(1);
    FrmVisu->show();
    CmdDebut_Click();
}

void QV_reledt::CmdDebut_Click() {
    cursor1_ = {};
    cursor4_ = {};
    xaff = Rs1.empty() ? QStringLiteral("ZJ") : QStringLiteral("XX");
    Cmdsuite_Click();
}

void QV_reledt::Cmdsuite_Click() {
    if (xaff == QLatin1String("XX") && cursor1_.pos >= Rs1.size()) {
        if (company_ != QLatin1String("ZJ")) return;  // the last page stays in view
        xaff = QStringLiteral("ZJ");
        if (cursor4_.pos >= Rs4.size()) return;
        cursor4_ = {};
    }
    surface->setPage(xaff == QLatin1String("XX") ? statement_screen_page(Rs1, clients_, cursor1_)
                                                 : statement_screen_page(Rs4, clients_, cursor4_));
}

void QV_reledt::CmdImp_Click() {
    try {
        if (!prints_without_dialog(company_)) {
            choix_imprimante(this, 0);
            if (current_error().number == print::err::Cancel) return;  // the page in view stays
        }
        print::Printer& out = print::current_printer();
        StatementRun run;
        run.company = {company_, companyName_};
        run.debText = Mskdeb->text();
        run.finText = Mskfin->text();
        run.main = &Rs1;
        run.second = company_ == QLatin1String("ZJ") ? &Rs4 : nullptr;
        run.clients = clients_;
        run.paymentLabels = payment_labels(Db3);
        run.pictures = pictures_;
        ui::busy_pointer();
        try {
            print_statements(out, run);
        } catch (...) {
            // The run stops at once; the pages made so far are sent.
            out.endDoc();
            ui::default_pointer();
            throw;
        }
        out.endDoc();
        ui::default_pointer();
    } catch (const std::exception&) {
        // The print run's trap closes the window without the data-error report.
    }
    close();
}

}  // namespace kv::documents

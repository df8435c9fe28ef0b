#include "documents/QV_echedt.h"

#include "documents/echeances.h"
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

QGroupBox* echedt_frame(QWidget* parent, const char* name, const QString& caption = QString()) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    f->setPalette(pal);
    return f;
}

QPushButton* echedt_button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

QV_echedt::QV_echedt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_echedt"));
    setAttribute(Qt::WA_DeleteOnClose);
    const GlobalContext& g = gv();
    company_ = g.cod_ste;
    dataFolder_ = g.chemin_data;
    userFolder_ = g.chemin_user;
    build();
    init_feuille(this, QStringLiteral("Edition des factures par date d'echeance"));
    trapped([&] {
        Db1 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("vente.mdb")), db::OpenMode::ReadOnly);
        Db2 = echeances::open_work_copy(userFolder_);
        Db2.execute(QStringLiteral("delete from strface"));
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

QV_echedt::~QV_echedt() {
    for (db::Database* d : {&Db1, &Db2, &Db4})
        if (d->isOpen()) d->close();
}

const ScreenPage& QV_echedt::page() const { return surface->page(); }

void QV_echedt::build() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x80));
    setPalette(pal);
    QFont controls(QStringLiteral("Calibri"), 9);
    controls.setBold(true);

    // The entry and the pages take each other's place.
    auto* steps = new QStackedLayout(this);
    auto* entry = new QWidget(this);
    auto* top = new QVBoxLayout(entry);
    Frame1 = echedt_frame(entry, "Frame1");
    {
        auto* f = new QGridLayout(Frame1);
        auto* title = new QLabel(QStringLiteral("VEUILLEZ  CHOISIR  LES  DATES  D'ECHEANCE"), Frame1);
        title->setObjectName(QStringLiteral("Label1"));
        title->setFont(controls);
        Mskdeb = new ui::DateEdit(Frame1);
        Mskdeb->setObjectName(QStringLiteral("Mskdeb"));
        Mskfin = new ui::DateEdit(Frame1);
        Mskfin->setObjectName(QStringLiteral("Mskfin"));
        for (ui::DateEdit* d : {Mskdeb, Mskfin}) d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
        f->addWidget(title, 0, 0, 1, 2);
        f->addWidget(new QLabel(QStringLiteral("Date début :"), Frame1), 1, 0);
        f->addWidget(Mskdeb, 1, 1);
        f->addWidget(new QLabel(QStringLiteral("Date fin :"), Frame1), 2, 0);
        f->addWidget(Mskfin, 2, 1);

        Frame2 = echedt_frame(Frame1, "Frame2");
        Option1 = new QButtonGroup(Frame2);
        auto* o1 = new QHBoxLayout(Frame2);
        const QString c1[] = {QStringLiteral("Un Client"), QStringLiteral("Tous les Clients")};
        for (int i = 0; i < 2; ++i) {
            auto* r = new QRadioButton(c1[i], Frame2);
            r->setObjectName(QStringLiteral("Option1_%1").arg(i));
            r->setFont(controls);
            Option1->addButton(r, i);
            o1->addWidget(r);
        }
        Option1->button(1)->setChecked(true);
        f->addWidget(Frame2, 3, 0, 1, 2);

        Frame3 = echedt_frame(Frame1, "Frame3");
        auto* c = new QHBoxLayout(Frame3);
        c->addWidget(new QLabel(QStringLiteral("Code Client :"), Frame3));
        Txtcli = new QLineEdit(Frame3);
        Txtcli->setObjectName(QStringLiteral("Txtcli"));
        Txtcli->setMaxLength(6);
        client_code_box(Txtcli);
        c->addWidget(Txtcli);
        f->addWidget(Frame3, 4, 0, 1, 2);
        Frame3->hide();
    }
    top->addWidget(Frame1);

    Frame7 = echedt_frame(entry, "Frame7");
    {
        auto* l = new QHBoxLayout(Frame7);
        cmdvalide = echedt_button(Frame7, QStringLiteral("cmdvalide"), QString());
        ui::picture_button(cmdvalide, ui::Picture::Validate, QStringLiteral("Valider"));
        cmdannule = echedt_button(Frame7, QStringLiteral("cmdannule"), QString());
        ui::picture_button(cmdannule, ui::Picture::Cancel, QStringLiteral("Annuler"));
        l->addWidget(cmdvalide);
        l->addWidget(cmdannule);
    }
    top->addWidget(Frame7);
    top->addStretch();
    steps->addWidget(entry);

    auto* output = new QWidget(this);
    auto* pages = new QVBoxLayout(output);
    FrmVisu = echedt_frame(output, "FrmVisu", QStringLiteral("Choix Visu/edition"));
    {
        auto* l = new QHBoxLayout(FrmVisu);
        CmdDebut = echedt_button(FrmVisu, QStringLiteral("CmdDébut"), QStringLiteral("&Début"));
        CmdFin = echedt_button(FrmVisu, QStringLiteral("CmdFin"), QStringLiteral("&Fin"));
        Cmdsuite = echedt_button(FrmVisu, QStringLiteral("Cmdsuite"), QStringLiteral("&Page Suivante"));
        CmdImp = echedt_button(FrmVisu, QStringLiteral("CmdImp"), QStringLiteral("&Edition"));
        for (QPushButton* b : {CmdDebut, CmdFin, Cmdsuite, CmdImp}) {
            b->setFont(controls);
            l->addWidget(b);
        }
    }
    pages->addWidget(FrmVisu);
    surface = new StatementSurface(output);
    pages->addWidget(surface, 1);
    steps->addWidget(output);
    steps_ = steps;

    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([&] { cmdvalide_Click(); }); });
    connect(cmdannule, &QPushButton::clicked, this, [this] { cmdannule_Click(); });
    connect(CmdFin, &QPushButton::clicked, this, [this] { CmdFin_Click(); });
    connect(CmdDebut, &QPushButton::clicked, this, [this] { trapped([&] { CmdDebut_Click(); }); });
    connect(Cmdsuite, &QPushButton::clicked, this, [this] { trapped([&] { Cmdsuite_Click(); }); });
    connect(CmdImp, &QPushButton::clicked, this, [this] { CmdImp_Click(); });
    connect(Option1, &QButtonGroup::idClicked, this, [this](int) { Option1_Click(); });
}

void QV_echedt::cmdannule_Click() { close(); }

void QV_echedt::CmdFin_Click() {
    FrmVisu->hide();
    cmdannule_Click();
}

void QV_echedt::Option1_Click() {
    Txtcli->setText(kAllClients);
    if (Option1->checkedId() == 0) {
        Frame3->show();
        Txtcli->setFocus(Qt::OtherFocusReason);
    } else {
        Frame3->hide();
    }
}

void QV_echedt::cmdvalide_Click() {
    const PeriodCheck period = check_period(Mskdeb->text(), Mskfin->text());
    for (const QString& m : period.messages) ui::inform(m);
    if (!period.ok()) {
        ui::inform(QStringLiteral("Opération abandonnée"));
        cmdannule_Click();
        return;
    }
    const QString client = Txtcli->text();
    QStringList sources{Db1.path()};
    if (company_ == QLatin1String("ZJ")) sources << Db4.path();
    ui::busy_pointer();
    int copied = 0;
    try {
        copied = echeances::rebuild_work_copy(Db2, sources, client);
    } catch (...) {
        ui::default_pointer();
        throw;
    }
    ui::default_pointer();
    gv().nbre_enr = copied;
    if (gv().nbre_enr <= 0) {
        ui::inform(QStringLiteral("Edition vide"));
        cmdannule_Click();
        return;
    }
    Rs2 = echeances::select_due(Db2, period.deb, period.fin, client);
    if (Rs2.empty()) {
        ui::inform(QStringLiteral("Edition vide"));
        cmdannule_Click();
        return;
    }
    Frame1->hide();
    Frame7->hide();
    surface->clear();
    steps_->setCurrentIndex(1);
    FrmVisu->show();
    CmdDebut_Click();
}

void QV_echedt::CmdDebut_Click() {
    cursor_ = {};
    Cmdsuite_Click();
}

void QV_echedt::Cmdsuite_Click() {
    if (cursor_.pos >= Rs2.size()) return;  // the page in view stays
    surface->setPage(echeances::due_screen_page(Rs2, cursor_));
}

void QV_echedt::CmdImp_Click() {
    try {
        if (!prints_without_dialog(company_)) {
            choix_imprimante(this, 0);
            if (current_error().number == print::err::Cancel) return;  // the page in view stays
        }
        print::Printer& out = print::current_printer();
        ui::busy_pointer();
        try {
            echeances::print_due_listing(out, Rs2, Mskdeb->text(), Mskfin->text());
        } catch (...) {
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

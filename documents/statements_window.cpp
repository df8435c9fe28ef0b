/*
 * Builds the two steps of a period window, entry then pages, and drives the passage between them.
 * build() has to run first, since the control pointers are null until then. The derived window's
 * handlers do the specific work: Valider reaches cmdvalide_Click(), which can call takePeriod(),
 * then showPages() or emptyListing(); showPages() calls back CmdDebut_Click() for the first page.
 * printThenClose() wraps the derived window's print run, and except for a cancelled printer dialog
 * the normal ways out end in close().
 */
#include "documents/statements_window.h"

#include "documents/statements_surface.h"
#include "platform/print/printer.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kv::documents::statements {

namespace {

// A child widget does not paint its palette's Window colour by itself, so the automatic fill has
// to be on for the tint to show.
void tint(QWidget* w, const QColor& colour) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

}  // namespace

PeriodPagesWindow::PeriodPagesWindow(QWidget* parent) : QWidget(parent) {}

PeriodPagesWindow::~PeriodPagesWindow() = default;

// Valid after build() only. The reference is to the surface's own page, so the next setPage() or
// clear() changes what it reads.
const ScreenPage& PeriodPagesWindow::page() const { return surface->page(); }

// Call it once per window: the stacked layout is installed on the window itself, and a widget
// takes a single layout. The local helpers capture `look` by reference and are used only during
// this call; the connected handlers keep nothing but `this`.
void PeriodPagesWindow::build(const Look& look) {
    if (look.tinted) tint(this, QColor(0xFF, 0xFF, 0x80));
    auto frame = [&look](QWidget* parent, const char* name, const QString& caption = QString()) {
        QGroupBox* f = ui::make_frame(QString::fromLatin1(name), caption, parent);
        if (look.tinted) tint(f, QColor(0xFF, 0xFF, 0xC0));
        return f;
    };
    QFont controls(QStringLiteral("Calibri"), 9);
    controls.setBold(true);
    auto styled = [&](QWidget* w) {
        if (look.tinted) w->setFont(controls);
    };

    // The entry and the pages take each other's place.
    auto* steps = new QStackedLayout(this);
    auto* entry = new QWidget(this);
    auto* top = new QVBoxLayout(entry);
    Frame1 = frame(entry, "Frame1");
    {
        auto* f = new QGridLayout(Frame1);
        QLabel* title = ui::make_label(QStringLiteral("Label1"), look.title, Frame1);
        styled(title);
        Mskdeb = new ui::DateEdit(Frame1);
        Mskdeb->setObjectName(QStringLiteral("Mskdeb"));
        Mskdeb->setPeriodBound();
        Mskfin = new ui::DateEdit(Frame1);
        Mskfin->setObjectName(QStringLiteral("Mskfin"));
        Mskfin->setPeriodBound();
        if (!look.dateFormat.isEmpty())
            for (ui::DateEdit* d : {Mskdeb, Mskfin}) d->setDisplayFormat(look.dateFormat);
        f->addWidget(title, 0, 0, 1, 2);
        f->addWidget(new QLabel(QStringLiteral("Date début :"), Frame1), 1, 0);
        f->addWidget(Mskdeb, 1, 1);
        f->addWidget(new QLabel(QStringLiteral("Date fin :"), Frame1), 2, 0);
        f->addWidget(Mskfin, 2, 1);

        Frame2 = frame(Frame1, "Frame2");
        Option1 = new QButtonGroup(Frame2);
        auto* o1 = new QHBoxLayout(Frame2);
        const QString c1[] = {QStringLiteral("Un Client"), QStringLiteral("Tous les Clients")};
        // The loop index becomes the button's id: 0 for one client, 1 for all. Option1_Click()
        // tests these ids, so the order of the captions matters.
        for (int i = 0; i < 2; ++i) {
            QRadioButton* r = ui::make_option(QStringLiteral("Option1_%1").arg(i), c1[i], Frame2);
            styled(r);
            Option1->addButton(r, i);
            o1->addWidget(r);
        }
        // setChecked() does not emit idClicked, so Option1_Click() does not run for this first
        // choice; the client frame is hidden by hand below to agree with it.
        Option1->button(1)->setChecked(true);
        f->addWidget(Frame2, 3, 0, 1, 2);

        Frame3 = frame(Frame1, "Frame3");
        auto* c = new QHBoxLayout(Frame3);
        c->addWidget(new QLabel(QStringLiteral("Code Client :"), Frame3));
        Txtcli = ui::make_edit(QStringLiteral("Txtcli"), look.clientMaxLength, Frame3);
        client_code_box(Txtcli);
        c->addWidget(Txtcli);
        f->addWidget(Frame3, 4, 0, 1, 2);
        Frame3->hide();
        if (look.moreEntry) look.moreEntry(f, Frame1);
    }
    top->addWidget(Frame1);

    Frame7 = frame(entry, "Frame7");
    {
        auto* l = new QHBoxLayout(Frame7);
        cmdvalide = ui::make_button(QStringLiteral("cmdvalide"), QString(), Frame7);
        ui::picture_button(cmdvalide, ui::Picture::Validate, QStringLiteral("Valider"));
        cmdannule = ui::make_button(QStringLiteral("cmdannule"), QString(), Frame7);
        ui::picture_button(cmdannule, ui::Picture::Cancel, QStringLiteral("Annuler"));
        l->addWidget(cmdvalide);
        l->addWidget(cmdannule);
    }
    top->addWidget(Frame7);
    top->addStretch();
    steps->addWidget(entry);

    auto* output = new QWidget(this);
    auto* pages = new QVBoxLayout(output);
    FrmVisu = frame(output, "FrmVisu", QStringLiteral("Choix Visu/edition"));
    {
        auto* l = new QHBoxLayout(FrmVisu);
        auto button = [this](const QString& name, const QString& caption) {
            return ui::make_button(name, caption, FrmVisu);
        };
        auto debut = [&] { CmdDebut = button(QStringLiteral("CmdDébut"), QStringLiteral("&Début")); };
        auto fin = [&] { CmdFin = button(look.finName, QStringLiteral("&Fin")); };
        auto suite = [&] { Cmdsuite = button(QStringLiteral("Cmdsuite"), QStringLiteral("&Page Suivante")); };
        auto imp = [&] { CmdImp = button(QStringLiteral("CmdImp"), QStringLiteral("&Edition")); };
        // The buttons are created, not just laid out, in the order of the row: Qt's default tab
        // order follows creation, so Tab moves through them as they are seen.
        if (look.editionFirst) {
            imp(), suite(), fin(), debut();
            for (QPushButton* b : {CmdImp, Cmdsuite, CmdFin, CmdDebut}) l->addWidget(b);
        } else {
            debut(), fin(), suite(), imp();
            for (QPushButton* b : {CmdDebut, CmdFin, Cmdsuite, CmdImp}) l->addWidget(b);
        }
        for (QPushButton* b : {CmdDebut, CmdFin, Cmdsuite, CmdImp}) styled(b);
    }
    pages->addWidget(FrmVisu);
    surface = new StatementSurface(output);
    pages->addWidget(surface, 1);
    steps->addWidget(output);
    steps_ = steps;

    // Valider, Début and Page Suivante run inside trapped(). Edition is called directly, as
    // printThenClose() has its own catch for a failed run.
    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([&] { cmdvalide_Click(); }); });
    connect(cmdannule, &QPushButton::clicked, this, [this] { cmdannule_Click(); });
    connect(CmdFin, &QPushButton::clicked, this, [this] { CmdFin_Click(); });
    connect(CmdDebut, &QPushButton::clicked, this, [this] { trapped([&] { CmdDebut_Click(); }); });
    connect(Cmdsuite, &QPushButton::clicked, this, [this] { trapped([&] { Cmdsuite_Click(); }); });
    connect(CmdImp, &QPushButton::clicked, this, [this] { CmdImp_Click(); });
    connect(Option1, &QButtonGroup::idClicked, this, [this](int) { Option1_Click(); });
}

// The client box gets "000000", the code that select_invoices() reads as no filter on the client.
void PeriodPagesWindow::resetEntry() {
    FrmVisu->hide();
    Frame1->show();
    Frame7->show();
    Mskdeb->setText(ui::empty_date());
    Mskfin->setText(ui::empty_date());
    Txtcli->setText(kAllClients);
}

void PeriodPagesWindow::cmdannule_Click() { close(); }

void PeriodPagesWindow::CmdFin_Click() {
    FrmVisu->hide();
    cmdannule_Click();
}

// The code goes back to "000000" on every click, so a client typed under "Un Client", say
// "000042", does not go on filtering once "Tous les Clients" is chosen.
void PeriodPagesWindow::Option1_Click() {
    Txtcli->setText(kAllClients);
    if (Option1->checkedId() == 0) {
        Frame3->show();
        // The frame is shown first because a hidden box cannot take the focus at once. Getting it
        // also selects the whole text, so the first key typed replaces "000000".
        Txtcli->setFocus(Qt::OtherFocusReason);
    } else {
        Frame3->hide();
    }
}

// All the messages are shown before the refusal, one box each. When no value comes back the window
// has already been told to close, so the caller must stop there.
std::optional<PeriodCheck> PeriodPagesWindow::takePeriod() {
    PeriodCheck period = check_period(Mskdeb->text(), Mskfin->text());
    for (const QString& m : period.messages) ui::inform(m);
    if (!period.ok()) {
        ui::inform(QStringLiteral("Opération abandonnée"));
        cmdannule_Click();
        return std::nullopt;
    }
    return period;
}

void PeriodPagesWindow::emptyListing() {
    ui::inform(QStringLiteral("Edition vide"));
    cmdannule_Click();
}

void PeriodPagesWindow::showPages() {
    Frame1->hide();
    Frame7->hide();
    // The surface is emptied before the step changes, so that a page left from an earlier
    // selection is not seen while the first one is prepared.
    surface->clear();
    steps_->setCurrentIndex(1);
    FrmVisu->show();
    // Called directly, outside trapped(): an exception from the first page goes up to whoever
    // called showPages().
    CmdDebut_Click();
}

void PeriodPagesWindow::printThenClose(const QString& company, const std::function<void(print::Printer&)>& run,
                                       const std::function<void()>& prepare) {
    try {
        // Everything from the dialog to the last page is under one trap, so a failure in `prepare`
        // closes the window just as one in `run` does.
        if (!prints_without_dialog(company)) {
            choix_imprimante(this, 0);
            if (current_error().number == print::err::Cancel) return;  // the page in view stays
        }
        // Taken after the dialog, so that the run uses the printer just chosen.
        print::Printer& out = print::current_printer();
        if (prepare) prepare();
        ui::busy_pointer();
        try {
            run(out);
        } catch (...) {
            // The run stops at once; the pages made so far are sent.
            out.endDoc();
            ui::default_pointer();
            // Passed on to the outer catch: a std::exception stops there and the window closes,
            // while anything else leaves this method.
            throw;
        }
        out.endDoc();
        ui::default_pointer();
    } catch (const std::exception&) {
        // The print run's trap closes the window without the data-error report.
    }
    // Reached after a complete run and after a trapped failure, but not after a cancelled dialog,
    // which returned earlier.
    close();
}

}  // namespace kv::documents::statements

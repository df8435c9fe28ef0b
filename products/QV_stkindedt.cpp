// The delivery index windows: weights, period check, selection (or gathering), printouts and
// extraction.
#include "products/QV_stkindedt.h"

#include "data/desk_work.h"
#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "products/report_steps.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace kv::products {

namespace {

// Takes a delivery period and lateness weights, prints the supplier index and can leave the
// printed units in a CSV file. One window class serves both variants: v_.gather decides whether
// units come from strproduit in Db1 or from tripro in Db2, which must be filled before it is
// queried. cmdvalide_Click drives the run: period check, optional gathering, test for an empty
// period, printer choice, print, then the question about the file. The walk from units() passes
// through the extraction on its way to the printer, so the file is complete only once printing has
// ended.
const char* const kWeightDefaults[] = {"0", "0.5", "1", "1.5", "2"};

// The weight as the box shows it: two decimals with a point, so that it reads back the same.
QString weight_text(const QString& typed) { return QString::number(index_weight_value(typed), 'f', 2); }

}  // namespace

// v_ is set first and build() runs before load(), because load() reads v_.gather and writes into
// the boxes that build() creates. With WA_DeleteOnClose a close() also ends the object's life, so
// cmdvalide_Click returns straight after each close().
DeliveryIndexWindow::DeliveryIndexWindow(const IndexVariant& variant, QWidget* parent) : QWidget(parent), v_(variant) {
    setObjectName(variant.name);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    kv::init_feuille(this, QStringLiteral("Indice Livraison Fournisseurs"));
    load();
}

DeliveryIndexWindow::~DeliveryIndexWindow() {
    if (Db2.isOpen()) Db2.close();
    if (Db1.isOpen()) Db1.close();
}

QV_stkindedt::QV_stkindedt(QWidget* parent)
    : DeliveryIndexWindow({QStringLiteral("QV_stkindedt"), false, 400}, parent) {}

// The braces fill IndexVariant by position: name, gather, summaryStep. Here gather is true, so
// load() also opens tri.mdb, and the summary lines use a step of 300 instead of 400.
QV_stkindedt_sam::QV_stkindedt_sam(QWidget* parent)
    : DeliveryIndexWindow({QStringLiteral("QV_stkindedt_sam"), true, 300}, parent) {}

void DeliveryIndexWindow::build() {
    setStyleSheet(QStringLiteral("QGroupBox#Frame1 { background-color: #FFC0C0; }"));
    auto* outer = new QGridLayout(this);
    auto* Frame1 = ui::make_frame(QStringLiteral("Frame1"), QString(), this);
    outer->addWidget(Frame1, 0, 0);
    auto* l = new QGridLayout(Frame1);
    l->addWidget(ui::make_label(QStringLiteral("Label1"), QStringLiteral("Veuillez saisir les paramètres de calcul des Indices"), Frame1),
                 0, 0, 1, 4);
    Mskdeb = new ui::DateEdit(Frame1);
    Mskdeb->setObjectName(QStringLiteral("Mskdeb"));
    Mskdeb->setPeriodBound();
    Mskfin = new ui::DateEdit(Frame1);
    Mskfin->setObjectName(QStringLiteral("Mskfin"));
    Mskfin->setPeriodBound();
    l->addWidget(ui::make_label(QStringLiteral("Label2"), QStringLiteral("Date début de livraison :"), Frame1), 1, 0);
    l->addWidget(Mskdeb, 1, 1);
    l->addWidget(ui::make_label(QStringLiteral("Label3"), QStringLiteral("Date fin de livraison :"), Frame1), 1, 2);
    l->addWidget(Mskfin, 1, 3);
    const char* const captions[] = {"Livraison avant la date prévue :", "Retard de livraison < 5 jours",
                                    "Retard de livraison < 8 jours", "Retard de livraison < 20 jours",
                                    "Retard de livraison > 19 jours"};
    // One index ties a caption, a weight box and a default together: i = 2 gives Label6, txtind3,
    // grid row 4 and the default "1". Reordering one array means reordering the others and
    // weights().
    for (int i = 0; i < 5; ++i) {
        l->addWidget(ui::make_label(QStringLiteral("Label%1").arg(i + 4), QString::fromUtf8(captions[i]), Frame1), i + 2, 0);
        txtind[i] = ui::make_edit(QStringLiteral("txtind%1").arg(i + 1), 10, Frame1);
        txtind[i]->setAlignment(Qt::AlignRight);
        l->addWidget(txtind[i], i + 2, 1);
        QLineEdit* box = txtind[i];
        // Leaving a box rewrites its text through weight_text, so a weight of 1.5 shows as 1.50.
        ui::on_lost_focus(box, [box] { box->setText(weight_text(box->text())); });
        // The selection waits for a zero timer because a mouse click that gives the focus would
        // otherwise place the cursor afterwards and undo it. Passing box as context ends the
        // connection with the box.
        connect(qApp, &QApplication::focusChanged, box, [box](QWidget*, QWidget* now) {
            if (now == box) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        });
    }
    // The first weight is display only: it stays at its default of 0.00 and weights() does not
    // read it.
    txtind[0]->setEnabled(false);
    Option1_0 = ui::make_option(QStringLiteral("Option1_0"), QStringLiteral("Récapitulatif "), Frame1);
    Option1_1 = ui::make_option(QStringLiteral("Option1_1"), QStringLiteral("Détail/Fournisseurs"), Frame1);
    Option1_0->setChecked(true);
    l->addWidget(Option1_0, 2, 3);
    l->addWidget(Option1_1, 3, 3);
    cmdannule = ui::make_button(QStringLiteral("cmdannule"), QString(), Frame1);
    cmdvalide = ui::make_button(QStringLiteral("cmdvalide"), QString(), Frame1);
    ui::picture_button(cmdannule, ui::Picture::Quit, QStringLiteral("Fermer"));
    ui::picture_button(cmdvalide, ui::Picture::Print, QStringLiteral("Calculer et imprimer les indices"));
    l->addWidget(cmdannule, 6, 2);
    l->addWidget(cmdvalide, 6, 3);
    connect(cmdannule, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdvalide, &QPushButton::clicked, this, [this] { kv::trapped([&] { cmdvalide_Click(); }); });
}

void DeliveryIndexWindow::load() {
    try {
        const auto& g = kv::gv();
        Db1 = kv::db::Database::open(QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        if (v_.gather) Db2 = data::open_desk_work_database(g.chemin_user, QStringLiteral("tri.mdb"));
        Mskdeb->setText(QString());
        Mskfin->setText(QString());
        // The defaults take the same route as typed text, so "0.5" appears as 0.50 from the start.
        for (int i = 0; i < 5; ++i) txtind[i]->setText(weight_text(QString::fromLatin1(kWeightDefaults[i])));
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// Reads the boxes at the moment of the call, in rising order of lateness, starting at txtind[1].
// With the defaults it returns 0.5, 1, 1.5 and 2.
IndexWeights DeliveryIndexWindow::weights() const {
    return {index_weight_value(txtind[1]->text()), index_weight_value(txtind[2]->text()),
            index_weight_value(txtind[3]->text()), index_weight_value(txtind[4]->text())};
}

UnitWalk<IndexUnit> DeliveryIndexWindow::units(const QString& start, const QString& end) const {
    // The copy of the units read from the shared files is made here, under the run's name.
    const kv::db::RunLabel runLabel(QStringLiteral("l'indice de livraison des fournisseurs"));
    // Database and table depend on the same flag and must change together. start and end are the
    // keys made by period_key, not the text of the date boxes.
    return index_units(v_.gather ? Db2 : Db1, v_.gather ? QStringLiteral("tripro") : QStringLiteral("strproduit"), start, end);
}

void DeliveryIndexWindow::cmdvalide_Click() {
    const auto& g = kv::gv();
    const QStringList refusals = period_refusals(Mskdeb->text(), Mskfin->text());
    if (!refusals.isEmpty()) {
        for (const QString& m : refusals) kv::ui::inform(m);
        kv::ui::inform(QStringLiteral("Opération abandonnée"));
        close();
        return;
    }
    // The period condition takes its two bounds as parameters, start then end. The gathering, the
    // empty-period test and the fill pass all bind them in that order.
    const QString start = period_key(Mskdeb->text()), end = period_key(Mskfin->text());
    const QString period = index_period();
    // Cancelling the printer choice leaves the window open, so a second run must not inherit the
    // missing files of the first.
    missing_.clear();
    if (v_.gather) {
        kv::ui::busy_pointer();
        missing_ = merge_product_databases(Db2, g.chemin_data, all_zone_product_files(Db1, g.chemin_data), index_copy_fields(),
                                           period, {start, end}, SliceRead::SelectedRowids)
                       .missing;
        kv::ui::default_pointer();
    }
    const kv::db::Database& db = v_.gather ? Db2 : Db1;
    const QString table = v_.gather ? QStringLiteral("tripro") : QStringLiteral("strproduit");
    // The condition is the period's own text over fixed field names.
    if (!db.scalar(QStringLiteral("select 1 from %1 where %2 limit 1").arg(table, period), {start, end}).isValid()) {
        kv::ui::inform(QStringLiteral("Aucune livraison durant cette période"));
        close();
        return;
    }
    IndexPrintSetup setup;
    setup.companyName = g.nom_ste;
    setup.start = Mskdeb->text();
    setup.end = Mskfin->text();
    setup.summaryStep = v_.summaryStep;
    // Names come from Db1 in both variants. An unknown code gives an empty name, and of several
    // rows with the same code the lowest rowid wins.
    setup.supplierName = [this](const QString& code) {
        kv::db::Recordset Rs2 = Db1.openRecordset(
            QStringLiteral("select fou_nom from strfournis where fou_cod = ? order by rowid"), {code});
        return Rs2.eof() ? QString() : Rs2.text(QStringLiteral("fou_nom"));
    };
    // Stays null until a printer is chosen, which lets the catch block tell abandon_print_run
    // whether a print had begun.
    print::Printer* started = nullptr;
    // The units of the period, read once for the print and the extraction: the extraction is
    // filled by the walk that prints, so that the file lists the units printed, whatever
    // another desk enters meanwhile, and appears only if asked for.
    const QString path = extraction_csv_path(g.chemin_user, QDate::currentDate());
    std::unique_ptr<IndexExtraction> extraction;
    try {
        if (!choose_report_printer(this)) return;
        print::Printer& p = print::current_printer();
        started = &p;
        extraction = std::make_unique<IndexExtraction>(path);
        if (Option1_0->isChecked()) {
            print_index_summary(p, extraction->along(units(start, end)), weights(), setup);
        } else {
            // The update below must precede the walk so that the detail reads the filled values.
            // It writes to strproduit itself, or to the work copy when gathering. A value already
            // present is kept: order number 12 with no date stays 12 and gets only the blank date.
            kv::ui::busy_pointer();
            // The fill pass: every selected unit gets an order number and an order date.
            db.execute(QStringLiteral("update %1 set num_cde = coalesce(num_cde, '0'), dat_cde = coalesce(dat_cde, "
                                      "'__/__/____') where (num_cde is null or dat_cde is null) and ")
                               .arg(table) +
                           period,
                       {start, end});
            print_index_detail(p, extraction->along(units(start, end)), weights(), setup);
        }
        p.endDoc();
        p.setOrientation(1);
        kv::ui::default_pointer();
    } catch (const std::exception& e) {
        kv::ui::default_pointer();
        print::abandon_print_run(started);
        kv::aff_erreur(e);
        close();
        return;
    }
    if (!missing_.isEmpty()) kv::ui::inform(missing_files_note(missing_));
    if (!kv::ui::ask_yes_no(QStringLiteral("Voulez-vous extraire les produits concernés sous Excel ? "))) {
        close();
        return;
    }
    // The report is already finished here, so a failure while writing the file is reported on its
    // own and abandons no print run.
    try {
        kv::ui::busy_pointer();
        QString error;
        const bool written = extraction->commit(&error);
        end_extraction(written, path, error);
    } catch (const std::exception& e) {
        kv::ui::default_pointer();
        kv::aff_erreur(e);
    }
}

}  // namespace kv::products

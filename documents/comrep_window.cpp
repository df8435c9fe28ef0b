/*
 * Drives one commission statement from a window of four stacked frames, of which the click
 * handlers show those the current step needs. The constructor opens the databases and shows the
 * period statd holds; the user then keeps those rows or enters dates for a rebuild, and both ways
 * lead to the choice of representatives and the print. build_ links the steps: it identifies the
 * build of statd this window works from, is replaced by its own rebuild, and is checked again just
 * before printing. Every print attempt ends by closing the window.
 */
#include "documents/QV_comrep.h"

#include "data/schema.h"
#include "documents/commissions.h"
#include "documents/statements_rules.h"
#include "platform/print/printer.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/desktop.h"
#include "platform/ui/messages.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::documents {

namespace {

QGroupBox* comrep_frame(QWidget* parent, const char* name, const QString& caption = QString()) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

QPushButton* comrep_button(QWidget* parent, const QString& name, ui::Picture picture, const QString& caption) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    ui::picture_button(b, picture, caption);
    return b;
}

// "yyyymmdd" as "dd/mm/yyyy".
QString comrep_date(const QString& key) {
    // Cuts by position, so the key must have its eight digits: "20240315" gives "15", "03" and
    // "2024", hence "15/03/2024". An empty key gives "//".
    return key.mid(6, 2) + QLatin1Char('/') + key.mid(4, 2) + QLatin1Char('/') + key.left(4);
}

// Makes sure statd can be queried whatever the state of the user's folder: a missing file is
// created from the schema, and an existing file without statd gets the tables it lacks. The rows
// of a table already there are left alone.
db::Database comrep_work_database(const QString& userFolder) {
    const QString path = QDir(userFolder).filePath(QStringLiteral("tri.mdb"));
    const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("tri.mdb"));
    if (!QFileInfo::exists(path)) return data::create_database(path, *schema);
    db::Database d = db::Database::open(path);
    if (!d.hasTable(QStringLiteral("statd"))) data::create_missing_tables(d, *schema);
    return d;
}

}  // namespace

QV_comrep::QV_comrep(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_comrep"));
    // close() only schedules the deletion for the event loop, so a handler that calls it can still
    // finish and return normally.
    setAttribute(Qt::WA_DeleteOnClose);
    const GlobalContext& g = gv();
    dataFolder_ = g.chemin_data;
    userFolder_ = g.chemin_user;
    company_ = g.cod_ste;
    // The widgets must exist before the block below, which hides frames and fills labels and date
    // fields.
    build();
    init_feuille(this, QString());
    trapped([&] {
        Db2 = comrep_work_database(userFolder_);
        // The rates are only read here, by the print.
        Db3 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("mondrel.mdb")), db::OpenMode::ReadOnly);
        Frame3->hide();
        Frame1->hide();
        Frame7->hide();
        Frame2->show();
        // The first and last rows in the order the rebuild appended them, after the build they
        // belong to.
        build_ = data::work_table_build(Db2, QStringLiteral("statd"));
        db::Recordset first = Db2.openRecordset(QStringLiteral("select sta_no, sta_datf from statd order by rowid limit 1"));
        if (first.eof()) {
            // An empty table has no period to show, so the user goes straight to the rebuild
            // question, as if he had pressed cmdsuit.
            cmdsuit_Click();
            return;
        }
        if (const QString note = data::taken_up_build_note(QStringLiteral("statd"), build_); !note.isEmpty())
            ui::inform(note);
        db::Recordset last = Db2.openRecordset(QStringLiteral("select sta_no, sta_datf from statd order by rowid desc limit 1"));
        const QString d1 = comrep_date(first.text(QStringLiteral("sta_datf")));
        const QString d2 = comrep_date(last.text(QStringLiteral("sta_datf")));
        // The date fields are filled although their frame is hidden: when the user keeps the
        // table, cmdimp_Click takes the period of the page title from them.
        Mskdeb->setText(d1);
        Label4->setText(QStringLiteral("Facture n° ") + first.text(QStringLiteral("sta_no")) + QStringLiteral(" du ") + d1);
        Mskfin->setText(d2);
        Label5->setText(QStringLiteral("Facture n° ") + last.text(QStringLiteral("sta_no")) + QStringLiteral(" du ") + d2);
    });
}

QV_comrep::~QV_comrep() {
    // The constructor may have stopped between the two openings, so each database is tested before
    // it is closed.
    for (db::Database* d : {&Db2, &Db3})
        if (d->isOpen()) d->close();
}

void QV_comrep::build() {
    auto* top = new QVBoxLayout(this);
    Frame2 = comrep_frame(this, "Frame2", QStringLiteral("FICHIER DE STATISTIQUES ACTUEL "));
    {
        auto* f = new QGridLayout(Frame2);
        Label4 = new QLabel(Frame2);
        Label4->setObjectName(QStringLiteral("Label4"));
        Label5 = new QLabel(Frame2);
        Label5->setObjectName(QStringLiteral("Label5"));
        cmdsuit = new QPushButton(QStringLiteral("&Suite"), Frame2);
        cmdsuit->setObjectName(QStringLiteral("cmdsuit"));
        f->addWidget(new QLabel(QStringLiteral("De la "), Frame2), 0, 0);
        f->addWidget(Label4, 0, 1);
        f->addWidget(new QLabel(QStringLiteral("à la"), Frame2), 1, 0);
        f->addWidget(Label5, 1, 1);
        f->addWidget(cmdsuit, 2, 1, Qt::AlignRight);
    }
    top->addWidget(Frame2);

    Frame1 = comrep_frame(this, "Frame1");
    {
        auto* f = new QGridLayout(Frame1);
        f->addWidget(new QLabel(QStringLiteral("VEUILLEZ  CHOISIR  LES  DATES  DE  VOTRE  STATISTIQUE"), Frame1), 0, 0, 1, 2);
        Mskdeb = new ui::DateEdit(Frame1);
        Mskdeb->setObjectName(QStringLiteral("Mskdeb"));
        Mskdeb->setPeriodBound();
        Mskfin = new ui::DateEdit(Frame1);
        Mskfin->setObjectName(QStringLiteral("Mskfin"));
        Mskfin->setPeriodBound();
        f->addWidget(new QLabel(QStringLiteral("Date début :"), Frame1), 1, 0);
        f->addWidget(Mskdeb, 1, 1);
        f->addWidget(new QLabel(QStringLiteral("Date fin :"), Frame1), 2, 0);
        f->addWidget(Mskfin, 2, 1);
    }
    top->addWidget(Frame1);

    Frame7 = comrep_frame(this, "Frame7");
    {
        auto* l = new QHBoxLayout(Frame7);
        cmdvalide = comrep_button(Frame7, QStringLiteral("cmdvalide"), ui::Picture::Validate, QStringLiteral("Valider"));
        cmdannule = comrep_button(Frame7, QStringLiteral("cmdannule"), ui::Picture::Cancel, QStringLiteral("Annuler"));
        l->addWidget(cmdvalide);
        l->addWidget(cmdannule);
    }
    top->addWidget(Frame7);

    Frame3 = comrep_frame(this, "Frame3", QStringLiteral("Sélection des représentants à éditer"));
    {
        auto* l = new QHBoxLayout(Frame3);
        txtrepdeb = new QLineEdit(Frame3);
        txtrepdeb->setObjectName(QStringLiteral("txtrepdeb"));
        Txtrepfin = new QLineEdit(Frame3);
        Txtrepfin->setObjectName(QStringLiteral("Txtrepfin"));
        for (QLineEdit* e : {txtrepdeb, Txtrepfin}) e->setMaxLength(3);
        cmdimp = comrep_button(Frame3, QStringLiteral("cmdimp"), ui::Picture::Print, QStringLiteral("Imprimer"));
        cmdabandon = comrep_button(Frame3, QStringLiteral("cmdabandon"), ui::Picture::Quit, QStringLiteral("Abandonner"));
        l->addWidget(new QLabel(QStringLiteral("Du  N°"), Frame3));
        l->addWidget(txtrepdeb);
        l->addWidget(new QLabel(QStringLiteral("au  N°"), Frame3));
        l->addWidget(Txtrepfin);
        l->addWidget(cmdimp);
        l->addWidget(cmdabandon);
    }
    top->addWidget(Frame3);
    // Takes the spare height, so that the visible frames stay at the top while the others are
    // hidden.
    top->addStretch();

    connect(cmdsuit, &QPushButton::clicked, this, [this] { trapped([&] { cmdsuit_Click(); }); });
    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([&] { cmdvalide_Click(); }); });
    connect(cmdannule, &QPushButton::clicked, this, [this] { cmdannule_Click(); });
    connect(cmdabandon, &QPushButton::clicked, this, [this] { cmdannule_Click(); });
    // Needs no trapped wrapper: cmdimp_Click catches its own exceptions, because it must also end
    // the print job and close the window.
    connect(cmdimp, &QPushButton::clicked, this, [this] { cmdimp_Click(); });
}

void QV_comrep::cmdannule_Click() { close(); }

void QV_comrep::aff_selection_rep() {
    Frame7->hide();
    Frame3->show();
    // Codes are three characters long and the range includes both ends, so this default leaves out
    // rows coded "000" unless the user types that code.
    txtrepdeb->setText(QStringLiteral("001"));
    Txtrepfin->setText(QStringLiteral("999"));
}

void QV_comrep::cmdsuit_Click() {
    const bool again = ui::ask_yes_no(QStringLiteral("Voulez-vous regénérer le fichiers des statistiques ? "));
    Frame2->hide();
    if (!again) {
        aff_selection_rep();
        return;
    }
    Frame1->show();
    Frame7->show();
    // Clears the period read from the old table, so the dates of a rebuild have to be entered.
    Mskdeb->setText(ui::empty_date());
    Mskfin->setText(ui::empty_date());
}

void QV_comrep::cmdvalide_Click() {
    const statements::PeriodCheck period = statements::check_period(Mskdeb->text(), Mskfin->text());
    // Messages are shown even when the period is accepted; only ok() decides whether to go on.
    for (const QString& m : period.messages) ui::inform(m);
    if (!period.ok()) {
        ui::inform(QStringLiteral("Opération abandonnée"));
        cmdannule_Click();
        return;
    }
    ui::busy_pointer();
    int headers = 0;
    try {
        // Slice size 0 lets the rebuild choose it. build_ receives the new stamp; without it the
        // check before printing would compare statd with the build this window has just replaced.
        headers = commissions::rebuild_statd(Db2, dataFolder_, period.deb, period.fin, 0, &build_);
    } catch (...) {
        // Restores the pointer before the exception reaches the trapped wrapper of the click.
        ui::default_pointer();
        throw;
    }
    ui::default_pointer();
    // The rebuild has left statd empty. The date frames stay open, so another period can be
    // validated at once.
    if (headers == 0) {
        ui::inform(QStringLiteral("aucune facture sélectionnée"));
        return;
    }
    aff_selection_rep();
}

void QV_comrep::cmdimp_Click() {
    // The message boxes and the printer choice let events through; with the buttons hidden, a
    // second click cannot start another print meanwhile.
    cmdimp->hide();
    cmdabandon->hide();
    // Filled by position with four strings: the compiler would not notice two of them swapped.
    commissions::PrintRequest r{Mskdeb->text(), Mskfin->text(), txtrepdeb->text(), Txtrepfin->text()};
    try {
        // Rebuilt meanwhile by another desk (its statistics or its commissions): not printed.
        if (const QString refusal = data::foreign_build_refusal(Db2, QStringLiteral("statd"), build_); !refusal.isEmpty()) {
            ui::msg_box(refusal, ui::Buttons::Ok, ui::Icon::Warning);
            close();
            return;
        }
        db::Recordset rows = commissions::select_rows(Db2, r);
        if (rows.eof()) {
            ui::inform(QStringLiteral("Edition vide"));
            close();
            return;
        }
        if (!statements::prints_without_dialog(company_)) {
            choix_imprimante(this, 0);
            // A cancelled choice is only known from the current error number. Throwing sends it
            // down the same path as a failed print, where the test on that number keeps it from
            // being reported.
            if (current_error().number == print::err::Cancel) throw print::PrintError(print::err::Cancel, QString());
        }
        commissions::print_commissions(print::current_printer(), rows, Db3, r);
        print::current_printer().endDoc();
    } catch (const std::exception& e) {
        const auto* dbe = dynamic_cast<const db::DbError*>(&e);
        if (!dbe || dbe->number() != print::err::Cancel) aff_erreur(e);
        // Ending the job can fail in its turn; that second error is dropped so that the window
        // still closes.
        try {
            print::Printer& out = print::current_printer();
            out.endDoc();  // the pages printed so far come out
            out.setOrientation(1);
        } catch (const std::exception&) {
        }
    }
    close();
}

}  // namespace kv::documents

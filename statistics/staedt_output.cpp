// The output step of the statistics window: screen pages, the printed edition and the text
// files.
#include "statistics/QV_staedt.h"

#include "platform/print/printer.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_files.h"
#include "statistics/staedt_print.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::statistics {

// Goes back to the first page. Every position is reset whatever the kind's shape, totals included,
// because a page adds to the totals left by the one before.
void QV_staedt::debut_edition() {
    totals_ = ScreenTotals{};
    cursor_.first();
    groups_.next = 0;
    pairs_.next = 0;
    pairs_.drawn = false;
    clients_.restart();
    Cmdsuite_Click();
}

// Draws the page that follows the current positions. When nothing is left to draw, the page on
// screen stays as it is.
void QV_staedt::Cmdsuite_Click() {
    if (!own_rows()) return;
    const PageFrame frame{kind_, Mskdeb->text(), Mskfin->text()};
    const PageShape shape = page_shape(kind_);
    // grouped_ is tested first: without groups only the cursor has rows to page over. The last
    // branch is then OneLevel, the one shape left.
    const bool drawn = !grouped_                       ? draw_next_page(cursor_, totals_, frame, labels_, page_)
                       : shape == PageShape::TwoLevel ? draw_next_page(pairs_, totals_, frame, labels_, page_)
                       : shape == PageShape::ThreeLevel ? draw_next_page(clients_, totals_, frame, labels_, page_)
                                                      : draw_next_page(groups_, totals_, frame, labels_, page_);
    if (!drawn) return;
    surface->update();
}

void QV_staedt::Cmdfin_Click() {
    FrmVisu->hide();
    cmdannule_Click();
}

// Kind "97" prints a title the user enters, so it stops at that frame first; the others go
// straight to the choice of format.
void QV_staedt::cmdimp_Click() {
    if (kind_ == QLatin1String("97")) {
        Frame29->show();
        lbltitre->setFocus();
        return;
    }
    cmdval_titre_Click();
}

void QV_staedt::cmdval_titre_Click() {
    Option5->button(2)->setVisible(kind_ == QLatin1String("5"));
    // Format 2 is offered for "5" only. If it stayed checked from an earlier "5", another kind
    // would print in it with its button hidden, so the choice falls back to format 0.
    if (kind_ != QLatin1String("5") && Option5->checkedId() == 2) Option5->button(0)->setChecked(true);
    Frame28->show();
    Frame29->hide();
}

void QV_staedt::cmdchxedt_Click() {
    bool own = false;
    trapped([&] { own = own_rows(); });
    if (!own) return;
    // checkedId() is -1 when no button is checked; that counts as format 0.
    const int format = Option5->checkedId() < 0 ? 0 : Option5->checkedId();
    // Shared way out of a cancelled or failed print: ends the document, puts the orientation back
    // to 1 and leaves the output step. Only a failure is reported, from the error set just before
    // the call.
    auto error_path = [&](bool report) {
        if (report) aff_erreur();
        print::Printer& p = print::current_printer();
        try {
            p.endDoc();
            p.setOrientation(1);
        } catch (const std::exception&) {
            // The printer that failed may refuse the end as well: the window closes anyway.
        }
        FrmVisu->hide();
        cmdannule_Click();
    };
    try {
        print::current_printer().setOrientation(format == 0 ? 1 : 2);
        choix_imprimante(this, 0);
        // A cancelled printer choice is read from the current error, not caught as an exception.
        if (current_error().number == print::err::Cancel) {
            error_path(false);
            return;
        }
        Frame28->hide();
        FrmVisu->hide();
        PrintRequest r;
        r.kind = kind_;
        r.company = company_;
        r.mskdeb = Mskdeb->text();
        r.mskfin = Mskfin->text();
        r.title = lbltitre->text();
        r.format = format;
        // The grouped kinds have paged without opening the rows, so they may be opened only here.
        open_rows();
        print_statistics(print::current_printer(), cursor_, labels_, r);
        FrmVisu->show();
        debut_edition();
    } catch (const db::DbError& e) {
        // A database error keeps its own number; the handler below gives any other the number
        // Unknown.
        set_error(e.number(), e.text());
        error_path(true);
    } catch (const std::exception& e) {
        set_error(err_program::Unknown, QString::fromStdString(e.what()));
        error_path(true);
    }
}

void QV_staedt::cmdfic_Click() {
    if (!has_text_files(kind_)) {
        ui::inform(QStringLiteral("Ce choix de statistique n'est pas disponible pour l'export en fichier."));
        FrmVisu->show();
        trapped([&] { debut_edition(); });
        return;
    }
    bool own = false;
    trapped([&] { own = own_rows(); });
    if (!own) return;
    try {
        FrmVisu->hide();
        TextFilesRequest r;
        r.kind = kind_;
        r.mskdeb = Mskdeb->text();
        r.mskfin = Mskfin->text();
        r.folder = text_files_folder(programFolder_);
        open_rows();
        // own_rows() vouched for the rows before the reading; foreign_rows() is asked again once
        // the texts are composed, before a file is written.
        write_text_files(cursor_, labels_, r, [this] { return foreign_rows(); });
        if (company_ == QLatin1String("KJ")) ui::inform(QStringLiteral("FICHIERS CASTAT.TXT CADATA.TXT TERMINES"));
        FrmVisu->show();
        debut_edition();
    } catch (const TextFileError& e) {
        // A figure too wide for its field or a file that cannot be written: said, the files
        // unchanged, the window back at its output step.
        ui::msg_box(QString::fromStdString(e.what()), ui::Buttons::Ok, ui::Icon::Warning);
        // The selection is kept and paging restarts from the first row, as composing has moved the
        // cursor. The handler below, for any other error, gives the selection up.
        FrmVisu->show();
        trapped([&] { debut_edition(); });
    } catch (const std::exception& e) {
        aff_erreur(e);
        FrmVisu->hide();
        cmdannule_Click();
    }
}

}  // namespace kv::statistics

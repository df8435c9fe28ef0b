// The two outputs of the article listing: the printed lists and the extraction file, both from
// the last validated selection.

#include "master/artlist_extract.h"
#include "master/artlist_print.h"
#include "master/artlist_window.h"
#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/messages.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTime>

namespace kv::master {

// Every run ends by closing the window: after the last page, after a cancel, after an error.
void QV_artedt::cmdimp_Click() {
    if (!Rs1.isOpen() || Rs1.recordCount() == 0) {
        kv::ui::inform(QStringLiteral("edition vide"));
        return;
    }
    print::Printer* started = nullptr;
    try {
        Rs1.moveLast();
        const int count = Rs1.recordCount();
        Label11->setText(QStringLiteral("Nbre sélection : ") + QString::number(count) +
                         QStringLiteral(" / nbre de pages : ") + QString::number(article_list_pages(count)));
        Rs1.moveFirst();

        kv::clear_error();
        kv::choix_imprimante(this, 0);
        if (kv::current_error().number == print::err::Cancel) {
            close();
            return;
        }
        print::Printer& printer = print::current_printer();
        // The whole selection, once: the copies of the dialog are not read.
        printer.setCopies(1);
        started = &printer;
        ArticleListHead head;
        head.companyName = kv::gv().nom_ste;
        head.summary = xsel;
        head.today = QDate::currentDate();
        head.now = QTime::currentTime();
        print_article_list(printer, Rs1, static_cast<ArticleListKind>(Option13->checkedId()), head);
    } catch (const std::exception& e) {
        // A list cut short by an error is not sent to the printer.
        print::abandon_print_run(started);
        kv::aff_erreur(e);
    }
    close();
}

// The extraction never writes into the criteria boxes: the next selection is the operator's.
void QV_artedt::cmdexcel_Click() {
    try {
        kv::ui::busy_pointer();
        const QString path = extraction_file_path(kv::gv().chemin_user, QDate::currentDate());
        kv::db::Database fouach;
        if (uses_regulatory_extraction(kv::gv().nom_ste)) {
            fouach =
                kv::db::Database::open(QDir(kv::gv().chemin_data).filePath(QStringLiteral("fouach.mdb")));
        }
        QString error;
        const int written = write_article_extraction(Rs1, kv::gv().nom_ste, Db1, fouach, path, &error);
        if (fouach.isOpen()) fouach.close();
        if (written < 0) {
            kv::set_error(75, error);
            kv::aff_erreur();
            return;
        }
        kv::ui::default_pointer();
        // An empty selection leaves the header alone in the file, and nothing is announced.
        if (written == 0) return;
        kv::ui::inform(kv::file_done_message(path));
        kv::ui::busy_pointer();
        QString why;
        const bool opened = kv::spreadsheet::open_in_spreadsheet(path, &why);
        kv::ui::default_pointer();
        if (!opened) kv::ui::inform(QStringLiteral("Acces Excel impossible ") + QStringLiteral("\r\n") + why);
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

}  // namespace kv::master

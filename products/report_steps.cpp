#include "products/report_steps.h"

#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/messages.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QWidget>

namespace kv::products {

bool choose_report_printer(QWidget* window) {
    kv::clear_error();
    kv::choix_imprimante(window, 0);
    if (kv::current_error().number == print::err::Cancel) {
        window->close();
        return false;
    }
    return true;
}

void end_extraction(bool written, const QString& path, const QString& error, const QString& note) {
    kv::ui::default_pointer();
    if (!written) {
        kv::set_error(75, error);
        kv::aff_erreur();
        return;
    }
    kv::ui::inform(QStringLiteral("FICHIER ") + path + QStringLiteral("TERMINE"));
    if (!note.isEmpty()) kv::ui::inform(note);
    QString why;
    if (!kv::spreadsheet::open_in_spreadsheet(path, &why))
        kv::ui::inform(QStringLiteral("Acces Excel impossible ") + QStringLiteral("\r\n") + why);
}

}  // namespace kv::products

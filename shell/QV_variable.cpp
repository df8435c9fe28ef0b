/*
 * Keeps the process-wide context and last-error record, and turns errors into message boxes. An
 * exception given to aff_erreur(e) is mapped to a number and text, stored through set_error, then
 * shown by aff_erreur(), which reads that record back. Refused grid writes take the same route
 * through a callback installed during static initialisation. Path text for messages is also built
 * here, and shown_path depends on gv().chemin_app being filled first to give short names.
 */
#include "shell/QV_variable.h"

#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/window_fit.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <new>
#include <stdexcept>

namespace kv {

// Built on the first call, so it can be used even while other static objects are initialised.
// Callers get a reference: a change made by one window is seen by the next.
GlobalContext& gv() {
    static GlobalContext context;
    return context;
}

ErrorState& current_error() {
    static ErrorState state;
    return state;
}

void set_error(int number, const QString& text) {
    current_error().number = number;
    current_error().text = text;
}

void clear_error() { set_error(0, QString()); }

void init_feuille(QWidget* window, const QString& caption, int state) {
    window->setWindowTitle(caption);
    // The size that shows the window's content on this screen, then centred with it.
    fit_window(window);
    switch (state) {
    case 1: window->setWindowState(Qt::WindowMinimized); break;
    case 2: window->setWindowState(Qt::WindowMaximized); break;
    default: window->setWindowState(Qt::WindowNoState); break;
    }
}

QString shown_path(const QString& path) {
    const QString base = gv().chemin_app;
    if (!base.isEmpty()) {
        // With the base "C:/app", "C:/app/users/ADM/" gives "users/ADM" and the slash is put back
        // below; "C:/data" gives "../data" and falls through to the full path. A path on another
        // drive comes back absolute, hence the second test.
        const QString relative = QDir(base).relativeFilePath(path);
        if (!relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative)) {
            // A folder keeps its trailing separator.
            return path.endsWith(QLatin1Char('/')) && !relative.endsWith(QLatin1Char('/')) ? relative + QLatin1Char('/')
                                                                                          : relative;
        }
    }
    return QDir::toNativeSeparators(path);
}

QString file_done_message(const QString& path) {
    // The operator goes and fetches the file written: it is named by its full path, wherever
    // the setting that placed it was given from.
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return QStringLiteral("FICHIER ") + QDir::toNativeSeparators(full) + QStringLiteral("TERMINE");
}

QString error_message(int number, const QString& text) {
    return QStringLiteral("L'erreur suivante s'est produite:\r\n\r\n") + text +
           QStringLiteral("\r\nNuméro d'erreur: ") + QString::number(number);
}

void aff_erreur() {
    ui::default_pointer();
    // A copy, so the report keeps its number and text even if another error is recorded while a
    // message is open.
    const ErrorState error = current_error();
    if (error.number == db::err::NoCurrentRecord || error.number == 0) return;

    QString message = error_message(error.number, error.text);
    ui::beep();
    const auto& engine = db::engine_errors();
    // The engine's list is offered only when its first entry has the number being reported;
    // otherwise it belongs to another error and the plain message is shown.
    if (!engine.empty() && engine.front().number == error.number) {
        message += QStringLiteral("\r\n\r\nAfficher la liste des erreurs d'accès aux données?");
        if (ui::msg_box(message, ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes) {
            QString list;
            for (const auto& e : engine) {
                if (!list.isEmpty()) list += QStringLiteral("\r\n");
                list += QString::number(e.number) + QStringLiteral(" : ") + e.text;
            }
            ui::msg_box(list);
        }
        return;
    }
    ui::msg_box(message);
}

namespace {
// A grid whose window does not handle its refused writes reports them as every trap does.
[[maybe_unused]] const bool grids_report_refusals = [] {
    // The constant exists only to run this registration before main; the callback itself runs
    // later, when a grid reports a refusal.
    ui::DataGrid::setWriteFailureReport([](const QString& text, int number) {
        set_error(number, text);
        aff_erreur();
    });
    return true;
}();
}  // namespace

void aff_erreur(const std::exception& e) {
    // Derived types must be tested before their bases: std::overflow_error is a runtime_error and
    // std::out_of_range a logic_error. Tested last, an overflow would be numbered 5 instead of 6.
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&e)) {
        set_error(dbError->number(), dbError->text());
    } else if (dynamic_cast<const std::bad_alloc*>(&e)) {
        set_error(err_program::OutOfMemory, QStringLiteral("Mémoire insuffisante."));
    } else if (dynamic_cast<const std::overflow_error*>(&e) || dynamic_cast<const std::underflow_error*>(&e)) {
        set_error(err_program::Overflow, QString::fromUtf8(e.what()));
    } else if (dynamic_cast<const std::out_of_range*>(&e)) {
        set_error(err_program::OutOfRange, QString::fromUtf8(e.what()));
    } else if (dynamic_cast<const std::runtime_error*>(&e) || dynamic_cast<const std::logic_error*>(&e)) {
        set_error(err_program::InvalidCall, QString::fromUtf8(e.what()));
    } else {
        set_error(err_program::Unknown, QString::fromUtf8(e.what()));
    }
    aff_erreur();
}

}  // namespace kv

/*
 * Catches exceptions that leave an event handler, so that they do not unwind through the event
 * loop. notify passes them to report_escaped, which counts them and shows the usual error report.
 * That message box dispatches events through notify too, so a second error can arrive meanwhile;
 * the shared reporting flag sends it to stderr.
 */
#include "shell/application.h"

#include "shell/QV_variable.h"

#include <cstdio>
#include <exception>

namespace kv {

namespace {
int caughtCount = 0;
bool reporting = false;
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

int Application::caught() { return caughtCount; }

void report_escaped(const std::exception* e) {
    // Counted before the nested test, so caught() includes errors written only to stderr.
    ++caughtCount;
    // An error while the report itself is shown must not loop: it goes to the error output.
    if (reporting) {
        std::fprintf(stderr, "korvalis: %s\n", e ? e->what() : "erreur inconnue");
        return;
    }
    reporting = true;
    try {
        if (e) {
            aff_erreur(*e);
        } else {
            set_error(err_program::Unknown, QStringLiteral("Erreur inconnue du programme."));
            aff_erreur();
        }
    } catch (const std::exception& inner) {
        std::fprintf(stderr, "korvalis: %s\n", inner.what());
    } catch (...) {
        std::fprintf(stderr, "korvalis: erreur inconnue\n");
    }
    reporting = false;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report_escaped(&e);
    } catch (...) {
        report_escaped(nullptr);
    }
    return false;
}

}  // namespace kv

/*
 * Starts outside programs through the installed starter, or through a default one that launches a
 * detached process. A call passes from start_program to the current starter, which answers true or
 * false and explains a false in the error text if the caller gave a pointer. The installed starter
 * is one process-wide pointer that is not owned, so it must outlive its installation.
 */
#include "platform/process/process.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kv::process {
namespace {

void set_error(QString* error, const QString& text) {
    if (error) *error = text;
}

class DetachedStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments, QString* error) override {
        if (program.trimmed().isEmpty()) {
            set_error(error, QStringLiteral("Aucun programme n'est indiqué."));
            return false;
        }
        // A bare name is looked up in the search path; a path must name an executable file.
        const bool isPath = program.contains(QChar(u'/'));
        const QString found = isPath ? program : QStandardPaths::findExecutable(program);
        const QFileInfo info(found);
        // A bare name missing from the search path comes back empty and fails here, with the same
        // message as a directory or a non-executable file.
        if (found.isEmpty() || !info.isFile() || !info.isExecutable()) {
            set_error(error, QStringLiteral("Le programme \"%1\" est introuvable.").arg(program));
            return false;
        }
        // True means only that the process was launched; its exit code is never seen here.
        if (!QProcess::startDetached(info.absoluteFilePath(), arguments)) {
            set_error(error, QStringLiteral("Le programme \"%1\" n'a pas pu être lancé.").arg(program));
            return false;
        }
        return true;
    }
};

DetachedStarter g_detached;
ProgramStarter* g_starter = nullptr;

}  // namespace

void set_program_starter(ProgramStarter* starter) { g_starter = starter; }
ProgramStarter* program_starter() { return g_starter ? g_starter : &g_detached; }

bool start_program(const QString& program, const QStringList& arguments, QString* error) {
    return program_starter()->start(program, arguments, error);
}

// Saves the raw pointer, null if the default was in force, so nested recorders must end in reverse
// order.
RecordingStarter::RecordingStarter() : previous_(g_starter) { set_program_starter(this); }
RecordingStarter::~RecordingStarter() { set_program_starter(previous_); }

bool RecordingStarter::start(const QString& program, const QStringList& arguments, QString* error) {
    requests_.push_back({program, arguments});
    if (!result) set_error(error, errorText);
    return result;
}

}  // namespace kv::process

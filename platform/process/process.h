#pragma once
// Starting an outside program (the label program, ...): the program and its arguments as a
// list, never through a shell, detached from this process. Behind a seam so that tests record
// the request instead of starting anything.

#include <QString>
#include <QStringList>
#include <vector>

namespace kv::process {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual bool start(const QString& program, const QStringList& arguments, QString* error) = 0;
};

// Installs a starter (nullptr puts the real one back). Not owned.
void set_program_starter(ProgramStarter* starter);
ProgramStarter* program_starter();

// Starts the program through the current starter. False with a French description in *error
// when it cannot be started; the caller shows its own message.
bool start_program(const QString& program, const QStringList& arguments, QString* error = nullptr);

// For tests: records each request and answers `result` (installs itself while it lives).
class RecordingStarter : public ProgramStarter {
public:
    struct Request {
        QString program;
        QStringList arguments;
    };
    RecordingStarter();
    ~RecordingStarter() override;
    bool start(const QString& program, const QStringList& arguments, QString* error) override;

    const std::vector<Request>& requests() const { return requests_; }
    bool result = true;
    QString errorText = QStringLiteral("Le programme n'a pas pu être lancé.");

private:
    ProgramStarter* previous_ = nullptr;
    std::vector<Request> requests_;
};

}  // namespace kv::process

#pragma once
// The program's application object. Every event of the process passes through notify(): an
// exception that a handler let escape is caught there and reported by the data-error report
// instead of ending the program. The program and the tests use it.

#include <QApplication>

namespace kv {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // How many exceptions the net caught since the start (the tests read it).
    static int caught();
};

// The report of an exception caught outside any handler's own trap.
void report_escaped(const std::exception* e);

}  // namespace kv

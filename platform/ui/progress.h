#pragma once
// The progress of a long run (a rebuild, an invoicing run, a transfer, an import, the print of
// a range): one small window with the count done and to do, shown while the run works in the
// program's only thread, once the run has lasted a moment. Each step lets the windows paint again (at most every few hundredths
// of a second, so that the run is not slowed); clicks and keys wait until the run ends, so that
// nothing else starts in the middle of it. There is no cancel button: the runs that show it
// are not stopped half-way.
//
//   ui::Progress progress(QStringLiteral("Transfert en comptabilité"), codes.size());
//   for (...) { ...; progress.step(); }
//
// The window closes when the Progress object goes (also when the run throws); once the program
// is back in its event loop, the memory the run freed is given back to the system.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class QDialog;
class QLabel;
class QProgressBar;

namespace kv::ui {

class Progress {
public:
    // total = the count to do; 0 when it is not known yet (setTotal gives it later).
    explicit Progress(const QString& title, int total = 0);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void setTotal(int total);
    // One more done (or `count` more).
    void step(int count = 1);
    // The count done, when the run knows it better than by steps.
    void setDone(int done);
    int done() const { return done_; }
    int total() const { return total_; }
    // A message on the run's way (an article not found, a code unknown): the window closes
    // while it is shown, so that no message sits behind it, and comes back at the count
    // reached with the next step.
    void inform(const QString& message);
    // The text shown: "12 sur 200" ("12" alone while the total is not known).
    QString text() const;

    // One more done when it goes out of scope: at the end of a loop's turn, also one left by
    // `continue` (not when the run throws: the window closes instead).
    class Step {
    public:
        explicit Step(Progress& progress) : progress_(progress), exceptions_(std::uncaught_exceptions()) {}
        ~Step() {
            if (std::uncaught_exceptions() == exceptions_) progress_.step();
        }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Progress& progress_;
        int exceptions_;
    };

private:
    void build();
    void show(bool force);

    QString title_;
    QPointer<QDialog> dialog_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QElapsedTimer started_;
    QElapsedTimer sincePaint_;
    int done_ = 0;
    int total_ = 0;
    bool closedForMessage_ = false;
};

// Tests: every change of a progress window is told to the observer (title, done, total), also
// those between two paints (an empty function removes it).
void set_progress_observer(std::function<void(const QString& title, int done, int total)> observer);

}  // namespace kv::ui

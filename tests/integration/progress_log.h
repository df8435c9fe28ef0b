#pragma once
// What the operator sees of a run's progress: each progress window's count from its opening to
// its close, and whether a message came while one was open.

#include "platform/ui/progress.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace kv::test {

// A progress window exists from the start of its count to its end, shown or not yet.
inline bool progress_window_open() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QV_progression")) return true;
    return false;
}

// The scripted messages, noting those shown while a progress window was open.
class WatchedMessages : public ScriptedMessages {
public:
    ui::Answer show(const ui::Message& message) override {
        if (progress_window_open()) overProgress_ << message.text;
        return ScriptedMessages::show(message);
    }
    const QStringList& overProgress() const { return overProgress_; }

private:
    QStringList overProgress_;
};

// Every change of the progress windows while it lives.
class ProgressLog {
public:
    ProgressLog() {
        ui::set_progress_observer(
            [this](const QString& title, int done, int total) { events_.push_back({title, done, total}); });
    }
    ~ProgressLog() { ui::set_progress_observer({}); }
    ProgressLog(const ProgressLog&) = delete;
    ProgressLog& operator=(const ProgressLog&) = delete;

    void clear() { events_.clear(); }

    // One text per window, in order: "<title> <first done>..<last done>/<last total>", with
    // " (en arrière)" when its count went back. A window starts at a new title, or when the
    // count starts again from 0.
    QStringList counts() const {
        QStringList out;
        const Event* first = nullptr;
        const Event* last = nullptr;
        bool back = false;
        auto close = [&] {
            if (!first) return;
            out << QStringLiteral("%1 %2..%3/%4%5")
                       .arg(first->title)
                       .arg(first->done)
                       .arg(last->done)
                       .arg(last->total)
                       .arg(back ? QStringLiteral(" (en arrière)") : QString());
        };
        for (const Event& e : events_) {
            if (!last || e.title != last->title || (e.done == 0 && last->done > 0)) {
                close();
                first = &e;
                back = false;
            } else if (e.done < last->done) {
                back = true;
            }
            last = &e;
        }
        close();
        return out;
    }

private:
    struct Event {
        QString title;
        int done, total;
    };
    std::vector<Event> events_;
};

}  // namespace kv::test

#pragma once
// What the progress windows of a run showed: every count told to the observer, by title, and
// the messages shown while a progress window was open (there must be none: a message never
// sits behind the progress window nor beside it).

#include "platform/ui/messages.h"
#include "platform/ui/progress.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

namespace kv::test {

class ProgressRecord : public ui::MessageSeam {
public:
    struct Count {
        QString title;
        int done;
        int total;
    };

    ProgressRecord() : next_(ui::message_seam()) {
        previous_ = ui::set_message_seam(this);
        ui::set_progress_observer([this](const QString& title, int done, int total) { counts_.push_back({title, done, total}); });
    }
    ~ProgressRecord() override {
        ui::set_progress_observer({});
        ui::set_message_seam(previous_);
    }
    ProgressRecord(const ProgressRecord&) = delete;
    ProgressRecord& operator=(const ProgressRecord&) = delete;

    ui::Answer show(const ui::Message& message) override {
        if (window_open()) behind_ << message.text;
        return next_->show(message);
    }

    // A progress window exists (shown or still waiting for its moment to show).
    static bool window_open() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("QV_progression")) return true;
        return false;
    }

    // The titles in the order they first came.
    QStringList titles() const {
        QStringList out;
        for (const Count& c : counts_)
            if (!out.contains(c.title)) out << c.title;
        return out;
    }
    // The (done, total) pairs told under a title, in order.
    std::vector<std::pair<int, int>> of(const QString& title) const {
        std::vector<std::pair<int, int>> out;
        for (const Count& c : counts_)
            if (c.title == title) out.emplace_back(c.done, c.total);
        return out;
    }
    // The first and the last pair told under a title ({-1, -1} when none).
    std::pair<int, int> first(const QString& title) const {
        const auto all = of(title);
        return all.empty() ? std::pair{-1, -1} : all.front();
    }
    std::pair<int, int> last(const QString& title) const {
        const auto all = of(title);
        return all.empty() ? std::pair{-1, -1} : all.back();
    }
    // Whether the count under a title never went back, but where a window opened again (at 0,
    // then at the count reached).
    bool rising(const QString& title) const {
        int seen = 0;
        for (const auto& [done, total] : of(title)) {
            if (done < seen && done != 0) return false;
            if (done != 0) seen = done;
        }
        return true;
    }
    // One text per window, in order: "<title> <first done>..<last done>/<last total>", with
    // " (en arrière)" when its count went back. A window starts at a new title, or when the
    // count starts again from 0.
    QStringList windows() const {
        QStringList out;
        const Count* first = nullptr;
        const Count* last = nullptr;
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
        for (const Count& c : counts_) {
            if (!last || c.title != last->title || (c.done == 0 && last->done > 0)) {
                close();
                first = &c;
                back = false;
            } else if (c.done < last->done) {
                back = true;
            }
            last = &c;
        }
        close();
        return out;
    }
    // The messages shown while a progress window was open.
    const QStringList& behind() const { return behind_; }
    void clear() {
        counts_.clear();
        behind_.clear();
    }

private:
    ui::MessageSeam* next_;
    ui::MessageSeam* previous_ = nullptr;
    std::vector<Count> counts_;
    QStringList behind_;
};

}  // namespace kv::test

#pragma once
// The progress window of a tool's loop that tells the operator something on its way (an
// article not found, a code unknown): the window closes before each message, so that no
// message sits behind it or beside it, and comes back at the count reached with the next turn.
//
//   ToolProgress progress(QStringLiteral("Mise à jour des libellés"), lines.size());
//   for (...) {
//       const ToolProgress::Turn turn(progress);
//       if (...) { progress.inform(text); continue; }
//   }

#include "platform/ui/messages.h"
#include "platform/ui/progress.h"

#include <QString>
#include <exception>
#include <optional>

namespace kv::tools {

class ToolProgress {
public:
    ToolProgress(const QString& title, qsizetype total) : title_(title), total_(static_cast<int>(total)) { open(); }
    ToolProgress(const ToolProgress&) = delete;
    ToolProgress& operator=(const ToolProgress&) = delete;

    // One more done (the window back first when a message closed it).
    void step() {
        ++done_;
        if (!window_) open();
        else window_->step();
    }
    // The message, the window closed while it is shown.
    void inform(const QString& text) {
        window_.reset();
        ui::inform(text);
    }
    int done() const { return done_; }

    // One more done at the end of a loop's turn, also one left by `continue` (not when the
    // run throws).
    class Turn {
    public:
        explicit Turn(ToolProgress& progress) : progress_(progress), exceptions_(std::uncaught_exceptions()) {}
        ~Turn() {
            if (std::uncaught_exceptions() == exceptions_) progress_.step();
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        ToolProgress& progress_;
        int exceptions_;
    };

private:
    void open() {
        window_.emplace(title_, total_);
        if (done_ > 0) window_->setDone(done_);
    }

    QString title_;
    int total_ = 0;
    int done_ = 0;
    std::optional<ui::Progress> window_;
};

}  // namespace kv::tools

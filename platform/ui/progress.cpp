#include "platform/ui/progress.h"

#include "platform/ui/messages.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kv::ui {

namespace {
constexpr int kPaintEveryMs = 40;  // a smooth count without slowing a run of small steps
constexpr int kShowAfterMs = 300;  // the window comes when the run has lasted that long
std::function<void(const QString&, int, int)> g_observer;
bool g_releasePending = false;

// A long run reads and frees much more than the program holds between runs; the allocator keeps
// what was freed for later unless told otherwise, and the program's memory would stay at the
// run's peak. Once the run has returned to the event loop (its own data freed), the free pages
// go back to the system.
void release_freed_memory_when_idle() {
#if defined(__GLIBC__)
    if (g_releasePending || !QCoreApplication::instance()) return;
    g_releasePending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        g_releasePending = false;
        malloc_trim(0);
    });
#endif
}
}  // namespace

void set_progress_observer(std::function<void(const QString&, int, int)> observer) {
    g_observer = std::move(observer);
}

Progress::Progress(const QString& title, int total) : title_(title), total_(std::max(0, total)) {
    started_.start();
    // Without a windowed application (a run from the command line) only the count is kept.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) build();
    show(true);
}

void Progress::build() {
    dialog_ = new QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog_->setObjectName(QStringLiteral("QV_progression"));
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog_->setWindowTitle(title_);
    dialog_->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog_);
    auto* caption = new QLabel(title_, dialog_);
    caption->setObjectName(QStringLiteral("lbltitre"));
    label_ = new QLabel(dialog_);
    label_->setObjectName(QStringLiteral("lblcompte"));
    bar_ = new QProgressBar(dialog_);
    bar_->setObjectName(QStringLiteral("barprogression"));
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(320);
    layout->addWidget(caption);
    layout->addWidget(label_);
    layout->addWidget(bar_);
}

Progress::~Progress() {
    delete dialog_.data();
    release_freed_memory_when_idle();
}

void Progress::setTotal(int total) {
    total_ = std::max(0, total);
    show(true);
}

void Progress::step(int count) {
    done_ += count;
    show(false);
}

void Progress::setDone(int done) {
    done_ = done;
    show(false);
}

void Progress::inform(const QString& message) {
    if (dialog_) {
        delete dialog_.data();
        closedForMessage_ = true;
    }
    ui::inform(message);
}

QString Progress::text() const {
    if (total_ <= 0) return QString::number(done_);
    return QStringLiteral("%1 sur %2").arg(done_).arg(total_);
}

void Progress::show(bool force) {
    if (g_observer) g_observer(title_, done_, total_);
    if (closedForMessage_) {  // back at once after the message, whatever the last paint
        closedForMessage_ = false;
        build();
        force = true;
    }
    if (!dialog_) return;
    const bool last = total_ > 0 && done_ >= total_;
    if (!force && !last && sincePaint_.isValid() && sincePaint_.elapsed() < kPaintEveryMs) return;
    label_->setText(text());
    if (total_ > 0) {
        bar_->setRange(0, total_);
        bar_->setValue(std::clamp(done_, 0, total_));
    } else {
        bar_->setRange(0, 0);  // moving bar while the count to do is not known
    }
    // A run over in a moment (one document printed) shows no window.
    if (!dialog_->isVisible() && started_.elapsed() >= kShowAfterMs) dialog_->show();
    // The windows paint again; the operator's clicks and keys wait for the end of the run.
    // Timers wait too: no handler they start runs in the middle of the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    sincePaint_.start();
}

}  // namespace kv::ui

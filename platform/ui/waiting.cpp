#include "platform/ui/waiting.h"

#include "platform/db/db.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>

namespace kv::ui {

namespace {

QString g_waitLine;
bool g_waitPointerOurs = false;
QPointer<QLabel> g_waitNote;
std::function<void(const QString&)> g_waitObserver;

// The window the operator works in: the active one, else the one with the focus, else the
// last one shown.
QWidget* waiting_window() {
    if (QWidget* w = QApplication::activeWindow()) return w;
    if (QWidget* f = QApplication::focusWidget()) return f->window();
    QWidget* last = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !(w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)) last = w;
    return last;
}

void set_waiting_line(const QString& line) {
    if (line == g_waitLine) return;
    g_waitLine = line;
    if (g_waitObserver) g_waitObserver(line);
}

// The program does not return to its event loop while it waits: the note is painted at once,
// without letting anything else run in the middle of the statement that waits.
void show_waiting_note(const QString& line) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QWidget* window = waiting_window();
    if (!window) return;
    if (!g_waitNote || g_waitNote->window() != window) {
        delete g_waitNote.data();
        g_waitNote = new QLabel(window);
        g_waitNote->setObjectName(QStringLiteral("lblattente"));
        g_waitNote->setWordWrap(true);
        g_waitNote->setFrameShape(QFrame::Box);
        g_waitNote->setMargin(4);
        g_waitNote->setAutoFillBackground(true);
        QPalette p = g_waitNote->palette();
        p.setColor(QPalette::Window, QColor(255, 250, 205));
        p.setColor(QPalette::WindowText, Qt::black);
        g_waitNote->setPalette(p);
    }
    g_waitNote->setText(line);
    const int width = window->width();
    const int height = g_waitNote->heightForWidth(width);
    g_waitNote->setGeometry(0, std::max(0, window->height() - height), width, height);
    g_waitNote->raise();
    g_waitNote->show();
    g_waitNote->repaint();
}

void on_wait(const db::Wait& wait) {
    // The windows live in the program's main thread; a wait elsewhere is not theirs to show.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    if (wait.waiting) {
        if (!pointer_busy()) {
            busy_pointer();
            g_waitPointerOurs = true;
        }
        if (!wait.line.isEmpty()) {
            show_waiting_note(wait.line);
            set_waiting_line(wait.line);
        }
        return;
    }
    delete g_waitNote.data();
    set_waiting_line(QString());
    if (g_waitPointerOurs) {
        g_waitPointerOurs = false;
        default_pointer();
    }
}

}  // namespace

void show_waits() { db::set_wait_observer(on_wait); }

QString waiting_line() { return g_waitLine; }

void set_waiting_observer(std::function<void(const QString&)> observer) { g_waitObserver = std::move(observer); }

}  // namespace kv::ui

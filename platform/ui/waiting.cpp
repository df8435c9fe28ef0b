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

QString refused_save_message(const std::exception& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    if (!d || (d->number() != db::err::Locked && d->number() != db::err::CannotLock && d->number() != db::err::FileInUse))
        return {};
    // The wait's own line says what held the file, when it names the file the refusal names
    // (another connection of this process does not show to the wait); else the refusal's words.
    const db::RefusedWait refused = db::refused_wait();
    QString why = refused.line;
    static const QString prefix = QStringLiteral("Attente : ");
    if (why.startsWith(prefix)) why = why.mid(prefix.size());
    if (why.endsWith(QChar(0x2026))) why.chop(1);
    const qsizetype close = why.indexOf(QStringLiteral(" »"));
    if (close < 0 || !d->text().contains(why.left(close + 2))) {
        why = d->text();
        static const QString refusal = QStringLiteral("Mise à jour impossible : ");
        if (why.startsWith(refusal)) why = why.mid(refusal.size());
        if (!why.isEmpty()) why[0] = why[0].toLower();
        if (why.endsWith(QLatin1Char('.'))) why.chop(1);
    }
    const int timeout = refused.timeoutMs > 0 ? refused.timeoutMs : 0;
    const QString waited =
        timeout > 0 ? QStringLiteral(", et l'attente a dépassé %1 s")
                          .arg(QString::number(timeout / 1000.0, 'g', 3).replace(QLatin1Char('.'), QLatin1Char(',')))
                    : QString();
    return QStringLiteral("L'enregistrement n'a pas été fait : %1%2. Rien n'a été écrit ; le document reste à "
                          "l'écran : enregistrez-le de nouveau dans un moment.")
        .arg(why, waited);
}

}  // namespace kv::ui

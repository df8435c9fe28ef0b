#include "platform/ui/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace kv::ui {
namespace {

class QtMessageSeam : public MessageSeam {
public:
    Answer show(const Message& m) override {
        // On the heap: the window it belongs to may be destroyed while it is open, and takes
        // its child boxes with it.
        const QPointer<QMessageBox> owned = new QMessageBox(QApplication::activeWindow());
        QMessageBox& box = *owned;
        box.setWindowTitle(m.title.isEmpty() ? program_title() : m.title);
        box.setText(m.text);
        switch (m.icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        }
        switch (m.buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        const int answer = box.exec();
        if (!owned) return m.buttons == Buttons::Ok ? Answer::Ok : m.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
        delete owned.data();
        switch (answer) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return Answer::Ok;
        }
    }
};

QtMessageSeam g_qtSeam;
MessageSeam* g_seam = nullptr;
int g_beeps = 0;
bool g_busy = false;

}  // namespace

QString program_title() { return QStringLiteral("Korvalis"); }

Answer msg_box(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    // A message always appears with the normal pointer.
    const bool wasBusy = g_busy;
    if (wasBusy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const Answer a = message_seam()->show(Message{text, buttons, icon, title});
    if (wasBusy) QApplication::restoreOverrideCursor();
    return a;
}

MessageSeam* set_message_seam(MessageSeam* seam) {
    MessageSeam* previous = g_seam;
    g_seam = seam;
    return previous;
}
MessageSeam* message_seam() { return g_seam ? g_seam : &g_qtSeam; }

void beep() {
    ++g_beeps;
    if (!g_seam) QApplication::beep();
}
int beep_count() { return g_beeps; }

void busy_pointer() {
    if (g_busy) return;
    g_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void default_pointer() {
    if (!g_busy) return;
    g_busy = false;
    QApplication::restoreOverrideCursor();
}

bool pointer_busy() { return g_busy; }

}  // namespace kv::ui

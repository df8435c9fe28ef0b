#include "platform/ui/messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStyle>

namespace kv::ui {
namespace {

// A message box is as wide as its text needs, which may be less than its title: the window
// manager then cuts the title ("K...is"). The box is given room for the whole title beside
// the caption buttons and the window icon of the title bar.
void make_room_for_title(QMessageBox& box) {
    const int room = message_box_title_width(box.windowTitle(), &box);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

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
        if (m.noByDefault && m.buttons != Buttons::Ok && m.buttons != Buttons::OkCancel) {
            box.setDefaultButton(QMessageBox::No);
            if (m.buttons == Buttons::YesNo) box.setEscapeButton(QMessageBox::No);
        }
        // Last: the icon and the buttons lay the box out afresh.
        make_room_for_title(box);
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

int message_box_title_width(const QString& title, const QWidget* box) {
    const QFont font = QApplication::font("QMdiSubWindowTitleBar");
    const QFontMetrics fm(font.pointSizeF() > 0 || font.pixelSize() > 0 ? font : box->font());
    // The title bar's icon and its close, minimise and maximise buttons, each about a line
    // high and a half, and the margins around them.
    const int buttons = 4 * (fm.height() * 3 / 2 + 8);
    return fm.horizontalAdvance(title) * 11 / 10 + buttons + 2 * box->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
}

Answer msg_box(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    return msg_box(Message{text, buttons, icon, title});
}

Answer msg_box(const Message& message) {
    // A message always appears with the normal pointer.
    const bool wasBusy = g_busy;
    if (wasBusy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const Answer a = message_seam()->show(message);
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

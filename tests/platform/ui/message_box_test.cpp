// The real message box (no scripted seam): it is wide enough for its whole title, the short
// texts of the program included.
#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows a message through the platform's own box and measures it once it is on screen; the
// box is then answered with its first button.
int shown_width(const QString& text, const QString& title, QString* shownTitle) {
    kv::ui::MessageSeam* previous = kv::ui::set_message_seam(nullptr);
    int width = 0;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&width, shownTitle, poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        width = box->width();
        *shownTitle = box->windowTitle();
        box->buttons().first()->click();
    });
    poll->start(20);
    kv::ui::msg_box(text, kv::ui::Buttons::Ok, kv::ui::Icon::None, title);
    kv::ui::set_message_seam(previous);
    return width;
}

TEST(MessageBox, IsWideEnoughForItsWholeTitle) {
    const struct {
        const char* text;
        const char* title;
    } cases[] = {
        {"OK", ""},  // the program's own title over the shortest text
        {"Ce code existe déjà", ""},
        {"Fin", "Transfert des factures en comptabilité générale"},
    };
    for (const auto& c : cases) {
        QString title;
        const int width = shown_width(QString::fromUtf8(c.text), QString::fromUtf8(c.title), &title);
        const QString expected = *c.title ? QString::fromUtf8(c.title) : kv::ui::program_title();
        EXPECT_EQ(title, expected);
        QMessageBox probe;
        const int room = kv::ui::message_box_title_width(expected, &probe);
        EXPECT_GT(room, QFontMetrics(probe.font()).horizontalAdvance(expected)) << c.text;
        EXPECT_GE(width, room) << c.text << " / " << expected.toStdString();
    }
}

}  // namespace

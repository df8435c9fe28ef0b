// The real message box (no scripted seam): it is wide enough for its whole title, the short
// texts of the program included.
#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows a message through the platform's own box and measures it once it is on screen; the
// box is then answered with its first button.
QSize shown_size(const QString& text, const QString& title, QString* shownTitle, const QString& picture = QString()) {
    kv::ui::MessageSeam* previous = kv::ui::set_message_seam(nullptr);
    QSize size;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&size, shownTitle, poll, picture] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        size = box->size();
        *shownTitle = box->windowTitle();
        if (!picture.isEmpty()) box->grab().save(picture);
        box->buttons().first()->click();
    });
    poll->start(20);
    kv::ui::msg_box(text, kv::ui::Buttons::Ok, kv::ui::Icon::Information, title);
    kv::ui::set_message_seam(previous);
    return size;
}

int shown_width(const QString& text, const QString& title, QString* shownTitle) {
    return shown_size(text, title, shownTitle).width();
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

// The program's longest sentences (a clinic of a zone chosen from the main files) are wrapped
// within a laptop's screen, every word of them shown.
TEST(MessageBox, ALongMessageIsWrappedWithinALaptopScreen) {
    const QString text = QStringLiteral(
        "Le client 000200 (CLINIQUE DE KOD) est un client de la zone KOD : ses produits en dépôt sont dans "
        "produit_KOD.mdb. Sa confirmation de pose se saisit dans la zone KOD, par un utilisateur de cette zone ou un "
        "utilisateur de toutes les zones ; rien n'est créé ici.");
    QString title;
    const QString dir = qEnvironmentVariable("KV_SCREENSHOTS");
    const QSize size = shown_size(text, QString(), &title, dir.isEmpty() ? QString() : dir + QStringLiteral("/message-zone.png"));
    EXPECT_LE(size.width(), 1366 - 40);
    EXPECT_LE(size.height(), 768 / 2);
    EXPECT_GT(size.height(), QFontMetrics(QApplication::font()).height() * 3);  // wrapped, not cut to one line
}

}  // namespace

namespace {

// A question whose safe answer is "Non": on the real box, Return (its default button) and
// Escape both answer "Non".
TEST(MessageBox, AQuestionWhoseSafeAnswerIsNoDefaultsToNo) {
    kv::ui::MessageSeam* previous = kv::ui::set_message_seam(nullptr);
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        });
        poll->start(20);
        EXPECT_FALSE(kv::ui::ask_yes_no_default_no(QStringLiteral("Intégrer quand même ?"))) << key;
    }
    kv::ui::set_message_seam(previous);
}

}  // namespace

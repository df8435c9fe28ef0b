// The progress window of a long run: its count, the other windows painted meanwhile, no
// cancel button, and gone at the end of the run even when the run fails.
#include "platform/ui/progress.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Finds the dialog by its object name among the visible top-level windows. Null means that none is
// on screen, which the tests use as the sign that the run has not opened it yet or has closed it.
QDialog* progress_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QV_progression") && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

// Gives an empty text when the window or its label is absent, so a comparison fails instead of
// following a null pointer.
QString shown_count() {
    QDialog* d = progress_window();
    auto* label = d ? d->findChild<QLabel*>(QStringLiteral("lblcompte")) : nullptr;
    return label ? label->text() : QString();
}

// A window that counts its paints, standing for the windows behind the run.
class Painted : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// The window opens only once the run has lasted a while: nothing shows right after construction,
// and the first report after 320 ms brings it up. The inner block ends the run, so the last check
// sees what the destructor leaves.
TEST(Progress, ShowsTheCountDoneAndToDoWhileTheOtherWindowsPaint) {
    Painted behind;
    behind.resize(200, 100);
    behind.show();
    QApplication::processEvents();
    std::vector<QString> seen;
    {
        kv::ui::Progress progress(QStringLiteral("Transfert en comptabilité"), 5);
        EXPECT_EQ(progress_window(), nullptr) << "a run over in a moment shows no window";
        QThread::msleep(320);
        progress.setDone(0);
        QDialog* d = progress_window();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Transfert en comptabilité"));
        EXPECT_TRUE(d->findChildren<QPushButton*>().isEmpty()) << "no cancel where the run offers none";
        EXPECT_LE(d->sizeHint().width(), 1366);
        EXPECT_LE(d->sizeHint().height(), 768);
        seen.push_back(shown_count());
        for (int i = 0; i < 5; ++i) {
            // update() only schedules a paint and the loop never processes events itself, so a
            // higher count proves that step() let the window behind paint.
            const int before = behind.paints;
            behind.update();
            QThread::msleep(45);  // a step longer than the pause between two paints
            progress.step();
            EXPECT_GT(behind.paints, before) << "the window behind is painted during the run";
            seen.push_back(shown_count());
        }
        auto* bar = d->findChild<QProgressBar*>(QStringLiteral("barprogression"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->maximum(), 5);
        EXPECT_EQ(bar->value(), 5);
    }
    // Six texts: one taken at 0 before the loop, then one after each of the five steps.
    EXPECT_EQ(seen, (std::vector<QString>{"0 sur 5", "1 sur 5", "2 sur 5", "3 sur 5", "4 sur 5", "5 sur 5"}));
    EXPECT_EQ(progress_window(), nullptr) << "closed at the end of the run";
}

TEST(Progress, CountAloneUntilTheTotalIsKnownAndTheObserverSeesEveryStep) {
    struct Case {
        int total;
        int done;
        const char* text;
    };
    // A total of 0 or less stands for an unknown one, and the text is then the count alone: total
    // -1 with 4 done gives "4", total 3 with 2 done gives "2 sur 3".
    for (const Case c : {Case{0, 0, "0"}, Case{0, 7, "7"}, Case{3, 2, "2 sur 3"}, Case{-1, 4, "4"}}) {
        kv::ui::Progress p(QStringLiteral("Import"), c.total);
        p.setDone(c.done);
        EXPECT_EQ(p.text(), QString::fromLatin1(c.text)) << c.total << " " << c.done;
    }
    // Quick steps are not all painted, but every one is counted.
    std::vector<int> counted;
    // The observer is called for each change, painted or not, which lets the test count steps the
    // window skips.
    kv::ui::set_progress_observer([&](const QString&, int done, int) { counted.push_back(done); });
    {
        kv::ui::Progress p(QStringLiteral("Import"));
        p.setTotal(1000);
        QThread::msleep(320);
        for (int i = 0; i < 1000; ++i) {
            // The step is counted when this object is destroyed, so the continue below counts its
            // turn like a turn that reaches the end of the body.
            const kv::ui::Progress::Step turn(p);
            if (i % 2) continue;  // a turn left early counts as well
        }
        EXPECT_EQ(shown_count(), QStringLiteral("1000 sur 1000")) << "the last step is always shown";
    }
    // The observer holds a reference to the local vector, so it is removed before the ASSERT below
    // can leave the test.
    kv::ui::set_progress_observer({});
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted.back(), 1000);
    EXPECT_EQ(counted.size(), 1002u);  // open, total, and each step
}

TEST(Progress, TimersAndClicksWaitUntilTheRunEnds) {
    int fired = 0;
    // Due after 1 ms, so it is already overdue at the first step, 45 ms later. That step() leaves
    // it waiting shows that the paints during a run do not deliver timers.
    QTimer::singleShot(1, [&] { ++fired; });
    {
        kv::ui::Progress p(QStringLiteral("Reconstruction"), 3);
        for (int i = 0; i < 3; ++i) {
            QThread::msleep(45);
            p.step();
        }
        EXPECT_EQ(fired, 0) << "a timer's handler does not run in the middle of the work";
    }
    // Runs the ordinary event loop after the run has ended, which delivers the overdue timer,
    // once.
    QTest::qWait(20);
    EXPECT_EQ(fired, 1);
}

// A message told on the run's way: no progress window behind it; the window comes back at the
// count reached with the next step, and the count goes on.
TEST(Progress, AMessageOnTheWayClosesTheWindowUntilTheNextStep) {
    // Looks for the progress window at the very moment the message is shown. Visibility is not
    // tested, so a dialog merely hidden would count as still behind. The base class then records
    // the message and answers it.
    struct Watching : kv::test::ScriptedMessages {
        bool windowBehind = false;
        kv::ui::Answer show(const kv::ui::Message& m) override {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("QV_progression")) windowBehind = true;
            return ScriptedMessages::show(m);
        }
    } messages;
    {
        kv::ui::Progress p(QStringLiteral("Chargement des tarifs LPP"), 4);
        QThread::msleep(320);
        p.step();
        ASSERT_NE(progress_window(), nullptr);
        // inform() does not advance the count: 1 before it, 2 after the empty turn below, 4 after
        // step(2).
        p.inform(QStringLiteral("LPP inconnu : 1234567"));
        EXPECT_FALSE(messages.windowBehind);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("LPP inconnu : 1234567")});
        {
            const kv::ui::Progress::Step turn(p);
        }
        ASSERT_NE(progress_window(), nullptr);
        EXPECT_EQ(shown_count(), QStringLiteral("2 sur 4"));
        p.step(2);
        EXPECT_EQ(shown_count(), QStringLiteral("4 sur 4"));
    }
    EXPECT_EQ(progress_window(), nullptr);
}

// Unwinding destroys the turn first, then the Progress, so the window is gone before the handler
// is entered. The turn has to tell an exception from an ordinary exit: step() brought the count to
// 1, and a turn counted while unwinding would make it 2.
TEST(Progress, ClosesWhenTheRunThrows) {
    std::vector<int> counted;
    kv::ui::set_progress_observer([&](const QString&, int done, int) { counted.push_back(done); });
    try {
        kv::ui::Progress p(QStringLiteral("Facturation"), 10);
        QThread::msleep(320);
        p.step();
        ASSERT_NE(progress_window(), nullptr);
        const kv::ui::Progress::Step turn(p);
        throw std::runtime_error("échec");
    } catch (const std::runtime_error&) {
    }
    kv::ui::set_progress_observer({});
    EXPECT_EQ(progress_window(), nullptr);
    EXPECT_EQ(counted.back(), 1) << "the turn that failed is not counted as done";
}

}  // namespace

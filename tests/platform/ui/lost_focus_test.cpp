// A lost-focus rule runs on every focus loss of its box, changed text or not, and only then.
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

class LostFocus : public ::testing::Test {
protected:
    LostFocus() {
        window_ = new QWidget;
        auto* layout = new QVBoxLayout(window_);
        first_ = new QLineEdit(window_);
        first_->setObjectName("first");
        second_ = new QLineEdit(window_);
        second_->setObjectName("second");
        date_ = new kv::ui::DateEdit(window_);
        date_->setObjectName("date");
        combo_ = new QComboBox(window_);
        combo_->setObjectName("combo");
        combo_->setEditable(true);
        combo_->addItems({"A - un", "B - deux"});
        button_ = new QPushButton("OK", window_);
        button_->setObjectName("ok");
        for (QWidget* w : std::initializer_list<QWidget*>{first_, second_, date_, combo_, button_}) layout->addWidget(w);
        for (QWidget* w : std::initializer_list<QWidget*>{first_, second_, date_, combo_})
            kv::ui::on_lost_focus(w, [this, w] { ++runs_[w->objectName()]; });
        window_->show();
        QApplication::setActiveWindow(window_);
    }
    ~LostFocus() override { delete window_.data(); }

    QPointer<QWidget> window_;
    QLineEdit* first_;
    QLineEdit* second_;
    kv::ui::DateEdit* date_;
    QComboBox* combo_;
    QPushButton* button_;
    std::map<QString, int> runs_;
};

TEST_F(LostFocus, RunsOnEveryExitWhetherTheTextChangedOrNot) {
    for (QWidget* box : std::initializer_list<QWidget*>{first_, date_, combo_}) {
        const QString name = box->objectName();
        kv::test::type_into(window_, name, name == "date" ? "01022026" : "X");
        EXPECT_EQ(runs_[name], 1) << name.toStdString();
        // Entered and left again, untouched: the rule runs again.
        box->setFocus(Qt::TabFocusReason);
        button_->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(runs_[name], 2) << name.toStdString();
        kv::test::enter_and_leave(window_, name);
        EXPECT_EQ(runs_[name], 3) << name.toStdString();
    }
    EXPECT_EQ(date_->text(), "01/02/2026");
    EXPECT_EQ(runs_["second"], 0);
}

TEST_F(LostFocus, AnotherWindowOrAPopupIsNoExit) {
    first_->setFocus(Qt::TabFocusReason);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(window_);
    EXPECT_EQ(runs_["first"], 0);
    EXPECT_EQ(QApplication::focusWidget(), first_);
    second_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(runs_["first"], 1);
}

TEST_F(LostFocus, FocusMovesMadeByARuleRunNoOtherRule) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* a = new QLineEdit(&window);
    auto* b = new QLineEdit(&window);
    layout->addWidget(a);
    layout->addWidget(b);
    int aRuns = 0, bRuns = 0;
    // A refused value: the rule puts the focus back on its box.
    kv::ui::on_lost_focus(a, [&] {
        ++aRuns;
        a->setFocus();
    });
    kv::ui::on_lost_focus(b, [&] { ++bRuns; });
    window.show();
    QApplication::setActiveWindow(&window);
    a->setFocus(Qt::TabFocusReason);
    b->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(bRuns, 0);
    EXPECT_EQ(QApplication::focusWidget(), a);
    b->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(aRuns, 2);
    EXPECT_EQ(bRuns, 0);
}

TEST_F(LostFocus, AWindowDestroyedWithTheFocusInABoxRunsNoRule) {
    first_->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), first_);
    delete window_.data();
    EXPECT_EQ(runs_["first"], 0);
}

// A rule knows how the focus left its box: by Tab the operator goes on in reading order, by a
// click or Shift+Tab the operator chose another box.
TEST_F(LostFocus, ARuleKnowsWhetherTheOperatorLeftByTab) {
    std::vector<std::pair<Qt::FocusReason, bool>> seen;
    kv::ui::on_lost_focus(second_, [&] { seen.emplace_back(kv::ui::lost_focus_reason(), kv::ui::left_by_tab()); });
    const Qt::FocusReason reasons[] = {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::BacktabFocusReason,
                                       Qt::OtherFocusReason};
    for (const Qt::FocusReason reason : reasons) {
        second_->setFocus(Qt::MouseFocusReason);
        button_->setFocus(reason);
    }
    ASSERT_EQ(seen.size(), std::size(reasons));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, reasons[i]) << i;
        EXPECT_EQ(seen[i].second, reasons[i] == Qt::TabFocusReason) << i;
    }
    // Outside a rule there is no loss to speak of.
    EXPECT_FALSE(kv::ui::left_by_tab());
    EXPECT_EQ(kv::ui::lost_focus_reason(), Qt::OtherFocusReason);
}

// A rule that voids the click which took the focus from its box: the button clicked does not
// act, whether the click is the mouse's or the program's after a focus move by the mouse; the
// operator's next click does. A rule run by Tab has no click to void.
TEST_F(LostFocus, ARuleVoidsTheClickThatLeftItsBox) {
    bool voiding = true;
    kv::ui::on_lost_focus(first_, [&] {
        if (voiding) kv::ui::void_click();
    });
    int clicks = 0;
    QObject::connect(button_, &QPushButton::clicked, [&] { ++clicks; });
    struct Way {
        const char* name;
        std::function<void()> click;
    };
    const std::vector<Way> ways = {
        {"mouse", [this] { QTest::mouseClick(button_, Qt::LeftButton); }},
        {"program", [this] { kv::test::click(window_, "ok"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        clicks = 0;
        voiding = true;
        first_->setFocus(Qt::MouseFocusReason);
        way.click();
        EXPECT_EQ(clicks, 0);
        kv::test::settle();
        EXPECT_FALSE(button_->signalsBlocked());
        // The next click, the box left by a rule that voids nothing, acts.
        way.click();
        EXPECT_GE(clicks, 1);
        clicks = 0;
        voiding = false;
        first_->setFocus(Qt::MouseFocusReason);
        way.click();
        EXPECT_GE(clicks, 1);
        kv::test::settle();
    }
    // Left by Tab, then the button pressed with the space bar: no click was voided.
    clicks = 0;
    voiding = true;
    first_->setFocus(Qt::MouseFocusReason);
    second_->setFocus(Qt::TabFocusReason);
    button_->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button_, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    // Outside a rule it does nothing.
    kv::ui::void_click();
    kv::test::click(window_, "ok");
    EXPECT_EQ(clicks, 2);
}

// A button's access key acts as a click on it: the focus moves to the button first, so the rule
// of the box left runs, and the button is pressed unless that rule voided it.
TEST_F(LostFocus, AnAccessKeyRunsTheRuleFirstAndStopsWhenItVoids) {
    auto* go = new QPushButton("&Go", window_);
    go->setObjectName("go");
    window_->layout()->addWidget(go);
    go->show();
    bool voiding = true;
    std::vector<Qt::FocusReason> reasons;
    kv::ui::on_lost_focus(first_, [&] {
        reasons.push_back(kv::ui::lost_focus_reason());
        if (voiding) kv::ui::void_click();
    });
    int clicks = 0;
    QObject::connect(go, &QPushButton::clicked, [&] { ++clicks; });
    for (const bool voids : {true, false}) {
        SCOPED_TRACE(voids ? "voided" : "not voided");
        voiding = voids;
        clicks = 0;
        reasons.clear();
        first_->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first_, 'g', Qt::AltModifier);
        EXPECT_EQ(reasons, std::vector<Qt::FocusReason>{Qt::ShortcutFocusReason});
        EXPECT_EQ(QApplication::focusWidget(), go);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !go->isDown(); }, 10000));
        kv::test::settle();
        EXPECT_EQ(clicks, voids ? 0 : 1);
    }
    // From a box without a rule, the key presses the button where the focus stands.
    clicks = 0;
    button_->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button_, 'g', Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 10000));
}

}  // namespace

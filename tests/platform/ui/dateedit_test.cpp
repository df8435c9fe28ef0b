#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

using kv::ui::DateEdit;

namespace {

void type_keys(QWidget* w, const QString& keys) {
    for (QChar ch : keys) {
        const int key = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : ch.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

TEST(DateEdit, EmptyBoxReadsAsTheMask) {
    DateEdit e;
    EXPECT_EQ(e.text(), "__/__/____");
    EXPECT_EQ(e.property("text").toString(), "__/__/____");
    EXPECT_TRUE(e.isEmpty());
    EXPECT_FALSE(e.isValidDate());
    EXPECT_FALSE(e.date().isValid());
}

TEST(DateEdit, ValidityOfWhatIsInTheBox) {
    const struct {
        const char* text;
        const char* reads;
        bool empty;
        bool valid;
    } cases[] = {
        {"15/03/2024", "15/03/2024", false, true},
        {"29/02/2024", "29/02/2024", false, true},   // leap year
        {"29/02/2023", "29/02/2023", false, false},
        {"31/02/2024", "31/02/2024", false, false},
        {"31/04/2024", "31/04/2024", false, false},
        {"00/01/2024", "00/01/2024", false, false},
        {"01/13/2024", "01/13/2024", false, false},
        {"12/0_/2024", "12/0_/2024", false, false},  // partly typed
        {"1", "1_/__/____", false, false},
        {"__/__/____", "__/__/____", true, false},
        {"", "__/__/____", true, false},
    };
    DateEdit e;
    for (const auto& c : cases) {
        e.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(e.text(), QString::fromUtf8(c.reads)) << c.text;
        EXPECT_EQ(e.isEmpty(), c.empty) << c.text;
        EXPECT_EQ(e.isValidDate(), c.valid) << c.text;
    }
}

TEST(DateEdit, DigitsTypedFillTheMask) {
    DateEdit e;
    e.setFocus();
    e.setCursorPosition(0);
    type_keys(&e, "1503");
    EXPECT_EQ(e.text(), "15/03/____");
    EXPECT_FALSE(e.isValidDate());
    type_keys(&e, "2024");
    EXPECT_EQ(e.text(), "15/03/2024");
    EXPECT_EQ(e.date(), QDate(2024, 3, 15));

    // Letters are not taken.
    e.setText(QString());
    e.setCursorPosition(0);
    type_keys(&e, "a1");
    EXPECT_EQ(e.text(), "1_/__/____");

    // Replacing the whole content as a user selecting all, with or without the slashes.
    e.selectAll();
    e.insert("01022025");
    EXPECT_EQ(e.text(), "01/02/2025");
    e.selectAll();
    e.insert("28/02/2025");
    EXPECT_EQ(e.text(), "28/02/2025");
}

// A date typed year first is refused at its first separator instead of being read as another
// date ("2026-12" would read "20/26/12"); day first, any separator reads as the slashes.
TEST(DateEdit, ADateTypedYearFirstIsRefused) {
    kv::test::ScriptedMessages msgs;
    const struct {
        const char* keys;
        const char* reads;
        int said;
    } cases[] = {
        {"2026-12", "12/__/____", 1},    {"2026.12.05", "12/05/____", 1}, {"2026/12", "12/__/____", 1},
        {"05.12.2026", "05/12/2026", 0}, {"05-12-2026", "05/12/2026", 0}, {"05122026", "05/12/2026", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        msgs.clear();
        DateEdit e;
        e.setFocus();
        e.setCursorPosition(0);
        type_keys(&e, c.keys);
        EXPECT_EQ(e.text(), QString::fromLatin1(c.reads));
        EXPECT_EQ(msgs.texts().size(), c.said);
        if (c.said)
            EXPECT_EQ(msgs.texts().front(), "Date invalide : une date se saisit jour, mois puis année (jj/mm/aaaa).");
    }
}

// A date typed over a day-first one, the whole box selected or from its first position, is
// a new date: typed year first it is refused as in an empty box, and the message names the
// box by its label.
TEST(DateEdit, ADateTypedYearFirstOverAnotherIsRefusedWithTheBoxNamed) {
    kv::test::ScriptedMessages msgs;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Date de facture :"), &window));
    auto* e = new DateEdit(&window);
    layout->addWidget(e);
    window.show();
    e->setFocus();
    for (const bool selectAll : {true, false}) {
        SCOPED_TRACE(selectAll);
        msgs.clear();
        e->setText(QString());
        e->setCursorPosition(0);
        type_keys(e, QStringLiteral("05-12-2026"));
        ASSERT_EQ(e->text(), "05/12/2026");
        if (selectAll)
            e->selectAll();
        else
            e->setCursorPosition(0);
        type_keys(e, QStringLiteral("2026-12"));
        EXPECT_EQ(e->text(), "12/__/____");
        EXPECT_EQ(msgs.texts(), QStringList{"Date invalide (Date de facture) : une date se saisit jour, mois puis année "
                                            "(jj/mm/aaaa)."});
    }
}

// A box whose window has no date check of its own refuses, when left, a date with every digit
// typed that the calendar does not hold: said with the box named, the focus back on it, the
// date as typed. A partly typed date and a real one pass, and a box left to its window's own
// checks (the default) says nothing.
TEST(DateEdit, AnImpossibleDateIsRefusedWhenItsBoxIsLeftWhereAsked) {
    kv::test::ScriptedMessages msgs;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("&Echéance"), &window);
    auto* asked = new DateEdit(&window);
    label->setBuddy(asked);
    asked->refuseImpossibleDateWhenLeft();
    auto* own = new DateEdit(&window);
    own->setAccessibleName(QStringLiteral("Date de début"));
    auto* next = new QLineEdit(&window);
    layout->addWidget(asked);
    layout->addWidget(label);
    layout->addWidget(own);
    layout->addWidget(next);
    window.show();
    const struct {
        const char* digits;
        bool refused;
    } cases[] = {{"31022026", true}, {"00132026", true}, {"99999999", true}, {"29022024", false}, {"3102", false}};
    for (DateEdit* e : {asked, own}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.digits) + (e == asked ? " asked" : " own"));
            msgs.clear();
            kv::test::focus_on(e);
            e->setText(QString());
            e->setCursorPosition(0);
            type_keys(e, QString::fromLatin1(c.digits));
            const QString typed = e->text();
            kv::test::focus_on(next);
            QApplication::processEvents();
            if (c.refused && e == asked) {
                EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Date invalide (Echéance) : le %1 n'existe pas.").arg(typed)});
                EXPECT_TRUE(e->hasFocus());
            } else {
                EXPECT_EQ(msgs.texts(), QStringList());
                EXPECT_TRUE(next->hasFocus());
            }
            EXPECT_EQ(e->text(), typed);
        }
    }
}

// Entering an empty box, however the focus comes, puts the cursor at its first position: the
// digits typed next fill the date instead of falling off the end of the mask. A box holding a
// date is selected whole, however it is entered.
TEST(DateEdit, AnEmptyBoxEnteredByTabClickOrFirstFocusTakesTheDigitsFromItsStart) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* date = new DateEdit(&window);
    auto* month = new kv::ui::MonthEdit(&window);
    before->setGeometry(0, 0, 120, 24);
    date->setGeometry(0, 30, 160, 24);
    month->setGeometry(0, 60, 160, 24);
    window.resize(200, 100);
    window.show();
    const auto away = [&] {
        kv::test::focus_on(before);
        QApplication::processEvents();
    };
    const auto right_end = [](QWidget* box) { return QPoint(box->width() - 3, box->height() / 2); };
    const struct {
        const char* how;
        std::function<void(QLineEdit*)> enter;
    } ways[] = {
        {"Tab", [&](QLineEdit* box) { QTest::keyClick(before, Qt::Key_Tab); if (box == month) QTest::keyClick(date, Qt::Key_Tab); }},
        {"a click beyond the mask", [&](QLineEdit* box) { QTest::mouseClick(box, Qt::LeftButton, {}, right_end(box)); }},
        {"the window's first focus", [](QLineEdit* box) { box->setFocus(Qt::ActiveWindowFocusReason); }},
        {"a focus set by the program", [](QLineEdit* box) { box->setFocus(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        away();
        date->setText(QString());
        way.enter(date);
        QApplication::processEvents();
        ASSERT_TRUE(date->hasFocus());
        QTest::keyClicks(date, "15032024");
        EXPECT_EQ(date->text(), "15/03/2024");

        away();
        month->setText(QString());
        way.enter(month);
        QApplication::processEvents();
        ASSERT_TRUE(month->hasFocus());
        QTest::keyClicks(month, "032027");
        EXPECT_EQ(month->text(), "03/2027");
    }
    // A date already there, entered by a click at any place, by Tab or by the program, is
    // selected whole: the date typed replaces it, with no digit of the old one left in it. A
    // second click, in the box that has the focus, places the cursor for a change inside.
    const struct {
        const char* how;
        std::function<void(QLineEdit*)> enter;
    } filled[] = {
        {"Tab", [&](QLineEdit* box) { QTest::keyClick(before, Qt::Key_Tab); if (box == month) QTest::keyClick(date, Qt::Key_Tab); }},
        {"a click on its first digit", [&](QLineEdit* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }},
        {"a click in its middle", [&](QLineEdit* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 3, box->height() / 2)); }},
        {"a click beyond the mask", [&](QLineEdit* box) { QTest::mouseClick(box, Qt::LeftButton, {}, right_end(box)); }},
        {"a focus set by the program", [](QLineEdit* box) { box->setFocus(); }},
    };
    for (const auto& way : filled) {
        SCOPED_TRACE(way.how);
        away();
        date->setText("29/12/2026");
        way.enter(date);
        QApplication::processEvents();
        ASSERT_TRUE(date->hasFocus());
        EXPECT_EQ(date->selectedText(), date->displayText());
        QTest::keyClicks(date, "30122026");
        EXPECT_EQ(date->text(), "30/12/2026");

        away();
        month->setText("05/2027");
        way.enter(month);
        QApplication::processEvents();
        ASSERT_TRUE(month->hasFocus());
        QTest::keyClicks(month, "082028");
        EXPECT_EQ(month->text(), "08/2028");
    }
    away();
    date->setText("15/03/2024");
    QTest::mouseClick(date, Qt::LeftButton, {}, right_end(date));
    QTest::mouseClick(date, Qt::LeftButton, {}, right_end(date));
    EXPECT_FALSE(date->hasSelectedText());
    EXPECT_GT(date->cursorPosition(), 0);
}

// A date typed whole whose year lies more than 20 years from today's is refused as soon as its
// last digit is typed, naming the box, and left selected so that the next date typed replaces
// it; it is no valid date for the window that reads it. A year within 20 years is taken.
TEST(DateEdit, AYearMoreThanTwentyYearsFromTodayIsRefusedNamingTheBox) {
    kv::test::ScriptedMessages msgs;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new QLabel("Date de livraison :", &window);
    auto* date = new DateEdit(&window);
    label->setBuddy(date);
    layout->addWidget(label);
    layout->addWidget(date);
    window.show();
    const int year = QDate::currentDate().year();
    const struct {
        int year;
        bool refused;
    } cases[] = {{2812, true}, {3012, true}, {year + 21, true}, {year - 21, true},
                 {year + 20, false}, {year - 20, false}, {year, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        msgs.clear();
        kv::test::focus_on(date);
        date->selectAll();
        QTest::keyClicks(date, QStringLiteral("2812%1").arg(c.year));
        EXPECT_EQ(date->text(), QStringLiteral("28/12/%1").arg(c.year));
        EXPECT_EQ(date->isValidDate(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Date invalide (Date de livraison) : l'année %1 est à "
                                                               "plus de 20 ans d'aujourd'hui.").arg(c.year)});
            EXPECT_EQ(date->selectedText(), date->displayText());
        } else {
            EXPECT_TRUE(msgs.texts().isEmpty());
        }
    }
}

// An hour box, empty or filled, entered by a click at any place: digits typed into the empty
// box fill it from its first place; an hour the program put in the box as the focus came (the
// current time) is selected whole and replaced by what is typed. A second click places the
// cursor where it falls.
TEST(MaskedBox, AClickInAnHourBoxTakesTheTypedHourWholeEmptyOrFilled) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    before->setGeometry(0, 0, 120, 24);
    window.resize(200, 100);
    window.show();
    // The current time put in the box when it gets the focus, as the windows do.
    struct FillOnFocus : QObject {
        QString now;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::FocusIn && !now.isEmpty() && static_cast<QLineEdit*>(o)->displayText() == "__:__")
                static_cast<QLineEdit*>(o)->setText(now);
            return false;
        }
    } fill;
    for (const char* mask : {"99:99;_", "00:00;_"}) {
        SCOPED_TRACE(mask);
        auto* hour = new kv::ui::MaskedEdit(QString::fromLatin1(mask), &window);
        hour->setGeometry(0, 30, 160, 24);
        hour->show();
        hour->installEventFilter(&fill);
        for (const char* now : {"", "12:44"}) {
            fill.now = QString::fromLatin1(now);
            for (const QPoint at : {QPoint(4, hour->height() / 2), QPoint(hour->width() / 2, hour->height() / 2),
                                    QPoint(hour->width() - 3, hour->height() / 2)}) {
                SCOPED_TRACE(now);
                kv::test::focus_on(before);
                hour->clear();
                QTest::mouseClick(hour, Qt::LeftButton, {}, at);
                ASSERT_TRUE(hour->hasFocus());
                QTest::keyClicks(hour, "1015");
                EXPECT_EQ(hour->text(), "10:15");
            }
        }
        QTest::mouseClick(hour, Qt::LeftButton, {}, QPoint(hour->width() - 3, hour->height() / 2));
        EXPECT_FALSE(hour->hasSelectedText());
        EXPECT_GT(hour->cursorPosition(), 0);
        hour->removeEventFilter(&fill);
        delete hour;
    }
}

TEST(DateEdit, SetDate) {
    DateEdit e;
    e.setDate(QDate(2024, 2, 9));
    EXPECT_EQ(e.text(), "09/02/2024");
    e.setDate(QDate());
    EXPECT_TRUE(e.isEmpty());
}

TEST(Dates, SortKeyAndParsing) {
    EXPECT_EQ(kv::ui::date_sort_key("25/12/2024"), "20241225");
    EXPECT_EQ(kv::ui::date_sort_key("__/__/____"), kv::ui::empty_sort_key());
    EXPECT_EQ(kv::ui::date_sort_key(""), "");

    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"25/12/2024", QDate(2024, 12, 25)}, {"01/01/2000", QDate(2000, 1, 1)},
        {"31/02/2024", QDate()},             {"1/2/2024", QDate()},
        {"25-12-2024", QDate()},             {" 25/12/2024", QDate()},
        {"25/12/24", QDate()},               {"__/__/____", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) EXPECT_EQ(kv::ui::parse_french_date(c.text), c.date) << c.text;

    EXPECT_EQ(kv::ui::format_french_date(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(kv::ui::format_french_date(QDate()), kv::ui::empty_date());
}

// A box with a display format: the formatted date out of the box, the typed form in it, and
// the typed form read at all times; a text that is no date stays as it is.
TEST(DateEditDisplayFormat, FormattedOutOfTheBoxTypedInIt) {
    QWidget window;
    auto* e = new DateEdit(&window);
    auto* other = new DateEdit(&window);
    e->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    e->setText(QStringLiteral("05/02/2026"));
    EXPECT_EQ(e->shownText(), "05-févr.-2026");
    EXPECT_EQ(e->text(), "05/02/2026");
    EXPECT_TRUE(e->isValidDate());
    EXPECT_EQ(e->date(), QDate(2026, 2, 5));

    kv::test::focus_on(e);
    ASSERT_TRUE(e->hasFocus());
    EXPECT_EQ(e->shownText(), "05/02/2026");
    e->selectAll();
    type_keys(e, QStringLiteral("24122025"));
    EXPECT_EQ(e->shownText(), "24/12/2025");
    kv::test::focus_on(other);  // Tab to the next box
    EXPECT_EQ(e->shownText(), "24-déc.-2025");
    EXPECT_EQ(e->text(), "24/12/2025");

    kv::test::focus_on(e);
    e->selectAll();
    type_keys(e, QStringLiteral("3"));
    kv::test::leave_focus(e);
    EXPECT_EQ(e->shownText(), "3_/__/____");
    EXPECT_EQ(e->text(), "3_/__/____");
    e->setText(QString());
    EXPECT_TRUE(e->isEmpty());
    EXPECT_EQ(e->shownText(), "__/__/____");

    // Without a format the box shows what was typed.
    other->setText(QStringLiteral("05/02/2026"));
    EXPECT_EQ(other->shownText(), "05/02/2026");
}

}  // namespace

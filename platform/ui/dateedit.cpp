#include "platform/ui/dateedit.h"

#include "platform/ui/dates.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"

#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QSignalBlocker>

namespace kv::ui {

namespace {
const QString kDateEditMask = QStringLiteral("00/00/0000;_");

// Nothing typed in a masked box: its text holds only the mask's separators and blanks.
bool nothing_typed(const QLineEdit* box) {
    for (const QChar c : box->displayText())
        if (c.isLetterOrNumber()) return false;
    return true;
}

// The refusal of a year typed far off, for the date and month boxes alike.
QString far_year(int year) {
    return QStringLiteral(" : l'année %1 est à plus de 20 ans d'aujourd'hui.").arg(year);
}
}  // namespace

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) { watchSelection(); }

MaskedEdit::MaskedEdit(const QString& mask, QWidget* parent) : QLineEdit(parent) {
    setInputMask(mask);
    watchSelection();
}

// A value the program selected whole (on entry, after "Créer", after a refusal) is one the
// operator is meant to type over: the first click into the box keeps it selected. A selection
// the operator made with his keys or the mouse is his own and is left to Qt.
void MaskedEdit::watchSelection() {
    connect(this, &QLineEdit::selectionChanged, this, [this] { programSelected_ = !userActing_ && selectedWhole(); });
}

bool MaskedEdit::selectedWhole() const {
    return hasSelectedText() && selectionStart() <= 0 && selectionLength() >= displayText().size() &&
           !nothing_typed(this);
}

// A masked box with nothing typed left where Qt puts its cursor (the end of the mask, or where
// a click fell) finds no blank for the digits typed and drops them without a word; one that
// holds a value and is typed into where the cursor stands mixes the new digits with the old.
void MaskedEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    enteredByClick_ = false;
    if (nothing_typed(this)) {
        setCursorPosition(0);
        return;
    }
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        // The press that brought the focus comes next and would place the cursor (or, on a
        // selection, start a drag that its release ends by clearing it): it selects instead.
        enteredByClick_ = true;
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:  // back from a message box or another window: the operator goes on where he was
        break;
    }
}

void MaskedEdit::focusOutEvent(QFocusEvent* event) {
    enteredByClick_ = false;
    cursorPlaced_ = false;
    clickHeld_ = false;
    QLineEdit::focusOutEvent(event);
}

void MaskedEdit::keyPressEvent(QKeyEvent* event) {
    const QString key = event->text();
    const bool typed = key.size() == 1 && key.at(0).isLetterOrNumber();
    bool atEnd = !hasSelectedText() && cursorPosition() >= displayText().size();
    if (typed && atEnd && cursorPlaced_ && !nothing_typed(this)) {
        // Pointed at past the end of its text, the box is typed into as a person means it: a
        // value begun goes on at its first blank, a full one is typed anew.
        const int blank = displayText().indexOf(QLatin1Char('_'));
        if (blank >= 0) setCursorPosition(blank);
        else selectAll();
        atEnd = false;
    }
    cursorPlaced_ = false;
    const QString before = displayText();
    programSelected_ = false;
    userActing_ = true;
    QLineEdit::keyPressEvent(event);
    userActing_ = false;
    // Past the last position of its mask the box takes nothing more: the operator who typed a
    // new value there would otherwise go on believing it was taken.
    if (typed && atEnd && !inputMask().isEmpty() && !nothing_typed(this) && displayText() == before) {
        inform(named(QStringLiteral("Saisie refusée")) +
               QStringLiteral(" : la zone est pleine, « %1 » n'y entre pas. Elle est sélectionnée : tapez la "
                              "valeur entière.")
                   .arg(key));
        selectAll();
    }
}

void MaskedEdit::mousePressEvent(QMouseEvent* event) {
    const bool entering = enteredByClick_;
    enteredByClick_ = false;
    if (event->button() == Qt::LeftButton) {
        const bool keep = !nothing_typed(this) && (entering || (programSelected_ && selectedWhole()));
        programSelected_ = false;
        if (keep) {
            userActing_ = true;
            selectAll();
            userActing_ = false;
            clickHeld_ = true;
            event->accept();
            return;
        }
    }
    userActing_ = true;
    QLineEdit::mousePressEvent(event);
    userActing_ = false;
    if (nothing_typed(this)) setCursorPosition(0);
    cursorPlaced_ = event->button() == Qt::LeftButton && !hasSelectedText();
}

void MaskedEdit::mouseMoveEvent(QMouseEvent* event) {
    if (clickHeld_) {
        event->accept();
        return;
    }
    userActing_ = true;
    QLineEdit::mouseMoveEvent(event);
    userActing_ = false;
}

void MaskedEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (clickHeld_ && event->button() == Qt::LeftButton) {
        clickHeld_ = false;
        event->accept();
        return;
    }
    userActing_ = true;
    QLineEdit::mouseReleaseEvent(event);
    userActing_ = false;
}

QString MaskedEdit::caption() const {
    QString name = accessibleName();
    if (name.isEmpty() && window()) {
        for (const QLabel* l : window()->findChildren<QLabel*>())
            if (l->buddy() == this) {
                name = l->text();
                break;
            }
    }
    if (name.isEmpty() && parentWidget()) {
        for (const QLayout* layout : parentWidget()->findChildren<QLayout*>()) {
            if (const auto* form = qobject_cast<const QFormLayout*>(layout)) {
                if (const auto* l = qobject_cast<const QLabel*>(form->labelForField(const_cast<MaskedEdit*>(this)))) {
                    name = l->text();
                    break;
                }
            }
            const int at = layout->indexOf(const_cast<MaskedEdit*>(this));
            if (at > 0) {
                if (const QLayoutItem* before = layout->itemAt(at - 1))
                    if (const auto* l = qobject_cast<const QLabel*>(before->widget())) name = l->text();
                break;
            }
        }
    }
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    while (name.endsWith(QLatin1Char(':'))) name = name.chopped(1).trimmed();
    return name;
}

QString MaskedEdit::named(const QString& message) const {
    const QString name = caption();
    return name.isEmpty() ? message : QStringLiteral("%1 (%2)").arg(message, name);
}

DateEdit::DateEdit(QWidget* parent) : MaskedEdit(parent) {
    // Digits allowed but not required, so that leaving a partly typed box still reports the
    // end of the entry and the window's own check gives its message.
    setInputMask(kDateEditMask);
}

void DateEdit::refuseImpossibleDateWhenLeft() {
    if (refusesImpossible_) return;
    refusesImpossible_ = true;
    on_lost_focus(this, [this] { refuseImpossibleDate(); });
}

void DateEdit::refuseImpossibleDate() {
    if (formatted_ || isEmpty() || isValidDate()) return;
    const QString typed = text();
    if (typed.contains(QLatin1Char('_'))) return;  // partly typed: not a date the calendar refuses
    if (yearRefused()) {
        refuseFarYear();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    inform(named(QStringLiteral("Date invalide")) + QStringLiteral(" : le %1 n'existe pas.").arg(typed));
    setFocus(Qt::OtherFocusReason);
}

QString DateEdit::text() const { return formatted_ ? typed_ : displayText(); }

void DateEdit::setText(const QString& text) {
    showTyped();
    separatorTyped_ = false;
    digitsTyped_ = -1;
    if (text.isEmpty() || text == empty_date()) {
        QLineEdit::setText(QString());
    } else {
        QLineEdit::setText(text);
    }
    if (!hasFocus()) showFormatted();
}

void DateEdit::setDisplayFormat(const QString& format) {
    showTyped();
    displayFormat_ = format;
    // Every focus loss applies the format, also when the text did not change (unless a rule of
    // the window put the focus back into the box).
    if (!formatHooked_ && !format.isEmpty()) {
        formatHooked_ = true;
        on_lost_focus(this, [this] {
            if (!hasFocus()) showFormatted();
        });
    }
    if (!hasFocus()) showFormatted();
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    showTyped();
    MaskedEdit::focusInEvent(event);
}

void DateEdit::mousePressEvent(QMouseEvent* event) {
    digitsTyped_ = -1;  // typed where the click fell: a change inside a date
    MaskedEdit::mousePressEvent(event);
}

void DateEdit::setPeriodBound() { periodBound_ = true; }

bool DateEdit::yearRefused() const {
    const QDate d = date();
    if (!d.isValid()) return false;
    return periodBound_ ? d.year() < kFirstPeriodYear : year_out_of_reach(d);
}

void DateEdit::refuseFarYear() {
    const int year = date().year();
    inform(named(QStringLiteral("Date invalide")) +
           (periodBound_ ? QStringLiteral(" : l'année %1 est antérieure à %2.").arg(year).arg(kFirstPeriodYear)
                         : far_year(year)));
    selectAll();
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const QString key = event->text();
    // A new date begins in an empty box, or typed over the whole box.
    const bool overAll = hasSelectedText() && selectionStart() <= 0 && selectedText().size() >= displayText().size();
    const bool fromStart = cursorPosition() == 0 && !hasSelectedText() && key.size() == 1 && key.at(0).isDigit();
    if (isEmpty() || overAll || fromStart) {
        separatorTyped_ = false;
        digitsTyped_ = 0;
    }
    if (key == QLatin1String("-") || key == QLatin1String(".") || key == QLatin1String("/")) {
        int before = 0, all = 0;
        const QString shown = displayText();
        for (int i = 0; i < shown.size(); ++i)
            if (shown.at(i).isDigit()) {
                ++all;
                if (i < cursorPosition()) ++before;
            }
        if (!separatorTyped_ && before == 4 && (all == 4 || digitsTyped_ == 4)) {
            QLineEdit::setText(QString());
            setCursorPosition(0);
            event->accept();
            inform(named(QStringLiteral("Date invalide")) +
                   QStringLiteral(" : une date se saisit jour, mois puis année (jj/mm/aaaa)."));
            return;
        }
        separatorTyped_ = true;
    } else if (digitsTyped_ >= 0 && key.size() == 1 && key.at(0).isDigit()) {
        ++digitsTyped_;
    }
    const QString before = displayText();
    MaskedEdit::keyPressEvent(event);
    if (displayText() != before && !displayText().contains(QLatin1Char('_')) && yearRefused()) refuseFarYear();
}

void DateEdit::showFormatted() {
    if (formatted_ || displayFormat_.isEmpty()) return;
    const QString typed = displayText();
    const QDate d = parse_french_date(typed);
    if (!d.isValid()) return;
    typed_ = typed;
    formatted_ = true;
    const QSignalBlocker quiet(this);
    setInputMask(QString());
    QLineEdit::setText(QLocale(QLocale::French, QLocale::France).toString(d, displayFormat_));
}

void DateEdit::showTyped() {
    if (!formatted_) return;
    formatted_ = false;
    const QSignalBlocker quiet(this);
    setInputMask(kDateEditMask);
    QLineEdit::setText(typed_);
    typed_.clear();
}

bool DateEdit::isEmpty() const { return text() == empty_date(); }

bool DateEdit::isValidDate() const { return date().isValid() && !yearRefused(); }

QDate DateEdit::date() const { return parse_french_date(text()); }

void DateEdit::setDate(const QDate& date) { setText(date.isValid() ? format_french_date(date) : QString()); }

namespace {
const QString kEmptyMonth = QStringLiteral("__/____");
}

MonthEdit::MonthEdit(QWidget* parent) : MaskedEdit(parent) {
    // As the date boxes: digits allowed but not required, the window checks what was typed.
    setInputMask(QStringLiteral("00/0000;_"));
}

namespace {
// A month typed with one digit before its separator ("1/2028") leaves the mask's blank after
// the digit ("1_/2028"): read, it is the month with its leading zero.
QString month_with_two_digits(const QString& shown) {
    if (shown.size() == 7 && shown.at(0).isDigit() && shown.at(1) == QLatin1Char('_') && shown.at(2) == QLatin1Char('/'))
        return QLatin1Char('0') + shown.at(0) + shown.mid(2);
    return shown;
}
}  // namespace

QString MonthEdit::text() const { return month_with_two_digits(displayText()); }

void MonthEdit::setText(const QString& text) {
    if (text.isEmpty() || text == kEmptyMonth) {
        QLineEdit::setText(QString());
    } else if (text.size() == 6 && text.at(1) == QLatin1Char('/')) {
        QLineEdit::setText(QLatin1Char('0') + text);
    } else {
        QLineEdit::setText(text);
    }
}

bool MonthEdit::isEmpty() const { return text() == kEmptyMonth; }

void MonthEdit::keyPressEvent(QKeyEvent* event) {
    const QString key = event->text();
    const bool separator = key == QLatin1String("/") || key == QLatin1String("-") || key == QLatin1String(".");
    const QString shown = displayText();
    if (separator && cursorPosition() == 1 && month_with_two_digits(shown) != shown) {
        // The one digit typed is the month: it moves behind a leading zero and the year follows.
        QLineEdit::setText(month_with_two_digits(shown));
        setCursorPosition(3);
        event->accept();
        return;
    }
    MaskedEdit::keyPressEvent(event);
    const QString now = text();
    if (displayText() != shown && !now.contains(QLatin1Char('_')) && month_out_of_reach(now)) {
        inform(named(QStringLiteral("Date invalide")) + far_year(now.right(4).toInt()));
        selectAll();
    }
}

void MonthEdit::focusOutEvent(QFocusEvent* event) {
    // Left after one digit of the month, the box shows the month as it is read.
    const QString shown = displayText();
    if (month_with_two_digits(shown) != shown) {
        const QSignalBlocker quiet(this);
        QLineEdit::setText(month_with_two_digits(shown));
    }
    MaskedEdit::focusOutEvent(event);
}

}  // namespace kv::ui

#include "platform/ui/dateedit.h"

#include "platform/ui/dates.h"

namespace kv::ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    // Digits allowed but not required, so that leaving a partly typed box still reports the
    // end of the entry and the window's own check gives its message.
    setInputMask(QStringLiteral("00/00/0000;_"));
}

QString DateEdit::text() const { return displayText(); }

void DateEdit::setText(const QString& text) {
    if (text.isEmpty() || text == empty_date()) {
        QLineEdit::setText(QString());
    } else {
        QLineEdit::setText(text);
    }
}

bool DateEdit::isEmpty() const { return text() == empty_date(); }

bool DateEdit::isValidDate() const { return date().isValid(); }

QDate DateEdit::date() const { return parse_french_date(text()); }

void DateEdit::setDate(const QDate& date) { setText(date.isValid() ? format_french_date(date) : QString()); }

namespace {
const QString kEmptyMonth = QStringLiteral("__/____");
}

MonthEdit::MonthEdit(QWidget* parent) : QLineEdit(parent) {
    // As the date boxes: digits allowed but not required, the window checks what was typed.
    setInputMask(QStringLiteral("00/0000;_"));
}

QString MonthEdit::text() const { return displayText(); }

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

}  // namespace kv::ui

#pragma once
// Masked date entry: "__/__/____" until digits are typed over it. The text read is always the
// ten characters shown, "dd/mm/yyyy" as typed, blanks included ("__/__/____" when nothing is
// typed), which is what the windows store.
//
// Read it through DateEdit (or its "text" property): QLineEdit::text() called through a base
// pointer leaves the blanks out, as Qt does for every masked box.

#include <QDate>
#include <QLineEdit>

namespace kv::ui {

class DateEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit DateEdit(QWidget* parent = nullptr);

    QString text() const;                // "dd/mm/yyyy" as typed, "__/__/____" when empty
    void setText(const QString& text);   // "" or "__/__/____" empties the box

    bool isEmpty() const;                // nothing typed
    bool isValidDate() const;            // a real calendar date, every digit typed
    QDate date() const;                  // invalid unless isValidDate()
    void setDate(const QDate& date);     // an invalid date empties the box
};

// Masked month entry "mm/yyyy": "__/____" until digits are typed over it. Read and written
// like DateEdit, through the class: text() gives the seven characters shown, blanks included;
// setText() takes "m/yyyy" as "0m/yyyy", and "" or "__/____" empties the box.
class MonthEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit MonthEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isEmpty() const;
};

}  // namespace kv::ui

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

// A box of a mask (a date, a month, an hour "__:__"). Entered empty, however the focus came (Tab,
// a click anywhere in it, the window's first focus), it starts at its first position, so that
// the digits typed fill the mask from its start. Entered while it holds a value (one the program
// filled in, the next day or the current time, or one typed earlier), by Tab, by a click or by
// the program, it is selected whole, so that what is typed replaces it and no digit of the old
// value stays mixed with the new ones. A value the program selected whole in a box that already
// has the focus (the date "Créer" fills in) stays selected on the first click into it, wherever
// the click falls; a further click places the cursor where it falls, for a change inside the
// value. Typed into after a click past the end of its text, a full box takes a new value and one
// partly typed goes on at its first blank. A digit typed on past the end of a full box, where
// the mask has no room left, is not dropped without a word: the box says so, naming itself,
// and is selected whole to be typed again.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget* parent = nullptr);
    // An hour box ("99:99;_" or "00:00;_"), or any other mask.
    MaskedEdit(const QString& mask, QWidget* parent);

    // The name its messages give the box: its accessible name when set, else the text of the
    // label that names it (its buddy, its form row, or the label just before it in its
    // layout); empty when none.
    QString caption() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QString named(const QString& message) const;  // "message (caption)", or the message alone

private:
    void watchSelection();
    bool selectedWhole() const;

    bool enteredByClick_ = false;  // the focus came with a press not yet delivered
    bool clickHeld_ = false;       // the press that entered the box selected it: its release too
    bool userActing_ = false;      // a key or mouse event of the operator is being handled
    bool programSelected_ = false; // the whole value was selected by the program, not yet clicked
    bool cursorPlaced_ = false;    // a click placed the cursor and nothing was typed since
};

class DateEdit : public MaskedEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit DateEdit(QWidget* parent = nullptr);

    QString text() const;                // "dd/mm/yyyy" as typed, "__/__/____" when empty
    void setText(const QString& text);   // "" or "__/__/____" empties the box

    bool isEmpty() const;                // nothing typed
    // A real calendar date, every digit typed, whose year lies at most 20 years from today's:
    // a year beyond is a typing slip that no window keeps. A period's bound takes any real date
    // from 1900 on instead.
    bool isValidDate() const;

    // The box is a period's bound (the start or the end of a search, a selection, a statement,
    // statistics, a reprint): any real date from 1900 on is taken, so that the company's whole
    // history can be searched. The other boxes hold a date a record keeps.
    void setPeriodBound();
    bool isPeriodBound() const { return periodBound_; }
    QDate date() const;                  // invalid unless isValidDate()
    void setDate(const QDate& date);     // an invalid date empties the box

    // A display format (French month names, "dd-MMM-yyyy" for instance): each time the box
    // loses the focus, and whenever its text is set while it has not the focus, a valid date
    // shows in that format; the focus coming back shows the typed form again. text() is the
    // typed form at all times. Without a format (the default) the box shows what was typed.
    void setDisplayFormat(const QString& format);
    QString displayFormat() const { return displayFormat_; }
    QString shownText() const { return QLineEdit::displayText(); }  // what the box shows now

    // For a box whose window has no date check of its own (a search criterion, for instance):
    // left with every digit typed and no such day in the calendar (31/02/2026, 00/13/2026), the
    // box says so, naming itself, and takes the focus back with the date as typed. Windows that
    // check their dates themselves, with their own messages in their own order, leave it off.
    void refuseImpossibleDateWhenLeft();

protected:
    // Entered as every masked box is (see MaskedEdit), the typed form shown.
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A date typed year first ("2026-12"): the mask would read it as another date ("20/26/12"),
    // so the first separator typed after four digits empties the box and says how a date is
    // typed, naming the box. Day-first typing with any separator ("05.12.2026", "05-12-2026")
    // is unchanged. A date typed over the whole box (selected, or from its first position)
    // is a new one. A date typed whole whose year lies more than 20 years from today (a
    // year mistyped, "2812"), or before 1900 in a period's bound, is refused at once, naming the
    // box, and left selected to be typed again.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFormatted();
    void showTyped();
    void refuseImpossibleDate();
    bool yearRefused() const;  // a real date whose year this box does not take
    void refuseFarYear();      // says so, naming the box, and selects it whole

    QString displayFormat_;
    QString typed_;           // the typed form while the formatted date is shown
    bool formatted_ = false;  // the formatted date is shown (no mask then)
    bool formatHooked_ = false;
    bool refusesImpossible_ = false;
    bool periodBound_ = false;
    bool separatorTyped_ = false;  // a separator was typed since the box was last empty
    int digitsTyped_ = -1;         // digits typed since the date began; -1 when not known
};

// Masked month entry "mm/yyyy": "__/____" until digits are typed over it. Read and written
// like DateEdit, through the class: text() gives the seven characters shown, blanks included,
// a month of one digit read with its leading zero ("1_/2028" as "01/2028"); setText() takes
// "m/yyyy" as "0m/yyyy", and "" or "__/____" empties the box.
class MonthEdit : public MaskedEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit MonthEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isEmpty() const;

protected:
    // A month typed with one digit and its separator ("1/2028") gets its leading zero
    // ("01/2028"), as it does when the box is left after that one digit. A month typed whole
    // whose year lies more than 20 years ahead (an expiry "03/2929") is refused at once, naming
    // the box, and left selected to be typed again; the windows refuse it too when it is left.
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace kv::ui

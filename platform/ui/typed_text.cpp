/*
 * Finds characters that do not show in a text, and attaches two watchers to line edits: one takes
 * such characters out after an edit, the other reports input turned away for length. Both look up
 * the box's caption when they have something to say, so a label changed after the watcher was
 * attached is read as it stands then. A dynamic property on the box marks each watcher as
 * attached.
 */
#include "platform/ui/typed_text.h"

#include "platform/ui/messages.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace kv::ui {

namespace {
// Decides by Unicode category, not by a list of codes: a carriage return is Other_Control, while
// U+202E and U+200B are both Other_Format.
bool hidden(QChar c) {
    const QChar::Category cat = c.category();
    return (cat == QChar::Other_Control && c != QLatin1Char('\t')) || cat == QChar::Other_Format ||
           cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}
// Takes off the mnemonic marks and the final colons: "&Référence :" gives "Référence". The second
// trim removes the space that stood before the colon.
QString caption_text(const QLabel* label) {
    QString t = label->text();
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

// Gives null for an empty grid cell, for an item that holds a layout and for a widget that is not
// a label, so callers can pass what they find unchecked.
const QLabel* label_in(QLayoutItem* item) {
    return item && item->widget() ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
}

// The label placed before the box in its layout: its form row's, the grid cell on its left,
// or the item before it in a row.
const QLabel* label_beside(const QWidget* box) {
    const QWidget* parent = box->parentWidget();
    QLayout* layout = parent ? parent->layout() : nullptr;
    QList<QLayout*> layouts;
    if (layout) layouts << layout;
    // Searches breadth first, because indexOf sees only a layout's own items: a box in a nested
    // row is found when that inner layout comes off the queue.
    while (!layouts.isEmpty()) {
        QLayout* l = layouts.takeFirst();
        const int at = l->indexOf(const_cast<QWidget*>(box));
        if (at >= 0) {
            if (auto* form = qobject_cast<QFormLayout*>(l))
                return qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(box)));
            if (auto* grid = qobject_cast<QGridLayout*>(l)) {
                int row = 0, column = 0, rows = 0, columns = 0;
                // A grid's item index follows the order of insertion, not the place on screen, so
                // the row and column are asked for before looking one cell to the left.
                grid->getItemPosition(at, &row, &column, &rows, &columns);
                return column > 0 ? label_in(grid->itemAtPosition(row, column - 1)) : nullptr;
            }
            return at > 0 ? label_in(l->itemAt(at - 1)) : nullptr;
        }
        for (int i = 0; i < l->count(); ++i)
            if (QLayout* inner = l->itemAt(i)->layout()) layouts << inner;
    }
    return nullptr;
}

// How the operator knows the box: its caption, else its tip or placeholder, else its name.
QString box_caption(const QLineEdit* box) {
    // The surest link comes first: a label that has the box as buddy, then one named "Label_" plus
    // the box's name, and after those the label placed beside it. A label whose text is empty once
    // cleaned is passed over.
    if (const QWidget* window = box->window()) {
        for (const QLabel* l : window->findChildren<QLabel*>())
            if (l->buddy() == box && !caption_text(l).isEmpty()) return caption_text(l);
        if (const auto* l = window->findChild<QLabel*>(QStringLiteral("Label_") + box->objectName()))
            if (!box->objectName().isEmpty() && !caption_text(l).isEmpty()) return caption_text(l);
    }
    if (const QLabel* l = label_beside(box); l && !caption_text(l).isEmpty()) return caption_text(l);
    for (const QString& t : {box->accessibleName(), box->toolTip(), box->placeholderText()})
        if (!t.trimmed().isEmpty()) return t.trimmed();
    return box->objectName();
}

}  // namespace

bool pictograph(char32_t c) {
    return c >= 0x1F000 || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF) || c == 0xFE0F;
}

char32_t first_pictograph(const QString& text) {
    // The conversion joins surrogate pairs, so U+1F600 is compared as one value and not as two
    // halves that would both fall below 0x1F000.
    for (const char32_t c : text.toUcs4())
        if (pictograph(c)) return c;
    return 0;
}

int hidden_character_at(const QString& text) {
    for (int i = 0; i < text.size(); ++i)
        if (hidden(text.at(i))) return i;
    return -1;
}

QString character_code(QChar c) {
    // Pads to four digits: the control character 7 is written "U+0007".
    return QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

void refuse_hidden_characters(QLineEdit* box) {
    // Without this mark a second call would connect again, and one bad character would bring two
    // messages.
    if (!box || box->property("kv_hidden_refused").toBool()) return;
    box->setProperty("kv_hidden_refused", true);
    // textEdited comes from the operator's edits and not from setText, so the correction below
    // does not call this again. With the box as context, the connection ends when the box is
    // destroyed.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const int at = hidden_character_at(text);
        if (at < 0) return;
        const QChar first = text.at(at);
        QString kept;
        // The cursor moves back by one for each character removed before it. With "AB", U+202E,
        // "C" and the cursor at 4, the text becomes "ABC" and the cursor 3. It is set after
        // setText, which would leave it at the end.
        int cursor = box->cursorPosition();
        for (int i = 0; i < text.size(); ++i) {
            if (!hidden(text.at(i))) kept += text.at(i);
            else if (i < box->cursorPosition()) --cursor;
        }
        box->setText(kept);
        box->setCursorPosition(std::max(0, cursor));
        const QString caption = box_caption(box);
        inform(caption.isEmpty()
                   ? QStringLiteral("Le caractère invisible %1 n'est pas accepté.").arg(character_code(first))
                   : QStringLiteral("Le caractère invisible %1 n'est pas accepté dans « %2 ».")
                         .arg(character_code(first), caption));
    });
}

void refuse_beyond_length(QLineEdit* box) {
    if (!box || box->property("kv_length_refused").toBool()) return;
    box->setProperty("kv_length_refused", true);
    // The box itself keeps what it holds within its length; it reports what it turned away.
    QObject::connect(box, &QLineEdit::inputRejected, box, [box] {
        const int length = box->maxLength();
        // 32767 is QLineEdit's default maximum, so such a box has no length of its own to report.
        // Input can also be rejected for another reason, such as a validator; a box that is not
        // full shows that length was not the cause.
        if (length <= 0 || length >= 32767 || box->text().size() < length || box->isReadOnly()) return;
        const QString caption = box_caption(box);
        inform(caption.isEmpty()
                   ? QStringLiteral("Ce texte prend au plus %1 caractères : ce qui dépasse n'est pas pris.").arg(length)
                   : QStringLiteral("« %1 » prend au plus %2 caractères : ce qui dépasse n'est pas pris.")
                         .arg(caption)
                         .arg(length));
    });
}

}  // namespace kv::ui

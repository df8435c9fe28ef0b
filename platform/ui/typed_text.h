#pragma once
// Characters that have no place in a code, a lot, a label or a key: control characters other
// than the tab, the invisible format characters that change how a text reads (direction
// overrides such as U+202E, zero-width marks) and the line and paragraph separators. Files and
// boxes refuse them, so that a stored reference always reads as it is printed and searched.

#include <QString>

class QLineEdit;

namespace kv::ui {

// The position of the first such character in the text; -1 when there is none.
int hidden_character_at(const QString& text);
// A pictograph (emoji and the symbols that draw as one, their variation selector): a label is
// printed on documents and labels whose fonts have none, and searched by what was typed.
bool pictograph(char32_t c);
// The first pictograph of a text, 0 when it holds none.
char32_t first_pictograph(const QString& text);
// A character as its code is written, "U+202E".
QString character_code(QChar c);

// Keeps them out of a box: typed or pasted, they are taken out again and the operator is told
// with the box named by its caption ("Le caractère invisible U+202E n'est pas accepté dans
// « Référence »."); the rest of what was typed stays.
// A box is watched once however often it is handed here.
void refuse_hidden_characters(QLineEdit* box);

// A box as long as its field says when it is full: a character typed beyond its length is
// refused, and so is the part of a pasted text that does not fit, with the box named and its
// length given ("« Référence » prend au plus 20 caractères : ce qui dépasse n'est pas pris.");
// nothing is cut without a word. A box is watched once however often it is handed here.
void refuse_beyond_length(QLineEdit* box);

}  // namespace kv::ui

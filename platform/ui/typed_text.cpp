#include "platform/ui/typed_text.h"

#include "platform/ui/messages.h"

#include <QLineEdit>
#include <algorithm>

namespace kv::ui {

namespace {
bool hidden(QChar c) {
    const QChar::Category cat = c.category();
    return (cat == QChar::Other_Control && c != QLatin1Char('\t')) || cat == QChar::Other_Format ||
           cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}
}  // namespace

int hidden_character_at(const QString& text) {
    for (int i = 0; i < text.size(); ++i)
        if (hidden(text.at(i))) return i;
    return -1;
}

QString character_code(QChar c) {
    return QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

void refuse_hidden_characters(QLineEdit* box) {
    if (!box || box->property("kv_hidden_refused").toBool()) return;
    box->setProperty("kv_hidden_refused", true);
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const int at = hidden_character_at(text);
        if (at < 0) return;
        const QChar first = text.at(at);
        QString kept;
        int cursor = box->cursorPosition();
        for (int i = 0; i < text.size(); ++i) {
            if (!hidden(text.at(i))) kept += text.at(i);
            else if (i < box->cursorPosition()) --cursor;
        }
        box->setText(kept);
        box->setCursorPosition(std::max(0, cursor));
        inform(QStringLiteral("Le caractère invisible %1 n'est pas accepté.").arg(character_code(first)));
    });
}

}  // namespace kv::ui

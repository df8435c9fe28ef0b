#pragma once
// The footer fields of a client document as they react to entry: the document discount and
// the cash discount accept numbers only and warn above 50 %, the down payment, the exempt
// amount and the carriage accept numbers only (negative ones too).

#include <QString>

namespace kv::documents {

struct FooterCheck {
    QString text;           // the field's text afterwards
    bool focusBack = false; // the focus goes back to the field
    QString message;        // a warning that refuses nothing
};
// "% Remise", "% Escompte": not a number (an empty field included) -> "0" and the focus back;
// above 50 -> "Attention au taux de remise", the value kept.
FooterCheck check_footer_rate(const QString& text);
// "Acompte", "Montant Exonéré", the carriage amount: not a number -> "0" and the focus back.
FooterCheck check_footer_amount(const QString& text);

}  // namespace kv::documents

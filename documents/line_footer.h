#pragma once
// The footer fields of a client document as they react to entry: the document discount and
// the cash discount are rates of 0 to 100 % that warn above 50 %; the down payment, the exempt
// amount and the carriage are amounts, never negative, within the bound of a line's amount,
// and the down payment not above the document's total.

#include <QString>
#include <limits>

namespace kv::documents {

struct FooterCheck {
    QString text;           // the field's text afterwards
    bool focusBack = false; // the focus goes back to the field
    QString message;        // what the operator is told ("" for nothing)
};

// The kinds of footer value and what bounds them.
enum class FooterBox { Discount, Escompte, Amount };
// Why a footer value is refused, "" when it is taken (*value then holds it; an empty text is
// 0). caption names an amount's box in its refusal ("Acompte").
QString footer_refusal(const QString& text, FooterBox box, const QString& caption, double* value = nullptr);
// A down payment above the document's total: its refusal, "" otherwise.
QString deposit_refusal(double deposit, double total);

// "% Remise", "% Escompte": empty -> "0" and the focus back; not a number or outside 0-100 ->
// "0", the focus back and the reason said; above 50 -> "Attention au taux de remise", the
// value kept.
FooterCheck check_footer_rate(const QString& text, FooterBox box = FooterBox::Discount);
// "Acompte", "Montant Exonéré", the carriage amount: empty -> "0" and the focus back; not a
// number, negative, beyond the bound, or (a down payment) above total -> "0", the focus back
// and the reason said.
FooterCheck check_footer_amount(const QString& text, const QString& caption = QString(),
                                double total = std::numeric_limits<double>::infinity());

}  // namespace kv::documents

/*
 * Checks the texts typed in a document's footer boxes and words the refusal the operator sees.
 * Both check functions go through footer_refusal, which parses the text and applies the bounds of
 * its box kind; the amount check then compares the value with the document's total. A refused or
 * empty text comes back as "0" with the focus returned, an accepted one exactly as typed.
 */
#include "documents/line_footer.h"

#include "documents/line_pricing.h"
#include "platform/ui/numbers.h"

namespace kv::documents {

QString footer_refusal(const QString& text, FooterBox box, const QString& caption, double* value) {
    const QString t = text.trimmed();
    // Empty text counts as 0 and passes the bounds, so callers test for emptiness themselves to
    // send the focus back.
    const std::optional<double> n = t.isEmpty() ? std::optional<double>(0.0) : ui::parse_number(t);
    if (!n) return QStringLiteral("« %1 » n'est pas un nombre : saisissez par exemple 1 234,50.").arg(t);
    if (box == FooterBox::Discount && (*n < 0 || *n > 100))
        return QStringLiteral("Le taux de remise doit être compris entre 0 et 100 %.");
    if (box == FooterBox::Escompte && (*n < 0 || *n > 100))
        return QStringLiteral("Le taux d'escompte doit être compris entre 0 et 100 %.");
    if (box == FooterBox::Amount && *n < 0)
        return QStringLiteral("Le montant « %1 » ne peut pas être négatif.").arg(caption);
    if (box == FooterBox::Amount && *n > kLineAmountLimit)
        return QStringLiteral("Le montant « %1 » ne peut pas dépasser 999 999 999,99.").arg(caption);
    if (value) *value = *n;
    return {};
}

QString deposit_refusal(double deposit, double total) {
    // The total is rounded to the cent first, so a deposit of 100.13 is accepted against a
    // computed total of 100.1299999.
    if (deposit <= 0 || deposit <= ui::round_money(total)) return {};
    return QStringLiteral("L'acompte ne peut pas dépasser le total du document (%1).")
        .arg(format_cumul_ht(std::max(total, 0.0)));
}

namespace {
FooterCheck footer_refused(const QString& text, const QString& refusal) {
    // An empty box is simply 0: the focus goes back without a word.
    return {QStringLiteral("0"), true, text.trimmed().isEmpty() ? QString() : refusal};
}
}  // namespace

FooterCheck check_footer_rate(const QString& text, FooterBox box) {
    double rate = 0;
    const QString refusal = footer_refusal(text, box, QString(), &rate);
    if (!refusal.isEmpty() || text.trimmed().isEmpty()) return footer_refused(text, refusal);
    FooterCheck out{text, false, {}};
    // Strictly above: 50 passes in silence, 50.5 is kept with the warning.
    if (rate > 50) out.message = QStringLiteral("Attention au taux de remise");
    return out;
}

FooterCheck check_footer_amount(const QString& text, const QString& caption, double total) {
    double amount = 0;
    QString refusal = footer_refusal(text, FooterBox::Amount, caption, &amount);
    if (refusal.isEmpty()) refusal = deposit_refusal(amount, total);
    if (!refusal.isEmpty() || text.trimmed().isEmpty()) return footer_refused(text, refusal);
    return {text, false, {}};
}

}  // namespace kv::documents

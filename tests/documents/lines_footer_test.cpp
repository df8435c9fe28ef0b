/*
 * Runs a table of typed texts through check_footer_rate and check_footer_amount and compares three
 * parts of each result: the text put back, the focus flag and the message. Both checks take plain
 * text and return a FooterCheck, so no window or database is set up. A row's kind selects the call
 * and its extra arguments; the rest of the row is the expected answer.
 */
#include "documents/line_footer.h"

#include <gtest/gtest.h>

namespace {

// Every footer box takes a number within its kind's bounds; anything else goes back to 0 with
// the focus and the reason said (an empty box silently). A rate above 50 only warns.
TEST(LinesFooter, RatesAndAmountsTakeNumbersWithinTheirBounds) {
    using kv::documents::FooterBox;
    const QString remise = QStringLiteral("Le taux de remise doit être compris entre 0 et 100 %.");
    const QString escompte = QStringLiteral("Le taux d'escompte doit être compris entre 0 et 100 %.");
    const auto nan = [](const char* t) {
        return QStringLiteral("« %1 » n'est pas un nombre : saisissez par exemple 1 234,50.").arg(QString::fromUtf8(t));
    };
    enum Kind { Rate, Esc, Amount, Deposit };
    const struct {
        Kind kind;
        const char* text;
        // An accepted text comes back exactly as typed ("50,5" stays "50,5"); a refused or empty
        // one comes back as "0".
        const char* after;
        bool focusBack;
        // A null and an empty QString compare equal, so "" also matches a check that never sets
        // its message.
        QString message;
    } cases[] = {
        {Rate, "50", "50", false, ""},
        {Rate, "50,5", "50,5", false, "Attention au taux de remise"},
        {Rate, "100", "100", false, "Attention au taux de remise"},
        {Rate, "", "0", true, ""},
        {Rate, "dix", "0", true, nan("dix")},
        {Rate, "1e308", "0", true, nan("1e308")},
        {Rate, "NaN", "0", true, nan("NaN")},
        {Rate, "12,5,3", "0", true, nan("12,5,3")},
        {Rate, "150", "0", true, remise},
        {Rate, "-5", "0", true, remise},
        {Esc, "2,5", "2,5", false, ""},
        {Esc, "100,01", "0", true, escompte},
        {Esc, "-5", "0", true, escompte},
        {Amount, "75", "75", false, ""},  // an amount above 50 is no rate
        {Amount, "999 999 999,99", "999 999 999,99", false, ""},
        {Amount, "", "0", true, ""},
        {Amount, "12a", "0", true, nan("12a")},
        {Amount, "-100", "0", true, "Le montant « Frais de Port » ne peut pas être négatif."},
        {Amount, "99999999999", "0", true, "Le montant « Frais de Port » ne peut pas dépasser 999 999 999,99."},
        {Deposit, "412,50", "412,50", false, ""},
        {Deposit, "412,51", "0", true, "L'acompte ne peut pas dépasser le total du document (412,50)."},
        {Deposit, "99999999999", "0", true, "Le montant « Acompte » ne peut pas dépasser 999 999 999,99."},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        kv::documents::FooterCheck r;
        switch (c.kind) {
        case Rate: r = kv::documents::check_footer_rate(text); break;
        case Esc: r = kv::documents::check_footer_rate(text, FooterBox::Escompte); break;
        case Amount: r = kv::documents::check_footer_amount(text, "Frais de Port"); break;
        // The last argument is the document total and is itself allowed: 412,50 passes and 412,51
        // is refused. 99999999999 exceeds both limits, and the expected message shows that the
        // general limit is reported first.
        case Deposit: r = kv::documents::check_footer_amount(text, "Acompte", 412.5); break;
        }
        EXPECT_EQ(r.text, QString::fromUtf8(c.after)) << c.text;
        EXPECT_EQ(r.focusBack, c.focusBack) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
    }
}

}  // namespace

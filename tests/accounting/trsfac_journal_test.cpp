// The piece of one invoice and the sales account of a line, as plain functions.
#include "accounting/trsfac_journal.h"

#include <gtest/gtest.h>

namespace acc = kv::accounting;

namespace {

// An invoice in euros with no VAT, carriage or discount. A test that adds one must adapt ttc too,
// or the piece no longer balances by itself.
acc::InvoiceHeader header(double ht, double ttc) {
    acc::InvoiceHeader h;
    h.aa = QStringLiteral("2024");
    h.no = QStringLiteral("000123");
    h.clt = QStringLiteral("000042");
    h.nom = QStringLiteral("CLINIQUE DU PARC SAINT JEAN");
    h.datf = QStringLiteral("15/03/2024");
    h.ech = QStringLiteral("14/04/2024");
    h.tri = QStringLiteral("20240315");
    h.ht = ht;
    h.ttc = ttc;
    h.mon = QStringLiteral("EUR");
    h.eur = 100000.0;
    return h;
}

acc::JournalContext context(const QString& code = QStringLiteral("QX")) {
    acc::JournalContext c;
    c.cod_ste = code;
    c.mon_cpt = QStringLiteral("EUR");
    c.accounts.tva1 = QStringLiteral("445710000");
    c.accounts.por = QStringLiteral("708500000");
    c.accounts.tvp = QStringLiteral("445730000");
    c.accounts.esc = QStringLiteral("665000000");
    return c;
}

acc::ClientRow client(const QVariant& exp = QStringLiteral("N"), const QVariant& cpt = QVariant(),
                      const QVariant& ccmx = QVariant()) {
    return {QStringLiteral("000042"), exp, cpt, ccmx};
}

// Debits less credits, in whole cents so that the sum is exact: 0 means balanced, 1 means 0.01 too
// much on the debit side.
qint64 gap(const acc::Piece& p) {
    qint64 g = 0;
    for (const auto& e : p.entries) g += (e.cod == QLatin1String("D") ? 1 : -1) * acc::to_cents(e.mon);
    return g;
}

TEST(TrsfacLineAccount, FirstRuleThatApplies) {
    const acc::ArticleAccounts art{QStringLiteral("707000001"), QStringLiteral("707000002"),
                                   QStringLiteral("707000003"), QVariant()};
    const acc::ArticleAccounts emptyText{QString(""), QVariant(), QVariant(), QVariant()};
    const acc::ClientRow n = client(QStringLiteral("N")), o = client(QStringLiteral("O")),
                         i = client(QStringLiteral("I")), m = client(QStringLiteral("M")),
                         lower = client(QStringLiteral("o")), none = client(QVariant());
    struct Case {
        QVariant ht;
        const acc::ArticleAccounts* article;
        const acc::ClientRow* client;
        const char* account;
    } cases[] = {
        {QVariant(), &art, &n, "999999999"},  {0.0, &art, &n, "999999999"},   {10.0, nullptr, nullptr, "707021000"},
        {10.0, &art, nullptr, "700000000"},   {10.0, &art, &n, "707000001"},  {10.0, &art, &o, "707000002"},
        {10.0, &art, &i, "707000003"},        {10.0, &art, &m, "700000000"},  {10.0, &art, &lower, "707000001"},
        {10.0, &art, &none, "707000001"},     {10.0, &emptyText, &n, ""},     {-5.0, &art, &i, "707000003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(acc::line_account(c.ht, c.article, c.client), QLatin1String(c.account)) << c.account;
}

// Long labels end at 30 characters for four of the companies: 11 for "FACTURE N° ", 6 for the
// number and 1 for the slash leave 12 of the name. JZ has no slash and keeps 25 characters of the
// name, 31 in all. A short name is not padded.
TEST(TrsfacLabel, ByCompany) {
    const QString name = QStringLiteral("CLINIQUE DU PARC SAINT JEAN");
    EXPECT_EQ(acc::piece_label("JX", false, "000123", name), QStringLiteral("FACTURE N° 000123/CLINIQUE DU "));
    EXPECT_EQ(acc::piece_label("QX", true, "000123", name), QStringLiteral("AVOIR   N° 000123/CLINIQUE DU "));
    EXPECT_EQ(acc::piece_label("KJ", true, "000123", name), QStringLiteral("AVOIR   000123/CLINIQUE DU PAR"));
    EXPECT_EQ(acc::piece_label("ZK", false, "000123", name), QStringLiteral("000123/CLINIQUE DU PARC SAINT "));
    EXPECT_EQ(acc::piece_label("JZ", false, "000123", name), QStringLiteral("000123CLINIQUE DU PARC SAINT JE"));
    EXPECT_EQ(acc::piece_label("JX", false, "000123", "ABC"), QStringLiteral("FACTURE N° 000123/ABC"));
}

TEST(TrsfacPiece, SalesLinesOnePerAccountInOrderWithTheDocumentDiscount) {
    acc::InvoiceHeader h = header(180, 216);
    h.rem = 10.0;
    h.tv1 = 36.0;
    const acc::ClientRow c = client();
    const acc::Piece p = acc::build_piece(context(), h,
                                          {{"706000000", 100.0}, {"707000000", 60.0}, {"707000000", 40.0}, {"708000000", 30.0},
                                           {"708000000", -30.0}},
                                          &c, 7);
    // Entry 0 is the client and entry 1 the VAT, so the sales start at 2. ASSERT ends the test on
    // a wrong size, where EXPECT would go on and index past the end.
    ASSERT_EQ(p.entries.size(), 5u);
    EXPECT_EQ(p.entries[2].cpt, "706000000");
    EXPECT_DOUBLE_EQ(p.entries[2].mon, 90.0);
    EXPECT_EQ(p.entries[3].cpt, "707000000");
    EXPECT_DOUBLE_EQ(p.entries[3].mon, 90.0);
    EXPECT_EQ(p.entries[4].cpt, "708000000");  // a run that cancels out still gives its line
    EXPECT_DOUBLE_EQ(p.entries[4].mon, 0.0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.entries[i].pie, 7);
        EXPECT_EQ(p.entries[i].mvt, i + 1);
        EXPECT_EQ(p.entries[i].lib, "FACTURE N° 000123/CLINIQUE DU ");
    }
    EXPECT_EQ(p.outcome, acc::PieceOutcome::Balanced);
}

// tvp is unset and counts as 0.00, yet its line is written because there is carriage. The client's
// 110.00 still equals 10.00 and 100.00.
TEST(TrsfacPiece, CarriageWithoutItsVatStillGivesTheVatLine) {
    acc::InvoiceHeader h = header(100, 110);
    h.port = 10.0;
    const acc::ClientRow c = client();
    const acc::Piece p = acc::build_piece(context(), h, {{"707000000", 100.0}}, &c, 1);
    ASSERT_EQ(p.entries.size(), 4u);
    EXPECT_EQ(p.entries[1].cpt, "708500000");
    EXPECT_EQ(p.entries[2].cpt, "445730000");
    EXPECT_DOUBLE_EQ(p.entries[2].mon, 0.0);
    EXPECT_EQ(p.outcome, acc::PieceOutcome::Balanced);
}

// With 100.01 the debit is 0.01 too high, so 766000000 takes a credit; with 99.99 the credit is,
// so 666000000 takes a debit. A gap of 0.99 is still closed, one of exactly 1.00 is not, on either
// side.
TEST(TrsfacPiece, SmallGapsAreClosedAndAGapOfOneIsNot) {
    const acc::ClientRow c = client();
    struct Case {
        double ttc;
        acc::PieceOutcome outcome;
        const char* account;
        const char* sense;
    } cases[] = {
        {100.01, acc::PieceOutcome::Completed, "766000000", "C"},
        {99.99, acc::PieceOutcome::Completed, "666000000", "D"},
        {100.99, acc::PieceOutcome::Completed, "766000000", "C"},
        {101.00, acc::PieceOutcome::Unbalanced, "", ""},
        {99.00, acc::PieceOutcome::Unbalanced, "", ""},
    };
    for (const Case& k : cases) {
        const acc::Piece p = acc::build_piece(context(), header(100, k.ttc), {{"707000000", 100.0}}, &c, 1);
        EXPECT_EQ(p.outcome, k.outcome) << k.ttc;
        if (k.outcome == acc::PieceOutcome::Completed) {
            ASSERT_EQ(p.entries.size(), 3u);
            EXPECT_EQ(p.entries.back().cpt, QLatin1String(k.account));
            EXPECT_EQ(p.entries.back().cod, QLatin1String(k.sense));
            EXPECT_EQ(p.entries.back().mvt, 3);
            EXPECT_EQ(gap(p), 0) << k.ttc;
        }
    }
}

TEST(TrsfacPiece, ACreditNoteReversesEverySenseWithPositiveAmountsCashDiscountIncluded) {
    acc::InvoiceHeader h = header(-400, -470.4);
    h.tv1 = -80.0;
    h.esc = 2.0;
    h.mes = -9.6;  // stored negative like every amount of a credit note
    const acc::ClientRow c = client();
    const acc::Piece p = acc::build_piece(context(), h, {{"707000000", -300.0}, {"707100000", -100.0}}, &c, 1);
    ASSERT_EQ(p.entries.size(), 5u);
    EXPECT_TRUE(p.creditNote);
    EXPECT_EQ(p.entries[0].cod, "C");
    EXPECT_DOUBLE_EQ(p.entries[0].mon, 470.4);
    EXPECT_EQ(p.entries[1].cpt, "665000000");  // the cash discount: a credit of a credit note
    EXPECT_EQ(p.entries[1].cod, "C");
    EXPECT_DOUBLE_EQ(p.entries[1].mon, 9.6);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(p.entries[i].cod, "D");
        EXPECT_GT(p.entries[i].mon, 0);
    }
    EXPECT_TRUE(p.entries[0].lib.startsWith(QStringLiteral("AVOIR   N° ")));
    EXPECT_EQ(p.outcome, acc::PieceOutcome::Balanced);
}

// If the sense were looked up from the account, discount and VAT would get the same one and the
// piece would not balance. As it is, debits of 118.00 and 2.00 face credits of 20.00 and 100.00.
TEST(TrsfacPiece, TheSenseFollowsTheLineEvenWhenTwoFooterAccountsAreTheSame) {
    acc::JournalContext ctx = context();
    ctx.accounts.esc = acc::kSuspenseAccount;
    ctx.accounts.tva1 = acc::kSuspenseAccount;
    acc::InvoiceHeader h = header(100, 118);
    h.tv1 = 20.0;
    h.esc = 2.0;
    h.mes = 2.0;
    const acc::ClientRow c = client();
    const acc::Piece p = acc::build_piece(ctx, h, {{"707000000", 100.0}}, &c, 1);
    ASSERT_EQ(p.entries.size(), 4u);
    EXPECT_EQ(p.entries[1].cod, "D");  // discount
    EXPECT_EQ(p.entries[2].cod, "C");  // VAT on the same account
    EXPECT_EQ(p.outcome, acc::PieceOutcome::Balanced);
}

// JX and JV put 411 before clt_cpt, or before the client code when it is Null. KJ and QX take
// clt_ccmx and give 411 as the collective account. ZK, CH and JZ use the bare client code, as do
// JX and KJ when the client row is not found.
TEST(TrsfacPiece, ClientAccountByCompany) {
    struct Case {
        const char* code;
        QVariant cpt, ccmx;
        bool present;
        const char* account;
        const char* collective;
    } cases[] = {
        {"JX", QStringLiteral("123"), QVariant(), true, "411123", ""},
        {"JV", QVariant(), QStringLiteral("X"), true, "411000042", ""},
        {"JX", QString(""), QVariant(), true, "411", ""},
        {"KJ", QVariant(), QStringLiteral("CLIPARC"), true, "CLIPARC", "411"},
        {"ZK", QVariant(), QVariant(), true, "000042", ""},
        {"QX", QVariant(), QString(""), true, "", "411"},
        {"CH", QStringLiteral("123"), QStringLiteral("CLIPARC"), true, "000042", ""},
        {"JZ", QVariant(), QVariant(), true, "000042", ""},
        {"JX", QStringLiteral("123"), QVariant(), false, "000042", ""},
        {"KJ", QVariant(), QStringLiteral("CLIPARC"), false, "000042", ""},
    };
    for (const Case& k : cases) {
        const acc::ClientRow c = client(QStringLiteral("N"), k.cpt, k.ccmx);
        const acc::Piece p = acc::build_piece(context(QLatin1String(k.code)), header(100, 100), {{"707000000", 100.0}},
                                              k.present ? &c : nullptr, 1);
        EXPECT_EQ(p.entries[0].cpt, QLatin1String(k.account)) << k.code;
        EXPECT_EQ(p.entries[0].cpcl, QLatin1String(k.collective)) << k.code;
        EXPECT_EQ(p.entries[0].cod, "D");
    }
}

// The rate is eur / 100000, here 1.5 CHF for a euro, so 150.00 gives 100.00. FRF goes through the
// euro at the fixed 6.55957: 655.957 rounds to 655.96. A rate of 0 gives no value instead of a
// division by zero.
TEST(TrsfacConversion, RateAndFrancs) {
    acc::InvoiceHeader h = header(150, 150);
    h.mon = QStringLiteral("CHF");
    h.eur = 150000.0;
    EXPECT_DOUBLE_EQ(*acc::convert_amount(150.0, h, QStringLiteral("EUR")), 100.0);
    EXPECT_DOUBLE_EQ(*acc::convert_amount(150.0, h, QStringLiteral("FRF")), 655.96);
    EXPECT_DOUBLE_EQ(*acc::convert_amount(150.005, h, QStringLiteral("CHF")), 150.005);  // same currency: as stored
    h.mon = QVariant();
    EXPECT_DOUBLE_EQ(*acc::convert_amount(12.345, h, QStringLiteral("EUR")), 12.345);
    h.mon = QStringLiteral("CHF");
    h.eur = 0.0;
    EXPECT_FALSE(acc::convert_amount(150.0, h, QStringLiteral("EUR")).has_value());
}

// At 1.5 the client's 360.00 becomes 240.00, the VAT 40.00 and the sales 200.00; converting just
// some of them would leave a gap.
TEST(TrsfacConversion, EveryLineOfAZkPieceIsConvertedAndBalances) {
    acc::InvoiceHeader h = header(300, 360);
    h.mon = QStringLiteral("CHF");
    h.eur = 150000.0;
    h.tv1 = 60.0;
    const acc::ClientRow c = client();
    const acc::Piece p = acc::build_piece(context(QStringLiteral("ZK")), h, {{"707000000", 300.0}}, &c, 1);
    EXPECT_DOUBLE_EQ(p.entries[0].mon, 240.0);
    EXPECT_EQ(p.outcome, acc::PieceOutcome::Balanced);
    h.eur = QVariant();
    EXPECT_EQ(acc::build_piece(context(), h, {{"707000000", 300.0}}, &c, 1).outcome,
              acc::PieceOutcome::NotConvertible);
}

TEST(TrsfacNumbers, RoundingAndTexts) {
    // The double nearest to 2.675 lies slightly below it, yet must count as a half. Halves go away
    // from zero, hence the mirrored -268.
    EXPECT_EQ(acc::to_cents(2.675), 268);
    EXPECT_EQ(acc::to_cents(-2.675), -268);
    EXPECT_EQ(acc::to_cents(0.005), 1);
    // plain_number drops the zeros at the end and fixed_number keeps two decimals; both write the
    // minus even when the whole part is 0.
    EXPECT_EQ(acc::plain_number(1234.5), "1234,5");
    EXPECT_EQ(acc::plain_number(130), "130");
    EXPECT_EQ(acc::plain_number(-0.01), "-0,01");
    EXPECT_EQ(acc::fixed_number(1234.5), "1234,50");
    EXPECT_EQ(acc::fixed_number(-0.5), "-0,50");
    EXPECT_EQ(acc::grouped_number(1234567.891), "1 234 567,89");
    EXPECT_EQ(acc::grouped_number(0), "0,00");
    // Rounding comes before grouping: 999.999 first turns into 1000.00 and only then needs a
    // separator.
    EXPECT_EQ(acc::grouped_number(999.999), "1 000,00");
}

}  // namespace

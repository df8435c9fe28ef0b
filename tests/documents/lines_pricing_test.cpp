/*
 * Checks how a line gets its price, discount and amounts, from the article card up to the document
 * total. priced() runs tarif_ligne over three databases of the fixture's installation, while the
 * calculation tests fill a LineEntry by hand and pass it to calcul_ligne or a leave function. The
 * entry is changed in place and its boxes are texts with a decimal comma, so the expectations also
 * pin rounding and the number of decimals. Grid and tariff rows must be inserted before priced()
 * is called, since it reads the databases afresh each time.
 */
#include "tests/documents/lines_fixture.h"

#include "platform/db/db.h"

namespace kv::test::lines {
namespace {

using documents::LineContext;
using documents::LineEntry;
using documents::PriceBasis;

// Client 000001 and discount code B from ctx() recur in the rows that the tests insert into the
// grid, tariff and discount tables. Changing them here alone would stop those rows from applying.
class LinesPricing : public LinesFixture {
protected:
    LineContext ctx(const QString& exportFlag = QStringLiteral("N")) const {
        LineContext c;
        c.client = QStringLiteral("000001");
        c.clientDiscount = QStringLiteral("B");
        c.exportFlag = exportFlag;
        c.documentDate = QStringLiteral("15/03/2024");
        c.kind = QStringLiteral("FAC");
        c.companyCode = QStringLiteral("QX");
        return c;
    }
    db::Database grille() const { return inst_->open(QStringLiteral("grille.mdb")); }
    // The result holds pointers to the caller's databases, so all three must outlive it. They
    // share one type, which means that a swapped order would still compile.
    documents::PricingDatabases dbs(const db::Database& m, const db::Database& f, const db::Database& g) const {
        return {&m, &f, &g};
    }
    // The article must already have a card, because the result of read_article_card is
    // dereferenced without a test. Tests that use a reference of their own call article() first.
    LineEntry priced(const QString& ref, const LineContext& c) const {
        const auto m = mondrel();
        const auto f = inst_->open(QStringLiteral("fouach.mdb"));
        const auto g = grille();
        LineEntry e;
        documents::tarif_ligne(e, *documents::read_article_card(m, ref), c, dbs(m, f, g));
        return e;
    }
    // A null pointer is stored as SQL NULL, not as an empty text, and an empty QVariant does the
    // same for taux and montant. In the rows used here one of these two is filled: taux ends up as
    // the line's discount, montant as its price.
    void grid(const char* fam, const char* refCod, const char* refFin, const char* refNom, QVariant taux,
              QVariant montant) const {
        auto str = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        grille().execute(QStringLiteral("INSERT INTO strgrille (grille_client_cod, grille_fam_cod, grille_ref_cod, "
                                        "grille_ref_fin, grille_ref_nom, grille_taux, grille_montant) VALUES "
                                        "('000001', ?, ?, ?, ?, ?, ?)"),
                         {str(fam), str(refCod), str(refFin), str(refNom), taux, montant});
    }
};

// The discount gives pv, the quantity gives ht and the VAT code gives ttc. For -1 x 50 less 10 %,
// pv is 45,00, ht -45,00 and ttc -54,00, so the quantity alone carries the sign. Code 1 adds 20 %,
// code 2 adds 5,5 % and code 0 adds nothing.
TEST_F(LinesPricing, LineAmountsOfTheWorkedExamples) {
    const struct {
        const char* qty;
        const char* px;
        const char* rem;
        const char* tva;
        const char* pv;
        const char* ht;
        const char* ttc;
    } cases[] = {
        {"3", "10", "0", "1", "10,00", "30,00", "36,00"},
        {"2", "99,99", "12,5", "1", "87,49", "174,98", "209,98"},  // 87.49125, 174.9825, 209.976
        {"-1", "50", "10", "1", "45,00", "-45,00", "-54,00"},
        {"5", "0", "10", "1", "0,00", "0,00", "0,00"},
        {"1", "2,675", "0", "0", "2,68", "2,68", "2,68"},  // binary 2.67499... still rounds up
        {"3", "19,99", "0", "2", "19,99", "59,97", "63,27"},  // 59.97 x 1.055 = 63.26835
        {"1", "100", "0", "9", "100,00", "100,00", "120,00"},  // no VAT row: the 2014 default of 20
    };
    const auto m = mondrel();
    for (const auto& c : cases) {
        LineEntry e;
        e.qtel = QString::fromUtf8(c.qty);
        e.px = QString::fromUtf8(c.px);
        e.remx = QString::fromUtf8(c.rem);
        e.tva = QString::fromUtf8(c.tva);
        ASSERT_TRUE(documents::calcul_ligne(e, ctx(), m));
        EXPECT_EQ(e.pv, QString::fromUtf8(c.pv)) << c.qty << " x " << c.px;
        EXPECT_EQ(e.ht, QString::fromUtf8(c.ht)) << c.qty << " x " << c.px;
        EXPECT_EQ(e.ttc, QString::fromUtf8(c.ttc)) << c.qty << " x " << c.px;
    }
}

TEST_F(LinesPricing, QuantityZeroOrLettersChangeOnlyWhatTheyShould) {
    const auto m = mondrel();
    LineEntry e;
    e.qtel = QStringLiteral("2");
    e.px = QStringLiteral("99,99");
    e.remx = QStringLiteral("12,5");
    e.tva = QStringLiteral("1");
    ASSERT_TRUE(documents::calcul_ligne(e, ctx(), m));
    // A quantity of 0 is a valid number, so the call succeeds, but ht keeps the 174,98 of the
    // previous calculation while ttc drops to 0,00.
    e.qtel = QStringLiteral("0");
    ASSERT_TRUE(documents::calcul_ligne(e, ctx(), m));
    EXPECT_EQ(e.pv, "87,49");
    EXPECT_EQ(e.ht, "174,98");
    EXPECT_EQ(e.ttc, "0,00");
    e.qtel = QStringLiteral("abc");
    // The zero quantity left ttc at 0,00; it is set by hand so that the failing call can be seen
    // to leave it alone.
    e.ttc = QStringLiteral("209,98");
    EXPECT_FALSE(documents::calcul_ligne(e, ctx(), m));
    EXPECT_EQ(e.qtel, "0");
    EXPECT_EQ(e.ttc, "209,98");  // nothing else touched
    EXPECT_EQ(e.qtel.isEmpty(), false);
}

TEST_F(LinesPricing, UnitPriceTypedIncludingVat) {
    const auto m = mondrel();
    LineEntry e;
    e.qtel = QStringLiteral("1");
    e.tva = QStringLiteral("1");
    e.basis = PriceBasis::TTC;
    // ancPx is the price that the typed one is compared with. 120 differs from 0, so it is
    // converted: 120 / 1,2 = 100,00. With ancPx at 100 the price counts as unchanged; without that
    // comparison, leaving the box again would turn 100,00 into 83,33.
    e.ancPx = 0;
    e.px = QStringLiteral("120");
    ASSERT_TRUE(documents::leave_unit_price(e, ctx(), m));
    EXPECT_EQ(e.px, "100,00");
    // Left again without a change: nothing converted.
    e.ancPx = 100;
    ASSERT_TRUE(documents::leave_unit_price(e, ctx(), m));
    EXPECT_EQ(e.px, "100,00");
    // An export client: the price stays as typed.
    e.ancPx = 0;
    e.px = QStringLiteral("120");
    ASSERT_TRUE(documents::leave_unit_price(e, ctx(QStringLiteral("O")), m));
    EXPECT_EQ(e.px, "120,00");
    e.px = QStringLiteral("12x");
    // The whole text has to be a number: the 12 in front is not used, unlike in leading_number.
    EXPECT_FALSE(documents::leave_unit_price(e, ctx(), m));
    EXPECT_EQ(e.px, "0");
    e.remx = QStringLiteral("dix");
    EXPECT_FALSE(documents::leave_discount(e, ctx(), m));
    EXPECT_EQ(e.remx, "0");
}

TEST_F(LinesPricing, CardPriceHtWithoutGridOrTariff) {
    // With no grid or tariff row the card's own price stands, and since tar is H it is taken as a
    // price before tax and not divided by the VAT rate.
    const LineEntry e = priced(QStringLiteral("ANC-GUI-01"), ctx());
    EXPECT_EQ(e.px, "100,00");
    EXPECT_EQ(e.remx, "0,00");
    EXPECT_EQ(e.qtel, "0,00");
    EXPECT_EQ(e.tva, "1");
    EXPECT_EQ(e.fam, "FA1");
    EXPECT_EQ(e.tar, "H");
    EXPECT_EQ(e.basis, PriceBasis::HT);
    EXPECT_EQ(e.tip, "TIPANC");
    EXPECT_EQ(e.lot, "");  // not a client order
}

TEST_F(LinesPricing, CardPriceTtcBecomesHtExceptForAnExportClient) {
    // Of the two prices 0 and 120, only the second can lead to the expected 100,00, as 120 / 1,2.
    // The export context sets the VAT code to 0, so there is nothing to take out and 120,00
    // remains.
    article(QStringLiteral("TTC-ART"), QStringLiteral("K"), QStringLiteral("T"), 0, 120);
    LineEntry e = priced(QStringLiteral("TTC-ART"), ctx());
    EXPECT_EQ(e.px, "100,00");
    EXPECT_EQ(e.basis, PriceBasis::TTC);
    EXPECT_EQ(e.tar, "T");
    e = priced(QStringLiteral("TTC-ART"), ctx(QStringLiteral("O")));
    EXPECT_EQ(e.tva, "0");
    EXPECT_EQ(e.px, "120,00");
}

TEST_F(LinesPricing, MostSpecificGridRowWins) {
    // GAMME in the reference column makes a row apply to a whole family. The 5 % row belongs to a
    // family other than the article's FA1, so 8 % is the expected discount.
    grid("ZZZ", "GAMME", nullptr, nullptr, 5.0, QVariant());
    grid("FA1", "GAMME", nullptr, nullptr, 8.0, QVariant());
    LineEntry e = priced(QStringLiteral("ANC-GUI-01"), ctx());
    EXPECT_EQ(e.remx, "8,00");
    EXPECT_EQ(e.px, "100,00");
    // A row naming the exact reference beats the family row and replaces it altogether: the price
    // becomes 42,50 and the 8 % is not added on top.
    grid("FA1", "ANC-GUI-01", nullptr, nullptr, QVariant(), 42.5);
    // A grid applies: the special prices are not read.
    mondrel().execute(QStringLiteral("INSERT INTO strtariffam (tar_clt, tar_fam, tar_pvt) VALUES ('000001', 'FA1', 25)"));
    // Had the tariff row been read, the price would be 25,00, as in the test of special prices
    // without a grid.
    e = priced(QStringLiteral("ANC-GUI-01"), ctx());
    EXPECT_EQ(e.px, "42,50");
    EXPECT_EQ(e.remx, "0,00");
}

TEST_F(LinesPricing, PatternRowsMatchByBeginningAndEnd) {
    article(QStringLiteral("VIS-12-S"), QStringLiteral("K"));
    article(QStringLiteral("VIS-12-L"), QStringLiteral("K"));
    // With this label in grille_ref_nom, the code column is read as the beginning of a reference
    // and the fin column as its end. A NULL part sets no condition: "-S" alone matches VIS-12-S,
    // while VIS with "-L" matches VIS-12-L.
    grid("FA1", nullptr, "-S", "Références multiples", 15.0, QVariant());
    grid("FA1", "VIS", "-L", "Références multiples", QVariant(), 33.0);
    grid("FA1", nullptr, nullptr, "Références multiples", 99.0, QVariant());  // matches nothing
    EXPECT_EQ(priced(QStringLiteral("VIS-12-S"), ctx()).remx, "15,00");
    const LineEntry l = priced(QStringLiteral("VIS-12-L"), ctx());
    EXPECT_EQ(l.px, "33,00");
    EXPECT_EQ(l.remx, "0,00");
    // ANC-GUI-01 is also in family FA1, so a 99 % discount would show up here if the row with
    // neither beginning nor end matched everything.
    EXPECT_EQ(priced(QStringLiteral("ANC-GUI-01"), ctx()).remx, "0,00");
}

TEST_F(LinesPricing, SpecialPricesAndCrossDiscountWithoutGrid) {
    const auto m = mondrel();
    m.execute(QStringLiteral("INSERT INTO strtarifclt (tar_clt, tar_ref, tar_pvt) VALUES ('000001', 'ANC-GUI-01', 30)"));
    // The cross discount pairs the client's discount code B with the article's code A; it is
    // applied together with the client's price of 30 for this reference.
    m.execute(QStringLiteral("INSERT INTO strparrem (rem_clt, rem_art, rem_rem) VALUES ('B', 'A', 10)"));
    LineEntry e = priced(QStringLiteral("ANC-GUI-01"), ctx());
    EXPECT_EQ(e.px, "30,00");
    EXPECT_EQ(e.remx, "10,00");
    // The client's price for the family takes precedence over the one for the reference, and it
    // also drops the 10 % cross discount.
    m.execute(QStringLiteral("INSERT INTO strtariffam (tar_clt, tar_fam, tar_pvt) VALUES ('000001', 'FA1', 25)"));
    e = priced(QStringLiteral("ANC-GUI-01"), ctx());
    EXPECT_EQ(e.px, "25,00");
    EXPECT_EQ(e.remx, "0,00");
}

TEST_F(LinesPricing, ReimbursementCodesPurchasePriceAndClientOrderFields) {
    article(QStringLiteral("MULTI-1"), QStringLiteral("K"), QStringLiteral("H"), 10, 12, QStringLiteral("1"),
            QStringLiteral("FA1"), QStringLiteral("P"));
    article(QStringLiteral("MULTI-2"), QStringLiteral("K"), QStringLiteral("H"), 10, 12, QStringLiteral("1"),
            QStringLiteral("FA1"), QStringLiteral("P"));
    // The codes are joined in order and the empty one adds nothing: 111, empty and 333 give
    // 111333. MULTI-2 has no row here, so its tip is expected to be MULTI itself.
    mondrel().execute(QStringLiteral("INSERT INTO strartlpp (lpp_ref, lpp_1, lpp_2, lpp_3) VALUES ('MULTI-1', '111', '', '333')"));
    inst_->open(QStringLiteral("fouach.mdb"))
        .execute(QStringLiteral("INSERT INTO strfouach (fouach_ref, fouach_fou, fouach_pa, fouach_mon) VALUES "
                                "('MULTI-1', '000001', 4.25, 'EUR')"));
    EXPECT_EQ(priced(QStringLiteral("MULTI-1"), ctx()).tip, "111333");
    EXPECT_EQ(priced(QStringLiteral("MULTI-1"), ctx()).pa, "4,25");
    EXPECT_EQ(priced(QStringLiteral("MULTI-2"), ctx()).tip, "MULTI");
    EXPECT_EQ(priced(QStringLiteral("MULTI-2"), ctx()).pa, "0,0000");  // no catalogue row: as the amounts left it
    // For the kind CDE, lot and ste carry the supplier's reference and code instead of a lot and a
    // sterilisation.
    LineContext order = ctx();
    order.kind = QStringLiteral("CDE");
    const LineEntry e = priced(QStringLiteral("MULTI-2"), order);
    EXPECT_EQ(e.lot, "RF-1");
    EXPECT_EQ(e.ste, "000001");
}

TEST_F(LinesPricing, DocumentTotalSkipsThePlaceholder) {
    const auto v = kindDb(QStringLiteral("FAC"));
    for (const auto& [lg, ht] : {std::pair{"000", 999.0}, {"003", 1234.5}, {"006", 0.125}, {"009", -10.0}})
        v.execute(QStringLiteral("INSERT INTO strfacl (fac_no, fac_lg, fac_ht) VALUES ('000100', ?, ?)"),
                  {QString::fromLatin1(lg), ht});
    const double total = documents::document_total_ht(v, QStringLiteral("000100"));
    EXPECT_DOUBLE_EQ(total, 1224.63);
    EXPECT_EQ(documents::format_cumul_ht(total), "1 224,63");
    EXPECT_EQ(documents::format_cumul_ht(0), "0,00");
    EXPECT_EQ(documents::format_cumul_ht(-1234567.891), "-1 234 567,89");
}

TEST_F(LinesPricing, NumbersAtTheStartOfATextInTheirShortestForm) {
    // Comma and point both count as the decimal sign and reading stops at the first character that
    // does not fit. A result of 0 does not tell "no number" from a typed 0.
    EXPECT_DOUBLE_EQ(documents::leading_number("12,5 kg"), 12.5);
    EXPECT_DOUBLE_EQ(documents::leading_number("-2.5"), -2.5);
    EXPECT_DOUBLE_EQ(documents::leading_number("abc"), 0);
    EXPECT_DOUBLE_EQ(documents::leading_number(""), 0);
    // No decimals are padded or cut, unlike the two-decimal amounts: 87.49125 keeps all five.
    EXPECT_EQ(documents::shortest_number(3), "3");
    EXPECT_EQ(documents::shortest_number(87.49125), "87,49125");
    EXPECT_EQ(documents::shortest_number(-0.5), "-0,5");
}

}  // namespace
}  // namespace kv::test::lines

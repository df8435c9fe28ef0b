// Lookups in the fixed reference tables, on a company database made by the installer.
#include "data/schema.h"
#include "reference/fixed_tables.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace r = kv::reference;
namespace t = kv::test;

namespace {

// Each test builds its own fixture, so rows it inserts or deletes do not carry over to the next
// one. The tests write through the same open handle that they pass to the lookups.
class FixedTables : public ::testing::Test {
protected:
    void SetUp() override { master_ = inst_.open(QStringLiteral("mondrel.mdb")); }
    // Values bind to the question marks in column order. Codes are passed as text, even when they
    // look like numbers.
    void insert(const QString& sql, const QVariantList& values) { master_.execute(sql, values); }

    // Declared before the database handle, so it is destroyed after it: the handle goes first,
    // then the installation it was opened from.
    t::Installation inst_;
    kv::db::Database master_;
};

TEST_F(FixedTables, EveryTableIsDeclaredInTheCompanyDatabase) {
    for (const char* table : {"strparfac", "strmonnaie", "strparrem", "strtarifclt", "strtariffam", "strpartips",
                              "strlpp", "strparrgt"}) {
        EXPECT_TRUE(master_.hasTable(QString::fromLatin1(table))) << table;
    }
    EXPECT_EQ(master_.tableDef("strparfac").field("par1_cde")->size, 1);
    EXPECT_EQ(master_.tableDef("strlpp").field("lpp_code")->size, 7);
    EXPECT_EQ(master_.tableDef("strlpp").field("lpp_lib")->size, 80);
    EXPECT_EQ(master_.tableDef("strparrgt").field("cde_rglt")->size, 2);
    // Added, with its copy of the tariffs, by the 2019 tariff integration only.
    EXPECT_FALSE(master_.tableDef("strlpp").hasField("lpp_201905"));
}

TEST_F(FixedTables, ANewCompanyHasItsCurrencies) {
    // Nothing is inserted here, so the currencies must come from the installer. The assertion
    // stops the test before the next line dereferences an empty result.
    ASSERT_TRUE(r::find_currency(master_, "EUR"));
    EXPECT_DOUBLE_EQ(r::find_currency(master_, "EUR")->perEuro, 1.0);
    EXPECT_TRUE(r::find_currency(master_, "CHF"));
}

TEST_F(FixedTables, AnEmptyTableFindsNothing) {
    // Only the currencies need deleting. The VAT, discount and TIPS lookups below rely on a new
    // company having no matching rows in those tables.
    master_.execute("delete from strmonnaie");  // a company whose currencies were removed
    EXPECT_TRUE(r::currencies(master_).empty());
    EXPECT_FALSE(r::find_currency(master_, "EUR"));
    EXPECT_FALSE(r::find_vat_code(master_, "1"));
    EXPECT_FALSE(r::find_discount(master_, "1", "2"));
    EXPECT_FALSE(r::find_tips(master_, "3166107"));
    // Counted after the lookups, so a lookup that put default currencies back would show here.
    EXPECT_EQ(master_.scalar("select count(*) from strmonnaie").toInt(), 0);  // nothing added
}

TEST_F(FixedTables, KeysIgnoreLetterCaseAndTheFirstStoredRowWins) {
    // Without this, the installed CHF row would be stored first and win over the one inserted
    // below, and the count of three would be wrong.
    master_.execute("delete from strmonnaie");
    insert("insert into strmonnaie (mon_cle, mon_lib, mon_euro) values (?, ?, ?)", {"CHF", "Franc suisse", 0.9415});
    insert("insert into strmonnaie (mon_cle, mon_lib, mon_euro) values (?, ?, ?)", {"EUR", "Euro", 1.0});
    insert("insert into strmonnaie (mon_cle, mon_lib, mon_euro) values (?, ?, ?)", {"chf", "Doublon", 2.0});
    // The key is spelled exactly like the third row, yet the first must answer: 0.9415, not 2.0.
    // Preferring an exact match would fail here.
    const auto chf = r::find_currency(master_, "chf");
    ASSERT_TRUE(chf);
    EXPECT_EQ(chf->label, "Franc suisse");
    EXPECT_DOUBLE_EQ(chf->perEuro, 0.9415);
    const auto all = r::currencies(master_);
    // The listing keeps both spellings of the duplicate. A sort by code ignoring case would put
    // EUR third, not second.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].code, "EUR");  // stored order

    insert("insert into strpartips (cod_tips, lib_tips, ttc_tips) values (?, ?, ?)", {"ABC123", "TIPS", 12.5});
    const auto tips = r::find_tips(master_, "abc123");
    ASSERT_TRUE(tips);
    EXPECT_DOUBLE_EQ(tips->tariff, 12.5);
}

TEST_F(FixedTables, VatCodesAndAccounts) {
    insert("insert into strparfac (par1_cde, par1_tx, par1_cpt) values (?, ?, ?)", {"1", 20.0, "445710"});
    insert("insert into strparfac (par1_cde, par1_tx, par1_cpt) values (?, ?, ?)", {"8", 0.0, "411000"});
    ASSERT_TRUE(r::find_vat_code(master_, "1"));
    EXPECT_DOUBLE_EQ(r::find_vat_code(master_, "1")->rate, 20.0);
    EXPECT_FALSE(r::find_vat_code(master_, "2"));  // an invalid code; the others still answer
    const auto all = r::vat_codes(master_);
    // Exactly two rows, because the table starts empty. Code 8 is second both as stored and by
    // code, so this does not settle which order the listing follows.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].account, "411000");
    // Rates are percentages: 100 plus 5.5 % is 105.5, and 120 divided by 1.20 is 100.
    EXPECT_DOUBLE_EQ(r::with_vat(100, 5.5), 105.5);
    EXPECT_DOUBLE_EQ(r::without_vat(120, 20), 100);
}

TEST_F(FixedTables, DiscountsAndSpecialPricesAnswerEachForItsOwnKey) {
    // The two keys mirror each other, so swapping client class and article class in the lookup
    // would return 8 instead of 10. Class 2 is stored first, so finding class 1 at the head of the
    // list proves the sort.
    insert("insert into strparrem (rem_clt, rem_art, rem_rem) values (?, ?, ?)", {"2", "1", 8.0});
    insert("insert into strparrem (rem_clt, rem_art, rem_rem) values (?, ?, ?)", {"1", "2", 10.0});
    EXPECT_EQ(r::find_discount(master_, "1", "2"), 10.0);
    EXPECT_FALSE(r::find_discount(master_, "1", "1"));
    const auto all = r::discounts(master_);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].clientClass, "1");  // ordered by client class

    insert("insert into strtarifclt (tar_clt, tar_ref, tar_pvt) values (?, ?, ?)", {"000123", "HAN-CUP-52", 590.0});
    insert("insert into strtariffam (tar_clt, tar_fam, tar_pvt) values (?, ?, ?)", {"000123", "HAN", 980.0});
    EXPECT_EQ(r::find_client_price(master_, "000123", "han-cup-52"), 590.0);
    EXPECT_EQ(r::find_family_price(master_, "000123", "HAN"), 980.0);
    EXPECT_FALSE(r::find_client_price(master_, "000124", "HAN-CUP-52"));
    // A key that looks like SQL is only a value.
    EXPECT_FALSE(r::find_family_price(master_, "' or 1=1 --", "HAN"));
}

TEST_F(FixedTables, TheDemoCompanyHasItsReferenceData) {
    // The demo rows are written through the installation's paths, while the checks read through
    // the handle opened in SetUp, which must see them.
    r::fill_demo_fixed(inst_.paths());
    // "1" the reduced rate, "2" the normal rate, "3" the intermediate rate, each with the
    // account of its collected VAT.
    const struct {
        const char *code, *account;
        double rate;
    } vat[] = {{"1", "445712", 5.5}, {"2", "445710", 20.0}, {"3", "445713", 10.0}};
    for (const auto& v : vat) {
        ASSERT_TRUE(r::find_vat_code(master_, v.code)) << v.code;
        EXPECT_DOUBLE_EQ(r::find_vat_code(master_, v.code)->rate, v.rate) << v.code;
        // The rate is checked through the lookup, the account directly in its column.
        EXPECT_EQ(master_.scalar("select par1_cpt from strparfac where par1_cde = ?", {QString::fromLatin1(v.code)}).toString(),
                  QString::fromLatin1(v.account))
            << v.code;
    }
    EXPECT_EQ(r::find_currency(master_, "CHF")->label, "Franc suisse");
    // Counts all the demo codes, though only three are checked above: adding or removing one means
    // changing this number.
    EXPECT_EQ(r::vat_codes(master_).size(), 8u);
}

}  // namespace

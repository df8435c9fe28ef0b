/*
 * Checks that the criteria of the article listing become the right query and the right French
 * summary. Each case fills a fresh ArticleCriteria, build_article_selection turns it into SQL with
 * bound parameters, and run() executes that on a small database whose articles differ in the
 * fields being filtered. The references come back in the order of the query, so sorting is tested
 * together with filtering. Changing an article in SetUp can alter the expected result of several
 * cases at once.
 */
#include "master/artlist_selection.h"
#include "data/schema.h"
#include "tests/master/artlist_fixture.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <functional>

using namespace kv::master;
namespace fx = kv::test::artlist;

namespace {

class ArticleSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = kv::data::create_database(dir.filePath("mondrel.mdb"),
                                       *kv::data::registry().database("mondrel.mdb"));
        fx::add_article(db, "A100",
                        {{"art_typ", "F"},
                         {"art_hom", "O"},
                         {"art_ste", "O"},
                         {"art_aig", "O"},
                         {"art_cat", "L"},
                         {"art_fam", "HAN"},
                         {"art_fou", "000012"},
                         {"art_lpp", "3101234"},
                         {"art_li1", "TIGE FEMORALE"},
                         {"art_crp", "R1"},
                         {"art_anc", "A"},
                         {"art_ean", "3760001"}});
        // Differs from A100 in the filtered fields they both set, so one criterion is enough to
        // separate the two. Its barcode is an empty text, while C300 has none stored at all.
        fx::add_article(db, "B200",
                        {{"art_typ", "N"},
                         {"art_hom", "N"},
                         {"art_ste", "N"},
                         {"art_aig", "K"},
                         {"art_cat", "T"},
                         {"art_fam", "GEN"},
                         {"art_fou", "000034"},
                         {"art_tip", "T1"},
                         {"art_li1", "CUPULE"},
                         {"art_anc", "X"},
                         {"art_ean", ""}});
        fx::add_article(db, "C300",
                        {{"art_typ", "G"},
                         {"art_hom", "O"},
                         {"art_ste", "N"},
                         {"art_aig", "N"},
                         {"art_cat", "M"},
                         {"art_fam", "HAN"},
                         {"art_lpp", "MULTI"},
                         {"art_li1", "ANCILLAIRE"},
                         {"art_anc", "A"}});
        // Homologation and sterilisation are left unset here and on X'1, which shows how the
        // filters treat missing values.
        fx::add_article(db, "D400",
                        {{"art_typ", "F"}, {"art_aig", "T"}, {"art_li1", "BOITE"}, {"art_ean", ""}});
        // The quote in the reference would end a string literal early if the value were pasted
        // into the SQL.
        fx::add_article(db, "X'1", {{"art_li1", "ZZ"}});
    }

    // Executes the selection as built and collects the references without sorting them, so the
    // order comes from the SQL alone.
    QStringList run(const ArticleSelection& s) {
        QStringList refs;
        auto rs = db.openRecordset(s.sql, s.params);
        for (; !rs.eof(); rs.moveNext()) refs << rs.text("art_ref");
        return refs;
    }

    QTemporaryDir dir;
    kv::db::Database db;
};

// One row of the table: set changes the default criteria, and refs lists the expected articles in
// their expected order.
struct Case {
    const char* name;
    std::function<void(ArticleCriteria&)> set;
    const char* summary;
    QStringList refs;
};

TEST_F(ArticleSelectionTest, CriteriaSelectAndSummarise) {
    const Case cases[] = {
        {"defaults", [](ArticleCriteria&) {}, "Sélection :", {"A100", "B200", "C300", "D400", "X'1"}},
        {"one reference overrides everything",
         [](ArticleCriteria& c) {
             // The other three criteria contradict B200, which is of type N, family GEN and not
             // subject to homologation. Combined with the reference they would find nothing, so
             // getting B200 shows that they are ignored.
             c.ref = "B200";
             c.type = 0;
             c.family = "HAN";
             c.homologation = 0;
         },
         "Sélection : référence = 'B200' ",
         {"B200"}},
        {"reference with a quote is a value",
         [](ArticleCriteria& c) { c.ref = "X'1"; },
         "Sélection : référence = 'X'1' ",
         {"X'1"}},
        {"range start only",
         [](ArticleCriteria& c) { c.refFrom = "B"; },
         "Sélection : référence >= 'B' ",
         {"B200", "C300", "D400", "X'1"}},
        {"start above end",
         [](ArticleCriteria& c) {
             // The bounds are not swapped: both conditions go into the query as entered and no
             // reference satisfies them.
             c.refFrom = "C";
             c.refTo = "B";
         },
         "Sélection : référence >= 'C' et référence <= 'B' ",
         {}},
        {"homologation yes",
         [](ArticleCriteria& c) { c.homologation = 0; },
         "Sélection : Soumis à homologation ",
         {"A100", "C300"}},
        {"homologation no",
         [](ArticleCriteria& c) { c.homologation = 1; },
         "Sélection : Non soumis à homologation ",
         {"B200"}},
        {"sterilisation no",
         [](ArticleCriteria& c) { c.sterilisation = 1; },
         "Sélection : Non Soumis à stérilisation ",
         {"B200", "C300"}},
        {"graft", [](ArticleCriteria& c) { c.type = 2; }, "Sélection : Type Greffon ", {"C300"}},
        {"kind then category",
         [](ArticleCriteria& c) {
             // The two conditions are joined by "et" in the summary; B200 meets both, with K as
             // its kind and T as its category.
             c.kind = 1;
             c.category = 0;
         },
         "Sélection : Tenu en stock/Non Suivi et Cat.TIPS ",
         {"B200"}},
        {"boxes in table order",
         [](ArticleCriteria& c) {
             // Filled in a different order from the summary on purpose of the check: conditions
             // follow the builder's own order, starting with the family, not the order of
             // assignment.
             c.lpp = "3101234";
             c.supplier = "000012";
             c.commission = "R1";
             c.family = "HAN";
         },
         "Sélection : famille = 'HAN' et fournisseur = '000012' et commssion = 'R1' et code LPP = '3101234' ",
         {"A100"}},
        {"tips code",
         [](ArticleCriteria& c) { c.tips = "T1"; },
         "Sélection : code T.I.P.S. = 'T1' ",
         {"B200"}},
        {"by label",
         [](ArticleCriteria& c) { c.byLabel = true; },
         "Sélection :",
         {"C300", "D400", "B200", "A100", "X'1"}},
        {"JX without barcode",
         [](ArticleCriteria& c) {
             // Type 0 keeps A100 and D400, and the barcode choice then separates them: an empty
             // text counts as having none, so D400 remains.
             c.companyCode = "JX";
             c.type = 0;
             c.barcode = 1;
         },
         "Sélection : Type Fabriqué et Sans Gencode ",
         {"D400"}},
        {"JX with barcode",
         [](ArticleCriteria& c) {
             c.companyCode = "JX";
             c.type = 0;
             c.barcode = 0;
         },
         "Sélection : Type Fabriqué et Avec Gencode ",
         {"A100"}},
        {"barcode only for JX",
         [](ArticleCriteria& c) {
             // Same choices as the JX case, but for another company the barcode has no effect on
             // either the query or the summary.
             c.companyCode = "QX";
             c.type = 0;
             c.barcode = 1;
         },
         "Sélection : Type Fabriqué ",
         {"A100", "D400"}},
        {"JV ancillaries",
         [](ArticleCriteria& c) {
             // Choice 1 keeps B200, whose art_anc is X, and leaves out A100 and C300, which hold
             // A.
             c.companyCode = "JV";
             c.ancillary = 1;
         },
         "Sélection : Ancillaires",
         {"B200"}},
        {"ancillary choice ignored elsewhere",
         [](ArticleCriteria& c) {
             c.companyCode = "QX";
             c.ancillary = 1;
         },
         "Sélection :",
         {"A100", "B200", "C300", "D400", "X'1"}},
    };
    for (const auto& c : cases) {
        // Created anew in the loop, so nothing set by one case carries over to the next.
        ArticleCriteria criteria;
        c.set(criteria);
        const ArticleSelection s = build_article_selection(criteria);
        EXPECT_EQ(s.summary, QString::fromUtf8(c.summary)) << c.name;
        EXPECT_EQ(run(s), c.refs) << c.name;
        // One placeholder per parameter; with a different count the values could not be bound
        // correctly.
        EXPECT_EQ(s.sql.count('?'), s.params.size()) << c.name;
        // Typed values travel as parameters, never in the SQL text.
        for (const QVariant& v : s.params)
            if (v.toString().size() > 1) {
                // Values of one character are skipped above, since a letter such as B can occur in
                // the SQL text by chance.
                EXPECT_FALSE(s.sql.contains(v.toString())) << c.name;
            }
    }
}

TEST(ArticleSelection, SupplierCodeGetsLeadingZeros) {
    // Numeric codes are trimmed and filled with zeros to six digits, so " 12" becomes 000012. A
    // longer number, a code with letters and an empty text come back unchanged; padding the empty
    // one would turn a blank box into a real criterion.
    const std::pair<const char*, const char*> cases[] = {{"12", "000012"},  {"000012", "000012"},
                                                         {" 12", "000012"}, {"1234567", "1234567"},
                                                         {"AB1", "AB1"},    {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(pad_supplier_code(in), out) << in;
}

}  // namespace

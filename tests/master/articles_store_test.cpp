// The write paths and plain rules of the article card, without the window.
#include "master/artges_accounts.h"
#include "master/artges_store.h"
#include "tests/master/articles_fixture.h"

namespace a = kv::master::artges;
using kv::test::articles::CardTest;

namespace {

// The criteria are, in order, reference, name, family, one left empty throughout, supplier, LPP
// code and type. Values travel as bound parameters, never inside the SQL text.
TEST(ArticleSearch, CriteriaBecomeBoundConditions) {
    struct Case {
        a::SearchCriteria in;
        QString where;  // expected SQL between "from strarticle" and " order by "
        QVariantList params;
    };
    // The cleaning differs by field. A reference keeps its leading blank (" HAN" binds " HAN%")
    // while a name is trimmed. A % typed in the name stays a wildcard, and alone it gives no
    // condition. An underscore in the reference is escaped, so A_1 does not match AB1. Supplier 41
    // is padded to 000041, but AB1 is left as typed.
    const Case cases[] = {
        {{}, "", {}},
        {{" HAN", "", "", "", "", "", ""}, " where kv_fold(art_ref) like kv_fold(?) escape '\\'", {" HAN%"}},
        {{"", "%", "", "", "", "", ""}, "", {}},
        {{"", " %VIS ", "", "", "", "", ""}, " where kv_fold(art_li1) like kv_fold(?) escape '\\'", {"%VIS%"}},
        {{"", "VIS ", "", "", "", "", ""}, " where kv_fold(art_li1) like kv_fold(?) escape '\\'", {"VIS%"}},
        {{"", "", "", "", "41", "", ""}, " where art_fou = ?", {"000041"}},
        {{"", "", "", "", "AB1", "", ""}, " where art_fou = ?", {"AB1"}},
        {{"", "", "", "", "", "", "f"}, " where art_typ = ?", {"F"}},
        {{"A_1", "", "HA ", "", "", "31", ""},
         " where kv_fold(art_ref) like kv_fold(?) escape '\\' and kv_fold(art_fam) like kv_fold(?) escape '\\' and kv_fold(art_lpp) like kv_fold(?) escape '\\'",
         {"A\\_1%", "HA%", "31%"}},
    };
    // The unsorted text ends in " order by ", ready for a sort column to be appended; sql()
    // completes it with art_ref when none was chosen.
    for (const Case& c : cases) {
        const a::SearchQuery q = a::build_search(c.in);
        EXPECT_EQ(q.sqlWithoutSort, "select * from strarticle" + c.where + " order by ") << c.in.ref.toStdString();
        EXPECT_EQ(q.params, c.params);
        EXPECT_TRUE(q.sql().endsWith("order by art_ref"));
    }
    // The cleaned criteria come back beside the SQL, and they hold the plain value without the
    // added %: " HA " returns as "HA", although the bound value would be "HA%".
    const a::SearchQuery q = a::build_search({"", "  %VIS", " HA ", "", "41", " 31", "f"});
    EXPECT_EQ(q.cleaned.nom, "%VIS");
    EXPECT_EQ(q.cleaned.fam, "HA");
    EXPECT_EQ(q.cleaned.fournis, "000041");
    EXPECT_EQ(q.cleaned.lpp, "31");
    EXPECT_EQ(q.cleaned.typ, "F");
    EXPECT_EQ(a::list_column_field(1), "art_li1");
    // A column number without a field gives an empty name, not an error.
    EXPECT_EQ(a::list_column_field(8), "");
}

// The field list depends on the company's code and also on its name: two companies share the code
// QX here, yet only TAMBRIX gets art_li3. A field missing from the list is not written by a save.
TEST(ArticleFields, StoredPerCompany) {
    const QStringList other = a::card_fields({"KJ", "ORTHO SUD"});
    const QStringList qx = a::card_fields({"QX", "VELDRIN"});
    const QStringList tambrix = a::card_fields({"QX", "TAMBRIX"});
    for (const char* f : {"art_li3", "art_li1a", "art_refeq", "art_typste", "art_distri", "art_fab", "art_sfam"})
        EXPECT_FALSE(other.contains(f)) << f;
    EXPECT_TRUE(qx.contains("art_fab"));
    EXPECT_TRUE(qx.contains("art_sfam"));
    EXPECT_FALSE(qx.contains("art_li3"));
    for (const char* f : {"art_li3", "art_li3a", "art_refeq", "art_typste", "art_distri", "art_sfam"})
        EXPECT_TRUE(tambrix.contains(f)) << f;
    // contains() would not notice a repeated name, hence the count.
    EXPECT_EQ(tambrix.count("art_fab"), 1);
    // Pins the size of the plain list: adding or removing a common field changes this number.
    EXPECT_EQ(other.size(), 33);
}

TEST_F(CardTest, SaveStampsCreationOnceAndUpdateEveryTime) {
    // The lower-case values check that a save puts them in capitals, and art_li3 that a field
    // outside the company's list is dropped silently: it stays null and the save still succeeds.
    store("HAN-CUP", {{"art_li1", "cotyle d52"}, {"art_rem", "a"}, {"art_li3", "not for this company"}});
    EXPECT_EQ(article("HAN-CUP", "art_creation").toString(), "ADM");
    EXPECT_EQ(article("HAN-CUP", "art_dat_creation").toString(), "20250102");
    EXPECT_EQ(article("HAN-CUP", "art_dat_maj").toString(), "20250102");
    EXPECT_EQ(article("HAN-CUP", "art_li1").toString(), "COTYLE D52");
    EXPECT_EQ(article("HAN-CUP", "art_rem").toString(), "A");
    EXPECT_TRUE(article("HAN-CUP", "art_li3").isNull());

    const a::Company kj{"KJ", "ORTHO SUD"};
    // A modification by another user, on another day, moves art_maj and art_dat_maj only. Dates
    // are stored as year, month, day text, so 4 March 2025 reads 20250304.
    EXPECT_EQ(a::save_article(mondrel(), a::SaveMode::Modify, {{"art_ref", "HAN-CUP"}, {"art_li1", "x"}}, kj, "USR",
                              QDate(2025, 3, 4)),
              a::SaveOutcome::Saved);
    EXPECT_EQ(article("HAN-CUP", "art_creation").toString(), "ADM");
    EXPECT_EQ(article("HAN-CUP", "art_dat_creation").toString(), "20250102");
    EXPECT_EQ(article("HAN-CUP", "art_maj").toString(), "USR");
    EXPECT_EQ(article("HAN-CUP", "art_dat_maj").toString(), "20250304");
}

TEST_F(CardTest, RefusedSaveWritesNeitherArticleNorCodes) {
    store("HAN-CUP");
    const a::Company kj{"KJ", "ORTHO SUD"};
    const a::LppCodes codes{"3102170", "", "", "", ""};
    // Both refusals come back as outcomes, not exceptions: adding a reference that exists, then
    // modifying one that does not. Valid codes are passed each time, so an empty strartlpp proves
    // that the refusal also stopped them.
    EXPECT_EQ(a::save_article(mondrel(), a::SaveMode::Add, {{"art_ref", "HAN-CUP"}}, kj, "USR", QDate(2025, 1, 1), codes),
              a::SaveOutcome::AlreadyExists);
    EXPECT_EQ(a::save_article(mondrel(), a::SaveMode::Modify, {{"art_ref", "NONE"}}, kj, "USR", QDate(2025, 1, 1), codes),
              a::SaveOutcome::NotFound);
    EXPECT_EQ(count("select count(*) from strartlpp"), 0);
    EXPECT_EQ(count("select count(*) from strarticle"), 1);

    // Accepted: the codes are written with the article, and a second save rewrites the row.
    EXPECT_EQ(a::save_article(mondrel(), a::SaveMode::Modify, {{"art_ref", "HAN-CUP"}}, kj, "USR", QDate(2025, 1, 1), codes),
              a::SaveOutcome::Saved);
    // The five code positions are kept as given: the empty second one is not closed up, and
    // 3102170 reads back in third place. The row count stays at 1 because the save replaces the
    // former codes.
    EXPECT_EQ(a::save_article(mondrel(), a::SaveMode::Modify, {{"art_ref", "HAN-CUP"}}, kj, "USR", QDate(2025, 1, 1),
                              a::LppCodes{"3137021", "", "3102170", "", ""}),
              a::SaveOutcome::Saved);
    EXPECT_EQ(count("select count(*) from strartlpp"), 1);
    EXPECT_EQ(*a::read_lpp_codes(mondrel(), "HAN-CUP"), (a::LppCodes{"3137021", "", "3102170", "", ""}));
}

// Here the database itself refuses the row, which surfaces as DbError where the earlier refusals
// returned an outcome. The article and its codes must succeed or fail as one, so both tables are
// still empty afterwards.
TEST_F(CardTest, FailedSaveLeavesNothingHalfWritten) {
    const a::Company kj{"KJ", "ORTHO SUD"};
    // A reference longer than the field: the article row is refused, so the codes are not kept.
    EXPECT_THROW(a::save_article(mondrel(), a::SaveMode::Add, {{"art_ref", "REFERENCE-TROP-LONGUE"}}, kj, "USR",
                                 QDate(2025, 1, 1), a::LppCodes{"3102170", "", "", "", ""}),
                 kv::db::DbError);
    EXPECT_EQ(count("select count(*) from strartlpp"), 0);
    EXPECT_EQ(count("select count(*) from strarticle"), 0);
}

TEST_F(CardTest, DeletingAnArticleLeavesItsOtherRows) {
    store("HAN-KIT", {{"art_cat", "M"}, {"art_lpp", "MULTI"}});
    // store() passes no codes, so this modification is what creates the strartlpp row. The quote
    // below goes to another database, fouach.mdb.
    a::save_article(mondrel(), a::SaveMode::Modify, {{"art_ref", "HAN-KIT"}}, {"KJ", "X"}, "ADM", QDate(2025, 1, 1),
                    a::LppCodes{"3102170", "", "", "", ""});
    a::add_supplier_quote(fouach(), {"HAN-KIT", "000001", "ORTHOGENESE SA", "K1", 10.0, {}});
    // The result is the number of articles removed. Code that deletes an article must not count on
    // its LPP codes or supplier quotes going with it: both rows remain under the old reference.
    EXPECT_EQ(a::delete_article(mondrel(), "HAN-KIT"), 1);
    EXPECT_EQ(count("select count(*) from strarticle"), 0);
    EXPECT_EQ(count("select count(*) from strartlpp"), 1);
    EXPECT_EQ(fouach().scalar("select count(*) from strfouach").toInt(), 1);
}

TEST_F(CardTest, QuoteChangesApplyToTheRowOpened) {
    // Both quotes have the same article and supplier, so only the row id returned by
    // add_supplier_quote tells them apart. A change made by reference and supplier would touch
    // both, and the check that the first still reads R1 would fail.
    const auto f = fouach();
    const qint64 first = a::add_supplier_quote(f, {"HAN-CUP", "000001", "ORTHOGENESE SA", "R1", 10.0, {}});
    const qint64 second = a::add_supplier_quote(f, {"HAN-CUP", "000001", "ORTHOGENESE SA", "R2", 12.0, {}});
    EXPECT_TRUE(a::update_supplier_quote(f, second, "R2B", 13.5, {}));
    EXPECT_EQ(f.scalar("select fouach_code from strfouach where rowid = ?", {first}).toString(), "R1");
    EXPECT_EQ(f.scalar("select fouach_pa from strfouach where rowid = ?", {second}).toDouble(), 13.5);
    // An empty last argument is stored as null.
    EXPECT_TRUE(f.scalar("select fouach_mon from strfouach where rowid = ?", {second}).isNull());
    EXPECT_TRUE(a::delete_supplier_quote(f, second));
    // Once the row is gone, deleting or updating it returns false instead of throwing, so a caller
    // can tell that nothing was changed.
    EXPECT_FALSE(a::delete_supplier_quote(f, second));
    EXPECT_FALSE(a::update_supplier_quote(f, second, "X", 1, {}));
    EXPECT_EQ(f.scalar("select count(*) from strfouach").toInt(), 1);
}

TEST_F(CardTest, ManufacturingDataStoresBlanksAndStampsTheArticle) {
    store("GEN-ROT");
    a::Fabrique f;
    // Only these two fields are set; the date is an input mask nobody filled in. The others keep
    // their defaults, to show what an untouched field becomes.
    f.gmdn = "35667";
    f.datansm = "__/__/____";
    a::save_fabrique(mondrel(), "GEN-ROT", f, "USR", QDate(2025, 6, 7));
    const auto back = a::read_fabrique(mondrel(), "GEN-ROT");
    ASSERT_TRUE(back);
    // Untouched texts come back as one space and cdm as "0", so a reader must not test them for
    // emptiness to know whether they were filled in.
    EXPECT_EQ(back->memospec, " ");
    EXPECT_EQ(back->refcontrat, " ");
    EXPECT_EQ(back->cdm, "0");
    EXPECT_EQ(back->vente, "");  // never chosen: left null
    // The data sit in strfabrique, but the save also stamps the article's own row with the user
    // and the date.
    EXPECT_EQ(article("GEN-ROT", "art_maj").toString(), "USR");
    EXPECT_EQ(article("GEN-ROT", "art_dat_maj").toString(), "20250607");
    f.vente = "R";
    a::save_fabrique(mondrel(), "GEN-ROT", f, "USR", QDate(2025, 6, 7));
    // Saving again for the same reference rewrites its row.
    EXPECT_EQ(count("select count(*) from strfabrique"), 1);
    EXPECT_EQ(a::read_fabrique(mondrel(), "GEN-ROT")->vente, "R");
}

TEST_F(CardTest, MaterialsAreListedOncePerReference) {
    // The rows run in order on one database: the third is refused because the second added the
    // same pair. The fourth shows that the same code is free under another reference. No article
    // is stored first, so add_material does not require one.
    const struct {
        const char* ref;
        const char* code;
        a::MaterialOutcome outcome;
    } cases[] = {
        {"GEN-ROT", "000", a::MaterialOutcome::Ignored},
        {"GEN-ROT", "TIT", a::MaterialOutcome::Added},
        {"GEN-ROT", "TIT", a::MaterialOutcome::AlreadyListed},
        {"HAN-CUP", "TIT", a::MaterialOutcome::Added},
        {"GEN-ROT", "XYZ", a::MaterialOutcome::UnknownCode},
    };
    for (const auto& c : cases) EXPECT_EQ(a::add_material(mondrel(), c.ref, c.code), c.outcome) << c.code;
    EXPECT_EQ(count("select count(*) from strmateriaux"), 2);
    // The label comes from the seeded TIT row; the call passes only a reference and a code.
    EXPECT_EQ(mondrel().scalar("select mat_lib from strmateriaux where mat_ref = 'GEN-ROT'").toString(), "Titane");
}

// account_box turns a box and a company into a rule, and check_account applies it to the chart of
// accounts, returning a message when it refuses. An account must both exist and start with the
// right digit: 707100 exists but is refused for ACH, while 601 starts well but is not in the
// chart.
TEST_F(CardTest, AccountChecksByBoxAndCompany) {
    const auto compta = inst_->open("compta.mdb");
    // Stands for "accepted" on both sides of the comparison: value_or() gives it when there is no
    // message, and a nullptr in the table becomes it too.
    const QString none;
    const struct {
        const char* box;
        const char* company;
        const char* account;
        const char* message;  // nullptr = accepted
    } cases[] = {
        {"VEN", "KJ", "707100", nullptr},
        {"VEN", "KJ", "", "Cette imputation comptable VENTE n'existe pas"},
        {"VTE", "KJ", "607100", "Cette imputation comptable VENTE EXPORT n'existe pas"},
        {"ACH", "KJ", "707100", "Cette imputation comptable ACHAT n'existe pas"},
        {"ACH", "KJ", "601", "Cette imputation comptable ACHAT n'existe pas"},
        {"ACH", "KJ", "607100", nullptr},
        {"STK", "JV", "300000", nullptr},
        {"STK", "JV", "707100", "Cette imputation comptable STOCK n'existe pas"},
        {"STK", "QX", "300000", "Cette imputation comptable Intracomm n'existe pas"},
        {"STK", "QX", "709999", "Cette imputation comptable STOCK n'existe pas"},
        {"STK", "KJ", "707200", nullptr},
        {"MON", "KJ", "300000", "Cette imputation comptable VENTE n'existe pas"},
    };
    // The stock box varies by company: 300000 passes for JV, while KJ takes 707200. For QX the
    // wording also tells the causes apart: 300000, with the wrong first digit, names Intracomm,
    // whereas 709999, absent from the chart, names STOCK.
    for (const auto& c : cases) {
        const auto box = a::account_box(c.box, c.company);
        const auto refused = a::check_account(compta, box, c.account);
        EXPECT_EQ(refused.value_or(none), c.message ? QString::fromUtf8(c.message) : none) << c.box << " " << c.account;
    }
    // The picker follows the same split, offering accounts in 3 for JX and in 7 for KJ.
    EXPECT_EQ(a::account_box("STK", "JX").pickerClass, u'3');
    EXPECT_EQ(a::account_box("STK", "KJ").pickerClass, u'7');
}

}  // namespace

namespace {

// The totals are tied to the demo list: adding an article or a quote there means changing 14, 8 or
// 15 here, including the repeated checks after the second run.
TEST_F(CardTest, DemoArticlesGoThroughTheCardsWritePaths) {
    kv::master::fill_demo_articles(inst_->paths());
    EXPECT_EQ(count("select count(*) from strarticle"), 14);
    EXPECT_EQ(count("select count(*) from strarticle where art_aig = 'O'"), 8);
    // The creation stamps are the trace of save_article; rows inserted by plain SQL would lack
    // them.
    EXPECT_EQ(count("select count(*) from strarticle where art_creation = 'ADM' and art_dat_creation <> ''"), 14);
    // An article with several LPP codes holds MULTI in art_lpp, and the codes themselves are in
    // strartlpp, in order and padded with empty positions up to five.
    EXPECT_EQ(*a::read_lpp_codes(mondrel(), "HAN-KIT-52"), (a::LppCodes{"3102170", "3137021", "", "", ""}));
    EXPECT_EQ(article("HAN-KIT-52", "art_lpp").toString(), "MULTI");
    EXPECT_EQ(*a::read_lpp_codes(mondrel(), "GEN-KIT-T3"), (a::LppCodes{"3184480", "3162520", "3117433", "", ""}));
    EXPECT_EQ(article("HAN-CIM-40", "art_tip").toString(), "CIM-G40-ATB");
    EXPECT_EQ(article("HAN-CUP-52", "art_cpta").toString(), "607100");
    EXPECT_EQ(fouach().scalar("select count(*) from strfouach").toInt(), 15);
    EXPECT_EQ(fouach().scalar("select fouach_nom from strfouach where fouach_fou = '000001' limit 1").toString(),
              "ORTHOGENESE SA");
    EXPECT_TRUE(a::read_fabrique(mondrel(), "GEN-ROT-35"));
    EXPECT_EQ(count("select count(*) from strmateriaux where mat_ref = 'GEN-ROT-35'"), 1);  // TIT; PEK not listed here
    kv::master::fill_demo_articles(inst_->paths());  // a second run adds nothing
    EXPECT_EQ(count("select count(*) from strarticle"), 14);
    EXPECT_EQ(fouach().scalar("select count(*) from strfouach").toInt(), 15);
}

}  // namespace

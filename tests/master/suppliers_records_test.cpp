// The supplier write paths and the selection, without the window.
#include "tests/master/suppliers_fixture.h"

using namespace kv::master::suppliers;
using kv::test::suppliers::SupplierCompany;

// Surrounding spaces are dropped and a number is padded with zeros on the left. Text with letters
// is left alone, and an empty code stays empty, so a blank box does not become "000000".
TEST(SupplierCode, SixDigits) {
    const std::pair<QString, QString> cases[] = {
        {"12", "000012"}, {"000123", "000123"}, {" 7 ", "000007"}, {"", ""}, {"AB12", "AB12"},
        {"123456", "123456"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(six_digits(in), out) << in.toStdString();
}

TEST(SupplierSelection, SortFieldComesFromTheFixedList) {
    EXPECT_EQ(sort_field(0), "fou_cod");
    EXPECT_EQ(sort_field(1), "fou_nom");
    EXPECT_EQ(sort_field(5), "fou_tel1");
    EXPECT_EQ(sort_field(8), "fou_abr");
    // An index outside the list, too high or negative, falls back to the code column.
    EXPECT_EQ(sort_field(9), "fou_cod");
    EXPECT_EQ(sort_field(-1), "fou_cod");
    // The sort column is pasted into the SQL, as a column name cannot be bound. A text that is not
    // one of the known columns is therefore replaced by fou_cod.
    EXPECT_EQ(selection_sql({}, QStringLiteral("fou_nom; drop table strfournis")),
              "select * from strfournis order by fou_cod");
}

using SupplierRecords = SupplierCompany;

// Gaps are not filled: with 000003 and 000010 in the table, the next code is 000011. A code that
// is not a number, such as ABC, does not count.
TEST_F(SupplierRecords, NextFreeCodeIsTheHighestOfTheTablePlusOne) {
    EXPECT_EQ(next_free_code(db), "000001");  // "000000" means no supplier elsewhere
    addSupplier("000010", "ZENITH");
    addSupplier("000003", "ALPHA");
    addSupplier("ABC", "NON NUMERIQUE");
    EXPECT_EQ(next_free_code(db), "000011");
}

// The code selects by its beginning: "00012" finds 000120 but not 000012. A leading % lets the
// name match anywhere, and the rest is trimmed, so "% dur " looks for "dur". A % in another place
// is an ordinary character, which is why "DU%" finds nothing. When both are given, both must
// match.
TEST_F(SupplierRecords, SelectionByCodeAndName) {
    addSupplier("000001", "DUPONT MEDICAL");
    addSupplier("000002", "ORTHO DURAND");
    addSupplier("000012", "dumas implants");
    addSupplier("000120", "L'ORTHOPEDISTE");
    struct Case {
        QString code, name;
        QStringList expected;
    };
    const Case cases[] = {
        {"", "", {"000001", "000002", "000012", "000120"}},
        {"", "DU", {"000001", "000012"}},            // beginning, case not regarded
        {"", "%du", {"000001", "000002", "000012"}},  // anywhere
        {"", "%", {"000001", "000002", "000012", "000120"}},
        {"", "% dur ", {"000002"}},
        {"00012", "", {"000120"}},
        {"0000", "DU", {"000001", "000012"}},
        {"", "l'or", {"000120"}},                     // a quote is matched as itself
        {"", "DU%", {}},
    };
    for (const Case& c : cases) {
        const Selection sel = build_selection(c.code, c.name);
        QStringList got;
        for (auto rs = db.openRecordset(selection_sql(sel, "fou_cod"), sel.params); !rs.eof(); rs.moveNext())
            got << rs.text("fou_cod");
        EXPECT_EQ(got, c.expected) << c.code.toStdString() << " / " << c.name.toStdString();
    }
}

// For a company code outside the list, adding leaves the column null and modifying leaves the
// stored value as it was.
TEST_F(SupplierRecords, AbbreviationIsWrittenOnlyForQxKjCh) {
    Supplier s;
    s.cod = "12";
    s.nom = "ALPHA";
    s.abr = "AL";
    EXPECT_EQ(add_supplier(db, s, "JV"), SaveResult::Saved);
    EXPECT_TRUE(raw("000012", "fou_abr").isNull());
    EXPECT_EQ(add_supplier(db, s, "QX"), SaveResult::CodeExists);  // "12" is "000012"

    // ZZ differs from the AL held in s, so the checks below can tell a column that was written
    // from one that was skipped.
    db.execute("update strfournis set fou_abr = 'ZZ'");
    s.cod = "000012";
    EXPECT_EQ(modify_supplier(db, s, "JV"), SaveResult::Saved);
    EXPECT_EQ(field("000012", "fou_abr"), "ZZ");
    EXPECT_EQ(modify_supplier(db, s, "CH"), SaveResult::Saved);
    EXPECT_EQ(field("000012", "fou_abr"), "AL");
    // Modifying does not create a missing supplier; it reports the code as missing.
    s.cod = "000099";
    EXPECT_EQ(modify_supplier(db, s, "QX"), SaveResult::CodeMissing);
}

// A supplier that still has articles can go only if another existing supplier takes them over.
// Replacement codes are completed to six digits before they are compared, so "1" is the deleted
// supplier itself and "2" is 000002. The three refusals leave both tables unchanged.
TEST_F(SupplierRecords, DeletionWithReplacement) {
    struct Case {
        const char* replacement;
        DeleteResult result;
        QStringList codesAfter, articlesAfter;
    };
    const QStringList before = {"000001", "000002"};
    // Sorted by reference, GENOU-01 comes first, and it belongs to 000002.
    const QStringList articlesBefore = {"000002", "000001", "000001"};  // by reference
    const Case cases[] = {
        {"", DeleteResult::NeedsReplacement, before, articlesBefore},
        {"1", DeleteResult::ReplacementSame, before, articlesBefore},
        {"000077", DeleteResult::ReplacementUnknown, before, articlesBefore},
        {"2", DeleteResult::Deleted, {"000002"}, {"000002", "000002", "000002"}},
    };
    for (const Case& c : cases) {
        // The last case really deletes, so each pass rebuilds both tables to start from the same
        // rows.
        db.execute("delete from strfournis");
        db.execute("delete from strarticle");
        addSupplier("000001", "ALPHA");
        addSupplier("000002", "BETA");
        addArticle("HANCHE-01", "000001");
        addArticle("HANCHE-02", "000001");
        addArticle("GENOU-01", "000002");
        EXPECT_EQ(delete_supplier(db, "000001", c.replacement), c.result) << c.replacement;
        EXPECT_EQ(codes(), c.codesAfter) << c.replacement;
        EXPECT_EQ(articleSuppliers(), c.articlesAfter) << c.replacement;
    }
    // These two lines rely on the last case of the loop: 000001 is gone, and 000002 now holds the
    // three articles.
    EXPECT_EQ(delete_supplier(db, "000001"), DeleteResult::NotFound);
    EXPECT_EQ(delete_supplier(db, "000002"), DeleteResult::NeedsReplacement);
}

TEST_F(SupplierRecords, DeletionIsOneTransaction) {
    addSupplier("000001", "ALPHA");
    addSupplier("000002", "BETA");
    addArticle("HANCHE-01", "000001");
    // The supplier row cannot be removed: the articles already moved must come back.
    db.execute("create trigger keep before delete on strfournis begin select raise(abort, 'verrou'); end");
    // A database failure leaves as an exception, not as a DeleteResult, and it must undo the
    // article update made in the same call.
    EXPECT_THROW(delete_supplier(db, "000001", "000002"), kv::db::DbError);
    EXPECT_EQ(articleSuppliers(), QStringList{"000001"});
    EXPECT_EQ(codes(), (QStringList{"000001", "000002"}));
}

// Table definitions and the refusals that the declared sizes and flags enforce on write.

#include "tests/platform/db/db_fixture.h"

#include <QProcess>
#include <QStandardPaths>

namespace kv::db::test {
namespace {

// Compares what a declaration sets on a field, one attribute at a time, so that a definition read
// back can be checked against the declared one.
bool same(const FieldDef& a, const FieldDef& b) {
    return a.name == b.name && a.type == b.type && a.size == b.size &&
           a.allowZeroLength == b.allowZeroLength && a.required == b.required;
}

// Creates a table with seven field types, appends one more field, then reads the definition back
// from the database and compares the two. The refusals at the end cover names already taken and
// tables that do not exist.
TEST_F(DbTest, EveryTypeAndFlagReadsBackAsDeclared) {
    Database d = make();
    const TableDef t{"strarticle",
                     {{"art_ref", FieldType::Text, 15, false, true},
                      {"art_lib", FieldType::Text, 40, true, false},
                      {"art_libre", FieldType::Text, 0, true, false},
                      {"art_note", FieldType::Memo, 0, false, false},
                      {"art_px", FieldType::Double, 0, true, false},
                      {"art_qte", FieldType::Long, 0, true, true},
                      {"art_nb", FieldType::Integer, 0, true, false},
                      {"art_actif", FieldType::Boolean, 0, true, false},
                      {"art_mt", FieldType::Currency, 0, true, false}},
                     {{"idx_art_ref", {"art_ref"}, true}, {"idx_art_lib_px", {"art_lib", "art_px"}, false}}};
    d.createTable(t);
    d.appendField("strarticle", {"art_refeq", FieldType::Text, 20, false, false});

    const TableDef back = d.tableDef("STRARTICLE");  // table names ignore case, as SQLite's do
    EXPECT_EQ(back.name, "strarticle");
    ASSERT_EQ(back.fields.size(), t.fields.size() + 1);
    for (size_t i = 0; i < t.fields.size(); ++i) EXPECT_TRUE(same(back.fields[i], t.fields[i])) << i;
    EXPECT_TRUE(same(back.fields.back(), {"art_refeq", FieldType::Text, 20, false, false}));
    ASSERT_EQ(back.indexes.size(), 2u);
    // The indexes come back in another order than declared: idx_art_lib_px, declared second, is
    // first here, so an index is to be looked for by name and not by its declared position.
    EXPECT_EQ(back.indexes[0].name, "idx_art_lib_px");
    EXPECT_EQ(back.indexes[0].fields, QStringList({"art_lib", "art_px"}));
    EXPECT_FALSE(back.indexes[0].unique);
    EXPECT_TRUE(back.indexes[1].unique);

    // The probe of the schema upgrade compares field names exactly.
    EXPECT_TRUE(back.hasField("art_refeq"));
    EXPECT_FALSE(back.hasField("ART_REFEQ"));

    EXPECT_EQ(d.tableNames(), QStringList{"strarticle"});
    EXPECT_EQ(d.scalar("PRAGMA journal_mode").toString(), "delete");  // never WAL: shared folders
    EXPECT_EQ(error_of([&] { d.createTable(t); }), err::TableExists);
    // A field name is taken whatever its case, "ART_LIB" against "art_lib", even though hasField()
    // compares exactly.
    EXPECT_EQ(error_of([&] { d.appendField("strarticle", {"ART_LIB", FieldType::Memo}); }), err::FieldExists);
    EXPECT_EQ(error_of([&] { d.appendField("strabsente", {"x", FieldType::Memo}); }), err::TableNotFound);
    // tableDef() reports a missing table as ItemNotFound, where appendField() reports
    // TableNotFound.
    EXPECT_EQ(error_of([&] { d.tableDef("strabsente"); }), err::ItemNotFound);
    EXPECT_EQ(error_of([&] { d.createIndex("strarticle", {"idx_art_ref", {"art_lib"}, false}); }), err::IndexExists);
}

TEST_F(DbTest, FilesOpenInTheSqliteShellWithTheirChecks) {
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) GTEST_SKIP() << "no sqlite3 shell";
    // The Database is a temporary, destroyed at the end of this statement and so before the shell
    // starts on the same file.
    make().createTable({"strparam", {{"par_login", FieldType::Text, 6, false, false}}});
    QProcess p;
    // The three statements reach the shell as one argument and run in order. The count finds
    // 'admin' under 'ADMIN' and prints 1, and the empty text is refused, so the collation and the
    // checks are held by the file itself and not by this program's code.
    p.start(shell, {file("base.mdb"), "insert into strparam values ('admin');"
                                      "select count(*) from strparam where par_login = 'ADMIN';"
                                      "insert into strparam values ('');"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), "1");
    EXPECT_TRUE(p.readAllStandardError().contains("kvnz_par_login"));
}

// createTable() is all or nothing: the index names a field the table lacks, and the failure leaves
// no table behind.
TEST_F(DbTest, TableWithAFailingIndexIsNotCreated) {
    Database d = make();
    const TableDef t{"strx", {{"a", FieldType::Text, 5}}, {{"idx", {"absent"}, false}}};
    EXPECT_EQ(error_of([&] { d.createTable(t); }), err::ItemNotFound);
    EXPECT_FALSE(d.hasTable("strx"));
}

// Starts each test with one stored row, 'admin', in a table whose fields carry the limits under
// test: a size, a refused empty text, a required value, a unique key. A refused insert then shows
// as a count that stays at 1.
class RefusalTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        d = make();
        d.createTable({"strparam",
                       {{"par_login", FieldType::Text, 6, false, true},
                        {"par_lib", FieldType::Text, 10, true, false},
                        {"par_note", FieldType::Memo, 0, false, false}},
                       {{"idx_login", {"par_login"}, true}}});
        d.execute("insert into strparam (par_login, par_lib) values ('admin', 'Admin')");
    }
    int rows() const { return d.scalar("select count(*) from strparam").toInt(); }
    Database d;
};

TEST_F(RefusalTest, EachRefusalHasItsNumberAndWritesNothing) {
    struct Case {
        const char* what;
        QVariant login, lib, note;
        int expected;
        const char* field;
    };
    // Each case breaks one rule and names the field that breaks it. "toolong" has 7 characters
    // against 6; "ADMIN" meets the stored 'admin' in the unique index. In the last case six é fill
    // par_login exactly, though they take 12 bytes in UTF-8, so the refusal falls on par_lib and
    // its limit of 10.
    const Case cases[] = {
        {"text longer than its size", "toolong", "x", QVariant(), err::FieldTooSmall, "par_login"},
        {"empty text refused", "", "x", QVariant(), err::ZeroLength, "par_login"},
        {"a null QString is an empty text, not NULL", QString(), "x", QVariant(), err::ZeroLength, "par_login"},
        {"empty memo refused", "bob", "x", "", err::ZeroLength, "par_note"},
        {"required left null", QVariant(), "x", QVariant(), err::ValueRequired, "par_login"},
        {"duplicate key, whatever the case", "ADMIN", "x", QVariant(), err::DuplicateKey, "par_login"},
        {"size counts characters, not bytes", "éééééé", "ééééééééééé", QVariant(), err::FieldTooSmall, "par_lib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the first error found below belongs to this case and not
        // to the one before.
        clear_engine_errors();
        QString text;
        // Through a statement...
        EXPECT_EQ(error_of([&] {
                      d.execute("insert into strparam (par_login, par_lib, par_note) values (?, ?, ?)",
                                {c.login, c.lib, c.note});
                  }, &text),
                  c.expected);
        EXPECT_TRUE(text.contains(c.field)) << text.toStdString();
        ASSERT_FALSE(engine_errors().empty());
        EXPECT_EQ(engine_errors().front().number, c.expected);
        // ...and through a recordset.
        Recordset rs = d.openRecordset("select * from strparam");
        rs.addNew();
        rs.setValue("par_login", c.login);
        rs.setValue("par_lib", c.lib);
        rs.setValue("par_note", c.note);
        EXPECT_EQ(error_of([&] { rs.update(); }), c.expected);
        // The refused row is counted neither by the recordset nor in the table, which still holds
        // 'admin' alone.
        EXPECT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rows(), 1);
    }
    // The limits themselves are accepted; an empty text is allowed where the flag allows it.
    d.execute("insert into strparam (par_login, par_lib) values (?, ?)", {"éééééé", ""});
    EXPECT_EQ(rows(), 2);
}

TEST_F(RefusalTest, RefusedEditKeepsTheStoredRow) {
    QString text;
    Recordset rs = d.openRecordset("select * from strparam where par_login = ?", {"admin"});
    rs.edit();
    // 14 characters against the 10 of par_lib.
    rs.setValue("par_lib", "Administrateur");
    EXPECT_EQ(error_of([&] { rs.update(); }, &text), err::FieldTooSmall);
    EXPECT_EQ(text, QString::fromUtf8("Le champ « par_lib » est trop petit pour accepter la quantité de "
                                      "données que vous tentez d'ajouter."));
    EXPECT_EQ(d.scalar("select par_lib from strparam").toString(), "Admin");
    EXPECT_TRUE(rs.editing());  // as the engine does: correct the value or cancel
    rs.cancelUpdate();
    EXPECT_EQ(rs.text("par_lib"), "Admin");
}

TEST_F(RefusalTest, TextComparesWithoutRegardToCase) {
    Recordset rs = d.openRecordset("select * from strparam where par_login = ?", {"ADMIN"});
    ASSERT_EQ(rs.recordCount(), 1);
    // The comparison ignores case, but the text comes back as it was stored.
    EXPECT_EQ(rs.text("par_login"), "admin");
    EXPECT_EQ(d.scalar("select count(*) from strparam where par_lib like 'ADM%'").toInt(), 1);
}

TEST_F(RefusalTest, BoundValuesAreStoredVerbatim) {
    const QString nasty = "O'Brien\"; DROP TABLE strparam; -- ? :x";
    // Named placeholders take the values in the order of their first appearance, :l, :b, :n; a
    // name used twice, as :n in the query below, takes a single value.
    d.execute("insert into strparam (par_login, par_lib, par_note) values (:l, :b, :n)", {"o'b", "?:x'--", nasty});
    Recordset rs = d.openRecordset("select * from strparam where par_note = :n or par_lib = :n", {nasty});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("par_login"), "o'b");
    EXPECT_EQ(rs.text("par_lib"), "?:x'--");
    EXPECT_EQ(rs.text("par_note"), nasty);
    rs.edit();
    rs.setValue("par_lib", "'); --");
    rs.update();
    EXPECT_EQ(d.scalar("select par_lib from strparam where par_login = ?", {"O'B"}).toString(), "'); --");
    EXPECT_EQ(d.scalar("select count(*) from strparam where par_lib in ('?', ':b')").toInt(), 0);  // literals, not parameters

    // Too few values and too many have different numbers: one value for two placeholders is
    // TooFewParameters, one value for none is InvalidArgument.
    EXPECT_EQ(error_of([&] { d.execute("update strparam set par_lib = ? where par_login = ?", {"x"}); }),
              err::TooFewParameters);
    EXPECT_EQ(error_of([&] { d.scalar("select count(*) from strparam", {"x"}); }), err::InvalidArgument);
}

}  // namespace
}  // namespace kv::db::test

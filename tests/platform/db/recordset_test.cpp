// Recordsets: navigation at the edges, writes through a single-table recordset, read-only
// queries, values and their types, transactions.

#include "tests/platform/db/db_fixture.h"

namespace kv::db::test {
namespace {

// Gives each test its own database handle and an empty strclient, so the expected counts and
// positions start from no rows. Rows go in through plain statements with add() and are then read
// and written through recordsets on d.
class RecordsetTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        d = make();
        d.createTable({"strclient",
                       {{"clt_code", FieldType::Text, 6, false, true},
                        {"clt_nom", FieldType::Text, 30},
                        {"clt_ca", FieldType::Double}}});
        d.createTable({"strzone", {{"zon_code", FieldType::Text, 3}, {"zon_lib", FieldType::Text, 20}}});
    }
    // An argument left out stays an invalid QVariant, which is bound as NULL: add("A") stores 'A',
    // NULL, NULL.
    void add(const QString& code, const QVariant& nom = QVariant(), const QVariant& ca = QVariant()) {
        d.execute("insert into strclient (clt_code, clt_nom, clt_ca) values (?, ?, ?)", {code, nom, ca});
    }
    Database d;
};

// With no rows, eof() and bof() are true together and the position is -1. moveFirst() and
// moveLast() are accepted and change nothing, whereas relative moves, reads and writes need a
// current record and are refused with the same number.
TEST_F(RecordsetTest, EmptyRecordset) {
    Recordset rs = d.openRecordset("select * from strclient");
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    rs.moveFirst();
    rs.moveLast();
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_EQ(error_of([&] { rs.moveNext(); }), err::NoCurrentRecord);
    EXPECT_EQ(error_of([&] { rs.movePrevious(); }), err::NoCurrentRecord);
    EXPECT_EQ(error_of([&] { rs.value("clt_code"); }), err::NoCurrentRecord);
    EXPECT_EQ(error_of([&] { rs.edit(); }), err::NoCurrentRecord);
    EXPECT_EQ(error_of([&] { rs.deleteCurrent(); }), err::NoCurrentRecord);
    ASSERT_FALSE(engine_errors().empty());
    EXPECT_EQ(engine_errors().front().number, err::NoCurrentRecord);
}

// The cursor can stand before and after the row as well as on it, and each end is left by a move
// in the opposite direction: row, eof, row, bof, row.
TEST_F(RecordsetTest, SingleRowEdges) {
    add("A");
    Recordset rs = d.openRecordset("select * from strclient");
    EXPECT_FALSE(rs.eof() || rs.bof());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(error_of([&] { rs.text("clt_code"); }), err::NoCurrentRecord);
    EXPECT_EQ(error_of([&] { rs.moveNext(); }), err::NoCurrentRecord);
    rs.movePrevious();
    EXPECT_EQ(rs.text("clt_code"), "A");
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(error_of([&] { rs.movePrevious(); }), err::NoCurrentRecord);
    rs.moveNext();
    EXPECT_EQ(rs.text("clt_code"), "A");
}

TEST_F(RecordsetTest, DeletedRowStaysCurrentUntilTheNextMove) {
    for (const char* c : {"A", "B", "C"}) add(c);
    Recordset rs = d.openTable("strclient");
    rs.moveNext();
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), 2);
    // The cursor stands on the gap left by B, which is neither end: eof() alone does not tell
    // whether the current row can be read.
    EXPECT_FALSE(rs.eof() || rs.bof());
    EXPECT_EQ(error_of([&] { rs.text("clt_code"); }), err::NoCurrentRecord);
    EXPECT_EQ(error_of([&] { rs.deleteCurrent(); }), err::NoCurrentRecord);
    rs.moveNext();
    EXPECT_EQ(rs.text("clt_code"), "C");
    rs.movePrevious();
    EXPECT_EQ(rs.text("clt_code"), "A");

    // The usual loop deletes every row.
    rs.moveFirst();
    // deleteCurrent() does not advance, so moveNext() is needed on each turn and skips no row;
    // without it the second deleteCurrent() would raise NoCurrentRecord. A and C are left here, so
    // the loop turns twice.
    while (!rs.eof()) {
        rs.deleteCurrent();
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_EQ(d.scalar("select count(*) from strclient").toInt(), 0);
}

TEST_F(RecordsetTest, AddNewKeepsThePositionAndAppendsTheRow) {
    for (const char* c : {"A", "B"}) add(c);
    Recordset rs = d.openRecordset("select * from strclient order by clt_code");
    rs.moveNext();
    rs.addNew();
    EXPECT_TRUE(rs.value("clt_nom").isNull());
    rs.setValue("clt_code", "0");  // sorts first, but stays at the end until a requery
    rs.setValue("clt_ca", "2.5");
    rs.update();
    EXPECT_FALSE(rs.editing());
    // update() comes back to the row that was current before addNew(); the new row is reached with
    // moveToLastModified().
    EXPECT_EQ(rs.text("clt_code"), "B");
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveToLastModified();
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_EQ(rs.text("clt_code"), "0");
    EXPECT_EQ(rs.value("clt_ca").typeId(), QMetaType::Double);  // as stored, not as given
    EXPECT_DOUBLE_EQ(rs.number("clt_ca"), 2.5);
    EXPECT_GT(rs.rowId(), 0);

    // Running the query again applies its order by, which puts "0" before "A" and "B", and sets
    // the cursor on the first row.
    rs.requery();
    EXPECT_EQ(rs.absolutePosition(), 0);
    EXPECT_EQ(rs.text("clt_code"), "0");
}

// The position kept by addNew() is here the end of an empty recordset: after update() there is one
// row but still no current one, so a caller must move before reading.
TEST_F(RecordsetTest, AddNewOnAnEmptyRecordset) {
    Recordset rs = d.openRecordset("select * from strclient");
    rs.addNew();
    rs.setValue("clt_code", "A");
    rs.update();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.text("clt_code"), "A");
}

TEST_F(RecordsetTest, EditWritesOnlyTheChangedFields) {
    add("A", "Dupont", 10.0);
    Recordset rs = d.openRecordset("select clt_code, clt_nom, clt_ca from strclient where clt_code = ?", {"a"});
    ASSERT_EQ(rs.recordCount(), 1);
    // Another workstation changes the name meanwhile.
    Database other = Database::open(d.path());
    other.execute("update strclient set clt_nom = 'Durand'");
    rs.edit();
    EXPECT_EQ(rs.text("clt_nom"), "Dupont");  // the edit buffer
    rs.setValue("clt_ca", 12.5);
    rs.update();
    // Had update() written the whole row back, the "Dupont" still held by the recordset would have
    // replaced "Durand"; only clt_ca was set, so only clt_ca is written.
    EXPECT_EQ(d.scalar("select clt_nom from strclient").toString(), "Durand");
    EXPECT_DOUBLE_EQ(d.scalar("select clt_ca from strclient").toDouble(), 12.5);

    // A row deleted elsewhere cannot be updated.
    other.execute("delete from strclient");
    // edit() still succeeds, because the recordset works on the row it has already read; the
    // missing row is found when update() writes.
    rs.edit();
    rs.setValue("clt_nom", "X");
    EXPECT_EQ(error_of([&] { rs.update(); }), err::RecordDeleted);
}

TEST_F(RecordsetTest, WritesNeedAnEditAndAnUpdatableRecordset) {
    add("A");
    d.execute("insert into strzone values ('A', 'Nord')");
    Recordset rs = d.openRecordset("select * from strclient");
    EXPECT_EQ(error_of([&] { rs.update(); }), err::NoEditInProgress);
    EXPECT_EQ(error_of([&] { rs.setValue("clt_nom", "x"); }), err::NoEditInProgress);
    EXPECT_EQ(error_of([&] { rs.cancelUpdate(); }), err::NoEditInProgress);
    EXPECT_EQ(error_of([&] { rs.value("clt_absent"); }), err::ItemNotFound);
    // A move abandons the edit in progress.
    rs.edit();
    rs.setValue("clt_nom", "x");
    rs.moveFirst();
    EXPECT_FALSE(rs.editing());
    EXPECT_TRUE(rs.value("clt_nom").isNull());

    struct Case {
        const char* sql;
        bool updatable;
    };
    // A recordset is updatable when its rows come straight from one table. A join, distinct, group
    // by, aggregate, union or subquery in the from clause ends that, while an alias, an order by
    // or a join inside a where subquery does not.
    const Case cases[] = {
        {"select * from strclient", true},
        {"SELECT c.clt_nom FROM strclient AS c WHERE c.clt_code = 'A' ORDER BY 1", true},
        {"select clt_nom from strclient c where clt_code in (select zon_code from strzone z join strclient on 1)", true},
        {"select * from strclient join strzone on zon_code = clt_code", false},
        {"select * from strclient, strzone", false},
        {"select distinct clt_nom from strclient", false},
        {"select clt_nom, count(*) from strclient group by clt_nom", false},
        {"select max(clt_ca) from strclient", false},
        {"select clt_code from strclient union select zon_code from strzone", false},
        {"select * from (select * from strclient)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        Recordset r = d.openRecordset(c.sql);
        // With a row present, a refused edit() or deleteCurrent() comes from the query itself, not
        // from a missing current record. Both tables hold the code 'A', so the joins match once
        // and the union merges its two rows into one.
        ASSERT_EQ(r.recordCount(), 1);
        EXPECT_EQ(r.updatable(), c.updatable);
        if (!c.updatable) {
            EXPECT_EQ(error_of([&] { r.addNew(); }), err::NotUpdatable);
            EXPECT_EQ(error_of([&] { r.edit(); }), err::NotUpdatable);
            EXPECT_EQ(error_of([&] { r.deleteCurrent(); }), err::NotUpdatable);
        }
    }
    // An updatable recordset may still have a field that cannot be written: double_ca is computed,
    // so edit() is accepted and setValue() refuses that field.
    Recordset aliased = d.openRecordset("select clt_code, clt_ca * 2 as double_ca from strclient");
    aliased.edit();
    EXPECT_EQ(error_of([&] { aliased.setValue("double_ca", 1); }), err::FieldNotUpdatable);

    d.close();
    Database ro = Database::open(file("base.mdb"), OpenMode::ReadOnly);
    Recordset r = ro.openRecordset("select * from strclient");
    // The same query is updatable on d above; the read-only opening alone changes the answer, and
    // a plain statement is refused with the same number as a recordset.
    EXPECT_FALSE(r.updatable());
    EXPECT_EQ(error_of([&] { ro.execute("delete from strclient"); }), err::NotUpdatable);
}

TEST_F(RecordsetTest, ValuesAndTheirTypes) {
    add("A", "12,5", 3.0);
    add("B", QVariant(), QVariant());
    add("C", "", QVariant());
    Recordset rs = d.openRecordset("select * from strclient order by clt_code");
    EXPECT_EQ(rs.value("CLT_NOM").typeId(), QMetaType::QString);  // field names ignore case
    EXPECT_EQ(rs.value("clt_ca").typeId(), QMetaType::Double);
    // The text "12,5" reads as 12.5, with the comma as decimal separator, and in the other
    // direction the number 3.0 reads as "3".
    EXPECT_DOUBLE_EQ(rs.number("clt_nom"), 12.5);
    EXPECT_EQ(rs.text("clt_ca"), "3");
    EXPECT_EQ(rs.fieldNames(), QStringList({"clt_code", "clt_nom", "clt_ca"}));
    rs.moveNext();
    EXPECT_TRUE(rs.value("clt_nom").isNull());
    // text() and number() turn NULL into "" and 0, so value() is what tells a NULL from an empty
    // text or a zero.
    EXPECT_EQ(rs.text("clt_nom"), "");
    EXPECT_EQ(rs.number("clt_ca"), 0);
    rs.moveNext();
    EXPECT_FALSE(rs.value("clt_nom").isNull());  // an empty text is not NULL
    EXPECT_EQ(d.scalar("select count(*) from strclient where clt_nom is null").toInt(), 1);
    EXPECT_EQ(d.scalar("select count(*) from strclient where clt_nom = ''").toInt(), 1);
    EXPECT_FALSE(d.scalar("select clt_nom from strclient where clt_code = 'Z'").isValid());
}

TEST_F(RecordsetTest, Transactions) {
    d.beginTrans();
    add("A");
    d.beginTrans();
    add("B");
    // Undoes the inner level alone: B goes, while A stays pending until the outer commit, which
    // leaves one row.
    d.rollback();
    d.commitTrans();
    EXPECT_EQ(d.scalar("select count(*) from strclient").toInt(), 1);
    d.beginTrans();
    add("C");
    d.rollback();
    EXPECT_EQ(d.scalar("select count(*) from strclient").toInt(), 1);
    EXPECT_EQ(error_of([&] { d.commitTrans(); }), err::NotInTransaction);
    EXPECT_EQ(error_of([&] { d.openRecordset("select * from strabsente"); }), err::TableNotFound);
    EXPECT_EQ(error_of([&] { d.openTable("strabsente"); }), err::TableNotFound);

    // Closing the database: its recordsets can no longer write.
    Recordset rs = d.openTable("strclient");
    d.close();
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(error_of([&] { d.execute("delete from strclient"); }), err::ObjectClosed);
    // edit() and setValue() touch only the recordset's buffer, so the closed database shows at
    // update().
    rs.edit();
    rs.setValue("clt_nom", "x");
    EXPECT_EQ(error_of([&] { rs.update(); }), err::ObjectClosed);
}

}  // namespace
}  // namespace kv::db::test

namespace kv::db::test {
namespace {

// A walk read once forward gives the rows, their order and their values (NULL, "", numbers)
// as a recordset over the same query does; a refused query is a DbError.
TEST_F(RecordsetTest, ForwardWalkReadsWhatARecordsetReads) {
    add("C2", "Bernard", 12.5);
    add("C1", QString(""), 3);
    add("c1", QVariant(), QVariant());
    add("C3", "Martin", -0.25);
    // "C1" and "c1" are equal for the order by, so rowid decides and puts "C1", inserted first,
    // ahead. The bound "C3" leaves three of the four rows.
    const QString sql = "select clt_code, clt_nom, clt_ca from strclient where clt_code <> ? order by clt_code, rowid";
    std::vector<QVariantList> walked;
    QStringList names;
    d.forEachRow(sql, {"C3"}, [&](const QStringList& columns, const QVariantList& values) {
        names = columns;
        walked.push_back(values);
    });
    EXPECT_EQ(names, (QStringList{"clt_code", "clt_nom", "clt_ca"}));
    std::vector<QVariantList> read;
    for (Recordset rs = d.openRecordset(sql, {"C3"}); !rs.eof(); rs.moveNext())
        read.push_back({rs.value(0), rs.value(1), rs.value(2)});
    ASSERT_EQ(walked.size(), 3u);
    ASSERT_EQ(walked.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            // Null state and type are compared apart from the value, so that a NULL read as an
            // empty text, or a number read as a text, would be reported.
            EXPECT_EQ(walked[i][c].isNull(), read[i][c].isNull()) << i << " " << c;
            EXPECT_EQ(walked[i][c].typeId(), read[i][c].typeId()) << i << " " << c;
            EXPECT_EQ(walked[i][c], read[i][c]) << i << " " << c;
        }
    EXPECT_EQ(walked[0][0].toString(), QStringLiteral("C1"));
    EXPECT_EQ(walked[1][0].toString(), QStringLiteral("c1"));
    EXPECT_TRUE(walked[1][1].isNull());
    int calls = 0;
    d.forEachRow("select * from strclient where 0", {}, [&](const QStringList&, const QVariantList&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_NE(error_of([&] { d.forEachRow("select nothing_here from strclient", {}, [](const QStringList&, const QVariantList&) {}); }),
              0);
}

// A row of the walk read by field name gives what the recordset's current row gives: the field
// found regardless of case, the numbers read from their texts the same way, and a field the
// query does not select refused alike.
TEST_F(RecordsetTest, AWalkedRowReadsItsFieldsAsARecordsetDoes) {
    // Both a comma and a point are read as decimal separator, and an exponent and outer spaces are
    // accepted, but "1 234,5", with a space inside, and "douze" give 0 rather than an error.
    add("C1", "12,5", 3);
    add("C2", "1e3", QVariant());
    add("C3", "1 234,5", -0.25);
    add("C4", " 7.5 ", 0);
    add("C5", "douze", 1);
    const QString sql = "select clt_code, clt_nom, clt_ca from strclient order by clt_code";
    std::vector<double> walked;
    int refused = 0;
    d.forEachRow(sql, {}, [&](const QStringList& columns, const QVariantList& values) {
        walked.push_back(number_value(row_value(columns, values, "CLT_NOM")));
        walked.push_back(number_value(row_value(columns, values, "clt_ca")));
        refused = error_of([&] { row_value(columns, values, "clt_rem"); });
    });
    EXPECT_EQ(walked, (std::vector<double>{12.5, 3, 1000, 0, 0, -0.25, 7.5, 0, 0, 1}));
    std::vector<double> read;
    Recordset rs = d.openRecordset(sql);
    for (; !rs.eof(); rs.moveNext()) {
        read.push_back(rs.number("CLT_NOM"));
        read.push_back(rs.number("clt_ca"));
    }
    EXPECT_EQ(walked, read);
    EXPECT_EQ(refused, err::ItemNotFound);
    // The loop left the cursor at the end; a current row is needed for the refusal to concern the
    // field.
    rs.moveFirst();
    EXPECT_EQ(error_of([&] { rs.value("clt_rem"); }), refused);
}

}  // namespace
}  // namespace kv::db::test

// Recordsets over one table read their rows as they are reached: rows deleted, changed and
// added by another workstation while one is open, long walks, values of an added row told
// without reading it back, column access by number, statements kept prepared, NUL in texts.

#include "tests/platform/db/db_fixture.h"

#include <functional>

namespace kv::db::test {
namespace {

class KeysetTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        d = make();
        d.createTable({"strunit",
                       {{"u_code", FieldType::Text, 8, false, true},
                        {"u_lib", FieldType::Text, 20},
                        {"u_qte", FieldType::Long}}});
        d.createIndex("strunit", {"u_code_idx", {"u_code"}, true});
    }
    void fill(int count) {
        in_transaction(d, [&] {
            for (int i = 0; i < count; ++i)
                d.execute("insert into strunit (u_code, u_lib, u_qte) values (?, ?, ?)", {code(i), lib(i), i});
        });
    }
    static QString code(int i) { return QString("U%1").arg(i, 6, 10, QChar('0')); }
    static QString lib(int i) { return QString("Unité %1").arg(i); }
    Database d;
};

TEST_F(KeysetTest, RowsDeletedChangedAndAddedByAnotherWorkstation) {
    fill(1000);
    Recordset rs = d.openRecordset("select * from strunit where u_qte >= ? order by u_code desc", {0});
    ASSERT_EQ(rs.recordCount(), 1000);
    EXPECT_EQ(rs.text("u_code"), code(999));

    // The other workstation writes while the recordset is open: nothing holds the file.
    set_busy_timeout(0);
    Database other = Database::open(d.path());
    set_busy_timeout(5000);
    other.execute("delete from strunit where u_qte in (500, 501, 0)");
    other.execute("update strunit set u_lib = 'changé' where u_qte = 300");
    other.execute("insert into strunit (u_code, u_lib, u_qte) values ('U9', 'nouveau', 5000)");

    // A walk skips the rows deleted meanwhile and reads the others as they are now.
    int seen = 0;
    QString previous;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString c = rs.text("u_code");
        EXPECT_NE(c, code(500));
        EXPECT_NE(c, code(501));
        EXPECT_NE(c, code(0));
        if (!previous.isEmpty()) {
            EXPECT_LT(c, previous);
        }
        if (c == code(300)) {
            EXPECT_EQ(rs.text("u_lib"), "changé");
        }
        previous = c;
        ++seen;
    }
    EXPECT_EQ(seen, 997);
    EXPECT_EQ(previous, code(1));  // the last row was deleted: the walk ends before it
    rs.moveLast();
    EXPECT_EQ(rs.text("u_code"), code(1));
    rs.movePrevious();
    EXPECT_EQ(rs.text("u_code"), code(2));

    // Made current by its position, a deleted row reads as deleted, not as another row.
    const int gone = 999 - 500;
    EXPECT_TRUE(rs.deletedAt(gone));
    EXPECT_FALSE(rs.valueAt(gone, rs.fieldIndex("u_code")).isValid());
    rs.setAbsolutePosition(gone);
    EXPECT_EQ(error_of([&] { rs.value("u_code"); }), err::RecordDeleted);
    EXPECT_EQ(error_of([&] { rs.edit(); }), err::RecordDeleted);
    rs.moveNext();
    EXPECT_EQ(rs.text("u_code"), code(499));

    // The added row comes with a requery, in its place.
    EXPECT_EQ(rs.recordCount(), 1000);
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 998);
    EXPECT_EQ(rs.text("u_code"), "U9");
}

TEST_F(KeysetTest, LongWalksBothWaysAndSeeks) {
    fill(20000);
    Recordset rs = d.openTable("strunit");
    const int code_col = rs.fieldIndex("U_CODE");
    const int qte_col = rs.fieldIndex("u_qte");
    ASSERT_GE(code_col, 0);
    EXPECT_EQ(rs.fieldIndex("absent"), -1);
    int n = 0;
    for (; !rs.eof(); rs.moveNext(), ++n) {
        ASSERT_EQ(rs.value(qte_col).toInt(), n);
        ASSERT_EQ(rs.value(code_col).toString(), code(n));
    }
    EXPECT_EQ(n, 20000);
    for (rs.moveLast(); !rs.bof(); rs.movePrevious()) ASSERT_EQ(rs.value(qte_col).toInt(), --n);
    EXPECT_EQ(n, 0);
    // Any row by its position without moving the current one.
    rs.moveFirst();
    EXPECT_EQ(rs.valueAt(12345, code_col).toString(), code(12345));
    EXPECT_EQ(rs.absolutePosition(), 0);
    EXPECT_FALSE(rs.valueAt(20000, code_col).isValid());

    const qint64 id = d.scalar("select rowid from strunit where u_code >= ? order by u_code limit 1", {"U0150"}).toLongLong();
    ASSERT_TRUE(rs.moveToRowId(id));
    EXPECT_EQ(rs.text("u_code"), code(15000));
    rs.moveNext();
    EXPECT_EQ(rs.text("u_code"), code(15001));
    EXPECT_FALSE(rs.moveToRowId(-5));
    EXPECT_EQ(rs.text("u_code"), code(15001));

    // Changes through the recordset far down the walk are kept after the early rows are dropped.
    rs.setAbsolutePosition(19999);
    rs.edit();
    rs.setValue("u_lib", "dernière");
    rs.update();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    }
    rs.moveLast();
    EXPECT_EQ(rs.text("u_lib"), "dernière");
}

// A wide table (a unit has some sixty fields) keeps fewer rows in memory during a walk than a
// narrow one: the rows dropped on the way are read again, with what was written to them.
TEST_F(KeysetTest, AWideTableWalkedBothWaysReadsItsDroppedRowsAgain) {
    TableDef wide{"strwide", {{"w_code", FieldType::Text, 8, false, true}}};
    for (int c = 1; c < 64; ++c) wide.fields.push_back({QString("w_%1").arg(c), FieldType::Text, 12});
    d.createTable(wide);
    QString columns = "w_code", marks = "?";
    for (int c = 1; c < 64; ++c) {
        columns += QString(", w_%1").arg(c);
        marks += ", ?";
    }
    const int count = 9000;
    in_transaction(d, [&] {
        for (int i = 0; i < count; ++i) {
            QVariantList values{code(i)};
            for (int c = 1; c < 64; ++c) values << QString("%1.%2").arg(i).arg(c);
            d.execute(QString("insert into strwide (%1) values (%2)").arg(columns, marks), values);
        }
    });
    Recordset rs = d.openTable("strwide");
    const int last = rs.fieldIndex("w_63");
    rs.setAbsolutePosition(count - 1);
    rs.edit();
    rs.setValue("w_1", "écrit");
    rs.update();
    int n = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++n) ASSERT_EQ(rs.value(last).toString(), QString("%1.63").arg(n));
    EXPECT_EQ(n, count);
    for (rs.moveLast(); !rs.bof(); rs.movePrevious()) ASSERT_EQ(rs.text("w_code"), code(--n));
    EXPECT_EQ(n, 0);
    rs.setAbsolutePosition(count - 1);
    EXPECT_EQ(rs.text("w_1"), "écrit");
    EXPECT_EQ(rs.valueAt(4500, last).toString(), "4500.63");
}

// A recordset opens on its first keys alone; whatever needs a row further on, or the count,
// reads the others first, and what is near the start does not.
TEST_F(KeysetTest, TheOtherKeysAreReadOnlyWhenAsked) {
    fill(2000);
    // Each open its own query: the keys of one already read whole would be reused.
    int opened = 0;
    const auto open = [&] {
        return d.openRecordset("select * from strunit where u_qte >= ? order by u_code desc", {-(++opened)});
    };
    struct Ask {
        const char* what;
        std::function<QString(Recordset&)> act;
        bool readsAll;
        QString expected;
    };
    const qint64 far = d.scalar("select rowid from strunit where u_code = ?", {code(3)}).toLongLong();
    const qint64 near = d.scalar("select rowid from strunit where u_code = ?", {code(1990)}).toLongLong();
    const std::vector<Ask> asks = {
        {"count", [](Recordset& r) { return QString::number(r.recordCount()); }, true, "2000"},
        {"last", [](Recordset& r) { r.moveLast(); return r.text("u_code"); }, true, code(0)},
        {"far position", [](Recordset& r) { r.setAbsolutePosition(1500); return r.text("u_code"); }, true, code(499)},
        {"far value", [](Recordset& r) { return r.valueAt(1500, r.fieldIndex("u_code")).toString(); }, true, code(499)},
        {"far search", [&](Recordset& r) { r.moveToRowId(far); return r.text("u_code"); }, true, code(3)},
        {"walk past the first page",
         [](Recordset& r) { for (int i = 0; i < 300; ++i) r.moveNext(); return r.text("u_code"); }, true, code(1699)},
        {"near walk", [](Recordset& r) { for (int i = 0; i < 10; ++i) r.moveNext(); return r.text("u_code"); }, false, code(1989)},
        {"near value", [](Recordset& r) { return r.valueAt(200, r.fieldIndex("u_code")).toString(); }, false, code(1799)},
        {"near search", [&](Recordset& r) { r.moveToRowId(near); return r.text("u_code"); }, false, code(1990)},
        {"first", [](Recordset& r) { r.moveNext(); r.moveFirst(); return r.text("u_code"); }, false, code(1999)},
    };
    for (const Ask& a : asks) {
        Recordset rs = open();
        ASSERT_FALSE(rs.allKnown()) << a.what;
        EXPECT_LT(rs.knownCount(), 2000) << a.what;
        EXPECT_EQ(a.act(rs), a.expected) << a.what;
        EXPECT_EQ(rs.allKnown(), a.readsAll) << a.what;
        if (!a.readsAll) {
            EXPECT_EQ(rs.recordCount(), 2000) << a.what;
        }
    }
    // The same query again, nothing written meanwhile: the keys read whole are reused.
    Recordset again = d.openRecordset("select * from strunit where u_qte >= ? order by u_code desc", {-opened});
    EXPECT_TRUE(again.allKnown());
    // A short result is whole at open.
    Recordset few = d.openRecordset("select * from strunit where u_qte < ?", {10});
    EXPECT_TRUE(few.allKnown());
    EXPECT_EQ(few.knownCount(), 10);
}

// Rows written before the other keys are read keep the keyset's rules: a row changed or
// deleted through the recordset keeps its place or is gone, a row deleted by another
// workstation is not walked, and an added row comes after every row of the query.
TEST_F(KeysetTest, WritesBeforeTheOtherKeysAreRead) {
    fill(2000);
    Recordset rs = d.openRecordset("select * from strunit where u_qte < ? order by u_code", {1000});
    ASSERT_FALSE(rs.allKnown());
    rs.edit();
    rs.setValue("u_qte", 5000);  // no longer one of the query's rows, but still this one's
    rs.update();
    rs.moveNext();
    rs.deleteCurrent();
    rs.addNew();
    rs.setValue("u_code", "Z1");
    rs.setValue("u_qte", 1);
    rs.update();
    set_busy_timeout(0);
    Database other = Database::open(d.path());
    set_busy_timeout(5000);
    other.execute("delete from strunit where u_qte = 700");
    rs.moveToLastModified();
    EXPECT_FALSE(rs.allKnown());
    EXPECT_EQ(rs.absolutePosition(), 998) << "the added row is placed after the query's rows";
    EXPECT_TRUE(rs.allKnown());
    QStringList walked;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) walked << rs.text("u_code");
    EXPECT_EQ(walked.size(), 999);
    EXPECT_EQ(walked.first(), code(0));
    EXPECT_EQ(walked.at(1), code(2));
    EXPECT_FALSE(walked.contains(code(700)));
    EXPECT_EQ(walked.last(), "Z1");
    EXPECT_EQ(walked.count("Z1"), 1);
    EXPECT_EQ(walked.at(997), code(999));
}

// What a grid needs to refuse text in a number column, told by the recordset from its table.
TEST_F(KeysetTest, NumberFieldsAreToldByTheirDeclaredType) {
    d.createTable({"strtypes",
                   {{"t_text", FieldType::Text, 10}, {"t_memo", FieldType::Memo}, {"t_dbl", FieldType::Double},
                    {"t_long", FieldType::Long}, {"t_int", FieldType::Integer}, {"t_bool", FieldType::Boolean},
                    {"t_cur", FieldType::Currency}}});
    Recordset rs = d.openRecordset("select t.*, t_long * 2 as twice from strtypes t");
    const std::pair<const char*, bool> cases[] = {{"t_text", false}, {"t_memo", false}, {"t_dbl", true},
                                                  {"t_long", true},  {"T_INT", true},   {"t_bool", true},
                                                  {"t_cur", true},   {"twice", false},  {"absent", false}};
    for (const auto& [field, numeric] : cases) EXPECT_EQ(rs.numericField(field), numeric) << field;
    Recordset joined = d.openRecordset("select a.t_dbl from strtypes a join strtypes b on a.rowid = b.rowid");
    EXPECT_FALSE(joined.numericField("t_dbl")) << "a join writes to no table";
}

// Adding a row to a table reads none of its rows.
TEST_F(KeysetTest, OpenedForAddingReadsNoRow) {
    fill(300);
    Recordset rs = d.openForAdding("strunit");
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.knownCount(), 0);
    EXPECT_EQ(rs.fieldNames(), (QStringList{"u_code", "u_lib", "u_qte"}));
    rs.addNew();
    rs.setValue("u_code", "N1");
    rs.setValue("u_qte", 7);
    rs.update();
    rs.moveToLastModified();
    EXPECT_EQ(rs.text("u_code"), "N1");
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(d.scalar("select count(*) from strunit").toInt(), 301);
    EXPECT_EQ(error_of([&] { d.openForAdding("absente"); }), err::TableNotFound);
}

// What an added or changed row holds is told from the values and the columns' types; it must
// be what a fresh read of the row gives.
TEST_F(KeysetTest, WrittenRowsReadAsStored) {
    d.createTable({"strmix",
                   {{"m_txt", FieldType::Text, 10},
                    {"m_memo", FieldType::Memo},
                    {"m_dbl", FieldType::Double},
                    {"m_lng", FieldType::Long},
                    {"m_int", FieldType::Integer},
                    {"m_bool", FieldType::Boolean},
                    {"m_cur", FieldType::Currency}}});
    const QString fields[] = {"m_txt", "m_memo", "m_dbl", "m_lng", "m_int", "m_bool", "m_cur"};
    const QVariantList cases[] = {
        {"abc", "long", 2.5, 7, 3, true, 12.25},
        {QString(), QString(""), 3, 7.0, 2.5, false, 10.0},
        {12, 4.5, "2,5", "8", "x", 1, "3.5"},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {"", "ü", 1e300, 4.0e15, -1, true, 0.1},
    };
    for (const char* sql : {"select * from strmix", "select m_txt, m_dbl * 2 as twice, strmix.* from strmix"}) {
        SCOPED_TRACE(sql);
        d.execute("delete from strmix");
        Recordset rs = d.openRecordset(sql);
        for (const QVariantList& values : cases) {
            rs.addNew();
            for (int i = 0; i < 7; ++i)
                if (values[i].isValid()) rs.setValue(fields[i], values[i]);
            rs.update();
            rs.moveToLastModified();
            // A change of some fields of the row just added.
            rs.edit();
            rs.setValue("m_lng", values[3].isValid() ? values[2] : QVariant(5));
            rs.update();
        }
        Recordset fresh = d.openRecordset(sql);
        ASSERT_EQ(fresh.recordCount(), rs.recordCount());
        for (int row = 0; row < fresh.recordCount(); ++row) {
            rs.setAbsolutePosition(row);
            fresh.setAbsolutePosition(row);
            for (const QString& f : fresh.fieldNames()) {
                SCOPED_TRACE(QString("row %1 field %2").arg(row).arg(f).toStdString());
                const int c = fresh.fieldIndex(f);
                EXPECT_EQ(rs.value(c).typeId(), fresh.value(c).typeId());
                EXPECT_EQ(rs.value(c), fresh.value(c));
                EXPECT_EQ(rs.value(c).isNull(), fresh.value(c).isNull());
            }
        }
    }
}

TEST_F(KeysetTest, TextWithANulCharacterIsRefused) {
    fill(1);
    const QString nul = QString("AB") + QChar(0) + QString("CDEFGHIJKLMNOP");
    QString text;
    EXPECT_EQ(error_of([&] { d.execute("insert into strunit (u_code, u_lib) values (?, ?)", {"X", nul}); }, &text),
              err::InvalidArgument);
    EXPECT_TRUE(text.contains("caractère nul"));
    Recordset rs = d.openTable("strunit");
    rs.edit();
    rs.setValue("u_lib", nul);
    EXPECT_EQ(error_of([&] { rs.update(); }), err::InvalidArgument);
    EXPECT_TRUE(rs.editing());  // the edit is kept: the value can be corrected
    rs.cancelUpdate();
    rs.addNew();
    rs.setValue("u_code", QString("Z") + QChar(0));
    EXPECT_EQ(error_of([&] { rs.update(); }), err::InvalidArgument);
    EXPECT_EQ(d.scalar("select count(*) from strunit").toInt(), 1);
    EXPECT_EQ(d.scalar("select u_lib from strunit").toString(), lib(0));
    // Reading with such a value refuses nothing: it finds nothing.
    EXPECT_FALSE(d.scalar("select u_lib from strunit where u_lib = ?", {nul}).isValid());
}

TEST_F(KeysetTest, StatementsKeptPreparedHoldNoLockAndFollowTheSchema) {
    fill(3);
    EXPECT_EQ(d.scalar("select count(*) from strunit").toInt(), 3);
    EXPECT_EQ(d.scalar("select u_lib from strunit where u_code = ?", {code(1)}).toString(), lib(1));
    Recordset rs = d.openRecordset("select * from strunit order by u_code");
    set_busy_timeout(0);
    Database other = Database::open(d.path());
    set_busy_timeout(5000);
    other.execute("insert into strunit (u_code) values ('U9')");  // no statement holds the file
    EXPECT_EQ(d.scalar("select count(*) from strunit").toInt(), 4);
    d.appendField("strunit", {"u_new", FieldType::Text, 5});
    EXPECT_EQ(d.execute("update strunit set u_new = ? where u_code = ?", {"n", code(1)}), 1);
    EXPECT_EQ(d.scalar("select u_new from strunit where u_code = ?", {code(1)}).toString(), "n");
    rs.requery();
    EXPECT_TRUE(rs.hasField("u_new"));
    // Many texts in turn: older statements are let go and prepared again when needed.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(d.scalar(QString("select %1 + count(*) from strunit").arg(i)).toInt(), i + 4);
    EXPECT_EQ(d.scalar("select count(*) from strunit").toInt(), 4);
    d.close();
    EXPECT_EQ(error_of([&] { d.scalar("select count(*) from strunit"); }), err::ObjectClosed);
}

}  // namespace
}  // namespace kv::db::test

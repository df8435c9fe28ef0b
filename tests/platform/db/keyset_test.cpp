// Recordsets over one table read their rows as they are reached: rows deleted, changed and
// added by another workstation while one is open, long walks, values of an added row told
// without reading it back, column access by number, statements kept prepared, NUL in texts.

#include "tests/platform/db/db_fixture.h"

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

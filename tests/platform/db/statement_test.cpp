// A statement prepared once for the rows of a run: its values bound as execute binds them, its
// refusals those of any write, its text read once; and the key rows read into memory are
// looked up by, matching what a query on a NOCASE column finds.
#include "tests/platform/db/db_fixture.h"

namespace kv::db::test {
namespace {

class StatementTest : public DbTest {};

TEST_F(StatementTest, BindsLikeExecuteAndRefusesWhatAWriteRefuses) {
    Database d = make();
    d.execute("create table t (k text(5) collate nocase constraint k_size check (length(k) <= 5), v real)");
    const Statement insert = d.prepare("insert into t (k, v) values (?, ?)");
    in_transaction(d, [&] {
        for (int i = 0; i < 100; ++i) EXPECT_EQ(insert.execute({QStringLiteral("K%1").arg(i), i * 1.5}), 1);
    });
    EXPECT_EQ(d.scalar("select count(*) from t").toInt(), 100);
    EXPECT_DOUBLE_EQ(d.scalar("select v from t where k = 'k7'").toDouble(), 10.5);
    // A null QString is an empty text, an invalid value is NULL, as execute binds them.
    insert.execute({QString(), QVariant()});
    EXPECT_EQ(d.scalar("select count(*) from t where k = '' and v is null").toInt(), 1);

    const Statement update = d.prepare("update t set v = ? where k = ?");
    EXPECT_EQ(update.execute({2.0, QStringLiteral("K1")}), 1);
    EXPECT_EQ(update.execute({2.0, QStringLiteral("ABSENT")}), 0);

    struct Case {
        const char* what;
        std::function<void()> run;
        int number;
    };
    const std::vector<Case> refused = {
        {"too few values", [&] { insert.execute({QStringLiteral("A")}); }, err::InvalidArgument},
        {"too many values", [&] { insert.execute({QStringLiteral("A"), 1, 2}); }, err::InvalidArgument},
        {"a NUL in a text", [&] { insert.execute({QStringLiteral("A") + QChar(0), 1}); }, err::InvalidArgument},
        {"named placeholders", [&] { d.prepare("update t set v = :v where k = :k"); }, err::InvalidArgument},
        {"a value its field refuses", [&] { insert.execute({QStringLiteral("TROPLONG"), 1}); }, error_of([&] {
             d.execute("insert into t (k, v) values (?, ?)", {QStringLiteral("TROPLONG"), 1});
         })},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(c.number, 0);
        EXPECT_EQ(error_of(c.run), c.number);
    }
    EXPECT_EQ(d.scalar("select count(*) from t").toInt(), 101);

    // Its text is read when it is made: each row then costs one statement run, no more.
    const qint64 before = statements_run();
    in_transaction(d, [&] {
        for (int i = 0; i < 10; ++i) update.execute({3.0, QStringLiteral("K%1").arg(i)});
    });
    EXPECT_EQ(statements_run() - before, 12);  // the ten rows, the begin and the commit
    d.close();
    EXPECT_NE(error_of([&] { update.execute({1.0, QStringLiteral("K1")}); }), 0);
}

TEST_F(StatementTest, TheMemoryKeyMatchesWhatANocaseColumnFinds) {
    Database d = make();
    d.execute("create table t (k text collate nocase)");
    const QStringList keys = {"ref-a", "REF-A ", "Éclat", "éclat", "straße", "STRASSE", "0012", "ß"};
    for (const QString& k : keys) d.execute("insert into t (k) values (?)", {k});
    for (const QString& a : keys)
        for (const QString& b : keys) {
            SCOPED_TRACE((a + " / " + b).toStdString());
            const bool found = d.scalar("select count(*) from t where k = ? and rowid = (select rowid from t where k = ? "
                                        "collate binary order by rowid limit 1)",
                                        {a, b})
                                   .toInt() > 0;
            EXPECT_EQ(nocase_key(a) == nocase_key(b), found);
        }
}

}  // namespace
}  // namespace kv::db::test

// The search boxes' comparison: case and accents folded alike on both sides of the condition,
// on every connection (a file opened, a file attached to it), the typed pattern's "%", "_" and
// "\" still literal after like_escape.
#include "tests/platform/db/db_fixture.h"

namespace kv::db::test {
namespace {

class SearchFold : public DbTest {};

TEST_F(SearchFold, FoldsCaseAndAccentsAndKeepsThePatternsLiteralCharacters) {
    const struct {
        const char *text, *folded;
    } cases[] = {
        {"ÉTABLISSEMENT ÉLYSÉE", "etablissement elysee"},
        {"Çà où l'Île ŒUVRE Æ ß", "ca ou l'ile oeuvre ae ss"},
        {"e\u0301lyse\u0301e", "elysee"},  // accents typed as combining marks
        {"100% _x\\", "100% _x\\"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(search_fold(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;

    Database d = make();
    d.execute("create table t (k text collate nocase, n text collate nocase)");
    d.execute("insert into t (k, n) values ('1', 'ÉTABLISSEMENT ÉLYSÉE'), ('2', 'ETABLISSEMENT DUPONT'), "
              "('3', 'ÉLYSÉE 100% SANTÉ'), ('4', NULL)");
    const auto found = [&](const Database& on, const QString& table, const QString& pattern) {
        QStringList keys;
        for (Recordset rs = on.openRecordset("select k from " + table + " where " + folded_like("n") + " order by k",
                                             {pattern});
             !rs.eof(); rs.moveNext())
            keys << rs.text("k");
        return keys;
    };
    EXPECT_EQ(found(d, "t", like_escape("établissement") + "%"), (QStringList{"1", "2"}));
    EXPECT_EQ(found(d, "t", "%" + like_escape("élysée") + "%"), (QStringList{"1", "3"}));
    EXPECT_EQ(found(d, "t", "%" + like_escape("100%") + "%"), QStringList{"3"});
    EXPECT_EQ(found(d, "t", "%" + like_escape("0_") + "%"), QStringList{});
    EXPECT_EQ(d.scalar("select count(*) from t where " + folded_prefix("n"), {4, QStringLiteral("etab")}).toInt(), 2);

    // A second connection, and a file attached to it, fold the same.
    Database other = make(QStringLiteral("other.mdb"));
    other.attach(d.path(), "first");
    EXPECT_EQ(found(other, "first.t", "%" + like_escape("ÉLYSÉE") + "%"), (QStringList{"1", "3"}));
}

}  // namespace
}  // namespace kv::db::test

// Reading SQL text just enough to bind its parameters and to tell whether a recordset over
// it can write back: a SELECT from one table, with no join, grouping or aggregate.

#include "platform/db/db_internal.h"

#include <QSet>

namespace kv::db {

namespace {

// One left-to-right scan cuts the SQL into tokens that remember where they stood, so the functions
// after it can decide on the tokens and then cut and splice the caller's own text by position.
// Strings, quoted names and comments therefore cannot be taken for keywords or parameters. Binding
// walks the tokens at every depth, while the test for a writable SELECT looks for its clauses at
// depth 0, which keeps subqueries from counting. No state outlives a call; each function scans its
// text afresh.
struct Token {
    enum Kind { Word, Quoted, String, Param, Punct };
    Kind kind;
    QString text;  // words lower-cased; quoted identifiers without their quotes
    qsizetype start;
    qsizetype end;
    int depth;     // parenthesis depth at the token
};

bool word_char(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Splits SQL text into tokens; comments and white space are dropped.
std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> out;
    int depth = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Returns the position just past the closing character, or n when the run is not closed. With
    // 'it''s' from 0, the pair at 3 and 4 is skipped and the quote at 6 ends the run, giving 7. A
    // ] cannot be doubled, as in SQLite.
    auto closing = [&](qsizetype from, QChar close) {
        // End of a quoted run; a doubled closing character stands for itself.
        qsizetype j = from + 1;
        while (j < n) {
            if (sql[j] == close) {
                if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype e = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == QLatin1Char('\'')) {
            const qsizetype e = closing(i, c);
            out.push_back({Token::String, sql.mid(i, e - i), i, e, depth});
            i = e;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype e = closing(i, close);
            QString name = sql.mid(i + 1, e - i - 2);
            if (close != QLatin1Char(']')) name.replace(QString(2, close), QString(close));
            out.push_back({Token::Quoted, name, i, e, depth});
            i = e;
        } else if (c == QLatin1Char('?')) {
            // Digits after the ? belong to the parameter; its text stays empty, so only its length
            // tells ?5 from a plain ?.
            qsizetype e = i + 1;
            while (e < n && sql[e].isDigit()) ++e;
            out.push_back({Token::Param, QString(), i, e, depth});
            i = e;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && i + 1 < n &&
                   (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype e = i + 1;
            while (e < n && word_char(sql[e])) ++e;
            // The name is stored without its prefix, so :id and @id are one name to
            // bind_parameters.
            out.push_back({Token::Param, sql.mid(i + 1, e - i - 1), i, e, depth});
            i = e;
        } else if (word_char(c)) {
            // Numbers land here too and become Words, which the search for ORDER BY column numbers
            // relies on.
            qsizetype e = i;
            while (e < n && word_char(sql[e])) ++e;
            out.push_back({Token::Word, sql.mid(i, e - i).toLower(), i, e, depth});
            i = e;
        } else {
            // Both parentheses carry the depth outside them: in count(*) the word and its two
            // parentheses are at 0 and the star at 1. The aggregate test needs the opening one at
            // depth 0.
            if (c == QLatin1Char(')')) --depth;
            out.push_back({Token::Punct, QString(c), i, i + 1, depth});
            if (c == QLatin1Char('(')) ++depth;
            ++i;
        }
    }
    return out;
}

bool is_word(const Token& t, const char* w) { return t.kind == Token::Word && t.text == QLatin1String(w); }
bool is_punct(const Token& t, char p) { return t.kind == Token::Punct && t.text == QLatin1Char(p); }

}  // namespace

// Lays the values out in the order the placeholders appear, repeating the value of a name used
// twice. For "a = :x OR b = :x OR c = ?" with 5 and 7, x takes index 0 and the ? index 1: the
// values become 5, 5, 7 and the text "a = ? OR b = ? OR c = ?".
BoundSql bind_parameters(const QString& sql, const QVariantList& params) {
    BoundSql out;
    QHash<QString, int> named;  // name -> index of its value
    int next = 0;
    qsizetype copied = 0;
    bool rewritten = false;
    auto take = [&](int index) {
        if (index >= params.size())
            fail(err::TooFewParameters,
                 QStringLiteral("Trop peu de paramètres : la requête en attend davantage que "
                                "les %1 valeur(s) données.")
                     .arg(params.size()));
        out.values << params.at(index);
    };
    for (const Token& t : tokenize(sql)) {
        if (t.kind != Token::Param) continue;
        if (t.text.isEmpty()) {
            take(next++);
        } else {
            const QString& key = t.text;
            auto it = named.constFind(key);
            // A name claims the next index the first time it is met; later uses take the same
            // value without advancing next.
            if (it == named.constEnd()) it = named.insert(key, next++);
            take(it.value());
        }
        if (t.end - t.start > 1) {  // ":name" or "?NNN" becomes a plain "?"
            out.sql += sql.mid(copied, t.start - copied) + QLatin1Char('?');
            copied = t.end;
            rewritten = true;
        }
    }
    if (next < params.size())
        fail(err::InvalidArgument,
             QStringLiteral("La requête attend %1 paramètre(s) et en a reçu %2.")
                 .arg(next)
                 .arg(params.size()));
    out.sql = rewritten ? out.sql + sql.mid(copied) : sql;
    return out;
}

// Gives -1 as soon as one parameter has a name or a number, so a result of 0 or more means plain ?
// marks only.
int plain_parameter_count(const QString& sql) {
    int n = 0;
    for (const Token& t : tokenize(sql)) {
        if (t.kind != Token::Param) continue;
        if (!t.text.isEmpty() || t.end - t.start > 1) return -1;
        ++n;
    }
    return n;
}

// Leaves with the default result at the first sign of anything but one plain table, then builds
// its queries by inserting text just before FROM. For "SELECT nom FROM clients c ORDER BY nom",
// the owner is c and the inserted text is ", c.rowid AS" with the name in kRowIdColumn.
SingleTableSelect single_table_select(const QString& sql) {
    static const QSet<QString> aggregates = {
        QStringLiteral("count"), QStringLiteral("sum"), QStringLiteral("avg"), QStringLiteral("min"),
        QStringLiteral("max"), QStringLiteral("total"), QStringLiteral("group_concat")};
    static const QSet<QString> clauseWords = {
        QStringLiteral("where"), QStringLiteral("order"), QStringLiteral("limit"),
        QStringLiteral("group"), QStringLiteral("having"), QStringLiteral("union"),
        QStringLiteral("intersect"), QStringLiteral("except"), QStringLiteral("join"),
        QStringLiteral("inner"), QStringLiteral("left"), QStringLiteral("right"),
        QStringLiteral("full"), QStringLiteral("cross"), QStringLiteral("natural"),
        QStringLiteral("window"), QStringLiteral("indexed"), QStringLiteral("not")};
    static const QSet<QString> readOnlyWords = {
        QStringLiteral("group"), QStringLiteral("having"), QStringLiteral("union"),
        QStringLiteral("intersect"), QStringLiteral("except"), QStringLiteral("join"),
        QStringLiteral("window")};

    std::vector<Token> all = tokenize(sql);
    std::vector<Token> top;
    for (const Token& t : all)
        if (t.depth == 0) top.push_back(t);
    while (!top.empty() && is_punct(top.back(), ';')) top.pop_back();

    const SingleTableSelect none;
    if (top.empty() || !is_word(top[0], "select")) return none;
    size_t i = 1;
    // A rowid added to a DISTINCT list would make each row distinct and change the result.
    if (i < top.size() && is_word(top[i], "distinct")) return none;
    const size_t afterSelect = (i < top.size() && is_word(top[i], "all")) ? i + 1 : i;
    if (afterSelect < top.size() && is_word(top[afterSelect], "from")) return none;

    size_t from = afterSelect;
    for (; from < top.size(); ++from) {
        if (is_word(top[from], "from")) break;
        if (top[from].kind == Token::Word && aggregates.contains(top[from].text) &&
            from + 1 < top.size() && is_punct(top[from + 1], '('))
            return none;
    }
    if (from + 1 >= top.size()) return none;
    const Token& table = top[from + 1];
    if (table.kind != Token::Word && table.kind != Token::Quoted) return none;
    if (table.kind == Token::Word && clauseWords.contains(table.text)) return none;

    size_t next = from + 2;
    const Token* alias = nullptr;
    if (next < top.size() && is_word(top[next], "as")) {
        if (next + 1 >= top.size()) return none;
        alias = &top[next + 1];
        next += 2;
    } else if (next < top.size() &&
               (top[next].kind == Token::Quoted ||
                (top[next].kind == Token::Word && !clauseWords.contains(top[next].text)))) {
        alias = &top[next];
        next += 1;
    }
    // A comma (second table), a dot (schema-qualified name) or a join word stops here, since only
    // these three clauses may follow the table.
    if (next < top.size() && !is_word(top[next], "where") && !is_word(top[next], "order") &&
        !is_word(top[next], "limit"))
        return none;
    // A UNION or GROUP BY after the WHERE is caught here; the same words inside parentheses are
    // not in top and do not count.
    for (size_t k = next; k < top.size(); ++k)
        if (top[k].kind == Token::Word && readOnlyWords.contains(top[k].text)) return none;

    // The row identifier goes last, so that "ORDER BY 1" keeps naming the same column.
    const Token& owner = alias ? *alias : table;
    const qsizetype insertAt = top[from].start;
    SingleTableSelect out;
    // Word texts are lower-cased, so the name is cut from sql to keep its case; a quoted name is
    // given without its quotes.
    out.table = table.kind == Token::Word ? sql.mid(table.start, table.end - table.start) : table.text;
    const QString rowIdColumn = QStringLiteral(", ") + sql.mid(owner.start, owner.end - owner.start) +
                                QStringLiteral(".rowid AS ") + QLatin1String(kRowIdColumn) + QLatin1Char(' ');
    out.withRowId = sql.left(insertAt) + rowIdColumn + sql.mid(insertAt);
    // The keys in the query's own order, as one text: one row to read instead of one per key
    // (the subquery runs as a co-routine in its order, which the concatenation keeps). When
    // the select list is plain columns and the order names no column by number, the subquery
    // selects the rowid alone (SQLite then reads the index, not the rows).
    const qsizetype bodyEnd = top.back().end;
    bool plainList = true;
    {
        // Accepts names, dotted names and stars parted by commas: "c.nom, ville" passes, "nom AS
        // n", "nom n" and "a + b" do not. An alias must fail because ORDER BY could use it, and a
        // list of the rowid alone would no longer define it.
        bool expectName = true;  // at the start of an item or after a dot
        int items = 0;
        for (const Token& t : all) {
            if (t.start < top[afterSelect].start || t.start >= insertAt) continue;
            if (is_punct(t, ',')) {
                expectName = true;
                continue;
            }
            if (is_punct(t, '.') && !expectName) {
                expectName = true;
                continue;
            }
            const bool name = (t.kind == Token::Word || t.kind == Token::Quoted) && !is_word(t, "as");
            if (expectName && (name || is_punct(t, '*'))) {
                expectName = false;
                ++items;
                continue;
            }
            plainList = false;
            break;
        }
        if (items == 0) plainList = false;
        bool inOrder = false;
        // ORDER BY 2 would point past a list of one column, so a word starting with a digit after
        // ORDER keeps the full list. LIMIT ends the search, so the 10 of LIMIT 10 does not count.
        for (size_t k = 0; plainList && k < top.size(); ++k) {
            if (is_word(top[k], "order")) inOrder = true;
            else if (is_word(top[k], "limit")) inOrder = false;
            else if (inOrder && top[k].kind == Token::Word && !top[k].text.isEmpty() && top[k].text.at(0).isDigit())
                plainList = false;
        }
    }
    const QString keySelect = plainList ? QStringLiteral("SELECT ") + sql.mid(owner.start, owner.end - owner.start) +
                                              QStringLiteral(".rowid AS ") + QLatin1String(kRowIdColumn) +
                                              QLatin1Char(' ')
                                        : sql.left(insertAt) + rowIdColumn;
    const QString keyQuery = keySelect + sql.mid(insertAt, bodyEnd - insertAt);
    out.keysSql = QStringLiteral("SELECT group_concat(") + QLatin1String(kRowIdColumn) + QStringLiteral(") FROM (") +
                  keyQuery + QLatin1Char(')');
    // The first keys alone: the query's own order (and its own LIMIT) inside, the count outside.
    out.firstKeysSql = QStringLiteral("SELECT group_concat(") + QLatin1String(kRowIdColumn) +
                       QStringLiteral(") FROM (SELECT ") + QLatin1String(kRowIdColumn) + QStringLiteral(" FROM (") +
                       keyQuery + QStringLiteral(") LIMIT %1)").arg(kFirstKeyCount + 1);
    // The columns of rows named by their rowid, when the select list itself takes no value.
    bool listBinds = false;
    for (const Token& t : all)
        if (t.kind == Token::Param && t.start < insertAt) listBinds = true;
    // What follows the table or its alias is dropped, WHERE and its parameters included, so the
    // text takes no value and a condition on the rowid can follow. With a parameter in the select
    // list, owner and rowsSql are left unset.
    if (!listBinds) {
        const qsizetype fromEnd = (alias ? *alias : table).end;
        out.owner = sql.mid(owner.start, owner.end - owner.start);
        out.rowsSql = sql.left(insertAt) + rowIdColumn + sql.mid(insertAt, fromEnd - insertAt);
    }
    return out;
}

}  // namespace kv::db

#pragma once
// One writer per table the integrations fill, shared by every kind: a kind gives the values of
// its profile, the writer adds the row. Every value reaches SQL as a bound parameter; a value
// that its column refuses (too long, wrong kind) raises db::DbError, which the run turns into
// the refusal of the whole file.

#include "platform/db/db.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace kv::integration {

// Field names and values in the order they are written.
using Row = QList<QPair<QString, QVariant>>;

// Sets a field of a row (replacing an earlier value of the same field).
void set(Row& row, const QString& field, const QVariant& value);
QVariant get(const Row& row, const QString& field);

// The rows a run writes, table by table ("strarticle (mondrel.mdb)"): while a count is alive,
// the writers below and the kinds' own updates add to it. One run at a time.
class WriteCount {
public:
    WriteCount();
    ~WriteCount();
    WriteCount(const WriteCount&) = delete;
    WriteCount& operator=(const WriteCount&) = delete;
    // Adds rows to the count alive, if any; `table` may carry its schema ("main.strarticle").
    static void add(const db::Database& db, const QString& table, int rows);
    // Rows the run wrote into a table of the database and then moved into the same table of
    // another file (its name, "produit_KOD.mdb"): counted in that file's instead.
    static void moved(const db::Database& db, const QString& table, const QString& toFile, int rows);
    const QList<QPair<QString, int>>& tables() const { return tables_; }

private:
    QList<QPair<QString, int>> tables_;
    WriteCount* previous_ = nullptr;
    QString lastTable_, lastPath_;  // the table counted last and its file
    qsizetype last_ = -1;           // its entry in tables_
};

// An update or a delete through the database, counted (returns the rows changed).
int execute_counted(const db::Database& db, const QString& table, const QString& sql, const QVariantList& params);

// Adds a row to a table ("main.strarticle" and the like are accepted).
void insert_row(const db::Database& db, const QString& table, const Row& row);

// The rows a run adds to one table, each through an insert prepared once for the fields it
// names (rows naming the same fields share one), counted as insert_row counts them.
//
// `fixed` holds values of the program's own that most rows of the run give a field (the
// defaults a new row starts with, a code fixed in the kind): a row giving a field exactly its
// fixed value (same type, same value) has it written once into the statement's text instead of
// bound at every row. Only texts and numbers are fixed so; every other value, and every value
// of a row that differs, is bound.
class RowInserter {
public:
    RowInserter(const db::Database& db, const QString& table, const Row& fixed = {});
    RowInserter(const RowInserter&) = delete;  // it keeps pointers into its own tables
    RowInserter& operator=(const RowInserter&) = delete;
    void add(const Row& row);

private:
    db::Database db_;
    QString table_;
    struct Fixed {
        QVariant value;
        QString sql;  // the value as SQL text
    };
    QHash<QString, Fixed> fixed_;                // by field
    QHash<QString, db::Statement> statements_;   // by the fields' list and which of them are fixed
    struct Field {
        QString name;
        const Fixed* fixed;  // its entry in fixed_, if it has one
    };
    std::vector<Field> shape_;                   // the fields of the row before
    QByteArray lastLiteral_;                     // which of them it gave their fixed value
    const db::Statement* last_ = nullptr;        // the statement it went through
};

// An update or a delete prepared once for the rows of a run, counted as execute_counted counts.
class CountedWrite {
public:
    CountedWrite(const db::Database& db, const QString& table, const QString& sql)
        : db_(db), table_(table), statement_(db.prepare(sql)) {}
    int execute(const QVariantList& values) const;

private:
    db::Database db_;
    QString table_;
    db::Statement statement_;
};

// A table read once for the lookups of a long run: the query's first column is the key, folded
// as a NOCASE column compares it (db::nocase_key), and each key stands for the first row of the
// query's order with it (what "where key = ? order by rowid limit 1" finds when the query is in
// rowid order); the value is the row's other columns.
QHash<QString, QVariantList> first_rows(const db::Database& db, const QString& sql, const QVariantList& params = {});
// The same for a query of two columns, each key with the text of its second column alone (a
// large table kept as its texts).
QHash<QString, QString> first_texts(const db::Database& db, const QString& sql);

// Articles --------------------------------------------------------------------------------

// The five accounting accounts of a new article, in the order art_cpt, art_cpte, art_cpta,
// art_cpts, art_cptm.
struct Accounts {
    QString cpt, cpte, cpta, cpts, cptm;
};
// The accounts of the articles a takeover creates in the company.
Accounts takeover_accounts();

// A new article's row: reference (also the supplier's reference) and accounts first, then the
// fixed values of an article taken over (traded, CE-marked, sterile, priced before tax, zero
// stock and prices, the newer descriptive fields at their defaults). The kind sets the rest.
Row new_article(const QString& reference, const Accounts& accounts);
// The same fields without the reference: what every new article of a run starts with.
Row new_article_defaults(const Accounts& accounts);
// The creation and update stamps: the user and today.
void stamp_article(Row& row, const QString& user, const QDate& today);
// The designation in capitals, cut to `keep` characters, as two lines of 40. Returns what the
// report says of a designation longer than that ("" when it was taken whole).
QString set_designation(Row& row, const QString& text, int keep);

// Coded lists and suppliers ----------------------------------------------------------------------

// The rows of a new family: list "A" (families) and list "W" (sub-families, also the list of
// manufacturers), both with the code and the label. Nothing is added for an empty code.
void add_family_rows(const db::Database& db, const QString& family, const QString& label);

// The code after the highest numeric supplier code, on six digits ("000001" for none);
// nothing when the codes are used up.
std::optional<QString> next_supplier_code(const db::Database& db);
// A new supplier as the takeovers create it: name, family, payment "03", not exported, its
// code as account. Returns the code; db::DbError when no code is left.
QString create_supplier(const db::Database& db, const QString& name, const QString& family);

// Tracked units ----------------------------------------------------------------------------------

// The empty dates of a unit's invoicing fields and the fixed values every new unit carries.
void set_unit_defaults(Row& row);

// The signed-in user as stored in the creator fields (three characters at most).
QString creator(const QString& user);

}  // namespace kv::integration

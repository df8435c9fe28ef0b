#pragma once
// Internals shared by the files of the database layer (not for use outside platform/db).

#include "platform/db/db.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace kv::db {

// ---- errors -----------------------------------------------------------------------------

// Records the error as the engine's list of the last failed operation and throws it. The
// SQLite text, when there is one, follows as a second entry for the data-error report.
[[noreturn]] void fail(int number, const QString& text, const QSqlError& native = QSqlError());

// What was being done when SQLite refused, to choose the number and the words of the error.
enum class Doing { Open, ExclusiveOpen, Read, Write };
[[noreturn]] void fail_sql(const QSqlError& error, const QString& path, Doing doing);

QString quote_identifier(const QString& name);

// ---- SQL text ---------------------------------------------------------------------------

// SQL text with its named parameters (":name") turned into "?" and the values put in the
// order of the placeholders: each "?" takes the next value, a name takes the next value at
// its first appearance and the same value again at the next ones.
struct BoundSql {
    QString sql;
    QVariantList values;
};
BoundSql bind_parameters(const QString& sql, const QVariantList& params);
// How many plain "?" placeholders the text holds; -1 when it names or numbers one.
int plain_parameter_count(const QString& sql);

// A SELECT over one table that a recordset can write through: the table and the SQL text
// with the row identifier added as the last column. Empty table when it is not one.
struct SingleTableSelect {
    QString table;         // unquoted name
    QString withRowId;     // "SELECT ..., t.rowid AS __kv_rowid FROM t ..."
    QString keysSql;       // the rowids alone, in the query's order, joined by commas
    QString firstKeysSql;  // the same for the first rows only (one more than a page)
    // "SELECT ..., t.rowid AS __kv_rowid FROM t" (no WHERE/ORDER): the columns of rows chosen
    // by rowid; empty when the select list binds values of its own.
    QString rowsSql;
    QString owner;         // the table's name or alias in the query
};
SingleTableSelect single_table_select(const QString& sql);
inline constexpr const char* kRowIdColumn = "__kv_rowid";
// Keys a recordset reads at open; the others when they are needed.
inline constexpr int kFirstKeyCount = 256;

// ---- connections ------------------------------------------------------------------------

// Runs a prepared statement with values; throws the mapped error on failure.
QSqlQuery run(const QSqlDatabase& db, const QString& path, const QString& sql,
              const QVariantList& params, Doing doing);

// A value as SQLite should receive it: an empty text stays an empty text (never NULL), an
// invalid QVariant is NULL.
QVariant to_sql(const QVariant& v);
// Binds the values to a prepared statement in order. A text with a NUL character is refused
// for a write: SQLite would store it whole while its length() stops at the NUL, so the size
// checks would not see the rest.
void bind_values(QSqlQuery& q, const QVariantList& values, Doing doing);
// A value read from a query: NULL as an invalid QVariant.
QVariant from_sql(const QSqlQuery& q, int column);

class DatabaseImpl {
public:
    DatabaseImpl(const QString& path, OpenMode mode);
    ~DatabaseImpl();
    DatabaseImpl(const DatabaseImpl&) = delete;
    DatabaseImpl& operator=(const DatabaseImpl&) = delete;

    void close(bool commit);
    bool isOpen() const { return open_; }
    const QString& path() const { return path_; }
    OpenMode mode() const { return mode_; }
    const QSqlDatabase& connection() const;  // DbError when closed

    QSqlQuery run(const QString& sql, const QVariantList& params, Doing doing) const {
        return db::run(connection(), path_, sql, params, doing);
    }
    // A statement prepared once per SQL text (placeholders "?" only) and kept with the
    // connection, executed with values. The caller reads it at once and calls finish(), so
    // that it holds no lock on the file between uses; it must not run the same text again
    // while reading.
    QSqlQuery& cached(const QString& sql, const QVariantList& values, Doing doing) const;
    // After a change of the schema: a statement prepared before it may read a table whose
    // columns have changed, which the driver does not follow; every statement is prepared
    // again when next used.
    void forgetStatements() const { statements_.clear(); }

    // The files of the connection: its own, then those attached (by their canonical paths).
    QStringList files() const;
    // The engine's handle under the connection, also while it opens (nullptr before).
    sqlite3* handle() const;
    // How long a statement waits for a file held elsewhere (the busy timeout at the open).
    int busyTimeout() const { return busyTimeout_; }

    int transactionDepth = 0;
    // Attached files: schema name -> lock marker key.
    QHash<QString, QString> attached;
    // SQL functions defined on the connection: name/arguments -> function (defined once: SQLite
    // refuses to define one again while a recordset of the connection is being read).
    QHash<QString, Database::SqlFunction> functions;

    // The keys of the last recordsets opened, kept while nothing was written to the file (by
    // this connection or another): opening the same query again reuses them.
    struct KeySet {
        QString sql;
        QVariantList params;
        qint64 version = 0;  // PRAGMA data_version: changed by another connection's commit
        qint64 changes = 0;  // total_changes(): this connection's own writes
        std::shared_ptr<const std::vector<qint64>> ids;
        bool complete = false;  // every key of the query, or its first ones only
    };
    mutable std::vector<KeySet> keySets;

private:
    QString path_;
    QString markerKey_;
    QString connectionName_;
    mutable QHash<QString, std::shared_ptr<QSqlQuery>> statements_;
    QSqlDatabase db_;
    OpenMode mode_;
    int busyTimeout_ = 0;
    bool open_ = false;
    int exceptionsAtOpen_ = 0;
};

// A name or path as the engine's messages quote it.
inline QString quoted(const QString& s) { return QStringLiteral("« %1 »").arg(s); }
// A file as the operator knows it, without the installation's folders (the path itself when it
// names no file).
inline QString bare_file_name(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// Column names of a table in their order (PRAGMA table_info).
QStringList table_columns(const DatabaseImpl& d, const QString& table);

// SQLite's byte-range locks on a database file (its unix locking): a workstation in the middle
// of a write holds the reserved byte, a reader the shared range.
inline constexpr qint64 kPendingByte = 0x40000000;
inline constexpr qint64 kReservedByte = kPendingByte + 1;
inline constexpr qint64 kSharedFirst = kPendingByte + 2;
inline constexpr qint64 kSharedSize = 510;

// ---- waits for another workstation ------------------------------------------------------

// The SQLite handle under a connection of the Qt driver (nullptr when there is none).
sqlite3* sqlite_handle(const QSqlDatabase& connection);
// Installs the busy handler that waits, and tells the wait observer, on a connection.
void watch_waits(const QSqlDatabase& connection, const DatabaseImpl* d);
// The file a refused statement waited for (found by the wait), or `path` when none was found.
QString refused_wait_file(const QString& path);
// Put around each statement run: when it goes, the wait of the statement (if any) has ended.
class WaitEnd {
public:
    WaitEnd() = default;
    ~WaitEnd();
    WaitEnd(const WaitEnd&) = delete;
    WaitEnd& operator=(const WaitEnd&) = delete;
};

// ---- lock markers -----------------------------------------------------------------------

// This workstation as its marker lines name it.
QString this_host();
// Counts this process's opens of a database file and keeps its line in the marker while
// the count is above zero. acquire returns the key (canonical path) that release takes.
QString marker_acquire(const QString& databasePath);
void marker_release(const QString& key);
int marker_local_opens(const QString& databasePath);

}  // namespace kv::db

namespace kv::db {

// ---- commits over several files stopped half-way ----------------------------------------

// A master-journal name as the engine gives them ("…-mj" and hexadecimal digits).
bool engine_master_name(const QString& name);
// The first file of the recorded file's name in the given folders or the company's (each with
// its direct subfolders), for a journal or master journal missing at its recorded path; empty
// when it is nowhere. Folders and files that could be neither read nor ruled out are added to
// `unreadable`.
QString find_file_elsewhere(const QString& recorded, const QStringList& ownFolders, QStringList* unreadable);
// The file system says the path is not there (a path that cannot be looked at is not absent).
bool path_absent(const QString& path);
// The company's folders, by their canonical paths (those that exist).
QStringList canonical_company_folders();
// The refusal of a file whose stopped commit's master journal can be neither found nor ruled out.
QString interrupted_commit_refusal(const QString& database, const QString& recorded, const QStringList& files);
// The refusal that the engine's file layer met on this thread while a statement rolled back a
// stopped commit (taken once: empty afterwards).
QString take_company_vfs_refusal();

}  // namespace kv::db

// Databases opened by path: one SQLite connection each, rollback journal (the data folder may
// be on a network share, where WAL does not work), a busy timeout, an exclusive transaction
// for exclusive opens, statements with bound values, table definitions, maintenance.

#include "platform/db/db_internal.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <QSqlRecord>

#include <atomic>
#include <exception>

namespace kv::db {

namespace {

// Milliseconds. The value is read when a connection is constructed, so it should be set before the
// databases that need it are opened.
std::atomic<int> g_busyTimeout{5000};
std::atomic<bool> g_unsynchronised{false};
// It goes up with each connection and is not lowered on closing, so every Qt connection gets a
// name of its own. Qt replaces an existing connection when a name is used again.
std::atomic<int> g_connectionCount{0};
std::atomic<qint64> g_filesOpened{0};
// Counts the statements started through run() and cached(), including those that then fail.
std::atomic<qint64> g_statementsRun{0};

[[noreturn]] void fail_missing(const QString& path) {
    fail(err::FileNotFound, QStringLiteral("Le fichier %1 est introuvable.").arg(quoted(bare_file_name(path))));
}

// An empty file is a database without tables to the engine, which its first write would make
// a valid empty database: a file emptied or cut in transit is refused instead, never made anew
// (only Database::create makes a database).
void refuse_empty(const QString& path) {
    const QFileInfo fi(path);  // read now: a stopped commit rolled back may have changed it
    // A file that does not exist has size 0 too: callers test that it exists first, to give the
    // right message.
    if (fi.size() == 0)
        fail(err::Corrupt, QStringLiteral("Le fichier %1 est vide : ce n'est pas une base de données. Remettez-le en "
                                          "place depuis une sauvegarde.")
                               .arg(quoted(bare_file_name(fi.filePath()))));
}

// Covers both a Database that was never opened (no implementation) and one that has been closed,
// so the methods below can use the reference without further tests.
DatabaseImpl& checked(const std::shared_ptr<DatabaseImpl>& d) {
    if (!d || !d->isOpen())
        fail(err::ObjectClosed, QStringLiteral("La base de données n'est pas ouverte."));
    return *d;
}

// The declared type serves twice: SQLite derives the column's affinity from it, and
// field_from_declaration() reads the field type back from it. A change here must be matched there.
// NOCASE on the column makes comparisons ignore the case of ASCII letters.
QString type_sql(const FieldDef& f) {
    switch (f.type) {
    case FieldType::Text:
        // A size of 0 means no limit. SQLite ignores the number in TEXT(10), so the limit is
        // enforced by the check that column_definition() adds.
        return f.size > 0 ? QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(f.size)
                          : QStringLiteral("TEXT COLLATE NOCASE");
    case FieldType::Memo: return QStringLiteral("LONGTEXT COLLATE NOCASE");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Long: return QStringLiteral("INTEGER");
    case FieldType::Integer: return QStringLiteral("SMALLINT");
    case FieldType::Boolean: return QStringLiteral("BIT");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    }
    return QStringLiteral("TEXT COLLATE NOCASE");
}

// The column as it is declared, with the named checks that enforce its size and flags.
QString column_definition(const FieldDef& f) {
    // The prefixes kvsz_, kvnz_ and kvrq_ are part of the stored format: field_from_declaration()
    // looks for the last two in the table's SQL to recover the flags. SQLite lets a check pass
    // when its result is NULL, so the size and empty-text checks accept NULL and kvrq_ alone
    // refuses it.
    const QString name = quote_identifier(f.name);
    QString def = name + QLatin1Char(' ') + type_sql(f);
    const bool textual = f.type == FieldType::Text || f.type == FieldType::Memo;
    if (f.type == FieldType::Text && f.size > 0)
        def += QStringLiteral(" CONSTRAINT %1 CHECK(length(%2) <= %3)")
                   .arg(quote_identifier(QStringLiteral("kvsz_") + f.name), name)
                   .arg(f.size);
    if (textual && !f.allowZeroLength)
        def += QStringLiteral(" CONSTRAINT %1 CHECK(%2 <> '')")
                   .arg(quote_identifier(QStringLiteral("kvnz_") + f.name), name);
    if (f.required)
        def += QStringLiteral(" CONSTRAINT %1 CHECK(%2 IS NOT NULL)")
                   .arg(quote_identifier(QStringLiteral("kvrq_") + f.name), name);
    return def;
}

// The reverse of column_definition(), which also accepts other common type names. Any type not
// recognised is taken for Text, with the size in its parentheses if there is one: VARCHAR(50)
// gives Text of size 50, TEXT gives size 0.
FieldDef field_from_declaration(const QString& name, const QString& declared, bool notNull,
                                const QString& createSql) {
    FieldDef f;
    f.name = name;
    const QString t = declared.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto size = sized.match(t);
    // Tested before the LONG prefix further down, which would otherwise take LONGTEXT for a whole
    // number.
    if (t.startsWith(QLatin1String("LONGTEXT")) || t.startsWith(QLatin1String("MEMO"))) {
        f.type = FieldType::Memo;
    } else if (t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("REAL")) ||
               t.startsWith(QLatin1String("FLOAT"))) {
        f.type = FieldType::Double;
    } else if (t.startsWith(QLatin1String("SMALLINT"))) {
        f.type = FieldType::Integer;
    } else if (t.startsWith(QLatin1String("INT")) || t.startsWith(QLatin1String("LONG"))) {
        f.type = FieldType::Long;
    } else if (t.startsWith(QLatin1String("BIT")) || t.startsWith(QLatin1String("BOOL"))) {
        f.type = FieldType::Boolean;
    } else if (t.startsWith(QLatin1String("CURRENCY"))) {
        f.type = FieldType::Currency;
    } else {
        f.type = FieldType::Text;
        f.size = size.hasMatch() ? size.captured(1).toInt() : 0;
    }
    auto has = [&](const char* prefix) {
        return createSql.contains(QStringLiteral("CONSTRAINT ") +
                                  quote_identifier(QLatin1String(prefix) + name));
    };
    f.allowZeroLength = !has("kvnz_");
    // A plain NOT NULL, as a table made by other means may have, counts the same as the named
    // check.
    f.required = notNull || has("kvrq_");
    return f;
}


}  // namespace

// ---- statements -------------------------------------------------------------------------

QVariant to_sql(const QVariant& v) {
    // A null text is stored as empty text, while an invalid or otherwise null value becomes SQL
    // NULL. The two differ for the checks of column_definition(): kvnz_ refuses the empty text and
    // kvrq_ refuses NULL.
    if (!v.isValid() || v.isNull()) {
        if (v.typeId() == QMetaType::QString) return QVariant(QStringLiteral(""));
        return QVariant();
    }
    // In Qt 6 a variant holding a null QString does not report itself as null, so the string is
    // asked as well. Without this the driver could bind NULL in place of an empty text.
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

QVariant from_sql(const QSqlQuery& q, int column) {
    QVariant v = q.value(column);
    if (v.isNull()) return QVariant();  // SQL NULL comes as a typed null value
    return v;
}

void bind_values(QSqlQuery& q, const QVariantList& values, Doing doing) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        // SQLite's length() stops at the first null character, so such a text would pass the size
        // check with a wrong length. Reads are let through, as they store nothing.
        if (doing == Doing::Write && v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            fail(err::InvalidArgument,
                 QStringLiteral("Un texte contient un caractère nul : il ne peut pas être enregistré."));
        q.bindValue(i, to_sql(v));
    }
}

// Makes a new query for each call, which the caller owns and can keep reading while other
// statements run. cached() avoids the repeated prepare, but shares its query between callers with
// the same text.
QSqlQuery run(const QSqlDatabase& db, const QString& path, const QString& sql,
              const QVariantList& params, Doing doing) {
    ++g_statementsRun;
    // Before the prepare: reading the schema for it may wait too.
    const WaitEnd waitEnd;
    const BoundSql bound = bind_parameters(sql, params);
    QSqlQuery q(db);
    // Qt then keeps no copy of the rows already passed, so a caller can go forward with next() but
    // not back.
    q.setForwardOnly(true);
    if (!q.prepare(bound.sql)) fail_sql(q.lastError(), path, doing);
    bind_values(q, bound.values, doing);
    if (!q.exec()) fail_sql(q.lastError(), path, doing);
    return q;
}

// Queries are kept by their SQL text. The reference returned is good until the same text is run
// again or the cache is cleared, so callers take what they need and call finish() before they
// return.
QSqlQuery& DatabaseImpl::cached(const QString& sql, const QVariantList& values, Doing doing) const {
    const QSqlDatabase& db = connection();
    ++g_statementsRun;
    // For a new text this inserts an empty entry at once. The entry therefore counts in the size
    // tested below, and it has to be removed again if the prepare fails.
    std::shared_ptr<QSqlQuery>& slot = statements_[sql];
    // Before the prepare: reading the schema for it may wait too.
    const WaitEnd waitEnd;
    if (!slot) {
        // With 64 texts held, a new one makes 65 and empties the cache. `slot` refers to an entry
        // that is then gone, so the call starts over; the second pass finds a single entry and
        // cannot come back here.
        if (statements_.size() > 64) {  // a few dozen texts are in use at a time
            statements_.clear();
            --g_statementsRun;  // counted once, by the call below
            return cached(sql, values, doing);
        }
        auto q = std::make_shared<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            // Copied before the entry is dropped, so that the report does not depend on the query.
            const QSqlError error = q->lastError();
            statements_.remove(sql);
            fail_sql(error, path_, doing);
        }
        slot = q;
    }
    // Kept alive by a local copy: a refusal below may be raised after the cache was cleared.
    const std::shared_ptr<QSqlQuery> q = slot;
    // Resets what an earlier use may have left active, so that the values can be bound again.
    q->finish();
    bind_values(*q, values, doing);
    if (!q->exec()) {
        // The error is taken first, then the query is reset: a failed statement left active in the
        // cache could hold its lock.
        const QSqlError error = q->lastError();
        q->finish();
        fail_sql(error, path_, doing);
    }
    return *q;
}

QStringList table_columns(const DatabaseImpl& d, const QString& table) {
    QSqlQuery q = d.run(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                        {table}, Doing::Read);
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

// ---- connection -------------------------------------------------------------------------

namespace {
// kv_fold(text): the search boxes' fold (search_fold); NULL stays NULL, a number is folded as
// its text.
void sql_search_fold(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text is asked for before its length: this call converts a number to UTF-8, and the byte
    // count is that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray folded =
        search_fold(QString::fromUtf8(text ? text : "", sqlite3_value_bytes(argv[0]))).toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, which are destroyed when this function
    // returns.
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// A function belongs to one connection, so each must declare it before it runs the SQL of
// folded_like() or folded_prefix(). Being declared deterministic, it lets the engine evaluate
// kv_fold(?) once for a statement rather than once a row.
void define_search_fold(const QSqlDatabase& db, const QString& path) {
    sqlite3* h = sqlite_handle(db);
    if (!h || sqlite3_create_function_v2(h, "kv_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                         sql_search_fold, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(err::InvalidArgument, QStringLiteral("La fonction de recherche ne peut pas être déclarée sur %1.").arg(quoted(path)));
}
}  // namespace

DatabaseImpl::DatabaseImpl(const QString& path, OpenMode mode) : path_(path), mode_(mode) {
    install_company_vfs();  // before the first connection: every one must use it
    connectionName_ = QStringLiteral("kv_db_%1").arg(++g_connectionCount);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busy_timeout());
    if (mode == OpenMode::ReadOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    // The options take effect when the connection opens, so they must be set before open().
    db_.setConnectOptions(options);
    busyTimeout_ = busy_timeout();
    const Doing doing = mode == OpenMode::Exclusive ? Doing::ExclusiveOpen : Doing::Open;
    try {
        if (!db_.open()) fail_sql(db_.lastError(), path, doing);
        watch_waits(db_, this);
        define_search_fold(db_, path);
        // Reading the schema proves the file is a database (and waits for a workstation
        // that holds it exclusively).
        db::run(db_, path, QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, doing);
        // The journal mode can be stored in the file, so one left in WAL mode is brought back to a
        // rollback journal. A read-only connection could not make that change.
        if (mode != OpenMode::ReadOnly)
            db::run(db_, path, QStringLiteral("PRAGMA journal_mode=DELETE"), {}, doing);
        // A page freed by a delete or a drop goes to the free list as it is (the rows deleted
        // are still wiped from the pages that stay in use): otherwise every page of a work
        // table rebuilt whole is written twice more per rebuild, to the journal and as zeros.
        // Attached files take the setting of the connection.
        if (mode != OpenMode::ReadOnly)
            db::run(db_, path, QStringLiteral("PRAGMA secure_delete=FAST"), {}, doing);
        // Read once for each connection: those already open keep their setting. With synchronous
        // off, a power cut may damage the file.
        if (mode != OpenMode::ReadOnly && g_unsynchronised)
            db::run(db_, path, QStringLiteral("PRAGMA synchronous=OFF"), {}, doing);
        // Last of the settings, because SQLite does not change the journal mode or the synchronous
        // setting inside a transaction.
        if (mode == OpenMode::Exclusive)
            db::run(db_, path, QStringLiteral("BEGIN EXCLUSIVE"), {}, Doing::ExclusiveOpen);
    } catch (...) {
        // Qt wants no QSqlDatabase left that refers to a connection when it is removed, so the
        // member is emptied before the call. close() below keeps the same order.
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
        throw;
    }
    // Taken after everything that can fail, so a refused open leaves no marker behind.
    markerKey_ = marker_acquire(path);
    // The destructor compares with this count rather than with zero. A database opened and
    // finished while another exception is already unwinding (1 at both ends) is still committed;
    // one opened at 0 and destroyed at 1 is rolled back.
    exceptionsAtOpen_ = std::uncaught_exceptions();
    // connection() refuses until this is set, which is why the constructor hands `db_` itself to
    // db::run().
    open_ = true;
    ++g_filesOpened;
}

// Errors are swallowed here, since a destructor must not throw. A caller that needs to know
// whether an exclusive open was committed has to call close() itself.
DatabaseImpl::~DatabaseImpl() {
    // Destroyed while an exception unwinds the stack: the exclusive work is not finished.
    try {
        close(std::uncaught_exceptions() <= exceptionsAtOpen_);
    } catch (...) {
    }
}

sqlite3* DatabaseImpl::handle() const { return sqlite_handle(db_); }

QStringList DatabaseImpl::files() const {
    QStringList paths{path_};
    // Asked of the engine rather than of `attached`: a file whose attach is still reading it
    // (and waiting for it) is one of them too, and is the one a wait at that moment is for.
    if (sqlite3* h = handle()) {
        // Starts at 1 because index 0 is the main file, already in the list. The loop ends at the
        // first index without a name.
        for (int i = 1; const char* schema = sqlite3_db_name(h, i); ++i) {
            if (qstrcmp(schema, "temp") == 0) continue;
            const char* file = sqlite3_db_filename(h, schema);
            if (!file || !*file) continue;
            // A file that no longer exists has an empty canonical path and is left out. An
            // attached file that is the same as another one is listed once.
            const QString canonical = QFileInfo(QString::fromUtf8(file)).canonicalFilePath();
            if (!canonical.isEmpty() && !paths.contains(canonical)) paths << canonical;
        }
        return paths;
    }
    for (auto it = attached.cbegin(); it != attached.cend(); ++it) paths << it.value();
    return paths;
}

const QSqlDatabase& DatabaseImpl::connection() const {
    if (!open_) fail(err::ObjectClosed, QStringLiteral("La base de données %1 est fermée.").arg(quoted(path_)));
    return db_;
}

// Ends the transaction, drops the statements, then closes the file and gives back the markers.
// `commit` matters for an exclusive open; in the other modes an open transaction is rolled back
// whatever it says.
void DatabaseImpl::close(bool commit) {
    if (!open_) return;
    // Set first, so that a second call, such as the destructor's after a failed commit, does
    // nothing.
    open_ = false;
    QSqlError failed;
    {
        const WaitEnd waitEnd;
        QSqlQuery q(db_);
        // An exclusive open is one transaction from its BEGIN EXCLUSIVE on. COMMIT or ROLLBACK
        // here ends it together with any savepoints of beginTrans() still open inside it.
        if (mode_ == OpenMode::Exclusive) {
            if (!q.exec(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")))
                failed = q.lastError();
        } else if (transactionDepth > 0) {
            q.exec(QStringLiteral("ROLLBACK"));  // a transaction left open is not committed
        }
    }
    transactionDepth = 0;
    // Prepared statements go before the connection: SQLite does not fully close a file while
    // statements on it remain.
    statements_.clear();
    keySets.clear();
    for (auto it = attached.cbegin(); it != attached.cend(); ++it) marker_release(it.value());
    attached.clear();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    marker_release(markerKey_);
    // Raised at the very end, when the connection and markers have been released, so the object is
    // closed even if the commit failed.
    if (failed.isValid() && commit) fail_sql(failed, path_, Doing::Write);
}

// ---- Database ---------------------------------------------------------------------------

Database Database::open(const QString& path, OpenMode mode) {
    const QFileInfo fi(path);
    // Tested here because SQLite would create a missing file when opening it for writing. The
    // interrupted commit is settled next, before the size test and before this program's own
    // connection exists.
    if (!fi.exists()) fail_missing(path);
    if (fi.isDir())
        fail(err::CannotOpen, QStringLiteral("Le fichier %1 ne peut pas être ouvert : c'est un dossier.").arg(quoted(path)));
    settle_interrupted_commit(path);
    refuse_empty(path);
    return Database(std::make_shared<DatabaseImpl>(path, mode));
}

// Builds the implementation directly, since open() refuses both a missing and an empty file, and a
// new database passes through both states.
Database Database::create(const QString& path) {
    const QFileInfo fi(path);
    if (fi.exists())
        fail(err::DatabaseExists, QStringLiteral("La base de données %1 existe déjà.").arg(quoted(path)));
    if (!fi.absoluteDir().exists())
        fail(err::InvalidPath,
             QStringLiteral("Le chemin %1 n'est pas valide : son dossier n'existe pas.").arg(quoted(path)));
    Database d(std::make_shared<DatabaseImpl>(path, OpenMode::Shared));
    d.execute(QStringLiteral("PRAGMA user_version = 0"));  // writes the file's header now
    return d;
}

bool Database::isOpen() const { return d_ && d_->isOpen(); }
QString Database::path() const { return d_ ? d_->path() : QString(); }
OpenMode Database::mode() const { return d_ ? d_->mode() : OpenMode::Shared; }

// Copies of a Database share one implementation, so this closes it for all of them. Work of an
// exclusive open is committed, and a failure to do so is raised to the caller.
void Database::close() {
    if (d_) d_->close(true);
}

int Database::execute(const QString& sql, const QVariantList& params) const {
    const BoundSql bound = bind_parameters(sql, params);
    DatabaseImpl& d = checked(d_);
    QSqlQuery& q = d.cached(bound.sql, bound.values, Doing::Write);
    // Read before finish(), after which the query is no longer active and has no count to give.
    const int changed = q.numRowsAffected();
    q.finish();
    // Matches the keyword at the start of the statement, after blanks and in either case. A change
    // of schema drops the cached statements, which were prepared against the old one.
    static const QRegularExpression ddl(QStringLiteral("^\\s*(ALTER|CREATE|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (ddl.match(bound.sql).hasMatch()) d.forgetStatements();
    return changed;
}

// The first column of the first row; further rows are ignored. No row and a NULL both give an
// invalid value, so a caller that must tell them apart puts coalesce() in its SQL, as
// line_vat_rate() does.
QVariant Database::scalar(const QString& sql, const QVariantList& params) const {
    DatabaseImpl& d = checked(d_);
    const BoundSql bound = bind_parameters(sql, params);
    QSqlQuery& q = d.cached(bound.sql, bound.values, Doing::Read);
    QVariant value;
    const bool found = q.next();
    if (found) value = from_sql(q, 0);
    // next() returns false at the end of the rows and on an error alike, so the error is kept
    // before finish() and looked at when no row came.
    const QSqlError error = q.lastError();
    q.finish();
    if (!found && error.isValid()) fail_sql(error, d.path(), Doing::Read);
    return value;
}

void Database::forEachRow(const QString& sql, const QVariantList& params,
                          const std::function<void(const QStringList& columns, const QVariantList& values)>& row) const {
    DatabaseImpl& d = checked(d_);
    // Uses run(), not the cache: `row` may run other statements, even one with this same text,
    // which would reset a shared query in the middle of the loop.
    QSqlQuery q = d.run(sql, params, Doing::Read);
    const QSqlRecord record = q.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i) columns << record.fieldName(i);
    const int count = static_cast<int>(columns.size());
    QVariantList values;
    values.reserve(count);
    while (q.next()) {
        // One list is reused for all rows, so `row` must copy the values it wants to keep after it
        // returns.
        values.clear();
        for (int i = 0; i < count; ++i) values << from_sql(q, i);
        row(columns, values);
    }
    // An error part-way also ends the loop. The rows read before it have already been handed to
    // `row` by the time it is raised.
    const QSqlError error = q.lastError();
    q.finish();
    if (error.isValid()) fail_sql(error, d.path(), Doing::Read);
}

Statement Database::prepare(const QString& sql) const {
    checked(d_);
    // The SQL is not given to the engine yet: an error in it shows at the first execute(). A
    // negative count means parameters other than plain "?".
    const int parameters = plain_parameter_count(sql);
    if (parameters < 0)
        fail(err::InvalidArgument, QStringLiteral("Une requête préparée n'accepte que des paramètres « ? »."));
    return Statement(d_, sql, parameters);
}

int Statement::execute(const QVariantList& values) const {
    DatabaseImpl& d = checked(d_);
    // A wrong count is refused here because SQLite treats a parameter left unbound as NULL and
    // would run the statement without complaint.
    if (values.size() != parameters_)
        fail(err::InvalidArgument, QStringLiteral("La requête attend %1 paramètre(s) et en a reçu %2.")
                                       .arg(parameters_)
                                       .arg(values.size()));
    QSqlQuery& q = d.cached(sql_, values, Doing::Write);
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

// Folds A to Z and leaves accented letters alone, as the NOCASE collation does: "ABC" gives "abc",
// but "É" stays "É". A full lower-casing would join keys that the tables hold as different.
QString nocase_key(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

// Transactions: the outer one takes the write lock at once (BEGIN IMMEDIATE), so that two
// workstations writing at the same time wait for each other instead of failing half-way;
// inner ones, and every one of an exclusive open, are savepoints.
void Database::beginTrans() const {
    DatabaseImpl& d = checked(d_);
    // In a shared open the first level is BEGIN IMMEDIATE and the second SAVEPOINT kv_1. An
    // exclusive open is already in a transaction, so its first level is SAVEPOINT kv_0.
    if (d.transactionDepth == 0 && d.mode() != OpenMode::Exclusive) {
        // The write lock is taken on every attached file too: a refusal names the one held (the
        // wait finds it).
        d.run(d.mode() == OpenMode::ReadOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {},
              Doing::Write);
    } else {
        d.run(QStringLiteral("SAVEPOINT kv_%1").arg(d.transactionDepth), {}, Doing::Write);
    }
    // Raised after the statement succeeded, so a refused lock leaves the depth as it was.
    ++d.transactionDepth;
}

void Database::commitTrans() const {
    DatabaseImpl& d = checked(d_);
    if (d.transactionDepth == 0)
        fail(err::NotInTransaction, QStringLiteral("Aucune transaction n'a été commencée : rien à valider."));
    // The level this call ends, the same number beginTrans() used for the savepoint's name: at
    // depth 2 it releases kv_1.
    const int level = d.transactionDepth - 1;
    if (level == 0 && d.mode() != OpenMode::Exclusive)
        d.run(QStringLiteral("COMMIT"), {}, Doing::Write);
    else
        d.run(QStringLiteral("RELEASE kv_%1").arg(level), {}, Doing::Write);
    // Lowered after success, so that when a COMMIT is refused the transaction still counts as open
    // and the caller can retry or call rollback().
    d.transactionDepth = level;
}

void Database::rollback() const {
    DatabaseImpl& d = checked(d_);
    if (d.transactionDepth == 0)
        fail(err::NotInTransaction, QStringLiteral("Aucune transaction n'a été commencée : rien à annuler."));
    // Lowered before the statement, unlike in commitTrans(): the level counts as ended even if the
    // rollback reports an error.
    const int level = --d.transactionDepth;
    if (level == 0 && d.mode() != OpenMode::Exclusive) {
        QSqlQuery q(d.connection());
        // SQLite may already have rolled back after a failed statement: nothing left to undo.
        if (!q.exec(QStringLiteral("ROLLBACK")) &&
            !q.lastError().databaseText().contains(QLatin1String("no transaction is active")))
            fail_sql(q.lastError(), d.path(), Doing::Write);
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint in place; the RELEASE after it
        // removes it. Without that, the next beginTrans() would stack a second savepoint of the
        // same name on it.
        d.run(QStringLiteral("ROLLBACK TO kv_%1").arg(level), {}, Doing::Write);
        d.run(QStringLiteral("RELEASE kv_%1").arg(level), {}, Doing::Write);
    }
}

// ---- attached files ---------------------------------------------------------------------

void Database::attach(const QString& path, const QString& schemaName) const {
    DatabaseImpl& d = checked(d_);
    // The name goes into the SQL text, as a schema name there does not come from a bound value
    // everywhere it is used. Up to 31 letters, digits and underscores are accepted, not starting
    // with a digit.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,30}$"));
    if (!name.match(schemaName).hasMatch() || schemaName.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0 ||
        schemaName.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
        fail(err::InvalidArgument, QStringLiteral("Le nom %1 ne peut pas désigner une base attachée.").arg(quoted(schemaName)));
    // Kept in lower case because SQLite compares schema names without regard to case: "Arch" and
    // "ARCH" are one.
    if (d.attached.contains(schemaName.toLower()))
        fail(err::InvalidArgument, QStringLiteral("Une base est déjà attachée sous le nom %1.").arg(quoted(schemaName)));
    // The depth alone does not show the transaction of an exclusive open, which stands at 0 until
    // beginTrans() is called, so the mode is tested too.
    if (d.transactionDepth > 0 || d.mode() == OpenMode::Exclusive)
        fail(err::InvalidArgument,
             QStringLiteral("La base %1 ne peut pas être attachée pendant une transaction.").arg(quoted(path)));
    const QFileInfo fi(path);
    // The same steps in the same order as Database::open(), for the same reason: ATTACH would also
    // create a missing file.
    if (!fi.exists()) fail_missing(path);
    if (fi.isDir())
        fail(err::CannotOpen, QStringLiteral("Le fichier %1 ne peut pas être ouvert : c'est un dossier.").arg(quoted(path)));
    settle_interrupted_commit(path);
    refuse_empty(path);
    // The file name is a bound value; the schema name was checked above.
    d.run(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quote_identifier(schemaName)), {path}, Doing::Open);
    // ATTACH can succeed without the file being read, so its schema is read at once to find a bad
    // or locked file now. On failure the file is detached again, which frees the name for another
    // try.
    try {
        d.run(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quote_identifier(schemaName)), {},
              Doing::Open);
        if (d.mode() != OpenMode::ReadOnly)
            d.run(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(quote_identifier(schemaName)), {}, Doing::Open);
    } catch (...) {
        // A plain query whose result is ignored: a failing DETACH must not replace the error being
        // raised.
        QSqlQuery q(d.connection());
        q.exec(QStringLiteral("DETACH DATABASE %1").arg(quote_identifier(schemaName)));
        throw;
    }
    // Recorded once the file is usable. The stored value is the marker's key, which detach() and
    // close() need to release it.
    d.attached.insert(schemaName.toLower(), marker_acquire(path));
    ++g_filesOpened;
}

void Database::defineFunction(const QString& name, int args, SqlFunction fn) const {
    DatabaseImpl& d = checked(d_);
    // SQLite tells functions apart by name and number of arguments, hence "name/1" and "name/2" as
    // separate keys. The same function declared twice is skipped; another one under the same key
    // replaces the first.
    const QString key = QStringLiteral("%1/%2").arg(name.toLower()).arg(args);
    if (d.functions.value(key) == fn) return;
    // `fn` is declared deterministic, so it must give the same result for the same arguments; the
    // engine may call it once and reuse the answer.
    sqlite3* h = sqlite_handle(d.connection());
    if (!h || sqlite3_create_function_v2(h, name.toUtf8().constData(), args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                         nullptr, fn, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(err::InvalidArgument, QStringLiteral("La fonction %1 ne peut pas être déclarée sur %2.").arg(name, quoted(path())));
    d.functions.insert(key, fn);
}

void Database::detach(const QString& schemaName) const {
    DatabaseImpl& d = checked(d_);
    const auto it = d.attached.find(schemaName.toLower());
    if (it == d.attached.end())
        fail(err::ItemNotFound, QStringLiteral("Aucune base n'est attachée sous le nom %1.").arg(quoted(schemaName)));
    // If the engine refuses, the exception leaves the entry and the marker in place, in line with
    // the file still being attached.
    d.run(QStringLiteral("DETACH DATABASE %1").arg(quote_identifier(schemaName)), {}, Doing::Write);
    d.forgetStatements();  // another file may be attached under the same name
    marker_release(it.value());
    d.attached.erase(it);
}

int Database::attachLimit() const {
    DatabaseImpl& d = checked(d_);
    sqlite3* h = sqlite_handle(d.connection());
    // A new limit of -1 makes SQLite return the current one unchanged.
    return h ? sqlite3_limit(h, SQLITE_LIMIT_ATTACHED, -1) : 0;
}

QStringList Database::attachedNames() const {
    if (!d_ || !d_->isOpen()) return {};
    // These are the lower-case keys, not the names as they were given to attach().
    QStringList names = d_->attached.keys();
    names.sort();
    return names;
}

Attached::Attached(const Database& d, const QString& path, const QString& schemaName)
    : db_(d), name_(schemaName) {
    // If this throws, the destructor does not run, so a file that was not attached is not detached
    // either.
    db_.attach(path, schemaName);
}

Attached::~Attached() {
    try {
        // Closing the database has already detached its files. Any other failure is swallowed, as
        // a destructor must not throw.
        if (db_.isOpen()) db_.detach(name_);
    } catch (...) {
    }
}

// ---- table definitions ------------------------------------------------------------------

const FieldDef* TableDef::field(const QString& name) const {
    // Compares with regard to case, unlike the SQL lookups. The pointer is into this definition's
    // own list and lasts as long as that list is unchanged.
    for (const FieldDef& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

QStringList Database::tableNames() const {
    // The underscore is a wildcard in LIKE, so it is escaped: only names that really start with
    // "sqlite_", the engine's own tables, are left out.
    QSqlQuery q = checked(d_).run(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE"),
        {}, Doing::Read);
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

bool Database::hasTable(const QString& name) const {
    // An unqualified sqlite_master is that of the main file, so tables of attached files are not
    // seen; views do not count as tables.
    return checked(d_)
        .run(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
             {name}, Doing::Read)
        .next();
}

TableDef Database::tableDef(const QString& name) const {
    DatabaseImpl& d = checked(d_);
    QSqlQuery t = d.run(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND "
                                       "name = ? COLLATE NOCASE"),
                        {name}, Doing::Read);
    if (!t.next()) fail(err::ItemNotFound, QStringLiteral("La table %1 n'existe pas.").arg(quoted(name)));
    TableDef def;
    // The name as stored, whose case may differ from the one asked for, is used for the lookups
    // that follow.
    def.name = t.value(0).toString();
    const QString createSql = t.value(1).toString();

    QSqlQuery c = d.run(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"),
                        {def.name}, Doing::Read);
    while (c.next())
        def.fields.push_back(field_from_declaration(c.value(0).toString(), c.value(1).toString(),
                                                    c.value(2).toInt() != 0, createSql));

    // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out those the engine makes
    // itself for UNIQUE or PRIMARY KEY.
    QSqlQuery i = d.run(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c' "
                                       "ORDER BY name"),
                        {def.name}, Doing::Read);
    while (i.next()) {
        IndexDef index{i.value(0).toString(), {}, i.value(1).toInt() != 0};
        QSqlQuery f = d.run(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                            {index.name}, Doing::Read);
        while (f.next()) index.fields << f.value(0).toString();
        def.indexes.push_back(index);
    }
    return def;
}

void Database::createTable(const TableDef& def) const {
    DatabaseImpl& d = checked(d_);
    if (def.name.isEmpty() || def.fields.empty())
        fail(err::InvalidArgument,
             QStringLiteral("La table %1 ne peut pas être créée sans nom ni champ.").arg(quoted(def.name)));
    if (hasTable(def.name)) fail(err::TableExists, QStringLiteral("La table %1 existe déjà.").arg(quoted(def.name)));
    QStringList columns;
    for (const FieldDef& f : def.fields) columns << column_definition(f);
    // The table and its indexes together, or nothing.
    d.run(QStringLiteral("SAVEPOINT kv_create"), {}, Doing::Write);
    // The savepoint opened above works inside a transaction and outside one. Outside, it starts a
    // transaction of its own, and the RELEASE commits it.
    try {
        d.run(QStringLiteral("CREATE TABLE %1 (%2)").arg(quote_identifier(def.name), columns.join(QStringLiteral(", "))),
              {}, Doing::Write);
        for (const IndexDef& index : def.indexes) createIndex(def.name, index);
        d.run(QStringLiteral("RELEASE kv_create"), {}, Doing::Write);
    } catch (...) {
        // Plain queries, so that a failure while undoing does not hide the first error. Both are
        // needed: the first undoes the work, the second removes the savepoint.
        QSqlQuery q(d.connection());
        q.exec(QStringLiteral("ROLLBACK TO kv_create"));
        q.exec(QStringLiteral("RELEASE kv_create"));
        throw;
    }
}

void Database::appendField(const QString& table, const FieldDef& field) const {
    DatabaseImpl& d = checked(d_);
    if (!hasTable(table))
        fail(err::TableNotFound, QStringLiteral("La table ou la requête %1 est introuvable.").arg(quoted(table)));
    // Without regard to case, as SQLite compares column names: "Ref" and "REF" cannot stand in one
    // table.
    for (const QString& c : table_columns(d, table))
        if (c.compare(field.name, Qt::CaseInsensitive) == 0)
            fail(err::FieldExists,
                 QStringLiteral("Le champ %1 existe déjà dans la table %2.").arg(quoted(field.name), quoted(table)));
    d.run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quote_identifier(table), column_definition(field)), {},
          Doing::Write);
    d.forgetStatements();
}

// The index takes each column's collation, so on NOCASE columns a unique index treats "abc" and
// "ABC" as duplicates.
void Database::createIndex(const QString& table, const IndexDef& index) const {
    DatabaseImpl& d = checked(d_);
    if (index.name.isEmpty() || index.fields.isEmpty())
        fail(err::InvalidArgument, QStringLiteral("L'index de la table %1 n'a pas de nom ou pas de champ.").arg(quoted(table)));
    if (!hasTable(table))
        fail(err::TableNotFound, QStringLiteral("La table ou la requête %1 est introuvable.").arg(quoted(table)));
    // Checked here: SQLite would take a quoted name that is no column for a text constant.
    const QStringList columns = table_columns(d, table);
    QStringList fields;
    for (const QString& f : index.fields) {
        if (!columns.contains(f, Qt::CaseInsensitive))
            fail(err::ItemNotFound,
                 QStringLiteral("Le champ %1 n'existe pas dans la table %2.").arg(quoted(f), quoted(table)));
        fields << quote_identifier(f);
    }
    d.run(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
              .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quote_identifier(index.name),
                   quote_identifier(table), fields.join(QStringLiteral(", "))),
          {}, Doing::Write);
}

// ---- maintenance ------------------------------------------------------------------------

qint64 file_change_counter(const QString& path) {
    // Bytes 24 to 27 of an SQLite file hold its change counter, most significant byte first: 00 00
    // 01 02 reads as 258. A file that cannot be opened or is too short gives -1, which no counter
    // can equal.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24)) return -1;
    const QByteArray b = f.read(4);
    if (b.size() != 4) return -1;
    // Each byte is made unsigned before it is widened, since a plain char of 0x80 or more may be
    // negative and would spoil the sum.
    return (qint64(quint8(b[0])) << 24) | (qint64(quint8(b[1])) << 16) | (qint64(quint8(b[2])) << 8) |
           qint64(quint8(b[3]));
}

// An empty list means that the check found nothing. Damage that already prevents the opening, an
// empty file included, is returned as a complaint; other failures, such as a locked file, are
// raised.
QStringList integrity_check(const QString& path) {
    if (!QFileInfo::exists(path)) fail_missing(path);
    QStringList complaints;
    try {
        const QFileInfo fi(path);
        // The folder counts as well as the file, since a writable connection needs to create its
        // journal beside it. Otherwise the check runs read-only.
        const bool writable = fi.isWritable() && QFileInfo(fi.absolutePath()).isWritable();
        Database d = Database::open(path, writable ? OpenMode::Shared : OpenMode::ReadOnly);
        QSqlQuery q = d.impl()->run(QStringLiteral("PRAGMA integrity_check"), {}, Doing::Read);
        while (q.next()) {
            const QString line = q.value(0).toString();
            if (line != QLatin1String("ok")) complaints << line;
        }
        if (q.lastError().isValid()) complaints << q.lastError().databaseText();
    } catch (const DbError& e) {
        if (e.number() != err::Corrupt) throw;
        complaints << e.text();
    }
    return complaints;
}

void compact_database(const QString& source, const QString& target) {
    if (!QFileInfo::exists(source)) fail_missing(source);
    if (QFileInfo::exists(target))
        fail(err::DatabaseExists, QStringLiteral("La base de données %1 existe déjà.").arg(quoted(target)));
    // Must come before the open below, which takes a marker on the source itself.
    if (marker_local_opens(source) > 0 || lock_marker_live(lock_marker_path(source)))
        fail(err::FileInUse, QStringLiteral("Le fichier %1 est ouvert par un autre poste ou une autre fenêtre : "
                                            "il ne peut pas être compacté.")
                                 .arg(quoted(source)));
    // Not opened exclusively: that would put the connection inside a transaction, where VACUUM is
    // refused. The source is left as it is and the compacted copy is written to `target`.
    Database d = Database::open(source, OpenMode::Shared);
    try {
        d.impl()->run(QStringLiteral("VACUUM INTO ?"), {target}, Doing::Read);
    } catch (...) {
        QFile::remove(target);  // never leave a partial copy under the target's name
        throw;
    }
    d.close();
}

// A negative value becomes 0, which means not waiting for a lock at all.
void set_busy_timeout(int ms) { g_busyTimeout = ms < 0 ? 0 : ms; }
qint64 files_opened() { return g_filesOpened; }
qint64 statements_run() { return g_statementsRun; }

int busy_timeout() { return g_busyTimeout; }

void use_unsynchronised_writes_for_tests(bool unsynchronised) { g_unsynchronised = unsynchronised; }

QString search_fold(const QString& text) {
    // Decomposition splits "é" into "e" and a separate accent mark, which the loop then drops:
    // "Crème" gives "creme".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar ch : decomposed) {
        if (ch.category() == QChar::Mark_NonSpacing) continue;
        // These letters have no decomposition into simpler ones, so they are spelled out: "Œuf"
        // gives "oeuf". The result can thus be longer than the text it came from.
        switch (ch.unicode()) {
        case 0x0152:  // Œ
        case 0x0153:
            out += QLatin1String("oe");
            continue;
        case 0x00C6:  // Æ
        case 0x00E6:
            out += QLatin1String("ae");
            continue;
        case 0x00DF:  // ß
            out += QLatin1String("ss");
            continue;
        default:
            out += ch.toLower();
        }
    }
    return out;
}

QString folded_like(const QString& field) {
    // Both sides are folded, so accents and case do not count. `field` goes into the SQL as it
    // stands; the one parameter is the pattern, whose literal parts go through like_escape()
    // first. Folding leaves %, _ and the backslash as they are.
    return QStringLiteral("kv_fold(%1) like kv_fold(?) escape '\\'").arg(field);
}

QString folded_prefix(const QString& field) {
    // Takes two parameters in this order: the number of characters to compare, then the text.
    // There is no LIKE here, so the text must not be escaped.
    return QStringLiteral("kv_fold(substr(%1, 1, ?)) = kv_fold(?)").arg(field);
}

QString like_escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // The escape character is escaped too, or a backslash in the text would act on the
        // character after it: 50%_a becomes 50\%\_a. Apply it once, and before adding the
        // wildcards that are meant as such.
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\')) out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

}  // namespace kv::db

#pragma once
// Our database engine layer: the small surface the windows use (databases opened by path,
// recordsets from SQL text with bound parameters, fields by name, add/edit/update/delete,
// move first/next/previous/last, table definitions, exclusive open, compaction), on SQLite.
//
// Files keep their historical names ("mondrel.mdb") but are SQLite files. Text fields are
// declared "TEXT(n) COLLATE NOCASE" so that queries compare text without regard to case;
// the declared size, the "no empty text" flag and the "required" flag are enforced by named
// CHECK constraints, so every write, whatever its path, is refused with a clear error.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace kv::db {

// Error numbers kept from the engine the windows were designed around, so that error traps
// can test them as the behaviour of each window describes.
namespace err {
constexpr int NoCurrentRecord = 3021;   // silent in every error trap
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int FileInUse = 3045;         // exclusive open refused: another workstation holds it
constexpr int CannotLock = 3050;
constexpr int TableNotFound = 3078;
constexpr int NotUpdatable = 3027;      // join or read-only recordset
constexpr int NoEditInProgress = 3020;  // Update without AddNew/Edit
constexpr int FieldTooSmall = 3163;
constexpr int ItemNotFound = 3265;      // unknown field or table name
constexpr int ValueRequired = 3314;
constexpr int ZeroLength = 3315;
constexpr int FieldExists = 3191;
constexpr int TableExists = 3010;
constexpr int Corrupt = 3343;
constexpr int Generic = 3000;
constexpr int InvalidArgument = 3001;
constexpr int NotInTransaction = 3034;  // commit or rollback without beginTrans
constexpr int InvalidPath = 3044;
constexpr int CannotOpen = 3051;
constexpr int TooFewParameters = 3061;
constexpr int FieldNotUpdatable = 3164;  // computed column of an updatable recordset
constexpr int RecordDeleted = 3167;      // the row was deleted meanwhile (another workstation)
constexpr int DatabaseExists = 3204;     // create or compact onto an existing file
constexpr int Locked = 3260;             // write refused: another workstation holds a lock
constexpr int IndexExists = 3284;
constexpr int ObjectClosed = 3420;       // the database was closed
}  // namespace err

// One error of the engine: a number and a French text.
struct EngineError {
    int number = 0;
    QString text;
};

class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& text);
    int number() const { return number_; }
    const QString& text() const { return text_; }

private:
    int number_;
    QString text_;
};

// The engine's list of errors of its last failed operation (read by the data-error report),
// kept until the next failure: a successful operation leaves it as it was.
const std::vector<EngineError>& engine_errors();
void clear_engine_errors();
// Every failure of the engine is also told to the observer when one is set, so that a test
// sees an error even when a handler catches it (an empty function removes it).
void set_failure_observer(std::function<void(const EngineError&)> observer);

enum class FieldType {
    Text = 10,    // with a size in characters
    Memo = 12,
    Double = 7,
    Long = 4,     // 32-bit integer
    Integer = 3,  // 16-bit integer
    Boolean = 1,
    Currency = 5,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                  // text only; 0 = no limit
    bool allowZeroLength = true;   // text and memo: is "" accepted (read back true for others)
    bool required = false;         // is NULL refused
};

// Index names are unique in a database file (an SQLite rule), not only in their table.
struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    const FieldDef* field(const QString& name) const;  // exact name, nullptr when absent
    bool hasField(const QString& name) const { return field(name) != nullptr; }
};

enum class OpenMode { Shared, Exclusive, ReadOnly };

class Recordset;
class Statement;
class DatabaseImpl;
}  // namespace kv::db

struct sqlite3_context;
struct sqlite3_value;

namespace kv::db {

// A database file opened by path. Cheap to copy (shared handle); closed with the last copy
// or by close(). An exclusive open takes an exclusive transaction at once (waiting up to the
// busy timeout while another workstation holds it, then DbError FileInUse) and commits it on
// close(): that is the read-increment-write of the numbering databases.
class Database {
public:
    Database() = default;
    // A missing file is DbError FileNotFound: it is never created here.
    static Database open(const QString& path, OpenMode mode = OpenMode::Shared);
    // Creates a new empty database file, opened shared (refused when the file exists).
    static Database create(const QString& path);

    bool isOpen() const;
    QString path() const;
    OpenMode mode() const;
    void close();

    // Recordset from SQL text; values bound positionally ("?") or by name (":name"): each
    // placeholder takes the next value of the list, a name used again takes its first value.
    // A QString value, even a null one, is a text (""), only an invalid QVariant is NULL.
    Recordset openRecordset(const QString& sql, const QVariantList& params = {}) const;
    // Table-type recordset over the whole table, in insertion order.
    Recordset openTable(const QString& table) const;
    // Updatable recordset over the table opened on no row, for adding rows to it: nothing of
    // the table is read, however many rows it holds.
    Recordset openForAdding(const QString& table) const;
    // Statement that returns no row; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {}) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    // Reads a query once, forward, handing each row to `row` in the query's order with the
    // query's column names and the values a recordset over it reads, nothing kept: for a long
    // walk done once, where a recordset's keys and pages cost more than the walk itself.
    void forEachRow(const QString& sql, const QVariantList& params,
                    const std::function<void(const QStringList& columns, const QVariantList& values)>& row) const;
    // A statement that returns no row, read once for the many rows one run writes with it
    // (placeholders "?" only); see Statement.
    Statement prepare(const QString& sql) const;

    // Transactions. The outer one takes the write lock at once (other workstations wait for
    // it up to the busy timeout); nested ones, and those of an exclusive open (itself one
    // transaction), are savepoints. A transaction left open at close is rolled back.
    void beginTrans() const;
    void commitTrans() const;
    void rollback() const;

    // Table definitions. Table names ignore case (as SQLite's do); field names in a TableDef
    // are compared exactly.
    QStringList tableNames() const;  // sorted by name
    bool hasTable(const QString& name) const;
    TableDef tableDef(const QString& name) const;       // DbError ItemNotFound when absent
    void createTable(const TableDef& def) const;        // DbError TableExists when present
    void appendField(const QString& table, const FieldDef& field) const;  // FieldExists
    void createIndex(const QString& table, const IndexDef& index) const;  // IndexExists

    // Other database files attached to this connection under a schema name (letters, digits
    // and "_", not starting with a digit): their tables are named "name.table" in SQL, and a
    // transaction begun afterwards covers every attached file, committed atomically across
    // them. Attaching is refused inside a transaction (SQLite's rule), for a missing file
    // (FileNotFound: nothing is created) and for a name already in use. An attached file
    // holds its lock marker like an open one; close() detaches everything.
    void attach(const QString& path, const QString& schemaName) const;
    void detach(const QString& schemaName) const;
    QStringList attachedNames() const;
    // How many files this connection may have attached at once (the engine's limit).
    int attachLimit() const;

    // A scalar SQL function of this connection written on SQLite's own argument and result
    // calls, for a rule evaluated on every row of a long statement; `fn` gives the same value
    // for the same arguments. Kept until the connection closes.
    using SqlFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
    void defineFunction(const QString& name, int args, SqlFunction fn) const;

    std::shared_ptr<DatabaseImpl> impl() const { return d_; }

private:
    friend class Recordset;
    explicit Database(std::shared_ptr<DatabaseImpl> d) : d_(std::move(d)) {}
    std::shared_ptr<DatabaseImpl> d_;
};

class RecordsetImpl;

// A recordset in the engine's manner: a current row moved by MoveFirst/Next/Previous/Last,
// EOF/BOF, fields read and written by name. A recordset over one table reads the keys of its
// first page at open, the others when first needed (a walk past them, recordCount, moveLast,
// a position or a search further on), and the rows themselves as they are reached (a
// keyset); other queries are read whole at open. Rows added by others show after requery. A recordset over one table is
// updatable: it keeps each row's rowid, and Update writes through at once. Joins, aggregates
// and DISTINCT are read-only, and so is every recordset of a read-only open. Reading a field with no current
// row raises DbError NoCurrentRecord. Field names ignore case. A move abandons an edit in
// progress; a failed update keeps it (correct the value, or cancelUpdate).
class Recordset {
public:
    Recordset() = default;

    bool isOpen() const;
    void close();
    void requery();

    bool eof() const;
    bool bof() const;
    int recordCount() const;  // reads every key of the query when not known yet
    // The rows known so far without reading more keys (a grid shows these first), and whether
    // those are all of them.
    int knownCount() const;
    bool allKnown() const;
    int absolutePosition() const;  // -1 when there is no current row
    void setAbsolutePosition(int row);

    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    // Field values of the current row (or of the edit buffer during AddNew/Edit). A row
    // deleted by another workstation since the open is skipped by the moves; reading one made
    // current otherwise raises DbError RecordDeleted.
    QVariant value(const QString& field) const;
    // The same by column number, for loops over many rows: fieldIndex resolves a name once
    // (-1 when absent).
    int fieldIndex(const QString& field) const;
    QVariant value(int column) const;
    // A value of any row without moving the current one (for a grid that paints rows); an
    // invalid QVariant outside the rows or for a row deleted meanwhile.
    QVariant valueAt(int row, int column) const;
    bool deletedAt(int row) const;
    QString text(const QString& field) const;    // "" for NULL
    double number(const QString& field) const;   // 0 for NULL
    void setValue(const QString& field, const QVariant& value);
    QStringList fieldNames() const;
    bool hasField(const QString& field) const;
    // A field of the recordset's table declared as a number (not a text or memo); false for a
    // computed column and for the fields of a read-only query over several tables.
    bool numericField(const QString& field) const;
    // A field of the recordset's table declared as a floating-point number or a currency
    // amount (amounts and rates, not counts); false for computed columns as above.
    bool floatingField(const QString& field) const;
    // The characters a text field of the recordset's table holds at most; 0 for a text without
    // a limit, a memo, a number and the computed columns.
    int textSize(const QString& field) const;
    // A field that is a column of the recordset's table (not a computed column).
    bool tableField(const QString& field) const;

    bool updatable() const;
    // The table an updatable recordset writes to; empty for joins and other read-only queries.
    QString tableName() const;
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();  // the row stays current but deleted until the next move
    bool editing() const;  // AddNew or Edit in progress
    qint64 rowId() const;  // rowid of the current row of an updatable recordset, else -1
    // Makes the last row added or changed current again.
    void moveToLastModified();
    // Makes the row of that rowid current (an updatable recordset); false when it is not one
    // of the recordset's rows.
    bool moveToRowId(qint64 rowid);

    // A second recordset over the same rows with its own current row (on the first row),
    // without running the query again: a list beside a card.
    Recordset clone() const;

    Database database() const;
    QString sql() const;

    std::shared_ptr<RecordsetImpl> impl() const { return d_; }

private:
    friend class Database;
    explicit Recordset(std::shared_ptr<RecordsetImpl> d) : d_(std::move(d)) {}
    std::shared_ptr<RecordsetImpl> d_;
};

// A field of a row that forEachRow hands over, found by its name as a recordset finds its
// fields (the exact name, else regardless of case); DbError ItemNotFound when the query does
// not select it.
QVariant row_value(const QStringList& columns, const QVariantList& values, const QString& field);
// A value read as a number, as a recordset's number() reads it: 0 for NULL, a text by its
// digits with a decimal point or comma (0 when it is no number).
double number_value(const QVariant& v);

// A statement prepared once and run for each row a run writes: its text is read when it is
// made, not at every row, and SQLite keeps it compiled with the connection. Values are bound
// positionally, as Database::execute binds them; a text with a NUL character is refused.
class Statement {
public:
    Statement() = default;
    // Returns the number of rows changed.
    int execute(const QVariantList& values) const;

private:
    friend class Database;
    Statement(std::shared_ptr<DatabaseImpl> d, QString sql, int parameters)
        : d_(std::move(d)), sql_(std::move(sql)), parameters_(parameters) {}
    std::shared_ptr<DatabaseImpl> d_;
    QString sql_;
    int parameters_ = 0;
};

// A text as a column declared COLLATE NOCASE compares it: the ASCII letters folded to lower
// case, every other character kept. Rows read once into memory are looked up by this key so
// that they match the rows a query "where field = ?" finds.
QString nocase_key(const QString& text);

// A database file attached for the length of a scope (detached when it ends).
class Attached {
public:
    Attached(const Database& d, const QString& path, const QString& schemaName);
    ~Attached();
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;
    const QString& name() const { return name_; }

private:
    Database db_;
    QString name_;
};

// Runs body inside a transaction of the database: committed when it returns, rolled back when
// it throws (the exception goes on). Returns what body returns.
template <typename F>
auto in_transaction(const Database& d, F body) {
    d.beginTrans();
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            d.commitTrans();
        } else {
            auto r = body();
            d.commitTrans();
            return r;
        }
    } catch (...) {
        d.rollback();
        throw;
    }
}

// A text typed by the operator, made literal for a LIKE pattern written with ESCAPE '\':
// "%", "_" and "\" lose their pattern meaning.
QString like_escape(const QString& text);

// A text as the search boxes compare it: lower case and without accents, every letter alike
// ("ÉTABLISSEMENT Élysée" -> "etablissement elysee", "Œ" -> "oe"). SQLite's LIKE folds the
// ASCII letters only; every connection has this fold as the SQL function kv_fold(text).
QString search_fold(const QString& text);

// The condition of a search box on a field: "kv_fold(field) like kv_fold(?) escape '\'", the
// pattern bound as today (like_escape of what was typed, with its "%"), so that "établissement"
// and "%élysée" find "ÉTABLISSEMENT ÉLYSÉE". `field` is a column name of the query's own text.
QString folded_like(const QString& field);
// The same for a box that finds the names that begin as typed: "kv_fold(substr(field, 1, ?)) =
// kv_fold(?)", bound with the length typed and the text typed.
QString folded_prefix(const QString& field);

// The change counter of a database file's header (offset 24), which every committed write
// of any workstation advances (rollback journal); -1 when the file cannot be read.
qint64 file_change_counter(const QString& path);

// Integrity check of a database file; returns the engine's complaints, empty when sound. The
// file is opened for writing when it can be, so that a journal left by a workstation that
// stopped in the middle of a write is rolled back first, as any open would.
QStringList integrity_check(const QString& path);
// Compaction of a closed database into a new file: refused (DatabaseExists) when the target
// exists, and (FileInUse) while this process or another one has the source open.
void compact_database(const QString& source, const QString& target);

// Commits over several files stopped half-way (a workstation killed during the commit of a
// connection with attached files). Before a database with a journal is opened or attached, the
// master journal that journal records is looked for: at the path recorded, then by its name in
// the file's own folder and in the company's folders (each with its direct subfolders, the
// users' private folders). Found elsewhere than recorded (the data folder reached by another
// path, or moved), the whole commit is rolled back through it, every file of it; found nowhere,
// the commit had reached its end and the engine finishes the journal as usual. A master
// journal that can be neither found nor ruled out (a folder or path that cannot be read) stops
// the open with DbError CannotOpen, naming the files.
void set_company_folders(const QStringList& folders);
void settle_interrupted_commit(const QString& databasePath);
// The master journal a journal records, as recorded; empty for a journal of one file alone.
QString master_journal_of(const QString& journalPath);
// What a stopped write leaves that the engine neither rolls back nor removes, removed from
// `folder` once the interrupted writes are rolled back: a journal whose header was never
// synced (nothing of its write reached the database), and a master journal that no journal of
// the company's folders names any more. Each is removed under its database's write lock, so
// that a write going on at another workstation keeps its own. Returns the names removed.
QStringList remove_stray_journals(const QString& folder);
// A connection already open finds another workstation's stopped commit inside any statement,
// where no check before an open can come. The engine's file layer of this program (made the
// default before any database is opened: at start-up, and at the latest by the first open)
// passes everything to the system's, except that a master journal missing at the path a hot
// journal records is looked for by its name in the company's folders, and the other journals
// of that commit by the same change of path: the engine's own rollback then undoes every file
// of it. One that can be neither found nor ruled out makes the statement fail (DbError
// CannotOpen naming the files), the journals left as they were. Safe to call again.
void install_company_vfs();

// File systems that keep no byte-range locks between workstations (FUSE shares such as
// sshfs, NFS mounted without its lock service, SMB mounted without byte-range locks): two
// workstations could write one database at once. The refusal to open a company whose data
// folder is on one, in French; empty for a folder where the locks hold.
struct FileSystemKind {
    qint64 magic = 0;  // statfs f_type
    QString type;      // file-system type of the mount ("fuse.sshfs", "nfs4", "cifs", ...)
    QString options;   // its mount options, comma-separated
};
// The program folder is shared the same way (the users, the postal batch and the cross-zone
// confirmations are written there) and is refused the same way, in its own words; so is the
// root of the user folders (each user's work databases and zone files).
enum class SharedFolder { Data, Program, Users };
QString lockless_share_refusal(const QString& folder, SharedFolder which = SharedFolder::Data);
// Tests only: the probe of a folder's file system (an empty function restores the real one).
void set_file_system_probe(std::function<FileSystemKind(const QString& folder)> probe);

// Lock markers: while a database is open in a process, a marker file "<name>.ldb" beside it
// lists the host and process; it is removed when the last open of the process closes it.
// A marker line of this host whose process is gone is stale and ignored.
QString lock_marker_path(const QString& databasePath);
bool lock_marker_live(const QString& markerPath);
// What stands under a marker's name. Only a plain file can hold the lines of the processes
// that have the database open: with a folder there (which no opening can replace) or a link,
// a pipe or a device (replaced at the next opening, but not before), who has it open cannot be
// read, and a run that must know it (a backup, a run that needs every other workstation
// closed) must not go on. A plain file with several names is read as a marker (an opening
// replaces it before it writes).
// A plain file this process may neither write nor read (access refused, a file made
// immutable, a read-only share) is Unwritable: this workstation's openings cannot put their
// line there, nor can it be sure to read the others', so it hides who has the database open.
enum class MarkerKind { Absent, Plain, Folder, Other, Unwritable };
MarkerKind lock_marker_kind(const QString& markerPath);
// Tests only: the error an opening of a marker for reading and writing meets, as the system
// would give it (EACCES, EPERM...), or 0 to leave it to the system; an empty function restores
// the system's answer alone.
void set_marker_access_probe(std::function<int(const QString& markerPath)> probe);
// The workstation's name as the markers write it, and whether a process a record names
// (workstation and process number, as a marker line names them) still runs: a process of
// this workstation that is gone is not; one of another workstation cannot be seen from here
// and is taken as running.
QString this_host();
bool process_holds(const QString& host, qint64 pid);

// A process's own start, as a record names the process that wrote it: its start in clock ticks
// since the machine started and the machine's boot id (empty, ticks 0: not known).
struct ProcessStart {
    qint64 ticks = 0;
    QString boot;
    bool known() const { return ticks > 0 && !boot.isEmpty(); }
};
// The machine's boot id (empty when it cannot be read); the start of a process of this
// workstation, and of this process.
QString this_boot_id();
ProcessStart process_start(qint64 pid);
ProcessStart own_process_start();
// Whether the process of that number on this workstation is the one a record names: it runs
// and its start is the recorded one; for a record that names no start, it runs and was already
// running when the record was written (writtenAt, seconds since 1970; 0 when unknown). The
// wall clock decides nothing once the start is recorded.
bool recorded_process_runs(qint64 pid, const ProcessStart& recorded, qint64 writtenAt);

// The database files this process has opened or attached so far, each open (Database::open,
// Database::create) and each attachment counted once: what a run opens shows as the difference
// before and after it.
qint64 files_opened();
// The SQL statements this process has run through the layer so far (reads, writes, a
// recordset's pages each counted once): what a run costs in statements shows as the
// difference before and after it.
qint64 statements_run();

// Busy timeout of the connections opened from now on, in milliseconds (how long an open, an
// exclusive open or a write waits for another workstation). 5000 by default.
void set_busy_timeout(int ms);
int busy_timeout();

// Waits for another workstation. A statement that finds one of its files held elsewhere waits
// for it up to the busy timeout, then is refused (Locked, CannotLock or FileInUse) naming the
// file held, without its folder. The observer hears when a wait begins, once it has lasted a
// second the line that says which file it waits for and who holds it, and when it ends (the
// statement done or refused). It is called from inside the waiting statement: it must not use
// the databases. An empty function removes it.
struct Wait {
    bool waiting = false;  // false: the wait has ended
    // After a second: "Attente : « vente.mdb » est en cours de lecture par la régénération des
    // statistiques au poste PC-COMPTA…"; empty before.
    QString line;
};
inline constexpr int kWaitSaidAfterMs = 1000;
void set_wait_observer(std::function<void(const Wait&)> observer);
// The last wait of this thread that passed its busy timeout and was refused: its line (which
// file, held by what at which workstation), as the wait would have said it, and the timeout it
// passed; an empty line when the last wait begun was not refused.
struct RefusedWait {
    QString line;
    int timeoutMs = 0;
};
RefusedWait refused_wait();

// A long run that holds files other workstations write names itself for the waits it causes:
// while the label lives, this process's line in the lock marker of every file it has open, or
// opens, carries the name, and a save waiting at another workstation says it. The name is said
// after "par", with its article: "la régénération des statistiques". Nested labels: the inner
// one holds until it goes. A run that needs every other workstation closed says so
// (Others::MustBeClosed): while it lives, the opening of the company at another workstation
// is refused (marker_holders tells it through everyDeskClosed); a label nested in it keeps it so.
class RunLabel {
public:
    enum class Others { MayWork, MustBeClosed };
    explicit RunLabel(const QString& run, Others others = Others::MayWork);
    ~RunLabel();
    RunLabel(const RunLabel&) = delete;
    RunLabel& operator=(const RunLabel&) = delete;

private:
    QString previous_;
    bool previousAlone_ = false;
};

// The processes a lock marker lists, other than this one and the stale ones: host, process,
// since when the line stands there (the marker's own time for a line that gives none), the run
// each names (empty when none) and whether that run needs every other workstation closed.
// Only well-formed lines are read, at most 64 KB of the marker, and no link is followed.
struct MarkerHolder {
    QString host;
    qint64 pid = 0;
    QString run;
    QDateTime since;
    bool everyDeskClosed = false;
    ProcessStart start;  // the process's own start; not known in a line of the older form
};
std::vector<MarkerHolder> marker_holders(const QString& databasePath);
// The same, of a marker file named by its own path ("vente.ldb").
std::vector<MarkerHolder> marker_file_holders(const QString& markerPath);
// Removes from a marker the lines of a workstation that no longer answers (stopped without
// closing, retired or renamed), after the operator said so: the marker goes when no line is
// left. The lines of this workstation's processes that still run are kept.
void marker_clear_host(const QString& markerPath, const QString& host);

// This process's line in the lock marker of a database it has not opened (or not yet): an
// opening that checks, before it changes anything, that no run needing every workstation
// closed is going on elsewhere, stays visible to such a run while it lives.
class MarkerPresence {
public:
    explicit MarkerPresence(const QString& databasePath);
    ~MarkerPresence();
    MarkerPresence(const MarkerPresence&) = delete;
    MarkerPresence& operator=(const MarkerPresence&) = delete;

private:
    QString key_;
};

// Test runs only: connections opened from now on do not wait for the disk at each commit
// (synchronous=OFF). A killed process still loses nothing; only a power cut could. Called with
// false, the connections opened from then on wait for it again, as the program's do.
void use_unsynchronised_writes_for_tests(bool unsynchronised = true);

}  // namespace kv::db

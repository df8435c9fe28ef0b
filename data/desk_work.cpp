/*
 * Gives each running process its own working copy of a database file, in a folder under the user's
 * folder named after the workstation and the process number. Work is done in that copy, and a
 * finished table is carried back into the user's own file when it is published. Folders and tables
 * marked with a process that is gone are found by their names and removed. Separately, a stamp
 * kept in the work database tells which build filled a table, so that a reader can notice that
 * another build has replaced the rows it took.
 */
#include "data/desk_work.h"

#include "data/schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace kv::data {
namespace {

const QString kDesks = QStringLiteral("postes");
const QString kStamps = QStringLiteral("strtravail");

// The workstation as one component of a file name.
QString host_component() {
    // The hyphen is replaced too, so the one that joins host and process number stays the only
    // one: "PC-12" becomes "PC_12".
    QString h = db::this_host();
    h.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._]")), QStringLiteral("_"));
    return h.isEmpty() ? QStringLiteral("poste") : h;
}

qint64 this_pid() { return QCoreApplication::applicationPid(); }

// The desk folders this process made, removed when it ends.
struct DeskFolders {
    // Guards both sets, and is held while folders are deleted.
    QMutex mutex;
    QSet<QString> made;
    QSet<QString> swept;  // the user folders whose stale desk folders are gone
    ~DeskFolders() { remove(); }
    void remove() {
        const QMutexLocker lock(&mutex);
        for (const QString& f : std::as_const(made)) QDir(f).removeRecursively();
        made.clear();
    }
};

// Built on first use; as a function static it is destroyed at normal process exit, which removes
// the folders still listed.
DeskFolders& desk_folders() {
    static DeskFolders folders;
    return folders;
}

// The desk folders of this workstation whose process is gone.
void sweep_stale_desks(const QString& userFolder) {
    const QDir desks(QDir(userFolder).filePath(kDesks));
    if (!desks.exists()) return;
    // With the prefix "PC_12-", the name "PC_12-4321" leaves 4321. A remainder that is not a
    // number is no desk folder, and it is left alone.
    const QString prefix = host_component() + QLatin1Char('-');
    for (const QString& name : desks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!name.startsWith(prefix)) continue;
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).toLongLong(&ok);
        if (!ok || pid == this_pid() || db::process_holds(db::this_host(), pid)) continue;
        QDir(desks.filePath(name)).removeRecursively();
    }
}

// Eight lowercase hex digits, whatever the length of the host name: the form that the pattern in
// drop_stale_desk_tables expects.
QString host_mark() {
    return QString::fromLatin1(
        QCryptographicHash::hash(db::this_host().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

}  // namespace

// Forms the path and creates nothing: process 4321 on "PC-12" gets "postes/PC_12-4321/" under the
// user's folder.
QString desk_folder(const QString& userFolder) {
    return QDir(QDir(userFolder).filePath(kDesks)).filePath(host_component() + QLatin1Char('-') +
                                                             QString::number(this_pid())) +
           QLatin1Char('/');
}

// A new work database with the layout the registry declares for that file, or empty.
static void make_work_database(const QString& path, const QString& file) {
    if (const DatabaseSchema* schema = registry().database(file)) {
        create_database(path, *schema).close();
    } else {
        db::Database::create(path).close();
    }
}

// The user's own file must exist, or be made on request, before a desk copy is given; otherwise
// this throws. The desk copy starts with the declared layout and none of the rows of the user's
// file.
QString desk_work_file(const QString& userFolder, const QString& file, bool makeUsersFile) {
    const QString own = QDir(userFolder).filePath(file);
    if (makeUsersFile && !QFileInfo::exists(own) && QDir().mkpath(QFileInfo(own).absolutePath()))
        make_work_database(own, file);
    if (!QFileInfo::exists(own))
        throw db::DbError(db::err::FileNotFound, QStringLiteral("Fichier introuvable : ") + own);
    DeskFolders& folders = desk_folders();
    const QString folder = desk_folder(userFolder);
    const QString path = QDir(folder).filePath(file);
    {
        const QMutexLocker lock(&folders.mutex);
        // Absolute, so that a relative and a full spelling of the folder count as one and it is
        // swept once per process.
        const QString user = QDir(userFolder).absolutePath();
        if (!folders.swept.contains(user)) {
            folders.swept.insert(user);
            sweep_stale_desks(userFolder);
        }
        // A desk folder under this process's number that this process did not make was left by
        // a process that is gone (the number has been given again since): its rows are not this
        // desk's, so it is made anew.
        const QString mine = QDir(folder).absolutePath();
        if (!folders.made.contains(mine)) {
            QDir(mine).removeRecursively();
            // Recorded so that the next call keeps the folder; without this entry each call would
            // erase the work already in it.
            folders.made.insert(mine);
        }
    }
    // Later calls in the same process find the file as it was left, tables and rows included.
    if (QFileInfo::exists(path)) return path;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw db::DbError(db::err::FileNotFound, QStringLiteral("Dossier impossible à créer : ") + QFileInfo(path).absolutePath());
    make_work_database(path, file);
    return path;
}

db::Database open_desk_work_database(const QString& userFolder, const QString& file, bool makeUsersFile) {
    db::Database d = db::Database::open(desk_work_file(userFolder, file, makeUsersFile));
    // A table a window dropped to make it anew is there again.
    if (const DatabaseSchema* schema = registry().database(file)) create_missing_tables(d, *schema);
    return d;
}

// Replaces all the rows of the user's table with the desk's. Columns are matched by name, so the
// two tables may differ in column order; a desk column that the user's table lacks is not carried
// over.
void publish_desk_table(const QString& userFolder, const QString& file, const QString& table) {
    const QString own = QDir(userFolder).filePath(file);
    const db::Database users = db::Database::open(own);
    if (const DatabaseSchema* schema = registry().database(file)) create_missing_tables(users, *schema);
    const db::TableDef mine = db::Database::open(desk_work_file(userFolder, file)).tableDef(table);
    const db::TableDef theirs = users.tableDef(table);
    QStringList columns;
    for (const db::FieldDef& f : mine.fields) {
        if (!theirs.hasField(f.name)) continue;
        QString quoted = f.name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        columns << QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    const QString list = columns.join(QStringLiteral(", "));
    // Attached before the transaction and kept until after it, since SQLite will not detach a
    // database in the middle of one.
    const db::Attached desk(users, desk_work_file(userFolder, file), QStringLiteral("kv_desk"));
    // Delete and insert belong to one transaction, so another connection does not find the table
    // emptied in between.
    db::in_transaction(users, [&] {
        // The "main." prefix names the user's file; the desk's table comes from "kv_desk".
        users.execute(QStringLiteral("delete from main.") + theirs.name);
        users.execute(QStringLiteral("insert into main.") + theirs.name + QStringLiteral(" (") + list +
                      QStringLiteral(") select ") + list + QStringLiteral(" from kv_desk.") + mine.name +
                      QStringLiteral(" order by rowid"));
    });
}

// The list is emptied as well, so a later request for a work file starts a new folder.
void remove_desk_work_files() { desk_folders().remove(); }

// For base "tri" and process 4321 the name is "tri_p4321_" followed by the host mark.
QString desk_table_name(const QString& base) {
    return base + QStringLiteral("_p") + QString::number(this_pid()) + QLatin1Char('_') + host_mark();
}

void drop_stale_desk_tables(const db::Database& d, const QString& base) {
    // The first group is greedy, so a base that itself contains such a mark is split at the last
    // one.
    static const QRegularExpression mark(QStringLiteral("^(.*)_p(\\d+)_([0-9a-f]{8})$"));
    for (const QString& t : d.tableNames()) {
        const QRegularExpressionMatch m = mark.match(t);
        // Tables marked by another workstation are kept: the process number is looked up on this
        // one.
        if (!m.hasMatch() || m.captured(1).compare(base, Qt::CaseInsensitive) != 0 || m.captured(3) != host_mark())
            continue;
        const qint64 pid = m.captured(2).toLongLong();
        if (pid == this_pid() || db::process_holds(db::this_host(), pid)) continue;
        d.execute(QStringLiteral("DROP TABLE IF EXISTS main.\"%1\"").arg(t));
    }
}

bool WorkBuild::ofThisDesk() const { return !id.isEmpty() && host == db::this_host() && pid == this_pid(); }

WorkBuild new_work_build(const QString& userFolder, const QString& selection) {
    WorkBuild b;
    // A new id for each build, so a second build by the same process is told apart from the first.
    b.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    b.host = db::this_host();
    b.pid = this_pid();
    b.userFolder = QDir(userFolder).dirName();
    b.selection = selection;
    b.at = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return b;
}

// Keeps one row per table: the key ignores case, so stamping "LIGNES" replaces the stamp of
// "lignes".
void stamp_work_table(const db::Database& work, const QString& table, const WorkBuild& build) {
    work.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (trv_table TEXT PRIMARY KEY COLLATE NOCASE, "
                                "trv_build TEXT, trv_poste TEXT, trv_processus INTEGER, trv_dossier TEXT, "
                                "trv_selection TEXT, trv_date TEXT)")
                     .arg(kStamps));
    work.execute(QStringLiteral("INSERT OR REPLACE INTO main.%1 (trv_table, trv_build, trv_poste, trv_processus, "
                                "trv_dossier, trv_selection, trv_date) VALUES (?, ?, ?, ?, ?, ?, ?)")
                     .arg(kStamps),
                 {table, build.id, build.host, build.pid, build.userFolder, build.selection, build.at});
}

// A table without a stamp gives a build with an empty id, which the callers take as "builder
// unknown".
WorkBuild work_table_build(const db::Database& work, const QString& table) {
    WorkBuild b;
    if (!work.hasTable(kStamps)) return b;
    db::Recordset r = work.openRecordset(
        QStringLiteral("SELECT trv_build, trv_poste, trv_processus, trv_dossier, trv_selection, trv_date FROM main.%1 "
                       "WHERE trv_table = ?")
            .arg(kStamps),
        {table});
    if (r.eof()) return b;
    b.id = r.text(QStringLiteral("trv_build"));
    b.host = r.text(QStringLiteral("trv_poste"));
    b.pid = r.value(QStringLiteral("trv_processus")).toLongLong();
    b.userFolder = r.text(QStringLiteral("trv_dossier"));
    b.selection = r.text(QStringLiteral("trv_selection"));
    b.at = r.text(QStringLiteral("trv_date"));
    return b;
}

QString work_build_desk(const WorkBuild& build) {
    if (build.id.isEmpty()) return QStringLiteral("un autre poste");
    return QStringLiteral("le poste %1 (%2, processus %3)").arg(build.host, build.userFolder).arg(build.pid);
}

// Compares the stamp in place with the one the caller took earlier; an empty result means that
// they agree.
QString foreign_build_refusal(const db::Database& work, const QString& table, const WorkBuild& taken) {
    const WorkBuild now = work_table_build(work, table);
    if (now == taken) return {};
    // The three values are filled in by one call, so a "%1" inside a host name is not taken for a
    // marker.
    return QStringLiteral("La table %1 a été reconstruite entre-temps par %2%3 : ses lignes ne sont plus celles que "
                          "ce poste a préparées. Rien n'en est repris ici ; refaites votre sélection.")
        .arg(table.toUpper(), work_build_desk(now), now.at.isEmpty() ? QString() : QStringLiteral(", le ") + now.at);
}

// Empty unless the table was stamped by another process that still runs.
QString taken_up_build_note(const QString& table, const WorkBuild& build) {
    if (build.id.isEmpty() || build.ofThisDesk() || !db::process_holds(build.host, build.pid)) return {};
    return QStringLiteral("La table %1 en place a été construite par %2, le %3 : ses lignes sont reprises telles quelles.")
        .arg(table.toUpper(), work_build_desk(build), build.at);
}

}  // namespace kv::data

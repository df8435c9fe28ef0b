// The engine's file layer for this program: the system's own, with one change. A connection
// that finds a hot journal (in any statement, not only when it opens) rolls it back only when
// the master journal that journal records is there; when it is missing at the recorded path,
// the engine takes the commit for finished and keeps every file as it is. A workstation that
// reaches the data folder by another path than the one that stopped mid-commit would so keep
// half of that commit. Here a master journal missing at the path a hot journal records is
// looked for by its name in the company's folders; found, the engine is told it exists and is
// given it to read and to delete, and the other journals the master journal lists are found
// by the same change of path (the part of the recorded path before the company folder that
// holds it here), each only when it records that same master journal. The rollback itself
// stays the engine's: every file of the commit is undone as it comes to be read, and the
// master journal goes with the last of them.

#include "platform/db/db_internal.h"
#include "platform/db/vfs_layer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kv::db {

namespace {

constexpr const char* kVfsName = "korvalis";

sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_vfs;

// A master journal found elsewhere than recorded, and how the paths of its commit change.
struct Redirect {
    std::string recorded;      // the master journal as the journals record it
    std::string found;         // where it stands here
    std::string recordedRoot;  // a recorded path under this folder ...
    std::string foundRoot;     // ... stands under this one here
    std::set<std::string> listed;  // the journals the master journal lists, as recorded
};

std::mutex g_mutex;
std::vector<Redirect> g_redirects;
std::map<std::string, std::string> g_paths;  // recorded path -> path here, for the files of those commits
std::set<std::string> g_names;                // the engine keeps the name it opened a file by
std::atomic<bool> g_any{false};

// The journal this thread's connection is rolling back: the engine opens a hot journal without
// creating it, and looks for its master journal just after.
thread_local std::string t_hotJournal;
thread_local QString t_refusal;

bool ends_with(const char* s, const char* tail) {
    const size_t n = std::strlen(s), m = std::strlen(tail);
    return n >= m && std::memcmp(s + n - m, tail, m) == 0;
}

bool exists_here(const std::string& path) {
    int res = 0;
    return g_system->xAccess(g_system, path.c_str(), SQLITE_ACCESS_EXISTS, &res) == SQLITE_OK && res != 0;
}

QString from_native(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }
std::string to_native(const QString& s) { return QFile::encodeName(s).toStdString(); }

// The change of path from the recorded master journal to the one found: the folders the two
// paths end with in common stand under the recorded root there and under the found root here
// (the data folder and the users' folders move together when the share is reached by another
// path).
Redirect redirect_for(const QString& recorded, const QString& found) {
    Redirect r;
    r.recorded = to_native(recorded);
    r.found = to_native(found);
    const QStringList there = recorded.split(QLatin1Char('/'));
    const QStringList here = found.split(QLatin1Char('/'));
    qsizetype common = 0;
    while (common + 1 < there.size() && common + 1 < here.size() &&
           there.at(there.size() - 1 - common) == here.at(here.size() - 1 - common))
        ++common;
    r.recordedRoot = to_native(there.mid(0, there.size() - common).join(QLatin1Char('/')));
    r.foundRoot = to_native(here.mid(0, here.size() - common).join(QLatin1Char('/')));
    QFile master(found);
    if (master.open(QIODevice::ReadOnly))
        for (const QByteArray& journal : master.read(1 << 20).split('\0'))
            if (!journal.isEmpty()) r.listed.insert(journal.toStdString());
    return r;
}

enum class Answer { Missing, Found, Refused };

// A master journal missing at its recorded path, looked for on behalf of the hot journal
// that records it.
Answer look_for_master(const std::string& name) {
    for (auto it = g_redirects.begin(); it != g_redirects.end(); ++it) {
        if (it->recorded != name) continue;
        if (exists_here(it->found)) return Answer::Found;
        g_redirects.erase(it);  // removed meanwhile: that commit is over
        break;
    }
    const QString recorded = from_native(name);
    if (t_hotJournal.empty() || master_journal_of(from_native(t_hotJournal)) != recorded) return Answer::Missing;
    const QString journal = from_native(t_hotJournal);
    QStringList unreadable;
    const QString found = find_file_elsewhere(recorded, {QFileInfo(journal).absolutePath()}, &unreadable);
    if (!found.isEmpty()) {
        Redirect r = redirect_for(recorded, found);
        g_paths[r.recorded] = r.found;
        g_redirects.push_back(std::move(r));
        g_any = true;
        return Answer::Found;
    }
    const bool absent = path_absent(recorded);
    if (absent && unreadable.isEmpty()) return Answer::Missing;  // deleted by its commit: finished
    if (!absent) unreadable.prepend(QDir::toNativeSeparators(recorded));
    unreadable.removeDuplicates();
    t_refusal = interrupted_commit_refusal(journal.chopped(int(std::strlen("-journal"))), recorded, unreadable);
    return Answer::Refused;
}

// A journal of a commit whose master journal was found elsewhere, missing at the path the
// master journal lists.
Answer look_for_journal(const std::string& name) {
    // Only a journal that records the master journal found is taken for one of its commit's.
    const auto names = [](const std::string& journal, const Redirect& r) {
        return !journal.empty() && exists_here(journal) &&
               master_journal_of(from_native(journal)) == from_native(r.recorded);
    };
    for (auto it = g_redirects.begin(); it != g_redirects.end();) {
        if (!exists_here(it->found)) {
            it = g_redirects.erase(it);
            continue;
        }
        if (!it->listed.count(name)) {
            ++it;
            continue;
        }
        const std::string& root = it->recordedRoot;
        std::string candidate;
        if (name.size() > root.size() && name.compare(0, root.size(), root) == 0 && name[root.size()] == '/')
            candidate = it->foundRoot + name.substr(root.size());
        if (!names(candidate, *it)) {
            // A folder of the company reached apart from the others: by the journal's name.
            QStringList unreadable;
            candidate = to_native(find_file_elsewhere(from_native(name), {}, &unreadable));
        }
        if (names(candidate, *it)) {
            g_paths[name] = candidate;
            return Answer::Found;
        }
        ++it;
    }
    g_any = !g_redirects.empty();
    return Answer::Missing;
}

// The path a file missing here stands at, when it is one of those commits' files.
const char* mapped(const char* name) {
    if (!name || !g_any) return nullptr;
    std::lock_guard lock(g_mutex);
    const auto it = g_paths.find(name);
    if (it == g_paths.end() || exists_here(name)) return nullptr;
    return g_names.insert(it->second).first->c_str();
}

int shim_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    try {
        if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && !(flags & SQLITE_OPEN_CREATE)) t_hotJournal = name;
        // The engine opens a master journal, and the journals it lists, as master journals.
        if (flags & SQLITE_OPEN_SUPER_JOURNAL)
            if (const char* here = mapped(name)) return g_system->xOpen(g_system, here, file, flags, outFlags);
    } catch (...) {
    }
    return g_system->xOpen(g_system, name, file, flags, outFlags);
}

int shim_delete(sqlite3_vfs*, const char* name, int syncDir) {
    try {
        if (const char* here = mapped(name)) return g_system->xDelete(g_system, here, syncDir);
    } catch (...) {
    }
    return g_system->xDelete(g_system, name, syncDir);
}

int shim_access(sqlite3_vfs*, const char* name, int flags, int* res) {
    const int rc = g_system->xAccess(g_system, name, flags, res);
    if (rc != SQLITE_OK || *res || flags != SQLITE_ACCESS_EXISTS || !name) return rc;
    try {
        const bool master = std::strstr(name, "-mj") && engine_master_name(QString::fromUtf8(name));
        if (!master && !(g_any && ends_with(name, "-journal"))) return rc;
        std::lock_guard lock(g_mutex);
        switch (master ? look_for_master(name) : look_for_journal(name)) {
        case Answer::Found: *res = 1; return SQLITE_OK;
        case Answer::Refused: return SQLITE_IOERR_ACCESS;
        case Answer::Missing: return rc;
        }
    } catch (...) {
    }
    return rc;
}

}  // namespace

void install_company_vfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
        if (!system || std::strcmp(system->zName, kVfsName) == 0) return;
        g_system = system;
        // Everything else is the system's, called with the system's own structure.
        g_vfs = layer_above(system, kVfsName);
        g_vfs.xOpen = shim_open;
        g_vfs.xDelete = shim_delete;
        g_vfs.xAccess = shim_access;
        sqlite3_vfs_register(&g_vfs, 1);
    });
}

QString take_company_vfs_refusal() {
    QString r;
    std::swap(r, t_refusal);
    return r;
}

}  // namespace kv::db

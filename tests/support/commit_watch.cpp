// The watching file layer of CommitWatch: every file it opens is the layer below's, wrapped so
// that its syncs are seen.

#include "tests/support/commit_watch.h"

#include "platform/db/vfs_layer.h"
#include "tests/support/file_layer.h"

#include <QFileInfo>
#include <QMap>

#include <cstring>
#include <mutex>

namespace kv::test {

namespace {

enum class Kind { Database, Journal, Master, Other };

// What the files were asked, in order: "+name" a journal created (by its database's name), "-name"
// one deleted, "+" a master journal created, "-" one deleted.
struct Counts {
    QStringList events;
    CommitWatch::Seen seen;  // its commits made from the events when asked
};

std::mutex g_mutex;
bool g_watching = false;
Counts g_counts;
sqlite3_vfs* g_below = nullptr;
sqlite3_vfs g_vfs;

struct WatchedFile {
    sqlite3_file base;  // first: the engine sees this
    Kind kind;
    sqlite3_file* below;  // the layer below's file, just after this structure
};

using Layer = FileLayer<WatchedFile>;

template <typename F>
void counted(F f) {
    std::lock_guard lock(g_mutex);
    if (g_watching) f(g_counts);
}

Kind kind_of(int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB) return Kind::Database;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) return Kind::Journal;
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) return Kind::Master;
    return Kind::Other;
}

bool is_master_name(const QString& name) { return name.contains(QLatin1String("-mj")); }

int w_sync(sqlite3_file* f, int flags) {
    const Kind k = reinterpret_cast<WatchedFile*>(f)->kind;
    counted([k](Counts& c) {
        if (k == Kind::Journal) ++c.seen.journalSyncs;
        if (k == Kind::Master) ++c.seen.masterJournalSyncs;
        if (k == Kind::Database) ++c.seen.databaseSyncs;
    });
    return Layer::sync(f, flags);
}

// The methods of a wrapped file: its syncs are seen.
const sqlite3_io_methods* wrapped_methods(const sqlite3_io_methods* m) {
    return Layer::methods(m, [](sqlite3_io_methods& w) { w.xSync = w_sync; });
}

int w_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* w = reinterpret_cast<WatchedFile*>(file);
    w->base.pMethods = nullptr;
    w->kind = kind_of(flags);
    w->below = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(WatchedFile));
    const int rc = g_below->xOpen(g_below, name, w->below, flags, outFlags);
    if (w->below->pMethods) w->base.pMethods = wrapped_methods(w->below->pMethods);
    if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_CREATE)) {
        const QString file = QFileInfo(QString::fromUtf8(name)).fileName();
        counted([&](Counts& c) {
            if (w->kind == Kind::Journal) {
                c.seen.journalsCreated << file.chopped(int(std::strlen("-journal")));
                c.events << QLatin1Char('+') + c.seen.journalsCreated.last();
            }
            if (w->kind == Kind::Master) {
                ++c.seen.masterJournalsCreated;
                c.events << QStringLiteral("+");
            }
        });
    }
    return rc;
}

int w_delete(sqlite3_vfs*, const char* name, int syncDir) {
    const QString file = QFileInfo(QString::fromUtf8(name)).fileName();
    counted([&](Counts& c) {
        if (file.endsWith(QLatin1String("-journal"))) {
            ++c.seen.journalsDeleted;
            c.events << QLatin1Char('-') + file.chopped(int(std::strlen("-journal")));
        } else if (is_master_name(file)) {
            ++c.seen.masterJournalsDeleted;
            c.events << QStringLiteral("-");
        }
    });
    return g_below->xDelete(g_below, name, syncDir);
}

// Registered once, above the layer that was the default at the first watch.
void register_watch_layer() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_below = sqlite3_vfs_find(nullptr);
        g_vfs = db::layer_above(g_below, "kv_test_commit_watch");
        g_vfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + g_below->szOsFile;
        g_vfs.xOpen = w_open;
        g_vfs.xDelete = w_delete;
        sqlite3_vfs_register(&g_vfs, 0);
    });
}

}  // namespace

CommitWatch::CommitWatch() {
    register_watch_layer();
    std::lock_guard lock(g_mutex);
    previous_ = sqlite3_vfs_find(nullptr);
    g_counts = Counts{};
    g_watching = true;
    sqlite3_vfs_register(&g_vfs, 1);
}

CommitWatch::~CommitWatch() {
    std::lock_guard lock(g_mutex);
    g_watching = false;
    sqlite3_vfs_register(static_cast<sqlite3_vfs*>(previous_), 1);
}

CommitWatch::Seen CommitWatch::seen() const {
    Counts c;
    {
        std::lock_guard lock(g_mutex);
        c = g_counts;
    }
    Seen out = c.seen;
    QStringList open;
    for (const QString& e : c.events) {
        const QString name = e.mid(1);
        if (e.startsWith(QLatin1Char('+'))) {
            // The master journal comes at the commit, while its journals are there; one
            // without them would be a commit of its own.
            if (open.isEmpty()) out.commits.append(Commit{});
            if (name.isEmpty()) {
                ++out.commits.last().masterJournals;
            } else {
                open << name;
                out.commits.last().files << name;
            }
        } else if (!name.isEmpty()) {
            open.removeOne(name);
        }
    }
    for (Commit& commit : out.commits) commit.files.sort();
    return out;
}

}  // namespace kv::test

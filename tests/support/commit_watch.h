#pragma once
// What the commits of the connections opened while a watch lives ask of the files: the
// journals and master journals the engine creates, syncs and deletes, by file name. A file
// layer of the test's own sits above the one in use (the program's) for those connections and
// hands every call on unchanged; it stays registered after the watch (a connection opened
// meanwhile may outlive it), but counts nothing then. Made once a database of the company is
// open, so that the program's own layer is already the default one below it.

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::test {

class CommitWatch {
public:
    CommitWatch();   // the watching layer becomes the default one
    ~CommitWatch();  // the layer that was the default is again
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;

    // One commit: the files it journaled, by name ("vente.mdb", sorted), and the master journals
    // it created (one for a commit over several files). A commit runs from the creation of a
    // journal while none is there to the deletion of the last journal created since.
    struct Commit {
        QStringList files;
        int masterJournals = 0;
    };
    struct Seen {
        QList<Commit> commits;
        QStringList journalsCreated;  // by the name of the database they journal, in order
        int masterJournalsCreated = 0;
        // Syncs asked of the journals, of the master journals and of the database files.
        int journalSyncs = 0, masterJournalSyncs = 0, databaseSyncs = 0;
        int journalsDeleted = 0, masterJournalsDeleted = 0;
    };
    // What the files were asked since the watch began.
    Seen seen() const;

private:
    void* previous_ = nullptr;  // the default layer before the watch
};

}  // namespace kv::test

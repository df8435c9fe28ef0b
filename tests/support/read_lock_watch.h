#pragma once
// How long a database file stays locked against another workstation's commit by the
// connections of this process, measured in the pages they read rather than in time, so that a
// test does not hang on the machine's speed: a span runs from the shared lock taken on the
// file (nobody may commit it from then on) to its release, and counts the pages read from the
// file meanwhile. A file layer of the test's own sits above the one in use (the program's) for
// the connections opened while a watch lives and hands every call on unchanged; it stays
// registered after the watch, but counts nothing then. Made once a database of the company is
// open, so that the program's own layer is already the default one below it.

#include <QList>
#include <QString>

namespace kv::test {

class ReadLockWatch {
public:
    // Watches the files of this name ("vente.mdb"), whatever their folder.
    explicit ReadLockWatch(const QString& fileName);
    ~ReadLockWatch();
    ReadLockWatch(const ReadLockWatch&) = delete;
    ReadLockWatch& operator=(const ReadLockWatch&) = delete;

    struct Span {
        qint64 pages = 0;  // pages read from the file while it was locked
        qint64 ms = 0;     // for the report only: never to be asserted
    };
    // The spans ended since the watch began, in order.
    QList<Span> spans() const;
    // The most pages one span read.
    qint64 mostPages() const;

private:
    void* previous_ = nullptr;  // the default layer before the watch
};

}  // namespace kv::test

// A workstation stopped in the middle of a write: for each database named, begins a
// transaction large enough for the engine to write changed pages into the file before the
// commit (its journal then holds what undoes them), prints "ready" and waits to be killed.
// Usage: kv_interrupted_writer <database>...

#include "platform/db/db.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kv_interrupted_writer <database>...\n");
        return 2;
    }
    std::vector<kv::db::Database> held;
    try {
        for (const QString& path : args.mid(1)) {
            kv::db::Database d = kv::db::Database::open(path);
            d.execute(QStringLiteral("PRAGMA cache_size = 2"));  // spill to the file early
            d.beginTrans();
            d.execute(QStringLiteral("create table kv_unfinished (x)"));
            for (int i = 0; i < 400; ++i)
                d.execute(QStringLiteral("insert into kv_unfinished values (randomblob(2000))"));
            if (d.hasTable(QStringLiteral("strnumero")))
                d.execute(QStringLiteral("update strnumero set doc_num = '999999'"));
            held.push_back(d);
        }
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

// A workstation rebuilding its sales statistics for the lock tests: the rebuild of the user's
// "tri.mdb" from the company's invoices, several times in a row.
// Usage: kv_stat_desk <data folder> <user folder> <company> <count>

#include "platform/db/db.h"
#include "statistics/staedt_build.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: kv_stat_desk <data folder> <user folder> <company> <count>\n");
        return 2;
    }
    try {
        const kv::db::Database tri = kv::statistics::open_work_database(args[2]);
        kv::statistics::BuildRequest r;
        r.company = args[3];
        r.kind = QStringLiteral("1");
        r.deb = QStringLiteral("20000101");
        r.fin = QStringLiteral("20991231");
        r.dataFolder = args[1];
        int built = 0;
        for (int i = 0; i < args[4].toInt(); ++i) built = kv::statistics::regenerate(tri, r);
        std::printf("%d\n", built);
        return 0;
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}

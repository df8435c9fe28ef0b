// A workstation rebuilding its sales statistics for the lock tests: the rebuild of the user's
// "tri.mdb" from the company's invoices, several times in a row, then, when asked, the rebuild
// of the commissions over the same invoices. Prints the number of rows of the last statistics
// rebuild; with "commissions", a line per run "<run> <start> <end>" (milliseconds since the
// epoch), so that a test can tell which run another desk's save met.
// Usage: kv_stat_desk <data folder> <user folder> <company> <count> [commissions]

#include "documents/commissions.h"
#include "platform/db/db.h"
#include "statistics/staedt_build.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool commissions = args.size() == 6 && args[5] == QLatin1String("commissions");
    if (args.size() != 5 && !commissions) {
        std::fprintf(stderr, "usage: kv_stat_desk <data folder> <user folder> <company> <count> [commissions]\n");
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
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < args[4].toInt(); ++i) built = kv::statistics::regenerate(tri, r);
        std::printf("%d\n", built);
        if (commissions) {
            const qint64 middle = QDateTime::currentMSecsSinceEpoch();
            kv::documents::commissions::rebuild_statd(tri, r.dataFolder, r.deb, r.fin);
            std::printf("statistics %lld %lld\ncommissions %lld %lld\n", static_cast<long long>(start),
                        static_cast<long long>(middle), static_cast<long long>(middle),
                        static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        }
        return 0;
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}

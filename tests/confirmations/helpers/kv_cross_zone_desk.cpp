// A desk opening the cross-zone confirmation list again and again: rebuilds the installation's
// list from the zones' confirmations for <seconds>, then prints how many times it did.
// Usage: kv_cross_zone_desk <program folder> <data folder> <seconds>

#include "confirmations/pose_store.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: kv_cross_zone_desk <program folder> <data folder> <seconds>\n");
        return 2;
    }
    kv::db::set_busy_timeout(60000);  // the tests run on a busy machine
    try {
        const kv::db::Database list = kv::db::Database::open(QDir(args.at(1)).absoluteFilePath(QStringLiteral("cdepose.mdb")));
        const QString data = QDir(args.at(2)).absolutePath() + QLatin1Char('/');
        int rebuilt = 0;
        const QDeadlineTimer deadline(args.at(3).toInt() * 1000);
        do {
            const kv::confirmations::CrossZoneCopy copy = kv::confirmations::rebuild_cross_zone_list(list, data);
            if (!copy.failedZone.isEmpty()) {
                std::fprintf(stderr, "%s %d %s\n", copy.failedZone.toUtf8().constData(), copy.errorNumber,
                             copy.error.toUtf8().constData());
                return 1;
            }
            ++rebuilt;
        } while (!deadline.hasExpired());
        std::printf("%d\n", rebuilt);
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}

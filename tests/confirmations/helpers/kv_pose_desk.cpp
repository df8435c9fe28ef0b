// A second workstation for the placement-confirmation tests: saves <count> new confirmations
// one after the other, each numbered and written as the header's "Valider" does, and prints
// each number on its own line.
// The environment KV_START_AT_S and KV_START_AT_MS give the moment to begin (seconds and
// milliseconds since the epoch), so that two desks start their work at the same time.
// Usage: kv_pose_desk <data folder> <zone or "-"> <date dd/mm/yyyy> <count>

#include "confirmations/pose_store.h"
#include "data/numbering.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: kv_pose_desk <data folder> <zone or -> <date> <count>\n");
        return 2;
    }
    namespace db = kv::db;
    namespace c = kv::confirmations;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    const qint64 start =
        qEnvironmentVariableIntValue("KV_START_AT_S") * 1000LL + qEnvironmentVariableIntValue("KV_START_AT_MS");
    while (QDateTime::currentMSecsSinceEpoch() < start) QThread::usleep(200);
    const QString data = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    const QString zone = args.at(2) == QLatin1String("-") ? QString() : args.at(2);
    try {
        db::Database cdp = db::Database::open(data + (zone.isEmpty() ? QStringLiteral("cdekstr.mdb")
                                                                     : QStringLiteral("cdekstr_%1.mdb").arg(zone)));
        for (int i = 0, n = args.at(4).toInt(); i < n; ++i) {
            c::PoseHeader h;
            h.clt = QStringLiteral("000100");
            h.chr = QStringLiteral("005");
            h.dat = args.at(3);
            h.intervention = args.at(3);
            h.liv = args.at(3);
            c::create_header(cdp, data, zone, h);
            std::printf("%s\n", h.no.toUtf8().constData());
        }
    } catch (const db::DbError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}

// A second workstation for the delivery-file tests: reads a delivery file into its work rows
// and integrates it into an order, as the delivery window does, then prints "integre" with the
// number of units and waits for a line on its standard input before it removes the file. A
// test stops it there (kill -9) to see what a stop right after the commit leaves.
// Usage: kv_delivery_desk <data folder> <tri.mdb> <file> <order> <order date> <supplier> <note> <date>

#include "data/schema.h"
#include "platform/db/db.h"
#include "purchasing/gesfouliv_import.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9) {
        std::fprintf(stderr, "usage: kv_delivery_desk <data> <tri.mdb> <file> <order> <order date> <supplier> <note> <date>\n");
        return 2;
    }
    namespace db = kv::db;
    namespace p = kv::purchasing;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    try {
        const QString data = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
        db::Database mondrel = db::Database::open(data + QStringLiteral("mondrel.mdb"));
        db::Database tri = QFileInfo::exists(args.at(2))
                               ? db::Database::open(args.at(2))
                               : kv::data::create_database(args.at(2), *kv::data::registry().database(QStringLiteral("tri.mdb")));
        const p::DeliveryFile file = p::read_delivery_file(args.at(3));
        if (!file.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", file.error.toUtf8().constData());
            return 1;
        }
        p::load_work_rows(tri, file.rows);
        kv::products::EntryContext context;
        context.dataFolder = data;
        context.companyCode = QStringLiteral("QX");
        context.user = QStringLiteral("ADM");
        p::FileDelivery d;
        d.order = args.at(4);
        d.orderDate = args.at(5);
        d.supplier = args.at(6);
        d.note = args.at(7);
        d.date = args.at(8);
        d.file = args.at(3);
        const p::FileIntegration r = p::integrate_work_rows(mondrel, tri, context, d);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", r.message.toUtf8().constData());
            return 1;
        }
        std::printf("integre %d\n", r.created);
        std::fflush(stdout);
        char line[8];
        if (!std::fgets(line, sizeof line, stdin)) return 0;
        p::finish_delivery_file(r);
    } catch (const db::DbError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}

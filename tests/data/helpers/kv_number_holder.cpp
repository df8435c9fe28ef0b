// A workstation killed while it writes a numbered document: attaches the counter of a kind to
// "vente.mdb", begins the document's transaction, takes the number and writes the header,
// prints the number and waits to be killed before it commits.
// Usage: kv_number_holder <data folder> <kind> <year>

#include "data/numbering.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: kv_number_holder <data folder> <kind> <year>\n");
        return 2;
    }
    kv::data::NumberRequest request;
    request.dataFolder = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    request.kind = args.at(2);
    request.year = args.at(3);
    try {
        kv::db::Database vente = kv::db::Database::open(request.dataFolder + QStringLiteral("vente.mdb"));
        kv::data::AttachedCounter counter(vente, request);
        vente.beginTrans();
        const QString number = counter.take();
        vente.execute(QStringLiteral("insert into strface (fac_aa, fac_no, fac_lg) values (?, ?, 'ENT')"),
                      {request.year, number});
        std::printf("%s\n", number.toUtf8().constData());
        std::fflush(stdout);
        for (;;) QThread::sleep(1);
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
}

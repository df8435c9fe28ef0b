// A second workstation for the numbering tests: writes <count> client-document headers into
// "vente.mdb", each numbered inside the transaction that writes it, and prints the number of
// each header kept. Every third write fails after its number was taken (as a refused or broken
// write would), so the number has to go back to the counter.
// The environment KV_START_AT_S and KV_START_AT_MS give the moment to begin (seconds and
// milliseconds since the epoch), so that two desks start their work at the same time.
// Usage: kv_document_numberer <data folder> <kind> <year> <count>

#include "data/numbering.h"
#include "platform/db/db.h"
#include "tests/support/helper_start.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {
struct WriteFailed {};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: kv_document_numberer <data folder> <kind> <year> <count>\n");
        return 2;
    }
    kv::db::set_busy_timeout(60000);  // the tests run on a busy machine
    kv::test::wait_for_the_common_start();
    kv::data::NumberRequest request;
    request.dataFolder = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    request.kind = args.at(2);
    request.year = args.at(3);
    const int count = args.at(4).toInt();
    try {
        kv::db::Database vente = kv::db::Database::open(request.dataFolder + QStringLiteral("vente.mdb"));
        for (int i = 0; i < count; ++i) {
            try {
                const QString n = kv::data::take_number_and_write(vente, request, [&](const QString& number) {
                    vente.execute(QStringLiteral("insert into strface (fac_aa, fac_no, fac_lg) values (?, ?, 'ENT')"),
                                  {request.year, number});
                    if (i % 3 == 2) throw WriteFailed{};
                });
                std::printf("%s\n", n.toUtf8().constData());
            } catch (const WriteFailed&) {
            }
        }
    } catch (const kv::db::DbError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}

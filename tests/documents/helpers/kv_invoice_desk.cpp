// A second workstation for the client-document tests: writes <count> invoices of the same day
// through the header write of the documents window (the number taken in the transaction that
// writes the header), and prints the number of each invoice kept. Every third invoice is
// refused by the database after its number was taken (a client code longer than its field),
// so its number has to go back to the counter.
// The environment KV_START_AT_S and KV_START_AT_MS give the moment to begin (seconds and
// milliseconds since the epoch), so that two desks start their work at the same time.
// Usage: kv_invoice_desk <data folder> <date dd/mm/yyyy> <count>

#include "data/numbering.h"
#include "documents/facges_header_rules.h"
#include "platform/db/db.h"
#include "tests/support/helper_start.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: kv_invoice_desk <data folder> <date> <count>\n");
        return 2;
    }
    namespace db = kv::db;
    namespace d = kv::documents;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    kv::test::wait_for_the_common_start();
    const QString data = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    try {
        db::Database vente = db::Database::open(data + QStringLiteral("vente.mdb"));
        db::Database mondrel = db::Database::open(data + QStringLiteral("mondrel.mdb"));
        kv::data::NumberRequest request{data, QStringLiteral("FAC"), d::document_year(args.at(2)), QString()};
        d::HeaderWrite w;
        w.kind = QStringLiteral("FAC");
        w.companyCode = QStringLiteral("QX");
        for (int i = 0, n = args.at(3).toInt(); i < n; ++i) {
            d::HeaderValues v;
            d::init_header(v, QStringLiteral("FAC"), QStringLiteral("QX"), false);
            v.Mskfdat = args.at(2);
            v.txtcde = i % 3 == 2 ? QStringLiteral("0000001") : QStringLiteral("000001");
            v.txtnom = QStringLiteral("CLINIQUE DU PARC");
            try {
                kv::data::AttachedCounter counter(vente, request);
                const d::NewHeader added = d::add_numbered_document_header(vente, mondrel, v, w, QString(), counter);
                if (!added.duplicate) std::printf("%s\n", added.number.toUtf8().constData());
            } catch (const kv::data::NumberingError&) {
                throw;
            } catch (const db::DbError& e) {
                if (e.number() == db::err::FileInUse || e.number() == db::err::Locked) throw;
            }
        }
    } catch (const db::DbError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}

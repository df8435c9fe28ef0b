// A second workstation saving whole invoices while another desk runs a long run: every
// <interval> ms an invoice is saved as the documents window saves it (the header with its number
// taken from the counter, then a tracked line whose units are picked in the desk's own work
// table and marked sold with the line: the header's commit over the invoices and the counter,
// the line's over the invoices and the units), until the file <stop> appears.
// Each save is printed as "save <number> <start> <ms>" (its start in milliseconds since the
// epoch), each refusal as "refused ..." with its reason; the last line is
// "saves <n> refused <r> slowest <ms>". The program's own busy timeout holds, unless
// KV_BUSY_TIMEOUT_MS gives another.
// Usage: kv_invoice_saver <data folder> <user folder> <company> <client> <article> <stop> <interval>

#include "data/numbering.h"
#include "data/schema.h"
#include "documents/facges_header_rules.h"
#include "documents/line_commit.h"
#include "documents/line_units.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8) {
        std::fprintf(stderr, "usage: kv_invoice_saver <data> <user> <company> <client> <article> <stop> <interval>\n");
        return 2;
    }
    namespace db = kv::db;
    namespace d = kv::documents;
    if (qEnvironmentVariableIsSet("KV_BUSY_TIMEOUT_MS")) db::set_busy_timeout(qEnvironmentVariableIntValue("KV_BUSY_TIMEOUT_MS"));
    const QString data = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    const QString user = QDir(args.at(2)).absolutePath() + QLatin1Char('/');
    const QString company = args.at(3), client = args.at(4), article = args.at(5), stop = args.at(6);
    const int interval = args.at(7).toInt();
    const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    int saves = 0, refused = 0;
    qint64 slowest = 0;
    try {
        const QString triPath = user + QStringLiteral("tri.mdb");
        if (!QFile::exists(triPath))
            kv::data::create_database(triPath, *kv::data::registry().database(QStringLiteral("tri.mdb"))).close();
        const db::Database tri = db::Database::open(triPath);
        const QString mondrelPath = data + QStringLiteral("mondrel.mdb");
        const db::Database vente = db::Database::open(data + QStringLiteral("vente.mdb"));
        const db::Database mondrel = db::Database::open(mondrelPath);
        const kv::data::NumberRequest request{data, QStringLiteral("FAC"), d::document_year(date), QString()};
        d::HeaderWrite w;
        w.kind = QStringLiteral("FAC");
        w.companyCode = company;
        QElapsedTimer pace;
        pace.start();
        while (!QFile::exists(stop)) {
            QElapsedTimer t;
            t.start();
            try {
                d::HeaderValues v;
                d::init_header(v, QStringLiteral("FAC"), company, false);
                v.Mskfdat = date;
                v.txtcde = client;
                v.txtnom = QStringLiteral("CLIENT ") + client;
                // A number another desk used meanwhile is passed over, as the window does.
                d::NewHeader added;
                for (int tries = 0; tries < 50; ++tries) {
                    kv::data::AttachedCounter counter(vente, request);
                    added = d::add_numbered_document_header(vente, mondrel, v, w, QString(), counter);
                    if (!added.duplicate) break;
                }
                if (added.duplicate) throw std::runtime_error("no free invoice number");
                d::DocumentHeader h;
                h.kind = QStringLiteral("FAC");
                h.docNo = added.number;
                h.docDate = date;
                h.client = client;
                h.clientName = v.txtnom;
                h.depot = d::kMainDepot;
                h.companyCode = company;
                d::UnitLookup lookup;
                lookup.ref = article;
                lookup.state = QStringLiteral("N");
                lookup.depots = {d::kMainDepot};
                const d::StockCheck check =
                    d::check_new_tracked_line(tri, mondrel, {lookup, 2.0, false, d::kMainDepot, d::kMainZone});
                if (check.outcome != d::StockCheck::Outcome::Enough) throw std::runtime_error("no units left");
                int taken = 0;
                for (const d::CumulRow& r : d::read_cumul(tri, d::cumul_available_sql(false)))
                    taken += d::take_available(tri, r, 2 - taken);
                d::TrackedLineInput in;
                in.lineNo = d::new_line_number(vente, h.kind, h.docNo).number;
                in.entry.ref = article;
                in.entry.aig = QStringLiteral("O");
                in.entry.li1 = QStringLiteral("ARTICLE ") + article;
                in.entry.qtel = QStringLiteral("2");
                in.entry.px = QStringLiteral("100");
                in.entry.tva = QStringLiteral("1");
                const d::TrackedLineResult result = d::commit_tracked_line(vente, tri, mondrel, mondrelPath, h, in);
                if (result.outcome != d::TrackedLineResult::Outcome::Written)
                    throw std::runtime_error(result.message.toUtf8().toStdString());
                ++saves;
                slowest = std::max(slowest, t.elapsed());
                std::printf("save %s %lld %lld\n", added.number.toUtf8().constData(),
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch() - t.elapsed()),
                            static_cast<long long>(t.elapsed()));
            } catch (const db::DbError& e) {
                ++refused;
                std::printf("refused after %lld ms: %d %s\n", static_cast<long long>(t.elapsed()), e.number(),
                            e.text().toUtf8().constData());
            } catch (const std::exception& e) {
                ++refused;
                std::printf("refused after %lld ms: %s\n", static_cast<long long>(t.elapsed()), e.what());
            }
            std::fflush(stdout);
            const qint64 wait = interval - pace.elapsed();
            if (wait > 0) QThread::msleep(static_cast<unsigned long>(wait));
            pace.restart();
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    std::printf("saves %d refused %d slowest %lld\n", saves, refused, static_cast<long long>(slowest));
    return 0;
}

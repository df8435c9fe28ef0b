// The client window "Gestion des Clients" opened as the menu opens it, until painted, at the
// first opening and at each one after, beside the lists it shows read alone through Qt Sql.

#include "bench/bench_sizes.h"
#include "bench/bench_support.h"
#include "data/installation.h"
#include "master/QV_cltges.h"

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <algorithm>

namespace kv::bench {

void bench_client_window(const data::InstallationPaths& paths, int size, SizedFigures& figures) {
    double first = 0, worst = 0;
    constexpr int kOpenings = 4;
    const long peak = run_peak_mb([&] {
        for (int i = 0; i < kOpenings; ++i) {
            master::QV_cltges* w = nullptr;
            const double ms = elapsed_shown_ms([&] {
                w = new master::QV_cltges;
                w->show();
            });
            if (i == 0) first = ms;
            worst = std::max(worst, ms);
            w->close();
            QApplication::processEvents();
        }
    });
    double base = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_clients"));
        d.setDatabaseName(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
        d.open();
        // The client list's first screen and the code lists of the selection.
        base = elapsed_ms([&] {
            plain_rows(d, QStringLiteral("select * from strclient order by clt_cod"), {}, 60);
            plain_rows(d, QStringLiteral("select clt_cod, clt_nom, clt_l5 from strclient order by clt_cod"), {}, -1);
        });
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_clients"));
    figures.record(QStringLiteral("Gestion des Clients : chaque ouverture"), 100, size, worst, base, peak,
                   QStringLiteral("première %1 ms, la plus lente de %2").arg(first, 0, 'f', 1).arg(kOpenings));
    figures.at(QStringLiteral("Gestion des Clients : chaque ouverture"), 100).limitAtBothSizes = true;
}

}  // namespace kv::bench

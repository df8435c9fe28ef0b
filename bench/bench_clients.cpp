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

// The slowest opening of the window beside the reads of its first screen and code lists.
constexpr double kClientOpeningRatio = 30;

void bench_client_window(const data::InstallationPaths& paths, int size, SizedFigures& figures) {
    double first = 0, worst = 0;
    constexpr int kOpenings = 4;
    const auto openings = [&] {
        worst = 0;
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
        return worst;
    };
    const long peak = run_peak_mb(openings);
    // The client list's first screen and the code lists of the selection, the best of three.
    const auto reads = [&] {
        double base = 1e12;
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_clients"));
            d.setDatabaseName(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
            d.open();
            for (int i = 0; i < 3; ++i)
                base = std::min(base, elapsed_ms([&] {
                    plain_rows(d, QStringLiteral("select * from strclient order by clt_cod"), {}, 60);
                    plain_rows(d, QStringLiteral("select clt_cod, clt_nom, clt_l5 from strclient order by clt_cod"), {}, -1);
                }));
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_clients"));
        return base;
    };
    // The slowest of the openings beside the reads, at both sizes.
    figures.recordRatio(QStringLiteral("Gestion des Clients : chaque ouverture"), kClientOpeningRatio, size, worst, reads(),
                        peak, QStringLiteral("première %1 ms, la plus lente de %2").arg(first, 0, 'f', 1).arg(kOpenings),
                        [&] {
                            const double again = openings();
                            return InTurn{again, reads()};
                        });
}

}  // namespace kv::bench

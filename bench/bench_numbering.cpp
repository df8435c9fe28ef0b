// The figure of the numbering: taking the next number of a counter (exclusive open, read, +1,
// write, close), beside the same read-increment-write done alone through Qt Sql on the same
// file.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/numbering.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace kv::bench {

namespace {

// The best and the mean of a number of runs, in milliseconds.
struct NumberingTimes {
    double best = 1e12;
    double mean = 0;
};

NumberingTimes numbering_times(int runs, const std::function<void()>& work) {
    NumberingTimes t;
    double sum = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        t.best = std::min(t.best, ms);
        sum += ms;
    }
    t.mean = sum / runs;
    return t;
}

// The same work through Qt Sql alone: a connection, an exclusive transaction, the row read,
// written back one higher, committed and closed.
void numbering_plain(const QString& path, const QString& kind, const QString& year) {
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_numbering"));
        d.setDatabaseName(path);
        d.open();
        QSqlQuery q(d);
        q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        q.prepare(QStringLiteral("select rowid, doc_num from strnumero where doc_typ = ? and doc_aa = ? "
                                 "order by rowid limit 1"));
        q.addBindValue(kind);
        q.addBindValue(year);
        q.exec();
        if (q.next()) {
            const qint64 row = q.value(0).toLongLong();
            const qint64 next = q.value(1).toString().toLongLong() + 1;
            QSqlQuery u(d);
            u.prepare(QStringLiteral("update strnumero set doc_num = ? where rowid = ?"));
            u.addBindValue(QStringLiteral("%1").arg(next, 6, 10, QLatin1Char('0')));
            u.addBindValue(row);
            u.exec();
        }
        q.finish();
        q.exec(QStringLiteral("COMMIT"));
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_numbering"));
}

}  // namespace

void bench_numbering(const data::InstallationPaths& paths) {
    constexpr int kRuns = 50;
    const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
    data::NumberRequest request;
    request.dataFolder = paths.data;
    request.kind = QStringLiteral("FAC");
    request.year = year;
    QString last;
    const QString file = paths.data + data::numbering_file(QStringLiteral("FAC"));
    NumberingTimes taken, plain;
    // The counter as the file holds it: each side must move it on by one per run, or the run
    // measured nothing.
    const auto counter = [&] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_numbering_read"));
        d.setDatabaseName(file);
        d.open();
        qint64 n = -1;
        {
            QSqlQuery q(d);
            q.prepare(QStringLiteral("select doc_num from strnumero where doc_typ = 'FAC' and doc_aa = ? order by rowid limit 1"));
            q.addBindValue(year);
            if (q.exec() && q.next()) n = q.value(0).toString().toLongLong();
        }
        d.close();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench_numbering_read"));
        return n;
    };
    int takenRuns = 0, plainRuns = 0;
    QString problem;
    const auto measure = [&] {
        const qint64 before = counter();
        QString first;
        taken = numbering_times(kRuns, [&] {
            last = data::take_number(request);
            if (first.isEmpty()) first = last;
        });
        const qint64 between = counter();
        plain = numbering_times(kRuns, [&] { numbering_plain(file, QStringLiteral("FAC"), year); });
        const qint64 after = counter();
        takenRuns = static_cast<int>(between - before);
        plainRuns = static_cast<int>(after - between);
        if (takenRuns != kRuns || last.toLongLong() - first.toLongLong() != kRuns - 1)
            problem = QStringLiteral("%1 numéros pris sur %2 (compteur %3 puis %4)").arg(takenRuns).arg(kRuns).arg(before).arg(between);
        else if (plainRuns != kRuns)
            problem = QStringLiteral("Qt Sql seul : %1 numéros pris sur %2").arg(plainRuns).arg(kRuns);
        return InTurn{taken.best, plain.best};
    };
    const InTurn first = measure();
    if (!run_done(problem.isEmpty(), "Numérotation : prise d'un numéro", problem)) return;
    // The number taken beside the same read and write of the counter through Qt Sql alone.
    ratio_figure("Numérotation : prise d'un numéro", 3, first, [&] {
        const InTurn again = measure();
        if (!problem.isEmpty()) std::printf("  (%s)\n", qPrintable(problem));
        return problem.isEmpty() ? again : InTurn{1e12, again.baseline};
    });
    std::printf("  (moyenne sur %d prises : %.2f ms, Qt Sql seul %.2f ms ; %d numéros pris par le programme, %d par Qt Sql "
                "seul, chaque fois ; dernier numéro pris %s)\n",
                kRuns, taken.mean, plain.mean, takenRuns, plainRuns, qPrintable(last));
}

}  // namespace kv::bench

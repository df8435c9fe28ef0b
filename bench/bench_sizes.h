#pragma once
// Figures measured on two companies of a distributor's shape, at the first size and at sixteen
// times its units and invoices: each value beside its baseline (the same work done alone
// through Qt Sql) at both sizes, the ratio at 16x, the growth 16x/1x and the peak memory of
// the measured run at 16x, printed in one table.

#include "bench/bench_support.h"

#include <QString>

#include <cstdio>
#include <functional>
#include <vector>

namespace kv::bench {

struct SizedFigure {
    QString what;
    double limit = 0;        // ms, at 16x
    double growthLimit = 0;  // 16x/1x; 0 when the figure has none
    double value[2] = {0, 0}, base[2] = {0, 0};
    long peakMb[2] = {-1, -1};
    QString note[2];         // what the run read (units, invoices), printed under the table
    double ratioLimit = 0;   // value / baseline at each size; 0 when the limit is in ms at 16x
    bool limitAtBothSizes = false;  // the limit in ms holds at 1x too
};

class SizedFigures {
public:
    // The figure of that name, added on first use.
    SizedFigure& at(const QString& what, double limit, double growthLimit = 0) {
        for (SizedFigure& f : figures_)
            if (f.what == what) return f;
        figures_.push_back({what, limit, growthLimit, {0, 0}, {0, 0}, {-1, -1}, {}, 0, false});
        return figures_.back();
    }

    // A figure measured beside a baseline, judged by its ratio to it at both sizes (the same
    // work done set-based or drawn by QPainter alone, or the reads it needs). A miss at a size is
    // measured once more by `again` while that size's company stands, and the best of each side
    // over both measurements is kept.
    void recordRatio(const QString& what, double ratioLimit, int size, double value, double base, long peakMb,
                     const QString& note, const std::function<InTurn()>& again, double growthLimit = 0) {
        InTurn m{value, base};
        if (!within_ratio(m, ratioLimit) && again) {
            std::printf("  (%s : %.2f ms, base %.2f ms au premier passage ; mesuré à nouveau)\n", qPrintable(what), value,
                        base);
            m = best_of(m, again());
        }
        record(what, 0, size, m.value, m.baseline, peakMb, note, growthLimit);
        at(what, 0).ratioLimit = ratioLimit;
    }

    // One figure measured at one size (0 the first, 1 sixteen times): its best time, its
    // baseline and the peak memory of its runs; its limit in milliseconds for a figure without
    // a baseline.
    void record(const QString& what, double limit, int size, double value, double base, long peakMb,
                const QString& note = {}, double growthLimit = 0) {
        SizedFigure& f = at(what, limit, growthLimit);
        f.value[size] = value;
        f.base[size] = base;
        f.peakMb[size] = peakMb;
        f.note[size] = note;
    }

    // The table: a figure holds when it was measured at both sizes, within its ratio at both sizes
    // (or, without a baseline, its 16x value within its limit), its growth within its own when it
    // has one, and its peak memory at 16x within kPeakLimitMb. A figure not measured
    // (its window or control not found) is said so; a figure that misses fails the bench.
    void print(const char* title) const {
        std::printf("\n%s\n%-50s %9s %9s %9s %9s %7s %7s %7s %9s %8s\n", title, "", "1x ms", "base", "16x ms", "base",
                    "rapp.1x", "rapport", "crois./b", "Mo 1x/16x", "limite");
        for (const SizedFigure& f : figures_) {
            const double growth = f.value[0] > 0 ? f.value[1] / f.value[0] : 0;
            // A figure with a baseline at both sizes is held to its growth beyond its baseline's:
            // the two sizes are measured minutes apart, a busy spell weighing on one of them only.
            const double baseGrowth = f.base[0] > 0 && f.base[1] > 0 ? f.base[1] / f.base[0] : 0;
            const double ownGrowth = baseGrowth > 0 ? growth / baseGrowth : growth;
            const double ratio = f.base[1] > 0 ? f.value[1] / f.base[1] : 0;
            const double ratio1 = f.base[0] > 0 ? f.value[0] / f.base[0] : 0;
            const bool measured = f.value[0] > 0 && f.value[1] > 0 && f.peakMb[1] >= 0;
            const bool withinRatio = f.ratioLimit <= 0 || (within_ratio({f.value[0], f.base[0]}, f.ratioLimit) &&
                                                           within_ratio({f.value[1], f.base[1]}, f.ratioLimit));
            const bool withinLimit = f.ratioLimit > 0 || (f.value[1] <= f.limit && (!f.limitAtBothSizes || f.value[0] <= f.limit));
            const bool ok = measured && withinLimit && withinRatio &&
                            (f.growthLimit <= 0 || ownGrowth <= f.growthLimit) && f.peakMb[1] <= kPeakLimitMb;
            const QString limit = f.ratioLimit > 0 && f.growthLimit > 0
                                      ? QStringLiteral("rapp. %1, crois. %2").arg(f.ratioLimit).arg(f.growthLimit)
                                  : f.ratioLimit > 0    ? QStringLiteral("rapp. %1").arg(f.ratioLimit)
                                  : f.limitAtBothSizes ? QStringLiteral("%1 ms 1x/16x").arg(f.limit)
                                  : f.growthLimit > 0 ? QStringLiteral("%1 ms, crois. %2").arg(f.limit).arg(f.growthLimit)
                                                      : QStringLiteral("%1 ms").arg(f.limit);
            std::printf("%-50s %9.2f %9.2f %9.2f %9.2f %7.1f %7.1f %7.2f %4ld/%4ld %8s  %s\n", qPrintable(f.what), f.value[0],
                        f.base[0], f.value[1], f.base[1], ratio1, ratio, ownGrowth, f.peakMb[0], f.peakMb[1], qPrintable(limit),
                        ok ? "ok" : (++failed_figures(), measured ? "DEPASSE" : "NON MESURE"));
            if (!f.note[0].isEmpty() || !f.note[1].isEmpty())
                std::printf("  (%s ; %s)\n", qPrintable(QStringLiteral("1x : ") + f.note[0]),
                            qPrintable(QStringLiteral("16x : ") + f.note[1]));
        }
        std::fflush(stdout);
    }

private:
    std::vector<SizedFigure> figures_;
};

}  // namespace kv::bench

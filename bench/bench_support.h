#pragma once
// The timing and the printed figure every benchmark of kv_bench shares.

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace kv::bench {

// Milliseconds a piece of work takes.
inline double elapsed_ms(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The same, the events it posted (a window's paint) processed within the time.
inline double elapsed_shown_ms(const std::function<void()>& work) {
    return elapsed_ms([&] {
        work();
        QApplication::processEvents();
    });
}

// A run that takes longer than this is taken twice at most: for a run of seconds the best of
// two differs from the best of three by less than a shared machine's noise, and such runs make
// most of the bench's time. A figure that misses is measured again all the same.
inline constexpr double kLongRunMs = 1500;
inline int runs_for(int runs, double firstMs) { return firstMs > kLongRunMs ? std::min(runs, 2) : runs; }

// The best of a few runs, as the first one also warms the file cache; `reset` runs untimed
// before each. Posted events are processed within the time, as a window's paint must be.
inline double best_ms(int runs, const std::function<void()>& reset, const std::function<void()>& work) {
    double b = 1e12;
    for (int i = 0; i < runs; ++i) {
        if (reset) reset();
        b = std::min(b, elapsed_shown_ms(work));
        if (i == 0) runs = runs_for(runs, b);
    }
    return b;
}

// A run and its baseline measured in turn, `turns` times each, the best of each, so that a busy
// spell of a shared machine weighs on both; `reset` runs untimed before each.
struct InTurn {
    double value = 1e12, baseline = 1e12;
};
inline InTurn best_in_turn(int turns, const std::function<void()>& reset, const std::function<void()>& run,
                           const std::function<void()>& baseline) {
    InTurn out;
    for (int turn = 0; turn < turns; ++turn) {
        out.value = std::min(out.value, best_ms(1, reset, run));
        out.baseline = std::min(out.baseline, best_ms(1, reset, baseline));
        if (turn == 0) turns = runs_for(turns, std::min(out.value, out.baseline));
    }
    return out;
}

// The baseline of a figure: the query run alone through Qt Sql and its first rows read (all of
// them for rows < 0), every column of each. Returns the rows read.
inline int plain_rows(const QSqlDatabase& d, const QString& sql, const QVariantList& values, int rows) {
    QSqlQuery q(d);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    q.exec();
    int n = 0;
    const int columns = q.record().count();
    while ((rows < 0 || n < rows) && q.next()) {
        for (int c = 0; c < columns; ++c) q.value(c);
        ++n;
    }
    return n;
}

// A statement run alone through Qt Sql with its values bound; a failure is printed beside the
// figures (the baseline then did less than it should).
inline bool plain_exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {}) {
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) {
        std::printf("  (Qt Sql : %s)\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// A box left as the focus leaves it: its rule runs.
inline void leave_box(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// The figures that missed their limit or whose run was refused: any one makes kv_bench end
// with a failure, so that scripts/bench says a miss by its exit status, not only in its lines.
inline int& failed_figures() {
    static int failed = 0;
    return failed;
}

// The word that ends a figure's line: "ok", or "DEPASSE" counted as a failure. Every line that
// compares a figure with its limit takes its word from here.
inline const char* verdict(bool ok) {
    if (!ok) ++failed_figures();
    return ok ? "ok" : "DEPASSE";
}

// A run that was refused (its end message says nothing was done, or the bench found its work
// missing) measured nothing: it is said and fails the bench, whatever its time. Returns ok.
inline bool run_done(bool ok, const char* what, const QString& why) {
    if (!ok) {
        ++failed_figures();
        std::printf("%-46s REFUSE : %s\n", what, qPrintable(why.simplified()));
    }
    return ok;
}

// The end of kv_bench: the count of figures missed or refused, and the exit status.
inline int bench_exit_code() {
    if (failed_figures() > 0) {
        std::printf("\n%d chiffre(s) hors limite ou refusé(s)\n", failed_figures());
        std::fflush(stdout);
        return 1;
    }
    std::printf("\nTous les chiffres dans leurs limites\n");
    std::fflush(stdout);
    return 0;
}

// How a figure is judged. A figure measured beside a baseline in the same run (the same work
// done alone through Qt Sql or drawn by QPainter alone, or the reads it needs) is judged by the
// ratio of the two: a busy spell of a shared machine slows both sides, where a limit in
// milliseconds would miss by the machine's noise. A figure without a baseline keeps a limit in
// milliseconds. A figure that misses is measured once more, and the best of each side over
// both measurements is judged, before it counts as a failure.
inline bool within_ratio(const InTurn& m, double ratioLimit) {
    return m.baseline > 0 && m.value <= ratioLimit * m.baseline;
}

// The best of each side over two measurements.
inline InTurn best_of(const InTurn& a, const InTurn& b) {
    return {std::min(a.value, b.value), std::min(a.baseline, b.baseline)};
}

// The line of a figure judged by its ratio; `base` names the baseline.
inline void print_ratio_line(const char* what, const InTurn& m, double ratioLimit, bool ok, const char* base) {
    const double ratio = m.baseline > 0 ? m.value / m.baseline : 0;
    std::printf("%-46s %9.2f ms   %s %8.2f ms   rapport %6.2f   limite rapp. %4.1f  %s\n", what, m.value, base,
                m.baseline, ratio, ratioLimit, verdict(ok));
}

// A measured figure judged by its ratio to its baseline; `measure` gives one measurement (each
// side the best of its runs, taken in turn where it can). Returns whether it held.
inline bool ratio_figure(const char* what, double ratioLimit, const std::function<InTurn()>& measure,
                         const char* base = "Qt Sql seul") {
    InTurn m = measure();
    if (!within_ratio(m, ratioLimit)) {
        std::printf("  (%s : %.2f ms, base %.2f ms au premier passage ; mesuré à nouveau)\n", what, m.value, m.baseline);
        m = best_of(m, measure());
    }
    const bool ok = within_ratio(m, ratioLimit);
    print_ratio_line(what, m, ratioLimit, ok, base);
    return ok;
}

// The same for a figure measured already: `again` measures both sides once more on a miss.
inline bool ratio_figure(const char* what, double ratioLimit, const InTurn& first, const std::function<InTurn()>& again,
                         const char* base = "Qt Sql seul") {
    bool measured = false;
    return ratio_figure(
        what, ratioLimit,
        [&] {
            if (measured) return again();
            measured = true;
            return first;
        },
        base);
}

// A figure whose run must have done its work: after each measurement `missing` says what the
// run left undone ("" when nothing) and names the rows it wrote in `note`, printed under the
// line. A run that did less is refused, and a measurement again that did less counts as a miss.
inline bool worked_figure(const char* what, double ratioLimit, const std::function<InTurn()>& measure,
                          const std::function<QString(QString* note)>& missing) {
    const InTurn first = measure();
    QString note;
    const QString problem = missing(&note);
    if (!run_done(problem.isEmpty(), what, problem + QStringLiteral(" ; ") + note)) return false;
    const bool ok = ratio_figure(what, ratioLimit, first, [&] {
        const InTurn again = measure();
        QString ignored;
        return missing(&ignored).isEmpty() ? again : InTurn{1e12, again.baseline};
    });
    std::printf("  (%s)\n", qPrintable(note));
    return ok;
}

// A figure without a baseline judged by its time in milliseconds, measured again once on a miss.
inline bool ms_figure(const char* what, double msLimit, const std::function<double()>& measure) {
    double value = measure();
    if (value > msLimit) {
        std::printf("  (%s : %.2f ms au premier passage ; mesuré à nouveau)\n", what, value);
        value = std::min(value, measure());
    }
    const bool ok = value <= msLimit;
    std::printf("%-46s %9.2f ms   limite %5.0f ms  %s\n", what, value, msLimit, verdict(ok));
    return ok;
}

// One measurement of a piece of work and of its baseline, each the best of `turns` runs taken in
// turn, posted events processed within the time; `reset` runs untimed before each.
inline std::function<InTurn()> in_turn(int turns, const std::function<void()>& reset, const std::function<void()>& run,
                                       const std::function<void()>& baseline) {
    return [=] { return best_in_turn(turns, reset, run, baseline); };
}

// The peak memory every run and the whole process must stay within, in Mo.
inline constexpr long kPeakLimitMb = 150;

// The process's high-water mark (VmHWM, in Mo) since it was last reset; -1 when it cannot be read.
inline long peak_memory_mb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// The highest mark seen before the last reset: a run's reset lowers the process's own mark
// (and what getrusage reports), so the process's peak is kept here.
inline long& peak_before_resets() {
    static long peak = 0;
    return peak;
}

// The peak of the whole process so far, whatever runs reset their own.
inline long process_peak_mb() { return std::max(peak_before_resets(), peak_memory_mb()); }

// The highest mark of the group of figures under way, whatever runs reset their own.
inline long& group_peak_before_resets() {
    static long peak = 0;
    return peak;
}

// The mark reset before a run whose own peak is measured ("5" written to /proc/self/clear_refs):
// the heap earlier work freed is given back first, so that the peak is the run's.
inline void reset_peak_memory() {
    peak_before_resets() = process_peak_mb();
    group_peak_before_resets() = std::max(group_peak_before_resets(), peak_memory_mb());
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The peak of the group of figures just ended, its generated company included, then the mark
// reset for the next group: each group is the work of one desk's session, not the sum of the
// heap every earlier group left behind.
inline long take_group_peak() {
    const long peak = std::max(group_peak_before_resets(), peak_memory_mb());
    reset_peak_memory();
    group_peak_before_resets() = 0;
    return peak;
}

// The peak resident memory of one piece of work, in Mo.
inline long run_peak_mb(const std::function<void()>& work) {
    reset_peak_memory();
    work();
    return peak_memory_mb();
}

inline void print_memory(const char* what, long mb, long limit = kPeakLimitMb) {
    std::printf("%-46s %9ld Mo   limite %5ld Mo  %s\n", what, mb, limit, verdict(mb >= 0 && mb <= limit));
}

// A run on a file beside the same work set-based: refused (it measured nothing), or its time
// within twice the baseline's; false when either misses. The run's peak memory is shown, not
// judged: it counts the heap the groups run before it in the same process left resident.
// `again` measures both sides once more, for a figure that missed.
// `written` names the rows the run wrote, printed under its line.
inline bool file_run_figure(const QString& what, const QString& refusal, const InTurn& first, long peakMb,
                            const std::function<InTurn()>& again, const QString& written = {}) {
    if (!run_done(refusal.isEmpty(), qPrintable(what), refusal)) return false;
    const bool ok = ratio_figure(qPrintable(what), 2, first, again);
    if (!written.isEmpty()) std::printf("  (lignes écrites : %s)\n", qPrintable(written));
    std::printf("  (mémoire maximale du processus pendant le traitement : %ld Mo)\n", peakMb);
    std::fflush(stdout);
    return ok;
}

}  // namespace kv::bench

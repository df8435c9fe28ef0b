#pragma once
// The timing and the printed figure every benchmark of kv_bench shares.

#include <QApplication>
#include <QElapsedTimer>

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

// The best of a few runs, as the first one also warms the file cache; `reset` runs untimed
// before each. Posted events are processed within the time, as a window's paint must be.
inline double best_ms(int runs, const std::function<void()>& reset, const std::function<void()>& work) {
    double b = 1e12;
    for (int i = 0; i < runs; ++i) {
        if (reset) reset();
        b = std::min(b, elapsed_shown_ms(work));
    }
    return b;
}

// One figure beside the same work done alone through Qt Sql, with the ratio and the limit.
inline void print_figure(const char* what, double value, double baseline, double limit) {
    const double ratio = baseline > 0 ? value / baseline : 0;
    std::printf("%-46s %9.2f ms   Qt Sql seul %8.2f ms   rapport %6.1f   limite %5.0f ms  %s\n", what, value,
                baseline, ratio, limit, value <= limit ? "ok" : "DEPASSE");
}

}  // namespace kv::bench

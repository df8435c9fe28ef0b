// How the engine measurements judge a figure: by its ratio to a baseline measured in the same
// run where it has one, whatever the machine's speed; by its time where it has none; and a
// figure that misses is measured once more, the best of each side kept, before it counts.

#include "bench/bench_sizes.h"
#include "bench/bench_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv::bench {
namespace {

// The measurements given in turn, and how many were asked for.
struct Turns {
    std::vector<InTurn> given;
    int asked = 0;
    std::function<InTurn()> measure() {
        return [this] { return given.at(static_cast<size_t>(asked++)); };
    }
};

class BenchJudging : public ::testing::Test {
protected:
    void SetUp() override { before_ = failed_figures(); }
    int failedSince() const { return failed_figures() - before_; }
    int before_ = 0;
};

TEST_F(BenchJudging, AFigureWithABaselineIsJudgedByItsRatioAtAnySpeed) {
    // A slow machine doubles both sides: the ratio holds, however many milliseconds.
    struct Case {
        InTurn m;
        double limit;
        bool held;
    } cases[] = {
        {{10.24, 5.8}, 2, true},       // over a former 10 ms limit, within twice its baseline
        {{4434, 2037}, 2, false},      // 2.18 times: a miss, however it compares to 4,000 ms
        {{8868, 4500}, 2, true},       // the same work on a machine twice as slow
        {{1103, 1217}, 2, true},       // faster than its baseline
        {{5, 0}, 2, false},            // no baseline measured: nothing to hold a ratio to
    };
    for (const Case& c : cases) {
        Turns t{{c.m, c.m}};
        EXPECT_EQ(ratio_figure("cas", c.limit, t.measure()), c.held) << c.m.value << " / " << c.m.baseline;
        EXPECT_EQ(t.asked, c.held ? 1 : 2) << "a miss is measured once more, a figure that holds is not";
    }
    EXPECT_EQ(failedSince(), 2);
}

TEST_F(BenchJudging, AMissIsMeasuredAgainAndTheBestOfEachSideCounts) {
    // A busy spell on the run's side only: the second measurement holds.
    Turns slowRun{{{300, 100}, {150, 110}}};
    EXPECT_TRUE(ratio_figure("reprise", 2, slowRun.measure()));
    EXPECT_EQ(slowRun.asked, 2);
    // The best of each side over both: 150 against the first baseline's 100 holds at 1.5.
    Turns mixed{{{300, 100}, {150, 300}}};
    EXPECT_TRUE(ratio_figure("meilleurs", 1.5, mixed.measure()));
    // Missed twice: it counts, once.
    Turns twice{{{300, 100}, {280, 100}}};
    EXPECT_FALSE(ratio_figure("deux fois", 2, twice.measure()));
    EXPECT_EQ(twice.asked, 2);
    EXPECT_EQ(failedSince(), 1);
}

TEST_F(BenchJudging, AFigureWithoutABaselineKeepsItsLimitInMilliseconds) {
    int asked = 0;
    const double times[] = {250, 180};
    EXPECT_TRUE(ms_figure("page", 200, [&] { return times[asked++]; }));
    EXPECT_EQ(asked, 2);
    asked = 0;
    const double slow[] = {250, 240};
    EXPECT_FALSE(ms_figure("page lente", 200, [&] { return slow[asked++]; }));
    EXPECT_EQ(failedSince(), 1);
}

TEST_F(BenchJudging, AFigureOfTwoSizesIsMeasuredAgainWhileItsSizeStands) {
    SizedFigures figures;
    int again = 0;
    figures.recordRatio(QStringLiteral("figure"), 2, 0, 30, 10, 10, {}, [&] {
        ++again;
        return InTurn{18, 10};
    });
    figures.recordRatio(QStringLiteral("figure"), 2, 1, 40, 25, 10, {}, [&] {
        ++again;
        return InTurn{};
    });
    EXPECT_EQ(again, 1) << "only the size that missed is measured again";
    figures.print("essai");
    EXPECT_EQ(failedSince(), 0);
}

}  // namespace
}  // namespace kv::bench

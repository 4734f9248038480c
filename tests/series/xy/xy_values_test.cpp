// A series' value at a time, its mean over an interval, and blends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/series/xy/xy_series.h"

namespace xy_values_test {
namespace {

// Checks the value of a series at a time, its mean over an interval, and the blend of two series,
// against numbers worked out by hand. Blends go into a second list, `out`, apart from their
// sources, and are numbered there from 1.
struct List {
    TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
    ~List() { xyFreeTimeSeriesList(list); }
    TimeSeries* add(const std::string& name, std::vector<double> x, std::vector<double> y) {
        return xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), name.c_str(), 0, 0.0, 1.0, 0.0,
                               0, 0.0, 1.0, 0.0, 0, 0.0, 0, 4, 4);
    }
};

TEST(XyValues, ValueAndMean) {
    List l;
    const TimeSeries* s = l.add("s", {0, 10}, {1, 3});
    const TimeSeries* one = l.add("one", {4}, {7});
    const TimeSeries* three = l.add("three", {0, 2, 4}, {0, 4, 0});
    struct Value {
        const TimeSeries* series;
        double t, value;
    };
    // Between points the value is linear; before the first and after the last it stays at the end
    // value, so `s` gives 3 at 20.
    for (Value c : {Value{s, 5, 2}, Value{s, -1, 1}, Value{s, 10, 3}, Value{s, 20, 3}, Value{one, -5, 7},
                    Value{one, 9, 7}, Value{three, 1, 2}, Value{three, 3, 2}})
        EXPECT_DOUBLE_EQ(xyGetValueAtTime(c.series, c.t), c.value) << c.series->name << " at " << c.t;
    struct Mean {
        const TimeSeries* series;
        double a, b, mean;
    };
    // The mean is the area divided by the length, with the end values held outside the points. For
    // `s` over 5..20 that is 12.5 up to 10, then 30, over 15. An interval of no length gives the
    // value at that time.
    for (Mean c : {Mean{s, 0, 10, 2}, Mean{s, -10, 0, 1}, Mean{s, 10, 20, 3}, Mean{s, -10, 10, 1.5}, Mean{s, 5, 5, 2},
                   Mean{s, 2, 8, 2}, Mean{s, 5, 20, (12.5 + 30) / 15}, Mean{one, 0, 10, 7}, Mean{one, 5, 6, 7},
                   Mean{three, 0, 4, 2}, Mean{three, 1, 3, 3}})
        EXPECT_DOUBLE_EQ(xyGetMeanValueOverInterval(c.series, c.a, c.b), c.mean)
            << c.series->name << " over " << c.a << ".." << c.b;
}

TEST(XyValues, BlendMergesTimesAndWeighs) {
    List l, out;
    const TimeSeries* p = l.add("p", {0, 10}, {0, 10});
    const TimeSeries* q = l.add("q", {0, 5, 10}, {10, 10, 10});
    // The weight belongs to the second series. At time 5, which only q has, p is interpolated to
    // 5, so the blend is 0.5 * 5 + 0.5 * 10 = 7.5.
    TimeSeries* b = xyInterpolateTimeseries(p, q, out.list, 0.5);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::vector<double>(b->x, b->x + b->count), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(std::vector<double>(b->y, b->y + b->count), (std::vector<double>{5, 7.5, 10}));
    EXPECT_STREQ(b->name, "Interp--p(5e+01%),q(5e+01%)");
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(b->xDecimals, 4);

    struct Weight {
        double given;
        const char* name;
        double firstValue;
    };
    // Weights outside 0..1 are clamped: -1 gives p alone and 2 gives q alone.
    for (Weight w : {Weight{-1, "Interp--p(1e+02%),q(0%)", 0}, Weight{2, "Interp--p(0%),q(1e+02%)", 10}}) {
        TimeSeries* c = xyInterpolateTimeseries(p, q, out.list, w.given);
        EXPECT_STREQ(c->name, w.name);
        EXPECT_EQ(c->y[0], w.firstValue);
    }
    EXPECT_EQ(out.list->head->id, 3);
}

TEST(XyValues, BlendNamesCutLongNames) {
    List l, out;
    const TimeSeries* twenty = l.add(std::string(20, 'a'), {0}, {1});
    const TimeSeries* longer = l.add(std::string(21, 'b'), {0}, {1});
    TimeSeries* b = xyInterpolateTimeseries(twenty, longer, out.list, 0.0);
    // A name of 20 characters is kept whole; one of 21 becomes 17 characters and three dots, 20
    // again.
    EXPECT_EQ(std::string(b->name), "Interp--" + std::string(20, 'a') + "(1e+02%)," + std::string(17, 'b') + "...(0%)");
}

}  // namespace
}  // namespace xy_values_test

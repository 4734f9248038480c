// The editor's slot operations and the hours-and-minutes conversion.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/series/xy/xy_series.h"

namespace {

constexpr double E = XY_NO_DATA;

// A series of `capacity` slots holding the given (x, y) pairs, the rest empty.
struct Slots {
    TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
    TimeSeries* s = nullptr;
    explicit Slots(const std::vector<std::pair<double, double>>& slots, int capacity = 12) {
        std::vector<double> x(capacity, E), y(capacity, E);
        for (std::size_t i = 0; i < slots.size(); ++i) x[i] = slots[i].first, y[i] = slots[i].second;
        s = xyAddTimeSeries(list, x.data(), y.data(), capacity, "s", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4);
        s->count = 0;
        // Fewer slots than a new series gets: the rest of the block is
        // simply not counted.
        s->capacity = capacity;
    }
    ~Slots() { xyFreeTimeSeriesList(list); }
    std::pair<double, double> at(int i) const { return {s->x[i], s->y[i]}; }
};

struct ValuesOnly {
    explicit ValuesOnly(bool on) { xyValuesOnly = on; }
    ~ValuesOnly() { xyValuesOnly = 0; }
};

TEST(XySlots, FindingUsedIncompleteAndCompleteSlots) {
    Slots t({{1, 1}, {2, 2}, {3, E}, {E, E}, {5, 5}});
    EXPECT_EQ(xyNextUsedSlot(-1, t.s), 0);
    EXPECT_EQ(xyNextUsedSlot(2, t.s), 4);
    EXPECT_EQ(xyNextUsedSlot(4, t.s), -1);
    EXPECT_EQ(xyNextIncompleteSlot(-1, t.s), 2);
    EXPECT_EQ(xyNextIncompleteSlot(4, t.s), 5);
    EXPECT_EQ(xyLastCompleteSlot(t.s), 1);
    Slots empty({});
    EXPECT_EQ(xyLastCompleteSlot(empty.s), -1);
    // Looking at y only, a slot of y alone is complete.
    ValuesOnly v(true);
    Slots yOnly({{E, 1}, {E, 2}, {E, E}});
    EXPECT_EQ(xyLastCompleteSlot(yOnly.s), 1);
}

TEST(XySlots, Compact) {
    Slots t({{1, 1}, {2, 2}, {3, E}, {E, E}, {5, 5}});
    xyCompactTimeSeries(t.s);
    EXPECT_EQ(t.s->count, 3);
    EXPECT_EQ(t.at(0), std::make_pair(1.0, 1.0));
    EXPECT_EQ(t.at(1), std::make_pair(2.0, 2.0));
    EXPECT_EQ(t.at(2), std::make_pair(5.0, 5.0));
    for (int i = 3; i < 12; ++i) EXPECT_EQ(t.at(i), std::make_pair(E, E));

    std::vector<std::pair<double, double>> full;
    for (int i = 0; i < 4; ++i) full.emplace_back(i, i);
    Slots all(full, 4);
    xyCompactTimeSeries(all.s);
    EXPECT_EQ(all.s->count, 4);

    // Nothing moves while only values are edited.
    ValuesOnly v(true);
    Slots kept({{1, 1}, {E, E}, {3, 3}});
    xyCompactTimeSeries(kept.s);
    EXPECT_EQ(kept.at(2), std::make_pair(3.0, 3.0));
    EXPECT_EQ(kept.s->count, 0);
}

TEST(XySlots, FillGaps) {
    Slots t({{0, 0}, {E, E}, {E, E}, {E, E}, {4, 8}});
    xyFillTimeSeriesGaps(t.s);
    EXPECT_EQ(t.at(1), std::make_pair(1.0, 2.0));
    EXPECT_EQ(t.at(2), std::make_pair(2.0, 4.0));
    EXPECT_EQ(t.at(3), std::make_pair(3.0, 6.0));
    // Values only: y by the position of each slot's own x.
    ValuesOnly v(true);
    Slots y({{0, 0}, {1, E}, {3, E}, {4, 8}});
    xyFillTimeSeriesGaps(y.s);
    EXPECT_EQ(y.at(1).second, 2.0);
    EXPECT_EQ(y.at(2).second, 6.0);
}

TEST(XySlots, InsertPoint) {
    // Among equal x the new point goes after the existing ones.
    Slots t({{1, 10}, {2, 20}, {3, 30}}, 4);
    std::vector<XyCellText> xt(4), yt(4);
    ASSERT_TRUE(xyInsertTimeSeriesPoint(t.s, 2, 25, 0, &xt, &yt));
    EXPECT_EQ(t.s->capacity, 4);
    EXPECT_EQ(t.at(2), std::make_pair(2.0, 25.0));
    EXPECT_EQ(t.at(3), std::make_pair(3.0, 30.0));
    // Full now: the next insert grows the series and the texts by one.
    ASSERT_TRUE(xyInsertTimeSeriesPoint(t.s, 0, 5, 0, &xt, &yt));
    EXPECT_EQ(t.s->capacity, 5);
    EXPECT_EQ(xt.size(), 5u);
    EXPECT_EQ(yt.size(), 5u);
    EXPECT_EQ(t.at(0), std::make_pair(0.0, 5.0));
    EXPECT_EQ(t.at(4), std::make_pair(3.0, 30.0));
    // An append goes to a new last slot.
    ASSERT_TRUE(xyInsertTimeSeriesPoint(t.s, 9, 90, 1, nullptr, nullptr));
    EXPECT_EQ(t.s->capacity, 6);
    EXPECT_EQ(t.at(5), std::make_pair(9.0, 90.0));
}

TEST(XySlots, InsertIntoASeriesWithoutArraysAppends) {
    TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
    TimeSeries* s = xyNewTimeSeries(list);
    std::vector<XyCellText> xt, yt;
    ASSERT_TRUE(xyInsertTimeSeriesPoint(s, 4, 7, 0, &xt, &yt));
    EXPECT_EQ(s->capacity, 1);
    EXPECT_EQ(s->x[0], 4.0);
    EXPECT_EQ(s->y[0], 7.0);
    EXPECT_EQ(xt.size(), 1u);
    xyFreeTimeSeriesList(list);
}

TEST(XySlots, NearestSlot) {
    Slots t({{0, 0}, {10, 1}, {20, 2}, {5, 3}});
    EXPECT_EQ(xyFindNearestSlot(t.s, 12), 1);
    EXPECT_EQ(xyFindNearestSlot(t.s, 19), 2);
    // The first local minimum wins over a nearer slot further on.
    EXPECT_EQ(xyFindNearestSlot(t.s, 4), 0);
    xySetValueNearTime(t.s, 11, 99);
    EXPECT_EQ(t.s->y[1], 99.0);
    // A marker in slot 0 and x near 0: no slot is nearer than 1e37.
    Slots empty({});
    EXPECT_EQ(xyFindNearestSlot(empty.s, 0.0), -1);
    xySetValueNearTime(empty.s, 0.0, 5.0);
    EXPECT_EQ(empty.s->y[0], E);
}

TEST(XySlots, GenerateValues) {
    Slots t({}, 5);
    t.s->xBegin = 0, t.s->xIncrement = 1, t.s->xGrowth = 0.5;
    t.s->yBegin = 10, t.s->yIncrement = -1, t.s->yGrowth = 0;
    xyGenerateTimeSeriesValues(t.s, 1, 0);
    const std::vector<double> x(t.s->x, t.s->x + 5);
    EXPECT_EQ(x, (std::vector<double>{0, 1, 2.5, 4.75, 8.125}));
    EXPECT_EQ(t.s->y[0], E);
    xyGenerateTimeSeriesValues(t.s, 0, 1);
    EXPECT_EQ(t.s->y[4], 6.0);
}

TEST(XySlots, MinutesToHoursAndMinutes) {
    struct Case {
        double minutes;
        int hours, rest;
    };
    for (Case c : {Case{0, 0, 0}, Case{60, 1, 0}, Case{59.5, 1, 0}, Case{90, 1, 30}, Case{61, 1, 1},
                   Case{1e30, 2000000000, 0}}) {
        int h = -1, m = -1;
        EXPECT_EQ(xyMinutesToHoursMinutes(c.minutes, &h, &m), 1);
        EXPECT_EQ(h, c.hours) << c.minutes;
        EXPECT_EQ(m, c.rest) << c.minutes;
    }
    EXPECT_EQ(xyHoursMinutesToMinutes(2, 15), 135.0);
}

}  // namespace

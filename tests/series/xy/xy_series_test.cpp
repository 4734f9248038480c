// Series records and lists: creation, copies, sorting, look-up by id,
// duplicates (walked and through the index), and failed allocations.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "data/series/xy/xy_series.h"
#include "support/message_log.h"

namespace xy_series_test {
namespace {

// Checks how series records enter, leave and move within a linked list, and what happens when a
// look-up or an allocation fails. The tests build their lists through List, which frees them at
// the end of its scope. New series go in at the head, so a list reads in the reverse order of its
// adds. Look-up and duplicate tests run with and without an index and want the same answers. The
// next id and the allocation failure setting are shared state, so a test that changes them puts
// them back.
struct List {
    TimeSeriesList* list = xyNewTimeSeriesList(1, 500);
    ~List() { xyFreeTimeSeriesList(list); }
    TimeSeries* add(const std::string& name, std::vector<double> x, std::vector<double> y, int id = 0) {
        return xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), name.c_str(), 0, 0.0, 1.0, 0.0,
                               0, 0.0, 1.0, 0.0, 0, 0.0, id, 4, 4);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (TimeSeries* s = list->head; s; s = s->next) out.push_back(s->name);
        return out;
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (TimeSeries* s = list->head; s; s = s->next) out.push_back(s->id);
        return out;
    }
    // The links agree both ways and with the count.
    void expectLinked() const {
        // n counts what can be reached forwards from the head. A record that was unlinked without
        // lowering the count, or linked one way only, shows up here.
        int n = 0;
        const TimeSeries* prev = nullptr;
        for (const TimeSeries* s = list->head; s; s = s->next, ++n) {
            EXPECT_EQ(s->prev, prev);
            prev = s;
        }
        EXPECT_EQ(n, list->count);
    }
};

// Puts the shared id counter back when a test ends. The member initialiser reads it on
// construction, so a NextId has to be declared before the test assigns xyNextSeriesId.
struct NextId {
    int saved = xyNextSeriesId;
    ~NextId() { xyNextSeriesId = saved; }
};

TEST(XySeries, NewSeriesDrawIdsAndNames) {
    NextId keep;
    xyNextSeriesId = 0;
    List l;
    TimeSeries* first = xyNewTimeSeries(l.list);
    TimeSeries* second = xyNewTimeSeries(l.list);
    EXPECT_EQ(first->id, 0);
    EXPECT_STREQ(first->name, "new series 0");
    EXPECT_EQ(second->id, 1);
    EXPECT_STREQ(second->name, "new series 1");
    EXPECT_EQ(l.list->head, second);
    EXPECT_EQ(first->xMax, 1.0);
    EXPECT_EQ(first->xDecimals, 4);
    EXPECT_EQ(first->xIncrement, 1.0);
    l.expectLinked();
}

// Capacity is the number of points but at least 12. With 5 points, slots 5 to 11 must hold
// XY_NO_DATA; with 12 or 20 no slot is left over and the inner loop does not run.
TEST(XySeries, AddSizesSlotsAndFillsTheRestWithTheMarker) {
    struct Case {
        int points, capacity;
    };
    for (Case c : {Case{0, 12}, Case{5, 12}, Case{12, 12}, Case{20, 20}}) {
        List l;
        std::vector<double> x(c.points), y(c.points);
        for (int i = 0; i < c.points; ++i) x[i] = i, y[i] = 2.0 * i;
        TimeSeries* s = l.add("s", x, y, 7);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->capacity, c.capacity) << c.points;
        EXPECT_EQ(s->count, c.points);
        EXPECT_EQ(s->id, 7);
        for (int i = c.points; i < s->capacity; ++i) {
            EXPECT_EQ(s->x[i], XY_NO_DATA);
            EXPECT_EQ(s->y[i], XY_NO_DATA);
        }
    }
}

TEST(XySeries, DuplicateCopiesEveryFieldUnderACopyName) {
    List a, b;
    TimeSeries* s = a.add("heads", {0, 1, 2}, {5, 6, 7}, 9);
    s->repeat = 1;
    s->cycleStart = 2.5;
    TimeSeries* d = xyDuplicateTimeSeries(s, b.list);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, "copy of heads");
    EXPECT_EQ(d->id, 9);
    EXPECT_EQ(d->count, 3);
    EXPECT_EQ(d->capacity, s->capacity);
    EXPECT_NE(d->x, s->x);
    EXPECT_EQ(d->y[2], 7.0);
    EXPECT_EQ(d->repeat, 1);
    EXPECT_EQ(d->cycleStart, 2.5);
    EXPECT_EQ(d->copy, nullptr);
    b.expectLinked();
}

// A name keeps 255 characters. The duplicate's name would be 8 characters of prefix plus 255,
// which is 263, and is cut to 255 again.
TEST(XySeries, LongNamesAreCut) {
    List l;
    const std::string longName(300, 'n');
    TimeSeries* s = l.add(longName, {1}, {1});
    EXPECT_EQ(std::string(s->name), longName.substr(0, 255));
    TimeSeries* d = xyDuplicateTimeSeries(s, l.list);
    EXPECT_EQ(std::string(d->name).size(), 255u);
}

// Whichever allocation fails, the call has to return null and leave the list as it was. `keep` is
// added before any failure is set, so a count of 1 shows that no half-built record was linked.
TEST(XySeries, FailedAddOrDuplicateLeavesNothingListed) {
    zuvtest::MessageLog log;
    List l;
    TimeSeries* keep = l.add("keep", {1, 2}, {3, 4});
    // The record is allocation 0, x 1, y 2: each failure in turn.
    for (int fail : {0, 1, 2}) {
        utFailAllocationAfter(fail);
        EXPECT_EQ(l.add("lost", {1}, {2}), nullptr) << fail;
        // Turned off before the checks, so that only the call under test can meet the failure.
        utFailAllocationAfter(-1);
        EXPECT_EQ(l.list->count, 1);
        EXPECT_EQ(l.list->head, keep);
        l.expectLinked();
    }
    for (int fail : {0, 1, 2}) {
        utFailAllocationAfter(fail);
        EXPECT_EQ(xyDuplicateTimeSeries(keep, l.list), nullptr) << fail;
        utFailAllocationAfter(-1);
        EXPECT_EQ(l.list->count, 1);
    }
    // Three failed adds and three failed duplicates log one message each, so text 1 is the second
    // failed add and text 5 the last failed duplicate.
    ASSERT_EQ(log.all().size(), 6u);
    EXPECT_NE(log.texts()[1].find("(xyAddTimeSeries )"), std::string::npos);
    EXPECT_NE(log.texts()[5].find("(xyDuplicateTimeSeries)"), std::string::npos);
}

TEST(XySeries, SortIsByByteOrderAndRenumbers) {
    List l;
    l.add("a", {1}, {1}, 50);
    l.add("B", {1}, {1}, 51);
    l.add("b", {1}, {1}, 52);  // head: b, B, a
    xySortTimeSeriesList(l.list);
    // By byte value 'B' is 66, 'a' is 97 and 'b' is 98, so the capital comes first. The ids 50 to
    // 52 are overwritten with positions counted from the head.
    EXPECT_EQ(l.names(), (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_EQ(l.ids(), (std::vector<int>{0, 1, 2}));
    l.expectLinked();
}

// Equal names leave only the record pointers to show whether the sort swapped the two. The z
// between them must move to the end, and `first->next` being `second` shows that records are
// relinked, not their contents exchanged.
TEST(XySeries, SortKeepsEqualNamesInTheirOrder) {
    List l;
    TimeSeries* second = l.add("same", {2}, {2});
    l.add("z", {1}, {1});
    TimeSeries* first = l.add("same", {1}, {1});  // head: same(1), z, same(2)
    xySortTimeSeriesList(l.list);
    EXPECT_EQ(l.list->head, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(l.names().back(), "z");
}

TEST(XySeries, FindById) {
    struct Case {
        const char* what;
        bool empty;
        int id;
        int found;  // index in list order, -1 none
        bool message;
    };
    // The list reads a (4), b (4), c (5), so id 4 is found at index 0 and id 5 at index 2. Id 0
    // finds nothing in either list, but logs a message only when the list is empty.
    const Case cases[] = {
        {"id 0 on a listed series", false, 0, -1, false},
        {"id 0 on an empty list", true, 0, -1, true},
        {"first of two equal ids", false, 4, 0, false},
        {"an id not there", false, 6, -1, true},
        {"the last series", false, 5, 2, false},
    };
    for (bool indexed : {false, true}) {
        for (const Case& c : cases) {
            zuvtest::MessageLog log;
            List l;
            if (!c.empty) {
                l.add("c", {1}, {1}, 5);
                l.add("b", {1}, {1}, 4);
                l.add("a", {1}, {1}, 4);
            }
            if (indexed) xyOpenSeriesIndex(l.list);
            TimeSeries* expected = nullptr;
            if (c.found >= 0) {
                expected = l.list->head;
                for (int i = 0; i < c.found; ++i) expected = expected->next;
            }
            EXPECT_EQ(xyFindTimeSeriesById(l.list, c.id), expected) << c.what;
            if (c.message) {
                ASSERT_EQ(log.all().size(), 1u) << c.what;
                EXPECT_EQ(log.all()[0].first, mkStop);
                EXPECT_EQ(log.texts()[0],
                          "Card error: timeseries with index " + std::to_string(c.id) + " does not exist.");
            } else {
                EXPECT_TRUE(log.empty()) << c.what;
            }
        }
    }
}

// The source is walked from its head and each copy goes in at the target's head, which turns the
// order round. The counter hands out ids on the way: A gets 0, B 1 and C 2, which leaves it at 3.
TEST(XySeries, CopyListReversesAndCounts) {
    List source, target;
    source.add("C", {1}, {1});
    source.add("B", {1}, {1});
    source.add("A", {1}, {1});  // A, B, C
    int counter = 0;
    xyCopyTimeSeriesList(source.list, target.list, &counter);
    EXPECT_EQ(target.names(), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(target.ids(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(counter, 3);
    for (TimeSeries* s = source.list->head; s; s = s->next) EXPECT_STREQ(s->copy->name, s->name);
    xyCopyTimeSeriesList(nullptr, target.list, &counter);
    EXPECT_EQ(counter, 3);
}

TEST(XySeries, RemoveDuplicate) {
    for (bool indexed : {false, true}) {
        // The head equals the third series: the head goes and the third is
        // the answer.
        List l;
        TimeSeries* third = l.add("s", {0, 1}, {2, 3});
        l.add("t", {0, 1}, {2, 3});
        l.add("s", {0, 1}, {2, 4});
        // Opened between the adds, so the index must take in three listed series and then follow
        // the next add.
        if (indexed) xyOpenSeriesIndex(l.list);
        l.add("s", {0, 1}, {2, 3});
        // The newest series, at the head, is compared with the rest. If an equal one is found the
        // head is removed and the older record returned, so a caller must go on with the returned
        // pointer, not the one from the add.
        EXPECT_EQ(xyRemoveDuplicateTimeSeries(l.list), third);
        EXPECT_EQ(l.list->count, 3);
        l.expectLinked();
        // A head that differs in one y value stays.
        TimeSeries* head = l.add("s", {0, 1}, {2, 5});
        EXPECT_EQ(xyRemoveDuplicateTimeSeries(l.list), head);
        EXPECT_EQ(l.list->count, 4);
        // Names compare with case; the y display mode counts, the x one not.
        TimeSeries* upper = l.add("S", {0, 1}, {2, 3});
        EXPECT_EQ(xyRemoveDuplicateTimeSeries(l.list), upper);
        const double x[] = {0, 1}, y[] = {2, 3};
        TimeSeries* mode = xyAddTimeSeries(l.list, x, y, 2, "s", 0, 0.0, 1.0, 0.0, 1, 0.0, 1.0, 0.0, 0, 0.0, 0, 4, 4);
        EXPECT_EQ(xyRemoveDuplicateTimeSeries(l.list), mode);
    }
}

// A reader's run of adds with duplicate removal, with and without the
// index: the lists end alike and every answer is the same series.
TEST(XySeries, IndexedLookupsAnswerAsTheWalk) {
    std::mt19937 random(7);
    List walked, indexed;
    xyOpenSeriesIndex(indexed.list);
    std::vector<std::pair<TimeSeries*, TimeSeries*>> answers;
    for (int step = 0; step < 400; ++step) {
        // One number below 40 settles name and points together: shape 13 gives x {0, 4}, y {5, -0}
        // and name s1. With 40 different contents, 400 steps are bound to repeat them.
        const int shape = static_cast<int>(random() % 40);
        const std::vector<double> x = {0.0, 1.0 + shape % 5};
        const std::vector<double> y = {static_cast<double>(shape % 8), -0.0};
        const std::string name = "s" + std::to_string(shape % 3);
        // Id 0 is left out because look-ups treat it differently. Ids can repeat within a list, so
        // the look-ups below also compare which of several equal ids is found.
        const int id = static_cast<int>(random() % 30) + 1;
        walked.add(name, x, y, id);
        indexed.add(name, x, y, id);
        TimeSeries* a = xyRemoveDuplicateTimeSeries(walked.list);
        TimeSeries* b = xyRemoveDuplicateTimeSeries(indexed.list);
        EXPECT_EQ(std::string(a->name), b->name);
        EXPECT_EQ(a->id, b->id);
        answers.emplace_back(a, b);
    }
    EXPECT_EQ(walked.names(), indexed.names());
    EXPECT_EQ(walked.ids(), indexed.ids());
    // The answers are the same positions of the two lists.
    auto position = [](TimeSeriesList* l, TimeSeries* s) {
        int i = 0;
        for (TimeSeries* t = l->head; t; t = t->next, ++i)
            if (t == s) return i;
        return -1;
    };
    for (int id = 1; id <= 30; ++id) {
        zuvtest::MessageLog log;
        TimeSeries* a = xyFindTimeSeriesById(walked.list, id);
        TimeSeries* b = xyFindTimeSeriesById(indexed.list, id);
        EXPECT_EQ(a ? position(walked.list, a) : -1, b ? position(indexed.list, b) : -1) << id;
    }
    xyCloseSeriesIndex(indexed.list);
    EXPECT_EQ(indexed.list->index, nullptr);
}

TEST(XySeries, DeleteMarkedAndAll) {
    List l;
    TimeSeries* a = l.add("a", {1}, {1});
    TimeSeries* b = l.add("b", {1}, {1});
    l.add("c", {1}, {1});
    a->deleteMark = b->deleteMark = 1;
    xyDeleteMarkedTimeSeries(l.list);
    EXPECT_EQ(l.names(), std::vector<std::string>{"c"});
    TimeSeries* none = nullptr;
    EXPECT_EQ(xyDeleteTimeSeries(none, l.list), l.list->head);
    xyDeleteAllTimeSeries(l.list);
    EXPECT_EQ(l.list->count, 0);
    EXPECT_EQ(l.list->head, nullptr);
}

TEST(XySeries, PlotRange) {
    List l;
    TimeSeries* s = l.add("s", {0, 10}, {1, 3});
    EXPECT_DOUBLE_EQ(s->xMin, -1.0);
    EXPECT_DOUBLE_EQ(s->xMax, 11.0);
    EXPECT_DOUBLE_EQ(s->yMin, 0.8);
    EXPECT_DOUBLE_EQ(s->yMax, 3.2);
    TimeSeries* one = l.add("one", {0}, {5});
    // One point has no span, so the margin is a tenth of the value, 0.5 at 5, and 1 where the
    // value is 0.
    EXPECT_DOUBLE_EQ(one->xMin, -1.0);
    EXPECT_DOUBLE_EQ(one->xMax, 1.0);
    EXPECT_DOUBLE_EQ(one->yMin, 4.5);
    EXPECT_DOUBLE_EQ(one->yMax, 5.5);
    // With step values the last slot's y is left out of the range.
    TimeSeries* steps = l.add("steps", std::vector<double>(12, 0.0), std::vector<double>(12, 2.0));
    // Twelve points fill the 12 slots, so slot 11 is the last. Its x still counts and gives 11 +
    // 1.1 = 12.1; its y of 100 does not, and the equal values of 2 get a margin of 0.1.
    steps->x[11] = 11, steps->y[11] = 100;
    xyComputeTimeSeriesPlotRange(steps, 1);
    EXPECT_DOUBLE_EQ(steps->yMax, 2.1);
    EXPECT_DOUBLE_EQ(steps->xMax, 12.1);
}

}  // namespace
}  // namespace xy_series_test

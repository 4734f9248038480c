// The event queue's rules: unforced events are dropped while nobody waits,
// redraws merge per window, one pointer move stays pending, and menu picks
// travel in pairs.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

// Puts hand-made records into the toolkit's event queue and compares what is left in it. The
// second argument of tkQueueEvent forces a record in when it is 1; with 0 the record is kept only
// while tkWaiting is set. The queue and tkWaiting are global, so the fixture resets both after
// each test.
EventRecord* event(int code, int window = 1000, int x = 0) {
    EventRecord* e = tkNewEvent();
    e->code = code;
    e->window = window;
    e->x = x;
    return e;
}

// Holds just the fields these tests compare; the default comparison lets whole queues be checked
// at once.
struct Queued {
    int code, window, x;
    bool operator==(const Queued&) const = default;
};

// Copies the queue without removing anything and checks each back link on the way; the head's must
// be null.
std::vector<Queued> queue() {
    std::vector<Queued> out;
    const EventRecord* last = nullptr;
    for (const EventRecord* e = tkQueueHead(); e; e = e->next) {
        EXPECT_EQ(e->previous, last) << "broken back link";
        out.push_back({e->code, e->window, e->x});
        last = e;
    }
    return out;
}

class Queue : public ::testing::Test {
protected:
    void TearDown() override {
        tkWaiting = 0;
        tkFreeQueuedEvents();
    }
};

}  // namespace

TEST_F(Queue, UnforcedEventsAreDroppedWhileNobodyWaits) {
    // A dropped event still returns true, so the result does not tell whether it was kept. The
    // null record below returns false.
    EXPECT_TRUE(tkQueueEvent(event(7), 0));
    EXPECT_TRUE(queue().empty());
    EXPECT_TRUE(tkQueueEvent(event(8), 1));
    tkWaiting = 1;
    EXPECT_TRUE(tkQueueEvent(event(9), 0));
    EXPECT_EQ(queue(), (std::vector<Queued>{{8, 1000, 0}, {9, 1000, 0}}));
    EXPECT_FALSE(tkQueueEvent(nullptr, 1));
}

TEST_F(Queue, PollingTheButtonLeavesTheAcceptanceAsFound) {
    // A drag is tracked after the wait that delivered its press returned:
    // what arrives until the next wait is still nobody's event.
    for (int waiting : {0, 1}) {
        tkWaiting = waiting;
        EXPECT_EQ(tkIsLeftButtonDown(), 0);
        EXPECT_EQ(tkWaiting, waiting);
    }
    tkWaiting = 0;
    // Polling while nobody waits must not switch acceptance on, or the unforced event below would
    // stay.
    tkIsLeftButtonDown();
    EXPECT_TRUE(tkQueueEvent(event(7), 0));
    EXPECT_TRUE(queue().empty());
}

TEST_F(Queue, RedrawsMergePerWindowAndCode) {
    // Five go in and four stay: the fourth has the window and code of the first. Another window or
    // another code keeps its own entry.
    tkQueueEvent(event(EV_WINDOW_REDRAW, 1000), 1);
    tkQueueEvent(event(EV_WINDOW_REDRAW, 1001), 1);
    tkQueueEvent(event(EV_DIALOG_REDRAW, 1000), 1);
    tkQueueEvent(event(EV_WINDOW_REDRAW, 1000), 1);
    tkQueueEvent(event(EV_WINDOW_REDRAW, 0), 1);  // a request's window form is compared as stored
    EXPECT_EQ(queue(), (std::vector<Queued>{{EV_WINDOW_REDRAW, 1000, 0},
                                           {EV_WINDOW_REDRAW, 1001, 0},
                                           {EV_DIALOG_REDRAW, 1000, 0},
                                           {EV_WINDOW_REDRAW, 0, 0}}));
}

TEST_F(Queue, OnlyTheLatestPointerMoveSurvivesWhereTheFirstStood) {
    // A drag counts as a pointer move too. The drag with x 2 takes the place of the move with x 1
    // at the head, and the move with x 3 then replaces the drag there.
    tkQueueEvent(event(EV_MOVE, 1000, 1), 1);
    tkQueueEvent(event(EV_WINDOW_REDRAW), 1);
    tkQueueEvent(event(EV_DRAG, 1000, 2), 1);
    tkQueueEvent(event(EV_MOVE, 1000, 3), 1);
    EXPECT_EQ(queue(), (std::vector<Queued>{{EV_MOVE, 1000, 3}, {EV_WINDOW_REDRAW, 1000, 0}}));
}

TEST_F(Queue, APendingMoveAtTheTailIsReplacedAtTheTail) {
    tkQueueEvent(event(5), 1);
    tkQueueEvent(event(EV_MOVE, 1000, 1), 1);
    tkQueueEvent(event(EV_MOVE, 1000, 2), 1);
    // Appending after the replacement shows that the tail was kept right: a stale one would lose
    // this event or break the links.
    tkQueueEvent(event(6), 1);
    EXPECT_EQ(queue(), (std::vector<Queued>{{5, 1000, 0}, {EV_MOVE, 1000, 2}, {6, 1000, 0}}));
}

TEST_F(Queue, ADequeuedMoveIsNoLongerPending) {
    tkQueueEvent(event(EV_MOVE, 1000, 1), 1);
    EventRecord out{};
    tkNextEvent(&out);
    EXPECT_EQ(out.x, 1);
    tkQueueEvent(event(4), 1);
    // The first move has left the queue, so this one must go to the end and not to the old place.
    tkQueueEvent(event(EV_MOVE, 1000, 2), 1);
    EXPECT_EQ(queue(), (std::vector<Queued>{{4, 1000, 0}, {EV_MOVE, 1000, 2}}));
}

TEST_F(Queue, UnlinkingKeepsHeadTailAndPendingMoveRight) {
    tkQueueEvent(event(1), 1);
    tkQueueEvent(event(EV_MOVE, 1000, 1), 1);
    tkQueueEvent(event(3), 1);
    tkUnlinkEvent(const_cast<EventRecord*>(tkQueueHead()->next));
    EXPECT_EQ(queue(), (std::vector<Queued>{{1, 1000, 0}, {3, 1000, 0}}));
    tkQueueEvent(event(EV_MOVE, 1000, 2), 1);  // appended: the unlinked move was pending
    EXPECT_EQ(queue(), (std::vector<Queued>{{1, 1000, 0}, {3, 1000, 0}, {EV_MOVE, 1000, 2}}));
}

TEST_F(Queue, TwoMenuPicksAreConsumedPairByPair) {
    for (int code : {405, 101}) {
        for (int copy = 0; copy < 2; ++copy) tkQueueEvent(tkMakeEvent(nullptr, TKM_MENUPICK, code, 0), 1);
    }
    ASSERT_EQ(queue().size(), 4u);
    int popup = -7, item = -7;
    for (int expect : {405, 101}) {
        EventRecord first{};
        // Takes the first copy and leaves its twin at the head for tkGetMenuPick; after that the
        // next pair is at the head.
        tkNextEvent(&first);
        EXPECT_EQ(first.code, EV_MENU);
        EXPECT_EQ(first.control, expect);
        EXPECT_EQ(first.window, 0);
        ASSERT_EQ(tkGetMenuPick(&popup, &item), 0);
        // 405 gives popup 4 - 1 = 3 and item 5; 101 gives popup 0 and item 1.
        EXPECT_EQ(popup, expect / 100 - 1);
        EXPECT_EQ(item, expect % 100);
    }
    EXPECT_TRUE(queue().empty());
}

TEST_F(Queue, MenuPickLeavesAQueueWithAnotherHeadAlone) {
    tkQueueEvent(event(EV_WINDOW_REDRAW), 1);
    tkQueueEvent(tkMakeEvent(nullptr, TKM_MENUPICK, 101, 0), 1);
    int popup = -7, item = -7;
    EXPECT_EQ(tkGetMenuPick(&popup, &item), 1);
    // The redraw at the head hides the pick behind it, so the outputs keep their start values.
    EXPECT_EQ(popup, -7);
    EXPECT_EQ(queue().size(), 2u);
}

TEST_F(Queue, RecycledEventsComeBackZeroFilled) {
    EventRecord* e = event(9, 1005, 44);
    // Sets fields to nonzero values before the record is freed, so that leftovers would show in
    // the next one.
    e->shift = e->dbl = 1;
    tkFreeEvent(e);
    EventRecord* again = tkNewEvent();
    EXPECT_EQ(again->code, 0);
    EXPECT_EQ(again->x, 0);
    EXPECT_EQ(again->shift, 0);
    EXPECT_EQ(again->next, nullptr);
    // This record was never queued, so TearDown would not free it.
    tkFreeEvent(again);
}

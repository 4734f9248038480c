// Vertex strings built event by event: presses on vertices, double clicks,
// Enter, Backspace and Delete, Escape, and presses that miss.
#include "selection_fixture.h"
#include "toolkit/toolkit.h"

using seltest::screenX;
using seltest::screenY;
using seltest::SelectionTest;

namespace {

// One event of the tool: a press (on vertex `vertex`, or on empty ground
// when it is -1), possibly a double click, or a key.
struct Event {
    // 0 for a press, otherwise one of the EV_ key codes; play() hands it on unchanged.
    int code;
    int vertex;
    int doubleClick;
};

Event press(int vertex, int doubleClick = 0) { return Event{0, vertex, doubleClick}; }
// A key carries vertex -1, so play() sends it with the cursor at the off-vertex position, and its
// effect can't come from a vertex under the cursor.
Event key(int code) { return Event{code, -1, 0}; }

// Runs events against a TIN of six vertices in a row and reads the resulting global string list
// back as vertex numbers, so that expectations can be written as plain integers.
class VertexStrings : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        std::vector<Mpoint2> points;
        // Vertex i lies at (100 * i, 100), so vertex 3 is at (300, 100). play() relies on this
        // shared y of 100.
        for (int i = 0; i < 6; ++i) points.push_back(Mpoint2{100.0 * i, 100.0});
        makeTin("t", points, {}, &vertices_);
    }
    void play(const std::vector<Event>& events) {
        for (const Event& e : events) {
            const bool miss = e.vertex < 0;
            // A miss goes to (50, 500): halfway between vertices 0 and 1 in x and 400 away from
            // the row in y.
            const double x = miss ? 50.0 : vertices_[static_cast<std::size_t>(e.vertex)]->x;
            const double y = miss ? 500.0 : 100.0;
            seUpdateVertexStringSelection(e.code, 0, 0, 0, e.doubleClick, 0, 0, screenX(x), screenY(y));
        }
    }
    // The strings by vertex number, the newest first.
    std::vector<std::vector<int>> strings() const {
        std::vector<std::vector<int>> out;
        for (const VertexString* s = seSelectedVertexStrings; s; s = s->next) {
            out.emplace_back();
            // Each cell's item is matched by pointer against vertices_. An item that is not one of
            // the six adds no number, so the string would read shorter than it is.
            for (const SelectionCell* c = s->first; c; c = c->next)
                for (std::size_t i = 0; i < vertices_.size(); ++i)
                    if (vertices_[i] == c->item) out.back().push_back(static_cast<int>(i));
        }
        return out;
    }
    std::vector<TinVertex*> vertices_;
};

}  // namespace

TEST_F(VertexStrings, EventsBuildTheStrings) {
    using Strings = std::vector<std::vector<int>>;
    const struct {
        const char* what;
        std::vector<Event> events;
        // Expected after the last event, newest string first: pressing 0 and 1, Enter, then 1 and
        // 3 gives {{1, 3}, {0, 1}}.
        Strings strings;
        bool open;
    } cases[] = {
        {"clicks add vertices in order", {press(0), press(2), press(1)}, {{0, 2, 1}}, true},
        {"the same vertex twice is added once", {press(0), press(1), press(1)}, {{0, 1}}, true},
        {"a double click on the last vertex ends the string", {press(0), press(1), press(1, 1)}, {{0, 1}}, false},
        {"a double click on a new vertex adds it and ends", {press(0), press(1), press(2), press(2, 1)}, {{0, 1, 2}}, false},
        {"Enter ends the string", {press(0), press(1), key(EV_ENTER)}, {{0, 1}}, false},
        {"the next press starts another string at the head",
         {press(0), press(1), key(EV_ENTER), press(1), press(3)},
         {{1, 3}, {0, 1}},
         true},
        {"Backspace takes back the last vertex", {press(0), press(1), press(2), key(EV_BACKSPACE)}, {{0, 1}}, true},
        {"Delete does the same", {press(0), press(4), key(EV_DELETE)}, {{0}}, true},
        {"Backspace on a one-vertex string removes it",
         {press(0), press(1), key(EV_ENTER), press(4), key(EV_BACKSPACE)},
         {{0, 1}},
         false},
        {"after that a press starts a new string",
         {press(4), key(EV_BACKSPACE), press(5)},
         {{5}},
         true},
        {"Backspace with closed strings only changes nothing",
         {press(0), press(1), key(EV_ENTER), key(EV_BACKSPACE)},
         {{0, 1}},
         false},
        {"a press off every vertex changes nothing", {press(0), press(-1)}, {{0}}, true},
        {"Escape removes every string", {press(0), press(1), key(EV_ENTER), press(2), key(EV_ESCAPE)}, {}, false},
        {"other keys are ignored", {press(0), key(EV_TAB), key(EV_LEFT)}, {{0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The strings are global and outlast a case, so each one must start from an empty list.
        seClearVertexStrings(1);
        play(c.events);
        EXPECT_EQ(strings(), c.strings);
        EXPECT_EQ(stringOpen != 0, c.open);
        // The last-cell pointer is set exactly while a string is open, and it then points at the
        // tail of that string's cells.
        EXPECT_EQ(lastStringCell != nullptr, c.open);
        if (c.open) {
            EXPECT_EQ(lastStringCell->next, nullptr);
        }
    }
}

// Without an active TIN every event only beeps; the program-wide clear
// removes the strings and closes the open one.
TEST_F(VertexStrings, NoActiveTinAndTheClear) {
    play({press(0), press(1)});
    Tin* active = tnActiveTin;
    tnActiveTin = nullptr;
    // With a TIN active, Escape would remove the string; here both events must leave {0, 1} in
    // place.
    play({press(2), key(EV_ESCAPE)});
    tnActiveTin = active;
    EXPECT_EQ(strings(), (std::vector<std::vector<int>>{{0, 1}}));
    // The string is still open at this point, so the flag and the last-cell pointer have to be
    // reset along with the list.
    seClearAllSelections(0);
    EXPECT_EQ(seSelectedVertexStrings, nullptr);
    EXPECT_FALSE(stringOpen);
    EXPECT_EQ(lastStringCell, nullptr);
}

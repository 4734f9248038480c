// The edit strip in the borehole module: the selection tools' contact,
// region and whole holes taken up with their limits and z step, and moved
// by typed values and the z buttons in the running program.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "../../app/selection/selection_steps.h"
#include "app/shell.h"
#include "data/geology/boreholes/borehole.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/selection/selection_lists.h"
#include "support/dialog_driver.h"
#include "support/message_log.h"
#include "support/program_run.h"
#include "strip_run.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using namespace selsteps;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using striptest::stripEnabled;

// A hole at (x, y) with contacts at the elevations, top first, and a
// sample every 10 down from the top.
Borehole* hole(double x, double y, const std::vector<double>& z) {
    Borehole* b = nullptr;
    EXPECT_TRUE(bhNewBorehole(&boreholeList, &b));
    BoreholeContact* last = nullptr;
    for (double e : z) {
        BoreholeContact* c = nullptr;
        EXPECT_TRUE(bhNewInterface(&c, b));
        c->x = x;
        c->y = y;
        c->z = e;
        c->prev = last;
        (last ? last->next : b->contacts) = c;
        last = c;
    }
    b->topPoint = Mpoint3{x, y, z.front()};
    b->bottomPoint = Mpoint3{x, y, z.back()};
    for (double s = z.front(); s >= z.back(); s -= 10.0) b->samplePoints.push_back(Mpoint3{x, y, s});
    b->sampleCount = static_cast<int>(b->samplePoints.size());
    return b;
}

BoreholeContact* contact(Borehole* b, int index) {
    BoreholeContact* c = b->contacts;
    while (c && index-- > 0) c = c->next;
    return c;
}

// Where a hole is: its contacts, its end points and its samples.
struct Place {
    std::vector<double> x, z;
    double topX, topZ, bottomX, bottomZ;
    std::vector<double> sampleX, sampleZ;
};

Place placeOf(const Borehole* b) {
    Place p{};
    for (const BoreholeContact* c = b->contacts; c; c = c->next) {
        p.x.push_back(c->x);
        p.z.push_back(c->z);
    }
    p.topX = b->topPoint.x;
    p.topZ = b->topPoint.z;
    p.bottomX = b->bottomPoint.x;
    p.bottomZ = b->bottomPoint.z;
    for (const Mpoint3& s : b->samplePoints) {
        p.sampleX.push_back(s.x);
        p.sampleZ.push_back(s.z);
    }
    return p;
}

class BoreholeStrip : public striptest::StripRunTest {
protected:
    // The module and tool, the holes seen from the front, framed.
    static Steps show(int tool) {
        return Steps{step([tool] {
            gsSwitchModule(MODULE_BOREHOLE);
            gsSelectTool(tool);
            vwSetFrontView();
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
        })};
    }
    // The one list holds exactly the given items afterwards.
    static Steps selectOnly(SelectionList* list, std::function<std::vector<BoreholeContact*>()> items) {
        return Steps{step([list, items] {
            if (list == &seSelectedInterfaces) seClearSelectedInterfaces(0);
            if (list == &seSelectedBhRegions) seClearSelectedBhRegions(0);
            if (list == &seSelectedBoreholes) seClearSelectedBoreholes(list, 0);
            for (BoreholeContact* c : items()) {
                if (list == &seSelectedInterfaces) seInsertInterfaceIntoSelectedInterfaces(c, 0);
                if (list == &seSelectedBhRegions) seInsertBhRegionIntoSelectedBhRegions(c, 0);
                if (list == &seSelectedBoreholes) seInsertBoreholeIntoSelectedBoreholes(list, c, 0);
            }
        })} + settle();
    }
    static Steps type(int id, const char* text) {
        return Steps{step([id, text] { zuvtest::typeInto(2, id, text); })} + settle();
    }
    static Steps press(int id) {
        return Steps{step([id] { zuvtest::clickItem(2, id); })} + settle();
    }
};

// What one edit left: the hole's contacts and the strip's z.
struct Edit {
    const char* what;
    std::vector<double> z;
    double stripZ;
};

void expectEdits(const std::vector<Edit>& expected, const std::vector<std::pair<std::vector<double>, double>>& seen) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_EQ(seen[i].first, expected[i].z);
        EXPECT_EQ(seen[i].second, expected[i].stripZ);
    }
}

}  // namespace

// A contact picked with the Select Contact tool is held between the
// contacts above and below it and keeps the step it had; the top contact
// has no ceiling and steps by the fall of all the holes. A typed z that
// reaches a neighbour is not taken and the field shows the contact's own
// z again; the end contacts carry the hole's end points with them. Two
// contacts blank the row, and the one left alone is taken up again.
TEST_F(BoreholeStrip, ContactBetweenItsNeighbours) {
    Borehole *a = nullptr, *b = nullptr;
    BoreholeContact *first = nullptr, *second = nullptr;
    EditWindowState picked, top, two, leftAlone;
    bool fieldsOnAtPick = false, xOffWithTwo = false, xOnAgain = false;
    std::vector<std::pair<std::vector<double>, double>> seen;
    Place afterEnds{};
    std::vector<std::string> messages;
    std::optional<zuvtest::MessageLog> log;
    auto record = [&] {
        return Steps{step([&] { seen.emplace_back(placeOf(a).z, editWindow.z); })};
    };
    auto c = [&](int i) { return [&a, i] { return std::vector<BoreholeContact*>{contact(a, i)}; }; };

    Steps steps = Steps{step([&] {
        a = hole(0, 0, {100, 80, 50, 20});
        b = hole(200, 0, {90, 10});
        first = contact(a, 0);
        second = contact(a, 1);
        editWindow.zStep = 0.25;
        log.emplace();
    })};
    steps = steps + show(10) + clickAt([&] { return screenOf(0, 0, 80); }) + settle() + Steps{step([&] {
                picked = editWindow;
                fieldsOnAtPick = stripEnabled(18) && stripEnabled(22) && stripEnabled(50);
            })};
    steps = steps + selectOnly(&seSelectedInterfaces, c(0)) + Steps{step([&] { top = editWindow; })};
    steps = steps + selectOnly(&seSelectedInterfaces, c(1));
    steps = steps + type(22, "60") + record();
    steps = steps + type(22, "50") + record();
    steps = steps + press(50) + record();
    steps = steps + type(18, "7") + record();
    steps = steps + selectOnly(&seSelectedInterfaces, c(3)) + type(22, "15") + record();
    steps = steps + selectOnly(&seSelectedInterfaces, c(0)) + type(22, "130") + record() +
            Steps{step([&] { afterEnds = placeOf(a); })};
    steps = steps + selectOnly(&seSelectedInterfaces, [&] { return std::vector{contact(a, 0), contact(b, 0)}; }) +
            Steps{step([&] {
                two = editWindow;
                xOffWithTwo = !stripEnabled(18) && !stripEnabled(22);
            })};
    steps = steps + Steps{step([&] { seInsertInterfaceIntoSelectedInterfaces(contact(b, 0), 1); })} + settle() +
            Steps{step([&] {
                leftAlone = editWindow;
                xOnAgain = stripEnabled(18);
                messages = log->texts();
                log.reset();
            })};
    ASSERT_TRUE(run(steps));

    EXPECT_EQ(picked.currentContact, second);
    EXPECT_TRUE(fieldsOnAtPick);
    EXPECT_EQ(picked.z, 80.0);
    EXPECT_EQ(picked.zMin, 50.0);
    EXPECT_EQ(picked.zMax, 100.0);
    EXPECT_EQ(picked.zStep, 0.25);
    EXPECT_EQ(top.zMin, 80.0);
    EXPECT_EQ(top.zMax, 1e37);
    // The highest top 100, the lowest bottom 10: twice 90, a tenth of it.
    EXPECT_DOUBLE_EQ(top.zStep, 18.0);
    expectEdits(
        {
            {"z between the neighbours", {100, 60, 50, 20}, 60},
            {"z on the contact below", {100, 60, 50, 20}, 60},
            {"raised by the step", {100, 78, 50, 20}, 78},
            {"x alone", {100, 78, 50, 20}, 78},
            {"the bottom contact", {100, 78, 50, 15}, 15},
            {"the top contact", {130, 78, 50, 15}, 130},
        },
        seen);
    EXPECT_EQ(afterEnds.x[1], 7.0);
    EXPECT_EQ(afterEnds.topZ, 130.0);
    EXPECT_EQ(afterEnds.bottomZ, 15.0);
    EXPECT_EQ(two.currentContact, nullptr);
    EXPECT_TRUE(xOffWithTwo);
    EXPECT_EQ(leftAlone.currentContact, first);
    EXPECT_EQ(leftAlone.z, 130.0);
    EXPECT_TRUE(xOnAgain);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A region moves with both of its contacts, so that its thickness stays,
// as far as the contact above its top and the one below its bottom; a
// region at the foot of the hole takes the bottom point along. Nothing
// selected any more blanks the row.
TEST_F(BoreholeStrip, RegionKeepsItsThickness) {
    Borehole* a = nullptr;
    BoreholeContact* second = nullptr;
    EditWindowState picked, foot, none;
    bool xOffWithNone = false;
    std::vector<std::pair<std::vector<double>, double>> seen;
    Place moved{}, atFoot{};
    std::vector<std::string> messages;
    std::optional<zuvtest::MessageLog> log;
    auto record = [&] {
        return Steps{step([&] { seen.emplace_back(placeOf(a).z, editWindow.z); })};
    };
    auto region = [&](int i) { return [&a, i] { return std::vector<BoreholeContact*>{contact(a, i)}; }; };

    Steps steps = Steps{step([&] {
        a = hole(0, 0, {100, 80, 50, 20});
        second = contact(a, 1);
        hole(200, 0, {90, 0});
        log.emplace();
    })};
    steps = steps + show(11) + selectOnly(&seSelectedBhRegions, region(1)) + Steps{step([&] { picked = editWindow; })};
    steps = steps + type(22, "90") + record();
    steps = steps + type(22, "45") + record();
    steps = steps + type(22, "55") + record();
    steps = steps + type(18, "5") + record() + Steps{step([&] { moved = placeOf(a); })};
    steps = steps + selectOnly(&seSelectedBhRegions, region(2)) + Steps{step([&] { foot = editWindow; })} +
            type(22, "40") + record() + Steps{step([&] { atFoot = placeOf(a); })};
    steps = steps + selectOnly(&seSelectedBhRegions, [] { return std::vector<BoreholeContact*>{}; }) +
            Steps{step([&] {
                none = editWindow;
                xOffWithNone = !stripEnabled(18);
                messages = log->texts();
                log.reset();
            })};
    ASSERT_TRUE(run(steps));

    EXPECT_EQ(picked.currentSegment, second);
    EXPECT_EQ(picked.z, 80.0);
    EXPECT_EQ(picked.zMin, 20.0);  // the contact two below
    EXPECT_EQ(picked.zMax, 100.0);
    EXPECT_EQ(foot.zMin, -1e37);
    expectEdits(
        {
            {"up by 10", {100, 90, 60, 20}, 90},
            {"the bottom past the contact below", {100, 90, 60, 20}, 90},
            {"down by 35", {100, 55, 25, 20}, 55},
            {"x alone", {100, 55, 25, 20}, 55},
            {"the region at the foot", {100, 55, 40, 35}, 40},
        },
        seen);
    EXPECT_EQ(moved.x, (std::vector<double>{0, 5, 5, 0}));
    EXPECT_EQ(atFoot.bottomZ, 35.0);
    EXPECT_EQ(none.currentSegment, nullptr);
    EXPECT_TRUE(xOffWithNone);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// One hole moves whole, samples and all, by what was typed; several holes
// show the last one selected and move together in z only, by the raise
// button's step; letting them go leaves multi-edit.
TEST_F(BoreholeStrip, WholeHolesMoveTogether) {
    Borehole *a = nullptr, *b = nullptr;
    EditWindowState one, several, none;
    Place aMoved{}, aRaised{}, bRaised{};
    bool xOffInMulti = false, zOnInMulti = false;

    Steps steps = Steps{step([&] {
        a = hole(0, 0, {100, 50, 0});
        b = hole(200, 0, {60, 10});
    })};
    steps = steps + show(12) + selectOnly(&seSelectedBoreholes, [&] { return std::vector{a->contacts}; }) +
            Steps{step([&] { one = editWindow; })};
    steps = steps + type(18, "5") + type(22, "110") + Steps{step([&] { aMoved = placeOf(a); })};
    steps = steps + selectOnly(&seSelectedBoreholes, [&] { return std::vector{a->contacts, b->contacts}; }) +
            Steps{step([&] {
                several = editWindow;
                xOffInMulti = !stripEnabled(18);
                zOnInMulti = stripEnabled(22) && stripEnabled(50);
            })};
    steps = steps + press(50) + Steps{step([&] {
                aRaised = placeOf(a);
                bRaised = placeOf(b);
            })};
    steps = steps + selectOnly(&seSelectedBoreholes, [] { return std::vector<BoreholeContact*>{}; }) +
            Steps{step([&] { none = editWindow; })};
    ASSERT_TRUE(run(steps));

    EXPECT_EQ(one.currentBorehole, a);
    EXPECT_EQ(one.z, 100.0);
    EXPECT_EQ(one.multiEdit, 0);
    // The highest top 100, the lowest bottom 0.
    EXPECT_DOUBLE_EQ(one.zStep, 20.0);
    EXPECT_EQ(aMoved.x, (std::vector<double>{5, 5, 5}));
    EXPECT_EQ(aMoved.z, (std::vector<double>{110, 60, 10}));
    EXPECT_EQ(aMoved.topX, 5.0);
    EXPECT_EQ(aMoved.topZ, 110.0);
    EXPECT_EQ(aMoved.bottomZ, 10.0);
    EXPECT_EQ(aMoved.sampleX.front(), 5.0);
    EXPECT_EQ(aMoved.sampleZ.front(), 110.0);
    EXPECT_EQ(aMoved.sampleZ.back(), 10.0);

    EXPECT_EQ(several.multiEdit, 1);
    EXPECT_EQ(several.currentBorehole, b);
    EXPECT_EQ(several.z, 60.0);
    EXPECT_TRUE(xOffInMulti);
    EXPECT_TRUE(zOnInMulti);
    // Both up by the step of the holes as they stood (110 down to 10).
    const double step = several.zStep;
    EXPECT_DOUBLE_EQ(step, 20.0);
    EXPECT_EQ(aRaised.z, (std::vector<double>{110 + step, 60 + step, 10 + step}));
    EXPECT_EQ(bRaised.z, (std::vector<double>{60 + step, 10 + step}));
    EXPECT_EQ(aRaised.x, aMoved.x);
    EXPECT_EQ(bRaised.x, (std::vector<double>{200, 200}));
    EXPECT_EQ(bRaised.sampleZ.front(), 60 + step);

    EXPECT_EQ(none.multiEdit, 0);
    EXPECT_EQ(none.currentBorehole, nullptr);
}

// The edit strip in the map module: a single selected feature point is
// taken up with the z step of its kind, typed values move it unless another
// point stands at the new place, and deselecting resets the fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "../../app/selection/selection_steps.h"
#include "app/shell.h"
#include "data/map/coverage/coverage.h"
#include "ui/select/editwin/edit_window.h"
#include "support/dialog_driver.h"
#include "support/message_log.h"
#include "support/program_run.h"
#include "strip_run.h"
#include "../feature_world.h"
#include "toolkit/toolkit.h"

namespace {

using namespace selsteps;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace featureworld;

class MapStrip : public striptest::StripRunTest {};

struct Points {
    FeaturePoint *a, *b, *c, *lone, *vertex, *plain;
    std::vector<FeaturePoint*> all() const { return {a, b, c, lone, vertex, plain}; }
};

}  // namespace

TEST_F(MapStrip, FeaturePointsTakenUpMovedAndDropped) {
    Points pts{};
    // What the strip held, and the point it should hold, read while the
    // program runs (the project is gone after it).
    struct Seen {
        bool isExpected;
        double x, z, pointX, pointZ, zStep;
    };
    std::vector<std::pair<std::string, Seen>> seen;
    auto only = [&](FeaturePoint** which) {
        return Steps{step([&pts, which] {
            for (FeaturePoint* p : pts.all()) p->selected = p == *which ? 1 : 0;
        })};
    };
    auto record = [&](const char* name, FeaturePoint** which) {
        return Steps{step([&seen, name, which] {
            const EditWindowState& w = editWindow;
            seen.push_back({name, {w.currentFeaturePoint == *which, w.x, w.z, (*which)->x, (*which)->z, w.zStep}});
        })};
    };
    std::optional<zuvtest::MessageLog> log;
    std::vector<std::string> messages;
    double plainXAfterMove = 0, plainYAfterRefusal = 0, fieldYAfterRefusal = 0;
    EditWindowState cleared;
    bool zEnabledWhileTaken = false;

    Steps steps = Steps{step([&] {
        gsSwitchModule(MODULE_MAP);
        editWindow.zStep = 0.25;
        // a (z 5) joins b (z 9) through one vertex (z 20) and c (z 1)
        // directly; a lone node and a plain point stand apart.
        pts.a = featurePoint(0, 0, 5, 'n');
        pts.b = featurePoint(100, 0, 9, 'n');
        pts.c = featurePoint(0, 100, 1, 'n');
        pts.lone = featurePoint(300, 300, 2, 'n');
        pts.vertex = featurePoint(50, 0, 20, 'v');
        pts.plain = featurePoint(200, 200, 3, 'p');
        featureArc(pts.a, pts.b, {pts.vertex});
        featureArc(pts.a, pts.c);
    })};
    steps = steps + only(&pts.a) + settle() + record("node", &pts.a) +
            Steps{step([&] { zEnabledWhileTaken = IsWindowEnabled(zuvtest::dialogItem(2, 22)) != 0; })};
    steps = steps + only(&pts.vertex) + settle() + record("vertex", &pts.vertex);
    steps = steps + only(&pts.lone) + settle() + record("lone node", &pts.lone);
    steps = steps + only(&pts.plain) + settle() + record("plain point", &pts.plain);
    steps = steps + Steps{step([&] { log.emplace(); })} + Steps{step([] { zuvtest::typeInto(2, 18, "250"); })} +
            settle() + Steps{step([&] { plainXAfterMove = pts.plain->x; })};
    // Across to x 300, then up onto the lone node: refused, y back at 200.
    steps = steps + Steps{step([] { zuvtest::typeInto(2, 18, "300"); })} + settle() +
            Steps{step([] { zuvtest::typeInto(2, 20, "300"); })} + settle() + Steps{step([&] {
                plainYAfterRefusal = pts.plain->y;
                fieldYAfterRefusal = editWindow.y;
                messages = log->texts();
                log.reset();
            })};
    steps = steps + Steps{step([&] {
                for (FeaturePoint* p : pts.all()) p->selected = 0;
            })} +
            settle() + Steps{step([&] { cleared = editWindow; })};
    ASSERT_TRUE(run(steps));

    const struct {
        const char* name;
        double zStep;
    } expected[] = {
        // The far ends of a's arcs: b at 9 and c at 1.
        {"node", 1.6},
        // Its neighbours along the arc: node a at 5 and node b at 9.
        {"vertex", 0.8},
        // Nothing to measure: as a lone TIN vertex steps.
        {"lone node", 1.0},
        {"plain point", 10.0},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(seen[i].first, expected[i].name);
        const Seen& s = seen[i].second;
        EXPECT_TRUE(s.isExpected);
        EXPECT_EQ(s.x, s.pointX);
        EXPECT_EQ(s.z, s.pointZ);
        EXPECT_DOUBLE_EQ(s.zStep, expected[i].zStep);
    }
    EXPECT_TRUE(zEnabledWhileTaken);
    EXPECT_EQ(plainXAfterMove, 250.0);
    EXPECT_EQ(plainYAfterRefusal, 200.0);
    EXPECT_EQ(fieldYAfterRefusal, 200.0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Feature Point already exists at that location.");
    EXPECT_EQ(cleared.currentFeaturePoint, nullptr);
    EXPECT_EQ(cleared.z, 0.0);
    EXPECT_EQ(cleared.zMin, 0.0);
    EXPECT_EQ(cleared.zMax, 1.0);
}

#include "../../grid/grid_fixture.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_options.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using striptest::stripText;

// The display and model switches the cell row reads, put back after.
class GridCellStrip : public MapStrip {
protected:
    void SetUp() override {
        MapStrip::SetUp();
        savedDisplay_ = grid3DDisplay;
        savedArray_ = mfDisplay.layerContourArray;
        savedPresent_ = modflowPresent;
    }
    void TearDown() override {
        grid3DDisplay = savedDisplay_;
        mfDisplay.layerContourArray = savedArray_;
        modflowPresent = savedPresent_;
        MapStrip::TearDown();
    }
    Grid3DDisplayOptions savedDisplay_;
    std::int32_t savedArray_ = 0;
    BYTE savedPresent_ = 0;
};

}  // namespace

// One selected cell of a 3D grid under Select Cells, with the MODFLOW layer
// contours shown: an active cell shows the chosen array's value and name,
// an inactive one "N/A"; another tool leaves the field alone.
TEST_F(GridCellStrip, ThreeDGridCellShowsItsLayerArray) {
    std::optional<BuiltGrid> grid;
    struct Shown {
        std::string value, name;
    };
    std::vector<Shown> shown;
    auto selectCell = [&](int i, int tool) {
        return Steps{step([&grid, i, tool] {
            gsSelectTool(tool);
            for (int c = 1; c <= 2; ++c) grid->cell(c, 1, 1)->selected = c == i ? 1 : 0;
            SetWindowTextA(zuvtest::dialogItem(2, 24), "left alone");
        })};
    };
    auto record = [&] {
        return Steps{step([&shown] { shown.push_back({stripText(24), stripText(15)}); })};
    };
    Steps steps = Steps{step([&] {
        grid.emplace(true, 1, 2, 3, std::vector<double>{0, 10, 20}, std::vector<double>{0, 10},
                     std::vector<double>{0, 10});
        ASSERT_TRUE(grid->built());
        ASSERT_EQ(mfInitializeCellData(2), 1);
        grid->cell(1, 1, 1)->modelData->modflowValues->startingHead = 12.5;
        grid->cell(2, 1, 1)->active = 0;
        modflowPresent = 1;
        grid3DDisplay.displayLayerContours = 1;
        grid3DDisplay.layerContouringOption = 1;
        mfDisplay.layerContourArray = 7;
        gsSwitchModule(MODULE_3DGRID);
    })};
    steps = steps + selectCell(1, 42) + settle() + record();
    steps = steps + selectCell(2, 42) + settle() + record();
    steps = steps + selectCell(1, 43) + settle() + record();
    steps = steps + Steps{step([&] {
                for (int c = 1; c <= 2; ++c) grid->cell(c, 1, 1)->selected = 0;
                grid.reset();
            })};
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].value, "12.500000");
    EXPECT_EQ(shown[0].name, "Start Hd");
    EXPECT_EQ(shown[1].value, "N/A");
    EXPECT_EQ(shown[2].value, "left alone");
}

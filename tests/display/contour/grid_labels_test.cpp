// Contour labels by hand on the 2D grid (the value under the click or the
// closest contour value, one label a spot, shift-click removal, beeps off
// the grid), and the 3D grid's list thrown away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "../../grid/grid_fixture.h"
#include "app/shell.h"
#include "contour_fixture.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "ui/display/contour/label_tools.h"
#include "ui/display/contour/contour_dialogs.h"
#include "data/geology/sections/xsection.h"
#include "data/mesh/mesh.h"
#include "data/grid/grid.h"
#include "ui/select/tools/tool_dispatch.h"
#include "ui/common/module_state.h"

namespace {

// A mesh-centred 2D grid of 2 x 2 cells over [0, 1000]^2 whose node values
// are x / 100.
struct LinearGrid {
    // The three coordinates each way give nine nodes, the count the constructor's loop relies on.
    BuiltGrid grid{false, 1, 2, 0, {0, 500, 1000}, {0, 500, 1000}, {}, 0, 0, 0, 0, 0};
    LinearGrid() {
        for (int n = 0; n < 9; ++n) {
            GridNode* node = gd2DGrid.nodes[n];
            // With nodes 500 apart, i = 1, 2, 3 gives x = 0, 500, 1000 and values 0, 5, 10, so the
            // value between nodes is also x / 100.
            node->value = static_cast<float>((node->i - 1) * 500 / 100.0);  // i counts from 1
        }
    }
    // The labels hang on the global gd2DGrid, so they are deleted here, before the grid member is
    // destroyed. The delete call works through a typed local copy of the pointer, which is why the
    // global one is cleared by hand afterwards.
    ~LinearGrid() {
        ContourLabel* labels = static_cast<ContourLabel*>(gd2DGrid.contourLabels);
        cnDeleteContourLabels(&labels, &gd2DGrid.contourLabelsFlag);
        gd2DGrid.contourLabels = nullptr;
    }
};

int gridLabelCount() {
    int n = 0;
    for (auto* l = static_cast<ContourLabel*>(gd2DGrid.contourLabels); l; l = l->next) ++n;
    return n;
}

TEST(GridContourLabels, TheValueUnderTheClickOrTheClosestContour) {
    struct Case {
        int placed;
        // Pixel 330 lies near x = 330, where the value is about 3.3. With contours 1.0 apart the
        // closest is 3, while pixel 370 gives about 3.7 and so rounds up to 4.
        int pixelX;
        const char* text;
    } cases[] = {{1, 330, "3.30"}, {0, 330, "3"}, {0, 370, "4"}};
    for (const Case& c : cases) {
        // Scene and grid are made anew for each case. The grid's destructor empties the label
        // list, so the counts of 1 below don't include a label from the case before.
        ContourScene scene;
        LinearGrid grid;
        ASSERT_TRUE(grid.grid.built());
        scene.dataMin = 0.0;
        scene.dataMax = 10.0;
        contourOptions.placedLabelValue = c.placed;
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 1.0;
        contourOptions.labelDecimals = 2;
        // The expected value comes from the view's own pixel conversion, so the check follows the
        // view's mapping rather than assuming that pixel and world x are equal.
        const double worldX = vwPixelToWorldX(c.pixelX);
        cnPlaceGridContourLabel(InputPoint{c.pixelX, 600});
        ASSERT_EQ(gridLabelCount(), 1) << c.pixelX;
        const auto* label = static_cast<ContourLabel*>(gd2DGrid.contourLabels);
        char text[64];
        cnFormatContourLabel(label->value, text, sizeof text);
        if (c.placed)
            EXPECT_NEAR(label->value, worldX / 100.0, 1e-6);
        else
            EXPECT_STREQ(text, c.text);
        EXPECT_EQ(gd2DGrid.contourLabelsFlag, 1);
        EXPECT_EQ(scene.texts.size(), 1u);
        // The same spot again keeps one label.
        cnPlaceGridContourLabel(InputPoint{c.pixelX, 600});
        EXPECT_EQ(gridLabelCount(), 1);
    }
}

TEST(GridContourLabels, TheToolPlacesShiftRemovesAndOffTheGridNothing) {
    ContourScene scene;
    LinearGrid grid;
    scene.dataMin = 0.0;
    scene.dataMax = 10.0;
    contourOptions.placedLabelValue = 1;
    const int saved = currentTool;
    currentTool = 9;
    ewDispatchToolClick(0, 0, 0, 0, 0, 0, 0, 400, 300);
    EXPECT_EQ(gridLabelCount(), 1);
    // Only the second argument, the shift state, differs from the click before. The pixel is the
    // same, so the click finds the label just placed, and removing the last label must also clear
    // the flag.
    ewDispatchToolClick(0, 1, 0, 0, 0, 0, 0, 400, 300);
    EXPECT_EQ(gridLabelCount(), 0);
    EXPECT_EQ(gd2DGrid.contourLabelsFlag, 0);
    // Beyond the grid's edge (the view shows [0, 1000] over 1000 pixels,
    // the grid only that square): a pixel off the canvas's world.
    const int outside = static_cast<int>(std::lround((1500.0 - 0.0) * vwView.xScale + vwView.xOffset));
    // The list is already empty here, so a count of 0 shows that this click placed nothing.
    ewDispatchToolClick(0, 0, 0, 0, 0, 0, 0, outside, 300);
    EXPECT_EQ(gridLabelCount(), 0);
    // The EXPECT checks above carry on after a failure, so this line is still reached. An ASSERT
    // among them could return early and leave tool 9 set for later tests.
    currentTool = saved;
}

TEST(GridContourLabels, FreeingTheLayerLabelsClearsTheFlag) {
    ContourLabel* labels = nullptr;
    for (int k = 0; k < 3; ++k) {
        auto* l = new ContourLabel{};
        l->x = k;
        l->next = labels;
        labels = l;
    }
    // The heap-allocated list is handed to the global grid, and the call below must free it. The
    // test doesn't touch the nodes again.
    gd3DGrid.contourLabels = labels;
    gd3DGrid.contourLabelsFlag = 1;
    cnFreeGridLayerContourLabels();
    EXPECT_EQ(gd3DGrid.contourLabels, nullptr);
    EXPECT_EQ(gd3DGrid.contourLabelsFlag, 0);
}

TEST(ContourLabelsThrownAway, EveryListOfEveryObjectIsEmptied) {
    auto labels = [](int n) {
        ContourLabel* head = nullptr;
        // Each new label takes the previous head as its next, so labels(2) returns x = 1 followed
        // by x = 0. The braces fill members in declaration order, so reordering ContourLabel's
        // fields would break this.
        for (int k = 0; k < n; ++k) head = new ContourLabel{head, double(k), 0.0, 0.0, 1.0};
        return head;
    };
    XSection* section = xsNewXSection();
    ASSERT_NE(section, nullptr);
    section->layers = xsNewXLayer(nullptr);
    ASSERT_NE(section->layers, nullptr);
    section->layers = xsNewXLayer(section->layers);
    for (XSectionLayer* l = section->layers; l; l = l->next) {
        l->contourLabels = labels(2);
        l->hasContourLabels = 1;
    }
    me2DMesh.elements.contourLabels = labels(1);
    me2DMesh.elements.labelsExist = 1;
    gd3DGrid.contourLabels = labels(3);
    gd3DGrid.contourLabelsFlag = 1;
    // Checked while the lists are full, so that the false result at the end can only come from the
    // deletions.
    EXPECT_TRUE(cnContourLabelsExist());

    cnDeleteCrossSectionLabels();
    for (XSectionLayer* l = section->layers; l; l = l->next) {
        EXPECT_EQ(l->contourLabels, nullptr);
        EXPECT_EQ(l->hasContourLabels, 0);
    }
    EXPECT_TRUE(cnContourLabelsExist()) << "only the sections' labels go";

    cnDeleteAllContourLabels();
    EXPECT_FALSE(cnContourLabelsExist());
    EXPECT_EQ(me2DMesh.elements.labelsExist, 0);
    EXPECT_EQ(gd3DGrid.contourLabelsFlag, 0);
    xsDeleteAllXSections();
}

}  // namespace

// Item drawers of scatter sets and the point sizes of the modules: ramp
// colours of scatter values, inactive points, labels, and the scatter
// layers of the scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell.h"
#include "data/display/contour_options.h"
#include "foundation/tinbuilder.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "ui/common/item_draw.h"
#include "ui/interp/scatter/scatter_draw.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/scene/scene_hooks.h"
#include "data/tin/tin_options.h"
#include "text_file.h"
#include "view_fixture.h"
#include "support/scratch.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Tests here overwrite global display options and the current module. The fixture copies them
// first and its destructor puts them back, which happens even when a failed ASSERT ends a test
// early.
class Items : public ::testing::Test {
protected:
    // The path is composed in the body because the scratch directory is declared after the saved
    // options and must be constructed before it is asked for its path.
    Items()
        : view(0.0, 90.0, 1.0, ViewWindow{0.0, 100.0, 0.0, 75.0}), saved2D(dataColor2D), saved3D(dataColor3D),
          savedScatter3D(scatter3DDisplay), savedModule(currentModule) {
        path = (scratch.path() / "items.dxf").string();
    }
    ~Items() override {
        dataColor2D = saved2D;
        dataColor3D = saved3D;
        scatter3DDisplay = savedScatter3D;
        currentModule = savedModule;
        // A test may end with the export still open, so the flag is lowered and the export ended
        // here before the file is removed.
        dxExporting = 0;
        dxEndExport();
        std::filesystem::remove(path);
    }
    // A failing ASSERT returns from this helper only, not from the test that called it; the
    // exporting flag is then not raised.
    void openExport() {
        ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
        dxExporting = 1;
    }
    // The export is ended before the file is read, so that the text returned holds the complete
    // drawing.
    std::string closeExport() {
        dxEndExport();
        dxExporting = 0;
        return readTextFile(path);
    }
    RenderView view;
    DataColorOptions saved2D, saved3D;
    ScatterDisplayOptions savedScatter3D;
    int savedModule;
    zuvtest::ScratchDir scratch;
    std::string path;
};

}  // namespace

TEST_F(Items, ScatterValuesTakeClampedRampColours) {
    struct Case {
        int module;
        BYTE specified;
        double minimum, maximum, value, ramp;
    };
    const Case cases[] = {
        {8, 1, 0, 0, 15, 1.0},   // the specified interval 0..10 holds, above it the top colour
        {8, 1, 0, 0, -3, 0.0},   // below it the bottom colour
        {8, 1, 0, 0, 2.5, 0.25},
        {11, 0, 4, 4, 9, 0.0},   // min equal to max: the bottom colour
        {11, 0, 0, 20, 5, 0.25},
    };
    // Both option sets hold 0 to 10, so the last case shows which range is used: 5 gives 0.25 over
    // the passed 0 to 20, but would give 0.5 over 0 to 10. With the specified range on, 15 gives
    // 1.5 and is clamped to 1, and -3 is clamped to 0.
    dataColor2D.minimum = dataColor3D.minimum = 0.0;
    dataColor2D.maximum = dataColor3D.maximum = 10.0;
    for (const Case& c : cases) {
        (c.module == 8 ? dataColor2D : dataColor3D).specifiedRange = c.specified;
        view.recorder.clear();
        dpSetScatterRampColor(c.minimum, c.maximum, c.value, c.module);
        const auto ramps = view.recorder.only("ramp");
        ASSERT_EQ(ramps.size(), 1u);
        EXPECT_DOUBLE_EQ(ramps[0].a, c.ramp) << c.module << " " << c.value;
    }
}

TEST_F(Items, ThePointSizeFollowsTheCurrentModule) {
    // The two styles get different sizes, 6 and 3, so the recorded size tells which of them was
    // read. The 2D scatter module has no style of its own here and is expected to use that of the
    // grid nodes.
    dpSetDisplayStyle(&grid2DDisplay.nodes, dsPoint, 1, 0, 6, 0);
    dpSetDisplayStyle(&tinDisplay.unlockedVertices, dsPoint, 1, 0, 3, 0);
    struct Case {
        int module, size;
    };
    // A size of -1 stands for no size call at all.
    for (const Case& c : {Case{MODULE_2DSCAT, 6}, Case{MODULE_2DGRID, 6}, Case{MODULE_TIN, 3}, Case{MODULE_SOLID, -1}}) {
        currentModule = c.module;
        view.recorder.clear();
        dpDrawPoint3D(1, 2, 3);
        const auto sizes = view.recorder.only("pointSize");
        if (c.size < 0) {
            EXPECT_TRUE(sizes.empty()) << "the solid module keeps the point size as it was";
        } else {
            ASSERT_EQ(sizes.size(), 1u);
            EXPECT_EQ(sizes[0].n, c.size) << c.module;
        }
        // The marker itself is drawn for each module, also where the size is left alone.
        EXPECT_EQ(view.recorder.count("marker"), 1);
    }
}

TEST_F(Items, InactiveScatterPointsAreNeitherDrawnNorNumberedWhileTheirOptionIsOff) {
    TinBuilder points;
    // Five points in a row, of which the third, at x 20, is inactive.
    for (int i = 0; i < 5; ++i) points.vertex(10.0 * i, 20.0, 0.0, static_cast<float>(i))->active = i != 2;
    DisplayStyle symbol;
    dpSetDisplayStyle(&symbol, dsSymbol, 6, 4, 6, 0);
    currentModule = MODULE_3DSCAT;
    // With the option off, four points give 4 texts and 8 lines; with it on, five give 5 and 10.
    for (BYTE inactiveShown : {0, 1}) {
        scatter3DDisplay.inactivePoints.display = inactiveShown;
        openExport();
        dpDrawScatterSymbols(*points.vertices(), &symbol, MODULE_3DSCAT);
        dpDrawScatterPointNumbers(*points.vertices(), &scatter3DDisplay.pointNumbers);
        const std::string dxf = closeExport();
        const int expected = inactiveShown ? 5 : 4;
        EXPECT_EQ(occurrences(dxf, "\nTEXT\n"), expected);
        EXPECT_EQ(occurrences(dxf, "\nLINE\n"), 2 * expected) << "a plus symbol is two lines";
    }
}

TEST_F(Items, ScatterValuesArePrintedWithFourSignificantDigits) {
    TinBuilder points;
    points.vertex(1, 1, 0, 3.14159f);
    points.vertex(2, 2, 0, 123456.0f);
    openExport();
    dpDrawScatterPointValues(*points.vertices(), &scatter3DDisplay.scalarValues);
    const std::string dxf = closeExport();
    // In DXF, group code 1 carries the text itself. Searching for the code line together with both
    // line ends matches the whole printed value, not a part of a longer number.
    EXPECT_NE(dxf.find(" 1\n3.142\n"), std::string::npos);
    EXPECT_NE(dxf.find(" 1\n1.235e+05\n"), std::string::npos);
}

TEST_F(Items, ScatterSetsAreDrawnThreeDFirstOnTheirOwnLayers) {
    TinBuilder a, b;
    a.vertex(10, 10);
    b.vertex(20, 20);
    ScatterSet set2D{}, set3D{};
    set2D.vertices = *a.vertices();
    set3D.vertices = *b.vertices();
    std::snprintf(set2D.name, sizeof set2D.name, "wells 1");
    std::snprintf(set3D.name, sizeof set3D.name, "cpt");
    set2D.visible = set3D.visible = 1;
    dpSetDisplayStyle(&set2D.style, dsSymbol, 6, 0, 6, 0);
    dpSetDisplayStyle(&set3D.style, dsSymbol, 9, 0, 6, 0);
    sc2DScatterSets.first = &set2D;
    sc3DScatterSets.first = &set3D;
    scatter3DDisplay.pointNumbers.display = 1;
    // The fixture does not save the triad style, so this test saves and restores it itself.
    const DisplayStyle savedTriad = triadStyle;
    triadStyle.display = 0;
    openExport();
    EXPECT_EQ(dpDrawScene(), 0);
    // The file is read without closeExport, so the test depends on dpDrawScene having finished
    // writing it by the time it returns.
    const std::string dxf = readTextFile(path);
    // The lists point at sets on this test's stack. They are emptied before the ASSERT lines
    // below, which could otherwise return with the pointers dangling.
    sc2DScatterSets.first = sc3DScatterSets.first = nullptr;
    triadStyle = savedTriad;
    // A layer name joins the module, the set's name and the item, with a blank turned into an
    // underscore: "wells 1" becomes wells_1. Each find gives the first mention, so rising offsets
    // mean 3D nodes, then 3D numbers, then 2D nodes.
    const std::size_t nodes3D = dxf.find("zuv_3dscat_cpt_nodes");
    const std::size_t numbers3D = dxf.find("zuv_3dscat_cpt_nodenums");
    const std::size_t nodes2D = dxf.find("zuv_2dscat_wells_1_nodes");
    ASSERT_NE(nodes3D, std::string::npos);
    ASSERT_NE(numbers3D, std::string::npos);
    ASSERT_NE(nodes2D, std::string::npos);
    EXPECT_LT(nodes3D, numbers3D);
    EXPECT_LT(numbers3D, nodes2D);
}

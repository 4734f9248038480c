// The SEEP2D display: the settings of its styles, the symbols, texts and
// values drawn over the 2D mesh, and the flow lines the scene draws with
// the mesh contours.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../render/text_file.h"
#include "../../render/view_fixture.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/mesh_options.h"
#include "ui/models/seep2d/seep2d_display.h"
#include "render/scene/scene.h"
#include "render/scene/scene_hooks.h"
#include "render/scene/legend_options.h"
#include "data/datasets/values.h"
#include "render/style/draw_calls_extra.h"
#include "seep2d_fixture.h"

namespace {

struct Text {
    std::string text;
    int x, y, alignment;
};
std::vector<Text> texts;

// The SEEP2D fixture with a plan view of 0..100 x 0..75 on a recording
// canvas of 800 x 600, the texts recorded, and the display styles put back
// afterwards.
struct Display : seeptest::Seep2D {
    RenderView view{0.0, 90.0, 1.0, ViewWindow{0.0, 100.0, 0.0, 75.0}};
    RdExtraDrawRecorder extra;
    Seep2DDisplayOptions saved = spDisplay;
    DisplayStyle savedTriad = triadStyle;
    Display() {
        texts.clear();
        triadStyle.display = 0;
        extra.clearCanvas = [] {};
        extra.flush = [] {};
        extra.styledText = [](const char* text, int x, int y, const DisplayStyle*, int alignment) {
            texts.push_back({text, x, y, alignment});
        };
        rdExtraDrawRecorder = &extra;
        view.recorder.ownCanvas();
        for (DisplayStyle* s : {&spDisplay.head, &spDisplay.exitFace, &spDisplay.flowRate, &spDisplay.flux}) {
            s->display = 1;
            s->kind = dsSymbol;
            s->u.symbol.shape = 5;  // a circle: one DXF entity at its centre
            s->u.symbol.size = 10;
        }
        for (DisplayStyle* s : {&spDisplay.bcValues, &spDisplay.projectTitle, &spDisplay.totalFlowrate}) {
            s->display = 1;
            s->kind = dsText;
        }
    }
    ~Display() {
        rdExtraDrawRecorder = nullptr;
        dxExporting = 0;
        spDisplay = saved;
        triadStyle = savedTriad;
        texts.clear();
    }
    std::string drawToDxf() {
        const std::string path = scratch.file("scene.dxf");
        EXPECT_EQ(dxiOpenExport(path.c_str()), 1);
        dxExporting = 1;
        spDrawSeep2D();
        dxEndExport();
        dxExporting = 0;
        return readTextFile(path);
    }
};

std::string circleAt(double x, double y) {
    char text[128];
    std::snprintf(text, sizeof text, " 10\n%.6lf\n 20\n%.6lf\n 30\n%.6lf\n", x, y, 0.0);
    return text;
}

const Text* findText(const std::string& text) {
    for (const Text& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

TEST(Seep2DDisplay, SettingsFallBackOnMissingAndOutOfRangeValues) {
    seeptest::Seep2D f;
    const Seep2DDisplayOptions saved = spDisplay;
    struct Case {
        const char* keys;
        int headColor, flowLineWidth;
    } cases[] = {{"", 15, 1}, {"Head Symbol Color=25\nFlow Line Size=0\n", 9, 3},
                 {"Head Symbol Color=4\nFlow Line Size=6\n", 4, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string path = f.scratch.write("zuv.ini", std::string("[Seep2D BC Display Options]\n") + c.keys);
        spDisplay = Seep2DDisplayOptions();
        seep2dModel.baseMaterial = nullptr;
        spReadBCDisplayOptions(path.c_str());
        EXPECT_EQ(spDisplay.head.color, c.headColor);
        EXPECT_EQ(spDisplay.flowLines.u.line.width, c.flowLineWidth);
        EXPECT_EQ(spDisplay.head.kind, dsSymbol);
        EXPECT_EQ(spDisplay.flowLines.kind, dsLine);
        EXPECT_EQ(spDisplay.projectTitle.kind, dsText);
        EXPECT_EQ(spDisplay.exitFace.u.symbol.shape, 6);
        EXPECT_EQ(spDisplay.flowRate.color, 18);
        EXPECT_EQ(spDisplay.flowLines.display, 0);
        EXPECT_EQ(seep2dModel.baseMaterial, mlDefaultListMaterial);
    }
    spDisplay = saved;
}

TEST(Seep2DDisplay, SymbolsTextsAndValuesAreDrawnWhereTheyBelong) {
    Display d;
    MeshNode* head = d.node(1, 10, 10);
    MeshNode* exit = d.node(2, 20, 10);
    MeshNode* rate = d.node(3, 30, 10);
    MeshNode* f1 = d.node(4, 40, 20);
    MeshNode* f2 = d.node(5, 60, 20);
    MeshNode* f3 = d.node(6, 70, 30);
    MeshNode* f4 = d.node(7, 80, 30);
    spSetNodeBC(head, spHead, 5.0);
    spSetNodeBC(exit, spExitFace, 7.0);  // the dialog's value; it reads back as 0.0
    spSetNodeBC(rate, spFlowRate, 2.5);
    d.fluxString({f1, f2}, 1.0);
    d.fluxString({f3, f4}, 1.0);
    spFreeNodeBC(f4);  // this string's segment is gone
    std::snprintf(seep2dModel.title, SP_NAME_SIZE, "%s", "Dam");
    seep2dModel.totalFlowrate = 1.23456;

    const std::string dxf = d.drawToDxf();
    EXPECT_EQ(occurrences(dxf, "\nCIRCLE\n"), 4);
    for (auto [x, y] : {std::pair{10.0, 10.0}, {20.0, 10.0}, {30.0, 10.0}, {50.0, 20.0}})
        EXPECT_NE(dxf.find(circleAt(x, y)), std::string::npos) << x << " " << y;

    // The view maps 0..100 x 0..75 onto 800 x 600: 8 pixels a unit, y down.
    const Text* title = findText("Dam");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 400);
    EXPECT_EQ(title->y, 42);  // 600 x 0.07
    EXPECT_EQ(title->alignment, 1);
    const Text* flow = findText("Total Flowrate = 1.235");
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->x, 400);
    EXPECT_EQ(flow->y, 66);  // 600 x 0.11
    double sx = 0, sy = 0;
    vwWorldToScreen(10, 10, 0, &sx, &sy);
    const Text* value = findText("5.0");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->x, static_cast<int>(sx - 10));
    EXPECT_EQ(value->y, static_cast<int>(sy - 10));
    EXPECT_EQ(value->alignment, 0);
    EXPECT_NE(findText("0.0"), nullptr) << "an exit face shows 0.0";
    EXPECT_NE(findText("2.5"), nullptr);
    // Both flux nodes of the whole segment and the one left on the broken string.
    int fluxValues = 0;
    for (const Text& t : texts) fluxValues += t.text == "1.0";
    EXPECT_EQ(fluxValues, 3);
    EXPECT_EQ(occurrences(dxf, "\nTEXT\n"), 6);
}

TEST(Seep2DDisplay, AHiddenStyleDrawsNothingEvenWhenAnotherKindIsShown) {
    Display d;
    MeshNode* head = d.node(1, 10, 10);
    MeshNode* f1 = d.node(2, 40, 20);
    MeshNode* f2 = d.node(3, 60, 20);
    spSetNodeBC(head, spHead, 5.0);
    d.fluxString({f1, f2}, 1.0);
    spDisplay.head.display = 0;
    spDisplay.flux.display = 0;
    spDisplay.bcValues.display = 0;
    spDisplay.projectTitle.display = 0;
    spDisplay.totalFlowrate.display = 0;
    EXPECT_TRUE(spDisplayOn()) << "the exit face style is still shown";
    const std::string dxf = d.drawToDxf();
    EXPECT_EQ(occurrences(dxf, "\nCIRCLE\n"), 0);
    EXPECT_TRUE(texts.empty());
    spDisplay.exitFace.display = spDisplay.flowRate.display = 0;
    EXPECT_FALSE(spDisplayOn());
}

// A triangle whose heads are node values of a data set of the mesh, and a
// flow-function data set of the SEEP2D list: the scene draws the head
// contours, then the flow lines at the channel interval, and puts the
// contour options, the mesh's active data set and its node values back.
TEST(Seep2DDisplay, TheSceneDrawsFlowLinesAtTheChannelIntervalAndPutsEverythingBack) {
    Display d;
    spDisplay = Seep2DDisplayOptions();
    const RenderHooks savedRd = rdHooks;
    rdHooks.meshNodeList = [](int is3D) { return is3D ? nullptr : &me2DMesh.nodes; };
    rdHooks.meshElementList = [](int is3D) { return is3D ? nullptr : &me2DMesh.elements; };
    const FnObjectHooks savedFn = fnObjectHooks;
    fnObjectHooks.meshNodeList = [](int module) { return module == 6 ? &me2DMesh.nodes : nullptr; };
    fnObjectHooks.meshElementList = [](int module) { return module == 6 ? &me2DMesh.elements : nullptr; };
    MeshNode* a = d.node(1, 10, 10);
    MeshNode* b = d.node(2, 60, 10);
    MeshNode* c = d.node(3, 10, 60);
    Material* base = d.material(1);
    d.element(1, {a, b, c}, base);
    base->seepK1 = 1.0;
    base->seepK2 = 4.0;
    seep2dModel.baseMaterial = base;
    seep2dModel.totalFlowrate = 3.0;
    // Heads 7, 8, 9: a drop of 2 over intervals of 0.5 gives 4 head
    // intervals, 4 x 3 / (2 x 2) = 3 channels, flow lines every 12 / 3 = 4
    // across flow values 1, 6, 11 (range 0..12 below): at 4 and 8 only.
    const float heads[3] = {7.0f, 8.0f, 9.0f};
    fnNewFunctionToScalarList(&me2DMesh.nodes.scalarDataSets, 6, "head", heads, 3, 1, 7.0f, 9.0f, nullptr);
    const float flows[3] = {1.0f, 6.0f, 11.0f};
    fnNewFunctionToScalarList(&seep2dModel.flowDataSets, 6, "flow", flows, 3, 1, 0.0f, 12.0f, nullptr);
    DataSet* headSet = me2DMesh.nodes.scalarDataSets.active;
    ASSERT_NE(headSet, nullptr);
    ASSERT_NE(seep2dModel.flowDataSets.active, nullptr);
    noLoadNodeScalarValues(&me2DMesh.nodes, &me2DMesh.elements);

    const Mesh2DDisplayOptions savedMesh = mesh2DDisplay;
    const ContourOptions savedContours = contourOptions;
    mesh2DDisplay = Mesh2DDisplayOptions();
    mesh2DDisplay.displayContours = 1;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 0.5;
    contourOptions.contouringMethod = 2;
    contourOptions.useSpecifiedRange = 0;
    std::vector<std::size_t> segments;
    for (BYTE shown : {0, 1}) {
        spDisplay.flowLines.display = shown;
        spDisplay.flowLines.color = 12;
        d.view.recorder.segments.clear();
        ASSERT_EQ(dpDrawScene(), 0);
        segments.push_back(d.view.recorder.segments.size());
        EXPECT_EQ(contourOptions.contourInterval, 0.5);
        EXPECT_EQ(contourOptions.contouringMethod, 2);
        EXPECT_EQ(me2DMesh.nodes.scalarDataSets.active, headSet);
        EXPECT_EQ(a->value, 7.0f);
        EXPECT_EQ(c->value, 9.0f);
    }
    EXPECT_GT(segments[0], 0u) << "the head contours";
    EXPECT_EQ(segments[1] - segments[0], 2u);
    EXPECT_EQ(mcFlowLineColor, 12);

    // With k1 of the base material 0 the flow lines take the head intervals:
    // 4 intervals of 3 across the flow values, crossing them at 3 and 6 and 9.
    base->seepK1 = 0.0;
    d.view.recorder.segments.clear();
    ASSERT_EQ(dpDrawScene(), 0);
    EXPECT_EQ(d.view.recorder.segments.size() - segments[0], 3u);

    mesh2DDisplay = savedMesh;
    contourOptions = savedContours;
    rdHooks = savedRd;
    fnObjectHooks = savedFn;
}

}  // namespace

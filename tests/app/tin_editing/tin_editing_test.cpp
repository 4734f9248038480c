// The TIN editing commands in the real program, headless, as the user
// reaches them: the Modify TIN menu's Vertex Opts..., vertices made by
// clicks with the Create Vertices tool, then Triangulate, Select All and
// Delete; the TIN display options changed and cancelled; Intersect TINs;
// New TIN while a TIN is selected.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/resource/resource.h"
#include "platform/system/profile.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "data/files/temp_directory.h"
#include "foundation/geom2d.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "support/scratch.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::answer;
using zuvtest::menu;
using zuvtest::clickSteps;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;


class TinEditing : public zuvtest::ProgramRunTest {};

}  // namespace

// OK keeps what was entered; Cancel puts back what the dialog opened with.
TEST_F(TinEditing, VertexOptionsRoundTrip) {
    TinEditOptions afterOk{}, afterCancel{};
    const Steps steps =
        menu({"Modify TIN", "Vertex Opts..."}) + Steps{zuvtest::whenShown(27, [] {
            zuvtest::toggleCheck(27, 8);
            zuvtest::toggleCheck(27, 4);
            zuvtest::typeInto(27, 6, "12.5");
            zuvtest::clickItem(27, 1);
        })} +
        Steps{step([&] { afterOk = tinOptions; })} + menu({"Modify TIN", "Vertex Opts..."}) +
        Steps{zuvtest::whenShown(27, [] {
            zuvtest::toggleCheck(27, 8);
            zuvtest::toggleCheck(27, 11);
            zuvtest::typeInto(27, 6, "-3");
            zuvtest::clickItem(27, 2);
        })} +
        Steps{step([&] { afterCancel = tinOptions; })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(afterOk.retriangulateWhenDeleting, 1);
    EXPECT_EQ(afterOk.confirmZ, 0);
    EXPECT_DOUBLE_EQ(afterOk.defaultZ, 12.5);
    EXPECT_EQ(afterCancel.retriangulateWhenDeleting, 1);
    EXPECT_EQ(afterCancel.extrapolateZOnExterior, afterOk.extrapolateZOnExterior);
    EXPECT_DOUBLE_EQ(afterCancel.defaultZ, 12.5);
}

// Four clicks with Create Vertices (the first makes the TIN through its
// attributes dialog), Triangulate, Select All with the vertex tool, Delete.
TEST_F(TinEditing, VerticesByClicksTriangulatedSelectedAndDeleted) {
    int made = 0, triangles = 0, selected = 0, left = -1;
    bool stillSelected = true;
    double firstZ = 0.0;
    HWND graphics = nullptr;
    int width = 0, height = 0;
    const POINT offsets[4] = {{-80, -60}, {90, -50}, {70, 70}, {-60, 50}};
    auto at = [&](int i) { return [&, i] { return POINT{width / 2 + offsets[i].x, height / 2 + offsets[i].y}; }; };
    Steps steps = Steps{step([&] {
                      tinOptions.confirmZ = 0;
                      tinOptions.defaultZ = 7.0;
                      graphics = tkGetWindowHandle(0);
                      drGetWindowCanvasSize(&width, &height, 0, -1);
                      zuvtest::clickItem(1, 24);
                  })} +
                  clickSteps(&graphics, at(0)) + Steps{zuvtest::whenShown(56, [] { zuvtest::clickItem(56, 1); })};
    for (int i = 1; i < 4; ++i) {
        steps.push_back([&, i] { return tnActiveTin && tnActiveTin->vertices.count == i; });
        steps = steps + clickSteps(&graphics, at(i));
    }
    steps.push_back([&] { return tnActiveTin && tnActiveTin->vertices.count == 4; });
    steps.push_back(step([&] {
        made = tnActiveTin->vertices.count;
        firstZ = tnActiveTin->vertices.first->z;
    }));
    steps = steps + menu({"Build TIN", "Triangulate"}) + Steps{step([&] {
                triangles = tnActiveTin->triangles.count;
                zuvtest::clickItem(1, 20);
            })} +
            menu({"Edit", "Select All"}) + Steps{step([&] {
                for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next) ++selected;
            })} +
            // An event, so that the main loop's menu update sees the selection.
            Steps{[&] { return zuvtest::injectMove(graphics, 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })} +
            menu({"Edit", "Delete"}) + Steps{answer("Inquiry"), step([&] { zuvtest::pumpUntilIdle(); }), step([&] {
                left = tnActiveTin ? tnActiveTin->vertices.count : -1;
                stillSelected = seSelectedVertexList.first != nullptr;
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(made, 4);
    EXPECT_DOUBLE_EQ(firstZ, 7.0);
    EXPECT_EQ(triangles, 2);
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(stillSelected);
}

// Display Opts... with switches and the opacity choice changed, then
// Cancel: every option as it was. The dialog is saved as a picture.
TEST_F(TinEditing, DisplayOptionsChangedThenCancelled) {
    TinDisplayOptions before{}, afterCancel{}, afterOk{};
    std::string picture;
    const Steps steps =
        Steps{step([&] { before = tinDisplay; })} + menu({"Display", "Display Opts..."}) +
        Steps{zuvtest::whenShown(38, [&] {
            zuvtest::toggleCheck(38, 18);
            zuvtest::toggleCheck(38, 10);
            zuvtest::toggleCheck(38, 5);
            zuvtest::chooseRadio(38, 247, 248, 248);
            zuvtest::pumpUntilIdle();
            picture = zuvtest::savePng(zuvtest::dialogItem(38, 1) ? GetParent(zuvtest::dialogItem(38, 1)) : nullptr,
                                       "tin_display_options");
            zuvtest::clickItem(38, 2);
        })} +
        Steps{step([&] { afterCancel = tinDisplay; })} + menu({"Display", "Display Opts..."}) +
        Steps{zuvtest::whenShown(38, [] {
            zuvtest::toggleCheck(38, 18);
            zuvtest::chooseRadio(38, 247, 248, 248);
            zuvtest::clickItem(38, 1);
        })} +
        Steps{step([&] { afterOk = tinDisplay; })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(afterCancel.thiessenPolygons.display, before.thiessenPolygons.display);
    EXPECT_EQ(afterCancel.boundary.display, before.boundary.display);
    EXPECT_EQ(afterCancel.displayVertices, before.displayVertices);
    EXPECT_EQ(afterCancel.useMaterialOpacity, before.useMaterialOpacity);
    EXPECT_NE(afterOk.thiessenPolygons.display, before.thiessenPolygons.display);
    EXPECT_EQ(afterOk.useMaterialOpacity, 0);
    EXPECT_NE(picture, "");
}

// Two TINs crossing each other: Intersect TINs draws their line in the
// graphics window (saved as a picture) and empties the selection.
TEST_F(TinEditing, IntersectTinsDrawsOverTheScene) {
    std::string picture;
    bool emptied = false;
    auto makeTin = [](double tilt) {
        Tin* t = tnNewTin();
        for (int j = 0; j <= 6; ++j)
            for (int i = 0; i <= 6; ++i) {
                TinVertex* v = nullptr;
                vrNewVertex(&t->vertices, &v);
                v->x = 100.0 * i + 3.0 * ((i * 7 + j * 3) % 5);
                v->y = 100.0 * j + 2.0 * ((i * 3 + j * 5) % 7);
                v->z = tilt * (v->x - 290.0) + 20.0 * std::sin(v->y / 90.0);
            }
        tnTriangulate(&t->vertices, &t->triangles);
        vrBuildVertexElevationFunction(&t->vertices);
        return t;
    };
    const Steps steps =
        Steps{step([&] {
            Tin* a = makeTin(0.0);
            makeTin(0.6);
            tnSetActiveTin(a);
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
        })} +
        Steps{step([] { zuvtest::pumpUntilIdle(); })} +
        Steps{step([&] {
            for (Tin* t = tnFirstTin; t; t = t->next) seInsertTinIntoSelectedTins(t, 0);
        })} +
        Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Modify TIN", "Intersect TINs"}) + Steps{step([&] {
            emptied = seSelectedTins.first == nullptr;
            picture = zuvtest::savePng(tkGetWindowHandle(0), "tin_intersection");
        })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(emptied);
    EXPECT_NE(picture, "");
}

// Uniformly Subdivide TIN...: Cancel in the factor dialog leaves the TIN;
// OK with the factor shown (4) makes sixteen triangles of each.
// With the TIN selection tool current and a TIN selected, Build TIN > New
// TIN... makes a second TIN and leaves the selected one as it was.
TEST_F(TinEditing, NewTinWithATinSelectedMakesANewOne) {
    int count = 0;
    std::string firstName, activeName;
    bool emptied = false;
    Tin* first = nullptr;
    const Steps steps =
        Steps{step([&] {
            first = tnNewTin();
            std::snprintf(first->name, sizeof first->name, "%s", "surveyed");
            tnSetActiveTin(first);
            gsSelectTool(2);
            seInsertTinIntoSelectedTins(first, 0);
        })} +
        Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Build TIN", "New TIN..."}) + Steps{zuvtest::whenShown(56, [] {
            zuvtest::typeInto(56, 3, "planned");
            zuvtest::clickItem(56, 1);
        })} +
        Steps{step([&] {
            count = tnTinCount;
            firstName = first->name;
            activeName = tnActiveTin ? tnActiveTin->name : "";
            emptied = seSelectedTins.first == nullptr;
        })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(firstName, "surveyed");
    EXPECT_EQ(activeName, "planned");
    EXPECT_TRUE(emptied);
}

TEST_F(TinEditing, SubdivisionThroughItsDialog) {
    int afterCancel = -1, afterOk = -1, datasets = -1;
    std::string factorText;
    const Steps steps =
        Steps{step([] {
            Tin* t = tnNewTin();
            const double points[4][2] = {{0, 0}, {100, 0}, {0, 100}, {100, 120}};
            for (const auto& p : points) {
                TinVertex* v = nullptr;
                vrNewVertex(&t->vertices, &v);
                v->x = p[0];
                v->y = p[1];
                v->z = 0.5 * p[0];
            }
            tnTriangulate(&t->vertices, &t->triangles);
            vrBuildVertexElevationFunction(&t->vertices);
            tnSetActiveTin(t);
        })} +
        Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Modify TIN", "Uniformly Subdivide TIN..."}) +
        Steps{zuvtest::whenShown(96, [&] {
            factorText = zuvtest::text(zuvtest::dialogItem(96, 1001));
            zuvtest::clickItem(96, 2);
        })} +
        Steps{step([&] { afterCancel = tnActiveTin->triangles.count; })} +
        menu({"Modify TIN", "Uniformly Subdivide TIN..."}) +
        Steps{zuvtest::whenShown(96, [] { zuvtest::clickItem(96, 1); })} + Steps{step([&] {
            afterOk = tnActiveTin->triangles.count;
            datasets = tnActiveTin->vertices.scalarDataSets.count;
        })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(factorText, "4");
    EXPECT_EQ(afterCancel, 2);
    EXPECT_EQ(afterOk, 32);
    EXPECT_EQ(datasets, 1);
}

// Create Triangles: three vertices picked one by one make a clockwise
// triangle whatever the order; a fourth vertex then picked with two others
// across the first makes none (it would overlap).
TEST_F(TinEditing, TriangleByThreePicks) {
    HWND graphics = nullptr;
    int made = -1;
    bool clockwise = false;
    const double points[4][2] = {{0, 0}, {100, 0}, {0, 100}, {30, 30}};
    auto pixel = [&](int i) {
        return [&, i] {
            return POINT{static_cast<LONG>(std::lround(vwWorldToScreenX(points[i][0]))),
                         static_cast<LONG>(std::lround(vwWorldToScreenY(points[i][1])))};
        };
    };
    Steps steps = Steps{step([&] {
                      Tin* t = tnNewTin();
                      for (const auto& p : points) {
                          TinVertex* v = nullptr;
                          vrNewVertex(&t->vertices, &v);
                          v->x = p[0];
                          v->y = p[1];
                      }
                      tnSetActiveTin(t);
                      vwFrameImage();
                      gsRedrawGraphicsWindow(0);
                      graphics = tkGetWindowHandle(0);
                      zuvtest::clickItem(1, 25);
                  })} +
                  Steps{step([] { zuvtest::pumpUntilIdle(); })};
    // Counter-clockwise picks: (0,0), (100,0), (0,100).
    for (int i : {0, 1, 2}) steps = steps + clickSteps(&graphics, pixel(i));
    steps.push_back([&] { return tnActiveTin->triangles.count == 1; });
    steps.push_back(step([&] {
        clockwise = gmComputeTriangleArea2D(tnActiveTin->triangles.first) > 0.0;
        zuvtest::pumpUntilIdle();
    }));
    // The fourth vertex lies inside the first triangle: refused.
    for (int i : {3, 1, 2}) steps = steps + clickSteps(&graphics, pixel(i));
    steps.push_back(answer("Stop"));
    steps.push_back(step([&] { made = tnActiveTin->triangles.count; }));
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(clockwise);
    EXPECT_EQ(made, 1);
}

// Length Ratio... keeps a typed ratio on OK and puts it back on Cancel;
// Select Boundary Triangles then makes Select Triangles current and
// selects the thin hull triangle; Lock/Unlock with a mixed TIN asks, and
// "Lock All" locks every vertex.
TEST_F(TinEditing, LengthRatioBoundaryTrianglesAndLocking) {
    double afterOk = -1.0, afterCancel = -1.0;
    int selected = -1, tool = -1, locked = -1;
    const Steps steps =
        Steps{step([] {
            Tin* t = tnNewTin();
            const double points[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 0.3}};
            for (const auto& p : points) {
                TinVertex* v = nullptr;
                vrNewVertex(&t->vertices, &v);
                v->x = p[0];
                v->y = p[1];
            }
            tinOptions.triangulationMethod = 0;
            tnTriangulate(&t->vertices, &t->triangles);
            vrBuildVertexElevationFunction(&t->vertices);
            t->vertices.first->locked = 1;
            tnSetActiveTin(t);
            vwFrameImage();
        })} +
        Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Modify TIN", "Length Ratio..."}) + Steps{zuvtest::whenShown(23, [] {
            zuvtest::typeInto(23, 3, "0.99");
            zuvtest::clickItem(23, 1);
        })} +
        Steps{step([&] { afterOk = tinOptions.minLengthRatio; })} + menu({"Modify TIN", "Length Ratio..."}) +
        Steps{zuvtest::whenShown(23, [] {
            zuvtest::typeInto(23, 3, "0.2");
            zuvtest::clickItem(23, 2);
        })} +
        Steps{step([&] { afterCancel = tinOptions.minLengthRatio; })} +
        menu({"Modify TIN", "Select Boundary Triangles"}) + Steps{step([&] {
            selected = 0;
            for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next) ++selected;
            tool = currentTool;
            seClearAllSelections(0);
        })} +
        Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 6, 6); }, step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Modify TIN", "Lock/Unlock Vertices"}) +
        Steps{zuvtest::whenShown(31, [] { zuvtest::clickItem(31, 1); })} + Steps{step([&] {
            locked = 0;
            for (const TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) locked += v->locked;
        })};
    ASSERT_TRUE(run(steps));
    EXPECT_DOUBLE_EQ(afterOk, 0.99);
    EXPECT_DOUBLE_EQ(afterCancel, 0.99);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(tool, 1);
    EXPECT_EQ(locked, 5);
}

#include "data/map/coverage/coverage.h"
#include "ui/common/module_state.h"
#include "data/tin/vertex_geometry.h"

// Build TIN > Triangulate, then TIN Boundary -> Polygon: the map holds a
// coverage named after the TIN with the outline's polygon.
TEST_F(TinEditing, TinBoundaryToPolygonThroughTheMenus) {
    std::string name;
    int arcs = 0, polygons = 0;
    Steps steps = Steps{step([] {
        Tin* tin = tnNewTin();
        std::snprintf(tin->name, sizeof tin->name, "%s", "terrain");
        const double at[5][2] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}, {20, 15}};
        for (const auto& p : at) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = p[0], v->y = p[1], v->z = 5;
        }
        tnActiveTin = tin;
    })};
    // An event after each change, so that the main loop's menu update sees it.
    const Steps settle = {[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); },
                          step([] { zuvtest::pumpUntilIdle(); })};
    steps = steps + settle + menu({"Build TIN", "Triangulate"}) + settle +
            menu({"Build TIN", "TIN Boundary -> Polygon"}) +
            Steps{step([&] {
                for (const Coverage* c = coverages; c; c = c->next) {
                    if (std::string(c->name) != "terrain TIN Boundary") continue;
                    name = c->name;
                    for (const FeatureArc* a = c->arcs.head; a; a = a->next) ++arcs;
                    for (const FeaturePoly* p = c->polys.head; p; p = p->next) polygons += p->id != 0;
                }
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(name, "terrain TIN Boundary");
    EXPECT_EQ(arcs, 4);
    EXPECT_EQ(polygons, 1);
}

// Selection in the real program, headless, as the user does it: the
// palette's select tools with real presses, drags and keys, Edit > Select
// All, Unselect All and Select With Poly, the question about coincident
// TINs, and a picture of a selection for the documentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/selection/vertex_strings.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "selection_steps.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace selsteps;

// A TIN of 5 x 4 vertices 100 apart, triangulated, made active; the view
// framed on it and the scene drawn.
Tin* gridTin(const char* name, double dx = 0.0) {
    Tin* tin = tnNewTin();
    std::snprintf(tin->name, sizeof tin->name, "%s", name);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = 100.0 * i + dx;
            v->y = 100.0 * j;
            v->z = 3.0 * i + j;
        }
    tnTriangulate(&tin->vertices, &tin->triangles);
    vrBuildVertexElevationFunction(&tin->vertices);
    tnSetActiveTin(tin);
    return tin;
}

void frameAndDraw() {
    vwFrameImage();
    gsRedrawGraphicsWindow(0);
}

TinVertex* vertexAt(double x, double y) {
    for (TinVertex* v = tnActiveTin->vertices.first; v; v = v->next)
        if (v->x == x && v->y == y) return v;
    return nullptr;
}

std::vector<void*> items(const SelectionList& list) {
    std::vector<void*> out;
    for (const SelectionCell* c = list.first; c; c = c->next) out.push_back(c->item);
    return out;
}

class Selecting : public zuvtest::ProgramRunTest {};

}  // namespace

// Select Vertices: a click picks, another click replaces, Shift adds and
// takes away, a click on nothing beeps and leaves nothing selected, a box
// takes every vertex in it, and the markers come back with a redraw.
TEST_F(Selecting, VerticesByClicksShiftClicksAndABox) {
    std::vector<std::vector<void*>> after;
    int bellsBefore = 0, bellsAfter = 0;
    std::vector<std::uint32_t> marked, redrawn;
    auto vertex = [](double x, double y) { return [x, y] { return screenOf(x, y, vertexAt(x, y)->z); }; };
    auto note = [&] { return Steps{step([&] { after.push_back(items(seSelectedVertexList)); })}; };
    Steps steps = Steps{step([] {
                      gridTin("grid");
                      frameAndDraw();
                      zuvtest::clickItem(1, 20);
                  })} +
                  settle();
    steps = steps + clickAt(vertex(100, 100)) + settle() + note();
    steps = steps + clickAt(vertex(200, 100)) + settle() + note();
    steps = steps + keyHeld(VK_SHIFT, true) + clickAt(vertex(100, 100)) + settle() + note();
    steps = steps + clickAt(vertex(200, 100)) + keyHeld(VK_SHIFT, false) + settle() + note();
    steps = steps + Steps{step([&] { bellsBefore = bells(); })} + clickAt([] { return POINT{3, 3}; }) + settle() +
            Steps{step([&] { bellsAfter = bells(); })} + note();
    // A box from between (100, 100) and (200, 100) around (200..300) x (0..200).
    steps = steps + dragFrom([] { return screenOf(150, 250); }, [] { return screenOf(350, -50); }) + settle() + note();
    // The vertices by place, taken before File > Exit takes the TIN.
    std::vector<std::pair<std::pair<double, double>, void*>> places;
    steps = steps + Steps{step([&] {
                marked = picture();
                gsRedrawGraphicsWindow(0);
                redrawn = picture();
                for (const Tin* tin = tnFirstTin; tin; tin = tin->next)
                    for (TinVertex* v = tin->vertices.first; v; v = v->next) places.push_back({{v->x, v->y}, v});
            })};
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(after.size(), 6u);
    ASSERT_FALSE(places.empty());
    auto at = [&](double x, double y) -> void* {
        for (const auto& [place, v] : places)
            if (place.first == x && place.second == y) return v;
        return nullptr;
    };
    EXPECT_EQ(after[0], (std::vector<void*>{at(100, 100)}));
    EXPECT_EQ(after[1], (std::vector<void*>{at(200, 100)}));
    EXPECT_EQ(after[2], (std::vector<void*>{at(200, 100), at(100, 100)}));
    EXPECT_EQ(after[3], (std::vector<void*>{at(100, 100)}));
    EXPECT_TRUE(after[4].empty());
    EXPECT_EQ(bellsAfter, bellsBefore + 1);
    std::vector<void*> boxed = after[5];
    std::sort(boxed.begin(), boxed.end());
    std::vector<void*> expected = {at(200, 0), at(300, 0), at(200, 100), at(300, 100), at(200, 200), at(300, 200)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(boxed, expected);
    EXPECT_EQ(marked, redrawn) << "the markers are drawn again with the scene";
}

// A box is inclusive: dragged from one vertex of a cell to the opposite
// one with Select Triangles, it takes the cell's two triangles, whose
// corners all lie on its edges.
TEST_F(Selecting, ABoxTakesTrianglesOnItsEdges) {
    int selected = -1;
    bool allInCell = false;
    const Steps steps =
        Steps{step([] {
            gridTin("grid");
            frameAndDraw();
            zuvtest::clickItem(1, 21);
        })} +
        settle() + dragFrom([] { return boxPixelOf(100, 100, vertexAt(100, 100)->z); },
                            [] { return boxPixelOf(200, 200, vertexAt(200, 200)->z); }) +
        settle() + Steps{step([&] {
            selected = seSelectedTriangleList.count;
            allInCell = true;
            for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next)
                for (const TinVertex* v : static_cast<TinTriangle*>(c->item)->corners)
                    allInCell = allInCell && v->x >= 100 && v->x <= 200 && v->y >= 100 && v->y <= 200;
        })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(selected, 2);
    EXPECT_TRUE(allInCell);
}

// Edit > Select With Poly: four clicks and a double click make the polygon
// (the double click closes it back to the first point); the vertices
// strictly inside it are selected and the rubber band goes.
TEST_F(Selecting, SelectWithPolyByClicksAndADoubleClick) {
    std::vector<void*> selected, expected;
    std::vector<std::uint32_t> withMarkers, redrawn;
    Steps steps = Steps{step([] {
                      gridTin("grid");
                      frameAndDraw();
                      zuvtest::clickItem(1, 20);
                  })} +
                  settle() + menu({"Edit", "Select With Poly"});
    steps = steps + clickAt([] { return screenOf(50, 50); }) + clickAt([] { return screenOf(250, 50); }) +
            clickAt([] { return screenOf(250, 250); }) + clickAt([] { return screenOf(50, 250); }) +
            doubleClickAt([] { return screenOf(20, 150); }) + settle() +
            Steps{step([&] {
                selected = items(seSelectedVertexList);
                withMarkers = picture();
                gsRedrawGraphicsWindow(0);
                redrawn = picture();
                // Before File > Exit takes the TIN.
                for (TinVertex* v = tnFirstTin->vertices.first; v; v = v->next)
                    if (v->x >= 100 && v->x <= 200 && v->y >= 100 && v->y <= 200) expected.push_back(v);
            })};
    ASSERT_TRUE(run(steps));
    std::sort(selected.begin(), selected.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
    EXPECT_EQ(withMarkers, redrawn) << "no rubber band is left behind";
}

// Edit > Select All marks every triangle; Unselect All takes every marker
// away again, leaving the window as it was, pixel for pixel.
TEST_F(Selecting, SelectAllThenUnselectAllRestoresTheWindow) {
    std::vector<std::uint32_t> before, all, after;
    int selected = 0, triangles = 0;
    BYTE flag = 0;
    bool valueEnabled = true;
    std::string valueText;
    const Steps steps = Steps{step([] {
                            gridTin("grid");
                            frameAndDraw();
                            zuvtest::clickItem(1, 21);
                        })} +
                        settle() + Steps{step([&] { before = picture(); })} + menu({"Edit", "Select All"}) + settle() +
                        Steps{step([&] {
                            all = picture();
                            selected = seSelectedTriangleList.count;
                            triangles = tnActiveTin->triangles.count;
                            flag = allTrianglesSelected;
                        })} +
                        Steps{step([] {
                            // A value the edit strip showed of an earlier pick.
                            tkEnableControl(2, 24);
                            tkSetText(2, 24, "7");
                        })} +
                        menu({"Edit", "Unselect All"}) + settle() + Steps{step([&] {
                            after = picture();
                            const WindowRecord* strip = tkFindWindow(2, 1, 0);
                            HWND value = strip ? GetDlgItem(strip->window, 24) : nullptr;
                            ASSERT_NE(value, nullptr);
                            valueEnabled = IsWindowEnabled(value) != 0;
                            char text[16] = {};
                            GetWindowTextA(value, text, sizeof text);
                            valueText = text;
                        })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(selected, triangles);
    EXPECT_EQ(flag, 1);
    EXPECT_NE(all, before);
    EXPECT_EQ(after, before);
    // Nothing is picked: the edit strip's value is blanked and greyed.
    EXPECT_FALSE(valueEnabled);
    EXPECT_EQ(valueText, " ");
}

// Two TINs whose icons fall on one pixel: the TIN later in the list is
// asked about first; No, then Yes on the second question selects the
// earlier one.
TEST_F(Selecting, CoincidentTinsAreAskedAbout) {
    std::vector<std::string> questions;
    std::vector<void*> selected;
    Tin* older = nullptr;
    Tin* newer = nullptr;
    auto icon = [] { return screenOf(tnFirstTin->iconPoint[0], tnFirstTin->iconPoint[1], tnFirstTin->iconPoint[2]); };
    auto question = [&] {
        std::string q;
        for (int id : {3, 4, 5}) q += zuvtest::text(zuvtest::dialogItem(17, id));
        questions.push_back(q);
    };
    const Steps steps = Steps{step([&] {
                            older = gridTin("older");
                            newer = gridTin("newer");
                            frameAndDraw();
                            zuvtest::clickItem(1, 22);
                        })} +
                        settle() + clickAt(icon) + Steps{zuvtest::whenShown(17, [&] {
                            question();
                            zuvtest::clickItem(17, 2);
                        })} +
                        Steps{zuvtest::whenShown(17, [&] {
                            question();
                            zuvtest::clickItem(17, 1);
                        })} +
                        settle() + Steps{step([&] { selected = items(seSelectedTins); })};
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[0].find("Coincident TINs picked, do you want older?"), std::string::npos) << questions[0];
    EXPECT_NE(questions[1].find("newer?"), std::string::npos) << questions[1];
    EXPECT_EQ(selected, (std::vector<void*>{newer}));
    (void)older;
}

// Select Triangles with Ctrl held: a dragged line toggles the triangles it
// crosses; the same line again toggles them back.
TEST_F(Selecting, ACtrlDragTogglesTheTrianglesCrossed) {
    int first = -1, second = -1;
    bool band = false;
    // Across the whole window at the height of the second row of cells.
    auto from = [] { return POINT{5, screenOf(0, 150).y}; };
    auto to = [] {
        int width = 0, height = 0;
        drGetWindowCanvasSize(&width, &height, 0, -1);
        return POINT{width - 5, screenOf(0, 150).y};
    };
    const Steps steps = Steps{step([] {
                            gridTin("grid");
                            frameAndDraw();
                            zuvtest::clickItem(1, 21);
                        })} +
                        settle() + keyHeld(VK_CONTROL, true) + dragFrom(from, to) + settle() +
                        Steps{step([&] {
                            first = seSelectedTriangleList.count;
                            band = true;
                            for (const SelectionCell* c = seSelectedTriangleList.first; c; c = c->next) {
                                double lo = 1e9, hi = -1e9;
                                for (const TinVertex* v : static_cast<TinTriangle*>(c->item)->corners) {
                                    lo = std::min(lo, v->y);
                                    hi = std::max(hi, v->y);
                                }
                                band = band && lo < 150 && hi > 150;
                            }
                        })} +
                        keyHeld(VK_SHIFT, true) + dragFrom(from, to) + keyHeld(VK_SHIFT, false) +
                        keyHeld(VK_CONTROL, false) + settle() +
                        Steps{step([&] { second = seSelectedTriangleList.count; })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(first, 8) << "the row of cells the line runs through";
    EXPECT_TRUE(band);
    EXPECT_EQ(second, 0);
}

// Select Vertex Strings: clicks build a string, Backspace takes back its
// last vertex, Enter ends it, the next clicks start another, Escape clears
// them all.
TEST_F(Selecting, VertexStringsByClicksAndKeys) {
    std::vector<int> lengths;  // of the strings after each stage, newest first
    std::vector<std::vector<int>> stages;
    auto vertex = [](double x, double y) { return [x, y] { return screenOf(x, y, vertexAt(x, y)->z); }; };
    auto note = [&] {
        return Steps{step([&] {
            std::vector<int> s;
            for (const VertexString* v = seSelectedVertexStrings; v; v = v->next) {
                int n = 0;
                for (const SelectionCell* c = v->first; c; c = c->next) ++n;
                s.push_back(n);
            }
            stages.push_back(s);
        })};
    };
    Steps steps = Steps{step([] {
                      gridTin("grid");
                      frameAndDraw();
                      zuvtest::clickItem(1, 23);
                  })} +
                  settle();
    steps = steps + clickAt(vertex(0, 0)) + clickAt(vertex(100, 0)) + clickAt(vertex(200, 100)) + settle() + note();
    steps = steps + keyPress(VK_BACK) + settle() + note();
    steps = steps + keyPress(VK_RETURN) + clickAt(vertex(300, 300)) + clickAt(vertex(400, 300)) + settle() + note();
    steps = steps + keyPress(VK_ESCAPE) + settle() + note();
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(stages.size(), 4u);
    EXPECT_EQ(stages[0], (std::vector<int>{3}));
    EXPECT_EQ(stages[1], (std::vector<int>{2}));
    EXPECT_EQ(stages[2], (std::vector<int>{2, 2}));
    EXPECT_TRUE(stages[3].empty());
}

// The picture of the documentation: selected vertices and triangles of the
// active TIN with the TIN icons, one TIN selected.
TEST_F(Selecting, APictureOfASelection) {
    std::string path;
    const Steps steps =
        Steps{step([] {
            gridTin("left");
            gridTin("right", 520.0);
            frameAndDraw();
        })} +
        settle() + Steps{step([&] {
            seInsertVertexIntoSelectedVertices(vertexAt(620, 100), 0);
            seInsertVertexIntoSelectedVertices(vertexAt(720, 200), 0);
            int n = 0;
            for (TinTriangle* t = tnActiveTin->triangles.first; t && n < 3; t = t->next, ++n)
                seiInsertTriangleIntoSelectedTriangles(t, 0);
            seInsertTinIntoSelectedTins(tnFirstTin->next, 0);
            gsRedrawGraphicsWindow(0);
            path = zuvtest::savePng(graphics(), "selection-tin");
            if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                std::filesystem::copy_file(path, std::string(docs) + "/selection-tin.png",
                                           std::filesystem::copy_options::overwrite_existing);
        })};
    ASSERT_TRUE(run(steps));
    EXPECT_NE(path, "");
}

// Choosing Select TINs shows the TIN icons and leaving it takes them away
// (erased in the background colour, taking the lines under them along
// until the next redraw); a change of tool empties the selection, except a
// trip through a view tool back to the tool whose kind is selected.
TEST_F(Selecting, ToolChangesDrawIconsAndKeepOrEmptyTheSelection) {
    std::vector<std::uint32_t> plain, withIcons, after;
    int afterPan = -1, afterOtherTool = -1, width = 0;
    POINT icon{};
    const Steps steps =
        Steps{step([] {
            gridTin("grid");
            frameAndDraw();
            zuvtest::clickItem(1, 20);
        })} +
        settle() + Steps{step([&] {
            plain = picture();
            zuvtest::clickItem(1, 22);
        })} +
        settle() + Steps{step([&] {
            withIcons = picture();
            icon = screenOf(tnFirstTin->iconPoint[0], tnFirstTin->iconPoint[1], tnFirstTin->iconPoint[2]);
            int height = 0;
            drGetWindowCanvasSize(&width, &height, 0, -1);
            zuvtest::clickItem(1, 20);
        })} +
        settle() + Steps{step([&] {
            after = picture();
            seInsertVertexIntoSelectedVertices(tnActiveTin->vertices.first, 0);
            zuvtest::clickItem(1, 16);
        })} +
        settle() + Steps{step([] { zuvtest::clickItem(1, 20); })} + settle() +
        Steps{step([&] {
            afterPan = seSelectedVertexList.count;
            zuvtest::clickItem(1, 21);
        })} +
        settle() + Steps{step([&] { afterOtherTool = seSelectedVertexList.count; })};
    ASSERT_TRUE(run(steps));
    EXPECT_NE(withIcons, plain);
    ASSERT_EQ(after.size(), plain.size());
    ASSERT_GT(width, 0);
    int changed = 0, outside = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == withIcons[i] || after[i] != plain[i]) continue;
        ++changed;  // the icon's ink is gone again
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == plain[i]) continue;
        const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        if (std::abs(x - icon.x) > 40 || y < icon.y - 20 || y > icon.y + 40) ++outside;
    }
    EXPECT_GT(changed, 20);
    EXPECT_EQ(outside, 0) << "only the icon's place is touched";
    EXPECT_EQ(afterPan, 1);
    EXPECT_EQ(afterOtherTool, 0);
}

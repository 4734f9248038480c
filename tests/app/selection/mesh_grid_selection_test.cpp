// Mesh and grid selection in the real program, headless, with real
// presses, drags and keys: boundary faces by click, Ctrl-click and a
// Ctrl drag; mesh nodes by a box; node strings with a Ctrl-click,
// Backspace and Escape; Find Node through its dialog; 3D grid cells by
// click and box and the Select k tool in ortho mode; and a picture of
// selected faces and cells for the documentation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "render/scene/scene_extents.h"
#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/trilist.h"
#include "ui/select/selection/grid_selection.h"
#include "support/headless.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "selection_steps.h"
#include "support/dialog_driver.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using namespace selsteps;
using zuvtest::menu;

// nx x ny hexahedra of `size` units from x0, one layer, in the 3D mesh,
// with its boundary lists.
void hexSlab(int nx, int ny, double size = 100.0, double x0 = 0.0) {
    std::vector<MeshNode*> at(static_cast<std::size_t>((nx + 1) * (ny + 1) * 2));
    auto idx = [&](int i, int j, int k) { return static_cast<std::size_t>((k * (ny + 1) + j) * (nx + 1) + i); };
    for (int k = 0; k <= 1; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                MeshNode* n = nullptr;
                noNewNode(&me3DMesh.nodes, &n);
                n->x = x0 + size * i, n->y = size * j, n->z = size * k;
                at[idx(i, j, k)] = n;
            }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            Element* e = nullptr;
            elNewElement(&me3DMesh.elements, &e, nullptr, 8);
            MeshNode* c[8] = {at[idx(i, j, 0)], at[idx(i + 1, j, 0)], at[idx(i + 1, j + 1, 0)], at[idx(i, j + 1, 0)],
                              at[idx(i, j, 1)], at[idx(i + 1, j, 1)], at[idx(i + 1, j + 1, 1)], at[idx(i, j + 1, 1)]};
            for (int q = 0; q < 8; ++q) e->nodes[q] = c[q];
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        }
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
}

// 3 x 3 quadrilaterals of 100 units in the 2D mesh.
void quadMesh() {
    MeshNode* at[4][4];
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i) {
            noNewNode(&me2DMesh.nodes, &at[i][j]);
            at[i][j]->x = 100.0 * i, at[i][j]->y = 100.0 * j;
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Element* e = nullptr;
            elNewElement(&me2DMesh.elements, &e, nullptr, 4);
            MeshNode* c[4] = {at[i][j], at[i + 1][j], at[i + 1][j + 1], at[i][j + 1]};
            for (int q = 0; q < 4; ++q) e->nodes[q] = c[q];
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        }
}

int selectedTopFaces() {
    int n = 0;
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) n += f->selected;
    return n;
}

int selected3DCells() {
    int cells = 0, nodes = 0, n = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    for (int i = 0; i < cells; ++i) n += gd3DGrid.cells[i]->selected;
    return n;
}

void frame() {
    vwView.planView = 1;
    vwFrameImage();
    gsRedrawGraphicsWindow(0);
}

Steps ctrl(const Steps& inner) { return keyHeld(VK_CONTROL, true) + inner + keyHeld(VK_CONTROL, false); }

class MeshGridSelecting : public zuvtest::ProgramRunTest {};

}  // namespace

// A click takes one face, a Ctrl-click the smooth side around it, a Ctrl
// drag the faces its line crosses; the picture shows the selected faces.
TEST_F(MeshGridSelecting, BoundaryFacesByClickCtrlClickAndCtrlDrag) {
    std::vector<int> counts;
    auto note = [&] { return Steps{step([&] { counts.push_back(selectedTopFaces()); })}; };
    std::string png;
    Steps steps = Steps{step([] {
                      hexSlab(3, 3);
                      gsSwitchModule(MODULE_3DMESH);
                      frame();
                      zuvtest::clickItem(1, 21);
                  })} +
                  settle();
    steps = steps + clickAt([] { return screenOf(150, 150, 100); }) + settle() + note();
    steps = steps + ctrl(clickAt([] { return screenOf(150, 150, 100); })) + settle() + note();
    steps = steps + ctrl(dragFrom([] { return screenOf(50, 150, 100); }, [] { return screenOf(250, 150, 100); })) +
            settle() + note();
    steps = steps + Steps{step([&] {
                gsRedrawGraphicsWindow(0);
                zuvtest::pumpUntilIdle();
                png = zuvtest::savePng(graphics(), "selection-mesh-faces");
            })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(counts, (std::vector<int>{1, 9, 3}));
    EXPECT_FALSE(png.empty());
}

// A box takes the shown nodes in it; node strings grow by clicks, follow
// the boundary on a Ctrl-click, lose their last node to Backspace and go
// with Escape.
TEST_F(MeshGridSelecting, NodesByABoxAndNodeStringsByKeys) {
    int boxed = -1;
    std::vector<std::size_t> lengths;
    auto length = [&] {
        return Steps{step([&] {
            std::size_t n = 0;
            for (const SelectionCell* c = seSelectedNodeStrings ? seSelectedNodeStrings->first : nullptr; c; c = c->next)
                ++n;
            lengths.push_back(n);
        })};
    };
    Steps steps = Steps{step([] {
                      quadMesh();
                      gsSwitchModule(MODULE_2DMESH);
                      frame();
                      zuvtest::clickItem(1, 20);
                  })} +
                  settle();
    // Inside the window: the box from (50, 50) to (250, 150) holds the
    // nodes (100, 100) and (200, 100).
    steps = steps + dragFrom([] { return screenOf(50, 50); }, [] { return screenOf(250, 150); }) + settle() +
            Steps{step([&] { boxed = seSelected2DNodes.count; })};
    // Node strings: two clicks, Backspace, a Ctrl-click along the boundary
    // from (100, 0) to (300, 100), then Escape.
    // Where the string's last node lies, read before File > Exit takes the
    // mesh.
    bool found = false;
    double lastX = 0.0, lastY = 0.0;
    auto node = [](double x, double y) { return [x, y] { return screenOf(x, y); }; };
    steps = steps + Steps{step([] { zuvtest::clickItem(1, 22); })} + settle() + clickAt(node(100, 100)) + settle() +
            clickAt(node(200, 100)) + settle() + length() + keyPress(VK_BACK) + settle() + length() +
            keyPress(VK_ESCAPE) + settle() + length() + clickAt(node(100, 0)) + settle() +
            ctrl(clickAt(node(300, 100))) + settle() + length() + Steps{step([&] {
                const SelectionCell* c = seSelectedNodeStrings ? seSelectedNodeStrings->first : nullptr;
                while (c && c->next) c = c->next;
                const MeshNode* last = c ? static_cast<const MeshNode*>(c->item) : nullptr;
                found = last != nullptr;
                if (last) lastX = last->x, lastY = last->y;
            })} +
            keyPress(VK_ESCAPE) + settle() + length();
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(boxed, 2);
    ASSERT_EQ(lengths.size(), 5u);
    EXPECT_EQ(lengths[0], 2u);
    EXPECT_EQ(lengths[1], 1u);
    EXPECT_EQ(lengths[2], 0u);
    EXPECT_GE(lengths[3], 4u) << "(100, 0) and the boundary nodes up to (300, 100)";
    ASSERT_TRUE(found);
    EXPECT_EQ(lastX, 300);
    EXPECT_EQ(lastY, 100);
    EXPECT_EQ(lengths[4], 0u);
}

// Find Node asks for the id in its dialog and selects that node with the
// Select Nodes tool.
TEST_F(MeshGridSelecting, FindNodeThroughItsDialog) {
    int tool = -1;
    std::vector<void*> picked;
    MeshNode* wanted = nullptr;
    std::string dialogPng;
    Steps steps = Steps{step([&] {
                      for (int i = 0; i < 6; ++i) {
                          MeshNode* n = nullptr;
                          noNewNode(&me2DMesh.nodes, &n);
                          n->x = 100.0 * i;
                          if (n->id == 5) wanted = n;
                      }
                      gsSwitchModule(MODULE_2DMESH);
                      frame();
                  })} +
                  settle() + menu({"Build Mesh", "Find Node..."}) +
                  Steps{zuvtest::whenShown(48, [&] {
                      dialogPng = zuvtest::savePng(GetParent(zuvtest::dialogItem(48, 3)), "find-node-dialog");
                      zuvtest::typeInto(48, 3, "5");
                      zuvtest::clickItem(48, 1);
                  })} +
                  settle() + Steps{step([&] {
                      tool = currentTool;
                      for (const SelectionCell* c = seSelected2DNodes.first; c; c = c->next) picked.push_back(c->item);
                  })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(tool, 16);
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(picked, std::vector<void*>{wanted});
    EXPECT_FALSE(dialogPng.empty());
}

// Select Cells takes the top cell under a click and the cells under a box;
// Select k in ortho mode takes the whole slice shown.
TEST_F(MeshGridSelecting, GridCellsByClickBoxAndSliceInOrthoMode) {
    std::vector<int> counts;
    auto note = [&] { return Steps{step([&] { counts.push_back(selected3DCells()); })}; };
    std::string png;
    Steps steps = Steps{step([] {
                      gd3DGrid.type = 1;
                      gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
                      ASSERT_TRUE(fdBuildUnitGrid(4, 4, 4));
                      gsSwitchModule(MODULE_3DGRID);
                      frame();
                      zuvtest::clickItem(1, 20);
                  })} +
                  settle();
    steps = steps + clickAt([] { return screenOf(1.5, 2.5, 4); }) + settle() + note();
    // The status strip says which cell the click took: what it shows is
    // what the strip draws for the cell's own text, not the default text.
    bool stripShowsTheCell = false, stripDiffersFromTheDefault = false;
    steps = steps + Steps{step([&] {
                GridCell** cells = nullptr;
                GridNode** nodes = nullptr;
                ASSERT_EQ(seGetSelectedGridCells(&cells, &nodes), 1);
                const int id = cells[0]->id;
                std::free(cells);
                std::free(nodes);
                HWND strip = tkGetControlHandle(kStatusWindow, kStatusControl);
                const platform::Surface shown = zuvtest::image(strip);
                const std::string expected = "ID: " + std::to_string(id) + ". delx: 1, dely: 1, delz: 1. ";
                gnShowStatusText(1, expected.c_str());
                stripShowsTheCell = !shown.pixels.empty() && zuvtest::image(strip).pixels == shown.pixels;
                gnShowStatusText(1, "Main graphics window.");
                stripDiffersFromTheDefault = zuvtest::image(strip).pixels != shown.pixels;
            })};
    // A box over the centres of two columns takes their cells of every
    // layer (a box tests every selectable cell).
    steps = steps + dragFrom([] { return screenOf(0.2, 0.2, 4); }, [] { return screenOf(2.2, 1.2, 4); }) +
            settle() + note();
    steps = steps + Steps{step([&] {
                gsRedrawGraphicsWindow(0);
                zuvtest::pumpUntilIdle();
                png = zuvtest::savePng(graphics(), "selection-grid-cells");
                seClearSelected3DGridCells(0);
                orthoMode = 1;
                orthoDirection = 1;
                orthoSlice = 2;
                gsSelectTool(46);
            })} +
            settle() + clickAt([] { return screenOf(1.5, 2.5, 1.5); }) + settle() + note() +
            Steps{step([] { orthoMode = 0; })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(counts, (std::vector<int>{1, 8, 16}));
    EXPECT_TRUE(stripShowsTheCell);
    EXPECT_TRUE(stripDiffersFromTheDefault);
    EXPECT_FALSE(png.empty());
}

// The picture for the documentation: a 3D mesh with a smooth side of
// faces selected beside a 3D grid with a slab of cells selected.
TEST_F(MeshGridSelecting, APictureOfSelectedFacesAndCells) {
    std::string path;
    const Steps steps = Steps{step([] {
                            gd3DGrid.type = 1;
                            gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
                            ASSERT_TRUE(fdBuildUnitGrid(4, 4, 2));
                            hexSlab(3, 4, 1.0, 5.0);
                            gsSwitchModule(MODULE_3DGRID);
                            frame();
                            // Both objects in view: the grid at x 0..4, the mesh at 5..8.
                            vwView.viewWindow = ViewWindow{-0.5, 8.5, -0.5, 4.5};
                            vwSetUpViewMapping();
                            gsRedrawGraphicsWindow(0);
                        })} +
                        settle() + Steps{step([&] {
                            for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
                                if (f->element->centroidX < 7.0 && bdFaceIsUpward(f)) f->selected = 1;
                            seSelect3DGridSameComponent(gd3DGrid.cells[0], nullptr, 1);
                            gsRedrawGraphicsWindow(0);
                            zuvtest::pumpUntilIdle();
                            path = zuvtest::savePng(graphics(), "selection-mesh-grid");
                            if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                                std::filesystem::copy_file(path, std::string(docs) + "/selection-mesh-grid.png",
                                                           std::filesystem::copy_options::overwrite_existing);
                        })};
    ASSERT_TRUE(run(steps));
    EXPECT_NE(path, "");
}

// Find Element with an id that does not exist says so and leaves nothing
// selected.
TEST_F(MeshGridSelecting, FindElementWithAMissingId) {
    std::string dialogPng;
    bool none = false;
    Steps steps = Steps{step([] {
                      MeshNode* n[3];
                      for (int i = 0; i < 3; ++i) {
                          noNewNode(&me2DMesh.nodes, &n[i]);
                          n[i]->x = 100.0 * i, n[i]->y = 50.0 * (i == 2);
                      }
                      Element* e = nullptr;
                      elNewElement(&me2DMesh.elements, &e, nullptr, 3);
                      for (int q = 0; q < 3; ++q) e->nodes[q] = n[q];
                      noLinkElementToNodes(e);
                      elComputeCentroid(e);
                      e->selected = 1;
                      gsSwitchModule(MODULE_2DMESH);
                      frame();
                  })} +
                  settle() + menu({"Build Mesh", "Find Element..."}) +
                  Steps{zuvtest::whenShown(48, [&] {
                      dialogPng = zuvtest::savePng(GetParent(zuvtest::dialogItem(48, 3)), "find-element-dialog");
                      zuvtest::typeInto(48, 3, "77");
                      zuvtest::clickItem(48, 1);
                  })} +
                  Steps{zuvtest::answer("Information")} + settle() + Steps{step([&] {
                      none = me2DMesh.elements.first && !me2DMesh.elements.first->selected;
                  })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(none);
    EXPECT_FALSE(dialogPng.empty());
}

// Select Material: zones whose labels share a pixel are offered one by one,
// the last of the list first; Yes takes it.
TEST_F(MeshGridSelecting, MaterialThroughTheCoincidentChooser) {
    static Material sand{}, clay{};
    static MaterialZone lower{}, upper{};
    std::snprintf(sand.name, sizeof sand.name, "sand");
    std::snprintf(clay.name, sizeof clay.name, "clay");
    lower = MaterialZone{};
    upper = MaterialZone{};
    lower.material = &sand;
    upper.material = &clay;
    lower.labelX = upper.labelX = 150, lower.labelY = upper.labelY = 150, lower.labelZ = 50, upper.labelZ = 50;
    lower.next = &upper;
    bool upperTaken = false, lowerLeft = false;
    Steps steps = Steps{step([] {
                      hexSlab(3, 3);
                      me3DMesh.materialZones = &lower;
                      me3DMesh.zoneCount = 2;
                      gsSwitchModule(MODULE_3DMESH);
                      frame();
                      zuvtest::clickItem(1, 22);
                  })} +
                  settle() + clickAt([] { return screenOf(150, 150, 50); }) + Steps{zuvtest::answer("Inquiry")} +
                  settle() + Steps{step([&] {
                      upperTaken = upper.selected;
                      lowerLeft = !lower.selected;
                      seClearAllSelections(1);
                      // The zones are this test's own; the display lists
                      // the frame built for them are not.
                      soFreeTriList(&lower.triangles);
                      soFreeTriList(&upper.triangles);
                      me3DMesh.materialZones = nullptr;
                      me3DMesh.zoneCount = 0;
                  })};
    ASSERT_TRUE(run(steps));
    EXPECT_TRUE(upperTaken);
    EXPECT_TRUE(lowerLeft);
}

// A box of Select Elements in the 2D mesh toggles: the same box again with
// Shift held leaves the elements unselected.
TEST_F(MeshGridSelecting, A2DElementBoxTwiceUnselects) {
    std::vector<int> counts;
    auto note = [&] {
        return Steps{step([&] {
            int n = 0;
            for (const Element* e = me2DMesh.elements.first; e; e = e->next) n += e->selected;
            counts.push_back(n);
        })};
    };
    auto from = [] { return screenOf(-1, -1); };
    auto to = [] { return screenOf(201, 101); };
    Steps steps = Steps{step([] {
                      quadMesh();
                      gsSwitchModule(MODULE_2DMESH);
                      frame();
                      zuvtest::clickItem(1, 21);
                  })} +
                  settle() + dragFrom(from, to) + settle() + note() + keyHeld(VK_SHIFT, true) + dragFrom(from, to) +
                  keyHeld(VK_SHIFT, false) + settle() + note();
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(counts, (std::vector<int>{2, 0}));
}

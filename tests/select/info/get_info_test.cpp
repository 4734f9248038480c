// File > Get Info: the number format the dialogs share, the stepping
// through selected objects with its greying, the TIN, borehole, mesh, grid,
// scatter and map dialogs' figures, and the dispatch by module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../selection/selection_fixture.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "foundation/geom2d.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "grid/grid_fixture.h"
#include "data/map/coverage/coverage.h"
#include "data/mesh/mesh.h"
#include "ui/select/info/get_info.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "data/tin/vertex_geometry.h"
#include "ui/grid/grid_menus.h"
#include "support/own_materials.h"

namespace {

using seltest::messages;
using zuvtest::clickItem;
using zuvtest::whenShown;

// Controls are read by dialog and control number, so the numbers in the tests below are the
// dialogs' own control ids.
std::string shown(int dialog, int control) { return zuvtest::text(zuvtest::dialogItem(dialog, control)); }
bool enabled(int dialog, int control) { return zuvtest::enabled(zuvtest::dialogItem(dialog, control)); }

// The fixture supplies materials, TINs and mesh elements for the dialogs to report on. A test
// usually sets currentModule, selects objects, opens Get Info inside the toolkit and copies the
// fields into locals from an idle script; the comparisons follow once the dialog has closed.
class GetInfo : public seltest::SelectionTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        SelectionTest::SetUp();
        materials_.emplace();
        ASSERT_NE(mlMaterialList, nullptr);
    }
    // The selections are cleared first, while the objects they refer to still exist. The materials
    // go last, since mesh elements are made with the first entry of mlMaterialList.
    void TearDown() override {
        seClearAllSelections(1);
        bhDeleteAllBoreholes();
        for (Mesh* m : {&me2DMesh, &me3DMesh}) {
            // The links between nodes and elements are cleared before either list is freed, and
            // the elements go before the nodes they stand on.
            noClearNodeElementLinks(&m->nodes);
            elFreeElementList(&m->elements);
            noFreeNodeList(&m->nodes);
            mlFreeMaterialzoneList(&m->materialZones, &m->zoneCount);
        }
        feFreeAllCoverages();
        SelectionTest::TearDown();
        materials_.reset();
    }

    // A TIN of vertices at the given (x, y, z), no triangles.
    Tin* tinOf(const char* name, const std::vector<Mpoint3>& points) {
        // makeTin takes plan positions only, so the elevations are written afterwards; v holds the
        // vertices in the order of points, which lets one index serve both.
        std::vector<Mpoint2> plan;
        for (const Mpoint3& p : points) plan.push_back({p.x, p.y});
        std::vector<TinVertex*> v;
        Tin* tin = makeTin(name, plan, {}, &v);
        for (std::size_t i = 0; i < v.size(); ++i) v[i]->z = points[i].z;
        return tin;
    }

    // Mesh elements of the node counts given, each on nodes of consecutive
    // ids from `firstId` on (new nodes as needed).
    static void elementsOf(Mesh& mesh, const std::vector<int>& counts, const std::vector<int>& firstIds) {
        // The lists are initialised only while the mesh has no nodes. Ids are counted from the
        // nodes made in this call, so the mesh should be empty when it is called.
        if (!mesh.nodes.first) {
            noInitNodeList(&mesh.nodes);
            elInitElementList(&mesh.elements);
        }
        std::vector<MeshNode*> nodes;
        for (std::size_t e = 0; e < counts.size(); ++e) {
            Element* element = nullptr;
            elNewElement(&mesh.elements, &element, mlMaterialList->first, counts[e]);
            for (int k = 0; k < counts[e]; ++k) {
                const int id = firstIds[e] + k;
                // Nodes are made until the wanted id exists, and elements with overlapping ids
                // share them. Counts {3, 3} with first ids {1, 2} make nodes 1 to 3 for the first
                // element and add just node 4 for the second, which stands on 2, 3 and 4.
                while (static_cast<int>(nodes.size()) < id) {
                    MeshNode* n = nullptr;
                    noNewNode(&mesh.nodes, &n);
                    n->x = static_cast<double>(nodes.size());
                    nodes.push_back(n);
                }
                // Ids start at 1 and the vector at 0.
                element->nodes[k] = nodes[static_cast<std::size_t>(id - 1)];
            }
            // Linking reads the element's node slots, so it waits until they are all filled.
            noLinkElementToNodes(element);
        }
    }
};

// Runs `open` in the toolkit; `look` runs once `dialog` shows, then OK.
void whileShown(int dialog, const std::function<void()>& open, const std::function<void()>& look) {
    zuvtest::runInToolkit([&] {
        // The script has to exist before open() is called, because open() returns only after the
        // dialog has closed and the click on OK comes from the script.
        zuvtest::IdleScript script({whenShown(dialog, [&] {
            look();
            clickItem(dialog, 1);
        })});
        open();
        // If the dialog never shows, look() never runs; this check reports that, where the
        // caller's untouched locals might not.
        EXPECT_TRUE(script.finished());
    });
}

}  // namespace

// Three decimals: exponent form where the fixed form would show more than
// 15 significant digits and below 0.01 (but not for 0); six decimals hold
// down to 0.1 to the fifth power.
TEST_F(GetInfo, RealsSwitchToExponentFormOutsideTheirRange) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    // With three decimals 2e12 would need 13 + 3 = 16 digits and turns to exponent form, while
    // 4500000 with six needs 7 + 6 = 13 and stays fixed. The lower limit goes by magnitude, so
    // -0.01 stays fixed too, and 1e-31 is so small that it is shown as zero.
    const Case cases[] = {
        {2000000.0, 3, "2000000.000"}, {0.005, 3, "5.000e-03"}, {0.05, 3, "0.050"},  {1000000.0, 3, "1000000.000"},
        {2e12, 3, "2.000e+12"},       {4500000.0, 6, "4500000.000000"},
        {0.0, 3, "0.000"},           {-0.01, 3, "-0.010"},    {1e-5, 6, "0.000010"}, {9e-6, 6, "9.000000e-06"},
        {1e-31, 3, "0.000"},
    };
    std::vector<std::string> seen;
    zuvtest::runInToolkit([&] {
        // Window 81 is opened directly, without Get Info, just to have a real field, 21, to write
        // to and read back.
        tkFindWindow(81, 1, 1);
        for (const Case& c : cases) {
            giiSetReal(81, 21, c.value, c.digits);
            seen.push_back(shown(81, 21));
        }
        tkCloseWindow(81);
    });
    // A size mismatch has to stop the test here, as the loop below uses one index for both lists.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].text) << cases[i].value;
}

// With three selected TINs the dialog opens on the first with 98 greyed;
// 99 twice reaches the last and greys 99; 98 steps back. A TIN without
// vertices shows empty elevations; the totals cover every TIN.
TEST_F(GetInfo, TinInfoStepsThroughTheSelectedTins) {
    // The three points make a right triangle with legs of 10, so its plan area is 10 * 10 / 2 =
    // 50. Its elevations run from -2 to 5, which the TIN's own rows must show.
    Tin* a = tinOf("a", {{0, 0, 5}, {10, 0, -2}, {0, 10, 1}});
    Tin* empty = makeTin("empty", {}, {});
    Tin* c = tinOf("c", {{0, 0, 100}});
    // This TIN is never selected, yet its 3000000 must turn up as the highest elevation in the
    // totals.
    tinOf("unselected", {{0, 0, 7}, {1, 1, 3000000}});
    TinTriangle* t = nullptr;
    trNewTriangle(&a->triangles, &t);
    TinVertex* v = a->vertices.first;
    // Clockwise seen from above, so the plan area is positive.
    t->corners[0] = v;
    t->corners[1] = v->next;
    t->corners[2] = v->next->next;
    for (Tin* tin : {a, empty, c}) seInsertTinIntoSelectedTins(tin, 0);
    struct Seen {
        std::string name, maxZ, minZ;
        bool previous, next;
    };
    std::vector<Seen> seen;
    std::string totals, area;
    // Called once a step, before the click that leaves it, so seen[i] is what the dialog showed at
    // step i, buttons included.
    auto look = [&] {
        seen.push_back({shown(81, 16), shown(81, 19), shown(81, 20), enabled(81, 98), enabled(81, 99)});
    };
    zuvtest::runInToolkit([&] {
        // The steps run one after another: the first waits for the dialog, and each click changes
        // what the next one reads. The path is a, empty, c and back to empty, then OK.
        zuvtest::IdleScript script({whenShown(81,
                                              [&] {
                                                  // The totals and the area are read on the first TIN
                                                  // only; the area belongs to the triangle of a.
                                                  totals = shown(81, 11) + " " + shown(81, 12) + " " + shown(81, 13) +
                                                           " " + shown(81, 14);
                                                  area = shown(81, 21);
                                                  look();
                                                  const std::string png =
                                                      zuvtest::savePng(tkGetWindowHandle(81), "get-info-tin");
                                                  // The picture is copied out only when the
                                                  // environment names a folder for it; the checks do
                                                  // not depend on it.
                                                  if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                                                      std::filesystem::copy_file(
                                                          png, std::string(docs) + "/get-info-tin.png",
                                                          std::filesystem::copy_options::overwrite_existing);
                                                  clickItem(81, 99);
                                              }),
                                    [&] {
                                        look();
                                        clickItem(81, 99);
                                        return true;
                                    },
                                    [&] {
                                        look();
                                        clickItem(81, 98);
                                        return true;
                                    },
                                    [&] {
                                        look();
                                        clickItem(81, 1);
                                        return true;
                                    }});
        currentModule = MODULE_TIN;
        currentMenuIndex = 0;
        // The dialog is opened through the File menu's handler and not by giShowInfo, so this test
        // covers the way from the menu item as well.
        gsiDoFileMenu(9, nullptr);
        EXPECT_TRUE(script.finished());
    });
    // Vertices are 3 + 0 + 1 + 2 = 6, with one triangle. The highest elevation comes from the
    // unselected TIN and the lowest, -2, from a.
    EXPECT_EQ(totals, "6 1 3000000.000 -2.000");
    ASSERT_EQ(seen.size(), 4u);
    const std::vector<std::string> names = {seen[0].name, seen[1].name, seen[2].name, seen[3].name};
    EXPECT_EQ(names, (std::vector<std::string>{"a", "empty", "c", "empty"}));
    EXPECT_EQ(seen[0].maxZ + " " + seen[0].minZ, "5.000 -2.000");
    // Two empty fields joined by a blank leave a single blank.
    EXPECT_EQ(seen[1].maxZ + " " + seen[1].minZ, " ");
    EXPECT_EQ(seen[2].maxZ + " " + seen[2].minZ, "100.000 100.000");
    // The expected sign follows gmComputeTriangleArea2D for the same triangle; the size is 50
    // either way.
    EXPECT_EQ(area, gmComputeTriangleArea2D(t) > 0 ? "50.000" : "-50.000");
    const std::vector<bool> previous = {seen[0].previous, seen[1].previous, seen[2].previous, seen[3].previous};
    const std::vector<bool> next = {seen[0].next, seen[1].next, seen[2].next, seen[3].next};
    // Previous is greyed only on the first of the three and next only on the last, so empty, in
    // the middle, has both enabled on both visits.
    EXPECT_EQ(previous, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(next, (std::vector<bool>{true, true, false, true}));
    // The selection is left as it was.
    EXPECT_EQ(seCountSelectedTins(), 3);
}

// One selected TIN greys both buttons; with none, Get Info opens nothing.
TEST_F(GetInfo, OneTinGreysBothButtonsAndNoneOpensNothing) {
    Tin* a = tinOf("a", {{0, 0, 1}});
    currentModule = MODULE_TIN;
    // Both start as true, so the false expected below can only have been read from the dialog.
    bool previous = true, next = true;
    seInsertTinIntoSelectedTins(a, 0);
    whileShown(81, giShowInfo, [&] {
        previous = enabled(81, 98);
        next = enabled(81, 99);
    });
    EXPECT_FALSE(previous);
    EXPECT_FALSE(next);
    seClearSelectedTins(0);
    bool opened = false;
    zuvtest::runInToolkit([&] {
        giShowInfo();
        // With nothing selected no dialog holds giShowInfo up, so the window can be asked for as
        // soon as it returns.
        opened = tkIsWindowShown(81);
    });
    EXPECT_FALSE(opened);
}

// Solids: the totals from their display lists; the volume with six
// decimals, the other figures with four; stepping shows the second.
TEST_F(GetInfo, SolidInfoReadsTheDisplayListsAndTheVolume) {
    currentModule = MODULE_SOLID;
    // The cube is given by one corner and the ends of the three edges leaving it, each of length
    // side, so it spans z0 to z0 + side in elevation.
    auto cube = [](const char* name, double z0, double side) {
        Solid* s = soNewSolid();
        soSetSolidName(s, name);
        const double o[3] = {0, 0, z0}, a[3] = {side, 0, z0}, b[3] = {0, side, z0}, c[3] = {0, 0, z0 + side};
        soFinishSolid(s, spMakeCubeTriList(o, a, b, c));
        return s;
    };
    Solid* big = cube("big", 0, 10);
    // A side of 0.02 gives a volume of 0.000008, below the 0.00001 down to which six decimals stay
    // fixed, so the volume must appear as 8.000000e-06. Its top at 50.02 is also the highest point
    // of all solids.
    Solid* tiny = cube("tiny", 50, 0.02);
    seInsertSolidIntoSelectedSolids(big, 0);
    seInsertSolidIntoSelectedSolids(tiny, 0);
    std::vector<std::string> seen;
    std::string totals;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(82,
                                              [&] {
                                                  totals = shown(82, 13) + " " + shown(82, 14);
                                                  seen.push_back(shown(82, 16) + " " + shown(82, 19) + " " +
                                                                 shown(82, 21));
                                                  clickItem(82, 99);
                                              }),
                                    [&] {
                                        seen.push_back(shown(82, 16) + " " + shown(82, 19) + " " + shown(82, 21));
                                        clickItem(82, 1);
                                        return true;
                                    }});
        giShowInfo();
        EXPECT_TRUE(script.finished());
    });
    // The lowest elevation is the base of big at 0 and the highest the top of tiny, though the
    // dialog is showing big when these are read.
    EXPECT_EQ(totals, "50.020 0.000");
    EXPECT_EQ(seen, (std::vector<std::string>{"big 10.0000 1000.000000", "tiny 50.0200 8.000000e-06"}));
}

// In the borehole module a selected region wins over a selected borehole.
TEST_F(GetInfo, ARegionWinsOverABoreholeInTheBoreholeModule) {
    currentModule = MODULE_BOREHOLE;
    Borehole* b = nullptr;
    ASSERT_TRUE(bhNewBorehole(&boreholeList, &b));
    std::snprintf(b->name, sizeof b->name, "MW-3");
    BoreholeContact* top = nullptr;
    BoreholeContact* bottom = nullptr;
    ASSERT_TRUE(bhNewInterface(&top, b));
    ASSERT_TRUE(bhNewInterface(&bottom, b));
    // The two contacts are chained by hand in both directions, top first, and the borehole's list
    // starts at the top one. The region under top then reaches from 12.5 down to the next contact
    // at -3.
    top->next = bottom;
    bottom->prev = top;
    b->contacts = top;
    top->z = 12.5, bottom->z = -3;
    // The hole's end points repeat the elevations of its first and last contact, so the two
    // descriptions of the hole agree.
    b->topPoint = {0, 0, 12.5};
    b->bottomPoint = {0, 0, -3};
    b->sampleCount = 0;
    // A borehole is selected through one of its contacts; the same contact serves for the region
    // further down.
    seInsertBoreholeIntoSelectedBoreholes(&seSelectedBoreholes, top, 0);
    std::string hole;
    whileShown(103, giShowInfo, [&] { hole = shown(103, 11) + " " + shown(103, 15) + " " + shown(103, 19); });
    EXPECT_EQ(hole, "MW-3 12.500 0");
    // The borehole stays selected while the region is added. Dialog 100 opening in place of 103 is
    // therefore a choice between two selections and not the only one left.
    seInsertBhRegionIntoSelectedBhRegions(top, 0);
    std::string region;
    whileShown(100, giShowInfo, [&] { region = shown(100, 11) + " " + shown(100, 21) + " " + shown(100, 24); });
    EXPECT_EQ(region, "MW-3 12.500 -3.000");
}

// 2D: 3 linear triangles and 2 quadratic quadrilaterals give 3 triangular,
// 2 quadrilateral, 3 linear and 2 quadratic; 3D rows count by node count.
// Elements on consecutive node ids 1..4 have a half band width of 4.
TEST_F(GetInfo, MeshInfoCountsElementsAndTheHalfBandWidth) {
    struct Case {
        bool twoD;
        std::vector<int> counts, firstIds;
        std::vector<std::string> labels, rows;
        std::string band, totals;
    };
    // The band is the largest span of node ids in an element, both ends counted. An element on
    // nodes 1 to 8 gives 8 - 1 + 1 = 8, and the last case, with two elements on nodes 1 to 4,
    // gives 4. The totals are nodes and then elements, so elements sharing nodes do not raise the
    // first figure.
    const Case cases[] = {
        {true,
         {3, 3, 3, 8, 8},
         {1, 2, 1, 1, 1},
         {": Num triangular elements", ": Num quadrilateral elements", ": Num linear elements",
          ": Num quadratic elements"},
         {"3", "2", "3", "2"},
         "8",
         "8 5"},
        {false,
         {4, 4, 5, 6, 8},
         {1, 1, 1, 1, 1},
         {": Num tetrahedral elements", ": Num pyramid elements", ": Num wedge elements", ": Num hexahedral elements"},
         {"2", "1", "1", "1"},
         "8",
         "8 5"},
        {false, {4, 4}, {1, 1}, {}, {"2", "0", "0", "0"}, "4", "4 2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> labels, rows;
        std::string band, totals, extremes;
        zuvtest::runInToolkit([&] {
            Mesh& mesh = c.twoD ? me2DMesh : me3DMesh;
            elementsOf(mesh, c.counts, c.firstIds);
            currentModule = c.twoD ? MODULE_2DMESH : MODULE_3DMESH;
            zuvtest::IdleScript script({whenShown(104, [&] {
                // The four rows have their labels at 200, 210, 220 and 230 and their counts at 20
                // to 23, so one index reaches both.
                for (int i = 0; i < 4; ++i) {
                    labels.push_back(shown(104, 200 + 10 * i));
                    rows.push_back(shown(104, 20 + i));
                }
                band = shown(104, 13);
                totals = shown(104, 11) + " " + shown(104, 15);
                extremes = shown(104, 14) + "|" + shown(104, 17);
                clickItem(104, 1);
            })});
            giShowInfo();
            EXPECT_TRUE(script.finished());
            // The mesh is emptied after each case; otherwise the next one in the same dimension
            // would add its elements to these, and its counts and totals would be too high.
            noClearNodeElementLinks(&mesh.nodes);
            elFreeElementList(&mesh.elements);
            noFreeNodeList(&mesh.nodes);
        });
        // The last case gives no labels, as the 3D ones are already checked by the case before it.
        if (!c.labels.empty()) {
            EXPECT_EQ(labels, c.labels);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(band, c.band);
        EXPECT_EQ(totals, c.totals);
        // Without data sets the extremes are left empty.
        EXPECT_EQ(extremes, "|");
    }
    // Without a mesh to measure the band width is 0.
    EXPECT_EQ(giiMaxHalfBandWidth(nullptr), 0);
}

// A 2D grid in the x-z plane shows its x and z rows and empties and greys
// the y rows and the layer row; the 3D grid fills every row.
TEST_F(GetInfo, GridInfoFollowsThePlaneOfTheGrid) {
    struct Seen {
        std::string kind, x, y, z, layers, nodes, cells;
        bool yLabel, zLabel, layerLabel;
    };
    // A row's label flag is true only when both of its labels are enabled. One greyed label is
    // enough to fail a check for true, but a check for false does not tell whether one or both are
    // greyed.
    auto look = [](Seen* s) {
        s->kind = shown(105, 60) + " " + shown(105, 11);
        s->x = shown(105, 12) + " " + shown(105, 13);
        s->y = shown(105, 14) + " " + shown(105, 16);
        s->z = shown(105, 17) + " " + shown(105, 18);
        s->layers = shown(105, 30);
        s->nodes = shown(105, 15);
        s->cells = shown(105, 25);
        s->yLabel = enabled(105, 140) && enabled(105, 160);
        s->zLabel = enabled(105, 170) && enabled(105, 180);
        s->layerLabel = enabled(105, 300);
    };
    Seen xz, cube;
    const std::vector<double> lines = {0, 10, 20, 30}, none;
    zuvtest::runInToolkit([&] {
        gdConnectGrids();
        {
            // The codes 1 and 3 put the grid's axes along x and z. The origin is (100, 7, 2); its
            // y of 7 must not appear, since the y fields are expected empty.
            BuiltGrid g(false, 1, 3, 0, lines, none, {0, 5, 10}, 100, 7, 2, 0, 1);
            ASSERT_TRUE(g.built());
            currentModule = MODULE_2DGRID;
            zuvtest::IdleScript script({whenShown(105, [&] {
                look(&xz);
                zuvtest::savePng(tkGetWindowHandle(105), "get-info-grid-xz");
                clickItem(105, 1);
            })});
            giShowInfo();
            EXPECT_TRUE(script.finished());
        }
        {
            // Lines of 4, 2 and 3 positions make 4 * 2 * 3 = 24 nodes and 3 * 1 * 2 = 6 cells in
            // two layers. The block around each grid ends its BuiltGrid before the next one is
            // made.
            BuiltGrid g(true, 1, 2, 3, lines, {0, 1}, {0, 2, 4}, 0, 0, 0, 0, 0);
            ASSERT_TRUE(g.built());
            currentModule = MODULE_3DGRID;
            zuvtest::IdleScript script({whenShown(105, [&] {
                look(&cube);
                clickItem(105, 1);
            })});
            giShowInfo();
            EXPECT_TRUE(script.finished());
        }
    });
    EXPECT_EQ(xz.kind, "2D GRID Cell Centered");
    // Each shown axis gives the origin and then the length: x starts at 100 and its lines reach 30
    // further.
    EXPECT_EQ(xz.x, "100.000 30.000");
    EXPECT_EQ(xz.y, " ");
    EXPECT_EQ(xz.z, "2.000 10.000");
    EXPECT_FALSE(xz.yLabel);
    EXPECT_TRUE(xz.zLabel);
    EXPECT_EQ(xz.layers, "");
    EXPECT_FALSE(xz.layerLabel);
    // Four x lines by three z lines make 12 nodes, and 3 * 2 cells make 6.
    EXPECT_EQ(xz.nodes + " " + xz.cells, "12 6");
    EXPECT_EQ(cube.kind, "3D GRID Mesh Centered");
    EXPECT_EQ(cube.y, "0.000 1.000");
    EXPECT_EQ(cube.layers, "2");
    EXPECT_TRUE(cube.yLabel && cube.zLabel && cube.layerLabel);
    EXPECT_EQ(cube.nodes + " " + cube.cells, "24 6");
}

// Two selected sets of three: the overall extremes cover both; the part
// opens on the second with next greyed; previous steps to the first and
// greys itself. In the 2D module the z rows stay greyed and empty.
TEST_F(GetInfo, ScatterInfoOpensOnTheLastSelectedSet) {
    // Every point becomes a vertex of a new set in the given list; the set is returned so that it
    // can be selected.
    auto set = [&](ScatterSetList* list, const char* name, const std::vector<Mpoint3>& points) {
        ScatterSet* s = scatterSetAt(list, name, 0, 0);
        for (const Mpoint3& p : points) {
            TinVertex* v = nullptr;
            vrNewVertex(&s->vertices, &v);
            v->x = p.x, v->y = p.y, v->z = p.z;
        }
        return s;
    };
    struct Seen {
        std::string name, z;
        bool previous, next, zLabel;
    };
    for (bool threeD : {false, true}) {
        SCOPED_TRACE(threeD);
        ScatterSetList* list = threeD ? &sc3DScatterSets : &sc2DScatterSets;
        currentModule = threeD ? MODULE_3DSCAT : MODULE_2DSCAT;
        // New sets go in front: the list runs far, near, other.
        ScatterSet* other = set(list, "other", {{500, 500, 500}});
        ScatterSet* near = set(list, "near", {{1, 2, 3}, {4, 5, 6}});
        ScatterSet* far = set(list, "far", {{-10, 20, 0.5}});
        (void)other;
        // The sets are selected in the opposite order to the list. The dialog opens on near, the
        // later one in the list, and not on far, the one selected last.
        seInsertScatterSetIntoSelecteds(near, 0);
        seInsertScatterSetIntoSelecteds(far, 0);
        std::vector<Seen> seen;
        std::string title, heading, overall, total;
        auto look = [&] {
            seen.push_back({shown(32, 24), shown(32, 36) + " " + shown(32, 38), enabled(32, 2), enabled(32, 3),
                            enabled(32, 37)});
        };
        zuvtest::runInToolkit([&] {
            // Here button 2 steps back, 3 steps forward and 1 closes, unlike the 98 and 99 of the
            // other dialogs. The path is near, far, near.
            zuvtest::IdleScript script({whenShown(32,
                                                  [&] {
                                                      title = zuvtest::text(tkGetWindowHandle(32));
                                                      heading = shown(32, 5);
                                                      total = shown(32, 6) + " " + shown(32, 8);
                                                      overall = shown(32, 10) + " " + shown(32, 12) + " " +
                                                                shown(32, 14) + " " + shown(32, 16) + " " +
                                                                shown(32, 18) + " " + shown(32, 20);
                                                      look();
                                                      clickItem(32, 2);
                                                  }),
                                        [&] {
                                            look();
                                            clickItem(32, 3);
                                            return true;
                                        },
                                        [&] {
                                            look();
                                            clickItem(32, 1);
                                            return true;
                                        }});
            giShowInfo();
            EXPECT_TRUE(script.finished());
        });
        EXPECT_EQ(title, threeD ? "3D Scattered Data Info" : "2D Scattered Data Info");
        EXPECT_EQ(heading, threeD ? "All 3D Scattered Data" : "All 2D Scattered Data");
        EXPECT_EQ(total, "3 3");
        // The low x and high y come from far, the high x and low y from near. In 2D the two z
        // fields are empty, which leaves just the blanks that join them at the end.
        EXPECT_EQ(overall, threeD ? "-10.00 4.00 2.00 20.00 0.50 6.00" : "-10.00 4.00 2.00 20.00  ");
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].name, "near");
        EXPECT_EQ(seen[1].name, "far");
        EXPECT_EQ(seen[2].name, "near");
        EXPECT_EQ(seen[0].z, threeD ? "3.00 6.00" : " ");
        // On near nothing follows, so next is greyed; the step back to far must turn the pair
        // round.
        EXPECT_EQ(std::vector<bool>({seen[0].previous, seen[0].next}), std::vector<bool>({true, false}));
        EXPECT_EQ(std::vector<bool>({seen[1].previous, seen[1].next}), std::vector<bool>({false, true}));
        EXPECT_EQ(seen[0].zLabel, threeD);
        // The selection is dropped before the sets are deleted, so it is not left pointing at
        // them, and the 3D pass starts with nothing selected.
        seClearAllSelections(1);
        scDeleteAllScatteredDataSets(list);
    }
}

// A bare map: one coverage holding only its universal polygon shows zero
// polygons in both parts; with a second coverage the part steps from the
// current one.
TEST_F(GetInfo, MapInfoLeavesOutTheUniversalPolygon) {
    currentModule = MODULE_MAP;
    std::string bare;
    std::vector<std::string> names;
    bool previous = true, next = true;
    zuvtest::runInToolkit([&] {
        // This leaves one coverage, the current one, so the first run has nothing to step to and
        // both buttons must be greyed.
        feInitCoverages();
        {
            zuvtest::IdleScript script({whenShown(254, [&] {
                bare = shown(254, 14) + " " + shown(254, 24) + " " + shown(254, 25);
                previous = enabled(254, 98);
                next = enabled(254, 99);
                clickItem(254, 1);
            })});
            giShowInfo();
            EXPECT_TRUE(script.finished());
        }
        Coverage* second = nullptr;
        // Making a second coverage does not change the current one: the dialog still opens on
        // "default coverage", and stepping back from there leads to "wells".
        feNewFeatureCoverage(&second);
        std::snprintf(second->name, sizeof second->name, "wells");
        zuvtest::IdleScript script({whenShown(254,
                                              [&] {
                                                  names.push_back(shown(254, 25));
                                                  clickItem(254, 98);
                                              }),
                                    [&] {
                                        names.push_back(shown(254, 25));
                                        clickItem(254, 1);
                                        return true;
                                    }});
        giShowInfo();
        EXPECT_TRUE(script.finished());
    });
    // The zeros are the polygon counts of the whole map and of the coverage shown, followed by
    // that coverage's name.
    EXPECT_EQ(bare, "0 0 default coverage");
    EXPECT_FALSE(previous);
    EXPECT_FALSE(next);
    EXPECT_EQ(names, (std::vector<std::string>{"default coverage", "wells"}));
}

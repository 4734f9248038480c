// TIN, grids and scatter sets into the 2D and 3D meshes: the element
// orders, ids, orientation, data set copies and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "build_fixture.h"
#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh_options.h"
#include "mesh/mesh_fixture.h"
#include "support/message_log.h"
#include "work/mesh/build/mesh_build.h"

namespace mesh_conversions_test {
namespace {

using buildtest::planArea;
using buildtest::solidVolume;

// Runs each conversion on a small source whose answer can be worked out by hand. The conversions
// are handed no source: they find the TIN, grid or scatter set in the project's global state and
// write me2DMesh or me3DMesh, whose linked lists the tests then walk. The source must therefore be
// complete, with ids, axis codes and data sets, before the call, and loops over cases reset the
// project first. Node values and positions are given as formulas of the coordinates or the id, so
// most checks need no knowledge of the list order.
class MeshConversions : public buildtest::ProjectTest {};

// The slopes differ so that exchanged coordinates show up: (10, 0) gives 21 and (0, 10) gives 31.
double plane(double x, double y) { return 2.0 * x + 3.0 * y + 1.0; }

// The vertex ids a TIN may carry: dense, with a gap a deletion left, and
// repeated (a vertex added after a deletion numbered by the count).
enum class TinIds { dense, gap, repeated };

TEST_F(MeshConversions, TinToMeshKeepsUniqueIdsAndReversesEachTriangle) {
    struct Case {
        const char* name;
        TinIds ids;
        bool idsKept;
    };
    const Case cases[] = {{"dense", TinIds::dense, true}, {"gap", TinIds::gap, true}, {"repeated", TinIds::repeated, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildtest::resetProject();
        Tin* tin = buildtest::latticeTin(3, 0.0, 30.0, plane);
        // Only one vertex is changed, which is enough to part the highest id from the count.
        if (c.ids == TinIds::gap) tin->vertices.first->id = 100;
        // Two vertices now share an id. Node ids must be unique, so the conversion cannot keep
        // these and has to number the nodes afresh.
        if (c.ids == TinIds::repeated) tin->vertices.first->id = tin->vertices.first->next->id;
        std::map<const TinVertex*, int> vertexId;
        // Taken from the TIN before the conversion, as the highest node id must follow the largest
        // vertex id and not the number of vertices.
        int largest = 0;
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) largest = std::max(largest, v->id);
        // Each triangle (A, B, C) by its corners' positions.
        std::set<std::vector<double>> expected;
        // The corners are written in the order 0, 2, 1, which is the triangle reversed with its
        // first corner kept. The comparison with the elements therefore fixes the starting node as
        // well as the direction.
        for (const TinTriangle* t = tin->triangles.first; t; t = t->next)
            expected.insert({t->corners[0]->x, t->corners[0]->y, t->corners[2]->x, t->corners[2]->y,
                             t->corners[1]->x, t->corners[1]->y});
        std::vector<int> vertexIds;
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) vertexIds.push_back(v->id);

        ASSERT_TRUE(bmBuild2DMeshFromTIN());
        std::vector<int> nodeIds;
        std::set<int> distinct;
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
            nodeIds.push_back(n->id);
            distinct.insert(n->id);
            // The elevation must come across unaltered, since the same formula on the same x and y
            // gives the vertex's z.
            EXPECT_DOUBLE_EQ(n->z, plane(n->x, n->y));
        }
        EXPECT_EQ(static_cast<int>(distinct.size()), me2DMesh.nodes.count) << "node ids repeat";
        // Nodes are made first in the list, so the list runs against the
        // vertex order.
        std::reverse(nodeIds.begin(), nodeIds.end());
        if (c.idsKept) {
            EXPECT_EQ(nodeIds, vertexIds);
            EXPECT_EQ(me2DMesh.nodes.maxId, largest);
        } else {
            // The ids were found distinct above, so a highest id equal to the count fits a
            // numbering from 1 without gaps.
            EXPECT_EQ(*distinct.rbegin(), me2DMesh.nodes.count);
            EXPECT_EQ(me2DMesh.nodes.maxId, me2DMesh.nodes.count);
        }
        std::set<std::vector<double>> made;
        for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
            ASSERT_EQ(e->nodeCount, 3);
            // A positive plan area means counter-clockwise nodes; the reversal of the TIN's corner
            // order is what brings this about.
            EXPECT_GT(planArea(e), 0.0);
            made.insert({e->nodes[0]->x, e->nodes[0]->y, e->nodes[1]->x, e->nodes[1]->y, e->nodes[2]->x,
                         e->nodes[2]->y});
        }
        EXPECT_EQ(made, expected);
        EXPECT_EQ(me2DMesh.elements.maxId, tin->triangles.count);
        // The nodes' z came from the TIN, so elevations are not stale after this conversion,
        // unlike after the one from scatter points.
        EXPECT_EQ(me2DMesh.nodes.elevationStale, 0);
        EXPECT_EQ(me2DMesh.nodes.dataSetsCurrent, 1);
        EXPECT_NE(me2DMesh.nodes.scalarDataSets.mapped, nullptr);
    }
}

TEST_F(MeshConversions, TinDataSetsArriveOnTheNodeOfTheirVertex) {
    Tin* tin = buildtest::latticeTin(2, 0.0, 10.0, plane);
    // The values below are stored at id - 1, so the ids must run from 1 to the count before the
    // array is filled.
    vrRenumberVertices(&tin->vertices);
    // With an elevation data set already in the list, the check of the active set's name tells
    // whether the right one was chosen.
    vrBuildVertexElevationFunction(&tin->vertices);
    std::vector<float> values(static_cast<std::size_t>(tin->vertices.count));
    // 10x + y is different at each lattice vertex, so a value that landed on another vertex's node
    // would be noticed.
    for (const TinVertex* v = tin->vertices.first; v; v = v->next)
        values[static_cast<std::size_t>(v->id - 1)] = static_cast<float>(10 * v->x + v->y);
    fnNewFunctionToScalarList(&tin->vertices.scalarDataSets, MODULE_TIN, "head", values.data(),
                              tin->vertices.count, tin->triangles.count, 0.0f, 200.0f, nullptr);
    ASSERT_TRUE(bmBuild2DMeshFromTIN());
    ASSERT_NE(me2DMesh.nodes.scalarDataSets.active, nullptr);
    EXPECT_EQ(me2DMesh.nodes.scalarDataSets.active->name, "head");
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
        EXPECT_FLOAT_EQ(n->value, static_cast<float>(10 * n->x + n->y)) << n->id;
}

TEST_F(MeshConversions, CellCentredGridGivesQuadrilateralsBetweenTheCentres) {
    struct Case {
        const char* name;
        int ni, nj, codeI, codeJ;
        int elements;
    };
    // Quadrilaterals span neighbouring centres, so there are (ni - 1) x (nj - 1) of them: 3 x 4
    // cells give 2 x 3 = 6. In the codes 1 is x and 2 is y, and a minus sign reverses the axis.
    const Case cases[] = {{"2 x 2", 2, 2, 1, 2, 1},
                          {"3 x 4", 3, 4, 1, 2, 6},
                          {"i along y, j along x", 3, 2, 2, 1, 2},
                          {"i against x", 3, 3, -1, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildtest::resetProject();
        buildtest::grid2D(c.ni, c.nj, 1, c.codeI, c.codeJ);
        ASSERT_TRUE(bmBuild2DMeshFromCellCenters());
        EXPECT_EQ(me2DMesh.nodes.count, c.ni * c.nj);
        EXPECT_EQ(me2DMesh.nodes.maxId, c.ni * c.nj);
        EXPECT_EQ(me2DMesh.elements.count, c.elements);
        EXPECT_EQ(me2DMesh.elements.maxId, c.elements);
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
            // A node has the id of its cell, so the cell's centre can be looked up with the node
            // id.
            const Mpoint3 centre = gdGet2DGridCellCenter(n->id);
            EXPECT_DOUBLE_EQ(n->x, centre.x);
            EXPECT_DOUBLE_EQ(n->y, centre.y);
        }
        for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
            ASSERT_EQ(e->nodeCount, 4);
            // The area stays positive for the left-handed cases too, so the node order has to be
            // turned round when the axis codes mirror the grid.
            EXPECT_DOUBLE_EQ(planArea(e), 1.0);  // unit cells, counter-clockwise
        }
    }
}

TEST_F(MeshConversions, CellValuesGoToTheirCentresAndAnElementIsActiveWhereItsFourCellsAre) {
    buildtest::grid2D(3, 4, 1);
    const int cells = 12;
    std::vector<float> values;
    std::vector<std::uint8_t> flags(cells, 1);
    for (int c = 1; c <= cells; ++c) values.push_back(1.5f * c);
    // Cell ids start at 1 and the array at 0. A corner cell belongs to one element only, so
    // exactly one of the six flags should drop; a cell in the interior would switch off four.
    flags[static_cast<std::size_t>(gdGet2DGridCellId(1, 1, 1, 2) - 1)] = 0;
    fnNewFunctionToScalarList(&gd2DGrid.scalarDataSets, MODULE_2DGRID, "head", values.data(), cells, cells, 1.5f,
                              18.0f, flags.data());
    ASSERT_TRUE(bmBuild2DMeshFromCellCenters());
    const DataSet* head = me2DMesh.nodes.scalarDataSets.active;
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->name, "head");
    ASSERT_NE(head->activeTimeStep, nullptr);
    std::vector<float> read;
    std::vector<std::uint8_t> readFlags;
    // Reads the copy back from its file, with 12 values for the nodes but 6 flags: the source has
    // a flag for each cell, the copy one for each element.
    ASSERT_TRUE(fnGetScalarDataFromBinaryFile(head->fileName.c_str(), head->activeTimeStep->fileOffset, cells, 6,
                                              read, readFlags));
    EXPECT_EQ(read, values);
    // Elements run i outer, j inner: the first stands on cell (1, 1).
    EXPECT_EQ(readFlags, (std::vector<std::uint8_t>{0, 1, 1, 1, 1, 1}));
    // Value and id both come from the cell, so 1.5 times the id holds whatever the order of the
    // list.
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) EXPECT_FLOAT_EQ(n->value, 1.5f * n->id);
}

TEST_F(MeshConversions, GridHandednessFollowsTheAxisCodes) {
    struct Case {
        int codeI, codeJ;
        bool left;
    };
    const Case cases[] = {{1, 2, false}, {2, 1, true}, {-1, 2, true}, {-1, -2, false}, {1, 3, true}, {3, 1, false},
                          {2, 3, false}, {3, 2, true}};
    for (const Case& c : cases) {
        // The answer depends on the two codes, so no grid needs to be built.
        gd2DGrid.codeI = c.codeI;
        gd2DGrid.codeJ = c.codeJ;
        EXPECT_EQ(bmiIsGridLeftHanded(), c.left) << c.codeI << " " << c.codeJ;
    }
}

TEST_F(MeshConversions, SingleRowOfCellsIsRefused) {
    // With one row there are (3 - 1) x (1 - 1) = 0 quadrilaterals between the centres.
    buildtest::grid2D(3, 1, 1);
    zuvtest::MessageLog log;
    EXPECT_FALSE(bmBuild2DMeshFromCellCenters());
    // Stops here unless there is exactly one message, since the next lines index the first.
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkStop);
    EXPECT_EQ(log.all()[0].second, "Single row or column of cells exist.  Unable to convert to 2D mesh.");
    EXPECT_EQ(me2DMesh.nodes.count, 0);
}

TEST_F(MeshConversions, MeshCentredGridGivesOneQuadrilateralPerCellOnTheGridNodes) {
    buildtest::grid2D(3, 2, 0);
    ASSERT_TRUE(bmBuild2DMeshFromMeshCenteredGrid(true));
    // Here the nodes are the grid's own, (3 + 1) x (2 + 1) = 12, and each cell keeps its
    // quadrilateral, where the cell-centred conversion loses a row and a column.
    EXPECT_EQ(me2DMesh.nodes.count, 12);
    EXPECT_EQ(me2DMesh.elements.count, 6);
    std::set<int> ids;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        ids.insert(n->id);
        // Node ids follow the grid's node ids, so the position can be looked up by id.
        const Mpoint3 p = gdGet2DGridNodeXYZ(n->id);
        EXPECT_DOUBLE_EQ(n->x, p.x);
        EXPECT_DOUBLE_EQ(n->y, p.y);
    }
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 12);
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) EXPECT_DOUBLE_EQ(planArea(e), 1.0);
    EXPECT_NE(me2DMesh.nodes.scalarDataSets.mapped, nullptr);
}

TEST_F(MeshConversions, ScatterSetsBecomeNodesWithoutElements) {
    for (const bool is3D : {false, true}) {
        SCOPED_TRACE(is3D ? "3D" : "2D");
        buildtest::resetProject();
        ScatterSetList& list = is3D ? sc3DScatterSets : sc2DScatterSets;
        ScatterSet* set = scNewScatteredDataSet(&list);
        std::vector<float> values;
        for (int k = 0; k < 5; ++k) {
            TinVertex* v = nullptr;
            vrNewVertex(&set->vertices, &v);
            // The points lie on y = 2x and carry the square of x, so each node can be checked from
            // its own coordinates whatever its place in the list.
            v->x = k, v->y = 2 * k, v->z = 3 * k;
            v->id = k + 1;
            values.push_back(static_cast<float>(k * k));
        }
        fnNewFunctionToScalarList(&set->vertices.scalarDataSets, is3D ? MODULE_3DSCAT : MODULE_2DSCAT, "c",
                                  values.data(), 5, 5, 0.0f, 16.0f, nullptr);
        // Set away from 0 beforehand, so that finding 0 after the 3D conversion proves the
        // conversion changed it.
        elementDisplayMethod = 1;
        ASSERT_TRUE(is3D ? bmBuild3DMeshNodesFromScatter() : bmBuild2DMeshNodesFromScatter());
        const Mesh& mesh = is3D ? me3DMesh : me2DMesh;
        EXPECT_EQ(mesh.nodes.count, 5);
        EXPECT_EQ(mesh.nodes.maxId, 5);
        EXPECT_EQ(mesh.elements.count, 0);
        // Without elements the nodes are still marked as needing their elevations brought up to
        // date, while the data sets count as current.
        EXPECT_EQ(mesh.nodes.elevationStale, 1);
        EXPECT_EQ(mesh.nodes.dataSetsCurrent, 1);
        for (const MeshNode* n = mesh.nodes.first; n; n = n->next) {
            EXPECT_DOUBLE_EQ(n->y, 2 * n->x);
            EXPECT_FLOAT_EQ(n->value, static_cast<float>(n->x * n->x));
        }
        // The 2D mesh gets an elevation data set beside the copies, the 3D
        // nodes none; the 3D display shows all elements.
        EXPECT_EQ(mesh.nodes.scalarDataSets.count, is3D ? 1 : 2);
        if (is3D) {
            EXPECT_EQ(elementDisplayMethod, 0);
        }
        // The setting is global, so the 2D pass must put it back before the next pass or another
        // test.
        elementDisplayMethod = 0;
    }
}

TEST_F(MeshConversions, ScatterSetWithoutDataSetsGivesNoElevationDataSet) {
    ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
    TinVertex* v = nullptr;
    vrNewVertex(&set->vertices, &v);
    // The conversion still succeeds with a single point and no data to copy. The elevation data
    // set only comes along with copied ones, so the list stays empty.
    ASSERT_TRUE(bmBuild2DMeshNodesFromScatter());
    EXPECT_EQ(me2DMesh.nodes.count, 1);
    EXPECT_EQ(me2DMesh.nodes.scalarDataSets.first, nullptr);
}

TEST_F(MeshConversions, GridOfHexahedraInAscendingOrderFillsTheRotatedGrid) {
    struct Case {
        const char* name;
        int nx, ny, nz;
        double angle;
    };
    const Case cases[] = {{"2 x 2 x 2", 2, 2, 2, 0.0}, {"rotated 3 x 2 x 4", 3, 2, 4, 33.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildtest::resetProject();
        gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
        GridCreationParams p{5, -2, 1, 30, 20, 8, c.angle, 1, 1, 1.5, c.nx, c.ny, c.nz, 1, 1, 1, 1, 1, 1, 0, 0, 0};
        ASSERT_TRUE(fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false));
        ASSERT_TRUE(bmBuild3DMeshFromGrid());
        // Each direction has one more node than cells: 3 x 2 x 4 cells have 4 x 3 x 5 = 60 nodes
        // and 24 elements.
        const int nodes = (c.nx + 1) * (c.ny + 1) * (c.nz + 1);
        EXPECT_EQ(me3DMesh.nodes.count, nodes);
        EXPECT_EQ(me3DMesh.nodes.maxId, nodes);
        int expect = 0;
        // The list itself must run in id order from 1, whereas the TIN conversion leaves its nodes
        // in reverse.
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) EXPECT_EQ(n->id, ++expect);
        expect = 0;
        double volume = 0.0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            EXPECT_EQ(e->id, ++expect);
            ASSERT_EQ(e->nodeCount, 8);
            const double v = solidVolume(e);
            EXPECT_GT(v, 0.0);
            volume += v;
        }
        EXPECT_EQ(expect, c.nx * c.ny * c.nz);
        // Rotation leaves the volume alone, so 30 x 20 x 8 = 4800 holds for both cases. The sign
        // check on each element shows that none is inverted.
        EXPECT_NEAR(volume, 30.0 * 20.0 * 8.0, 1e-6);
        EXPECT_EQ(me3DMesh.nodes.elevationStale, 0);
        EXPECT_EQ(me3DMesh.nodes.dataSetsCurrent, 1);
    }
}

TEST_F(MeshConversions, GridOfHexahedraHasTheBoundaryFacesOfItsOuterCells) {
    struct Case {
        int codeI, codeJ, codeK;
        int nx, ny, nz;
    };
    // Every order and direction of the axes, and a single cell.
    std::vector<Case> cases;
    // next_permutation stops after the last order, so the array has to start sorted for all six to
    // be visited.
    int axes[3] = {1, 2, 3};
    do {
        for (int signs = 0; signs < 8; ++signs)
            cases.push_back({signs & 1 ? -axes[0] : axes[0], signs & 2 ? -axes[1] : axes[1],
                             signs & 4 ? -axes[2] : axes[2], 2, 3, 2});
    } while (std::next_permutation(axes, axes + 3));
    cases.push_back({1, 2, 3, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codeI << " " << c.codeJ << " " << c.codeK << ", " << c.nx << " x "
                                        << c.ny << " x " << c.nz);
        buildtest::resetProject();
        gd3DGrid.codeI = c.codeI, gd3DGrid.codeJ = c.codeJ, gd3DGrid.codeK = c.codeK;
        GridCreationParams p{0, 0, 0, 30, 20, 8, 0.0, 1, 1, 1, c.nx, c.ny, c.nz, 1, 1, 1, 1, 1, 1, 0, 0, 0};
        ASSERT_TRUE(fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false));
        ASSERT_TRUE(bmBuild3DMeshFromGrid());
        const int faces = meshtest::expect3DBoundaryListsMatchTheFaceSearch();
        // 2 x 3 x 2 cells give 2 x (6 + 6 + 4) = 32 faces and the single cell gives 6. The sum is
        // the same however the three counts are shared among the axes, so one formula serves all
        // cases.
        EXPECT_EQ(faces, 2 * (c.nx * c.ny + c.ny * c.nz + c.nz * c.nx));
    }
}

TEST_F(MeshConversions, CellCentredGridWarnsUnlessItsOnlyDataSetIsItsElevation) {
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "with another data set" : "elevation only");
        buildtest::resetProject();
        gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
        GridCreationParams p{0, 0, 0, 2, 2, 2, 0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0};
        ASSERT_TRUE(fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false));
        // The grid is turned into a cell-centred one before its elevation data set is made, so
        // that set and the 8 values below belong to cells.
        gd3DGrid.type = 1;
        noBuildGridNodeElevationFunction(&gd3DGrid, MODULE_3DGRID);
        if (extra) {
            const std::vector<float> values(8, 1.0f);
            fnNewFunctionToScalarList(&gd3DGrid.scalarDataSets, MODULE_3DGRID, "k", values.data(), 8, 8, 1.0f, 1.0f,
                                      nullptr);
        }
        zuvtest::MessageLog log;
        ASSERT_TRUE(bmBuild3DMeshFromGrid());
        const std::vector<std::string> warned = log.texts();
        // Counts this one text instead of comparing the whole log, so other messages do not
        // disturb the check.
        EXPECT_EQ(std::count(warned.begin(), warned.end(),
                             "Warning: Cell centered grid is defined. Data sets can not be copied to the new 3D mesh"),
                  extra ? 1 : 0);
        // One set in both passes: the extra one is left behind, as the warning says, and the new
        // mesh has only its mapped elevation.
        EXPECT_EQ(me3DMesh.nodes.scalarDataSets.count, 1);
        ASSERT_NE(me3DMesh.nodes.scalarDataSets.mapped, nullptr);
    }
}

TEST_F(MeshConversions, WithoutTheirSourceTheConversionsMakeNothing) {
    zuvtest::MessageLog log;
    // Nothing has been built at this point, so each conversion meets an empty project and must
    // report failure by its return value.
    EXPECT_FALSE(bmBuild2DMeshFromTIN());
    EXPECT_FALSE(bmBuild2DMeshFromCellCenters());
    EXPECT_FALSE(bmBuild2DMeshFromMeshCenteredGrid(true));
    EXPECT_FALSE(bmBuild2DMeshNodesFromScatter());
    EXPECT_FALSE(bmBuild3DMeshNodesFromScatter());
    EXPECT_FALSE(bmBuild3DMeshFromGrid());
    // Counts cannot be negative, so a sum of 0 means both meshes stayed empty.
    EXPECT_EQ(me2DMesh.nodes.count + me3DMesh.nodes.count, 0);
}

}  // namespace
}  // namespace mesh_conversions_test

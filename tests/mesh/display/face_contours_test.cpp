// Contours on the 3D mesh's boundary: a block of hexahedra under a linear
// field seen from above, contoured face by face in lines and in fill, and
// through the temporary lists of its face triangles with strings and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../../display/contour/contour_fixture.h"
#include "../mesh_fixture.h"
#include "data/datasets/material.h"
#include "data/common/pool.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "ui/display/contour/contour_ui.h"

using meshtest::CellSplit;
using meshtest::TestMesh;

namespace {

// Cells of 100 units; the top of the block is at z = 200.
constexpr double kCell = 100.0;
constexpr double kTop = 200.0;

// Depends on x and z only, so contours on a level face run straight along y. The 0.5 offset puts
// each node halfway between whole levels: node values run from 0.5 at the origin to 5.5 at x =
// 300, z = 200. A whole level therefore crosses triangle sides and never passes through a node.
double field(double x, double, double z) { return x / kCell + z / kCell + 0.5; }

// A 3 x 2 x 2 block of hexahedra installed as the 3D mesh with one zone and
// the field's values; everything is taken back afterwards.
class FaceContours : public ::testing::Test {
protected:
    FaceContours() {
        meshtest::buildBlock(mesh, 3, 2, 2, CellSplit::hexahedra);
        // buildBlock makes unit cells. Coordinates are scaled first because the field value in the
        // same pass and the centroids in the next loop are computed from the scaled positions.
        for (MeshNode* n = mesh.nodes.first; n; n = n->next) {
            n->x *= kCell;
            n->y *= kCell;
            n->z *= kCell;
            n->value = static_cast<float>(field(n->x, n->y, n->z));
        }
        // Centroids are needed by the test that hides the upper layer by centroidZ; after scaling
        // they lie at z = 50 and z = 150.
        for (Element* e = mesh.elements.first; e; e = e->next) {
            e->material = &sand;
            elComputeCentroid(e);
        }
        meClearMesh(&me3DMesh);
        // Only the list heads are copied: the mesh record and the fixture's TestMesh share the
        // same node and element records from here on.
        me3DMesh.nodes = mesh.nodes;
        me3DMesh.elements = mesh.elements;
        std::uint8_t created = 0;
        mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, &sand, &created);
        me3DMesh.nodes.scalarDataSets.active = &dataSet;
        // Zero marks the face masks as out of date, so the first contouring call in a test makes
        // them for this block, and for whatever visibility the test has set by then.
        bd3DMeshBoundaryValid = 0;
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 1;
        // The limits are the field's lowest and highest node values, and with an interval of 1 the
        // tests expect lines at whole numbers.
        mcInitContourIntervals(0.5, 5.5);
    }
    ~FaceContours() override {
        // The mesh record outlives the fixture: its label list must not be
        // left pointing at the labels freed here.
        ContourLabel* labels = static_cast<ContourLabel*>(me3DMesh.elements.contourLabels);
        // The mesh record keeps the label list behind an untyped pointer, so the list is freed
        // through a typed local and the record's field and flag are reset by hand.
        cnFreeContourLabelList(&labels);
        me3DMesh.elements.contourLabels = nullptr;
        me3DMesh.elements.labelsExist = 0;
        mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        // A flag left at 1 would present the masks of this block as current to the next user of
        // the 3D mesh.
        bd3DMeshBoundaryValid = 0;
        meClearMesh(&me3DMesh);
    }
    // Walks the chain from the mesh record; an empty list gives 0.
    static int labelCount() {
        int n = 0;
        for (const ContourLabel* l = static_cast<ContourLabel*>(me3DMesh.elements.contourLabels); l; l = l->next) ++n;
        return n;
    }

    // Members are destroyed after the destructor's body has run, so the nodes, the material and
    // the data set still exist while the body detaches them from the mesh record.
    ContourScene scene;
    TestMesh mesh;
    Material sand{};
    DataSet dataSet{};
};

// On the top face the field is x / 100 + 2.5, which runs from 2.5 to 5.5, so levels 3, 4 and 5 lie
// at x = 50, 150 and 250, one in each column.
TEST_F(FaceContours, LinesLieOnTheTopFacesAtTheirLevels) {
    contourOptions.contouringMethod = 0;
    bdContour3DMeshBoundaryFaces();
    EXPECT_EQ(bd3DMeshBoundaryValid, 1) << "the face masks were made first";
    // Seen from above only the six top faces face the viewer; levels 3, 4
    // and 5 cross each column of two faces, two triangles a face.
    EXPECT_EQ(scene.segments.size(), 3u * 2u * 2u);
    std::set<long> levels;
    for (const RecordedSegment& s : scene.segments) {
        // The height is put in as kTop, so a line drawn on another face would not come out at a
        // whole level. A point at x = 50 gives 0.5 + 2 + 0.5 = 3.
        const double level = std::round(field(s.a.x, s.a.y, kTop));
        EXPECT_NEAR(field(s.a.x, s.a.y, kTop), level, 1e-3);
        EXPECT_NEAR(field(s.b.x, s.b.y, kTop), level, 1e-3);
        // A level line runs through the middle of a 100-unit face and meets the face's diagonal
        // halfway, which leaves 50 units in each of the two triangles.
        EXPECT_NEAR(std::fabs(s.b.y - s.a.y), kCell / 2, 1e-3) << "each triangle crossed from side to side";
        levels.insert(static_cast<long>(level));
    }
    EXPECT_EQ(levels, (std::set<long>{3, 4, 5}));
}

TEST_F(FaceContours, FillCoversTheTopFacesOnce) {
    contourOptions.contouringMethod = 1;
    bdContour3DMeshBoundaryFaces();
    // Sums the filled bands over the whole top, 300 by 200, so a gap lowers the total below 60000
    // and an overlap raises it.
    double area = 0;
    for (const RecordedPolygon& p : scene.polygons) area += p.area();
    // The bottom faces project on the same rectangle: drawing them too
    // would double the area.
    EXPECT_NEAR(area, 3 * kCell * 2 * kCell, 1e-3);
    EXPECT_TRUE(scene.segments.empty());
}

// At z = 100 the field is x / 100 + 1.5, from 1.5 to 4.5, which moves the expected levels down to
// 2, 3 and 4. The elements are hidden before the first contouring call, while the masks are still
// marked out of date.
TEST_F(FaceContours, HiddenElementsUncoverTheFacesBelow) {
    // Hiding the top layer leaves the middle faces at z = 100 on top.
    for (Element* e = me3DMesh.elements.first; e; e = e->next)
        if (e->centroidZ > kCell) e->visible = 0;
    contourOptions.contouringMethod = 0;
    bdContour3DMeshBoundaryFaces();
    std::set<long> levels;
    for (const RecordedSegment& s : scene.segments) {
        EXPECT_NEAR(field(s.a.x, s.a.y, kCell), std::round(field(s.a.x, s.a.y, kCell)), 1e-3);
        levels.insert(std::lround(field(s.a.x, s.a.y, kCell)));
    }
    EXPECT_EQ(levels, (std::set<long>{2, 3, 4}));
}

TEST_F(FaceContours, StringsLeaveTheirLabelsOnTheMeshAndNoTemporaryRecords) {
    contourOptions.contouringMethod = 2;
    contourOptions.labelContours = 1;
    contourOptions.labelNth = 1;
    // The spacing is far longer than a contour on this block can be.
    contourOptions.labelSpacing = 1e9;
    const int nodesBefore = me3DMesh.nodes.count, elementsBefore = me3DMesh.elements.count;
    BYTE interrupted = 0;
    // A first pass lets the pools grow to what the temporary lists need.
    bdDraw3DMeshContourStrings(&interrupted);
    EXPECT_EQ(interrupted, 0);
    EXPECT_FALSE(scene.segments.empty());
    ASSERT_NE(me3DMesh.elements.contourLabels, nullptr);
    EXPECT_EQ(me3DMesh.elements.labelsExist, 1);
    const int labels = labelCount();
    for (const ContourLabel* l = static_cast<ContourLabel*>(me3DMesh.elements.contourLabels); l; l = l->next) {
        EXPECT_NEAR(field(l->x, l->y, l->z), l->value, 1e-3);
        // Strings run on the sides and the bottom as well as the top, so a label may lie on one of
        // six outer planes; one inside the block would fail all six comparisons.
        const bool onSurface = std::fabs(l->x) < 1e-6 || std::fabs(l->x - 3 * kCell) < 1e-6 || std::fabs(l->y) < 1e-6 ||
                               std::fabs(l->y - 2 * kCell) < 1e-6 || std::fabs(l->z) < 1e-6 ||
                               std::fabs(l->z - kTop) < 1e-6;
        EXPECT_TRUE(onSurface) << l->x << " " << l->y << " " << l->z;
    }
    // First index: 0 for nodes, 1 for elements. Second index: 0 before the repeated pass, 1 after
    // it. The capacity is only received, not compared.
    int blocks[2][2], freeRecords[2][2], capacity = 0;
    ASSERT_TRUE(gmiGetPoolCounts(prMeshNode, &blocks[0][0], &freeRecords[0][0], &capacity));
    ASSERT_TRUE(gmiGetPoolCounts(prElement, &blocks[1][0], &freeRecords[1][0], &capacity));
    // Without this, segments from the first pass would satisfy the check on the second.
    scene.clear();
    bdDraw3DMeshContourStrings(&interrupted);
    EXPECT_FALSE(scene.segments.empty());
    EXPECT_EQ(labelCount(), labels) << "the labels are kept, not made again";
    ASSERT_TRUE(gmiGetPoolCounts(prMeshNode, &blocks[0][1], &freeRecords[0][1], &capacity));
    ASSERT_TRUE(gmiGetPoolCounts(prElement, &blocks[1][1], &freeRecords[1][1], &capacity));
    // Both numbers are needed: an unchanged block count shows that the pool did not grow, and an
    // unchanged free count shows that no record of the existing blocks is still in use.
    for (int kind = 0; kind < 2; ++kind) {
        EXPECT_EQ(blocks[kind][1], blocks[kind][0]);
        EXPECT_EQ(freeRecords[kind][1], freeRecords[kind][0]) << "every temporary record went back";
    }
    // The temporary lists are separate from the mesh's own, whose counts must stay as they were
    // before the first pass.
    EXPECT_EQ(me3DMesh.nodes.count, nodesBefore);
    EXPECT_EQ(me3DMesh.elements.count, elementsBefore);
}

TEST_F(FaceContours, TheTemporaryListsHoldOneTriangleElementPerFaceTriangle) {
    NodeList nodes;
    noInitNodeList(&nodes);
    ElementList elements;
    elInitElementList(&elements);
    EXPECT_TRUE(bdBuild3DMeshContourLists(&elements, &nodes));
    // The fixture makes one zone and no triangle list, so the list found here was made during the
    // call above. It is the yardstick: one node per list vertex and one element per list triangle.
    const TriList* zone = me3DMesh.materialZones->triangles;
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(nodes.count, zone->nverts);
    EXPECT_EQ(elements.count, zone->ntris);
    for (const Element* e = elements.first; e; e = e->next) {
        ASSERT_EQ(e->nodeCount, 3);
        EXPECT_EQ(e->visible, 1);
        // The temporary elements carry the default material, not the block's own sand.
        EXPECT_EQ(e->material, mlDefaultListMaterial);
        for (int k = 0; k < 3; ++k) {
            const MeshNode* n = e->nodes[k];
            ASSERT_NE(n, nullptr);
            EXPECT_NEAR(n->value, field(n->x, n->y, n->z), 1e-5);
            // Each node must also be linked back to the triangles that use it, not only be pointed
            // at by them.
            EXPECT_NE(n->elementLinks, nullptr);
        }
        EXPECT_NEAR(e->centroidX, (e->nodes[0]->x + e->nodes[1]->x + e->nodes[2]->x) / 3, 1e-9);
    }
    // The caller owns both lists. Elements go first because they point at the nodes.
    elFreeElementList(&elements);
    noFreeNodeList(&nodes);
}

TEST_F(FaceContours, NothingIsDrawnWithoutElementsOrDataSet) {
    struct Case {
        const char* name;
        bool elements, dataSet;
    };
    for (const Case c : {Case{"no elements", false, true}, Case{"no data set", true, false}}) {
        SCOPED_TRACE(c.name);
        // Only the head pointer is blanked for the case without elements, so it is kept here;
        // otherwise the chain would be lost to the later cases and to the teardown.
        Element* first = me3DMesh.elements.first;
        if (!c.elements) me3DMesh.elements.first = nullptr;
        me3DMesh.nodes.scalarDataSets.active = c.dataSet ? &dataSet : nullptr;
        bd3DMeshBoundaryValid = 0;
        // Both entry points are tried with each method and with labels on, so neither may draw,
        // report an interruption or leave a label list behind.
        for (int method : {0, 1, 2}) {
            contourOptions.contouringMethod = method;
            contourOptions.labelContours = 1;
            scene.clear();
            bdContour3DMeshBoundaryFaces();
            BYTE interrupted = 0;
            bdDraw3DMeshContourStrings(&interrupted);
            EXPECT_EQ(interrupted, 0);
            EXPECT_TRUE(scene.segments.empty()) << method;
            EXPECT_TRUE(scene.polygons.empty()) << method;
            EXPECT_EQ(me3DMesh.elements.contourLabels, nullptr);
        }
        // Put back before the next case, which changes a different one of the two conditions.
        me3DMesh.elements.first = first;
        me3DMesh.nodes.scalarDataSets.active = &dataSet;
        bd3DMeshBoundaryValid = 0;
    }
}

}  // namespace

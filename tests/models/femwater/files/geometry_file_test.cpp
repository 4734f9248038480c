/*
 * Checks that the global 3D mesh is saved as a FEMWATER geometry file with the expected text and
 * that the reader brings the same mesh back. The fixture builds nodes and elements straight into
 * me3DMesh, write() saves them to a scratch file and returns its bytes, and readBack() empties
 * mesh and model before reading, so what a test sees afterwards came from the file. The remaining
 * tests cover saves that fail and a read that stops halfway. Mesh, titles and model are globals,
 * so TearDown clears what a read left there.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../bc_world.h"
#include "ui/files/new_project.h"
#include "data/mesh/mesh_file.h"
#include "support/scratch.h"
#include "work/models/femwater/files/geometry_file.h"
#include "data/series/xy/xy_series.h"

namespace geometry_file_test {
namespace {

std::string slurp(const std::string& path) { return zuvtest::readWholeFile(path); }

class FemwaterGeometryFile : public FemwaterBCWorld {
protected:
    void TearDown() override {
        // What a read builds beyond the lists the world frees.
        daDelete3DMesh();
        fwInitializeModel();
        FemwaterBCWorld::TearDown();
    }

    // Does not touch me3DMesh.nodes.maxId; a caller that picks its own ids sets that itself, as
    // mixedMesh does.
    MeshNode* addNode(int id, double x, double y, double z) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->id = id, n->x = x, n->y = y, n->z = z;
        return n;
    }
    // The order of the nodes is the order of the element's corners, and it shows up unchanged on
    // the element's card. Linking comes last because noLinkElementToNodes gets only the element
    // and so needs its nodes filled in.
    Element* addElement(int id, std::vector<MeshNode*> nodes, Material* material) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, material, static_cast<int>(nodes.size()));
        e->id = id;
        for (std::size_t i = 0; i < nodes.size(); ++i) e->nodes[i] = nodes[i];
        noLinkElementToNodes(e);
        return e;
    }

    // A hexahedron (id 9) with a wedge (2) on top, a pyramid (7) on the
    // wedge's side and a tetrahedron (4) beside it; node ids with gaps, the
    // lists in no particular order.
    void mixedMesh() {
        Material* sand = mlMaterialList->first;
        std::uint8_t created = 0;
        Material* rock = mlGetMaterialById(3, &created);
        std::vector<MeshNode*> n(14, nullptr);
        const double xyz[14][3] = {{0, 0, 0},  {10, 0, 0}, {10, 10, 0}, {0, 10, 0},  {0, 0, 10},
                                   {10, 0, 10}, {10, 10, 10}, {0, 10, 10}, {5, 0, 20}, {5, 10, 20},
                                   {20, 0, 5},  {20, 10, 5},  {30, 0, 0},  {1.2345678901234567, 0.1, -3.3333333333333335}};
        // Runs parallel to xyz: n[0] is node 40 at the origin, n[13] is node 1 with the long
        // decimals. The elements below pick nodes by index, so element 9, made of n[0] to n[7], is
        // written as 40 3 17 5 22 8 31 11.
        const int ids[14] = {40, 3, 17, 5, 22, 8, 31, 11, 50, 2, 60, 13, 70, 1};
        for (int i = 13; i >= 0; --i) n[i] = addNode(ids[i], xyz[i][0], xyz[i][1], xyz[i][2]);
        addElement(4, {n[1], n[10], n[12], n[13]}, sand);
        addElement(9, {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]}, rock);
        addElement(2, {n[4], n[5], n[8], n[7], n[6], n[9]}, sand);
        addElement(7, {n[1], n[2], n[6], n[5], n[10]}, rock);
        // The highest ids used above, set by hand; the test expects the same two values after the
        // read.
        me3DMesh.nodes.maxId = 70;
        me3DMesh.elements.maxId = 9;
    }

    // EXPECT and not ASSERT, since a gtest ASSERT needs a function that returns void.
    std::string write(const char* name = "out.3dm") {
        const std::string p = scratch_.file(name);
        EXPECT_TRUE(fwWriteFemwaterGeometry(p.c_str()));
        return slurp(p);
    }
    // Returns the reader's result, 0 when the mesh was read. The stream is closed here only after
    // a nonzero result.
    int readBack(const std::string& path) {
        daDelete3DMesh();
        fwInitializeModel();
        std::FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_TRUE(f);
        const int stopped = daRead3DMeshData(f, "in.3dm");
        if (stopped) std::fclose(f);
        return stopped;
    }
};

TEST_F(FemwaterGeometryFile, MixedMeshWithGapsIsWrittenInIdOrderAndReadsBackEqual) {
    mixedMesh();
    fwSetGeometryTitles("first", "", "third one");
    const std::string text = write();
    // Elements come in ascending id, not grouped by shape, and the digit in the card name is the
    // node count: wedge 2 gives GE6, tetrahedron 4 gives GE4. Each card holds the id, the corners
    // and then the material, 1 for sand and 3 for rock. Coordinates keep eight decimals, so
    // 1.2345678901234567 becomes 1.23456789e+00.
    const std::string expected =
        "3DFEMGEO\n"
        "T1  first\n"
        "T2  \n"
        "T3  third one\n"
        "GE6     2    22     8    50    11    31     2     1\n"
        "GE4     4     3    60    70     1     1\n"
        "GE5     7     3    17    31     8    60     3\n"
        "GE8     9    40     3    17     5    22     8    31    11     3\n"
        "GN     1 1.23456789e+00 1.00000000e-01 -3.33333333e+00\n"
        "GN     2 5.00000000e+00 1.00000000e+01 2.00000000e+01\n"
        "GN     3 1.00000000e+01 0.00000000e+00 0.00000000e+00\n";
    // Must stop the test on a short text: size() - 4 below would wrap around and substr would
    // throw.
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text.substr(text.size() - 4), "END\n");

    ASSERT_EQ(readBack(scratch_.file("out.3dm")), 0);
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
        if (n->id == 1) {
            // Compared with the printed number, not with the one in mixedMesh, because the digits
            // past the eighth decimal are not in the file.
            EXPECT_EQ(n->x, std::strtod("1.23456789e+00", nullptr));
            EXPECT_EQ(n->z, std::strtod("-3.33333333e+00", nullptr));
        }
    EXPECT_EQ(me3DMesh.nodes.maxId, 70);
    EXPECT_EQ(me3DMesh.elements.maxId, 9);
    EXPECT_STREQ(fwGeometryTitles[0], "first");
    EXPECT_STREQ(fwGeometryTitles[1], "");
    EXPECT_STREQ(fwGeometryTitles[2], "third one");
    // Saving what was read gives the same bytes: ids, gaps, order and
    // materials all came back.
    EXPECT_EQ(write("again.3dm"), text);
}

TEST_F(FemwaterGeometryFile, SortedMeshIsWrittenAsItStands) {
    box(2, 1, 1);
    // The box's lists are newest first; put them in ascending order first.
    int failed = 0;
    daSortNodesById(&me3DMesh.nodes, &failed);
    daSortElementsById(&me3DMesh.elements, &failed);
    // The list heads are kept to show that saving lists already in order leaves the same node and
    // element in front.
    const MeshNode* firstNode = me3DMesh.nodes.first;
    const Element* firstElement = me3DMesh.elements.first;
    const std::string text = write();
    EXPECT_EQ(me3DMesh.nodes.first, firstNode);
    EXPECT_EQ(me3DMesh.elements.first, firstElement);
    // The box has 3 x 2 x 2 = 12 nodes numbered along x first. From node 1 a step in x gives 2, in
    // y 4 and in z 7, hence the corners 1 2 5 4 and 7 8 11 10.
    EXPECT_NE(text.find("GE8     1     1     2     5     4     7     8    11    10     1\n"), std::string::npos);
    EXPECT_NE(text.find("GN     1 0.00000000e+00 0.00000000e+00 0.00000000e+00\nGN     2 "), std::string::npos);
}

TEST_F(FemwaterGeometryFile, TitlesLoseLeadingBlanksAndAPlainMeshFileEmptiesThem) {
    box(1, 1, 1);
    fwSetGeometryTitles("   spaced", "", "\tx");
    write();
    ASSERT_EQ(readBack(scratch_.file("out.3dm")), 0);
    EXPECT_STREQ(fwGeometryTitles[0], "spaced");
    EXPECT_STREQ(fwGeometryTitles[1], "");
    EXPECT_STREQ(fwGeometryTitles[2], "x");

    ASSERT_TRUE(daWrite3DMeshData(scratch_.file("plain.3dm").c_str()));
    ASSERT_EQ(readBack(scratch_.file("plain.3dm")), 0);
    for (const auto& title : fwGeometryTitles) EXPECT_STREQ(title, "");
}

TEST_F(FemwaterGeometryFile, ElementOfAnotherNodeCountStopsTheSaveWithNothingWritten) {
    box(1, 1, 1);
    Element* odd = nullptr;
    // Three nodes fit none of the GE4, GE5, GE6 and GE8 cards. Id 77 makes the element easy to
    // find in the message.
    elNewElement(&me3DMesh.elements, &odd, mlMaterialList->first, 3);
    odd->id = 77;
    MeshNode* n = me3DMesh.nodes.first;
    for (int i = 0; i < 3; ++i, n = n->next) odd->nodes[i] = n;
    const std::string p = scratch_.file("bad.3dm");
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the save is tried and can be compared afterwards.
    std::ofstream(p) << "old\n";
    EXPECT_FALSE(fwWriteFemwaterGeometry(p.c_str()));
    ASSERT_EQ(messages_.all().size(), 1u);
    EXPECT_EQ(messages_.all()[0].first, mkStop);
    EXPECT_NE(messages_.all()[0].second.find("element 77"), std::string::npos);
    EXPECT_EQ(slurp(p), "old\n");
}

TEST_F(FemwaterGeometryFile, UnwritableFolderIsReported) {
    box(1, 1, 1);
    // The folder is never created, so opening the file fails and the system's own error text ends
    // up in the message.
    const std::string p = scratch_.file("missing/x.3dm");
    EXPECT_FALSE(fwWriteFemwaterGeometry(p.c_str()));
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.all().back().second, "Error: Could not write the file " + p + ": No such file or directory.  No file was made.");
}

TEST_F(FemwaterGeometryFile, FailedReadLeavesNoMeshAndAFreshModel) {
    box(1, 1, 1);
    // A head condition of the old model must not survive the failed read.
    boundaryNodes()[0]->headCondition = constant(5.0);
    const std::string p = scratch_.file("broken.3dm");
    // The tetrahedron names node 99, but the GN cards give only nodes 1 to 3.
    std::ofstream(p, std::ios::binary) << "3DFEMGEO\nGE4 1 1 2 3 99 1\nGN 1 0 0 0\nGN 2 1 0 0\nGN 3 0 1 0\n";
    std::FILE* f = std::fopen(p.c_str(), "rb");
    ASSERT_TRUE(f);
    // Called directly because readBack would first delete the old mesh and reset the model, which
    // here has to come from the read itself.
    const int stopped = daRead3DMeshData(f, "broken.3dm");
    if (stopped) std::fclose(f);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(me3DMesh.nodes.first, nullptr);
    EXPECT_EQ(me3DMesh.elements.first, nullptr);
    EXPECT_EQ(me3DMesh.boundaryNodes, nullptr);
    // The head series list must exist again but be empty, as in a new model.
    ASSERT_NE(fwHeadSeries, nullptr);
    EXPECT_EQ(fwHeadSeries->head, nullptr);
}

}  // namespace
}  // namespace geometry_file_test

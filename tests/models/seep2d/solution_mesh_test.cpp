// The solution-mesh file.
#include "seep2d_fixture.h"

using seeptest::Seep2D;

namespace {

const char* const kHead =
    "seepsolmesh\n1\n1 2 3 4\n2\n1e-5 2e-5\n3e-5 4e-5\n125.5\nTitle here  \n7 0 %d PLNE F 2.5 9.81\n"
    "5 0 0 0 0 0 0 0\n6 1 0 0 0 0 0 0\n7 1 1 0 0 0 0 0\n8 0 1 0 0 0 0 0\n9 0 0 0 0 0 0 0\n10 2 0 0 0 0 0 0\n"
    "11 0 0.001 0 0 0 0 0\n";

// Reads the file as Read Simulation does: the first line, then the rest.
int readSolutionMesh(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    char first[64];
    if (!file || !std::fgets(first, sizeof first, file)) return -1;
    return spiReadSeep2DSolutionMesh(file, path.c_str());
}

TEST(SolutionMesh, NormalisesTheCornersAndDeletesInvertedElements) {
    Seep2D f;
    // Rows 1 to 4 write the triangle 5, 6, 7 with its repeated corner in each of the four possible
    // places; row 5 is a real quadrilateral. Row 6 is a sliver with an area of 0.001, yet it turns
    // the right way and must stay. Rows 7 and 8 run clockwise.
    const char* elements =
        "1 5 5 6 7 1\n2 5 6 6 7 1\n3 5 6 7 5 1\n4 5 6 7 7 1\n5 5 6 7 8 2\n6 9 10 11 11 1\n7 5 7 6 6 1\n8 5 8 7 6 1\n";
    const std::string path = f.scratch.write("s.sol", gnFormatText(kHead, 8) + elements);
    const int materialsBefore = mlMaterialList->count;
    ASSERT_EQ(readSolutionMesh(path), 0) << ::testing::PrintToString(f.log.texts());
    EXPECT_EQ(mlMaterialList->count, materialsBefore + 2);
    EXPECT_DOUBLE_EQ(spBaseMaterial()->seepK2, 4e-5);
    EXPECT_DOUBLE_EQ(seep2dModel.totalFlowrate, 125.5);
    EXPECT_STREQ(seep2dModel.title, "Title here");
    EXPECT_DOUBLE_EQ(seep2dModel.datum, 2.5);
    EXPECT_DOUBLE_EQ(seep2dModel.unitWeight, 9.81);
    const auto kept = seeptest::elementsInOrder();
    const std::vector<std::vector<int>> want = {{5, 6, 7}, {5, 6, 7}, {5, 6, 7}, {5, 6, 7}, {5, 6, 7, 8}, {9, 10, 11}};
    ASSERT_EQ(kept.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        std::vector<int> ids;
        for (int k = 0; k < kept[i]->nodeCount; ++k) ids.push_back(kept[i]->nodes[k]->id);
        EXPECT_EQ(ids, want[i]) << "element " << kept[i]->id;
    }
    // One message for all of them.
    EXPECT_EQ(f.log.texts(), (std::vector<std::string>{"2 inverted elements were deleted (7, 8)."}));
    EXPECT_EQ(me2DMesh.elements.count, 6);
    // Nodes keep the ids of the file and are not renumbered from 1.
    EXPECT_EQ(me2DMesh.nodes.maxId, 11);
    EXPECT_EQ(me2DMesh.nodes.first->id, 5);
}

TEST(SolutionMesh, RefusesBrokenFilesAndLeavesAnEmptyMesh) {
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        {"missing node", gnFormatText(kHead, 1) + "1 5 6 99 99 1\n", "element 1 names node 99"},
        {"early end", gnFormatText(kHead, 3) + "1 5 6 7 7 1\n", "line 18: the file ends before the end of its elements"},
        {"no counts", "seepsolmesh\n", "line 2: the file ends before"},
        {"garbage", "seepsolmesh\n\x01\x02\xff\n", "is not a count"},
    };
    for (const Case& c : cases) {
        Seep2D f;
        const std::string path = f.scratch.write("bad.sol", c.text);
        EXPECT_EQ(readSolutionMesh(path), 1) << c.name;
        EXPECT_TRUE(f.hasText(c.said)) << c.name << ": " << ::testing::PrintToString(f.log.texts());
        // In the first two cases the nodes stand before the error, so a null head rules out a
        // half-read mesh.
        EXPECT_EQ(me2DMesh.nodes.first, nullptr) << c.name;
        EXPECT_EQ(me2DMesh.elements.first, nullptr) << c.name;
    }
}

}  // namespace

namespace {

// Every truncation and a run of byte changes of both kinds of file: a read
// either succeeds or leaves nothing behind, and never crashes.
TEST(Seep2DReaders, SurviveTruncatedAndChangedFiles) {
    // The first byte of each corpus file is not part of the text and is dropped. substr(1) throws
    // on an empty string, so the assertions below catch a file of one byte.
    const std::string geometry = seeptest::slurp(std::string(ZUV_TEST_SOURCE_DIR) + "/../../fuzz/corpus/cardfiles/seep2d_geometry").substr(1);
    const std::string solution =
        seeptest::slurp(std::string(ZUV_TEST_SOURCE_DIR) + "/../../fuzz/corpus/cardfiles/seep2d_solution_mesh").substr(1);
    ASSERT_FALSE(geometry.empty());
    ASSERT_FALSE(solution.empty());
    std::vector<std::pair<bool, std::string>> inputs;
    for (std::size_t n = 0; n < geometry.size(); n += 3) inputs.emplace_back(true, geometry.substr(0, n));
    for (std::size_t n = 0; n < solution.size(); n += 3) inputs.emplace_back(false, "seepsolmesh\n" + solution.substr(0, n));
    // A fixed seed makes each run test the same 200 changed files.
    unsigned seed = 12345;
    for (int i = 0; i < 200; ++i) {
        std::string changed = i % 2 ? geometry : "seepsolmesh\n" + solution;
        for (int k = 0; k < 4; ++k) {
            // Unsigned overflow wraps, so the sequence is well defined. Bits 8 and up pick the
            // position and the top eight bits give the new byte; the same position may be hit
            // twice.
            seed = seed * 1103515245u + 12345u;
            changed[(seed >> 8) % changed.size()] = static_cast<char>(seed >> 24);
        }
        inputs.emplace_back(i % 2, changed);
    }
    for (const auto& [isGeometry, text] : inputs) {
        Seep2D f;
        const std::string path = f.scratch.write("any", text);
        int result = 0;
        if (isGeometry) {
            result = f.read(path);
        } else {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            char first[64];
            if (!std::fgets(first, sizeof first, file)) {
                std::fclose(file);
                continue;
            }
            result = spiReadSeep2DSolutionMesh(file, path.c_str());
        }
        // A changed file may still be valid, so success is accepted without a look at the mesh.
        if (result != 0) {
            EXPECT_EQ(me2DMesh.nodes.first, nullptr);
            EXPECT_EQ(seep2dModel.fluxStrings, nullptr);
        }
    }
}

}  // namespace

/*
 * Writes small 2D and 3D mesh files of text cards to a scratch directory, reads them into the
 * global meshes me2DMesh and me3DMesh, and checks the nodes, elements, data sets and messages that
 * result. The write helpers save a global mesh and return the file's text, so round trips are
 * compared as strings. Messages go to a vector shared by all tests, which the fixture empties at
 * the start and tests with several cases empty again between them. The read helpers free the
 * global mesh before reading, and the fixture frees both meshes before it gives up the test's
 * materials.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/temp_directory.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_file.h"
#include "support/dataset_scratch.h"
#include "foundation/messages.h"
#include "support/own_materials.h"

namespace {

// At namespace scope because the presenter lambda in SetUp captures nothing and still has to
// append to it.
std::vector<std::string> messages;

// Boundary lists go first because they point at nodes, and the node-to-element links are cleared
// while both ends exist. It also runs on a mesh that holds nothing, as on the first read of a
// test.
void freeMesh(Mesh& mesh) {
    bdFreeMeshboundaryList(&mesh.boundaryNodes, &mesh.boundaryFaces, 0);
    noClearNodeElementLinks(&mesh.nodes);
    mlFreeMaterialzoneList(&mesh.materialZones, &mesh.zoneCount);
    elFreeElementList(&mesh.elements);
    noFreeNodeList(&mesh.nodes);
    meClearMesh(&mesh);
}

// Gives a test its own materials, scratch directory and captured messages. A test that builds a
// mesh without the read helpers can rely on TearDown to free it, as long as it uses one of the two
// global meshes.
class MeshFile : public ::testing::Test {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        meshConnect();
        materials_.emplace();
        messages.clear();
        previous_ = gnSetMessagePresenter([](int, const char* text) { messages.push_back(text); });
    }
    void TearDown() override {
        // The presenter is put back before the meshes are freed, so whatever is reported from here
        // on no longer lands in messages.
        gnSetMessagePresenter(previous_);
        freeMesh(me2DMesh);
        freeMesh(me3DMesh);
        // Last, since the elements freed above hold pointers to the test's materials.
        materials_.reset();
    }
    std::string path(const char* name) const { return (scratch_.path() / name).string(); }
    std::string writeFile(const char* name, const std::string& text) const { return scratch_.write(name, text); }
    static std::string slurp(const std::string& p) { return zuvtest::readWholeFile(p); }
    // Returns true for a complete read. The reader gets the bare name "mesh.2dm" beside the open
    // file, and that name, not the scratch path, is what the expected messages start with.
    bool read2D(const std::string& text) {
        freeMesh(me2DMesh);
        const std::string p = writeFile("mesh.2dm", text);
        DaFile file(std::fopen(p.c_str(), "r"));
        return daRead2DMeshData(file.get(), "mesh.2dm");
    }
    // The result has the opposite sense to read2D: 0 is a complete read, nonzero a stopped one.
    // Who closes the file depends on it too.
    int read3D(const std::string& text) {
        freeMesh(me3DMesh);
        const std::string p = writeFile("mesh.3dm", text);
        std::FILE* file = std::fopen(p.c_str(), "r");
        const int stopped = daRead3DMeshData(file, "mesh.3dm");
        if (stopped) std::fclose(file);  // closed by the reader after a complete read
        return stopped;
    }
    std::string write2D() {
        const std::string p = path("out.2dm");
        // EXPECT, not ASSERT: the ASSERT macros return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(daWrite2DMeshData(p.c_str()));
        return slurp(p);
    }
    std::string write3D() {
        const std::string p = path("out.3dm");
        EXPECT_TRUE(daWrite3DMeshData(p.c_str()));
        return slurp(p);
    }
    // Linear search by id, null when the id is absent; the callers that look up nodes they are
    // unsure of assert on the result first.
    static MeshNode* node(Mesh& mesh, int id) {
        for (MeshNode* n = mesh.nodes.first; n; n = n->next)
            if (n->id == id) return n;
        return nullptr;
    }

    zuvtest::DataSetScratch scratch_;
    GnMessagePresenter previous_ = nullptr;
};

// Out of id order, a quadratic triangle whose midside node 5 is given far
// from its place and whose midsides 4 and 6 have no ND card, a hidden
// element.
const char* const k2DInput =
    "MESH2D\n"
    "E6T 2 1 5 2 6 3 4 3\n"
    "e3t 1 1 2 3 1\n"
    "ND 3 1 1 0\n"
    "nd 1 0 0 0\n"
    "ND 2 1.0 0 2\n"
    "ND 5 9 9 9\n"
    "HIDDEN\n"
    "1 0\n";

// What k2DInput becomes when saved. Elements and nodes are sorted by id, and midside nodes 4, 5
// and 6 get no ND card because their place follows from the corners. The flags move with their
// elements: the input's "1 0" was in file order, element 2 then element 1, and turns into "0 1" in
// id order.
const char* const k2DExpected =
    "MESH2D\n"
    "E3T     1     1     2     3     1\n"
    "E6T     2     1     5     2     6     3     4     3\n"
    "ND     1 0e+00 0e+00 0e+00\n"
    "ND     2 1e+00 0e+00 2e+00\n"
    "ND     3 1e+00 1e+00 0e+00\n"
    "HIDDEN\n"
    "0 1 \n";

TEST_F(MeshFile, TwoDMeshReadsMidsidesAtTheirCornersAndWritesSortedCards) {
    ASSERT_TRUE(read2D(k2DInput));
    EXPECT_EQ(me2DMesh.elements.count, 2);
    EXPECT_EQ(me2DMesh.nodes.count, 6);
    // Midsides lie halfway between the corners beside them on the E6T card, in z as well. Node 5
    // is between node 1 at (0, 0, 0) and node 2 at (1, 0, 2), giving (0.5, 0, 1), so its own card
    // with 9 9 9 has no effect. Nodes 6 and 4 are made from the element card alone.
    struct Mid {
        int id;
        double x, y, z;
    } mids[] = {{5, 0.5, 0, 1}, {6, 1, 0.5, 1}, {4, 0.5, 0.5, 0}};
    for (const Mid& m : mids) {
        SCOPED_TRACE(m.id);
        MeshNode* n = node(me2DMesh, m.id);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->midside, 1);
        EXPECT_DOUBLE_EQ(n->x, m.x);
        EXPECT_DOUBLE_EQ(n->y, m.y);
        EXPECT_DOUBLE_EQ(n->z, m.z);
    }
    EXPECT_EQ(node(me2DMesh, 2)->midside, 0);
    // File order: the element read first heads the list.
    EXPECT_EQ(me2DMesh.elements.first->id, 2);
    EXPECT_EQ(me2DMesh.elements.first->visible, 1);
    EXPECT_EQ(me2DMesh.elements.first->next->visible, 0);
    EXPECT_EQ(me2DMesh.elements.first->material->id, 3);
    EXPECT_EQ(me2DMesh.elements.maxId, 2);
    EXPECT_EQ(me2DMesh.nodes.maxId, 6);
    // Materials 3 and 1, one zone for each.
    EXPECT_EQ(me2DMesh.zoneCount, 2);
    // The file names no data set; the reader makes the elevation one and maps it.
    ASSERT_NE(me2DMesh.nodes.scalarDataSets.mapped, nullptr);
    EXPECT_EQ(me2DMesh.nodes.scalarDataSets.mapped->name, "elevation");
    EXPECT_EQ(write2D(), k2DExpected);
    EXPECT_TRUE(messages.empty());

    // Read back, written again: the same file.
    ASSERT_TRUE(read2D(k2DExpected));
    // Now none of the three midside nodes has a card, and the count is still 6 because the E6T
    // card brings them back.
    EXPECT_EQ(me2DMesh.nodes.count, 6);
    EXPECT_EQ(write2D(), k2DExpected);
}

TEST_F(MeshFile, VisibilityLinesHoldFortyFlags) {
    // A strip of triangles: each shares its inner edges with its neighbours.
    std::string text = "MESH2D\n";
    // Triangle i uses nodes i, i + 1 and i + 2, so 41 triangles need 43 nodes. No edge borders
    // more than two of them, which the reader would refuse.
    for (int i = 1; i <= 43; ++i) text += "ND " + std::to_string(i) + " " + std::to_string(i / 2) + " " + std::to_string(i % 2) + " 0\n";
    for (int i = 1; i <= 41; ++i)
        text += "E3T " + std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(i + 1) + " " +
                std::to_string(i + 2) + " 1\n";
    text += "HIDDEN\n";
    // All 44 flags stand on one input line, so reading is not bound to the 40 per line that the
    // writer keeps to.
    for (int i = 1; i <= 41; ++i) text += i == 7 ? "0 " : "1 ";
    text += "1 1 1\n";  // flags beyond the elements are ignored
    ASSERT_TRUE(read2D(text));
    EXPECT_TRUE(messages.empty());
    const std::string written = write2D();
    // Skips the 7 characters of "HIDDEN" and its line end, leaving just the flag lines.
    const auto block = written.substr(written.find("HIDDEN\n") + 7);
    // Element 7 is the hidden one. Flags 1 to 40 fill the first line and flag 41 goes alone on the
    // second; a space follows each flag, the last of a line included.
    std::string first = "1 1 1 1 1 1 0 ";
    for (int i = 8; i <= 40; ++i) first += "1 ";
    EXPECT_EQ(block, first + "\n1 \n");
}

TEST_F(MeshFile, TooFewVisibilityFlagsLeaveEveryElementVisible) {
    // One flag for two elements. The 0 would hide the first element, but a short list is dropped
    // whole and not applied as far as it goes. The file also has no MESH2D line, which the reader
    // accepts.
    ASSERT_TRUE(read2D("ND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 1 1 0\nE3T 1 1 2 3 1\nE3T 2 2 4 3 1\nHIDDEN\n0\n"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "The number of visibility flags does not match the number of elements.  All elements will be visible.");
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) EXPECT_EQ(e->visible, 1);
}

TEST_F(MeshFile, EmptyFilesAndEmptyMeshes) {
    // An empty file counts as a complete read: no nodes, no message, yet a mapped data set exists.
    ASSERT_TRUE(read2D(""));
    EXPECT_EQ(me2DMesh.nodes.count, 0);
    EXPECT_NE(me2DMesh.nodes.scalarDataSets.mapped, nullptr);
    EXPECT_TRUE(messages.empty());
    const std::string p = path("empty.2dm");
    EXPECT_FALSE(daWrite2DMeshData(p.c_str()));
    EXPECT_EQ(messages, std::vector<std::string>{"There is nothing to save."});
    // The writer turns an empty mesh down without leaving a file behind.
    EXPECT_FALSE(std::filesystem::exists(p));
}

TEST_F(MeshFile, BadTwoDFilesStopWithTheLineAndLeaveNoMesh) {
    const std::string nodes = "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\n";
    struct Case {
        const char* tail;
        const char* message;
    } cases[] = {
        {"E3T 1 1 2 3\n", "mesh.2dm, line 5: An element of 3 nodes needs 5 numbers"},
        {"E4Q 1 1 2 3 4 1\n", "mesh.2dm, line 5: Element 1 uses node 4, which the file does not define."},
        {"E6T 1 1 4 2 5 7 6 1\n", "mesh.2dm, line 5: Element 1 uses node 7"},
        {"ND 2 5 5 5\nE3T 1 1 2 3 1\n", "mesh.2dm, line 5: Node id 2 is defined twice."},
        {"ND 0 5 5 5\n", "mesh.2dm, line 5: Node id 0 is below 1."},
        {"ND 4 5 5\n", "mesh.2dm, line 5: A node needs its id and its x, y and z."},
    };
    // In the E6T case nodes 4, 5, 6 and 7 all lack cards. The first three are midsides, which the
    // reader makes itself; 7 is a corner, and so it is the one named.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        messages.clear();
        EXPECT_FALSE(read2D(nodes + c.tail));
        EXPECT_EQ(me2DMesh.nodes.count, 0);
        EXPECT_EQ(me2DMesh.elements.count, 0);
        EXPECT_EQ(me2DMesh.nodes.first, nullptr);
        ASSERT_EQ(messages.size(), 1u);
        // rfind with position 0 tests for a prefix, so the table may give just the start of a
        // message.
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
    }
}

// Numbers that cannot be used and elements that break the neighbour rules
// stop the read at their line, naming the field; no mesh is left.
TEST_F(MeshFile, RefusedNumbersAndTopologyNameTheLineAndField) {
    struct Case {
        bool is3D;
        std::string text;
        std::string message;
    };
    std::vector<Case> cases;
    const std::string nodes2D = "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 1 1 0\nND 5 2 0 0\n";  // lines 1-6
    const std::string nodes3D =
        "MESH3D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 0 0 1\nND 5 0 0 -1\nND 6 1 1 1\n";  // lines 1-7
    for (bool is3D : {false, true})
        for (int k = 0; k < 3; ++k)
            for (const char* bad : {"nan", "inf", "-inf"}) {
                std::string xyz[3] = {"0.5", "0.5", "0.5"};
                xyz[k] = bad;
                cases.push_back({is3D, (is3D ? nodes3D : nodes2D) + "ND 9 " + xyz[0] + " " + xyz[1] + " " + xyz[2] + "\n",
                                 std::string(is3D ? "mesh.3dm, line 8: " : "mesh.2dm, line 7: ") + "xyz"[k] +
                                     " of node 9 is \"" + bad + "\", not a finite number."});
            }
    // 2147483648 is one above the largest 32-bit int. 4294967297 is 2^32 + 1, which would become a
    // plausible 1 if it were cut to 32 bits, so the range has to be checked on the full number.
    for (const char* big : {"2147483648", "4294967297"}) {
        const std::string range = std::string(" is ") + big + ", outside -2147483648 to 2147483647.";
        cases.push_back({false, nodes2D + "E3T " + big + " 1 2 3 1\n", "mesh.2dm, line 7: the element id" + range});
        cases.push_back({false, nodes2D + "E3T 1 1 " + big + " 3 1\n", "mesh.2dm, line 7: node 2 of element 1" + range});
        cases.push_back({false, nodes2D + "E3T 1 1 2 3 " + big + "\n", "mesh.2dm, line 7: the material of element 1" + range});
        cases.push_back({false, nodes2D + "ND " + big + " 0 0 0\n", "mesh.2dm, line 7: the node id" + range});
        cases.push_back({true, nodes3D + "E4T 1 1 2 3 " + big + " 1\n", "mesh.3dm, line 8: node 4 of element 1" + range});
    }
    // strtod would take 1.5 from "1.5e" and stop at the e, so what is left over after the number
    // must be looked at as well.
    cases.push_back({false, nodes2D + "ND 9 1.5e 0 0\n", "mesh.2dm, line 7: x of node 9 is \"1.5e\", not a complete number."});
    cases.push_back({false, nodes2D + "ND 9 0 0 1.5e+\n", "mesh.2dm, line 7: z of node 9 is \"1.5e+\", not a complete number."});
    cases.push_back({false, nodes2D + "E3T 1 1 2 2 1\n", "mesh.2dm, line 7: Element 1 uses node 2 twice."});
    cases.push_back({false, nodes2D + "E6T 1 1 4 2 4 3 6 1\n", "mesh.2dm, line 7: Element 1 uses node 4 twice."});
    // The same three nodes from another starting corner: the comparison is by set of nodes, not by
    // their order on the card.
    cases.push_back({false, nodes2D + "E3T 1 1 2 3 1\nE3T 2 3 1 2 1\n",
                     "mesh.2dm, line 8: Element 2 has the same nodes as element 1."});
    // Edge 2-3 belongs to all three triangles; the first two are allowed and the third is named.
    cases.push_back({false, nodes2D + "E3T 1 1 2 3 1\nE3T 2 2 4 3 1\nE3T 3 3 2 5 1\n",
                     "mesh.2dm, line 9: Element 3 is the third element on the edge from node 3 to node 2; an edge "
                     "borders at most two."});
    cases.push_back({false, nodes2D + "E3T 1 1 2 3 1\nE3T 2 2 4 3 1\nHIDDEN\n1 x\n",
                     "mesh.2dm, line 10: the visibility flag of element 2 is \"x\", not a number."});
    cases.push_back({true, nodes3D + "E4T 1 1 2 3 4 1\nE4T 2 1 3 2 4 1\n",
                     "mesh.3dm, line 9: Element 2 has the same nodes as element 1."});
    // The three tetrahedra stand on the face of nodes 1, 2 and 3, with tips 4, 5 and 6.
    cases.push_back({true, nodes3D + "E4T 1 1 2 3 4 1\nE4T 2 1 3 2 5 1\nE4T 3 2 1 3 6 1\n",
                     "mesh.3dm, line 10: Element 3 is the third element on a face of nodes 2, 3 and 1; a face borders "
                     "at most two."});
    cases.push_back({true, nodes3D + "E6W 1 1 2 3 4 4 6 1\n", "mesh.3dm, line 8: Element 1 uses node 4 twice."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        if (c.is3D) {
            EXPECT_EQ(read3D(c.text), 1);
        } else {
            EXPECT_FALSE(read2D(c.text));
        }
        const Mesh& mesh = c.is3D ? me3DMesh : me2DMesh;
        EXPECT_EQ(mesh.nodes.count, 0);
        EXPECT_EQ(mesh.elements.count, 0);
        // Whole-vector equality: exactly one message and the full text, unlike the prefix test
        // above.
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }

    // Sound neighbours are read as before: two tetrahedra on one face, two
    // hexahedra on one face, quadratic triangles sharing a corner edge.
    messages.clear();
    ASSERT_EQ(read3D(nodes3D + "E4T 1 1 2 3 4 1\nE4T 2 1 3 2 5 1\n"), 0);
    EXPECT_EQ(me3DMesh.elements.count, 2);
    std::string hexes = "MESH3D\n";
    // A 3 x 2 x 2 grid: node i + 1 has x = i % 3, y = (i / 3) % 2 and z = i / 6. The two hexahedra
    // share the face of nodes 2, 5, 8 and 11.
    for (int i = 0; i < 12; ++i)
        hexes += "ND " + std::to_string(i + 1) + " " + std::to_string(i % 3) + " " + std::to_string((i / 3) % 2) + " " +
                 std::to_string(i / 6) + "\n";
    hexes += "E8H 1 1 2 5 4 7 8 11 10 1\nE8H 2 2 3 6 5 8 9 12 11 1\n";
    ASSERT_EQ(read3D(hexes), 0);
    EXPECT_EQ(me3DMesh.elements.count, 2);
    // Corners are the first, third and fifth nodes: 1, 3, 5 and 3, 7, 5. The common edge 3-5 uses
    // midside 4 in both elements, and the even-numbered nodes need no cards.
    ASSERT_TRUE(read2D("ND 1 0 0 0\nND 3 2 0 0\nND 5 0 2 0\nND 7 2 2 0\n"
                       "E6T 1 1 2 3 4 5 6 1\nE6T 2 3 8 7 9 5 4 1\n"));
    EXPECT_EQ(me2DMesh.elements.count, 2);
    // The streamed front() is evaluated only when the expectation fails, and then messages has an
    // entry.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Elements around one node share their smallest node id, which the
// topology check counts them by: a fan of triangles is read, and a repeated
// or third element in it is named as anywhere else; elements of other
// sizes never count as the same nodes.
TEST_F(MeshFile, FansAndMixedSizesAreCheckedAlike) {
    std::string fan = "ND 1 0 0 0\nND 400 5 5 0\n";
    constexpr int kBlades = 300;
    // Rim nodes 2 to 302, one more than there are blades. The last angle is 300 * 0.02 = 6
    // radians, short of a full turn, so the fan stays open.
    for (int i = 0; i <= kBlades; ++i)
        fan += "ND " + std::to_string(i + 2) + " " + std::to_string(std::cos(i * 0.02)) + " " +
               std::to_string(std::sin(i * 0.02)) + " 0\n";
    for (int i = 1; i <= kBlades; ++i)
        fan += "E3T " + std::to_string(i) + " 1 " + std::to_string(i + 1) + " " + std::to_string(i + 2) + " 1\n";
    const int firstElementLine = kBlades + 4;
    const std::string lastLine = ", line " + std::to_string(firstElementLine + kBlades) + ": ";
    const struct {
        std::string tail;
        std::string message;  // empty: read
    } cases[] = {
        {"", ""},
        {"E3T 301 7 1 6 1\n", "mesh.2dm" + lastLine + "Element 301 has the same nodes as element 5."},
        {"E3T 301 1 100 250 1\n", "mesh.2dm" + lastLine +
                                      "Element 301 is the third element on the edge from node 1 to node 100; an edge "
                                      "borders at most two."},
        // A quadrilateral on three corners of a triangle is no repeat of it.
        {"E4Q 301 1 2 3 400 1\n", ""},
        {"ND 401 5 6 0\nND 402 6 6 0\nND 403 6 5 0\nE4Q 301 400 401 402 403 1\nE4Q 302 402 400 401 403 1\n",
         "mesh.2dm, line " + std::to_string(firstElementLine + kBlades + 4) +
             ": Element 302 has the same nodes as element 301."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        messages.clear();
        EXPECT_EQ(read2D(fan + c.tail), c.message.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(me2DMesh.elements.count, kBlades + (c.tail.empty() ? 0 : 1));
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
        }
    }
}

TEST_F(MeshFile, SparseIdsAreReadAndHostileOnesRefused) {
    ASSERT_TRUE(read2D("ND 1000000 0 0 0\nND 7 1 0 0\nND 999999 0 1 0\nE3T 900000 1000000 7 999999 1\n"));
    ASSERT_EQ(me2DMesh.elements.count, 1);
    EXPECT_EQ(me2DMesh.elements.first->nodes[0]->id, 1000000);
    // Ids are written after a space and padded to five places, so longer ids widen the line but
    // stay apart.
    EXPECT_EQ(write2D(),
              "MESH2D\n"
              "E3T 900000 1000000     7 999999     1\n"
              "ND     7 1e+00 0e+00 0e+00\n"
              "ND 999999 0e+00 1e+00 0e+00\n"
              "ND 1000000 0e+00 0e+00 0e+00\n");

    // Data set values are stored by id: an id like this would ask for
    // gigabytes, so the file is refused.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"ND 1 0 0 0\nND 2000000000 1 0 0\n", "mesh.2dm, line 2: Node id 2000000000 is far above the number of nodes."},
        {"ND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE3T 2000000000 1 2 3 1\n",
         "mesh.2dm, line 4: Element id 2000000000 is far above the number of elements."},
        {"ND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nE6T 1 1 2000000000 2 4 3 5 1\n",
         "mesh.2dm, line 4: Node id 2000000000 is far above the number of nodes."},
    };
    // The limit is relative: the ids near a million above pass with three nodes, two billion does
    // not. In the last case the id belongs to a midside node without a card, so the element's line
    // is named.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        EXPECT_FALSE(read2D(c.text));
        EXPECT_EQ(me2DMesh.nodes.count, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
    }
}

// Node coordinates come back from a saved file to the last bit, however
// many digits they need.
TEST_F(MeshFile, SavedCoordinatesReadBackExactly) {
    // Values that show up lost digits or range: 0.1 and 1/3 have no finite binary form, 5e-324 is
    // the smallest positive double, and -0.30000000000000004 is a neighbour of -0.3.
    const double coords[3][3] = {{0.1, 1234567.891234567, -2.5e-7},
                                 {1.0 / 3.0, 5e-324, 6378137.000000001},
                                 {-0.30000000000000004, 1e300, 42.0}};
    std::string text;
    for (int n = 0; n < 3; ++n) {
        char line[200];
        // 17 significant digits are enough to read any double back unchanged, so a difference
        // found later does not come from this input text.
        std::snprintf(line, sizeof line, "ND %d %.17g %.17g %.17g\n", n + 1, coords[n][0], coords[n][1], coords[n][2]);
        text += line;
    }
    ASSERT_TRUE(read2D(text + "E3T 1 1 2 3 1\n"));
    const std::string saved = write2D();
    ASSERT_TRUE(read2D(saved));
    for (int n = 0; n < 3; ++n) {
        const MeshNode* m = node(me2DMesh, n + 1);
        ASSERT_NE(m, nullptr);
        // Exact comparison on purpose: EXPECT_DOUBLE_EQ would let a difference of a few last
        // places pass.
        EXPECT_EQ(m->x, coords[n][0]) << saved;
        EXPECT_EQ(m->y, coords[n][1]) << saved;
        EXPECT_EQ(m->z, coords[n][2]) << saved;
    }
}

TEST_F(MeshFile, SortingKeepsOrderedListsAndEveryRecord) {
    struct Case {
        std::vector<int> ids;
        std::vector<int> sorted;
    } cases[] = {
        {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
        {{1, 2, 2, 9}, {1, 2, 2, 9}},
        {{3, 1, 3, 2}, {1, 2, 3, 3}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        NodeList list{};
        noInitNodeList(&list);
        // Added back to front so that the list runs in the order of ids, which the check of the
        // unchanged head relies on.
        for (auto it = c.ids.rbegin(); it != c.ids.rend(); ++it) {
            MeshNode* n = nullptr;
            noNewNode(&list, &n);
            n->id = *it;
        }
        const MeshNode* firstBefore = list.first;
        // Preset to a nonzero value, so the 0 expected below proves that the sort sets it.
        int failed = 7;
        daSortNodesById(&list, &failed);
        EXPECT_EQ(failed, 0);
        std::vector<int> got;
        const MeshNode* prev = nullptr;
        for (const MeshNode* n = list.first; n; prev = n, n = n->next) {
            got.push_back(n->id);
            // The back links are checked too; a sort that relinked only next would still give the
            // right order.
            EXPECT_EQ(n->prev, prev);
        }
        EXPECT_EQ(got, c.sorted);
        // For input already in order the head must be the same node as before, not merely one with
        // the same id.
        if (c.ids == c.sorted) {
            EXPECT_EQ(list.first, firstBefore);
        }
        noFreeNodeList(&list);
    }
}

// An element of 7 nodes has no card of its own: it is written as E8H with 0 in the eighth place.
// The last node shows the number format, with no more digits than the value needs.
const char* const k3DExpected =
    "MESH3D\n"
    "E4T     1     1     2     3     4     2\n"
    "E8H     2     1     2     3     4     5     6     7     0     2\n"
    "ND     1 0e+00 0e+00 0e+00\n"
    "ND     2 1e+00 0e+00 0e+00\n"
    "ND     3 0e+00 1e+00 0e+00\n"
    "ND     4 0e+00 0e+00 1e+00\n"
    "ND     5 1e+00 1e+00 0e+00\n"
    "ND     6 1e+00 1e+00 1e+00\n"
    "ND     7 1.23456789e-05 -2.5e+00 1e+07\n";

TEST_F(MeshFile, ThreeDWriterPadsOtherElementsToEightNodes) {
    const double xyz[7][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 1, 1}, {1.23456789e-5, -2.5, 1e7}};
    std::vector<MeshNode*> nodes;
    for (int i = 6; i >= 0; --i) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->id = i + 1;
        n->x = xyz[i][0];
        n->y = xyz[i][1];
        n->z = xyz[i][2];
        nodes.insert(nodes.begin(), n);
    }
    std::uint8_t created = 0;
    Material* material = mlGetMaterialById(2, &created);
    for (int count : {7, 4}) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, material, count);
        e->id = count == 7 ? 2 : 1;
        // The nodes are not linked back to the elements here; the writer gets what it needs from
        // e->nodes.
        for (int i = 0; i < count; ++i) e->nodes[i] = nodes[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(write3D(), k3DExpected);
}

TEST_F(MeshFile, GeometryCardsReadAsMeshCardsAndSetTheTitles) {
    const std::string mesh = "MESH3D\nE4T 1 1 2 3 4 2\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 0 0 1\nHIDDEN\n0\n";
    ASSERT_EQ(read3D(mesh), 0);
    const std::string fromMesh = write3D();
    // The same mesh in geometry cards, GE4 for E4T and GN for ND, with carriage returns at the
    // line ends. Blanks or a tab before a title are dropped, the double space inside one is kept.
    // HIDDEN is accepted in lower case here, unlike the element and node cards tried below.
    ASSERT_EQ(read3D("T1   first title\r\nT2\tsecond  one\r\nT3 third\r\nGE4 1 1 2 3 4 2\r\nGN 1 0 0 0\r\n"
                     "GN 2 1 0 0\r\nGN 3 0 1 0\r\nGN 4 0 0 1\r\nhidden\r\n0\r\n"),
              0);
    EXPECT_EQ(write3D(), fromMesh);
    EXPECT_STREQ(daMeshTitles[0], "first title");
    EXPECT_STREQ(daMeshTitles[1], "second  one");
    EXPECT_STREQ(daMeshTitles[2], "third");
    EXPECT_EQ(me3DMesh.elements.first->visible, 0);
    EXPECT_TRUE(messages.empty());

    // The 3D cards are matched exactly: lower-case ones are not cards.
    ASSERT_EQ(read3D("e4t 1 1 2 3 4 2\nnd 1 0 0 0\nnd 2 1 0 0\nnd 3 0 1 0\nnd 4 0 0 1\n"), 0);
    EXPECT_EQ(me3DMesh.elements.count, 0);
    EXPECT_EQ(me3DMesh.nodes.count, 0);

    // A bad 3D file stops with the mesh deleted.
    EXPECT_EQ(read3D("E4T 1 1 2 3 9 2\nND 1 0 0 0\n"), 1);
    EXPECT_EQ(me3DMesh.elements.count, 0);
    EXPECT_EQ(me3DMesh.nodes.count, 0);
}

TEST_F(MeshFile, DataCardsReadTheirDataSetFilesAfterTheMesh) {
    // Three values per file, to match the three nodes of the mesh.
    writeFile("conc.dat", "SCALAR\nND 3\nTS 0.0\n1\n2\n3\n");
    writeFile("head.dat", "SCALAR\nND 3\nTS 0.0\n4\n5\n6\n");
    // The first DATA card stands before the nodes its values belong to, so its file can be read
    // only once the mesh is there. One path is quoted and one is not, and the card name is taken
    // in either case.
    const std::string text = "MESH2D\nDATA \"" + path("conc.dat") + "\"\nE3T 1 1 2 3 1\nND 1 0 0 0\nND 2 1 0 0\n" +
                             "ND 3 0 1 0\ndata " + path("head.dat") + "\n";
    ASSERT_TRUE(read2D(text));
    std::vector<std::string> names;
    for (const DataSet* d = me2DMesh.nodes.scalarDataSets.first; d; d = d->next) names.push_back(d->name);
    // Elevation comes first, then the files in the order of their cards, named without the
    // extension.
    EXPECT_EQ(names, (std::vector<std::string>{"elevation", "conc", "head"}));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(MeshFile, AMeshLeftInPlaceIsReplacedNotMixedIn) {
    ASSERT_TRUE(read2D(k2DExpected));
    const std::string p = writeFile("small.2dm", "ND 9 0 0 0\nND 8 1 0 0\nND 7 0 1 0\nE3T 4 9 8 7 1\n");
    // Calls the reader directly, since read2D would free the old mesh and hide whether the reader
    // replaces it.
    DaFile file(std::fopen(p.c_str(), "r"));
    ASSERT_TRUE(daRead2DMeshData(file.get(), "small.2dm"));
    EXPECT_EQ(me2DMesh.nodes.count, 3);
    EXPECT_EQ(me2DMesh.elements.count, 1);
}

TEST_F(MeshFile, WritersReportFilesThatCannotBeCreated) {
    ASSERT_TRUE(read2D(k2DExpected));
    const std::string p = path("missing/dir/out.2dm");
    EXPECT_FALSE(daWrite2DMeshData(p.c_str()));
    // The 3D mesh is empty in this test, yet the 3D writer is expected to report the path, not
    // that there is nothing to save.
    EXPECT_FALSE(daWrite3DMeshData(p.c_str()));
    EXPECT_EQ(messages, std::vector<std::string>(2, "Error: Could not write the file " + p + ": No such file or directory.  No file was made."));
}

}  // namespace

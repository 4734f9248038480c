// The geometry file: what is written, what reads back, and the files that
// must be refused.
#include <cmath>
#include <cstring>

#include "seep2d_fixture.h"

using seeptest::Seep2D;

namespace {

// Six nodes, a quadrilateral of material 1 and two triangles of material 3
// (no material 2), a head, a flow rate, maybe an exit face, and a flux
// string along the bottom.
struct Sample {
    // Indexed by node id, so n[1] to n[6] are used and n[0] stays null.
    MeshNode* n[7] = {};
    void build(Seep2D& f, bool exitFace) {
        // Row 0 is a filler that keeps the index equal to the node id. The rows form two lines of
        // three nodes, ids 1 to 3 below and 4 to 6 above.
        const double xy[7][2] = {{0, 0}, {0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}};
        // The shifts of 0.125 and 0.5 are exact in binary and fit three decimals, so a coordinate
        // such as 10.125 survives the text file unchanged and can be compared without a tolerance.
        for (int i = 1; i <= 6; ++i) n[i] = f.node(i, xy[i][0] + 0.125, xy[i][1] - 0.5);
        Material* m1 = f.material(1);
        Material* m3 = f.material(3);
        // Each soil value has at most three significant digits, because the material row prints a
        // form such as 1.25e-05. A value with more digits would come back rounded and fail the
        // round trip.
        m1->seepK1 = 1.25e-5, m1->seepK2 = 2.5e-5, m1->seepAngle = 15.0;
        m1->seepKro = 0.125, m1->seepHo = 0.5, m1->vanGenuchtenAlpha = 0.0375, m1->vanGenuchtenN = 1.5;
        m3->seepK1 = 3.0e-4, m3->seepK2 = -4.5e+2, m3->seepAngle = -30.0;
        m3->seepKro = 0.25, m3->seepHo = 1.5, m3->vanGenuchtenAlpha = 0.125, m3->vanGenuchtenN = 2.75;
        // Corners run counterclockwise from the lower left. The triangles have three corners here,
        // while the file gives each element four, repeating the last: element 2 is written as 2 3
        // 6 6.
        f.element(1, {n[1], n[2], n[5], n[4]}, m1);
        f.element(2, {n[2], n[3], n[6]}, m3);
        f.element(3, {n[2], n[6], n[5]}, m3);
        spSetNodeBC(n[4], spHead, 12.5);
        spSetNodeBC(n[6], spFlowRate, -0.75);
        // The 3.0 is there to be lost: an exit face line ends after the coordinates, so the value
        // reads back as 0.
        if (exitFace) spSetNodeBC(n[5], spExitFace, 3.0);
        // The string covers nodes 1 to 3, which hold none of the conditions set above, so every
        // condition of the sample remains in place.
        f.fluxString({n[1], n[2], n[3]}, 0.25);
    }
};

// One combination of header settings, plus whether the sample gets an exit face. The exit face and
// the model type both influence what the reader puts into unconfined, so the fields cannot be
// combined freely.
struct ModelCase {
    int axisymmetric, unconfined, modelType, flowLines;
    bool exitFace;
};

// Holds no state of its own: each run builds its own Seep2D and Sample, and the parameter supplies
// the settings.
class GeometryRoundTrip : public ::testing::TestWithParam<ModelCase> {};

// Saves the sample twice, wipes the mesh, the materials and the settings, then reads the first
// file and compares. The wiping matters, since a setting left over in the global model would hide
// one that the reader failed to restore.
TEST_P(GeometryRoundTrip, ReadsBackWhatWasSavedAndSavesTheSameBytesTwice) {
    const ModelCase c = GetParam();
    Seep2D f;
    Sample s;
    s.build(f, c.exitFace);
    Seep2DModel& m = seep2dModel;
    // The trailing blanks are deliberate. The reader drops them, so the shorter title checked
    // later can come only from the file, although the title is not wiped in between.
    std::snprintf(m.title, sizeof m.title, "%s", "Dam section   ");
    m.axisymmetric = c.axisymmetric, m.unconfined = c.unconfined, m.modelType = c.modelType;
    m.computeFlowLines = static_cast<std::uint8_t>(c.flowLines);
    // Both numbers need no more than two decimals, which is the precision the header prints (0.00
    // and 62.40 in the fixed-column test).
    m.datum = -12.25, m.unitWeight = 9.81;
    const std::string path = f.scratch.file("a.s2d");
    ASSERT_TRUE(spWriteSeep2DGeometry(path.c_str())) << ::testing::PrintToString(f.log.texts());
    const std::string first = seeptest::slurp(path);
    // Nothing changes between the two saves, so a difference in the bytes would mean that saving
    // itself alters the model or depends on something outside it.
    ASSERT_TRUE(spWriteSeep2DGeometry(f.scratch.file("b.s2d").c_str()));
    EXPECT_EQ(first, seeptest::slurp(f.scratch.file("b.s2d")));

    f.clearMesh();
    // A new list replaces the old one, so materials 1 to 3 found after the read must have been
    // made by the reader. The order counts: the old list is deleted before its pointer is
    // overwritten.
    mlDeleteMaterialList();
    mlMaterialList = mlInitializeMaterialList();
    // Axisymmetric is flipped rather than zeroed, so it differs from the expected value in both
    // kinds of case.
    m.axisymmetric = 1 - c.axisymmetric, m.unconfined = 0, m.modelType = 0, m.computeFlowLines = 0;
    m.datum = m.unitWeight = 0.0;
    // The reader returns 0 for success and 1 for a refused file. The checks below index into the
    // mesh, so a failure has to stop the test here.
    ASSERT_EQ(f.read(path), 0) << ::testing::PrintToString(f.log.texts());

    EXPECT_STREQ(m.title, "Dam section");
    EXPECT_EQ(m.axisymmetric, c.axisymmetric);
    EXPECT_EQ(m.unconfined, c.unconfined);
    EXPECT_EQ(m.modelType, c.modelType);
    EXPECT_EQ(m.computeFlowLines, c.flowLines);
    EXPECT_DOUBLE_EQ(m.datum, -12.25);
    EXPECT_DOUBLE_EQ(m.unitWeight, 9.81);

    const auto nodes = seeptest::nodesInOrder();
    ASSERT_EQ(nodes.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(nodes[i]->id, i + 1);
        // Ids run along the lower line and then the upper one. For i = 4 this gives x = 10 * (4 %
        // 3) + 0.125 = 10.125 and y = 9.5.
        EXPECT_DOUBLE_EQ(nodes[i]->x, 10.0 * (i % 3) + 0.125);
        EXPECT_DOUBLE_EQ(nodes[i]->y, i < 3 ? -0.5 : 9.5);
    }
    // A node's id with the condition it should carry. The id is one-based, so the lookup below
    // subtracts one.
    struct Want {
        int node;
        int kind;
        double value;
    };
    // The flux has no code on the node lines; nodes 1 to 3 get it from the flux segments at the
    // end of the file. Node 2 belongs to both segments and still ends with the plain 0.25, not a
    // sum.
    std::vector<Want> want = {{1, spFlux, 0.25}, {2, spFlux, 0.25}, {3, spFlux, 0.25}, {4, spHead, 12.5},
                              {6, spFlowRate, -0.75}};
    if (c.exitFace) want.push_back({5, spExitFace, 0.0});
    for (const Want& w : want) {
        const Seep2DNodeBC* bc = nodes[w.node - 1]->seep2dBC;
        ASSERT_NE(bc, nullptr) << "node " << w.node;
        EXPECT_EQ(bc->kind, w.kind) << "node " << w.node;
        EXPECT_DOUBLE_EQ(bc->value, w.value) << "node " << w.node;
    }
    if (!c.exitFace) {
        // Without the exit face node 5 has code 0 and no flux line names it, so it must have no
        // record at all, not one with a zero value.
        EXPECT_EQ(nodes[4]->seep2dBC, nullptr);
    }

    const auto elements = seeptest::elementsInOrder();
    ASSERT_EQ(elements.size(), 3u);
    const std::vector<std::vector<int>> corners = {{1, 2, 5, 4}, {2, 3, 6}, {2, 6, 5}};
    const int materials[] = {1, 3, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(elements[i]->id, i + 1);
        // The count proves that the repeated fourth corner of a triangle is dropped on reading: 2
        // 3 6 6 gives three nodes again. It is asserted because the loop below indexes corners[i]
        // up to nodeCount.
        ASSERT_EQ(elements[i]->nodeCount, static_cast<int>(corners[i].size()));
        for (int k = 0; k < elements[i]->nodeCount; ++k) EXPECT_EQ(elements[i]->nodes[k]->id, corners[i][k]);
        EXPECT_EQ(elements[i]->material->id, materials[i]);
    }
    // The gap reads back as a material of its own.
    Material* gap = mlFindMaterialById(mlMaterialList, 2);
    // The header gives 3, the largest material id, not the number of materials used, so the file
    // has a row of zeros for id 2 and the reader makes a material from it.
    ASSERT_NE(gap, nullptr);
    EXPECT_STREQ(gap->name, "material_2");
    // After a read that brings materials, the base material is the one with the largest id, here
    // 3. A file with no materials leaves it alone, as the hand-made file shows.
    EXPECT_EQ(spBaseMaterial(), mlFindMaterialById(mlMaterialList, 3));
    const Material* m1 = mlFindMaterialById(mlMaterialList, 1);
    const Material* m3 = mlFindMaterialById(mlMaterialList, 3);
    EXPECT_DOUBLE_EQ(m1->seepK1, 1.25e-5);
    EXPECT_DOUBLE_EQ(m3->seepK2, -4.5e+2);
    EXPECT_DOUBLE_EQ(m3->seepAngle, -30.0);
    // The last two columns of a material row change meaning with the model type: type 1 stores
    // seepKro and seepHo there, type 2 the van Genuchten pair. Only the pair that belongs to the
    // saved type can be expected back.
    if (c.unconfined && c.modelType == 1) {
        EXPECT_DOUBLE_EQ(m1->seepKro, 0.125);
        EXPECT_DOUBLE_EQ(m3->seepHo, 1.5);
    }
    if (c.unconfined && c.modelType == 2) {
        EXPECT_DOUBLE_EQ(m1->vanGenuchtenAlpha, 0.0375);
        EXPECT_DOUBLE_EQ(m3->vanGenuchtenN, 2.75);
    }
    // The string of three reads back as two strings of two, newest first.
    EXPECT_EQ(seeptest::fluxIds(), (std::vector<std::vector<int>>{{2, 3}, {1, 2}}));
    // The count is the same before and after the split: one string of three nodes and two strings
    // of two both make two segments.
    EXPECT_EQ(spiCountFluxSegments(), 2);
}

// Only the first case is confined, and it has model type 0 and no exit face. An exit face or a
// nonzero model type makes the reader set unconfined to 1, so a confined case with either could
// not pass the comparison. The other three go through types 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(EveryModelType, GeometryRoundTrip,
                         ::testing::Values(ModelCase{0, 0, 0, 1, false}, ModelCase{1, 1, 0, 0, true},
                                           ModelCase{0, 1, 1, 1, true}, ModelCase{1, 1, 2, 1, true}));

// Pins the file byte by byte, which the round trip cannot do: a writer and reader that changed
// together would still agree there.
TEST(GeometryFile, WritesTheFixedColumns) {
    Seep2D f;
    Sample s;
    s.build(f, true);
    Seep2DModel& m = seep2dModel;
    std::snprintf(m.title, sizeof m.title, "%s", "T");
    // Type 1 puts seepKro and seepHo into the last two material columns, so material 1 ends in
    // 1.25e-01 and 5.00e-01.
    m.unconfined = 1, m.modelType = 1;
    const std::string path = f.scratch.file("c.s2d");
    ASSERT_TRUE(spWriteSeep2DGeometry(path.c_str()));
    // The header counts are 6 nodes, 3 elements, largest material id 3 and 2 flux segments. On the
    // node lines the code is 1 for a head, 2 for an exit face, -1 for a flow rate and 0 otherwise,
    // which includes the flux nodes. Datum and unit weight are not set here, so 0.00 and 62.40 are
    // what the fixture starts with.
    EXPECT_EQ(seeptest::slurp(path),
              "T\n"
              "    6    3    3    2 PLNE      0.00    F     62.40    1\n"
              "    1 1.25e-05  2.50e-05  1.50e+01  1.25e-01  5.00e-01\n"
              "    2       0.0       0.0       0.0       0.0       0.0\n"
              "    3 3.00e-04 -4.50e+02 -3.00e+01  2.50e-01  1.50e+00\n"
              "    1 0  0     0.125    -0.500\n"
              "    2 0  0    10.125    -0.500\n"
              "    3 0  0    20.125    -0.500\n"
              "    4 0  1     0.125     9.500    12.500\n"
              "    5 0  2    10.125     9.500\n"
              "    6 0 -1    20.125     9.500    -0.750\n"
              "    1    1    2    5    4    1\n"
              "    2    2    3    6    6    3\n"
              "    3    2    6    5    5    3\n"
              "    1    2     0.250\n"
              "    2    3     0.250\n");
}

// A node that left the flux condition breaks the segments on either side.
TEST(GeometryFile, WritesOnlySegmentsWhoseNodesBothCarryTheFlux) {
    Seep2D f;
    std::vector<MeshNode*> n;
    for (int i = 1; i <= 5; ++i) n.push_back(f.node(i, i, 0));
    f.fluxString(n, 1.0);
    // Five nodes in a row give the segments 1-2, 2-3, 3-4 and 4-5.
    EXPECT_EQ(spiCountFluxSegments(), 4);
    // A node holds one condition, so the head takes the place of the flux on node 3. Segments 2-3
    // and 3-4 drop out, and 1-2 and 4-5 remain.
    spSetNodeBC(n[2], spHead, 3.0);
    EXPECT_EQ(spiCountFluxSegments(), 2);
    // Freeing the record of node 1 removes segment 1-2 as well, which leaves 4-5.
    spFreeNodeBC(n[0]);
    EXPECT_EQ(spiCountFluxSegments(), 1);
}

// Decimals are given up one at a time until the number fits, and the exponent form is the last
// resort. In ten columns 1234567.126 keeps two decimals, -1234567.125 keeps one because of its
// sign, and 123456789 keeps just the point. -123456789. would need eleven, so it becomes
// -1.235E+08.
TEST(GeometryFile, FitsEveryValueInItsColumn) {
    struct Case {
        double value;
        int width, decimals;
        bool exponent;
        const char* text;
    } cases[] = {
        {1234567.126, 10, 3, false, "1234567.13"},  {-1234567.125, 10, 3, false, "-1234567.1"},
        {12345678.5, 10, 3, false, "12345678.5"},   {123456789.0, 10, 3, false, "123456789."},
        {-123456789.0, 10, 3, false, "-1.235E+08"}, {1.5e20, 10, 3, false, "1.5000E+20"},
        {0.0, 10, 3, false, "     0.000"},          {62.4, 10, 2, false, "     62.40"},
    };
    for (const Case& c : cases) {
        const std::string text = spiFitReal(c.value, c.width, c.decimals, c.exponent);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_LE(static_cast<int>(text.size()), c.width);
        // Fortran reads a number without a point as if its last digits were decimals: 123456789
        // under F10.3 would become 123456.789.
        EXPECT_NE(text.find('.'), std::string::npos) << "F input needs the point: " << text;
        // The margin is a thousandth of the value. -1.235E+08 is off by 43211, within the 123457
        // allowed, while for zero the margin is zero and the text must read back exactly.
        EXPECT_NEAR(std::strtod(text.c_str(), nullptr), c.value, std::fabs(c.value) * 1e-3);
    }
}

// Five-digit ids fill their five-character columns completely, so the numbers of an element line
// touch each other. The reader can split such a line only by column position, not by blanks.
TEST(GeometryFile, ReadsBackWideCoordinatesAndTheLargestIds) {
    Seep2D f;
    MeshNode* a = f.node(99999, 1234567.125, -7654321.5);
    MeshNode* b = f.node(99998, -1234567.0, 7654321.25);
    MeshNode* c = f.node(99997, 1234000.0, 7654000.0);
    f.element(99999, {a, b, c});
    spSetNodeBC(a, spHead, 2345678.5);
    const std::string path = f.scratch.file("wide.s2d");
    ASSERT_TRUE(spWriteSeep2DGeometry(path.c_str())) << ::testing::PrintToString(f.log.texts());
    f.clearMesh();
    ASSERT_EQ(f.read(path), 0) << ::testing::PrintToString(f.log.texts());
    const auto nodes = seeptest::nodesInOrder();
    ASSERT_EQ(nodes.size(), 3u);
    // The nodes were made in descending order and are expected in ascending order of id, so index
    // 0 is 99997 and index 2 is 99999.
    EXPECT_EQ(nodes[0]->id, 99997);
    EXPECT_EQ(nodes[2]->id, 99999);
    // The margins follow the decimals that fit into ten characters: two for 1234567.125, but one
    // for -7654321.5, where the sign takes a place.
    EXPECT_NEAR(nodes[2]->x, 1234567.125, 0.01);
    EXPECT_NEAR(nodes[2]->y, -7654321.5, 0.1);
    EXPECT_NEAR(nodes[1]->x, -1234567.0, 0.1);
    EXPECT_NEAR(nodes[2]->seep2dBC->value, 2345678.5, 0.01);
    ASSERT_NE(me2DMesh.elements.first, nullptr);
    EXPECT_EQ(me2DMesh.elements.first->id, 99999);
}

TEST(GeometryFile, RefusesWhatItsColumnsCannotHoldAndWritesNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; everything
        // they need comes through the fixture.
        void (*build)(Seep2D&);
        const char* said;
    } cases[] = {
        {"node id", [](Seep2D& f) { f.node(100000, 0, 0); }, "Node id 100000"},
        {"element id",
         [](Seep2D& f) {
             MeshNode *a = f.node(1, 0, 0), *b = f.node(2, 1, 0), *c = f.node(3, 0, 1);
             f.element(100000, {a, b, c});
         },
         "Element id 100000"},
        {"material id",
         [](Seep2D& f) {
             MeshNode *a = f.node(1, 0, 0), *b = f.node(2, 1, 0), *c = f.node(3, 0, 1);
             f.element(1, {a, b, c}, f.material(100000));
         },
         "largest material id 100000"},
        {"6-node element",
         [](Seep2D& f) {
             // A quadratic element has more corners than the four node columns of an element line,
             // so it is refused rather than cut short.
             std::vector<MeshNode*> n;
             for (int i = 1; i <= 6; ++i) n.push_back(f.node(i, i, i * i));
             f.element(7, n);
         },
         "Element 7 has 6 nodes"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the mesh and the logged messages of one refusal out of
        // the next.
        Seep2D f;
        c.build(f);
        const std::string path = f.scratch.file("x.s2d");
        EXPECT_FALSE(spWriteSeep2DGeometry(path.c_str())) << c.name;
        EXPECT_TRUE(f.hasText(c.said)) << c.name << ": " << ::testing::PrintToString(f.log.texts());
        // The refusal must leave no partly written file behind, so opening the path for reading
        // has to fail.
        EXPECT_FALSE(std::ifstream(path).good()) << c.name;
    }
}

TEST(GeometryFile, AsksAboutTheBandwidthOnlyAboveTwentyAndTheIdRule) {
    struct Case {
        int largestId, bandwidth;
        bool asks;
    } cases[] = {{50, 21, true}, {50, 20, false}, {60, 21, false}};
    for (const Case& c : cases) {
        Seep2D f;
        MeshNode* low = f.node(1, 0, 0);
        // The bandwidth is the largest difference of node ids within an element, plus one. Ids 1
        // and 21 give 20 + 1 = 21, so this node's id sets the value directly.
        MeshNode* high = f.node(c.bandwidth, 1, 0);
        MeshNode* top = f.node(2, 0, 1);
        // This node belongs to no element, so it raises the largest id without touching the
        // bandwidth. That separates the two halves of the rule: bandwidth 21 asks when the largest
        // id is 50, but not when it is 60.
        if (c.largestId > c.bandwidth) f.node(c.largestId, 5, 5);
        f.element(1, {low, high, top});
        ASSERT_EQ(spiComputeBandwidth(), c.bandwidth);
        // The recorder answers every question with Cancel.
        const std::string path = f.scratch.file("bw.s2d");
        const bool written = spWriteSeep2DGeometry(path.c_str());
        EXPECT_EQ(f.hasText("Bandwidth unusually high"), c.asks) << c.largestId << " " << c.bandwidth;
        // Cancel at the question stops the save, so a file is written exactly in the cases where
        // nothing is asked.
        EXPECT_EQ(written, !c.asks);
    }
}

TEST(GeometryFile, SavesNothingForAnEmptyMeshOrAnUncreatableFile) {
    Seep2D f;
    EXPECT_FALSE(spWriteSeep2DGeometry(f.scratch.file("e.s2d").c_str()));
    EXPECT_TRUE(f.hasText("There is nothing to save."));
    // One node is enough to get past the check for an empty mesh, so the second save fails at
    // creating the file instead.
    f.node(1, 0, 0);
    f.log.clear();
    const std::string p = f.scratch.file("no/such/folder/e.s2d");
    EXPECT_FALSE(spWriteSeep2DGeometry(p.c_str()));
    // The system's reason, not a guess at one.
    EXPECT_TRUE(f.hasText("Error: Could not write the file " + p + ": No such file or directory.  No file was made."))
        << ::testing::PrintToString(f.log.texts());
}

// Files the reader refuses: a Stop naming the file and line, and no half mesh.
TEST(GeometryFile, RefusesBrokenFilesAndLeavesAnEmptyMesh) {
    struct Case {
        const char* name;
        const char* text;
        const char* said;
    } cases[] = {
        {"ends in the nodes", "t\n    3    0    0    0  PLNE      0.00    F     62.40    0\n    1 0  0     0.000     0.000\n",
         "line 4: the file ends before its 3 nodes"},
        {"ends in the elements",
         "t\n3 1 0 0 PLNE 0 F 62.4 0\n1 0 0 0 0\n2 0 0 1 0\n3 0 0 0 1\n", "line 6: the file ends before its 1 elements"},
        {"missing node", "t\n3 1 0 0 PLNE 0 F 62.4 0\n1 0 0 0 0\n2 0 0 1 0\n3 0 0 0 1\n1 1 2 9 9 1\n",
         "line 6: element 1 names node 9"},
        {"node twice", "t\n2 0 0 0 PLNE 0 F 62.4 0\n1 0 0 0 0\n1 0 0 1 0\n", "node id 1 is given twice"},
        {"bad header", "t\nthree 0 0 0\n", "node count \"three\""},
        {"no header", "t\n", "line 2: the file ends before its header"},
        {"empty", "", "line 1: the file ends before its title"},
        {"bad coordinate", "t\n1 0 0 0\n1 0 0 zero 0\n", "the x \"zero\""},
    };
    for (const Case& c : cases) {
        Seep2D f;
        const std::string path = f.scratch.write("bad.s2d", c.text);
        EXPECT_EQ(f.read(path), 1) << c.name;
        EXPECT_TRUE(f.hasText(c.said)) << c.name << ": " << ::testing::PrintToString(f.log.texts());
        EXPECT_TRUE(f.hasText("bad.s2d")) << c.name;
        // Several cases fail after some nodes were already read; the one naming node 9 has three
        // good nodes by then. Those must be gone too, not just the element that failed.
        EXPECT_EQ(me2DMesh.nodes.first, nullptr) << c.name;
        EXPECT_EQ(me2DMesh.elements.first, nullptr) << c.name;
        EXPECT_EQ(seep2dModel.fluxStrings, nullptr) << c.name;
    }
}

TEST(GeometryFile, ReadsHandMadeLinesAndTheirEdgeCases) {
    Seep2D f;
    // With no base material set, what spBaseMaterial answers is noted before the read. The header
    // announces 0 materials, so the same answer must come back afterwards.
    seep2dModel.baseMaterial = nullptr;
    // Blank-separated and CRLF; a confined model type 1; an exit face; a
    // flux line naming a missing node is passed over; 0 materials.
    const std::string path = f.scratch.write(
        "hand.s2d",
        "Hand made   \r\n4 2 0 2 axsy 1.5 n 10 0\r\n1 0 2 0 0\r\n2 0 0 1 0\r\n3 0 1 1 1 7.5\r\n4 0 -1 0 1 -2\r\n"
        "1 1 2 3 3 0\r\n2 1 3 4 4 0\r\n1 2 0.5\r\n2 9 0.5\r\n");
    Material* before = spBaseMaterial();
    ASSERT_EQ(f.read(path), 0) << ::testing::PrintToString(f.log.texts());
    EXPECT_STREQ(seep2dModel.title, "Hand made");
    // The file has "axsy" and "n" in lower case, so the header words are accepted in either case.
    EXPECT_EQ(seep2dModel.axisymmetric, 1);
    EXPECT_EQ(seep2dModel.computeFlowLines, 0);
    EXPECT_EQ(seep2dModel.unconfined, 1);  // the exit face
    EXPECT_EQ(spBaseMaterial(), before);
    const auto nodes = seeptest::nodesInOrder();
    ASSERT_EQ(nodes.size(), 4u);
    // Node 1 has the exit face code 2 on its own line, but the flux line read later names it and
    // takes over. The exit face still leaves its mark in unconfined.
    EXPECT_EQ(nodes[0]->seep2dBC->kind, spFlux);
    EXPECT_EQ(nodes[2]->seep2dBC->kind, spHead);
    EXPECT_DOUBLE_EQ(nodes[2]->seep2dBC->value, 7.5);
    EXPECT_EQ(nodes[3]->seep2dBC->kind, spFlowRate);
    EXPECT_EQ(seeptest::fluxIds(), (std::vector<std::vector<int>>{{1, 2}}));
    // The line "1 1 2 3 3 0" repeats node 3 as the fourth corner, which stands for a triangle.
    EXPECT_EQ(seeptest::elementsInOrder()[0]->nodeCount, 3);
}

TEST(GeometryFile, AConfinedModelTypeReadsBackUnconfined) {
    Seep2D f;
    MeshNode *a = f.node(1, 0, 0), *b = f.node(2, 1, 0), *c = f.node(3, 0, 1);
    f.element(1, {a, b, c});
    seep2dModel.unconfined = 0;
    seep2dModel.modelType = 1;
    const std::string path = f.scratch.file("m.s2d");
    ASSERT_TRUE(spWriteSeep2DGeometry(path.c_str()));
    f.clearMesh();
    // Set back to 0 so that the 1 expected below has to come from the file. Unconfined is 0
    // already, so its change to 1 is the reader's doing as well.
    seep2dModel.modelType = 0;
    ASSERT_EQ(f.read(path), 0);
    EXPECT_EQ(seep2dModel.modelType, 1);
    EXPECT_EQ(seep2dModel.unconfined, 1);
}

}  // namespace

// The SEEP2D model checker: the sections and their records, the message
// lines with the limit on repeated messages, the texts, and its settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings_file.h"
#include "ui/models/seep2d/seep2d_check.h"
#include "seep2d_fixture.h"

namespace {

using seeptest::Seep2D;

// The check options of a test, put back afterwards.
struct Checking : Seep2D {
    // Member initializers run before the constructor body, so this copy holds the options as they
    // were before the body resets them to the defaults.
    Seep2DCheckOptions saved = seep2dCheckOptions;
    Checking() { seep2dCheckOptions = Seep2DCheckOptions(); }
    ~Checking() { seep2dCheckOptions = saved; }
    // Gives the codes in record order and leaves the full records in last, so that a test can look
    // up the ids behind a code. Each call replaces last, so ids must be read before the next run.
    std::vector<int> codes() {
        std::vector<CheckerError> records;
        const int n = spRunSeep2DCheck(records);
        EXPECT_EQ(n, static_cast<int>(records.size()));
        std::vector<int> out;
        for (const CheckerError& r : records) out.push_back(r.code);
        last = records;
        return out;
    }
    // Two triangles sharing the edge 2-3, each with a material of its own.
    void twoTriangles(double k1a, double k1b) {
        // The nodes are the corners of a 10 x 10 square, cut along the diagonal from node 2 to
        // node 3. Both elements below list their nodes counterclockwise.
        MeshNode* a = node(1, 0, 0);
        MeshNode* b = node(2, 10, 0);
        MeshNode* c = node(3, 0, 10);
        MeshNode* d = node(4, 10, 10);
        Material* m1 = material(1);
        Material* m2 = material(2);
        // With the other parameters equal and positive, only the two seepK1 values can cause a
        // message about a contrast or a value that is not positive.
        for (Material* m : {m1, m2}) m->seepK2 = m->seepKro = m->vanGenuchtenN = m->vanGenuchtenAlpha = 1.0;
        m1->seepK1 = k1a;
        m2->seepK1 = k1b;
        element(1, {a, b, c}, m1);
        element(2, {b, d, c}, m2);
    }
    std::vector<CheckerError> last;
};

TEST(Seep2DChecker, AWholeMeshGivesEverySectionInOrder) {
    Checking f;
    EXPECT_TRUE(f.codes().empty()) << "no nodes: not even headings";
    f.twoTriangles(1.0, 1.0);
    // Negative codes are fixed lines: -4, -3, -5, -6 and -7 head the sections, -1 says there are
    // no warnings and -2 that there are no errors. A section without findings is therefore its
    // heading, -1, -2.
    EXPECT_EQ(f.codes(), (std::vector<int>{-4, -1, -2, -3, -1, -2, -5, -1, -2, -6, -1, -2, -7, -1, -2}));
    seep2dCheckOptions.suppressWarnings = 1;
    // Suppressing warnings takes the -1 out of the first four sections, while the section headed
    // -7 still has it.
    EXPECT_EQ(f.codes(), (std::vector<int>{-4, -2, -3, -2, -5, -2, -6, -2, -7, -1, -2}));
    // Back to the defaults first, or suppressWarnings would stay on and the -1 after -5 would be
    // missing below.
    seep2dCheckOptions = Seep2DCheckOptions();
    seep2dCheckOptions.mesh = seep2dCheckOptions.analysisOptions = seep2dCheckOptions.boundaryConditions = 0;
    EXPECT_EQ(f.codes(), (std::vector<int>{-5, -1, -2, -7, -1, -2}));
}

TEST(Seep2DChecker, NumberingGapsStartAtTheSmallestIdAndLooseNodesAreErrors) {
    Checking f;
    // Only the mesh section stays on, so the records start with the heading -3 and every later one
    // is a mesh finding.
    seep2dCheckOptions.analysisOptions = seep2dCheckOptions.materials = seep2dCheckOptions.boundaryConditions =
        seep2dCheckOptions.negativePressure = 0;
    seep2dCheckOptions.suppressWarnings = 1;
    std::vector<MeshNode*> n;
    // The y values come out as 4, 1, 0, 1, 4, 2 for ids 5 to 10, so neither triangle below has its
    // three nodes on one line.
    for (int id = 5; id <= 10; ++id) n.push_back(f.node(id, id, id * id % 7));
    f.element(4, {n[0], n[1], n[2]});
    f.element(5, {n[3], n[4], n[5]});
    EXPECT_EQ(f.codes(), (std::vector<int>{-3, -2})) << "ids 5..10 and 4..5 have no gap";

    f.node(13, 1, 1);  // 11 and 12 missing, and attached to nothing
    // Element 7 follows 4 and 5, which leaves element id 6 missing. It uses nodes 5, 7 and 9, so
    // it adds no loose node.
    f.element(7, {n[0], n[2], n[4]});
    // Each missing id has a record of its own: code 2 for nodes 11 and 12, code 3 for element 6.
    // Code 4 is the loose node 13. Once there are errors the -2 is gone. The heading is record 0,
    // so the ids checked below start at index 1.
    EXPECT_EQ(f.codes(), (std::vector<int>{-3, 2, 2, 3, 4}));
    EXPECT_EQ(f.last[1].firstId, 11);
    EXPECT_EQ(f.last[2].firstId, 12);
    EXPECT_EQ(f.last[3].firstId, 6);
    EXPECT_EQ(f.last[4].firstId, 13);
}

TEST(Seep2DChecker, MaterialsAreComparedAcrossEdgesAndCheckedWhenUsed) {
    // With only the material section on, the expected codes are the heading -5, then the warnings
    // or -1, then the errors or -2. A ratio of exactly 1000 passes and 1001 gives warning 6,
    // whichever side is larger. A k1 of 0 gives error 5 but no contrast warning, and a negative k1
    // gives warning 10 as well as error 5.
    struct Case {
        const char* what;
        double k1a, k1b;
        int modelType;
        std::vector<int> codes;
    } cases[] = {
        {"1 and 1000", 1.0, 1000.0, 0, {-5, -1, -2}},
        {"1 and 1001", 1.0, 1001.0, 0, {-5, 6, -2}},
        {"1001 and 1", 1001.0, 1.0, 0, {-5, 6, -2}},
        {"k1 0: an error, no warning", 0.0, 1.0, 0, {-5, -1, 5}},
        {"k1 below 0: a warning and an error", -1.0, 1.0, 0, {-5, 10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Checking f;
        seep2dCheckOptions.analysisOptions = seep2dCheckOptions.mesh = seep2dCheckOptions.boundaryConditions =
            seep2dCheckOptions.negativePressure = 0;
        f.twoTriangles(c.k1a, c.k1b);
        f.material(3)->seepK1 = 0.0;  // used by no element: never reported
        seep2dModel.modelType = c.modelType;
        EXPECT_EQ(f.codes(), c.codes);
        for (const CheckerError& r : f.last) {
            // The list holds the newest element first: element 2 meets 1.
            if (r.code == 6) {
                EXPECT_EQ(r.firstId, 2);
                EXPECT_EQ(r.secondId, 1);
            }
            // An error of code 5 carries a material id, not an element id. twoTriangles gives k1a
            // to material 1, and both bad cases put the bad value there.
            if (r.code == 5) {
                EXPECT_EQ(r.firstId, 1);
            }
        }
    }
}

// Material 1 has a zero seepKro and material 2 a zero vanGenuchtenN, so the id in the record tells
// which parameter was looked at. Type 0 accepts both zeros, type 1 reports material 1 and type 2
// reports material 2.
TEST(Seep2DChecker, TheModelTypeDecidesWhichParametersMustBePositive) {
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        Checking f;
        seep2dCheckOptions.analysisOptions = seep2dCheckOptions.mesh = seep2dCheckOptions.boundaryConditions =
            seep2dCheckOptions.negativePressure = 0;
        seep2dCheckOptions.suppressWarnings = 1;
        f.twoTriangles(1.0, 1.0);
        f.material(1)->seepKro = 0.0;
        f.material(2)->vanGenuchtenN = 0.0;
        seep2dModel.modelType = type;
        const std::vector<int> codes = f.codes();
        // Warnings are suppressed, so no -1 stands between the heading and the errors. The single
        // 5 shows that each type leaves the other type's parameter alone.
        const std::vector<int> want = type == 0 ? std::vector<int>{-5, -2} : std::vector<int>{-5, 5};
        EXPECT_EQ(codes, want);
        if (type) {
            EXPECT_EQ(f.last[1].firstId, type == 1 ? 1 : 2);
        }
    }
}

TEST(Seep2DChecker, AHeadBelowTheNodeIsANegativePressure) {
    Checking f;
    seep2dCheckOptions.analysisOptions = seep2dCheckOptions.mesh = seep2dCheckOptions.materials =
        seep2dCheckOptions.boundaryConditions = 0;
    // The datum is added to the head before the comparison with the node's y. Without it the head
    // of 10 would lie below both nodes, and node 2 would be reported too.
    seep2dModel.datum = 1.5;
    MeshNode* low = f.node(1, 0, 12.0);
    MeshNode* high = f.node(2, 5, 11.0);
    spSetNodeBC(low, spHead, 10.0);   // 11.5 < 12
    spSetNodeBC(high, spHead, 10.0);  // 11.5 >= 11
    EXPECT_EQ(f.codes(), (std::vector<int>{-7, 15, -1}));
    EXPECT_EQ(f.last[1].firstId, 1);
}

TEST(Seep2DChecker, RepeatedMessagesStopAtTheMaximum) {
    // Nine records: a heading, the same error for nodes 1 to 7, and the closing -2 line.
    std::vector<CheckerError> records = {{-3, -1, -1}};
    for (int id = 1; id <= 7; ++id) records.push_back({4, id, -1});
    records.push_back({-2, -1, -1});
    Checking f;
    std::vector<std::string> lines;
    // Runs parallel to lines: entry i points to the record that line i was made from. The pointers
    // go into records itself, so that vector must neither grow nor go away while they are in use.
    std::vector<const CheckerError*> refs;
    // The default limit lets five messages of one code through. One notice replaces those for
    // nodes 6 and 7, so 9 records give 9 - 2 + 1 = 8 lines. The notice belongs to no record and
    // has a null pointer; the lines after it go on as usual.
    ASSERT_EQ(spBuildSeep2DCheck(records, static_cast<int>(records.size()), lines, refs), 8);
    EXPECT_EQ(lines[0], "MESH QUALITY:");
    EXPECT_EQ(lines[5], " Error:  Node number 5 is not attached to any element.");
    EXPECT_EQ(lines[6], "Maximum messages of same type exceeded...");
    EXPECT_EQ(refs[6], nullptr);
    EXPECT_EQ(refs[5], &records[5]);
    EXPECT_EQ(lines[7], " No errors detected.");

    // With 0 the limit is off whatever the maximum is, and each of the nine records has its line.
    // The same two vectors are passed again, and index 7 now holds node 7's message instead of the
    // closing line.
    seep2dCheckOptions.repeatedMessages = 0;
    EXPECT_EQ(spBuildSeep2DCheck(records, static_cast<int>(records.size()), lines, refs), 9);
    EXPECT_EQ(lines[7], " Error:  Node number 7 is not attached to any element.");
}

TEST(Seep2DChecker, TextsAndSolutionsAreVerbatim) {
    // An id of -1 marks a place the text does not use. For code 1 the first id is no id at all but
    // the bandwidth to print, 42 here.
    struct Case {
        CheckerError r;
        const char* text;
    } cases[] = {
        {{-1, -1, -1}, " No warnings detected."},
        {{-4, -1, -1}, "ANALYSIS OPTIONS:"},
        {{-6, -1, -1}, "BOUNDARY CONDITIONS:"},
        {{1, 42, -1}, " Warning:  Your maximum node bandwidth is high.  Its value is 42"},
        {{2, 3, -1}, " Error:  Node numbering gap detected. Node number 3 is missing."},
        {{3, 8, -1}, " Error:  Element numbering gap detected. Element number 8 is missing."},
        {{5, 2, -1},
         " Error:  Zero or negative hydraulic conductivity and/or Van Genuchten parameters found in material #2."},
        {{7, 4, 9},
         " Warning:  y-permeability values between elements 4 and 9 differ by more than 3 orders of magnitude."},
        {{9, 1, 2},
         " Warning:  Van Genuchten n values between elements 1 and 2 differ by more than 3 orders of magnitude."},
        {{13, -1, -1}, " Warning: Van Genuchten alpha is negative."},
        {{15, 6, -1}, " Error: The Head value for node 6 is less than the elevation head."},
        {{16, -1, -1}, " Error: Unsupported error id in SEEP2D model checker."},
    };
    for (const Case& c : cases) EXPECT_EQ(gnGetSeep2dErrorText(c.r), c.text);
}

TEST(Seep2DChecker, SolutionsOfEveryCode) {
    const std::string unsupported = " Error: Unsupported error id in SEEP2D model checker.";
    // Codes 6 to 9 share these lines; 8 and 9 differ only in the third, which names the value to
    // edit.
    const std::vector<std::string> contrast = {
        "1. Select the Material Properties command in the SEEP2D menu.",
        "2. Select the appropriate material(s).",
        "3. Edit values for soil permeability.",
        "or:",
        "Using the Select Elements tool, reassign the materials assigned to the elements in the",
        "specified region."};
    // Works on a copy, so the shared lines stay as they are for codes 6 and 7.
    auto withThird = [&](const char* third) {
        std::vector<std::string> v = contrast;
        v[2] = third;
        return v;
    };
    const std::vector<std::string> sign = {"1. Select the Material Properties command in the SEEP2D menu.",
                                           "2. Change the corresponding value to a positive value."};
    // A heading, or no record at all, gives a single line with one blank rather than an empty
    // list. Code 1 has a message text but no solution, so it gets the same line as the unknown
    // codes 0 and 16.
    struct Case {
        int code;  // below -100: no record
        std::vector<std::string> lines;
    } cases[] = {
        {-1000, {" "}},
        {-3, {" "}},
        {-8, {" "}},
        {0, {unsupported}},
        {1, {unsupported}},
        {2, {"1. Select the Renumber command in the Mesh menu."}},
        {3, {"1. Select the Renumber command in the Mesh menu."}},
        {4, {"1. Select the Delete command from the Edit menu."}},
        {5,
         {"1. Select the Material Properties command in the SEEP2D menu.", "2. Select the appropriate material.",
          "3. Edit values for hydraulic conductivity."}},
        {6, contrast},
        {7, contrast},
        {8, withThird("3. Edit kro value for the soil.")},
        {9, withThird("3. Edit Van Genuchten n-value for the soil.")},
        {10, sign},
        {14, sign},
        {15,
         {"1. Select the corresponding node.", "2. Select the node bc option from the SEEP2D menu.",
          "3. Change the head value so as to be greater than the elevation."}},
        {16, {unsupported}},
    };
    for (const Case& c : cases) {
        const CheckerError r{c.code, 3, -1};
        // Starts with a line in it, so a function that appended instead of replacing would fail
        // the comparison.
        std::vector<std::string> lines{"left over"};
        const int n = gnGetSeep2dFixText(lines, c.code < -100 ? nullptr : &r);
        EXPECT_EQ(lines, c.lines) << c.code;
        EXPECT_EQ(n, static_cast<int>(c.lines.size())) << c.code;
    }
}

TEST(Seep2DChecker, OptionsGoThroughTheSettingsFile) {
    Checking f;
    const std::string path = f.scratch.write("zuv.ini", "[SEEP2D CHECK set up]\nSUPPRESS=1\nMAXDISPLAY=12\n");
    // The file has no key for this option. Reading must put the default 1 in its place, not keep
    // the 0 set here.
    seep2dCheckOptions.mesh = 0;
    spReadCheckOptions(path.c_str());
    EXPECT_EQ(seep2dCheckOptions.mesh, 1);
    EXPECT_EQ(seep2dCheckOptions.suppressWarnings, 1);
    EXPECT_EQ(seep2dCheckOptions.maximumRepeated, 12);
    EXPECT_EQ(seep2dCheckOptions.repeatedMessages, 1);
    seep2dCheckOptions.negativePressure = 0;
    seep2dCheckOptions.repeatedMessages = 0;
    const std::string out = f.scratch.file("out.ini");
    spSaveCheckOptions(out.c_str());
    // Back to the defaults, so that the zeros and the 12 checked below can only come from the
    // saved file.
    seep2dCheckOptions = Seep2DCheckOptions();
    spReadCheckOptions(out.c_str());
    EXPECT_EQ(seep2dCheckOptions.negativePressure, 0);
    EXPECT_EQ(seep2dCheckOptions.repeatedMessages, 0);
    EXPECT_EQ(seep2dCheckOptions.maximumRepeated, 12);
    EXPECT_EQ(seep2dCheckOptions.suppressWarnings, 1);
}

}  // namespace

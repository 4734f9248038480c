// The 3D mesh quality checker: the findings of each element kind, the
// alpha ratio against an independent computation over random tetrahedra,
// the plane tolerance taken from the mesh, the lines, the go-to and the
// options dialog.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/meshgen_options.h"
#include "data/models/check/mesh_quality.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "support/tool_run.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/models/check/mesh_quality_ui.h"
#include "ui/select/selection/element_selection.h"
#include "work/models/check/mesh_quality_check.h"

namespace mesh_quality_check_test {
namespace {

using Records = std::vector<CheckerError>;

// Elements built in the 3D mesh, freed with the fixture.
class MeshQuality : public ::testing::Test {
protected:
    // Keeps the current global options and puts the defaults in their place. A test therefore sets
    // just the options it is about and relies on the defaults for the rest.
    void SetUp() override {
        saved_ = meshQualityOptions;
        meshQualityOptions = MeshQualityCheckerOptions();
    }
    // Undoes SetUp and empties the mesh. Two tests also call TearDown and SetUp themselves between
    // cases, so the pair has to work any number of times in a row.
    void TearDown() override {
        // The links between nodes and elements go first, while both ends still exist. Then the
        // elements are freed, and the nodes they point to last.
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        // The lists live in the global mesh and outlast the fixture, so they are set back to empty
        // for whatever is built next.
        noInitNodeList(&me3DMesh.nodes);
        elInitElementList(&me3DMesh.elements);
        meshQualityOptions = saved_;
    }
    static MeshNode* node(double x, double y, double z) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->x = x, n->y = y, n->z = z;
        return n;
    }
    // The number of corners picks the element's kind: 4 a tetrahedron, 5 a pyramid, 6 a wedge, 8 a
    // hexahedron. The linking comes after the loop, once the slots hold their nodes.
    static Element* element(const std::vector<MeshNode*>& slots) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, static_cast<int>(slots.size()));
        for (std::size_t i = 0; i < slots.size(); ++i) e->nodes[i] = slots[i];
        noLinkElementToNodes(e);
        return e;
    }
    static Element* tet(std::vector<std::array<double, 3>> p) {
        std::vector<MeshNode*> n;
        for (const auto& q : p) n.push_back(node(q[0], q[1], q[2]));
        return element(n);
    }
    // All six edges are 1 long. The apex stands over the centroid at y = r/2 = 0.2887 and height h
    // = 0.8165, so its squared distance to the first corner is 0.25 + 0.0833 + 0.6667 = 1.
    static Element* regularTet(double x0 = 0.0) {
        const double h = std::sqrt(2.0 / 3.0), r = 1 / std::sqrt(3.0);
        return tet({{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 0.5, std::sqrt(3.0) / 2, 0}, {x0 + 0.5, r / 2, h}});
    }
    // A unit square at z = 0, anticlockwise seen from above, then the same square at topZ. With
    // topZ = 0 the two squares coincide and the volume is zero.
    static Element* hexahedron(double x0, double topZ) {
        return element({node(x0, 0, 0), node(x0 + 1, 0, 0), node(x0 + 1, 1, 0), node(x0, 1, 0), node(x0, 0, topZ),
                        node(x0 + 1, 0, topZ), node(x0 + 1, 1, topZ), node(x0, 1, topZ)});
    }
    // The apex stands over the middle of a unit square base. An apexZ of 0 puts it in the base
    // plane.
    static Element* pyramid(double x0, double apexZ) {
        return element({node(x0, 0, 0), node(x0 + 1, 0, 0), node(x0 + 1, 1, 0), node(x0, 1, 0),
                        node(x0 + 0.5, 0.5, apexZ)});
    }
    // Runs the checker over the global mesh. The count it returns has to match the records it
    // filled in, and that count includes the heading record and the one for no errors.
    static Records run() {
        Records r;
        const int n = cmRunMeshQualityCheck(r);
        EXPECT_EQ(n, static_cast<int>(r.size()));
        return r;
    }
    // Reduces each record to its code and element id, which is what the tests compare. The third
    // field is left out.
    static std::vector<std::pair<int, int>> pairs(const Records& r) {
        std::vector<std::pair<int, int>> out;
        for (const CheckerError& e : r) out.push_back({e.code, e.firstId});
        return out;
    }

private:
    // The options as they were before SetUp, put back by TearDown.
    MeshQualityCheckerOptions saved_;
};

TEST_F(MeshQuality, FindingsOfEachElementKind) {
    // Each case builds its own mesh and returns the findings it expects, because the ids are not
    // known until the elements exist.
    const struct Case {
        const char* what;
        std::function<std::vector<std::pair<int, int>>()> build;  // the findings expected
        bool checkTetrahedra;
    } cases[] = {
        {"no elements", [] { return std::vector<std::pair<int, int>>{}; }, true},
        {"hexahedra only: a flat one is an element no model can use",
         [] {
             hexahedron(0, 1);
             const Element* flat = hexahedron(2, 0);
             return std::vector<std::pair<int, int>>{{14, flat->id}};
         },
         true},
        {"a flat tetrahedron is 1, not 2; a needle is 2; a flat pyramid is 3",
         [] {
             regularTet();
             // Node 4 has z = 0 like the other three, so the volume is zero.
             const Element* flat = tet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3, 0.3, 0}});
             // The volume is 0.5 * 0.01 / 3 = 0.00167 and the mean edge about 0.891, which gives
             // an alpha ratio of about 50, far beyond that of a regular tetrahedron.
             const Element* needle = tet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 0.01}});
             pyramid(3, 1);
             const Element* flatPyramid = pyramid(5, 0);
             return std::vector<std::pair<int, int>>{{1, flat->id}, {2, needle->id}, {3, flatPyramid->id}};
         },
         true},
        {"the alpha test off: only the flat ones",
         [] {
             const Element* flat = tet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3, 0.3, 0}});
             // The same needle as in the case before. Its id is not kept, since nothing may be
             // reported for it with the alpha test off.
             tet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 0.01}});
             const Element* flatPyramid = pyramid(5, 0);
             return std::vector<std::pair<int, int>>{{1, flat->id}, {3, flatPyramid->id}};
         },
         false},
        {"an element with an empty node slot is passed over",
         [] {
             Element* e = tet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3, 0.3, 0}});
             // The corners are those of the flat tetrahedron, which would give finding 1 if the
             // element were examined. An empty result therefore shows that it was skipped.
             e->nodes[3] = nullptr;
             return std::vector<std::pair<int, int>>{};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture has already been set up once for the whole test, so each case takes it down
        // and sets it up again to start with an empty mesh and default options.
        TearDown();
        SetUp();
        // This has to follow SetUp, which resets the options.
        meshQualityOptions.checkTetrahedra = c.checkTetrahedra;
        // Findings come in the mesh's list order.
        const std::vector<std::pair<int, int>> found = c.build();
        // A run starts with the heading record {-2, -1}. When there are no findings, the record
        // {-1, -1} follows it.
        std::vector<std::pair<int, int>> want{{-2, -1}};
        // Walking the mesh list puts the expected findings in the order the checker reports them,
        // whatever order the case returned them in. Elements without a finding add nothing.
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            for (const auto& f : found)
                if (f.second == e->id) want.push_back(f);
        // Each finding must have met its element in the list. Without this check, an id that
        // matched nothing would quietly drop out of the expectation.
        ASSERT_EQ(want.size(), found.size() + 1);
        if (want.size() == 1) want.push_back({-1, -1});
        EXPECT_EQ(pairs(run()), want);
    }
}

// Elements a model cannot use (turned inside out, flat, folded) are errors
// with their id, beside the shape measures: an inverted tetrahedron keeps
// its alpha finding too. Sound elements of every kind, tilted and
// stretched, give nothing.
TEST_F(MeshQuality, ElementsTurnedInsideOutFlatOrFoldedAreErrors) {
    using P = std::array<double, 3>;
    // Turns a list of corners into one element. The order of the corners matters here, as it
    // decides whether the element is the right way round.
    auto build = [](std::vector<P> corners) {
        std::vector<MeshNode*> n;
        for (const P& q : corners) n.push_back(node(q[0], q[1], q[2]));
        return element(n);
    };
    const std::vector<P> pyramidBase{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    // Works on a copy of the base, so that each pyramid case starts from the same four corners.
    auto pyramidWithApex = [&](P apex) {
        std::vector<P> p = pyramidBase;
        p.push_back(apex);
        return p;
    };
    // The top triangle is the bottom one moved by shift in x and by z in height. At z = 0 all six
    // corners lie in one plane, and a negative z puts the top below the bottom.
    auto wedgeWithTop = [](double z, double shift) {
        return std::vector<P>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {shift, 0, z}, {1 + shift, 0, z}, {shift, 1, z}};
    };
    // A box 3 long whose floor and top both rise by 0.2 across its width. Corner 6, counted from
    // 0, belongs above corner 2 at {3, 1, 0.2}: a z of 1.2 is sound, while -0.5 takes it below
    // that floor corner.
    auto hexWith = [](P corner6) {
        return std::vector<P>{{0, 0, 0}, {3, 0, 0}, {3, 1, 0.2}, {0, 1, 0.2}, {0, 0, 1}, {3, 0, 1}, corner6, {0, 1, 1.2}};
    };
    // The codes stand in the order the checker reports them for the one element. An empty list
    // means that the element is sound.
    const struct Case {
        const char* what;
        std::vector<P> corners;
        std::vector<int> codes;
    } cases[] = {
        {"a sound tetrahedron", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 1}}, {}},
        {"a tetrahedron turned inside out", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0.2, 0.2, 1}}, {11}},
        {"an inverted needle: both findings", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0.2, 0.2, 0.01}}, {11, 2}},
        {"a sound pyramid", pyramidWithApex({1, 0.5, 0.7}), {}},
        {"a pyramid with its apex below the base", pyramidWithApex({1, 0.5, -0.7}), {12}},
        {"a sound sheared wedge", wedgeWithTop(1, 0.4), {}},
        {"a flat wedge", wedgeWithTop(0, 0.4), {13}},
        {"a wedge with its top below", wedgeWithTop(-1, 0), {13}},
        {"a sound long hexahedron", hexWith({3, 1, 1.2}), {}},
        {"a hexahedron folded over a corner", hexWith({3, 1, -0.5}), {14}},
        {"a hexahedron with a top corner across the bottom's edge", hexWith({3, -1.5, 1}), {14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const Element* e = build(c.corners);
        std::vector<std::pair<int, int>> want{{-2, -1}};
        // A case holds a single element, so all its codes carry the same id.
        for (int code : c.codes) want.push_back({code, e->id});
        if (c.codes.empty()) want.push_back({-1, -1});
        EXPECT_EQ(pairs(run()), want);
    }
    // An inverted hexahedron: every corner numbered the wrong way round.
    TearDown();
    SetUp();
    // The square at z = 1 is listed first and the one at z = 0 second, each anticlockwise from
    // above. This is a unit cube with its floor and top exchanged, so its signed volume is -1.
    const Element* inverted = build({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_EQ(pairs(run()), (std::vector<std::pair<int, int>>{{-2, -1}, {14, inverted->id}}));
}

// The shape tests measure against the mesh's own size: a small but sound
// tetrahedron is not flat, and the tolerance another tool left behind
// changes nothing.
TEST_F(MeshQuality, ThePlaneToleranceFollowsTheMesh) {
    // The mesh's diagonal is about 1.41e-5, and a ten-billionth of that is 1.41e-15. Node 4 at a
    // height of 1e-12 is well clear of it.
    const double s = 1e-5;
    tet({{0, 0, 0}, {s, 0, 0}, {0, s, 0}, {s / 3, s / 3, 1e-12}});
    // A left-over tolerance of 1e-3 is larger than the whole tetrahedron and would make it flat if
    // the checker used it.
    for (double leftOver : {1e-9, 1e-3, 1e-20}) {
        ttTolerances[0] = leftOver;
        // The alpha test is off because a tetrahedron this thin would exceed the limit, and the
        // question here is just whether it counts as flat.
        meshQualityOptions.checkTetrahedra = 0;
        EXPECT_EQ(pairs(run()), (std::vector<std::pair<int, int>>{{-2, -1}, {-1, -1}})) << leftOver;
    }
    // The value is about 1.41e-15, so a margin of 1e-25 holds it to roughly ten digits.
    EXPECT_NEAR(cmPlaneTolerance(), std::sqrt(2.0) * s / 1e10, 1e-25);
    // Node 4 within a ten-billionth of the mesh's diagonal: flat.
    Element* flat = tet({{0, 0, 0}, {s, 0, 0}, {0, s, 0}, {s / 3, s / 3, 1e-17}});
    // The first tetrahedron is still in the mesh and still not reported, so the tolerance
    // separates heights of 1e-12 and 1e-17 in the same run.
    EXPECT_EQ(pairs(run()), (std::vector<std::pair<int, int>>{{-2, -1}, {1, flat->id}}));
    // The fixture restores the options but not this shared tolerance, so the test sets it before
    // it ends.
    ttTolerances[0] = 1e-9;
}

TEST_F(MeshQuality, RegularTetrahedronAgainstItsLimits) {
    // With unit edges the volume is 0.11785, and 1 / 0.11785 / 8.47967 gives about 1.0007. The
    // ratio therefore lies just over a limit of 1.0 and just under 1.001.
    const Element* regular = regularTet();
    for (const auto& [limit, found] : {std::pair{4.0, false}, {1.001, false}, {1.0, true}}) {
        meshQualityOptions.tetrahedronAlphaLimit = limit;
        const Records r = run();
        EXPECT_EQ(pairs(r), found ? (std::vector<std::pair<int, int>>{{-2, -1}, {2, regular->id}})
                                  : (std::vector<std::pair<int, int>>{{-2, -1}, {-1, -1}}))
            << limit;
    }
}

// Ten thousand random tetrahedra, flat ones and slivers among them: those
// over the limit are those an independent computation puts there.
TEST_F(MeshQuality, AlphaOfRandomTetrahedraAgreesWithAnIndependentComputation) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    // The fixed seed gives the same tetrahedra on each run with the same standard library, so a
    // disagreement can be reproduced.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const zuvtest::ScratchDir folder;
    const std::string path = folder.file("tets.txt");
    std::ofstream out(path);
    std::vector<const Element*> elements;
    for (int n = 0; n < 10000; ++n) {
        std::array<std::array<double, 3>, 4> p{};
        for (int c = 0; c < 3; ++c)
            for (auto& q : p) q[static_cast<std::size_t>(c)] = unit(random) * 10.0;
        // Of every ten tetrahedra two are flat, two are slivers and six are left random: 2000,
        // 2000 and 6000 in all.
        const int kind = n % 10;
        if (kind == 0 || kind == 1) {
            // Flat: node 4 in the plane of the other three.
            const double a = unit(random), b = unit(random);
            // Node 4 is node 1 plus multiples of two edges of the base, which keeps it in the
            // plane but for rounding. That error is far below the tolerance, about 1.7e-9 for a
            // mesh some 17 across.
            for (int c = 0; c < 3; ++c)
                p[3][c] = p[0][c] + a * (p[1][c] - p[0][c]) + b * (p[2][c] - p[0][c]);
        } else if (kind == 2 || kind == 3) {
            // A sliver: node 4 just off that plane.
            const double a = unit(random), b = unit(random), lift = unit(random) * 0.05;
            for (int c = 0; c < 3; ++c)
                p[3][c] = p[0][c] + a * (p[1][c] - p[0][c]) + b * (p[2][c] - p[0][c]);
            // The lift is along z and not along the plane's normal, so the distance from the plane
            // is at most 0.05 and often less.
            p[3][2] += lift;
        }
        char line[512];
        // Seventeen significant digits bring a double back exactly, so the script works on the
        // same coordinates as the checker.
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n",
                      p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1], p[2][2], p[3][0],
                      p[3][1], p[3][2]);
        out << line;
        // Element n and line n of the file describe the same tetrahedron. The comparison below
        // pairs them by this index.
        elements.push_back(tet({p[0], p[1], p[2], p[3]}));
    }
    // Closing writes out what is still buffered, so the script reads the whole file.
    out.close();
    // The limit passed here has to be the same 4.0 that the checker is given below.
    const zuvtest::ToolRun oracle =
        zuvtest::runToolArgv({zuvtest::kPython, std::string(ZUV_TEST_SOURCE_DIR) + "/tet_alpha.py", path, "4.0"}, "");
    ASSERT_EQ(oracle.status, 0) << oracle.errors;
    std::vector<std::string> verdicts;
    std::istringstream lines(oracle.output);
    for (std::string v; lines >> v;) verdicts.push_back(v);
    // One verdict per tetrahedron is required before the two lists can be compared index by index.
    ASSERT_EQ(verdicts.size(), elements.size());

    meshQualityOptions.tetrahedronAlphaLimit = 4.0;
    std::set<int> flat, over;
    // Other codes are left aside: random corners also give inverted tetrahedra, and these are not
    // part of this comparison.
    for (const CheckerError& r : run()) {
        if (r.code == 1) flat.insert(r.firstId);
        if (r.code == 2) over.insert(r.firstId);
    }
    int near = 0, above = 0;
    for (std::size_t n = 0; n < elements.size(); ++n) {
        const int id = elements[n]->id;
        // The script answers "near" where it does not decide between above and below. Such
        // elements are counted and not compared.
        if (verdicts[n] == "near") {
            ++near;
            continue;
        }
        if (flat.count(id)) {
            // A flat one is over any limit, but reported as flat only.
            EXPECT_EQ(verdicts[n], "above") << "element " << id;
            continue;
        }
        above += verdicts[n] == "above";
        // Checks both directions: an element over the limit must be reported, and one below it
        // must not be.
        EXPECT_EQ(over.count(id) == 1, verdicts[n] == "above") << "element " << id;
    }
    // The next three checks keep the comparison from passing on nothing: all 2000 flat ones are
    // found, many others lie over the limit, and hardly any were left out as near.
    EXPECT_GE(flat.size(), 2000u) << "the flat ones are found flat";
    EXPECT_GT(above, 1000);
    EXPECT_LT(near, 5);
}

TEST_F(MeshQuality, LinesFixesAndGoTo) {
    const Records records = {{-2, -1, -1}, {1, 4, -1}, {1, 5, -1}, {1, 6, -1}, {2, 7, -1}};
    meshQualityOptions.displayMode = 1;
    // Two messages of code 1 are listed and the third gives way to the notice. Code 2 is counted
    // afresh, so element 7 is still listed.
    meshQualityOptions.maximum = 2;
    std::vector<std::string> lines;
    std::vector<const CheckerError*> pointers;
    cmBuildMeshQualityCheck(records, static_cast<int>(records.size()), lines, pointers);
    EXPECT_EQ(lines, (std::vector<std::string>{"MESH QUALITY CHECK:",
                                               " Error Element 4:  Invalid tetrahedron. 4 coplanar points.",
                                               " Error Element 5:  Invalid tetrahedron. 4 coplanar points.",
                                               "Maximum messages of same type exceeded...",
                                               " Error Element 7:  Tetrahedron alpha value exceeded."}));
    EXPECT_EQ(gnGetMeshQualityErrorText({3, 9, -1}), " Error Element 9:  Invalid pyramid.");
    EXPECT_EQ(gnGetMeshQualityErrorText({-1, -1, -1}), " No errors detected.");
    // A code the checker does not know gives a general text without the element's id.
    EXPECT_EQ(gnGetMeshQualityErrorText({4, 1, -1}), " Error:  Unsupported error id in Mesh Quality checker.");
    EXPECT_EQ(gnGetMeshQualityErrorText({11, 3, -1}), " Error Element 3:  Inverted tetrahedron (negative volume).");
    EXPECT_EQ(gnGetMeshQualityErrorText({12, 3, -1}), " Error Element 3:  Inverted pyramid (negative volume).");
    EXPECT_EQ(gnGetMeshQualityErrorText({13, 3, -1}), " Error Element 3:  Invalid wedge (flat or inverted).");
    EXPECT_EQ(gnGetMeshQualityErrorText({14, 3, -1}),
              " Error Element 3:  Invalid hexahedron (flat, inverted or folded).");
    const struct {
        int code;
        const char* fix;
    } fixes[] = {{-2, " "},
                 {1, "Correct the coplanar problem."},
                 {2, "Correct the alpha problem."},
                 {3, "Correct the pyramid problem."},
                 {4, " Error: Unsupported error id in Mesh Quality checker."},
                 {11, "Renumber the tetrahedron's nodes or move the one that crossed the face opposite it."},
                 {12, "Move the pyramid's apex above its base, or renumber its base."},
                 {13, "Move the wedge's top triangle above its bottom one, or renumber its nodes."},
                 {14, "Move the hexahedron's corner that lies on or beyond the plane of its neighbours."}};
    // The mesh is still empty here, so code 2 gives its plain text: there is no element 1 whose
    // alpha could be worked out.
    for (const auto& f : fixes) {
        const CheckerError r{f.code, 1, -1};
        std::vector<std::string> fix;
        EXPECT_EQ(gnGetMeshQualityFixText(fix, &r), 1);
        EXPECT_EQ(fix, std::vector<std::string>{f.fix});
    }

    // The alpha fix of an element still in the mesh gives its alpha and
    // the limit: a tetrahedron on a unit triangle, 0.08 high.
    meshQualityOptions.tetrahedronAlphaLimit = 4.0;
    // The apex stands over the centroid, at y = 0.2887, which makes the three upper edges equally
    // long.
    const Element* needle = tet({{0, 0, 0}, {1, 0, 0}, {0.5, std::sqrt(3.0) / 2, 0}, {0.5, std::sqrt(3.0) / 6, 0.08}});
    std::vector<std::string> alphaFix;
    const CheckerError needleRecord{2, needle->id, -1};
    gnGetMeshQualityFixText(alphaFix, &needleRecord);
    // Mean edge cubed over the volume, over 8.47967.
    const double side = std::sqrt(1.0 / 3.0 + 0.08 * 0.08);
    const double mean = (3.0 + 3.0 * side) / 6.0;
    const double alpha = mean * mean * mean / (std::sqrt(3.0) / 4.0 * 0.08 / 3.0) / 8.47967;
    char expected[200];
    std::snprintf(expected, sizeof expected, "Correct the alpha problem: alpha %.4g exceeds the limit 4.", alpha);
    EXPECT_EQ(alphaFix, std::vector<std::string>{expected});
    EXPECT_GT(alpha, 4.0);

    Element* e = regularTet();
    zuvtest::runWithFrame([&] {
        // Starting in another module shows which go-to really switches: the heading must leave it
        // as it is, the found element must change it.
        gsSwitchModule(MODULE_3DGRID);
        // The mesh holds just two elements at this point, so an id 100 higher belongs to none.
        const CheckerError found{2, e->id, -1}, gone{2, e->id + 100, -1}, heading{-2, -1, -1};
        EXPECT_EQ(gnGoToMeshQualityError(&heading), 0);
        EXPECT_EQ(currentModule, MODULE_3DGRID);
        EXPECT_EQ(gnGoToMeshQualityError(&found), 1);
        EXPECT_EQ(currentModule, MODULE_3DMESH);
        EXPECT_EQ(currentTool, 38);
        EXPECT_EQ(e->selected, 1);
        // The selection is emptied first, so that the count after the failed go-to shows that it
        // selected nothing.
        seClearSelected3DMeshElements();
        EXPECT_EQ(gnGoToMeshQualityError(&gone), 0);
        EXPECT_EQ(seCountSelected3DMeshElements(), 0);
        // An element no model can use is gone to as well.
        const CheckerError inverted{14, e->id, -1};
        EXPECT_EQ(gnGoToMeshQualityError(&inverted), 1);
        EXPECT_EQ(e->selected, 1);
        seClearSelected3DMeshElements();
    });
}

TEST_F(MeshQuality, OptionsDialogEnablesEachLimitByItsBox) {
    constexpr int kOptions = 192;
    MeshQualityCheckerOptions& o = meshQualityOptions;
    // With the pyramid box off when the dialog opens, its limit in control 31 has to start
    // disabled.
    o.checkPyramids = 0;
    zuvtest::runWithFrame([&] {
        std::vector<int> enabledAtOpen;
        // Each flag starts at the opposite of what is expected, so a step that never ran fails the
        // test.
        bool maximumAtOpen = true, pyramidAfterClick = false, maximumAfterRadio = false;
        // The script is set up before the dialog opens and drives it from within. The effect of a
        // click is read in the step after it.
        zuvtest::IdleScript cancel({zuvtest::whenShown(kOptions,
                                                       [&] {
                                                           zuvtest::savePng(GetParent(zuvtest::dialogItem(kOptions, 1)),
                                                                            "mesh_quality_options");
                                                           for (int id : {30, 31, 32, 33})
                                                               if (IsWindowEnabled(zuvtest::dialogItem(kOptions, id)))
                                                                   enabledAtOpen.push_back(id);
                                                           maximumAtOpen = IsWindowEnabled(zuvtest::dialogItem(kOptions, 24));
                                                           zuvtest::toggleCheck(kOptions, 4);
                                                       }),
                                    [&] {
                                        pyramidAfterClick = IsWindowEnabled(zuvtest::dialogItem(kOptions, 31));
                                        // Picks button 23 of the pair 22 and 23, which is to
                                        // enable the maximum in control 24.
                                        zuvtest::chooseRadio(kOptions, 22, 23, 23);
                                        return true;
                                    },
                                    [&] {
                                        maximumAfterRadio = IsWindowEnabled(zuvtest::dialogItem(kOptions, 24));
                                        zuvtest::clickItem(kOptions, 2);
                                        return true;
                                    }});
        cmCheckerOptionsDialog();
        EXPECT_TRUE(cancel.finished());
        EXPECT_EQ(enabledAtOpen, (std::vector<int>{30, 32, 33}));
        EXPECT_FALSE(maximumAtOpen);
        EXPECT_TRUE(pyramidAfterClick);
        EXPECT_TRUE(maximumAfterRadio);
        EXPECT_EQ(o.checkPyramids, 0) << "Cancel stores nothing";

        // Opens the dialog a second time and accepts it. The box for tetrahedra is switched off
        // before the limit is typed, yet the new limit is to be stored as well.
        zuvtest::IdleScript ok({zuvtest::whenShown(kOptions, [&] {
            zuvtest::toggleCheck(kOptions, 3);
            zuvtest::typeInto(kOptions, 30, "2.5");
            zuvtest::clickItem(kOptions, 1);
        })});
        cmCheckerOptionsDialog();
        EXPECT_TRUE(ok.finished());
    });
    EXPECT_EQ(o.checkTetrahedra, 0);
    EXPECT_EQ(o.tetrahedronAlphaLimit, 2.5);
    // Still the value set at the start: the click on the pyramid box was cancelled, and the second
    // opening did not touch it.
    EXPECT_EQ(o.checkPyramids, 0);
}

// The status line explains each control of the options dialog as the
// mouse passes over it.
TEST_F(MeshQuality, OptionsDialogControlsCarryTheirHelp) {
    constexpr int kOptions = 192;
    struct Case {
        int control;
        const char* text;
    };
    const Case cases[] = {
        {30, "The ratio of the alpha value of the most deformed tetrahedron to the alpha value of an equilateral "
             "tetrahedron.  Alpha value = the average side length cubed, divided by the volume of the tet.  Must be > "
             "1.0."},
        {1, "Accept the mesh quality options."},
        {2, "Cancel without changing the mesh quality options."},
        {24, "The largest number of times one error is listed in a row."},
    };
    zuvtest::runWithFrame([&] {
        std::vector<std::string> help;
        // The count starts at -1 and is set to 0 inside the script, so a dialog that never
        // appeared cannot pass for one with all its texts.
        int withoutHelp = -1;
        zuvtest::IdleScript cancel({zuvtest::whenShown(kOptions, [&] {
            for (const Case& c : cases) {
                // A control that is not found gives a text that matches no case, so the failure
                // names it. The texts are copied and compared after the dialog has closed.
                const ControlRecord* r = tkFindWindowControl(kOptions, c.control, 0);
                help.push_back(r ? r->helpText : "(no control)");
            }
            withoutHelp = 0;
            // A missing control counts the same as one with an empty text.
            for (int id : {1, 2, 3, 4, 5, 6, 22, 23, 24, 30, 31, 32, 33})
                if (const ControlRecord* r = tkFindWindowControl(kOptions, id, 0); !r || !r->helpText[0]) ++withoutHelp;
            zuvtest::clickItem(kOptions, 2);
        })});
        cmCheckerOptionsDialog();
        EXPECT_TRUE(cancel.finished());
        // The sizes must agree first, as the loop below uses the same index for both lists.
        ASSERT_EQ(help.size(), std::size(cases));
        for (std::size_t k = 0; k < help.size(); ++k) EXPECT_EQ(help[k], cases[k].text) << cases[k].control;
        EXPECT_EQ(withoutHelp, 0) << "every control but the labels has its text";
    });
}

}  // namespace
}  // namespace mesh_quality_check_test

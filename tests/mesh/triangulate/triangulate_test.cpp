// Triangulating node sets: the hull-first method below 20 nodes, the
// enclosing triangle from 20 on, and the Triangulate command's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "../mesh_fixture.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "ui/mesh/build/triangulate_command.h"
#include "mesh_checks.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "foundation/messages.h"
#include "ui/common/module_state.h"

using meshtest::TestMesh;

namespace {

// The presenter is a plain function without an object of its own, so the messages it records live
// in a static that both it and the tests can reach.
std::vector<std::string>& told() {
    static std::vector<std::string> messages;
    return messages;
}
// A null text is kept as an empty string, since a std::string must not be built from a null
// pointer. The presenter gives no answer back.
void record(int, const char* text) { told().push_back(text ? text : ""); }

struct Recorder {
    // Initialising the member installs the recorder and keeps the presenter it replaced, which the
    // destructor puts back even when an ASSERT leaves the test early.
    GnMessagePresenter saved = gnSetMessagePresenter(record);
    Recorder() { told().clear(); }
    ~Recorder() { gnSetMessagePresenter(saved); }
};

void randomNodes(TestMesh& m, int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 100.0);
    for (int i = 0; i < n; ++i) m.node(u(rng), u(rng), u(rng));
}

// The mesh's globals, emptied after each test.
struct Mesh2D {
    Mesh2D() {
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
    }
    ~Mesh2D() {
        // The nodes' links go first, while the elements they point to still exist; then the
        // elements, and last the nodes that the element slots point to.
        noClearNodeElementLinks(&me2DMesh.nodes);
        elFreeElementList(&me2DMesh.elements);
        noFreeNodeList(&me2DMesh.nodes);
        // A triangulation that made elements made their material's zone too.
        mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
        seClearAllSelections(1);
    }
    MeshNode* node(double x, double y) {
        MeshNode* n = nullptr;
        noNewNode(&me2DMesh.nodes, &n);
        n->x = x, n->y = y;
        return n;
    }
};

// A sound Delaunay mesh of 3- or 6-node triangles.
void expectSoundDelaunay(const meshcheck::Report& r) {
    EXPECT_EQ(r.notDelaunay, 0);
    EXPECT_EQ(r.clockwise, 0);
    EXPECT_EQ(r.edgeClashes, 0);
    EXPECT_EQ(r.badMidsides, 0);
    EXPECT_EQ(r.sharedMidsideMismatch, 0);
    EXPECT_EQ(r.danglingLinks, 0);
}

}  // namespace

TEST(Triangulate, BothMethodsGiveDelaunayTriangles) {
    // 19 and 20 stand on either side of the limit between the two methods; 3 is the smallest set
    // that can make a triangle.
    for (int n : {3, 4, 7, 19, 20, 50, 400}) {
        for (bool quadratic : {false, true}) {
            for (unsigned seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(std::to_string(n) + (quadratic ? " quadratic" : " linear") + " seed " +
                             std::to_string(seed));
                TestMesh m;
                randomNodes(m, n, seed);
                mdRunNodeCount = quadratic ? 6 : 3;
                // The methods are called directly, without the command, so its own checks and
                // messages play no part here.
                const bool ok = n < 20 ? mdiTriangulateHullFirst(&m.nodes, &m.elements, 0)
                                       : mdiTriangulateWithSuperTriangle(&m.nodes, &m.elements, 0);
                EXPECT_TRUE(ok);
                const meshcheck::Report r = meshcheck::check(m.nodes, m.elements);
                EXPECT_GT(r.triangles, 0);
                expectSoundDelaunay(r);
                int corners = 0;
                for (const MeshNode* p = m.nodes.first; p; p = p->next) corners += !p->midside;
                EXPECT_EQ(corners, n);  // the enclosing nodes are gone, every node kept
                // Triangulating n points with h of them on the hull gives 2n - 2 - h triangles,
                // and h is at most n. So 7 nodes make at least 5 triangles when the hull is
                // filled.
                if (n < 20) {
                    // The whole hull is filled: area of the convex hull.
                    EXPECT_GE(r.triangles, n - 2);
                }
            }
        }
    }
}

// The convex hull's area of the points, in long double.
long double hullArea(std::vector<std::pair<double, double>> p) {
    // The hull is built as a lower and an upper chain over the points sorted by x, then y. The
    // list must not be empty, because p.size() - 1 is unsigned and would wrap round.
    std::sort(p.begin(), p.end());
    auto cross = [](std::pair<double, double> o, std::pair<double, double> a, std::pair<double, double> b) {
        // The cast comes before each subtraction, so the difference itself is taken in long double
        // and not rounded to double first.
        return (static_cast<long double>(a.first) - o.first) * (static_cast<long double>(b.second) - o.second) -
               (static_cast<long double>(a.second) - o.second) * (static_cast<long double>(b.first) - o.first);
    };
    std::vector<std::pair<double, double>> hull(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // t keeps the upper chain from eating into the finished lower one: a point is dropped only if
    // the upper chain has added it. For the unit square the lower chain ends with k = 3, so t is
    // 4.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    long double area = 0;
    // The upper chain ends by repeating the first point, so the fan stops before hull[k - 1]. For
    // the unit square k is 5, and i = 1 and 2 add two halves to give 1.
    for (std::size_t i = 1; i + 1 < k - 1; ++i) area += cross(hull[0], hull[i], hull[i + 1]) / 2;
    return area;
}

// Build Mesh > Triangulate on scattered nodes fills their convex hull: the
// thin triangles along the outline that reach the enclosing triangle's
// circles are there too, and the triangulation is still Delaunay.
TEST(TriangulateCommand, CoversTheConvexHullOfTheNodes) {
    const int sizes[] = {20, 37, 64, 120, 250, 400, 700, 1000, 1500, 2000};
    for (int set = 0; set < 10; ++set) {
        const int n = sizes[set];
        const bool quadratic = set % 3 == 1;
        SCOPED_TRACE(std::to_string(n) + " nodes" + (quadratic ? ", quadratic" : ""));
        Recorder recorder;
        Mesh2D mesh;
        std::mt19937 rng(1000u + static_cast<unsigned>(set));
        // Squares, long strips and discs, away from the origin.
        const double width = 100.0, height = set % 2 ? 100.0 : 7.5;
        std::uniform_real_distribution<double> u(0.0, 1.0);
        std::vector<std::pair<double, double>> points;
        while (static_cast<int>(points.size()) < n) {
            double x = u(rng), y = u(rng);
            // Points outside the disc are drawn again, so the loop counts accepted points and
            // still ends with exactly n.
            if (set % 4 == 3 && (x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5) > 0.25) continue;
            x = 5000.0 + width * x, y = -300.0 + height * y;
            points.emplace_back(x, y);
            mesh.node(x, y);
        }
        // Tool 20 builds 3-node triangles and tool 21 builds 6-node ones.
        currentTool = quadratic ? 21 : 20;
        mdTriangulateNodes();
        // An empty list means that the command neither refused, asked, nor reported duplicates.
        EXPECT_EQ(told(), std::vector<std::string>{});
        long double area = 0;
        // The area is summed in long double here because the comparison with the hull allows a
        // relative error of only 1e-12, which sums in double could use up on their own.
        for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
            const MeshNode* a = meshcheck::corner(e, 0);
            const MeshNode* b = meshcheck::corner(e, 1);
            const MeshNode* c = meshcheck::corner(e, 2);
            area += ((static_cast<long double>(b->x) - a->x) * (static_cast<long double>(c->y) - a->y) -
                     (static_cast<long double>(b->y) - a->y) * (static_cast<long double>(c->x) - a->x)) /
                    2;
        }
        const long double hull = hullArea(points);
        // The areas are signed. A sliver missing along the outline makes the sum too small, and an
        // overlap makes it too large.
        EXPECT_LE(std::fabs(static_cast<double>((area - hull) / hull)), 1e-12)
            << "triangles " << static_cast<double>(area) << ", hull " << static_cast<double>(hull);
        expectSoundDelaunay(meshcheck::check(me2DMesh.nodes, me2DMesh.elements));
        // Each node, midside nodes included, must belong to an element; a hull node left bare
        // would show here.
        for (const MeshNode* p = me2DMesh.nodes.first; p; p = p->next) EXPECT_NE(p->elementLinks, nullptr);
    }
}

TEST(TriangulateCommand, RefusalsAndTheDuplicateReport) {
    struct Case {
        const char* what;
        int tool;
        std::vector<std::pair<double, double>> nodes;
        int elements;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"not a triangle tool", 22, {{0, 0}, {1, 0}, {0, 1}}, 0, {"You must select a triangle element tool first"}},
        {"two nodes", 20, {{0, 0}, {1, 0}}, 0, {"Not enough nodes to triangulate"}},
        {"three collinear", 20, {{0, 0}, {1, 1}, {2, 2}}, 0, {"Error: the three nodes are colinear."}},
        {"three", 20, {{0, 0}, {0, 1}, {1, 0}}, 1, {}},
        {"a duplicate", 20, {{0, 0}, {4, 0}, {0, 4}, {4, 4}, {4, 4}}, 2, {"Number of duplicate nodes removed = 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder recorder;
        Mesh2D mesh;
        for (auto [x, y] : c.nodes) mesh.node(x, y);
        currentTool = c.tool;
        mdTriangulateNodes();
        // A refusal must leave no elements behind, and the messages must match in full, with
        // nothing extra.
        EXPECT_EQ(me2DMesh.elements.count, c.elements);
        EXPECT_EQ(told(), c.messages);
        const meshcheck::Report r = meshcheck::check(me2DMesh.nodes, me2DMesh.elements);
        // The nodes of the case "three" are given clockwise, so this also shows that the command
        // puts them in counter-clockwise order.
        EXPECT_EQ(r.clockwise, 0);
        int corners = 0;
        for (const MeshNode* p = me2DMesh.nodes.first; p; p = p->next) corners += !p->midside;
        // Only the duplicate case has both a message and elements, so it alone expects one node
        // fewer: 5 - 1 = 4. The refusals keep all their nodes.
        EXPECT_EQ(corners, static_cast<int>(c.nodes.size()) - (c.messages.size() == 1 && c.elements ? 1 : 0));
    }
}

TEST(TriangulateCommand, SelectedNodesOnlyAndTheRetriangulateQuestion) {
    Recorder recorder;
    Mesh2D mesh;
    MeshNode* a = mesh.node(0, 0);
    MeshNode* b = mesh.node(4, 0);
    MeshNode* c = mesh.node(0, 4);
    MeshNode* d = mesh.node(10, 10);
    MeshNode* e = mesh.node(14, 10);
    MeshNode* f = mesh.node(10, 14);
    currentTool = 21;
    // Only a, b and c are selected. The other three nodes must stay out of the triangulation, as
    // the null links of d confirm.
    seInsertNodeIntoSelected(&seSelected2DNodes, a, 1);
    seInsertNodeIntoSelected(&seSelected2DNodes, b, 1);
    seInsertNodeIntoSelected(&seSelected2DNodes, c, 1);
    mdTriangulateNodes();
    ASSERT_EQ(me2DMesh.elements.count, 1);
    EXPECT_EQ(me2DMesh.elements.first->nodeCount, 6);
    EXPECT_EQ(me2DMesh.nodes.count, 9);  // three new midside nodes
    EXPECT_EQ(meshcheck::check(me2DMesh.nodes, me2DMesh.elements).badMidsides, 0);
    EXPECT_EQ(d->elementLinks, nullptr);
    // Retriangulating attached nodes asks first; the recorder answers Cancel,
    // which keeps the mesh's data sets too.
    DataSet* head = fnNewFunction(&me2DMesh.nodes.scalarDataSets);
    ASSERT_NE(head, nullptr);
    head->name = "head";
    // The count is taken after the new data set is added, so that a refused run can be compared
    // with it.
    const int dataSets = me2DMesh.nodes.scalarDataSets.count;
    // One attached node among the selected ones is enough to bring up the question; e and f are
    // still loose.
    seInsertNodeIntoSelected(&seSelected2DNodes, a, 1);
    seInsertNodeIntoSelected(&seSelected2DNodes, e, 1);
    seInsertNodeIntoSelected(&seSelected2DNodes, f, 1);
    mdTriangulateNodes();
    EXPECT_EQ(told().back(), "Retriangulating will delete existing elements.  Continue???");
    EXPECT_EQ(me2DMesh.elements.count, 1);
    EXPECT_EQ(me2DMesh.nodes.count, 9);
    EXPECT_EQ(me2DMesh.nodes.scalarDataSets.count, dataSets);
    bool kept = false;
    // Comparing pointers also catches a data set that was freed and replaced by another, which the
    // count alone would miss.
    for (const DataSet* d = me2DMesh.nodes.scalarDataSets.first; d; d = d->next) kept = kept || d == head;
    EXPECT_TRUE(kept);
    int ids = 0;
    for (const MeshNode* p = me2DMesh.nodes.first; p; p = p->next) ids += p->id;
    EXPECT_EQ(ids, 45);  // 1..9, none lost or repeated
}

namespace {

// The 2D mesh's nodes and elements, in list order, as numbers.
std::vector<double> meshBits() {
    std::vector<double> bits;
    // Multiplying by 1.0 turns the id into a double, as the braces need values of a single type.
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) bits.insert(bits.end(), {n->x, n->y, 1.0 * n->id});
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        // The negated id marks where an element begins. Corners are recorded by node id, so the
        // comparison covers connectivity and order without depending on addresses.
        bits.push_back(-e->id);
        for (int i = 0; i < e->nodeCount; ++i) bits.push_back(e->nodes[i]->id);
    }
    return bits;
}

std::vector<std::string>& shown() {
    static std::vector<std::string> messages;
    return messages;
}

// OK at every question; the messages are kept.
struct Answers {
    // The whole set of dialogs is copied and put back by the destructor, so the replacements below
    // last only as long as this object.
    GnMessageDialogs saved = gnMessageDialogs;
    Answers() {
        shown().clear();
        gnMessageDialogs.ready = [] { return true; };
        // Returning true stands for OK. Questions and plain messages go into one list, which keeps
        // the order in which they appeared.
        gnMessageDialogs.inquiry = [](int, const char* text, const char*, const char*) {
            shown().push_back(text);
            return true;
        };
        gnMessageDialogs.message = [](int, const char* text) { shown().push_back(text); };
    }
    ~Answers() { gnMessageDialogs = saved; }
};

// The hook that counts this down is a lambda without captures, so the counter has to live outside
// the test.
int abortAfter = 0;

}  // namespace

// A run over a mesh's nodes that stops part way, once duplicates have been
// merged (memory runs out for the elements; Escape), gives back the old
// elements and every node, in their order, and says once why it stopped.
TEST(TriangulateCommand, AFailedRunKeepsTheOldMeshWithItsDuplicates) {
    struct Case {
        const char* what;
        bool memory;  // else Escape
        std::string message;
    };
    const Case cases[] = {
        {"memory runs out", true, "Not enough memory for "},
        {"Escape", false, "Triangulation stopped: the mesh is as it was."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh2D mesh;
        // A 5 x 5 lattice in triangles, each node with a loose duplicate.
        MeshNode* lattice[5][5];
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                // Each lattice node is followed in the list by its loose twin at the same place,
                // giving 50 nodes. Only the first of each pair is used by the elements.
                lattice[i][j] = mesh.node(10.0 * i, 10.0 * j);
                mesh.node(10.0 * i, 10.0 * j);
            }
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (const auto& corners : {std::array{lattice[i][j], lattice[i + 1][j], lattice[i + 1][j + 1]},
                                            std::array{lattice[i][j], lattice[i + 1][j + 1], lattice[i][j + 1]}}) {
                    // Both triangles of a cell share the diagonal from [i][j] to [i + 1][j + 1]
                    // and run counter-clockwise.
                    Element* e = nullptr;
                    elNewElement(&me2DMesh.elements, &e, nullptr, 3);
                    for (int k = 0; k < 3; ++k) e->nodes[k] = corners[k];
                    noLinkElementToNodes(e);
                    elComputeCentroid(e);
                }
        noUpdateMaxNodeId(&me2DMesh.nodes);
        // The snapshot is taken once the mesh is complete, ids included, and before anything that
        // makes the run fail is set up.
        const std::vector<double> before = meshBits();
        currentTool = 20;
        Answers answers;
        mdDuplicateNodeCount = 0;
        {
            // The exhausted pool must last through the command and is released at the end of this
            // block, before the results are examined.
            std::unique_ptr<meshtest::ExhaustedPool> exhausted;
            const GnWorkHooks hooks = gnWorkHooks;
            if (c.memory) {
                exhausted = std::make_unique<meshtest::ExhaustedPool>(prElement, 30);
            } else {
                abortAfter = 20;
                // With the counter at 20 the first 20 polls return 0, and the 21st and later ones
                // return 1, so the stop comes while the run is under way.
                gnWorkHooks.checkAbort = [] { return --abortAfter < 0 ? 1 : 0; };
            }
            mdTriangulateNodes();
            // The hooks are restored before the checks, so the countdown cannot touch later cases.
            gnWorkHooks = hooks;
            gnForgetUserStop();
        }
        EXPECT_TRUE(meshBits() == before) << "the old mesh changed";
        // This is an ASSERT because the next lines index both entries. Exactly two also means that
        // the reason for stopping was given once.
        ASSERT_EQ(shown().size(), 2u);
        EXPECT_EQ(shown()[0], "Retriangulating will delete existing elements.  Continue???");
        // rfind with position 0 tests for a prefix, since the memory message goes on after the
        // part given in the case.
        EXPECT_EQ(shown()[1].rfind(c.message, 0), 0u) << shown()[1];
        const meshcheck::Report r = meshcheck::check(me2DMesh.nodes, me2DMesh.elements);
        // 4 x 4 cells of two triangles make 32. The link count confirms that the restored elements
        // are attached to their nodes again, which the snapshot does not record.
        EXPECT_EQ(r.triangles, 32);
        EXPECT_EQ(r.danglingLinks, 0);
        EXPECT_EQ(r.edgeClashes, 0);
    }
}


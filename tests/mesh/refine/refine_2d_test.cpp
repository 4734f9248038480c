// 2D refinement: the templates of every case under every rotation, linear
// and quadratic; random selections on mixed meshes; the order of new ids;
// failures that leave the mesh whole.
#include <gtest/gtest.h>

#include <bit>
#include <utility>
#include <string>
#include <vector>

#include "data/common/pool.h"
#include "data/mesh/element_topology.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/system/process.h"
#include "render/view/view.h"
#include "support/mesh_conformity.h"
#include "support/message_log.h"
#include "ui/common/module_state.h"
#include "ui/mesh/refine/mesh_refine_command.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"
#include "mesh_2d.h"

using namespace refinetest;

namespace {

class Refine2D : public ::testing::Test {
protected:
    void SetUp() override {
        currentModule = MODULE_2DMESH;
        ModuleCode = MODULE_2DMESH;
        refineScope = 0;
        clear2DMesh();
        // The command brings the cached screen positions up to date.
        ASSERT_TRUE(vwAllocViewMatrices());
    }
    void TearDown() override {
        vwFreeViewMatrices();
        gmiSetAllocationGate(nullptr);
        mriFreeWorldNodesHashing();
        mriEmptyTransArray();
        clear2DMesh();
    }
    zuvtest::MessageLog log_;
};

// The transition pass alone over the elements around the flagged nodes,
// with the set-up and rebuild a command gives it.
int runTransitionPass() {
    if (mriSetUpWorldNodesHashing(MODULE_2DMESH)) return -1;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) mriEnterNodeIntoHashing(n);
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->mark = 0;
    std::vector<MeshNode*> flagged;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
        if (n->mark) flagged.push_back(n);
    for (MeshNode* n : flagged) mriPutElemsAdjToNodeInTransArray(n);
    const int result = mriRefine2DTransitionElements();
    noClearNodeElementLinks(&me2DMesh.nodes);
    for (Element* e = me2DMesh.elements.first; e; e = e->next) noLinkElementToNodes(e);
    mriDeleteUnusedParentMidsideNodes(&me2DMesh.nodes);
    mriFreeWorldNodesHashing();
    noUpdateMaxNodeId(&me2DMesh.nodes);
    elUpdateMaxElementId(&me2DMesh.elements);
    mriEmptyTransArray();
    return result;
}

struct Expected {
    int triangles;
    int quadrilaterals;
};

Expected expectedFor(int corners, unsigned mask) {
    const int flagged = std::popcount(mask);
    if (corners == 3) {
        if (flagged == 0) return {1, 0};
        if (flagged == 1) return {1, 1};
        return {4, 0};
    }
    if (flagged == 0) return {0, 1};
    if (flagged == 1) return {4, 1};
    if (flagged == 2 && (mask == 0b0101 || mask == 0b1010)) return {0, 4};
    if (flagged == 2) return {3, 2};
    return {0, 4};
}

TEST_F(Refine2D, EveryCaseUnderEveryRotationGivesItsElementsAndAConformingMesh) {
    const double triangle[3][2] = {{0.1, 0.0}, {2.3, 0.4}, {0.7, 1.9}};
    const double quad[4][2] = {{0.0, 0.1}, {2.1, 0.0}, {2.4, 1.7}, {0.2, 2.0}};
    for (bool quadratic : {false, true})
        for (int corners : {3, 4})
            for (int rotation = 0; rotation < corners; ++rotation)
                for (unsigned mask = 0; mask < (1u << corners); ++mask) {
                    SCOPED_TRACE(std::string(quadratic ? "quadratic " : "linear ") + std::to_string(corners) +
                                 " corners, rotation " + std::to_string(rotation) + ", mask " + std::to_string(mask));
                    clear2DMesh();
                    std::vector<MeshNode*> geometric;
                    for (int k = 0; k < corners; ++k) {
                        const double* p = corners == 3 ? triangle[k] : quad[k];
                        geometric.push_back(addNode(p[0], p[1], 0.3 * p[0]));
                    }
                    std::vector<MeshNode*> stored;
                    for (int k = 0; k < corners; ++k)
                        stored.push_back(geometric[static_cast<std::size_t>((k + rotation) % corners)]);
                    addElement(stored, quadratic);
                    const zuvtest::MeshBefore before = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
                    for (int k = 0; k < corners; ++k) geometric[static_cast<std::size_t>(k)]->mark = (mask >> k) & 1u;
                    ASSERT_EQ(runTransitionPass(), 0);
                    const Expected want = expectedFor(corners, mask);
                    const int m = quadratic ? 2 : 1;
                    EXPECT_EQ(countElements(3 * m), want.triangles);
                    EXPECT_EQ(countElements(4 * m), want.quadrilaterals);
                    EXPECT_EQ(me2DMesh.elements.count, want.triangles + want.quadrilaterals);
                    const auto report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, before);
                    EXPECT_TRUE(report.ok()) << report.text();
                }
    EXPECT_TRUE(log_.empty());
}

TEST_F(Refine2D, AWholeTriangleNumbersItsNodesAndElementsInTheListedOrder) {
    MeshNode* a = addNode(0, 0);
    MeshNode* b = addNode(2, 0);
    MeshNode* c = addNode(0, 2);
    addElement({a, b, c}, false)->selected = 1;
    ASSERT_EQ(mrRefine2DM(), 0);
    // M01, M12, M02 in that order; the node list newest first.
    const MeshNode* n = me2DMesh.nodes.first;
    ASSERT_EQ(me2DMesh.nodes.count, 6);
    EXPECT_EQ(n->id, 6);
    EXPECT_EQ(n->x, 0.0);
    EXPECT_EQ(n->y, 1.0);
    EXPECT_EQ(n->next->id, 5);
    EXPECT_EQ(n->next->x, 1.0);
    EXPECT_EQ(n->next->y, 1.0);
    EXPECT_EQ(n->next->next->id, 4);
    EXPECT_EQ(n->next->next->x, 1.0);
    EXPECT_EQ(n->next->next->y, 0.0);
    // tri[0 M01 M02] first (id 2), tri[M01 M12 M02] last, at the head.
    std::vector<const Element*> byId(6, nullptr);
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) byId[static_cast<std::size_t>(e->id)] = e;
    ASSERT_EQ(me2DMesh.elements.count, 4);
    EXPECT_EQ(me2DMesh.elements.first->id, 5);
    EXPECT_EQ(me2DMesh.elements.maxId, 5);
    ASSERT_NE(byId[2], nullptr);
    EXPECT_EQ(byId[2]->nodes[0], a);
    EXPECT_EQ(byId[2]->nodes[1]->id, 4);
    EXPECT_EQ(byId[2]->nodes[2]->id, 6);
    EXPECT_EQ(byId[5]->nodes[0]->id, 4);
    EXPECT_EQ(byId[5]->nodes[1]->id, 5);
    EXPECT_EQ(byId[5]->nodes[2]->id, 6);
}

TEST_F(Refine2D, RandomSelectionsOnMixedMeshesStayConforming) {
    for (bool quadratic : {false, true})
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(quadratic ? "quadratic" : "linear") + ", seed " + std::to_string(seed));
            clear2DMesh();
            buildMixedGrid(9, 7, quadratic, seed);
            std::mt19937 rng(seed * 7919u);
            std::uniform_real_distribution<double> pick(0.0, 1.0);
            int chosen = 0;
            for (Element* e = me2DMesh.elements.first; e; e = e->next) {
                if (pick(rng) < 0.1) e->visible = 0;
                if (e->visible && pick(rng) < 0.25) e->selected = 1, ++chosen;
            }
            if (!chosen) me2DMesh.elements.first->selected = 1;
            const zuvtest::MeshBefore before = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
            ASSERT_TRUE(zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, before).ok());
            const int count = me2DMesh.elements.count;
            EXPECT_EQ(mrRefine2DM(), 0);
            EXPECT_GT(me2DMesh.elements.count, count + 2 * chosen);
            const auto report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, before);
            EXPECT_TRUE(report.ok()) << report.text();
            for (const Element* e = me2DMesh.elements.first; e; e = e->next) EXPECT_EQ(e->selected, 0);
        }
    EXPECT_TRUE(log_.empty());
}

TEST_F(Refine2D, AnEntirelySelectedMeshBecomesFourTimesAsManyElements) {
    for (bool quadratic : {false, true}) {
        clear2DMesh();
        buildMixedGrid(6, 5, quadratic, 42);
        for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = 1;
        const zuvtest::MeshBefore before = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
        const int count = me2DMesh.elements.count;
        EXPECT_EQ(mrRefine2DM(), 0);
        EXPECT_EQ(me2DMesh.elements.count, 4 * count);
        const auto report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, before);
        EXPECT_TRUE(report.ok()) << report.text();
    }
}

// A curved edge split by the refinement: its old midside node is used by
// no element afterwards and goes; the new ones sit on the chords.
TEST_F(Refine2D, TheMidsideNodeOfASplitCurvedEdgeIsDeleted) {
    MeshNode* a = addNode(0, 0);
    MeshNode* b = addNode(2, 0);
    MeshNode* c = addNode(0, 2);
    Element* e = addElement({a, b, c}, true);
    MeshNode* bow = e->nodes[1];
    bow->y = -0.3;  // the edge a-b bulges outward
    elComputeCentroid(e);
    e->selected = 1;
    const int bowId = bow->id;
    ASSERT_EQ(mrRefine2DM(), 0);
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) EXPECT_NE(n->id, bowId);
    EXPECT_EQ(me2DMesh.elements.count, 4);
    zuvtest::MeshBefore any = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
    zuvtest::ConformityOptions options;
    options.keepMeasure = false;
    const auto report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, any, options);
    EXPECT_TRUE(report.ok()) << report.text();
}

TEST_F(Refine2D, AMarkOtherThanZeroOrOneStopsThePassAtThatElement) {
    MeshNode* a = addNode(0, 0);
    MeshNode* b = addNode(1, 0);
    MeshNode* c = addNode(1, 1);
    MeshNode* d = addNode(0, 1);
    addElement({a, b, c}, false);
    addElement({a, c, d}, false);
    a->mark = 1;
    c->mark = 2;
    EXPECT_EQ(runTransitionPass(), 1);
    ASSERT_EQ(log_.all().size(), 1u);
    EXPECT_EQ(log_.all()[0].first, mkStop);
    // Triangle a c d is the first collected: the pass stops before it
    // and leaves both triangles as they were.
    EXPECT_EQ(log_.all()[0].second, "Un-treated case for triangles: 1, 2, 0.");
    EXPECT_EQ(me2DMesh.elements.count, 2);

    // A quadrilateral whose marks add up to a treated sum is stopped too.
    clear2DMesh();
    log_.clear();
    MeshNode* q[4] = {addNode(0, 0), addNode(1, 0), addNode(1, 1), addNode(0, 1)};
    addElement({q[0], q[1], q[2], q[3]}, true);
    q[0]->mark = 1;
    q[3]->mark = -1;
    q[2]->mark = 2;
    EXPECT_EQ(runTransitionPass(), 1);
    ASSERT_EQ(log_.all().size(), 1u);
    EXPECT_EQ(log_.all()[0].second, "Un-treated case for Quad-faces: 1, 0, 2, -1.");
    EXPECT_EQ(me2DMesh.elements.count, 1);
}

// The bars: shown for more than 20 selected (transition) elements only,
// and never asked whether Escape was pressed in a way that stops the work.
std::vector<std::pair<std::string, int>>& bars() {
    static std::vector<std::pair<std::string, int>> seen;
    return seen;
}

TEST_F(Refine2D, TheProgressBarsShowAboveTwentyElements) {
    const auto saved = gnWorkHooks.progress;
    // Escape "pressed" on every update: the refinement goes on all the same.
    gnWorkHooks.progress = [](double, const char* title, int mode) -> unsigned char {
        bars().emplace_back(title, mode);
        return mode == 1 ? 0 : 1;
    };
    for (int selected : {20, 21}) {
        SCOPED_TRACE(selected);
        clear2DMesh();
        bars().clear();
        // A strip of 30 quadrilaterals: the first `selected` refined, the
        // next one a transition element (two quadrilaterals and three
        // triangles).
        std::vector<MeshNode*> bottom, top;
        for (int i = 0; i <= 30; ++i) bottom.push_back(addNode(i, 0)), top.push_back(addNode(i, 1));
        std::vector<Element*> strip;
        for (int i = 0; i < 30; ++i)
            strip.push_back(addElement({bottom[static_cast<std::size_t>(i)], bottom[static_cast<std::size_t>(i + 1)],
                                        top[static_cast<std::size_t>(i + 1)], top[static_cast<std::size_t>(i)]},
                                       false));
        for (int i = 0; i < selected; ++i) strip[static_cast<std::size_t>(i)]->selected = 1;
        const zuvtest::MeshBefore before = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
        ASSERT_EQ(mrRefine2DM(), 0);
        int started = 0, ended = 0, transitions = 0;
        for (const auto& [title, mode] : bars()) {
            if (title == kRefineProgressText && mode == 0) ++started;
            if (title == kRefineProgressText && mode == 2) ++ended;
            if (title == kTransitionProgressText) ++transitions;
        }
        EXPECT_EQ(started, selected > 20 ? 1 : 0);
        EXPECT_EQ(ended, started);
        EXPECT_EQ(transitions, 0);  // one transition element
        EXPECT_EQ(me2DMesh.elements.count, 4 * selected + 5 + (30 - selected - 1));
        const auto report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, before);
        EXPECT_TRUE(report.ok()) << report.text();
    }
    gnWorkHooks.progress = saved;
}

// Fill the pool of the kind so that exactly `left` records remain, then
// shut it: the (left + 1)th record asked for fails.
class PoolFill {
public:
    PoolFill(int kind, int left) {
        int blocks = 0, freeRecords = 0, capacity = 0;
        gmiGetPoolCounts(kind, &blocks, &freeRecords, &capacity);
        elInitElementList(&scratchElements_);
        noInitNodeList(&scratchNodes_);
        for (int i = 0; i < freeRecords - left; ++i) {
            if (kind == prElement) {
                Element* e = nullptr;
                elNewElement(&scratchElements_, &e, nullptr, 3);
            } else {
                MeshNode* n = nullptr;
                noNewNode(&scratchNodes_, &n);
            }
        }
        gmiSetAllocationGate([](int k, std::size_t) { return k != gatedKind(); });
        gatedKind() = kind;
    }
    ~PoolFill() {
        gmiSetAllocationGate(nullptr);
        elFreeElementList(&scratchElements_);
        noFreeNodeList(&scratchNodes_);
    }
    static int& gatedKind() {
        static int kind = 0;
        return kind;
    }

private:
    ElementList scratchElements_{};
    NodeList scratchNodes_{};
};

// Quadrilateral case 1 failing at each of its five element creations and
// at each of its node creations (linear: three points; quadratic: three
// points and the new midside nodes): the parent stays, nothing the
// template made is left, and the mesh is as before.
TEST_F(Refine2D, AFailingTransitionTemplateLeavesTheMeshAsItWas) {
    for (bool quadratic : {false, true})
        for (int kind : {static_cast<int>(prElement), static_cast<int>(prMeshNode)})
            for (int left = 0; left < (kind == prElement ? 5 : (quadratic ? 9 : 3)); ++left) {
                SCOPED_TRACE(std::string(quadratic ? "quadratic" : "linear") +
                             (kind == prElement ? " element " : " node ") + std::to_string(left));
                clear2DMesh();
                log_.clear();
                MeshNode* a = addNode(0, 0);
                MeshNode* b = addNode(1, 0);
                MeshNode* c = addNode(1.2, 1);
                MeshNode* d = addNode(0, 0.9);
                addElement({a, b, c, d}, quadratic);
                const zuvtest::MeshBefore before = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
                const int nodes = me2DMesh.nodes.count;
                a->mark = 1;
                int result = 0;
                {
                    PoolFill fill(kind, left);
                    result = runTransitionPass();
                }
                EXPECT_EQ(result, 1);
                EXPECT_EQ(me2DMesh.elements.count, 1);
                EXPECT_EQ(me2DMesh.nodes.count, nodes);
                // One message, the pool's, naming what ran out.
                ASSERT_EQ(log_.texts().size(), 1u) << log_.texts().front() << " / " << log_.texts().back();
                EXPECT_NE(log_.texts().back().find(kind == prMeshNode ? "mesh nodes" : "mesh elements"),
                          std::string::npos)
                    << log_.texts().back();
                const auto report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, before);
                EXPECT_TRUE(report.ok()) << report.text();
            }
}

// The command whose first whole refinement fails, at each element and each
// node it would create: the message names what ran out, nothing of the
// template stays, and the links are rebuilt whole.
TEST_F(Refine2D, TheCommandStoppedByAFailureLeavesTheMeshWholeAndLinked) {
    for (int kind : {static_cast<int>(prElement), static_cast<int>(prMeshNode)})
        for (int left = 0; left < (kind == prElement ? 4 : 5); ++left) {
            SCOPED_TRACE(std::string(kind == prElement ? "element " : "node ") + std::to_string(left));
            clear2DMesh();
            log_.clear();
            buildMixedGrid(3, 3, false, 8, 1.0);
            me2DMesh.elements.first->selected = 1;
            const zuvtest::MeshBefore before = zuvtest::meshBefore(me2DMesh.nodes, me2DMesh.elements);
            int result = 0;
            {
                PoolFill fill(kind, left);
                result = mrRefine2DM();
            }
            EXPECT_EQ(result, 1);
            ASSERT_EQ(log_.texts().size(), 1u);
            const std::string said = log_.texts().back();
            EXPECT_TRUE(said.find(kind == prElement ? "mesh elements" : "mesh nodes") != std::string::npos) << said;
            EXPECT_EQ(me2DMesh.elements.count, 9);
            const auto report = zuvtest::checkConformity(me2DMesh.nodes, me2DMesh.elements, before);
            EXPECT_TRUE(report.ok()) << report.text();
        }
}

// The mesh as numbers: every node (place, id, midside flag) and element
// (id, kind, node ids, material) in list order, and whether every element
// stands in the chains of its nodes.
std::vector<double> meshState() {
    std::vector<double> bits;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
        bits.insert(bits.end(), {n->x, n->y, n->z, 1.0 * n->id, 1.0 * n->midside});
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        bits.insert(bits.end(), {-1.0 * e->id, 1.0 * e->nodeCount, 1.0 * (e->material != nullptr)});
        for (int i = 0; i < e->nodeCount; ++i) {
            bits.push_back(e->nodes[i]->id);
            bool linked = false;
            for (const ElementLink* l = e->nodes[i]->elementLinks; l; l = l->next) linked = linked || l->element == e;
            bits.push_back(linked);
        }
    }
    bits.insert(bits.end(), {1.0 * me2DMesh.nodes.count, 1.0 * me2DMesh.elements.count});
    return bits;
}

// Refining the whole mesh with memory running out part way through, for
// elements and for nodes, linear and quadratic, in the whole refinement or
// in the transition pass: the old mesh comes back whole, record for record,
// after one message, and the command says it failed.
TEST_F(Refine2D, MemoryRunningOutPartWayKeepsTheOldMesh) {
    struct Case {
        const char* what;
        bool quadratic;
        int kind;
        int left;
        bool some;  // only some elements selected: the transition pass runs
    };
    const Case cases[] = {
        {"linear, elements", false, prElement, 60, false},
        {"quadratic, nodes", true, prMeshNode, 90, false},
        {"linear, elements in the transitions", false, prElement, 30, true},
        {"quadratic, nodes in the transitions", true, prMeshNode, 45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear2DMesh();
        log_.clear();
        buildMixedGrid(6, 6, c.quadratic, 3);
        int i = 0;
        for (Element* e = me2DMesh.elements.first; e; e = e->next, ++i) e->selected = c.some ? i % 9 == 4 : 1;
        noUpdateMaxNodeId(&me2DMesh.nodes);
        elUpdateMaxElementId(&me2DMesh.elements);
        const std::vector<double> before = meshState();
        int result = 0;
        {
            PoolFill fill(c.kind, c.left);
            result = mrRefine2DM();
        }
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(meshState() == before) << "the old mesh changed";
        ASSERT_EQ(log_.texts().size(), 1u);
        EXPECT_EQ(log_.texts()[0].rfind("Not enough memory for ", 0), 0u) << log_.texts()[0];
        // With memory back the same command refines.
        log_.clear();
        for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = 1;
        const int count = me2DMesh.elements.count;
        EXPECT_EQ(mrRefine2DM(), 0);
        EXPECT_EQ(me2DMesh.elements.count, 4 * count);
    }
}

// Elements that turn clockwise or are flat make pieces that do too: the
// command names the first and how many more, and Cancel keeps the mesh;
// OK refines them all the same. A sound mesh is not asked about.
TEST_F(Refine2D, UnusableElementsAreNamedBeforeTheyAreRefined) {
    struct Case {
        const char* what;
        bool clockwise, flat, answer;
        std::string question;  // empty: none asked
    };
    const Case cases[] = {
        {"sound", false, false, false, ""},
        {"one clockwise, Cancel", true, false, false,
         "Element 1 turns clockwise or is flat: the elements refined from it would be so too.  Refine anyway?"},
        {"flat and clockwise, Cancel", true, true, false,
         "Element 3 and 1 more of the elements to refine turn clockwise or are flat: the elements refined from them "
         "would be so too.  Refine anyway?"},
        {"one clockwise, OK", true, false, true,
         "Element 1 turns clockwise or is flat: the elements refined from it would be so too.  Refine anyway?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear2DMesh();
        MeshNode* a = addNode(0, 0);
        MeshNode* b = addNode(2, 0);
        MeshNode* d = addNode(0, 2);
        MeshNode* e = addNode(2, 2);
        (c.clockwise ? addElement({a, d, b}, false) : addElement({a, b, d}, false))->selected = 1;
        addElement({b, e, d}, false)->selected = 1;
        if (c.flat) addElement({a, b, addNode(4, 0)}, false)->selected = 1;
        const int before = me2DMesh.elements.count;
        static std::vector<std::string> asked;
        static bool answer;
        asked.clear();
        answer = c.answer;
        const GnMessageDialogs saved = gnMessageDialogs;
        const GnMessagePresenter presenter = gnSetMessagePresenter(nullptr);
        gnMessageDialogs.ready = [] { return true; };
        gnMessageDialogs.inquiry = [](int, const char* text, const char*, const char*) {
            asked.push_back(text);
            return answer;
        };
        const int result = mrRefine2DM();
        gnMessageDialogs = saved;
        gnSetMessagePresenter(presenter);
        EXPECT_EQ(asked, c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question});
        EXPECT_EQ(result, c.question.empty() || c.answer ? 0 : 1);
        EXPECT_EQ(me2DMesh.elements.count, c.question.empty() || c.answer ? 4 * before : before);
    }
}

// A refinement that needs more memory than is free is asked about with
// its size; Cancel keeps the mesh.
TEST_F(Refine2D, ARefinementBeyondTheFreeMemoryIsAskedAbout) {
    buildMixedGrid(100, 100, false, 5);
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->selected = 1;
    const int count = me2DMesh.elements.count;
    platformLimitAvailableMemory(4LL << 20);
    const int result = mrRefine2DM();
    platformLimitAvailableMemory(-1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(me2DMesh.elements.count, count);
    ASSERT_EQ(log_.texts().size(), 1u);
    const std::string q = log_.texts()[0];
    EXPECT_EQ(q.rfind("The refinement makes about ", 0), 0u) << q;
    EXPECT_NE(q.find(" MB of memory, more than the 4 MB that are free.  Refine anyway?"), std::string::npos) << q;
}

}  // namespace

// The collecting arrays grow by half again (at least 20) and stop at the
// largest 32-bit capacity instead of overflowing.
TEST(RefineArrays, GrowByHalfAgainUpToTheLargestCapacity) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 20}, {20, 40}, {40, 60}, {100, 150}, {INT32_MAX - 5, INT32_MAX}, {INT32_MAX, 0},
    };
    for (const auto& [from, to] : cases) EXPECT_EQ(mriiGrownCapacity(from), to) << from;
}

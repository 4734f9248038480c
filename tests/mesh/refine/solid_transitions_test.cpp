// The wedge, pyramid and tetrahedron transitions: the classifiers over every
// set and rotation, every template through the transition pass cut face by
// face as an independent rule says, the pass over a mixed mesh with random
// flags, and the refinement of selected elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/progress.h"
#include "mesh/refine/outside_checks.h"
#include "mesh/refine/refine_3d_fixture.h"
#include "support/mesh_export.h"
#include "support/scratch.h"
#include "support/tool_run.h"
#include "work/mesh/refine/refine_templates.h"

namespace solid_transitions_test {
namespace {

using refine3dtest::Xyz;
using Classifier = int (*)(Element*, std::int32_t*, std::int32_t*);

// Drives the classifiers and templates on small built meshes and compares the outcome with
// expectations worked out here from sets of flagged corners, held as bit masks. kinds() gives the
// rotations and canonical patterns, expectedCase() turns a set into the case it should get, and
// expectedFaces() works out the outer pieces it should leave. A test of the pass builds elements,
// writes node marks, calls seed() and collects elements, in that order, before running the pass.
// The mesh, TransArray, refineMethod and tetOnlyMesh are globals shared with the code under test.
int maskOf(std::initializer_list<int> corners) {
    int m = 0;
    for (int k : corners) m |= 1 << k;
    return m;
}

template <std::size_t N>
int image(int mask, const std::array<std::uint8_t, N>& r) {
    int out = 0;
    for (std::size_t k = 0; k < N; ++k)
        if (mask & (1 << k)) out |= 1 << r[k];
    return out;
}

// A kind: its corners, rotations, classifier, and per case its canonical
// pattern and the elements its template makes under each method.
struct CaseRow {
    // The numbers have gaps (the wedge goes from 11 to 14), so rows are looked up by this value
    // and not by index.
    int caseValue;
    // Bit k stands for corner k: the wedge's case 4 flags corners 1 and 5, which is 2 + 32 = 34.
    int pattern;
    int tets, retain;  // elements made; 0: the case is not given under that method
};
struct KindInfo {
    int corners;
    // In a rotation r, position k of the canonical pattern lands on stored corner r[k].
    std::vector<std::vector<int>> rotations;
    Classifier classify;
    std::vector<CaseRow> cases;
};

// Turns the fixed-size byte tables into plain int vectors, so that kinds with 4, 5 and 6 corners
// fit one struct and a classifier's answer can be compared with a rotation directly.
template <std::size_t N, std::size_t G>
std::vector<std::vector<int>> rotationsOf(const std::array<std::array<std::uint8_t, N>, G>& r) {
    std::vector<std::vector<int>> out;
    for (const auto& p : r) out.emplace_back(p.begin(), p.end());
    return out;
}

// Built once on the first call and kept, so references into it stay valid through the tests. The
// two counts of a row differ for the wedge's cases 11 (23 against 19) and 14, which is given only
// under method 2.
const std::vector<KindInfo>& kinds() {
    static const std::vector<KindInfo> k{
        {6, rotationsOf(mrt::kWedgeRotations), mriClassifyWedge,
         {{1, maskOf({0}), 6, 6},
          {2, maskOf({0, 1}), 18, 18},
          {3, maskOf({0, 3}), 12, 12},
          {4, maskOf({1, 5}), 18, 18},
          {5, maskOf({2, 4}), 19, 19},
          {6, maskOf({0, 1, 2}), 19, 19},
          {7, maskOf({0, 2, 4}), 21, 21},
          {8, maskOf({0, 2, 5}), 21, 21},
          {9, maskOf({1, 2, 5}), 20, 20},
          {10, maskOf({0, 1, 2, 3}), 21, 21},
          {11, maskOf({1, 2, 4, 5}), 23, 19},
          {14, maskOf({0, 1, 2, 4, 5}), 0, 20}}},
        {5, rotationsOf(mrt::kPyramidRotations), mriClassifyPyramid,
         {{1, maskOf({0}), 6, 6},
          {2, maskOf({4}), 2, 2},
          {3, maskOf({0, 3}), 9, 9},
          {4, maskOf({1, 3}), 8, 8},
          {5, maskOf({0, 4}), 12, 12},
          {6, maskOf({0, 2, 3}), 12, 12},
          {7, maskOf({2, 3, 4}), 14, 14}}},
        {4, rotationsOf(mrt::kTetrahedronRotations), mriClassifyTetrahedron,
         {{1, maskOf({0}), 2, 2}, {2, maskOf({0, 2}), 4, 4}}},
    };
    return k;
}

// The case of a set by its rotation class; the refined-whole values else.
int expectedCase(const KindInfo& kind, int mask, int method) {
    // Carries each canonical pattern through each rotation until one yields the set. For the
    // tetrahedron's pattern {0, 2}, a rotation sending 0 to 1 and 2 to 3 gives 2 + 8 = 10, so the
    // set {1, 3} is case 2.
    for (const CaseRow& c : kind.cases)
        for (const auto& r : kind.rotations) {
            int out = 0;
            for (int k = 0; k < kind.corners; ++k)
                if (c.pattern & (1 << k)) out |= 1 << r[static_cast<std::size_t>(k)];
            // A matching row with a count of 0 is withheld under that method: the wedge's case 14
            // yields 0 under method 1 and 14 under method 2.
            if (out == mask) return (method == 1 ? c.tets : c.retain) ? c.caseValue : 0;
        }
    // The empty set needs no cut and has its own value, apart from the 0 of a set that has no
    // template.
    if (mask == 0) return -1;
    // Two kinds of set count as whole: all corners flagged, and the four base corners of a pyramid
    // (0x0f) with the apex unflagged.
    const bool keep = mask == (1 << kind.corners) - 1 || (kind.corners == 5 && mask == 0x0f);
    // The pyramid's set 15 therefore gives -2 under method 2 and 0 under method 1, while a fully
    // flagged tetrahedron gives 0 under both.
    return keep && method == 2 && kind.corners != 4 ? -2 : 0;
}

// Counts the starts of the refinement's bar and the ends of any bar while it
// lives.
class BarStartsAndEnds {
public:
    // Swaps the global progress hook for a counting one and sets the counts back to zero. The
    // counts are shared by all instances, so two of them must not be alive at once.
    BarStartsAndEnds() : saved_(gnWorkHooks.progress) {
        counts() = {0, 0};
        gnWorkHooks.progress = [](double, const char* text, int mode) -> unsigned char {
            // A start is counted only with the refinement's exact text, while an end is counted
            // whatever its text.
            counts()[0] += mode == 0 && std::string(text) == "Mesh Refinement in Progress...";
            counts()[1] += mode == 2;
            return 1;
        };
    }
    // Puts the earlier hook back, so the scope of the object bounds the counting.
    ~BarStartsAndEnds() { gnWorkHooks.progress = saved_; }
    int starts() const { return counts()[0]; }
    int ends() const { return counts()[1]; }

private:
    // The hook is a plain function pointer, so its lambda cannot capture the object; the counts
    // live in a function static that both can reach.
    static std::array<int, 2>& counts() {
        static std::array<int, 2> n{};
        return n;
    }
    unsigned char (*saved_)(double, const char*, int);
};

// Adds to the shared 3D fixture the parent elements, the independent face rule and the collecting
// step that the tests below have in common.
class SolidTransitions : public refine3dtest::Refine3DFixture {
protected:
    // Both settings are global: a tetOnlyMesh left at 1 would carry over to a later test in the
    // same process.
    void TearDown() override {
        mriEmptyTransArray();
        tetOnlyMesh = 0;
        Refine3DFixture::TearDown();
    }
    // The reference element of the kind, or a plane-faced skewed one.
    static Element* parentOf(int corners, bool reference) {
        // The order of the points matters, since point k becomes stored corner k and the masks
        // count on that.
        std::vector<Xyz> at = refine3dtest::referenceCorners(corners);
        if (!reference) {
            if (corners == 6) {
                const Xyz base[3] = {{0, 0, 0}, {1.3, 0.2, 0.1}, {0.2, 1.1, -0.1}};
                // The upper triangle is the base scaled by 0.65 about this point. Any two side
                // edges thus lie on lines that meet here, which keeps the three quadrilateral
                // faces plane. Base corner (0, 0, 0), for example, goes to (0.14, 0.175, 0.945).
                const Xyz apex{0.4, 0.5, 2.7};
                for (int k = 0; k < 3; ++k)
                    for (int a = 0; a < 3; ++a) {
                        at[static_cast<std::size_t>(k)][static_cast<std::size_t>(a)] = base[k][static_cast<std::size_t>(a)];
                        at[static_cast<std::size_t>(k + 3)][static_cast<std::size_t>(a)] =
                            apex[static_cast<std::size_t>(a)] + 0.65 * (base[k][static_cast<std::size_t>(a)] - apex[static_cast<std::size_t>(a)]);
                    }
            } else if (corners == 5) {
                // The four base corners share z = 0, so the quadrilateral stays plane although its
                // outline is skewed.
                at = {{0, 0, 0}, {1.4, 0.1, 0}, {1.2, 1.3, 0}, {-0.1, 0.9, 0}, {0.9, 0.2, 1.3}};
            } else {
                at = {{0.1, 0, 0}, {1.2, 0.3, 0.1}, {0.3, 1.1, -0.2}, {0.4, 0.3, 0.9}};
            }
        }
        std::vector<MeshNode*> nodes;
        for (const Xyz& p : at) nodes.push_back(node(p));
        return element(nodes);
    }
    // Finds a node by position alone, within 1e-9 in each coordinate, so the expectation does not
    // lean on how a template keeps track of the nodes it makes.
    static MeshNode* nodeAt(const Xyz& p) {
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
            if (std::fabs(n->x - p[0]) < 1e-9 && std::fabs(n->y - p[1]) < 1e-9 && std::fabs(n->z - p[2]) < 1e-9) return n;
        // A missing node ends up as a null inside an expected piece, which then matches no real
        // face, so the comparison fails without a crash.
        return nullptr;
    }
    static const MeshNode* mid(const MeshNode* a, const MeshNode* b) {
        return nodeAt({(a->x + b->x) / 2, (a->y + b->y) / 2, (a->z + b->z) / 2});
    }
    // The pieces every face of the parent must show, by its own flags.
    static std::set<std::vector<const MeshNode*>> expectedFaces(const std::vector<MeshNode*>& stored, int mask,
                                                                int method) {
        // A piece is kept as its sorted node pointers, so neither the starting corner nor the
        // orientation of a face matters in the comparison.
        std::set<std::vector<const MeshNode*>> out;
        auto put = [&out](std::vector<const MeshNode*> piece) {
            std::sort(piece.begin(), piece.end());
            out.insert(piece);
        };
        for (const auto& f : zuvtest::conformity::faces3D(static_cast<int>(stored.size()))) {
            const int n = static_cast<int>(f.size());
            std::vector<const MeshNode*> c;
            std::vector<bool> flag;
            // The flags follow the order of the face's corners, so flag[i] belongs to c[i] from
            // here on.
            for (int s : f) c.push_back(stored[static_cast<std::size_t>(s)]), flag.push_back((mask >> s) & 1);
            const int flags = static_cast<int>(std::count(flag.begin(), flag.end(), true));
            // A face without flags must stay in one piece, whatever happens to the rest of the
            // element.
            if (flags == 0) {
                put(c);
            } else if (n == 3 && flags == 1) {
                // One flag cuts off the triangle at that corner and leaves a quadrilateral. With i
                // = 2 the other two corners are a = c[0] and b = c[1], so the order round the face
                // is kept.
                const int i = static_cast<int>(std::find(flag.begin(), flag.end(), true) - flag.begin());
                const MeshNode *a = c[(i + 1) % 3], *b = c[(i + 2) % 3];
                put({c[i], mid(c[i], a), mid(c[i], b)});
                put({mid(c[i], a), a, b, mid(c[i], b)});
            } else if (n == 3) {
                // Two flags are cut just like three: three corner triangles and one in the middle.
                put({c[0], mid(c[0], c[1]), mid(c[0], c[2])});
                put({c[1], mid(c[1], c[2]), mid(c[1], c[0])});
                put({c[2], mid(c[2], c[0]), mid(c[2], c[1])});
                put({mid(c[0], c[1]), mid(c[1], c[2]), mid(c[2], c[0])});
            } else {
                // Each flagged quadrilateral gets a node at the mean of its corners, whether one
                // corner is flagged or all four.
                const MeshNode* centre = nodeAt({(c[0]->x + c[1]->x + c[2]->x + c[3]->x) / 4,
                                                 (c[0]->y + c[1]->y + c[2]->y + c[3]->y) / 4,
                                                 (c[0]->z + c[1]->z + c[2]->z + c[3]->z) / 4});
                // Only the fully flagged face under method 2 stays in quadrilaterals, one at each
                // corner.
                if (method == 2 && flags == 4) {
                    for (int i = 0; i < 4; ++i) put({c[i], mid(c[i], c[(i + 1) % 4]), centre, mid(c[i], c[(i + 3) % 4])});
                } else {
                    // Otherwise triangles fan out from the centre to a rim made of the corners and
                    // the midpoints of edges with a flagged end. With only c[0] flagged, the rim
                    // gains the midpoints of edges 0-1 and 3-0, so six points give six triangles;
                    // all four flagged under method 1 give eight.
                    std::vector<const MeshNode*> rim;
                    for (int i = 0; i < 4; ++i) {
                        rim.push_back(c[i]);
                        if (flag[i] || flag[(i + 1) % 4]) rim.push_back(mid(c[i], c[(i + 1) % 4]));
                    }
                    for (std::size_t i = 0; i < rim.size(); ++i) put({centre, rim[i], rim[(i + 1) % rim.size()]});
                }
            }
        }
        return out;
    }
    // Collects every element with a flagged corner for the pass, as the
    // selected-elements mode does.
    static void collectFlagged() {
        // Relies on node marks written beforehand, and starts from an empty array with element
        // marks at 0 so that nothing is left from an earlier collection.
        mriEmptyTransArray();
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0;
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
            if (n->mark == 1) {
                // A failed assertion here leaves only this helper; the calling test goes on.
                ASSERT_EQ(mriPutElemsAdjToNodeInTransArray(n), 0);
            }
    }
};

// ---- The classifiers ------------------------------------------------------------------

TEST_F(SolidTransitions, EverySetAndItsRotatedImagesGetOneCaseAndARotationOntoItsPattern) {
    for (const KindInfo& kind : kinds()) {
        clear();
        // One element serves all the sets, because its node marks are rewritten on each turn.
        Element* e = parentOf(kind.corners, true);
        for (int method : {1, 2}) {
            refineMethod = method;
            for (int mask = 0; mask < (1 << kind.corners); ++mask) {
                SCOPED_TRACE(std::to_string(kind.corners) + " corners, method " + std::to_string(method) + ", set " +
                             std::to_string(mask));
                const int expected = expectedCase(kind, mask, method);
                for (int k = 0; k < kind.corners; ++k) e->nodes[k]->mark = (mask >> k) & 1;
                std::int32_t caseValue = -1;
                std::int32_t p[8];
                // The value -7 is no valid corner, so it shows which slots the classifier left
                // alone.
                std::fill(p, p + 8, -7);
                ASSERT_EQ(kind.classify(e, &caseValue, p), 0);
                ASSERT_EQ(caseValue, expected);
                // The apex has no other corner to turn onto, so its slot is filled in even for
                // sets that get no template.
                if (kind.corners == 5) {
                    EXPECT_EQ(p[4], 4);
                }
                // Sets without a template get no rotation. Nor does the pyramid's case 2: with
                // only the apex flagged, any turn of the base looks the same, so the base slots
                // stay untouched.
                if (caseValue <= 0 || (kind.corners == 5 && caseValue == 2)) {
                    for (int k = 0; k < std::min(kind.corners, 4); ++k) EXPECT_EQ(p[k], -7);
                    continue;
                }
                const std::vector<int> given(p, p + kind.corners);
                // The answer must be a listed rotation; another permutation of the corners could
                // mirror the element.
                ASSERT_NE(std::find(kind.rotations.begin(), kind.rotations.end(), given), kind.rotations.end());
                const CaseRow& row = *std::find_if(kind.cases.begin(), kind.cases.end(),
                                                   [&](const CaseRow& c) { return c.caseValue == caseValue; });
                int carried = 0;
                for (int k = 0; k < kind.corners; ++k)
                    if (row.pattern & (1 << k)) carried |= 1 << p[k];
                // Carrying the canonical pattern through the returned rotation must give back
                // exactly the flagged set.
                EXPECT_EQ(carried, mask);
                bool identity = true;
                for (int k = 0; k < kind.corners; ++k) identity = identity && p[k] == k;
                // A set equal to its pattern must get the identity, even where another rotation
                // also maps the pattern onto itself, as turning the wedge does for {0, 1, 2}.
                EXPECT_EQ(identity, mask == row.pattern);
            }
        }
    }
}

// Beside vertical columns the wedge takes an edge between its triangles, a
// quadrilateral face or all six; anything else is refused.
TEST_F(SolidTransitions, BesideColumnsTheWedgeTakesUprightEdgesAndWholeFaces) {
    refineMethod = 0;
    Element* e = parentOf(6, true);
    // Corner k + 3 lies above corner k, so these pairs are the three edges joining the triangles.
    const std::set<int> edges{maskOf({0, 3}), maskOf({1, 4}), maskOf({2, 5})};
    const std::set<int> whole{maskOf({0, 1, 3, 4}), maskOf({1, 2, 4, 5}), maskOf({0, 2, 3, 5}), 63};
    for (int mask = 1; mask < 64; ++mask) {
        for (int k = 0; k < 6; ++k) e->nodes[k]->mark = (mask >> k) & 1;
        std::int32_t caseValue = -1;
        std::int32_t p[8];
        // The slots and the log are reset for each set, so that what is checked below comes from
        // this call alone.
        std::fill(p, p + 8, -7);
        log_.clear();
        const int result = mriClassifyWedge(e, &caseValue, p);
        if (edges.count(mask)) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(caseValue, 1);
            // The rotation must put the flagged edge on positions 0 and 3; which end comes first
            // is left open.
            EXPECT_EQ((1 << p[0]) | (1 << p[3]), mask);
        } else if (whole.count(mask)) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(caseValue, 0);
        } else {
            // A refusal shows in three ways: the result is 1, the case value keeps its starting
            // -1, and one message is logged.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(caseValue, -1);
            ASSERT_EQ(log_.all().size(), 1u);
            EXPECT_EQ(log_.all()[0].second.rfind("Un-treated case for Wedge Vertical Column: ", 0), 0u);
        }
    }
    // One refused set is checked to the last character: the message lists the marks in stored
    // order, so corner 2 alone reads 0, 0, 1, 0, 0, 0.
    for (int k = 0; k < 6; ++k) e->nodes[k]->mark = k == 2;
    log_.clear();
    std::int32_t caseValue = -1, p[8] = {};
    EXPECT_EQ(mriClassifyWedge(e, &caseValue, p), 1);
    EXPECT_EQ(log_.all()[0].second, "Un-treated case for Wedge Vertical Column: 0, 0, 1, 0, 0, 0.");
}

// ---- The templates through the pass ---------------------------------------------------

TEST_F(SolidTransitions, EveryTemplateTilesItsParentAndCutsEachFaceByItsOwnFlags) {
    for (const KindInfo& kind : kinds())
        for (int method : {1, 2})
            for (bool reference : {true, false})
                for (int mask = 1; mask < (1 << kind.corners); ++mask) {
                    const int caseValue = expectedCase(kind, mask, method);
                    // Sets that are refined whole or kept have no transition template, so there is
                    // no row to compare with.
                    if (caseValue <= 0) continue;
                    SCOPED_TRACE(std::to_string(kind.corners) + " corners, method " + std::to_string(method) +
                                 (reference ? ", reference" : ", skewed") + ", set " + std::to_string(mask));
                    // The pass replaces the parent by its pieces, so each set needs a freshly
                    // built one.
                    clear();
                    refineMethod = method;
                    Element* parent = parentOf(kind.corners, reference);
                    // The corner nodes are copied out now, because the parent is gone after the
                    // pass while its corners are still needed for the expected faces.
                    const std::vector<MeshNode*> stored(parent->nodes, parent->nodes + kind.corners);
                    for (int k = 0; k < kind.corners; ++k) parent->nodes[k]->mark = (mask >> k) & 1;
                    // The snapshot must come before the pass, as the conformity check measures the
                    // pieces against the uncut parent.
                    const auto before = this->before();
                    seed();
                    collectFlagged();
                    ASSERT_EQ(mriRefineTransitionElements(), 0);
                    relink();
                    const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
                    ASSERT_TRUE(report.ok()) << report.text();
                    const CaseRow& row = *std::find_if(kind.cases.begin(), kind.cases.end(),
                                                       [&](const CaseRow& c) { return c.caseValue == caseValue; });
                    // The mesh held the parent alone, so the total is exactly what the template
                    // made.
                    EXPECT_EQ(me3DMesh.elements.count, method == 1 ? row.tets : row.retain);
                    // The expected cut of a face depends on that face's flags only, which is what
                    // lets two neighbours refined by different templates meet without a gap.
                    EXPECT_EQ(outerFaces(), expectedFaces(stored, mask, method));
                }
}

// Each template under every rotation of its kind (also those that carry its
// pattern onto itself), called directly.
TEST_F(SolidTransitions, EveryTemplateWorksUnderEveryRotation) {
    using Template = int (*)(Element*, const std::int32_t*, unsigned char);
    struct Row {
        int corners, caseValue, method;
        Template run;
    };
    // The method matters most for case 11, where each method has a template of its own; case 14 is
    // listed under method 2 only, as method 1 does not give it.
    const Row rows[] = {
        {6, 1, 2, mriRefineWedgeTransitionCase1},   {6, 2, 2, mriRefineWedgeTransitionCase2},
        {6, 3, 2, mriRefineWedgeTransitionCase3},   {6, 4, 2, mriRefineWedgeTransitionCase4},
        {6, 5, 2, mriRefineWedgeTransitionCase5},   {6, 6, 2, mriRefineWedgeTransitionCase6},
        {6, 7, 2, mriRefineWedgeTransitionCase7},   {6, 8, 2, mriRefineWedgeTransitionCase8},
        {6, 9, 2, mriRefineWedgeTransitionCase9},   {6, 10, 2, mriRefineWedgeTransitionCase10},
        {6, 11, 1, mriRefineWedgeTransitionCase11}, {6, 11, 2, mriRefineWedgeTransitionCase11Retain},
        {6, 14, 2, mriRefineWedgeTransitionCase14}, {5, 1, 2, mriRefinePyramidTransitionCase1},
        {5, 2, 2, mriRefinePyramidTransitionCase2}, {5, 3, 2, mriRefinePyramidTransitionCase3},
        {5, 4, 2, mriRefinePyramidTransitionCase4}, {5, 5, 2, mriRefinePyramidTransitionCase5},
        {5, 6, 2, mriRefinePyramidTransitionCase6}, {5, 7, 2, mriRefinePyramidTransitionCase7},
        {4, 1, 2, mriRefineTetAtCorner},            {4, 2, 2, mriRefineTetAtTwoCorners},
    };
    for (const Row& row : rows) {
        const KindInfo& kind = *std::find_if(kinds().begin(), kinds().end(),
                                             [&](const KindInfo& k) { return k.corners == row.corners; });
        const CaseRow& c = *std::find_if(kind.cases.begin(), kind.cases.end(),
                                         [&](const CaseRow& x) { return x.caseValue == row.caseValue; });
        for (const auto& r : kind.rotations) {
            SCOPED_TRACE(std::to_string(row.corners) + " corners, case " + std::to_string(row.caseValue));
            clear();
            refineMethod = row.method;
            Element* parent = parentOf(row.corners, true);
            const std::vector<MeshNode*> stored(parent->nodes, parent->nodes + row.corners);
            int mask = 0;
            // The set is worked out only for the expected faces. The template is told which
            // corners to cut through p, and this test writes no node marks.
            for (int k = 0; k < row.corners; ++k)
                if (c.pattern & (1 << k)) mask |= 1 << r[static_cast<std::size_t>(k)];
            // The apex alone looks the same under every turn and is cut on
            // the stored slots.
            std::int32_t p[8] = {0, 1, 2, 3, 4, 5, 6, 7};
            for (int k = 0; k < row.corners; ++k) p[k] = r[static_cast<std::size_t>(k)];
            const auto before = this->before();
            seed();
            // Calling the template directly reaches rotations that the classifier would not
            // choose, since it picks a single one for each set.
            ASSERT_EQ(row.run(parent, p, 1), 0);
            EXPECT_EQ(me3DMesh.elements.count, row.method == 1 ? c.tets : c.retain);
            EXPECT_EQ(outerFaces(), expectedFaces(stored, mask, row.method));
            expectConformingAfter(before);
        }
    }
}

// The volumes the pieces take of the reference pyramid and tetrahedron.
TEST_F(SolidTransitions, TheApexCutAndTheTwoCornerTetrahedronHaveTheirVolumes) {
    struct Row {
        int corners, mask;
        // A multiset, because two pieces may have the same volume and the order of the element
        // list does not matter.
        std::multiset<long> volumes;  // in 1/48
    };
    // The pyramid holds 16/48 and the tetrahedron 8/48. Cutting off the apex at half height leaves
    // a pyramid of one eighth, 2, and a rest of 14. Each of the two corner tetrahedra likewise
    // takes an eighth of 8, which is 1, and the other two pieces share the remaining 6 as 2 and 4.
    for (const Row& r : {Row{5, maskOf({4}), {2, 14}}, Row{4, maskOf({0, 2}), {1, 1, 2, 4}}}) {
        clear();
        refineMethod = 2;
        Element* parent = parentOf(r.corners, true);
        for (int k = 0; k < r.corners; ++k) parent->nodes[k]->mark = (r.mask >> k) & 1;
        seed();
        collectFlagged();
        ASSERT_EQ(mriRefineTransitionElements(), 0);
        std::multiset<long> volumes;
        // Rounding to whole 48ths lets the volumes be compared as integers, without a tolerance.
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            volumes.insert(std::lround(static_cast<double>(zuvtest::conformity::volume3D(e)) * 48));
        EXPECT_EQ(volumes, r.volumes);
    }
}

// In a mesh of tetrahedra only the wedge and the pyramid of a tetrahedron's
// transition become tetrahedra as well.
TEST_F(SolidTransitions, OnlyTetrahedraStayTetrahedra) {
    // The three sets put no, one and two flagged corners on the face shared with the second
    // tetrahedron, so the shared face is tried uncut and cut in both ways.
    for (int mask : {maskOf({0}), maskOf({0, 2}), maskOf({1, 3})}) {
        clear();
        refineMethod = 2;
        tetOnlyMesh = 1;
        Element* parent = parentOf(4, false);
        // A second tetrahedron on face 1 2 3 with the same flags there.
        element({parent->nodes[1], parent->nodes[2], parent->nodes[3], node(1.2, 1.2, 1.1)});
        for (int k = 0; k < 4; ++k) parent->nodes[k]->mark = (mask >> k) & 1;
        const auto before = this->before();
        seed();
        collectFlagged();
        ASSERT_EQ(mriRefineTransitionElements(), 0);
        // Counting the four-node elements against the total shows that no wedge or pyramid is left
        // over.
        EXPECT_EQ(countWithNodes(4), me3DMesh.elements.count);
        expectConformingAfter(before);
    }
}

// A conversion that runs out of records takes back the whole template: the
// parent stays and nothing of it is left; its own report ends the bar.
TEST_F(SolidTransitions, AFailedConversionTakesBackTheWholeTetrahedronTemplate) {
    struct Row {
        int mask;
        int own;  // the template's own pieces before the conversions
    };
    for (const Row& r : {Row{maskOf({0}), 2}, Row{maskOf({0, 2}), 4}}) {
        int failures = 0;
        // The limit starts at the number of the template's own pieces, so those succeed and the
        // first creation to fail belongs to a conversion. The ten values move the failure through
        // the conversions.
        for (int left = r.own; left < r.own + 10; ++left) {
            SCOPED_TRACE("set " + std::to_string(r.mask) + ", creation " + std::to_string(left));
            clear();
            refineMethod = 2;
            tetOnlyMesh = 1;
            Element* parent = parentOf(4, false);
            for (int k = 0; k < 4; ++k) parent->nodes[k]->mark = (r.mask >> k) & 1;
            const auto before = this->before();
            seed();
            std::int32_t caseValue = -1, p[8] = {0, 1, 2, 3};
            ASSERT_EQ(mriClassifyTetrahedron(parent, &caseValue, p), 0);
            ElementList scratch{};
            // Set only after the parent is built and classified, so that the limit counts the
            // template's creations and not the setup.
            failElementCreationAfter(left, &scratch);
            showRefineProgress = 1;
            int result = 0;
            {
                // The inner scope puts the progress hook back before the checks on the mesh begin.
                BarStartsAndEnds bar;
                result = caseValue == 1 ? mriRefineTetAtCorner(parent, p, 1) : mriRefineTetAtTwoCorners(parent, p, 1);
                if (result) {
                    // Exactly one end is expected: none would leave the bar standing, and two
                    // would mean the failure was reported twice.
                    EXPECT_EQ(bar.ends(), 1);
                }
            }
            showRefineProgress = 0;
            // The gate is lifted before anything else runs, since it is global and would hit later
            // creations too.
            gmiSetAllocationGate(nullptr);
            elFreeElementList(&scratch);
            relink();
            // With a high enough limit the template finishes, and there is no undoing to check.
            if (result == 0) continue;
            ++failures;
            EXPECT_EQ(me3DMesh.elements.count, 1);
            // It must be the very same element, not an equal one built anew.
            EXPECT_EQ(me3DMesh.elements.first, parent);
            const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
            EXPECT_TRUE(report.ok()) << report.text();
        }
        // Guards the loop itself: if no limit had caused a failure, the checks above would have
        // been skipped unnoticed.
        EXPECT_GT(failures, 0);
    }
}

// ---- The pass over a mixed mesh -------------------------------------------------------

TEST_F(SolidTransitions, ThePassOverAMixedMeshWithRandomFlagsStaysConforming) {
    for (int method : {1, 2})
        for (double chance : {0.2, 0.5, 0.8}) {
            SCOPED_TRACE("method " + std::to_string(method) + ", chance " + std::to_string(chance));
            clear();
            refineMethod = method;
            buildMixedMesh(5);
            // The seed is derived from the loop values, so each combination has its own repeatable
            // flags: chance 0.5 with method 2 gives 5 + 14 = 19.
            std::mt19937 rng(static_cast<unsigned>(chance * 10) + 7u * method);
            std::bernoulli_distribution flagged(chance);
            // The flags sit on nodes, so elements that share a face see the same flags on it.
            for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = flagged(rng);
            const auto before = this->before();
            seed();
            collectFlagged();
            ASSERT_EQ(mriRefineTransitionElements(), 0);
            expectConformingAfter(before);
        }
}

// A mesh of tetrahedra only (a block cut coarsely) with random flags stays
// tetrahedra only through the pass, and conforming; TetGen finds our surface.
TEST_F(SolidTransitions, ThePassOverTetrahedraOnlyLeavesTetrahedraOnly) {
    const bool outside = zuvtest::requireTool("/usr/bin/tetgen", "tetgen");
    for (int method : {1, 2})
        for (double chance : {0.2, 0.5}) {
            SCOPED_TRACE("method " + std::to_string(method) + ", chance " + std::to_string(chance));
            clear();
            buildMixedMesh(6);
            // The coarse refinement serves as setup here: it turns the mixed mesh into tetrahedra,
            // which the assertion below confirms before the pass is tried.
            ASSERT_EQ(mriRefineAll3DElementsCoarse(), 0);
            // The split has added nodes and elements, so the highest ids are brought up to date
            // before the pass adds more.
            noUpdateMaxNodeId(&me3DMesh.nodes);
            elUpdateMaxElementId(&me3DMesh.elements);
            ASSERT_EQ(countWithNodes(4), me3DMesh.elements.count);
            refineMethod = method;
            tetOnlyMesh = 1;
            std::mt19937 rng(static_cast<unsigned>(chance * 10) + 3u * method);
            std::bernoulli_distribution flagged(chance);
            for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = flagged(rng);
            const auto before = this->before();
            seed();
            collectFlagged();
            ASSERT_EQ(mriRefineTransitionElements(), 0);
            EXPECT_EQ(countWithNodes(4), me3DMesh.elements.count);
            expectConformingAfter(before);
            // The outside tool runs once for each method, at chance 0.5, and only if it was found.
            if (!outside || chance != 0.5) continue;
            zuvtest::ScratchDir dir;
            refine3dtest::expectTetgenFindsOurBoundary(dir.path());
        }
}

// Under vertical columns a pyramid in the pass stops it with the Stop, the
// elements before it replaced.
TEST_F(SolidTransitions, APyramidStopsThePassBesideColumns) {
    refineMethod = 0;
    const auto& cube = refine3dtest::referenceCorners(8);
    std::vector<MeshNode*> h;
    for (const Xyz& p : cube) h.push_back(node(p));
    Element* hex = element(h);
    // The pyramid stands on the cube's top face and shares its four nodes.
    Element* pyramid = element({h[4], h[5], h[6], h[7], node(0.5, 0.5, 2)});
    // Corners 0 and 4 are the two ends of one upright edge, a set the columns mode can cut in the
    // cube.
    for (int k : {0, 4}) hex->nodes[k]->mark = 1;
    seed();
    mriEmptyTransArray();
    // Node 1 of the cube belongs to the cube alone, so the cube enters the array first. The
    // pyramid is then added through a node both share, and the count of 2 shows that the cube was
    // not taken twice.
    ASSERT_EQ(mriPutElemsAdjToNodeInTransArray(hex->nodes[1]), 0);
    ASSERT_EQ(mriPutElemsAdjToNodeInTransArray(pyramid->nodes[0]), 0);
    ASSERT_EQ(TransArray.count, 2);
    EXPECT_EQ(mriRefineTransitionElements(), 1);
    ASSERT_EQ(log_.all().size(), 1u);
    EXPECT_EQ(log_.all()[0].second, "Illegal transition element found in vertical column!!!  Aborting process!!!");
    // The pyramid is still there, since the pass stopped on reaching it.
    EXPECT_EQ(countWithNodes(5), 1);
    EXPECT_EQ(countWithNodes(8), 1);  // the column template's quarter column
    // More than the two starting elements means the cube had been replaced before the stop.
    EXPECT_GT(me3DMesh.elements.count, 2);
}

// ---- Refining selected elements -------------------------------------------------------

TEST_F(SolidTransitions, SelectedElementsOfAMixedMeshAreRefinedWithTransitions) {
    // The second tool is asked for only if the first was found, and the outside checks need both.
    const bool outside = zuvtest::requirePythonModule("vtk", "python3-vtk9") &&
                         zuvtest::requireTool("/usr/bin/gmsh", "gmsh");
    for (int method : {1, 2})
        for (unsigned seedValue : {1u, 2u, 3u}) {
            SCOPED_TRACE("method " + std::to_string(method) + ", seed " + std::to_string(seedValue));
            clear();
            refineMethod = method;
            refineScope = 1;
            buildMixedMesh(seedValue);
            std::mt19937 rng(seedValue);
            std::bernoulli_distribution chosen(0.3);
            // Here elements are chosen and not nodes: the mode sets its own marks and collects the
            // transition elements itself, so the test calls neither seed() nor collectFlagged().
            for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = chosen(rng);
            const auto before = this->before();
            zuvtest::ScratchDir dir;
            const std::string beforeVtk = (dir.path() / "before.vtk").string();
            if (outside) {
                // Written before the refinement, because the mesh is changed in place and the
                // outside check compares the two files.
                ASSERT_TRUE(zuvtest::writeMeshVtk(beforeVtk, me3DMesh.nodes, me3DMesh.elements, false));
            }
            ASSERT_EQ(mriRefineSelected3DElementsFineAndRetainTypes(), 0);
            noUpdateMaxNodeId(&me3DMesh.nodes);
            elUpdateMaxElementId(&me3DMesh.elements);
            const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
            ASSERT_TRUE(report.ok()) << report.text();
            // Neither the pieces nor the elements left alone may stay selected.
            for (const Element* e = me3DMesh.elements.first; e; e = e->next) EXPECT_FALSE(e->selected);
            // The outside checks are limited to the first seed of each method.
            if (!outside || seedValue != 1) continue;
            const std::string afterVtk = (dir.path() / "after.vtk").string();
            ASSERT_TRUE(zuvtest::writeMeshVtk(afterVtk, me3DMesh.nodes, me3DMesh.elements, false));
            refine3dtest::expectVtkCheckPasses(beforeVtk, afterVtk, "1e-3");
            refine3dtest::expectGmshJacobiansPositive(dir.path());
        }
}

// On a mesh of tetrahedra only the mode leaves tetrahedra only.
TEST_F(SolidTransitions, SelectedElementsOfTetrahedraOnlyStayTetrahedra) {
    for (int method : {1, 2}) {
        clear();
        buildMixedMesh(8);
        ASSERT_EQ(mriRefineAll3DElementsCoarse(), 0);
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
        refineMethod = method;
        std::mt19937 rng(static_cast<unsigned>(method));
        std::bernoulli_distribution chosen(0.2);
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = chosen(rng);
        const auto before = this->before();
        ASSERT_EQ(mriRefineSelected3DElementsFineAndRetainTypes(), 0);
        // The test does not set this flag; the mode has to work it out from the mesh.
        EXPECT_EQ(tetOnlyMesh, 1);
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
        EXPECT_EQ(countWithNodes(4), me3DMesh.elements.count);
        const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
        EXPECT_TRUE(report.ok()) << report.text();
    }
}

TEST_F(SolidTransitions, TheSelectedModeShowsItsBarAboveTwentyAndStopsAtAnIllFormedElement) {
    // The two counts lie on either side of the limit: 20 selected elements show no bar, 21 show
    // one.
    for (int selectedCount : {20, 21}) {
        clear();
        refineMethod = 2;
        buildMixedMesh(9);
        int n = 0;
        // Picks the first elements in list order, so the mesh must hold at least 21 for the second
        // turn to mean anything.
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = n++ < selectedCount;
        // Made anew on each turn, which starts the counts from zero.
        BarStartsAndEnds bar;
        ASSERT_EQ(mriRefineSelected3DElementsFineAndRetainTypes(), 0);
        EXPECT_EQ(bar.starts(), selectedCount > 20 ? 1 : 0);
    }

    // Everything selected: nothing is left to the pass.
    clear();
    refineMethod = 2;
    buildMixedMesh(10);
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = 1;
    const auto before = this->before();
    ASSERT_EQ(mriRefineSelected3DElementsFineAndRetainTypes(), 0);
    // With no unselected neighbour there is no transition element, so the array must end up empty.
    EXPECT_EQ(TransArray.count, 0);
    noUpdateMaxNodeId(&me3DMesh.nodes);
    elUpdateMaxElementId(&me3DMesh.elements);
    const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
    EXPECT_TRUE(report.ok()) << report.text();

    // A seven-node element among the selected: the warning, the elements
    // before it refined, the links whole.
    clear();
    refineMethod = 2;
    // The list holds the newest first: the tetrahedron comes before.
    Element* odd = element({node(5, 0, 0), node(6, 0, 0), node(5, 1, 0), node(5, 0, 1), node(6, 1, 0), node(6, 0, 1),
                            node(5, 1, 1)});
    Element* first = parentOf(4, true);
    first->selected = 1;
    odd->selected = 1;
    log_.clear();
    EXPECT_EQ(mriRefineSelected3DElementsFineAndRetainTypes(), 1);
    ASSERT_EQ(log_.all().size(), 1u);
    EXPECT_EQ(log_.all()[0].second, "Ill-formed element with 7 nodes detected!!!  Aborting Process!!!");
    // The tetrahedron in front of the odd element was already refined into eight when the process
    // stopped, and that work is kept.
    EXPECT_EQ(countWithNodes(4), 8);
    EXPECT_EQ(countWithNodes(7), 1);
    // Each element still in the list must appear among the links of each of its nodes, so the
    // early return must not leave the links half rebuilt.
    for (const Element* e = me3DMesh.elements.first; e; e = e->next)
        for (int k = 0; k < e->nodeCount; ++k) {
            bool linked = false;
            for (const ElementLink* l = e->nodes[k]->elementLinks; l; l = l->next) linked = linked || l->element == e;
            EXPECT_TRUE(linked);
        }
}

}  // namespace
}  // namespace solid_transitions_test

// The hexahedron transitions: the classifier over all 256 sets and their
// rotated images, the vertical-column orientation by the top face, every
// template under the classifier's rotation cut face by face as an
// independent rule says, the corner tail alone, failures that take back
// what a template made, and a block of hexahedra with random flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/mesh/element_topology.h"
#include "foundation/progress.h"
#include "mesh/refine/outside_checks.h"
#include "mesh/refine/refine_3d_fixture.h"
#include "support/mesh_export.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"
#include "work/mesh/refine/hex_transition_templates.h"

namespace hex_transitions_test {
namespace {

using refine3dtest::Xyz;
using Transition = int (*)(Element*, const std::int32_t*, unsigned char);
using Perm = std::array<std::int32_t, 8>;

// Corner k becomes bit k, so {0, 3} gives 1 | 8 = 9. The bits are joined with OR, so the order of
// the corners does not matter and a repeated corner changes nothing.
int maskOf(std::initializer_list<int> corners) {
    int m = 0;
    for (int k : corners) m |= 1 << k;
    return m;
}

// The set a rotation carries a canonical set onto.
int image(int mask, const mrt::Perm<8>& r) {
    // Corner k goes to slot r[k], so bit k of the mask turns up as bit r[k]. With r[0] = 3 the set
    // {0}, mask 1, becomes {3}, mask 8. The direction matters: the inverse rotation would give
    // another set.
    int out = 0;
    for (int k = 0; k < 8; ++k)
        if (mask & (1 << k)) out |= 1 << r[static_cast<std::size_t>(k)];
    return out;
}
// The same mapping for the array the classifier fills. The entries are used as shift counts, so p
// must hold slots 0 to 7; the tests set p to -7 beforehand, and that value must not get here.
int image(int mask, const Perm& p) {
    int out = 0;
    for (int k = 0; k < 8; ++k)
        if (mask & (1 << k)) out |= 1 << p[static_cast<std::size_t>(k)];
    return out;
}

// Membership in the table of rotations rather than a mere permutation test, so a mirrored
// numbering, which would turn elements inside out, is refused along with an array still holding
// -7.
bool isRotation(const Perm& p) {
    for (const auto& r : mrt::kHexahedronRotations) {
        bool same = true;
        for (int k = 0; k < 8; ++k) same = same && p[static_cast<std::size_t>(k)] == r[static_cast<std::size_t>(k)];
        if (same) return true;
    }
    return false;
}

// The rotation classes: a canonical pattern, the case under each method, and
// for the classes of templates the second canonical pattern where a case has
// two.
struct Class {
    // The corner set, as a mask, from which the other sets of the class follow by rotation.
    int pattern;
    // Another set the classifier may take as canonical, or -1 for none. It lies in the same
    // rotation class as pattern: a half turn that swaps corners 0 and 1 and corners 6 and 7
    // carries one onto the other.
    int second;
    // The case expected when refineMethod is 1. Here -1 means the element is left alone and 0 that
    // it is refined whole into tetrahedra.
    int tets;
    // The case expected when refineMethod is 2. It differs from tets in three rows: six corners
    // without an edge's worth of neighbours (19 for 0), seven corners (21 for 0), and all eight
    // (-2 for 0).
    int retain;
};
// The rows are told apart by rotation alone, so no two of them may be rotations of one another;
// classOf would stop at the earlier one.
const std::vector<Class>& classes() {
    static const std::vector<Class> c{
        {0, -1, -1, -1},
        {maskOf({0}), -1, 1, 1},
        {maskOf({0, 3}), -1, 2, 2},
        {maskOf({0, 7}), -1, 3, 3},
        {maskOf({0, 6}), -1, 4, 4},
        {maskOf({1, 2, 3}), -1, 5, 5},
        {maskOf({1, 2, 7}), -1, 6, 6},
        {maskOf({1, 4, 6}), -1, 7, 7},
        {maskOf({0, 1, 2, 3}), -1, 8, 8},
        {maskOf({1, 4, 5, 6}), -1, 9, 9},
        {maskOf({0, 2, 4, 6}), -1, 10, 10},
        {maskOf({0, 2, 3, 6}), -1, 11, 11},
        {maskOf({1, 2, 3, 7}), -1, 14, 14},
        {maskOf({1, 2, 3, 4}), -1, 12, 12},
        {maskOf({0, 2, 5, 7}), -1, 0, 0},
        {maskOf({0, 1, 2, 3, 4}), -1, 17, 17},
        {maskOf({2, 3, 4, 5, 6}), maskOf({2, 3, 4, 5, 7}), 16, 16},
        {maskOf({0, 1, 2, 5, 7}), -1, 0, 0},
        {maskOf({2, 3, 4, 5, 6, 7}), -1, 20, 20},
        {maskOf({1, 2, 3, 4, 6, 7}), -1, 0, 19},
        {maskOf({0, 1, 2, 4, 6, 7}), -1, 0, 0},
        {maskOf({1, 2, 3, 4, 5, 6, 7}), -1, 0, 21},
        {255, -1, 0, -2},
    };
    return c;
}

// Tries the 24 images of each pattern until one equals the mask. The second pattern needs no
// search of its own because it is already among the images of the first.
const Class& classOf(int mask) {
    for (const Class& c : classes())
        for (const auto& r : mrt::kHexahedronRotations)
            if (image(c.pattern, r) == mask) return c;
    // No real case is -99, so a set missing from the table fails the comparison with the
    // classifier instead of passing unnoticed.
    static const Class none{-1, -1, -99, -99};
    return none;
}

// Each case's template under each method and the elements it makes in all.
struct CaseTemplate {
    // Null when the case has no template, which callers test before they use the rest.
    Transition run;
    // The template's data: its points, its own sub-elements and the corners that get a tail. The
    // tests check the made mesh against it.
    mrt::TemplateSpec spec;
    // Written out by hand instead of being summed from the spec, so it is a second check on the
    // spec: case 8 has 13 own sub-elements and 4 tail corners, and 13 + 4 * 6 = 37.
    int total;
};
// Several cases share a template. Cases 7 and 9 do so under both methods, while 17 and 20 fall
// back on the templates of 12 and 16 unless the method is 2. Case 8 has a separate template for
// method 2.
CaseTemplate templateFor(int caseValue, int method) {
    const bool retain = method == 2;
    switch (caseValue) {
        case 1: return {mriRefineHexTransitionCase1, mrt::kHexCase1.spec("1"), 21};
        case 2: return {mriRefineHexTransitionCase2, mrt::kHexCase2.spec("2"), 28};
        case 3: return {mriRefineHexTransitionCase3, mrt::kHexCase3.spec("3"), 33};
        case 4: return {mriRefineHexTransitionCase4, mrt::kHexCase4.spec("4"), 36};
        case 5: return {mriRefineHexTransitionCase5, mrt::kHexCase5.spec("5"), 35};
        case 6: return {mriRefineHexTransitionCase6, mrt::kHexCase6.spec("6"), 40};
        case 7:
        case 9: return {mriRefineHexTransitionCase7, mrt::kHexCase7.spec("7"), 42};
        case 8:
            return retain ? CaseTemplate{mriRefineHexTransitionCase8Retain, mrt::kHexCase8Retain.spec("8r"), 33}
                          : CaseTemplate{mriRefineHexTransitionCase8, mrt::kHexCase8.spec("8"), 37};
        case 10: return {mriRefineHexTransitionCase10, mrt::kHexCase10.spec("10"), 44};
        case 11: return {mriRefineHexTransitionCase11, mrt::kHexCase11.spec("11"), 42};
        case 12: return {mriRefineHexTransitionCase12, mrt::kHexCase12.spec("12"), 44};
        case 14: return {mriRefineHexTransitionCase14, mrt::kHexCase14.spec("14"), 42};
        case 16: return {mriRefineHexTransitionCase16, mrt::kHexCase16.spec("16"), 46};
        case 17:
            return retain ? CaseTemplate{mriRefineHexTransitionCase17, mrt::kHexCase17.spec("17"), 40}
                          : CaseTemplate{mriRefineHexTransitionCase12, mrt::kHexCase12.spec("12"), 44};
        case 19: return {mriRefineHexTransitionCase19, mrt::kHexCase19.spec("19"), 44};
        case 20:
            return retain ? CaseTemplate{mriRefineHexTransitionCase20, mrt::kHexCase20.spec("20"), 38}
                          : CaseTemplate{mriRefineHexTransitionCase16, mrt::kHexCase16.spec("16"), 46};
        case 21: return {mriRefineHexTransitionCase21, mrt::kHexCase21.spec("21"), 36};
        // The spec is a mere filler here, since the struct needs one; the null function is what
        // tells the caller there is no template.
        default: return {nullptr, mrt::kHexCase1.spec("none"), 0};
    }
}

// What a transition pass does with a classified hexahedron.
int replaceByCase(Element* e, int caseValue, const Perm& p, int method) {
    // No flagged corner: the element stays as it is, and that counts as success.
    if (caseValue == -1) return 0;
    if (caseValue == 0) return mriRefineHexToTets(e, 1);
    if (caseValue == -2) return mriRefineHexRetainType(e, 1);
    const CaseTemplate t = templateFor(caseValue, method);
    // A case without a template returns 1, the same value as a failed template, so a test that
    // asserts 0 catches it.
    return t.run ? t.run(e, p.data(), 1) : 1;
}

// Counts the ends of the progress bar while it lives.
class BarEnds {
public:
    // The count is shared by the instances and set to zero here, so just one BarEnds should be
    // alive at a time. The old hook is kept and put back by the destructor, even when an ASSERT
    // leaves the test early.
    BarEnds() : saved_(gnWorkHooks.progress) {
        count() = 0;
        // The hook is a plain function pointer, so the lambda cannot capture this; that is why the
        // count is static. Mode 2 is the call counted as an end.
        gnWorkHooks.progress = [](double, const char*, int mode) -> unsigned char {
            count() += mode == 2;
            return 1;
        };
    }
    ~BarEnds() { gnWorkHooks.progress = saved_; }
    int ends() const { return count(); }

private:
    // A function-local static, reachable from the lambda without an object.
    static int& count() {
        static int n = 0;
        return n;
    }
    unsigned char (*saved_)(double, const char*, int);
};

// Builds single hexahedra, sets their marks from a mask and finds nodes by position. Points a
// template creates are known to the tests just by where they lie, so nodeAt is the link from an
// expected place to the real node.
class HexTransitions : public refine3dtest::Refine3DFixture {
protected:
    // The unit cube, or a plane-faced hexahedron that is no
    // parallelepiped: a skew quadrilateral and its image shrunk toward a
    // point above it.
    static Element* hexahedron(bool cube) {
        std::vector<Xyz> at = refine3dtest::referenceCorners(8);
        if (!cube) {
            // The base lies in z = 0 and the upper corners are apex + 0.6 * (base - apex). Corner
            // 4 is thus (0.32, 0.48, 1). The four side edges meet at the apex, so the side faces
            // are plane too, which keeps face centres and volumes exact.
            const Xyz base[4] = {{0, 0, 0}, {2, 0.2, 0}, {2.3, 1.9, 0}, {-0.1, 2.1, 0}};
            const Xyz apex{0.8, 1.2, 2.5};
            for (int k = 0; k < 4; ++k) {
                at[static_cast<std::size_t>(k)] = base[k];
                for (int a = 0; a < 3; ++a) at[static_cast<std::size_t>(k + 4)][static_cast<std::size_t>(a)] =
                    apex[static_cast<std::size_t>(a)] + 0.6 * (base[k][static_cast<std::size_t>(a)] - apex[static_cast<std::size_t>(a)]);
            }
        }
        std::vector<MeshNode*> nodes;
        for (const Xyz& p : at) nodes.push_back(node(p));
        return element(nodes);
    }
    // Writes the eight marks, 0 as well as 1, so nothing is left over from an earlier set. Mask 9
    // marks corners 0 and 3.
    static void flag(Element* e, int mask) {
        for (int k = 0; k < 8; ++k) e->nodes[k]->mark = (mask >> k) & 1;
    }
    // Returns the first node within 1e-9 on each axis, or null when there is none. The tolerance
    // absorbs rounding in midpoints and is far below the spacing of the points in these meshes.
    static MeshNode* nodeAt(const Xyz& p) {
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
            if (std::fabs(n->x - p[0]) < 1e-9 && std::fabs(n->y - p[1]) < 1e-9 && std::fabs(n->z - p[2]) < 1e-9) return n;
        return nullptr;
    }
    // Two nodes give an edge midpoint and four a face centre. Dividing inside the loop means an
    // empty list simply yields the origin.
    static Xyz mean(std::initializer_list<const MeshNode*> nodes) {
        Xyz m{0, 0, 0};
        for (const MeshNode* n : nodes) m[0] += n->x / nodes.size(), m[1] += n->y / nodes.size(), m[2] += n->z / nodes.size();
        return m;
    }
};

// ---- The classifier -------------------------------------------------------------------

TEST_F(HexTransitions, EverySetAndItsRotatedImagesGetOneCaseAndARotationOntoItsPattern) {
    Element* e = hexahedron(true);
    for (int method : {1, 2}) {
        refineMethod = method;
        std::map<int, int> count;
        for (int mask = 0; mask < 256; ++mask) {
            SCOPED_TRACE("method " + std::to_string(method) + ", set " + std::to_string(mask));
            const Class& c = classOf(mask);
            const int expected = method == 2 ? c.retain : c.tets;
            // Rotating the marks must not change the case, so the 24 images of a set are held to
            // one expected value.
            for (const auto& r : mrt::kHexahedronRotations) {
                const int set = image(mask, r);
                flag(e, set);
                std::int32_t caseValue = -1;
                Perm p;
                // A value no slot can have, which shows later whether the classifier wrote to the
                // array.
                p.fill(-7);
                ASSERT_EQ(mriClassifyHexahedron(e, &caseValue, p.data()), 0);
                ASSERT_EQ(caseValue, expected);
                if (caseValue <= 0) {
                    // No rotation handed over: the slots keep what they held.
                    EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](std::int32_t s) { return s == -7; }));
                    continue;
                }
                // Asserted before image() is called, because a leftover -7 would be a negative
                // shift there.
                ASSERT_TRUE(isRotation(p));
                // Checks the direction of the rotation too. For the set {3} and the pattern {0},
                // p[0] has to be 3.
                const bool onto = image(c.pattern, p) == set || (c.second >= 0 && image(c.second, p) == set);
                EXPECT_TRUE(onto);
                // A symmetric pattern is carried onto itself by several rotations, yet a set that
                // is already canonical must come back with the identity, and no other set may.
                const bool identity = p == Perm{0, 1, 2, 3, 4, 5, 6, 7};
                EXPECT_EQ(identity, set == c.pattern || set == c.second);
            }
            // Counted once for each of the 256 sets, not for the images. It tallies the expected
            // cases, so the comparison below tests the table of classes itself.
            ++count[expected];
        }
        // The sizes add up to 256 for each method. Case 0 has 2 + 8 + 4 = 14 sets under method 2;
        // method 1 adds the 12 sets of case 19, the 8 of case 21 and the full set, which makes 35.
        const std::map<int, int> sizes =
            method == 2 ? std::map<int, int>{{-2, 1}, {-1, 1}, {0, 14}, {1, 8},  {2, 12},  {3, 12},  {4, 4},
                                             {5, 24}, {6, 24}, {7, 8},  {8, 6},  {9, 8},   {10, 6},  {11, 12},
                                             {12, 24}, {14, 12}, {16, 24}, {17, 24}, {19, 12}, {20, 12}, {21, 8}}
                        : std::map<int, int>{{-1, 1}, {0, 35}, {1, 8},  {2, 12}, {3, 12}, {4, 4},   {5, 24},
                                             {6, 24}, {7, 8},  {8, 6},  {9, 8},  {10, 6}, {11, 12}, {12, 24},
                                             {14, 12}, {16, 24}, {17, 24}, {20, 12}};
        EXPECT_EQ(count, sizes);
    }
    // A mark other than 1 flags nothing.
    refineMethod = 1;
    // The other marks are cleared first, so the 2 on corner 3 is the one thing the classifier
    // could react to.
    flag(e, 0);
    e->nodes[3]->mark = 2;
    std::int32_t caseValue = -1;
    Perm p{};
    EXPECT_EQ(mriClassifyHexahedron(e, &caseValue, p.data()), 0);
    EXPECT_EQ(caseValue, -1);
}

// Beside vertical columns the top face orients the hexahedron: the cube is
// stored under each of its 24 rotations, so each face is on top four times.
TEST_F(HexTransitions, BesideColumnsTheTopFaceOrientsEdgesFacesAndWholeElements) {
    // Method 0 has a case numbering of its own: below, 1 is a flagged edge and 2 a flagged face,
    // unlike cases 1 and 2 of the other methods.
    refineMethod = 0;
    const auto& cube = refine3dtest::referenceCorners(8);
    std::set<int> tops;
    for (const auto& r : mrt::kHexahedronRotations) {
        clear();
        std::vector<MeshNode*> nodes(8);
        // Corner k of the cube goes into slot r[k]. The shape in space stays the same and just the
        // stored numbering turns, so the top face gets a different index.
        for (int k = 0; k < 8; ++k) nodes[r[static_cast<std::size_t>(k)]] = node(cube[static_cast<std::size_t>(k)]);
        Element* e = element(nodes);
        tops.insert(elGetTopFace(e));
        // Two corners, given as canonical numbers and looked up through p, stand one above the
        // other when x and y agree. For corners 0 and 4 this says that the rotated element is
        // upright.
        auto vertical = [e](const Perm& p, int a, int b) {
            return std::fabs(e->nodes[p[a]]->x - e->nodes[p[b]]->x) < 1e-12 &&
                   std::fabs(e->nodes[p[a]]->y - e->nodes[p[b]]->y) < 1e-12;
        };
        auto classify = [e](int set, std::int32_t* caseValue, Perm* p) {
            for (int k = 0; k < 8; ++k) e->nodes[k]->mark = (set >> k) & 1;
            *caseValue = -1;
            // Set again for each call, so a result from the previous set cannot pass for a new
            // one.
            p->fill(-7);
            return mriClassifyHexahedron(e, caseValue, p->data());
        };
        std::int32_t caseValue = -1;
        Perm p;
        for (int a = 0; a < 8; ++a)
            for (int b = a + 1; b < 8; ++b) {
                // The coordinate differences add up to 1 along an edge of the unit cube, 2 across
                // a face and 3 through the body, so this picks the 12 edges whatever the
                // numbering.
                const bool edge = std::fabs(std::fabs(e->nodes[a]->x - e->nodes[b]->x) + std::fabs(e->nodes[a]->y - e->nodes[b]->y) +
                                            std::fabs(e->nodes[a]->z - e->nodes[b]->z) - 1) < 1e-12;
                if (!edge) continue;
                ASSERT_EQ(classify((1 << a) | (1 << b), &caseValue, &p), 0);
                EXPECT_EQ(caseValue, 1);
                EXPECT_TRUE(isRotation(p));
                // The canonical edge is 2-6. Here just its position is checked; the edge may be
                // horizontal, and then p cannot keep 2-6 upright.
                EXPECT_EQ(image(maskOf({2, 6}), p), (1 << a) | (1 << b));
            }
        for (const auto& f : refine3dtest::kHexFacesOut) {
            const int set = maskOf({f[0], f[1], f[2], f[3]});
            ASSERT_EQ(classify(set, &caseValue, &p), 0);
            EXPECT_EQ(caseValue, 2);
            EXPECT_TRUE(isRotation(p));
            EXPECT_EQ(image(maskOf({1, 2, 5, 6}), p), set);
            // Corners 0 and 2 of a face are diagonal. Equal heights there mean a horizontal face,
            // while in a vertical face the diagonal climbs by 1.
            const bool horizontal = std::fabs(e->nodes[f[0]]->z - e->nodes[f[2]]->z) < 1e-12;
            if (!horizontal) {
                // The canonical face 1-2-5-6 is parallel to edge 0-4. Upright is therefore
                // possible for a vertical face and impossible for the top or bottom, which is why
                // those are left out.
                EXPECT_TRUE(vertical(p, 0, 4));
            }
        }
        // Two adjacent faces (all but an edge) and all eight refine whole,
        // upright.
        std::vector<int> whole{255};
        // Leaves out one edge at a time: without corners 0 and 1 the set is 255 - 3 = 252. With
        // the full set this makes 13 sets.
        for (int a = 0; a < 8; ++a)
            for (int b = a + 1; b < 8; ++b)
                if (std::fabs(std::fabs(e->nodes[a]->x - e->nodes[b]->x) + std::fabs(e->nodes[a]->y - e->nodes[b]->y) +
                              std::fabs(e->nodes[a]->z - e->nodes[b]->z) - 1) < 1e-12)
                    whole.push_back(255 & ~((1 << a) | (1 << b)));
        // The case is 0 here, but unlike under methods 1 and 2 a rotation is still handed over,
        // and it must be upright.
        for (int set : whole) {
            ASSERT_EQ(classify(set, &caseValue, &p), 0);
            EXPECT_EQ(caseValue, 0);
            EXPECT_TRUE(isRotation(p));
            EXPECT_TRUE(vertical(p, 0, 4));
        }
        // Two opposite parallel edges: whole and upright when they stand
        // vertical, refused otherwise.
        for (int set : {0xc3, 0x55, 0x69, 0x96, 0xaa, 0x3c}) {
            // The lowest flagged corner stands for the pair: the two edges are parallel, so if its
            // own edge is vertical the other one is as well.
            int a = -1;
            for (int k = 0; k < 8 && a < 0; ++k)
                if (set & (1 << k)) a = k;
            bool standing = false;
            for (int k = 0; k < 8; ++k)
                if (k != a && (set & (1 << k)) && std::fabs(e->nodes[a]->x - e->nodes[k]->x) < 1e-12 &&
                    std::fabs(e->nodes[a]->y - e->nodes[k]->y) < 1e-12)
                    standing = true;
            // Emptied before each call, so the counts below belong to this set alone.
            log_.clear();
            const int result = classify(set, &caseValue, &p);
            if (standing) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(caseValue, 0);
                EXPECT_TRUE(vertical(p, 0, 4));
                EXPECT_TRUE(log_.empty());
            } else {
                // A refusal returns 1, logs one message and leaves both the case and the rotation
                // as they were.
                EXPECT_EQ(result, 1);
                EXPECT_EQ(caseValue, -1);
                EXPECT_EQ(p[0], -7);
                EXPECT_EQ(log_.all().size(), 1u);
            }
        }
    }
    // Proves that the rotations above really put each of the six faces on top, so no orientation
    // went untested.
    EXPECT_EQ(tops, (std::set<int>{0, 1, 2, 3, 4, 5}));

    // One corner is refused with the marks in stored order, the bar ended.
    clear();
    Element* e = hexahedron(true);
    flag(e, maskOf({5}));
    // Not a flag, since it is not 1, but it has to appear as 7 in the message: the marks are
    // printed as stored, not as 0 or 1.
    e->nodes[2]->mark = 7;
    BarEnds bar;
    showRefineProgress = 1;
    log_.clear();
    std::int32_t caseValue = -1;
    Perm p;
    p.fill(-7);
    EXPECT_EQ(mriClassifyHexahedron(e, &caseValue, p.data()), 1);
    showRefineProgress = 0;
    EXPECT_EQ(caseValue, -1);
    EXPECT_EQ(p[0], -7);
    EXPECT_EQ(bar.ends(), 1);
    ASSERT_EQ(log_.all().size(), 1u);
    EXPECT_EQ(log_.all()[0].first, 3);
    EXPECT_EQ(log_.all()[0].second, "Un-treated case for Hexahedron Vertical Column: 0, 0, 7, 0, 0, 1, 0, 0.");
}

// ---- The templates --------------------------------------------------------------------

// Every flagged set under both methods, on the unit cube and on a
// plane-faced hexahedron that is no parallelepiped, with the classifier's
// rotation.
TEST_F(HexTransitions, EveryTemplateTilesItsParentAndCutsEachFaceByItsOwnFlags) {
    for (int method : {1, 2})
        for (bool cube : {true, false})
            for (int mask = 1; mask < 255; ++mask) {
                refineMethod = method;
                clear();
                Element* parent = hexahedron(cube);
                flag(parent, mask);
                std::int32_t caseValue = -1;
                Perm p{};
                ASSERT_EQ(mriClassifyHexahedron(parent, &caseValue, p.data()), 0);
                const CaseTemplate t = templateFor(caseValue, method);
                if (!t.run) continue;
                SCOPED_TRACE("method " + std::to_string(method) + (cube ? ", cube" : ", skew") + ", set " +
                             std::to_string(mask) + ", case " + std::to_string(caseValue));
                // Kept apart from the parent because the template removes it when it succeeds; its
                // corner nodes live on in the pieces.
                MeshNode* stored[8];
                for (int k = 0; k < 8; ++k) stored[k] = parent->nodes[k];
                // Taken before the template runs, as the state the refined mesh is compared with.
                const auto before = this->before();
                seed();
                ASSERT_EQ(t.run(parent, p.data(), 1), 0);
                relink();
                const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
                ASSERT_TRUE(report.ok()) << report.text();
                EXPECT_EQ(me3DMesh.elements.count, t.total);
                // The tails found every point among the template's own.
                EXPECT_EQ(me3DMesh.nodes.count, 8 + static_cast<int>(t.spec.points.size()));

                // Each parent face cut by its own four flags alone.
                const std::set<std::vector<const MeshNode*>> outer = outerFaces();
                std::set<std::vector<const MeshNode*>> expected;
                for (const auto& f : refine3dtest::kHexFacesOut) {
                    const MeshNode* c[4] = {stored[f[0]], stored[f[1]], stored[f[2]], stored[f[3]]};
                    bool flagged[4], split[4];
                    for (int i = 0; i < 4; ++i) flagged[i] = (mask >> f[i]) & 1;
                    // Side i runs from corner i to the next one and is split when either end is
                    // flagged. With corner 0 alone flagged, sides 0 and 3 are split.
                    for (int i = 0; i < 4; ++i) split[i] = flagged[i] || flagged[(i + 1) % 4];
                    // Null on a face that was not cut, where it goes unused. If a cut face lacks
                    // its centre, the null ends up in the expected pieces and the comparison
                    // fails.
                    const MeshNode* centre = nodeAt(mean({c[0], c[1], c[2], c[3]}));
                    auto mid = [&](int i) { return nodeAt(mean({c[i], c[(i + 1) % 4]})); };
                    // Pieces are sorted by node, so neither the starting corner nor the winding
                    // affects the comparison.
                    auto put = [&expected](std::vector<const MeshNode*> piece) {
                        std::sort(piece.begin(), piece.end());
                        expected.insert(piece);
                    };
                    if (!split[0] && !split[1] && !split[2] && !split[3]) {
                        put({c[0], c[1], c[2], c[3]});
                    } else if (method == 2 && flagged[0] && flagged[1] && flagged[2] && flagged[3]) {
                        // With four flags under method 2 the face becomes four quadrilaterals: a
                        // corner, the midpoint after it, the centre and the midpoint before it.
                        // Side (i + 3) % 4 is the one before corner i.
                        for (int i = 0; i < 4; ++i) put({c[i], mid(i), centre, mid((i + 3) % 4)});
                    } else {
                        // The outline of the face in order, with the midpoints of split sides put
                        // in. The centre is joined to each stretch of it: one flagged corner gives
                        // 4 + 2 = 6 triangles, four flagged corners give 8.
                        std::vector<const MeshNode*> rim;
                        for (int i = 0; i < 4; ++i) {
                            rim.push_back(c[i]);
                            if (split[i]) rim.push_back(mid(i));
                        }
                        for (std::size_t i = 0; i < rim.size(); ++i) put({centre, rim[i], rim[(i + 1) % rim.size()]});
                    }
                }
                EXPECT_EQ(outer, expected);

                // Own sub-elements first with the parent's corners through p,
                // then six tetrahedra at each tail corner in call order.
                const std::vector<Element*> made = inCreationOrder();
                // For case 8 under method 1 this is 13 + 6 * 4 = 37.
                ASSERT_EQ(made.size(), t.spec.subs.size() + 6 * t.spec.tail.size());
                for (std::size_t i = 0; i < t.spec.subs.size(); ++i) {
                    const mrt::SubSpec& s = t.spec.subs[i];
                    ASSERT_EQ(made[i]->nodeCount, mrt::cornerCount(s.kind));
                    for (int k = 0; k < made[i]->nodeCount; ++k)
                        if (!mrt::isPoint(s.refs[static_cast<std::size_t>(k)])) {
                            // A reference that is not a template point is a canonical corner. It
                            // goes through p to the stored slot, so a template that skipped the
                            // rotation would fail on a rotated set.
                            EXPECT_EQ(made[i]->nodes[k], stored[p[s.refs[static_cast<std::size_t>(k)]]]);
                        }
                }
                for (std::size_t c = 0; c < t.spec.tail.size(); ++c)
                    for (std::size_t j = 0; j < 6; ++j) {
                        // Tails follow the own sub-elements in blocks of six, so tetrahedron j of
                        // tail corner c sits at subs + 6 * c + j.
                        const Element* e = made[t.spec.subs.size() + 6 * c + j];
                        EXPECT_EQ(e->nodeCount, 4);
                        EXPECT_EQ(e->nodes[3], stored[p[t.spec.tail[c]]]);
                    }

                if (!cube) continue;
                // A pyramid over a quarter face and a tetrahedron over a
                // whole edge 1/24, one over a whole face 1/6, the rest 1/48.
                for (const Element* e : made) {
                    // Counts how many of the parent's corners the piece uses, which tells its base
                    // on the outer face.
                    int corners = 0;
                    for (int k = 0; k < e->nodeCount; ++k) corners += std::count(stored, stored + 8, e->nodes[k]) > 0;
                    const long double v = zuvtest::conformity::volume3D(e);
                    // The height is 1/2, from face to centre. A whole face gives 1 * 1/2 / 3 =
                    // 1/6, a quarter face 1/4 * 1/2 / 3 = 1/24, a triangle on a whole edge has
                    // area 1/4 and gives 1/24, and one on half an edge 1/48. Four corners must be
                    // tested first, since a pyramid over a whole face also has five nodes.
                    const long double want = corners == 4                         ? 1.0L / 6
                                             : e->nodeCount == 5 || corners == 2 ? 1.0L / 24
                                                                                 : 1.0L / 48;
                    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(want), 1e-12);
                }
            }
}

// The centre is the centroid the parent holds, even where it is not the
// mean of the corners; the pieces still fill the parent.
TEST_F(HexTransitions, AStaleStoredCentroidIsTheCentre) {
    // These sets give cases 1, 19 and 8 under method 2, the last with its own template for that
    // method.
    for (int mask : {maskOf({0}), maskOf({1, 2, 3, 4, 6, 7}), maskOf({0, 1, 2, 3})}) {
        clear();
        refineMethod = 2;
        Element* parent = hexahedron(false);
        // The shift is far larger than the 1e-9 of nodeAt, so a centre computed afresh from the
        // corners would not be found at this place.
        parent->centroidX += 0.13, parent->centroidY -= 0.08, parent->centroidZ += 0.05;
        const Xyz centre{parent->centroidX, parent->centroidY, parent->centroidZ};
        flag(parent, mask);
        std::int32_t caseValue = -1;
        Perm p{};
        ASSERT_EQ(mriClassifyHexahedron(parent, &caseValue, p.data()), 0);
        const auto before = this->before();
        seed();
        ASSERT_EQ(replaceByCase(parent, caseValue, p, 2), 0);
        relink();
        EXPECT_NE(nodeAt(centre), nullptr);
        const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
        EXPECT_TRUE(report.ok()) << report.text();
    }
}

// ---- The corner tail alone ------------------------------------------------------------

TEST_F(HexTransitions, TheTailAtEveryCornerTilesTheCubeAndRefusesANonSlot) {
    Element* parent = hexahedron(true);
    MeshNode* stored[8];
    for (int k = 0; k < 8; ++k) stored[k] = parent->nodes[k];
    const auto before = this->before();
    seed();
    BarEnds bar;
    showRefineProgress = 1;
    // One past the last slot, one before the first and one far out. The counts show that the
    // refusal comes before anything is created.
    for (std::int32_t bad : {8, -1, 1000}) {
        Element* out[6] = {};
        EXPECT_EQ(mriSplitHexCornerIntoTets(parent, bad, out), 1);
        EXPECT_EQ(me3DMesh.elements.count, 1);
        EXPECT_EQ(me3DMesh.nodes.count, 8);
    }
    EXPECT_EQ(bar.ends(), 3);
    showRefineProgress = 0;
    int nodesAfterFirst = 0;
    for (int s = 0; s < 8; ++s) {
        Element* out[6] = {};
        // Takes a stored slot directly, with no rotation. The parent stays in the mesh, so the
        // eight calls can share it.
        ASSERT_EQ(mriSplitHexCornerIntoTets(parent, s, out), 0);
        if (s == 0) nodesAfterFirst = me3DMesh.nodes.count;
        std::set<Element*> distinct(out, out + 6);
        EXPECT_EQ(distinct.size(), 6u);
        for (Element* e : out) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->nodes[3], stored[s]);
            EXPECT_NEAR(static_cast<double>(zuvtest::conformity::volume3D(e)), 1.0 / 48, 1e-12);
        }
    }
    // The first corner needs 3 edge midpoints, 3 face centres and the centre of the element, 7 new
    // nodes.
    EXPECT_EQ(nodesAfterFirst, 8 + 7);
    // 8 corners, 12 edge midpoints, 6 face centres and one centre make 27. A higher count would
    // mean that a later corner made a shared point twice.
    EXPECT_EQ(me3DMesh.nodes.count, 8 + 12 + 6 + 1);
    // Still the three ends of the refused calls: a successful split does not end the bar.
    EXPECT_EQ(bar.ends(), 3);
    // The tail leaves its parent in place, so it is removed here; otherwise it would overlap its
    // pieces in the check. What is left is 8 * 6 = 48 tetrahedra of volume 1/48.
    elDeleteElement(&me3DMesh.nodes, &me3DMesh.elements, &parent);
    relink();
    EXPECT_EQ(me3DMesh.elements.count, 48);
    const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
    EXPECT_TRUE(report.ok()) << report.text();
}

// ---- Running out of memory ------------------------------------------------------------

// Each own creation of case 8 and each creation of case 19's last tail
// refused: the parent stays, nothing of the template is left, the bar ends
// once.
TEST_F(HexTransitions, AFailedCreationTakesBackTheWholeTemplate) {
    struct Failing {
        int method;
        int mask;
        // Half open: from is refused first and to no longer is.
        int from, to;  // the creations refused, in creation order
    };
    // Case 8 under method 1 makes 13 sub-elements of its own, numbers 0 to 12, before its tails.
    // Case 19 makes 44, so its last tail holds numbers 38 to 43, and a failure there has the most
    // to take back.
    for (const Failing& f : {Failing{1, maskOf({0, 1, 2, 3}), 0, 13}, Failing{2, maskOf({1, 2, 3, 4, 6, 7}), 38, 44}})
        for (int left = f.from; left < f.to; ++left) {
            SCOPED_TRACE("set " + std::to_string(f.mask) + ", creation " + std::to_string(left));
            clear();
            log_.clear();
            refineMethod = f.method;
            Element* parent = hexahedron(false);
            flag(parent, f.mask);
            std::int32_t caseValue = -1;
            Perm p{};
            ASSERT_EQ(mriClassifyHexahedron(parent, &caseValue, p.data()), 0);
            const auto before = this->before();
            seed();
            ElementList scratch{};
            failElementCreationAfter(left, &scratch);
            BarEnds bar;
            showRefineProgress = 1;
            const int result = replaceByCase(parent, caseValue, p, f.method);
            showRefineProgress = 0;
            // Lifted before the scratch list is freed and the mesh checked, so the refusals are
            // confined to the replacement.
            gmiSetAllocationGate(nullptr);
            elFreeElementList(&scratch);
            EXPECT_EQ(result, 1);
            EXPECT_EQ(bar.ends(), 1);
            EXPECT_FALSE(log_.empty());
            relink();
            EXPECT_EQ(me3DMesh.elements.count, 1);
            // The very same element, not a rebuilt copy: the parent may be given up just after the
            // last creation has succeeded.
            EXPECT_EQ(me3DMesh.elements.first, parent);
            EXPECT_EQ(me3DMesh.nodes.count, 8);
            const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
            EXPECT_TRUE(report.ok()) << report.text();
        }
}

// ---- A block with random flags --------------------------------------------------------

// An n^3 block of plane-faced jittered hexahedra.
void buildBlock(int n, unsigned seed) {
    // A fixed seed gives the same block on each call, so the methods and chances are compared on
    // one geometry.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> j(-0.15, 0.15);
    std::vector<double> x0(n + 1), a(n + 1), y0(n + 1), b(n + 1), z0(n + 1), c(n + 1), d(n + 1);
    for (int i = 0; i <= n; ++i) {
        // Each grid plane gets an offset of up to 0.15 and slopes of up to 0.15 / 4 = 0.0375.
        // Neighbouring offsets stay at least 1 - 0.3 = 0.7 apart, so the small tilts cannot make
        // planes cross within the block.
        x0[i] = i + j(rng), a[i] = j(rng) / 4, y0[i] = i + j(rng), b[i] = j(rng) / 4;
        z0[i] = i + j(rng), c[i] = j(rng) / 4, d[i] = j(rng) / 4;
    }
    std::vector<MeshNode*> grid(static_cast<std::size_t>((n + 1) * (n + 1) * (n + 1)));
    // i runs fastest, then jj, then k. For n = 5 the node (1, 2, 3) has index (3 * 6 + 2) * 6 + 1
    // = 121 of 216.
    auto at = [n](int i, int jj, int k) { return static_cast<std::size_t>((k * (n + 1) + jj) * (n + 1) + i); };
    for (int i = 0; i <= n; ++i)
        for (int jj = 0; jj <= n; ++jj) {
            // Solves x = x0 + a * y together with y = y0 + b * x. Nodes of one i or one jj so lie
            // in one plane, and faces stay plane despite the jitter. The divisor is at least 1 -
            // 0.0375 * 0.0375, so it cannot reach zero.
            const double x = (x0[i] + a[i] * y0[jj]) / (1 - a[i] * b[jj]);
            const double y = y0[jj] + b[jj] * x;
            for (int k = 0; k <= n; ++k) {
                MeshNode* m = nullptr;
                noNewNode(&me3DMesh.nodes, &m);
                // z is a plane in x and y for each k, which makes the horizontal faces plane as
                // well.
                m->x = x, m->y = y, m->z = z0[k] + c[k] * x + d[k] * y;
                grid[at(i, jj, k)] = m;
            }
        }
    for (int k = 0; k < n; ++k)
        for (int jj = 0; jj < n; ++jj)
            for (int i = 0; i < n; ++i) {
                Element* e = nullptr;
                elNewElement(&me3DMesh.elements, &e, nullptr, 8);
                // Around the lower face, then around the upper one in the same sense, so slot q +
                // 4 lies above slot q as in the single hexahedra.
                const std::size_t s[8] = {at(i, jj, k),     at(i + 1, jj, k),     at(i + 1, jj + 1, k),     at(i, jj + 1, k),
                                          at(i, jj, k + 1), at(i + 1, jj, k + 1), at(i + 1, jj + 1, k + 1), at(i, jj + 1, k + 1)};
                for (int q = 0; q < 8; ++q) e->nodes[q] = grid[s[q]];
                noLinkElementToNodes(e);
                // Has to follow the filling of the node slots, since it works from them; the
                // templates later take this stored centroid as their centre.
                elComputeCentroid(e);
            }
}

// Every hexahedron of the block classified and replaced; an edge is split
// exactly when one of its ends is flagged, on both sides of every face.
// The result of each method also goes to Gmsh's Jacobians and VTK's checks.
TEST_F(HexTransitions, ABlockWithRandomFlagsStaysConforming) {
    // When one of the tools is missing, the block is still refined and its conformity checked;
    // just the outside checks are left out.
    const bool outside = zuvtest::requirePythonModule("vtk", "python3-vtk9") &&
                         zuvtest::requireTool("/usr/bin/gmsh", "gmsh");
    for (int method : {1, 2})
        for (double chance : {0.2, 0.5, 0.8}) {
            SCOPED_TRACE("method " + std::to_string(method) + ", chance " + std::to_string(chance));
            clear();
            refineMethod = method;
            buildBlock(5, 11);
            // Chance and method make the seed, 21 for chance 0.2 under method 1 and 52 for 0.5
            // under method 2, so each round has its own flags and can be repeated.
            std::mt19937 rng(static_cast<unsigned>(chance * 100) + method);
            std::bernoulli_distribution flagged(chance);
            for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = flagged(rng);
            const auto before = this->before();
            zuvtest::ScratchDir dir;
            const std::string beforeVtk = (dir.path() / "before.vtk").string();
            // Must be written before the replacement, while the original hexahedra still exist.
            if (outside && chance == 0.5) {
                ASSERT_TRUE(zuvtest::writeMeshVtk(beforeVtk, me3DMesh.nodes, me3DMesh.elements, false));
            }
            // Collected first because the replacement adds and removes elements in the list being
            // walked; following next from a replaced element would not be valid.
            std::vector<Element*> hexahedra;
            for (Element* e = me3DMesh.elements.first; e; e = e->next) hexahedra.push_back(e);
            seed();
            for (Element* e : hexahedra) {
                std::int32_t caseValue = -1;
                Perm p{};
                // Neighbours may already be replaced by now. The shared corners must still carry
                // their original marks, or the two sides of a face would be cut differently.
                ASSERT_EQ(mriClassifyHexahedron(e, &caseValue, p.data()), 0);
                ASSERT_EQ(replaceByCase(e, caseValue, p, method), 0);
            }
            relink();
            const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
            // Asserted, so the files for the outside checks are not written from a mesh that is
            // already known to be broken.
            ASSERT_TRUE(report.ok()) << report.text();
            if (!outside || chance != 0.5) continue;

            const std::string afterVtk = (dir.path() / "after.vtk").string();
            ASSERT_TRUE(zuvtest::writeMeshVtk(afterVtk, me3DMesh.nodes, me3DMesh.elements, false));
            refine3dtest::expectVtkCheckPasses(beforeVtk, afterVtk, method == 1 ? "1e-9" : "1e-3");
            refine3dtest::expectGmshJacobiansPositive(dir.path());
        }
}

}  // namespace
}  // namespace hex_transitions_test

// Coarse conversion into tetrahedra: every quadrilateral face is cut along
// the diagonal that depends on its four nodes alone, so both elements on a
// face cut it alike; the element's interior follows from the pattern of its
// diagonals, adding the centroid only where no split along them exists.
//
// Every conversion chooses all its diagonals and creates every record it
// needs before it changes the element: a failure frees what it made and
// leaves the element as it was. An element of the mesh is still linked to
// its nodes, so it is unlinked before its slots change (the command rebuilds
// every link when it ends).
#include <cmath>
#include <initializer_list>

#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"

namespace {

constexpr const char* kConversionError = "ERROR refining transition elements.  Aborting!!!";
constexpr const char* kHexahedronError = "ERROR refining hexahedron using coarse refinement method.  Save this mesh.";
constexpr const char* kConversionProgressText = "Refine Transition Elements...";

// Creates count elements of the given node counts in order, with the
// parent's material and flags; on failure frees those made, ends the bar
// with the text and returns false.
bool mriiCreateAll(const Element* parent, const int* nodeCounts, int count, Element** made, const char* barText) {
    for (int i = 0; i < count; ++i) {
        made[i] = nullptr;
        elNewElement(&me3DMesh.elements, &made[i], parent->material, nodeCounts[i]);
        if (!made[i]) {
            for (int j = i - 1; j >= 0; --j) elFreeElement(&me3DMesh.elements, &made[j]);
            if (showRefineProgress) gnProgress(1.0, barText, 2);
            return false;
        }
        made[i]->materialFlag = parent->materialFlag;
        made[i]->visible = parent->visible;
    }
    return true;
}

void mriiFreeAll(Element** made, int count) {
    for (int j = count - 1; j >= 0; --j) elFreeElement(&me3DMesh.elements, &made[j]);
}

void mriiSet(Element* e, std::initializer_list<MeshNode*> nodes) {
    int k = 0;
    for (MeshNode* n : nodes) e->nodes[k++] = n;
}

// The two tetrahedra of a pyramid (base a b c d, apex) along the chosen
// diagonal: made takes the one at a b, keep the other; keep must have four
// slots already.
void mriiSplitPyramid(Element* keep, Element* made, MeshNode* const* base, MeshNode* apex, int choice) {
    if (choice == 1) {
        mriiSet(made, {base[0], base[1], base[2], apex});
        mriiSet(keep, {base[0], base[2], base[3], apex});
    } else {
        mriiSet(made, {base[0], base[1], base[3], apex});
        mriiSet(keep, {base[1], base[2], base[3], apex});
    }
    elComputeCentroid(made);
    elComputeCentroid(keep);
}

// The diagonal choice of the base of a pyramid on the given base nodes; 0
// after a choice of 1 or 2.
int mriiChooseBase(MeshNode* const* base, int* choice) {
    if (mriChooseBetweenQuadDiagonals(base[0], base[1], base[2], base[3], choice)) return 1;
    if (*choice != 1 && *choice != 2) {
        gnMessage(mkStop, kConversionError);
        return 1;
    }
    return 0;
}

// The centroid of the element as its record holds it, to its node.
int mriiHashCentroid(const Element* e, MeshNode** node) {
    const double xyz[3] = {e->centroidX, e->centroidY, e->centroidZ};
    return mriHashNewPoints(1, xyz, node);
}

}  // namespace

int mriChooseBetweenQuadDiagonals(MeshNode* a, MeshNode* b, MeshNode* c, MeshNode* d, int* choice) {
    auto squared = [](const MeshNode* p, const MeshNode* q) {
        const double dx = p->x - q->x, dy = p->y - q->y, dz = p->z - q->z;
        return dx * dx + dy * dy + dz * dz;
    };
    double l1 = squared(a, c);
    double l2 = squared(b, d);
    if (std::fabs(l1 - l2) < (l1 + l2) * 0.01 / 2) {
        // Equally long within a hundredth: the diagonal through the smallest
        // id wins, which every element on the face sees alike.
        l1 = static_cast<double>(a->id < c->id ? a->id : c->id);
        l2 = static_cast<double>(b->id < d->id ? b->id : d->id);
    }
    if (l1 < l2) {
        *choice = 1;
        return 0;
    }
    if (l2 < l1) {
        *choice = 2;
        return 0;
    }
    gnMessage(mkStop, "ERROR in mriChooseBetweenQuadDiagonals.");
    return 1;
}

int mriConvertPyramidsToTets(Element* pyramid) {
    if (!pyramid || pyramid->nodeCount != 5) {
        gnMessage(mkStop, kConversionError);
        return 1;
    }
    MeshNode* base[4] = {pyramid->nodes[0], pyramid->nodes[1], pyramid->nodes[2], pyramid->nodes[3]};
    MeshNode* apex = pyramid->nodes[4];
    int choice = 0;
    if (mriiChooseBase(base, &choice)) return 1;
    Element* made = nullptr;
    elNewElement(&me3DMesh.elements, &made, pyramid->material, 4);
    if (!made) {
        // The pool or the element has said that memory ran out.
        if (showRefineProgress) gnProgress(1.0, kConversionProgressText, 2);
        return 1;
    }
    made->materialFlag = pyramid->materialFlag;
    made->visible = pyramid->visible;
    if (!mriKeepBeforeChange(pyramid)) {
        if (showRefineProgress) gnProgress(1.0, kConversionProgressText, 2);
        elFreeElement(&me3DMesh.elements, &made);
        return 1;
    }
    noUnlinkElementFromNodes(pyramid);
    elResizeElement(pyramid, 4);
    mriiSplitPyramid(pyramid, made, base, apex, choice);
    return 0;
}

int mriConvertHexahedraToTets(Element* hexahedron) {
    static constexpr int kFaces[6][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {3, 2, 1, 0}, {4, 5, 6, 7}};
    MeshNode* const* n = hexahedron->nodes;
    int count[8] = {};
    for (const auto& f : kFaces) {
        int choice = 0;
        if (mriChooseBetweenQuadDiagonals(n[f[0]], n[f[1]], n[f[2]], n[f[3]], &choice)) return 1;
        if (choice != 1 && choice != 2) {
            gnMessage(mkStop, kHexahedronError);
            return 1;
        }
        const int first = choice == 1 ? 0 : 1;
        ++count[f[first]];
        ++count[f[first + 2]];
    }
    int p = -1;
    for (int k = 0; k < 4 && p < 0; ++k)
        if (count[k] == 3) p = k;
    int split = 12;
    int b[4] = {}, t[4] = {};
    if (p >= 0) {
        for (int k = 0; k < 4; ++k) b[k] = (p + k) % 4, t[k] = b[k] + 4;
        auto is = [&count](const int* at, std::initializer_list<int> want) {
            int k = 0;
            for (int w : want)
                if (count[at[k++]] != w) return false;
            return true;
        };
        if (is(b + 1, {1, 1, 1}) && is(t, {1, 1, 3, 1}))
            split = 6;
        else if (is(b + 1, {0, 3, 0}) && is(t, {0, 3, 0, 3}))
            split = 5;
    }

    Element* made[12] = {};
    if (split != 12) {
        static constexpr int kTets[6] = {4, 4, 4, 4, 4, 4};
        if (!mriiCreateAll(hexahedron, kTets, split, made, kRefineProgressText)) return 1;
        MeshNode* B[4] = {n[b[0]], n[b[1]], n[b[2]], n[b[3]]};
        MeshNode* T[4] = {n[t[0]], n[t[1]], n[t[2]], n[t[3]]};
        if (split == 6) {
            // Six about the body diagonal b0-t2.
            mriiSet(made[0], {B[0], B[1], B[2], T[2]});
            mriiSet(made[1], {B[0], B[2], B[3], T[2]});
            mriiSet(made[2], {B[0], B[1], T[2], T[1]});
            mriiSet(made[3], {B[0], T[2], B[3], T[3]});
            mriiSet(made[4], {T[2], T[1], T[0], B[0]});
            mriiSet(made[5], {T[3], T[2], T[0], B[0]});
        } else {
            // Four corners cut off the central tetrahedron b0 b2 t3 t1.
            mriiSet(made[0], {B[0], B[1], B[2], T[1]});
            mriiSet(made[1], {B[0], B[2], B[3], T[3]});
            mriiSet(made[2], {T[3], T[1], T[0], B[0]});
            mriiSet(made[3], {T[3], T[2], T[1], B[2]});
            mriiSet(made[4], {B[0], B[2], T[3], T[1]});
        }
        for (int i = 0; i < split; ++i) elComputeCentroid(made[i]);
    } else {
        // Six pyramids on the faces about the stored centroid, each split
        // along its face's diagonal: the pyramid records first, then the
        // tetrahedron each split adds.
        static constexpr int kBases[6][4] = {{0, 1, 2, 3}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}, {7, 6, 5, 4}};
        int choice[6] = {};
        for (int i = 0; i < 6; ++i) {
            MeshNode* base[4] = {n[kBases[i][0]], n[kBases[i][1]], n[kBases[i][2]], n[kBases[i][3]]};
            if (mriiChooseBase(base, &choice[i])) return 1;
        }
        static constexpr int kTets[12] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
        if (!mriiCreateAll(hexahedron, kTets, 12, made, kRefineProgressText)) return 1;
        MeshNode* c = nullptr;
        if (mriiHashCentroid(hexahedron, &c)) {
            mriiFreeAll(made, 12);
            return 1;
        }
        for (int i = 0; i < 6; ++i) {
            MeshNode* base[4] = {n[kBases[i][0]], n[kBases[i][1]], n[kBases[i][2]], n[kBases[i][3]]};
            mriiSplitPyramid(made[i], made[6 + i], base, c, choice[i]);
        }
    }
    if (!mriRetireElement(&hexahedron)) elDeleteElement(&me3DMesh.nodes, &me3DMesh.elements, &hexahedron);
    return 0;
}

int mriConvertWedgesToTets(Element* wedge) {
    if (!wedge || wedge->nodeCount != 6) {
        gnMessage(mkStop, kConversionError);
        return 1;
    }
    MeshNode* const* n = wedge->nodes;
    int count[6] = {};
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3;
        int choice = 0;
        if (mriChooseBetweenQuadDiagonals(n[k], n[j], n[j + 3], n[k + 3], &choice)) return 1;
        if (choice == 1)
            ++count[k], ++count[j + 3];
        else if (choice == 2)
            ++count[j], ++count[k + 3];
        else {
            gnMessage(mkStop, kConversionError);
            return 1;
        }
    }
    MeshNode* w[6] = {n[0], n[1], n[2], n[3], n[4], n[5]};
    bool winding = true;
    for (int k = 0; k < 6; ++k) winding = winding && count[k] == 1;

    if (!winding) {
        int r0 = -1;
        for (int k = 0; k < 3 && r0 < 0; ++k)
            if (count[k] == 2) r0 = k;
        if (r0 < 0) {
            gnMessage(mkStop, kConversionError);
            return 1;
        }
        static constexpr int kTurn[3][6] = {{0, 1, 2, 3, 4, 5}, {1, 2, 0, 4, 5, 3}, {2, 0, 1, 5, 3, 4}};
        MeshNode* r[6];
        int rc[6];
        for (int k = 0; k < 6; ++k) r[k] = w[kTurn[r0][k]], rc[k] = count[kTurn[r0][k]];
        if (rc[5] != 2 && rc[4] != 2) {
            gnMessage(mkStop, kConversionError);
            return 1;
        }
        Element* made[2] = {};
        static constexpr int kTets[2] = {4, 4};
        if (!mriiCreateAll(wedge, kTets, 2, made, kConversionProgressText)) return 1;
        if (rc[5] == 2) {
            mriiSet(made[0], {r[0], r[1], r[2], r[5]});
            mriiSet(made[1], {r[0], r[1], r[5], r[4]});
        } else {
            mriiSet(made[0], {r[0], r[1], r[2], r[4]});
            mriiSet(made[1], {r[0], r[4], r[2], r[5]});
        }
        if (!mriKeepBeforeChange(wedge)) {
            mriiFreeAll(made, 2);
            return 1;
        }
        noUnlinkElementFromNodes(wedge);
        elResizeElement(wedge, 4);
        mriiSet(wedge, {r[0], r[4], r[5], r[3]});
        elComputeCentroid(made[0]);
        elComputeCentroid(made[1]);
        elComputeCentroid(wedge);
        return 0;
    }

    // The three diagonals wind round the wedge: two tetrahedra on the
    // triangles and three pyramids on the quadrilaterals about the stored
    // centroid, each pyramid split along its face's diagonal.
    MeshNode* bases[3][4] = {{w[3], w[4], w[1], w[0]}, {w[4], w[5], w[2], w[1]}, {w[0], w[2], w[5], w[3]}};
    int choice[3] = {};
    for (int i = 0; i < 3; ++i)
        if (mriiChooseBase(bases[i], &choice[i])) return 1;
    // tet, tet, pyramid, pyramid, then the tetrahedron each of the three
    // pyramid splits adds (the pyramids already at their four slots).
    Element* made[7] = {};
    static constexpr int kCounts[7] = {4, 4, 4, 4, 4, 4, 4};
    if (!mriiCreateAll(wedge, kCounts, 7, made, kConversionProgressText)) return 1;
    MeshNode* c = nullptr;
    if (mriiHashCentroid(wedge, &c)) {
        mriiFreeAll(made, 7);
        return 1;
    }
    mriiSet(made[0], {w[0], w[1], w[2], c});
    mriiSet(made[1], {w[5], w[4], w[3], c});
    elComputeCentroid(made[0]);
    elComputeCentroid(made[1]);
    mriiSplitPyramid(made[2], made[4], bases[0], c, choice[0]);
    mriiSplitPyramid(made[3], made[5], bases[1], c, choice[1]);
    if (!mriKeepBeforeChange(wedge)) {
        mriiFreeAll(made, 7);
        return 1;
    }
    noUnlinkElementFromNodes(wedge);
    elResizeElement(wedge, 4);
    mriiSplitPyramid(wedge, made[6], bases[2], c, choice[2]);
    return 0;
}

// Element patches: side ordering, transfinite placement of the interior
// nodes, and the element rows with their checks and the roll-back.
#include "work/mesh/edit/patches.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/display/contour/contour.h"

// State shared by the steps of one patch build. mpElementKind and mpNodeCount are read here as
// inputs, so they must be set before a build starts. mpSideCount and mpRowCount are derived from
// the ring when its sides are cut, and the row builders then depend on them.
std::int32_t mpElementKind = mpTriangles;
std::int32_t mpNodeCount = 0;
std::int32_t mpSideCount = 0;
std::int32_t mpRowCount = 0;
// The sides count from 1, with slot 0 left null, and hold pointers to nodes of the mesh. A
// rectangle fills all four: A and B are the first and last row, C and D give the ends of the rows
// between. A triangle leaves C empty.
std::vector<MeshNode*> mpSideA, mpSideB, mpSideC, mpSideD;
double mpCornerA1[3] = {}, mpCornerAc[3] = {}, mpCornerB1[3] = {}, mpCornerBc[3] = {};
// The highest ids before the build. The roll-back takes any node or element with a higher id for
// part of the patch, so these must be recorded before the first one is made.
std::int32_t mpOldMaxNodeId = 0;
std::int32_t mpOldMaxElementId = 0;
MpPatchHooks mpPatchHooks;

namespace {

void mpiCopyPoint(const MeshNode* node, double point[3]) {
    point[0] = node->x;
    point[1] = node->y;
    point[2] = node->z;
}

// The 2D mesh's contour labels no longer fit once an element is added.
void mpiDeleteContourLabels() {
    ElementList& list = me2DMesh.elements;
    if (list.contourLabels || list.labelsExist) {
        auto* labels = static_cast<ContourLabel*>(list.contourLabels);
        cnDeleteContourLabels(&labels, &list.labelsExist);
    }
    // The call above was given a local typed copy of the pointer, so the list's own field has to
    // be cleared here or it would keep the old address.
    list.contourLabels = nullptr;
    list.labelsExist = 0;
}

}  // namespace

// Puts nodes 1..count in counterclockwise order by their angle about their mean point, then turns
// the ring so that the node at place corner comes first. Slot 0 is unused, so the vector needs at
// least count + 1 entries. The angle order follows the outline only if the nodes come one after
// another as seen from the mean point. False means either bad arguments or no memory, and nodes is
// then unchanged.
bool mpSortNodes(std::vector<MeshNode*>& nodes, int count, int corner) {
    if (count < 1 || static_cast<int>(nodes.size()) <= count || corner < 1 || corner > count) return false;
    std::vector<float> angle;
    std::vector<MeshNode*> rotated;
    try {
        angle.assign(static_cast<std::size_t>(count) + 1, 0.0f);
        rotated.reserve(static_cast<std::size_t>(count) + 1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mpSortNodes");
        return false;
    }
    double mx = 0.0, my = 0.0;
    for (int i = 1; i <= count; ++i) mx += nodes[i]->x, my += nodes[i]->y;
    mx /= count;
    my /= count;
    for (int i = 1; i <= count; ++i)
        angle[i] = static_cast<float>(std::atan2(nodes[i]->y - my, nodes[i]->x - mx));
    // Selection sort that moves angles and nodes together. The comparison is strict, so of equal
    // angles the first one found is taken.
    for (int j = 1; j < count; ++j) {
        int least = j;
        for (int k = j + 1; k <= count; ++k)
            if (angle[k] < angle[least]) least = k;
        if (least == j) continue;
        std::swap(angle[j], angle[least]);
        std::swap(nodes[j], nodes[least]);
        // corner is a place, not a node, so it has to follow its node through each swap; otherwise
        // the ring would start at whichever node landed there.
        if (corner == j)
            corner = least;
        else if (corner == least)
            corner = j;
    }
    // With count 5 and corner 3 the new order is 3, 4, 5, 1, 2. The null in front keeps the
    // counting from 1, and entries beyond count are not touched by the copy.
    rotated.push_back(nullptr);
    for (int i = corner; i <= count; ++i) rotated.push_back(nodes[i]);
    for (int i = 1; i < corner; ++i) rotated.push_back(nodes[i]);
    std::copy(rotated.begin(), rotated.end(), nodes.begin());
    return true;
}

// Looks for the node by address in places 1..count, stopping early if the vector is shorter. When
// the node is absent, index keeps its old value.
bool mpiFindPatchNode(const std::vector<MeshNode*>& nodes, int count, const MeshNode* node, int* index) {
    for (int i = 1; i <= count && i < static_cast<int>(nodes.size()); ++i) {
        if (nodes[i] == node) {
            *index = i;
            return true;
        }
    }
    return false;
}

void mpiFreeSides() {
    // Swapping with an empty temporary releases the storage as well, which clear() need not do.
    // The nodes themselves stay in the mesh.
    std::vector<MeshNode*>().swap(mpSideA);
    std::vector<MeshNode*>().swap(mpSideB);
    std::vector<MeshNode*>().swap(mpSideC);
    std::vector<MeshNode*>().swap(mpSideD);
}

// Cuts the sorted ring of n nodes into four sides; c is the place of the second corner and so the
// node count of side A. Opposite sides have equal counts and the corners are shared, so n = 2c +
// 2p - 4. For n = 10 and c = 4, p is 3: A is 1 to 4, D is 4 to 6, B is 9 down to 6, and C is 1,
// 10, 9.
bool mpiSetRectangularSides(const std::vector<MeshNode*>& s, int n, int c) {
    mpSideCount = c;
    mpRowCount = (n - 2 * c + 4) / 2;
    const int p = mpRowCount;
    // Fewer than two rows or two columns leave no cell to build. The side and row counts have been
    // overwritten by then, but the side vectors have not.
    if (p <= 1 || c < 2) return false;
    mpiFreeSides();
    mpSideA.assign(static_cast<std::size_t>(c) + 1, nullptr);
    mpSideB.assign(static_cast<std::size_t>(c) + 1, nullptr);
    mpSideC.assign(static_cast<std::size_t>(p) + 1, nullptr);
    mpSideD.assign(static_cast<std::size_t>(p) + 1, nullptr);
    for (int j = 1; j <= c; ++j) {
        mpSideA[j] = s[j];
        mpSideB[j] = s[2 * c + p - 1 - j];
    }
    for (int i = 1; i <= p; ++i) {
        mpSideD[i] = s[c + i - 1];
        // C runs from the first corner back along the end of the ring.
        mpSideC[i] = i == 1 ? s[1] : s[n + 2 - i];
    }
    // The corner coordinates are kept apart because the blending of each interior node subtracts
    // them. This has to come after the sides are filled.
    mpiCopyPoint(mpSideA[1], mpCornerA1);
    mpiCopyPoint(mpSideA[c], mpCornerAc);
    mpiCopyPoint(mpSideB[1], mpCornerB1);
    mpiCopyPoint(mpSideB[c], mpCornerBc);
    return true;
}

// Cuts a ring of n = 3(c - 1) nodes into three sides of c nodes that share their corners. For n =
// 9, c is 4: B is 1 to 4, A is 4 to 7, and D is 7, 8, 9 and back to 1. The split is not checked
// here, so n has to be a multiple of 3 for the sides to match the ring.
void mpiSetTriangularSides(const std::vector<MeshNode*>& s, int n) {
    const int c = n / 3 + 1;
    mpSideCount = c;
    mpiFreeSides();
    mpSideA.assign(static_cast<std::size_t>(c) + 1, nullptr);
    mpSideB.assign(static_cast<std::size_t>(c) + 1, nullptr);
    mpSideD.assign(static_cast<std::size_t>(c) + 1, nullptr);
    for (int j = 1; j <= c; ++j) {
        mpSideB[j] = s[j];
        mpSideA[j] = s[c + j - 1];
        mpSideD[j] = j < c ? s[2 * c - 2 + j] : s[1];
    }
}

// Takes the side node nearest to parameter t, with no interpolation between nodes. With c = 4, t =
// 0 gives node 1, t = 0.4 gives trunc(2.7) = 2 and t = 1 gives 4. The clamp keeps a t slightly
// outside 0..1 on the side.
void mpiSideNodeAt(const std::vector<MeshNode*>& side, double t, double point[3]) {
    const int c = static_cast<int>(side.size()) - 1;
    int index = static_cast<int>(std::trunc((c - 1) * t + 1.5));
    index = std::clamp(index, 1, c);
    mpiCopyPoint(side[index], point);
}

namespace {

// Gives back the new nodes of a row that could not be finished.
void mpiDropRowNodes(std::vector<MeshNode*>& row, int from, int to) {
    for (int j = from; j <= to; ++j)
        if (row[j]) noDeleteNode(&me2DMesh.nodes, &row[j]);
}

// Entry j of the row: a new node at the point. False, with the row's
// earlier new nodes given back, when the node cannot be made.
bool mpiPlaceRowNode(std::vector<MeshNode*>& row, int j, const double at[3]) {
    MeshNode* node = nullptr;
    noNewNode(&me2DMesh.nodes, &node);
    if (!node) {
        // Entry 1 is a side node that belonged to the mesh before the patch, so giving back starts
        // at 2.
        mpiDropRowNodes(row, 2, j - 1);
        return false;
    }
    node->x = at[0], node->y = at[1], node->z = at[2];
    row[j] = node;
    return true;
}

// Cubic blending: F0 + F1 = 1, both flat at the ends.
double mpiF0(double t) { return (1.0 - t) * (1.0 - t) * (1.0 + 2.0 * t); }
double mpiF1(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

// Fills row i of the rectangle, with v running from side A to side B and u from C to D. The first
// and last rows are the sides themselves and make no nodes. In the others just the entries between
// the two ends are new.
bool mpiBuildRectPatchRow(std::vector<MeshNode*>& row, int i) {
    const int c = mpSideCount, p = mpRowCount;
    row.assign(static_cast<std::size_t>(c) + 1, nullptr);
    if (i == 1 || i == p) {
        const std::vector<MeshNode*>& side = i == 1 ? mpSideA : mpSideB;
        for (int j = 1; j <= c; ++j) row[j] = side[j];
        return true;
    }
    row[1] = mpSideC[i];
    row[c] = mpSideD[i];
    const double v = static_cast<double>(i - 1) / (p - 1);
    const double f0v = mpiF0(v), f1v = mpiF1(v);
    for (int j = 2; j <= c - 1; ++j) {
        const double u = static_cast<double>(j - 1) / (c - 1);
        const double f0u = mpiF0(u), f1u = mpiF1(u);
        double at[3] = {}, left[3], right[3], bottom[3], top[3];
        mpiCopyPoint(mpSideC[i], left);
        mpiCopyPoint(mpSideD[i], right);
        mpiCopyPoint(mpSideA[j], bottom);
        mpiCopyPoint(mpSideB[j], top);
        // A transfinite blend: the two pairs of opposite sides are each blended and added, then
        // the corner blend, which both contain, is subtracted once. The weights sum to 1 + 1 - 1 =
        // 1, so the patch moves with its sides. At u = 0 the bottom, top and corner terms cancel
        // and the left side node remains.
        for (int k = 0; k < 3; ++k)
            at[k] = f0u * left[k] + f1u * right[k] + f0v * bottom[k] + f1v * top[k] -
                    f0v * (f0u * mpCornerA1[k] + f1u * mpCornerAc[k]) -
                    f1v * (f0u * mpCornerB1[k] + f1u * mpCornerBc[k]);
        if (!mpiPlaceRowNode(row, j, at)) return false;
    }
    return true;
}

// Fills row i of the triangle, which has c + 1 - i nodes: row 1 is side D, each later row is one
// node shorter, and row c is the single corner shared by A and B. The ends come from A, read
// backwards, and from B.
bool mpiBuildTriPatchRow(std::vector<MeshNode*>& row, int i) {
    const int c = mpSideCount;
    if (i == 1) {
        row.assign(mpSideD.begin(), mpSideD.end());
        return true;
    }
    const int a = c + 1 - i;
    row.assign(static_cast<std::size_t>(a) + 1, nullptr);
    if (i == c) {
        row[1] = mpSideB[c];
        return true;
    }
    row[1] = mpSideA[a];
    row[a] = mpSideB[i];
    const double v = static_cast<double>(i - 1) / (c - 1);
    double a1[3], b1[3], d1[3];
    mpiCopyPoint(mpSideA[1], a1);
    mpiCopyPoint(mpSideB[1], b1);
    mpiCopyPoint(mpSideD[1], d1);
    for (int j = 2; j <= a - 1; ++j) {
        const double u = static_cast<double>(j - 1) / (c - 1);
        // u, v and w are barycentric and sum to 1. Inside a row each is at least 1 / (c - 1), so
        // none reaches 1 and the divisions by 1 - u, 1 - v and 1 - w below hold.
        const double w = 1.0 - u - v;
        double aw[3], av[3], bu[3], dw[3], bv[3], du[3];
        mpiSideNodeAt(mpSideA, w, aw);
        mpiSideNodeAt(mpSideA, 1.0 - v, av);
        mpiSideNodeAt(mpSideB, 1.0 - u, bu);
        mpiSideNodeAt(mpSideD, 1.0 - w, dw);
        mpiSideNodeAt(mpSideB, v, bv);
        mpiSideNodeAt(mpSideD, u, du);
        double at[3];
        // Half the sum of three blends between side pairs, less the corner terms. The weights sum
        // to 0.5 * (3 - 1) = 1. For u = v = w = 1/3 each of the six side points counts 0.25 and
        // each corner -1/6.
        for (int k = 0; k < 3; ++k)
            at[k] = 0.5 * (v * aw[k] / (1.0 - w) + w * av[k] / (1.0 - v) + v * bu[k] / (1.0 - u) +
                           u * dw[k] / (1.0 - w) + u * bv[k] / (1.0 - v) + w * du[k] / (1.0 - u) - w * d1[k] -
                           u * b1[k] - v * a1[k]);
        if (!mpiPlaceRowNode(row, j, at)) return false;
    }
    return true;
}

// Takes the mesh back to the recorded ids. Elements go before nodes because they refer to them.
// The successor is read before each deletion, as the current entry is gone afterwards.
void mpiRemovePatch() {
    NodeList* nodes = &me2DMesh.nodes;
    ElementList* elements = &me2DMesh.elements;
    for (Element* e = elements->first; e;) {
        Element* next = e->next;
        if (e->id > mpOldMaxElementId) elDeleteElement(nodes, elements, &e);
        e = next;
    }
    for (MeshNode* n = nodes->first; n;) {
        MeshNode* next = n->next;
        if (n->id > mpOldMaxNodeId) noDeleteNode(nodes, &n);
        n = next;
    }
    // With the highest ids put back, the next patch numbers on as if this one had not been tried,
    // and the data set guard sees the same maxId as at its start.
    nodes->maxId = mpOldMaxNodeId;
    elements->maxId = mpOldMaxElementId;
}

namespace {

struct MpiMessages {
    const char* incompatible;        // the first triangle of a cell
    const char* incompatibleOthers;  // the second triangle and the quadrilateral
    const char* overlapping;
    const char* illFormed;
    int checkKind;  // of the overlap and shape messages
};

constexpr MpiMessages kRectMessages{
    "error: cannot build patch without creating incompatible elements",
    "error: cannot build patch without creating incompatible elements",
    "error: cannot build specified patch without creating overlapping elements",
    "error: cannot build specified patch without creating ill-formed elements", mkWarning};
constexpr MpiMessages kTriMessages{
    "error: cannot build patch without creating incompatible elements",
    "Error: cannot build patch without creating incompatible elements",
    "Error: cannot build specified patch without creating overlapping elements",
    "Error: cannot build specified patch without creating ill-formed elements", mkStop};

// Elements are drawn as they are made, so taking them out of the mesh has to be followed by a
// redraw.
MpBuild mpiRefuse(const char* message, int kind) {
    gnMessage(kind, message);
    mpiRemovePatch();
    tkRequestRedraw(0);
    return MpBuild::refused;
}

MpBuild mpiOutOfMemory(const char* where) {
    gnOutOfMemory(where);
    mpiRemovePatch();
    tkRequestRedraw(0);
    return MpBuild::outOfMemory;
}

// The rows one after the other, each cell's elements made, drawn and
// checked. `rows` rows; `buildRow` fills the current one.
MpBuild mpiBuildRows(bool triangular, int rows, bool (*buildRow)(std::vector<MeshNode*>&, int), const char* where) {
    const MpiMessages& say = triangular ? kTriMessages : kRectMessages;
    const int c = mpSideCount;
    std::vector<MeshNode*> previous, current;
    if (!buildRow(previous, 1)) return mpiOutOfMemory(where);
    for (int i = 2; i <= rows; ++i) {
        bool madeRow = false;
        try {
            madeRow = buildRow(current, i);
        } catch (const std::bad_alloc&) {
            madeRow = false;
        }
        if (!madeRow) return mpiOutOfMemory(where);
        const int n = static_cast<int>(current.size()) - 1;
        // A triangle row has one node fewer than the row before it, so its last cell has no
        // current[k]. With c = 4 the second row has n = 3: k = 2 and 3 are full cells and k = 4
        // closes with one triangle. In triangles, the patch has 5 + 3 + 1 = 9 elements.
        const int last = triangular ? n + 1 : c;
        for (int k = 2; k <= last; ++k) {
            // Cells along the sides can meet elements that were there before, so the neighbour
            // checks are limited to them. In a triangle the cell before the closing one also
            // counts, since its current[k] is a node of side B.
            const bool boundary = i == 2 || i == rows || k == 2 || k == last || (triangular && k == n);
            const bool closing = triangular && k == n + 1;  // only T1 fits there
            struct Made {
                MeshNode* corners[4];
                int count;
                const char* incompatible;
            };
            Made cell[2] = {};
            int cellCount = 0;
            MeshNode* t1[4] = {previous[k - 1], previous[k], current[k - 1], nullptr};
            if (mpElementKind == mpQuadrilaterals && !closing) {
                // Corners run along the previous row and back along the current one. The two
                // triangles below go round in the same direction and share the diagonal
                // previous[k] to current[k - 1].
                cell[cellCount++] = Made{{previous[k - 1], previous[k], current[k], current[k - 1]}, 4,
                                         say.incompatibleOthers};
            } else {
                cell[cellCount++] = Made{{t1[0], t1[1], t1[2], nullptr}, 3, say.incompatible};
                if (!closing)
                    cell[cellCount++] = Made{{previous[k], current[k], current[k - 1], nullptr}, 3,
                                             say.incompatibleOthers};
            }
            Element* made[2] = {};
            for (int e = 0; e < cellCount; ++e) {
                Element* element = nullptr;
                elNewElement(&me2DMesh.elements, &element, mlCurrentMaterial, cell[e].count);
                if (!element) return mpiOutOfMemory(where);
                for (int q = 0; q < cell[e].count; ++q) element->nodes[q] = cell[e].corners[q];
                if (boundary) {
                    int incompatible = 0;
                    elTouchesQuadraticNeighbor(element, &incompatible);
                    if (incompatible) return mpiRefuse(cell[e].incompatible, mkStop);
                }
                elComputeCentroid(element);
                noLinkElementToNodes(element);
                if (mpPatchHooks.drawElement) mpPatchHooks.drawElement(element);
                made[e] = element;
            }
            // The overlap check waits until the cell's elements are all linked to their nodes,
            // while the quadratic neighbour check above runs before linking.
            if (boundary)
                for (int e = 0; e < cellCount; ++e)
                    if (elOverlapsNeighbors(made[e])) return mpiRefuse(say.overlapping, say.checkKind);
            for (int e = 0; e < cellCount; ++e)
                if (elHasBadSubTriangle(made[e])) return mpiRefuse(say.illFormed, say.checkKind);
            mpiDeleteContourLabels();
        }
        // The finished row becomes the base of the next; swapping lets both vectors keep their
        // storage.
        previous.swap(current);
    }
    std::uint8_t created = 0;
    mlNewMaterialzone(&me2DMesh.materialZones, &me2DMesh.zoneCount, mlCurrentMaterial, &created);
    mdiMeshListsChanged(&me2DMesh.elements);
    bd2DMeshListsValid = 0;
    return MpBuild::built;
}

}  // namespace

MpBuild mpiBuildRectPatchElements() {
    return mpiBuildRows(false, mpRowCount, mpiBuildRectPatchRow, "mpiBuildRectPatchElements");
}

MpBuild mpiBuildTriPatchElements() {
    return mpiBuildRows(true, mpSideCount, mpiBuildTriPatchRow, "mpiBuildTriPatchElements");
}

namespace {

// The mesh's data sets stand aside while a patch is built: a patch that
// leaves no new node behind (refused, or one of elements only) finds them
// as they were; new nodes make them obsolete.
class MpiDataSetsAside {
public:
    // Copies the list heads and flags first, then empties the mesh's lists, so whatever happens to
    // the lists during the build does not reach the saved sets.
    explicit MpiDataSetsAside(NodeList* nodes)
        : nodes_(nodes),
          scalars_(nodes->scalarDataSets),
          vectors_(nodes->vectorDataSets),
          stale_(nodes->elevationStale),
          current_(nodes->dataSetsCurrent),
          count_(nodes->count),
          maxId_(nodes->maxId) {
        fnInitFunctionList(&nodes->scalarDataSets);
        fnInitFunctionList(&nodes->vectorDataSets);
    }
    ~MpiDataSetsAside() {
        // Same node count, same highest id and lists still empty mean that no new node stayed, so
        // the old sets still fit. A triangle with c = 3 is such a case: its middle row has only
        // two side nodes. Otherwise the saved sets are deleted, as their values no longer match
        // the nodes.
        if (nodes_->count == count_ && nodes_->maxId == maxId_ && !nodes_->scalarDataSets.first &&
            !nodes_->vectorDataSets.first) {
            nodes_->scalarDataSets = scalars_;
            nodes_->vectorDataSets = vectors_;
            nodes_->elevationStale = stale_;
            nodes_->dataSetsCurrent = current_;
            return;
        }
        fnDeleteAllFunctions(&scalars_);
        fnDeleteAllFunctions(&vectors_);
    }
    // A copy would restore or delete the same lists a second time.
    MpiDataSetsAside(const MpiDataSetsAside&) = delete;
    MpiDataSetsAside& operator=(const MpiDataSetsAside&) = delete;

private:
    NodeList* nodes_;
    DataSetList scalars_, vectors_;
    std::uint8_t stale_, current_;
    std::int32_t count_, maxId_;
};

void mpiRecordOldIds() {
    mpOldMaxNodeId = me2DMesh.nodes.maxId;
    mpOldMaxElementId = me2DMesh.elements.maxId;
}

}  // namespace

namespace {

// A patch whose arrays could not be had: reported, taken back, sides freed.
MpBuild mpiShortOfMemory(const char* where) {
    gnOutOfMemory(where);
    mpiRemovePatch();
    mpiFreeSides();
    tkRequestRedraw(0);
    return MpBuild::outOfMemory;
}

MpBuild mpiMakeRectangular(std::vector<MeshNode*>& nodes, int first, const MeshNode* second);
MpBuild mpiMakeTriangular(std::vector<MeshNode*>& nodes, int first);

}  // namespace

// Records the ids before anything else, because each roll-back relies on them. The catch here
// covers allocations outside the build itself, such as those of the side vectors.
MpBuild mpiMakeRectangularPatch(std::vector<MeshNode*>& nodes, int first, const MeshNode* second) {
    mpiRecordOldIds();
    try {
        return mpiMakeRectangular(nodes, first, second);
    } catch (const std::bad_alloc&) {
        return mpiShortOfMemory("mpBuildRectangularElementPatch");
    }
}

MpBuild mpiMakeTriangularPatch(std::vector<MeshNode*>& nodes, int first) {
    mpiRecordOldIds();
    try {
        return mpiMakeTriangular(nodes, first);
    } catch (const std::bad_alloc&) {
        return mpiShortOfMemory("mpBuildTriangularElementPatch");
    }
}

namespace {

MpBuild mpiMakeRectangular(std::vector<MeshNode*>& nodes, int first, const MeshNode* second) {
    if (!mpSortNodes(nodes, mpNodeCount, first)) return MpBuild::outOfMemory;
    int c = 0;
    // The second corner is looked up after sorting, since sorting moves it. Its place, counted
    // counterclockwise from the first corner, is the length of side A. A node that is not in the
    // ring is refused without a message.
    if (!mpiFindPatchNode(nodes, mpNodeCount, second, &c)) return MpBuild::refused;
    if (!mpiSetRectangularSides(nodes, mpNodeCount, c)) {
        gnMessage(mkStop, "error: cannot process nodes as selected");
        tkRequestRedraw(0);
        return MpBuild::refused;
    }
    MpBuild result;
    {
        MpiDataSetsAside aside(&me2DMesh.nodes);
        // This inner try has to sit inside the guard's scope. If the exception left the block
        // first, the guard would be destroyed with the new nodes still in the mesh and would
        // delete the data sets instead of restoring them.
        try {
            result = mpiBuildRectPatchElements();
        } catch (const std::bad_alloc&) {
            // Taken back before the data sets return.
            result = mpiOutOfMemory("mpiBuildRectPatchElements");
        }
    }
    mpiFreeSides();
    return result;
}

MpBuild mpiMakeTriangular(std::vector<MeshNode*>& nodes, int first) {
    if (!mpSortNodes(nodes, mpNodeCount, first)) return MpBuild::outOfMemory;
    // There is no second corner to find: the sides follow from the node count and the first corner
    // alone.
    mpiSetTriangularSides(nodes, mpNodeCount);
    MpBuild result;
    {
        MpiDataSetsAside aside(&me2DMesh.nodes);
        try {
            result = mpiBuildTriPatchElements();
        } catch (const std::bad_alloc&) {
            // Taken back before the data sets return.
            result = mpiOutOfMemory("mpiBuildTriPatchElements");
        }
    }
    mpiFreeSides();
    return result;
}

}  // namespace

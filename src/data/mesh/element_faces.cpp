// Faces of the 3D element kinds, the element across a face, the corners
// joined by element edges, and the small geometry of 3D elements: front
// facing, top and bottom faces, volume, shared and continuing faces.
#include <cmath>

#include "foundation/geom3d.h"
#include "data/mesh/element_topology.h"
#include "data/common/view_hooks.h"

namespace {

// Entries are slots of Element::nodes, and -1 fills the fourth place of a triangle. The order
// matters beyond the turning direction: neighbour searches walk the chain of the first node, and
// the third node of a quadrilateral must be the corner opposite it.
struct FaceRow {
    int count;
    int nodes[4];
};

// Faces by kind, each counter-clockwise seen from outside.
constexpr FaceRow kTetraFaces[4] = {{3, {1, 2, 3, -1}}, {3, {0, 3, 2, -1}}, {3, {0, 1, 3, -1}}, {3, {0, 2, 1, -1}}};
// Face 0 is the quadrilateral base; the other four each hold the apex, slot 4.
constexpr FaceRow kPyramidFaces[5] = {
    {4, {0, 3, 2, 1}}, {3, {0, 1, 4, -1}}, {3, {1, 2, 4, -1}}, {3, {2, 3, 4, -1}}, {3, {3, 0, 4, -1}}};
// Faces 0 and 1 are the triangular ends, with slots 3, 4, 5 joined to 0, 1, 2; the other three are
// quadrilaterals.
constexpr FaceRow kWedgeFaces[5] = {
    {3, {0, 2, 1, -1}}, {3, {3, 4, 5, -1}}, {4, {0, 1, 4, 3}}, {4, {1, 2, 5, 4}}, {4, {2, 0, 3, 5}}};
// Slots 4 to 7 are joined to slots 0 to 3 in the same order, so faces 0 and 1 are opposite each
// other.
constexpr FaceRow kHexFaces[6] = {{4, {0, 3, 2, 1}}, {4, {4, 5, 6, 7}}, {4, {0, 1, 5, 4}},
                                  {4, {1, 2, 6, 5}}, {4, {2, 3, 7, 6}}, {4, {3, 0, 4, 7}}};

// The corners joined to each corner by an edge; -1 pads the three-edge rows.
constexpr int kTetraEdges[4][4] = {{1, 2, 3, -1}, {0, 2, 3, -1}, {0, 1, 3, -1}, {0, 1, 2, -1}};
// The apex is the one corner here with four edges. In these tables -1 may stand in the last place
// alone, because elGetCornerEdgeNeighbors tests no other entry for it.
constexpr int kPyramidEdges[5][4] = {{1, 3, 4, -1}, {0, 2, 4, -1}, {1, 3, 4, -1}, {0, 2, 4, -1}, {0, 1, 2, 3}};
constexpr int kWedgeEdges[6][4] = {{1, 2, 3, -1}, {0, 2, 4, -1}, {0, 1, 5, -1},
                                   {0, 4, 5, -1}, {1, 3, 5, -1}, {2, 3, 4, -1}};
constexpr int kHexEdges[8][4] = {{1, 3, 4, -1}, {0, 2, 5, -1}, {1, 3, 6, -1}, {0, 2, 7, -1},
                                 {5, 7, 0, -1}, {4, 6, 1, -1}, {5, 7, 2, -1}, {4, 6, 3, -1}};

// The node count alone picks the table, so callers must know that they hold a 3D element. Other
// counts give null and zero faces.
const FaceRow* eliFaceTable(int nodeCount, int* faces) {
    switch (nodeCount) {
        case 4: *faces = 4; return kTetraFaces;
        case 5: *faces = 5; return kPyramidFaces;
        case 6: *faces = 5; return kWedgeFaces;
        case 8: *faces = 6; return kHexFaces;
        default: *faces = 0; return nullptr;
    }
}

// The range check for face numbers used by the functions below: null means either a kind without a
// table or a face it does not have.
const FaceRow* eliFace(const Element* element, int face) {
    int faces = 0;
    const FaceRow* table = eliFaceTable(element->nodeCount, &faces);
    if (!table || face < 0 || face >= faces) return nullptr;
    return &table[face];
}

// The slot is not checked, so callers must first make sure it is below nodeCount. The result
// points at four entries.
const int* eliCornerEdges(const Element* element, int slot) {
    switch (element->nodeCount) {
        case 4: return kTetraEdges[slot];
        case 5: return kPyramidEdges[slot];
        case 6: return kWedgeEdges[slot];
        case 8: return kHexEdges[slot];
        default: return nullptr;
    }
}

// Compares pointers, not positions. `slots` can stop the search early, which is how a pyramid's
// apex is left out.
bool eliHoldsNode(const Element* element, const MeshNode* node, int slots) {
    for (int i = 0; i < slots; ++i)
        if (element->nodes[i] == node) return true;
    return false;
}

Mpoint3 eliPoint(const MeshNode* node) { return Mpoint3{node->x, node->y, node->z}; }

// Unit outward normal of a face: one triangle, or the normalised sum of the
// two triangles of a quadrilateral.
Mpoint3 eliFaceNormal(const Element* element, const FaceRow& row) {
    const Mpoint3 a = eliPoint(element->nodes[row.nodes[0]]);
    const Mpoint3 b = eliPoint(element->nodes[row.nodes[1]]);
    const Mpoint3 c = eliPoint(element->nodes[row.nodes[2]]);
    Mpoint3 n = gmVecTriangleNormal(a, b, c);
    // The quadrilateral is split along its a-c diagonal, and both triangles turn the same way, so
    // their normals add up instead of cancelling. For a warped face the sum lies between the two.
    if (row.count == 4) {
        const Mpoint3 d = eliPoint(element->nodes[row.nodes[3]]);
        n = gmVecAdd(n, gmVecTriangleNormal(a, c, d));
        gmVecNormalize(&n);
    }
    return n;
}

// A sixth of (b - a) x (c - a) . (d - a), signed: positive when a, b, c look counter-clockwise
// from d. Three unit edges along x, y and z give 1/6.
double eliTetraVolume(const MeshNode* a, const MeshNode* b, const MeshNode* c, const MeshNode* d) {
    const double bx = b->x - a->x, by = b->y - a->y, bz = b->z - a->z;
    const double cx = c->x - a->x, cy = c->y - a->y, cz = c->z - a->z;
    const double dx = d->x - a->x, dy = d->y - a->y, dz = d->z - a->z;
    return ((by * cz - bz * cy) * dx + (bz * cx - bx * cz) * dy + (bx * cy - by * cx) * dz) / 6.0;
}

// Finds the highest (or lowest) node, then picks among the faces at that node the one whose normal
// points most upward (or downward). In an upright cube with slots 4 to 7 on top, slot 4 wins the
// tie, its faces are 1, 2 and 5, and face 1 is chosen because the side faces have a normal z of 0.
int eliTopOrBottomFace(const Element* element, bool top) {
    const MeshNode* extreme = nullptr;
    double best = top ? -1e37 : 1e37;
    for (int i = 0; i < element->nodeCount; ++i) {
        const MeshNode* n = element->nodes[i];
        if (!n) continue;
        if (top ? n->z > best : n->z < best) {
            best = n->z;
            extreme = n;
        }
    }
    // If every slot is empty, extreme is still null, the mask is 0 and the answer stays face 0.
    const int mask = elGetFacesAtNode(element, extreme);
    int faces = 0;
    const FaceRow* table = eliFaceTable(element->nodeCount, &faces);
    // Face 0 is also the answer when no face at the node points strictly the wanted way, since
    // bestZ starts at 0.
    int result = 0;
    double bestZ = 0.0;
    for (int f = 0; f < faces; ++f) {
        if (!(mask & (1 << f))) continue;
        const FaceRow& row = table[f];
        const MeshNode* a = element->nodes[row.nodes[0]];
        const MeshNode* b = element->nodes[row.nodes[1]];
        const MeshNode* c = element->nodes[row.nodes[2]];
        Mpoint3 u, v, cross, unit;
        if (row.count == 3) {
            u = Mpoint3{b->x - a->x, b->y - a->y, b->z - a->z};
            v = Mpoint3{c->x - b->x, c->y - b->y, c->z - b->z};
        } else {
            const MeshNode* d = element->nodes[row.nodes[3]];
            // The cross product of the two diagonals gives one normal for the whole quadrilateral,
            // even when its corners are not in a plane.
            u = Mpoint3{c->x - a->x, c->y - a->y, c->z - a->z};
            v = Mpoint3{d->x - b->x, d->y - b->y, d->z - b->z};
        }
        gmComputeCrossProduct(u.x, u.y, u.z, v.x, v.y, v.z, &cross);
        // Unit length makes the comparison one of tilt alone; otherwise a large sloping face could
        // beat a small level one.
        gmNormalizeVector(cross.x, cross.y, cross.z, &unit);
        if (top ? unit.z > bestZ : unit.z < bestZ) {
            bestZ = unit.z;
            result = f;
        }
    }
    return result;
}

}  // namespace

int elGetNumberOfFaces(const Element* element) {
    int faces = 0;
    eliFaceTable(element->nodeCount, &faces);
    return faces;
}

int elGetFaceNodeCount(const Element* element, int face) {
    const FaceRow* row = eliFace(element, face);
    return row ? row->count : 0;
}

MeshNode* elGetFaceNode(const Element* element, int face, int k) {
    const FaceRow* row = eliFace(element, face);
    if (!row || k < 0 || k >= row->count) return nullptr;
    return element->nodes[row->nodes[k]];
}

// A null d tells the caller that the face is a triangle. For a face that does not exist none of
// the four outputs is written, so callers must set them beforehand or know that the face is valid.
void elGetFaceNodes(const Element* element, int face, MeshNode** a, MeshNode** b, MeshNode** c, MeshNode** d) {
    const FaceRow* row = eliFace(element, face);
    if (!row) return;
    *a = element->nodes[row->nodes[0]];
    *b = element->nodes[row->nodes[1]];
    *c = element->nodes[row->nodes[2]];
    *d = row->count == 4 ? element->nodes[row->nodes[3]] : nullptr;
}

namespace {

// Whether `other`, found in the chain of the face's first node, lies
// across the face: a triangle needs its second and third node in a
// tetrahedron, pyramid or wedge; a quadrilateral its opposite corner (the
// third node) among the quadrilateral corners of a pyramid, wedge or
// hexahedron.
[[gnu::always_inline]] inline bool eliAcrossFace(const Element* element, const FaceRow& row, const Element* other) {
    const int n = other->nodeCount;
    if (row.count == 3) {
        // A hexahedron has no triangular face, so it cannot be the neighbour here.
        if (n != 4 && n != 5 && n != 6) return false;
        return eliHoldsNode(other, element->nodes[row.nodes[1]], n) &&
               eliHoldsNode(other, element->nodes[row.nodes[2]], n);
    }
    // Tetrahedra are ruled out by count, because one could hold both ends of the face's diagonal
    // as one of its own edges without sharing the face.
    if (n != 5 && n != 6 && n != 8) return false;
    // A pyramid's apex is never a corner of a quadrilateral face.
    return eliHoldsNode(other, element->nodes[row.nodes[2]], n == 5 ? 4 : n);
}

}  // namespace

namespace {

// The loan now in force, shared by all face searches and not owned here; null means plain chain
// searches. There is room for one: a new loan replaces the last, and the end of an
// ElLentFaceNeighbors sets null rather than bringing back an earlier one.
const ElKnownFaceNeighbors* eliKnown = nullptr;

// An element across the face must hold its first node, so that node's chain is enough to search.
// The element itself is in the chain too and would match, hence the test against it. The first
// match wins.
Element* eliSearchFaceNeighbor(const Element* element, const FaceRow& row) {
    const MeshNode* a = element->nodes[row.nodes[0]];
    if (!a) return nullptr;
    for (const ElementLink* link = a->elementLinks; link; link = link->next)
        if (link->element != element && eliAcrossFace(element, row, link->element)) return link->element;
    return nullptr;
}

// The lent answer for one face: the element its maker named once it does
// lie across, else what the chain gives.
Element* eliKnownFaceNeighbor(const Element* element, const FaceRow& row, Element* named) {
    // A null name is final: the face is taken as having no neighbour and the chain is not
    // searched.
    if (!named) return nullptr;
    // The first node is checked separately because eliAcrossFace takes it for granted, its other
    // callers having found the element in that node's chain.
    if (named != element && eliHoldsNode(named, element->nodes[row.nodes[0]], named->nodeCount) &&
        eliAcrossFace(element, row, named))
        return named;
    return eliSearchFaceNeighbor(element, row);
}

}  // namespace

void elLendKnownFaceNeighbors(const ElKnownFaceNeighbors* known) { eliKnown = known; }

Element* elGetFaceNeighbor(const Element* element, int face) {
    const FaceRow* row = eliFace(element, face);
    if (!row) return nullptr;
    Element* named[6];
    // Elements the lender does not know fall through to the chain search. Indexing by face is
    // within bounds because eliFace has already accepted the number.
    if (eliKnown && eliKnown->across(element, elGetNumberOfFaces(element), named))
        return eliKnown->vouched() ? named[face] : eliKnownFaceNeighbor(element, *row, named[face]);
    return eliSearchFaceNeighbor(element, *row);
}

// Writes just the first `faces` entries, so a tetrahedron leaves the last two of the six as they
// were.
int elGetFaceNeighbors(const Element* element, Element* neighbors[6]) {
    int faces = 0;
    const FaceRow* table = eliFaceTable(element->nodeCount, &faces);
    if (!table) return 0;
    Element* named[6];
    if (eliKnown && eliKnown->across(element, faces, named)) {
        const bool vouched = eliKnown->vouched();
        for (int f = 0; f < faces; ++f)
            neighbors[f] = vouched ? named[f] : eliKnownFaceNeighbor(element, table[f], named[f]);
        return faces;
    }
    for (int f = 0; f < faces; ++f) neighbors[f] = nullptr;
    // The faces that start at one node share that node's chain: it is walked
    // once for all of them, each taking the first element across it, as
    // one face at a time would.
    unsigned pending = (1u << faces) - 1;
    // Each bit is a face still to be searched. A tetrahedron's rows start at slots 1, 0, 0, 0, so
    // face 0 is handled in one round and faces 1 to 3 together in a second: two chain walks
    // instead of four.
    while (pending) {
        int first = 0;
        while (!(pending & (1u << first))) ++first;
        const MeshNode* a = element->nodes[table[first].nodes[0]];
        unsigned group = 0;
        for (int f = first; f < faces; ++f)
            if ((pending & (1u << f)) && element->nodes[table[f].nodes[0]] == a) group |= 1u << f;
        // Cleared before the null test below, so that faces starting at an empty slot are dropped
        // with no neighbour and the loop still ends.
        pending &= ~group;
        if (!a) continue;
        // Stops early once every face of the group has its neighbour.
        for (const ElementLink* link = a->elementLinks; link && group; link = link->next) {
            Element* other = link->element;
            if (other == element) continue;
            for (int f = first; f < faces; ++f) {
                if (!(group & (1u << f)) || !eliAcrossFace(element, table[f], other)) continue;
                neighbors[f] = other;
                // Taking the face out of the group keeps its first match; a later element in the
                // chain cannot replace it.
                group &= ~(1u << f);
            }
        }
    }
    return faces;
}

bool elGetCornerEdgeNeighbors(const Element* element, const MeshNode* node, MeshNode** first, MeshNode** second,
                              MeshNode** third, MeshNode** fourth, int* count) {
    const int slot = elGetNodeIndex(element, node);
    // An index of nodeCount or more means that the node is not in this element.
    if (slot >= element->nodeCount) {
        *first = *second = *third = *fourth = nullptr;
        *count = 0;
        return false;
    }
    const int* row = eliCornerEdges(element, slot);
    // For a kind without an edge table the result is true but no output is written, so callers set
    // the outputs first, as noAre3DNodesAdjacent does.
    if (!row) return true;
    *first = element->nodes[row[0]];
    *second = element->nodes[row[1]];
    *third = element->nodes[row[2]];
    *fourth = row[3] >= 0 ? element->nodes[row[3]] : nullptr;
    *count = row[3] >= 0 ? 4 : 3;
    return true;
}

// Goes through the elements at a and asks each for the corners that its edges join to b. Nodes
// joined only by a face or body diagonal are not adjacent, nor is a node without elements.
bool noAre3DNodesAdjacent(const MeshNode* a, const MeshNode* b) {
    if (!a || !b || !a->elementLinks || !b->elementLinks) return false;
    for (const ElementLink* link = a->elementLinks; link; link = link->next) {
        MeshNode* n[4] = {nullptr, nullptr, nullptr, nullptr};
        int count = 0;
        elGetCornerEdgeNeighbors(link->element, b, &n[0], &n[1], &n[2], &n[3], &count);
        for (int i = 0; i < count; ++i)
            if (n[i] == a) return true;
    }
    return false;
}

bool elIsFaceFrontFacing(const Element* element, int face) {
    const FaceRow* row = eliFace(element, face);
    if (!row) return false;
    // The outward normal is turned into view space, where a z that is not negative counts as
    // facing the viewer. The small tolerance keeps faces seen exactly edge-on from dropping out
    // through rounding.
    const Mpoint3 n = eliFaceNormal(element, *row);
    double normal[3] = {n.x, n.y, n.z};
    daRotateNormal(normal);
    return normal[2] >= -1e-6;
}

int elGetTopFace(const Element* element) { return eliTopOrBottomFace(element, true); }
int elGetBottomFace(const Element* element) { return eliTopOrBottomFace(element, false); }

// Only a wedge's two triangular ends and the faces of a hexahedron have an opposite; everything
// else gives -1.
int elGetOppositeFace(const Element* element, int face) {
    if (element->nodeCount == 6) {
        if (face == 0) return 1;
        if (face == 1) return 0;
        return -1;
    }
    if (element->nodeCount == 8) {
        // Pairs 0 with 1, 2 with 4 and 3 with 5; the faces of a pair have no node in common.
        constexpr int kOpposite[6] = {1, 0, 4, 5, 2, 3};
        if (face >= 0 && face < 6) return kOpposite[face];
    }
    return -1;
}

// Adds up the volumes of tetrahedra that fill the element. Each is taken as an absolute value, so
// the order of slots within a row does not matter and an inverted element also gives a positive
// volume.
double elComputeElementVolume(const Element* element) {
    static constexpr int kTetra[1][4] = {{0, 1, 2, 3}};
    static constexpr int kPyramid[2][4] = {{0, 1, 2, 4}, {2, 3, 0, 4}};
    static constexpr int kWedge[3][4] = {{0, 1, 2, 4}, {0, 5, 3, 4}, {0, 2, 5, 4}};
    // Four tetrahedra cut off corners 1, 3, 4 and 6, and the third row is the one left in the
    // middle. For a unit cube that is 4 x 1/6 + 1/3 = 1.
    static constexpr int kHex[5][4] = {{0, 1, 2, 5}, {0, 2, 3, 7}, {0, 2, 7, 5}, {0, 5, 7, 4}, {2, 7, 5, 6}};
    const int(*split)[4] = nullptr;
    int count = 0;
    switch (element->nodeCount) {
        case 4: split = kTetra, count = 1; break;
        case 5: split = kPyramid, count = 2; break;
        case 6: split = kWedge, count = 3; break;
        case 8: split = kHex, count = 5; break;
        default: return 0.0;
    }
    double volume = 0.0;
    MeshNode* const* n = element->nodes;
    for (int t = 0; t < count; ++t)
        volume += std::fabs(eliTetraVolume(n[split[t][0]], n[split[t][1]], n[split[t][2]], n[split[t][3]]));
    return volume;
}

// Gives the first face of a that has b across it, or -1. A null b would match the first face
// without a neighbour.
int elGetFaceTowardElement(const Element* a, const Element* b) {
    const int faces = elGetNumberOfFaces(a);
    for (int f = 0; f < faces; ++f)
        if (elGetFaceNeighbor(a, f) == b) return f;
    return -1;
}

// Returns true when there is no common edge, false when both ends were found. Hexahedron faces 0
// and 2 give slots 0 and 1, in the order of face f.
bool elGetFacesCommonEdge(const Element* element, int f, int g, MeshNode* edge[2]) {
    edge[0] = edge[1] = nullptr;
    const FaceRow* rf = eliFace(element, f);
    const FaceRow* rg = eliFace(element, g);
    if (!rf || !rg) return true;
    int found = 0;
    for (int i = 0; i < rf->count && found < 2; ++i) {
        MeshNode* node = element->nodes[rf->nodes[i]];
        for (int j = 0; j < rg->count; ++j) {
            if (element->nodes[rg->nodes[j]] == node) {
                edge[found++] = node;
                break;
            }
        }
    }
    // A single shared node is not an edge: a pyramid's faces 1 and 3 meet at the apex alone, which
    // fills edge[0] but still returns true.
    return !edge[0] || !edge[1];
}

// Carries face g of b over to a across the face they share. For hexahedra touching with a's face 3
// on b's face 5 and g = 1, the common edge is b's slots 4 and 7, which are a's 5 and 6. Those lie
// together on a's faces 1 and 3, and leaving out the shared face 3 gives 1.
int elGetContinuingFace(const Element* a, const Element* b, int g) {
    const int fa = elGetFaceTowardElement(a, b);
    const int fb = elGetFaceTowardElement(b, a);
    if (fa < 0 || fb < 0) return -1;
    MeshNode* edge[2];
    // Face g must meet the shared face along an edge; the face of b opposite the shared one has no
    // continuation.
    if (elGetFacesCommonEdge(b, fb, g, edge)) return -1;
    const int slot = elGetNodeIndex(a, edge[0]);
    if (slot >= a->nodeCount) return -1;
    const int* row = eliCornerEdges(a, slot);
    if (!row) return -1;
    // The two nodes must also be joined by an edge in a, not just both belong to it.
    bool isEdge = false;
    for (int k = 0; k < 4; ++k)
        if (row[k] >= 0 && a->nodes[row[k]] == edge[1]) isEdge = true;
    if (!isEdge) return -1;
    // The faces that hold both ends of an edge are the two that meet there; one is the shared
    // face, so the other is the answer.
    const int both = elGetFacesAtNode(a, edge[0]) & elGetFacesAtNode(a, edge[1]);
    const int faces = elGetNumberOfFaces(a);
    for (int f = 0; f < faces; ++f)
        if ((both & (1 << f)) && f != fa) return f;
    return -1;
}

// Bit f is set when face f holds the node: slot 0 of a hexahedron is on faces 0, 2 and 5, giving 1
// + 4 + 32 = 37. Null is turned away first, as it would otherwise match empty slots.
int elGetFacesAtNode(const Element* element, const MeshNode* node) {
    if (!node) return 0;
    int faces = 0;
    const FaceRow* table = eliFaceTable(element->nodeCount, &faces);
    int mask = 0;
    for (int f = 0; f < faces; ++f)
        for (int k = 0; k < table[f].count; ++k)
            if (element->nodes[table[f].nodes[k]] == node) mask |= 1 << f;
    return mask;
}

// The position counts along the face's own counter-clockwise order, not the element's slots; -1
// covers a null element, an invalid face and a node that is not on it.
int elGetNodePositionInFace(ElementFace face, const MeshNode* node) {
    if (!face.element) return -1;
    const FaceRow* row = eliFace(face.element, face.face);
    if (!row) return -1;
    for (int k = 0; k < row->count; ++k)
        if (face.element->nodes[row->nodes[k]] == node) return k;
    return -1;
}

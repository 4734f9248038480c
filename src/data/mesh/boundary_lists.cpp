// The boundary faces and boundary nodes of the 3D mesh, cross-linked, and
// the view-dependent orientation tests of faces.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>
#include <utility>

#include "foundation/geom3d.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_boundary.h"
#include "data/datasets/material.h"
#include "data/mesh/mesh_internal.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_records.h"
#include "foundation/heap_trial.h"
#include "foundation/trial_vector.h"
#include "data/common/view_hooks.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

constexpr const char* kProgressTitle = "Creating Boundary Condition Selection Lists...";
// The test is strictly greater: a mesh of 1000 elements builds without a progress bar, one of 1001
// shows it.
constexpr int kProgressAbove = 1000;

// Progress of a long build, shown in steps of at least 0.01.
struct BdiProgress {
    bool shown = false;
    double last = 0.0;
    void start(int elements) {
        shown = elements > kProgressAbove;
        if (shown) gnProgress(0.0, kProgressTitle, 0);
    }
    // Steps are measured from the last fraction sent, not the last one offered: after 0.30 is
    // shown, 0.305 is skipped and 0.32 goes through. The loops can therefore call this for each
    // element or node without flooding the display.
    void at(double fraction) {
        if (!shown || fraction - last <= 0.01) return;
        last = fraction;
        gnProgress(fraction, kProgressTitle, 1);
    }
    void end() {
        if (shown) gnProgress(1.0, kProgressTitle, 2);
    }
};

Mpoint3 bdiPoint(const MeshNode* n) { return Mpoint3{n->x, n->y, n->z}; }

// The face's unit normal turned into view space.
Mpoint3 bdiViewNormal(const Element* element, int face) {
    // Nothing is cached: the normal comes from the present corner coordinates and the present view
    // on each call, so a result held by a caller goes stale once either changes. A face with fewer
    // than three nodes gives the zero vector, which the two z tests further down answer
    // differently.
    const int count = elGetFaceNodeCount(element, face);
    if (count < 3) return Mpoint3{0.0, 0.0, 0.0};
    const Mpoint3 a = bdiPoint(elGetFaceNode(element, face, 0));
    const Mpoint3 b = bdiPoint(elGetFaceNode(element, face, 1));
    const Mpoint3 c = bdiPoint(elGetFaceNode(element, face, 2));
    Mpoint3 n = gmVecTriangleNormal(a, b, c);
    // A quadrilateral need not be flat, so the normals of its triangles 0-1-2 and 0-2-3 are summed
    // and the sum is brought back to unit length.
    if (count == 4) {
        n = gmVecAdd(n, gmVecTriangleNormal(a, c, bdiPoint(elGetFaceNode(element, face, 3))));
        gmVecNormalize(&n);
    }
    double v[3] = {n.x, n.y, n.z};
    daRotateNormal(v);
    return Mpoint3{v[0], v[1], v[2]};
}

bool bdiFaceHolds(const BoundaryFace* face, const MeshNode* node) {
    // The neighbour walks ask this of every face at a node: the face's row
    // is looked up once.
    MeshNode *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    elGetFaceNodes(face->element, face->face, &a, &b, &c, &d);
    // The null test on node comes first because the unfilled corner slots stay null: without it a
    // null node would match the empty fourth slot of a triangle.
    return node && (a == node || b == node || c == node || d == node);
}


// The conditions of the boundary records while the lists are rebuilt: a
// node keeps its conditions by mesh node, a face by element and face
// index. What finds no new record is freed; lost conditions are told once,
// since the user made them. The entries are reserved before any condition
// leaves its record, so running out of memory there loses nothing
// unnoticed: the conditions stay with the old records, are freed with them
// and counted.
struct BdiKeptConditions {
    // The node's address is the key and is compared without being followed. A condition thus
    // survives a rebuild if the same MeshNode object is on the boundary again, wherever its
    // coordinates are now.
    struct NodeEntry {
        const MeshNode* node;
        FemwaterBC* head;
        FemwaterBC* concentration;
    };
    struct FaceEntry {
        const Element* element;
        std::int32_t face;
        FemwaterBC* flow;
        FemwaterBC* transport;
    };
    UtVector<NodeEntry> nodes;
    UtVector<FaceEntry> faces;
    int dropped = 0;

    // std::less gives a total order even for pointers into unrelated allocations, which a plain <
    // does not promise. The sort in take and the binary search in give must use this same order.
    static bool nodeBefore(const NodeEntry& a, const NodeEntry& b) {
        return std::less<const void*>()(a.node, b.node);
    }
    static bool faceBefore(const FaceEntry& a, const FaceEntry& b) {
        if (a.element != b.element) return std::less<const void*>()(a.element, b.element);
        return a.face < b.face;
    }

    // Moves the conditions out of the old records and nulls the pointers there, so that freeing
    // those records afterwards does not delete them. Must run before bdFreeMeshboundaryList, while
    // both lists are intact.
    void take(BoundaryNode* nodeList, BoundaryFace* faceList) {
        std::size_t nodeCount = 0, faceCount = 0;
        int held = 0;
        for (const BoundaryNode* b = nodeList; b; b = b->next) {
            // Counts records and conditions separately: a node with both kinds adds 1 to
            // nodeCount, which sizes the vector, and 2 to held, which is the number reported if
            // the reserve fails.
            const int n = (b->headCondition != nullptr) + (b->headConcentrationCondition != nullptr);
            nodeCount += n > 0;
            held += n;
        }
        for (const BoundaryFace* f = faceList; f; f = f->next) {
            const int n = (f->flowCondition != nullptr) + (f->transportCondition != nullptr);
            faceCount += n > 0;
            held += n;
        }
        // With no conditions nothing is allocated and both vectors stay empty, so give skips its
        // searches and reports just what its caller passes in removedBefore.
        if (held == 0) return;
        try {
            nodes.reserve(nodeCount);
            faces.reserve(faceCount);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("bdBuildMeshboundaryList");
            dropped += held;
            return;
        }
        for (BoundaryNode* b = nodeList; b; b = b->next) {
            if (!b->headCondition && !b->headConcentrationCondition) continue;
            nodes.push_back({b->node, b->headCondition, b->headConcentrationCondition});
            b->headCondition = b->headConcentrationCondition = nullptr;
        }
        for (BoundaryFace* f = faceList; f; f = f->next) {
            if (!f->flowCondition && !f->transportCondition) continue;
            faces.push_back({f->element, f->face, f->flowCondition, f->transportCondition});
            f->flowCondition = f->transportCondition = nullptr;
        }
        std::sort(nodes.begin(), nodes.end(), nodeBefore);
        std::sort(faces.begin(), faces.end(), faceBefore);
    }

    // Hands each kept condition to the new record with the same key, then frees and counts the
    // rest. Either list may be empty, as after a failed build; all kept conditions then count as
    // removed.
    void give(BoundaryNode* nodeList, BoundaryFace* faceList, int removedBefore) {
        if (!nodes.empty())
            for (BoundaryNode* b = nodeList; b; b = b->next) {
                const NodeEntry key{b->node, nullptr, nullptr};
                // lower_bound returns the first entry not before the key, which may belong to
                // another node, so the match is checked before anything is taken from it.
                auto it = std::lower_bound(nodes.begin(), nodes.end(), key, nodeBefore);
                if (it == nodes.end() || it->node != b->node) continue;
                // The exchange moves ownership and leaves null in the entry. The closing loops
                // then delete and count what no record claimed, and a condition handed over cannot
                // be freed twice.
                b->headCondition = std::exchange(it->head, nullptr);
                b->headConcentrationCondition = std::exchange(it->concentration, nullptr);
            }
        if (!faces.empty())
            for (BoundaryFace* f = faceList; f; f = f->next) {
                const FaceEntry key{f->element, f->face, nullptr, nullptr};
                auto it = std::lower_bound(faces.begin(), faces.end(), key, faceBefore);
                if (it == faces.end() || it->element != f->element || it->face != f->face) continue;
                f->flowCondition = std::exchange(it->flow, nullptr);
                f->transportCondition = std::exchange(it->transport, nullptr);
            }
        for (NodeEntry& e : nodes) {
            dropped += (e.head != nullptr) + (e.concentration != nullptr);
            delete e.head;
            delete e.concentration;
        }
        for (FaceEntry& e : faces) {
            dropped += (e.flow != nullptr) + (e.transport != nullptr);
            delete e.flow;
            delete e.transport;
        }
        nodes.clear();
        faces.clear();
        // Conditions the caller had already lost are added, so the user gets one message with one
        // total: 2 dropped here and 3 before are told as 5.
        const int removed = dropped + removedBefore;
        if (removed > 0) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "%d boundary condition(s) removed: their nodes or faces no longer lie on the mesh boundary.",
                          removed);
            gnMessage(mkWarning, text);
        }
    }
};

// A boundary record, or null when memory (or a test's allocation trial)
// refuses it.
template <class T>
T* bdiNewRecord() {
    // The braces zero the members that have no initializer of their own. The builder relies on
    // this for the condition pointers and list heads it does not set itself.
    return utiAllocationRefused() ? nullptr : new (std::nothrow) T{};
}

}  // namespace

// Frees both lists with all they own and leaves both heads null. With keepLinks set the mesh nodes
// are neither read nor written, so their boundaryNode pointers keep their old values. The face
// links need no freeing of their own, being stored inside the face records.
void bdFreeMeshboundaryList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks) {
    // The records own their conditions.
    for (BoundaryNode* n = *nodes; n;) {
        BoundaryNode* next = n->next;
        if (!keepLinks && n->node) n->node->boundaryNode = nullptr;
        delete n->headCondition;
        delete n->headConcentrationCondition;
        delete n->canal;
        delete n;
        n = next;
    }
    for (BoundaryFace* f = *faces; f;) {
        BoundaryFace* next = f->next;
        delete f->flowCondition;
        delete f->transportCondition;
        delete f;
        f = next;
    }
    *nodes = nullptr;
    *faces = nullptr;
}

void bdBuildMeshboundaryList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks) {
    bdBuildMeshboundaryList(nodes, faces, keepLinks, 0);
}

void bdBuildMeshboundaryList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks, int removedBefore) {
    bdiBuildMeshboundaryList(nodes, faces, keepLinks, removedBefore, nullptr);
}

// The open-face masks gathered while the trilists are made are passed on, so the list build need
// not ask each element for its neighbours again. Both steps must see the same elements in the same
// order, since the masks are matched by position.
void bdBuildMeshboundaryTrilistsAndList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks) {
    std::vector<std::uint8_t> openFaces;
    bdiBuildAllMeshboundaryTrilists(&openFaces);
    bdiBuildMeshboundaryList(nodes, faces, keepLinks, 0, &openFaces);
}

// Rebuilds both lists in passes that depend on each other: faces from the open element sides, then
// one node record per marked mesh node, then the links between them. On entry the lists must be
// null or hold valid records, because their conditions are carried over and the records freed.
void bdiBuildMeshboundaryList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks, int removedBefore,
                              const std::vector<std::uint8_t>* openFaces) {
    BdiKeptConditions kept;
    kept.take(*nodes, *faces);
    bdFreeMeshboundaryList(nodes, faces, keepLinks);
    // The destructor does the handing back, so it happens on the normal return and on both
    // out-of-memory returns alike. It is declared after kept and so is destroyed before it, while
    // the entries still exist.
    struct Restore {
        BdiKeptConditions& kept;
        BoundaryNode** nodes;
        BoundaryFace** faces;
        int removedBefore;
        ~Restore() {
            kept.give(*nodes, *faces, removedBefore);
            // The canal network keeps its records across the rebuild and
            // puts its slots on the new boundary nodes.
            if (nodes == &me3DMesh.boundaryNodes) fwRestoreCanalSlots();
        }
    } restore{kept, nodes, faces, removedBefore};
    const ElementList& elements = me3DMesh.elements;
    BdiProgress progress;
    // Half-made lists would leave faces whose nodes have no boundary record:
    // out of memory, the mesh has none at all (its conditions are counted
    // as removed).
    const auto giveUp = [&] {
        gnOutOfMemory("bdBuildMeshboundaryList");
        progress.end();
        bdFreeMeshboundaryList(nodes, faces, keepLinks);
    };
    progress.start(elements.count);
    const double total = elements.count > 0 ? elements.count : 1;
    int done = 0;
    for (Element* e = elements.first; e; e = e->next) {
        unsigned open = 0;
        int count = 0;
        // An element's mask is found by its position in the list, so done must still be the
        // zero-based index here; it is raised at the end of the pass. Elements beyond the end of
        // the vector fall back to the neighbour query.
        if (openFaces && static_cast<std::size_t>(done) < openFaces->size()) {
            open = (*openFaces)[static_cast<std::size_t>(done)];
            // Six is the largest face count handled. For an element with fewer faces the extra
            // bits are expected to be clear and are passed over below; a mask of 5 makes records
            // for faces 0 and 2.
            count = open ? 6 : 0;
        } else {
            Element* across[6];
            count = elGetFaceNeighbors(e, across);
            for (int i = 0; i < count; ++i)
                if (!across[i]) open |= 1u << i;
        }
        for (int i = 0; i < count; ++i) {
            if (!(open & (1u << i))) continue;
            auto* face = bdiNewRecord<BoundaryFace>();
            if (!face) {
                giveUp();
                return;
            }
            face->element = e;
            face->face = i;
            face->made = 1;
            face->shown = e->visible;
            face->next = *faces;
            *faces = face;
        }
        // The face pass covers the first 0.6 of the bar: 500 of 2000 elements give 0.15.
        progress.at(0.6 * ++done / total);
    }
    // The marks are cleared on the whole mesh first, then set for the corners of boundary faces. A
    // node shared by several faces is marked once over, and so gets a single record.
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = 0;
    progress.at(0.65);
    for (BoundaryFace* f = *faces; f; f = f->next) {
        const int n = elGetFaceNodeCount(f->element, f->face);
        for (int k = 0; k < n; ++k) elGetFaceNode(f->element, f->face, k)->mark = 1;
    }
    progress.at(0.7);
    int nodesDone = 0;
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
        if (!n->mark) continue;
        auto* b = bdiNewRecord<BoundaryNode>();
        if (!b) {
            giveUp();
            return;
        }
        b->made = 1;
        b->node = n;
        n->boundaryNode = b;
        // One visible element at the node is enough, whether or not it has a boundary face there.
        // bdUpdateMeshboundaryVisibility judges by the node's boundary faces instead, so the two
        // can differ.
        for (const ElementLink* link = n->elementLinks; link; link = link->next)
            if (link->element->visible) b->shown = 1;
        b->next = *nodes;
        *nodes = b;
        progress.at(0.7 + 0.2 * ++nodesDone / total);
    }
    // Needs the finished node pass, because boundaryNode is followed here without a test. Each
    // link lives in its face, at the index of the node's position in that face, and is pushed on
    // the front of the node's list; it is valid as long as the face record is.
    for (BoundaryFace* f = *faces; f; f = f->next) {
        const int n = elGetFaceNodeCount(f->element, f->face);
        for (int k = 0; k < n; ++k) {
            BoundaryNode* b = elGetFaceNode(f->element, f->face, k)->boundaryNode;
            f->links[k].face = f;
            f->links[k].next = b->faces;
            b->faces = &f->links[k];
        }
    }
    progress.end();
}

namespace {

// Whether the 3D mesh's display zone of the material is shown; false when
// the material has no zone.
bool zoneShown(const Material* material) {
    // The first zone with this material decides; later ones are not looked at.
    for (const MaterialZone* z = me3DMesh.materialZones; z; z = z->next)
        if (z->material == material) return z->visible != 0;
    return false;
}

}  // namespace

void bdUpdateMeshboundaryVisibility(BoundaryNode* nodes, BoundaryFace* faces) {
    // Before the zones are made the element's own flag decides.
    const bool byZones = me3DMesh.materialZones != nullptr;
    // Faces come first, since the nodes below take their state from the faces just set. A hidden
    // element hides its faces whatever its zone says, and once zones exist a material without one
    // is hidden too.
    for (BoundaryFace* f = faces; f; f = f->next) {
        f->shown = 0;
        if (!f->element->visible) continue;
        f->shown = !byZones || zoneShown(f->element->material) ? 1 : 0;
    }
    for (BoundaryNode* n = nodes; n; n = n->next) {
        n->shown = 0;
        for (const BoundaryFaceLink* l = n->faces; l; l = l->next)
            if (l->face->shown) n->shown = 1;
    }
}

// Finds the other boundary face on the edge from corner j to corner j + 1. It searches the faces
// linked to the edge's first node, so the lists must be built. If more than two boundary faces
// share the edge, the first in that node's list is returned.
BoundaryFace* bdGetNeighborFace(const BoundaryFace* face, int j) {
    const int n = elGetFaceNodeCount(face->element, face->face);
    if (n < 3) return nullptr;
    // The double modulo brings a negative j into range as well: for four corners, j = -1 gives 3,
    // the edge from corner 3 back to corner 0.
    const MeshNode* a = elGetFaceNode(face->element, face->face, ((j % n) + n) % n);
    const MeshNode* b = elGetFaceNode(face->element, face->face, (((j + 1) % n) + n) % n);
    if (!a || !a->boundaryNode) return nullptr;
    for (const BoundaryFaceLink* l = a->boundaryNode->faces; l; l = l->next)
        if (l->face != face && bdiFaceHolds(l->face, b)) return l->face;
    // A non-conforming edge: no other boundary face shares it.
    return nullptr;
}

BoundaryFace* bdGetNeighborFaceBefore(const BoundaryFace* face, const MeshNode* node) {
    const int n = elGetFaceNodeCount(face->element, face->face);
    const int k = elGetNodePositionInFace(ElementFace{face->element, face->face}, node);
    if (k < 0 || n < 3) return nullptr;
    // The edge that ends at the node: at corner 0 of a quadrilateral this is edge 3, from corner 3
    // to corner 0. Adding n before subtracting keeps the index from going negative.
    return bdGetNeighborFace(face, (k + n - 1) % n);
}

BoundaryFace* bdGetNeighborFaceAfter(const BoundaryFace* face, const MeshNode* node) {
    const int n = elGetFaceNodeCount(face->element, face->face);
    const int k = elGetNodePositionInFace(ElementFace{face->element, face->face}, node);
    if (k < 0 || n < 3) return nullptr;
    // The edge that starts at the node, from corner k to the next one.
    return bdGetNeighborFace(face, k % n);
}

double bdGetFaceAngle(const BoundaryFace* a, const BoundaryFace* b) {
    return gmVecAngle(bdiViewNormal(a->element, a->face), bdiViewNormal(b->element, b->face));
}

// Strict side of the tolerance: a face seen edge-on, or one with the zero normal, does not count
// as upward.
bool bdElementFaceIsUpward(const Element* element, int face) { return bdiViewNormal(element, face).z >= 1e-6; }

// Lenient side of the tolerance: a face seen edge-on, or one with the zero normal, passes here
// although bdElementFaceIsUpward rejects it. The two are not interchangeable.
bool elFaceFacesViewer(const Element* element, int face) { return bdiViewNormal(element, face).z >= -1e-6; }

bool bdFaceIsUpward(const BoundaryFace* face) { return bdElementFaceIsUpward(face->element, face->face); }

bool bdNodeHasUpwardFace(const BoundaryNode* node) {
    for (const BoundaryFaceLink* l = node->faces; l; l = l->next)
        if (bdFaceIsUpward(l->face)) return true;
    return false;
}

// Works from the elements at the node rather than from the boundary records, so it does not need
// the lists to be built. A face counts when its bit is set in the mask, it points upward and no
// element lies across it.
bool bdNodeIsOnUpwardFace(const MeshNode* node) {
    for (const ElementLink* link = node->elementLinks; link; link = link->next) {
        const Element* e = link->element;
        const int mask = elGetFacesAtNode(e, node);
        const int faces = elGetNumberOfFaces(e);
        for (int f = 0; f < faces; ++f)
            if ((mask & (1 << f)) && bdElementFaceIsUpward(e, f) && !elGetFaceNeighbor(e, f)) return true;
    }
    return false;
}

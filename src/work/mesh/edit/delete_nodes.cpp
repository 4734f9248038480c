// Deleting one node of the 2D mesh and filling the hole it leaves: ear
// clipping of the ring of its elements' outer corners, followed by edge
// swapping. What changes is drawn through meEditHooks.
#include "work/mesh/edit/delete_nodes.h"

#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "work/mesh/edit/merge_split.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "foundation/messages.h"

namespace {

// One fan of elements round the deleted node: its outer corners, running
// clockwise round the node. The nodes stay in the mesh's node list
// throughout, so a fill that stops loses none of them.
using HolePolygon = std::vector<MeshNode*>;

Mpoint3 meiPoint(const MeshNode* n) { return Mpoint3{n->x, n->y, n->z}; }

bool meiIsConvexCorner(const MeshNode* v, const MeshNode* a, const MeshNode* b) {
    return !meIsLeftTurn(meiPoint(v), meiPoint(a), meiPoint(b));
}

bool meiIsPointInTriangle(const MeshNode* t, const MeshNode* a, const MeshNode* b, const MeshNode* c) {
    const Mpoint3 p = meiPoint(t), pa = meiPoint(a), pb = meiPoint(b), pc = meiPoint(c);
    return meIsOnSameSide(pa, pb, pc, p) && meIsOnSameSide(pb, pc, pa, p) && meIsOnSameSide(pc, pa, pb, p);
}

struct FillContext {
    ElementList made;  // the new elements until the hole is done
    bool linear = true;
    int draw = 1;
};

// The midside node of the hole edge a -> b: the one of the element on the
// other side (which runs b -> a), else a new one.
MeshNode* meiEdgeMidside(MeshNode* a, MeshNode* b, bool alwaysNew) {
    if (!alwaysNew) {
        MeshNode* shared = nullptr;
        int linear = 0;
        meFindMidsideNodeOnEdge(b, a, &shared, &linear);
        if (shared) return shared;
    }
    return meiNewMidsideNode(&me2DMesh.nodes, a, b);
}

// A triangle (a, b, c), counter-clockwise, in the fill's list; the first
// edge's midside node is always new when firstNew is set. Null when the
// pool is empty.
Element* meiNewFillTriangle(FillContext& fill, MeshNode* a, MeshNode* b, MeshNode* c, bool firstNew) {
    Element* e = nullptr;
    elNewElement(&fill.made, &e, mlCurrentMaterial, fill.linear ? 3 : 6);
    if (!e) return nullptr;
    if (fill.linear) {
        e->nodes[0] = a, e->nodes[1] = b, e->nodes[2] = c;
    } else {
        MeshNode* m1 = meiEdgeMidside(a, b, firstNew);
        MeshNode* m2 = m1 ? meiEdgeMidside(b, c, false) : nullptr;
        MeshNode* m3 = m2 ? meiEdgeMidside(c, a, false) : nullptr;
        if (!m3) {
            for (MeshNode* m : {m1, m2})
                if (m && !m->elementLinks) noDeleteNode(&me2DMesh.nodes, &m);
            elFreeElement(&fill.made, &e);
            return nullptr;
        }
        e->nodes[0] = a, e->nodes[1] = m1, e->nodes[2] = b;
        e->nodes[3] = m2, e->nodes[4] = c, e->nodes[5] = m3;
    }
    noLinkElementToNodes(e);
    std::uint8_t created = 0;
    mlNewMaterialzone(&me2DMesh.materialZones, &me2DMesh.zoneCount, mlCurrentMaterial, &created);
    elComputeCentroid(e);
    if (fill.draw) meiDrawEditedElement(e);
    return e;
}

// Ear clipping of a closed clockwise polygon; false when a full circuit
// found no ear (the rest of the hole stays open) or the pool ran dry.
bool meiClipEars(HolePolygon polygon, FillContext& fill) {
    std::size_t v = 0, since = 0;
    while (polygon.size() > 2) {
        const std::size_t n = polygon.size();
        MeshNode* a = polygon[(v + 1) % n];
        MeshNode* b = polygon[(v + 2) % n];
        bool ear = meiIsConvexCorner(polygon[v], a, b);
        for (std::size_t i = 3; ear && n >= 4 && i < n; ++i)
            if (meiIsPointInTriangle(polygon[(v + i) % n], polygon[v], a, b)) ear = false;
        if (ear) {
            if (!meiNewFillTriangle(fill, polygon[v], b, a, false)) return false;
            const std::size_t at = (v + 1) % n;
            polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(at));
            if (at < v) --v;
            since = 0;
            continue;
        }
        v = (v + 1) % n;
        if (++since > n) return false;
    }
    return true;
}

// The open chain of a boundary node: passes over the chain while the last
// one made an element; true when nothing failed.
bool meiFillBoundaryHole(HolePolygon chain, FillContext& fill) {
    bool madeOne = true;
    while (madeOne && chain.size() > 2) {
        madeOne = false;
        for (std::size_t r = 0; r + 2 < chain.size();) {
            MeshNode* a = chain[r + 1];
            MeshNode* b = chain[r + 2];
            bool ear = !meIsLeftTurn(meiPoint(chain[r]), meiPoint(a), meiPoint(b));
            for (std::size_t i = 0; ear && chain.size() >= 4 && i < chain.size(); ++i)
                if (i != r && i != r + 1 && i != r + 2 && meiIsPointInTriangle(chain[i], chain[r], b, a)) ear = false;
            if (!ear) {
                ++r;
                continue;
            }
            if (!meiNewFillTriangle(fill, chain[r], b, a, true)) return false;
            chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(r + 1));
            madeOne = true;
        }
    }
    return true;
}

// The fans round the node, each as a clockwise polygon; closed when the
// elements round it form a ring.
std::vector<HolePolygon> meiMakeNodeListsFromElements(MeshNode* node, bool* closed) {
    std::vector<HolePolygon> polygons;
    *closed = false;
    for (ElementLink* l = node->elementLinks; l; l = l->next) l->element->mark = 0;
    for (;;) {
        Element* start = nullptr;
        for (ElementLink* l = node->elementLinks; l && !start; l = l->next)
            if (!l->element->mark) start = l->element;
        if (!start) break;
        // Back to the first element of the fan.
        Element* first = start;
        bool ring = false;
        for (Element* e = elGetNeighborBeforeNode(start, node); e; e = elGetNeighborBeforeNode(e, node)) {
            if (e == start) {
                ring = true;
                break;
            }
            first = e;
        }
        *closed = ring;
        HolePolygon polygon;
        Element* e = first;
        do {
            e->mark = 1;
            const int k = elGetNodeIndex(e, node);
            const int before = elPreviousCornerIndex(e, k);
            polygon.push_back(e->nodes[before]);
            if (elGetCornerCount(e) == 4) polygon.push_back(e->nodes[elPreviousCornerIndex(e, before)]);
            Element* next = elGetNeighborAfterNode(e, node);
            if (!next) polygon.push_back(e->nodes[elNextCornerIndex(e, k)]);
            e = next;
        } while (e && e != first && !e->mark);
        polygons.insert(polygons.begin(), polygon);
    }
    return polygons;
}

}  // namespace

bool meiDeleteNodeAndRefill(MeshNode* node) {
    NodeList& nodes = me2DMesh.nodes;
    ElementList& elements = me2DMesh.elements;
    if (!node->elementLinks) {
        noDeleteNode(&nodes, &node);
        return true;
    }
    FillContext fill;
    elInitElementList(&fill.made);
    fill.linear = elIsLinearElement(node->elementLinks->element);
    bool closed = false;
    const std::vector<HolePolygon> polygons = meiMakeNodeListsFromElements(node, &closed);
    while (node->elementLinks) {
        Element* e = node->elementLinks->element;
        meiEraseEditedElement(e);
        elDeleteElement(&nodes, &elements, &e);
    }
    noDeleteNode(&nodes, &node);
    bool ok = true;
    // An interior hole's new elements start one id further on.
    fill.made.maxId = elements.maxId + (closed ? 1 : 0);
    if (closed) {
        ok = !polygons.empty() && meiClipEars(polygons.front(), fill);
    } else {
        for (const HolePolygon& chain : polygons)
            if (!(ok = meiFillBoundaryHole(chain, fill))) break;
    }
    // The new elements are improved by swaps, which may reach the old
    // elements beside them.
    int aborted = 0;
    if (fill.made.first) mdSwapAllEdges(&fill.made, fill.draw, &aborted);
    elAppendElementList(&elements, &fill.made);
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    return ok;
}

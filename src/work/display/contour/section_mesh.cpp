// A cross-section layer's triangles made into a mesh for the contour string
// tracer.
#include "work/display/contour/section_mesh.h"

#include <vector>

#include "data/display/contour_labels.h"
#include "foundation/trilist.h"

// Builds a small mesh out of an indexed triangle list that has one value per vertex.
// cniAddSectionLayer asks node() for a vertex the first time a triangle names it, then passes the
// three pointers to element(), which chains the element into the list. Nodes, corner arrays and
// elements sit in deques because appending to a deque leaves the addresses of earlier items valid,
// so the stored pointers hold until clear(). cniAddSectionLayer reads the list's arrays unchecked,
// so cniUsableSectionLayer has to pass first.
MeshNode* CnSectionMesh::node(const Mpoint3& p, double value) {
    MeshNode& n = nodes.emplace_back();
    n = MeshNode{};
    n.x = p.x;
    n.y = p.y;
    n.z = p.z;
    n.value = float(value);
    return &n;
}

void CnSectionMesh::element(MeshNode* a, MeshNode* b, MeshNode* c) {
    std::array<MeshNode*, 3>& k = corners.emplace_back(std::array<MeshNode*, 3>{a, b, c});
    Element& e = elements.emplace_back();
    e = Element{};
    // Taken after the append, so ids start at 1.
    e.id = int(elements.size());
    e.nodeCount = 3;
    e.nodes = k.data();
    e.visible = 1;
    e.onScreen = 1;
    e.centroidX = (a->x + b->x + c->x) / 3;
    e.centroidY = (a->y + b->y + c->y) / 3;
    e.centroidZ = (a->z + b->z + c->z) / 3;
    // Linking at the front makes the list run from the newest element to the oldest.
    e.next = list.first;
    list.first = &e;
    ++list.count;
}

void CnSectionMesh::clear() {
    // The labels hang on the list, so they go before the list is reset and the pointer lost.
    ContourLabel* labels = static_cast<ContourLabel*>(list.contourLabels);
    cnFreeContourLabelList(&labels);
    list = ElementList{};
    elements.clear();
    corners.clear();
    nodes.clear();
}

bool cniUsableSectionLayer(const TriList* list) {
    return list && list->tris && list->verts && list->vertScalars && list->ntris > 0 && list->nverts > 0;
}

bool cniSectionVertexOk(const TriList* list, int v) { return v >= 0 && v < list->nverts; }

void cniAddSectionLayer(const TriList* list, CnSectionMesh& mesh) {
    std::vector<MeshNode*> table(static_cast<std::size_t>(list->nverts), nullptr);
    for (int t = 0; t < list->ntris; ++t) {
        const TriListTriangle& tri = list->tris[t];
        MeshNode* k[3];
        bool ok = true;
        for (int c = 0; c < 3 && ok; ++c) {
            const int v = tri.vertex[c];
            if (!cniSectionVertexOk(list, v)) {
                ok = false;
                break;
            }
            if (!table[v]) table[v] = mesh.node(list->verts[v], list->vertScalars[v]);
            k[c] = table[v];
        }
        if (ok) mesh.element(k[0], k[1], k[2]);
    }
}

// Contours of cross-section layers: plain lines triangle by triangle, or
// the layer's triangles made into a mesh (one node per vertex, so strings
// run across triangles) for strings, curves, labels and colour fill. The
// fill of every layer of every section goes into one shared mesh, filled
// once after the last section so that it is painted in depth order.
#include <array>
#include <deque>
#include <new>
#include <vector>

#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

// Nodes and 3-node elements owned by value, linked as an element list.
struct SectionMesh {
    std::deque<MeshNode> nodes;
    std::deque<std::array<MeshNode*, 3>> corners;
    std::deque<Element> elements;
    ElementList list{};

    MeshNode* node(const Mpoint3& p, double value) {
        MeshNode& n = nodes.emplace_back();
        n = MeshNode{};
        n.x = p.x;
        n.y = p.y;
        n.z = p.z;
        n.value = float(value);
        return &n;
    }
    void element(MeshNode* a, MeshNode* b, MeshNode* c) {
        std::array<MeshNode*, 3>& k = corners.emplace_back(std::array<MeshNode*, 3>{a, b, c});
        Element& e = elements.emplace_back();
        e = Element{};
        e.id = int(elements.size());
        e.nodeCount = 3;
        e.nodes = k.data();
        e.visible = 1;
        e.onScreen = 1;
        e.centroidX = (a->x + b->x + c->x) / 3;
        e.centroidY = (a->y + b->y + c->y) / 3;
        e.centroidZ = (a->z + b->z + c->z) / 3;
        e.next = list.first;
        list.first = &e;
        ++list.count;
    }
    void clear() {
        ContourLabel* labels = static_cast<ContourLabel*>(list.contourLabels);
        cnFreeContourLabelList(&labels);
        list = ElementList{};
        elements.clear();
        corners.clear();
        nodes.clear();
    }
};

SectionMesh& sharedFill() {
    static SectionMesh mesh;
    return mesh;
}

bool usable(const TriList* list) {
    return list && list->tris && list->verts && list->vertScalars && list->ntris > 0 && list->nverts > 0;
}

bool vertexOk(const TriList* list, int v) { return v >= 0 && v < list->nverts; }

// The layer's triangles into the mesh, one node per vertex.
void addLayer(const TriList* list, SectionMesh& mesh) {
    std::vector<MeshNode*> table(static_cast<std::size_t>(list->nverts), nullptr);
    for (int t = 0; t < list->ntris; ++t) {
        const TriListTriangle& tri = list->tris[t];
        MeshNode* k[3];
        bool ok = true;
        for (int c = 0; c < 3 && ok; ++c) {
            const int v = tri.vertex[c];
            if (!vertexOk(list, v)) {
                ok = false;
                break;
            }
            if (!table[v]) table[v] = mesh.node(list->verts[v], list->vertScalars[v]);
            k[c] = table[v];
        }
        if (ok) mesh.element(k[0], k[1], k[2]);
    }
}

}  // namespace

void mcResetXsectionFillMesh() { sharedFill().clear(); }

void mcDrawXsectionFillMesh() {
    SectionMesh& mesh = sharedFill();
    if (mesh.list.first) {
        BYTE interrupted = 0;
        mcDisplayAllMeshContours(&mesh.list, &interrupted, 0);
    }
    mesh.clear();
}

void mcContourXsectionTriList(TriList* list, ContourLabel** labels, BYTE* interrupted) {
    *interrupted = 0;
    double maximum = -1e37, minimum = 1e37;
    fnGetActiveScalarRange(&maximum, &minimum, 0);
    mcInitContourIntervals(minimum, maximum);
    if (!usable(list)) return;
    const ContourOptions& o = contourOptions;
    try {
        if (o.contouringMethod == 1) {
            addLayer(list, sharedFill());
            return;
        }
        if (o.contouringMethod == 0 && !o.labelContours) {
            for (int t = 0; t < list->ntris; ++t) {
                const TriListTriangle& tri = list->tris[t];
                if (!vertexOk(list, tri.vertex[0]) || !vertexOk(list, tri.vertex[1]) || !vertexOk(list, tri.vertex[2]))
                    continue;
                const Mpoint3& a = list->verts[tri.vertex[0]];
                const Mpoint3& b = list->verts[tri.vertex[1]];
                const Mpoint3& c = list->verts[tri.vertex[2]];
                const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, pc[3] = {c.x, c.y, c.z};
                mcContourTriangleLines(pa, pb, pc, list->vertScalars[tri.vertex[0]], list->vertScalars[tri.vertex[1]],
                                       list->vertScalars[tri.vertex[2]], contourDrawColor);
            }
            return;
        }
        SectionMesh mesh;
        addLayer(list, mesh);
        mcDisplayAllMeshContours(&mesh.list, interrupted, 0);
        // The labels move to the layer; those already there stay single.
        ContourLabel* made = static_cast<ContourLabel*>(mesh.list.contourLabels);
        mesh.list.contourLabels = nullptr;
        while (made) {
            ContourLabel* next = made->next;
            made->next = nullptr;
            if (labels)
                mcInsertContourLabel(made, labels);
            else
                delete made;
            made = next;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mcContourXsectionTriList");
        *interrupted = 1;
    }
}

// Small 2D meshes built straight into the 2D mesh, polylines put into the
// mesher's lists, and the checks every relaxation must pass.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/temp_directory.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "ui/mesh/polymesh/mesh_generation_ui.h"
#include "ui/select/selection/selection_lists.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace polymeshtest {

// The 2D mesh and the mesher's lists emptied.
inline void clearMesh() {
    seClearAllSelections(0);
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
    myiFreePolystructs();
}

inline MeshNode* node(double x, double y, double z = 0.0) {
    MeshNode* n = nullptr;
    noNewNode(&me2DMesh.nodes, &n);
    n->x = x, n->y = y, n->z = z;
    return n;
}

inline Element* element(const std::vector<MeshNode*>& slots, Material* material = nullptr) {
    Element* e = nullptr;
    elNewElement(&me2DMesh.elements, &e, material, static_cast<int>(slots.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) e->nodes[i] = slots[i];
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    return e;
}

// n x n cells over [0, width]^2, the interior nodes moved by up to `jitter`
// cell widths; each cell two triangles (or one quadrilateral). z follows
// the plane z = 2x + 3y + 1.
struct Square {
    int n;
    std::vector<std::vector<MeshNode*>> at;  // [i][j]
};
inline Square squareMesh(int n, double width, double jitter, unsigned seed, bool quads = false) {
    Square s{n, std::vector<std::vector<MeshNode*>>(n + 1, std::vector<MeshNode*>(n + 1))};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-jitter, jitter);
    const double h = width / n;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const bool inner = i > 0 && j > 0 && i < n && j < n;
            const double x = i * h + (inner ? u(rng) * h : 0.0);
            const double y = j * h + (inner ? u(rng) * h : 0.0);
            s.at[i][j] = node(x, y, 2 * x + 3 * y + 1);
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            MeshNode *a = s.at[i][j], *b = s.at[i + 1][j], *c = s.at[i + 1][j + 1], *d = s.at[i][j + 1];
            if (quads) {
                element({a, b, c, d});
            } else if ((i + j) % 2 == 0) {
                element({a, b, c});
                element({a, c, d});
            } else {
                element({a, b, d});
                element({b, c, d});
            }
        }
    return s;
}

// Every triangle of the 2D mesh made quadratic: its corners to slots 0, 2
// and 4, a midside node made (or shared) on each edge. False when that failed.
inline bool makeQuadratic() {
    for (Element* e = me2DMesh.elements.first; e; e = e->next) {
        MeshNode* k[3] = {e->nodes[0], e->nodes[1], e->nodes[2]};
        noUnlinkElementFromNodes(e);
        if (elResizeElement(e, 6) != 0) return false;
        e->nodes[0] = k[0], e->nodes[2] = k[1], e->nodes[4] = k[2];
        e->nodes[1] = e->nodes[3] = e->nodes[5] = nullptr;
    }
    for (Element* e = me2DMesh.elements.first; e; e = e->next) {
        int failed = 0;
        elCreateMidsideNodes(&me2DMesh.nodes, e, &failed);
        if (failed) return false;
        noLinkElementToNodes(e);
        elComputeCentroid(e);
    }
    return true;
}

// Every node's position, by node.
using Positions = std::map<const MeshNode*, std::array<double, 3>>;
inline Positions positions() {
    Positions p;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) p[n] = {n->x, n->y, n->z};
    return p;
}
// Bit for bit the same place.
inline bool samePlace(const std::array<double, 3>& a, const MeshNode* n) {
    const double b[3] = {n->x, n->y, n->z};
    return std::memcmp(a.data(), b, sizeof b) == 0;
}

// The 2D mesh in list order, bit for bit: each node's coordinates and each
// element's nodes by their place in the node list.
inline std::vector<std::uint64_t> meshBits() {
    std::vector<std::uint64_t> bits;
    std::map<const MeshNode*, std::uint64_t> place;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        place[n] = place.size();
        for (double c : {n->x, n->y, n->z}) bits.push_back(std::bit_cast<std::uint64_t>(c));
    }
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        bits.push_back(~std::uint64_t{0});
        for (int i = 0; i < e->nodeCount; ++i) bits.push_back(e->nodes[i] ? place[e->nodes[i]] : ~std::uint64_t{1});
    }
    return bits;
}

// What is wrong with the 2D mesh after a relaxation: a sub-triangle below
// ten times the geometric tolerance, a node's element chain that does not
// hold exactly the elements using it, a centroid off its nodes' mean, or a
// midside node off its edge's midpoint. Empty when sound.
inline std::string meshFaults() {
    std::string faults;
    std::map<const MeshNode*, std::multiset<const Element*>> uses;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        const int subs = e->nodeCount == 3 ? 1 : e->nodeCount;
        for (int i = 0; i < subs; ++i)
            if (!(elComputeSubTriangleArea(e, i) >= 10.0 * gmTolerance))
                faults += "element " + std::to_string(e->id) + " has a flat or turned sub-triangle\n";
        double cx = 0, cy = 0;
        for (int i = 0; i < e->nodeCount; ++i) {
            uses[e->nodes[i]].insert(e);
            cx += e->nodes[i]->x / e->nodeCount;
            cy += e->nodes[i]->y / e->nodeCount;
        }
        if (std::fabs(cx - e->centroidX) > 1e-9 * (1 + std::fabs(cx)) ||
            std::fabs(cy - e->centroidY) > 1e-9 * (1 + std::fabs(cy)))
            faults += "element " + std::to_string(e->id) + " has a stale centroid\n";
        if (e->nodeCount == 6 || e->nodeCount == 8)
            for (int i = 1; i < e->nodeCount; i += 2) {
                const MeshNode* a = e->nodes[i - 1];
                const MeshNode* m = e->nodes[i];
                const MeshNode* b = e->nodes[(i + 1) % e->nodeCount];
                if (!m->midside || std::fabs(m->x - (a->x + b->x) / 2) > 1e-12 || std::fabs(m->y - (a->y + b->y) / 2) > 1e-12)
                    faults += "midside node " + std::to_string(m->id) + " is off its edge\n";
            }
    }
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        std::multiset<const Element*> chain;
        for (const ElementLink* l = n->elementLinks; l; l = l->next) chain.insert(l->element);
        if (chain != uses[n]) faults += "node " + std::to_string(n->id) + " has a wrong element chain\n";
    }
    return faults;
}

// A polyline of the points into a list of the mesher.
inline Polystruct* addPolyline(Polystruct** list, const std::vector<std::array<double, 3>>& points,
                               double size = 0.0) {
    Polystruct* p = myiNewPolystruct();
    p->points = static_cast<PolyPoint*>(utMalloc(sizeof(PolyPoint) * points.size()));
    p->count = static_cast<int>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        p->points[i] = PolyPoint{points[i][0], points[i][1], points[i][2], size, 0.0};
    myiPushPolystruct(list, p);
    return p;
}
inline Polystruct* addLoop(const std::vector<std::array<double, 3>>& corners) {
    std::vector<std::array<double, 3>> closed = corners;
    closed.push_back(corners.front());
    ++myLoopCount;
    return addPolyline(&myLoopList, closed);
}
// A refine hexagon of radius size / 2 about the centre.
inline Polystruct* addRefineHexagon(double x, double y, double size) {
    std::vector<std::array<double, 3>> points;
    for (int k = 0; k <= 6; ++k) {
        const double a = M_PI / 3.0 * (k % 6);
        points.push_back({x + size / 2 * std::cos(a), y + size / 2 * std::sin(a), 0.0});
    }
    ++myRefineCount;
    return addPolyline(&myRefineList, points, size);
}

// A test of the mesher's lists: they and the 2D mesh start and end empty,
// and the size bias is put back.
class WithPolylines : public ::testing::Test {
protected:
    void SetUp() override {
        // A program run before may have left its scratch folder behind as
        // the one found: the data sets of new meshes look for theirs anew.
        daiForgetTempDirectory();
        clearMesh();
        savedBias_ = myMeshingSettings.sizeBias;
    }
    void TearDown() override {
        clearMesh();
        myMeshingSettings.sizeBias = savedBias_;
    }
    double savedBias_ = 0.5;
};

// The target size as the plain double loop over every point.
inline double plainTargetSize(double x, double y, double bias) {
    double num = 0, den = 0;
    const double m = mySmallestSize;
    auto add = [&](const Polystruct* list, double factor) {
        for (const Polystruct* p = list; p; p = p->next)
            for (int i = 0; i + 1 < p->count; ++i) {
                const PolyPoint& q = p->points[i];
                const double d2 = (x - q.x) * (x - q.x) + (y - q.y) * (y - q.y);
                const double w = (m + (q.size - m) * bias) * factor * (d2 >= 1e-7 ? 1 / d2 : 1e11);
                num += q.size * w;
                den += w;
            }
    };
    add(myLoopList, 1);
    add(myBreaklineList, 1);
    add(myRefineList, 5);
    return den > 0 ? num / den : m;
}

}  // namespace polymeshtest

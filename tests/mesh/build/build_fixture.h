// TINs, grids and scatter sets built straight into the program's lists for
// the mesh-building tests, and the measures those tests check meshes by.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "ui/files/new_project.h"
#include "ui/select/selection/selection_lists.h"

namespace buildtest {

// Every object these tests build gone: TINs, meshes, grids, scatter sets
// and the selections.
inline void resetProject() {
    seClearAllSelections(0);
    daClearTins();
    daDelete2DMesh();
    daDelete3DMesh();
    daDelete2DGrid();
    daDelete3DGrid();
    scDeleteAllScatteredDataSets(&sc2DScatterSets);
    scDeleteAllScatteredDataSets(&sc3DScatterSets);
}

// An empty project before and after each test; the grids' types and axis
// codes, which the tests set, put back as they were.
class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved2D_ = {gd2DGrid.type, gd2DGrid.codeI, gd2DGrid.codeJ, gd2DGrid.codeK};
        saved3D_ = {gd3DGrid.type, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK};
        resetProject();
    }
    void TearDown() override {
        resetProject();
        gd2DGrid.type = saved2D_[0], gd2DGrid.codeI = saved2D_[1], gd2DGrid.codeJ = saved2D_[2];
        gd2DGrid.codeK = saved2D_[3];
        gd3DGrid.type = saved3D_[0], gd3DGrid.codeI = saved3D_[1], gd3DGrid.codeJ = saved3D_[2];
        gd3DGrid.codeK = saved3D_[3];
    }

private:
    std::array<std::int32_t, 4> saved2D_{}, saved3D_{};
};

// A TIN of (n + 1)^2 vertices on [x0, x0 + size]^2 with z = f(x, y),
// triangulated; made the active TIN when asked.
inline Tin* latticeTin(int n, double x0, double size, const std::function<double(double, double)>& f,
                       bool active = true) {
    Tin* tin = tnNewTin();
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = x0 + size * i / n;
            v->y = x0 + size * j / n;
            v->z = f(v->x, v->y);
        }
    tnTriangulate(&tin->vertices, &tin->triangles);
    if (active) tnSetActiveTin(tin);
    return tin;
}

// A 2D mesh of n x n cells over [x0, x0 + size]^2, two triangles or one
// quadrilateral per cell (counter-clockwise), z 0.
inline void squareMesh(int n, double x0, double size, bool quads) {
    std::vector<MeshNode*> at(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            MeshNode* m = nullptr;
            noNewNode(&me2DMesh.nodes, &m);
            m->x = x0 + size * i / n;
            m->y = x0 + size * j / n;
            at[static_cast<std::size_t>(i * (n + 1) + j)] = m;
        }
    auto node = [&](int i, int j) { return at[static_cast<std::size_t>(i * (n + 1) + j)]; };
    auto element = [](std::initializer_list<MeshNode*> nodes) {
        Element* e = nullptr;
        elNewElement(&me2DMesh.elements, &e, nullptr, static_cast<int>(nodes.size()));
        int k = 0;
        for (MeshNode* m : nodes) e->nodes[k++] = m;
        noLinkElementToNodes(e);
        elComputeCentroid(e);
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (quads) {
                element({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
            } else {
                element({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
                element({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
            }
        }
}

// The eight corners of [0, 10]^3 as nodes of the 3D mesh (ids 1 to 8) and
// one tetrahedron over the first four, linked: an old 3D mesh that a
// tesselation of its nodes replaces.
inline Element* cubeCornersAndATetrahedron() {
    for (int k = 0; k < 8; ++k) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->x = k & 1 ? 10 : 0, n->y = k & 2 ? 10 : 0, n->z = k & 4 ? 10 : 0;
        n->id = k + 1;
    }
    Element* e = nullptr;
    elNewElement(&me3DMesh.elements, &e, nullptr, 4);
    MeshNode* n = me3DMesh.nodes.first;
    for (int k = 0; k < 4; ++k, n = n->next) e->nodes[k] = n;
    e->id = 1;
    noLinkElementToNodes(e);
    return e;
}

// A 2D grid of ni x nj unit cells with the given type and axis codes.
inline void grid2D(int ni, int nj, int type, int codeI = 1, int codeJ = 2) {
    gd2DGrid.type = type;
    gd2DGrid.codeI = codeI;
    gd2DGrid.codeJ = codeJ;
    gd2DGrid.codeK = 3;
    const int nx = std::abs(codeI) == 1 ? ni : nj;
    const int ny = std::abs(codeI) == 1 ? nj : ni;
    GridCreationParams p{0, 0, 0, static_cast<double>(nx), static_cast<double>(ny), 0, 0, 1, 1, 1, nx, ny, 0,
                         1, 1, 1, 1, 1, 1, 0, 0, 0};
    ASSERT_TRUE(fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, false));
}

// The signed area of a 2D element's corners in plan (positive counter-clockwise).
inline double planArea(const Element* e) {
    double a = 0.0;
    for (int k = 0; k < e->nodeCount; ++k) {
        const MeshNode* p = e->nodes[k];
        const MeshNode* q = e->nodes[(k + 1) % e->nodeCount];
        a += p->x * q->y - q->x * p->y;
    }
    return a / 2.0;
}

// The volume of a wedge (6 nodes) or hexahedron (8 nodes), bottom face
// counter-clockwise seen from above first: the faces triangulated (each
// quadrilateral through its centre) and the divergence theorem applied, so
// that neighbours agree on their shared faces.
inline double solidVolume(const Element* e) {
    using P = std::array<double, 3>;
    auto at = [e](int k) { return P{e->nodes[k]->x, e->nodes[k]->y, e->nodes[k]->z}; };
    double v = 0.0;
    auto tri = [&v](const P& a, const P& b, const P& c) {
        v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
    };
    auto quad = [&](int a, int b, int c, int d) {
        const P pa = at(a), pb = at(b), pc = at(c), pd = at(d);
        const P m{(pa[0] + pb[0] + pc[0] + pd[0]) / 4, (pa[1] + pb[1] + pc[1] + pd[1]) / 4,
                  (pa[2] + pb[2] + pc[2] + pd[2]) / 4};
        tri(pa, pb, m), tri(pb, pc, m), tri(pc, pd, m), tri(pd, pa, m);
    };
    if (e->nodeCount == 4) {
        // Tetrahedron: the triple product of its edges.
        const P a = at(0), b = at(1), c = at(2), d = at(3);
        const P u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w{c[0] - a[0], c[1] - a[1], c[2] - a[2]},
            z{d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        return (u[0] * (w[1] * z[2] - w[2] * z[1]) - u[1] * (w[0] * z[2] - w[2] * z[0]) +
                u[2] * (w[0] * z[1] - w[1] * z[0])) /
               6.0;
    }
    const int n = e->nodeCount / 2;
    if (n == 3) {
        tri(at(0), at(2), at(1));
        tri(at(3), at(4), at(5));
    } else {
        quad(0, 3, 2, 1);
        quad(4, 5, 6, 7);
    }
    for (int k = 0; k < n; ++k) quad(k, (k + 1) % n, n + (k + 1) % n, n + k);
    return v / 6.0;
}

}  // namespace buildtest

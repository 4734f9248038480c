// The 3D mesh and the 3D grid as the iso-surface tests build them: blocks of
// cells over lattices, split into one element kind, with node values from a
// function and an active scalar data set; and the measures the tests take
// of triangle lists.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "../../grid/grid_fixture.h"
#include "datasets/dataset.h"
#include "display/iso/iso.h"
#include "display/iso/isosurface_data.h"
#include "foundation/pool.h"
#include "mesh/element_topology.h"
#include "mesh/mesh.h"
#include "mesh/mesh_boundary.h"
#include "render/geometry/trilist.h"

namespace isotest {

using Field = std::function<double(double, double, double)>;

// A data set record that the builders take as the object's active one.
struct ActiveSet {
    DataSet set{};
    DataSetTimeStep step{};
    ActiveSet(DataSetList* list, double minimum, double maximum) : list_(list) {
        set.name = "values";
        step.min = minimum;
        step.max = maximum;
        set.timeSteps = &step;
        set.activeTimeStep = &step;
        set.numTimeSteps = 1;
        list->first = list->active = &set;
        list->count = 1;
    }
    ~ActiveSet() {
        list_->first = list_->active = nullptr;
        list_->count = 0;
    }
    ActiveSet(const ActiveSet&) = delete;
    ActiveSet& operator=(const ActiveSet&) = delete;

private:
    DataSetList* list_;
};

enum class Kind { hexahedra, tetrahedra, pyramids, wedges };

// The 3D mesh filled with a block of cells over the lattice (grid lines
// along x, y, z), each cell one hexahedron or split into elements of one
// kind, every element oriented as the face tables expect.
class MeshBlock {
public:
    MeshBlock(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& zs, Kind kind) {
        meClear3DMesh();
        noInitNodeList(&me3DMesh.nodes);
        elInitElementList(&me3DMesh.elements);
        const int nx = int(xs.size()) - 1, ny = int(ys.size()) - 1, nz = int(zs.size()) - 1;
        std::vector<MeshNode*> lattice(std::size_t((nx + 1) * (ny + 1) * (nz + 1)));
        auto at = [&](int i, int j, int k) -> MeshNode*& { return lattice[std::size_t((k * (ny + 1) + j) * (nx + 1) + i)]; };
        for (int k = 0; k <= nz; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) at(i, j, k) = node(xs[std::size_t(i)], ys[std::size_t(j)], zs[std::size_t(k)]);
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    MeshNode* c[8] = {at(i, j, k),     at(i + 1, j, k),     at(i + 1, j + 1, k),     at(i, j + 1, k),
                                      at(i, j, k + 1), at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)};
                    cell(c, kind);
                }
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        markExposedFaces();
    }
    ~MeshBlock() {
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        meClear3DMesh();
        gmFreeAllPools();
    }
    MeshBlock(const MeshBlock&) = delete;
    MeshBlock& operator=(const MeshBlock&) = delete;

    void values(const Field& f) {
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->value = float(f(n->x, n->y, n->z));
    }
    // The faces the display marks as exposed: no neighbour, or a hidden one.
    static void markExposedFaces() {
        for (Element* e = me3DMesh.elements.first; e; e = e->next) {
            e->exteriorFaces = 0;
            if (!e->visible) continue;
            for (int f = 0; f < elGetNumberOfFaces(e); ++f) {
                const Element* w = elGetFaceNeighbor(e, f);
                if (!w || !w->visible) e->exteriorFaces = std::uint8_t(e->exteriorFaces | (1u << f));
            }
        }
    }
    int elements() const { return me3DMesh.elements.count; }

private:
    MeshNode* node(double x, double y, double z) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->x = x;
        n->y = y;
        n->z = z;
        n->value = 0.0f;
        return n;
    }
    Element* element(std::initializer_list<MeshNode*> slots) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, int(slots.size()));
        int s = 0;
        for (MeshNode* n : slots) e->nodes[s++] = n;
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        return e;
    }
    static double volume(const MeshNode* a, const MeshNode* b, const MeshNode* c, const MeshNode* d) {
        const double bx = b->x - a->x, by = b->y - a->y, bz = b->z - a->z;
        const double cx = c->x - a->x, cy = c->y - a->y, cz = c->z - a->z;
        const double dx = d->x - a->x, dy = d->y - a->y, dz = d->z - a->z;
        return (by * cz - bz * cy) * dx + (bz * cx - bx * cz) * dy + (bx * cy - by * cx) * dz;
    }
    void cell(MeshNode* c[8], Kind kind) {
        switch (kind) {
            case Kind::hexahedra: element({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}); break;
            case Kind::wedges:
                element({c[0], c[1], c[2], c[4], c[5], c[6]});
                element({c[0], c[2], c[3], c[4], c[6], c[7]});
                break;
            case Kind::pyramids: {
                double x = 0, y = 0, z = 0;
                for (int q = 0; q < 8; ++q) x += c[q]->x / 8, y += c[q]->y / 8, z += c[q]->z / 8;
                MeshNode* centre = node(x, y, z);
                // Each face a base, counter-clockwise seen from the centre.
                const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
                for (const auto& f : faces) element({c[f[0]], c[f[1]], c[f[2]], c[f[3]], centre});
                break;
            }
            case Kind::tetrahedra: {
                // The six tetrahedra about the diagonal from corner 0 to 6,
                // the same in every cell so that the faces are shared.
                const int axisBit[3] = {1, 2, 4};
                const int byBits[8] = {0, 1, 3, 2, 4, 5, 7, 6};
                std::array<int, 3> order = {0, 1, 2};
                do {
                    int bits = 0;
                    MeshNode* t[4];
                    t[0] = c[0];
                    for (int s = 0; s < 3; ++s) {
                        bits |= axisBit[order[std::size_t(s)]];
                        t[s + 1] = c[byBits[bits]];
                    }
                    if (volume(t[0], t[1], t[2], t[3]) < 0.0) std::swap(t[1], t[2]);
                    element({t[0], t[1], t[2], t[3]});
                } while (std::next_permutation(order.begin(), order.end()));
                break;
            }
        }
    }
};

// Evenly spaced lines from a to b.
inline std::vector<double> lines(double a, double b, int cells) {
    std::vector<double> v;
    for (int i = 0; i <= cells; ++i) v.push_back(a + (b - a) * i / cells);
    return v;
}

// The 3D grid's node values from a function of their world position, every
// node and cell active and shown.
inline void gridValues(const Field& f) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const long long nodes = (long long)(ni + 1) * (nj + 1) * (nk + 1);
    for (long long id = 1; id <= nodes; ++id) {
        double p[3];
        gdGet3DGridNodeXYZ(p, int(id));
        gd3DGrid.nodes[id - 1]->value = float(f(p[0], p[1], p[2]));
    }
}

// The records fresh, with the values given set (in order) and every other
// value unset; every cap unshown.
inline void setValues(const std::vector<double>& values) {
    isFreeIsoSurfaces();
    isClearIsoSurfaces();
    for (std::size_t i = 0; i < values.size(); ++i) isoSurfaceData.surfaces[i]->value = values[i];
}

inline double triangleArea(const TriList* l, int t) {
    const Mpoint3& a = l->verts[l->tris[t].vertex[0]];
    const Mpoint3& b = l->verts[l->tris[t].vertex[1]];
    const Mpoint3& c = l->verts[l->tris[t].vertex[2]];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
}

inline double area(const TriList* l) {
    double s = 0.0;
    for (int t = 0; l && t < l->ntris; ++t) s += triangleArea(l, t);
    return s;
}

// Resets the options the builders read to those of a fresh start.
struct FreshOptions {
    FreshOptions() {
        isFreeIsoSurfaces();
        isoSurfaceOptions = IsoSurfaceOptions{};
        isoSurfaceData.owner = ioNone;
    }
    ~FreshOptions() {
        isFreeIsoSurfaces();
        isoSurfaceOptions = IsoSurfaceOptions{};
        isoSurfaceData.owner = ioNone;
    }
};

}  // namespace isotest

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
#include "../../mesh/mesh_fixture.h"
#include "data/datasets/dataset.h"
#include "work/display/iso/iso.h"
#include "data/display/isosurface_data.h"
#include "data/common/pool.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/trilist.h"

namespace isotest {

using Field = std::function<double(double, double, double)>;

// A data set record that the builders take as the object's active one.
struct ActiveSet {
    DataSet set{};
    DataSetTimeStep step{};
    // The list's own sets (a grid's elevations) are put aside, not lost,
    // and come back with the list as it was.
    ActiveSet(DataSetList* list, double minimum, double maximum) : list_(list), saved_(*list) {
        set.name = "values";
        step.min = minimum;
        step.max = maximum;
        set.timeSteps = &step;
        set.activeTimeStep = &step;
        set.numTimeSteps = 1;
        list->first = list->active = &set;
        list->count = 1;
    }
    ~ActiveSet() { *list_ = saved_; }
    ActiveSet(const ActiveSet&) = delete;
    ActiveSet& operator=(const ActiveSet&) = delete;

private:
    DataSetList* list_;
    DataSetList saved_;
};

enum class Kind { hexahedra, tetrahedra, pyramids, wedges };

// The 3D mesh filled with a block of cells over the lattice (grid lines
// along x, y, z), each cell one hexahedron or split into elements of one
// kind, every element oriented as the face tables expect: the mesh tests'
// unit block, its lattice then laid on the lines.
class MeshBlock {
public:
    MeshBlock(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<double>& zs, Kind kind) {
        meshtest::TestMesh m;
        const meshtest::CellSplit splits[] = {meshtest::CellSplit::hexahedra, meshtest::CellSplit::tetrahedra,
                                              meshtest::CellSplit::pyramids, meshtest::CellSplit::wedges};
        meshtest::buildBlock(m, int(xs.size()) - 1, int(ys.size()) - 1, int(zs.size()) - 1, splits[int(kind)]);
        for (MeshNode* n = m.nodes.first; n; n = n->next) {
            n->x = onLines(xs, n->x);
            n->y = onLines(ys, n->y);
            n->z = onLines(zs, n->z);
            n->value = 0.0f;
        }
        elComputeAllCentroids(&m.elements);
        // A mesh an earlier test left goes whole, not only its heads: its
        // boundary records would stay behind unfreed.
        freeMesh();
        me3DMesh.nodes = m.nodes;
        me3DMesh.elements = m.elements;
        m.nodes = NodeList{};
        m.elements = ElementList{};
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        markExposedFaces();
    }
    ~MeshBlock() {
        freeMesh();
        // A grid that a test still holds keeps its records in the pools.
        if (!gd2DGrid.cells && !gd3DGrid.cells) gmFreeAllPools();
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

private:
    static void freeMesh() {
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        meClear3DMesh();
    }
    // A lattice position (whole, or half way for a cell's centre) on the lines.
    static double onLines(const std::vector<double>& lines, double at) {
        const std::size_t i = std::size_t(at);
        const double part = at - double(i);
        return part > 0.0 ? lines[i] + part * (lines[i + 1] - lines[i]) : lines[i];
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

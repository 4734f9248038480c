// The points of the DXF drawing that framing the view takes in. Layers
// play no part: hidden entities count too.
#include <cmath>
#include <cstring>

#include "data/map/dxf/dxf.h"
#include "ui/map/dxf/dxf_ui.h"
#include "data/grid/grid_local_frame.h"
#include "data/map/dxf/dxf_geometry.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"

namespace {

// Each measured world point goes to the sink.
template <class Sink>
struct Measure {
    // The sink is held by reference, so the caller's lambda and all it captures must outlive the
    // walk; measure() sees to that by running the whole walk before it returns.
    Sink& sink;

    // dxiPlace changes the point in place, hence the local copy. A null axes pointer marks
    // coordinates that are not in an entity's own axes, as for lines, points and faces.
    void point(double x, double y, double z, const Mtx4x4* axes, const double* off, const Mtx4x4 m) {
        double p[3] = {x, y, z};
        dxiPlace(p, axes, off, m);
        sink(p);
    }

    template <class R>
    void axesOf(const R* r, Mtx4x4 a) {
        dxiGetAxesMatrix(r->xAxis, r->yAxis, r->extrusion, a);
    }

    // Walks one set of lists, either the drawing's own or a block's. It recurses through insert()
    // for nested blocks; a null t marks the outermost call.
    void lists(const DxfLists& l, const double* off, const Mtx4x4 m, const InsertTransform* t) {
        Mtx4x4 a;
        for (const DxfArc* r = l.arcs; r; r = r->next) {
            axesOf(r, a);
            // Both ends are measured, 17 points in all: an arc from 0 to 90 degrees advances 5.625
            // degrees a step and reaches 45 at i = 8. These are the angles dxiDrawArc draws
            // through.
            for (int i = 0; i <= 16; ++i) {
                const double ang = (r->startAngle + i * (r->endAngle - r->startAngle) / 16.0) * 0.017453293;
                point(r->x + r->radius * std::cos(ang), r->y + r->radius * std::sin(ang), r->z, &a, off, m);
            }
        }
        for (const DxfCircle* r = l.circles; r; r = r->next) {
            axesOf(r, a);
            // Steps of 30 degrees land on 0, 90, 180 and 270, so the circle's extremes along its
            // own x and y axes are measured exactly. The point at 360 repeats the first and does
            // not alter the bounds.
            for (int deg = 0; deg <= 360; deg += 30) {
                const double ang = deg * 0.017453293;
                point(r->x + r->radius * std::cos(ang), r->y + r->radius * std::sin(ang), r->z, &a, off, m);
            }
        }
        for (const DxfLine* r = l.lines; r; r = r->next) {
            point(r->x1, r->y1, r->z1, nullptr, off, m);
            point(r->x2, r->y2, r->z2, nullptr, off, m);
        }
        for (const DxfPoint* r = l.points; r; r = r->next) point(r->x, r->y, r->z, nullptr, off, m);
        for (const DxfPolyline* r = l.polylines; r; r = r->next) {
            axesOf(r, a);
            const Mtx4x4* ax = (r->flags & 8) && !(r->flags & 16) ? nullptr : &a;
            for (const DxfVertex* v = r->vertices; v; v = v->next) point(v->x, v->y, v->z, ax, off, m);
        }
        for (const DxfSolid* r = l.solids; r; r = r->next) {
            axesOf(r, a);
            for (const auto& c : r->corner) point(c[0], c[1], c[2], &a, off, m);
        }
        // Declared outside the if because t may point to it throughout the insert loop below.
        InsertTransform top;
        if (!t) {
            dxiTopLevelTransform(&top);
            t = &top;
        }
        for (const DxfInsert* r = l.inserts; r; r = r->next) insert(r, *t);
        for (const DxfTrace* r = l.traces; r; r = r->next) {
            axesOf(r, a);
            for (const auto& c : r->corner) point(c[0], c[1], c[2], &a, off, m);
        }
        for (const Dxf3DFace* r = l.faces; r; r = r->next)
            for (const auto& c : r->corner) point(c[0], c[1], c[2], nullptr, off, m);
    }

    void insert(const DxfInsert* ins, const InsertTransform& outer) {
        const DxfBlock* b = dxiEnterableBlock(ins);
        if (!b) return;
        InsertTransform t;
        dxiInsertPlacement(ins, b, outer, &t);
        // The block stays on the chain while its lists are walked, so nested inserts are examined
        // with their enclosing blocks known. Drawing uses the same chain, so each push needs its
        // pop.
        dxiInsertChain.push_back(b);
        lists(b->lists, t.offset, t.matrix, &t);
        dxiInsertChain.pop_back();
    }
};

template <class Sink>
void measure(Sink& sink) {
    // Without a drawing the sink is never called, so the callers' bounds and first flags keep
    // their values.
    if (!dxfDrawing) return;
    Measure<Sink> m{sink};
    const double zero[3] = {0.0, 0.0, 0.0};
    m.lists(*dxfDrawing, zero, dxiIdentity, nullptr);
}

}  // namespace

// A nonzero *first makes the point both minimum and maximum and clears the flag; x values 5, 2, 9
// then give 5..5, 2..5 and 2..9. The else is enough because a value above the maximum cannot also
// be below the minimum.
void dxiExtendBounds(double x, double y, double z, double* xMin, double* xMax, double* yMin, double* yMax,
                     double* zMin, double* zMax, BYTE* first) {
    if (*first) {
        *xMin = *xMax = x;
        *yMin = *yMax = y;
        *zMin = *zMax = z;
        *first = 0;
        return;
    }
    if (x > *xMax) *xMax = x; else if (x < *xMin) *xMin = x;
    if (y > *yMax) *yMax = y; else if (y < *yMin) *yMin = y;
    if (z > *zMax) *zMax = z; else if (z < *zMin) *zMin = z;
}

// World bounds go to the arguments, view bounds to the shared viewExtents. Each has its own first
// flag: nonzero starts a new box, zero extends the one already there.
void dxGetDXFExtents(double* xMin, double* xMax, double* yMin, double* yMax, double* zMin, double* zMax,
                     BYTE* worldFirst, BYTE* viewFirst) {
    if (!dxfDrawing) return;
    const VwPointTransform view;
    auto sink = [&](const double* p) {
        dxiExtendBounds(p[0], p[1], p[2], xMin, xMax, yMin, yMax, zMin, zMax, worldFirst);
        double q[3];
        view.apply(p[0], p[1], p[2], q);
        BoundingBox& v = viewExtents;
        dxiExtendBounds(q[0], q[1], q[2], &v.xmin, &v.xmax, &v.ymin, &v.ymax, &v.zmin, &v.zmax, viewFirst);
    };
    measure(sink);
}

void dxGetDXFGridFrameExtents(double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                              double* zMax, BYTE* first, int gridSelector) {
    auto sink = [&](const double* p) {
        double gx, gy, gz;
        // Every point is converted before it is compared, since a box around the world points
        // would not generally give the tight box in a turned frame.
        gdWorldToGridFrame(p[0], p[1], p[2], &gx, &gy, &gz, gridSelector);
        dxiExtendBounds(gx, gy, gz, xMin, xMax, yMin, yMax, zMin, zMax, first);
    };
    measure(sink);
}

// True only when at least one point reached the walk; a missing drawing and one without measurable
// entities both give false.
bool dxExtendSceneExtents(VwExtentsWalk* walk) {
    bool found = false;
    auto sink = [&](const double* p) {
        vwWalkPoint(walk, p[0], p[1], p[2]);
        found = true;
    };
    measure(sink);
    return found;
}

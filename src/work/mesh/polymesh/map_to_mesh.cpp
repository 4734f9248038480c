// Map -> 2D Mesh: the polygons of the current coverage turned into the
// mesher's loops, breaklines, refine hexagons and fixed points, then meshed
// by the adaptive tesselation.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_size.h"
#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace {

// A new polyline of the points first in the list, consecutive duplicates
// removed and, for a loop, closed. Null after the out-of-memory report.
Polystruct* myiNewPolyline(Polystruct** list, const Mpoint3* points, int count, bool loop, const char* what) {
    Polystruct* p = myiNewPolystruct();
    if (!p) {
        gnOutOfMemory("myiNewPolystruct");
        return nullptr;
    }
    p->points = static_cast<PolyPoint*>(utMalloc(sizeof(PolyPoint) * static_cast<std::size_t>(count + 1)));
    if (!p->points) {
        utDelete(p);
        gnOutOfMemory(what);
        return nullptr;
    }
    for (int i = 0; i < count; ++i) p->points[i] = PolyPoint{points[i].x, points[i].y, points[i].z, 0.0, 0.0};
    p->count = count;
    myiPushPolystruct(list, p);
    myiRemoveDuplicatePoints(p);
    if (loop && p->count > 0 &&
        !gmPointsEqual2D(p->points[0].x, p->points[0].y, p->points[p->count - 1].x, p->points[p->count - 1].y)) {
        p->points[p->count] = p->points[0];
        ++p->count;
        myiPointsChanged();
    }
    return p;
}

// Distance in plan from the point to the nearest segment of the list's
// polylines, at most `reach` (early out).
bool myiWithin(const Polystruct* list, double x, double y, double reach) {
    const Mpoint3 p{x, y, 0.0};
    for (const Polystruct* poly = list; poly; poly = poly->next)
        for (int i = 0; i + 1 < poly->count; ++i) {
            const Mpoint3 a{poly->points[i].x, poly->points[i].y, 0.0};
            const Mpoint3 b{poly->points[i + 1].x, poly->points[i + 1].y, 0.0};
            if (gmDistancePointToSegment2D(a, b, p) <= reach) return true;
        }
    return false;
}

bool myiFail(bool busy) {
    myiFreePolystructs();
    std::free(myFixedPoints);
    myFixedPoints = nullptr;
    myFixedPointCount = 0;
    if (busy) gnBusyCursor(0);
    myiEndMapPolygons();
    return false;
}

double myiRefineSize(const FeaturePoint* p) {
    return p->nodeData && p->nodeData->atts.refine ? p->nodeData->atts.refine->xBaseSize : std::nan("");
}
bool myiHasRefine(const FeaturePoint* p) { return p->nodeData && p->nodeData->atts.refine; }
int myiPointId(const FeaturePoint* p) { return p->nodeData ? p->nodeData->id : 0; }

// The old 2D mesh set aside while its replacement is made into the empty
// header (only the header moves; its contour labels stay its own): a run
// that fails gives it back as it was, one that succeeds deletes it with
// all that hangs on it.
class MyHeldMesh {
public:
    explicit MyHeldMesh(bool any) : any_(any) {
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        held_ = me2DMesh;
        meClearMesh(&me2DMesh);
        me2DMesh.elements.contourLabels = nullptr;
        me2DMesh.elements.labelsExist = 0;
    }
    MyHeldMesh(const MyHeldMesh&) = delete;
    MyHeldMesh& operator=(const MyHeldMesh&) = delete;
    void dropOld() {
        const Mesh made = me2DMesh;
        me2DMesh = held_;
        if (any_) myiDeleteMesh();
        me2DMesh = made;
        mdiMeshListsChanged(&me2DMesh.nodes);
        mdiMeshListsChanged(&me2DMesh.elements);
    }
    void restoreOld() {
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        noClearNodeElementLinks(&me2DMesh.nodes);
        mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
        elFreeElementList(&me2DMesh.elements);
        noFreeNodeList(&me2DMesh.nodes);
        meClearMesh(&me2DMesh);
        me2DMesh = held_;
        mdiMeshListsChanged(&me2DMesh.nodes);
        mdiMeshListsChanged(&me2DMesh.elements);
    }

private:
    bool any_;
    Mesh held_{};
};

}  // namespace

bool myConvertMapToMesh() {
    gnBusyCursor(1);
    myiFreePolystructs();
    // The old mesh goes only when the new one is about to be made: a Stop
    // on the way leaves it as it was.
    bool replace = false;
    if (me2DMesh.elements.first || me2DMesh.nodes.first) {
        unsigned char ok = 0;
        gnInquiry(mkWarning, "This action will delete the currently defined 2D mesh.  Continue anyway?", &ok);
        if (!ok) {
            gnBusyCursor(0);
            return false;
        }
        replace = true;
    }
    Coverage* coverage = currentCoverage;
    int real = 0;
    for (const FeaturePoly* p = coverage ? coverage->polys.head : nullptr; p; p = p->next)
        if (p->id != 0) ++real;
    if (!real) {
        gnMessage(mkStop, "Cannot convert Map to 2D mesh since there are no polygons in the active coverage.  Aborting");
        gnBusyCursor(0);
        return false;
    }
    myiBeginMapPolygons();
    if (!myiRefuseCrossingOutlines()) return myiFail(true);

    // Every group of adjoining polygons is an inside boundary of the
    // universal polygon: each becomes an outer loop.
    PolygonPointArrays* universal = nullptr;
    if (!feGetUniversalPolygonMpointArrays(&universal) || !universal) {
        feFreePolygonPointArrays(&universal);
        return myiFail(true);
    }
    for (int h = 0; h < universal->holeCount; ++h) {
        const MpointArray& ring = universal->holes[h];
        Polystruct* loop = myiNewPolyline(&myLoopList, ring.points, ring.count, true, "myConvertMapToMesh");
        if (!loop) {
            feFreePolygonPointArrays(&universal);
            return myiFail(true);
        }
        ++myLoopCount;
        if (loop->count < 4) {
            feFreePolygonPointArrays(&universal);
            gnMessage(mkStop, "Error, each loop must have at least three points.");
            return myiFail(true);
        }
    }
    feFreePolygonPointArrays(&universal);

    // An island in a hole nothing fills is no inside boundary of the
    // universal polygon: a polygon with nothing outside any of its arcs is
    // an outer loop of its own.
    for (const FeaturePoly* p = coverage->polys.head; p; p = p->next) {
        if (p->id == 0 || !p->outer) continue;
        bool island = true;
        for (const PolygonSide* side = p->outer; side && island; side = side->next)
            island = side->arc && !(side->arc->sides[0].polygon && side->arc->sides[1].polygon);
        if (!island) continue;
        PolygonPointArrays* arrays = nullptr;
        feGetPolygonMpointArrays(p, &arrays);
        if (!arrays) return myiFail(true);
        Polystruct* loop = myiNewPolyline(&myLoopList, arrays->outer, arrays->outerCount, true, "myConvertMapToMesh");
        feFreePolygonPointArrays(&arrays);
        if (!loop) return myiFail(true);
        ++myLoopCount;
        if (loop->count < 4) {
            gnMessage(mkStop, "Error, each loop must have at least three points.");
            return myiFail(true);
        }
    }

    // Holes nothing fills: no polygon on one side of their first arc.
    for (const FeaturePoly* p = coverage->polys.head; p; p = p->next)
        for (const PolygonHole* hole = p->holes; hole; hole = hole->next) {
            const FeatureArc* arc = hole->first ? hole->first->arc : nullptr;
            if (!arc || (arc->sides[0].polygon && arc->sides[1].polygon)) continue;
            MpointArray* ring = nullptr;
            feGetInsidePolygonMpoints(hole, &ring);
            if (!ring) return myiFail(true);
            Polystruct* loop = myiNewPolyline(&myLoopList, ring->points, ring->count, true, "myConvertMapToMesh");
            feFreeMpointArray(&ring);
            if (!loop) return myiFail(true);
            ++myLoopCount;
        }

    // Breaklines: every arc but those between a polygon and the outside.
    for (const FeatureArc* arc = coverage->arcs.head; arc; arc = arc->next) {
        const FeaturePoly* a = arc->sides[0].polygon;
        const FeaturePoly* b = arc->sides[1].polygon;
        if (a && b && (a->id == 0 || b->id == 0)) continue;
        Mpoint3* points = nullptr;
        int count = 0;
        feGetArcMpoints(arc, &points, &count);
        if (!points) return myiFail(true);
        Polystruct* line = myiNewPolyline(&myBreaklineList, points, count, false, "myConvertMapToMesh");
        std::free(points);
        if (!line) return myiFail(true);
        if (line->count < 2) {
            gnMessage(mkStop, "Error, each bline must have at least two points.");
            return myiFail(true);
        }
    }

    // The points: refine points become hexagons, the others fixed nodes.
    // The polylines' sizes are known first, for the refine points' checks.
    myiComputePointSizes();
    int refines = 0, fixed = 0;
    for (const FeaturePoint* p = coverage->points.head; p; p = p->next) (myiHasRefine(p) ? refines : fixed) += 1;
    if (refines) {
        myRefinePoints = static_cast<RefinePoint*>(utMalloc(sizeof(RefinePoint) * static_cast<std::size_t>(refines)));
        if (!myRefinePoints) {
            gnOutOfMemory("myConvertMapToMesh");
            return myiFail(true);
        }
    }
    if (fixed) {
        myFixedPoints = static_cast<FeaturePoint**>(std::malloc(sizeof(FeaturePoint*) * static_cast<std::size_t>(fixed)));
        if (!myFixedPoints) {
            gnOutOfMemory("myConvertMapToMesh");
            return myiFail(true);
        }
    }
    myFixedPointCount = 0;
    bool toldOutside = false;
    for (FeaturePoint* p = coverage->points.head; p; p = p->next) {
        if (!myiPointInMapPolygons(p->x, p->y)) {
            if (!toldOutside) {
                toldOutside = true;
                gnBusyCursor(0);
                const std::string text = gnFormatText(
                    "Map refine point #%d is outside of the map polygons.  Point will be ignored.", myiPointId(p));
                gnMessage(mkWarning, text.c_str());
                gnBusyCursor(1);
            }
            continue;
        }
        if (!myiHasRefine(p)) {
            myFixedPoints[myFixedPointCount++] = p;
            continue;
        }
        const double s = myiRefineSize(p);
        const int id = myiPointId(p);
        std::string refused;
        if (!(s > 0.0) || !std::isfinite(s)) {
            refused = gnFormatText("Refine point #%d has no positive element size.  Refine point will be ignored.", id);
        }
        for (const FeaturePoint* q = p->next; q && refused.empty(); q = q->next) {
            if (!myiHasRefine(q)) continue;
            const double t = myiRefineSize(q);
            if (!(t > 0.0)) continue;
            const double d = std::sqrt((p->x - q->x) * (p->x - q->x) + (p->y - q->y) * (p->y - q->y) +
                                       (p->z - q->z) * (p->z - q->z));
            if (d <= s + t)
                refused = gnFormatText(
                    "Refine points #%d and #%d are too close to each other for the assigned refine attributes.  "
                    "Refine point #%d will be ignored.",
                    id, myiPointId(q), id);
        }
        if (refused.empty() && myiWithin(myLoopList, p->x, p->y, s))
            refused = gnFormatText("Refine point #%d is too close to the bounding polygon.   Refine point will be ignored.", id);
        if (refused.empty() && myiWithin(myBreaklineList, p->x, p->y, s))
            refused = gnFormatText("Refine point #%d is too close to a breakline.   Refine point will be ignored.", id);
        if (!refused.empty()) {
            gnMessage(mkWarning, refused.c_str());
            continue;
        }
        gnBusyCursor(0);
        myiWarnAboutRefinePoint(p, id, s);
        gnBusyCursor(1);
        myRefinePoints[myRefineCount] = RefinePoint{p->x, p->y, p->z, s, 0.0};
        // Clockwise, with the rounded sine of the original hexagons.
        const Mpoint3 hexagon[7] = {{p->x + s, p->y, p->z},
                                    {p->x + 0.5 * s, p->y - 0.866 * s, p->z},
                                    {p->x - 0.5 * s, p->y - 0.866 * s, p->z},
                                    {p->x - s, p->y, p->z},
                                    {p->x - 0.5 * s, p->y + 0.866 * s, p->z},
                                    {p->x + 0.5 * s, p->y + 0.866 * s, p->z},
                                    {p->x + s, p->y, p->z}};
        Polystruct* h = myiNewPolystruct();
        PolyPoint* points = h ? static_cast<PolyPoint*>(utMalloc(sizeof(PolyPoint) * 7)) : nullptr;
        if (!points) {
            utDelete(h);
            gnOutOfMemory(h ? "myConvertMapToMesh" : "myiNewPolystruct");
            return myiFail(true);
        }
        for (int k = 0; k < 7; ++k) points[k] = PolyPoint{hexagon[k].x, hexagon[k].y, hexagon[k].z, s, 0.0};
        h->points = points;
        h->count = 7;
        myiPushPolystruct(&myRefineList, h);
        ++myRefineCount;
    }

    myMeshingSettings.polygonInputMethod = 3;
    myMeshingSettings.polygonConstructionMethod = 2;
    myMeshingSettings.interpolateZFromExistingMesh = 0;
    myMeshingSettings.preserveMaterialBoundaries = 1;

    // The size of the mesh, asked about before one that is large or will
    // not fit in memory.
    const MeMeshSize size = myiEstimateMesh();
    gnBusyCursor(0);
    if (!meConfirmMeshSize("Map -> 2D Mesh", size.elements, size.nodes, size.bytes, "Mesh")) return myiFail(false);
    gnBusyCursor(1);

    // The new mesh is made beside the old one, which goes only once the new
    // one is there.
    MyHeldMesh held(replace);
    myExpectedElements = size.elements;
    const bool made = myiTesselateAdaptively();
    myExpectedElements = 0.0;
    if (made)
        held.dropOld();
    else
        held.restoreOld();
    myiFreePolystructs();
    std::free(myFixedPoints);
    myFixedPoints = nullptr;
    myFixedPointCount = 0;
    myiEndMapPolygons();
    gnBusyCursor(0);
    if (!made && myiRunStoppedByUser())
        gnMessage(mkInformation, "Map -> 2D Mesh stopped: the mesh is as it was.");
    tkRequestRedraw(0);
    return made;
}

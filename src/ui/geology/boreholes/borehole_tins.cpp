// TINs from the selected contacts or the water tables, contacts added to
// the active TIN, and the method dialog.
#include "ui/geology/boreholes/borehole_tins.h"

#include <algorithm>
#include <new>
#include <cmath>
#include <string>
#include <vector>

#include "platform/types.h"
#include "data/datasets/material.h"
#include "foundation/geom2d.h"
#include "data/tin/tinlocate.h"
#include "work/interp/frame/interpolate.h"
#include "data/tin/tin_options.h"
#include "data/geology/boreholes/borehole.h"
#include "data/map/coverage/point_arrays.h"
#include "data/mesh/mesh.h"
#include "ui/common/item_draw.h"
#include "ui/mesh/build/tin_from_mesh_command.h"
#include "render/style/colors.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "ui/tin/tin_dialogs.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Builds or extends triangulated surfaces from borehole contacts or water tables. Both creating
// commands ask for a method first, then take the surface from the 2D mesh, extrapolate it to the
// coverage outline, or triangulate the points as they are. The outline travels in the shared
// extrapolationPolygon, filled before the extrapolation and erased by a guard object when the
// command returns. Vertices go in before triangles, and the elevation functions are rebuilt before
// the result is drawn. Adding to an existing TIN skips the dialog and works point by point on the
// active TIN.
constexpr int kMethodGroup = 3, kFromMesh = 4, kSimple = 5, kExtrapolate = 6, kTrimmed = 7;
constexpr int kDistanceLabel = 8, kDistance = 9;

BoreholeContact* contactOf(const SelectionCell* cell) { return static_cast<BoreholeContact*>(cell->item); }

// Every way out of a command that filled the polygon releases it.
struct PolygonRelease {
    // Stays false for the methods that use no outline, so their returns leave the polygon alone.
    bool armed = false;
    ~PolygonRelease() {
        if (armed) bhiEraseExtrapolationPolygon();
    }
};

// A new TIN through the attributes dialog, made active; null on Cancel.
Tin* newTin() {
    // Success is judged by tnActiveTin having changed, not by the cancel flag alone: if the dialog
    // ends with the same active TIN as before, the callers get null and never write vertices into
    // an older surface.
    std::uint8_t cancelled = 0;
    Tin* before = tnActiveTin;
    tnEditTinAttributes(&cancelled);
    if (cancelled || !tnActiveTin || tnActiveTin == before) return nullptr;
    return tnActiveTin;
}

// The new vertex becomes the head of the list, which callers rely on to find it again. The value
// is the elevation narrowed to float, so it can carry fewer digits than z.
bool addLockedVertex(Tin* tin, double x, double y, double z) {
    TinVertex* v = nullptr;
    vrNewVertex(&tin->vertices, &v);
    if (!v) return false;
    v->x = x;
    v->y = y;
    v->z = z;
    v->value = static_cast<float>(z);
    v->locked = 1;
    return true;
}

void drawTin(Tin* tin) {
    drSetLineStyle(0, 1);
    drSetColor(tin->material ? tin->material->color : 1);
    BYTE interrupt = 0;
    dpDrawTriangles(tin->triangles.first, &interrupt);
    dpDrawTinVertices(tin->vertices);
    drFlush();
}

bool finiteContact(const BoreholeContact* c) {
    return std::isfinite(c->x) && std::isfinite(c->y) && std::isfinite(c->z);
}

// A contact whose coordinates are not numbers would poison a triangulation.
bool contactsAreFinite() {
    // Stops at the first bad contact, so one message appears however many there are.
    for (const SelectionCell* cell = seSelectedInterfaces.first; cell; cell = cell->next) {
        const BoreholeContact* c = contactOf(cell);
        if (c && !finiteContact(c)) {
            gnMessage(mkStop, gnFormatText("A selected contact of \"%s\" has a coordinate that is not a number.",
                                           c->borehole ? c->borehole->name : "")
                                  .c_str());
            return false;
        }
    }
    return true;
}

void enableDistance(int dialog, bool on) {
    if (on) {
        tkEnableControl(dialog, kDistanceLabel);
        tkEnableControl(dialog, kDistance);
    } else {
        tkDisableControl(dialog, kDistanceLabel);
        tkDisableControl(dialog, kDistance);
    }
}

}  // namespace

bool bhiFillExtrapolationPolygon() {
    // The polygon is emptied before the outline is examined, so a false return leaves no points
    // from an earlier command behind. Only the first ring is used, and it needs at least three
    // points to count as an outline.
    PolygonPointArrays* arrays = nullptr;
    const bool has = feGetUniversalPolygonMpointArrays(&arrays);
    extrapolationPolygon.points.clear();
    extrapolationPolygon.count = 0;
    if (has && arrays && arrays->holeCount > 0 && arrays->holes[0].count >= 3) {
        const MpointArray& ring = arrays->holes[0];
        // The points are copied because the arrays they come from are freed a few lines below.
        extrapolationPolygon.points.assign(ring.points, ring.points + ring.count);
        extrapolationPolygon.count = ring.count;
    }
    if (arrays) feFreePolygonPointArrays(&arrays);
    return extrapolationPolygon.count > 0;
}

void bhiEraseExtrapolationPolygon() {
    // Drawing needs a view matrix. Without one the erasing is skipped, but the points are still
    // released.
    if (extrapolationPolygon.count != 0 && !extrapolationPolygon.points.empty() && vwView.viewMatrix) {
        drSetLineStyle(0, 2);
        drSetColor(backgroundColor);
        const std::vector<Mpoint3>& p = extrapolationPolygon.points;
        // Starting at the last point makes the first line the closing edge: for points A, B, C the
        // lines run C-A, A-B, B-C.
        vwMoveTo3D(p.back().x, p.back().y, p.back().z);
        for (const Mpoint3& q : p) vwLineTo3D(q.x, q.y, q.z);
        drFlush();
    }
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<Mpoint3>().swap(extrapolationPolygon.points);
    extrapolationPolygon.count = 0;
}

// The result is a method even on Cancel, so callers test `cancelled` before using it. minDistance
// is written only when there is an outline; otherwise the caller's starting value stays.
int bhAutoExtrapolationDialog(int dialog, double* minDistance, bool* cancelled) {
    *cancelled = false;
    const bool mesh = me2DMesh.nodes.first != nullptr;
    PolygonPointArrays* arrays = nullptr;
    const bool outline = feGetUniversalPolygonMpointArrays(&arrays) && arrays && arrays->holeCount > 0 &&
                         arrays->holes[0].count >= 2;
    std::int32_t method = bhTinSimple;
    if (outline) {
        const MpointArray& ring = arrays->holes[0];
        // The default minimum distance is the shortest edge of the outline in plan, z ignored. A
        // rectangle with corners (0,0), (10,0), (10,4), (0,4) has edges 10, 4, 10, 4 and gives 4.
        double shortest = 1e300;
        for (int i = 0; i < ring.count; ++i) {
            const Mpoint3& a = ring.points[i];
            // The modulo joins the last point back to the first, so the closing edge is measured
            // too.
            const Mpoint3& b = ring.points[(i + 1) % ring.count];
            shortest = std::min(shortest, std::hypot(b.x - a.x, b.y - a.y));
        }
        *minDistance = shortest;
        method = bhTinExtrapolate;
    }
    if (arrays) feFreePolygonPointArrays(&arrays);
    if (!outline && !mesh) return bhTinSimple;
    // The preselected method follows what exists: extrapolation with an outline, otherwise the 2D
    // mesh. Simple is never preselected here, since the dialog is shown only when one of the two
    // is present.
    if (!outline) method = bhTinFrom2DMesh;

    tkFindWindow(dialog, 1, 1);
    tkSetRealLimits(dialog, kDistance, 0.01, 1e37);
    if (outline) tkBindReal(dialog, kDistance, minDistance, 2);
    if (mesh)
        tkEnableControl(dialog, kFromMesh);
    else
        tkDisableControl(dialog, kFromMesh);
    for (int button : {kExtrapolate, kTrimmed}) {
        // The trimmed method is set up in dialog 35 only; the water table dialog 45 skips that
        // button.
        if (button == kTrimmed && dialog != 35) continue;
        if (outline)
            tkEnableControl(dialog, button);
        else
            tkDisableControl(dialog, button);
    }
    tkBindSelection(dialog, kMethodGroup, &method);
    enableDistance(dialog, outline && method == bhTinExtrapolate);
    // The distance field follows the method buttons while the dialog runs, and is usable only with
    // the two extrapolating methods.
    const bool ok = tkRunDialog(dialog, [dialog](int code) {
        if (code == kFromMesh || code == kSimple) enableDistance(dialog, false);
        if (code == kExtrapolate || code == kTrimmed) enableDistance(dialog, true);
    });
    tkUnlinkControl(dialog, kDistance);
    tkUnlinkControl(dialog, kMethodGroup);
    tkCloseWindow(dialog);
    *cancelled = !ok;
    return method;
}

bool bhCheckDuplicateContactLocations(int count) {
    std::vector<const BoreholeContact*> cells;
    // `count` limits the contacts gathered, not the cells visited: cells without a contact are
    // passed over and not counted.
    for (const SelectionCell* cell = seSelectedInterfaces.first; cell && static_cast<int>(cells.size()) < count;
         cell = cell->next)
        if (contactOf(cell)) cells.push_back(contactOf(cell));
    // Sorting by x and then y puts contacts at one place next to each other, so a single pass
    // finds the groups. The order is consistent only for real numbers, which is why the command
    // runs contactsAreFinite first. Being stable, the sort keeps the names within a group in
    // selection order.
    std::stable_sort(cells.begin(), cells.end(), [](const BoreholeContact* a, const BoreholeContact* b) {
        return a->x < b->x || (a->x == b->x && a->y < b->y);
    });
    bool found = false;
    for (std::size_t i = 0; i < cells.size();) {
        std::size_t j = i + 1;
        while (j < cells.size() && cells[j]->x == cells[i]->x && cells[j]->y == cells[i]->y) ++j;
        // The range i to j is one group of exactly equal positions. For sorted places (5,2),
        // (5,2), (7,1) the first group is 0 to 2 and gives one message; the next is 2 to 3 and
        // gives none. Contacts even slightly apart are not duplicates.
        if (j - i >= 2) {
            std::string text = gnFormatText("Selected interfaces have same XY location at X=%g, Y=%g for boreholes: ",
                                            cells[i]->x, cells[i]->y);
            for (std::size_t k = i; k < j; ++k) {
                if (k > i) text += ", ";
                text += cells[k]->borehole ? cells[k]->borehole->name : "";
            }
            text += ".  (Duplicate boreholes possibly exist).";
            tkBeep();
            gnMessage(mkStop, text.c_str());
            found = true;
        }
        i = j;
    }
    return found;
}

void bhMakeTinFromContacts() {
    if (!seSelectedInterfaces.first) {
        gnMessage(mkWarning, "You must select some contacts first.");
        return;
    }
    double minDistance = 0.0;
    bool cancelled = false;
    const int method = bhAutoExtrapolationDialog(35, &minDistance, &cancelled);
    if (cancelled) return;
    // Declared before the polygon is filled, so each return below, early or not, runs its
    // destructor.
    PolygonRelease release;
    if (method == bhTinExtrapolate || method == bhTinExtrapolateTrimmed) {
        release.armed = true;
        if (!bhiFillExtrapolationPolygon()) return;
    }
    // The checks from here to the duplicate test come before newTin, so a refused selection does
    // not leave an empty TIN behind.
    if (bhCountBoreholes(boreholeList) < 3) {
        tkBeep();
        gnMessage(mkStop, "Must have at least three boreholes.");
        return;
    }
    const int selected = seCountSelection(&seSelectedInterfaces);
    if (selected < 3) {
        tkBeep();
        gnMessage(mkStop, "Must have at least three contacts selected.");
        return;
    }
    if (!contactsAreFinite() || bhCheckDuplicateContactLocations(selected)) return;
    if (method == bhTinFrom2DMesh) {
        // A true result ends the command with the selection kept, so the user can try again. The
        // same holds for the failure returns further down.
        if (bmMakeTinFrom2DMesh(false)) return;
        for (Tin* t = tnFirstTin; t; t = t->next) vrBuildVertexElevationFunction(&t->vertices);
        if (tnActiveTin) drawTin(tnActiveTin);
        seClearSelectedInterfaces(1);
        return;
    }
    // The first selected contact supplies the current material, set before the attributes dialog
    // opens.
    mlCurrentMaterial = contactOf(seSelectedInterfaces.first)->material;
    Tin* tin = newTin();
    if (!tin) return;
    if (method != bhTinSimple) {
        bool failed = false;
        bhMakeTinWithAutoextrapolation(method, true, minDistance, &failed);
        if (failed) return;
        for (Tin* t = tnFirstTin; t; t = t->next) vrBuildVertexElevationFunction(&t->vertices);
        drawTin(tnActiveTin);
        seClearSelectedInterfaces(1);
        return;
    }
    for (const SelectionCell* cell = seSelectedInterfaces.first; cell; cell = cell->next) {
        const BoreholeContact* c = contactOf(cell);
        if (c && !addLockedVertex(tin, c->x, c->y, c->z)) return;
    }
    // New vertices go first in the list: put them back in selection order.
    std::vector<TinVertex*> order;
    for (TinVertex* v = tin->vertices.first; v; v = v->next) order.push_back(v);
    // Contacts selected as A, B, C stand in the list as C, B, A, and the reversal restores A, B,
    // C.
    std::reverse(order.begin(), order.end());
    tnRelinkVertices(&tin->vertices, order);
    // A nonzero result means failure: nothing is drawn and the selection stays.
    if (tnTriangulate(&tin->vertices, &tin->triangles)) return;
    for (Tin* t = tnFirstTin; t; t = t->next) vrBuildVertexElevationFunction(&t->vertices);
    drawTin(tin);
    seClearSelectedInterfaces(1);
}

void bhMakeTinAtWatertable() {
    if (!boreholeList) {
        gnMessage(mkWarning, "Boreholes must exist to create a TIN at the watertable.");
        return;
    }
    double minDistance = 0.0;
    bool cancelled = false;
    const int method = bhAutoExtrapolationDialog(45, &minDistance, &cancelled);
    if (cancelled) return;
    PolygonRelease release;
    if (method == bhTinExtrapolate) {
        release.armed = true;
        if (!bhiFillExtrapolationPolygon()) return;
    }
    if (method == bhTinFrom2DMesh) {
        // Unlike the contacts command, this one goes on to use the active TIN without another
        // test, so a missing one ends it here.
        if (bmMakeTinFrom2DMesh(true) || !tnActiveTin) return;
        vrBuildVertexElevationFunction(&tnActiveTin->vertices);
        drawTin(tnActiveTin);
        return;
    }
    Tin* tin = newTin();
    if (!tin) return;
    if (method == bhTinExtrapolate) {
        bool failed = false;
        bhMakeTinWithAutoextrapolation(method, false, minDistance, &failed);
        if (failed) return;
        vrBuildVertexElevationFunction(&tnActiveTin->vertices);
        drawTin(tnActiveTin);
        return;
    }
    std::vector<TinVertex*> order;
    for (const Borehole* b = boreholeList; b; b = b->next) {
        if (!b->hasWaterTable) continue;
        double x = 0.0, y = 0.0;
        // One hole whose water table point cannot be worked out ends the command, rather than
        // giving a surface that silently omits it.
        if (!bhiWaterTablePoint(b, &x, &y)) return;
        if (!addLockedVertex(tin, x, y, b->waterTableElevation)) return;
        // The head of the list is the vertex just added.
        order.push_back(tin->vertices.first);
    }
    std::reverse(order.begin(), order.end());
    tnRelinkVertices(&tin->vertices, order);
    if (order.size() < 3) {
        // The new TIN keeps its vertices, untriangulated.
        gnMessage(mkWarning,
                  "Less than three boreholes have a watertable defined.  Cannot create a tin with less than three "
                  "vertices");
        return;
    }
    if (tnTriangulate(&tin->vertices, &tin->triangles)) return;
    vrBuildVertexElevationFunction(&tin->vertices);
    drawTin(tin);
}

// Needs an active TIN and never creates one. Points are handled one at a time, each seeing the
// triangles left by those before it.
void bhAddContactsToTin(bool waterTable) {
    Tin* tin = tnActiveTin;
    if (!tin) {
        tkBeep();
        return;
    }
    if (!waterTable && !seSelectedInterfaces.first) {
        gnMessage(mkWarning, "You must select some contacts first.");
        return;
    }
    if (!waterTable && !contactsAreFinite()) return;
    gmLastTriangle = nullptr;
    // Taken once, before any point is added. A TIN that starts empty therefore gets the whole
    // batch as bare vertices, with no search and no triangles, even after the first point is in.
    const bool empty = tin->vertices.first == nullptr;
    std::vector<Mpoint3> points;
    if (waterTable) {
        for (const Borehole* b = boreholeList; b; b = b->next) {
            if (!b->hasWaterTable) continue;
            double x = 0.0, y = 0.0;
            bhGetWaterTableXY(b, &x, &y);
            points.push_back({x, y, b->waterTableElevation});
        }
    } else {
        for (const SelectionCell* cell = seSelectedInterfaces.first; cell; cell = cell->next)
            if (const BoreholeContact* c = contactOf(cell)) points.push_back({c->x, c->y, c->z});
    }
    for (const Mpoint3& p : points) {
        // Water table points have not been checked before this, so one that is not a number is
        // passed over while the rest are still added.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        TinVertex* near = nullptr;
        if (!empty) gmFindNearestVertex(&tin->vertices, &tin->triangles, p.x, p.y, &near);
        // Position is compared in plan only: a point at the place of a vertex with z 12 and a new
        // z of 15 moves that vertex to 15 and leaves the triangles as they are.
        if (near && gmPointsEqual2D(near->x, near->y, p.x, p.y)) {
            near->z = p.z;
            near->value = static_cast<float>(p.z);
            near->locked = 1;
            continue;
        }
        if (!addLockedVertex(tin, p.x, p.y, p.z)) break;
        if (empty) continue;
        TinVertex* v = tin->vertices.first;
        // Vertices without triangles leave nothing to locate the point in, so it goes straight to
        // the routine for points outside the hull.
        if (!tin->triangles.first) {
            tnAddVertexOutsideHull(&tin->vertices, &tin->triangles, v, 0);
            continue;
        }
        TinTriangle* containing = nullptr;
        std::uint8_t outside = 0;
        // The point is inserted into a triangle only when one was found and the outside flag is
        // clear; otherwise the hull is extended to reach it.
        gmLocateTriangle2D(&tin->triangles, &containing, p.x, p.y, &outside);
        if (containing && !outside)
            tnInsertVertex(&tin->vertices, &tin->triangles, v, containing, 0);
        else
            tnAddVertexOutsideHull(&tin->vertices, &tin->triangles, v, 0);
    }
    if (!waterTable) seClearSelectedInterfaces(0);
}

void bhMakeTinWithAutoextrapolation(int option, bool fromContacts, double minDistance, bool* failed) {
    // A null contact list tells bhExtrapolateTin to work from the water tables.
    if (!fromContacts) return bhExtrapolateTin(option, nullptr, minDistance, failed);
    std::vector<const BoreholeContact*> contacts;
    try {
        for (const SelectionCell* cell = seSelectedInterfaces.first; cell; cell = cell->next)
            contacts.push_back(contactOf(cell));
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported here and passed on through `failed`, so the callers
        // stop before drawing.
        gnOutOfMemory("bhMakeTinWithAutoextrapolation");
        *failed = true;
        return;
    }
    bhExtrapolateTin(option, &contacts, minDistance, failed);
}

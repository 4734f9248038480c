// The interactive editing tools of the active TIN: vertex options, new
// vertices and triangles, edge swaps, duplicate vertices and snapping the
// selected vertices onto another TIN.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/geom2d.h"
#include "data/tin/tinlocate.h"
#include "work/interp/frame/interpolate.h"
#include "data/mesh/mesh_options.h"
#include "render/style/display_style.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/scene/item_draw.h"
#include "render/view/view.h"
#include "toolkit/input/interactive_input.h"
#include "ui/select/marks/icons.h"
#include "ui/select/selection/pick.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/selection_options.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_edit.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "data/tin/vertex_geometry.h"
#include "ui/common/object_dialogs.h"

namespace {

constexpr int kVertexOptionsDialog = 27;
constexpr int kPromptDialog = 48;
// Largest distance in pixels between a click and an edge for the click to count as on that edge.
constexpr int kPickWindow = 8;

// Waits on one dialog until OK (true) or Cancel (false).
bool etiRunDialog(int n) {
    // Other events are swallowed and the wait goes on. The window stays open on return: the caller
    // closes it, after restoring bound values if it needs to.
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) return true;
        if (code == EV_CANCEL || code == EV_CLOSE) return false;
    }
}

void etiRedrawSnapGrid() {
    if (drawingGrid.shown) vwDrawSnapGrid();
}

// With snapping on, the point returned is the grid's answer for the pixel and not the pixel's own
// place, so tools that must hit existing geometry should not go through here.
void etiScreenToWorld(int sx, int sy, double p[3]) {
    int pixel[2] = {sx, sy};
    if (drawingGrid.snapToGrid)
        vwSnapScreenPoint(pixel, p);
    else
        vwScreenToWorld(sx, sy, p);
}

// A point marker at a world point in a palette colour and size.
void etiDrawPoint(double x, double y, double z, int color, int radius) {
    DisplayStyle style;
    dpSetDisplayStyle(&style, dsPoint, color, 0, radius, 0);
    dpApplyDisplayStyle(&style);
    dpDrawPoint3D(x, y, z);
    drFlush();
}

// Takes its radius from the vertex's own style, locked or unlocked, so that etiDrawVertexNormally
// later covers a mark of the same size.
void etiDrawVertexInColor(const TinVertex* v, int color) {
    const DisplayStyle& own = v->locked ? tinDisplay.lockedVertices : tinDisplay.unlockedVertices;
    DisplayStyle style;
    dpSetDisplayStyle(&style, dsPoint, color, 0, own.u.point.radius, 0);
    dpApplyDisplayStyle(&style);
    dpDrawVertex(v);
    drFlush();
}

void etiDrawVertexNormally(const TinVertex* v) {
    dpApplyDisplayStyle(v->locked ? &tinDisplay.lockedVertices : &tinDisplay.unlockedVertices);
    dpDrawVertex(v);
    drFlush();
}

// Also serves to erase: called with the background colour it repeats the same line in the same
// style and width. The marks at both ends suffer from that, so callers redraw the vertices
// afterwards.
void etiRubberLine(const TinVertex* a, const TinVertex* b, int color) {
    drSetColor(color);
    drSetLineStyle(tinDisplay.triangles.u.line.style, tinDisplay.triangles.u.line.width);
    dpDrawVertexEdge(a, b);
    drFlush();
}

}  // namespace



// ---- Options and prompts ------------------------------------------------------------------

void etVertexOptionsDialog() {
    // The controls are bound straight to the live options, without a copy. Cancel therefore has to
    // put the old values back, and does so while the dialog still exists.
    TinEditOptions& o = tinOptions;
    tkBindCheck(kVertexOptionsDialog, 8, reinterpret_cast<std::int8_t*>(&o.retriangulateWhenDeleting));
    tkBindCheck(kVertexOptionsDialog, 7, reinterpret_cast<std::int8_t*>(&o.adjustBoundaryForNewVertices));
    tkBindReal(kVertexOptionsDialog, 6, &o.defaultZ, 2);
    tkBindCheck(kVertexOptionsDialog, 4, reinterpret_cast<std::int8_t*>(&o.confirmZ));
    tkBindCheck(kVertexOptionsDialog, 10, reinterpret_cast<std::int8_t*>(&o.interpolateZOnInterior));
    tkBindCheck(kVertexOptionsDialog, 11, reinterpret_cast<std::int8_t*>(&o.extrapolateZOnExterior));
    if (!etiRunDialog(kVertexOptionsDialog)) tkRestoreBoundValues(kVertexOptionsDialog);
    tkCloseWindow(kVertexOptionsDialog);
}

// On entry z holds the value to propose. On Cancel it stays as it was, since the edit field is
// bound to a copy; cancelled is written on both ways out.
void etPromptForZ(double* z, std::uint8_t* cancelled) {
    double copy = *z;
    tkFindWindow(kPromptDialog, 1, 1);
    tkSetLabel(kPromptDialog, 6, "Enter the Z value:");
    tkBindReal(kPromptDialog, 3, &copy, 2);
    tkSetFocusEdit(kPromptDialog, 3);
    const bool ok = etiRunDialog(kPromptDialog);
    tkCloseWindow(kPromptDialog);
    *cancelled = ok ? 0 : 1;
    if (ok) *z = copy;
}

// ---- Picking ------------------------------------------------------------------------------

namespace {

// The vertex of the list nearest to the screen point within the pick
// window, or null.
TinVertex* etiPickVertex(const VertexList* vertices, int sx, int sy) {
    // The nearest vertex is trusted only when the found flag is set, so callers have a single null
    // test to make.
    TinVertex* v = nullptr;
    BYTE found = 0;
    gmPickNearestVertex(vertices, sx, sy, &v, &found);
    return found ? v : nullptr;
}

}  // namespace

// ---- Vertices ------------------------------------------------------------------------------

void etCreateVertex(int sx, int sy) {
    // Works in three stages: find the plan position and refuse an occupied one, settle the Z value
    // with a temporary mark on screen, then create the vertex and join it to the triangulation.
    // Nothing is added to the TIN before the last stage, so the earlier exits have just the mark
    // to remove.
    Tin* tin = tnActiveTin;
    if (!tin) {
        tkBeep();
        return;
    }
    seClearAllSelections(0);
    double p[3] = {0.0, 0.0, 0.0};
    etiScreenToWorld(sx, sy, p);
    const double x = p[0], y = p[1];
    VertexList* vertices = &tin->vertices;
    TriangleList* triangles = &tin->triangles;
    if (vertices->first) {
        TinVertex* nearest = nullptr;
        gmFindNearestVertex(vertices, triangles, x, y, &nearest);
        // The comparison is in plan alone: a vertex at the same x and y blocks the new one
        // whatever its Z, because a TIN holds one elevation per plan position.
        if (nearest && gmPointsEqual2D(nearest->x, nearest->y, x, y)) {
            gnMessage(mkStop, "error: vertex already exists at that location.");
            return;
        }
    }
    const int radius = tinDisplay.unlockedVertices.u.point.radius;
    // The default stands when there are no triangles yet, or when the option for the side of the
    // boundary the point falls on is switched off. With a default of 0, a click inside a triangle
    // and interpolation off, the new vertex gets 0 and not the height of the surface.
    double z = tinOptions.defaultZ;
    etiDrawPoint(x, y, p[2], 9, radius);
    // Repeats the temporary mark at the same position and radius in the background colour. Each
    // exit between here and the creation of the vertex has to call it, or the mark stays on
    // screen.
    auto eraseTemporary = [&] { etiDrawPoint(x, y, p[2], backgroundColor, radius); };

    TinTriangle* containing = nullptr;
    bool inside = false;
    if (triangles->first) {
        std::uint8_t notFound = 1;
        gmFindTriangleContainingPoint(triangles, &containing, x, y, &notFound);
        // Both the flag and the pointer must agree. The result is used again further down to
        // choose how the vertex joins the triangulation.
        inside = !notFound && containing;
        if (inside && tinOptions.interpolateZOnInterior) {
            z = inComputeTriangleElevation(containing, x, y);
        } else if (!inside && tinOptions.extrapolateZOnExterior) {
            if (!inInitializeInterpolate2D()) {
                eraseTemporary();
                return;
            }
            // The gradients must exist before the extrapolation below reads them, and they are
            // computed from the triangulation as it stands without the new point.
            inComputeTinGradients(*vertices, *triangles);
            std::uint8_t failed = 0;
            z = inIdwGradient2D(*triangles, *vertices, x, y, &failed);
            // Released before the failure test, so that both outcomes give the working storage
            // back.
            inFreeInterpolate2D();
            if (failed) {
                eraseTemporary();
                return;
            }
        }
    }
    // The prompt opens with the Z found so far, so OK without typing accepts the interpolated,
    // extrapolated or default value.
    if (tinOptions.confirmZ) {
        std::uint8_t cancelled = 0;
        etPromptForZ(&z, &cancelled);
        if (cancelled) {
            eraseTemporary();
            return;
        }
    }
    etiDrawPoint(x, y, z, tinDisplay.unlockedVertices.color, radius);
    TinVertex* v = nullptr;
    vrNewVertex(vertices, &v);
    if (!v) return;
    v->x = x;
    v->y = y;
    v->z = z;
    // The vertex carries its elevation a second time in single precision; both copies must be set
    // together.
    v->value = static_cast<float>(z);
    // Inside, the known triangle is split around the vertex. Outside, the boundary grows to take
    // it in if the option asks for that; with the option off the vertex stays in the list without
    // triangles.
    if (inside) {
        tnInsertVertex(vertices, triangles, v, containing, 1);
        dpRedrawTrianglesAtVertex(*vertices, v);
    } else if (tinOptions.adjustBoundaryForNewVertices) {
        tnAddVertexOutsideHull(vertices, triangles, v, 1);
        dpRedrawTrianglesAtVertex(*vertices, v);
    }
    drFlush();
    // The new vertex becomes the selection, in place of the one cleared at the start, ready for a
    // further edit.
    seInsertVertexIntoSelectedVertices(v, 0);
    etiRedrawSnapGrid();
}

// ---- Edges ---------------------------------------------------------------------------------

void etSwapEdgeAtPoint(int sx, int sy) {
    Tin* tin = tnActiveTin;
    if (!tin || !tin->triangles.first) {
        tkBeep();
        return;
    }
    double p[3] = {0.0, 0.0, 0.0};
    // Uses the plain conversion even when grid snapping is on: snapping could carry the point away
    // from the edge that was clicked.
    vwScreenToWorld(sx, sy, p);
    // The search walks from a starting triangle, and the last one found is likely to be near the
    // next click.
    TinTriangle* t = gmLastTriangle ? gmLastTriangle : tin->triangles.first;
    std::uint8_t failed = 0;
    gmLocateTriangle2D(&tin->triangles, &t, p[0], p[1], &failed);
    if (failed || !t) {
        tkBeep();
        return;
    }
    const Mpoint3 point{p[0], p[1], 0.0};
    int edge = 0;
    double nearest = 0.0;
    // Edge k runs from corner k to the corner after it, the same numbering trGetAdjacentTriangle
    // takes below. The test for k == 0 makes the first distance the starting minimum, so no large
    // start value is needed.
    for (int k = 0; k < 3; ++k) {
        const double d = gmDistancePointToVertexSegment2D(t->corners[k], t->corners[trNextIndex(k)], point);
        if (k == 0 || d < nearest) {
            nearest = d;
            edge = k;
        }
    }
    // The distance is in world units and becomes pixels through the view scale; the scale may be
    // negative, hence fabs. At 2 pixels per unit, 3.9 units give 7.8, rounded to 8, and the click
    // counts; 4.3 units give 8.6, rounded to 9, and it is refused.
    if (std::lround(nearest * std::fabs(vwView.xScale)) > kPickWindow) {
        tkBeep();
        return;
    }
    // An edge on the boundary has a triangle on one side alone, so there is no quadrilateral whose
    // diagonal could be swapped.
    TinTriangle* n = trGetAdjacentTriangle(t, edge);
    if (!n) {
        tkBeep();
        return;
    }
    // Both must be erased before the swap, while their corners still describe the lines that are
    // on screen.
    dpEraseTriangle(tin->vertices, t);
    dpEraseTriangle(tin->vertices, n);
    std::uint8_t notSwapped = 1;
    gmSwapTriangleEdge(t, n, &notSwapped);
    // A refused swap leaves the surface as it was, so the contours stay valid. The two triangles
    // are redrawn in either case because they have been erased.
    if (notSwapped) tkBeep();
    else tnInvalidateTinContours();
    dpRedrawTriangle(tin->vertices, t);
    dpRedrawTriangle(tin->vertices, n);
    drFlush();
    etiRedrawSnapGrid();
}

// ---- Triangles -----------------------------------------------------------------------------

TinTriangle* etiTriangleOverlaps(const TinTriangle* triangle) {
    if (!tnActiveTin || !triangle) return nullptr;
    // The test point is the centroid: corners (0,0), (3,0) and (0,3) give (1,1). The first other
    // triangle that contains it is returned.
    double cx = 0.0, cy = 0.0;
    for (const TinVertex* v : triangle->corners) {
        cx += v->x / 3.0;
        cy += v->y / 3.0;
    }
    // The triangle under test may already be in the list, as it is when etCreateTriangle calls,
    // and it contains its own centroid; so it has to be skipped.
    for (TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next)
        if (t != triangle && gmPointInTriangle2D(t, cx, cy)) return t;
    return nullptr;
}

// The result is false just when no triangle could be allocated. Missing arguments and refused
// triangles also return true, so a caller that needs to know whether one was added must compare
// the triangle count, as etCreateTriangleInRectangle does.
bool etCreateTriangle(TinVertex* a, TinVertex* b, TinVertex* c) {
    Tin* tin = tnActiveTin;
    if (!tin || !a || !b || !c) return true;
    TinTriangle* t = nullptr;
    trNewTriangle(&tin->triangles, &t);
    if (!t) return false;
    t->corners[0] = a;
    t->corners[1] = b;
    t->corners[2] = c;
    const double area = gmComputeTriangleArea2D(t);
    // Catches collinear corners and a vertex given twice. The triangle is already in the list by
    // now, because the area function works on a triangle, so it has to be deleted again.
    if (std::fabs(area) < 10.0 * gmTolerance) {
        gnMessage(mkStop, "error: triangle would have zero area");
        trDeleteTriangle(&tin->triangles, &t);
        return true;
    }
    // A negative area means the corners run the wrong way round. Exchanging two of them turns the
    // sign, so a kept triangle has positive area whatever order the vertices were picked in.
    if (area < 0.0) {
        t->corners[1] = c;
        t->corners[2] = b;
    }
    if (TinTriangle* other = etiTriangleOverlaps(t)) {
        // The triangle in the way is drawn before the message appears, even if the drawing on
        // screen did not show it, so the user can see what the message refers to.
        if (tinDisplay.triangles.display) {
            drSetColor(dpiTinMaterialColor(tin));
            drSetLineStyle(tinDisplay.triangles.u.line.style, tinDisplay.triangles.u.line.width);
            dpDrawTriangle(other);
        }
        if (tinDisplay.displayVertices) dpDrawTriangleVertices(other);
        drFlush();
        gnMessage(mkStop, "error: overlapping triangles");
        trDeleteTriangle(&tin->triangles, &t);
        return true;
    }
    // The vertices learn of the triangle after both checks have passed, so a refused one has not
    // been attached to them.
    trAttachToVertices(t);
    drSetLineStyle(0, 1);
    drSetColor(dpiTinMaterialColor(tin));
    dpDrawTriangle(t);
    dpRedrawTriangle(tin->vertices, t);
    drFlush();
    return true;
}

// Lines go first and vertices second: erasing a line paints background colour over the marks at
// its ends.
void etiEraseRubberLines(TinVertex* const* picked, int count) {
    for (int i = 1; i < count; ++i) etiRubberLine(picked[i - 1], picked[i], backgroundColor);
    for (int i = 0; i < count; ++i) etiDrawVertexNormally(picked[i]);
}

void etCreateTriangleByPicking(int sx, int sy) {
    Tin* tin = tnActiveTin;
    if (!tin) {
        tkBeep();
        return;
    }
    seClearAllSelections(0);
    TinVertex* picked[3] = {nullptr, nullptr, nullptr};
    // The click that started the tool already counts as the first vertex; the loop collects the
    // other two.
    picked[0] = etiPickVertex(&tin->vertices, sx, sy);
    if (!picked[0]) {
        tkBeep();
        return;
    }
    int count = 1;
    gnShowPrompt("Select remaining vertices - ESC to cancel Backspace to backup one vertex");
    etiDrawVertexInColor(picked[0], 9);
    bool cancelled = false;
    while (count < 3 && !cancelled) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int windows[1] = {0};
        const int code = tkWaitEvent(0, nullptr, 0, windows, 1, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ESCAPE || code == EV_CLOSE) {
            tkBeep();
            cancelled = true;
        } else if (code == EV_BACKSPACE || code == EV_DELETE) {
            // Inside the loop count is 1 or 2. With one vertex left there is nothing to go back
            // to, so backing up cancels the tool; with two, the second is given up.
            if (count == 1) {
                cancelled = true;
            } else {
                etiRubberLine(picked[0], picked[1], backgroundColor);
                etiDrawVertexNormally(picked[0]);
                etiDrawVertexNormally(picked[1]);
                // Erasing the line has damaged the mark of the first vertex too, and since that
                // vertex remains picked it gets its highlight back last.
                etiDrawVertexInColor(picked[0], 9);
                picked[1] = nullptr;
                count = 1;
            }
        } else if (code == 0 && window == 0) {
            // Picking a vertex a second time is not refused here: the triangle then has two equal
            // corners and zero area, and etCreateTriangle turns it away.
            TinVertex* v = etiPickVertex(&tin->vertices, x, y);
            if (!v) {
                tkBeep();
                continue;
            }
            picked[count++] = v;
            // The third vertex gets neither highlight nor line, since the triangle itself is drawn
            // next.
            if (count < 3) {
                etiDrawVertexInColor(v, 9);
                etiRubberLine(picked[count - 2], v, 9);
            }
        }
    }
    // With three vertices picked, the highlights and the line belong to the first two, so 2 is
    // passed. This comes before the triangle is created: erased afterwards, the line would wipe
    // out one of its new edges.
    etiEraseRubberLines(picked, count < 3 ? count : 2);
    if (!cancelled) {
        etCreateTriangle(picked[0], picked[1], picked[2]);
        tnInvalidateTinContours();
    }
    gnClearPrompt();
}

void etCreateTriangleInRectangle(int sx, int sy) {
    Tin* tin = tnActiveTin;
    if (!tin || !tin->vertices.first) return;
    seClearAllSelections(0);
    ScreenRect r{};
    iaGetRectangle(sx, sy, &r);
    // A click without a real drag gives corners that almost coincide, which is no rectangle to
    // search.
    if (iaPointsAreNear(r.top, r.left, r.bottom, r.right)) {
        tkBeep();
        return;
    }
    // The fourth slot is there to tell exactly three from too many: the scan stops at a fourth
    // hit, and the count of 4 is refused just as 2 would be.
    TinVertex* inside[4] = {};
    int count = 0;
    for (TinVertex* v = tin->vertices.first; v && count < 4; v = v->next) {
        double px = 0.0, py = 0.0;
        // In plan view x and y map to the screen separately; any other view needs the full
        // projection of the vertex.
        if (vwView.planView) {
            px = vwWorldToScreenX(v->x);
            py = vwWorldToScreenY(v->y);
        } else {
            vwProjectVertex(v, &px, &py);
        }
        if (px >= r.left && px <= r.right && py >= r.top && py <= r.bottom) inside[count++] = v;
    }
    if (count != 3) {
        tkBeep();
        return;
    }
    // The return value does not tell a refused triangle from a new one, so the count shows whether
    // the surface has changed.
    const int before = tin->triangles.count;
    etCreateTriangle(inside[0], inside[1], inside[2]);
    if (tin->triangles.count != before) tnInvalidateTinContours();
}

// ---- Duplicates ----------------------------------------------------------------------------

int etiFindDuplicateVertices(VertexList* vertices, double tolerance, int planOnly, int remove) {
    if (!vertices) return -1;
    // Written as a negated comparison so that it catches NaN as well as negative values.
    if (!(tolerance >= 0.0)) tolerance = 0.0;
    // Buckets as wide as the tolerance: a match lies in its own bucket or
    // one of the eight (plan) around it.
    const double cell = tolerance > 0.0 ? tolerance : 1.0;
    auto bucket = [&](double v) -> std::int64_t {
        const double q = std::floor(v / cell);
        // A double beyond the range of the integer type must not be converted, so the index is cut
        // off at 1e15 either way, which also leaves room for the neighbours at plus and minus one.
        // Far-off vertices then share a bucket, which costs time but no correctness, as
        // coordinates decide.
        return q > 1e15 ? std::int64_t(1e15) : q < -1e15 ? std::int64_t(-1e15) : static_cast<std::int64_t>(q);
    };
    // Two different cells may produce the same key. That merely adds vertices to compare, because
    // a shared bucket alone does not make a duplicate.
    auto key = [](std::int64_t i, std::int64_t j) {
        return static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(j);
    };
    // Holds the kept vertices and no duplicates, so matches do not chain. With tolerance 1 and
    // vertices at x = 0, 0.8 and 1.6 on one line, 0.8 is a duplicate of 0, while 1.6 is compared
    // with 0 alone and is kept.
    std::unordered_map<std::uint64_t, std::vector<const TinVertex*>> table;
    int count = 0;
    try {
        table.reserve(static_cast<std::size_t>(vertices->count) + 1);
        for (TinVertex* v = vertices->first; v;) {
            // Read ahead, because v may be deleted before the loop moves on.
            TinVertex* next = v->next;
            const std::int64_t i = bucket(v->x), j = bucket(v->y);
            bool duplicate = false;
            for (std::int64_t di = -1; di <= 1 && !duplicate; ++di)
                for (std::int64_t dj = -1; dj <= 1 && !duplicate; ++dj) {
                    auto it = table.find(key(i + di, j + dj));
                    if (it == table.end()) continue;
                    for (const TinVertex* w : it->second) {
                        // The tolerance applies to each axis by itself, not to the distance: with
                        // tolerance 1, offsets of 0.9 in x and 0.9 in y still match, though the
                        // points are about 1.27 apart.
                        if (std::fabs(w->x - v->x) > tolerance || std::fabs(w->y - v->y) > tolerance) continue;
                        if (!planOnly && std::fabs(w->z - v->z) > tolerance) continue;
                        duplicate = true;
                        break;
                    }
                }
            if (duplicate) {
                ++count;
                if (remove) {
                    // A vertex that triangles still use is counted but left in place, since
                    // deleting it would leave them with a dangling corner.
                    if (!v->triangles) vrDeleteVertex(vertices, &v);
                } else {
                    etiDrawVertexInColor(v, 9);
                }
            } else {
                table[key(i, j)].push_back(v);
            }
            v = next;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("etRemoveDuplicateVertices");
        // Vertices deleted before memory ran out are not brought back; -1 tells the caller that
        // the count is unknown.
        return -1;
    }
    return count;
}

// Returns the number of duplicates found, or -1 when nothing was checked: no vertices, a single
// one, triangles present, or the options dialog cancelled.
int etRemoveDuplicateVertices(VertexList* vertices, TriangleList* triangles, int planOnly) {
    if (!vertices || vertices->count == 0 || !vertices->first) {
        gnMessage(mkWarning, "No vertices to check.");
        return -1;
    }
    if (vertices->count == 1) {
        gnMessage(mkWarning, "There is only one vertex in list.");
        return -1;
    }
    // Refused because the triangles hold pointers to their corner vertices, which the removal
    // could delete.
    if (triangles && triangles->first) {
        gnMessage(mkWarning, "Remove triangles first.");
        return -1;
    }
    unsigned char cancelled = 0;
    gnDuplicateNodeOptions(&cancelled);
    if (cancelled) return -1;
    const int remove = mesh2DOptions.removeDuplicateOption != 0;
    // The selection holds pointers to vertices, so it must let go of them before any are deleted.
    // When duplicates are just marked, it may stay.
    if (remove) seClearAllSelections(0);
    gnBusyCursor(1);
    const int found = etiFindDuplicateVertices(vertices, mesh2DOptions.duplicateTolerance, planOnly, remove);
    gnBusyCursor(0);
    return found;
}

// ---- Snapping ------------------------------------------------------------------------------

void etiSnapVerticesToSurface(const Tin* target) {
    if (!target) return;
    for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next) {
        auto* v = static_cast<TinVertex*>(c->item);
        // The search starts afresh for each vertex, as the selected vertices need not lie near one
        // another. One that lies off the target surface keeps its Z.
        TinTriangle* t = nullptr;
        std::uint8_t failed = 1;
        gmLocateTriangle2D(&target->triangles, &t, v->x, v->y, &failed);
        if (failed || !t) continue;
        v->z = inComputeTriangleElevation(t, v->x, v->y);
    }
    // Done once after the loop, since one call covers the whole set of moved vertices.
    tnInvalidateTinContours();
}

void etSnapVerticesToTin() {
    if (!seSelectedVertexList.first) {
        gnMessage(mkWarning, "You must select some vertices to snap to a TIN.");
        return;
    }
    seDrawTinIcons();
    gnShowPrompt("The selected vertices will snap to the next TIN selected. The ESC will abort the process.");
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int windows[1] = {0};
        const int code = tkWaitEvent(0, nullptr, 0, windows, 1, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ESCAPE || code == EV_CLOSE) break;
        // Anything but a plain click in the drawing window is ignored and the wait continues.
        if (code != 0 || window != 0) continue;
        Tin* chosen = nullptr;
        BYTE found = 0;
        seiFindClosestTin(x, y, &chosen, &found);
        if (!found) {
            tkBeep();
            gnMessage(mkWarning, "You must select a TIN.");
            continue;
        }
        // Snapping a TIN onto itself would change nothing of use. The prompt stays up, so the user
        // can pick another at once.
        if (chosen == tnActiveTin) {
            gnMessage(mkWarning, "The TIN must be different than the TIN where the vertices are selected.");
            continue;
        }
        etiSnapVerticesToSurface(chosen);
        break;
    }
    // Success and ESC both end here: prompt and icons go away, and the vertices are deselected
    // even if none was moved.
    gnClearPrompt();
    seEraseTinIcons();
    seClearAllSelections(0);
    tkRequestRedraw(0);
}

void tnInvalidateTinContours() {
    // Marks the contours of every loaded TIN as out of date, not just those of the active one, so
    // callers need not say which TIN they changed.
    for (Tin* t = tnFirstTin; t; t = t->next) t->contoursCurrent = 0;
}

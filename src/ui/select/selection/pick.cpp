/*
 * Turns the pixel of a mouse press into one object and toggles that object in its selection. A
 * search converts the press to view-plane units, walks a list through a Nearest and, for icons,
 * may ask the user which of several coincident objects is meant. The click functions sit on top:
 * they run a search, beep when it yields nothing, and hand a hit to the insert function with
 * toggle set. State is shared through globals such as the view, the current module, the active TIN
 * and gmLastTriangle.
 */
#include "ui/select/selection/pick.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "foundation/geom2d.h"
#include "foundation/numeric.h"
#include "data/tin/tinlocate.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "data/interp/scatter/scatter.h"
#include "render/view/view.h"
#include "ui/select/marks/icons.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/tools/attributes.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/tin/tin_edit.h"
#include "ui/interp/scatter/scatter_active.h"

namespace {

// Half-widths in pixels: an icon up to 20 pixels to either side of the click passes, so the window
// is 40 pixels across.
constexpr double kIconWindow = 20.0;
constexpr double kVertexWindow = 8.0;

// The click in the view plane and the pixel window in view units per axis.
struct PickWindow {
    // tx and ty are half-widths in view units. At an xScale of 2 pixels per unit, 20 pixels give a
    // tx of 10.
    double vx, vy, tx, ty;
};

// The absolute value matters for an axis whose scale is negative: a negative half-width would
// reject every candidate.
PickWindow windowAt(int px, int py, double pixels) {
    return PickWindow{vwPixelToWorldX(px), vwPixelToWorldY(py), std::fabs(pixels / vwView.xScale),
                      std::fabs(pixels / vwView.yScale)};
}

// A world point in the view plane: as it is in a plan view, else through
// the view matrix.
void viewPlaneOf(double x, double y, double z, double* ox, double* oy) {
    // x, y and z are by-value parameters, so the transform overwrites local copies and the
    // caller's point stays as it was.
    if (!vwView.planView) vwTransformXYZ(&x, &y, &z);
    *ox = x;
    *oy = y;
}

// The nearest candidate so far: the first in the window, then only a
// strictly nearer one.
struct Nearest {
    // Null also means that score holds no distance yet, which is why offer tests pick before
    // comparing.
    void* pick = nullptr;
    double score = 0.0;
    void offer(const PickWindow& w, void* candidate, double x, double y) {
        // The window is a rectangle with its edges included, so a candidate in a corner passes
        // although it is farther away than the half-width.
        if (std::fabs(x - w.vx) > w.tx || std::fabs(y - w.vy) > w.ty) return;
        // The squared distance is enough for ranking: offsets of 3 and 4 score 25, and 3 and 3
        // score 18 and win. It is measured in view units, so with unequal axis scales the winner
        // need not be the nearest in pixels.
        const double d = (x - w.vx) * (x - w.vx) + (y - w.vy) * (y - w.vy);
        if (!pick || d < score) {
            pick = candidate;
            score = d;
        }
    }
};

// Of the objects (in list order) whose icons fall on the pick's pixel
// (exactly on its screen point when `exact`), the user is asked about each,
// the last in the list first; Yes takes it, No goes on. Null after No to
// all, or when the list cannot be made.
void* chooseCoincident(void* pick, const std::vector<SeIconObject>& objects, const char* question, bool exact,
                       const char* caller) {
    // The pick's own screen point is looked up first, because the other objects are compared with
    // it and not with the click.
    double px = 0.0, py = 0.0;
    bool found = false;
    for (const SeIconObject& o : objects)
        if (o.object == pick) {
            vwWorldToScreen(o.point[0], o.point[1], o.point[2], &px, &py);
            found = true;
        }
    // Without a reference point there is nothing to compare, so the pick stands and no question is
    // asked.
    if (!found) return pick;
    std::vector<const SeIconObject*> coincident;
    try {
        for (const SeIconObject& o : objects) {
            double sx = 0.0, sy = 0.0;
            vwWorldToScreen(o.point[0], o.point[1], o.point[2], &sx, &sy);
            // The exact form needs equal doubles on both axes. The other form compares rounded
            // pixels, so icons a fraction of a pixel apart can count as coincident.
            const bool same = exact ? (sx == px && sy == py) : (gnRound(sx) == gnRound(px) && gnRound(sy) == gnRound(py));
            // Inserting at the front turns list order A, B, C into the asking order C, B, A. The
            // pointers refer to elements of the caller's vector, which must not change while they
            // are in use.
            if (same) coincident.insert(coincident.begin(), &o);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(caller);
        return nullptr;
    }
    // The pick matches itself, so a single entry means that it has no rival.
    if (coincident.size() <= 1) return pick;
    for (const SeIconObject* o : coincident) {
        const std::string text = std::string(question) + o->name + "?";
        // Starts at 0, so a dialog that leaves it unwritten counts as No.
        unsigned char yes = 0;
        gnInquiryYesNo(mkInquiry, text.c_str(), &yes);
        if (yes) return o->object;
    }
    // The null reaches the click function as found 0, so refusing every offer ends like a miss.
    return nullptr;
}

// Writes both outputs on a hit and on a miss, so callers get null and 0 together. The cast is
// unchecked: T must be the type the object pointer was stored from.
template <class T>
void finish(void* pick, T** out, BYTE* found) {
    *out = static_cast<T*>(pick);
    *found = pick ? 1 : 0;
}

// The -1 relies on no section having that kind; the candidate list is then empty and the pick
// fails without a special case.
int xsectionKindOfModule() {
    switch (currentModule) {
        case MODULE_SOLID: return 0;
        case MODULE_3DMESH: return 1;
        case MODULE_3DGRID: return 2;
        default: return -1;
    }
}

}  // namespace

// One pass over the list. Unselectable vertices are dropped before the distance test, so they
// cannot hide a selectable one that lies farther from the click. A null list gives found 0.
void gmPickNearestVertex(const VertexList* vertices, int px, int py, TinVertex** vertex, BYTE* found) {
    const PickWindow w = windowAt(px, py, kVertexWindow);
    Nearest n;
    for (TinVertex* v = vertices ? vertices->first : nullptr; v; v = v->next) {
        if (!seIsVertexSelectable(v)) continue;
        double x = v->x, y = v->y, z = v->z;
        if (!vwView.planView) vwTransformVertex(v, &x, &y, &z);
        n.offer(w, v, x, y);
    }
    finish(n.pick, vertex, found);
}

namespace {

}  // namespace

// Only candidates can win the distance test, but the question ranges over all, so the object
// returned may be one that is absent from candidates.
void* seiPickIcon(int px, int py, const std::vector<SeIconObject>& candidates, const std::vector<SeIconObject>& all,
                  int count, const char* question, bool exact, const char* caller, double pixels) {
    const PickWindow w = windowAt(px, py, pixels);
    Nearest n;
    for (const SeIconObject& o : candidates) {
        double x = 0.0, y = 0.0;
        viewPlaneOf(o.point[0], o.point[1], o.point[2], &x, &y);
        n.offer(w, o.object, x, y);
    }
    // count is the size of the whole kind, not of candidates. Below 2 there can be no coincident
    // partner, and the projection of every icon is saved.
    if (!n.pick || count < 2) return n.pick;
    return chooseCoincident(n.pick, all, question, exact, caller);
}

namespace {

void* pickIcon(int px, int py, const std::vector<SeIconObject>& candidates, const std::vector<SeIconObject>& all, int count,
               const char* question, bool exact, const char* caller) {
    return seiPickIcon(px, py, candidates, all, count, question, exact, caller, kIconWindow);
}

// The objects of a kind for picking, or an empty list after the report
// when memory runs out.
template <class T, class Fill>
std::vector<SeIconObject> iconObjects(T* first, Fill fill, const char* caller) {
    // Entries keep list order, on which both the tie rule and the asking order depend. The name is
    // copied into the entry.
    std::vector<SeIconObject> out;
    try {
        for (T* o = first; o; o = o->next) out.push_back(fill(o));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(caller);
        // A partly filled list could give a wrong nearest object; an empty one makes the pick
        // fail.
        out.clear();
    }
    return out;
}

}  // namespace

// The one list serves both as candidates and as the objects to ask about, since TINs have no kind
// to filter by.
void seiFindClosestTin(int px, int py, Tin** tin, BYTE* found) {
    const auto objects = iconObjects(
        tnFirstTin, [](Tin* t) { return SeIconObject{t, {t->iconPoint[0], t->iconPoint[1], t->iconPoint[2]}, t->name}; },
        "seiFindClosestTin");
    finish(pickIcon(px, py, objects, objects, tnTinCount, "Coincident TINs picked, do you want ", false,
                    "seiFindClosestTin"),
           tin, found);
}

void seiFindClosestSolid(int px, int py, Solid** solid, BYTE* found) {
    const auto objects = iconObjects(
        solidList,
        [](Solid* s) { return SeIconObject{s, {s->centroid[0], s->centroid[1], s->centroid[2]}, s->name}; },
        "seiFindClosestSolid");
    finish(pickIcon(px, py, objects, objects, solidCount, "Coincident solids picked, do you want ", false,
                    "seiFindClosestSolid"),
           solid, found);
}

void seiFindClosestXSection(int px, int py, XSection** section, BYTE* found) {
    // Only the module's kind is picked, but sections of every kind on the
    // same point are asked about: one of another module is offered too.
    const int kind = xsectionKindOfModule();
    const auto all = iconObjects(
        xsectionList, [](XSection* s) { return SeIconObject{s, {s->centre[0], s->centre[1], s->centre[2]}, ""}; },
        "seiFindClosestXSection");
    // Filtering keeps list order, so of two equally near sections the earlier still wins.
    std::vector<SeIconObject> candidates;
    for (const SeIconObject& o : all)
        if (static_cast<const XSection*>(o.object)->kind == kind) candidates.push_back(o);
    // The count covers sections of every kind, so even a sole candidate can raise the question
    // when a section of another kind shares its centre.
    finish(pickIcon(px, py, candidates, all, xsectionCount, "Coincident xsections picked, do you want ", true,
                    "seiFindClosestXSection"),
           section, found);
}

// A null list acts as an empty one: no objects, a count of 0 and found 0.
void seiFindClosestScatteredDataSet(int px, int py, const ScatterSetList* list, ScatterSet** set, BYTE* found) {
    const auto objects = iconObjects(
        list ? list->first : nullptr,
        [](ScatterSet* s) { return SeIconObject{s, {s->center[0], s->center[1], s->center[2]}, s->name}; },
        "seiFindClosestScatteredDataSet");
    finish(pickIcon(px, py, objects, objects, list ? list->count : 0,
                    "Coincident scattered data sets picked, do you want ", false, "seiFindClosestScatteredDataSet"),
           set, found);
}

// The result is inverted: false means a hit. The first hit in list order wins, even if triangles
// overlap in the view, and the output is left unwritten on a miss.
bool seiFindTriangle(const TriangleList* triangles, double vx, double vy, TinTriangle** triangle) {
    Mpoint3 corners[3];
    for (TinTriangle* t = triangles ? triangles->first : nullptr; t; t = t->next) {
        bool whole = true;
        for (int k = 0; k < 3; ++k) {
            const TinVertex* v = t->corners[k];
            // The corners array is reused from one triangle to the next, so a triangle with a
            // missing corner must skip the test or it would be tested with points left from an
            // earlier one.
            if (!v) {
                whole = false;
                break;
            }
            double p[3] = {v->x, v->y, v->z};
            vwTransformPoint(p);
            corners[k] = Mpoint3{p[0], p[1], p[2]};
        }
        if (whole && gmPointInPolygon2D(corners, 3, vx, vy) >= 0) {
            *triangle = t;
            return false;
        }
    }
    return true;
}

// The beep is given here, so callers just return on null and must not beep again.
VertexList* seiGetPickVertexList() {
    VertexList* list = nullptr;
    if (currentModule == MODULE_TIN) {
        if (tnActiveTin && tnActiveTin->visible) list = &tnActiveTin->vertices;
    } else if (currentModule == MODULE_2DSCAT || currentModule == MODULE_3DSCAT) {
        ScatterSet* s = scListOfModule(currentModule)->active;
        if (s && s->visible) list = &s->vertices;
    }
    // A hidden TIN or set leaves list null above and so ends in the same beep as an empty one.
    if (!list || !list->first) {
        tkBeep();
        return nullptr;
    }
    return list;
}

void seClickSelectVertex(int px, int py) {
    VertexList* list = seiGetPickVertexList();
    if (!list) return;
    TinVertex* v = nullptr;
    BYTE found = 0;
    gmPickNearestVertex(list, px, py, &v, &found);
    if (found)
        seInsertVertexIntoSelectedVertices(v, 1);
    else
        tkBeep();
}

void seClickSelectTriangle(int px, int py) {
    if (!tnActiveTin || !tnActiveTin->triangles.first) {
        tkBeep();
        return;
    }
    TinTriangle* t = nullptr;
    // True is the miss here, the reverse of the found flags used by the other clicks.
    if (seiFindTriangle(&tnActiveTin->triangles, vwPixelToWorldX(px), vwPixelToWorldY(py), &t)) {
        tkBeep();
        return;
    }
    seiInsertTriangleIntoSelectedTriangles(t, 1);
    // Set after either outcome of the toggle, so it can name a triangle that this click has just
    // removed from the selection.
    gmLastTriangle = t;
}

void seClickSelectTin(int px, int py, int doubleClick) {
    Tin* tin = nullptr;
    BYTE found = 0;
    seiFindClosestTin(px, py, &tin, &found);
    if (!found) {
        tkBeep();
        return;
    }
    // The toggle comes before the double-click part, which works on the selection as this call
    // leaves it.
    seInsertTinIntoSelectedTins(tin, 1);
    if (!doubleClick) return;
    // The test looks at the first selected TIN, not at the pick. The null check covers a selection
    // that the toggle has emptied.
    if (seSelectedTins.first && seSelectedTins.first->item == tnActiveTin) {
        if (gnChangeAttributes()) tkRequestRedraw(0);
    } else
        tnActivateSelectedTin();
}

void seClickSelectSolid(int px, int py) {
    Solid* solid = nullptr;
    BYTE found = 0;
    seiFindClosestSolid(px, py, &solid, &found);
    if (found)
        seInsertSolidIntoSelectedSolids(solid, 1);
    else
        tkBeep();
}

void seClickSelectXSection(int px, int py) {
    XSection* section = nullptr;
    BYTE found = 0;
    seiFindClosestXSection(px, py, &section, &found);
    if (found)
        seInsertXSectionIntoSelectedXSections(section, 1);
    else
        tkBeep();
}

void seClickSelectScatterSet(int px, int py, int doubleClick) {
    // Other modules return without a beep, before a set list is looked up for them.
    if (currentModule != MODULE_2DSCAT && currentModule != MODULE_3DSCAT) return;
    ScatterSetList* list = scListOfModule(currentModule);
    ScatterSet* set = nullptr;
    BYTE found = 0;
    seiFindClosestScatteredDataSet(px, py, list, &set, &found);
    if (!found) {
        tkBeep();
        return;
    }
    seInsertScatterSetIntoSelecteds(set, 1);
    // Uses the set that was picked, whether the toggle added it or removed it.
    if (doubleClick) scMakeScatterSetActive(set);
}

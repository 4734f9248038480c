/*
 * Answers selection questions about the three linked lists of drawing objects (lines, shapes and
 * texts) and changes their drawing order by relinking nodes, never by copying them. The templates
 * need only `next`, `prev` and `selected` in a record, so one body serves all three lists, and the
 * public functions bind them to the global list heads. Heads are passed by reference because a
 * move or a sort can put another object first. The pick box, the display options dialog and the
 * menu update stand apart from the list work.
 */
#include "ui/map/drawing/drawing_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/types.h"
#include "ui/common/shell_services.h"
#include "data/map/drawing/drawing_list.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_plane.h"
#include "ui/select/marks/markers.h"
#include "ui/map/drawing/drawing_render.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

// Stops at the second selected object, which is all that is needed to tell one from several.
// `more` may be null, and is cleared even when nothing is selected.
template <class T>
bool anySelected(const T* head, BYTE* more) {
    bool found = false;
    if (more) *more = 0;
    for (const T* o = head; o; o = o->next) {
        if (!o->selected) continue;
        if (found) {
            if (more) *more = 1;
            break;
        }
        found = true;
    }
    return found;
}

template <class T>
T* firstSelected(T* head) {
    for (T* o = head; o; o = o->next)
        if (o->selected) return o;
    return nullptr;
}

using mwlist::insertAfter;
using mwlist::unlink;

// The last node is found before `o` is unlinked. `o` has a successor at that point, so `last`
// can't be `o` itself.
template <class T>
void toFront(T*& head, T* o) {
    if (!o->next) return;
    T* last = o->next;
    while (last->next) last = last->next;
    unlink(head, o);
    insertAfter(head, last, o);
}
// A null predecessor stands for the place before the first node. The cast is there because a bare
// nullptr gives the template no type to deduce.
template <class T>
void toBack(T*& head, T* o) {
    if (!o->prev) return;
    unlink(head, o);
    insertAfter(head, static_cast<T*>(nullptr), o);
}
template <class T>
void up(T*& head, T* o) {
    // Read before the unlink, so the new place doesn't depend on what unlinking leaves in `o`.
    // With A B C, moving A up gives B A C.
    T* successor = o->next;
    if (!successor) return;
    unlink(head, o);
    insertAfter(head, successor, o);
}
template <class T>
void down(T*& head, T* o) {
    T* predecessor = o->prev;
    if (!predecessor) return;
    unlink(head, o);
    // Unlinking `o` changes only what follows the predecessor, so its `prev` still names the node
    // to insert after; it is null when `o` becomes the head. With A B C, moving C down gives A C
    // B.
    insertAfter(head, predecessor->prev, o);
}

// The lists' shared rule: lines when one is selected, else shapes, else texts.
template <class Op>
void moveSelected(Op op) {
    if (MapLine* l = firstSelected(mwLineList))
        op(mwLineList, l);
    else if (MapShape* s = firstSelected(mwShapeList))
        op(mwShapeList, s);
    else if (MapText* t = firstSelected(mwTextList))
        op(mwTextList, t);
    tkRequestRedraw(0);
}

// The reference point is the first vertex of a line, corner 0 of a shape or the position of a
// text. A line without vertices counts as lying at the origin. With n = (0, 0, -1), points at z =
// 2 and z = 5 get the depths 2 and 5, so the smaller value is farther away and sorts first.
double depthOf(const void* object, int list, const double* n) {
    double p[3] = {0.0, 0.0, 0.0};
    if (list == 0) {
        const MapLine* l = static_cast<const MapLine*>(object);
        if (l->vertices) {
            p[0] = l->vertices->x;
            p[1] = l->vertices->y;
            p[2] = l->vertices->z;
        }
    } else if (list == 1) {
        const MapShape* s = static_cast<const MapShape*>(object);
        p[0] = s->corners[0].x;
        p[1] = s->corners[0].y;
        p[2] = s->corners[0].z;
    } else {
        const MapText* t = static_cast<const MapText*>(object);
        p[0] = t->x;
        p[1] = t->y;
        p[2] = t->z;
    }
    return -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2]);
}

template <class T>
void sortList(T*& head, int list) {
    int count = 0;
    for (T* o = head; o; o = o->next) ++count;
    if (count <= 1) return;
    std::vector<T*> objects;
    try {
        // This is the one allocation that can fail, and it comes before any link is changed, so a
        // failure leaves the list in its old order.
        objects.reserve(count);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mwSortMapObjects");
        return;
    }
    for (T* o = head; o; o = o->next) objects.push_back(o);
    // The comparison of mwiCompareObjectDepth, with the viewing direction
    // taken once for the whole sort.
    double n[3];
    mwGetViewingDirection(n);
    // std::sort isn't stable, so objects of equal depth may swap places.
    std::sort(objects.begin(), objects.end(),
              [list, &n](const T* a, const T* b) { return depthOf(a, list, n) < depthOf(b, list, n); });
    head = objects.front();
    for (int i = 0; i < count; ++i) {
        // Both links of every node are rewritten, with null at the two ends, so nothing of the old
        // order survives.
        objects[i]->prev = i > 0 ? objects[i - 1] : nullptr;
        objects[i]->next = i + 1 < count ? objects[i + 1] : nullptr;
    }
}

}  // namespace

bool mwCheckLinesSelected(BYTE* more) { return anySelected(mwLineList, more); }
bool mwCheckShapesSelected(BYTE* more) { return anySelected(mwShapeList, more); }
bool mwCheckTextsSelected(BYTE* more) { return anySelected(mwTextList, more); }

// Counts across all lines, so two selected vertices on different lines also set `more`.
bool mwCheckLineVerticesSelected(BYTE* more) {
    bool found = false;
    if (more) *more = 0;
    for (const MapLine* l = mwLineList; l; l = l->next)
        for (const MapLineVertex* v = l->vertices; v; v = v->next) {
            if (!v->selected) continue;
            if (found) {
                if (more) *more = 1;
                return true;
            }
            found = true;
        }
    return found;
}

// Objects already selected are skipped, so each marker toggle goes with exactly one change of the
// flag.
void mwSelectAllMapObjects() {
    for (MapShape* s = mwShapeList; s; s = s->next)
        if (!s->selected) {
            s->selected = 1;
            seToggleShapeObjectMarkers(s);
        }
    for (MapText* t = mwTextList; t; t = t->next)
        if (!t->selected) {
            t->selected = 1;
            seToggleTextObjectMarker(t);
        }
    for (MapLine* l = mwLineList; l; l = l->next)
        if (!l->selected) {
            l->selected = 1;
            seToggleLineObjectMarker(l);
        }
}

void mwMoveToFront() {
    moveSelected([](auto*& head, auto* o) { toFront(head, o); });
}
void mwMoveToBack() {
    moveSelected([](auto*& head, auto* o) { toBack(head, o); });
}
void mwShuffleUp() {
    moveSelected([](auto*& head, auto* o) { up(head, o); });
}
void mwShuffleDown() {
    moveSelected([](auto*& head, auto* o) { down(head, o); });
}

// `list` alone picks the record type, and both pointers are cast to it unchecked, so `a` and `b`
// must be of that kind.
int mwiCompareObjectDepth(const void* a, const void* b, int list) {
    double n[3];
    mwGetViewingDirection(n);
    const double da = depthOf(a, list, n), db = depthOf(b, list, n);
    return da > db ? 1 : da < db ? -1 : 0;
}

void mwSortMapObjects(int list) {
    if (list == 0) sortList(mwLineList, 0);
    if (list == 1) sortList(mwShapeList, 1);
    if (list == 2) sortList(mwTextList, 2);
}

void mwGetSegmentPickBox(int x1, int y1, int x2, int y2, int* xs, int* ys) {
    // The angle between the segment and the vertical, from 0 to a right angle. Equal y values are
    // handled apart to avoid dividing by zero, which also covers a segment of length zero.
    const double phi = y2 == y1 ? 1.5707963268 : std::atan(std::fabs(double(x2 - x1) / double(y2 - y1)));
    const int c = int(10.0 * std::cos(phi));
    const int s = int(10.0 * std::sin(phi));
    xs[0] = x1, ys[0] = y1;
    xs[1] = x2, ys[1] = y2;
    xs[2] = x2, ys[2] = y2;
    xs[3] = x1, ys[3] = y1;
    // The signs turn the offset at right angles to the segment. From (0, 0) to (100, 0), s is 10
    // and c is 0, giving the corners (0, 10), (100, 10), (100, -10) and (0, -10). On a diagonal
    // both offsets are cut from 7.07 to 7.
    const int sy = x2 > x1 ? s : -s;
    ys[0] += sy, ys[1] += sy, ys[2] -= sy, ys[3] -= sy;
    const int cx = y1 < y2 ? -c : c;
    xs[0] += cx, xs[1] += cx, xs[2] -= cx, xs[3] -= cx;
}

bool mwDisplayOptionsDialog() {
    constexpr int n = 251;
    BYTE* flags[4] = {&mwShowTexts, &mwShowLines, &mwShowRectangles, &mwShowOvals};
    BYTE saved[4];
    for (int i = 0; i < 4; ++i) {
        // The check boxes are bound to the live flags, so the old values are kept to be put back
        // on Cancel.
        saved[i] = *flags[i];
        tkBindCheck(n, 3 + i, reinterpret_cast<std::int8_t*>(flags[i]));
    }
    const bool ok = tkRunDialog(n, [](int) {});
    if (!ok)
        for (int i = 0; i < 4; ++i) *flags[i] = saved[i];
    drSelectCanvas(0, -1);
    if (ok) tkRequestRedraw(0);
    tkCloseWindow(n);
    return ok;
}

void mwUpdateDrawingObjectsMenu() {
    bool enabled[10] = {};
    enabled[0] = true;
    enabled[2] = mwHasMapObjects();
    enabled[4] = true;
    const bool any = mwCheckLinesSelected(nullptr) || mwCheckShapesSelected(nullptr) || mwCheckTextsSelected(nullptr);
    // Item 1 also works without a selection while the current tool is 69 to 72.
    enabled[1] = any || (currentTool >= 69 && currentTool <= 72);
    for (int item = 6; item <= 9; ++item) enabled[item] = any;
    for (int item : {1, 2, 6, 7, 8, 9}) {
        // Items whose command the menu does not dispatch yet stay greyed.
        const bool on = enabled[item] && gsCommandBuilt(currentMenuIndex, kDrawingObjectsMenu, item);
        if (on != gsMenuItemEnabled(kDrawingObjectsMenu, item)) gsEnableMenuItem(kDrawingObjectsMenu, item, on);
    }
}

/*
 * Owns the map's lines, shapes and texts through three global list heads and does all inserting
 * and deleting on them. The link work is left to the mwlist templates; what differs by kind is how
 * one object is freed, since a line also has a vertex chain to release. Pointers to an object are
 * invalid once a delete call has removed it.
 */
#include "data/map/drawing/drawing_objects.h"

#include <cstdio>

#include "data/map/drawing/drawing_list.h"

MapLine* mwLineList = nullptr;
MapShape* mwShapeList = nullptr;
MapText* mwTextList = nullptr;

MapLine mwDefaultLine;
MapShape mwDefaultShape;
MapText mwDefaultText;
BYTE mwShowTexts = 1;
BYTE mwShowLines = 1;
BYTE mwShowRectangles = 1;
BYTE mwShowOvals = 1;

// A null string is stored as an empty one.
void mwSetTextString(MapText* text, const char* string) {
    std::snprintf(text->string, sizeof text->string, "%s", string ? string : "");
}

namespace {

template <class T, class Free>
void deleteSelected(T*& head, Free freeOne) {
    for (T* o = head; o;) {
        // The successor is read first, because unlink clears the object's links and freeOne
        // destroys it.
        T* following = o->next;
        if (o->selected) {
            mwlist::unlink(head, o);
            freeOne(o);
        }
        o = following;
    }
}

}  // namespace

void mwFreeMapLine(MapLine* line) {
    for (MapLineVertex* v = line->vertices; v;) {
        MapLineVertex* following = v->next;
        delete v;
        v = following;
    }
    delete line;
}

void mwFreeMapLines() { mwlist::freeAll(mwLineList, mwFreeMapLine); }
void mwFreeMapShapes() {
    mwlist::freeAll(mwShapeList, [](MapShape* s) { delete s; });
}
void mwFreeMapTexts() {
    mwlist::freeAll(mwTextList, [](MapText* t) { delete t; });
}

bool mwHasMapObjects() { return mwLineList || mwShapeList || mwTextList; }

void mwDeleteAllMapObjects() {
    if (mwLineList) mwFreeMapLines();
    if (mwShapeList) mwFreeMapShapes();
    if (mwTextList) mwFreeMapTexts();
}

// Selection is tested per vertex, whatever the line's own flag says. A line that loses all its
// vertices stays in the list with a null chain and a count of 0.
void mwDeleteSelectedLineVertices() {
    for (MapLine* l = mwLineList; l; l = l->next) {
        for (MapLineVertex* v = l->vertices; v;) {
            MapLineVertex* following = v->next;
            if (v->selected) {
                if (v->prev)
                    v->prev->next = v->next;
                else
                    l->vertices = v->next;
                if (v->next) v->next->prev = v->prev;
                --l->vertexCount;
                delete v;
            }
            v = following;
        }
    }
}

void mwDeleteSelectedMapLines() { deleteSelected(mwLineList, mwFreeMapLine); }
void mwDeleteSelectedMapShapes() {
    deleteSelected(mwShapeList, [](MapShape* s) { delete s; });
}
void mwDeleteSelectedMapTexts() {
    deleteSelected(mwTextList, [](MapText* t) { delete t; });
}

// The cast lets the compiler deduce the template's type, which a bare nullptr would not allow.
// Null means insertion at the head, so the new line is drawn before the older ones, behind them.
void mwInsertMapLine(MapLine* line) { mwlist::insertAfter(mwLineList, static_cast<MapLine*>(nullptr), line); }
void mwInsertMapShape(MapShape* shape) { mwlist::insertAfter(mwShapeList, static_cast<MapShape*>(nullptr), shape); }
void mwInsertMapText(MapText* text) { mwlist::insertAfter(mwTextList, static_cast<MapText*>(nullptr), text); }

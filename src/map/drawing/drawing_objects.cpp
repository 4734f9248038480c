/*
 * Keeps the map's lines, shapes and texts in three global doubly linked lists, with default
 * objects and display switches beside them. Insertion puts an object at the head of its list,
 * which then owns it: the free and delete functions release it with delete, so it must come from
 * new. A line also owns its vertices, so lines are freed through mwFreeMapLine. The selected flags
 * decide what the deleteSelected functions remove.
 */
#include "map/drawing/drawing_objects.h"

#include <cstdio>

#include "render/style/draw_calls.h"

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

// A null string stores an empty text, and one too long for the array is cut with its terminator
// kept.
void mwSetTextString(MapText* text, const char* string) {
    std::snprintf(text->string, sizeof text->string, "%s", string ? string : "");
}

std::int32_t mwApplyLineAttributes(const LineAttributes* a) {
    rdSetColor(a->colour);
    rdSetLineStyle(a->style, a->width);
    return a->kind;
}

namespace {

// An object without prev is taken to be the head, so the object must really be in this list.
template <class T>
void unlink(T*& head, T* object) {
    if (object->prev)
        object->prev->next = object->next;
    else
        head = object->next;
    if (object->next) object->next->prev = object->prev;
    object->next = object->prev = nullptr;
}

template <class T>
void insertAtHead(T*& head, T* object) {
    object->prev = nullptr;
    object->next = head;
    if (head) head->prev = object;
    head = object;
}

// The successor is read before the object can be freed, because freeOne leaves nothing to step
// from.
template <class T, class Free>
void deleteSelected(T*& head, Free freeOne) {
    for (T* o = head; o;) {
        T* following = o->next;
        if (o->selected) {
            unlink(head, o);
            freeOne(o);
        }
        o = following;
    }
}

}  // namespace

// The line must already be out of mwLineList, or the list would keep a pointer to freed memory.
void mwFreeMapLine(MapLine* line) {
    for (MapLineVertex* v = line->vertices; v;) {
        MapLineVertex* following = v->next;
        delete v;
        v = following;
    }
    delete line;
}

void mwFreeMapLines() {
    for (MapLine* l = mwLineList; l;) {
        MapLine* following = l->next;
        mwFreeMapLine(l);
        l = following;
    }
    mwLineList = nullptr;
}

void mwFreeMapShapes() {
    for (MapShape* s = mwShapeList; s;) {
        MapShape* following = s->next;
        delete s;
        s = following;
    }
    mwShapeList = nullptr;
}

void mwFreeMapTexts() {
    for (MapText* t = mwTextList; t;) {
        MapText* following = t->next;
        delete t;
        t = following;
    }
    mwTextList = nullptr;
}

bool mwHasMapObjects() { return mwLineList || mwShapeList || mwTextList; }

void mwDeleteAllMapObjects() {
    if (mwLineList) mwFreeMapLines();
    if (mwShapeList) mwFreeMapShapes();
    if (mwTextList) mwFreeMapTexts();
}

// A line that loses its last vertex stays in the list with a null vertices pointer and a count of
// 0.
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

void mwInsertMapLine(MapLine* line) { insertAtHead(mwLineList, line); }
void mwInsertMapShape(MapShape* shape) { insertAtHead(mwShapeList, shape); }
void mwInsertMapText(MapText* text) { insertAtHead(mwTextList, text); }

/*
 * Turns presses and keys of the string tool into linked lists of vertices, drawing each step at
 * once. A press either starts a string at the head of the list or extends the open one at
 * lastStringCell; Enter or a double click on the last vertex closes it. While stringOpen is set,
 * the head is the open string and lastStringCell is its tail, and the code that adds and takes
 * back vertices relies on both.
 */
#include "ui/select/selection/vertex_strings.h"

#include <new>

#include "ui/select/marks/markers.h"
#include "ui/select/selection/pick.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

VertexString* seSelectedVertexStrings = nullptr;
SelectionCell* lastStringCell = nullptr;
BYTE stringOpen = 0;

namespace {

void freeCells(SelectionCell* c) {
    while (c) {
        // The link is read first, since the cell is gone after the call.
        SelectionCell* next = c->next;
        seFreeSelectionCell(c);
        c = next;
    }
}

TinVertex* vertexOf(const SelectionCell* c) { return static_cast<TinVertex*>(c->item); }

// No string is being built any more: the next press starts another.
void endString() {
    stringOpen = 0;
    lastStringCell = nullptr;
}

void press(int doubleClick, int x, int y) {
    TinVertex* v = nullptr;
    BYTE found = 0;
    gmPickNearestVertex(&tnActiveTin->vertices, x, y, &v, &found);
    if (!found) {
        tkBeep();
        return;
    }
    if (lastStringCell && vertexOf(lastStringCell) == v) {
        // A second click on the last vertex: only a double click means
        // anything, and it ends the string.
        if (doubleClick) endString();
        return;
    }
    // Allocated before anything is linked or drawn, so a failure leaves the strings as they were.
    SelectionCell* cell = seNewSelectionCell(v);
    if (!cell) {
        gnOutOfMemory("seUpdateVertexStringSelection");
        return;
    }
    if (stringOpen) {
        lastStringCell->next = cell;
        seiDrawStringSegment(vertexOf(lastStringCell), v);
    } else {
        auto* string = new (std::nothrow) VertexString{cell, seSelectedVertexStrings};
        if (!string) {
            // No string owns the cell yet, so it has to be released here.
            seFreeSelectionCell(cell);
            gnOutOfMemory("seUpdateVertexStringSelection");
            return;
        }
        seSelectedVertexStrings = string;
        stringOpen = 1;
    }
    seiDrawStringVertex(v);
    lastStringCell = cell;
    drFlush();
}

void takeBack() {
    VertexString* open = stringOpen ? seSelectedVertexStrings : nullptr;
    if (!open || !lastStringCell) {
        tkBeep();
        return;
    }
    // Only one vertex is left, so the whole string goes and the next press starts a new one.
    if (open->first == lastStringCell) {
        seiEraseStringVertex(vertexOf(lastStringCell));
        seSelectedVertexStrings = open->next;
        freeCells(open->first);
        delete open;
        endString();
    } else {
        // Cells link forward only, so the new tail is found from the start. With A, B, C the walk
        // stops at B; segment B-C and C's circle are erased and B becomes the tail.
        SelectionCell* before = open->first;
        while (before->next != lastStringCell) before = before->next;
        seiEraseStringSegment(vertexOf(before), vertexOf(lastStringCell));
        seiEraseStringVertex(vertexOf(lastStringCell));
        // Erasing the segment may have cut into the previous circle.
        seiDrawStringVertex(vertexOf(before));
        before->next = nullptr;
        seFreeSelectionCell(lastStringCell);
        lastStringCell = before;
    }
    drFlush();
}

}  // namespace

void seUpdateVertexStringSelection(int code, int, int, int, int doubleClick, int, int, int x, int y) {
    if (!tnActiveTin) {
        tkBeep();
        return;
    }
    switch (code) {
        case 0: press(doubleClick, x, y); break;
        case EV_ENTER: endString(); break;
        case EV_BACKSPACE:
        case EV_DELETE: takeBack(); break;
        case EV_ESCAPE:
            // Escape drops the finished strings too, not just the open one.
            seClearVertexStrings(0);
            drFlush();
            tkRequestRedraw(0);
            break;
        default: break;
    }
}

void seClearVertexStrings(int keepMarkers) {
    while (VertexString* s = seSelectedVertexStrings) {
        // Erasing needs the cells, so it comes before they are freed.
        if (!keepMarkers) seEraseVertexStringMarker(s->first);
        seSelectedVertexStrings = s->next;
        freeCells(s->first);
        delete s;
    }
    // Without this, lastStringCell would still point to a freed cell.
    endString();
}

bool seVertexStringsSelected() { return seSelectedVertexStrings != nullptr; }

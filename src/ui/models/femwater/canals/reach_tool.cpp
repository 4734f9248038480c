// The canal reach creation tool. A click starts a node string on a boundary
// node; the tool then keeps the graphics window and the tool palette to
// itself until the string is finished or abandoned. Each next node must be
// on the boundary and joined to the current node by an element edge; a
// node already in the network ends the string there.
#include "ui/models/femwater/canals/reach_tool.h"

#include <new>

#include "ui/common/shell_windows.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/mesh/mesh_locate.h"
#include "data/models/femwater/canals/canal_network.h"
#include "ui/models/femwater/display/bc_display.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

ReachNodeString fwReachToolString;

namespace {

ReachVertex* lastItem() {
    ReachVertex* v = fwReachToolString.first;
    while (v && v->next) v = v->next;
    return v;
}

// The node the next edge and rubber segment start from: always the last
// node of the string, so that taking nodes back walks the string back.
MeshNode* currentNode() {
    const ReachVertex* v = lastItem();
    return v ? v->node : nullptr;
}

int stringLength() {
    int n = 0;
    for (const ReachVertex* v = fwReachToolString.first; v; v = v->next) ++n;
    return n;
}

void freeString() {
    ReachVertex* v = fwReachToolString.first;
    fwReachToolString.first = nullptr;
    while (v) {
        ReachVertex* next = v->next;
        delete v;
        v = next;
    }
}

// The new segment and marker drawn at once; erasing waits for a redraw,
// which draws the string as it then is.
void drawAppended(const MeshNode* previous, const MeshNode* node) {
    rdSelectCanvas(gsGraphicsWindow, -1);
    rdSetColor(9);
    rdSetLineStyle(0, 2);
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(node->x, node->y, node->z, &sx, &sy);
    if (previous) {
        double px = 0.0, py = 0.0;
        vwWorldToScreen(previous->x, previous->y, previous->z, &px, &py);
        rdMoveTo(px, py);
        rdLineTo(sx, sy);
    }
    rdMoveTo(sx - 3, sy - 3);
    rdLineTo(sx + 3, sy - 3);
    rdLineTo(sx + 3, sy + 3);
    rdLineTo(sx - 3, sy + 3);
    rdLineTo(sx - 3, sy - 3);
    rdFlush();
}

// False after an allocation failure, the string then abandoned.
bool append(MeshNode* node) {
    MeshNode* previous = currentNode();
    auto* item = new (std::nothrow) ReachVertex{nullptr, node};
    if (!item) {
        gnOutOfMemory("seAddNodeToNodeString");
        fwAbandonReachString();
        return false;
    }
    if (ReachVertex* last = lastItem())
        last->next = item;
    else
        fwReachToolString.first = item;
    drawAppended(previous, node);
    return true;
}

void takeBack() {
    ReachVertex** at = &fwReachToolString.first;
    if (!*at) return;
    while ((*at)->next) at = &(*at)->next;
    delete *at;
    *at = nullptr;
    tkRequestRedraw(gsGraphicsWindow);
}

MeshNode* pick(int x, int y) {
    MeshNode* node = nullptr;
    int found = 0;
    meFindNodeNearScreenPoint(x, y, &node, &me3DMesh.nodes, &found);
    return found ? node : nullptr;
}

bool onBoundary(const MeshNode* n) { return n && n->boundaryNode; }

int canalKind(const MeshNode* n) {
    const FemwaterBC* slot = n && n->boundaryNode ? n->boundaryNode->canal : nullptr;
    return slot ? slot->type : -1;
}

// Ends the string: a reach when it is long enough and valid. 0 when a reach
// was made, else 1.
int finish() {
    int result = 1;
    if (stringLength() >= 2) {
        MeshNode* first = fwReachToolString.first->node;
        bool split = true;
        if (canalKind(first) == fwCanalReachVertexKind) split = fwiSplitReachAtVertex(first, fwFindReachOfVertex(first)) == 0;
        if (split && fwIsValidReachNodeString(&fwReachToolString) &&
            fwNewReach1(&fwReachToolString, &fwReaches, -1))
            result = 0;
    } else {
        gnMessage(mkStop, "A canal must be defined by at least 2 mesh nodes.  No canal reach will be created.");
    }
    freeString();
    tkRequestRedraw(gsGraphicsWindow);
    return result;
}

// After a node joined the string: a node of the network ends it there (a
// vertex first splits its reach). -1 to go on drawing, else the result.
int afterAppend(MeshNode* node) {
    const int kind = canalKind(node);
    if (kind == fwCanalReachVertexKind) {
        if (fwiSplitReachAtVertex(node, fwFindReachOfVertex(node)) != 0) {
            fwAbandonReachString();
            return 1;
        }
        return finish();
    }
    if (kind == fwCanalReachNodeKind) return finish();
    return -1;
}

// A further node from a click: refused with a beep, or appended. -1 to go
// on drawing, else the result.
int extend(MeshNode* node) {
    MeshNode* current = currentNode();
    if (!onBoundary(node) || !current || !noAre3DNodesAdjacent(current, node)) {
        tkBeep();
        return -1;
    }
    if (!append(node)) return 1;
    return afterAppend(node);
}

// Palette buttons that switch the module or the tool take the string down
// with them; the 3D mesh module's own button and this tool's button do not.
bool abandonsString(int button) {
    if (button == 9 || button == 34) return false;
    return (button >= 3 && button <= 12) || (button >= 20 && button <= 35);
}

}  // namespace

void fwAbandonReachString() {
    if (!fwReachToolString.first) return;
    freeString();
    tkRequestRedraw(gsGraphicsWindow);
}

int fwCreateReachFromClicks(int x, int y) {
    MeshNode* node = pick(x, y);
    if (!onBoundary(node)) {
        tkBeep();
        return 1;
    }
    if (!fwReachToolString.first) {
        if (!append(node)) return 1;
    } else {
        // Continued after a palette button.
        if (node == currentNode()) return finish();
        if (!noAre3DNodesAdjacent(currentNode(), node)) {
            tkBeep();
            return 0;
        }
        if (!append(node)) return 1;
        const int done = afterAppend(node);
        if (done >= 0) return done;
    }
    const int dialogs[1] = {gsToolPalette};
    const int windows[1] = {gsGraphicsWindow};
    for (;;) {
        int ex = 0, ey = 0, dialog = -1, window = -1, mods[6] = {};
        const int code = tkWaitEvent(0, dialogs, 1, windows, 1, &ex, &ey, &dialog, &window, mods);
        if (dialog == gsToolPalette) {
            if (code == EV_DIALOG_REDRAW) continue;
            if (abandonsString(code)) {
                fwAbandonReachString();
                gsHandleToolPaletteButton(code);
                return 1;
            }
            gsHandleToolPaletteButton(code);
            return 0;
        }
        if (window != gsGraphicsWindow) continue;
        switch (code) {
            case EV_WINDOW_REDRAW: gsRedrawGraphicsWindow(gsGraphicsWindow); break;
            case EV_ESCAPE:
            case EV_CLOSE: fwAbandonReachString(); return 1;
            case EV_BACKSPACE:
            case EV_DELETE:
                takeBack();
                if (!fwReachToolString.first) return 1;
                break;
            case 0: {
                if (mods[3]) return finish();
                MeshNode* next = pick(ex, ey);
                if (next && next == currentNode()) return finish();
                const int done = extend(next);
                if (done >= 0) return done;
                break;
            }
            default: break;
        }
    }
}

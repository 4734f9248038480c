/*
 * Keeps one shared record, editWindow, in step with the controls of the strip. The entry fields
 * are bound to the record's x, y and z, so putting new numbers into the record is followed by a
 * rebind, as initialising and restoring do. Row 1 and value field 24 are not bound; they are
 * written as text for a point under the cursor, and field 24 only while no selection claims it.
 * The move checks at the end read the z limits and the kept neighbours from the same record, so it
 * must describe the item being moved.
 */
#include "ui/select/editwin/edit_window.h"

#include <cstdio>

#include "platform/types.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_fields.h"
#include "ui/select/editwin/move_checks.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

EditWindowState editWindow;

namespace {

// The edit strip is toolkit window 2.
constexpr int kStrip = 2;

// Whether row 1's read-outs and the value field last showed a number: "?"
// replaces a number once, not at every move.
struct ShownFlags {
    // All start true, so the first call that hides a value writes its "?" even though no number
    // has been shown yet.
    bool x = true, y = true, z = true, value = true;
};
ShownFlags shown;

void ewiFreeVertexNeighbours() { vrFreeVertexCells(&editWindow.vertexNeighbours); }

// Leaves the check for an open strip to its caller. A number is written at every call, the "?"
// only on the change from shown to hidden.
void ewiShowOne(int id, double v, bool show, bool* wasShown) {
    if (show) {
        char text[64];
        std::snprintf(text, sizeof text, "%1.2lf   ", v);
        tkSetText(kStrip, id, text);
        *wasShown = true;
    } else if (*wasShown) {
        tkSetText(kStrip, id, "?");
        *wasShown = false;
    }
}

}  // namespace

void ewBindEditFields() {
    if (!ewiStripOpen()) return;
    // Unlinked before the module test because the 2D scatter module skips the binding below;
    // without this the field would stay tied to z after a switch to that module.
    tkUnlinkControl(kStrip, 22);
    tkBindReal(kStrip, 18, &editWindow.x, 4);
    tkBindReal(kStrip, 20, &editWindow.y, 4);
    // 2D scatter points have no z to edit.
    if (currentModule != MODULE_2DSCAT) {
        tkSetRealLimits(kStrip, 22, editWindow.zMin, editWindow.zMax);
        tkBindReal(kStrip, 22, &editWindow.z, 4);
    }
}

void ewInitEditWindow() {
    const double zStep = editWindow.zStep;
    const double shownDefaultZ = editWindow.shownDefaultZ;
    // The reset has to come before the fresh state is assigned: it frees both neighbour lists
    // through pointers that the assignment overwrites with null, and the lists would leak
    // otherwise.
    ewResetEditWindow();
    editWindow = EditWindowState{};
    editWindow.zStep = zStep;
    editWindow.shownDefaultZ = shownDefaultZ;
    if (!ewiStripOpen()) return;
    ewBindEditFields();
    tkSetIconBitmap(kStrip, 50, 98, 0, 0, 0);
    tkSetIconBitmap(kStrip, 51, 99, 0, 0, 0);
    ewBlankEditFields();
    tkSetFocusEdit(kStrip, -1);
}

void ewEnableEditFields() {
    if (!ewiStripOpen()) return;
    for (int id : {17, 19, 21, 23, 24, 18, 20, 22, 50, 51}) tkEnableControl(kStrip, id);
}

// Coordinates, limits and the multiEdit flag stay as they are; ewInitEditWindow clears those.
// There is no test for an open strip, so the pointers are dropped even while it is closed.
void ewResetEditWindow() {
    editWindow.currentVertex = nullptr;
    editWindow.currentMeshNode = nullptr;
    editWindow.currentGridNode = nullptr;
    editWindow.currentFeaturePoint = nullptr;
    editWindow.currentContact = nullptr;
    editWindow.currentSegment = nullptr;
    editWindow.currentBorehole = nullptr;
    ewiFreeVertexNeighbours();
    meFreeNeighborList(&editWindow.nodeNeighbours);
}

// Relies on the old values and saved limits having been stored when the item was taken up. The
// record is restored even with the strip closed; only the rebind is skipped then.
void ewRestoreEditFields() {
    editWindow.x = editWindow.oldX;
    editWindow.y = editWindow.oldY;
    editWindow.z = editWindow.oldZ;
    editWindow.value = editWindow.oldValue;
    editWindow.zMin = editWindow.savedZMin;
    editWindow.zMax = editWindow.savedZMax;
    ewBindEditFields();
}

void ewShowViewCoordinates(double x, double y, double z) {
    const bool plan = vwView.planView, front = vwView.frontView, side = vwView.sideView;
    // Each axis is visible in two of the three views: frontView alone gives true, false, true. The
    // null value also turns a free field 24 to "?".
    ewShowCoordinates(x, y, z, nullptr, plan || front, plan || side, front || side);
}

bool ewValueFieldIsFree() {
    GridCell* cell = nullptr;
    GridNode* node = nullptr;
    switch (currentModule) {
        case MODULE_TIN: return seSelectedVertexList.first == nullptr;
        case MODULE_2DMESH: return seSelected2DNodes.first == nullptr;
        case MODULE_3DMESH: return seSelected3DNodes.first == nullptr;
        // A grid can have cells or nodes selected, and either kind claims the field. The cell and
        // node filled in here are not used, only the result is.
        case MODULE_2DGRID: return !seGetFirstSelected2DGridCell(&cell, &node) && !se2DGridNodeSelection.first;
        case MODULE_3DGRID: return !seGetFirstSelected3DGridCell(&cell, &node) && !se3DGridNodeSelection.first;
        default: return false;
    }
}

void ewShowCoordinates(double x, double y, double z, const double* value, bool showX, bool showY, bool showZ) {
    if (!ewiStripOpen()) return;
    ewiShowOne(6, x, showX, &shown.x);
    ewiShowOne(9, y, showY, &shown.y);
    ewiShowOne(12, z, showZ, &shown.z);
    // Row 1 is already written at this point; only field 24 is left alone when a selected item
    // claims it.
    if (!ewValueFieldIsFree()) return;
    if (value) {
        char text[64];
        // Five significant digits: 1234.567 becomes 1234.6 and 1234567 becomes 1.2346e+06.
        std::snprintf(text, sizeof text, "%1.5g   ", *value);
        tkSetText(kStrip, 24, text);
        tkEnableControl(kStrip, 23);
        tkEnableControl(kStrip, 24);
        shown.value = true;
    } else if (shown.value) {
        tkSetText(kStrip, 24, "?");
        tkDisableControl(kStrip, 23);
        tkDisableControl(kStrip, 24);
        shown.value = false;
    }
}

bool ewiStripOpen() {
    const WindowRecord* w = tkFindWindow(kStrip, 1, 0);
    return w && w->window;
}

void ewiSetStripText(int id, const char* text) {
    if (ewiStripOpen()) tkSetText(kStrip, id, text);
}

bool ewiIsMidsideNode(const MeshNode* node) { return !node || node->midside; }

bool ewiVertexMoveInvalid(const TinVertex* vertex, double x, double y, double z) {
    if (z < editWindow.zMin || z > editWindow.zMax) return true;
    return ewiVertexMoveFlattensTriangle(vertex, x, y);
}

// Answers in the opposite sense to ewiVertexMoveInvalid: true permits the move. The node must be
// the one nodeNeighbours was gathered for, and zMin and zMax are not compared here.
bool ewi2DMeshNodeMoveValid(MeshNode* node, double x, double y, double z) {
    return ewi2DMeshNodeMoveKeepsElements(node, editWindow.nodeNeighbours, x, y, z);
}

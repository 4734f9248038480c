// The canal attribute dialogs. Several selected records are edited at
// once: a control whose records disagree opens mixed and, still mixed on
// OK, leaves that field of each record alone. A series canvas has three
// states: 0 shared by all (applied), 2 "MULTI" (not applied), 1 a multi
// canvas the user took over with a click (applied); Shift-click gives it
// back to "MULTI".
#include "ui/models/femwater/canals/canal_dialogs.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_model.h"
#include "data/models/femwater/femwater_records.h"
#include "foundation/display_style.h"
#include "ui/select/selection/canal_selection.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Passed to the series editor from each canvas click, so the same point limit holds for head,
// gate, pump and siphon series alike.
constexpr int kMaxSeriesPoints = 500;

// Cells without an item are skipped, so callers get no null pointers. The cast is unchecked: T
// must be the record type the list really holds.
template <typename T>
std::vector<T*> selected(const SelectionList& list) {
    // The records are gathered once, when a dialog opens. The pointers are borrowed, so the
    // records must stay alive until the dialog has written its results.
    std::vector<T*> out;
    for (const SelectionCell* c = list.first; c; c = c->next)
        if (c->item) out.push_back(static_cast<T*>(c->item));
    return out;
}

// Compares each record with the first. An empty vector gives false without reaching front(), and
// one record always agrees with itself, so a single selection does not open mixed. Series fields
// are compared as pointers: two separate series with equal points count as different.
template <typename T, typename F>
bool differ(const std::vector<T*>& records, F field) {
    for (const T* r : records)
        if (!(field(r) == field(records.front()))) return true;
    return false;
}

// A series canvas of a dialog and the series it stands for.
struct SeriesCanvas {
    int control;
    TimeSeriesList* list;
    const char* xLabel;
    const char* yLabel;
    // Starts as the first selected record's series, even when the records disagree. It is the
    // dialog's own choice, copied to the records only on OK.
    TimeSeries* series;
    int state;  // 0 shared, 1 taken over, 2 multi
};

void drawCanvas(int n, const SeriesCanvas& c) {
    // The state is tested before the series because a multi canvas still holds the first record's
    // series, which would otherwise be drawn as if all records shared it.
    if (c.state == 2) {
        apDrawMultiSample(n, c.control);
    } else if (!c.series) {
        DisplayStyle text;
        dpSetDisplayStyle(&text, dsText, 9, 1, 0, 0);
        apDrawTextSample(n, c.control, &text, "Undefined");
    } else {
        fwiDrawSeriesInCanvas(c.series, n, c.control);
    }
}

// Series the editor marked for deletion go from every canal record before
// they are freed, so that no reach or reach node keeps a freed series.
void forgetMarkedSeries() {
    auto forget = [](TimeSeries*& s) {
        if (s && s->deleteMark) s = nullptr;
    };
    // The walk covers the whole network and not just the selection, since records outside the
    // dialog may use a series that was just marked. A new series field in either record type needs
    // a line here too.
    for (CanalReach* r = fwReaches; r; r = r->next) {
        forget(r->maxHeadSeries);
        forget(r->minHeadSeries);
    }
    for (CanalReachNode* rn = fwReachNodes; rn; rn = rn->next) {
        forget(rn->gateSeriesA);
        forget(rn->gateSeriesB);
        forget(rn->pumpSeries);
        forget(rn->siphonSeries);
    }
}

// A click on a canvas: Shift and the state choose between taking over,
// giving back and the editor. True when the editor changed its list.
bool clickCanvas(int n, SeriesCanvas& c, std::vector<SeriesCanvas*> all) {
    // Without Shift, the first click on a multi canvas only moves it from 2 to 1 and shows the
    // first record's series; the next click opens the editor. Shift on a canvas in state 1 returns
    // it to 2. Shift on one already in state 2 falls through to the editor and leaves the state as
    // it is.
    const bool shift = tkCurrentEvent.shift != 0;
    if (c.state == 2 && !shift) {
        c.state = 1;
    } else if (c.state == 1 && shift) {
        c.state = 2;
    } else if (!c.list) {
        tkBeep();
    } else {
        // The editor works on a copy of the pointer, so any result other than 1 leaves the canvas
        // with the series it had.
        TimeSeries* current = c.series;
        const int result = xyXYSeriesEditorDialog(c.list, &current, kMaxSeriesPoints, 0, 0, c.xLabel, c.yLabel, 0);
        if (result == 1) {
            c.series = current;
            // The order matters here. The open canvases hold pointers that may not be in any
            // record yet, so they are cleared along with the records while deleteMark can still be
            // read. Only then are the marked series freed; freeing first would make these tests
            // read freed memory. The canvas just edited is in the list as well, so a marked choice
            // ends as "Undefined".
            for (SeriesCanvas* other : all)
                if (other->series && other->series->deleteMark) other->series = nullptr;
            forgetMarkedSeries();
            xyDeleteMarkedTimeSeries(c.list);
            drawCanvas(n, c);
            return true;
        }
    }
    drawCanvas(n, c);
    return false;
}

// The mixed-state rule on OK: a field is written unless its control (or
// canvas) is still mixed.
bool applies(int n, int control, bool several) {
    // With one record there is nothing to disagree about, so every field is written. This has to
    // be asked while the window is still open, because the answer comes from the control itself.
    if (!several) return true;
    int mixed = 0;
    tkIsMixedState(n, control, &mixed);
    return mixed == 0;
}

// ---- Canal Reach Attributes -------------------------------------------------------------------

constexpr int kReachDialog = 237;
constexpr int kMaxHeadCanvas = 10, kMinHeadCanvas = 11;

// Ties a control to a CanalReach member through a member pointer, so one loop can load, compare
// and store the fields. A limited field accepts 0 to 1e37; the others get no limits from the
// dialog.
struct ReachField {
    int control;
    double CanalReach::*field;
    bool limited;
};

// The dialog below counts these rows as a literal 7 in its values array and in both loops, so
// adding or removing a row means changing those places too.
constexpr ReachField kReachFields[] = {
    {3, &CanalReach::topElevation, false},    {4, &CanalReach::initialWaterElevation, false},
    {5, &CanalReach::bottomElevation, false}, {6, &CanalReach::sideSlope, false},
    {7, &CanalReach::bottomWidth, true},      {8, &CanalReach::bedThickness, true},
    {9, &CanalReach::bedConductivity, true},
};

// ---- Canal Reach Node Attributes --------------------------------------------------------------

constexpr int kNodeDialog = 238;
// The buttons of a group take the ids right after the group's own: gate types 0 to 3 are buttons 6
// to 9 under group 5, and the pump target kinds 0 and 1 are 22 and 23 under group 21. The range
// calls and the event codes below rely on this numbering.
constexpr int kControlCheck = 3, kPumpCheck = 4, kGateGroup = 5, kGateBottom = 10, kGateOpening = 11;
constexpr int kGateOpenGroup = 14, kGateCanvasA = 17, kGateCanvasB = 18, kGateLabelA = 19, kGateLabelB = 20;
constexpr int kPumpTargetGroup = 21, kReachTarget = 24, kNodeTarget = 26, kPumpCanvas = 28, kPumpOnGroup = 30;
constexpr int kSiphonCheck = 36, kSiphonCanvas = 38, kControlFrame = 40;

// The list is held as the address of the global list pointer, so the table follows the global if
// it is set later. A null address means the gate type has no such series and must be tested before
// it is dereferenced.
struct GateSeriesKind {
    TimeSeriesList** list;
    const char* x;
    const char* y;
    const char* label;
    const char* help;
};

// Series A and B by gate type.
const GateSeriesKind kGateA[4] = {
    {&fwSubmergedRatingSeries, "Q", "Head", "Submerged rating curve",
     "Edit the submerged rating curve for the interior gate."},
    {&fwSubmergedRatingSeries, "Q", "Head", "Submerged rating curve", "Edit the submerged rating curve for the weir."},
    {&fwFluxGateSeries, "Time", "Q", "Time vs. Q", "Edit the Time vs. Flow curve for the flux type boundary gate."},
    {&fwHeadGateRatingSeries, "Q", "Head", "Rating Curve", "Edit the rating curve for the head type boundary gate."},
};
// Both tables are indexed by gate type and need all four rows, in the same order as the gate
// buttons.
const GateSeriesKind kGateB[4] = {
    {&fwNonSubmergedRatingSeries, "Q", "Head", "Non-submerged rating curve ",
     "Edit the non-submerged rating curve for the interior gate."},
    {&fwNonSubmergedRatingSeries, "Q", "Head", "Non-submerged rating curve ",
     "Edit the non-submerged rating curve for the weir."},
    {nullptr, "", "", " ", " "},
    {&fwHeadGateSeries, "Time", "Head", "Time vs. head",
     "Edit the Time vs. Head curve for the head type boundary gate."},
};

// A value out of range becomes 0, not the nearest end: 3 stays 3, but 4 and -1 both give 0. This
// keeps the lookups in kGateA and kGateB inside their four rows.
int clampGate(std::int32_t t) { return t < 0 || t > 3 ? 0 : t; }

// A node with two or more reach uses is interior; one with a single use, or none, is exterior.
bool isInterior(const CanalReachNode* rn) {
    int uses = 0;
    for (const ReachUse* u = rn->reaches; u; u = u->next) ++uses;
    return uses >= 2;
}

}  // namespace

// Draws in the given canvas and then selects the previous one again, so a caller in the middle of
// its own drawing is not redirected. The plot range is computed on each call, before drawing, so
// it follows edited points.
void fwiDrawSeriesInCanvas(TimeSeries* series, int window, int control) {
    if (!series) return;
    int w = 0, c = -1;
    drGetCurrentCanvas(&w, &c);
    drSelectCanvas(window, control);
    xyComputeTimeSeriesPlotRange(series, 0);
    xyDrawTimeSeries(series, 0);
    drSelectCanvas(w, c);
}

// Edits go to local copies and reach the records only on OK. Returns 1 for OK, and 0 for Cancel or
// an empty selection, in which case no window opens.
int fwCanalReachAttributesDialog() {
    const std::vector<CanalReach*> reaches = selected<CanalReach>(seSelectedCanalReaches);
    if (reaches.empty()) return 0;
    const int n = kReachDialog;
    const bool several = reaches.size() > 1;
    const CanalReach* first = reaches.front();
    double values[7];
    tkFindWindow(n, 1, 1);
    for (int i = 0; i < 7; ++i) {
        const ReachField& f = kReachFields[i];
        values[i] = first->*f.field;
        tkBindReal(n, f.control, &values[i], 4);
        if (f.limited) tkSetRealLimits(n, f.control, 0.0, 1e37);
        // The control is bound to the first record's value even when the reaches disagree; the
        // mixed state is what keeps that value from being written to the others.
        if (differ(reaches, [&](const CanalReach* r) { return r->*f.field; })) tkSetMixedState(n, f.control, 1);
    }
    SeriesCanvas maxHead{kMaxHeadCanvas, fwMaxHeadSeries, "Time", "Maximum Head", first->maxHeadSeries, 0};
    SeriesCanvas minHead{kMinHeadCanvas, fwMinHeadSeries, "Time", "Minimum Head", first->minHeadSeries, 0};
    if (differ(reaches, [](const CanalReach* r) { return r->maxHeadSeries; })) maxHead.state = 2;
    if (differ(reaches, [](const CanalReach* r) { return r->minHeadSeries; })) minHead.state = 2;
    const std::vector<SeriesCanvas*> canvases{&maxHead, &minHead};
    const bool ok = tkRunDialog(n, [&](int code) {
        if (code == EV_DIALOG_REDRAW) {
            for (const SeriesCanvas* c : canvases) drawCanvas(n, *c);
        } else if (code == kMaxHeadCanvas || code == kMinHeadCanvas) {
            // Series the editor deleted cannot come back with Cancel.
            if (clickCanvas(n, code == kMaxHeadCanvas ? maxHead : minHead, canvases)) tkSetLabel(n, 2, "Close");
            // clickCanvas draws only the canvas that was clicked, but a deletion may have cleared
            // the other one, so both are drawn again.
            for (const SeriesCanvas* c : canvases) drawCanvas(n, *c);
        }
    });
    if (ok) {
        for (int i = 0; i < 7; ++i) {
            const ReachField& f = kReachFields[i];
            // Asked separately for each field, so one OK can set the bottom width of all reaches
            // while their differing elevations stay as they were.
            if (!applies(n, f.control, several)) continue;
            tkGetReal(n, f.control, &values[i]);
            for (CanalReach* r : reaches) r->*f.field = values[i];
        }
        for (CanalReach* r : reaches) {
            if (maxHead.state != 2) r->maxHeadSeries = maxHead.series;
            if (minHead.state != 2) r->minHeadSeries = minHead.series;
        }
    } else {
        tkRestoreBoundValues(n);
    }
    // The click handler may have changed this button to "Close"; the label is put back so that it
    // does not carry over to the next opening.
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    return ok ? 1 : 0;
}

// Enables controls from the values passed in and reads nothing from the window, so the caller must
// fetch the current choices first. When editable is false the gate controls are not touched here;
// the dialog hides them instead.
void fwiUpdateReachNodeControls(bool editable, bool controlStructure, bool pumpingStation, bool siphon,
                                std::int32_t gateType, std::int32_t pumpTargetKind) {
    const int n = kNodeDialog;
    if (editable) {
        const int type = clampGate(gateType);
        if (controlStructure) {
            tkEnableControls(n, 6, 9);
            // For example, gate type 0 enables 10 to 13, 15, 16 and both canvases; type 1 loses 15
            // and 16; type 2 keeps only the type buttons and series A; type 3 has both series but
            // no bottom or opening.
            tkSetControlsEnabled(n, 10, 13, type <= 1);
            tkSetControlsEnabled(n, 15, 16, type == 0);
            tkEnableControls(n, kGateCanvasA, kGateCanvasA);
            tkEnableControl(n, kGateLabelA);
            tkSetControlEnabled(n, kGateCanvasB, type != 2);
            tkSetControlEnabled(n, kGateLabelB, type != 2);
        } else {
            tkDisableControls(n, 6, 13);
            tkDisableControls(n, 15, 20);
        }
        tkSetLabel(n, kGateLabelA, kGateA[type].label);
        tkSetLabel(n, kGateLabelB, kGateB[type].label);
        tkSetHelpText(n, kGateCanvasA, kGateA[type].help);
        tkSetHelpText(n, kGateCanvasB, kGateB[type].help);
    }
    if (pumpingStation) {
        tkEnableControls(n, 22, 23);
        tkSetControlsEnabled(n, 24, 25, pumpTargetKind == 0);
        tkSetControlsEnabled(n, 26, 27, pumpTargetKind == 1);
        tkEnableControls(n, 28, 29);
        tkEnableControls(n, 31, 32);
    } else {
        tkDisableControls(n, 22, 29);
        tkDisableControls(n, 31, 32);
    }
    tkSetControlsEnabled(n, 37, 38, siphon);
}

// Works on local copies of the first node's values, with four series canvases beside them. Each
// event reads the controls back into the locals, adjusts what depends on them and redraws; OK then
// writes the fields that are no longer mixed to every selected node.
int fwCanalReachNodeAttributesDialog() {
    const std::vector<CanalReachNode*> nodes = selected<CanalReachNode>(seSelectedCanalReachNodes);
    if (nodes.empty()) return 0;
    const int n = kNodeDialog;
    const bool several = nodes.size() > 1;
    const CanalReachNode* first = nodes.front();
    // Interior and exterior nodes carry different structures: together,
    // their control structures are left alone.
    const bool editable = !differ(nodes, [](const CanalReachNode* rn) { return isInterior(rn); });
    if (!editable)
        gnMessage(mkWarning,
                  "You have selected both interior and exterior reach nodes.  As a result, you will not be able to "
                  "edit the control structure attributes for the selected reach nodes.");

    std::int8_t control = first->controlStructure, pump = first->pumpingStation, siphon = first->siphon;
    // Stored values are brought into the range of their button groups before use, since gateType
    // indexes the tables below. Despite its name, pumpOn is 1 when the pump is initially off, and
    // it is written back to pumpOffInitially in the same sense.
    std::int32_t gateType = clampGate(first->gateType), gateOpen = first->gateOpenInitially ? 1 : 0;
    std::int32_t pumpKind = first->pumpTargetKind == 1 ? 1 : 0, pumpOn = first->pumpOffInitially ? 1 : 0;
    std::int32_t targetId = first->pumpTargetId;
    double bottom = first->gateBottomElevation, opening = first->gateOpeningHeight;
    // The gate type under which each gate series was chosen.
    int typeA = gateType, typeB = gateType;

    tkFindWindow(n, 1, 1);
    tkBindCheck(n, kControlCheck, &control);
    tkBindCheck(n, kPumpCheck, &pump);
    tkBindCheck(n, kSiphonCheck, &siphon);
    tkBindSelection(n, kGateGroup, &gateType);
    tkBindSelection(n, kGateOpenGroup, &gateOpen);
    tkBindSelection(n, kPumpTargetGroup, &pumpKind);
    tkBindSelection(n, kPumpOnGroup, &pumpOn);
    tkBindReal(n, kGateBottom, &bottom, 5);
    tkBindReal(n, kGateOpening, &opening, 5);
    tkSetRealLimits(n, kGateOpening, 0.0, 1e37);
    // Reach and node targets have separate edits but share one stored id. Only the edit of the
    // current kind is bound, and targetEdit remembers which one that is.
    int targetEdit = pumpKind == 0 ? kReachTarget : kNodeTarget;
    tkBindLong(n, targetEdit, &targetId);
    tkSetLongLimits(n, kReachTarget, 1, 2147483647);
    tkSetLongLimits(n, kNodeTarget, 1, 2147483647);

    SeriesCanvas gateA{kGateCanvasA, *kGateA[gateType].list, kGateA[gateType].x, kGateA[gateType].y,
                       first->gateSeriesA, 0};
    SeriesCanvas gateB{kGateCanvasB, kGateB[gateType].list ? *kGateB[gateType].list : nullptr, kGateB[gateType].x,
                       kGateB[gateType].y, first->gateSeriesB, 0};
    SeriesCanvas pumpSeries{kPumpCanvas, fwPumpSeries, "Time", "Q", first->pumpSeries, 0};
    SeriesCanvas siphonSeries{kSiphonCanvas, fwSiphonSeries, "Q", "Head", first->siphonSeries, 0};
    const std::vector<SeriesCanvas*> canvases{&gateA, &gateB, &pumpSeries, &siphonSeries};
    if (differ(nodes, [](const CanalReachNode* r) { return r->gateSeriesA; })) gateA.state = 2;
    if (differ(nodes, [](const CanalReachNode* r) { return r->gateSeriesB; })) gateB.state = 2;
    if (differ(nodes, [](const CanalReachNode* r) { return r->pumpSeries; })) pumpSeries.state = 2;
    if (differ(nodes, [](const CanalReachNode* r) { return r->siphonSeries; })) siphonSeries.state = 2;

    if (several) {
        auto mixIf = [&](int id, bool mixed) {
            if (mixed) tkSetMixedState(n, id, 1);
        };
        mixIf(kPumpCheck, differ(nodes, [](const CanalReachNode* r) { return r->pumpingStation; }));
        mixIf(kSiphonCheck, differ(nodes, [](const CanalReachNode* r) { return r->siphon; }));
        mixIf(kPumpTargetGroup, differ(nodes, [](const CanalReachNode* r) { return r->pumpTargetKind; }));
        mixIf(targetEdit, differ(nodes, [](const CanalReachNode* r) { return r->pumpTargetId; }));
        mixIf(kPumpOnGroup, differ(nodes, [](const CanalReachNode* r) { return r->pumpOffInitially; }));
        if (editable) {
            mixIf(kControlCheck, differ(nodes, [](const CanalReachNode* r) { return r->controlStructure; }));
            mixIf(kGateGroup, differ(nodes, [](const CanalReachNode* r) { return r->gateType; }));
            mixIf(kGateBottom, differ(nodes, [](const CanalReachNode* r) { return r->gateBottomElevation; }));
            mixIf(kGateOpening, differ(nodes, [](const CanalReachNode* r) { return r->gateOpeningHeight; }));
            mixIf(kGateOpenGroup, differ(nodes, [](const CanalReachNode* r) { return r->gateOpenInitially; }));
        }
    }
    if (editable) {
        tkShowControl(n, kControlFrame);
        tkShowControl(n, kControlCheck);
        tkShowControls(n, kGateGroup, 20);
    } else {
        tkHideControl(n, kControlFrame);
        tkHideControl(n, kControlCheck);
        tkHideControls(n, kGateGroup, 20);
    }
    auto update = [&] {
        fwiUpdateReachNodeControls(editable, control != 0, pump != 0, siphon != 0, gateType, pumpKind);
    };
    // The target id lives in the edit of the current kind.
    auto rebindTarget = [&] {
        // The id is read from the old edit before that is cleared, so it survives the change of
        // kind. With id 12 and a switch from reach to node, control 24 becomes empty and 26 shows
        // 12.
        tkGetLong(n, targetEdit, &targetId);
        const int wanted = pumpKind == 0 ? kReachTarget : kNodeTarget;
        if (wanted == targetEdit) return;
        tkSetText(n, targetEdit, "");
        targetEdit = wanted;
        tkBindLong(n, targetEdit, &targetId);
        tkSetLong(n, targetEdit, targetId);
    };
    auto changeGateType = [&] {
        const int type = clampGate(gateType);
        // A series belongs to the list of its gate type, so a change of type drops it; the comma
        // puts both assignments under the if. Type 2 has no series B and leaves that choice and
        // typeB alone: going 0, 2, 0 loses series A but keeps B, while 0, 2, 3 drops B on reaching
        // 3.
        if (typeA != type) gateA.series = nullptr, typeA = type;
        if (type != 2 && typeB != type) gateB.series = nullptr, typeB = type;
        gateA.list = *kGateA[type].list;
        gateA.xLabel = kGateA[type].x, gateA.yLabel = kGateA[type].y;
        gateB.list = kGateB[type].list ? *kGateB[type].list : nullptr;
        gateB.xLabel = kGateB[type].x, gateB.yLabel = kGateB[type].y;
        // A dropped series is a choice made for every selected node.
        if (gateA.state == 2 && !gateA.series) gateA.state = 1;
        if (gateB.state == 2 && !gateB.series && type != 2) gateB.state = 1;
    };
    update();
    bool editorChanged = false;
    const bool ok = tkRunDialog(n, [&](int code) {
        // The locals are refreshed on every event, before any branch, because update and the gate
        // and target steps work from them and not from the window.
        tkGetCheck(n, kControlCheck, &control);
        tkGetCheck(n, kPumpCheck, &pump);
        tkGetCheck(n, kSiphonCheck, &siphon);
        tkGetSelection(n, kGateGroup, &gateType);
        tkGetSelection(n, kPumpTargetGroup, &pumpKind);
        if (code == EV_DIALOG_REDRAW) {
            for (const SeriesCanvas* c : canvases) drawCanvas(n, *c);
            return;
        }
        // The button pressed names the choice, whatever the group shows by
        // the time its event is handled.
        if (code >= 6 && code <= 9) {
            gateType = code - 6;
            changeGateType();
        }
        if (code == 22 || code == 23) pumpKind = code - 22;
        if (code == kPumpCheck || code == 22 || code == 23) rebindTarget();
        if (code == kGateCanvasA || code == kGateCanvasB || code == kPumpCanvas || code == kSiphonCanvas) {
            SeriesCanvas& c = code == kGateCanvasA ? gateA : code == kGateCanvasB ? gateB
                                                  : code == kPumpCanvas        ? pumpSeries
                                                                               : siphonSeries;
            if (clickCanvas(n, c, canvases)) editorChanged = true;
            if (code == kGateCanvasA) typeA = clampGate(gateType);
            if (code == kGateCanvasB) typeB = clampGate(gateType);
            if (editorChanged) tkSetLabel(n, 2, "Close");
        }
        update();
        for (const SeriesCanvas* c : canvases) drawCanvas(n, *c);
    });
    if (ok) {
        // Typing in the target edit does not update targetId by itself, so the last typed id is
        // fetched here before anything is written.
        rebindTarget();
        tkGetReal(n, kGateBottom, &bottom);
        tkGetReal(n, kGateOpening, &opening);
        tkGetSelection(n, kGateOpenGroup, &gateOpen);
        tkGetSelection(n, kPumpOnGroup, &pumpOn);
        // The mixed states are read once, ahead of the loop, so all nodes are treated alike.
        const bool pumpCheck = applies(n, kPumpCheck, several), siphonCheck = applies(n, kSiphonCheck, several);
        const bool kind = applies(n, kPumpTargetGroup, several), target = applies(n, targetEdit, several);
        const bool pumpOnSet = applies(n, kPumpOnGroup, several);
        const bool controlSet = editable && applies(n, kControlCheck, several);
        const bool typeSet = editable && applies(n, kGateGroup, several);
        const bool bottomSet = editable && applies(n, kGateBottom, several);
        const bool openingSet = editable && applies(n, kGateOpening, several);
        const bool openSet = editable && applies(n, kGateOpenGroup, several);
        for (CanalReachNode* rn : nodes) {
            if (pumpCheck) rn->pumpingStation = pump ? 1 : 0;
            if (siphonCheck) rn->siphon = siphon ? 1 : 0;
            if (kind) rn->pumpTargetKind = pumpKind;
            if (target) rn->pumpTargetId = targetId;
            if (pumpOnSet) rn->pumpOffInitially = pumpOn ? 1 : 0;
            if (pumpSeries.state != 2) rn->pumpSeries = pumpSeries.series;
            if (siphonSeries.state != 2) rn->siphonSeries = siphonSeries.series;
            // Pump and siphon fields are already written at this point; for a selection of
            // interior and exterior nodes, only the gate fields below are skipped.
            if (!editable) continue;
            if (controlSet) rn->controlStructure = control ? 1 : 0;
            if (typeSet) rn->gateType = clampGate(gateType);
            if (bottomSet) rn->gateBottomElevation = bottom;
            if (openingSet) rn->gateOpeningHeight = opening;
            if (openSet) rn->gateOpenInitially = gateOpen ? 1 : 0;
            if (gateA.state != 2) rn->gateSeriesA = gateA.series;
            if (gateB.state != 2) rn->gateSeriesB = gateB.series;
        }
    } else {
        tkRestoreBoundValues(n);
    }
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    tkRequestRedraw(0);
    return ok ? 1 : 0;
}

int fwCanalSimulationOptionsDialog() {
    constexpr int n = 239;
    tkFindWindow(n, 1, 1);
    // These edits are bound straight to the global options, with no local copies, so Cancel
    // depends on tkRestoreBoundValues to bring the old values back.
    tkBindReal(n, 3, &fwCanalTimeStepSubdivisionFactor, 4);
    tkBindReal(n, 4, &fwCanalMaxHeadChange, 4);
    tkBindReal(n, 5, &fwCanalHeadConvergence, 4);
    const bool ok = tkRunDialog(n, [](int) {});
    if (!ok) tkRestoreBoundValues(n);
    tkCloseWindow(n);
    return ok ? 1 : 0;
}

// Turns each selected canal reach node into a vertex and each selected vertex into a node; other
// canal types are passed over. The first conversion that reports a stop ends the walk with 1, and
// nodes converted before it stay converted.
int fwToggleReachNodeVertex() {
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        if (!b->selected || !b->canal || !b->node) continue;
        int stopped = 0;
        if (b->canal->type == fwCanalReachNodeKind)
            stopped = fwiConvertNodeToVertex(b->node);
        else if (b->canal->type == fwCanalReachVertexKind)
            stopped = fwiConvertVertexToNode(b->node);
        if (stopped) return 1;
    }
    tkRequestRedraw(0);
    return 0;
}

// Deletes the reaches named by the list, which may be the selection itself. Each reach must appear
// only once, or it would be deleted twice.
void fwDeleteSelectedReaches(SelectionList* list) {
    if (!list) return;
    std::vector<CanalReach*> doomed;
    for (SelectionCell* c = list->first; c; c = c->next)
        if (c->item) doomed.push_back(static_cast<CanalReach*>(c->item));
    // The reaches were copied out first because clearing the selection empties the list being
    // walked. Clearing comes before deleting so that the selection never points at a deleted
    // reach.
    if (list == &seSelectedCanalReaches) seClearSelectedCanalReaches();
    for (CanalReach* reach : doomed) fwDeleteReach(reach, &fwReaches);
}

// Flips each reach in place, both its vertex order and its end nodes; doing only one would leave
// the vertices running against the reach. A reach listed twice is flipped back.
void fwReverseReachDirection(SelectionList* list) {
    if (!list) return;
    for (SelectionCell* c = list->first; c; c = c->next) {
        auto* reach = static_cast<CanalReach*>(c->item);
        if (!reach) continue;
        ReachVertex* reversed = nullptr;
        for (ReachVertex* v = reach->vertices; v;) {
            // The link is saved before it is overwritten, or the rest of the chain would be lost.
            // Vertices A, B, C become C, B, A; a reach without vertices only swaps its end nodes.
            ReachVertex* next = v->next;
            v->next = reversed;
            reversed = v;
            v = next;
        }
        reach->vertices = reversed;
        std::swap(reach->startNode, reach->endNode);
    }
    tkRequestRedraw(0);
}

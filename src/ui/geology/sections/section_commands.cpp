/*
 * Removes selected cross sections, edits their display options in a modal dialog, and hands out
 * the visible layers one at a time to a caller that counts up from 0. The dialog works on local
 * copies of the settings and writes them into the shared crossSectionOptions after OK. The layer
 * walk keeps its position in static variables between calls, so asking for parts in rising order
 * avoids recounting from the head of xsectionList. The deletion command reaches the shell through
 * the delete hook table, which xsConnectSections fills.
 */
#include "ui/geology/sections/section_commands.h"

#include <cmath>
#include <cstdio>

#include "platform/types.h"
#include "ui/common/delete_hooks.h"
#include "ui/display/contour/contour_dialogs.h"
#include "ui/media/flow_trace_dialog.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/geology/cross_section_options.h"
#include "data/geology/sections/xsection.h"
#include "data/datasets/material.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kSectionCommandsDialog = 191;
constexpr int kVectorSwatch = 16;
constexpr int kOpacityBar = 22;

// The dialog's Flow Trace check: off at start-up, kept between openings.
std::int8_t flowTraceFlag = 0;

void fillSwatch(int color) {
    drSetWindowBackground(color, kSectionCommandsDialog, kVectorSwatch);
    drSelectCanvas(kSectionCommandsDialog, kVectorSwatch);
    drClearCanvas();
    drFlush();
}

}  // namespace

// Takes the head cell afresh on each pass, because removing a section changes the list being
// walked. The section leaves the selection before it is deleted, so no cell is left pointing at
// freed memory.
void xsDeleteSelectedXSections() {
    while (const SelectionCell* cell = seSelectedXSections.first) {
        XSection* section = static_cast<XSection*>(cell->item);
        if (!seRemoveFromSelection(&seSelectedXSections, section)) {
            // A failed removal would leave the same head cell in place and the loop would never
            // end, so the cells are dropped and the loop stops.
            seFreeSelectionCells(&seSelectedXSections);
            break;
        }
        xsDeleteXSection(&section);
    }
}

void xsXSectionOptionsDialog() {
    CrossSectionOptions& o = crossSectionOptions;
    // The dialog edits copies of the settings it does not bind back itself.
    std::int32_t vectorColor = o.vectorColor;
    // The selection index runs opposite to the flag: 0 is material opacity, 1 is the dialog's own
    // opacity value. It is turned back the same way after OK.
    std::int32_t opacityIndex = o.useMaterialOpacity ? 0 : 1;
    std::int8_t edges = o.interiorEdgeRemoval ? 1 : 0, fringes = o.displayFringes ? 1 : 0,
                contours = o.displayContours ? 1 : 0, vectors = o.displayVectors ? 1 : 0;
    std::int8_t flowTrace = flowTraceFlag;
    double opacity = o.opacity;
    tkFindWindow(kSectionCommandsDialog, 1, 1);
    tkBindSelection(kSectionCommandsDialog, 19, &opacityIndex);
    tkSetRealLimits(kSectionCommandsDialog, kOpacityBar, 0.0, 1.0);
    tkBindReal(kSectionCommandsDialog, kOpacityBar, &opacity, 3);
    tkSetScrollNotify(kSectionCommandsDialog, kOpacityBar, 1);
    tkBindCheck(kSectionCommandsDialog, 5, &edges);
    tkBindCheck(kSectionCommandsDialog, 8, &fringes);
    tkBindCheck(kSectionCommandsDialog, 9, &contours);
    tkBindCheck(kSectionCommandsDialog, 10, &vectors);
    tkBindCheck(kSectionCommandsDialog, 17, &flowTrace);
    // Each pair is a check and the button it governs; for example, check 8 off greys button 11.
    // The opacity bar is live only while selection index 1 is chosen.
    auto enable = [&] {
        std::int8_t on = 0;
        const int pairs[4][2] = {{8, 11}, {9, 12}, {10, 13}, {17, 18}};
        for (const auto& p : pairs) {
            tkGetCheck(kSectionCommandsDialog, p[0], &on);
            tkSetControlEnabled(kSectionCommandsDialog, p[1], on != 0);
        }
        std::int32_t index = 0;
        tkGetSelection(kSectionCommandsDialog, 19, &index);
        tkSetControlEnabled(kSectionCommandsDialog, kOpacityBar, index == 1);
    };
    enable();
    // A start value outside the bar's 0 to 1 range makes the first showOpacity call write the
    // text.
    double shown = -1e37;
    // Reads the bar's current value rather than the bound variable, and rewrites the text only
    // when the number changed. A value of 0.5 is shown as 0.50, padded on the right to six
    // characters.
    auto showOpacity = [&] {
        double value = opacity;
        tkGetReal(kSectionCommandsDialog, kOpacityBar, &value);
        if (value == shown) return;
        char text[32];
        std::snprintf(text, sizeof text, "%-6.2f", value);
        tkSetText(kSectionCommandsDialog, 1001, text);
        shown = value;
    };
    showOpacity();
    fillSwatch(vectorColor);
    // The sub-dialogs and the colour picker run inside this callback. After whichever event
    // arrived, the enabled states and the opacity text are brought up to date.
    const bool ok = tkRunDialog(kSectionCommandsDialog, [&](int code) {
        if (code == EV_DIALOG_REDRAW) {
            fillSwatch(vectorColor);
        } else if (code == 11) {
            cnColorFringeOptionsDialog();
        } else if (code == 12) {
            cnContourOptionsDialog(0);
        } else if (code == 13) {
            arVectorOptionsDialog(5);
        } else if (code == 18) {
            flFlowTraceOptionsDialog();
        } else if (code == kVectorSwatch) {
            int sx = 0, sy = 0;
            drGetWindowScreenPosition(&sx, &sy, kSectionCommandsDialog, kVectorSwatch);
            int chosen = vectorColor;
            apColorPatternDialog(1, sx, sy, vectorColor, &chosen);
            if (chosen != vectorColor) {
                vectorColor = chosen;
                fillSwatch(vectorColor);
            }
        }
        enable();
        showOpacity();
    });
    // On Cancel the bound locals are put back before the window closes, and the return below keeps
    // them out of crossSectionOptions.
    if (!ok) tkRestoreBoundValues(kSectionCommandsDialog);
    tkCloseWindow(kSectionCommandsDialog);
    if (!ok) return;
    o.vectorColor = vectorColor;
    o.interiorEdgeRemoval = edges ? 1 : 0;
    o.displayFringes = fringes ? 1 : 0;
    o.displayContours = contours ? 1 : 0;
    o.displayVectors = vectors ? 1 : 0;
    // Keeps the stored opacity within 0 to 1, so 1.2 would be stored as 1.0.
    o.opacity = opacity < 0.0 ? 0.0 : (opacity > 1.0 ? 1.0 : opacity);
    o.useMaterialOpacity = opacityIndex == 0 ? 1 : 0;
    flowTraceFlag = flowTrace;
    // Turning the trace on keeps a mode that is already non-zero: mode 2 stays 2, while 0 becomes
    // 1. Turning it off stores 0, so the earlier mode is not remembered.
    if (!flowTrace)
        o.flowTraceMode = 0;
    else if (o.flowTraceMode == 0)
        o.flowTraceMode = 1;
}

bool xsNextCrossSectionPart(int index, TriList** list, int* color, double* angle, ContourLabel*** labels) {
    if (index < 0) return false;
    // The scene asks for the parts in order: go on from the last one given.
    static int lastIndex = -1;
    static const XSection* lastSection = nullptr;
    static XSectionLayer* lastLayer = nullptr;
    const XSection* x = xsectionList;
    XSectionLayer* l = nullptr;
    int at = 0;
    bool resumed = false;
    // Resuming needs the very next index and a section still present in the list; otherwise the
    // count starts again from the head. After a reset lastLayer is null, so index 0 takes the full
    // walk.
    if (index == lastIndex + 1 && lastLayer) {
        for (const XSection* s = xsectionList; s; s = s->next)
            if (s == lastSection) {
                resumed = true;
                break;
            }
    }
    if (resumed) {
        x = lastSection;
        l = lastLayer->next;
        at = index;
    }
    for (; x; x = x->next) {
        if (!x->visible) {
            l = nullptr;
            continue;
        }
        // When the last part given was its section's final layer, l is null here, and without this
        // test that section would start over. With sections of 2 and 1 layers, index 2 resumes in
        // the first section with l null, passes on, and matches the second section's only layer.
        if (!l && !(resumed && x == lastSection)) l = x->layers;
        resumed = false;
        for (; l; l = l->next) {
            if (at == index) {
                *list = l->trilist;
                *color = l->material ? l->material->color : 1;
                *angle = x->kind == 1 || x->kind == 2 || x->fromIsoSurfaces ? 1.0 : 0.0;
                // The layer keeps its labels untyped; the list head is a label pointer.
                *labels = reinterpret_cast<ContourLabel**>(&l->contourLabels);
                lastIndex = index;
                lastSection = x;
                lastLayer = l;
                return true;
            }
            ++at;
        }
    }
    // Past the end the saved position is forgotten, so the next scene pass starts fresh.
    lastIndex = -1;
    lastLayer = nullptr;
    return false;
}

void xsConnectSections() {
    GsDeleteRow& row = gsDeleteHooks.rows[GS_DELETE_CROSS_SECTIONS];
    row.selected = [] { return seSelectedXSections.first != nullptr; };
    row.remove = xsDeleteSelectedXSections;
}

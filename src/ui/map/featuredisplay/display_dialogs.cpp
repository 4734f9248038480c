// The coverage display options dialogs: which feature objects are drawn
// and the styles of points, arcs, polygons and ids by attribute kind. The
// editors behind the samples change the global styles at once, so that the
// redraw after OK shows them; Cancel puts every one back.
#include <cstdint>
#include <vector>

#include "data/grid/grid_frame.h"
#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "ui/map/legend/map_legend.h"
#include "ui/series/observation/observation_dialogs.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

using Sample = MapDisplaySample;

// Matched by position with the toggles array in runDialog: 5 belongs to displayId and 47 to
// displayLegend. Reordering one list without the other would bind checks to the wrong options.
constexpr int kToggleIds[] = {5, 6, 7, 8, 9, 10, 47};
constexpr int kGridFrameCheck = 49, kGridFrameSample = 48;
constexpr int kStreamArrows = 56, kArrowLength = 63, kArrowLabel = 64, kSegmentId = 62;

// The dialog's samples painted by the legend module's painter of its window.
void drawSamples(int dialog) {
    switch (dialog) {
        case 248: feDrawLocalDisplaySamples(); break;
        case 249: feDrawGeneralDisplaySamples(); break;
        default: feDrawMeshGridDisplaySamples(); break;
    }
}

// Opens the editor for the sample's kind near the cursor, apart from the symbol picker, which
// takes no position. Except for the grid frame, the editors receive the sample's own style
// pointer, so their changes need no copying back.
void edit(int dialog, const Sample& s) {
    int x = 0, y = 0, cx = 0, cy = 0;
    tkGetCursorPosition(dialog, s.id, &x, &y, &cx, &cy);
    switch (s.kind) {
        case skSymbol: apSymbolPickerDialog(s.style, backgroundColor); break;
        case skLine: apLineAttributesDialog(x, y, s.style); break;
        case skColor: apColorDialog(x, y, s.style); break;
        case skText: apTextAttributesDialog(x, y, s.style); break;
        case skGridFrame: {
            if (!gridFrame) break;
            DisplayStyle frame = feiGridFrameSampleStyle();
            // The frame keeps its line attributes in a different type, so the editor works on a
            // temporary style, and colour, width and line style are then copied back one by one.
            apLineAttributesDialog(x, y, &frame);
            gridFrame->line.colour = frame.color;
            gridFrame->line.width = frame.u.line.width;
            gridFrame->line.style = frame.u.line.style;
            break;
        }
    }
}

// The toolkit's check functions take signed bytes while the options store BYTE; the cast gives
// them the same storage, so no value has to be copied back.
std::int8_t* flag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// Shared by the three coverage dialogs, which differ in window number, title and samples. Bound
// controls and sample editors work directly on the global options, so Cancel depends on the copies
// taken here before anything is bound.
bool runDialog(int dialog, const char* title) {
    FeatureDisplayOptions& f = featureDisplayOptions;
    const FeatureDisplayOptions saved = f;
    const LineAttributes savedFrame = gridFrame ? gridFrame->line : LineAttributes{};
    // Unlike the line attributes, the frame's shown state is edited in this local and reaches the
    // grid frame only on OK, so Cancel has nothing to undo for it.
    BYTE frameShown = gridFrame ? gridFrame->shown : 0;
    const std::vector<Sample> samples = feiMapDisplaySamples(dialog);

    tkFindWindow(dialog, 1, 1);
    tkSetWindowTitle(dialog, title, 7);
    BYTE* toggles[] = {&f.displayId,  &f.displayPoint, &f.displayNode,  &f.displayVertex,
                       &f.displayArc, &f.displayPoly,  &f.displayLegend};
    for (int i = 0; i < 7; ++i) tkBindCheck(dialog, kToggleIds[i], flag(toggles[i]));
    if (gridFrame) {
        tkEnableControl(dialog, kGridFrameCheck);
        tkEnableControl(dialog, kGridFrameSample);
        tkBindCheck(dialog, kGridFrameCheck, flag(&frameShown));
    } else {
        tkDisableControl(dialog, kGridFrameCheck);
        tkDisableControl(dialog, kGridFrameSample);
    }
    // The length field and its label follow the arrow check. This runs once at opening and again
    // whenever the check is clicked.
    auto arrowEnabling = [&] {
        const auto enable = [&](int id) {
            f.streamDisplayArrows ? tkEnableControl(dialog, id) : tkDisableControl(dialog, id);
        };
        enable(kArrowLength);
        enable(kArrowLabel);
    };
    // Only window 248 has the stream controls, so the other two must not bind them.
    if (dialog == 248) {
        tkBindCheck(dialog, kStreamArrows, flag(&f.streamDisplayArrows));
        tkBindCheck(dialog, kSegmentId, flag(&f.streamIds.display));
        tkSetLongLimits(dialog, kArrowLength, 1, 1000);
        tkBindLong(dialog, kArrowLength, &f.streamArrowSize);
        arrowEnabling();
    }

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int n = dialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == EV_DIALOG_REDRAW) {
            drawSamples(dialog);
            continue;
        }
        if (dialog == 248 && code == kStreamArrows) {
            // The check's new state is read into the option first, because arrowEnabling decides
            // from that option and not from the control.
            tkGetCheck(dialog, kStreamArrows, flag(&f.streamDisplayArrows));
            arrowEnabling();
            continue;
        }
        // Event codes from controls are the control's id, so a sample is found by comparing ids.
        // The frame sample is ignored when there is no grid frame; after an edit all samples are
        // repainted to show the new style.
        for (const Sample& s : samples)
            if (s.id == code && (s.kind != skGridFrame || gridFrame)) {
                edit(dialog, s);
                drawSamples(dialog);
            }
    }
    if (ok) {
        if (gridFrame) gridFrame->shown = frameShown;
    } else {
        // Restores the whole structure at once, so toggles, arrow settings and every edited style
        // go back together, including options this dialog does not show.
        f = saved;
        if (gridFrame) gridFrame->line = savedFrame;
    }
    tkCloseWindow(dialog);
    // Drawing goes back to canvas 0 once the dialog window is closed, before any redraw is
    // requested.
    drSelectCanvas(0, -1);
    if (ok) tkRequestRedraw(0);
    return ok;
}

}  // namespace

bool feLocalDisplayOptionsDialog() {
    return runDialog(248, "Display Options (MODFLOW/MT3D Local Sources/Sinks Coverage)");
}

bool feGeneralDisplayOptionsDialog() {
    // With no current coverage the general type is assumed, which also selects the general title.
    const int type = currentCoverage ? currentCoverage->type : ctGeneral;
    const char* title = type == ctMfAreal   ? "Display Options (MODFLOW/MT3D Areal Coverage)"
                        : type == ctMfLayer ? "Display Options (MODFLOW/MT3D Layer Coverage)"
                                            : "Display Options (General Coverage)";
    return runDialog(249, title);
}

bool feGridMeshDisplayOptionsDialog() {
    const bool grid = currentCoverage && currentCoverage->type == ct2DGrid;
    return runDialog(250, grid ? "Display Options (2D Grid Coverage)" : "Display Options (2D Mesh Coverage)");
}

bool feDisplayOptionsDialog() {
    // Grid and mesh coverages share one dialog, which tells them apart by title; a missing
    // coverage or any type not listed gets the general dialog.
    switch (currentCoverage ? currentCoverage->type : ctGeneral) {
        case ctMfLocal: return feLocalDisplayOptionsDialog();
        case ct2DGrid:
        case ct2DMesh: return feGridMeshDisplayOptionsDialog();
        case ctObserve: return obDisplayOptionsDialog();
        default: return feGeneralDisplayOptionsDialog();
    }
}

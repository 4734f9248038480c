// The coverage display options dialogs: which feature objects are drawn
// and the styles of points, arcs, polygons and ids by attribute kind. The
// editors behind the samples change the global styles at once, so that the
// redraw after OK shows them; Cancel puts every one back.
#include <cstdint>
#include <vector>

#include "app/shell_options.h"
#include "grid/grid_frame.h"
#include "map/feature_display_options.h"
#include "map/featuredisplay/feature_display.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

namespace {

// The kind decides both how drawSamples paints a sample and which editor edit opens for it.
enum SampleKind { skSymbol, skLine, skColor, skText, skGridFrame };

// A sample canvas of a dialog, tied by its control id to the style it shows. The style points into
// the global options, so an editor works on the live values. It is null for the grid frame, whose
// line is kept in gridFrame, so code must test the kind before following it.
struct Sample {
    int id;
    SampleKind kind;
    DisplayStyle* style;
};

// Paired by index with the toggles array in runDialog: 5 goes with displayId and 47 with
// displayLegend. Reorder both together.
constexpr int kToggleIds[] = {5, 6, 7, 8, 9, 10, 47};
constexpr int kGridFrameCheck = 49, kGridFrameSample = 48;
constexpr int kStreamArrows = 56, kArrowLength = 63, kArrowLabel = 64, kSegmentId = 62;

// Lists the samples the given dialog has: a common set for all, plus extra ones for 250 and 248.
// Dialog 249 gets the common set alone. The pointers stay good after the return because the
// options are global.
std::vector<Sample> samplesOf(int dialog) {
    FeatureDisplayOptions& f = featureDisplayOptions;
    std::vector<Sample> s = {
        {11, skColor, &f.inactiveCoverage}, {12, skSymbol, &f.points[fsPlain]}, {28, skLine, &f.arcs[fsPlain]},
        {25, skText, &f.pointIds},          {26, skText, &f.arcIds},            {27, skText, &f.polygonIds},
        {kGridFrameSample, skGridFrame, nullptr},
    };
    if (dialog == 250) s.push_back({19, skSymbol, &f.points[fsRefine]});
    if (dialog == 248) {
        const Sample more[] = {
            {13, skSymbol, &f.points[fsSpecHead]}, {14, skSymbol, &f.points[fsSpecConc]},
            {15, skSymbol, &f.points[fsGenHead]},  {16, skSymbol, &f.points[fsDrain]},
            {17, skSymbol, &f.points[fsRiver]},    {18, skSymbol, &f.points[fsWell]},
            {19, skSymbol, &f.points[fsRefine]},   {50, skSymbol, &f.points[fsStream]},
            {55, skSymbol, &f.points[fsBarrier]},  {20, skColor, &f.polygon},
            {21, skColor, &f.polygonSpecHead},     {22, skColor, &f.polygonSpecConc},
            {23, skColor, &f.polygonGenHead},      {24, skColor, &f.polygonDrain},
            {29, skLine, &f.arcs[fsSpecHead]},     {30, skLine, &f.arcs[fsSpecConc]},
            {31, skLine, &f.arcs[fsGenHead]},      {32, skLine, &f.arcs[fsDrain]},
            {33, skLine, &f.arcs[fsRiver]},        {51, skLine, &f.arcs[fsStream]},
            {54, skLine, &f.arcs[fsBarrier]},      {61, skText, &f.streamIds},
        };
        s.insert(s.end(), std::begin(more), std::end(more));
    }
    return s;
}

// The grid frame's line as a style its editor and sample take.
DisplayStyle frameStyle() {
    DisplayStyle s;
    s.display = 1;
    s.kind = dsLine;
    // Without a grid frame the colour and line keep the defaults of DisplayStyle.
    if (gridFrame) s.color = gridFrame->line.colour, s.u.line = {gridFrame->line.width, gridFrame->line.style};
    return s;
}

void drawSamples(int dialog, const std::vector<Sample>& samples) {
    int window = -1, control = -1;
    // Drawing samples may change the current canvas, so it is noted here and selected again at the
    // end. If window is still -1 there is nothing to go back to.
    drGetCurrentCanvas(&window, &control);
    for (const Sample& s : samples) {
        switch (s.kind) {
            case skSymbol: apDrawSymbolSample(dialog, s.id, s.style); break;
            case skLine: apDrawLineSample(dialog, s.id, s.style); break;
            case skColor: gnFillCanvas(dialog, s.id, s.style->color); break;
            case skText: apDrawTextSample(dialog, s.id, s.style, "123"); break;
            case skGridFrame:
                if (gridFrame) {
                    const DisplayStyle frame = frameStyle();
                    apDrawLineSample(dialog, s.id, &frame);
                }
                break;
        }
    }
    if (window >= 0) drSelectCanvas(window, control);
}

// Opens the editor that fits the sample's kind. The cursor position is passed on to place the
// line, colour and text editors; the symbol picker takes the background colour instead.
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
            // The grid frame has no DisplayStyle of its own, so the editor works on a temporary
            // one and its colour, width and style are copied back. If the editor leaves it
            // unchanged, the copy back changes nothing.
            DisplayStyle frame = frameStyle();
            apLineAttributesDialog(x, y, &frame);
            gridFrame->line.colour = frame.color;
            gridFrame->line.width = frame.u.line.width;
            gridFrame->line.style = frame.u.line.style;
            break;
        }
    }
}

// Views an option byte as the signed type the check controls take. No copy is made, so a control
// bound to the result is bound to the option itself.
std::int8_t* flag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// Runs one of the dialogs until OK, Cancel or close, and returns true for OK alone. The dialog
// number also selects the samples and whether the stream controls are set up.
bool runDialog(int dialog, const char* title) {
    FeatureDisplayOptions& f = featureDisplayOptions;
    // A full copy to restore on Cancel. It is assigned back into the same global object, so the
    // pointers held by the samples and controls remain valid.
    const FeatureDisplayOptions saved = f;
    // The frame's line is not part of the options, so it needs its own copy.
    const LineAttributes savedFrame = gridFrame ? gridFrame->line : LineAttributes{};
    // Unlike the other toggles this check is bound to a local, which reaches gridFrame on OK only;
    // Cancel therefore has nothing to undo for it.
    BYTE frameShown = gridFrame ? gridFrame->shown : 0;
    const std::vector<Sample> samples = samplesOf(dialog);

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
    // The arrow length and its label are usable only while stream arrows are switched on.
    auto arrowEnabling = [&] {
        const auto enable = [&](int id) {
            f.streamDisplayArrows ? tkEnableControl(dialog, id) : tkDisableControl(dialog, id);
        };
        enable(kArrowLength);
        enable(kArrowLabel);
    };
    // The stream arrow and segment id controls are set up for this dialog only. The arrow length
    // is limited to 1 to 1000.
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
        // Besides the EV_ values, the code can be the id of the control that was used, which is
        // what the comparisons further down rely on.
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == EV_DIALOG_REDRAW) {
            drawSamples(dialog, samples);
            continue;
        }
        // The check is read into the option first, so that the enabling below follows its new
        // state.
        if (dialog == 248 && code == kStreamArrows) {
            tkGetCheck(dialog, kStreamArrows, flag(&f.streamDisplayArrows));
            arrowEnabling();
            continue;
        }
        // Finds the sample with the control's id and edits it; code 29, for example, opens the
        // line editor on arcs[fsSpecHead]. All samples are painted again afterwards. A code that
        // matches no sample is ignored, and so is the frame sample when there is no grid frame.
        for (const Sample& s : samples)
            if (s.id == code && (s.kind != skGridFrame || gridFrame)) {
                edit(dialog, s);
                drawSamples(dialog, samples);
            }
    }
    if (ok) {
        if (gridFrame) gridFrame->shown = frameShown;
    } else {
        // Undoes the toggles, the stream settings and every style edit at once; the frame's line
        // follows separately.
        f = saved;
        if (gridFrame) gridFrame->line = savedFrame;
    }
    tkCloseWindow(dialog);
    // Makes window 0 current again, as the dialog's canvases are gone. A redraw is requested after
    // OK only, since Cancel has put the old values back.
    drSelectCanvas(0, -1);
    if (ok) tkRequestRedraw(0);
    return ok;
}

}  // namespace

bool feLocalDisplayOptionsDialog() {
    return runDialog(248, "Display Options (MODFLOW/MT3D Local Sources/Sinks Coverage)");
}

// Serves areal, layer and general coverages with the same dialog; only the title differs. With no
// current coverage the general title is used.
bool feGeneralDisplayOptionsDialog() {
    const int type = currentCoverage ? currentCoverage->type : ctGeneral;
    const char* title = type == ctMfAreal   ? "Display Options (MODFLOW/MT3D Areal Coverage)"
                        : type == ctMfLayer ? "Display Options (MODFLOW/MT3D Layer Coverage)"
                                            : "Display Options (General Coverage)";
    return runDialog(249, title);
}

bool feGridMeshDisplayOptionsDialog() {
    // With no current coverage the title is the mesh one.
    const bool grid = currentCoverage && currentCoverage->type == ct2DGrid;
    return runDialog(250, grid ? "Display Options (2D Grid Coverage)" : "Display Options (2D Mesh Coverage)");
}

// Chooses the dialog by the type of the current coverage, treating no coverage as a general one.
// The result is true after OK; observation coverages give false, the same as Cancel.
bool feDisplayOptionsDialog() {
    switch (currentCoverage ? currentCoverage->type : ctGeneral) {
        case ctMfLocal: return feLocalDisplayOptionsDialog();
        case ct2DGrid:
        case ct2DMesh: return feGridMeshDisplayOptionsDialog();
        case ctObserve:
            // Observation coverages have their own dialog, part of the
            // observation series, not built yet.
            gnMessage(mkWarning, "The display options of observation coverages are not available in this build.");
            return false;
        default: return feGeneralDisplayOptionsDialog();
    }
}

// FEMWATER > BC Display Opts: the shown flags, symbols, lines and texts of
// conditions and canals, with samples; Cancel puts every style back.
#include <cstdint>

#include "ui/models/femwater/display/bc_display.h"
#include "data/models/femwater/femwater_display_options.h"
#include "foundation/display_style.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kBcDisplayDialog = 67;
constexpr int kLegendCheck = 23, kFlowCheck = 34, kCanalsCheck = 46;

// Ties one row of the dialog to the style it edits. The check switches style->display, the canvas
// shows the sample and opens the editor when clicked, and kind picks both the drawing call and the
// editor. The style pointers lead to the global styles themselves, so an edit changes them at
// once, before OK.
struct Sample {
    int check;
    int canvas;
    DisplayStyle* style;
    char kind;  // 's' symbol, 'l' line, 't' text
    bool canal;
};

// The position in this table also pairs a style with its backup in fwBCDisplayOptionsDialog. A new
// row therefore gets its check binding, sample, click handling and restore on Cancel without
// further code, provided that the control ids match the dialog and the kind matches the style's
// contents.
const Sample kSamples[] = {
    {13, 3, &fwWellStyle, 's', false},
    {14, 4, &fwWellConcStyle, 's', false},
    {15, 5, &fwVariableStyle, 's', false},
    {16, 6, &fwVariableConcStyle, 's', false},
    {17, 7, &fwHeadStyle, 's', false},
    {18, 8, &fwHeadConcStyle, 's', false},
    {19, 9, &fwFluxStyle, 's', false},
    {20, 10, &fwFluxConcStyle, 's', false},
    {21, 11, &fwGradFluxStyle, 's', false},
    {22, 12, &fwGradFluxConcStyle, 's', false},
    {25, 37, &fwCanalEdgeStyle, 'l', true},
    {26, 38, &fwReachVertexStyle, 's', true},
    {27, 39, &fwReachNodeStyle, 's', true},
    {28, 40, &fwInteriorGateStyle, 's', true},
    {29, 41, &fwWeirStyle, 's', true},
    {30, 42, &fwFluxGateStyle, 's', true},
    {31, 43, &fwHeadGateStyle, 's', true},
    {32, 44, &fwPumpingStationStyle, 's', true},
    {33, 45, &fwPumpingLinkStyle, 'l', true},
    {47, 51, &fwReachIdStyle, 't', true},
    {48, 50, &fwReachNodeIdStyle, 't', true},
    {52, 53, &fwSiphonStyle, 's', true},
};

void drawSample(const Sample& s) {
    if (s.kind == 's')
        apDrawSymbolSample(kBcDisplayDialog, s.canvas, s.style);
    else if (s.kind == 'l')
        apDrawLineSample(kBcDisplayDialog, s.canvas, s.style);
    else
        apDrawTextSample(kBcDisplayDialog, s.canvas, s.style, "ABC");
}

// The current canvas is remembered and selected again at the end, because this runs from inside
// the dialog's callback and drawing samples must not leave another canvas current. With canals
// false the canal rows are passed over, in step with their disabled controls.
void drawSamples(bool canals) {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    for (const Sample& s : kSamples)
        if (!s.canal || canals) drawSample(s);
    drSelectCanvas(window, control);
}

// The canals check itself is not in the table and is not touched here, so it stays usable for
// switching the canal controls back on.
void enableCanalControls(bool on) {
    for (const Sample& s : kSamples) {
        if (!s.canal) continue;
        tkSetControlEnabled(kBcDisplayDialog, s.check, on);
        tkSetControlEnabled(kBcDisplayDialog, s.canvas, on);
    }
    tkSetControlEnabled(kBcDisplayDialog, kFlowCheck, on);
}

}  // namespace

void fwBCDisplayOptionsDialog(BYTE* cancelled) {
    // Every style is kept whole so that Cancel puts back each as it was.
    DisplayStyle saved[sizeof kSamples / sizeof kSamples[0]];
    // The copies have to be taken before the checks are bound and the dialog runs, since both the
    // bound flags and the pickers work on the live styles.
    for (std::size_t i = 0; i < sizeof kSamples / sizeof kSamples[0]; ++i) saved[i] = *kSamples[i].style;
    const BYTE savedFlow = fwShowFlowDirections, savedCanals = fwShowCanals, savedLegend = fwShowBCLegend;
    tkFindWindow(kBcDisplayDialog, 1, 1);
    for (const Sample& s : kSamples)
        tkBindCheck(kBcDisplayDialog, s.check, reinterpret_cast<std::int8_t*>(&s.style->display));
    tkBindCheck(kBcDisplayDialog, kFlowCheck, reinterpret_cast<std::int8_t*>(&fwShowFlowDirections));
    tkBindCheck(kBcDisplayDialog, kCanalsCheck, reinterpret_cast<std::int8_t*>(&fwShowCanals));
    tkBindCheck(kBcDisplayDialog, kLegendCheck, reinterpret_cast<std::int8_t*>(&fwShowBCLegend));
    enableCanalControls(fwShowCanals != 0);
    // The callback captures nothing and reaches its state through the globals and the sample
    // table. A redraw, a click on the canals check and a click on a sample canvas are handled;
    // other codes match no canvas and fall through without effect.
    const bool ok = tkRunDialog(kBcDisplayDialog, [](int code) {
        if (code == EV_DIALOG_REDRAW) {
            drawSamples(fwShowCanals != 0);
            return;
        }
        if (code == kCanalsCheck) {
            std::int8_t on = 0;
            // The new state is asked of the control itself and not read from fwShowCanals, and the
            // same value then drives both the enabling and the samples.
            tkGetCheck(kBcDisplayDialog, kCanalsCheck, &on);
            enableCanalControls(on != 0);
            drawSamples(on != 0);
            return;
        }
        for (const Sample& s : kSamples) {
            if (code != s.canvas) continue;
            if (s.kind == 's') {
                // The symbol picker's result tells whether a redraw is needed. The line and text
                // editors are called without looking at a result, so their sample is redrawn
                // either way.
                if (apSymbolPickerDialog(s.style, backgroundColor)) drawSample(s);
            } else {
                int x = 0, y = 0;
                drGetWindowScreenPosition(&x, &y, kBcDisplayDialog, s.canvas);
                if (s.kind == 'l')
                    apLineAttributesDialog(x, y, s.style);
                else
                    apTextAttributesDialog(x, y, s.style);
                drawSample(s);
            }
            return;
        }
    });
    if (!ok) {
        tkRestoreBoundValues(kBcDisplayDialog);
        // Copying whole styles after the bound values are restored brings back colours, symbols,
        // lines and fonts as well as the display flags, which are part of the style.
        for (std::size_t i = 0; i < sizeof kSamples / sizeof kSamples[0]; ++i) *kSamples[i].style = saved[i];
        fwShowFlowDirections = savedFlow;
        fwShowCanals = savedCanals;
        fwShowBCLegend = savedLegend;
    }
    drSelectCanvas(0, -1);
    tkCloseWindow(kBcDisplayDialog);
    if (cancelled) *cancelled = ok ? 0 : 1;
}

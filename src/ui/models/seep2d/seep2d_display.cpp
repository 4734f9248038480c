// The SEEP2D display: styles and their settings, the drawing of conditions,
// title, total flow rate and values, the flow-line switch for the scene,
// and the display options dialog.
#include "ui/models/seep2d/seep2d_display.h"

#include <cstdio>
#include <cstring>

#include "foundation/settings_registry.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/mesh.h"
#include "ui/models/seep2d/seep2d.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

// The one set of styles that the settings block, the dialog and the drawing routines share. The
// block reads into it, the dialog edits it in place, and the next drawing shows whatever it then
// holds. The model supplies the conditions, title, flow rate and flow data set; the mesh supplies
// the node positions.
Seep2DDisplayOptions spDisplay;

namespace {

// Symbols are shown by default. The shape and size defaults are each passed twice, the same both
// times; only the colour has two separate defaults.
void seepSymbol(StBuilder& b, DisplayStyle* s, const char* display, const char* shape, const char* size,
                const char* color, int shapeDef, int colorDef, int colorElse) {
    stSymbolGroup(b, s, display, 1, shape, shapeDef, shapeDef, size, 15, 15, color, colorDef, colorElse);
}

// The first five strings and numbers name the settings entries and their defaults; the line style
// starts at 0.
void seepLine(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* style,
              const char* width, int widthDef, const char* color, int colorDef) {
    b.b(display, &s->display, displayDef);
    b.i(style, &s->u.line.style, 0);
    b.i(width, &s->u.line.width, widthDef).atLeast(1, 3);
    b.color(color, &s->color, colorDef);
    b.setInt(&s->kind, dsLine);
}

// The fill byte of these styles is neither read nor written.
void seepText(StBuilder& b, DisplayStyle* s, const char* display, const char* color, const char* font) {
    b.b(display, &s->display, 0);
    b.color(color, &s->color, 1);
    b.font(font, &s->u.text.font);
    b.setInt(&s->kind, dsText);
}

// The styles of the dialog's check boxes 11 to 18 in order.
DisplayStyle* const kShownStyles[] = {&spDisplay.head,     &spDisplay.exitFace,     &spDisplay.flowRate,
                                      &spDisplay.flux,     &spDisplay.bcValues,     &spDisplay.flowLines,
                                      &spDisplay.projectTitle, &spDisplay.totalFlowrate};

// Null means draw nothing: the kind is switched off, or it is a flux, which is drawn on the
// segments between nodes rather than at them.
const DisplayStyle* spiNodeStyle(int kind) {
    const Seep2DDisplayOptions& o = spDisplay;
    if (o.head.display && kind == spHead) return &o.head;
    if (o.exitFace.display && kind == spExitFace) return &o.exitFace;
    if (o.flowRate.display && kind == spFlowRate) return &o.flowRate;
    return nullptr;
}

// The screen gets projected coordinates, while a running DXF export gets the symbol at its world
// position.
void spiSymbolAt(double x, double y, double z, const DisplayStyle* style) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(x, y, z, &sx, &sy);
    rdSetColor(style->color);
    apDrawSymbol(sx, sy, style);
    if (dxExporting) dxWriteSymbol(x, y, z, style->u.symbol.shape, style->u.symbol.size);
}

void spiDrawNodeBCs() {
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        // Hidden nodes keep their conditions but show no symbol.
        if (!n->visible || !n->seep2dBC) continue;
        const DisplayStyle* style = spiNodeStyle(n->seep2dBC->kind);
        if (style) spiSymbolAt(n->x, n->y, n->z, style);
    }
}

// Draws one symbol at the middle of each pair of neighbouring nodes, so a string of four nodes has
// at most three. For nodes at (0, 0, 0) and (10, 4, 0) it stands at (5, 2, 0).
void spiDrawFluxBCs() {
    for (const FluxString* s = seep2dModel.fluxStrings; s; s = s->next)
        for (const FluxStringItem* i = s->first; i && i->next; i = i->next) {
            const MeshNode* a = i->node;
            const MeshNode* b = i->next->node;
            // The string still lists a node whose condition was deleted or changed to another
            // kind. A segment counts as flux only while both its ends do.
            if (!a->seep2dBC || !b->seep2dBC || a->seep2dBC->kind != spFlux || b->seep2dBC->kind != spFlux) continue;
            spiSymbolAt((a->x + b->x) / 2.0, (a->y + b->y) / 2.0, (a->z + b->z) / 2.0, &spDisplay.flux);
        }
}

// A text centred across the graphics window at a fraction of its height.
void spiDrawWindowText(const char* text, double heightFraction, const DisplayStyle* style) {
    int window = 0, control = -1;
    // The caller's canvas is remembered here and selected again at the end, so that later drawing
    // goes on where it was.
    rdGetCurrentCanvas(&window, &control);
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, 0, -1);
    rdSelectCanvas(0, -1);
    // In a window 800 wide and 500 high, the title at 0.07 is placed at (400, 35) and the flow
    // rate at 0.11 at (400, 55), so the two lines do not share a height.
    rdDrawStyledText(text, static_cast<int>(width / 2.0), static_cast<int>(height * heightFraction), style, 1);
    rdSelectCanvas(window, control);
}

void spiDrawTitle() { spiDrawWindowText(seep2dModel.title, 0.07, &spDisplay.projectTitle); }

void spiDrawTotalFlowrate() {
    char text[64];
    // Three decimals: 12.34567 shows as 12.346.
    std::snprintf(text, sizeof text, "Total Flowrate = %.3lf", seep2dModel.totalFlowrate);
    spiDrawWindowText(text, 0.11, &spDisplay.totalFlowrate);
}

// Labels each visible node that has a condition, of whatever kind and even if the symbols of that
// kind are switched off.
void spiDrawBCValues() {
    char text[64];
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        if (!n->visible || !n->seep2dBC) continue;
        // An exit face reads back with 0.0 whatever the dialog gave it.
        const double value = n->seep2dBC->kind == spExitFace ? 0.0 : n->seep2dBC->value;
        // One decimal: 12.34 shows as 12.3.
        std::snprintf(text, sizeof text, "%1.1f", value);
        double sx = 0.0, sy = 0.0;
        vwWorldToScreen(n->x, n->y, n->z, &sx, &sy);
        // On the screen the text is moved 10 pixels in both directions from the node; the DXF text
        // goes to the node's own position.
        rdDrawStyledText(text, drPixel(sx - 10), drPixel(sy - 10), &spDisplay.bcValues, 0);
        if (dxExporting) dxWriteText(text, n->x, n->y, n->z, &spDisplay.bcValues);
    }
}

// The mesh's own active scalar data set while the flow lines are drawn.
DataSet* spiSavedActive = nullptr;
// A flag of its own is needed because the saved data set may itself be null, which could not be
// told from not switched.
bool spiSwitched = false;

// ---- Dialog 255 ----
constexpr int kDisplayDialog = 255;
constexpr int kBaseMaterialButton = 3;
constexpr int kHeadSample = 4, kExitFaceSample = 5, kFlowRateSample = 6, kFluxSample = 7;
constexpr int kFlowLineSample = 8, kTitleSample = 9, kTotalFlowSample = 10, kValuesSample = 21;
// The eight check boxes have consecutive numbers, and box 11 + i belongs to kShownStyles[i]: box
// 15 switches the condition values. A new box needs its style at the matching place.
constexpr int kFirstCheck = 11;
constexpr int kBaseMaterialName = 19;

// Redraws all eight samples from the current styles, then selects the canvas that was current
// before.
void spiDrawSamples() {
    Seep2DDisplayOptions& o = spDisplay;
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    apDrawSymbolSample(kDisplayDialog, kHeadSample, &o.head);
    apDrawSymbolSample(kDisplayDialog, kExitFaceSample, &o.exitFace);
    apDrawSymbolSample(kDisplayDialog, kFlowRateSample, &o.flowRate);
    apDrawSymbolSample(kDisplayDialog, kFluxSample, &o.flux);
    apDrawLineSample(kDisplayDialog, kFlowLineSample, &o.flowLines);
    apDrawTextSample(kDisplayDialog, kTitleSample, &o.projectTitle, "ABC");
    apDrawTextSample(kDisplayDialog, kTotalFlowSample, &o.totalFlowrate, "ABC");
    apDrawTextSample(kDisplayDialog, kValuesSample, &o.bcValues, "ABC");
    drSelectCanvas(window, control);
}

// Without a base material the label is emptied, so no earlier name stays on show.
void spiShowBaseMaterial() {
    const Material* m = spBaseMaterial();
    tkSetLabel(kDisplayDialog, kBaseMaterialName, m ? m->name : "");
}

// Gives the screen position of a sample, where the line or text attributes dialog then opens.
void spiPickerAt(int control, int* x, int* y) {
    *x = 0;
    *y = 0;
    drGetWindowScreenPosition(x, y, kDisplayDialog, control);
}

}  // namespace

// Built on the first call and kept. Its entries point into spDisplay, so reading the block fills
// the live styles directly. The entry names are the keys in the settings file; renaming one loses
// the values saved under the old name.
const StBlock& spDisplayDefaultsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Seep2D BC Display Options");
        Seep2DDisplayOptions& o = spDisplay;
        // The last three numbers are the shape and the two colour defaults: the head symbol has
        // shape 7 and colours 15 and 9.
        seepSymbol(b, &o.head, "Display Head", "Head Symbol", "Head Symbol Size", "Head Symbol Color", 7, 15, 9);
        seepSymbol(b, &o.exitFace, "Display Exit Face", "Exit Face Symbol", "Exit Face Symbol Size",
                   "Exit Face Symbol Color", 6, 9, 9);
        seepSymbol(b, &o.flowRate, "Display Flow Rate", "Flow Rate Symbol", "Flow Rate Symbol Size",
                   "Flow Rate Symbol Color", 8, 18, 9);
        seepSymbol(b, &o.flux, "Display Flux", "Flux Symbol", "Flux Symbol Size", "Flux Symbol Color", 5, 6, 6);
        seepLine(b, &o.velocityVectors, "Display Velocity Vectors", 1, "Velocity Vector", "Velocity Vector Size", 2,
                 "Velocity Vector Color", 1);
        seepLine(b, &o.flowLines, "Display Flow Lines", 0, "Flow Line", "Flow Line Size", 1, "Flow Line Color", 15);
        seepText(b, &o.projectTitle, "Display Seep 2D Project Title", "Seep 2D Project Title Color",
                 "Seep 2D Project Title Font");
        seepText(b, &o.totalFlowrate, "Display Seep 2D Total Flowrate", "Seep 2D Total Flowrate Color",
                 "Seep 2D Total Flowrate Font");
        seepText(b, &o.bcValues, "Display Seep 2D BC Values", "Seep 2D BC Values Color", "Seep 2D BC Values Font");
        seepText(b, &o.nodalFlows, "Display Seep 2D Nodal Flows", "Seep 2D Nodal Flows Color",
                 "Seep 2D Nodal Flows Font");
        b.b("Display Symbol Legend", &o.displaySymbolLegend, 0);
        // The size passed is that of the title's own buffer. This is the text
        // spTakeTitleFromSettings copies into the model.
        b.s("Problem Title", o.problemTitle, sizeof o.problemTitle, "Seep 2D Analysis in ZUV");
        return bl;
    }();
    return block;
}

// A null file reads in Defaults mode, a named one in Project mode.
void spReadBCDisplayOptions(const char* file) {
    std::string name = stResolveFile(file);
    stReadBlock(spDisplayDefaultsBlock(), name.c_str(), file ? StMode::Project : StMode::Defaults);
    // Reading the options also resets the base material, so a choice made earlier in the dialog
    // does not outlive it.
    seep2dModel.baseMaterial = mlDefaultListMaterial;
}

// Looks only at the eight styles that have a check box in the dialog.
bool spDisplayOn() {
    for (const DisplayStyle* s : kShownStyles)
        if (s->display) return true;
    return false;
}

// Node symbols come first and the condition values last, so the values are drawn over the symbols.
// The title and total flow rate need no mesh.
void spDrawSeep2D() {
    // No display switch is tested here because each kind has its own, looked up node by node.
    if (me2DMesh.nodes.first) spiDrawNodeBCs();
    if (seep2dModel.fluxStrings && spDisplay.flux.display) spiDrawFluxBCs();
    if (spDisplay.projectTitle.display) spiDrawTitle();
    if (spDisplay.totalFlowrate.display) spiDrawTotalFlowrate();
    if (spDisplay.bcValues.display) spiDrawBCValues();
    rdFlush();
}

// Flow lines need both the switch and an active flow data set.
bool spShowFlowLines() { return spDisplay.flowLines.display && seep2dModel.flowDataSets.active; }

// On false the three outputs are left untouched. Without a base material both conductivities come
// back as 0.0, so a caller that divides by them must check.
bool spFlowNet(double* k1, double* k2, double* totalFlow) {
    if (!seep2dModel.flowDataSets.active) return false;
    const Material* m = spBaseMaterial();
    *k1 = m ? m->seepK1 : 0.0;
    *k2 = m ? m->seepK2 : 0.0;
    *totalFlow = seep2dModel.totalFlowrate;
    return true;
}

// Call with 1 before drawing the flow lines and with 0 after. In between, the mesh's active scalar
// data set is the flow data set, and its own waits in spiSavedActive.
void spUseFlowLineDataSet(int on) {
    DataSetList& list = me2DMesh.nodes.scalarDataSets;
    if (on) {
        // A second call with 1 must do nothing; otherwise the flow data set would be saved as the
        // mesh's own and the real one lost.
        if (spiSwitched || !seep2dModel.flowDataSets.active) return;
        spiSavedActive = list.active;
        list.active = seep2dModel.flowDataSets.active;
        spiSwitched = true;
        mcFlowLineColor = spDisplay.flowLines.color;
        rdSetLineStyle(spDisplay.flowLines.u.line.style, spDisplay.flowLines.u.line.width);
    } else {
        // Without a switch to undo, the mesh's active data set is left alone. That makes a call
        // with 0 harmless when the call with 1 found no flow data set.
        if (!spiSwitched) return;
        list.active = spiSavedActive;
        spiSavedActive = nullptr;
        // Cleared so that the next call with 1 can switch again. The node values are then reloaded
        // from the restored data set.
        spiSwitched = false;
    }
    // The node values only: the mesh's contour labels stay as they are.
    noLoadNodeScalarValues(&me2DMesh.nodes, &me2DMesh.elements);
}

// The pickers change spDisplay itself while the dialog is open, so the samples show each change at
// once. OK has nothing left to copy; Cancel needs the saved copy.
void spBCDisplayOptionsDialog(BYTE* cancelled) {
    Seep2DDisplayOptions& o = spDisplay;
    // Every style is kept whole, so that Cancel puts back each one as it was.
    const Seep2DDisplayOptions saved = o;
    tkFindWindow(kDisplayDialog, 1, 1);
    for (int i = 0; i < 8; ++i)
        tkBindCheck(kDisplayDialog, kFirstCheck + i, reinterpret_cast<std::int8_t*>(&kShownStyles[i]->display));
    spiShowBaseMaterial();
    const bool ok = tkRunDialog(kDisplayDialog, [&](int code) {
        int sx = 0, sy = 0;
        switch (code) {
            case EV_DIALOG_REDRAW: spiDrawSamples(); break;
            case kHeadSample:
            case kExitFaceSample:
            case kFlowRateSample:
            case kFluxSample: {
                DisplayStyle* style = code == kHeadSample ? &o.head : code == kExitFaceSample ? &o.exitFace
                                                                  : code == kFlowRateSample ? &o.flowRate
                                                                                            : &o.flux;
                // Redraws only when the symbol picker reports a change; the line and text dialogs
                // below are followed by a redraw in either case.
                if (apSymbolPickerDialog(style, backgroundColor)) spiDrawSamples();
                break;
            }
            case kFlowLineSample:
                spiPickerAt(code, &sx, &sy);
                apLineAttributesDialog(sx, sy, &o.flowLines);
                spiDrawSamples();
                break;
            case kTitleSample:
            case kTotalFlowSample:
            case kValuesSample:
                spiPickerAt(code, &sx, &sy);
                apTextAttributesDialog(sx, sy, code == kTitleSample       ? &o.projectTitle
                                               : code == kTotalFlowSample ? &o.totalFlowrate
                                                                          : &o.bcValues);
                spiDrawSamples();
                break;
            case kBaseMaterialButton:
                // The editor opens on the base material and answers only
                // whether it changed materials; after OK the material it
                // showed last is the current one, which becomes the base.
                mlCurrentMaterial = spBaseMaterial();
                mlMaterialsEditorDialog();
                // If the editor leaves no current material, the base material stays as it was.
                if (mlCurrentMaterial) seep2dModel.baseMaterial = mlCurrentMaterial;
                spiShowBaseMaterial();
                break;
            default: break;
        }
    });
    if (!ok) {
        tkRestoreBoundValues(kDisplayDialog);
        // Runs after the check boxes are put back, so the saved copy has the last word on every
        // style.
        o = saved;
    }
    drSelectCanvas(0, -1);
    tkCloseWindow(kDisplayDialog);
    // The caller may pass null when it does not need the answer.
    if (cancelled) *cancelled = ok ? 0 : 1;
}

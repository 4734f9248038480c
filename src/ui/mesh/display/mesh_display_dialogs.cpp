// The display option dialogs of the meshes: 65 "2D Mesh Display Options"
// and 50 "3D Mesh Display Options", with live samples of every style.
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "ui/display/contour/contour_dialogs.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "data/display/contour_options.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/display_style.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Runs both mesh display option dialogs through one shared loop. Each public dialog function binds
// its controls to the global option records and describes its samples, vector colour and opacity
// controls in a MeshOptionsDialog; mdiRunMeshOptionsDialog then adds the opacity controls, answers
// the presses and keeps or restores the values. Style edits act on the live records at once, so
// the loop copies the styles on entry and writes them back on cancel, while bound values are
// restored by the toolkit.
constexpr int k2D = 65;
constexpr int k3D = 50;
constexpr int kCancelButton = 2;
constexpr int kOpacityText = 1001;
constexpr int kVectorSwatch = 19;

// The toolkit binds checks to signed bytes; the cast lets it work on the option's own byte instead
// of a copy.
std::int8_t* mdiFlag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// Asks the control itself, so the enabling follows what the dialog shows now.
bool mdiChecked(int n, int id) {
    std::int8_t on = 0;
    tkGetCheck(n, id, &on);
    return on != 0;
}

void mdiScreenPositionOf(int n, int control, int* sx, int* sy) {
    *sx = 0, *sy = 0;
    drGetWindowScreenPosition(sx, sy, n, control);
}

// The background must be set before the clear, which paints with it. The swatch stays the selected
// canvas afterwards.
void mdiFillSwatch(int n, int control, int color) {
    drSetWindowBackground(color, n, control);
    drSelectCanvas(n, control);
    drClearCanvas();
    drFlush();
}

// A style sample of a dialog: 'p' point, 'l' line, 't' text "123".
struct StyleSample {
    // Serves both as the canvas to draw on and as the code that arrives when the sample is
    // pressed.
    int control;
    // Points into the global options, so an attribute dialog changes the live style.
    DisplayStyle* style;
    char kind;
};

// What one of the two dialogs edits and how its common controls sit.
struct MeshOptionsDialog {
    int n;
    std::vector<StyleSample> samples;
    std::int32_t* vectorColor;
    // This and opacity may be null in a descriptor used only for drawing samples; running the
    // dialog dereferences both.
    BYTE* useMaterialOpacity;
    double* opacity;
    int opacityGroup;  // its two buttons follow it, then the scroll bar
    std::function<void()> enableDependents;

    // For the 2D dialog's group 244 the buttons are 245 and 246 and the bar is 247.
    int opacityBar() const { return opacityGroup + 3; }
};

void mdiDrawSamples(const MeshOptionsDialog& d) {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    for (const StyleSample& s : d.samples) {
        if (s.kind == 'p')
            apDrawPointSample(d.n, s.control, s.style);
        else if (s.kind == 'l')
            apDrawLineSample(d.n, s.control, s.style);
        else
            apDrawTextSample(d.n, s.control, s.style, "123");
    }
    mdiFillSwatch(d.n, kVectorSwatch, *d.vectorColor);
    // Returns to the canvas that was current on entry, unless the window reported was negative.
    if (window >= 0) drSelectCanvas(window, control);
}

void mdiShowOpacity(int n, double value, double* shown) {
    // Skips the label when the number has not changed, so the call can follow each event without
    // needless redrawing.
    if (*shown == value) return;
    char text[32];
    std::snprintf(text, sizeof text, "%-6.2f", value);
    tkSetLabel(n, kOpacityText, text);
    *shown = value;
}

void mdiEnableOpacityBar(const MeshOptionsDialog& d) {
    std::int32_t index = 0;
    tkGetSelection(d.n, d.opacityGroup, &index);
    // Index 1 is the choice of the dialog's own opacity; with index 0 the material's opacity
    // applies and the bar has nothing to set.
    tkSetControlEnabled(d.n, d.opacityBar(), index == 1);
}

// The sub-dialogs shared with the other data displays.
bool mdiRunSubDialog(int code, int contourKind, int vectorKind) {
    // True means the sub-dialog was accepted, which the caller uses to rename the Cancel button.
    if (code == 3) return cnContourOptionsDialog(contourKind) != 0;
    if (code == 4) return arVectorOptionsDialog(vectorKind) != 0;
    if (code == 24) return cnColorFringeOptionsDialog() != 0;
    return false;
}

// Runs the dialog; true after OK. Cancel puts back the styles, the bound
// values, the contour colour and the vector colour.
bool mdiRunMeshOptionsDialog(const MeshOptionsDialog& d, const std::function<bool(int)>& handle) {
    // Saved in the order of d.samples, so the same index finds the style again on cancel.
    std::vector<DisplayStyle> savedStyles(d.samples.size());
    for (std::size_t i = 0; i < d.samples.size(); ++i) dpCopyDisplayStyle(&savedStyles[i], d.samples[i].style);
    const std::int32_t savedVectorColor = *d.vectorColor;
    const std::int32_t savedContourColor = contourDrawColor;
    // The flag is inverted to a button index: 1 (material opacity) becomes 0, and 0 becomes 1. The
    // local is turned back into the flag only after OK.
    std::int32_t opacityIndex = *d.useMaterialOpacity ? 0 : 1;
    tkBindSelection(d.n, d.opacityGroup, &opacityIndex);
    tkSetRealLimits(d.n, d.opacityBar(), 0.0, 1.0);
    tkBindReal(d.n, d.opacityBar(), d.opacity, 3);
    tkSetScrollNotify(d.n, d.opacityBar(), 1);
    // Needs the group bound first, because it reads the group's selection.
    mdiEnableOpacityBar(d);
    d.enableDependents();
    // NaN compares unequal to every number, so the first mdiShowOpacity call is sure to write the
    // label.
    double shown = std::nan("");
    mdiShowOpacity(d.n, *d.opacity, &shown);
    const bool ok = tkRunDialog(d.n, [&](int code) {
        if (code == EV_DIALOG_REDRAW) {
            mdiDrawSamples(d);
        } else if (code == d.opacityGroup + 1 || code == d.opacityGroup + 2) {
            mdiEnableOpacityBar(d);
        } else if (code == kVectorSwatch) {
            int sx = 0, sy = 0;
            mdiScreenPositionOf(d.n, code, &sx, &sy);
            mdiPickColor(d.n, code, sx, sy, d.vectorColor);
        } else {
            // Tells a press on a sample from the other codes, which go to handle.
            bool sample = false;
            for (const StyleSample& s : d.samples) {
                if (s.control != code) continue;
                int sx = 0, sy = 0;
                mdiScreenPositionOf(d.n, code, &sx, &sy);
                if (s.kind == 'p')
                    apPointAttributesDialog(sx, sy, s.style);
                else if (s.kind == 'l')
                    apLineAttributesDialog(sx, sy, s.style);
                else
                    apTextAttributesDialog(sx, sy, s.style);
                sample = true;
            }
            if (sample) {
                // Redraws the whole set, so the edited style shows at once.
                mdiDrawSamples(d);
            } else if (handle(code)) {
                // What a sub-dialog accepted is in general not undone by leaving this one, so the
                // button stops promising a cancel. The contour colour is the exception, put back
                // below.
                tkSetLabel(d.n, kCancelButton, "Close");
            }
            // Runs after swatches, samples and other controls, since a press may have been on a
            // check box that governs other controls.
            d.enableDependents();
        }
        // Follows every event, so the number keeps up with the bar.
        mdiShowOpacity(d.n, *d.opacity, &shown);
    });
    if (ok) {
        *d.useMaterialOpacity = opacityIndex == 0 ? 1 : 0;
    } else {
        // The styles' display flags are also bound to check boxes; both restores lead back to the
        // values on entry.
        for (std::size_t i = 0; i < d.samples.size(); ++i) dpCopyDisplayStyle(d.samples[i].style, &savedStyles[i]);
        tkRestoreBoundValues(d.n);
        *d.vectorColor = savedVectorColor;
        contourDrawColor = savedContourColor;
    }
    // Moves drawing off the dialog's canvases before its window closes.
    drSelectCanvas(0, -1);
    // Undoes a rename to "Close", so the next run starts with the usual label.
    tkSetLabel(d.n, kCancelButton, "Cancel");
    tkCloseWindow(d.n);
    return ok;
}

std::vector<StyleSample> mdi2DSamples() {
    Mesh2DDisplayOptions& o = mesh2DDisplay;
    return {{14, &o.nodes, 'p'},       {200, &o.elements, 'l'},      {16, &o.meshBoundary, 'l'},
            {15, &o.nodeNumbers, 't'}, {150, &o.elementNumbers, 't'}, {17, &o.nodalElevations, 't'},
            {20, &o.thinElements, 'l'}};
}

std::vector<StyleSample> mdi3DSamples() {
    Mesh3DDisplayOptions& o = mesh3DDisplay;
    return {{14, &o.nodes, 'p'}, {16, &o.meshShell, 'l'}, {15, &o.nodeNumbers, 't'}, {150, &o.elementNumbers, 't'}};
}

// Both dialogs use these ids: buttons 24, 3 and 4 open the fringe, contour and vector options and
// are usable only while boxes 25, 11 and 12 are checked.
void mdiEnableFringeContourVector(int n) {
    tkSetControlEnabled(n, 24, mdiChecked(n, 25));
    tkSetControlEnabled(n, 3, mdiChecked(n, 11));
    tkSetControlEnabled(n, 4, mdiChecked(n, 12));
}

void mdiEnable2DDependents() {
    tkSetControlsEnabled(k2D, 22, 23, mdiChecked(k2D, 8));
    mdiEnableFringeContourVector(k2D);
}

// Adds the shell angle, which follows the shell box 9, and the iso-surface button 5, which follows
// box 13.
void mdiEnable3DDependents() {
    tkSetControlsEnabled(k3D, 22, 23, mdiChecked(k3D, 8));
    tkSetControlEnabled(k3D, 242, mdiChecked(k3D, 9));
    tkSetControlEnabled(k3D, 243, mdiChecked(k3D, 9));
    tkSetControlEnabled(k3D, 5, mdiChecked(k3D, 13));
    mdiEnableFringeContourVector(k3D);
}

}  // namespace

void mdiPickColor(int window, int control, int sx, int sy, std::int32_t* color) {
    // Starts at the old colour, so a picker that leaves it alone counts as no change and neither
    // stores nor repaints.
    int chosen = *color;
    apColorPatternDialog(1, sx, sy, *color, &chosen);
    if (chosen == *color) return;
    *color = chosen;
    mdiFillSwatch(window, control, chosen);
}

void mdi2DMeshDisplaySamples() {
    // The null pointers and empty function make this descriptor fit for mdiDrawSamples only.
    MeshOptionsDialog d{k2D, mdi2DSamples(), &mesh2DDisplay.vectorColor, nullptr, nullptr, 244, {}};
    mdiDrawSamples(d);
}

void mdi3DMeshDisplaySamples() {
    MeshOptionsDialog d{k3D, mdi3DSamples(), &mesh3DDisplay.vectorColor, nullptr, nullptr, 246, {}};
    mdiDrawSamples(d);
}

void md2DMeshDisplayOptionsDialog(BYTE* cancelled) {
    Mesh2DDisplayOptions& o = mesh2DDisplay;
    tkFindWindow(k2D, 1, 1);
    tkBindCheck(k2D, 6, mdiFlag(&o.nodes.display));
    tkBindCheck(k2D, 8, mdiFlag(&o.elements.display));
    tkBindSelection(k2D, 21, &o.elementDisplayMethod);
    tkBindCheck(k2D, 80, mdiFlag(&o.displayElementMaterials));
    tkBindCheck(k2D, 9, mdiFlag(&o.meshBoundary.display));
    tkBindCheck(k2D, 7, mdiFlag(&o.nodeNumbers.display));
    tkBindCheck(k2D, 70, mdiFlag(&o.elementNumbers.display));
    tkBindCheck(k2D, 10, mdiFlag(&o.nodalElevations.display));
    tkBindCheck(k2D, 100, mdiFlag(&o.thinElements.display));
    // The fringe switch lives in the shared fringeOptions, so both dialogs show and change the
    // same value.
    tkBindCheck(k2D, 25, mdiFlag(&fringeOptions.displayFringes));
    tkBindCheck(k2D, 11, mdiFlag(&o.displayContours));
    tkBindCheck(k2D, 12, mdiFlag(&o.displayVectors));
    const MeshOptionsDialog d{k2D, mdi2DSamples(), &o.vectorColor, &o.useMaterialOpacity, &o.defaultOpacity, 244,
                              mdiEnable2DDependents};
    const bool ok = mdiRunMeshOptionsDialog(d, [](int code) { return mdiRunSubDialog(code, 0, 1); });
    // The pointer is optional; a null one simply gets no result.
    if (cancelled) *cancelled = ok ? 0 : 1;
}

void md3DMeshDisplayOptionsDialog(BYTE* cancelled) {
    Mesh3DDisplayOptions& o = mesh3DDisplay;
    // Kept to find out after OK whether the shell has to be rebuilt; the bar is bound to the
    // option itself.
    const double entryAngle = o.meshShellFeatureAngle;
    tkFindWindow(k3D, 1, 1);
    tkBindCheck(k3D, 6, mdiFlag(&o.nodes.display));
    tkBindCheck(k3D, 8, mdiFlag(&o.displayElements));
    // Method 2 (nothing drawn) has no button: no button is set, and it
    // stays unless the user picks one.
    std::int32_t method = elementDisplayMethod == 0 || elementDisplayMethod == 1 ? elementDisplayMethod : -1;
    // Binds a local, so the global method changes only after OK.
    tkBindSelection(k3D, 21, &method);
    tkBindCheck(k3D, 9, mdiFlag(&o.meshShell.display));
    tkSetRealLimits(k3D, 242, 0.0, 90.0);
    tkBindReal(k3D, 242, &o.meshShellFeatureAngle, 1);
    tkBindCheck(k3D, 7, mdiFlag(&o.nodeNumbers.display));
    tkBindCheck(k3D, 70, mdiFlag(&o.elementNumbers.display));
    tkBindCheck(k3D, 25, mdiFlag(&fringeOptions.displayFringes));
    tkBindCheck(k3D, 11, mdiFlag(&o.displayContours));
    tkBindCheck(k3D, 12, mdiFlag(&o.displayVectors));
    tkBindCheck(k3D, 13, mdiFlag(&o.displayIsosurfaces));
    // Unlike the 2D dialog, the opacity number comes from mesh3DOptions, while its switch is in
    // the display options.
    const MeshOptionsDialog d{k3D, mdi3DSamples(), &o.vectorColor, &o.useMaterialOpacity, &mesh3DOptions.defaultOpacity, 246,
                              mdiEnable3DDependents};
    const bool ok = mdiRunMeshOptionsDialog(d, [](int code) {
        if (code == 5) {
            // The iso-surface options need mesh nodes. Without them the user gets a warning, and
            // false leaves the Cancel label as it was.
            if (me3DMesh.nodes.first) return isIsoSurfaceOptionsDialog(1);
            gnMessage(mkWarning, "A 3D mesh must be initialized before entering the Iso-surface Options.");
            return false;
        }
        return mdiRunSubDialog(code, 0, 2);
    });
    // A method of 2 on entry gives -1 here and stays 2 after OK; picking the second button gives
    // 1, which is stored.
    if (ok && method >= 0) elementDisplayMethod = method;
    // The shell depends on the feature angle, so an unchanged angle keeps the existing one. After
    // a cancel the old angle is back and nothing is stale.
    if (ok && o.meshShellFeatureAngle != entryAngle) bd3DMeshShellValid = 0;
    if (cancelled) *cancelled = ok ? 0 : 1;
}

void mdConnectMeshDisplayDialogs() {
    GsSharedMenuHooks& m = gsSharedMenuHooks;
    m.displayOptions[3] = [] {
        BYTE cancelled = 1;
        md2DMeshDisplayOptionsDialog(&cancelled);
        // Marks the 2D lists stale whatever the outcome, whereas the 3D entry leaves invalidation
        // to its dialog.
        bd2DMeshListsValid = 0;
        return cancelled == 0;
    };
    m.displayOptions[6] = [] {
        BYTE cancelled = 1;
        md3DMeshDisplayOptionsDialog(&cancelled);
        return cancelled == 0;
    };
}

// The kriging option dialogs: Kriging Options, Search Options, Create
// Kriging Search Grid and Drift Coefficients.
#include <cmath>
#include <cstring>

#include "data/datasets/dataset.h"
#include "data/interp/kriging/kriging.h"
#include "ui/interp/kriging/kriging_ui.h"
#include "data/interp/scatter/scatter.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "ui/series/plot/plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

// The largest 32-bit signed value, so the counts have a lower limit but in effect no upper one.
constexpr int kMaxCount = 2147483647;

// The radio selection of each axis in the grid dialog (0 number of blocks,
// 1 block size); kept for the run.
std::int32_t gridSelection[3] = {0, 0, 0};


// The check box binding takes a signed byte while the settings hold unsigned ones; the pointer
// leads to the setting itself, so a tick changes it directly.
std::int8_t* flagOf(std::uint8_t* field) { return reinterpret_cast<std::int8_t*>(field); }

// Module 8 holds the 2D scatter sets and 11 the 3D ones. The result may be null when no set is
// active.
ScatterSet* activeSet(bool is2D) { return scListOfModule(is2D ? 8 : 11)->active; }

// The number of digits is chosen from the value at the time of binding, so the value must be set
// before this call.
void bindReal(int n, int id, double* value, double lo, double hi) {
    tkBindReal(n, id, value, tkExponentDigits(*value, 3));
    tkSetRealLimits(n, id, lo, hi);
}

void bindCount(int n, int id, std::int32_t* value, std::int32_t lo) {
    tkBindLong(n, id, value);
    tkSetLongLimits(n, id, lo, kMaxCount);
}

}  // namespace

// ---- Drift Coefficients ------------------------------------------------------------

bool ikiDriftDialog(bool is2D) {
    constexpr int n = 152;
    // Controls 4 to 12 stand for drift terms 0 to 8 in order.
    for (int t = 0; t < 9; ++t) tkBindCheck(n, 4 + t, flagOf(&krigingSettings.driftTerms[t]));
    // These are terms 2, 5, 7 and 8, which are greyed for 2D data.
    for (int id : {6, 9, 11, 12}) tkSetControlEnabled(n, id, !is2D);
    const bool ok = tkRunDialog(n, [](int) {});
    // The checks write into krigingSettings while the dialog runs, so Cancel has to put the old
    // values back.
    if (!ok) tkRestoreBoundValues(n);
    tkCloseWindow(n);
    return ok;
}

// ---- Create Kriging Search Grid -----------------------------------------------------

bool ikiSearchGridDialog(bool is2D) {
    constexpr int n = 151;
    KrigingSettings& k = krigingSettings;
    double bounds[6];
    ikiScatterBounds(is2D, bounds);
    // A mode of 1 keeps an axis's number of blocks, 0 its block size; the dialog opens with the
    // grid made from the counts.
    const int widen[3] = {1, 1, 1};
    ikiSetSearchGrid(widen, bounds);
    // Control ids by axis. The two radio buttons of a group follow its id, so group 80 has buttons
    // 81 and 82.
    static const int kBegin[3] = {5, 15, 25}, kEnd[3] = {7, 17, 27}, kCount[3] = {9, 19, 29},
                     kSize[3] = {50, 60, 70}, kGroup[3] = {80, 90, 100};
    for (int a = 0; a < 3; ++a) {
        // The bounds are begin and end pairs: axis 1 uses bounds[2] and bounds[3]. They are local,
        // so the window must be closed before this function returns.
        bindReal(n, kBegin[a], &bounds[2 * a], -1e37, 1e37);
        bindReal(n, kEnd[a], &bounds[2 * a + 1], -1e37, 1e37);
        bindCount(n, kCount[a], &k.searchGrid[a].blockCount, 1);
        bindReal(n, kSize[a], &k.searchGrid[a].blockSize, 0.0, 1e37);
        tkBindSelection(n, kGroup[a], &gridSelection[a]);
    }
    // Of an axis's count and size edits just the one chosen by its radio button is live. In 2D
    // both are off for the third axis.
    auto apply = [&] {
        for (int a = 0; a < 3; ++a) {
            const bool on = !(is2D && a == 2);
            tkSetControlEnabled(n, kCount[a], on && gridSelection[a] == 0);
            tkSetControlEnabled(n, kSize[a], on && gridSelection[a] == 1);
        }
        if (is2D)
            for (int id : {23, 25, 27, 100, 101, 102}) tkSetControlEnabled(n, id, false);
    };
    apply();
    bool ok = false;
    for (;;) {
        ok = tkRunDialog(n, [&](int code) {
            // Button 92, for example, gives axis 1 the selection 92 - 90 - 1 = 1, block size.
            for (int a = 0; a < 3; ++a)
                if (code == kGroup[a] + 1 || code == kGroup[a] + 2) gridSelection[a] = code - kGroup[a] - 1;
            apply();
        });
        if (!ok) break;
        // A zero block size cannot make the grid.
        bool refused = false;
        // Axes set by number of blocks are not checked, nor is the third axis in 2D. The negated
        // comparison refuses a NaN as well as zero.
        for (int a = 0; a < (is2D ? 2 : 3); ++a)
            if (gridSelection[a] == 1 && !(k.searchGrid[a].blockSize > 0.0)) refused = true;
        if (!refused) break;
        gnMessage(mkWarning, "The block size must be greater than 0!");
    }
    if (!ok) tkRestoreBoundValues(n);
    // Both ways the grid is made again from the Begin and End shown.
    int modes[3];
    // The radio selection and the grid mode run opposite ways: selection 0, number of blocks, is
    // mode 1.
    for (int a = 0; a < 3; ++a) modes[a] = gridSelection[a] == 0 ? 1 : 0;
    ikiSetSearchGrid(modes, bounds);
    tkCloseWindow(n);
    return ok;
}

// ---- Search Options ------------------------------------------------------------------

bool ikiSearchOptionsDialog(bool is2D) {
    constexpr int n = 218;
    KrigingSettings& k = krigingSettings;
    bindReal(n, 6, &k.searchAzimuth, 0.0, 360.0);
    bindReal(n, 7, &k.searchDip, 0.0, 360.0);
    bindReal(n, 8, &k.searchPlunge, 0.0, 360.0);
    bindReal(n, 9, &k.searchAnisotropy1, 0.0, 1e37);
    bindReal(n, 10, &k.searchAnisotropy2, 0.0, 1e37);
    bindCount(n, 11, &k.minPoints, 1);
    bindCount(n, 12, &k.maxPoints, 1);
    bindReal(n, 13, &k.searchRadius, 0.0, 1e37);
    tkBindLong(n, 14, &k.maxPerOctant);
    // Unlike the minimum and maximum number of points, this count may be 0.
    tkSetLongLimits(n, 14, 0, kMaxCount);
    for (int id : {8, 10, 14, 24, 25}) tkSetControlEnabled(n, id, !is2D);
    bool committed = false;
    const bool ok = tkRunDialog(n, [&](int code) {
        // A confirmed search grid is not undone by leaving this dialog, so the button turns from
        // Cancel to Close and the result will be true.
        if (code == 15 && ikiSearchGridDialog(is2D)) {
            committed = true;
            tkSetLabel(n, 2, "Close");
        }
    });
    // Once the grid was confirmed, the edits made in this dialog stay too, even when it is left by
    // Close.
    if (!ok && !committed) tkRestoreBoundValues(n);
    // The label is put back so that the next opening starts with Cancel.
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    return ok || committed;
}

// ---- Kriging Options -----------------------------------------------------------------

namespace {

// The preview: the variograms of the current model in a plot of its own,
// or a note that there are none.
PlotFrame previewPlot;

// Draws into canvas 16 of the options dialog, then makes the canvas that was current on entry
// current again.
void drawPreview() {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    const KrigingData* data = currentKrigingData;
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, 122, 16);
    if (data && data->samplevariograms) {
        ikiSetupVariogramPlot(false, data, &previewPlot, 122, 16);
        // The small preview goes without axis titles; its frame lies 15 units inside the canvas,
        // so a width of 200 gives 15 to 185.
        previewPlot.xTitle[0] = previewPlot.yTitle[0] = '\0';
        rdSelectCanvas(122, 16);
        rdSetWindowBackground(krigingSettings.plotBackground, 122, 16);
        rdClearCanvas();
        previewPlot.left = 15, previewPlot.top = 15;
        previewPlot.right = w - 15, previewPlot.bottom = h - 15;
        const DisplayStyle* line = data->nestedStructures ? &data->nestedStructures->lineStyle : nullptr;
        // A fixed symbol size of 5 replaces the variograms' own sizes here.
        ikiDrawVariogramPlot(data, &previewPlot, line, 5);
    } else {
        drSelectCanvas(122, 16);
        drSetWindowBackground(0, 122, 16);
        drClearCanvas();
        drDrawTextInColor("No Current Variograms", w / 2, h / 2, 0, 1, 1);
        drFlush();
    }
    if (window >= 0) drSelectCanvas(window, control);
}

}  // namespace

bool ikKrigingOptionsDialog(bool is2D) {
    constexpr int n = 122;
    KrigingSettings& k = krigingSettings;
    // The effective limits are what the two edits show and change. Without a cutoff they are
    // opened to -1e15 and 1e15, and the user's range stays in cutoffMin and cutoffMax.
    k.effectiveMin = k.useCutoff ? k.cutoffMin : -1e15;
    k.effectiveMax = k.useCutoff ? k.cutoffMax : 1e15;
    ScatterSet* set = activeSet(is2D);
    if (!set) {
        gnMessage(mkWarning, "There is no active dataset!");
        return false;
    }
    DataSet* data = set->vertices.scalarDataSets.active;
    if (!data || !data->activeTimeStep) {
        gnMessage(mkWarning, "There is no function defined for this dataset!");
        return false;
    }
    DataSetTimeStep* step = data->activeTimeStep;
    // The first opening for a time step makes its kriging record, which stays with the step even
    // after Cancel. The variogram editor and the preview reach it through currentKrigingData.
    if (!step->variograms) {
        step->variograms = ikNewKrigingDataType();
        if (!step->variograms) return false;
    }
    currentKrigingData = step->variograms;

    double bounds[6];
    ikiScatterBounds(is2D, bounds);
    // The block counts start from 10 at each opening, whatever was set before; 2D data get a
    // single layer of size 1.
    k.searchGrid[0].blockCount = 10;
    k.searchGrid[1].blockCount = 10;
    k.searchGrid[2].blockCount = is2D ? 1 : 10;
    if (is2D) k.searchGrid[2].blockSize = 1.0;
    const int modes[3] = {1, 1, 1};
    ikiSetSearchGrid(modes, bounds);
    const double diagonal = ikiScatterDiagonal(is2D);
    // The radius grows to the extent of the data but is not reduced: with a diagonal of 500, a
    // radius of 200 becomes 500 and one of 800 stays.
    if (diagonal > k.searchRadius) k.searchRadius = diagonal;

    tkBindSelection(n, 57, &k.krigingType);
    tkBindSelection(n, 61, &k.outputMode);
    tkBindCheck(n, 5, flagOf(&k.useCutoff));
    tkBindReal(n, 6, &k.effectiveMin, 3);
    tkBindReal(n, 7, &k.effectiveMax, 3);
    bindReal(n, 13, &k.defaultValue, -1e37, 1e37);
    auto apply = [&] {
        // The drift button is live for kriging type 1 alone.
        tkSetControlEnabled(n, 60, k.krigingType == 1);
        for (int id : {6, 7, 8, 9}) tkSetControlEnabled(n, id, k.useCutoff != 0);
    };
    apply();
    drawPreview();
    bool committed = false;
    // A confirmed sub-dialog cannot be taken back from here, so this notes it for the return value
    // and relabels Cancel.
    auto changed = [&](bool result) {
        if (!result) return;
        committed = true;
        tkSetLabel(n, 2, "Close");
    };
    const bool ok = tkRunDialog(n, [&](int code) {
        switch (code) {
        case 5: {
            std::int8_t on = 0;
            tkGetCheck(n, 5, &on);
            if (on) {
                k.useCutoff = 1;
                k.effectiveMin = k.cutoffMin;
                k.effectiveMax = k.cutoffMax;
            } else {
                // Switching the cutoff off saves the typed range before the edits are opened wide.
                // With 2 and 50 typed, they then show -1e15 and 1e15, and a new tick brings 2 and
                // 50 back.
                double lo = k.effectiveMin, hi = k.effectiveMax;
                tkGetReal(n, 6, &lo);
                tkGetReal(n, 7, &hi);
                k.useCutoff = 0;
                k.cutoffMin = lo;
                k.cutoffMax = hi;
                k.effectiveMin = -1e15;
                k.effectiveMax = 1e15;
            }
            // The edits are set explicitly because the limits were changed in code, with digits
            // suited to the new size.
            tkSetReal(n, 6, k.effectiveMin, tkExponentDigits(k.effectiveMin, 3));
            tkSetReal(n, 7, k.effectiveMax, tkExponentDigits(k.effectiveMax, 3));
            break;
        }
        case 58: k.krigingType = 0; break;
        case 59: k.krigingType = 1; break;
        case 62: k.outputMode = 0; break;
        case 63: k.outputMode = 1; break;
        case 60: changed(ikiDriftDialog(is2D)); break;
        case 14: changed(ikiSearchOptionsDialog(is2D)); break;
        case 16:
        case 64:
            changed(ikiVariogramEditorDialog(is2D));
            // The preview is drawn again after Cancel in the editor as well as after OK.
            drawPreview();
            break;
        case EV_DIALOG_REDRAW: drawPreview(); break;
        default: break;
        }
        apply();
    });
    // This takes back the dialog's own controls; what a sub-dialog confirmed is kept, and the
    // result is then still true.
    if (!ok) tkRestoreBoundValues(n);
    tkSetLabel(n, 2, "Cancel");
    tkCloseWindow(n);
    // Without a cutoff the effective limits are the wide ones and must not overwrite the saved
    // range.
    if (k.useCutoff) {
        k.cutoffMin = k.effectiveMin;
        k.cutoffMax = k.effectiveMax;
    }
    return ok || committed;
}

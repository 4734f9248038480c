/*
 * Runs the dialog that turns the selected grid cells into starting particles.
 * mpGenerateStartingPoints gathers the cells, binds the controls to a GenerateWork on its stack
 * and runs the dialog loop, which passes event codes to handle. The bound controls change the
 * work's fields directly, so handle finds out what changed by comparing those fields with the
 * copies of what was last shown. Particles are generated only when the dialog is accepted, from
 * the settings and release times held in the work.
 */
#include "ui/models/modpath/starting/generate_particles_dialog.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "data/grid/grid.h"
#include "ui/models/femwater/dialogs/time_table.h"
#include "ui/models/modpath/display/starting_display.h"
#include "data/models/modpath/modpath_data.h"
#include "ui/models/modpath/starting/release_times_dialog.h"
#include "render/style/draw_calls.h"
#include "ui/select/selection/grid_selection.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kGenerateParticlesDialog = kMpGenerateParticlesDialog;
// Control numbers of the dialog. The cell controls (9 to 21) and face controls (22 to 75) are
// switched as whole ranges, so a control numbered inside a range follows its group.
enum : int {
    kMethod = 5,
    kWaterTable = 8,
    kCellFirst = 9,
    kCellLast = 21,
    kFaceFirst = 22,
    kFaceLast = 75,
    kFace6Label = 73,
    kFace6NXLabel = 74,
    kFace6NYLabel = 75,
    kEditTimes = 79,
    kReleaseMode = 88,
    kTime = 91,
    kTimeLabel = 92,
    kQuasi3D = 94,
};
enum : std::int32_t { kSingle = 0, kMultiple = 1 };

// A count's edit, its increasing and decreasing arrows, its setting and
// its range.
struct Count {
    int edit, up, down;
    // A pointer to member, so that one constant table serves whichever GenerateWork is passed in.
    std::int32_t MpGenerationSettings::*value;
    std::int32_t minimum, maximum;
};
using S = MpGenerationSettings;
// The first row reads: edit 10 shows nx, arrow 16 raises it, arrow 17 lowers it, within 1 to 10. A
// cell count cannot fall below 1, whereas the face counts below may be 0.
constexpr Count kCellCounts[] = {{10, 16, 17, &S::nx, 1, 10}, {12, 18, 19, &S::ny, 1, 10}, {14, 20, 21, &S::nz, 1, 10}};
constexpr Count kFaceCounts[] = {
    {25, 23, 24, &S::face1NY, 0, 10}, {29, 27, 28, &S::face1NZ, 0, 10}, {61, 49, 50, &S::face2NY, 0, 10},
    {62, 51, 52, &S::face2NZ, 0, 10}, {35, 31, 32, &S::face3NX, 0, 10}, {36, 33, 34, &S::face3NZ, 0, 10},
    {63, 53, 54, &S::face4NX, 0, 10}, {64, 55, 56, &S::face4NZ, 0, 10}, {44, 40, 41, &S::face5NX, 0, 10},
    {45, 42, 43, &S::face5NY, 0, 10}, {65, 57, 58, &S::face6NX, 0, 10}, {66, 59, 60, &S::face6NY, 0, 10}};
// These are the face6NX and face6NY rows, the last two of the table; reordering kFaceCounts means
// changing them too.
constexpr int kFace6Counts[] = {10, 11};  // indexes into kFaceCounts

struct GenerateWork {
    MpGenerationSettings s;
    // The settings the preview was last drawn with; they mean something only once everDrawn is
    // set.
    MpGenerationSettings drawn;
    bool everDrawn = false;
    bool bottomLayer = false;  // a selected cell lies in the bottom layer
    bool backward = false;
    GenerationMethod shownMethod = kDistributeInCell;
    std::int8_t shownQuasi3D = 0;
    std::int32_t releaseMode = kSingle;
    std::int32_t shownReleaseMode = kSingle;
    // The edit is bound to `single`, not to the list: the time table may
    // replace the list's storage or empty it while the dialog is open.
    double single = 0.0;
    std::vector<double> times;
    int timeCount = 0;
};

// Greys out the arrow that would leave the range: with nx at 1 only the increasing arrow works, at
// 10 only the decreasing one.
void showArrows(const GenerateWork& w, const Count& c) {
    const std::int32_t v = w.s.*c.value;
    tkSetControlEnabled(kGenerateParticlesDialog, c.up, v < c.maximum);
    tkSetControlEnabled(kGenerateParticlesDialog, c.down, v > c.minimum);
}

void showCellArrows(const GenerateWork& w) {
    for (const Count& c : kCellCounts) showArrows(w, c);
}
void showFaceArrows(const GenerateWork& w) {
    for (const Count& c : kFaceCounts) showArrows(w, c);
}
void showFace6Arrows(const GenerateWork& w) {
    for (int n : kFace6Counts) showArrows(w, kFaceCounts[n]);
}

// The groups each method uses; the quasi-3D box only where it means
// something and no selected cell lies in the bottom layer.
void showMethod(const GenerateWork& w) {
    // In each case the ranges are switched before the arrows are shown. Enabling a range also
    // enables its arrows, so the other order would leave an arrow live at its limit.
    switch (w.s.method) {
        case kDistributeOnFaces:
            tkEnableControls(kGenerateParticlesDialog, kFaceFirst, kFaceLast);
            tkDisableControls(kGenerateParticlesDialog, kCellFirst, kCellLast);
            showFaceArrows(w);
            tkSetControlEnabled(kGenerateParticlesDialog, kQuasi3D, !w.bottomLayer);
            break;
        case kDistributeOnWaterTable:
            tkDisableControls(kGenerateParticlesDialog, kCellFirst, kCellLast);
            tkDisableControls(kGenerateParticlesDialog, kFaceFirst, kFaceLast);
            // The water table method borrows the face 6 counts: 65 and 66 are their edits, and
            // their arrows follow in showFace6Arrows. This must come after the whole face range is
            // disabled.
            for (int id : {int(kFace6Label), int(kFace6NXLabel), int(kFace6NYLabel), 65, 66}) tkEnableControl(kGenerateParticlesDialog, id);
            showFace6Arrows(w);
            tkDisableControl(kGenerateParticlesDialog, kQuasi3D);
            break;
        default:
            tkDisableControls(kGenerateParticlesDialog, kFaceFirst, kFaceLast);
            tkEnableControls(kGenerateParticlesDialog, kCellFirst, kCellLast);
            showCellArrows(w);
            tkSetControlEnabled(kGenerateParticlesDialog, kQuasi3D, !w.bottomLayer);
            break;
    }
}

// The arrows of whichever counts are in use, after a count changed.
void showUsedArrows(const GenerateWork& w) {
    switch (w.s.method) {
        case kDistributeOnFaces: showFaceArrows(w); break;
        case kDistributeOnWaterTable: showFace6Arrows(w); break;
        default: showCellArrows(w); break;
    }
}

void showReleaseMode(const GenerateWork& w) {
    // Particles tracked backward all start at time 0.
    const bool forward = !w.backward;
    // The time edit and the button for the time list exclude each other, and tracking backward
    // disables both along with the mode choice.
    const bool single = w.releaseMode == kSingle;
    tkSetControlsEnabled(kGenerateParticlesDialog, kReleaseMode, kReleaseMode + 2, forward);
    tkSetControlEnabled(kGenerateParticlesDialog, kTime, forward && single);
    tkSetControlEnabled(kGenerateParticlesDialog, kTimeLabel, forward && single);
    tkSetControlEnabled(kGenerateParticlesDialog, kEditTimes, forward && !single);
}

void makeSingle(GenerateWork* w) {
    // The edit is written as well as the variable bound to it, so that both hold the time kept
    // from the list.
    w->single = mpiKeepFirstReleaseTime(&w->times, &w->timeCount);
    tkSetReal(kGenerateParticlesDialog, kTime, w->single, 1);
}

// An arrow press: one step within the count's range.
bool stepCount(GenerateWork* w, int code) {
    // Returns true when the code is one of this count's arrows, even if the value is already at
    // its limit. Arrow 16 with nx at 10 changes nothing but still ends the search.
    auto step = [w, code](const Count& c) {
        std::int32_t& v = w->s.*c.value;
        if (code == c.up && v < c.maximum)
            ++v;
        else if (code == c.down && v > c.minimum)
            --v;
        else
            return code == c.up || code == c.down;
        tkSetLong(kGenerateParticlesDialog, c.edit, v);
        return true;
    };
    for (const Count& c : kCellCounts)
        if (step(c)) return true;
    for (const Count& c : kFaceCounts)
        if (step(c)) return true;
    return false;
}

void handle(GenerateWork* w, int code) {
    switch (code) {
        case EV_DIALOG_REDRAW:
            // A redraw repaints both pictures whatever has changed and returns at once, since no
            // setting can have changed with it.
            mpiDrawFaceLegend();
            mpiDrawParticlePreview(w->s);
            w->drawn = w->s;
            w->everDrawn = true;
            return;
        case kEditTimes:
            fwSpreadsheetOptionsDialog(w->times, w->timeCount);
            // Brings the list's length in line with the count the time table left: a count of 0 or
            // less empties it, and a count beyond the stored times is filled up with zeros.
            w->times.resize(static_cast<std::size_t>(w->timeCount > 0 ? w->timeCount : 0), 0.0);
            break;
        default: stepCount(w, code); break;
    }
    // A count typed into its edit reaches its setting through the binding;
    // either way the arrows follow the counts.
    showUsedArrows(*w);
    if (w->s.method != w->shownMethod) {
        w->shownMethod = w->s.method;
        showMethod(*w);
    }
    // The water table choice is open only while the quasi-3D box is clear.
    if (w->s.quasi3D != w->shownQuasi3D) {
        w->shownQuasi3D = w->s.quasi3D;
        tkSetControlEnabled(kGenerateParticlesDialog, kWaterTable, w->s.quasi3D == 0);
    }
    if (w->releaseMode != w->shownReleaseMode) {
        w->shownReleaseMode = w->releaseMode;
        // The time is settled before showReleaseMode enables its edit.
        if (w->releaseMode == kSingle) makeSingle(w);
        showReleaseMode(*w);
    }
    // Nothing is redrawn before the first redraw event, nor when the settings equal those last
    // drawn. Release times lie outside these settings, so editing them leaves the preview alone.
    if (w->everDrawn && !(w->s == w->drawn)) {
        mpiDrawParticlePreview(w->s);
        w->drawn = w->s;
    }
}

// The controls are given addresses inside the work, which must therefore stay in place until the
// dialog has ended.
void bind(GenerateWork* w) {
    tkBindSelection(kGenerateParticlesDialog, kMethod, &w->s.method);
    tkBindCheck(kGenerateParticlesDialog, kQuasi3D, &w->s.quasi3D);
    for (const Count& c : kCellCounts) {
        tkBindLong(kGenerateParticlesDialog, c.edit, &(w->s.*c.value));
        tkSetLongLimits(kGenerateParticlesDialog, c.edit, c.minimum, c.maximum);
    }
    for (const Count& c : kFaceCounts) {
        tkBindLong(kGenerateParticlesDialog, c.edit, &(w->s.*c.value));
        tkSetLongLimits(kGenerateParticlesDialog, c.edit, c.minimum, c.maximum);
    }
    tkBindSelection(kGenerateParticlesDialog, kReleaseMode, &w->releaseMode);
    tkBindReal(kGenerateParticlesDialog, kTime, &w->single, 1);
    tkSetRealLimits(kGenerateParticlesDialog, kTime, 0.0, 1e37);
}

// The selected cells of the 3D grid as an owned array; empty when none (or
// when the grid's selection is of nodes, which hold no particles).
std::vector<GridCell*> selectedCells() {
    GridCell** cells = nullptr;
    GridNode** nodes = nullptr;
    const int count = seGetSelectedGridCells(&cells, &nodes);
    std::vector<GridCell*> out;
    // Only the pointers are copied; the two arrays are freed below, while the cells themselves are
    // left alone.
    if (cells && count > 0) out.assign(cells, cells + count);
    std::free(cells);
    std::free(nodes);
    return out;
}

}  // namespace

void mpGenerateStartingPoints() {
    std::vector<GridCell*> cells;
    try {
        cells = selectedCells();
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mpGenerateStartingPoints");
        return;
    }
    // Checked before any window is opened, so an empty selection costs only a beep and a message.
    if (cells.empty()) {
        tkBeep();
        gnMessage(mkWarning, "Must first select a cell(s) to generate particles");
        return;
    }
    GenerateWork w;
    try {
        // One release at time 0, in agreement with the count of 1 and the initial value of
        // `single`.
        w.times.assign(1, 0.0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mpGenerateStartingPoints");
        return;
    }
    w.timeCount = 1;
    // Without general options the particles count as tracked forward.
    w.backward = mpGeneralOptions && mpGeneralOptions->trackBackward != 0;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Layers are numbered down to nk: in a grid of 3 layers, one selected cell with k = 3 is
    // enough to disable the quasi-3D box.
    for (const GridCell* c : cells)
        if (c && c->k == nk) w.bottomLayer = true;

    tkFindWindow(kGenerateParticlesDialog, 1, 1);
    bind(&w);
    // Enabled to match shownQuasi3D, which starts at 0; if the box starts checked, the first event
    // other than a redraw finds the difference and disables it.
    tkEnableControl(kGenerateParticlesDialog, kWaterTable);
    showMethod(w);
    showReleaseMode(w);
    const bool ok = tkRunDialog(kGenerateParticlesDialog, [&](int code) { handle(&w, code); });
    if (ok) {
        // Both cases reduce the list to one time. Backward tracking wins over the release mode and
        // uses 0, whatever the edit or the list holds.
        if (w.releaseMode == kSingle || w.backward) {
            if (!w.backward) tkGetReal(kGenerateParticlesDialog, kTime, &w.single);
            w.times.assign(1, w.backward ? 0.0 : w.single);
            w.timeCount = 1;
        }
        // The size of the list is what gets passed on as the number of release times, so it must
        // equal timeCount.
        w.times.resize(static_cast<std::size_t>(w.timeCount > 0 ? w.timeCount : 0), 0.0);
        const MpGenerationSettings& s = w.s;
        mpiGenerateParticlesInCells(s.quasi3D != 0, s.method, s.nx, s.ny, s.nz, s.face1NY, s.face1NZ, s.face2NY,
                                    s.face2NZ, s.face3NX, s.face3NZ, s.face4NX, s.face4NZ, s.face5NX, s.face5NY,
                                    s.face6NX, s.face6NY, static_cast<int>(w.times.size()), w.times.data(),
                                    static_cast<int>(cells.size()), cells.data());
    }
    // Closed whether the dialog was accepted or cancelled, and before the scene is drawn on.
    tkCloseWindow(kGenerateParticlesDialog);
    if (ok && mpStartingParticlesShown()) {
        rdSelectCanvas(0, -1);
        mpDrawStartingParticles();
    }
}

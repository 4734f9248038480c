// The "Create Finite Difference Grid" dialog and the creation command that
// runs it.
#include <cmath>
#include <cstdio>

#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_create_dialog.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_frame.h"
#include "data/grid/grid_internal.h"
#include "ui/grid/map/grid_map_source.h"
#include "data/interp/scatter/scatter.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using namespace gdi;

namespace {

// Asks for the extent, axes and cell sizes of a new 2D or 3D grid and then replaces the old grid.
// The dialog's number fields are bound directly to the shared defaults in fdCreateGridDefaults,
// while grid type, senses and axes live in a local state until OK. OK validates, writes the type
// and axis codes into the grid's header and copies the numbers out for the build. The creation
// command then asks a 2D grid for its third coordinate, and deletes and builds only after that.
// Since the header changes before that last question, the command remembers the old codes and
// restores them if it is cancelled.
constexpr int kGridCreateDialog = kCreateGridDialog;
constexpr int kTypeGroup = 3;
constexpr int kAngleEdit = 41;
// Direction d (0 I, 1 J, 2 K): sense group 10(d+1), axis group 10(d+1) + 3,
// its buttons + 4..6, its label + 8.
int senseGroup(int d) { return 10 * (d + 1); }
int axisGroup(int d) { return 10 * (d + 1) + 3; }
int panel(int a) { return gridDialogPanel(a); }

char letter(int axis) { return static_cast<char>('X' + axis); }

using DialogState = GridDialogState;

// These accessors pick a member by axis, 0 for X, 1 for Y and otherwise Z, and return its address
// so that it can be bound to a field as well as read and written.
double* originOf(GridCreationParams& d, int a) { return a == 0 ? &d.originX : a == 1 ? &d.originY : &d.originZ; }
double* lengthOf(GridCreationParams& d, int a) { return a == 0 ? &d.lengthX : a == 1 ? &d.lengthY : &d.lengthZ; }
double* biasOf(GridCreationParams& d, int a) { return a == 0 ? &d.biasX : a == 1 ? &d.biasY : &d.biasZ; }
double* baseOf(GridCreationParams& d, int a) { return a == 0 ? &d.baseX : a == 1 ? &d.baseY : &d.baseZ; }
double* limitOf(GridCreationParams& d, int a) { return a == 0 ? &d.limitX : a == 1 ? &d.limitY : &d.limitZ; }
std::int32_t* cellsOf(GridCreationParams& d, int a) {
    return a == 0 ? &d.numCellsX : a == 1 ? &d.numCellsY : &d.numCellsZ;
}
std::int32_t* useBaseOf(GridCreationParams& d, int a) {
    return a == 0 ? &d.useBaseX : a == 1 ? &d.useBaseY : &d.useBaseZ;
}
bool usesBase(const GridCreationParams& d, int a) {
    return (a == 0 ? d.useBaseX : a == 1 ? d.useBaseY : d.useBaseZ) != 0;
}

int outOfPlane(const DialogState& s) { return gridDialogOutOfPlane(s); }

void applyPanels(const DialogState& s) {
    for (int a = 0; a < 3; ++a) applyGridDialogPanel(s, fdCreateGridDefaults, a);
}

// Choosing an axis another direction uses moves that direction to the axis
// neither of the two others uses.
void chooseAxis(DialogState& s, int d, int axis) {
    static const int order[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    const int directions = s.want2D ? 2 : 3;
    s.axis[d] = axis;
    for (int o : order[d]) {
        if (o >= directions || s.axis[o] != axis) continue;
        const int third = 3 - d - o;
        // A 2D grid has no third direction to respect, so -1 rules nothing out and the displaced
        // direction takes the first axis other than the chosen one.
        const int otherAxis = third < directions ? s.axis[third] : (s.want2D ? -1 : s.axis[third]);
        for (int free = 0; free < 3; ++free)
            if (free != axis && free != otherAxis) {
                s.axis[o] = free;
                break;
            }
        break;
    }
    // Shows all three groups again, as a direction the user did not touch may have moved.
    for (int e = 0; e < 3; ++e) tkSetSelection(kGridCreateDialog, axisGroup(e), s.axis[e]);
}

}  // namespace

namespace gdi {

GridDialogState gridDialogStateOf(const GridHeader& g, bool want2D) {
    GridDialogState s;
    s.want2D = want2D;
    s.type = g.type == 1 ? 1 : 0;
    const int codes[3] = {g.codeI, g.codeJ, want2D ? 3 : g.codeK};
    for (int e = 0; e < 3; ++e) {
        s.sense[e] = codes[e] < 0 ? 1 : 0;
        s.axis[e] = validAxis(codes[e]) ? axisOf(codes[e]) - 1 : e;
    }
    return s;
}

// The state is bound by address and must outlive the open window.
void bindGridDialogDirections(GridDialogState& s) {
    tkBindSelection(kGridCreateDialog, kTypeGroup, &s.type);
    for (int e = 0; e < 3; ++e) {
        tkBindSelection(kGridCreateDialog, senseGroup(e), &s.sense[e]);
        tkBindSelection(kGridCreateDialog, axisGroup(e), &s.axis[e]);
    }
    // The pictures of the directions; a 2D grid has no K.
    const int pictures[3] = {s.want2D ? 78 : 89, s.want2D ? 79 : 90, s.want2D ? 0 : 91};
    for (int e = 0; e < 3; ++e)
        if (pictures[e]) tkSetIconBitmap(kGridCreateDialog, senseGroup(e) + 7, pictures[e], 0, 0, 0);
    // Switches off the whole K block, controls 30 to 38.
    if (s.want2D) {
        for (int id = senseGroup(2); id <= senseGroup(2) + 8; ++id) tkDisableControl(kGridCreateDialog, id);
    }
}

// Points that all share one x give an extent of 0, and the fallback is used instead: 0 with a
// fallback of 50 gives 50. If neither is finite and at least the field minimum, the result is 1.
// NaN fails the comparison and is refused too.
double gridDialogStartLength(double extent, double fallback) {
    if (extent >= kGridFieldMinimum && std::isfinite(extent)) return extent;
    return fallback >= kGridFieldMinimum && std::isfinite(fallback) ? fallback : 1.0;
}

void bindGridDialogPanels(GridCreationParams& d) {
    for (int a = 0; a < 3; ++a) {
        const int p = panel(a);
        tkBindReal(kGridCreateDialog, p + 2, originOf(d, a), 3);
        tkBindReal(kGridCreateDialog, p + 4, lengthOf(d, a), 3);
        tkSetRealLimits(kGridCreateDialog, p + 4, kGridFieldMinimum, 1e37);
        tkBindReal(kGridCreateDialog, p + 6, biasOf(d, a), 3);
        tkSetRealLimits(kGridCreateDialog, p + 6, kGridFieldMinimum, 1e37);
        tkBindSelection(kGridCreateDialog, p + 7, useBaseOf(d, a));
        tkBindLong(kGridCreateDialog, p + 10, cellsOf(d, a));
        tkSetLongLimits(kGridCreateDialog, p + 10, 1, 2147483647);
        tkBindReal(kGridCreateDialog, p + 11, baseOf(d, a), 3);
        tkSetRealLimits(kGridCreateDialog, p + 11, kGridFieldMinimum, 1e37);
        // The limit size has no range here, so zero or a negative number can be typed; validate
        // refuses it when the axis uses base and limit sizes.
        tkBindReal(kGridCreateDialog, p + 13, limitOf(d, a), 3);
    }
    tkBindReal(kGridCreateDialog, kAngleEdit, &d.angle, 3);
}

int gridDialogOutOfPlane(const GridDialogState& s) { return s.want2D ? 3 - s.axis[0] - s.axis[1] : -1; }

void gridDialogEnable(int id, bool on) {
    if (on)
        tkEnableControl(kGridCreateDialog, id);
    else
        tkDisableControl(kGridCreateDialog, id);
}

// One axis panel: enabled as a whole, and within it either the number of
// cells or the base and limit sizes, the focus moving off a field that goes.
void applyGridDialogPanel(const GridDialogState& s, const GridCreationParams& d, int a) {
    const int p = panel(a);
    const bool on = a != outOfPlane(s);
    const bool base = usesBase(d, a);
    const int focus = tkGetFocusControl(kGridCreateDialog);
    // The focus moves to the field that takes over before the old one is disabled below.
    if (on && base && focus == p + 10) tkSetFocusEdit(kGridCreateDialog, p + 11);
    if (on && !base && (focus == p + 11 || focus == p + 13)) tkSetFocusEdit(kGridCreateDialog, p + 10);
    for (int id = p; id <= p + 9; ++id) gridDialogEnable(id, on);
    gridDialogEnable(p + 10, on && !base);
    gridDialogEnable(p + 11, on && base);
    gridDialogEnable(p + 12, on && base);
    gridDialogEnable(p + 13, on && base);
}

// Returns true only if an axis button was pressed. For J the buttons are 24 to 26, so code 25
// gives 25 - 23 - 1 = 1, the Y axis.
bool gridDialogAxisEvent(GridDialogState& s, int code) {
    for (int e = 0; e < 3; ++e)
        if (code >= axisGroup(e) + 1 && code <= axisGroup(e) + 3) {
            chooseAxis(s, e, code - axisGroup(e) - 1);
            return true;
        }
    return false;
}

// The reverse of gridDialogStateOf: sense 1 with axis 2 is stored as -3. A 2D grid's codeK is left
// alone.
void storeGridDialogCodes(const GridDialogState& s, GridHeader& g) {
    g.type = s.type;
    g.codeI = (s.sense[0] ? -1 : 1) * (s.axis[0] + 1);
    g.codeJ = (s.sense[1] ? -1 : 1) * (s.axis[1] + 1);
    if (!s.want2D) g.codeK = (s.sense[2] ? -1 : 1) * (s.axis[2] + 1);
}

int waitGridDialogEvent() {
    int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
    int n = kGridCreateDialog;
    return tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
}

}  // namespace gdi

namespace {

bool validate(DialogState& s) {
    GridCreationParams& d = fdCreateGridDefaults;
    bool pass[3] = {true, true, true};
    // A spanned axis of no length would give cells of no size.
    for (int a = 0; a < 3; ++a)
        if (a == outOfPlane(s) ? *lengthOf(d, a) < 0.0 : !(*lengthOf(d, a) > 0.0)) {
            char text[80];
            std::snprintf(text, sizeof text, "The %c-dimension should be greater than 0.", letter(a));
            gnMessage(mkWarning, text);
            pass[a] = false;
            // One message about a length is enough; the checks of the cell sizes still follow.
            break;
        }
    for (int a = 0; a < 3; ++a) {
        if (!*useBaseOf(d, a)) continue;
        // A limit of 0 or less would never end the growth of the cells.
        if (!(*limitOf(d, a) > 0.0)) {
            char text[120];
            std::snprintf(text, sizeof text, "The limit cell size in the %c-dimension must be greater than 0.",
                          letter(a));
            gnMessage(mkWarning, text);
            pass[a] = false;
            continue;
        }
        pass[a] = fdiCheckBiasSizes(letter(a), *lengthOf(d, a), *biasOf(d, a), *baseOf(d, a), *limitOf(d, a));
    }
    // The cell count matters only for an axis that the grid spans and that does not take its cells
    // from base and limit sizes.
    for (int a = 0; a < 3; ++a)
        if (pass[a] && a != outOfPlane(s) && !*useBaseOf(d, a) && !fdiCheckCellCount(letter(a), *cellsOf(d, a)))
            pass[a] = false;
    return pass[0] && pass[1] && pass[2];
}

}  // namespace

// From a bias of 1.0 the limit is an upper bound on the cell size, below 1.0 a lower one. Length
// 100, bias 1.2, base 10 and limit 25 pass, as 10 is at most 50 and at most 25; with bias 0.8,
// base 30 and limit 5 pass. Equal sizes are accepted. Both messages of a branch can appear, and
// the negated comparisons make NaN fail.
bool fdiCheckBiasSizes(char axis, double length, double bias, double base, double limit) {
    bool ok = true;
    char text[160];
    auto warn = [&](const char* format) {
        std::snprintf(text, sizeof text, format, axis);
        gnMessage(mkWarning, text);
        ok = false;
    };
    if (bias >= 1.0) {
        if (!(base <= 0.5 * std::fabs(length)))
            warn("For a bias in the %c-dimension of 1.0 or greater, the base cell size must be smaller than half the "
                 "overall length.");
        if (!(base <= limit))
            warn("For a bias in the %c-dimension of 1.0 or greater, the base cell size must be smaller than the limit "
                 "cell size.");
    } else {
        if (!(std::fabs(length) >= base))
            warn("For a bias in the %c-dimension less than 1.0, the base cell size must be smaller than the overall "
                 "length.");
        if (!(base >= limit))
            warn("For a bias in the %c-dimension less than 1.0, the base cell size must be larger than the limit cell "
                 "size.");
    }
    return ok;
}

// On false neither output is written, so the caller's start values stand.
bool gdi::gridDialogKeptZ(double* origin, double* length) {
    if (!(gd3DGrid.cells || gd3DGrid.nodes) || !(gd3DGrid.lengthZ > 0.0)) return false;
    *origin = gd3DGrid.originZ;
    *length = gd3DGrid.lengthZ;
    return true;
}

bool fdiCreateGridDialog(GridCreationParams* params, bool want2D) {
    GridHeader& g = want2D ? gd2DGrid : gd3DGrid;
    GridCreationParams& d = fdCreateGridDefaults;
    DialogState s = gridDialogStateOf(g, want2D);
    // Start values: the grid frame, else the extents of the scatter set or
    // of the coverage in the modules that have them (only while the dialog
    // is open).
    double saved[6] = {d.originX, d.originY, d.originZ, d.lengthX, d.lengthY, d.lengthZ};
    // Set only when extents replace the defaults. Values taken from a grid frame are not put back
    // and stay as the new defaults.
    bool restore = false;
    // A grid frame takes precedence over extents in every module; its height becomes the length in
    // z.
    if (gridFrame) {
        d.originX = gridFrame->originX, d.originY = gridFrame->originY, d.originZ = gridFrame->originZ;
        d.lengthX = gridFrame->lengthX, d.lengthY = gridFrame->lengthY, d.lengthZ = gridFrame->height;
        d.angle = gridFrame->angle;
    } else if (currentModule == MODULE_2DSCAT || currentModule == MODULE_3DSCAT || currentModule == MODULE_MAP) {
        double lo[3], hi[3];
        bool found = false;
        if (currentModule == MODULE_MAP)
            found = fdiActiveCoverageExtents(lo, hi);
        else
            found = scGetScatterSetExtents(scListOfModule(currentModule), &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
        if (found) {
            restore = true;
            for (int a = 0; a < 3; ++a) {
                *originOf(d, a) = lo[a];
                *lengthOf(d, a) = gridDialogStartLength(hi[a] - lo[a], saved[3 + a]);
            }
            // A flat coverage says nothing about z, so the existing 3D grid's range is used if it
            // has one. Otherwise z starts at the coverage's level with the earlier length.
            if (currentModule == MODULE_MAP && !want2D && !(hi[2] > lo[2]))
                gridDialogKeptZ(&d.originZ, &d.lengthZ);
            d.angle = 0.0;
            if (currentModule != MODULE_MAP) s.type = 0;
        }
    }
    // Binding comes after the start values are in place, so that the fields open with them.
    bindGridDialogDirections(s);
    bindGridDialogPanels(d);
    applyPanels(s);
    tkSetFocusEdit(kGridCreateDialog, panel(0) + 2);

    bool ok = false;
    for (;;) {
        const int code = waitGridDialogEvent();
        if (code == EV_ENTER) {
            // A failed check leaves the dialog open with the user's entries, so they can be
            // corrected.
            if (!validate(s)) continue;
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // Undoes what was typed into the defaults. The header needs no undoing, as it is
            // written only after OK.
            tkRestoreBoundValues(kGridCreateDialog);
            break;
        }
        // Only a 2D grid has an axis panel that goes dead, so in 3D a change of axes does not
        // affect the panels.
        if (gridDialogAxisEvent(s, code) && want2D) applyPanels(s);
        // The button at + 8 stores 0 and enables the number of cells; the one at + 9 stores 1 and
        // enables the base and limit sizes.
        for (int a = 0; a < 3; ++a)
            if (code == panel(a) + 8 || code == panel(a) + 9) {
                *useBaseOf(d, a) = code - panel(a) - 8;
                applyGridDialogPanel(s, d, a);
            }
    }
    tkCloseWindow(kGridCreateDialog);
    if (ok) {
        storeGridDialogCodes(s, g);
        *params = d;
    }
    // The caller's copy was made above, so it keeps the entered values while the defaults return
    // to those from before the dialog.
    if (restore) {
        d.originX = saved[0], d.originY = saved[1], d.originZ = saved[2];
        d.lengthX = saved[3], d.lengthY = saved[4], d.lengthZ = saved[5];
    }
    return ok;
}

// Returns true only if the new grid was built. False after a cancel leaves the old grid in place;
// false after a failed build means that it is gone.
bool fdCreateGrid(bool want2D, void (*dropOld)()) {
    GridHeader& g = want2D ? gd2DGrid : gd3DGrid;
    // OK of the dialog stores the chosen type and axis codes in the header;
    // a prompt cancelled after it must leave the old grid as it was.
    const std::int32_t type = g.type, codeI = g.codeI, codeJ = g.codeJ, codeK = g.codeK;
    // Returns false so that a cancelled step can restore the header and leave in one statement.
    auto keepOld = [&] {
        g.type = type, g.codeI = codeI, g.codeJ = codeJ, g.codeK = codeK;
        return false;
    };
    GridCreationParams p{};
    if (!fdiCreateGridDialog(&p, want2D)) return false;
    const int material = fdiCurrentMaterialId();
    // Offers the value used last time. The header gets the new one only once the old grid is
    // deleted, so a cancel does not change it.
    double third = g.defaultThirdCoordinate;
    if (want2D) {
        static const char* const prompts[3] = {"Input default X value for 2D grid :", "Input default Y value for 2D grid :",
                                               "Input default Z value for 2D grid :"};
        const int out = outOfPlaneAxis(g);
        if (!out) return keepOld();
        if (!gnInputReal(&third, 3, -1e37, 1e37, prompts[out - 1], "Create Finite Difference Grid")) return keepOld();
        *(out == 1 ? &p.originX : out == 2 ? &p.originY : &p.originZ) = third;
    }
    // Every answer is in: only now does the old grid go (with its data sets
    // and what the caller drops with it), so Cancel anywhere keeps it. The
    // deletion keeps the type and codes just chosen.
    if (dropOld) dropOld();
    if (want2D) {
        daDelete2DGrid();
        g.defaultThirdCoordinate = third;
        if (fdiBuild2DGrid(&p, material, nullptr, nullptr, nullptr, false)) return true;
        // Deletes again whatever a failed build may have left.
        daDelete2DGrid();
        return false;
    }
    daDelete3DGrid();
    const bool built = fdiBuild3DGrid(&p, material, nullptr, nullptr, nullptr, false);
    if (!built) daDelete3DGrid();
    // The 3D ortho mode shows a new cell-centred grid from its first slice.
    if (built && gd3DGrid.type == 1) fdiEnterOrthoMode();
    // Runs after a failed build as well, since the old 3D grid is gone either way.
    fdiUpdateOrthoControls();
    return built;
}

// The "Create Finite Difference Grid" dialog and the creation command that
// runs it.
#include <cmath>
#include <cstdio>

#include "app/shell.h"
#include "grid/grid.h"
#include "grid/grid_create.h"
#include "grid/grid_display_options.h"
#include "grid/grid_frame.h"
#include "grid/grid_hooks.h"
#include "grid/grid_internal.h"
#include "interp/scatter/scatter.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

using namespace gdi;

namespace {

constexpr int kDialog = 55;
constexpr int kTypeGroup = 3;
constexpr int kAngleEdit = 41;
// Direction d (0 I, 1 J, 2 K): sense group 10(d+1), axis group 10(d+1) + 3,
// its buttons + 4..6, its label + 8.
int senseGroup(int d) { return 10 * (d + 1); }
int axisGroup(int d) { return 10 * (d + 1) + 3; }
// Axis panel a (0 X, 1 Y, 2 Z): controls 100(a+1) + 0..13.
int panel(int a) { return 100 * (a + 1); }

char letter(int axis) { return static_cast<char>('X' + axis); }

// Holds the grid type and directions while the dialog is open. The grid header is written from it
// on acceptance, so cancelling leaves the header as it was. Axes count from 0 here and from 1 in
// the header's signed codes.
struct DialogState {
    std::int32_t type = 0;
    std::int32_t sense[3] = {0, 0, 0};  // 1: decrease
    std::int32_t axis[3] = {0, 1, 2};   // world axis 0..2
    bool want2D = false;
};

// These accessors return pointers into the parameters, so that one loop over the axes can bind,
// check and set the X, Y and Z fields alike.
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

void setEnabled(int id, bool on) {
    if (on)
        tkEnableControl(kDialog, id);
    else
        tkDisableControl(kDialog, id);
}

// The world axis the 2D grid does not span, or -1.
int outOfPlane(const DialogState& s) { return s.want2D ? 3 - s.axis[0] - s.axis[1] : -1; }

// One axis panel: enabled as a whole, and within it either the number of
// cells or the base and limit sizes, the focus moving off a field that goes.
void applyPanel(const DialogState& s, int a) {
    const int p = panel(a);
    // A 3D grid has no out-of-plane axis; outOfPlane then gives -1, which matches no panel, and
    // all three stay enabled.
    const bool on = a != outOfPlane(s);
    const bool base = *useBaseOf(fdCreateGridDefaults, a) != 0;
    const int focus = tkGetFocusControl(kDialog);
    // The focus is moved before the controls are switched, so that it does not rest on a field
    // about to be disabled.
    if (on && base && focus == p + 10) tkSetFocusEdit(kDialog, p + 11);
    if (on && !base && (focus == p + 11 || focus == p + 13)) tkSetFocusEdit(kDialog, p + 10);
    for (int id = p; id <= p + 9; ++id) setEnabled(id, on);
    setEnabled(p + 10, on && !base);
    setEnabled(p + 11, on && base);
    setEnabled(p + 12, on && base);
    setEnabled(p + 13, on && base);
}

void applyPanels(const DialogState& s) {
    for (int a = 0; a < 3; ++a) applyPanel(s, a);
}

// Choosing an axis another direction uses moves that direction to the axis
// neither of the two others uses.
void chooseAxis(DialogState& s, int d, int axis) {
    // For each direction, the order in which the other two are checked for the chosen axis. While
    // the axes are distinct at most one can hold it.
    static const int order[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    const int directions = s.want2D ? 2 : 3;
    s.axis[d] = axis;
    for (int o : order[d]) {
        if (o >= directions || s.axis[o] != axis) continue;
        const int third = 3 - d - o;
        const int otherAxis = third < directions ? s.axis[third] : (s.want2D ? -1 : s.axis[third]);
        for (int free = 0; free < 3; ++free)
            if (free != axis && free != otherAxis) {
                s.axis[o] = free;
                break;
            }
        break;
    }
    for (int e = 0; e < 3; ++e) tkSetSelection(kDialog, axisGroup(e), s.axis[e]);
}

// Returns true when all three axes pass, and otherwise keeps the dialog open after the warnings.
// Limit and base sizes are checked where an axis uses them, the cell count where it does not.
bool validate(DialogState& s) {
    GridCreationParams& d = fdCreateGridDefaults;
    bool pass[3] = {true, true, true};
    for (int a = 0; a < 3; ++a)
        if (*lengthOf(d, a) < 0.0) {
            char text[80];
            std::snprintf(text, sizeof text, "The %c-dimension should be greater than 0.", letter(a));
            gnMessage(mkWarning, text);
            pass[a] = false;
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
    // The cell count of the out-of-plane axis is not checked, since its panel is disabled and the
    // user could not correct it.
    for (int a = 0; a < 3; ++a)
        if (pass[a] && a != outOfPlane(s) && !*useBaseOf(d, a) && !fdiCheckCellCount(letter(a), *cellsOf(d, a)))
            pass[a] = false;
    return pass[0] && pass[1] && pass[2];
}

}  // namespace

// From a bias of 1.0 the cells grow from base to limit, below 1.0 they shrink, so the comparison
// of base and limit turns round. The length counts by its size: -100 with bias 1.2 and base 60
// fails, as 60 exceeds 50. Both warnings of a branch can appear in one call.
bool fdiCheckBiasSizes(char axis, double length, double bias, double base, double limit) {
    bool ok = true;
    char text[160];
    // Each format must contain exactly one %c, which receives the axis letter.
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

// Runs the dialog on the shared creation defaults, which the controls edit in place. On acceptance
// it writes type and codes to the grid header, copies the defaults to params and returns true. On
// cancel params is left untouched.
bool fdiCreateGridDialog(GridCreationParams* params, bool want2D) {
    GridHeader& g = want2D ? gd2DGrid : gd3DGrid;
    GridCreationParams& d = fdCreateGridDefaults;
    DialogState s;
    s.want2D = want2D;
    s.type = g.type == 1 ? 1 : 0;
    // A 2D grid has no K code, so a plain 3 (z) fills the third place.
    const int codes[3] = {g.codeI, g.codeJ, want2D ? 3 : g.codeK};
    for (int e = 0; e < 3; ++e) {
        s.sense[e] = codes[e] < 0 ? 1 : 0;
        s.axis[e] = validAxis(codes[e]) ? axisOf(codes[e]) - 1 : e;
    }
    // Start values: the grid frame, else the extents of the scatter set or
    // of the coverage in the modules that have them (only while the dialog
    // is open).
    double saved[6] = {d.originX, d.originY, d.originZ, d.lengthX, d.lengthY, d.lengthZ};
    bool restore = false;
    if (gridFrame) {
        d.originX = gridFrame->originX, d.originY = gridFrame->originY, d.originZ = gridFrame->originZ;
        d.lengthX = gridFrame->lengthX, d.lengthY = gridFrame->lengthY, d.lengthZ = gridFrame->height;
        d.angle = gridFrame->angle;
    } else if (currentModule == MODULE_2DSCAT || currentModule == MODULE_3DSCAT || currentModule == MODULE_MAP) {
        double lo[3], hi[3];
        bool found = false;
        if (currentModule == MODULE_MAP)
            found = gdGridHooks.feGetActiveCoverageExtents && gdGridHooks.feGetActiveCoverageExtents(lo, hi);
        else
            found = scGetScatterSetExtents(scListOfModule(currentModule), &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
        if (found) {
            restore = true;
            for (int a = 0; a < 3; ++a) {
                *originOf(d, a) = lo[a];
                *lengthOf(d, a) = hi[a] - lo[a];
            }
            d.angle = 0.0;
            if (currentModule != MODULE_MAP) s.type = 0;
        }
    }
    tkBindSelection(kDialog, kTypeGroup, &s.type);
    for (int e = 0; e < 3; ++e) {
        tkBindSelection(kDialog, senseGroup(e), &s.sense[e]);
        tkBindSelection(kDialog, axisGroup(e), &s.axis[e]);
    }
    for (int a = 0; a < 3; ++a) {
        // Control ids follow from the panel: for Y the panel is 200, its length field 204, its
        // cell count 210 and its base size 211.
        const int p = panel(a);
        tkBindReal(kDialog, p + 2, originOf(d, a), 3);
        tkBindReal(kDialog, p + 4, lengthOf(d, a), 3);
        tkSetRealLimits(kDialog, p + 4, 0.0001, 1e37);
        tkBindReal(kDialog, p + 6, biasOf(d, a), 3);
        tkSetRealLimits(kDialog, p + 6, 0.0001, 1e37);
        tkBindSelection(kDialog, p + 7, useBaseOf(d, a));
        tkBindLong(kDialog, p + 10, cellsOf(d, a));
        tkSetLongLimits(kDialog, p + 10, 1, 2147483647);
        tkBindReal(kDialog, p + 11, baseOf(d, a), 3);
        tkSetRealLimits(kDialog, p + 11, 0.0001, 1e37);
        // No lower bound is set on this field; validate rejects a limit of 0 or less when the axis
        // uses it.
        tkBindReal(kDialog, p + 13, limitOf(d, a), 3);
    }
    tkBindReal(kDialog, kAngleEdit, &d.angle, 3);
    // The pictures of the directions; a 2D grid has no K.
    const int pictures[3] = {want2D ? 78 : 89, want2D ? 79 : 90, want2D ? 0 : 91};
    for (int e = 0; e < 3; ++e)
        if (pictures[e]) tkSetIconBitmap(kDialog, senseGroup(e) + 7, pictures[e], 0, 0, 0);
    if (want2D) {
        for (int id = senseGroup(2); id <= senseGroup(2) + 8; ++id) tkDisableControl(kDialog, id);
    }
    applyPanels(s);
    tkSetFocusEdit(kDialog, panel(0) + 2);

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kDialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ENTER) {
            // A failed check goes back to waiting, with the entries kept for correction.
            if (!validate(s)) continue;
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kDialog);
            break;
        }
        // Codes group + 1 to + 3 are the axes x, y and z: 24 lies in group 23, direction J, and 24
        // - 23 - 1 = 0 is x.
        for (int e = 0; e < 3; ++e)
            if (code >= axisGroup(e) + 1 && code <= axisGroup(e) + 3) {
                chooseAxis(s, e, code - axisGroup(e) - 1);
                // In 2D the choice can change which axis is out of the plane, and with it which
                // panel is disabled.
                if (want2D) applyPanels(s);
            }
        // The two buttons give 0 for the number of cells and 1 for base and limit: 209 belongs to
        // Y and gives 1. The panel is then switched to match.
        for (int a = 0; a < 3; ++a)
            if (code == panel(a) + 8 || code == panel(a) + 9) {
                *useBaseOf(d, a) = code - panel(a) - 8;
                applyPanel(s, a);
            }
    }
    tkCloseWindow(kDialog);
    if (ok) {
        g.type = s.type;
        // The sign carries the sense and the size the axis: a J direction decreasing along y is
        // stored as -2.
        g.codeI = (s.sense[0] ? -1 : 1) * (s.axis[0] + 1);
        g.codeJ = (s.sense[1] ? -1 : 1) * (s.axis[1] + 1);
        if (!want2D) g.codeK = (s.sense[2] ? -1 : 1) * (s.axis[2] + 1);
        *params = d;
    }
    // Comes after the copy to params, so the caller gets the entered values while the defaults get
    // back their own origin and lengths. Values from a grid frame are not undone this way, as
    // restore stays false for them.
    if (restore) {
        d.originX = saved[0], d.originY = saved[1], d.originZ = saved[2];
        d.lengthX = saved[3], d.lengthY = saved[4], d.lengthZ = saved[5];
    }
    return ok;
}

// Returns false when the user cancels or the build fails. A 2D grid also needs its out-of-plane
// coordinate, asked for after the dialog because the axis depends on the directions chosen there.
bool fdCreateGrid(bool want2D) {
    GridCreationParams p{};
    if (!fdiCreateGridDialog(&p, want2D)) return false;
    const int material = fdiCurrentMaterialId();
    if (want2D) {
        GridHeader& g = gd2DGrid;
        static const char* const prompts[3] = {"Input default X value for 2D grid :", "Input default Y value for 2D grid :",
                                               "Input default Z value for 2D grid :"};
        // Reads the codes the dialog has just stored; 1 to 3 picks the prompt and the origin
        // field, 0 ends the command.
        const int out = outOfPlaneAxis(g);
        if (!out) return false;
        double value = g.defaultThirdCoordinate;
        if (!gnInputReal(&value, 3, -1e37, 1e37, prompts[out - 1], "Create Finite Difference Grid")) return false;
        *(out == 1 ? &p.originX : out == 2 ? &p.originY : &p.originZ) = value;
        // Kept in the header as the value offered the next time a 2D grid is created.
        g.defaultThirdCoordinate = value;
        return fdiBuild2DGrid(&p, material, nullptr, nullptr, nullptr, false);
    }
    const bool built = fdiBuild3DGrid(&p, material, nullptr, nullptr, nullptr, false);
    // The 3D ortho mode shows a new cell-centred grid from its first slice.
    if (built && gd3DGrid.type == 1) fdiEnterOrthoMode();
    // Runs whether or not the grid was built.
    fdiUpdateOrthoControls();
    return built;
}

// The Refine Point dialog: a point's grid refinement in x and in y.
#include <cstdint>

#include "data/map/attributes/feature_attributes.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "ui/map/attributes/attribute_dialogs.h"

namespace {

constexpr int kRefinePointDialog = 203;

// Control numbers for one direction's half of the dialog. The y half repeats the x half shifted by
// ten (base 4 in x is 14 in y), which lets the same code serve both.
struct Direction {
    int check;       // the toggle; its fields and radio buttons follow it
    int firstField;  // first control greyed with the toggle
    int lastField;
    // The first three are the numbers of the real fields. The last is a radio group whose two
    // buttons sit at place + 1 and place + 2, so 11 and 12 for x.
    int base, bias, max, place;
};
constexpr Direction kX{3, 4, 12, 4, 6, 8, 10};
constexpr Direction kY{13, 14, 22, 14, 16, 18, 20};

void setHelpTexts() {
    // The 3 here and the 13 below are kX.check and kY.check written out; they have to change
    // together with the tables above.
    tkSetHelpText(kRefinePointDialog, 3,
                  "Indicate whether this point should act as a refine point for the x-direction.  (If neither x or y "
                  "refine toggles are selected, this point will not be a refine point.)");
    tkSetHelpText(kRefinePointDialog, 13,
                  "Indicate whether this point should act as a refine point for the y-direction.  (If neither x or y "
                  "refine toggles are selected, this point will not be a refine point.)");
    for (const Direction& d : {kX, kY}) {
        tkSetHelpText(kRefinePointDialog, d.base, "The size of the cell at the refine point.");
        tkSetHelpText(kRefinePointDialog, d.bias,
                      "The multiplier that indicates how much the cell size should change between adjacent cells.  "
                      "(A value of 1.0 indicates no change)");
        tkSetHelpText(kRefinePointDialog, d.max, "The maximum cell size in the grid.");
        tkSetHelpText(kRefinePointDialog, d.place + 1, "A cell boundary will be placed at the refine point location.");
        tkSetHelpText(kRefinePointDialog, d.place + 2, "A cell center will be placed at the refine point location.");
    }
    tkSetHelpText(kRefinePointDialog, 1, "Accept the changes made while in this Dialog.");
    tkSetHelpText(kRefinePointDialog, 2,
                  "Reject the changes made while in this Dialog and return to the way things were upon entering this "
                  "Dialog.");
}

// Reads the toggle from the control, not from the record, so the greying is right while the dialog
// is open and nothing has been stored yet.
void enableDirection(const Direction& d) {
    std::int8_t on = 0;
    tkGetCheck(kRefinePointDialog, d.check, &on);
    tkSetControlsEnabled(kRefinePointDialog, d.firstField, d.lastField, on != 0);
}

}  // namespace

// xDiffers and yDiffers are optional and work both ways: on entry they say that the toggle is to
// show mixed, after OK whether it still was. Cancel leaves them alone. A null record returns false
// before the window is looked up.
bool feDialogRefinePoint(RefinePointAtts* refine, BYTE* xDiffers, BYTE* yDiffers) {
    if (!refine) return false;
    // The toggles are bytes of the record; the check boxes bind signed
    // bytes, so they work on copies written back on OK.
    std::int8_t refineX = refine->refineX ? 1 : 0;
    std::int8_t refineY = refine->refineY ? 1 : 0;
    tkFindWindow(kRefinePointDialog, 1, 1);
    tkBindCheck(kRefinePointDialog, kX.check, &refineX);
    tkBindCheck(kRefinePointDialog, kY.check, &refineY);
    // This array and the next are parallel, and both the binding and the reading back depend on
    // it. Index 4, for instance, pairs yBias with control 16.
    double* values[6] = {&refine->xBaseSize, &refine->xBias, &refine->xMaxSize,
                         &refine->yBaseSize, &refine->yBias, &refine->yMaxSize};
    const int fields[6] = {kX.base, kX.bias, kX.max, kY.base, kY.bias, kY.max};
    for (int i = 0; i < 6; ++i) {
        tkBindReal(kRefinePointDialog, fields[i], values[i], 3);
        // The lower limit leaves zero and negative numbers outside the range, for the sizes and
        // the multiplier alike.
        tkSetRealLimits(kRefinePointDialog, fields[i], 0.001, 1e37);
    }
    tkBindSelection(kRefinePointDialog, kX.place, &refine->xCellCentre);
    tkBindSelection(kRefinePointDialog, kY.place, &refine->yCellCentre);
    // A null pointer counts as not mixed; it is tested before it is read.
    tkSetMixedState(kRefinePointDialog, kX.check, xDiffers && *xDiffers ? 1 : 0);
    tkSetMixedState(kRefinePointDialog, kY.check, yDiffers && *yDiffers ? 1 : 0);
    setHelpTexts();
    // Sets the greying for the first display, since the callback below acts only on later events.
    enableDirection(kX);
    enableDirection(kY);
    // A click on either toggle regreys its block; the others change nothing.
    const bool ok = tkRunDialog(kRefinePointDialog, [](int) {
        enableDirection(kX);
        enableDirection(kY);
    });
    if (ok) {
        int mixed = 0;
        tkIsMixedState(kRefinePointDialog, kX.check, &mixed);
        // The mixed state goes back separately because refineX and refineY are stored below in
        // either case and cannot show that a toggle was left undecided.
        if (xDiffers) *xDiffers = mixed ? 1 : 0;
        tkIsMixedState(kRefinePointDialog, kY.check, &mixed);
        if (yDiffers) *yDiffers = mixed ? 1 : 0;
        tkGetCheck(kRefinePointDialog, kX.check, &refineX);
        tkGetCheck(kRefinePointDialog, kY.check, &refineY);
        for (int i = 0; i < 6; ++i) tkGetReal(kRefinePointDialog, fields[i], values[i]);
        tkGetSelection(kRefinePointDialog, kX.place, &refine->xCellCentre);
        tkGetSelection(kRefinePointDialog, kY.place, &refine->yCellCentre);
        refine->refineX = refineX ? 1 : 0;
        refine->refineY = refineY ? 1 : 0;
    } else {
        // The reals and selections are bound straight to the record, so Cancel has to put their
        // entry values back. The toggle copies were never written to it.
        tkRestoreBoundValues(kRefinePointDialog);
    }
    tkCloseWindow(kRefinePointDialog);
    return ok;
}

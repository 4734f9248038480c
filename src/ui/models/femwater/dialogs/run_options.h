// The modal dialogs of the FEMWATER menu that edit FemwaterModel and the
// title lines: each binds its controls straight to the fields, so Cancel
// restores them from the toolkit's copy; where a sub-dialog changed what
// that copy cannot bring back, Cancel reads "Close" instead.
#pragma once

void fwTitlesDialog();
void fwRunOptionsDialog();
void fwInitialConditionsDialog();
void fwIterationParametersDialog();
void fwParticleTrackingDialog();
void fwTimeControlDialog();
void fwOutputControlDialog();
void fwFluidPropertiesDialog();
// True after OK, false after Cancel.
bool fwFluidCoefficientsDialog();
void fwVariableBCOptionsDialog();

// The text after an interval edit of the Output Control dialog (control 22
// or 24) for the interval n: "st", "nd", "rd" or "th time-step".
void fwiShowOrdinalSuffix(int control, int n);
// The text itself, as set on the control.
const char* fwiOrdinalSuffixText(int n);

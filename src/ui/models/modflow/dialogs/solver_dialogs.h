// The three solver package dialogs: the record of the chosen solver edited
// in place, New, Import... and Export... of its package file, and on
// closing the record's values made the defaults of the next new package.
#pragma once

// Each works on the global record of its package (made first when absent)
// and returns when the dialog closes.
void mfSIPPackageDialog();
void mfSSORPackageDialog();
void mfPCG2PackageDialog();

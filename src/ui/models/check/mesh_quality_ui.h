// The 3D mesh quality checker's options dialog and go-to.
#pragma once

struct CheckerError;

// Dialog 192 on working copies of the options: each check box enables its
// alpha limit, the maximum is enabled by "Display specified maximum". OK
// stores every copy, Cancel none.
void cmCheckerOptionsDialog();
// A finding (1 to 3) selects its element with the Select Elements tool of
// the 3D mesh module; 1 when it did. Headings, no record and an element
// deleted since the check: 0 (nothing selected).
int gnGoToMeshQualityError(const CheckerError* record);

// The read-out fields of the edit strip (window 2) when nothing is picked:
// row 1 shows the cursor's coordinates, row 2 the selected item's values,
// row 3 its grid indices and id. Both calls leave the strip showing nothing
// that looks like a value.
#pragma once

// Greys the labels and blanks the read-outs of rows 1 and 2, and greys the
// entry fields and the z step buttons.
void ewClearEditFields();

// Greys row 2 (labels, entry fields, value and its data set name, the z
// step buttons) and blanks the value and name: nothing is picked to edit.
void ewBlankEditFields();

// Greys row 3 with its placeholders ("II", "JJ", "KK", "##") and blanks and
// greys the value field of row 2 and its label.
void ewClearIndexFields();

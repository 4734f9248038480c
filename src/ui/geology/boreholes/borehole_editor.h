// The Borehole Editor (dialog 182): holes made and changed by typing, with
// a list of holes, a contact sheet, the material list and a column of
// material bands. Every edit acts on the live list; the dialog keeps a copy
// of the holes and of the sample data sets from its opening, and Cancel
// puts that copy back.
#pragma once

struct Borehole;

// Runs the dialog to its end.
void bhBoreholeEditorDialog();

// Fills list box `control` of window `window` with the name of every hole
// in list order and binds its selection to *position; nothing without
// holes. The sample-data dialogs use it too.
void bhSetUpHoleNamesWindow(int* position, int window, int control);

// The hole as a column of material bands filling canvas `control` of
// window `window` (background colour 3 without a hole or when the top and
// the bottom are at one elevation); the drawing canvas of window 0 is
// selected again afterwards.
void bhiDrawBoreholeColumn(int window, int control, const Borehole* borehole);

// Boreholes made and changed from the graphics window and the Boreholes
// menu: the create and insert-contact tools, Copy Boreholes, the menu's
// lock and its item states, and the popup itself.
#pragma once

struct Borehole;

// Create Borehole: a hole of four contacts 10 apart under the click, the
// coordinate the view hides asked for. Plan, front and side views only.
void bhCreateBoreholeTool(int x, int y);
// Insert Contact: a contact on the first selected hole where the click
// falls strictly between two contacts on the screen, its region's material
// then set through the attributes dialog (Cancel takes the contact out).
void bhInsertContactTool(int x, int y);
// Boreholes > Copy Boreholes...: one hole to typed coordinates, several by
// a typed offset.
void bhCopyBoreholesCommand();

// Menu 5 of the borehole module: every item greyed but the editor, then
// those that apply enabled.
void bhUpdateBoreholeMenu();
// Boreholes > Lock Boreholes: flips the lock and the item's text.
void bhToggleBoreholeLock();

// Takes a new hole that could not be filled (not yet given samples of its
// own) out of boreholeList and frees it, leaving the data sets alone.
void bhiDropFailedCopy(Borehole* copy);

// The Boreholes popup of the borehole module.
void gsiDoBoreholesMenu(int item);

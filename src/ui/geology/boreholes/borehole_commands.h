// The borehole module's commands: deleting the selected contacts and holes
// (the records' deletion is data/geology/boreholes/borehole.h's), emptying
// the list, the imports of sample data files, and the module's rows of the
// shell's commands.
#pragma once

#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"

struct SelectionList;

// ---- Deleting ------------------------------------------------------------------------------------

// Deletes the contact of each entry (a contact, or a region's upper
// contact) whose hole keeps at least 3 contacts; one Warning for all that
// were refused. Then empties the contact and region selections.
void bhDeleteSelectedContacts(SelectionList* list);
// Deletes the hole of every entry, in list order, rewriting each sample
// data set once for all of them (bhDeleteBoreholes); false (nothing
// deleted) when the data sets could not be rewritten.
bool bhDeleteSelectedBoreholes(SelectionList* list, Borehole** head);
// Empties the list head and the three borehole selections without freeing.
void bhInitBoreholeList();
// File > New and Delete All: the selections, every hole, the sample data
// sets and the range sets.
void bhDeleteAllBoreholes();

// ---- Imports (File > Import) ---------------------------------------------------------------------
// Each reads one file and, when it succeeds, appends one hole with two
// contacts and its samples and asks for a redraw; failures are told.
void bhImportHogentoglerFile(const char* path);
void bhImportSCAPSFile(const char* path);
void bhImportSCAPSFile2(const char* path);
void bhImportZUVSampleDataFile(const char* path);

// ---- Module wiring -------------------------------------------------------------------------------

// Fills the borehole module's rows of the shell's Delete, Delete All and
// Display Options.
void bhConnectBoreholes();

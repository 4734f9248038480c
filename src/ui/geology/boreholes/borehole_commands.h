// The borehole module's commands: deleting contacts and holes (the sample
// data sets rewritten with them), emptying the list, the imports of sample
// data files, and the module's rows of the shell's commands.
#pragma once

#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"

struct SelectionList;

// ---- Deleting ------------------------------------------------------------------------------------

// Unlinks and frees one contact, keeping topPoint and bottomPoint on the
// end contacts.
void bhiDeleteContact(BoreholeContact* contact);
// Deletes the contact of each entry (a contact, or a region's upper
// contact) whose hole keeps at least 3 contacts; one Warning for all that
// were refused. Then empties the contact and region selections.
void bhDeleteSelectedContacts(SelectionList* list);
// Takes the hole's samples out of the sample data sets and frees its
// contents. False, with the hole and the data sets unchanged, when the data
// sets could not be rewritten (the user was told). The hole must be in
// boreholeList.
bool bhiDeleteBorehole(Borehole* borehole);
// bhiDeleteBorehole, then unlinks the hole from *head and frees it; false
// (the hole kept) when its samples could not be taken out.
bool bhDeleteBorehole(Borehole* borehole, Borehole** head);
// Deletes the hole of every entry, in list order, rewriting each sample
// data set once for all of them; false (nothing deleted) when the data sets
// could not be rewritten.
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

// TINs from borehole data: a surface through the selected contacts or
// through the holes' water tables, the selected contacts added to the
// active TIN, the method dialog both commands share, and the outline of the
// current map coverage that extrapolation runs out to.
#pragma once

#include "work/geology/boreholes/borehole_extrapolation.h"

// Boreholes > Contacts -> TIN... and Watertable -> TIN...
void bhMakeTinFromContacts();
void bhMakeTinAtWatertable();
// Dialog 35 (contacts) or 45 (water table): the method, and the minimum
// distance for the extrapolating methods. Without a coverage outline and
// without a 2D mesh the dialog is not shown and the method is simple.
int bhAutoExtrapolationDialog(int dialog, double* minDistance, bool* cancelled);
// True, after one Stop per place, when two of the first `count` selected
// contacts lie at the same x and y.
bool bhCheckDuplicateContactLocations(int count);

// The selected contacts (or, for the water table, every hole's water
// table) put into the active TIN: a vertex at the same plan position takes
// the new z and is locked; other points become new locked vertices.
void bhAddContactsToTin(bool waterTable);

// The outline of the current coverage copied into extrapolationPolygon;
// false when the coverage has none.
bool bhiFillExtrapolationPolygon();
// Draws the polygon away in the background colour and frees it.
void bhiEraseExtrapolationPolygon();

// Extrapolation through the commands: bhExtrapolateTin
// (work/geology/boreholes/borehole_extrapolation.h) on the selected
// contacts, or on the water tables when fromContacts is false.
void bhMakeTinWithAutoextrapolation(int option, bool fromContacts, double minDistance, bool* failed);

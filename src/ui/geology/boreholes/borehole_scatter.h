// 2D scatter point sets from boreholes: the selected contacts, or the
// holes' water tables, each point carrying its hole's id, with one
// elevation data set.
#pragma once

// Boreholes > Contacts -> 2D Scatter Points...
void bhMakeDataSetFromInterfaces();
// Boreholes > Watertable -> 2D Scatter Points...
void bhMakeDataSetFromWatertable();
// True when two selected contacts belong to one hole.
bool bhiSeveralContactsOnOneBorehole();

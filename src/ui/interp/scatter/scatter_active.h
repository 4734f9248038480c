// The scatter sets of the current module and their active set, as the
// interface shows them.
#pragma once

struct ScatterSet;
struct ScatterSetList;

// The list of the current module.
ScatterSetList* scCurrentList();
// Makes the set the active set of the current module's list and moves the
// active-set mark.
void scMakeScatterSetActive(ScatterSet* set);
// Make Set Active: the first selected set of the current list.
void scMakeSelectedScatterSetActive();

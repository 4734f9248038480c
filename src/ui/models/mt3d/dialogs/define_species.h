// The Define Species dialog: the species list edited as a working copy
// (names, mobility, new and deleted species, the species of a super file)
// and applied on OK, when every starting and areal concentration starts
// again from zero.
#pragma once

#include <cstdint>

#include "data/models/mt3d/mt3d_data.h"
#include "platform/types.h"

// The working list and its current species while the dialog is open.
extern SpeciesList* mtTempSpecies;
extern Species* mtTempCurrentSpecies;
// The selected species (its list position from 0), shared with the species
// list box of the basic transport package dialog and kept between openings.
extern std::int32_t mtCurrentSpeciesIndex;
// Something was selected, typed or changed since the dialog opened.
extern BYTE mtSpeciesChanged;

// Runs dialog 282. True when the working list was applied (OK).
bool mtDefineSpeciesDialog();

void mtiInitDefineSpeciesDialog();
// Appends a copy of the species' name, id, position and mobility to the
// list and returns it (null when memory runs out).
Species* mtiCopySpecies(SpeciesList* list, const Species* species);
// Orders the list mobile species first, each kind in the order its species
// were made (by id), numbers the positions 0, 1, ... and recounts the list.
void mtiRenumberSpecies(SpeciesList* list);
void mtiUpdateTempSpeciesNames();
void mtiShowCurrentSpecies();
// Writes the working list back into the current list (names, ids and
// mobility of kept species, deletions, additions), frees the working list
// and renumbers the current list.
void mtiApplySpeciesChanges();
// Frees a list made by the dialog with its species.
void mtiFreeTempSpecies();

// The species and reaction-parameter lists of the transport model: making,
// finding, numbering and deleting their members, the default members of
// each RT3D reaction type, the per-species arrays of the basic package and
// the cells, and the list-box fillers of the dialogs.
#pragma once

#include <vector>

#include "data/models/mt3d/mt3d_data.h"

// The display name of an RT3D reaction type (0..10), "" for other values.
const char* mtReactionTypeName(int type);

SpeciesList* mtInitializeSpeciesList();
Species* mtNewSpecies(SpeciesList* list);
int mtiGetFreeSpeciesId(const SpeciesList* list);
void mtDeleteSpecies(SpeciesList* list, Species** species);
// Frees the current list and leaves it null; the caller makes a new one
// unless the program is ending.
void mtFreeSpeciesList();
// The species of the current list with `id`; one is appended (named
// "species0" for id 0) and `created` set when none has it.
Species* mtGetSpeciesById(int id, bool* created);
void mtAddDefaultSpecies(int reactionType);
// Gives every basic-package layer and every cell's transport block one
// starting concentration per species (at least one), all new and zero.
void mtAllocateSpeciesArrays();
// Frees one layer's starting-concentration controls and, when it had any,
// every cell's starting concentrations.
void mtiFreeLayerStartingConcentrations(TransportBasicLayer* layer);
// The names of the species list boxes (mtUpdateSpeciesNames): all of them
// or only the mobile ones; in the RT3D reaction dialog (281) mobile names
// get " (mobile)".
std::vector<std::string> mtSpeciesListNames(int dialog, bool all);

ReactionParameterList* mtInitializeParameterList();
ReactionParameter* mtNewParameter(ReactionParameterList* list);
int mtiGetFreeParameterId(const ReactionParameterList* list);
void mtDeleteParameter(ReactionParameterList* list, ReactionParameter** parameter);
void mtFreeParameterList();
ReactionParameter* mtGetParameterById(int id, bool* created);
void mtAddDefaultParameters(int reactionType);
// The position (from 0) of the parameter with `id` in the current list, -1
// when none has it; the cells' parameter values are indexed by it.
int mtParameterPosition(int id);
// The names of the parameter list boxes (mtUpdateParameterNames).
std::vector<std::string> mtParameterListNames(int dialog);

// The lists exist from start-up: free and make empty again.
void mtRenewSpeciesList();
void mtRenewParameterList();
// Species names are fixed 255-character fields.
std::string mtFittedName(const std::string& name);

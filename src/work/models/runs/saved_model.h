// Whether the flow model and its particle-tracking simulation still equal
// what was last read from or saved to their files. A model is compared by
// what its writers make of it: written into a scratch folder of its own,
// its files are hashed, so that any edit through any command shows without
// each command having to report it. The hash of the files the model was
// read from or saved to is noted then; a later hash that differs is a
// change since.
#pragma once

enum GnSavedModel : int {
    gsmModflow = 0,
    gsmModpath,
};

// Notes the model as it is now as the saved one (after a read or a save).
void gnNoteModelSaved(int model);
// True when the model exists and differs from the one noted, or none was
// noted since it came to be (a model built from the map, say). False when
// the model does not exist or its files could not be made to compare.
bool gnModelChangedSinceSaved(int model);
// The model is gone (deleted, a new project): nothing is noted.
void gnForgetSavedModel(int model);

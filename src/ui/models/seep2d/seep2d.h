// The SEEP2D simulation on the 2D mesh as the interface shows it: the model
// record's start values, and the commands that assign and delete the
// conditions (the records: data/models/seep2d/seep2d_model.h).
#pragma once

#include "data/models/seep2d/seep2d_model.h"
#include "work/models/seep2d/files/seep2d_files.h"

// The record with its initial values (the title from the display settings).
void spInitializeModel();
// The title from the display settings' "Problem Title" (start-up).
void spTakeTitleFromSettings();

// Commands of the SEEP2D menu: true when nothing changed, false when the
// caller must redraw.
bool spAssignSeep2DNodeBC();
bool spCreateSeep2DFluxBC();
bool spDeleteSeep2DBC();

// The SEEP2D menu of the 2D mesh module, and its enabling.
void gsiDoSeep2DMenu(int item);
void spUpdateMenu();

// Wires the File New deletion and File Open of super files to this module.
void spConnect();

// Save Simulation (dialog 260).
void spWriteSeep2DSimulation();
// Read Solution (dialog 275).
void spReadSeep2DSolution();

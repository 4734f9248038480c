// Save Simulation of the MT3D/RT3D menu: the dialog of the super-file and
// package file names, their checks, and the writing of the super file with
// every package file the model uses.
#pragma once

// Runs the dialog to its end. Called only while a basic transport package
// (and with it the output control) exists.
void mtWriteModel();

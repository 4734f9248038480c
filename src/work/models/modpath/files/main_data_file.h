// The particle tracker's main data file: the grid and layer structure, the
// IBOUND-signed zone codes, porosities and elevations, and the stress-period
// structure of the flow run, written from and read back into the simulation
// and the flow model.
#pragma once

// False after "Error opening file: " and the path (or a write error); the
// old file stays unless the new one was written whole.
bool mpiExportMainDataFile(const char* path);
// Reads the file and checks it against the 3D grid and the flow model.
// Nothing of the file reaches the simulation or the flow model before its
// last item was read; a failure (reported, or Escape in the progress
// display) also frees the simulation's cell values.
bool mpiImportMainDataFile(const char* path);

// The output control file: what the flow model prints and saves in every
// time step of every stress period, layer by layer.
#pragma once

struct OutputControl;

// Reads the file into the record and the time steps of the existing
// stress periods (none is made). INCODE is kept as -1, 0 or 1. In a
// steady-state simulation the one step read is given to every step of
// every period. 1 on success; 0 after a failure, which has been reported
// (Escape fails without a message); what was read before it stays.
int mfImportOutput(const char* path, OutputControl* oc);
// Writes the record and the time steps of the periods the flow model runs
// (one step each when steady). Without starting heads kept, the drawdown
// columns are written 0. 0 after the Stop message when the file cannot be
// made or written.
int mfExportOutput(const char* path, OutputControl* oc);

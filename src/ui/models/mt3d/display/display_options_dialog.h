// The MT3D/RT3D Display Options dialog: the point source/sink and
// constant-concentration symbols and their legend, the value the grid's
// layer contours show, and whether cell activity follows ICBUND or the flow
// model's IBOUND.
#pragma once

constexpr int kMtDisplayOptionsDialog = 181;

void mtMt3dDisplayOptionsDialog();

// Fills a combo box with the names of all species, or of the mobile ones
// only (the mobile species are recounted first). With no name to list the
// control is disabled and the answer is false.
bool mtiFillSpeciesCombo(int window, int control, bool allSpecies);

// Iso-surfaces in the scene: rebuilding and drawing them, the film loop's
// single surface, the "Iso-surface Options" dialog (75) and the
// "Iso-surface Volumes" dialog (220).
#pragma once

#include "platform/types.h"
#include "work/display/iso/iso.h"

struct TriList;

// Marks every set value and every cap for rebuilding and rebuilds them for
// the mesh (1) or the grid (0); the volumes are out of date afterwards.
void isUpdateIsoSurfaces(int meshFlag);
// A film-loop frame: surface 0 at the value, with cap 0 below it and cap 1
// above it as asked, built for the mesh (any flag but 0) or the grid (0).
void isSetSingleIsoSurface(double value, int meshFlag, BYTE capBelow, BYTE capAbove);
// Draws the surfaces and caps of the mesh (1) or the grid (0); false when
// there was nothing to draw or the user interrupted the drawing.
bool isDisplayIsoSurfaces(int meshFlag);

// The "Iso-surface Options" dialog for the mesh (1) or the grid (0); true
// when anything that affects the surfaces changed.
bool isIsoSurfaceOptionsDialog(int meshFlag);
// The Data menu command: the mesh in the 3D mesh module, else the grid.
void isIsoSurfaceOptions();

// The "Iso-surface Volumes" dialog: the volume of each band and the total.
void isIsoSurfaceVolumesDialog();
// The closing caps of bands 0 to n whose cap record has no list, into
// caps[band] (freed by the caller).
void isCreateTempMeshIsocaps(TriList** caps, int n);
void isCreateTempGridIsocaps(TriList** caps, int n);

// ---- Inside the dialogs (options_dialog.cpp, volumes.cpp) ------------------------------------

// Statics 24, 25, 27 and 28 of dialog n: the active scalar data set of the
// mesh (1) or the grid (0), its time step and range; "?" without one.
void isiShowDataSetTexts(int n, int meshFlag);
// Turns every list into one new cross section of one layer; the records are
// reset.
void isiConvertIsoSurfaceToXSection();
// How many surfaces, counted from the first, have a list.
int isiCountIsoSurfaces();
// The volume of each band 0 to n (the surfaces' count) and their total,
// computed with the closing caps or taken from the cache.
void isiBandVolumes(double volumes[13], int* n, double* total);
// The volume of the shown part of the mesh (1) or of the shown, active
// cells of the grid (0); *partial when any of it is hidden or inactive.
double isiObjectVolume(int meshFlag, bool* partial);

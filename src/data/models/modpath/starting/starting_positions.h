// The starting particles in the scene: where each one lies, which are
// selected, and deleting the selected ones with, on request, the pathlines
// that start at them.
#pragma once

struct StartingParticle;

// True when the particle's cell (1-based i, j, k) is a cell of the 3D grid
// as it stands now; a grid made smaller since the particle was placed
// leaves it nowhere.
bool mpiStartingParticleInGrid(const StartingParticle* particle);
// World x, y, z of the particle: its local position within the cell's box
// in the grid's own frame, or its stored elevation when localZ is one. A
// position below 0 (the confining bed beneath) is the cell bottom. False,
// outputs untouched, when the cell is not in the grid.
bool mpGetStartingPointCoords(const StartingParticle* particle, double* x, double* y, double* z);

bool mpAnyStartingParticleSelected();
// The same question asked by the menus and the display.
bool mpHasSelectedStartingParticle();
// A path of some particle set starts at a selected particle (list order,
// first hit ends the search).
bool mpiSelectedParticlesHavePaths();
void mpiDeletePathsOfSelectedParticles();
// Asks whether to delete the paths that start at the selected particles
// (only when there are any), then unlinks and frees every selected one.
void mpDeleteSelectedStartingParticles();

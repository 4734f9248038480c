// The starting particles drawn in the scene with the symbol of the display
// options, the selected ones with their markers.
#pragma once

// The symbol is shown and there is a particle to draw.
bool mpStartingParticlesShown();
// Every particle whose cell the grid has; those outside it are skipped.
void mpDrawStartingParticles();

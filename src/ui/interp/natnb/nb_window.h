// What the natural neighbour interpolation shows on the graphics window.
#pragma once

// Fills nbHooks (work/interp/natnb/natnb.h).
void nbConnectInterface();

// The starting-particle selection tool: a click picks the particle drawn
// nearest the pointer, a box every particle drawn inside it, and a double
// click opens the release times of the picked particle while particles
// are tracked forward.
#pragma once

struct ScreenRect;
struct StartingParticle;

// The particle drawn nearest the pixel within the pick distance; null
// when none is (particles whose cell the grid lacks are never drawn).
StartingParticle* mpiFindStartingParticleAt(int px, int py);
// Selects every particle drawn inside the rectangle, with its marker.
void mpiSelectStartingParticlesIn(const ScreenRect& r);
// Marks every unselected particle; those selected already keep their
// marker as it is drawn.
void mpSelectAllStartingParticles();
// Unselects every particle and takes its marker away.
void mpiClearSelectedStartingParticles();
// The tool's press in the graphics window: shift adds to the selection
// (a click then toggles the picked particle) instead of starting anew.
void mpStartingParticleTool(int shift, int doubleClick, int x, int y);

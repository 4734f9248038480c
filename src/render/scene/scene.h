// The master display routine: the whole scene drawn into the graphics
// window in one pass, slot by slot in the fixed order of the registry
// (scene_hooks.h), each subsystem's drawer drawing its items only while
// their display options are on, with the drawing grid, the plot axes, the
// legends, the orientation triad and the selection markers on top. While a
// DXF export is open the same pass writes every item on its own layer and
// ends the file.
#pragma once

// 0 when the whole scene was drawn; 1 when the user stopped it with Escape
// (the pass returns at once from that point; an open DXF export is then
// closed and the user told that it was cancelled).
int dpDrawScene();
// Clears the current canvas to its background colour.
void dpClearGraphicsWindow();

// The layer name the pass last set (for tests and the DXF export).
const char* dpCurrentLayerName();

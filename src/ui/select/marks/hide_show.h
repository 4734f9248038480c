// Display > Hide, Show and Isolate: they change only the visibility flags
// of objects (TINs, boreholes, solids, cross sections, scatter sets, mesh
// elements and material zones, grid cells and nodes), mark the display
// lists those flags feed for rebuilding, clear the selection and redraw.
#pragma once

struct Material;

// Hide works on every selected kind at once, whatever the module and tool.
void seHideSelectedObjects();
// Show goes by the current module (and, in some, the tool).
void seShowObjects();
// Isolate goes by the current tool: the selected objects of its kind are
// shown and every other one of that kind hidden.
void seIsolateSelectedObjects();

// True when at least one of the cells around the 3D grid node has one of
// the materials.
bool seiNodeTouchesMaterials(int nodeId, const Material* const* materials, int count);
// True when every cell around the 3D grid node has one of the materials
// (and for a node without cells).
bool seiNodeInsideMaterials(int nodeId, const Material* const* materials, int count);

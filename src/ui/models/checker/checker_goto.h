// What the checkers' go-to functions share: the module and tool of the
// object made current, and the 3D grid cells and layers they select.
#pragma once

// Makes the module current as its palette button does, then the tool,
// keeping every selection: a Shift-click goes to every record of a
// message, one after the other, and each adds its object.
void gnGoToModuleTool(int module, int tool);
// The 3D grid cell of the id selected with the Select Cells tool (42) in
// the 3D grid module. False, and nothing changed, when the grid has no
// such cell (it was replaced or emptied since the check).
bool gnGoTo3DGridCell(int cellId);
// Every cell of layer k selected with the Select k tool (46), j outer and i
// inner. False, and nothing changed, when the grid has no such layer.
bool gnGoTo3DGridLayer(int layer);

// The map module's own popups: Feature Objects, Drawing Objects and DXF.
// Several Feature Objects commands depend on the current coverage's type
// and on the current tool; the conversions to grids ask the same questions
// as the grid modules' own Create Grid.
#pragma once

void gsiDoFeatureObjectsMenu(int item);
void gsiDoDrawingObjectsMenu(int item);
void gsiDoImagesMenu(int item);
void gsiDoDxfMenu(int item);

// Items of the map's popups (menus 4 to 7 of the map module) that this
// build carries out; the others are greyed.
bool gsMapCommandBuilt(int menu, int item);

// Feature Objects > Attributes: the dialog of the current tool and
// coverage type.
void feiFeatureAttributesCommand();
// The same for a tool code (63 or 64 points and nodes, 66 arcs, 67
// polygons; others nothing): the double click of the map's select tools.
void feFeatureAttributesOfTool(int tool);

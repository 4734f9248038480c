// The map's services to the grids: cells activated from the local
// sources/sinks polygons.
#pragma once

// Makes the grids' active part follow the polygons of the local
// sources/sinks coverages; inactive 3D cells get IBOUND and ICBUND 0. False
// when refused (after the message) or out of memory; a refusal changes
// nothing.
bool feActivateMapPolygonCells();

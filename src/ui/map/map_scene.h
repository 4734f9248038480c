// The map's part of the scene: the slots of the DXF drawing and of the
// map, their steps of the extents walk and the map's symbol legend,
// registered with the render core.
#pragma once

void feConnectScene();

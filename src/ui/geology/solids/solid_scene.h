// The solids' part of the scene: their drawer and their step of the
// extents walk, registered with the render core.
#pragma once

void soConnectScene();

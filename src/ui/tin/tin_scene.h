// The TINs' part of the scene: their drawer, their step of the extents
// walk and their on-screen flags, registered with the render core.
#pragma once

void tnConnectScene();

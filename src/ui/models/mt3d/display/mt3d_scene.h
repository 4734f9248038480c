// MT3D's part of the scene: the transport symbols' legend, registered
// with the render core.
#pragma once

void mtConnectScene();

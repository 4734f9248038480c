// MODPATH's part of the scene: the particles' slot and extents step, the
// zone and code legends and the particles' colour legend, registered with
// the render core.
#pragma once

void mpConnectScene();

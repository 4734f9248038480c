// The meshes in the rendered pictures: the 2D mesh's material zones (with
// the map image where it is draped on the mesh), the 3D mesh's boundary
// faces per material zone, the 3D mesh's shell lines and both meshes'
// vector arrows.
#pragma once

// Fills the meshes' groups of the rendered pictures.
void mdConnectShading();

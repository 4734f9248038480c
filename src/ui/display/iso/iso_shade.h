// The iso-surfaces and iso-caps in the rendered pictures, coloured by
// value, with the edges between nearly coplanar faces removed at the
// feature angle while "Interior Edge Removal" is on.
#pragma once

// True when iso-surfaces exist and the object that owns them shows them.
bool isIsoSurfacesShown();
// The angle below which edges between their faces are removed (degrees; 0
// keeps every edge).
double isShadeFeatureAngle();

// Fills the iso-surfaces' group of the rendered pictures.
void isConnectShading();

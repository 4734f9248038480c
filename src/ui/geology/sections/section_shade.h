// The cross sections in the rendered pictures: each layer in its
// material's colour or, with fringes, by value, and its vector arrows.
#pragma once

struct XSection;

// The angle below which the edges between a section's faces are left out
// (degrees; 0 keeps every edge): an iso-surface section through the 3D
// mesh or grid takes the iso-surfaces' feature angle while their interior
// edges are removed, any other section through them 1 degree while the
// sections' interior edges are, a section through solids none.
double xsShadeFeatureAngle(const XSection* section);

// Fills the cross sections' group of the rendered pictures.
void xsConnectShading();

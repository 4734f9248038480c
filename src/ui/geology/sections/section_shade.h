// The cross sections in the rendered pictures: each layer in its
// material's colour or, with fringes, by value, and its vector arrows.
#pragma once

struct XSection;
struct XSectionLayer;

// The angle below which the edges between a section's faces are left out
// (degrees; 0 keeps every edge): an iso-surface section through the 3D
// mesh or grid takes the iso-surfaces' feature angle while their interior
// edges are removed, any other section through them 1 degree while the
// sections' interior edges are, a section through solids none.
double xsShadeFeatureAngle(const XSection* section);

// Whether the shading pass traces the flow over the layer of the section:
// the cross sections' flow trace is on and covers the section (all of them,
// or the selected ones and it is selected), the layer's material takes
// fringes, the 3D mesh (for a section through it) or the 3D grid (through
// it) has an active vector data set, and a film loop being recorded
// animates the flow-trace particles.
bool xsTracesFlow(const XSection* section, const XSectionLayer* layer);

// Fills the cross sections' group of the rendered pictures.
void xsConnectShading();

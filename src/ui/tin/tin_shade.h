// The TINs in the rendered pictures: their census, their triangles shaded
// (flat in the TIN's colour or by value, or smooth with vertex normals
// averaged over the faces within 60 degrees) and their vector arrows.
#pragma once

#include "render/backends/scanline.h"

struct SdShadePass;
struct TinTriangle;

// The triangle's corners in canvas pixels with their depths.
void sdiProjectTinTriangle(const SdShadePass& pass, const TinTriangle* triangle, ShadeVertex* out);
// The plane a x + b y + c z + d = 0 of the triangle's view-space corners.
void sdiTrianglePlane(const SdShadePass& pass, const TinTriangle* triangle, double* a, double* b, double* c,
                      double* d);

// Fills the TIN groups of the rendered pictures.
void tnConnectShading();

// The shading pass of the flat and smooth pictures (modes 1 to 4): it
// walks the registered groups in their order, and each group turns its
// triangles and segments into screen vertices with colours, light
// intensities and texture coordinates through the calls below, which hand
// them to the back end of the mode: the depth-sorted polygon fill (1),
// the scan-line back end (2 and 4) or the z-buffer (3).
#pragma once

#include "foundation/types.h"
#include "render/backends/scanline.h"

struct TriList;
struct TriListTriangle;

// One pass: the mode, the canvas, the view it was started with, and
// whether the Escape key stopped a TIN loop.
struct SdShadePass {
    int mode = 0;
    int width = 0, height = 0;
    bool stopped = false;
    double matrix[4][4] = {};  // the view matrix, rows as the view applies them
    double xScale = 1.0, xOffset = 0.0, yScale = 1.0, yOffset = 0.0;
    double zMin = 0.0, zDivisor = 1.0;
    double light[3] = {0.0, 0.0, 0.0};
    double ambient = 0.0;
    // In the z-buffer picture, the share that a worker records its
    // polygons into (-1: the buffer itself).
    int zbShare = -1;
    // In the scan-line pictures, the share of the back end that a worker
    // stores its untextured polygons into (-1: the back end itself).
    int hsShare = -1;
};

// The pass itself: 0 when the picture was completed, 1 when it stopped
// early (scales that differ, out of memory, a failing store, Escape, or a
// failing scan-line sweep).
int sdiShadeSurfaces();

// The view and light of now taken into the pass record.
void sdiSetUpPass(SdShadePass* pass, int mode, int width, int height);

// A world point in canvas pixels (x right, y down) with its depth (0
// nearest); w is 1.
ShadeVertex sdiScreenPoint(const SdShadePass& pass, double x, double y, double z);
// The three corners of a triangle of the list in canvas pixels; false for
// a segment, an ignored kind or a corner the list does not hold.
bool sdiTriangleOnScreen(const SdShadePass& pass, const TriList* list, const TriListTriangle& tri, ShadeVertex* screen);
// The point through the view matrix alone (view space).
void sdiViewPoint(const SdShadePass& pass, double x, double y, double z, double* out);

// Colours at a light cosine (at most 0; -1 for a face turned straight to
// the light), lit while sdSmoothLighting is set, else unlit: a value's
// place on the colour ramp over the active scalar (or vector) range, or a
// palette entry.
ShadeColor sdiValueColor(double cosine, double value, bool vectorRange);
ShadeColor sdiIndexColor(double cosine, int index);

// One triangle given in canvas pixels: normalised and clipped to the
// canvas for the scan-line back end (texture pairs and intensities used
// when image is not null) or the z-buffer (edge e drawn when bit e of
// edgeBits is set; -1 draws the real edges of its kind), or for the polygon
// fill in the colour of its first vertex with `kind` edges left unoutlined. False only when the
// scan-line store failed (the pass is then over). A triangle with a point
// that is not a finite number is left out.
bool sdiStoreTriangle(SdShadePass& pass, const ShadeVertex* screen, const ShadeColor* colours,
                      const double* intensities, const Mpoint2* texture, const void* image, int kind,
                      int edgeBits = -1);

// Every triangle of the list (kinds 0 to 3 and facets; segments and
// ignored kinds are skipped). Colour kind 0: the palette entry colorIndex
// (1 drawn as 4 while lighting is on); 1: each vertex's value in
// vertScalars over the scalar range, or the vector range when
// useVectorRange is set. In the polygon fill a triangle takes one colour:
// the mean of its vertices' when colour kind 1 and meanOfValues, else the
// palette entry's. The image, when not null, is draped through the list's
// texture coordinates. The feature angle serves the z-buffer's edges.
// False only when a store failed.
bool sdiShadeTriList(SdShadePass& pass, TriList* list, int colorIndex, bool useVectorRange, int colorKind,
                     const void* image, double featureAngle, bool meanOfValues);

// A colour for a segment end from its value (the pathlines' own range).
using SdValueColorFn = ShadeColor (*)(double cosine, double value, bool lit);
// Every segment (kind 4) of the list as a line two pixels wide; colour
// index -1 takes each end's colour from the list's values through
// valueColor. False only when a store failed.
bool sdiShadeTriListSegments(SdShadePass& pass, TriList* list, int colorIndex, SdValueColorFn valueColor);

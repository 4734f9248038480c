// The gradient fit of 2D natural neighbour interpolation over every scatter
// point (its default): for each vertex two passes over all the points, so
// the points are held as flat arrays and the passes run four points at a
// time on the processor's vector units.
#pragma once

#include <cstddef>
#include <vector>

#include "data/tin/tin.h"

// The points in list order as flat arrays, padded to whole blocks of four:
// the pad repeats the first point and is marked invalid.
struct NbFlatPoints {
    std::vector<double> x, y, f, valid;
    std::size_t count = 0;  // the points, pad aside
    const TinVertex* first = nullptr;
    // Fills from the list; false when out of memory (nothing held then).
    bool fill(const VertexList* points);
    // Still the list it was filled from (the same first point and count).
    bool fits(const VertexList* points) const;
    void clear();
};

// The weighted sums Sxx, Sxy, Syy, Sxz, Syz of the gradient fit around
// (x0, y0) over every point, under the close-point rules of the fits
// (interp/frame/interpolate_internal.h): the points within mergeTolerance
// of the centre along both axes are the centre, their mean its value, and
// no point weighs as if nearer than a tenth of the distance to the centre's
// fourth-nearest other point. Points no farther than √skipTolerance are
// left out, as the fit from a neighbour list leaves them. The bits do not
// depend on the vector width the processor offers.
void nbiGradientSumsOverAll(const NbFlatPoints& points, double x0, double y0, double f0, double mergeTolerance,
                            double skipTolerance, double sums[5]);

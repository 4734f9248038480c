// Value types that carry points, boxes and matrices through the geometry,
// hash table and matrix calls of every module.
#pragma once

#include <cstdint>

struct Mpoint2 {
    double x;
    double y;
};

struct Mpoint3 {
    double x;
    double y;
    double z;
};

struct Wcpointfloat {
    float x;
    float y;
    float z;
};

// Row-major, element [row][column]; points are column vectors and an affine
// transform keeps its translation in column 3.
typedef double Mtx4x4[4][4];

// Axis pairs in this order; a box holding one point has equal minima and maxima.
struct BoundingBox {
    double xmin;
    double xmax;
    double ymin;
    double ymax;
    double zmin;
    double zmax;
};

// The element type of the material-type matrices: a 32-bit value.
using Materialtype = std::int32_t;

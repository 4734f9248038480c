// Analytic primitives: the sphere, the cylinder and the parallelepiped
// turned into display triangle lists. Each shape is built as grid patches
// (one list each) whose normals are averaged within the patch, which get
// the shape's exact box and are merged into one list.
#pragma once

#include <cstdint>

#include "foundation/types.h"

struct TriList;

enum PrPrimitiveType : int {
    prSphere = 2,
    prCylinder = 3,
    prParallelepiped = 6,
};

struct SpherePrimitive {
    double radius;
    double centre[3];
};

// The end discs of a cylinder: bit 1 the disc at the end point (firstEnd),
// bit 2 the one at the start point (secondEnd); 3 closes both ends.
enum PrCylinderCaps : std::int32_t {
    prCapNone = 0,
    prCapEnd = 1,
    prCapStart = 2,
    prCapBoth = 3,
};

// Fields in their record order.
struct CylinderPrimitive {
    std::int32_t caps;   // PrCylinderCaps: which end discs are built
    double radius;
    double axisLength;   // distance between the end centres (set by the frame set-up)
    Mtx4x4 frame;        // rotation whose second column is the axis (set by the frame set-up)
    double firstEnd[3];   // the end point
    double secondEnd[3];  // the start point
};

// The solid origin + a A + b B + c C for a, b, c in 0..1.
struct PpipedPrimitive {
    double origin[3];
    double a[3];
    double b[3];
    double c[3];
    std::int32_t orientation;  // +1 or -1 (set by the frame set-up)
};

// The tessellation setting: mode 2 (the only one) makes each subdivision
// count the number truncated towards zero plus 1 (at least 1).
//   sphere: d1 along each side of the six cube faces;
//   cylinder: d1 along each quarter turn, d2 along the axis;
//   parallelepiped: d1 along A, d2 along B, d3 along C.
void prSetTesselationCounts(int mode, double d1, double d2, double d3);

// Completes the derived fields: nothing for the sphere, the axis length
// and frame of the cylinder, the orientation of the parallelepiped.
// 0, or 1 for any other type.
int dpSetUpPrimitiveFrame(void* primitive, int type);

// Frees the chain *owner holds and builds the shape's list there; 1, or 0
// with *owner null for an unknown type or when the tessellation failed.
int prTesselatePrimitive(int type, const void* primitive, TriList** owner, int mode, double d1, double d2,
                         double d3);

// The chain of patch lists (6; 4 to 6; 6), or null after the out-of-memory
// report (the partial chain freed). They use the current setting.
TriList* priSphereTesselate(const SpherePrimitive* sphere);
TriList* priCylinderTesselate(const CylinderPrimitive* cylinder);
TriList* priPpipedTesselate(const PpipedPrimitive* ppiped);

// Gives every list of the chain the shape's bounding box.
void priSetPrimitiveBounds(int type, const void* primitive, TriList* chain);

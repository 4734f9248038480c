// What the drawing contour files share among themselves: the value walks,
// the segments, spans and strings as drawn, and the option dialogs' checks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "work/display/contour/contour_internal.h"

struct ContourPoint;
struct ContourLabel;
struct ContourLevelState;

// Which value walk a routine follows: the TIN and grid walk with its band
// limits, or the mesh walk.
struct ContourWalk {
    bool mesh = false;
    int solidColor = 0;
    double upper = 0.0, lower = 0.0;
    void first(double* value, double pieceMin, BYTE* done) const;
    void next(double* value, BYTE* done) const;
};

ContourWalk cniTinWalk(int solidColor);
// The values the walk would give from pieceMin, in order, with no colour
// set and no level state changed.
std::vector<double> cniWalkValues(const ContourWalk& w, double pieceMin);
ContourWalk cniMeshWalk(int solidColor);

// One contour segment between two world points in the line style (2 pixels
// wider while the value is bold), also written to a running DXF export.
void cniDrawContourSegment(const double* a, const double* b);

// One span between two string points: straight, or in spline mode ten
// pieces of the tensioned Hermite curve (one polyline for meshes).
void cniDrawContourSpan(const ContourPoint& p0, const ContourPoint& p1, const ContourLevelState& s, bool polyline);
// Tangents, the spans and the labels along a traced string; false when a
// label could not be made (the rest of the string is not drawn).
bool cniDrawContourString(std::vector<ContourPoint>& points, const ContourLevelState& s, double value,
                          ContourLabel** labels, bool mesh);

// Traces and draws every contour string over the triangles value by value
// until the walk ends or Escape; labels go into the list.
void cniBuildContourStrings(ContourTriangles& m, ContourLevelState& s, const ContourWalk& w, ContourLabel** labels,
                            bool mesh, BYTE* interrupted);

// The option dialogs: whether a check box of dialog n is on, and a byte
// bound as a check box.
bool cniChecked(int n, int id);
inline std::int8_t* cniFlag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// What a label placed by hand shows for the value v under the click: v, or
// the closest contour value over the data range taken with the object's
// contours counted as shown.
double cniPlacedLabelValue(double v, BYTE* contoursShown);

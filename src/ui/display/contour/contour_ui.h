// Contouring as it is drawn: the level state of the two passes, the walk
// over the contour values, the lines and colour bands of single triangles,
// whole TINs, meshes and cross sections, and the labels.
#pragma once

#include "work/display/contour/contour.h"

struct Tin;
struct TinTriangle;
struct ElementList;
struct Element;
struct MeshNode;
struct TriList;

// cnLevels for TINs and grids, mcLevels for meshes and cross sections.
extern ContourLevelState cnLevels;
extern ContourLevelState mcLevels;
// The range the colour ramp spans.
extern double cnColorMin;
extern double cnColorMax;

// ---- Interval set-up and the value walk --------------------------------------------------------

void cnInitContourIntervals(double dataMax, double dataMin);
void mcInitContourIntervals(double dataMin, double dataMax);
// Offers the range of the last element contouring pass to the data sets'
// range fallback (fnRefreshHooks.mcGetContourDataRange).
void cnConnectContours();
void cnFirstContourValue(double* value, double pieceMin, int solidColor, BYTE* done, double upper, double lower);
void cnNextContourValue(double* value, int solidColor, BYTE* done, double upper, double lower);
void cnSetContourBandColor(double value, double upper, double lower);
void mcFirstContourValue(double* value, double pieceMin, int solidColor, BYTE* done);
void mcNextContourValue(double* value, int solidColor, BYTE* done);
void mcSetContourBandColor(double value);
// The band limits of a TIN or grid pass: the specified range when it is
// on, else the colour range.
void cnGetBandLimits(double* upper, double* lower);
// The ordinal ending ("st contour." ...) that follows n.
const char* cnOrdinalSuffix(int n);
void cnSetOrdinalSuffixText(int control, int n);

// ---- One triangle ----------------------------------------------------------------------------

// Three corners (x, y, z each) and their values.
void cnContourTriangleLines(const double* p1, const double* p2, const double* p3, double v1, double v2, double v3,
                            int solidColor, double upper, double lower);
void cnFillTriangleBands(const double* p1, const double* p2, const double* p3, double v1, double v2, double v3,
                         int solidColor, double upper, double lower);
void cnContourTriangle(const TinTriangle* triangle, int solidColor);
void mcContourTriangleLines(const double* p1, const double* p2, const double* p3, double v1, double v2, double v3,
                            int solidColor);
void mcFillTriangleBands(const double* p1, const double* p2, const double* p3, double v1, double v2, double v3,
                         int solidColor);

// ---- Whole TINs --------------------------------------------------------------------------------

void cnDisplayAllContours(Tin* tin, BYTE* interrupted);

// ---- Labels ------------------------------------------------------------------------------------

// The text of a value with at most labelDecimals decimals (held to 17).
void cnFormatContourLabel(double value, char* text, int size);
// Heads the list with the label, or frees it when one already lies at the
// same x, y (the mesh twin compares z as well).
void cnInsertContourLabel(ContourLabel* label, ContourLabel** list);
void mcInsertContourLabel(ContourLabel* label, ContourLabel** list);
void cnDrawContourLabel(const ContourLabel* label);
void cnDrawContourLabels(ContourLabel* list, BYTE* interrupted);
// The contour value of the current pass nearest v (the lower on a tie),
// walking from the data minimum.
double cnClosestContourValue(double v, double dataMax, double dataMin, bool mesh);
// Frees the 3D grid's contour labels and clears its flag.
void cnFreeGridLayerContourLabels();

// ---- Meshes ------------------------------------------------------------------------------------

// The colour of the flow lines of a flow net, drawn as contours of the
// flow values.
extern int mcFlowLineColor;
void mcContourElement(const Element* element, int solidColor);
void mcContourTriangle(const MeshNode* a, const MeshNode* b, const MeshNode* c, int solidColor);
void mcContourFanTriangle(const MeshNode* a, const MeshNode* b, double cx, double cy, double cz, double cv,
                          int solidColor);
// Every contour of the element list; nothing when the colour range is
// under 1e-6. interrupted is set on Escape or when memory ran out.
void mcDisplayAllMeshContours(ElementList* list, BYTE* interrupted, int useFlowLineColor);

// ---- Cross sections ----------------------------------------------------------------------------

// Empties the shared fill mesh of the sections (before the sections of a
// pass that fills), and fills and empties it (after them).
void mcResetXsectionFillMesh();
void mcDrawXsectionFillMesh();
// Contours one layer's triangle list (values per vertex); labels made go
// into the layer's list. With colour fill the triangles wait in the shared
// fill mesh.
void mcContourXsectionTriList(TriList* list, ContourLabel** labels, BYTE* interrupted);

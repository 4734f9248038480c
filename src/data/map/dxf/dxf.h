// The DXF drawing: layers, line types, blocks and the entity records read
// from an ASCII DXF file, the reader that fills them, the colour mapping and
// the arbitrary-axis rule shared by the display, the extents, the ray-tracer
// lists and the conversions.
//
// Every list runs newest first (records go to the head), except a
// polyline's vertices, which stay in file order. All records are owned by
// the module and freed by dxFreeDXFData.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/types.h"
#include "foundation/display_style.h"

constexpr int kDxfNameSize = 255;  // 254 characters and the NUL

struct TriList;

enum DxfEntityKind : int {
    dxkNone = -1,
    dxkSectionStart = 0,
    dxkBlock = 4,
    dxkEndBlk = 5,
    dxkPoint = 10,
    dxkLine = 11,
    dxkCircle = 12,
    dxkArc = 13,
    dxkTrace = 14,
    dxkSolid = 15,
    dxkText = 16,
    dxkInsert = 20,
    dxkAttDef = 21,
    dxkAttrib = 22,
    dxkPolyline = 23,
    dxkVertex = 24,
    dxkSeqEnd = 25,
    dxk3DFace = 26,
    dxkViewport = 27,
    dxkDimension = 28,
    dxkLwPolyline = 29,
    dxkEllipse = 30,
    dxkSpline = 31,
    dxkMText = 32,
    dxkLType = 105,
    dxkLayer = 106,
    dxkStyle = 107,
    dxkDimStyle = 110,
};

// Index of a layer's style per entity kind.
enum DxfStyleIndex : int {
    dxsPoints = 0,
    dxsLines,
    dxsCircles,
    dxsArcs,
    dxsTraces,
    dxsSolids,
    dxsTexts,
    dxsInserts,
    dxsPolylines,
    dxsFaces,
    dxsDimensions,
    dxsCount
};

enum DxfLayerColorMode : int { dxcLayerColors = 0, dxcOriginalColors = 1 };

struct DxfPoint {
    double x, y, z;
    int layer;
    int color;
    int paletteColor;
    double thickness;
    double extrusion[3];
    DxfPoint* next;
};

struct DxfLine {
    double x1, y1, z1;
    double x2, y2, z2;
    int layer;
    BYTE lineType;
    int color;
    int paletteColor;
    double thickness;
    double extrusion[3];
    DxfLine* next;
};

struct DxfCircle {
    double x, y, z;
    double radius;
    int layer;
    BYTE lineType;
    int color;
    int paletteColor;
    double thickness;
    double xAxis[3], yAxis[3];
    double extrusion[3];
    DxfCircle* next;
};

struct DxfArc {
    double x, y, z;
    double radius;
    double startAngle, endAngle;
    int layer;
    BYTE lineType;
    int color;
    int paletteColor;
    double thickness;
    double xAxis[3], yAxis[3];
    double extrusion[3];
    DxfArc* next;
};

// A text of any length (an MTEXT runs on past 254 characters), passed
// where a C string is asked for.
struct DxfTextString {
    std::string value;
    operator const char*() const { return value.c_str(); }
};

// TRACE and SOLID share one layout.
struct DxfTrace {
    double corner[4][3];
    int layer;
    BYTE lineType;
    int color;
    int paletteColor;
    double thickness;
    double xAxis[3], yAxis[3];
    double extrusion[3];
    DxfTrace* next;
};
using DxfSolid = DxfTrace;

struct DxfText {
    double x, y, z;
    double height;
    DxfTextString text;  // a TEXT's first 254 characters, an MTEXT's whole
    double rotation;
    double xScale;
    int layer;
    BYTE lineType;
    int color;
    int paletteColor;
    double thickness;
    double xAxis[3], yAxis[3];
    double extrusion[3];
    DxfText* next;
};

struct DxfInsert {
    BYTE lineType;
    char blockName[kDxfNameSize];
    double x, y, z;
    double xScale, yScale, zScale;
    double rotation;
    int columnCount, rowCount;
    double columnSpacing, rowSpacing;
    int layer;
    int color;
    int paletteColor;
    double thickness;
    double xAxis[3], yAxis[3];
    double extrusion[3];
    DxfInsert* next;
};

struct DxfVertex {
    double x, y, z;
    int flags;
    double startWidth, endWidth;
    double bulge;
    double tangent;
    double xAxis[3], yAxis[3];
    double extrusion[3];
    DxfVertex* next;
};

struct DxfPolyline {
    int segmentCount;
    double elevation;
    BYTE flags;
    BYTE surfaceType;
    BYTE lineType;
    double startWidth, endWidth;
    int mCount, nCount;
    int mDensity, nDensity;
    int layer;
    int color;
    int paletteColor;
    double thickness;
    double xAxis[3], yAxis[3];
    double extrusion[3];
    DxfVertex* vertices;
    DxfPolyline* next;
};

struct Dxf3DFace {
    double corner[4][3];
    BYTE edgeFlags;
    BYTE lineType;
    int layer;
    int color;
    int paletteColor;
    double thickness;
    double xAxis[3], yAxis[3];
    double extrusion[3];
    Dxf3DFace* next;
};

// DIMENSION entities are skipped: the list stays empty.
struct DxfDimension {
    DxfDimension* next;
};

// The eleven list heads of the drawing and of each block.
struct DxfLists {
    DxfPoint* points;
    DxfLine* lines;
    DxfCircle* circles;
    DxfArc* arcs;
    DxfTrace* traces;
    DxfSolid* solids;
    DxfText* texts;
    DxfInsert* inserts;
    DxfPolyline* polylines;
    Dxf3DFace* faces;
    DxfDimension* dimensions;
};

struct DxfDrawing : DxfLists {};

struct DxfBlock {
    char name[kDxfNameSize];
    double x, y, z;  // base point
    double thickness;
    DxfLists lists;
    DxfBlock* next;
};

struct DxfLayer {
    char name[kDxfNameSize];
    int flags;
    int color;
    BYTE lineType;
    int colorMode;
    BYTE shown;
    DisplayStyle styles[dxsCount];
};

struct DxfLineType {
    char name[kDxfNameSize];
    int dashCount;          // as the file announced it
    int storedDashes;       // how many lengths dashes holds
    double* dashes;         // null when the entry has none
};

extern DxfDrawing* dxfDrawing;
extern DxfBlock* dxfBlocks;
extern DxfLayer* dxfLayers;
extern int dxfLayerCount;
extern int dxfLayerCapacity;
extern int dxfFirstFileLayer;
extern DxfLineType* dxfLineTypes;
extern int dxfLineTypeCount;
extern BYTE dxfInBlocks;

// ---- Reading ----------------------------------------------------------------------------

// Reads one DXF file, appending to the drawing there is. On false every DXF
// structure has been freed, those of earlier files too.
bool dxReadDXFFile(const char* path);
// Frees every DXF record: no drawing, blocks, layers or line types remain.
void dxFreeDXFData();
// True while a drawing is loaded.
bool dxDXFDrawingExists();

// The arbitrary-axis rule: object x and y axes of an extrusion direction.
void dxComputeArbitraryAxes(const double extrusion[3], double xAxis[3], double yAxis[3]);
// Columns xAxis, yAxis, extrusion; no translation.
void dxiGetAxesMatrix(const double xAxis[3], const double yAxis[3], const double extrusion[3], Mtx4x4 m);
DxfBlock* dxiFindBlock(const char* name);
int dxiMapDXFColor(int color);
// Index of the layer of that name among the current file's layers, made
// when missing (-1 when it cannot be made); its colour and line type.
int dxiGetLayerInfo(const char* name, int* color, BYTE* lineType);
int dxiGetLineTypeIndex(const char* name);
void dxiSetUpLayerDisplayStyles();

// The placement an INSERT gives the block it draws: scale, rotation, offset
// and the matrix made of them.
struct InsertTransform {
    double scale[3];
    double rotation;
    double offset[3];
    Mtx4x4 matrix;
};

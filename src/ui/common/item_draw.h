// Drawing the items of TINs and meshes: vertices and nodes as point
// markers or symbols, edges, triangle outlines and fills, the TIN extras
// (boundary, circumcircles, Thiessen polygons) and the text labels. The scene drawing calls the list forms; the interactive editors
// call the single-item forms to draw, erase and redraw what they change.
// While a DXF export runs, the operations that say so also write what they
// draw to it.
#pragma once

#include "platform/types.h"

struct TinVertex;
struct TinTriangle;
struct VertexList;
struct MeshNode;
struct DisplayStyle;

// ---- Single items -----------------------------------------------------------------------

// A round point marker of the current point size at the projected vertex.
void dpDrawVertex(const TinVertex* vertex);
// The style's symbol at the projected vertex in the style's colour (DXF: the
// symbol at the world position).
void dpDrawVertexSymbol(const TinVertex* vertex, const DisplayStyle* style);
// The same in the current colour.
void dpDrawVertexSymbolShape(const TinVertex* vertex, const DisplayStyle* style);
// A round marker at a projected world point, sized for the current module.
void dpDrawPoint3D(double x, double y, double z);
void dpDrawNodeEdge(const MeshNode* a, const MeshNode* b);
void dpDrawVertexEdge(const TinVertex* a, const TinVertex* b);
// A projected line (DXF: a LINE between the world points).
void dpDrawLine3D(double x1, double y1, double z1, double x2, double y2, double z2);
// Closed outline, or fill with the current brush, of the projected triangle.
void dpDrawTriangle(const TinTriangle* triangle);
void dpFillTriangle(const TinTriangle* triangle);
// The three corners, each in the locked or unlocked vertex style.
void dpDrawTriangleVertices(const TinTriangle* triangle);

// ---- Lists (the scene drawing) ----------------------------------------------------------

// Each triangle's outline while on screen (DXF: every triangle as a 3DFACE);
// the Escape key stops after the triangle in progress and sets the flag.
void dpDrawTriangles(TinTriangle* first, BYTE* interrupt);
// Each vertex on screen in the locked or unlocked style (DXF: every vertex
// as a POINT in its style's colour).
void dpDrawTinVertices(const VertexList& vertices);
// Edges without a neighbour.
void dpDrawTinBoundary(TinTriangle* first);
// Plan view only: the circumcircle of each triangle on screen, or the
// Thiessen polygons (Voronoi edges between circumcentres, and rays out of
// the boundary edges).
void dpDrawCircumcircles(TinTriangle* first);
void dpDrawThiessenPolygons(TinTriangle* first);
// Labels: z as "%1.2f"; ids as "%1d" at (+4, -4).
void dpDrawTinVertexElevations(const VertexList& vertices);
void dpDrawTinVertexNumbers(const VertexList& vertices, const DisplayStyle* style);

// ---- Erasing and redrawing while a TIN is edited ------------------------------------------

void dpRedrawTriangle(const VertexList& vertices, const TinTriangle* triangle);
void dpRedrawTrianglesAtVertex(const VertexList& vertices, const TinVertex* vertex);
void dpDrawTriangleBoundaryEdges(const TinTriangle* triangle);
void dpEraseTriangle(const VertexList& vertices, const TinTriangle* triangle);
void dpEraseTrianglesAroundVertex(const VertexList& vertices, const TinVertex* vertex);
void dpEraseContoursAroundVertex(const VertexList& vertices, const TinVertex* vertex);
void dpContourTrianglesAtVertex(const VertexList& vertices, const TinVertex* vertex, int color);
void dpEraseTriangleVertices(const TinTriangle* triangle);
void dpEraseTriangleArea(const TinTriangle* triangle);
void dpEraseTrianglesAtVertex(const TinVertex* vertex);
void dpEraseTrianglesAtVertexKeepVertices(const TinVertex* vertex);

// The palette colour TIN triangles are drawn in: the TIN's material colour,
// or the triangle style's colour while materials are not connected.
int dpiTinMaterialColor(const struct Tin* tin);

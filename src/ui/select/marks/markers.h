// Selection markers: the figure drawn over the scene for each selected
// object. Almost all are drawn in XOR with seMarkerStyle, so that drawing
// a marker twice restores the pixels under it: a kind's draw and toggle
// routines draw the very same figure, and flipping a marker is calling the
// toggle. Vertex and node strings are drawn in red and erased in the
// background colour; grid cells and nodes are painted squares.
//
// The scene drawing ends with seDrawSelectionMarkers, so markers come back
// after every redraw; code about to change, delete or re-activate selected
// objects calls seEraseSelectionMarkers first.
#pragma once

#include "foundation/types.h"
#include "foundation/display_style.h"

struct Tin;
struct TinVertex;
struct TinTriangle;
struct Solid;
struct XSection;
struct ScatterSet;
struct SelectionCell;
struct MeshNode;
struct Element;
struct MaterialZone;
struct BoundaryFace;
struct FemwaterWell;
struct GridNode;
struct CanalReach;
struct BoreholeContact;
struct FeaturePoint;
struct FeatureArc;
struct FeaturePoly;
struct Borehole;
struct StartingParticle;
struct MapLine;
struct MapLineVertex;
struct MapShape;
struct MapText;

// Line style, palette colour 0 (white: XOR inverts), solid, one pixel;
// filled once at start-up by the settings and never changed. Rubber bands
// use it too.
extern DisplayStyle seMarkerStyle;
// Radius of the string circles and base of the material zone figures.
constexpr int seSelectionPointSize = 2;

// A seam for tests and benchmarks: while set, every XOR figure is handed
// to it (its corners in canvas pixels) instead of being drawn.
extern void (*seMarkerRecorder)(const Mpoint2* points, int count);

// The standard marker at a screen point: four 8-pixel squares XOR-filled
// around it, so that their overlaps leave a two-pixel cross uninverted.
void seDrawMarker(double x, double y);

void seDrawVertexMarker(const TinVertex* vertex);
void seToggleVertexMarker(const TinVertex* vertex);
void seToggleTriangleMarker(const TinTriangle* triangle);
void seToggleTinMarker(const Tin* tin);
void seToggleSolidMarker(const Solid* solid);
void seToggleXSectionMarker(const XSection* section);
void seDrawScatterSetMarker(const ScatterSet* set);
// Flips the set's marker off and clears its selected byte.
void seUnselectScatterSetMarker(ScatterSet* set);

// Mesh kinds: a node's standard marker, a 2D element filled through all its
// nodes, the faces of a shown 3D element that face the viewer with nothing
// shown beyond them, one boundary face, and the filled disc at a material
// zone's label point.
void seDrawMeshNodeMarker(const MeshNode* node);
void seToggleMeshNodeMarker(const MeshNode* node);
void seDraw2DElementMarker(const Element* element);
void seToggle2DElementMarker(const Element* element);
void seDraw3DElementMarker(const Element* element);
void seToggle3DElementMarker(const Element* element);
void seDrawBoundaryFaceMarker(const Element* element, int face);
void seToggleBoundaryFaceMarker(const Element* element, int face);
void seDrawMaterialZoneMarker(const MaterialZone* zone);
void seToggleMaterialZoneMarker(const MaterialZone* zone);
// A well: the standard marker at its node.
void seDrawWellMarker(const FemwaterWell* well);
void seToggleWellMarker(const FemwaterWell* well);
// A selected canal reach: its polyline, start to end, in XOR (drawing it
// again restores the reach as the scene drew it).
void seDrawCanalReachMarker(const CanalReach* reach);
void seEraseCanalReachMarker(const CanalReach* reach);
// Grid cells (cell-centred) or nodes (mesh-centred) by 1-based id: painted
// 8-pixel squares, red (white on a red background), erased in the
// background colour.
void seDraw2DGridCellMarker(int id, int erase);
void seErase2DGridCellMarker(int id);
void seDraw3DGridCellMarker(int id, int erase);
void seErase3DGridCellMarker(int id);
// A grid node of the Move Boundary tools: the standard marker in XOR.
void seDraw2DGridNodeMarker(const GridNode* node);
void seToggle2DGridNodeMarker(const GridNode* node);
void seDraw3DGridNodeMarker(const GridNode* node);
void seToggle3DGridNodeMarker(const GridNode* node);
// A particle-tracking starting particle at its world position; one whose
// cell the grid no longer has gets none.
void seDrawStartingPointMarker(const StartingParticle* particle);

// Boreholes, from the screen points and widths of their last drawing: a
// frame around a contact; brackets beside a region (the contact and the
// one below it), or a circle around it in plan view; a whole borehole's
// brackets down every region, or a circle around its top in plan view.
void seDrawInterfaceMarker(const BoreholeContact* contact);
void seToggleInterfaceMarker(const BoreholeContact* contact);
void seDrawBhRegionMarker(const BoreholeContact* contact, const BoreholeContact* next);
void seToggleBhRegionMarker(const BoreholeContact* contact, const BoreholeContact* next);
void seDrawBoreholeMarker(const Borehole* borehole);
void seToggleBoreholeMarker(const Borehole* borehole);

// Feature objects of the current coverage: the standard marker at a point,
// node or vertex; the arc drawn over with a pen two pixels wider than its
// own; the polygon filled. All in XOR.
void seDrawFeaturePointMarker(const FeaturePoint* point);
void seToggleFeaturePointMarker(const FeaturePoint* point);
void seDrawFeatureArcMarker(const FeatureArc* arc);
void seToggleFeatureArcMarker(const FeatureArc* arc);
void seDrawFeaturePolyMarker(const FeaturePoly* polygon);
void seToggleFeaturePolyMarker(const FeaturePoly* polygon);

// Vertex strings: a red circle at each vertex and a red line between
// neighbours; the erase redraws the TIN edge and the vertex symbol that the
// drawing covered.
void seDrawVertexStringMarker(const SelectionCell* first);
void seEraseVertexStringMarker(const SelectionCell* first);
void seiDrawStringVertex(const TinVertex* vertex);
void seiDrawStringSegment(const TinVertex* from, const TinVertex* to);
void seiEraseStringVertex(const TinVertex* vertex);
void seiEraseStringSegment(const TinVertex* from, const TinVertex* to);
// Node strings, the same on mesh nodes (2D mesh module: the 2D node style).
void seDrawNodeStringMarker(const SelectionCell* first);
void seEraseNodeStringMarker(const SelectionCell* first);
void seiDrawStringNode(const MeshNode* node);
void seiEraseStringNode(const MeshNode* node);
void seiDrawNodeStringSegment(const MeshNode* from, const MeshNode* to);
void seiEraseNodeStringSegment(const MeshNode* from, const MeshNode* to);

// Draw-all, the last step of every scene drawing, and erase-all; erase-all
// leaves every list and flag as it was except the scatter sets' selected
// bytes, and erases no icon.
void seDrawSelectionMarkers();
void seEraseSelectionMarkers();

// Drawing objects, drawn by the drawing-object display for each selected
// object while it draws: the line traced with a pen two pixels wider, the
// shape's corners and side midpoints, a dashed box around the text, the
// standard marker on a line vertex.
void seDrawLineObjectMarker(const MapLine* line);
void seToggleLineObjectMarker(const MapLine* line);
void seDrawShapeObjectMarkers(const MapShape* shape);
void seToggleShapeObjectMarkers(const MapShape* shape);
void seDrawTextObjectMarker(const MapText* text);
void seToggleTextObjectMarker(const MapText* text);
void seDrawMapLineVertexMarker(const MapLineVertex* vertex);
void seToggleMapLineVertexMarker(const MapLineVertex* vertex);

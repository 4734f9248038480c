// The selections kept in the records of the 3D mesh and grid: boundary
// nodes and boundary faces of the 3D mesh, material zones (of the 3D mesh
// in its module, of the 3D grid otherwise) and FEMWATER wells. Each has a
// clear, an insert with toggle, a click, a box, a polygon and Select All;
// the boundary kinds add a contiguous selection (the smooth region of the
// model surface around the click) and faces a line selection.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct BoundaryNode;
struct BoundaryFace;
struct MaterialZone;
struct FemwaterWell;
struct MeshNode;
struct InputPoint;

// Faces whose normals differ by less than this many radians are one smooth
// region (30 degrees, pi taken as 3.141592654).
constexpr double seContiguousFaceAngle = 0.5235987756666667;

// ---- Boundary nodes ---------------------------------------------------------------

void seClearSelectedBoundaryNodes();
// The mesh node of the first selected boundary node, or null.
MeshNode* seGetFirstSelected3DMeshNode();
// Selecting needs the node's shown byte; a canal reach node on it follows
// the boundary node in and out.
void seInsertBoundaryNodeIntoSelecteds(BoundaryNode* node, std::uint8_t toggle);
void seClickSelectBoundaryNode(int px, int py);
void seBoxSelectBoundaryNodes(int px, int py);
void sePolySelectBoundaryNodes(InputPoint* points, int count);
void seSelectAllBoundaryNodes();
bool seSelectBoundaryNodeById(int id);
void seSelectContiguousBoundaryNodes(int px, int py);
// The front-most of the nodes about as near to the click as the pick.
void seiFindClosestBoundaryNode(int px, int py, BoundaryNode** node, BYTE* found);
// True when a selected boundary node carries a canal reach vertex.
bool seIsReachVertexSelected();

// ---- Boundary faces ---------------------------------------------------------------

void seClearSelectedBoundaryFaces();
BoundaryFace* seGetFirstSelected3DMeshFace();
void seInsertBoundaryFaceIntoSelecteds(BoundaryFace* face, std::uint8_t toggle);
void seClickSelectBoundaryFace(int px, int py);
void seBoxSelectBoundaryFaces(int px, int py);
void sePolySelectBoundaryFaces(InputPoint* points, int count);
void seSelectAllBoundaryFaces();
void seSelectContiguousBoundaryFaces(int px, int py);
void seLineSelectBoundaryFaces(int px, int py);
// The first shown face turned to the viewer whose outline holds the
// view-plane point (edges included); null when none does.
BoundaryFace* seiFindBoundaryFaceAtPoint(double vx, double vy);
// Every face reached from the start across edges whose faces turn by less
// than seContiguousFaceAngle gets its visited byte set (all others are
// cleared first).
void seiMarkContiguousFaces(BoundaryFace* start);

// ---- Material zones ---------------------------------------------------------------

void seClearSelectedMaterialZones();
bool seIsAnyMaterialZoneSelected();
void seInsertMaterialZoneIntoSelecteds(MaterialZone* zone, std::uint8_t toggle);
void seClickSelectMaterialZone(int px, int py);
void seBoxSelectMaterialZones(int px, int py);
void sePolySelectMaterialZones(InputPoint* points, int count);
void seSelectAllMaterialZones();
// Zones whose labels fall on the pick's pixel are offered one by one, the
// last of the list first.
void seiFindClosestMaterialzone(int px, int py, MaterialZone** zone, BYTE* found);

// ---- Wells ------------------------------------------------------------------------

void seClearSelectedWells();
// The last selected well and the number selected.
FemwaterWell* seGetSelectedWell(int* count);
void seInsertWellIntoSelecteds(FemwaterWell* well, std::uint8_t toggle);
void seClickSelectWell(int px, int py);
void seBoxSelectWells(int px, int py);
void sePolySelectWells(InputPoint* points, int count);
void seSelectAllWells();
bool seSelectWellsByNodeId(int id);
void seiFindClosestWell(int px, int py, FemwaterWell** well, BYTE* found);
// True when a well sits on the node the slot holds.
bool seIsWellNode(MeshNode* const* slot);

// ---- All of them ------------------------------------------------------------------

// The boundary nodes and faces, both zone lists, the wells, the canal
// reaches and reach nodes unselected; their markers flipped off unless
// keepMarkers.
void seClearMeshModelSelections(int keepMarkers);

// The triangle lists the mesh surface displays draw: the 3D boundary faces
// per material zone, the 3D shell of feature edges, and the 2D material zone
// lists. Drawing the meshes is the interface's (ui/mesh/display/
// mesh_display_ui.h).
#pragma once

#include <cstdint>

struct ElementList;
struct MaterialZone;
struct NodeList;
struct TriList;

// ---- Valid flags of the lists (cleared by the edits that change them) ----------------------
extern std::uint8_t bd2DMeshListsValid;
extern std::uint8_t bd3DMeshBoundaryValid;
extern std::uint8_t bd3DMeshShellValid;

// Clears the valid flags of the lists of the mesh that owns the node or
// element list (of both meshes for null): its elements, nodes or geometry
// changed.
void mdiMeshListsChanged(const void* list);

// ---- Triangle lists ---------------------------------------------------------------------------
int bdBuildAllMeshboundaryTrilists();
int bdBuildMeshboundaryTrilistsForRaytracer(MaterialZone** zones, std::int32_t* count);
void bdFreeRaytracerZoneList(MaterialZone** zones, std::int32_t* count);
void bdBuildMeshshellTrilist();
// For the contour strings on the 3D mesh's boundary: fills the (empty)
// lists with a node per vertex and a visible 3-node element per triangle of
// the 3D zone lists. False when it stopped after an out-of-memory report;
// what was made stays in the lists for the caller to free.
bool bdBuild3DMeshContourLists(ElementList* elements, NodeList* nodes);
// The thin quad the ray tracer draws for one edge (quad: P1, P2, Q2, Q1,
// three coordinates each); the tracer's interface gives it, as the quad
// depends on the view.
using BdEdgeQuad = void (*)(const double* p1, const double* p2, double* quad);
// Fills the empty list with two triangles per feature edge of the shell.
void bdBuildMeshshellTrilistForRaytracer(TriList* list, BdEdgeQuad edgeQuad);
// Rebuilds every material zone's list of the 2D mesh, then hands them to
// bd2DMeshDrapeHook (the map image drapes itself on them; empty while no
// image module is connected).
void bdBuildAll2DMeshMaterialTrilists();
extern void (*bd2DMeshDrapeHook)(MaterialZone* zones);
TriList* bdiBuild2DMeshMaterialTrilist(MaterialZone* zone);

// The shell of the 3D mesh, rebuilt first when missing or stale.
TriList* mdCurrent3DShell();

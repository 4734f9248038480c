// The canal network of a FEMWATER simulation: reaches laid along the 3D
// mesh boundary, the reach nodes at their ends, the id counters and the
// canal simulation options, with the operations that create, split, merge,
// reverse and delete reaches.
//
// A mesh node takes part only through the canal slot of its boundary node
// (BoundaryNode::canal): type 4 for a reach node, whose reachNode names the
// CanalReachNode, type 5 for a reach vertex. Every operation leaves the
// network consistent: both ends of a reach are reach nodes whose reach
// lists name it, every vertex belongs to one reach, and a reach node lives
// exactly as long as some reach uses it.
#pragma once

#include <cstdint>

#include "data/models/femwater/femwater_records.h"

// The node string the creation tool builds: the items become the reach's
// vertices when the reach is made.
struct ReachNodeString {
    ReachVertex* first = nullptr;
};

// What the network's upkeep needs of the interfaces: the canal selections
// and the creation tool's string may name a reach, a reach node or a mesh
// node the network frees, and must let go of it first. The canal interface
// fills the table when the shell connects the subsystems (and the test
// programs' start-up, as the program's). Without the interfaces nothing can
// have been selected or strung, so an empty row has nothing to do.
struct FwCanalHooks {
    void (*seRemoveCanalReachFromSelecteds)(CanalReach* reach) = nullptr;
    void (*seRemoveCanalReachNodeFromSelecteds)(CanalReachNode* node) = nullptr;
    void (*seClearSelectedCanalReaches)() = nullptr;
    void (*seClearSelectedCanalReachNodes)() = nullptr;
    void (*fwAbandonReachString)() = nullptr;
};
extern FwCanalHooks fwCanalHooks;

extern std::int32_t fwNextReachId;
extern std::int32_t fwNextReachNodeId;

// The canal simulation options, kept with the BC display settings.
extern double fwCanalTimeStepSubdivisionFactor;
extern double fwCanalMaxHeadChange;
extern double fwCanalHeadConvergence;

// A new reach from a string of at least two nodes: first the start, last
// the end, the others the vertices. The string is consumed (emptied) in
// every case. id -1 takes the next free id; an explicit id must be free.
// Null when refused or out of memory, with the network as it was.
CanalReach* fwNewReach1(ReachNodeString* string, CanalReach** list, int id);
// A new reach without vertices between two nodes; null when either is
// absent, the id is taken or the ends cannot be made reach nodes.
CanalReach* fwNewReach2(MeshNode* start, MeshNode* end, CanalReach** list, int id);
// Makes the boundary node a reach vertex or (with reach) a reach node used
// by the reach. 1 on failure (not a boundary node, out of memory), else 0.
int fwMakeNewReachNode(MeshNode* node, int asVertex, CanalReach* reach, CanalReachNode** list);
// Enters the reach in the reach lists of its two end nodes where missing.
int fwiSetReachNodeReachPointers(CanalReach* reach);
// Appends the node to the reach's vertices as a reach vertex.
int fwPutNodeAtEndOfVerticesList(MeshNode* node, CanalReach* reach);
// Vertex to node: the reach is split at the vertex; the part downstream
// becomes a new reach with the next free id and the same attributes.
int fwiSplitReachAtVertex(MeshNode* node, CanalReach* reach);
int fwiConvertVertexToNode(MeshNode* node);
// Node to vertex: the reach ending at the node absorbs the one starting
// there, after the user agreed.
int fwiConvertNodeToVertex(MeshNode* node);

void fwDeleteReach(CanalReach* reach, CanalReach** list);
// Empties the network and resets both id counters.
void fwDeleteAllReaches();

CanalReach* fwFindReachById(int id);
CanalReachNode* fwFindReachNodeById(int id);
CanalReach* fwFindReachOfVertex(const MeshNode* node);
bool fwIsReachIdFree(int id);
bool fwIsValidReachNodeString(const ReachNodeString* string);
void fwCopyReachAttributes(CanalReach* to, const CanalReach* from);

void fwiRemoveReachFromNode(MeshNode* node, CanalReach* reach);
void fwiUnlinkReachFromNodes(CanalReach* reach);
void fwiDeleteReachNode(CanalReachNode* reachNode, CanalReachNode** list);

// The reach node standing on the mesh node, or none.
CanalReachNode* fwReachNodeOf(const MeshNode* node);
// Frees every reach node that no reach uses, with its canal slot.
void fwiFreeUnusedReachNodes();
// After the 3D mesh rebuilt its boundary lists (which drops the canal
// slots): every reach node and vertex gets its slot back; a reach with a
// node no longer on the boundary is deleted, and one Warning names them.
void fwRestoreCanalSlots();

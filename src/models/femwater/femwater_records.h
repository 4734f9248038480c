// The FEMWATER records the mesh selection works on: wells sitting on 3D
// mesh nodes, canal reaches (polylines of mesh nodes) and canal reach
// nodes, and the canal condition a boundary node carries. The model's own
// dialogs and files extend these records.
#pragma once

#include <cstdint>

struct MeshNode;
struct SelectionCell;

struct TimeSeries;

// One boundary condition of a boundary node (head, concentration), a
// boundary face (flux, concentration) or a well (flow rate,
// concentration), owned by the record that points to it.
struct FemwaterBC {
    // Face conditions: 0 variable (rainfall, evaporation, seepage), 1 flux,
    // 2 gradient flux. Unused for node and well conditions.
    std::int32_t type;
    // 0 constant, 1 transient (series), 2 the node's elevation (heads only).
    std::int32_t valueKind;
    // Scratch of the boundary-condition file writer: the slot of the
    // constant it is written as.
    std::int32_t fileIndex;
    // Kinds 0 and 2; for kind 2 the node's z when the condition was made.
    double value;
    // Kind 1: a series of the FEMWATER list of its use, which owns it.
    TimeSeries* series;
};

constexpr std::int32_t fwBCConstant = 0;
constexpr std::int32_t fwBCTransient = 1;
constexpr std::int32_t fwBCElevation = 2;

constexpr std::int32_t fwFaceVariable = 0;
constexpr std::int32_t fwFaceFlux = 1;
constexpr std::int32_t fwFaceGradientFlux = 2;

// A point source or sink on a 3D mesh node; kept in the well list
// (Mesh::wells of the 3D mesh), newest first.
struct FemwaterWell {
    std::uint8_t selected;
    std::uint8_t made;      // 1 at creation
    std::uint8_t reserved;  // 0 at creation
    MeshNode* node;  // the node the well sits on
    FemwaterWell* next;
    FemwaterBC* flowRate;       // none when absent
    FemwaterBC* concentration;  // none when absent
};

struct CanalReachNode {
    std::uint8_t selected;
    MeshNode* node;
    CanalReachNode* next;
};

struct CanalReach {
    std::uint8_t selected;
    MeshNode* startNode;
    MeshNode* endNode;
    SelectionCell* nodes;  // the intermediate nodes in order; cells hold MeshNode
    CanalReach* next;
};

// The kinds of a boundary node's canal condition.
constexpr std::int32_t fwCanalReachNodeKind = 4;
constexpr std::int32_t fwCanalReachVertexKind = 5;

// What BoundaryNode::canal points to: a reach node (kind 4, record is the
// CanalReachNode) or a reach vertex (kind 5).
struct CanalCondition {
    std::int32_t kind;
    void* record;
};

// One global list each; the wells hang from the 3D mesh (Mesh::wells).
extern CanalReach* fwCanalReaches;
extern CanalReachNode* fwCanalReachNodes;

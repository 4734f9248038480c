// The FEMWATER records the mesh selection works on: wells sitting on 3D
// mesh nodes, canal reaches (polylines of mesh nodes) and canal reach
// nodes, and the canal condition a boundary node carries. The model's own
// dialogs and files extend these records.
#pragma once

#include <cstdint>

struct MeshNode;
struct SelectionCell;

// A Dirichlet condition of a boundary node (BoundaryNode::headCondition
// and ::headConcentrationCondition): kind 0 a constant value, 1 transient,
// 2 (heads only) the head at the node's elevation.
struct FemwaterNodeCondition {
    std::int32_t kind;
    double value;
};

// A flux or concentration condition of a boundary face
// (BoundaryFace::flowCondition and ::transportCondition): type 1 variable,
// 2 Cauchy, 3 Neumann; a constant value or transient.
struct FemwaterFaceCondition {
    std::int32_t type;
    std::uint8_t constant;
    double value;
};

// A source/sink condition of a well: a constant value or transient.
struct FemwaterWellCondition {
    std::uint8_t constant;
    double value;
};

struct FemwaterWell {
    std::uint8_t selected;
    MeshNode* node;  // the node the well sits on
    FemwaterWell* next;
    FemwaterWellCondition* flowRate;       // none when absent
    FemwaterWellCondition* concentration;  // none when absent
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

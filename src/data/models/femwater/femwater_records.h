// The FEMWATER records the mesh selection works on: wells sitting on 3D
// mesh nodes, canal reaches (polylines of mesh nodes) and canal reach
// nodes, and the canal condition a boundary node carries. The model's own
// dialogs and files extend these records.
#pragma once

#include <cstdint>

struct MeshNode;

struct TimeSeries;
struct CanalReachNode;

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
    // The canal slot of a boundary node of type 4: its reach node.
    CanalReachNode* reachNode = nullptr;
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

struct CanalReach;
struct CanalReachNode;

// A reach vertex: an interior node of a reach, upstream to downstream. The
// creation tool's node strings use the same item under a header.
struct ReachVertex {
    ReachVertex* next;
    MeshNode* node;
};

// One reach that starts or ends at a reach node.
struct ReachUse {
    CanalReach* reach;
    ReachUse* next;
};

// A canal reach: a chain of boundary nodes flowing from its start node to
// its end node; kept in fwReaches, newest first.
struct CanalReach {
    std::int32_t id = 0;
    std::uint8_t selected = 0;
    double topElevation = 100.0;  // of the bank
    double initialWaterElevation = 50.0;
    double bottomElevation = 0.0;
    double sideSlope = 0.5;
    double bottomWidth = 5.0;
    double bedThickness = 1.0;
    double bedConductivity = 1e-6;
    TimeSeries* maxHeadSeries = nullptr;  // of fwMaxHeadSeries
    TimeSeries* minHeadSeries = nullptr;  // of fwMinHeadSeries
    MeshNode* startNode = nullptr;        // upstream end
    MeshNode* endNode = nullptr;          // downstream end
    ReachVertex* vertices = nullptr;
    CanalReach* next = nullptr;
    CanalReach* prev = nullptr;
};

// The gate types of a reach node's control structure.
constexpr std::int32_t fwGateInterior = 0;
constexpr std::int32_t fwGateWeir = 1;
constexpr std::int32_t fwGateFluxBoundary = 2;
constexpr std::int32_t fwGateHeadBoundary = 3;

// A reach node: the end of one or more reaches, with what the node may
// carry (a control structure, a pumping station, a siphon); kept in
// fwReachNodes, newest first.
struct CanalReachNode {
    std::int32_t id = 0;
    std::uint8_t selected = 0;
    std::uint8_t controlStructure = 0;
    std::uint8_t pumpingStation = 0;
    std::uint8_t siphon = 0;
    std::uint8_t gateOpenInitially = 1;
    std::uint8_t pumpOffInitially = 1;
    std::int32_t gateType = fwGateFluxBoundary;
    std::int32_t pumpTargetKind = 0;  // 0 another reach, 1 a groundwater mesh node
    std::int32_t pumpTargetId = 1;
    double gateBottomElevation = 0.0;
    double gateOpeningHeight = 2.0;
    // By gate type: interior gates and weirs a submerged and a
    // non-submerged rating curve, flux gates Q vs. time in A only, head
    // gates a rating curve and head vs. time.
    TimeSeries* gateSeriesA = nullptr;
    TimeSeries* gateSeriesB = nullptr;
    TimeSeries* pumpSeries = nullptr;
    TimeSeries* siphonSeries = nullptr;
    MeshNode* node = nullptr;
    ReachUse* reaches = nullptr;  // newest first
    CanalReachNode* prev = nullptr;
    CanalReachNode* next = nullptr;
};

// The types of a boundary node's canal slot (a FemwaterBC): a reach node
// (its reachNode names the CanalReachNode) or a reach vertex.
constexpr std::int32_t fwCanalReachNodeKind = 4;
constexpr std::int32_t fwCanalReachVertexKind = 5;

extern CanalReach* fwReaches;
extern CanalReachNode* fwReachNodes;

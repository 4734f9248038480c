// The SEEP2D model record, the conditions hung on 2D mesh nodes and the flux
// strings.
//
// The model record lives for the whole run. A condition belongs to its
// node (MeshNode::seep2dBC) and a flux string only points at nodes, so the
// mesh tells this module before a node goes (spForgetSeep2DNode) and before
// the whole 2D mesh goes (spDeleteAllSeep2DBCs).
#pragma once

#include <cstdint>

#include "data/datasets/dataset.h"

struct MeshNode;
struct Material;

// Condition kinds.
enum Seep2DBCKind : int {
    spHead = 0,
    spExitFace = 1,
    spFlowRate = 2,
    spFlux = 3,
};

struct Seep2DNodeBC {
    std::int32_t kind;
    double value;  // an exit face keeps the dialog's value; the file gives it 0.0
};

// One node of a flux string.
struct FluxStringItem {
    FluxStringItem* next;
    MeshNode* node;
};

struct FluxString {
    FluxStringItem* first;
    FluxString* next;
};

constexpr int SP_NAME_SIZE = 256;

struct Seep2DModel {
    char title[SP_NAME_SIZE];
    std::int32_t axisymmetric;  // 0 plane ("PLNE"), 1 axisymmetric ("AXSY")
    std::int32_t unconfined;
    std::int32_t modelType;  // 0 deforming mesh, 1 linear front, 2 Van Genuchten
    std::uint8_t computeFlowLines;
    double datum;
    double unitWeight;
    char inputFile[SP_NAME_SIZE];
    char outputFile[SP_NAME_SIZE];
    char outputGeometryFile[SP_NAME_SIZE];
    char solutionFile[SP_NAME_SIZE];
    char superFilePath[SP_NAME_SIZE];
    char directory[SP_NAME_SIZE];  // with its trailing separator, or empty
    FluxString* fluxStrings;       // newest first
    DataSetList flowrateDataSets;
    DataSetList flowDataSets;
    double totalFlowrate;
    // Scales the flow lines; read it through spBaseMaterial, which never
    // hands out a material that has left the material list.
    Material* baseMaterial;
};

extern Seep2DModel seep2dModel;

// baseMaterial while it is still in the material list, else the default
// material (which then becomes baseMaterial); null with no material list.
Material* spBaseMaterial();

// Gives the node a condition of the kind and value; false when memory ran out.
bool spSetNodeBC(MeshNode* node, int kind, double value);
void spFreeNodeBC(MeshNode* node);

// Frees every condition of the 2D mesh and every flux string.
void spDeleteAllSeep2DBCs();
// A 2D mesh node is about to be freed: its condition goes, and it leaves
// every flux string (a string left with fewer than two nodes goes too).
void spForgetSeep2DNode(MeshNode* node);
// Frees one flux string with its items.
void spFreeFluxString(FluxString* string);
// Pairs of consecutive items whose nodes both carry a flux condition.
int spiCountFluxSegments();

// Copies text into a name field, cut to 255 characters with a Warning
// naming what was cut.
void spSetName(char (&field)[SP_NAME_SIZE], const char* text, const char* what);

// The voxel space's module state, shared by its files (the space itself and
// the geometry converters).
#pragma once

#include <cstdint>

#include "render/raytrace/voxel_space.h"

struct HashTable;

struct VxSpace {
    RtNode* nodes = nullptr;
    int nodeCount = 0, nodeCapacity = 0;
    RtPrim* prims = nullptr;
    int primCount = 0, primCapacity = 0;
    RtTriangle* triangles = nullptr;
    int triangleCount = 0, triangleCapacity = 0;
    RtParallelogram* parallelograms = nullptr;
    int parallelogramCount = 0, parallelogramCapacity = 0;
    RtCylinder* cylinders = nullptr;
    int cylinderCount = 0, cylinderCapacity = 0;
    RtSphere* spheres = nullptr;
    int sphereCount = 0, sphereCapacity = 0;
    RtSegmentSet* segmentSets = nullptr;
    int segmentSetCount = 0, segmentSetCapacity = 0;
    RtVolumeGrid* volumeGrids = nullptr;
    int volumeGridCount = 0, volumeGridCapacity = 0;
    int volumeGridRecords = 0;  // records that own arrays, stored or not

    // Shared by the triangles; the tables live until the voxels are made,
    // the arrays until the next vxReinitSpace.
    Mpoint3* vertices = nullptr;
    Mpoint3* normals = nullptr;
    int vertexCount = 0, normalCount = 0;  // kept when the tables go
    HashTable* vertexTable = nullptr;
    HashTable* normalTable = nullptr;

    double minimum[3] = {0.0, 0.0, 0.0}, maximum[3] = {0.0, 0.0, 0.0};

    // The grid.
    int resolution = 0;
    long long resolution2 = 0, resolution3 = 0;
    double cellSize[3] = {0.0, 0.0, 0.0};
    double gridMinimum[3] = {0.0, 0.0, 0.0}, gridMaximum[3] = {0.0, 0.0, 0.0};
    std::int64_t* offsets = nullptr;
    std::int32_t* items = nullptr;
    RtCastItem* castItems = nullptr;
    RtCastTriangle* castTriangles = nullptr;
    RtCastReach* castReach = nullptr;
    std::uint64_t* occupied = nullptr;
    std::uint64_t* blocksOccupied = nullptr;
    int blocks = 0;
    RtCellLists cells;
    int generated = 0;

    int volumeMet = 0;  // a ray of this scene has met a volume
};

extern VxSpace vxSpace;

// A volume description and every array it still holds.
void vxiFreeVolumeDescription(RtVolumeDescription* d);

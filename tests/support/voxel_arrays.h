// The voxel space's arrays as the last conversion left them, fetched in one
// call for the tests and the scene writer that walk every primitive.
#pragma once

#include "render/raytrace/voxel_space.h"

namespace zuvtest {

struct VoxelArrays {
    int count = 0;  // primitives
    RtPrim* prims = nullptr;
    RtNode* nodes = nullptr;
    RtTriangle* tris = nullptr;
    RtParallelogram* quads = nullptr;
    RtSphere* spheres = nullptr;
    RtCylinder* cylinders = nullptr;
    Mpoint3* vertices = nullptr;
    Mpoint3* normals = nullptr;
};

inline VoxelArrays voxelArrays() {
    VoxelArrays a;
    a.count = vxGetPrims(&a.prims);
    vxGetNodes(&a.nodes);
    vxGetTriangles(&a.tris);
    vxGetParallelograms(&a.quads);
    vxGetSpheres(&a.spheres);
    vxGetCylinders(&a.cylinders);
    vxGetVertices(&a.vertices);
    vxGetNormals(&a.normals);
    return a;
}

}  // namespace zuvtest

/*
 * Gives each mesh element the material of the first solid in solidList that contains its centroid,
 * then rebuilds the material zones and mesh boundaries. Each solid in turn is loaded as operand A
 * of the set-operation engine's global state, queried and freed, so no other set operation may be
 * under way.
 */
#include "work/geology/solids/mesh_materials.h"

#include "data/datasets/material.h"
#include "foundation/geom2d.h"
#include "work/geology/kernel/kernel.h"
#include "work/geology/solids/setops.h"
#include "data/geology/solids/solid.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/trilist.h"
#include "foundation/progress.h"

bool sgiPointOutsideSolidBox(const double point[3], const Solid* solid) {
    // A solid without a triangle list contains nothing, so every point counts as outside it.
    if (!solid || !solid->trilist) return true;
    const TriList* l = solid->trilist;
    for (int k = 0; k < 3; ++k)
        if (point[k] - l->bmax[k] >= gmTolerance || l->bmin[k] - point[k] >= gmTolerance) return true;
    return false;
}

void sgAssignMaterialsToMesh() {
    gnBusyCursor(1);
    // The flag means "taken in this run". The material itself is not reset, so an element inside
    // no solid keeps the one it had.
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->materialFlag = 0;
    for (Solid* solid = solidList; solid; solid = solid->next) {
        if (!solid->trilist || solid->trilist->ntris <= 0) continue;
        soComputeTriListBounds(solid->trilist);
        if (!sgiInitializeAndStoreSolid(solid->trilist)) {
            // Out of memory (reported): what earlier solids gave stays, and
            // the zones and lists below still follow it.
            sgiFreeAll();
            break;
        }
        SgiOperand& a = sgState.a;
        // The point test below walks these neighbours, so they are built before the first query.
        teBuildNeighbours(a.triangles, a.count, a.kinds, a.neighbors);
        bool took = false;
        for (Element* e = me3DMesh.elements.first; e; e = e->next) {
            if (e->materialFlag) continue;
            const double c[3] = {e->centroidX, e->centroidY, e->centroidZ};
            // The cheap box test spares most distant elements the full point test.
            if (sgiPointOutsideSolidBox(c, solid)) continue;
            if (!sgiPointInSolid(c[0], c[1], c[2], a.count, a.triangles, a.neighbors, a.normals, a.classes)) continue;
            e->material = solid->material;
            e->materialFlag = 1;
            took = true;
        }
        sgiFreeAll();
        if (took && solid->material) {
            std::uint8_t created = 0;
            mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, solid->material, &created);
        }
    }
    mlComputeMaterialzoneCentroids(&me3DMesh.elements, &me3DMesh.materialZones, &me3DMesh.zoneCount);
    bdBuildAllMeshboundaryTrilists();
    bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    gnBusyCursor(0);
}

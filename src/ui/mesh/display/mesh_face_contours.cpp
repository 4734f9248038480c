// Contours on the surface of the 3D mesh: the boundary faces that face the
// viewer contoured one triangle at a time, or the triangles of the zone
// lists made into a temporary 2D-style mesh (bdBuild3DMeshContourLists,
// data/mesh/display/mesh_display.h) for the string tracer (curves and
// labels need whole strings, which single triangles cannot give).
#include <cstddef>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

void bdContour3DMeshBoundaryFaces() {
    // Without an active data set the node values mean nothing.
    if (!me3DMesh.nodes.scalarDataSets.active) return;
    // The exterior-face masks mean something only while the boundary lists
    // are current; the wireframe method never rebuilds them.
    if (!bd3DMeshBoundaryValid) bdBuildAllMeshboundaryTrilists();
    const int color = contourDrawColor;
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
        if (!e->visible || !e->exteriorFaces || !e->nodes) continue;
        const int faces = elGetNumberOfFaces(e);
        for (int f = 0; f < faces && f < 8; ++f) {
            if (!(e->exteriorFaces & (1u << f)) || !bdElementFaceIsUpward(e, f)) continue;
            MeshNode *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
            elGetFaceNodes(e, f, &a, &b, &c, &d);
            mcContourTriangle(a, b, c, color);
            if (elGetFaceNodeCount(e, f) == 4) mcContourTriangle(c, d, a, color);
        }
    }
}

void bdDraw3DMeshContourStrings(BYTE* interrupted) {
    *interrupted = 0;
    if (!me3DMesh.nodes.scalarDataSets.active) return;
    NodeList nodes;
    noInitNodeList(&nodes);
    ElementList elements;
    elInitElementList(&elements);
    // The mesh's labels ride along so that, as on the 2D mesh, strings and
    // labels are made once and then kept.
    ElementList& own = me3DMesh.elements;
    elements.contourLabels = own.contourLabels;
    elements.labelsExist = own.labelsExist;
    own.contourLabels = nullptr;
    own.labelsExist = 0;
    if (!bdBuild3DMeshContourLists(&elements, &nodes))
        *interrupted = 1;
    else if (elements.first)  // all hidden: nothing to trace, and no beep on every redraw
        mcDisplayAllMeshContours(&elements, interrupted, 0);
    own.contourLabels = elements.contourLabels;
    own.labelsExist = elements.labelsExist;
    elements.contourLabels = nullptr;
    elements.labelsExist = 0;
    elFreeElementList(&elements);
    noFreeNodeList(&nodes);
}

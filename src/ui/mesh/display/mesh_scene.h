// The meshes' part of the scene: the drawers of the 2D and 3D mesh, their
// steps of the extents walk, the on-screen flags of their nodes and
// elements and the nodes' screen positions, registered with the render
// core.
#pragma once

void mdConnectScene();

// The contour interval of a flow net's flow lines: the flow-line range
// divided by the number of flow channels, which is the number of head
// intervals scaled by Q / (H sqrt(kx ky)), or the head intervals themselves
// when kx or ky is 0. 0 when no flow line can be drawn (no head drop, no
// flow, no range).
double dpiFlowLineInterval(double headIntervals, double headRange, double kx, double ky, double totalFlow,
                           double flowRange);

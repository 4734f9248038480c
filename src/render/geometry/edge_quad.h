// A thin quad in the screen plane standing for one edge, so that a ray
// traced picture can show the edges of mesh and grid shells.
#pragma once

// quad receives P1, P2, Q2, Q1 (four points of x, y, z): the edge shifted
// four pixels across the screen axes along which it extends.
void rtBuildEdgeQuad(const double* p1, const double* p2, double* quad);

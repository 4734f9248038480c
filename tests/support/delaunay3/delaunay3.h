// The Delaunay tetrahedralisation of a point set by a library of its own
// (CGAL), where one is installed: the outside reference the tessellation of
// the 3D mesh's nodes is tested against.
#pragma once

#include <array>
#include <vector>

// False where no such library was found when this was built.
bool zuvHaveDelaunay3();

// The finite cells of the points' Delaunay tetrahedralisation, each as the
// four indices of its corners into `points`, sorted within the cell; the
// cells sorted. Empty without the library.
std::vector<std::array<int, 4>> zuvDelaunayCells(const std::vector<std::array<double, 3>>& points);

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

// The anchor of the 3D Delaunay benches, compiled here with the reference
// rather than again in a bench: the seconds the library's plain Delaunay
// tetrahedralisation of `points` took (their conversion not timed), and its
// count of finite tetrahedra in *cells. 0 and no cells without the library.
double zuvDelaunay3Seconds(const std::vector<std::array<double, 3>>& points, double* cells);

// The same on `threads` threads by the library's own parallel insertion
// (its Parallel_tag, with a grid of locks over the points' box); 0 and no
// cells without the library or its thread support.
double zuvDelaunay3ParallelSeconds(const std::vector<std::array<double, 3>>& points, int threads, double* cells);

// Build Mesh > Triangulate.
#pragma once

// The nodes of the 2D mesh (the selected ones, or all) become a Delaunay
// mesh of triangles of the current element tool's kind. A result that fails
// the check (mdCheckTriangulation) is thrown away with a Stop message
// naming what is wrong.
void mdTriangulateNodes();

// The two tolerances of the 3D Delaunay tetrahedralisation.
#pragma once

extern double ttTolerances[2];

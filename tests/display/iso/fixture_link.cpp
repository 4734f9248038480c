// The grid scratch folder and the mesh builders shared with the grid and mesh tests.
#include "../../grid/grid_scratch.cpp"
#include "../../mesh/mesh_fixture.cpp"

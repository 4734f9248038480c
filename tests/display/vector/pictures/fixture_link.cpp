// The mesh builders and the grid scratch folder shared with the mesh and grid tests.
#include "../../../grid/grid_scratch.cpp"
#include "../../../mesh/mesh_fixture.cpp"

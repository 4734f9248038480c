// The mesh builders shared with the mesh tests.
#include "../../../mesh/mesh_fixture.cpp"

// The mesh builders of the mesh tests, compiled into this program too.
#include "../../mesh/mesh_fixture.cpp"

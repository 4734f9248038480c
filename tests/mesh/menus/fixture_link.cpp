// The mesh builders shared with the other mesh tests.
#include "../mesh_fixture.cpp"

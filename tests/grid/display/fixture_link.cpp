// The grid builders' scratch folder, shared with the other grid tests.
#include "../grid_scratch.cpp"

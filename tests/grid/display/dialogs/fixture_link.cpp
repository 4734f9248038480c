// The grid scratch folder shared with the grid tests.
#include "../../../grid/grid_scratch.cpp"

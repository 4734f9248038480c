// The scene window of the render tests, for the picture of an imported grid.
#include "../../render/scene_window.cpp"

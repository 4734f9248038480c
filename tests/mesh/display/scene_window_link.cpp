// The scene window of the render tests, shared for the mesh pictures.
#include "../../render/scene_window.cpp"

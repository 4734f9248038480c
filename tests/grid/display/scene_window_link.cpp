// The scene window of the render tests, shared for the grid pictures.
#include "../../render/scene_window.cpp"

// The scene window of the render tests, for the markers drawn on a real canvas.
#include "../../render/scene_window.cpp"

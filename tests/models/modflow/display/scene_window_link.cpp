// The scene window of the render tests, for the boundary-condition pictures.
#include "../../../render/scene_window.cpp"

// The scene window of the render tests, shared for the arrow pictures.
#include "../../../render/scene_window.cpp"

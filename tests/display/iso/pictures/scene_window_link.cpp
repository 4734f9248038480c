// The scene window of the render tests, shared for the iso-surface pictures.
#include "../../../render/scene_window.cpp"

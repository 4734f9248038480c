// The scene window of the render tests, shared for the SEEP2D picture.
#include "../../../render/scene_window.cpp"

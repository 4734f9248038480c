// The scene window of the render tests, for the transport pictures.
#include "../../../render/scene_window.cpp"

// The scene window of the render tests, for the picture of an opened project.
#include "../render/scene_window.cpp"

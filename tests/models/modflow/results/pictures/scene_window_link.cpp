// The scene window of the render tests, shared for the result pictures.
#include "../../../../render/scene_window.cpp"

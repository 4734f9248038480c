// The scene window of the render tests, for the calibration targets drawn on a real canvas.
#include "../../render/scene_window.cpp"

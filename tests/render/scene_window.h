// Drawing the scene into a real canvas in a test: the toolkit started
// headless with the body as the program's main function, the drawing layer
// initialised, window 0 open and current and the view fitted to it.
#pragma once

#include <cstdint>
#include <functional>

// Runs the body with window 0 current; width and height of its canvas are
// passed in. Messages shown meanwhile are dropped.
void runSceneWindow(const std::function<void(int width, int height)>& body);
// 0x00RRGGBB of a pixel of window 0's canvas.
std::uint32_t scenePixel(int x, int y);
// Sets the view's angles and z magnification, frames it on the scene and
// marks everything on screen; false when the scene is empty.
bool frameSceneView(double theta, double alpha, double zMagnification);
// Pixels unlike the background (the pixel at 2, 2) inside the rectangle.
int sceneInkIn(int x0, int y0, int x1, int y1);
// Saves window 0 as a picture of that name and, when ZUV_DOCS_PICTURES
// names a folder, copies it there; false when it could not be saved.
bool keepScenePicture(const char* name);

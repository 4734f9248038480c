// Running the drawing layer's tests: the toolkit started headless with a test
// body as the program's main function, the layer initialised on a chosen
// display depth, and helpers that read canvases and attach a printer page as
// the mirror canvas.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "toolkit/drawing/canvas.h"

// Starts the toolkit on a display of `depth` bits per pixel, initialises the
// drawing layer and runs the body; messages are recorded (see messages()).
void runDrawing(int depth, const std::function<void()>& body);

// Texts of the messages shown since the program started.
const std::vector<std::string>& messages();

// The own, backing and mirror canvas of window n (control -1) or a control.
Canvas* ownCanvas(int n, int control = -1);
Canvas* backingCanvas(int n, int control = -1);

// 0x00RRGGBB of a pixel of a canvas's device context (device coordinates).
std::uint32_t pixelAt(const Canvas* canvas, int x, int y);
// The same of a printer page.
std::uint32_t pagePixel(const platform::Surface& page, int x, int y);

// A printer page attached as the mirror canvas of window n while it lives,
// with the mirror mapping (x scale, x offset, y scale, y offset). The window
// is selected again on attaching and on detaching.
class MirrorPage {
public:
    MirrorPage(int n, double xScale, double xOffset, double yScale, double yOffset, int width = 600, int height = 400);
    ~MirrorPage();
    MirrorPage(const MirrorPage&) = delete;
    MirrorPage& operator=(const MirrorPage&) = delete;
    platform::Surface page;

private:
    int n_;
    Canvas* canvas_ = nullptr;
};

// A canvas on a memory bitmap of the given size, made current as the own
// canvas (no backing or mirror), for rows wider than any window.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    Canvas* canvas = nullptr;

private:
    HBITMAP previous_ = nullptr;
};

// A file in the test's own temporary folder.
std::string tempPath(const std::string& name);

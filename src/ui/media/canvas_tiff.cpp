/*
 * Captures the canvas's pixels into local buffers and passes them to the TIFF writer; a failed
 * capture goes on as a 0 by 0 picture.
 */
#include "ui/media/canvas_tiff.h"

#include <cstdint>
#include <vector>

#include "toolkit/drawing/draw.h"
#include "work/media/tiff/tiff.h"

int tfWriteCanvasToTiff(const char* fileName) {
    int colorCount = 0, width = 0, height = 0;
    std::vector<std::uint16_t> colorMap;
    std::vector<std::uint8_t> pixels;
    if (drCaptureCanvasPixels(-1, -1, &colorCount, &colorMap, &width, &height, &pixels)) width = height = 0;
    return tfWriteCapturedPixels(fileName, colorCount, colorMap, width, height, pixels);
}

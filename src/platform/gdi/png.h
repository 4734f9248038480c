// PNG files of surfaces: screenshots of any DC, test output, and the PNG
// images of the program's resources.
#pragma once

#include <cstddef>
#include <string>

#include "platform/gdi/surface.h"

namespace platform {

// Writes an 8-bit RGB image; false (and no partial file left) on failure.
bool writePng(const Surface& surface, const std::string& path);
// Reads any PNG (palette, grey, 16-bit, with or without alpha) into
// 0x00RRGGBB pixels; transparency is dropped. False on anything malformed.
bool readPng(const void* data, std::size_t size, Surface& out);

}  // namespace platform

// The 26-byte head shared by the toolkit's custom resource types
// (MAINPROGRAMINFORMATION, MDICLIENTWINDOW, GRAPHWIN, CUSTOMDIALOG and the
// control types): 13 little-endian int16 values, then NUL-terminated texts.
// Read field by field from the bytes, never by casting the data to a struct.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t RESOURCE_HEADER_SIZE = 26;

struct ResourceHeader {
    short top = 0;        // placement of the top edge
    short bottom = 0;     // placement of the bottom edge
    short left = 0;       // placement of the left edge
    short right = 0;      // placement of the right edge
    short ownClass = 0;
    short fixed = 0;
    short id = 0;
    short group = 0;
    short style = 0;
    short kind = 0;
    short nextId = 0;     // -1 ends a control chain
    short nextKind = 0;
    short minimised = 0;
};

// False (and out zeroed) when data is null or shorter than the head.
bool resReadHeader(const void* data, std::size_t size, ResourceHeader& out);

// Reads the NUL-terminated text at offset and moves offset past its NUL.
// False when offset is at or beyond the end, or when the text runs to the end
// of the data without a NUL; out then holds what was there and offset is
// size. Never reads outside [data, data + size).
bool resReadText(const void* data, std::size_t size, std::size_t& offset, std::string& out);

// Text number `index` (0 = the first) after the head; empty when the data
// holds fewer texts.
std::string resHeaderText(const void* data, std::size_t size, int index);

// The map's drawing objects: lines, rectangles and ovals, texts.
#pragma once

#include <cstdint>

#include "map/line_attributes.h"
#include "platform/types.h"
#include "toolkit/drawing/font_record.h"

// A new vertex goes in front, so the head of a line's list is the newest one.
struct MapVertex {
    double x = 0.0, y = 0.0, z = 0.0;
    BYTE selected = 0;
    MapVertex* next = nullptr;  // toward older vertices
    MapVertex* prev = nullptr;
};

// Has no destructor that frees the vertices, and a plain copy shares the vertices pointer and the
// list links with its source.
struct MapLine {
    BYTE selected = 0;
    LineAttributes line{laLine, 1, 1, 0};
    MapLine* next = nullptr;
    MapLine* prev = nullptr;
    std::int32_t arrowType = 0;
    std::int32_t arrowWidth = 8;
    std::int32_t arrowLength = 18;
    MapVertex* vertices = nullptr;
    // Must match the length of the vertices list; whoever links or unlinks a vertex adjusts it.
    std::int32_t vertexCount = 0;
};

struct MapPoint3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct MapShape {
    BYTE selected = 0;
    LineAttributes line{laRectangle, 1, 1, 0};
    MapShape* next = nullptr;
    MapShape* prev = nullptr;
    std::int32_t fillPattern = 999;  // 999: not filled
    std::int32_t fillColour = 1;
    MapPoint3 corners[4];
    double theta = 0.0;
    double alpha = 0.0;
};

struct MapText {
    BYTE selected = 0;
    LineAttributes line{laText, 1, 1, 0};  // its colour is the text colour
    MapText* next = nullptr;
    MapText* prev = nullptr;
    double x = 0.0, y = 0.0, z = 0.0;
    // Room for 255 characters and the terminator.
    char string[256] = "text";
    FontValue font = 2;
    BYTE filled = 0;
    std::int32_t fillColour = 2;
};

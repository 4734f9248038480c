// The map's drawing objects: lines with arrow heads, rectangles and ovals,
// texts. Three doubly linked lists own them; the templates hold the
// attributes that new objects copy.
//
// Every object begins with the same header (selected, attributes, next,
// prev) so that selection, ordering and list code treat the kinds alike.
#pragma once

#include <cstdint>

#include "data/map/drawing/line_attributes.h"
#include "platform/types.h"
#include "foundation/font_record.h"

struct MapLineVertex {
    double x = 0.0, y = 0.0, z = 0.0;
    BYTE selected = 0;
    MapLineVertex* next = nullptr;  // toward the first point entered
    MapLineVertex* prev = nullptr;
};

// Arrow type: 0 none, 1 at the last vertex of the chain (the begin point),
// 2 at the first vertex of the chain (the end point), 3 both.
struct MapLine {
    BYTE selected = 0;
    LineAttributes line{laLine, 1, 1, 0};
    MapLine* next = nullptr;
    MapLine* prev = nullptr;
    std::int32_t arrowType = 0;
    std::int32_t arrowWidth = 8;    // thousandths of the window diagonal
    std::int32_t arrowLength = 18;  // thousandths of the window diagonal
    MapLineVertex* vertices = nullptr;
    std::int32_t vertexCount = 0;
};

struct MapPoint3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

// A rectangle (kind 1) or oval (kind 2). Corners come from a screen
// rectangle: 1 (left, top), 2 (left, bottom), 3 (right, bottom), 4 (right,
// top). An oval is the ellipse inscribed in that frame.
struct MapShape {
    BYTE selected = 0;
    LineAttributes line{laRectangle, 1, 1, 0};
    MapShape* next = nullptr;
    MapShape* prev = nullptr;
    std::int32_t fillPattern = 999;  // 999: not filled
    std::int32_t fillColour = 1;
    MapPoint3 corners[4];
    double theta = 0.0;  // the view's angles when the shape was made
    double alpha = 0.0;
};

// A text's font, owned by the text: a stock font number (0, 1, 2) or a
// record held by value. `value` is what the drawing layer takes; for a
// record it points at this object's own copy, so copying a text copies
// its font and deleting a text frees it, whoever shared it before.
struct MapTextFont {
    FontValue value = 2;
    FontRecord record;

    MapTextFont() = default;
    MapTextFont(const MapTextFont& o) { *this = o; }
    MapTextFont& operator=(const MapTextFont& o) {
        if (this != &o) set(o.value);
        return *this;
    }
    // Takes a copy of whatever `v` names; a stock number is kept as is.
    void set(FontValue v) {
        if (const FontRecord* r = ouFontRecordOf(v)) {
            record = *r;
            value = ouFontValueOf(&record);
        } else {
            value = v;
        }
    }
    // After someone wrote a foreign value into `value` (the settings reader,
    // the font chooser), take a copy of its record.
    void adopt() {
        if (!ouIsStockFont(value) && value != ouFontValueOf(&record)) set(value);
    }
};

struct MapText {
    BYTE selected = 0;
    LineAttributes line{laText, 1, 1, 0};  // its colour is the text colour
    MapText* next = nullptr;
    MapText* prev = nullptr;
    double x = 0.0, y = 0.0, z = 0.0;  // left end of the baseline
    char string[255] = "text";          // at most 254 characters
    MapTextFont font;
    BYTE filled = 0;
    std::int32_t fillColour = 2;
};

// The lists, head first; the head is drawn first (at the back).
extern MapLine* mwLineList;
extern MapShape* mwShapeList;
extern MapText* mwTextList;

// Templates: in no list, never selected.
extern MapLine mwDefaultLine;
extern MapShape mwDefaultShape;
extern MapText mwDefaultText;

// Which kinds are drawn.
extern BYTE mwShowTexts;
extern BYTE mwShowLines;
extern BYTE mwShowRectangles;
extern BYTE mwShowOvals;

// Copies `text` into the object's string, cut to 254 characters.
void mwSetTextString(MapText* text, const char* string);

void mwFreeMapLines();
void mwFreeMapShapes();
void mwFreeMapTexts();
bool mwHasMapObjects();
void mwDeleteAllMapObjects();
void mwDeleteSelectedLineVertices();
void mwDeleteSelectedMapLines();
void mwDeleteSelectedMapShapes();
void mwDeleteSelectedMapTexts();

// Frees one line with its vertex chain.
void mwFreeMapLine(MapLine* line);

// Inserts at the head of its list.
void mwInsertMapLine(MapLine* line);
void mwInsertMapShape(MapShape* shape);
void mwInsertMapText(MapText* text);

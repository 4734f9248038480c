// The stroke font: text that lives in the 3D scene (plot axis numbers and
// titles, DXF text) drawn as straight strokes, so that it turns, zooms and
// hides with the rest of the scene.
//
// The font is a table of numbers built into the program: a header (the
// character count, an ignored number, the font box xmin, ymin, xmax, ymax),
// then per character its code, its advance width and its stroke and curve
// counts G and H (negative: no strokes), G strokes x1 y1 x2 y2 and H cubic
// curves of four control points. It is loaded on first use at a curve
// resolution (pieces per curve) and stays loaded until freed.
#pragma once

#include <vector>

#include "foundation/types.h"

struct TriList;

constexpr int ftMaxCharacters = 130;

// The strokes of one character: indices into the font's point table.
struct StrokeGlyph {
    std::vector<int> start;
    std::vector<int> end;
};

struct StrokeFont {
    int resolution = 10;
    double baselineOffset = 0.0;  // -ymin / (ymax - ymin) of the font box
    double advances[ftMaxCharacters];  // in unit-box widths; 1.0 until loaded
    Mpoint2* points = nullptr;         // distinct stroke ends in the unit box (std::malloc)
    int pointCount = 0;
    StrokeGlyph* glyphs[ftMaxCharacters] = {};  // null: no strokes
};

// The loaded font, or null.
const StrokeFont* ftGetLoadedFont();

// Frees any loaded font and starts an empty one (no glyphs, advances 1.0,
// resolution 10, baseline offset 0). 0, or 1 after the out-of-memory report.
int ftiInitializeCharacterBase();
// Loads the font from the table with curves cut into `resolution` pieces
// (1 to 1000). 0 on success; 1 on failure, with no font loaded: broken
// data say "Error reading font file".
int ftReadFontFile(int resolution);
// Frees the loaded font; nothing when none is loaded.
void ftFreeFont();

// The strokes of text as one list of segments (kind 4). The baseline runs
// along direction (its length stretches the text), up is made
// perpendicular to it; a stroke end (px, py) of the unit box, with pen
// position p, lands at origin + lx direction + ly u, lx = size (px + p) -
// anchor[0], ly = size (py + baseline offset) - anchor[1]. A byte above
// 127 is drawn as the space. Null for an empty text, a text without
// strokes, or a failure. The font is loaded first when none is, or when
// its resolution differs.
TriList* ftGenerateFont(const char* text, int resolution, const double direction[3], const double up[3],
                        const double origin[3], const double anchor[2], double size);

// The box of all stroke ends of text in text coordinates (before the
// anchor): lowerLeft and upperRight get x and y (z 0). Blanks and other
// characters without strokes take their advance and add no ink. 0, or 1
// with both corners 0 when the text has no strokes at all or the font
// cannot be loaded.
int ftGetTextExtents(const char* text, int resolution, double size, double lowerLeft[3], double upperRight[3]);

// ---- Reading the table -------------------------------------------------------------------

// The next count numbers of the font data; 1, or -1 past the table's end.
int ftiReadNumbers(int count, double* out);
int ftiReadBuiltinNumbers(int count, double* out);
// Which table the loader reads: null puts the built-in one back. The
// table must outlive every load from it.
void ftiUseFontTable(const double* data, int count);
// The built-in table.
extern const double ftBuiltinFontData[];
extern const int ftBuiltinFontDataCount;

// x to (x - min[0]) / size[0] and y to (y - min[1]) / size[1], each
// clamped to 0..1; values hold count numbers in x, y order.
void ftiNormalizeFontCoords(double* values, int count, const double min[2], const double size[2]);
// resolution + 1 points of the cubic Bezier curve of four control points
// (x0, y0 ... x3, y3) at parameters 0, 1 / r, ..., 1.
void ftiEvaluateBezier(const double control[8], int resolution, Mpoint2* out);

// Takes the drawing layer's place while a test runs: records what the
// render module draws and answers its queries from a canvas size, a
// 20-colour palette and a hue ramp of its own.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "foundation/geom3d.h"
#include "render/style/draw_calls.h"

// One logged call. What a, b and n hold depends on op: coordinates go to a and b, "lineStyle" has
// its style in a and its width in n, "palette" its range in a and b and its type in n, and "rgb"
// keeps only red and green.
struct DrawnCall {
    std::string op;  // "color", "rgb", "move", "line", "marker", "pointSize", "lineStyle", "fill", "polygon",
                     // "ramp", "palette", "ellipse"
    double a = 0.0, b = 0.0;
    int n = 0;
};

// One stroke, from the pen position before a lineTo to the point it was given.
struct DrawnSegment {
    double x0, y0, x1, y1;
};

// The table entries are plain function pointers, so their lambdas capture nothing and find the
// recorder through current(). That makes it one recorder at a time: the destructor sets both
// pointers to null and does not bring back an earlier recorder.
class DrawRecorder {
public:
    explicit DrawRecorder(int width = 800, int height = 600) : width(width), height(height) {
        current() = this;
        // Gives reproducible components between 0 and 1. Colour 3 gets 21 % 20 = 1, then 4 and 7,
        // each divided by 19. As 7 and 20 share no factor, no two colours have the same red.
        for (int i = 0; i < 20; ++i)
            for (int c = 0; c < 3; ++c) palette[i][c] = ((i * 7 + c * 3) % 20) / 19.0;
        table_.setColor = [](int n) { current()->log({"color", 0, 0, n}); };
        table_.setColorRGB = [](const double* rgb) { current()->log({"rgb", rgb[0], rgb[1], 0}); };
        table_.moveTo = [](double x, double y) {
            current()->penX = x;
            current()->penY = y;
            current()->log({"move", x, y, 0});
        };
        // The pen moves on to the end point, so one moveTo followed by two lineTo calls gives two
        // joined segments.
        table_.lineTo = [](double x, double y) {
            DrawRecorder* r = current();
            r->segments.push_back({r->penX, r->penY, x, y});
            r->penX = x;
            r->penY = y;
            r->log({"line", x, y, 0});
        };
        table_.pointMarker = [](double x, double y, int shape) { current()->log({"marker", x, y, shape}); };
        table_.setPointSize = [](int n) { current()->log({"pointSize", 0, 0, n}); };
        table_.setLineStyle = [](int style, int width) { current()->log({"lineStyle", double(style), 0, width}); };
        table_.setFillPattern = [](int n) { current()->log({"fill", 0, 0, n}); };
        // The corners are copied, so the log stays valid after the caller's array is gone.
        table_.polygon = [](int n, const Mpoint2* p) {
            DrawRecorder* r = current();
            r->polygons.emplace_back(p, p + n);
            r->log({"polygon", 0, 0, n});
        };
        // An ellipse's box: a and b its left and top, n its width; the
        // height goes to ellipseHeights.
        table_.ellipse = [](int x, int y, int w, int h) {
            current()->ellipseHeights.push_back(h);
            current()->log({"ellipse", double(x), double(y), w});
        };
        // The canvas asked for is ignored; each one has the recorder's size.
        table_.canvasSize = [](int* w, int* h, int, int) {
            *w = current()->width;
            *h = current()->height;
        };
        table_.paletteColor = [](int n, double* r, double* g, double* b) {
            // A number outside 0 to 19 reads colour 0 instead of running past the array.
            const double* p = current()->palette[n < 0 || n > 19 ? 0 : n];
            *r = p[0];
            *g = p[1];
            *b = p[2];
            return 1;
        };
        // A hue ramp from rampLow to rampHigh degrees, as the drawing layer's.
        table_.rampColor = [](double v, double* r, double* g, double* b) {
            double rgb[3];
            const DrawRecorder* d = current();
            // With the default ramp, v = 0 is red, v = 0.5 gives hue 120, which is green, and v =
            // 1 is blue.
            gmConvertHsvToRgb(d->rampLow + v * (d->rampHigh - d->rampLow), 1.0, 1.0, rgb);
            *r = rgb[0];
            *g = rgb[1];
            *b = rgb[2];
            return 0;
        };
        table_.setRampColor = [](double v) { current()->log({"ramp", v, 0, 0}); };
        table_.setRenderPalette = [](int type, double* tint, double low, double high) {
            // The type is kept as well as logged, because renderPaletteType answers with the last
            // one set.
            DrawRecorder* d = current();
            d->paletteType = type;
            d->tint[0] = tint[0];
            d->tint[1] = tint[1];
            d->tint[2] = tint[2];
            d->log({"palette", low, high, type});
        };
        table_.renderPaletteType = [] { return current()->paletteType; };
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 gives 1.0,
        // about 0.5 and 0.0.
        table_.deviceColor = [](std::uint32_t c, double* r, double* g, double* b) {
            *r = ((c >> 16) & 0xFF) / 255.0;
            *g = ((c >> 8) & 0xFF) / 255.0;
            *b = (c & 0xFF) / 255.0;
            return 0;
        };
        rdDrawRecorder = &table_;
    }
    ~DrawRecorder() {
        rdDrawRecorder = nullptr;
        current() = nullptr;
    }
    // A copy would leave rdDrawRecorder and current() pointing at the first object, and its
    // destructor would clear them while that one is still in use.
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    std::vector<DrawnCall> calls;
    std::vector<DrawnSegment> segments;
    std::vector<std::vector<Mpoint2>> polygons;
    std::vector<int> ellipseHeights;
    int width, height;
    double palette[20][3];
    double rampLow = 0.0, rampHigh = 240.0;
    int paletteType = 0;
    double tint[3] = {0, 0, 0};
    double penX = 0.0, penY = 0.0;

    // Answers the canvas questions itself, window 0 being current, so that
    // code that selects canvases (the 2D plots) never reaches the toolkit.
    void ownCanvas() {
        table_.currentCanvas = [](int* window, int* control) {
            *window = 0;
            *control = -1;
            return 0;
        };
        table_.selectCanvas = [](int, int) { return 0; };
    }

    int count(const std::string& op) const {
        int n = 0;
        for (const DrawnCall& c : calls)
            if (c.op == op) ++n;
        return n;
    }
    std::vector<DrawnCall> only(const std::string& op) const {
        std::vector<DrawnCall> out;
        for (const DrawnCall& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
    // Empties the logs only. The pen, the palette type and the tint stay, so a lineTo straight
    // after this still starts at the old pen position.
    void clear() {
        calls.clear();
        segments.clear();
        polygons.clear();
        ellipseHeights.clear();
    }

private:
    // A static inside the function needs no definition in a source file, and all files including
    // this header share the one pointer.
    static DrawRecorder*& current() {
        static DrawRecorder* r = nullptr;
        return r;
    }
    void log(DrawnCall c) { calls.push_back(std::move(c)); }
    RdDrawRecorder table_;
};

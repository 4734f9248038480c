// Stands in for the drawing layer in the geometry-kit and plot-axes tests:
// records the calls of both forwarder tables in one log, answers the
// canvas size, palette and ramp queries from its own fields, and puts the
// layer back when it goes.
#pragma once

#include <string>
#include <vector>

#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"

struct CanvasCall {
    std::string op;  // color rgb move line style fill moveUnit lineUnit mode flush clear background select rect text
                     // marker pointSize polygon outline arc
    double a = 0, b = 0, c = 0;
    int n = 0;
    std::vector<Mpoint2> points;
};

class CanvasRecorder {
public:
    explicit CanvasRecorder(int width = 400, int height = 300) : width(width), height(height) {
        self() = this;
        table_.setColor = [](int n) { self()->log({"color", 0, 0, 0, n, {}}); };
        table_.setColorRGB = [](const double* rgb) { self()->log({"rgb", rgb[0], rgb[1], rgb[2], 0, {}}); };
        table_.moveTo = [](double x, double y) { self()->log({"move", x, y, 0, 0, {}}); };
        table_.lineTo = [](double x, double y) { self()->log({"line", x, y, 0, 0, {}}); };
        table_.setLineStyle = [](int style, int w) { self()->log({"style", double(style), 0, 0, w, {}}); };
        table_.canvasSize = [](int* w, int* h, int window, int control) {
            self()->log({"size", double(window), double(control), 0, 0, {}});
            *w = self()->width;
            *h = self()->height;
        };
        table_.rampColor = [](double v, double* r, double* g, double* b) {
            self()->log({"ramp", v, 0, 0, 0, {}});
            *r = self()->ramp[0];
            *g = self()->ramp[1];
            *b = self()->ramp[2];
            return 0;
        };
        table_.paletteColor = [](int, double* r, double* g, double* b) {
            *r = *g = *b = 0.5;
            return 1;
        };
        table_.currentCanvas = [](int* window, int* control) {
            *window = self()->window;
            *control = self()->control;
            return 0;
        };
        table_.selectCanvas = [](int window, int control) {
            self()->window = window;
            self()->control = control;
            self()->log({"select", double(window), double(control), 0, 0, {}});
            return 0;
        };
        extra_.fillUnitPolygon = [](int n, const Mpoint2* p, const double* color) {
            self()->log({"fill", color[0], color[1], color[2], n, std::vector<Mpoint2>(p, p + n)});
        };
        extra_.moveToUnit = [](double x, double y) { self()->log({"moveUnit", x, y, 0, 0, {}}); };
        extra_.lineToUnit = [](double x, double y) { self()->log({"lineUnit", x, y, 0, 0, {}}); };
        extra_.setDrawMode = [](int mode) { self()->log({"mode", 0, 0, 0, mode, {}}); };
        extra_.flush = [] { self()->log({"flush", 0, 0, 0, 0, {}}); };
        extra_.clearCanvas = [] { self()->log({"clear", 0, 0, 0, 0, {}}); };
        extra_.setWindowBackground = [](int color, int window, int control) {
            self()->log({"background", double(window), double(control), 0, color, {}});
        };
        extra_.filledRectangle = [](int x, int y, int w, int h) {
            self()->log({"rect", double(x), double(y), double(w), h, {}});
        };
        extra_.styledText = [](const char* text, int x, int y, const DisplayStyle*, int alignment) {
            self()->log({"text", double(x), double(y), 0, alignment, {}});
            self()->texts.push_back(text ? text : "");
        };
        rdDrawRecorder = &table_;
        rdExtraDrawRecorder = &extra_;
    }
    ~CanvasRecorder() {
        rdDrawRecorder = nullptr;
        rdExtraDrawRecorder = nullptr;
        self() = nullptr;
    }
    CanvasRecorder(const CanvasRecorder&) = delete;
    CanvasRecorder& operator=(const CanvasRecorder&) = delete;

    std::vector<CanvasCall> calls;
    std::vector<std::string> texts;  // the texts of the "text" calls, in order
    int width, height;
    double ramp[3] = {1, 0, 0};
    int window = 0, control = -1;

    // Records the symbol figures too (they reach the drawing layer
    // otherwise): a marker's shape in n, a polygon's or outline's corners in
    // points, an arc's box in a, b, c (width) and n (height).
    void recordSymbols() {
        table_.pointMarker = [](double x, double y, int shape) { self()->log({"marker", x, y, 0, shape, {}}); };
        table_.setPointSize = [](int half) { self()->log({"pointSize", 0, 0, 0, half, {}}); };
        table_.polygon = [](int n, const Mpoint2* p) {
            self()->log({"polygon", 0, 0, 0, n, std::vector<Mpoint2>(p, p + n)});
        };
        extra_.polygonOutline = [](int n, const Mpoint2* p) {
            self()->log({"outline", 0, 0, 0, n, std::vector<Mpoint2>(p, p + n)});
        };
        extra_.arc = [](int x, int y, int w, int h, int, int) {
            self()->log({"arc", double(x), double(y), double(w), h, {}});
        };
    }

    std::vector<CanvasCall> only(const std::string& op) const {
        std::vector<CanvasCall> out;
        for (const CanvasCall& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
    int count(const std::string& op) const { return static_cast<int>(only(op).size()); }

private:
    static CanvasRecorder*& self() {
        static CanvasRecorder* r = nullptr;
        return r;
    }
    void log(CanvasCall c) { calls.push_back(std::move(c)); }
    RdDrawRecorder table_;
    RdExtraDrawRecorder extra_;
};

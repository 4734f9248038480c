// Takes the drawing layer's place while a contour test runs and keeps what
// the contour code draws in world units: segments with the line width they
// were drawn in, filled polygons with the ramp fraction current when they
// were filled, and texts. The view is a plan view of a 1000 x 1000 window.
#pragma once

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/label_tools.h"
#include "data/display/contour_options.h"
#include "foundation/geom2d.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "foundation/tinbuilder.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "support/saved_view.h"

struct WorldPoint {
    double x, y;
};

struct RecordedSegment {
    WorldPoint a, b;
    int width;
    double ramp;  // ramp fraction current, -1 when a palette colour was
    int color;
};

struct RecordedPolygon {
    std::vector<WorldPoint> points;
    double ramp;
    double area() const {
        double s = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            s += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
        return std::fabs(s) / 2;
    }
    bool holds(WorldPoint p) const {  // even-odd, for convex band pieces
        bool in = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const WorldPoint& a = points[i];
            const WorldPoint& b = points[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    }
};

struct RecordedText {
    std::string text;
    int x, y;
};

class ContourScene {
public:
    ContourScene() : savedOptions_(contourOptions) {
        current() = this;
        table_.setColor = [](int n) {
            current()->color_ = n;
            current()->ramp_ = -1;
        };
        table_.setRampColor = [](double v) { current()->ramp_ = v; };
        table_.moveTo = [](double x, double y) { current()->pen_ = world(x, y); };
        table_.lineTo = [](double x, double y) {
            ContourScene* s = current();
            const WorldPoint p = world(x, y);
            s->segments.push_back({s->pen_, p, s->width_, s->ramp_, s->color_});
            s->pen_ = p;
        };
        table_.setLineStyle = [](int, int width) { current()->width_ = width; };
        table_.polygon = [](int n, const Mpoint2* p) {
            RecordedPolygon poly;
            for (int i = 0; i < n; ++i) poly.points.push_back(world(p[i].x, p[i].y));
            poly.ramp = current()->ramp_;
            current()->polygons.push_back(poly);
        };
        table_.canvasSize = [](int* w, int* h, int, int) {
            *w = 1000;
            *h = 1000;
        };
        extra_.styledText = [](const char* text, int x, int y, const DisplayStyle*, int) {
            current()->texts.push_back({text, x, y});
        };
        extra_.filledRectangle = [](int, int, int, int) { ++current()->clearedBoxes; };
        rdDrawRecorder = &table_;
        rdExtraDrawRecorder = &extra_;
        vwAllocViewMatrices();
        vwView.theta = 0;
        vwView.alpha = 90;
        vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
        vwView.viewWindow = {0, 1000, 0, 1000};
        vwSetUpViewMapping();
        gmTolerance = 1e-6;
        // The flatness of the string tracer's triangles, as a scene of this
        // size would set it.
        gmZTolerance = 1e-6;
        // The data range the contouring asks for comes from one data set
        // shown by the 3D grid's contours; dataMax and dataMin are its step's.
        rangeSet_.activeTimeStep = &rangeStep_;
        savedGridSets_ = gd3DGrid.scalarDataSets;
        gd3DGrid.scalarDataSets = DataSetList{};
        gd3DGrid.scalarDataSets.active = &rangeSet_;
        savedGridContours_ = grid3DDisplay.displayGridContours;
        grid3DDisplay.displayGridContours = 1;
        contourOptions = ContourOptions{};
        contourOptions.lineStyle.u.line.width = 1;
        contourDrawColor = 18;
    }
    ~ContourScene() {
        rdDrawRecorder = nullptr;
        rdExtraDrawRecorder = nullptr;
        gd3DGrid.scalarDataSets = savedGridSets_;
        grid3DDisplay.displayGridContours = savedGridContours_;
        savedView_.restore();
        contourOptions = savedOptions_;
        current() = nullptr;
    }
    ContourScene(const ContourScene&) = delete;
    ContourScene& operator=(const ContourScene&) = delete;

    static WorldPoint world(double sx, double sy) { return {vwScreenToWorldX(sx), vwScreenToWorldY(sy)}; }
    void clear() {
        segments.clear();
        polygons.clear();
        texts.clear();
    }

    std::vector<RecordedSegment> segments;
    std::vector<RecordedPolygon> polygons;
    std::vector<RecordedText> texts;
    int clearedBoxes = 0;

private:
    DataSetTimeStep rangeStep_{nullptr, 0, 0.0, 1.0, 0.0, nullptr};
    DataSet rangeSet_{};
    DataSetList savedGridSets_{};
    BYTE savedGridContours_ = 0;

public:
    double& dataMax = rangeStep_.max;
    double& dataMin = rangeStep_.min;

private:
    static ContourScene*& current() {
        static ContourScene* c = nullptr;
        return c;
    }
    RdDrawRecorder table_;
    RdExtraDrawRecorder extra_;
    zuvtest::SavedView savedView_;
    ContourOptions savedOptions_;
    WorldPoint pen_{0, 0};
    int width_ = 1;
    int color_ = 0;
    double ramp_ = -1;
};

// A TIN over [0, size]^2: an n x n grid whose inner vertices are moved at
// random (seeded) by up to a third of a cell and whose squares are split
// along a random diagonal; values from the field.
class FieldTin {
public:
    FieldTin(int n, double size, std::function<double(double, double)> field, unsigned seed = 7, bool jitter = true)
        : tin_{} {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> shift(-size / n / 3, size / n / 3);
        std::vector<TinVertex*> at;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                double x = i * size / n, y = j * size / n;
                if (jitter && i > 0 && j > 0 && i < n && j < n) {
                    x += shift(random);
                    y += shift(random);
                }
                at.push_back(builder_.vertex(x, y, 0.0, float(field(x, y))));
            }
        auto v = [&](int i, int j) { return at[j * (n + 1) + i]; };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                if (!jitter || random() % 2) {
                    builder_.triangle(v(i, j), v(i, j + 1), v(i + 1, j + 1));
                    builder_.triangle(v(i, j), v(i + 1, j + 1), v(i + 1, j));
                } else {
                    builder_.triangle(v(i, j), v(i, j + 1), v(i + 1, j));
                    builder_.triangle(v(i + 1, j), v(i, j + 1), v(i + 1, j + 1));
                }
            }
        tin_.vertices = *builder_.vertices();
        tin_.triangles = *builder_.triangles();
        for (TinTriangle* t = tin_.triangles.first; t; t = t->next) t->visible = 1;
        tin_.visible = 1;
        tin_.next = tnFirstTin;
        tnFirstTin = &tin_;
        tnActiveTin = &tin_;
    }
    ~FieldTin() {
        cnFreeContourLabelList(&tin_.contourLabels);
        tnFirstTin = tin_.next;
        tnActiveTin = nullptr;
    }
    Tin* tin() { return &tin_; }

private:
    TinBuilder builder_;
    Tin tin_;
};

inline int labelCount(const Tin* tin) {
    int n = 0;
    for (const ContourLabel* l = tin->contourLabels; l; l = l->next) ++n;
    return n;
}

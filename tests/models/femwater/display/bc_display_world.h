// The canal world in a plan view where screen x is world x and screen y is
// 1000 - y, with a recorder in the drawing layer's place and the BC display
// options at their defaults.
#pragma once

#include <string>
#include <vector>

#include "../canals/canal_world.h"
#include "ui/models/femwater/canals/reach_tool.h"
#include "ui/models/femwater/display/bc_display.h"
#include "data/models/femwater/femwater_display_options.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/view/view.h"

// What the scene's drawing calls ask of the drawing layer.
struct BcCall {
    std::string op;  // color move line width polygon text
    double x = 0, y = 0;
    int n = 0;
    std::vector<Mpoint2> points;
    std::string text;
};

class BcRecorder {
public:
    BcRecorder() {
        self() = this;
        table_.setColor = [](int n) { self()->calls.push_back({"color", 0, 0, n, {}, {}}); };
        table_.moveTo = [](double x, double y) { self()->calls.push_back({"move", x, y, 0, {}, {}}); };
        table_.lineTo = [](double x, double y) { self()->calls.push_back({"line", x, y, 0, {}, {}}); };
        table_.setLineStyle = [](int, int w) { self()->calls.push_back({"width", 0, 0, w, {}, {}}); };
        table_.polygon = [](int n, const Mpoint2* p) {
            self()->calls.push_back({"polygon", 0, 0, n, std::vector<Mpoint2>(p, p + n), {}});
        };
        table_.canvasSize = [](int* w, int* h, int, int) { *w = 1000, *h = 1000; };
        table_.currentCanvas = [](int* w, int* c) {
            *w = 0, *c = -1;
            return 0;
        };
        table_.selectCanvas = [](int, int) { return 0; };
        table_.setPointSize = [](int) {};
        table_.setFillPattern = [](int) {};
        extra_.styledText = [](const char* text, int x, int y, const DisplayStyle*, int) {
            self()->calls.push_back({"text", double(x), double(y), 0, {}, text ? text : ""});
        };
        extra_.flush = [] {};
        extra_.setDrawMode = [](int) {};
        rdDrawRecorder = &table_;
        rdExtraDrawRecorder = &extra_;
    }
    ~BcRecorder() {
        rdDrawRecorder = nullptr;
        rdExtraDrawRecorder = nullptr;
        self() = nullptr;
    }
    BcRecorder(const BcRecorder&) = delete;
    BcRecorder& operator=(const BcRecorder&) = delete;

    std::vector<BcCall> only(const std::string& op) const {
        std::vector<BcCall> out;
        for (const BcCall& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
    std::vector<int> colors() const {
        std::vector<int> out;
        for (const BcCall& c : only("color")) out.push_back(c.n);
        return out;
    }
    const BcCall* text(const std::string& s) const {
        for (const BcCall& c : calls)
            if (c.op == "text" && c.text == s) return &c;
        return nullptr;
    }
    std::vector<BcCall> calls;

private:
    static BcRecorder*& self() {
        static BcRecorder* r = nullptr;
        return r;
    }
    RdDrawRecorder table_;
    RdExtraDrawRecorder extra_;
};

class BcDisplayWorld : public CanalWorld {
protected:
    void SetUp() override {
        CanalWorld::SetUp();
        defaults();
        ASSERT_TRUE(vwAllocViewMatrices());
        vwSetIdentity(vwView.viewMatrix);
        vwView.planView = 1;
        vwView.frontView = vwView.sideView = 0;
        vwView.xScale = 1.0;
        vwView.xOffset = 0.0;
        vwView.yScale = -1.0;
        vwView.yOffset = 1000.0;
        box(4, 4, 2);
    }
    void TearDown() override {
        fwAbandonReachString();
        // A report left from this test must not hide a later one's.
        fwDeleteAllReaches();
        fwDrawCanals();
        fwReportPumpingLinkFaults();
        vwFreeViewMatrices();
        defaults();
        CanalWorld::TearDown();
    }
    // Every style and flag as a settings file without the section gives.
    void defaults() {
        fwReadBCDisplayOptions(writeSettings(scratch_.file("empty.ini"), "").c_str());
        fwReachIdStyle.u.text.fill = 0;
        fwReachNodeIdStyle.u.text.fill = 0;
    }
};

// What the tool tests in the running program share: a run whose messages
// between logOn and logOff are recorded instead of shown (the exit's own
// question must still reach its box) and whose selections and project are
// dropped after it, the step that picks a module's tool, the framing of
// the view and the pixels of world points.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../app/selection/selection_steps.h"
#include "app/shell.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "support/message_log.h"
#include "support/program_run.h"
#include "ui/common/module_state.h"

namespace tooltest {

struct P3 {
    double x, y, z;
};

class LoggedRunTest : public zuvtest::ProgramRunTest {
protected:
    void TearDown() override {
        // The program is gone with its view: the markers cannot be flipped.
        seClearAllSelections(1);
        forgetProject();
        zuvtest::ProgramRunTest::TearDown();
    }
    std::optional<zuvtest::MessageLog> log_;
    std::vector<std::string> seen_;
    zuvtest::Steps logOn() {
        return {zuvtest::step([this] { log_.emplace(); })};
    }
    zuvtest::Steps logOff() {
        return {zuvtest::step([this] {
            if (log_) seen_ = log_->texts();
            log_.reset();
        })};
    }
};

// Plan view, or an oblique one (alpha 40), framed and drawn.
inline void frame(bool plan) {
    if (plan) {
        vwSetPlanView();
    } else {
        vwView.theta = 0.0;
        vwView.alpha = 40.0;
        vwSetObliqueView();
    }
    vwBuildViewMatrix();
    vwFrameImage();
    gsRedrawGraphicsWindow(0);
}

// The pixel of a world point, asked when the step runs.
inline std::function<POINT()> worldPixel(double x, double y, double z = 0.0) {
    return [x, y, z] { return selsteps::screenOf(x, y, z); };
}

inline zuvtest::Steps useTool(int module, int tool) {
    return {zuvtest::step([module, tool] {
        gsSwitchModule(module);
        gsSelectTool(tool);
    })};
}

// A pixel moved by (dx, dy).
inline std::function<POINT()> shifted(std::function<POINT()> at, int dx, int dy) {
    return [at, dx, dy] {
        POINT p = at();
        p.x += dx;
        p.y += dy;
        return p;
    };
}

// The pixel the function gives at its first call, kept: a drag's steps
// ask for their start point again at every step while the object moves.
inline std::function<POINT()> once(std::function<POINT()> at) {
    auto kept = std::make_shared<std::optional<POINT>>();
    return [at, kept] {
        if (!*kept) *kept = at();
        return **kept;
    };
}

}  // namespace tooltest

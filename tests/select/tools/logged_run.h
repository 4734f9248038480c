// What the tool tests in the running program share: a run whose messages
// between logOn and logOff are recorded instead of shown (the exit's own
// question must still reach its box), and the step that picks a module's
// tool.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "support/message_log.h"
#include "support/program_run.h"

namespace tooltest {

class LoggedRunTest : public zuvtest::ProgramRunTest {
protected:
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

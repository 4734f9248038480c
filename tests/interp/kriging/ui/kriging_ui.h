// What the headless kriging dialog tests share: a scatter set fixture that
// starts from the default kriging settings and no current model, and gives
// both back afterwards, and the small steps of their scripts.
#pragma once

#include <functional>
#include <utility>

#include "../../scatter/scatter_fixture.h"
#include "data/interp/kriging/kriging.h"
#include "support/dialog_driver.h"

class KrigingDialogTest : public ScatterTest {
protected:
    void SetUp() override {
        ScatterTest::SetUp();
        saved_ = krigingSettings;
        krigingSettings = KrigingSettings{};
        ikiResetVariogramEditor();
    }
    void TearDown() override {
        ScatterTest::TearDown();
        krigingSettings = saved_;
        currentKrigingData = nullptr;
        ikiResetVariogramEditor();
    }
    KrigingSettings saved_;
};

inline bool enabled(int n, int id) { return IsWindowEnabled(zuvtest::dialogItem(n, id)) != 0; }

// A step that runs once the previous one has had its events handled.
inline std::function<bool()> then(std::function<void()> action) {
    return [action = std::move(action)] {
        action();
        return true;
    };
}

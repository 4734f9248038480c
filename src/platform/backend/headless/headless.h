// The headless backend: no display. Windows live only in the window manager;
// the test driver reads their images through wmComposeWindow. The screen size
// is 1280x1024 unless ZUV_SCREEN=WxH says otherwise.
#pragma once

#include <functional>
#include <map>

#include "platform/backend/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    const char* name() const override { return "headless"; }
    SIZE screenSize() override { return screen_; }
    int scale() override { return scale_; }
    // Tests draw as on a screen of high resolution: windows sized from now
    // on get surfaces of `scale` pixels per program pixel (1 … 4).
    void setScale(int scale) { scale_ = scale < 1 ? 1 : (scale > 4 ? 4 : scale); }
    void createNative(HWND) override {}
    void destroyNative(HWND top) override { cursors_.erase(top); }
    void showNative(HWND, bool) override {}
    void placeNative(HWND, const RECT&) override {}
    void setNativeTitle(HWND, const std::string&) override {}
    void setNativeCursor(HWND top, HCURSOR cursor) override { cursors_[top] = cursor; }
    void minimizeNative(HWND) override {}
    void bell() override { ++bells_; }
    void present(HWND, const Surface&, const RECT&) override { ++presents_; }
    // Sleeps for the timeout; with no timeout (-1) no input can ever come,
    // so the program is stopped loudly instead of hanging.
    bool pumpNative(int timeoutMs) override;
    // Only a test's poll hook stands in for a user.
    bool inputCanArrive() const override { return static_cast<bool>(pollHook_); }

    // A test's stand-in for input arriving while the program works: called
    // at each poll for native input (null: none).
    void setPollHook(std::function<void()> hook) { pollHook_ = std::move(hook); }

    // What a test may check.
    int bells() const { return bells_; }
    int presents() const { return presents_; }
    HCURSOR cursorOf(HWND top) const;

private:
    SIZE screen_;
    int scale_ = 1;
    std::map<HWND, HCURSOR> cursors_;
    int bells_ = 0;
    int presents_ = 0;
    std::function<void()> pollHook_;
};

// The headless backend in use, or null when another backend runs.
HeadlessBackend* headlessBackend();

}  // namespace platform

// The headless driver: runs program code in-process with no display and
// plays the user. Input goes through the window manager's input seam, so a
// click, a key or a menu pick produces exactly the messages a user's would.
//
// Two ways to drive: call an action and then pumpUntilIdle() when the test
// owns the loop; or, when the program sits in a loop of its own (a modal
// dialog, a menu, the toolkit's event wait), give an IdleScript the steps to
// take each time that loop runs out of work.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/window/window.h"

namespace zuvtest {

enum : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };
enum : int { kLeft = 0, kRight = 1, kMiddle = 2 };

// Makes sure the headless backend runs (done by every call below as well).
void useHeadless();

// Handles everything waiting now: posted messages, input, paint, and each
// due timer once. Returns without waiting for anything further.
void pumpUntilIdle();
// Pumps for a while in real time, so that timers tick.
void pumpFor(int ms);

// ---- Pointer (coordinates in the client area of `w`) ----
bool moveTo(HWND w, int x, int y);
bool press(HWND w, int x, int y, int button = kLeft, unsigned mods = 0);
bool release(HWND w, int x, int y, int button = kLeft, unsigned mods = 0);
bool click(HWND w, int x, int y, int button = kLeft, unsigned mods = 0);
bool doubleClick(HWND w, int x, int y, int button = kLeft, unsigned mods = 0);
// Press at `from`, move in steps, release at `to`; the program runs between
// steps. A program that polls the button while it is held (a drag loop of
// its own) gets the next move or the release at each poll.
bool drag(HWND w, POINT from, POINT to, int steps = 4, int button = kLeft, unsigned mods = 0);
// The same in screen coordinates (captions, frames, menu bars).
bool clickScreen(POINT p, int button = kLeft, unsigned mods = 0);
bool moveToScreen(POINT p);
// Injection only, without pumping: for IdleScript steps, and for tests of
// what the queue does with input.
bool injectMove(HWND w, int x, int y);
bool injectButton(HWND w, int x, int y, int button, bool down);
bool injectClickScreen(POINT p, int button = kLeft);

// ---- Keyboard ----
void keyDown(UINT vk);
void keyUp(UINT vk);
// A key pressed and released with the modifiers held around it.
void key(UINT vk, unsigned mods = 0);
// Text typed through the keys of a US keyboard.
void type(const std::string& text);

// ---- Menus of `frame`'s menu bar, through real clicks ----
// Items are named by their text without '&' and without what follows a tab,
// compared without regard to case: pickMenu(frame, {"File", "Exit"}).
bool pickMenu(HWND frame, const std::vector<std::string>& path);
bool pickMenuByPosition(HWND frame, const std::vector<int>& positions);
// The same through the keyboard: Alt, then each item's mnemonic letter.
bool pickMenuByKeys(HWND frame, const std::vector<std::string>& path);
// The same pick as IdleScript steps, for when the program runs its own
// loop: a click on the bar's item, then one on each item once its popup is
// open. A name that is not found fails the test. The frame is asked for
// when the first step runs (the program may not have made it yet).
std::vector<std::function<bool()>> menuPickSteps(std::function<HWND()> frame, const std::vector<std::string>& path);

// ---- Reading the screen ----
std::string text(HWND w);
bool visible(HWND w);
bool enabled(HWND w);
// A button's check state (0, 1, 2), asked of the button itself.
int checkState(HWND w);
// Any window (top-level or descendant) of that class and/or title; null
// arguments match anything. Class names compare without regard to case.
HWND findWindow(const char* className, const char* title);
HWND findChild(HWND parent, int id);
std::vector<HWND> allWindows();

// ---- Images ----
platform::Surface image(HWND w);
// The window with its children as a PNG in $ZUV_TEST_OUTPUT (or the working
// folder), named `name`.png. The path written, or "" on failure.
std::string savePng(HWND w, const std::string& name);
std::string saveScreenPng(const std::string& name);
// On an image of scale k (a window surface or a composed screen on a screen
// of high resolution), the squares of k x k pixels, one program pixel each,
// inside `area` (program pixels; the whole image when null) that hold more
// than one colour: detail at the screen's own resolution, such as glyph
// edges. An image drawn at scale 1 and enlarged has none.
int finerSquares(const platform::Surface& image, const RECT* area = nullptr);
// The headless display at `scale` for the life of the object (the test's
// own display, started when needed); back at 1 after, whatever the test did.
class ScreenScale {
public:
    explicit ScreenScale(int scale);
    ~ScreenScale();
    ScreenScale(const ScreenScale&) = delete;
    ScreenScale& operator=(const ScreenScale&) = delete;
};

// ---- Steps for when the program's own loop is idle ----
// Each step returns true when it acted (the loop then looks for the work it
// made) or false when it is not ready yet (the loop waits for a timer). A
// step injects input (platform/window/input.h) and leaves the reading to the
// program's loop: a step that pumped would take that loop's messages. The
// script is the idle hook while it lives; the one before comes back after.
class IdleScript {
public:
    explicit IdleScript(std::vector<std::function<bool()>> steps);
    ~IdleScript();
    IdleScript(const IdleScript&) = delete;
    IdleScript& operator=(const IdleScript&) = delete;
    bool finished() const { return next_ >= steps_.size(); }
    // Runs the next step now, ready or not; false when none is left.
    bool step();

private:
    std::vector<std::function<bool()>> steps_;
    std::size_t next_ = 0;
    std::function<bool()> previous_;
};

}  // namespace zuvtest

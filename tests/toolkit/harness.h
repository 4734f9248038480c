// Running the toolkit headless in a test: WinMain with a test body as the
// program's main function, and input aimed at client areas and menus for
// the steps of an idle script (support/headless.h).
#pragma once

#include <functional>
#include <string>

#include "support/headless.h"
#include "platform/types.h"

// Runs WinMain on the headless display with the command line and `body` as
// the program's main function.
int runProgram(const char* commandLine, std::function<void(int, char**)> body);

// A click at a client point, injected for the program's own loop to read.
void clickAt(HWND hwnd, int x, int y, int button = zuvtest::kLeft);
void clickCentre(HWND hwnd);
// Clicks the menu bar item at bar position `pos` of the frame.
bool clickMenuBar(HWND frame, int pos);
// Clicks item `pos` of the popup menu that is open now (the innermost).
bool clickOpenPopupItem(int pos);
// The texts of a top-level window and of all its children, joined by '|'.
std::string windowTexts(HWND top);
// The topmost visible top-level window, or null.
HWND topmostWindow();
// Clicks the child of `top` whose text is `text` (a message box button).
bool clickButtonIn(HWND top, const char* text);

// A script step that always acts.
inline std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

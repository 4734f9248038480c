// Running the toolkit headless in a test: the program's main function as a
// test body, input scripted step by step whenever the program waits, and
// helpers that aim input at a window's client area or a menu item.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

// The body WinMain runs as the program's main function.
extern std::function<void(int argc, char** argv)> gProgramBody;

// Runs WinMain with the command line and `body` as the program's main.
int runProgram(const char* commandLine, std::function<void(int, char**)> body);

// Input handed to the program one step each time its pumps run dry. A step
// returns false when it has nothing to do yet (it is then tried again at the
// next idle moment); once every step has run, the script stops the program
// with a test failure instead of letting it wait for ever.
class Script {
public:
    Script();
    ~Script();
    Script& then(std::function<void()> step);
    Script& when(std::function<bool()> step);
    bool done() const { return steps_.empty(); }

private:
    std::deque<std::function<bool()>> steps_;
};

// Input at a point of a window's client area.
void clickAt(HWND hwnd, int x, int y, int button = 0);
void pressAt(HWND hwnd, int x, int y, int button = 0);
void releaseAt(HWND hwnd, int x, int y, int button = 0);
void moveTo(HWND hwnd, int x, int y);
// A key pressed and released.
void tapKey(UINT vk);
void keyDown(UINT vk);
void keyUp(UINT vk);
// Clicks the menu bar item at bar position `pos` of the frame.
bool clickMenuBar(HWND frame, int pos);
// Clicks item `pos` of the popup menu that is open now (the innermost).
bool clickOpenPopupItem(int pos);
// The texts of a top-level window and of all its children, joined by '|'.
std::string windowTexts(HWND top);
// The topmost top-level window, or null.
HWND topmostWindow();
// Presses the button with this text in the topmost window (a message box).
bool pressButtonIn(HWND top, const char* text);

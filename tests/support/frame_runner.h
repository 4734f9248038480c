// Runs a test body with the toolkit's frame window up on the headless
// display, without taking the program's main function: for test programs
// that link the shell (its menus and main loop) and drive its dialogs.
#pragma once

#include <functional>

namespace zuvtest {

void runWithFrame(const std::function<void()>& body);

// Takes the frame down as the program's end does: the toolkit's records and
// the drawing layer go, so the next frame starts afresh.
void takeFrameDown();

}  // namespace zuvtest

// Runs a test body as the program's main function: the toolkit starts
// through WinMain on the headless display, the drawing layer is set up, and
// the body runs where the program's own main function would. Test programs
// that use this take its zuvMain, so they must not link the shell's own.
#pragma once

#include <functional>

namespace zuvtest {

void runAsProgram(const std::function<void()>& body);

}  // namespace zuvtest

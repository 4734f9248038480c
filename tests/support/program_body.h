// Runs a test body as the program's main function: the toolkit starts
// through WinMain on the headless display, the drawing layer is set up, and
// the body runs where the program's own main function would.
#pragma once

#include <functional>

namespace zuvtest {

void runAsProgram(const std::function<void()>& body);

// What the program's main function (zuvMain, which every test program
// defines in its support: one program holds tests of the real program and
// tests of bodies of their own) runs until the next call: `body`, or the
// real program when it is empty.
void setProgramBody(std::function<void(int argc, char** argv)> body);

}  // namespace zuvtest

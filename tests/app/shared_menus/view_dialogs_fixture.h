// The shared menus' tests: the toolkit started as the program's entry
// starts it, with the test body in place of the main function (this program
// links the shell's own main function, which the View menu's handlers
// bring along). The dialogs are driven with tests/support/dialog_driver.h.
#pragma once

#include <functional>
#include <initializer_list>

#include "support/dialog_driver.h"

void runProgram(const std::function<void()>& body);

// A step: once dialog n is shown, type the texts into its edits (id, text)
// and click control `click`.
struct EditText {
    int id;
    const char* text;
};
std::function<bool()> fillAndClick(int n, std::initializer_list<EditText> edits, int click);
bool controlEnabled(int n, int id);

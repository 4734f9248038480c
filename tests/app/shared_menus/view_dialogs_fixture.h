// Runs a test body as the program's main function on the headless display;
// the body's dialogs are driven by an IdleScript of steps made here.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

void runProgram(const std::function<void()>& body);

// A step: once dialog n is shown, put the texts into its edits (id, text)
// and click control `click`.
struct EditText {
    int id;
    const char* text;
};
std::function<bool()> fillAndClick(int n, std::initializer_list<EditText> edits, int click);
// Clicks control id of dialog n (injected; the dialog's loop reads it).
void clickControl(int n, int id);
std::string controlText(int n, int id);
bool controlEnabled(int n, int id);

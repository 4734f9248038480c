// Status-line help texts of the controls.
#pragma once

struct ControlRecord;

// Gives the record the help text of its control in window n (mod 1000):
// one text for every control of windows 0 and 138, else the text of the
// (window, control) pair, empty when there is none.
void tkLoadHelpText(unsigned window, ControlRecord* record);

// A program with help texts of its own (the converter) finds them itself:
// the loader replaces the lookup above for every control; null restores it.
using TkHelpTextLoader = void (*)(int window, ControlRecord* record);
void tkSetHelpTextLoader(TkHelpTextLoader loader);

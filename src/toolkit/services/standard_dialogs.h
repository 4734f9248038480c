// The standard input dialogs of every module: numbers, texts and names, a
// choice of two options, the list of the current module's objects, the
// duplicate-node options; the busy cursor and a few small utilities.
#pragma once

#include <cstddef>

#include "foundation/progress.h"


// true when cancelled; on OK *selection is 0 or 1, plus one with Shift.
bool gnSelectOption(const char* title, const char* option1, const char* option2, const char* help1,
                    const char* help2, int* selection);
// true for OK. A text that is not a number is refused with a message and
// the dialog stays open; Cancel leaves the value as it was.
bool gnInputReal(double* value, int digits, double minimum, double maximum, const char* prompt, const char* title);
bool gnInputRealInline(double* value, int digits, double minimum, double maximum, const char* prompt,
                       const char* title);
bool gnInputLong(long* value, long minimum, long maximum, const char* prompt, const char* title);
// The text typed goes to buffer, cut to size - 1 characters (at most 254).
// *cancelled = 0 for OK, 1 for Cancel.
void gnInputString(const char* prompt, char* buffer, std::size_t size, unsigned char* cancelled);
template <std::size_t N>
void gnInputString(const char* prompt, char (&buffer)[N], unsigned char* cancelled) {
    gnInputString(prompt, buffer, N, cancelled);
}
// As gnInputString; "default" and "elevation" are refused.
void gnInputName(const char* prompt, char* name, std::size_t size, unsigned char* cancelled);
template <std::size_t N>
void gnInputName(const char* prompt, char (&name)[N], unsigned char* cancelled) {
    gnInputName(prompt, name, N, cancelled);
}
// The wait cursor and the stop key behind gnBusyCursor and gnCheckAbort.
void tkiBusyCursor(int on);
int tkiCheckAbort();
void gnFillCanvas(int window, int control, int entry);
int gnRandomNonZero();
char* gnCutAtPeriod(char* text);

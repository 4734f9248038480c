// The questions every part of the program may ask for a value: a number, a
// text, a name, one of two options.
//
// The dialogs that ask them belong to the toolkit, which fills
// gnQuestionDialogs when it connects. Without them (programs and tests of
// the data alone) a question says so in a Stop message and is answered as
// if the user had pressed Cancel.
#pragma once

#include <cstddef>

// true when cancelled; on OK *selection is 0 or 1.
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

// The dialogs behind the calls above, with their arguments and results.
struct GnQuestionDialogs {
    bool (*selectOption)(const char* title, const char* option1, const char* option2, const char* help1,
                         const char* help2, int* selection) = nullptr;
    bool (*inputReal)(double* value, int digits, double minimum, double maximum, const char* prompt,
                      const char* title) = nullptr;
    bool (*inputRealInline)(double* value, int digits, double minimum, double maximum, const char* prompt,
                            const char* title) = nullptr;
    bool (*inputLong)(long* value, long minimum, long maximum, const char* prompt, const char* title) = nullptr;
    void (*inputString)(const char* prompt, char* buffer, std::size_t size, unsigned char* cancelled) = nullptr;
    void (*inputName)(const char* prompt, char* name, std::size_t size, unsigned char* cancelled) = nullptr;
};
extern GnQuestionDialogs gnQuestionDialogs;

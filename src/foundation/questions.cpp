/*
 * Puts each question to the dialog hooked up for it, after gniCanAsk has checked that the hook is
 * there. If it is null, the user gets a Stop message and the caller gets that function's own form
 * of Cancel, with the value, selection or text left unwritten.
 */
#include "foundation/questions.h"

#include <string>

#include "foundation/messages.h"

GnQuestionDialogs gnQuestionDialogs;

namespace {

// false: the question could not be put, and the caller takes Cancel.
bool gniCanAsk(bool connected, const char* prompt) {
    if (connected) return true;
    // A null prompt becomes an empty text, because adding a null pointer to a std::string is
    // undefined.
    const std::string text = std::string("No dialog is available to ask: ") + (prompt ? prompt : "");
    gnMessage(mkStop, text.c_str());
    return false;
}

}  // namespace

bool gnSelectOption(const char* title, const char* option1, const char* option2, const char* help1,
                    const char* help2, int* selection) {
    // Here true means cancelled, the reverse of the number questions below, where Cancel is false.
    if (!gniCanAsk(gnQuestionDialogs.selectOption != nullptr, title)) return true;
    return gnQuestionDialogs.selectOption(title, option1, option2, help1, help2, selection);
}

bool gnInputReal(double* value, int digits, double minimum, double maximum, const char* prompt, const char* title) {
    // Each question tests its own hook, so a partly filled table still answers the rest.
    if (!gniCanAsk(gnQuestionDialogs.inputReal != nullptr, prompt)) return false;
    return gnQuestionDialogs.inputReal(value, digits, minimum, maximum, prompt, title);
}

bool gnInputRealInline(double* value, int digits, double minimum, double maximum, const char* prompt,
                       const char* title) {
    if (!gniCanAsk(gnQuestionDialogs.inputRealInline != nullptr, prompt)) return false;
    return gnQuestionDialogs.inputRealInline(value, digits, minimum, maximum, prompt, title);
}

bool gnInputLong(long* value, long minimum, long maximum, const char* prompt, const char* title) {
    if (!gniCanAsk(gnQuestionDialogs.inputLong != nullptr, prompt)) return false;
    return gnQuestionDialogs.inputLong(value, minimum, maximum, prompt, title);
}

void gnInputString(const char* prompt, char* buffer, std::size_t size, unsigned char* cancelled) {
    if (!gniCanAsk(gnQuestionDialogs.inputString != nullptr, prompt)) {
        // Cancel is reported only through this flag, and buffer keeps its old content, so a caller
        // that passes null cannot tell the two apart.
        if (cancelled) *cancelled = 1;
        return;
    }
    gnQuestionDialogs.inputString(prompt, buffer, size, cancelled);
}

void gnInputName(const char* prompt, char* name, std::size_t size, unsigned char* cancelled) {
    if (!gniCanAsk(gnQuestionDialogs.inputName != nullptr, prompt)) {
        // As in gnInputString, name is not cleared on this path.
        if (cancelled) *cancelled = 1;
        return;
    }
    gnQuestionDialogs.inputName(prompt, name, size, cancelled);
}

/*
 * Passes the edit controls' clipboard text through one current pair of functions, which starts as
 * a string buffer in this process and can be replaced at run time.
 */
#include "platform/controls/text_clipboard.h"

namespace platform {

namespace {

std::string& buffer() {
    static std::string text;
    return text;
}

bool bufferPut(HWND, const std::string& text) {
    buffer() = text;
    return true;
}

bool bufferGet(HWND, std::string& text) {
    text = buffer();
    return !text.empty();
}

TextClipboard& current() {
    static TextClipboard c{bufferPut, bufferGet};
    return c;
}

}  // namespace

void ctlSetTextClipboard(const TextClipboard& clipboard) {
    if (clipboard.put && clipboard.get) current() = clipboard;
    else current() = TextClipboard{bufferPut, bufferGet};
}

bool ctlPutClipboardText(HWND owner, const std::string& text) { return current().put(owner, text); }

bool ctlGetClipboardText(HWND owner, std::string& text) {
    // Cleared first, so a get that fails without writing leaves an empty string, not the caller's
    // old text.
    text.clear();
    return current().get(owner, text);
}

}  // namespace platform

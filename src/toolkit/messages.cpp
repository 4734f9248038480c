/*
 * Messages go through one replaceable presenter, held in gnPresenter, which writes to stderr until
 * another is set. gnMessage hands it the text, and gnOutOfMemory builds its own text and takes the
 * same path. Wrapping and layout are separate from that path: they return lines for a caller to
 * show, and they learn text widths only through the measure callback, so they depend on no
 * particular font or window.
 */
#include "toolkit/messages.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

void gniPresentOnStderr(int kind, const char* text) {
    // A kind without a title is shown by its number, so the message is not lost.
    const char* title = gnMessageKindTitle(kind);
    if (title)
        std::fprintf(stderr, "%s: %s\n", title, text ? text : "");
    else
        std::fprintf(stderr, "Message %d: %s\n", kind, text ? text : "");
    std::fflush(stderr);
}

// This is never null: gnSetMessagePresenter turns null into the stderr presenter, so gnMessage
// calls it without a test.
GnMessagePresenter gnPresenter = gniPresentOnStderr;

// A line slot holds 254 characters and its terminator.
constexpr std::size_t kMaxLineLength = 254;
constexpr std::size_t kMaxOutOfMemoryText = 259;

}  // namespace

const char* gnMessageKindTitle(int kind) {
    switch (kind) {
    case mkStop: return "Stop";
    case mkInformation: return "Information";
    case mkInquiry: return "Inquiry";
    case mkWarning: return "Warning";
    default: return nullptr;
    }
}

// Returns the presenter that was in place, so a caller can put it back later.
GnMessagePresenter gnSetMessagePresenter(GnMessagePresenter presenter) {
    GnMessagePresenter previous = gnPresenter;
    gnPresenter = presenter ? presenter : gniPresentOnStderr;
    return previous;
}

std::string gnFormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf only measures and uses up args, so the second one needs its own copy. A
    // formatting error or an empty result gives an empty string.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<std::size_t>(n));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

void gnMessage(int kind, const char* text) {
    gnPresenter(kind, text ? text : "");
}

int tkBeep() {
    // No sound device is driven yet: the terminal bell is the beep.
    std::fputc('\a', stderr);
    std::fflush(stderr);
    return 0;
}

void gnOutOfMemory(const char* functionName) {
    for (int beep = 0; beep < 2; ++beep) {
        tkBeep();
        // A short pause so that the two beeps are heard apart.
        volatile double sink = 0.0;
        // Storing to a volatile keeps the compiler from dropping the loop.
        for (int i = 0; i < 50000; ++i) sink = std::sqrt(std::sin(0.456));
        (void)sink;
    }
    std::string text = "This machine does not have enough memory for this operation.";
    text += "  Save your data and exit ZUV. (";
    text += functionName ? functionName : "";
    text += ")";
    // A long function name is cut off at the end, and the closing bracket goes with it.
    if (text.size() > kMaxOutOfMemoryText) text.resize(kMaxOutOfMemoryText);
    gnMessage(mkStop, text.c_str());
}

std::vector<std::string> gniWrapLines(const char* text, int width, bool indent, GnTextMeasure measure,
                                      void* context) {
    std::vector<std::string> lines;
    const std::string source = text ? text : "";
    std::string current;
    std::size_t indentLength = 0;  // the continuation indent is never a break point
    std::size_t lineStart = 0;     // index in source of current[indentLength]

    auto startNextLine = [&](std::size_t nextIndex) {
        lines.push_back(current);
        indentLength = indent ? 5 : 0;
        current.assign(indentLength, ' ');
        lineStart = nextIndex;
    };

    std::size_t i = 0;
    while (i < source.size()) {
        current.push_back(source[i]);
        // The whole line is measured again after each character, so measure must accept any prefix
        // of a line.
        if (measure(current.c_str(), context) <= width) {
            ++i;
            // A line that still fits is also ended at the slot's limit, but not after the last
            // character, which would add an empty line.
            if (current.size() >= kMaxLineLength && i < source.size()) startNextLine(i);
            continue;
        }
        const std::size_t blank = current.find_last_of(' ');
        // In "ab cd" with room for four characters, the 'd' overflows and the blank is at 2. The
        // line becomes "ab", next is 0 + 2 + 1 = 3, and reading resumes at 'c'.
        if (blank != std::string::npos && blank >= indentLength) {
            // End the line before the blank; the next line starts after it.
            const std::size_t next = lineStart + (blank - indentLength) + 1;
            current.resize(blank);
            startNextLine(next);
            i = next;
        } else {
            // No blank to break at: the overflowing character stays.
            startNextLine(i + 1);
            ++i;
        }
    }
    lines.push_back(current);
    return lines;
}

// Text narrower than wrapWidth goes into slot 1 alone. Wider text fills the slots from 0, and
// lines after the third are dropped.
GnMessageLayout gniLayoutMessage(const char* text, int wrapWidth, GnTextMeasure measure, void* context) {
    GnMessageLayout layout{};
    const char* source = text ? text : "";
    if (measure(source, context) >= wrapWidth) {
        const std::vector<std::string> lines = gniWrapLines(source, wrapWidth, false, measure, context);
        layout.lines[0] = lines[0];
        layout.shown[0] = true;
        layout.lines[1] = lines.size() > 1 ? lines[1] : std::string();
        layout.shown[1] = true;
        if (lines.size() > 2) {
            layout.lines[2] = lines[2];
            layout.shown[2] = true;
        }
    } else {
        layout.lines[1] = source;
        layout.shown[1] = true;
    }
    return layout;
}

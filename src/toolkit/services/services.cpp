// Small services of the toolkit that need no window: number text, the
// command-line split, menu names, heap texts, launch-error texts and the
// placement rule of the custom resources.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/resource/resource_header.h"
#include "toolkit/toolkit.h"

std::string tkFormatReal(double value, int digits) {
    const int decimals = digits < 0 ? -digits : digits;
    const char* format = digits >= 0 ? "%.*f" : "%.*e";
    int length = std::snprintf(nullptr, 0, format, decimals, value);
    if (length < 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, decimals, value);
    text.resize(static_cast<std::size_t>(length));
    // A value that rounds to zero shows no sign: "-0.00" reads as a value
    // below zero that is not there.
    if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    return text;
}

std::vector<std::string> tkSplitCommandLine(const char* commandLine) {
    std::vector<std::string> words;
    if (!commandLine) return words;
    std::string line(commandLine);
    std::size_t begin = line.find_first_not_of(' ');
    if (begin == std::string::npos) return words;
    std::size_t end = line.find_last_not_of(' ');
    line = line.substr(begin, end - begin + 1);
    // Every single blank ends a word, so two blanks in a row give an empty
    // word. Words keep their full length.
    std::size_t start = 0;
    for (;;) {
        std::size_t blank = line.find(' ', start);
        if (blank == std::string::npos) {
            words.push_back(line.substr(start));
            break;
        }
        words.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

int tkFormatMenuName(char* buffer, int length, long n) {
    if (!buffer || length <= 0) return 0;
    int digits = std::snprintf(nullptr, 0, "%ld", n);
    if (length < digits + 10) {
        buffer[0] = '\0';
        return 0;
    }
    std::snprintf(buffer, static_cast<std::size_t>(length), "MainMenu%ld", n);
    return 1;
}

int tkAppendString(char** text, const char* append) {
    if (!text) return 1;
    if (!append) append = "";
    std::size_t have = *text ? std::strlen(*text) : 0;
    std::size_t add = std::strlen(append);
    char* grown = static_cast<char*>(std::realloc(*text, have + add + 5));
    if (!grown) {
        std::free(*text);
        *text = nullptr;
        return 1;
    }
    std::memcpy(grown + have, append, add + 1);
    *text = grown;
    return 0;
}

void* tkGrowBuffer(void* block, std::size_t size) {
    if (!block) return std::malloc(size);
    return std::realloc(block, size);
}

const char* tkLaunchErrorText(DWORD code) {
    switch (code) {
        case 0:
        case 5: return "Memory Error";
        case 2: return "File Not Found";
        case 3: return "Path Not Found";
        case 8: return "Insufficient Memory";
        case 10: return "Incorrect Windows Version";
        case 11: return "Invalid Executable File";
        case 12: return "Incorrect Operating System";
        case 13: return "Error: MS-DOS 4.0 File";
        case 14: return "Unknown Executable File Type";
        case 16: return "Error: Cannot Create Another Instance";
        case 19: return "Error: Compressed Executable File";
        case 20: return "Corrupt DLL File";
        case 21: return "Error: Application Requires MS-Windows 32-bit Extensions";
        default: return "Unable To Launch Project";
    }
}

void tkReportLaunchError(DWORD code) { tkWarning(tkLaunchErrorText(code)); }

int tkIsFullWin32() { return 1; }

void tkNoOp() {}

int tkRetryPending() { return 0; }

bool tkSingleBit(int bindingType) {
    int low = bindingType & 0x3F;
    return low != 0 && (low & (low - 1)) == 0;
}

int tkPlaceValue(int v, int extent) {
    if (v < 0) return extent + v;
    if (v <= 9999) return v;
    if (v <= 20000) return static_cast<int>(static_cast<long long>(extent) * (v - 10000) / 10000);
    return extent - (v - 20000);
}

RECT tkPlaceRect(const ResourceHeader& head, int, int, int parentRight, int parentBottom) {
    RECT r;
    r.left = tkPlaceValue(head.left, parentRight);
    r.right = tkPlaceValue(head.right, parentRight);
    r.top = tkPlaceValue(head.top, parentBottom);
    r.bottom = tkPlaceValue(head.bottom, parentBottom);
    return r;
}

int tkDialogPlacementValue(int v, int extent, int size) {
    if (v >= 10000) return static_cast<int>(static_cast<long long>(extent) * (v - 10000) / 10000);
    if (v <= -10000) return (extent - size) / 2;
    if (v < 0) return extent + v;
    return v;
}

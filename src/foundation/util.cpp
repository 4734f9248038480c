/*
 * Supplies small services to other code: warnings, printed text, number-and-string input, text
 * helpers and a dithering switch. uiReadAsciiValues takes its lines from uiReadLine, sorts them
 * with uiiIsNumberRow and converts numbers with uiParseDouble, while uiReadBinaryValues reads the
 * stream itself. Both readers write straight into the caller's arrays, so a failed read can leave
 * them partly filled. The dithering flag is the one variable kept here between calls.
 */
#include "foundation/util.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/messages.h"

namespace {

int uiRowDithering = 1;

// The line must not be empty, which the caller ensures. "-5" and ".5" begin number rows, ".x" a
// text row; the casts keep isdigit defined for bytes above 127.
bool uiiIsNumberRow(const std::string& line) {
    const unsigned char first = static_cast<unsigned char>(line[0]);
    if (std::isdigit(first) || first == '-') return true;
    return first == '.' && line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[1]));
}

}  // namespace

void uiError(...) { gnMessage(mkWarning, "Unknown error. (uiError)"); }

void uiError(int, const char* reason) {
    std::string text = "Unknown error. (uiError)";
    if (reason && *reason) text += std::string("\n") + reason;
    gnMessage(mkWarning, text.c_str());
}

void uiPrintText(const char* text) { std::printf("%s", text ? text : ""); }

int uiSetRowDithering(int value) {
    uiRowDithering = value;
    return value;
}

int uiGetRowDithering() { return uiRowDithering; }

int uiGetRenderOption() { return 0; }

int uiReadLine(char* buffer, int size, std::FILE* file) {
    if (size < 2) return 0;
    if (!std::fgets(buffer, size, file)) {
        buffer[0] = '\0';
        return std::feof(file) ? -1 : 0;
    }
    return static_cast<int>(std::strlen(buffer));
}

int uiReadAsciiValues(std::FILE* file, int n, int m, double* values, char (*strings)[255]) {
    int numbers = 0, texts = 0, length = 0;
    char buffer[255];
    for (;;) {
        // The totals are checked before each line, so asking for no values returns 0 without
        // reading. A row may overshoot n, and then the result is -1.
        if (numbers > n || texts > m) return -1;
        if (numbers >= n && texts >= m) return length;
        length = uiReadLine(buffer, sizeof buffer, file);
        // A read error ends the reading: a file that fails once tends to
        // keep failing.
        if (length <= 0) return -1;
        std::string line(buffer);
        const std::size_t comment = line.find('!');
        if (comment != std::string::npos) line.resize(comment);
        if (line.find_first_not_of("\r\n") == std::string::npos) continue;

        if (uiiIsNumberRow(line)) {
            std::size_t at = 0;
            while (at < line.size()) {
                const std::size_t start = line.find_first_not_of(" \t,;\r\n", at);
                if (start == std::string::npos) break;
                std::size_t end = line.find_first_of(" \t,;\r\n", start);
                if (end == std::string::npos) end = line.size();
                const double value = uiParseDouble(line.substr(start, end - start).c_str());
                // Surplus numbers are counted but not stored, so that the check at the top of the
                // loop can reject them.
                if (numbers < n) values[numbers] = value;
                ++numbers;
                at = end;
            }
        } else {
            std::size_t end = line.size();
            while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
            line.resize(end);
            // A leading % lets a text begin like a number: "%12 m" is a text row and is stored as
            // "12 m".
            if (!line.empty() && line[0] == '%') line.erase(0, 1);
            if (texts < m) {
                std::strncpy(strings[texts], line.c_str(), 254);
                strings[texts][254] = '\0';
            }
            ++texts;
        }
    }
}

int uiReadBinaryValues(std::FILE* file, int n, int m, double* values, char (*strings)[255]) {
    for (int i = 0; i < n; ++i) {
        unsigned char bytes[4];
        if (std::fread(bytes, 1, 4, file) != 4) return -1;
        // Lowest byte first, whatever the byte order of the machine; memcpy then takes the bits
        // over as a float.
        const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                   (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                   (static_cast<std::uint32_t>(bytes[3]) << 24);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        values[i] = value;
    }
    for (int i = 0; i < m; ++i) {
        unsigned char bytes[2];
        if (std::fread(bytes, 1, 2, file) != 2) return -1;
        // The 16-bit sign matters: the bytes FF FF give -1, which skips the slot and reads no
        // characters.
        const std::int16_t length = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
        if (length > 254) return -1;  // longer than a slot holds: not a file of ours
        if (length > 0) {
            if (std::fread(strings[i], 1, static_cast<std::size_t>(length), file) != static_cast<std::size_t>(length))
                return -1;
            strings[i][length] = '\0';
        } else if (length == 0) {
            strings[i][0] = '\0';
        }
    }
    return m > 0 ? m : n;
}

const char* uiFindText(const char* text, const char* substring) { return std::strstr(text, substring); }

// Text without a leading number gives 0, and characters after the number are ignored.
double uiParseDouble(const char* text) { return std::strtod(text, nullptr); }

void uiPrepareLineOutput(UiLineOutput*) {}

void uiEmitLineOutput(int, const Mpoint3*, UiLineOutput) {}

int gnRandomNonZero() {
    int v;
    do v = std::rand();
    while (v == 0);
    return v;
}

char* gnCutAtPeriod(char* text) {
    if (!text) return nullptr;
    char* period = std::strchr(text, '.');
    // "a.b.c" becomes "a"; the returned place then holds the terminator, with "b.c" starting right
    // after it.
    if (period) *period = '\0';
    return period;
}

/*
 * Builds font records and converts font values to text and back. Reading collects thirteen
 * integers and a face name and passes them to the same constructor that callers use. The array
 * order there matches the printed order, so the constructor and the writer must change together or
 * stored texts read back into the wrong fields.
 */
#include "foundation/font_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

FontRecord* ouNewFont(const int numbers[13], const char* faceName) {
    auto* f = new (std::nothrow) FontRecord;
    if (!f) return nullptr;
    f->height = numbers[0];
    f->width = numbers[1];
    f->escapement = numbers[2];
    f->orientation = numbers[3];
    f->weight = numbers[4];
    f->italic = static_cast<BYTE>(numbers[5]);
    f->underline = static_cast<BYTE>(numbers[6]);
    f->strikeOut = static_cast<BYTE>(numbers[7]);
    f->charSet = static_cast<BYTE>(numbers[8]);
    f->outPrecision = static_cast<BYTE>(numbers[9]);
    f->clipPrecision = static_cast<BYTE>(numbers[10]);
    f->quality = static_cast<BYTE>(numbers[11]);
    f->pitchAndFamily = static_cast<BYTE>(numbers[12]);
    std::snprintf(f->faceName, sizeof f->faceName, "%s", faceName ? faceName : "");
    return f;
}

void ouFontToString(FontValue font, std::string& out) {
    const FontRecord* f = ouFontRecordOf(font);
    if (!f) {
        out = font == 2 ? "2" : "1";
        return;
    }
    char buf[256];
    // At most 126 bytes with the terminator: five signed numbers, eight byte values, the spaces
    // and 31 quoted characters.
    std::snprintf(buf, sizeof buf, "%d %d %d %d %d %u %u %u %u %u %u %u %u \"%.31s\"", f->height, f->width,
                  f->escapement, f->orientation, f->weight, unsigned(f->italic), unsigned(f->underline),
                  unsigned(f->strikeOut), unsigned(f->charSet), unsigned(f->outPrecision),
                  unsigned(f->clipPrecision), unsigned(f->quality), unsigned(f->pitchAndFamily), f->faceName);
    out = buf;
}

bool ouFontFromString(const char* text, FontValue* font) {
    if (!font) return true;
    *font = 0;
    const char* p = text ? text : "";
    int numbers[13];
    for (int& n : numbers) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // strtol consumed nothing, so a number is missing; "1" stops at the second pass with the
        // stock value 0 already stored.
        if (end == p) return true;
        n = static_cast<int>(v);
        p = end;
    }
    while (*p == ' ') ++p;
    std::string face = "Arial";
    if (*p == '"') {
        const char* close = std::strchr(p + 1, '"');
        // Without a closing quote the rest of the text is the name; an empty pair of quotes gives
        // an empty name, not Arial.
        face.assign(p + 1, close ? static_cast<std::size_t>(close - p - 1) : std::strlen(p + 1));
    } else if (*p) {
        face = p;
    }
    FontRecord* f = ouNewFont(numbers, face.c_str());
    if (!f) return false;
    *font = ouFontValueOf(f);
    return true;
}

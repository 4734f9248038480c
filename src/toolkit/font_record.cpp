/*
 * Builds a font record from 13 numbers and a face name, and writes a font value out as text with
 * the same fields in the same order.
 */
#include "toolkit/font_record.h"

#include <cstdio>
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
    // A longer name is cut to fit and still ends in a zero; a null name becomes an empty one.
    std::snprintf(f->faceName, sizeof f->faceName, "%s", faceName ? faceName : "");
    return f;
}

void ouFontToString(FontValue font, std::string& out) {
    const FontRecord* f = ouFontRecordOf(font);
    if (!f) {
        // A value without a record is written as a bare number: 2 stays 2, everything else becomes
        // 1.
        out = font == 2 ? "2" : "1";
        return;
    }
    char buf[256];
    // The longest text is 55 + 24 digits and signs, 13 spaces and 33 for the quoted name, 125 in
    // all, so the buffer always suffices.
    std::snprintf(buf, sizeof buf, "%d %d %d %d %d %u %u %u %u %u %u %u %u \"%.31s\"", f->height, f->width,
                  f->escapement, f->orientation, f->weight, unsigned(f->italic), unsigned(f->underline),
                  unsigned(f->strikeOut), unsigned(f->charSet), unsigned(f->outPrecision),
                  unsigned(f->clipPrecision), unsigned(f->quality), unsigned(f->pitchAndFamily), f->faceName);
    out = buf;
}

// Font descriptions shared by the drawing layer, the pickers, the settings
// file and the map file (toolkit/drawing/logfont.h makes them system fonts).
//
// A font value is what a caller stores for a font: 0, 1 or 2 for the stock
// toolkit font (all three draw alike), anything else the address of a
// FontRecord. The slot is pointer-wide so that it can hold either.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

struct FontRecord {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    BYTE italic = 0;
    BYTE underline = 0;
    BYTE strikeOut = 0;
    BYTE charSet = 0;
    BYTE outPrecision = 0;
    BYTE clipPrecision = 0;
    BYTE quality = 0;
    BYTE pitchAndFamily = 0;
    char faceName[32] = {};
};

using FontValue = std::intptr_t;

constexpr bool ouIsStockFont(FontValue v) { return v >= 0 && v < 3; }
inline const FontRecord* ouFontRecordOf(FontValue v) {
    return ouIsStockFont(v) ? nullptr : reinterpret_cast<const FontRecord*>(v);
}
inline FontValue ouFontValueOf(const FontRecord* f) { return reinterpret_cast<FontValue>(f); }

// The thirteen numbers in field order, then the face name (cut to 31
// characters). The record belongs to the caller; null when memory runs out.
FontRecord* ouNewFont(const int numbers[13], const char* faceName);

// Reads the text form back: thirteen integers and a quoted face name
// ("Arial" when the name is missing) give a new record owned by the
// caller; a text with fewer than thirteen integers (such as "1" or "2")
// gives stock value 0. false only when memory ran out.
bool ouFontFromString(const char* text, FontValue* font);

// The text form of a font value: "1" for the stock fonts 0 and 1, "2" for
// stock font 2, otherwise the thirteen numbers (the byte fields unsigned)
// and the face name in double quotes.
void ouFontToString(FontValue font, std::string& out);

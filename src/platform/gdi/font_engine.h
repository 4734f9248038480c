// Fonts made real: a logical font matched to an installed face through
// fontconfig and rendered by FreeType into cached monochrome glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi {

struct Glyph {
    int left = 0, top = 0;  // bitmap offset from the pen position (top: up)
    int width = 0, height = 0;
    int advance = 0;        // horizontal advance of the unrotated glyph, pixels
    std::vector<std::uint8_t> bits;  // width * height, 1 where set
};

struct FontMetrics {
    int em = 0;
    int ascent = 0, descent = 0, height = 0;
    int internalLeading = 0, externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0;
    int underlinePos = 1, underlineThickness = 1;  // pos: pixels below the baseline
    int strikePos = 3;                              // pixels above the baseline
    bool fixedPitch = false;
};

class FontInstance;

// The instance for a logical font at a device scale (pixels per logical
// unit, vertical and horizontal). Never null: a font that cannot be loaded
// falls back to the default sans face, and if no face loads at all the
// instance draws nothing and measures 0.
FontInstance& fontInstance(const LOGFONTA& lf, double scaleX, double scaleY);

class FontInstance {
public:
    const FontMetrics& metrics() const { return metrics_; }
    const Glyph& glyph(std::uint32_t codepoint);
    int advance(std::uint32_t codepoint) { return glyph(codepoint).advance; }
    double angle() const { return angle_; }  // radians, counter-clockwise
    const std::string& family() const { return family_; }
    bool loaded() const { return face_ != nullptr; }

    FontInstance(const std::string& file, int index, int emY, int emX, bool synthBold, bool synthItalic,
                 double angle, const std::string& family);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

private:
    void* face_ = nullptr;  // FT_Face; kept out of the header
    FontMetrics metrics_;
    bool synthBold_ = false, synthItalic_ = false;
    double angle_ = 0;
    std::string family_;
    std::unordered_map<std::uint32_t, Glyph> cache_;
};

// Text bytes as code points: UTF-8 when the bytes are valid UTF-8, else
// the Windows Western code page.
std::vector<std::uint32_t> decodeText(const char* text, std::size_t len);
// A code point as UTF-8; a surrogate or a value past U+10FFFF, which has no
// valid form, becomes U+FFFD.
void appendUtf8(std::string& out, std::uint32_t codepoint);

}  // namespace gdi

#include "toolkit/drawing/logfont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

LOGFONTA ouLogFontOf(const FontRecord& f) {
    LOGFONTA lf{};
    lf.lfHeight = f.height;
    lf.lfWidth = f.width;
    lf.lfEscapement = f.escapement;
    lf.lfOrientation = f.orientation;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strikeOut;
    lf.lfCharSet = f.charSet;
    lf.lfOutPrecision = f.outPrecision;
    lf.lfClipPrecision = f.clipPrecision;
    lf.lfQuality = f.quality;
    lf.lfPitchAndFamily = f.pitchAndFamily;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%.31s", f.faceName);
    return lf;
}

FontRecord ouFontRecordFrom(const LOGFONTA& lf) {
    FontRecord f;
    f.height = lf.lfHeight;
    f.width = lf.lfWidth;
    f.escapement = lf.lfEscapement;
    f.orientation = lf.lfOrientation;
    f.weight = lf.lfWeight;
    f.italic = lf.lfItalic;
    f.underline = lf.lfUnderline;
    f.strikeOut = lf.lfStrikeOut;
    f.charSet = lf.lfCharSet;
    f.outPrecision = lf.lfOutPrecision;
    f.clipPrecision = lf.lfClipPrecision;
    f.quality = lf.lfQuality;
    f.pitchAndFamily = lf.lfPitchAndFamily;
    // A logical font's face need not end in a NUL; the record keeps at most
    // what fits before its own.
    const std::size_t n = strnlen(lf.lfFaceName, std::min(sizeof lf.lfFaceName, sizeof f.faceName - 1));
    std::memcpy(f.faceName, lf.lfFaceName, n);
    f.faceName[n] = '\0';
    return f;
}

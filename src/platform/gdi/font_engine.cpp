// Face matching and glyph rendering.
//
// Glyphs are rendered monochrome with the face's own hinting: at 96 dpi this
// gives the crisp, even strokes of the classic desktop look, keeps text in
// exactly the text colour (so palette colours and XOR-free redraws stay
// exact) and makes drawn pixels agree with measured extents.
#include "platform/gdi/font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace gdi {

namespace {

// The FreeType library is created on the first call and shared by each face opened here. A failed
// start leaves it null for good, so callers test the result before opening a face.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// A null pointer reads as an empty string. The cast to unsigned char matters because std::tolower
// is undefined for negative values, which bytes above 0x7F give where char is signed.
std::string lower(const char* s) {
    std::string out;
    for (; s && *s; ++s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*s))));
    return out;
}

enum class Generic { Sans, Serif, Mono };

// Faces that programs of this kind name, mapped to the generic family of
// the nearest installed face.
bool knownFace(const std::string& name, Generic& g) {
    // The keys are lower case, so the name has to come through lower() first. When the name is
    // absent, g is left untouched and the caller has to choose a family itself.
    static const std::map<std::string, Generic> table = {
        {"arial", Generic::Sans},           {"ms sans serif", Generic::Sans},
        {"microsoft sans serif", Generic::Sans}, {"helv", Generic::Sans},
        {"helvetica", Generic::Sans},       {"system", Generic::Sans},
        {"tahoma", Generic::Sans},          {"verdana", Generic::Sans},
        {"ms shell dlg", Generic::Sans},    {"ms shell dlg 2", Generic::Sans},
        {"small fonts", Generic::Sans},     {"arial narrow", Generic::Sans},
        {"courier new", Generic::Mono},     {"courier", Generic::Mono},
        {"fixedsys", Generic::Mono},        {"terminal", Generic::Mono},
        {"lucida console", Generic::Mono},  {"times new roman", Generic::Serif},
        {"times", Generic::Serif},          {"tms rmn", Generic::Serif},
        {"ms serif", Generic::Serif},       {"roman", Generic::Serif},
    };
    auto it = table.find(name);
    if (it == table.end()) return false;
    g = it->second;
    return true;
}

Generic genericOf(BYTE pitchAndFamily) {
    // The high four bits carry the family and the low two the pitch. The family is tested first:
    // 0x11 (roman, fixed pitch) gives Serif, while 0x21 (swiss, fixed pitch) gives Mono.
    const BYTE family = pitchAndFamily & 0xF0;
    if (family == FF_ROMAN) return Generic::Serif;
    if (family == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH) return Generic::Mono;
    return Generic::Sans;
}

// These are the generic aliases of fontconfig; its configuration decides which installed face each
// one stands for.
const char* genericName(Generic g) {
    switch (g) {
        case Generic::Serif: return "serif";
        case Generic::Mono: return "monospace";
        default: return "sans-serif";
    }
}

// An empty file means that nothing matched; FontInstance takes that as a face that cannot be
// loaded.
struct Match {
    std::string file;
    int index = 0;
    bool bold = false, italic = false;  // what the file itself provides
    std::string family;
};

// Asks fontconfig for the nearest scalable face. True means some face was found, not that the
// requested family is installed, so a caller that needs that exact family must compare out.family.
// On false, out is unchanged.
bool fcMatch(const char* family, bool bold, bool italic, Match& out) {
    static bool ok = [] {
        if (FcInit() != FcTrue) return false;
        // Fontconfig's configuration goes with the process.
        std::atexit(FcFini);
        return true;
    }();
    if (!ok) return false;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return false;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the configured rules,
    // which expand aliases such as "monospace", and the second fills in properties the pattern
    // leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return false;
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    bool found = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        // The strings returned by fontconfig belong to m, so they are copied into out before m is
        // destroyed below.
        out.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(m, FC_INDEX, 0, &index);
        FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(m, FC_SLANT, 0, &slant);
        if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            out.family = reinterpret_cast<const char*>(fam);
        out.index = index;
        // A demibold file already counts as bold, and an oblique one as italic, so fontInstance()
        // does not add a synthetic effect on top of a real one.
        out.bold = weight >= FC_WEIGHT_DEMIBOLD;
        out.italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(m);
    return found;
}

// Finds the file for a logical font, once per name, pitch and family, weight class and slant. Size
// plays no part, so all sizes of a font share one entry. Entries are never erased and map nodes do
// not move, so the returned reference stays valid.
const Match& matchFace(const LOGFONTA& lf) {
    const bool bold = lf.lfWeight >= FW_SEMIBOLD;
    const bool italic = lf.lfItalic != 0;
    const std::string name = lower(lf.lfFaceName);
    static std::map<std::tuple<std::string, BYTE, bool, bool>, Match> cache;
    const auto key = std::make_tuple(name, lf.lfPitchAndFamily, bold, italic);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Match m;
    Generic g;
    bool done = false;
    if (!name.empty() && !knownFace(name, g)) {
        // A face we do not map: take it when it is installed under that name.
        Match direct;
        // Fontconfig offers a substitute for an unknown family, hence the name comparison. On a
        // mismatch the generic family from the pitch and family byte is used instead of that
        // substitute.
        if (fcMatch(lf.lfFaceName, bold, italic, direct) && lower(direct.family.c_str()) == name) {
            m = direct;
            done = true;
        }
        g = genericOf(lf.lfPitchAndFamily);
    } else if (name.empty()) {
        g = genericOf(lf.lfPitchAndFamily);
    }
    // If this match fails as well, the empty Match is cached too, and later calls with the same
    // key do not search again.
    if (!done) fcMatch(genericName(g), bold, italic, m);
    return cache.emplace(key, m).first->second;
}

// Converts font units to pixels, rounding to nearest: 1854 units at an em of 16 with 2048 units
// per em are 14.48, so 14.
int scaled(long v, int em, int upem) { return static_cast<int>(std::lround(double(v) * em / upem)); }

}  // namespace

// Opens the face at its pixel size and derives the metrics. Any failure returns early with face_
// null and the default metrics, so loaded() reports false and glyph() yields empty glyphs.
FontInstance::FontInstance(const std::string& file, int index, int emY, int emX, bool synthBold, bool synthItalic,
                           double angle, const std::string& family)
    : synthBold_(synthBold), synthItalic_(synthItalic), angle_(angle), family_(family) {
    FT_Library lib = library();
    FT_Face face = nullptr;
    if (!lib || file.empty() || FT_New_Face(lib, file.c_str(), index, &face) != 0) return;
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(emX), static_cast<FT_UInt>(emY)) != 0) {
        FT_Done_Face(face);
        return;
    }
    // Has to be set before the metrics are worked out, because advance('x') below goes through
    // glyph(), which reads face_. For the same reason m.em is filled in before that call:
    // synthetic bold uses it.
    face_ = face;
    // Faces that are not scalable report 0 units per em; the substitute keeps the divisions in
    // scaled() valid.
    const int upem = face->units_per_EM ? face->units_per_EM : 2048;
    // FreeType gives the descender as negative below the baseline, so it is negated here and added
    // in the gap. With height 2355, ascender 1854 and descender -434 the gap is 67 units.
    long asc = face->ascender, desc = -face->descender, gap = face->height - face->ascender + face->descender;
    long avg = 0;
    // The table pointer is null for faces without an OS/2 table. The Windows ascent and descent
    // replace the face's own when their sum is not zero; the gap keeps the face's values.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            asc = os2->usWinAscent;
            desc = os2->usWinDescent;
        }
        avg = os2->xAvgCharWidth;
        metrics_.strikePos = std::max(1, scaled(os2->yStrikeoutPosition, emY, upem));
    }
    FontMetrics& m = metrics_;
    m.em = emY;
    m.ascent = scaled(asc, emY, upem);
    m.descent = scaled(desc, emY, upem);
    // Summed from the rounded parts so that ascent and descent always add up to the height. For
    // 1854 and 434 units at an em of 16 that is 14 + 3 = 17, where scaling the sum directly would
    // give 18.
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - emY);
    m.externalLeading = std::max(0, scaled(gap, emY, upem));
    // Widths scale with emX, heights with emY. Without an average in the font, the advance of 'x'
    // stands in, which already puts that glyph into the cache.
    m.aveCharWidth = std::max(1, avg ? scaled(avg, emX, upem) : advance('x'));
    m.maxCharWidth = std::max(m.aveCharWidth, scaled(face->bbox.xMax - face->bbox.xMin, emX, upem));
    // FreeType's underline position is negative below the baseline, while the metric counts pixels
    // downwards.
    m.underlinePos = std::max(1, scaled(-face->underline_position, emY, upem));
    m.underlineThickness = std::max(1, scaled(face->underline_thickness, emY, upem));
    // Synthetic bold gets a heavier underline to match its strokes: at least 3 pixels at an em of
    // 24.
    if (synthBold_) m.underlineThickness = std::max(m.underlineThickness, emY / 12 + 1);
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    if (!m.strikePos) m.strikePos = m.ascent / 3;
}

FontInstance::~FontInstance() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

// Renders a glyph on first use and caches it. The face is loaded twice: upright for the advance,
// then slanted or rotated for the bitmap. References survive later insertions, since unordered_map
// does not move its elements, but they end with the instance. Without a face an empty glyph is
// cached.
const Glyph& FontInstance::glyph(std::uint32_t cp) {
    auto it = cache_.find(cp);
    if (it != cache_.end()) return it->second;
    Glyph g;
    FT_Face face = static_cast<FT_Face>(face_);
    if (face) {
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0 && cp != ' ') index = FT_Get_Char_Index(face, '?');
        // The mono target selects hinting meant for one-bit output. Embedded bitmaps are skipped
        // because the slant, rotation and emboldening below need an outline.
        const FT_Int32 flags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP;
        // The advance of the upright glyph, so that rotated text measures as
        // upright text does.
        FT_Set_Transform(face, nullptr, nullptr);
        if (FT_Load_Glyph(face, index, flags) == 0) {
            // Advances are in 1/64 pixel, and adding 32 rounds to nearest: 459 becomes 7, 480
            // becomes 8.
            g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
            // Makes room for the thickened strokes: 2 pixels at an em of 24, the same amount by
            // which the outline is emboldened below.
            if (synthBold_) g.advance += std::max(1, metrics_.em / 12);
        }
        // The identity matrix in 16.16 fixed point.
        FT_Matrix mat{0x10000, 0, 0, 0x10000};
        if (synthItalic_) mat.xy = 0x3400;  // slant of about 11 degrees
        if (angle_ != 0) {
            const double c = std::cos(angle_), s = std::sin(angle_);
            // Copied out first because the assignments below overwrite mat while later ones still
            // need the old values. The slant is applied before the rotation. At 90 degrees without
            // slant the result sends (1, 0) to (0, 1), upwards, as FreeType's y axis points up.
            const double xx = mat.xx / 65536.0, xy = mat.xy / 65536.0, yx = mat.yx / 65536.0, yy = mat.yy / 65536.0;
            // rotation * shear
            mat.xx = static_cast<FT_Fixed>(std::lround((c * xx - s * yx) * 65536));
            mat.xy = static_cast<FT_Fixed>(std::lround((c * xy - s * yy) * 65536));
            mat.yx = static_cast<FT_Fixed>(std::lround((s * xx + c * yx) * 65536));
            mat.yy = static_cast<FT_Fixed>(std::lround((s * xy + c * yy) * 65536));
        }
        if (synthItalic_ || angle_ != 0) FT_Set_Transform(face, &mat, nullptr);
        // FreeType applies the transform while loading, so the glyph is loaded again now that the
        // matrix is set.
        if (FT_Load_Glyph(face, index, flags) == 0) {
            FT_GlyphSlot slot = face->glyph;
            // Emboldening has to fall between loading and rendering, while the slot still holds an
            // outline. The strength is in 1/64 pixel, so 64 is the minimum of one pixel.
            if (synthBold_ && slot->format == FT_GLYPH_FORMAT_OUTLINE)
                FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(64, metrics_.em * 64 / 12));
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = static_cast<int>(bm.width);
                g.height = static_cast<int>(bm.rows);
                // The slot's bitmap is reused by the next load, so the pixels are copied out, one
                // byte each. A blank glyph such as a space ends up with no bits but keeps its
                // advance.
                g.bits.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
                for (int y = 0; y < g.height; ++y) {
                    // Rows are stepped by pitch, which counts bytes and can include padding,
                    // rather than by width.
                    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
                    // One-bit rows are packed with the leftmost pixel in the highest bit: x = 10
                    // is byte 1, shifted right by 5. Other formats count as set from 128 up.
                    for (int x = 0; x < g.width; ++x)
                        if (bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128)
                            g.bits[static_cast<std::size_t>(y) * g.width + x] = 1;
                }
            }
        }
        FT_Set_Transform(face, nullptr, nullptr);
    }
    return cache_.emplace(cp, std::move(g)).first->second;
}

// Looks the font up in a cache and, on a miss, matches the face, works out the em size and builds
// the instance. The reference lasts until the entry is evicted, which takes at least 48 other
// fonts used after it, so it is not for long-term keeping. Underline, strike-out and orientation
// have no influence here, so fonts differing just in those share an instance.
FontInstance& fontInstance(const LOGFONTA& lf, double scaleX, double scaleY) {
    struct Key {
        std::string face;
        LONG height, width, escapement, weight;
        BYTE italic, pitch;
        long sx, sy;
        // A field that starts to influence the instance has to be added to Key and to both sides
        // here, or fonts differing in it would share an entry.
        bool operator<(const Key& o) const {
            return std::tie(face, height, width, escapement, weight, italic, pitch, sx, sy) <
                   std::tie(o.face, o.height, o.width, o.escapement, o.weight, o.italic, o.pitch, o.sx, o.sy);
        }
    };
    struct Entry {
        std::unique_ptr<FontInstance> font;
        unsigned long long lastUse = 0;
    };
    static std::map<Key, Entry> cache;
    static unsigned long long tick = 0;
    // Scales are rounded to 1/4096 so that floating-point noise does not create new entries:
    // 1.00001 and 1.0 both give 4096.
    const Key key{lower(lf.lfFaceName), lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfWeight, lf.lfItalic,
                  lf.lfPitchAndFamily, std::lround(scaleX * 4096), std::lround(scaleY * 4096)};
    ++tick;
    auto it = cache.find(key);
    if (it != cache.end()) {
        it->second.lastUse = tick;
        return *it->second.font;
    }
    // Many sizes (zooming, printing) would pile up faces: the least recently
    // used go. A call holds at most a few instances, all used just now.
    constexpr std::size_t kKeep = 48, kMax = 64;
    if (cache.size() >= kMax) {
        std::vector<unsigned long long> uses;
        for (const auto& [k, e] : cache) uses.push_back(e.lastUse);
        // Puts the use that separates the oldest from the newest 48 in its sorted place. With 64
        // entries that is index 16, so the 16 entries used before it are erased.
        std::nth_element(uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(cache.size() - kKeep), uses.end());
        const unsigned long long cut = std::min(uses[cache.size() - kKeep], tick - 8);
        for (auto i = cache.begin(); i != cache.end();) {
            if (i->second.lastUse < cut)
                i = cache.erase(i);
            else
                ++i;
        }
    }

    const Match& m = matchFace(lf);
    // The em size: a negative height is the character height, a positive
    // one the cell height (character plus internal leading).
    double cell = 0, em = 0;
    // A height of -12 at a scale of 4/3 gives an em of 16 pixels. A height of 0 means a cell of 16
    // pixels whatever the scale.
    if (lf.lfHeight < 0)
        em = -double(lf.lfHeight) * scaleY;
    else
        cell = (lf.lfHeight == 0 ? 16.0 : double(lf.lfHeight) * scaleY);
    int emY = 0;
    if (em > 0) {
        emY = static_cast<int>(std::lround(em));
    } else {
        // Cell to em through the face's own proportions.
        double ratio = 1.164;
        // The face is opened briefly just for its proportions, as no instance can be built before
        // the em is known. Ascent and descent are chosen by the same rule as in the FontInstance
        // constructor, so that the cell asked for and the measured height agree up to rounding.
        // With 1854 + 434 units on 2048 the ratio is 1.117, and a cell of 18 gives an em of 16. If
        // the face does not open, the preset ratio stands.
        FT_Face face = nullptr;
        if (library() && !m.file.empty() && FT_New_Face(library(), m.file.c_str(), m.index, &face) == 0) {
            long asc = face->ascender, desc = -face->descender;
            if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
                if (os2->usWinAscent + os2->usWinDescent > 0) {
                    asc = os2->usWinAscent;
                    desc = os2->usWinDescent;
                }
            if (face->units_per_EM && asc + desc > 0) ratio = double(asc + desc) / face->units_per_EM;
            FT_Done_Face(face);
        }
        emY = static_cast<int>(std::lround(cell / ratio));
    }
    // A tiny font at a small scale can round to 0; it is kept at one pixel at least.
    emY = std::clamp(emY, 1, 2000);
    int emX = emY;
    if (lf.lfWidth != 0) {
        // Stretch so that the average character is as wide as asked.
        FontInstance probe(m.file, m.index, emY, emY, false, false, 0, m.family);
        // The probe has equal em sizes and no synthetic effects, so this is the unstretched width.
        // If it is 7 at an em of 16 and 14 is wanted, emX becomes 32. The sign of lfWidth is
        // ignored.
        const int natural = probe.metrics().aveCharWidth;
        const double want = std::fabs(double(lf.lfWidth) * scaleX);
        if (natural > 0) emX = std::clamp(static_cast<int>(std::lround(emY * want / natural)), 1, 4000);
    }
    const bool bold = lf.lfWeight >= FW_SEMIBOLD;
    // Escapement is in tenths of a degree: 900 becomes 90 degrees, -900 stays negative and turns
    // clockwise. Full turns drop out, so 3600 gives exactly 0 and glyph() skips the rotation.
    const double angle = (lf.lfEscapement % 3600) / 10.0 * 3.14159265358979323846 / 180.0;
    // Bold and italic are synthesised just when asked for and not provided by the matched file.
    auto inst = std::make_unique<FontInstance>(m.file, m.index, emY, emX, bold && !m.bold,
                                               lf.lfItalic && !m.italic, angle, m.family);
    return *cache.emplace(key, Entry{std::move(inst), tick}).first->second.font;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Replacing invalid values first means the branches below need no further checks; U+FFFD
    // itself takes the three-byte form.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // For example, U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Works in two passes: the first decides whether the bytes read as UTF-8, the second decodes them.
// The choice covers the whole text, so one malformed sequence sends all of it to the single-byte
// path. Null text gives an empty result.
std::vector<std::uint32_t> decodeText(const char* text, std::size_t len) {
    std::vector<std::uint32_t> out;
    if (!text) return out;
    out.reserve(len);
    // Valid UTF-8 with at least one multi-byte sequence reads as UTF-8.
    bool utf8 = true, multi = false;
    for (std::size_t i = 0; i < len && utf8;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // n is the number of continuation bytes the lead byte calls for, or -1 if it cannot start
        // a sequence. C0 and C1 are refused because they could just encode ASCII in an overlong
        // form, and leads above F4 because they would pass U+10FFFF.
        const int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 && c >= 0xC2 ? 1 : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 && c <= 0xF4 ? 3 : -1;
        // The sequence has to end inside the text, which also keeps text[i + k] below in range. A
        // lone E9 as the last byte fails here and is later read as a single-byte character.
        if (n < 0 || (n > 0 && i + static_cast<std::size_t>(n) >= len)) {
            utf8 = false;
            break;
        }
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) utf8 = false;
        if (n > 0) multi = true;
        i += static_cast<std::size_t>(n + 1);
    }
    // Pure ASCII takes the single-byte path, where it gives the same code points. The bytes 63 61
    // 66 C3 A9 decode here to four code points.
    if (utf8 && multi) {
        for (std::size_t i = 0; i < len;) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            std::uint32_t cp;
            int n;
            // The first pass has accepted each lead byte and its length, so nothing is checked
            // again. C3 A9 gives 3 << 6 | 0x29 = 0xE9.
            if (c < 0x80) cp = c, n = 0;
            else if ((c >> 5) == 6) cp = c & 0x1F, n = 1;
            else if ((c >> 4) == 14) cp = c & 0x0F, n = 2;
            else cp = c & 0x07, n = 3;
            for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            out.push_back(cp);
            i += static_cast<std::size_t>(n + 1);
        }
        return out;
    }
    static const std::uint16_t k1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                            0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // One byte gives one code point. Bytes 0x80 to 0x9F go through the table, so 0x80 becomes
    // 0x20AC; the others already equal their code point, as 0xE9 does.
    for (std::size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out.push_back(c >= 0x80 && c < 0xA0 ? k1252[c - 0x80] : c);
    }
    return out;
}

}  // namespace gdi

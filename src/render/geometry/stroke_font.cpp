/*
 * Turns text into 3D line segments, or measures its 2D extents, from a numeric glyph table read on
 * demand. A load walks the table front to back with one cursor, scales coordinates into the unit
 * box, cuts curves into straight pieces and stores stroke ends as indices into one point array.
 * The single font kept here is shared state: asking for another resolution replaces it for later
 * calls too. Generation and measurement both ensure the font first and then step the pen alike, so
 * a measured box matches the drawn strokes before the anchor is subtracted.
 */
#include "render/geometry/stroke_font.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "foundation/geom3d.h"
#include "foundation/hash.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

StrokeFont* ftFont = nullptr;

// The table the loader reads; null for the built-in one.
const double* ftiTable = nullptr;
int ftiTableCount = 0;
// Index of the next unread number. A load resets it and then relies on every read moving it by
// exactly the numbers taken.
int ftiCursor = 0;

const double* ftiTableData() { return ftiTable ? ftiTable : ftBuiltinFontData; }
int ftiTableSize() { return ftiTable ? ftiTableCount : ftBuiltinFontDataCount; }

// Bounds the point table requested by a load: at most 4 * 1000 * 130 = 520000 entries, well inside
// an int.
constexpr int kMaxResolution = 1000;

// Nulls each slot after deleting it, so the array can be filled or freed again.
void ftiFreeGlyphs(StrokeFont* font) {
    for (StrokeGlyph*& g : font->glyphs) {
        delete g;
        g = nullptr;
    }
}

// Why a load stopped: broken data are told to the user, memory was
// reported where it ran out.
enum class LoadError { None, Format, Memory };

// Reads one stroke end pair into the glyph through the point table.
bool ftiAddStroke(HashTable* table, StrokeFont* font, StrokeGlyph* glyph, double x1, double y1, double x2,
                  double y2) {
    // Both ends are looked up before either index is stored, so start and end keep equal lengths
    // even when the second lookup fails. Ends the table already knows reuse their index.
    int found = 0;
    const int a = utFindOrAddMpoint2(table, &font->points, x1, y1, 1.0, 1.0, 0.0, 0.0, &found);
    if (a < 0) return false;
    const int b = utFindOrAddMpoint2(table, &font->points, x2, y2, 1.0, 1.0, 0.0, 0.0, &found);
    if (b < 0) return false;
    font->pointCount = table->count;
    glyph->start.push_back(a);
    glyph->end.push_back(b);
    return true;
}

// Fills an initialized font at r pieces per curve. On failure the font stays partly filled and the
// caller must free it; only the hash table is released here.
LoadError ftiLoad(StrokeFont* font, int r) {
    double header[6];
    if (ftiReadNumbers(1, header) < 0) return LoadError::Format;
    const double n = header[0];
    // Written as a negated range test so that a NaN count fails too; the second part rejects
    // fractions such as 12.5.
    if (!(n > 0 && n <= ftMaxCharacters) || n != static_cast<int>(n)) return LoadError::Format;
    const int count = static_cast<int>(n);
    if (ftiReadNumbers(5, header + 1) < 0) return LoadError::Format;
    const double boxMin[2] = {header[2], header[3]};
    const double boxSize[2] = {header[4] - header[2], header[5] - header[3]};
    // Both sizes are divisors below, so an empty or inverted box is refused first.
    if (!(boxSize[0] > 0.0) || !(boxSize[1] > 0.0)) return LoadError::Format;
    // Lifts the font's y = 0 line onto the baseline: with ymin -2 and ymax 8 the offset is 0.2,
    // the height of y = 0 inside the unit box.
    font->baselineOffset = -(boxMin[1] / boxSize[1]);

    HashTable* table = utHashTableInit(4 * r * count);
    if (!table) return LoadError::Memory;
    font->points = static_cast<Mpoint2*>(std::malloc(sizeof(Mpoint2) * static_cast<std::size_t>(table->capacity)));
    if (!font->points) {
        utFreeHashTable(table);
        gnOutOfMemory("ftReadFontFile");
        return LoadError::Memory;
    }

    LoadError error = LoadError::None;
    // One buffer of r + 1 points serves every curve, since r pieces need one more point than
    // pieces.
    std::vector<Mpoint2> curve(static_cast<std::size_t>(r) + 1);
    for (int c = 0; c < count && error == LoadError::None; ++c) {
        double head[4];
        if (ftiReadNumbers(4, head) < 0) {
            error = LoadError::Format;
            break;
        }
        const double code = head[0];
        if (!(code >= 0 && code < ftMaxCharacters) || code != static_cast<int>(code)) {
            error = LoadError::Format;
            break;
        }
        const int k = static_cast<int>(code);
        // The advance is scaled like an x coordinate: 15 in a box from 0 to 20 gives 0.75. It is
        // stored before the counts are looked at, so a character without strokes still moves the
        // pen.
        font->advances[k] = std::clamp((head[1] - boxMin[0]) / boxSize[0], 0.0, 1.0);
        const double strokes = head[2], curves = head[3];
        // No stroke numbers follow a negative count, so the cursor already stands at the next
        // character.
        if (strokes < 0 || curves < 0) continue;
        // The counts must be whole and their numbers must be in the table
        // before anything is allocated for them.
        const double needed = 4.0 * strokes + 8.0 * curves;
        // Three strokes and two curves need 4 * 3 + 8 * 2 = 28 numbers; with fewer left the load
        // stops here.
        if (strokes != static_cast<int>(strokes) || curves != static_cast<int>(curves) ||
            needed > static_cast<double>(ftiTableSize() - ftiCursor)) {
            error = LoadError::Format;
            break;
        }
        // A code that occurs twice takes its later strokes; without the delete the earlier glyph
        // would leak.
        delete font->glyphs[k];
        font->glyphs[k] = new (std::nothrow) StrokeGlyph;
        StrokeGlyph* glyph = font->glyphs[k];
        if (!glyph) {
            gnOutOfMemory("ftReadFontFile");
            error = LoadError::Memory;
            break;
        }
        // Reserving the full total here, 3 + 10 * 2 = 23 segments for three strokes and two curves
        // at r = 10, means the later push_back calls never reallocate and so cannot throw outside
        // this try.
        try {
            const std::size_t total = static_cast<std::size_t>(strokes) + static_cast<std::size_t>(r) *
                                                                               static_cast<std::size_t>(curves);
            glyph->start.reserve(total);
            glyph->end.reserve(total);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("ftReadFontFile");
            error = LoadError::Memory;
            break;
        }
        for (int s = 0; s < static_cast<int>(strokes) && error == LoadError::None; ++s) {
            double v[4];
            if (ftiReadNumbers(4, v) < 0) {
                error = LoadError::Format;
                break;
            }
            ftiNormalizeFontCoords(v, 4, boxMin, boxSize);
            if (!ftiAddStroke(table, font, glyph, v[0], v[1], v[2], v[3])) error = LoadError::Memory;
        }
        for (int h = 0; h < static_cast<int>(curves) && error == LoadError::None; ++h) {
            double v[8];
            if (ftiReadNumbers(8, v) < 0) {
                error = LoadError::Format;
                break;
            }
            ftiNormalizeFontCoords(v, 8, boxMin, boxSize);
            ftiEvaluateBezier(v, r, curve.data());
            // Piece i runs from point i to point i + 1, so neighbouring pieces look up the same
            // coordinates and share a table entry.
            for (int i = 0; i < r && error == LoadError::None; ++i)
                if (!ftiAddStroke(table, font, glyph, curve[i].x, curve[i].y, curve[i + 1].x, curve[i + 1].y))
                    error = LoadError::Memory;
        }
    }
    utFreeHashTable(table);
    return error;
}

// The advance of a byte: above 127 it is the space.
int ftiCharacterCode(char c) {
    // Plain char may be signed; without the cast a byte above 127 could become a negative array
    // index.
    const int code = static_cast<unsigned char>(c);
    return code > 127 ? ' ' : code;
}

// Loads the font when none is loaded or its resolution differs.
bool ftiEnsureFont(int resolution) {
    // A failed reload leaves no font at all, because the old one is freed before the new one is
    // read.
    if (ftFont && ftFont->resolution == resolution) return true;
    return ftReadFontFile(resolution) == 0;
}

// A segment list of one character: two vertices a stroke, one normal.
TriList* ftiCharacterList(const StrokeGlyph* glyph, double pen, const double origin[3], const double direction[3],
                          const Mpoint3& u, const double anchor[2], double size) {
    // A null or empty glyph still gives a valid list with no segments, so null means failure here
    // and nothing else.
    TriList* list = soInitTriList();
    if (!list) return nullptr;
    const int strokes = glyph ? static_cast<int>(glyph->start.size()) : 0;
    list->normals = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3)));
    if (strokes > 0) {
        list->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * 2 * static_cast<std::size_t>(strokes)));
        // Zeroed memory matters: a face normal index of 0 selects the one normal below, and
        // neighbour 0 means no neighbour.
        list->tris = static_cast<TriListTriangle*>(std::calloc(static_cast<std::size_t>(strokes),
                                                               sizeof(TriListTriangle)));
    }
    if (!list->normals || (strokes > 0 && (!list->verts || !list->tris))) {
        soFreeTriList(&list);
        gnOutOfMemory("ftGenerateFont");
        return nullptr;
    }
    list->normals[0] = Mpoint3{0.0, 0.0, 1.0};
    list->nnormals = 1;
    const double baseline = ftFont->baselineOffset;
    for (int s = 0; s < strokes; ++s) {
        const int ends[2] = {glyph->start[static_cast<std::size_t>(s)], glyph->end[static_cast<std::size_t>(s)]};
        for (int e = 0; e < 2; ++e) {
            const Mpoint2& p = ftFont->points[ends[e]];
            // Pen and baseline are in unit-box widths and heights, so they are scaled along with
            // the point, while the anchor is already in text units. With size 2, x 0.5, pen 0.75
            // and anchor 0.5, lx is 2 * 1.25 - 0.5 = 2.
            const double lx = size * (p.x + pen) - anchor[0];
            const double ly = size * (p.y + baseline) - anchor[1];
            list->verts[2 * s + e] = Mpoint3{origin[0] + lx * direction[0] + ly * u.x,
                                             origin[1] + lx * direction[1] + ly * u.y,
                                             origin[2] + lx * direction[2] + ly * u.z};
        }
        TriListTriangle& t = list->tris[s];
        t.vertex[0] = 2 * s;
        t.vertex[1] = 2 * s + 1;
        // A segment has two ends; the third corner repeats the first so that it still holds a
        // valid index.
        t.vertex[2] = 2 * s;
        t.kind = 4;
    }
    list->ntris = strokes;
    list->nverts = 2 * strokes;
    soComputeTriListBounds(list);
    return list;
}

}  // namespace

const StrokeFont* ftGetLoadedFont() { return ftFont; }

// Frees the old font first, so pointers obtained from ftGetLoadedFont are invalid after this call.
int ftiInitializeCharacterBase() {
    ftFreeFont();
    ftFont = new (std::nothrow) StrokeFont;
    if (!ftFont) {
        gnOutOfMemory("ftiInitializeCharacterBase");
        return 1;
    }
    // The advances have no default initializer, and characters the table leaves out are never
    // written by the load.
    std::fill(ftFont->advances, ftFont->advances + ftMaxCharacters, 1.0);
    return 0;
}

void ftFreeFont() {
    if (!ftFont) return;
    ftiFreeGlyphs(ftFont);
    std::free(ftFont->points);
    delete ftFont;
    ftFont = nullptr;
}

// The previous font is gone whatever the outcome, even for a resolution out of range, which fails
// without a message.
int ftReadFontFile(int resolution) {
    if (ftiInitializeCharacterBase() != 0) return 1;
    if (resolution < 1 || resolution > kMaxResolution) {
        ftFreeFont();
        return 1;
    }
    ftFont->resolution = resolution;
    ftiCursor = 0;
    const LoadError error = ftiLoad(ftFont, resolution);
    if (error == LoadError::None) return 0;
    ftFreeFont();
    if (error == LoadError::Format) gnMessage(mkStop, "Error reading font file");
    return 1;
}

TriList* ftGenerateFont(const char* text, int resolution, const double direction[3], const double up[3],
                        const double origin[3], const double anchor[2], double size) {
    if (!text || !*text) return nullptr;
    if (!ftiEnsureFont(resolution)) return nullptr;

    Mpoint3 cross{}, n{}, u{};
    // Two cross products square up the vertical: direction (1,0,0) with up (0.5,1,0) gives n =
    // (0,0,1) and u = (0,1,0). u has unit length while direction keeps its own, so only the
    // horizontal is stretched.
    gmComputeCrossProduct(direction[0], direction[1], direction[2], up[0], up[1], up[2], &cross);
    gmNormalizeVector(cross.x, cross.y, cross.z, &n);
    gmComputeCrossProduct(n.x, n.y, n.z, direction[0], direction[1], direction[2], &cross);
    gmNormalizeVector(cross.x, cross.y, cross.z, &u);

    TriList* head = nullptr;
    TriList* tail = nullptr;
    double pen = 0.0;
    int previous = -1;
    for (const char* c = text; *c; ++c) {
        const int code = ftiCharacterCode(*c);
        // The advance is added when the next character arrives, so the last character's advance is
        // never used.
        if (previous >= 0) pen += ftFont->advances[previous];
        previous = code;
        TriList* list = ftiCharacterList(ftFont->glyphs[code], pen, origin, direction, u, anchor, size);
        if (!list) {
            while (head) {
                // The link is read before the list that holds it is freed.
                TriList* next = head->next;
                soFreeTriList(&head);
                head = next;
            }
            return nullptr;
        }
        if (tail)
            tail->next = list;
        else
            head = list;
        tail = list;
    }
    TriList* result = prCombineTriangleLists(head);
    // A text of blanks combines into a list without segments, which is turned into null for the
    // caller.
    if (result && result->ntris == 0) soFreeTriList(&result);
    return result;
}

int ftGetTextExtents(const char* text, int resolution, double size, double lowerLeft[3], double upperRight[3]) {
    // The corners are zeroed before any early return, so each failure leaves them defined.
    for (int i = 0; i < 3; ++i) lowerLeft[i] = upperRight[i] = 0.0;
    if (!text || !ftiEnsureFont(resolution)) return 1;
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    bool inked = false;
    double pen = 0.0;
    int previous = -1;
    for (const char* c = text; *c; ++c) {
        const int code = ftiCharacterCode(*c);
        if (previous >= 0) pen += ftFont->advances[previous];
        previous = code;
        const StrokeGlyph* glyph = ftFont->glyphs[code];
        // Skipped only after the pen has moved, so blanks still push later characters along.
        if (!glyph) continue;
        for (std::size_t s = 0; s < glyph->start.size(); ++s) {
            for (int end : {glyph->start[s], glyph->end[s]}) {
                const Mpoint2& p = ftFont->points[end];
                const double x = size * (pen + p.x), y = size * (ftFont->baselineOffset + p.y);
                lo[0] = std::min(lo[0], x);
                lo[1] = std::min(lo[1], y);
                hi[0] = std::max(hi[0], x);
                hi[1] = std::max(hi[1], y);
                inked = true;
            }
        }
    }
    if (!inked) return 1;
    lowerLeft[0] = lo[0];
    lowerLeft[1] = lo[1];
    upperRight[0] = hi[0];
    upperRight[1] = hi[1];
    return 0;
}

int ftiReadNumbers(int count, double* out) { return ftiReadBuiltinNumbers(count, out); }

int ftiReadBuiltinNumbers(int count, double* out) {
    // Comparing with what is left avoids overflow in cursor + count. A refused read copies nothing
    // and leaves the cursor: with 100 numbers and the cursor at 98, asking for 4 gives -1.
    if (count < 0 || count > ftiTableSize() - ftiCursor) return -1;
    const double* data = ftiTableData();
    std::copy(data + ftiCursor, data + ftiCursor + count, out);
    ftiCursor += count;
    return 1;
}

// A font already loaded stays in use; the new table takes effect at the next load, so free the
// font to force one.
void ftiUseFontTable(const double* data, int count) {
    ftiTable = data;
    ftiTableCount = data ? count : 0;
    ftiCursor = 0;
}

void ftiNormalizeFontCoords(double* values, int count, const double min[2], const double size[2]) {
    for (int i = 0; i < count; ++i) {
        // Even positions are x and odd ones y, so values must start on an x.
        const int axis = i % 2;
        values[i] = std::clamp((values[i] - min[axis]) / size[axis], 0.0, 1.0);
    }
}

// out must hold resolution + 1 points, and resolution must be at least 1 because it divides. At t
// = 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8.
void ftiEvaluateBezier(const double control[8], int resolution, Mpoint2* out) {
    for (int i = 0; i <= resolution; ++i) {
        const double t = static_cast<double>(i) / resolution, s = 1.0 - t;
        const double b0 = s * s * s, b1 = 3.0 * s * s * t, b2 = 3.0 * s * t * t, b3 = t * t * t;
        out[i].x = b0 * control[0] + b1 * control[2] + b2 * control[4] + b3 * control[6];
        out[i].y = b0 * control[1] + b1 * control[3] + b2 * control[5] + b3 * control[7];
    }
    // The ends are the end control points exactly, so that curves meeting
    // strokes share their points.
    out[0] = Mpoint2{control[0], control[1]};
    out[resolution] = Mpoint2{control[6], control[7]};
}

// Reading an ASCII DXF file into the drawing's records.
//
// The whole file is taken into memory and cut into lines; a line keeps
// every character but its LF and a CR before it, so lines of any length
// and CR LF files read alike. A failed or cancelled read takes back what
// it added, so the drawing of earlier files is kept as it was.
#include <algorithm>
#include <cctype>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/map/dxf/dxf.h"
#include "data/map/dxf/dxf_geometry.h"
#include "data/map/dxf/dxf_internal.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

DxfDrawing* dxfDrawing = nullptr;
DxfBlock* dxfBlocks = nullptr;
DxfLayer* dxfLayers = nullptr;
int dxfLayerCount = 0;
int dxfLayerCapacity = 0;
int dxfFirstFileLayer = 0;
DxfLineType* dxfLineTypes = nullptr;
int dxfLineTypeCount = 0;
BYTE dxfInBlocks = 0;

namespace {

// ---- Group value slots ------------------------------------------------------------------

constexpr int kSlotCodes = 1080;

enum SlotType : BYTE { stNone = 0, stText, stReal, stInt };

SlotType slotType(int code) {
    if (code < 0 || code >= kSlotCodes) return stNone;
    if ((code >= 1 && code <= 9) || (code >= 1000 && code <= 1009)) return stText;
    if ((code >= 10 && code <= 59) || (code >= 140 && code <= 147) || (code >= 210 && code <= 239) ||
        (code >= 1010 && code <= 1059))
        return stReal;
    if ((code >= 60 && code <= 79) || (code >= 170 && code <= 175) || (code >= 1060 && code <= 1079))
        return stInt;
    return stNone;
}

int textSlot(int code) { return code < 1000 ? code - 1 : 9 + code - 1000; }

struct DxfGroupValues {
    BYTE present[kSlotCodes] = {};
    double real[kSlotCodes] = {};
    int ints[kSlotCodes] = {};
    char text[20][kDxfNameSize] = {};
};

DxfGroupValues gv;

// ---- Reader state -----------------------------------------------------------------------

struct ReadState {
    // The file's bytes: a block of the size the file had when opened, left
    // unfilled until read, or the text grown piece by piece when the size
    // was unknown or wrong.
    std::unique_ptr<char[]> block;
    std::string grown;
    std::string_view data;
    std::size_t pos = 0;
    long line = 0;  // number of the last line read
    std::string fileName;  // without its directory
    int code = 0;
    std::string_view value;
    bool progress = false;
    int updates = 0;
    std::string title;
    bool cancelled = false;
    std::string message;
    std::map<std::string, int> skipped;  // entity kinds not read, with their counts
    std::map<std::string, int> partial;  // entities drawn only in part, by what is left out
};

ReadState* rs = nullptr;
std::string lastMessage;

// The POLYLINE whose VERTEX records are being read. An ordinary polyline
// is in its list from its header on, and these pointers go whenever the
// lists may be freed (a read's start, its end and its rollback).
DxfPolyline* currentPolyline = nullptr;
DxfVertex* lastVertex = nullptr;
int vertexCount = 0;
bool polylineOpen = false;
// A polyface mesh being read: its header's layer and colours, its points
// and its faces' point numbers (from 1; negative where the edge from that
// corner is hidden). The header is never a record of any list: the mesh
// becomes 3D faces at its end, and nothing of it can be freed twice.
bool polyfaceOpen = false;
DxfLists* polyfaceLists = nullptr;
DxfPolyline polyfaceHeader{};
std::vector<std::array<double, 3>> polyfacePoints;
std::vector<std::array<int, 4>> polyfaceFaces;

void forgetOpenSequence() {
    currentPolyline = nullptr;
    lastVertex = nullptr;
    vertexCount = 0;
    polylineOpen = false;
    polyfaceOpen = false;
    polyfaceLists = nullptr;
    polyfacePoints.clear();
    polyfaceFaces.clear();
}

// The groups that repeat within one entity of the later versions: a
// lightweight polyline's vertices, a spline's knots, weights, control and
// fit points, and the pieces of an MTEXT's text.
struct RepeatedGroups {
    struct Vertex {
        double x = 0, y = 0, startWidth = -1, endWidth = -1, bulge = 0;
    };
    std::vector<Vertex> vertices;
    std::vector<double> knots, weights;
    std::vector<std::array<double, 3>> control, fit;
    std::string text;  // the 3 pieces, then the 1
    void clear() {
        vertices.clear();
        knots.clear();
        weights.clear();
        control.clear();
        fit.clear();
        text.clear();
    }
};
RepeatedGroups repeated;
// Entities of the drawing and its blocks are counted when passed over; the
// records of the OBJECTS section are no entities.
bool countingSkipped = false;
DxfBlock* sectionBlock = nullptr;  // the block being filled in this BLOCKS section
std::vector<std::string> styleNames, dimStyleNames;
bool tablesRead = false;  // this file's TABLES section replaced the line types

bool nextLine(std::string_view* out) {
    const std::string_view d = rs->data;
    if (rs->pos >= d.size()) return false;
    const std::size_t start = rs->pos;
    const std::size_t nl = d.find('\n', start);
    std::size_t end = nl == std::string::npos ? d.size() : nl;
    rs->pos = nl == std::string::npos ? d.size() : nl + 1;
    if (end > start && d[end - 1] == '\r') --end;
    *out = std::string_view(d.data() + start, end - start);
    ++rs->line;
    return true;
}

int parseInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > INT_MAX) v = INT_MAX;  // keeps the sum bounded; such codes are unknown anyway
    }
    return static_cast<int>(negative ? -v : v);
}

double parseReal(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && s[i] == '+') ++i;
    double v = 0.0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    // Infinite and undefined numbers would wreck extents and projections.
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

void copyName(char* dst, std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), kDxfNameSize - 1);
    std::memcpy(dst, s.data(), n);
    dst[n] = '\0';
}

bool startsWith(std::string_view v, const char* name) {
    const std::size_t n = std::strlen(name);
    return v.size() >= n && v.compare(0, n, name) == 0;
}

// The first failure of a read: its message, shown with the file and line
// unless another report has already told the user.
void fail(const char* text, bool show = true) {
    if (!rs->message.empty()) return;
    rs->message = text;
    if (show) {
        const std::string full = gnFormatText("%s\n%s, line %ld", text, rs->fileName.c_str(), rs->line);
        gnMessage(mkStop, full.c_str());
    }
}

// 1 for a pair; -1 (after the message) for a code line without its value,
// or for the end of the file: every read stops at the group 0 "EOF", so a
// file that runs out before it was cut short and is not taken.
int readPair() {
    std::string_view codeLine;
    if (!nextLine(&codeLine)) {
        fail("The DXF file ends before its EOF marker: it was cut short. Nothing of it was read.");
        return -1;
    }
    rs->code = parseInt(codeLine);
    if (!nextLine(&rs->value)) {
        fail("Abnormal DXF file. Translation aborted.");
        return -1;
    }
    return 1;
}

// False when the user cancelled the progress bar.
bool updateProgress() {
    if (!rs->progress || rs->data.empty()) return true;
    const double fraction = static_cast<double>(rs->pos) / static_cast<double>(rs->data.size());
    while (rs->updates < fraction * 100.0) {
        ++rs->updates;
        if (!gnProgress(fraction, rs->title.c_str(), 1)) {
            rs->progress = false;  // the bar has closed itself
            rs->cancelled = true;
            rs->message = "Cancelled";
            return false;
        }
    }
    return true;
}

void storeValue(int code, bool setPresent) {
    switch (slotType(code)) {
    case stText:
        copyName(gv.text[textSlot(code)], rs->value);
        break;
    case stReal:
        gv.real[code] = parseReal(rs->value);
        break;
    case stInt:
        gv.ints[code] = parseInt(rs->value);
        if (code >= 60 && code <= 79 && gv.ints[62] < 0)
            gv.ints[62] = gv.ints[62] == INT_MIN ? INT_MAX : -gv.ints[62];
        break;
    case stNone:
        return;  // no slot: nothing reads it
    }
    if (setPresent) gv.present[code] = 1;
}

void resetGroupValues() {
    std::memset(gv.present, 0, sizeof gv.present);
    gv.text[textSlot(6)][0] = '\0';
    gv.real[38] = 0.0;
    gv.real[39] = 0.0;
    gv.ints[62] = 256;
    gv.real[210] = 0.0;
    gv.real[220] = 0.0;
    gv.real[230] = 1.0;
}

const char* text(int code) { return gv.text[textSlot(code)]; }
double real(int code, double fallback) { return gv.present[code] ? gv.real[code] : fallback; }
double last(int code) { return gv.real[code]; }
int intOr(int code, int fallback) { return gv.present[code] ? gv.ints[code] : fallback; }

// ---- Records ----------------------------------------------------------------------------

DxfLists* targetLists() {
    if (!dxfInBlocks) return dxfDrawing;
    return sectionBlock ? &sectionBlock->lists : nullptr;
}

template <class R>
R* allocRecord(const char* creator) {
    R* r = new (std::nothrow) R();
    if (!r) {
        const std::string t = std::string("Memory allocation error in ") + creator;
        fail(t.c_str());
    }
    return r;
}

// The palette index of a colour number, looked up once per number and read:
// the palette search is the costliest step of a large file's entities.
int paletteCache[257];

int paletteOf(int color) {
    if (color < 0 || color > 256) return dxiMapDXFColor(color);
    if (paletteCache[color] < 0) paletteCache[color] = dxiMapDXFColor(color);
    return paletteCache[color];
}

// Layer, colours, line type, thickness and extrusion. False when the layer
// cannot be made.
template <class R>
bool fillCommon(R* r, bool keepLayerLineType = false) {
    int layerColor = 255;
    BYTE layerLineType = 0;
    const int layer = dxiGetLayerInfo(text(8), &layerColor, &layerLineType);
    if (layer < 0) {
        fail("Out of memory in dxiGetLayerInfo", false);  // the report has been shown
        return false;
    }
    r->layer = layer;
    r->color = gv.ints[62] != 256 ? gv.ints[62] : layerColor;
    r->paletteColor = paletteOf(r->color);
    if constexpr (!std::is_same_v<R, DxfPoint>) {
        r->lineType = layerLineType;
        if (!keepLayerLineType && text(6)[0]) r->lineType = static_cast<BYTE>(dxiGetLineTypeIndex(text(6)));
    }
    r->thickness = gv.real[39];
    r->extrusion[0] = gv.real[210];
    r->extrusion[1] = gv.real[220];
    r->extrusion[2] = gv.real[230];
    return true;
}

template <class R>
void setAxes(R* r) {
    dxComputeArbitraryAxes(r->extrusion, r->xAxis, r->yAxis);
}

template <class R>
void pushFront(R*& head, R* r) {
    r->next = head;
    head = r;
}

// Entities outside any block (in BLOCKS before the first BLOCK) have no
// place: they are skipped.
#define DXF_TARGET_OR_SKIP()            \
    DxfLists* lists = targetLists();    \
    if (!lists) return true

bool dxiCreatePoint() {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfPoint>("dxiCreatePoint");
    if (!r) return false;
    r->x = last(10), r->y = last(20), r->z = last(30);
    if (!fillCommon(r)) return delete r, false;
    pushFront(lists->points, r);
    return true;
}

bool dxiCreateLine() {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfLine>("dxiCreateLine");
    if (!r) return false;
    r->x1 = last(10), r->y1 = last(20), r->z1 = last(30);
    r->x2 = last(11), r->y2 = last(21), r->z2 = last(31);
    if (!fillCommon(r)) return delete r, false;
    pushFront(lists->lines, r);
    return true;
}

bool dxiCreateCircle() {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfCircle>("dxiCreateCircle");
    if (!r) return false;
    r->x = last(10), r->y = last(20), r->z = last(30);
    r->radius = last(40);
    if (!fillCommon(r)) return delete r, false;
    setAxes(r);
    pushFront(lists->circles, r);
    return true;
}

bool dxiCreateArc() {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfArc>("dxiCreateArc");
    if (!r) return false;
    r->x = last(10), r->y = last(20), r->z = last(30);
    r->radius = last(40);
    r->startAngle = last(50);
    r->endAngle = last(51);
    if (r->endAngle < r->startAngle) r->endAngle += 360.0;
    if (!fillCommon(r)) return delete r, false;
    setAxes(r);
    pushFront(lists->arcs, r);
    return true;
}

// A SOLID's or 3D face's missing fourth corner repeats the third.
void readCorners(double corner[4][3], bool fourthFromThird) {
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a < 3; ++a) {
            const int code = 10 + i + 10 * a;
            corner[i][a] = last(code);
            if (i == 3 && fourthFromThird && !gv.present[code]) corner[3][a] = last(12 + 10 * a);
        }
}

bool createTraceOrSolid(bool solid) {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfTrace>(solid ? "dxiCreateSolid" : "dxiCreateTrace");
    if (!r) return false;
    readCorners(r->corner, solid);
    if (!fillCommon(r)) return delete r, false;
    setAxes(r);
    pushFront(solid ? lists->solids : lists->traces, r);
    return true;
}

bool dxiCreateTrace() { return createTraceOrSolid(false); }
bool dxiCreateSolid() { return createTraceOrSolid(true); }

bool dxiCreateText() {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfText>("dxiCreateText");
    if (!r) return false;
    r->x = last(10), r->y = last(20), r->z = last(30);
    r->height = last(40);
    r->text.value = text(1);
    r->rotation = real(50, 0.0);
    r->xScale = real(41, 1.0);
    if (!fillCommon(r, true)) return delete r, false;
    setAxes(r);
    pushFront(lists->texts, r);
    return true;
}

bool dxiCreateBlock() {
    auto* b = allocRecord<DxfBlock>("dxiCreateBlock");
    if (!b) return false;
    std::memcpy(b->name, text(2), kDxfNameSize);
    b->x = last(10), b->y = last(20), b->z = last(30);
    b->thickness = gv.real[39];
    b->next = dxfBlocks;
    dxfBlocks = b;
    sectionBlock = dxfInBlocks ? b : nullptr;
    return true;
}

bool dxiCreateInsert() {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfInsert>("dxiCreateInsert");
    if (!r) return false;
    std::memcpy(r->blockName, text(2), kDxfNameSize);
    r->x = last(10), r->y = last(20), r->z = last(30);
    r->xScale = real(41, 1.0), r->yScale = real(42, 1.0), r->zScale = real(43, 1.0);
    r->rotation = real(50, 0.0);
    r->columnCount = intOr(70, 0);
    r->rowCount = intOr(71, 0);
    r->columnSpacing = real(44, 0.0);
    r->rowSpacing = real(45, 0.0);
    if (!fillCommon(r)) return delete r, false;
    setAxes(r);
    pushFront(lists->inserts, r);
    bool whole = true;
    dxiInsertCopies(r, &whole);
    if (!whole) ++rs->partial[gnFormatText("MINSERT of more than %lld copies (the first %lld are drawn)",
                                           kDxfMaxInsertCopies, kDxfMaxInsertCopies)];
    return true;
}

}  // namespace

BYTE dxiPolylineFlags(int value) {
    int flags = value & 0xFF;
    if (flags > 128) flags -= 128;
    // Meshes keep their closings (1 in M, 32 in N) with the mesh bit.
    if (value > 16 && value < 128) flags = 16 | (value & 1) | (value & 32);
    return static_cast<BYTE>(flags);
}

namespace {

bool endPolyline();

bool dxiCreatePolyline() {
    DXF_TARGET_OR_SKIP();
    // A sequence left without its SEQEND ends where the next one begins.
    if (polylineOpen && !endPolyline()) return false;
    if ((intOr(70, 0) & 64) != 0) {
        // A polyface mesh is a list of points and faces: read into 3D
        // faces at its end.
        DxfPolyline& h = polyfaceHeader;
        h = DxfPolyline{};
        if (!fillCommon(&h)) return false;
        polyfaceOpen = true;
        polyfaceLists = lists;
        polyfacePoints.clear();
        polyfaceFaces.clear();
        currentPolyline = nullptr;
        polylineOpen = true;
        return true;
    }
    auto* r = allocRecord<DxfPolyline>("dxiCreatePolyline");
    if (!r) return false;
    r->elevation = last(30);
    r->flags = dxiPolylineFlags(intOr(70, 0));
    r->surfaceType = static_cast<BYTE>(intOr(75, 0));
    r->startWidth = real(40, 0.0);
    r->endWidth = real(41, 0.0);
    r->mCount = intOr(71, 0);
    r->nCount = intOr(72, 0);
    r->mDensity = intOr(73, 0);
    r->nDensity = intOr(74, 0);
    if (!fillCommon(r)) return delete r, false;
    setAxes(r);
    pushFront(lists->polylines, r);
    currentPolyline = r;
    lastVertex = nullptr;
    vertexCount = 0;
    polylineOpen = true;
    return true;
}

bool dxiCreateVertex() {
    if (polyfaceOpen) {
        const int flags = intOr(70, 0);
        if (flags & 64)
            polyfacePoints.push_back({last(10), last(20), last(30)});
        else if (flags & 128)
            polyfaceFaces.push_back({intOr(71, 0), intOr(72, 0), intOr(73, 0), intOr(74, 0)});
        return true;
    }
    auto* v = allocRecord<DxfVertex>("dxiCreateVertex");
    if (!v) return false;
    v->x = last(10), v->y = last(20), v->z = last(30);
    // A 2D polyline lies in the plane of its elevation, which its header
    // carries (its vertices' z are 0 as most programs write them); a file
    // that gives no elevation keeps its vertices' own heights.
    if (!(currentPolyline->flags & (8 | 16)) && currentPolyline->elevation != 0.0) v->z = currentPolyline->elevation;
    v->flags = intOr(70, 0);
    v->startWidth = real(40, currentPolyline->startWidth);
    v->endWidth = real(41, currentPolyline->endWidth);
    v->bulge = real(42, 0.0);
    v->tangent = real(50, 0.0);
    v->extrusion[0] = real(210, 0.0);
    v->extrusion[1] = real(220, 0.0);
    v->extrusion[2] = real(230, 1.0);
    dxComputeArbitraryAxes(v->extrusion, v->xAxis, v->yAxis);
    if (lastVertex)
        lastVertex->next = v;
    else
        currentPolyline->vertices = v;
    lastVertex = v;
    ++vertexCount;
    return true;
}

// The polyface mesh just ended as 3D faces on its layer in its colours. A
// face naming a point the mesh does not have is left out.
bool endPolyface() {
    const DxfPolyline* header = &polyfaceHeader;
    DxfLists* lists = polyfaceLists;
    polyfaceOpen = false;
    polyfaceLists = nullptr;
    currentPolyline = nullptr;
    const int points = static_cast<int>(polyfacePoints.size());
    bool ok = true;
    for (const std::array<int, 4>& f : polyfaceFaces) {
        int corners = 0;
        while (corners < 4 && f[corners] != 0) ++corners;
        bool inRange = corners >= 3;
        for (int k = 0; k < corners; ++k) inRange = inRange && std::abs(f[k]) <= points;
        if (!inRange) continue;
        auto* face = allocRecord<Dxf3DFace>("dxiCreate3DFace");
        if (!face) {
            ok = false;
            break;
        }
        for (int k = 0; k < 4; ++k) {
            const std::array<double, 3>& q = polyfacePoints[static_cast<std::size_t>(std::abs(f[k < corners ? k : corners - 1]) - 1)];
            for (int a = 0; a < 3; ++a) face->corner[k][a] = q[a];
        }
        // The edge from a corner given negative is hidden; a triangle's
        // closing edge runs from its fourth corner, the third repeated.
        int hidden = 0;
        for (int k = 0; k < corners; ++k)
            if (f[k] < 0) hidden |= 1 << (k == corners - 1 ? 3 : k);
        face->edgeFlags = static_cast<BYTE>(hidden);
        face->layer = header->layer;
        face->lineType = header->lineType;
        face->color = header->color;
        face->paletteColor = header->paletteColor;
        face->thickness = 0.0;
        const double up[3] = {0.0, 0.0, 1.0};
        std::memcpy(face->extrusion, up, sizeof up);
        setAxes(face);
        pushFront(lists->faces, face);
    }
    polyfacePoints.clear();
    polyfaceFaces.clear();
    return ok;
}

bool endPolyline() {
    if (!polylineOpen) return true;  // the end of an insert's attributes
    polylineOpen = false;
    if (polyfaceOpen) {
        vertexCount = 0;
        return endPolyface();
    }
    currentPolyline->segmentCount = (currentPolyline->flags & 1) ? vertexCount : std::max(vertexCount - 1, 0);
    currentPolyline = nullptr;
    lastVertex = nullptr;
    vertexCount = 0;
    return true;
}

// ---- Entities of the later versions ----------------------------------------------------------

// A polyline of n vertices, each set by `place` (its x, y, z, widths,
// bulge and flags) with the polyline's own extrusion: closed or open, in
// front of its list. False when a record could not be had.
template <class Place>
bool addPolylineOf(DxfLists* lists, DxfPolyline* r, int n, const char* creator, Place place) {
    DxfVertex* tail = nullptr;
    for (int k = 0; k < n; ++k) {
        auto* v = allocRecord<DxfVertex>(creator);
        if (!v) return dxiFreeRecord(r), false;
        place(k, v);
        std::memcpy(v->extrusion, r->extrusion, sizeof v->extrusion);
        dxComputeArbitraryAxes(v->extrusion, v->xAxis, v->yAxis);
        (tail ? tail->next : r->vertices) = v;
        tail = v;
    }
    r->segmentCount = (r->flags & 1) ? n : std::max(n - 1, 0);
    pushFront(lists->polylines, r);
    return true;
}

// A polyline through points in world coordinates (a 3D polyline), as an
// ellipse or a spline is drawn.
bool addWorldPolyline(const std::vector<std::array<double, 3>>& points, bool closed, const char* creator) {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfPolyline>(creator);
    if (!r) return false;
    r->flags = static_cast<BYTE>(8 | (closed ? 1 : 0));
    if (!fillCommon(r)) return delete r, false;
    setAxes(r);
    return addPolylineOf(lists, r, static_cast<int>(points.size()), creator, [&](int k, DxfVertex* v) {
        v->x = points[k][0], v->y = points[k][1], v->z = points[k][2];
        v->flags = 32;
    });
}

bool dxiCreateLwPolyline() {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfPolyline>("dxiCreateLwPolyline");
    if (!r) return false;
    const int flags = intOr(70, 0);
    r->flags = static_cast<BYTE>(flags & 1);
    r->elevation = real(38, 0.0);
    const double width = real(43, 0.0);
    r->startWidth = r->endWidth = width;
    if (!fillCommon(r)) return delete r, false;
    setAxes(r);
    const std::vector<RepeatedGroups::Vertex>& given = repeated.vertices;
    return addPolylineOf(lists, r, static_cast<int>(given.size()), "dxiCreateLwPolyline", [&](int k, DxfVertex* v) {
        const RepeatedGroups::Vertex& q = given[static_cast<std::size_t>(k)];
        // In the plane of the elevation, in object coordinates; widths as
        // the vertex gives them, the constant width staying the polyline's.
        v->x = q.x, v->y = q.y, v->z = r->elevation;
        v->startWidth = std::max(q.startWidth, 0.0);
        v->endWidth = std::max(q.endWidth, 0.0);
        v->bulge = q.bulge;
    });
}

double unitLength(double v[3]) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0.0)
        for (int k = 0; k < 3; ++k) v[k] /= l;
    return l;
}

// Points along an ellipse: the centre, the major axis (from the centre),
// the ratio of the minor axis to it and the parameters of its ends, all in
// world coordinates about the extrusion direction.
bool dxiCreateEllipse() {
    const double centre[3] = {last(10), last(20), last(30)};
    const double major[3] = {last(11), last(21), last(31)};
    double normal[3] = {real(210, 0.0), real(220, 0.0), real(230, 1.0)};
    if (unitLength(normal) == 0.0) normal[2] = 1.0;
    const double ratio = real(40, 1.0);
    const double start = real(41, 0.0);
    const double end = real(42, 2 * M_PI);
    // The minor axis: the normal across the major one, ratio times as long.
    const double minor[3] = {ratio * (normal[1] * major[2] - normal[2] * major[1]),
                             ratio * (normal[2] * major[0] - normal[0] * major[2]),
                             ratio * (normal[0] * major[1] - normal[1] * major[0])};
    // The sweep from start to end, once round at most; equal ends (or ends
    // that make no sense) are the whole ellipse.
    double sweep = std::fmod(end - start, 2 * M_PI);
    if (!std::isfinite(sweep)) sweep = 2 * M_PI;
    if (sweep <= 0.0) sweep += 2 * M_PI;
    const bool whole = std::fabs(sweep - 2 * M_PI) < 1e-9;
    // Five degrees a segment, as a circle is drawn in ten.
    const int segments = std::max(4, static_cast<int>(std::ceil(sweep / (M_PI / 36))));
    std::vector<std::array<double, 3>> points;
    for (int i = 0; i <= segments - (whole ? 1 : 0); ++i) {
        const double t = start + sweep * i / segments, c = std::cos(t), sn = std::sin(t);
        points.push_back({centre[0] + c * major[0] + sn * minor[0], centre[1] + c * major[1] + sn * minor[1],
                          centre[2] + c * major[2] + sn * minor[2]});
    }
    return addWorldPolyline(points, whole, "dxiCreateEllipse");
}

constexpr int kLargestSplineDegree = 25;

// The point of a (rational) B-spline at t, by de Boor's steps in
// homogeneous coordinates.
std::array<double, 3> splinePoint(int degree, const std::vector<double>& knots,
                                  const std::vector<std::array<double, 3>>& control, const std::vector<double>& weights,
                                  double t) {
    const int n = static_cast<int>(control.size());
    int span = degree;
    while (span < n - 1 && t >= knots[static_cast<std::size_t>(span) + 1]) ++span;
    std::vector<std::array<double, 4>> d(static_cast<std::size_t>(degree) + 1);
    for (int j = 0; j <= degree; ++j) {
        const std::size_t i = static_cast<std::size_t>(span - degree + j);
        const double w = weights.empty() ? 1.0 : weights[i];
        d[static_cast<std::size_t>(j)] = {control[i][0] * w, control[i][1] * w, control[i][2] * w, w};
    }
    for (int r = 1; r <= degree; ++r)
        for (int j = degree; j >= r; --j) {
            const std::size_t i = static_cast<std::size_t>(span - degree + j);
            const double below = knots[i], above = knots[i + static_cast<std::size_t>(degree - r) + 1];
            const double alpha = above > below ? (t - below) / (above - below) : 0.0;
            for (int k = 0; k < 4; ++k)
                d[static_cast<std::size_t>(j)][k] =
                    (1 - alpha) * d[static_cast<std::size_t>(j) - 1][k] + alpha * d[static_cast<std::size_t>(j)][k];
        }
    const std::array<double, 4>& q = d[static_cast<std::size_t>(degree)];
    return {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
}

using Point3 = std::array<double, 3>;

double distance3(const Point3& a, const Point3& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The direction of the curve at each end by Akima's rule over the chords,
// the chords beyond the ends extended linearly.
std::array<Point3, 2> estimatedEndTangents(const std::vector<Point3>& q) {
    const std::size_t n = q.size() - 1;
    std::vector<Point3> d(n + 4);  // d[k + 1] is the chord into point k
    for (std::size_t k = 1; k <= n; ++k)
        for (int a = 0; a < 3; ++a) d[k + 1][a] = q[k][a] - q[k - 1][a];
    if (n == 1) return {d[2], d[2]};
    for (int a = 0; a < 3; ++a) {
        d[1][a] = 2 * d[2][a] - d[3][a];
        d[0][a] = 2 * d[1][a] - d[2][a];
        d[n + 2][a] = 2 * d[n + 1][a] - d[n][a];
        d[n + 3][a] = 2 * d[n + 2][a] - d[n + 1][a];
    }
    auto crossLength = [](const Point3& u, const Point3& v) {
        const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
        return std::sqrt(x * x + y * y + z * z);
    };
    // At point k the chords into k - 1, k, k + 1 and k + 2 (d[k] to d[k + 3]).
    auto at = [&](std::size_t k) {
        const double before = crossLength(d[k], d[k + 1]), after = crossLength(d[k + 2], d[k + 3]);
        const double alpha = before + after > 0.0 ? before / (before + after) : 0.5;
        Point3 t;
        for (int a = 0; a < 3; ++a) t[a] = (1 - alpha) * d[k + 1][a] + alpha * d[k + 2][a];
        return t;
    };
    return {at(0), at(n)};
}

// The points of the cubic B-spline through the fit points, as a spline
// given only by them is drawn: parameters by chord length, a knot at each
// inner fit point, the end directions the file gives (else Akima's) at
// the length of the fit polygon.
std::vector<Point3> fitSplinePoints(const std::vector<Point3>& given, const Point3& startTangent,
                                    const Point3& endTangent) {
    std::vector<Point3> q;
    for (const Point3& p : given)
        if (q.empty() || distance3(q.back(), p) > 0.0) q.push_back(p);
    if (q.size() < 2) return q;
    const std::size_t n = q.size() - 1;
    std::vector<double> u(n + 1, 0.0);
    for (std::size_t k = 1; k <= n; ++k) u[k] = u[k - 1] + distance3(q[k - 1], q[k]);
    const double total = u[n];
    for (double& v : u) v /= total;
    u[n] = 1.0;
    std::array<Point3, 2> tangents = estimatedEndTangents(q);
    const Point3 zero = {0, 0, 0};
    if (distance3(startTangent, zero) > 0.0) tangents[0] = startTangent;
    if (distance3(endTangent, zero) > 0.0) tangents[1] = endTangent;
    for (Point3& t : tangents) {
        const double l = distance3(t, zero);
        for (double& c : t) c *= total / l;
    }
    std::vector<double> knots = {0, 0, 0, 0};
    for (std::size_t k = 1; k < n; ++k) knots.push_back(u[k]);
    knots.insert(knots.end(), {1, 1, 1, 1});
    // n + 3 control points: the ends, the two the end directions fix, and
    // the inner ones from the tridiagonal system of the inner fit points.
    std::vector<Point3> p(n + 3);
    p[0] = q[0];
    p[n + 2] = q[n];
    for (int a = 0; a < 3; ++a) {
        p[1][a] = q[0][a] + knots[4] / 3.0 * tangents[0][a];
        p[n + 1][a] = q[n][a] - (1.0 - knots[n + 2]) / 3.0 * tangents[1][a];
    }
    if (n >= 2) {
        // Row k (1 to n - 1): N(k) p[k] + N(k + 1) p[k + 1] + N(k + 2) p[k + 2] = q[k],
        // the cubic basis at the knot u[k] (span k + 3).
        std::vector<std::array<double, 3>> row(n);
        for (std::size_t k = 1; k < n; ++k) {
            const std::size_t span = k + 3;
            double left[4], right[4], b[4] = {1, 0, 0, 0};
            for (int j = 1; j <= 3; ++j) {
                left[j] = u[k] - knots[span + 1 - static_cast<std::size_t>(j)];
                right[j] = knots[span + static_cast<std::size_t>(j)] - u[k];
                double saved = 0.0;
                for (int r = 0; r < j; ++r) {
                    const double denominator = right[r + 1] + left[j - r];
                    const double t = denominator != 0.0 ? b[r] / denominator : 0.0;
                    b[r] = saved + right[r + 1] * t;
                    saved = left[j - r] * t;
                }
                b[j] = saved;
            }
            row[k] = {b[0], b[1], b[2]};  // of p[k], p[k + 1], p[k + 2]; b[3] is 0 at the knot
        }
        // Thomas's elimination over p[2] to p[n]; p[1] and p[n + 1] are known.
        std::vector<double> c(n + 1, 0.0);
        std::vector<Point3> r(n + 1);
        for (std::size_t k = 1; k < n; ++k) {
            double lower = row[k][0], diag = row[k][1], upper = row[k][2];
            Point3 rhs = q[k];
            if (k == 1)
                for (int a = 0; a < 3; ++a) rhs[a] -= lower * p[1][a];
            if (k == n - 1)
                for (int a = 0; a < 3; ++a) rhs[a] -= upper * p[n + 1][a];
            if (k > 1) {
                diag -= lower * c[k - 1];
                for (int a = 0; a < 3; ++a) rhs[a] -= lower * r[k - 1][a];
            }
            if (diag == 0.0) return {};
            c[k] = upper / diag;
            for (int a = 0; a < 3; ++a) r[k][a] = rhs[a] / diag;
        }
        for (std::size_t k = n - 1; k >= 1; --k) {
            for (int a = 0; a < 3; ++a) p[k + 1][a] = r[k][a] - (k < n - 1 ? c[k] * p[k + 2][a] : 0.0);
            if (k == 1) break;
        }
    }
    // Sixteen points between fit points, so that the polyline runs through
    // every one of them; the points stay within what a drawing can draw.
    const int perSpan = static_cast<int>(std::clamp<std::size_t>(4096 / n, 1, 16));
    std::vector<Point3> out;
    out.reserve(n * static_cast<std::size_t>(perSpan) + 1);
    for (std::size_t k = 0; k < n; ++k) {
        out.push_back(q[k]);
        for (int i = 1; i < perSpan; ++i)
            out.push_back(splinePoint(3, knots, p, {}, u[k] + (u[k + 1] - u[k]) * i / perSpan));
    }
    out.push_back(q[n]);
    return out;
}

// A spline as the polyline of its curve: sixteen points a knot span from
// its control points, knots and weights; a spline given by fit points
// alone is the cubic through them. False with *unread set when it gives no
// curve.
bool dxiCreateSpline(bool* unread) {
    *unread = false;
    const int degree = intOr(71, 3);
    const std::vector<std::array<double, 3>>& control = repeated.control;
    const std::vector<double>& knots = repeated.knots;
    const std::vector<double>& weights = repeated.weights;
    const std::size_t n = control.size();
    // Degrees beyond what drawings use would only cost time (the steps
    // grow with its square).
    bool valid = degree >= 1 && degree <= kLargestSplineDegree && n >= static_cast<std::size_t>(degree) + 1 &&
                 knots.size() == n + static_cast<std::size_t>(degree) + 1 &&
                 (weights.empty() || weights.size() == n);
    for (std::size_t k = 0; valid && k + 1 < knots.size(); ++k) valid = knots[k] <= knots[k + 1];
    for (double w : weights) valid = valid && w > 0.0;
    if (valid) {
        const double a = knots[static_cast<std::size_t>(degree)], b = knots[n];
        int spans = 0;
        for (std::size_t k = static_cast<std::size_t>(degree); k < n; ++k) spans += knots[k + 1] > knots[k];
        valid = b > a && spans > 0;
        if (valid) {
            const int segments = std::min(16 * spans, 4096);
            std::vector<std::array<double, 3>> points;
            points.reserve(static_cast<std::size_t>(segments) + 1);
            for (int i = 0; i <= segments; ++i)
                points.push_back(splinePoint(degree, knots, control, weights, i == segments ? b : a + (b - a) * i / segments));
            return addWorldPolyline(points, false, "dxiCreateSpline");
        }
    }
    if (repeated.fit.size() >= 2) {
        const std::array<double, 3> start = {real(12, 0.0), real(22, 0.0), real(32, 0.0)};
        const std::array<double, 3> end = {real(13, 0.0), real(23, 0.0), real(33, 0.0)};
        const std::vector<std::array<double, 3>> points = fitSplinePoints(repeated.fit, start, end);
        if (points.size() >= 2) return addWorldPolyline(points, (intOr(70, 0) & 1) != 0, "dxiCreateSpline");
    }
    *unread = true;
    return true;
}

// An MTEXT's text without its formatting: paragraphs and column breaks
// become blanks, braces and format codes go, a stacked fraction keeps its
// parts, and the special characters %%d, %%p and %%c become their signs.
std::string plainMText(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '{' || c == '}') continue;
        if (c == '%' && i + 2 < raw.size() && raw[i + 1] == '%') {
            const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(raw[i + 2])));
            const char* sign = code == 'd' ? "\xC2\xB0" : code == 'p' ? "\xC2\xB1" : code == 'c' ? "\xE2\x8C\x80" : nullptr;
            if (sign) {
                out += sign;
                i += 2;
                continue;
            }
        }
        if (c != '\\' || i + 1 >= raw.size()) {
            out.push_back(c);
            continue;
        }
        const char code = raw[++i];
        if (code == '\\' || code == '{' || code == '}') {
            out.push_back(code);
        } else if (code == 'P' || code == 'N') {
            out.push_back(' ');
        } else if (std::strchr("LlOoKkX~", code)) {
            // Underline, overline, strike-through and breaks: no letters.
        } else {
            // A code with an argument up to its ';': a stacked fraction
            // keeps its two parts.
            const std::size_t end = raw.find(';', i + 1);
            if (end == std::string::npos) {
                out.push_back('\\');
                out.push_back(code);
                continue;
            }
            if (code == 'S') out.append(raw, i + 1, end - i - 1);
            i = end;
        }
    }
    return out;
}

bool dxiCreateMText() {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<DxfText>("dxiCreateMText");
    if (!r) return false;
    r->height = last(40);
    r->xScale = 1.0;
    if (!fillCommon(r, true)) return delete r, false;
    setAxes(r);
    // Its insertion point and direction are in world coordinates: into the
    // object coordinates a text keeps.
    const double p[3] = {last(10), last(20), last(30)};
    r->x = p[0] * r->xAxis[0] + p[1] * r->xAxis[1] + p[2] * r->xAxis[2];
    r->y = p[0] * r->yAxis[0] + p[1] * r->yAxis[1] + p[2] * r->yAxis[2];
    r->z = p[0] * r->extrusion[0] + p[1] * r->extrusion[1] + p[2] * r->extrusion[2];
    r->rotation = real(50, 0.0);
    if (gv.present[11] || gv.present[21] || gv.present[31]) {
        const double d[3] = {real(11, 1.0), real(21, 0.0), real(31, 0.0)};
        const double along = d[0] * r->xAxis[0] + d[1] * r->xAxis[1] + d[2] * r->xAxis[2];
        const double across = d[0] * r->yAxis[0] + d[1] * r->yAxis[1] + d[2] * r->yAxis[2];
        if (along != 0.0 || across != 0.0) r->rotation = std::atan2(across, along) * 180.0 / M_PI;
    }
    r->text.value = plainMText(repeated.text);
    pushFront(lists->texts, r);
    return true;
}

// A group of an entity whose groups repeat, kept in order.
void collectRepeated(int kind) {
    std::vector<RepeatedGroups::Vertex>& v = repeated.vertices;
    const int code = rs->code;
    if (kind == dxkLwPolyline) {
        if (code == 10) v.push_back({parseReal(rs->value)});
        else if (v.empty()) return;
        else if (code == 20) v.back().y = parseReal(rs->value);
        else if (code == 40) v.back().startWidth = parseReal(rs->value);
        else if (code == 41) v.back().endWidth = parseReal(rs->value);
        else if (code == 42) v.back().bulge = parseReal(rs->value);
    } else if (kind == dxkSpline) {
        if (code == 40) repeated.knots.push_back(parseReal(rs->value));
        else if (code == 41) repeated.weights.push_back(parseReal(rs->value));
        else if (code == 10) repeated.control.push_back({parseReal(rs->value), 0, 0});
        else if ((code == 20 || code == 30) && !repeated.control.empty()) repeated.control.back()[code / 10 - 1] = parseReal(rs->value);
        else if (code == 11) repeated.fit.push_back({parseReal(rs->value), 0, 0});
        else if ((code == 21 || code == 31) && !repeated.fit.empty()) repeated.fit.back()[code / 10 - 1] = parseReal(rs->value);
    } else if (kind == dxkMText) {
        if (code == 3 || code == 1) repeated.text.append(rs->value);
    }
}

bool dxiCreate3DFace() {
    DXF_TARGET_OR_SKIP();
    auto* r = allocRecord<Dxf3DFace>("dxiCreate3DFace");
    if (!r) return false;
    readCorners(r->corner, true);
    r->edgeFlags = static_cast<BYTE>(intOr(70, 0));
    if (!fillCommon(r)) return delete r, false;
    setAxes(r);
    pushFront(lists->faces, r);
    return true;
}

// Creates the pending entity. False when a creator failed.
bool finishEntity(int kind, bool* reset) {
    *reset = true;
    switch (kind) {
    case dxkPoint: return dxiCreatePoint();
    case dxkLine: return dxiCreateLine();
    case dxkCircle: return dxiCreateCircle();
    case dxkArc: return dxiCreateArc();
    case dxkTrace: return dxiCreateTrace();
    case dxkSolid: return dxiCreateSolid();
    case dxkText: return dxiCreateText();
    case dxkBlock: return dxiCreateBlock();
    case dxkInsert: return dxiCreateInsert();
    case dxkPolyline: return dxiCreatePolyline();
    case dxk3DFace: return dxiCreate3DFace();
    case dxkVertex:
        if (!polylineOpen) {
            *reset = false;  // its groups stay for the next entity
            return true;
        }
        return dxiCreateVertex();
    case dxkSeqEnd: return endPolyline();
    case dxkLwPolyline: return dxiCreateLwPolyline();
    case dxkEllipse: return dxiCreateEllipse();
    case dxkMText: return dxiCreateMText();
    case dxkSpline: {
        bool unread = false;
        if (!dxiCreateSpline(&unread)) return false;
        if (unread && targetLists()) ++rs->skipped["SPLINE"];
        return true;
    }
    case dxkEndBlk:
    case dxkAttDef:
    case dxkAttrib:
    case dxkViewport:
    case dxkDimension: return true;
    default: *reset = false; return true;
    }
}

struct EntityName {
    const char* name;
    int kind;
};
const EntityName kEntityNames[] = {
    {"POINT", dxkPoint},       {"LINE", dxkLine},         {"CIRCLE", dxkCircle},   {"ARC", dxkArc},
    {"TRACE", dxkTrace},       {"SOLID", dxkSolid},       {"TEXT", dxkText},       {"BLOCK", dxkBlock},
    {"ENDBLK", dxkEndBlk},     {"INSERT", dxkInsert},     {"ATTDEF", dxkAttDef},   {"ATTRIB", dxkAttrib},
    {"POLYLINE", dxkPolyline}, {"VERTEX", dxkVertex},     {"SEQEND", dxkSeqEnd},   {"3DFACE", dxk3DFace},
    {"VIEWPORT", dxkViewport}, {"DIMENSION", dxkDimension},   {"LWPOLYLINE", dxkLwPolyline},
    {"ELLIPSE", dxkEllipse},   {"SPLINE", dxkSpline},         {"MTEXT", dxkMText},
};

// Kinds that are read but make nothing, and are no loss: parts of other
// entities and the windows of a paper layout.
bool structural(int kind) {
    return kind == dxkBlock || kind == dxkEndBlk || kind == dxkVertex || kind == dxkSeqEnd || kind == dxkViewport;
}

// Kinds whose entities are passed over: counted for the one report.
bool unread(int kind) { return kind == dxkNone || kind == dxkAttDef || kind == dxkAttrib || kind == dxkDimension; }

// The value of a group 0 line as the entity's name: trailing blanks some
// writers leave are not part of it.
std::string_view entityName(std::string_view v) {
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}

bool dxiReadEntitySection() {
    int pending = dxkNone;
    resetGroupValues();
    sectionBlock = nullptr;
    if (!dxfDrawing) {
        dxfDrawing = new (std::nothrow) DxfDrawing();
        if (!dxfDrawing) {
            fail("Memory allocation error");
            return false;
        }
    }
    for (;;) {
        if (readPair() < 0) return false;
        if (rs->code == 0) {
            bool reset = false;
            // A failure leaves what this read added to the rollback, which
            // keeps the drawing of earlier files.
            if (!finishEntity(pending, &reset)) return false;
            if (reset) resetGroupValues();
            if (startsWith(rs->value, "EOF")) {
                fail("Abnormal file termination.");
                return false;
            }
            // No sequence runs on into another section.
            if (startsWith(rs->value, "ENDSEC")) return endPolyline();
            pending = dxkNone;
            const std::string_view name = entityName(rs->value);
            for (const EntityName& e : kEntityNames)
                if (name == e.name) {
                    pending = e.kind;
                    break;
                }
            repeated.clear();
            // Entities in no place (before the first block) are no loss.
            if (countingSkipped && unread(pending) && !structural(pending) && targetLists())
                ++rs->skipped[std::string(name.substr(0, 40))];
        } else if (rs->code != 999) {
            storeValue(rs->code, true);
            if (pending == dxkLwPolyline || pending == dxkSpline || pending == dxkMText) collectRepeated(pending);
        }
        if (!updateProgress()) return false;
    }
}

bool dxiSkipHeader() {
    for (;;) {
        if (readPair() < 0) return false;
        if (rs->code == 0) return true;
        if (!updateProgress()) return false;
    }
}

// A section the drawing does not use, up to its group 0 "ENDSEC".
bool skipSection() {
    for (;;) {
        if (readPair() < 0) return false;
        if (rs->code == 0 && startsWith(rs->value, "ENDSEC")) return true;
        if (!updateProgress()) return false;
    }
}

// ---- TABLES -----------------------------------------------------------------------------

// Line types of the section being read; they replace the table at its end.
bool appendLineType(std::vector<DxfLineType>& types, const std::vector<double>& dashes) {
    DxfLineType t{};
    std::memcpy(t.name, text(2), kDxfNameSize);
    t.dashCount = gv.ints[73];
    t.storedDashes = 0;
    t.dashes = nullptr;
    if (!dashes.empty()) {
        t.dashes = static_cast<double*>(std::malloc(dashes.size() * sizeof(double)));
        if (!t.dashes) {
            fail("Memory allocation error");
            return false;
        }
        std::copy(dashes.begin(), dashes.end(), t.dashes);
        t.storedDashes = static_cast<int>(dashes.size());
    }
    types.push_back(t);
    return true;
}

bool appendLayer(const std::vector<DxfLineType>& types, bool off) {
    if (!dxiGrowLayers(1)) {
        fail("Memory allocation error");
        return false;
    }
    DxfLayer& l = dxfLayers[dxfLayerCount];
    l = DxfLayer{};
    std::memcpy(l.name, text(2), kDxfNameSize);
    l.flags = gv.ints[70];
    const int c = gv.ints[62];
    l.color = c < 0 ? (c == INT_MIN ? INT_MAX : -c) : c;
    // A layer that is off (its colour negative) or frozen starts hidden, as
    // the file's own program shows it; the Display Options can show it.
    l.shown = (l.flags & 1) || off || c < 0 ? 0 : 1;
    int index = -1;
    for (std::size_t i = 0; i < types.size(); ++i)
        if (std::strcmp(types[i].name, text(6)) == 0) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        gnMessage(mkWarning, "Missing linetype");
        index = 0;
    }
    l.lineType = static_cast<BYTE>(index);
    ++dxfLayerCount;
    return true;
}

void freeLineTypeVector(std::vector<DxfLineType>& types) {
    for (DxfLineType& t : types) std::free(t.dashes);
    types.clear();
}

bool dxiReadTables() {
    std::vector<DxfLineType> types;
    std::vector<double> dashes;
    styleNames.clear();
    dimStyleNames.clear();
    int pending = dxkNone;
    bool awaitingCount = false, reserveNext = false;
    int announced = 0;
    bool ok = true, ended = false;
    // The sign of the entry's colour, which the stored value no longer has.
    bool colorNegative = false;
    auto finishEntry = [&]() -> bool {
        switch (pending) {
        case dxkLType: return appendLineType(types, dashes);
        case dxkLayer: return appendLayer(types, colorNegative);
        case dxkStyle: styleNames.emplace_back(text(2)); return true;
        case dxkDimStyle: dimStyleNames.emplace_back(text(2)); return true;
        default: return true;
        }
    };
    while (ok && !ended) {
        if (readPair() < 0) {
            ok = false;
            break;
        }
        if (rs->code == 0) {
            if (!finishEntry()) {
                ok = false;
                break;
            }
            int next = dxkNone;
            if (startsWith(rs->value, "TABLE")) {
                awaitingCount = true;
                announced = 0;
            } else if (startsWith(rs->value, "DIMSTYLE")) {
                next = dxkDimStyle;
            } else if (startsWith(rs->value, "LTYPE")) {
                next = dxkLType;
                dashes.clear();
            } else if (startsWith(rs->value, "LAYER")) {
                next = dxkLayer;
            } else if (startsWith(rs->value, "STYLE")) {
                next = dxkStyle;
            } else if (startsWith(rs->value, "ENDSEC")) {
                ended = true;
            }
            if (next != dxkNone && reserveNext) {
                // The announced count is only a hint: a hostile one must
                // not make a huge allocation.
                const int room = std::clamp(announced, 0, 1024);
                if (next == dxkLType) types.reserve(room);
                if (next == dxkLayer && !dxiReserveLayers(room)) {
                    fail("Memory allocation error");
                    ok = false;
                }
                reserveNext = false;
            }
            pending = next;
            colorNegative = false;
        } else if (rs->code == 49) {
            if (pending == dxkLType) dashes.push_back(parseReal(rs->value));
        } else if (rs->code != 999) {
            if (rs->code == 62) colorNegative = parseInt(rs->value) < 0;
            storeValue(rs->code, false);
            if (rs->code == 70 && awaitingCount) {
                announced = gv.ints[70];
                awaitingCount = false;
                reserveNext = true;
            }
        }
        if (ok && !updateProgress()) ok = false;
    }
    if (!ok) {
        freeLineTypeVector(types);
        return false;
    }
    dxiFreeLineTypes();
    tablesRead = true;
    if (!types.empty()) {
        dxfLineTypes = static_cast<DxfLineType*>(std::malloc(types.size() * sizeof(DxfLineType)));
        if (!dxfLineTypes) {
            freeLineTypeVector(types);
            fail("Memory allocation error");
            return false;
        }
        std::copy(types.begin(), types.end(), dxfLineTypes);
        dxfLineTypeCount = static_cast<int>(types.size());
    }
    return true;
}

// ---- Taking back a failed read ----------------------------------------------------------

struct Snapshot {
    bool hadDrawing = false;
    DxfLists heads{};
    DxfBlock* blocks = nullptr;
    int layerCount = 0;
    int firstFileLayer = 0;
    DxfLineType* lineTypes = nullptr;
    int lineTypeCount = 0;
};

template <class R>
void freeNewer(R*& head, R* keep) {
    while (head && head != keep) {
        R* n = head->next;
        dxiFreeRecord(head);
        head = n;
    }
}

void rollBack(const Snapshot& s) {
    forgetOpenSequence();
    sectionBlock = nullptr;
    if (dxfDrawing && s.hadDrawing) {
        freeNewer(dxfDrawing->points, s.heads.points);
        freeNewer(dxfDrawing->lines, s.heads.lines);
        freeNewer(dxfDrawing->circles, s.heads.circles);
        freeNewer(dxfDrawing->arcs, s.heads.arcs);
        freeNewer(dxfDrawing->traces, s.heads.traces);
        freeNewer(dxfDrawing->solids, s.heads.solids);
        freeNewer(dxfDrawing->texts, s.heads.texts);
        freeNewer(dxfDrawing->inserts, s.heads.inserts);
        freeNewer(dxfDrawing->polylines, s.heads.polylines);
        freeNewer(dxfDrawing->faces, s.heads.faces);
    } else if (dxfDrawing) {
        dxiInitDXFDrawing();
        delete dxfDrawing;
        dxfDrawing = nullptr;
    }
    while (dxfBlocks && dxfBlocks != s.blocks) {
        DxfBlock* n = dxfBlocks->next;
        dxiFreeLists(&dxfBlocks->lists);
        delete dxfBlocks;
        dxfBlocks = n;
    }
    dxfLayerCount = std::min(dxfLayerCount, s.layerCount);
    dxfFirstFileLayer = s.firstFileLayer;
    dxiFreeLineTypes();
    dxfLineTypes = s.lineTypes;
    dxfLineTypeCount = s.lineTypeCount;
}

bool readSections() {
    bool atSectionStart = false;
    bool seen[6] = {};
    static const char* const kSections[6] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
    for (;;) {
        if (readPair() < 0) return false;
        switch (rs->code) {
        case 0:
            if (startsWith(rs->value, "EOF")) return true;
            atSectionStart = startsWith(rs->value, "SECTION");
            break;
        case 1:
            break;
        case 2: {
            int which = -1;
            for (int i = 0; i < 6; ++i)
                if (startsWith(rs->value, kSections[i])) {
                    which = i;
                    break;
                }
            if (!atSectionStart || (which >= 0 && seen[which])) {
                fail("Unidentified section. Aborting.");
                return false;
            }
            bool ok = true;
            if (which < 0) {
                // Sections of newer files that the drawing does not use.
                ok = skipSection();
                atSectionStart = false;
            } else {
                seen[which] = true;
                switch (which) {
                case 0: ok = dxiSkipHeader(); atSectionStart = false; break;
                case 1: ok = skipSection(); break;
                case 2: ok = dxiReadTables(); atSectionStart = false; break;
                default:
                    dxfInBlocks = which == 3;
                    countingSkipped = which == 3 || which == 4;
                    ok = dxiReadEntitySection();
                    countingSkipped = false;
                    dxfInBlocks = 0;
                    atSectionStart = false;
                    break;
                }
            }
            if (!ok) return false;
            break;
        }
        default:
            fail("Error in DXF file. Translation aborted.");
            return false;
        }
        if (!updateProgress()) return false;
    }
}

std::string baseName(const char* path) {
    std::string p(path);
    const std::size_t s = p.find_last_of("/\\");
    return s == std::string::npos ? p : p.substr(s + 1);
}

}  // namespace

// ---- Records, freeing and lookups -------------------------------------------------------

void dxiFreeRecord(DxfPolyline* p) {
    for (DxfVertex* v = p->vertices; v;) {
        DxfVertex* n = v->next;
        delete v;
        v = n;
    }
    delete p;
}

template <class R>
static void freeList(R*& head) {
    while (head) {
        R* n = head->next;
        dxiFreeRecord(head);
        head = n;
    }
}

void dxiFreeLists(DxfLists* l) {
    freeList(l->points);
    freeList(l->lines);
    freeList(l->circles);
    freeList(l->arcs);
    freeList(l->traces);
    freeList(l->solids);
    freeList(l->texts);
    freeList(l->inserts);
    freeList(l->polylines);
    freeList(l->faces);
    freeList(l->dimensions);
}

bool dxiInitDXFDrawing() {
    if (!dxfDrawing) {
        dxfDrawing = new (std::nothrow) DxfDrawing();
        return dxfDrawing != nullptr;
    }
    dxiFreeLists(dxfDrawing);
    forgetOpenSequence();
    return true;
}

void dxiFreeLineTypes() {
    for (int i = 0; i < dxfLineTypeCount; ++i) std::free(dxfLineTypes[i].dashes);
    std::free(dxfLineTypes);
    dxfLineTypes = nullptr;
    dxfLineTypeCount = 0;
}

bool dxiReserveLayers(int more) {
    if (more <= 0 || dxfLayerCount + more <= dxfLayerCapacity) return true;
    const int capacity = dxfLayerCount + more;
    auto* grown = static_cast<DxfLayer*>(std::realloc(dxfLayers, sizeof(DxfLayer) * capacity));
    if (!grown) return false;
    dxfLayers = grown;
    dxfLayerCapacity = capacity;
    return true;
}

bool dxiGrowLayers(int more) {
    if (dxfLayerCount + more <= dxfLayerCapacity) return true;
    return dxiReserveLayers(std::max(more, dxfLayerCount / 2 + 4));
}

void dxFreeDXFData() {
    if (dxfDrawing) {
        dxiFreeLists(dxfDrawing);
        delete dxfDrawing;
        dxfDrawing = nullptr;
    }
    while (dxfBlocks) {
        DxfBlock* n = dxfBlocks->next;
        dxiFreeLists(&dxfBlocks->lists);
        delete dxfBlocks;
        dxfBlocks = n;
    }
    dxiFreeLineTypes();
    std::free(dxfLayers);
    dxfLayers = nullptr;
    dxfLayerCount = dxfLayerCapacity = dxfFirstFileLayer = 0;
    styleNames.clear();
    styleNames.shrink_to_fit();
    dimStyleNames.clear();
    dimStyleNames.shrink_to_fit();
    forgetOpenSequence();
    repeated.clear();
}

bool dxDXFDrawingExists() { return dxfDrawing != nullptr; }

int dxiGetLayerInfo(const char* name, int* color, BYTE* lineType) {
    for (int i = std::max(dxfFirstFileLayer, 0); i < dxfLayerCount; ++i)
        if (std::strcmp(dxfLayers[i].name, name) == 0) {
            *color = dxfLayers[i].color;
            *lineType = dxfLayers[i].lineType;
            return i;
        }
    if (!dxiGrowLayers(1)) {
        gnOutOfMemory("dxiGetLayerInfo");
        return -1;
    }
    DxfLayer& l = dxfLayers[dxfLayerCount];
    l = DxfLayer{};
    copyName(l.name, name);
    l.color = 255;
    l.shown = 1;
    *color = 255;
    *lineType = 0;
    return dxfLayerCount++;
}

int dxiGetLineTypeIndex(const char* name) {
    for (int i = 0; i < dxfLineTypeCount; ++i)
        if (std::strcmp(dxfLineTypes[i].name, name) == 0) return i;
    return 0;
}

DxfBlock* dxiFindBlock(const char* name) {
    for (DxfBlock* b = dxfBlocks; b; b = b->next)
        if (std::strcmp(b->name, name) == 0) return b;
    return nullptr;
}

// ---- The read ---------------------------------------------------------------------------

bool dxReadDXFFile(const char* path) {
    lastMessage.clear();
    ReadState state;
    state.fileName = baseName(path ? path : "");
    rs = &state;
    {
        std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
        bool ok = f != nullptr;
        if (ok) {
            // The whole file goes into one block sized from the start, so
            // that a large drawing is not copied again as the text grows;
            // whatever the size did not foresee is appended after it.
            try {
                std::error_code ec;
                const std::uintmax_t size = std::filesystem::file_size(path, ec);
                std::size_t got = 0;
                if (!ec && size > 0 && size < (std::uintmax_t{1} << 40)) {
                    state.block.reset(new char[static_cast<std::size_t>(size)]);
                    got = std::fread(state.block.get(), 1, static_cast<std::size_t>(size), f);
                }
                char buffer[65536];
                std::size_t n;
                while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
                    if (state.block) {
                        state.grown.assign(state.block.get(), got);
                        state.block.reset();
                    }
                    state.grown.append(buffer, n);
                }
                ok = !std::ferror(f);
                state.data = state.block ? std::string_view(state.block.get(), got) : std::string_view(state.grown);
            } catch (const std::bad_alloc&) {
                std::fclose(f);
                gnOutOfMemory("dxReadDXFFile");
                fail("The DXF file is too large to be read.", false);
                lastMessage = state.message;
                rs = nullptr;
                return false;
            }
            std::fclose(f);
        }
        if (!ok) {
            fail("The DXF file could not be opened for reading.");
            lastMessage = state.message;
            rs = nullptr;
            return false;
        }
    }
    Snapshot snap;
    snap.hadDrawing = dxfDrawing != nullptr;
    if (dxfDrawing) snap.heads = *dxfDrawing;
    snap.blocks = dxfBlocks;
    snap.layerCount = dxfLayerCount;
    snap.firstFileLayer = dxfFirstFileLayer;
    snap.lineTypes = dxfLineTypes;
    snap.lineTypeCount = dxfLineTypeCount;
    // The old table stays aside until the read has succeeded.
    dxfLineTypes = nullptr;
    dxfLineTypeCount = 0;
    tablesRead = false;

    if (state.data.size() > 30000) {
        state.title = gnFormatText("Reading DXF File (%s)", state.fileName.c_str());
        state.progress = true;
        gnProgress(0.0, state.title.c_str(), 0);
    }
    dxfFirstFileLayer = dxfLayerCount;
    // A polyline an earlier file left open may have been freed since.
    forgetOpenSequence();
    // Missing groups take the last value of this file, never of an earlier one.
    gv = DxfGroupValues();
    resetGroupValues();
    std::fill(std::begin(paletteCache), std::end(paletteCache), -1);
    const bool ok = readSections();
    forgetOpenSequence();
    if (state.progress) gnProgress(1.0, state.title.c_str(), 2);
    if (!ok) {
        rollBack(snap);
        lastMessage = state.message;
        rs = nullptr;
        return false;
    }
    if (!tablesRead) {
        // No TABLES section: the earlier table stays.
        dxfLineTypes = snap.lineTypes;
        dxfLineTypeCount = snap.lineTypeCount;
    } else if (snap.lineTypes) {
        for (int i = 0; i < snap.lineTypeCount; ++i) std::free(snap.lineTypes[i].dashes);
        std::free(snap.lineTypes);
    }
    dxiSetUpLayerDisplayStyles();
    if (!state.skipped.empty()) {
        // Once a file: what was passed over, kind by kind.
        std::string kinds;
        for (const auto& [kind, count] : state.skipped)
            kinds += gnFormatText("%s%d %s", kinds.empty() ? "" : ", ", count, kind.c_str());
        gnMessage(mkWarning, gnFormatText("%s: these entities were not read and are not drawn: %s.",
                                          state.fileName.c_str(), kinds.c_str())
                                 .c_str());
    }
    if (!state.partial.empty()) {
        std::string kinds;
        for (const auto& [what, count] : state.partial)
            kinds += gnFormatText("%s%d %s", kinds.empty() ? "" : ", ", count, what.c_str());
        gnMessage(mkWarning,
                  gnFormatText("%s: these entities are drawn only in part: %s.", state.fileName.c_str(), kinds.c_str())
                      .c_str());
    }
    rs = nullptr;
    return true;
}

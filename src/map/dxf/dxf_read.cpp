// Reading an ASCII DXF file into the drawing's records.
//
// The whole file is taken into memory and cut into lines; a line keeps
// every character but its LF and a CR before it, so lines of any length
// and CR LF files read alike. A failed or cancelled read takes back what
// it added, so the drawing of earlier files is kept as it was.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "map/dxf/dxf.h"
#include "map/dxf/dxf_internal.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/status.h"

DxfDrawing* dxfDrawing = nullptr;
// Newest first, because dxiCreateBlock adds at the front; rollBack relies on that order.
DxfBlock* dxfBlocks = nullptr;
// Grown with realloc, so a pointer or reference into it holds only until a layer is added.
// Entities keep the index instead.
DxfLayer* dxfLayers = nullptr;
int dxfLayerCount = 0;
int dxfLayerCapacity = 0;
// Index of the first layer of the file being read. Layer names are looked up from here on, so
// equal names in two files give two layers.
int dxfFirstFileLayer = 0;
DxfLineType* dxfLineTypes = nullptr;
int dxfLineTypeCount = 0;
// Set while a BLOCKS section is read; targetLists then sends entities to the block instead of the
// drawing.
BYTE dxfInBlocks = 0;

namespace {

// ---- Group value slots ------------------------------------------------------------------

constexpr int kSlotCodes = 1080;

enum SlotType : BYTE { stNone = 0, stText, stReal, stInt };

// Tells how the value of a group code is parsed and which array keeps it. Codes with no slot yield
// stNone, and storeValue drops them, so a creator that needs another code must have it added here.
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

// Packs the two text ranges together: codes 1 to 9 take rows 0 to 8, and 1000 to 1009 take rows 9
// to 18. Valid only for codes that slotType calls stText.
int textSlot(int code) { return code < 1000 ? code - 1 : 9 + code - 1000; }

// The latest value of each group code. Reals and integers are indexed by the code itself, texts
// through textSlot. A value outlives its entity, while present tells whether the current entity
// gave it.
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
    // Looks into block or grown, so neither may change once this is set.
    std::string_view data;
    std::size_t pos = 0;
    long line = 0;  // number of the last line read
    std::string fileName;  // without its directory
    int code = 0;
    // Points into data and is replaced by the next readPair; whatever must last is copied out by
    // storeValue.
    std::string_view value;
    bool progress = false;
    // Percent steps already reported to the progress bar.
    int updates = 0;
    std::string title;
    bool cancelled = false;
    std::string message;
};

// Points at a local of dxReadDXFFile, so it is null except during a read, and the helpers below
// may run only then.
ReadState* rs = nullptr;
std::string lastMessage;

// The polyline that receives VERTEX entities. Its list owns it, so this pointer must be cleared
// whenever the lists are freed.
DxfPolyline* currentPolyline = nullptr;
DxfVertex* lastVertex = nullptr;
int vertexCount = 0;
bool polylineOpen = false;
DxfBlock* sectionBlock = nullptr;  // the block being filled in this BLOCKS section
std::vector<std::string> styleNames, dimStyleNames;
bool tablesRead = false;  // this file's TABLES section replaced the line types

bool nextLine(std::string_view* out) {
    const std::string_view d = rs->data;
    // A last line without LF still counts as a line, while an LF at the very end adds no empty one
    // after it.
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

// Reads leading digits and ignores the rest: " 12x" gives 12, and a text without digits gives 0.
int parseInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Clamping after every digit keeps v at most INT_MAX, so the next multiplication by ten
        // cannot overflow long long.
        if (v > INT_MAX) v = INT_MAX;  // keeps the sum bounded; such codes are unknown anyway
    }
    return static_cast<int>(negative ? -v : v);
}

double parseReal(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // std::from_chars accepts a minus sign but no plus, so a plus is stepped over here.
    if (i < s.size() && s[i] == '+') ++i;
    double v = 0.0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    // Infinite and undefined numbers would wreck extents and projections.
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

// Cuts names to kDxfNameSize - 1 bytes. Names read from the file pass through here, so two long
// names equal up to the cut count as the same name.
void copyName(char* dst, std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), kDxfNameSize - 1);
    std::memcpy(dst, s.data(), n);
    dst[n] = '\0';
}

// Tests only the beginning, so a keyword followed by blanks in the file still matches.
bool startsWith(std::string_view v, const char* name) {
    const std::size_t n = std::strlen(name);
    return v.size() >= n && v.compare(0, n, name) == 0;
}

// The first failure of a read: its message, shown with the file and line
// unless another report has already told the user.
void fail(const char* text, bool show = true) {
    // The first cause wins: a caller that fails as a result of it adds neither a second message
    // box nor a new text.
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
    // Only the code is parsed here. The value stays raw text, because its type depends on the
    // code.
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
    // Catches up one percent at a time. At fraction 0.375 the bar is called until updates reaches
    // 38, and then not again until the fraction passes 0.38.
    while (rs->updates < fraction * 100.0) {
        ++rs->updates;
        if (!gnProgress(fraction, rs->title.c_str(), 1)) {
            rs->progress = false;  // the bar has closed itself
            rs->cancelled = true;
            // Set directly instead of through fail, so the user who cancelled gets no error box,
            // yet dxiLastReadMessage can still tell the reason.
            rs->message = "Cancelled";
            return false;
        }
    }
    return true;
}

// Converts the current value into its slot. TABLES passes setPresent false because its entries
// read the slots directly and do not ask whether a group was given.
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
        // A negative colour in DXF marks a layer that is switched off; only the number is kept, so
        // -3 becomes 3. INT_MIN has no positive counterpart and becomes INT_MAX.
        if (code >= 60 && code <= 79 && gv.ints[62] < 0)
            gv.ints[62] = gv.ints[62] == INT_MIN ? INT_MAX : -gv.ints[62];
        break;
    case stNone:
        return;  // no slot: nothing reads it
    }
    if (setPresent) gv.present[code] = 1;
}

// Prepares the slots for the next entity. Clearing present makes real and intOr use their
// fallbacks, but most values stay, so last and text still give those of an earlier entity. Only
// groups whose absence has a meaning of its own get that default back here.
void resetGroupValues() {
    std::memset(gv.present, 0, sizeof gv.present);
    // An empty name makes fillCommon take the line type of the layer.
    gv.text[textSlot(6)][0] = '\0';
    gv.real[38] = 0.0;
    gv.real[39] = 0.0;
    // 256 means colour by layer; fillCommon tests for exactly this number.
    gv.ints[62] = 256;
    gv.real[210] = 0.0;
    gv.real[220] = 0.0;
    // With 210 and 220 at zero this gives the extrusion (0, 0, 1), the DXF default.
    gv.real[230] = 1.0;
}

const char* text(int code) { return gv.text[textSlot(code)]; }
// For groups whose absence means a fixed default. The fallback applies even when an earlier entity
// left a value in the slot.
double real(int code, double fallback) { return gv.present[code] ? gv.real[code] : fallback; }
// For groups that repeat the previous value when absent: an entity without group 30 takes the last
// 30 read from this file.
double last(int code) { return gv.real[code]; }
int intOr(int code, int fallback) { return gv.present[code] ? gv.ints[code] : fallback; }

// ---- Records ----------------------------------------------------------------------------

DxfLists* targetLists() {
    // Null means that there is no place for the entity: a BLOCKS section is being read and no
    // BLOCK has been created in it yet.
    if (!dxfInBlocks) return dxfDrawing;
    return sectionBlock ? &sectionBlock->lists : nullptr;
}

// The caller owns the record until pushFront links it. Null comes back after the failure has been
// reported.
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
    // Numbers outside the table are looked up each time; indexing the cache with them would go out
    // of bounds.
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
    // Makes the layer when this file has not named it yet, so an entity may use a layer that
    // TABLES did not list.
    const int layer = dxiGetLayerInfo(text(8), &layerColor, &layerLineType);
    if (layer < 0) {
        fail("Out of memory in dxiGetLayerInfo", false);  // the report has been shown
        return false;
    }
    r->layer = layer;
    // An entity colour of 5 stays 5, while 256 is replaced by the colour the layer has now; the
    // record does not follow later changes to the layer.
    r->color = gv.ints[62] != 256 ? gv.ints[62] : layerColor;
    r->paletteColor = paletteOf(r->color);
    // Decided at compile time, so the line type assignments are not compiled for DxfPoint.
    if constexpr (!std::is_same_v<R, DxfPoint>) {
        r->lineType = layerLineType;
        // An unknown name yields index 0, the first line type of the table.
        if (!keepLayerLineType && text(6)[0]) r->lineType = static_cast<BYTE>(dxiGetLineTypeIndex(text(6)));
    }
    r->thickness = gv.real[39];
    r->extrusion[0] = gv.real[210];
    r->extrusion[1] = gv.real[220];
    r->extrusion[2] = gv.real[230];
    return true;
}

// Needs the extrusion, so it must come after fillCommon.
template <class R>
void setAxes(R* r) {
    dxComputeArbitraryAxes(r->extrusion, r->xAxis, r->yAxis);
}

// Lists run newest first. The snapshot depends on this: the records of earlier files form the
// tail, starting at the old head.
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

// The pattern of the entity creators: allocate, copy the groups, let fillCommon do the shared
// part, and link last. A record that fails on the way is in no list yet, so it can simply be
// deleted. An entity that has no target is skipped and still counts as success.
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
    // The second end uses the codes of the first plus one: 11, 21 and 31.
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
    // Keeps the end at or after the start when the arc crosses zero: 350 to 10 degrees becomes 350
    // to 370, a sweep of 20.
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
            // Corner i uses the codes 10 + i, 20 + i and 30 + i; the y of the third corner (i = 2,
            // a = 1) is code 22.
            const int code = 10 + i + 10 * a;
            corner[i][a] = last(code);
            // Checked for each coordinate, because last would otherwise supply the fourth corner
            // of an earlier entity. A missing 13 takes 12, a missing 23 takes 22.
            if (i == 3 && fourthFromThird && !gv.present[code]) corner[3][a] = last(12 + 10 * a);
        }
}

// Solids and traces share a record type and differ in the list they join and in the rule for a
// missing fourth corner.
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
    // The slot has exactly this size and is terminated by copyName, so the whole row can be
    // copied.
    std::memcpy(r->text, text(1), kDxfNameSize);
    // Defaults instead of last, so a rotated or stretched text does not pass its angle or width on
    // to the next one.
    r->rotation = real(50, 0.0);
    r->xScale = real(41, 1.0);
    // A text keeps the line type of its layer even when group 6 names another.
    if (!fillCommon(r, true)) return delete r, false;
    setAxes(r);
    pushFront(lists->texts, r);
    return true;
}

// Puts a block in front of dxfBlocks and makes it the target of the entities that follow in the
// BLOCKS section. It takes no layer or colour, so fillCommon is not called.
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
    // An absent scale means 1, so an insert that gives no scales keeps the block's size.
    r->xScale = real(41, 1.0), r->yScale = real(42, 1.0), r->zScale = real(43, 1.0);
    r->rotation = real(50, 0.0);
    r->columnCount = intOr(70, 0);
    r->rowCount = intOr(71, 0);
    r->columnSpacing = real(44, 0.0);
    r->rowSpacing = real(45, 0.0);
    if (!fillCommon(r)) return delete r, false;
    setAxes(r);
    pushFront(lists->inserts, r);
    return true;
}

}  // namespace

// Reduces group 70 to the bits the records keep. 129 loses the 128 and becomes 1, a closed
// polyline; 53 (32 + 16 + 4 + 1) becomes 49, a mesh closed both ways.
BYTE dxiPolylineFlags(int value) {
    int flags = value & 0xFF;
    if (flags > 128) flags -= 128;
    // Meshes keep their closings (1 in M, 32 in N) with the mesh bit.
    if (value > 16 && value < 128) flags = 16 | (value & 1) | (value & 32);
    return static_cast<BYTE>(flags);
}

namespace {

// Links the polyline before its vertices are known. They arrive as entities of their own and are
// added through currentPolyline until SEQEND.
bool dxiCreatePolyline() {
    DXF_TARGET_OR_SKIP();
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

// Call only while a polyline is open, since currentPolyline is used unchecked; finishEntity tests
// this first.
bool dxiCreateVertex() {
    auto* v = allocRecord<DxfVertex>("dxiCreateVertex");
    if (!v) return false;
    v->x = last(10), v->y = last(20), v->z = last(30);
    v->flags = intOr(70, 0);
    // A vertex without widths of its own takes those of its polyline.
    v->startWidth = real(40, currentPolyline->startWidth);
    v->endWidth = real(41, currentPolyline->endWidth);
    v->bulge = real(42, 0.0);
    v->tangent = real(50, 0.0);
    v->extrusion[0] = real(210, 0.0);
    v->extrusion[1] = real(220, 0.0);
    v->extrusion[2] = real(230, 1.0);
    dxComputeArbitraryAxes(v->extrusion, v->xAxis, v->yAxis);
    // Appended at the end, unlike the entity lists, because the order of the vertices is the shape
    // of the polyline.
    if (lastVertex)
        lastVertex->next = v;
    else
        currentPolyline->vertices = v;
    lastVertex = v;
    ++vertexCount;
    return true;
}

void endPolyline() {
    if (!polylineOpen) return;  // the end of an insert's attributes
    // A closed polyline has a segment back to its first vertex: four vertices make 4 segments
    // closed and 3 open. The max keeps an empty open one at 0 instead of -1.
    currentPolyline->segmentCount = (currentPolyline->flags & 1) ? vertexCount : std::max(vertexCount - 1, 0);
    vertexCount = 0;
    polylineOpen = false;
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
    // A creator returns true both for a stored and for a skipped entity; false ends the whole
    // read.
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
    case dxkSeqEnd: endPolyline(); return true;
    // Known names without a record here. Returning with reset set drops their groups, so these do
    // not leak into the next entity.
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
// Searched from the top by prefix. No name here begins with another, so the order is free; a
// longer name that extends one of these would have to stand before it.
const EntityName kEntityNames[] = {
    {"POINT", dxkPoint},       {"LINE", dxkLine},         {"CIRCLE", dxkCircle},   {"ARC", dxkArc},
    {"TRACE", dxkTrace},       {"SOLID", dxkSolid},       {"TEXT", dxkText},       {"BLOCK", dxkBlock},
    {"ENDBLK", dxkEndBlk},     {"INSERT", dxkInsert},     {"ATTDEF", dxkAttDef},   {"ATTRIB", dxkAttrib},
    {"POLYLINE", dxkPolyline}, {"VERTEX", dxkVertex},     {"SEQEND", dxkSeqEnd},   {"3DFACE", dxk3DFace},
    {"VIEWPORT", dxkViewport}, {"DIMENSION", dxkDimension},
};

// Reads BLOCKS, ENTITIES or OBJECTS. The groups of an entity follow its name, so the entity is
// created when the next group 0 arrives: in LINE, its coordinates, CIRCLE, the line is made on
// reading CIRCLE.
bool dxiReadEntitySection() {
    int pending = dxkNone;
    resetGroupValues();
    sectionBlock = nullptr;
    // A BLOCKS section creates the drawing too. If the read fails, rollBack removes a drawing that
    // was not there before.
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
            // The pending entity comes first, so the last one before ENDSEC is created as well.
            if (!finishEntity(pending, &reset)) {
                dxiInitDXFDrawing();
                return false;
            }
            if (reset) resetGroupValues();
            // The marker is accepted only between sections, in readSections; here it means that
            // ENDSEC is missing.
            if (startsWith(rs->value, "EOF")) {
                fail("Abnormal file termination.");
                return false;
            }
            if (startsWith(rs->value, "ENDSEC")) return true;
            pending = dxkNone;
            for (const EntityName& e : kEntityNames)
                if (startsWith(rs->value, e.name)) {
                    pending = e.kind;
                    break;
                }
        } else if (rs->code != 999) {
            // 999 is a DXF comment and stores nothing.
            storeValue(rs->code, true);
        }
        if (!updateProgress()) return false;
    }
}

bool dxiSkipHeader() {
    for (;;) {
        if (readPair() < 0) return false;
        // Any group 0 ends the header, since its variables use other codes; the ENDSEC is used up
        // by this.
        if (rs->code == 0) return true;
        if (!updateProgress()) return false;
    }
}

// A section the drawing does not use, up to its group 0 "ENDSEC".
bool skipSection() {
    for (;;) {
        if (readPair() < 0) return false;
        // Other groups 0 are passed over, because these sections hold entries that begin with one.
        if (rs->code == 0 && startsWith(rs->value, "ENDSEC")) return true;
        if (!updateProgress()) return false;
    }
}

// ---- TABLES -----------------------------------------------------------------------------

// Line types of the section being read; they replace the table at its end.
bool appendLineType(std::vector<DxfLineType>& types, const std::vector<double>& dashes) {
    DxfLineType t{};
    std::memcpy(t.name, text(2), kDxfNameSize);
    // The count the file announces in group 73; storedDashes holds how many were really read.
    // Loops over dashes must go by storedDashes.
    t.dashCount = gv.ints[73];
    t.storedDashes = 0;
    t.dashes = nullptr;
    if (!dashes.empty()) {
        // Allocated with malloc because the table is released with std::free.
        t.dashes = static_cast<double*>(std::malloc(dashes.size() * sizeof(double)));
        if (!t.dashes) {
            fail("Memory allocation error");
            return false;
        }
        std::copy(dashes.begin(), dashes.end(), t.dashes);
        t.storedDashes = static_cast<int>(dashes.size());
    }
    // Copies the dashes pointer, which passes ownership to the vector entry.
    types.push_back(t);
    return true;
}

// Writes straight into dxfLayers, while line types wait in a vector. After a failed read the added
// layers vanish when rollBack lowers the count.
bool appendLayer(const std::vector<DxfLineType>& types) {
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
    int index = -1;
    // Searches the line types collected so far, as dxfLineTypes is still empty. The index stays
    // right because the vector is later copied in the same order.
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
    // Raised last, so the count covers only finished layers.
    ++dxfLayerCount;
    return true;
}

// For failed reads only; once the entries have been copied to dxfLineTypes, their dashes belong to
// that table.
void freeLineTypeVector(std::vector<DxfLineType>& types) {
    for (DxfLineType& t : types) std::free(t.dashes);
    types.clear();
}

// Collects the line types in a local vector and installs them only after ENDSEC, while layers and
// style names are added as they come. As with entities, an entry is finished when the next group 0
// arrives.
bool dxiReadTables() {
    std::vector<DxfLineType> types;
    std::vector<double> dashes;
    styleNames.clear();
    dimStyleNames.clear();
    int pending = dxkNone;
    bool awaitingCount = false, reserveNext = false;
    int announced = 0;
    bool ok = true, ended = false;
    auto finishEntry = [&]() -> bool {
        switch (pending) {
        case dxkLType: return appendLineType(types, dashes);
        case dxkLayer: return appendLayer(types);
        case dxkStyle: styleNames.emplace_back(text(2)); return true;
        case dxkDimStyle: dimStyleNames.emplace_back(text(2)); return true;
        // Nothing is pending after TABLE, an unknown entry or the start of the section.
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
                // Each line type starts with no dashes, or it would inherit those of the one
                // before.
                dashes.clear();
            } else if (startsWith(rs->value, "LAYER")) {
                next = dxkLayer;
            } else if (startsWith(rs->value, "STYLE")) {
                next = dxkStyle;
            } else if (startsWith(rs->value, "ENDSEC")) {
                ended = true;
            }
            // The count is read before the kind of the table is known, so the reservation waits
            // for the first entry that shows it.
            if (next != dxkNone && reserveNext) {
                // The announced count is only a hint: a hostile one must
                // not make a huge allocation.
                const int room = std::clamp(announced, 0, 1024);
                // Room is between 0 and 1024: an announced -5 reserves nothing and 50000 reserves
                // 1024. Longer tables still grow entry by entry.
                if (next == dxkLType) types.reserve(room);
                if (next == dxkLayer && !dxiReserveLayers(room)) {
                    fail("Memory allocation error");
                    ok = false;
                }
                reserveNext = false;
            }
            pending = next;
        } else if (rs->code == 49) {
            // Group 49 repeats within a line type, and a slot would keep only its last value, so
            // the dashes are collected in order.
            if (pending == dxkLType) dashes.push_back(parseReal(rs->value));
        } else if (rs->code != 999) {
            storeValue(rs->code, false);
            // Only the first group 70 after TABLE is the entry count; later ones are flags of the
            // entries.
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
    // dxReadDXFFile has set the earlier table aside, so this does not free it.
    dxiFreeLineTypes();
    // Set even when the section had no line types; the earlier table is then dropped rather than
    // restored.
    tablesRead = true;
    if (!types.empty()) {
        dxfLineTypes = static_cast<DxfLineType*>(std::malloc(types.size() * sizeof(DxfLineType)));
        if (!dxfLineTypes) {
            freeLineTypeVector(types);
            fail("Memory allocation error");
            return false;
        }
        // Hands the dash arrays over to the table. The vector goes away without freeing them.
        std::copy(types.begin(), types.end(), dxfLineTypes);
        dxfLineTypeCount = static_cast<int>(types.size());
    }
    return true;
}

// ---- Taking back a failed read ----------------------------------------------------------

struct Snapshot {
    // With false here the list heads below mean nothing, and rollBack deletes the drawing
    // altogether.
    bool hadDrawing = false;
    // Only the head pointers are kept, not copies of the records.
    DxfLists heads{};
    DxfBlock* blocks = nullptr;
    int layerCount = 0;
    int firstFileLayer = 0;
    // Owns the earlier table while the read runs, because dxfLineTypes is emptied meanwhile.
    DxfLineType* lineTypes = nullptr;
    int lineTypeCount = 0;
};

// Frees from the front until keep is the head again: with c, b, a and keep at b, only c goes. A
// null keep empties the list.
template <class R>
void freeNewer(R*& head, R* keep) {
    while (head && head != keep) {
        R* n = head->next;
        dxiFreeRecord(head);
        head = n;
    }
}

// Undoes a failed read from the snapshot. The polyline and block pointers are cleared first, as
// they may point to records freed below.
void rollBack(const Snapshot& s) {
    currentPolyline = nullptr;
    lastVertex = nullptr;
    polylineOpen = false;
    vertexCount = 0;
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
    // Newer blocks stand in front, so freeing stops at the block that was first before the read.
    while (dxfBlocks && dxfBlocks != s.blocks) {
        DxfBlock* n = dxfBlocks->next;
        dxiFreeLists(&dxfBlocks->lists);
        delete dxfBlocks;
        dxfBlocks = n;
    }
    // Lowering the count is enough: layers own no further memory, and the spare array room is used
    // by the next read.
    dxfLayerCount = std::min(dxfLayerCount, s.layerCount);
    dxfFirstFileLayer = s.firstFileLayer;
    // Frees what this read installed before the earlier table is put back; the other order would
    // lose one table and free the wrong one.
    dxiFreeLineTypes();
    dxfLineTypes = s.lineTypes;
    dxfLineTypeCount = s.lineTypeCount;
}

bool readSections() {
    bool atSectionStart = false;
    // Indexed like kSections; a known section that comes twice stops the read.
    bool seen[6] = {};
    static const char* const kSections[6] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
    for (;;) {
        if (readPair() < 0) return false;
        switch (rs->code) {
        case 0:
            // The only successful way out of the loop.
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
                    // Index 3 is BLOCKS; ENTITIES and OBJECTS put their entities into the drawing.
                    dxfInBlocks = which == 3;
                    ok = dxiReadEntitySection();
                    // Cleared before ok is tested, so a failed section does not leave it set for
                    // the next read.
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

// Accepts both kinds of separator: "maps\old/a.dxf" gives "a.dxf". A path without one is returned
// whole.
std::string baseName(const char* path) {
    std::string p(path);
    const std::size_t s = p.find_last_of("/\\");
    return s == std::string::npos ? p : p.substr(s + 1);
}

}  // namespace

// ---- Records, freeing and lookups -------------------------------------------------------

void dxiFreeRecord(DxfPolyline* p) {
    // The vertices belong to the polyline and go with it; next is read before its vertex is
    // deleted.
    for (DxfVertex* v = p->vertices; v;) {
        DxfVertex* n = v->next;
        delete v;
        v = n;
    }
    delete p;
}

// Leaves head null, so the list can be filled again at once.
template <class R>
static void freeList(R*& head) {
    while (head) {
        R* n = head->next;
        dxiFreeRecord(head);
        head = n;
    }
}

// Empties the lists but not their holder, which may be the drawing or a block and is deleted by
// the caller.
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

// Makes an empty drawing or empties the one there is. False only when a new one cannot be
// allocated.
bool dxiInitDXFDrawing() {
    if (!dxfDrawing) {
        dxfDrawing = new (std::nothrow) DxfDrawing();
        return dxfDrawing != nullptr;
    }
    dxiFreeLists(dxfDrawing);
    currentPolyline = nullptr;
    lastVertex = nullptr;
    polylineOpen = false;
    return true;
}

// Leaves a null table with count 0, so a second call does nothing.
void dxiFreeLineTypes() {
    for (int i = 0; i < dxfLineTypeCount; ++i) std::free(dxfLineTypes[i].dashes);
    std::free(dxfLineTypes);
    dxfLineTypes = nullptr;
    dxfLineTypeCount = 0;
}

// Makes room for this many layers beyond the present count. On failure realloc leaves the old
// array as it was, so the layers are still usable.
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
    // Grows by half and a bit more, so adding layers singly does not reallocate each time: a full
    // array of 10 gets room for 19.
    return dxiReserveLayers(std::max(more, dxfLayerCount / 2 + 4));
}

// Releases everything the reads have built up, with layers and line types, and returns the globals
// to their initial state. Not for use during a read, which holds pointers into this data.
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
    currentPolyline = nullptr;
    lastVertex = nullptr;
    polylineOpen = false;
    vertexCount = 0;
}

bool dxDXFDrawingExists() { return dxfDrawing != nullptr; }

// Returns the index of the layer, adding one when the file has not defined it, or -1 when memory
// runs out. With 5 layers left by earlier files, the search starts at index 5.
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
    // The reference is taken after growing, since growing may move the array.
    DxfLayer& l = dxfLayers[dxfLayerCount];
    l = DxfLayer{};
    copyName(l.name, name);
    l.color = 255;
    *color = 255;
    *lineType = 0;
    // Returns the index of the new layer and then counts it.
    return dxfLayerCount++;
}

// The result 0 stands for the first line type and also for an unknown name, so callers cannot tell
// them apart.
int dxiGetLineTypeIndex(const char* name) {
    for (int i = 0; i < dxfLineTypeCount; ++i)
        if (std::strcmp(dxfLineTypes[i].name, name) == 0) return i;
    return 0;
}

// The list runs newest first, so of several blocks with one name the one read last is found.
DxfBlock* dxiFindBlock(const char* name) {
    for (DxfBlock* b = dxfBlocks; b; b = b->next)
        if (std::strcmp(b->name, name) == 0) return b;
    return nullptr;
}

// Empty after a successful read. The pointer may become invalid with the next read, so copy the
// text to keep it.
const char* dxiLastReadMessage() { return lastMessage.c_str(); }

// ---- The read ---------------------------------------------------------------------------

bool dxReadDXFFile(const char* path) {
    // Loads the file, takes a snapshot, reads the sections, and then either keeps the result or
    // rolls it back. Each return clears rs, because state ends with this function.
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
                // A size that is unknown, zero or 2^40 and above gets no block; the loop below
                // then reads the file piece by piece.
                if (!ec && size > 0 && size < (std::uintmax_t{1} << 40)) {
                    state.block.reset(new char[static_cast<std::size_t>(size)]);
                    // May deliver less than size if the file has shrunk; data covers only the
                    // bytes counted in got.
                    got = std::fread(state.block.get(), 1, static_cast<std::size_t>(size), f);
                }
                char buffer[65536];
                std::size_t n;
                while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
                    // Runs at most once: the first surplus bytes move the block into grown, and
                    // later pieces are just appended.
                    if (state.block) {
                        state.grown.assign(state.block.get(), got);
                        state.block.reset();
                    }
                    state.grown.append(buffer, n);
                }
                ok = !std::ferror(f);
                // Set only after reading has finished, since an append could move the text.
                state.data = state.block ? std::string_view(state.block.get(), got) : std::string_view(state.grown);
            } catch (const std::bad_alloc&) {
                std::fclose(f);
                gnOutOfMemory("dxReadDXFFile");
                // The box has been shown by gnOutOfMemory; this call only records the message for
                // dxiLastReadMessage.
                fail("The DXF file is too large to be read.", false);
                lastMessage = state.message;
                rs = nullptr;
                return false;
            }
            std::fclose(f);
        }
        if (!ok) {
            // Covers a null path, a failed open and a read error alike.
            fail("The DXF file could not be opened for reading.");
            lastMessage = state.message;
            rs = nullptr;
            return false;
        }
    }
    // Taken before anything is changed, and the section readers change the globals directly.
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

    // Smaller files are read without a progress bar; progress stays false and updateProgress
    // returns at once.
    if (state.data.size() > 30000) {
        state.title = gnFormatText("Reading DXF File (%s)", state.fileName.c_str());
        state.progress = true;
        gnProgress(0.0, state.title.c_str(), 0);
    }
    // Must be set before the sections are read, so that their layer lookups start behind the
    // layers of earlier files.
    dxfFirstFileLayer = dxfLayerCount;
    // Missing groups take the last value of this file, never of an earlier one.
    gv = DxfGroupValues();
    resetGroupValues();
    // -1 marks a number not looked up yet.
    std::fill(std::begin(paletteCache), std::end(paletteCache), -1);
    const bool ok = readSections();
    // Closes the bar after success or failure; after a cancel progress is already false, so it is
    // not closed twice.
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
        // The file brought its own table, so the earlier one, held only by the snapshot, is freed
        // with its dashes.
        for (int i = 0; i < snap.lineTypeCount; ++i) std::free(snap.lineTypes[i].dashes);
        std::free(snap.lineTypes);
    }
    // Runs over the whole array, so layers of earlier files that were hidden are shown again as
    // well.
    for (int i = 0; i < dxfLayerCount; ++i) dxfLayers[i].shown = 1;
    dxiSetUpLayerDisplayStyles();
    rs = nullptr;
    return true;
}

// Recording DCs: every state change and drawing call on a metafile DC is
// kept as a record (with copies of the objects, regions, pixels and texts it
// uses) and replayed through the same calls into the DC it is played on.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_internal.h"

namespace gdi {

enum class MetaOp : std::uint16_t {
    SaveDC = 1,
    RestoreDC,
    SelectObject,
    SelectPalette,
    RealizePalette,
    SetBkColor,
    SetTextColor,
    SetBkMode,
    SetTextAlign,
    SetROP2,
    SetPolyFillMode,
    SetStretchBltMode,
    SetTextCharacterExtra,
    SetBrushOrgEx,
    SetMapMode,
    SetWindowExtEx,
    SetViewportExtEx,
    SetWindowOrgEx,
    SetViewportOrgEx,
    SelectClipRgn,
    IntersectClipRect,
    ExcludeClipRect,
    OffsetClipRgn,
    MoveToEx,
    LineTo,
    Polyline,
    PolylineTo,
    Polygon,
    PolyPolygon,
    Rectangle,
    RoundRect,
    Ellipse,
    Arc,
    Pie,
    Chord,
    FillRect,
    FrameRect,
    InvertRect,
    SetPixel,
    PatBlt,
    StretchBlt,  // source pixels copied into the record
    TextOut,
    ExtTextOut,
    DrawText,
    TabbedTextOut,
    FillRgn,
    FrameRgn,
    InvertRgn,
    PaintRgn,
};

// One object as the record needs to make it again on playback.
struct MetaObject {
    Kind kind = Kind::Pen;
    int stockIndex = -1;  // a stock object is selected as itself
    Pen pen;
    Brush brush;
    Font font;
    Palette palette;
};

struct MetaRecord {
    MetaOp op;
    std::vector<std::int32_t> a;
    std::vector<std::int32_t> extra;  // character spacing, tab stops, polygon counts
    std::string text;
    std::shared_ptr<const MetaObject> obj;   // SelectObject, brush arguments
    std::shared_ptr<const Region> rgn;       // regions; null clip for SelectClipRgn(null)
    std::shared_ptr<const platform::Surface> pixels;  // StretchBlt source
    int srcBpp = 32;
    COLORREF srcBk = 0x00FFFFFF;  // source DC's background (monochrome conversion)
    COLORREF srcText = 0;
};

struct MetaRecorder {
    bool enhanced = false;
    std::vector<MetaRecord> records;
    RECT frame{0, 0, 0, 0};  // enhanced: picture frame in 0.01 mm; empty if not given
    bool haveBounds = false;
    RECT bounds{0, 0, 0, 0};  // device pixels of the recording DC touched
    int refDpiX = 96, refDpiY = 96;
    std::string description;
};

inline bool recording(const PlatformDC* dc) { return dc && dc->rec != nullptr; }

// Each does nothing unless the DC records.
void metaRecord(PlatformDC* dc, MetaOp op, std::initializer_list<std::int32_t> args);
void metaRecordPoints(PlatformDC* dc, MetaOp op, const POINT* pts, int count, const INT* counts = nullptr,
                      int polys = 0);
void metaRecordText(PlatformDC* dc, MetaOp op, std::initializer_list<std::int32_t> args, const char* text,
                    std::size_t len, const INT* extra = nullptr, std::size_t extraCount = 0);
void metaRecordSelect(PlatformDC* dc, const PlatformGdiObject* o);
void metaRecordBrushOp(PlatformDC* dc, MetaOp op, std::initializer_list<std::int32_t> args, const Brush* b,
                       const Region* rgn = nullptr);
void metaRecordClip(PlatformDC* dc, const Region* rgn);
void metaRecordBlit(PlatformDC* dc, std::initializer_list<std::int32_t> args, platform::Surface pixels, int bpp,
                    COLORREF bk, COLORREF text);
// Grows the bounds of what the recording touched (logical points).
void metaTouch(PlatformDC* dc, int x0, int y0, int x1, int y1);

}  // namespace gdi

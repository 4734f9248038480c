// Metafiles: recording DCs and playback. Both kinds live in memory; an
// enhanced metafile also knows its picture frame and plays scaled into a
// rectangle, a normal one plays through the caller's mapping mode.
#include "platform/gdi/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

// Turns drawing calls made on a recording DC into a list of MetaRecords and later replays that
// list through the ordinary drawing calls. The metaRecord functions return at once unless the DC
// is recording, and otherwise append to its recorder; metaTouch grows the bounds kept beside the
// records. Closing moves the recorder into a PlatformMetaFile, enters it in a registry shared by
// both kinds, and deletes the DC. Records hold descriptions of pens, brushes, fonts and palettes
// instead of handles, so the originals may be deleted before playback. Playback needs a SaveDC
// first, because playAll ends with the matching RestoreDC and then deletes the objects it built.
struct PlatformMetaFile {
    gdi::MetaRecorder data;
};

namespace gdi {

namespace {

// Addresses of the live metafiles, normal and enhanced in one set. A handle is the address itself,
// so closing and copying must insert here and deleting must erase. The set is built on first use
// and takes no lock of its own.
std::unordered_set<const void*>& metafiles() {
    static std::unordered_set<const void*> set;
    return set;
}

// Looks the address up before reading through it, so a null or deleted handle gives null without
// its memory being touched. The kind must match too: a normal metafile handed to an enhanced call
// is refused.
PlatformMetaFile* liveMeta(const void* h, bool enhanced) {
    if (!h) return nullptr;
    auto it = metafiles().find(h);
    if (it == metafiles().end()) return nullptr;
    auto* mf = static_cast<PlatformMetaFile*>(const_cast<void*>(*it));
    return mf->data.enhanced == enhanced ? mf : nullptr;
}

// Does not check for a recorder, so callers test recording(dc) first. The returned reference
// points into the vector and holds good until the next record is appended; fill the record in
// before adding another.
MetaRecord& add(PlatformDC* dc, MetaOp op, std::initializer_list<std::int32_t> args) {
    dc->rec->records.push_back(MetaRecord{op, std::vector<std::int32_t>(args), {}, {}, {}, {}, {}, 32, 0x00FFFFFF, 0});
    return dc->rec->records.back();
}

// Copies out what makeObject needs to rebuild the object. The record then keeps the state at this
// moment: later changes to the object, or its deletion, do not reach it.
std::shared_ptr<const MetaObject> describe(const PlatformGdiObject* o) {
    auto d = std::make_shared<MetaObject>();
    d->kind = o->kind;
    if (o->stock) {
        // Stock objects are found by comparing handles, since the object itself does not store its
        // index. Playback then asks for the stock object of that index and builds nothing.
        for (int i = 0; i <= DEFAULT_GUI_FONT; ++i)
            if (GetStockObject(i) == o) d->stockIndex = i;
    }
    switch (o->kind) {
        case Kind::Pen: {
            auto* p = static_cast<const Pen*>(o);
            d->pen.style = p->style, d->pen.width = p->width, d->pen.color = p->color;
            break;
        }
        case Kind::Brush: {
            auto* b = static_cast<const Brush*>(o);
            d->brush.style = b->style, d->brush.color = b->color, d->brush.hatch = b->hatch;
            d->brush.pattern = b->pattern, d->brush.monoPattern = b->monoPattern;
            break;
        }
        case Kind::Font: d->font.lf = static_cast<const Font*>(o)->lf; break;
        case Kind::Palette: d->palette.entries = static_cast<const Palette*>(o)->entries; break;
        // Bitmaps and regions get their kind noted and nothing more; makeObject returns null for
        // them. Blit pixels and clip regions travel in their own record fields.
        default: break;
    }
    return d;
}

}  // namespace

// Extends the picture's bounds, in device pixels of the recording DC, by a rectangle in logical
// units. pictureRect falls back on these bounds when no usable frame was given.
void metaTouch(PlatformDC* dc, int x0, int y0, int x1, int y1) {
    if (!recording(dc)) return;
    const Mapping m = mapping(dc);
    const POINT a = toDevice(m, x0, y0), b = toDevice(m, x1, y1);
    // The corners are put in order because they may arrive swapped or a mapping may flip an axis:
    // device points (10, 5) and (2, 9) become 2, 5, 10, 9.
    RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    MetaRecorder& rec = *dc->rec;
    // The first rectangle is taken as it is. Merging it with the initial bounds instead could
    // stretch the picture to a point where nothing was drawn.
    if (!rec.haveBounds) {
        rec.bounds = r;
        rec.haveBounds = true;
    } else {
        rec.bounds.left = std::min(rec.bounds.left, r.left);
        rec.bounds.top = std::min(rec.bounds.top, r.top);
        rec.bounds.right = std::max(rec.bounds.right, r.right);
        rec.bounds.bottom = std::max(rec.bounds.bottom, r.bottom);
    }
}

// Stores the arguments alone. The bounds are not touched here, so a call that draws has to report
// its extent through metaTouch as well.
void metaRecord(PlatformDC* dc, MetaOp op, std::initializer_list<std::int32_t> args) {
    if (recording(dc)) add(dc, op, args);
}

// Stores the points flat as x, y, x, y, which points() undoes at playback. The reference r
// outlives the loop because metaTouch changes the bounds and adds no records.
void metaRecordPoints(PlatformDC* dc, MetaOp op, const POINT* pts, int count, const INT* counts, int polys) {
    if (!recording(dc)) return;
    MetaRecord& r = add(dc, op, {});
    for (int i = 0; i < count; ++i) {
        r.a.push_back(pts[i].x);
        r.a.push_back(pts[i].y);
        // A point counts as one unit wide and high, so that in the text mapping even a single
        // point has an area. addSat keeps a coordinate of 0x7FFFFFFF from overflowing.
        metaTouch(dc, pts[i].x, pts[i].y, addSat(pts[i].x, 1), addSat(pts[i].y, 1));
    }
    // Points per polygon; their sum has to equal count, or playback skips the record.
    if (counts) r.extra.assign(counts, counts + polys);
}

// The text is stored by length, so it needs no terminating NUL and may contain some. The extra
// values are read at playback as character spacing for ExtTextOut and as tab stops for
// TabbedTextOut.
void metaRecordText(PlatformDC* dc, MetaOp op, std::initializer_list<std::int32_t> args, const char* text,
                    std::size_t len, const INT* extra, std::size_t extraCount) {
    if (!recording(dc)) return;
    MetaRecord& r = add(dc, op, args);
    if (text) r.text.assign(text, len);
    if (extra) r.extra.assign(extra, extra + extraCount);
}

// Palettes get an op of their own because they are played through SelectPalette, not SelectObject.
// A null object records nothing.
void metaRecordSelect(PlatformDC* dc, const PlatformGdiObject* o) {
    if (!recording(dc) || !o) return;
    MetaRecord& r = add(dc, o->kind == Kind::Palette ? MetaOp::SelectPalette : MetaOp::SelectObject, {});
    r.obj = describe(o);
}

// Brush and region are both optional and are copied into the record. Playback skips a fill or
// frame record that lacks its brush, and a region record that lacks its region.
void metaRecordBrushOp(PlatformDC* dc, MetaOp op, std::initializer_list<std::int32_t> args, const Brush* b,
                       const Region* rgn) {
    if (!recording(dc)) return;
    MetaRecord& r = add(dc, op, args);
    if (b) r.obj = describe(b);
    if (rgn) r.rgn = std::make_shared<Region>(*rgn);
}

// A null region is still recorded: playback reads the absence of one as removing the clip.
void metaRecordClip(PlatformDC* dc, const Region* rgn) {
    if (!recording(dc)) return;
    MetaRecord& r = add(dc, MetaOp::SelectClipRgn, {});
    if (rgn) r.rgn = std::make_shared<Region>(*rgn);
}

// Takes the pixels by value and moves them into shared storage, so later drawing on the source
// does not alter the record.
void metaRecordBlit(PlatformDC* dc, std::initializer_list<std::int32_t> args, platform::Surface pixels, int bpp,
                    COLORREF bk, COLORREF text) {
    if (!recording(dc)) return;
    MetaRecord& r = add(dc, MetaOp::StretchBlt, args);
    // Slots refer to the system palette as it was while recording. By playback it may hold other
    // colours, so the RGB pixels alone are kept.
    pixels.paletteSlots.clear();
    r.pixels = std::make_shared<platform::Surface>(std::move(pixels));
    r.srcBpp = bpp;
    r.srcBk = bk;
    r.srcText = text;
}

void playBlit(PlatformDC* dst, const MetaRecord& r);  // bitmap.cpp

namespace {

// Builds a new object from a description, or returns the stock one. The caller must delete the
// result unless it is stock or null.
HGDIOBJ makeObject(const MetaObject& o) {
    if (o.stockIndex >= 0) return GetStockObject(o.stockIndex);
    switch (o.kind) {
        case Kind::Pen: return CreatePen(o.pen.style, o.pen.width, o.pen.color);
        case Kind::Brush: {
            // CreateBrushIndirect would want a bitmap handle for a pattern, but the description
            // holds the pixels themselves. The brush is therefore built by hand and registered,
            // since liveBrush finds registered objects alone.
            if (o.brush.style == BS_PATTERN) {
                auto* b = new Brush;
                b->style = BS_PATTERN;
                b->pattern = o.brush.pattern;
                b->monoPattern = o.brush.monoPattern;
                registerObject(b);
                return b;
            }
            LOGBRUSH lb;
            lb.lbStyle = o.brush.style;
            lb.lbColor = o.brush.color;
            lb.lbHatch = static_cast<ULONG_PTR>(o.brush.hatch);
            return CreateBrushIndirect(&lb);
        }
        case Kind::Font: return CreateFontIndirectA(&o.font.lf);
        case Kind::Palette: {
            if (o.palette.entries.empty()) return nullptr;
            auto* p = new Palette;
            p->entries = o.palette.entries;
            registerObject(p);
            return p;
        }
        default: return nullptr;
    }
}

// Undoes the flat layout of metaRecordPoints. An odd value at the end is dropped: five values give
// two points.
std::vector<POINT> points(const std::vector<std::int32_t>& a) {
    std::vector<POINT> p(a.size() / 2);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = {a[2 * i], a[2 * i + 1]};
    return p;
}

// Replays records one at a time on a single DC. The selected objects it builds are gathered in
// made and outlive the whole run, because the DC or one of its saved states may still hold them.
struct Player {
    HDC dc;
    std::vector<HGDIOBJ> made;

    // Notes an object for deletion after playback and passes it through. Stock objects are left
    // out because playback does not own them.
    HGDIOBJ keep(HGDIOBJ o) {
        if (o && !static_cast<PlatformGdiObject*>(o)->stock) made.push_back(o);
        return o;
    }

    void play(const MetaRecord& r) {
        const auto& a = r.a;
        // Guards the indexing below: a record with too few arguments is skipped instead of read
        // past its end.
        auto need = [&](std::size_t n) { return a.size() >= n; };
        switch (r.op) {
            case MetaOp::SaveDC: SaveDC(dc); break;
            case MetaOp::RestoreDC:
                if (need(1)) RestoreDC(dc, a[0]);
                break;
            case MetaOp::SelectObject:
                if (r.obj) SelectObject(dc, keep(makeObject(*r.obj)));
                break;
            case MetaOp::SelectPalette:
                if (r.obj) SelectPalette(dc, keep(makeObject(*r.obj)), FALSE);
                break;
            case MetaOp::RealizePalette: RealizePalette(dc); break;
            case MetaOp::SetBkColor:
                if (need(1)) SetBkColor(dc, static_cast<COLORREF>(a[0]));
                break;
            case MetaOp::SetTextColor:
                if (need(1)) SetTextColor(dc, static_cast<COLORREF>(a[0]));
                break;
            case MetaOp::SetBkMode:
                if (need(1)) SetBkMode(dc, a[0]);
                break;
            case MetaOp::SetTextAlign:
                if (need(1)) SetTextAlign(dc, static_cast<UINT>(a[0]));
                break;
            case MetaOp::SetROP2:
                if (need(1)) SetROP2(dc, a[0]);
                break;
            case MetaOp::SetPolyFillMode:
                if (need(1)) SetPolyFillMode(dc, a[0]);
                break;
            case MetaOp::SetStretchBltMode:
                if (need(1)) SetStretchBltMode(dc, a[0]);
                break;
            case MetaOp::SetTextCharacterExtra:
                if (need(1)) SetTextCharacterExtra(dc, a[0]);
                break;
            case MetaOp::SetBrushOrgEx:
                if (need(2)) SetBrushOrgEx(dc, a[0], a[1], nullptr);
                break;
            case MetaOp::SetMapMode:
                if (need(1)) SetMapMode(dc, a[0]);
                break;
            case MetaOp::SetWindowExtEx:
                if (need(2)) SetWindowExtEx(dc, a[0], a[1], nullptr);
                break;
            case MetaOp::SetViewportExtEx:
                if (need(2)) SetViewportExtEx(dc, a[0], a[1], nullptr);
                break;
            case MetaOp::SetWindowOrgEx:
                if (need(2)) SetWindowOrgEx(dc, a[0], a[1], nullptr);
                break;
            case MetaOp::SetViewportOrgEx:
                if (need(2)) SetViewportOrgEx(dc, a[0], a[1], nullptr);
                break;
            case MetaOp::SelectClipRgn: {
                if (!r.rgn) {
                    SelectClipRgn(dc, nullptr);
                    break;
                }
                // Recorded in recording-device pixels: scale with the picture.
                PlatformDC* d = liveDC(dc);
                // The clip is set in device pixels, which the mapping mode does not scale, so the
                // outer scale and offset are applied by hand. With scale 2 and offset 10, a
                // rectangle from 5 to 8 becomes 20 to 26. At the default scale 1 and offset 0 it
                // is unchanged.
                if (!d) break;
                RegionObj tmp;
                const DCState& s = d->st;
                for (RECT q : r.rgn->rects) {
                    q.left = static_cast<LONG>(std::lround(q.left * s.outerSx + s.outerOx));
                    q.right = static_cast<LONG>(std::lround(q.right * s.outerSx + s.outerOx));
                    q.top = static_cast<LONG>(std::lround(q.top * s.outerSy + s.outerOy));
                    q.bottom = static_cast<LONG>(std::lround(q.bottom * s.outerSy + s.outerOy));
                    Region one;
                    // A mirrored picture has a negative scale, which swaps the edges: with scale
                    // -1 and offset 100, 10 to 30 becomes 90 to 70 and is sorted to 70 to 90.
                    one.setRect({std::min(q.left, q.right), std::min(q.top, q.bottom), std::max(q.left, q.right),
                                 std::max(q.top, q.bottom)});
                    tmp.rgn = combine(tmp.rgn, one, RegionOp::Or);
                }
                // SelectClipRgn takes a handle, so an empty region is created and its contents
                // replaced. The DC state keeps its clip as a Region of its own, so the handle can
                // go right after the call.
                HRGN h = CreateRectRgn(0, 0, 0, 0);
                if (RegionObj* ro = liveRegion(h)) ro->rgn = tmp.rgn;
                SelectClipRgn(dc, h);
                DeleteObject(h);
                break;
            }
            case MetaOp::IntersectClipRect:
                if (need(4)) IntersectClipRect(dc, a[0], a[1], a[2], a[3]);
                break;
            case MetaOp::ExcludeClipRect:
                if (need(4)) ExcludeClipRect(dc, a[0], a[1], a[2], a[3]);
                break;
            case MetaOp::OffsetClipRgn:
                if (need(2)) OffsetClipRgn(dc, a[0], a[1]);
                break;
            case MetaOp::MoveToEx:
                if (need(2)) MoveToEx(dc, a[0], a[1], nullptr);
                break;
            case MetaOp::LineTo:
                if (need(2)) LineTo(dc, a[0], a[1]);
                break;
            case MetaOp::Polyline: {
                const auto p = points(a);
                Polyline(dc, p.data(), static_cast<int>(p.size()));
                break;
            }
            case MetaOp::PolylineTo: {
                const auto p = points(a);
                PolylineTo(dc, p.data(), static_cast<DWORD>(p.size()));
                break;
            }
            case MetaOp::Polygon: {
                const auto p = points(a);
                Polygon(dc, p.data(), static_cast<int>(p.size()));
                break;
            }
            case MetaOp::PolyPolygon: {
                const auto p = points(a);
                // PolyPolygon trusts the counts and would read beyond the points if they promised
                // more. Counts 3 and 4 need exactly seven points; otherwise nothing is drawn. The
                // wide sum cannot overflow on large counts.
                long long total = 0;
                for (std::int32_t c : r.extra) total += c;
                if (total == static_cast<long long>(p.size()))
                    PolyPolygon(dc, p.data(), r.extra.data(), static_cast<int>(r.extra.size()));
                break;
            }
            case MetaOp::Rectangle:
                if (need(4)) Rectangle(dc, a[0], a[1], a[2], a[3]);
                break;
            case MetaOp::RoundRect:
                if (need(6)) RoundRect(dc, a[0], a[1], a[2], a[3], a[4], a[5]);
                break;
            case MetaOp::Ellipse:
                if (need(4)) Ellipse(dc, a[0], a[1], a[2], a[3]);
                break;
            case MetaOp::Arc:
                if (need(8)) Arc(dc, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
                break;
            case MetaOp::Pie:
                if (need(8)) Pie(dc, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
                break;
            case MetaOp::Chord:
                if (need(8)) Chord(dc, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
                break;
            case MetaOp::FillRect:
            case MetaOp::FrameRect: {
                // The brush serves this one call and is not selected by the record, so it is
                // deleted here instead of waiting in made.
                if (!need(4) || !r.obj) break;
                HGDIOBJ b = makeObject(*r.obj);
                const RECT q{a[0], a[1], a[2], a[3]};
                if (r.op == MetaOp::FillRect)
                    FillRect(dc, &q, b);
                else
                    FrameRect(dc, &q, b);
                if (b && !static_cast<PlatformGdiObject*>(b)->stock) DeleteObject(b);
                break;
            }
            case MetaOp::InvertRect:
                if (need(4)) {
                    const RECT q{a[0], a[1], a[2], a[3]};
                    InvertRect(dc, &q);
                }
                break;
            case MetaOp::SetPixel:
                if (need(3)) SetPixelV(dc, a[0], a[1], static_cast<COLORREF>(a[2]));
                break;
            case MetaOp::PatBlt:
                if (need(5)) PatBlt(dc, a[0], a[1], a[2], a[3], static_cast<DWORD>(a[4]));
                break;
            case MetaOp::StretchBlt:
                if (PlatformDC* d = liveDC(dc)) playBlit(d, r);
                break;
            case MetaOp::TextOut:
            case MetaOp::ExtTextOut: {
                // The arguments are x, y, the options, a flag telling whether a rectangle was
                // given, and the rectangle's four edges. The edges must be present even when the
                // flag is 0.
                if (!need(8)) break;
                const RECT q{a[4], a[5], a[6], a[7]};
                // The spacing is used when there is one value per byte of text. With any other
                // number a null pointer is passed, so the call cannot read past the array.
                const bool dxOk = r.extra.size() == r.text.size();
                ExtTextOutA(dc, a[0], a[1], static_cast<UINT>(a[2]), a[3] ? &q : nullptr, r.text.data(),
                            static_cast<UINT>(r.text.size()), dxOk && !r.extra.empty() ? r.extra.data() : nullptr);
                break;
            }
            case MetaOp::TabbedTextOut:
                if (need(3))
                    TabbedTextOutA(dc, a[0], a[1], r.text.data(), static_cast<int>(r.text.size()),
                                   static_cast<int>(r.extra.size()), r.extra.empty() ? nullptr : r.extra.data(), a[2]);
                break;
            case MetaOp::DrawText:
                if (need(5)) {
                    // A copy, because DrawText may write the measured size back into its rectangle
                    // and the record must stay as it was for the next playback.
                    RECT q{a[0], a[1], a[2], a[3]};
                    DrawTextA(dc, r.text.data(), static_cast<int>(r.text.size()), &q, static_cast<UINT>(a[4]));
                }
                break;
            case MetaOp::FillRgn:
            case MetaOp::PaintRgn:
            case MetaOp::InvertRgn:
            case MetaOp::FrameRgn: {
                // The region is handed over as recorded, without the outer scaling applied to clip
                // regions above. FrameRgn shares the FillRgn branch, so its record has to carry
                // the border itself as the region.
                if (!r.rgn) break;
                HRGN h = CreateRectRgn(0, 0, 0, 0);
                if (RegionObj* ro = liveRegion(h)) ro->rgn = *r.rgn;
                if (r.op == MetaOp::PaintRgn) {
                    PaintRgn(dc, h);
                } else if (r.op == MetaOp::InvertRgn) {
                    InvertRgn(dc, h);
                } else if (r.obj) {
                    HGDIOBJ b = makeObject(*r.obj);
                    FillRgn(dc, h, b);
                    if (b && !static_cast<PlatformGdiObject*>(b)->stock) DeleteObject(b);
                }
                DeleteObject(h);
                break;
            }
        }
    }
};

// Expects the caller to have called SaveDC just before, and before changing the mapping; the
// RestoreDC here is its partner. Objects are deleted after it, when the DC no longer has them
// selected.
void playAll(HDC dc, const MetaRecorder& data) {
    Player p{dc, {}};
    for (const MetaRecord& r : data.records) p.play(r);
    // Restoring the caller's state deselects what playback made.
    RestoreDC(dc, -1);
    for (HGDIOBJ o : p.made) DeleteObject(o);
}

// The handle leaves the registry before the memory is freed, so later lookups of it fail. An
// unknown handle or one of the other kind gives FALSE and changes nothing.
BOOL deleteMeta(const void* h, bool enhanced) {
    PlatformMetaFile* m = liveMeta(h, enhanced);
    if (!m) return FALSE;
    metafiles().erase(m);
    delete m;
    return TRUE;
}

// The copy has its own record list, while objects, regions and pixels stay shared with the
// original through shared pointers. Either one can be deleted first.
PlatformMetaFile* copyMeta(const void* h, LPCSTR file, bool enhanced) {
    PlatformMetaFile* m = liveMeta(h, enhanced);
    if (!m || file) return nullptr;  // copies live in memory only
    auto* copy = new PlatformMetaFile(*m);
    metafiles().insert(copy);
    return copy;
}

// Starts from an ordinary memory DC and turns it into a recording one. The kind set here is what
// closeRecording checks later.
HDC newRecordingDC(bool enhanced) {
    PlatformDC* dc = liveDC(CreateCompatibleDC(nullptr));
    if (!dc) return nullptr;
    // A recording DC has no pixels: it lets go of the memory DC's bitmap.
    if (dc->st.bitmap && dc->st.bitmap->selectedIn == dc) dc->st.bitmap->selectedIn = nullptr;
    // This may free the bitmap, so selectedIn is cleared before it and the pointer right after it.
    release(dc->st.bitmap);
    dc->st.bitmap = nullptr;
    dc->kind = enhanced ? DCKind::EnhMeta : DCKind::Meta;
    dc->rec = std::make_unique<MetaRecorder>();
    dc->rec->enhanced = enhanced;
    return dc;
}

// The picture of an enhanced metafile in recording pixels: its frame when
// one was given, else what was drawn. False when it has no area.
bool pictureRect(const MetaRecorder& data, double& l, double& t, double& r, double& b) {
    // An empty or inverted frame counts as none given, and the bounds are used instead.
    if (data.frame.right > data.frame.left && data.frame.bottom > data.frame.top) {
        // Frames are in hundredths of a millimetre, 2540 to the inch: at 96 dpi an edge at 5080
        // lies at pixel 192.
        l = data.frame.left * data.refDpiX / 2540.0;
        t = data.frame.top * data.refDpiY / 2540.0;
        r = data.frame.right * data.refDpiX / 2540.0;
        b = data.frame.bottom * data.refDpiY / 2540.0;
    } else if (data.haveBounds) {
        l = data.bounds.left, t = data.bounds.top, r = data.bounds.right, b = data.bounds.bottom;
    } else {
        return false;
    }
    // Callers divide by the width and height, so an area of zero is refused here.
    return r - l > 0 && b - t > 0;
}

// Ends a recording and returns the metafile, which the caller then owns. A DC of the wrong kind
// gives null and is left alive, still recording.
HMETAFILE closeRecording(HDC h, bool enhanced) {
    PlatformDC* dc = liveDC(h);
    if (!dc || dc->kind != (enhanced ? DCKind::EnhMeta : DCKind::Meta) || !dc->rec) return nullptr;
    auto* mf = new PlatformMetaFile;
    // The DC owns the recorder, so the records are moved out before DeleteDC destroys it.
    mf->data = std::move(*dc->rec);
    dc->rec.reset();
    metafiles().insert(mf);
    DeleteDC(h);
    return mf;
}

}  // namespace

}  // namespace gdi

using namespace gdi;

HDC CreateMetaFileA(LPCSTR file) {
    if (file) return nullptr;  // disk metafiles are not supported
    return newRecordingDC(false);
}

HMETAFILE CloseMetaFile(HDC dc) { return closeRecording(dc, false); }

// Plays through the caller's current mapping, which is left as it is. The SaveDC is undone at the
// end of playAll, so whatever the picture selects or sets does not stay behind.
BOOL PlayMetaFile(HDC h, HMETAFILE mf) {
    PlatformDC* dc = liveDC(h);
    PlatformMetaFile* m = liveMeta(mf, false);
    if (!dc || !m) return FALSE;
    SaveDC(h);
    playAll(h, m->data);
    return TRUE;
}

BOOL DeleteMetaFile(HMETAFILE mf) { return deleteMeta(mf, false); }

HMETAFILE CopyMetaFileA(HMETAFILE mf, LPCSTR file) { return copyMeta(mf, file, false); }

HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description) {
    if (file) return nullptr;
    PlatformDC* ref = reference ? liveDC(reference) : nullptr;
    // A reference that is given but not live fails here, before a recording DC exists that would
    // have to be cleaned up.
    if (reference && !ref) return nullptr;
    HDC h = newRecordingDC(true);
    PlatformDC* dc = liveDC(h);
    if (!dc) return nullptr;
    if (ref) {
        dc->dpiX = ref->dpiX;
        dc->dpiY = ref->dpiY;
    }
    // The resolution is kept with the records because the DC is gone by playback, when pictureRect
    // needs it to turn the frame into pixels.
    dc->rec->refDpiX = dc->dpiX;
    dc->rec->refDpiY = dc->dpiY;
    if (frame) dc->rec->frame = *frame;
    if (description) {
        // Two texts, each ended by a NUL, the pair by a second NUL.
        const std::size_t first = strnlen(description, 512);
        std::size_t n = first;
        // For "App", NUL, "Pic", first is 3 and n is 3 + 1 + 3 = 7, so the inner NUL is stored and
        // the final ones are not. If the first 512 bytes hold no NUL, the second text is not
        // looked for.
        if (first < 512) n = first + 1 + strnlen(description + first + 1, 512);
        dc->rec->description.assign(description, n);
    }
    return h;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) { return closeRecording(dc, true); }

// Fits the picture into the caller's rectangle by setting an outer scale and offset on the DC,
// then plays the records unchanged.
BOOL PlayEnhMetaFile(HDC h, HENHMETAFILE emf, const RECT* r) {
    PlatformDC* dc = liveDC(h);
    PlatformMetaFile* m = liveMeta(emf, true);
    if (!dc || !m || !r) return FALSE;
    const MetaRecorder& data = m->data;
    double l = 0, t = 0, rr = 0, b = 0;
    if (!pictureRect(data, l, t, rr, b)) return TRUE;  // nothing drawn
    POINT corners[2] = {{r->left, r->top}, {r->right, r->bottom}};
    // The corners go through the caller's mapping while it is still in force; it is replaced
    // further down.
    LPtoDP(h, corners, 2);
    // Saves the state before the changes below, so that playAll's RestoreDC also brings back the
    // caller's mapping and outer scale.
    SaveDC(h);
    DCState& s = dc->st;
    // For a picture from 20 to 220 and a target from 50 to 150, sx is 100 / 200 = 0.5 and the
    // offset is 50 - 20 * 0.5 = 40; the edges then land on 50 and 150. A target with swapped edges
    // gives a negative scale and a mirrored picture.
    const double sx = (corners[1].x - corners[0].x) / (rr - l);
    const double sy = (corners[1].y - corners[0].y) / (b - t);
    s.outerSx = sx;
    s.outerSy = sy;
    s.outerOx = corners[0].x - l * sx;
    s.outerOy = corners[0].y - t * sy;
    // The caller's mapping is already contained in the corners, so it is reset here; left in place
    // it would be applied a second time. Mapping records in the picture then start from the plain
    // text mode.
    s.mapMode = MM_TEXT;
    s.wOrg = s.vOrg = POINT{};
    s.wExt = s.vExt = SIZE{1, 1};
    playAll(h, data);
    return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE emf) { return deleteMeta(emf, true); }

HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE emf, LPCSTR file) { return copyMeta(emf, file, true); }

namespace platform {

// Reports the picture's frame in hundredths of a millimetre and its size in recording pixels.
// Either output may be null. For a dead handle or a picture without area it returns false and
// writes neither.
bool gdiEnhMetaFileFrame(HENHMETAFILE emf, RECT* frame, SIZE* pixels) {
    PlatformMetaFile* m = liveMeta(emf, true);
    if (!m) return false;
    const MetaRecorder& data = m->data;
    double l = 0, t = 0, r = 0, b = 0;
    if (!pictureRect(data, l, t, r, b)) return false;
    if (frame) {
        // A given frame is returned exactly as it was passed in, avoiding the rounding of a trip
        // through pixels. Otherwise the drawn bounds are converted: 96 pixels at 96 dpi become
        // 2540.
        if (data.frame.right > data.frame.left && data.frame.bottom > data.frame.top) {
            *frame = data.frame;
        } else {
            *frame = RECT{static_cast<LONG>(std::lround(l * 2540.0 / data.refDpiX)),
                          static_cast<LONG>(std::lround(t * 2540.0 / data.refDpiY)),
                          static_cast<LONG>(std::lround(r * 2540.0 / data.refDpiX)),
                          static_cast<LONG>(std::lround(b * 2540.0 / data.refDpiY))};
        }
    }
    if (pixels) *pixels = SIZE{static_cast<LONG>(std::lround(r - l)), static_cast<LONG>(std::lround(b - t))};
    return true;
}

}  // namespace platform

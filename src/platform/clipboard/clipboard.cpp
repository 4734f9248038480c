/*
 * Keeps one process-wide list of format and handle pairs and implements the clipboard calls over
 * it. A change is made between OpenClipboard and CloseClipboard: setting or emptying marks the
 * contents changed, and the close then runs the hook once. The list owns its handles, so one that
 * leaves it, by emptying or by replacement, goes through release. The text helpers at the end run
 * that whole sequence through the same public calls.
 */
#include "platform/clipboard/clipboard.h"

#include <cstring>

#include "platform/clipboard/clipboard_store.h"
#include "platform/clipboard/global_memory.h"
#include "platform/gdi/gdi.h"

namespace platform::clip {

namespace {

struct State {
    // Kept apart from opener because the clipboard can be open for no window, which leaves opener
    // null.
    bool open = false;
    HWND opener = nullptr;
    // Outlasts the close; only EmptyClipboard sets it, and it becomes null when the opener was
    // null.
    HWND owner = nullptr;
    bool changed = false;  // since it was opened
    std::vector<Entry> entries;  // in the order they were set
    ClipboardChangeHook hook = nullptr;
};

State& state() {
    static State s;
    return s;
}

// A format added here also needs a case in fits, or it is refused, and in release, or its data is
// never freed.
bool knownFormat(UINT f) {
    switch (f) {
        case CF_TEXT:
        case CF_BITMAP:
        case CF_METAFILEPICT:
        case CF_DIB:
        case CF_PALETTE:
        case CF_ENHMETAFILE: return true;
        default: return false;
    }
}

bool liveEnhMetaFile(const void* h) {
    // A copy answers whether the handle is a live enhanced metafile; the
    // graphics layer has no cheaper question for it.
    HENHMETAFILE copy = CopyEnhMetaFileA(static_cast<HENHMETAFILE>(const_cast<void*>(h)), nullptr);
    if (!copy) return false;
    DeleteEnhMetaFile(copy);
    return true;
}

// Whether data is what format holds.
bool fits(UINT format, const void* data) {
    auto* obj = static_cast<HGDIOBJ>(const_cast<void*>(data));
    switch (format) {
        case CF_TEXT:
        case CF_DIB: return globalIsBlock(data);
        // The size check matters later too: release reads hMF out of this block.
        case CF_METAFILEPICT: return globalIsBlock(data) && GlobalSize(data) >= sizeof(METAFILEPICT);
        case CF_BITMAP: return GetObjectType(obj) == OBJ_BITMAP;
        case CF_PALETTE: return GetObjectType(obj) == OBJ_PAL;
        case CF_ENHMETAFILE: return liveEnhMetaFile(data);
        default: return false;
    }
}

// Frees what the clipboard owns under format.
void release(const Entry& e) {
    auto* obj = static_cast<HGDIOBJ>(const_cast<void*>(e.data));
    switch (e.format) {
        case CF_METAFILEPICT:
            if (auto* pict = static_cast<METAFILEPICT*>(GlobalLock(e.data))) {
                // The picture's metafile is the clipboard's along with it; an
                // already deleted one is simply not found.
                DeleteMetaFile(pict->hMF);
                // The lock is held only while hMF is read and is dropped before the block itself
                // is freed.
                GlobalUnlock(e.data);
            }
            GlobalFree(e.data);
            break;
        case CF_TEXT:
        case CF_DIB: GlobalFree(e.data); break;
        case CF_BITMAP:
        case CF_PALETTE: DeleteObject(obj); break;
        case CF_ENHMETAFILE:
            DeleteEnhMetaFile(static_cast<HENHMETAFILE>(const_cast<void*>(e.data)));
            break;
        default: break;
    }
}

}  // namespace

// The result points into the entry vector, so adding an entry or emptying the clipboard can leave
// it dangling.
const Entry* find(UINT format) {
    for (const Entry& e : state().entries)
        if (e.format == format) return &e;
    return nullptr;
}

}  // namespace platform::clip

using platform::clip::Entry;
using platform::clip::state;

BOOL OpenClipboard(HWND hwnd) {
    auto& s = state();
    if (s.open && s.opener != hwnd) return FALSE;
    // Reset only on a fresh open, so opening again for the same window keeps the record of changes
    // already made.
    if (!s.open) s.changed = false;
    s.open = true;
    s.opener = hwnd;
    return TRUE;
}

BOOL CloseClipboard() {
    auto& s = state();
    if (!s.open) return FALSE;
    s.open = false;
    s.opener = nullptr;
    if (s.changed && s.hook) {
        // The flag and the open state are cleared before the hook runs, so the hook can open and
        // close the clipboard itself without being called again for this change.
        s.changed = false;
        s.hook();
    }
    s.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    auto& s = state();
    if (!s.open) return FALSE;
    // Taken out first, so that nothing reads an entry while it is freed.
    std::vector<Entry> old;
    old.swap(s.entries);
    for (const Entry& e : old) platform::clip::release(e);
    s.owner = s.opener;
    s.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, const void* data) {
    auto& s = state();
    if (!s.open || !data || !platform::clip::knownFormat(format)) return nullptr;
    // Runs before the type check and returns without marking a change, so setting the same handle
    // again does not trigger the hook.
    for (Entry& e : s.entries) {
        if (e.data != data) continue;
        // Held already: as the same format nothing changes; under another one
        // the clipboard would free it twice.
        return e.format == format ? const_cast<void*>(data) : nullptr;
    }
    if (!platform::clip::fits(format, data)) return nullptr;
    for (Entry& e : s.entries) {
        if (e.format != format) continue;
        // The entry takes the new handle before the old one is freed, and keeps its place: after
        // formats 1, 8 and 1 again, enumeration still gives 1, then 8.
        const Entry old = e;
        e.data = data;
        platform::clip::release(old);
        s.changed = true;
        return const_cast<void*>(data);
    }
    s.entries.push_back(Entry{format, data});
    s.changed = true;
    return const_cast<void*>(data);
}

HANDLE GetClipboardData(UINT format) {
    if (!state().open) return nullptr;
    const Entry* e = platform::clip::find(format);
    return e ? const_cast<void*>(e->data) : nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) { return platform::clip::find(format) ? TRUE : FALSE; }

int CountClipboardFormats() { return static_cast<int>(state().entries.size()); }

UINT EnumClipboardFormats(UINT format) {
    const auto& s = state();
    if (!s.open) return 0;
    if (format == 0) return s.entries.empty() ? 0 : s.entries.front().format;
    // With formats 1 and 8 held, 0 gives 1, 1 gives 8 and 8 gives 0; a format not held also gives
    // 0. Writing i + 1 < size avoids the unsigned wrap of size - 1 on an empty list.
    for (std::size_t i = 0; i + 1 < s.entries.size(); ++i)
        if (s.entries[i].format == format) return s.entries[i + 1].format;
    return 0;
}

HWND GetOpenClipboardWindow() { return state().open ? state().opener : nullptr; }

HWND GetClipboardOwner() { return state().owner; }

namespace platform {

void clipboardSetChangeHook(ClipboardChangeHook hook) { clip::state().hook = hook; }

bool clipboardPutText(HWND owner, const std::string& text) {
    if (!OpenClipboard(owner)) return false;
    bool ok = false;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1)) {
        if (auto* p = static_cast<char*>(GlobalLock(block))) {
            std::memcpy(p, text.data(), text.size());
            p[text.size()] = '\0';
            GlobalUnlock(block);
            // Emptied only once the new block is filled, so a failed allocation or lock leaves the
            // old contents in place.
            EmptyClipboard();
            ok = SetClipboardData(CF_TEXT, block) != nullptr;
        }
        // After a successful set the block belongs to the clipboard; only a block it did not take
        // is freed here.
        if (!ok) GlobalFree(block);
    }
    CloseClipboard();
    return ok;
}

bool clipboardGetText(HWND owner, std::string& text) {
    text.clear();
    // Testing for the format first avoids opening the clipboard when there is no text to read.
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner)) return false;
    const bool ok = clip::readText(text);
    CloseClipboard();
    return ok;
}

}  // namespace platform

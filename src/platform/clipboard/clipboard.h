// The clipboard: one in-process store of data by format, opened by one
// window at a time.
//
// What is put on the clipboard belongs to it from then on: global memory
// blocks (CF_TEXT, CF_DIB, CF_METAFILEPICT, whose metafile goes with it),
// bitmaps and palettes (CF_BITMAP, CF_PALETTE) and enhanced metafiles
// (CF_ENHMETAFILE) are freed by the next EmptyClipboard, or when the same
// format is set again. Data read back stays the clipboard's.
//
// Data is checked when it is set: a handle that is not what the format
// needs, null data (no rendering on request), an unknown format or a handle
// the clipboard already holds under another format is refused, and the
// caller keeps it. Every call answers cleanly when the clipboard is not open.
//
// On X11 the display backend offers the contents to other programs: text as
// UTF-8 and pictures as PNG (clipboardExportText, clipboardExportPng below).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_PALETTE = 9;
inline constexpr UINT CF_ENHMETAFILE = 14;

// Opens the clipboard for hwnd (null: for no window). FALSE while another
// window holds it open; opening again for the same window succeeds.
BOOL OpenClipboard(HWND hwnd);
// FALSE when the clipboard is not open.
BOOL CloseClipboard();
// Frees all data; the opener becomes the owner. Needs the clipboard open.
BOOL EmptyClipboard();
// Needs the clipboard open. Returns data, or null when refused (see above).
// The parameter takes HGLOBAL blocks as well as GDI and metafile handles.
HANDLE SetClipboardData(UINT format, const void* data);
// Needs the clipboard open; null when the format is absent.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after `format` in the order they were set (0 starts); 0 at the
// end or when the clipboard is not open.
UINT EnumClipboardFormats(UINT format);
// The window that has the clipboard open, or null.
HWND GetOpenClipboardWindow();
// The window that last emptied the clipboard, or null.
HWND GetClipboardOwner();

namespace platform {

// Text for the edit controls: CF_TEXT put for owner (open, empty, set,
// close) and read back up to its first NUL. False when the clipboard is open
// elsewhere or holds no text. Their shape fits the edit controls'
// TextClipboard pair.
bool clipboardPutText(HWND owner, const std::string& text);
bool clipboardGetText(HWND owner, std::string& text);

// Called after the clipboard is closed with changed contents, so a display
// backend can claim the desktop's clipboard (or give it up when nothing it
// can offer is left). One hook; null removes it.
using ClipboardChangeHook = void (*)();
void clipboardSetChangeHook(ClipboardChangeHook hook);

// What other programs can be offered, read without opening the clipboard.
// Text: CF_TEXT as UTF-8 (bytes that are not valid UTF-8 are read in the
// Western Windows code page), line ends as LF.
bool clipboardHasExportText();
bool clipboardExportText(std::string& utf8);
// Pictures: CF_DIB or CF_BITMAP as they are, a CF_METAFILEPICT (drawn with
// CF_PALETTE when present) or a CF_ENHMETAFILE drawn into a bitmap; as a PNG
// file's bytes.
bool clipboardHasExportImage();
bool clipboardExportPng(std::vector<unsigned char>& png);

}  // namespace platform

// Basic types of the platform layer.
//
// The toolkit above is written against a Windows-style interface: handles,
// messages with two parameters, rectangles and points, colour words. These are
// our own definitions with the familiar names and values, so that code written
// in that style reads straight through. Pointer-carrying values (WPARAM,
// LPARAM, LRESULT, window longs) are pointer-wide on this platform.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using ATOM = WORD;
using COLORREF = DWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are typed pointers to records of the layer; each kind is opaque
// outside the module that owns it. A null handle is nullptr.
struct PlatformWindow;
struct PlatformMenu;
struct PlatformCursor;
struct PlatformAccelTable;
struct PlatformModule;
struct PlatformGdiObject;
struct PlatformDC;
struct PlatformResource;
struct PlatformMetaFile;

using HWND = PlatformWindow*;
using HMENU = PlatformMenu*;
using HCURSOR = PlatformCursor*;
using HICON = PlatformCursor*;
using HACCEL = PlatformAccelTable*;
using HINSTANCE = const PlatformModule*;
using HMODULE = const PlatformModule*;
using HDC = PlatformDC*;
using HGDIOBJ = PlatformGdiObject*;
using HPEN = PlatformGdiObject*;
using HBRUSH = PlatformGdiObject*;
using HFONT = PlatformGdiObject*;
using HBITMAP = PlatformGdiObject*;
using HPALETTE = PlatformGdiObject*;
using HRGN = PlatformGdiObject*;
using HRSRC = const PlatformResource*;
using HGLOBAL = const void*;
using HMETAFILE = PlatformMetaFile*;
using HENHMETAFILE = PlatformMetaFile*;
using HANDLE = void*;

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
// Signed coordinates packed into a message parameter.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lp))); }

// Colour words: red in the low byte. Bit 25 marks a palette-relative colour,
// bit 24 a palette index.
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr COLORREF PALETTERGB(int r, int g, int b) { return 0x02000000u | RGB(r, g, b); }
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Resource names are either a string or a small integer carried in the
// pointer, as the resource calls have always accepted.
inline LPCSTR MAKEINTRESOURCEA(std::uintptr_t id) { return reinterpret_cast<LPCSTR>(id & 0xFFFF); }
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

inline bool PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

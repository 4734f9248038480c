// The common dialogs: open and save a file, choose a font, set up the
// printer. Each is a modal dialog built from the standard controls, owned by
// the given window (which is disabled while it is up), with the familiar
// structures, flags and error codes.
//
// File names are this system's paths ('/' separated). A name typed by the
// user with '\' separators is understood as well.
#pragma once

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"

// ---- Errors -------------------------------------------------------------------
// CommDlgExtendedError: 0 after success and after Cancel; else why the last
// common dialog failed.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD PDERR_RETDEFFAILURE = 0x1003;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD CFERR_NOFONTS = 0x2001;
constexpr DWORD CFERR_MAXLESSTHANMIN = 0x2002;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
DWORD CommDlgExtendedError();

// The message a dialog's Help button sends to its owner (wParam: the
// dialog; lParam: the caller's structure).
#define HELPMSGSTRINGA "commdlg_help"

// ---- Open and save ---------------------------------------------------------
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;  // not supported: the call fails with CDERR_NOHOOK
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAMEA {
    DWORD lStructSize = sizeof(OPENFILENAMEA);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    // Pairs of NUL-terminated texts (description, patterns separated by
    // ';'), ended by an empty text.
    LPCSTR lpstrFilter = nullptr;
    LPSTR lpstrCustomFilter = nullptr;  // not used
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;  // 1-based; 0 takes the first
    // In: the proposed name (or a pattern); out: the chosen path.
    LPSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;  // out: the name without its folder
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;     // out: where the name starts in lpstrFile
    WORD nFileExtension = 0;  // out: where its extension starts (the end when none)
    LPCSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};

// TRUE when a file was chosen. FALSE after Cancel (CommDlgExtendedError 0)
// or a failure; a path longer than nMaxFile fails with FNERR_BUFFERTOOSMALL
// and the size it needs in the first two bytes of lpstrFile. Unless
// OFN_NOCHANGEDIR, the current directory becomes the chosen file's folder.
BOOL GetOpenFileNameA(OPENFILENAMEA* ofn);
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn);

// Control ids of the file dialog.
constexpr int kFileDlgName = 1152;      // file name edit
constexpr int kFileDlgFiles = 1120;     // file list
constexpr int kFileDlgFolders = 1121;   // folder list
constexpr int kFileDlgTypes = 1136;     // file type combo box
constexpr int kFileDlgLookIn = 1137;    // folder combo box
constexpr int kFileDlgPath = 1088;      // current folder
constexpr int kFileDlgHelp = 1038;
constexpr int kFileDlgReadOnly = 1040;

// ---- Fonts --------------------------------------------------------------------
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;  // not supported: the call fails with CDERR_NOHOOK
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_SCALABLEONLY = 0x00020000;

constexpr WORD BOLD_FONTTYPE = 0x0100;
constexpr WORD ITALIC_FONTTYPE = 0x0200;
constexpr WORD REGULAR_FONTTYPE = 0x0400;
constexpr WORD SCREEN_FONTTYPE = 0x2000;

struct CHOOSEFONTA {
    DWORD lStructSize = sizeof(CHOOSEFONTA);
    HWND hwndOwner = nullptr;
    HDC hDC = nullptr;
    LOGFONTA* lpLogFont = nullptr;  // in (with CF_INITTOLOGFONTSTRUCT) and out
    INT iPointSize = 0;             // out: tenths of a point
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
    HINSTANCE hInstance = nullptr;
    LPSTR lpszStyle = nullptr;
    WORD nFontType = 0;  // out: SCREEN_FONTTYPE and the style bits
    INT nSizeMin = 0;    // with CF_LIMITSIZE
    INT nSizeMax = 0;
};

// The installed scalable families, styles and sizes; TRUE with *lpLogFont
// filled when chosen. The face list is fontconfig's; a face that is not
// installed ("Arial" on this system) opens on the family that stands in for
// it.
BOOL ChooseFontA(CHOOSEFONTA* cf);

constexpr int kFontDlgFace = 1152;
constexpr int kFontDlgFaces = 1136;
constexpr int kFontDlgStyles = 1137;
constexpr int kFontDlgSize = 1154;
constexpr int kFontDlgSizes = 1138;
constexpr int kFontDlgSample = 1092;
constexpr int kFontDlgHelp = 1038;

// ---- Printer set-up --------------------------------------------------------------
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;  // not supported: the call fails with CDERR_NOHOOK
constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;
constexpr SHORT DMPAPER_LETTER = 1;
constexpr SHORT DMPAPER_A4 = 9;
constexpr WORD DN_DEFAULTPRN = 0x0001;
constexpr int CCHDEVICENAME = 32;

// The printer settings of the set-up: this layout is ours, not a driver's.
struct DEVMODEA {
    CHAR dmDeviceName[CCHDEVICENAME] = {};
    WORD dmSize = sizeof(DEVMODEA);
    DWORD dmFields = 0;
    SHORT dmOrientation = DMORIENT_PORTRAIT;
    SHORT dmPaperSize = DMPAPER_LETTER;
    SHORT dmCopies = 1;
};

// The printer's names: three NUL-terminated texts follow the record in the
// same block, at the given offsets (in bytes from the record's start). The
// driver is "lp" for a print queue of the system and "pdf" for printing to
// a PDF file; the device is the queue's name (or "Print to file (PDF)");
// the output is the queue's name again, or "FILE:".
struct DEVNAMES {
    WORD wDriverOffset = 0;
    WORD wDeviceOffset = 0;
    WORD wOutputOffset = 0;
    WORD wDefault = 0;  // DN_DEFAULTPRN when this is the system's default printer
};

struct PRINTDLGA {
    DWORD lStructSize = sizeof(PRINTDLGA);
    HWND hwndOwner = nullptr;
    HANDLE hDevMode = nullptr;   // in/out: a printer record (see below)
    HANDLE hDevNames = nullptr;  // in/out
    HDC hDC = nullptr;           // not made: printer DCs come from CreateDCA with these names
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
    HINSTANCE hInstance = nullptr;
    LPARAM lCustData = 0;
    void* lpfnPrintHook = nullptr;
    void* lpfnSetupHook = nullptr;
    LPCSTR lpPrintTemplateName = nullptr;
    LPCSTR lpSetupTemplateName = nullptr;
    HANDLE hPrintTemplate = nullptr;
    HANDLE hSetupTemplate = nullptr;
};

// PD_RETURNDEFAULT: the default printer's records without a dialog (the
// handles must come in empty). Otherwise the print set-up dialog (printer,
// paper size, orientation), started from the records passed in, which it
// updates (or makes). TRUE on OK.
BOOL PrintDlgA(PRINTDLGA* pd);

constexpr int kPrintDlgDefault = 1056;      // "Default printer" radio button
constexpr int kPrintDlgDefaultName = 1089;  // which printer that is
constexpr int kPrintDlgSpecific = 1057;     // "Specific printer" radio button
constexpr int kPrintDlgPrinters = 1136;     // printer combo box
constexpr int kPrintDlgPaper = 1137;        // paper size combo box
constexpr int kPrintDlgPortrait = 1080;
constexpr int kPrintDlgLandscape = 1081;
constexpr int kPrintDlgHelp = 1038;

namespace platform {
// The records behind PrintDlgA's handles: read or change them through the
// pointer (null for a handle that is no such record); they live until
// freed. Freeing null or an unknown handle does nothing.
DEVMODEA* printDevMode(HANDLE devMode);
DEVNAMES* printDevNames(HANDLE devNames);
// The three texts of a DEVNAMES record.
const char* printDriverName(const DEVNAMES* names);
const char* printDeviceName(const DEVNAMES* names);
const char* printOutputName(const DEVNAMES* names);
void printFreeRecord(HANDLE record);
}  // namespace platform

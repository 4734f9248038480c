// Printing: printer DCs over a page surface, documents of pages.
//
// CreateDCA/CreateICA of a printer name (a print queue or the file printer,
// see printer.h) give a DC over one page of the printer's paper at its
// resolution (300 dpi unless the device mode asks for 72 to 1200; a page
// that would need more than about 40 million pixels gets a lower one, one
// that cannot have 72 dpi none at all). GetDeviceCaps and the physical page
// size escape answer for that paper.
//
// A document's pages go, as images of the page, into a PDF file (PostScript
// when the output file name ends in ".ps"):
// - to the file named in DOCINFOA::lpszOutput when there is one; an existing
//   file is replaced only when the document ends well;
// - else, for a print queue, to a temporary file that EndDoc hands to
//   `lp -d <queue>` and then removes;
// - else, for the file printer, to the file the user names through the
//   chooser the program installs (platformSetPrintFileChooser).
// Every page is cleared to white by StartPage.
//
// Like the rest of the layer, these calls belong to the program's one thread.
#pragma once

#include <string>

#include "platform/types.h"

struct DOCINFOA {
    int cbSize = sizeof(DOCINFOA);
    LPCSTR lpszDocName = nullptr;
    LPCSTR lpszOutput = nullptr;
    LPCSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};

// The failures of the document and page calls. A negative result that still
// carries SP_NOTREPORTED has not been shown to the user.
inline constexpr int SP_NOTREPORTED = 0x4000;
inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;
inline constexpr int SP_USERABORT = -3;
inline constexpr int SP_OUTOFDISK = -4;
inline constexpr int SP_OUTOFMEMORY = -5;

// A job number (> 0), or a failure: SP_ERROR (not a printer DC, a document
// already open, no file to be had), SP_USERABORT (the user declined to name
// the file), SP_OUTOFDISK, SP_OUTOFMEMORY.
int StartDocA(HDC dc, const DOCINFOA* doc);
// > 0, or a failure as above. EndPage renders the page into the document.
int StartPage(HDC dc);
int EndPage(HDC dc);
// > 0 when the document was written (and, for a queue, taken by lp); a page
// still open is ended first. A document of no pages writes nothing.
int EndDoc(HDC dc);
// Drops the document: nothing is printed and no output file is left, an
// existing one stays as it was.
int AbortDoc(HDC dc);

// Asks the user for the file the file printer writes (docName is the
// document's name); false when the user declines.
using PlatformPrintFileChooser = bool (*)(const std::string& docName, std::string& path);
void platformSetPrintFileChooser(PlatformPrintFileChooser chooser);

// Printer DCs are made by this layer once it is installed with the graphics
// layer; done on start-up of the program, and harmless to repeat.
void platformInstallPrinting();

// How long EndDoc waits for lp to take the file.
inline constexpr int PLATFORM_LP_TIMEOUT_MS = 60000;

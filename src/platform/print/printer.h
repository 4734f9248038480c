// Printers: the print queues of the system (lpstat), or, without any, the
// file printer that writes PDF (or PostScript) files, and the settings a
// printer DC is made with.
//
// The print set-up dialog lists platformListPrinters, preselects
// platformDefaultPrinter, and hands its choice to the program as the usual
// pair of global memory blocks: DEVNAMES (platformMakeDevNames) and DEVMODEA
// (platformMakeDevMode). CreateDCA/CreateICA take the device name and the
// device mode back and make a DC over a page of that paper, orientation and
// resolution.
//
// The system profile's entry "device" of section "windows" names a printer
// as "device,driver,port" (platformPrinterEntry writes that form).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// The printer that writes files; listed alone when there is no print queue.
inline constexpr const char* PLATFORM_FILE_PRINTER = "Print to file (PDF)";

// Paper sizes and orientations of the device mode.
inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_LEGAL = 5;
inline constexpr short DMPAPER_A3 = 8;
inline constexpr short DMPAPER_A4 = 9;
inline constexpr short DMPAPER_A5 = 11;
inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;
// Which fields of a device mode are set.
inline constexpr DWORD DM_ORIENTATION = 0x0001;
inline constexpr DWORD DM_PAPERSIZE = 0x0002;
inline constexpr DWORD DM_PAPERLENGTH = 0x0004;
inline constexpr DWORD DM_PAPERWIDTH = 0x0008;
inline constexpr DWORD DM_PRINTQUALITY = 0x0400;
inline constexpr DWORD DM_YRESOLUTION = 0x2000;
inline constexpr WORD DM_SPECVERSION = 0x0401;
inline constexpr int CCHDEVICENAME = 32;
inline constexpr WORD DN_DEFAULTPRN = 0x0001;

// The settings of one printer, as the set-up dialog returns them. Paper
// dimensions are in tenths of a millimetre, portrait (width across the
// short side); dmPaperSize names a standard paper (0: the width and length
// given). dmPrintQuality is the resolution in dots per inch, used in both
// directions. dmSize must be sizeof(DEVMODEA): a device mode of any other
// size is not read.
struct DEVMODEA {
    char dmDeviceName[CCHDEVICENAME] = {};
    WORD dmSpecVersion = DM_SPECVERSION;
    WORD dmSize = sizeof(DEVMODEA);
    DWORD dmFields = 0;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = 0;
    short dmPaperLength = 0;
    short dmPaperWidth = 0;
    short dmPrintQuality = 0;
    short dmYResolution = 0;
};

// Offsets, in characters from the start of the record, of the NUL-ended
// driver, device and port names that follow it in the same block.
struct DEVNAMES {
    WORD wDriverOffset = 0;
    WORD wDeviceOffset = 0;
    WORD wOutputOffset = 0;
    WORD wDefault = 0;
};

// Print resolution unless the device mode asks for another; and the range a
// device mode may ask for.
inline constexpr int PLATFORM_PRINT_DEFAULT_DPI = 300;
inline constexpr int PLATFORM_PRINT_MIN_DPI = 72;
inline constexpr int PLATFORM_PRINT_MAX_DPI = 1200;

struct PlatformPrinter {
    std::string name;  // the print queue, or PLATFORM_FILE_PRINTER
    bool toFile = false;
    bool isDefault = false;
    short paper = DMPAPER_A4;
    int paperWidth = 2100;   // tenths of a millimetre, portrait
    int paperLength = 2970;
    short orientation = DMORIENT_PORTRAIT;
    int dpi = PLATFORM_PRINT_DEFAULT_DPI;

    // The page as printed (orientation applied), in points.
    double pageWidthPoints() const;
    double pageHeightPoints() const;
};

// The dimensions of a standard paper in tenths of a millimetre; false for an
// unknown one.
bool platformPaperSize(short paper, int& width, int& length);
// The paper of this system: $PAPERSIZE, else /etc/papersize, else Letter in
// locales of the Americas that use it, else A4.
short platformDefaultPaper();

// The printers, the default one marked; the file printer alone when lpstat
// is missing, fails or lists no queue. Each carries the default paper. The
// print system is asked once and its answer kept for a minute.
std::vector<PlatformPrinter> platformListPrinters();
// Drops the kept answer: the next listing asks the print system again.
void platformForgetPrinters();
// The profile's printer when it names one of the list, else the default
// queue, else the file printer.
PlatformPrinter platformDefaultPrinter();
// The printer of the list named device (the file printer by its name), with
// the default paper; false when there is none such.
bool platformFindPrinter(std::string_view device, PlatformPrinter& out);

// Reads the output of `lpstat -e` (a queue a line) and `lpstat -d` (the
// default after a colon). The first queue is the default when none is named.
std::vector<PlatformPrinter> platformParsePrintQueues(std::string_view queues, std::string_view defaultLine);

// "device,driver,port" for the profile, and back; false unless all three
// parts are there.
std::string platformPrinterEntry(const PlatformPrinter& printer);
// The entry of platformDefaultPrinter: what reading the profile's printer
// should default to, so that a system whose profile names no printer still
// has one.
std::string platformDefaultPrinterEntry();
bool platformSplitPrinterEntry(std::string_view entry, std::string& device, std::string& driver, std::string& port);

// Applies a device mode (null or of a foreign size: nothing) to settings.
// False when it asks for what no page can be: an unknown paper without a
// size, a size or resolution out of range.
bool platformApplyDevMode(const void* devMode, PlatformPrinter& settings);
// Global memory blocks for the set-up dialog to return; null when out of
// memory.
HGLOBAL platformMakeDevMode(const PlatformPrinter& printer);
HGLOBAL platformMakeDevNames(const PlatformPrinter& printer);

#include "platform/print/printer.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/clipboard/global_memory.h"
#include "platform/print/run.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace {

using platform::sysdetail::equalsIgnoringCase;
using platform::sysdetail::trimBlanks;

// A print system that does not answer must not hang the program: lpstat
// answers at once when it answers at all.
constexpr int kLpstatTimeoutMs = 2000;
// The queues, asked for once and kept: printing a page, finding the
// profile's printer and filling a dialog ask for them many times, and a
// slow print system (or one that does not answer) would stall each time.
// New queues show up after this long, or when the print set-up opens.
constexpr auto kQueuesKept = std::chrono::seconds(60);

struct KnownQueues {
    bool valid = false;
    std::chrono::steady_clock::time_point asked;
    std::vector<PlatformPrinter> queues;
};

KnownQueues& knownQueues() {
    static KnownQueues known;
    return known;
}

// The print system's queues, from the last answer while it is fresh; a
// print system that failed or timed out is not asked again before then.
const std::vector<PlatformPrinter>& printQueues() {
    KnownQueues& known = knownQueues();
    const auto now = std::chrono::steady_clock::now();
    if (known.valid && now - known.asked < kQueuesKept) return known.queues;
    std::string queues, def;
    known.queues.clear();
    if (platform::print::runProgram({"lpstat", "-e"}, &queues, kLpstatTimeoutMs).ok()) {
        platform::print::runProgram({"lpstat", "-d"}, &def, kLpstatTimeoutMs);
        known.queues = platformParsePrintQueues(queues, def);
    }
    known.valid = true;
    known.asked = now;
    return known.queues;
}

struct Paper {
    short id;
    const char* name;
    int width, length;  // tenths of a millimetre
};

constexpr Paper kPapers[] = {
    {DMPAPER_LETTER, "letter", 2159, 2794}, {DMPAPER_LEGAL, "legal", 2159, 3556}, {DMPAPER_A3, "a3", 2970, 4200},
    {DMPAPER_A4, "a4", 2100, 2970},         {DMPAPER_A5, "a5", 1480, 2100},
};

std::string_view trimLine(std::string_view s) {
    s = trimBlanks(s);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return trimBlanks(s);
}

bool paperByName(std::string_view name, short& id) {
    name = trimLine(name);
    for (const Paper& p : kPapers)
        if (equalsIgnoringCase(name, p.name)) {
            id = p.id;
            return true;
        }
    return false;
}

PlatformPrinter filePrinter() {
    PlatformPrinter p;
    p.name = PLATFORM_FILE_PRINTER;
    p.toFile = true;
    return p;
}

void withDefaultPaper(PlatformPrinter& p) {
    p.paper = platformDefaultPaper();
    platformPaperSize(p.paper, p.paperWidth, p.paperLength);
}

}  // namespace

double PlatformPrinter::pageWidthPoints() const {
    const int across = orientation == DMORIENT_LANDSCAPE ? paperLength : paperWidth;
    return across * 72.0 / 254.0;
}

double PlatformPrinter::pageHeightPoints() const {
    const int down = orientation == DMORIENT_LANDSCAPE ? paperWidth : paperLength;
    return down * 72.0 / 254.0;
}

bool platformPaperSize(short paper, int& width, int& length) {
    for (const Paper& p : kPapers)
        if (p.id == paper) {
            width = p.width;
            length = p.length;
            return true;
        }
    return false;
}

short platformDefaultPaper() {
    short id = DMPAPER_A4;
    if (const char* env = std::getenv("PAPERSIZE"); env && paperByName(env, id)) return id;
    std::ifstream file("/etc/papersize");
    std::string line;
    while (file && std::getline(file, line)) {
        const std::string_view l = trimLine(line);
        if (l.empty() || l.front() == '#') continue;
        if (paperByName(l, id)) return id;
        break;
    }
    for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        const std::string_view locale(v);
        for (const char* region : {"_US", "_CA", "_MX", "_CL", "_CO", "_VE", "_PH"})
            if (locale.find(region) != std::string_view::npos) return DMPAPER_LETTER;
        break;
    }
    return DMPAPER_A4;
}

std::vector<PlatformPrinter> platformParsePrintQueues(std::string_view queues, std::string_view defaultLine) {
    std::vector<PlatformPrinter> out;
    while (!queues.empty()) {
        const std::size_t nl = queues.find('\n');
        const std::string_view line = trimLine(queues.substr(0, nl));
        // A queue name is one word (the print system allows no blanks in
        // it); a line with blanks is a message, not a queue.
        bool known = line.empty() || line.find_first_of(" \t") != std::string_view::npos;
        for (const PlatformPrinter& q : out) known = known || q.name == line;
        if (!known) {
            PlatformPrinter q;
            q.name = std::string(line);
            out.push_back(std::move(q));
        }
        if (nl == std::string_view::npos) break;
        queues.remove_prefix(nl + 1);
    }
    std::string_view def = trimLine(defaultLine.substr(0, defaultLine.find('\n')));
    const std::size_t colon = def.rfind(':');
    def = colon == std::string_view::npos ? std::string_view{} : trimLine(def.substr(colon + 1));
    bool marked = false;
    for (PlatformPrinter& q : out)
        if (!marked && q.name == def) q.isDefault = marked = true;
    if (!marked && !out.empty()) out.front().isDefault = true;
    return out;
}

void platformForgetPrinters() { knownQueues() = KnownQueues{}; }

std::vector<PlatformPrinter> platformListPrinters() {
    std::vector<PlatformPrinter> out = printQueues();
    if (out.empty()) {
        out.push_back(filePrinter());
        out.back().isDefault = true;
    }
    for (PlatformPrinter& p : out) withDefaultPaper(p);
    return out;
}

bool platformSplitPrinterEntry(std::string_view entry, std::string& device, std::string& driver, std::string& port) {
    const std::size_t a = entry.find(',');
    if (a == std::string_view::npos) return false;
    const std::size_t b = entry.find(',', a + 1);
    if (b == std::string_view::npos) return false;
    device = std::string(trimBlanks(entry.substr(0, a)));
    driver = std::string(trimBlanks(entry.substr(a + 1, b - a - 1)));
    port = std::string(trimBlanks(entry.substr(b + 1)));
    return !device.empty() && !driver.empty() && !port.empty();
}

std::string platformPrinterEntry(const PlatformPrinter& printer) {
    return printer.name + (printer.toFile ? ",PDF,FILE:" : ",lp,lp:");
}

std::string platformDefaultPrinterEntry() { return platformPrinterEntry(platformDefaultPrinter()); }

bool platformFindPrinter(std::string_view device, PlatformPrinter& out) {
    device = trimBlanks(device);
    if (device.empty()) return false;
    // The file printer is there even beside print queues; no queue can
    // have its name, which has blanks.
    if (equalsIgnoringCase(device, PLATFORM_FILE_PRINTER)) {
        out = filePrinter();
        withDefaultPaper(out);
        return true;
    }
    for (const PlatformPrinter& p : platformListPrinters()) {
        if (p.name != device) continue;
        out = p;
        return true;
    }
    return false;
}

PlatformPrinter platformDefaultPrinter() {
    const std::vector<PlatformPrinter> all = platformListPrinters();
    char entry[256];
    GetProfileStringA("windows", "device", "", entry, sizeof entry);
    std::string device, driver, port;
    if (platformSplitPrinterEntry(entry, device, driver, port)) {
        for (const PlatformPrinter& p : all)
            if (p.name == device) return p;
        PlatformPrinter p;
        if (equalsIgnoringCase(device, PLATFORM_FILE_PRINTER) && platformFindPrinter(device, p)) return p;
    }
    for (const PlatformPrinter& p : all)
        if (p.isDefault) return p;
    return all.front();
}

bool platformApplyDevMode(const void* devMode, PlatformPrinter& s) {
    if (!devMode) return true;
    // The set-up dialog's block, locked, is the usual source; a block too
    // small for the record is not read at all.
    if (platform::globalIsBlock(devMode) && GlobalSize(devMode) < sizeof(DEVMODEA)) return true;
    DEVMODEA dm;
    std::memcpy(&dm, devMode, sizeof dm);
    if (dm.dmSize != sizeof(DEVMODEA)) return true;
    PlatformPrinter next = s;
    if (dm.dmFields & DM_ORIENTATION) {
        if (dm.dmOrientation != DMORIENT_PORTRAIT && dm.dmOrientation != DMORIENT_LANDSCAPE) return false;
        next.orientation = dm.dmOrientation;
    }
    if ((dm.dmFields & DM_PAPERSIZE) && dm.dmPaperSize != 0) {
        if (!platformPaperSize(dm.dmPaperSize, next.paperWidth, next.paperLength)) return false;
        next.paper = dm.dmPaperSize;
    }
    // A width or length overrides the paper's own; a paper of another size
    // than the named one is a custom paper.
    if (dm.dmFields & DM_PAPERWIDTH) next.paperWidth = dm.dmPaperWidth;
    if (dm.dmFields & DM_PAPERLENGTH) next.paperLength = dm.dmPaperLength;
    int w = 0, l = 0;
    if (!platformPaperSize(next.paper, w, l) || w != next.paperWidth || l != next.paperLength) next.paper = 0;
    // At least an inch each way; the field's own range bounds the rest.
    if (next.paperWidth < 254 || next.paperLength < 254) return false;
    if (dm.dmFields & DM_PRINTQUALITY) {
        if (dm.dmPrintQuality > 0) {
            if (dm.dmPrintQuality < PLATFORM_PRINT_MIN_DPI || dm.dmPrintQuality > PLATFORM_PRINT_MAX_DPI) return false;
            next.dpi = dm.dmPrintQuality;
        }
        // Negative qualities (draft to high) keep the usual resolution.
    }
    s = next;
    return true;
}

HGLOBAL platformMakeDevMode(const PlatformPrinter& p) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(block));
    if (!dm) {
        GlobalFree(block);
        return nullptr;
    }
    *dm = DEVMODEA{};
    std::strncpy(dm->dmDeviceName, p.name.c_str(), CCHDEVICENAME - 1);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY | DM_YRESOLUTION;
    dm->dmOrientation = p.orientation;
    dm->dmPaperSize = p.paper;
    dm->dmPaperWidth = static_cast<short>(p.paperWidth);
    dm->dmPaperLength = static_cast<short>(p.paperLength);
    dm->dmPrintQuality = static_cast<short>(p.dpi);
    dm->dmYResolution = static_cast<short>(p.dpi);
    GlobalUnlock(block);
    return block;
}

HGLOBAL platformMakeDevNames(const PlatformPrinter& p) {
    const std::string entry = platformPrinterEntry(p);
    std::string device, driver, port;
    if (!platformSplitPrinterEntry(entry, device, driver, port)) return nullptr;
    const std::size_t head = sizeof(DEVNAMES);
    const std::size_t size = head + driver.size() + 1 + device.size() + 1 + port.size() + 1;
    if (size > 0xFFFF) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    DEVNAMES names;
    std::size_t at = head;
    auto put = [&](const std::string& text, WORD& offset) {
        offset = static_cast<WORD>(at);
        std::memcpy(bytes + at, text.c_str(), text.size() + 1);
        at += text.size() + 1;
    };
    put(driver, names.wDriverOffset);
    put(device, names.wDeviceOffset);
    put(port, names.wOutputOffset);
    names.wDefault = p.isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(bytes, &names, sizeof names);
    GlobalUnlock(block);
    return block;
}

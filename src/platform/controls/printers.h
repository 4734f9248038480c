// The printers the print set-up dialog offers: the print queues the system
// reports through lpstat, or, without any, printing to a PDF file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::ctl {

struct PrinterQueue {
    std::string name;
    bool isDefault = false;
    bool toFile = false;  // the PDF file printer
};

// The name of the file printer, shown when no print queue exists.
inline constexpr const char* kFilePrinterName = "Print to file (PDF)";

// Parses the output of `lpstat -e` (one queue per line) and of `lpstat -d`
// ("system default destination: NAME"); a default that is not among the
// queues is ignored. The first queue is the default when none is named.
std::vector<PrinterQueue> parsePrintQueues(std::string_view queues, std::string_view defaultLine);
// The queues of this system; the file printer alone when lpstat is missing,
// fails, or lists nothing.
std::vector<PrinterQueue> listPrinters();
// Letter where the locale's paper is Letter (the Americas' conventions),
// else A4.
bool localeUsesLetter();

}  // namespace platform::ctl

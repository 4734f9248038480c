// Printer DCs and their documents: pages drawn into a surface, handed to
// cairo as images and written as PDF or PostScript.
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/controls/commdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/print/print.h"
#include "platform/print/printer.h"
#include "platform/print/run.h"
#include "platform/system/atomic_file.h"
#include "platform/system/files.h"
#include "platform/system/text.h"

namespace platform::print {

namespace {

// A page is one 32-bit surface; this bounds it (Letter at 600 dpi fits).
constexpr long long kMaxPagePixels = 40LL << 20;

enum class Output { None, File, Queue };

struct Job {
    HDC dc = nullptr;
    std::unique_ptr<Surface> page;
    PlatformPrinter printer;
    bool infoOnly = false;

    // The open document.
    bool inDoc = false, inPage = false;
    int pages = 0;
    int error = 0;  // the first failure, kept for the calls after it
    std::string name;
    Output output = Output::None;
    std::string target;     // the file asked for
    PlatformAtomicFile out;  // the printed file, in place of target once whole
    std::string writePath;  // the temporary file handed to the print queue
    int fd = -1;            // and its descriptor
    int writeErrno = 0;
    bool discard = false;  // an aborted document writes nothing more
    cairo_surface_t* doc = nullptr;
};

std::vector<std::unique_ptr<Job>>& jobs() {
    static std::vector<std::unique_ptr<Job>> all;
    return all;
}

PlatformPrintFileChooser gChooser = nullptr;

int failureOf(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return SP_OUTOFDISK;
        case ENOMEM: return SP_OUTOFMEMORY;
        default: return SP_ERROR;
    }
}

cairo_status_t writeToJob(void* closure, const unsigned char* data, unsigned int length) {
    auto* job = static_cast<Job*>(closure);
    if (job->discard) return CAIRO_STATUS_SUCCESS;
    if (job->writeErrno) return CAIRO_STATUS_WRITE_ERROR;
    if (job->out.isOpen()) {
        if (std::fwrite(data, 1, length, job->out.file()) == length) return CAIRO_STATUS_SUCCESS;
        job->writeErrno = job->out.error() ? job->out.error() : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    while (length > 0) {
        const ssize_t n = ::write(job->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            job->writeErrno = n < 0 ? errno : EIO;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

// The failure of the document so far, 0 while it is sound.
int documentFailure(Job& job) {
    if (job.error) return job.error;
    if (job.writeErrno) return job.error = failureOf(job.writeErrno);
    if (job.doc) {
        const cairo_status_t st = cairo_surface_status(job.doc);
        if (st == CAIRO_STATUS_NO_MEMORY) return job.error = SP_OUTOFMEMORY;
        if (st != CAIRO_STATUS_SUCCESS) return job.error = SP_ERROR;
    }
    return 0;
}

// Ends the document's output; with keep, the written file takes its place
// (and a queue gets it). Returns 0 or a failure.
int closeOutput(Job& job, bool keep) {
    if (!keep || job.pages == 0) job.discard = true;
    if (job.doc) {
        cairo_surface_finish(job.doc);
        if (keep) documentFailure(job);
        cairo_surface_destroy(job.doc);
        job.doc = nullptr;
    }
    int failure = keep ? job.error : 0;
    const bool wanted = keep && job.pages > 0;
    if (job.fd >= 0) {
        if (wanted && !failure && ::fsync(job.fd) != 0 && errno != EINVAL) failure = failureOf(errno);
        if (::close(job.fd) != 0 && wanted && !failure && errno != EINTR) failure = failureOf(errno);
        job.fd = -1;
    }
    if (job.out.isOpen()) {
        if (wanted && !failure) {
            if (!job.out.commit()) failure = failureOf(job.out.error());
        } else {
            job.out.discard();
        }
    }
    if (wanted && !failure && job.output == Output::Queue) {
        std::vector<std::string> argv{"lp", "-d", job.printer.name};
        if (!job.name.empty()) argv.insert(argv.end(), {"-t", job.name});
        argv.push_back(job.writePath);
        if (!runProgram(argv, nullptr, PLATFORM_LP_TIMEOUT_MS).ok()) failure = SP_ERROR;
    }
    if (!job.writePath.empty()) std::remove(job.writePath.c_str());
    job.writePath.clear();
    job.inDoc = job.inPage = false;
    job.output = Output::None;
    return failure;
}

// Jobs whose DC was deleted: their page and any open document go.
void sweep() {
    auto& all = jobs();
    for (std::size_t i = all.size(); i-- > 0;) {
        Job& j = *all[i];
        if (gdiIsValidDC(j.dc) && gdiDCSurface(j.dc) == j.page.get()) continue;
        if (j.inDoc) closeOutput(j, false);
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The job of a printer DC. The page surface stays alive as long as the job
// does, so no other DC can draw into it: the pair identifies the job even if
// a deleted DC's handle is reused.
Job* jobOf(HDC dc) {
    if (!dc) return nullptr;
    for (auto& j : jobs())
        if (j->dc == dc && gdiIsValidDC(dc) && gdiDCSurface(dc) == j->page.get()) return j.get();
    return nullptr;
}

bool endsWithIgnoringCase(const std::string& s, const char* suffix) {
    const std::size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && sysdetail::equalsIgnoringCase(std::string_view(s).substr(s.size() - n), suffix);
}

// Opens where the document goes: a new file that replaces the one named
// when the document is whole (a device or pipe is written where it is).
int openFileOutput(Job& job, const std::string& path) {
    job.target = platformNormalizePath(path);
    if (!job.out.open(job.target)) return failureOf(job.out.error());
    return 0;
}

int startDocument(Job& job, const DOCINFOA& info) {
    job.target.clear();
    job.writePath.clear();
    job.out.discard();
    job.name = info.lpszDocName ? info.lpszDocName : "";
    std::string file = info.lpszOutput ? info.lpszOutput : "";
    int failure = 0;
    if (!file.empty()) {
        job.output = Output::File;
    } else if (!job.printer.toFile) {
        job.output = Output::Queue;
        if (!platformCreateTempFile(platformTempDirectory(), "zuvprint", job.writePath, &job.fd))
            failure = failureOf(errno);
    } else {
        job.output = Output::File;
        if (!gChooser) {
            std::fprintf(stderr, "zuv: printing to a file needs a file dialog, and none is installed\n");
            return SP_ERROR;
        }
        if (!gChooser(job.name, file) || file.empty()) return SP_USERABORT;
    }
    if (!failure && job.output == Output::File) failure = openFileOutput(job, file);
    if (failure) return failure;

    const double w = job.printer.pageWidthPoints(), h = job.printer.pageHeightPoints();
    const bool postscript = job.output == Output::File && endsWithIgnoringCase(job.target, ".ps");
    job.doc = postscript ? cairo_ps_surface_create_for_stream(writeToJob, &job, w, h)
                         : cairo_pdf_surface_create_for_stream(writeToJob, &job, w, h);
    job.inDoc = true;
    job.pages = 0;
    job.error = 0;
    job.writeErrno = 0;
    job.discard = false;
    return documentFailure(job);
}

// The page's texts as real text over the image, in the colour they were
// drawn in but almost transparent: the image shows them already, and the
// file's text can now be searched and copied. Each is stretched to the
// width it took on the page.
void layTexts(cairo_t* cr, const std::vector<platform::TextRun>& texts) {
    for (const platform::TextRun& t : texts) {
        if (t.text.empty() || !(t.width > 0) || !(t.height > 0)) continue;
        cairo_save(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, t.height);
        cairo_text_extents_t e;
        cairo_text_extents(cr, t.text.c_str(), &e);
        cairo_translate(cr, t.x, t.y);
        cairo_rotate(cr, -t.angle);
        if (e.x_advance > 0) cairo_scale(cr, t.width / e.x_advance, 1.0);
        cairo_set_source_rgba(cr, ((t.color >> 16) & 0xFF) / 255.0, ((t.color >> 8) & 0xFF) / 255.0,
                              (t.color & 0xFF) / 255.0, 1.0 / 255.0);
        cairo_move_to(cr, 0, 0);
        cairo_show_text(cr, t.text.c_str());
        cairo_restore(cr);
    }
}

// The smallest rectangle that holds every pixel that is not white; false
// for a blank page.
bool inkedArea(const Surface& page, int& left, int& top, int& right, int& bottom) {
    left = page.width;
    top = page.height;
    right = bottom = -1;
    for (int y = 0; y < page.height; ++y) {
        const std::uint32_t* row = page.pixels.data() + static_cast<std::size_t>(y) * page.width;
        int first = -1, last = -1;
        for (int x = 0; x < page.width; ++x) {
            if ((row[x] & 0x00FFFFFFu) == 0x00FFFFFFu) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right >= 0;
}

int renderPage(Job& job) {
    Surface& page = *job.page;
    cairo_t* cr = cairo_create(job.doc);
    const double scale = 72.0 / job.printer.dpi;
    cairo_scale(cr, scale, scale);
    // Only the part of the page that carries ink goes into the document as
    // an image: the paper is white anyway, the file is smaller, and the
    // picture's extent on the page is the image's.
    int left = 0, top = 0, right = 0, bottom = 0;
    cairo_surface_t* image = nullptr;
    if (inkedArea(page, left, top, right, bottom)) {
        auto* origin = reinterpret_cast<unsigned char*>(page.pixels.data() + static_cast<std::size_t>(top) * page.width + left);
        image = cairo_image_surface_create_for_data(origin, CAIRO_FORMAT_RGB24, right - left + 1, bottom - top + 1,
                                                    page.width * 4);
        cairo_set_source_surface(cr, image, left, top);
        // Printer pixels stay sharp; smoothing would blur one-pixel lines.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    }
    layTexts(cr, page.texts);
    cairo_show_page(cr);
    const cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    // The document has taken the page's pixels by now; the surface may be
    // cleared for the next page.
    if (image) {
        cairo_surface_finish(image);
        cairo_surface_destroy(image);
    }
    if (st == CAIRO_STATUS_NO_MEMORY) job.error = SP_OUTOFMEMORY;
    else if (st != CAIRO_STATUS_SUCCESS && !job.writeErrno) job.error = SP_ERROR;
    ++job.pages;
    return documentFailure(job);
}

// The page size in pixels for the settings, the resolution lowered when the
// page would be too large; false when not even the lowest fits.
bool pageExtent(PlatformPrinter& s, int& w, int& h) {
    for (;;) {
        const double pw = std::ceil(s.pageWidthPoints() * s.dpi / 72.0 - 1e-6);
        const double ph = std::ceil(s.pageHeightPoints() * s.dpi / 72.0 - 1e-6);
        if (pw * ph <= static_cast<double>(kMaxPagePixels)) {
            w = static_cast<int>(pw);
            h = static_cast<int>(ph);
            return true;
        }
        if (s.dpi <= PLATFORM_PRINT_MIN_DPI) return false;
        const double fit = s.dpi * std::sqrt(static_cast<double>(kMaxPagePixels) / (pw * ph));
        s.dpi = std::max(PLATFORM_PRINT_MIN_DPI, std::min(s.dpi - 1, static_cast<int>(fit)));
    }
}

HDC makePrinterDC(LPCSTR, LPCSTR device, LPCSTR, const void* devMode, bool infoOnly) {
    sweep();
    if (!device || !*device) return nullptr;
    auto job = std::make_unique<Job>();
    if (!platformFindPrinter(device, job->printer) || !platformApplyDevMode(devMode, job->printer)) return nullptr;
    int w = 0, h = 0;
    if (!pageExtent(job->printer, w, h)) return nullptr;
    try {
        job->page = std::make_unique<Surface>(w, h);
        job->page->keepTexts = true;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    job->infoOnly = infoOnly;
    job->dc = gdiCreatePageDC(job->page.get(), job->printer.dpi, job->printer.dpi);
    if (!job->dc) return nullptr;
    HDC dc = job->dc;
    jobs().push_back(std::move(job));
    return dc;
}

[[maybe_unused]] const bool gInstalled = (gdiSetPrinterFactory(makePrinterDC), true);

}  // namespace

}  // namespace platform::print

using platform::print::Job;
using platform::print::jobOf;

int StartDocA(HDC dc, const DOCINFOA* doc) {
    platform::print::sweep();
    Job* job = jobOf(dc);
    if (!job || job->infoOnly || job->inDoc || !doc) return SP_ERROR;
    static int lastJob = 0;
    const int failure = platform::print::startDocument(*job, *doc);
    if (failure) {
        platform::print::closeOutput(*job, false);
        return failure;
    }
    lastJob = lastJob % 0x7FFF + 1;
    return lastJob;
}

int StartPage(HDC dc) {
    Job* job = jobOf(dc);
    if (!job || !job->inDoc || job->inPage) return SP_ERROR;
    if (const int failure = platform::print::documentFailure(*job)) return failure;
    std::fill(job->page->pixels.begin(), job->page->pixels.end(), 0x00FFFFFFu);
    job->page->paletteSlots.clear();
    job->page->texts.clear();
    job->inPage = true;
    return 1;
}

int EndPage(HDC dc) {
    Job* job = jobOf(dc);
    if (!job || !job->inDoc || !job->inPage) return SP_ERROR;
    job->inPage = false;
    if (const int failure = platform::print::documentFailure(*job)) return failure;
    const int failure = platform::print::renderPage(*job);
    return failure ? failure : 1;
}

int EndDoc(HDC dc) {
    Job* job = jobOf(dc);
    if (!job || !job->inDoc) return SP_ERROR;
    if (job->inPage) EndPage(dc);
    const int failure = platform::print::closeOutput(*job, true);
    return failure ? failure : 1;
}

int AbortDoc(HDC dc) {
    Job* job = jobOf(dc);
    if (!job || !job->inDoc) return SP_ERROR;
    platform::print::closeOutput(*job, false);
    return 1;
}

void platformSetPrintFileChooser(PlatformPrintFileChooser chooser) { platform::print::gChooser = chooser; }

void platformInstallPrinting() { platform::gdiSetPrinterFactory(platform::print::makePrinterDC); }

// The file printer asks where to write with the ordinary save dialog; the
// program installs this at start-up.
bool platformAskForPrintFile(const std::string& docName, std::string& path) {
    std::vector<char> name(4096, '\0');
    std::string proposed = docName.empty() ? std::string("output") : docName;
    for (char& c : proposed)
        if (c == '/' || c == '\\') c = '_';
    proposed += ".pdf";
    std::snprintf(name.data(), name.size(), "%s", proposed.c_str());
    static const char filter[] = "PDF Files (*.pdf)\0*.pdf\0PostScript Files (*.ps)\0*.ps\0";
    OPENFILENAMEA ofn;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrTitle = "Print to File";
    ofn.lpstrDefExt = "pdf";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&ofn)) return false;
    path = name.data();
    return true;
}

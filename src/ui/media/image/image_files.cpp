// The files that carry a registration: the register point card, the image
// registration file that names the TIFF and holds the card and the window
// of the last sampling, and the six-line world file.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/files/card_file.h"
#include "foundation/messages.h"
#include "render/view/view.h"
#include "toolkit/services/file_dialogs.h"
#include "ui/media/image/map_image.h"
#include "work/media/image_options.h"

namespace {

// U or V of an image fraction. The small allowance keeps a fraction read
// back from a card (U / width) on its own pixel rather than the one before.
int tmiPixelOf(double fraction, int size) { return static_cast<int>(fraction * size + 1e-6); }

void tmiReportBadLine(const char* path, int line, const std::string& problem) {
    const std::string text = "Error reading " + std::string(path ? path : "") + " on line " + std::to_string(line) +
                             ": " + problem + " The card was ignored.";
    gnMessage(mkWarning, text.c_str());
}

void tmiReportBadLine(const char* path, int line, const DaNumberFault& fault, const char* field) {
    tmiReportBadLine(path, line, daNumberFaultText(fault, field));
}

std::string tmiBaseName(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool tmiFileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The TIFF a registration file names: a bare name in the file's folder, a
// path as written; one that is not there (another machine's drive, a moved
// folder) by its name in the file's folder.
std::string tmiResolveTiff(const std::string& named, const std::string& directory) {
    const bool bare = named.find_first_of("/\\") == std::string::npos;
    const std::string first = bare ? directory + named : named;
    if (bare || tmiFileExists(first)) return first;
    const std::string beside = directory + tmiBaseName(named);
    return tmiFileExists(beside) ? beside : first;
}

// The name a registration file at `path` gives the TIFF: bare when the
// TIFF lies in the same folder, else whole.
std::string tmiTiffNameFor(const std::string& tiff, const char* path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path own = fs::path(path).parent_path(), image = fs::path(tiff).parent_path();
    if (own.empty()) own = ".";
    if (image.empty()) image = ".";
    if (fs::equivalent(own, image, ec) && !ec) return tmiBaseName(tiff);
    return tiff;
}

// Reads "a b" of two reals from the next line.
bool tmiReadPair(std::FILE* file, DaLine& line, int* lineNumber, double* a, double* b, const char* path,
                 const char* first, const char* second) {
    DaNumberFault fault;
    if (!daReadLine(line, file)) {
        fault.status = daNumberMissing;
        tmiReportBadLine(path, *lineNumber + 1, fault, first);
        return false;
    }
    ++*lineNumber;
    if (!daTakeCheckedDouble(line, a, &fault)) {
        tmiReportBadLine(path, *lineNumber, fault, first);
        return false;
    }
    if (!daTakeCheckedDouble(line, b, &fault)) {
        tmiReportBadLine(path, *lineNumber, fault, second);
        return false;
    }
    return true;
}

}  // namespace

// ---- The register point card ------------------------------------------------------------------

int daiLookupRegisterPointCard(DaLine& line) {
    const char* p = line.text();
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    const char* end = p;
    while (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
    if (end - p != 3 || std::tolower(static_cast<unsigned char>(p[0])) != 'p' ||
        std::tolower(static_cast<unsigned char>(p[1])) != 't' || p[2] < '1' || p[2] > '3')
        return 3;
    const int code = p[2] - '1';
    line.cursor = end;
    return code;
}

int daReadRegisterPointFile(std::FILE* file, int pixels[6], double world[6], int* lineNumber, int* pointsRead,
                            std::string* problem) {
    int localLine = 0, taken = 0, met = 0;
    int* counter = lineNumber ? lineNumber : &localLine;
    DaLine line("daReadRegisterPointFile");
    while (taken < 3 && daReadLine(line, file)) {
        ++*counter;
        const int k = daiLookupRegisterPointCard(line);
        if (k == 3) continue;
        int u = 0, v = 0;
        double x = 0.0, y = 0.0;
        DaNumberFault fault;
        const char* field = "U";
        bool ok = daTakeCheckedInt(line, &u, &fault);
        if (ok) field = "V", ok = daTakeCheckedInt(line, &v, &fault);
        if (ok) field = "x", ok = daTakeCheckedDouble(line, &x, &fault);
        if (ok) field = "y", ok = daTakeCheckedDouble(line, &y, &fault);
        if (!ok) {
            if (pointsRead) *pointsRead = (met & 1) + (met >> 1 & 1) + (met >> 2 & 1);
            if (problem) *problem = daNumberFaultText(fault, field);
            return 2;
        }
        pixels[2 * k] = u, pixels[2 * k + 1] = v;
        world[2 * k] = x, world[2 * k + 1] = y;
        ++taken;
        met |= 1 << k;
    }
    // A repeated point stands in for a missing one: only the points met
    // count.
    if (pointsRead) *pointsRead = (met & 1) + (met >> 1 & 1) + (met >> 2 & 1);
    return line.outOfMemory ? 1 : 0;
}

int tmWriteRegisterPoints(std::FILE* file) {
    const MapImage& m = tmMapImage;
    if (!m.image || !file) return 1;
    int width = 0, height = 0;
    tmImageSize(&width, &height);
    std::fputs("IMREGPTS\n", file);
    int written = 0;
    for (int k = 0; k < 3; ++k)
        written = std::fprintf(file, "PT%d %d %d %lf %lf\n", k + 1, tmiPixelOf(m.registerUV[k][0], width),
                               tmiPixelOf(m.registerUV[k][1], height), m.registerXY[k][0], m.registerXY[k][1]);
    return written < 0 ? 1 : 0;
}

int tmWriteClipPoint(std::FILE* file) {
    const MapImage& m = tmMapImage;
    if (!m.image || !file || m.clipWindow[0] == -1.0) return 1;
    std::fputs("CLIPPOINT\n", file);
    std::fprintf(file, "%f %f\n", m.clipWindow[0], m.clipWindow[1]);
    return std::fprintf(file, "%f %f\n", m.clipWindow[2], m.clipWindow[3]) < 0 ? 1 : 0;
}

int tmReadRegisterPoints(const char* path, int ownFile, std::FILE* file, int* lineNumber) {
    MapImage& m = tmMapImage;
    if (!m.image) {
        gnMessage(mkWarning,
                  "Cannot read register point file since no image has been imported.  Import image before reading "
                  "register point file.");
        return 1;
    }
    DaFile own;
    int ownLine = 0;
    if (ownFile) {
        own.reset(std::fopen(path ? path : "", "r"));
        if (!own) {
            const std::string text = "Unable to open file: " + std::string(path ? path : "");
            gnMessage(mkStop, text.c_str());
            return 1;
        }
        file = own.get();
        lineNumber = &ownLine;
    }
    int pixels[6] = {0, 0, 0, 0, 0, 0};
    double world[6] = {0, 0, 0, 0, 0, 0};
    int taken = 0, localLine = 0;
    int* counter = lineNumber ? lineNumber : &localLine;
    std::string problem;
    const int read = daReadRegisterPointFile(file, pixels, world, counter, &taken, &problem);
    if (read == 2) {
        tmiReportBadLine(path, *counter, problem);
        return 1;
    }
    if (read) return 1;
    int width = 0, height = 0;
    tmImageSize(&width, &height);
    bool inRange = taken == 3;
    for (int k = 0; k < 3 && inRange; ++k)
        inRange = pixels[2 * k] >= 0 && pixels[2 * k] <= width - 1 && pixels[2 * k + 1] >= 0 &&
                  pixels[2 * k + 1] <= height - 1;
    if (!inRange) {
        gnMessage(mkWarning,
                  "Register point file contains register points that are out of range for the current image.  Data "
                  "from file will be ignored.");
        return 1;
    }
    double uv[3][2];
    for (int k = 0; k < 3; ++k) {
        uv[k][0] = static_cast<double>(pixels[2 * k]) / width;
        uv[k][1] = static_cast<double>(pixels[2 * k + 1]) / height;
    }
    if (tmiPointsCollinear(uv)) {
        gnMessage(mkWarning, "The three register points lie on one line. The registration was not changed.");
        return 1;
    }
    for (int k = 0; k < 3; ++k) {
        m.registerUV[k][0] = uv[k][0], m.registerUV[k][1] = uv[k][1];
        m.registerXY[k][0] = world[2 * k], m.registerXY[k][1] = world[2 * k + 1];
    }
    m.previewWindow[0] = 0.0, m.previewWindow[1] = 1.0, m.previewWindow[2] = 0.0, m.previewWindow[3] = 1.0;
    tmComputeImageCorners();
    return 0;
}

// ---- The image registration file ----------------------------------------------------------------

int daWriteImageRegistrationFile(std::FILE* file, const char* tiffName) {
    if (!file) return 1;
    std::fputs("IMAGE \n", file);
    std::fprintf(file, "TIFF \"%s\"\n", tiffName ? tiffName : "");
    int result = tmWriteRegisterPoints(file);
    result |= tmWriteClipPoint(file);
    return std::ferror(file) ? 1 : result;
}

bool tmWriteRegistrationFile(const char* path) {
    const MapImage& m = tmMapImage;
    if (!m.image || !path) return false;
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        gnMessage(mkStop, "Image Registration file could not be opened for writing.");
        return false;
    }
    std::string tiff = m.fileName;
    if (!m.captureFile.empty()) {
        // A capture lives in a scratch file that goes with the program: the
        // registration names a copy of it beside itself, "<name>.tif".
        namespace fs = std::filesystem;
        tiff = fs::path(path).replace_extension(".tif").string();
        std::error_code ec;
        fs::copy_file(m.captureFile, tiff, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fclose(file);
            std::remove(path);
            gnMessage(mkStop, "Error Writing Tiff image file. File will not be created.");
            return false;
        }
    }
    errno = 0;
    daWriteImageRegistrationFile(file, tmiTiffNameFor(tiff, path).c_str());
    bool ok = std::ferror(file) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) ouCheckDiskFull();
    return ok;
}

void daReadImageRegistrationFile(const char* path) {
    DaLine line("daReadImageRegistrationFile");
    std::string directory;
    daExtractDirectory(path ? path : "", directory);
    DaFile file(std::fopen(path ? path : "", "r"));
    if (!file) {
        gnMessage(mkWarning, "Could not open the Image Registration file");
        return;
    }
    std::string word;
    if (!daReadLine(line, file.get()) || !daGetToken(line, word) || word != "IMAGE") return;
    int lineNumber = 1;
    while (daReadLine(line, file.get())) {
        ++lineNumber;
        if (!daGetToken(line, word)) continue;
        if (word == "TIFF") {
            std::string named;
            if (!daGetToken(line, named)) continue;
            tmReadTiffImageFile(tmiResolveTiff(named, directory).c_str());
        } else if (word == "IMREGPTS") {
            tmReadRegisterPoints(path, 0, file.get(), &lineNumber);
        } else if (word == "CLIPPOINT") {
            double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
            if (!tmiReadPair(file.get(), line, &lineNumber, &xmin, &xmax, path, "x minimum", "x maximum")) continue;
            if (!tmiReadPair(file.get(), line, &lineNumber, &ymin, &ymax, path, "y minimum", "y maximum")) continue;
            if (!(xmax > xmin) || !(ymax > ymin)) {
                tmiReportBadLine(path, lineNumber, "the window is empty.");
                continue;
            }
            ViewWindow& vw = vwView.viewWindow;
            vw.xMin = xmin, vw.xMax = xmax, vw.yMin = ymin, vw.yMax = ymax;
        }
    }
}

void tmOpenRegistrationFile(const char* path) {
    imageDisplayFlag = 1;
    daReadImageRegistrationFile(path);
    tmSampleImage();
}

// ---- The world file --------------------------------------------------------------------------------

int tmWriteWorldFile(const char* path) {
    MapImage& m = tmMapImage;
    if (!m.image || !path) return 1;
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        gnMessage(mkStop, "World file could not be opened for writing.");
        return 1;
    }
    tmComputeImageCorners();
    int width = 0, height = 0;
    tmImageSize(&width, &height);
    const double* bl = m.corners[0];
    const double* br = m.corners[1];
    const double* tl = m.corners[3];
    const double a = (br[0] - bl[0]) / width, d = (br[1] - bl[1]) / width;
    const double b = (bl[0] - tl[0]) / height, e = (bl[1] - tl[1]) / height;
    // Other programs read C and F as the centre of the top-left pixel, not
    // its outer corner: written so, the image lands where it lies here.
    const double c = tl[0] + a / 2.0 + b / 2.0, f = tl[1] + d / 2.0 + e / 2.0;
    errno = 0;
    for (double value : {a, d, b, e, c, f}) std::fprintf(file, "%lf\n", value);
    bool ok = std::ferror(file) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) ouCheckDiskFull();
    return ok ? 0 : 1;
}

int tmReadWorldFilePoints(const char* path, int pixels[6], double world[6]) {
    int width = 0, height = 0;
    tmImageSize(&width, &height);
    if (!tmMapImage.image || width <= 0 || height <= 0) return 1;
    DaFile file(std::fopen(path ? path : "", "r"));
    if (!file) {
        const std::string text = "Unable to open file: " + std::string(path ? path : "");
        gnMessage(mkStop, text.c_str());
        return 1;
    }
    DaLine line("tmRegisterImage");
    double v[6];
    for (double& value : v) {
        DaNumberFault fault;
        if (!daReadLine(line, file.get()) || !daTakeCheckedDouble(line, &value, &fault)) {
            gnMessage(mkStop, "Error reading file");
            return 1;
        }
    }
    const double A = v[0], D = v[1], B = v[2], E = v[3], C = v[4], F = v[5];
    // Columns and rows from the image's top-left corner; the file's C and
    // F lie half a pixel inside it.
    const double at[3][2] = {{0.1 * width, 0.1 * height}, {0.1 * width, 0.9 * height}, {0.9 * width, 0.9 * height}};
    double uv[3][2];
    for (int k = 0; k < 3; ++k) {
        const double c = at[k][0], r = at[k][1];
        world[2 * k] = A * (c - 0.5) + B * (r - 0.5) + C;
        world[2 * k + 1] = D * (c - 0.5) + E * (r - 0.5) + F;
        pixels[2 * k] = static_cast<int>(c);
        pixels[2 * k + 1] = static_cast<int>(height - r);
        uv[k][0] = world[2 * k], uv[k][1] = world[2 * k + 1];
    }
    // Steps that put every point on one line give no registration.
    if (tmiPointsCollinear(uv)) {
        gnMessage(mkWarning, "The three register points lie on one line. The registration was not changed.");
        return 1;
    }
    return 0;
}

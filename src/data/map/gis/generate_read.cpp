// ARC/INFO generate files read into the current coverage. Each reader
// takes the whole file into working records first (so a bad file or Escape
// while reading changes nothing), then hands them to the shared builder.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/map/gis/gis_files.h"
#include "data/map/gis/gis_import.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

struct GenPart {
    int id = 0;
    double labelX = 0, labelY = 0;
    std::vector<Mpoint3> points;
};

// Lines of a generate file with the 'D' exponent rule and the progress bar.
class GenerateReader {
public:
    GenerateReader(const char* path, const char* owner, const char* title) : line_(owner) {
        name_ = path ? path : "";
        daExtractFileName(name_);
        errno = 0;
        if (path) file_.reset(std::fopen(path, "r"));
        if (!file_) {
            gnMessage(mkStop, gnCannotOpenText(name_).c_str());
            return;
        }
        size_ = daGetFileSize(file_.get());
        if (size_ > 30000) {
            progress_ = gnFormatText(title, name_.c_str());
            gnProgress(0, progress_.c_str(), 0);
        }
    }
    ~GenerateReader() {
        if (!progress_.empty() && !cancelled_) gnProgress(1, progress_.c_str(), 2);
    }
    bool isOpen() const { return file_ != nullptr; }
    const std::string& name() const { return name_; }
    int lineNumber() const { return lineNumber_; }
    bool cancelled() const { return cancelled_; }
    bool failed() const { return cancelled_ || line_.outOfMemory; }
    long fileSize() const { return size_; }

    // The next line, 'D' exponents converted while fewer than three points
    // are counted or once one was found; false at the end of the file.
    bool next(long long counted) {
        if (!daReadLine(line_, file_.get())) return false;
        ++lineNumber_;
        // The "END" of a terminating line must stay as it is.
        if ((counted < 3 || sawD_) && !hasEnd() && giiReplaceDExponents(line_.buffer.data())) sawD_ = true;
        if (!progress_.empty() && lineNumber_ % 10 == 0) {
            double fraction = 0;
            daGetFileFraction(file_.get(), size_, &fraction);
            if (fraction > threshold_) {
                if (!gnProgress(fraction, progress_.c_str(), 1)) {
                    cancelled_ = true;
                    return false;
                }
                threshold_ += 0.05;
            }
        }
        return true;
    }
    bool hasEnd() const { return std::strstr(line_.text(), "END") != nullptr; }
    // The end of the file reached where a line was due: every generate file
    // closes with "END", so one that runs out was cut short. False after
    // the Stop (nothing is imported); nothing said after a cancel.
    bool cutShort() const {
        if (failed()) return false;
        gnMessage(mkStop, gnFormatText("%s, line %d: the file ends before its closing END: it was cut short. Nothing "
                                       "was imported.",
                                       name_.c_str(), lineNumber_)
                              .c_str());
        return false;
    }
    DaLine& line() { return line_; }
    // Two numbers (a missing or unreadable one and all after it read 0);
    // false after the Stop message when one is not finite.
    bool coordinates(double* x, double* y) {
        daGetDoubleToken(line_, x);
        daGetDoubleToken(line_, y);
        if (std::isfinite(*x) && std::isfinite(*y)) return true;
        gnMessage(mkStop, gnFormatText("A coordinate in %s, line %d, is not a number.", name_.c_str(), lineNumber_).c_str());
        return false;
    }

private:
    DaFile file_;
    DaLine line_;
    std::string name_;
    std::string progress_;
    long size_ = 0;
    int lineNumber_ = 0;
    double threshold_ = 0;
    bool sawD_ = false;
    bool cancelled_ = false;
};

// Records of an arc or polygon file: an id line, coordinate lines, "END";
// an "END" where an id line is due ends the file.
bool readParts(GenerateReader& in, bool polygons, long long existing, std::vector<GenPart>& parts) {
    long long counted = existing;
    for (;;) {
        if (!in.next(counted)) return in.cutShort();
        if (in.hasEnd()) return true;
        GenPart part;
        daGetIntToken(in.line(), &part.id);
        if (polygons) {
            daGetDoubleToken(in.line(), &part.labelX);
            daGetDoubleToken(in.line(), &part.labelY);
            if (!std::isfinite(part.labelX) || !std::isfinite(part.labelY)) part.labelX = part.labelY = 0;
        }
        for (;;) {
            if (!in.next(counted)) return in.cutShort();
            if (in.hasEnd()) break;
            Mpoint3 p{0, 0, 0};
            if (!in.coordinates(&p.x, &p.y)) return false;
            part.points.push_back(p);
        }
        counted += static_cast<long long>(part.points.size());
        parts.push_back(std::move(part));
    }
}

// Busy cursor on and the builder's table made for every point read; false
// (cursor off) after the out-of-memory report.
bool startBuild(GisImport& build, const std::vector<GenPart>& parts, const char* owner) {
    gnBusyCursor(1);
    for (const GenPart& part : parts)
        for (const Mpoint3& p : part.points) build.addExtent(p);
    if (build.start(owner)) return true;
    gnBusyCursor(0);
    return false;
}

}  // namespace

bool giImportMapPoints(const char* path) {
    GenerateReader in(path, "giImportMapPoints", "Reading ARCINFO Point Generate File (%s)");
    if (!in.isOpen()) return false;
    Coverage* c = currentCoverage;
    if (!c) return false;
    std::vector<std::pair<int, Mpoint3>> points;
    bool first = true;
    for (;;) {
        if (!in.next(static_cast<long long>(points.size()))) return in.cutShort();
        if (first) {
            first = false;
            // A header line of column names.
            std::string word(in.line().text());
            for (char& ch : word)
                if (ch == '"') ch = ' ';
            const char* cursor = word.c_str();
            std::string token;
            if (daGetToken(cursor, token) && token != "END" && std::isalpha(static_cast<unsigned char>(token[0])))
                continue;
        }
        if (in.hasEnd()) break;
        int id = 0;
        daGetIntToken(in.line(), &id);
        Mpoint3 p{0, 0, 0};
        if (!in.coordinates(&p.x, &p.y)) return false;
        points.emplace_back(id, p);
    }
    gnBusyCursor(1);
    GisImport build(c, in.name());
    for (const auto& [id, p] : points) build.addExtent(p);
    if (!build.start("giImportMapPoints", false)) {
        gnBusyCursor(0);
        return false;
    }
    if (!build.addPoints(points)) {
        gnBusyCursor(0);
        return false;
    }
    feSortFeaturePoints(&c->points);
    build.finish(0);
    gnBusyCursor(0);
    return true;
}

bool giImportArcs(const char* path) {
    GenerateReader in(path, "giImportArcs", "Reading ARCINFO Arc Generate File (%s)");
    if (!in.isOpen()) return false;
    Coverage* c = currentCoverage;
    if (!c) return false;
    std::vector<GenPart> parts;
    if (!readParts(in, false, c->nodes.count, parts)) return false;
    GisImport build(c, in.name());
    if (!startBuild(build, parts, "giImportArcs")) return false;
    build.allowProgress(in.fileSize() > 30000);
    build.reserveArcs(parts.size());
    build.beginPass("Generating Arcs", static_cast<long long>(parts.size()));
    long long done = 0;
    for (const GenPart& part : parts) {
        if (!build.step(++done)) {
            gnBusyCursor(0);
            return false;
        }
        if (!build.addLine(part.id, part.points.data(), static_cast<int>(part.points.size()))) {
            gnBusyCursor(0);
            return false;
        }
    }
    build.endPass();
    if (!build.repairArcs()) {
        gnBusyCursor(0);
        return false;
    }
    feSortFeaturePoints(&c->nodes);
    build.finish(0);
    gnBusyCursor(0);
    return true;
}

bool giImportPolygons(const char* path) {
    GenerateReader in(path, "giImportPolygons", "Reading ARCINFO Polygon Generate File (%s)");
    if (!in.isOpen()) return false;
    Coverage* c = currentCoverage;
    if (!c) return false;
    std::vector<GenPart> parts;
    if (!readParts(in, true, c->nodes.count, parts)) return false;
    GisImport build(c, in.name());
    if (!startBuild(build, parts, "giImportPolygons")) return false;
    GisRings rings;
    int skipped = 0;
    for (GenPart& part : parts) {
        // A ring needs three corners; it is closed here when the file did not.
        if (part.points.size() >= 2 && (part.points.front().x != part.points.back().x ||
                                        part.points.front().y != part.points.back().y))
            part.points.push_back(part.points.front());
        if (part.points.size() < 4) {
            ++skipped;
            continue;
        }
        GisRing r{part.id < 0 ? -1 : part.id, part.points.data(), static_cast<int>(part.points.size())};
        r.labelX = part.labelX, r.labelY = part.labelY;
        rings.push_back(r);
    }
    GisRingOptions options;
    options.holesByPlace = true;
    options.keepDoubledPoints = true;
    build.allowProgress(in.fileSize() > 30000);
    if (!build.addRings(rings, options)) {
        gnBusyCursor(0);
        return false;
    }
    feSortFeaturePoints(&c->nodes);
    build.finish(skipped);
    gnBusyCursor(0);
    return true;
}

// MODPATH result files: the endpoint, pathline and time-series files the
// particle tracker writes, in full or compact text or as binary records,
// read into particle sets of type 2, 4 and 8.
//
// Positions in these files are in the 3D grid's own frame, with the
// elevation given as a fraction of the cell's height; they are turned into
// world coordinates through the grid. A record that names a cell outside
// the grid, a particle id below 1 or a negative time point cannot be placed
// and is skipped (and counted, so the user hears of it once).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modpath/particles/particle_set.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

enum class Kind { endpoint, pathline, timeSeries };

struct KindTexts {
    const char* opener;
    const char* openFailed;
    const char* readFailed;
    const char* asciiMemory;
    const char* binaryMemory;
    const char* suffix;
    const char* asciiProgress;
    int type;
    int fullTokens;
    int compactTokens;
    int binaryFields;
};

const KindTexts& textsOf(Kind kind) {
    static const KindTexts kEndpoint{"ptiImportMODPATHEndpointFile",
                                     "Error:  Unable to open MODPATH endpoint file.",
                                     "Error: Unable to read MODPATH endpoint file.",
                                     "Error:  Not enough memory in ptiImportMODPATHEndpointFile.",
                                     "Error: Not enough memory in ptiImportMODPATHEndpointFile.",
                                     " (endpoint)",
                                     "Reading MODPATH ASCII file",
                                     ptEndpointSet,
                                     19,
                                     14,
                                     14};
    static const KindTexts kPathline{"ptiImportMODPATHPathlineFile",
                                     "Error:  Unable to open MODPATH pathline file.",
                                     "Error: Unable to read MODPATH pathline file.",
                                     "Error: Not enough memory in ptiImportMODPATHPathlineFile.",
                                     "Error: Not enough memory in ptiImportMODPATHPathlineFile.",
                                     " (pathline)",
                                     "Reading MODPATH ASCII file",
                                     ptPathlineSet,
                                     10,
                                     8,
                                     8};
    static const KindTexts kTimeSeries{"ptiImportMODPATHTimeSeriesFile",
                                       "Error:  Unable to open MODPATH time series file.",
                                       "Error: Unable to read MODPATH time series file.",
                                       "Error:  Not enough memory in ptiImportMODPATHTimeSeriesFile.",
                                       "Error: Not enough memory in ptiImportMODPATHTimeSeriesFile.",
                                       " (time series)",
                                       "Reading MODPATH time series ASCII file",
                                       ptTimeSeriesSet,
                                       11,
                                       9,
                                       9};
    switch (kind) {
    case Kind::endpoint: return kEndpoint;
    case Kind::pathline: return kPathline;
    case Kind::timeSeries: break;
    }
    return kTimeSeries;
}

// Particle ids and time point indices grow the tables one entry per value;
// a larger one is taken for damage rather than a real particle count.
constexpr std::int64_t kMaxIdOrIndex = 10000000;
// The paths and time points a set may hold for each record the file gave,
// beyond a floor that any real file fits: a few records naming huge ids or
// indices would otherwise have a small damaged file take gigabytes. A real
// file gives nearly every particle and time point a record.
constexpr std::int64_t kSlotsPerRecord = 16;
constexpr std::int64_t kSlotFloor = 1 << 20;
constexpr long kProgressFileSize = 30000;
constexpr std::size_t kBlockSize = 1 << 20;

// A position as the file gives it: grid-frame x and y, the fraction of the
// cell's height, the elevation (pathline and time series only) and the
// cell, either as its number (compact and binary forms) or as its column,
// row and layer.
struct FilePosition {
    double x = 0.0;
    double y = 0.0;
    double localZ = 0.0;
    double z = 0.0;
    std::int64_t cell = 0;
    std::int64_t j = 0;
    std::int64_t i = 0;
    std::int64_t k = 0;
    bool byNumber = true;
};

struct FileRecord {
    std::int64_t id = 0;
    std::int64_t index = 0;
    FilePosition at;     // final position of an endpoint record
    FilePosition start;  // endpoint records only
    double time = 0.0;
    double releaseTime = 0.0;
    std::int32_t startCode = 0;
    std::int32_t endCode = 0;
    std::int32_t terminateCode = 0;
};

// The set under construction, and the steps every reader shares.
//
// Records are first collected as placed points in fixed blocks; the paths
// and their point arrays are made once the file is read, each at its final
// size. Growing thousands of small arrays in turn, record by record,
// copies each of them several times and leaves the memory of every smaller
// copy behind; fresh memory is what costs most here.
class ResultBuilder {
public:
    ResultBuilder(Kind kind, bool binary, const char* path)
        : kind_(kind), texts_(textsOf(kind)), binary_(binary), path_(path ? path : "") {}
    ~ResultBuilder();
    ResultBuilder(const ResultBuilder&) = delete;
    ResultBuilder& operator=(const ResultBuilder&) = delete;

    bool begin(std::FILE* file);
    bool add(const FileRecord& record);
    bool finish();
    void progress(long position);
    bool failRead() {
        gnMessage(mkStop, texts_.readFailed);
        return false;
    }

private:
    // A placed point of path `path`: its time point index (time series), or
    // 0 and 1 for an endpoint's final and starting point.
    struct Entry {
        std::int32_t path;
        std::int32_t index;
        double x, y, z, t;
    };
    struct Codes {
        std::int32_t startCode, endCode, terminateCode;
    };
    // The entries in blocks that never move: a million records are not
    // copied each time the store grows.
    class EntryStore {
    public:
        bool push(const Entry& e) {
            if (last_ == kChunk || chunks_.empty()) {
                std::unique_ptr<Entry[]> chunk(new (std::nothrow) Entry[kChunk]);
                if (!chunk) return false;
                try {
                    chunks_.push_back(std::move(chunk));
                } catch (const std::bad_alloc&) {
                    return false;
                }
                last_ = 0;
            }
            chunks_.back()[last_++] = e;
            ++size_;
            return true;
        }
        std::size_t size() const { return size_; }
        template <typename F>
        void forEach(F f) const {
            for (std::size_t c = 0; c < chunks_.size(); ++c) {
                const std::size_t n = c + 1 == chunks_.size() ? last_ : kChunk;
                for (std::size_t k = 0; k < n; ++k) f(chunks_[c][k]);
            }
        }
        void clear() {
            chunks_.clear();
            size_ = last_ = 0;
        }

    private:
        static constexpr std::size_t kChunk = 1 << 14;
        std::vector<std::unique_ptr<Entry[]>> chunks_;
        std::size_t last_ = 0;
        std::size_t size_ = 0;
    };

    bool outOfMemory() {
        gnMessage(mkStop, binary_ ? texts_.binaryMemory : texts_.asciiMemory);
        return false;
    }
    std::int64_t slotBudget() const {
        return std::max<std::int64_t>(kSlotFloor, kSlotsPerRecord * static_cast<std::int64_t>(entries_.size()));
    }
    bool tooSparse() const {
        std::string file = path_;
        daExtractFileName(file);
        gnMessage(mkStop, gnFormatText("The particle ids or time points of %s lie far beyond its %ld records; the file "
                                       "is taken as damaged and was not read.",
                                       file.c_str(), static_cast<long>(entries_.size()))
                              .c_str());
        return false;
    }
    bool place(const FilePosition& at, bool convert, ParticlePoint& point) const;
    bool push(std::int32_t path, std::int32_t index, const ParticlePoint& p, double t);
    bool buildPaths();
    void endFeedback();

    Kind kind_;
    const KindTexts& texts_;
    bool binary_;
    std::string path_;
    ParticleData* data_ = nullptr;
    EntryStore entries_;
    std::vector<Codes> codes_;  // endpoints, per path
    std::int64_t pathCount_ = 0;
    std::vector<double> values_;  // the points' transient values while they are sorted
    long fileSize_ = 0;
    long nextProgress_ = 0;
    bool progressShown_ = false;
    bool busy_ = false;
    long skipped_ = 0;
    bool convertPaths_ = false;
    int cellCount_ = 0;
};

ResultBuilder::~ResultBuilder() {
    // Points still pointing into the transient values must not be freed one by one.
    if (data_ && data_->paths) {
        for (int i = 0; i < data_->pathCount; ++i) {
            ParticlePath& path = data_->paths[i];
            for (int j = 0; path.points && j < path.pointCount; ++j) path.points[j].pointValues = nullptr;
        }
    }
    ptiFreeParticleData(data_);
    endFeedback();
}

void ResultBuilder::endFeedback() {
    if (progressShown_) gnProgress(1.0, binary_ ? "Reading MODPATH binary file" : texts_.asciiProgress, 2);
    progressShown_ = false;
    if (busy_) gnBusyCursor(0);
    busy_ = false;
}

bool ResultBuilder::begin(std::FILE* file) {
    gnBusyCursor(1);
    busy_ = true;
    data_ = ptiNewParticleData();
    if (!data_) return outOfMemory();
    // The suffix tells the kinds apart, so the base name gives way to it.
    const std::string suffix = texts_.suffix;
    std::string base = ptiFileBaseName(path_.c_str());
    const std::size_t room = static_cast<std::size_t>(kPtNameLength) - suffix.size();
    if (base.size() > room) base.resize(room);
    std::snprintf(data_->name, sizeof data_->name, "%s%s", base.c_str(), suffix.c_str());
    ptSortValueIndex = 0;

    // Pathline and time-series files can be shown without a flow model, as
    // they stand; endpoints always need the grid.
    convertPaths_ = kind_ == Kind::endpoint || modflowPresent;
    int nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cellCount_, &nodes);
    if (!gd3DGrid.cells) cellCount_ = 0;

    fileSize_ = daGetFileSize(file);
    if (fileSize_ > kProgressFileSize)
        progressShown_ = gnProgress(0.0, binary_ ? "Reading MODPATH binary file" : texts_.asciiProgress, 0) != 0;
    return true;
}

void ResultBuilder::progress(long position) {
    if (!progressShown_ || position < nextProgress_) return;
    // Redrawn once per hundredth of the file; Escape only takes the bar away.
    nextProgress_ = position + fileSize_ / 100 + 1;
    const double fraction = static_cast<double>(position) / static_cast<double>(fileSize_);
    if (!gnProgress(fraction, binary_ ? "Reading MODPATH binary file" : texts_.asciiProgress, 1))
        progressShown_ = false;
}

// The world position of a file position into point; false when its cell
// lies outside the grid.
bool ResultBuilder::place(const FilePosition& at, bool convert, ParticlePoint& point) const {
    if (!convert) {
        point.x = at.x;
        point.y = at.y;
        point.z = at.z;
        return true;
    }
    int i = 0, j = 0, k = 0;
    if (at.byNumber) {
        if (at.cell < 1 || at.cell > cellCount_) return false;
        const GridCell* cell = gd3DGrid.cells[at.cell - 1];
        if (!cell) return false;
        i = cell->i, j = cell->j, k = cell->k;
    } else {
        const auto fits = [](std::int64_t v) { return v >= 1 && v <= kGridMaxCellsPerDirection; };
        if (!fits(at.i) || !fits(at.j) || !fits(at.k)) return false;
        i = static_cast<int>(at.i), j = static_cast<int>(at.j), k = static_cast<int>(at.k);
        if (!gdGet3DGridCell(i, j, k)) return false;
    }
    double z = 0.0;
    vwGridFrameToWorld(at.x, at.y, 0.0, &point.x, &point.y, &z, 1);
    point.z = gdGet3DGridCellElevationAtFraction(i, j, k, at.localZ);
    return true;
}

bool ResultBuilder::push(std::int32_t path, std::int32_t index, const ParticlePoint& p, double t) {
    return entries_.push(Entry{path, index, p.x, p.y, p.z, t}) || outOfMemory();
}

bool ResultBuilder::add(const FileRecord& record) {
    if (kind_ == Kind::endpoint) {
        ParticlePoint final{}, start{};
        if (!place(record.at, true, final) || !place(record.start, true, start) || pathCount_ >= kMaxIdOrIndex) {
            ++skipped_;
            return true;
        }
        const auto path = static_cast<std::int32_t>(pathCount_);
        try {
            codes_.push_back(Codes{record.startCode, record.endCode, record.terminateCode});
        } catch (const std::bad_alloc&) {
            return outOfMemory();
        }
        ++pathCount_;
        return push(path, 0, final, record.time) && push(path, 1, start, record.releaseTime);
    }

    ParticlePoint point{};
    const bool series = kind_ == Kind::timeSeries;
    if (record.id < 1 || record.id > kMaxIdOrIndex || (series && (record.index < 0 || record.index >= kMaxIdOrIndex)) ||
        !place(record.at, convertPaths_, point)) {
        ++skipped_;
        return true;
    }
    // A path the file never names stays empty.
    pathCount_ = std::max(pathCount_, record.id);
    return push(static_cast<std::int32_t>(record.id - 1), series ? static_cast<std::int32_t>(record.index) : 0, point,
                record.time);
}

// The paths with their points, each array at its final size; the points'
// values hold their times for the sort.
bool ResultBuilder::buildPaths() {
    const std::size_t count = static_cast<std::size_t>(pathCount_);
    if (count == 0) return true;
    // Pathline points go in record order, a time-series point at its index,
    // an endpoint's two points at theirs.
    if (static_cast<std::int64_t>(count) > slotBudget()) return tooSparse();
    std::vector<std::int32_t> points;
    try {
        points.assign(count, 0);
        values_.assign(entries_.size(), 0.0);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    entries_.forEach([&](const Entry& e) {
        std::int32_t& n = points[static_cast<std::size_t>(e.path)];
        n = kind_ == Kind::pathline ? n + 1 : std::max(n, e.index + 1);
    });
    std::int64_t slots = 0;
    for (std::int32_t n : points) slots += n;
    if (slots > slotBudget()) return tooSparse();
    data_->paths = static_cast<ParticlePath*>(std::calloc(count, sizeof(ParticlePath)));
    if (!data_->paths) return outOfMemory();
    data_->pathCount = static_cast<std::int32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        ParticlePath& path = data_->paths[i];
        const std::size_t n = static_cast<std::size_t>(points[i]);
        if (kind_ == Kind::endpoint) {
            path.startCode = codes_[i].startCode;
            path.endCode = codes_[i].endCode;
            path.terminateCode = codes_[i].terminateCode;
        }
        if (n == 0) continue;
        path.points = static_cast<ParticlePoint*>(std::calloc(n, sizeof(ParticlePoint)));
        if (!path.points) return outOfMemory();
        if (kind_ == Kind::timeSeries) {
            path.filled = static_cast<std::uint8_t*>(std::calloc(n, 1));
            if (!path.filled) return outOfMemory();
        }
    }
    // A time-series point given twice keeps its later record (and its value
    // slot); pathline points are counted again as they go in.
    for (std::size_t i = 0; i < count; ++i) {
        if (kind_ != Kind::pathline) data_->paths[i].pointCount = points[i];
    }
    std::size_t slot = 0;
    entries_.forEach([&](const Entry& e) {
        ParticlePath& path = data_->paths[e.path];
        const std::int32_t j = kind_ == Kind::pathline ? path.pointCount++ : e.index;
        ParticlePoint& p = path.points[j];
        if (!p.pointValues) p.pointValues = &values_[slot++];
        p.x = e.x, p.y = e.y, p.z = e.z;
        *p.pointValues = e.t;
        if (path.filled) path.filled[j] = 1;
    });
    return true;
}

bool ResultBuilder::finish() {
    if (!buildPaths()) return false;
    entries_.clear();
    std::vector<Codes>().swap(codes_);
    if (kind_ == Kind::pathline) {
        for (int i = 0; i < data_->pathCount; ++i) {
            ParticlePath& path = data_->paths[i];
            // Stable, so that points of one time keep the file's order.
            std::stable_sort(path.points, path.points + path.pointCount, [](const ParticlePoint& a, const ParticlePoint& b) {
                return ptiCompareTimes(&a, &b) < 0;
            });
        }
    }
    std::int64_t total = 0;
    for (int i = 0; i < data_->pathCount; ++i) {
        ParticlePath& path = data_->paths[i];
        if (path.pointCount == 0) continue;
        const std::size_t bytes = static_cast<std::size_t>(path.pointCount) * sizeof(double);
        path.times = static_cast<double*>(std::malloc(bytes));
        if (kind_ != Kind::endpoint) path.values = static_cast<double*>(std::malloc(bytes));
        if (!path.times || (kind_ != Kind::endpoint && !path.values)) return false;
        for (int j = 0; j < path.pointCount; ++j) {
            // A time point no record filled has no value of its own: time 0.
            path.times[j] = path.points[j].pointValues ? *path.points[j].pointValues : 0.0;
            if (path.values) path.values[j] = path.times[j];
            path.points[j].pointValues = nullptr;
        }
        // Flags only where some point was never filled.
        if (path.filled && std::all_of(path.filled, path.filled + path.pointCount, [](std::uint8_t f) { return f != 0; })) {
            std::free(path.filled);
            path.filled = nullptr;
        }
        total += path.pointCount;
    }
    std::vector<double>().swap(values_);
    data_->pointCount = static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
    if (!ptInitializeParticle(data_, texts_.type)) return false;
    data_ = nullptr;  // the set owns it now
    endFeedback();
    if (skipped_ > 0) {
        std::string file = path_;
        daExtractFileName(file);
        gnMessage(mkWarning, gnFormatText("%ld records of %s lie outside the grid or have no valid particle id or time "
                                          "point; they were skipped.",
                                          skipped_, file.c_str())
                                 .c_str());
    }
    return true;
}

// ---- Text files -------------------------------------------------------------------------

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

// The lines of an open file, read in large blocks; position() is the
// offset just past the last line handed out.
class BlockLines {
public:
    explicit BlockLines(std::FILE* file) : file_(file), offset_(std::ftell(file)) {
        if (offset_ < 0) offset_ = 0;
    }
    bool next(std::string_view& line) {
        for (;;) {
            const char* from = buffer_.data() + begin_;
            const void* found = std::memchr(from, '\n', end_ - begin_);
            if (found) {
                const std::size_t n = static_cast<const char*>(found) - from;
                line = std::string_view(from, n);
                begin_ += n + 1;
                offset_ += static_cast<long>(n + 1);
                return true;
            }
            if (eof_) {
                if (begin_ == end_) return false;
                line = std::string_view(from, end_ - begin_);
                offset_ += static_cast<long>(end_ - begin_);
                begin_ = end_;
                return true;
            }
            fill();
        }
    }
    long position() const { return offset_; }
    bool failed() const { return std::ferror(file_) != 0; }

private:
    void fill() {
        // The unfinished line moves to the front; a line longer than the
        // buffer makes it grow.
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        if (buffer_.size() - end_ < kBlockSize / 2) buffer_.resize(std::max(buffer_.size() * 2, kBlockSize));
        const std::size_t n = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
        end_ += n;
        if (n == 0) eof_ = true;
    }

    std::FILE* file_;
    std::vector<char> buffer_ = std::vector<char>(kBlockSize);
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    long offset_ = 0;
    bool eof_ = false;
};

// The tokens of a record line; a missing or unreadable token reads as 0.
class RecordTokens {
public:
    explicit RecordTokens(std::string_view line) : rest_(line) {}
    std::string_view next() {
        std::size_t a = 0;
        while (a < rest_.size() && isSeparator(rest_[a])) ++a;
        std::size_t b = a;
        while (b < rest_.size() && !isSeparator(rest_[b])) ++b;
        const std::string_view token = rest_.substr(a, b - a);
        rest_ = rest_.substr(b);
        return token;
    }
    std::int64_t integer() {
        std::string_view t = next();
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        std::int64_t v = 0;
        if (std::from_chars(t.data(), t.data() + t.size(), v).ec != std::errc()) return 0;
        return v;
    }
    double real() {
        std::string_view t = next();
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        double v = 0.0;
        if (std::from_chars(t.data(), t.data() + t.size(), v).ec != std::errc() || !std::isfinite(v)) return 0.0;
        return v;
    }
    void skip() { next(); }
    std::int32_t code() {
        const std::int64_t v = integer();
        return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<std::int32_t>(v);
    }

private:
    std::string_view rest_;
};

// A record's fields in the order of its kind, from text tokens or binary
// fields alike; binary records are always in compact form.
template <typename Source>
void readCell(Source& src, FilePosition& at, bool compact) {
    at.byNumber = compact;
    if (compact) {
        at.cell = src.integer();
    } else {
        at.j = src.integer();
        at.i = src.integer();
        at.k = src.integer();
    }
}

template <typename Source>
FileRecord parseRecord(Kind kind, Source src, bool compact) {
    FileRecord r;
    switch (kind) {
    case Kind::endpoint:
        r.endCode = src.code();
        readCell(src, r.at, compact);
        r.at.x = src.real();
        r.at.y = src.real();
        if (!compact) src.skip();  // the final elevation: the cell and fraction give it
        r.at.localZ = src.real();
        r.time = src.real();
        r.start.x = src.real();
        r.start.y = src.real();
        r.start.localZ = src.real();
        readCell(src, r.start, compact);
        r.startCode = src.code();
        src.skip();
        r.terminateCode = src.code();
        r.releaseTime = src.real();
        break;
    case Kind::pathline:
        r.id = src.integer();
        r.at.x = src.real();
        r.at.y = src.real();
        r.at.localZ = src.real();
        r.at.z = src.real();
        r.time = src.real();
        readCell(src, r.at, compact);
        break;
    case Kind::timeSeries:
        r.index = src.integer();
        r.id = src.integer();
        readCell(src, r.at, compact);
        r.at.x = src.real();
        r.at.y = src.real();
        r.at.z = src.real();
        r.at.localZ = src.real();
        r.time = src.real();
        break;
    }
    return r;
}

bool hasToken(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) { return !isSeparator(c); });
}

bool readAscii(Kind kind, std::FILE* file, const char* path) {
    ResultBuilder builder(kind, false, path);
    if (!builder.begin(file)) return false;
    BlockLines lines(file);
    std::string_view line;
    bool compact = false;
    // The header is the first line with anything on it.
    while (lines.next(line)) {
        if (line.empty() || (line.size() == 1 && line[0] == '\r')) continue;
        compact = line.find("COMPACT") != std::string_view::npos || line.find("compact") != std::string_view::npos;
        break;
    }
    while (lines.next(line)) {
        if (!line.empty() && line[0] == '@') continue;
        if (!hasToken(line)) continue;
        if (!builder.add(parseRecord(kind, RecordTokens(line), compact))) return false;
        builder.progress(lines.position());
    }
    if (lines.failed()) return builder.failRead();
    return builder.finish();
}

// ---- Binary files -----------------------------------------------------------------------

// Whole records of an open binary file, read in large blocks.
class BlockBytes {
public:
    explicit BlockBytes(std::FILE* file) : file_(file), offset_(std::ftell(file)) {
        if (offset_ < 0) offset_ = 0;
    }
    // The next n bytes, or null when the file ends first.
    const unsigned char* take(std::size_t n) {
        if (end_ - begin_ < n) fill(n);
        if (end_ - begin_ < n) return nullptr;
        const unsigned char* at = buffer_.data() + begin_;
        begin_ += n;
        offset_ += static_cast<long>(n);
        return at;
    }
    bool atEnd() {
        if (begin_ == end_) fill(1);
        return begin_ == end_;
    }
    long position() const { return offset_; }

private:
    void fill(std::size_t n) {
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        while (end_ < n) {
            const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
            if (got == 0) return;
            end_ += got;
        }
    }

    std::FILE* file_;
    std::vector<unsigned char> buffer_ = std::vector<unsigned char>(kBlockSize);
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    long offset_ = 0;
};

// The 32-bit fields of one record, in the machine's order unless swapped.
class Fields {
public:
    Fields(const unsigned char* bytes, bool swap) : at_(bytes), swap_(swap) {}
    std::int32_t integer() {
        std::int32_t v;
        std::memcpy(&v, at_, 4);
        at_ += 4;
        return swap_ ? daSwapInt32(v) : v;
    }
    std::int32_t code() { return integer(); }
    void skip() { at_ += 4; }
    double real() {
        // Swapped as bits: a reversed float may not survive as a float value.
        const std::int32_t bits = integer();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }

private:
    const unsigned char* at_;
    bool swap_;
};

bool readBinary(Kind kind, std::FILE* file, const char* path, bool swap, bool markers) {
    ResultBuilder builder(kind, true, path);
    if (!builder.begin(file)) return false;
    BlockBytes bytes(file);
    const std::size_t frame = markers ? 8 : 0;
    // The header (a text and a number) says nothing the set needs.
    if (!bytes.take(84 + frame)) return builder.failRead();
    const std::size_t fields = static_cast<std::size_t>(textsOf(kind).binaryFields);
    const std::size_t size = fields * 4 + frame;
    while (!bytes.atEnd()) {
        const unsigned char* record = bytes.take(size);
        if (!record) return builder.failRead();
        if (!builder.add(parseRecord(kind, Fields(record + frame / 2, swap), true))) return false;
        builder.progress(bytes.position());
    }
    if (std::ferror(file)) return builder.failRead();
    return builder.finish();
}

// ---- Openers ----------------------------------------------------------------------------

std::uint32_t reversed(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

bool importResult(Kind kind, const char* path) {
    const KindTexts& texts = textsOf(kind);
    DaFile file(path ? std::fopen(path, "r") : nullptr);
    if (!file) {
        gnMessage(mkStop, texts.openFailed);
        return false;
    }
    bool ascii = false;
    {
        DaLine line(texts.opener);
        if (line.outOfMemory) {
            gnOutOfMemory(texts.opener);
            return false;
        }
        if (daReadNonEmptyLine(line, file.get())) ascii = line.length > 0 && line.buffer[0] == '@';
        if (line.outOfMemory) return false;
    }
    if (ascii) {
        std::rewind(file.get());
        switch (kind) {
        case Kind::endpoint: return ptiReadEndpointAsciiFile(file.get(), path);
        case Kind::pathline: return ptiReadPathlineAsciiFile(file.get(), path);
        case Kind::timeSeries: return ptiReadTimeSeriesAsciiFile(file.get(), path);
        }
    }

    file.reset(std::fopen(path, "rb"));
    if (!file) {
        gnMessage(mkStop, texts.openFailed);
        return false;
    }
    // The header record's length, 84, in the first word tells markers and
    // byte order apart from a file that starts with its header text.
    std::uint32_t first = 0;
    unsigned char word[4] = {0, 0, 0, 0};
    if (std::fread(word, 1, 4, file.get()) == 4) std::memcpy(&first, word, 4);
    bool swap = false;
    if ((first & 0xFFFF0000u) != 0 && (reversed(first) & 0xFFFF0000u) == 0) {
        swap = true;
        first = reversed(first);
    }
    const bool markers = first == 84;
    std::rewind(file.get());
    switch (kind) {
    case Kind::endpoint: return ptiReadEndpointBinaryFile(file.get(), path, swap, markers);
    case Kind::pathline: return ptiReadPathlineBinaryFile(file.get(), path, swap, markers);
    case Kind::timeSeries: break;
    }
    return ptiReadTimeSeriesBinaryFile(file.get(), path, swap, markers);
}

}  // namespace

bool ptiImportMODPATHEndpointFile(const char* path) { return importResult(Kind::endpoint, path); }
bool ptiImportMODPATHPathlineFile(const char* path) { return importResult(Kind::pathline, path); }
bool ptiImportMODPATHTimeSeriesFile(const char* path) { return importResult(Kind::timeSeries, path); }

bool ptiReadEndpointAsciiFile(std::FILE* file, const char* path) { return readAscii(Kind::endpoint, file, path); }
bool ptiReadPathlineAsciiFile(std::FILE* file, const char* path) { return readAscii(Kind::pathline, file, path); }
bool ptiReadTimeSeriesAsciiFile(std::FILE* file, const char* path) { return readAscii(Kind::timeSeries, file, path); }

bool ptiReadEndpointBinaryFile(std::FILE* file, const char* path, bool swap, bool markers) {
    return readBinary(Kind::endpoint, file, path, swap, markers);
}
bool ptiReadPathlineBinaryFile(std::FILE* file, const char* path, bool swap, bool markers) {
    return readBinary(Kind::pathline, file, path, swap, markers);
}
bool ptiReadTimeSeriesBinaryFile(std::FILE* file, const char* path, bool swap, bool markers) {
    return readBinary(Kind::timeSeries, file, path, swap, markers);
}

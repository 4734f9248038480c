/*
 * Turns gage files, MT3D gage files and tabular files into observation points of the current
 * coverage. Each importer first makes sure that there is an observation coverage, then adds or
 * finds its measurement types, and only then makes points, because a new point gets one
 * measurement per type known at that moment. Values over time become series in the map's shared
 * list, linked from the point's measurement; a tabular row stores single values in the
 * measurements themselves. The MT3D reader parses and checks its whole file before it changes the
 * map, while the other two add points as they read.
 */
#include "ui/series/observation/observation_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/series/observation/observation_upkeep.h"
#include "data/series/xy/xy_series.h"
#include "render/style/colors.h"

// Set back to -999 at the start of each tabular import and changed by a "nodata" field in the
// header; the last file's value stays here afterwards.
std::int32_t obTabularNoData = -999;

namespace {

// Files larger than this show the progress bar while they are read.
constexpr long kProgressBytes = 1L << 20;

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The observation series list of the map; made when the map has none.
TimeSeriesList* seriesList() {
    // A reference to the global slot, so that a list made here is stored there and found by the
    // next call.
    TimeSeriesList*& list = feAttSeriesLists.lists[aslObservation - 1];
    if (!list) list = xyNewTimeSeriesList(1, 500);
    return list;
}

// A new plain point of the coverage with an observation part holding one
// measurement per type at its defaults; null after the out-of-memory
// report.
FeaturePoint* newObservationPoint(Coverage* c, double x, double y, double z) {
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(c, &p, 'p');
    if (!p) return nullptr;
    p->x = x, p->y = y, p->z = z;
    FpointAtts& a = p->nodeData->atts;
    // On this path the point comes back without an observation part, so callers have to test for
    // the part as well as for the point.
    if (!a.observation && !feCreateFpointAtts(&a, apObservation)) return p;
    a.kind = akObservation;
    // Sized by the types known now. A type added later reaches this point only through
    // obResizeCoverageMeasurements.
    obResizeMeasurements(a.observation, c->observationSettings ? c->observationSettings->typeCount : 0);
    return p;
}

ObservationMeasurement* measurementOf(FeaturePoint* p, int type) {
    // Any gap on the way, a type of -1 included, gives null, so callers need just the one test
    // before they write.
    ObservationAtts* o = p && p->nodeData ? p->nodeData->atts.observation : nullptr;
    if (!o || type < 0 || type >= o->measurementCount) return nullptr;
    return &o->measurements[type];
}

// A series of the list holding copies of x and y, its range the exact one;
// null after the out-of-memory report under `owner` (nothing of it stays).
TimeSeries* newSeries(const std::vector<double>& x, const std::vector<double>& y, const char* name,
                      const char* owner) {
    TimeSeriesList* list = seriesList();
    TimeSeries* s = list ? xyNewTimeSeries(list) : nullptr;
    if (!s) {
        if (list) gnOutOfMemory(owner);
        return nullptr;
    }
    // x and y must have the same length: both buffers get x's size, and y is copied in whole. The
    // callers pass at least one value.
    const std::size_t n = x.size();
    s->x = static_cast<double*>(utMalloc(n * sizeof(double)));
    // y is tried only when x succeeded, so in the failure branch below y is null and x alone has
    // to be freed.
    s->y = s->x ? static_cast<double*>(utMalloc(n * sizeof(double))) : nullptr;
    if (!s->x || !s->y) {
        gnOutOfMemory(owner);
        std::free(s->x);
        // Cleared so that the series handed to xyDeleteTimeSeries does not carry a pointer already
        // freed.
        s->x = nullptr;
        xyDeleteTimeSeries(s, list);
        return nullptr;
    }
    std::copy(x.begin(), x.end(), s->x);
    std::copy(y.begin(), y.end(), s->y);
    s->count = s->capacity = static_cast<std::int32_t>(n);
    if (name) std::snprintf(s->name, sizeof s->name, "%s", name);
    s->xMin = s->yMin = 1e11;
    s->xMax = s->yMax = -1e11;
    for (std::size_t i = 0; i < n; ++i) {
        s->xMin = std::min(s->xMin, x[i]), s->xMax = std::max(s->xMax, x[i]);
        s->yMin = std::min(s->yMin, y[i]), s->yMax = std::max(s->yMax, y[i]);
    }
    return s;
}

// Reads the file's lines with the progress bar on large files; false once
// the user pressed Escape.
class LineSource {
public:
    // size_ stays 0 for a file of up to 1 MiB, and that zero switches off the progress calls in
    // next() and in the destructor. The title is kept as a pointer and must outlive the reader.
    LineSource(std::FILE* file, const char* title) : file_(file), title_(title) {
        const long size = daGetFileSize(file);
        if (size > kProgressBytes) {
            size_ = size;
            gnProgress(0.0, title_, 0);
        }
    }
    ~LineSource() {
        // Ends the bar on any way out of the importer, except after Escape.
        if (size_ > 0 && !stopped_) gnProgress(1.0, title_, 2);
    }
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;

    bool next(DaLine& line) {
        // False means the end of the file or Escape; a caller that must tell them apart asks
        // stopped(). Once stopped, no further line is read.
        if (stopped_ || !daReadLine(line, file_)) return false;
        ++number_;
        // The bar moves, and Escape is noticed, only at every 1024th line: 1024, 2048 and so on.
        if (size_ > 0 && (number_ & 1023) == 0) {
            double fraction = 0.0;
            daGetFileFraction(file_, size_, &fraction);
            if (!gnProgress(fraction, title_, 1)) {
                stopped_ = true;
                return false;
            }
        }
        return true;
    }
    int number() const { return number_; }
    // For a caller that has read lines itself before, so that reported line numbers match the
    // file.
    void setNumber(int n) { number_ = n; }
    bool stopped() const { return stopped_; }

private:
    std::FILE* file_;
    const char* title_;
    long size_ = 0;
    int number_ = 0;
    bool stopped_ = false;
};

// The reals of a line (as many as asked); false when one is missing or
// does not parse.
bool takeReals(DaLine& line, double* out, int count) {
    // The reals before a failing one are already written to `out`, so its contents count only when
    // the result is true.
    for (int i = 0; i < count; ++i)
        if (!daTakeCheckedDouble(line, &out[i], nullptr)) return false;
    return true;
}

bool blank(const char* text) {
    // Commas count as blank, so a row of empty fields such as ",,," is skipped like an empty line.
    for (; *text; ++text)
        if (!std::strchr(" \t,\r\n", *text)) return false;
    return true;
}

// ---- Gage files -----------------------------------------------------------------------------

struct GageReader {
    std::FILE* file;
    std::string name;
    LineSource lines;
    Coverage* coverage = nullptr;
    int type = -1;
    FeaturePoint* point = nullptr;
    DaLine line{"obImportGageFile"};
    bool pending = false;  // `line` holds a keyword line not yet handled

    GageReader(std::FILE* f, const char* fileName) : file(f), name(fileName ? fileName : ""), lines(f, "Reading gage file") {
        daExtractFileName(name);
    }

    void warn(const std::string& text) {
        gnMessage(mkWarning, gnFormatText("%s, line %d: %s", name.c_str(), lines.number(), text.c_str()).c_str());
    }

    // A "sca" or "vec" block; false when the memory ran out.
    bool series(bool vector) {
        int n = 0;
        // Reading the values moves the line count on, so the heading's line is kept for the
        // warning about a short series.
        const int at = lines.number();
        if (!daTakeCheckedInt(line, &n, nullptr)) {
            warn("the series has no number of values; it is ignored.");
            return true;
        }
        std::string name;
        daGetToken(line, name);
        const int values = vector ? 3 : 1;
        std::vector<double> x, y;
        // The values are those the file holds, whatever it announced.
        while (static_cast<int>(x.size()) < n && lines.next(line)) {
            // Room for the time and up to three components.
            double v[4];
            if (!takeReals(line, v, 1 + values)) {
                // A line that does not parse as values ends the block and is taken for the next
                // keyword. The flag makes run() handle it instead of reading past it.
                pending = true;
                break;
            }
            x.push_back(v[0]);
            // A vector is reduced to its length: the line "10 3 4 0" gives x = 10 and y = 5.
            y.push_back(vector ? std::sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3]) : v[1]);
        }
        if (n > 0 && static_cast<int>(x.size()) < n && !lines.stopped())
            gnMessage(mkWarning, gnFormatText("%s, line %d: the series \"%s\" announces %d values but %zu "
                                              "were read; it keeps those.",
                                              this->name.c_str(), at, name.c_str(), n, x.size())
                                     .c_str());
        // Tested only after the values were read, so that a block that stores nothing has still
        // used up its lines.
        if (n <= 0 || x.empty() || !point) return true;
        TimeSeries* s = newSeries(x, y, name.c_str(), "obImportGageFile");
        if (!s) return false;
        // Each block overwrites the link, so the last one of a gage is the one its point shows;
        // the earlier series stay in the list.
        if (ObservationMeasurement* m = measurementOf(point, type)) m->series = s;
        return true;
    }

    void run() {
        obiEnsureObservationCoverage();
        coverage = currentCoverage;
        // The type must exist before the first "beggag", or the new points would have no
        // measurement to link a series to. A negative result also covers a coverage that could not
        // be made.
        type = obiAddMeasurementType(coverage, "Gage file", 1);
        if (type < 0) return;
        // The rest of the identifier's line is the first line read.
        for (;;) {
            if (!pending && !lines.next(line)) break;
            pending = false;
            std::string word;
            if (!daGetToken(line, word)) continue;
            word = lower(word);
            if (word == "beggag") {
                // The point sits at the origin until a "loc" line moves it. If it could not be
                // made, `point` is null and the lines up to the next "beggag" are passed over.
                point = newObservationPoint(coverage, 0.0, 0.0, 0.0);
                continue;
            }
            if (!point) continue;
            ObservationAtts* o = point->nodeData->atts.observation;
            if (word == "nam") {
                std::string name;
                if (daGetToken(line, name) && o) std::snprintf(o->name, sizeof o->name, "%s", name.c_str());
            } else if (word == "loc") {
                double v[3];
                if (takeReals(line, v, 3))
                    point->x = v[0], point->y = v[1], point->z = v[2];
                else
                    warn("\"loc\" needs x, y and z; the point keeps its location.");
            } else if (word == "col") {
                double v[3];
                if (!takeReals(line, v, 3)) {
                    warn("\"col\" needs red, green and blue; the point keeps its colour.");
                } else if (o) {
                    // Clamped on the file's scale of 0 to 255 and then divided: 300 becomes 255
                    // and so 1.0, 51 becomes 0.2.
                    for (double& c : v) c = std::clamp(c, 0.0, 255.0);
                    o->colorIndex = dpGetNearestPaletteColor(v[0] / 255.0, v[1] / 255.0, v[2] / 255.0);
                }
            } else if (word == "sca" || word == "vec") {
                // A false result means that memory ran out, which ends the import; the points made
                // so far stay. A faulty block returns true and reading goes on.
                if (!series(word == "vec")) return;
            }
            // "dir", "endgag" and anything else: nothing to keep.
        }
    }
};

// ---- Tabular files --------------------------------------------------------------------------

enum TabularCode {
    tcId = 2,
    tcName = 3,
    // x, y and z must keep consecutive codes: readRow uses `code - tcX` as the index 0, 1 or 2 of
    // the coordinate.
    tcX = 4,
    tcY = 5,
    tcZ = 6,
    tcLayer = 7,
    tcMeasurement = 8,
    tcInterval = 9,
    tcConfidence = 10,
    tcDeviation = 11,
    tcUnknown = 12,
    // A measurement column named before a later "z" emptied the list of
    // columns: its values are read past and kept nowhere.
    tcDroppedMeasurement = 13,
};

// `codes` follows the columns from left to right. `types` has exactly one entry for each
// tcMeasurement code, in the same order; a change to one list has to keep the other in step.
struct Header {
    std::vector<int> codes;
    std::vector<int> types;  // per measurement column: its type
};

// The next field of a header line, by the header's rules: names separated
// by blanks, tabs or commas, in double quotes when they hold blanks, taken
// lower-cased. False when the line holds no further name.
bool takeField(const std::string& text, std::size_t* at, std::string* out) {
    std::size_t i = *at;
    while (i < text.size() && std::strchr(" \t,", text[i])) ++i;
    if (i >= text.size()) {
        *at = i;
        // A false result leaves *at at the end of the text, so another call fails as well.
        return false;
    }
    std::size_t end;
    if (text[i] == '"') {
        // A quoted name may hold blanks and commas: "Head A",x gives `head a` and leaves *at on
        // the comma. Without a closing quote the rest of the line is the name.
        end = text.find('"', i + 1);
        *out = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        end = end == std::string::npos ? text.size() : end + 1;
    } else {
        end = i;
        while (end < text.size() && !std::strchr(" \t,", text[end])) ++end;
        *out = text.substr(i, end - i);
    }
    *out = lower(*out);
    *at = end;
    return true;
}

// The line without its line end.
std::string lineText(const DaLine& line) {
    std::string s(line.buffer.data(), line.length);
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) {
        // A trailing blank is the line's own unless it follows the CR the
        // line reader keeps.
        if (s.back() == ' ' && (s.size() < 2 || s[s.size() - 2] != '\r')) break;
        // Traced: "z\r \n" loses its line feed, the blank after the CR and then the CR, leaving
        // "z"; "z \r\n" ends as "z " with its own blank kept.
        s.pop_back();
    }
    return s;
}

int typeNamed(const ObservationSettings* s, const std::string& name) {
    for (int t = 0; s && t < s->typeCount; ++t)
        if (name == s->typeNames[t]) return t;
    return -1;
}

// The header's codes; false after the Stop message.
bool readHeader(std::FILE* file, DaLine& line, Coverage* c, Header* h, int* lineNumber) {
    // A small state machine over the names. After "z", "conf" or a deviation column, expectName is
    // true and the next name that is no keyword becomes a measurement type. Example: `id x y z
    // head int conf flow st` gives the codes 2 4 5 6 8 9 10 8 11 and the types of head and flow.
    std::string text = lineText(line);
    std::size_t at = 0;
    bool expectName = false;
    std::string name;
    for (;;) {
        if (!takeField(text, &at, &name)) break;
        int code = tcUnknown;
        if (name == "nodata") {
            // A copy of the position is enough, because the rest of this line is dropped in any
            // case.
            std::size_t i = at;
            std::string value;
            long long v = 0;
            // A value that is not a whole number within 32 bits leaves the no-data value
            // unchanged.
            if (takeField(text, &i, &value) && daParseWholeNumber(value, -2147483647LL - 1, 2147483647LL, &v) == daNumberOk)
                obTabularNoData = static_cast<std::int32_t>(v);
            // The names continue on the line after "nodata"; the codes gathered so far are kept.
            if (!daReadLine(line, file)) {
                gnMessage(mkStop, "Error reading observation tabular data file");
                return false;
            }
            // Counted here because the header is read without a LineSource; the caller hands the
            // number on to one.
            ++*lineNumber;
            text = lineText(line);
            at = 0;
            continue;
        }
        if (name == "id") code = tcId;
        else if (name == "name") code = tcName;
        else if (name == "x") code = tcX;
        else if (name == "y") code = tcY;
        else if (name == "z") {
            code = tcZ;
            expectName = true;
            // The columns named so far lose their types: they must not take
            // the types of the columns named after this z.
            h->types.clear();
            for (int& earlier : h->codes)
                if (earlier == tcMeasurement) earlier = tcDroppedMeasurement;
        }
        else if (name == "layer") code = tcLayer;
        else if (name == "int") code = tcInterval;
        else if (name == "conf") code = tcConfidence, expectName = true;
        else if (!expectName && name.compare(0, 2, "st") == 0) code = tcDeviation, expectName = true;
        else if (expectName) {
            // Where a name is expected, one that begins with "st" is a type as well: "storage"
            // right after z is measured, but right after a measurement it is a deviation column.
            code = tcMeasurement;
            expectName = false;
            int type = typeNamed(c->observationSettings, name);
            // A name the coverage does not have yet becomes a new steady type (flag 0); one it has
            // is used again.
            if (type < 0) type = obiAddMeasurementType(c, name.c_str(), 0);
            if (type < 0) return false;
            h->types.push_back(type);
        }
        // The first name that fits nowhere ends the import with the Stop message. Types added for
        // earlier names stay with the coverage.
        if (code == tcUnknown) break;
        h->codes.push_back(code);
        // Complete when the line ends right after a recognised name.
        if (at == text.size()) return true;
    }
    gnMessage(mkStop, "Unrecognizable data field definition, import aborted");
    return false;
}

// A place of the coverage, found again by its exact x, y and z.
struct Place {
    double x, y, z;
    bool operator==(const Place& o) const { return x == o.x && y == o.y && z == o.z; }
};
// Equal places must hash alike, and == finds -0.0 equal to 0.0 although their bits differ; hence
// the zero is normalised before its bits are taken.
struct PlaceHash {
    std::size_t operator()(const Place& p) const {
        std::uint64_t h = 0;
        for (double v : {p.x, p.y, p.z}) {
            std::uint64_t bits = 0;
            const double w = v == 0.0 ? 0.0 : v;  // -0 is the place 0
            std::memcpy(&bits, &w, sizeof bits);
            // Round numbers differ in their high bits only: mix them down.
            h += bits + 0x9e3779b97f4a7c15ULL;
            // h runs on from one coordinate to the next, so that their order enters the hash too.
            h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
            h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
            h ^= h >> 31;
        }
        return static_cast<std::size_t>(h);
    }
};
using Places = std::unordered_set<Place, PlaceHash>;

// Gathered over all rows and reported once at the end, so a bad file does not raise a message per
// row.
struct RowFaults {
    int count = 0;
    int first = 0;
    int idsTaken = 0;
    std::unordered_set<std::int32_t> ids;  // every node and point id of the map
};

// One row: a point made, filled, or refused as a duplicate. False when the
// row's location does not parse (nothing made).
bool readRow(DaLine& line, Coverage* c, const Header& h, Places* seen, RowFaults* faults) {
    struct Value {
        int code;
        double number;
        std::string text;
        bool ok;
    };
    // The whole row is parsed before a point is made, so that a row without
    // a location leaves nothing behind.
    std::vector<Value> values;
    // One entry per header code, made in column order, so each column takes its own turn at the
    // line, dropped measurements included.
    values.reserve(h.codes.size());
    double xyz[3] = {};
    bool located[3] = {};
    for (int code : h.codes) {
        Value v{code, 0.0, {}, false};
        if (code == tcName) {
            v.ok = daGetToken(line, v.text) != 0;
        } else if (code == tcX || code == tcY || code == tcZ) {
            // Coordinates are read in single precision and widened. The widened values are what is
            // stored and compared, so two rows that differ only beyond float precision count as
            // one place.
            float f = 0.0f;
            v.ok = daTakeCheckedFloat(line, &f, nullptr);
            v.number = f;
            xyz[code - tcX] = v.number;
            located[code - tcX] = v.ok;
        } else if (code == tcMeasurement || code == tcDroppedMeasurement) {
            float f = 0.0f;
            v.ok = daTakeCheckedFloat(line, &f, nullptr);
            v.number = f;
        } else if (code == tcId || code == tcLayer) {
            int n = 0;
            v.ok = daTakeCheckedInt(line, &n, nullptr);
            v.number = n;
        } else {
            v.ok = daTakeCheckedDouble(line, &v.number, nullptr);
        }
        values.push_back(std::move(v));
    }
    // Must come before the insertion into `seen`: a row without a location leaves no place behind
    // that would refuse a later row.
    if (!located[0] || !located[1] || !located[2]) return false;

    // This name serves the duplicate warning only, and only a name column before z can set it. The
    // point's own name is set further down.
    std::string name = "Observation Point";
    for (const Value& v : values) {
        if (v.code == tcZ) break;
        if (v.code == tcName && v.ok) name = v.text;
    }
    // The insertion both tests and records, so a repeat within the file is refused just like a row
    // on top of a point the coverage had before.
    if (!seen->insert(Place{xyz[0], xyz[1], xyz[2]}).second) {
        gnMessage(mkWarning, gnFormatText("The observation point (%s) being imported at the location x = %1.2f, y = "
                                          "%1.2f, z = %1.2f is a duplicate point.  It will be ignored.",
                                          name.c_str(), xyz[0], xyz[1], xyz[2])
                                 .c_str());
        // True because the row could be read: it has had its own warning and must not be counted
        // among the unreadable ones.
        return true;
    }
    FeaturePoint* p = newObservationPoint(c, xyz[0], xyz[1], xyz[2]);
    ObservationAtts* o = p && p->nodeData ? p->nodeData->atts.observation : nullptr;
    if (!o) return true;
    // The id the new point was given is taken from now on, so no later row can claim it.
    faults->ids.insert(p->nodeData->id);
    // Off until a layer column of this row supplies a value.
    o->useLayer = 0;
    int column = -1;
    for (const Value& v : values) {
        if (!v.ok) continue;
        ObservationMeasurement* m = column >= 0 ? measurementOf(p, h.types[static_cast<std::size_t>(column)]) : nullptr;
        switch (v.code) {
            case tcId: {
                // Ids are unique over the map: a file's id already given
                // keeps the point's new one.
                const auto id = static_cast<std::int32_t>(v.number);
                if (id == p->nodeData->id) break;
                // Inserting reserves the id in the same step. An id of zero or less is refused and
                // counted with the taken ones.
                if (id > 0 && faults->ids.insert(id).second) {
                    // The id given up is free again for a later row. If the point was made as 41
                    // and the file says 7, the set gains 7 and loses 41.
                    faults->ids.erase(p->nodeData->id);
                    p->nodeData->id = id;
                    feUpdateLastNodeId(id);
                } else {
                    ++faults->idsTaken;
                }
                break;
            }
            case tcName: std::snprintf(o->name, sizeof o->name, "%s", v.text.c_str()); break;
            case tcLayer:
                o->layer = static_cast<std::int32_t>(v.number);
                o->useLayer = 1;
                break;
            default: break;
        }
        if (v.code == tcMeasurement) {
            ++column;
            m = measurementOf(p, h.types[static_cast<std::size_t>(column)]);
            if (m) {
                m->value = v.number;
                // The value is kept either way; the no-data number only marks the point as not
                // observed for this type. -999 is exact in single precision, so the comparison
                // holds for it.
                m->observed = v.number != obTabularNoData;
            }
        } else if (m && v.code == tcInterval) {
            m->interval = v.number;
        } else if (m && v.code == tcConfidence) {
            // A fraction: 0.65 is 65 %, though 0.65 x 100 falls just short.
            m->confidence = static_cast<std::int32_t>(std::clamp(v.number * 100.0 + 1e-9, -1e9, 1e9));
            o = p->nodeData->atts.observation;
            // Called once the confidence is stored. An interval is in the record by now only if
            // its column stands before the confidence column.
            obiIntervalToStdDev(o, h.types[static_cast<std::size_t>(column)]);
        } else if (m && v.code == tcDeviation) {
            m->standardDeviation = v.number;
            m->intervalKind = 1;
            m->confidence = 95;
            // The 95 % interval of a normal distribution: a deviation of 2 gives 3.92. This
            // replaces an interval or confidence read from earlier columns of the same
            // measurement.
            m->interval = 1.96 * v.number;
        }
    }
    return true;
}

}  // namespace

// ---- Coverage and types -------------------------------------------------------------------------

void obiEnsureObservationCoverage(const char* name) {
    // The current coverage is used only when it is an observation coverage with settings; in any
    // other case a new one is made and `name` is put to use.
    if (currentCoverage && currentCoverage->type == ctObserve && currentCoverage->observationSettings) return;
    // Allocated before the coverage, so running out of memory leaves the map and the current
    // coverage as they were. Callers have to check what is current afterwards.
    auto* s = utNew<ObservationSettings>();
    if (!s) {
        gnOutOfMemory("obiEnsureObservationCoverage");
        return;
    }
    s->objectKind = 3;
    s->dataSet = gd3DGrid.scalarDataSets.active;
    Coverage* c = nullptr;
    feNewFeatureCoverage(&c);
    std::snprintf(c->name, sizeof c->name, "%s", name);
    c->type = ctObserve;
    c->observationSettings = s;
    // Importers get the coverage through this global, not through a result.
    currentCoverage = c;
}

int obiAddMeasurementType(Coverage* c, const char* name, int transient) {
    ObservationSettings* s = c ? c->observationSettings : nullptr;
    if (!s) return -1;
    // From here n - 1 is the new type's row: with two types n is 3, the new row is 2, and 2 is
    // returned.
    const int n = std::max(0, s->typeCount) + 1;
    auto* names = static_cast<char(*)[255]>(utRealloc(s->typeNames, static_cast<std::size_t>(n) * 255));
    if (!names) {
        gnOutOfMemory("obiAddMeasurementType");
        return -1;
    }
    // Stored at once, because the old block may be gone after a successful reallocation. If the
    // flags then fail, typeCount is still the old one and the longer array does no harm.
    s->typeNames = names;
    auto* flags = static_cast<std::int32_t*>(utRealloc(s->typeFlags, static_cast<std::size_t>(n) * sizeof(std::int32_t)));
    if (!flags) {
        gnOutOfMemory("obiAddMeasurementType");
        return -1;
    }
    s->typeFlags = flags;
    std::snprintf(names[n - 1], 255, "%s", name);
    flags[n - 1] = transient;
    // Raised only when name and flag are both in place, and before the points are resized to the
    // new count.
    s->typeCount = n;
    obResizeCoverageMeasurements(c, nullptr);
    return n - 1;
}

// Works on the current coverage, so obiEnsureObservationCoverage has to come first.
int obiAddWellMeasurementType() { return obiAddMeasurementType(currentCoverage, "MT3D Observation Wells", 1); }

BYTE obiIsDuplicatePoint(const Coverage* c, const FeaturePoint* point) {
    if (!c || !point) return 0;
    int same = 0;
    for (const FeaturePoint* p = c->points.head; p; p = p->next)
        if (p->x == point->x && p->y == point->y && p->z == point->z) ++same;
    // Two are needed because the point itself is counted when it belongs to the coverage. A point
    // from elsewhere is a duplicate only when two of the coverage's points share its place.
    return same >= 2;
}

// ---- The importers ------------------------------------------------------------------------------

void obImportGageFile(std::FILE* file, const char* name) {
    if (!file) return;
    GageReader reader(file, name);
    reader.run();
}

BYTE obImportMT3DWellFile(std::FILE* file, const char* path) {
    if (!file) return 0;
    std::string name = path ? path : "";
    daExtractFileName(name);
    LineSource lines(file, "Reading MT3D gage file");
    DaLine line("gaiReadMT3DGageFile");
    // The rest of the identifier's line, then a line of titles.
    lines.next(line);
    lines.next(line);
    struct Location {
        int k, i, j;
    };
    // All wells stand on one line as triples in the order k, i, j: "1 5 7 2 5 8" is two wells, in
    // layers 1 and 2. An incomplete triple at the end is dropped.
    std::vector<Location> wells;
    if (lines.next(line)) {
        for (;;) {
            int v[3];
            if (!daTakeCheckedInt(line, &v[0], nullptr) || !daTakeCheckedInt(line, &v[1], nullptr) ||
                !daTakeCheckedInt(line, &v[2], nullptr))
                break;
            wells.push_back({v[0], v[1], v[2]});
        }
    }
    int ni = 0, nj = 0, nk = 0;
    // The cells count from 1, and every well must lie in the grid before a point is made from it.
    gdGet3DGridDimensions(&ni, &nj, &nk);
    for (const Location& w : wells)
        if (w.i < 1 || w.i > ni || w.j < 1 || w.j > nj || w.k < 1 || w.k > nk) {
            gnMessage(mkStop, "Error reading MT3D gage file--Gage locations do not match current grid!");
            return 0;
        }
    if (wells.empty()) {
        gnMessage(mkStop, "Error reading MT3D gage file--no gage locations found.");
        return 0;
    }
    std::vector<double> times;
    // The file has a row per time, the series need a list per well. values[w] grows together with
    // `times`, so both have equal lengths when they reach newSeries.
    std::vector<std::vector<double>> values(wells.size());
    while (lines.next(line)) {
        if (blank(line.text())) continue;
        // The step number has to be read to get past it, but is not kept.
        int step = 0;
        double time = 0.0;
        bool ok = daTakeCheckedInt(line, &step, nullptr) && daTakeCheckedDouble(line, &time, nullptr);
        std::size_t w = 0;
        for (; ok && w < wells.size(); ++w) {
            double c = 0.0;
            ok = daTakeCheckedDouble(line, &c, nullptr);
            if (ok) values[w].push_back(c);
        }
        if (!ok) {
            gnMessage(mkStop, gnFormatText("Error reading MT3D gage file--%s, line %d holds fewer than the %zu "
                                           "concentrations of its wells; nothing was imported.",
                                           name.c_str(), lines.number(), wells.size())
                                  .c_str());
            // One short row ends the import. Nothing has been made yet, so the values already
            // gathered are simply dropped.
            return 0;
        }
        times.push_back(time);
    }
    // Escape ends the loop just like the end of the file does, so it is told apart here, before
    // anything is made.
    if (lines.stopped()) return 0;
    if (times.empty()) {
        gnMessage(mkStop, "Error reading MT3D gage file--no time rows found.");
        return 0;
    }
    obiEnsureObservationCoverage();
    Coverage* c = currentCoverage;
    const int type = obiAddWellMeasurementType();
    if (type < 0) return 0;
    for (std::size_t w = 0; w < wells.size(); ++w) {
        const Location& l = wells[w];
        // The point goes to the centre of the well's grid cell, as the file gives cells and no
        // coordinates.
        const Mpoint3 centre = gdGet3DGridCellCenter(gdGet3DGridCellId(l.i, l.j, l.k, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK));
        FeaturePoint* p = newObservationPoint(c, centre.x, centre.y, centre.z);
        if (!p) return 0;
        TimeSeries* s = newSeries(times, values[w], nullptr, "obImportMT3DWellFile");
        if (!s) return 0;
        if (ObservationMeasurement* m = measurementOf(p, type)) m->series = s;
    }
    return 1;
}

BYTE obImportTabularFile(const char* path) {
    std::string name = path ? path : "";
    daExtractFileName(name);
    DaFile file(path ? std::fopen(path, "r") : nullptr);
    if (!file) {
        gnMessage(mkStop, gnCannotOpenText(name).c_str());
        return 0;
    }
    DaLine line("obImportTabularFile");
    if (!daReadLine(line, file.get())) {
        gnMessage(mkStop, "Error reading observation tabular data file");
        return 0;
    }
    // Needed before the header is read, because readHeader looks up and adds the measurement types
    // in this coverage.
    obiEnsureObservationCoverage("Observation Coverage");
    Coverage* c = currentCoverage;
    // Without memory no coverage was made, and the current one may be null or of another kind.
    if (!c || !c->observationSettings) return 0;
    // Otherwise the no-data value of an earlier file would apply to this one.
    obTabularNoData = -999;
    Header header;
    int lineNumber = 1;
    if (!readHeader(file.get(), line, c, &header, &lineNumber)) return 0;

    // Duplicates are found among the coverage's points by their exact x, y
    // and z.
    Places seen;
    // A negative count is raised to 0 before the conversion, since as an unsigned size it would
    // ask for a huge table. The 1024 leave room for rows to come.
    seen.reserve(static_cast<std::size_t>(std::max(c->points.count, 0)) + 1024);
    for (const FeaturePoint* p = c->points.head; p; p = p->next) seen.insert(Place{p->x, p->y, p->z});
    LineSource lines(file.get(), "Reading observation points");
    // The header lines were read outside this LineSource; without this the line numbers in the
    // warnings would start too low.
    lines.setNumber(lineNumber);
    // Filled from the nodes and points of every coverage, not just this one, as ids are unique
    // over the whole map.
    RowFaults faults;
    for (const Coverage* any = coverages; any; any = any->next)
        for (const FeaturePointList* list : {&any->nodes, &any->points})
            for (const FeaturePoint* p = list->head; p; p = p->next)
                if (p->nodeData) faults.ids.insert(p->nodeData->id);
    while (lines.next(line)) {
        if (blank(line.text())) continue;
        if (!readRow(line, c, header, &seen, &faults) && faults.count++ == 0) faults.first = lines.number();
    }
    if (faults.idsTaken > 0)
        gnMessage(mkWarning, gnFormatText("%s: %d point id(s) of the file were already taken; those points got new "
                                          "ids.",
                                          name.c_str(), faults.idsTaken)
                                 .c_str());
    if (faults.count > 0)
        gnMessage(mkWarning, gnFormatText("%s: %d row(s) without a readable x, y and z were skipped, the first at "
                                          "line %d.",
                                          name.c_str(), faults.count, faults.first)
                                 .c_str());
    obResizeCoverageMeasurements(c, nullptr);
    // Reached after skipped rows and after Escape too; the points read until then stay.
    return 1;
}

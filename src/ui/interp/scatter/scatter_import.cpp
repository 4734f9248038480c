// Tabular scatter point files: a header naming the columns, then one line
// per point with its coordinates and one value per data set.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/types.h"
#include "data/datasets/values.h"
#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "data/files/dataset_making.h"
#include "data/interp/scatter/scatter.h"
#include "ui/interp/scatter/scatter_import.h"
#include "data/interp/scatter/scatter_points.h"
#include "render/scene/scene_extents.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

constexpr std::size_t kNameMax = 254;

bool isNonDetectLine(const char* text) { return std::strstr(text, "NONDET") || std::strstr(text, "nondet"); }

bool numberToken(DaLine& line, double* out) {
    DaNumberFault fault;
    return daTakeCheckedDouble(line, out, &fault, false);
}

// What a line of the table refused: the message names the file, the line
// and the field.
void refuse(const std::string& file, int lineCount, const DaNumberFault& fault, const std::string& field) {
    gnMessage(mkWarning,
              gnFormatText("%s, line %d: %s", file.c_str(), lineCount, daNumberFaultText(fault, field).c_str()).c_str());
}

bool unread(const DaNumberFault& fault) {
    return fault.status == daNumberMissing || fault.status == daNumberNotNumber;
}

void warn(const char* format, const std::string& file) {
    gnMessage(mkWarning, gnFormatText(format, file.c_str()).c_str());
}

void warnLine(int lineCount, const std::string& file) {
    gnMessage(mkWarning, gnFormatText("The number of values on line %d of %s does not correspond with the "
                                      "header of the same file.",
                                      lineCount, file.c_str())
                             .c_str());
}

// The first line may name the value that stands for "not detected".
struct NonDetect {
    bool present = false;
    double value = -1.0;
    bool isNonDetect(float v) const { return present && static_cast<double>(v) == value; }
};

// Reads the first non-empty line, and the next one when the first was the
// non-detect line. False at the end of the file.
bool readFirstLine(DaLine& line, std::FILE* file, NonDetect& nonDetect) {
    if (!daReadNonEmptyLine(line, file)) return false;
    if (!isNonDetectLine(line.text())) return true;
    nonDetect.present = true;
    std::string skipped;
    daGetToken(line, skipped);
    if (!numberToken(line, &nonDetect.value)) nonDetect.value = -1.0;
    return daReadNonEmptyLine(line, file);
}

std::FILE* openTable(const char* path, std::string& fileName) {
    fileName = path ? path : "";
    daExtractFileName(fileName);
    errno = 0;
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        const int error = errno;
        tkBeep();
        gnMessage(mkStop, gnWithReason(gnFormatText("Cannot open file %s", fileName.c_str()), error).c_str());
    }
    return file;
}

// The new set shows at once (only once the program's windows exist).
void showNewSet(ScatterSet* set) {
    scUpdateScatterSetExtents(set);
    if (tkFrame) {
        vwFrameImage();
        tkRequestRedraw(0);
    }
}

// One data line: [id] coordinates, then one value per column. 1 read; 0
// when any of them is missing or no number (the caller's message); -1 when
// a coordinate or value is there but unusable: cut short, a coordinate not
// finite or beyond a double (said here). Values keep the data sets' own
// rules.
int readPointLine(DaLine& line, bool ids, int coordinates, std::vector<std::vector<float>>& values, ScPoints& points,
                  const std::string& file, int lineCount) {
    int id = 0;
    double c[3] = {0.0, 0.0, 0.0};
    DaNumberFault fault;
    const auto failed = [&](const std::string& field) {
        if (unread(fault)) return 0;
        refuse(file, lineCount, fault, field);
        return -1;
    };
    // An id that is no int is the line's own message, as it always was.
    if (ids && !daTakeCheckedInt(line, &id, &fault)) return 0;
    for (int k = 0; k < coordinates; ++k)
        if (!daTakeCheckedDouble(line, &c[k], &fault)) return failed(std::string(1, "xyz"[k]));
    for (std::size_t k = 0; k < values.size(); ++k) {
        double v = 0.0;
        if (!daTakeCheckedDouble(line, &v, &fault, false)) return failed(gnFormatText("value %zu", k + 1));
        values[k].push_back(daClampValue(v));
    }
    points.add(c[0], c[1], c[2]);
    if (ids) points.ids.push_back(id);
    return 1;
}

// The new set of the module's list named after the file, with one vertex
// per distinct point (kept: their indexes). Null when it could not be made.
ScatterSet* makeSet(int module, const std::string& fileName, const ScPoints& points, std::vector<int>& kept,
                    const char* owner) {
    ScatterSetList* list = scListOfModule(module);
    ScatterSet* set = scNewScatteredDataSet(list);
    if (!set) return nullptr;
    std::snprintf(set->name, sizeof set->name, "%s", fileName.c_str());
    if (!scKeepDistinctPoints(points, module == MODULE_3DSCAT, kept, owner) || !scAddPointsToSet(set, points, kept)) {
        scDeleteScatteredDataSet(list, &set);
        return nullptr;
    }
    return set;
}

// The end of a table read: the progress closed and, when the read reached
// the end with points, their set made. Null on any failure (said already).
ScatterSet* finishTable(const DaLine& line, DaReadProgress& progress, int module, const std::string& fileName,
                        const ScPoints& points, std::vector<int>& kept, const char* owner) {
    if (line.outOfMemory) return nullptr;
    progress.close();
    if (points.size() == 0) {
        warn("No data found in %s.", fileName);
        return nullptr;
    }
    return makeSet(module, fileName, points, kept, owner);
}

}  // namespace

bool scImportTabularScatteredData(const char* path, int module) {
    const bool is3D = module == MODULE_3DSCAT;
    std::string fileName;
    DaFile file(openTable(path, fileName));
    if (!file) return false;
    DaLine line("scImportTabularScatteredData");
    DaReadProgress progress(file.get(), gnFormatText("Reading Tabular Scatter Point File (%s)", fileName.c_str()),
                            0.025, false);
    NonDetect nd;
    const bool haveLine = readFirstLine(line, file.get(), nd);
    const bool nonDetect = nd.present;
    const double nonDetectValue = nd.value;
    if (!haveLine) {
        if (!line.outOfMemory) warn("No data found in %s.", fileName);
        return false;
    }
    // The header: "id" or "x" first, the coordinate words, then one name
    // per data set.
    std::vector<std::string> words;
    for (std::string w; daGetToken(line, w);) words.push_back(w);
    std::string first = words.empty() ? "" : words[0];
    for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (first != "id" && first != "x") {
        warn("Header in %s not consistent with file format.", fileName);
        return false;
    }
    const bool ids = first == "id";
    const std::size_t skip = (ids ? 1 : 0) + (is3D ? 3 : 2);
    std::vector<std::string> names;
    for (std::size_t i = skip; i < words.size(); ++i) names.push_back(words[i].substr(0, kNameMax));
    if (names.empty()) warn("%s contains no data sets for the given scatter point set.", fileName);

    ScPoints points;
    std::vector<std::vector<float>> values(names.size());
    int lineCount = 1;
    while (daReadNonEmptyLine(line, file.get())) {
        ++lineCount;
        const int read = readPointLine(line, ids, is3D ? 3 : 2, values, points, fileName, lineCount);
        if (read <= 0) {
            if (read == 0) warnLine(lineCount, fileName);
            return false;
        }
        if (!progress.offer()) return false;
    }
    std::vector<int> kept;
    ScatterSet* set = finishTable(line, progress, module, fileName, points, kept, "scImportTabularScatteredData");
    if (!set) return false;
    scReportDuplicates(static_cast<int>(points.size() - kept.size()));

    const int n = static_cast<int>(kept.size());
    std::vector<float> column(kept.size());
    std::vector<std::uint8_t> flags(nonDetect ? kept.size() : 0);
    // From the last column to the first: each new data set becomes the
    // active one, so the first column's ends active.
    for (std::size_t k = names.size(); k-- > 0;) {
        float lo = 1e37f, hi = -1e37f;
        for (int i = 0; i < n; ++i) {
            column[i] = values[k][kept[i]];
            const bool active = !nonDetect || static_cast<double>(column[i]) != nonDetectValue;
            if (nonDetect) flags[i] = active ? 1 : 0;
            if (!active) continue;
            if (column[i] < lo) lo = column[i];
            if (column[i] > hi) hi = column[i];
        }
        fnNewFunctionToScalarList(&set->vertices.scalarDataSets, module, names[k].c_str(), column.data(), n, n, lo, hi,
                                  nonDetect ? flags.data() : nullptr);
    }
    if (!names.empty()) {
        fnRefreshActiveFunction(false, module);
    }
    showNewSet(set);
    return true;
}

bool scImportTabularTransientData(const char* path, int module) {
    const bool is3D = module == MODULE_3DSCAT;
    const std::size_t coordinates = is3D ? 3 : 2;
    std::string fileName;
    DaFile file(openTable(path, fileName));
    if (!file) return false;
    DaLine line("scImportTabularTransientData");
    DaReadProgress progress(file.get(), gnFormatText("Reading Tabular Scatter Point File (%s)", fileName.c_str()),
                            0.025, false);
    NonDetect nonDetect;
    // The name line: its first word names the data set.
    std::string name;
    const bool haveName = readFirstLine(line, file.get(), nonDetect);
    if (haveName) daGetToken(line, name);
    if (!haveName || !daReadNonEmptyLine(line, file.get())) {
        if (!line.outOfMemory) warn("Unexpected end of file in %s.", fileName);
        return false;
    }
    name = name.substr(0, kNameMax);
    // The times line: numbers up to the first word that is not one.
    std::vector<double> times;
    DaNumberFault fault;
    for (double t = 0.0; daTakeCheckedDouble(line, &t, &fault);) times.push_back(t);
    if (!unread(fault)) {
        refuse(fileName, nonDetect.present ? 3 : 2, fault, gnFormatText("time %zu", times.size() + 1));
        return false;
    }
    if (times.empty()) {
        warn("%s contains no timesteps for the given data set.", fileName);
        return false;
    }

    ScPoints points;
    std::vector<std::vector<float>> values(times.size());
    bool ids = false;
    bool first = true;
    int lineCount = 1;
    while (daReadNonEmptyLine(line, file.get())) {
        ++lineCount;
        if (first) {
            // Without ids the first data line holds exactly the coordinates
            // and one value per time.
            const char* start = line.cursor;
            std::size_t numbers = 0;
            for (double v = 0.0; numberToken(line, &v);) ++numbers;
            line.cursor = start;
            ids = numbers != coordinates + times.size();
            first = false;
        }
        const int read = readPointLine(line, ids, static_cast<int>(coordinates), values, points, fileName, lineCount);
        if (read <= 0) {
            if (read == 0) warnLine(lineCount, fileName);
            return false;
        }
        if (!progress.offer()) return false;
    }
    std::vector<int> kept;
    ScatterSet* set = finishTable(line, progress, module, fileName, points, kept, "scImportTabularTransientData");
    if (!set) return false;
    // Duplicates go without a word here, unlike the multiple import.
    const int n = static_cast<int>(kept.size());
    DaDataSetMaker maker;
    const FnDataSetObject object = fnDataSetObjectOfScatterSet(set, is3D ? dok3DScatter : dok2DScatter);
    // A data set whose file cannot be made is left out: the set keeps its
    // points.
    if (maker.begin(object, name, false, 0, nullptr)) {
        std::vector<float> step(kept.size());
        std::vector<std::uint8_t> flags(nonDetect.present ? kept.size() : 0);
        bool ok = true;
        for (std::size_t k = 0; k < times.size() && ok; ++k) {
            for (int i = 0; i < n; ++i) {
                step[i] = values[k][static_cast<std::size_t>(kept[i])];
                if (nonDetect.present) flags[i] = nonDetect.isNonDetect(step[i]) ? 0 : 1;
            }
            ok = maker.addStep(times[k], step, flags, nonDetect.present ? n : 0, true);
        }
        if (ok) {
            maker.complete();
            fnRefreshActiveFunction(false, module);
        } else {
            maker.abandon();
        }
    }
    showNewSet(set);
    return true;
}

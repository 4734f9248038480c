// Point generate files and attribute tables of the 2D scatter sets: points
// with their file ids, and one column per data set step exchanged as text.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/files/card_file.h"
#include "data/files/dataset_making.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter/scatter_points.h"
#include "data/map/gis/gis_files.h"
#include "platform/system/atomic_file.h"
#include "data/common/view_hooks.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "foundation/program_hooks.h"
#include "foundation/questions.h"
#include "foundation/util.h"

namespace {

constexpr int kScatterModule = 8;
constexpr std::size_t kNameLength = 254;

std::string fileNameOf(const char* path) {
    std::string name = path ? path : "";
    return daExtractFileName(name);
}

bool openOrSay(DaFile& file, const char* path, const std::string& name) {
    errno = 0;
    if (path) file.reset(std::fopen(path, "r"));
    if (file) return true;
    gnMessage(mkStop, gnCannotOpenText(name).c_str());
    return false;
}

// The words of a header line, double quotes read as blanks.
std::vector<std::string> headerWords(const DaLine& line) {
    std::string text = line.text();
    for (char& c : text)
        if (c == '"') c = ' ';
    std::vector<std::string> words;
    const char* cursor = text.c_str();
    for (std::string w; daGetToken(cursor, w);) words.push_back(w.substr(0, kNameLength));
    return words;
}

bool isId(const std::string& word) {
    return word.size() == 2 && std::tolower(static_cast<unsigned char>(word[0])) == 'i' &&
           std::tolower(static_cast<unsigned char>(word[1])) == 'd';
}

float valueOf(DaLine& line) {
    double v = 0;
    daGetDoubleToken(line, &v);
    return daClampValue(v);
}

struct Row {
    int id;
    double x, y;
    std::vector<float> values;
};

// Rows up to the end of the file or a line holding "END"; a line without an
// integer id is dropped. False after the Stop message for a coordinate that
// is not a number.
bool readRows(DaFile& file, DaLine& line, const std::string& name, bool coordinates, std::size_t columns,
              std::vector<Row>& rows) {
    int lineNumber = 1;
    while (daReadLine(line, file.get())) {
        ++lineNumber;
        if (std::strstr(line.text(), "END")) break;
        Row row{0, 0, 0, {}};
        if (!daGetIntToken(line, &row.id)) continue;
        if (coordinates) {
            daGetDoubleToken(line, &row.x);
            daGetDoubleToken(line, &row.y);
            if (!std::isfinite(row.x) || !std::isfinite(row.y)) {
                gnMessage(mkStop,
                          gnFormatText("A coordinate in %s, line %d, is not a number.", name.c_str(), lineNumber).c_str());
                return false;
            }
        }
        row.values.reserve(columns);
        for (std::size_t k = 0; k < columns; ++k) row.values.push_back(valueOf(line));
        rows.push_back(std::move(row));
    }
    return !line.outOfMemory;
}

// The set's name: the one given, or else asked for with the file's name up
// to its first period offered; false on Cancel, before any set exists.
bool askSetName(const std::string& fileName, const char* given, char (&name)[80]) {
    if (given) {
        std::snprintf(name, sizeof name, "%s", given);
        return true;
    }
    std::snprintf(name, sizeof name, "%s", fileName.c_str());
    gnCutAtPeriod(name);
    unsigned char cancelled = 0;
    gnInputString("Enter new Scattered Dataset name.", name, &cancelled);
    return !cancelled;
}

// A new active 2D set with one point per row in row order; null after the
// message when it could not be made.
ScatterSet* newSetOfRows(const char (&name)[80], const std::vector<Row>& rows) {
    ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
    if (!set) return nullptr;
    std::snprintf(set->name, sizeof set->name, "%s", name);
    ScPoints points;
    std::vector<int> kept;
    for (const Row& r : rows) {
        kept.push_back(static_cast<int>(points.size()));
        points.add(r.x, r.y, 0);
        points.ids.push_back(r.id);
    }
    if (!scAddPointsToSet(set, points, kept)) {
        scDeleteScatteredDataSet(&sc2DScatterSets, &set);
        return nullptr;
    }
    return set;
}

void addColumns(ScatterSet* set, const std::vector<std::string>& names, const std::vector<std::vector<float>>& columns) {
    const int n = set->vertices.count;
    for (std::size_t k = 0; k < names.size(); ++k) {
        float lo = 1e37f, hi = -1e37f;
        for (float v : columns[k]) lo = std::fmin(lo, v), hi = std::fmax(hi, v);
        fnNewFunctionToScalarList(&set->vertices.scalarDataSets, kScatterModule, names[k].c_str(), columns[k].data(),
                                  n, n, lo, hi, nullptr);
    }
}

void showSet(ScatterSet* set) {
    scUpdateScatterSetExtents(set);
    if (gnHasFrame()) {
        daFrameImage();
        tkRequestRedraw(0);
    }
}

}  // namespace

bool giImportPoints(const char* path) { return giImportPointsAs(path, nullptr); }

bool giImportPointsAs(const char* path, const char* setName) {
    const std::string name = fileNameOf(path);
    DaFile file;
    if (!openOrSay(file, path, name)) return false;
    DaLine line("giImportPoints");
    const long size = daGetFileSize(file.get());
    const std::string title = gnFormatText("Reading ARCINFO Point Generate File (%s)", name.c_str());
    const bool progress = size > 30000;
    if (progress) gnProgress(0, title.c_str(), 0);
    std::vector<Row> rows;
    bool sawD = false;
    double threshold = 0;
    int lines = 0;
    while (daReadLine(line, file.get())) {
        if (std::strstr(line.text(), "END")) break;
        if ((rows.size() < 3 || sawD) && giiReplaceDExponents(line.buffer.data())) sawD = true;
        if (progress && ++lines % 10 == 0) {
            double fraction = 0;
            daGetFileFraction(file.get(), size, &fraction);
            if (fraction > threshold) {
                if (!gnProgress(fraction, title.c_str(), 1)) return false;
                threshold += 0.05;
            }
        }
        Row row{0, 0, 0, {}};
        if (!daGetIntToken(line, &row.id)) continue;
        daGetDoubleToken(line, &row.x);
        daGetDoubleToken(line, &row.y);
        if (!std::isfinite(row.x) || !std::isfinite(row.y)) continue;
        rows.push_back(std::move(row));
    }
    if (progress) gnProgress(1, title.c_str(), 2);
    if (line.outOfMemory) return false;
    file.reset();
    char named[80];
    if (!askSetName(name, setName, named)) return false;
    gnBusyCursor(1);
    ScatterSet* set = newSetOfRows(named, rows);
    if (set) showSet(set);
    gnBusyCursor(0);
    return set != nullptr;
}

bool giImportAttributesAndPoints(const char* path) { return giImportAttributesAndPointsAs(path, nullptr); }

bool giImportAttributesAndPointsAs(const char* path, const char* setName) {
    const std::string name = fileNameOf(path);
    DaFile file;
    if (!openOrSay(file, path, name)) return false;
    DaLine line("giImportAttributesAndPoints");
    if (!daReadLine(line, file.get())) {
        if (!line.outOfMemory) gnMessage(mkStop, gnFormatText("No data found in %s.", name.c_str()).c_str());
        return false;
    }
    std::vector<std::string> words = headerWords(line);
    if (words.empty() || !isId(words[0])) {
        gnMessage(mkStop, gnFormatText("Header in %s not consistent with file format.", name.c_str()).c_str());
        return false;
    }
    if (words.size() < 3) {
        gnMessage(mkStop, gnFormatText("%s is not a point filetype.", name.c_str()).c_str());
        return false;
    }
    const std::vector<std::string> names(words.begin() + 3, words.end());
    std::vector<Row> rows;
    gnBusyCursor(1);
    const bool read = readRows(file, line, name, true, names.size(), rows);
    gnBusyCursor(0);
    if (!read) return false;
    file.reset();
    char named[80];
    if (!askSetName(name, setName, named)) return false;
    gnBusyCursor(1);
    ScatterSet* set = newSetOfRows(named, rows);
    if (set) {
        std::vector<std::vector<float>> columns(names.size());
        for (std::size_t k = 0; k < names.size(); ++k)
            for (const Row& r : rows) columns[k].push_back(r.values[k]);
        addColumns(set, names, columns);
        if (!names.empty()) fnRefreshActiveFunction(false, kScatterModule);
        showSet(set);
    }
    gnBusyCursor(0);
    return set != nullptr;
}

bool giImportAttributes(const char* path) {
    const std::string name = fileNameOf(path);
    DaFile file;
    if (!openOrSay(file, path, name)) return false;
    DaLine line("giImportAttributes");
    if (!daReadLine(line, file.get())) {
        if (!line.outOfMemory) gnMessage(mkStop, gnFormatText("No data found in %s.", name.c_str()).c_str());
        return false;
    }
    std::vector<std::string> words = headerWords(line);
    if (words.empty() || !std::isalpha(static_cast<unsigned char>(words[0][0])) || !isId(words[0])) {
        gnMessage(mkStop, gnFormatText("%s is not an attribute filetype.", name.c_str()).c_str());
        return false;
    }
    if (words.size() < 2) {
        gnMessage(mkStop, gnFormatText("No datasets found in %s.", name.c_str()).c_str());
        return false;
    }
    const std::vector<std::string> names(words.begin() + 1, words.end());
    std::vector<Row> rows;
    gnBusyCursor(1);
    if (!readRows(file, line, name, false, names.size(), rows)) {
        gnBusyCursor(0);
        return false;
    }
    file.reset();
    // The last row of each id, as a search from the last row back finds it.
    std::unordered_map<int, std::size_t> rowOfId;
    for (std::size_t k = 0; k < rows.size(); ++k) rowOfId[rows[k].id] = k;
    for (ScatterSet* set = sc2DScatterSets.first; set; set = set->next) {
        const int n = set->vertices.count;
        if (n != static_cast<int>(rows.size())) continue;
        std::vector<std::vector<float>> columns(names.size(), std::vector<float>(static_cast<std::size_t>(n), 0.0f));
        bool all = true;
        for (const TinVertex* v = set->vertices.first; v && all; v = v->next) {
            auto it = rowOfId.find(v->labelId);
            if (it == rowOfId.end() || v->id < 1 || v->id > n) {
                all = false;
                break;
            }
            for (std::size_t k = 0; k < names.size(); ++k)
                columns[k][static_cast<std::size_t>(v->id - 1)] = rows[it->second].values[k];
        }
        if (!all) continue;
        addColumns(set, names, columns);
        showSet(set);
        gnBusyCursor(0);
        return true;
    }
    gnBusyCursor(0);
    gnMessage(mkStop, gnFormatText("%s not compatible with the current scatterdata.", name.c_str()).c_str());
    return false;
}

bool giExportDatasets(const char* path, int which) {
    const std::string name = fileNameOf(path);
    ScatterSet* set = sc2DScatterSets.active ? sc2DScatterSets.active : sc2DScatterSets.first;
    if (!set) {
        gnMessage(mkWarning, "There are no 2d scatter datasets to export!");
        return false;
    }
    std::vector<DataSet*> exported;
    if (which == 0) {
        if (!set->vertices.scalarDataSets.active) {
            gnMessage(mkWarning,
                      gnFormatText("The scatter point set %s has no active data set to export.", set->name).c_str());
            return false;
        }
        exported.push_back(set->vertices.scalarDataSets.active);
    } else {
        for (DataSet* d = set->vertices.scalarDataSets.first; d; d = d->next) exported.push_back(d);
    }
    PlatformAtomicFile out;
    if (!out.open(path ? path : "")) {
        gnMessage(mkStop, out.failureText().c_str());
        return false;
    }
    gnBusyCursor(1);
    const int n = set->vertices.count;
    std::string header = "\"id\"";
    std::vector<std::vector<float>> columns;
    for (DataSet* d : exported) {
        std::string base = d->name;
        const std::size_t cut = base.find(" (active");
        if (cut != std::string::npos) base.resize(cut);
        const bool steps = d->timeSteps && d->timeSteps->next;
        int k = 0;
        for (const DataSetTimeStep* t = d->timeSteps; t; t = t->next, ++k) {
            header += " \"" + (steps ? gnFormatText("%s_%d", base.c_str(), k) : base) + "\"";
            std::vector<float> values;
            std::vector<std::uint8_t> flags;
            if (!fnGetScalarDataFromBinaryFile(d->fileName.c_str(), t->fileOffset, n, n, values, flags) ||
                values.size() < static_cast<std::size_t>(n)) {
                out.discard();
                gnBusyCursor(0);
                return false;
            }
            columns.push_back(std::move(values));
        }
    }
    std::fprintf(out.file(), "%s\n", header.c_str());
    // Rows in vertex-id order: the list holds its newest point first.
    vrReverseVertexList(&set->vertices);
    int row = 0;
    for (const TinVertex* v = set->vertices.first; v; v = v->next, ++row) {
        std::fprintf(out.file(), "%d", static_cast<int>(v->labelId));
        for (const std::vector<float>& c : columns)
            std::fprintf(out.file(), ", %f", static_cast<double>(c[static_cast<std::size_t>(row)]));
        std::fputc('\n', out.file());
    }
    vrReverseVertexList(&set->vertices);
    gnBusyCursor(0);
    return gnCommitSave(out);
}

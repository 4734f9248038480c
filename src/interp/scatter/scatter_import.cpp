// Tabular scatter point files: a header naming the columns, then one line
// per point with its coordinates and one value per data set.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell.h"
#include "datasets/values.h"
#include "datasets/dataset.h"
#include "files/card_file.h"
#include "files/dataset_making.h"
#include "interp/scatter/scatter.h"
#include "interp/scatter/scatter_import.h"
#include "interp/scatter/scatter_points.h"
#include "render/scene/scene_extents.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Longest data set name taken from the header; the rest of a longer word is cut off.
constexpr std::size_t kNameMax = 254;

bool isNonDetectLine(const char* text) { return std::strstr(text, "NONDET") || std::strstr(text, "nondet"); }

// False when the line has run out of tokens or the token does not begin with a number. The token
// is consumed either way.
bool numberToken(DaLine& line, double* out) {
    std::string token;
    if (!daGetToken(line, token)) return false;
    return std::sscanf(token.c_str(), "%lf", out) == 1;
}

void warn(const char* format, const std::string& file) {
    gnMessage(mkWarning, gnFormatText(format, file.c_str()).c_str());
}

}  // namespace

// Reads the whole file into memory first and creates the set only afterwards, so a bad header, a
// short line or a cancelled read leaves the module's list untouched. A failure while the points
// are added deletes the new set again.
bool scImportTabularScatteredData(const char* path, int module) {
    const bool is3D = module == MODULE_3DSCAT;
    std::string fileName = path ? path : "";
    daExtractFileName(fileName);
    // A null path ends in the same message as a file that cannot be opened.
    DaFile file(path ? std::fopen(path, "rb") : nullptr);
    if (!file) {
        tkBeep();
        gnMessage(mkStop, gnFormatText("Cannot open file %s, check permissions", fileName.c_str()).c_str());
        return false;
    }
    DaLine line("scImportTabularScatteredData");
    DaReadProgress progress(file.get(), gnFormatText("Reading Tabular Scatter Point File (%s)", fileName.c_str()),
                            0.025, false);
    bool haveLine = daReadNonEmptyLine(line, file.get());
    bool nonDetect = false;
    double nonDetectValue = -1.0;
    if (haveLine && isNonDetectLine(line.text())) {
        nonDetect = true;
        std::string skipped;
        // Drops the keyword so that the number after it is next: "NONDET -999" gives -999, while
        // the keyword alone gives -1.
        daGetToken(line, skipped);
        if (!numberToken(line, &nonDetectValue)) nonDetectValue = -1.0;
        haveLine = daReadNonEmptyLine(line, file.get());
    }
    if (!haveLine) {
        if (!line.outOfMemory) warn("No data found in %s.", fileName);
        return false;
    }
    // The header: "id" or "x" first, the coordinate words, then one name
    // per data set.
    std::vector<std::string> words;
    for (std::string w; daGetToken(line, w);) words.push_back(w);
    std::string first = words.empty() ? "" : words[0];
    // The cast matters because tolower is undefined for negative char values. Lowering the case
    // lets "ID" and "X" pass as well.
    for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (first != "id" && first != "x") {
        warn("Header in %s not consistent with file format.", fileName);
        return false;
    }
    const bool ids = first == "id";
    // The other coordinate words are skipped by count, not checked. In 3D, "id x y z lead" skips 4
    // words and leaves the one name "lead"; in 2D, "x y lead" skips 2.
    const std::size_t skip = (ids ? 1 : 0) + (is3D ? 3 : 2);
    std::vector<std::string> names;
    for (std::size_t i = skip; i < words.size(); ++i) names.push_back(words[i].substr(0, kNameMax));
    // Only a warning: the points are still imported, without data sets.
    if (names.empty()) warn("%s contains no data sets for the given scatter point set.", fileName);

    ScPoints points;
    // Stored by column: values[k][i] belongs to data set k and the i-th point read, the same index
    // the point has in points.
    std::vector<std::vector<float>> values(names.size());
    int lineCount = 1;
    while (daReadNonEmptyLine(line, file.get())) {
        ++lineCount;
        int id = 0;
        // The third coordinate stays 0 for 2D files, which have no z column.
        double c[3] = {0.0, 0.0, 0.0};
        bool ok = true;
        if (ids) {
            double d = 0.0;
            ok = numberToken(line, &d);
            id = static_cast<int>(d);
        }
        for (int k = 0; k < (is3D ? 3 : 2) && ok; ++k) ok = numberToken(line, &c[k]);
        for (std::size_t k = 0; k < names.size() && ok; ++k) {
            double v = 0.0;
            ok = numberToken(line, &v);
            if (ok) values[k].push_back(daClampValue(v));
        }
        // The columns may have uneven lengths at this point, which does not matter as the import
        // ends here.
        if (!ok) {
            gnMessage(mkWarning, gnFormatText("The number of values on line %d of %s does not correspond with the "
                                              "header of the same file.",
                                              lineCount, fileName.c_str())
                                     .c_str());
            return false;
        }
        points.add(c[0], c[1], c[2]);
        if (ids) points.ids.push_back(id);
        if (!progress.offer()) return false;
    }
    // The loop also ends when memory runs out; the points read so far must not pass for the
    // complete file.
    if (line.outOfMemory) return false;
    progress.close();
    if (points.size() == 0) {
        warn("No data found in %s.", fileName);
        return false;
    }

    ScatterSetList* list = scListOfModule(module);
    ScatterSet* set = scNewScatteredDataSet(list);
    if (!set) return false;
    std::snprintf(set->name, sizeof set->name, "%s", fileName.c_str());
    std::vector<int> kept;
    // kept holds the indices of the points that stay, and is needed again below to pick their
    // values.
    if (!scKeepDistinctPoints(points, is3D, kept, "scImportTabularScatteredData") ||
        !scAddPointsToSet(set, points, kept)) {
        scDeleteScatteredDataSet(list, &set);
        return false;
    }
    // With 100 points read and 97 kept, 3 duplicates are reported.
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
            // Non-detects are flagged inactive and kept out of the range: with -999 as the marker,
            // the values 4, -999, 7 give flags 1, 0, 1 and a range of 4 to 7.
            const bool active = !nonDetect || static_cast<double>(column[i]) != nonDetectValue;
            if (nonDetect) flags[i] = active ? 1 : 0;
            if (!active) continue;
            if (column[i] < lo) lo = column[i];
            if (column[i] > hi) hi = column[i];
        }
        // Without a non-detect line no flags are passed at all.
        fnNewFunctionToScalarList(&set->vertices.scalarDataSets, module, names[k].c_str(), column.data(), n, n, lo, hi,
                                  nonDetect ? flags.data() : nullptr);
    }
    // Done once after all columns are in, when the first column's data set is the active one.
    if (!names.empty()) {
        fnRefreshActiveFunction(false, module);
    }
    scUpdateScatterSetExtents(set);
    // The view shows the new points at once (only once the program's
    // windows exist).
    if (tkFrame) {
        vwFrameImage();
        tkRequestRedraw(0);
    }
    return true;
}

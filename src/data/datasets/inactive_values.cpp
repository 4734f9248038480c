// Activity flags from key values: data set values equal to one of them
// (within 0.0001) are inactive.
#include "data/datasets/inactive_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/dataset_export.h"
#include "data/datasets/dataset_objects.h"
#include "data/datasets/open_file.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/tin/tin.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

// Turns key values into activity flags, either by rewriting a data set's file or only in what the
// 3D grid shows. The typed rows are parsed into a list of numbers, and both flagging functions
// compare values with the shared list fnInactiveValues, so it must be filled before they run. The
// rewrite builds a second data set step by step and puts it in the source's place only after the
// last step is written. Both functions also recompute the range of the steps they flag from the
// values left active.
std::vector<double> fnInactiveValues;
int fnInactiveFlagsMode = 1;
std::uint8_t fnInactiveFlagsExist = 0;

// Swapping with an empty temporary releases the storage, which clear() would keep reserved.
void fnClearInactiveValues() { std::vector<double>().swap(fnInactiveValues); }

namespace {

// The tolerance is needed because keys are doubles and the values come from floats: 0.1 stored as
// a float is not equal to 0.1. With key 5, 5.00005 matches and 5.0002 does not. An empty list
// matches nothing, and neither does a NaN.
bool fniIsKeyValue(double v) {
    for (double k : fnInactiveValues)
        if (std::fabs(k - v) < 0.0001) return true;
    return false;
}

// The name without the dialog's marks.
std::string fniPlainName(const std::string& name) {
    // Cuts at the first mark, so "head (active)" gives "head".
    const std::size_t at = name.find(" (active");
    return at == std::string::npos ? name : name.substr(0, at);
}

// Each dimension is tested by itself, since two negative ones would multiply to a positive count.
int fniGridCellCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return ni > 0 && nj > 0 && nk > 0 ? ni * nj * nk : 0;
}

}  // namespace

bool fniParseInactiveValueRows(const std::vector<std::string>& rows, std::vector<double>* values, int* badRow) {
    // Rows are gathered here first, so a bad row leaves the caller's list untouched.
    std::vector<double> read;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& text = rows[r];
        if (text.empty()) continue;
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod skips leading blanks by itself, so the space needs its own test. An end pointer
        // still at the start means no number was read; "nan" and an overflowing "1e999" fail the
        // finite test.
        if (text[0] == ' ' || end == text.c_str() || !std::isfinite(v)) {
            *badRow = static_cast<int>(r);
            return false;
        }
        read.push_back(v);
    }
    *values = std::move(read);
    // Rows that are all empty succeed and give an empty list.
    return true;
}

void fniApplyInactiveFlags(int valueCount, int cellCount, bool allTimeSteps) {
    const FnDataSetObject object = fnDataSetObjectOfModule(ModuleCode);
    const bool grid = object.kind == dok3DGrid;
    if (!object.exists() || (!grid && !object.scatter)) return;
    DataSetList* list = object.scalars;
    DataSet* source = list->active;
    if (!source || valueCount <= 0) return;
    DataSet* fresh = fnNewFunction(list);
    if (!fresh) return;
    // Used by each failure from here on: the half-built data set goes, while the source is still
    // in the list because it is deleted only after the last step is written.
    auto abandon = [&] { fnDeleteFunction(list, &fresh); };
    FnOpenFile file(fnInitializeBinaryFile(3000, object.kind, fresh->fileName.c_str()));
    if (!file.f) return abandon();
    const std::string name = fniPlainName(source->name);
    if (fnWriteScalarInfoToBinaryFile(valueCount, cellCount, object.id, name.c_str(), file.f) == 0) return abandon();
    fresh->name = name;
    fresh->vecType = source->vecType;
    const int mode = fnInactiveFlagsMode;
    std::vector<float> values;
    std::vector<std::uint8_t> flags, made;
    for (const DataSetTimeStep* s = source->timeSteps; s; s = s->next) {
        if (!fnGetScalarDataFromBinaryFile(source->fileName.c_str(), s->fileOffset, valueCount, cellCount, values,
                                           flags))
            return abandon();
        DataSetTimeStep* step = fniNewFunctionTimeStep(fresh);
        if (!step) return abandon();
        step->time = s->time;
        if (source->activeTimeStep == s) fresh->activeTimeStep = step;
        // A step that is not reflagged keeps the flags it was read with, or none if it had none.
        const std::uint8_t* written = flags.empty() ? nullptr : flags.data();
        if (allTimeSteps || source->activeTimeStep == s) {
            double lo = 1e37, hi = -1e37;
            if (grid) {
                // Starts as all active, so entries the loop does not reach, such as null cells,
                // stay active.
                made.assign(static_cast<std::size_t>(cellCount), 1);
                const int cells = std::min(valueCount, std::min(cellCount, fniGridCellCount()));
                for (int i = 0; i < cells; ++i) {
                    GridCell* cell = gd3DGrid.cells ? gd3DGrid.cells[i] : nullptr;
                    if (!cell) continue;
                    const float v = values[static_cast<std::size_t>(i)];
                    std::uint8_t active = 1;
                    // A key value switches the cell off first; otherwise the model's answer
                    // decides, and a negative answer leaves the cell active. In mode 0 the keys
                    // are ignored.
                    if (mode == 1 && fniIsKeyValue(v)) active = 0;
                    else if (const int byModel = fniModelCellActivity(cell); byModel >= 0) active = static_cast<std::uint8_t>(byModel);
                    made[static_cast<std::size_t>(i)] = active;
                    if (active) lo = std::min(lo, static_cast<double>(v)), hi = std::max(hi, static_cast<double>(v));
                }
            } else {
                made.assign(static_cast<std::size_t>(cellCount), 1);
                for (TinVertex* p = object.scatter->vertices.first; p; p = p->next) {
                    // Vertex ids count from 1 and values from 0, so id 1 reads values[0]. Ids
                    // outside the values are passed over and keep their activity.
                    if (p->id < 1 || p->id > valueCount) continue;
                    const float v = values[static_cast<std::size_t>(p->id - 1)];
                    p->active = mode == 1 && fniIsKeyValue(v) ? 0 : 1;
                    if (p->id <= cellCount) made[static_cast<std::size_t>(p->id - 1)] = p->active;
                    if (p->active) lo = std::min(lo, static_cast<double>(v)), hi = std::max(hi, static_cast<double>(v));
                }
            }
            // With nothing active these are 1e37 and -1e37, which do not widen the data set's
            // range below.
            step->min = lo;
            step->max = hi;
            // Mode 0 writes the step with no flags at all; made then only serves the display and
            // the range.
            written = mode == 1 ? made.data() : nullptr;
            // The grid shows the new activity at once; its cells' own flags
            // stay what the grid says.
            if (grid && source->activeTimeStep == s) gd3DGrid.scalarCellFlags = made;
        } else {
            step->min = s->min;
            step->max = s->max;
        }
        if (fresh->min > step->min) fresh->min = step->min;
        if (fresh->max < step->max) fresh->max = step->max;
        step->fileOffset = fnWriteScalarTimeStepToBinaryFile(valueCount, cellCount, written, values.data(), s->time,
                                                             file.f);
        // Offset 0 stands for a failed write.
        if (step->fileOffset == 0) return abandon();
    }
    // Closed before the rename below, as Windows does not normally rename a file that is still
    // open.
    file.close();
    // A scratch file of the source is replaced in place; a user's file read
    // in place, or a scratch file other data sets read too, is never
    // touched: the rewrite keeps a scratch file of its own.
    const bool sourceOwnsFile = source->deleteFile == 1 && !fnFileUsedByOtherDataSet(source);
    // The path and the mapped state are saved along with the ownership test because source is
    // deleted next.
    const std::string sourcePath = source->fileName;
    const bool wasMapped = list->mapped == source;
    fnDeleteFunction(list, &source);
    if (sourceOwnsFile) {
        std::error_code ec;
        std::filesystem::rename(fresh->fileName, sourcePath, ec);
        // The path changes only if the rename worked; otherwise the data set goes on reading the
        // file it was written to.
        if (!ec) fresh->fileName = sourcePath;
    }
    fresh->deleteFile = 1;
    fnSortFunctionTimeSteps(fresh);
    list->active = fresh;
    // A mapped source hands that role on, so the list does not keep pointing at the deleted data
    // set.
    if (wasMapped) list->mapped = fresh;
}

// Works on the active step alone and, unlike the rewrite, looks at neither fnInactiveFlagsMode nor
// the model's activity. A failed read leaves flags and ranges as they were.
void fnFlagInactiveGridCells() {
    DataSet* d = gd3DGrid.scalarDataSets.active;
    if (!d || !d->activeTimeStep) return;
    const int cells = fniGridCellCount();
    if (cells <= 0 || !gd3DGrid.cells) return;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The reader needs the file's true value count: 2 by 3 by 4 cells hold 24 values when
    // cell-centred and 3 * 4 * 5 = 60 otherwise.
    const int valueCount = gd3DGrid.type == 1 ? cells : (ni + 1) * (nj + 1) * (nk + 1);
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, valueCount, cells, values,
                                       flags))
        return;
    float lo = 1e37f, hi = -1e37f;
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(cells), 1);
    for (int i = 0; i < cells && i < valueCount; ++i) {
        const GridCell* cell = gd3DGrid.cells[i];
        if (!cell) continue;
        const float v = values[static_cast<std::size_t>(i)];
        shown[static_cast<std::size_t>(i)] = fniIsKeyValue(v) ? 0 : 1;
        if (shown[static_cast<std::size_t>(i)]) lo = std::min(lo, v), hi = std::max(hi, v);
    }
    gd3DGrid.scalarCellFlags = std::move(shown);
    // The step's range is replaced, but the data set's is only widened, as other steps may reach
    // further.
    d->activeTimeStep->min = lo;
    d->activeTimeStep->max = hi;
    if (d->min > lo) d->min = lo;
    if (d->max < hi) d->max = hi;
}

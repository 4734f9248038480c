// Clamping and the making of data sets while a data set file is read.
#include "data/files/dataset_making.h"

#include <cmath>

#include "data/interp/scatter/scatter.h"
#include "data/datasets/datum_active.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

// The first step in list order that lies within 0.0001 wins; with no match the active step stays
// as it was. The tolerance is absolute: for time 2.5 a step at 2.50005 is taken, one at 2.501 is
// not.
void daiActivateStepAt(DataSet* d, double time) {
    if (!d || d->numTimeSteps <= 1) return;
    for (DataSetTimeStep* s = d->timeSteps; s; s = s->next)
        if (std::fabs(s->time - time) <= 0.0001) {
            d->activeTimeStep = s;
            return;
        }
}

bool daiListHolds(const DataSetList* list, const DataSet* d) {
    for (const DataSet* x = list->first; x; x = x->next)
        if (x == d) return true;
    return false;
}

// Finds the data set by its address, not its name, so equal names on two TINs cannot be confused.
// When no list holds it the result is a default object, which callers test with exists(). The kind
// must have the list asked for: daiListHolds reads it without a null test.
FnDataSetObject daiHolderOf(int kind, const DataSet* d, bool vector) {
    for (const FnDataSetObject& o : fnDataSetObjectsOfKind(kind))
        if (daiListHolds(vector ? o.vectors : o.scalars, d)) return o;
    return FnDataSetObject{};
}

bool daiIsElevationName(const std::string& name) { return name == "elevation" || name == "default"; }

// Only the TIN call is told which object to change; the mesh and grid calls get the data set
// alone. Other kinds have no elevations to follow and are left as they are.
void daiApplyElevations(const FnDataSetObject& object, DataSet* mapped) {
    if (!object.exists() || !mapped) return;
    switch (object.kind) {
        case dokTin:
            vrSetTinElevationsFromDataSet(object.tin, mapped);
            break;
        case dok2DMesh: noMapFunctionToMeshElevations(mapped); break;
        case dok2DGrid: noMapFunctionToGridElevations(mapped); break;
        default: break;
    }
}

// Infinities are caught by the first two tests and become +-1e37. A NaN fails each of those
// comparisons, so it needs its own test before the cast. 5e-38 becomes 0.
float daClampValue(double v) {
    if (v > 1e37) return 1e37f;
    if (v < -1e37) return -1e37f;
    if (v != 0.0 && std::fabs(v) < 1e-37) return 0.0f;
    if (std::isnan(v)) return 0.0f;
    return static_cast<float>(v);
}

// Whatever an unfinished earlier call left is abandoned first, so one maker serves many data sets
// in turn. The new data set is on its object's list from here on; until complete() lets go of it,
// abandon() or the destructor takes it off again.
bool DaDataSetMaker::begin(const FnDataSetObject& object, const std::string& name, bool vector, int vecType,
                           DataSet* partner) {
    abandon();
    object_ = object;
    vector_ = vector;
    inPlace_ = false;
    DataSetList* list = vector ? object.vectors : object.scalars;
    if (!list) {
        // The boreholes' sample data are scalar only.
        gnMessage(mkStop, "This object takes no vector data sets.");
        return false;
    }
    made_ = fnNewFunction(list);
    if (!made_) return false;
    made_->name = name;
    made_->vecType = static_cast<std::uint8_t>(vector ? vecType : 0);
    made_->pairedDataSet = partner;
    file_ = fnInitializeBinaryFile(3000, object.kind, made_->fileName.c_str());
    bool ok = file_ && (vector ? fnWriteVectorInfoToBinaryFile(object.valueCount, object.cellCount, object.id,
                                                                vecType, name.c_str(), file_)
                               : fnWriteScalarInfoToBinaryFile(object.valueCount, object.cellCount, object.id,
                                                                name.c_str(), file_)) != 0;
    // The magnitude goes on the scalar list with a scratch file of its own, even when the vector
    // values are read in place, because no file read here holds magnitudes.
    if (ok && vector) {
        magnitude_ = fnNewFunction(object.scalars);
        ok = magnitude_ != nullptr;
        if (ok) {
            magnitude_->name = name + "_Mag";
            magnitude_->vecType = 1;
            magnitude_->pairedDataSet = partner;
            magnitudeFile_ = fnInitializeBinaryFile(3000, object.kind, magnitude_->fileName.c_str());
            ok = magnitudeFile_ && fnWriteScalarInfoToBinaryFile(object.valueCount, object.cellCount, object.id,
                                                                 magnitude_->name.c_str(), magnitudeFile_) != 0;
        }
    }
    if (!ok) abandon();
    return ok;
}

bool DaDataSetMaker::beginInPlace(const FnDataSetObject& object, const std::string& name, bool vector, int vecType,
                                  const std::string& path) {
    if (!begin(object, name, vector, vecType, nullptr)) return false;
    // The data set reads from the user's file: its placeholder goes.
    std::fclose(file_);
    file_ = nullptr;
    // The scratch file must be closed and removed while fileName still names it; once the path is
    // replaced, the name here is the user's file.
    fnRemoveOwnFile(made_);
    made_->fileName = path;
    made_->deleteFile = 0;
    inPlace_ = true;
    return true;
}

bool DaDataSetMaker::addStep(double time, const std::vector<float>& values, const std::vector<std::uint8_t>& flags,
                             int flagCount, bool byFlagIndex, std::int64_t inPlaceOffset) {
    if (!made_) return false;
    const int n = object_.valueCount;
    const std::uint8_t* f = flags.empty() ? nullptr : flags.data();
    // Starting from reversed limits, a step without an active value keeps min 1e37 and max -1e37.
    // Inactive values are still stored, and their magnitudes computed, but they do not widen the
    // range.
    double lo = 1e37, hi = -1e37;
    auto active = [&](int i) {
        if (!f) return true;
        if (byFlagIndex) return i < static_cast<int>(flags.size()) && f[i] != 0;
        return gnIsDatumActive(i, f, object_.module) != 0;
    };
    if (vector_) magnitudes_.assign(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        double v;
        if (vector_) {
            const double x = values[3 * i], y = values[3 * i + 1], z = values[3 * i + 2];
            // The components are widened to double first, so squares of values near 1e37 do not
            // overflow: (3, 4, 0) gives 5.
            magnitudes_[i] = daClampValue(std::sqrt(x * x + y * y + z * z));
            v = magnitudes_[i];
        } else {
            v = values[i];
        }
        if (!active(i)) continue;
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    DataSetTimeStep* step = fniNewFunctionTimeStep(made_);
    if (!step) return false;
    step->time = time;
    step->min = lo;
    step->max = hi;
    if (inPlace_)
        step->fileOffset = inPlaceOffset;
    else
        step->fileOffset = vector_ ? fnWriteVectorTimeStepToBinaryFile(n, flagCount, f, values.data(), time, file_)
                                   : fnWriteScalarTimeStepToBinaryFile(n, flagCount, f, values.data(), time, file_);
    // Offset 0 means failure. The step is already linked by then, so after false the caller has to
    // abandon the data set.
    if (step->fileOffset == 0) return false;
    if (lo < made_->min) made_->min = lo;
    if (hi > made_->max) made_->max = hi;
    if (vector_) {
        DataSetTimeStep* m = fniNewFunctionTimeStep(magnitude_);
        if (!m) return false;
        m->time = time;
        m->min = lo;
        m->max = hi;
        m->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, flagCount, f, magnitudes_.data(), time, magnitudeFile_);
        if (m->fileOffset == 0) return false;
        if (lo < magnitude_->min) magnitude_->min = lo;
        if (hi > magnitude_->max) magnitude_->max = hi;
    }
    return true;
}

void DaDataSetMaker::complete() {
    if (file_) std::fclose(file_);
    if (magnitudeFile_) std::fclose(magnitudeFile_);
    file_ = magnitudeFile_ = nullptr;
    if (!made_) return;
    for (DataSet* d : {made_, magnitude_}) {
        if (!d) continue;
        // Steps may come in any time order; sorting has to precede the choice of the first one as
        // active.
        fnSortFunctionTimeSteps(d);
        d->activeTimeStep = d->timeSteps;
    }
    (vector_ ? object_.vectors : object_.scalars)->active = made_;
    if (magnitude_) object_.scalars->active = magnitude_;
    if (object_.dataChanged) *object_.dataChanged = 1;
    // The lists own the data sets now. Clearing the pointers keeps the destructor's abandon() from
    // deleting them.
    made_ = magnitude_ = nullptr;
}

// Can be called at any time and repeatedly: null members are skipped, and the files are closed
// before their data sets are deleted.
void DaDataSetMaker::abandon() {
    if (file_) std::fclose(file_);
    if (magnitudeFile_) std::fclose(magnitudeFile_);
    file_ = magnitudeFile_ = nullptr;
    if (magnitude_) fnDeleteFunction(object_.scalars, &magnitude_);
    if (made_) fnDeleteFunction(vector_ ? object_.vectors : object_.scalars, &made_);
    made_ = magnitude_ = nullptr;
}

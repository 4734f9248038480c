// What the data set file readers share: clamping of read numbers, and the
// making of one data set (a vector one with its magnitude data set) whose
// steps go to scratch files of its own while they are read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/dataset_objects.h"
#include "data/files/card_file.h"
#include "foundation/progress.h"

// The step within 0.0001 of the time becomes the data set's active step
// (searched only when it has more than one step).
void daiActivateStepAt(DataSet* dataSet, double time);
bool daiListHolds(const DataSetList* list, const DataSet* dataSet);
// The TIN or scatter set of the kind whose list holds the data set.
FnDataSetObject daiHolderOf(int kind, const DataSet* dataSet, bool vector);
bool daiIsElevationName(const std::string& name);
// The object's elevations follow its mapped data set (TIN, 2D mesh, 2D grid).
void daiApplyElevations(const FnDataSetObject& object, DataSet* mapped);

// The progress bar of files over 30000 bytes, offered after each value and
// moved on every `step` of the file (DATASET files: a step further each
// time); Escape ends the read.
class DaReadProgress {
public:
    DaReadProgress(std::FILE* file, const std::string& title, double step, bool dataset)
        : file_(file), title_(title), step_(step), dataset_(dataset) {
        size_ = daGetFileSize(file);
        shown_ = size_ > 30000;
        if (shown_) gnProgress(0.0, title_.c_str(), 0);
    }
    ~DaReadProgress() { close(); }
    // False when the user pressed Escape.
    bool offer() {
        if (!shown_) return true;
        double fraction = 0.0;
        daGetFileFraction(file_, size_, &fraction);
        if (k_ < fraction / step_) {
            k_ = static_cast<int>(fraction / step_) + (dataset_ ? 1 : 0);
            if (!gnProgress(fraction, title_.c_str(), 1)) {
                shown_ = false;
                return false;
            }
        }
        return true;
    }
    void close() {
        if (shown_) gnProgress(1.0, title_.c_str(), 2);
        shown_ = false;
    }

private:
    std::FILE* file_;
    std::string title_;
    double step_;
    bool dataset_;
    long size_ = 0;
    bool shown_ = false;
    int k_ = 1;
};

// Beyond +-1e37 the limit; below 1e-37 in size 0.
float daClampValue(double v);

class DaDataSetMaker {
public:
    DaDataSetMaker() = default;
    DaDataSetMaker(const DaDataSetMaker&) = delete;
    DaDataSetMaker& operator=(const DaDataSetMaker&) = delete;
    ~DaDataSetMaker() { abandon(); }

    // Makes the data set (and, for a vector, its magnitude data set on the
    // scalar list) with their scratch files and info cards. False after the
    // message; nothing is left.
    bool begin(const FnDataSetObject& object, const std::string& name, bool vector, int vecType, DataSet* partner);
    // The same for a data set that reads its values in place from a user's
    // file (deleteFile 0); only the magnitude data set gets a scratch file.
    bool beginInPlace(const FnDataSetObject& object, const std::string& name, bool vector, int vecType,
                      const std::string& path);
    // One step: values (three per item for a vector), flags (empty: none;
    // byFlagIndex: one per value, else the object kind's rule of module).
    bool addStep(double time, const std::vector<float>& values, const std::vector<std::uint8_t>& flags,
                 int flagCount, bool byFlagIndex, std::int64_t inPlaceOffset = 0);
    // Closes the files, sorts the steps, makes the first step active and
    // the data set(s) the active one(s) of their lists.
    void complete();
    // Deletes what was made.
    void abandon();
    bool open() const { return made_ != nullptr; }
    DataSet* dataSet() const { return made_; }
    DataSet* magnitude() const { return magnitude_; }
    bool vector() const { return vector_; }
    int steps() const { return made_ ? made_->numTimeSteps : 0; }

private:
    FnDataSetObject object_;
    DataSet* made_ = nullptr;
    DataSet* magnitude_ = nullptr;
    std::FILE* file_ = nullptr;
    std::FILE* magnitudeFile_ = nullptr;
    bool vector_ = false;
    bool inPlace_ = false;
    std::vector<float> magnitudes_;
};

// What the package-file readers and writers share: one open file with its
// line counter (which the array readers move on as they read from the same
// file) and the read-error report that names the file and the line; the
// real written after a blank; the inactive key values a file adds; and the
// opening and finishing of a file written for the user.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "platform/system/atomic_file.h"
#include "foundation/messages.h"
#include "data/datasets/inactive_values.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/stress_periods.h"
#include "data/grid/grid.h"

class MfPackageLines {
public:
    MfPackageLines(const char* path, const char* owner) : path_(path), file_(std::fopen(path, "rb")), line_(owner) {}
    bool open() const { return static_cast<bool>(file_); }
    std::FILE* file() const { return file_.get(); }
    const char* path() const { return path_; }
    // The lines read so far, the number of the current line.
    int* counter() { return &count_; }
    int count() const { return count_; }

    // The next line into `text` with its CR and LF taken off; false at the
    // end of the file (or when the line could not grow, after the report).
    bool next(std::string* text) {
        if (!daReadLine(line_, file_.get())) return false;
        ++count_;
        std::string t = line_.text();
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || (t.back() == ' ' && t.size() >= 2 &&
                                                                       t[t.size() - 2] == '\r')))
            t.pop_back();
        *text = std::move(t);
        return true;
    }
    // A premature end of the file (no message when the line ran out of
    // memory: that was reported). Returns false.
    bool failEnd(const char* message) {
        if (!line_.outOfMemory) mfReportReadError(path_, -1, message);
        return false;
    }
    // A field of the current line. Returns false.
    bool failLine(const char* message) {
        mfReportReadError(path_, count_, message);
        return false;
    }

private:
    const char* path_;
    DaFile file_;
    DaLine line_;
    int count_ = 0;
};

// Whether nothing but blanks is left of the line.
inline bool mfiBlankLine(const std::string& text) { return text.find_first_not_of(" \t\r") == std::string::npos; }

// A field of the list files must hold a number: unlike FORTRAN, a blank
// field (or none left on the line) fails instead of reading 0.
inline bool mfiBlankField(const std::string& line, int n) {
    const std::size_t end = std::min(line.size(), static_cast<std::size_t>(n));
    for (std::size_t c = 0; c < end; ++c)
        if (line[c] != ' ' && line[c] != '\t' && line[c] != '\r' && line[c] != '\n') return false;
    return true;
}
inline bool mfiTakeInt(std::string& line, int n, std::int32_t* value) {
    return !mfiBlankField(line, n) && mfGetFixedFieldInt(line, n, value);
}
inline bool mfiTakeReal(std::string& line, int n, double* value) {
    return !mfiBlankField(line, n) && mfGetFixedFieldDouble(line, n, value);
}
// Passes over the next n columns unread.
inline void mfiSkipColumns(std::string& line, int n) { line.erase(0, std::min(line.size(), static_cast<std::size_t>(n))); }

// A real in 10 columns, a blank and as many digits as the rest hold.
inline void mfiPutBlankReal(std::FILE* f, double v) {
    char field[64];
    mfFormatFortranField(v, field, 10, -1);
    std::fputs(field, f);
}

// The value joins the key values that make data set values inactive unless
// one within 0.0001 of it is there already.
inline void mfiAddInactiveValue(double value) {
    for (double v : fnInactiveValues)
        if (std::fabs(v - value) < 0.0001) return;
    fnInactiveValues.push_back(value);
}

// "what: path", and the system's reason for the file's failure when it
// has one.
inline std::string mfiFileFailureText(const char* what, const char* path, const PlatformAtomicFile& file) {
    std::string text = std::string(what) + path;
    if (file.error()) text += ": " + file.reason() + ".";
    return text;
}

// A package file is written beside its target and renamed over it once
// whole, so a failed write leaves the old file as it was. False after
// "Error opening file: ", the path and the reason.
inline bool mfiOpenPackageFile(PlatformAtomicFile& file, const char* path) {
    if (file.open(path)) return true;
    gnMessage(mkStop, mfiFileFailureText("Error opening file: ", path, file).c_str());
    return false;
}

// Puts the new file in place when ok and every write succeeded; else drops
// it and says "Error writing file: ", the path and the reason. True when in
// place.
inline bool mfiFinishPackageFile(PlatformAtomicFile& file, const char* path, bool ok) {
    if (ok && file.good() && !std::ferror(file.file()) && file.commit()) return true;
    const std::string text = mfiFileFailureText("Error writing file: ", path, file);
    file.discard();
    gnMessage(mkStop, text.c_str());
    return false;
}

// The stress periods in list order.
inline std::vector<StressPeriod*> mfiPeriodList() {
    std::vector<StressPeriod*> out;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) out.push_back(p);
    return out;
}

// How many of the periods a package file holds blocks for: the periods the
// flow model runs.
inline std::size_t mfiPeriodsRun(const std::vector<StressPeriod*>& periods) {
    return std::min(periods.size(), static_cast<std::size_t>(std::max(mfGetNumSP(), 0)));
}

// The start of a reader of per-period blocks: the file open, its name
// without folder, and the grid and periods it reads into there. False after
// the message.
inline bool mfiStartPeriodRead(const MfPackageLines& in, std::string* shortName, std::vector<StressPeriod*>* periods) {
    if (!in.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + in.path()).c_str());
        return false;
    }
    *shortName = in.path();
    daExtractFileName(*shortName);
    *periods = mfiPeriodList();
    if (periods->empty() || !gd3DGrid.cells) {
        gnMessage(mkStop,
                  ("Error reading " + *shortName + ". The model needs a 3D grid and a stress period first.").c_str());
        return false;
    }
    return true;
}

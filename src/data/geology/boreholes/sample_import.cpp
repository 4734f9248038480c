// What the sample-data importers share: the open file with its line count
// and progress bar, the row reader and the turning of a read file into a
// hole.
#include <new>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_formats.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

// The file is opened from p, so a null path or a failed fopen leaves file_ null: next() is then
// false and offer() true. The busy cursor goes on even then, because the destructor turns it off
// in every case. A bar that could not be allocated is simply missing, and the import runs without
// it.
BhImportFile::BhImportFile(const char* p, const char* progressFormat)
    : path(p ? p : ""), file_(p ? std::fopen(p, "rb") : nullptr), progressFormat_(progressFormat ? progressFormat : "") {
    fileName = path;
    daExtractFileName(fileName);
    gnBusyCursor(1);
    if (file_ && !progressFormat_.empty()) {
        // Files of more than 30000 bytes show the bar.
        progress_ = new (std::nothrow) DaCardProgress(file_.get(), gnFormatText(progressFormat_.c_str(), fileName.c_str()));
    }
}

// The bar was given file_'s raw pointer, so it goes here in the body, before the member file_ is
// destroyed and closes the file.
BhImportFile::~BhImportFile() {
    delete progress_;
    gnBusyCursor(0);
}

// Only a line really read is counted, so lineNumber is that of the line now in `line`, 1 for the
// first.
bool BhImportFile::next() {
    if (!file_ || !daReadLine(line, file_.get())) return false;
    ++lineNumber;
    return true;
}

// The count restarts with the file, or stopAtLine would name wrong lines on the second pass.
void BhImportFile::rewind() {
    if (!file_) return;
    std::rewind(file_.get());
    lineNumber = 0;
}

bool BhImportFile::offer() { return !progress_ || progress_->offer(); }

// "north.12.dat" gives "north", and a name that starts with a dot gives an empty string.
std::string BhImportFile::holeName() const {
    std::string name = fileName;
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name.size() > 254 ? name.substr(0, 254) : name;
}

void BhImportFile::stopAtLine(const std::string& what) const {
    gnMessage(mkStop, gnFormatText("%s, line %d: %s", fileName.c_str(), lineNumber, what.c_str()).c_str());
}

void BhImportFile::stop(const std::string& what) const {
    gnMessage(mkStop, gnFormatText("%s: %s", fileName.c_str(), what.c_str()).c_str());
}

// A count of 0 means no data sets are in memory yet, so a first hole may bring any number.
bool bhiDataSetCountMatches(int columns) {
    if (boreholeDataSets.count == 0 || boreholeDataSets.count == columns) return true;
    gnMessage(mkStop, "This borehole has a different number of data sets than are currently in memory.  Import "
                      "aborted.");
    return false;
}

// The values wait in values (the first 16) and more (the rest) until the whole row has passed, so
// a refused row adds to no column and the columns stay equally long.
bool bhiReadRow(BhImportFile& in, BhColumns& columns, const char* missingText) {
    DaNumberFault fault;
    const std::size_t n = columns.size();
    double values[16];
    std::vector<double> more;
    for (std::size_t c = 0; c < n; ++c) {
        double v = 0.0;
        if (!daTakeCheckedDouble(in.line, &v, &fault)) {
            if (fault.status == daNumberMissing && missingText) {
                gnMessage(mkStop, missingText);
                return false;
            }
            in.stopAtLine(daNumberFaultText(fault, gnFormatText("value %zu", c + 1)) + "  Import aborted.");
            return false;
        }
        if (c < 16)
            values[c] = v;
        else
            more.push_back(v);
    }
    std::string extra;
    // A token left after the last column means the row is longer than the titles, and the row is
    // refused.
    if (daGetToken(in.line, extra)) {
        in.stopAtLine(gnFormatText("the row has more values than the %zu titles (\"%s\").  Import aborted.", n,
                                   extra.c_str()));
        return false;
    }
    for (std::size_t c = 0; c < n; ++c) columns[c].push_back(c < 16 ? values[c] : more[c - 16]);
    return true;
}

bool bhiFinishImport(BhImport& im) {
    int rows = im.rows();
    const int columns = static_cast<int>(im.columns.size());
    // An import without rows or columns, or with a depth column out of range, fails here without a
    // message.
    if (rows <= 0 || columns <= 0 || im.depthColumn < 0 || im.depthColumn >= columns) return false;
    if (!bhiRemoveDuplicateSampleDataPoints(&rows, columns, im.columns)) return false;
    // Taken before bhNewBorehole puts the new hole into the list; afterwards the answer would be
    // lost.
    const bool wasEmpty = boreholeList == nullptr;
    Borehole* b = nullptr;
    if (!bhNewBorehole(&boreholeList, &b)) return false;
    std::snprintf(b->name, sizeof b->name, "%s", im.name.c_str());
    // With elevations, column 0 is read whatever depthColumn says.
    const int depth = im.elevations ? 0 : im.depthColumn;
    try {
        b->samplePoints.reserve(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            const double v = im.columns[static_cast<std::size_t>(depth)][static_cast<std::size_t>(r)];
            // A depth counts down from the hole's top: z 100 and depth 2.5 give 97.5. An elevation
            // is stored as it stands.
            b->samplePoints.push_back({im.x, im.y, im.elevations ? v : im.z - v});
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhiFinishImport");
        bhDeleteBorehole(b, &boreholeList);
        return false;
    }
    b->sampleCount = rows;
    b->topPoint = {im.x, im.y, im.z};
    b->bottomPoint = b->samplePoints.back();
    BoreholeContact* top = nullptr;
    BoreholeContact* bottom = nullptr;
    // top is not yet in b->contacts, so it is deleted by hand when the second contact fails;
    // deleting a null top does nothing.
    if (!bhNewInterface(&top, b) || !bhNewInterface(&bottom, b)) {
        delete top;
        bhDeleteBorehole(b, &boreholeList);
        return false;
    }
    std::uint8_t created = 0;
    top->x = b->topPoint.x;
    top->y = b->topPoint.y;
    top->z = b->topPoint.z;
    top->material = mlGetMaterialById(1, &created);
    bottom->x = b->bottomPoint.x;
    bottom->y = b->bottomPoint.y;
    bottom->z = b->bottomPoint.z;
    bottom->material = mlGetMaterialById(2, &created);
    top->next = bottom;
    bottom->prev = top;
    b->contacts = top;
    if (!bhCreateBoreholeDatasets(b, columns, rows, im.columns, im.titles)) {
        // Its samples never reached the data sets.
        b->firstSampleIndex = -1;
        bhDeleteBorehole(b, &boreholeList);
        return false;
    }
    // Swapping with an empty temporary gives the memory back, where clear() could keep it. From
    // here im.rows() is 0.
    BhColumns().swap(im.columns);
    bhFillCurrentSampleDataScalarArrays(boreholeList);
    if (wasEmpty) bhComputeDefaultWidths();
    return true;
}

// The sample-data files: Hogentogler cone penetration files, SCAPS
// penetrometer files of either layout and the program's own sample data
// file. A reader fills a BhImport from its file; bhiFinishImport turns it
// into a hole. The reader's file, its line numbers, the progress bar and the
// busy cursor are held by a BhImportFile. Where the user must say something
// between the first row and the rest (the hole's name and top, the depth
// column), the reader asks through the callback it is given.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/files/object_card_read.h"
#include "data/geology/boreholes/sample_data.h"

// The columns of the second SCAPS layout.
constexpr int bhSCAPS2Columns = 5;

struct BhImport {
    std::string name;
    double x = 0.0, y = 0.0, z = 0.0;
    int depthColumn = 0;
    // The second SCAPS layout gives elevations, not depths.
    bool elevations = false;
    BhColumns columns;
    std::vector<std::string> titles;
    int rows() const { return columns.empty() ? 0 : static_cast<int>(columns[0].size()); }
};

class BhImportFile {
public:
    // Opens path for reading; the busy cursor is on while the import lives.
    BhImportFile(const char* path, const char* progressFormat);
    ~BhImportFile();
    BhImportFile(const BhImportFile&) = delete;
    BhImportFile& operator=(const BhImportFile&) = delete;

    bool open() const { return file_ != nullptr; }
    // The next line; false at the end of the file (or when memory ran out,
    // after the report).
    bool next();
    // Rewinds to the start of the file.
    void rewind();
    // Moves the progress bar; false when the user pressed Escape.
    bool offer();
    // The file's name without folder, and without anything from its first '.'.
    std::string holeName() const;
    // A Stop naming the file and the current line.
    void stopAtLine(const std::string& what) const;
    // A Stop naming the file.
    void stop(const std::string& what) const;

    DaLine line{"bhImportFile"};
    int lineNumber = 0;
    std::string path;
    std::string fileName;  // without folder

private:
    DaFile file_;
    std::string progressFormat_;
    DaCardProgress* progress_ = nullptr;
};

// Every data set count check of the importers.
bool bhiDataSetCountMatches(int columns);
// The row's values into the columns, one per column, and nothing after
// them: false after the Stop naming file, line and value. missingText
// (shown as it is) replaces the usual message when a value is missing.
bool bhiReadRow(BhImportFile& in, BhColumns& columns, const char* missingText);
// Duplicates, the hole with its two contacts and samples, the data sets,
// the per-hole values and the widths of a first hole: true when the hole
// was made. Nothing is left of the hole when a step fails.
bool bhiFinishImport(BhImport& im);
// The rows of a Hogentogler file into im; ask (the Import Sample Data
// dialog) comes between the first row and the rest, told whether the depth
// column may be chosen. False after the message, or when ask said no.
bool bhiReadHogentoglerFile(BhImportFile& in, BhImport& im,
                            const std::function<bool(BhImport& im, bool depthGreyed)>& ask);

// The card of a line of the own sample data file: 0 NAME, 1 XYZ, 2 NUMCOLS,
// 3 NUMROWS (the keyword taken off the text), 4 anything else.
int bhiGetSampleFileCardType(std::string& line);
// The rows of a SCAPS file of the first layout; ask (the Import Sample Data
// dialog, the depth column greyed) comes first, with the name from the file.
bool bhiReadSCAPSFile(BhImportFile& in, BhImport& im, const std::function<bool(BhImport& im)>& ask);
// The second SCAPS layout: a row count, the hole's name and top, then
// elevations and four values a row.
bool bhiReadSCAPSFile2(BhImportFile& in, BhImport& im);
// The program's own sample data file: NAME, XYZ, NUMCOLS and NUMROWS cards,
// a titles line and the rows.
bool bhiReadZUVSampleDataFile(BhImportFile& in, BhImport& im);

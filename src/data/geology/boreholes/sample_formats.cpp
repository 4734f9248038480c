// The four sample-data file formats: Hogentogler cone penetration files,
// SCAPS penetrometer files of either layout and the program's own sample
// data file. Each reads its whole file into columns, which bhiFinishImport
// then makes a hole of.
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "data/geology/boreholes/sample_formats.h"

#include "data/geology/boreholes/borehole.h"
#include "foundation/messages.h"

namespace {

constexpr const char* kNoDataRow = "the file holds no data row.  Import aborted.";

// Names and titles read from a file are held to 254 characters; longer text is cut, not refused.
std::string cutTitle(const std::string& text) { return text.size() > 254 ? text.substr(0, 254) : text; }

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

// Works on its own copy of the pointer, so the caller can count a line's words and still read them
// from the start.
int countTokens(const char* p) {
    int count = 0;
    std::string token;
    while (daGetToken(p, token)) ++count;
    return count;
}

// The file's no-data mark, 9e9, within 10000 either way, stands for 0.
double noDataToZero(double v) { return std::fabs(v - 9.0e9) <= 10000.0 ? 0.0 : v; }

}  // namespace

// Matches the whole first word without regard to case and returns its index in kCards, or 4 for
// any other line. A match is erased from line with the blanks before it: "XYZ 1 2 3" gives 1 and
// leaves " 1 2 3". With 4 the line stays as it was, so its first word can still be read as a
// title.
int bhiGetSampleFileCardType(std::string& line) {
    std::size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t' || line[start] == '\r' ||
                                   line[start] == '\n'))
        ++start;
    std::size_t end = start;
    while (end < line.size() && !isSeparator(line[end])) ++end;
    std::string word = line.substr(start, end - start);
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kCards[4] = {"name", "xyz", "numcols", "numrows"};
    for (int card = 0; card < 4; ++card)
        if (word == kCards[card]) {
            line.erase(0, end);
            return card;
        }
    return 4;
}

// The first data row fixes the number of columns, and with it the titles, before the user is
// asked. The checks on the column count come before the question, so a file that cannot be
// imported is refused without asking.
bool bhiReadHogentoglerFile(BhImportFile& in, BhImport& im,
                            const std::function<bool(BhImport& im, bool depthGreyed)>& ask) {
    // The header: blank lines and lines that begin with a double quote.
    bool found = false;
    while (!found && in.next()) {
        const char* p = in.line.text();
        while (isSeparator(*p)) ++p;
        found = *p != '\0' && *p != '"';
    }
    if (!found) {
        if (!in.line.outOfMemory) gnMessage(mkStop, "Unrecognizable file format.  Import aborted.");
        return false;
    }
    const int columns = countTokens(in.line.text());
    if (columns > 11) {
        in.stopAtLine(gnFormatText("the first data row has %d values; a Hogentogler file has at most 11.  Import "
                                   "aborted.",
                                   columns));
        return false;
    }
    if (!bhiDataSetCountMatches(columns)) return false;
    static const char* const kTen[10] = {"Depth", "Qc(avg)", "Fs(avg)", "Rf",     "Rf Zone",
                                         "Dr",    "Phi",     "Spt N",   "Spt N1", "Su"};
    static const char* const kOther[11] = {"Depth",   "Depth", "Qc(avg)", "Fs(avg)", "Rf", "Rf(Norm)",
                                           "Rf Zone", "Spt N", "Spt N1",  "Phi",     "Su"};
    im.name = in.holeName();
    // Ten columns have their own titles; any other count takes the leading entries of the second
    // table. A file of 3 columns gets Depth, Depth and Qc(avg).
    for (int c = 0; c < columns; ++c) im.titles.push_back(columns == 10 ? kTen[c] : kOther[c]);
    im.columns.assign(static_cast<std::size_t>(columns), {});
    // The depth is in the first column of a 10-column file; otherwise the
    // user says whether the metres (first) or the feet (second) count.
    if (!ask(im, columns == 10 || columns < 2)) return false;
    try {
        // The first data row is already in in.line from the header search, so the body runs before
        // next() is called.
        do {
            const std::string missing =
                gnFormatText("%s: Could not read info on line %d.  Import aborted", in.fileName.c_str(), in.lineNumber);
            if (!bhiReadRow(in, im.columns, missing.c_str())) return false;
            // Works on the value just read, the last of each column, so it must follow bhiReadRow
            // and run once per row.
            for (std::vector<double>& column : im.columns) column.back() = noDataToZero(column.back());
            if (!in.offer()) return false;
        } while (in.next());
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhImportHogentoglerFile");
        return false;
    }
    // next() returns false both at the end of the file and when memory runs out; only the flag
    // tells a complete read from a truncated one.
    return !in.line.outOfMemory;
}

// Asks the user before reading anything, then skips the header and takes the column count from the
// first data row. The hole's name comes from in.holeName(), not from the name that leads each row.
bool bhiReadSCAPSFile(BhImportFile& in, BhImport& im, const std::function<bool(BhImport& im)>& ask) {
    im.name = in.holeName();
    if (!ask(im)) return false;
    // The header runs to the first line that begins with '-'.
    bool separator = false;
    while (!separator && in.next()) separator = in.line.text()[0] == '-';
    if (!separator || !in.next()) {
        if (!in.line.outOfMemory) in.stop(kNoDataRow);
        return false;
    }
    // Only the local pointer moves here, so the loop below reads this row again from its start. A
    // row "A1 0.5 12 0.3" has one leading name and three values, giving Depth, Cone and Sleeve.
    const char* p = in.line.text();
    std::string lead;
    daGetToken(p, lead);
    const int columns = countTokens(p);
    if (columns < 1 || columns > 4) {
        in.stopAtLine(gnFormatText("a SCAPS data row has a name and 1 to 4 values, not %d.  Import aborted.", columns));
        return false;
    }
    if (!bhiDataSetCountMatches(columns)) return false;
    static const char* const kTitles[4] = {"Depth", "Cone", "Sleeve", "Soil Class."};
    for (int c = 0; c < columns; ++c) im.titles.push_back(kTitles[c]);
    im.columns.assign(static_cast<std::size_t>(columns), {});
    try {
        do {
            std::string name;
            // The leading name is taken off and dropped, so that bhiReadRow starts at the first
            // value.
            if (!daGetToken(in.line, name)) {
                in.stopAtLine(gnFormatText("the row has none of its %d values.  Import aborted.", columns));
                return false;
            }
            if (!bhiReadRow(in, im.columns, nullptr)) return false;
            if (!in.offer()) return false;
        } while (in.next());
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhImportSCAPSFile");
        return false;
    }
    return !in.line.outOfMemory;
}

// Reads a layout fixed by line position: row count, hole name, x, y, z, two skipped lines, then
// the data. The column count is a constant, so the match with the data sets in memory is checked
// before the first line is read. Data ends at the stated row count, and lines after that are not
// looked at.
bool bhiReadSCAPSFile2(BhImportFile& in, BhImport& im) {
    constexpr int kColumns = bhSCAPS2Columns;
    if (!bhiDataSetCountMatches(kColumns)) return false;
    im.elevations = true;
    // Steps to the next line and reports a premature end, naming what was expected. When memory
    // has run out it fails without this message, as the end of the file is not the cause.
    auto line = [&](const char* what) {
        if (in.next()) return true;
        if (!in.line.outOfMemory) in.stop(gnFormatText("the file ends before %s.  Import aborted.", what));
        return false;
    };
    // Line 1, the first that holds anything: the number of rows.
    bool found = false;
    while (!found && in.next()) {
        const char* p = in.line.text();
        while (isSeparator(*p)) ++p;
        found = *p != '\0';
    }
    if (!found) {
        if (!in.line.outOfMemory) in.stop(kNoDataRow);
        return false;
    }
    DaNumberFault fault;
    int rows = 0;
    if (!daTakeCheckedCount(in.line, &rows, &fault)) {
        in.stopAtLine(daNumberFaultText(fault, "the row count") + "  Import aborted.");
        return false;
    }
    // Lines 2 to 5: two words, then the name, x, y and z of the hole's top.
    std::string skipped, name;
    if (!line("the hole name")) return false;
    // The results of the two skips are not checked: a line with fewer than three words leaves
    // nothing for the third read, which reports the error.
    daGetToken(in.line, skipped);
    daGetToken(in.line, skipped);
    if (!daGetToken(in.line, name)) {
        in.stopAtLine("the hole name is missing.  Import aborted.");
        return false;
    }
    im.name = cutTitle(name);
    double* const top[3] = {&im.x, &im.y, &im.z};
    for (int k = 0; k < 3; ++k) {
        if (!line("the hole's top")) return false;
        daGetToken(in.line, skipped);
        daGetToken(in.line, skipped);
        if (!daTakeCheckedDouble(in.line, top[k], &fault)) {
            in.stopAtLine(daNumberFaultText(fault, gnFormatText("%c", "xyz"[k])) + "  Import aborted.");
            return false;
        }
    }
    // Each call consumes one line, so two lines between z and the data are passed over unread.
    if (!line("the data rows") || !line("the data rows")) return false;
    if (rows == 0) {
        in.stop(kNoDataRow);
        return false;
    }
    // One title per column in file order; this list has to stay in step with bhSCAPS2Columns.
    im.titles = {"depth", "cone", "sleeve", "soil clsfn", "resistivity"};
    im.columns.assign(kColumns, {});
    try {
        for (int r = 0; r < rows; ++r) {
            if (!in.next()) {
                if (!in.line.outOfMemory)
                    in.stop(gnFormatText("the file ends after %d of its %d data rows.  Import aborted.", r, rows));
                return false;
            }
            if (!bhiReadRow(in, im.columns, nullptr)) return false;
            if (!in.offer()) return false;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhImportSCAPSFile2");
        return false;
    }
    // No check of outOfMemory is needed here, because every failed next() above has already
    // returned false.
    return true;
}

// Takes the file line by line as cards, with the first nonblank line that is no card read as the
// titles and the data rows directly after it. NUMCOLS and NUMROWS must come before the titles
// since they size the read, but NAME and XYZ may stand anywhere, even after the data, as they are
// checked only at the end. A repeated card overwrites the earlier one.
bool bhiReadZUVSampleDataFile(BhImportFile& in, BhImport& im) {
    bool haveName = false, haveTop = false, haveTitles = false;
    int numCols = -1, numRows = -1;
    DaNumberFault fault;
    std::string text;
    // Uses the fault left by the last number read. A missing number gets the plain card message;
    // any other fault has its reason added.
    auto failCard = [&](const char* card, const std::string& field) {
        std::string what = card;
        if (fault.status != daNumberMissing) what += " " + daNumberFaultText(fault, field);
        in.stopAtLine(what);
    };
    try {
        while (in.next()) {
            // The line is copied because the card word is erased from it, and p points into that
            // copy. The data rows below are read through in.line, which leaves text and p
            // untouched.
            text = in.line.text();
            const int card = bhiGetSampleFileCardType(text);
            const char* p = text.c_str();
            switch (card) {
                case 0: {
                    std::string name;
                    if (!daGetToken(p, name)) {
                        in.stopAtLine("Could not read NAME card.  Import aborted.");
                        return false;
                    }
                    im.name = cutTitle(name);
                    haveName = true;
                    break;
                }
                case 1:
                    for (double* v : {&im.x, &im.y, &im.z})
                        if (!daTakeCheckedDouble(p, v, &fault)) {
                            failCard("Could not read XYZ card.  Import aborted.", "a coordinate");
                            return false;
                        }
                    haveTop = true;
                    break;
                case 2:
                    if (!daTakeCheckedInt(p, &numCols, &fault) || numCols <= 0) {
                        // A count of 0 or less can be read without fault, so there is no reason
                        // text to add. Marking it as missing makes failCard give the bare message:
                        // "NUMCOLS 0" ends here, while a word that is no number keeps its own
                        // fault.
                        if (numCols <= 0 && fault.status == daNumberOk) fault.status = daNumberMissing;
                        failCard("Could not read NUMCOLS card.  Import aborted.", "the column count");
                        return false;
                    }
                    break;
                case 3:
                    if (!daTakeCheckedCount(p, &numRows, &fault)) {
                        failCard("Could not read NUMROWS card.  Import aborted.", "the row count");
                        return false;
                    }
                    break;
                default: {
                    // A line of nothing is no titles line.
                    const char* q = p;
                    while (isSeparator(*q)) ++q;
                    // This break leaves the switch, not the reading loop, so blank lines are
                    // passed over wherever a card could stand.
                    if (!*q) break;
                    // Reached also when the file has more rows than NUMROWS says: with NUMROWS 3 a
                    // fourth data row is no card and is refused here.
                    if (haveTitles) {
                        in.stopAtLine("a second titles line follows the data rows.  Import aborted.");
                        return false;
                    }
                    // Both counts start at -1, which stands for a card not yet seen. A row count
                    // of 0 passes and is caught at the end as a file with no data row.
                    if (numCols < 0) {
                        in.stopAtLine("The NUMCOLS card must precede the titles.  Import aborted.");
                        return false;
                    }
                    if (numRows < 0) {
                        in.stopAtLine("The NUMROWS card must precede the titles.  Import aborted.");
                        return false;
                    }
                    // The titles are taken one by one, so a column count is
                    // never trusted beyond the words the line holds.
                    for (int c = 0; c < numCols; ++c) {
                        std::string title;
                        if (!daGetToken(p, title)) {
                            in.stopAtLine("Could not read titles.  Import aborted.");
                            return false;
                        }
                        // Words beyond numCols on the titles line are ignored, unlike surplus
                        // values in a data row, which stop the import.
                        im.titles.push_back(cutTitle(title));
                    }
                    haveTitles = true;
                    if (!bhiDataSetCountMatches(numCols)) return false;
                    im.columns.assign(static_cast<std::size_t>(numCols), {});
                    // These next() calls consume the data rows here, so the outer loop goes on
                    // with the line after the last one.
                    for (int r = 0; r < numRows; ++r) {
                        if (!in.next()) {
                            if (!in.line.outOfMemory)
                                in.stop(gnFormatText("End of file reached on line %d before end of line.  Import "
                                                     "aborted.",
                                                     in.lineNumber + 1));
                            return false;
                        }
                        for (int c = 0; c < numCols; ++c) {
                            double v = 0.0;
                            if (!daTakeCheckedDouble(in.line, &v, &fault)) {
                                std::string what = gnFormatText("Could not read column %d on line %d.  Import aborted.",
                                                                 c + 1, in.lineNumber);
                                if (fault.status != daNumberMissing)
                                    what += " " + daNumberFaultText(fault, gnFormatText("column %d", c + 1));
                                in.stop(what);
                                return false;
                            }
                            // Values arrive row by row but are stored by column, so each row adds
                            // one entry to every column.
                            im.columns[static_cast<std::size_t>(c)].push_back(v);
                        }
                        std::string extra;
                        if (daGetToken(in.line, extra)) {
                            in.stopAtLine(gnFormatText("the row has more values than the %d titles (\"%s\").  "
                                                       "Import aborted.",
                                                       numCols, extra.c_str()));
                            return false;
                        }
                        // Calls offer() after every twentieth row: 45 rows give two calls, after
                        // rows 20 and 40. A false result ends the import.
                        if (r % 20 == 19 && !in.offer()) return false;
                    }
                    break;
                }
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhImportZUVSampleDataFile");
        return false;
    }
    // Has to come before the checks below, or a read cut short by lack of memory would be reported
    // as a missing card.
    if (in.line.outOfMemory) return false;
    if (!haveName) {
        tkBeep();
        in.stop("No NAME card in file.  Import aborted.");
        return false;
    }
    if (!haveTop) {
        tkBeep();
        in.stop("No XYZ card in file.  Import aborted.");
        return false;
    }
    if (!haveTitles || im.rows() == 0) {
        in.stop(kNoDataRow);
        return false;
    }
    return true;
}

/*
 * Reads the arrays of the package files: a control record, then, unless it gives a constant, the
 * values. One ArrayRead serves one array and works on a flat buffer in row order. Its control step
 * settles unit, multiplier, format and print code, and run picks the value reader from them.
 * Values come from the package file, from a file open in the unit table, or from a file the record
 * names. The buffer goes back to the caller's array after success alone. The caller's line counter
 * and file position move together, so arrays must be read in the order they stand.
 */
#include "work/models/modflow/fortran/array_readers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string_view>
#include <bit>
#include <cstdint>
#include <limits>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/models/modflow/cell_data.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "foundation/messages.h"
#include "platform/system/files.h"

namespace {

// The kind decides three things: whether words are parsed as reals or integers, whether the
// control record has a print code (2D), and whether the multiplier is applied here (1D) or left to
// the caller (2D).
enum class ArrayKind { OneD, Real2D, Int2D };

// These names fill the %s of the messages passed to fail, so a message sent through it may hold no
// other conversion.
const char* arrayName(ArrayKind kind) {
    switch (kind) {
        case ArrayKind::OneD: return "1D float array";
        case ArrayKind::Real2D: return "2D float array";
        default: return "2D int array";
    }
}

// ---- Numbers --------------------------------------------------------------------------------

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// A word of free or list-directed input: the whole word must be a number
// ("5abc" is refused), a D exponent read as E.
bool parseReal(std::string_view word, double* value) {
    // The blank test comes first because the FORTRAN field readers take blanks as zero, which
    // formatted input relies on. Without it a missing word would pass as the number 0.
    return !isBlank(word) && mfiReadFortranReal(word, 0, value);
}

// The integer goes out as a double so that one buffer type serves real and integer arrays. A
// double holds integers exactly up to 2^53, far beyond the 32-bit range.
bool parseInteger(std::string_view word, double* value) {
    long long v = 0;
    if (isBlank(word) || !mfiReadFortranInteger(word, &v)) return false;
    *value = static_cast<double>(v);
    return true;
}

// The next word of the text from `at` (blank, tab, comma separated);
// empty at the end.
std::string_view nextWord(std::string_view text, std::size_t* at) {
    // A run of separators counts as one, so "1,,2" gives two words and no empty value between
    // them.
    std::size_t p = *at;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == ',' || text[p] == '\r')) ++p;
    // The word is a view into the caller's text and is valid only until that text is replaced by
    // the next line.
    std::size_t q = p;
    while (q < text.size() && text[q] != ' ' && text[q] != '\t' && text[q] != ',' && text[q] != '\r') ++q;
    *at = q;
    return text.substr(p, q - p);
}

// The format word of a keyword control line: from an opening parenthesis
// to its match, commas and blanks included; else the next word.
std::string_view formatWord(std::string_view text, std::size_t* at) {
    std::size_t p = *at;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == ',' || text[p] == '\r')) ++p;
    if (p < text.size() && text[p] == '(') {
        // Depth counting lets a nested format through whole: from "(2(F8.0,I4), 5X) 3" the result
        // is "(2(F8.0,I4), 5X)", and the position is left before the 3.
        int depth = 0;
        for (std::size_t q = p; q < text.size(); ++q) {
            if (text[q] == '(') ++depth;
            if (text[q] == ')' && --depth == 0) {
                *at = q + 1;
                return text.substr(p, q + 1 - p);
            }
        }
    }
    *at = p;
    // A format whose parenthesis is never closed is handed on as a plain word, up to the next
    // blank or comma.
    return nextWord(text, at);
}

bool fitsInt32(long long v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}
constexpr const char* kPrintCodeRange = "Print code of %s is outside -2147483648 to 2147483647.";

// The units a control line may name: FORTRAN's unit numbers of the
// programs that read these files.
constexpr int kLowestUnit = 1;
constexpr int kHighestUnit = 999;

std::string lowered(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// ---- The read ------------------------------------------------------------------------------

class ArrayRead {
public:
    // File, path, line counter and table are borrowed and must outlive the object. Fields such as
    // openClose_ and hasIprn_ are set by the control record and never cleared, so a second array
    // needs a new object.
    ArrayRead(ArrayKind kind, const char* path, std::FILE* file, int* line, int unit, UnitFileTable& table,
              UnitLookup lookup)
        : kind_(kind), path_(path), package_(file), line_(line), unit_(unit), table_(table), lookup_(lookup) {}

    // Reads `values.size()` values in row order (value m at row m / nj,
    // column m % nj) into `values`, which holds the current ones.
    bool run(std::vector<double>& values, int nj, ArrayControl* control);

private:
    // Returns false so that callers can report and leave in one statement. `what` is a format with
    // one %s, filled with the array's name.
    bool fail(int line, const char* what) {
        const std::string text = gnFormatText(what, arrayName(kind_));
        mfReportReadError(path_, line, text.c_str());
        return false;
    }
    bool failAtLine(const char* what) { return fail(*line_, what); }
    // Used where a line was wanted and none came: there is no line to point at, so -1 stands in
    // for its number.
    bool failAtEnd(const char* what) { return fail(-1, what); }

    // The next line of the package file, counted.
    bool packageLine(std::string* text) {
        // The counter moves only after a successful read, so *line_ is the number of the last line
        // obtained and failAtLine points at that line.
        if (!readLine(package_, text)) return false;
        ++*line_;
        return true;
    }
    // The next line of the source of the values; lines of other files are
    // not counted.
    bool sourceLine(std::string* text) {
        // source_ must be set before this is called, by openSource or, for zones, by readZones.
        // Lines of the package file still go through packageLine so the caller's count stays
        // right.
        if (source_ == package_) return packageLine(text);
        if (!readLine(source_, text)) return false;
        ++sourceLines_;
        return true;
    }
    // The line is copied out of buffer_ because the next read uses the same buffer. A null file
    // counts as the end of the file.
    bool readLine(std::FILE* file, std::string* text) {
        if (!file || !daReadLine(buffer_, file)) return false;
        text->assign(buffer_.buffer.data(), buffer_.length);
        return true;
    }

    bool readControl(std::string_view text, ArrayControl* control);
    bool readFixedControl(std::string text, ArrayControl* control);
    bool openSource();
    bool readBlocks(std::vector<double>& values, int nj);
    bool readZones(std::vector<double>& values, int nj);
    bool readListDirected(std::vector<double>& values);
    bool readFree(std::vector<double>& values);
    bool readFormatted(std::vector<double>& values, const std::vector<FormatItem>& items, bool integers,
                       std::size_t perRead);
    bool readBinary(std::vector<double>& values, std::size_t perRead);
    // The file and line a failure in the values is reported at.
    bool failInValues(const std::string& text);
    // A binary record that cannot be read, reported at the control line
    // with the file that holds it.
    bool failBinary(const std::string& text) {
        // Binary data has no line numbers, so the message points at the control line in the
        // package file and names the data file in its text.
        const std::string message =
            gnFormatText("%s of %s (%s).", text.c_str(), arrayName(kind_), sourcePath_.empty() ? "?" : sourcePath_.c_str());
        mfReportReadError(path_, *line_, message.c_str());
        return false;
    }
    bool value(std::string_view word, double* v) const {
        return kind_ == ArrayKind::Int2D ? parseInteger(word, v) : parseReal(word, v);
    }

    ArrayKind kind_;
    const char* path_;
    std::FILE* package_;
    int* line_;
    int unit_;
    UnitFileTable& table_;
    UnitLookup lookup_;

    // 0 means every value is the constant, 101 blocks, 102 zones, 103 list-directed values; a
    // negative number means binary data on the unit of that size, and other positive numbers are
    // units of text files.
    int locat_ = 0;
    // The array's constant when locat_ is 0, otherwise the multiplier of the values.
    double cnstnt_ = 1.0;
    std::string fmtin_;
    int iprn_ = 0;
    // Stays false where the record form carries no print code; run then leaves the caller's iprn
    // untouched.
    bool hasIprn_ = false;
    std::string openClose_;  // the named file of an open/close record
    std::string fixedLine_;  // the control line, for the zone and list forms
    std::FILE* source_ = nullptr;
    std::string sourcePath_;  // the file of the values when not the package file
    int sourceLines_ = 0;     // the lines read of it
    // Owns the file of an OPEN/CLOSE record and closes it with this object, so such a file is read
    // from its beginning each time it is named. Files of the unit table belong to the table.
    std::unique_ptr<std::FILE, UnitFileCloser> named_;
    DaLine buffer_{"mfReadArray"};
};

// Handles the keyword form, for example "OPEN/CLOSE k.dat 2.0 (FREE) -1": the name k.dat,
// multiplier 2, free format and, for a 2D array, print code -1. A line without a keyword in its
// first word goes to the fixed-column form.
bool ArrayRead::readControl(std::string_view text, ArrayControl* control) {
    const std::size_t blank = text.find(' ');
    // The first word ends at the first blank. A fixed-form line that starts with blanks therefore
    // has an empty first word, matches no keyword and is read by columns.
    const std::string first = lowered(std::string(text.substr(0, blank)));
    const char* const keywords[] = {"constant", "internal", "external", "open/close"};
    int form = -1;
    for (int n = 0; n < 4 && form < 0; ++n)
        if (first.find(keywords[n]) != std::string::npos) form = n;
    if (form < 0) return readFixedControl(std::string(text), control);

    std::size_t at = blank == std::string_view::npos ? text.size() : blank;
    const bool twoD = kind_ != ArrayKind::OneD;
    if (form == 2) {
        double unit = 0;
        if (!parseInteger(nextWord(text, &at), &unit)) return failAtLine("Location value for %s-control record does not exist.");
        if (unit < kLowestUnit || unit > kHighestUnit)
            return failAtLine("The unit of the EXTERNAL %s-control record is outside 1 to 999.");
        locat_ = static_cast<int>(unit);
    } else if (form == 3) {
        const std::string_view name = nextWord(text, &at);
        if (name.empty()) return failAtLine("Location value for %s-control record does not exist.");
        openClose_ = name;
        // Separators are turned to '/' here so that openSource can test for an absolute path and
        // join folders with one character.
        std::replace(openClose_.begin(), openClose_.end(), '\\', '/');
        // openSource finds the file through openClose_, not through this number. It has to differ
        // from 0, which would mean a constant array, and it carries the minus sign of binary data.
        locat_ = twoD ? unit_ : 99;
    } else {
        // An INTERNAL array gets the package file's own unit, which openSource recognises and maps
        // back to the package file.
        locat_ = form == 0 ? 0 : unit_;
    }
    if (!parseReal(nextWord(text, &at), &cnstnt_))
        return failAtLine("Constant value for %s-control record does not exist.");
    // A constant record ends here: it has no format and no print code.
    if (form == 0) return true;
    fmtin_ = lowered(std::string(formatWord(text, &at)));
    if (fmtin_.empty()) return failAtLine("Format value for %s-control record does not exist.");
    if (twoD) {
        hasIprn_ = true;
        // The print code may be left out (0), but one given must fit the
        // program's integer.
        long long iprn = 0;
        // A word that is not an integer counts as a print code left out, so a remark after the
        // format does not stop the read. Only an integer too large for 32 bits is refused.
        const std::string_view word = nextWord(text, &at);
        if (isBlank(word) || !mfiReadFortranInteger(word, &iprn)) iprn = 0;
        if (!fitsInt32(iprn)) return failAtLine(kPrintCodeRange);
        iprn_ = static_cast<int>(iprn);
    }
    // The keyword form is brought to the fixed form's convention, where a negative unit means
    // binary: EXTERNAL 30 with (BINARY) becomes -30. The test works on the lowered text, so the
    // case in the file does not matter.
    if (fmtin_.find("(binary)") != std::string::npos) locat_ = -locat_;
    (void)control;
    return true;
}

// Reads the record by columns: unit in 1 to 10, multiplier in 11 to 20, format in 21 to 40 and,
// for 2D arrays, print code in 41 to 50. The field readers take their columns off the front of
// `text`, so the order of the calls decides which columns each one sees.
bool ArrayRead::readFixedControl(std::string text, ArrayControl* control) {
    fixedLine_ = text;
    const bool oneD = kind_ == ArrayKind::OneD;
    std::int32_t locat = 0;
    if (!mfGetFixedFieldInt(text, 10, &locat))
        return failAtLine(oneD ? "Location value for %s-control record does not exist." : "Location value for %s does not exist.");
    locat_ = locat;
    if (locat_ != 0 && (locat_ < -kHighestUnit || locat_ > kHighestUnit))
        return failAtLine("The unit of the %s-control record is outside 1 to 999.");
    if (!mfGetFixedFieldDouble(text, 10, &cnstnt_))
        return failAtLine(oneD ? "Constant value for %s-control record does not exist." : "Constant value for %s does not exist.");
    // Constants, blocks and 1D list-directed values need no format, so whatever follows on the
    // line is ignored.
    if (locat_ == 0 || locat_ == 101 || (oneD && locat_ == 103)) return true;
    // The format is the whole 20-column field (A20), commas and all.
    std::string format = text.substr(0, std::min<std::size_t>(20, text.size()));
    text.erase(0, format.size());
    // The parser drops the first and last character as the parentheses, so blanks around the
    // format must go first. In an all-blank field the search gives npos, which the minimum turns
    // into the field's length, and the format becomes empty.
    format.erase(0, std::min(format.size(), format.find_first_not_of(" \t")));
    format.erase(std::min(format.size(), format.find_last_not_of(" \t\r\n") + 1));
    // A negative unit may leave the format blank, since binary values are not laid out by one.
    if (format.empty() && locat_ > 0) return failAtLine("Format value for %s-control record does not exist.");
    fmtin_ = format;
    if (!oneD) {
        hasIprn_ = true;
        std::int32_t iprn = 0;
        const std::string iprnField = text.substr(0, std::min<std::size_t>(10, text.size()));
        // The 32-bit field reader fails both on text and on an integer that is too large. Reading
        // the saved field again as a wide integer tells the two apart, so the message fits the
        // case.
        long long wide = 0;
        if (isBlank(iprnField))
            iprn_ = locat_ == 102 || locat_ == 103 ? 0 : -1;
        else if (mfGetFixedFieldInt(text, 10, &iprn))
            iprn_ = iprn;
        else if (mfiReadFortranInteger(iprnField, &wide))
            return failAtLine(kPrintCodeRange);
        else
            return failAtLine("Print code of %s is not a number.");
    }
    (void)control;
    return true;
}

// Sets source_ to the stream of the values and, when that is not the package file, sourcePath_ for
// the messages. A named file is tried before the unit number, because locat_ is a mere placeholder
// then.
bool ArrayRead::openSource() {
    if (!openClose_.empty()) {
        std::string path = openClose_;
        if (path[0] != '/') {
            // Beside the file that names it, wherever the program stands.
            std::string directory;
            daExtractDirectory(path_ ? path_ : "", directory);
            // The folder may come without its final separator. For a package file in /a/b, the
            // name arrays\k.dat has become arrays/k.dat and opens /a/b/arrays/k.dat.
            if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') directory += '/';
            path = directory + path;
        }
        named_.reset(std::fopen(path.c_str(), "r"));
        if (!named_) {
            // The exact name is tried first; the search that ignores case helps with files whose
            // names were written on a system that does not tell case apart.
            const std::string found = platformFindFileCaseInsensitive(path);
            if (!found.empty()) named_.reset(std::fopen(found.c_str(), "r"));
        }
        if (!named_) return failAtLine("Unable to open specified OPEN/CLOSE filename.");
        source_ = named_.get();
        sourcePath_ = path;
        return true;
    }
    const int unit = locat_ < 0 ? -locat_ : locat_;
    // Unit 100 stands for the package file, just as its own unit does; the values then follow the
    // control record directly.
    if (unit == unit_ || unit == 100) {
        source_ = package_;
        return true;
    }
    const int index = lookup_ ? lookup_(unit) : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= table_.size() || !table_[static_cast<std::size_t>(index)].file)
        return false;
    // The table keeps the file open and its position stays where the last read ended, so several
    // arrays on one unit are taken from it one after another.
    source_ = table_[static_cast<std::size_t>(index)].file.get();
    sourcePath_ = table_[static_cast<std::size_t>(index)].path;
    return true;
}

// Fills rectangles of the array with one value each. Cells outside every block keep what `values`
// held on entry, which is why the buffer starts with the current values, and where blocks overlap
// the later one wins.
bool ArrayRead::readBlocks(std::vector<double>& values, int nj) {
    std::string text;
    if (!packageLine(&text)) return failAtEnd("Number of blocks for %s does not exist.");
    std::size_t at = 0;
    double count = 0;
    if (!parseInteger(nextWord(text, &at), &count) || count < 0)
        return failAtLine("Number of blocks for %s does not exist.");
    const int rows = kind_ == ArrayKind::OneD ? static_cast<int>(values.size()) : static_cast<int>(values.size()) / nj;
    for (long long b = 0; b < static_cast<long long>(count); ++b) {
        if (!packageLine(&text)) return failAtEnd("Block record for %s does not exist.");
        at = 0;
        double n[4] = {}, v = 0;
        bool ok = true;
        // Four integers stand before the value for both kinds: first and last row, first and last
        // column. A 1D array reads all four but uses only the first two, as its range of
        // positions.
        for (double& x : n) ok = ok && parseInteger(nextWord(text, &at), &x);
        ok = ok && value(nextWord(text, &at), &v);
        if (!ok) return failAtLine("Block record for %s is not complete.");
        // A block reaching outside the array is refused whole.
        if (n[0] < 1 || n[1] < n[0] || n[1] > rows) return failAtLine("Block record for %s is not complete.");
        if (kind_ == ArrayKind::OneD) {
            for (int m = static_cast<int>(n[0]); m <= static_cast<int>(n[1]); ++m) values[static_cast<std::size_t>(m) - 1] = v;
            continue;
        }
        if (n[2] < 1 || n[3] < n[2] || n[3] > nj) return failAtLine("Block record for %s is not complete.");
        // Bounds are 1-based and inclusive. With nj = 10, the record "1 2 3 4 5.0" sets columns 3
        // and 4 of rows 1 and 2, that is positions 2, 3, 12 and 13 of the buffer.
        for (int i = static_cast<int>(n[0]); i <= static_cast<int>(n[1]); ++i)
            for (int j = static_cast<int>(n[2]); j <= static_cast<int>(n[3]); ++j)
                values[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(nj) + static_cast<std::size_t>(j - 1)] = v;
    }
    return true;
}

// Reads a count, then that many zone values, then an array of zone numbers in the record's format,
// and replaces each number by its zone's value.
bool ArrayRead::readZones(std::vector<double>& values, int nj) {
    std::string text;
    if (!packageLine(&text)) return failAtEnd("Number of zones for %s does not exist.");
    std::size_t at = 0;
    double nzone = 0;
    // The upper limit bounds how many zone values are gathered in memory before the array itself
    // is read.
    if (!parseInteger(nextWord(text, &at), &nzone) || nzone < 0 || nzone > 1e7)
        return failAtLine("Number of zones for %s does not exist.");
    std::vector<double> zones;
    while (zones.size() < static_cast<std::size_t>(nzone)) {
        if (!packageLine(&text)) return failAtEnd("Zone values for %s do not exist.");
        at = 0;
        // Zone values may spread over several lines, and words after the last one needed are
        // ignored. The array of zone numbers begins on the next line.
        for (std::string_view w = nextWord(text, &at); !w.empty() && zones.size() < static_cast<std::size_t>(nzone);
             w = nextWord(text, &at)) {
            double z = 0;
            if (!value(w, &z)) return failAtLine("Zone values for %s do not exist.");
            zones.push_back(z);
        }
    }
    std::vector<FormatItem> items;
    int error = 0;
    mfParseFortranFormat(fmtin_, &items, &error);
    if (error || items.empty()) return failAtLine("Unsupported FORTRAN format statement in %s.");
    std::vector<double> numbers(values.size());
    // The zone numbers are in the package file, and this path does not pass through openSource, so
    // the source has to be set here before readFormatted asks for a line.
    source_ = package_;
    // Zone numbers are integers even for a real array, so the integer reader is asked for whatever
    // the kind.
    if (!readFormatted(numbers, items, true, static_cast<std::size_t>(nj))) return false;
    for (std::size_t m = 0; m < values.size(); ++m) {
        const double z = numbers[m];
        if (z < 0 || z > nzone) return failAtLine("Zone record for %s is not complete.");
        // Zone 0 gives 0 and needs no entry in the list. With zone values 0.5 and 2.0, zone number
        // 2 takes index 1 and gives 2.0.
        values[m] = z == 0 ? 0.0 : zones[static_cast<std::size_t>(z) - 1];
    }
    return true;
}

// Values run on from line to line regardless of rows, and a word r*v stands for r copies of v:
// "3*1.5 2" gives 1.5, 1.5, 1.5, 2.
bool ArrayRead::readListDirected(std::vector<double>& values) {
    std::size_t m = 0;
    std::string text;
    while (m < values.size()) {
        if (!packageLine(&text)) return failAtEnd("List-directed input for %s is not complete.");
        std::size_t at = 0;
        for (std::string_view w = nextWord(text, &at); !w.empty() && m < values.size(); w = nextWord(text, &at)) {
            const std::size_t star = w.find('*');
            double v = 0, r = 1;
            if (star != std::string_view::npos) {
                // An empty part on either side of the star is refused by the blank tests of the
                // parsers, and so is a repeat of 0 or less.
                if (!parseInteger(w.substr(0, star), &r) || r < 1 || !value(w.substr(star + 1), &v))
                    return failAtLine("List-directed input for %s is not complete.");
            } else if (!value(w, &v)) {
                return failAtLine("List-directed input for %s is not complete.");
            }
            // A repeat running past the last value is refused, not cut.
            if (r > static_cast<double>(values.size() - m)) return failAtLine("List-directed input for %s is not complete.");
            for (long long n = 0; n < static_cast<long long>(r); ++n) values[m++] = v;
        }
    }
    return true;
}

// Rows need not start on a new line here, unlike in formatted input. Words left on the line that
// completes the array are dropped, so the next array starts on a fresh line.
bool ArrayRead::readFree(std::vector<double>& values) {
    std::size_t m = 0;
    std::string text;
    while (m < values.size()) {
        if (!sourceLine(&text)) return failAtEnd("Input data for %s is not complete.");
        std::size_t at = 0;
        for (std::string_view w = nextWord(text, &at); !w.empty() && m < values.size(); w = nextWord(text, &at)) {
            double v = 0;
            if (!parseReal(w, &v)) return failAtLine("Input data for %s is not complete.");
            values[m++] = v;
        }
    }
    return true;
}

// Unlike failAtLine, this points into the data file when the values come from one, using that
// file's own line count.
bool ArrayRead::failInValues(const std::string& text) {
    const std::string message = gnFormatText("%s in %s.", text.c_str(), arrayName(kind_));
    if (source_ && source_ != package_ && !sourcePath_.empty())
        mfReportReadError(sourcePath_.c_str(), sourceLines_, message.c_str());
    else
        mfReportReadError(path_, *line_, message.c_str());
    return false;
}

// Each READ of `perRead` values (a row of a layer, a whole 1D array)
// starts a new line; the format's items are taken in turn, a line shorter
// than they need reads blanks (zeros), and when the items are used up
// before the values the format starts again on a new line.
bool ArrayRead::readFormatted(std::vector<double>& values, const std::vector<FormatItem>& items, bool integers,
                              std::size_t perRead) {
    // `items` must not be empty, since the loop below indexes it straight after starting it again;
    // both callers check this first.
    if (perRead == 0) perRead = values.size();
    std::string text;
    std::size_t column = 0;
    auto newLine = [&]() {
        column = 0;
        return sourceLine(&text);
    };
    // One turn is one READ. With 5 values per row and the format (3F10.0), the first line gives 3
    // values and the second gives 2; the next row starts on the third line, whatever is left on
    // the second.
    for (std::size_t m = 0; m < values.size();) {
        if (!newLine()) return failAtEnd("Input data for %s is not complete.");
        const std::size_t end = std::min(values.size(), m + perRead);
        std::size_t n = 0;
        while (m < end) {
            if (n == items.size()) {
                n = 0;
                if (!newLine()) return failAtEnd("Input data for %s is not complete.");
            }
            const FormatItem& item = items[n++];
            if (item.kind == fiNextLine) {
                // A slash abandons the rest of the current line. One that follows the last value
                // needed is never reached, because the loop stops as soon as the READ is
                // satisfied.
                if (!newLine()) return failAtEnd("Input data for %s is not complete.");
                continue;
            }
            const std::size_t width = static_cast<std::size_t>(std::max(item.width, 0));
            if (item.kind == fiSkip) {
                column += width;
                continue;
            }
            // The column may lie past the end of a short line, where substr would throw; an empty
            // field is used instead and reads as zero.
            const std::string_view field =
                column < text.size() ? std::string_view(text).substr(column, width) : std::string_view();
            column += width;
            double v = 0;
            bool ok = false;
            if (integers) {
                long long i = 0;
                ok = mfiReadFortranInteger(field, &i);
                v = static_cast<double>(i);
            } else {
                // The decimals go along because FORTRAN supplies the decimal point for a field
                // written without one: under F10.2 the digits 1234 mean 12.34.
                ok = mfiReadFortranReal(field, item.decimals, &v);
            }
            if (!ok) {
                std::string shown(field);
                while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n')) shown.pop_back();
                return failInValues("\"" + shown + "\" is not a number");
            }
            values[m++] = v;
        }
    }
    return true;
}

namespace {

// Builds the word from single bytes, lowest first, so the result does not depend on the byte order
// of the machine or on alignment; `swap` then turns it for big-endian files.
std::uint32_t wordOf(const unsigned char* b, bool swap) {
    const std::uint32_t little = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                 static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return swap ? __builtin_bswap32(little) : little;
}

// Four 4-byte numbers, 16 characters of text and three 4-byte integers: 16 + 16 + 12 = 44.
constexpr std::uint32_t kBinaryHeaderBytes = 44;  // KSTP, KPER, PERTIM, TOTIM, TEXT, NCOL, NROW, ILAY

}  // namespace

// One array in the programs' unformatted layout: a header record (KSTP,
// KPER, PERTIM, TOTIM, TEXT, NCOL, NROW, ILAY) and a record of the values,
// single or double precision, each record between its length markers, in
// either byte order. Each READ takes the next pair from where the file
// stands, so the layers of a head file come in turn.
bool ArrayRead::readBinary(std::vector<double>& values, std::size_t perRead) {
    unsigned char marker[4];
    auto readBytes = [&](void* to, std::size_t n) { return std::fread(to, 1, n, source_) == n; };
    if (!readBytes(marker, 4)) return failBinary("No binary record left");
    bool swap = false;
    // The first marker must hold 44, which reveals the byte order: the bytes 2C 00 00 00 give 44
    // directly, 00 00 00 2C only after swapping.
    if (wordOf(marker, false) == kBinaryHeaderBytes) swap = false;
    else if (wordOf(marker, true) == kBinaryHeaderBytes) swap = true;
    else return failBinary("The binary record is not an array header");
    // The extra 4 bytes take the closing marker, which must repeat the opening one.
    unsigned char header[kBinaryHeaderBytes + 4];
    if (!readBytes(header, sizeof header) || wordOf(header + kBinaryHeaderBytes, swap) != kBinaryHeaderBytes)
        return failBinary("The binary array header is cut or damaged");
    // NCOL follows 16 bytes of numbers and 16 of text, hence offset 32, with NROW at 36. Both must
    // match the array; the layer and time in the header are not compared, so the order in the file
    // decides which array gets which record.
    const std::uint32_t ncol = wordOf(header + 32, swap), nrow = wordOf(header + 36, swap);
    const std::size_t rows = perRead ? values.size() / perRead : 1;
    if (ncol != perRead || nrow != rows)
        return failBinary(gnFormatText("The binary array holds %u columns and %u rows, not %zu and %zu", ncol, nrow,
                                         perRead, rows));
    if (!readBytes(marker, 4)) return failBinary("The binary values are missing");
    const std::uint64_t bytes = wordOf(marker, swap);
    // The record's length tells the precision. For 200 values, 1600 bytes means double and 800
    // single; any other length is refused on the next line.
    const std::size_t size = bytes == values.size() * 8 ? 8 : 4;
    // This check stands before the allocation, so a damaged marker cannot ask for more memory than
    // the array itself calls for.
    if (bytes != values.size() * size) return failBinary("The binary values do not fill the array");
    std::vector<unsigned char> data;
    try {
        data.resize(static_cast<std::size_t>(bytes) + 4);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfRead2DFloatArray");
        return false;
    }
    if (!readBytes(data.data(), data.size()) || wordOf(data.data() + bytes, swap) != bytes)
        return failBinary("The binary values are cut or damaged");
    for (std::size_t m = 0; m < values.size(); ++m) {
        const unsigned char* b = data.data() + m * size;
        if (size == 4) {
            values[m] = static_cast<double>(std::bit_cast<float>(wordOf(b, swap)));
        } else {
            // `low` is simply the word that comes first. In a little-endian file it is the lower
            // half of the double, in a big-endian one the upper half, so the two are joined the
            // other way round when swapping.
            const std::uint64_t low = wordOf(b, swap), high = wordOf(b + 4, swap);
            values[m] = std::bit_cast<double>(swap ? (low << 32 | high) : (high << 32 | low));
        }
    }
    return true;
}

// Takes the control line first, then the values by the first rule that applies: constant, special
// unit numbers, binary, free, formatted. The order matters, since the special numbers must be
// caught before they are looked up as files. On failure `values` may be partly overwritten, so
// callers pass a copy.
bool ArrayRead::run(std::vector<double>& values, int nj, ArrayControl* control) {
    std::string text;
    if (!packageLine(&text)) return failAtEnd("Array-control record for %s does not exist.");
    if (!readControl(text, control)) return false;
    // `control` is null for 1D arrays and for a mere check; the record is then used here and not
    // handed out.
    if (control) {
        control->locat = locat_;
        control->cnstnt = cnstnt_;
        if (hasIprn_) control->iprn = iprn_;
    }
    if (locat_ == 0) {
        std::fill(values.begin(), values.end(), cnstnt_);
        // The fill already contains the constant. The multiplier is put back to 1 so that a caller
        // applying it does not count the constant twice.
        if (control) control->cnstnt = 1.0;
        return true;
    }
    if (locat_ == 101) return readBlocks(values, nj);
    if (locat_ == 102 && openClose_.empty()) return readZones(values, nj);
    if (locat_ == 103 && openClose_.empty()) return readListDirected(values);
    // The package file is text, so a negative unit that names it cannot be followed by binary
    // records; integer arrays are not read in binary at all.
    if (locat_ < 0 && (kind_ == ArrayKind::Int2D || -locat_ == unit_ || -locat_ == 100))
        return failAtLine(kind_ == ArrayKind::Int2D ? "Cannot read data in binary format" : "Cannot read data in binary format.");
    if (!openSource()) return false;
    if (locat_ < 0) {
        if (!readBinary(values, static_cast<std::size_t>(nj))) return false;
        // A 1D caller gets no control record, so its multiplier is applied here; a 2D array keeps
        // raw values with the multiplier in control->cnstnt. A multiplier of 0 leaves the values
        // unscaled.
        if (kind_ == ArrayKind::OneD && cnstnt_ != 0.0)
            for (double& v : values) v *= cnstnt_;
        return true;
    }
    // "(free)" in any case selects free format, in the fixed form too.
    if (lowered(fmtin_).find("(free)") != std::string::npos) return readFree(values);
    // Free format must be settled before this point: the parser would refuse "(FREE)", where F has
    // no width.
    std::vector<FormatItem> items;
    int error = 0;
    mfParseFortranFormat(fmtin_, &items, &error);
    if (error || items.empty()) return failAtLine("Unsupported FORTRAN format statement in %s.");
    // A format of skips and slashes alone would run through the file to its end without storing a
    // value.
    if (std::none_of(items.begin(), items.end(), [](const FormatItem& i) { return i.kind == fiValue; }))
        return failAtLine("Unsupported FORTRAN format statement in %s.");
    if (!readFormatted(values, items, kind_ == ArrayKind::Int2D, static_cast<std::size_t>(nj))) return false;
    if (kind_ == ArrayKind::OneD && cnstnt_ != 0.0)
        for (double& v : values) v *= cnstnt_;
    return true;
}

// Reads one layer of a 2D record.
int read2D(ArrayKind kind, const char* path, std::FILE* file, ArrayControl* ac, int code, int k, int species, int* line,
           int unit, UnitFileTable& table, UnitLookup lookup) {
    const char* owner = kind == ArrayKind::Int2D ? "mfRead2DIntArray" : "mfRead2DFloatArray";
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Remembers that the matrix was filled here from the cell data: it is then released when the
    // read fails and its values go back to the cell data when it succeeds. A matrix the caller
    // supplied gets neither treatment.
    bool made = false;
    if (!ac->values) {
        if (!mfFillArrayFromCellData(ac, code, k, species)) {
            gnOutOfMemory(owner);
            return 0;
        }
        made = true;
    }
    int rows = 0, columns = 0;
    if (!mfArrayShape(*ac, &rows, &columns) || rows < 1 || columns < 1) return 0;
    // The values in reading order: row i (the matrix column), column j.
    std::vector<double> values;
    try {
        values.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(owner);
        if (made) mfFreeArrayValues(ac);
        return 0;
    }
    // The matrix is indexed by grid column first, so its rows are the columns of the file. With 3
    // matrix rows and 2 matrix columns, values[2][1] lies at 1 * 3 + 2 = 5 in the buffer. Current
    // values are copied in because a block record may set only some cells.
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            values[static_cast<std::size_t>(i) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(j)] = ac->values[j][i];
    ArrayRead read(kind, path, file, line, unit, table, lookup);
    // The number of matrix rows is passed as nj, the length of one row in the file.
    if (!read.run(values, rows, ac)) {
        if (made) mfFreeArrayValues(ac);
        return 0;
    }
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            ac->values[j][i] = values[static_cast<std::size_t>(i) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(j)];
    if (made) mfiLayerValuesToCellData(code, species);
    return 1;
}

}  // namespace

// Gives 0-based indices: m = 13 with nj = 5 is row 2, column 3. A row length of 0 or less gives 0
// and 0 instead of a division by zero.
void mfiSplitCellIndex(int nj, int m, int* row, int* column) {
    *row = nj > 0 ? m / nj : 0;
    *column = nj > 0 ? m % nj : 0;
}

namespace {

// More items than any layer has values: a format that repeats beyond it
// is refused rather than expanded.
constexpr std::size_t kMaxFormatItems = 1u << 20;

// Parses a format's text into items; false on an unsupported character.
bool parseGroup(std::string_view text, std::vector<FormatItem>* items) {
    // A count is held in `repeat` until the item it belongs to arrives, and each item that uses it
    // sets it back to 1.
    long long repeat = 1;
    bool counted = false;
    std::size_t p = 0;
    while (p < text.size()) {
        const char c = text[p];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            repeat = 0;
            while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
                // The count is held at 1000000 while the digits are consumed, so a long string of
                // digits cannot overflow it.
                repeat = std::min<long long>(repeat * 10 + (text[p] - '0'), 1000000);
                ++p;
            }
            counted = true;
            continue;
        }
        if (c == '(') {
            int depth = 1;
            std::size_t q = p + 1;
            while (q < text.size() && depth > 0) {
                if (text[q] == '(') ++depth;
                if (text[q] == ')') --depth;
                ++q;
            }
            if (depth != 0) return false;
            std::vector<FormatItem> group;
            // The group without its parentheses is parsed by the same function, to any depth: in
            // "2(I5,X)" the text is "I5,X" with two items, and the repeat adds four.
            if (!parseGroup(text.substr(p + 1, q - p - 2), &group)) return false;
            // The product is formed in doubles so that it cannot overflow, and it is tested before
            // anything is inserted. Nested repeats multiply, so a short format could otherwise
            // demand a huge list.
            if (static_cast<double>(group.size()) * static_cast<double>(repeat) + static_cast<double>(items->size()) >
                static_cast<double>(kMaxFormatItems))
                return false;
            for (long long r = 0; r < repeat; ++r) items->insert(items->end(), group.begin(), group.end());
            repeat = 1;
            counted = false;
            p = q;
            continue;
        }
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == 'F' || upper == 'G' || upper == 'E' || upper == 'I') {
            ++p;
            int width = 0;
            while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
                width = std::min(width * 10 + (text[p] - '0'), 100000);
                ++p;
            }
            int decimals = 0;
            if (p < text.size() && text[p] == '.') {
                ++p;
                while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
                    decimals = std::min(decimals * 10 + (text[p] - '0'), 100000);
                    ++p;
                }
            }
            // An exponent width (E15.6E3) changes nothing on input.
            if ((upper == 'E' || upper == 'G') && p < text.size() && (text[p] == 'E' || text[p] == 'e') &&
                p + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[p + 1]))) {
                ++p;
                while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) ++p;
            }
            // A descriptor without a width, such as a bare F, is refused here: a field of no
            // columns could not be cut from a line.
            if (width < 1 || items->size() + static_cast<std::size_t>(repeat) > kMaxFormatItems) return false;
            items->insert(items->end(), static_cast<std::size_t>(repeat),
                          FormatItem{fiValue, width, upper == 'I' ? 0 : decimals});
            repeat = 1;
            counted = false;
            continue;
        }
        if (upper == 'X') {
            // A count before X becomes the width of one skip, not a repeat: 5X is a single item of
            // 5 columns.
            items->push_back(FormatItem{fiSkip, static_cast<int>(repeat)});
            repeat = 1;
            counted = false;
            ++p;
            continue;
        }
        if (c == '/') {
            if (counted && repeat != 1) return false;
            items->push_back(FormatItem{fiNextLine, -1});
            ++p;
            continue;
        }
        if (c == ',' || c == ' ') {
            ++p;
            continue;
        }
        // Anything else, such as a P scale factor or a T position, makes the whole format
        // unsupported rather than being passed over.
        return false;
    }
    return true;
}

}  // namespace

// Expands a format into a flat list: "(2F8.0,3X)" becomes two values of width 8 and one skip of 3.
// On an error the items found before it stay in the list, so callers must test `error` as well as
// the list.
int mfParseFortranFormat(const std::string& format, std::vector<FormatItem>* items, int* error) {
    items->clear();
    *error = 0;
    // The first and last character are dropped unseen as the outer parentheses. Text shorter than
    // two characters gives no items and no error, which is why callers also test for an empty
    // list.
    const std::string_view text = format.size() >= 2 ? std::string_view(format).substr(1, format.size() - 2)
                                                     : std::string_view();
    if (!parseGroup(text, items)) {
        *error = 1;
        std::fputs("\n\nERROR: UNSUPPORTED FORTRAN FORMAT STATEMENT.\n\n", stdout);
    }
    return static_cast<int>(items->size());
}

int mfRead1DFloatArray(const char* path, std::FILE* file, double* values, int count, int* line, int unit,
                       UnitFileTable& table, UnitLookup lookup) {
    if (!values || count < 1) return 0;
    // The read works on a copy that starts with the caller's values, so a failure halfway leaves
    // the caller's array unchanged.
    std::vector<double> read(values, values + count);
    ArrayRead r(ArrayKind::OneD, path, file, line, unit, table, lookup);
    if (!r.run(read, count, nullptr)) return 0;
    std::copy(read.begin(), read.end(), values);
    return 1;
}

int mfRead2DFloatArray(const char* path, std::FILE* file, ArrayControl* ac, int code, int k, int species, int* line,
                       int unit, UnitFileTable& table, UnitLookup lookup) {
    return read2D(ArrayKind::Real2D, path, file, ac, code, k, species, line, unit, table, lookup);
}

int mfRead2DIntArray(const char* path, std::FILE* file, ArrayControl* ac, int code, int k, int* line, int unit,
                     UnitFileTable& table, UnitLookup lookup) {
    // Integer arrays belong to no species, so -1 is passed in its place.
    return read2D(ArrayKind::Int2D, path, file, ac, code, k, -1, line, unit, table, lookup);
}

// Reads an array only to see that it can be read: the values are discarded, but the files and the
// line counter advance as in a real read, so the next array can be checked from there. It needs
// neither a grid nor cell data, just the counts given.
int mfCheck2DArray(const char* path, std::FILE* file, bool integers, int nrow, int ncol, int* line, int unit,
                   UnitFileTable& table, UnitLookup lookup) {
    if (nrow < 1 || ncol < 1) return 0;
    std::vector<double> values;
    try {
        values.resize(static_cast<std::size_t>(nrow) * static_cast<std::size_t>(ncol));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(integers ? "mfRead2DIntArray" : "mfRead2DFloatArray");
        return 0;
    }
    ArrayRead read(integers ? ArrayKind::Int2D : ArrayKind::Real2D, path, file, line, unit, table, lookup);
    // The row length is ncol here, as the buffer is already in file order and no matrix has to be
    // turned.
    return read.run(values, ncol, nullptr) ? 1 : 0;
}

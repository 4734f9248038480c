// The card-file layer under every text reader and writer: lines of any
// length, tokens taken off the front of a line (words, quoted strings,
// numbers), the card keyword lookups of the formats that share them, file
// sizes for the progress bar, path pieces, and the byte swappers of the
// binary files.
//
// A line is read into a DaLine, which keeps a read cursor: taking a token
// moves the cursor past it (and past the separators after it) instead of
// moving the rest of the line, so a line of many values costs one pass.
// The token functions also work on any NUL-terminated text through a
// `const char*` cursor of the caller's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct DaFileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};
// An open file that closes itself.
using DaFile = std::unique_ptr<std::FILE, DaFileCloser>;

// The capacity every reader's line starts with; it grows by a fifth each
// time a line does not fit.
constexpr int DA_LINE_START = 1024;

struct DaLine {
    explicit DaLine(const char* owner = "daReadLine", int capacity = DA_LINE_START);
    // The cursor points into the buffer: a copy would read its source's.
    DaLine(const DaLine&) = delete;
    DaLine& operator=(const DaLine&) = delete;
    DaLine(DaLine&&) = default;
    DaLine& operator=(DaLine&&) = default;

    // The part of the line not taken yet.
    const char* text() const { return cursor; }
    // Makes text the line (for tokenising a text that came from elsewhere).
    void assign(std::string_view text);

    std::vector<char> buffer;  // the line and its terminating zero
    int capacity = 0;          // bytes of buffer
    std::size_t length = 0;    // characters of the line read last
    const char* cursor = nullptr;
    const char* owner;         // the reader named when the line cannot grow
    bool outOfMemory = false;  // set when a growth failed (the read stopped)
};

// ---- Lines ----------------------------------------------------------------------------------
// Reads the next line. A CR stays in the line followed by a blank (so the
// token layer sees both as separators); the LF is dropped. True when a line
// was read, also a last line that has no LF; false at the end of the file
// and when the line could not grow (after the out-of-memory report with the
// line's owner).
bool daReadLine(DaLine& line, std::FILE* file);
// The same, skipping empty lines (a line of blanks, or a CR alone, is not
// empty).
bool daReadNonEmptyLine(DaLine& line, std::FILE* file);

// ---- Tokens ---------------------------------------------------------------------------------
// Separators: blank, tab, comma, CR, LF. A token in double quotes runs to
// the closing quote (blanks and commas included) or, when there is none, to
// the end of the line; "" is an empty token. 1 when a token was taken, 0
// when the line held none (out empty, line unchanged).
int daGetToken(const char*& line, std::string& out);
int daGetToken(DaLine& line, std::string& out);
// The leading number of the next word ("5abc" as an int is 5, "2.7" is 2);
// the whole word is taken. 0 and a value of 0 when the word does not begin
// with a number; the line is then unchanged.
int daGetFloatToken(const char*& line, float* out);
int daGetDoubleToken(const char*& line, double* out);
int daGetIntToken(const char*& line, int* out);
int daGetLongToken(const char*& line, long* out);
int daGetFloatToken(DaLine& line, float* out);
int daGetDoubleToken(DaLine& line, double* out);
int daGetIntToken(DaLine& line, int* out);
int daGetLongToken(DaLine& line, long* out);
// Removes count characters at position. -1 when position is at or past the
// end (nothing changes), else 0.
int daRemoveChars(char* text, int position, int count);

// ---- Checked numbers ------------------------------------------------------------------------
// The readers of geometry and counts take their numbers through these: the
// whole word must be the number ("12abc", "2.7" as a count, "1.5e" and
// "1.5e+" are refused, not read as their leading part), a whole number must
// fit the range asked for (no wrapping, no clamping), and a real must be
// finite unless the caller allows otherwise. The word is taken only when it
// passes; a refusal leaves the line as it was and says why in the fault,
// which daNumberFaultText turns into the message's tail.
enum DaNumberStatus {
    daNumberOk = 0,
    daNumberMissing,     // the line holds no further word
    daNumberNotNumber,   // the word does not begin with a number
    daNumberPartial,     // a number followed by more ("1.5e", "7x", "2.7" for a whole number)
    daNumberOutOfRange,  // beyond the range asked for, or beyond a double
    daNumberNotFinite,   // nan, inf, -inf
};

struct DaNumberFault {
    DaNumberStatus status = daNumberOk;
    std::string word;        // the word refused (empty when missing)
    bool whole = false;      // a whole number was asked for
    long long low = 0;       // the range asked for, whole numbers only
    long long high = 0;
    bool single = false;     // a real had to fit a float
};

// One word, all of it, as a whole number from low to high / as a real.
DaNumberStatus daParseWholeNumber(std::string_view word, long long low, long long high, long long* out);
// finiteOnly false lets nan and the infinities through (status ok), and a
// real beyond a double's range becomes an infinity of its sign: for data
// set values, whose own rules clamp them.
DaNumberStatus daParseRealNumber(std::string_view word, double* out, bool finiteOnly = true);

// The next word of the line (separators as daGetToken) through the parses
// above. True when taken; false with the fault filled (when given).
bool daTakeWholeNumber(const char*& line, long long low, long long high, long long* out, DaNumberFault* fault);
bool daTakeWholeNumber(DaLine& line, long long low, long long high, long long* out, DaNumberFault* fault);
// A whole number of the type's own range (int: 32 bits).
bool daTakeCheckedInt(DaLine& line, int* out, DaNumberFault* fault);
bool daTakeCheckedInt(const char*& line, int* out, DaNumberFault* fault);
// A count: 0 up to the largest int.
bool daTakeCheckedCount(DaLine& line, int* out, DaNumberFault* fault);
bool daTakeCheckedCount(const char*& line, int* out, DaNumberFault* fault);
bool daTakeCheckedDouble(DaLine& line, double* out, DaNumberFault* fault, bool finiteOnly = true);
bool daTakeCheckedDouble(const char*& line, double* out, DaNumberFault* fault, bool finiteOnly = true);
// A real that must also fit a float (beyond +-FLT_MAX is out of range).
bool daTakeCheckedFloat(DaLine& line, float* out, DaNumberFault* fault);

// The tail of a reader's message about a refused number, naming the field:
// `x "nan" is not a finite number.`, `the point count 4294967297 is beyond
// 2147483647.`, `z "1.5e" is not a complete number.`, `y is missing.`
std::string daNumberFaultText(const DaNumberFault& fault, std::string_view field);

// ---- Card keyword lookups -------------------------------------------------------------------
// The card code of the line's first word (separators: blank, tab, CR, LF);
// a known card is taken off the line, the separator after it stays. An
// unknown word gives the lookup's "other" code and leaves the line as it
// was. All but the 3D mesh lookup compare without regard to case.
int daiLookupSuperCard(DaLine& line);             // other: 17
int daiLookup2DMeshCard(DaLine& line);            // other: 10
int daiLookup3DMeshCard(DaLine& line);            // other: 8
int daiLookup2DAdaptiveGridCard(DaLine& line);    // other: 15
int daiLookup3DAdaptiveGridCard(DaLine& line);    // other: 15

// ---- Files and paths ------------------------------------------------------------------------
// The size in bytes; the read position is kept. 0 when it cannot be found.
long daGetFileSize(std::FILE* file);
// The read position divided by size; out is left alone at position 0 (and
// when size is not positive).
void daGetFileFraction(std::FILE* file, long size, double* out);
// Every blank becomes an underscore, in place.
void daBlanksToUnderscores(char* text);
// The part after the last '/' or '\', in place; returns path.
std::string& daExtractFileName(std::string& path);
// The path up to and including its last '/' or '\' into out; its length (0
// and the empty text when there is no separator).
int daExtractDirectory(const char* path, std::string& out);

// ---- Byte order -----------------------------------------------------------------------------
std::int32_t daSwapInt32(std::int32_t value);
std::int16_t daSwapInt16(std::int16_t value);
float daSwapFloat32(float value);
double daSwapFloat64(double value);

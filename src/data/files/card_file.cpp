// Lines, tokens, card lookups, sizes, paths and byte swaps of the card files.
#include "data/files/card_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <type_traits>
#include <utility>

#include "foundation/messages.h"

// A capacity below 2 is raised to 2, one character and the terminating zero. A failed allocation
// does not throw: it sets outOfMemory, and a later read tries to grow the buffer again.
DaLine::DaLine(const char* owner_, int capacity_) : owner(owner_ ? owner_ : "daReadLine") {
    if (capacity_ < 2) capacity_ = 2;
    try {
        buffer.assign(static_cast<std::size_t>(capacity_), '\0');
        capacity = capacity_;
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
        buffer.clear();
        capacity = 0;
    }
    // The cursor is never left null, even without a buffer.
    cursor = buffer.empty() ? "" : buffer.data();
}

// The text must not lie in this line's own buffer: the resize can move the storage, and memcpy
// allows no overlap. Five characters need six bytes; a buffer that is already larger keeps its
// size.
void DaLine::assign(std::string_view text) {
    const std::size_t need = text.size() + 1;
    if (buffer.size() < need) {
        buffer.resize(need);
        capacity = static_cast<int>(std::min<std::size_t>(need, 0x7fffffff));
    }
    std::memcpy(buffer.data(), text.data(), text.size());
    buffer[text.size()] = '\0';
    length = text.size();
    cursor = buffer.data();
}

namespace {

// A fifth more each time; a capacity too small to grow that way grows by one
// so that a line always fits in the end.
bool grow(DaLine& line) {
    // A capacity of 100 becomes 120. From 4 the product 4.8 is cut to 4, which is no gain, so the
    // next line makes it 5.
    std::size_t next = static_cast<std::size_t>(static_cast<double>(line.capacity) * 1.2);
    if (next <= static_cast<std::size_t>(line.capacity)) next = static_cast<std::size_t>(line.capacity) + 1;
    if (next > 0x7fffffffu) next = 0x7fffffffu;
    // At the upper limit the capped size no longer exceeds the buffer. That counts as out of
    // memory, since retrying could not make room.
    if (next <= line.buffer.size()) {
        line.outOfMemory = true;
        return false;
    }
    try {
        line.buffer.resize(next);
    } catch (const std::bad_alloc&) {
        line.outOfMemory = true;
        return false;
    }
    line.capacity = static_cast<int>(next);
    return true;
}

// Reads one line into the buffer. 1 an LF ended it, 0 the end of the file
// came first, -1 the line could not grow. `stored` is what was stored.
int readRaw(DaLine& line, std::FILE* file, std::size_t& stored) {
    stored = 0;
    // After a failed allocation the buffer may grow here from 0 to 1 byte only. That leaves no
    // room for text, and put grows it again at the first character.
    if (line.buffer.size() < 2 && !grow(line)) return -1;
    char* data = line.buffer.data();
    std::size_t room = line.buffer.size() - 1;  // the terminating zero
    auto put = [&](char c) -> bool {
        if (stored >= room) {
            if (!grow(line)) return false;
            // Growing can move the storage, so the pointer and the room are both taken afresh.
            data = line.buffer.data();
            room = line.buffer.size() - 1;
        }
        data[stored++] = c;
        return true;
    };
    for (;;) {
        // This read takes no lock on the stream, so no other thread may use the file meanwhile.
        const int c = getc_unlocked(file);
        if (c == EOF) {
            data[stored] = '\0';
            return 0;
        }
        if (c == '\n') {
            data[stored] = '\0';
            return 1;
        }
        if (!put(static_cast<char>(c))) return -1;
        // A CR is stored with a blank after it: "ab" ended by CR LF becomes four characters. Both
        // count as separators, so the tokens come out the same.
        if (c == '\r' && !put(' ')) return -1;
    }
}

bool finishRead(DaLine& line, int result, std::size_t stored) {
    if (result < 0) {
        // The partial text is dropped and the cursor set again, because growth may have moved the
        // buffer away from where the cursor pointed.
        if (!line.buffer.empty()) line.buffer[0] = '\0';
        line.length = 0;
        line.cursor = line.buffer.empty() ? "" : line.buffer.data();
        gnOutOfMemory(line.owner);
        return false;
    }
    line.length = stored;
    line.cursor = line.buffer.data();
    // A last line without its LF is still a line: files lose no card.
    return result == 1 || stored > 0;
}

inline bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }
// A comma parts tokens but not a card from its data: "ND,5" is looked up as one word and matches
// no card.
inline bool isCardSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A run of separators counts as one, so "1,,2" holds two tokens with no empty one between them.
const char* skipSeparators(const char* p) {
    while (*p && isSeparator(*p)) ++p;
    return p;
}

const char* wordEnd(const char* p) {
    while (*p && !isSeparator(*p)) ++p;
    return p;
}

// The leading number of [begin, end) as the formatted scan reads it: an
// optional sign, then what from_chars takes. False when nothing converts.
template <typename T>
bool scanInteger(const char* begin, const char* end, T* out) {
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // The sign is already taken, and conversion to an unsigned type accepts none. This test turns
    // away a lone sign and a second one.
    if (p >= end || !std::isdigit(static_cast<unsigned char>(*p))) return false;
    using U = std::make_unsigned_t<T>;
    // The magnitude is unsigned because the negative side reaches one further: a 32-bit
    // -2147483648 has magnitude 2147483648, which the signed type cannot hold. The same digits
    // without the minus are cut to 2147483647.
    U magnitude = 0;
    const auto r = std::from_chars(p, end, magnitude);
    constexpr U limit = static_cast<U>(std::numeric_limits<T>::max());
    if (r.ec == std::errc::result_out_of_range || magnitude > limit + (negative ? 1u : 0u)) {
        // Beyond the type: the nearest value it holds.
        *out = negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        return true;
    }
    if (r.ec != std::errc()) return false;
    *out = negative ? static_cast<T>(U(0) - magnitude) : static_cast<T>(magnitude);
    return true;
}

template <typename T>
bool scanReal(const char* begin, const char* end, T* out) {
    const char* p = begin;
    if (p < end && *p == '+') {
        ++p;
        // from_chars accepts a minus itself, so "+-5" would pass as -5 without this test.
        if (p < end && *p == '-') return false;
    }
    T value{};
    const auto r = std::from_chars(p, end, value);
    if (r.ec == std::errc()) {
        *out = value;
        return true;
    }
    if (r.ec != std::errc::result_out_of_range) return false;
    // Out of range: the formatted scan gives infinity or zero; strtod says which.
    const std::string word(begin, end);
    // from_chars leaves its result unchanged when out of range, so the word is converted again: as
    // a double, "1e999" gives infinity and "1e-999" gives zero.
    const double d = std::strtod(word.c_str(), nullptr);
    *out = static_cast<T>(d);
    return true;
}

template <typename T, typename Scan>
int takeNumber(const char*& line, T* out, Scan scan) {
    // The result is zeroed before anything is read, so a failed call leaves 0 there, not the
    // caller's earlier value. The line pointer stays put in that case, and the word can still be
    // read as text.
    if (out) *out = T{};
    const char* start = skipSeparators(line);
    if (!*start) return 0;
    const char* end = wordEnd(start);
    T value{};
    if (!scan(start, end, &value)) return 0;
    if (out) *out = value;
    // The whole word is passed, even when only its start was a number: an integer read of "3.5"
    // gives 3 and goes on after the 5.
    line = skipSeparators(end);
    return 1;
}

// The first word of the line for a card lookup, lower-cased unless exact;
// false when it is longer than any card of the lookups.
constexpr std::size_t kLongestCard = 15;

struct CardWord {
    char text[kLongestCard + 1] = {};
    const char* end = nullptr;  // just after the word in the line
};

// An empty line gives false as well. The length is tested before the copy, as 15 characters and
// the terminating zero fill the array exactly.
bool cardWord(const char* line, bool exact, CardWord& word) {
    const char* p = line;
    while (*p && isCardSeparator(*p)) ++p;
    const char* start = p;
    while (*p && !isCardSeparator(*p)) ++p;
    const std::size_t n = static_cast<std::size_t>(p - start);
    if (n == 0 || n > kLongestCard) return false;
    // tolower is undefined for negative values, so each character goes through unsigned char
    // first.
    for (std::size_t i = 0; i < n; ++i)
        word.text[i] = exact ? start[i] : static_cast<char>(std::tolower(static_cast<unsigned char>(start[i])));
    word.text[n] = '\0';
    word.end = p;
    return true;
}

struct Card {
    const char* keyword;
    int code;
};

// Only a match moves the cursor, to just behind the keyword; the separators there are left for the
// token functions. On no match the word can still be read.
template <std::size_t N>
int lookup(DaLine& line, const Card (&cards)[N], int other, bool exact) {
    CardWord word;
    if (!cardWord(line.cursor, exact, word)) return other;
    for (const Card& card : cards) {
        if (std::strcmp(word.text, card.keyword) == 0) {
            line.cursor = word.end;
            return card.code;
        }
    }
    return other;
}

// The word is lower-cased before the comparison in this table, so a keyword with a capital letter
// could never match. "MAT" and "mat" both give 1.
const Card kSuperCards[] = {{"super", 0}, {"mat", 1},     {"tin", 2},     {"solid", 3},   {"xsect", 4},
                            {"bhole", 5}, {"mesh2d", 6},  {"grid2d", 7},  {"scat2d", 8},  {"3dfemgeo", 9},
                            {"mesh3d", 9}, {"grid3d", 10}, {"scat3d", 11}, {"map", 13},    {"data", 14},
                            {"image", 15}, {"stngs", 16}};
const Card k2DMeshCards[] = {{"e3t", 0}, {"e4q", 1}, {"e6t", 2}, {"e8q", 3}, {"nd", 4}, {"data", 8}, {"hidden", 9}};
// This table is searched with exact case: "ND" matches and "nd" does not. That is why HIDDEN
// stands here in both spellings.
const Card k3DMeshCards[] = {{"T1", 0},   {"T2", 1},   {"T3", 2},   {"GE4", 3},   {"E4T", 3},     {"GE5", 4},
                             {"E5P", 4},  {"GE6", 5},  {"E6W", 5},  {"GE8", 6},   {"E8H", 6},     {"GN", 7},
                             {"ND", 7},   {"DATA", 14}, {"HIDDEN", 15}, {"hidden", 15}};
const Card k2DAdaptiveCards[] = {{"agg2d", 0}, {"ij", 1},   {"ijk", 1},  {"bndx", 2},  {"bndy", 3},  {"bndz", 4},
                                 {"nrow", 5},  {"ncol", 6}, {"ccx", 7},  {"ccy", 8},   {"ccz", 9},   {"cbx", 10},
                                 {"cby", 11},  {"cbz", 12}, {"type", 13}, {"delev", 14}};
// The codes differ from the 2D table, because nlay takes 7 and moves the later ones up: ccx is 8
// here and 7 there, and 14 means type here but delev there.
const Card k3DAdaptiveCards[] = {{"agg3d", 0}, {"ij", 1},   {"ijk", 1},   {"bndx", 2},  {"bndy", 3},  {"bndz", 4},
                                 {"nrow", 5},  {"ncol", 6}, {"nlay", 7},  {"ccx", 8},   {"ccy", 9},   {"ccz", 10},
                                 {"cbx", 11},  {"cby", 12}, {"cbz", 13},  {"type", 14}};

}  // namespace

// False stands for no file, the end of the file or a line that could not grow; the last also sets
// outOfMemory.
bool daReadLine(DaLine& line, std::FILE* file) {
    if (!file) return false;
    std::size_t stored = 0;
    const int result = readRaw(line, file, stored);
    return finishRead(line, result, stored);
}

bool daReadNonEmptyLine(DaLine& line, std::FILE* file) {
    if (!file) return false;
    for (;;) {
        std::size_t stored = 0;
        const int result = readRaw(line, file, stored);
        // Only a line without a single stored character is skipped; a line of blanks is returned.
        // At the end of the file the result is 0, which ends the loop.
        if (result == 1 && stored == 0) continue;  // an empty line
        return finishRead(line, result, stored);
    }
}

int daGetToken(const char*& line, std::string& out) {
    out.clear();
    const char* p = skipSeparators(line);
    if (!*p) return 0;
    const char* end = nullptr;
    // Quotes count only at the start of a token and keep separators inside it: "a b",3 gives a b
    // and then 3. An empty pair returns 1 with empty text, so callers must test the return value
    // and not the string.
    if (*p == '"') {
        const char* start = p + 1;
        const char* close = std::strchr(start, '"');
        if (close) {
            out.assign(start, close);
            end = close + 1;
        } else {
            // Without a closing quote the token takes the rest of the line.
            out.assign(start);
            end = start + out.size();
        }
    } else {
        end = wordEnd(p);
        out.assign(p, end);
    }
    line = skipSeparators(end);
    return 1;
}

int daGetToken(DaLine& line, std::string& out) { return daGetToken(line.cursor, out); }

int daGetFloatToken(const char*& line, float* out) { return takeNumber(line, out, scanReal<float>); }
int daGetDoubleToken(const char*& line, double* out) { return takeNumber(line, out, scanReal<double>); }
int daGetIntToken(const char*& line, int* out) { return takeNumber(line, out, scanInteger<int>); }
int daGetLongToken(const char*& line, long* out) { return takeNumber(line, out, scanInteger<long>); }
int daGetFloatToken(DaLine& line, float* out) { return daGetFloatToken(line.cursor, out); }
int daGetDoubleToken(DaLine& line, double* out) { return daGetDoubleToken(line.cursor, out); }
int daGetIntToken(DaLine& line, int* out) { return daGetIntToken(line.cursor, out); }
int daGetLongToken(DaLine& line, long* out) { return daGetLongToken(line.cursor, out); }

// Removing 3 characters at position 2 turns "abcdef" into "abf"; the move includes the terminating
// zero. A count beyond the end cuts the text at the position, and a negative one removes nothing.
// A position at or past the end returns -1.
int daRemoveChars(char* text, int position, int count) {
    if (!text || position < 0) return -1;
    const std::size_t length = std::strlen(text);
    const std::size_t at = static_cast<std::size_t>(position);
    if (at >= length) return -1;
    const std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
    if (n <= length - at)
        std::memmove(text + at, text + at + n, length - at - n + 1);
    else
        text[at] = '\0';
    return 0;
}

// Stricter than the token readers: the whole word has to convert, and a value out of bounds is
// reported, not cut to the nearest. "12x" is partial, "-" is not a number, and 300 with a high of
// 255 is out of range. The result is written only on success.
DaNumberStatus daParseWholeNumber(std::string_view word, long long low, long long high, long long* out) {
    const char* p = word.data();
    const char* const end = p + word.size();
    if (p == end) return daNumberMissing;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !std::isdigit(static_cast<unsigned char>(*p))) return daNumberNotNumber;
    unsigned long long magnitude = 0;
    const auto r = std::from_chars(p, end, magnitude);
    if (r.ec == std::errc::result_out_of_range) return daNumberOutOfRange;
    if (r.ec != std::errc()) return daNumberNotNumber;
    if (r.ptr != end) return daNumberPartial;
    constexpr unsigned long long kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // One more is allowed with a minus sign, for the lowest long long. The negation below is done
    // unsigned because negating that value as signed would overflow.
    if (magnitude > kMax + (negative ? 1u : 0u)) return daNumberOutOfRange;
    const long long value = negative ? static_cast<long long>(0ull - magnitude) : static_cast<long long>(magnitude);
    if (value < low || value > high) return daNumberOutOfRange;
    if (out) *out = value;
    return daNumberOk;
}

DaNumberStatus daParseRealNumber(std::string_view word, double* out, bool finiteOnly) {
    const char* p = word.data();
    const char* const end = p + word.size();
    if (p == end) return daNumberMissing;
    // from_chars takes no leading '+'; a second sign after it is no number.
    if (*p == '+') {
        ++p;
        if (p == end || *p == '+' || *p == '-') return daNumberNotNumber;
    }
    double value = 0.0;
    const auto r = std::from_chars(p, end, value);
    // Only a failed conversion ends here. A range error goes on to the length check first, so
    // "1e999x" is partial and not out of range.
    if (r.ec == std::errc::invalid_argument) return daNumberNotNumber;
    // A number cut inside its exponent ("1.5e", "1.5e+") ends before the word.
    if (r.ptr != end) return daNumberPartial;
    if (r.ec == std::errc::result_out_of_range) {
        // Too small is zero (or a subnormal), as a formatted read gives it;
        // too large is an infinity, which only a caller that takes those
        // gets.
        const std::string text(word);
        value = std::strtod(text.c_str(), nullptr);
        if (std::isinf(value) && finiteOnly) return daNumberOutOfRange;
    } else if (r.ec != std::errc()) {
        return daNumberNotNumber;
    }
    // from_chars reads words such as "inf" and "nan" without an error, so they need this test.
    // "inf" is thus reported as not finite, while "1e999" was already refused as out of range.
    if (finiteOnly && !std::isfinite(value)) return daNumberNotFinite;
    if (out) *out = value;
    return daNumberOk;
}

namespace {

// The next word of the line for a checked parse; false (fault: missing) when
// the line holds none.
bool nextWord(const char* line, const char*& start, const char*& end, DaNumberFault* fault) {
    // The word is empty only at the end of the line, since the skip stops at the first character
    // that is no separator.
    start = skipSeparators(line);
    end = wordEnd(start);
    if (start != end) return true;
    // The record is reset as a whole, so that no flag or word of an earlier fault reaches the
    // message.
    if (fault) {
        *fault = DaNumberFault{};
        fault->status = daNumberMissing;
    }
    return false;
}

// The result is always false, so callers can record the fault and return in one statement. The
// bounds are used in the message only for whole numbers.
bool refuse(DaNumberFault* fault, DaNumberStatus status, const char* start, const char* end, bool whole,
            long long low, long long high) {
    if (fault) {
        *fault = DaNumberFault{};
        fault->status = status;
        fault->word.assign(start, end);
        fault->whole = whole;
        fault->low = low;
        fault->high = high;
    }
    return false;
}

}  // namespace

// The line and the result change only on success. On "12,abc" the first call gives 12 and stops at
// abc; the second records the fault and stays there.
bool daTakeWholeNumber(const char*& line, long long low, long long high, long long* out, DaNumberFault* fault) {
    const char *start = nullptr, *end = nullptr;
    if (!nextWord(line, start, end, fault)) return false;
    long long value = 0;
    const DaNumberStatus status = daParseWholeNumber(std::string_view(start, static_cast<std::size_t>(end - start)),
                                                     low, high, &value);
    if (status != daNumberOk) return refuse(fault, status, start, end, true, low, high);
    if (out) *out = value;
    line = skipSeparators(end);
    return true;
}

bool daTakeWholeNumber(DaLine& line, long long low, long long high, long long* out, DaNumberFault* fault) {
    return daTakeWholeNumber(line.cursor, low, high, out, fault);
}

bool daTakeCheckedInt(const char*& line, int* out, DaNumberFault* fault) {
    long long v = 0;
    // The bounds are those of int, so the narrowing below cannot lose anything.
    if (!daTakeWholeNumber(line, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &v, fault))
        return false;
    if (out) *out = static_cast<int>(v);
    return true;
}

bool daTakeCheckedInt(DaLine& line, int* out, DaNumberFault* fault) { return daTakeCheckedInt(line.cursor, out, fault); }

bool daTakeCheckedCount(const char*& line, int* out, DaNumberFault* fault) {
    long long v = 0;
    // A negative count such as -1 is refused as out of range, and the message then names 0 as the
    // lower bound.
    if (!daTakeWholeNumber(line, 0, std::numeric_limits<int>::max(), &v, fault)) return false;
    if (out) *out = static_cast<int>(v);
    return true;
}

bool daTakeCheckedCount(DaLine& line, int* out, DaNumberFault* fault) {
    return daTakeCheckedCount(line.cursor, out, fault);
}

bool daTakeCheckedDouble(const char*& line, double* out, DaNumberFault* fault, bool finiteOnly) {
    const char *start = nullptr, *end = nullptr;
    if (!nextWord(line, start, end, fault)) return false;
    double value = 0.0;
    const DaNumberStatus status =
        daParseRealNumber(std::string_view(start, static_cast<std::size_t>(end - start)), &value, finiteOnly);
    // The zeros are placeholders: a fault that is not whole is worded without bounds.
    if (status != daNumberOk) return refuse(fault, status, start, end, false, 0, 0);
    if (out) *out = value;
    line = skipSeparators(end);
    return true;
}

bool daTakeCheckedDouble(DaLine& line, double* out, DaNumberFault* fault, bool finiteOnly) {
    return daTakeCheckedDouble(line.cursor, out, fault, finiteOnly);
}

// The number is read as a double and then checked against the float range. "1e39" is a valid
// double but lies above the float maximum of about 3.4e38, so it is refused; a value too small for
// a float becomes zero without a fault.
bool daTakeCheckedFloat(DaLine& line, float* out, DaNumberFault* fault) {
    const char* before = line.cursor;
    double value = 0.0;
    if (!daTakeCheckedDouble(line, &value, fault)) return false;
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        const char *start = nullptr, *end = nullptr;
        // The double read has already moved the cursor past the word, so the word is found again
        // from the saved position, and the cursor goes back there as for other faults.
        nextWord(before, start, end, nullptr);
        line.cursor = before;
        refuse(fault, daNumberOutOfRange, start, end, false, 0, 0);
        // This has to follow refuse, which resets the whole record.
        if (fault) fault->single = true;
        return false;
    }
    if (out) *out = static_cast<float>(value);
    return true;
}

// The field name opens the sentence: "Count" with -1 and a lower bound of 0 gives "Count is -1,
// outside 0 to 2147483647."
std::string daNumberFaultText(const DaNumberFault& fault, std::string_view field) {
    std::string text(field);
    const std::string quoted = "\"" + fault.word + "\"";
    switch (fault.status) {
        case daNumberOk: return text + " is read.";
        case daNumberMissing: return text + " is missing.";
        case daNumberNotNumber: return text + " is " + quoted + ", not a number.";
        case daNumberPartial:
            return text + " is " + quoted + (fault.whole ? ", not a whole number." : ", not a complete number.");
        case daNumberNotFinite: return text + " is " + quoted + ", not a finite number.";
        case daNumberOutOfRange:
            if (fault.whole)
                return text + " is " + fault.word + ", outside " + std::to_string(fault.low) + " to " +
                       std::to_string(fault.high) + ".";
            return text + " is " + quoted +
                   (fault.single ? ", beyond the range of a single-precision number." : ", beyond the range of a number.");
    }
    return text;
}

// The number passed to each lookup is the answer for an unknown, empty or overlong word. It is a
// code that its table does not use, so it cannot be mistaken for a card.
int daiLookupSuperCard(DaLine& line) { return lookup(line, kSuperCards, 17, false); }
int daiLookup2DMeshCard(DaLine& line) { return lookup(line, k2DMeshCards, 10, false); }
int daiLookup3DMeshCard(DaLine& line) { return lookup(line, k3DMeshCards, 8, true); }
int daiLookup2DAdaptiveGridCard(DaLine& line) { return lookup(line, k2DAdaptiveCards, 15, false); }
int daiLookup3DAdaptiveGridCard(DaLine& line) { return lookup(line, k3DAdaptiveCards, 15, false); }

// The read position is put back afterwards, so this can be called in the middle of reading. A
// result of 0 also stands for a stream whose position cannot be told.
long daGetFileSize(std::FILE* file) {
    if (!file) return 0;
    const long at = std::ftell(file);
    if (at < 0) return 0;
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return size < 0 ? 0 : size;
}

// The output is left alone when the size is not positive or the file is still at its start, so the
// caller has to set it beforehand. Position 50 of 200 gives 0.25.
void daGetFileFraction(std::FILE* file, long size, double* out) {
    if (!file || !out || size <= 0) return;
    const long at = std::ftell(file);
    if (at <= 0) return;
    *out = static_cast<double>(at) / static_cast<double>(size);
}

void daBlanksToUnderscores(char* text) {
    if (!text) return;
    for (char* p = text; *p; ++p)
        if (*p == ' ') *p = '_';
}

// Changes the caller's string and returns that same string. Both kinds of slash count, and a path
// that ends in one becomes empty.
std::string& daExtractFileName(std::string& path) {
    const std::size_t at = path.find_last_of("/\\");
    if (at != std::string::npos) path.erase(0, at + 1);
    return path;
}

// The last slash stays: "dir/a.txt" gives "dir/" and returns 4. The path must not point into the
// output string, which is emptied first.
int daExtractDirectory(const char* path, std::string& out) {
    out.clear();
    if (!path) return 0;
    const std::string_view p(path);
    const std::size_t at = p.find_last_of("/\\");
    if (at == std::string_view::npos) return 0;
    out.assign(p.substr(0, at + 1));
    return static_cast<int>(out.size());
}

std::int32_t daSwapInt32(std::int32_t value) {
    // Unsigned, so that right shifts bring in zeros and not copies of the sign bit: 0x11223344
    // becomes 0x44332211.
    const auto u = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24));
}

std::int16_t daSwapInt16(std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    // The shift is done in int, so 0x1234 first gives 0x123412; the inner cast cuts it to 0x3412.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((u >> 8) | (u << 8)));
}

// The bytes are copied, not converted. A swapped float can be any bit pattern, even a NaN, so it
// is fit for arithmetic only in native byte order.
float daSwapFloat32(float value) {
    std::uint32_t u = 0;
    std::memcpy(&u, &value, 4);
    u = static_cast<std::uint32_t>(daSwapInt32(static_cast<std::int32_t>(u)));
    float out = 0;
    std::memcpy(&out, &u, 4);
    return out;
}

double daSwapFloat64(double value) {
    unsigned char b[8];
    std::memcpy(b, &value, 8);
    // Four exchanges reverse eight bytes; running on to eight would put them back.
    for (int i = 0; i < 4; ++i) std::swap(b[i], b[7 - i]);
    double out = 0;
    std::memcpy(&out, b, 8);
    return out;
}

/*
 * Reads numbers and words from fixed-width columns the way FORTRAN does, consuming a line from its
 * front. The mfGetFixedField functions take the next n columns, have the text converted by the
 * mfiReadFortran parsers, and cut those columns off only when the conversion succeeds, so calls
 * must follow the order of the fields in the record. The remaining functions report read errors,
 * compare a memory request with what is free, and test the orientation of the global grid's axes.
 */
#include "work/models/modflow/fortran/fixed_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "data/files/card_file.h"
#include "foundation/geom3d.h"
#include "data/grid/grid.h"
#include "foundation/messages.h"
#include "platform/system/process.h"

namespace {

// A line shorter than n columns gives what is left of it, possibly nothing, so numeric fields
// missing at the end of a record read as zero.
std::string fieldOf(const std::string& line, int n) {
    return line.substr(0, static_cast<std::size_t>(n) < line.size() ? static_cast<std::size_t>(n) : line.size());
}

void dropField(std::string& line, int n) { line.erase(0, static_cast<std::size_t>(n)); }

// On failure both the line and the value stay as they were, so the caller can still read the same
// columns another way.
bool readInteger(std::string& line, int n, int* value) {
    // A negative width would turn into a huge unsigned count in fieldOf and swallow the whole
    // line.
    if (n < 1) return false;
    long long v = 0;
    if (!mfiReadFortranInteger(fieldOf(line, n), &v)) return false;
    // The parser works in 64 bits; 3000000000 is refused here instead of wrapping to a negative
    // int.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    *value = static_cast<int>(v);
    dropField(line, n);
    return true;
}

bool readReal(std::string& line, int n, double* value) {
    if (n < 1) return false;
    double v = 0.0;
    // With 0 implied decimals, a field without a point is taken as written: "125" is 125.
    if (!mfiReadFortranReal(fieldOf(line, n), 0, &v)) return false;
    *value = v;
    dropField(line, n);
    return true;
}

// The field without its blanks, as FORTRAN ignores them. A model's arrays
// hold millions of fields of a few characters each: their text is held on
// the stack, and only a longer one goes to the heap.
class Packed {
public:
    explicit Packed(std::string_view field) {
        char* out = small_;
        // Packing can only shorten the text, so the length of the unpacked field is a sufficient
        // bound for either buffer.
        if (field.size() > sizeof small_) {
            large_.resize(field.size());
            out = large_.data();
        }
        for (char c : field)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out[size_++] = c;
        text_ = out;
    }
    // text_ may point into this object's own small_, so a copy would refer to the buffer of the
    // original. For the same reason a view must not outlive its Packed.
    Packed(const Packed&) = delete;
    Packed& operator=(const Packed&) = delete;
    std::string_view view() const { return std::string_view(text_, size_); }

private:
    char small_[64];
    std::string large_;
    const char* text_ = nullptr;
    std::size_t size_ = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The unit vector of an axis code; false for a code outside +-1..3.
bool axisVector(int code, double v[3]) {
    v[0] = v[1] = v[2] = 0.0;
    const int axis = code < 0 ? -code : code;
    if (axis < 1 || axis > 3) return false;
    v[axis - 1] = code < 0 ? -1.0 : 1.0;
    return true;
}

}  // namespace

// Blanks inside the field vanish too, so "1 2" reads as 12, and an all-blank field is 0.
bool mfiReadFortranInteger(std::string_view field, long long* value) {
    const Packed packed(field);
    const std::string_view text = packed.view();
    if (text.empty()) {
        *value = 0;
        return true;
    }
    std::size_t p = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') ++p;
    if (p == text.size()) {
        *value = 0;  // a lone sign reads as zero, as the FORTRAN runtime reads it
        return true;
    }
    unsigned long long magnitude = 0;
    const auto r = std::from_chars(text.data() + p, text.data() + text.size(), magnitude);
    // Conversion must reach the end of the text, which refuses "12.5" and "7A". A second sign, as
    // in "+-5", fails as well, because an unsigned conversion accepts none.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    if (magnitude > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
    *value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

// Rewrites the field as C number text and converts that. `decimals` counts only when the field has
// no point: "12345" with 2 becomes "12345e-2", or 123.45, while "123.45" is left alone.
bool mfiReadFortranReal(std::string_view field, int decimals, double* value) {
    const Packed packed(field);
    const std::string_view text = packed.view();
    // The number as a C text: the mantissa's sign, digits and point, "e" and
    // the exponent (at most 20 characters).
    char small[96];
    std::string large;
    char* number = small;
    // The 24 spare characters hold the "e", the exponent and the closing null that strtod needs.
    if (text.size() + 24 > sizeof small) {
        large.resize(text.size() + 24);
        number = large.data();
    }
    std::size_t length = 0;
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        if (text[p] == '-') number[length++] = '-';
        ++p;
    }
    bool point = false, digits = false;
    for (; p < text.size(); ++p) {
        if (isDigit(text[p])) {
            digits = true;
            number[length++] = text[p];
        } else if (text[p] == '.' && !point) {
            point = true;
            number[length++] = '.';
        } else {
            // A second point also ends the mantissa and is then refused as an exponent letter, so
            // "1.2.3" fails.
            break;
        }
    }
    long long exponent = 0;
    if (p < text.size()) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[p])));
        // The letter may be missing: "1.5-3" is 1.5e-3. In that case p stays on the sign, which is
        // looked at again below.
        if (c == 'E' || c == 'D' || c == 'Q') ++p;
        else if (c != '+' && c != '-') return false;
        std::size_t q = p;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
        if (q == text.size() || !digits) return false;
        for (std::size_t r = q; r < text.size(); ++r)
            if (!isDigit(text[r])) return false;
        // An exponent too long for any double still reads as 0 or overflows
        // below, not as a wrapped number.
        const std::string_view e(text.data() + q, std::min<std::size_t>(text.size() - q, 6));
        std::from_chars(e.data(), e.data() + e.size(), exponent);
        if (text[p] == '-') exponent = -exponent;
    }
    if (!digits) {
        *value = 0.0;  // blank, a lone sign or a lone point: zero
        return true;
    }
    if (!point) exponent -= decimals;
    number[length++] = 'e';
    length = static_cast<std::size_t>(std::to_chars(number + length, number + length + 21, exponent).ptr - number);
    number[length] = '\0';
    // from_chars rounds as strtod does; a number beyond the doubles' range,
    // which it leaves unread, is strtod's to answer (0 or a denormal for
    // one too small, an overflow for one too large).
    double v = 0.0;
    const auto r = std::from_chars(number, number + length, v);
    if (r.ec != std::errc() || r.ptr != number + length) {
        char* end = nullptr;
        v = std::strtod(number, &end);
        if (end != number + length) return false;
    }
    // Overflow comes back from strtod as infinity and is refused here; a number too small is
    // accepted as strtod gives it.
    if (!std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Changes a D to "e" only between a digit or point and a sign or digit: "1.5D+03" becomes
// "1.5e+03", while the D in "MODEL" stays. The loop bounds guarantee a neighbour on both sides.
void mfiNormalizeFortranExponent(std::string& text) {
    for (std::size_t n = 1; n + 1 < text.size(); ++n) {
        if (text[n] != 'D' && text[n] != 'd') continue;
        const unsigned char before = static_cast<unsigned char>(text[n - 1]);
        const char after = text[n + 1];
        if ((std::isdigit(before) || before == '.') &&
            (after == '+' || after == '-' || std::isdigit(static_cast<unsigned char>(after))))
            text[n] = 'e';
    }
}

bool mfGetFixedFieldInt(std::string& line, int n, std::int32_t* value) {
    int v = 0;
    if (!readInteger(line, n, &v)) return false;
    *value = v;
    return true;
}

// Keeps the low eight bits without a range check: 300 is stored as 44 and -1 as 255.
bool mfGetFixedFieldByte(std::string& line, int n, BYTE* value) {
    int v = 0;
    if (!readInteger(line, n, &v)) return false;
    *value = static_cast<BYTE>(static_cast<unsigned>(v) & 0xFFu);
    return true;
}

bool mfGetFixedFieldDouble(std::string& line, int n, double* value) { return readReal(line, n, value); }

bool mfGetFixedFieldFloat(std::string& line, int n, float* value) {
    double v = 0.0;
    if (!readReal(line, n, &v)) return false;
    *value = static_cast<float>(v);
    return true;
}

// Takes one token from the n columns, yet removes all n from the line, so the next field starts at
// its own column.
bool mfGetFixedFieldString(std::string& line, int n, std::string* value) {
    if (n < 1) return false;
    const std::string field = fieldOf(line, n);
    const char* cursor = field.c_str();
    std::string token;
    if (!daGetToken(cursor, token)) return false;
    *value = token;
    dropField(line, n);
    return true;
}

void mfReportReadError(const char* path, int line, const char* message) {
    std::string name = path ? path : "";
    daExtractFileName(name);
    std::string text;
    // A negative line number stands for a premature end of file; a null message selects the
    // general wording.
    if (line < 0)
        text = message ? gnFormatText("Error reading %s. Premature end of file. %s", name.c_str(), message)
                       : gnFormatText("Error reading %s. Premature end of file. Module data may not be complete.",
                                      name.c_str());
    else
        text = message ? gnFormatText("Error reading %s at line %d. %s", name.c_str(), line, message)
                       : gnFormatText("Error reading %s at line %d. Reading terminated.", name.c_str(), line);
    tkBeep();
    gnMessage(mkStop, text.c_str());
}

bool mfiMemoryFits(const char* path, int line, double bytes) {
    const long long available = platformAvailableMemory();
    // A negative amount means the free memory is unknown, and the request is let through.
    if (available < 0 || bytes <= static_cast<double>(available)) return true;
    constexpr double kMiB = 1024.0 * 1024.0;
    // Rounding the request up and the free amount down keeps the two figures apart: 100.4 against
    // 100.2 shows as 101 and 100.
    const std::string text = gnFormatText("The file asks for about %.0f MB of memory and %.0f MB are free.",
                                          std::ceil(bytes / kMiB), std::floor(static_cast<double>(available) / kMiB));
    mfReportReadError(path, line, text.c_str());
    return false;
}

// True when j cross i equals k: codes i = 1, j = -2, k = 3 pass, and i = 1, j = 2 needs k = -3.
// Two codes on the same axis give a zero product and fail.
bool mfCheckIJKOrientation() {
    double i[3], j[3], k[3];
    if (!axisVector(gd3DGrid.codeI, i) || !axisVector(gd3DGrid.codeJ, j) || !axisVector(gd3DGrid.codeK, k))
        return false;
    Mpoint3 product{};
    gmComputeCrossProduct(j[0], j[1], j[2], i[0], i[1], i[2], &product);
    // Exact comparison works because every component is 0, 1 or -1.
    return product.x == k[0] && product.y == k[1] && product.z == k[2];
}

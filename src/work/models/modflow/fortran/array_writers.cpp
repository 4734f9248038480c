#include "work/models/modflow/fortran/array_writers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/models/modflow/cell_data.h"
#include "work/models/modflow/fortran/layer_values.h"

namespace {

// Room for any double in fixed notation with 15 decimals.
constexpr int kDigitsRoom = 400;

// x in fixed notation with `decimals` decimals, as "%.*f" prints it.
std::string_view fixedText(double x, int decimals, char (&buffer)[kDigitsRoom]) {
    const auto r = std::to_chars(buffer, buffer + kDigitsRoom, x, std::chars_format::fixed, decimals);
    return std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer));
}

// x in exponent notation with `decimals` decimals and an exponent of a
// sign and three digits ("1.50e+003"), the form FORTRAN programs write.
std::string_view exponentText(double x, int decimals, char (&buffer)[kDigitsRoom]) {
    if (std::fabs(x) > 1.7e308) {
        // Rounding up would print a number past the largest double, which
        // reads as an overflow: cut the mantissa instead.
        const double scale = std::pow(10.0, decimals);
        const double mantissa = std::trunc(x / 1e308 * scale) / scale;
        const auto r = std::to_chars(buffer, buffer + kDigitsRoom - 8, mantissa, std::chars_format::fixed, decimals);
        std::memcpy(r.ptr, "e+308", 5);
        return std::string_view(buffer, static_cast<std::size_t>(r.ptr + 5 - buffer));
    }
    const auto r = std::to_chars(buffer, buffer + kDigitsRoom - 8, x, std::chars_format::scientific, decimals);
    char* end = r.ptr;
    char* e = std::find(buffer, end, 'e');
    if (e == end || e + 2 > end) return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
    const char sign = e[1];
    int exponent = 0;
    std::from_chars(e + 2, end, exponent);
    e[1] = sign;
    e[2] = static_cast<char>('0' + exponent / 100 % 10);
    e[3] = static_cast<char>('0' + exponent / 10 % 10);
    e[4] = static_cast<char>('0' + exponent % 10);
    return std::string_view(buffer, static_cast<std::size_t>(e + 5 - buffer));
}

// The field of width w made of an optional blank and the number
// right-aligned in the rest; false when it does not fit or would carry no
// point, "e" or "E" (a field of digits alone gets its point in place of a
// leading blank, so MODFLOW does not imply decimals).
bool place(std::string_view number, int w, bool blankFirst, std::string* field) {
    const std::size_t width = static_cast<std::size_t>(w);
    const std::size_t room = width - (blankFirst ? 1 : 0);
    if (number.size() > room) return false;
    field->assign(width - number.size(), ' ');
    field->append(number);
    if (number.find_first_of(".eE") != std::string_view::npos) return true;
    if ((*field)[0] != ' ') return false;
    field->erase(0, 1);
    field->push_back('.');
    return true;
}

struct Choice {
    bool exponent;
    int decimals;
    bool blankFirst;
};

// Forms the chosen field; when it does not fit (its rounding carried into
// a new digit, or the point would be lost) tries fewer decimals, then the
// exponent form, so every field is w wide and keeps its sign.
void formField(double x, int w, Choice c, std::string* field) {
    char buffer[kDigitsRoom];
    if (!c.exponent) {
        for (int d = c.decimals; d >= 0; --d)
            if (place(fixedText(x, d, buffer), w, c.blankFirst, field)) return;
        c.exponent = true;
        c.decimals = w - (x < 0 ? 8 : 7) - (c.blankFirst ? 1 : 0);
    }
    for (int d = std::max(c.decimals, 0); d >= 0; --d)
        if (place(exponentText(x, d, buffer), w, c.blankFirst, field)) return;
    if (c.blankFirst && place(exponentText(x, 0, buffer), w, false, field)) return;
    // Nothing fits: FORTRAN's own mark of an overflowed field.
    field->assign(static_cast<std::size_t>(w), '*');
}

// The characters before the point of x in "%.15f", and the digits after it
// without trailing zeros.
void fixedShape(double x, int* before, int* after) {
    char buffer[kDigitsRoom];
    const std::string_view text = fixedText(x, 15, buffer);
    const std::size_t point = text.find('.');
    *before = static_cast<int>(point == std::string_view::npos ? text.size() : point);
    std::size_t last = text.size();
    while (last > point + 1 && text[last - 1] == '0') --last;
    *after = point == std::string_view::npos ? 0 : static_cast<int>(last - point - 1);
}

Choice givenChoice(double x, int w, int d) {
    if (x == 0.0) return {false, d, false};
    const double magnitude = std::fabs(x);
    if (magnitude < 1e-14) {
        if (w - d < 9) d = w - 9;
        return {true, d, x < 0};
    }
    int n = 0, f = 0;
    fixedShape(x, &n, &f);
    if (n + d + 1 >= w || (magnitude < 1.0 && f > d)) {
        if (w - d < 9) d = w - 9;
        d = std::min(d, x < 0 ? w - 8 : w - 7);
        return {true, d, x < 0};
    }
    return {false, d, x < 0};
}

// ---- The most digits a width holds --------------------------------------------------------

// What a FORTRAN read of the field gives; infinite when it overflows or is
// no number.
double fieldValue(const std::string& field) {
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    return end == field.c_str() ? HUGE_VAL : v;
}

// A number text of to_chars in the form FORTRAN input takes: a point in
// every mantissa, "E" and the exponent without "+" or leading zeros.
// A mantissa of one digit gets ".0" when `zeroDecimal` ("1.0E-6", "4.0"),
// else the point alone ("2.E-8": no digit it does not hold).
std::string fortranForm(std::string text, bool zeroDecimal = false) {
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') == std::string::npos) mantissa += zeroDecimal ? ".0" : ".";
    if (e == std::string::npos) return mantissa;
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    return mantissa + "E" + std::to_string(exponent);
}

// x in fixed notation with the most decimals that fit w columns; without
// the "0" before the point when `bareZero` and |x| < 1. Empty when no form
// fits.
std::string widestFixed(double x, int w, bool bareZero) {
    char buffer[kDigitsRoom];
    // From the decimals that fit beside the whole part rounded (which may
    // have carried into a digit that the unrounded number lacks) downward.
    const int whole = static_cast<int>(fixedText(x, 0, buffer).size()) - (bareZero ? 1 : 0);
    for (int d = std::clamp(w - whole, 0, 17); d >= 0; --d) {
        std::string text(fixedText(x, d, buffer));
        if (bareZero) {
            const std::size_t zero = text[0] == '-' ? 1 : 0;
            if (text.size() > zero + 1 && text[zero] == '0' && text[zero + 1] == '.') text.erase(zero, 1);
            else return std::string();
        }
        if (text.find('.') == std::string::npos) text.push_back('.');
        if (static_cast<int>(text.size()) <= w) return text;
    }
    return std::string();
}

// x as mantissa and exponent with the most mantissa digits that fit w
// columns: "2.34568E-8", "-1.2346E12": the exponent without "+" or
// leading zeros, the mantissa always with its point (a field without one
// would take the decimals of the reading format). A mantissa whose rounding
// would pass the largest double is cut instead. Empty when no form fits.
std::string widestExponent(double x, int w) {
    char buffer[kDigitsRoom];
    // Sign, digit, point, "E", the exponent's sign and digits.
    const double magnitude = std::fabs(x);
    const int exponent = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
    const int exponentWidth = (exponent < 0 ? 1 : 0) + (std::abs(exponent) >= 100 ? 3 : std::abs(exponent) >= 10 ? 2 : 1);
    const int fixedPart = (x < 0 ? 1 : 0) + 3 + exponentWidth;
    for (int d = std::clamp(w - fixedPart + 1, 0, 17); d >= 0; --d) {
        auto r = std::to_chars(buffer, buffer + kDigitsRoom, x, std::chars_format::scientific, d);
        std::string text(buffer, r.ptr);
        if (std::isinf(fieldValue(text))) {
            // Cut: the digits of the exact value, not rounded up.
            r = std::to_chars(buffer, buffer + kDigitsRoom, x, std::chars_format::scientific, 17);
            std::string exact(buffer, r.ptr);
            const std::size_t e = exact.find('e');
            const std::size_t keep = (exact[0] == '-' ? 2 : 1) + (d > 0 ? 1 + static_cast<std::size_t>(d) : 0);
            text = exact.substr(0, keep) + exact.substr(e);
        }
        const std::string field = fortranForm(text);
        if (static_cast<int>(field.size()) <= w) return field;
    }
    return std::string();
}

// The shortest text that reads back as x exactly; for a value that is a
// single-precision number (what the FORTRAN programs hold, and what a
// field read into one gives), the shortest that reads back as that
// single. Empty when it does not fit w columns.
std::string shortestExact(double x, int w) {
    char buffer[kDigitsRoom];
    auto r = std::to_chars(buffer, buffer + kDigitsRoom, x);
    std::string text = fortranForm(std::string(buffer, r.ptr), true);
    if (static_cast<int>(text.size()) <= w) return text;
    const float single = static_cast<float>(x);
    if (static_cast<double>(single) != x) return std::string();
    r = std::to_chars(buffer, buffer + kDigitsRoom, single);
    text = fortranForm(std::string(buffer, r.ptr), true);
    return static_cast<int>(text.size()) <= w ? text : std::string();
}

// The candidate that reads back nearest x: the preferred form when none is
// nearer, then the fixed forms before the exponent form.
std::string nearest(double x, const std::vector<std::string>& forms) {
    std::string best;
    double error = HUGE_VAL;
    for (const std::string& f : forms) {
        if (f.empty()) continue;
        const double e = std::fabs(fieldValue(f) - x);
        if (best.empty() || e < error) {
            best = f;
            error = e;
        }
    }
    return best;
}

}  // namespace

void mfFormatFortranReal(double x, char* out, int w, int d) {
    if (w < 1) {
        if (out) *out = '\0';
        return;
    }
    std::string field;
    if (std::isnan(x) || std::isinf(x)) {
        const std::string_view text = std::isnan(x) ? "NaN" : x < 0 ? "-Inf" : "Inf";
        field.assign(static_cast<std::size_t>(w), ' ');
        if (text.size() <= field.size()) field.replace(field.size() - text.size(), text.size(), text);
        else field.assign(static_cast<std::size_t>(w), '*');
    } else if (x == 0.0) {
        formField(x, w, d < 0 ? Choice{false, 1, false} : Choice{false, d, false}, &field);
    } else {
        // The form asked for (the given decimals, or fixed notation) is kept
        // whenever no other form of the same width reads back nearer.
        std::string preferred;
        if (d >= 0) formField(x, w, givenChoice(x, w, d), &preferred);
        else preferred = shortestExact(x, w);
        if (preferred.find('*') != std::string::npos) preferred.clear();
        const std::size_t first = preferred.find_first_not_of(' ');
        if (first != std::string::npos) preferred.erase(0, first);
        // A form that reads back as x exactly has no rival.
        const bool exact = !preferred.empty() && fieldValue(preferred) == x;
        const std::string number =
            (d < 0 && !preferred.empty()) || exact
                ? preferred
                : nearest(x, {preferred, widestFixed(x, w, false), widestFixed(x, w, true), widestExponent(x, w)});
        if (number.empty()) {
            field.assign(static_cast<std::size_t>(w), '*');  // FORTRAN's own mark of an overflowed field
        } else {
            field.assign(static_cast<std::size_t>(w) - number.size(), ' ');
            field += number;
        }
    }
    std::memcpy(out, field.data(), field.size());
    out[field.size()] = '\0';
}

bool mfIs1DArrayConstant(const double* values, int count) {
    if (!values || count < 1) return true;
    const double tolerance = std::fabs(values[0]) * 1e-6;
    for (int n = 1; n < count; ++n)
        if (!(std::fabs(values[n] - values[0]) <= tolerance)) return false;
    return true;
}

bool mfIs2DArrayConstant(const DoubleMatrix2D& values, int ni, int nj) {
    if (!values || ni < 1 || nj < 1) return true;
    const double first = values[values.lo()][values[values.lo()].lo()];
    for (int r = 0; r < nj; ++r) {
        const DoubleVector& row = values[values.lo() + r];
        for (int c = 0; c < ni; ++c)
            if (row[row.lo() + c] != first) return false;
    }
    return true;
}

namespace {

void appendField(std::string& out, double x, int w, int d) {
    char field[64];
    mfFormatFortranReal(x, field, w, d);
    out.append(field, static_cast<std::size_t>(w));  // always exactly w wide
}

void appendInt(std::string& out, long long v, int width) {
    char digits[32];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    const int n = static_cast<int>(r.ptr - digits);
    if (n < width) out.append(static_cast<std::size_t>(width - n), ' ');
    out.append(digits, r.ptr);
}

void appendRight(std::string& out, const std::string& text, int width) {
    if (static_cast<int>(text.size()) < width) out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

bool flush(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace

bool mfWrite2DFloatArray(std::FILE* file, ArrayControl* ac, int code, int k, int unit) {
    if (!file || !ac) return false;
    MfLayerValues layer(ac, code, k);
    int ni = 0, nj = 0;
    if (!layer.shape(&ni, &nj)) return false;
    std::string out;
    if (mfIs2DArrayConstant(ac->values, ni, nj)) {
        appendInt(out, 0, 10);
        appendField(out, layer.at(1, 1) * ac->cnstnt, 10, -1);
        out += '\n';
        return flush(file, out);
    }
    const int p = std::min(nj, 10);
    appendInt(out, unit, 10);
    appendField(out, ac->cnstnt, 10, -1);
    appendRight(out, "(" + std::to_string(p) + "G15.6)", 20);
    appendInt(out, ac->iprn, 10);
    out += '\n';
    out.reserve(out.size() + static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj) * 15 + 2 * ni);
    for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j) {
            appendField(out, layer.at(i, j), 15, 6);
            if (j % p == 0 || j == nj) out += '\n';
        }
    return flush(file, out);
}

bool mfWrite2DIntArray(std::FILE* file, ArrayControl* ac, int code, int k, int unit) {
    if (!file || !ac) return false;
    MfLayerValues layer(ac, code, k);
    int ni = 0, nj = 0;
    if (!layer.shape(&ni, &nj)) return false;
    std::string out;
    if (mfIs2DArrayConstant(ac->values, ni, nj)) {
        appendInt(out, 0, 10);
        appendInt(out, mfTruncateToInt(layer.at(1, 1) * ac->cnstnt), 10);
        out += '\n';
        return flush(file, out);
    }
    // The width the widest value needs, so no value runs into the next.
    int width = 3;
    for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j) {
            const long long v = mfTruncateToInt(layer.at(i, j));
            width = std::max(width, static_cast<int>(std::to_string(v).size()));
        }
    const int p = std::min(nj, 80);
    appendInt(out, unit, 10);
    appendInt(out, mfTruncateToInt(ac->cnstnt), 10);
    appendRight(out, "(" + std::to_string(p) + "I" + std::to_string(width) + ")", 20);
    appendInt(out, ac->iprn, 10);
    out += '\n';
    for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j) {
            appendInt(out, mfTruncateToInt(layer.at(i, j)), width);
            if (j % p == 0 || j == nj) out += '\n';
        }
    return flush(file, out);
}

std::string mfGetPrintFormatString(int code, int kind) {
    if (kind == 3 || kind == 5 || kind == 10) {
        static const char* const integers[] = {"10I11", "60I1", "40I2", "30I3", "25I4", "20I5"};
        return code >= 0 && code <= 5 ? integers[code] : "10I11";
    }
    static const char* const reals[] = {"10G11.4", "11G10.3", "9G13.6", "15F7.1", "15F7.2", "15F7.3", "15F7.4",
                                        "20F5.0",  "20F5.1",  "20F5.2", "20F5.3", "20F5.4", "10G11.4"};
    const int a = code < 0 ? -code : code;
    return a <= 12 ? reals[a] : "";
}

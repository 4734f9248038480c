#include "work/models/modflow/fortran/array_writers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "data/models/modflow/cell_data.h"
#include "work/models/modflow/fortran/decimal_text.h"
#include "work/models/modflow/fortran/layer_values.h"

namespace {

// Room for any double in fixed notation with 15 decimals.
constexpr int kDigitsRoom = 400;

// A number text held in place: a layer writes millions of fields, and
// none of them may cost a trip to the heap. What does not fit is cut, which
// no double's text of the forms below comes near.
class NumberText {
public:
    std::string_view view() const { return std::string_view(chars_, size_); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char operator[](std::size_t i) const { return chars_[i]; }
    void clear() { size_ = 0; }
    void assign(std::string_view text) {
        size_ = 0;
        append(text);
    }
    void append(std::string_view text) {
        const std::size_t n = std::min(text.size(), kRoom - size_);
        std::memcpy(chars_ + size_, text.data(), n);
        size_ += n;
    }
    void push(char c) {
        if (size_ < kRoom) chars_[size_++] = c;
    }
    void erase(std::size_t at) {
        std::memmove(chars_ + at, chars_ + at + 1, size_ - at - 1);
        --size_;
    }

private:
    static constexpr std::size_t kRoom = kDigitsRoom + 16;
    char chars_[kRoom];
    std::size_t size_ = 0;
};

// x in fixed notation with `decimals` decimals, as "%.*f" prints it.
std::string_view fixedText(double x, int decimals, char (&buffer)[kDigitsRoom]) {
    if (const std::size_t n = mfiExactFixed(x, decimals, buffer, kDigitsRoom)) return std::string_view(buffer, n);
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

// Whether the text holds one of the characters. For a field's few
// characters a plain loop: find_first_of searches the set once for every
// character of the text.
bool holdsAny(std::string_view text, std::string_view set) {
    for (char c : text)
        for (char s : set)
            if (c == s) return true;
    return false;
}

// The number as it stands in a field of width w made of an optional blank
// and the number right-aligned in the rest (the blanks before it left
// out), the text at most `room` columns (w, or w - 1 where the field's
// first column stays blank); false when it does not fit or would carry no
// point, "e" or "E" (a field of digits alone gets its point in place of a
// leading blank, so MODFLOW does not imply decimals).
bool place(std::string_view number, int w, bool blankFirst, int room, NumberText* field) {
    const std::size_t fit = static_cast<std::size_t>(std::min(w - (blankFirst ? 1 : 0), room));
    if (number.size() > fit) return false;
    field->assign(number);
    if (holdsAny(number, ".eE")) return true;
    // No blank before it to give up for the point.
    if (number.size() + 1 > static_cast<std::size_t>(room)) return false;
    field->push('.');
    return true;
}

struct Choice {
    bool exponent;
    int decimals;
    bool blankFirst;
};

// Forms the chosen field in `room` columns of the w; when it does not fit
// (its rounding carried into a new digit, or the point would be lost)
// tries fewer decimals, then the exponent form, so every field is w wide
// and keeps its sign. False when nothing fits.
bool formField(double x, int w, Choice c, int room, NumberText* field) {
    char buffer[kDigitsRoom];
    if (!c.exponent) {
        for (int d = c.decimals; d >= 0; --d)
            if (place(fixedText(x, d, buffer), w, c.blankFirst, room, field)) return true;
        c.exponent = true;
        c.decimals = room - (x < 0 ? 8 : 7) - (c.blankFirst && room == w ? 1 : 0);
    }
    for (int d = std::max(c.decimals, 0); d >= 0; --d)
        if (place(exponentText(x, d, buffer), w, c.blankFirst, room, field)) return true;
    return c.blankFirst && place(exponentText(x, 0, buffer), w, false, room, field);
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

// The characters before the point of x in "%.15f" without printing it,
// for 1 <= |x| < 1e15: the sign and the digits of the whole part, unless
// rounding may carry the whole part into a new digit (it is one below a
// power of ten). The decimals count only below 1. False when not known so.
bool wholeColumns(double x, int* before) {
    const double magnitude = std::fabs(x);
    if (!(magnitude >= 1.0 && magnitude < 1e15)) return false;
    std::uint64_t whole = static_cast<std::uint64_t>(magnitude);
    int digits = 0;
    bool allNines = true;
    for (; whole > 0; whole /= 10, ++digits) allNines = allNines && whole % 10 == 9;
    if (allNines) return false;
    *before = (x < 0 ? 1 : 0) + digits;
    return true;
}

Choice givenChoice(double x, int w, int d) {
    if (x == 0.0) return {false, d, false};
    const double magnitude = std::fabs(x);
    if (magnitude < 1e-14) {
        if (w - d < 9) d = w - 9;
        return {true, d, x < 0};
    }
    int n = 0, f = 0;
    if (!wholeColumns(x, &n)) fixedShape(x, &n, &f);
    if (n + d + 1 >= w || (magnitude < 1.0 && f > d)) {
        if (w - d < 9) d = w - 9;
        d = std::min(d, x < 0 ? w - 8 : w - 7);
        return {true, d, x < 0};
    }
    return {false, d, x < 0};
}

// ---- The most digits a width holds --------------------------------------------------------

// What a FORTRAN read of the field gives (strtod's value, correctly
// rounded); infinite when it overflows or is no number. The texts here are
// plain decimal numbers, which from_chars reads alike and much faster;
// whatever it does not take whole goes to strtod.
double fieldValue(std::string_view field) {
    double v = 0.0;
    if (mfiPlainDecimalValue(field, &v)) return v;
    const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
    if (r.ec == std::errc() && r.ptr == field.data() + field.size()) return v;
    char text[kDigitsRoom + 1];
    const std::size_t n = std::min<std::size_t>(field.size(), kDigitsRoom);
    std::memcpy(text, field.data(), n);
    text[n] = '\0';
    char* end = nullptr;
    v = std::strtod(text, &end);
    return end == text ? HUGE_VAL : v;
}

// A number text of to_chars in the form FORTRAN input takes: a point in
// every mantissa, "E" and the exponent without "+" or leading zeros.
// A mantissa of one digit gets ".0" when `zeroDecimal` ("1.0E-6", "4.0"),
// else the point alone ("2.E-8": no digit it does not hold).
void fortranForm(std::string_view text, bool zeroDecimal, NumberText* out) {
    const std::size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    out->assign(mantissa);
    if (mantissa.find('.') == std::string_view::npos) out->append(zeroDecimal ? ".0" : ".");
    if (e == std::string_view::npos) return;
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, exponent);
    out->push('E');
    out->append(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
}

// True for the text of a whole power of ten above 1: "10", "-1000".
bool isPowerOfTen(std::string_view text) {
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    return text.size() >= 2 && text[0] == '1' && text.find_first_not_of('0', 1) == std::string_view::npos;
}

// The columns of a decimal exponent as FORTRAN input takes it: "-5", "12".
int exponentColumns(int exponent) {
    const int magnitude = std::abs(exponent);
    return (exponent < 0 ? 1 : 0) + (magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1);
}

// x in fixed notation with the most decimals that fit w columns; without
// the "0" before the point when `bareZero` and |x| < 1. False when no form
// fits.
bool widestFixed(double x, int w, bool bareZero, NumberText* out) {
    out->clear();
    // Every fixed text of a number of 1 or more starts with a digit not 0.
    if (bareZero && std::fabs(x) >= 1.0) return false;
    char buffer[kDigitsRoom];
    // From the decimals that fit beside the whole part rounded (which may
    // have carried into a digit that the unrounded number lacks) downward.
    const std::string_view wholeText = fixedText(x, 0, buffer);
    const int whole = static_cast<int>(wholeText.size()) - (bareZero ? 1 : 0);
    int top = std::clamp(w - whole, 0, 17);
    // With w - whole decimals the text is a column too wide, unless the
    // whole number carried into a new digit that the text with decimals
    // lacks ("100" of 99.96): a try spared for every other number.
    if (!bareZero && top == w - whole && !isPowerOfTen(wholeText)) --top;
    for (int d = top; d >= 0; --d) {
        out->assign(fixedText(x, d, buffer));
        if (bareZero) {
            const std::size_t zero = (*out)[0] == '-' ? 1 : 0;
            if (out->size() > zero + 1 && (*out)[zero] == '0' && (*out)[zero + 1] == '.') {
                out->erase(zero);
            } else {
                out->clear();
                return false;
            }
        }
        if (out->view().find('.') == std::string_view::npos) out->push('.');
        if (static_cast<int>(out->size()) <= w) return true;
    }
    out->clear();
    return false;
}

// x as mantissa and exponent with the most mantissa digits that fit w
// columns: "2.34568E-8", "-1.2346E12": the exponent without "+" or
// leading zeros, the mantissa always with its point (a field without one
// would take the decimals of the reading format). A mantissa whose rounding
// would pass the largest double is cut instead. False when no form fits.
bool widestExponent(double x, int w, NumberText* out) {
    char buffer[kDigitsRoom];
    // Sign, digit, point, "E", the exponent's sign and digits.
    const double magnitude = std::fabs(x);
    const int exponent = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
    const int exponentWidth = exponentColumns(exponent);
    const int fixedPart = (x < 0 ? 1 : 0) + 3 + exponentWidth;
    int top = std::clamp(w - fixedPart + 1, 0, 17);
    // The first try is a column too wide unless the exponent printed is
    // narrower than the one estimated. The printed one is at most one below
    // the estimate (the logarithm's last bit) and two above it (that bit and
    // a rounding carry); where no exponent in that span is narrower, the try
    // is spared.
    if (top == w - fixedPart + 1 && magnitude > 0 && magnitude < 1e307) {
        bool narrower = false;
        for (int e = exponent - 1; e <= exponent + 2; ++e) narrower = narrower || exponentColumns(e) < exponentWidth;
        if (!narrower) --top;
    }
    for (int d = top; d >= 0; --d) {
        auto r = std::to_chars(buffer, buffer + kDigitsRoom, x, std::chars_format::scientific, d);
        NumberText text;
        text.assign(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
        // Only a number within a rounding of the largest double can round
        // up past it.
        if (magnitude >= 1e307 && std::isinf(fieldValue(text.view()))) {
            // Cut: the digits of the exact value, not rounded up.
            r = std::to_chars(buffer, buffer + kDigitsRoom, x, std::chars_format::scientific, 17);
            const std::string_view exact(buffer, static_cast<std::size_t>(r.ptr - buffer));
            const std::size_t e = exact.find('e');
            const std::size_t keep = (exact[0] == '-' ? 2 : 1) + (d > 0 ? 1 + static_cast<std::size_t>(d) : 0);
            text.assign(exact.substr(0, keep));
            text.append(exact.substr(e));
        }
        fortranForm(text.view(), false, out);
        if (static_cast<int>(out->size()) <= w) return true;
    }
    out->clear();
    return false;
}

// The shortest text that reads back as x exactly; for a value that is a
// single-precision number (what the FORTRAN programs hold, and what a
// field read into one gives), the shortest that reads back as that
// single. False when it does not fit w columns.
bool shortestExact(double x, int w, NumberText* out) {
    char buffer[kDigitsRoom];
    auto r = std::to_chars(buffer, buffer + kDigitsRoom, x);
    fortranForm(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)), true, out);
    if (static_cast<int>(out->size()) <= w) return true;
    out->clear();
    const float single = static_cast<float>(x);
    if (static_cast<double>(single) != x) return false;
    r = std::to_chars(buffer, buffer + kDigitsRoom, single);
    fortranForm(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)), true, out);
    if (static_cast<int>(out->size()) <= w) return true;
    out->clear();
    return false;
}

// w characters at `out`: the text right-aligned, or all '*' (FORTRAN's own
// mark of an overflowed field) when it is empty or does not fit.
void putField(std::string_view text, int w, char* out) {
    const std::size_t width = static_cast<std::size_t>(w);
    if (text.empty() || text.size() > width) {
        std::memset(out, '*', width);
    } else {
        std::memset(out, ' ', width - text.size());
        std::memcpy(out + width - text.size(), text.data(), text.size());
    }
    out[width] = '\0';
}

// For checks: off, every field weighs all its candidate forms.
bool mfiNearestShortcut = true;

// Whether the preferred field, a fixed form that reads back as `value`
// near x but not x, is sure to be the nearest of the forms of w columns,
// so that they need not be made. Every candidate is x rounded correctly
// onto a grid of powers of ten: the widest fixed form (at most as many
// decimals as the width leaves beside the whole part), the bare one, and
// the exponent form (its mantissa at most as long as the width leaves). x
// lies within eta of the preferred decimal, the sum of its distance to the
// value read back and an ulp. When eta is below a quarter of the finest
// candidate grid and of the preferred one, a finer grid rounds x onto the
// preferred decimal itself (a tie, which the preferred wins), and a
// coarser one onto another point at least a preferred step away, which
// reads back farther. Values worked out as sums of decimals (1 + 0.37)
// often lie a unit in the last place off their decimal: for them the three
// candidates, each written out and read back, were most of the writing.
bool preferredIsNearest(double x, double value, std::string_view preferred, int w) {
    const double magnitude = std::fabs(x);
    if (!(magnitude > 1e-290 && magnitude < 1e290)) return false;
    if (holdsAny(preferred, "eE")) return false;
    const std::size_t point = preferred.find('.');
    if (point == std::string_view::npos) return false;
    const int preferredDecimals = static_cast<int>(preferred.size() - point - 1);
    // The whole part's columns, at least: its digits and sign.
    int whole = x < 0 ? 1 : 0;
    const double part = std::trunc(magnitude);
    int digits = 1;
    if (part >= 1e22)
        digits = static_cast<int>(std::floor(std::log10(part))) + 1;
    else
        while (part >= mfiPowerOfTen(digits)) ++digits;
    whole += digits;
    const int fixedDecimals = std::min(17, w - whole + 1);
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    const int exponentDecimals = std::min(17, w - ((x < 0 ? 1 : 0) + 3 + exponentColumns(exponent)) + 1);
    // Exponents as printed lie at least one below the estimate.
    const double finest = std::min(mfiPowerOfTen(-std::max(fixedDecimals, 0)),
                                   mfiPowerOfTen(exponent - 1 - std::max(exponentDecimals, 0)));
    const double eta = std::fabs(x - value) + magnitude * 2.3e-16;
    return eta < 0.25 * std::min(finest, mfiPowerOfTen(-preferredDecimals));
}

// The field of w columns whose text takes at most `room` of them (w, or
// w - 1 to keep the first blank).
void formatReal(double x, char* out, int w, int d, int room) {
    if (w < 1) {
        if (out) *out = '\0';
        return;
    }
    if (std::isnan(x) || std::isinf(x)) {
        putField(std::isnan(x) ? "NaN" : x < 0 ? "-Inf" : "Inf", w, out);
        return;
    }
    NumberText preferred;
    if (x == 0.0) {
        if (!formField(x, w, d < 0 ? Choice{false, 1, false} : Choice{false, d, false}, room, &preferred))
            preferred.clear();
        putField(preferred.view(), w, out);
        return;
    }
    // The form asked for (the given decimals, or fixed notation) is kept
    // whenever no other form of the same width reads back nearer. Whether
    // the given decimals stand in fixed notation is decided on the whole
    // width: a form that leaves a blank there is the same either way.
    if (d >= 0) {
        if (!formField(x, w, givenChoice(x, w, d), room, &preferred)) preferred.clear();
    } else {
        shortestExact(x, room, &preferred);
    }
    // Without given decimals the shortest exact text is the field whenever
    // it fits; else the nearest of the widest forms.
    if (d < 0 && !preferred.empty()) {
        putField(preferred.view(), w, out);
        return;
    }
    const double preferredValue = preferred.empty() ? 0.0 : fieldValue(preferred.view());
    // A form that reads back as x exactly has no rival; nor has one so
    // near x that every other form rounds onto it or farther.
    if (!preferred.empty() &&
        (preferredValue == x || (mfiNearestShortcut && preferredIsNearest(x, preferredValue, preferred.view(), room)))) {
        putField(preferred.view(), w, out);
        return;
    }
    // The candidate that reads back nearest x: the preferred form when none
    // is nearer, then the fixed forms before the exponent form.
    NumberText fixed, bare, exponent;
    widestFixed(x, room, false, &fixed);
    widestFixed(x, room, true, &bare);
    widestExponent(x, room, &exponent);
    const NumberText* best = nullptr;
    double error = HUGE_VAL;
    for (const NumberText* f : {&preferred, &fixed, &bare, &exponent}) {
        if (f->empty()) continue;
        const double e = std::fabs((f == &preferred ? preferredValue : fieldValue(f->view())) - x);
        if (!best || e < error) {
            best = f;
            error = e;
        }
    }
    putField(best ? best->view() : std::string_view(), w, out);
}

}  // namespace

void mfiUseNearestShortcut(bool on) { mfiNearestShortcut = on; }

void mfFormatFortranReal(double x, char* out, int w, int d) { formatReal(x, out, w, d, w); }

void mfFormatFortranField(double x, char* out, int w, int d) { formatReal(x, out, w, d, w > 1 ? w - 1 : w); }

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

// The field formed straight in the text (it is always exactly w wide; the
// terminating zero it gets is dropped again).
void appendField(std::string& out, double x, int w, int d) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(w) + 1);
    mfFormatFortranField(x, out.data() + at, w, d);
    out.resize(at + static_cast<std::size_t>(w));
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
    // The width the widest value needs and a blank, so no value runs into
    // the next.
    int width = 3;
    for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j) {
            const long long v = mfTruncateToInt(layer.at(i, j));
            width = std::max(width, static_cast<int>(std::to_string(v).size()) + 1);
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

// Values for any key of the registry: a test value that differs from the
// default and lies in the accepted range, a second one that differs from
// the first, and the comparison of what a key's variable holds.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "foundation/settings_registry.h"
#include "foundation/font_record.h"

namespace keyvalues {

inline bool isKey(const StKey& k) { return k.kind != stkAction && k.kind != stkSetInt; }

inline double upper(const StKey& k) {
    switch (k.check) {
    case stcRange:
        return k.hi;
    case stcRangeToInt:
        return *k.hiRef;
    default:
        return 1e30;
    }
}

inline double lower(const StKey& k) {
    switch (k.check) {
    case stcNone:
        return -1e30;
    case stcAbove:
        return k.lo + 0.5;
    default:
        return k.lo;
    }
}

// A number in range, different from the default and, where possible, from
// the out-of-range value, so that a wrongly applied range shows.
inline double testNumber(const StKey& k) {
    const bool integral = k.kind == stkInt || k.kind == stkBool || k.kind == stkStockFont;
    if (k.kind == stkBool) return k.def != 0 ? 0 : 1;
    if (k.kind == stkStockFont) return k.def == 2 ? 0 : 2;
    const double lo = lower(k), hi = upper(k);
    const double step = integral ? 1.0 : 0.25;
    for (double v : {k.def + 3 * step, k.def + step, lo + step, lo, hi - step, hi}) {
        if (v < lo || v > hi || v == k.def) continue;
        if (k.check != stcNone && v == k.fallback && v != hi) continue;
        return v;
    }
    return lo;
}

inline double otherNumber(const StKey& k, double test) {
    if (k.kind == stkBool) return test != 0 ? 0 : 1;
    if (k.kind == stkStockFont) return test == 1 ? 2 : 1;
    const double step = k.kind == stkInt ? 1.0 : 0.125;
    return test + step <= upper(k) ? test + step : test - step;
}

inline std::string testText(const StKey& k) {
    std::string t = std::string("value of ") + stKeyText(k);
    if (t.size() >= k.capacity) t.resize(k.capacity - 1);
    return t;
}

inline FontRecord* testFont() {
    static const int numbers[13] = {-13, 0, 0, 0, 700, 1, 0, 0, 0, 3, 2, 1, 34};
    static FontRecord* font = ouNewFont(numbers, "DejaVu Sans");
    return font;
}

// Sets the key's variable to its test value (which) or to the other value.
inline void set(const StKey& k, bool test) {
    void* t = stKeyTarget(k, false);
    if (!t) return;
    if (k.kind == stkString) {
        std::string text = test ? testText(k) : std::string("x");
        std::snprintf(static_cast<char*>(t), k.capacity, "%s", text.c_str());
    } else if (k.kind == stkFont) {
        *static_cast<FontValue*>(t) = test ? ouFontValueOf(testFont()) : 1;
    } else {
        double v = testNumber(k);
        stStoreNumber(k, t, test ? v : otherNumber(k, v));
    }
}

inline ::testing::AssertionResult sameFont(FontValue v, const FontRecord* want) {
    const FontRecord* got = ouFontRecordOf(v);
    if (!got) return ::testing::AssertionFailure() << "stock font " << v;
    if (got->height != want->height || got->weight != want->weight || got->italic != want->italic ||
        got->outPrecision != want->outPrecision || got->pitchAndFamily != want->pitchAndFamily ||
        std::strcmp(got->faceName, want->faceName) != 0)
        return ::testing::AssertionFailure() << "font " << got->height << " " << got->weight << " "
                                             << got->faceName;
    return ::testing::AssertionSuccess();
}

// The key's variable holds its test value (after a write and a read).
inline ::testing::AssertionResult holdsTest(const StKey& k) {
    const void* t = stKeyTarget(k, false);
    if (!t) return ::testing::AssertionFailure() << "no record";
    if (k.kind == stkString) {
        std::string want = testText(k);
        if (want == static_cast<const char*>(t)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << static_cast<const char*>(t) << "\"";
    }
    if (k.kind == stkFont) return sameFont(*static_cast<const FontValue*>(t), testFont());
    double want = testNumber(k);
    double got = stLoadNumber(k, t);
    if (k.kind == stkDoubleAsFloat) want = static_cast<float>(want);
    if (k.kind == stkFloat) want = static_cast<float>(want);
    if (std::fabs(got - want) <= 1e-14 * std::fabs(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " instead of " << want;
}

// The key's variable holds its default.
inline ::testing::AssertionResult holdsDefault(const StKey& k) {
    const void* t = stKeyTarget(k, false);
    if (!t) return ::testing::AssertionFailure() << "no record";
    if (k.kind == stkString) {
        if (std::strcmp(static_cast<const char*>(t), k.defText ? k.defText : "") == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << static_cast<const char*>(t) << "\"";
    }
    double got = k.kind == stkFont ? static_cast<double>(*static_cast<const FontValue*>(t)) : stLoadNumber(k, t);
    double want = k.kind == stkFloat ? static_cast<float>(k.def) : k.def;
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " instead of " << want;
}

inline std::string where(const StKey& k) { return std::string(k.section) + " / " + stKeyText(k); }

}  // namespace keyvalues

/*
 * Builds tables of setting rows and runs them against a profile file. StBuilder appends each row
 * to a block, and its modifiers then change the row appended last. A read pass takes the rows in
 * turn: mode test, step or key, default when nothing was read, then the limits. A write pass walks
 * the same rows with the same limits but leaves out the steps. Rows point at the variables they
 * fill, so those must outlive the block.
 */
#include "foundation/settings_registry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/settings_file.h"
#include "foundation/display_style.h"

// The row keeps section and key as bare pointers, so their text must live as long as the block.
// The returned reference holds only until the next add(), because push_back may move the rows.
StKey& StBuilder::add(const char* key, StKind kind, void* v, double def) {
    StKey k;
    k.section = section_;
    k.key = key;
    k.kind = kind;
    // Under at() the row stores a distance, not an address: a field 24 bytes into origin gives
    // offset 24, and the pass works 24 bytes into whatever record base returns. v must therefore
    // point inside origin.
    if (base_ && v) {
        k.base = base_;
        k.offset = static_cast<std::size_t>(static_cast<const char*>(v) - origin_);
    } else {
        k.target = v;
    }
    k.def = def;
    block_.keys.push_back(k);
    return block_.keys.back();
}

StBuilder& StBuilder::i(const char* key, std::int32_t* v, int def) { add(key, stkInt, v, def); return *this; }
StBuilder& StBuilder::b(const char* key, BYTE* v, int def) { add(key, stkBool, v, def); return *this; }
StBuilder& StBuilder::f(const char* key, float* v, double def) { add(key, stkFloat, v, def); return *this; }
StBuilder& StBuilder::d(const char* key, double* v, double def) { add(key, stkDouble, v, def); return *this; }
StBuilder& StBuilder::df(const char* key, double* v, double def) { add(key, stkDoubleAsFloat, v, def); return *this; }

StBuilder& StBuilder::s(const char* key, char* v, std::size_t capacity, const char* def) {
    StKey& k = add(key, stkString, v, 0);
    k.capacity = capacity;
    k.defText = def;
    return *this;
}

StBuilder& StBuilder::font(const char* key, FontValue* v, FontValue def) {
    add(key, stkFont, v, static_cast<double>(def));
    return *this;
}

StBuilder& StBuilder::stockFont(const char* key, FontValue* v, int def) {
    add(key, stkStockFont, v, def);
    return *this;
}

StBuilder& StBuilder::color(const char* key, std::int32_t* v, int def) {
    add(key, stkInt, v, def);
    return range(0, 20, def);
}

StBuilder& StBuilder::setInt(std::int32_t* v, int value) {
    add(nullptr, stkSetInt, v, value);
    return *this;
}

StBuilder& StBuilder::action(void (*fn)(StMode), std::uint16_t flags) {
    StKey& k = add(nullptr, stkAction, nullptr, 0);
    k.action = fn;
    k.flags = flags;
    return *this;
}

StBuilder& StBuilder::at(void* (*base)(bool writing), const void* origin) {
    base_ = base;
    origin_ = static_cast<const char*>(origin);
    return *this;
}

// Modifiers write into back(), so the block must already have a row. A row has one check: a second
// limit call replaces the first.
StBuilder& StBuilder::range(double lo, double hi, double fallback) {
    StKey& k = block_.keys.back();
    k.check = stcRange;
    k.lo = lo;
    k.hi = hi;
    k.fallback = fallback;
    return *this;
}

StBuilder& StBuilder::atLeast(double lo, double fallback) {
    StKey& k = block_.keys.back();
    k.check = stcAtLeast;
    k.lo = lo;
    k.fallback = fallback;
    return *this;
}

StBuilder& StBuilder::above(double lo, double fallback) {
    StKey& k = block_.keys.back();
    k.check = stcAbove;
    k.lo = lo;
    k.fallback = fallback;
    return *this;
}

// The address of the upper limit is kept and read at each check, so the bound follows the int's
// present value. If that int is itself a setting, its row must come earlier in the pass.
StBuilder& StBuilder::rangeToInt(double lo, const std::int32_t* hi, double fallback) {
    StKey& k = block_.keys.back();
    k.check = stcRangeToInt;
    k.lo = lo;
    k.hiRef = hi;
    k.fallback = fallback;
    return *this;
}

StBuilder& StBuilder::noDefault() {
    block_.keys.back().flags |= stfNoDefault;
    return *this;
}

StBuilder& StBuilder::flags(std::uint16_t f) {
    block_.keys.back().flags |= f;
    return *this;
}

// The callback shares the action field with stkAction rows. The kind tells them apart, so on an
// ordinary key it runs only when a value read lies outside the limits.
StBuilder& StBuilder::onOutside(void (*fn)(StMode)) {
    StKey& k = block_.keys.back();
    k.flags |= stfKeepOutside;
    k.action = fn;
    return *this;
}

// The text lives inside the row, and the null key sends stKeyText to it. Pointing key at keyText
// would leave it aimed at the old row once the vector moves its rows. At most 47 characters fit;
// longer text is cut.
StBuilder& StBuilder::numbered(const char* pattern, int n) {
    StKey& k = block_.keys.back();
    std::snprintf(k.keyText, sizeof k.keyText, pattern, n);
    k.key = nullptr;
    return *this;
}

void* stKeyTarget(const StKey& key, bool writing) {
    if (!key.base) return key.target;
    void* record = key.base(writing);
    // The null test must come before the offset is added, or the callers' own null tests would no
    // longer catch an absent record.
    return record ? static_cast<char*>(record) + key.offset : nullptr;
}

const char* stKeyText(const StKey& key) { return key.key ? key.key : key.keyText; }

// Whole-number kinds drop the fraction, so 2.7 is stored as 2. v must fit the target type, since
// C++ leaves an overflowing conversion undefined.
void stStoreNumber(const StKey& k, void* t, double v) {
    switch (k.kind) {
    case stkInt:
    case stkSetInt:
        *static_cast<std::int32_t*>(t) = static_cast<std::int32_t>(v);
        break;
    case stkBool:
        *static_cast<BYTE*>(t) = static_cast<BYTE>(v);
        break;
    case stkFloat:
        *static_cast<float*>(t) = static_cast<float>(v);
        break;
    case stkDouble:
    case stkDoubleAsFloat:
        *static_cast<double*>(t) = v;
        break;
    case stkFont:
    case stkStockFont:
        *static_cast<FontValue*>(t) = static_cast<FontValue>(v);
        break;
    default:
        break;
    }
}

double stLoadNumber(const StKey& k, const void* t) {
    switch (k.kind) {
    case stkInt:
        return *static_cast<const std::int32_t*>(t);
    case stkBool:
        return *static_cast<const BYTE*>(t);
    case stkFloat:
        return *static_cast<const float*>(t);
    case stkDouble:
    case stkDoubleAsFloat:
        return *static_cast<const double*>(t);
    case stkFont:
    case stkStockFont:
        return static_cast<double>(*static_cast<const FontValue*>(t));
    default:
        return 0;
    }
}

namespace {

// Both ends of a range are accepted: with 0 to 20, 20 passes and 21 does not. A NaN fails these
// comparisons and so counts as outside wherever a check is set.
bool inRange(const StKey& k, double v) {
    switch (k.check) {
    case stcNone:
        return true;
    case stcRange:
        return v >= k.lo && v <= k.hi;
    case stcAtLeast:
        return v >= k.lo;
    case stcAbove:
        return v > k.lo;
    case stcRangeToInt:
        return v >= k.lo && v <= static_cast<double>(*k.hiRef);
    }
    return true;
}

// Reads one key by its kind; true when a value was found and stored.
bool readKey(const StKey& k, void* t, const char* file) {
    const char* section = k.section;
    const char* key = stKeyText(k);
    switch (k.kind) {
    case stkInt:
        return stReadInt(section, key, static_cast<std::int32_t*>(t), file);
    case stkBool:
        return stReadBool(section, key, static_cast<BYTE*>(t), file);
    case stkFloat:
        return stReadFloat(section, key, static_cast<float*>(t), file);
    case stkDouble:
    case stkDoubleAsFloat:
        return stReadDouble(section, key, static_cast<double*>(t), file);
    case stkString:
        // stReadString takes only a non-empty value, so a key with nothing after it is treated
        // like a missing one.
        return stReadString(section, key, static_cast<char*>(t), k.capacity, file);
    case stkFont:
        return stReadFont(section, key, static_cast<FontValue*>(t), file);
    case stkStockFont: {
        // Only the stock fonts can live in a plain number; anything else
        // would be taken for the address of a font record.
        std::int32_t v = 0;
        if (!stReadInt(section, key, &v, file) || v < 0 || v > 2) return false;
        *static_cast<FontValue*>(t) = v;
        return true;
    }
    default:
        return false;
    }
}

bool modeAllows(std::uint16_t flags, StMode mode) {
    if ((flags & stfProjectOnly) && mode != StMode::Project) return false;
    if ((flags & stfDefaultsOnly) && mode != StMode::Defaults) return false;
    return true;
}

void readRow(const StKey& k, const char* file, StMode mode) {
    if (!modeAllows(k.flags, mode)) return;
    // Actions have no target, so they must run before the null test below; stfNoRead does not hold
    // them back either.
    if (k.kind == stkAction) {
        if (k.action) k.action(mode);
        return;
    }
    if (k.flags & stfNoRead) return;
    void* t = stKeyTarget(k, false);
    if (!t) return;
    if (k.kind == stkSetInt) {
        stStoreNumber(k, t, k.def);
        return;
    }
    // A default is stored without the limit check, so it may lie outside the accepted range on
    // purpose or by an unusual table entry.
    if (!readKey(k, t, file)) {
        if (k.flags & stfNoDefault) return;
        if (k.kind == stkString)
            std::snprintf(static_cast<char*>(t), k.capacity, "%s", k.defText ? k.defText : "");
        else
            stStoreNumber(k, t, k.def);
        return;
    }
    if (k.kind == stkString || k.kind == stkFont || k.kind == stkStockFont) return;
    // The value is already in the variable when it is checked. With stfKeepOutside it simply stays
    // there for the action to look at; otherwise a range of 0 to 10 with fallback 3 turns 12 into
    // 3.
    if (!inRange(k, stLoadNumber(k, t))) {
        if (k.flags & stfKeepOutside) {
            if (k.action) k.action(mode);
        } else {
            stStoreNumber(k, t, k.fallback);
        }
    }
}

// No mode is passed in, so rows bound to one mode when read are written in either case.
void writeRow(const StKey& k, const char* file) {
    if (k.kind == stkAction || k.kind == stkSetInt || (k.flags & stfNoWrite)) return;
    const void* t = stKeyTarget(k, true);
    if (!t) return;
    const char* section = k.section;
    const char* key = stKeyText(k);
    // A value the read would refuse is written as what the read puts in its
    // place: the file read back and saved again then says the same (a width
    // of 0 held before any settings were read was written 0 and came back 1).
    const bool number = k.kind == stkInt || k.kind == stkBool || k.kind == stkFloat || k.kind == stkDouble ||
                        k.kind == stkDoubleAsFloat;
    const double loaded = number ? stLoadNumber(k, t) : 0.0;
    // Only the written copy is replaced; the variable itself is not changed. With stfKeepOutside
    // the value goes out as it is, just as the read would leave it.
    const double v = number && !(k.flags & stfKeepOutside) && !inRange(k, loaded) ? k.fallback : loaded;
    switch (k.kind) {
    case stkInt:
        stWriteInt(section, key, static_cast<std::int32_t>(v), file);
        break;
    case stkBool:
        stWriteBool(section, key, static_cast<BYTE>(v), file);
        break;
    case stkFloat:
    case stkDoubleAsFloat:
        stWriteFloat(section, key, static_cast<float>(v), file);
        break;
    case stkDouble:
        stWriteDouble(section, key, v, file);
        break;
    case stkString:
        stWriteString(section, key, static_cast<const char*>(t), file);
        break;
    case stkFont:
        stWriteFont(section, key, *static_cast<const FontValue*>(t), file);
        break;
    case stkStockFont: {
        // A chosen font record has no number form: the key keeps its default.
        const FontValue font = *static_cast<const FontValue*>(t);
        stWriteInt(section, key,
                   ouIsStockFont(font) ? static_cast<std::int32_t>(font) : static_cast<std::int32_t>(k.def), file);
        break;
    }
    default:
        break;
    }
}

}  // namespace

// Rows run strictly in block order, so an action or a hiRef limit sees what the rows above it have
// just stored.
void stReadBlock(const StBlock& block, const char* file, StMode mode) {
    for (const StKey& k : block.keys) readRow(k, file, mode);
}

void stWriteBlock(const StBlock& block, const char* file) {
    for (const StKey& k : block.keys) writeRow(k, file);
}

// The kind row goes in last, so a modifier used on b after this call lands on it and not on the
// radius.
void stPointGroup(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* color, int colorDef,
                  const char* radius, int radiusDef) {
    if (display) b.b(display, &s->display, displayDef);
    b.color(color, &s->color, colorDef);
    b.i(radius, &s->u.point.radius, radiusDef);
    b.setInt(&s->kind, dsPoint);
}

// s may lie inside an at() origin: add() then turns each field address into an offset, so the
// group serves a fixed style as well as one found at pass time.
void stLineGroup(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* color, int colorDef,
                 const char* lineStyle, int styleDef, const char* lineWidth, int widthDef) {
    if (display) b.b(display, &s->display, displayDef);
    b.color(color, &s->color, colorDef);
    b.i(lineStyle, &s->u.line.style, styleDef);
    b.i(lineWidth, &s->u.line.width, widthDef);
    b.setInt(&s->kind, dsLine);
}

void stTextGroup(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* color, int colorDef,
                 const char* font, const char* fill, int fillDef) {
    if (display) b.b(display, &s->display, displayDef);
    b.color(color, &s->color, colorDef);
    b.font(font, &s->u.text.font);
    b.b(fill, &s->u.text.fill, fillDef);
    b.setInt(&s->kind, dsText);
}

// Display has no null test here and must name a key. Default and fallback are separate: with
// shapeDef 1 and shapeElse 0, a missing shape key gives 1 and a stored 11 gives 0.
void stSymbolGroup(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* shape, int shapeDef,
                   int shapeElse, const char* size, int sizeDef, int sizeElse, const char* color, int colorDef,
                   int colorElse) {
    b.b(display, &s->display, displayDef);
    b.i(shape, &s->u.symbol.shape, shapeDef).range(0, 10, shapeElse);
    b.i(size, &s->u.symbol.size, sizeDef).atLeast(0, sizeElse);
    // This range() overwrites the fallback color() has just set, so a stored 21 becomes colorElse
    // while a missing key still gives colorDef.
    b.color(color, &s->color, colorDef).range(0, 20, colorElse);
    b.setInt(&s->kind, dsSymbol);
}

// The keys of the settings file as tables.
//
// Every key is one row: its section, its text exactly as files hold it, its
// kind, the variable it fills, its default, its accepted range and the value
// an out-of-range value becomes. A block is an ordered run of rows (usually
// one section, or the part of one whose order the writer keeps); rows
// without a key are steps the reader takes at that place (setting a style's
// kind, clearing a module state). The read and write passes walk blocks in
// the order of the file; tests walk every block to check each key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "foundation/font_record.h"

struct DisplayStyle;

enum StKind : std::uint8_t {
    stkInt,
    stkBool,
    stkFloat,
    stkDouble,
    stkDoubleAsFloat,  // a double written through a 32-bit float
    stkString,         // a character array of the row's capacity
    stkFont,           // a font value in the font form
    stkStockFont,      // a font value stored as a plain int: only the stock fonts
    stkSetInt,         // no key: the reader stores the default (a style's kind)
    stkAction,         // no key: the reader runs the action
};

enum StCheck : std::uint8_t {
    stcNone,
    stcRange,      // lo .. hi
    stcAtLeast,    // lo or more
    stcAbove,      // more than lo
    stcRangeToInt, // lo .. the int at hiRef
};

enum StFlag : std::uint16_t {
    stfNoDefault = 1 << 0,   // a missing key leaves the setting as it was
    stfNoWrite = 1 << 1,     // read, never written
    stfNoRead = 1 << 2,      // written, not read by this reader
    stfProjectOnly = 1 << 3, // read (or run) only when a file was named
    stfDefaultsOnly = 1 << 4,// read (or run) only for the default file
    stfKeepOutside = 1 << 5, // an out-of-range value stays; onOutside runs
};

enum class StMode : std::uint8_t { Defaults, Project };

struct StKey {
    const char* section = nullptr;
    const char* key = nullptr;
    StKind kind = stkInt;
    // The variable: either fixed, or at offset inside the record that base
    // gives at the time of the pass (null base result: the row is skipped).
    void* target = nullptr;
    void* (*base)(bool writing) = nullptr;
    std::size_t offset = 0;
    double def = 0;
    const char* defText = nullptr;
    std::size_t capacity = 0;
    StCheck check = stcNone;
    double lo = 0, hi = 0, fallback = 0;
    const std::int32_t* hiRef = nullptr;
    std::uint16_t flags = 0;
    void (*action)(StMode mode) = nullptr;    // stkAction, and out-of-range with stfKeepOutside
    char keyText[48] = {};                     // keys made from a pattern and a number
};

struct StBlock {
    std::vector<StKey> keys;
};

// Appends rows to a block. The modifiers act on the row added last.
class StBuilder {
public:
    explicit StBuilder(StBlock& block, const char* section = nullptr) : block_(block), section_(section) {}
    StBuilder& section(const char* name) { section_ = name; return *this; }

    StBuilder& i(const char* key, std::int32_t* v, int def);
    StBuilder& b(const char* key, BYTE* v, int def);
    StBuilder& f(const char* key, float* v, double def);
    StBuilder& d(const char* key, double* v, double def);
    StBuilder& df(const char* key, double* v, double def);
    StBuilder& s(const char* key, char* v, std::size_t capacity, const char* def);
    StBuilder& font(const char* key, FontValue* v, FontValue def = 2);
    StBuilder& stockFont(const char* key, FontValue* v, int def);
    // A palette colour: 0 to 20 accepted, else the default (or the fallback
    // given by a following range()).
    StBuilder& color(const char* key, std::int32_t* v, int def);
    StBuilder& setInt(std::int32_t* v, int value);
    StBuilder& action(void (*fn)(StMode), std::uint16_t flags = 0);
    // The rows that follow name fields of origin; at pass time they act on
    // the same fields of the record that base gives (null: not at all).
    // at(nullptr, nullptr) returns to fixed variables.
    StBuilder& at(void* (*base)(bool writing), const void* origin);

    StBuilder& range(double lo, double hi, double fallback);
    StBuilder& atLeast(double lo, double fallback);
    StBuilder& above(double lo, double fallback);
    StBuilder& rangeToInt(double lo, const std::int32_t* hi, double fallback);
    StBuilder& noDefault();
    StBuilder& flags(std::uint16_t f);
    StBuilder& onOutside(void (*fn)(StMode));
    // The key text is made from a pattern with one %d.
    StBuilder& numbered(const char* pattern, int n);

private:
    StKey& add(const char* key, StKind kind, void* v, double def);
    StBlock& block_;
    const char* section_;
    void* (*base_)(bool) = nullptr;
    const char* origin_ = nullptr;
};

// Reads the rows of a block from file (the pass's mode decides the mode-bound
// rows); writes them. Both act on every row of the block in order.
void stReadBlock(const StBlock& block, const char* file, StMode mode);
void stWriteBlock(const StBlock& block, const char* file);
// The address a row reads into and writes from now; null when its record
// does not exist.
void* stKeyTarget(const StKey& key, bool writing);
const char* stKeyText(const StKey& key);
// A number kept in a row's variable, in the variable's own type (fonts as
// their value).
void stStoreNumber(const StKey& key, void* target, double value);
double stLoadNumber(const StKey& key, const void* target);

// Every block of the settings file, for checks that walk all keys.
std::vector<const StBlock*> stAllBlocks();

// The common display-style groups, keys in the order display, colour, then
// the value keys; each sets the style's kind after its keys. A null display
// key leaves the shown flag out. Colours are 0 to 20, else the default.
void stPointGroup(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* color, int colorDef,
                  const char* radius, int radiusDef);
void stLineGroup(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* color, int colorDef,
                 const char* lineStyle, int styleDef, const char* lineWidth, int widthDef);
void stTextGroup(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* color, int colorDef,
                 const char* font, const char* fill, int fillDef = 1);
// A symbol: display, shape, size, colour (the model display sections'
// order); each out-of-range value takes its own fallback.
void stSymbolGroup(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* shape, int shapeDef,
                   int shapeElse, const char* size, int sizeDef, int sizeElse, const char* color, int colorDef,
                   int colorElse);

// The default settings file when file is null; else file.
std::string stResolveFile(const char* file);

// What the parts of the script compiler share: the resource type numbers and
// flag values, the values of expressions, the Compiler that collects every
// script's resources, and the Unit that parses one script. The Unit's parsers
// are split by resource kind: compile.cpp (tokens, expressions and the
// resource statement), compile_menus.cpp, compile_dialogs.cpp,
// compile_images.cpp and compile_custom.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include "byte_writer.h"
#include "lexer.h"
#include "platform/resource/resource_table.h"
#include "rescomp.h"
#include "symbols.h"

namespace rescomp {

namespace fs = std::filesystem;

namespace detail {

// Numbers of the built-in resource types.
constexpr std::uint16_t kTypeCursor = 1;
constexpr std::uint16_t kTypeBitmap = 2;
constexpr std::uint16_t kTypeIcon = 3;
constexpr std::uint16_t kTypeMenu = 4;
constexpr std::uint16_t kTypeDialog = 5;
constexpr std::uint16_t kTypeString = 6;
constexpr std::uint16_t kTypeAccelerator = 9;
constexpr std::uint16_t kTypeRcdata = 10;
// Numbers below this name the built-in types; a numbered custom type starts here.
constexpr std::int64_t kFirstCustomTypeNumber = 256;

// Menu item flags as the window manager reads them.
constexpr std::uint32_t kMfGrayed = 0x1;
constexpr std::uint32_t kMfDisabled = 0x2;
constexpr std::uint32_t kMfChecked = 0x8;
constexpr std::uint32_t kMfPopup = 0x10;
constexpr std::uint32_t kMfMenuBarBreak = 0x20;
constexpr std::uint32_t kMfMenuBreak = 0x40;
constexpr std::uint32_t kMfSeparator = 0x800;
constexpr std::uint32_t kMfHelp = 0x4000;
constexpr int kMaxMenuDepth = 16;

// Accelerator flags.
constexpr std::uint8_t kFVirtKey = 0x1;
constexpr std::uint8_t kFShift = 0x4;
constexpr std::uint8_t kFControl = 0x8;
constexpr std::uint8_t kFAlt = 0x10;

// Window and dialog style bits the keywords imply.
constexpr std::uint32_t kWsChildVisible = 0x40000000u | 0x10000000u;
constexpr std::uint32_t kWsTabStop = 0x00010000u;
constexpr std::uint32_t kWsGroup = 0x00020000u;
constexpr std::uint32_t kWsBorder = 0x00800000u;
constexpr std::uint32_t kWsCaption = 0x00C00000u;
constexpr std::uint32_t kDialogDefaultStyle = 0x80000000u | 0x00800000u | 0x00080000u;  // popup, border, system menu
constexpr std::uint32_t kDsSetFont = 0x40;

constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxMacroExpansions = 256;
constexpr int kMaxExpressionDepth = 200;
constexpr std::size_t kMaxText16 = 0xFFFF;

std::string upper(std::string s);
bool iequals(const std::string& a, const char* b);
std::string typeLabel(const ResourceKey& type);
std::string keyLabel(const ResourceKey& key);
bool readWholeFile(const std::string& path, std::string& out);
std::string canonicalKey(const std::string& path);

struct Value {
    bool isFloat = false;
    std::int64_t i = 0;
    double f = 0;
    double asDouble() const { return isFloat ? f : static_cast<double>(i); }
};

struct MenuItem {
    std::string text;
    std::uint32_t flags = 0;
    std::uint32_t id = 0;
    std::vector<MenuItem> items;
};

class Compiler {
public:
    std::vector<std::string> fileNames;
    std::set<std::string> units;  // canonical paths of the scripts compiled on their own

    void add(CompiledResource r) {
        std::string key = keyString(r.type) + '\n' + keyString(r.name);
        auto it = index_.find(key);
        if (it != index_.end()) {
            throw CompileError{r.where + ": duplicate " + typeLabel(r.type) + " " + keyLabel(r.name) +
                               " (first defined at " + resources_[it->second].where + ")"};
        }
        index_[key] = resources_.size();
        resources_.push_back(std::move(r));
    }

    void addString(std::uint16_t id, std::string text, const std::string& where) {
        auto it = strings_.find(id);
        if (it != strings_.end()) {
            throw CompileError{where + ": duplicate string " + std::to_string(id) + " (first defined at " +
                               it->second.second + ")"};
        }
        strings_[id] = {std::move(text), where};
    }

    // Strings go out in blocks of sixteen: block n + 1 holds ids 16n to
    // 16n + 15, each as a 16-bit length and its bytes (length 0: none).
    std::vector<CompiledResource> finish() {
        std::map<unsigned, std::pair<std::vector<const std::string*>, std::string>> blocks;
        for (const auto& [id, entry] : strings_) {
            auto& block = blocks[id >> 4];
            if (block.first.empty()) {
                block.first.assign(16, nullptr);
                block.second = entry.second;
            }
            block.first[id & 15] = &entry.first;
        }
        for (const auto& [n, block] : blocks) {
            ByteWriter w;
            for (const std::string* s : block.first) w.str16(s ? *s : std::string());
            CompiledResource r;
            r.type.id = kTypeString;
            r.name.id = static_cast<std::uint16_t>(n + 1);
            r.data = std::move(w.bytes());
            r.where = block.second;
            add(std::move(r));
        }
        std::vector<CompiledResource> out = std::move(resources_);
        std::sort(out.begin(), out.end(), [](const CompiledResource& a, const CompiledResource& b) {
            int c = resCompareKey(a.type.id, a.type.isNumber() ? nullptr : a.type.name.c_str(), b.type.id,
                                  b.type.isNumber() ? nullptr : b.type.name.c_str());
            if (c == 0)
                c = resCompareKey(a.name.id, a.name.isNumber() ? nullptr : a.name.name.c_str(), b.name.id,
                                  b.name.isNumber() ? nullptr : b.name.name.c_str());
            return c < 0;
        });
        return out;
    }

private:
    static std::string keyString(const ResourceKey& k) {
        return k.isNumber() ? "#" + std::to_string(k.id) : k.name;
    }

    std::vector<CompiledResource> resources_;
    std::map<std::string, std::size_t> index_;
    std::map<std::uint16_t, std::pair<std::string, std::string>> strings_;
};

class Unit {
public:
    Unit(Compiler& c, const std::string& path) : c_(c) { pushFile(path, nullptr); }

    void run();

private:
    struct Frame {
        std::vector<Token> tokens;
        std::size_t pos = 0;
        fs::path dir;
        int lastLine = 1;
    };

    // ---- Tokens, directives and macros ----

    [[noreturn]] void error(const Token& t, const std::string& message) const;

    std::string where(const Token& t) const;

    fs::path dirOf(const Token& t) const;

    void pushFile(const std::string& path, const Token* from);

    Token peek();

    Token next();

    bool isPunct(const Token& t, const char* p) const;

    bool accept(const char* p);

    static std::string describe(const Token& t);

    void expect(const char* p, const char* context);

    void directive();

    void defineMacro(const Token& name, std::vector<Token> tokens);

    // Replaces a defined name at the current position by its tokens, as
    // often as needed, each token taking the place of the use for messages.
    void expandMacros();

    // ---- Values ----

    Value primary();

    // Binary operators by precedence level, loosest first.
    Value binary(int level);

    Value apply(const Token& op, Value a, Value b);

    Value expression() { return binary(0); }

    std::int64_t integer(std::int64_t lo, std::int64_t hi, const char* what);

    // Style words: values joined by '|', where "NOT value" clears bits instead.
    std::uint32_t style(std::uint32_t base);

    std::string string(const char* what);

    std::string text16(const char* what);

    void constant();

    // ---- Resources ----

    ResourceKey keyFromText(const Token& at, const std::string& s);

    // A name: a number, a quoted text, or a word that is no defined name.
    ResourceKey name(const char* what);

    void resource();

    void stringTable();

    // ---- Menus ----

    std::uint32_t menuFlags();

    void menuItems(std::vector<MenuItem>& items, int depth);

    static void writeMenu(ByteWriter& w, const std::vector<MenuItem>& items);

    void menu(ByteWriter& w);

    // ---- Accelerators ----

    void accelerators(ByteWriter& w);

    // "a" is the character; "^A" is Ctrl+A as a character (code 1); with
    // VIRTKEY a letter or digit names its key.
    std::int64_t textKey(const Token& at, const std::string& s, bool virt);

    // ---- Dialogs ----

    struct ControlKeyword {
        const char* keyword;
        const char* className;
        std::uint32_t style;
        bool hasText;
    };

    static const ControlKeyword* controlKeyword(const std::string& kw);

    short coordinate(const char* what);

    void rect(ByteWriter& w);

    void dialog(ByteWriter& w);

    void control(ByteWriter& w);

    // ---- Images ----

    void image(ByteWriter& w, bool cursor);

    // ---- Custom resources ----

    void intList(ByteWriter& w, int bytes, bool isSigned, const char* what);

    void floatList(ByteWriter& w, bool single);

    static int headerField(const std::string& name);

    // The 26-byte head: 13 int16 values, either all given in order or named
    // in braces, where the unnamed ones are 0 and nextid is -1 (no chain).
    void header(ByteWriter& w);

    void fields(ByteWriter& w);

    Compiler& c_;
    std::vector<Frame> frames_;
    std::deque<Token> pending_;
    std::map<std::string, std::pair<std::vector<Token>, std::string>> macros_;
    std::set<std::string> included_;
    Token mainEnd_;
    int exprDepth_ = 0;
};

}  // namespace detail

}  // namespace rescomp

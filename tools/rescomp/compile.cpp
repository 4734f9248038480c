// The script compiler: one Unit parses one script (with what it includes)
// and hands its resources and strings to the Compiler, which checks them
// against everything compiled before and builds the string blocks at the end.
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

namespace fs = std::filesystem;

namespace rescomp {

namespace {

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

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool iequals(const std::string& a, const char* b) {
    return upper(a) == b;
}

std::string typeLabel(const ResourceKey& type) {
    switch (type.isNumber() ? type.id : 0) {
        case kTypeCursor: return "CURSOR";
        case kTypeBitmap: return "BITMAP";
        case kTypeIcon: return "ICON";
        case kTypeMenu: return "MENU";
        case kTypeDialog: return "DIALOG";
        case kTypeString: return "STRINGTABLE";
        case kTypeAccelerator: return "ACCELERATORS";
        case kTypeRcdata: return "RCDATA";
        default: break;
    }
    return type.isNumber() ? "type " + std::to_string(type.id) : type.name;
}

std::string keyLabel(const ResourceKey& key) {
    return key.isNumber() ? std::to_string(key.id) : key.name;
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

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

std::string canonicalKey(const std::string& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path : canonical.string();
}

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

    void run() {
        for (;;) {
            Token t = peek();
            if (t.kind == Tok::End) return;
            if (t.kind == Tok::Ident && iequals(t.text, "STRINGTABLE")) {
                next();
                stringTable();
            } else if (t.kind == Tok::Ident && iequals(t.text, "CONST")) {
                next();
                constant();
            } else if (t.kind == Tok::Punct && t.text != "(" && t.text != "-") {
                error(t, "unexpected '" + t.text + "' where a resource should start");
            } else {
                resource();
            }
        }
    }

private:
    struct Frame {
        std::vector<Token> tokens;
        std::size_t pos = 0;
        fs::path dir;
        int lastLine = 1;
    };

    // ---- Tokens, directives and macros ----

    [[noreturn]] void error(const Token& t, const std::string& message) const {
        fail(c_.fileNames[static_cast<std::size_t>(t.file)], t.line, message);
    }

    std::string where(const Token& t) const {
        return c_.fileNames[static_cast<std::size_t>(t.file)] + ":" + std::to_string(t.line);
    }

    fs::path dirOf(const Token& t) const {
        return fs::path(c_.fileNames[static_cast<std::size_t>(t.file)]).parent_path();
    }

    void pushFile(const std::string& path, const Token* from) {
        std::string key = canonicalKey(path);
        if (included_.count(key)) return;  // each file once per unit
        if (from && c_.units.count(key))
            error(*from, "'" + path + "' is compiled on its own; #include only headers (.zrh)");
        std::string text;
        if (!readWholeFile(path, text)) {
            if (from) error(*from, "cannot open include file '" + path + "'");
            throw CompileError{path + ": cannot open the script"};
        }
        included_.insert(key);
        int file = static_cast<int>(c_.fileNames.size());
        c_.fileNames.push_back(path);
        Frame f;
        f.tokens = tokenize(text, file, path);
        f.dir = fs::path(path).parent_path();
        // End of file is reported on the last line that has anything.
        f.lastLine = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        if (text.empty() || text.back() != '\n') ++f.lastLine;
        if (frames_.empty()) {
            mainEnd_.file = file;
            mainEnd_.line = std::max(1, f.lastLine);
        }
        frames_.push_back(std::move(f));
    }

    Token peek() {
        for (;;) {
            if (!pending_.empty()) return pending_.front();
            Frame& f = frames_.back();
            if (f.pos >= f.tokens.size()) {
                if (frames_.size() == 1) return mainEnd_;
                frames_.pop_back();
                continue;
            }
            if (f.tokens[f.pos].kind == Tok::Directive) {
                directive();
                continue;
            }
            return f.tokens[f.pos];
        }
    }

    Token next() {
        Token t = peek();
        if (!pending_.empty())
            pending_.pop_front();
        else if (t.kind != Tok::End)
            ++frames_.back().pos;
        return t;
    }

    bool isPunct(const Token& t, const char* p) const {
        return t.kind == Tok::Punct && t.text == p;
    }

    bool accept(const char* p) {
        if (!isPunct(peek(), p)) return false;
        next();
        return true;
    }

    static std::string describe(const Token& t) {
        switch (t.kind) {
            case Tok::End: return "end of file";
            case Tok::String: return "a string";
            case Tok::Int:
            case Tok::Float: return "'" + t.text + "'";
            default: return "'" + t.text + "'";
        }
    }

    void expect(const char* p, const char* context) {
        Token t = peek();
        if (!isPunct(t, p)) error(t, std::string("expected '") + p + "' " + context + ", found " + describe(t));
        next();
    }

    void directive() {
        Frame& f = frames_.back();
        Token d = f.tokens[f.pos++];
        std::vector<Token> args;
        while (f.pos < f.tokens.size() && f.tokens[f.pos].line == d.line && f.tokens[f.pos].kind != Tok::Directive)
            args.push_back(f.tokens[f.pos++]);
        if (d.text == "define") {
            if (args.empty() || args[0].kind != Tok::Ident) error(d, "expected a name after #define");
            defineMacro(args[0], std::vector<Token>(args.begin() + 1, args.end()));
        } else if (d.text == "include") {
            if (args.size() != 1 || args[0].kind != Tok::String) error(d, "expected a quoted file name after #include");
            if (static_cast<int>(frames_.size()) >= kMaxIncludeDepth) error(d, "#include nested too deeply");
            std::string name = args[0].text;
            std::replace(name.begin(), name.end(), '\\', '/');
            fs::path p(name);
            if (p.is_relative()) p = f.dir / p;
            pushFile(p.string(), &d);
        } else {
            error(d, "unknown directive '#" + d.text + "'");
        }
    }

    void defineMacro(const Token& name, std::vector<Token> tokens) {
        std::int64_t builtin = 0;
        if (builtinConstant(name.text, builtin)) error(name, "'" + name.text + "' is a built-in constant");
        auto it = macros_.find(name.text);
        if (it != macros_.end())
            error(name, "'" + name.text + "' is already defined (at " + it->second.second + ")");
        macros_[name.text] = {std::move(tokens), where(name)};
    }

    // Replaces a defined name at the current position by its tokens, as
    // often as needed, each token taking the place of the use for messages.
    void expandMacros() {
        for (int n = 0;; ++n) {
            Token t = peek();
            if (t.kind != Tok::Ident) return;
            auto it = macros_.find(t.text);
            if (it == macros_.end()) return;
            if (n >= kMaxMacroExpansions) error(t, "'" + t.text + "' expands without end");
            next();
            const std::vector<Token>& body = it->second.first;
            for (auto b = body.rbegin(); b != body.rend(); ++b) {
                Token copy = *b;
                copy.file = t.file;
                copy.line = t.line;
                pending_.push_front(copy);
            }
        }
    }

    // ---- Values ----

    Value primary() {
        expandMacros();
        Token t = next();
        // Bounds the recursion of parentheses and unary signs.
        struct Depth {
            int& d;
            explicit Depth(int& depth) : d(depth) { ++d; }
            ~Depth() { --d; }
        } depth(exprDepth_);
        if (exprDepth_ > kMaxExpressionDepth) error(t, "expression nested too deeply");
        Value v;
        if (t.kind == Tok::Int) {
            v.i = t.ival;
        } else if (t.kind == Tok::Float) {
            v.isFloat = true;
            v.f = t.fval;
        } else if (isPunct(t, "(")) {
            v = expression();
            expect(")", "to close '('");
        } else if (isPunct(t, "-") || isPunct(t, "+") || isPunct(t, "~")) {
            v = primary();
            if (t.text == "-") {
                if (v.isFloat)
                    v.f = -v.f;
                else
                    v.i = -v.i;
            } else if (t.text == "~") {
                if (v.isFloat) error(t, "'~' needs an integer");
                v.i = ~v.i;
            }
        } else if (t.kind == Tok::Ident) {
            if (!builtinConstant(t.text, v.i)) error(t, "undefined name '" + t.text + "'");
        } else {
            error(t, "expected a number, found " + describe(t));
        }
        return v;
    }

    // Binary operators by precedence level, loosest first.
    Value binary(int level) {
        static const char* const kLevels[][3] = {
            {"|", nullptr, nullptr}, {"^", nullptr, nullptr}, {"&", nullptr, nullptr},
            {"<<", ">>", nullptr},   {"+", "-", nullptr},     {"*", "/", "%"},
        };
        if (level == 6) return primary();
        Value a = binary(level + 1);
        for (;;) {
            Token op = peek();
            bool match = false;
            for (const char* o : kLevels[level])
                if (o && isPunct(op, o)) match = true;
            if (!match) return a;
            next();
            Value b = binary(level + 1);
            a = apply(op, a, b);
        }
    }

    Value apply(const Token& op, Value a, Value b) {
        const std::string& o = op.text;
        Value r;
        if (a.isFloat || b.isFloat) {
            r.isFloat = true;
            double x = a.asDouble(), y = b.asDouble();
            if (o == "+") r.f = x + y;
            else if (o == "-") r.f = x - y;
            else if (o == "*") r.f = x * y;
            else if (o == "/") {
                if (y == 0) error(op, "division by zero");
                r.f = x / y;
            } else {
                error(op, "'" + o + "' needs integers");
            }
            return r;
        }
        // Wrap like the machine would rather than overflow.
        std::uint64_t x = static_cast<std::uint64_t>(a.i), y = static_cast<std::uint64_t>(b.i);
        if (o == "|") r.i = a.i | b.i;
        else if (o == "^") r.i = a.i ^ b.i;
        else if (o == "&") r.i = a.i & b.i;
        else if (o == "+") r.i = static_cast<std::int64_t>(x + y);
        else if (o == "-") r.i = static_cast<std::int64_t>(x - y);
        else if (o == "*") r.i = static_cast<std::int64_t>(x * y);
        else if (o == "<<" || o == ">>") {
            if (b.i < 0 || b.i > 63) error(op, "shift count out of range");
            r.i = o == "<<" ? static_cast<std::int64_t>(x << b.i) : (a.i >> b.i);
        } else {
            if (b.i == 0) error(op, "division by zero");
            if (a.i == std::numeric_limits<std::int64_t>::min() && b.i == -1) error(op, "number out of range");
            r.i = o == "/" ? a.i / b.i : a.i % b.i;
        }
        return r;
    }

    Value expression() { return binary(0); }

    std::int64_t integer(std::int64_t lo, std::int64_t hi, const char* what) {
        Token at = peek();
        Value v = expression();
        if (v.isFloat) error(at, std::string(what) + " must be an integer");
        if (v.i < lo || v.i > hi)
            error(at, std::string(what) + " " + std::to_string(v.i) + " out of range (" + std::to_string(lo) + ".." +
                          std::to_string(hi) + ")");
        return v.i;
    }

    // Style words: values joined by '|', where "NOT value" clears bits instead.
    std::uint32_t style(std::uint32_t base) {
        std::int64_t set = 0, clear = 0;
        do {
            Token t = peek();
            bool negate = t.kind == Tok::Ident && iequals(t.text, "NOT");
            if (negate) next();
            Token at = peek();
            Value v = binary(1);
            if (v.isFloat) error(at, "a style must be an integer");
            if (v.i < -0x80000000LL || v.i > 0xFFFFFFFFLL) error(at, "style " + std::to_string(v.i) + " out of range");
            (negate ? clear : set) |= v.i;
        } while (accept("|"));
        return static_cast<std::uint32_t>((base | static_cast<std::uint64_t>(set)) & ~static_cast<std::uint64_t>(clear));
    }

    std::string string(const char* what) {
        expandMacros();
        Token t = next();
        if (t.kind != Tok::String) error(t, std::string("expected ") + what + " in quotes, found " + describe(t));
        std::string s = t.text;
        for (;;) {
            expandMacros();
            if (peek().kind != Tok::String) break;
            s += next().text;
        }
        return s;
    }

    std::string text16(const char* what) {
        Token at = peek();
        std::string s = string(what);
        if (s.size() > kMaxText16) error(at, std::string(what) + " longer than 65535 bytes");
        return s;
    }

    void constant() {
        Token name = next();
        if (name.kind != Tok::Ident) error(name, "expected a name after const");
        expect("=", "after the constant's name");
        Value v = expression();
        Token t = name;
        t.kind = v.isFloat ? Tok::Float : Tok::Int;
        t.ival = v.i;
        t.fval = v.f;
        std::ostringstream text;
        if (v.isFloat)
            text << v.f;
        else
            text << v.i;
        t.text = text.str();
        defineMacro(name, {t});
    }

    // ---- Resources ----

    ResourceKey keyFromText(const Token& at, const std::string& s) {
        if (s.empty()) error(at, "empty resource name");
        if (s[0] == '#') {
            std::int64_t v = 0;
            bool ok = s.size() > 1 && s.size() <= 6;
            for (std::size_t i = 1; ok && i < s.size(); ++i) {
                ok = s[i] >= '0' && s[i] <= '9';
                v = v * 10 + (s[i] - '0');
            }
            if (!ok || v < 1 || v > 0xFFFF) error(at, "bad resource number '" + s + "'");
            ResourceKey k;
            k.id = static_cast<std::uint16_t>(v);
            return k;
        }
        ResourceKey k;
        k.name = upper(s);
        return k;
    }

    // A name: a number, a quoted text, or a word that is no defined name.
    ResourceKey name(const char* what) {
        expandMacros();
        Token t = peek();
        std::int64_t builtin = 0;
        if (t.kind == Tok::String) return keyFromText(t, string(what));
        if (t.kind == Tok::Ident && !builtinConstant(t.text, builtin)) {
            next();
            return keyFromText(t, t.text);
        }
        ResourceKey k;
        k.id = static_cast<std::uint16_t>(integer(1, 0xFFFF, "resource number"));
        return k;
    }

    void resource() {
        Token at = peek();
        ResourceKey resName = name("a resource name");
        Token typeTok = next();
        CompiledResource r;
        r.name = resName;
        r.where = where(at);
        ByteWriter w;
        if (typeTok.kind == Tok::Int) {
            if (typeTok.ival < kFirstCustomTypeNumber || typeTok.ival > 0xFFFF)
                error(typeTok, "custom resource type numbers run from 256 to 65535");
            r.type.id = static_cast<std::uint16_t>(typeTok.ival);
            fields(w);
        } else if (typeTok.kind != Tok::Ident) {
            error(typeTok, "expected a resource type after " + keyLabel(resName) + ", found " + describe(typeTok));
        } else {
            std::string kw = upper(typeTok.text);
            if (kw == "MENU") {
                r.type.id = kTypeMenu;
                menu(w);
            } else if (kw == "ACCELERATORS") {
                r.type.id = kTypeAccelerator;
                accelerators(w);
            } else if (kw == "DIALOG") {
                r.type.id = kTypeDialog;
                dialog(w);
            } else if (kw == "BITMAP" || kw == "ICON") {
                r.type.id = kw == "BITMAP" ? kTypeBitmap : kTypeIcon;
                image(w, false);
            } else if (kw == "CURSOR") {
                r.type.id = kTypeCursor;
                image(w, true);
            } else if (kw == "RCDATA") {
                r.type.id = kTypeRcdata;
                fields(w);
            } else {
                r.type.name = kw;
                fields(w);
            }
        }
        r.data = std::move(w.bytes());
        c_.add(std::move(r));
    }

    void stringTable() {
        expect("{", "after STRINGTABLE");
        while (!accept("}")) {
            Token at = peek();
            if (at.kind == Tok::End) error(at, "missing '}' at the end of STRINGTABLE");
            auto id = static_cast<std::uint16_t>(integer(0, 0xFFFF, "string id"));
            accept(",");
            c_.addString(id, text16("the string"), where(at));
        }
    }

    // ---- Menus ----

    std::uint32_t menuFlags() {
        std::uint32_t flags = 0;
        for (;;) {
            bool comma = accept(",");
            Token t = peek();
            std::uint32_t f = 0;
            if (t.kind == Tok::Ident) {
                std::string kw = upper(t.text);
                if (kw == "GRAYED") f = kMfGrayed;
                else if (kw == "INACTIVE") f = kMfDisabled;
                else if (kw == "CHECKED") f = kMfChecked;
                else if (kw == "MENUBARBREAK") f = kMfMenuBarBreak;
                else if (kw == "MENUBREAK") f = kMfMenuBreak;
                else if (kw == "HELP") f = kMfHelp;
            }
            if (!f) {
                if (comma) error(t, "unknown menu flag " + describe(t));
                return flags;
            }
            next();
            flags |= f;
        }
    }

    void menuItems(std::vector<MenuItem>& items, int depth) {
        for (;;) {
            Token t = next();
            if (isPunct(t, "}")) return;
            if (t.kind == Tok::End) error(t, "missing '}' at the end of MENU");
            if (items.size() >= 0xFFFF) error(t, "too many menu items");
            std::string kw = t.kind == Tok::Ident ? upper(t.text) : std::string();
            MenuItem item;
            if (kw == "MENUITEM") {
                Token s = peek();
                if (s.kind == Tok::Ident && iequals(s.text, "SEPARATOR")) {
                    next();
                    item.flags = kMfSeparator;
                } else {
                    item.text = text16("the item's text");
                    expect(",", "after the item's text");
                    item.id = static_cast<std::uint32_t>(integer(0, 0xFFFF, "menu item id"));
                    item.flags = menuFlags();
                }
            } else if (kw == "POPUP") {
                if (depth + 1 >= kMaxMenuDepth) error(t, "menu nested too deeply");
                item.text = text16("the popup's text");
                item.flags = menuFlags() | kMfPopup;
                expect("{", "to open the popup's items");
                menuItems(item.items, depth + 1);
            } else {
                error(t, "unknown keyword " + describe(t) + " in MENU (expected MENUITEM or POPUP)");
            }
            items.push_back(std::move(item));
        }
    }

    static void writeMenu(ByteWriter& w, const std::vector<MenuItem>& items) {
        w.u16(items.size());
        for (const MenuItem& m : items) {
            w.u16(m.flags);
            w.u32(m.id);
            w.str16(m.text);
            if (m.flags & kMfPopup) writeMenu(w, m.items);
        }
    }

    void menu(ByteWriter& w) {
        expect("{", "to open the MENU");
        std::vector<MenuItem> bar;
        menuItems(bar, 0);
        writeMenu(w, bar);
    }

    // ---- Accelerators ----

    void accelerators(ByteWriter& w) {
        expect("{", "to open the ACCELERATORS");
        struct Entry {
            std::uint8_t fVirt;
            std::uint16_t key, cmd;
        };
        std::vector<Entry> entries;
        while (!accept("}")) {
            Token at = peek();
            if (at.kind == Tok::End) error(at, "missing '}' at the end of ACCELERATORS");
            expandMacros();
            std::string keyText;
            bool isText = peek().kind == Tok::String;
            std::int64_t key = 0;
            if (isText)
                keyText = string("the key");
            else
                key = integer(0, 0xFFFF, "key code");
            expect(",", "after the key");
            auto cmd = static_cast<std::uint16_t>(integer(0, 0xFFFF, "command id"));
            std::uint8_t flags = 0;
            bool ascii = false;
            while (accept(",")) {
                Token f = next();
                std::string kw = f.kind == Tok::Ident ? upper(f.text) : std::string();
                if (kw == "VIRTKEY") flags |= kFVirtKey;
                else if (kw == "ASCII") ascii = true;
                else if (kw == "SHIFT") flags |= kFShift;
                else if (kw == "CONTROL") flags |= kFControl;
                else if (kw == "ALT") flags |= kFAlt;
                else error(f, "unknown accelerator option " + describe(f));
            }
            bool virt = flags & kFVirtKey;
            if (virt && ascii) error(at, "an accelerator is either VIRTKEY or ASCII");
            if (!virt && (flags & (kFShift | kFControl))) error(at, "SHIFT and CONTROL need VIRTKEY");
            if (isText) key = textKey(at, keyText, virt);
            if (entries.size() >= 0xFFFF) error(at, "too many accelerators");
            entries.push_back({flags, static_cast<std::uint16_t>(key), cmd});
        }
        w.u16(entries.size());
        for (const Entry& e : entries) {
            w.u8(e.fVirt);
            w.u16(e.key);
            w.u16(e.cmd);
        }
    }

    // "a" is the character; "^A" is Ctrl+A as a character (code 1); with
    // VIRTKEY a letter or digit names its key.
    std::int64_t textKey(const Token& at, const std::string& s, bool virt) {
        if (s.size() == 2 && s[0] == '^') {
            if (virt) error(at, "'^' keys are characters, not VIRTKEY");
            char c = upper(s.substr(1))[0];
            if (c < '@' || c > '_') error(at, "'^' needs a letter");
            return c & 0x1F;
        }
        if (s.size() != 1) error(at, "an accelerator key is one character");
        unsigned char c = static_cast<unsigned char>(s[0]);
        if (!virt) return c;
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            error(at, "a VIRTKEY in quotes must be a letter or a digit");
        return c;
    }

    // ---- Dialogs ----

    struct ControlKeyword {
        const char* keyword;
        const char* className;
        std::uint32_t style;
        bool hasText;
    };

    static const ControlKeyword* controlKeyword(const std::string& kw) {
        static const ControlKeyword kControls[] = {
            {"PUSHBUTTON", "Button", 0x0 | kWsTabStop, true},
            {"DEFPUSHBUTTON", "Button", 0x1 | kWsTabStop, true},
            {"CHECKBOX", "Button", 0x2 | kWsTabStop, true},
            {"AUTOCHECKBOX", "Button", 0x3 | kWsTabStop, true},
            {"RADIOBUTTON", "Button", 0x4 | kWsTabStop, true},
            {"AUTORADIOBUTTON", "Button", 0x9 | kWsTabStop, true},
            {"GROUPBOX", "Button", 0x7, true},
            {"LTEXT", "Static", 0x0 | kWsGroup, true},
            {"CTEXT", "Static", 0x1 | kWsGroup, true},
            {"RTEXT", "Static", 0x2 | kWsGroup, true},
            {"EDITTEXT", "Edit", kWsBorder | kWsTabStop, false},
            {"LISTBOX", "ListBox", 0x1 | kWsBorder, false},
            {"COMBOBOX", "ComboBox", 0x1 | kWsTabStop, false},
            {"SCROLLBAR", "ScrollBar", 0x0, false},
        };
        for (const ControlKeyword& k : kControls)
            if (kw == k.keyword) return &k;
        return nullptr;
    }

    short coordinate(const char* what) {
        return static_cast<short>(integer(-32768, 32767, what));
    }

    void rect(ByteWriter& w) {
        w.u16(static_cast<std::uint16_t>(coordinate("x")));
        expect(",", "after x");
        w.u16(static_cast<std::uint16_t>(coordinate("y")));
        expect(",", "after y");
        w.u16(static_cast<std::uint16_t>(coordinate("width")));
        expect(",", "after the width");
        w.u16(static_cast<std::uint16_t>(coordinate("height")));
    }

    void dialog(ByteWriter& w) {
        ByteWriter place;
        rect(place);
        std::uint32_t dstyle = kDialogDefaultStyle, exStyle = 0;
        bool captioned = false;
        std::string menuName, className, title, fontName;
        std::uint16_t pointSize = 0;
        for (;;) {
            Token t = peek();
            if (isPunct(t, "{")) break;
            std::string kw = t.kind == Tok::Ident ? upper(t.text) : std::string();
            next();
            if (kw == "STYLE") {
                dstyle = style(0);
            } else if (kw == "EXSTYLE") {
                exStyle = style(0);
            } else if (kw == "CAPTION") {
                title = text16("the caption");
                captioned = true;
            } else if (kw == "FONT") {
                pointSize = static_cast<std::uint16_t>(integer(1, 0xFFFF, "point size"));
                expect(",", "after the point size");
                fontName = text16("the font name");
            } else if (kw == "CLASS") {
                className = text16("the class name");
            } else if (kw == "MENU") {
                ResourceKey k = name("the menu name");
                menuName = k.isNumber() ? "#" + std::to_string(k.id) : k.name;
            } else if (t.kind == Tok::End) {
                error(t, "expected '{' to open the DIALOG");
            } else {
                error(t, "unknown keyword " + describe(t) + " in DIALOG");
            }
        }
        if (captioned) dstyle |= kWsCaption;
        if (pointSize) dstyle |= kDsSetFont;
        next();  // '{'
        ByteWriter items;
        std::size_t count = 0;
        while (!accept("}")) {
            Token t = peek();
            if (t.kind == Tok::End) error(t, "missing '}' at the end of DIALOG");
            if (++count > 0xFFFF) error(t, "too many controls");
            control(items);
        }
        w.u32(dstyle);
        w.u32(exStyle);
        w.raw(place.bytes());
        w.str16(menuName);
        w.str16(className);
        w.str16(title);
        w.u16(pointSize);
        w.str16(fontName);
        w.u16(count);
        w.raw(items.bytes());
    }

    void control(ByteWriter& w) {
        Token t = next();
        std::string kw = t.kind == Tok::Ident ? upper(t.text) : std::string();
        std::string text, className;
        std::uint32_t cstyle = kWsChildVisible, exStyle = 0;
        std::int64_t id = 0;
        ByteWriter place;
        if (kw == "CONTROL") {
            text = text16("the control's text");
            expect(",", "after the text");
            id = integer(-0x80000000LL, 0x7FFFFFFFLL, "control id");
            expect(",", "after the id");
            Token c = next();
            if (c.kind != Tok::String && c.kind != Tok::Ident)
                error(c, "expected the control's class name, found " + describe(c));
            className = c.text;
            if (className.empty() || className.size() > kMaxText16) error(c, "bad class name");
            expect(",", "after the class name");
            cstyle = style(cstyle);
            expect(",", "after the style");
            rect(place);
            if (accept(",")) exStyle = style(0);
        } else if (const ControlKeyword* k = controlKeyword(kw)) {
            className = k->className;
            if (k->hasText) {
                text = text16("the control's text");
                expect(",", "after the text");
            }
            id = integer(-0x80000000LL, 0x7FFFFFFFLL, "control id");
            expect(",", "after the id");
            rect(place);
            cstyle |= k->style;
            if (accept(",")) {
                cstyle = style(cstyle);
                if (accept(",")) exStyle = style(0);
            }
        } else {
            error(t, "unknown control keyword " + describe(t) + " in DIALOG");
        }
        w.u32(cstyle);
        w.u32(exStyle);
        w.raw(place.bytes());
        w.u32(static_cast<std::uint32_t>(id));
        w.str16(className);
        w.str16(text);
    }

    // ---- Images ----

    void image(ByteWriter& w, bool cursor) {
        Token at = peek();
        std::string file = string("the PNG file name");
        std::replace(file.begin(), file.end(), '\\', '/');
        fs::path p(file);
        if (p.is_relative()) p = dirOf(at) / p;
        std::string png;
        if (!readWholeFile(p.string(), png)) error(at, "cannot read '" + p.string() + "'");
        static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        bool ok = png.size() >= 24 && std::equal(std::begin(kSignature), std::end(kSignature), png.begin(),
                                                  [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
        ok = ok && png.compare(12, 4, "IHDR") == 0;
        if (!ok) error(at, "'" + p.string() + "' is not a PNG image");
        if (cursor) {
            auto be32 = [&](std::size_t o) {
                std::uint32_t v = 0;
                for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[o + i]);
                return static_cast<std::int64_t>(v);
            };
            std::int64_t width = be32(16), height = be32(20);
            expect(",", "after the cursor's file name");
            Token hot = peek();
            std::int64_t x = integer(0, 0xFFFF, "hot spot x");
            expect(",", "after the hot spot's x");
            std::int64_t y = integer(0, 0xFFFF, "hot spot y");
            if (x >= width || y >= height)
                error(hot, "hot spot (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the " +
                               std::to_string(width) + "x" + std::to_string(height) + " image");
            w.u16(static_cast<std::uint64_t>(x));
            w.u16(static_cast<std::uint64_t>(y));
        }
        w.raw(png);
    }

    // ---- Custom resources ----

    void intList(ByteWriter& w, int bytes, bool isSigned, const char* what) {
        std::int64_t lo = isSigned ? -(std::int64_t{1} << (8 * bytes - 1)) : 0;
        std::int64_t hi = isSigned ? (std::int64_t{1} << (8 * bytes - 1)) - 1 : (std::int64_t{1} << (8 * bytes)) - 1;
        do {
            std::uint64_t v = static_cast<std::uint64_t>(integer(lo, hi, what));
            if (bytes == 1) w.u8(v);
            else if (bytes == 2) w.u16(v);
            else w.u32(v);
        } while (accept(","));
    }

    void floatList(ByteWriter& w, bool single) {
        do {
            Token at = peek();
            double v = expression().asDouble();
            if (!std::isfinite(v) || (single && std::fabs(v) > std::numeric_limits<float>::max()))
                error(at, std::string("value out of range for ") + (single ? "float32" : "float64"));
            if (single)
                w.f32(v);
            else
                w.f64(v);
        } while (accept(","));
    }

    static int headerField(const std::string& name) {
        static const char* const kNames[13] = {"TOP",   "BOTTOM", "LEFT",  "RIGHT",  "OWNCLASS", "FIXED",    "ID",
                                               "GROUP", "STYLE",  "KIND",  "NEXTID", "NEXTKIND", "MINIMISED"};
        for (int i = 0; i < 13; ++i)
            if (name == kNames[i]) return i;
        return -1;
    }

    // The 26-byte head: 13 int16 values, either all given in order or named
    // in braces, where the unnamed ones are 0 and nextid is -1 (no chain).
    void header(ByteWriter& w) {
        std::int64_t v[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0};
        if (accept("{")) {
            bool given[13] = {};
            while (!accept("}")) {
                Token f = next();
                int i = f.kind == Tok::Ident ? headerField(upper(f.text)) : -1;
                if (i < 0) error(f, "unknown header field " + describe(f));
                if (given[i]) error(f, "header field '" + f.text + "' given twice");
                given[i] = true;
                expect("=", "after the header field's name");
                v[i] = integer(-32768, 32767, "header value");
                accept(",");
            }
        } else {
            for (int i = 0; i < 13; ++i) {
                if (i > 0) {
                    Token t = peek();
                    if (!isPunct(t, ",")) error(t, "header needs 13 values, found " + std::to_string(i));
                    next();
                }
                v[i] = integer(-32768, 32767, "header value");
            }
        }
        for (std::int64_t x : v) w.u16(static_cast<std::uint64_t>(x));
    }

    void fields(ByteWriter& w) {
        expect("{", "to open the resource's fields");
        for (;;) {
            Token t = next();
            if (isPunct(t, "}")) return;
            if (t.kind == Tok::End) error(t, "missing '}' at the end of the resource");
            std::string kw = t.kind == Tok::Ident ? upper(t.text) : std::string();
            if (kw == "INT8") intList(w, 1, true, "int8 value");
            else if (kw == "INT16") intList(w, 2, true, "int16 value");
            else if (kw == "INT32") intList(w, 4, true, "int32 value");
            else if (kw == "UINT8") intList(w, 1, false, "uint8 value");
            else if (kw == "UINT16") intList(w, 2, false, "uint16 value");
            else if (kw == "UINT32") intList(w, 4, false, "uint32 value");
            else if (kw == "FLOAT32") floatList(w, true);
            else if (kw == "FLOAT64") floatList(w, false);
            else if (kw == "HEADER") header(w);
            else if (kw == "TEXT") {
                do {
                    Token at = peek();
                    std::string s = string("the text");
                    if (s.find('\0') != std::string::npos) error(at, "a text cannot hold a NUL byte; use bytes");
                    w.text(s);
                } while (accept(","));
            } else if (kw == "BYTES") {
                expandMacros();
                if (peek().kind == Tok::String)
                    w.raw(string("the bytes"));
                else
                    do
                        w.u8(static_cast<std::uint64_t>(integer(-128, 255, "byte")));
                    while (accept(","));
            } else {
                error(t, "unknown field type " + describe(t));
            }
        }
    }

    Compiler& c_;
    std::vector<Frame> frames_;
    std::deque<Token> pending_;
    std::map<std::string, std::pair<std::vector<Token>, std::string>> macros_;
    std::set<std::string> included_;
    Token mainEnd_;
    int exprDepth_ = 0;
};

}  // namespace

std::vector<std::string> findScripts(const std::string& folder, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    auto take = [&](const fs::directory_entry& e) {
        std::error_code ec2;
        if (e.is_regular_file(ec2) && e.path().extension() == ".zrc") out.push_back(e.path().string());
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool compileFiles(const std::vector<std::string>& files, std::vector<CompiledResource>& out, std::string& error) {
    out.clear();
    error.clear();
    try {
        Compiler c;
        for (const std::string& f : files) c.units.insert(canonicalKey(f));
        for (const std::string& f : files) Unit(c, f).run();
        out = c.finish();
        return true;
    } catch (const CompileError& e) {
        error = e.message;
    } catch (const std::exception& e) {
        error = std::string("rescomp: ") + e.what();
    }
    out.clear();
    return false;
}

}  // namespace rescomp

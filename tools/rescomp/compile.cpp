// The script compiler: one Unit parses one script (with what it includes)
// and hands its resources and strings to the Compiler, which checks them
// against everything compiled before and builds the string blocks at the end.
#include "compile_internal.h"

namespace rescomp {

namespace detail {

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 name pass through
// unharmed.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Only a is converted, so b must already be in capitals or nothing matches.
bool iequals(const std::string& a, const char* b) {
    return upper(a) == b;
}

std::string typeLabel(const ResourceKey& type) {
    // A named type enters the switch as 0, so that it ends up at its own name below.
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

// Leaves out untouched on failure. An empty file counts as success: inserting its empty buffer
// sets the fail bit of ss, not of in, and only in is checked.
bool readWholeFile(const std::string& path, std::string& out) {
    std::error_code ec;
    // On some platforms a folder can be opened as a stream, so anything but a regular file is
    // turned away first.
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

// Brings different spellings of one path, such as "x/../a.zrc" and "a.zrc", to one key, also when
// the file does not exist. Both c_.units and included_ hold these keys, so they can be compared.
std::string canonicalKey(const std::string& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path : canonical.string();
}

// Reads top-level items until the main script ends. The two keywords are tested before macros are
// expanded. "(" and "-" are let through because a resource number may be an expression; a negative
// result is then refused by the range check in name().
void Unit::run() {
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

// Callers rely on this not returning: many use a value straight after the check that reports it,
// as directive() does with args[0].
void Unit::error(const Token& t, const std::string& message) const {
    fail(c_.fileNames[static_cast<std::size_t>(t.file)], t.line, message);
}

std::string Unit::where(const Token& t) const {
    return c_.fileNames[static_cast<std::size_t>(t.file)] + ":" + std::to_string(t.line);
}

fs::path Unit::dirOf(const Token& t) const {
    // A token that came out of a macro carries the file of its use, so the folder is that of the
    // script using the macro, not of the header defining it.
    return fs::path(c_.fileNames[static_cast<std::size_t>(t.file)]).parent_path();
}

// Opens a script or a header as the new top frame. from is the #include to blame and is null when
// there is none.
void Unit::pushFile(const std::string& path, const Token* from) {
    std::string key = canonicalKey(path);
    // This comes before the check against the compiled scripts, so a script that includes itself
    // is skipped without an error, and headers that include each other come to an end.
    if (included_.count(key)) return;  // each file once per unit
    if (from && c_.units.count(key))
        error(*from, "'" + path + "' is compiled on its own; #include only headers (.zrh)");
    std::string text;
    if (!readWholeFile(path, text)) {
        if (from) error(*from, "cannot open include file '" + path + "'");
        throw CompileError{path + ": cannot open the script"};
    }
    included_.insert(key);
    // Tokens keep this index instead of the path, so entries of fileNames must keep their
    // positions as long as messages can be made.
    int file = static_cast<int>(c_.fileNames.size());
    c_.fileNames.push_back(path);
    Frame f;
    f.tokens = tokenize(text, file, path);
    f.dir = fs::path(path).parent_path();
    // End of file is reported on the last line that has anything.
    f.lastLine = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (text.empty() || text.back() != '\n') ++f.lastLine;
    // Only the first frame is the main script; its end token is what peek() returns once all input
    // is used up.
    if (frames_.empty()) {
        mainEnd_.file = file;
        mainEnd_.line = std::max(1, f.lastLine);
    }
    frames_.push_back(std::move(f));
}

// Looks at the next token without taking it. Macro output in pending_ comes first, then the top
// frame. The end of an included file is not visible to callers, since its frame is dropped and
// reading goes on in the file that included it.
Token Unit::peek() {
    for (;;) {
        if (!pending_.empty()) return pending_.front();
        Frame& f = frames_.back();
        if (f.pos >= f.tokens.size()) {
            if (frames_.size() == 1) return mainEnd_;
            frames_.pop_back();
            continue;
        }
        // A directive runs as soon as it is reached, even by mere lookahead, so callers never see
        // one, and it may stand in the middle of a resource.
        if (f.tokens[f.pos].kind == Tok::Directive) {
            directive();
            continue;
        }
        return f.tokens[f.pos];
    }
}

// Depends on peek() leaving the top frame at the token it returned. The end token is not consumed,
// so further calls keep returning it.
Token Unit::next() {
    Token t = peek();
    if (!pending_.empty())
        pending_.pop_front();
    else if (t.kind != Tok::End)
        ++frames_.back().pos;
    return t;
}

bool Unit::isPunct(const Token& t, const char* p) const {
    return t.kind == Tok::Punct && t.text == p;
}

bool Unit::accept(const char* p) {
    if (!isPunct(peek(), p)) return false;
    next();
    return true;
}

std::string Unit::describe(const Token& t) {
    switch (t.kind) {
        case Tok::End: return "end of file";
        case Tok::String: return "a string";
        case Tok::Int:
        case Tok::Float: return "'" + t.text + "'";
        default: return "'" + t.text + "'";
    }
}

void Unit::expect(const char* p, const char* context) {
    Token t = peek();
    if (!isPunct(t, p)) error(t, std::string("expected '") + p + "' " + context + ", found " + describe(t));
    next();
}

void Unit::directive() {
    Frame& f = frames_.back();
    // The position moves past the directive before it is acted on; otherwise reading would meet
    // the same #include again after the included file's frame is dropped.
    Token d = f.tokens[f.pos++];
    std::vector<Token> args;
    // Arguments end with the line, so a macro's body cannot run on to the next one.
    while (f.pos < f.tokens.size() && f.tokens[f.pos].line == d.line && f.tokens[f.pos].kind != Tok::Directive)
        args.push_back(f.tokens[f.pos++]);
    if (d.text == "define") {
        if (args.empty() || args[0].kind != Tok::Ident) error(d, "expected a name after #define");
        defineMacro(args[0], std::vector<Token>(args.begin() + 1, args.end()));
    } else if (d.text == "include") {
        if (args.size() != 1 || args[0].kind != Tok::String) error(d, "expected a quoted file name after #include");
        // The main script's own frame counts towards the limit.
        if (static_cast<int>(frames_.size()) >= kMaxIncludeDepth) error(d, "#include nested too deeply");
        std::string name = args[0].text;
        std::replace(name.begin(), name.end(), '\\', '/');
        fs::path p(name);
        // Relative names start from the folder of the file holding the directive, not from the
        // main script or the working directory.
        if (p.is_relative()) p = f.dir / p;
        pushFile(p.string(), &d);
    } else {
        error(d, "unknown directive '#" + d.text + "'");
    }
}

void Unit::defineMacro(const Token& name, std::vector<Token> tokens) {
    std::int64_t builtin = 0;
    // Macros are expanded before built-in names are looked up, so without this check a definition
    // would silently replace a constant.
    if (builtinConstant(name.text, builtin)) error(name, "'" + name.text + "' is a built-in constant");
    auto it = macros_.find(name.text);
    // Repeating a definition is an error even when the body is the same; the place of the first
    // one is kept beside its tokens for this message.
    if (it != macros_.end())
        error(name, "'" + name.text + "' is already defined (at " + it->second.second + ")");
    macros_[name.text] = {std::move(tokens), where(name)};
}

// Replaces the name at the front until something other than a macro is there. A macro with an
// empty body just vanishes. Readers call this where a value, text or name may start; operators,
// keywords and resource types are read without it.
void Unit::expandMacros() {
    for (int n = 0;; ++n) {
        Token t = peek();
        if (t.kind != Tok::Ident) return;
        auto it = macros_.find(t.text);
        if (it == macros_.end()) return;
        // A macro that leads back to itself, like LOOP defined as LOOP, never gets to another
        // token, so the rounds are counted.
        if (n >= kMaxMacroExpansions) error(t, "'" + t.text + "' expands without end");
        next();
        const std::vector<Token>& body = it->second.first;
        // Pushing to the front reverses the order, hence the walk from the back. The copies take
        // the file and line of the use, so errors point there and not at the definition.
        for (auto b = body.rbegin(); b != body.rend(); ++b) {
            Token copy = *b;
            copy.file = t.file;
            copy.line = t.line;
            pending_.push_front(copy);
        }
    }
}

// Reads one operand: a number, a built-in constant, a parenthesis or a signed operand. Signs bind
// tighter than any binary operator, so -2 * 3 is (-2) * 3.
Value Unit::primary() {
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

// Precedence climbing: each level reads its operands from the next tighter one, and level 6, one
// past the table, is a single operand. The loop groups to the left, so 8 - 3 - 2 is 5 - 2 = 3.
Value Unit::binary(int level) {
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

Value Unit::apply(const Token& op, Value a, Value b) {
    const std::string& o = op.text;
    Value r;
    // One float operand makes the whole operation floating: 1 / 2 is 0, but 1 / 2.0 is 0.5. The
    // bit operators, shifts and % are then refused.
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
        // Shifting a 64-bit value by a negative count or by 64 and more is undefined in C++.
        if (b.i < 0 || b.i > 63) error(op, "shift count out of range");
        r.i = o == "<<" ? static_cast<std::int64_t>(x << b.i) : (a.i >> b.i);
    } else {
        if (b.i == 0) error(op, "division by zero");
        // The quotient would be 2^63, one more than the type holds; C++ leaves both / and %
        // undefined here.
        if (a.i == std::numeric_limits<std::int64_t>::min() && b.i == -1) error(op, "number out of range");
        r.i = o == "/" ? a.i / b.i : a.i % b.i;
    }
    return r;
}

// Evaluates an expression and checks it against the inclusive range lo..hi. Errors are placed at
// its first token, so callers can narrow the result without a further check.
std::int64_t Unit::integer(std::int64_t lo, std::int64_t hi, const char* what) {
    Token at = peek();
    Value v = expression();
    if (v.isFloat) error(at, std::string(what) + " must be an integer");
    if (v.i < lo || v.i > hi)
        error(at, std::string(what) + " " + std::to_string(v.i) + " out of range (" + std::to_string(lo) + ".." +
                      std::to_string(hi) + ")");
    return v.i;
}

// Combines style terms with the default style in base. The terms are gathered first and the NOT
// ones applied last, so their order does not matter: with base 6, "1 | NOT 2" gives (6 | 1) & ~2 =
// 5.
std::uint32_t Unit::style(std::uint32_t base) {
    std::int64_t set = 0, clear = 0;
    do {
        Token t = peek();
        bool negate = t.kind == Tok::Ident && iequals(t.text, "NOT");
        if (negate) next();
        Token at = peek();
        // Starting one level above "|" leaves that operator to this loop, so NOT covers a single
        // term.
        Value v = binary(1);
        if (v.isFloat) error(at, "a style must be an integer");
        // Negative values down to -2^31 are allowed as another way to write the same 32 bits.
        if (v.i < -0x80000000LL || v.i > 0xFFFFFFFFLL) error(at, "style " + std::to_string(v.i) + " out of range");
        (negate ? clear : set) |= v.i;
    } while (accept("|"));
    return static_cast<std::uint32_t>((base | static_cast<std::uint64_t>(set)) & ~static_cast<std::uint64_t>(clear));
}

std::string Unit::string(const char* what) {
    expandMacros();
    Token t = next();
    if (t.kind != Tok::String) error(t, std::string("expected ") + what + " in quotes, found " + describe(t));
    std::string s = t.text;
    for (;;) {
        // Expanding here lets a macro supply the next piece: T defined as "b" and followed by "c"
        // gives "bc". If the macro turns out not to be text, its tokens wait in pending_ for the
        // next reader.
        expandMacros();
        if (peek().kind != Tok::String) break;
        s += next().text;
    }
    return s;
}

std::string Unit::text16(const char* what) {
    Token at = peek();
    std::string s = string(what);
    // The encodings store this length in 16 bits, so a longer text would be written with a wrong
    // length.
    if (s.size() > kMaxText16) error(at, std::string(what) + " longer than 65535 bytes");
    return s;
}

void Unit::constant() {
    // The name is taken without expansion; otherwise a name already defined would be replaced by
    // its body and the duplicate not recognised.
    Token name = next();
    if (name.kind != Tok::Ident) error(name, "expected a name after const");
    expect("=", "after the constant's name");
    // The value is worked out now and stored as one token, unlike a #define, whose tokens are
    // pasted in. With N = (3 << 2) | 1, N * 2 is 26; pasted, it would be 12 | (1 * 2) = 14.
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

ResourceKey Unit::keyFromText(const Token& at, const std::string& s) {
    if (s.empty()) error(at, "empty resource name");
    if (s[0] == '#') {
        std::int64_t v = 0;
        // At most five digits after '#', which fits 65535; a larger five-digit number such as
        // 70000 is caught by the range check below.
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
    // Names are stored in capitals, so Main and "MAIN" are the same resource.
    k.name = upper(s);
    return k;
}

ResourceKey Unit::name(const char* what) {
    expandMacros();
    Token t = peek();
    std::int64_t builtin = 0;
    if (t.kind == Tok::String) return keyFromText(t, string(what));
    // A word that is no built-in constant is a name; a built-in one falls through and is read as a
    // number, so IDOK gives 1.
    if (t.kind == Tok::Ident && !builtinConstant(t.text, builtin)) {
        next();
        return keyFromText(t, t.text);
    }
    ResourceKey k;
    k.id = static_cast<std::uint16_t>(integer(1, 0xFFFF, "resource number"));
    return k;
}

void Unit::resource() {
    Token at = peek();
    ResourceKey resName = name("a resource name");
    // The type is taken as written, without macro expansion.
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
            // Any other word is a custom type, not an error. It is kept in capitals, so GRAPHWIN
            // and graphwin share their numbers and can clash.
            r.type.name = kw;
            fields(w);
        }
    }
    r.data = std::move(w.bytes());
    c_.add(std::move(r));
}

void Unit::stringTable() {
    expect("{", "after STRINGTABLE");
    while (!accept("}")) {
        Token at = peek();
        if (at.kind == Tok::End) error(at, "missing '}' at the end of STRINGTABLE");
        auto id = static_cast<std::uint16_t>(integer(0, 0xFFFF, "string id"));
        // The comma between id and text is optional.
        accept(",");
        c_.addString(id, text16("the string"), where(at));
    }
}

}  // namespace detail

using detail::Compiler;
using detail::Unit;
using detail::canonicalKey;

// A missing folder or an error while listing ends the search without throwing, and what was found
// so far is returned. The extension must match exactly, capitals included. Sorting makes the
// result independent of the order in which the system lists files.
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

// Returns true with error empty, or false with out empty and the first fault in error; standard
// exceptions are turned into messages too.
bool compileFiles(const std::vector<std::string>& files, std::vector<CompiledResource>& out, std::string& error) {
    out.clear();
    error.clear();
    try {
        Compiler c;
        // The keys of the whole set are needed before the first script runs, so that including a
        // script that comes later in the list is also refused.
        for (const std::string& f : files) c.units.insert(canonicalKey(f));
        // Every script gets a Unit of its own, which keeps its macros from reaching the next;
        // resources, strings and file names gather in c.
        for (const std::string& f : files) Unit(c, f).run();
        // String blocks can only be built here, as any script may add strings to the same block.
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

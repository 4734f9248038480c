/*
 * Turns script text into a flat token list in one forward pass. A cursor and a line counter are
 * shared by the whole pass: the main loop skips blanks and comments, looks at the next character
 * and hands over to the reader for numbers, strings or punctuation, which fills in the token and
 * leaves the cursor just past it. The first malformed piece throws, so a caller gets either the
 * full list or none. Numbers are converted and string escapes resolved here.
 */
#include "lexer.h"

#include <cerrno>
#include <cstdlib>

namespace rescomp {

// Does not return, so callers use it as a guard and the code after it can rely on the checked
// condition.
void fail(const std::string& fileName, int line, const std::string& message) {
    throw CompileError{fileName + ":" + std::to_string(line) + ": " + message};
}

namespace {

bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || (c >= '0' && c <= '9');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// The -1 for a non-digit lets callers use one call both as a test and as the value.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Keeps references to the text and file name, so both must outlive the object. The cursor is never
// rewound, so one object serves one run.
class Lexer {
public:
    Lexer(const std::string& text, int file, const std::string& fileName)
        : s_(text), file_(file), name_(fileName) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        // Stays true across blanks and comments and turns false only once a token is stored, so an
        // indented '#' or one after a leading comment is accepted.
        bool lineStart = true;
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
                lineStart = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
                continue;
            }
            // Stops at the newline without consuming it, so that the branch above counts the line
            // and resets lineStart.
            if (c == '/' && peekChar(1) == '/') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
                continue;
            }
            if (c == '/' && peekChar(1) == '*') {
                skipBlockComment();
                continue;
            }
            Token t;
            t.file = file_;
            t.line = line_;
            if (c == '#') {
                if (!lineStart) fail(name_, line_, "'#' must start a line");
                // Blanks may separate '#' from its word: "#  define" gives a directive with the
                // text "define".
                ++i_;
                while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
                std::size_t b = i_;
                while (i_ < s_.size() && isIdentChar(s_[i_])) ++i_;
                if (b == i_) fail(name_, line_, "expected a directive name after '#'");
                t.kind = Tok::Directive;
                t.text = s_.substr(b, i_ - b);
            } else if (isIdentStart(c)) {
                std::size_t b = i_;
                while (i_ < s_.size() && isIdentChar(s_[i_])) ++i_;
                t.kind = Tok::Ident;
                t.text = s_.substr(b, i_ - b);
            } else if (isDigit(c) || (c == '.' && isDigit(peekChar(1)))) {
                number(t);
            } else if (c == '"') {
                string(t);
            } else {
                punct(t);
            }
            lineStart = false;
            out.push_back(std::move(t));
        }
        // No End token is appended; empty or comment-only input gives an empty vector.
        return out;
    }

private:
    // Past the end this yields '\0', which matches none of the characters callers compare with, so
    // lookahead needs no bounds check of its own.
    char peekChar(std::size_t ahead) const {
        return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0';
    }

    void skipBlockComment() {
        // line_ moves on inside the comment, so the opening line is kept for the error message.
        int startLine = line_;
        i_ += 2;
        while (i_ < s_.size() && !(s_[i_] == '*' && peekChar(1) == '/')) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
        if (i_ >= s_.size()) fail(name_, startLine, "unterminated comment");
        i_ += 2;
    }

    void number(Token& t) {
        std::size_t b = i_;
        // In hexadecimal 'e' is a digit, not an exponent: "0x1E+2" must split into 0x1E, '+' and
        // 2, while "1e+2" is one number.
        bool hex = s_[i_] == '0' && (peekChar(1) == 'x' || peekChar(1) == 'X');
        // Takes letters and points too, so "12ab" is reported as one bad number instead of
        // splitting into 12 and ab.
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (isIdentChar(c) || c == '.') {
                ++i_;
            } else if ((c == '+' || c == '-') && !hex && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E')) {
                ++i_;
            } else {
                break;
            }
        }
        std::string text = s_.substr(b, i_ - b);
        t.text = text;
        if (hex) {
            // Two prefix characters plus at most 16 digits, leading zeros included, so the 64-bit
            // sum below cannot overflow.
            if (text.size() <= 2 || text.size() > 18) fail(name_, line_, "bad number '" + text + "'");
            std::uint64_t v = 0;
            for (std::size_t k = 2; k < text.size(); ++k) {
                int h = hexValue(text[k]);
                if (h < 0) fail(name_, line_, "bad number '" + text + "'");
                v = v * 16 + static_cast<std::uint64_t>(h);
            }
            if (v > 0x7FFFFFFFFFFFFFFFull) fail(name_, line_, "number '" + text + "' is too large");
            t.kind = Tok::Int;
            t.ival = static_cast<std::int64_t>(v);
            return;
        }
        // Plain digits are read as decimal even with a leading zero: "010" is 10.
        bool allDigits = true;
        for (char c : text) allDigits = allDigits && isDigit(c);
        if (allDigits) {
            std::uint64_t v = 0;
            for (char c : text) {
                // Tested before multiplying, so v * 10 plus a digit of up to 9 still fits a signed
                // 64-bit value.
                if (v > (0x7FFFFFFFFFFFFFFFull - 9) / 10) fail(name_, line_, "number '" + text + "' is too large");
                v = v * 10 + static_cast<std::uint64_t>(c - '0');
            }
            t.kind = Tok::Int;
            t.ival = static_cast<std::int64_t>(v);
            return;
        }
        // A decimal with a point or an exponent; nothing may follow it.
        for (char c : text) {
            if (!(isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
                fail(name_, line_, "bad number '" + text + "'");
        }
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would be mistaken for a new one.
        errno = 0;
        double v = std::strtod(text.c_str(), &end);
        // Catches what the character check lets through: in "1.2.3" strtod stops at the second
        // point, in "1e" before the 'e'.
        if (end != text.c_str() + text.size()) fail(name_, line_, "bad number '" + text + "'");
        if (errno == ERANGE) fail(name_, line_, "number '" + text + "' is out of range");
        t.kind = Tok::Float;
        t.fval = v;
    }

    // Starts on the opening quote and builds the unescaped value. A string cannot span lines, so
    // line_ needs no update here.
    void string(Token& t) {
        int startLine = line_;
        ++i_;
        std::string v;
        for (;;) {
            if (i_ >= s_.size() || s_[i_] == '\n') fail(name_, startLine, "unterminated string");
            char c = s_[i_++];
            if (c == '"') break;
            if (c != '\\') {
                v += c;
                continue;
            }
            if (i_ >= s_.size()) fail(name_, startLine, "unterminated string");
            char e = s_[i_++];
            switch (e) {
                case 'n': v += '\n'; break;
                case 't': v += '\t'; break;
                case 'r': v += '\r'; break;
                case 'a': v += '\a'; break;
                case 'b': v += '\b'; break;
                case 'f': v += '\f'; break;
                case 'v': v += '\v'; break;
                case '\\': v += '\\'; break;
                case '"': v += '"'; break;
                case '\'': v += '\''; break;
                case '?': v += '?'; break;
                case 'x': {
                    int value = 0, digits = 0;
                    // Reads at most two digits, so "\x414" is the byte 0x41 followed by the
                    // character '4'.
                    while (digits < 2 && i_ < s_.size() && hexValue(s_[i_]) >= 0) {
                        value = value * 16 + hexValue(s_[i_++]);
                        ++digits;
                    }
                    if (digits == 0) fail(name_, line_, "\\x needs a hexadecimal digit");
                    v += static_cast<char>(value);
                    break;
                }
                default:
                    // e is already the first digit and up to two more follow: "\101" is 1 * 64 + 0
                    // * 8 + 1 = 65, or 'A'. Three digits can reach 511, hence the check against
                    // 255.
                    if (e >= '0' && e <= '7') {
                        int value = e - '0', digits = 1;
                        while (digits < 3 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7') {
                            value = value * 8 + (s_[i_++] - '0');
                            ++digits;
                        }
                        if (value > 255) fail(name_, line_, "octal escape out of range");
                        v += static_cast<char>(value);
                    } else if (e == '\n') {
                        fail(name_, startLine, "unterminated string");
                    } else {
                        fail(name_, line_, std::string("unknown escape sequence '\\") + e + "'");
                    }
            }
        }
        t.kind = Tok::String;
        t.text = std::move(v);
    }

    void punct(Token& t) {
        char c = s_[i_];
        // Must come before the single characters: '<' and '>' are tokens only when doubled and are
        // refused alone.
        if ((c == '<' || c == '>') && peekChar(1) == c) {
            t.kind = Tok::Punct;
            t.text = std::string(2, c);
            i_ += 2;
            return;
        }
        static const std::string kSingle = "{}(),=|&^+-*/%~";
        if (kSingle.find(c) == std::string::npos) {
            // Control and non-ASCII bytes are shown by number to keep the message readable. The
            // cast matters where char is signed: byte 0xE9 must show as 233, not as a negative
            // number.
            std::string shown = (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                                    ? "byte " + std::to_string(static_cast<unsigned char>(c))
                                    : std::string("'") + c + "'";
            fail(name_, line_, "unexpected character " + shown);
        }
        t.kind = Tok::Punct;
        t.text = std::string(1, c);
        ++i_;
    }

    const std::string& s_;
    int file_;
    const std::string& name_;
    std::size_t i_ = 0;
    // Counts from 1 and advances only at newlines in the main loop and in block comments.
    int line_ = 1;
};

}  // namespace

std::vector<Token> tokenize(const std::string& text, int file, const std::string& fileName) {
    return Lexer(text, file, fileName).run();
}

}  // namespace rescomp

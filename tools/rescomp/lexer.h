// Tokens of a resource script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

enum class Tok { End, Ident, Int, Float, String, Punct, Directive };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier, unescaped string, punctuation, directive name
    std::int64_t ival = 0;
    double fval = 0;
    int file = 0;  // index into the compiler's file names
    int line = 0;
};

// Splits a whole script into tokens. A '#' first on a line starts a
// directive: a Directive token named by the word after it, followed by the
// line's other tokens. Throws CompileError on a malformed token.
std::vector<Token> tokenize(const std::string& text, int file, const std::string& fileName);

// Thrown inside the compiler only; compileFiles turns it into its result.
struct CompileError {
    std::string message;  // "file:line: message"
};

[[noreturn]] void fail(const std::string& fileName, int line, const std::string& message);

}  // namespace rescomp

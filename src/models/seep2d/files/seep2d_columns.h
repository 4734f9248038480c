// The fixed columns of the SEEP2D input lines, shared by the geometry
// writer and reader.
#pragma once

#include <string>
#include <vector>

namespace spcol {

enum Kind { Int, Real, Word };

struct Column {
    int start;
    int width;
    Kind kind;
    const char* field;  // named in messages
};

struct Values {
    std::vector<double> numbers;  // Int and Real fields
    std::vector<std::string> words;
    int present = 0;  // fields found, from the first
};

// The line's fields: first by the columns; when a required column is empty
// or does not hold a whole value, by blank-separated tokens in the same
// order. False with why (naming the field) when a required field is missing
// or a present one is not a number of its kind.
bool parse(const std::string& line, const std::vector<Column>& layout, int required, Values& out,
           std::string& why);

}  // namespace spcol

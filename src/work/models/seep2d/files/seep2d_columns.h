// The fixed columns of the SEEP2D input lines, shared by the geometry
// writer and reader, and what the two mesh readers of SEEP2D files share.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct MeshNode;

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

// Chains the records in the order of the vector (the order of the file).
template <class Record>
void relink(Record*& first, std::vector<Record*>& records) {
    first = records.empty() ? nullptr : records.front();
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i]->prev = i ? records[i - 1] : nullptr;
        records[i]->next = i + 1 < records.size() ? records[i + 1] : nullptr;
    }
}

// The nodes of an element's first `count` ids; false with why when an id
// names no node of the file or one node comes twice.
bool resolveCorners(const std::unordered_map<int, MeshNode*>& byId, int element, const int* ids, int count,
                    MeshNode** nodes, std::string& why);

}  // namespace spcol

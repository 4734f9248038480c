// Fields of SEEP2D input lines: the writer's columns, which may touch one
// another, else the blank-separated tokens of a line made by hand.
#include "work/models/seep2d/files/seep2d_columns.h"

#include <cctype>
#include <string_view>

#include "data/files/card_file.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"

namespace spcol {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// One field's text as its kind; false when it is not one.
bool take(std::string_view text, const Column& c, Values& out) {
    if (c.kind == Word) {
        out.words.emplace_back(text);
        // Each kind fills both vectors, so the field of column i is at index i in numbers and in
        // words alike.
        out.numbers.push_back(0.0);
        return true;
    }
    if (c.kind == Int) {
        long long v = 0;
        // The bounds are those of a 32-bit int, and a double holds every such value exactly, so a
        // caller can cast the number back without loss.
        if (daParseWholeNumber(text, -2147483647LL - 1, 2147483647LL, &v) != daNumberOk) return false;
        out.numbers.push_back(static_cast<double>(v));
    } else {
        double v = 0.0;
        if (daParseRealNumber(text, &v) != daNumberOk) return false;
        out.numbers.push_back(v);
    }
    out.words.emplace_back();
    return true;
}

// Gives no reason on failure, because parse then tries the tokens. out may be left holding the
// fields taken before the failure.
bool byColumns(const std::string& line, const std::vector<Column>& layout, int required, Values& out) {
    out = Values{};
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const Column& c = layout[i];
        std::string_view text;
        // substr throws when its start lies past the end, so a line too short for this column
        // leaves the text empty instead.
        if (static_cast<std::size_t>(c.start) < line.size())
            text = trim(std::string_view(line).substr(c.start, c.width));
        // An empty optional field ends the reading, so present counts an unbroken run from the
        // first field.
        if (text.empty()) {
            if (static_cast<int>(i) < required) return false;
            break;
        }
        // A blank inside a field means the fields are not in these columns.
        for (char ch : text)
            if (ch == ' ' || ch == '\t') return false;
        if (!take(text, c, out)) return false;
        ++out.present;
    }
    // Anything past the last column means the line has more than its layout.
    const Column& last = layout.back();
    // The layout must have at least one column, and its last entry must be the rightmost one.
    const std::size_t end = static_cast<std::size_t>(last.start + last.width);
    if (line.size() > end && !trim(std::string_view(line).substr(end)).empty()) return false;
    return true;
}

}  // namespace

bool parse(const std::string& line, const std::vector<Column>& layout, int required, Values& out,
           std::string& why) {
    // Columns go first because touching fields would read as one token. With two columns of width
    // 5, "1234567890" gives 12345 and 67890, while "12 7" has a blank inside its first column and
    // is read as the tokens 12 and 7.
    if (byColumns(line, layout, required, out)) return true;
    // Drops what the column attempt took, which would otherwise shift every index.
    out = Values{};
    const char* p = line.c_str();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        std::string token;
        if (!daGetToken(p, token)) {
            if (static_cast<int>(i) < required) {
                why = gnFormatText("the %s is missing.", layout[i].field);
                return false;
            }
            break;
        }
        if (!take(token, layout[i], out)) {
            why = gnFormatText("the %s \"%s\" is not %s.", layout[i].field, token.c_str(),
                               layout[i].kind == Int ? "a whole number" : "a number");
            return false;
        }
        ++out.present;
    }
    // Tokens after the last column are not looked at.
    return true;
}

// nodes needs room for count pointers; after a failure its first entries may already be filled.
bool resolveCorners(const std::unordered_map<int, MeshNode*>& byId, int element, const int* ids, int count,
                    MeshNode** nodes, std::string& why) {
    for (int k = 0; k < count; ++k) {
        const auto found = byId.find(ids[k]);
        if (found == byId.end()) {
            why = gnFormatText("element %d names node %d, which the file does not have.", element, ids[k]);
            return false;
        }
        nodes[k] = found->second;
        // Compares with the earlier corners only: for ids 4, 9, 4 the third matches the first, and
        // the message names node 4.
        for (int j = 0; j < k; ++j)
            if (nodes[j] == nodes[k]) {
                why = gnFormatText("element %d names node %d twice.", element, ids[k]);
                return false;
            }
    }
    return true;
}

}  // namespace spcol

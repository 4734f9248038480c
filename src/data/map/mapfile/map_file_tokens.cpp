// The keyword scanner of the map file.
#include <cctype>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "data/files/card_file.h"
#include "data/map/mapfile/map_file.h"

namespace {

// Builds the word table once, on the first call, and hands the same map to every later one. The
// keys are views of string literals, which live as long as the program, so the map holds no copies
// of the text.
const std::unordered_map<std::string_view, int>& keywordCodes() {
    static const std::unordered_map<std::string_view, int> codes = [] {
        // A word's position is its code: "point" is 0 and "arcs" is 6. A new word must therefore
        // go where its constant stands, and a nullptr holds a position that no word maps to.
        static const char* const words[] = {
            "point", "node", "arc", "polygon", "arcvertices", "nodes", "arcs", "harcs", "xy", "end",
            "id", "matid", "spechead", "specconc", "genhead", "drain", "river", "stream", "barrier", "spechhead",
            "spechconc", "speccconc", "genhhead", "genhconc", "genhcond", nullptr, "draincond", "drainelev",
            "riverstage", "riverconc", "rivercond", "riverelev", "wellflux", "strstage", "strflow", "strcond",
            "strwidth", "strsin", nullptr, "strrough", "strdiv", "strtop", "strbot", "strconc", "hfb", "wellconc",
            "ccx", "cbx", "ccy", "cby", "xy1", "observation", "object", "interp", "mtype", "amtype", "obts", "obs",
            "obsname", "obscolor", "obslayer", "rchrate", "rchconc", "etrate", "etelev", "etextinct", "etconc",
            "mhtp", "mhc", "mtrn", "mpsc", "mssc", "mte", "mbe", "mlk", "mwdf", "mapor", "mcpor", "mld", "mthk",
            "mzc", "begcov", "actcov", "hidden", "covname", "covelev", "covatts", "endcov", "belayers", "oval",
            "rect", "c1", "c2", "c3", "c4", "thick", "style", "linecol", "fillcol", "fillpat", "theta", "alpha",
            "line", "pt", "verts", "arrhed", "hedwid", "hedlen", "text", "string", "local", "color", "fill",
            "unixfont", "pcfont", "gridframe", "map"};
        // Stops the build if a word is added or dropped without the constants following.
        static_assert(sizeof words / sizeof words[0] == mkwOther);
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < mkwOther; ++i)
            if (words[i]) m.emplace(words[i], i);
        // Second spellings, which share the code of a word already in the table.
        m.emplace("parset", mkwMtype);
        m.emplace("apset", mkwAmtype);
        return m;
    }();
    return codes;
}

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The code of the word at text and the offset just past it.
int lookup(const char* text, std::size_t* end) {
    // For "  ARCS 3" the word begins at 2 and ends at 6, so *end is 6 and "arcs" gives code 6.
    std::size_t i = 0;
    while (text[i] && isSeparator(text[i])) ++i;
    const std::size_t begin = i;
    while (text[i] && !isSeparator(text[i])) ++i;
    *end = i;
    const std::size_t length = i - begin;
    // No keyword is longer than eleven letters.
    if (length == 0 || length > 16) return mkwOther;
    // Sized for the longest word let through; the view below carries its own length, so no
    // terminator is written.
    char lower[17];
    for (std::size_t k = 0; k < length; ++k)
        lower[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[begin + k])));
    const auto it = keywordCodes().find(std::string_view(lower, length));
    return it == keywordCodes().end() ? mkwOther : it->second;
}

}  // namespace

// An unknown word or an empty line leaves the text as it was, so the caller can still read it as
// data.
int feGetMapFileToken(char* line) {
    if (!line) return mkwOther;
    std::size_t end = 0;
    const int code = lookup(line, &end);
    if (code != mkwOther) daRemoveChars(line, 0, static_cast<int>(end));
    return code;
}

// Works like the other overload but only moves the cursor, leaving the text unchanged. After a
// match the cursor stands on the separator behind the keyword, or on the terminating null.
int feGetMapFileToken(DaLine& line) {
    if (!line.cursor) return mkwOther;
    std::size_t end = 0;
    const int code = lookup(line.cursor, &end);
    if (code != mkwOther) line.cursor += end;
    return code;
}

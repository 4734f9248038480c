/*
 * Saves the material list as a text file of cards and reads such cards back into the materials.
 * The writer gives each material four lines, for name, pattern, opacity and color, each carrying
 * the material's id. The reader can therefore take the cards in any order: it cuts a line into
 * tokens, looks the material up by id and sets the one property the card names.
 */
#include "files/material_file.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datasets/material.h"
#include "render/colors.h"
#include "toolkit/draw.h"
#include "toolkit/messages.h"

namespace {

// One line of any length, without its LF or CRLF; false at the end of the
// file with nothing read.
bool daiReadMaterialLine(std::FILE* file, std::string& line) {
    // An empty line still returns true, since its LF was read, and so does a last line that ends
    // without one.
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

bool daiSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The next token: a quoted text (quotes removed) or a run of characters up
// to a separator; empty at the end of the line.
std::string daiNextToken(const char*& p) {
    while (*p && daiSeparator(*p)) ++p;
    // p moves past what was taken, so successive calls walk the line; it points into the line's
    // own text, which must stay unchanged meanwhile.
    std::string token;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') token.push_back(*p++);
        if (*p == '"') ++p;
        return token;
    }
    while (*p && !daiSeparator(*p)) token.push_back(*p++);
    return token;
}

// A missing or unreadable number reads as 0.
long daiIntToken(const char*& p) {
    const std::string t = daiNextToken(p);
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    return end == t.c_str() ? 0 : v;
}

double daiDoubleToken(const char*& p) {
    const std::string t = daiNextToken(p);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    return end == t.c_str() ? 0.0 : v;
}

// A long may be wider than an int: 3000000000 then becomes 2147483647 instead of wrapping.
int daiClampInt(long v) {
    if (v > 2147483647L) return 2147483647;
    if (v < -2147483647L - 1) return -2147483647 - 1;
    return static_cast<int>(v);
}

std::string daiLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// A null path is treated like a file that cannot be opened. The error flag is written only in that
// case, so the caller must clear it first.
void daiWriteMaterialData(int* error, const char* path) {
    std::FILE* file = path ? std::fopen(path, "w") : nullptr;
    if (!file) {
        *error = 1;
        tkBeep();
        gnMessage(mkStop, "Error: Could not open the file for writing.  Check permission.");
        return;
    }
    std::fputs("MAT\n", file);
    for (Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next) {
        for (char* c = m->name; *c; ++c)
            if (*c == ' ') *c = '_';
        std::fprintf(file, "MN\t%d\t\"%s\"\n", m->id, m->name);
        std::fprintf(file, "MS\t%d\t%d\n", m->id, m->pattern);
        std::fprintf(file, "OPAQ\t%d\t%lf\n", m->id, m->opacity);
        double r = 0.0, g = 0.0, b = 0.0;
        drGetPaletteColor(m->color, &r, &g, &b);
        // A component of 0.5 is written as 128 and 1.0 as 256; the reader divides by 256 again.
        std::fprintf(file, "MC\t%d\t%d\t%d\t%d\n", m->id, static_cast<int>(256.0 * r), static_cast<int>(256.0 * g),
                     static_cast<int>(256.0 * b));
    }
    std::fclose(file);
}

int daiReadMaterialData(std::FILE* file, const char* /*name*/) {
    std::string line;
    while (daiReadMaterialLine(file, line)) {
        const char* p = line.c_str();
        const std::string card = daiLower(daiNextToken(p));
        // The MAT heading the writer puts first is passed over here, like a blank line or an
        // unknown card.
        if (card != "mn" && card != "mc" && card != "ms" && card != "opaq") continue;
        const int id = daiClampInt(daiIntToken(p));
        std::uint8_t created = 0;
        Material* m = mlGetMaterialById(id, &created);
        if (!m) continue;
        if (card == "mn") {
            const std::string n = daiNextToken(p);
            // The name field holds 254 characters and its terminator.
            std::snprintf(m->name, sizeof m->name, "%.254s", n.c_str());
        } else if (card == "mc") {
            // Separate declarators fix the order in which the three tokens are taken, which
            // function arguments would not.
            const long r = daiIntToken(p), g = daiIntToken(p), b = daiIntToken(p);
            m->color = dpGetNearestPaletteColor(r / 256.0, g / 256.0, b / 256.0);
        } else if (card == "ms") {
            m->pattern = daiClampInt(daiIntToken(p));
        } else {
            m->opacity = daiDoubleToken(p);
        }
    }
    return 0;
}

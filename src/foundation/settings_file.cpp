// The typed functions: one key of one section, in the text forms the file
// has always held.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/settings_file.h"
#include "platform/system/profile.h"

namespace {

constexpr DWORD kValueSize = 1024;

// Fonts made while reading stay alive for the run: style records and
// their copies may hold them, and they are never handed to anyone else.
// Nobody changes a record once made, so every read of the same font shares
// one, and reading the settings again and again adds none.
std::vector<std::unique_ptr<FontRecord>>& readFonts() {
    static std::vector<std::unique_ptr<FontRecord>> fonts;
    return fonts;
}

bool sameFont(const FontRecord& a, const FontRecord& b) {
    return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
           a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
           a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision && a.quality == b.quality &&
           a.pitchAndFamily == b.pitchAndFamily &&
           std::strncmp(a.faceName, b.faceName, sizeof a.faceName) == 0;
}

// One decimal number at the start of text (blanks skipped, the rest
// ignored); a number beyond the 32-bit range does not count.
bool parseInt(const char* text, std::int32_t* out) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

// Infinities and NaN are not settings anyone wrote on purpose; they would
// pass every comparison unnoticed, so they count as unreadable.
bool parseDouble(const char* text, double* out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool parseFloat(const char* text, float* out) {
    char* end = nullptr;
    float v = std::strtof(text, &end);
    if (end == text || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// The next blank-separated token; a token opening with a double quote runs
// to the closing quote (or the end) and is returned without the quotes.
bool nextToken(const char*& p, std::string& token) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return false;
    token.clear();
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') token += *p++;
        if (*p == '"') ++p;
        return true;
    }
    while (*p && *p != ' ' && *p != '\t') token += *p++;
    return true;
}

bool wholeInt(const std::string& token, int* out) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(token.c_str(), &end, 10);
    if (token.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

void writeText(LPCSTR section, LPCSTR key, const char* text, LPCSTR file) {
    WritePrivateProfileStringA(section, key, text, file);
}

}  // namespace

int stReadValue(LPCSTR section, LPCSTR key, char buffer[1024], LPCSTR file) {
    buffer[0] = '\0';
    GetPrivateProfileStringA(section, key, "notfound", buffer, kValueSize, file);
    return std::strcmp(buffer, "notfound") != 0;
}

int stReadInt(LPCSTR section, LPCSTR key, std::int32_t* value, LPCSTR file) {
    char buf[kValueSize];
    if (!stReadValue(section, key, buf, file)) return 0;
    return parseInt(buf, value);
}

int stReadBool(LPCSTR section, LPCSTR key, BYTE* value, LPCSTR file) {
    std::int32_t v = 0;
    if (!stReadInt(section, key, &v, file)) return 0;
    *value = static_cast<BYTE>(static_cast<std::uint32_t>(v) & 0xFF);
    return 1;
}

int stReadFloat(LPCSTR section, LPCSTR key, float* value, LPCSTR file) {
    char buf[kValueSize];
    if (!stReadValue(section, key, buf, file)) return 0;
    return parseFloat(buf, value);
}

int stReadDouble(LPCSTR section, LPCSTR key, double* value, LPCSTR file) {
    char buf[kValueSize];
    if (!stReadValue(section, key, buf, file)) return 0;
    return parseDouble(buf, value);
}

int stReadString(LPCSTR section, LPCSTR key, char* buffer, std::size_t capacity, LPCSTR file) {
    char buf[kValueSize];
    if (capacity == 0 || !stReadValue(section, key, buf, file) || buf[0] == '\0') return 0;
    std::snprintf(buffer, capacity, "%s", buf);
    return 1;
}

int stReadFont(LPCSTR section, LPCSTR key, FontValue* font, LPCSTR file) {
    char buf[kValueSize];
    if (!stReadValue(section, key, buf, file)) return 0;
    const char* p = buf;
    std::string token;
    // A stock font is written as its number alone ("2" for the default): it
    // reads back as that font, so that a Save Defaults writes what it read.
    {
        const char* q = buf;
        std::string rest;
        int stock = -1;
        if (nextToken(q, token) && wholeInt(token, &stock) && ouIsStockFont(stock) && !nextToken(q, rest)) {
            *font = stock;
            return 1;
        }
    }
    int numbers[13];
    for (int& n : numbers) {
        if (!nextToken(p, token) || !wholeInt(token, &n)) {
            *font = 0;
            return 1;
        }
    }
    std::string face = nextToken(p, token) ? token : std::string("Arial");
    std::unique_ptr<FontRecord> f(ouNewFont(numbers, face.c_str()));
    if (!f) {
        *font = 0;
        return 1;
    }
    for (const std::unique_ptr<FontRecord>& known : readFonts())
        if (sameFont(*known, *f)) {
            *font = ouFontValueOf(known.get());
            return 1;
        }
    *font = ouFontValueOf(f.get());
    readFonts().push_back(std::move(f));
    return 1;
}

void stWriteInt(LPCSTR section, LPCSTR key, std::int32_t value, LPCSTR file) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", value);
    writeText(section, key, buf, file);
}

void stWriteBool(LPCSTR section, LPCSTR key, BYTE value, LPCSTR file) {
    stWriteInt(section, key, value, file);
}

void stWriteFloat(LPCSTR section, LPCSTR key, float value, LPCSTR file) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%1.8e", static_cast<double>(value));
    writeText(section, key, buf, file);
}

void stWriteDouble(LPCSTR section, LPCSTR key, double value, LPCSTR file) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%1.15e", value);
    writeText(section, key, buf, file);
}

// A line break inside a value would end the value early in the file; it is
// kept as a blank so that the text still reads back as one value.
BOOL stWriteString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    std::string text = value ? value : "";
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.size() > kValueSize - 1) text.resize(kValueSize - 1);
    return WritePrivateProfileStringA(section, key, text.c_str(), file);
}

BOOL stWriteFont(LPCSTR section, LPCSTR key, FontValue font, LPCSTR file) {
    std::string text;
    ouFontToString(font, text);
    return WritePrivateProfileStringA(section, key, text.c_str(), file);
}

namespace {

constexpr const char* kNoIniPrefix = "__NOT_DEFINED__";
constexpr std::size_t kPrefixLimit = 255;

std::string& iniPrefix() {
    static std::string prefix = kNoIniPrefix;
    return prefix;
}

}  // namespace

void gsSetIniPrefix(const char* prefix) {
    std::string p = prefix ? prefix : kNoIniPrefix;
    if (p.size() > kPrefixLimit) p.resize(kPrefixLimit);
    iniPrefix() = p;
}

std::string gsDefaultSettingsFileName() {
    const std::string& prefix = iniPrefix();
    if (prefix == kNoIniPrefix) return "ZUV.INI";
    return prefix + "ZUV.INI";
}

// The registry's (foundation/settings_registry.h).
std::string stResolveFile(const char* file) { return file ? std::string(file) : gsDefaultSettingsFileName(); }

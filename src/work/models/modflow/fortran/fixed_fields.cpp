#include "work/models/modflow/fortran/fixed_fields.h"

#include <cctype>

#include "data/files/card_file.h"
#include "foundation/geom3d.h"
#include "data/grid/grid.h"
#include "foundation/messages.h"

namespace {

bool blank(const std::string& field) {
    for (char c : field)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

std::string fieldOf(const std::string& line, int n) {
    return line.substr(0, static_cast<std::size_t>(n) < line.size() ? static_cast<std::size_t>(n) : line.size());
}

void dropField(std::string& line, int n) { line.erase(0, static_cast<std::size_t>(n)); }

bool readInteger(std::string& line, int n, int* value) {
    if (n < 1) return false;
    const std::string field = fieldOf(line, n);
    int v = 0;
    if (!blank(field)) {
        const char* cursor = field.c_str();
        if (!daGetIntToken(cursor, &v)) return false;
    }
    *value = v;
    dropField(line, n);
    return true;
}

bool readReal(std::string& line, int n, double* value) {
    if (n < 1) return false;
    std::string field = fieldOf(line, n);
    double v = 0.0;
    if (!blank(field)) {
        mfiNormalizeFortranExponent(field);
        const char* cursor = field.c_str();
        if (!daGetDoubleToken(cursor, &v)) return false;
    }
    *value = v;
    dropField(line, n);
    return true;
}

// The unit vector of an axis code; false for a code outside +-1..3.
bool axisVector(int code, double v[3]) {
    v[0] = v[1] = v[2] = 0.0;
    const int axis = code < 0 ? -code : code;
    if (axis < 1 || axis > 3) return false;
    v[axis - 1] = code < 0 ? -1.0 : 1.0;
    return true;
}

}  // namespace

void mfiNormalizeFortranExponent(std::string& text) {
    for (std::size_t n = 1; n + 1 < text.size(); ++n) {
        if (text[n] != 'D' && text[n] != 'd') continue;
        const unsigned char before = static_cast<unsigned char>(text[n - 1]);
        const char after = text[n + 1];
        if ((std::isdigit(before) || before == '.') &&
            (after == '+' || after == '-' || std::isdigit(static_cast<unsigned char>(after))))
            text[n] = 'e';
    }
}

bool mfGetFixedFieldInt(std::string& line, int n, std::int32_t* value) {
    int v = 0;
    if (!readInteger(line, n, &v)) return false;
    *value = v;
    return true;
}

bool mfGetFixedFieldByte(std::string& line, int n, BYTE* value) {
    int v = 0;
    if (!readInteger(line, n, &v)) return false;
    *value = static_cast<BYTE>(static_cast<unsigned>(v) & 0xFFu);
    return true;
}

bool mfGetFixedFieldDouble(std::string& line, int n, double* value) { return readReal(line, n, value); }

bool mfGetFixedFieldFloat(std::string& line, int n, float* value) {
    double v = 0.0;
    if (!readReal(line, n, &v)) return false;
    *value = static_cast<float>(v);
    return true;
}

bool mfGetFixedFieldString(std::string& line, int n, std::string* value) {
    if (n < 1) return false;
    const std::string field = fieldOf(line, n);
    const char* cursor = field.c_str();
    std::string token;
    if (!daGetToken(cursor, token)) return false;
    *value = token;
    dropField(line, n);
    return true;
}

void mfReportReadError(const char* path, int line, const char* message) {
    std::string name = path ? path : "";
    daExtractFileName(name);
    std::string text;
    if (line < 0)
        text = message ? gnFormatText("Error reading %s. Premature end of file. %s", name.c_str(), message)
                       : gnFormatText("Error reading %s. Premature end of file. Module data may not be complete.",
                                      name.c_str());
    else
        text = message ? gnFormatText("Error reading %s at line %d. %s", name.c_str(), line, message)
                       : gnFormatText("Error reading %s at line %d. Reading terminated.", name.c_str(), line);
    tkBeep();
    gnMessage(mkStop, text.c_str());
}

bool mfCheckIJKOrientation() {
    double i[3], j[3], k[3];
    if (!axisVector(gd3DGrid.codeI, i) || !axisVector(gd3DGrid.codeJ, j) || !axisVector(gd3DGrid.codeK, k))
        return false;
    Mpoint3 product{};
    gmComputeCrossProduct(j[0], j[1], j[2], i[0], i[1], i[2], &product);
    return product.x == k[0] && product.y == k[1] && product.z == k[2];
}

/*
 * Turns layer and 1D arrays into the fixed-column text of the transport package files and passes
 * reads on to the MODFLOW array readers. Each writer first tests whether the array is constant: if
 * so one control line is the whole output, otherwise a control line with the format comes first
 * and the values follow in exactly that layout. Text is gathered in a string and handed to the
 * file at the end, or earlier for a big 2D layer. The read functions add only the transport unit
 * table and the shared lookup hook.
 */
#include "work/models/mt3d/files/transport_arrays.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "data/grid/grid.h"
#include "data/models/modflow/cell_data.h"
#include "work/models/modflow/fortran/array_readers.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "work/models/modflow/fortran/layer_values.h"
#include "data/models/mt3d/unit_files.h"

// Read afresh at each call of the readers below, so a replacement acts on all later reads until
// the caller puts the old one back.
UnitLookup mtiTransportUnitLookup = mtiGetUnitFile;

namespace {

// Right-aligns but never cuts: a number longer than width pushes the later columns of the line to
// the right. 100 in width 10 becomes seven blanks and the digits.
void appendInt(std::string& out, long long v, int width) {
    char digits[32];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    const int n = static_cast<int>(r.ptr - digits);
    if (n < width) out.append(static_cast<std::size_t>(width - n), ' ');
    out.append(digits, r.ptr);
}

// A real in the 10 columns of every real field the transport files write
// outside the value blocks, a blank and as many digits as the rest hold.
void appendReal10(std::string& out, double v) {
    char field[64];
    mfFormatFortranField(v, field, 10, -1);
    out += field;
}

// Same padding rule for text: "(10G15.6)" has 9 characters, so 11 blanks precede it in the
// 20-column format field.
void appendRight(std::string& out, const std::string& text, int width) {
    if (static_cast<int>(text.size()) < width) out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

// True means that stdio took all the bytes; an error on flushing the buffer shows only at fflush
// or fclose.
bool put(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// The minus sign counts as a digit: -12 gives 3.
int digitsOf(long long v) {
    char digits[32];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    return static_cast<int>(r.ptr - digits);
}

}  // namespace

bool mtIsMt3dGridOrientation() { return gd3DGrid.codeI == -2 && gd3DGrid.codeJ == 1 && gd3DGrid.codeK == -3; }

std::string mtiRealConstantLine(double value) {
    std::string out;
    appendInt(out, 0, 10);
    // The 30 blanks after the constant fill the FMTIN and IPRN columns, which keeps the line at
    // 50.
    appendReal10(out, value);
    out.append(30, ' ');
    out += '\n';
    return out;
}

std::string mtiRealValuesLine(double multiplier, int perLine, int iprn) {
    std::string out;
    appendInt(out, 100, 10);
    appendReal10(out, multiplier);
    appendRight(out, "(" + std::to_string(perLine) + "G15.6)", 20);
    appendInt(out, iprn, 10);
    out += '\n';
    return out;
}

std::string mtiIntConstantLine(double value) {
    std::string out;
    appendInt(out, 0, 10);
    appendInt(out, mfTruncateToInt(value), 10);
    out.append(30, ' ');
    out += '\n';
    return out;
}

std::string mtiIntValuesLine(double multiplier, int perLine, int width, int iprn) {
    std::string out;
    appendInt(out, 100, 10);
    appendInt(out, mfTruncateToInt(multiplier), 10);
    appendRight(out, "(" + std::to_string(perLine) + "I" + std::to_string(width) + ")", 20);
    appendInt(out, iprn, 10);
    out += '\n';
    return out;
}

bool mtiWrite1DRealArray(std::FILE* file, const double* values, int n) {
    if (!file || !values || n < 1) return false;
    if (mfIs1DArrayConstant(values, n)) return put(file, mtiRealConstantLine(values[0]));
    const int perLine = std::min(n, 10);
    std::string out = mtiRealValuesLine(1.0, perLine, 0);
    char field[64];
    for (int m = 0; m < n; ++m) {
        mfFormatFortranField(values[m], field, 15, 6);
        out.append(field, 15);  // always exactly the width asked for
        // One test for both cases, so a full last line gets a single newline: 25 values give lines
        // of 10, 10 and 5, and 20 values give two lines with no empty one after them.
        if ((m + 1) % perLine == 0 || m + 1 == n) out += '\n';
    }
    return put(file, out);
}

bool mtiWrite2DRealArray(std::FILE* file, ArrayControl* ac, int code, int layer, int index) {
    if (!file || !ac) return false;
    MfLayerValues m(ac, code, layer, index);
    int ni = 0, nj = 0;
    if (!m.shape(&ni, &nj)) return false;
    // A constant line has no place for a multiplier, so the product is written. In the other form
    // the values go out unscaled and the multiplier stands in the control line.
    if (mfIs2DArrayConstant(ac->values, ni, nj)) return put(file, mtiRealConstantLine(m.at(1, 1) * ac->cnstnt));
    const int perLine = std::min(nj, 10);
    std::string out = mtiRealValuesLine(ac->cnstnt, perLine, ac->iprn);
    char field[64];
    for (int i = 1; i <= ni; ++i) {
        for (int j = 1; j <= nj; ++j) {
            mfFormatFortranField(m.at(i, j), field, 15, 6);
            out.append(field, 15);  // always exactly the width asked for
            if (j % perLine == 0 || j == nj) out += '\n';
        }
        // Big layers go out a row at a time, so the text stays small.
        if (out.size() > (1u << 16)) {
            if (!put(file, out)) return false;
            out.clear();
        }
    }
    // After a flush on the last row the text is empty; put still succeeds, as zero bytes written
    // equals the size.
    return put(file, out);
}

bool mtiWrite2DIntArray(std::FILE* file, ArrayControl* ac, int code, int layer) {
    if (!file || !ac) return false;
    MfLayerValues m(ac, code, layer, 0);
    int ni = 0, nj = 0;
    if (!m.shape(&ni, &nj)) return false;
    if (mfIs2DArrayConstant(ac->values, ni, nj)) return put(file, mtiIntConstantLine(m.at(1, 1) * ac->cnstnt));
    // The widest value's digits and a blank.
    int width = 3;
    // The format precedes the values in the file, so the whole layer is measured first. Up to 99
    // and down to -9 the width stays 3; 100 or -10 makes it 4 for every value.
    for (int i = 1; i <= ni; ++i)
        for (int j = 1; j <= nj; ++j) width = std::max(width, digitsOf(mfTruncateToInt(m.at(i, j))) + 1);
    const int perLine = std::min(nj, 30);
    std::string out = mtiIntValuesLine(ac->cnstnt, perLine, width, ac->iprn);
    for (int i = 1; i <= ni; ++i) {
        for (int j = 1; j <= nj; ++j) {
            appendInt(out, mfTruncateToInt(m.at(i, j)), width);
            if (j % perLine == 0 || j == nj) out += '\n';
        }
        if (out.size() > (1u << 16)) {
            if (!put(file, out)) return false;
            out.clear();
        }
    }
    return put(file, out);
}

int mtiRead1DRealArray(const char* path, std::FILE* file, double* values, int n, int* line, int unit) {
    return mfRead1DFloatArray(path, file, values, n, line, unit, TransportUnitTable, mtiTransportUnitLookup);
}

int mtiRead2DRealArray(const char* path, std::FILE* file, ArrayControl* ac, int code, int layer, int index, int* line,
                       int unit) {
    return mfRead2DFloatArray(path, file, ac, code, layer, index, line, unit, TransportUnitTable, mtiTransportUnitLookup);
}

int mtiRead2DIntArray(const char* path, std::FILE* file, ArrayControl* ac, int code, int layer, int* line, int unit) {
    return mfRead2DIntArray(path, file, ac, code, layer, line, unit, TransportUnitTable, mtiTransportUnitLookup);
}

int mtiCheck2DArray(const char* path, std::FILE* file, bool integers, int nrow, int ncol, int* line, int unit) {
    return mfCheck2DArray(path, file, integers, nrow, ncol, line, unit, TransportUnitTable, mtiTransportUnitLookup);
}

/*
 * Gives the period list and the layer arrays their basic operations: finding a period by number,
 * and creating, measuring, reading and freeing value matrices. A matrix is reached through a
 * handle in its ArrayControl, so clearing the handle and freeing the storage are separate acts.
 * The grid's dimensions matter only at creation; later calls go by the matrix's own bounds.
 */
#include "data/models/modflow/modflow_values.h"

#include <cmath>
#include <limits>

#include "data/grid/grid.h"
#include "data/models/modflow/modflow_options.h"

StressPeriod* mfStressPeriods = nullptr;

StressPeriod* mfGetStressPeriod(int number) {
    if (number < 1) return nullptr;
    StressPeriod* period = mfStressPeriods;
    for (int step = 1; period && step < number; ++step) period = period->next;
    return period;
}

bool mfGetArrayValue(const ArrayControl& array, int i, int j, double* value) {
    const DoubleMatrix2D& m = array.values;
    // Cells count from 1 and matrix indices from 0, so cell (3, 2) is looked up at [1][2]. On
    // false *value keeps what it held.
    if (!m || j - 1 < m.lo() || j - 1 > m.hi()) return false;
    const DoubleVector& row = m[j - 1];
    if (!row || i - 1 < row.lo() || i - 1 > row.hi()) return false;
    *value = row[i - 1];
    return true;
}

ArrayControl* mfSetArrayControlDefaults(ArrayControl* ac, int kind) {
    ac->locat = 1;
    ac->cnstnt = 1.0;
    ac->iprn = kind == kIntegerArray ? mfDefaults.integerOutputFormat : mfDefaults.floatOutputFormat;
    ac->values = DoubleMatrix2D();
    return ac;
}

bool mfArrayShape(const ArrayControl& ac, int* rows, int* columns) {
    if (!ac.values || ac.values.hi() < ac.values.lo()) return false;
    *rows = ac.values.hi() - ac.values.lo() + 1;
    const DoubleVector& first = ac.values[ac.values.lo()];
    *columns = first ? first.hi() - first.lo() + 1 : 0;
    return true;
}

ArrayControl* mfFreeArrayValues(ArrayControl* ac) {
    if (ac->values) {
        const DoubleMatrix2D m = ac->values;
        const int cl = m[m.lo()] ? m[m.lo()].lo() : 0, ch = m[m.lo()] ? m[m.lo()].hi() : -1;
        mxFreeDoubleMatrix2D(m, m.lo(), m.hi(), cl, ch);
    }
    ac->values = DoubleMatrix2D();
    return ac;
}

DoubleMatrix2D mfNewLayerMatrix(double fill) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (ni < 1 || nj < 1) return DoubleMatrix2D();
    DoubleMatrix2D m = mxDoubleMatrix2D(0, nj - 1, 0, ni - 1);
    if (m)
        for (int r = 0; r < nj; ++r)
            for (int c = 0; c < ni; ++c) m[r][c] = fill;
    return m;
}

std::int32_t mfTruncateToInt(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it, as it
    // is for values outside the int range.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

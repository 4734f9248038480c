#include "models/modflow/modflow_values.h"

StressPeriod* mfStressPeriods = nullptr;
FlowPackageData mfFlowPackage;
RechargePackage mfRechargePackage;
Mt3dPackages mtPackages;
std::int32_t mtCurrentSpecies = 0;
std::vector<std::uint8_t> modpathConfiningBed;

StressPeriod* mfGetStressPeriod(int number) {
    if (number < 1) return nullptr;
    StressPeriod* period = mfStressPeriods;
    for (int step = 1; period && step < number; ++step) period = period->next;
    return period;
}

bool mfGetArrayValue(const ArrayControl& array, int i, int j, double* value) {
    const DoubleMatrix2D& m = array.values;
    if (!m || j - 1 < m.lo() || j - 1 > m.hi()) return false;
    const DoubleVector& row = m[j - 1];
    if (!row || i - 1 < row.lo() || i - 1 > row.hi()) return false;
    *value = row[i - 1];
    return true;
}

// The FORTRAN package reader run on a written file: the numbers it printed,
// to be compared with what the records hold.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "data/grid/grid.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"

// The numbers the FORTRAN reader prints of a basic package file written
// from the model in memory, in file order.
inline std::vector<double> expectedBasic() {
    std::vector<double> out;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Needs mfBCF as well as mfBasic, since the step counts at the end depend on whether the model
    // is steady.
    const BasicPackage& b = *mfBasic;
    out.insert(out.end(), {double(nk), double(ni), double(nj), double(mfGetNumSP()), double(b.itmuni)});
    // Slot 0 is not among the printed numbers. The round trip test hands that unit to the import
    // as an argument instead.
    for (int s = 1; s <= 24; ++s) out.push_back(b.iunit[s]);
    out.insert(out.end(), {double(b.iapart), double(b.istrt)});
    // Goes through layers, then rows, then columns, and reads the flow values of every cell
    // unchecked, so each cell must have been given its record first.
    auto layers = [&](auto get) {
        for (int k = 1; k <= nk; ++k)
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j) out.push_back(get(*gdGet3DGridCell(i, j, k)->modelData->modflowValues));
    };
    layers([](const ModflowCellValues& v) { return double(v.ibound); });
    out.push_back(b.hnoflo);
    layers([](const ModflowCellValues& v) { return v.startingHead; });
    int n = 0;
    // A steady model counts one step for a period whatever its nstp: a period with nstp 3 gives
    // perlen, 1, tsmult.
    for (StressPeriod* p = mfStressPeriods; p && n < mfGetNumSP(); p = p->next, ++n)
        out.insert(out.end(), {p->perlen, double(mfBCF->iss ? 1 : p->nstp), p->tsmult});
    return out;
}

// The numbers the FORTRAN reader prints of a BCF file of the form written
// from the model in memory, in file order.
inline std::vector<double> expectedBcf(int form) {
    std::vector<double> out;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const BCFPackage& c = *mfBCF;
    // The option is folded into the sign of the unit: with unit 40, option 0 gives 40, option 1
    // gives -40 and any other gives 0.
    out.insert(out.end(), {double(c.iss), double(c.cbcOption == 0 ? c.cbcUnit : c.cbcOption == 1 ? -c.cbcUnit : 0)});
    if (form != 1)
        out.insert(out.end(), {double(c.hdry), double(c.iwdflg), c.wetfct, double(c.iwetit), double(c.ihdwet)});
    // Form 3 packs two settings into one number, so layavg 2 with laycon 3 is 23. The other forms
    // carry laycon alone.
    for (const BCFLayer& l : c.layers) out.push_back(form == 3 ? l.layavg * 10 + l.laycon : l.laycon);
    for (const BCFLayer& l : c.layers) out.push_back(l.trpy);
    // The first pass takes the widths of the columns from row 1, the second those of the rows from
    // column 1.
    for (int d = 1; d >= 0; --d)
        for (int n = 1; n <= (d ? nj : ni); ++n) {
            double size[3];
            gdGet3DGridCellSize(d ? 1 : n, d ? n : 1, 1, &size[0], &size[1], &size[2]);
            // The size of a code picks the axis and its sign plays no part here: codeJ 1 reads
            // size[0] and codeI -2 reads size[1].
            out.push_back(size[std::abs(d ? gd3DGrid.codeJ : gd3DGrid.codeI) - 1]);
        }
    const bool wetting = form != 1 && c.iwdflg;
    for (int k = 1; k <= nk; ++k) {
        const BCFLayer& l = c.layers[std::size_t(k - 1)];
        // The order of the pushes is the order of the arrays in the file. For the upper of two
        // layers with laycon 3, in a transient model with wetting, it is sf1, hy, bot, vcont, sf2,
        // top, wetdry.
        std::vector<double ModflowCellValues::*> order;
        if (!c.iss) order.push_back(&ModflowCellValues::sf1);
        if (l.laycon == 0 || l.laycon == 2)
            order.push_back(&ModflowCellValues::tran);
        else
            order.insert(order.end(), {&ModflowCellValues::hy, &ModflowCellValues::bot});
        // The last layer has no layer below it and so no vcont array.
        if (k < nk) order.push_back(&ModflowCellValues::vcont);
        if (!c.iss && (l.laycon == 2 || l.laycon == 3)) order.push_back(&ModflowCellValues::sf2);
        if (l.laycon == 2 || l.laycon == 3) order.push_back(&ModflowCellValues::top);
        if (wetting && (l.laycon == 1 || l.laycon == 3)) order.push_back(&ModflowCellValues::wetdry);
        for (auto member : order)
            for (int i = 1; i <= ni; ++i)
                for (int j = 1; j <= nj; ++j)
                    out.push_back(gdGet3DGridCell(i, j, k)->modelData->modflowValues->*member);
    }
    return out;
}

#ifdef ZUV_PACKAGE_READER
// The numbers the FORTRAN reader printed of the file.
inline std::vector<double> fortranRead(const std::string& args, const std::string& file, const std::string& out) {
    const std::string command = std::string("\"") + ZUV_PACKAGE_READER + "\" " + args + " < \"" + file + "\" > \"" +
                                out + "\"";
    std::vector<double> values;
    // A failed run gives an empty list, which the size check in expectNear then reports.
    if (std::system(command.c_str()) != 0) return values;
    std::istringstream printed(zuvtest::readWholeFile(out));
    // Reading ends at the first text that is not a number, so a message among the output shows up
    // as a count that is too short.
    for (double v; printed >> v;) values.push_back(v);
    return values;
}

inline void expectNear(const std::vector<double>& read, const std::vector<double>& expected, const std::string& file) {
    // The sizes must agree before the loop, which indexes both lists by the same n. The tolerance
    // is 1e-6 for expected values up to 1 and relative above that, so 400 may be off by 0.0004.
    ASSERT_EQ(read.size(), expected.size()) << zuvtest::readWholeFile(file);
    for (std::size_t n = 0; n < read.size(); ++n)
        ASSERT_NEAR(read[n], expected[n], 1e-6 * std::max(1.0, std::abs(expected[n]))) << "number " << n << "\n"
                                                                                        << zuvtest::readWholeFile(file);
}
#endif

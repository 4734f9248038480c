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

#ifdef ZUV_PACKAGE_READER
// The numbers the FORTRAN reader printed of the file.
inline std::vector<double> fortranRead(const std::string& args, const std::string& file, const std::string& out) {
    const std::string command = std::string("\"") + ZUV_PACKAGE_READER + "\" " + args + " < \"" + file + "\" > \"" +
                                out + "\"";
    std::vector<double> values;
    if (std::system(command.c_str()) != 0) return values;
    std::istringstream printed(zuvtest::readWholeFile(out));
    for (double v; printed >> v;) values.push_back(v);
    return values;
}

inline void expectNear(const std::vector<double>& read, const std::vector<double>& expected, const std::string& file) {
    ASSERT_EQ(read.size(), expected.size()) << zuvtest::readWholeFile(file);
    for (std::size_t n = 0; n < read.size(); ++n)
        ASSERT_NEAR(read[n], expected[n], 1e-6 * std::max(1.0, std::abs(expected[n]))) << "number " << n << "\n"
                                                                                        << zuvtest::readWholeFile(file);
}
#endif

// MODPATH result files for the tests: a grid to place them on, files
// written as text or as binary records, and clean-up of every set read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../modpath_fixture.h"
#include "data/models/modpath/particles/particle_set.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"

namespace resultstest {

// One 32-bit field of a binary record.
struct Field {
    bool isInt;
    std::int32_t i;
    float f;
};
inline Field I(std::int32_t v) { return Field{true, v, 0.0f}; }
inline Field F(float v) { return Field{false, 0, v}; }

enum class Order { little, big };

inline void put32(std::string& out, std::uint32_t bits, Order order) {
    for (int b = 0; b < 4; ++b) {
        const int shift = order == Order::little ? 8 * b : 8 * (3 - b);
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

inline void putField(std::string& out, const Field& f, Order order) {
    std::uint32_t bits = 0;
    if (f.isInt)
        std::memcpy(&bits, &f.i, 4);
    else
        std::memcpy(&bits, &f.f, 4);
    put32(out, bits, order);
}

// A binary result file: the 84-byte header record, then the records, each
// framed by its length when markers is set.
inline std::string binaryFile(const std::vector<std::vector<Field>>& records, bool markers, Order order,
                              const std::string& headerText = "Particle results written by the test fixture") {
    std::string out;
    std::string text = headerText;
    text.resize(80, ' ');
    if (markers) put32(out, 84, order);
    out += text;
    put32(out, 7, order);
    if (markers) put32(out, 84, order);
    for (const auto& record : records) {
        const std::uint32_t length = static_cast<std::uint32_t>(record.size() * 4);
        if (markers) put32(out, length, order);
        for (const Field& f : record) putField(out, f, order);
        if (markers) put32(out, length, order);
    }
    return out;
}

// The grid of the small tests: columns 3, 4, 5, 6, 7 wide, rows 2 wide
// (row 1 at the largest y), layers 10 thick from z 0 (layer 1 on top).
class ResultsTest : public mptest::ModpathTest {
protected:
    void SetUp() override {
        ModpathTest::SetUp();
        savedNextColor_ = ptNextColor;
        savedBackground_ = backgroundColor;
        ptNextColor = 0;
        backgroundColor = 99;
    }
    void TearDown() override {
        ptDeleteAllParticleSets();
        EXPECT_EQ(ptSetCount, 0);
        // Every later picture is drawn over the background colour.
        backgroundColor = savedBackground_;
        ptNextColor = savedNextColor_;
        ModpathTest::TearDown();
    }
    void smallGrid(double ox = 0.0, double oy = 0.0, double oz = 0.0, double angle = 0.0) {
        grid_.reset();
        grid_ = std::make_unique<BuiltGrid>(true, -2, 1, -3, lines({3, 4, 5, 6, 7}), even(4, 2.0), even(3, 10.0), ox, oy,
                                            oz, angle);
        ASSERT_TRUE(grid_->built());
    }
    // Elevation of the fraction t of layer k of the small grid.
    static double smallElevation(int k, double t) { return 30.0 - 10.0 * k + 10.0 * t; }
    // The cell number of column j, row i, layer k of an nj x ni grid.
    static int cellNumber(int i, int j, int k, int ni, int nj) { return (k - 1) * ni * nj + (i - 1) * nj + j; }

    // The set the last read added.
    static const ParticleData& last() { return *ptSets[ptSetCount - 1]->data; }
    static std::vector<double> times(const ParticlePath& p) { return {p.times, p.times + p.pointCount}; }

    zuvtest::ScratchDir scratch;
    zuvtest::MessageLog messages;

private:
    decltype(ptNextColor) savedNextColor_{};
    decltype(backgroundColor) savedBackground_{};
};

}  // namespace resultstest

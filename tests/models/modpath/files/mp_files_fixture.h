// A flow model and particle-tracking simulation for the name file and main
// data file tests: a grid of five columns, four rows and three layers (unit
// cells but for the column widths), the basic, output control and BCF
// packages, three transient periods, and per-cell values that differ, so
// that a value landing in the wrong cell shows. The start and output
// directories point into a scratch folder and come back afterwards.
#pragma once

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../modpath_fixture.h"
#include "data/models/modflow/modflow_options.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/services/file_dialogs.h"

namespace mptest {

class MpFilesTest : public ModpathTest {
protected:
    void SetUp() override {
        ModpathTest::SetUp();
        ouGetStartDirectory(savedStart_);
        std::memcpy(savedDirectory_, mpDirectory, sizeof savedDirectory_);
        std::snprintf(mpDirectory, sizeof mpDirectory, "%s/", dir_.path().string().c_str());
        ouSetStartDirectory((dir_.path().string() + "/").c_str());
    }
    void TearDown() override {
        ouSetStartDirectory(savedStart_.c_str());
        std::memcpy(mpDirectory, savedDirectory_, sizeof savedDirectory_);
        ModpathTest::TearDown();
    }

    // The model of the header: columns 3, 4, 5, 6, 7 wide, rows 2 wide,
    // layers 10 thick; laycon 1 0 0, bed codes 1 0 0, IBOUND 0 at (1, 1, 1)
    // and -1 at (2, 3, 2).
    void makeModel(int igrid) {
        makeGrid(lines({3, 4, 5, 6, 7}), even(4, 2.0), even(3, 10.0));
        addFlowValues();
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        mfBasic->iunit[mfIunitSlots.bcf3] = 11;
        mfBasic->hnoflo = 999.9f;
        ASSERT_TRUE(mfInitializeBCF());
        ASSERT_TRUE(mfInitializeOutput());
        mfBCF->iss = 0;
        mfBCF->hdry = -1.25e20f;
        const int laycon[3] = {1, 0, 0};
        for (int k = 0; k < 3; ++k) mfBCF->layers[k].laycon = laycon[k];
        const double periods[3][3] = {{100.0, 1, 1.0}, {10.5, 8, 1.2}, {3650.25, 3, 2.0}};
        StressPeriod* last = nullptr;
        for (const auto& p : periods) ASSERT_NE(last = mfInsertSP(last, p[0], static_cast<int>(p[1]), p[2], 0.0, 0, 3), nullptr);
        ASSERT_TRUE(mpInitializeModel());
        ModpathLayerData& l = *mpLayerData;
        l.igrid = igrid;
        l.bedCodes = {1, 0, 0};
        l.aquiferThickness = {10.0, 9.5, 10.25};
        l.confiningThickness = {0.75, 0.0, 0.0};
        l.bottomElevation = 20.125;
        for (int k = 1; k <= 3; ++k)
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 5; ++j) {
                    ModflowCellValues* m = flow(i, j, k);
                    // Decimal values of few digits, divided as their text reads,
                    // so that the six digits of an array field carry them whole.
                    const int top = 3000 - 1000 * (k - 1) + i + j;
                    m->top = top / 100.0;
                    m->bot = (top - 900 - 10 * j) / 100.0;
                    ModpathCellValues* p = particle(i, j, k);
                    p->zoneCode = 1 + (i + j + k) % 4;
                    p->aquiferPorosity = (20 + j + 5 * i) / 100.0;
                    p->confiningPorosity = k == 1 ? (5 + i) / 100.0 : 0.0;
                }
        flow(1, 1, 1)->ibound = 0;
        flow(2, 3, 2)->ibound = -1;
        particle(2, 3, 2)->zoneCode = 3;
        ModpathGeneralOptions& g = *mpGeneralOptions;
        g.maxsiz = 150000;
        g.simStartTime = 12.5;
        g.beginPeriod = 1, g.beginStep = 1, g.endPeriod = 3, g.endStep = 2;
        mpOutputOptions->useGlobalNodeNumbers = 1;
        mpOutputOptions->binaryFormat = 0;
    }

    // The flow model of the published samples: 27 rows and columns (the
    // widths given, or the DELR and DELC of the samples' main data file),
    // 5 layers, IBOUND 1, LAYCON 1 0 0 0 0; the BCF and output control units
    // of its basic file; one steady period, or the three transient ones.
    void sampleFlowModel(bool transient, std::vector<double> widths = {}) {
        if (widths.empty())
            widths = {400, 400, 400, 400, 400, 400, 400, 400, 300, 200, 150, 100, 60, 40,
                      60,  100, 150, 200, 300, 400, 400, 400, 400, 400, 400, 400, 400};
        makeGrid(lines(widths), lines(widths), even(5, 50.0));
        addFlowValues();
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        mfBasic->iunit[mfIunitSlots.bcf3] = 11;
        mfBasic->iunit[mfIunitSlots.out1] = 22;
        mfBasic->hnoflo = 999.9f;
        ASSERT_TRUE(mfInitializeBCF());
        ASSERT_TRUE(mfInitializeOutput());
        mfBCF->iss = transient ? 0 : 1;
        mfBCF->layers[0].laycon = 1;
        StressPeriod* last = nullptr;
        if (transient) {
            const double periods[3][3] = {{182500.0, 1, 1.0}, {10950.0, 8, 2.0}, {456250.0, 1, 1.0}};
            for (const auto& p : periods)
                ASSERT_NE(last = mfInsertSP(last, p[0], static_cast<int>(p[1]), p[2], 0.0, 0, 3), nullptr);
        } else {
            ASSERT_NE(mfInsertSP(nullptr, 1.0, 1, 1.0, 0.0, 0, 3), nullptr);
        }
    }

    // Everything makeModel made goes, so that it can run again.
    static void resetGrid() {
        mpDeleteModel();
        mfDeleteModel();
        mfDeleteAllSP(3);
    }

    // What the main data file carries, for comparing two reads.
    struct Snapshot {
        int igrid;
        std::vector<std::int32_t> bedCodes;
        std::vector<double> aquifer, confining;
        double zbl1;
        std::vector<double> cells;  // zone, porosities, flow top and bottom of every cell
        float hnoflo, hdry;
        int iss, maxsiz, npart, range[4], compact, binary;
        double tbegin;
        bool operator==(const Snapshot& o) const {
            return igrid == o.igrid && bedCodes == o.bedCodes && aquifer == o.aquifer && confining == o.confining &&
                   zbl1 == o.zbl1 && cells == o.cells && hnoflo == o.hnoflo && hdry == o.hdry && iss == o.iss &&
                   maxsiz == o.maxsiz && npart == o.npart && std::memcmp(range, o.range, sizeof range) == 0 &&
                   compact == o.compact && binary == o.binary && tbegin == o.tbegin;
        }
    };
    static Snapshot snapshot() {
        Snapshot s{};
        const ModpathLayerData& l = *mpLayerData;
        s.igrid = l.igrid, s.bedCodes = l.bedCodes, s.aquifer = l.aquiferThickness, s.confining = l.confiningThickness;
        s.zbl1 = l.bottomElevation;
        for (int k = 1; k <= 3; ++k)
            for (int i = 1; i <= 4; ++i)
                for (int j = 1; j <= 5; ++j) {
                    const ModpathCellValues* p = particle(i, j, k);
                    s.cells.insert(s.cells.end(), {double(p->zoneCode), p->aquiferPorosity, p->confiningPorosity,
                                                   flow(i, j, k)->top, flow(i, j, k)->bot});
                }
        s.hnoflo = mfBasic->hnoflo, s.hdry = mfBCF->hdry, s.iss = mfBCF->iss;
        const ModpathGeneralOptions& g = *mpGeneralOptions;
        s.maxsiz = g.maxsiz, s.npart = g.npart, s.tbegin = g.simStartTime;
        s.range[0] = g.beginPeriod, s.range[1] = g.beginStep, s.range[2] = g.endPeriod, s.range[3] = g.endStep;
        s.compact = mpOutputOptions->useGlobalNodeNumbers, s.binary = mpOutputOptions->binaryFormat;
        return s;
    }

    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool mentions(const zuvtest::MessageLog& log, int kind, const std::string& text) {
        for (const auto& [k, t] : log.all())
            if (k == kind && t.find(text) != std::string::npos) return true;
        return false;
    }

    zuvtest::ScratchDir dir_;

private:
    std::string savedStart_;
    char savedDirectory_[sizeof mpDirectory] = {};
};

}  // namespace mptest

// Random simulations written to basic, BCF and output control files and
// read into a fresh model: the records come back, and writing them again
// gives the same bytes. The values are drawn as the files hold them: steady
// simulations of one period of one step, no drawdown flags without
// starting heads.
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "work/models/modflow/files/basic_file.h"
#include "work/models/modflow/files/bcf_file.h"
#include "work/models/modflow/files/grid_lines.h"
#include "work/models/modflow/files/output_control_file.h"
#include "package_files_fixture.h"
#include "package_reader_support.h"

namespace package_round_trip_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Everything the three files carry, flattened.
std::vector<double> snapshot() {
    // The result is compared exactly, so whatever is added here must either be carried by one of
    // the files or have the same value in a freshly read model.
    std::vector<double> out;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    out.insert(out.end(), {double(ni), double(nj), double(nk)});
    const BasicPackage& b = *mfBasic;
    for (int s = 0; s < 25; ++s) out.push_back(b.iunit[s]);
    out.insert(out.end(), {double(b.itmuni), double(b.iapart), double(b.istrt), double(b.hnoflo)});
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        out.insert(out.end(), {p->perlen, double(p->nstp), p->tsmult});
        for (const TimeStepOutput& s : p->steps) {
            out.insert(out.end(), {double(s.incode), double(s.ihddfl), double(s.ibudfl), double(s.icbcfl)});
            // No layer lines are written for a negative INCODE, so the layer flags of such a step
            // cannot come back and are left out.
            if (s.incode < 0) continue;
            for (std::size_t l = 0; l < s.hdpr.size(); ++l)
                out.insert(out.end(), {double(s.hdpr[l]), double(s.ddpr[l]), double(s.hdsv[l]), double(s.ddsv[l])});
        }
    }
    const OutputControl& o = *mfOutput;
    out.insert(out.end(), {double(o.ihedfm), double(o.iddnfm), double(o.ihedun), double(o.iddnun)});
    const BCFPackage& c = *mfBCF;
    out.insert(out.end(), {double(c.iss), double(c.cbcOption), double(c.cbcUnit), double(c.hdry), double(c.iwdflg),
                           c.wetfct, double(c.iwetit), double(c.ihdwet)});
    for (const BCFLayer& l : c.layers) out.insert(out.end(), {double(l.laycon), double(l.layavg), l.trpy});
    // The coordinates are compared as well as the counts, so a grid with the right widths but a
    // shifted or reversed axis is noticed.
    out.insert(out.end(), gd3DGrid.coordX, gd3DGrid.coordX + gd3DGrid.countX + 1);
    out.insert(out.end(), gd3DGrid.coordY, gd3DGrid.coordY + gd3DGrid.countY + 1);
    for (int k = 1; k <= nk; ++k)
        for (int i = 1; i <= ni; ++i)
            for (int j = 1; j <= nj; ++j) {
                // All ten values are taken whatever the layer's type. This works because
                // generate() sets to zero those that the layer does not write.
                const ModflowCellValues& v = *gdGet3DGridCell(i, j, k)->modelData->modflowValues;
                out.insert(out.end(), {double(v.ibound), v.startingHead, v.sf1, v.tran, v.hy, v.bot, v.vcont, v.sf2,
                                       v.top, v.wetdry});
            }
    return out;
}

#ifdef ZUV_PACKAGE_READER
// What the FORTRAN reader must print of each file, from the records.

std::vector<double> expectedOutput(int* steps) {
    std::vector<double> out;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const OutputControl& o = *mfOutput;
    out.insert(out.end(), {double(o.ihedfm), double(o.iddnfm), double(o.ihedun), double(o.iddnun)});
    // Without starting heads the file holds zeros in both drawdown columns, whatever the records
    // say.
    const bool dd = mfBasic->istrt;
    *steps = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (const TimeStepOutput& s : p->steps) {
            // The steps are counted along the way because the reader has to be told their number
            // on its command line.
            ++*steps;
            out.insert(out.end(), {double(s.incode), double(s.ihddfl), double(s.ibudfl), double(s.icbcfl)});
            // A negative INCODE has no layer lines, 0 has one that stands for all layers, and a
            // positive one has a line per layer. With four layers that is 0, 1 or 4 lines.
            const int lines = s.incode < 0 ? 0 : s.incode == 0 ? 1 : nk;
            for (int l = 0; l < lines; ++l)
                out.insert(out.end(), {double(s.hdpr[l]), dd ? double(s.ddpr[l]) : 0.0, double(s.hdsv[l]),
                                       dd ? double(s.ddsv[l]) : 0.0});
        }
    return out;
}

#endif

}  // namespace

class PackageRoundTrip : public PackageFiles {
protected:
    // One generator serves all rounds of a test, so a draw added or taken out changes every
    // simulation after it.
    std::mt19937 random{20261215};
    // Both ends are included, so pick(0, 3) == 0 holds one time in four.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    // A value both the 9-column reals and (G15.6) hold exactly.
    double value() { return pick(-400, 400) * 0.25; }

    // A random simulation in memory; the BCF form it uses.
    int generate() {
        const int nlay = pick(1, 4), nrow = pick(1, 5), ncol = pick(1, 6);
        const bool steady = pick(0, 1);
        const int periods = steady ? 1 : pick(1, 3);
        // The model starts without periods so that each can be added with a length, step count and
        // multiplier of its own.
        makeModel(nlay, nrow, ncol, 0);
        for (int p = 0; p < periods; ++p) addPeriods(1, pick(1, 40) * 0.5, steady ? 1 : pick(1, 3), pick(1, 8) * 0.25);
        const int form = pick(1, 3);
        useForm(form, pick(11, 19));
        // Slot 0 is drawn too, although the basic file does not carry it. The test keeps it aside
        // and passes it to the import.
        mfBasic->iunit[0] = pick(1, 9);
        mfBasic->iunit[pick(2, 22)] = pick(20, 99);
        mfBasic->itmuni = pick(0, 5);
        mfBasic->iapart = static_cast<BYTE>(pick(0, 1));
        mfBasic->istrt = static_cast<BYTE>(pick(0, 1));
        mfBasic->hnoflo = static_cast<float>(value());
        // 0 is free to mean failure because the forms run from 1 to 3. The test stops on it before
        // it uses either record.
        if (mfInitializeBCF() != 1 || mfInitializeOutput() != 1) return 0;
        BCFPackage& c = *mfBCF;
        c.iss = steady;
        c.cbcOption = pick(0, 2);
        // Option 2 puts 0 in the file in place of the unit, so a random unit would be lost. It has
        // to be the 40 that the record holds after such a file is read.
        c.cbcUnit = c.cbcOption == 2 ? 40 : pick(30, 60);
        // A form 1 file has no place for these five, so they stay as initialised and match a fresh
        // record.
        if (form != 1) {
            c.hdry = static_cast<float>(value());
            c.iwdflg = static_cast<BYTE>(pick(0, 1));
            c.wetfct = pick(1, 8) * 0.25;
            c.iwetit = pick(1, 5);
            c.ihdwet = pick(0, 1);
        }
        for (BCFLayer& l : c.layers) {
            l.laycon = pick(0, 3);
            // Only form 3 packs layavg into the layer number. In the other forms a value other
            // than 0 would not come back.
            l.layavg = form == 3 ? pick(0, 3) : 0;
            l.trpy = pick(1, 8) * 0.5;
        }
        for (int j = 1; j <= ncol; ++j) mfSetCellWidth(1, j, pick(1, 20) * 0.5);
        for (int i = 1; i <= nrow; ++i) mfSetCellWidth(0, i, pick(1, 20) * 0.5);
        mfFlipNegativeAxes(nrow, ncol);
        const bool wetting = form != 1 && c.iwdflg;
        for (int k = 1; k <= nlay; ++k) {
            const BCFLayer& l = c.layers[std::size_t(k - 1)];
            // These conditions and the ones in the cell loop mirror the choice of arrays in
            // expectedBcf(), and the two have to be changed together.
            const bool transient = !steady, tops = l.laycon == 2 || l.laycon == 3;
            // Only the arrays a layer of its type writes carry values.
            const bool constantLayer = pick(0, 3) == 0;
            // In about one layer in four all the drawn arrays hold this one number, so arrays of a
            // single repeated value are tried as well as mixed ones. ibound is drawn cell by cell
            // even then.
            const double fill = value();
            for (int i = 1; i <= nrow; ++i)
                for (int j = 1; j <= ncol; ++j) {
                    ModflowCellValues& v = *gdGet3DGridCell(i, j, k)->modelData->modflowValues;
                    auto draw = [&] { return constantLayer ? fill : value(); };
                    v.ibound = pick(-1, 1);
                    v.startingHead = draw();
                    // An array that is not written is set to zero and must still be zero in the
                    // fresh model after the import.
                    v.sf1 = transient ? draw() : 0.0;
                    v.tran = l.laycon == 0 || l.laycon == 2 ? draw() : 0.0;
                    v.hy = l.laycon == 1 || l.laycon == 3 ? draw() : 0.0;
                    v.bot = l.laycon == 1 || l.laycon == 3 ? draw() : 0.0;
                    v.vcont = k < nlay ? draw() : 0.0;
                    v.sf2 = transient && tops ? draw() : 0.0;
                    v.top = tops ? draw() : 0.0;
                    v.wetdry = wetting && (l.laycon == 1 || l.laycon == 3) ? draw() : 0.0;
                }
        }
        OutputControl& o = *mfOutput;
        o.ihedfm = pick(-4, 10), o.iddnfm = pick(0, 10), o.ihedun = pick(30, 60), o.iddnun = pick(30, 60);
        for (StressPeriod* p = mfStressPeriods; p; p = p->next)
            for (TimeStepOutput& s : p->steps) {
                s.incode = pick(-1, 1);
                s.ihddfl = static_cast<BYTE>(pick(0, 1));
                s.ibudfl = static_cast<BYTE>(pick(0, 1));
                s.icbcfl = static_cast<BYTE>(pick(0, 1));
                // The layer flags of such a step stay as they were initialised. Neither the file
                // nor snapshot() takes them in.
                if (s.incode < 0) continue;
                for (std::size_t n = 0; n < s.hdpr.size(); ++n) {
                    // INCODE 0 has one line for all layers, so only layer 1 is drawn and the
                    // others copy it: with three layers, n = 1 and n = 2 both take from = 0. For
                    // INCODE 1 from equals n, and every layer has its own draw.
                    const std::size_t from = s.incode == 0 ? 0 : n;
                    if (n == from) {
                        s.hdpr[n] = static_cast<BYTE>(pick(0, 1));
                        // A drawdown flag set without starting heads would be written as 0 and
                        // come back different, so it is drawn only when istrt is set.
                        s.ddpr[n] = static_cast<BYTE>(mfBasic->istrt ? pick(0, 1) : 0);
                        s.hdsv[n] = static_cast<BYTE>(pick(0, 1));
                        s.ddsv[n] = static_cast<BYTE>(mfBasic->istrt ? pick(0, 1) : 0);
                    } else {
                        s.hdpr[n] = s.hdpr[from], s.ddpr[n] = s.ddpr[from];
                        s.hdsv[n] = s.hdsv[from], s.ddsv[n] = s.ddsv[from];
                    }
                }
            }
        return form;
    }
    // A failed assertion leaves only this function. The test goes on and then fails where it reads
    // the missing file.
    void write(const std::string& stem) {
        ASSERT_EQ(mfExportBasic(dir.file(stem + ".bas").c_str(), mfBasic), 1);
        ASSERT_EQ(mfExportBCF(dir.file(stem + ".bcf").c_str(), mfBCF), 1);
        ASSERT_EQ(mfExportOutput(dir.file(stem + ".oc").c_str(), mfOutput), 1);
    }
};

TEST_F(PackageRoundTrip, RandomSimulationsComeBackWhole) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Half the rounds use the codes -2, 1, -3, with rows on the second axis and both rows and
        // layers reversed, and the rest use 1, 2, 3.
        const int codes = pick(0, 1);
        resetModel(codes ? -2 : 1, codes ? 1 : 2, codes ? -3 : 3);
        const int form = generate();
        ASSERT_NE(form, 0);
        // The records have to be flattened now, because resetModel() deletes them before the files
        // are read back.
        const std::vector<double> before = snapshot();
        write("first");
#ifdef ZUV_PACKAGE_READER
        {
            int steps = 0;
            const std::vector<double> oc = expectedOutput(&steps);
            int ni = 0, nj = 0, nk = 0;
            gdGet3DGridDimensions(&ni, &nj, &nk);
            // The three runs share this file. Each one overwrites it, and fortranRead() has taken
            // the numbers out before the next begins.
            const std::string out = dir.file("printed.txt");
            expectNear(fortranRead("BAS", dir.file("first.bas"), out), expectedBasic(), dir.file("first.bas"));
            expectNear(fortranRead("OC " + std::to_string(nk) + " " + std::to_string(steps), dir.file("first.oc"), out),
                       oc, dir.file("first.oc"));
            expectNear(fortranRead("BCF " + std::to_string(form) + " " + std::to_string(nk) + " " + std::to_string(ni) +
                                       " " + std::to_string(nj),
                                   dir.file("first.bcf"), out),
                       expectedBcf(form), dir.file("first.bcf"));
        }
#endif
        // These units are copied out while mfBasic still exists, as the reset below deletes it.
        const int unit = mfBasic->iunit[0];
        const std::int32_t formUnit[3] = {mfBasic->iunit[mfIunitSlots.bcf1], mfBasic->iunit[mfIunitSlots.bcf2],
                                          mfBasic->iunit[mfIunitSlots.bcf3]};
        // The grid gets the same codes again, so that the rows, columns and layers read from the
        // files fall on the same axes as before.
        resetModel(codes ? -2 : 1, codes ? 1 : 2, codes ? -3 : 3);
        // The basic file comes first because it brings back the grid and the periods. The BCF and
        // output records are initialised after it, when the layers and steps they describe exist.
        ASSERT_EQ(mfImportBasic(dir.file("first.bas").c_str(), &mfBasic, unit), 1);
        EXPECT_EQ(mfBasic->iunit[mfIunitSlots.bcf1], formUnit[0]);
        EXPECT_EQ(mfBasic->iunit[mfIunitSlots.bcf3], formUnit[2]);
        ASSERT_EQ(mfInitializeBCF(), 1);
        ASSERT_EQ(mfImportBCF(dir.file("first.bcf").c_str(), mfBCF, 1), 1);
        ASSERT_EQ(mfInitializeOutput(), 1);
        ASSERT_EQ(mfImportOutput(dir.file("first.oc").c_str(), mfOutput), 1);
        EXPECT_EQ(snapshot(), before) << "form " << form;
        // Writing what was read and comparing bytes also catches a difference that the flattened
        // records do not show, such as another number format.
        write("second");
        for (const char* ext : {".bas", ".bcf", ".oc"})
            EXPECT_EQ(zuvtest::readWholeFile(dir.file(std::string("first") + ext)),
                      zuvtest::readWholeFile(dir.file(std::string("second") + ext)))
                << ext;
    }
}
}  // namespace package_round_trip_test

// Published example simulations: their basic, BCF and output control files
// read with the values their listings print, and what we write of them
// reads back and writes again to the same bytes.
#include <cmath>
#include <string>

#include "work/models/modflow/files/basic_file.h"
#include "work/models/modflow/files/bcf_file.h"
#include "work/models/modflow/files/output_control_file.h"
#include "package_files_fixture.h"
#include "support/test_data.h"

namespace published_files_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// File names are appended directly to this string, so it has to keep its trailing slash.
const std::string kData = zuvtest::testData("modflow-data/mf88/");

}  // namespace

class PublishedFiles : public PackageFiles {
protected:
    void SetUp() override {
        PackageFiles::SetUp();
        // roundTrip passes the same three codes to resetModel, so both reads start alike. Change
        // them together.
        setCodes(-2, 1, -3);
    }
    // Reads the simulation's files in the order a super file gives them.
    bool readAll(const std::string& bas, const std::string& bcf, const std::string& oc) {
        // Success is exactly 1 in these calls, and the first failure ends the read. The basic
        // reader takes the address of its package pointer, while the other two are given packages
        // their initializers have just set up.
        if (mfImportBasic(bas.c_str(), &mfBasic, 5) != 1) return false;
        if (mfInitializeBCF() != 1 || mfImportBCF(bcf.c_str(), mfBCF, 1) != 1) return false;
        // An empty name means the simulation has no output control file, and the package is then
        // not even initialized.
        if (!oc.empty() && (mfInitializeOutput() != 1 || mfImportOutput(oc.c_str(), mfOutput) != 1)) return false;
        return true;
    }
    // Writes whatever the global packages hold at the moment. A failed ASSERT leaves just this
    // helper: the failure is recorded, but the caller runs on.
    void writeAll(const std::string& stem, bool oc) {
        ASSERT_EQ(mfExportBasic(dir.file(stem + ".bas").c_str(), mfBasic), 1);
        ASSERT_EQ(mfExportBCF(dir.file(stem + ".bcf").c_str(), mfBCF), 1);
        if (oc) {
            ASSERT_EQ(mfExportOutput(dir.file(stem + ".oc").c_str(), mfOutput), 1);
        }
    }
    // Written, read into a fresh model and written again: the same bytes.
    void roundTrip(bool oc) {
        // Has to precede the reset, since the first set of files is written from the model that
        // the reset replaces.
        writeAll("first", oc);
        resetModel(-2, 1, -3);
        ASSERT_TRUE(readAll(dir.file("first.bas"), dir.file("first.bcf"), oc ? dir.file("first.oc") : ""));
        writeAll("second", oc);
        for (const char* ext : {".bas", ".bcf", ".oc"}) {
            // writeAll made no .oc file in this case, so there is nothing to compare.
            if (!oc && std::string(ext) == ".oc") continue;
            // Both sides are our own output. The published file is not compared byte for byte,
            // since its layout may differ from ours while the values agree.
            EXPECT_EQ(zuvtest::readWholeFile(dir.file(std::string("first") + ext)),
                      zuvtest::readWholeFile(dir.file(std::string("second") + ext)))
                << ext;
        }
    }
};

TEST_F(PublishedFiles, ThreeLayersWithAnOldIunitLine) {
    // This one file stands for the whole data folder: the other tests here check for it too, even
    // where they read different simulations.
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    ASSERT_TRUE(readAll(kData + "twri.bas", kData + "twri.bcf", ""));
    EXPECT_TRUE(log.contains(mkWarning, "Old format detected"));
    EXPECT_EQ(dims(0), 15);
    EXPECT_EQ(dims(2), 3);
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.bcf3], 11);
    EXPECT_FLOAT_EQ(mfBasic->hnoflo, 999.99f);
    // The third index is the layer, counted from 1. A negative ibound marks a fixed head in
    // MODFLOW and a positive one a head to be solved, so these checks cover both kinds of cell.
    EXPECT_EQ(values(1, 1, 1)->ibound, -1);
    EXPECT_EQ(values(15, 2, 2)->ibound, 1);
    EXPECT_EQ(values(15, 1, 3)->ibound, 1);
    EXPECT_EQ(mfBCF->iss, 1);
    EXPECT_EQ(mfBCF->cbcOption, 2);
    EXPECT_FLOAT_EQ(mfBCF->hdry, 1.0e30f);
    // layers counts from 0 but values counts layers from 1: layers[0] belongs to values(..., 1).
    // Its laycon of 1 goes with a conductivity and a bottom, and the 0 of layers[2] with a
    // transmissivity, which is why different fields are checked below.
    EXPECT_EQ(mfBCF->layers[0].laycon, 1);
    EXPECT_EQ(mfBCF->layers[2].laycon, 0);
    EXPECT_DOUBLE_EQ(values(3, 3, 1)->hy, 0.001);
    EXPECT_DOUBLE_EQ(values(3, 3, 1)->bot, -150.0);
    // vcont links a layer to the one beneath, so layer 2 is the last of the three that has one.
    EXPECT_DOUBLE_EQ(values(3, 3, 2)->vcont, 1.0e-8);
    EXPECT_DOUBLE_EQ(values(3, 3, 3)->tran, 0.02);
    // Coordinates are cell edges, one more than the cells: 15 columns have edges 0 to 15, and the
    // last two differ by the last column's width.
    EXPECT_DOUBLE_EQ(gd3DGrid.coordX[15] - gd3DGrid.coordX[14], 5000.0);
    EXPECT_DOUBLE_EQ(gd3DGrid.coordY[0], 0.0);
    EXPECT_DOUBLE_EQ(gd3DGrid.coordY[15], 75000.0);
    EXPECT_EQ(mfCountSP(), 1);
    EXPECT_DOUBLE_EQ(mfStressPeriods->perlen, 86400.0);
    // Comes last because it resets the model, and the checks above must see what the published
    // files gave.
    roundTrip(false);
}

TEST_F(PublishedFiles, WettingWithAFormattedWetdryArray) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    ASSERT_TRUE(readAll(kData + "bcf2ss.bas", kData + "bcf2ss.bcf", kData + "bcf2ss.oc"));
    EXPECT_FALSE(log.contains(mkWarning, "Old format detected"));
    EXPECT_EQ(mfBasic->iunit[13], 19);
    // The neighbouring slot must be empty, which shows that the unit number did not land one place
    // off.
    EXPECT_EQ(mfBasic->iunit[14], 0);
    EXPECT_EQ(values(1, 1, 1)->ibound, 0);
    EXPECT_EQ(values(1, 1, 2)->ibound, 1);
    EXPECT_EQ(mfBCF->cbcOption, 0);
    EXPECT_EQ(mfBCF->cbcUnit, 30);
    EXPECT_FLOAT_EQ(mfBCF->hdry, 777.77f);
    EXPECT_EQ(mfBCF->iwdflg, 1);
    EXPECT_DOUBLE_EQ(mfBCF->wetfct, 1.0);
    EXPECT_EQ(mfBCF->iwetit, 1);
    EXPECT_EQ(mfBCF->ihdwet, 0);
    EXPECT_EQ(mfBCF->layers[0].laycon, 1);
    EXPECT_EQ(mfBCF->layers[1].laycon, 0);
    // The sign of wetdry carries meaning in MODFLOW as well as its size, so cells of both signs
    // are checked.
    EXPECT_DOUBLE_EQ(values(1, 1, 1)->wetdry, 2.0);
    EXPECT_DOUBLE_EQ(values(1, 9, 1)->wetdry, -2.0);
    EXPECT_DOUBLE_EQ(values(3, 4, 1)->wetdry, -2.0);
    EXPECT_DOUBLE_EQ(values(5, 5, 1)->hy, 10.0);
    EXPECT_EQ(mfOutput->ihedfm, -4);
    EXPECT_EQ(mfOutput->iddnun, 50);
    // Checks the first time step of every period, so the settings must reach the later periods too
    // and not just the first.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        const TimeStepOutput& s = p->steps[0];
        EXPECT_EQ(s.incode, 0);
        EXPECT_EQ(s.ihddfl, 1);
        EXPECT_EQ(s.ibudfl, 1);
        EXPECT_EQ(s.icbcfl, 0);
        EXPECT_EQ(s.hdpr[1], 1);
        EXPECT_EQ(s.ddpr[1], 0);
        EXPECT_EQ(s.hdsv[1], 0);
        EXPECT_EQ(s.ddsv[1], 0);
    }
    roundTrip(true);
}

TEST_F(PublishedFiles, ATransientLayerAndAnIunitSlotWithoutAPackage) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    ASSERT_TRUE(readAll(kData + "restest.bas", kData + "restest.bcf", kData + "restest.oc"));
    EXPECT_EQ(mfBasic->iunit[17], 27);
    EXPECT_EQ(mfBasic->iunit[18], 0);
    EXPECT_EQ(mfBasic->istrt, 1);
    // "      999.9" spills past the 10 columns: the listing prints 999.00.
    EXPECT_FLOAT_EQ(mfBasic->hnoflo, 999.0f);
    // Stops the test here if the count is wrong, because period 3 is dereferenced next.
    ASSERT_EQ(mfCountSP(), 3);
    EXPECT_EQ(mfGetStressPeriod(3)->nstp, 5);
    EXPECT_DOUBLE_EQ(mfGetStressPeriod(3)->perlen, 5.0);
    EXPECT_EQ(mfBCF->iss, 0);
    EXPECT_EQ(mfBCF->layers[0].laycon, 0);
    // Storage matters only to a transient run, which the iss of 0 above indicates. The steady
    // examples have no such check.
    EXPECT_DOUBLE_EQ(values(6, 6, 1)->sf1, 0.2);
    EXPECT_DOUBLE_EQ(values(6, 6, 1)->tran, 10000.0);
    EXPECT_DOUBLE_EQ(gd3DGrid.coordX[12], 1200.0);
    // Here the output control file goes through the round trip as well.
    roundTrip(true);
}
}  // namespace published_files_test

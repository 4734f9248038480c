// The advection and dispersion package files: the records each solution
// scheme writes and reads, the fields whose form changes between memory and
// file, refused fields leaving a default package, and the benchmark inputs.
#include <string>
#include <vector>

#include "work/models/mt3d/files/adv_dsp_files.h"
#include "package_files_fixture.h"

using pkgtest::PackageFileTest;

namespace {

// Every field a scheme uses set away from the defaults.
void setAdvection(int mixelm) {
    // mtAdvection is dereferenced at once, so the package must already have been made. NADVFD is
    // not touched here; a caller that wants a value in it sets it after this call.
    AdvectionPackage& a = *mtAdvection;
    a.mixelm = mixelm;
    a.percel = 0.75;
    a.mxpart = 5000;
    // Tracking counts from 0 in memory and from 1 in the file, so this 1 is expected as ITRACK 2
    // in the second record.
    a.trackingOption = 1;
    a.wd = 0.25;
    a.dceps = 1e-5;
    a.initialPlacement = 1;
    a.nplane = 2;
    a.npl = 3;
    a.nph = 16;
    a.npmin = 4;
    a.npmax = 32;
    a.srmult = 1.5;
    // Placement 0 is written as NLSINK 0 whatever count memory holds, so the 7 on the next line
    // must not turn up in the file. Initial placement 1 above is the other case: there NPLANE is
    // written as it stands, 2.
    a.sinkPlacement = 0;
    a.nlsink = 7;
    a.npsink = 12;
    a.dchmoc = 0.01;
}

}  // namespace

// Each scheme is written, compared with its exact text, read into a default package and written
// once more. The fields are then checked scheme by scheme, because a record the scheme does not
// write cannot bring its values back.
TEST_F(PackageFileTest, EachSchemeWritesItsRecordsAndReadsThemBack) {
    model(1);
    ASSERT_TRUE(mtInitializeAdvection());
    // Record 1 holds MIXELM, PERCEL, MXPART and NADVFD whatever the scheme.
    const char* expected[] = {
        "        -1      0.75      5000         2\n",
        "         0      0.75      5000         2\n",
        "         1      0.75      5000         2\n         2      0.25\n    1.0E-5         2         3        16         4        "
        "32       1.5\n",
        "         2      0.75      5000         2\n         2      0.25\n         1         0        12\n",
        "         3      0.75      5000         2\n         2      0.25\n    1.0E-5         2         3        16         4        "
        "32       1.5\n         1         0        12\n      0.01\n",
    };
    // Schemes run from -1 to 3, so mixelm + 1 picks the expected text: -1 takes entry 0 and 3
    // takes entry 4.
    for (int mixelm = -1; mixelm <= 3; ++mixelm) {
        SCOPED_TRACE(mixelm);
        setAdvection(mixelm);
        mtAdvection->nadvfd = 2;
        const std::string first = path("first.adv");
        ASSERT_TRUE(mtExportAdvection(first.c_str()));
        const std::string text = zuvtest::readWholeFile(first);
        EXPECT_EQ(text, expected[mixelm + 1]);
        // Fresh defaults in between, so the read must set what it claims.
        mtFreeAdvection();
        ASSERT_TRUE(mtInitializeAdvection());
        EXPECT_EQ(again(first, mtExportAdvection, mtImportAdvection), text);
        // The package set up above was freed and a new one made, so the reference is bound only
        // here, after the second reading.
        const AdvectionPackage& a = *mtAdvection;
        EXPECT_EQ(a.mixelm, mixelm);
        EXPECT_DOUBLE_EQ(a.percel, 0.75);
        EXPECT_EQ(a.mxpart, 5000);
        EXPECT_EQ(a.nadvfd, 2);
        // Schemes -1 and 0 write record 1 alone. The tracking, particle and sink fields were never
        // in the file, so there is nothing more to compare.
        if (mixelm <= 0) continue;
        EXPECT_EQ(a.trackingOption, 1);
        EXPECT_DOUBLE_EQ(a.wd, 0.25);
        // Scheme 2 goes from the tracking record straight to the sink record. DCEPS, the plane
        // counts, the particle limits and SRMULT belong to schemes 1 and 3.
        if (mixelm != 2) {
            EXPECT_EQ(a.nplane, 2);
            EXPECT_EQ(a.initialPlacement, 1);
            EXPECT_EQ(a.npmax, 32);
            EXPECT_DOUBLE_EQ(a.srmult, 1.5);
        }
        // The sink record is written for schemes 2 and 3, and DCHMOC, checked below, for scheme 3
        // alone.
        if (mixelm >= 2) {
            EXPECT_EQ(a.npsink, 12);
        }
        if (mixelm == 3) {
            EXPECT_DOUBLE_EQ(a.dchmoc, 0.01);
        }
    }
}

// The limit applies to the file and not to the model: a PERCEL of 1.5 under scheme 0 is written as
// 1.0 with one message, the export still succeeds, and memory keeps 1.5.
TEST_F(PackageFileTest, AnUpstreamPercelAboveOneIsWrittenAsOneAndKept) {
    model(1);
    ASSERT_TRUE(mtInitializeAdvection());
    setAdvection(0);
    // This has to follow setAdvection, which puts PERCEL back to 0.75, a value that would be
    // written without the message.
    mtAdvection->percel = 1.5;
    const std::string file = path("up.adv");
    const std::vector<std::string> texts = logged([&] { EXPECT_TRUE(mtExportAdvection(file.c_str())); });
    EXPECT_EQ(texts, std::vector<std::string>{"The upstream finite difference method for solving advection, requires "
                                              "PERCEL to not exceed 1.  PERCEL exported as 1.0."});
    EXPECT_EQ(zuvtest::readWholeFile(file), "         0       1.0      5000         0\n");
    EXPECT_DOUBLE_EQ(mtAdvection->percel, 1.5);
}

TEST_F(PackageFileTest, PlacementTrackingAndABlankSourceMultiplierOnReading) {
    model(1);
    ASSERT_TRUE(mtInitializeAdvection());
    // These four values differ from what the file implies. A zero count in the file must switch
    // the placement to 0 yet leave 9 and 4 in place, so both effects can be told apart.
    mtAdvection->nplane = 9;
    mtAdvection->initialPlacement = 1;
    mtAdvection->nlsink = 4;
    mtAdvection->sinkPlacement = 1;
    // NPLANE and NLSINK 0: random placement, the plane counts stay; ITRACK
    // 3; SRMULT left blank as later versions do; NADVFD left out.
    const std::string file = put("read.adv",
                                 "         3        1.       100\r\n"
                                 "         3        .5\r\n"
                                 "     1.e-5         0         0        16         2        32\r\n"
                                 "         1         0        16\r\n"
                                 "       .01\r\n");
    // The missing NADVFD and the blank SRMULT must pass without a message as well as without a
    // refusal, hence the check that the log is empty.
    EXPECT_TRUE(logged([&] { EXPECT_TRUE(mtImportAdvection(file.c_str())); }).empty());
    const AdvectionPackage& a = *mtAdvection;
    EXPECT_EQ(a.initialPlacement, 0);
    EXPECT_EQ(a.nplane, 9);
    EXPECT_EQ(a.sinkPlacement, 0);
    EXPECT_EQ(a.nlsink, 4);
    EXPECT_EQ(a.trackingOption, 2);
    EXPECT_DOUBLE_EQ(a.srmult, 1.0);
    const std::string written = path("back.adv");
    ASSERT_TRUE(mtExportAdvection(written.c_str()));
    // Record 1 is four fields of ten columns and a line end, 41 characters, so offset 41 is the
    // start of record 2. Its first field shows tracking 2 going back out as ITRACK 3.
    EXPECT_EQ(zuvtest::readWholeFile(written).substr(41, 10), "         3");
}

// The rows cover a scheme just below and just above -1 to 3, a word where a number belongs, a file
// that ends before record 2, and a bad field in the sink record of scheme 2. The premature end is
// reported without a line number, the others with one.
TEST_F(PackageFileTest, RefusedAdvectionFieldsLeaveADefaultPackage) {
    model(1);
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"        -2        .5\n", "Error reading bad.adv at line 1. Failed reading mixelm."},
        {"         4        .5\n", "Error reading bad.adv at line 1. Failed reading mixelm."},
        {"         1        .5       abc\n", "Error reading bad.adv at line 1. Failed reading mxpart."},
        {"         1        .5      10\n", "Error reading bad.adv. Premature end of file. Cannot read line containing itrack, wd."},
        {"         2        .5\n         1        .5\n         1         x\n",
         "Error reading bad.adv at line 3. Failed reading nlsink."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(mtInitializeAdvection());
        // Neither value is that of a default package, so the checks after the failed reading can
        // tell a replaced package from one left half read.
        mtAdvection->wd = 0.125;
        mtAdvection->isDefault = 0;
        const std::string file = put("bad.adv", c.text);
        const std::vector<std::string> texts = logged([&] { EXPECT_FALSE(mtImportAdvection(file.c_str())); });
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], c.message);
        ASSERT_TRUE(mtAdvection);
        EXPECT_EQ(mtAdvection->isDefault, 1);
        // The expected value comes from mtDefaults and not from a literal, so the test keeps
        // holding if the default weighting factor is changed.
        EXPECT_DOUBLE_EQ(mtAdvection->wd, mtDefaults.weightingFactor);
    }
}

TEST_F(PackageFileTest, DispersivityArraysAndLayerConstantsRoundTrip) {
    model(2);
    ASSERT_TRUE(mtInitializeDispersion());
    // Layer 1 is uniform and layer 2 differs in each cell, so a swapped row, column or layer would
    // show. Cell (2, 3, 2) gets 2 * 10 + 3 + 0.5 = 23.5.
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j) cellValues(i, j, k)->longitudinalDispersivity = k == 1 ? 10.0 : i * 10 + j + 0.5;
    mtDispersion->layers[0].trpt = 0.1;
    mtDispersion->layers[1].trpt = 0.2;
    mtDispersion->layers[1].dmcoef = 1e-9;
    const std::string first = path("first.dsp");
    ASSERT_TRUE(mtExportDispersion(first.c_str()));
    const std::string text = zuvtest::readWholeFile(first);
    // Longitudinal dispersivity is held by the cells and not by the package freed below. It is
    // cleared by hand so that the values checked later must have come from the file.
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j) cellValues(i, j, k)->longitudinalDispersivity = 0.0;
    mtFreeDispersion();
    ASSERT_TRUE(mtInitializeDispersion());
    EXPECT_EQ(again(first, mtExportDispersion, mtImportDispersion), text);
    EXPECT_DOUBLE_EQ(cellValues(2, 3, 2)->longitudinalDispersivity, 23.5);
    EXPECT_DOUBLE_EQ(cellValues(1, 1, 1)->longitudinalDispersivity, 10.0);
    EXPECT_DOUBLE_EQ(mtDispersion->layers[1].trpt, 0.2);
    EXPECT_DOUBLE_EQ(mtDispersion->layers[1].dmcoef, 1e-9);
    EXPECT_DOUBLE_EQ(mtDispersion->layers[0].trpv, 1.0);
}

// An array control record may name unit 3 in a dispersion file, with its values following in the
// same file. Unit 1 is refused there, and the refusal leaves a default package.
TEST_F(PackageFileTest, DispersivityNamesItsOwnUnitButNotTheBasicFiles) {
    model(1);
    ASSERT_TRUE(mtInitializeDispersion());
    const std::string tail = "         0        .3\n         0        .1\n         0        0.\n";
    // The values fill rows first, three to a line, so cell (2, 3) gets the sixth number, 6. The
    // tail then gives one constant record for each of the remaining layer values, the first being
    // TRPT.
    const std::string own = put("own.dsp", "         3       1.0            (3F10.0)         0\n"
                                           "        1.        2.        3.\n        4.        5.        6.\n" + tail);
    const std::vector<std::string> read = logged([&] { EXPECT_TRUE(mtImportDispersion(own.c_str())); });
    // The streamed part of a gtest assertion is evaluated only on failure, so front() is not
    // called on an empty list.
    EXPECT_TRUE(read.empty()) << read.front();
    EXPECT_DOUBLE_EQ(cellValues(2, 3, 1)->longitudinalDispersivity, 6.0);
    EXPECT_DOUBLE_EQ(mtDispersion->layers[0].trpt, 0.3);
    const std::string basic = put("basic.dsp", "         1       1.0            (3F10.0)         0\n");
    // With 0.7 in place, finding 1.0 afterwards proves that the package was replaced and not
    // merely left alone.
    mtDispersion->layers[0].trpt = 0.7;
    const std::vector<std::string> texts = logged([&] { EXPECT_FALSE(mtImportDispersion(basic.c_str())); });
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Error: IREAD value inconsistent with unit numbers.");
    ASSERT_TRUE(mtDispersion);
    EXPECT_DOUBLE_EQ(mtDispersion->layers[0].trpt, 1.0) << "a default package after the failure";
}

// A print code beyond the program's integer was once converted as it stood
// (undefined behaviour) and the array read on.
TEST_F(PackageFileTest, APrintCodeBeyondAnIntegerIsRefusedAtItsLine) {
    model(1);
    ASSERT_TRUE(mtInitializeDispersion());
    const std::string file = put("huge.dsp", "internal 1 (free) 5500000000\n1 2 3 4 5 6\n");
    const std::vector<std::string> texts = logged([&] { EXPECT_FALSE(mtImportDispersion(file.c_str())); });
    EXPECT_EQ(texts, std::vector<std::string>{
                         "Error reading huge.dsp at line 1. Print code of 2D float array is outside -2147483648 to "
                         "2147483647."});
}

TEST_F(PackageFileTest, TheBenchmarkAdvectionAndDispersionInputs) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    const struct {
        const char* basic;
        const char* file;
        const char* message;  // null: read
    } cases[] = {
        {"P01/case1b/p1.btn", "P01/case1b/p1.dsp", nullptr},
        {"P01/case1c/p1.btn", "P01/case1c/p1.dsp", nullptr},
        {"P01/case1d/p1.btn", "P01/case1d/p1.dsp", nullptr},
        {"P07/p7.btn", "P07/p7.dsp", nullptr},
        {"P10/p10.btn", "P10/p10.dsp", nullptr},
        {"P10/p10.btn", "P10/p10.adv", nullptr},
        // A remark where SRMULT would be (the transport model takes 1), and
        // the TVD scheme (MIXELM -1) with its record cut short: each was
        // once refused and replaced by a default package.
        {"P01/case1a/p1.btn", "P01/case1a/p1.adv", nullptr},
        {"P01/case1b/p1.btn", "P01/case1b/p1.adv", nullptr},
        {"P01/case1c/p1.btn", "P01/case1c/p1.adv", nullptr},
        {"P01/case1d/p1.btn", "P01/case1d/p1.adv", nullptr},
        {"P07/p7.btn", "P07/p7.adv", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Model, stress periods and grid go before each case, so that the basic file meets nothing
        // left by the previous one and asks no question about differing counts.
        mtDeleteModel();
        mfDeleteAllSP(3);
        dropGrid();
        const std::string file = pkgtest::dataFolder() + c.file;
        const bool dispersion = file.substr(file.size() - 3) == "dsp";
        // The basic file is read inside the same log, so a message from either file fails the
        // case. A failing ASSERT leaves only this lambda; the checks after it still run.
        std::vector<std::string> texts = logged([&] {
            ASSERT_EQ(mtImportBasic((pkgtest::dataFolder() + c.basic).c_str()), 1);
            ASSERT_TRUE(mtInitializeAdvection());
            EXPECT_EQ(dispersion ? mtImportDispersion(file.c_str()) : mtImportAdvection(file.c_str()), !c.message);
        });
        if (c.message) {
            EXPECT_EQ(texts, std::vector<std::string>{c.message});
            continue;
        }
        EXPECT_TRUE(texts.empty()) << texts.front();
        if (dispersion) {
            EXPECT_DOUBLE_EQ(cellValues(1, 1, 1)->longitudinalDispersivity, 10.0);
        } else if (std::string(c.file).find("P10") == std::string::npos) {
            const bool tvd = std::string(c.file).find("case1d") != std::string::npos ||
                             std::string(c.file).find("P07") != std::string::npos;
            // The nested choice gives -1 for case1d and P07, 3 for case1c, and 1 for case1a and
            // case1b.
            EXPECT_EQ(mtAdvection->mixelm, tvd ? -1 : std::string(c.file).find("case1c") != std::string::npos ? 3 : 1);
            EXPECT_DOUBLE_EQ(mtAdvection->srmult, 1.0);
            // The scheme -1 files stop before NADVFD, which then reads as 0; the other files of
            // this branch give 1.
            EXPECT_EQ(mtAdvection->nadvfd, tvd ? 0 : 1);
        } else {
            EXPECT_EQ(mtAdvection->mixelm, 3);
            EXPECT_EQ(mtAdvection->mxpart, 275000);
            EXPECT_EQ(mtAdvection->trackingOption, 2);
            EXPECT_EQ(mtAdvection->npmax, 32);
            EXPECT_DOUBLE_EQ(mtAdvection->srmult, 1.0);
            EXPECT_EQ(mtAdvection->npsink, 16);
            EXPECT_DOUBLE_EQ(mtAdvection->dchmoc, 0.01);
        }
    }
}

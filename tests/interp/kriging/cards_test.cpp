// The kriging card block and the kriging settings sections: round trips
// field by field, malformed blocks, and the defaults of missing keys.
#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/settings_file.h"
#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "interp/kriging/kriging_fixture.h"
#include "support/scratch.h"

namespace {

// A data set of the given step times (first in the list first) whose steps
// are freed at the end.
struct Steps {
    DataSet set{};
    explicit Steps(std::vector<double> times) {
        // Steps are added from the last time to the first because a new step goes to the head of
        // the list. For {0, 1.5, 1/3} this makes step(0) the one at time 0, which is also the
        // active step.
        for (auto it = times.rbegin(); it != times.rend(); ++it) fniNewFunctionTimeStep(&set)->time = *it;
        set.activeTimeStep = set.timeSteps;
    }
    ~Steps() { fnFreeFunctionTimeSteps(&set); }
    // Counts from 0 in list order, not in order of time. The index must be below the number of
    // times given, since the walk follows next without testing it.
    DataSetTimeStep* step(int i) {
        DataSetTimeStep* s = set.timeSteps;
        while (i-- > 0) s = s->next;
        return s;
    }
};

// The card functions work on a FILE*, so blocks pass through files in a scratch directory. write()
// hands back the whole text, which a test can compare or extend before giving it to read().
class CardsTest : public KrigingTest {
protected:
    std::string path(const char* name) { return (dir_.path() / name).string(); }
    std::string write(bool allSteps, DataSet* data, bool is2D) {
        const std::string p = path("block.txt");
        std::FILE* f = std::fopen(p.c_str(), "w");
        ikWriteKrigingCards(f, allSteps, data, is2D);
        // Closing first flushes the buffered cards, so the stream opened next sees the whole
        // block.
        std::fclose(f);
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Reads a block whose first line is the KT card; the line count and the
    // result.
    bool read(const std::string& text, DataSet* data, bool is2D, int* lines = nullptr, std::string* rest = nullptr) {
        const std::string p = path("read.txt");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before fopen reads it.
        std::ofstream(p) << text;
        std::FILE* f = std::fopen(p.c_str(), "r");
        DaLine line;
        daReadLine(line, f);
        int type = 0;
        EXPECT_TRUE(ikiKrigingCardCode(line) == 40);
        std::string kt;
        // ikReadKrigingCards expects the KT card to be consumed already and its type passed in.
        // The token "KT" is taken off first so that the integer comes next on the line.
        daGetToken(line, kt);
        daGetIntToken(line, &type);
        // Starts at 1 for the KT line read above, so the count equals the number of the line where
        // reading stopped.
        int count = 1;
        const bool ok = ikReadKrigingCards(f, type, data, is2D, &count);
        if (lines) *lines = count;
        // Fetches the line after the block, which shows that the reader took no card beyond its
        // own.
        if (rest && daReadLine(line, f)) *rest = line.text();
        std::fclose(f);
        return ok;
    }
    zuvtest::ScratchDir dir_;
};

// Builds a model whose numbers depend on the seed, so models of different steps cannot be mistaken
// for each other. Values such as 1/3 and 7e-9 come back equal only if the cards carry enough
// digits.
KrigingData* model(int variograms, int structures, double seed) {
    KrigingData* d = ikNewKrigingDataType();
    for (int i = 0; i < variograms; ++i) {
        SampleVariogram* v = ikNewSamplevariogram(d);
        std::snprintf(v->name, sizeof v->name, "semi variogram_%d", i);
        v->type = i % 8;
        v->count = 3;
        v->values = new double[3]{seed * 0.1, seed + 1.0 / 3.0, 7e-9};
        v->distances = new double[3]{1.0, 2.5, seed * 1e6};
        // The limits must agree with the values array: for seed 1 the values are 0.1, 1.333... and
        // 7e-9, so the smallest is the third and the largest the second.
        v->valueMin = 7e-9;
        v->valueMax = seed + 1.0 / 3.0;
        v->azimuth = 12.5 + i;
        v->azimuthTolerance = 22.25;
        v->azimuthBandwidth = 1.0 / 7.0;
        v->dip = -3;
        v->dipTolerance = 45;
        v->dipBandwidth = 2e-7;
        v->lagCount = 9 + i;
        v->lagSeparation = 33.3;
        v->lagTolerance = 1e-7;
    }
    for (int i = 0; i < structures; ++i) {
        NestedStructure* s = ikNewNestedStructure(d);
        s->modelType = i % 4;
        s->azimuth = 10 + i;
        s->dip = 5;
        s->plunge = 1.0 / 3.0;
        // The first structure gets a nugget of its own, so a reader that mixed up the structures
        // would be noticed.
        s->nugget = i == 0 ? 0.75 : 9.0;
        s->contribution = seed * 2;
        s->range = 450.125;
        s->anisotropy1 = 0.3;
        s->anisotropy2 = 0.2;
    }
    return d;
}

// Returns void because the ASSERT macros leave the function with a plain return. A failed ASSERT
// ends this comparison but not the calling test.
void expectSameModel(const KrigingData* a, const KrigingData* b) {
    ASSERT_TRUE(a && b);
    // Equal counts are needed as well as the searches below, which start from a and would not
    // notice an extra entry in b.
    ASSERT_EQ(a->samplevariogramCount, b->samplevariogramCount);
    ASSERT_EQ(a->nestedStructureCount, b->nestedStructureCount);
    for (const SampleVariogram* v = a->samplevariograms; v; v = v->next) {
        // Entries are paired by id, so a list that comes back in another order still compares
        // equal.
        const SampleVariogram* w = b->samplevariograms;
        while (w && w->id != v->id) w = w->next;
        ASSERT_TRUE(w) << v->id;
        EXPECT_STREQ(w->name, v->name);
        ASSERT_TRUE(w) << v->name;
        EXPECT_EQ(w->type, v->type);
        // Fatal on a mismatch, because the loop below indexes both arrays up to this count.
        ASSERT_EQ(w->count, v->count);
        for (int i = 0; i < v->count; ++i) {
            EXPECT_EQ(w->values[i], v->values[i]);
            EXPECT_EQ(w->distances[i], v->distances[i]);
        }
        EXPECT_EQ(w->valueMax, v->valueMax);
        // The read variogram must also have its valueTop set, to the largest value.
        EXPECT_EQ(w->valueTop, v->valueMax);
        EXPECT_EQ(w->azimuth, v->azimuth);
        EXPECT_EQ(w->azimuthTolerance, v->azimuthTolerance);
        EXPECT_EQ(w->azimuthBandwidth, v->azimuthBandwidth);
        EXPECT_EQ(w->dip, v->dip);
        EXPECT_EQ(w->dipTolerance, v->dipTolerance);
        EXPECT_EQ(w->dipBandwidth, v->dipBandwidth);
        EXPECT_EQ(w->lagCount, v->lagCount);
        EXPECT_EQ(w->lagSeparation, v->lagSeparation);
        EXPECT_EQ(w->lagTolerance, v->lagTolerance);
    }
    // Ids come back as they were, and with them the nugget structure.
    for (const NestedStructure* s = a->nestedStructures; s; s = s->next) {
        const NestedStructure* t = b->nestedStructures;
        while (t && t->id != s->id) t = t->next;
        ASSERT_TRUE(t) << s->id;
        EXPECT_STREQ(t->name, s->name);
        EXPECT_EQ(t->modelType, s->modelType);
        EXPECT_EQ(t->azimuth, s->azimuth);
        EXPECT_EQ(t->dip, s->dip);
        EXPECT_EQ(t->plunge, s->plunge);
        EXPECT_EQ(t->nugget, s->nugget);
        EXPECT_EQ(t->contribution, s->contribution);
        EXPECT_EQ(t->range, s->range);
        EXPECT_EQ(t->anisotropy1, s->anisotropy1);
        EXPECT_EQ(t->anisotropy2, s->anisotropy2);
    }
}

TEST_F(CardsTest, OrdinaryBlockRoundTripsEveryStepAndSetting) {
    Steps from({0.0, 1.5, 1.0 / 3.0});
    from.step(0)->variograms = model(2, 3, 1.0);
    from.step(2)->variograms = model(1, 1, 5.0);
    KrigingSettings& k = krigingSettings;
    k.krigingType = 0;
    k.useCutoff = 1;
    k.cutoffMin = -2.5;
    k.cutoffMax = 1.0 / 3.0;
    k.outputMode = 1;
    k.defaultValue = -999.125;
    k.searchAzimuth = 30;
    k.searchDip = 1.0 / 7.0;
    k.searchPlunge = 2;
    k.searchAnisotropy1 = 0.5;
    k.searchAnisotropy2 = 0.25;
    k.maxPoints = 40;
    k.minPoints = 3;
    k.maxPerOctant = 2;
    k.searchRadius = 1234.5678901234;
    k.searchGrid[0] = {1, 12, -0.1, 1.0 / 9.0};
    k.searchGrid[1] = {2, 11, 5.5, 3.25};
    k.searchGrid[2] = {3, 7, 1e-7, 2.0};
    // A copy is needed, since k refers to the global that is cleared before reading.
    const KrigingSettings written = k;
    const std::string text = write(true, &from.set, false);
    // rfind with position 0 matches at the start of the text alone, so this is a test for a
    // prefix.
    EXPECT_EQ(text.rfind("KT 0\nBV\nTM 0\nBE\nEN \"semi variogram_0\"\nVT 0\nPT 3\n", 0), 0u) << text;
    // Clearing the settings means the written values can come back from the block and from nowhere
    // else.
    krigingSettings = KrigingSettings{};
    Steps to({0.0, 1.5, 1.0 / 3.0});
    KrigingData* kept = model(0, 1, 2.0);
    to.step(1)->variograms = kept;
    int lines = 0;
    ASSERT_TRUE(read(text, &to.set, false, &lines));
    // One count per newline means the reader went through the whole block and stopped at its last
    // card.
    EXPECT_EQ(lines, static_cast<int>(std::count(text.begin(), text.end(), '\n')));
    expectSameModel(from.step(0)->variograms, to.step(0)->variograms);
    expectSameModel(from.step(2)->variograms, to.step(2)->variograms);
    EXPECT_EQ(to.step(1)->variograms, kept);  // no TM group: left alone
    const KrigingSettings& r = krigingSettings;
    EXPECT_EQ(r.useCutoff, 1);
    EXPECT_EQ(r.cutoffMin, written.cutoffMin);
    EXPECT_EQ(r.cutoffMax, written.cutoffMax);
    // With the cutoff switched on, the effective limits must be set from the cutoff limits as part
    // of reading.
    EXPECT_EQ(r.effectiveMin, written.cutoffMin);
    EXPECT_EQ(r.effectiveMax, written.cutoffMax);
    EXPECT_EQ(r.outputMode, 1);
    EXPECT_EQ(r.defaultValue, written.defaultValue);
    EXPECT_EQ(r.searchAzimuth, 30);
    EXPECT_EQ(r.searchDip, written.searchDip);
    EXPECT_EQ(r.searchPlunge, 2);
    EXPECT_EQ(r.searchAnisotropy1, 0.5);
    EXPECT_EQ(r.searchAnisotropy2, 0.25);
    EXPECT_EQ(r.maxPoints, 40);
    EXPECT_EQ(r.minPoints, 3);
    EXPECT_EQ(r.maxPerOctant, 2);
    EXPECT_EQ(r.searchRadius, written.searchRadius);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(r.searchGrid[a].discretisation, written.searchGrid[a].discretisation);
        EXPECT_EQ(r.searchGrid[a].blockCount, written.searchGrid[a].blockCount);
        EXPECT_EQ(r.searchGrid[a].origin, written.searchGrid[a].origin);
        EXPECT_EQ(r.searchGrid[a].blockSize, written.searchGrid[a].blockSize);
    }
    // Only the active step, and an empty variogram block.
    const std::string active = write(false, &from.set, false);
    EXPECT_NE(active.find("TM 0\n"), std::string::npos);
    EXPECT_EQ(active.find("TM 1.5"), std::string::npos);
    Steps none({0.0});
    // A step without a model yields BV followed directly by EV. CO is 1 because the settings just
    // read have the cutoff on.
    EXPECT_EQ(write(true, &none.set, true).rfind("KT 0\nBV\nEV\nCO 1", 0), 0u);
}

TEST_F(CardsTest, UniversalBlockIn2DEndsAtGyWithFiveDriftFlags) {
    krigingSettings.krigingType = 1;
    const std::uint8_t flags[9] = {1, 0, 1, 0, 1, 1, 1, 0, 1};  // x y z xx yy zz xy xz yz
    std::memcpy(krigingSettings.driftTerms, flags, 9);
    Steps steps({0.0});
    const std::string text = write(true, &steps.set, true);
    // The 2D form picks x, y, xx, yy and xy, entries 0, 1, 3, 4 and 6 of the flags, which gives 1
    // 0 0 1 1.
    EXPECT_EQ(text.rfind("KT 1\nDR 1 0 0 1 1\nCO 0\n", 0), 0u) << text;
    EXPECT_EQ(text.find("GZ"), std::string::npos);
    krigingSettings = KrigingSettings{};
    std::string rest;
    // The added GZ card must stay unread: in 2D the block ends at GY, so the next line of the file
    // is the GZ one.
    ASSERT_TRUE(read(text + "GZ 1 5 0 1\nEI\n", &steps.set, true, nullptr, &rest));
    EXPECT_EQ(rest, "GZ 1 5 0 1");
    EXPECT_EQ(krigingSettings.krigingType, 1);
    // The five flags go back to their places among the nine. z, zz and yz were 1 when written but
    // have no place in the 2D card, so they come back as 0.
    const std::uint8_t expected[9] = {1, 0, 0, 0, 1, 0, 1, 0, 0};
    EXPECT_EQ(std::memcmp(krigingSettings.driftTerms, expected, 9), 0);
    // The 3D module writes all nine.
    krigingSettings.krigingType = 1;
    std::memcpy(krigingSettings.driftTerms, flags, 9);
    EXPECT_EQ(write(true, &steps.set, false).rfind("KT 1\nDR 1 0 1 0 1 1 1 0 1\n", 0), 0u);
}

TEST_F(CardsTest, MalformedBlocksFailAndKeepTheStepsModel) {
    // The cards that must follow EV in a complete 2D block, ending with GY.
    const char* const tail = "CO 0\nCV 0\nDI 0\nSA 0 0 0\nAF 1 1\nNP 16 4\nOP 0\nSR 5\nGX 1 2 0 1\nGY 1 2 0 1\n";
    struct Case {
        const char* name;
        std::string block;
        int line;  // where it stopped
    };
    const Case cases[] = {
        {"type out of range", "KT 0\nBV\nTM 0\nBE\nVT 8\n", 5},
        {"points beyond the file", "KT 0\nBV\nTM 0\nBE\nPT 5\n1 2\n3 4\n", 7},
        {"bad point line", "KT 0\nBV\nTM 0\nBE\nPT 2\n1 2\nEE\n", 7},
        {"missing value", "KT 0\nBV\nTM 0\nBM\nRG\n", 5},
        {"no end", "KT 0\nBV\nTM 0\nBM\nRG 5\nEM\nEV\nNP 16\n", 8},
        {"no GY", "KT 0\nBV\nTM 0\nEV\nCO 0\n", 5},
    };
    for (const Case& c : cases) {
        Steps steps({0.0});
        KrigingData* former = model(1, 2, 3.0);
        steps.step(0)->variograms = former;
        int lines = 0;
        EXPECT_FALSE(read(c.block, &steps.set, false, &lines)) << c.name;
        EXPECT_EQ(lines, c.line) << c.name;
        // The step must still hold the same model object. Some blocks fail well after EV, so a new
        // model may not replace the old one until the whole block has been read.
        EXPECT_EQ(steps.step(0)->variograms, former) << c.name;
    }
    // A time that names no step: its cards are dropped, the block is fine.
    Steps steps({0.0});
    ASSERT_TRUE(read(std::string("KT 0\nBV\nTM 7\nBM\nNG 2\nEM\nEV\n") + tail, &steps.set, true));
    EXPECT_EQ(steps.step(0)->variograms, nullptr);
    // NP 16 4 gives the largest number of points first and the smallest second.
    EXPECT_EQ(krigingSettings.maxPoints, 16);
    EXPECT_EQ(krigingSettings.minPoints, 4);
}

TEST_F(CardsTest, TimesNamesCutoffAndTheNuggetStructure) {
    // A six-decimal time finds its step; CO 0 keeps the limits; a long name
    // keeps 254 characters; the structure read first is the nugget one.
    Steps steps({1.0 / 3.0});
    krigingSettings.cutoffMin = -4;
    krigingSettings.cutoffMax = 4;
    const std::string name(300, 'n');
    // The lower-case bv and the indented TM are deliberate: neither case nor leading blanks may
    // keep a card from being recognised.
    const std::string block = "KT 0\nbv\n  TM 0.333333\nBM\nMN \"" + name +
                              "\"\nMT 1\nNG 4\nCT 20\nRG 300\nEM\nBM\nMN \"second\"\nNG 9\nCT 15\nRG 500\nEM\nEV\n"
                              "CO 0\nCV 0\nDI 0\nSA 0 0 0\nAF 1 1\nNP 16 4\nOP 0\nSR 5\nGX 1 2 0 1\nGY 1 2 0 1\nGZ 1 2 0 1\n";
    ASSERT_TRUE(read(block, &steps.set, false));
    EXPECT_EQ(krigingSettings.cutoffMin, -4);
    EXPECT_EQ(krigingSettings.cutoffMax, 4);
    const KrigingData* d = steps.step(0)->variograms;
    ASSERT_TRUE(d);
    // The structure read last heads the list, so the nugget structure cannot be found by taking
    // the first entry.
    EXPECT_STREQ(d->nestedStructures->name, "second");
    const NestedStructure* nugget = ikiFindNuggetStructure(d);
    ASSERT_TRUE(nugget);
    EXPECT_EQ(std::string(nugget->name), name.substr(0, 254));
    EXPECT_EQ(nugget->nugget, 4.0);
    // At distance 2000, far beyond both ranges, the curve has levelled out at nugget plus
    // contributions: 4 + 20 + 15 = 39. The 9 of the second structure does not count, as one
    // structure supplies the nugget.
    EXPECT_NEAR(ikiVariogramCurve(d, 2000.0), 4.0 + 20.0 + 15.0, 1e-6);
}

TEST_F(CardsTest, SettingsSectionsRoundTripAndMissingKeysTakeDefaults) {
    const std::string ini = path("zuv.ini");
    KrigingSettings& k = krigingSettings;
    k.krigingType = 1;
    k.useCutoff = 1;
    k.cutoffMin = -0.375;
    k.cutoffMax = 77.5;
    k.defaultValue = -1e30;
    k.searchAzimuth = 15;
    k.searchDip = 2.5;
    k.searchPlunge = 0.0625;
    k.searchAnisotropy1 = 0.5;
    k.searchAnisotropy2 = 0.125;
    k.minPoints = 6;
    k.maxPoints = 48;
    k.maxPerOctant = 3;
    k.outputMode = 1;
    k.plotBackground = 7;
    k.plotForeground = 12;
    const KrigingSettings written = k;
    ikWriteKrigingSettings(ini.c_str());
    k = KrigingSettings{};
    // 99 is not the start value, so the 1.0 expected later shows that reading sets the radius
    // itself.
    k.searchRadius = 99;
    ikReadKrigingSettings(ini.c_str());
    EXPECT_EQ(k.krigingType, 1);
    EXPECT_EQ(k.useCutoff, 1);
    EXPECT_EQ(k.cutoffMin, written.cutoffMin);
    EXPECT_EQ(k.cutoffMax, 77.5);
    EXPECT_EQ(k.effectiveMin, written.cutoffMin);
    EXPECT_EQ(k.effectiveMax, 77.5);
    EXPECT_EQ(k.defaultValue, -1e30);
    EXPECT_EQ(k.searchAzimuth, 15);
    EXPECT_EQ(k.searchDip, 2.5);
    EXPECT_EQ(k.searchPlunge, written.searchPlunge);
    EXPECT_EQ(k.searchAnisotropy1, 0.5);
    EXPECT_EQ(k.searchAnisotropy2, 0.125);
    EXPECT_EQ(k.minPoints, 6);
    EXPECT_EQ(k.maxPoints, 48);
    EXPECT_EQ(k.maxPerOctant, 3);
    EXPECT_EQ(k.outputMode, 1);
    EXPECT_EQ(k.plotBackground, 7);
    EXPECT_EQ(k.plotForeground, 12);
    EXPECT_EQ(k.searchRadius, 1.0);  // a start value, not a key
    EXPECT_EQ(k.searchGrid[2].blockCount, 0);

    struct Case {
        const char* section;
        const char* key;
        const char* value;  // null: the key is missing
        // A pointer to member lets one table check different settings with the same loop.
        int KrigingSettings::*field;
        int expected;
    };
    // A value out of range is replaced, and not necessarily by the default for a missing key: for
    // the largest number of points, -5 gives 16 but no key gives 32. Nor is it moved to the
    // nearest limit, as colour 21 becomes 0.
    const Case cases[] = {
        {"Kriging Options", "Max Number Of Points", "-5", &KrigingSettings::maxPoints, 16},
        {"Kriging Options", "Max Number Of Points", nullptr, &KrigingSettings::maxPoints, 32},
        {"Kriging Options", "Min Number Of Points", "-2", &KrigingSettings::minPoints, 1},
        {"Kriging Options", "Kriging Type", "2", &KrigingSettings::krigingType, 0},
        {"Kriging Options", "Interpolate/Error Variance Map", "5", &KrigingSettings::outputMode, 0},
        {"Kriging Options", "Max Number To Retain From An Octant", "-1", &KrigingSettings::maxPerOctant, 0},
        {"Variogram Plot Options", "Background Color", "21", &KrigingSettings::plotBackground, 0},
        {"Variogram Plot Options", "Foreground Color", "-1", &KrigingSettings::plotForeground, 1},
    };
    for (const Case& c : cases) {
        const std::string file = path("case.ini");
        // The file of the case before must go, because a missing key is tested by writing no file
        // at all. Otherwise the -5 of the first case would be read again in the second.
        std::remove(file.c_str());
        if (c.value) {
            std::ofstream(file) << "[" << c.section << "]\n" << c.key << "=" << c.value << "\n";
        }
        ikReadKrigingSettings(file.c_str());
        // The settings are not reset between cases. The second case expects 32 after the first
        // left 16, so a missing key must assign the default and not keep the value in memory.
        EXPECT_EQ(k.*(c.field), c.expected) << c.key << " " << (c.value ? c.value : "missing");
    }
}

}  // namespace

/*
 * Writes interpolation scripts, reads them back and checks the text, the options put in force, the
 * replayed values and the messages. An entry runs from a BI card to an EI card; the cards between
 * them choose the scatter set, the data set with its time, the output object, the name of the
 * result and the options. The tests share the option globals, scriptFileName and the fixture's set
 * and TIN, so loops that try several cases put the options back to their defaults first. Most
 * tests call makeData before anything else, because a script finds its set and data set by id and
 * name.
 */
#include <fstream>
#include <sstream>

#include "scatter_fixture.h"
#include "ui/interp/scatter/interp_script.h"

namespace {

class Scripts : public ScatterTest {
protected:
    // The base has to run first, as it puts the set and the TIN in place. Its TearDown also
    // restores the script globals set here, so this class needs none of its own.
    void SetUp() override {
        ScatterTest::SetUp();
        scriptFileName = (dir_.path() / "run.srp").string();
        scriptCreateReplace = 1;
        saveSettingsToScript = 0;
    }
    std::string readScript() const {
        std::ifstream in(scriptFileName);
        std::stringstream s;
        // If the file cannot be opened nothing is copied, and the result is an empty string and
        // not an error.
        s << in.rdbuf();
        return s.str();
    }
    std::string writeFile(const std::string& name, const std::string& text) const {
        const std::string path = (dir_.path() / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Ten points with a transient data set "head" and a TIN of four targets.
    void makeData() {
        const double xs[] = {0, 4, 9, 1, 6, 10, 0, 5, 10, 3};
        const double ys[] = {0, 1, 0, 5, 4, 5, 10, 9, 10, 7};
        std::vector<float> a, b;
        for (int k = 0; k < 10; ++k) {
            addPoint(xs[k], ys[k]);
            // The product x * y keeps the values from lying in a plane, so the interpolation
            // methods have something to differ on. The point at (6, 4) with k = 4 gets 24 / 3 + 4
            // = 12.
            a.push_back(static_cast<float>(xs[k] * ys[k] / 3 + k));
            b.push_back(static_cast<float>(xs[k] - ys[k] * 0.3f));
        }
        // Index 1 makes the step at time 2.5 active. The tests rely on this and on the order of
        // the two steps, with 1.0 first.
        addDataSet("head", {{1.0, a, {}}, {2.5, b, {}}}, 1);
        addTarget(2, 2, 1);
        addTarget(7, 3, 1);
        addTarget(5.5, 8, 1);
        // Lies outside the square from 0 to 10 that holds the points, so extrapolation is
        // exercised as well.
        addTarget(12, 12, 1);
    }
};

int countOf(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1)) ++n;
    return n;
}

TEST_F(Scripts, CreateReplaceTwiceThenAppendKeepsTwoEntries) {
    makeData();
    interpolatedDataSetName = "head_interp";
    scriptCreateReplace = 1;
    // The second call replaces the entry of the first, and the third, with scriptCreateReplace at
    // 0, appends. That leaves two entries under a single ISCRIPT line.
    scWriteInterpolationScript(1, 0, 2.5, 3);
    scWriteInterpolationScript(1, 0, 2.5, 3);
    scriptCreateReplace = 0;
    scWriteInterpolationScript(1, 0, 2.5, 7);
    const std::string text = readScript();
    // With a start position of 0, rfind can match only at the very beginning, so this tests a
    // prefix. The 77 and the 5 are the ids the fixture gave its set and its TIN.
    EXPECT_EQ(text.rfind("ISCRIPT\nBI\nSS 0 77 \"new data set\"\nDS \"head\" 0 2.5\nIO tin 5\nFN \"head_interp\"\n", 0),
              0u)
        << text;
    EXPECT_EQ(countOf(text, "ISCRIPT"), 1);
    EXPECT_EQ(countOf(text, "BI\n"), 2);
    EXPECT_EQ(countOf(text, "EI\n"), 2);
    // The last argument picks the output object: 3 gave "IO tin 5" above, and 7 gives the grid.
    EXPECT_NE(text.find("IO 2dgrid 0\n"), std::string::npos);
}

TEST_F(Scripts, AnUnwritableFileIsReported) {
    makeData();
    // The folder "missing" is never made, so the file cannot be opened for writing.
    scriptFileName = (dir_.path() / "missing" / "run.srp").string();
    scWriteInterpolationScript(1, 0, 0.0, 3);
    EXPECT_TRUE(shown("Error: Could not write the file " + scriptFileName + ": No such file or directory.  No file was made."));
}

TEST_F(Scripts, TheOptionCardsFollowTheMethod) {
    struct Case {
        bool is2D;
        int method;
        std::uint8_t truncate2D, truncate3D;
        const char* cards;
    };
    // IM and DE appear for all methods; lin and clt add no more cards, and ZS belongs to 3D alone.
    // The TV card follows the truncate switch of its own dimension: the clt case has just the 3D
    // switch set and the last case just the 2D one, and neither gets a TV card.
    const Case cases[] = {
        {true, 0, 0, 0, "IM lin\nDE -2.5\nEI\n"},
        {true, 1, 1, 0, "IM idw\nNF quad\nDE -2.5\nNC 1 1 9 0\nIW 0 1 7 1\nTV 0.25 99\nEI\n"},
        {true, 2, 0, 1, "IM clt\nDE -2.5\nEI\n"},
        {true, 3, 0, 0, "IM nnb\nNF cnst\nDE -2.5\nNW 1 40\nBW 0 12.5\nEI\n"},
        {false, 0, 0, 1, "IM idw\nNF grad\nDE -2.5\nNC 0 1 20 0\nIW 1 0 25 0\nZS 4\nTV 0.25 99\nEI\n"},
        {false, 1, 1, 0, "IM nnb\nNF cnst\nDE -2.5\nNW 1 40\nBW 0 12.5\nZS 4\nEI\n"},
    };
    for (const Case& c : cases) {
        inOptions2D = Interpolation2DOptions{};
        inOptions3D = Interpolation3DOptions{};
        // The extrapolation value and the truncation limits are set in the 2D options alone, and
        // the 3D cases expect the same DE and TV numbers, so both dimensions take them from there.
        inOptions2D.defaultExtrapolationValue = -2.5;
        inOptions2D.idwNodalFunction = 2;
        inOptions2D.nodalCoefficientsFromAll = 1, inOptions2D.nodalQuadrantOption = 1;
        inOptions2D.nodalNumberOfPoints = 9, inOptions2D.nodalSearchLocal = 0;
        inOptions2D.weightsComputation = 0, inOptions2D.weightsQuadrantOption = 1;
        inOptions2D.weightsNumberOfPoints = 7, inOptions2D.weightsSearchLocal = 1;
        inOptions3D.nodalQuadrantOption = 1, inOptions3D.nodalNumberOfPoints = 20;
        inOptions3D.weightsComputation = 1, inOptions3D.weightsNumberOfPoints = 25;
        inOptions3D.zScaleEffective = 4.0;
        nbOptions.nodalFunction = 0, nbOptions.nodalFunctionsFrom = 1, nbOptions.closestPoints = 40;
        nbOptions.extrapolate = 0, nbOptions.windowPercent = 12.5;
        inOptions2D.truncateMin = 0.25, inOptions2D.truncateMax = 99;
        inOptions2D.truncate = c.truncate2D;
        inOptions3D.truncate = c.truncate3D;
        (c.is2D ? inOptions2D.method : inOptions3D.method) = c.method;
        const std::string path = (dir_.path() / "cards.txt").string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        inWriteInterpolationScriptOptions(f, c.is2D ? 1 : 0, 0, nullptr);
        // Closing flushes the buffer; read any earlier, the file could still be empty.
        std::fclose(f);
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), c.cards) << c.is2D << " " << c.method;
    }
}

TEST_F(Scripts, ReadingBackSetsTheOptionsAndReplaysTheSameDataSet) {
    makeData();
    for (int method : {0, 1, 2}) {
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = method;
        // One third has no finite binary or decimal form, and neither has the upper limit below.
        // The comparisons after the replay are exact, so the script has to carry enough digits to
        // give back the same double.
        inOptions2D.defaultExtrapolationValue = -1.0 / 3.0;
        inOptions2D.idwNodalFunction = 2;
        inOptions2D.nodalNumberOfPoints = 7;
        inOptions2D.weightsNumberOfPoints = 6;
        inOptions2D.weightsQuadrantOption = 1;
        inOptions2D.truncate = 1;
        inOptions2D.truncateMin = 0.1;
        inOptions2D.truncateMax = 1.0 / 7.0 + 20;
        // The interactive run.
        interpolatedDataSetName = "head_2.50_interp";
        // Runs with the step at 2.5 active: makeData sees to that in the first round, and the DS
        // card of the replay in the later ones.
        scInterpolateFromScatteredDataToActiveTin(true);
        DataSet* interactive = tin_.vertices.scalarDataSets.active;
        ASSERT_NE(interactive, nullptr);
        // A copy and not a reference, since the globals are reset before the script is read.
        const Interpolation2DOptions recorded = inOptions2D;
        scriptCreateReplace = 1;
        scWriteInterpolationScript(1, 0, 2.5, 3);

        // Everything else in force, and the other step active.
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = 1;
        interpolatedDataSetName = "other";
        DataSet* source = set_.vertices.scalarDataSets.active;
        // Moves to the step at 1.0, so the replay can match only if the DS card brings 2.5 back.
        source->activeTimeStep = source->timeSteps;
        ASSERT_TRUE(sciRunInterpolationScript(scriptFileName.c_str()));
        const Interpolation2DOptions& o = inOptions2D;
        EXPECT_EQ(o.method, recorded.method);
        EXPECT_EQ(o.defaultExtrapolationValue, recorded.defaultExtrapolationValue);
        EXPECT_EQ(o.truncate, 1);
        EXPECT_EQ(o.truncateMin, recorded.truncateMin);
        EXPECT_EQ(o.truncateMax, recorded.truncateMax);
        // The NF, NC and IW cards are written for idw only, so with the other methods these
        // options keep the defaults they were reset to.
        if (method == 1) {
            EXPECT_EQ(o.idwNodalFunction, 2);
            EXPECT_EQ(o.nodalNumberOfPoints, 7);
            EXPECT_EQ(o.weightsNumberOfPoints, 6);
            EXPECT_EQ(o.weightsQuadrantOption, 1);
        }
        EXPECT_EQ(source->activeTimeStep->time, 2.5);
        DataSet* replayed = tin_.vertices.scalarDataSets.active;
        // A replay adds a new data set even though one of the same name already exists.
        ASSERT_NE(replayed, interactive);
        EXPECT_EQ(replayed->name, "head_2.50_interp");
        const int n = tin_.vertices.count;
        EXPECT_EQ(valuesOf(replayed, replayed->timeSteps, n), valuesOf(interactive, interactive->timeSteps, n))
            << "method " << method;
        // Removes both results so that the next method starts with a TIN without data sets.
        fnDeleteAllFunctions(&tin_.vertices.scalarDataSets);
    }
}

TEST_F(Scripts, EveryReadingErrorNamesItsLine) {
    makeData();
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string ss = "ISCRIPT\nBI\nSS 0 77 \"new data set\"\n";
    const std::vector<Case> cases = {
        {"BI\nSS 0 77\n", "Error: card mismatch for SS card on line 2.  Please check the file."},
        {"BI\nSS 0 77 \"other\"\n",
         "Error: SS card on line 2.  Scatter id does not match any existing scatterpoint sets."},
        {"BI\nSS 1 77 \"new data set\"\n",
         "Error: SS card on line 2.  Scatter id does not match any existing scatterpoint sets."},
        {ss + "DS \"head\" 0\n", "Error: card mismatch for DS card on line 4.  Please check the file."},
        {ss + "DS \"nothing\" 0 0\n", "Error: card mismatch for DS card on line 4.  Please check the file."},
        {"BI\nDS \"head\" 0 0\n", "Error: card mismatch for DS card on line 2.  Please check the file."},
        {"BI\n\nIO\n", "Error: card mismatch for IO card on line 3.  Please check the file."},
        {"BI\nIO tin\n", "Error: card mismatch for IO card on line 2.  Please check the file."},
        {"FN\n", "Error: card mismatch for FN card on line 1.  Please check the file."},
        {"BI\nIM\n", "Error: card mismatch for IM card on line 2.  Please check the file."},
        {"BI\nNF\n", "Error: card mismatch for NF card on line 2.  Please check the file."},
        {"BI\nDE\n", "Error: card mismatch for DE card on line 2.  Please check the file."},
        {"BI\nNC 1 2 3\n", "Error: card mismatch for NC card on line 2.  Please check the file."},
        {"BI\nIW 1 2\n", "Error: card mismatch for IW card on line 2.  Please check the file."},
        {"BI\nNW 1\n", "Error: card mismatch for NW card on line 2.  Please check the file."},
        {"BI\nBW 1\n", "Error: card mismatch for BW card on line 2.  Please check the file."},
        {"BI\nZS\n", "Error: card mismatch for ZS card on line 2.  Please check the file."},
        {"BI\nTV 1\n", "Error: card mismatch for TV card on line 2.  Please check the file."},
        {"BI\nKT 1\n", "Error: card mismatch for kriging data on line 2.  Please check the file."},
        {"ISCRIPT\nBI\nSCATTER 1\n", "Error: unknown command on line 3.  Please check the file."},
        {"BI\nIO other 0\nEI\n", "Error:"},
        {"BI\nEI\n", "Error:"},
    };
    int k = 0;
    for (const Case& c : cases) {
        shownMessages().clear();
        const std::string path = writeFile("case" + std::to_string(k++) + ".srp", c.text);
        EXPECT_FALSE(sciRunInterpolationScript(path.c_str())) << c.text;
        ASSERT_FALSE(shownMessages().empty()) << c.text;
        // Looks at the last message, so others may have come before it.
        EXPECT_EQ(shownMessages().back().second, c.message) << c.text;
    }
    const std::string notScript = writeFile("plain.txt", "hello world\n");
    shownMessages().clear();
    EXPECT_FALSE(sciRunInterpolationScript(notScript.c_str()));
    EXPECT_EQ(shownMessages().back().second,
              "Error: the file " + notScript + " is not a script file.  Please check the file.");
    shownMessages().clear();
    EXPECT_FALSE(sciRunInterpolationScript((dir_.path() / "none.srp").c_str()));
    EXPECT_TRUE(shown("does not exist"));
}

// Reading stops at the short NC card but takes nothing back. The default 2D method is 1, so the 0
// found afterwards comes from the IM card.
TEST_F(Scripts, CardsBeforeAnErrorStay) {
    makeData();
    const std::string path = writeFile("partial.srp", "ISCRIPT\nBI\nIM lin\nDE 4.5\nNC 1 2\n");
    EXPECT_FALSE(sciRunInterpolationScript(path.c_str()));
    EXPECT_EQ(inOptions2D.method, 0);
    EXPECT_EQ(inOptions2D.defaultExtrapolationValue, 4.5);
}

TEST_F(Scripts, KeywordsAndTimes) {
    makeData();
    DataSet* source = set_.vertices.scalarDataSets.active;
    struct Case {
        std::string text;
        int method2D, method3D;
        double activeTime;
    };
    const std::string ss = "BI\nSS 0 77 \"new data set\"\n";
    // The methods 1 for 2D and 0 for 3D are the defaults and mean that no IM card took effect. An
    // IM card acts on the options of the dimension chosen by the latest SS card: krg after "SS 1"
    // sets the 3D method to 2 and leaves the 2D one. Times are compared as text with six decimals,
    // so 2.5000001 reads as 2.500000 and finds the step at 2.5.
    const std::vector<Case> cases = {
        {"SS 1 77 \"x\"\n", 1, 0, 2.5},  // only a set of the 3D list would do; stops before anything
        {ss + "DS \"head\" 0 1\nIM clt\n", 2, 0, 1.0},
        {ss + "DS \"head\" 0 7\nIM spline\n", 1, 0, 2.5},          // no step at 7: the active one stays
        {ss + "DS \"head\" 0 2.5000001\n", 1, 0, 2.5},            // the same six-decimal text
        {ss + "SS 1 77 \"new data set\"\nIM krg\n", 1, 2, 2.5},   // the 3D list holds the set too
        {ss + "SS 1 77 \"new data set\"\nIM lin\n", 1, 0, 2.5},   // not a 3D method
    };
    for (const Case& c : cases) {
        inOptions2D = Interpolation2DOptions{};
        inOptions3D = Interpolation3DOptions{};
        source->activeTimeStep = source->timeSteps->next;  // 2.5
        // The 3D list gets the set only for the cases that name it there; it is the same object in
        // both lists, so the active step is shared.
        sc3DScatterSets = c.text.find("SS 1 77 \"new") != std::string::npos ? ScatterSetList{&set_, &set_, 1}
                                                                        : ScatterSetList{};
        const std::string path = writeFile("keywords.srp", c.text);
        // The result is ignored because the table includes a script that fails; the state left
        // behind is what counts.
        sciRunInterpolationScript(path.c_str());
        EXPECT_EQ(inOptions2D.method, c.method2D) << c.text;
        EXPECT_EQ(inOptions3D.method, c.method3D) << c.text;
        EXPECT_EQ(source->activeTimeStep->time, c.activeTime) << c.text;
    }
    sc3DScatterSets = ScatterSetList{};
}

TEST_F(Scripts, AJackknifeEntryRunsOnTheActiveSet) {
    makeData();
    inOptions2D.method = 1;
    inOptions2D.idwNodalFunction = 0;
    const std::string path = writeFile(
        "jack.srp", "BI\nSS 0 77 \"new data set\"\nDS \"head\" 0 2.5\nIO 2dscat 77\nFN \"head_jk\"\nIM idw\nNF cnst\nEI\n");
    EXPECT_TRUE(sciRunInterpolationScript(path.c_str()));
    // The IO card names the source set itself, so the result joins "head" on the scatter set and
    // becomes active there, and the TIN is left out of it.
    ASSERT_EQ(set_.vertices.scalarDataSets.count, 2);
    EXPECT_EQ(set_.vertices.scalarDataSets.active->name, "head_jk");
}

TEST(ScriptCards, CodesAndTheWordTakenOff) {
    struct Case {
        const char* line;
        int code;
        const char* rest;
    };
    // Case does not matter, but the whole word has to match, so BIX is not taken for BI. A known
    // word is cut off and the blank after it stays; code 17 stands for an unknown word and leaves
    // the line whole.
    const Case cases[] = {
        {"ISCRIPT", 0, ""},       {"bi", 1, ""},          {"SS 0 1 \"a\"", 2, " 0 1 \"a\""},
        {"ds x", 3, " x"},        {"IO tin 1", 4, " tin 1"}, {"FN a", 5, " a"},
        {"IM lin", 6, " lin"},    {"NF grad", 7, " grad"}, {"De 1", 8, " 1"},
        {"NC", 9, ""},            {"IW", 10, ""},         {"NW", 11, ""},
        {"BW", 12, ""},           {"ZS", 13, ""},         {"TV", 14, ""},
        {"EI", 15, ""},           {"KT 0", 16, " 0"},     {"BIX", 17, "BIX"},
        {"XX 1", 17, "XX 1"},     {"", 17, ""},
    };
    for (const Case& c : cases) {
        // The call changes the string it is given, so it gets a copy that can be compared
        // afterwards.
        std::string line = c.line;
        EXPECT_EQ(scGetScriptCardCode(line), c.code) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

}  // namespace

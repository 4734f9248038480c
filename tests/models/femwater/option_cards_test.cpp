/*
 * These tests feed option card text to the FEMWATER boundary-condition reader and compare the
 * model, the logged messages and the text the writers make from that model. Cards travel through
 * temporary files in both directions: readCards puts a string into one and runs the reader,
 * writeCards runs the three writers and returns what they produced. Reader and writers meet only
 * in the globals FemwaterModel, fwOp5Integer and fwOp5Value, so a test has to set or reset these
 * before it reads. A table covers single cards, and further tests cover time series lookup, random
 * round trips, card name recognition and arbitrary bytes.
 */
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "femwater_fixture.h"
#include "data/files/card_file.h"
#include "work/models/femwater/files/bc_card_type.h"
#include "work/models/femwater/files/option_cards.h"
#include "data/series/xy/xy_series.h"

namespace {

using Model = FemwaterModelRecord;

// Returns the whole content of a stream that has just been written. The rewind does two jobs: it
// goes back to the first byte, and it is the positioning call C requires between writing to a
// stream and reading from it.
std::string fileText(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buf[4096];
    // The length from fread is passed to append, so a short last block adds just its own bytes and
    // zero bytes in the text survive.
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

// All three writers, in the order the boundary-condition file has them.
std::string writeCards() {
    // When no temporary file can be made the result is an empty string, which then fails the
    // caller's search for a card rather than crashing.
    std::FILE* f = std::tmpfile();
    if (!f) return {};
    EXPECT_TRUE(fwWriteOpIpPtTcOcCards(f));
    EXPECT_TRUE(fwWriteMp3Mp4Cards(f));
    EXPECT_TRUE(fwWriteIcCards(f));
    std::string text = fileText(f);
    std::fclose(f);
    return text;
}

// Returns void because ASSERT_NE needs that. A failed assertion leaves this helper only, and the
// calling test goes on. The optional list is where the reader looks up the series that a TC2 card
// names by index.
void readCards(const std::string& text, TimeSeriesList* fileSeries = nullptr) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    // The reader rewinds by itself.
    fwReadOpIpPtTcOcMp3Mp4IcCards(f, fileSeries);
    std::fclose(f);
}

// A plain substring search, so the expected pieces carry their newline where the end of the line
// matters: "OP1  1" would also be found in "OP1  10", while "OP1  1\n" is not.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// One row of the card table: prepare the model, read the cards, then check. An empty before or a
// null cards skips that stage, but check runs for every row.
struct CardCase {
    const char* name;
    std::function<void(Model&)> before;  // on the model before the read
    const char* cards;                   // read when not null
    // The text argument is written after the read, so one row can test both directions. The
    // messages are those of the read alone.
    std::function<void(const Model&, const std::string& written, const std::vector<std::string>& messages)> check;
};

}  // namespace

TEST_F(FemwaterTest, OptionCardsMapTheirCodesBothWays) {
    const CardCase cases[] = {
        {"OP1 1 is transport only", nullptr, "OP1 1\n",
         [](const Model& m, const std::string& w, auto&) {
             // Code 1 happens to be stored as 1, but the map is no identity: the next two rows
             // show 10 stored as 0 and 11 stored as 2.
             EXPECT_EQ(m.simulationType, 1);
             EXPECT_TRUE(has(w, "OP1  1\n"));
         }},
        {"OP1 10 is flow only", nullptr, "op1 10\n",
         [](const Model& m, const std::string& w, auto&) {
             EXPECT_EQ(m.simulationType, 0);
             EXPECT_TRUE(has(w, "OP1  10\n"));
         }},
        {"OP1 11 is coupled", nullptr, "OP1\t11\n",
         [](const Model& m, const std::string& w, auto&) {
             EXPECT_EQ(m.simulationType, 2);
             EXPECT_TRUE(has(w, "OP1  11\n"));
         }},
        {"OP1 outside the map is stored as it stands", nullptr, "OP1 0\n",
         [](const Model& m, const std::string& w, auto&) {
             // Code 0 has no entry in the map and is stored unchanged. Since 0 is also the stored
             // value for flow only, the card comes back as 10, not as the 0 that was read.
             EXPECT_EQ(m.simulationType, 0);
             EXPECT_TRUE(has(w, "OP1  10\n"));
         }},
        {"OP2's second value wins", nullptr, "OP2 1 0 0 1 3 21\n",
         [](const Model& m, const std::string& w, auto&) {
             // The first two values both concern transient. Reading 1 and then 0 leaves 0, and the
             // writer puts that one field in both places, so the line starts with 0 0 although 1 0
             // was read.
             EXPECT_EQ(m.transient, 0);
             EXPECT_EQ(m.massLumping, 0);
             EXPECT_EQ(m.midDifference, 1);
             // The solver on the card is one higher than the stored value, so 3 becomes 2.
             // Quadrature goes through a code map, where 21 is also stored as 2.
             EXPECT_EQ(m.solver, 2);
             EXPECT_EQ(m.quadrature, 2);
             EXPECT_TRUE(has(w, "OP2  0   0   0   1   3  21\n"));
         }},
        {"OP2 quadrature outside the map", nullptr, "OP2 1 1 1 0 1 2\n",
         [](const Model& m, const std::string& w, auto&) {
             // The raw 2 is no quadrature code and is stored as it stands. It equals the stored
             // value for code 21, so the writer turns it into 21.
             EXPECT_EQ(m.quadrature, 2);
             EXPECT_TRUE(has(w, "OP2  1   1   1   0   1  21\n"));
         }},
        {"OP3 0.75 is backward difference", nullptr, "OP3 0.75, 0.5, 0.25\n",
         [](const Model& m, const std::string& w, auto&) {
             // The weighting is reduced to a choice of two: 0.75 selects option 1, which is
             // written as 1.0, so the number read is not kept. The commas in this card also show
             // that they separate values as blanks do.
             EXPECT_EQ(m.weighting, 1);
             EXPECT_EQ(m.nonlinearRelaxation, 0.5);
             EXPECT_EQ(m.linearRelaxation, 0.25);
             EXPECT_TRUE(has(w, "OP3  1.00000000e+00 5.00000000e-01 2.50000000e-01\n"));
         }},
        {"OP3 0.5 is Crank-Nicolson", nullptr, "OP3 0.5 1 1\n",
         [](const Model& m, const std::string& w, auto&) {
             EXPECT_EQ(m.weighting, 0);
             // The piece stops after the first value because only the weighting is under test
             // here.
             EXPECT_TRUE(has(w, "OP3  5.00000000e-01"));
         }},
        {"OP4 and PT1 shift by one", nullptr, "OP4 3\nPT1 2 3 4 2\n",
         [](const Model& m, const std::string& w, auto&) {
             // The isotherm and the tracking pattern are stored one below their card values, 3 as
             // 2 and 2 as 1. The grid counts on PT1 are not shifted, so Z stays 4.
             EXPECT_EQ(m.sorptionIsotherm, 2);
             EXPECT_EQ(m.trackingGridsZ, 4);
             EXPECT_EQ(m.trackingPattern, 1);
             EXPECT_TRUE(has(w, "OP4    3\n"));
             EXPECT_TRUE(has(w, "PT1  2   3   4   2\n"));
         }},
        {"pointwise solver writes no OP5", [](Model& m) { m.solver = 0; }, nullptr,
         [](const Model&, const std::string& w, auto&) { EXPECT_FALSE(has(w, "OP5")); }},
        {"OP5 kept and written with another solver", nullptr, "OP2 1 1 1 0 2 22\nOP5 258 2.5\n",
         [](const Model&, const std::string& w, auto&) {
             // The integer is held in a byte, so 258 wraps to 258 - 256 = 2, and the writer shows
             // the wrapped value. Solver 2 on the OP2 card matters as well, since a stored solver
             // of 0 writes no OP5 line.
             EXPECT_EQ(fwOp5Integer, 2);
             EXPECT_TRUE(has(w, "OP5  2 2.50000000e+00\n"));
         }},
        {"OC2 with the number 7 sets every print flag", nullptr, "OC2 7 9 9\n",
         [](const Model& m, const std::string&, auto&) {
             // A leading 7 means all seven flags, whatever follows: the two 9s set nothing and do
             // no damage. With each flag at 1 the sum is 7.
             EXPECT_EQ(m.printFlowInfo + m.printTotalHead + m.printPressureHead + m.printConcentration + m.printFlux +
                           m.printMoistureContent + m.printDarcyVelocity,
                       7);
         }},
        {"OC2 written empty clears them all", nullptr, "OC2  0   0   \n",
         [](const Model& m, const std::string& w, auto&) {
             // The card read here is exactly what the writer produces when no flag is set: a count
             // of 0 followed by a single 0 code. Reading it must not set a flag for that 0.
             EXPECT_EQ(m.printFlowInfo + m.printTotalHead + m.printPressureHead + m.printConcentration + m.printFlux +
                           m.printMoistureContent + m.printDarcyVelocity,
                       0);
             EXPECT_TRUE(has(w, "OC2  0   0   \n"));
         }},
        {"OC2 sets only the listed codes", nullptr, "OC2 3 2 6 8\n",
         [](const Model& m, const std::string&, auto&) {
             // The leading 3 is the count and 2, 6 and 8 are the codes. Code 2 sets total head and
             // 6 sets moisture content, while 8 belongs to no flag and is passed over.
             EXPECT_EQ(m.printTotalHead, 1);
             EXPECT_EQ(m.printMoistureContent, 1);
             EXPECT_EQ(m.printFlowInfo, 0);
             EXPECT_EQ(m.printConcentration, 0);
         }},
        {"OC4 ignores code 2", nullptr, "OC4 2 2 4\n",
         [](const Model& m, const std::string&, auto&) {
             // Of the two listed codes, 2 has no save flag, so only 4, the velocity, takes effect.
             // The neighbours are checked to show that 2 does not spill into codes 1 or 3.
             EXPECT_EQ(m.savePressureHead, 0);
             EXPECT_EQ(m.saveMoistureContent, 0);
             EXPECT_EQ(m.saveVelocity, 1);
             EXPECT_EQ(m.saveConcentration, 0);
         }},
        {"transport only writes codes 1 and 4 and 5",
         [](Model& m) {
             // Every flag is switched on first, so whatever is absent from the written cards was
             // left out because of the simulation type.
             m.printFlowInfo = m.printTotalHead = m.printPressureHead = m.printConcentration = m.printFlux =
                 m.printMoistureContent = m.printDarcyVelocity = 1;
             m.savePressureHead = m.saveMoistureContent = m.saveVelocity = m.saveConcentration = 1;
         },
         "OP1 1\n",
         [](const Model&, const std::string& w, auto&) {
             // The leading count covers the codes that are really written: two of the seven print
             // flags here, and two of the four save flags on OC4.
             EXPECT_TRUE(has(w, "OC2  2   1   4   \n"));
             EXPECT_TRUE(has(w, "OC4  1   5   \n"));
         }},
        {"flow only leaves out 4 and 5",
         [](Model& m) {
             m.printFlowInfo = m.printTotalHead = m.printPressureHead = m.printConcentration = m.printFlux =
                 m.printMoistureContent = m.printDarcyVelocity = 1;
             m.savePressureHead = m.saveMoistureContent = m.saveVelocity = m.saveConcentration = 1;
         },
         "OP1 10\n",
         [](const Model&, const std::string& w, auto&) {
             // Without the concentration codes, 4 on OC2 and 5 on OC4, the counts fall from 7 to 6
             // and from 4 to 3.
             EXPECT_TRUE(has(w, "OC2  6   1   2   3   5   6   7   \n"));
             EXPECT_TRUE(has(w, "OC4  3   1   3   4   \n"));
         }},
        {"OC1 takes the print times from the following lines", nullptr,
         "OC1 1 0 1 3\n1.5\n2.5 junk\n4\nTC1 9\n",
         [](const Model& m, const std::string& w, auto&) {
             // The third value on OC1 selects a list of times, which makes the fourth, 3, the
             // number of lines to take. Text after the number on such a line is ignored. TC1 being
             // read afterwards proves that exactly three lines were consumed.
             EXPECT_EQ(m.printTimeCount, 3);
             EXPECT_EQ(m.printTimes, (std::vector<double>{1.5, 2.5, 4.0}));
             EXPECT_EQ(m.maxSimulationTime, 9.0);
             // Including the start of OC2 in the piece pins that no further time line follows the
             // third.
             EXPECT_TRUE(has(w, "OC1  1   0   1   3\n1.50000000e+00\n2.50000000e+00\n4.00000000e+00\nOC2"));
         }},
        {"OC1 without the times option takes the interval", nullptr, "OC1 0 1 0 6\n",
         [](const Model& m, const std::string& w, auto&) {
             // With the third value 0 the fourth is an interval instead of a count, and no lines
             // are taken.
             EXPECT_EQ(m.printInterval, 6);
             EXPECT_EQ(m.printCyclicChange, 1);
             EXPECT_TRUE(has(w, "OC1  0   1   0   6\n"));
         }},
        {"OC3 takes the save times", nullptr, "OC3 1 1 2\n10\n20\n",
         [](const Model& m, const std::string& w, auto&) {
             // OC3 has one value fewer in front: the binary flag, then the choice of times, then
             // the count.
             EXPECT_EQ(m.binaryDataSets, 1);
             EXPECT_EQ(m.saveTimes, (std::vector<double>{10, 20}));
             EXPECT_TRUE(has(w, "OC3  1   1   2\n1.00000000e+01\n2.00000000e+01\nOC4"));
         }},
        {"a count of 0 or below takes no lines", nullptr, "OC1 1 0 1 -2\nTC1 7\nOC3 0 1 0\nTC1 8\n",
         [](const Model& m, const std::string&, auto& msgs) {
             // A count of -2 is stored as 0. Had OC1 taken the TC1 line as a time, printTimes
             // would not be empty, and had OC3 taken the last line, the simulation time would
             // still be 7 and not 8.
             EXPECT_EQ(m.printTimeCount, 0);
             EXPECT_TRUE(m.printTimes.empty());
             EXPECT_EQ(m.saveTimeCount, 0);
             EXPECT_EQ(m.maxSimulationTime, 8.0);
             EXPECT_TRUE(msgs.empty());
         }},
        {"a count beyond the file holds what follows", nullptr, "OC1 1 0 1 2000000000\n1\n2\n",
         [](const Model& m, const std::string&, auto& msgs) {
             // The count asks for two billion lines but only two exist. The list holds those two
             // and the stored count is brought down to match, so the count and the vector's size
             // stay equal.
             EXPECT_EQ(m.printTimes, (std::vector<double>{1, 2}));
             EXPECT_EQ(m.printTimeCount, 2);
             // An ASSERT, because the next line indexes the first message and must not run on an
             // empty list.
             ASSERT_EQ(msgs.size(), 1u);
             EXPECT_EQ(msgs[0], "There is apparently an error reading the OC1 card.");
         }},
        {"a bad time line warns with its card", nullptr, "OC3 0 1 2\n5\nx\n",
         [](const Model& m, const std::string&, auto& msgs) {
             // The unreadable line still takes up one of the two places, so the count stays 2. It
             // gives a single message, which names the card that the line belongs to.
             EXPECT_EQ(m.saveTimeCount, 2);
             EXPECT_EQ(msgs, (std::vector<std::string>{"There is apparently an error reading the OC3 card."}));
         }},
        {"a pressure head read from a file writes no head", [](Model& m) { m.initialTotalHead = 3; },
         "ICH 1 5.0\nICC 0 2.5\nICS 1\nICT 6\nICF 1 0 1\n",
         [](const Model& m, const std::string& w, auto&) {
             // With source 1 the 5.0 behind it is not taken, so the 3.0 set beforehand remains,
             // and the writer ends the ICH line after the source. ICC has source 0, and there the
             // value is both read and written.
             EXPECT_EQ(m.pressureHeadSource, 1);
             EXPECT_EQ(m.initialTotalHead, 3.0);
             EXPECT_EQ(m.initialConcentration, 2.5);
             EXPECT_TRUE(has(w, "ICH  1\nICC  0 2.50000000e+00\nICS  1\nICT  6.00000000e+00\nICF  1   0   1\n"));
         }},
        {"MP4 has eight significant digits", nullptr, "MP4 1.23456789 0 0 0 1 0 0 0\nMP3 1 2 3 4\n",
         [](const Model& m, const std::string& w, auto&) {
             // MP4 stands before MP3 in this text, so the reader does not depend on the order of
             // the cards. Gravity is the third value of MP3 and the compressibility the fourth.
             EXPECT_EQ(m.gravity, 3.0);
             EXPECT_EQ(m.waterCompressibility, 4.0);
             EXPECT_TRUE(has(w, "MP3  1.00000000e+00 2.00000000e+00 3.00000000e+00 4.00000000e+00\n"));
             // MP4 is written with seven decimals where MP3 has eight, so 1.23456789 is rounded to
             // 1.2345679.
             EXPECT_TRUE(has(w, "MP4  1.2345679e+00 0.0000000e+00"));
         }},
        {"MP3 without BETAP", [](Model& m) { m.waterCompressibility = 0.5; }, "MP3 1 2 3\n",
         [](const Model& m, const std::string&, auto& msgs) {
             // The missing fourth value leaves the 0.5 that was already in the model, and the
             // message is the only other effect.
             EXPECT_EQ(m.waterCompressibility, 0.5);
             EXPECT_EQ(msgs, (std::vector<std::string>{"Missing BETAP.  A default will be assigned."}));
         }},
        {"a failed OP3 weighting keeps the option", [](Model& m) { m.weighting = 0; }, "OP3 abc 0.3 0.4\n",
         [](const Model& m, const std::string&, auto& msgs) {
             // The word abc uses up its place on the card, so 0.3 and 0.4 still land in the second
             // and third fields.
             EXPECT_EQ(m.weighting, 0);
             EXPECT_EQ(m.nonlinearRelaxation, 0.3);
             EXPECT_EQ(m.linearRelaxation, 0.4);
             EXPECT_EQ(msgs, (std::vector<std::string>{"There is apparently an error reading the OP3 card."}));
         }},
        {"a failed TC2 kind keeps kind and step",
         [](Model& m) {
             m.variableTimeStep = 0;
             m.constantTimeStep = 2;
         },
         "TC2 q 5\n",
         [](const Model& m, const std::string&, auto& msgs) {
             // The meaning of the second value depends on the kind. As q gives no kind, the 5 is
             // not taken either and the step stays 2.
             EXPECT_EQ(m.variableTimeStep, 0);
             EXPECT_EQ(m.constantTimeStep, 2.0);
             EXPECT_EQ(msgs.size(), 1u);
         }},
        {"a constant step", nullptr, "TC2 0 0.25\n",
         [](const Model& m, const std::string& w, auto&) {
             EXPECT_EQ(m.variableTimeStep, 0);
             EXPECT_EQ(m.constantTimeStep, 0.25);
             EXPECT_TRUE(has(w, "TC2  0   2.50000000e-01\n"));
         }},
        {"a variable step without a series writes 0 and reads as none", nullptr, "TC2 1 0\n",
         [](const Model& m, const std::string& w, auto& msgs) {
             // Index 0 is how the writer says that no series is selected, so reading it back must
             // give a null pointer without a warning.
             EXPECT_EQ(m.variableTimeStep, 1);
             EXPECT_EQ(m.selectedTimeStepSeries, nullptr);
             EXPECT_TRUE(has(w, "TC2  1   0\n"));
             EXPECT_TRUE(msgs.empty());
         }},
        {"each bad value warns once and the rest still line up", nullptr, "IP1 40 x 400 y 0.5\n",
         [](const Model& m, const std::string&, auto& msgs) {
             // The words x and y each cost one message and leave 10 and 0.001 in their fields. The
             // values behind them do not move up: 400 is still the third and 0.5 the fifth.
             EXPECT_EQ(m.rainSeepageCycles, 10);
             EXPECT_EQ(m.linearFlowIterations, 400);
             EXPECT_EQ(m.steadyFlowCriterion, 0.001);
             EXPECT_EQ(m.transientFlowCriterion, 0.5);
             EXPECT_EQ(msgs.size(), 2u);
         }},
        {"other cards and words are skipped", nullptr, "MP2 1 2 3\nOP11 5\nXY1 3\n  op4 2\n",
         [](const Model& m, const std::string&, auto& msgs) {
             // Leading blanks and lower case are accepted, so op4 2 is stored as 1. OP11 must not
             // pass for OP1: that would store 5 as the simulation type, which instead keeps its 2.
             EXPECT_EQ(m.sorptionIsotherm, 1);
             EXPECT_EQ(m.simulationType, 2);
             EXPECT_TRUE(msgs.empty());
         }},
    };
    // Each row starts from a freshly initialized model, so rows don't depend on their order. The
    // two OP5 globals lie outside FemwaterModel and are reset by hand.
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        fwDeleteModel();
        fwInitializeModel();
        fwOp5Integer = 0;
        fwOp5Value = 0;
        if (c.before) c.before(FemwaterModel);
        // Clearing after the setup and copying before writeCards limits the messages to those
        // raised by the read.
        messages_.clear();
        if (c.cards) readCards(c.cards);
        const std::vector<std::string> msgs = messages_.texts();
        c.check(FemwaterModel, writeCards(), msgs);
    }
    fwOp5Integer = 0;
    fwOp5Value = 0;
}

// Follows the series pointer of the model over several reads without a reset, so that both sharing
// and keeping the old selection can be seen.
TEST_F(FemwaterTest, TC2FindsItsSeriesInTheFilesListAndSharesAnEqualOne) {
    TimeSeriesList* fileSeries = xyNewTimeSeriesList(1, 500);
    ASSERT_NE(fileSeries, nullptr);
    const double x[3] = {0, 1, 2}, y[3] = {0.5, 0.5, 1};
    // Three points whose values are 0.5, 0.5 and 1. The cards below reach this series as index 4.
    xyAddTimeSeries(fileSeries, x, y, 3, "steps", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 3, 3);

    readCards("TC2 1 4\n", fileSeries);
    TimeSeries* first = FemwaterModel.selectedTimeStepSeries;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count, 3);
    EXPECT_EQ(first->y[2], 1.0);
    EXPECT_EQ(fwTimeStepSeries->count, 1);
    // The fraction is cut off, so 4.9 also means index 4. The same pointer and an unchanged list
    // count show that the equal series already held is used again and not added twice.
    readCards("TC2 1 4.9\n", fileSeries);
    EXPECT_EQ(FemwaterModel.selectedTimeStepSeries, first);
    EXPECT_EQ(fwTimeStepSeries->count, 1);

    messages_.clear();
    // An index that is not in the list gives a message and leaves the earlier selection in place.
    readCards("TC2 1 5\n", fileSeries);
    EXPECT_EQ(FemwaterModel.selectedTimeStepSeries, first);
    EXPECT_EQ(messages_.texts(), (std::vector<std::string>{"Card error: timeseries with index 5 does not exist."}));
    messages_.clear();
    // 1e300 is far outside the range of an int, and it too must end in one message with the
    // selection kept.
    readCards("TC2 1 1e300\n", fileSeries);
    EXPECT_EQ(FemwaterModel.selectedTimeStepSeries, first);
    EXPECT_EQ(messages_.all().size(), 1u);
    xyFreeTimeSeriesList(fileSeries);
}

// Compares text with text, not field with field. Writing rounds the reals to the digits on the
// card, so a value read back may differ slightly from the random one, but writing it again must
// give the same bytes.
TEST_F(FemwaterTest, RandomModelsWriteReadWriteToTheSameBytes) {
    std::mt19937 rng(118);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // The exponent is drawn apart from the mantissa, so magnitudes spread up to 1e11 and down to
    // very small numbers, with either sign.
    auto real = [&] { return std::uniform_real_distribution<double>(-1e3, 1e3)(rng) * std::pow(10.0, pick(-8, 8)); };
    auto flag = [&] { return static_cast<BYTE>(pick(0, 1)); };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        Model& m = FemwaterModel;
        m.simulationType = pick(0, 2);
        m.transient = pick(0, 1);
        m.massLumping = flag();
        m.midDifference = flag();
        m.solver = pick(0, 2);
        m.quadrature = pick(0, 3);
        m.weighting = pick(0, 1);
        m.nonlinearRelaxation = real();
        m.linearRelaxation = real();
        m.sorptionIsotherm = pick(0, 2);
        // The whole range of a byte is used. When the solver drawn above is 0 no OP5 line is
        // written, and both passes leave it out alike.
        fwOp5Integer = static_cast<BYTE>(pick(0, 255));
        fwOp5Value = real();
        m.nonlinearFlowIterations = pick(0, 100000);
        m.rainSeepageCycles = pick(0, 1000);
        m.linearFlowIterations = pick(0, 100000);
        m.steadyFlowCriterion = real();
        m.transientFlowCriterion = real();
        m.nonlinearTransportIterations = pick(0, 1000);
        m.linearTransportIterations = pick(0, 1000);
        m.transientTransportCriterion = real();
        m.coupledIterations = pick(0, 1000);
        m.coupledRelaxation = real();
        m.coupledHeadCriterion = real();
        m.coupledConcentrationCriterion = real();
        m.trackingGridsX = pick(1, 50);
        m.trackingGridsY = pick(1, 50);
        m.trackingGridsZ = pick(1, 50);
        m.trackingPattern = pick(0, 1);
        m.maxSimulationTime = real();
        m.variableTimeStep = pick(0, 1);
        m.constantTimeStep = real();
        // The reads below get no series list, so an index on TC2 could not be resolved. With a
        // null pointer the variable step is written as index 0, which reads back as null.
        m.selectedTimeStepSeries = nullptr;
        m.printDiagnostics = flag();
        m.printCyclicChange = flag();
        m.printAtTimes = pick(0, 1);
        m.printInterval = pick(0, 20);
        m.printTimes.clear();
        for (int i = pick(0, 5); i > 0; --i) m.printTimes.push_back(real());
        // The count is a separate field and has to agree with the vector before the writers run.
        m.printTimeCount = static_cast<int>(m.printTimes.size());
        m.printFlowInfo = flag();
        m.printTotalHead = flag();
        m.printPressureHead = flag();
        m.printConcentration = flag();
        m.printFlux = flag();
        m.printMoistureContent = flag();
        m.printDarcyVelocity = flag();
        m.binaryDataSets = pick(0, 1);
        m.saveAtTimes = pick(0, 1);
        m.saveInterval = pick(0, 20);
        m.saveTimes.clear();
        for (int i = pick(0, 5); i > 0; --i) m.saveTimes.push_back(real());
        m.saveTimeCount = static_cast<int>(m.saveTimes.size());
        m.savePressureHead = flag();
        m.saveMoistureContent = flag();
        m.saveVelocity = flag();
        m.saveConcentration = flag();
        m.waterDensity = real();
        m.waterViscosity = real();
        m.waterCompressibility = real();
        m.gravity = real();
        for (double& a : m.fluidCoefficients) a = real();
        m.pressureHeadSource = pick(0, 1);
        m.initialTotalHead = real();
        m.concentrationSource = pick(0, 1);
        m.initialConcentration = real();
        m.hotStart = pick(0, 1);
        m.hotStartTime = real();
        m.initialFileBinary = pick(0, 1);
        m.flowFileBinary = pick(0, 1);
        m.flowFileTransient = pick(0, 1);

        messages_.clear();
        const std::string first = writeCards();
        readCards(first);
        // The reader must accept everything the writers produce without a single message.
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(writeCards(), first);
    }
    fwOp5Integer = 0;
    fwOp5Value = 0;
}

// The call recognizes the first word as a card name, without regard to case, and cuts it off the
// line together with the separators behind it. A word that is no card name leaves the line whole,
// as "OP10 1" shows: matching is by the full word, not by its start.
TEST(FemwaterCardType, TheFirstWordNamesTheCard) {
    struct Case {
        const char* line;
        FwBCCard card;
        const char* rest;
    };
    const Case cases[] = {
        {"OP1 10", fwCardOP1, "10"},   {"  tc2\t1 3", fwCardTC2, "1 3"}, {"NB2", fwCardNB2, ""},
        {"OP10 1", fwCardNone, "OP10 1"}, {"XY1 1", fwCardNone, "XY1 1"}, {"", fwCardNone, ""},
        {"ich,0,3", fwCardICH, "0,3"},  {"T3 title text", fwCardT3, "title text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The line is built anew for each case because the call changes it. The text can therefore
        // be compared only after the type has been asked for.
        DaLine line;
        line.assign(c.line);
        EXPECT_EQ(fwiGetBCCardType(line), c.card);
        EXPECT_STREQ(line.text(), c.rest);
    }
}

// The model is not reset between rounds, so each text meets whatever state the earlier ones left
// behind.
TEST_F(FemwaterTest, AnyBytesReadWithoutHarm) {
    // Card names among random words, numbers of every size and stray bytes.
    const char* const words[] = {"OP1", "OP2",  "OP3",  "OC1",  "OC2",   "OC3",     "OC4",  "TC2",      "MP3",
                                 "ICH", "icc",  "ICF",  "PT1",  "1",     "0",       "7",    "-5",       "1e400",
                                 "nan", "2147483648", "-2147483649", "x", ",", "\t", "\r", "\n", "99999999999999"};
    TimeSeriesList* fileSeries = xyNewTimeSeriesList(1, 500);
    ASSERT_NE(fileSeries, nullptr);
    const double x[1] = {0}, y[1] = {1};
    xyAddTimeSeries(fileSeries, x, y, 1, "s", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 3);
    std::mt19937 rng(4541);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(0, 60)(rng);
        for (int i = 0; i < count; ++i) {
            // About one piece in ten is a single random byte, zero included. The rest come from
            // the word list, which holds integers just beyond the 32-bit limits and a real too
            // large for a double.
            if (rng() % 10 == 0)
                text += static_cast<char>(rng() % 256);
            else
                text += words[rng() % (sizeof words / sizeof words[0])];
            // A line ends after about one piece in three, so many cards carry too few values and
            // others too many.
            text += rng() % 3 == 0 ? "\n" : " ";
        }
        readCards(text, fileSeries);
        const FemwaterModelRecord& m = FemwaterModel;
        // Whatever was read, both counts must equal the sizes of their vectors. The write at the
        // end then has to cope with the resulting model.
        EXPECT_EQ(m.printTimeCount, static_cast<int>(m.printTimes.size()));
        EXPECT_EQ(m.saveTimeCount, static_cast<int>(m.saveTimes.size()));
        EXPECT_FALSE(writeCards().empty());
    }
    xyFreeTimeSeriesList(fileSeries);
    fwOp5Integer = 0;
    fwOp5Value = 0;
}

// The Data Calculator's expressions against values worked out here in
// single precision, its messages, and what it leaves in the list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../../foundation/recorder.h"
#include "../scratch.h"
#include "data/datasets/calc/calc.h"
#include "data/datasets/dataset.h"
#include "data/interp/scatter/scatter.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

using V = std::vector<float>;

// Four points of a 2D scatter set carrying a, b, c, d (steady), e (steps at
// 0, 10, 20) and f (steps at 5, 15).
class Calculator : public ScratchTest {
protected:
    // The data sets go in as a to f, so at(4) is e. Each test measures against the state left
    // here: base_ data sets, one file for each, and nothing named "result".
    void SetUp() override {
        ScratchTest::SetUp();
        ModuleCode = 8;
        set_ = scNewScatteredDataSet(&sc2DScatterSets);
        // The next line dereferences set_, so a failed allocation has to end SetUp here.
        ASSERT_NE(set_, nullptr);
        // Only the count is set; no vertices are added here. Each data set below carries one value
        // for each of these four points, and TearDown puts the count back to 0 before it deletes
        // the set.
        set_->vertices.count = 4;
        fnInitFunctionList(&list_);
        makeDataSet(&list_, "a", {{0.0, a_, {}}});
        makeDataSet(&list_, "b", {{0.0, b_, {}}});
        makeDataSet(&list_, "c", {{0.0, c_, {}}});
        makeDataSet(&list_, "d", {{0.0, d_, {}}});
        // The values of e are its time multiplied by (1, 2, 3, 4), which makes it easy to tell
        // from a result which step was read.
        makeDataSet(&list_, "e", {{0.0, {0, 0, 0, 0}, {}}, {10.0, {10, 20, 30, 40}, {}}, {20.0, {20, 40, 60, 80}, {}}});
        makeDataSet(&list_, "f", {{5.0, {1, 1, 1, 1}, {}}, {15.0, {3, 5, 7, 9}, {}}});
        base_ = list_.count;
        fnCalcResultName = "result";
    }
    // This undoes SetUp in reverse. The data sets go first, then the scatter set they belong to,
    // and the global ModuleCode returns to 0 so that it doesn't carry over into another test.
    void TearDown() override {
        fnDeleteAllFunctions(&list_);
        set_->vertices.count = 0;
        scDeleteScatteredDataSet(&sc2DScatterSets, &set_);
        ModuleCode = 0;
        ScratchTest::TearDown();
    }
    // k counts from 0 in list order. The result is null when the list has k data sets or fewer.
    DataSet* at(int k) {
        DataSet* d = list_.first;
        while (d && k-- > 0) d = d->next;
        return d;
    }
    // A computed data set is appended at the tail, so right after a successful calculation this is
    // the result. It is null for an empty list.
    DataSet* last() {
        DataSet* d = list_.first;
        while (d && d->next) d = d->next;
        return d;
    }
    std::vector<float> values(const DataSet* d, const DataSetTimeStep* s) { return stepValues(d, s, 4, 4); }

    // The entry -9 in a_ takes the functions below zero: sqrt(a) is expected to be -3 there, not
    // NaN. The 16 exceeds the upper bound in trunc(a,0,10), and the 1 gives a logarithm of 0.
    V a_{1, 4, -9, 16}, b_{2, 3, 5, -1}, c_{0.5f, -2, 3, 10}, d_{1, 2, 3, 4};
    ScatterSet* set_ = nullptr;
    DataSetList list_{};
    int base_ = 0;
};

// Each value as single precision gives it, operation by operation.
float sgnf(double x, double (*f)(double)) { return x > 0 ? float(f(x)) : x < 0 ? float(-f(-x)) : 0.0f; }

// Each lambda repeats the expression in float in the order the calculator must follow. Operators
// of equal rank go from left to right, powers included: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512, and
// a-b-c at the first point is (1-2)-0.5 = -1.5.
TEST_F(Calculator, ExpressionsGiveTheValuesOfSinglePrecision) {
    using F = std::function<float(float, float, float, float)>;
    // sqrt, log and ln are mirrored through zero: a negative argument gives minus the function of
    // its absolute value, so sqrt(-4) is -2 and log(-100) is -2. Zero gives 0, as in ln(0). A row
    // with only numbers still makes a data set with the same value at all four points.
    const struct {
        const char* text;
        F value;
    } cases[] = {
        {"2*3", [](float, float, float, float) { return 6.0f; }},
        {"a-b-c", [](float a, float b, float c, float) { return (a - b) - c; }},
        {"2^3^2", [](float, float, float, float) { return 64.0f; }},
        {"sqrt(-4)", [](float, float, float, float) { return -2.0f; }},
        {"log(-100)", [](float, float, float, float) { return -2.0f; }},
        {"ln(0)", [](float, float, float, float) { return 0.0f; }},
        {"ln 0", [](float, float, float, float) { return 0.0f; }},
        {"trunc(a,0,10)", [](float a, float, float, float) { return std::min(std::max(a, 0.0f), 10.0f); }},
        {"trunc(-a,0,10)", [](float a, float, float, float) { return std::min(std::max(-a, 0.0f), 10.0f); }},
        {"-log(a)*2", [](float a, float, float, float) { return (0.0f - sgnf(a, std::log10)) * 2.0f; }},
        {"a*-b", [](float a, float b, float, float) { return a * -b; }},
        {"(a+b*c)*d", [](float a, float b, float c, float d) { return (a + b * c) * d; }},
        {"(a+b)-c", [](float a, float b, float c, float) { return (a + b) - c; }},
        {"max(a,b)/ave(c,d)", [](float a, float b, float c, float d) { return std::max(a, b) / ((c + d) / 2.0f); }},
        {"abs(a)^0.5+5-c", [](float a, float, float c, float) { return (float(std::pow(std::fabs(a), 0.5f)) + 5.0f) - c; }},
        {"sqrt(a)", [](float a, float, float, float) { return sgnf(a, std::sqrt); }},
        {"((a))", [](float a, float, float, float) { return a; }},
        {"-a", [](float a, float, float, float) { return -a; }},
        {"min(a,2)-1", [](float a, float, float, float) { return std::min(a, 2.0f) - 1.0f; }},
        {"5-a", [](float a, float, float, float) { return 5.0f - a; }},
        {"a/0", [](float a, float, float, float) { return a / 0.0f; }},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each row keeps one expression's messages from being counted against
        // the next.
        MessageRecorder messages;
        EXPECT_TRUE(fniComputeDataSet(c.text, &list_)) << c.text;
        // texts() has no first entry when nothing was said, so it is indexed only after silent()
        // has returned false.
        EXPECT_TRUE(messages.silent()) << c.text << ": " << (messages.silent() ? "" : messages.texts()[0]);
        // Only the result is left: every intermediate data set was deleted.
        ASSERT_EQ(list_.count, base_ + 1) << c.text;
        DataSet* r = last();
        EXPECT_EQ(list_.active, r);
        EXPECT_EQ(r->name, "result");
        ASSERT_EQ(r->numTimeSteps, 1) << c.text;
        const V got = values(r, r->timeSteps);
        for (int i = 0; i < 4; ++i) {
            const float want = c.value(a_[i], b_[i], c_[i], d_[i]);
            // EXPECT_FLOAT_EQ allows a few units in the last place, and the largest finite float
            // is only one such unit from infinity. Exact comparison keeps the two apart: a/0 must
            // give +inf for 1, 4 and 16, and -inf for -9.
            if (std::isinf(want))
                EXPECT_EQ(got[i], want) << c.text << " at " << i;
            else
                EXPECT_FLOAT_EQ(got[i], want) << c.text << " at " << i;
        }
        // The next row expects base_ + 1 data sets again, so this result must go first.
        fnDeleteFunction(&list_, &r);
    }
    // With the results deleted, only the files of a to f may remain. A larger count would mean
    // that an intermediate or a result left its file behind.
    EXPECT_EQ(fileCount(), static_cast<std::size_t>(base_));
}

// The return value doesn't tell whether a data set was added: "a b" and the empty text return true
// and still add nothing. Each row therefore checks the return value, the message and the list
// separately.
TEST_F(Calculator, BadExpressionsSayWhyAndLeaveTheListAsItWas) {
    const std::string tooLong(10000, 'a');
    // The bytes 0xff and 0x80 are negative where char is signed, so they exercise character tests
    // that a plain ASCII text would not reach.
    const std::string binary("a+\x01\xff\x80", 5);
    // Positions in the messages count from 1: in "a+mq" the unknown operator starts at character
    // 3. Names are case sensitive, so "A" is not found although a exists. Times are printed with
    // three decimals, which is why the failed search for 10.0002 reports "10.000".
    const struct {
        std::string text;
        bool result;
        std::string message;
    } cases[] = {
        {"ab", false, "Error in expression. Unknown operator at character #1"},
        {"a+mq", false, "Error in expression. Unknown operator at character #3"},
        {"ba", false,
         "Error at character 2 in expression.  Data sets may not follow each other without an operator "
         "(+,-,*,/,etc.) inbetween ."},
        {"a b", true, "Invalid expression, operands left over."},
        {"a*b c", true, "Invalid expression, operands left over."},
        {"max(a)", false, "Either insufficient operands or insufficient operators in expression."},
        {"-(a+b)", false, "Either insufficient operands or insufficient operators in expression."},
        {"a+", false, "Either insufficient operands or insufficient operators in expression."},
        {")a(", false, "Either insufficient operands or insufficient operators in expression."},
        {"", true, "Invalid expression, too few operands."},
        {"A", false, "Data set \"A\" cannot be found.  Check data set list"},
        {"zzz", false, "Data set \"zzz\" cannot be found.  Check data set list"},
        {"a*b+gggggggggggggggg", false, "Data set \"gggggggggggggggg\" cannot be found.  Check data set list"},
        {"(a+b", false, "The number of right and left parentheses is not equal.  Check expression for error."},
        {"e:7", false, "Time step \"7.000\" cannot be found.  Check time step list"},
        {"e:10.0002", false, "Time step \"10.000\" cannot be found.  Check time step list"},
        {".", false, "Error in expression"},
        {"a+.", false, "Error in expression"},
        {"a#b", false, "Error in expression"},
        {binary, false, "Error in expression"},
        {tooLong, false, "Expression is too long for operation."},
    };
    for (const auto& c : cases) {
        MessageRecorder messages;
        EXPECT_EQ(fniComputeDataSet(c.text.c_str(), &list_), c.result) << c.text;
        // Comparing the whole vector demands exactly one message, so a second one following from
        // the first error would fail the row too.
        ASSERT_EQ(messages.texts(), std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(list_.count, base_) << c.text;
        EXPECT_EQ(fileCount(), static_cast<std::size_t>(base_)) << c.text;
    }
}

TEST_F(Calculator, TimeSuffixesChooseStepsOrAll) {
    MessageRecorder messages;
    // a:5 style: one named step makes a steady data set.
    ASSERT_TRUE(fniComputeDataSet("e:10", &list_));
    DataSet* r = last();
    ASSERT_EQ(r->numTimeSteps, 1);
    EXPECT_EQ(values(r, r->timeSteps), (V{10, 20, 30, 40}));
    fnDeleteFunction(&list_, &r);
    // Within the tolerance still finds the step.
    ASSERT_TRUE(fniComputeDataSet("e:10.00005", &list_));
    // The tolerance lies between the two times tried in these tests: 10.00005 finds the step at
    // 10, while 10.0002 in the table of bad expressions does not.
    r = last();
    EXPECT_EQ(values(r, r->timeSteps), (V{10, 20, 30, 40}));
    fnDeleteFunction(&list_, &r);
    // Bare, ":all" and negated: every step.
    for (const char* text : {"e", "e:all", "-e:all"}) {
        ASSERT_TRUE(fniComputeDataSet(text, &list_)) << text;
        r = last();
        EXPECT_EQ(list_.active, r);
        EXPECT_EQ(r->name, "result");
        ASSERT_EQ(stepTimes(r), (std::vector<double>{0, 10, 20})) << text;
        const float sign = text[0] == '-' ? -1.0f : 1.0f;
        // The third step is time 20, where e holds 20, 40, 60, 80. Checking a late step shows that
        // the minus reaches beyond the first one.
        EXPECT_EQ(values(r, r->timeSteps->next->next), (V{20 * sign, 40 * sign, 60 * sign, 80 * sign})) << text;
        fnDeleteFunction(&list_, &r);
    }
    EXPECT_TRUE(messages.silent());
    // An inserted time is read back as the same step.
    EXPECT_EQ(fniCalcTimeText(2.5), "2.5");
    EXPECT_EQ(fniCalcTimeText(10.0), "10");
    // One third has no finite decimal form, so the text can only come close. The difference has to
    // stay well inside the tolerance used to look up a step, or an inserted time would not be
    // found again.
    EXPECT_NEAR(std::stod(fniCalcTimeText(1.0 / 3.0)), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(std::stod(fniCalcTimeText(123456.789012)), 123456.789012, 1e-6);
}

// Steps before time zero: the time the dialog inserts is read back as the
// same step, and a sign after ':' is part of the time only before a digit.
TEST_F(Calculator, NegativeTimesNameTheirSteps) {
    DataSet* g = makeDataSet(&list_, "g", {{-2.5, {1, 2, 3, 4}, {}}, {-1.0 / 3.0, {5, 6, 7, 8}, {}}, {4.0, {9, 9, 9, 9}, {}}});
    ASSERT_NE(g, nullptr);
    const int before = list_.count;
    struct Case {
        std::string text;
        V expected;
    };
    // The time ends where the number ends. "g:4-1" takes the step at 4 and subtracts 1, giving 9-1
    // = 8, while in "a-g:-2.5" the first minus subtracts and the second belongs to the time: 1-1,
    // 4-2, -9-3, 16-4.
    const Case cases[] = {
        {"g:-2.5", {1, 2, 3, 4}},
        {"g:" + fniCalcTimeText(-1.0 / 3.0), {5, 6, 7, 8}},
        {"g:-2.5+a", {2, 6, -6, 20}},
        {"a-g:-2.5", {0, 2, -12, 12}},
        {"g:4-1", {8, 8, 8, 8}},
    };
    MessageRecorder messages;
    for (const Case& c : cases) {
        ASSERT_TRUE(fniComputeDataSet(c.text.c_str(), &list_)) << c.text;
        DataSet* r = last();
        ASSERT_EQ(r->numTimeSteps, 1) << c.text;
        EXPECT_EQ(values(r, r->timeSteps), c.expected) << c.text;
        fnDeleteFunction(&list_, &r);
        EXPECT_EQ(list_.count, before) << c.text;
    }
    EXPECT_TRUE(messages.silent());
    // ":-" before anything but a digit is no time: the step list of g is
    // used whole and the minus subtracts.
    ASSERT_TRUE(fniComputeDataSet("g:-a", &list_));
    DataSet* r = last();
    EXPECT_EQ(stepTimes(r), (std::vector<double>{-2.5, -1.0 / 3.0, 4.0}));
    fnDeleteFunction(&list_, &r);
    {
        // The silence of the outer recorder has already been checked, so the message expected here
        // gets a recorder of its own.
        MessageRecorder missing;
        EXPECT_FALSE(fniComputeDataSet("g:-7", &list_));
        EXPECT_EQ(missing.texts(), std::vector<std::string>{"Time step \"-7.000\" cannot be found.  Check time step list"});
    }
    EXPECT_EQ(fniCalcTimeText(-2.5), "-2.5");
    // A huge time is written whole, not cut to a fixed buffer.
    EXPECT_EQ(std::stod(fniCalcTimeText(1e300)), 1e300);
    fnDeleteFunction(&list_, &g);
}

TEST_F(Calculator, TransientOperandsAreMatchedOrInterpolatedInTime) {
    MessageRecorder messages;
    // e and f both transient: e's steps inside f's span [5, 15], f
    // interpolated at 10 between (1,1,1,1) and (3,5,7,9).
    ASSERT_TRUE(fniComputeDataSet("e+f", &list_));
    DataSet* r = last();
    // The steps of e at 0 and 20 lie outside f's span and are dropped, and f's own times 5 and 15
    // are not added. At 10, f is halfway, (2, 3, 4, 5), and e adds 10, 20, 30, 40.
    ASSERT_EQ(stepTimes(r), (std::vector<double>{10}));
    EXPECT_EQ(values(r, r->timeSteps), (V{12, 23, 34, 45}));
    fnDeleteFunction(&list_, &r);
    // Transient with steady: every step of the transient one.
    ASSERT_TRUE(fniComputeDataSet("e*a", &list_));
    r = last();
    ASSERT_EQ(stepTimes(r), (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(values(r, r->timeSteps->next), (V{10, 80, -270, 640}));
    EXPECT_EQ(r->activeTimeStep->time, 20.0);  // the one written last
    fnDeleteFunction(&list_, &r);
    // A transient one plus a number moves its active step to its first.
    ASSERT_TRUE(fniComputeDataSet("e+1", &list_));
    // The calculation changes the operand in the list as well as making a result: e, at index 4,
    // has its active step moved.
    EXPECT_EQ(at(4)->activeTimeStep, at(4)->timeSteps);
    r = last();
    EXPECT_EQ(stepTimes(r), (std::vector<double>{0, 10, 20}));
    fnDeleteFunction(&list_, &r);
    EXPECT_TRUE(messages.silent());
}

TEST_F(Calculator, TimeStepsThatDoNotOverlapSkipTheOperation) {
    makeDataSet(&list_, "g", {{100.0, {1, 1, 1, 1}, {}}, {200.0, {2, 2, 2, 2}, {}}});
    MessageRecorder messages;
    // e ends at 20 and g starts at 100. The call still succeeds, and the problem is reported only
    // as a warning.
    ASSERT_TRUE(fniComputeDataSet("e-g", &list_));
    EXPECT_TRUE(messages.said(mkWarning, "Function time steps do not overlap.  Unable to interpolate and perform operation."));
    // Operand 1 went on unchanged: the result is a copy of e.
    DataSet* r = last();
    // The two extra data sets are g and the result. Neither is deleted here, as TearDown empties
    // the list.
    EXPECT_EQ(list_.count, base_ + 2);
    EXPECT_EQ(stepTimes(r), (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(values(r, r->timeSteps->next), (V{10, 20, 30, 40}));
}

TEST_F(Calculator, ValuesInactiveInBothOperandsStayOutOfTheRange) {
    makeDataSet(&list_, "g", {{0.0, {100, 1, 2, 3}, {0, 1, 1, 0}}});
    makeDataSet(&list_, "h", {{0.0, {100, 1, 2, 3}, {0, 1, 0, 1}}});
    MessageRecorder messages;
    ASSERT_TRUE(fniComputeDataSet("g+h", &list_));
    DataSet* r = last();
    std::vector<std::uint8_t> flags;
    EXPECT_EQ(stepValues(r, r->timeSteps, 4, 4, &flags), (V{200, 2, 4, 6}));
    // The result is active only where both operands are, which leaves the second point alone. The
    // range is wider: it also takes the third and fourth points, each active in one operand.
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 1, 0, 0}));
    // 200 is inactive in both and left out; 4 and 6 count.
    EXPECT_EQ(r->timeSteps->min, 2.0);
    EXPECT_EQ(r->timeSteps->max, 6.0);
}

// No particular value or message is expected. What must hold for each text is that at most one
// data set is added and that no file outlives it.
TEST_F(Calculator, AnyTextLeavesTheListAsItWasOrAddsOneResult) {
    // Texts made of the expression alphabet and stray bytes, fixed seed.
    const std::string alphabet = "abcdefgzAlmstxorq0123456789.:,() +-*/^\x01\xff";
    std::uint32_t seed = 12345;
    // A linear congruential generator whose unsigned overflow wraps modulo 2^32. The low bits of
    // such a generator repeat after short periods, so the lowest eight are dropped. The fixed seed
    // makes a failing round come back on each run.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    MessageRecorder messages;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // Lengths run from 0 to 23, so the empty text can occur as well.
        const int length = static_cast<int>(next() % 24);
        for (int k = 0; k < length; ++k) text += alphabet[next() % alphabet.size()];
        // The return value is ignored because true can also come without a result; the list count
        // decides.
        fniComputeDataSet(text.c_str(), &list_);
        ASSERT_TRUE(list_.count == base_ || list_.count == base_ + 1) << text;
        if (list_.count == base_ + 1) {
            DataSet* r = last();
            fnDeleteFunction(&list_, &r);
        }
        ASSERT_EQ(fileCount(), static_cast<std::size_t>(base_)) << text;
    }
}

// Labels repeat a letter instead of counting like spreadsheet columns: each further 26 adds one
// more, so 52 is "aaa" and not "ba".
TEST_F(Calculator, LabelsAndDeepNesting) {
    EXPECT_EQ(fniCalcLabel(0), "a");
    EXPECT_EQ(fniCalcLabel(25), "z");
    EXPECT_EQ(fniCalcLabel(26), "aa");
    EXPECT_EQ(fniCalcLabel(52), "aaa");
    EXPECT_EQ(fniCalcLabel(78), "aaaa");
    // More pending operators and operands than the first stacks held.
    std::string text;
    // No parenthesis can close before the innermost 1 is read, so 40 parentheses, 40 plus signs
    // and 41 operands are pending at once. The sum is 40 + 1 = 41.
    for (int i = 0; i < 40; ++i) text += "(1+";
    text += "1";
    for (int i = 0; i < 40; ++i) text += ")";
    MessageRecorder messages;
    ASSERT_TRUE(fniComputeDataSet(text.c_str(), &list_));
    EXPECT_TRUE(messages.silent());
    DataSet* r = last();
    EXPECT_EQ(values(r, r->timeSteps), (V{41, 41, 41, 41}));
}

}  // namespace

/*
 * Checks `fwGenerateTimeSteps`, which turns a first step, a percentage of growth, a largest step
 * and an end time into a list of running totals. Fixed cases pin down short lists and the return
 * codes: 0 for a list, 1 for a refused first step, 2 for a list that filled up. Random rules are
 * then compared with totals worked out independently from powers of the growth factor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ui/models/femwater/dialogs/time_table.h"

namespace {

struct GeneratorCase {
    double initial, percent, maxStep, maxTime;
    std::vector<double> times;
};

// In the second case the steps are 1, 2 and 4, giving 1, 3, 7; the next total, 11, is cut to the
// maximum time 10.
TEST(TimeStepGenerator, GivesTheRunningTotalsEndingAtTheMaximumTime) {
    const GeneratorCase cases[] = {
        {1, 0, 1, 3, {1, 2, 3}},
        {1, 100, 4, 10, {1, 3, 7, 10}},
        {5, 0, 1, 3, {5, 3}},  // at or above the maximum: still two times
        {3, 0, 1, 3, {3, 3}},
        {0.5, 50, 10, 2, {0.5, 1.25, 2}},
    };
    for (const GeneratorCase& c : cases) {
        std::vector<double> times;
        EXPECT_EQ(fwGenerateTimeSteps(c.initial, c.percent, c.maxStep, c.maxTime, times), 0);
        EXPECT_EQ(times, c.times) << c.initial << " " << c.percent << " " << c.maxStep << " " << c.maxTime;
    }
}

TEST(TimeStepGenerator, StopsAtItsBoundAndRefusesANonPositiveStep) {
    // Starts non-empty to show that a refusal also clears the list.
    std::vector<double> times{1};
    EXPECT_EQ(fwGenerateTimeSteps(0, 0, 1, 10, times), 1);
    EXPECT_TRUE(times.empty());
    EXPECT_EQ(fwGenerateTimeSteps(-1, 0, 1, 10, times), 1);
    EXPECT_EQ(fwGenerateTimeSteps(std::nan(""), 0, 1, 10, times), 1);
    // Shrinking steps whose sum never reaches the time, a step of 0, and
    // a maximum time that is not a number.
    const double endless[][4] = {{1, -50, 1, 10}, {1, 0, 0, 10}, {1, 0, 1, std::nan("")}, {1, -100, 1, 5}};
    // In the first rule the steps halve, so the total approaches 2 and never gets to 10.
    for (const auto& e : endless) {
        EXPECT_EQ(fwGenerateTimeSteps(e[0], e[1], e[2], e[3], times), 2);
        EXPECT_EQ(times.size(), static_cast<std::size_t>(FW_MAX_GENERATED_TIMES));
    }
}

TEST(TimeStepGenerator, MatchesTheGeometricSeriesOverRandomRules) {
    std::mt19937 rng(5208);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    for (int round = 0; round < 300; ++round) {
        const double initial = 0.01 + unit(rng) * 10;
        const double percent = unit(rng) * 50;
        const double maxStep = initial * (1 + unit(rng) * 100);
        const double maxTime = initial * (1.5 + unit(rng) * 2000);
        // The closed form: totals of the geometric steps, then steps of
        // maxStep once a step would reach it.
        const double r = 1 + percent / 100;
        std::vector<double> expected{initial};
        double total = initial;
        int k = 1;
        bool capped = false;
        while (total < maxTime && expected.size() < FW_MAX_GENERATED_TIMES) {
            // The first step is already in the list, so k starts at 1. Once capped, the step stays
            // at maxStep.
            double step = capped ? maxStep : initial * std::pow(r, k);
            if (step >= maxStep) {
                step = maxStep;
                capped = true;
            }
            total += step;
            expected.push_back(total);
            ++k;
        }
        // A full list would return 2, not 0, so such rounds are left out.
        if (expected.size() >= FW_MAX_GENERATED_TIMES) continue;
        expected.back() = maxTime;
        std::vector<double> times;
        ASSERT_EQ(fwGenerateTimeSteps(initial, percent, maxStep, maxTime, times), 0);
        ASSERT_EQ(times.size(), expected.size()) << round;
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(times[i], expected[i], 1e-9 * std::max(1.0, expected[i])) << round << " " << i;
            if (i > 0) {
                EXPECT_LT(times[i - 1], times[i]) << round << " " << i;
            }
        }
        EXPECT_EQ(times.back(), maxTime);
        ++checked;
    }
    // Keeps the test from passing with nearly every round skipped.
    EXPECT_GT(checked, 200);
}

}  // namespace

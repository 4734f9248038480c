// File > New and the map's coverages: feature objects anywhere make one
// fresh "default coverage"; without them the coverage list is left alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/file_menu.h"
#include "data/map/coverage/coverage.h"
#include "render/view/view.h"
#include "support/coverage_check.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "view_dialogs_fixture.h"

namespace {

// OK on the "delete everything?" inquiry.
std::function<bool()> answerOk() {
    // The step returns false until the inquiry is shown, and clicks only then.
    return [] {
        if (!tkIsWindowShown(17)) return false;
        zuvtest::clickItem(17, 1);
        return true;
    };
}

// The script is in place before the command, because the question comes up while gsiFileNew()
// runs. finished() fails the test if the question was never answered. The view matrices exist just
// for the length of the command.
void fileNew() {
    ASSERT_TRUE(vwAllocViewMatrices());
    {
        zuvtest::IdleScript script({answerOk()});
        gsiFileNew();
        EXPECT_TRUE(script.finished());
    }
    vwFreeViewMatrices();
}

TEST(FileNewCoverages, FeatureObjectsLeaveOneDefaultCoverage) {
    runProgram([] {
        // Starts from a known list: after these two calls there is one coverage, so the one added
        // below makes two.
        feFreeAllCoverages();
        feInitCoverages();
        Coverage* second = nullptr;
        feNewFeatureCoverage(&second);
        std::snprintf(second->name, sizeof second->name, "%s", "wells");
        FeaturePoint* p = nullptr;
        // A single point in one of the two coverages is enough to have the whole list replaced.
        feNewFeaturePoint(second, &p, 'p');
        ASSERT_EQ(coverageCount, 2);

        fileNew();
        ASSERT_NE(coverages, nullptr);
        EXPECT_EQ(coverageCount, 1);
        EXPECT_EQ(coverages->next, nullptr);
        // The current coverage must move to the new one, as the old list is gone.
        EXPECT_EQ(currentCoverage, coverages);
        EXPECT_STREQ(coverages->name, "default coverage");
        EXPECT_FALSE(feHasFeatureObjects());
        EXPECT_EQ(zuvtest::checkCoverages(), "");
        feFreeAllCoverages();
    });
}

TEST(FileNewCoverages, WithoutFeatureObjectsTheCoverageListStays) {
    runProgram([] {
        feFreeAllCoverages();
        feInitCoverages();
        // Taken before the second coverage is added, to check the order later.
        Coverage* first = currentCoverage;
        Coverage* second = nullptr;
        feNewFeatureCoverage(&second);
        std::snprintf(second->name, sizeof second->name, "%s", "empty");
        // Made current so that a reset to another coverage would show.
        currentCoverage = second;

        fileNew();
        EXPECT_EQ(coverageCount, 2);
        // A new coverage goes to the front, so the list runs second, first. Comparing pointers
        // shows that the same objects are still there, not fresh ones of equal count.
        EXPECT_EQ(coverages, second);
        EXPECT_EQ(second->next, first);
        EXPECT_EQ(currentCoverage, second);
        EXPECT_STREQ(second->name, "empty");
        EXPECT_EQ(zuvtest::checkCoverages(), "");
        feFreeAllCoverages();
    });
}

}  // namespace

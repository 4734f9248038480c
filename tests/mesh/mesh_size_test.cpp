// The size of a mesh a command is about to make, and the question before
// a large one or one that needs more memory than is free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_size.h"
#include "foundation/messages.h"
#include "platform/system/process.h"

namespace mesh_size_test {
namespace {

// Static because the inquiry lambda captures nothing and needs a reachable place to record. The
// list outlives a single test, which is why SetUp empties it.
std::vector<std::string>& asked() {
    static std::vector<std::string> questions;
    return questions;
}

// Every question kept and answered `yes`; free memory as told, both put
// back after.
class MeshSize : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gnMessageDialogs;
        // The returned presenter is kept so that TearDown can hand it back.
        presenter_ = gnSetMessagePresenter(nullptr);
        asked().clear();
        gnMessageDialogs.ready = [] { return true; };
        gnMessageDialogs.inquiry = [](int, const char* text, const char*, const char*) {
            asked().push_back(text);
            return yes();
        };
    }
    void TearDown() override {
        gnMessageDialogs = saved_;
        gnSetMessagePresenter(presenter_);
        platformLimitAvailableMemory(-1);
    }
    // Static so the captureless lambda can read it. The value persists between cases, so each one
    // sets it before asking.
    static bool& yes() {
        static bool answer = true;
        return answer;
    }

private:
    GnMessageDialogs saved_;
    GnMessagePresenter presenter_ = nullptr;
};

TEST_F(MeshSize, TheBytesOfRecordsArraysAndBookkeeping) {
    const double word = sizeof(void*);
    // One element: its record and a word, then a link and a node pointer for each of its 4 nodes,
    // and one more word.
    const double tet = sizeof(Element) + word + (4 * (sizeof(ElementLink) + sizeof(MeshNode*)) + word);
    // Zero nodes here, and zero elements in the next check, test each share of the estimate alone.
    EXPECT_DOUBLE_EQ(meEstimateMeshBytes(1000, 4, 0), 1000 * tet);
    EXPECT_DOUBLE_EQ(meEstimateMeshBytes(0, 4, 10), 10 * (sizeof(MeshNode) + word));
    // Millions of tetrahedra take gigabytes.
    EXPECT_GT(meEstimateMeshBytes(24e6, 4, 4.1e6), 4e9);
}

TEST_F(MeshSize, ALargeMeshOrOneNearTheFreeMemoryIsAskedAbout) {
    // A 64-bit type, because 20000 * MiB is 20,971,520,000, beyond a 32-bit int.
    constexpr long long MiB = 1024 * 1024;
    // The expected texts round to two significant digits: 1234567 elements read 1,200,000 and 5230
    // MB read 5,200. The second case needs only about a quarter of the free memory, so its size
    // alone brings the question; the third needs 300 of 500 MB.
    const struct Case {
        const char* what;
        double elements, nodes, bytes;
        long long free;
        bool answer;
        std::string question;  // empty: none
    } cases[] = {
        {"small, plenty free", 1e5, 5e4, 40.0 * MiB, 8000 * MiB, true, ""},
        {"large, plenty free", 24e6, 4.1e6, 5230.0 * MiB, 20000 * MiB, true,
         "The refinement makes about 24,000,000 elements and 4,100,000 nodes, which take about 5,200 MB of memory "
         "(20,000 MB are free).  Refine?"},
        {"more than half of what is free", 1e6, 1e6, 300.0 * MiB, 500 * MiB, true,
         "The refinement makes about 1,000,000 elements and 1,000,000 nodes, which take about 300 MB of memory "
         "(500 MB are free).  Refine?"},
        {"more than is free", 1234567, 654321, 1234.0 * MiB, 1000 * MiB, false,
         "The refinement makes about 1,200,000 elements and 650,000 nodes, which take about 1,200 MB of memory, more "
         "than the 1,000 MB that are free.  Refine anyway?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so the previous case's question is dropped here.
        asked().clear();
        yes() = c.answer;
        platformLimitAvailableMemory(c.free);
        const bool goOn = meConfirmMeshSize("The refinement", c.elements, c.nodes, c.bytes, "Refine");
        // Comparing the whole list also catches a question asked twice.
        EXPECT_EQ(asked(), c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question});
        // Without a question the command goes ahead; otherwise the answer decides, so the last
        // case expects false.
        EXPECT_EQ(goOn, c.question.empty() || c.answer);
    }
}

}  // namespace
}  // namespace mesh_size_test

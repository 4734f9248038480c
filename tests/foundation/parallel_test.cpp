// The worker pool: every chunk runs once on any number of threads, a stop
// from the calling thread or a failing chunk ends the run and says which.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "foundation/parallel.h"

namespace {

TEST(Parallel, EveryItemRunsOnceWhateverTheWorkers) {
    for (int workers : {1, 2, 7}) {
        for (int count : {0, 1, 63, 64, 65, 1000}) {
            std::vector<std::atomic<int>> seen(static_cast<std::size_t>(count));
            const GnParallelResult r = gnRunParallel(
                count, 64, workers,
                [&](int worker, int begin, int end) {
                    EXPECT_GE(worker, 0);
                    EXPECT_LT(worker, workers);
                    // Chunk bounds depend on the count and chunk size alone.
                    EXPECT_EQ(begin % 64, 0);
                    EXPECT_EQ(end, std::min(count, begin + 64));
                    for (int i = begin; i < end; ++i) ++seen[static_cast<std::size_t>(i)];
                    return true;
                },
                nullptr);
            EXPECT_EQ(r, GnParallelResult::done);
            for (int i = 0; i < count; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)].load(), 1) << workers << " " << i;
        }
    }
}

TEST(Parallel, AStopOrAFailureEndsTheRun) {
    for (int workers : {1, 4}) {
        std::atomic<int> chunks{0};
        // A stop: the progress is asked between chunks (one thread) or while
        // the workers run (several); chunks not begun are never run.
        const GnParallelResult stopped = gnRunParallel(
            100000, 1, workers,
            [&](int, int, int) {
                ++chunks;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                return true;
            },
            [](double) { return false; });
        EXPECT_EQ(stopped, GnParallelResult::stopped) << workers;
        EXPECT_LT(chunks.load(), 100000);
        const GnParallelResult failed =
            gnRunParallel(1000, 10, workers, [](int, int begin, int) { return begin != 500; }, nullptr);
        EXPECT_EQ(failed, GnParallelResult::failed) << workers;
    }
}

TEST(Parallel, TheThreadCountFollowsItsLimit) {
    gnSetThreadCount(3);
    EXPECT_EQ(gnThreadCount(), 3);
    gnSetThreadCount(0);
    EXPECT_GE(gnThreadCount(), 1);
}

}  // namespace

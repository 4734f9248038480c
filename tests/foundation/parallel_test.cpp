// The worker pool: every chunk runs once on any number of threads, a stop
// from the calling thread or a failing chunk ends the run and says which.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "foundation/parallel.h"
#include "support/scratch.h"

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
    // A loop after a wider one: the kept threads beyond the limit sleep.
    gnRunParallel(64, 1, 8, [](int, int, int) { return true; }, nullptr);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> highest{-1};
    gnRunParallel(
        200, 1, gnThreadCount(),
        [&](int worker, int, int) {
            int seen = highest.load();
            while (worker > seen && !highest.compare_exchange_weak(seen, worker)) {
            }
            std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
            return true;
        },
        nullptr);
    EXPECT_LE(highest.load(), 2);
    EXPECT_LE(threads.size(), 3u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    gnSetThreadCount(0);
    EXPECT_GE(gnThreadCount(), 1);
}

// Without a limit the workers are the CPUs the process may run on: on two
// allowed CPUs a loop gets two workers, whatever the machine has.
TEST(Parallel, WithoutALimitTheWorkersAreTheCpusTheProcessMayRunOn) {
    cpu_set_t kept;
    ASSERT_EQ(sched_getaffinity(0, sizeof kept, &kept), 0);
    if (CPU_COUNT(&kept) < 2) GTEST_SKIP() << "the process may run on one CPU only";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &kept)) CPU_SET(cpu, &two), ++taken;
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    gnSetThreadCount(0);
    const int onTwo = gnThreadCount();
    gnSetThreadCount(5);
    const int limited = gnThreadCount();
    gnSetThreadCount(0);
    ASSERT_EQ(sched_setaffinity(0, sizeof kept, &kept), 0);
    EXPECT_GE(onTwo, 1);
    EXPECT_LE(onTwo, 2);
    EXPECT_EQ(limited, 5) << "a limit set holds as it was set";
    EXPECT_LE(gnThreadCount(), CPU_COUNT(&kept));
}

// The quota the control groups set, in whole CPUs rounded up, from
// folders laid out as the kernel lays them out.
TEST(Parallel, TheCpuQuotaComesFromTheControlGroups) {
    struct File {
        const char* path;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        const char* membership;
        int cpus;
    };
    const Case cases[] = {
        {"unified, no quota", {{"cpu.max", "max 100000\n"}}, "0::/\n", 0},
        {"unified, one and a half CPUs", {{"cpu.max", "150000 100000\n"}}, "0::/\n", 2},
        {"unified, half a CPU", {{"cpu.max", "50000 100000\n"}}, "0::/\n", 1},
        {"unified, the group's own below its parent's",
         {{"cpu.max", "max 100000\n"}, {"a/cpu.max", "800000 100000\n"}, {"a/b/cpu.max", "300000 100000\n"}},
         "0::/a/b\n", 3},
        {"unified, the parent's below the group's",
         {{"a/cpu.max", "200000 100000\n"}, {"a/b/cpu.max", "max 100000\n"}}, "0::/a/b\n", 2},
        {"unified under root/unified beside v1 controllers",
         {{"unified/s/cpu.max", "400000 100000\n"}}, "1:cpu:/\n0::/s\n", 4},
        {"v1, no quota", {{"cpu/cpu.cfs_quota_us", "-1\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}}, "3:cpu:/\n", 0},
        {"v1, joined controllers",
         {{"cpu,cpuacct/g/cpu.cfs_quota_us", "250000\n"}, {"cpu,cpuacct/g/cpu.cfs_period_us", "100000\n"}},
         "4:cpu,cpuacct:/g\n", 3},
        {"v1, a controller that is not the CPU's",
         {{"cpuset/cpu.cfs_quota_us", "100000\n"}, {"cpuset/cpu.cfs_period_us", "100000\n"}}, "2:cpuset:/\n", 0},
        {"no files", {}, "0::/x\n1:cpu:/y\n", 0},
        {"unreadable text", {{"cpu.max", "lots 0\n"}}, "0::/\nnot a line\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zuvtest::ScratchDir root;
        for (const File& f : c.files) {
            const std::filesystem::path path = root.path() / f.path;
            std::filesystem::create_directories(path.parent_path());
            root.write(f.path, f.text);
        }
        EXPECT_EQ(gnCgroupCpuQuota(root.path().string(), c.membership), c.cpus);
    }
}

// A sum made of per-chunk parts, the same bits whatever the workers.
double chunkedSum(int workers) {
    const int count = 5000, chunk = 97;
    std::vector<double> parts((count + chunk - 1) / chunk, 0.0);
    gnRunParallel(
        count, chunk, workers,
        [&](int, int begin, int end) {
            double s = 0.0;
            for (int i = begin; i < end; ++i) s += 1.0 / (1.0 + i * 0.37);
            parts[static_cast<std::size_t>(begin / chunk)] = s;
            return true;
        },
        nullptr);
    double total = 0.0;
    for (double p : parts) total += p;
    return total;
}

TEST(Parallel, ManyShortLoopsGiveWhatOneThreadGives) {
    const double one = chunkedSum(1);
    // Loops one after another on the kept threads, with widths changing:
    // each sees every chunk once and ends before the next begins.
    for (int round = 0; round < 120; ++round) {
        const int workers = 2 + round % 7;
        ASSERT_EQ(chunkedSum(workers), one) << round;
        std::atomic<int> items{0};
        ASSERT_EQ(gnRunParallel(round % 5 + 1, 1, workers, [&](int, int b, int e) { items += e - b; return true; }, nullptr),
                  GnParallelResult::done);
        ASSERT_EQ(items.load(), round % 5 + 1);
    }
    // A stopped loop leaves the threads ready for the next.
    EXPECT_EQ(gnRunParallel(1000, 1, 4, [](int, int, int) {
                  std::this_thread::sleep_for(std::chrono::microseconds(100));
                  return true;
              }, [](double) { return false; }),
              GnParallelResult::stopped);
    EXPECT_EQ(chunkedSum(4), one);
}

TEST(Parallel, ALoopInsideAChunkRunsOnItsWorker) {
    std::atomic<int> progressCalls{0};
    std::atomic<int> wrongThread{0};
    std::atomic<int> inner{0};
    const GnParallelResult r = gnRunParallel(
        16, 1, 4,
        [&](int, int, int) {
            const std::thread::id self = std::this_thread::get_id();
            const GnParallelResult nested = gnRunParallel(
                50, 3, 8,
                [&](int worker, int b, int e) {
                    if (std::this_thread::get_id() != self || worker != 0) ++wrongThread;
                    inner += e - b;
                    return true;
                },
                // A worker never asks the caller's progress.
                [&](double) {
                    ++progressCalls;
                    return true;
                });
            return nested == GnParallelResult::done;
        },
        nullptr);
    EXPECT_EQ(r, GnParallelResult::done);
    EXPECT_EQ(inner.load(), 16 * 50);
    EXPECT_EQ(wrongThread.load(), 0);
    EXPECT_EQ(progressCalls.load(), 0);
}

TEST(Parallel, LoopsFromTwoThreadsAtOnceEachRunWhole) {
    const double one = chunkedSum(1);
    std::atomic<int> wrong{0};
    std::thread other([&] {
        for (int i = 0; i < 50; ++i)
            if (chunkedSum(3) != one) ++wrong;
    });
    for (int i = 0; i < 50; ++i)
        if (chunkedSum(5) != one) ++wrong;
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(Parallel, AChildProcessRunsLoopsOfItsOwn) {
    const double one = chunkedSum(4);  // the parent's threads are made
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The parent's threads are not in the child: its loops must still end.
        const bool same = chunkedSum(4) == one && chunkedSum(2) == one;
        _exit(same ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(chunkedSum(4), one);
}

std::atomic<bool> signalHandled{false};

TEST(Parallel, SleepingWorkersLeaveTheProcessSignalsToOthers) {
    ASSERT_EQ(chunkedSum(4), chunkedSum(1));  // the workers are made
    struct sigaction handler {}, kept {};
    handler.sa_handler = [](int) { signalHandled = true; };
    sigemptyset(&handler.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR2, &handler, &kept), 0);
    sigset_t one, mask;
    sigemptyset(&one);
    sigaddset(&one, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &one, &mask);
    // Blocked on this thread, the signal may only go to a worker: it must
    // stay pending for this thread instead.
    signalHandled = false;
    kill(getpid(), SIGUSR2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(signalHandled.load());
    const timespec now{0, 0};
    int got;
    do {
        got = sigtimedwait(&one, nullptr, &now);
    } while (got < 0 && errno == EINTR);
    EXPECT_EQ(got, SIGUSR2);
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGUSR2, &kept, nullptr);
}

TEST(Parallel, ChunksDoneAreServedOnTheCallingThreadWhileOthersRun) {
    for (int workers : {1, 2, 5}) {
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<int> served(40, 0);
        std::atomic<bool> firstServed{false};
        std::atomic<bool> waitedInVain{false};
        int elsewhere = 0;
        const GnParallelResult r = gnRunParallel(
            40, 1, workers,
            [&](int, int begin, int) {
                // With several workers, a later chunk waits until the first
                // has been served: serving does not wait for the run's end.
                if (workers > 1 && begin == 39) {
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                    while (!firstServed.load() && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                    if (!firstServed.load()) waitedInVain = true;
                }
                return true;
            },
            nullptr,
            [&](int begin, int end) {
                if (std::this_thread::get_id() != caller) ++elsewhere;
                for (int i = begin; i < end; ++i) ++served[static_cast<std::size_t>(i)];
                if (begin == 0) firstServed = true;
            });
        EXPECT_EQ(r, GnParallelResult::done);
        EXPECT_FALSE(waitedInVain.load()) << workers;
        EXPECT_EQ(elsewhere, 0);
        for (int i = 0; i < 40; ++i) EXPECT_EQ(served[static_cast<std::size_t>(i)], 1) << workers << " " << i;
        // A chunk that fails is not served.
        std::atomic<int> servedFailed{0};
        EXPECT_EQ(gnRunParallel(
                      10, 1, workers, [](int, int begin, int) { return begin != 3; }, nullptr,
                      [&](int begin, int) {
                          if (begin == 3) ++servedFailed;
                      }),
                  GnParallelResult::failed);
        EXPECT_EQ(servedFailed.load(), 0);
    }
}

}  // namespace

// The worker pool: threads made per loop (a loop worth spreading costs far
// more than starting a few threads), chunks handed out by one counter.
#include "foundation/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> threadLimit{0};

}  // namespace

int gnThreadCount() {
    const int limit = threadLimit.load();
    if (limit > 0) return limit;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(std::min(cores, 256u)) : 1;
}

void gnSetThreadCount(int count) { threadLimit.store(std::max(0, count)); }

GnParallelResult gnRunParallel(int count, int chunk, int workers, const GnParallelBody& body,
                               const GnParallelProgress& progress) {
    if (count <= 0) return GnParallelResult::done;
    chunk = std::max(1, chunk);
    const int chunks = (count - 1) / chunk + 1;
    workers = std::max(1, std::min(workers, chunks));
    if (workers == 1) {
        // On the calling thread the progress (and Escape) is asked between
        // every two chunks, as a loop of its own would.
        for (int c = 0; c < chunks; ++c) {
            const int begin = c * chunk;
            if (!body(0, begin, std::min(count, begin + chunk))) return GnParallelResult::failed;
            if (progress && c + 1 < chunks && !progress(static_cast<double>(c + 1) / chunks))
                return GnParallelResult::stopped;
        }
        return GnParallelResult::done;
    }

    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable wake;
    int running = 0;
    auto work = [&](int worker) {
        while (!stop.load(std::memory_order_relaxed)) {
            const int c = next.fetch_add(1);
            if (c >= chunks) break;
            const int begin = c * chunk;
            if (!body(worker, begin, std::min(count, begin + chunk))) {
                failed.store(true);
                stop.store(true);
            }
            finished.fetch_add(1);
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        wake.notify_all();
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++running;
        }
        try {
            threads.emplace_back(work, w);
        } catch (const std::system_error&) {
            // Fewer threads than asked: those made share the chunks.
            std::lock_guard<std::mutex> lock(mutex);
            --running;
            break;
        }
    }
    if (threads.empty()) return gnRunParallel(count, chunk, 1, body, progress);
    bool stopped = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            wake.wait_for(lock, std::chrono::milliseconds(20));
            if (running == 0 || stopped || !progress) continue;
            lock.unlock();
            const bool go = progress(static_cast<double>(finished.load()) / chunks);
            lock.lock();
            if (!go) {
                stopped = true;
                stop.store(true);
            }
        }
    }
    for (std::thread& t : threads) t.join();
    if (failed.load()) return GnParallelResult::failed;
    if (stopped && finished.load() < chunks) return GnParallelResult::stopped;
    return GnParallelResult::done;
}

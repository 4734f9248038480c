// The worker pool: threads made once and kept, asleep between loops, so
// that a picture's several short loops do not each pay for starting and
// ending a thread a core; chunks handed out by one counter.
#include "foundation/parallel.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <fstream>
#include <sstream>
#include <new>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> threadLimit{0};

// Set on every thread that runs chunks: a loop started there runs on it.
thread_local bool gniOnWorker = false;

// One loop's shared state while it runs.
struct GniJob {
    int count = 0, chunk = 1, chunks = 0, workers = 0;
    const GnParallelBody* body = nullptr;
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    // When the caller serves chunks as they end: the chunks done, in the
    // order they ended, under `mutex`, the caller woken through `wake`.
    bool served = false;
    std::vector<int> done;
    std::mutex* mutex = nullptr;
    std::condition_variable* wake = nullptr;
};

// Takes chunks until none is left or the run stops.
void gniWorkChunks(GniJob& job, int worker) {
    while (!job.stop.load(std::memory_order_relaxed)) {
        const int c = job.next.fetch_add(1);
        if (c >= job.chunks) break;
        const int begin = c * job.chunk;
        if (!(*job.body)(worker, begin, std::min(job.count, begin + job.chunk))) {
            job.failed.store(true);
            job.stop.store(true);
        } else if (job.served) {
            std::lock_guard<std::mutex> lock(*job.mutex);
            job.done.push_back(c);
            job.wake->notify_all();
        }
        job.finished.fetch_add(1);
    }
}

// The kept workers. Worker i takes part in a loop of more than i workers;
// the others sleep through it. One loop at a time: a second thread that
// starts one meanwhile gets threads of its own.
struct GniPool {
    std::mutex mutex;
    std::condition_variable wakeWorkers;
    std::condition_variable wakeCaller;
    std::vector<std::thread> threads;
    bool busy = false;            // a loop holds the pool
    unsigned long generation = 0;  // counts the loops handed out
    GniJob* job = nullptr;
    int running = 0;  // workers of the current loop not yet done with it

    void workerLoop(int index) {
        gniOnWorker = true;
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wakeWorkers.wait(lock, [&] { return generation != seen; });
            seen = generation;
            GniJob* current = job;
            if (!current || index >= current->workers) continue;
            lock.unlock();
            gniWorkChunks(*current, index);
            lock.lock();
            // After this the loop's state is the caller's again.
            if (--running == 0) wakeCaller.notify_all();
        }
    }

    // Grows the pool to `wanted` threads, as far as the system allows;
    // the number it has.
    int grow(int wanted) {
        if (static_cast<int>(threads.size()) >= wanted) return static_cast<int>(threads.size());
        // The workers live as long as the program: a signal sent to the
        // process (a child's end, an interrupt) must reach the threads that
        // wait for it, not a sleeping worker. They are made with such
        // signals blocked; faults stay with the thread that makes them.
        sigset_t outside, kept;
        sigfillset(&outside);
        for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) sigdelset(&outside, fault);
        pthread_sigmask(SIG_BLOCK, &outside, &kept);
        while (static_cast<int>(threads.size()) < wanted) {
            try {
                const int index = static_cast<int>(threads.size());
                threads.emplace_back([this, index] { workerLoop(index); });
            } catch (const std::system_error&) {
                break;
            }
        }
        pthread_sigmask(SIG_SETMASK, &kept, nullptr);
        return static_cast<int>(threads.size());
    }
};

// The pool, made on first use and never ended: its threads sleep through
// the program's exit. A child process made by fork has none of them and
// starts a pool of its own; the parent's is only kept reachable.
GniPool* gniPool = nullptr;
GniPool* gniPoolsLeftByFork = nullptr;
// Guards the making of the pool: a flag rather than a mutex, so that a
// child that forked while another thread held it can simply let it go.
std::atomic<bool> gniPoolLock{false};

void gniForgetPoolInChild() {
    if (gniPool) gniPoolsLeftByFork = gniPool;
    gniPool = nullptr;
    gniPoolLock.store(false);
}

GniPool* gniTakePool() {
    while (gniPoolLock.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    if (!gniPool) {
        static std::once_flag registered;
        std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, gniForgetPoolInChild); });
        gniPool = new (std::nothrow) GniPool();
    }
    GniPool* pool = gniPool;
    gniPoolLock.store(false, std::memory_order_release);
    if (!pool) return nullptr;
    std::lock_guard<std::mutex> lock(pool->mutex);
    if (pool->busy) return nullptr;
    pool->busy = true;
    return pool;
}

// The calling thread's part: the chunks done served in the order they end,
// progress and Escape about every 20 ms, until `allDone` says the workers
// are through. True when the progress stopped the run.
template <class Done>
bool gniSupervise(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, GniJob& job,
                  const GnParallelProgress& progress, const GnParallelFinished& finished, Done allDone) {
    bool stopped = false;
    std::size_t served = 0;
    auto asked = std::chrono::steady_clock::now();
    for (;;) {
        while (job.served && served < job.done.size()) {
            const int begin = job.done[served++] * job.chunk;
            lock.unlock();
            finished(begin, std::min(job.count, begin + job.chunk));
            lock.lock();
        }
        if (allDone() && (!job.served || served == job.done.size())) break;
        if (allDone()) continue;
        wake.wait_for(lock, std::chrono::milliseconds(20));
        if (allDone() || stopped || !progress) continue;
        const auto now = std::chrono::steady_clock::now();
        if (job.served && now - asked < std::chrono::milliseconds(20)) continue;
        asked = now;
        lock.unlock();
        const bool go = progress(static_cast<double>(job.finished.load()) / job.chunks);
        lock.lock();
        if (!go) {
            stopped = true;
            job.stop.store(true);
        }
    }
    return stopped;
}

GnParallelResult gniResult(const GniJob& job, bool stopped) {
    if (job.failed.load()) return GnParallelResult::failed;
    if (stopped && job.finished.load() < job.chunks) return GnParallelResult::stopped;
    return GnParallelResult::done;
}

// Another loop holds the pool: this one gets threads of its own, made and
// ended with it. False when not even one could be made.
bool gniRunOnOwnThreads(GniJob& job, const GnParallelProgress& progress, const GnParallelFinished& finished,
                        GnParallelResult* result) {
    std::mutex mutex;
    std::condition_variable wake;
    job.mutex = &mutex;
    job.wake = &wake;
    int running = 0;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(job.workers));
    for (int w = 0; w < job.workers; ++w) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++running;
        }
        try {
            threads.emplace_back([&, w] {
                gniOnWorker = true;
                gniWorkChunks(job, w);
                std::lock_guard<std::mutex> lock(mutex);
                --running;
                wake.notify_all();
            });
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(mutex);
            --running;
            break;
        }
    }
    if (threads.empty()) return false;
    bool stopped;
    {
        std::unique_lock<std::mutex> lock(mutex);
        stopped = gniSupervise(lock, wake, job, progress, finished, [&] { return running == 0; });
    }
    for (std::thread& t : threads) t.join();
    *result = gniResult(job, stopped);
    return true;
}

GnParallelResult gniRunHere(int count, int chunk, int chunks, const GnParallelBody& body,
                            const GnParallelProgress& progress, const GnParallelFinished& finished) {
    for (int c = 0; c < chunks; ++c) {
        const int begin = c * chunk;
        if (!body(0, begin, std::min(count, begin + chunk))) return GnParallelResult::failed;
        if (finished) finished(begin, std::min(count, begin + chunk));
        if (progress && c + 1 < chunks && !progress(static_cast<double>(c + 1) / chunks))
            return GnParallelResult::stopped;
    }
    return GnParallelResult::done;
}

}  // namespace

namespace {

// The first line of a small file; empty when it cannot be read.
std::string gniFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

// Whole CPUs, rounded up, of a quota per period; 0 for no quota.
int gniQuotaCpus(double quota, double period) {
    if (!(quota > 0.0) || !(period > 0.0) || !std::isfinite(quota / period)) return 0;
    return static_cast<int>(std::min(256.0, std::max(1.0, std::ceil(quota / period))));
}

// "max 100000" or "150000 100000" (cpu.max).
int gniUnifiedLimit(const std::string& folder) {
    std::istringstream in(gniFirstLine(folder + "/cpu.max"));
    std::string quota;
    double period = 0.0;
    if (!(in >> quota >> period) || quota == "max") return 0;
    char* end = nullptr;
    const double q = std::strtod(quota.c_str(), &end);
    return end && *end == '\0' ? gniQuotaCpus(q, period) : 0;
}

// cpu.cfs_quota_us (-1 for none) over cpu.cfs_period_us.
int gniControllerLimit(const std::string& folder) {
    char* end = nullptr;
    const std::string quota = gniFirstLine(folder + "/cpu.cfs_quota_us");
    const double q = std::strtod(quota.c_str(), &end);
    if (quota.empty() || end == quota.c_str()) return 0;
    const std::string period = gniFirstLine(folder + "/cpu.cfs_period_us");
    const double p = std::strtod(period.c_str(), &end);
    if (period.empty() || end == period.c_str()) return 0;
    return gniQuotaCpus(q, p);
}

int gniAllowedByQuota() {
    static const int quota = [] {
        std::ifstream in("/proc/self/cgroup");
        std::stringstream text;
        text << in.rdbuf();
        return gnCgroupCpuQuota("/sys/fs/cgroup", text.str());
    }();
    return quota;
}

}  // namespace

int gnCgroupCpuQuota(const std::string& root, const std::string& membership) {
    int tightest = 0;
    auto take = [&tightest](int cpus) {
        if (cpus > 0 && (tightest == 0 || cpus < tightest)) tightest = cpus;
    };
    // The group's folder under `base` and every folder above it up to base.
    auto alongPath = [&](const std::string& base, std::string path, int (*limit)(const std::string&)) {
        for (;;) {
            while (!path.empty() && path.back() == '/') path.pop_back();
            if (path.find("..") != std::string::npos) return;
            take(limit(base + path));
            if (path.empty()) return;
            path.erase(path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
        }
    };
    std::istringstream lines(membership);
    std::string line;
    // hierarchy:controllers:path, the path last (it may hold colons).
    while (std::getline(lines, line)) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (path.empty() || path[0] != '/') continue;
        if (controllers.empty()) {
            alongPath(root, path, gniUnifiedLimit);
            alongPath(root + "/unified", path, gniUnifiedLimit);
            continue;
        }
        bool cpu = false;
        std::istringstream names(controllers);
        for (std::string name; std::getline(names, name, ',');) cpu |= name == "cpu";
        if (!cpu) continue;
        alongPath(root + "/" + controllers, path, gniControllerLimit);
        if (controllers != "cpu") alongPath(root + "/cpu", path, gniControllerLimit);
    }
    return tightest;
}

int gnAllowedCpus() {
    int cpus = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
    if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
    const int quota = gniAllowedByQuota();
    if (quota > 0) cpus = cpus > 0 ? std::min(cpus, quota) : quota;
    return std::max(1, std::min(cpus, 256));
}

int gnThreadCount() {
    const int limit = threadLimit.load();
    if (limit > 0) return limit;
    return gnAllowedCpus();
}

void gnSetThreadCount(int count) { threadLimit.store(std::max(0, count)); }

GnParallelResult gnRunParallel(int count, int chunk, int workers, const GnParallelBody& body,
                               const GnParallelProgress& progress) {
    return gnRunParallel(count, chunk, workers, body, progress, nullptr);
}

GnParallelResult gnRunParallel(int count, int chunk, int workers, const GnParallelBody& body,
                               const GnParallelProgress& progress, const GnParallelFinished& finished) {
    if (count <= 0) return GnParallelResult::done;
    chunk = std::max(1, chunk);
    const int chunks = (count - 1) / chunk + 1;
    workers = std::max(1, std::min({workers, chunks, 256}));
    // A loop inside a worker's chunk runs on that worker, which never
    // calls the toolkit: no progress is asked there.
    if (gniOnWorker) return gniRunHere(count, chunk, chunks, body, nullptr, finished);
    // On the calling thread the progress (and Escape) is asked between
    // every two chunks, as a loop of its own would.
    if (workers == 1) return gniRunHere(count, chunk, chunks, body, progress, finished);

    GniJob job;
    job.count = count;
    job.chunk = chunk;
    job.chunks = chunks;
    job.body = &body;
    if (finished) {
        try {
            job.done.reserve(static_cast<std::size_t>(chunks));
        } catch (const std::bad_alloc&) {
            // Without room to list them the chunks are served on this thread.
            return gniRunHere(count, chunk, chunks, body, progress, finished);
        }
        job.served = true;
    }
    GniPool* pool = gniTakePool();
    if (!pool) {
        job.workers = workers;
        GnParallelResult result = GnParallelResult::done;
        if (gniRunOnOwnThreads(job, progress, finished, &result)) return result;
        return gniRunHere(count, chunk, chunks, body, progress, finished);
    }
    std::unique_lock<std::mutex> lock(pool->mutex);
    // Fewer threads than asked when the system has no more: those there
    // share the chunks.
    job.workers = std::min(workers, pool->grow(workers));
    if (job.workers == 0) {
        pool->busy = false;
        lock.unlock();
        return gniRunHere(count, chunk, chunks, body, progress, finished);
    }
    job.mutex = &pool->mutex;
    job.wake = &pool->wakeCaller;
    pool->job = &job;
    pool->running = job.workers;
    ++pool->generation;
    pool->wakeWorkers.notify_all();
    const bool stopped =
        gniSupervise(lock, pool->wakeCaller, job, progress, finished, [&] { return pool->running == 0; });
    pool->job = nullptr;
    pool->busy = false;
    return gniResult(job, stopped);
}

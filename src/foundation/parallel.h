// A small pool of worker threads for loops over independent items.
//
// The items are cut into chunks whose bounds depend only on the item count
// and the chunk size, never on the number of threads: a worker that keeps
// state from one item to the next (a walk's last triangle, a search cache)
// starts every chunk afresh, so a run gives the same bits on one thread as
// on eight. The calling thread only supervises: it shows the progress and
// reads Escape, and the workers stop at the next chunk when it is pressed.
// Workers never call the toolkit.
#pragma once

#include <functional>

#include <string>

// The number of workers a loop gets: every CPU the process may run on
// (gnAllowedCpus) unless a limit is set.
int gnThreadCount();
// The CPUs the process may run on: those of the calling thread's affinity
// mask (as taskset or a container's CPU set gives it), no more than the CPU
// quota of its control group allows, at least 1. A machine's count of cores
// says nothing of either: 15 workers on 4 allowed CPUs only take turns.
int gnAllowedCpus();
// The CPU quota in whole CPUs, rounded up, that the control groups set for
// the process whose /proc/self/cgroup reads `membership`, with the control
// group file system mounted at `root` (/sys/fs/cgroup); 0 when none is set.
// Both layouts count (cpu.max of the unified hierarchy, also under
// root/unified; cpu.cfs_quota_us over cpu.cfs_period_us of the cpu
// controller), and the group's ancestors' limits hold too: the tightest
// wins.
int gnCgroupCpuQuota(const std::string& root, const std::string& membership);
// Limits the workers of later loops; 0 gives every core again.
void gnSetThreadCount(int count);

// Called on the calling thread with the share of chunks done (between
// chunks on one thread, about every 20 ms on several); false stops the run
// (Escape).
using GnParallelProgress = std::function<bool(double share)>;
// The work of one chunk, items [begin, end), on worker `worker` (0 ..
// workers - 1); false stops the run (a failure the body recorded itself).
using GnParallelBody = std::function<bool(int worker, int begin, int end)>;

enum class GnParallelResult { done, stopped, failed };

// Runs body over [0, count) in chunks of `chunk` items on `workers`
// threads (the calling thread itself when workers is 1). Every chunk runs
// once unless the run stops; which worker takes which chunk is not fixed.
GnParallelResult gnRunParallel(int count, int chunk, int workers, const GnParallelBody& body,
                               const GnParallelProgress& progress);

// Called on the calling thread with the items [begin, end) of each chunk
// done, as soon after it ends as that thread is free, in the order the
// chunks end (on one thread: in turn, after each chunk). A chunk whose body
// failed is not served; those done before a stop or a failure are.
using GnParallelFinished = std::function<void(int begin, int end)>;
// The same, serving each chunk as it ends: what the calling thread does
// with a chunk's results (drawing them, which workers may not) overlaps
// the chunks still running.
GnParallelResult gnRunParallel(int count, int chunk, int workers, const GnParallelBody& body,
                               const GnParallelProgress& progress, const GnParallelFinished& finished);

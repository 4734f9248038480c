// The per-run contexts of the interpolation frames: the single-thread one
// and those of the workers of a threaded run.
#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/parallel.h"

#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate_internal.h"
#include "data/interp/kriging/kriging.h"
#include "work/interp/natnb/natnb.h"
#include "foundation/messages.h"

namespace {

InRunContext mainContext;
thread_local InRunContext* boundContext = nullptr;

void freeWorkerMatrix(InRunContext* c) {
    const int n = c->work.matrixOrder;
    if (n > 0) {
        if (c->work.matrix) mxFreeDoubleMatrix2D(c->work.matrix, 1, n, 1, n);
        if (c->work.rhs) mxFreeDoubleVector(c->work.rhs, 1, n);
        if (c->work.solution) mxFreeDoubleVector(c->work.solution, 1, n);
    }
    c->work.matrix = DoubleMatrix2D();
    c->work.rhs = DoubleVector();
    c->work.solution = DoubleVector();
    c->work.matrixOrder = 0;
}

}  // namespace

InRunContext& inRun() { return boundContext ? *boundContext : mainContext; }

bool inEvaluationThreadSafe(bool is2D) {
    if (is2D) return inOptions2D.method != 3 || nbParallelEvaluation2D();
    return inOptions3D.method != 1;
}

InRunContext* inNewWorkerContext(bool is2D) {
    InRunContext* c = new (std::nothrow) InRunContext;
    if (!c) {
        gnOutOfMemory("inNewWorkerContext");
        return nullptr;
    }
    c->worker = true;
    bool ok = true;
    try {
        c->index = mainContext.index;
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    const int n = is2D ? 5 : 9;
    c->work.matrixOrder = n;
    c->work.matrix = mxDoubleMatrix2D(1, n, 1, n);
    c->work.rhs = mxDoubleVector(1, n);
    c->work.solution = mxDoubleVector(1, n);
    if (!c->work.matrix || !c->work.rhs || !c->work.solution) ok = false;
    if (ok && ikKrigingPrepared()) {
        c->kriging = ikNewKrigingWorker();
        if (!c->kriging) ok = false;
    }
    if (!ok) {
        inFreeWorkerContext(c);
        gnOutOfMemory("inNewWorkerContext");
        return nullptr;
    }
    return c;
}

void inFreeWorkerContext(InRunContext* context) {
    if (!context || !context->worker) return;
    if (boundContext == context) inBindRunContext(nullptr);
    freeWorkerMatrix(context);
    ikFreeKrigingWorker(context->kriging);
    delete context;
}

void inBindRunContext(InRunContext* context) {
    boundContext = context;
    ikBindKrigingWorker(context ? context->kriging : nullptr);
}

void inStartChunk() {
    InRunContext& c = inRun();
    c.lastTriangle = nullptr;
    c.work.currentTriangle = nullptr;
    c.ct.triangle = nullptr;
}

double inExtrapolationValue() {
    inRun().tookExtrapolationValue = true;
    return inOptions2D.defaultExtrapolationValue;
}

bool inTookExtrapolationValue() { return inRun().tookExtrapolationValue; }

GnParallelResult inInterpolateMany(bool is2D, const InTarget* targets, int count, double* values, VertexList* points,
                                   TriangleList* triangles, TetraList* tetrahedra,
                                   const std::function<bool(double share)>& progress, std::uint8_t* extrapolated) {
    // Small enough that a worker's walk and caches still pay, large enough
    // that handing chunks out costs nothing; never tied to the thread count.
    constexpr int kChunk = 64;
    // Natural neighbour evaluations in Watson mode run on every worker as
    // on one thread: each chunk walks afresh from the first triangle (the
    // longer chunks keep those walks few), and each target takes its own
    // jitter draws of the run's sequence, the draws of the targets before
    // it counted here.
    const bool natural = is2D && inOptions2D.method == 3 && nbParallelEvaluation2D();
    const int chunk = natural ? 1024 : kChunk;
    const int chunks = count > 0 ? (count - 1) / chunk + 1 : 0;
    std::vector<std::uint64_t> drawsBefore;
    std::uint64_t jitterStart = 0;
    std::optional<GmToleranceScope> tolerance;
    if (natural) {
        try {
            drawsBefore.assign(static_cast<std::size_t>(chunks) + 1, 0);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("inInterpolateMany");
            return GnParallelResult::failed;
        }
        for (int i = 0; i < count; ++i)
            drawsBefore[static_cast<std::size_t>(i / chunk) + 1] +=
                static_cast<std::uint64_t>(nbJitterDraws2D(targets[i].x, targets[i].y, triangles));
        for (int c = 0; c < chunks; ++c) drawsBefore[static_cast<std::size_t>(c) + 1] += drawsBefore[static_cast<std::size_t>(c)];
        jitterStart = nbiJitterState();
        tolerance.emplace(nbRunTolerance2D());
    }
    int workers = inEvaluationThreadSafe(is2D) ? std::min(gnThreadCount(), chunks) : 1;
    std::vector<InRunContext*> contexts;
    if (workers > 1) {
        for (int w = 0; w < workers; ++w) {
            InRunContext* c = inNewWorkerContext(is2D);
            if (!c) {
                for (InRunContext* made : contexts) inFreeWorkerContext(made);
                return GnParallelResult::failed;
            }
            contexts.push_back(c);
        }
    }
    // What the workers would say waits for this thread, each text once.
    std::vector<std::vector<GnHeldMessage>> held(contexts.size());
    // A worker's jitter goes back to the program's sequence when its chunk
    // ends, however it ends.
    struct JitterBinding {
        bool bound;
        ~JitterBinding() {
            if (bound) nbiBindJitter(false, 0);
        }
    };
    const GnParallelResult result = gnRunParallel(
        count, chunk, workers,
        [&](int worker, int begin, int end) {
            if (workers > 1) {
                inBindRunContext(contexts[static_cast<std::size_t>(worker)]);
                gnHoldMessages(&held[static_cast<std::size_t>(worker)]);
            }
            inStartChunk();
            const JitterBinding binding{natural};
            if (natural) {
                nbStartChunk2D();
                nbiBindJitter(true, nbiJitterAdvanced(jitterStart, drawsBefore[static_cast<std::size_t>(begin / chunk)]));
            }
            for (int i = begin; i < end; ++i) {
                std::uint8_t failed = 0;
                const InTarget& t = targets[i];
                values[i] = is2D ? inInterpolate2D(t.x, t.y, points, triangles, &failed)
                                 : inInterpolate3D(t.x, t.y, t.z, points, tetrahedra, &failed);
                if (failed) return false;
                if (extrapolated) extrapolated[i] = inTookExtrapolationValue() ? 1 : 0;
            }
            return true;
        },
        progress);
    // The program's sequence goes on after every target's draws.
    if (natural) nbiSetJitterState(nbiJitterAdvanced(jitterStart, drawsBefore.back()));
    // A pool that could start no thread ran the chunks here.
    gnHoldMessages(nullptr);
    for (InRunContext* c : contexts) inFreeWorkerContext(c);
    std::vector<GnHeldMessage> all;
    for (const std::vector<GnHeldMessage>& h : held) all.insert(all.end(), h.begin(), h.end());
    gnShowHeldMessages(all);
    return result;
}

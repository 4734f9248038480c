// The flow-trace options and the seeding of a surface's particles: each
// particle is born in a frame of the cycle and carried forwards and
// backwards from there, so that every frame holds a piece of its trace.
#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <random>
#include <stdexcept>

#include "foundation/messages.h"
#include "foundation/progress.h"
#include "foundation/trilist.h"
#include "work/media/flow/flow_particles.h"

namespace {

// Keeps the trace options and seeds the particles of a surface, storing one set per triangle list.
// fliInitParticles drops the old set, gives each particle a random birth frame, triangle and
// weights, and steps it forwards and backwards with fliAdvectParticle until the cycle is filled.
// The finished set is stored only at the end, so a failed or cancelled run leaves none for
// flGetParticleSet to find. Options are read during seeding, and later changes do not touch stored
// sets.
int flFilm = 0;
// Keyed by address, so a list's entry should be dropped before the list goes, or another list at
// that address would find it. Pointers handed out last until the entry is erased or seeded again.
std::map<const TriList*, FlowParticleSet> flParticleSets;

std::uint8_t flGrey(double g) { return static_cast<std::uint8_t>(std::clamp(g, 0.0, 255.0)); }

}  // namespace

double flGetParticleDensity() { return flOptions.particlesPerTriangle; }
int flSetParticleDensity(double perTriangle) {
    // The negated test also refuses NaN, which fails both comparisons.
    if (!(perTriangle >= 0 && perTriangle <= 100)) return 1;
    flOptions.particlesPerTriangle = perTriangle;
    return 0;
}
double flGetDecayRatio() { return flOptions.decayRatio; }
int flSetDecayRatio(double ratio) {
    if (!(ratio > 0) || !std::isfinite(ratio)) return 1;
    flOptions.decayRatio = ratio;
    return 0;
}
double flGetMagnitudeLimit() { return flOptions.magnitudeLimit; }
int flSetMagnitudeLimit(double limit) {
    if (!(limit > 0) || !std::isfinite(limit)) return 1;
    flOptions.magnitudeLimit = limit;
    return 0;
}
double flGetDirectionLimit() { return flOptions.directionLimit; }
int flSetDirectionLimit(double cosine) {
    if (!(cosine >= -1 && cosine <= 1)) return 1;
    flOptions.directionLimit = cosine;
    return 0;
}
int flGetFlowFrameCount() { return flOptions.frameCount; }
// Takes any number; fliInitParticles raises values below 3 when it seeds.
void flSetFlowFrameCount(int frames) { flOptions.frameCount = frames; }
int flGetFlowTraceFilm() { return flFilm; }
void flSetFlowTraceFilm(int on) { flFilm = on; }

const FlowParticleSet* flGetParticleSet(const TriList* list) {
    const auto it = flParticleSets.find(list);
    return it == flParticleSets.end() ? nullptr : &it->second;
}

void flFreeParticleSets(const TriList* list) {
    if (list) flParticleSets.erase(list);
    else flParticleSets.clear();
}

int fliInitParticles(const TriList* list) {
    if (!list) return 1;
    flParticleSets.erase(list);
    const int n = std::max(3, flOptions.frameCount);
    const double wanted = std::floor(list->ntris * flOptions.particlesPerTriangle);
    // 5 triangles at 0.5 give 2 particles. A count of zero or one too large for the range still
    // stores a set, with empty frames.
    const int count = wanted > 0 && wanted < 2.0e9 ? static_cast<int>(wanted) : 0;
    FlowParticleSet set;
    set.frameCount = n;
    set.particleCount = count;
    try {
        set.frames.resize(static_cast<std::size_t>(n));
        for (UtVector<FlowParticle>& frame : set.frames) frame.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fliInitParticles");
        return 1;
    } catch (const std::length_error&) {
        gnOutOfMemory("fliInitParticles");
        return 1;
    }
    // The same particles at every generation, on every machine.
    std::minstd_rand random(5);
    const int half = n / 2;
    const char* title = "Generating particles ...";
    gnProgress(0, title, 0);
    for (int i = 0; i < count && list->ntris > 0; ++i) {
        const int birth = static_cast<int>(random() % 256 % static_cast<unsigned>(n));
        FlowParticle p;
        p.triangle = static_cast<std::int32_t>(random() % static_cast<unsigned>(list->ntris)) + 1;
        // No draw is 0, so the sum cannot be 0. Draws 100, 50, 50 give bytes 127 and 63, leaving
        // 65 for corner 2; cutting off keeps the pair within 255.
        const double a = random() % 256 % 254 + 1, b = random() % 256 % 254 + 1, c = random() % 256 % 254 + 1;
        p.w0 = static_cast<std::uint8_t>(255 * a / (a + b + c));
        p.w1 = static_cast<std::uint8_t>(255 * b / (a + b + c));
        // With an even n the peak lies between two frames: for 12, birth and the first frame
        // forwards both get 212. With an odd n the birth frame is the peak, at 255.
        p.intensity = n % 2 == 0 ? flGrey((1 - 2.0 / n) * 255) : 255;
        fliParticleVelocity(list, &p, p.velocity);
        p.step = 1.0;
        set.frames[birth][i] = p;

        // Forwards, then backwards from the birth frame; a particle that
        // reaches the boundary fades with the part of the step it did and
        // is gone beyond it.
        for (int direction : {1, -1}) {
            // Birth, forward and backward frames fill the cycle exactly once: 1 + 6 + 5 for 12, 1
            // + 2 + 2 for 5.
            const int frames = direction > 0 ? n / 2 : (n - 1) / 2;
            int from = birth, earliest = birth;
            bool gone = false;
            for (int k = 1; k <= frames; ++k) {
                // The added n lifts a negative remainder: birth 1, three back of 12, gives -2 and
                // then 10.
                const int f = ((birth + direction * k) % n + n) % n;
                FlowParticle& slot = set.frames[f][i];
                if (gone) {
                    slot = FlowParticle{};
                    slot.intensity = 255;
                    continue;
                }
                const FlowParticle& previous = set.frames[from][i];
                FlowParticle out = previous;
                out.triangle = std::abs(previous.triangle);
                double step = direction;
                const int result = fliAdvectParticle(list, &previous, &step, &out);
                const int age = direction > 0 ? k : (n % 2 == 0 ? k + 1 : k);
                const double computed = (1 - static_cast<double>(age) / half) * 255;
                double grey = computed;
                if (result == 2) {
                    const double s = std::fabs(step);
                    // With a quarter of the step done, 170 heading for 127.5 becomes 159.
                    grey = (1 - s) * previous.intensity + s * computed;
                    gone = true;
                }
                out.intensity = flGrey(grey);
                out.step = std::fabs(step);
                slot = out;
                from = f;
                earliest = f;
            }
            // The sign marks where the trace begins, so a reader does not join it to the frame
            // before in the cycle; the index itself is read through abs.
            if (direction < 0) set.frames[earliest][i].triangle = -std::abs(set.frames[earliest][i].triangle);
        }
        if (!gnProgress(static_cast<double>(i + 1) / count, title, 1)) {
            gnMessage(mkWarning, "You Escaped...");
            return 1;
        }
    }
    gnProgress(1, title, 2);
    flParticleSets[list] = std::move(set);
    return 0;
}

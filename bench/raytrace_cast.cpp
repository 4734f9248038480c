// The ray tracer's cast on a large scene: the corner rays of a 1280 x 960
// oblique parallel view of an 80,000-triangle lattice TIN with a wavy
// surface and 40 tessellated borehole cylinders, plus one shadow ray per
// hit, on one thread. Where Embree 3 is installed the same triangles and
// rays go through its rtcIntersect1 / rtcOccluded1 as an anchor, and
// vs_embree is our time over its time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "raytrace_terrain.h"
#include "foundation/transform.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/voxel_space.h"

#ifdef ZUV_BENCH_EMBREE
#include <embree3/rtcore.h>
#endif

namespace {

constexpr int kWidth = 1280, kHeight = 960;

struct CastScene {
    std::vector<double> corners;  // nine doubles a triangle
    bool ready = false;
};

// The voxel space, the ray trace options and the camera are shared by the whole program, so this
// fills them once and later calls return at the ready flag. The order matters: storeTerrain
// empties the space and sets the voxel resolution before vxGenerateVoxel sorts the triangles into
// cells.
CastScene& castScene() {
    static CastScene scene;
    if (scene.ready) return scene;
    // Kept in the scene because embreeSeconds needs the same corners again: 80,000 lattice
    // triangles and 40 x 16 x 2 = 1,280 borehole ones.
    scene.corners = benchscene::terrainCorners();
    benchscene::storeTerrain(scene.corners);
    vxGenerateVoxel();
    benchscene::terrainCamera(kWidth, kHeight);
    scene.ready = true;
    return scene;
}

const double* const kSun = benchscene::kTerrainSun;

#ifdef ZUV_BENCH_EMBREE
// Embree's time for the same rays on the same triangles, in seconds.
double embreeSeconds(const CastScene& scene) {
    RTCDevice device = rtcNewDevice("threads=1");
    RTCScene rs = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    const std::size_t triangles = scene.corners.size() / 9;
    auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                          3 * sizeof(float), 3 * triangles));
    auto* ix = static_cast<unsigned*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                              3 * sizeof(unsigned), triangles));
    for (std::size_t i = 0; i < scene.corners.size(); ++i) v[i] = static_cast<float>(scene.corners[i]);
    // No vertex is shared: triangle i takes vertices 3i, 3i + 1 and 3i + 2, in the order the
    // corners are stored.
    for (std::size_t i = 0; i < 3 * triangles; ++i) ix[i] = static_cast<unsigned>(i);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(rs, geometry);
    // The scene holds its own reference once the geometry is attached, so this handle can go
    // before the commit.
    rtcReleaseGeometry(geometry);
    rtcCommitScene(rs);
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    // The clock starts after the commit, so building Embree's tree is left out, just as
    // vxGenerateVoxel is left out of our time.
    const auto begin = std::chrono::steady_clock::now();
    long hits = 0;
    // Both bounds are inclusive, since pixels have one more corner than their number each way:
    // 1281 x 961 = 1,231,041 primary rays.
    for (int b = 0; b <= kHeight; ++b)
        for (int a = 0; a <= kWidth; ++a) {
            double s[3], d[3];
            rtiPixelRay(a, b, s, d);
            RTCRayHit rh{};
            rh.ray.org_x = static_cast<float>(s[0]);
            rh.ray.org_y = static_cast<float>(s[1]);
            rh.ray.org_z = static_cast<float>(s[2]);
            rh.ray.dir_x = static_cast<float>(d[0]);
            rh.ray.dir_y = static_cast<float>(d[1]);
            rh.ray.dir_z = static_cast<float>(d[2]);
            rh.ray.tnear = 0.0001f;
            rh.ray.tfar = INFINITY;
            rh.ray.mask = 0xFFFFFFFFu;
            // A miss leaves this field as it was, so it must hold the invalid id before the call
            // for the test below to work.
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(rs, &context, &rh);
            if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID) continue;
            ++hits;
            RTCRay shadow{};
            // After a hit tfar holds the distance along the ray, which gives the hit point.
            shadow.org_x = rh.ray.org_x + rh.ray.tfar * rh.ray.dir_x;
            shadow.org_y = rh.ray.org_y + rh.ray.tfar * rh.ray.dir_y;
            shadow.org_z = rh.ray.org_z + rh.ray.tfar * rh.ray.dir_z;
            shadow.dir_x = static_cast<float>(kSun[0]);
            shadow.dir_y = static_cast<float>(kSun[1]);
            shadow.dir_z = static_cast<float>(kSun[2]);
            // Starts a little off the surface so that the ray does not meet the triangle it
            // leaves; our own cast is handed that triangle's index instead.
            shadow.tnear = 0.001f;
            shadow.tfar = INFINITY;
            shadow.mask = 0xFFFFFFFFu;
            // The answer is not read; only the time of the query counts.
            rtcOccluded1(rs, &context, &shadow);
        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    benchmark::DoNotOptimize(hits);
    rtcReleaseScene(rs);
    rtcReleaseDevice(device);
    return seconds;
}
#endif

void BM_CastCornerRaysWithShadows(benchmark::State& state) {
    const CastScene& scene = castScene();
    RtRayContext ray;
    long hits = 0, rays = 0;
    double ours = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        for (int b = 0; b <= kHeight; ++b)
            for (int a = 0; a <= kWidth; ++a) {
                double s[3], d[3], t, p[3], n[3];
                rtiPixelRay(a, b, s, d);
                int prim = -1, cell[3] = {-1, -1, -1};
                rtiCastRay(&ray, s, d, 1, -1, &t, &prim, p, n, cell);
                ++rays;
                // A distance of zero or less counts as a miss and gets no shadow ray.
                if (t <= 0.0) continue;
                ++hits;
                double ts, ps[3], ns[3];
                int blocker = -1;
                rtiCastRay(&ray, p, kSun, 0, prim, &ts, &blocker, ps, ns, cell);
                ++rays;
            }
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["rays"] = benchmark::Counter(static_cast<double>(rays), benchmark::Counter::kIsRate);
    // Each hit adds one shadow ray, so rays - hits is the number of primary rays: 100 primary rays
    // with 60 hits make 160 rays, and 60 / (160 - 60) = 0.6.
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(rays - hits);  // of the primary rays
#ifdef ZUV_BENCH_EMBREE
    // Embree makes a single pass, outside the timed loop, so our sum is divided by the iterations
    // before the two are compared.
    const double anchor = embreeSeconds(scene);
    if (anchor > 0.0) state.counters["vs_embree"] = ours / static_cast<double>(state.iterations()) / anchor;
#else
    (void)scene;
#endif
}
BENCHMARK(BM_CastCornerRaysWithShadows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

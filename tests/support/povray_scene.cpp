/*
 * povrayScene turns the tracer's present global state into scene text, and runPovray writes such
 * text to a folder, runs the renderer on it as a child process and reads the picture back. The
 * scene is read from the tracer's getters and voxelArrays at the moment of the call, so camera,
 * lights and voxel space must be set up first. runPovray reports failure through its result: `ran`
 * stays false until the whole picture has been read, while the messages and timings are filled in
 * as soon as the child has ended.
 */
#include "support/povray_scene.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/types.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/rt_scene.h"
#include "render/raytrace/voxel_space.h"
#include "support/voxel_arrays.h"

extern char** environ;

namespace zuvtest {

namespace {

constexpr const char* kPovray = "/usr/bin/povray";

void vec(std::ostream& out, double x, double y, double z) { out << '<' << x << ", " << y << ", " << z << '>'; }
void vec(std::ostream& out, const double* v) { vec(out, v[0], v[1], v[2]); }
void vec(std::ostream& out, const Mpoint3& p) { vec(out, p.x, p.y, p.z); }

// The seconds in "(1.234 seconds)" after the label in POV-Ray's statistics.
double statistic(const std::string& text, const std::string& label) {
    // The first parenthesis after the label counts, and atof stops at the first character that is
    // no number: "(1.234 seconds)" gives 1.234. A missing label gives 0.0, the same as a time of
    // zero.
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return 0.0;
    const std::size_t open = text.find('(', at);
    return open == std::string::npos ? 0.0 : std::atof(text.c_str() + open + 1);
}

}  // namespace

bool povrayInstalled() { return access(kPovray, X_OK) == 0; }

std::string povrayScene(const double background[3]) {
    std::ostringstream out;
    // Seventeen significant digits carry a double through text unchanged; the stream's default of
    // six would shift the geometry.
    out.precision(17);
    out << "#version 3.7;\nglobal_settings { assumed_gamma 1 ambient_light 1 max_trace_level 1 }\n";
    out << "background { color rgb ";
    vec(out, background);
    out << " }\n";
    const RtCamera& c = rtGetCamera();
    const RtOptions* o = rtGetRayTraceOptions();
    // Both ends of the range belong to the picture: x0 = 0 and x1 = 599 make 600 columns.
    const int columns = c.x1 - c.x0 + 1, rows = c.y1 - c.y0 + 1;
    double right[3], up[3], direction[3];
    // The steps are per pixel while POV-Ray wants the extent of the whole picture: a column step
    // of length 0.5 over 600 columns gives a right vector of length 300. The row step is negated
    // because up points to the top of the picture.
    for (int a = 0; a < 3; ++a) {
        right[a] = c.columnStep[a] * columns;
        up[a] = -c.rowStep[a] * rows;
        direction[a] = c.lookPoint[a] - c.eye[a];
    }
    out << "camera { orthographic location ";
    vec(out, c.eye);
    out << " direction ";
    vec(out, direction);
    out << " right ";
    vec(out, right);
    out << " up ";
    vec(out, up);
    out << " }\n";
    (void)o;
    int lightCount = 0;
    RtLight* const* lights = rtGetLights(&lightCount);
    double centre[3], low[3], high[3];
    vxGetSpaceBounds(low, high);
    for (int a = 0; a < 3; ++a) centre[a] = (low[a] + high[a]) / 2;
    for (int i = 0; i < lightCount; ++i) {
        const RtLight& l = *lights[i];
        double L[3];
        rtiLightVector(&l, centre, L);
        out << "light_source { ";
        // A parallel light has a direction but POV-Ray wants a place, so it is put 1e5 units from
        // the centre of the space along L: centre (5, 5, 0) and L (0, 0, 1) give (5, 5, 100000).
        if (l.kind == 1) {
            vec(out, centre[0] + 1e5 * L[0], centre[1] + 1e5 * L[1], centre[2] + 1e5 * L[2]);
        } else {
            vec(out, l.position);
        }
        out << " color rgb ";
        vec(out, l.color[0] * l.intensity, l.color[1] * l.intensity, l.color[2] * l.intensity);
        if (l.kind == 1) {
            out << " parallel point_at ";
            vec(out, centre);
        }
        out << " }\n";
    }
    // The first component stands for all three, which holds for a grey ambient light.
    const double ambient = rtGetAmbientColor()[0];
    const auto [count, prims, nodes, tris, quads, spheres, cylinders, vertices, normals] = zuvtest::voxelArrays();
    for (int p = 0; p < count; ++p) {
        const RtNode& n = nodes[prims[p].node];
        const int g = prims[p].geometry;
        std::ostringstream texture;
        // This is a stream of its own, so it needs its precision set again.
        texture.precision(17);
        texture << " pigment { color rgb ";
        vec(texture, n.color);
        texture << " } finish { ambient " << n.ambient * ambient << " diffuse " << n.diffuse << " phong "
                << n.specular << " phong_size " << n.specularExponent << " }";
        // The node's type decides which array `geometry` indexes. A type without a case here
        // writes nothing and is absent from the picture.
        switch (n.type) {
        case 0: {
            const RtTriangle& t = tris[g];
            out << "smooth_triangle { ";
            for (int k = 0; k < 3; ++k) {
                vec(out, vertices[t.vertex[k]]);
                out << ", ";
                vec(out, normals[t.vnormal[k]]);
                out << (k < 2 ? ", " : "");
            }
            out << texture.str() << " }\n";
            break;
        }
        case 1: {
            // Corner (0,0,0) with edges (2,0,0) and (0,1,0) gives b (2,0,0), cc (2,1,0) and d
            // (0,1,0); the two triangles share the diagonal from corner to cc.
            const RtParallelogram& q = quads[g];
            double b[3], cc[3], d[3];
            for (int a = 0; a < 3; ++a) {
                b[a] = q.corner[a] + q.edge1[a];
                cc[a] = b[a] + q.edge2[a];
                d[a] = q.corner[a] + q.edge2[a];
            }
            out << "mesh { triangle { ";
            vec(out, q.corner), out << ", ", vec(out, b), out << ", ", vec(out, cc);
            out << " } triangle { ";
            vec(out, q.corner), out << ", ", vec(out, cc), out << ", ", vec(out, d);
            out << " }" << texture.str() << " }\n";
            break;
        }
        case 2:
            out << "sphere { ";
            vec(out, spheres[g].center);
            out << ", " << spheres[g].radius << texture.str() << " }\n";
            break;
        case 3:
            out << "cylinder { ";
            vec(out, cylinders[g].base);
            out << ", ";
            vec(out, cylinders[g].top);
            // POV-Ray caps a cylinder unless told `open`.
            out << ", " << cylinders[g].radius << (cylinders[g].capped ? "" : " open") << texture.str() << " }\n";
            break;
        default:
            break;
        }
    }
    return out.str();
}

PovrayRun runPovray(const std::string& folder, const std::string& scene, int width, int height, int threads) {
    PovrayRun run;
    // The names are fixed, so runs at the same time need separate folders.
    const std::string input = folder + "/scene.pov", output = folder + "/picture.ppm", log = folder + "/povray.log";
    {
        // The block closes the stream, so the scene is on disk before the child reads it.
        std::ofstream f(input);
        f << scene;
    }
    std::vector<std::string> args = {kPovray,        "+I" + input,  "+O" + output, "+FP",
                                     "+W" + std::to_string(width), "+H" + std::to_string(height),
                                     "-D",           "-V",          "-A",          "+WT" + std::to_string(threads),
                                     "File_Gamma=1.0"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, kPovray, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    {
        // Read before the exit status is judged, so that a failed run still brings its messages.
        std::ifstream f(log);
        run.messages.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    run.boundingSeconds = statistic(run.messages, "Bounding Time:");
    run.traceSeconds = statistic(run.messages, "Trace Time:");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    std::ifstream f(output, std::ios::binary);
    std::string magic;
    f >> magic;
    // Skips white space and comment lines before a header number. A failed read gives 0, which the
    // check below rejects.
    auto number = [&f]() {
        f >> std::ws;
        while (f.peek() == '#') {
            std::string comment;
            std::getline(f, comment);
            f >> std::ws;
        }
        int v = 0;
        f >> v;
        return v;
    };
    run.width = number();
    run.height = number();
    const int maximum = number();
    // Exactly one white space byte parts the header from the pixels; skipping more could swallow
    // pixel bytes of value 10 or 32.
    f.get();
    if (magic != "P6" || maximum != 255 || run.width <= 0 || run.height <= 0) return run;
    run.rgb.resize(static_cast<std::size_t>(run.width) * run.height * 3);
    f.read(reinterpret_cast<char*>(run.rgb.data()), static_cast<std::streamsize>(run.rgb.size()));
    // A picture cut short leaves `ran` false, although rgb already has its full size.
    run.ran = static_cast<std::size_t>(f.gcount()) == run.rgb.size();
    return run;
}

}  // namespace zuvtest

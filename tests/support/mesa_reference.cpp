/*
 * Draws polygons and triangle lists with Mesa's software renderer into an off-screen framebuffer
 * and reads colours and depths back from it. The constructor does the whole setup; where a step
 * fails it writes the reason to why_ and stops. While why_ holds text, the drawing calls return at
 * once and the reads give black and depth 1. The constructor makes the context current and the
 * other methods rely on that, so they belong on the same thread. A build without ZUV_HAVE_MESA
 * keeps the same interface with why_ set from the start.
 */
#include "support/mesa_reference.h"

#if defined(ZUV_HAVE_MESA)
#include <dlfcn.h>
#include <link.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <cstring>

namespace zuvtest {

#if defined(ZUV_HAVE_MESA)

// Every member starts as "none", so the destructor can tell how far a setup that stopped early had
// come.
struct MesaReference::Gl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0, colour = 0, depth = 0;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
};

namespace {

// The reference's driver keeps some memory to the end of the process; once
// the driver is unloaded the leak checker can no longer name where it came
// from, so the suppressions could not match it. The driver's libraries stay
// loaded instead (tools/lsan.supp names them).
int pinModule(dl_phdr_info* info, std::size_t, void*) {
    const char* name = info->dlpi_name;
    // RTLD_NOLOAD finds a library only if it is already in memory, and RTLD_NODELETE then keeps it
    // there after later closes.
    if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                 std::strstr(name, "libEGL_mesa") || std::strstr(name, "libglapi")))
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero lets dl_iterate_phdr go on to the next module; another value would end the walk.
    return 0;
}

// F is deduced from the pointer passed in, so the cast always matches the member being filled.
template <class F>
bool load(F* f, const char* name) {
    *f = reinterpret_cast<F>(eglGetProcAddress(name));
    return *f != nullptr;
}

}  // namespace

MesaReference::MesaReference(int width, int height) : gl_(new Gl), width_(width), height_(height) {
    Gl& g = *gl_;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        why_ = "EGL has no eglGetPlatformDisplayEXT";
        return;
    }
    // The surfaceless platform needs no window system, so this works on a machine without a
    // display.
    g.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (g.display == EGL_NO_DISPLAY || !eglInitialize(g.display, &major, &minor)) {
        why_ = "no surfaceless EGL display";
        // Forget a display that did not initialise, so that the destructor does not terminate it.
        g.display = EGL_NO_DISPLAY;
        return;
    }
    // This has to follow eglInitialize, because pinModule can only pin libraries that are loaded
    // by now.
    dl_iterate_phdr(pinModule, nullptr);
    // EGL creates OpenGL ES contexts unless told otherwise, so the API is chosen before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why_ = "EGL offers no desktop OpenGL";
        return;
    }
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(g.display, attributes, &config, 1, &configs);
    // Without a matching config the context is made with none; drawing goes to a framebuffer
    // object, so no EGL surface has to fit it.
    g.context = eglCreateContext(g.display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (g.context == EGL_NO_CONTEXT || !eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, g.context)) {
        why_ = "no surfaceless OpenGL context";
        return;
    }
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    renderer_ = name ? name : "";
    // Only llvmpipe is accepted as the reference. A null renderer string became "" above and is
    // refused here too.
    if (renderer_.find("llvmpipe") == std::string::npos) {
        why_ = "the renderer is " + renderer_ + ", not llvmpipe";
        return;
    }
    if (!load(&g.genFramebuffers, "glGenFramebuffers") || !load(&g.bindFramebuffer, "glBindFramebuffer") ||
        !load(&g.genRenderbuffers, "glGenRenderbuffers") || !load(&g.bindRenderbuffer, "glBindRenderbuffer") ||
        !load(&g.renderbufferStorage, "glRenderbufferStorage") ||
        !load(&g.framebufferRenderbuffer, "glFramebufferRenderbuffer") ||
        !load(&g.checkFramebufferStatus, "glCheckFramebufferStatus") ||
        !load(&g.deleteFramebuffers, "glDeleteFramebuffers") ||
        !load(&g.deleteRenderbuffers, "glDeleteRenderbuffers")) {
        why_ = "OpenGL has no framebuffer objects";
        return;
    }
    g.genFramebuffers(1, &g.framebuffer);
    g.bindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    g.genRenderbuffers(1, &g.colour);
    g.bindRenderbuffer(GL_RENDERBUFFER, g.colour);
    g.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colour);
    g.genRenderbuffers(1, &g.depth);
    g.bindRenderbuffer(GL_RENDERBUFFER, g.depth);
    g.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    if (g.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        why_ = "the off-screen framebuffer is not complete";
        return;
    }
    // A context first made current without a surface starts with an empty viewport, so the size
    // must be set here.
    glViewport(0, 0, width, height);
    // One unit is one pixel and y grows upwards from the bottom row: the centre of the lowest left
    // pixel is (0.5, 0.5).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Eye z 0 is depth 0 and eye z -1 depth 1: a vertex at (x, y, -depth).
    glOrtho(0.0, width, 0.0, height, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    // At equal depth the earlier pixel stays, so the order of drawing matters.
    glDepthFunc(GL_LESS);
    glDisable(GL_DITHER);
    glDisable(GL_CULL_FACE);
    // Rows are read without padding. With the default alignment of 4, a row 5 pixels wide would
    // take 16 bytes instead of 15 and overrun the buffer of readColours.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

MesaReference::~MesaReference() {
    Gl& g = *gl_;
    if (g.context != EGL_NO_CONTEXT) {
        // The objects go while their context still exists. The pointers are null when the setup
        // stopped before loading them.
        if (g.framebuffer && g.deleteFramebuffers) g.deleteFramebuffers(1, &g.framebuffer);
        if (g.colour && g.deleteRenderbuffers) g.deleteRenderbuffers(1, &g.colour);
        if (g.depth && g.deleteRenderbuffers) g.deleteRenderbuffers(1, &g.depth);
        eglMakeCurrent(g.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(g.display, g.context);
    }
    if (g.display != EGL_NO_DISPLAY) eglTerminate(g.display);
}

// Depth is cleared to 1, the far end, and GL_LESS then rejects anything at exactly 1. glClear
// obeys the colour mask, which is why drawDepthOnly opens it again when done.
void MesaReference::clear(double red, double green, double blue) {
    if (!why_.empty()) return;
    glClearColor(static_cast<GLfloat>(red), static_cast<GLfloat>(green), static_cast<GLfloat>(blue), 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Each count takes the next run of vertices: {3, 4} draws vertices 0 to 2, then 3 to 6. The counts
// must not add up to more than vertices.size(). Polygons are drawn as fans from their first
// vertex, so they have to be convex.
void MesaReference::drawPolygons(const std::vector<MesaVertex>& vertices, const std::vector<int>& counts, bool flat) {
    if (!why_.empty()) return;
    // Smooth shading serves the flat case too, since equal colours at the corners interpolate to
    // that colour. GL_FLAT would take the last vertex of each triangle instead of the polygon's
    // first.
    glShadeModel(GL_SMOOTH);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    std::size_t at = 0;
    for (int n : counts) {
        glBegin(GL_TRIANGLE_FAN);
        for (int i = 0; i < n; ++i) {
            // Flat: every vertex in the first one's colour.
            const MesaVertex& c = vertices[at + static_cast<std::size_t>(flat ? 0 : i)];
            const MesaVertex& p = vertices[at + static_cast<std::size_t>(i)];
            glColor3d(c.red, c.green, c.blue);
            glVertex3d(p.x, p.y, -p.depth);
        }
        glEnd();
        at += static_cast<std::size_t>(n);
    }
}

// Both arrays hold three floats per vertex, and three vertices make a triangle: 18 floats give 6
// vertices and 2 triangles. Arrays of different sizes draw nothing. Flat here means the colour of
// each triangle's last vertex, unlike in drawPolygons.
void MesaReference::drawTriangleArrays(const std::vector<float>& xyz, const std::vector<float>& rgb, bool flat) {
    if (!why_.empty() || xyz.size() != rgb.size()) return;
    // Depth is given nearest first; the projection takes eye z = -depth.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Turns a depth of 0.25 into eye z -0.25, which the projection maps back to depth 0.25.
    glScalef(1.0f, 1.0f, -1.0f);
    glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, xyz.data());
    glColorPointer(3, GL_FLOAT, 0, rgb.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(xyz.size() / 3));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glShadeModel(GL_SMOOTH);
    glPopMatrix();
}

// Fills only the depth buffer, with vertices and counts laid out as for drawPolygons. The depth
// mask is not set here, so it must still be open, as the other drawing calls leave it.
void MesaReference::drawDepthOnly(const std::vector<MesaVertex>& vertices, const std::vector<int>& counts) {
    if (!why_.empty()) return;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth back by the polygon's slope plus one smallest step, so that
    // something drawn later at the same depth can pass GL_LESS.
    glPolygonOffset(1.0f, 1.0f);
    std::size_t at = 0;
    for (int n : counts) {
        glBegin(GL_TRIANGLE_FAN);
        for (int i = 0; i < n; ++i) {
            const MesaVertex& p = vertices[at + static_cast<std::size_t>(i)];
            glVertex3d(p.x, p.y, -p.depth);
        }
        glEnd();
        at += static_cast<std::size_t>(n);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void MesaReference::finish() {
    if (why_.empty()) glFinish();
}

// Three bytes per pixel, bottom row first: in an image 4 wide, pixel (2, 1) starts at byte (1 * 4
// + 2) * 3 = 18.
std::vector<std::uint8_t> MesaReference::readColours() {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 0);
    if (why_.empty()) glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// One float per pixel in the same row order, from 0 for nearest to 1 for farthest or untouched
// since clear().
std::vector<float> MesaReference::readDepths() {
    std::vector<float> out(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 1.0f);
    if (why_.empty()) glReadPixels(0, 0, width_, height_, GL_DEPTH_COMPONENT, GL_FLOAT, out.data());
    return out;
}

#else

struct MesaReference::Gl {};

MesaReference::MesaReference(int width, int height)
    : gl_(new Gl), width_(width), height_(height), why_("built without EGL and OpenGL (libegl-dev, libopengl-dev)") {}
MesaReference::~MesaReference() = default;
void MesaReference::clear(double, double, double) {}
void MesaReference::drawPolygons(const std::vector<MesaVertex>&, const std::vector<int>&, bool) {}
void MesaReference::drawTriangleArrays(const std::vector<float>&, const std::vector<float>&, bool) {}
void MesaReference::drawDepthOnly(const std::vector<MesaVertex>&, const std::vector<int>&) {}
void MesaReference::finish() {}
// The size matches that of the real build, so a caller can index the result in either one.
std::vector<std::uint8_t> MesaReference::readColours() {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 0);
}
std::vector<float> MesaReference::readDepths() {
    return std::vector<float>(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 1.0f);
}

#endif

}  // namespace zuvtest

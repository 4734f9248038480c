/*
 * Turns triangle lists into coloured screen polygons and lines and hands them to the back end that
 * the pass mode selects: 1 the polygon fill list, 3 the z-buffer, 2 and 4 the scan-line tables.
 * sdiShadeSurfaces copies the view and light into an SdShadePass, readies the back end, runs the
 * shade callback of each connected group in registry order and then has the back end draw. The
 * pass has to be set up before a point is mapped, since the mapping reads the pass and not the
 * live view. A false result from a scan-line store travels back through the list functions and
 * ends the picture.
 */
#include "render/shading/shade_pass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "foundation/trilist.h"
#include "render/geometry/clip.h"
#include "render/geometry/polygon_sort.h"
#include "render/geometry/trilist_draw.h"
#include "render/backends/zbuffer.h"
#include "render/render_hooks.h"
#include "render/shading/lighting_options.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shaded_render.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"

namespace {

// A point whose w comes out as 0 in sdiViewPoint has infinite or NaN coordinates; this test lets
// the stores drop it before it reaches a back end.
bool sdiFinite(const ShadeVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The list's normals turned into view space once for the whole list.
std::vector<Mpoint3> sdiViewNormals(const TriList* list) {
    std::vector<Mpoint3> n;
    // The empty result makes every later index test against its size fail, so callers fall back to
    // their default cosine of -1, which is full light.
    if (!list->normals || list->nnormals <= 0) return n;
    // The rotation works in place, so it is given a copy; the list keeps its own normals for the
    // next view.
    n.assign(list->normals, list->normals + list->nnormals);
    vwRotateNormals(n.data(), list->nnormals);
    return n;
}

double sdiDot(const Mpoint3& n, const double* l) { return n.x * l[0] + n.y * l[1] + n.z * l[2]; }

bool sdiVertexOk(const TriList* list, int v) { return v >= 0 && v < list->nverts; }

double sdiValueAt(const TriList* list, int v) { return list->vertScalars ? list->vertScalars[v] : 0.0; }

}  // namespace

// Takes a snapshot of the view, light and ambient values for one picture. The share numbers
// zbShare and hsShare are left as they stand in the pass.
void sdiSetUpPass(SdShadePass* pass, int mode, int width, int height) {
    SdShadePass& p = *pass;
    p.mode = mode;
    p.width = width;
    p.height = height;
    p.stopped = false;
    if (vwView.viewMatrix) {
        // The view's matrix is indexed from 1 and the pass's from 0: p.matrix[0][0] comes from
        // viewMatrix[1][1].
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) p.matrix[i][j] = vwView.viewMatrix[i + 1][j + 1];
    } else {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) p.matrix[i][j] = i == j ? 1.0 : 0.0;
    }
    p.xScale = vwView.xScale;
    p.xOffset = vwView.xOffset;
    p.yScale = vwView.yScale;
    p.yOffset = vwView.yOffset;
    p.zMin = vwView.zMin;
    const double range = vwView.zMax - vwView.zMin;
    // Keeps the depth division away from zero. With zMin and zMax both 5 the divisor is 5; with
    // both 0 it is 1.
    p.zDivisor = range != 0.0 ? range : (vwView.zMax != 0.0 ? vwView.zMax : 1.0);
    for (int k = 0; k < 3; ++k) p.light[k] = lightVector[k];
    p.ambient = ambientLight;
}

void sdiViewPoint(const SdShadePass& p, double x, double y, double z, double* out) {
    const double(&m)[4][4] = p.matrix;
    // Points are row vectors multiplied from the left, so the translation sits in row 3 and the
    // perspective terms in column 3. A matrix whose column 3 is 0, 0, 0, 1 gives w = 1 and the
    // divisions change nothing.
    const double w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    out[0] = (x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0]) / w;
    out[1] = (x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1]) / w;
    out[2] = (x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2]) / w;
}

bool sdiTriangleOnScreen(const SdShadePass& pass, const TriList* list, const TriListTriangle& tri, ShadeVertex* screen) {
    // Kind 4 entries are segments with two ends, which sdiShadeTriListSegments handles; reading a
    // third vertex from them would be meaningless.
    if (tri.kind >= 4) return false;
    // All three indices are checked before the first vertex is read, so a false result leaves
    // screen untouched.
    if (!sdiVertexOk(list, tri.vertex[0]) || !sdiVertexOk(list, tri.vertex[1]) || !sdiVertexOk(list, tri.vertex[2]))
        return false;
    for (int k = 0; k < 3; ++k) {
        const Mpoint3& p = list->verts[tri.vertex[k]];
        screen[k] = sdiScreenPoint(pass, p.x, p.y, p.z);
    }
    return true;
}

ShadeVertex sdiScreenPoint(const SdShadePass& p, double x, double y, double z) {
    double v[3];
    sdiViewPoint(p, x, y, z, v);
    // Depth is turned round: zMax maps to 0 and zMin to 1 when the two differ. With zMin -10 and
    // zMax 30, a view z of 20 gives 1 - 30 / 40 = 0.25. x and y are canvas pixels.
    return ShadeVertex{v[0] * p.xScale + p.xOffset, v[1] * p.yScale + p.yOffset, 1.0 - (v[2] - p.zMin) / p.zDivisor,
                       1.0};
}

ShadeColor sdiValueColor(double cosine, double value, bool vectorRange) {
    double t[3];
    dpGetValueShadeColor(cosine, sdSmoothLighting ? 1 : 0, value, vectorRange ? 1 : 0, t);
    return ShadeColor{t[0], t[1], t[2]};
}

ShadeColor sdiIndexColor(double cosine, int index) {
    double t[3];
    dpGetPaletteShadeColor(cosine, index, sdSmoothLighting ? 1 : 0, t);
    return ShadeColor{t[0], t[1], t[2]};
}

// Sends one triangle to the back end of the pass. True also covers a triangle that was dropped as
// not finite or clipped away; false comes from the scan-line stores alone and means that the pass
// must end.
bool sdiStoreTriangle(SdShadePass& pass, const ShadeVertex* screen, const ShadeColor* colours,
                      const double* intensities, const Mpoint2* texture, const void* image, int kind, int edgeBits) {
    for (int k = 0; k < 3; ++k)
        if (!sdiFinite(screen[k])) return true;
    const double w = pass.width, h = pass.height;
    if (pass.mode == 1) {
        ClipVertex p[3];
        for (int k = 0; k < 3; ++k) p[k] = ClipVertex{screen[k].x / w, screen[k].y / h, screen[k].z, 0.0};
        // This list takes one depth and one colour per polygon: corner depths 0.2, 0.4 and 0.6
        // give 0.4, and the first corner's colour serves for all, since sdiShadeTriList passes
        // three equal ones in this mode. The triangle goes in unclipped.
        const double depth = (p[0].z + p[1].z + p[2].z) / 3.0;
        const double colour[3] = {colours[0].red, colours[0].green, colours[0].blue};
        pfAddPolygon(3, p, depth, colour, kind);
        return true;
    }
    // Both parts are needed. sdiShadeTriList passes a coordinate array even without an image, so
    // there the image decides.
    const bool textured = image && texture;
    // The real edges of a triangle of kind k are its first 3 - k.
    if (edgeBits < 0) edgeBits = kind <= 0 ? 7 : kind == 1 ? 3 : kind == 2 ? 1 : 0;
    if (!textured) {
        // A triangle wholly on the canvas, the usual case, goes to the back
        // end as it stands.
        ClipVertex inside[3];
        bool within = true;
        for (int k = 0; k < 3; ++k) {
            inside[k] = ClipVertex{screen[k].x / w, 1.0 - screen[k].y / h, screen[k].z, intensities ? intensities[k] : 1.0};
            // A triangle is convex, so three corners inside the unit square put all of it inside
            // and no clipping is needed.
            within = within && inside[k].x >= 0.0 && inside[k].x <= 1.0 && inside[k].y >= 0.0 && inside[k].y <= 1.0;
        }
        if (within && pass.mode == 3) {
            const int edges[3] = {edgeBits & 1, (edgeBits >> 1) & 1, (edgeBits >> 2) & 1};
            const ZbMaterial material{1, nullptr};
            // A share number of 0 or more sends the polygon to that share's record; a negative one
            // fills the buffer directly. The clipped path below makes the same choice.
            if (pass.zbShare >= 0)
                zbRecordPolygonInShare(pass.zbShare, 3, inside, colours, edges, nullptr, nullptr, nullptr, &material);
            else
                zbFillPolygon(3, inside, colours, edges, nullptr, nullptr, nullptr, &material);
            return true;
        }
        if (within) {
            if (pass.hsShare >= 0) return hsStorePolygonInShare(pass.hsShare, 3, inside, colours);
            // The intensities were packed into w above and are unpacked here, because
            // hsStorePolygon takes them as an array of their own.
            const double in[3] = {inside[0].w, inside[1].w, inside[2].w};
            return hsStorePolygon(3, inside, nullptr, colours, nullptr, in);
        }
    }
    // Clipping can add corners, so every per-corner array has room for cpMaxTriangleClip entries,
    // and colours, texture coordinates and edge flags go through the clip together with the
    // points.
    ClipVertex v[cpMaxTriangleClip];
    Mpoint3 c[cpMaxTriangleClip];
    Mpoint2 t[cpMaxTriangleClip];
    int flags[cpMaxTriangleClip] = {};
    int outcodes[cpMaxTriangleClip] = {};
    int edges[cpMaxTriangleClip] = {edgeBits & 1, (edgeBits >> 1) & 1, (edgeBits >> 2) & 1};
    double boundary[cpMaxTriangleClip][6];
    for (int k = 0; k < 3; ++k) {
        // w carries the light intensity through the clipping.
        v[k] = ClipVertex{screen[k].x / w, 1.0 - screen[k].y / h, screen[k].z, intensities ? intensities[k] : 1.0};
        // The colour travels as a Mpoint3 in the argument that the hidden-line pass fills with
        // normals, and is read back as a colour for each corner after the clip.
        c[k] = Mpoint3{colours[k].red, colours[k].green, colours[k].blue};
        t[k] = textured ? texture[k] : Mpoint2{0.0, 0.0};
        cpiComputeBoundaryCodes(v[k].x, v[k].y, v[k].z, boundary[k], &outcodes[k]);
    }
    const int n = cpClipTriangleToUnitSquare(v, c, flags, boundary, outcodes, textured ? t : nullptr, edges);
    // Fewer than three corners means that nothing of the triangle is on the canvas, which is no
    // failure.
    if (n < 3) return true;
    ShadeColor col[cpMaxTriangleClip];
    double in[cpMaxTriangleClip];
    for (int k = 0; k < n; ++k) {
        col[k] = ShadeColor{c[k].x, c[k].y, c[k].z};
        in[k] = v[k].w;
    }
    if (pass.mode == 3) {
        const ZbMaterial material{1, textured ? image : nullptr};
        if (pass.zbShare >= 0)
            zbRecordPolygonInShare(pass.zbShare, n, v, col, edges, textured ? t : nullptr, nullptr, nullptr, &material);
        else
            zbFillPolygon(n, v, col, edges, textured ? t : nullptr, nullptr, nullptr, &material);
        return true;
    }
    // Textured polygons skip the share even when one is set, because the share call takes neither
    // image nor texture coordinates.
    if (!textured && pass.hsShare >= 0) return hsStorePolygonInShare(pass.hsShare, n, v, col);
    return hsStorePolygon(n, v, textured ? t : nullptr, col, textured ? image : nullptr, in);
}

// Colours each triangle of the list from its vertex values or from one palette index, lights it
// corner by corner when smooth lighting is on, and stores it. Empty or incomplete lists count as
// success, so a group may pass them without a check.
bool sdiShadeTriList(SdShadePass& pass, TriList* list, int colorIndex, bool useVectorRange, int colorKind,
                     const void* image, double featureAngle, bool meanOfValues) {
    if (!list || list->ntris <= 0 || !list->tris || !list->verts) return true;
    // The z-buffer's edges: with a feature angle, those between nearly
    // coplanar faces are left out and silhouettes drawn.
    const bool useAngle = pass.mode == 3 && featureAngle > 1e-6;
    // The limit is the cosine of the angle: 30 degrees gives about 0.866. Without a feature angle
    // it is not used.
    const double cosLimit = useAngle ? std::cos(featureAngle * 3.141592654 / 180.0) : 1.0;
    if (useAngle) dpMarkBackFacingTriangles(list);
    const bool smooth = sdSmoothLighting;
    // Under smooth lighting black, palette colour 1, is replaced by colour 4 for the whole list.
    if (smooth && colorIndex == 1) colorIndex = 4;
    // A list asked to colour by value but holding no values falls back to colorIndex.
    const bool byValue = colorKind == 1 && list->vertScalars;
    // Mode 1 uses flat, fully lit colours and so needs no rotated normals.
    const std::vector<Mpoint3> normals = smooth && pass.mode != 1 ? sdiViewNormals(list) : std::vector<Mpoint3>();
    const int nn = static_cast<int>(normals.size());
    for (int i = 0; i < list->ntris; ++i) {
        const TriListTriangle& tri = list->tris[i];
        ShadeVertex screen[3];
        if (!sdiTriangleOnScreen(pass, list, tri, screen)) continue;
        if (pass.mode == 1) {
            ShadeColor one;
            // The mean is taken over the three colours, not over the values: reds of 0.3, 0.6 and
            // 0.9 add up as 0.1 + 0.2 + 0.3 = 0.6. Without meanOfValues the triangle takes
            // colorIndex here, even in a list coloured by value.
            if (byValue && meanOfValues) {
                one = ShadeColor{0.0, 0.0, 0.0};
                for (int k = 0; k < 3; ++k) {
                    const ShadeColor c = sdiValueColor(-1.0, sdiValueAt(list, tri.vertex[k]), useVectorRange);
                    one.red += c.red / 3.0;
                    one.green += c.green / 3.0;
                    one.blue += c.blue / 3.0;
                }
            } else {
                one = sdiIndexColor(-1.0, colorIndex);
            }
            const ShadeColor colours[3] = {one, one, one};
            sdiStoreTriangle(pass, screen, colours, nullptr, nullptr, nullptr, tri.kind);
            continue;
        }
        bool facing = true;
        if (smooth) {
            const int f = tri.fnormal;
            // A positive view z of the face normal counts as facing the viewer. A triangle without
            // a valid face normal is taken as facing, so its vertex normals are used unturned.
            facing = f >= 0 && f < nn ? normals[static_cast<std::size_t>(f)].z > 0.0 : true;
        }
        ShadeColor colours[3];
        double intensities[3] = {1.0, 1.0, 1.0};
        Mpoint2 texture[3] = {};
        for (int k = 0; k < 3; ++k) {
            // A cosine of -1 is light falling straight onto the surface; it stays when smooth
            // lighting is off or the corner has no valid normal.
            double q = -1.0;
            if (smooth) {
                const int vn = tri.vnormal[k];
                if (vn >= 0 && vn < nn) {
                    q = sdiDot(normals[static_cast<std::size_t>(vn)], pass.light);
                    // Seen from behind, the surface is lit as if its normals pointed the other
                    // way, so both sides of an open sheet can be shaded.
                    if (!facing) q = -q;
                }
                // With ambient 0.3, q = -1 gives 0.3 + 0.7 = 1, q = -0.5 gives 0.65 and q = 0
                // leaves the ambient 0.3.
                intensities[k] = pass.ambient - (1.0 - pass.ambient) * q;
            }
            colours[k] = byValue ? sdiValueColor(q, sdiValueAt(list, tri.vertex[k]), useVectorRange)
                                 : sdiIndexColor(q, colorIndex);
            if (image && list->texCoords) texture[k] = list->texCoords[tri.vertex[k]];
        }
        // In the other modes -1 stays and sdiStoreTriangle derives the edges from the kind.
        int edgeBits = -1;
        if (pass.mode == 3) {
            edgeBits = dpiTriListEdges(list, i, 1.0, false);
            // An edge is kept when it is real and also passes the angle test: real edges 3 and
            // angle edges 6 leave 2, which is edge 1 alone.
            if (useAngle) edgeBits &= dpiTriListEdges(list, i, cosLimit, true);
        }
        if (!sdiStoreTriangle(pass, screen, colours, intensities, texture, image, tri.kind, edgeBits)) return false;
    }
    return true;
}

// Handles the kind 4 entries that sdiShadeTriList passes over, so a list holding both kinds needs
// both calls. As there, false means that a scan-line store failed.
bool sdiShadeTriListSegments(SdShadePass& pass, TriList* list, int colorIndex, SdValueColorFn valueColor) {
    if (!list || list->ntris <= 0 || !list->tris || !list->verts) return true;
    // Unlike the triangles, segments have their normals rotated whether or not smooth lighting is
    // on.
    const std::vector<Mpoint3> normals = pass.mode != 1 ? sdiViewNormals(list) : std::vector<Mpoint3>();
    const int nn = static_cast<int>(normals.size());
    for (int i = 0; i < list->ntris; ++i) {
        const TriListTriangle& tri = list->tris[i];
        if (tri.kind != 4) continue;
        if (!sdiVertexOk(list, tri.vertex[0]) || !sdiVertexOk(list, tri.vertex[1])) continue;
        ShadeVertex ends[2];
        ShadeColor colours[2];
        for (int k = 0; k < 2; ++k) {
            const Mpoint3& p = list->verts[tri.vertex[k]];
            ends[k] = sdiScreenPoint(pass, p.x, p.y, p.z);
            double c = -1.0;
            const int vn = tri.vnormal[k];
            if (vn >= 0 && vn < nn) {
                c = sdiDot(normals[static_cast<std::size_t>(vn)], pass.light);
                // A line has no back side, so a cosine of 0.6 becomes -0.6 and the segment is lit
                // alike from either direction.
                if (c > 0.0) c = -c;
            }
            // An index of -1 asks for colours by value and needs the callback; without one the
            // index goes to sdiIndexColor as it is.
            colours[k] = colorIndex == -1 && valueColor
                             ? valueColor(c, sdiValueAt(list, tri.vertex[k]), sdSmoothLighting)
                             : sdiIndexColor(c, colorIndex);
        }
        if (!sdiFinite(ends[0]) || !sdiFinite(ends[1])) continue;
        if (pass.mode == 3) {
            // The z-buffer takes canvas fractions with y upwards, so pixel row 0 becomes 1.0; the
            // two other line stores below take the pixel coordinates.
            ShadeVertex unit[2];
            for (int k = 0; k < 2; ++k)
                unit[k] = ShadeVertex{ends[k].x / pass.width, 1.0 - ends[k].y / pass.height, ends[k].z, 1.0};
            zbDrawLine(unit, colours);
            continue;
        }
        if (pass.mode == 1) {
            // The fill list holds one colour per line, so the two end colours are averaged.
            const double mean[3] = {(colours[0].red + colours[1].red) / 2.0, (colours[0].green + colours[1].green) / 2.0,
                                    (colours[0].blue + colours[1].blue) / 2.0};
            pfAddWideLine(&ends[0], &ends[1], mean, 2.0);
            continue;
        }
        if (!hsStoreLine(ends, colours, 2.0)) return false;
    }
    return true;
}

// Draws the shaded picture on the current canvas. Returns 0 when it is drawn or there is nothing
// to draw, and 1 when it was refused, stopped or failed.
int sdiShadeSurfaces() {
    int window = 0, control = -1;
    rdGetCurrentCanvas(&window, &control);
    // No window's canvas is current: nothing to draw on, and window -1
    // must not be opened to ask its size.
    if (window < 0) return 0;
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, window, control);
    // A canvas without pixels has nothing to show and nothing failed.
    if (width <= 0 || height <= 0) return 0;
    const int mode = shadingAlgorithm;
    SdShadePass pass;
    sdiSetUpPass(&pass, mode, width, height);
    bool stopped = false;
    // Pixel y runs downwards, so equal scales have opposite signs: 2 and -2 add up to 0 and pass,
    // while 2 and -1.5 leave 0.5 and are refused.
    if (std::fabs(vwView.xScale + vwView.yScale) > 10.0 * gmTolerance) {
        gnMessage(mkWarning, "x and y scale must be equal to properly process view.");
        stopped = true;
    } else {
        // The census sizes the tables before anything is stored. It is a 64-bit count; mode 1
        // takes an int, so there 3000000000 is capped at 2147483646.
        const long long count = sdiCountScenePolygons();
        if (mode == 2 || mode == 4) {
            if (count == 0) return 0;
            if (hsInitHiddenSurface(count) != 0) {
                gnMessage(mkStop, "Error: not enough memory to shade this image.");
                return 1;
            }
        } else if (mode == 3) {
            // Rows that cannot be had end the picture after their report.
            if (zbInitBuffer() != 0) return 1;
            zbSetFillStyle(2);
        } else if (mode == 1) {
            // An empty scene still finishes the (empty) list; a list that
            // cannot be made ends the picture after its report.
            if (count > 0 && pfInitPolyFill(static_cast<int>(std::min<long long>(count, 2147483646LL))) != 0) return 1;
        }
        // Groups run in the order of SdSceneGroup, and an entry without a shade function is
        // skipped.
        for (int g = 0; g < SD_GROUP_COUNT; ++g) {
            const SdSceneGroupEntry& e = sdSceneGroups[g];
            if (e.shade && !e.shade(&pass)) {
                // A store that failed has released the scan-line tables;
                // whatever else the pass holds goes with them.
                hsFreeHiddenSurface();
                pfFreePolygons();
                zbReleaseBuffer();
                if (sdHooks.releaseFlowTraces) sdHooks.releaseFlowTraces();
                return 1;
            }
        }
        if (sdSmoothLighting) dpSelectColorRamp(2);
        if (mode == 2 || mode == 4) {
            // A stop flagged in the pass differs from a false result: the group loop has run to
            // its end and the tables are still held, so they are freed here and the window is
            // asked to redraw.
            if (pass.stopped) {
                hsFreeHiddenSurface();
                rdRequestRedraw(0);
            } else if (hsProcessHiddenSurfaces() != 0) {
                pass.stopped = true;
            }
        } else if (mode == 1) {
            pfDrawPolygons();
        } else if (mode == 3) {
            // A stopped picture is given up, not drawn in part, and the
            // window's own picture is asked back, as the scan line does.
            if (pass.stopped || gnCheckAbort()) {
                zbReleaseBuffer();
                pass.stopped = true;
            } else if (zbFlushBuffer() != 0) {
                pass.stopped = true;
            }
            // Covers a stop, an abort and a flush that failed alike.
            if (pass.stopped) rdRequestRedraw(0);
        }
        stopped = pass.stopped;
    }
    // The traces are released after the back end has finished, and also when the unequal scales
    // refused the picture.
    if (sdHooks.releaseFlowTraces) sdHooks.releaseFlowTraces();
    if (stopped) return 1;
    // Reached by a completed picture alone, so the symbols are not put over one that was given up.
    if (sdHooks.gridOrientationSymbols) sdHooks.gridOrientationSymbols();
    return 0;
}

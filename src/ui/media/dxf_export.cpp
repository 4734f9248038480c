// The DXF export file, its layer and colour state and the entity writers.
#include "ui/media/dxf_export.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/map/dxf/dxf.h"
#include "toolkit/drawing/dxf_color.h"
#include "platform/system/atomic_file.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/scene/scene_extents.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"

namespace {

// The file being exported and its stream (null while no export is open).
PlatformAtomicFile exportFile;
// The stream belongs to exportFile; here it is only borrowed. The public entity writers test it
// first, because the helpers below print to it unchecked.
std::FILE* out = nullptr;
std::string lastDirectory;
std::string lastName = "filename.dxf";
std::string lastPath;
// Written with each entity by head. Opening an export does not reset it, so the last name set
// carries over into the next file.
std::string layer;
// Extrusion direction and the world-to-object rows Ax, Ay, N.
double extrusion[3] = {0.0, 0.0, 1.0};
double objectRows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Horizontal pixels per world unit, measured when the export opens; dxWriteSymbol divides by it,
// so it must stay above zero.
double pixelsPerUnit = 1.0;

// Scales v to unit length in place; a zero vector stays as it is rather than being divided by
// zero.
void normalize(double* v) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0.0)
        for (int i = 0; i < 3; ++i) v[i] /= l;
}

// Takes a snapshot of the view when an export opens. Texts and symbols written later use these
// values, so they all share one orientation and scale.
void setUpAxes() {
    // Without usable view matrices the extrusion stays the world's z axis.
    double n[3] = {0.0, 0.0, 1.0};
    if (vwView.viewMatrix && vwView.inverseViewMatrix && vwInvertViewMatrix()) {
        double origin[3] = {0.0, 0.0, 0.0};
        // A direction is found from two points: the tip and the origin are both taken back through
        // the view, and their difference drops any translation common to both.
        vwUntransformPoint(n);
        vwUntransformPoint(origin);
        for (int i = 0; i < 3; ++i) n[i] -= origin[i];
        normalize(n);
    }
    double ax[3], ay[3];
    dxComputeArbitraryAxes(n, ax, ay);
    for (int i = 0; i < 3; ++i) {
        extrusion[i] = n[i];
        objectRows[0][i] = ax[i];
        objectRows[1][i] = ay[i];
        objectRows[2][i] = n[i];
    }
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, 0, -1);
    const double worldWidth = vwView.viewWindow.xMax - vwView.viewWindow.xMin;
    // With a canvas 800 pixels wide showing 400 world units this is 2. An empty canvas or window
    // gives 1.0.
    pixelsPerUnit = (width > 0 && worldWidth > 0.0) ? width / worldWidth : 1.0;
}

// DXF is a sequence of line pairs, a group code and then its value: code 0 starts an entity and
// code 8 names its layer. The entity's other groups must follow before the next call.
void head(const char* entity) {
    std::fprintf(out, "  0\n%s\n  8\n%s\n", entity, layer.c_str());
}
// The colour is read at the moment of writing, so a change of colour has to come before this call.
void colour() { std::fprintf(out, " 62\n%d\n", dxCurrentColor); }
// The three coordinates of a DXF point lie ten codes apart: 11 gives 11, 21 and 31, and 210 gives
// 210, 220 and 230.
void xyz(int code, double x, double y, double z) {
    std::fprintf(out, "%3d\n%.6lf\n%3d\n%.6lf\n%3d\n%.6lf\n", code, x, code + 10, y, code + 20, z);
}

void line(double x1, double y1, double z1, double x2, double y2, double z2) {
    head("LINE");
    colour();
    xyz(10, x1, y1, z1);
    xyz(11, x2, y2, z2);
}

void lineWithExtrusion(double x1, double y1, double z1, double x2, double y2, double z2) {
    line(x1, y1, z1, x2, y2, z2);
    xyz(210, extrusion[0], extrusion[1], extrusion[2]);
}

// Height in pixels for a font number, which dxWriteText turns into world units; numbers not listed
// get 10.
int textHeight(std::intptr_t font) {
    switch (font) {
        case 2: case 5: case 29: case 41: case 53: case 59: return 7;
        case 4: case 28: case 40: case 52: case 58: return 5;
        case 6: case 30: case 42: case 54: case 60: return 9;
        case 7: case 31: case 43: case 55: case 61: return 11;
        case 8: case 32: case 44: case 56: case 62: return 13;
        case 9: case 33: case 45: case 57: case 63: return 15;
        default: return 10;
    }
}

}  // namespace

int dxBeginExport() {
    if (lastDirectory.empty()) ouGetStartDirectory(lastDirectory);
    std::string directory = lastDirectory, name = lastName;
    if (!ouGetSaveFileName("Enter the DXF file name:", directory, name, 20)) return 0;
    // Kept only after the dialog is accepted: cancelling leaves the earlier directory and name for
    // the next time.
    lastDirectory = directory;
    lastName = name;
    // The two are joined without a separator, so the directory has to end with its own.
    return dxiOpenExport((directory + name).c_str());
}

int dxiOpenExport(const char* path) {
    // There is one file and one stream, so an export still open is finished before another starts.
    if (out) dxEndExport();
    setUpAxes();
    if (!exportFile.open(path ? path : "")) {
        // Said aloud: a silent failure would look like an export done.
        gnMessage(mkStop, exportFile.failureText().c_str());
        return 0;
    }
    out = exportFile.file();
    lastPath = path;
    double minimum[3] = {0, 0, 0}, maximum[3] = {0, 0, 0};
    vwGetSceneExtents(minimum, maximum);
    std::fputs("  0\nSECTION\n  2\nHEADER\n  9\n$EXTMIN\n", out);
    std::fprintf(out, " 10\n%.6lf\n 20\n%.6lf\n 30\n%.6lf\n", minimum[0], minimum[1], minimum[2]);
    std::fputs("  9\n$EXTMAX\n", out);
    std::fprintf(out, " 10\n%.6lf\n 20\n%.6lf\n 30\n%.6lf\n", maximum[0], maximum[1], maximum[2]);
    std::fputs("  9\n$LUPREC\n 70\n    14\n  0\nENDSEC\n", out);
    std::fputs("  0\nSECTION\n  2\nTABLES\n  0\nENDSEC\n", out);
    std::fputs("  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n", out);
    // The ENTITIES section stays open for the writers; dxEndExport supplies its ENDSEC and the
    // closing EOF.
    std::fputs("  0\nSECTION\n  2\nENTITIES\n", out);
    return 1;
}

// Leaves dxExporting alone: the end of the scene pass or dxCancelExport clears that flag.
void dxEndExport() {
    if (!out) return;
    std::fputs("  0\nENDSEC\n  0\nEOF\n", out);
    // The stream is forgotten before its owner is committed, so the writers already see the export
    // as closed.
    out = nullptr;
    gnCommitSave(exportFile);
}

void dxCancelExport() {
    // Noted first, because dxEndExport clears the stream. With no file open the flag is still
    // cleared, but nothing is said.
    const bool wasOpen = out != nullptr;
    dxEndExport();
    dxExporting = 0;
    if (wasOpen) {
        std::string text = "The DXF export was cancelled; " + lastPath + " holds only the part of the scene drawn "
                           "before it was stopped.";
        gnMessage(mkWarning, text.c_str());
    }
}

bool dxExportOpen() { return out != nullptr; }
const std::string& dxLastExportPath() { return lastPath; }

// The caller's buffer is changed, so it must be writable: "Well #3-a" becomes "Well__3_a". Null
// leaves the current layer as it was.
void dxSetLayer(char* name) {
    if (!name) return;
    for (char* c = name; *c; ++c) {
        // The test goes byte by byte, so a two-byte UTF-8 letter turns into two underscores.
        const unsigned char u = static_cast<unsigned char>(*c);
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!keep) *c = '_';
    }
    // At most 255 characters become the layer, though the whole of the caller's string has been
    // cleaned.
    layer.assign(name, strnlen(name, 255));
}

const char* dxCurrentLayer() { return layer.c_str(); }

// Works on its own copy, so the caller's string is untouched: "A-WALL$1 new" gives "A-WALL$1_new".
// Null counts as an empty name.
void dxSetSourceLayer(const char* name) {
    layer.assign(name ? name : "", name ? strnlen(name, 255) : 0);
    for (char& c : layer) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                          u == '$' || u == '-';
        if (!keep) c = '_';
    }
    if (layer.empty()) layer = "0";
}

void dxWriteLine(double x1, double y1, double z1, double x2, double y2, double z2) {
    if (!out) return;
    line(x1, y1, z1, x2, y2, z2);
}

void dxWritePoint(double x, double y, double z) {
    if (!out) return;
    head("POINT");
    colour();
    xyz(10, x, y, z);
}

void dxWriteCircle(double x, double y, double radius) {
    if (!out) return;
    head("CIRCLE");
    colour();
    std::fprintf(out, " 10\n%.6lf\n 20\n%.6lf\n 30\n0.0\n 40\n%.6lf\n", x, y, radius);
}

void dxWriteSymbol(double x, double y, double z, int type, int size) {
    if (!out) return;
    // The halving is in whole pixels: size 9 at 2 pixels per unit gives 4 pixels, so 2.0 world
    // units.
    const double m = (size / 2) / pixelsPerUnit;
    // Takes x, y pairs and joins successive points, so a closed outline has to repeat its first
    // point: the square's five points make four lines.
    auto path = [&](std::initializer_list<double> xy) {
        const double* p = xy.begin();
        const std::size_t n = xy.size() / 2;
        for (std::size_t i = 0; i + 1 < n; ++i)
            lineWithExtrusion(p[2 * i], p[2 * i + 1], z, p[2 * i + 2], p[2 * i + 3], z);
    };
    switch (type) {
        // Types 5 to 8 share the outlines of 0 to 3; 4 and 9 are an upright and a diagonal cross.
        // Other types write nothing.
        case 0:
        case 5:
            head("CIRCLE");
            colour();
            xyz(10, x, y, z);
            std::fprintf(out, " 40\n%.6lf\n210\n0.00\n220\n0.00\n230\n1.00\n", m);
            break;
        case 1:
        case 6:
            path({x - m, y - m, x + m, y - m, x + m, y + m, x - m, y + m, x - m, y - m});
            break;
        case 2:
        case 7:
            path({x, y - m, x + m, y, x, y + m, x - m, y, x, y - m});
            break;
        case 3:
        case 8:
            path({x, y - m, x + m, y + m, x - m, y + m, x, y - m});
            break;
        case 4:
            path({x, y - m, x, y + m});
            path({x - m, y, x + m, y});
            break;
        case 9:
            path({x - m, y - m, x + m, y + m});
            path({x - m, y + m, x + m, y - m});
            break;
        default:
            break;
    }
}

void dxWriteText(const char* text, double x, double y, double z, const DisplayStyle* style) {
    if (!out || !text || !style) return;
    if (style->color != -1) drSetColor(style->color);
    double height = textHeight(style->u.text.font);
    int width = 0, canvasHeight = 0;
    rdGetWindowCanvasSize(&width, &canvasHeight, 0, -1);
    // In plan, front and side views pixels become world units: 11 pixels with 200 units shown on a
    // canvas 400 high give 5.5. Other views write a height of 0.
    if ((vwView.planView || vwView.frontView || vwView.sideView) && canvasHeight > 0)
        height *= (vwView.viewWindow.yMax - vwView.viewWindow.yMin) / canvasHeight;
    else
        height = 0.0;
    const double p[3] = {x, y, z};
    double o[3];
    // DXF places a TEXT in the object coordinates of its extrusion direction, unlike a LINE, whose
    // ends are world points. The insertion point is therefore turned through the rows for Ax, Ay
    // and N.
    for (int r = 0; r < 3; ++r) o[r] = objectRows[r][0] * p[0] + objectRows[r][1] * p[1] + objectRows[r][2] * p[2];
    head("TEXT");
    colour();
    xyz(210, extrusion[0], extrusion[1], extrusion[2]);
    xyz(10, o[0], o[1], o[2]);
    std::fprintf(out, " 40\n%.6lf\n 1\n%s\n", height, text);
}

// Starts a sequence that continues with dxWriteVertex calls and must end with dxWriteSeqend. Code
// 66 announces the vertices; flag 8 means a 3D polyline, and 1 is added when it is closed.
void dxWritePolylineHeader(int closed) {
    if (!out) return;
    head("POLYLINE");
    colour();
    std::fprintf(out, " 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n%d\n", closed ? 9 : 8);
}

void dxWriteVertex(double x, double y, double z) {
    if (!out) return;
    head("VERTEX");
    // Flag 32 marks a vertex of a 3D polyline, matching the 8 in the header.
    std::fputs(" 70\n32\n", out);
    xyz(10, x, y, z);
}

void dxWriteSeqend() {
    if (!out) return;
    head("SEQEND");
}

void dxWriteTinTriangle(const TinTriangle* t) {
    if (!out || !t || !t->corners[0] || !t->corners[1] || !t->corners[2]) return;
    head("3DFACE");
    colour();
    // A 3DFACE has four corners under codes 10 to 13; a triangle repeats its third as the fourth.
    for (int k = 0; k < 4; ++k) {
        const TinVertex* v = t->corners[k < 3 ? k : 2];
        xyz(10 + k, v->x, v->y, v->z);
    }
}

void dxWrite3DFaces(const TriList* list, int color) {
    if (!out || !list) return;
    if (color != -1) drSetColor(color);
    for (int i = 0; i < list->ntris; ++i) {
        const TriListTriangle& t = list->tris[i];
        bool valid = true;
        for (int v : t.vertex) valid = valid && v >= 0 && v < list->nverts;
        // A triangle with an index outside the vertex array is left out whole, and the others are
        // still written.
        if (!valid) continue;
        head("3DFACE");
        colour();
        for (int k = 0; k < 4; ++k) {
            const Mpoint3& p = list->verts[t.vertex[k < 3 ? k : 2]];
            xyz(10 + k, p.x, p.y, p.z);
        }
        // Kind 0 (and the negative kinds, drawn like it) shows every edge,
        // so it writes no flag that would hide one.
        int flag = 0;
        // The bits 1, 2, 4 and 8 hide the face's four edges in order. The third edge joins the
        // repeated corner to itself and the fourth closes the triangle, so 12 shows two sides, 14
        // shows the first alone and 15 none.
        if (t.kind == 1)
            flag = 12;
        else if (t.kind == 2)
            flag = 14;
        else if (t.kind >= 3)
            flag = 15;
        if (flag) std::fprintf(out, " 70\n%d\n", flag);
    }
}

void dxWriteTriListEdges(const TriList* list, int color) {
    if (!out || !list) return;
    if (color != -1) drSetColor(color);
    for (int i = 0; i < list->ntris; ++i) {
        const TriListTriangle& t = list->tris[i];
        int edges = 0;
        // Kind 0 draws three sides, kind 1 the first two, kind 2 the first and kind 3 none. Kind 4
        // is a single segment from vertex 0 to vertex 1, and other kinds write nothing.
        if (t.kind >= 0 && t.kind <= 3)
            edges = 3 - t.kind;
        else if (t.kind == 4)
            edges = 1;
        for (int e = 0; e < edges; ++e) {
            const int a = t.vertex[e], b = t.vertex[(e + 1) % 3];
            // A bad index drops this edge alone, not the triangle's other edges.
            if (a < 0 || a >= list->nverts || b < 0 || b >= list->nverts) continue;
            const Mpoint3& p = list->verts[a];
            const Mpoint3& q = list->verts[b];
            line(p.x, p.y, p.z, q.x, q.y, q.z);
        }
    }
}

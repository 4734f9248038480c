/*
 * Writes a triangle list as VERT and TRI text and reads such rows back into a list. The readers
 * start after the count lines: the caller passes the count in, and each row is one line taken
 * through nextLine. Vertices have to be read before triangles, because daReadTrilistData checks
 * its indices against list->nverts. Rows gather in local vectors and reach the list as new arrays
 * only at the end, so a failed read leaves the list's earlier arrays in place.
 */
#include "work/geology/solids/trilist_block.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/trilist.h"

namespace {

// The copy comes from malloc because the list's arrays are released with free. An empty vector
// still gets room for one element, so null can only mean that memory ran out.
template <typename T>
T* copyOut(const std::vector<T>& values) {
    auto* out = static_cast<T*>(std::malloc(sizeof(T) * (values.empty() ? 1 : values.size())));
    if (out && !values.empty()) std::memcpy(out, values.data(), sizeof(T) * values.size());
    return out;
}

// The count moves only after a successful read, so when the file ends early it still names the
// last line read.
bool nextLine(const DaBlockReader& in) {
    if (!daReadLine(*in.line, in.file)) return false;
    ++*in.lineNumber;
    return true;
}

std::string readVertices(const DaBlockReader& in, TriList* list, int n, bool ids, bool hints) {
    std::vector<Mpoint3> points;
    std::vector<std::int32_t> idValues;
    for (int i = 0; i < n; ++i) {
        if (!nextLine(in)) return "the file ends inside the vertex block.";
        Mpoint3 p{};
        DaNumberFault fault;
        double* xyz[3] = {&p.x, &p.y, &p.z};
        const char* names[3] = {"x", "y", "z"};
        for (int k = 0; k < 3; ++k)
            if (!daTakeCheckedDouble(*in.line, xyz[k], &fault)) return daNumberFaultText(fault, names[k]);
        points.push_back(p);
        if (ids) {
            int id = 0;
            if (!daTakeCheckedInt(*in.line, &id, &fault)) return daNumberFaultText(fault, "the vertex id");
            idValues.push_back(id);
        }
    }
    // Up to three arrays are made before the list is touched; if one fails, the others are freed,
    // and free accepts the null ones.
    Mpoint3* verts = copyOut(points);
    std::int32_t* vertIds = ids ? copyOut(idValues) : nullptr;
    std::int32_t* vertHints = hints ? copyOut(std::vector<std::int32_t>(points.size(), -1)) : nullptr;
    if (!verts || (ids && !vertIds) || (hints && !vertHints)) {
        std::free(verts);
        std::free(vertIds);
        std::free(vertHints);
        return "out of memory";
    }
    // Ids or hints not asked for are null here, so those of an earlier read are dropped rather
    // than left beside vertices they don't belong to.
    std::free(list->verts);
    std::free(list->vertIds);
    std::free(list->vertHints);
    list->verts = verts;
    list->vertIds = vertIds;
    list->vertHints = vertHints;
    list->nverts = n;
    return {};
}

}  // namespace

void daWriteTrilistData(std::FILE* file, const TriList* list, bool ids) {
    // A null list, or one without the array, is written as a count of 0 with no rows, so the block
    // keeps its form.
    const int nverts = list && list->verts ? list->nverts : 0;
    const int ntris = list && list->tris ? list->ntris : 0;
    std::fprintf(file, "VERT %d\n", nverts);
    for (int i = 0; i < nverts; ++i) {
        const Mpoint3& p = list->verts[i];
        // Sixteen decimals after the leading digit make 17 significant digits, enough for a double
        // to read back unchanged.
        std::fprintf(file, "  %1.16e\t%1.16e\t%1.16e", p.x, p.y, p.z);
        if (ids)
            std::fprintf(file, "\t%d\n", list->vertIds ? static_cast<int>(list->vertIds[i]) : 0);
        else
            std::fputc('\n', file);
    }
    std::fprintf(file, "TRI %d\n", ntris);
    for (int i = 0; i < ntris; ++i) {
        const TriListTriangle& t = list->tris[i];
        std::fprintf(file, "  %d\t%d\t%d\t%d\n", static_cast<int>(t.vertex[0]), static_cast<int>(t.vertex[1]),
                     static_cast<int>(t.vertex[2]), static_cast<int>(t.kind));
    }
}

std::string daiReadSVertexData(const DaBlockReader& in, TriList* list, int n) {
    return readVertices(in, list, n, false, false);
}

std::string daiReadXVertexData(const DaBlockReader& in, TriList* list, int n, bool ids) {
    return readVertices(in, list, n, ids, true);
}

std::string daReadTrilistData(const DaBlockReader& in, TriList* list, int m) {
    std::vector<TriListTriangle> triangles;
    for (int i = 0; i < m; ++i) {
        if (!nextLine(in)) return "the file ends inside the triangle block.";
        TriListTriangle t{};
        DaNumberFault fault;
        for (int k = 0; k < 3; ++k) {
            int index = 0;
            if (!daTakeCheckedInt(*in.line, &index, &fault)) return daNumberFaultText(fault, "a vertex index");
            // With 4 vertices, indices 0 to 3 pass and 4 is refused.
            if (index < 0 || index >= list->nverts)
                return "the vertex index " + std::to_string(index) + " is outside the vertex block.";
            t.vertex[k] = index;
        }
        int kind = 0;
        if (!daTakeCheckedInt(*in.line, &kind, &fault)) return daNumberFaultText(fault, "the kind");
        if (kind < 0 || kind > 4) return "the kind " + std::to_string(kind) + " is not 0 to 4.";
        t.kind = kind;
        triangles.push_back(t);
    }
    TriListTriangle* tris = copyOut(triangles);
    if (!tris) return "out of memory";
    std::free(list->tris);
    list->tris = tris;
    list->ntris = m;
    return {};
}

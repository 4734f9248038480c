#include "foundation/trilist.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/geom3d.h"
#include "foundation/hash.h"
#include "foundation/large_pages.h"
#include "foundation/messages.h"

namespace {

constexpr double kEmptyMin = 1e40;
constexpr double kEmptyMax = -1e40;

// The largest table a count asks for, held within an int.
int soiTableCount(long long count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count < 1 ? 1 : count); }

bool soiVertexOk(std::int32_t v, int nverts) { return v >= 0 && v < nverts; }

// The corners a triangle uses: two for a segment, else three.
int soiUsedCorners(const TriListTriangle& t) { return t.kind == 4 ? 2 : 3; }

// Every used corner names a vertex of the list.
bool soiTriangleOk(const TriListTriangle& t, int nverts) {
    const int corners = soiUsedCorners(t);
    for (int c = 0; c < corners; ++c)
        if (!soiVertexOk(t.vertex[c], nverts)) return false;
    return true;
}

Mpoint3 soiFaceNormal(const TriListTriangle& t, const Mpoint3* verts) {
    const Mpoint3& p0 = verts[t.vertex[0]];
    const Mpoint3& p1 = verts[t.vertex[1]];
    const Mpoint3& p2 = verts[t.vertex[2]];
    Mpoint3 cross, unit;
    gmComputeCrossProduct(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z, p2.x - p0.x, p2.y - p0.y, p2.z - p0.z, &cross);
    gmNormalizeVector(cross.x, cross.y, cross.z, &unit);
    return unit;
}

double soiDot(const Mpoint3& a, const Mpoint3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Shrinks a malloc'd array to count elements; null for none.
template <typename T>
T* soiShrink(T* array, int count) {
    if (count <= 0) {
        std::free(array);
        return nullptr;
    }
    T* shrunk = static_cast<T*>(std::realloc(array, static_cast<std::size_t>(count) * sizeof(T)));
    return shrunk ? shrunk : array;
}

template <typename T>
bool soiGrow(T** array, int capacity) {
    T* grown = static_cast<T*>(std::realloc(*array, static_cast<std::size_t>(capacity) * sizeof(T)));
    if (!grown) return false;
    *array = grown;
    return true;
}

void soiFreeChain(TriList* head) {
    while (head) {
        TriList* next = head->next;
        soFreeTriList(&head);
        head = next;
    }
}

}  // namespace

TriList* soInitTriList() {
    TriList* list = static_cast<TriList*>(std::calloc(1, sizeof(TriList)));
    if (!list) {
        gnOutOfMemory("soInitTriList");
        return nullptr;
    }
    for (int i = 0; i < 3; ++i) {
        list->bmin[i] = kEmptyMin;
        list->bmax[i] = kEmptyMax;
    }
    return list;
}

void soFreeTriList(TriList** list) {
    if (!list || !*list) return;
    TriList* l = *list;
    std::free(l->tris);
    std::free(l->triTags);
    // workVerts is an alias of verts while a set operation runs: freeing
    // both would release the same block twice.
    if (l->workVerts != l->verts) std::free(l->workVerts);
    std::free(l->verts);
    std::free(l->normals);
    std::free(l->vertIds);
    std::free(l->vertVectors);
    std::free(l->vertHints);
    std::free(l->vertScalars);
    std::free(l);
    *list = nullptr;
}

TriList* soComputeTriListBounds(TriList* list) {
    for (int i = 0; i < 3; ++i) {
        list->bmin[i] = kEmptyMin;
        list->bmax[i] = kEmptyMax;
    }
    for (int v = 0; v < list->nverts; ++v) {
        const double p[3] = {list->verts[v].x, list->verts[v].y, list->verts[v].z};
        for (int i = 0; i < 3; ++i) {
            if (p[i] < list->bmin[i]) list->bmin[i] = p[i];
            if (p[i] > list->bmax[i]) list->bmax[i] = p[i];
        }
    }
    return list;
}

int soScaleTriList(TriList* list, double sx, double sy, double sz) {
    for (int v = 0; v < list->nverts; ++v) {
        list->verts[v].x *= sx;
        list->verts[v].y *= sy;
        list->verts[v].z *= sz;
    }
    return list->nverts;
}

int soTranslateTriList(TriList* list, const double* offset) {
    for (int v = 0; v < list->nverts; ++v) {
        list->verts[v].x += offset[0];
        list->verts[v].y += offset[1];
        list->verts[v].z += offset[2];
    }
    return list->nverts;
}

Mpoint3* soAveragePartNormals(TriListTriangle* tris, const Mpoint3* verts, int ntris, int nverts, int* nnormals) {
    *nnormals = 0;
    if (ntris <= 0 || nverts <= 0 || !tris || !verts) return nullptr;

    struct Pair {
        int triangle;
        int corner;
    };
    std::vector<Mpoint3> face;
    std::vector<int> start;
    std::vector<Pair> pairs;
    HashTable* table = nullptr;
    Mpoint3* out = nullptr;
    const auto same = [](const Mpoint3& a, const Mpoint3& b) { return std::memcmp(&a, &b, sizeof(Mpoint3)) == 0; };
    // A flat surface (a 2D grid, a level plane) gives every triangle the
    // same face normal: then a vertex's smoothed normal depends only on how
    // many corners meet there, and the per-vertex corner lists and the
    // per-triangle face normals need not be kept. Equal normals may still
    // differ in the sign of a zero component; each triangle keeps which of
    // those few spellings it had, so that the face normals are looked up
    // exactly as they were computed.
    Mpoint3 common{};
    bool haveCommon = false, uniform = true, facets = false;
    std::vector<Mpoint3> spellings;
    std::vector<std::uint8_t> spellingOf;
    try {
        start.assign(static_cast<std::size_t>(nverts) + 1, 0);
        spellingOf.assign(static_cast<std::size_t>(ntris), 0);
        for (int t = 0; t < ntris; ++t) {
            const TriListTriangle& tri = tris[t];
            if (tri.kind >= 4 || !soiTriangleOk(tri, nverts)) continue;
            const Mpoint3 normal = soiFaceNormal(tri, verts);
            if (uniform && !haveCommon) {
                common = normal;
                haveCommon = true;
                spellings.push_back(normal);
            } else if (uniform && !(normal.x == common.x && normal.y == common.y && normal.z == common.z)) {
                // Lists of millions of triangles: large pages spare most
                // of the page faults of filling these.
                face.reserve(static_cast<std::size_t>(ntris));
                utAdviseLargePages(face.data(), face.capacity() * sizeof(Mpoint3));
                face.assign(static_cast<std::size_t>(ntris), common);
                for (int earlier = 0; earlier < t; ++earlier) face[earlier] = spellings[spellingOf[earlier]];
                uniform = false;
            } else if (uniform && !same(normal, spellings[spellingOf[t]])) {
                std::size_t k = 0;
                while (k < spellings.size() && !same(normal, spellings[k])) ++k;
                if (k == spellings.size()) spellings.push_back(normal);
                spellingOf[t] = static_cast<std::uint8_t>(k);
            }
            if (!uniform) face[t] = normal;
            facets |= tri.kind < 0;
            for (int c = 0; c < 3; ++c) ++start[tri.vertex[c] + 1];
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("soAveragePartNormals");
        return nullptr;
    }
    // Facets keep their face normal and a normal that is not a unit vector
    // is not smoothed with itself: those take the general path.
    const bool flat = uniform && haveCommon && !facets && std::isfinite(common.x) && std::isfinite(common.y) &&
                      std::isfinite(common.z) && soiDot(common, common) > 0.5;
    if (uniform && !flat) {
        try {
            face.assign(static_cast<std::size_t>(ntris), common);
            if (haveCommon)
                for (int t = 0; t < ntris; ++t) face[t] = spellings[spellingOf[t]];
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("soAveragePartNormals");
            return nullptr;
        }
    }
    std::vector<int> cornersAt;
    if (flat) {
        cornersAt.swap(start);
    } else {
        // For each vertex the corners of the triangles that take part in
        // normals, in triangle order.
        try {
            for (int v = 0; v < nverts; ++v) start[v + 1] += start[v];
            pairs.reserve(static_cast<std::size_t>(start[nverts]));
            utAdviseLargePages(pairs.data(), pairs.capacity() * sizeof(Pair));
            pairs.resize(static_cast<std::size_t>(start[nverts]));
            std::vector<int> fill(start.begin(), start.end() - 1);
            for (int t = 0; t < ntris; ++t) {
                const TriListTriangle& tri = tris[t];
                if (tri.kind >= 4 || !soiTriangleOk(tri, nverts)) continue;
                for (int c = 0; c < 3; ++c) pairs[fill[tri.vertex[c]]++] = {t, c};
            }
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("soAveragePartNormals");
            return nullptr;
        }
    }

    // A flat surface's smoothed normals lie within rounding of its face
    // normal, far inside the table's tolerance: the first one stored
    // answers every later query, so a small table numbers them alike.
    table = utHashTableInit(soiTableCount(flat ? 64 : 4LL * ntris));
    if (!table) return nullptr;
    out = static_cast<Mpoint3*>(std::malloc(static_cast<std::size_t>(table->capacity) * sizeof(Mpoint3)));
    if (!out) {
        utFreeHashTable(table);
        gnOutOfMemory("soAveragePartNormals");
        return nullptr;
    }
    // Neighbouring triangles mostly share their normal. The table answers
    // a query repeated straight after itself with the same index, and a
    // corner's smoothed normal depends only on its face normal among the
    // vertex's corners: both are kept for the next query instead of being
    // worked out again.
    Mpoint3 lastStored{};
    int lastIndex = -1;
    auto store = [&](const Mpoint3& n) {
        if (lastIndex >= 0 && same(n, lastStored)) return lastIndex;
        int found = 0;
        const int index = utFindOrAddNormal(table, &out, n.x, n.y, n.z, &found);
        // Points that are not finite never match in the table, not even
        // themselves.
        const bool finite = std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z);
        lastStored = n;
        lastIndex = finite ? index : -1;
        return index;
    };
    // A query the table answered without adding a value gets the same
    // answer while the table holds the same values: remembered per slot (a
    // flat surface's corner count or face normal spelling), it skips the
    // lookups of neighbours that alternate between them.
    constexpr int kRemembered = 64;
    std::vector<int> answer, answeredAt;
    if (flat) {
        answer.assign(kRemembered + spellings.size(), -1);
        answeredAt.assign(kRemembered + spellings.size(), -1);
    }
    auto storeRemembered = [&](const Mpoint3& n, std::size_t slot) {
        if (answeredAt[slot] == table->count) {
            lastStored = n;
            lastIndex = answer[slot];
            return answer[slot];
        }
        const int before = table->count;
        const int index = store(n);
        if (index >= 0 && table->count == before) {
            answer[slot] = index;
            answeredAt[slot] = before;
        }
        return index;
    };
    bool failed = false;
    if (flat) {
        // The smoothed normal of k corners: k copies of the face normal
        // summed in order and normalised, as the general path sums them.
        // Counts up to a few dozen are remembered; a larger fan sums its
        // own, no more work than its corners.
        Mpoint3 smoothedOf[kRemembered];
        bool smoothedKnown[kRemembered] = {};
        // Each vertex asks the table once, in vertex order, for the normal
        // every one of its corners takes.
        std::vector<int>& indexOf = cornersAt;
        for (int v = 0; v < nverts && !failed; ++v) {
            const int k = cornersAt[v + 1];
            if (k == 0) continue;
            Mpoint3 smoothed{};
            if (k < kRemembered && smoothedKnown[k]) {
                smoothed = smoothedOf[k];
            } else {
                Mpoint3 sum{0.0, 0.0, 0.0};
                for (int q = 0; q < k; ++q) {
                    sum.x += common.x;
                    sum.y += common.y;
                    sum.z += common.z;
                }
                gmNormalizeVector(sum.x, sum.y, sum.z, &smoothed);
                if (k < kRemembered) {
                    smoothedOf[k] = smoothed;
                    smoothedKnown[k] = true;
                }
            }
            const int index = k < kRemembered ? storeRemembered(smoothed, static_cast<std::size_t>(k)) : store(smoothed);
            if (index < 0) failed = true;
            indexOf[v + 1] = index;
        }
        for (int t = 0; t < ntris && !failed; ++t) {
            TriListTriangle& tri = tris[t];
            if (tri.kind >= 4 || !soiTriangleOk(tri, nverts)) continue;
            for (int c = 0; c < 3; ++c) tri.vnormal[c] = indexOf[tri.vertex[c] + 1];
        }
    }
    for (int v = 0; v < nverts && !failed && !flat; ++v) {
        bool smoothedKnown = false;
        Mpoint3 smoothedFace{}, smoothed{};
        for (int p = start[v + 1] - 1; p >= start[v]; --p) {
            const Pair& here = pairs[p];
            const TriListTriangle& tri = tris[here.triangle];
            Mpoint3 normal = face[here.triangle];
            if (tri.kind >= 0 && smoothedKnown && same(normal, smoothedFace)) {
                normal = smoothed;
            } else if (tri.kind >= 0) {
                smoothedFace = normal;
                // Faces that meet at less than 60 degrees are smoothed
                // together; facets (negative kinds) take no part.
                Mpoint3 sum{0.0, 0.0, 0.0};
                for (int q = start[v]; q < start[v + 1]; ++q) {
                    const int other = pairs[q].triangle;
                    if (tris[other].kind < 0 || soiDot(face[other], normal) <= 0.5) continue;
                    sum.x += face[other].x;
                    sum.y += face[other].y;
                    sum.z += face[other].z;
                }
                gmNormalizeVector(sum.x, sum.y, sum.z, &normal);
                smoothed = normal;
                smoothedKnown = true;
            }
            const int index = store(normal);
            if (index < 0) {
                failed = true;
                break;
            }
            tris[here.triangle].vnormal[here.corner] = index;
        }
    }
    for (int t = 0; t < ntris && !failed; ++t) {
        if (tris[t].kind >= 4 || !soiTriangleOk(tris[t], nverts)) continue;
        const int index = flat ? storeRemembered(spellings[spellingOf[t]], kRemembered + spellingOf[t]) : store(face[t]);
        if (index < 0) failed = true;
        tris[t].fnormal = index;
    }
    const int count = table->count;
    utFreeHashTable(table);
    if (failed) {
        std::free(out);
        gnOutOfMemory("soAveragePartNormals");
        return nullptr;
    }
    *nnormals = count;
    return soiShrink(out, count);
}

double* soComputeTriListCentroid(double* centroid, TriList* list) {
    soComputeTriListBounds(list);
    std::free(list->normals);
    list->normals = soAveragePartNormals(list->tris, list->verts, list->ntris, list->nverts, &list->nnormals);
    double sum[3] = {0.0, 0.0, 0.0};
    for (int v = 0; v < list->nverts; ++v) {
        sum[0] += list->verts[v].x;
        sum[1] += list->verts[v].y;
        sum[2] += list->verts[v].z;
    }
    for (int i = 0; i < 3; ++i) centroid[i] = list->nverts > 0 ? sum[i] / list->nverts : 0.0;
    return centroid;
}

TriList* prCombineTriangleLists(TriList* head) {
    if (!head || !head->next) return head;

    long long triangles = 0, vertices = 0, normalCount = 0;
    double lo[3] = {1e37, 1e37, 1e37}, hi[3] = {-1e37, -1e37, -1e37};
    for (const TriList* l = head; l; l = l->next) {
        triangles += l->ntris;
        vertices += l->nverts;
        normalCount += l->nnormals;
        for (int i = 0; i < 3; ++i) {
            if (l->bmin[i] < lo[i]) lo[i] = l->bmin[i];
            if (l->bmax[i] > hi[i]) hi[i] = l->bmax[i];
        }
    }
    if (triangles <= 0 || vertices <= 0) {
        soiFreeChain(head);
        return nullptr;
    }

    TriList* result = nullptr;
    HashTable* points = nullptr;
    HashTable* normals = nullptr;
    bool failed = triangles > INT_MAX;
    if (!failed) {
        result = soInitTriList();
        points = utHashTableInit(soiTableCount(vertices));
        if (normalCount > 0) normals = utHashTableInit(soiTableCount(normalCount));
        failed = !result || !points || (normalCount > 0 && !normals);
    }
    int capacity = points ? points->capacity : 0;
    if (!failed) {
        result->tris = static_cast<TriListTriangle*>(std::calloc(static_cast<std::size_t>(triangles),
                                                                  sizeof(TriListTriangle)));
        result->verts = static_cast<Mpoint3*>(std::malloc(static_cast<std::size_t>(capacity) * sizeof(Mpoint3)));
        if (normals)
            result->normals =
                static_cast<Mpoint3*>(std::malloc(static_cast<std::size_t>(normals->capacity) * sizeof(Mpoint3)));
        if (head->vertIds) result->vertIds = static_cast<std::int32_t*>(std::calloc(capacity, sizeof(std::int32_t)));
        if (head->vertScalars) result->vertScalars = static_cast<double*>(std::calloc(capacity, sizeof(double)));
        if (head->vertVectors) result->vertVectors = static_cast<Mpoint3*>(std::calloc(capacity, sizeof(Mpoint3)));
        failed = !result->tris || !result->verts || (normals && !result->normals) ||
                 (head->vertIds && !result->vertIds) || (head->vertScalars && !result->vertScalars) ||
                 (head->vertVectors && !result->vertVectors);
    }

    const double range[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    int emitted = 0;
    TriList* list = head;
    while (list && !failed) {
        for (int t = 0; t < list->ntris && !failed; ++t) {
            const TriListTriangle& src = list->tris[t];
            // A triangle naming a vertex its list does not have is dropped.
            if (!soiTriangleOk(src, list->nverts)) continue;
            TriListTriangle& dst = result->tris[emitted];
            const int corners = soiUsedCorners(src);
            for (int c = 0; c < corners && !failed; ++c) {
                const Mpoint3& p = list->verts[src.vertex[c]];
                int found = 0;
                const int k = utFindOrAddMpoint3(points, &result->verts, p.x, p.y, p.z, range[0], range[1], range[2],
                                                 lo[0], lo[1], lo[2], &found);
                if (k < 0) {
                    failed = true;
                    break;
                }
                if (points->capacity != capacity) {
                    capacity = points->capacity;
                    failed = (result->vertIds && !soiGrow(&result->vertIds, capacity)) ||
                             (result->vertScalars && !soiGrow(&result->vertScalars, capacity)) ||
                             (result->vertVectors && !soiGrow(&result->vertVectors, capacity));
                    if (failed) break;
                }
                if (!found) {
                    const int v = src.vertex[c];
                    if (result->vertIds) result->vertIds[k] = list->vertIds ? list->vertIds[v] : 0;
                    if (result->vertScalars) result->vertScalars[k] = list->vertScalars ? list->vertScalars[v] : 0.0;
                    if (result->vertVectors)
                        result->vertVectors[k] = list->vertVectors ? list->vertVectors[v] : Mpoint3{0.0, 0.0, 0.0};
                }
                dst.vertex[c] = k;
            }
            if (failed) break;
            if (corners == 2) dst.vertex[2] = dst.vertex[0];
            if (normals && list->normals) {
                std::int32_t* slots[4] = {&dst.vnormal[0], &dst.vnormal[1], &dst.vnormal[2], &dst.fnormal};
                const std::int32_t from[4] = {src.vnormal[0], src.vnormal[1], src.vnormal[2], src.fnormal};
                for (int s = 0; s < 4; ++s) {
                    if (from[s] < 0 || from[s] >= list->nnormals) continue;
                    const Mpoint3& n = list->normals[from[s]];
                    int found = 0;
                    const int k = utFindOrAddNormal(normals, &result->normals, n.x, n.y, n.z, &found);
                    if (k < 0) {
                        failed = true;
                        break;
                    }
                    *slots[s] = k;
                }
            }
            dst.kind = src.kind;
            ++emitted;
        }
        TriList* next = list->next;
        soFreeTriList(&list);
        list = next;
    }
    soiFreeChain(list);
    const int vertexCount = points ? points->count : 0;
    const int normalsStored = normals ? normals->count : 0;
    if (points) utFreeHashTable(points);
    if (normals) utFreeHashTable(normals);
    if (failed) {
        soFreeTriList(&result);
        gnOutOfMemory("prCombineTriangleLists");
        return nullptr;
    }
    result->ntris = emitted;
    result->nverts = vertexCount;
    result->nnormals = normalsStored;
    result->verts = soiShrink(result->verts, vertexCount);
    result->normals = soiShrink(result->normals, normalsStored);
    if (result->vertIds) result->vertIds = soiShrink(result->vertIds, vertexCount);
    if (result->vertScalars) result->vertScalars = soiShrink(result->vertScalars, vertexCount);
    if (result->vertVectors) result->vertVectors = soiShrink(result->vertVectors, vertexCount);
    for (int i = 0; i < 3; ++i) {
        result->bmin[i] = lo[i];
        result->bmax[i] = hi[i];
    }
    return result;
}

// Values carried from the data sets onto what is drawn: a step of a
// cell-centred 200 x 200 x 250 grid (ten million cells) loaded onto its
// nodes, and a cross section of 100,000 vertices mapped through a
// tetrahedral mesh of a million elements.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/files/temp_directory.h"
#include "data/common/pool.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"

namespace {

// The scratch files of the data sets go to a folder of the run's own.
class ScratchFolder {
public:
    // Registers the folder as the only candidate, then drops any folder remembered from before, so
    // that the next scratch file is placed by the new list.
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset and falls back to /tmp.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zuv-bench-XXXXXX";
        // mkdtemp overwrites the X's in place, so it needs a writable buffer; the string's range
        // leaves out the terminator, which is added by hand.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) dir_ = buffer.data();
        candidates_ = {dir_};
        daiSetTempDirectoryCandidates(&candidates_);
        daiForgetTempDirectory();
    }
    ~ScratchFolder() {
        // The list was handed over by address, so it is withdrawn before candidates_ is destroyed.
        daiSetTempDirectoryCandidates(nullptr);
        daiForgetTempDirectory();
        std::error_code ignored;
        // Nothing is removed if no folder was made, and the error_code overload reports a failed
        // removal without throwing from the destructor.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::string dir_;
    std::vector<std::string> candidates_;
};

// A one-step scalar data set of the values, written to its scratch file.
DataSet* oneStep(DataSetList* list, const std::vector<float>& values, int objectKind) {
    DataSet* d = fnNewFunction(list);
    if (!d) return nullptr;
    d->name = "head";
    std::FILE* f = fnInitializeBinaryFile(3000, objectKind, d->fileName.c_str());
    if (!f) return nullptr;
    const int n = static_cast<int>(values.size());
    fnWriteScalarInfoToBinaryFile(n, n, 0, "head", f);
    DataSetTimeStep* t = fniNewFunctionTimeStep(d);
    // The range is set, not computed: it holds for values between 0 and 1, as the caller's random
    // numbers are.
    t->min = 0.0;
    t->max = 1.0;
    d->min = 0.0;
    d->max = 1.0;
    // The step keeps its offset in the file, by which its values are found again.
    t->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, n, nullptr, values.data(), 0.0, f);
    // Closed before anyone loads the step, so that no values are still in the stream's buffer.
    std::fclose(f);
    d->activeTimeStep = t;
    return d;
}

void BM_LoadCellCentredGridStep(benchmark::State& state) {
    constexpr int nx = 200, ny = 200, nz = 250;
    // Declared first and so destroyed last: the folder is still there when the data sets are
    // deleted below.
    ScratchFolder scratch;
    // Starts from an empty header, so no state from an earlier use of the global grid carries
    // over.
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    GridCreationParams p{};
    p.lengthX = 1000, p.lengthY = 1000, p.lengthZ = 100;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = nx, p.numCellsY = ny, p.numCellsZ = nz;
    if (!fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false)) {
        state.SkipWithError("the grid could not be built");
        return;
    }
    std::vector<float> values(static_cast<std::size_t>(nx) * ny * nz);
    // The fixed seed gives every run the same values.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (float& v : values) v = value(random);
    gd3DGrid.scalarDataSets.active = oneStep(&gd3DGrid.scalarDataSets, values, dok3DGrid);
    // The values are on file by now; clear() alone would keep the 40 MB allocated during the
    // timing.
    values.clear();
    values.shrink_to_fit();
    for (auto _ : state) noLoad3DGridScalarValues();
    state.SetItemsProcessed(state.iterations() * nx * ny * nz);
    // The data sets hang on gd3DGrid, so they are deleted before the grid's storage is released.
    fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}
BENCHMARK(BM_LoadCellCentredGridStep)->Unit(benchmark::kMillisecond)->Iterations(3);

// A block of n x n x n cubes, each cut into six tetrahedra around its main
// diagonal, over nodes holding x + y + z.
class TetBlock {
public:
    // The vectors are sized once and then linked by address: me3DMesh, the next pointers and the
    // corner tables all point into them. They must not grow afterwards, and the block must outlive
    // each use of the mesh.
    explicit TetBlock(int n) : n_(n) {
        const int side = n + 1;
        nodes_.resize(static_cast<std::size_t>(side) * side * side);
        for (int k = 0; k < side; ++k)
            for (int j = 0; j < side; ++j)
                for (int i = 0; i < side; ++i) {
                    MeshNode& m = nodes_[index(i, j, k)];
                    m = MeshNode{};
                    // Ids start at 1, one above the index in the vector.
                    m.id = static_cast<std::int32_t>(index(i, j, k)) + 1;
                    m.x = i, m.y = j, m.z = k;
                    m.value = static_cast<float>(i + j + k);
                }
        // Each node links to the one before it, so the list runs from the highest id down to 1 and
        // the first node ends it with null.
        MeshNode* previous = nullptr;
        for (MeshNode& m : nodes_) {
            m.next = previous;
            previous = &m;
        }
        me3DMesh.nodes.first = previous;
        me3DMesh.nodes.maxId = static_cast<std::int32_t>(nodes_.size());
        // The six tetrahedra of a cube share its diagonal 0-6.
        static const int kTets[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                        {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
        // Offsets of the corners from the cube's lowest one: 0 is (0,0,0) and 6 is (1,1,1). The
        // other six form the ring 1-2-3-7-4-5 along the cube's edges, and each tetrahedron takes
        // one edge of that ring with the diagonal.
        static const int kCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        const std::size_t count = static_cast<std::size_t>(n) * n * n * 6;
        elements_.resize(count);
        // One array holds the corners of all elements, four slots each: element index 2 uses slots
        // 8 to 11.
        corners_.resize(count * 4);
        std::size_t e = 0;
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    for (const auto& tet : kTets) {
                        Element& el = elements_[e];
                        el = Element{};
                        el.id = static_cast<std::int32_t>(e) + 1;
                        el.nodeCount = 4;
                        el.nodes = &corners_[e * 4];
                        for (int c = 0; c < 4; ++c) {
                            const int* d = kCorner[tet[c]];
                            el.nodes[c] = &nodes_[index(i + d[0], j + d[1], k + d[2])];
                        }
                        // Linked backwards like the nodes, so the list's head is the last element.
                        el.next = e > 0 ? &elements_[e - 1] : nullptr;
                        ++e;
                    }
        me3DMesh.elements.first = &elements_.back();
        me3DMesh.elements.count = static_cast<std::int32_t>(count);
        me3DMesh.elements.maxId = static_cast<std::int32_t>(count);
    }
    // Clears the global mesh before the vectors it points into are destroyed. Data sets on its
    // node list have to be deleted earlier, as the assignment only drops the pointers.
    ~TetBlock() { me3DMesh = Mesh{}; }
    // A copy would still leave me3DMesh pointing into the first block, and destroying either one
    // would clear the mesh for both.
    TetBlock(const TetBlock&) = delete;
    TetBlock& operator=(const TetBlock&) = delete;

    const Element& element(std::size_t e) const { return elements_[e]; }
    std::size_t elementCount() const { return elements_.size(); }

private:
    std::size_t index(int i, int j, int k) const {
        // i runs fastest, then j, then k. With 56 nodes a side, (1, 2, 3) gives (3 * 56 + 2) * 56
        // + 1 = 9521.
        const std::size_t side = static_cast<std::size_t>(n_) + 1;
        return (static_cast<std::size_t>(k) * side + static_cast<std::size_t>(j)) * side + static_cast<std::size_t>(i);
    }
    int n_;
    std::vector<MeshNode> nodes_;
    std::vector<Element> elements_;
    std::vector<MeshNode*> corners_;
};

void BM_MapSectionThroughTetMesh(benchmark::State& state) {
    constexpr int kVertices = 100000;
    ScratchFolder scratch;
    TetBlock block(55);  // 998,250 tetrahedra
    fnNewFunction(&me3DMesh.nodes.scalarDataSets);
    // Each section vertex lies at the centroid of a face of its element.
    XSection* s = xsNewXSection();
    s->kind = 1;
    s->layers = xsNewXLayer(nullptr);
    TriList* list = soInitTriList();
    list->nverts = kVertices;
    list->verts = static_cast<Mpoint3*>(std::calloc(kVertices, sizeof(Mpoint3)));
    list->vertIds = static_cast<std::int32_t*>(std::calloc(kVertices, sizeof(std::int32_t)));
    list->vertHints = static_cast<std::int32_t*>(std::calloc(kVertices, sizeof(std::int32_t)));
    s->layers->trilist = list;
    // A cut meets its elements one after another: two vertices on two faces
    // of each element of a slab through the middle of the block.
    const std::size_t first = block.elementCount() / 2;
    for (int v = 0; v < kVertices; ++v) {
        const Element& e = block.element(first + static_cast<std::size_t>(v / 2));
        // Even vertices take the face of nodes 0, 1, 3 and odd ones that of nodes 1, 2, 3: two
        // different faces of one element.
        const int f = v % 2;
        const MeshNode* a = e.nodes[f];
        const MeshNode* b = e.nodes[f + 1];
        const MeshNode* c = e.nodes[3];
        // In the tetrahedron 0, 1, 2, 6 of a cube at the origin, the even vertex averages (0,0,0),
        // (1,0,0) and (1,1,1) to (2/3, 1/3, 1/3).
        list->verts[v] = Mpoint3{(a->x + b->x + c->x) / 3, (a->y + b->y + c->y) / 3, (a->z + b->z + c->z) / 3};
        // Holds the id of the element the vertex lies on, not a number of the vertex: vertices 0
        // and 1 both get 499126.
        list->vertIds[v] = e.id;
    }
    for (auto _ : state) {
        // Resetting 100,000 hints is kept out of the measured time.
        state.PauseTiming();
        // Every run finds its faces afresh.
        for (int v = 0; v < kVertices; ++v) list->vertHints[v] = -1;
        state.ResumeTiming();
        fnMapFunctionToMeshXSections();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
    // Section and data set go while the block still stands; its destructor then clears me3DMesh,
    // and the scratch folder goes last.
    xsDeleteAllXSections();
    fnDeleteAllFunctions(&me3DMesh.nodes.scalarDataSets);
}
BENCHMARK(BM_MapSectionThroughTetMesh)->Unit(benchmark::kMillisecond);

}  // namespace

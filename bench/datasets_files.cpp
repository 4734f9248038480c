// Saving and reading back a 2D mesh of 1,000,000 nodes with 10 scalar
// steps, as DATASET text and as version-3000 binary.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/dataset_export.h"
#include "data/files/dataset_files.h"
#include "data/files/temp_directory.h"
#include "data/mesh/mesh.h"

namespace {

constexpr int kNodes = 1000000;
// Ten steps of a million floats come to 40 MB of raw values for each timed write or read.
constexpr int kSteps = 10;

// The lists claim a million ids while a single node is linked, so the benchmarks hold no million
// node records; the values are counted by kNodes, not by walking the list.
struct Mesh {
    NodeList nodes = {};
    ElementList elements = {};
    MeshNode node = {};
    std::string dir;
    std::vector<std::string> candidates;
    Mesh() {
        char pattern[] = "/tmp/zuv-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : "/tmp";
        candidates = {dir};
        daiSetTempDirectoryCandidates(&candidates);
        nodes.maxId = kNodes;
        nodes.count = 1;
        nodes.first = &node;
        elements.maxId = kNodes;
        // Both hooks look the mesh up through mesh() at the moment they are called. They must not
        // run before this constructor returns, since that would re-enter the initialisation of the
        // static there.
        fnObjectHooks.meshNodeList = [](int) { return &mesh().nodes; };
        fnObjectHooks.meshElementList = [](int) { return &mesh().elements; };
        DataSet* d = fnNewFunction(&nodes.scalarDataSets);
        d->name = "heads";
        std::FILE* f = fnInitializeBinaryFile(3000, dok2DMesh, d->fileName.c_str());
        fnWriteScalarInfoToBinaryFile(kNodes, kNodes, 0, "heads", f);
        std::vector<float> values(kNodes);
        for (int s = 0; s < kSteps; ++s) {
            // The value tells node and step apart: index 2000 in step 3 holds 2.0 + 3 = 5.0.
            for (int i = 0; i < kNodes; ++i) values[i] = static_cast<float>(i) * 0.001f + static_cast<float>(s);
            DataSetTimeStep* t = fniNewFunctionTimeStep(d);
            t->time = s;
            t->fileOffset = fnWriteScalarTimeStepToBinaryFile(kNodes, 0, nullptr, values.data(), s, f);
        }
        // Closing flushes the buffered steps, so the file is complete before a benchmark reads
        // from it.
        std::fclose(f);
        // Sorted first, so that the active step taken next is the head of the ordered list.
        fnSortFunctionTimeSteps(d);
        d->activeTimeStep = d->timeSteps;
        nodes.scalarDataSets.active = d;
    }
    static Mesh& mesh() {
        static Mesh m;
        return m;
    }
    // Drops what a read made, keeping the first data set.
    void dropRead() {
        // Deletes the second entry until the first stands alone, which relies on a read adding its
        // data sets behind "heads". An empty list is left as it is.
        while (nodes.scalarDataSets.first && nodes.scalarDataSets.first->next) {
            DataSet* d = nodes.scalarDataSets.first->next;
            fnDeleteFunction(&nodes.scalarDataSets, &d);
        }
        // The active data set may have been one of those just deleted.
        nodes.scalarDataSets.active = nodes.scalarDataSets.first;
    }
};

void write(benchmark::State& state, bool binary) {
    // Taken before the loop, so building the mesh on first use is not timed.
    Mesh& m = Mesh::mesh();
    const std::string path = m.dir + (binary ? "/out.bin" : "/out.dat");
    for (auto _ : state) {
        if (binary)
            fnWriteObjectFunctionsToBinaryFile(path.c_str(), dok2DMesh, dskScalar);
        else
            fnWriteObjectFunctionsToAsciiFile(path.c_str(), dok2DMesh, dskScalar);
    }
}

void read(benchmark::State& state, bool binary) {
    Mesh& m = Mesh::mesh();
    // Named apart from the files of write(), so a read benchmark can run alone or in any order.
    const std::string path = m.dir + (binary ? "/in.bin" : "/in.dat");
    if (binary)
        fnWriteObjectFunctionsToBinaryFile(path.c_str(), dok2DMesh, dskScalar);
    else
        fnWriteObjectFunctionsToAsciiFile(path.c_str(), dok2DMesh, dskScalar);
    for (auto _ : state) {
        daReadDataSetFile(path.c_str());
        // Without the untimed clean-up, each read would leave its data set behind and the next
        // would start from a longer list.
        state.PauseTiming();
        m.dropRead();
        state.ResumeTiming();
    }
}

void BM_DatasetTextWrite(benchmark::State& state) { write(state, false); }
void BM_DatasetTextRead(benchmark::State& state) { read(state, false); }
void BM_DatasetBinaryWrite(benchmark::State& state) { write(state, true); }
void BM_DatasetBinaryRead(benchmark::State& state) { read(state, true); }

BENCHMARK(BM_DatasetTextWrite)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DatasetTextRead)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DatasetBinaryWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DatasetBinaryRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

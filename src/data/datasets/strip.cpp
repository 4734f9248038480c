// Copies of a mesh node list's data sets that keep only the nodes not
// marked for leaving out: what a conversion of the mesh into a TIN or a
// scatter set takes with it.
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/open_file.h"
#include "data/datasets/values.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"

namespace {

// noFile picks the message for a scratch file that could not be opened or given its header;
// otherwise a source step could not be read. It just reports: the caller decides whether to go on.
void noiStop(bool vector, bool noFile, const std::string& name) {
    std::string text;
    if (vector) {
        text = noFile ? gnFormatText("File pointer not initialized for compressed function %s.", name.c_str())
                      : gnFormatText("Error:  vector data not compressed for function %s.", name.c_str());
    } else {
        text = noFile ? gnFormatText("File pointer not initialized for stripped function %s.", name.c_str())
                      : gnFormatText("Error:  scalar data not stripped for function %s.", name.c_str());
    }
    gnMessage(mkStop, text.c_str());
}

// One list (scalar or vector) of the source into the result's.
void noiStripList(DataSetList* to, const DataSetList& from, const NodeList& nodes, int kept, int objectKind,
                  bool vector) {
    // Floats per node: a vector's three components lie side by side in the value arrays.
    const int width = vector ? 3 : 1;
    for (DataSet* source = from.first; source; source = source->next) {
        DataSet* copy = fnNewFunction(to);
        // Copies made so far stay in the list; the remaining data sets are left out.
        if (!copy) return;
        // Active and mapped are matched by identity, because the result has to point at its own
        // copies and not into the source's list.
        if (from.active == source) to->active = copy;
        if (from.mapped == source) to->mapped = copy;
        copy->name = source->name;
        // The copy's file is always a new scratch file: it goes with the copy
        // whoever owned the source's file.
        copy->deleteFile = 1;
        copy->vecType = source->vecType;
        // Ranges are carried over from the source, here and for each step, and are not recomputed,
        // so they can be wider than the values of the kept nodes.
        copy->max = source->max;
        copy->min = source->min;
        // Declared inside the loop so that the file is closed at the end of each pass, also when
        // continue leaves it early.
        FnOpenFile file;
        file.f = fnInitializeBinaryFile(3000, objectKind, copy->fileName.c_str());
        const bool header =
            file.f && (vector ? fnWriteVectorInfoToBinaryFile(kept, kept, 0, source->vecType, source->name.c_str(),
                                                              file.f)
                              : fnWriteScalarInfoToBinaryFile(kept, kept, 0, source->name.c_str(), file.f)) != 0;
        if (!header) {
            noiStop(vector, true, source->name);
            // The copy stays in the list without time steps, and the next data set is still tried.
            continue;
        }
        std::vector<float> values, keptValues;
        std::vector<std::uint8_t> flags, keptFlags;
        // Steps are pushed at the head: walk the source's and sort at the end.
        for (const DataSetTimeStep* s = source->timeSteps; s; s = s->next) {
            // The source is read at its full size, maxId values, because it is indexed by node id
            // and not by position in the node list.
            const bool ok = vector ? fnGetVectorDataFromBinaryFile(source->fileName.c_str(), s->fileOffset,
                                                                   nodes.maxId, nodes.maxId, values, flags)
                                   : fnGetScalarDataFromBinaryFile(source->fileName.c_str(), s->fileOffset,
                                                                   nodes.maxId, nodes.maxId, values, flags);
            if (!ok) {
                noiStop(vector, false, source->name);
                // Gives up on this data set's remaining steps; those already written are kept and
                // sorted below.
                break;
            }
            keptValues.clear();
            keptFlags.clear();
            for (const MeshNode* n = nodes.first; n; n = n->next) {
                if (n->mark != 0) continue;
                // Ids start at 1. An id outside the range gets zeros and a 0 flag instead of being
                // skipped, so the arrays still hold the kept entries announced in the header.
                const bool inRange = n->id >= 1 && n->id <= nodes.maxId;
                const std::size_t at = inRange ? static_cast<std::size_t>(n->id - 1) : 0;
                // For vectors, id 5 gives at = 4 and copies values 12, 13 and 14. With ids 1 to 4
                // listed in order and 2 marked, the value of id 3 becomes the second one written.
                for (int a = 0; a < width; ++a) keptValues.push_back(inRange ? values[at * width + a] : 0.0f);
                if (!flags.empty()) keptFlags.push_back(inRange ? flags[at] : 0);
            }
            // Created after the read has succeeded, so a failed read leaves no empty step behind.
            DataSetTimeStep* step = fniNewFunctionTimeStep(copy);
            if (!step) break;
            if (source->activeTimeStep == s) copy->activeTimeStep = step;
            step->time = s->time;
            step->max = s->max;
            step->min = s->min;
            // A source step without flags is written without flags too, which the null pointer
            // tells the writer.
            const std::uint8_t* f = keptFlags.empty() ? nullptr : keptFlags.data();
            step->fileOffset =
                vector ? fnWriteVectorTimeStepToBinaryFile(kept, kept, f, keptValues.data(), s->time, file.f)
                       : fnWriteScalarTimeStepToBinaryFile(kept, kept, f, keptValues.data(), s->time, file.f);
        }
        fnSortFunctionTimeSteps(copy);
    }
}

}  // namespace

NodeList* noStripNodelistFunctions(NodeList* result, NodeList* nodes, int module) {
    // Brought up to date before copying, since the copies are made from the data sets as they
    // stand.
    if (nodes->elevationStale) {
        noBuildNodeElevationFunction(nodes, module);
        nodes->elevationStale = 0;
    }
    // Counted beforehand because each file header needs the number. The marks must not change
    // until the lists are copied, or the arrays would no longer match it.
    int kept = 0;
    for (const MeshNode* n = nodes->first; n; n = n->next)
        if (n->mark == 0) ++kept;
    const int objectKind = module == 9 ? dok3DMesh : dok2DMesh;
    // Has to come before the lists are filled, as the copies are added to an initialised result.
    noInitNodeList(result);
    result->elevationStale = nodes->elevationStale;
    result->dataSetsCurrent = nodes->dataSetsCurrent;
    result->elevationsEdited = nodes->elevationsEdited;
    noiStripList(&result->scalarDataSets, nodes->scalarDataSets, *nodes, kept, objectKind, false);
    noiStripList(&result->vectorDataSets, nodes->vectorDataSets, *nodes, kept, objectKind, true);
    // The chain is the source's own, so walking it still meets the marked nodes, while count and
    // maxId describe the kept ones.
    result->first = nodes->first;
    result->count = kept;
    result->maxId = kept;
    return result;
}

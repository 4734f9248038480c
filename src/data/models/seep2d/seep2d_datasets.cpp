// Reading the SEEP2D solution blocks of data set files, the pairing of
// their data sets and the total flow rate.
#include "data/models/seep2d/seep2d_datasets.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/dataset_objects.h"
#include "data/files/card_file.h"
#include "data/files/dataset_files.h"
#include "data/files/dataset_making.h"
#include "data/mesh/mesh.h"
#include "data/models/seep2d/seep2d_model.h"
#include "data/datasets/datum_active.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

constexpr int k2DMeshModule = 6;

bool spiIsFlowrateName(const std::string& name) { return name.find("flowrate") != std::string::npos; }

// The object the solution data sets are made on: the 2D mesh's node ids,
// held in the SEEP2D list the name selects.
FnDataSetObject spiSolutionObject(DataSetList* list) {
    FnDataSetObject o = fnDataSetObjectOfKind(dok2DMesh);
    o.kind = dok2DMesh;
    o.module = k2DMeshModule;
    o.scalars = list;
    o.vectors = nullptr;
    o.dataChanged = nullptr;
    o.id = 0;
    return o;
}

// The value count (the 2D mesh's largest node id) and the cell count (its
// largest element id); both 0 without a mesh.
void spiMeshCounts(int* valueCount, int* cellCount) {
    const FnDataSetObject mesh = fnDataSetObjectOfKind(dok2DMesh);
    *valueCount = mesh.exists() ? mesh.valueCount : 0;
    *cellCount = mesh.exists() ? mesh.cellCount : 0;
}

DataSetList* spiListOfName(const std::string& name) {
    return spiIsFlowrateName(name) ? &seep2dModel.flowrateDataSets : &seep2dModel.flowDataSets;
}

void spiStop(const std::string& text) {
    tkBeep();
    gnMessage(mkStop, text.c_str());
}

void spiPairActiveDataSets() {
    DataSet* rate = seep2dModel.flowrateDataSets.active;
    DataSet* flow = seep2dModel.flowDataSets.active;
    if (!rate || !flow || rate->pairedDataSet || flow->pairedDataSet) return;
    rate->pairedDataSet = flow;
    flow->pairedDataSet = rate;
}

// A block that ended well and was a flow-rate block gives the total flow
// rate. A block that stopped on an error leaves no data set, so its partial
// sum is not taken either.
void spiFinishBlock(bool error, const std::string& lastName, double positiveSum) {
    spiPairActiveDataSets();
    if (!error && spiIsFlowrateName(lastName)) seep2dModel.totalFlowrate = positiveSum;
}

// The file a binary data set reads its values from: a relative path is
// taken in the file dialogs' folder, an absolute one as it is.
std::string spiBinaryDataSetPath(const char* path) {
    const std::string given = path ? path : "";
    if (std::filesystem::path(given).is_absolute()) return given;
    std::string directory;
    ouGetStartDirectory(directory);
    if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') directory += '/';
    return directory + given;
}

// Moves the caller's progress bar on every twentieth of the file; false
// once the user pressed Escape (the bar has then ended).
class SpiProgress {
public:
    SpiProgress(std::FILE* file, bool shown, std::string title)
        : file_(file), shown_(shown), title_(std::move(title)), size_(shown ? daGetFileSize(file) : 0) {}
    bool offer() {
        if (!shown_ || size_ <= 0) return true;
        double fraction = 0.0;
        daGetFileFraction(file_, size_, &fraction);
        if (fraction < next_) return true;
        next_ = (static_cast<int>(fraction / 0.05) + 1) * 0.05;
        if (gnProgress(fraction, title_.c_str(), 1)) return true;
        shown_ = false;
        return false;
    }

private:
    std::FILE* file_;
    bool shown_;
    std::string title_;
    long size_;
    double next_ = 0.05;
};

}  // namespace

bool spReadSeep2DAsciiScalarFile(std::FILE* file, const char* path, bool showProgress, int* lineCounter) {
    const char* const self = "spReadSeep2DAsciiScalarFile";
    const std::string where = path ? path : "";
    int localLine = 0;
    int& lineNo = lineCounter ? *lineCounter : localLine;
    // A line buffer that cannot be had is an error, not a quiet success.
    std::unique_ptr<DaLine> lineBuffer;
    try {
        lineBuffer = std::make_unique<DaLine>(self);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(self);
        return true;
    }
    DaLine& line = *lineBuffer;
    SpiProgress progress(file, showProgress, gnFormatText("Reading Ascii Dataset File (%s)", where.c_str()));

    int valueCount = 0, cellCount = 0;
    spiMeshCounts(&valueCount, &cellCount);
    DaDataSetMaker maker;
    DataSetList* list = nullptr;
    std::string name, lastName;
    bool error = false, ended = false;
    double positiveSum = 0.0;
    std::vector<float> values;
    const std::vector<std::uint8_t> noFlags;
    DaNumberFault fault;
    std::string token;
    while (!error && !ended && daReadLine(line, file)) {
        ++lineNo;
        if (!daGetToken(line, token)) continue;
        if (token == "ND" || token == "nd") {
            int n = 0;
            if (!daTakeCheckedInt(line, &n, &fault)) n = 0;
            if (n < 1) {
                tkBeep();
                gnMessage(mkWarning, gnFormatText("Number of Data points (ND) not defined on line %d of %s.", lineNo,
                                                  where.c_str())
                                         .c_str());
                error = true;
            } else if (n != valueCount) {
                tkBeep();
                gnMessage(mkWarning, gnFormatText("%s is not compatible with corresponding object.  Number of data "
                                                  "values is not correct on line %d.",
                                                  where.c_str(), lineNo)
                                         .c_str());
                error = true;
            }
        } else if (token == "NAME" || token == "name") {
            std::string n;
            daGetToken(line, n);
            if (n.empty()) {
                spiStop(gnFormatText("No name given after NAME card on line %d of %s.", lineNo, where.c_str()));
                error = true;
            } else {
                name = lastName = n;
                list = spiListOfName(n);
            }
        } else if (token == "TS" || token == "ts") {
            if (!list) {
                // Without a name there is no list to put the data set in.
                spiStop(gnFormatText("%s, line %d: a time step (TS) comes before the data set's NAME card.",
                                     where.c_str(), lineNo));
                error = true;
                break;
            }
            if (!maker.open()) {
                if (valueCount < 1) {
                    spiStop(gnFormatText("%s, line %d: the SEEP2D solution needs a 2D mesh with nodes.",
                                         where.c_str(), lineNo));
                    error = true;
                    break;
                }
                if (!maker.begin(spiSolutionObject(list), name, false, 0, nullptr)) {
                    error = true;
                    break;
                }
                try {
                    values.assign(static_cast<std::size_t>(valueCount), 0.0f);
                } catch (const std::bad_alloc&) {
                    gnOutOfMemory(self);
                    error = true;
                    break;
                }
            }
            int unused = 0;
            double time = 0.0;
            daTakeCheckedInt(line, &unused, &fault);
            if (!daTakeCheckedDouble(line, &time, &fault)) {
                tkBeep();
                gnMessage(mkWarning, gnFormatText("Warning: No time defined for time step on line %d", lineNo).c_str());
                time = 0.0;
            }
            const bool flowrate = spiIsFlowrateName(name);
            for (int i = 0; i < valueCount; ++i) {
                if (!daReadLine(line, file)) {
                    spiStop(gnFormatText("Error reading dataset file on line %d (premature end of file)", lineNo + 1));
                    error = true;
                    break;
                }
                ++lineNo;
                double v = 0.0;
                if (!daTakeCheckedDouble(line, &v, &fault, false)) {
                    spiStop(gnFormatText("Error reading dataset file on line %d (syntax error)", lineNo));
                    error = true;
                    break;
                }
                if (!progress.offer()) {
                    error = true;
                    break;
                }
                const float stored = daClampValue(v);
                values[static_cast<std::size_t>(i)] = stored;
                if (flowrate && stored > 0.0f) positiveSum += stored;
            }
            if (error) break;
            if (!maker.addStep(time, values, noFlags, 0, false)) {
                error = true;
                break;
            }
        } else if (token == "ENDDS" || token == "endds") {
            ended = true;
        }
    }
    // A block whose file ends after whole steps keeps them, as one with
    // its ENDDS would.
    if (!error && maker.open()) maker.complete();
    maker.abandon();
    spiFinishBlock(error, lastName, positiveSum);
    return error;
}

bool spReadSeep2DBinaryScalarFile(std::FILE* file, const char* path, const DaBinaryHeader& header,
                                  bool showProgress) {
    const char* const self = "spReadSeep2DBinaryScalarFile";
    const std::string where = path ? path : "";
    const long size = daGetFileSize(file);
    SpiProgress progress(file, showProgress, gnFormatText("Reading Binary Data Set File (%s)", where.c_str()));
    auto readInt = [&](std::int32_t* v) {
        unsigned char b[4];
        if (std::fread(b, 1, 4, file) != 4) return false;
        if (header.swapped) daReverseBytes(b, 4);
        *v = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                       static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    };
    auto marker = [&]() {
        if (!header.markers) return true;
        std::int32_t w;
        if (readInt(&w)) return true;
        spiStop(gnFormatText("Error reading from binary file %s (record marker).", where.c_str()));
        return false;
    };

    int valueCount = 0, cellCount = 0;
    spiMeshCounts(&valueCount, &cellCount);
    DaDataSetMaker maker;
    std::string name, lastName;
    bool error = false, ended = false;
    double positiveSum = 0.0;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    // A data set whose block gives it no step is a file cut short or
    // broken: it is not kept.
    auto finish = [&]() {
        if (!maker.open()) return true;
        if (maker.steps() > 0) {
            maker.complete();
            return true;
        }
        spiStop(gnFormatText("%s: data set \"%s\" has no time step; it is not kept.", where.c_str(), name.c_str()));
        maker.abandon();
        return false;
    };
    while (!error && !ended) {
        const long at = std::ftell(file);
        if (at < 0 || at >= size) break;
        if (!marker()) {
            error = true;
            break;
        }
        std::int32_t card = 0;
        if (!readInt(&card)) {
            spiStop("Error reading from binary file (card)");
            error = true;
            break;
        }
        std::int32_t count = 0;
        switch (card) {
            case 170:
            case 180: {
                if (!readInt(&count)) {
                    spiStop(card == 170 ? "Error reading from binary file (numdataread)"
                                        : "Error reading from binary file (numcellsread)");
                    error = true;
                    break;
                }
                const int wanted = card == 170 ? valueCount : cellCount;
                if (count != wanted) {
                    tkBeep();
                    gnMessage(mkWarning, gnFormatText("Number of nodes in dataset binary file %s (%d) does not match "
                                                      "the number of nodes required for current object (%d).",
                                                      where.c_str(), count, wanted)
                                             .c_str());
                    error = true;
                }
                break;
            }
            case 190: {
                unsigned char raw[40];
                if (std::fread(raw, 1, sizeof raw, file) != sizeof raw) {
                    spiStop("Error reading from binary file (functionname)");
                    error = true;
                    break;
                }
                // The name ends at its first NUL; FORTRAN pads with blanks.
                std::size_t n = 0;
                while (n < sizeof raw && raw[n]) ++n;
                name.assign(reinterpret_cast<const char*>(raw), n);
                while (!name.empty() && name.back() == ' ') name.pop_back();
                lastName = name;
                // A data set of the block before this card is whole.
                if (!finish()) {
                    error = true;
                    break;
                }
                if (valueCount < 1) {
                    spiStop(gnFormatText("%s: the SEEP2D solution needs a 2D mesh with nodes.", where.c_str()));
                    error = true;
                    break;
                }
                if (!maker.beginInPlace(spiSolutionObject(spiListOfName(name)), name, false, 0,
                                        spiBinaryDataSetPath(path))) {
                    error = true;
                    break;
                }
                try {
                    values.reserve(static_cast<std::size_t>(valueCount));
                } catch (const std::bad_alloc&) {
                    gnOutOfMemory(self);
                    error = true;
                }
                break;
            }
            case 200: {
                if (!maker.open()) {
                    spiStop(gnFormatText("%s, byte %ld: a time step (card 200) comes before the data set's name "
                                         "(card 190).",
                                         where.c_str(), at));
                    error = true;
                    break;
                }
                float time = 0.0f;
                const std::int64_t offset =
                    daReadBinaryScalarTimestep(file, &time, values, flags, header, valueCount, cellCount);
                if (offset == 0) {
                    // The rest of the file would be read from the wrong place.
                    spiStop(gnFormatText("%s, byte %ld: a time step of data set \"%s\" could not be read.",
                                         where.c_str(), at, name.c_str()));
                    error = true;
                    break;
                }
                if (!maker.addStep(time, values, flags, flags.empty() ? 0 : cellCount, false, offset)) {
                    error = true;
                    break;
                }
                if (spiIsFlowrateName(name))
                    for (float v : values)
                        if (v > 0.0f) positiveSum += v;
                if (!progress.offer()) error = true;
                break;
            }
            case 210:
                ended = true;
                if (!finish()) error = true;
                break;
            default: break;
        }
        if (error) break;
        if (!marker()) error = true;
    }
    if (!error && !finish()) error = true;
    maker.abandon();
    spiFinishBlock(error, lastName, positiveSum);
    return error;
}

void spComputeSeep2DFlowrate() {
    Seep2DModel& m = seep2dModel;
    if (!m.flowrateDataSets.first || !m.flowDataSets.first) return;
    if (!me2DMesh.nodes.scalarDataSets.first) return;
    DataSet* active = me2DMesh.nodes.scalarDataSets.active;
    if (!active || !active->pairedDataSet) return;
    DataSet* rate = active->pairedDataSet;
    m.flowrateDataSets.active = rate;
    if (rate->pairedDataSet) m.flowDataSets.active = rate->pairedDataSet;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    const int valueCount = me2DMesh.nodes.maxId;
    if (!rate->activeTimeStep ||
        !fnGetScalarDataFromBinaryFile(rate->fileName.c_str(), rate->activeTimeStep->fileOffset, valueCount,
                                       me2DMesh.elements.maxId, values, flags)) {
        gnMessage(mkWarning, "Flowrate could not be calculated for current Seep2D data sets.");
        return;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!flags.empty() && !gnIsDatumActive(static_cast<int>(i), flags.data(), k2DMeshModule)) continue;
        if (values[i] > 0.0f) sum += values[i];
    }
    m.totalFlowrate = sum;
}

void spPairWithActiveFlowrate(DataSet* dataSet) {
    if (dataSet) dataSet->pairedDataSet = seep2dModel.flowrateDataSets.active;
}

void spDeleteSolutionDataSets() {
    Seep2DModel& m = seep2dModel;
    auto forget = [&](DataSetList& list) {
        for (DataSet* d = list.first; d; d = d->next) {
            DataSet* p = d->pairedDataSet;
            if (!p) continue;
            for (DataSetList* l : {&m.flowrateDataSets, &m.flowDataSets})
                for (DataSet* x = l->first; x; x = x->next)
                    if (x == p) d->pairedDataSet = nullptr;
        }
    };
    forget(me2DMesh.nodes.scalarDataSets);
    forget(me2DMesh.nodes.vectorDataSets);
    fnDeleteAllFunctions(&m.flowrateDataSets);
    fnDeleteAllFunctions(&m.flowDataSets);
    fnInitFunctionList(&m.flowrateDataSets);
    fnInitFunctionList(&m.flowDataSets);
}

/*
 * Converts the horizontal flow barrier lists to and from a text file of ten-column fields.
 * Barriers hang in one linked list per layer, and both directions walk the layer records in list
 * order, so that order decides which grid layer a block belongs to. The export counts the lists
 * afresh, while the import checks each line against the current 3D grid before it adds a barrier,
 * so the grid must exist first. The import changes the caller's package in place, and a read that
 * fails midway leaves the layers already done with their new barriers.
 */
#include "work/models/modflow/files/barrier_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "work/models/modflow/files/file_progress.h"
#include "work/models/modflow/files/package_lines.h"
#include "data/models/modflow/modflow_packages.h"
#include "foundation/messages.h"

namespace {

int listLength(const BarrierLayer* layer) {
    int n = 0;
    for (const FlowBarrier* b = layer->first; b; b = b->next) ++n;
    return n;
}

void clearLayer(BarrierLayer* layer) {
    // The head moves on before the delete, so the next pointer is never read from a freed node and
    // the list stays valid at each step.
    while (FlowBarrier* b = layer->first) {
        layer->first = b->next;
        delete b;
    }
    layer->count = 0;
}

// The record's total follows its layers however the read ends: the flow
// model sizes its barrier arrays from the total.
class TotalOnExit {
public:
    explicit TotalOnExit(BarrierPackage* package) : package_(package) {}
    ~TotalOnExit() {
        std::int32_t total = 0;
        // This sums the layers' counts without walking the lists, so each count has to be kept in
        // step with its list.
        for (const BarrierLayer* l = package_->layers; l; l = l->next) total += l->count;
        package_->nhfb = total;
    }
    TotalOnExit(const TotalOnExit&) = delete;
    TotalOnExit& operator=(const TotalOnExit&) = delete;

private:
    BarrierPackage* package_;
};

}  // namespace

bool mfExportBarrier(const char* path, bool /*ignored*/) {
    if (!path) return false;
    if (!mfBarrier) {
        gnMessage(mkStop, (std::string("Error writing file: ") + path + ". The model has no barrier package.").c_str());
        return false;
    }
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    std::FILE* f = file.file();
    int total = 0;
    // The total precedes the blocks in the file, so the lists are walked once before anything is
    // written. Lists of 2, 0 and 3 barriers give a total of 5, and the empty layer still gets its
    // count line of 0.
    for (const BarrierLayer* l = mfBarrier->layers; l; l = l->next) total += listLength(l);
    std::fprintf(f, "%10d\n", total);
    for (const BarrierLayer* l = mfBarrier->layers; l; l = l->next) {
        std::fprintf(f, "%10d\n", listLength(l));
        for (const FlowBarrier* b = l->first; b; b = b->next) {
            const GridCell* c1 = b->cell1;
            const GridCell* c2 = b->cell2;
            // A missing cell is written as row 0, column 0; the line is kept because the block's
            // count includes this barrier.
            std::fprintf(f, "%10d%10d%10d%10d", c1 ? static_cast<int>(c1->i) : 0, c1 ? static_cast<int>(c1->j) : 0,
                         c2 ? static_cast<int>(c2->i) : 0, c2 ? static_cast<int>(c2->j) : 0);
            mfiPutBlankReal(f, b->hydchr);
            std::fputc('\n', f);
        }
    }
    return mfiFinishPackageFile(file, path, true);
}

bool mfImportBarrier(const char* path, BarrierPackage* package, bool /*ignored*/) {
    if (!path || !package) return false;
    MfPackageLines in(path, "mfImportBarrier");
    if (!in.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        return false;
    }
    std::string shortName = path;
    daExtractFileName(shortName);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    std::vector<BarrierLayer*> layers;
    for (BarrierLayer* l = package->layers; l; l = l->next) layers.push_back(l);
    // This test comes before the package is touched, so a refusal here leaves it as it was. Layers
    // beyond nk are accepted: they keep their barriers and still count in the final total.
    if (!gd3DGrid.cells || nk < 1 || static_cast<int>(layers.size()) < nk) {
        gnMessage(mkStop, ("Error reading " + shortName +
                           ". The barrier package needs the 3D grid and one barrier layer per grid layer.")
                              .c_str());
        return false;
    }
    char title[512];
    std::snprintf(title, sizeof title, "Reading MODFLOW Barrier File (%s)", shortName.c_str());
    MfFileProgress progress(in.file(), title);
    package->hfbFile = shortName;
    TotalOnExit total(package);

    std::string text;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing NHFB.");
    std::int32_t nhfb = 0;
    // The file's total is not compared with the blocks; the value stored from it lasts only until
    // the function returns, when the sum of the layers replaces it.
    if (!mfiTakeInt(text, 10, &nhfb)) return in.failLine("Failed reading NHFB.");
    package->nhfb = nhfb;
    // The count line is read ahead: each pass of the loop expects it already in text.
    if (!in.next(&text)) return in.failEnd("Cannot read line containing NBRLAY.");
    for (int k = 1; k <= nk; ++k) {
        BarrierLayer* layer = layers[static_cast<std::size_t>(k - 1)];
        std::int32_t count = 0;
        // The count is checked before the layer is cleared, so a bad one leaves this layer's old
        // barriers in place.
        if (!mfiTakeInt(text, 10, &count) || count < 0) return in.failLine("Failed reading NBRLAY.");
        // The block replaces what the layer held, also when it is empty.
        clearLayer(layer);
        for (std::int32_t n = 0; n < count; ++n) {
            if (!in.next(&text)) return in.failEnd("Cannot read line containing I1, J1, I2, J2, HC.");
            std::int32_t ij[4] = {};
            static const char* const kFields[4] = {"Failed reading I1.", "Failed reading J1.", "Failed reading I2.",
                                                   "Failed reading J2."};
            for (int f = 0; f < 4; ++f)
                if (!mfiTakeInt(text, 10, &ij[f])) return in.failLine(kFields[f]);
            double hc = 0.0;
            if (!mfiTakeReal(text, 10, &hc)) return in.failLine("Failed reading HC.");
            if (!gdGet3DGridCell(ij[0], ij[1], k) || !gdGet3DGridCell(ij[2], ij[3], k))
                return in.failLine("The barrier's cells lie outside the grid.");
            // Row and column distances must add up to 1: (3,4) to (3,5) gives 0 + 1 and passes,
            // (3,4) to (4,5) gives 2 and fails, and a cell paired with itself gives 0 and fails.
            if (std::abs(static_cast<long long>(ij[0]) - ij[2]) + std::abs(static_cast<long long>(ij[1]) - ij[3]) != 1)
                return in.failLine("The barrier's cells are not horizontal neighbours.");
            if (!mfAddBarrier(layer, k, &ij[0], &ij[1], &ij[2], &ij[3], &hc, layer->count)) return false;
            // Raised only after a successful add, so the total is right even if the next line
            // fails.
            ++layer->count;
        }
        // The next block's count; after the last layer the file may end.
        if (!in.next(&text) && k < nk) return in.failEnd("Failed reading NBRLAY.");
        if (!progress.check()) return false;
    }
    return progress.finish();
}

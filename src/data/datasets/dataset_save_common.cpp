// What the text and binary data set writers share: the edited-elevation
// questions, the saved name, and releasing a file data sets read in place.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/datasets/dataset_export.h"
#include "data/datasets/dataset_objects.h"
#include "data/files/temp_directory.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

std::string fniSaveName(const DataSet* dataSet) {
    std::string name = dataSet->name;
    const std::size_t at = name.find(" (active");
    if (at != std::string::npos) name.erase(at);
    return name;
}

void fniOfferEditedElevations(int kind) {
    unsigned char yes = 0;
    switch (kind) {
        case dokTin: {
            Tin* tin = tnActiveTin;
            if (!tin || !tin->vertices.elevationsEdited) return;
            tin->vertices.elevationsEdited = 0;
            const DataSet* mapped = tin->vertices.scalarDataSets.mapped;
            gnInquiryYesNo(mkInquiry,
                           gnFormatText("The TIN, %s, mapped elevation data set, %s, was edited.  Do you wish to save "
                                        "changes?",
                                        tin->name, mapped ? mapped->name.c_str() : "")
                               .c_str(),
                           &yes);
            if (yes) vrSaveEditedElevations(&tin->vertices);
            return;
        }
        case dok2DMesh:
        case dok3DMesh: {
            const int module = kind == dok2DMesh ? 6 : 9;
            NodeList* nodes = fnObjectHooks.meshNodeList ? fnObjectHooks.meshNodeList(module) : nullptr;
            if (!nodes || !nodes->elevationsEdited) return;
            nodes->elevationsEdited = 0;
            gnInquiryYesNo(mkInquiry,
                           kind == dok2DMesh
                               ? "The 2D mesh mapped elevations were edited.  Do you wish to save changes?"
                               : "The elevation data set for the 3D mesh was edited.  Do you wish to save changes?",
                           &yes);
            if (yes) noStoreMeshElevationsInFunction(nodes, module);
            return;
        }
        case dok2DGrid:
            if (!gd2DGrid.elevationsEdited) return;
            gd2DGrid.elevationsEdited = 0;
            gnInquiryYesNo(mkInquiry, "Two D grid mapped plane values were edited.  Do you wish to save changes?", &yes);
            if (yes) noStoreGridElevationsInFunction();
            return;
        case dok3DGrid:
            if (!gd3DGrid.elevationsEdited) return;
            gd3DGrid.elevationsEdited = 0;
            gnInquiryYesNo(mkInquiry, "The elevation data set for the 3D grid was edited.  Do you wish to save changes?",
                           &yes);
            if (yes) noStore3DGridElevationsInFunction();
            return;
        default:
            return;
    }
}

namespace {

bool sameFile(const struct stat& a, const std::string& path) {
    struct stat b;
    return !path.empty() && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void collectLists(std::vector<DataSetList*>& lists) {
    auto add = [&](DataSetList* s, DataSetList* v) {
        lists.push_back(s);
        lists.push_back(v);
    };
    for (Tin* t = tnFirstTin; t; t = t->next) add(&t->vertices.scalarDataSets, &t->vertices.vectorDataSets);
    for (ScatterSet* s = sc2DScatterSets.first; s; s = s->next)
        add(&s->vertices.scalarDataSets, &s->vertices.vectorDataSets);
    for (ScatterSet* s = sc3DScatterSets.first; s; s = s->next)
        add(&s->vertices.scalarDataSets, &s->vertices.vectorDataSets);
    add(&gd2DGrid.scalarDataSets, &gd2DGrid.vectorDataSets);
    add(&gd3DGrid.scalarDataSets, &gd3DGrid.vectorDataSets);
    for (int module : {6, 9}) {
        NodeList* nodes = fnObjectHooks.meshNodeList ? fnObjectHooks.meshNodeList(module) : nullptr;
        if (nodes) add(&nodes->scalarDataSets, &nodes->vectorDataSets);
    }
}

bool copyFile(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        if (std::fwrite(buffer.data(), 1, n, out) != n) {
            ok = false;
            break;
        }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    ok = (std::fclose(out) == 0) && ok;
    return ok;
}

}  // namespace

bool fnMoveFunctionFileToTemp(DataSet* dataSet, std::string& out) {
    out.clear();
    const std::string& from = dataSet->fileName;
    // The data sets get a name of their own for the file as it is, and the
    // file stays at its name: a save replaces it only once the new file is
    // whole, so a save that fails loses nothing. A second link costs no
    // copy; it must be in the file's own folder (file system).
    std::string directory;
    const std::size_t slash = from.find_last_of('/');
    directory = slash == std::string::npos ? "./" : from.substr(0, slash + 1);
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string pattern = directory + "zuvXXXXXX.tmp";
        const int fd = ::mkstemps(pattern.data(), 4);
        if (fd < 0) break;
        ::close(fd);
        // The name was ours a moment ago; should another take it meanwhile,
        // the link fails and another name is tried.
        std::remove(pattern.c_str());
        if (::link(from.c_str(), pattern.c_str()) == 0) {
            out = pattern;
            return true;
        }
        if (errno != EEXIST) break;
    }
    // No second link there (a read-only folder, a file system without
    // links): a copy in the temporary directory.
    std::string scratch;
    if (!daMakeTempFilePath("tmp", scratch)) return false;
    if (copyFile(from, scratch)) {
        out = scratch;
        return true;
    }
    std::remove(scratch.c_str());
    return false;
}

bool fnReleaseFunctionFiles(const char* path) {
    struct stat target;
    if (!path || ::stat(path, &target) != 0) return true;  // nothing there to overwrite
    std::vector<DataSetList*> lists;
    collectLists(lists);
    std::string moved;
    std::vector<DataSet*> readers;
    // A data set that already owns a name of its own for the file keeps it:
    // the save's rename replaces only the target's name. Moving it again
    // would leave its old name behind, owned by nobody.
    for (DataSetList* list : lists)
        for (DataSet* d = list->first; d; d = d->next)
            if (sameFile(target, d->fileName) && (d->deleteFile != 1 || d->fileName == path)) readers.push_back(d);
    if (readers.empty()) return true;
    if (!fnMoveFunctionFileToTemp(readers.front(), moved)) {
        tkBeep();
        gnMessage(mkStop, gnFormatText("The file %s holds the values of data sets in memory and could not be moved "
                                       "aside.  It was not written over.",
                                       path)
                              .c_str());
        return false;
    }
    for (DataSet* d : readers) {
        d->fileName = moved;
        d->deleteFile = 1;
    }
    return true;
}

bool fnFileUsedByOtherDataSet(const DataSet* dataSet) {
    if (!dataSet || dataSet->fileName.empty()) return false;
    std::vector<DataSetList*> lists;
    collectLists(lists);
    for (DataSetList* list : lists)
        for (const DataSet* d = list->first; d; d = d->next)
            if (d != dataSet && d->fileName == dataSet->fileName) return true;
    return false;
}

// The SEEP2D solution-mesh file: the deformed mesh of a run read as the 2D
// mesh.
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/object_deleters.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "data/models/seep2d/seep2d_model.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/models/seep2d/files/seep2d_columns.h"
#include "work/models/seep2d/files/seep2d_files.h"

namespace {

// Elements of less area are taken as inverted.
constexpr double kSmallestArea = 0.001;

// Reads on from the second line, as its caller has used up the first to recognise the file. Unlike
// the geometry file, values here are found by their position among the words of a line, not by
// column. An object serves for one read, and the file stays the caller's to close.
class SolutionMeshReader {
public:
    SolutionMeshReader(std::FILE* file, const char* name) : file_(file), name_(name ? name : "") {}
    bool read();

private:
    // The next line's values, free-format: fewer values than asked leave
    // the rest as they were.
    bool next(const char* what) {
        ++lineNumber_;
        if (daReadLine(line_, file_)) {
            text_.assign(line_.buffer.data(), line_.length);
            return true;
        }
        if (line_.outOfMemory) return false;
        return fail(gnFormatText("the file ends before %s.", what));
    }
    bool fail(const std::string& why) {
        tkBeep();
        gnMessage(mkStop, gnFormatText("Error: %s, line %d: %s", name_.c_str(), lineNumber_, why.c_str()).c_str());
        return false;
    }
    // Blank and tab separate the values of this file.
    std::vector<std::string> words() const {
        // Runs of separators count as one, so no empty word is stored and an index always means
        // the n-th value on the line. A carriage return is a separator too, which keeps it out of
        // the last value.
        std::vector<std::string> out;
        std::string word;
        for (char c : text_) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                if (!word.empty()) out.push_back(word);
                word.clear();
            } else {
                word.push_back(c);
            }
        }
        if (!word.empty()) out.push_back(word);
        return out;
    }
    // Takes the next line and uses only its first word. The range from 0 to the largest int makes
    // the cast below exact, and a loop over the count never starts from a negative number.
    bool count(int* out, const char* what) {
        if (!next(what)) return false;
        const auto w = words();
        long long v = 0;
        if (w.empty() || daParseWholeNumber(w[0], 0, 2147483647LL, &v) != daNumberOk)
            return fail(gnFormatText("the %s is not a count.", what));
        *out = static_cast<int>(v);
        return true;
    }
    // Writes to out only when the word exists and parses. Callers that ignore the result rely on
    // this: a missing value leaves the old one standing.
    static bool real(const std::vector<std::string>& w, std::size_t i, double* out) {
        double v = 0.0;
        if (i >= w.size() || daParseRealNumber(w[i], &v) != daNumberOk) return false;
        *out = v;
        return true;
    }
    static bool whole(const std::vector<std::string>& w, std::size_t i, int* out) {
        long long v = 0;
        if (i >= w.size() || daParseWholeNumber(w[i], -2147483647LL - 1, 2147483647LL, &v) != daNumberOk)
            return false;
        *out = static_cast<int>(v);
        return true;
    }

    std::FILE* file_;
    std::string name_;
    DaLine line_{"spiReadSeep2DSolutionMesh"};
    std::string text_;
    int lineNumber_ = 1;  // the caller read the first
    std::vector<MeshNode*> nodes_;
    std::vector<Element*> elements_;
};

bool SolutionMeshReader::read() {
    Seep2DModel& m = seep2dModel;
    Mesh& mesh = me2DMesh;
    // The first block is a count followed by that many lines, which are read only to get past
    // them.
    int ignored = 0;
    if (!count(&ignored, "count of its first block")) return false;
    for (int i = 0; i < ignored; ++i)
        if (!next("the end of its first block")) return false;
    int materials = 0;
    if (!count(&materials, "material count")) return false;
    if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
    if (!mlMaterialList) return false;
    for (int i = 0; i < materials; ++i) {
        if (!next("the end of its materials")) return false;
        const auto w = words();
        // The material lines carry no id, so each one makes a new material instead of looking one
        // up. The last one becomes the base material.
        Material* x = mlNewMaterial(mlMaterialList);
        if (!x) return false;
        real(w, 0, &x->seepK1);
        real(w, 1, &x->seepK2);
        m.baseMaterial = x;
    }
    if (!next("its total flow rate")) return false;
    real(words(), 0, &m.totalFlowrate);
    if (!next("its title")) return false;
    while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\r' || text_.back() == '\t')) text_.pop_back();
    if (text_.size() > 255)
        gnMessage(mkWarning,
                  gnFormatText("%s, line %d: the title is longer than 255 characters and was cut.", name_.c_str(),
                               lineNumber_)
                      .c_str());
    std::snprintf(m.title, SP_NAME_SIZE, "%s", text_.c_str());
    if (!next("its mesh counts")) return false;
    int nodeCount = 0, elementCount = 0;
    {
        const auto w = words();
        // Nodes are the first word and elements the third. Both are required, while the datum and
        // unit weight, the sixth and seventh words, are optional and keep their old values when
        // absent.
        if (!whole(w, 0, &nodeCount) || !whole(w, 2, &elementCount) || nodeCount < 0 || elementCount < 0)
            return fail("the node and element counts are missing.");
        real(w, 5, &m.datum);
        real(w, 6, &m.unitWeight);
    }
    // An empty mesh may still hold its elevation data set.
    fnDeleteAllFunctions(&mesh.nodes.scalarDataSets);
    fnDeleteAllFunctions(&mesh.nodes.vectorDataSets);
    // Done after the header lines, so a file that fails earlier has not yet touched the mesh
    // lists.
    noInitNodeListWithElevation(&mesh.nodes);
    elInitElementList(&mesh.elements);
    std::unordered_map<int, MeshNode*> byId;
    for (int i = 0; i < nodeCount; ++i) {
        if (!next("the end of its nodes")) return false;
        const auto w = words();
        int id = 0;
        double x = 0.0, y = 0.0;
        // All three values are needed; words after them are ignored.
        if (!whole(w, 0, &id) || !real(w, 1, &x) || !real(w, 2, &y)) return fail("a node needs its id, x and y.");
        if (id < 1) return fail(gnFormatText("node id %d is below 1.", id));
        if (byId.count(id)) return fail(gnFormatText("node id %d is given twice.", id));
        MeshNode* n = nullptr;
        noNewNode(&mesh.nodes, &n);
        if (!n) return false;
        n->id = id;
        n->x = x;
        n->y = y;
        n->z = 0.0;
        n->midside = 0;
        nodes_.push_back(n);
        byId[id] = n;
    }
    // Ids of the elements dropped for their area, kept for one message at the end instead of one
    // for each.
    std::vector<int> inverted;
    for (int i = 0; i < elementCount; ++i) {
        if (!next("the end of its elements")) return false;
        const auto w = words();
        int id = 0, ids[4] = {}, materialId = 0;
        for (int k = 0; k < 4; ++k)
            if (!whole(w, k + 1, &ids[k])) return fail("an element needs its id and four node ids.");
        whole(w, 0, &id);
        whole(w, 5, &materialId);
        // References into ids, so the rearranging below changes the array that resolveCorners
        // reads.
        int& a = ids[0];
        int& b = ids[1];
        int& c = ids[2];
        int& d = ids[3];
        // A triangle may come with any two neighbouring corners equal. The three cases move the
        // repeat to the end and keep the order around the element: 5 5 6 7, 5 6 6 7 and 5 6 7 5
        // all become 5 6 7 7. A repeat already in the last place needs no change.
        if (b == a) {
            b = c;
            c = d;
        } else if (b == c) {
            c = d;
        } else if (d == a) {
            d = c;
        }
        // After the moves above, equal last corners mean a triangle, and only the first three are
        // used.
        const int corners = c == d ? 3 : 4;
        MeshNode* nodes[4] = {};
        std::string why;
        if (!spcol::resolveCorners(byId, id, ids, corners, nodes, why)) return fail(why);
        std::uint8_t created = 0;
        // A material id that is missing, unreadable or below 1 gives the default material.
        Material* material = materialId >= 1 ? mlGetMaterialById(materialId, &created) : mlDefaultListMaterial;
        Element* e = nullptr;
        elNewElement(&mesh.elements, &e, material, corners);
        if (!e) return false;
        if (material) mlNewMaterialzone(&mesh.materialZones, &mesh.zoneCount, material, &created);
        e->id = id;
        for (int k = 0; k < corners; ++k) e->nodes[k] = nodes[k];
        elComputeCentroid(e);
        // The limit is a fixed area in the units of the mesh, so a very small but well-formed
        // element goes too: a right triangle with legs of 0.04 has an area of 0.0008 and is
        // dropped. The area can only be taken once the corners are set.
        if (elComputeElementArea(e) < kSmallestArea) {
            inverted.push_back(id);
            // The element is already in the mesh list and must be taken out again. It is never
            // added to elements_, so the relinking and node links below do not see it.
            elFreeElement(&mesh.elements, &e);
            continue;
        }
        elements_.push_back(e);
    }
    if (!inverted.empty()) {
        std::string ids;
        // At most five ids are named. Seven dropped elements might read "3, 8, 9, 12, 15, ...",
        // with the full number in front.
        for (std::size_t i = 0; i < inverted.size() && i < 5; ++i) ids += gnFormatText("%s%d", i ? ", " : "", inverted[i]);
        if (inverted.size() > 5) ids += ", ...";
        gnMessage(mkInformation, gnFormatText("%d inverted element%s deleted (%s).", static_cast<int>(inverted.size()),
                                              inverted.size() == 1 ? " was" : "s were", ids.c_str())
                                     .c_str());
    }
    spcol::relink(mesh.nodes.first, nodes_);
    spcol::relink(mesh.elements.first, elements_);
    // Linked only now, after the dropped elements are gone, so that no node is left pointing to a
    // freed element.
    for (Element* e : elements_) noLinkElementToNodes(e);
    noUpdateMaxNodeId(&mesh.nodes);
    elUpdateMaxElementId(&mesh.elements);
    elComputeAllCentroids(&mesh.elements);
    mdiMeshListsChanged(&mesh.nodes);
    mesh.nodes.elevationStale = 0;
    return true;
}

}  // namespace

// Returns 0 when the mesh was read and 1 otherwise, and closes the file on every path. The file
// must stand just after its first line, as there is no rewind here.
int spiReadSeep2DSolutionMesh(std::FILE* file, const char* name) {
    if (me2DMesh.elements.first) {
        gnMessage(mkInformation, "You must have a valid mesh before reading the solution file.");
        std::fclose(file);
        return 1;
    }
    gnBusyCursor(1);
    const bool ok = SolutionMeshReader(file, name).read();
    std::fclose(file);
    gnBusyCursor(0);
    if (ok) return 0;
    // Removes the nodes and elements added before the failure, so no partial mesh remains.
    daDelete2DMesh();
    return 1;
}

#include "data/mesh/mesh_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "data/grid/grid_display_options.h"
#include "platform/types.h"
#include "data/datasets/values.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/corner_tuples.h"
#include "data/files/dataset_files.h"
#include "data/files/object_deleters.h"
#include "data/files/object_card_read.h"
#include "foundation/types.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_locate.h"
#include "data/models/femwater/femwater_model.h"
#include "platform/system/atomic_file.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

char daMeshTitles[3][256] = {"", "", ""};

namespace {

// ---- Writing --------------------------------------------------------------------------------

void writeElement(std::FILE* f, const char* card, const Element* e, int slots) {
    char text[160];
    char* p = text;
    for (const char* c = card; *c; ++c) *p++ = *c;
    *p++ = ' ';
    p = daiPutInt(p, e->id, 5);
    *p++ = ' ';
    for (int i = 0; i < slots; ++i) {
        p = daiPutInt(p, i < e->nodeCount && e->nodes[i] ? e->nodes[i]->id : 0, 5);
        *p++ = ' ';
    }
    p = daiPutInt(p, e->material ? e->material->id : 0, 5);
    *p++ = '\n';
    std::fwrite(text, 1, static_cast<std::size_t>(p - text), f);
}

void writeNode(std::FILE* f, const MeshNode* n) {
    char text[256];
    char* p = text;
    *p++ = 'N';
    *p++ = 'D';
    *p++ = ' ';
    p = daiPutInt(p, n->id, 5);
    // Coordinates are kept to the last bit: a mesh saved and opened again
    // has the nodes it had.
    for (double v : {n->x, n->y, n->z}) {
        *p++ = ' ';
        p = daiPutShortestExp(p, v);
    }
    *p++ = '\n';
    std::fwrite(text, 1, static_cast<std::size_t>(p - text), f);
}

void writeVisibility(std::FILE* f, const ElementList& elements) {
    bool hidden = false;
    for (const Element* e = elements.first; e && !hidden; e = e->next) hidden = !e->visible;
    if (!hidden) return;
    std::fputs("HIDDEN\n", f);
    long n = 0;
    for (const Element* e = elements.first; e; e = e->next) {
        if (n > 0 && n % 40 == 0) std::fputc('\n', f);
        std::fprintf(f, "%d ", e->visible ? 1 : 0);
        ++n;
    }
    std::fputc('\n', f);
}

void sortForWriting(Mesh& mesh) {
    int failed = 0;
    daSortNodesById(&mesh.nodes, &failed);
    if (failed)
        gnMessage(mkWarning,
                  "There was not enough memory to sort node list.  Nodes may not appear in file in sorted order.");
    daSortElementsById(&mesh.elements, &failed);
    if (failed)
        gnMessage(mkWarning, "There was not enough memory to sort element list.  Elements may not appear in file "
                             "in sorted order.");
}

template <class Record>
void relinkInOrder(Record*& first, std::vector<Record*>& records) {
    first = records.empty() ? nullptr : records.front();
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i]->prev = i ? records[i - 1] : nullptr;
        records[i]->next = i + 1 < records.size() ? records[i + 1] : nullptr;
    }
}

template <class Record>
void sortById(Record*& first, int* failed, const char* name) {
    *failed = 0;
    if (!first) return;
    bool ordered = true;
    for (const Record* r = first; r->next && ordered; r = r->next) ordered = r->next->id >= r->id;
    if (ordered) return;
    // A sort of the records themselves, not a table indexed by id: ids far
    // above the count cost nothing, and records sharing an id all stay.
    std::vector<Record*> records;
    try {
        for (Record* r = first; r; r = r->next) records.push_back(r);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(name);
        *failed = 1;
        return;
    }
    std::stable_sort(records.begin(), records.end(), [](const Record* a, const Record* b) { return a->id < b->id; });
    relinkInOrder(first, records);
}

// ---- Reading --------------------------------------------------------------------------------

struct MeshKind {
    bool is3D;
    Mesh* mesh;
    int module;
    const char* reader;
    const char* progressText;  // the name and ")" follow
};

// Card codes of the two lookups.
enum Card2D { c2E3T = 0, c2E4Q = 1, c2E6T = 2, c2E8Q = 3, c2Node = 4, c2Data = 8, c2Hidden = 9 };
enum Card3D { c3T1 = 0, c3T3 = 2, c3E4 = 3, c3E5 = 4, c3E6 = 5, c3E8 = 6, c3Node = 7, c3Data = 14, c3Hidden = 15 };

// Node numbers of an element that name a midside node (one-based 2, 4, 6, 8).
bool hasMidsides(const Element* e) { return e->nodeCount == 6 || e->nodeCount == 8; }

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    return p;
}

// The next blank-separated word (commas are no separators in these files)
// through the checked number parses: the whole word must be the number.
std::string_view nextWord(const char*& p) {
    p = skipBlanks(p);
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
    return std::string_view(start, static_cast<std::size_t>(p - start));
}

bool scanInt(const char*& p, std::int32_t* out, DaNumberFault* fault) {
    const char* before = p;
    const std::string_view word = nextWord(p);
    long long v = 0;
    fault->status = word.empty() ? daNumberMissing
                                 : daParseWholeNumber(word, INT32_MIN, INT32_MAX, &v);
    if (fault->status != daNumberOk) {
        fault->word.assign(word);
        fault->whole = true;
        fault->low = INT32_MIN;
        fault->high = INT32_MAX;
        p = before;
        return false;
    }
    *out = static_cast<std::int32_t>(v);
    return true;
}

bool scanDouble(const char*& p, double* out, DaNumberFault* fault) {
    const char* before = p;
    const std::string_view word = nextWord(p);
    fault->status = word.empty() ? daNumberMissing : daParseRealNumber(word, out);
    if (fault->status != daNumberOk) {
        fault->word.assign(word);
        fault->whole = false;
        p = before;
        return false;
    }
    return true;
}

// "1, 2, 3 and 4".
std::string nodeList(const std::int32_t* ids, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += i + 1 == n ? " and " : ", ";
        text += std::to_string(ids[i]);
    }
    return text;
}

// The nodes by id: a table when the ids are about as many as the nodes, a
// hash otherwise, so a hostile id costs no memory.
class NodeIndex {
public:
    void build(long largest, std::size_t records) {
        if (largest >= 0 && static_cast<unsigned long>(largest) <= 4 * records + 1024)
            table_.assign(static_cast<std::size_t>(largest) + 1, nullptr);
        else
            useMap_ = true;
    }
    MeshNode* find(long id) const {
        if (id < 1) return nullptr;
        if (!useMap_) return static_cast<std::size_t>(id) < table_.size() ? table_[static_cast<std::size_t>(id)] : nullptr;
        const auto it = map_.find(id);
        return it == map_.end() ? nullptr : it->second;
    }
    void enter(long id, MeshNode* node) {
        if (!useMap_)
            table_[static_cast<std::size_t>(id)] = node;
        else
            map_[id] = node;
    }

private:
    bool useMap_ = false;
    std::vector<MeshNode*> table_;
    std::unordered_map<long, MeshNode*> map_;
};

// The node sets of the elements read, a table for each size of set: sets
// of different sizes are never the same, and a table's entries are no
// wider than its sets, so the tables of a large mesh take half the memory
// one table for every size would.
class ElementSets {
public:
    struct Seen {
        std::int32_t seen;   // times added, this time included
        std::int32_t first;  // the owner that added it first
    };

    // Room for the elements given, by their sizes.
    explicit ElementSets(const std::vector<Element*>& elements) : ElementSets(sizes(elements), elements.size()) {}

    Seen add(const std::int32_t* ids, int n, std::int32_t owner) {
        switch (n) {
        case 3: return seen(three_.add(ids, n, owner));
        case 4: return seen(four_.add(ids, n, owner));
        case 5: return seen(five_.add(ids, n, owner));
        case 6: return seen(six_.add(ids, n, owner));
        default: return seen(other_.add(ids, n, owner));
        }
    }
    // Each set near the others of its smallest node id: see DaCornerTuples.
    void placeBySmallest(std::int32_t largest) {
        three_.placeBySmallest(largest);
        four_.placeBySmallest(largest);
        five_.placeBySmallest(largest);
        six_.placeBySmallest(largest);
        other_.placeBySmallest(largest);
    }

private:
    using Sizes = std::array<std::size_t, 7>;  // elements of 3 to 6 nodes at their size

    ElementSets(const Sizes& n, std::size_t all)
        : three_(n[3]), four_(n[4]), five_(n[5]), six_(n[6]), other_(all - n[3] - n[4] - n[5] - n[6]) {}
    static Sizes sizes(const std::vector<Element*>& elements) {
        Sizes n{};
        for (const Element* e : elements)
            if (e->nodeCount >= 3 && e->nodeCount <= 6) ++n[static_cast<std::size_t>(e->nodeCount)];
        return n;
    }
    template <class Entry>
    static Seen seen(const Entry& e) {
        return Seen{e.seen, e.first};
    }

    DaCornerTuples<3> three_;
    DaCornerTuples<4> four_;
    DaCornerTuples<5> five_;
    DaCornerTuples<6> six_;
    DaCornerTuples<8> other_;
};

class MeshReader {
public:
    MeshReader(std::FILE* file, const char* name, const MeshKind& kind)
        : file_(file), name_(name ? name : ""), kind_(kind), line_(kind.reader),
          progress_(file, std::string(kind.progressText) + (name ? name : "") + ")") {}

    // True when the mesh was read.
    bool read();

private:
    bool fail(const std::string& what) {
        progress_.close();
        if (!what.empty()) daiWarnAtLine(name_.c_str(), lineNumber_, what);
        drop();
        return false;
    }
    void drop() {
        Mesh& mesh = *kind_.mesh;
        if (kind_.is3D) {
            daDelete3DMesh();
            // The model's conditions lived on the mesh just dropped: a
            // fresh model keeps nothing of a half-read geometry.
            fwInitializeModel();
        } else
            daDelete2DMesh();
        // Whatever the deleter left (a build whose mesh deleter is not
        // connected) goes here, so a stopped read never leaves half a mesh.
        if (kind_.is3D) bdFreeMeshboundaryList(&mesh.boundaryNodes, &mesh.boundaryFaces, 0);
        mlFreeMaterialzoneList(&mesh.materialZones, &mesh.zoneCount);
        elFreeElementList(&mesh.elements);
        noFreeNodeList(&mesh.nodes);
        if (kind_.is3D)
            meClear3DMesh();
        else
            meClear2DMesh();
        gnBusyCursor(0);
    }
    bool readElement(int count);
    bool readNode();
    bool readFlags();
    bool resolve();
    bool checkTopology(std::int32_t largest);
    void readDataSetFiles();

    std::FILE* file_;
    std::string name_;
    MeshKind kind_;
    DaLine line_;
    DaCardProgress progress_;
    int lineNumber_ = 0;
    std::vector<Element*> elements_;  // in file order
    std::vector<std::int32_t> numbers_;  // the elements' node numbers, in file order
    std::vector<MeshNode*> nodes_;  // in file order
    std::vector<int> elementLines_;  // the line of each element and node, for messages
    std::vector<int> nodeLines_;
    std::vector<std::string> dataFiles_;
    std::string titles_[3];
    Material* lastMaterial_ = nullptr;
    long lastMaterialId_ = 0;
};

bool MeshReader::readElement(int count) {
    std::int32_t values[10];
    const char* p = line_.cursor;
    DaNumberFault fault;
    for (int i = 0; i < count + 2; ++i) {
        if (scanInt(p, &values[i], &fault)) continue;
        if (fault.status == daNumberMissing)
            return fail(gnFormatText("An element of %d nodes needs %d numbers: its id, %d node ids and its material.",
                                     count, count + 2, count));
        const std::string field = i == 0           ? std::string("the element id")
                                  : i <= count     ? gnFormatText("node %d of element %d", i, static_cast<int>(values[0]))
                                                   : gnFormatText("the material of element %d", static_cast<int>(values[0]));
        return fail(daNumberFaultText(fault, field));
    }
    Mesh& mesh = *kind_.mesh;
    Element* e = nullptr;
    elNewElement(&mesh.elements, &e, nullptr, count);
    if (!e) return fail("");
    e->id = values[0];
    for (int i = 0; i < count; ++i) numbers_.push_back(values[i + 1]);
    const long materialId = values[count + 1];
    if (!lastMaterial_ || materialId != lastMaterialId_) {
        std::uint8_t created = 0;
        lastMaterial_ = mlGetMaterialById(static_cast<int>(materialId), &created);
        lastMaterialId_ = materialId;
        mlNewMaterialzone(&mesh.materialZones, &mesh.zoneCount, lastMaterial_, &created);
    }
    e->material = lastMaterial_;
    elements_.push_back(e);
    elementLines_.push_back(lineNumber_);
    return true;
}

bool MeshReader::readNode() {
    std::int32_t id = 0;
    double xyz[3] = {0.0, 0.0, 0.0};
    const char* p = line_.cursor;
    DaNumberFault fault;
    for (int i = 0; i < 4; ++i) {
        if (i == 0 ? scanInt(p, &id, &fault) : scanDouble(p, &xyz[i - 1], &fault)) continue;
        if (fault.status == daNumberMissing) return fail("A node needs its id and its x, y and z.");
        return fail(daNumberFaultText(fault, i == 0 ? std::string("the node id")
                                                    : gnFormatText("%c of node %d", "xyz"[i - 1], static_cast<int>(id))));
    }
    if (id < 1) return fail(gnFormatText("Node id %d is below 1.", static_cast<int>(id)));
    MeshNode* n = nullptr;
    noNewNode(&kind_.mesh->nodes, &n);
    if (!n) return fail("");
    n->id = id;
    n->x = xyz[0];
    n->y = xyz[1];
    n->z = xyz[2];
    n->midside = 0;
    nodes_.push_back(n);
    nodeLines_.push_back(lineNumber_);
    return true;
}

bool MeshReader::readFlags() {
    std::size_t next = 0;
    while (next < elements_.size()) {
        if (!daReadLine(line_, file_)) break;
        ++lineNumber_;
        int flag = 0;
        DaNumberFault fault;
        const std::size_t before = next;
        while (next < elements_.size() && daTakeCheckedInt(line_, &flag, &fault))
            elements_[next++]->visible = static_cast<std::uint8_t>(flag & 0xff);
        // A line without flags is passed over, but a bad word among them
        // would shift every later flag onto the wrong element.
        const bool textLine = fault.status == daNumberNotNumber && next == before;
        if (next < elements_.size() && fault.status != daNumberMissing && !textLine)
            return fail(daNumberFaultText(fault, gnFormatText("the visibility flag of element %d",
                                                              static_cast<int>(elements_[next]->id))));
    }
    if (line_.outOfMemory) return fail("");
    if (next < elements_.size()) {
        gnMessage(mkWarning, "The number of visibility flags does not match the number of elements.  All elements "
                             "will be visible.");
        for (Element* e : elements_) e->visible = 1;
    }
    return true;
}

bool MeshReader::resolve() {
    Mesh& mesh = *kind_.mesh;
    long largest = 0;
    for (const MeshNode* n : nodes_) largest = std::max<long>(largest, n->id);
    for (std::int32_t number : numbers_) largest = std::max<long>(largest, number);
    // Node values and element values of data sets are stored by id, so an
    // id far above the count would make every data set of the mesh huge.
    const auto tooLarge = [](long id, std::size_t count) {
        return id > static_cast<long>(std::min<std::size_t>(count, 100000000)) * 8 + 1000000;
    };
    for (std::size_t k = 0; k < nodes_.size(); ++k)
        if (tooLarge(nodes_[k]->id, nodes_.size())) {
            lineNumber_ = nodeLines_[k];
            return fail(gnFormatText("Node id %d is far above the number of nodes.", static_cast<int>(nodes_[k]->id)));
        }
    for (std::size_t k = 0; k < elements_.size(); ++k)
        if (tooLarge(elements_[k]->id, elements_.size())) {
            lineNumber_ = elementLines_[k];
            return fail(gnFormatText("Element id %d is far above the number of elements.",
                                     static_cast<int>(elements_[k]->id)));
        }
    NodeIndex index;
    index.build(largest, nodes_.size() + numbers_.size());
    for (std::size_t k = 0; k < nodes_.size(); ++k) {
        MeshNode* n = nodes_[k];
        if (index.find(n->id)) {
            lineNumber_ = nodeLines_[k];
            return fail(gnFormatText("Node id %d is defined twice.", static_cast<int>(n->id)));
        }
        index.enter(n->id, n);
    }
    // Midside nodes of quadratic 2D elements need no ND card: they are made
    // where the file leaves them out.
    std::vector<MeshNode*> made;
    std::size_t at = 0;
    for (std::size_t k = 0; k < elements_.size(); ++k) {
        Element* e = elements_[k];
        for (int i = 0; i < e->nodeCount; ++i) {
            const std::int32_t number = numbers_[at + static_cast<std::size_t>(i)];
            MeshNode* n = index.find(number);
            if (!n && !kind_.is3D && hasMidsides(e) && i % 2 == 1 && number >= 1) {
                if (tooLarge(number, nodes_.size() + made.size() + 1)) {
                    lineNumber_ = elementLines_[k];
                    return fail(gnFormatText("Node id %d is far above the number of nodes.", static_cast<int>(number)));
                }
                noNewNode(&mesh.nodes, &n);
                if (!n) return fail("");
                n->id = number;
                n->midside = 1;
                index.enter(number, n);
                made.push_back(n);
            }
            if (!n) {
                lineNumber_ = elementLines_[k];
                return fail(gnFormatText("Element %d uses node %d, which the file does not define.",
                                         static_cast<int>(e->id), static_cast<int>(number)));
            }
            e->nodes[i] = n;
        }
        at += static_cast<std::size_t>(e->nodeCount);
    }
    if (!checkTopology(static_cast<std::int32_t>(largest))) return false;
    if (!kind_.is3D) {
        const DataSetList& scalars = mesh.nodes.scalarDataSets;
        const bool elevationActive = scalars.active == scalars.mapped;
        for (Element* e : elements_) {
            if (!hasMidsides(e)) continue;
            for (int i = 1; i < e->nodeCount; i += 2) {
                MeshNode* before = e->nodes[i - 1];
                MeshNode* after = e->nodes[(i + 1) % e->nodeCount];
                MeshNode* mid = e->nodes[i];
                const Mpoint3 m = meComputeMidpoint(Mpoint3{before->x, before->y, before->z},
                                                    Mpoint3{after->x, after->y, after->z});
                mid->x = m.x;
                mid->y = m.y;
                mid->z = m.z;
                mid->value = elevationActive ? static_cast<float>(m.z) : (before->value + after->value) / 2.0f;
                mid->midside = 1;
            }
        }
    }
    for (Element* e : elements_) {
        elComputeCentroid(e);
        noLinkElementToNodes(e);
    }
    // File order, the midside nodes made here after the nodes of the file.
    nodes_.insert(nodes_.end(), made.begin(), made.end());
    relinkInOrder(mesh.nodes.first, nodes_);
    relinkInOrder(mesh.elements.first, elements_);
    noUpdateMaxNodeId(&mesh.nodes);
    elUpdateMaxElementId(&mesh.elements);
    return true;
}

// The editing and boundary code walks from an element to its neighbours
// across edges (2D) and faces (3D): an element with a node twice, an
// element given twice, or a side shared by three elements has no sound
// neighbours, so the file is refused at the line of the element that
// breaks the rule.
bool MeshReader::checkTopology(std::int32_t largest) {
    const auto at = [this](std::size_t k, const std::string& what) {
        lineNumber_ = elementLines_[k];
        return fail(what);
    };
    try {
        ElementSets same(elements_);
        // Edges of 2D elements are pairs (about one and a half for each
        // triangle, two for each quadrilateral, in a table placed by the
        // smallest id and so filled to three quarters); faces of 3D ones up
        // to four.
        DaCornerTuples<2> edges(kind_.is3D ? 0 : elements_.size());
        DaCornerTuples<4> faceSets(kind_.is3D ? elements_.size() * 2 : 0);
        // Node ids mostly run with the elements of a file, so the sets are
        // counted near the others of their smallest id.
        same.placeBySmallest(largest);
        edges.placeBySmallest(largest);
        faceSets.placeBySmallest(largest);
        std::int32_t ids[8];
        for (std::size_t k = 0; k < elements_.size(); ++k) {
            const Element* e = elements_[k];
            const int id = static_cast<int>(e->id);
            const auto here = static_cast<std::int32_t>(k);
            for (int i = 0; i < e->nodeCount; ++i) {
                ids[i] = e->nodes[i]->id;
                for (int j = 0; j < i; ++j)
                    if (ids[j] == ids[i]) return at(k, gnFormatText("Element %d uses node %d twice.", id, ids[i]));
            }
            const ElementSets::Seen twin = same.add(ids, e->nodeCount, here);
            if (twin.seen > 1)
                return at(k, gnFormatText("Element %d has the same nodes as element %d.", id,
                                          static_cast<int>(elements_[static_cast<std::size_t>(twin.first)]->id)));
            if (kind_.is3D) {
                const int faces = elGetNumberOfFaces(e);
                for (int f = 0; f < faces; ++f) {
                    const int n = elGetFaceNodeCount(e, f);
                    std::int32_t face[4];
                    for (int i = 0; i < n; ++i) face[i] = elGetFaceNode(e, f, i)->id;
                    if (faceSets.add(face, n, here).seen > 2)
                        return at(k, gnFormatText("Element %d is the third element on a face of nodes %s; a face "
                                                  "borders at most two.",
                                                  id, nodeList(face, n).c_str()));
                }
            } else {
                // The edges run between corners; quadratic elements put a
                // midside node between each two.
                const int step = hasMidsides(e) ? 2 : 1;
                for (int i = 0; i < e->nodeCount; i += step) {
                    const std::int32_t ends[2] = {ids[i], ids[(i + step) % e->nodeCount]};
                    if (edges.add(ends, 2, here).seen > 2)
                        return at(k, gnFormatText("Element %d is the third element on the edge from node %d to node "
                                                  "%d; an edge borders at most two.",
                                                  id, ends[0], ends[1]));
                }
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(kind_.reader);
        return fail("");
    }
    return true;
}

void MeshReader::readDataSetFiles() {
    if (dataFiles_.empty()) return;
    // The data set readers put what they read on the current module's object.
    const int module = ModuleCode;
    ModuleCode = kind_.module;
    for (const std::string& path : dataFiles_) daReadDataSetFile(path.c_str());
    NodeList& nodes = kind_.mesh->nodes;
    if (nodes.scalarDataSets.count > 0) fnRefreshActiveFunction(false, kind_.module);
    if (nodes.vectorDataSets.count > 0) fnRefreshActiveFunction(true, kind_.module);
    ModuleCode = module;
}

bool MeshReader::read() {
    Mesh& mesh = *kind_.mesh;
    // The callers delete the old mesh first; one left over would be lost
    // under the new one, so it goes here.
    if (mesh.nodes.first || mesh.elements.first) drop();
    gnBusyCursor(1);
    noInitNodeListWithElevation(&mesh.nodes);
    elInitElementList(&mesh.elements);
    while (daReadLine(line_, file_)) {
        ++lineNumber_;
        if (kind_.is3D) {
            const int card = daiLookup3DMeshCard(line_);
            if (card >= c3T1 && card <= c3T3) {
                std::string title(line_.cursor);
                while (!title.empty() && (title.back() == ' ' || title.back() == '\r')) title.pop_back();
                std::vector<char> text(title.begin(), title.end());
                text.push_back('\0');
                daTrimLine(text.data());
                titles_[card - c3T1] = std::string(text.data()).substr(0, 255);
            } else if (card >= c3E4 && card <= c3E8) {
                static constexpr int kCounts[] = {4, 5, 6, 8};
                if (!readElement(kCounts[card - c3E4])) return false;
            } else if (card == c3Node) {
                if (!readNode()) return false;
            } else if (card == c3Data) {
                std::string path;
                if (daGetToken(line_, path)) dataFiles_.push_back(path);
            } else if (card == c3Hidden) {
                if (!readFlags()) return false;
            }
        } else {
            const int card = daiLookup2DMeshCard(line_);
            if (card >= c2E3T && card <= c2E8Q) {
                static constexpr int kCounts[] = {3, 4, 6, 8};
                if (!readElement(kCounts[card - c2E3T])) return false;
            } else if (card == c2Node) {
                if (!readNode()) return false;
            } else if (card == c2Data) {
                std::string path;
                if (daGetToken(line_, path)) dataFiles_.push_back(path);
            } else if (card == c2Hidden) {
                if (!readFlags()) return false;
            }
        }
        if (!progress_.offer()) return fail("");
    }
    if (line_.outOfMemory) return fail("");
    if (!progress_.finish()) return fail("");
    if (!resolve()) return false;
    mdiMeshListsChanged(&mesh.nodes);
    if (kind_.is3D) {
        mlComputeMaterialzoneCentroids(&mesh.elements, &mesh.materialZones, &mesh.zoneCount);
        for (int i = 0; i < 3; ++i) std::snprintf(daMeshTitles[i], sizeof daMeshTitles[i], "%s", titles_[i].c_str());
        fwSetGeometryTitles(daMeshTitles[0], daMeshTitles[1], daMeshTitles[2]);
    }
    // An empty mesh keeps the empty elevation data set it was started with.
    if (mesh.nodes.count > 0) noBuildNodeElevationFunction(&mesh.nodes, kind_.module);
    readDataSetFiles();
    mesh.nodes.elevationStale = 0;
    mesh.nodes.dataSetsCurrent = 1;
    if (kind_.is3D) bdBuildMeshboundaryTrilistsAndList(&mesh.boundaryNodes, &mesh.boundaryFaces, 0);
    gnBusyCursor(0);
    return true;
}

}  // namespace

void daSortNodesById(NodeList* list, int* failed) {
    int ignored = 0;
    sortById(list->first, failed ? failed : &ignored, "daSortNodesById");
}

void daSortElementsById(ElementList* list, int* failed) {
    int ignored = 0;
    sortById(list->first, failed ? failed : &ignored, "daSortElementsById");
}

bool daWrite2DMeshData(const char* path) {
    Mesh& mesh = me2DMesh;
    if (!mesh.nodes.first) {
        gnMessage(mkWarning, "There is nothing to save.");
        return false;
    }
    PlatformAtomicFile out;
    if (!gnBeginSave(out, path ? path : "")) return false;
    std::FILE* f = out.file();
    gnBusyCursor(1);
    sortForWriting(mesh);
    std::fputs("MESH2D\n", f);
    for (const Element* e = mesh.elements.first; e; e = e->next) {
        switch (e->nodeCount) {
        case 3: writeElement(f, "E3T", e, 3); break;
        case 4: writeElement(f, "E4Q", e, 4); break;
        case 6: writeElement(f, "E6T", e, 6); break;
        case 8: writeElement(f, "E8Q", e, 8); break;
        default: break;  // no 2D element of another size exists
        }
    }
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next)
        if (!n->midside) writeNode(f, n);
    writeVisibility(f, mesh.elements);
    const bool written = gnCommitSave(out);
    gnBusyCursor(0);
    return written;
}

bool daWrite3DMeshData(const char* path) {
    Mesh& mesh = me3DMesh;
    PlatformAtomicFile out;
    if (!gnBeginSave(out, path ? path : "")) return false;
    std::FILE* f = out.file();
    sortForWriting(mesh);
    std::fputs("MESH3D\n", f);
    for (const Element* e = mesh.elements.first; e; e = e->next) {
        switch (e->nodeCount) {
        case 4: writeElement(f, "E4T", e, 4); break;
        case 5: writeElement(f, "E5P", e, 5); break;
        case 6: writeElement(f, "E6W", e, 6); break;
        default: writeElement(f, "E8H", e, 8); break;
        }
    }
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next)
        writeNode(f, n);
    writeVisibility(f, mesh.elements);
    return gnCommitSave(out);
}

bool daRead2DMeshData(std::FILE* file, const char* name) {
    if (!file) return false;
    MeshReader reader(file, name, MeshKind{false, &me2DMesh, MODULE_2DMESH, "daRead2DMeshData", "Reading 2D Mesh File ("});
    return reader.read();
}

int daRead3DMeshData(std::FILE* file, const char* name) {
    if (!file) return 1;
    MeshReader reader(file, name, MeshKind{true, &me3DMesh, MODULE_3DMESH, "daRead3DMeshData", "Reading 3D Mesh File ("});
    if (!reader.read()) return 1;
    std::fclose(file);
    return 0;
}

// The SEEP2D geometry file: title, options, materials, the 2D mesh with its
// node conditions, and the flux segments, in the fixed columns the outside
// program reads.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/object_deleters.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "work/models/seep2d/files/seep2d_columns.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "data/models/seep2d/seep2d_model.h"
#include "platform/system/atomic_file.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// The largest id or count a five-character column holds.
constexpr int kLargestId = 99999;

// ---- Writing --------------------------------------------------------------------------

// The node code of the file: no condition and flux 0, head 1, exit face 2,
// flow rate -1.
int spiNodeCode(const MeshNode* n) {
    if (!n->seep2dBC) return 0;
    switch (n->seep2dBC->kind) {
        case spHead: return 1;
        case spExitFace: return 2;
        case spFlowRate: return -1;
        // Flux lands here with code 0 because its value travels in the segment lines that
        // spiGeometryText writes last. On reading, such a node stays without a condition until
        // readFluxes gives it one.
        default: return 0;
    }
}

// Starts from 0, so a missing or empty material list gives 0 and the file then gets no material
// lines. The result doubles as the header's material count, because spiGeometryText writes one
// line for every id from 1 up to it, gaps included.
int spiLargestMaterialId() {
    int largest = 0;
    if (mlMaterialList)
        for (const Material* m = mlMaterialList->first; m; m = m->next)
            if (m->id > largest) largest = m->id;
    return largest;
}

// Returns false in every case, so that a check can report and refuse in one return statement. The
// argument is the whole subject of the sentence with its value in it, such as "Node id 123456".
bool spiStopWide(const std::string& what) {
    gnMessage(mkStop, gnFormatText("%s does not fit the five columns of the geometry file (largest %d); nothing "
                                   "was saved.",
                                   what.c_str(), kLargestId)
                          .c_str());
    return false;
}

// Everything a column of five must hold, and the element kinds the file
// has, checked before anything is written.
bool spiCheckWritable(int materialCount, int segments) {
    // Runs before spWriteSeep2DGeometry sorts the lists or opens the file, so a refusal leaves
    // both the mesh order and the disk as they were. The %5d fields would not cut a wider number
    // but push every later column to the right, and the reader would then split the line in the
    // wrong places.
    const Mesh& mesh = me2DMesh;
    const struct {
        int value;
        const char* what;
    } counts[] = {{mesh.nodes.count, "The node count"},
                  {mesh.elements.count, "The element count"},
                  {materialCount, "The largest material id"},
                  {segments, "The flux segment count"}};
    for (const auto& c : counts)
        if (c.value > kLargestId) return spiStopWide(gnFormatText("%s %d", c.what, c.value));
    // The lower limit is -9999 because the minus sign takes one of the five characters.
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next)
        if (n->id > kLargestId || n->id < -9999) return spiStopWide(gnFormatText("Node id %d", n->id));
    for (const Element* e = mesh.elements.first; e; e = e->next) {
        if (e->id > kLargestId || e->id < -9999) return spiStopWide(gnFormatText("Element id %d", e->id));
        // An element line has room for exactly four node ids, and a triangle fills the fourth by
        // repeating its third.
        if (e->nodeCount != 3 && e->nodeCount != 4) {
            gnMessage(mkStop, gnFormatText("Element %d has %d nodes: the geometry file holds only triangles and "
                                           "quadrilaterals; nothing was saved.",
                                           e->id, e->nodeCount)
                                  .c_str());
            return false;
        }
        // Id 0 passes, as it is also what is written for an element without a material.
        if (e->material && (e->material->id > kLargestId || e->material->id < 0))
            return spiStopWide(gnFormatText("The material id %d of element %d", e->material->id, e->id));
    }
    return true;
}

// The attribute lets the compiler check the arguments from the third on against the format, which
// is the second.
void spiAppend(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void spiAppend(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, so a result of 512 or more means
    // the buffer holds only 511 characters, and just those are appended. A negative result, a
    // format error, appends nothing. The title can be long and is therefore added to the text
    // directly, not through here.
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

// An exponent field: the leading-blank form the first property has, or a
// blank then the field.
std::string spiFitExponent(double value, int width) {
    // Digits are given up until the field fits. With width 9, 0.00025 becomes " 2.50e-04", nine
    // characters at two decimals. 1e-100 needs ten at two decimals, so it is written as "
    // 1.0e-100". The space in the format reserves the place of a minus sign, which keeps positive
    // and negative values equally wide.
    for (int d = 2; d >= 0; --d) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "% *.*e", width, d, value);
        if (static_cast<int>(std::strlen(buffer)) <= width) return buffer;
    }
    // Reached only when the width is less than the shortest form with its leading blank. The nine
    // columns used for materials always suffice, since even -1e-308 takes seven characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0e", value);
    return buffer;
}

// Builds the whole file in memory, in the order the reader expects: title, header, materials,
// nodes, elements, flux segments. No section has an end mark, so the counts in the header alone
// tell the reader where one stops and the next begins.
std::string spiGeometryText(int materialCount, int segments) {
    const Seep2DModel& m = seep2dModel;
    const Mesh& mesh = me2DMesh;
    std::string out;
    out += m.title;
    out += '\n';
    // The literal blanks are part of the layout that kHeader reads back. The four counts fill
    // columns 0 to 19, a blank and the four-letter type 20 to 24, the datum 25 to 34, four blanks
    // and the flag 35 to 39, the unit weight 40 to 49 and the model type 50 to 54.
    spiAppend(out, "%5d%5d%5d%5d %4s%s    %c%s%5d\n", mesh.nodes.count, mesh.elements.count, materialCount, segments,
              m.axisymmetric ? "AXSY" : "PLNE", spiFitReal(m.datum, 10, 2, false).c_str(),
              m.computeFlowLines ? 'F' : 'N', spiFitReal(m.unitWeight, 10, 2, false).c_str(), m.modelType);
    // The fourth and fifth properties belong to an unconfined model of type 1 (seepKro, seepHo) or
    // type 2 (the van Genuchten pair). In other cases the line ends after the angle.
    const bool twoMore = m.unconfined == 1 && (m.modelType == 1 || m.modelType == 2);
    for (int id = 1; id <= materialCount; ++id) {
        const Material* x = mlMaterialList ? mlFindMaterialById(mlMaterialList, id) : nullptr;
        if (!x) {
            spiAppend(out, "%5d       0.0       0.0       0.0%s\n", id, twoMore ? "       0.0       0.0" : "");
            continue;
        }
        // Only the first property follows the id directly; the others have a blank in front. So k1
        // takes nine columns, 5 to 13, and k2 takes ten, 14 to 23, which is why kMaterial gives
        // the first property a width of 9 and the rest 10.
        spiAppend(out, "%5d%s %s %s", id, spiFitExponent(x->seepK1, 9).c_str(), spiFitExponent(x->seepK2, 9).c_str(),
                  spiFitExponent(x->seepAngle, 9).c_str());
        if (twoMore) {
            const double a = m.modelType == 1 ? x->seepKro : x->vanGenuchtenAlpha;
            const double b = m.modelType == 1 ? x->seepHo : x->vanGenuchtenN;
            spiAppend(out, " %s %s", spiFitExponent(a, 9).c_str(), spiFitExponent(b, 9).c_str());
        }
        out += '\n';
    }
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next) {
        const int code = spiNodeCode(n);
        spiAppend(out, "%5d%2d%3d%s%s", n->id, 0, code, spiFitReal(n->x, 10, 3, false).c_str(),
                  spiFitReal(n->y, 10, 3, false).c_str());
        // Only head and flow rate carry a value. An exit face line ends after y, and readNodes
        // gives it 0.0 whatever the column holds.
        if (code == 1 || code == -1) out += spiFitReal(n->seep2dBC->value, 10, 3, false);
        out += '\n';
    }
    for (const Element* e = mesh.elements.first; e; e = e->next) {
        spiAppend(out, "%5d", e->id);
        for (int i = 0; i < e->nodeCount; ++i) spiAppend(out, "%5d", e->nodes[i]->id);
        // The repeated third node is the mark of a triangle: corners 4, 5, 9 are written as 4 5 9
        // 9, and readElements takes equal third and fourth ids as three corners.
        if (e->nodeCount == 3) spiAppend(out, "%5d", e->nodes[2]->id);
        spiAppend(out, "%5d\n", e->material ? e->material->id : 0);
    }
    // Each pair of neighbours in a string becomes one line, so nodes 3, 8, 9 give 3-8 and 8-9,
    // each with the flux of its first node. Pairs in which either end no longer has a flux
    // condition are left out. The header count comes from spiCountFluxSegments, which must follow
    // the same rule, since readFluxes reads exactly that many lines.
    for (const FluxString* s = m.fluxStrings; s; s = s->next)
        for (const FluxStringItem* i = s->first; i && i->next; i = i->next) {
            const Seep2DNodeBC* a = i->node->seep2dBC;
            const Seep2DNodeBC* b = i->next->node->seep2dBC;
            if (!a || !b || a->kind != spFlux || b->kind != spFlux) continue;
            spiAppend(out, "%5d%5d%s\n", i->node->id, i->next->node->id, spiFitReal(a->value, 10, 3, false).c_str());
        }
    return out;
}

}  // namespace

// Gives the value with as many digits as the column allows, fixed form first unless the exponent
// form is asked for. The # flag keeps the decimal point even with no decimals. In ten columns,
// 1234567.891 does not fit with three decimals (eleven characters) and becomes 1234567.89, while
// 123456789 becomes "123456789." with none.
std::string spiFitReal(double value, int width, int decimals, bool exponent) {
    // A huge value in fixed form can be longer than this buffer. snprintf then cuts it to 63
    // characters, still wider than the column, so the value goes on to the exponent form.
    char buffer[64];
    if (!exponent) {
        for (int d = decimals; d >= 0; --d) {
            std::snprintf(buffer, sizeof buffer, "%#*.*f", width, d, value);
            if (static_cast<int>(std::strlen(buffer)) <= width) return buffer;
        }
    }
    // The exponent form, with as many digits as the column allows.
    for (int d = width; d >= 0; --d) {
        // Counting down means that the first fit has the most digits. 12345678901 in ten columns
        // gives 1.2346E+10, with four decimals.
        std::snprintf(buffer, sizeof buffer, "%#*.*E", width, d, value);
        if (static_cast<int>(std::strlen(buffer)) <= width) return buffer;
    }
    // Not even the shortest form fits here, so the result is wider than the column and would shift
    // what follows it.
    std::snprintf(buffer, sizeof buffer, "%#.0E", value);
    return buffer;
}

// The spread of node ids within one element: ids 12, 40 and 15 give 28. The first corner sets both
// ends, so the starting zeros never count as an id.
int spiElementBandwidth(const Element* element) {
    int smallest = 0, largest = 0;
    for (int i = 0; i < element->nodeCount; ++i) {
        const int id = element->nodes[i]->id;
        if (i == 0 || id < smallest) smallest = id;
        if (i == 0 || id > largest) largest = id;
    }
    return largest - smallest;
}

int spiComputeBandwidth() {
    if (!me2DMesh.elements.first) return 0;
    int widest = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        const int b = spiElementBandwidth(e);
        if (b > widest) widest = b;
    }
    // One is added for the diagonal, so a widest spread of 28 gives 29. A mesh without elements
    // has already returned 0.
    return widest + 1;
}

// Asks and checks first, then sorts, builds the text and only then opens the file. The result is
// true only when gnCommitSave accepts the save.
bool spWriteSeep2DGeometry(const char* path) {
    Mesh& mesh = me2DMesh;
    if (!mesh.nodes.first) {
        gnMessage(mkInformation, "There is nothing to save.");
        return false;
    }
    // The bandwidth question below compares against maxId, so it has to be brought up to date
    // first.
    noUpdateMaxNodeId(&mesh.nodes);
    const int bandwidth = spiComputeBandwidth();
    // Asks only when the bandwidth is above both 20 and four tenths of the largest node id. With a
    // largest id of 100 the limit is 40, so 41 asks and 40 does not. With a largest id of 30, 12
    // would be the limit, but nothing is asked up to 20.
    if (static_cast<int>(mesh.nodes.maxId * 0.4) < bandwidth && bandwidth > 20) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry, "Bandwidth unusually high, do you wish to continue saving file?", &ok);
        if (!ok) return false;
    }
    const int materialCount = spiLargestMaterialId();
    const int segments = spiCountFluxSegments();
    if (!spiCheckWritable(materialCount, segments)) return false;
    int failed = 0;
    // A failed sort is reported but does not stop the save: elements and segments refer to nodes
    // by id, so the reader accepts them in any order.
    daSortNodesById(&mesh.nodes, &failed);
    if (failed)
        gnMessage(mkInformation,
                  "There was not enough memory to sort node list.  Nodes may not appear in file in sorted order.");
    daSortElementsById(&mesh.elements, &failed);
    if (failed)
        gnMessage(mkInformation, "There was not enough memory to sort element list.  Elements may not appear in file "
                                 "in sorted order.");
    gnBusyCursor(1);
    const std::string text = spiGeometryText(materialCount, segments);
    PlatformAtomicFile file;
    if (!file.open(path)) {
        gnBusyCursor(0);
        tkBeep();
        gnMessage(mkStop, file.failureText().c_str());
        return false;
    }
    // A short write marks the file as failed, and gnCommitSave is still called so that the outcome
    // is settled and returned in one place.
    if (std::fwrite(text.data(), 1, text.size(), file.file()) != text.size()) file.fail(0);
    gnBusyCursor(0);
    return gnCommitSave(file);
}

// ---- Reading --------------------------------------------------------------------------

namespace {

using spcol::Column;

// Each entry gives the first column counted from 0, the width, the kind and the name used in
// messages. The layouts below must stay in step with the formats in spiGeometryText, and the
// position of an entry is also its index in Values, so inserting one renumbers the uses in the
// read methods.
const std::vector<Column> kHeader = {
    {0, 5, spcol::Int, "node count"},     {5, 5, spcol::Int, "element count"},
    {10, 5, spcol::Int, "material count"}, {15, 5, spcol::Int, "flux segment count"},
    {20, 5, spcol::Word, "problem type"},  {25, 10, spcol::Real, "datum"},
    {35, 5, spcol::Word, "flow line flag"}, {40, 10, spcol::Real, "unit weight"},
    {50, 5, spcol::Int, "model type"}};
const std::vector<Column> kMaterial = {{0, 5, spcol::Int, "material id"}, {5, 9, spcol::Real, "k1"},
                                       {14, 10, spcol::Real, "k2"},       {24, 10, spcol::Real, "angle"},
                                       {34, 10, spcol::Real, "fourth property"},
                                       {44, 10, spcol::Real, "fifth property"}};
const std::vector<Column> kNode = {{0, 5, spcol::Int, "node id"},  {5, 2, spcol::Int, "node flag"},
                                   {7, 3, spcol::Int, "node code"}, {10, 10, spcol::Real, "x"},
                                   {20, 10, spcol::Real, "y"},      {30, 10, spcol::Real, "condition value"}};
const std::vector<Column> kElement = {{0, 5, spcol::Int, "element id"}, {5, 5, spcol::Int, "first node id"},
                                      {10, 5, spcol::Int, "second node id"}, {15, 5, spcol::Int, "third node id"},
                                      {20, 5, spcol::Int, "fourth node id"}, {25, 5, spcol::Int, "material id"}};
const std::vector<Column> kFlux = {
    {0, 5, spcol::Int, "first node id"}, {5, 5, spcol::Int, "second node id"}, {10, 10, spcol::Real, "flux"}};

// Used for a single read. The header sets the counts that bound the later sections, readNodes
// fills byId_, and readElements and readFluxes look their nodes up in it. The file is borrowed:
// spiReadSeep closes it.
class GeometryReader {
public:
    GeometryReader(std::FILE* file, const char* name) : file_(file), name_(name ? name : "") {}

    bool read();

private:
    // Brings the next line into text_ without its trailing blanks. At the end of the file the line
    // number still moves on, so the message names the line that is missing. When memory runs out
    // it returns false without a message of its own.
    bool next(const char* what) {
        if (daReadLine(line_, file_)) {
            ++lineNumber_;
            text_.assign(line_.buffer.data(), line_.length);
            while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\r' || text_.back() == '\t'))
                text_.pop_back();
            return true;
        }
        if (line_.outOfMemory) return false;
        ++lineNumber_;
        return fail(gnFormatText("the file ends before %s.", what));
    }
    bool fail(const std::string& why) {
        tkBeep();
        gnMessage(mkStop, gnFormatText("Error: %s, line %d: %s", name_.c_str(), lineNumber_, why.c_str()).c_str());
        return false;
    }
    // The first `required` columns must be there. A column after them may be absent, so callers
    // compare v.present with its index before they use it.
    bool fields(const std::vector<Column>& layout, int required, spcol::Values& v) {
        std::string why;
        if (spcol::parse(text_, layout, required, v, why)) return true;
        return fail(why);
    }
    bool readHeader();
    bool readMaterials();
    bool readNodes();
    bool readElements();
    bool readFluxes();

    std::FILE* file_;
    std::string name_;
    DaLine line_{"spiReadSeep"};
    std::string text_;
    int lineNumber_ = 0;
    int nodeCount_ = 0, elementCount_ = 0, materialCount_ = 0, fluxCount_ = 0;
    int modelType_ = 0;
    // Nodes and elements in file order, kept for the relinking in read(). The mesh lists own the
    // objects.
    std::vector<MeshNode*> nodes_;
    std::vector<Element*> elements_;
    std::unordered_map<int, MeshNode*> byId_;
};

bool GeometryReader::readHeader() {
    Seep2DModel& m = seep2dModel;
    if (!next("its title")) return false;
    if (text_.size() > 255)
        gnMessage(mkWarning, gnFormatText("%s, line 1: the title is longer than 255 characters and was cut.",
                                          name_.c_str())
                                 .c_str());
    std::snprintf(m.title, SP_NAME_SIZE, "%s", text_.c_str());
    if (!next("its header line")) return false;
    spcol::Values v;
    // Only the four counts are required. For each later column that is absent, the model keeps the
    // value it already had.
    if (!fields(kHeader, 4, v)) return false;
    for (int i = 0; i < 4; ++i)
        if (v.numbers[i] < 0) return fail(gnFormatText("the %s is below 0.", kHeader[i].field));
    nodeCount_ = static_cast<int>(v.numbers[0]);
    elementCount_ = static_cast<int>(v.numbers[1]);
    materialCount_ = static_cast<int>(v.numbers[2]);
    fluxCount_ = static_cast<int>(v.numbers[3]);
    if (v.present > 4) {
        const std::string& word = v.words[4];
        // Whatever does not start with P counts as axisymmetric, so PLNE gives false and AXSY
        // gives true.
        m.axisymmetric = !(word[0] == 'P' || word[0] == 'p');
    }
    if (v.present > 5) m.datum = v.numbers[5];
    if (v.present > 6) m.computeFlowLines = v.words[6][0] == 'F' || v.words[6][0] == 'f';
    if (v.present > 7) m.unitWeight = v.numbers[7];
    if (v.present > 8) {
        m.modelType = static_cast<int>(v.numbers[8]);
        // Derived from the model type for now; an exit face found by readNodes turns it on even
        // when the type is 0.
        m.unconfined = m.modelType != 0;
    }
    modelType_ = m.modelType;
    return true;
}

bool GeometryReader::readMaterials() {
    if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
    if (!mlMaterialList) return false;
    for (int i = 0; i < materialCount_; ++i) {
        if (!next(gnFormatText("its %d materials", materialCount_).c_str())) return false;
        spcol::Values v;
        if (!fields(kMaterial, 4, v)) return false;
        const int id = static_cast<int>(v.numbers[0]);
        if (id < 1) return fail(gnFormatText("material id %d is below 1.", id));
        std::uint8_t created = 0;
        Material* x = mlGetMaterialById(id, &created);
        if (!x) return false;
        x->seepK1 = v.numbers[1];
        x->seepK2 = v.numbers[2];
        x->seepAngle = v.numbers[3];
        // The same two columns mean different properties for types 1 and 2 and are ignored for
        // other types, so the header has to be read before the materials.
        if (modelType_ == 1) {
            if (v.present > 4) x->seepKro = v.numbers[4];
            if (v.present > 5) x->seepHo = v.numbers[5];
        } else if (modelType_ == 2) {
            if (v.present > 4) x->vanGenuchtenAlpha = v.numbers[4];
            if (v.present > 5) x->vanGenuchtenN = v.numbers[5];
        }
        // Set on every pass, so the last material in the file ends up as the base material.
        seep2dModel.baseMaterial = x;
    }
    return true;
}

bool GeometryReader::readNodes() {
    Mesh& mesh = me2DMesh;
    for (int i = 0; i < nodeCount_; ++i) {
        if (!next(gnFormatText("its %d nodes", nodeCount_).c_str())) return false;
        spcol::Values v;
        if (!fields(kNode, 5, v)) return false;
        const int id = static_cast<int>(v.numbers[0]);
        if (id < 1) return fail(gnFormatText("node id %d is below 1.", id));
        // Elements and flux lines name nodes by id, so a second node with the same id would make
        // those references ambiguous.
        if (byId_.count(id)) return fail(gnFormatText("node id %d is given twice.", id));
        MeshNode* n = nullptr;
        noNewNode(&mesh.nodes, &n);
        if (!n) return false;
        nodes_.push_back(n);
        byId_[id] = n;
        n->id = id;
        n->x = v.numbers[3];
        n->y = v.numbers[4];
        n->z = 0.0;
        n->midside = 0;
        const int code = static_cast<int>(v.numbers[2]);
        const double value = v.present > 5 ? v.numbers[5] : 0.0;
        bool ok = true;
        // A code other than 1, 2 or -1 leaves the node without a condition. A head or flow rate
        // with no value column gets 0.0.
        if (code == 1)
            ok = spSetNodeBC(n, spHead, value);
        else if (code == 2) {
            ok = spSetNodeBC(n, spExitFace, 0.0);
            seep2dModel.unconfined = 1;
        } else if (code == -1)
            ok = spSetNodeBC(n, spFlowRate, value);
        if (!ok) {
            gnOutOfMemory("spiReadSeep");
            return false;
        }
    }
    return true;
}

bool GeometryReader::readElements() {
    Mesh& mesh = me2DMesh;
    // Remembers the last material looked up, because neighbouring elements often share one.
    // Materials 1, 1, 2, 1 cause lookups at the first, third and fourth elements.
    Material* lastMaterial = nullptr;
    int lastMaterialId = 0;
    for (int i = 0; i < elementCount_; ++i) {
        if (!next(gnFormatText("its %d elements", elementCount_).c_str())) return false;
        spcol::Values v;
        if (!fields(kElement, 5, v)) return false;
        const int id = static_cast<int>(v.numbers[0]);
        int ids[4];
        for (int k = 0; k < 4; ++k) ids[k] = static_cast<int>(v.numbers[k + 1]);
        const int count = ids[2] == ids[3] ? 3 : 4;
        MeshNode* corners[4] = {};
        std::string why;
        if (!spcol::resolveCorners(byId_, id, ids, count, corners, why)) return fail(why);
        // Stays in use when the material column is absent or below 1, which includes the 0 written
        // for an element without a material.
        Material* material = mlDefaultListMaterial;
        if (v.present > 5 && v.numbers[5] >= 1) {
            const int materialId = static_cast<int>(v.numbers[5]);
            if (!lastMaterial || materialId != lastMaterialId) {
                std::uint8_t created = 0;
                lastMaterial = mlGetMaterialById(materialId, &created);
                lastMaterialId = materialId;
                if (!lastMaterial) return false;
                mlNewMaterialzone(&mesh.materialZones, &mesh.zoneCount, lastMaterial, &created);
            }
            material = lastMaterial;
        }
        Element* e = nullptr;
        elNewElement(&mesh.elements, &e, material, count);
        if (!e) return false;
        e->id = id;
        for (int k = 0; k < count; ++k) e->nodes[k] = corners[k];
        elements_.push_back(e);
    }
    return true;
}

bool GeometryReader::readFluxes() {
    // Each line becomes a string of its own with two nodes, even where lines share a node, so a
    // longer string that was saved comes back as separate segments.
    for (int i = 0; i < fluxCount_; ++i) {
        if (!next(gnFormatText("its %d flux lines", fluxCount_).c_str())) return false;
        spcol::Values v;
        if (!fields(kFlux, 2, v)) return false;
        auto a = byId_.find(static_cast<int>(v.numbers[0]));
        auto b = byId_.find(static_cast<int>(v.numbers[1]));
        // A line naming an unknown node is passed over without a message, unlike an element, whose
        // unknown corner stops the read.
        if (a == byId_.end() || b == byId_.end()) continue;
        const double value = v.present > 2 ? v.numbers[2] : 0.0;
        FluxString* s = new (std::nothrow) FluxString{nullptr, nullptr};
        // The second item is made first because the first one points to it.
        FluxStringItem* second = new (std::nothrow) FluxStringItem{nullptr, b->second};
        FluxStringItem* first = new (std::nothrow) FluxStringItem{second, a->second};
        if (!s || !first || !second || !spSetNodeBC(a->second, spFlux, value) ||
            !spSetNodeBC(b->second, spFlux, value)) {
            // Nothing has been hooked into the model yet, so all three are deleted here; deleting
            // a null pointer does nothing.
            delete s;
            delete first;
            delete second;
            gnOutOfMemory("spiReadSeep");
            return false;
        }
        s->first = first;
        // Strings are put at the front, so the list ends up in the reverse of the file's order.
        s->next = seep2dModel.fluxStrings;
        seep2dModel.fluxStrings = s;
    }
    return true;
}

bool GeometryReader::read() {
    Mesh& mesh = me2DMesh;
    // The caller has already read the first line to tell the file's type, and in a geometry file
    // that line is the title.
    std::rewind(file_);
    // An empty mesh may still hold its elevation data set.
    fnDeleteAllFunctions(&mesh.nodes.scalarDataSets);
    fnDeleteAllFunctions(&mesh.nodes.vectorDataSets);
    noInitNodeListWithElevation(&mesh.nodes);
    elInitElementList(&mesh.elements);
    // The order is that of the file and also of need: counts, then materials and nodes, then the
    // elements that refer to both. The first failure stops the rest, and spiReadSeep clears what
    // was added.
    if (!readHeader() || !readMaterials() || !readNodes() || !readElements()) return false;
    spcol::relink(mesh.nodes.first, nodes_);
    spcol::relink(mesh.elements.first, elements_);
    // Left until all elements have been read, when each has its corners in place.
    for (Element* e : elements_) {
        elComputeCentroid(e);
        noLinkElementToNodes(e);
    }
    noUpdateMaxNodeId(&mesh.nodes);
    elUpdateMaxElementId(&mesh.elements);
    mdiMeshListsChanged(&mesh.nodes);
    if (mesh.nodes.count > 0) noBuildNodeElevationFunction(&mesh.nodes, MODULE_2DMESH);
    mesh.nodes.elevationStale = 0;
    return readFluxes();
}

}  // namespace

// Returns 0 when the file was read and 1 otherwise, and closes the file on every path, so the
// caller must not use it afterwards. It refuses to add to an existing mesh; callers delete that
// first.
int spiReadSeep(std::FILE* file, const char* name) {
    if (me2DMesh.nodes.first || me2DMesh.elements.first) {
        gnMessage(mkStop, "The 2D mesh must be deleted before a Seep 2D geometry file is read.");
        if (file) std::fclose(file);
        return 1;
    }
    gnBusyCursor(1);
    const bool ok = GeometryReader(file, name).read();
    std::fclose(file);
    gnBusyCursor(0);
    if (ok) return 0;
    // A stopped read leaves no half mesh behind (the conditions go with it).
    daDelete2DMesh();
    return 1;
}

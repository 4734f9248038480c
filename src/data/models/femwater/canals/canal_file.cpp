/*
 * Saves the canal network as a file of three-letter cards and builds it again from such a file.
 * Saving numbers the time series and writes them first, then the network cards that quote those
 * numbers, and replaces the target only on commit. Loading sorts each line by its card name and
 * hands it to one method per card, which changes the global reach and reach node lists directly.
 * Cards refer back by id, so a series, node or reach must be defined before it is used. The first
 * bad card ends the load, and what earlier cards built stays.
 */
#include "data/models/femwater/canals/canal_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/files/card_file.h"
#include "data/files/xy_series_file.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_model.h"
#include "platform/system/atomic_file.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"

namespace {

constexpr const char* kReader = "fwiReadFemwaterCanalData";

// Card names in the order of FwCanalCard.
const char* const kCardNames[] = {"", "CRN", "CRA", "CRW", "CNI", "CNS", "CNP", "CNN", "CTS", "CMH", "CHC", "XY1"};
constexpr int kCardCount = static_cast<int>(sizeof kCardNames / sizeof kCardNames[0]);

// A comma or a line end parts words as well as a blank, so "CTS,5" is read like "CTS 5".
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

// The gate codes of the file by gate type.
constexpr int kGateCodes[4] = {1, 2, 31, 4};

// ---- Writing ---------------------------------------------------------------------------------

// The card number of a series; -1 for none.
int seriesNumber(const TimeSeries* s) {
    // The numbers are asked for while the XySeriesCards of fwWriteFemwaterCanalData are still
    // open. The -1 is what series() takes as no series when the file is read.
    const int n = xySeriesCardNumber(s);
    return n > 0 ? n : -1;
}

// Reorders a doubly linked list by ascending id in place; records of one id
// keep their order.
template <class Record>
void sortById(Record** head) {
    // The pointers are gathered first because the links are rewritten below; the records
    // themselves do not move, so pointers held elsewhere stay good.
    std::vector<Record*> records;
    for (Record* r = *head; r; r = r->next) records.push_back(r);
    std::stable_sort(records.begin(), records.end(), [](const Record* a, const Record* b) { return a->id < b->id; });
    Record* prev = nullptr;
    for (Record* r : records) {
        r->prev = prev;
        if (prev) prev->next = r;
        prev = r;
    }
    // The record that is now last may still point at its old successor, which would close the list
    // into a loop.
    if (prev) prev->next = nullptr;
    *head = records.empty() ? nullptr : records.front();
}

// A missing node is written as 0 so that the card keeps its number of fields.
int nodeId(const MeshNode* n) { return n ? n->id : 0; }

void writeNetwork(std::FILE* out) {
    std::fprintf(out, "CTS %lf\n", fwCanalTimeStepSubdivisionFactor);
    std::fprintf(out, "CMH %lf\n", fwCanalMaxHeadChange);
    std::fprintf(out, "CHC %lf\n", fwCanalHeadConvergence);
    // Sorting changes the order of the model's own lists, not of a copy.
    sortById(&fwReachNodes);
    sortById(&fwReaches);
    // CNI cards go before CRN cards so that the reader knows the end nodes' ids before it builds
    // reaches on them. The attribute cards follow both, since they find their reach or node by id.
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next)
        std::fprintf(out, "CNI %d %d\n", rn->id, nodeId(rn->node));
    for (const CanalReach* r = fwReaches; r; r = r->next) {
        // The start and end nodes are not in the vertex list, so the count begins at 2. Reach 7
        // with three vertices becomes "CRN 7 5" and five lines of one node id each.
        int count = 2;
        for (const ReachVertex* v = r->vertices; v; v = v->next) ++count;
        std::fprintf(out, "CRN %d %d\n", r->id, count);
        std::fprintf(out, "%d\n", nodeId(r->startNode));
        for (const ReachVertex* v = r->vertices; v; v = v->next) std::fprintf(out, "%d\n", nodeId(v->node));
        std::fprintf(out, "%d\n", nodeId(r->endNode));
    }
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next) {
        if (!rn->controlStructure) continue;
        const int a = seriesNumber(rn->gateSeriesA), b = seriesNumber(rn->gateSeriesB);
        // cns() refuses a card with fewer than seven fields, so each form writes all seven and
        // puts constants where the gate type has no value. A gate type outside these four writes
        // no card.
        switch (rn->gateType) {
            case fwGateInterior:
                std::fprintf(out, "CNS %d %d %d %d %d %lf %lf\n", rn->id, kGateCodes[0], rn->gateOpenInitially, a, b,
                             rn->gateBottomElevation, rn->gateOpeningHeight);
                break;
            case fwGateWeir:
                std::fprintf(out, "CNS %d %d 0 %d %d %lf %lf\n", rn->id, kGateCodes[1], a, b, rn->gateBottomElevation,
                             rn->gateOpeningHeight);
                break;
            case fwGateFluxBoundary:
                std::fprintf(out, "CNS %d %d 1 %d 0 0.0 0.0\n", rn->id, kGateCodes[2], a);
                break;
            case fwGateHeadBoundary:
                std::fprintf(out, "CNS %d %d 1 %d %d 0.0 0.0\n", rn->id, kGateCodes[3], a, b);
                break;
            default:
                break;
        }
    }
    for (const CanalReach* r = fwReaches; r; r = r->next)
        std::fprintf(out, "CRA %d %lf %lf %lf %lf %lf %lf\n", r->id, r->bottomElevation, r->topElevation,
                     r->bottomWidth, r->sideSlope, r->bedThickness, r->bedConductivity);
    for (const CanalReach* r = fwReaches; r; r = r->next)
        std::fprintf(out, "CRW %d %d %d %lf\n", r->id, seriesNumber(r->minHeadSeries), seriesNumber(r->maxHeadSeries),
                     r->initialWaterElevation);
    // The fourth field is the reverse of the stored flag: pumpOffInitially 0 is written as 1 and
    // any other value as 0. cnp() turns it back.
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next)
        if (rn->pumpingStation)
            std::fprintf(out, "CNP %d %d %d %d %d\n", rn->id, rn->pumpTargetKind, rn->pumpTargetId,
                         rn->pumpOffInitially == 0 ? 1 : 0, seriesNumber(rn->pumpSeries));
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next)
        if (rn->siphon) std::fprintf(out, "CNN %d %d\n", rn->id, seriesNumber(rn->siphonSeries));
}

// ---- Reading ---------------------------------------------------------------------------------

// A double read from the file as a whole number: truncated toward zero and
// held to an int's range (a NaN is 0), so no value makes the conversion
// undefined.
int truncated(double v) {
    if (std::isnan(v)) return 0;
    // The limits are compared as doubles before the conversion, since converting an out-of-range
    // double to int is undefined. Within them 2.9 becomes 2 and -2.9 becomes -2.
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

// Reads one file, once, through run(). The card methods share line_ and its cursor, and report
// failure by setting stopped_ instead of returning a value.
class CanalReader {
public:
    CanalReader(std::FILE* file, const char* name)
        : file_(file), name_(name ? name : ""), line_(kReader), point_("daReadXYseriesData") {}
    // Frees only the series as the file gave them. The network points at copies in the lists of
    // their use, so it survives the reader.
    ~CanalReader() { xyFreeTimeSeriesList(series_); }

    // Returns 1 when a card stopped the reading, and 0 when the file was read to its end or the
    // reading could not begin.
    int run() {
        // The constructor has no result to return, so a line buffer that could not be made is
        // noticed here, before the first read.
        if (line_.outOfMemory || line_.buffer.empty()) {
            gnOutOfMemory(kReader);
            return 0;
        }
        series_ = xyNewTimeSeriesList(1, 500);
        if (!series_) return 0;
        // If two mesh nodes share an id, emplace keeps the first and the cards refer to that one.
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) meshNodes_.emplace(n->id, n);
        while (!stopped_ && daReadLine(line_, file_)) card(fwiGetCanalCardType(line_));
        // Nodes a CNI card named but no reach uses have no place in the
        // network.
        fwiFreeUnusedReachNodes();
        // The message waits until the loop has ended and the unused nodes are gone. After
        // stopQuietly() the text is empty and nothing is shown.
        if (!error_.empty()) gnMessage(mkStop, error_.c_str());
        return stopped_ ? 1 : 0;
    }

private:
    // Only records the failure. The card method must return straight after it, and run() then
    // leaves its loop before the next line.
    void stop(std::string text) {
        stopped_ = true;
        error_ = std::move(text);
    }
    // Stopped without a message of this reader (the operation told it).
    void stopQuietly() { stopped_ = true; }

    MeshNode* meshNode(int id) const {
        auto it = meshNodes_.find(id);
        return it == meshNodes_.end() ? nullptr : it->second;
    }
    static bool onBoundary(const MeshNode* n) { return n && n->boundaryNode; }
    // Null for a node off the boundary as well as for a boundary node without a canal condition,
    // so callers need a single null test.
    static const FemwaterBC* slotOf(const MeshNode* n) { return n && n->boundaryNode ? n->boundaryNode->canal : nullptr; }

    // Takes numbers from where the cursor stands, which fwiGetCanalCardType has left just after
    // the card name. On failure the values before the missing one have already been stored.
    bool ints(int* values, int count) {
        for (int i = 0; i < count; ++i)
            if (!daGetIntToken(line_, &values[i])) return false;
        return true;
    }
    bool doubles(double* values, int count) {
        for (int i = 0; i < count; ++i)
            if (!daGetDoubleToken(line_, &values[i])) return false;
        return true;
    }

    // A line whose name is unknown is passed over without a message. That is how the "CANAL"
    // heading gets by: it has five letters and so is no card.
    void card(FwCanalCard card) {
        switch (card) {
            case fwCanalCardXY1: daReadXYseriesBlock(line_, series_, file_, point_); break;
            case fwCanalCardCTS: option(&fwCanalTimeStepSubdivisionFactor, "cts"); break;
            case fwCanalCardCMH: option(&fwCanalMaxHeadChange, "cmh"); break;
            case fwCanalCardCHC: option(&fwCanalHeadConvergence, "chc"); break;
            case fwCanalCardCNI: cni(); break;
            case fwCanalCardCRN: crn(); break;
            case fwCanalCardCRA: cra(); break;
            case fwCanalCardCRW: crw(); break;
            case fwCanalCardCNS: cns(); break;
            case fwCanalCardCNP: cnp(); break;
            case fwCanalCardCNN: cnn(); break;
            default: break;
        }
    }

    void notEnough(const char* card) {
        stop(gnFormatText("Not enough parameters on %s card in canal file %s.  Aborting reading canal file.", card,
                          name_.c_str()));
    }

    // The number goes through a local, so a card without one leaves the setting as it was.
    void option(double* target, const char* card) {
        double v = 0.0;
        if (!doubles(&v, 1)) return notEnough(card);
        *target = v;
    }

    void cni() {
        int v[2] = {0, 0};
        if (!ints(v, 2))
            return stop(gnFormatText(
                "Canal file %s does not have enough parameters with cni card.  Aborting reading of canal file.",
                name_.c_str()));
        // The checks from here on come before fwMakeNewReachNode, so a card they refuse has
        // changed nothing in the network.
        const int id = v[0];
        MeshNode* node = meshNode(v[1]);
        if (!node)
            return stop(gnFormatText(
                "Reference to invalid mesh node after cni card in canal file %s.  Aborting reading of canal file.",
                name_.c_str()));
        if (!onBoundary(node))
            return stop(gnFormatText(
                "Canal file %s refers to non boundary node on cni card.  Aborting reading of canal file.",
                name_.c_str()));
        // A reach node id is what the later cards find the node by: it must
        // be valid and its own, and a vertex cannot be a reach node.
        if (id < 1)
            return stop(gnFormatText(
                "Canal file %s gives the invalid reach node id %d on cni card.  Aborting reading of canal file.",
                name_.c_str(), id));
        if (const FemwaterBC* slot = slotOf(node); slot && slot->type == fwCanalReachVertexKind)
            return stop(gnFormatText("Canal file %s puts reach node %d on a reach vertex with cni card.  Aborting "
                                     "reading of canal file.",
                                     name_.c_str(), id));
        // The same id given again for the same mesh node is accepted; only a second mesh node
        // under that id is an error.
        if (const CanalReachNode* other = fwFindReachNodeById(id); other && other->node != node)
            return stop(gnFormatText(
                "Canal file %s gives reach node id %d to two nodes with cni card.  Aborting reading of canal file.",
                name_.c_str(), id));
        if (fwMakeNewReachNode(node, 0, nullptr, &fwReachNodes) != 0) return stopQuietly();
        // The call above returns just a status, so the reach node is fetched through its mesh node
        // before the file's id is put on it.
        CanalReachNode* rn = fwReachNodeOf(node);
        if (!rn) return stopQuietly();
        rn->id = id;
        // The counter stays above every id, so a later node never repeats one.
        if (id >= fwNextReachNodeId) fwNextReachNodeId = id < INT32_MAX ? id + 1 : INT32_MAX;
    }

    // The node ids of a CRN card: the rest of its line, then whole lines
    // after it until the count is reached. False when the ids run out or a
    // word is no number.
    bool crnIds(int count, std::vector<int>* ids) {
        // The loop ends as soon as the count is met, and further words on that line are ignored.
        // "CRN 4 3 10" followed by "11 12" gives 10, 11 and 12.
        while (static_cast<int>(ids->size()) < count) {
            int v = 0;
            if (daGetIntToken(line_, &v)) {
                ids->push_back(v);
                continue;
            }
            // The number may have failed because the line is used up or because the next word is
            // not a number. Asking for any word tells the two apart: only a used-up line leads on
            // to the next.
            std::string word;
            if (daGetToken(line_.cursor, word)) return false;
            if (!daReadLine(line_, file_)) return false;
        }
        return true;
    }

    void crn() {
        int v[2] = {0, 0};
        const std::string notEnoughText = gnFormatText(
            "Canal file %s does not have enough parameters with crn card.  Aborting reading of file.", name_.c_str());
        if (!ints(v, 2)) return stop(notEnoughText);
        const int reachId = v[0], count = v[1];
        // A count below 1 drops the card without stopping the load.
        if (count < 1) return;
        // The vector grows with the ids found and is not sized from the count, so a count of
        // 2000000000 in a short file just runs into the end of the file and is reported as too few
        // parameters.
        std::vector<int> ids;
        try {
            if (!crnIds(count, &ids)) return stop(notEnoughText);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory(kReader);
            return stopQuietly();
        }
        const std::string invalidNode = gnFormatText(
            "Reference to invalid mesh node after crn card in canal file %s.  Aborting reading of canal file.",
            name_.c_str());
        // The count is at least 1 here, so front() and back() exist; with one id they are the same
        // node.
        MeshNode* start = meshNode(ids.front());
        MeshNode* end = meshNode(ids.back());
        if (!start || !end) return stop(invalidNode);
        if (!onBoundary(start) || !onBoundary(end))
            return stop(gnFormatText(
                "Canal file %s refers to non boundary node with crn card.  Aborting reading of canal file.",
                name_.c_str()));
        std::vector<MeshNode*> nodes;
        nodes.reserve(ids.size());
        for (int id : ids) {
            MeshNode* n = meshNode(id);
            if (!n) return stop(invalidNode);
            nodes.push_back(n);
        }
        CanalReach* old = fwFindReachById(reachId);
        // This must come before the old reach is deleted, so that a refused card leaves that reach
        // in place.
        if (!checkNetwork(reachId, ids, nodes, old)) return;

        // A reach given again leaves its old nodes first; its attributes
        // stay with the id.
        CanalReach kept;
        // Noted now because old must not be used once fwDeleteReach has run; the attributes are
        // saved in kept for the same reason.
        const bool replacing = old != nullptr;
        if (replacing) {
            fwCopyReachAttributes(&kept, old);
            fwDeleteReach(old, &fwReaches);
        }
        CanalReach* reach = fwNewReach2(start, end, &fwReaches, reachId);
        if (!reach) return stopQuietly();
        if (replacing) fwCopyReachAttributes(reach, &kept);
        // The first and last nodes are already the reach's ends, so only those between become
        // vertices: five ids give indexes 1 to 3, and one or two ids give none. Writing i + 1 <
        // size avoids subtracting from an unsigned size.
        for (std::size_t i = 1; i + 1 < nodes.size(); ++i)
            if (fwPutNodeAtEndOfVerticesList(nodes[i], reach) != 0) return stopQuietly();
    }

    // The nodes of a CRN card against the network: no node twice, no
    // vertex that already belongs to the network and no end on another
    // reach's vertex. The nodes of the reach being replaced count as free
    // where its removal frees them.
    bool checkNetwork(int reachId, const std::vector<int>& ids, const std::vector<MeshNode*>& nodes,
                      const CanalReach* old) {
        std::unordered_set<const MeshNode*> seen;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // One node alone is a reach from the node to itself.
            if (seen.insert(nodes[i]).second && nodes.size() > 1) continue;
            stop(gnFormatText("Canal file %s repeats mesh node %d in reach %d with crn card.  Aborting reading of "
                              "canal file.",
                              name_.c_str(), ids[i], reachId));
            return false;
        }
        // Vertices of the reach being replaced become free when it goes, so they must not count as
        // taken.
        std::unordered_set<const MeshNode*> oldVertices;
        if (old)
            for (const ReachVertex* v = old->vertices; v; v = v->next) oldVertices.insert(v->node);
        // A reach node that only the replaced reach uses goes with it.
        auto freedWithOld = [&](const MeshNode* n) {
            const CanalReachNode* rn = fwReachNodeOf(n);
            // A reach node that no reach uses yet, such as one just made by a CNI card, is not
            // freed by the removal and so cannot become a vertex.
            if (!rn || !old || !rn->reaches) return false;
            for (const ReachUse* u = rn->reaches; u; u = u->next)
                if (u->reach != old) return false;
            return true;
        };
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const FemwaterBC* slot = slotOf(nodes[i]);
            // Reaches join at their ends, so an end may be a reach node of another reach but an
            // inner node may not. Beside reach 1 = 10, 11, 12, a reach 12, 13, 14 is accepted; 13,
            // 12, 14 is refused because 12 would be a vertex, and 11, 20, 21 because 11 already is
            // one.
            const bool end = i == 0 || i + 1 == nodes.size();
            bool taken = false;
            if (slot && slot->type == fwCanalReachVertexKind)
                taken = !oldVertices.count(nodes[i]);
            else if (slot && slot->type == fwCanalReachNodeKind && !end)
                taken = !freedWithOld(nodes[i]);
            if (!taken) continue;
            stop(gnFormatText("Canal file %s puts mesh node %d of another reach in reach %d with crn card.  Aborting "
                              "reading of canal file.",
                              name_.c_str(), ids[i], reachId));
            return false;
        }
        return true;
    }

    void cra() {
        int id = 0;
        double v[6] = {};
        if (!ints(&id, 1) || !doubles(v, 6))
            return stop(gnFormatText(
                "Canal file %s does not have enough parameters with cra card.  Aborting reading of file.",
                name_.c_str()));
        CanalReach* r = fwFindReachById(id);
        // An unknown reach id only skips this card with a note, while missing numbers above end
        // the load.
        if (!r) return info(gnFormatText(
                   "Canal file %s references invalid canal reach of id %d on cra card.  Ignoring card.", name_.c_str(),
                   id));
        r->bottomElevation = v[0];
        r->topElevation = v[1];
        r->bottomWidth = v[2];
        r->sideSlope = v[3];
        r->bedThickness = v[4];
        r->bedConductivity = v[5];
    }

    void crw() {
        int v[3] = {0, 0, 0};
        double initial = 0.0;
        if (!ints(v, 3) || !doubles(&initial, 1))
            return stop(gnFormatText(
                "Canal file %s does not have enough parameters with crw card.  Aborting reading of file.",
                name_.c_str()));
        CanalReach* r = fwFindReachById(v[0]);
        if (!r) return info(gnFormatText(
                   "Canal file %s references invalid canal reach of id %d on crw card.  Ignoring card.", name_.c_str(),
                   v[0]));
        // The minimum comes before the maximum, in the order writeNetwork prints them. A series
        // that is -1 or unknown clears the reach's old one.
        r->minHeadSeries = series(v[1], fwMinHeadSeries, "(associated with minimum head vs time for canal reach)");
        r->maxHeadSeries = series(v[2], fwMaxHeadSeries, "(associated with maximum head vs time for canal reach)");
        r->initialWaterElevation = initial;
    }

    // Tells the user itself when the id is unknown, so on null the card methods simply return and
    // the load goes on.
    CanalReachNode* reachNode(int id) {
        CanalReachNode* rn = fwFindReachNodeById(id);
        if (!rn)
            info(gnFormatText("Canal file %s references invalid canal reach node of id %d.  Ignoring card.",
                              name_.c_str(), id));
        return rn;
    }

    void cns() {
        int id = 0, a = 0, b = 0;
        // Code and state are read as doubles, so a file that writes them as "31.0" and "1.0" is
        // accepted too.
        double code = 0.0, state = 0.0, elevation = 0.0, height = 0.0;
        if (!ints(&id, 1) || !doubles(&code, 1) || !doubles(&state, 1) || !ints(&a, 1) || !ints(&b, 1) ||
            !doubles(&elevation, 1) || !doubles(&height, 1))
            return stop(gnFormatText(
                "Not enough parameters on cns card in canal file %s.  Aborting reading canal file.", name_.c_str()));
        const int gateCode = truncated(code);
        int gateType = -1;
        // The code is settled before the node is looked up, so an invalid one stops the load even
        // on a card for an unknown node. Codes 31 and 32 become the same gate type, which is
        // written back as 31.
        switch (gateCode) {
            case 1: gateType = fwGateInterior; break;
            case 2: gateType = fwGateWeir; break;
            case 31:
            case 32: gateType = fwGateFluxBoundary; break;
            case 4: gateType = fwGateHeadBoundary; break;
            default:
                return stop(gnFormatText(
                    "Invalid canal reach node type %d with cns card in canal file %s.  Aborting reading of canal file.",
                    gateCode, name_.c_str()));
        }
        CanalReachNode* rn = reachNode(id);
        if (!rn) return;
        rn->gateType = gateType;
        rn->controlStructure = 1;
        // Only the low byte is kept: 1 stays 1, -1 becomes 255 and 256 becomes 0.
        rn->gateOpenInitially = static_cast<std::uint8_t>(truncated(state) & 0xFF);
        rn->gateBottomElevation = elevation;
        rn->gateOpeningHeight = height;
        constexpr const char* kSubmerged = "(associated with submerged rating curve for control structures)";
        // The gate type decides which lists the two series ids are copied into, so the same id can
        // end up in different lists for different gates.
        if (gateType == fwGateInterior || gateType == fwGateWeir) {
            rn->gateSeriesA = series(a, fwSubmergedRatingSeries, kSubmerged);
            rn->gateSeriesB = series(b, fwNonSubmergedRatingSeries, kSubmerged);
        } else if (gateType == fwGateHeadBoundary) {
            rn->gateSeriesA =
                series(a, fwHeadGateRatingSeries, "(associated with head vs. time curve for control structures)");
            rn->gateSeriesB = series(b, fwHeadGateSeries, kSubmerged);
        } else {
            // The second series id is read but not looked up. The writer puts 0 there, and
            // series() takes only -1 as none, so a lookup could warn about a series that was never
            // meant.
            rn->gateSeriesA = series(a, fwFluxGateSeries, "(associated with Q vs. time curve for control structures)");
        }
    }

    void cnp() {
        int id = 0, seriesId = 0;
        double kind = 0.0, target = 0.0, state = 0.0;
        if (!ints(&id, 1) || !doubles(&kind, 1) || !doubles(&target, 1) || !doubles(&state, 1) ||
            !ints(&seriesId, 1))
            return notEnough("cnp");
        CanalReachNode* rn = reachNode(id);
        if (!rn) return;
        rn->pumpTargetKind = truncated(kind);
        rn->pumpTargetId = truncated(target);
        // The card says whether the pump is on and the field whether it is off: 1 on the card
        // gives 0 here, and 0 gives 1.
        rn->pumpOffInitially = (truncated(state) & 0xFF) == 0 ? 1 : 0;
        rn->pumpingStation = 1;
        rn->pumpSeries = series(seriesId, fwPumpSeries, "(associated with Q vs Time vs. Q for pumping stations)");
    }

    void cnn() {
        int v[2] = {0, 0};
        if (!ints(v, 2)) return notEnough("cnn");
        CanalReachNode* rn = reachNode(v[0]);
        if (!rn) return;
        rn->siphon = 1;
        rn->siphonSeries = series(v[1], fwSiphonSeries, "(associated with Head vs. Q for siphons)");
    }

    void info(const std::string& text) { gnMessage(mkInformation, text.c_str()); }

    // The series of the file's card id copied into the list of its use,
    // shared with an equal series already there; none for -1 and for an id
    // no XY1 card gave.
    TimeSeries* series(int id, TimeSeriesList* use, const char* what) {
        if (id == -1) return nullptr;
        const TimeSeries* s = xyFindTimeSeriesById(series_, id);
        // An unknown id costs only this curve: the user is warned, the field gets null and the
        // card's other values are still applied.
        if (!s) {
            gnMessage(mkWarning, gnFormatText("Could not find timeseries #%d %s %s", id, what,
                                              "-- no timeseries will be defined")
                                     .c_str());
            return nullptr;
        }
        if (!use) return nullptr;
        if (!xyAddTimeSeries(use, s->x, s->y, s->count, s->name, s->xDeltaDisplay, s->xBegin, s->xIncrement,
                             s->xGrowth, s->yDeltaDisplay, s->yBegin, s->yIncrement, s->yGrowth, s->repeat,
                             s->cycleStart, s->id, s->xDecimals, s->yDecimals))
            return nullptr;
        // What is returned belongs to the list of its use and not to series_, which the destructor
        // frees. Returning s itself would leave the network with dangling pointers.
        return xyRemoveDuplicateTimeSeries(use);
    }

    // Borrowed from fwiReadFemwaterCanalData; nothing in this class closes it.
    std::FILE* file_;
    std::string name_;
    DaLine line_;
    // A line of its own for the XY1 block reader, apart from the line_ that holds the card.
    DaLine point_;
    TimeSeriesList* series_ = nullptr;
    // Filled once in run(), so that each node id on a card is found without walking the mesh list.
    // The nodes belong to the mesh.
    std::unordered_map<int, MeshNode*> meshNodes_;
    bool stopped_ = false;
    std::string error_;
};

}  // namespace

// Names the card at the start of the line and, on a match, moves the cursor to its first value.
// Without a match the cursor stays where it was.
FwCanalCard fwiGetCanalCardType(DaLine& line) {
    const char* p = line.text();
    if (!p) return fwCanalCardNone;
    while (*p == ' ' || *p == '\t') ++p;
    const char* end = p;
    while (*end && !isSeparator(*end)) ++end;
    const std::size_t length = static_cast<std::size_t>(end - p);
    // The length is compared first, so a longer word such as "CRNX" is not taken for CRN.
    if (length != 3) return fwCanalCardNone;
    // Starts at 1 because entry 0 is the empty name that stands for no card.
    for (int card = 1; card < kCardCount; ++card) {
        bool same = true;
        // Upper-casing the file's letters accepts "crn" as well. The cast is needed because
        // toupper is undefined for a negative char.
        for (std::size_t i = 0; i < length && same; ++i)
            same = std::toupper(static_cast<unsigned char>(p[i])) == kCardNames[card][i];
        if (!same) continue;
        while (*end && isSeparator(*end) && *end != '\n') ++end;
        line.cursor = end;
        return static_cast<FwCanalCard>(card);
    }
    return fwCanalCardNone;
}

bool fwWriteFemwaterCanalData(const char* path) {
    // Written beside the target and renamed over it when whole, so a failed
    // save keeps the old file.
    PlatformAtomicFile file;
    if (!file.open(path ? path : "")) {
        gnMessage(mkStop, file.failureText().c_str());
        return false;
    }
    std::FILE* out = file.file();
    std::fprintf(out, "CANAL\n");

    // The canal lists in the order the model keeps them.
    TimeSeriesList* const lists[9] = {fwMaxHeadSeries,  fwMinHeadSeries,         fwPumpSeries,
                                      fwSubmergedRatingSeries, fwNonSubmergedRatingSeries, fwFluxGateSeries,
                                      fwHeadGateSeries, fwSiphonSeries,          fwHeadGateRatingSeries};
    XySeriesCards cards;
    if (!xyBeginSeriesCards(&cards, lists, 9)) {
        // A copy that could not be made has no number to write.
        xyEndSeriesCards(&cards);
        file.discard();
        return false;
    }
    // The series marked here and in the next loop are the ones writeNetwork asks numbers for. A
    // new series field on a reach or node needs its mark here as well as its place on a card.
    for (const CanalReach* r = fwReaches; r; r = r->next) {
        xyMarkSeriesCard(&cards, r->maxHeadSeries);
        xyMarkSeriesCard(&cards, r->minHeadSeries);
    }
    for (const CanalReachNode* rn = fwReachNodes; rn; rn = rn->next) {
        xyMarkSeriesCard(&cards, rn->gateSeriesA);
        xyMarkSeriesCard(&cards, rn->gateSeriesB);
        xyMarkSeriesCard(&cards, rn->pumpSeries);
        xyMarkSeriesCard(&cards, rn->siphonSeries);
    }
    // A failure is recorded on the file and the function carries on, so the series cards are still
    // ended and gnCommitSave gives the one result.
    if (!xyWriteSeriesCards(&cards, out)) file.fail(0);
    // The network goes after the series because the reader looks a series up at the moment it
    // meets the card naming it.
    writeNetwork(out);
    xyEndSeriesCards(&cards);
    // The stream's error flag stays set once a write has failed, so this one test covers the
    // fprintf calls above.
    if (std::ferror(out)) file.fail(0);
    return gnCommitSave(file);
}

int fwiReadFemwaterCanalData(std::FILE* file, const char* name) {
    // Declared before the reader and therefore destroyed after it, so the reader never outlives
    // the owner of its handle.
    DaFile owned(file);
    if (!file) return 0;
    CanalReader reader(file, name);
    return reader.run();
}

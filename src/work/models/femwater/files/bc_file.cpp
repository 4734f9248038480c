/*
 * Reads a FEMWATER boundary-condition file into the mesh, the wells, the materials and
 * FemwaterModel, and writes such a file from them. Reading goes over the file three times: for the
 * XY1 series, for the option cards, and for the cards that name series by id. Node and face cards
 * are first noted in tables indexed by id and then applied in a walk over the mesh. Writing
 * numbers the series first, gives constants the ids after them as one-point series, and puts those
 * ids on the cards; reading turns a one-point series back into a constant.
 */
#include "work/models/femwater/files/bc_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "data/datasets/material.h"
#include "data/datasets/material_property_flag.h"
#include "data/files/card_file.h"
#include "data/files/object_card_read.h"
#include "data/files/xy_series_file.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/femwater/files/bc_card_type.h"
#include "work/models/femwater/files/option_cards.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/system/atomic_file.h"

namespace {

constexpr const char* kReader = "fwReadFemwaterBCData";
// Two constants closer than this share a slot. Doubles at 1.0 and above lie more than 1e-16 apart,
// so there only equal values merge.
constexpr double kConstantTolerance = 1e-16;
// Fills the slots no constant has taken yet; the writer stops at used and so does not print it.
constexpr double kEmptySlot = -1e37;

void warn(const std::string& text) {
    tkBeep();
    gnMessage(mkWarning, text.c_str());
}

std::string cardError(const char* card, int id) {
    return gnFormatText("There is apparently an error reading the %s card with id %d", card, id);
}

// Takes one number off the line; a value that cannot be read has its word
// passed over so the values after it keep their places.
bool takeDouble(DaLine& line, double* out) {
    if (daGetDoubleToken(line, out)) return true;
    std::string word;
    daGetToken(line, word);
    return false;
}

// Reads count whole numbers; the count read (the rest stays 0).
int takeInts(DaLine& line, int* values, int count) {
    // The first failure ends the read and zeroes that value and the rest, since callers use
    // values[0] in their warnings. For "7 x 3" with count 3 the values become 7, 0, 0 and the
    // result is 1.
    for (int i = 0; i < count; ++i) {
        values[i] = 0;
        if (!daGetIntToken(line, &values[i])) {
            for (int k = i; k < count; ++k) values[k] = 0;
            return i;
        }
    }
    return count;
}

// ---- Reading ---------------------------------------------------------------------------------

// One table per card, indexed by node id or by element id * 8 + face; -1
// where no card named the entry.
struct ReadTables {
    // Entry counts in 64 bits, because element id * 8 leaves the range of a 32-bit int from id
    // 268435456 on.
    std::int64_t nodeSize = 0;
    std::int64_t faceSize = 0;
    std::vector<int> ps1, ps2, db1, db2;
    std::vector<int> rs1, rs2, cb1, cb2, nb1, nb2;

    // The mesh must be loaded first: the sizes come from its highest ids, not from its counts, so
    // gaps in the numbering cost entries too. A highest element id of 99 gives 100 * 8 = 800
    // entries in each face table. A negative highest id gives empty tables, and every lookup then
    // returns -1.
    bool allocate() {
        const std::int64_t maxNode = me3DMesh.nodes.maxId;
        const std::int64_t maxElement = me3DMesh.elements.maxId;
        nodeSize = maxNode >= 0 ? maxNode + 1 : 0;
        faceSize = maxElement >= 0 ? (maxElement + 1) * 8 : 0;
        try {
            for (std::vector<int>* t : {&ps1, &ps2, &db1, &db2}) t->assign(static_cast<std::size_t>(nodeSize), -1);
            for (std::vector<int>* t : {&rs1, &rs2, &cb1, &cb2, &nb1, &nb2})
                t->assign(static_cast<std::size_t>(faceSize), -1);
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            // Thrown instead of bad_alloc when the size is beyond what a vector can hold.
            return false;
        }
        return true;
    }
    // -1 stands for an id outside the table, so callers must test the result before they index
    // with it.
    std::int64_t nodeEntry(int id) const { return id >= 0 && id < nodeSize ? id : -1; }
    // The face counts from 1, as on the cards: element 5, face 3 gives 5 * 8 + 2 = 42. The face
    // range is checked on its own because face 9 of element 5 would land on 48, which is face 1 of
    // element 6.
    std::int64_t faceEntry(int element, int face) const {
        if (element < 0 || face < 1 || face > 8) return -1;
        const std::int64_t at = static_cast<std::int64_t>(element) * 8 + (face - 1);
        return at < faceSize ? at : -1;
    }
};

// Holds the state of one reading and is meant for a single run. series_ owns the file's series and
// is freed with the reader, so the model must not keep a pointer into it; adopt first puts a
// series into one of the model's own lists.
class BCReader {
public:
    BCReader(std::FILE* file, const char* name) : file_(file), name_(name ? name : ""), line_(kReader) {}
    // Closes only the indexes that adopt opened, then frees the file's series, to which byId_
    // still points until it is destroyed itself.
    ~BCReader() {
        for (TimeSeriesList* list : indexed_) xyCloseSeriesIndex(list);
        xyFreeTimeSeriesList(series_);
    }

    // Returns 0 when all was applied, 1 when memory ran out or a condition could not be made; a
    // bad card only warns and does not change the result. The series come first because the later
    // passes look them up by id, and the file is rewound before each later pass because the one
    // before has read on through it.
    int run() {
        series_ = xyNewTimeSeriesList(1, 500);
        if (!series_) return finish(1);
        readSeries();
        std::rewind(file_);
        fwReadOpIpPtTcOcMp3Mp4IcCards(file_, series_);
        std::rewind(file_);
        if (!tables_.allocate()) {
            gnOutOfMemory(kReader);
            return finish(1);
        }
        line_ = DaLine(kReader);
        if (line_.outOfMemory || line_.buffer.empty()) {
            gnOutOfMemory(kReader);
            return finish(1);
        }
        cardPass();
        // Stops at the first step that fails; what the steps before it put into the model stays
        // there.
        const bool complete = applyWells() && applyNodes() && applyFaces();
        if (complete) reportLostHeads();
        return finish(complete ? 0 : 1);
    }

private:
    // Every way out of run comes through here, so the titles are set and the cursor is reset on
    // failure as well. A run that fails before cardPass sets three empty titles.
    int finish(int result) {
        fwSetBCTitles(titles_[0].c_str(), titles_[1].c_str(), titles_[2].c_str());
        gnBusyCursor(0);
        return result;
    }

    void readSeries() {
        DaLine line(kReader);
        DaLine point("daReadXYseriesData");
        std::string word;
        // The series pass shows what the series file reader shows; Escape
        // ends it, and the cards read later warn of the series left out.
        DaCardProgress progress(file_, daXYseriesProgressTitle(name_.c_str()));
        while (daReadLine(line, file_)) {
            if (!progress.offer()) break;
            // Only the word XY1, in either case, opens a series block; the other cards are left to
            // the later passes.
            if (!daGetToken(line, word) || word.size() != 3) continue;
            if ((word[0] == 'X' || word[0] == 'x') && (word[1] == 'Y' || word[1] == 'y') && word[2] == '1')
                daReadXYseriesBlock(line, series_, file_, point);
        }
        // The lookup by card id finds what a walk from the head would: the
        // last card of an id read wins.
        for (TimeSeries* s = series_->head; s; s = s->next) byId_.emplace(s->id, s);
    }

    // The card name is already off the line when a handler runs, so each one reads from the first
    // value. Cards without a case here, such as OP1, fall to default, as do the XY1 lines that
    // readSeries has dealt with. Node and face cards are only noted; the apply methods use them
    // once the whole file is read.
    void cardPass() {
        while (daReadLine(line_, file_)) {
            const FwBCCard card = fwiGetBCCardType(line_);
            switch (card) {
                case fwCardT1: title(0); break;
                case fwCardT2: title(1); break;
                case fwCardT3: title(2); break;
                case fwCardMP1: {
                    int flag = 0;
                    if (daGetIntToken(line_, &flag))
                        mlSetMaterialPropertyFlag(flag);
                    else
                        warn("There is apparently an error reading the MP1 card.");
                    break;
                }
                case fwCardMP2: mp2(); break;
                case fwCardMP5: mp5(); break;
                case fwCardSP1: sp1(); break;
                case fwCardPS1: nodeCard(card, tables_.ps1); break;
                case fwCardPS2: nodeCard(card, tables_.ps2); break;
                case fwCardDB1: nodeCard(card, tables_.db1); break;
                case fwCardDB2: nodeCard(card, tables_.db2); break;
                case fwCardRS1: faceCard(card, tables_.rs1); break;
                case fwCardRS2: faceCard(card, tables_.rs2); break;
                case fwCardCB1: faceCard(card, tables_.cb1); break;
                case fwCardCB2: faceCard(card, tables_.cb2); break;
                case fwCardNB1: faceCard(card, tables_.nb1); break;
                case fwCardNB2: faceCard(card, tables_.nb2); break;
                case fwCardRS3: {
                    double ponding = 0.0, minimum = 0.0;
                    // Both numbers must be read before either is stored, so a short card leaves
                    // the model's pair as it was.
                    if (daGetDoubleToken(line_, &ponding) && daGetDoubleToken(line_, &minimum)) {
                        FemwaterModel.pondingDepth = ponding;
                        FemwaterModel.minPressureHead = minimum;
                    } else {
                        warn("There is apparently an error reading the RS3 card.");
                    }
                    break;
                }
                default: break;
            }
        }
    }

    void title(int i) {
        std::string text = line_.text() ? line_.text() : "";
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // A CRLF line keeps its CR with a blank behind it.
        if (text.size() >= 2 && text[text.size() - 1] == ' ' && text[text.size() - 2] == '\r') text.resize(text.size() - 2);
        // Leading blanks go, while blanks inside the title stay. A line of blanks gives an empty
        // title.
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        text = start == std::string::npos ? std::string() : text.substr(start);
        // Leaves room for the terminating zero in fwBCTitles.
        if (text.size() > FW_TITLE_LENGTH - 1) text.resize(FW_TITLE_LENGTH - 1);
        titles_[i] = text;
    }

    // Hands the card's first value back through id so that the caller can name it in later
    // warnings. On null the caller drops the whole card. Whether the material is new makes no
    // difference here, so created is not looked at.
    Material* material(const char* card, int* id) {
        if (!daGetIntToken(line_, id)) {
            warn(cardError(card, *id));
            return nullptr;
        }
        std::uint8_t created = 0;
        return mlGetMaterialById(*id, &created);
    }

    void mp2() {
        int id = 0;
        Material* m = material("MP2", &id);
        if (!m) return;
        MaterialProperties& p = m->properties;
        // The order is that of the values on the card, and fwWriteFemwaterBCData prints them in
        // the same order, so both places must change together. The same holds for the fields in
        // mp5.
        double* const fields[8] = {&p.kxx, &p.kyy, &p.kzz, &p.kxy, &p.kxz, &p.kyz, &p.compressibility, &p.porosity};
        for (int i = 0; i < 8; ++i) {
            double v = 0.0;
            // A value that cannot be read leaves its property as it was, and the loop goes on:
            // after the id, "1.0 x 3.0" sets kxx and kzz, while kyy only warns.
            if (takeDouble(line_, &v)) {
                *fields[i] = v;
                continue;
            }
            if (i < 6)
                warn(cardError("MP2", id));
            else if (i == 6)
                warn("Missing ALPHAP value.  A default value will be assigned.");
            else
                warn("Missing POR value.  A default value will be assigned.");
        }
    }

    void mp5() {
        int id = 0;
        Material* m = material("MP5", &id);
        if (!m) return;
        MaterialProperties& p = m->properties;
        double* const fields[10] = {&p.distributionCoefficient, &p.bulkDensity,      &p.longitudinalDispersivity,
                                    &p.lateralDispersivity,     &p.molecularDiffusion, &p.tortuosity,
                                    &p.decayConstant,           &p.freundlichOrLangmuir, &p.rateConstantDissolved,
                                    &p.rateConstantAdsorbed};
        for (int i = 0; i < 10; ++i) {
            double v = 0.0;
            if (takeDouble(line_, &v)) {
                *fields[i] = v;
                continue;
            }
            if (i < 8) {
                warn(cardError("MP5", id));
            } else if (i == 8) {
                // A gap in the first eight values warns and the loop goes on, but here the card
                // ends: one warning covers both rate constants, and the tenth value is not tried.
                warn("Missing DECKW and DECKS values.  Defaults will be assigned.");
                return;
            } else {
                warn("Missing DECKS value.  A default will be assigned.");
            }
        }
    }

    // The destination list's copy of a series of the file, shared with an
    // equal series already there.
    TimeSeries* adopt(TimeSeries* s, TimeSeriesList* list) {
        if (!s || !list) return nullptr;
        // The index is opened when the first series goes to a list and is noted for the destructor
        // to close. A list that already has an index is not noted, so it stays open after the
        // reading.
        if (!list->index) {
            xyOpenSeriesIndex(list);
            indexed_.push_back(list);
        }
        if (!xyAddTimeSeries(list, s->x, s->y, s->count, s->name, s->xDeltaDisplay, s->xBegin, s->xIncrement,
                             s->xGrowth, s->yDeltaDisplay, s->yBegin, s->yIncrement, s->yGrowth, s->repeat,
                             s->cycleStart, s->id, s->xDecimals, s->yDecimals))
            return nullptr;
        // Callers must keep this pointer and not look for the entry just added, which may give way
        // to an equal one.
        return xyRemoveDuplicateTimeSeries(list);
    }

    TimeSeries* fileSeries(int id) {
        // Id 0 on a card means no series, so it gives null without any warning.
        if (id == 0) return nullptr;
        const auto it = byId_.find(id);
        if (it != byId_.end()) return it->second;
        return xyFindTimeSeriesById(series_, id);  // tells the card error
    }

    void sp1() {
        int v[4];
        const int read = takeInts(line_, v, 4);
        if (read < 4) warn(cardError("SP1", v[0]));
        if (read < 1) return;
        std::uint8_t created = 0;
        Material* m = mlGetMaterialById(v[0], &created);
        if (!m) return;
        TimeSeriesList* const lists[3] = {fwMoistureContentCurves, fwRelativeConductivityCurves,
                                          fwWaterCapacityCurves};
        TimeSeries** const curves[3] = {&m->moistureContentCurve, &m->relativeConductivityCurve,
                                        &m->waterCapacityCurve};
        // read counts the material id too, so a short card still sets the curves it names: "SP1 3
        // 7 8" gives read = 3 and sets the first two curves from series 7 and 8.
        for (int i = 0; i < 3 && i + 1 < read; ++i) {
            if (v[i + 1] == 0) continue;
            // A curve is replaced only when the series was found and adopted; otherwise the
            // material keeps the one it had.
            if (TimeSeries* s = adopt(fileSeries(v[i + 1]), lists[i])) *curves[i] = s;
        }
    }

    // Notes the series id without looking it up, and checks the node id only against the table
    // range. A second card of the same name for the same node overwrites the first, and a series
    // id of -1 counts as no card.
    void nodeCard(FwBCCard card, std::vector<int>& table) {
        int v[2];
        if (takeInts(line_, v, 2) < 2) {
            warn(cardError(fwBCCardName(card), v[0]));
            return;
        }
        const std::int64_t at = tables_.nodeEntry(v[0]);
        if (at < 0) {
            warn(cardError(fwBCCardName(card), v[0]));
            return;
        }
        table[static_cast<std::size_t>(at)] = v[1];
    }

    void faceCard(FwBCCard card, std::vector<int>& table) {
        int v[3];
        if (takeInts(line_, v, 3) < 3) {
            warn(cardError(fwBCCardName(card), v[0]));
            return;
        }
        // v[1] is the face, from 1 to 8, and v[2] the series id. As with nodes, the last card for
        // a face wins within one table.
        const std::int64_t at = tables_.faceEntry(v[0], v[1]);
        if (at < 0) {
            warn(cardError(fwBCCardName(card), v[0]));
            return;
        }
        table[static_cast<std::size_t>(at)] = v[2];
    }

    // The condition a table entry names; false when it could not be made.
    bool build(int id, TimeSeriesList* list, const char* owner, FemwaterBC** out) {
        *out = nullptr;
        // True with a null condition means that there is nothing to set: no card, id 0, or a
        // series the file does not have. Callers must therefore test the pointer as well as the
        // result.
        if (id == -1) return true;
        TimeSeries* s = fileSeries(id);
        if (!s) return true;
        FemwaterBC* bc = fwNewBC(owner);
        if (!bc) return false;
        // The writer stores a constant as a series of one point, so a block holding just "0.000
        // 2.5" comes back as the value 2.5 and adds nothing to the destination list.
        if (s->count == 1 && s->y) {
            bc->valueKind = fwBCConstant;
            bc->value = s->y[0];
        } else {
            bc->valueKind = fwBCTransient;
            bc->series = adopt(s, list);
            if (!bc->series) {
                delete bc;
                return false;
            }
        }
        *out = bc;
        return true;
    }

    bool applyWells() {
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
            const std::int64_t at = tables_.nodeEntry(n->id);
            if (at < 0) continue;
            // These are references so that the reset after use clears the table itself and a node
            // id is served once. The PS1 and PS2 cards of one node meet here and share a single
            // well.
            int& rate = tables_.ps1[static_cast<std::size_t>(at)];
            int& concentration = tables_.ps2[static_cast<std::size_t>(at)];
            if (rate == -1 && concentration == -1) continue;
            FemwaterWell* well = fwNewWell();
            if (!well) return false;
            well->node = n;
            // Either condition may stay null, for instance when only a PS1 card named the node.
            if (!build(rate, fwFlowRateSeries, kReader, &well->flowRate) ||
                !build(concentration, fwConcentrationSeries, kReader, &well->concentration))
                return false;
            rate = concentration = -1;
        }
        return true;
    }

    bool applyNodes() {
        for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
            if (!b->node) continue;
            const std::int64_t at = tables_.nodeEntry(b->node->id);
            if (at < 0) continue;
            int& head = tables_.db1[static_cast<std::size_t>(at)];
            int& concentration = tables_.db2[static_cast<std::size_t>(at)];
            if (head != -1) {
                // build sets the pointer to null before anything else, so the old condition has to
                // be freed first. A condition already on the node is replaced here, whereas
                // applyFaces keeps the old one.
                fwFreeBC(b->headCondition);
                if (!build(head, fwHeadSeries, kReader, &b->headCondition)) return false;
                // Null when the card's series was not found. The comparison is exact: on a node at
                // z 12.5 a constant 12.5 becomes an elevation head, and 12.6 stays a constant.
                FemwaterBC* h = b->headCondition;
                // The file has no elevation form: a constant at the node's own
                // z is the elevation head it was written from.
                if (h && h->valueKind == fwBCConstant && h->value == b->node->z) h->valueKind = fwBCElevation;
                // Marks the entry as used, which reportLostHeads relies on.
                head = -1;
            }
            if (concentration != -1) {
                fwFreeBC(b->headConcentrationCondition);
                if (!build(concentration, fwConcentrationSeries, kReader, &b->headConcentrationCondition))
                    return false;
                concentration = -1;
            }
        }
        return true;
    }

    bool applyFaces() {
        struct Source {
            std::vector<int>* table;
            TimeSeriesList* list;
            std::int32_t type;
            bool flux;
        };
        // The order decides which card gets a slot: on a face with both RS1 and CB1, RS1 takes
        // flowCondition and CB1 gets the warning. The flux member picks the slot, so the
        // concentration tables fill transportCondition.
        const Source sources[6] = {
            {&tables_.rs1, fwVariableFluxSeries, fwFaceVariable, true},
            {&tables_.rs2, fwConcentrationSeries, fwFaceVariable, false},
            {&tables_.cb1, fwFluxSeries, fwFaceFlux, true},
            {&tables_.cb2, fwConcentrationSeries, fwFaceFlux, false},
            {&tables_.nb1, fwGradientFluxSeries, fwFaceGradientFlux, true},
            {&tables_.nb2, fwConcentrationSeries, fwFaceGradientFlux, false},
        };
        for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
            if (!f->element) continue;
            // The mesh counts faces from 0, the cards and faceEntry from 1.
            const std::int64_t at = tables_.faceEntry(f->element->id, f->face + 1);
            if (at < 0) continue;
            for (const Source& src : sources) {
                int& entry = (*src.table)[static_cast<std::size_t>(at)];
                if (entry == -1) continue;
                const int id = entry;
                // Cleared before the slot is tested, so a refused entry does not come up again if
                // another boundary face has the same element and face.
                entry = -1;
                FemwaterBC*& slot = src.flux ? f->flowCondition : f->transportCondition;
                if (slot) {
                    warn("Error: Previous boundary condition exists!");
                    continue;
                }
                if (!build(id, src.list, kReader, &slot)) return false;
                // The slot is still null when the series was not found, and a later source may
                // then fill it.
                if (slot) slot->type = src.type;
            }
        }
        return true;
    }

    // applyNodes has cleared the DB1 entries it used, so a positive series id left over belongs to
    // a node that is not among the boundary nodes. It must run only after applyNodes has finished,
    // or nodes not yet visited would be reported too.
    void reportLostHeads() {
        for (std::int64_t id = 0; id < tables_.nodeSize; ++id)
            if (tables_.db1[static_cast<std::size_t>(id)] > 0)
                gnMessage(mkWarning,
                          gnFormatText("DB card error: node with id %d is not a boundary node.", static_cast<int>(id))
                              .c_str());
    }

    std::FILE* file_;
    std::string name_;  // shown in the series pass's progress
    DaLine line_;
    TimeSeriesList* series_ = nullptr;
    // Points into series_ and owns nothing. It is filled once, at the end of readSeries.
    std::unordered_map<int, TimeSeries*> byId_;
    std::vector<TimeSeriesList*> indexed_;
    ReadTables tables_;
    std::string titles_[3];
};

// ---- Writing ---------------------------------------------------------------------------------

void reverseList(TimeSeriesList* list) {
    // Swaps next and prev in each entry and makes the old last entry the head, so prev must be
    // correct throughout. An empty list keeps its null head.
    TimeSeries* s = list->head;
    TimeSeries* last = nullptr;
    while (s) {
        TimeSeries* next = s->next;
        s->next = s->prev;
        s->prev = next;
        last = s;
        s = next;
    }
    list->head = last;
}

// The id a condition's card carries.
int cardSeriesId(const FemwaterBC* bc, int seriesCount) {
    // A transient condition carries the number of its series. The others name a one-point series
    // numbered after all of those: with 7 series, a fileIndex of 1 gives id 8. addConstant must
    // have set fileIndex before this is called.
    if (bc->valueKind == fwBCTransient) return xySeriesCardNumber(bc->series);
    return seriesCount + bc->fileIndex;
}

void addConstant(FwConstantTable& table, FemwaterBC* bc, bool head) {
    if (!bc) return;
    // An elevation is taken only with head set, which the writer does for headCondition alone. A
    // transient condition gets no slot, as its series has a number already.
    if (bc->valueKind == fwBCConstant || (head && bc->valueKind == fwBCElevation))
        bc->fileIndex = fwiFindOrAddConstant(table, bc->value);
}

}  // namespace

// Returns 1 for a null file and leaves the titles as they were; otherwise the result is that of
// run.
int fwReadFemwaterBCData(std::FILE* file, const char* name) {
    if (!file) return 1;
    // Declared before reader, so it is destroyed after it, when nothing uses the file any more.
    DaFile closer(file);
    BCReader reader(file, name);
    return reader.run();
}

// Returns slot + 1, the fileIndex that cardSeriesId adds to the series count: with 2.5 and 4.0 in
// the table, another 4.0 gives 2. Infinities and NaN are kept out of the index, as NaN has no
// place in an ordered one, so each of them takes a slot of its own.
int fwiFindOrAddConstant(FwConstantTable& table, double value) {
    if (std::isfinite(value)) {
        // The first slot in table order within the tolerance: every slot
        // whose value lies in the window is looked at, the lowest wins.
        auto it = table.index.lower_bound(std::nextafter(value - kConstantTolerance, -HUGE_VAL));
        int found = -1;
        // Both ends lie one double further out because value plus or minus the tolerance is itself
        // rounded; the fabs test in the loop makes the exact decision.
        const double top = std::nextafter(value + kConstantTolerance, HUGE_VAL);
        for (; it != table.index.end() && it->first <= top; ++it)
            if (std::fabs(it->first - value) < kConstantTolerance && (found < 0 || it->second < found))
                found = it->second;
        if (found >= 0) return found + 1;
    }
    if (table.used == static_cast<int>(table.slots.size()))
        table.slots.resize(table.slots.size() * 10, kEmptySlot);
    // used is both the next free slot and the number of slots filled, so slots are handed out
    // without gaps.
    const int slot = table.used++;
    table.slots[static_cast<std::size_t>(slot)] = value;
    if (std::isfinite(value)) table.index.emplace(value, slot);
    return slot + 1;
}

// A null text gives an empty title, and a longer one is cut to fit. The texts must not be rows of
// fwBCTitles themselves, since snprintf may not copy between overlapping buffers.
void fwSetBCTitles(const char* t1, const char* t2, const char* t3) {
    const char* const texts[3] = {t1, t2, t3};
    for (int i = 0; i < 3; ++i) std::snprintf(fwBCTitles[i], FW_TITLE_LENGTH, "%s", texts[i] ? texts[i] : "");
}

// False for a null file or a failed print. The blanks after each card name are skipped again when
// the title is read.
bool fwWriteBCTitles(std::FILE* file) {
    return file && std::fprintf(file, "T1  %s\nT2  %s\nT3  %s\n", fwBCTitles[0], fwBCTitles[1], fwBCTitles[2]) >= 0;
}

bool fwWriteFemwaterBCData(const char* path) {
    // Written beside the target and renamed over it when whole, so a failed
    // save keeps the old file.
    PlatformAtomicFile file;
    if (!file.open(path ? path : "")) {
        gnMessage(mkStop, file.failureText().c_str());
        return false;
    }
    std::FILE* out = file.file();

    // Series from all ten lists go into one temporary list and share one running count, so that an
    // id means one series in the whole file. This comes before the cards because they carry these
    // numbers.
    TimeSeriesList* const sources[10] = {fwTimeStepSeries,      fwMoistureContentCurves, fwRelativeConductivityCurves,
                                         fwWaterCapacityCurves, fwConcentrationSeries,   fwHeadSeries,
                                         fwFluxSeries,          fwGradientFluxSeries,    fwVariableFluxSeries,
                                         fwFlowRateSeries};
    TimeSeriesList* copies = xyNewTimeSeriesList(1, 500);
    int seriesCount = 0;
    if (copies) {
        for (TimeSeriesList* list : sources) xyCopyTimeSeriesList(list, copies, &seriesCount);
        reverseList(copies);
    }

    std::fprintf(out, "3DFEMWBC\n");
    fwWriteBCTitles(out);
    fwWriteOpIpPtTcOcCards(out);
    mlWriteMaterialPropertyFlag(out);
    fwWriteMp3Mp4Cards(out);

    // Materials that no element uses are left out of the file.
    std::unordered_set<int> usedIds;
    for (const Element* e = me3DMesh.elements.first; e; e = e->next)
        if (e->material) usedIds.insert(e->material->id);
    for (Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next) {
        if (!usedIds.count(m->id)) continue;
        MaterialProperties& p = m->properties;
        // The last point of the moisture curve takes the place of the porosity. p is a reference,
        // so saving changes the material in the model too, not just the printed value.
        if (const TimeSeries* c = m->moistureContentCurve; c && c->count > 0 && c->y) p.porosity = c->y[c->count - 1];
        std::fprintf(out, "MP2 %3d %1.8e %1.8e %1.8e %1.8e %1.8e %1.8e %1.8e %1.8e\n", m->id, p.kxx, p.kyy, p.kzz,
                     p.kxy, p.kxz, p.kyz, p.compressibility, p.porosity);
        std::fprintf(out, "MP5 %3d %1.8e %1.8e %1.8e %1.8e %1.8e %1.8e %1.8e %1.8e %1.8e %1.8e\n", m->id,
                     p.distributionCoefficient, p.bulkDensity, p.longitudinalDispersivity, p.lateralDispersivity,
                     p.molecularDiffusion, p.tortuosity, p.decayConstant, p.freundlichOrLangmuir,
                     p.rateConstantDissolved, p.rateConstantAdsorbed);
        if (m->moistureContentCurve || m->relativeConductivityCurve || m->waterCapacityCurve)
            std::fprintf(out, "SP1 %3d %3d %3d %3d\n", m->id, xySeriesCardNumber(m->moistureContentCurve),
                         xySeriesCardNumber(m->relativeConductivityCurve), xySeriesCardNumber(m->waterCapacityCurve));
    }
    if (copies)
        for (const TimeSeries* s = copies->head; s; s = s->next) xyWriteTimeSeries(out, s, 1);

    // All conditions are gone through before the first condition card is printed, since each card
    // needs its fileIndex. Wells, faces and nodes share this one table, so a flow rate of 2.5 and
    // a head of 2.5 use the same block.
    FwConstantTable constants;
    for (FemwaterWell* w = fwWells; w; w = w->next) {
        addConstant(constants, w->flowRate, false);
        addConstant(constants, w->concentration, false);
    }
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        addConstant(constants, f->flowCondition, false);
        addConstant(constants, f->transportCondition, false);
    }
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        addConstant(constants, b->headCondition, true);
        addConstant(constants, b->headConcentrationCondition, false);
    }
    // The ids must agree with cardSeriesId: slot 0 has fileIndex 1, and both ways give seriesCount
    // + 1.
    for (int i = 0; i < constants.used; ++i)
        std::fprintf(out, "XY1 %d 1 0 0 0 0.000000000000000e+00 constant\n0.000 %1.8e\n", seriesCount + i + 1,
                     constants.slots[static_cast<std::size_t>(i)]);

    auto nodeId = [](const MeshNode* n) { return n ? n->id : 0; };
    for (const FemwaterWell* w = fwWells; w; w = w->next) {
        if (w->flowRate) std::fprintf(out, "PS1 %5d %5d\n", nodeId(w->node), cardSeriesId(w->flowRate, seriesCount));
        if (w->concentration)
            std::fprintf(out, "PS2 %5d %5d\n", nodeId(w->node), cardSeriesId(w->concentration, seriesCount));
    }
    // Prints the cards of one face type, the counterpart of the table in applyFaces. The two
    // conditions of a face each carry their own type, so one face can appear under two different
    // card families.
    auto faceCards = [&](std::int32_t type, const char* fluxCard, const char* concentrationCard) {
        for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
            const int element = f->element ? f->element->id : 0;
            if (const FemwaterBC* c = f->flowCondition; c && c->type == type)
                std::fprintf(out, "%s %5d %5d %5d\n", fluxCard, element, f->face + 1, cardSeriesId(c, seriesCount));
            if (const FemwaterBC* c = f->transportCondition; c && c->type == type)
                std::fprintf(out, "%s %5d %5d %5d\n", concentrationCard, element, f->face + 1,
                             cardSeriesId(c, seriesCount));
        }
    };
    faceCards(fwFaceVariable, "RS1", "RS2");
    std::fprintf(out, "RS3   %1.8e     %1.8e\n", FemwaterModel.pondingDepth, FemwaterModel.minPressureHead);
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        if (b->headCondition)
            std::fprintf(out, "DB1 %5d %5d\n", nodeId(b->node), cardSeriesId(b->headCondition, seriesCount));
        if (b->headConcentrationCondition)
            std::fprintf(out, "DB2 %5d %5d\n", nodeId(b->node),
                         cardSeriesId(b->headConcentrationCondition, seriesCount));
    }
    faceCards(fwFaceFlux, "CB1", "CB2");
    faceCards(fwFaceGradientFlux, "NB1", "NB2");
    fwWriteIcCards(out);
    std::fprintf(out, "END\n");
    bool written = true;
    // The prints above are not checked one by one; a failed write leaves the stream's error flag
    // set, and it is tested here. commit runs only when the tests before it have passed.
    if (std::ferror(out) || !file.good() || !file.commit()) {
        file.discard();
        gnMessage(mkStop, (std::string("Error writing file: ") + path).c_str());
        written = false;
    }

    // The copies go with the temporary list: no series may keep naming one.
    for (TimeSeriesList* list : sources)
        if (list)
            for (TimeSeries* s = list->head; s; s = s->next) s->copy = nullptr;
    xyFreeTimeSeriesList(copies);
    return written;
}

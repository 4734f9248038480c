// Reading the 2D and 3D scatter point files.
//
// State cards (DELEV, ID, NAME, HIDDEN, ACTIVESET) only record what the
// sets that follow get; a set card reads its whole set with its data
// lines at once. Points go into flat arrays that grow with the lines read
// (a count on a card is never trusted for an allocation), duplicates are
// dropped in one pass, and only then are the vertices made.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/types.h"
#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "data/files/dataset_making.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/scatter_file.h"
#include "data/interp/scatter/scatter_points.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"

namespace {

enum Card { cOther, cTag, cBegSet, cEndSet, cDelev, cId, cName, cHidden, cActiveSet, cPlain, cData, cIds };

constexpr std::size_t kDataSetNameMax = 254;

class ScatterFileReader {
public:
    ScatterFileReader(std::FILE* file, const char* path, bool is3D)
        : file_(file),
          path_(path ? path : ""),
          is3D_(is3D),
          owner_(is3D ? "scRead3DScatterPointFile" : "scRead2DScatterPointFile"),
          list_(is3D ? &sc3DScatterSets : &sc2DScatterSets),
          line_(owner_),
          progress_(file, gnFormatText(is3D ? "Reading 3D Scatter Point File (%s)" : "Reading 2D Scatter Point File (%s)",
                                       path_.c_str()),
                    0.025, false) {}

    int read() {
        ScatterSet* const firstBefore = list_->first;
        ScatterSet* const activeBefore = list_->active;
        while (nextLine()) {
            std::string word;
            const Card card = takeCard(word);
            bool ok = true;
            switch (card) {
                case cBegSet:
                    openedAt_ = lineNumber_;
                    openedSet_ = nullptr;
                    openedName_.clear();
                    break;
                case cEndSet: openedAt_ = 0; break;
                case cDelev: ok = readDelev(); break;
                case cId: ok = readId(); break;
                case cName: readName(); break;
                case cHidden: hidden_ = true; break;
                case cActiveSet: activeMark_ = true; break;
                case cPlain:
                case cData:
                case cIds: ok = readSet(card); break;
                default: break;
            }
            if (!ok) {
                progress_.close();
                return 1;
            }
        }
        progress_.close();
        if (line_.outOfMemory) return 1;
        // Written files close every set: one that stops inside a set was cut
        // short, and what it holds of the set (a name half written, a number
        // missing its last digits) cannot be trusted.
        if (openedAt_ != 0) {
            const std::string name = openedSet_ && inList(openedSet_) ? std::string(openedSet_->name) : openedName_;
            while (list_->first && list_->first != firstBefore) {
                ScatterSet* added = list_->first;
                scDeleteScatteredDataSet(list_, &added);
            }
            if (inList(activeBefore)) list_->active = activeBefore;
            stop(gnFormatText("%s, line %d: the file ends inside the set \"%s\" begun on line %d, before its ENDSET: "
                              "nothing of the file was read.",
                              path_.c_str(), lineNumber_, name.c_str(), openedAt_));
            return 1;
        }
        if (activeSet_ && inList(activeSet_)) list_->active = activeSet_;
        return 0;
    }

private:
    // The next line that is not empty; every line of the file counts for
    // the line numbers of the messages.
    bool nextLine() {
        while (daReadLine(line_, file_)) {
            ++lineNumber_;
            if (line_.length > 0) return true;
        }
        return false;
    }

    Card takeCard(std::string& word) {
        const char* p = line_.text();
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
        word.assign(start, p);
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        line_.cursor = p;
        if (word == (is3D_ ? "SCAT3D" : "SCAT2D")) return cTag;
        if (word == "BEGSET") return cBegSet;
        if (word == "ENDSET") return cEndSet;
        if (word == "ID") return cId;
        if (word == "NAME") return cName;
        if (word == "HIDDEN") return cHidden;
        if (word == "ACTIVESET") return cActiveSet;
        if (!is3D_) {
            if (word == "DELEV") return cDelev;
            if (word == "XY") return cPlain;
            if (word == "XYD") return cData;
            if (word == "IXY") return cIds;
        } else {
            if (word == "XYZ") return cPlain;
            if (word == "XYZD") return cData;
            if (word == "IXYZ") return cIds;
        }
        return cOther;
    }

    void stop(const std::string& text, bool beep = true) {
        if (beep) tkBeep();
        gnMessage(mkStop, text.c_str());
    }

    // A number that is there but cannot be used, named by file, line and
    // field; false for the caller.
    bool refuse(const DaNumberFault& fault, const std::string& field) {
        stop(gnFormatText("%s, line %d: %s", path_.c_str(), lineNumber_, daNumberFaultText(fault, field).c_str()));
        return false;
    }

    static bool unread(const DaNumberFault& fault) {
        return fault.status == daNumberMissing || fault.status == daNumberNotNumber;
    }

    bool readDelev() {
        double z = 0.0;
        DaNumberFault fault;
        if (!daTakeCheckedDouble(line_, &z, &fault)) {
            if (!unread(fault)) return refuse(fault, "the default elevation");
            stop(gnFormatText("DELEV card on line %d requires a value for the default elevation.", lineNumber_));
            return false;
        }
        defaultElevation_ = z;
        return true;
    }

    bool readId() {
        // Ids are written as signed 32-bit words: a large one comes back
        // negative and is the same id.
        long long id = 0;
        DaNumberFault fault;
        if (!daTakeWholeNumber(line_, INT32_MIN, UINT32_MAX, &id, &fault)) {
            if (!unread(fault)) return refuse(fault, "the id");
            gnMessage(mkWarning, gnFormatText("ID card on line %d requires a value for the id.", lineNumber_).c_str());
            return false;
        }
        pendingId_ = static_cast<std::uint32_t>(id);
        // A set in memory with the incoming id gives way: the data sets of
        // the file are tied to the id it states.
        for (ScatterSet* s = list_->first; s && pendingId_ != 0;) {
            if (s->id != pendingId_) {
                s = s->next;
                continue;
            }
            unsigned char ok = 0;
            gnInquiry(mkInformation,
                      "Incoming scatter point file has the same id as a current scatter data set.  The id of the data "
                      "set in memory will be changed to avoid such a collision.",
                      &ok);
            if (!ok) return false;
            do {
                s->id = scUniqueScatterSetId(list_, s);
            } while (s->id == pendingId_);
            s = list_->first;
        }
        return true;
    }

    void readName() {
        std::string name;
        if (!daGetToken(line_, name)) {
            gnMessage(mkWarning, gnFormatText("No name given on line %d of %s", lineNumber_, path_.c_str()).c_str());
            return;
        }
        pendingName_ = name;
        if (openedAt_ != 0) openedName_ = name;
    }

    bool inList(const ScatterSet* set) const {
        for (const ScatterSet* s = list_->first; s; s = s->next)
            if (s == set) return true;
        return false;
    }

    // The first word of text (a name without quotes), or false.
    static bool scanWord(const char*& text, std::string& out) {
        while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
        const char* start = text;
        while (*text && *text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') ++text;
        out.assign(start, text);
        return !out.empty();
    }

    // Parses the set card's line; false after its message.
    bool parseSetCard(Card card, int* count, std::string& name, std::vector<std::string>& dataSetNames) {
        const char* cardName = card == cPlain ? (is3D_ ? "XYZ" : "XY")
                               : card == cIds ? (is3D_ ? "IXYZ" : "IXY")
                                              : (is3D_ ? "XYZD" : "XYD");
        DaNumberFault fault;
        if (card == cPlain || card == cIds) {
            // A negative count is the card's own message; one beyond an int
            // is refused, not wrapped.
            bool ok = daTakeCheckedInt(line_, count, &fault);
            if (!ok && !unread(fault)) return refuse(fault, gnFormatText("the point count of %s", cardName));
            ok = ok && *count >= 0;
            if (ok && card == cPlain) {
                const char* p = line_.text();
                ok = scanWord(p, name);
            }
            if (!ok) {
                stop(gnFormatText("%s card on line %d requires number of points and name", cardName, lineNumber_));
                return false;
            }
            return true;
        }
        int m = 0;
        const bool counted = daTakeCheckedInt(line_, count, &fault);
        if (!counted && !unread(fault)) return refuse(fault, gnFormatText("the point count of %s", cardName));
        const bool named = counted && *count >= 0 && daGetToken(line_, name);
        const bool valued = named && daTakeCheckedInt(line_, &m, &fault);
        if (named && !valued && !unread(fault)) return refuse(fault, gnFormatText("the value count of %s", cardName));
        if (!valued || m < 0) {
            stop(gnFormatText(is3D_ ? "XYZD card on line %d requires number of points, a name, and number of data "
                                      "values for each point."
                                    : "XYD card on line %d requires number of points, a name, and number of data "
                                      "values for each point.",
                              lineNumber_));
            return false;
        }
        std::string dataSetName;
        for (int k = 0; k < m; ++k) {
            if (!daGetToken(line_, dataSetName)) {
                stop(gnFormatText(is3D_ ? "XYZD card on line %d requires number of data set names to match number "
                                          "of data values for each point."
                                        : "XYD card on line %d requires number of data set names to match number of "
                                          "data values.",
                                  lineNumber_),
                     false);
                return false;
            }
            if (dataSetName.size() > kDataSetNameMax) dataSetName.resize(kDataSetNameMax);
            dataSetNames.push_back(dataSetName);
        }
        return true;
    }

    std::string prematureEnd(Card card, int count) const {
        const int line = lineNumber_ + 1;
        if (is3D_) {
            if (card == cData)
                return gnFormatText("Premature end of file on line %d. Current XYZD card requires %d data points.", line,
                                    count);
            return gnFormatText("Premature end of file on line %d. Current XYZ file requires %d data points.", line,
                                count);
        }
        if (card == cData)
            return gnFormatText("Premature end of file on line %d.  Current XYD card requires %d data points.", line,
                                count);
        return gnFormatText("Premature end of file on line %d. Current XY card requires %d data points.", line, count);
    }

    std::string badDataLine(Card card, int count) const {
        const int line = lineNumber_;
        if (is3D_) {
            switch (card) {
                case cPlain:
                    return gnFormatText(
                        "Current XYZ card requires %d data points. Line %d requires an x, y, and z value.", count, line);
                case cData:
                    return gnFormatText(
                        "Current XYZD card requires %d data points. Line %d requires an x, y, z and d value.", count,
                        line);
                default:
                    return gnFormatText(
                        "Current IXYZ card requires %d data points. Line %d requires an x, y, and z value.", count,
                        line);
            }
        }
        switch (card) {
            case cPlain:
                return gnFormatText("Current XY card needs %d data points. Line %d requires both an x and a y value.",
                                    count, line);
            case cData:
                return gnFormatText("Current XYD card needs %d data points. Line %d requires an x, y, and d value.",
                                    count, line);
            default:
                return gnFormatText("Current IXY card needs %d data points. Line %d requires both an x and a y value.",
                                    count, line);
        }
    }

    // One data line into the arrays. 1 read; 0 it lacks what the card needs
    // (the caller's message); -1 a field is there but unusable (said here).
    int parseDataLine(Card card, int point, ScPoints& points, std::vector<std::vector<float>>& values) {
        double c[3] = {0.0, 0.0, defaultElevation_};
        DaNumberFault fault;
        const auto failed = [&](const std::string& field) {
            if (unread(fault)) return 0;
            refuse(fault, field);
            return -1;
        };
        int id = 0;
        if (card == cIds && !daTakeCheckedInt(line_, &id, &fault))
            return failed(gnFormatText("the id of point %d", point));
        for (int k = 0; k < (is3D_ ? 3 : 2); ++k)
            if (!daTakeCheckedDouble(line_, &c[k], &fault)) return failed(gnFormatText("%c of point %d", "xyz"[k], point));
        // Values keep the data sets' own rules (beyond the limits clamped, a
        // missing one 0), but a word that is no number is refused: "nan"
        // included, which would otherwise become a head of 0 the file never gave.
        std::size_t k = 0;
        for (auto& column : values) {
            double d = 0.0;
            ++k;
            const char* before = line_.cursor;
            bool taken = daTakeCheckedDouble(line_, &d, &fault, false);
            if (taken && std::isnan(d)) {
                fault.status = daNumberNotNumber;
                while (*before == ' ' || *before == '\t' || *before == ',') ++before;
                fault.word.assign(before, static_cast<std::size_t>(line_.cursor - before));
                while (!fault.word.empty() && (fault.word.back() == ' ' || fault.word.back() == '\t' ||
                                               fault.word.back() == ','))
                    fault.word.pop_back();
                taken = false;
            }
            if (!taken && fault.status != daNumberMissing) {
                refuse(fault, gnFormatText("value %zu of point %d", k, point));
                return -1;
            }
            column.push_back(daClampValue(d));
        }
        if (card == cIds) points.ids.push_back(id);
        points.add(c[0], c[1], c[2]);
        return 1;
    }

    // Ends a set that could not be completed; false for the caller.
    bool drop(ScatterSet* set) {
        scDeleteScatteredDataSet(list_, &set);
        return false;
    }

    bool readSet(Card card) {
        ScatterSet* set = scNewScatteredDataSet(list_);
        if (!set) return false;
        if (openedAt_ != 0) openedSet_ = set;
        try {
            return fillSet(card, set);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory(owner_);
            return drop(set);
        }
    }

    // The set card's line, its data lines and the set made of them; false
    // when the set was dropped (said). Throws std::bad_alloc.
    bool fillSet(Card card, ScatterSet* set) {
        set->visible = hidden_ ? 0 : 1;
        hidden_ = false;
        if (!is3D_) set->defaultElevation = defaultElevation_;
        if (pendingId_ != 0 && !scFindScatterSetById(list_, pendingId_)) set->id = pendingId_;
        if (card == cIds) {
            std::snprintf(set->name, sizeof set->name, "%s", pendingName_.c_str());
            if (activeMark_) {
                activeSet_ = set;
                activeMark_ = false;
            }
        }

        int count = 0;
        std::string name;
        std::vector<std::string> dataSetNames;
        if (!parseSetCard(card, &count, name, dataSetNames)) return drop(set);
        if (card != cIds) std::snprintf(set->name, sizeof set->name, "%s", name.c_str());

        ScPoints points;
        std::vector<std::vector<float>> values(dataSetNames.size());
        const bool offerProgress = card == cData || (is3D_ && card == cIds);
        for (int i = 0; i < count; ++i) {
            if (!nextLine()) {
                if (!line_.outOfMemory) stop(prematureEnd(card, count));
                return drop(set);
            }
            const int parsed = parseDataLine(card, i + 1, points, values);
            if (parsed <= 0) {
                if (parsed == 0) stop(badDataLine(card, count));
                return drop(set);
            }
            if (offerProgress && !progress_.offer()) return drop(set);
        }

        std::vector<int> kept;
        if (!scKeepDistinctPoints(points, is3D_, kept, owner_)) return drop(set);
        if (!scAddPointsToSet(set, points, kept)) return drop(set);
        scUpdateScatterSetExtents(set);
        scReportDuplicates(static_cast<int>(points.size() - kept.size()));

        if (!dataSetNames.empty()) {
            const int module = is3D_ ? MODULE_3DSCAT : MODULE_2DSCAT;
            const int n = static_cast<int>(kept.size());
            std::vector<float> column(kept.size());
            DataSetList* scalars = &set->vertices.scalarDataSets;
            // The data sets' files name the set they belong to through the
            // list's active set, which the new set is until the file ends.
            for (std::size_t k = 0; k < dataSetNames.size(); ++k) {
                float lo = 1e37f, hi = -1e37f;
                for (int i = 0; i < n; ++i) {
                    column[i] = values[k][kept[i]];
                    lo = std::min(lo, column[i]);
                    hi = std::max(hi, column[i]);
                }
                const int before = scalars->count;
                fnNewFunctionToScalarList(scalars, module, dataSetNames[k].c_str(), column.data(), n, n, lo, hi,
                                          nullptr);
                if (scalars->count == before) return drop(set);
            }
            vrLoadActiveDataSetValues(&set->vertices);
        }
        return true;
    }

    std::FILE* file_;
    std::string path_;
    bool is3D_;
    const char* owner_;
    ScatterSetList* list_;
    DaLine line_;
    DaReadProgress progress_;
    int lineNumber_ = 0;
    double defaultElevation_ = 0.0;
    std::uint32_t pendingId_ = 0;
    std::string pendingName_;
    bool hidden_ = false;
    bool activeMark_ = false;
    ScatterSet* activeSet_ = nullptr;
    // The line of the BEGSET card of the set being read (0 outside one),
    // and the set or the name it has so far.
    int openedAt_ = 0;
    ScatterSet* openedSet_ = nullptr;
    std::string openedName_;
};

}  // namespace

int scRead2DScatterPointFile(std::FILE* file, const char* name) {
    if (!file) return 1;
    return ScatterFileReader(file, name, false).read();
}

int scRead3DScatterPointFile(std::FILE* file, const char* name) {
    if (!file) return 1;
    return ScatterFileReader(file, name, true).read();
}

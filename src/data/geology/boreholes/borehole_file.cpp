// The borehole card file: the reader (all of a file or nothing) and the
// writer, and the sort of the list by id that the writer and the editor use.
#include "data/geology/boreholes/borehole_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/object_card_read.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"
#include "data/geology/boreholes/sample_rewrite.h"
#include "platform/system/atomic_file.h"
#include "foundation/messages.h"

namespace {

// Parses the card file line by line into holes, contacts and sample columns of its own, and
// changes the module's list and data sets only in commit, once the last line has been accepted. A
// BEGH card opens a hole, the cards after it fill it and ENDH closes it; DSETS must come before
// SAMPPTS and ACTDS, as it fixes how many values a sample line has. The writer goes the other way:
// it loads the data set values, sorts the list and prints the cards in an order the reader
// accepts. Holes and data sets are tied together by firstSampleIndex, the place of a hole's first
// sample in each data set.
constexpr const char* kReader = "daiReadBoreholeData";

// Names of holes and data sets are kept to 254 characters.
std::string cutName(const std::string& name) { return name.size() > 254 ? name.substr(0, 254) : name; }

// Looks through two lists, because an id has to be free among the holes in memory and among those
// read so far. The hole passed as except may be in either list and does not count against itself.
bool idUsed(const Borehole* a, const Borehole* b, const Borehole* except, std::int32_t id) {
    for (const Borehole* list : {a, b})
        for (const Borehole* h = list; h; h = h->next)
            if (h != except && h->id == id) return true;
    return false;
}

// One reading of one file. Holes wait in read_, sample values in values_ and material ids in
// materials_ until commit hands them to the module. The step methods return 0 to go on and 1 to
// stop, and read passes the 1 straight out.
class BoreholeReader {
public:
    // The sample total of the list is taken before anything is read, since the file's samples are
    // numbered on from it. A null name is shown as an empty one.
    BoreholeReader(std::FILE* file, const char* name)
        : file_(file), name_(name ? name : ""), line_(kReader),
          progress_(file, gnFormatText("Reading borehole file \"%s\".", name ? name : "")),
          oldTotal_(bhCountAllSamplePoints(boreholeList)) {}
    // Frees the file's holes after a failure or a cancel. After a successful commit read_ is null,
    // so the holes that joined the list are left alone. The null second argument keeps the sample
    // data sets out of it.
    ~BoreholeReader() { bhFreeBoreholeList(&read_, nullptr); }

    int read();

private:
    // Counts the lines as they are taken, so that fail can name the one last read. False means the
    // end of the file or a lack of memory; line_.outOfMemory tells which.
    bool nextLine() {
        if (!daReadLine(line_, file_)) return false;
        ++lineNumber_;
        return true;
    }
    // A Stop naming the file and line; nothing of the file is kept.
    int fail(const std::string& what) {
        progress_.close();
        // Callers pass an empty text when memory ran out, so that no line of the file is blamed
        // for it.
        if (!what.empty())
            gnMessage(mkStop, gnFormatText("%s, line %d: %s", name_.c_str(), lineNumber_, what.c_str()).c_str());
        return 1;
    }
    // The card's message, and what was wrong with the number when it was
    // there but unusable.
    int failNumber(const char* card, const DaNumberFault& fault, const std::string& field) {
        if (fault.status == daNumberMissing) return fail(card);
        return fail(std::string(card) + " " + daNumberFaultText(fault, field));
    }
    // Stops the reading like fail, but without a message, as the user asked for it.
    int cancel() {
        progress_.close();
        return 1;
    }
    int begin();
    int readContacts();
    int readDataSetNames();
    int readSamples();
    int commit();

    std::FILE* file_;
    std::string name_;
    // The line being taken apart. The number and token calls take their items from it one after
    // the other, so the order of the calls is the order of the fields in the file.
    DaLine line_;
    DaCardProgress progress_;
    int lineNumber_ = 0;
    // Samples held by the list before this file. If there are 100, the file's first sample gets
    // index 100.
    const int oldTotal_;

    Borehole* read_ = nullptr;  // the file's holes, in file order
    // The hole between its BEGH and ENDH cards, otherwise null. It is owned through read_, not
    // through this pointer.
    Borehole* open_ = nullptr;
    // This flag and the next belong to open_ and are reset by begin. They refuse a second CONT or
    // SAMPPTS card in one hole, and ENDH demands that this one is set.
    bool openHasContacts_ = false;
    bool openHasSamples_ = false;
    // Material ids are looked up only when the file is taken, so that a
    // file refused half way makes no materials.
    std::vector<std::pair<BoreholeContact*, int>> materials_;

    // Set once a DISW card was read whole; otherwise commit has default widths computed.
    bool widths_ = false;
    double minWidth_ = 0.0, maxWidth_ = 0.0;
    // True from the first DSETS card on, even one that announces 0 data sets, so it does not mean
    // that there are names.
    bool dataSetsCard_ = false;
    std::vector<std::string> fileNames_;  // as the DSETS card gives them
    std::vector<std::string> names_;      // the names the data sets will have
    bool activeCard_ = false;
    std::string activeName_;
    // The outer size is the file's data set count, and readSamples takes the number of values per
    // line from it.
    std::vector<std::vector<float>> values_;  // per data set, the file's samples in file order
    long long samples_ = 0;
};

int BoreholeReader::begin() {
    if (open_) return fail("BEGH card encountered before the ENDH card of the borehole before it.  Open aborted.");
    Borehole* b = new (std::nothrow) Borehole{};
    if (!b) {
        gnOutOfMemory("bhNewBorehole");
        return fail("");
    }
    b->visible = 1;
    // Stays -1 for a hole without a SAMPPTS card or with a count of 0.
    b->firstSampleIndex = -1;
    // Kept if the hole has no ID card. It is free in both lists, so it stays unique when they are
    // joined.
    b->id = bhiNextBoreholeId(boreholeList, read_, b);
    // Linked as soon as it exists, so that the destructor frees the hole if a later card is
    // refused.
    Borehole** link = &read_;
    while (*link) link = &(*link)->next;
    *link = b;
    open_ = b;
    openHasContacts_ = false;
    openHasSamples_ = false;
    return 0;
}

// Takes the count from the card's own line, then one line per contact with x, y, z and a material
// id. Contacts are linked in file order; the first gives the hole its top point and the last its
// bottom point.
int BoreholeReader::readContacts() {
    constexpr const char* kCard = "Error reading CONT card.  Open aborted.";
    constexpr const char* kContacts = "Error reading contacts. Open aborted.";
    if (!open_) return fail("CONT card encountered before BEGH card.  Open aborted.");
    if (openHasContacts_) return fail("A borehole can have only one CONT card.  Open aborted.");
    int n = 0;
    DaNumberFault fault;
    if (!daTakeCheckedInt(line_, &n, &fault)) return failNumber(kCard, fault, "the contact count");
    // Setting the top and bottom points after the loop needs a first and a last contact, so a
    // count of 0 cannot go further.
    if (n <= 0) return fail("All boreholes must have at least 1 contact.  Open aborted.");
    BoreholeContact* last = nullptr;
    for (int i = 0; i < n; ++i) {
        BoreholeContact* c = nullptr;
        if (!bhNewInterface(&c, open_)) return fail("");
        // Linked before its line is read, so that the contact is freed with its hole if that line
        // turns out bad.
        c->prev = last;
        (last ? last->next : open_->contacts) = c;
        last = c;
        if (!nextLine()) return fail(line_.outOfMemory ? "" : kContacts);
        double xyz[3] = {0.0, 0.0, 0.0};
        // The letter in the message is picked from the string by k: a bad third number on the
        // second line is reported as "z of contact 2".
        for (int k = 0; k < 3; ++k)
            if (!daTakeCheckedDouble(line_, &xyz[k], &fault))
                return failNumber(kContacts, fault, gnFormatText("%c of contact %d", "xyz"[k], i + 1));
        int id = 0;
        if (!daTakeCheckedInt(line_, &id, &fault))
            return failNumber("Error reading material id. Open aborted.", fault,
                              gnFormatText("the material id of contact %d", i + 1));
        c->x = xyz[0];
        c->y = xyz[1];
        c->z = xyz[2];
        try {
            // The pointer stays good until commit, as each contact is an allocation of its own
            // that its hole keeps.
            materials_.emplace_back(c, id);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory(kReader);
            return fail("");
        }
    }
    open_->topPoint = {open_->contacts->x, open_->contacts->y, open_->contacts->z};
    open_->bottomPoint = {last->x, last->y, last->z};
    openHasContacts_ = true;
    return 0;
}

// Takes the names and settles whether the file's or the existing ones are used, before any sample
// is read.
int BoreholeReader::readDataSetNames() {
    // Only the first DSETS card counts.
    if (dataSetsCard_) return 0;
    int d = 0;
    DaNumberFault fault;
    if (!daTakeCheckedCount(line_, &d, &fault))
        return failNumber("Error reading number of datasets after the DSETS card.  Open aborted.", fault,
                          "the data set count");
    // Set before the test for 0, so that a file without data sets may still have SAMPPTS cards,
    // whose lines then carry only x, y and z. Such a file is refused later if it brings samples
    // while data sets exist.
    dataSetsCard_ = true;
    if (d == 0) return 0;
    if (boreholeDataSets.count > 0 && boreholeDataSets.count != d)
        return fail("Borehole file has a different number of datasets than the existing boreholes.  New boreholes "
                    "must have the same number of datasets or none at all.  Open aborted.");
    try {
        for (int i = 0; i < d; ++i) {
            std::string name;
            if (!daGetToken(line_, name)) return fail("Error reading dataset names after the DSETS card.  Open aborted.");
            fileNames_.push_back(cutName(name));
        }
        names_ = fileNames_;
        bool differ = false;
        int i = 0;
        // The counts were found equal above if data sets exist, so i stays inside fileNames_.
        // Names are compared by position: the same names in another order count as different.
        for (const DataSet* e = boreholeDataSets.first; e; e = e->next, ++i) differ |= e->name != fileNames_[i];
        if (differ) {
            // Below 0 is Cancel and 0 is No, which puts the existing names into names_. Any other
            // answer leaves the file's names there. fileNames_ is not changed either way, as the
            // ACTDS card is checked against it.
            const int answer = gnInquiryYesNoCancel(
                mkWarning, "Dataset names differ from existing dataset names.  Replace existing names?", "Yes", "No",
                "Cancel");
            if (answer < 0) return cancel();
            if (answer == 0) {
                i = 0;
                for (const DataSet* e = boreholeDataSets.first; e; e = e->next, ++i) names_[i] = e->name;
            }
        }
        values_.assign(static_cast<std::size_t>(d), {});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(kReader);
        return fail("");
    }
    return 0;
}

// Gathers the points in a local list and gives them to the hole only when all p lines were good.
// The values go straight into values_, which is dropped as a whole if the file is refused.
int BoreholeReader::readSamples() {
    constexpr const char* kCard = "Error reading SAMPPTS card. Open aborted.";
    if (!open_) return fail("SAMPPTS card encountered before BEGH card.  Open aborted.");
    if (!dataSetsCard_)
        return fail("DSETS card must be included at top of file if SAMPPTS cards are to be used.  Open aborted.");
    if (openHasSamples_) return fail("A borehole can have only one SAMPPTS card.  Open aborted.");
    int p = 0;
    DaNumberFault fault;
    if (!daTakeCheckedCount(line_, &p, &fault)) return failNumber(kCard, fault, "the sample point count");
    // A card with a count of 0 also uses up the one card a hole may have.
    openHasSamples_ = true;
    if (p < 1) return 0;
    const int d = static_cast<int>(values_.size());
    // Samples in the data sets must match the data sets in number.
    if (boreholeDataSets.count > 0 && d != boreholeDataSets.count)
        return fail("Borehole file has a different number of datasets than the existing boreholes.  New boreholes "
                    "must have the same number of datasets or none at all.  Open aborted.");
    // samples_ makes the sum 64 bits wide, so it cannot wrap before it is compared. The limit is
    // that of firstSampleIndex.
    if (oldTotal_ + samples_ + p > std::numeric_limits<std::int32_t>::max())
        return fail("The sample points of all boreholes are more than can be held.  Open aborted.");
    std::vector<Mpoint3> points;
    try {
        for (int m = 0; m < p; ++m) {
            // Progress is offered at points 0, 20, 40 and so on, and these are the places where a
            // long card can be cancelled.
            if (m % 20 == 0 && !progress_.offer()) return cancel();
            if (!nextLine()) return fail(line_.outOfMemory ? "" : "Error reading sample points. Open aborted.");
            double xyz[3] = {0.0, 0.0, 0.0};
            for (int k = 0; k < 3; ++k)
                if (!daTakeCheckedDouble(line_, &xyz[k], &fault))
                    return failNumber("Error reading sample xyz points. Open aborted.", fault,
                                      gnFormatText("%c of sample point %d", "xyz"[k], m + 1));
            // Equal elevations pass and only a rise is refused: after 50 the next point may be at
            // 50 or 49, but not at 51. From the second turn on points has a last element, as each
            // finished turn adds one.
            if (m > 0 && xyz[2] > points.back().z)
                return fail("Sample points must be listed in order of highest elevation to lowest. Open aborted.");
            for (int k = 0; k < d; ++k) {
                float v = 0.0f;
                if (!daTakeCheckedFloat(line_, &v, &fault))
                    return failNumber("Error reading sample points dataset data. Open aborted.", fault,
                                      gnFormatText("value %d of sample point %d", k + 1, m + 1));
                // Each data set has its own column, so the values of one sample are spread over
                // all columns at the same index.
                values_[static_cast<std::size_t>(k)].push_back(v);
            }
            points.push_back({xyz[0], xyz[1], xyz[2]});
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(kReader);
        return fail("");
    }
    open_->samplePoints.swap(points);
    open_->sampleCount = p;
    // Must be worked out before samples_ grows. With 100 old samples and 30 read so far, this hole
    // starts at 130.
    open_->firstSampleIndex = static_cast<std::int32_t>(oldTotal_ + samples_);
    samples_ += p;
    return 0;
}

// Everything was read: the data sets are rebuilt once, the holes join the
// list and take their materials.
int BoreholeReader::commit() {
    progress_.close();
    const int d = static_cast<int>(values_.size());
    std::vector<float> activeValues;
    bool filled = false;
    // The rebuild is the one step here that can return a failure, so it comes before the list is
    // touched: read_ then still owns the holes and the destructor frees them. Without new samples
    // or without data sets there is nothing to rebuild.
    if (samples_ > 0 && d > 0) {
        const bool haveOld = boreholeDataSets.count > 0;
        int activeIndex = 0;
        if (activeCard_)
            for (int i = 0; i < d; ++i)
                if (names_[static_cast<std::size_t>(i)] == activeName_) activeIndex = i;
        // Makes the whole of data set i: the old values, or zeros for old samples that had no data
        // sets, and then the file's. With 100 old samples and 30 new ones it gives 130 values, so
        // the indices of old holes stay right and the new ones start at 100.
        const BhSampleBuilder build = [&](int i, const std::vector<float>& before, std::vector<float>& out) {
            const std::vector<float>& added = values_[static_cast<std::size_t>(i)];
            out.reserve(static_cast<std::size_t>(oldTotal_) + added.size());
            if (haveOld)
                out.assign(before.begin(), before.end());
            else
                out.assign(static_cast<std::size_t>(oldTotal_), 0.0f);
            out.insert(out.end(), added.begin(), added.end());
            // The swap gives the column's memory back as soon as it is copied. It also empties the
            // column, so the builder must run only once for each i.
            std::vector<float>().swap(values_[static_cast<std::size_t>(i)]);
            // The per-hole copies come from these values, not from a
            // second reading of the file just written.
            if (i == activeIndex) activeValues = out;
            return true;
        };
        // Without existing data sets there are no old values to read, even if old holes have
        // samples, so 0 is passed.
        if (!bhiRebuildSampleDataSets(d, haveOld ? oldTotal_ : 0, names_, build, BhActiveAfter::firstMapped,
                                      kReader))
            return 1;
        filled = true;
    }
    // Remembered so that the choice can be put back if the values for the holes cannot be filled.
    DataSet* activeBefore = boreholeDataSets.active;
    if (activeCard_)
        for (DataSet* e = boreholeDataSets.first; e; e = e->next)
            if (e->name == activeName_) boreholeDataSets.active = e;
    // Join the file's holes to the list, with their materials.
    for (const auto& [contact, id] : materials_) {
        std::uint8_t created = 0;
        contact->material = mlGetMaterialById(id, &created);
    }
    Borehole** link = &boreholeList;
    while (*link) link = &(*link)->next;
    *link = read_;
    // The list owns the holes now; left set, this pointer would make the destructor free them.
    read_ = nullptr;
    if (filled) {
        // Goes over the old holes too, as activeValues covers their samples as well as the new
        // ones.
        for (Borehole* b = boreholeList; b; b = b->next) {
            // Skips holes without samples and ranges that would run past the end. A hole with
            // first index 100 and 30 samples needs at least 130 values.
            if (b->sampleCount <= 0 || b->firstSampleIndex < 0 ||
                static_cast<std::size_t>(b->firstSampleIndex) + b->sampleCount > activeValues.size())
                continue;
            const auto first = activeValues.begin() + b->firstSampleIndex;
            b->sampleValues.assign(first, first + b->sampleCount);
        }
    } else if (boreholeDataSets.active != activeBefore && !bhFillCurrentSampleDataScalarArrays(boreholeList)) {
        // The fill failed, so the data set that was active before is made active again.
        boreholeDataSets.active = activeBefore;
    }
    if (widths_) {
        boreholeDisplay.minWidth = minWidth_;
        boreholeDisplay.maxWidth = maxWidth_;
    } else {
        bhComputeDefaultWidths();
    }
    if (boreholeList) {
        // The scale is half the height of the longest hole, old or new: from 100 down to 40 it
        // gives 30.
        double longest = 0.0;
        for (const Borehole* b = boreholeList; b; b = b->next)
            longest = std::max(longest, b->topPoint.z - b->bottomPoint.z);
        boreholeDisplay.samplePlotScale = longest / 2.0;
    }
    return 0;
}

// Takes one card per turn; CONT and SAMPPTS take the lines that follow them inside their own
// methods. A word that matches no branch, BHOLE among them, is passed over.
int BoreholeReader::read() {
    std::string word;
    DaNumberFault fault;
    while (nextLine()) {
        // The words are compared in lower case, though the writer puts them in capitals. A line
        // that yields no word is skipped.
        if (!daiTakeCardWord(line_, word)) continue;
        if (word == "disw") {
            if (!daTakeCheckedDouble(line_, &minWidth_, &fault) || !daTakeCheckedDouble(line_, &maxWidth_, &fault))
                return failNumber("Error reading DISW card.  Open aborted.", fault, "a display width");
            widths_ = true;
        } else if (word == "begh") {
            if (begin()) return 1;
        } else if (word == "hidden") {
            if (!open_) return fail("HIDDEN card must come between BEGH and ENDH cards.  Open aborted.");
            open_->visible = 0;
        } else if (word == "id") {
            if (!open_) return fail("ID card encountered before BEGH card.  Open aborted.");
            int id = 0;
            if (!daTakeCheckedInt(line_, &id, &fault))
                return failNumber("Error reading ID card.  Open aborted.", fault, "the borehole id");
            // The file's id is kept only if no other hole has it. If the file says 20, which is
            // taken, and the largest other id is 50, the hole gets 60. open_ is already in read_,
            // so it is passed as the exception.
            open_->id = id;
            if (idUsed(boreholeList, read_, open_, id))
                open_->id = bhiNextBoreholeId(boreholeList, read_, open_);
        } else if (word == "bnam") {
            if (!open_) return fail("BNAM card encountered before BEGH card.  Open aborted.");
            std::string name;
            // The result is not tested: a missing name does not stop the reading. The name is then
            // cut to the size of the hole's field.
            daGetToken(line_, name);
            std::snprintf(open_->name, sizeof open_->name, "%s", cutName(name).c_str());
        } else if (word == "wte") {
            if (!open_) return fail("WTE card encountered before BEGH card.  Open aborted.");
            double w = 0.0;
            if (!daTakeCheckedDouble(line_, &w, &fault))
                return failNumber("Error reading WTE card.  Open aborted.", fault, "the water table elevation");
            open_->waterTableElevation = w;
            // This flag tells that there is a water table, as an elevation of 0 is a real one.
            open_->hasWaterTable = 1;
        } else if (word == "cont") {
            if (readContacts()) return 1;
        } else if (word == "endh") {
            if (!open_) return fail("ENDH card encountered before BEGH card.  Open aborted.");
            if (!openHasContacts_)
                return fail("ENDH card encountered before CONT card.  All boreholes must have at least 1 contact.  "
                            "Open aborted.");
            // The hole stays in read_; only the pointer is dropped, so cards that need an open
            // hole are refused until the next BEGH.
            open_ = nullptr;
            if (!progress_.offer()) return cancel();
        } else if (word == "dsets") {
            if (readDataSetNames()) return 1;
        } else if (word == "actds") {
            if (!dataSetsCard_) return fail("DSETS card must come before ACTDS card.  Open aborted.");
            std::string name;
            if (!daGetToken(line_, name)) return fail("Error reading ACTDS card.  Open aborted.");
            name = cutName(name);
            // Compared with the names as the file gives them, cut in the same way, and not with
            // names_, which may hold the existing names by now.
            if (std::find(fileNames_.begin(), fileNames_.end(), name) == fileNames_.end())
                return fail("The active dataset name following the ACTDS card does not match any of the dataset "
                            "names following the DSETS card.  Open aborted.");
            activeCard_ = true;
            activeName_ = name;
        } else if (word == "samppts") {
            if (readSamples()) return 1;
        }
    }
    // The loop also ends when memory runs out, which must not pass for the end of the file.
    if (line_.outOfMemory) return fail("");
    // begin notices an unclosed hole only at the next BEGH card, so the last hole needs a test of
    // its own.
    if (open_) return fail("The file ends before the ENDH card of its last borehole.  Open aborted.");
    // The last point at which a cancel leaves the module as it was.
    if (!progress_.finish()) return cancel();
    return commit();
}

// Names go between double quotes: a quote inside one would end it early.
std::string quotable(const char* name) {
    // The DSETS and ACTDS names both pass through here, so they still match each other when read
    // back.
    std::string s(name ? name : "");
    std::replace(s.begin(), s.end(), '"', '\'');
    return s;
}

}  // namespace

// The reader lives only for this call, so the holes of a refused file are already freed when the
// caller sees the 1.
int daiReadBoreholeData(std::FILE* file, const char* name) {
    if (!file) return 1;
    BoreholeReader reader(file, name);
    return reader.read();
}

// Sorts an array of pointers and then links the holes anew. No hole is moved or copied, so
// pointers to holes stay good. If memory runs out while gathering, the list keeps its old order.
void daSortBoreholes(Borehole** head) {
    if (!head || !*head) return;
    std::vector<Borehole*> holes;
    try {
        for (Borehole* b = *head; b; b = b->next) holes.push_back(b);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("daSortBoreholes");
        return;
    }
    // Stable, so holes with equal ids keep their order.
    std::stable_sort(holes.begin(), holes.end(), [](const Borehole* a, const Borehole* b) {
        // An id of -1 counts as 4294967295 here.
        return static_cast<std::uint32_t>(a->id) < static_cast<std::uint32_t>(b->id);
    });
    // link is the place where the next hole is to be written, at first the head itself, so the
    // first hole needs no special case.
    Borehole** link = head;
    for (Borehole* b : holes) {
        *link = b;
        link = &b->next;
    }
    *link = nullptr;
}

// The flag is set on failure but not cleared on success, so the caller has to start it at 0. A
// null flag is allowed.
void daiWriteBoreholeData(int* errorFlag, const char* path) {
    auto failed = [errorFlag] {
        if (errorFlag) *errorFlag = 1;
    };
    // The values are read before the file is opened: a value file that
    // cannot be read leaves the old file as it was.
    std::vector<std::vector<float>> values;
    std::vector<const DataSet*> sets;
    const int total = bhCountAllSamplePoints(boreholeList);
    try {
        for (const DataSet* d = boreholeDataSets.first; d; d = d->next) {
            sets.push_back(d);
            values.emplace_back();
            if (!bhiReadSampleValues(d, total, values.back())) {
                gnMessage(mkStop, gnFormatText("The borehole file %s was not written: the values of the data set %s "
                                               "could not be read.",
                                               path ? path : "", d->name.c_str())
                                      .c_str());
                failed();
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("daiWriteBoreholeData");
        failed();
        return;
    }
    // A new file beside the old one, renamed over it only when whole: a
    // failed save keeps the old file.
    PlatformAtomicFile file(path ? path : "");
    if (!file.isOpen()) {
        failed();
        gnMessage(mkStop, file.failureText().c_str());
        return;
    }
    std::FILE* f = file.file();
    std::fputs("BHOLE\n", f);
    std::fprintf(f, "DISW %1.8e\t%1.8e\n", boreholeDisplay.minWidth, boreholeDisplay.maxWidth);
    std::fprintf(f, "DSETS %1d", static_cast<int>(sets.size()));
    // The names go out in the order in which values was filled, which is also the order of the
    // columns on the sample lines.
    for (const DataSet* d : sets) std::fprintf(f, " \"%s\"", quotable(d->name.c_str()).c_str());
    std::fputc('\n', f);
    if (boreholeDataSets.active)
        std::fprintf(f, "ACTDS \"%s\"\n", quotable(boreholeDataSets.active->name.c_str()).c_str());
    // Sorts the module's own list, so a save also changes the order in memory. The values loaded
    // above still fit, as each hole finds its own by firstSampleIndex.
    daSortBoreholes(&boreholeList);
    char text[64 * 64];
    for (const Borehole* b = boreholeList; b; b = b->next) {
        std::fputs("BEGH\n", f);
        if (!b->visible) std::fputs("HIDDEN\n", f);
        std::fprintf(f, "BNAM \"%s\"\n", quotable(b->name).c_str());
        std::fprintf(f, "ID %d\n", static_cast<int>(b->id));
        if (b->hasWaterTable) std::fprintf(f, "WTE %1.8e\n", b->waterTableElevation);
        std::fprintf(f, "CONT %1d\n", bhCountContacts(b));
        // A contact without a material gets id 0, since the reader demands a fourth number on the
        // line.
        for (const BoreholeContact* c = b->contacts; c; c = c->next)
            std::fprintf(f, "  %1.8e\t%1.8e\t%1.8e\t%d\n", c->x, c->y, c->z, c->material ? static_cast<int>(c->material->id) : 0);
        std::fprintf(f, "SAMPPTS %1d\n", static_cast<int>(b->sampleCount));
        for (int m = 0; m < b->sampleCount && m < static_cast<int>(b->samplePoints.size()); ++m) {
            const Mpoint3& p = b->samplePoints[static_cast<std::size_t>(m)];
            char* out = text;
            for (double v : {p.x, p.y, p.z}) {
                out = daiPutExp(out, v, 8);
                *out++ = ' ';
            }
            // The place of this sample in each data set: with a first index of 130, point 2 is
            // value 132. A place outside the values is written as 0, so that the line still has
            // one number per data set.
            const long long at = static_cast<long long>(b->firstSampleIndex) + m;
            for (std::size_t k = 0; k < values.size(); ++k) {
                // Keeps 80 characters free for the next value and the line end. The buffer holds
                // 4096, so it is emptied once more than 4016 are in use, and a line with many data
                // sets goes out in pieces.
                if (out - text > static_cast<long>(sizeof text) - 80) {
                    std::fwrite(text, 1, static_cast<std::size_t>(out - text), f);
                    out = text;
                }
                *out++ = ' ';
                const float v = at >= 0 && at < static_cast<long long>(values[k].size())
                                    ? values[k][static_cast<std::size_t>(at)]
                                    : 0.0f;
                out = daiPutExp(out, v, 8);
            }
            *out++ = '\n';
            std::fwrite(text, 1, static_cast<std::size_t>(out - text), f);
        }
        std::fputs("ENDH\n", f);
    }
    if (!gnCommitSave(file)) failed();
}

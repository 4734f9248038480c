// The range-set list and the range file.
#include "data/geology/sampledata/range_sets.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "foundation/messages.h"
#include "platform/system/atomic_file.h"

// Importing a file raises the count when a set begins, before that set is in the list, so each
// path that drops an unfinished set has to lower it again.
RangeSet* bhRangeSetList = nullptr;
int bhRangeSetCount = 0;
RangeSet* bhCurrentRangeSet = nullptr;
int bhCurrentRangeSetPosition = 0;
int bhRangeSetNameCounter = 1;

// The braces zero the whole set: no lines, an empty name, a null next. The caller owns it until it
// is linked into a list.
RangeSet* bhiNewRangeSet() {
    RangeSet* set = new (std::nothrow) RangeSet{};
    if (!set) gnOutOfMemory("bhiNewRangeSet");
    return set;
}

namespace {

// The carriage return counts as a blank, so a card from a file with CR LF line ends still matches
// its keyword.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Copies text into a 255-character name, cut to 254.
void setName(char (&name)[255], const std::string& text) { std::snprintf(name, sizeof name, "%s", text.c_str()); }

}  // namespace

// The whole first word must match, in either case: "  NumVals 3" returns 2 and leaves " 3", while
// "names" returns 4. With 4 the line is left untouched, and an empty line gives 4 too.
int bhiGetRangeCardType(std::string& line) {
    static const char* const keywords[] = {"beginset", "name", "numvals", "endset"};
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !isBlank(line[end])) ++end;
    std::string word = line.substr(start, end - start);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 4; ++i) {
        if (word == keywords[i]) {
            line.erase(0, end);
            return i;
        }
    }
    return 4;
}

// next is saved before the delete, and *head ends up null. The materials are shared, so only the
// vectors of pointers go.
void bhiFreeRangeList(RangeSet** head) {
    if (!head) return;
    while (*head) {
        RangeSet* next = (*head)->next;
        delete *head;
        *head = next;
    }
}

// The current set is a pointer into the freed list and must be cleared with it, or it would
// dangle.
void bhiClearRangeSets() {
    bhiFreeRangeList(&bhRangeSetList);
    bhRangeSetCount = 0;
    bhCurrentRangeSet = nullptr;
    bhCurrentRangeSetPosition = 0;
}

int bhiRangeSetPosition(const RangeSet* set) {
    int i = 0;
    for (const RangeSet* r = bhRangeSetList; r; r = r->next, ++i)
        if (r == set) return i;
    return -1;
}

// Each pass carries the smallest remaining value up to position j. Only a strictly greater value
// is swapped, which keeps equal values in order.
void bhiSortRangeSet(RangeSet* set) {
    if (!set) return;
    const int count = set->lineCount;
    for (int j = 0; j + 1 < count; ++j) {
        for (int i = count - 1; i > j; --i) {
            if (set->values[i - 1] > set->values[i]) {
                std::swap(set->values[i - 1], set->values[i]);
                std::swap(set->materials[i - 1], set->materials[i]);
                if (set->currentLine == i)
                    set->currentLine = i - 1;
                else if (set->currentLine == i - 1)
                    set->currentLine = i;
            }
        }
    }
}

// tail is the address of the last next pointer (at first head itself), so each copy is appended
// and the order is kept. *currentCopy stays null when bhCurrentRangeSet is not in source.
RangeSet* bhiCopyRangeList(RangeSet** head, const RangeSet* source, RangeSet** currentCopy) {
    if (currentCopy) *currentCopy = nullptr;
    *head = nullptr;
    RangeSet** tail = head;
    for (const RangeSet* s = source; s; s = s->next) {
        RangeSet* copy = new (std::nothrow) RangeSet{};
        if (copy) {
            try {
                *copy = *s;
            } catch (const std::bad_alloc&) {
                // This copy is not linked yet, so freeing the list under head would miss it.
                delete copy;
                copy = nullptr;
            }
        }
        if (!copy) {
            bhiFreeRangeList(head);
            if (currentCopy) *currentCopy = nullptr;
            gnOutOfMemory("bhiCopyRangeList");
            return nullptr;
        }
        // The assignment also copied the source's next. Left in place, it would make a later
        // bhiFreeRangeList run on into the source list and free it.
        copy->next = nullptr;
        if (currentCopy && s == bhCurrentRangeSet) *currentCopy = copy;
        *tail = copy;
        tail = &copy->next;
    }
    return *head;
}

namespace {

// The line as a string (the CR a DaLine keeps is a separator to the cards).
std::string lineText(const DaLine& line) { return std::string(line.text()); }

}  // namespace

int bhiImportRangeFile(const char* path) {
    DaFile file(path ? std::fopen(path, "rb") : nullptr);
    if (!file) {
        tkBeep();
        gnMessage(mkStop, "The file does not exist or is not readable.");
        return 0;
    }
    DaLine line("bhiImportRangeFile");
    // The first word of the file, wherever it stands.
    std::string first;
    // Blank lines before the heading are skipped; the first word found must be "range", in either
    // case.
    for (;;) {
        if (!daReadLine(line, file.get())) return 0;  // an empty file: no message
        if (daGetToken(line, first)) break;
    }
    for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (first != "range") {
        tkBeep();
        gnMessage(mkStop, "This is not a ZUV range file.");
        return 0;
    }
    // The set between BEGINSET and ENDSET is owned here, and is already counted in bhRangeSetCount
    // though not yet listed.
    std::unique_ptr<RangeSet> open;
    int lineNumber = 1;
    // Drops the unfinished set together with its count. The returned 0 becomes the import's
    // result.
    auto abort = [&](const char* text) {
        if (open) {
            open.reset();
            --bhRangeSetCount;
        }
        gnMessage(mkStop, gnFormatText("%s\n(%s, line %d)", text, path, lineNumber).c_str());
        return 0;
    };
    while (daReadLine(line, file.get())) {
        ++lineNumber;
        std::string text = lineText(line);
        switch (bhiGetRangeCardType(text)) {
            case 0:
                // A BEGINSET inside a set that was never closed throws the earlier set away.
                if (open) {
                    open.reset();
                    --bhRangeSetCount;
                }
                open.reset(new (std::nothrow) RangeSet{});
                if (!open) {
                    gnOutOfMemory("bhiImportRangeFile");
                    return 0;
                }
                ++bhRangeSetCount;
                break;
            case 1: {
                if (!open) break;
                const char* cursor = text.c_str();
                std::string name;
                if (!daGetToken(cursor, name)) return abort("Error reading NAME card.  Import aborted.");
                setName(open->name, name);
                break;
            }
            case 2: {
                // Outside a set the card is skipped, and its rows then reach the default branch as
                // unknown cards.
                if (!open) break;
                const char* cursor = text.c_str();
                int n = 0;
                if (!daGetIntToken(cursor, &n)) return abort("Error reading NUMVALS card.  Import aborted.");
                // The count sizes nothing: the lines themselves are read one
                // by one, so a hostile count ends at the file's end.
                std::vector<double> values;
                std::vector<Material*> materials;
                // A count of 0 or less reads no rows and leaves the set without lines.
                for (int i = 0; i < n; ++i) {
                    if (!daReadLine(line, file.get()))
                        return abort("Error reading NUMVALS card.  Import aborted.");
                    ++lineNumber;
                    double v = 0.0;
                    int id = 0;
                    if (!daTakeCheckedDouble(line, &v, nullptr) || !daTakeCheckedInt(line, &id, nullptr))
                        return abort("Error reading NUMVALS card.  Import aborted.");
                    std::uint8_t created = 0;
                    Material* m = mlGetMaterialById(id, &created);
                    if (!m) return abort("Error reading NUMVALS card.  Import aborted.");
                    try {
                        values.push_back(v);
                        materials.push_back(m);
                    } catch (const std::bad_alloc&) {
                        open.reset();
                        --bhRangeSetCount;
                        gnOutOfMemory("bhiImportRangeFile");
                        return 0;
                    }
                }
                // The rows go into the set only once all have been read, and a second NUMVALS card
                // replaces those of the first.
                open->values = std::move(values);
                open->materials = std::move(materials);
                open->lineCount = static_cast<std::int32_t>(open->values.size());
                open->currentLine = 0;
                break;
            }
            case 3:
                if (!open) break;
                // Each closed set goes to the front, so a file with sets A and B leaves B before
                // A, both ahead of the sets listed earlier.
                open->next = bhRangeSetList;
                bhRangeSetList = open.release();
                // The rows of a file may come in any order, but a listed set must be ascending.
                bhiSortRangeSet(bhRangeSetList);
                break;
            default:
                break;
        }
        if (line.outOfMemory) break;
    }
    if (line.outOfMemory) {
        // Only the count needs care here; the unique_ptr frees the set itself.
        if (open) --bhRangeSetCount;
        return 0;
    }
    // A set the file never closed is not kept.
    if (open) --bhRangeSetCount;
    return 1;
}

// Sets are written from the front of the list, so reading the file back into an empty list
// reverses their order. Values keep seven significant digits: 1234.56789 is written as
// 1.234568e+03. A line without a material gets id 0.
bool bhiExportRangeFile(const char* path) {
    // Written beside the old file and renamed over it when whole, so a full
    // disk costs the new file, never the one the user had.
    PlatformAtomicFile file;
    if (!gnBeginSave(file, path ? path : "")) return false;
    std::FILE* f = file.file();
    std::fputs("RANGE\n", f);
    for (const RangeSet* s = bhRangeSetList; s; s = s->next) {
        std::fprintf(f, "BEGINSET\nNAME \"%s\"\nNUMVALS %d\n", s->name, s->lineCount);
        for (int i = 0; i < s->lineCount; ++i)
            std::fprintf(f, "%1.6e %d\n", s->values[i], s->materials[i] ? s->materials[i]->id : 0);
        std::fputs("ENDSET\n", f);
    }
    return gnCommitSave(file);
}

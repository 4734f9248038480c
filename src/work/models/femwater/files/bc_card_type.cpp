/*
 * Recognises the card name that opens a line of the boundary-condition file, steps the line past
 * it, and turns a card value back into its name. Both directions use one name table, indexed by
 * the enum value.
 */
#include "work/models/femwater/files/bc_card_type.h"

#include <cctype>
#include <cstring>

#include "data/files/card_file.h"

namespace {

// The position of a name is its FwBCCard value, so the two lists must change together: "OP1"
// stands at 4, and fwCardOP1 is 4.
const char* const kNames[] = {
    "",    "T1",  "T2",  "T3",  "OP1", "OP2", "OP3", "OP4", "OP5", "IP1", "IP2", "IP3", "PT1", "TC1",
    "TC2", "OC1", "OC2", "OC3", "OC4", "MP1", "MP2", "MP3", "MP4", "MP5", "ICH", "ICC", "ICS", "ICT",
    "ICF", "SP1", "PS1", "PS2", "RS1", "RS2", "RS3", "DB1", "DB2", "CB1", "CB2", "NB1", "NB2",
};
constexpr int kCardCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

FwBCCard fwiGetBCCardType(DaLine& line) {
    const char* p = line.text();
    if (!p) return fwCardNone;
    while (*p == ' ' || *p == '\t') ++p;
    const char* end = p;
    while (*end && !isSeparator(*end)) ++end;
    const std::size_t length = static_cast<std::size_t>(end - p);
    if (length == 0 || length > 3) return fwCardNone;
    for (int card = 1; card < kCardCount; ++card) {
        const char* name = kNames[card];
        if (std::strlen(name) != length) continue;
        bool same = true;
        for (std::size_t i = 0; i < length && same; ++i)
            same = std::toupper(static_cast<unsigned char>(p[i])) == name[i];
        if (!same) continue;
        while (*end && isSeparator(*end) && *end != '\n') ++end;
        // The cursor moves only on a match; "op1, 5" leaves it at the 5.
        line.cursor = end;
        return static_cast<FwBCCard>(card);
    }
    return fwCardNone;
}

const char* fwBCCardName(FwBCCard card) {
    const int i = static_cast<int>(card);
    return i > 0 && i < kCardCount ? kNames[i] : "";
}

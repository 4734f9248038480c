// The card names of the FEMWATER boundary-condition file: the first word of
// a line, matched without regard to case.
#pragma once

struct DaLine;

enum FwBCCard : int {
    fwCardNone = 0,
    fwCardT1, fwCardT2, fwCardT3,
    fwCardOP1, fwCardOP2, fwCardOP3, fwCardOP4, fwCardOP5,
    fwCardIP1, fwCardIP2, fwCardIP3,
    fwCardPT1,
    fwCardTC1, fwCardTC2,
    fwCardOC1, fwCardOC2, fwCardOC3, fwCardOC4,
    fwCardMP1, fwCardMP2, fwCardMP3, fwCardMP4, fwCardMP5,
    fwCardICH, fwCardICC, fwCardICS, fwCardICT, fwCardICF,
    fwCardSP1,
    fwCardPS1, fwCardPS2,
    fwCardRS1, fwCardRS2, fwCardRS3,
    fwCardDB1, fwCardDB2,
    fwCardCB1, fwCardCB2,
    fwCardNB1, fwCardNB2,
};

// The card the line's first word names, which is then taken off the line
// with the blanks before and after it; fwCardNone (line unchanged) when the
// word names no card.
FwBCCard fwiGetBCCardType(DaLine& line);
// The card's name as written ("OP1"); "" for none.
const char* fwBCCardName(FwBCCard card);

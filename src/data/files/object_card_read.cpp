/*
 * Works in two passes: ends the string before a final line feed, then counts leading whitespace
 * and removes it in one call.
 */
#include "data/files/object_card_read.h"

#include <cstring>

int daTrimLine(char* line) {
    if (!line) return -1;
    std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    std::size_t lead = 0;
    while (lead < length && (line[lead] == ' ' || line[lead] == '\t' || line[lead] == '\r' || line[lead] == '\n'))
        ++lead;
    return daRemoveChars(line, 0, static_cast<int>(lead));
}

// rescomp: compiles resource scripts (*.zrc) and the PNG images they name
// into the C++ table that a program links (docs/resources.md has the format).
//
// A library so that tests can compile scripts directly; main.cpp is the
// command-line front end the build runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

// A resource type or name: a number (1 to 65535) or a name in upper case.
struct ResourceKey {
    std::uint16_t id = 0;
    std::string name;  // empty when the key is a number

    bool isNumber() const { return name.empty(); }
};

struct CompiledResource {
    ResourceKey type;
    ResourceKey name;
    std::vector<std::uint8_t> data;
    std::string where;  // "file:line" of its definition
};

// The script files directly in folder, or in it and all folders below it
// (recursive), in a fixed order. Missing folder: an empty list.
std::vector<std::string> findScripts(const std::string& folder, bool recursive);

// Compiles each file as a unit of its own (its #define names are its own) into
// one set of resources, sorted as the table needs them. On failure returns
// false with error set to "file:line: message" of the first fault.
bool compileFiles(const std::vector<std::string>& files, std::vector<CompiledResource>& out, std::string& error);

// The C++ source defining the table `symbol` (a program's own:
// zuvProgramModule) over the sorted resources; origin is named in its first
// comment.
std::string generateTable(const std::vector<CompiledResource>& resources, const std::string& origin,
                          const std::string& symbol = "zuvProgramModule");

}  // namespace rescomp

// The lines of a flow problem's name file (the later release's), for the
// tests that make a super file from it: each line's kind in capitals, its
// unit and its file's name without the folder.
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct NameFileEntry {
    std::string kind;
    int unit = 0;
    std::string file;
};

inline std::vector<NameFileEntry> nameFileEntries(const std::string& nam) {
    std::vector<NameFileEntry> out;
    std::ifstream in(nam);
    NameFileEntry e;
    std::string path;
    while (in >> e.kind >> e.unit >> path) {
        std::string rest;
        std::getline(in, rest);
        for (char& c : e.kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        e.file = std::filesystem::path(path).filename().string();
        out.push_back(e);
    }
    return out;
}

// rescomp -o OUT.cpp [-r] [-s SYMBOL] [FOLDER]
//
// Compiles the *.zrc scripts directly in FOLDER (with -r: also in every
// folder below it) into the resource table source OUT.cpp, which defines the
// table SYMBOL (zuvProgramModule, the program's own, by default). Without a folder,
// or with a folder that has no scripts, the table is empty. A fault in a
// script is reported as "file:line: message" and the exit code is 1; OUT.cpp
// is then left as it was.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "rescomp.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: rescomp -o OUT.cpp [-r] [-s SYMBOL] [FOLDER]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, folder, symbol = "zuvProgramModule";
    bool recursive = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) {
            symbol = argv[++i];
        } else if (std::strcmp(argv[i], "-r") == 0) {
            recursive = true;
        } else if (argv[i][0] != '-' && folder.empty()) {
            folder = argv[i];
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();

    std::vector<std::string> files;
    if (!folder.empty()) files = rescomp::findScripts(folder, recursive);
    std::vector<rescomp::CompiledResource> resources;
    std::string error;
    if (!rescomp::compileFiles(files, resources, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string source = rescomp::generateTable(resources, folder.empty() ? std::string("no scripts") : folder, symbol);

    // Leave an unchanged table untouched so that nothing recompiles for it.
    {
        std::ifstream old(out, std::ios::binary);
        if (old) {
            std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
            if (previous == source) return 0;
        }
    }
    std::string temp = out + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << source;
        f.close();
        if (!f) {
            std::fprintf(stderr, "rescomp: cannot write %s\n", temp.c_str());
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "rescomp: cannot write %s\n", out.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}

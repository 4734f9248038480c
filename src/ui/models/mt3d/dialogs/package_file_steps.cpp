#include <string>

#include "ui/models/mt3d/dialogs/package_dialogs.h"
#include "data/models/mt3d/unit_files.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

bool mtiReplaceAsked(bool isDefault, const char* question) {
    if (isDefault) return true;
    unsigned char ok = 0;
    gnInquiry(mkInquiry, question, &ok);
    return ok != 0;
}

bool mtiImportPackage(const char* title, int fileType, void (*renew)(), bool (*read)(const char*), bool* chosen) {
    std::string directory, name;
    *chosen = ouGetOpenFileName(title, directory, name, fileType);
    if (!*chosen) return false;
    gnBusyCursor(1);
    renew();
    const bool done = read((directory + name).c_str());
    // The readers leave a default package after a failure already; one made
    // afresh also carries the default flag the next New relies on.
    if (!done) renew();
    mtCloseExternalUnitFiles();
    gnBusyCursor(0);
    return done;
}

void mtiExportPackage(const char* title, int fileType, const std::string& fileName, bool (*write)(const char*)) {
    std::string directory, name = fileName;
    if (!ouGetSaveFileName(title, directory, name, fileType)) return;
    write((directory + name).c_str());
}

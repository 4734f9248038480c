// The Run commands of the model menus and the Model Runs window.
#include "ui/models/checker/model_runs_window.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "data/files/dataset_files.h"
#include "data/grid/grid.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/models/mt3d/mt3d_data.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "foundation/settings_file.h"
#include "platform/controls/controls.h"
#include "platform/system/process.h"
#include "platform/window/window.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/toolkit.h"
#include "ui/common/shell_windows.h"
#include "ui/models/modflow/ui/menu_state.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "ui/models/seep2d/seep2d.h"
#include "work/models/femwater/files/super_file.h"
#include "work/models/modflow/files/super_file.h"
#include "work/models/modflow/results/modflow_results.h"
#include "work/models/mt3d/files/super_file.h"
#include "work/models/runs/model_runs.h"
#include "work/models/runs/saved_model.h"
#include "work/models/seep2d/files/seep2d_files.h"

namespace {

constexpr int kAbbreviateWidth = 320;
constexpr int kModule3DGrid = 10;
// About a line and a half of the message box.
constexpr int kTriedPathWidth = 560;
constexpr int kAllFiles = 999;
constexpr UINT kRefreshMs = 1000;

// The Open dialog's file types of each program's super files.
int superFileType(int program) {
    switch (program) {
        case gmpModflow: return 68;
        case gmpModpath: return 90;
        case gmpMt3d: return 76;
        case gmpRt3d: return 77;
        case gmpFemwater: return 101;
        default: return 44;
    }
}

// The first word a super file of the program begins with (null: any).
bool looksLikeSuperFile(int program, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be read is kept: OK then says what is wrong.
    if (!in) return true;
    std::string first;
    in >> first;
    switch (program) {
        case gmpModflow: return first == "MODSUP";
        case gmpModpath: return !first.empty() && first[0] == '@';
        case gmpMt3d:
        case gmpRt3d: return first == "MT3DSUP" || first == "RT3DSUP";
        case gmpFemwater: return first == "FEMSUP";
        default: return first == "SEEPSUPER";
    }
}

// A name taken relative to the directory the program was started in.
std::string absolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::vector<char> cwd(4096);
    while (!::getcwd(cwd.data(), cwd.size())) {
        if (cwd.size() > (1u << 20)) return path;
        cwd.resize(cwd.size() * 2);
    }
    std::string dir = cwd.data();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + path;
}

std::string rememberedSuperFile(int program) {
    std::string name;
    switch (program) {
        case gmpModflow: name = modflowSuperFileName; break;
        case gmpModpath: name = mpResponseFileName; break;
        case gmpMt3d:
        case gmpRt3d: name = mtSuperFileName; break;
        case gmpFemwater: name = fwSuperFilePath; break;
        default: name = seep2dModel.superFilePath; break;
    }
    if (name.empty()) return name;
    name = absolutePath(name);
    return looksLikeSuperFile(program, name) ? name : std::string();
}

int programOfModel(int model) {
    switch (model) {
        case 0: return gmpModflow;
        case 1: return gmpModpath;
        case 2: return mtModelKind == 1 ? gmpRt3d : gmpMt3d;
        case 3: return gmpFemwater;
        default: return gmpSeep2d;
    }
}

std::string abbreviated(const std::string& path) {
    std::string shown;
    daAbbreviatePath(path.c_str(), shown, kAbbreviateWidth);
    return shown;
}

const char* reasonText(unsigned code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: return "The program was not found.";
        case ERROR_PATH_NOT_FOUND: return "A folder it needs was not found.";
        case ERROR_ACCESS_DENIED: return "Permission was denied: the file is not an executable program.";
        case ERROR_NOT_ENOUGH_MEMORY: return "There is not enough memory to start it.";
        case ERROR_BAD_FORMAT: return "The file is not a program this system can run.";
        default: return "The system could not start it.";
    }
}

// A run of the flow model's own super file while the model in memory has
// changed since it was saved would run what the files hold, not what is
// shown: the user saves first (the super file then being the one saved)
// or runs the saved files knowingly. False to stay in the chooser.
bool savedFilesAgreed(int program, std::string* superFile) {
    if (program != gmpModflow || modflowSuperFileName.empty()) return true;
    if (*superFile != absolutePath(modflowSuperFileName) || !gnModelChangedSinceSaved(gsmModflow)) return true;
    std::string name = *superFile;
    daExtractFileName(name);
    const int answer = gnInquiryYesNoCancel(
        mkInquiry,
        ("The MODFLOW model has changed since " + name +
         " was saved: a run now reads the saved files. Save the model first, or run the saved files?")
            .c_str(),
        "Save", "Run Saved", "Cancel");
    if (answer < 0) return false;
    if (answer == 0) return true;
    mfWriteModel();
    // The save dialog cancelled, or the save failed: nothing to run yet.
    if (gnModelChangedSinceSaved(gsmModflow)) return false;
    *superFile = absolutePath(modflowSuperFileName);
    return true;
}

// ---- The window ------------------------------------------------------------------------

std::int32_t selectedRun = 0;
std::size_t shownLogLines = 0;
int shownLogRun = -1;
UINT_PTR refreshTimer = 0;

void fillList(int control, const std::vector<std::string>& lines) {
    const std::size_t n = lines.size();
    std::unique_ptr<char[][255]> rows(new (std::nothrow) char[n ? n : 1][255]);
    if (!rows) {
        gnOutOfMemory("gnRefreshModelRuns");
        return;
    }
    for (std::size_t i = 0; i < n; ++i) std::snprintf(rows[i], 255, "%s", lines[i].c_str());
    tkFillListBox(gnModelRunsWindow, control, static_cast<int>(n), rows.get());
}

const GnModelRun* selected() {
    if (selectedRun < 0 || static_cast<std::size_t>(selectedRun) >= gnModelRuns.size()) return nullptr;
    return &gnModelRuns[static_cast<std::size_t>(selectedRun)];
}

// The lists and buttons as the runs now stand; the log list is filled
// again only when the selected run's log grew.
void showRuns() {
    if (!tkIsWindowShown(gnModelRunsWindow)) return;
    std::vector<std::string> rows;
    rows.reserve(gnModelRuns.size());
    for (const GnModelRun& run : gnModelRuns) rows.push_back(gnModelRunText(run));
    fillList(gnRunsList, rows);
    tkSetSelection(gnModelRunsWindow, gnRunsList, selectedRun);
    const GnModelRun* run = selected();
    if (!run) {
        fillList(gnRunsLog, {});
        tkSetText(gnModelRunsWindow, gnRunsLogPath, "");
        tkDisableControl(gnModelRunsWindow, gnRunsCancel);
        tkDisableControl(gnModelRunsWindow, gnRunsReadResults);
        return;
    }
    if (shownLogRun != selectedRun || shownLogLines != run->lineCount) {
        fillList(gnRunsLog, std::vector<std::string>(run->lines.begin(), run->lines.end()));
        const int count = static_cast<int>(run->lines.size());
        // The newest lines in view, none of them marked.
        HWND list = GetDlgItem(tkGetWindowHandle(gnModelRunsWindow), gnRunsLog);
        if (list) {
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            if (count > 0) SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(count - 1), 0);
        }
        shownLogRun = selectedRun;
        shownLogLines = run->lineCount;
    }
    tkSetText(gnModelRunsWindow, gnRunsLogPath, run->logPath.c_str());
    if (run->state == grsRunning && !run->cancelRequested)
        tkEnableControl(gnModelRunsWindow, gnRunsCancel);
    else
        tkDisableControl(gnModelRunsWindow, gnRunsCancel);
    // No reader of concentration files exists: MT3D and RT3D runs have no
    // results to read here.
    const bool readable = run->state == grsFinished && run->program != gmpMt3d && run->program != gmpRt3d;
    if (readable)
        tkEnableControl(gnModelRunsWindow, gnRunsReadResults);
    else
        tkDisableControl(gnModelRunsWindow, gnRunsReadResults);
}

void CALLBACK refreshTick(HWND, UINT, UINT_PTR, DWORD) { gnRefreshModelRuns(); }

// Setting the timer again is harmless, and makes one anew when the window
// manager was reset under it (a second program start in one process).
void startRefreshing() { refreshTimer = SetTimer(nullptr, refreshTimer, kRefreshMs, refreshTick); }

void stopRefreshing() {
    if (refreshTimer) KillTimer(nullptr, refreshTimer);
    refreshTimer = 0;
}

void cancelSelectedRun() {
    const GnModelRun* run = selected();
    if (!run || run->state != grsRunning) return;
    unsigned char ok = 0;
    const std::string question = "Cancel the " + std::string(gnModelProgramNames(run->program).shown) + " run of " +
                                 run->superFile + "?";
    gnInquiry(mkInquiry, question.c_str(), &ok);
    if (!ok) return;
    gnCancelModelRun(static_cast<std::size_t>(selectedRun));
    startRefreshing();
    showRuns();
}

// The stress periods of the simulation that ran: those of the basic file
// its super file names. False when there is none or it cannot be read.
bool runPeriods(const GnModelRun& run, std::vector<MfiPeriodRow>* periods, std::string* basicFile) {
    std::ifstream in(run.superFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::string rest = line;
        if (mfiLookupSuperCard(rest) != mscBAS1) continue;
        std::istringstream words(rest);
        std::string unit, name;
        words >> unit >> std::quoted(name);
        if (name.empty()) return false;
        *basicFile = mfiResolvePackagePath(run.superFile, name);
        std::ifstream basic(*basicFile, std::ios::binary);
        if (!basic) return false;
        std::ostringstream text;
        text << basic.rdbuf();
        return mfiBasicFilePeriods(text.str(), periods);
    }
    return false;
}

void readModflowFile(const GnModelRun& run, const GnResultFile& f) {
    std::FILE* file = std::fopen(f.path.c_str(), "rb");
    if (!file) {
        gnMessage(mkStop, gnFormatText("Error opening file: %s", f.path.c_str()).c_str());
        return;
    }
    std::string name = f.path;
    name = daExtractFileName(name);
    if (f.kind == "CCF") {
        DataSet* before = gd3DGrid.vectorDataSets.active;
        mfReadModflowCelltoCellFlowFile(file, name.c_str());
        DataSet* after = gd3DGrid.vectorDataSets.active;
        // The budget file holds period and step numbers, not times: they
        // come from the periods of the simulation that ran, as the heads'
        // times do.
        if (after && after != before) {
            std::vector<MfiPeriodRow> periods;
            std::string basicFile;
            const bool read = runPeriods(run, &periods, &basicFile);
            mfAssignStepTimes(periods, read ? nullptr : basicFile.c_str());
        }
    } else {
        mfReadModflowScalarFile(file, name.c_str());
    }
    std::fclose(file);
}

bool inList(const DataSetList& list, const DataSet* d) {
    for (const DataSet* e = list.first; e; e = e->next)
        if (e == d) return true;
    return false;
}

void readResults() {
    const GnModelRun* chosen = selected();
    if (!chosen || chosen->state != grsFinished) return;
    const GnModelRun run = *chosen;
    if (run.program == gmpSeep2d) {
        spReadSeep2DSolution();
        tkRequestRedraw(0);
        return;
    }
    const std::vector<GnResultFile> files = gnModelRunResultFiles(run);
    std::string missing;
    int read = 0;
    // The heads are what a flow run is read for: they stay the active data
    // set whatever the budget file read after them brings.
    DataSet* heads = nullptr;
    gnBusyCursor(1);
    for (const GnResultFile& f : files) {
        if (!f.written) {
            missing += "\n" + f.path;
            continue;
        }
        ++read;
        if (run.program == gmpModflow) {
            DataSet* before = gd3DGrid.scalarDataSets.active;
            readModflowFile(run, f);
            DataSet* after = gd3DGrid.scalarDataSets.active;
            if (f.kind == "HEAD" && after && after != before) heads = after;
        } else if (run.program == gmpModpath) {
            if (f.kind == "ENDPOINT")
                ptiImportMODPATHEndpointFile(f.path.c_str());
            else if (f.kind == "PATHLINE")
                ptiImportMODPATHPathlineFile(f.path.c_str());
            else
                ptiImportMODPATHTimeSeriesFile(f.path.c_str());
        } else {
            daReadDataSetFile(f.path.c_str());
        }
    }
    gnBusyCursor(0);
    if (heads && gd3DGrid.scalarDataSets.active != heads && inList(gd3DGrid.scalarDataSets, heads)) {
        gd3DGrid.scalarDataSets.active = heads;
        fnRefreshActiveFunction(false, kModule3DGrid);
    }
    if (files.empty()) {
        gnMessage(mkStop, gnFormatText("The super file %s names no result files.", run.superFile.c_str()).c_str());
    } else if (!missing.empty()) {
        const char* lead = read ? "These result files were not written by the run and were not read:"
                                : "No result file was written by the run. Not read:";
        gnMessage(mkWarning, (std::string(lead) + missing).c_str());
    }
    tkRequestRedraw(0);
}

void closeWindow() {
    tkCloseWindow(gnModelRunsWindow);
    shownLogRun = -1;
}

}  // namespace

std::string gnNoSuperFileText(int program) {
    const char* shown = gnModelProgramNames(program).shown;
    return gnFormatText("%s can not be run because a super file has not been chosen.  Enter a ZUV %s super file name or "
                        "select CANCEL.",
                        shown, shown);
}

std::string gnStartFailureText(int program, unsigned code, const std::string& tried) {
    const GnModelProgramNames& n = gnModelProgramNames(program);
    // The box shows three lines: the reason and the path tried come first,
    // the path shortened only where it alone would fill the box.
    const auto shown = [](const std::string& path) {
        std::string text;
        daAbbreviatePath(path.c_str(), text, kTriedPathWidth);
        return text;
    };
    if (tried.empty())
        return gnFormatText("%s could not be started. %s Looked for %s in %s and on the PATH. Put it there, or choose "
                            "it with the Program button.",
                            n.shown, reasonText(code), n.program, shown(platformProgramDirectory()).c_str());
    return gnFormatText("%s could not be started. %s Tried %s. Choose another with the Program button, or Default to "
                        "look for %s on the PATH.",
                        n.shown, reasonText(code), shown(tried).c_str(), n.program);
}

void gnRunModelProgram(int model) {
    const int program = programOfModel(model);
    const GnModelProgramNames& names = gnModelProgramNames(program);
    // A copy: a file chosen here serves this run only.
    std::string superFile = rememberedSuperFile(program);
    const auto showFile = [&] {
        tkSetText(gnSuperFileChooser, gnChooserFile, superFile.empty() ? "NOT DEFINED" : abbreviated(superFile).c_str());
    };
    const auto showProgram = [&] {
        const std::string path = gnModelProgramPath(program);
        tkSetText(gnSuperFileChooser, gnChooserProgram, path.empty() ? "NOT FOUND" : abbreviated(path).c_str());
        // Default goes back to the lookup, so it serves only a chosen program.
        if (gnModelProgramPaths[program].empty())
            tkDisableControl(gnSuperFileChooser, gnChooserDefaultProgram);
        else
            tkEnableControl(gnSuperFileChooser, gnChooserDefaultProgram);
    };
    tkSetIconBitmap(gnSuperFileChooser, gnChooserBrowse, 62, 0, 0, 0);
    tkSetIconBitmap(gnSuperFileChooser, gnChooserProgramButton, 62, 0, 0, 0);
    showFile();
    showProgram();
    int started = -1;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = gnSuperFileChooser;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == gnChooserBrowse) {
            std::string directory, name;
            if (ouGetOpenFileName("Choose a super file:", directory, name, superFileType(program))) {
                superFile = directory + name;
                showFile();
            }
            continue;
        }
        if (code == gnChooserProgramButton) {
            std::string directory, name;
            const std::string prompt = std::string("Choose the ") + names.shown + " program:";
            if (ouGetOpenFileName(prompt.c_str(), directory, name, kAllFiles)) {
                gnModelProgramPaths[program] = directory + name;
                // A program chosen is kept at once, not only by Save Defaults.
                gnWriteModelProgramSettings(gsDefaultSettingsFileName().c_str());
                showProgram();
            }
            continue;
        }
        if (code == gnChooserDefaultProgram) {
            gnModelProgramPaths[program].clear();
            gnWriteModelProgramSettings(gsDefaultSettingsFileName().c_str());
            showProgram();
            continue;
        }
        if (code != EV_ENTER) continue;
        if (superFile.empty()) {
            gnMessage(mkStop, gnNoSuperFileText(program).c_str());
            continue;
        }
        if (::access(superFile.c_str(), F_OK) != 0) {
            gnMessage(mkStop, gnFormatText("The super file %s does not exist.", superFile.c_str()).c_str());
            continue;
        }
        if (!savedFilesAgreed(program, &superFile)) {
            showFile();
            continue;
        }
        std::uint32_t why = 0;
        const std::string path = gnModelProgramPath(program, &why);
        if (path.empty()) {
            tkBeep();
            gnMessage(mkStop, gnStartFailureText(program, why, gnChosenModelProgram(program)).c_str());
            continue;
        }
        started = gnStartModelRun(program, path, superFile, &why);
        if (started < 0) {
            tkBeep();
            gnMessage(mkStop, gnStartFailureText(program, why, path).c_str());
            continue;
        }
        break;
    }
    tkCloseWindow(gnSuperFileChooser);
    if (started < 0) return;
    startRefreshing();
    gnShowModelRunsWindow(started);
}

void gnShowModelRunsWindow(int select) {
    const bool wasShown = tkIsWindowShown(gnModelRunsWindow);
    WindowRecord* record = tkFindWindow(gnModelRunsWindow, 1, 1);
    // Shown here, not by a wait of its own: the shell waits on it from its
    // next pass, and a run that ends inside another dialog's wait opens it
    // from the timer.
    if (!record || !tkShowWindow(record)) {
        gnMessage(mkStop, "The Model Runs window could not be made.");
        return;
    }
    if (!wasShown) tkBindSelection(gnModelRunsWindow, gnRunsList, &selectedRun);
    selectedRun = select >= 0 ? select : static_cast<std::int32_t>(gnModelRuns.size()) - 1;
    shownLogRun = -1;
    showRuns();
}

void gnDispatchModelRunsEvent(int code, int) {
    switch (code) {
        // EV_CANCEL is the Close button's code.
        case EV_CLOSE:
        case EV_CANCEL: closeWindow(); break;
        case gnRunsList:
            tkGetSelection(gnModelRunsWindow, gnRunsList, &selectedRun);
            showRuns();
            break;
        case gnRunsCancel: cancelSelectedRun(); break;
        case gnRunsReadResults: readResults(); break;
        default: break;
    }
}

void gnRefreshModelRuns() {
    const std::size_t before = gnModelRuns.size();
    std::vector<int> wasRunning(before);
    for (std::size_t i = 0; i < before; ++i) wasRunning[i] = gnModelRuns[i].state == grsRunning;
    const int ended = gnPollModelRuns();
    int lastEnded = -1;
    for (std::size_t i = 0; i < before; ++i)
        if (wasRunning[i] && gnModelRuns[i].state != grsRunning) lastEnded = static_cast<int>(i);
    if (ended > 0) {
        tkBeep();
        if (!tkIsWindowShown(gnModelRunsWindow)) {
            gnShowModelRunsWindow(lastEnded);
        }
    }
    showRuns();
    // A cancelled run's group may still need its SIGKILL after the run ended.
    bool pending = gnAnyModelRunRunning();
    for (const GnModelRun& run : gnModelRuns)
        if (run.cancelRequested && !run.killed && platformProcessGroupAlive(run.pid)) pending = true;
    if (!pending) stopRefreshing();
}

bool gnAskExitWithRuns() {
    std::vector<const GnModelRun*> running;
    for (const GnModelRun& run : gnModelRuns)
        if (run.state == grsRunning) running.push_back(&run);
    if (running.empty()) return true;
    std::string which;
    for (const GnModelRun* run : running) {
        std::string name = run->superFile;
        which += std::string(which.empty() ? "" : ", ") + gnModelProgramNames(run->program).shown + " " +
                 daExtractFileName(name);
    }
    const std::string question =
        running.size() == 1
            ? "A model run is still going (" + which + "). OK cancels it and exits ZUV; Cancel keeps ZUV open."
            : std::to_string(running.size()) + " model runs are still going (" + which +
                  "). OK cancels them and exits ZUV; Cancel keeps ZUV open.";
    unsigned char ok = 0;
    gnInquiry(mkInquiry, question.c_str(), &ok);
    if (!ok) return false;
    gnBusyCursor(1);
    // Left running, a program would go on writing into the project's folder
    // with nothing left to watch it.
    gnCancelAllModelRuns(std::chrono::milliseconds(2000));
    gnBusyCursor(0);
    return true;
}

void gnConnectModelRuns() { gsRegisterModelessWindow(gnModelRunsWindow, gnDispatchModelRunsEvent); }

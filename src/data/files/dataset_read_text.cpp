// Reading SCALAR, VECTOR and DATASET text files into the objects' data sets.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/datasets/dataset_objects.h"
#include "data/datasets/values.h"
#include "data/files/dataset_files.h"
#include "data/files/dataset_making.h"
#include "data/grid/grid.h"
#include "data/interp/kriging/kriging.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/models/seep2d/seep2d_datasets.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

void say(int kind, const std::string& text, bool beep) {
    if (beep) tkBeep();
    gnMessage(kind, text.c_str());
}

// Cuts at the first period, not the last, so "run.old.scl" gives "run". A null name gives an empty
// string. The single-set readers name the new data set this way, since their files are read
// without a name card.
std::string nameBeforePeriod(const char* fileName) {
    std::string name = fileName ? fileName : "";
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// A case-sensitive match at the very start of the line, with no check that the word ends there.
// "ND 10" and "ND10" therefore both count as ND, and the caller parses from just behind the
// prefix. The DATASET reader uses isCard on whole tokens instead.
bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// One SCALAR or VECTOR file.
void readSingleSet(std::FILE* file, const char* fileName, bool vector) {
    const char* const self = vector ? "daReadAsciiVectorFile" : "daReadAsciiScalarFile";
    const char* const word = vector ? "vector" : "scalar";
    const FnDataSetObject object = fnDataSetObjectOfModule(ModuleCode);
    // Without an object the expected count is 0. An ND above 0 then fails the comparison, and ND 0
    // is stopped at the first TS by its nd <= 0 test, so maker.begin is not reached without an
    // object.
    const int objectND = object.exists() ? object.valueCount : 0;
    DaReadProgress progress(file, gnFormatText(vector ? "Reading Ascii Vector File (%s)" : "Reading Ascii Scalar File (%s)",
                                         fileName),
                      0.05, false);
    const std::string name = nameBeforePeriod(fileName);
    DaLine line(self);
    DaDataSetMaker maker;
    int lineNo = 0, nd = 0, status = 0;
    bool sawTs = false, stop = false, made = false;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    // Numbers per item, which is also the stride of values: item i, component c lies at i * width
    // + c. For vectors, component 1 of item 2 is element 2 * 3 + 1 = 7.
    const int width = vector ? 3 : 1;

    // The next data line: false after the message.
    auto dataLine = [&]() {
        if (!daReadLine(line, file)) {
            say(mkStop, gnFormatText("Error reading %s file on line %d (premature end of file)", word, lineNo + 1), true);
            return false;
        }
        ++lineNo;
        return true;
    };
    auto syntax = [&]() {
        say(mkStop, gnFormatText("Error reading %s file on line %d (syntax error)", word, lineNo), true);
    };
    // A number that is there but cannot be used: cut short ("1.5e"), beyond
    // its type, or a count or time that is not finite.
    DaNumberFault fault;
    auto refuse = [&](const std::string& field) {
        say(mkStop, gnFormatText("%s, line %d: %s", fileName, lineNo, daNumberFaultText(fault, field).c_str()), true);
    };
    // Separates "no number there" from "a number that cannot be used". Cards let the first case
    // pass with a default, while data lines report it as a syntax error. The second case goes to
    // refuse and ends the reading. It looks at the latest fault, so ask it right after the parse
    // concerned.
    auto unread = [&]() { return fault.status == daNumberMissing || fault.status == daNumberNotNumber; };

    // Lines that start with none of the three cards are passed over without a message. ND has to
    // come before the first TS, because the buffers and the loops below are sized by it.
    while (!stop && daReadLine(line, file)) {
        ++lineNo;
        const char* text = line.text();
        if (startsWith(text, "ND")) {
            const char* p = text + 2;
            int n = 0;
            // A card with no readable number gets through here with n still 0. It then fails the
            // comparison with the object's count, or the nd <= 0 test at TS if that count is 0
            // too.
            if (!daTakeCheckedCount(p, &n, &fault) && !unread()) {
                refuse("the count of ND");
                stop = true;
                break;
            }
            nd = n;
            if (nd != objectND) {
                say(mkWarning,
                    vector ? "Vector function file is not compatible with current object."
                           : "Scalar function file is not compatible with current object.",
                    true);
                stop = true;
            }
        } else if (startsWith(text, "STAT")) {
            const char* p = text + 4;
            int s = 0;
            if (!daTakeCheckedInt(p, &s, &fault) && !unread()) {
                refuse("the flag of STAT");
                stop = true;
                break;
            }
            // The flag stays in force for the TS cards that follow until another STAT changes it.
            // Zero, or a STAT without a number, means that no flag lines precede the values.
            status = s;
        } else if (startsWith(text, "TS")) {
            // The first TS opens the data set and sizes the buffer. Later TS cards add further
            // steps to the same data set and reuse that buffer.
            if (!sawTs) {
                if (nd <= 0) {
                    say(mkWarning, gnFormatText("Number of Data points (ND) not defined in %s file", word), true);
                    stop = true;
                    break;
                }
                if (!maker.begin(object, name, vector, 0, nullptr)) {
                    stop = true;
                    break;
                }
                try {
                    // The cast comes before the multiplication so that the product is formed in
                    // size_t. With int, 1,000,000,000 vectors times 3 would pass the limit of
                    // 2,147,483,647.
                    values.assign(static_cast<std::size_t>(nd) * width, 0.0f);
                } catch (const std::bad_alloc&) {
                    gnOutOfMemory(self);
                    stop = true;
                    break;
                }
                made = true;
            }
            sawTs = true;
            const char* p = text + 2;
            double time = 0.0;
            if (!daTakeCheckedDouble(p, &time, &fault)) {
                if (!unread()) {
                    refuse("the time of TS");
                    stop = true;
                    break;
                }
                tkBeep();
                gnMessage(mkWarning, gnFormatText("Warning: No time defined for time step on line %d", lineNo).c_str());
                // A missing time is a warning, not an error, and the step goes in at time 0. A
                // time that is there but unusable ends the reading.
                time = 0.0;
            }
            // The vector is shared by all steps, so it is emptied first. Left empty, it tells
            // addStep below that the step has no flags, through a flag count of 0.
            flags.clear();
            if (status != 0) {
                // This format has one flag line per value, nd in all, ahead of the value lines.
                // With STAT 1 and ND 4, a step is 4 flag lines followed by 4 value lines. The
                // DATASET format counts its flags by cells instead.
                flags.assign(static_cast<std::size_t>(nd), 0);
                for (int i = 0; i < nd && !stop; ++i) {
                    int f = 0;
                    if (!dataLine()) stop = true;
                    else if (!daTakeCheckedInt(line, &f, &fault)) {
                        if (unread()) syntax();
                        else refuse(gnFormatText("the flag of item %d", i + 1));
                        stop = true;
                    } else {
                        flags[i] = f != 0;
                    }
                    // A false from offer ends the reading just as an error does, though no message
                    // is given here.
                    if (!stop && !progress.offer()) stop = true;
                }
            }
            for (int i = 0; i < nd && !stop; ++i) {
                if (!dataLine()) {
                    stop = true;
                    break;
                }
                for (int c = 0; c < width; ++c) {
                    double v = 0;
                    if (!daTakeCheckedDouble(line, &v, &fault, false)) {
                        if (unread()) syntax();
                        else refuse(vector ? gnFormatText("component %d of vector %d", c + 1, i + 1)
                                           : gnFormatText("value %d", i + 1));
                        // The break leaves the component loop and nothing more. The item loop ends
                        // through its own test of stop, which is why stop has to be set first.
                        stop = true;
                        break;
                    }
                    // The number is parsed as a double but stored as a float, so it passes through
                    // daClampValue on the way.
                    values[static_cast<std::size_t>(i) * width + c] = daClampValue(v);
                }
                if (!stop && !progress.offer()) stop = true;
            }
            // Reached with stop unset only when every flag and value line of the step was read, so
            // a half-filled buffer is not added as a step.
            if (!stop && !maker.addStep(time, values, flags, flags.empty() ? 0 : nd, true)) stop = true;
        }
    }
    // The read loop also ends when a line could not be held in memory. Without this test that
    // would pass for the normal end of the file, and a shortened data set would be completed.
    if (line.outOfMemory) stop = true;
    progress.close();
    // An error in a later step gives up the whole data set, including the steps read before it.
    // abandon is also reached when nothing was begun, for example after a wrong ND.
    if (stop) {
        maker.abandon();
        return;
    }
    if (!sawTs) {
        if (nd == objectND)
            say(mkStop,
                vector ? "Error reading vector file.  No time steps defined or TS card not encountered."
                       : "Error reading scalar file.  No time steps defined or TS card not encountered.",
                false);
        return;
    }
    if (made) maker.complete();
}

}  // namespace

void daReadAsciiScalarFile(std::FILE* file, const char* fileName) { readSingleSet(file, fileName, false); }
void daReadAsciiVectorFile(std::FILE* file, const char* fileName) { readSingleSet(file, fileName, true); }

namespace {

// Accepts a card in all upper or all lower case: "BEGSCL" and "begscl" match, "Begscl" does not.
// The whole token has to be equal, so "TS" does not match "TSX".
bool isCard(const std::string& token, const char* upper) {
    if (token == upper) return true;
    std::string lower = upper;
    // tolower is defined for unsigned char values and EOF, hence the cast to unsigned char before
    // the call.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return token == lower;
}

bool anyTin() { return tnFirstTin != nullptr; }

// These kinds can exist several times over, so a data set has to pick its object by OBJID. Further
// down, daReadAsciiDatasetFile declares a local bool of the same name, which hides this function
// from there on.
bool pointKind(int kind) { return kind == dokTin || kind == dok2DScatter || kind == dok3DScatter; }

// The object a point kind's data set must name by its id.
const char* pointObjectName(int kind) {
    return kind == dokTin ? "TIN" : kind == dok2DScatter ? "2D scatter set" : "3D scatter set";
}

// The step of the data set within 0.0001 of the time becomes active.
// The object among the TINs or scatter sets whose list holds the data set.
}  // namespace

// Works card by card on a small state. OBJTYPE or the preselection sets kind, OBJID or the kind
// itself sets target, BEGSCL or BEGVEC announces a data set, the first TS opens it in maker, and
// ENDDS completes it. Cards for a data set without a target are mostly passed over. Activation,
// mapping and elevations wait until the reading is over.
void daReadAsciiDatasetFile(std::FILE* file, const char* fileName, int importFlag) {
    const char* name = fileName ? fileName : "";
    gnBusyCursor(1);
    // Preselection by the current module when importing.
    int kind = dokNone;
    FnDataSetObject target;
    auto preselect = [&]() {
        target = FnDataSetObject{};
        kind = fnKindOfModule(ModuleCode);
        // Grids and meshes can be taken as the target at once. For a TIN or scatter module kind
        // alone is set, and target stays empty until an OBJID arrives.
        if (kind == dok2DMesh || kind == dok2DGrid || kind == dok3DMesh || kind == dok3DGrid) {
            target = fnDataSetObjectOfKind(kind);
            target.id = 0;
        }
    };
    if (importFlag) preselect();
    // OBJID makes the named TIN or scatter set active while the file is read. The selection from
    // before is kept here for the ACTTS and MAPTS steps at the end.
    Tin* const rememberedTin = tnActiveTin;
    ScatterSet* const remembered2D = fnActiveScatterSet(dok2DScatter);
    ScatterSet* const remembered3D = fnActiveScatterSet(dok3DScatter);

    DaLine line("daReadAsciiDatasetFile");
    DaReadProgress progress(file, gnFormatText("Reading Ascii Dataset File (%s)", name), 0.01, true);
    DaDataSetMaker maker;
    // The object the open data set was begun on. It is kept apart from target because an OBJTYPE
    // card can change target before a data set without ENDDS is finished.
    FnDataSetObject makerTarget;
    // pending means that the next TS has to open a new data set. It starts as true, so a file may
    // go straight to TS without BEGSCL and is then read as a scalar set.
    bool pendingVector = false, pending = true, lastEnded = true, stop = false;
    bool idGiven = false;  // the data set under way named its object
    std::string currentName;
    int vecType = 0, lineNo = 0;
    bool acttsNote = false, maptsNote = false;
    double acttsScalarTime = 0, acttsVectorTime = 0, maptsTime = 0;
    DataSet *activeScalar = nullptr, *activeVector = nullptr, *mappedCandidate = nullptr;
    double activeScalarTime = 0, activeVectorTime = 0;
    int lastKind = kind;
    FnDataSetObject lastTarget;
    bool elevationReplaced = false;
    FnDataSetObject elevationObject;
    DataSetTimeStep* lastStep = nullptr;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;

    // The 2D mesh's data sets read whole, for the pairing with the SEEP2D
    // solution of the same file.
    std::vector<DataSet*> madeOnMesh;
    bool sawSeep = false;

    bool replacesElevation = false;
    // Closes the open data set, from ENDDS, from a BEGSCL or BEGVEC that finds the last one
    // unended, or at the end of the file. It does nothing when none is open, and a data set
    // without steps is dropped rather than kept empty.
    auto finishDataSet = [&]() {
        if (!maker.open()) return;
        DataSet* d = maker.dataSet();
        const bool vector = maker.vector();
        const bool replaces = replacesElevation;
        replacesElevation = false;
        if (maker.steps() == 0) {
            maker.abandon();
            return;
        }
        // Searches for an older elevation data set to replace. The new one may itself be in the
        // list under such a name, so the search has to leave it out, or it would delete what was
        // just read.
        DataSet* replaced = nullptr;
        if (replaces)
            for (DataSet* e = makerTarget.scalars->first; e && !replaced; e = e->next)
                if (e != d && daiIsElevationName(e->name)) replaced = e;
        if (replaced) {
            // Has to be asked before the deletion, while the pointer can still be compared. If the
            // old set was the mapped one, the new set takes over that role, and the object is
            // noted so that its elevations are applied at the end.
            const bool wasMapped = makerTarget.scalars->mapped == replaced;
            fnDeleteFunction(makerTarget.scalars, &replaced);
            if (wasMapped) {
                makerTarget.scalars->mapped = d;
                elevationReplaced = true;
                elevationObject = makerTarget;
            }
        }
        if (makerTarget.kind == dok2DMesh) {
            // These are bare pointers, and a later elevation data set of the same file may delete
            // one of them. The pairing at the end therefore asks the mesh's lists whether they
            // still hold each entry before using it.
            madeOnMesh.push_back(d);
            if (maker.magnitude()) madeOnMesh.push_back(maker.magnitude());
        }
        maker.complete();
        // The ACTTS card was seen while the data set was being read, but the pointer is known for
        // good only here. If several data sets of one sort carry the card, the last one finished
        // wins.
        if (acttsNote) {
            (vector ? activeVector : activeScalar) = d;
            (vector ? activeVectorTime : activeScalarTime) = vector ? acttsVectorTime : acttsScalarTime;
            acttsNote = false;
        }
        if (maptsNote && !vector) {
            mappedCandidate = d;
            maptsNote = false;
        }
    };

    auto dataLine = [&]() {
        if (!daReadLine(line, file)) {
            say(mkStop, gnFormatText("Error reading dataset file on line %d (premature end of file)", lineNo + 1), true);
            return false;
        }
        ++lineNo;
        return true;
    };
    // A number that is there but cannot be used: cut short ("1.5e"), beyond
    // its type, or a count or time that is not finite.
    DaNumberFault fault;
    auto refuse = [&](const std::string& field) {
        say(mkStop, gnFormatText("%s, line %d: %s", name, lineNo, daNumberFaultText(fault, field).c_str()), true);
        stop = true;
    };
    auto unread = [&]() { return fault.status == daNumberMissing || fault.status == daNumberNotNumber; };

    std::string token;
    while (!stop && daReadLine(line, file)) {
        ++lineNo;
        if (!daGetToken(line, token)) continue;
        if (isCard(token, "OBJTYPE")) {
            std::string type;
            // The type words below are compared in lower case only, unlike the cards, so "TIN"
            // ends up as an unknown object type.
            if (!daGetToken(line, type)) {
                say(mkWarning, gnFormatText("No Object type defined on line %d of %s.", lineNo, name), false);
                stop = true;
                break;
            }
            // Drops the earlier object, so that a TIN or scatter type does not go on with the
            // target of a previous data set before its own OBJID.
            target = FnDataSetObject{};
            if (type == "tin") {
                if (!anyTin()) {
                    say(mkStop, "Tin datasets in file may not be imported because tins do not exist in ZUV at this time.", false);
                    stop = true;
                }
                kind = dokTin;
            } else if (type == "scat2d" || type == "scat3d") {
                kind = type == "scat2d" ? dok2DScatter : dok3DScatter;
                if (!fnFirstScatterSet(kind)) {
                    say(mkStop,
                        gnFormatText("%s scatterdata datasets in file may not be imported because %s scatterdata does "
                                     "not exist in ZUV at this time.",
                                     kind == dok2DScatter ? "2D" : "3D", kind == dok2DScatter ? "2D" : "3D"),
                        false);
                    stop = true;
                }
            } else if (type == "grid2d" || type == "grid3d" || type == "mesh2d" || type == "mesh3d") {
                kind = type == "grid2d" ? dok2DGrid : type == "grid3d" ? dok3DGrid : type == "mesh2d" ? dok2DMesh : dok3DMesh;
                target = fnDataSetObjectOfKind(kind);
                // A grid or mesh needs no OBJID to be found. The id set here is the one that the
                // ND and NC mismatch message prints.
                target.id = 0;
                if (!target.exists()) {
                    const char* what = kind == dok2DGrid ? "2D grid" : kind == dok3DGrid ? "3D grid"
                                       : kind == dok2DMesh ? "2D mesh" : "3D mesh";
                    say(mkStop,
                        gnFormatText("%s datasets in file may not be imported because a %s does not exist in ZUV at "
                                     "this time.",
                                     what, what),
                        false);
                    stop = true;
                }
            } else {
                say(mkStop, gnFormatText("Unknown object type (%s) given in %s.", type.c_str(), name), false);
                stop = true;
            }
            lastKind = kind;
        } else if (isCard(token, "BEGSCL") || isCard(token, "BEGVEC")) {
            // A missing ENDDS is forgiven: after the warning, the steps read so far are kept as a
            // data set and the new one starts.
            if (!lastEnded) {
                say(mkWarning, gnFormatText("No end to dataset on line %d of %s.", lineNo, name), false);
                finishDataSet();
            }
            pendingVector = isCard(token, "BEGVEC");
            pending = true;
            lastEnded = false;
            idGiven = false;
        } else if (isCard(token, "BEGSEEP")) {
            // A SEEP2D solution block: its reader goes on to its ENDDS. The
            // rest of the file is not read after an error in it.
            sawSeep = true;
            // The line counter is handed over by address, so that the block's reader can carry it
            // on for the messages that come after the block.
            if (spReadSeep2DAsciiScalarFile(file, name, daGetFileSize(file) > 30000, &lineNo)) stop = true;
        } else if (isCard(token, "VECTYPE")) {
            int v = 0;
            vecType = daTakeCheckedInt(line, &v, &fault) ? v : 0;
            // A VECTYPE without a number counts as 0 and the reading goes on. The status is tested
            // as well because unread() is also false after a good number.
            if (!unread() && fault.status != daNumberOk) refuse("the vector type of VECTYPE");
        } else if (isCard(token, "OBJID")) {
            int id = 0;
            if (!daTakeCheckedInt(line, &id, &fault)) {
                if (!unread()) refuse("the object id of OBJID");
                continue;
            }
            // Set before the lookup, so an id that matches nothing still counts as given. The
            // lookup then reports it once and the data set is passed over, without the no-OBJID
            // error at ND as well.
            idGiven = true;
            // Once a target is set, a further OBJID changes nothing. For grids and meshes that is
            // the case from OBJTYPE on. For TINs and scatter sets the first id found holds until
            // ENDDS.
            if (target.exists() || (kind != dokTin && kind != dok2DScatter && kind != dok3DScatter)) continue;
            if (kind == dokTin) {
                Tin* tin = fnFindTinById(id);
                if (!tin) {
                    say(mkStop, "ID of dataset does not correspond with current tins.", false);
                    continue;
                }
                tnActiveTin = tin;
                target = fnDataSetObjectOfTin(tin);
            } else {
                ScatterSet* set = fnFindScatterSetById(kind, id);
                if (!set) {
                    say(mkStop,
                        kind == dok2DScatter ? "ID of dataset does not correspond with current 2D scatterdata."
                                             : "ID of dataset does not correspond with current 3D scatterdata.",
                        false);
                    continue;
                }
                fnSetActiveScatterSet(kind, set);
                target = fnDataSetObjectOfScatterSet(set, kind);
            }
            // target is emptied at ENDDS for these kinds, so the refresh at the end of the
            // function needs its own copy.
            lastTarget = target;
        } else if (isCard(token, "ND") || isCard(token, "NC")) {
            if (!target.exists() && pointKind(kind) && !idGiven && !lastEnded) {
                // Without its id the data set belongs to no TIN or scatter
                // set: passed over, it would vanish without a word.
                say(mkStop,
                    gnFormatText("%s, line %d: the data set gives no OBJID, so it belongs to no %s. It was not read, "
                                 "nor what follows it.",
                                 name, lineNo, pointObjectName(kind)),
                    true);
                stop = true;
                continue;
            }
            if (!target.exists()) continue;
            const bool isNd = isCard(token, "ND");
            int n = 0;
            // A card without a number keeps n at 0 and is caught by the n < 1 test below, which
            // has the better message for it.
            if (!daTakeCheckedCount(line, &n, &fault) && !unread()) {
                refuse(isNd ? "the count of ND" : "the count of NC");
                continue;
            }
            if (n < 1) {
                say(mkWarning,
                    gnFormatText(isNd ? "Number of Data points (ND) not defined on line %d of %s."
                                      : "Number of cells (NC) not defined on line %d of %s.",
                                 lineNo, name),
                    true);
                stop = true;
            } else if (n != (isNd ? target.valueCount : target.cellCount)) {
                say(mkWarning,
                    gnFormatText("%s is not compatible with corresponding object. (%d)  Number of data values is not "
                                 "correct on line %d.",
                                 name, target.id, lineNo),
                    true);
                stop = true;
            }
        } else if (isCard(token, "NAME")) {
            if (!target.exists()) continue;
            std::string n;
            daGetToken(line, n);
            if (n.empty()) {
                say(mkStop, gnFormatText("No name given after NAME card on line %d of %s.", lineNo, name), false);
                stop = true;
            } else {
                currentName = n;
            }
        } else if (isCard(token, "TS")) {
            // After ENDDS neither condition for reading holds until the next BEGSCL or BEGVEC, so
            // a stray TS is skipped. Its number lines then fall through the card tests, as their
            // tokens do not start with a letter.
            if (!target.exists() || (!pending && !maker.open())) continue;
            if (pending) {
                pending = false;
                // Name, sort and vector type are fixed at this point, so NAME and VECTYPE have to
                // come before the first TS to affect this data set.
                if (!maker.begin(target, currentName, pendingVector, vecType, nullptr)) {
                    stop = true;
                    break;
                }
                makerTarget = target;
                // The "elevation" or "default" data set it replaces goes
                // only once this one was read whole.
                replacesElevation = !pendingVector && daiIsElevationName(currentName);
                try {
                    values.assign(static_cast<std::size_t>(target.valueCount) * (pendingVector ? 3 : 1), 0.0f);
                } catch (const std::bad_alloc&) {
                    gnOutOfMemory("daReadAsciiDatasetFile");
                    stop = true;
                    break;
                }
            }
            const bool vector = maker.vector();
            int status = 0;
            double time = 0;
            // On this card the flag comes first and the time second, so "TS 1 3600" is a step at
            // time 3600 with flag lines. A missing flag counts as 0.
            if (!daTakeCheckedInt(line, &status, &fault) && !unread()) {
                refuse("the flag of TS");
                break;
            }
            if (!daTakeCheckedDouble(line, &time, &fault)) {
                if (!unread()) {
                    refuse("the time of TS");
                    break;
                }
                tkBeep();
                gnMessage(mkWarning, gnFormatText("Warning: No time defined for time step on line %d", lineNo).c_str());
                time = 0;
            }
            const int nd = target.valueCount, nc = target.cellCount;
            flags.clear();
            if (status != 0) {
                // One flag per cell, not per value. For a scalar set on an object with 4 values
                // and 2 cells, a step with status 1 is 2 flag lines and then 4 value lines, and
                // lineNo grows by 6.
                flags.assign(static_cast<std::size_t>(nc), 0);
                for (int i = 0; i < nc && !stop; ++i) {
                    int f = 0;
                    if (!daReadLine(line, file)) {
                        say(mkStop,
                            gnFormatText(vector ? "Error reading dataset file on line %d (premature en d of file)"
                                                : "Error reading dataset file on line %d (premature end of file)",
                                         lineNo + 1),
                            true);
                        stop = true;
                        break;
                    }
                    ++lineNo;
                    if (!daTakeCheckedInt(line, &f, &fault)) {
                        if (!unread()) {
                            refuse(gnFormatText("the flag of item %d", i + 1));
                            break;
                        }
                        say(mkStop,
                            gnFormatText(vector ? "Error reading dataset file on line %d (syntax err or)"
                                                : "Error reading dataset file on line %d (syntax error)",
                                         lineNo),
                            true);
                        stop = true;
                        break;
                    }
                    // Any number other than 0 is stored as 1, so a flag of 5 or -1 does not
                    // survive as such.
                    flags[i] = f != 0;
                    if (!progress.offer()) stop = true;
                }
            }
            const int width = vector ? 3 : 1;
            for (int i = 0; i < nd && !stop; ++i) {
                if (!dataLine()) {
                    stop = true;
                    break;
                }
                for (int c = 0; c < width; ++c) {
                    double v = 0;
                    if (!daTakeCheckedDouble(line, &v, &fault, false)) {
                        if (!unread()) {
                            refuse(vector ? gnFormatText("component %d of vector %d", c + 1, i + 1)
                                          : gnFormatText("value %d", i + 1));
                            break;
                        }
                        say(mkStop, gnFormatText("Error reading dataset file on line %d (syntax error)", lineNo), true);
                        stop = true;
                        break;
                    }
                    values[static_cast<std::size_t>(i) * width + c] = daClampValue(v);
                }
                if (!stop && !progress.offer()) stop = true;
            }
            // Leaves before addStep, so a step that was cut short does not become part of the data
            // set.
            if (stop) break;
            if (!maker.addStep(time, values, flags, flags.empty() ? 0 : nc, false)) {
                stop = true;
                break;
            }
            lastStep = maker.dataSet()->timeSteps;  // pushed at the head
        } else if (isCard(token, "BEGVAR")) {
            if (!target.exists()) continue;
            // The block is read before it is known whether it can be used, which moves the file
            // past its lines. It is attached to the last step if a scalar set is open. In any
            // other case it is freed below.
            KrigingData* data = daReadSamplevariogramData(file, name, &lineNo);
            if (data && lastStep && maker.open() && !maker.vector()) {
                // The step owns its variogram data, so a second BEGVAR for the same step has to
                // free the first block before taking the new one.
                if (lastStep->variograms) ikFreeKrigingData(lastStep->variograms);
                lastStep->variograms = data;
            } else if (data) {
                ikFreeKrigingData(data);
            }
        } else if (isCard(token, "ENDDS")) {
            vecType = 0;
            lastEnded = true;
            if (target.exists()) {
                finishDataSet();
                lastStep = nullptr;
                // The next data set on a TIN or scatter set has to name its object again by OBJID,
                // whereas a grid or mesh stays the target for the data sets that follow.
                if (kind == dokTin || kind == dok2DScatter || kind == dok3DScatter) target = FnDataSetObject{};
            }
            // On import, each data set that gives no OBJTYPE of its own falls back to the current
            // module's object, even if the one before it had chosen another type.
            if (importFlag) preselect();
        } else if (isCard(token, "ACTTS")) {
            acttsNote = true;
            double t = 0;
            if (!daTakeCheckedDouble(line, &t, &fault) && !unread()) refuse("the time of ACTTS");
            (pendingVector ? acttsVectorTime : acttsScalarTime) = t;
        } else if (isCard(token, "MAPTS")) {
            maptsNote = true;
            double t = 0;
            if (!daTakeCheckedDouble(line, &t, &fault) && !unread()) refuse("the time of MAPTS");
            // MAPTS matters for scalar sets only, so under a vector set its time is not kept.
            if (!pendingVector) maptsTime = t;
        } else if (isCard(token, "DATASET")) {
        } else if (std::isalpha(static_cast<unsigned char>(token[0])) && target.exists()) {
            // Unknown words are an error only while a target is set. Without one, the lines of a
            // data set that is being passed over are skipped whatever they hold.
            say(mkStop, gnFormatText("Unknown card %s on line %d of %s.", token.c_str(), lineNo, name), false);
            stop = true;
        }
    }
    if (line.outOfMemory) stop = true;
    if (stop) {
        // Gives up the data set under way only. Those completed earlier in the file stay, and the
        // steps below still run for them.
        maker.abandon();
    } else {
        // A file that ends after whole steps without ENDDS: the data set is
        // completed as at ENDDS.
        finishDataSet();
    }

    // The mesh's data sets of a file with SEEP2D blocks go with its
    // flow-rate data set (the flow rate follows the mesh's active data set).
    if (sawSeep)
        for (DataSet* d : madeOnMesh)
            if (daiListHolds(&me2DMesh.nodes.scalarDataSets, d) || daiListHolds(&me2DMesh.nodes.vectorDataSets, d))
                spPairWithActiveFlowrate(d);

    // ACTTS: the candidates become the active data sets of the lists that hold them.
    const bool pointKind = lastKind == dokTin || lastKind == dok2DScatter || lastKind == dok3DScatter;
    if (activeScalar || activeVector) {
        daiActivateStepAt(activeScalar, activeScalarTime);
        daiActivateStepAt(activeVector, activeVectorTime);
        if (pointKind) {
            // Done before the active data sets are set, so that reading a file does not leave the
            // user on whichever TIN or scatter set OBJID named last.
            if (lastKind == dokTin) tnActiveTin = rememberedTin;
            else {
                if (remembered2D) fnSetActiveScatterSet(dok2DScatter, remembered2D);
                if (remembered3D) fnSetActiveScatterSet(dok3DScatter, remembered3D);
            }
            if (activeScalar) {
                // target is empty again after ENDDS, so the object is found by looking for the
                // list that holds the data set.
                FnDataSetObject o = daiHolderOf(lastKind, activeScalar, false);
                if (o.exists()) o.scalars->active = activeScalar;
            }
            if (activeVector) {
                FnDataSetObject o = daiHolderOf(lastKind, activeVector, true);
                if (o.exists()) o.vectors->active = activeVector;
            }
        } else if (makerTarget.exists()) {
            // makerTarget is the object of the last data set begun. A candidate that belongs to an
            // earlier grid or mesh of the same file is not in its list and is not made active
            // here.
            if (activeScalar && daiListHolds(makerTarget.scalars, activeScalar)) makerTarget.scalars->active = activeScalar;
            if (activeVector && daiListHolds(makerTarget.vectors, activeVector)) makerTarget.vectors->active = activeVector;
        }
    }
    progress.close();
    const FnDataSetObject& refreshed = pointKind ? lastTarget : makerTarget;
    // An import leaves this refresh out. Otherwise a list is refreshed if it has data sets and one
    // of them is active.
    if (!importFlag && refreshed.exists()) {
        if (refreshed.scalars->first && refreshed.scalars->active) fnRefreshActiveFunction(false, refreshed.module);
        if (refreshed.vectors->first && refreshed.vectors->active) fnRefreshActiveFunction(true, refreshed.module);
    }
    if (mappedCandidate) {
        // Runs after the ACTTS step, so if one scalar data set carries both cards, the MAPTS time
        // is applied last.
        daiActivateStepAt(mappedCandidate, maptsTime);
        if (lastKind == dokTin) {
            tnActiveTin = rememberedTin;
            FnDataSetObject o = daiHolderOf(dokTin, mappedCandidate, false);
            if (o.exists()) {
                o.scalars->mapped = mappedCandidate;
                // The elevations go to the TIN that holds the data set.
                daiApplyElevations(o, mappedCandidate);
            }
        } else if ((lastKind == dok2DMesh || lastKind == dok2DGrid) && makerTarget.exists() &&
                   daiListHolds(makerTarget.scalars, mappedCandidate)) {
            makerTarget.scalars->mapped = mappedCandidate;
            daiApplyElevations(makerTarget, mappedCandidate);
        }
    } else if (elevationReplaced && elevationObject.exists()) {
        // Reached only without a MAPTS candidate. By now the mapped entry is the new elevation
        // data set that finishDataSet put in place of the deleted one.
        daiApplyElevations(elevationObject, elevationObject.scalars->mapped);
    }
    // Pairs with the call at the top. The function has no early return, errors included, and has
    // to stay that way or the busy cursor would remain on.
    gnBusyCursor(0);
}

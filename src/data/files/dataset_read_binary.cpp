// Reading binary data set files: version 1000 (one scalar data set),
// version 2000 (one vector data set) and version 3000 (cards naming their
// objects). The data sets read their values in place from the file.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/datasets/dataset_objects.h"
#include "data/datasets/values.h"
#include "data/files/dataset_files.h"
#include "data/files/dataset_making.h"
#include "data/interp/kriging/kriging.h"
#include "data/interp/scatter/scatter.h"
#include "data/models/seep2d/seep2d_datasets.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// The data sets open this path again later, so it must not depend on the current directory.
// "runs/../a.dat" is folded to "a.dat" below that directory; if the path cannot be resolved, it is
// used as given.
std::string absolutePath(const char* path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path ? path : "", ec);
    return ec ? std::string(path ? path : "") : p.lexically_normal().string();
}

std::string baseName(const char* path) {
    std::string s = path ? path : "";
    return daExtractFileName(s);
}

// Cuts at the first period, not the last: "head.v2.dat" gives "head".
std::string nameBeforePeriod(const std::string& fileName) {
    const std::size_t dot = fileName.find('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

const char* objectWord(int kind) {
    switch (kind) {
        case dokTin: return "TIN";
        case dok2DMesh: return "2D mesh";
        case dok2DGrid: return "2D grid";
        case dok2DScatter: return "2D scatter point set";
        case dok3DMesh: return "3D mesh";
        case dok3DGrid: return "3D grid";
        case dok3DScatter: return "3D scatter point set";
        default: return "object";
    }
}

// The message of a time step that could not be read: where it began and
// what became of its data set. The step readers say what they could not
// read, but not a file that simply ends; this names the place either way.
void daiStepUnread(std::FILE* file, const std::string& fileName, std::int64_t position, int step,
                   const std::string& dataSet) {
    // The choice of wording rests on the stream's end-of-file state, so this has to be called
    // right after the failed read; a seek in between would clear it.
    tkBeep();
    gnMessage(mkStop, gnFormatText("%s, byte %lld: time step %d of data set \"%s\" %s; the data set is not kept.",
                                   fileName.c_str(), static_cast<long long>(position), step, dataSet.c_str(),
                                   std::feof(file) ? "is cut short by the end of the file" : "could not be read")
                          .c_str());
}

// One version-1000 or 2000 file.
void readOldFile(std::FILE* file, const char* path, bool vector) {
    // These versions do not say which object they belong to, so the current module decides. The
    // value count is then the one check that the file fits it.
    const FnDataSetObject object = fnDataSetObjectOfModule(ModuleCode);
    const char* word = vector ? "vector" : "scalar";
    const std::string fileName = baseName(path);
    if (!object.exists() || object.valueCount == 0) {
        tkBeep();
        gnMessage(mkWarning,
                  gnFormatText("A %s must first be defined before reading a %s file from this module",
                               objectWord(object.kind), word)
                      .c_str());
        return;
    }
    DaBinaryHeader header{};
    if (!daReadBinaryHeader(file, fileName.c_str(), &header)) return;
    // The header reader accepts other versions too; one that does not match the caller's kind is
    // left without a message.
    if (header.version != (vector ? 2000 : 1000)) return;
    if (header.valueCount != object.valueCount) {
        tkBeep();
        gnMessage(mkWarning, gnFormatText("Number of nodes in %s binary file %s (%d) does not match the number of "
                                          "nodes required for %s (%d)",
                                          word, fileName.c_str(), header.valueCount, objectWord(object.kind),
                                          object.valueCount)
                                 .c_str());
        return;
    }
    FnDataSetObject target = object;
    // Without this the info card of a vector's magnitude file would give the object's own cell
    // count, while addStep below writes one flag per value.
    target.cellCount = object.valueCount;  // one flag per value in these files
    DaDataSetMaker maker;
    // From here on each early return deletes the new data set through the maker's destructor; only
    // complete() at the end keeps it.
    if (!maker.beginInPlace(target, nameBeforePeriod(fileName), vector, 0, absolutePath(path))) return;
    DaReadProgress progress(file, gnFormatText(vector ? "Reading Binary Vector File (%s)" : "Reading Binary Scalar File (%s)",
                                         fileName.c_str()), 0.05, false);
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    try {
        // A vector step holds three floats per value. Reserving the room up front reports a lack
        // of memory before the first step is read, and later steps reuse the same buffer.
        values.reserve(static_cast<std::size_t>(object.valueCount) * (vector ? 3 : 1));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(vector ? "daReadBinaryVectorFile" : "daReadBinaryScalarFile");
        return;
    }
    const std::int64_t size = daGetFileSize(file);
    for (int step = 1;; ++step) {
        // The steps end with the file; a step that ends before its last
        // byte is a file cut short, and no step of it is kept.
        const std::int64_t at = ftello(file);
        // Ending exactly on the last byte is the normal end. The test comes before the read, so
        // that the step reader is not asked for a step that is not there.
        if (at >= size) break;
        float time = 0;
        const std::int64_t offset =
            vector ? daReadBinaryVectorTimestep(file, &time, values, flags, header, object.valueCount, object.valueCount)
                   : daReadBinaryScalarTimestep(file, &time, values, flags, header, object.valueCount, object.valueCount);
        if (offset == 0) {
            daiStepUnread(file, fileName, at, step, nameBeforePeriod(fileName));
            return;  // the maker deletes what it made
        }
        // The values were read only to find the range and, for vectors, the magnitudes; the data
        // set itself keeps just the offset. The true makes flag i belong to value i.
        if (!maker.addStep(time, values, flags, flags.empty() ? 0 : object.valueCount, true, offset)) return;
        if (!progress.offer()) return;  // the maker deletes what it made
    }
    maker.complete();
}

// Kinds of which several objects can exist at once, so that a data set must name its own by id
// (card 160). For the mesh and grid kinds there is a single object, chosen before the cards are
// read.
bool isPointKind(int kind) { return kind == dokTin || kind == dok2DScatter || kind == dok3DScatter; }

}  // namespace

void daReadBinaryScalarFile(std::FILE* file, const char* path) { readOldFile(file, path, false); }
void daReadBinaryVectorFile(std::FILE* file, const char* path) { readOldFile(file, path, true); }

// Reads card after card, with a few variables carrying the state between them: 130 or 140 opens a
// data set, 160 picks its object, 190 creates it, each 200 adds a step and 210 completes it. The
// active and mapped data sets are settled only after the loop, when it is known which ones were
// kept. Steps are not copied; their offsets into this file are stored.
bool daReadBinaryDatasetFile(std::FILE* file, const char* path, int noRefresh) {
    const std::string fileName = baseName(path);
    const std::string where = absolutePath(path);
    DaBinaryHeader header{};
    if (!daReadBinaryHeader(file, fileName.c_str(), &header)) return false;
    if (header.version != 3000) return false;
    const int kind = header.objectKind;
    // Card 160 makes the TIN or scatter set it finds the active one. The user's choice is kept
    // here so that the code after the loop can put it back.
    Tin* const rememberedTin = tnActiveTin;
    ScatterSet* const rememberedSet = isPointKind(kind) && kind != dokTin ? fnActiveScatterSet(kind) : nullptr;
    FnDataSetObject object;
    switch (kind) {
        case dokTin:
            if (!tnFirstTin) {
                gnMessage(mkStop, "Tin datasets in file may not be imported because tins do not exist in ZUV at this time.");
                return false;
            }
            break;
        case dok2DScatter:
        case dok3DScatter:
            if (!fnFirstScatterSet(kind)) {
                gnMessage(mkStop, gnFormatText("%s scatterdata datasets in file may not be imported because %s "
                                               "scatterdata does not exist in ZUV at this time.",
                                               kind == dok2DScatter ? "2D" : "3D", kind == dok2DScatter ? "2D" : "3D")
                                      .c_str());
                return false;
            }
            break;
        case dok2DMesh:
        case dok2DGrid:
        case dok3DMesh:
        case dok3DGrid: {
            object = fnDataSetObjectOfKind(kind);
            // There is only one object of these kinds, so it is selected for the whole file and a
            // card 160 does not change it.
            object.id = 0;
            if (!object.exists()) {
                const char* what = objectWord(kind);
                gnMessage(mkStop, gnFormatText("%s datasets in file may not be imported because a %s does not exist "
                                               "in ZUV at this time.",
                                               what, what)
                                      .c_str());
                return false;
            }
            break;
        }
        default:
            gnMessage(mkStop, gnFormatText("Unknown object type given in %s.", path).c_str());
            return false;
    }
    const long size = daGetFileSize(file);
    DaReadProgress progress(file, gnFormatText("Reading Binary Data Set File (%s)", path), 0.05, false);
    const bool swapped = header.swapped, markers = header.markers;
    // Builds the number from bytes, lowest first, so the result does not depend on the machine.
    // Card 130 is stored as 82 00 00 00 in hex; a swapped file has 00 00 00 82, which is reversed
    // first.
    auto readInt = [&](std::int32_t* v) {
        unsigned char b[4];
        if (std::fread(b, 1, 4, file) != 4) return false;
        if (swapped) daReverseBytes(b, 4);
        *v = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                       static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    };
    auto readFloat = [&](float* v) {
        std::int32_t bits;
        if (!readInt(&bits)) return false;
        // The four bytes are the float's bit pattern; a cast would convert the integer's value
        // instead.
        std::memcpy(v, &bits, 4);
        return true;
    };
    auto fail = [&](const char* what) {
        tkBeep();
        gnMessage(mkStop, what);
    };
    // A length word of a file of Fortran records; false (after the message) when missing.
    auto marker = [&]() {
        if (!markers) return true;
        std::int32_t w;
        if (readInt(&w)) return true;
        gnMessage(mkStop, std::feof(file) ? "Premature end of file." : "Could not read blocksize marker info.");
        return false;
    };

    DaDataSetMaker maker;
    bool vector = false, error = false, importing = false, elevationReplaced = false, skipMarker = false;
    int vecType = 0, valueCount = 0, cellCount = 0;
    bool actts = false, mapts = false;
    bool idGiven = false;  // the data set under way named its object (card 160)
    float acttsTime = 0, maptsTime = 0;
    DataSet *activeScalar = nullptr, *activeVector = nullptr, *mappedCandidate = nullptr;
    float activeScalarTime = 0, activeVectorTime = 0, mappedTime = 0;
    // For TINs and scatter sets card 210 clears object, so lastObject remembers the latest one
    // found for the work after the loop.
    FnDataSetObject elevationObject, lastObject = object;
    DataSetTimeStep* lastStep = nullptr;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    const bool selectsById = isPointKind(kind);
    // With no object selected, each data set has to find its own through card 160 before card 190
    // can create it.
    if (selectsById) object = FnDataSetObject{};

    bool replacesElevation = false;
    // Completes the data set under way; without one it does nothing. Card 210 calls it, and so
    // does the end of the loop for a data set that has steps but no card 210.
    auto finishDataSet = [&]() {
        if (!maker.open()) return;
        DataSet* d = maker.dataSet();
        const bool v = maker.vector();
        if (replacesElevation) {
            // The object the data set was begun on: it stays selected up to
            // card 210, which finishes the data set first.
            const FnDataSetObject o = object;
            bool wasMapped = false;
            for (DataSet* e = o.scalars->first; e;) {
                // The next pointer is taken first because the deletion frees e. Whether e was the
                // mapped data set also has to be noted before it goes, so that the new one can
                // take its place.
                DataSet* next = e->next;
                if (e != d && daiIsElevationName(e->name)) {
                    wasMapped = wasMapped || o.scalars->mapped == e;
                    fnDeleteFunction(o.scalars, &e);
                }
                e = next;
            }
            if (wasMapped) {
                o.scalars->mapped = d;
                elevationReplaced = true;
                elevationObject = o;
            }
            replacesElevation = false;
        }
        maker.complete();
        // The times of cards 220 and 230 count only for a data set that is completed. When several
        // carry them, the last one in the file wins. A vector data set is never a candidate for
        // mapping.
        if (actts) (v ? activeVector : activeScalar) = d, (v ? activeVectorTime : activeScalarTime) = acttsTime;
        if (mapts && !v) mappedCandidate = d, mappedTime = maptsTime;
    };

    // The data set whose cards are being read: where its first card began,
    // its name once card 190 gave it, and its steps read whole.
    bool inDataSet = false;
    long dataSetAt = 0;
    std::string dataSetName;
    int dataSetSteps = 0;
    while (!error) {
        // Remembered before the leading marker, so messages give the place where the card's record
        // begins.
        const long at = std::ftell(file);
        if (at < 0) break;
        if (at >= size) {
            // A data set whose cards stop before its first step is a file
            // cut short, not an empty data set.
            if (inDataSet && dataSetSteps == 0) {
                tkBeep();
                gnMessage(mkStop, gnFormatText("%s, byte %ld: the file ends after the header of data set \"%s\" "
                                               "(begun at byte %ld), before its first time step.",
                                               fileName.c_str(), at, dataSetName.c_str(), dataSetAt)
                                      .c_str());
                error = true;
            }
            break;
        }
        if (!marker()) return false;
        std::int32_t card = 0;
        if (!readInt(&card)) {
            fail("Error reading from binary file (card)");
            break;
        }
        std::int32_t value = 0;
        switch (card) {
            case 130:
            case 140:
                // The kind has to be known before card 190 creates the data set and card 200 picks
                // the step reader. The rest is reset so that nothing of the previous data set
                // shows up in messages or in the id test.
                vector = card == 140;
                importing = false;
                inDataSet = true;
                dataSetAt = at;
                dataSetName.clear();
                dataSetSteps = 0;
                idGiven = false;
                break;
            case 145:
                // A SEEP2D solution block: its reader takes the cards up to
                // its card 210, trailing marker included.
                if (!marker()) return false;
                if (spReadSeep2DBinaryScalarFile(file, path, header, size > 30000)) error = true;
                skipMarker = true;
                break;
            case 150:
                if (!readInt(&value)) {
                    fail("Error reading from binary file (functionname)");
                    error = true;
                } else {
                    // Used when card 190 creates the data set, so a later card 150 has no effect
                    // on it. For scalars the maker stores 0 instead.
                    vecType = value;
                }
                break;
            case 160:
                if (!readInt(&value)) {
                    fail("Error reading from binary file (object_id)");
                    error = true;
                    break;
                }
                // Set even when the id matches nothing. Card 190 then passes the data set over
                // quietly, after the message below, instead of stopping the read for want of an
                // id.
                idGiven = true;
                // Only the first card 160 of a data set selects; a second one is read and ignored
                // until card 210 clears the object.
                if (selectsById && !object.exists()) {
                    if (kind == dokTin) {
                        Tin* tin = fnFindTinById(value);
                        if (tin) {
                            tnActiveTin = tin;
                            object = fnDataSetObjectOfTin(tin);
                        }
                    } else {
                        ScatterSet* set = fnFindScatterSetById(kind, value);
                        if (set) {
                            fnSetActiveScatterSet(kind, set);
                            object = fnDataSetObjectOfScatterSet(set, kind);
                        }
                    }
                    if (!object.exists()) {
                        const char* what = kind == dokTin ? "tins" : kind == dok2DScatter ? "2D scatterdata" : "3D scatterdata";
                        gnMessage(mkStop, gnFormatText("The ID (%d) of a dataset in file does not correspond with "
                                                       "current %s.  Other %s datasets existing in file will continue "
                                                       "to be imported.",
                                                       value, what, kind == dokTin ? "tin" : what)
                                              .c_str());
                    } else {
                        lastObject = object;
                    }
                }
                break;
            case 170:
            case 180:
                if (!readInt(&value)) {
                    fail(card == 170 ? "Error reading from binary file (numdataread)"
                                     : "Error reading from binary file (numcellsread)");
                    error = true;
                    break;
                }
                (card == 170 ? valueCount : cellCount) = value;
                // With an object selected the counts must agree, or the values would land on the
                // wrong nodes or cells. Without one they are just kept, as card 200 needs them to
                // read past the steps.
                if (object.exists() && value != (card == 170 ? object.valueCount : object.cellCount)) {
                    tkBeep();
                    gnMessage(mkWarning, gnFormatText("Number of nodes in dataset binary file %s (%d) does not match "
                                                      "the number of nodes required for current object (%d).",
                                                      path, value, card == 170 ? object.valueCount : object.cellCount)
                                             .c_str());
                    error = true;
                }
                break;
            case 190: {
                unsigned char raw[40];
                // The name field is always 40 bytes. It ends at the first zero byte or, when full,
                // has no terminator at all, which is why the string is built with a length. "Head"
                // padded with 36 blanks becomes "Head".
                if (std::fread(raw, 1, 40, file) != 40) {
                    fail("Error reading from binary file (functionname)");
                    error = true;
                    break;
                }
                std::size_t n = 0;
                while (n < 40 && raw[n]) ++n;
                std::string name(reinterpret_cast<char*>(raw), n);
                while (!name.empty() && name.back() == ' ') name.pop_back();
                // Kept before the object is looked at, so that messages about a step can name a
                // data set that is only being passed over.
                dataSetName = name;
                if (selectsById && !idGiven) {
                    // Without its id the data set belongs to no TIN or
                    // scatter set: passed over, it would vanish without a word.
                    tkBeep();
                    gnMessage(mkStop,
                              gnFormatText("The data set \"%s\" in %s gives no object id, so it belongs to no %s. It "
                                           "was not read, nor what follows it.",
                                           name.c_str(), baseName(path).c_str(),
                                           kind == dokTin ? "TIN" : kind == dok2DScatter ? "2D scatter set" : "3D scatter set")
                                  .c_str());
                    error = true;
                    break;
                }
                // The id matched no object: nothing is created, importing stays false, and the
                // steps that follow are read and dropped.
                if (!object.exists()) break;
                if (!maker.beginInPlace(object, name, vector, vecType, where)) {
                    error = true;
                    break;
                }
                // Other "elevation" and "default" data sets of the list give
                // way, but only once this one was read whole.
                replacesElevation = !vector && daiIsElevationName(name);
                // Set only once the maker holds the new data set; card 200 adds steps on this
                // condition.
                importing = true;
                break;
            }
            case 200: {
                float time = 0;
                // A data set being passed over still has to be read with the right sizes, or the
                // next card would be looked for in the middle of its values. The file's own counts
                // serve for that.
                const int n = object.exists() ? object.valueCount : valueCount;
                const int c = object.exists() ? object.cellCount : cellCount;
                // Counts that were not compared with an object may hold any number, so negative
                // ones end the read before they are used as sizes.
                if (n < 0 || c < 0) {
                    error = true;
                    break;
                }
                const long stepAt = std::ftell(file);
                const std::int64_t offset =
                    vector ? daReadBinaryVectorTimestep(file, &time, values, flags, header, n, c)
                           : daReadBinaryScalarTimestep(file, &time, values, flags, header, n, c);
                if (offset == 0) {
                    daiStepUnread(file, fileName, stepAt, dataSetSteps + 1, dataSetName);
                    error = true;
                    break;
                }
                // Counts steps of passed-over data sets as well, so the step number in messages
                // and the test at the file's end hold for them too.
                ++dataSetSteps;
                if (importing && maker.open()) {
                    // Here the flags follow the rule of the object's module rather than value
                    // order, hence the false, and there are c of them instead of one per value.
                    if (!maker.addStep(time, values, flags, flags.empty() ? 0 : c, false, offset)) {
                        error = true;
                        break;
                    }
                    // A variogram block (card 300) belongs to the step before it. This takes the
                    // head of the list as the step just added, which holds only while new steps go
                    // in front and the list is not yet sorted.
                    lastStep = maker.dataSet()->timeSteps;
                }
                break;
            }
            case 210:
                inDataSet = false;
                // Must come before the resets below: it still uses the object and the times of
                // cards 220 and 230.
                finishDataSet();
                vector = false;
                vecType = 0;
                actts = mapts = false;
                importing = false;
                lastStep = nullptr;
                // The next data set has to name its own object; keeping this one would make its
                // card 160 ineffective.
                if (selectsById) object = FnDataSetObject{};
                break;
            case 220:
            case 230: {
                float t = 0;
                if (!readFloat(&t)) {
                    fail("Error reading from binary file (current ts time)");
                    error = true;
                    break;
                }
                // Only noted here; the steps are searched for this time after the whole file has
                // been read.
                if (card == 220) actts = true, acttsTime = t;
                else mapts = true, maptsTime = t;
                break;
            }
            case 300: {
                bool blockError = false;
                KrigingData* data = daReadBinarySamplevariogramData(file, swapped, &blockError);
                if (blockError) {
                    error = true;
                    break;
                }
                // The block's data has one owner: the step takes it over, or it is freed just
                // below. Vector data sets and steps passed over keep none. A second block for the
                // same step replaces the first.
                if (data && lastStep && maker.open() && !maker.vector()) {
                    if (lastStep->variograms) ikFreeKrigingData(lastStep->variograms);
                    lastStep->variograms = data;
                } else if (data) {
                    ikFreeKrigingData(data);
                }
                break;
            }
            default:
                // An unknown card is treated as one without data: just its number has been
                // consumed, and the next card is expected right behind it.
                break;
        }
        if (error) break;
        if (!skipMarker && !marker()) return false;
        skipMarker = false;
        // Escape only ends the loop here; the whole steps read so far are kept below, unlike in
        // readOldFile, where the data set is dropped.
        if (!progress.offer()) break;
    }
    // What was read of the data set in hand stays, completed, when the file
    // simply ends after whole steps or the user stopped the read; a file
    // found cut short or unreadable inside it keeps none of it.
    if (!error && maker.open() && maker.steps() > 0) finishDataSet();
    // After finishDataSet the maker is empty and this does nothing; otherwise it deletes a data
    // set that failed or has no step.
    maker.abandon();

    // Each completed data set became the active one of its list in turn, so without a card 220 the
    // last one read stays active. With it, the marked data set is made active again, at the step
    // nearest the start of its list that matches the time.
    if (activeScalar || activeVector) {
        daiActivateStepAt(activeScalar, activeScalarTime);
        daiActivateStepAt(activeVector, activeVectorTime);
        if (selectsById) {
            if (kind == dokTin) tnActiveTin = rememberedTin;
            else if (rememberedSet) fnSetActiveScatterSet(kind, rememberedSet);
            // The object variable no longer tells which TIN or scatter set owns these, so the
            // owner is found by searching the lists for the data set.
            for (auto [d, v] : {std::pair{activeScalar, false}, std::pair{activeVector, true}}) {
                if (!d) continue;
                FnDataSetObject o = daiHolderOf(kind, d, v);
                if (o.exists()) (v ? o.vectors : o.scalars)->active = d;
            }
        } else {
            if (activeScalar) lastObject.scalars->active = activeScalar;
            if (activeVector) lastObject.vectors->active = activeVector;
        }
    }
    progress.close();
    // Uses lastObject, so it works for TINs and scatter sets as well; when no object was ever
    // found there is nothing to refresh.
    if (!noRefresh && lastObject.exists()) {
        if (lastObject.scalars->active) fnRefreshActiveFunction(false, lastObject.module);
        if (lastObject.vectors->active) fnRefreshActiveFunction(true, lastObject.module);
    }
    FnDataSetObject mappedObject;
    // A data set marked by card 230 takes precedence over one that replaced a mapped "elevation".
    // Only TINs, 2D meshes and 2D grids get an object here; for other kinds it stays empty and
    // nothing is mapped.
    if (mappedCandidate) {
        daiActivateStepAt(mappedCandidate, mappedTime);
        if (kind == dokTin) {
            tnActiveTin = rememberedTin;
            mappedObject = daiHolderOf(dokTin, mappedCandidate, false);
        } else if (kind == dok2DMesh || kind == dok2DGrid) {
            mappedObject = lastObject;
        }
        if (mappedObject.exists()) mappedObject.scalars->mapped = mappedCandidate;
    } else if (elevationReplaced) {
        // finishDataSet has already mapped the replacement, so only the object's elevations still
        // have to follow it.
        mappedObject = elevationObject;
    }
    if (mappedObject.exists()) daiApplyElevations(mappedObject, mappedObject.scalars->mapped);
    return !error;
}

/*
 * Writes and reads the chemical reaction package as text in two forms, one for MT3D and one for
 * RT3D, sized by the layers of the current grid. The exports take their values from mtChemical or
 * mtrtChemical, creating the package first if there is none. The imports fill those same globals
 * in place and, when a read fails, free them and initialize them again. Header fields decide which
 * arrays follow, so a writer and its reader must test the same conditions in the same order. The
 * RT3D form also works on the species tolerances, the parameter list and the parameter values kept
 * in the grid cells.
 */
#include "work/models/mt3d/files/rct_files.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "data/models/modflow/cell_data.h"
#include "work/models/modflow/files/package_lines.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "work/models/mt3d/files/package_text.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/species.h"
#include "foundation/messages.h"

namespace {

// Zero when the grid has no cell array, whatever dimensions are reported, so callers need one
// test, nk < 1, before sizing anything by layer.
int layerCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return gd3DGrid.cells ? nk : 0;
}

// The product is formed in long long so that the multiplication itself cannot overflow an int; the
// result is then narrowed and has to fit one. A grid of 100 by 50 by 4 gives 20000.
int cellCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return 0;
    return static_cast<int>(static_cast<long long>(ni) * nj * nk);
}

// Returns false so that a caller can report and leave in one statement, as openFailed does.
bool noGrid() {
    gnMessage(mkStop, "The chemical reaction package needs a 3D grid.");
    return false;
}

bool openFailed(const char* path) {
    gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
    return false;
}

// ISOTHM: 0 without sorption, else the isotherm type plus 1.
int isothmOf(BYTE sorption, int type) { return sorption ? type + 1 : 0; }

// The first n values of a per-layer vector, zeros where it is short.
std::vector<double> perLayer(const std::vector<double>& from, int n) {
    // The result has exactly n entries: with n = 3, a vector holding just 1.5 gives 1.5, 0, 0, and
    // entries past n are dropped. The array writers can then read nk values from data() without a
    // length check.
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);
    for (std::size_t k = 0; k < out.size() && k < from.size(); ++k) out[k] = from[k];
    return out;
}

// A layer matrix of the grid's shape that frees itself.
struct ScratchLayer {
    ArrayControl ac;
    // The matrix can be null when memory runs out; the constructor does not report it, so the user
    // of the object tests ac.values first.
    ScratchLayer() {
        mtSetArrayControlDefaults(&ac, kRealArray);
        ac.values = mfNewLayerMatrix(0.0);
    }
    ~ScratchLayer() { mfFreeArrayValues(&ac); }
    // The object owns its matrix, and a copy would free the same one a second time.
    ScratchLayer(const ScratchLayer&) = delete;
    ScratchLayer& operator=(const ScratchLayer&) = delete;
};

}  // namespace

// ---- The MT3D form --------------------------------------------------------------------------

bool mtExportChemical(const char* path) {
    const int nk = layerCount();
    if (nk < 1) return noGrid();
    if (!mtChemical && !mtInitializeChemical()) return false;
    const ChemicalReactionPackage& c = *mtChemical;
    // The lambda returns false at the first short write, which tells mtiWritePackageFile that the
    // text is not whole.
    return mtiWritePackageFile(path, "mtExportChemical", [&](std::FILE* f) {
        std::string out;
        // The header is four integers of 10 columns each: ISOTHM, IREACT, IRCTOP and IGETSC.
        // readChemical takes them back by column, so the widths and the order are fixed.
        const int isothm = isothmOf(c.sorption, c.sorptionType);
        mtiAppendInt10(out, isothm);
        mtiAppendInt10(out, c.reaction ? 1 : 0);
        mtiAppendInt10(out, c.irctop);
        mtiAppendInt10(out, c.igetsc);
        out += '\n';
        if (!mtiPut(f, out)) return false;
        // Collects the arrays in the order readChemical expects them. With ISOTHM 5, IGETSC 1 and
        // reactions on, that is rhob, prsity2, srconc, sp1, sp2, rc1, rc2; with sorption off and
        // IGETSC 0, rc1 and rc2 alone remain. A change to one of these conditions has to be made
        // in the reader too.
        std::vector<const std::vector<double>*> arrays;
        if (c.sorption) arrays.push_back(&c.rhob);
        if (isothm == 5 || isothm == 6) arrays.push_back(&c.prsity2);
        if (c.igetsc > 0) arrays.push_back(&c.srconc);
        if (c.sorption) arrays.insert(arrays.end(), {&c.sp1, &c.sp2});
        if (c.reaction) arrays.insert(arrays.end(), {&c.rc1, &c.rc2});
        for (const std::vector<double>* a : arrays) {
            const std::vector<double> values = perLayer(*a, nk);
            // Below 2, a quantity is one array with a value for each layer. From 2 up it becomes
            // nk records, each with 0 in the first 10 columns and the layer's value in the next
            // 10.
            if (c.irctop < 2) {
                if (!mtiWrite1DRealArray(f, values.data(), nk)) return false;
                continue;
            }
            // A layer array per layer, each the layer's one value.
            std::string layers;
            for (double v : values) {
                mtiAppendInt10(layers, 0);
                mtiAppendReal10(layers, v);
                layers += '\n';
            }
            if (!mtiPut(f, layers)) return false;
        }
        return true;
    });
}

namespace {

// One quantity of every layer. With IRCTOP 2 or more the file holds a
// layer array per layer; a layer's value is taken only when the array is
// one value throughout, since the package keeps one per layer.
bool readLayerQuantity(MfPackageLines& in, int irctop, const char* name, std::vector<double>* values, int nk) {
    // Starts from nk zeros, so values from an earlier import cannot remain in the vector and the
    // indexing below stays in range.
    values->assign(static_cast<std::size_t>(nk), 0.0);
    if (irctop < 2)
        return mtiRead1DRealArray(in.path(), in.file(), values->data(), nk, in.counter(), mtuReaction) != 0;
    int ni = 0, nj = 0, nk3 = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk3);
    for (int k = 0; k < nk; ++k) {
        // A new scratch layer for each pass keeps the multiplier and values of one layer from
        // carrying over into the next.
        ScratchLayer layer;
        if (!layer.ac.values) {
            gnOutOfMemory("mtImportChemical");
            return false;
        }
        if (!mtiRead2DRealArray(in.path(), in.file(), &layer.ac, -1, k + 1, -1, in.counter(), mtuReaction))
            return false;
        // Constancy is tested on the raw matrix. The multiplier applies to the whole layer, so it
        // can wait until the single value is taken: a layer of 0.5 with multiplier 2 is stored as
        // 1.0.
        if (!mfIs2DArrayConstant(layer.ac.values, ni, nj))
            return in.failLine((std::string("Failed reading ") + name + ": values that vary within a layer are not read.")
                                   .c_str());
        (*values)[static_cast<std::size_t>(k)] = layer.ac.values[0][0] * layer.ac.cnstnt;
    }
    return true;
}

bool readChemical(MfPackageLines& in, ChemicalReactionPackage& c, int nk) {
    std::string text;
    std::int32_t isothm = 0, ireact = 0, irctop = 0, igetsc = 0;
    if (!in.next(&text)) return in.failEnd("Cannot read line containing isothm, ireact.");
    // Each call takes the next 10 columns off the front of text, so the calls must stay in column
    // order. The range check comes before isothm is used to choose arrays.
    if (!mfGetFixedFieldInt(text, 10, &isothm) || isothm < 0 || isothm > 6) return in.failLine("Failed reading isothm.");
    if (!mfGetFixedFieldInt(text, 10, &ireact)) return in.failLine("Failed reading ireact.");
    // Older files stop after IREACT or put a remark there: the one-array
    // form without starting sorbed concentrations.
    if (!mfGetFixedFieldInt(text, 10, &irctop)) irctop = 0;
    else if (!mfGetFixedFieldInt(text, 10, &igetsc)) igetsc = 0;
    // Undoes isothmOf: ISOTHM 5 is stored as type 4 and written as 5 again. ISOTHM 0 stores type
    // -1, which isothmOf ignores because the sorption flag is then off.
    c.sorption = isothm != 0;
    c.sorptionType = isothm - 1;
    c.reaction = ireact != 0;
    c.irctop = irctop;
    c.igetsc = igetsc;
    // The tests use the ISOTHM number from the file, not the stored type, which is one lower.
    if (c.sorption && !readLayerQuantity(in, irctop, "rhob", &c.rhob, nk)) return false;
    if ((isothm == 5 || isothm == 6) && !readLayerQuantity(in, irctop, "prsity2", &c.prsity2, nk)) return false;
    if (igetsc > 0 && !readLayerQuantity(in, irctop, "srconc", &c.srconc, nk)) return false;
    if (c.sorption) {
        if (!readLayerQuantity(in, irctop, "sp1", &c.sp1, nk)) return false;
        if (!readLayerQuantity(in, irctop, "sp2", &c.sp2, nk)) return false;
    }
    if (c.reaction) {
        if (!readLayerQuantity(in, irctop, "rc1", &c.rc1, nk)) return false;
        if (!readLayerQuantity(in, irctop, "rc2", &c.rc2, nk)) return false;
    }
    return true;
}

}  // namespace

bool mtImportChemical(const char* path) {
    if (!path) return false;
    const int nk = layerCount();
    if (nk < 1) return noGrid();
    bool ok = false;
    try {
        // Opening comes before any change to the package, so a path that cannot be opened leaves
        // the current data as it was.
        MfPackageLines in(path, "mtImportChemical");
        if (!in.open()) return openFailed(path);
        if (!mtChemical && !mtInitializeChemical()) return false;
        // Gives the vectors nk entries even where the header switches an array off, such as srconc
        // with IGETSC 0. Resizing keeps values already there, so a skipped array holds its earlier
        // numbers, with zeros for added layers.
        for (std::vector<double>* v : {&mtChemical->rhob, &mtChemical->sp1, &mtChemical->sp2, &mtChemical->rc1,
                                       &mtChemical->rc2, &mtChemical->prsity2, &mtChemical->srconc})
            v->resize(static_cast<std::size_t>(nk), 0.0);
        ok = readChemical(in, *mtChemical, nk);
        // The package stops counting as default once the whole file has been read, not before.
        if (ok) mtChemical->isDefault = 0;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtImportChemical");
        ok = false;
    }
    if (!ok) {
        // Reading writes straight into the package, so after a failure it may hold a mix of old
        // and new arrays. Starting again from a fresh package removes that mix.
        mtFreeChemical();
        mtInitializeChemical();
    }
    return ok;
}

// ---- The RT3D form --------------------------------------------------------------------------

namespace {

// For these codes each parameter's own spatiallyVariable mark decides whether it is a constant or
// a set of layer arrays. For other codes mtAllParametersVariable decides for the whole list at
// once.
bool builtInCountsByMark(int code) { return code == 0 || code == 10 || code == 11; }

// Sixteen significant digits in exponent form, so 0.1 becomes 1.000000000000000e-01. The width is
// not fixed, which is why the reader takes these values as tokens and not by column.
void appendE(std::string& out, double v) {
    char field[64];
    std::snprintf(field, sizeof field, "%1.15e", v);
    out += field;
}

// Every cell's parameter values, one per parameter of the list: all new
// zeros when fresh, else only where a cell has none yet. False after a Stop
// when a cell has no transport values, or after the out-of-memory report.
bool cellParameterValues(bool fresh, const char* owner) {
    // The first pass checks the cells before the second changes one, so a cell without transport
    // values leaves the others untouched. Null cells are skipped in both passes.
    const int cells = cellCount();
    for (int n = 0; n < cells; ++n) {
        const GridCell* c = gd3DGrid.cells[n];
        if (c && (!c->modelData || !c->modelData->transportValues)) {
            gnMessage(mkStop, "The transport model has no cell values for the reaction parameter arrays.");
            return false;
        }
    }
    // The arrays are as long as the parameter list is now, so the list must be complete before
    // this call. The count is at least 1 because calloc of zero bytes may return null, which would
    // be taken for lack of memory.
    const std::size_t count = static_cast<std::size_t>(mtParameters && mtParameters->count > 0 ? mtParameters->count : 1);
    for (int n = 0; n < cells; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        if (!c) continue;
        TransportCellData* t = c->modelData->transportValues;
        if (!fresh && t->reactionParameterValues) continue;
        auto* made = static_cast<double*>(std::calloc(count, sizeof(double)));
        if (!made) {
            gnOutOfMemory(owner);
            return false;
        }
        // The old array is freed after the new one exists, so running out of memory leaves this
        // cell with its old values. The arrays belong to the cell and are handled with calloc and
        // free.
        std::free(t->reactionParameterValues);
        t->reactionParameterValues = made;
    }
    return true;
}

// A parameter's layer array for writing: its own record, or a default one
// when it has none for the layer (the values then come from the cells).
bool writeParameterLayers(std::FILE* f, ReactionParameter* p, int nk) {
    // Layers count from 1 for the array writer and from 0 in the vector. With nk = 3 and two
    // records, layers 1 and 2 use their own and layer 3 uses the spare.
    for (int k = 1; k <= nk; ++k) {
        ArrayControl spare;
        ArrayControl* ac = static_cast<std::size_t>(k) <= p->layers.size() ? &p->layers[static_cast<std::size_t>(k - 1)]
                                                                             : mtSetArrayControlDefaults(&spare, kRealArray);
        if (!mtiWrite2DRealArray(f, ac, mtvReactionParameter, k, p->id)) return false;
    }
    return true;
}

}  // namespace

bool mtExportRT3DChemical(const char* path) {
    const int nk = layerCount();
    if (nk < 1) return noGrid();
    if (!mtrtChemical && !mtrtInitializeChemical()) return false;
    const RT3DReactionPackage& r = *mtrtChemical;
    // With the reaction switch of the transport model off, the file is written with code 0,
    // whatever reaction type is selected.
    const int code = mtTrnop.reaction ? mtRT3DReactionType : 0;
    // Derived from the code and not from solverOn: codes 0, 1 and 2 give 0, others give 1. The
    // same value decides below whether the tolerance lines are written, so header and body agree.
    const int isolve = code != 0 && code != 1 && code != 2 ? 1 : 0;
    // The counts say what the body holds: a built-in reaction writes its
    // parameters all one way.
    int constants = 0, variables = 0;
    std::vector<ReactionParameter*> params;
    for (ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next) params.push_back(p);
    // With three parameters, one of them marked variable, code 10 gives 2 constants and 1
    // variable. Code 3 gives 0 and 3 when mtAllParametersVariable is set, else 3 and 0, and the
    // marks play no part.
    if (builtInCountsByMark(code)) {
        for (const ReactionParameter* p : params) ++(p->spatiallyVariable ? variables : constants);
    } else if (mtAllParametersVariable) {
        variables = static_cast<int>(params.size());
    } else {
        constants = static_cast<int>(params.size());
    }
    const int m = mtCountMobileSpecies();
    // Cells not given values yet hold zeros.
    if (variables > 0 && !cellParameterValues(false, "mtExportRT3DChemical")) return false;
    return mtiWritePackageFile(path, "mtExportRT3DChemical", [&](std::FILE* f) {
        std::string out;
        char line[96];
        std::snprintf(line, sizeof line, "%10d%10d%10d%10d%10d\n", isothmOf(r.sorption, r.sorptionType), code,
                      constants, variables, isolve);
        if (!mtiPut(f, line)) return false;
        // Bulk density is written even without sorption, unlike in the MT3D form, and
        // Rt3dReader::sorption reads it before it looks at the flag.
        std::vector<double> values = perLayer(r.bulkDensity, nk);
        if (!mtiWrite1DRealArray(f, values.data(), nk)) return false;
        if (r.sorption) {
            // The tables are indexed by layer and then species, while the file has one layer array
            // per species, so the values are regrouped here. Two mobile species and three layers
            // give four arrays of three values, both species of sorption1 first. Missing entries
            // are written as 0.
            for (const std::vector<std::vector<double>>* table : {&r.sorption1, &r.sorption2})
                for (int s = 0; s < m; ++s) {
                    for (int k = 0; k < nk; ++k) {
                        const std::size_t kk = static_cast<std::size_t>(k), ss = static_cast<std::size_t>(s);
                        values[kk] = kk < table->size() && ss < (*table)[kk].size() ? (*table)[kk][ss] : 0.0;
                    }
                    if (!mtiWrite1DRealArray(f, values.data(), nk)) return false;
                }
        }
        // These lines carry no species name; the reader matches them to species by list position.
        // The text waits in out and goes to the file together with any constants that follow.
        if (isolve) {
            for (const Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next) {
                appendE(out, s->atol);
                out += ' ';
                appendE(out, s->rtol);
                out += '\n';
            }
        }
        auto constant = [&](const ReactionParameter* p) {
            appendE(out, p->constantValue);
            out += '\n';
        };
        if (!builtInCountsByMark(code)) {
            if (!variables)
                for (const ReactionParameter* p : params) constant(p);
            // The buffered text must reach the file before writeParameterLayers, which writes to
            // the file directly; otherwise tolerances and constants would land after the arrays.
            if (!mtiPut(f, out)) return false;
            if (variables)
                for (ReactionParameter* p : params)
                    if (!writeParameterLayers(f, p, nk)) return false;
            return true;
        }
        // Constants come first and layer arrays second, wherever the parameters stand in the list.
        // The reader therefore makes two passes over its list as well.
        if (constants > 0)
            for (const ReactionParameter* p : params)
                if (!p->spatiallyVariable) constant(p);
        if (!mtiPut(f, out)) return false;
        if (variables > 0)
            for (ReactionParameter* p : params)
                if (p->spatiallyVariable && !writeParameterLayers(f, p, nk)) return false;
        return true;
    });
}

namespace {

// Reads one RT3D file from start to end. Each step consumes its part of the file and leaves flags
// and counts for later steps, so an object serves for a single run. The line reader and the
// package are borrowed and must outlive it.
class Rt3dReader {
public:
    Rt3dReader(MfPackageLines& in, RT3DReactionPackage& r, int nk, bool take) : in_(in), r_(r), nk_(nk), take_(take) {}
    bool run();

private:
    bool header();
    bool sorption();
    bool tolerances();
    bool parameters();
    bool variableArrays();

    MfPackageLines& in_;
    RT3DReactionPackage& r_;
    int nk_;
    bool take_;
    std::string text_;
    std::int32_t constants_ = 0, variables_ = 0;
};

bool Rt3dReader::header() {
    std::int32_t isothm = 0, code = 0, isolve = 0;
    if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing isothm, ireact.");
    if (!mfGetFixedFieldInt(text_, 10, &isothm) || isothm < 0 || isothm > 3) return in_.failLine("Failed reading isothm.");
    r_.sorption = isothm != 0;
    r_.sorptionType = isothm != 0 ? isothm - 1 : 0;
    if (!mfGetFixedFieldInt(text_, 10, &code)) return in_.failLine("Failed reading ireact.");
    // When the caller takes the reaction from the file, the global type is replaced; otherwise a
    // different code ends the read before any parameter is touched.
    if (take_) {
        mtRT3DReactionType = code;
    } else if (code != mtRT3DReactionType) {
        return in_.failLine("This file reaction type does not match the reaction currently defined in RT3D packages "
                            "dialog.");
    }
    if (!mfGetFixedFieldInt(text_, 10, &constants_) || constants_ < 0)
        return in_.failLine("Failed reading number of reaction parameters.");
    if (!mfGetFixedFieldInt(text_, 10, &variables_) || variables_ < 0)
        return in_.failLine("Failed reading reaction parameters.");
    // Every parameter takes a line of the file at least: larger counts
    // cannot be right and would only make parameters for nothing.
    const long size = daGetFileSize(in_.file());
    // Added in long long so that two large counts cannot overflow, and a negative size counts as
    // 0. In a file of 100 bytes, counts of 60 and 50 are refused because 110 is more than 100,
    // with the second message since 60 alone would fit.
    if (static_cast<long long>(constants_) + variables_ > (size > 0 ? size : 0))
        return in_.failLine(constants_ > size ? "Failed reading number of reaction parameters."
                                              : "Failed reading reaction parameters.");
    if (!mfGetFixedFieldInt(text_, 10, &isolve)) return in_.failLine("Failed reading reaction parameters.");
    r_.solverOn = isolve != 0;
    return true;
}

bool Rt3dReader::sorption() {
    r_.bulkDensity.assign(static_cast<std::size_t>(nk_), 0.0);
    if (!mtiRead1DRealArray(in_.path(), in_.file(), r_.bulkDensity.data(), nk_, in_.counter(), mtuReaction)) return false;
    if (!r_.sorption) return true;
    const int m = mtCountMobileSpecies();
    std::vector<double> values(static_cast<std::size_t>(nk_), 0.0);
    for (std::vector<std::vector<double>>* table : {&r_.sorption1, &r_.sorption2}) {
        // Rows are given at least one entry, even with no mobile species. Sizing comes before the
        // loop because the values are stored by index.
        table->resize(static_cast<std::size_t>(nk_));
        for (std::vector<double>& row : *table) row.resize(static_cast<std::size_t>(m > 0 ? m : 1), 0.0);
        for (int s = 0; s < m; ++s) {
            if (!mtiRead1DRealArray(in_.path(), in_.file(), values.data(), nk_, in_.counter(), mtuReaction)) return false;
            for (int k = 0; k < nk_; ++k)
                (*table)[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] = values[static_cast<std::size_t>(k)];
        }
    }
    return true;
}

bool Rt3dReader::tolerances() {
    if (!r_.solverOn) return true;
    for (Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next) {
        if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing isolver.");
        const char* cursor = text_.c_str();
        // Both numbers are parsed into locals first, so a line with one number does not change
        // half of a species' pair.
        double atol = 0.0, rtol = 0.0;
        if (!daGetDoubleToken(cursor, &atol) || !daGetDoubleToken(cursor, &rtol))
            return in_.failEnd("Cannot read line containing isolver.");
        s->atol = atol;
        s->rtol = rtol;
    }
    return true;
}

bool Rt3dReader::parameters() {
    const int code = mtRT3DReactionType;
    // The list is renewed before parameters are added, so the entries made here do not join those
    // of an earlier reaction.
    mtRenewParameterList();
    if (!mtParameters) return false;
    // Mixed counts, or code 10, build the list from the counts, variable parameters first. With 2
    // constants and 1 variable, "new parameter 0" is variable and 1 and 2 are constant. In other
    // cases the list comes from the defaults for the code.
    if ((constants_ > 0 && variables_ > 0) || code == 10) {
        for (int n = 0; n < variables_ + constants_; ++n) {
            ReactionParameter* p = mtNewParameter(mtParameters);
            if (!p) return false;
            p->name = "new parameter " + std::to_string(n);
            p->spatiallyVariable = n < variables_ ? 1 : 0;
        }
    } else {
        mtAddDefaultParameters(code);
    }
    if (constants_ > 0) {
        for (ReactionParameter* p = mtParameters->head; p; p = p->next) {
            // Variable parameters have no line in this part of the file; taking one for them would
            // shift the values that follow.
            if (p->spatiallyVariable) continue;
            if (!in_.next(&text_)) return in_.failEnd("Cannot read line containing a reaction parameter value.");
            const char* cursor = text_.c_str();
            if (!daGetDoubleToken(cursor, &p->constantValue))
                return in_.failEnd("Cannot read line containing a reaction parameter value.");
        }
    } else {
        // A file that counts no constants marks the whole list as variable, both in the global
        // flag and on each parameter, since the writer consults one or the other depending on the
        // code.
        mtAllParametersVariable = 1;
        for (ReactionParameter* p = mtParameters->head; p; p = p->next) p->spatiallyVariable = 1;
    }
    return true;
}

bool Rt3dReader::variableArrays() {
    if (variables_ <= 0) return true;
    // Each variable parameter needs one record per layer before the reading loop below indexes
    // them by k - 1.
    for (ReactionParameter* p = mtParameters->head; p; p = p->next)
        if (p->spatiallyVariable && p->layers.size() != static_cast<std::size_t>(nk_) &&
            !mtInitializeArrayControl(&p->layers, nk_, kRealArray))
            return false;
    // Fresh arrays are needed because those in the cells were sized for an earlier list. This must
    // follow parameters(), which settles the count, and come before the layer arrays are read.
    if (!cellParameterValues(true, "mtImportRT3DChemical")) return false;
    for (ReactionParameter* p = mtParameters->head; p; p = p->next) {
        if (!p->spatiallyVariable) continue;
        for (int k = 1; k <= nk_; ++k)
            if (!mtiRead2DRealArray(in_.path(), in_.file(), &p->layers[static_cast<std::size_t>(k - 1)],
                                    mtvReactionParameter, k, p->id, in_.counter(), mtuRt3dParameters))
                return false;
    }
    return true;
}

// The chain follows the order of the file and stops at the first step that fails, so later steps
// can rely on the header and the parameter list.
bool Rt3dReader::run() { return header() && sorption() && tolerances() && parameters() && variableArrays(); }

}  // namespace

bool mtImportRT3DChemical(const char* path, bool takeReaction) {
    if (!path) return false;
    const int nk = layerCount();
    if (nk < 1) return noGrid();
    bool ok = false;
    try {
        MfPackageLines in(path, "mtImportRT3DChemical");
        if (!in.open()) return openFailed(path);
        if (!mtrtChemical && !mtrtInitializeChemical()) return false;
        Rt3dReader reader(in, *mtrtChemical, nk, takeReaction);
        ok = reader.run();
        if (ok) mtrtChemical->isDefault = 0;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtImportRT3DChemical");
        ok = false;
    }
    // Failures after reading has begun end here, including lack of memory; the returns above for a
    // failed open or initialization skip it.
    if (!ok) {
        mtrtFreeChemical();
        mtrtInitializeChemical();
    }
    return ok;
}

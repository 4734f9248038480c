// The species and reaction-parameter lists: free ids, look-up by id, the
// default members of every reaction type, the per-species arrays, and the
// names the list boxes show.
#include <string>
#include <vector>

#include "data/models/modflow/cell_data.h"
#include "transport_fixture.h"

namespace species_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Joins the list in its order and marks each immobile species with a trailing star, so one vector
// comparison checks names, order and mobility together. A species with mobile 0 named "Solid conc"
// comes out as "Solid conc*".
std::vector<std::string> speciesNames() {
    std::vector<std::string> out;
    for (const Species* s = mtSpecies->head; s; s = s->next) out.push_back(s->name + (s->mobile ? "" : "*"));
    return out;
}

}  // namespace

// Runs the same steps on the species list and then on the parameter list. The members are
// renumbered after creation to leave a gap, because the ids handed out on their own would have
// none.
TEST_F(TransportTest, NewMembersTakeTheLowestFreeId) {
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        auto add = [&](int id) {
            if (kind == 0)
                mtNewSpecies(mtSpecies)->id = id;
            else
                mtNewParameter(mtParameters)->id = id;
        };
        auto next = [&] { return kind == 0 ? mtNewSpecies(mtSpecies)->id : mtNewParameter(mtParameters)->id; };
        add(1), add(2), add(4);
        // With 1, 2 and 4 taken, the gap at 3 is filled first. With 1 to 4 taken, the next id is
        // 5.
        EXPECT_EQ(next(), 3);
        EXPECT_EQ(next(), 5);
    }
    // The list now holds the ids 1, 2, 4, 3, 5 in the order of creation. None had its mobile flag
    // set here, so a new species starts mobile.
    EXPECT_EQ(mtSpecies->count, 5);
    EXPECT_EQ(mtSpecies->mobileCount, 5);
    Species* second = mtSpecies->head->next;
    mtDeleteSpecies(mtSpecies, &second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(mtSpecies->count, 4);
    // The stored mobileCount does not follow a deletion. It stays at 5 until mtCountMobileSpecies
    // counts the list again and gives 4, so code that deletes must recount before relying on it.
    EXPECT_EQ(mtSpecies->mobileCount, 5);
    EXPECT_EQ(mtCountMobileSpecies(), 4);
    EXPECT_EQ(mtiGetFreeSpeciesId(mtSpecies), 2);
}

TEST_F(TransportTest, LookUpByIdFindsOrAppends) {
    mtNewSpecies(mtSpecies);
    // Starts as the opposite of what the first look-up must report, so a call that left the flag
    // alone would fail.
    bool created = true;
    EXPECT_EQ(mtGetSpeciesById(1, &created), mtSpecies->head);
    EXPECT_FALSE(created);
    // An id that is not in the list is appended under exactly that id, not under the lowest free
    // one, which would be 2 here.
    Species* seven = mtGetSpeciesById(7, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(seven->id, 7);
    EXPECT_EQ(seven->name, "new species");
    // Id 0 gets a name of its own, "species0", while other new ids get the general one. The
    // parameter list follows the same rule.
    EXPECT_EQ(mtGetSpeciesById(0, &created)->name, "species0");
    EXPECT_EQ(mtSpecies->count, 3);
    ReactionParameter* p = mtGetParameterById(0, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(p->name, "parameter0");
    EXPECT_EQ(mtGetParameterById(4, &created)->name, "new parameter");
}

TEST_F(TransportTest, EveryReactionTypeAddsItsSpeciesAndParameters) {
    struct Case {
        int type;
        const char* name;
        // Expected names in list order, in the form speciesNames gives, so a star means immobile.
        std::vector<std::string> species;
        int parameters;
        const char* firstParameter;
        double firstValue;
    };
    const std::vector<std::string> acceptors{"BTEX", "Oxygen", "Nitrate", "Iron(Fe2+)", "Sulfate", "Methane"};
    const Case cases[] = {
        {0, "No reaction (tracer transport)", {}, 0, "", 0},
        {1, "Inst. Aerobic Deg. of BTEX", {"BTEX", "Oxygen"}, 1, "F1", 3.08},
        {2, "Inst. Deg. of BTEX w/ MEA", acceptors, 7, "Fe2+", 0},
        {3, "Kinetic-Limited Deg. of BTEX w/ MEA", acceptors, 21, "Max_Fe2+", 0},
        {4, "Rate-Limited Sorption Reactions", {"Aqueous conc", "Solid conc*"}, 0, "", 0},
        {5, "Double Monod Model",
         {"Electron Donor", "Electron Acceptor", "Aqueous-phase bacteria", "Soil-phase bacteria*"}, 8, "umax", 0.1},
        {6, "Sequential Decay Reactions", {"PCE", "TCE", "DCE", "VC"}, 7, "Kpce", 0.002},
        {7, "Anaerobic/Aerobic PCE/TCE Dechlorination", {"PCE", "TCE", "DCE", "VC", "Oxygen"}, 8, "Kpce", 0.002},
        {8, "BTEX and PCE Dechlorination Model",
         {"BTEX", "Oxygen", "Nitrate", "Iron(Fe2+)", "Sulfate", "Methane", "PCE", "TCE", "DCE", "VC", "Ethene"}, 13,
         "Max_Fe2+", 0},
        {9, "Rate-Limited NAPL Dissolution Model", {"Aqueous conc", "NAPL-phase conc*"}, 2, "Mass tran. coeff.", 0.005},
        {10, "User-defined Reaction", {}, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Both lists start afresh for each type, so the names and counts below belong to this type
        // alone.
        mtRenewSpeciesList();
        mtRenewParameterList();
        EXPECT_STREQ(mtReactionTypeName(c.type), c.name);
        mtAddDefaultSpecies(c.type);
        mtAddDefaultParameters(c.type);
        EXPECT_EQ(speciesNames(), c.species);
        // Stops the test on a wrong count, since the lines below read through the head of the
        // list.
        ASSERT_EQ(mtParameters->count, c.parameters);
        if (c.parameters == 0) continue;
        EXPECT_EQ(mtParameters->head->name, c.firstParameter);
        // Compared exactly: a value such as 0.1 or 0.002 that passed through a float on its way
        // would differ.
        EXPECT_EQ(mtParameters->head->constantValue, c.firstValue);
        EXPECT_FALSE(mtParameters->head->spatiallyVariable);
    }
    mtRenewParameterList();
    // The table checks just the first parameter of a type, so the second one of type 9 is looked
    // at here.
    mtAddDefaultParameters(9);
    EXPECT_EQ(mtParameters->head->next->name, "Linear part. coeff.");
    EXPECT_EQ(mtParameters->head->next->constantValue, 5.625e-4);
    // A number past the last type gives an empty string and not a null pointer, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(mtReactionTypeName(11), "");
}

TEST_F(TransportTest, SpeciesArraysHoldOneEntryEvenWithoutSpecies) {
    makeGrid(2);
    ASSERT_TRUE(mtInitializeCellData(12));
    ASSERT_TRUE(mtInitializeBasic());
    for (int species : {0, 3}) {
        SCOPED_TRACE(species);
        mtRenewSpeciesList();
        addSpecies(species, 0);
        // Marks the entry that exists before the arrays are sized again. In the round without
        // species, n - 1 is 0, so the check below reads this same entry and the 9.0 must have been
        // cleared.
        cellAt(5)->modelData->transportValues->startingConcentrations[0] = 9.0;
        mtAllocateSpeciesArrays();
        const std::size_t n = species < 1 ? 1u : static_cast<std::size_t>(species);
        for (const TransportBasicLayer& l : mtBasic->layers) EXPECT_EQ(l.sconc.size(), n);
        for (int c = 0; c < 12; ++c) ASSERT_NE(cellAt(c)->modelData->transportValues->startingConcentrations, nullptr);
        EXPECT_EQ(cellAt(5)->modelData->transportValues->startingConcentrations[n - 1], 0.0);
    }
    // Freeing takes the layer's address and drops both sides: the layer's own list and the arrays
    // of the cells in it.
    mtiFreeLayerStartingConcentrations(&mtBasic->layers[0]);
    EXPECT_TRUE(mtBasic->layers[0].sconc.empty());
    EXPECT_EQ(cellAt(0)->modelData->transportValues->startingConcentrations, nullptr);
}

TEST_F(TransportTest, ListBoxNamesOfSpeciesAndParameters) {
    mtNewSpecies(mtSpecies)->name = "A";
    Species* b = mtNewSpecies(mtSpecies);
    b->name = "B";
    b->mobile = 0;
    // The second argument decides whether immobile species are listed. Dialog 281 also marks the
    // mobile ones.
    EXPECT_EQ(mtSpeciesListNames(0, true), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(mtSpeciesListNames(0, false), (std::vector<std::string>{"A"}));
    EXPECT_EQ(mtSpeciesListNames(281, true), (std::vector<std::string>{"A (mobile)", "B"}));

    for (const char* name : {"p1", "p2", "p3"}) mtNewParameter(mtParameters)->name = name;
    mtParameters->head->next->spatiallyVariable = 1;
    mtParameters->head->next->next->spatiallyVariable = 1;
    struct Case {
        int type, dialog;
        std::vector<std::string> names;
    };
    // Dialog 180 lists the spatially variable parameters and leaves p1 out, adding "(variable)"
    // for type 10 but not for 0 or 1. Dialog 281 lists all three, adding it for type 0 but not for
    // 5.
    const Case cases[] = {
        {1, 180, {"p2", "p3"}},
        {10, 180, {"p2 (variable)", "p3 (variable)"}},
        {0, 180, {"p2", "p3"}},
        {0, 281, {"p1", "p2 (variable)", "p3 (variable)"}},
        {5, 281, {"p1", "p2", "p3"}},
    };
    for (const Case& c : cases) {
        mtRT3DReactionType = c.type;
        EXPECT_EQ(mtParameterListNames(c.dialog), c.names) << c.type << " " << c.dialog;
    }
}

TEST_F(TransportTest, ParameterValuesAreFoundByListPosition) {
    for (int id : {1, 3, 4}) mtNewParameter(mtParameters)->id = id;
    EXPECT_EQ(mtParameterPosition(1), 0);
    EXPECT_EQ(mtParameterPosition(3), 1);
    EXPECT_EQ(mtParameterPosition(4), 2);
    // An id that is not in the list gives -1, so callers must test before using the result as an
    // index.
    EXPECT_EQ(mtParameterPosition(2), -1);
}

TEST_F(TransportTest, ParameterArraysReachTheCellsByPositionWhateverTheIds) {
    makeGrid(1);
    ASSERT_TRUE(mtInitializeCellData(6));
    // The gap in the ids keeps id and position apart: id 4 sits at position 2, where an index of
    // id - 1 would give 3.
    for (int id : {1, 3, 4}) {
        ReactionParameter* p = mtNewParameter(mtParameters);
        p->id = id;
        ASSERT_TRUE(mtInitializeArrayControl(&p->layers, 1, kRealArray));
    }
    // Layers count from 1 in the call and from 0 in the parameter's own vector.
    ArrayControl* four = mfiLayerArrayControl(36, 1, 4);
    ASSERT_EQ(four, &mtParameters->head->next->next->layers[0]);
    four->values = mfNewLayerMatrix(2.5);
    mfiLayerValuesToCellData(36, 4);
    // The values move to the cells: the layer's matrix is gone once they are written.
    EXPECT_FALSE(four->values);
    const double* values = cellAt(5)->modelData->transportValues->reactionParameterValues;
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[2], 2.5);
    EXPECT_EQ(values[0], 0.0);
    ArrayControl read;
    ASSERT_EQ(mfFillArrayFromCellData(&read, 36, 1, 4), 1);
    double v = 0.0;
    // Column 3, row 2, counted from 1, is the last cell of the layer, the cellAt(5) read above.
    EXPECT_TRUE(mfGetArrayValue(read, 3, 2, &v));
    EXPECT_EQ(v, 2.5);
    mfFreeArrayValues(&read);
    // No parameter has id 2 yet, so there is nothing to fill and the result is 0.
    EXPECT_EQ(mfFillArrayFromCellData(&read, 36, 1, 2), 0);
    // The cells' values follow the list as it grows and shrinks.
    ReactionParameter* added = mtNewParameter(mtParameters);
    // The new parameter takes the free id 2 but goes to the end of the list, so its value is entry
    // 3 and the 2.5 stays at entry 2.
    EXPECT_EQ(added->id, 2);
    // Read again after each change of the list, since the earlier pointer may belong to an array
    // that has been replaced.
    values = cellAt(5)->modelData->transportValues->reactionParameterValues;
    EXPECT_EQ(values[2], 2.5);
    EXPECT_EQ(values[3], 0.0);
    ReactionParameter* three = mtParameters->head->next;
    mtDeleteParameter(mtParameters, &three);
    values = cellAt(5)->modelData->transportValues->reactionParameterValues;
    // Deleting id 3 at position 1 moves id 4 from position 2 to 1, and its value must move along.
    EXPECT_EQ(values[1], 2.5);
    ASSERT_EQ(mfFillArrayFromCellData(&read, 36, 1, 4), 1);
    mfFreeArrayValues(&read);
}
}  // namespace species_test

/*
 * Writes and reads the FEMWATER boundary condition file and checks both directions on a small box
 * mesh. BCFile resets the model before a read but leaves the mesh and materials in place, so what
 * the cards say is attached to nodes, faces and materials that already exist, or to materials made
 * on the way. records() turns the resulting state into text, which lets a round trip be compared
 * as one string. Messages collected by the fixture show which cards were refused.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/datasets/material_property_flag.h"
#include "models/femwater/bc_world.h"
#include "work/models/femwater/files/bc_file.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "data/series/xy/xy_series.h"
#include "support/message_log.h"
#include "support/program_body.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int countOf(const std::string& text, const std::string& piece) {
    int n = 0;
    // The search resumes one character on, so two neighbouring lines are both counted when the
    // piece begins and ends with the line break that they share.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

TimeSeries* series(TimeSeriesList* list, const char* name, std::vector<std::pair<double, double>> points) {
    std::vector<double> x, y;
    for (auto [a, b] : points) x.push_back(a), y.push_back(b);
    return xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), name, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0.0,
                           0, 4, 4);
}

// Gives a condition as text: a dash for none, T with type, series name and points for a transient
// one, K with kind, type and value otherwise. A constant of 7.5 reads K0:0:7.5, which the Escape
// test compares literally.
std::string describe(const FemwaterBC* bc) {
    if (!bc) return "-";
    char text[128];
    if (bc->valueKind == fwBCTransient) {
        std::string s = "T" + std::to_string(bc->type) + ":" + (bc->series ? bc->series->name : "?") + "[";
        for (int i = 0; bc->series && i < bc->series->count; ++i)
            s += std::to_string(bc->series->x[i]) + "," + std::to_string(bc->series->y[i]) + ";";
        return s + "]";
    }
    // Seventeen significant digits tell any two different doubles apart.
    std::snprintf(text, sizeof text, "K%d:%d:%.17g", bc->valueKind, bc->type, bc->value);
    return text;
}

// Every condition, well and material value the file carries.
std::string records() {
    // The lines follow the order of the mesh, well and material lists, so a changed order counts
    // as a difference too. Nodes and faces without a condition are passed over.
    std::string out;
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
        if (b->headCondition || b->headConcentrationCondition)
            out += "N" + std::to_string(b->node->id) + " " + describe(b->headCondition) + " " +
                   describe(b->headConcentrationCondition) + "\n";
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->flowCondition || f->transportCondition)
            out += "F" + std::to_string(f->element->id) + "." + std::to_string(f->face) + " " +
                   describe(f->flowCondition) + " " + describe(f->transportCondition) + "\n";
    for (const FemwaterWell* w = fwWells; w; w = w->next)
        out += "W" + std::to_string(w->node->id) + " " + describe(w->flowRate) + " " + describe(w->concentration) + "\n";
    for (const Material* m = mlMaterialList->first; m; m = m->next) {
        char text[512];
        std::snprintf(text, sizeof text, "M%d %.9g %.9g %.9g %s\n", m->id, m->properties.kxx, m->properties.porosity,
                      m->properties.rateConstantAdsorbed,
                      m->moistureContentCurve ? m->moistureContentCurve->name : "-");
        out += text;
    }
    return out + fwBCTitles[0] + "|" + fwBCTitles[1] + "|" + fwBCTitles[2];
}

// Adds file helpers to the boundary condition world. at, quiet and said are public because the
// case lambdas call them on a BCFile from outside the class.
class BCFile : public FemwaterBCWorld {
public:
    using FemwaterBCWorld::at;
    bool quiet() const { return messages_.empty(); }
    bool said(const std::string& text) const {
        for (const std::string& t : messages_.texts())
            if (t == text) return true;
        return false;
    }

protected:
    std::string path(const char* name) { return scratch_.file(name); }

    // Starts from a reset model, so the series and wells found afterwards come from this file; the
    // mesh and the material list are not rebuilt here. Returns the reader's result, which the
    // tests expect to be 0 even when cards are refused.
    int read(const std::string& file) {
        fwDeleteModel();
        fwInitializeModel();
        std::FILE* f = std::fopen(file.c_str(), "rb");
        EXPECT_NE(f, nullptr);
        return fwReadFemwaterBCData(f, file.c_str());
    }
    int readText(const std::string& text) {
        const std::string p = path("in.3bc");
        // The temporary stream closes at the end of the statement, so the whole text is in the
        // file before the read opens it.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        return read(p);
    }
    std::string write(const char* name) {
        const std::string p = path(name);
        fwWriteFemwaterBCData(p.c_str());
        return slurp(p);
    }
};

}  // namespace

// Every kind of condition, shared and equal series, curves and constants:
// once the first write has been read, writing and reading again changes
// neither the bytes nor the records.
TEST_F(BCFile, RoundTripKeepsBytesAndRecords) {
    // Two cells each way give 27 nodes, 26 of them on the boundary and one inside, which takes the
    // well.
    box(2, 2, 2, 10.0, 123.456789);
    Material* used = mlMaterialList->first;
    used->properties.kxx = 1.25e-3;
    used->properties.rateConstantAdsorbed = 0.5;
    std::uint8_t created = 0;
    Material* unused = mlGetMaterialById(9, &created);
    unused->properties.kxx = 77.0;
    used->moistureContentCurve = series(fwMoistureContentCurves, "moisture", {{-10, 0.1}, {0, 0.35}});
    used->waterCapacityCurve = series(fwWaterCapacityCurves, "capacity", {{-10, 0.01}, {0, 0.02}});
    TimeSeries* head = series(fwHeadSeries, "tide", {{0, 1}, {5, 2}, {10, 1.5}});
    series(fwHeadSeries, "tide", {{0, 1}, {5, 2}, {10, 1.5}});  // an equal one, unused
    TimeSeries* rate = series(fwFlowRateSeries, "pump", {{0, -3}, {10, -4}});
    TimeSeries* flux = series(fwFluxSeries, "recharge", {{0, 0.001}, {10, 0.002}});
    TimeSeries* one = series(fwConcentrationSeries, "single", {{0, 42.0}});
    FemwaterModel.pondingDepth = 0.25;
    FemwaterModel.minPressureHead = -100.0;
    mlSetMaterialPropertyFlag(1);
    fwSetBCTitles("first title", "", "  third");

    std::vector<BoundaryNode*> nodes = boundaryNodes();
    ASSERT_EQ(nodes.size(), 26u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        BoundaryNode* b = nodes[i];
        switch (i % 4) {
            case 0: b->headCondition = constant(b->node->z), b->headCondition->valueKind = fwBCElevation; break;
            case 1: b->headCondition = constant(5.0); break;
            case 2: b->headCondition = transient(head); break;
            default: b->headConcentrationCondition = transient(one); break;
        }
    }
    nodes[1]->headConcentrationCondition = constant(5.0 + 1e-17);  // one series with the head of 5
    std::vector<BoundaryFace*> faces = boundaryFaces();
    faces[0]->flowCondition = constant(0.5, fwFaceVariable);
    faces[0]->transportCondition = constant(2.0, fwFaceVariable);
    faces[1]->flowCondition = transient(flux, fwFaceFlux);
    // -1e37 is the constant table's mark for an empty slot, yet here it is a real value that must
    // come back.
    faces[1]->transportCondition = constant(-1e37, fwFaceFlux);
    faces[2]->flowCondition = constant(0.5, fwFaceGradientFlux);
    faces[3]->transportCondition = transient(one, fwFaceGradientFlux);
    FemwaterWell* well = fwNewWell();
    well->node = at(1, 1, 1);
    well->flowRate = transient(rate);
    well->concentration = constant(3.0);

    const std::string first = write("a.3bc");
    // rfind with position 0 tests for a prefix. The third title is written with its own two blanks
    // after the two of the card, but reading drops leading blanks.
    EXPECT_EQ(first.rfind("3DFEMWBC\nT1  first title\nT2  \nT3    third\n", 0), 0u);
    EXPECT_NE(first.find("MP1  1\n"), std::string::npos);
    EXPECT_EQ(countOf(first, "MP2 "), 1) << "the unused material is not written";
    // After the write the material's porosity is 0.35, the highest value of its moisture curve; a
    // tolerance of 0.0 demands exactly that.
    EXPECT_NEAR(used->properties.porosity, 0.35, 0.0) << "porosity from the moisture curve";
    // Material 1, then its moisture, relative conductivity and water capacity series by number;
    // the 0 stands for the curve it lacks.
    EXPECT_NE(first.find("SP1   1   1   0   2\n"), std::string::npos) << first;
    // 5.0 and 5.0 + 1e-17 share one constant; -1e37 keeps a slot.
    EXPECT_NE(first.find("\n0.000 -1.00000000e+37\n"), std::string::npos);
    EXPECT_EQ(countOf(first, "\n0.000 5.00000000e+00\n"), 1);

    // Taken out of the list before the read, which would otherwise leave it there, so its absence
    // at the end shows that the file does not name it.
    mlDeleteMaterial(mlMaterialList, &unused);
    ASSERT_EQ(read(path("a.3bc")), 0);
    const std::string once = records();
    // The first write is not compared with later ones, since a read changes some forms: the blanks
    // before third are lost. From the second write on the text has to stay the same.
    const std::string second = write("b.3bc");
    ASSERT_EQ(read(path("b.3bc")), 0);
    EXPECT_EQ(records(), once);
    EXPECT_EQ(write("c.3bc"), second);

    // What the first read made of the model.
    EXPECT_EQ(std::string(fwBCTitles[2]), "third");
    EXPECT_EQ(mlMaterialPropertyFlag, 1);
    EXPECT_DOUBLE_EQ(FemwaterModel.pondingDepth, 0.25);
    for (std::size_t i = 0; i < nodes.size(); i += 4) {
        const FemwaterBC* h = nodes[i]->headCondition;
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->valueKind, fwBCElevation) << "node " << nodes[i]->node->id;
    }
    const FemwaterBC* single = nodes[3]->headConcentrationCondition;
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->valueKind, fwBCConstant) << "a one-point series reads back as a constant";
    EXPECT_EQ(single->value, 42.0);
    EXPECT_EQ(faces[1]->transportCondition->value, -1e37);
    EXPECT_EQ(faces[1]->flowCondition->type, fwFaceFlux);
    EXPECT_EQ(faces[2]->flowCondition->type, fwFaceGradientFlux);
    EXPECT_EQ(nodes[2]->headCondition->series, nodes[6]->headCondition->series) << "shared series stays shared";
    EXPECT_EQ(fwHeadSeries->count, 1);
    EXPECT_EQ(mlFindMaterialById(mlMaterialList, 9), nullptr) << "the unused material is not in the file";
    mlSetMaterialPropertyFlag(0);
}

// fwiFindOrAddConstant returns the number, counted from 1, of the first slot within 1e-16 of the
// value, or takes the next free slot for it.
TEST_F(BCFile, ConstantTableSharesCloseValuesAndGrows) {
    FwConstantTable t;
    EXPECT_EQ(fwiFindOrAddConstant(t, 1.0), 1);
    EXPECT_EQ(fwiFindOrAddConstant(t, 2.0), 2);
    EXPECT_EQ(fwiFindOrAddConstant(t, 1.0), 1);
    EXPECT_EQ(fwiFindOrAddConstant(t, 1e-17), 3);
    EXPECT_EQ(fwiFindOrAddConstant(t, 5e-17), 3) << "within 1e-16 of slot 3";
    // 1.5e-16 is 1.4e-16 away from the 1e-17 in slot 3, so it gets a slot. The 8e-17 tried next
    // lies 7e-17 from both slots 3 and 4, and the lower number is returned.
    EXPECT_EQ(fwiFindOrAddConstant(t, 1.5e-16), 4) << "beyond 1e-16 of slot 3";
    EXPECT_EQ(fwiFindOrAddConstant(t, 8e-17), 3) << "the first slot in table order wins";
    EXPECT_EQ(fwiFindOrAddConstant(t, -1e37), 5);
    // The slot holding -1e37 is not reused for 7.0, so the number of slots in use cannot be taken
    // from the first mark found.
    EXPECT_EQ(fwiFindOrAddConstant(t, 7.0), 6) << "the empty mark is a value like another";
    EXPECT_EQ(fwiFindOrAddConstant(t, -1e37), 5);
    const double nan = std::nan("");
    EXPECT_EQ(fwiFindOrAddConstant(t, nan), 7);
    EXPECT_EQ(fwiFindOrAddConstant(t, nan), 8) << "nothing is within 1e-16 of NaN";
    for (int i = 0; i < 200; ++i) fwiFindOrAddConstant(t, 1000.0 + i);
    EXPECT_EQ(t.slots.size(), 1000u);
    // 1150 was the 151st value of the loop and follows the 8 earlier slots, giving 159; growth has
    // kept the numbers.
    EXPECT_EQ(fwiFindOrAddConstant(t, 1000.0 + 150), 8 + 151);
}

// Reading a hand-made file into the 2 x 2 x 2 box; each case names what it
// shows.
TEST_F(BCFile, ReaderRules) {
    // The text is made when its case runs, and the check gets the fixture and the reader's result.
    struct Case {
        const char* name;
        std::function<std::string()> text;
        std::function<void(BCFile&, int result)> check;
    };
    // Node ids: (i, j, k) has id 1 + i + 3 j + 9 k; 14 is the inner node.
    const std::string series = "XY1 1 1 0 0 0 0 one\n0.0 7.5\nXY1 2 2 0 0 0 0 \"two points\"\n0 1\n10 2\n";
    const Case cases[] = {
        {"titles: missing ones empty, leading blanks gone, longer ones cut",
         [] { return "3DFEMWBC\nT2 \t  keep  this  \r\nT3 " + std::string(300, 'x') + "\nEND\n"; },
         [](BCFile&, int r) {
             EXPECT_EQ(r, 0);
             EXPECT_STREQ(fwBCTitles[0], "");
             EXPECT_STREQ(fwBCTitles[1], "keep  this  ");
             EXPECT_EQ(std::string(fwBCTitles[2]), std::string(255, 'x'));
         }},
        {"a constant head at the node's z is an elevation head",
         [&] { return series + "XY1 3 1 0 0 0 0 c\n0.000 1.33456789e+02\nDB1 5 3\nDB1 1 3\n"; },
         [](BCFile& t, int) {
             EXPECT_EQ(t.at(1, 1, 0)->boundaryNode->headCondition->valueKind, fwBCConstant);
             const FemwaterBC* h = t.at(0, 0, 0)->boundaryNode->headCondition;
             EXPECT_EQ(h->valueKind, fwBCConstant);
             EXPECT_EQ(h->value, 133.456789);
         }},
        {"PS1 and PS2 make one well; a later PS1 wins",
         [&] { return series + "PS1 14 2\nPS2 14 1\nPS1 14 1\nPS2 3 0\n"; },
         [](BCFile& t, int) {
             ASSERT_NE(fwWells, nullptr);
             int count = 0;
             for (FemwaterWell* w = fwWells; w; w = w->next) ++count;
             EXPECT_EQ(count, 2) << "an entry of series 0 still makes its well";
             FemwaterWell* w = fwWells->node == t.at(1, 1, 1) ? fwWells : fwWells->next;
             ASSERT_EQ(w->node, t.at(1, 1, 1));
             // The first PS1 gave series 2, a transient rate; the later one replaces it with the
             // constant 7.5. PS2 adds its concentration to the same well.
             EXPECT_EQ(w->flowRate->valueKind, fwBCConstant);
             EXPECT_EQ(w->flowRate->value, 7.5);
             EXPECT_EQ(w->concentration->value, 7.5);
         }},
        {"RS1 before CB1 on one face; CB1 is refused",
         [&] { return series + "CB1 1 1 2\nRS1 1 1 1\nNB2 1 1 2\n"; },
         [](BCFile& t, int) {
             BoundaryFace* f = faceOf(1, 1);
             ASSERT_NE(f, nullptr);
             // CB1 stands first in the text, yet RS1 holds the face: these cards are not applied
             // line by line. The transport side of the face is free, so NB2 still goes in.
             EXPECT_EQ(f->flowCondition->type, fwFaceVariable);
             EXPECT_EQ(f->flowCondition->value, 7.5);
             EXPECT_TRUE(t.said("Error: Previous boundary condition exists!"));
             EXPECT_EQ(f->transportCondition->type, fwFaceGradientFlux);
             EXPECT_EQ(f->transportCondition->valueKind, fwBCTransient);
             EXPECT_EQ(fwConcentrationSeries->count, 1);
         }},
        {"DB2 and a DB1 of series 0 on the inner node go silently; a DB1 there is told",
         [&] { return series + "DB2 14 1\nDB1 14 0\n"; },
         [](BCFile& t, int) { EXPECT_TRUE(t.quiet()); }},
        {"a DB1 on the inner node",
         [&] { return series + "DB1 14 2\n"; },
         [](BCFile& t, int) { EXPECT_TRUE(t.said("DB card error: node with id 14 is not a boundary node.")); }},
        {"materials by id, made when missing; bad values warn and keep their fields",
         [] {
             // The first line has six values, so the two after kyz are missing. MP5 lacks DECKW
             // and DECKS and gets one message for both. The x is unreadable, but the values after
             // it are still taken in their places.
             return "MP2 7 1 2 3 4 5 6\nMP5 1 1 2 3 4 5 6 7 8\nMP2 1 1 x 3 4 5 6 7 8\nMP1 q\nRS3 1.5\n";
         },
         [](BCFile& t, int) {
             Material* m = mlFindMaterialById(mlMaterialList, 7);
             ASSERT_NE(m, nullptr);
             EXPECT_STREQ(m->name, "material_7");
             EXPECT_EQ(m->properties.kyz, 6.0);
             EXPECT_TRUE(t.said("Missing ALPHAP value.  A default value will be assigned."));
             EXPECT_TRUE(t.said("Missing POR value.  A default value will be assigned."));
             EXPECT_TRUE(t.said("Missing DECKW and DECKS values.  Defaults will be assigned."));
             EXPECT_FALSE(t.said("Missing DECKS value.  A default will be assigned."));
             EXPECT_TRUE(t.said("There is apparently an error reading the MP2 card with id 1"));
             Material* one = mlFindMaterialById(mlMaterialList, 1);
             EXPECT_EQ(one->properties.kxx, 1.0);
             EXPECT_EQ(one->properties.kyy, 0.03) << "the unreadable value keeps the field";
             EXPECT_EQ(one->properties.kzz, 3.0);
             EXPECT_TRUE(t.said("There is apparently an error reading the MP1 card."));
             EXPECT_TRUE(t.said("There is apparently an error reading the RS3 card."));
             EXPECT_EQ(FemwaterModel.pondingDepth, 0.0) << "half an RS3 sets nothing";
         }},
        {"ids outside the tables are refused by name",
         [&] { return series + "DB1 99 1\nPS1 -1 1\nRS1 1 9 1\nCB1 2000000000 1 1\nDB1\n"; },
         [](BCFile& t, int r) {
             EXPECT_EQ(r, 0);
             // Node ids end at 27. In the RS1 card element 1 exists but face 9 does not, and the
             // message names the element; a DB1 with nothing after it reports id 0.
             EXPECT_TRUE(t.said("There is apparently an error reading the DB1 card with id 99"));
             EXPECT_TRUE(t.said("There is apparently an error reading the PS1 card with id -1"));
             EXPECT_TRUE(t.said("There is apparently an error reading the RS1 card with id 1"));
             EXPECT_TRUE(t.said("There is apparently an error reading the CB1 card with id 2000000000"));
             EXPECT_TRUE(t.said("There is apparently an error reading the DB1 card with id 0"));
             EXPECT_EQ(fwWells, nullptr);
         }},
        {"a series id no XY1 card has is a card error and no condition",
         [&] { return series + "DB1 1 33\nSP1 1 2 0 44\n"; },
         [](BCFile& t, int) {
             EXPECT_TRUE(t.said("Card error: timeseries with index 33 does not exist."));
             EXPECT_TRUE(t.said("Card error: timeseries with index 44 does not exist."));
             EXPECT_EQ(t.at(0, 0, 0)->boundaryNode->headCondition, nullptr);
             Material* m = mlFindMaterialById(mlMaterialList, 1);
             ASSERT_NE(m->moistureContentCurve, nullptr);
             EXPECT_STREQ(m->moistureContentCurve->name, "two points");
             EXPECT_EQ(m->waterCapacityCurve, nullptr);
         }},
        {"lines after END are read; an XY1 that claims more points than it has",
         [&] { return "END\n" + series + "DB1 1 2\nXY1 9 2000000000 0 0 0 0 big\n1 2\n"; },
         [](BCFile& t, int r) {
             // The last XY1 claims 2000000000 points and gives one; the read still returns 0 and
             // keeps the condition from the DB1 before it.
             EXPECT_EQ(r, 0);
             EXPECT_EQ(t.at(0, 0, 0)->boundaryNode->headCondition->valueKind, fwBCTransient);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box(2, 2, 2, 10.0, 123.456789);
        messages_.clear();
        const int r = readText(c.text());
        c.check(*this, r);
        // The model goes first because its wells refer to nodes. Then the boundary lists, the
        // links, the elements and the nodes are freed, users before what they point to.
        fwDeleteModel();
        fwInitializeModel();
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        // The texts count on ids that start at 1, so the counters go back to 0 before the next box
        // is made.
        me3DMesh.nodes.maxId = me3DMesh.elements.maxId = 0;
        mlDeleteMaterialList();
        mlMaterialList = mlInitializeMaterialList();
    }
}

TEST_F(BCFile, UnwritableFileIsTold) {
    const std::string p = scratch_.file("no/such/folder/x.3bc");
    fwWriteFemwaterBCData(p.c_str());
    EXPECT_TRUE(said("Error: Could not write the file " + p + ": No such file or directory.  No file was made."));
}

// A large file's series pass shows the series reader's progress, and Escape
// ends that pass as it ends the series reader: the series after it are
// missing (their cards are told), the series before it and every other
// card are read.
TEST_F(BCFile, EscapeEndsTheSeriesPassOfALargeFile) {
    std::string text = "3DFEMWBC\nXY1 1 1 0 0 0 0 first\n0 7.5\n";
    // Ids 100 to 1599 stay clear of 1 and 2. The padding puts series 1 before the point where
    // Escape is noticed and series 2 after it.
    for (int i = 0; i < 1500; ++i) text += "XY1 " + std::to_string(100 + i) + " 1 0 0 0 0 pad\n0 1\n";
    text += "XY1 2 1 0 0 0 0 last\n0 9.5\nDB1 1 1\nDB1 5 2\n";
    ASSERT_GT(text.size(), 30000u);
    struct Run {
        int result = -1;
        std::string first, fifth;
        bool told = false;
    };
    Run held, free;
    bool shown = false;
    zuvtest::runAsProgram([&] {
        zuvtest::MessageLog log;
        box(2, 2, 2);
        // The progress is shown in the status strip, so the Escape run is made only when that
        // window is really shown.
        tkShowWindow(tkFindWindow(kStatusWindow, 1, 1));
        tkDrainMessages();
        shown = tkIsWindowShown(kStatusWindow);
        auto readOnce = [&](Run* run, bool escape) {
            log.clear();
            // The key is held for the whole read and released after it, so the free run that
            // follows starts without it.
            if (escape) platform::wmInputSyncKey(VK_ESCAPE, true);
            run->result = readText(text);
            if (escape) platform::wmInputSyncKey(VK_ESCAPE, false);
            run->first = describe(at(0, 0, 0)->boundaryNode->headCondition);
            run->fifth = describe(at(1, 1, 0)->boundaryNode->headCondition);
            for (const std::string& t : log.texts())
                run->told = run->told || t == "Card error: timeseries with index 2 does not exist.";
        };
        if (shown) readOnce(&held, true);
        readOnce(&free, false);
        fwDeleteModel();
        fwtest::freeMesh();
    });
    EXPECT_EQ(free.result, 0);
    EXPECT_EQ(free.first, "K0:0:7.5");
    EXPECT_EQ(free.fifth, "K0:0:9.5");
    EXPECT_FALSE(free.told);
    // Skipping comes after the checks of the free run, which do not need the strip.
    if (!shown) GTEST_SKIP() << "no status strip";
    // An interrupted read still returns 0; only the missing series and its message tell of it.
    EXPECT_EQ(held.result, 0);
    EXPECT_EQ(held.first, "K0:0:7.5");
    EXPECT_EQ(held.fifth, "-");
    EXPECT_TRUE(held.told);
}

// A FORTRAN program reads the written geometry file with the outside
// program's fixed-column formats: every value must come out as the records
// hold it, to the precision written.
#include <cmath>
#include <map>
#include <sstream>

#include "seep2d_fixture.h"

using seeptest::Seep2D;

namespace {

#ifdef ZUV_SEEP2D_READER
// Runs the reader on the file and returns what it prints, one entry a line, without the newline
// and trailing blanks. If the pipe cannot be opened the result is empty, which the caller must
// check before it takes a line by index.
std::vector<std::string> readWithFortran(const std::string& path) {
    const std::string command = std::string(ZUV_SEEP2D_READER) + " '" + path + "'";
    std::vector<std::string> lines;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
        lines.push_back(line);
    }
    // pclose waits for the reader to end and gives its status, so a reader that stopped on a bad
    // record fails here even if it printed some lines first.
    EXPECT_EQ(pclose(pipe), 0);
    return lines;
}
#endif

TEST(FortranReader, ReadsEveryValueOfTheWrittenColumns) {
#ifndef ZUV_SEEP2D_READER
    GTEST_SKIP() << "no FORTRAN compiler";
#else
    Seep2D f;
    Seep2DModel& m = seep2dModel;
    std::snprintf(m.title, sizeof m.title, "%s", "Wide");
    m.unconfined = 1, m.modelType = 2, m.datum = 1234567.25, m.unitWeight = 9.81;
    // The rows press on the column widths: ids of five digits, coordinates of up to eight digits
    // before the point, negative values, and a flow rate that needs an exponent.
    struct NodeRow {
        int id;
        double x, y;
        int kind;  // -1 none
        double value;
    } rows[] = {{1, 0.0, 0.0, spFlux, 0.5},
                {2, 1234567.125, -1234567.5, spFlux, 0.5},
                {99999, -9876543.0, 7654321.75, spHead, 2345678.5},
                {40, 10.5, 20.25, spExitFace, 0.0},
                {41, 99999999.0, -0.001, spFlowRate, -1.5e9},
                {99998, 3.0, 4.0, spHead, 1.0},
                {99997, 3.0, 5.0, spFlowRate, 2.0}};
    std::map<int, MeshNode*> byId;
    for (const NodeRow& r : rows) {
        byId[r.id] = f.node(r.id, r.x, r.y);
        // The two spFlux nodes get nothing here; the flux string made after the loop covers them.
        if (r.kind != spFlux) spSetNodeBC(byId[r.id], r.kind, r.value);
    }
    f.fluxString({byId[1], byId[2]}, 0.5);
    // The values run from 1e-120 to 3.5e100, so the exponents with three digits, which leave less
    // room in a column, are tried as well.
    Material* m1 = f.material(1);
    m1->seepK1 = 1.5e-7, m1->seepK2 = -2.25e3, m1->seepAngle = 45.0, m1->vanGenuchtenAlpha = 1e-120,
    m1->vanGenuchtenN = 3.5e100;
    f.element(99999, {byId[99997], byId[99998], byId[99999]}, m1);
    f.element(7, {byId[1], byId[2], byId[40], byId[41]}, m1);
    const std::string path = f.scratch.file("f.s2d");
    ASSERT_TRUE(spWriteSeep2DGeometry(path.c_str())) << ::testing::PrintToString(f.log.texts());
    const auto lines = readWithFortran(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "T Wide");
    std::istringstream header(lines[1]);
    std::string tag, ptype, flow;
    int nn = 0, ne = 0, nm = 0, nf = 0, mtype = -1;
    double datum = 0, unitw = 0;
    header >> tag >> nn >> ne >> nm >> nf >> ptype >> datum >> flow >> unitw >> mtype;
    EXPECT_EQ(nn, 7);
    EXPECT_EQ(ne, 2);
    EXPECT_EQ(nm, 1);
    EXPECT_EQ(nf, 1);
    EXPECT_EQ(ptype, "PLNE");
    EXPECT_NEAR(datum, 1234567.25, 0.1);
    EXPECT_EQ(flow, "F");
    EXPECT_NEAR(unitw, 9.81, 1e-9);
    EXPECT_EQ(mtype, 2);
    std::map<int, std::vector<double>> nodes;
    std::vector<std::vector<int>> elements;
    std::vector<double> material;
    std::vector<double> flux;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        in >> tag;
        if (tag == "N") {
            int id = 0, flag = 0, code = 0;
            double x = 0, y = 0, v = 0;
            in >> id >> flag >> code >> x >> y >> v;
            nodes[id] = {static_cast<double>(code), x, y, v};
        } else if (tag == "E") {
            // Six numbers: the element id, four node ids and the material id.
            std::vector<int> e(6);
            for (int& v : e) in >> v;
            elements.push_back(e);
        } else if (tag == "M") {
            int id = 0;
            in >> id;
            material.resize(5);
            for (double& v : material) in >> v;
            EXPECT_EQ(id, 1);
        } else if (tag == "F") {
            flux.resize(3);
            for (double& v : flux) in >> v;
        }
    }
    // The code the file holds for each kind of condition. A node that only belongs to a flux
    // string has 0, since its flux stands in the F record.
    const std::map<int, int> codes = {{spFlux, 0}, {spHead, 1}, {spExitFace, 2}, {spFlowRate, -1}};
    for (const NodeRow& r : rows) {
        ASSERT_TRUE(nodes.count(r.id)) << r.id;
        const auto& n = nodes[r.id];
        EXPECT_EQ(n[0], codes.at(r.kind)) << r.id;
        // Three decimals, or as many as ten columns hold.
        const double tolerance = [](double v) { return std::max(5e-4, std::fabs(v) * 1e-4); }(r.x);
        // The tolerance is half of the third decimal up to a size of 5 and a ten-thousandth of the
        // value beyond. For 10.5 that is 0.00105, for 99999999 about 10000.
        EXPECT_NEAR(n[1], r.x, tolerance) << r.id;
        EXPECT_NEAR(n[2], r.y, std::max(5e-4, std::fabs(r.y) * 1e-4)) << r.id;
        // Only heads and flow rates carry a value to compare; for the other kinds the code alone
        // is checked.
        if (r.kind == spHead || r.kind == spFlowRate) {
            EXPECT_NEAR(n[3], r.value, std::max(5e-4, std::fabs(r.value) * 1e-4)) << r.id;
        }
    }
    // A triangle fills the fourth place by repeating its last node, 99999 here. Element 7 was made
    // second but is expected first, and this comparison depends on the order, unlike that of the
    // nodes, which are looked up by id.
    EXPECT_EQ(elements, (std::vector<std::vector<int>>{{7, 1, 2, 40, 41, 1}, {99999, 99997, 99998, 99999, 99999, 1}}));
    ASSERT_EQ(material.size(), 5u);
    const double want[5] = {1.5e-7, -2.25e3, 45.0, 1e-120, 3.5e100};
    // The tolerance is relative, one percent of each value. A fixed one would accept a zero in
    // place of 1e-120.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(material[i], want[i], std::fabs(want[i]) * 1e-2) << i;
    ASSERT_EQ(flux.size(), 3u);
    EXPECT_EQ(flux[0], 1);
    EXPECT_EQ(flux[1], 2);
    EXPECT_DOUBLE_EQ(flux[2], 0.5);
#endif
}

}  // namespace

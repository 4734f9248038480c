// The texture table and the map lists: reference counts through deletion
// and unassignment, reuse of the trailing free entries, sorting, the map
// list operations, and the colour walk (last map wins, extents, mirrored
// repeat, colour windows, deleted and unreadable textures).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "ui/media/dxf_export.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"

namespace texture_table_test {
namespace {

// A sampler of one colour, so that look-ups need no image.
double kSampled[3] = {0.25, 0.5, 0.75};
int solid(double, double, double, double, double* color, void* data) {
    const double* c = data ? static_cast<const double*>(data) : kSampled;
    for (int i = 0; i < 3; ++i) color[i] = c[i];
    return 0;
}

class TextureTable : public testing::Test {
protected:
    void SetUp() override { txFreeTexTable(); }
    void TearDown() override {
        txUnassignAllTextures(&maps);
        txFreeTexTable();
    }
    // A live 2D texture sampled through `solid` (colour from data, when given).
    Texture* sampled(const std::string& name, double* colour = nullptr) {
        EXPECT_EQ(txCreateTexture(name, "", 2, 2, 0, nullptr), 0);
        Texture* t = txFindTexture(name, 2);
        if (t) {
            t->sampler = solid;
            t->samplerData = colour;
        }
        return t;
    }
    int assign(const std::string& name, std::vector<double> extents = {0, 1, 0, 1, 0, 1}, char repeat = 0) {
        return txAssignTexture(&maps, name, 2, extents.data(), repeat);
    }
    std::vector<std::string> mapNames() {
        std::vector<std::string> names;
        for (TexMap* m = maps; m; m = m->next) names.push_back(m->texture->name);
        return names;
    }
    TexMap* maps = nullptr;
};

TEST_F(TextureTable, CountsThroughDeletionAndReuseOfTrailingFreeEntries) {
    Texture* a = sampled("A");
    ASSERT_EQ(assign("A"), 0);
    ASSERT_EQ(assign("A"), 0);
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(txDeleteTexture("A", 2), 0);
    EXPECT_EQ(a->refCount, -3);
    EXPECT_EQ(txFindTexture("A", 2), nullptr);
    EXPECT_EQ(txAssignTexture(&maps, "A", 2, nullptr, 0), 1) << "a deleted texture takes no map";
    {
        zuvtest::MessageLog log;
        EXPECT_EQ(txUnassignTexture(&maps, 1), 0);
        EXPECT_EQ(a->refCount, -2);
        EXPECT_EQ(txUnassignTexture(&maps, 1), 0);
        EXPECT_EQ(a->refCount, -1);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(maps, nullptr);
    EXPECT_EQ(txCreateTexTable(), a) << "the only entry, free, is reused";

    // Free entries 3, 5 and 6 of seven: the trailing run starts at 5.
    txFreeTexTable();
    for (const char* n : {"t0", "t1", "t2", "t3", "t4", "t5", "t6"}) sampled(n);
    for (const char* n : {"t3", "t5", "t6"}) txDeleteTexture(n, 2);
    int count = 0;
    Texture** table = txGetTexTable(&count);
    ASSERT_EQ(count, 7);
    Texture* five = table[5];
    EXPECT_EQ(txCreateTexTable(), five);
    EXPECT_EQ(five->refCount, 0);
    // Sorting keeps the live entries in order and puts a deleted texture
    // that a map still points at before the free entries.
    ASSERT_EQ(assign("t1"), 0);
    txDeleteTexture("t1", 2);
    Texture* three = txGetTexTable(&count)[3];
    Texture* six = txGetTexTable(&count)[6];
    EXPECT_EQ(txSortTexTable(), 0);
    table = txGetTexTable(&count);
    ASSERT_EQ(count, 7);
    std::vector<std::string> order;
    for (int i = 0; i < count; ++i) order.push_back(table[i]->name);
    EXPECT_EQ(order, (std::vector<std::string>{"t0", "t2", "t4", "t5", "t1", "t3", "t6"}));
    EXPECT_EQ(table[5], three);
    EXPECT_EQ(table[6], six);
    std::vector<std::string> live;
    ASSERT_EQ(txGetTexNameList(2, &count, &live), 0);
    EXPECT_EQ(live, (std::vector<std::string>{"t0", "t2", "t4", "t5"}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(txCreateTexTable(), three) << "the trailing free run now starts with 3";
}

TEST_F(TextureTable, NamesWindowsAndTheMipMapSwitchOfLiveTexturesOnly) {
    sampled("A");
    EXPECT_EQ(txTextureNameUsed("A", 2), 1);
    EXPECT_EQ(txTextureNameUsed("A", 3), 0);
    EXPECT_EQ(txTextureNameUsed("", 2), 1);
    EXPECT_EQ(txRenameTexture("A", "B", 2), 0);
    EXPECT_EQ(txRenameTexture("A", "C", 2), 1);
    const double window[6] = {0.1, 0.2, 0.3, 0.7, 0.8, 0.9};
    double got[6] = {};
    EXPECT_EQ(txSetTexColorWindow("B", 2, 1, window), 0);
    EXPECT_EQ(txGetTexColorWindow("B", 2, got), 1);
    EXPECT_EQ(std::vector<double>(got, got + 6), std::vector<double>(window, window + 6));
    EXPECT_EQ(txSetTexColorWindow("nothing", 2, 1, window), 1);
    EXPECT_EQ(txGetTexMipMapFlag("B", 2), 0);
    EXPECT_EQ(txSetTexMipMapFlag("B", 2, 1), 0) << "a sampled texture does not change";
    EXPECT_EQ(txFindTexture("B", 2)->mode, 2);
    EXPECT_EQ(txSetTexMipMapFlag("B", 3, 1), 1);

    zuvtest::MessageLog log;
    EXPECT_EQ(txCreateTexture("bad", "", 2, 7, 0, nullptr), 1);
    EXPECT_EQ(txCreateTexture("bad", "", 4, 0, 0, nullptr), 1);
    ASSERT_EQ(log.all().size(), 2u);
    EXPECT_EQ(log.all()[0], (std::pair<int, std::string>{2, "Error in txCreateTexture"}));
    EXPECT_EQ(txFindTexture("bad", 2), nullptr);

    Texture record;
    EXPECT_EQ(txInitDefaultTexture(&record, 2), 0);
    EXPECT_EQ(record.name, "default texture");
    EXPECT_EQ(record.mode, 1);
    EXPECT_EQ(txInitDefaultTexture(&record, 3), 0);
    EXPECT_EQ(record.mode, 2);
    EXPECT_EQ(txInitDefaultTexture(&record, 5), 1);
}

TEST_F(TextureTable, MapListsMoveRotateAndNameTheirMaps) {
    for (const char* n : {"A", "B", "C"}) {
        sampled(n);
        ASSERT_EQ(assign(n), 0);
    }
    int count = 0;
    std::vector<std::string> names;
    std::vector<int> types;
    ASSERT_EQ(txGetTexMapNameList(maps, &count, &names, &types), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(types, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(txFindTexMap(maps, "B", 2), 2);
    EXPECT_EQ(txFindTexMap(maps, "B", 3), 0);

    struct Move {
        int n, m, result;
        std::vector<std::string> after;
    };
    const Move moves[] = {
        {3, 1, 0, {"A", "C", "B"}},  // behind the first
        {2, 1, 1, {"A", "C", "B"}},  // already there
        {2, 2, 1, {"A", "C", "B"}},
        {3, 0, 0, {"B", "A", "C"}},  // to the front
        {1, 3, 0, {"A", "C", "B"}},  // to the end
        {4, 1, 1, {"A", "C", "B"}},  // no 4th map
        {1, 5, 1, {"A", "C", "B"}},
    };
    for (const Move& mv : moves) {
        SCOPED_TRACE(testing::Message() << mv.n << " behind " << mv.m);
        EXPECT_EQ(txMoveTexMap(&maps, mv.n, mv.m), mv.result);
        EXPECT_EQ(mapNames(), mv.after);
    }
    EXPECT_EQ(txRotateTexMaps(&maps, 1), 0);
    EXPECT_EQ(mapNames(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(txRotateTexMaps(&maps, -1), 0);
    EXPECT_EQ(mapNames(), (std::vector<std::string>{"A", "C", "B"}));

    // Pointing the middle map at A: C loses its map, A gains one.
    EXPECT_EQ(txChangeTexMap(maps, 2, "A", 2), 0);
    EXPECT_EQ(txFindTexture("A", 2)->refCount, 2);
    EXPECT_EQ(txFindTexture("C", 2)->refCount, 0);
    EXPECT_EQ(txChangeTexMap(maps, 9, "A", 2), 1);
    const double e[6] = {2, 4, -1, 1, 0, 1};
    double back[6] = {};
    EXPECT_EQ(txSetTexMapExtents(maps, 3, e), 0);
    EXPECT_EQ(txGetTexMapExtents(maps, 3, back), 0);
    EXPECT_EQ(std::vector<double>(back, back + 4), std::vector<double>(e, e + 4));
    EXPECT_EQ(txSetTexMapRepeat(maps, 3, 1), 0);
    EXPECT_EQ(txGetTexMapRepeat(maps, 3), 1);
    EXPECT_EQ(txGetTexMapRepeat(maps, 4), 0);
    TexMap* map = nullptr;
    EXPECT_EQ(txGetTexMap(maps, 0, &map), 1);
    EXPECT_EQ(txGetTexMap(maps, 3, &map), 0);
    EXPECT_EQ(map->texture->name, "B");

    // A material going takes its maps with it (as the program connects it).
    mediaConnect();
    // A list of the test's own; making it names its material the current
    // and default one, which go back to the program's list's after.
    Material* const current = mlCurrentMaterial;
    Material* const byDefault = mlDefaultListMaterial;
    MaterialList* list = mlInitializeMaterialList();
    mlCurrentMaterial = current;
    mlDefaultListMaterial = byDefault;
    ASSERT_NE(list, nullptr);
    Material* m = list->first;
    m->texture = maps;
    maps = nullptr;
    mlDeleteMaterial(list, &m);
    EXPECT_EQ(txFindTexture("A", 2)->refCount, 0);
    EXPECT_EQ(txFindTexture("B", 2)->refCount, 0);
    EXPECT_EQ(list->count, 0);
    delete list;
}

TEST_F(TextureTable, MappingFoldsMirroredRepeats) {
    TexMap map;
    map.repeat = 1;
    struct Case {
        double u, expected;
        bool turned;
    };
    const Case cases[] = {
        {-0.25, 0.25, true}, {1.25, 0.75, true}, {2.25, 0.25, false}, {-1.25, 0.75, false},
        {0.5, 0.5, false},   {1.0, 1.0, false},  {-2.5, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        double u = c.u, v = 0.5, w = 0, du = 0.1, dv = 0.1;
        ASSERT_EQ(txiMapCoordinates(&map, 2, &u, &v, &w, &du, &dv), 0);
        EXPECT_NEAR(u, c.expected, 1e-12);
        EXPECT_EQ(du, c.turned ? -0.1 : 0.1);
    }
    // Extents scale the coordinates and the footprint; a thin one gives nothing.
    TexMap wide;
    wide.extents[0] = 10, wide.extents[1] = 20;
    double u = 15, v = 0.5, w = 0, du = 2, dv = 1;
    ASSERT_EQ(txiMapCoordinates(&wide, 2, &u, &v, &w, &du, &dv), 0);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_DOUBLE_EQ(du, 0.2);
    TexMap thin;
    thin.extents[1] = 0;
    EXPECT_EQ(txiMapCoordinates(&thin, 2, &u, &v, &w, &du, &dv), 1);
}

TEST_F(TextureTable, TheLastMapThatGivesAColourDecides) {
    double red[3] = {1, 0, 0}, green[3] = {0, 1, 0}, bright[3] = {2.0, -1.0, 0.5};
    sampled("red", red);
    sampled("green", green);
    sampled("bright", bright);
    double c[3] = {9, 9, 9};
    EXPECT_EQ(txGetTextureColor(maps, 0.5, 0.5, 0, 0, c), 1) << "an empty list";
    EXPECT_EQ(c[0], 9);

    ASSERT_EQ(assign("red"), 0);
    ASSERT_EQ(assign("green", {0, 0.5, 0, 1}), 0);  // the left half only
    EXPECT_EQ(txGetTextureColor(maps, 0.25, 0.5, 0, 0, c), 0);
    EXPECT_EQ(std::vector<double>(c, c + 3), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(txGetTextureColor(maps, 0.75, 0.5, 0, 0, c), 0);
    EXPECT_EQ(std::vector<double>(c, c + 3), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(txGetTextureColor(maps, 1.0, 0.0, 0, 0, c), 0) << "1 and 0 are inside";
    EXPECT_EQ(txGetTextureColor(maps, 1.0000001, 0.5, 0, 0, c), 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(txGetTextureColor(maps, nan, 0.5, 0, 0, c), 1);
    EXPECT_EQ(txGetTextureColor(maps, 0.5, 0.5, nan, nan, c), 0) << "the sampler ignores the footprint";

    // A map of extents (0, 0, 0, 1) gives nothing; a deleted texture's map
    // is skipped.
    txUnassignAllTextures(&maps);
    ASSERT_EQ(assign("red"), 0);
    ASSERT_EQ(assign("green", {0, 0, 0, 1}), 0);
    EXPECT_EQ(txGetTextureColor(maps, 0.5, 0.5, 0, 0, c), 0);
    EXPECT_EQ(c[0], 1);
    txDeleteTexture("red", 2);
    c[0] = 9;
    EXPECT_EQ(txGetTextureColor(maps, 0.5, 0.5, 0, 0, c), 1);
    EXPECT_EQ(c[0], 9) << "not clamped: the last map's texture is sampled";

    // Clamped unless the last map's texture is sampled (mode 2).
    txUnassignAllTextures(&maps);
    ASSERT_EQ(assign("bright"), 0);
    EXPECT_EQ(txGetTextureColor(maps, 0.5, 0.5, 0, 0, c), 0);
    EXPECT_EQ(std::vector<double>(c, c + 3), (std::vector<double>{2.0, -1.0, 0.5}));
}

TEST_F(TextureTable, ColourWindowsLetColoursThroughByChannel) {
    Texture t;
    t.hasColorWindow = 1;
    struct Case {
        std::vector<double> window, colour;
        int result;
    };
    const Case cases[] = {
        {{0.2, 0.2, 0.2, 0.8, 0.8, 0.8}, {0.1, 0.9, 0.95}, 1},
        {{0.2, 0.2, 0.2, 0.8, 0.8, 0.8}, {0.5, 0.0, 0.0}, 0},
        {{0.2, 0.2, 0.2, 0.8, 0.8, 0.8}, {0.2, 0.8, 0.0}, 1},  // bounds are outside
        {{0.8, 0.8, 0.8, 0.2, 0.2, 0.2}, {0.5, 0.5, 0.5}, 1},  // [hi, lo] transparent
        {{0.8, 0.8, 0.8, 0.2, 0.2, 0.2}, {0.5, 0.5, 0.9}, 0},
        {{0.2, 0.2, 0.2, 0.8, 0.8, 0.8}, {1.5, 0.5, -2}, 0},    // clamped first
    };
    for (const Case& c : cases) {
        std::copy(c.window.begin(), c.window.end(), t.colorWindow);
        double colour[3] = {c.colour[0], c.colour[1], c.colour[2]};
        EXPECT_EQ(txiApplyColorWindow(&t, colour), c.result);
        for (double x : colour) EXPECT_TRUE(x >= 0 && x <= 1);
    }
    EXPECT_EQ(txiGetPathTail("/tmp/a/b.tif"), "b.tif");
    EXPECT_EQ(txiGetPathTail("b.tif"), "b.tif");
}

// Textures read from files: a texture whose file is gone fails to reload,
// is deleted with "Error: In tx_main file." and is skipped afterwards.
TEST_F(TextureTable, AFailedReloadDeletesTheTexture) {
    zuvtest::ScratchDir scratch;
    const std::string path = scratch.file("one.tif");
    const std::vector<std::uint8_t> bgr = {10, 20, 30, 40, 50, 60};
    ASSERT_EQ(tfWriteCapturedPixels(path.c_str(), 0, {}, 2, 1, bgr), 0);
    ASSERT_EQ(txCreateTexture("one", path, 2, 0, 0, nullptr), 0);
    ASSERT_EQ(assign("one"), 0);
    Texture* t = txFindTexture("one", 2);
    ASSERT_NE(t, nullptr);
    double c[3];
    ASSERT_EQ(txGetTextureColor(maps, 0.25, 0.5, 0, 0, c), 0);
    EXPECT_NEAR(c[0] * 255, 30, 1e-9);
    // Released for later, read again on the next look-up.
    ASSERT_EQ(txiReleaseTexImage(t, 0), 0);
    EXPECT_EQ(t->image.texels, nullptr);
    EXPECT_EQ(txImgArray.count, 1);
    ASSERT_EQ(txGetTextureColor(maps, 0.75, 0.5, 0, 0, c), 0);
    EXPECT_NEAR(c[0] * 255, 60, 1e-9);
    ASSERT_EQ(txiReleaseTexImage(t, 0), 0);
    std::remove(path.c_str());
    zuvtest::MessageLog log;
    EXPECT_EQ(txGetTextureColor(maps, 0.75, 0.5, 0, 0, c), 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.all().back(), (std::pair<int, std::string>{mkStop, "Error: In tx_main file."}));
    EXPECT_EQ(txFindTexture("one", 2), nullptr);
    EXPECT_EQ(t->refCount, -2);
    log.clear();
    EXPECT_EQ(txGetTextureColor(maps, 0.75, 0.5, 0, 0, c), 1);
    EXPECT_TRUE(log.empty()) << "skipped without another message";
}

// Allocation failures leave the table and the lists as they were.
TEST_F(TextureTable, OutOfMemoryLeavesTheTableAsItWas) {
    sampled("A");
    zuvtest::MessageLog log;
    utFailAllocationAfter(0);
    EXPECT_EQ(txCreateTexTable(), nullptr);
    utFailAllocationAfter(0);
    EXPECT_EQ(assign("A"), 1);
    utFailAllocationAfter(-1);
    int count = 0;
    txGetTexTable(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(maps, nullptr);
    EXPECT_EQ(txFindTexture("A", 2)->refCount, 0);
    EXPECT_EQ(log.all().size(), 2u);
}

}  // namespace
}  // namespace texture_table_test

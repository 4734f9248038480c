// The map image's state: the default registration and the corners it
// gives, points that define no map, the image's share of the scene
// extents, draping only where it is asked for, and deleting the image
// (never the user's file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/trilist.h"
#include "data/datasets/material.h"
#include "data/tin/tin.h"
#include "image_fixture.h"
#include "render/scene/scene_extents.h"
#include "work/media/texture/texture.h"

namespace map_image_test {
namespace {

using imagetest::ImageState;

class MapImageState : public ImageState {
protected:
    void drapeOnView();
};

TEST_F(MapImageState, DefaultRegistrationGivesSquarePixelsAndTheCorners) {
    struct Case {
        int width, height;
        double registerXY[3][2];
        double corners[4][2];
    };
    const Case cases[] = {
        {400, 200, {{0, 100}, {0, 0}, {200, 0}}, {{-25, -12.5}, {225, -12.5}, {225, 112.5}, {-25, 112.5}}},
        {100, 100, {{0, 100}, {0, 0}, {100, 0}}, {{-12.5, -12.5}, {112.5, -12.5}, {112.5, 112.5}, {-12.5, 112.5}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), c.width, c.height).c_str()), 1);
        const MapImage& m = tmMapImage;
        ASSERT_NE(tmGetCurrentImage(), nullptr);
        EXPECT_EQ(m.image->texture->name, "zuv_texture");
        EXPECT_EQ(m.fileName, scratch.file("a.tif"));
        EXPECT_EQ(m.cornersChanged, 1);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2; ++i) EXPECT_NEAR(m.registerXY[k][i], c.registerXY[k][i], 1e-9) << c.width;
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 2; ++i) EXPECT_NEAR(m.corners[k][i], c.corners[k][i], 1e-9) << c.width << " " << k;
    }
}

TEST_F(MapImageState, RegisterPointsAtTheirPixelPositionsGivePixelCorners) {
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 40, 30).c_str()), 1);
    MapImage& m = tmMapImage;
    // A rotated choice of points too: any three points off one line do.
    const double uvs[2][3][2] = {{{0.1, 0.9}, {0.1, 0.1}, {0.9, 0.1}}, {{0.25, 0.5}, {0.75, 0.2}, {0.6, 0.9}}};
    for (const auto& uv : uvs) {
        for (int k = 0; k < 3; ++k) {
            m.registerUV[k][0] = uv[k][0], m.registerUV[k][1] = uv[k][1];
            m.registerXY[k][0] = uv[k][0] * 40, m.registerXY[k][1] = uv[k][1] * 30;
        }
        ASSERT_EQ(tmComputeImageCorners(), 0);
        const double expected[4][2] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 2; ++i) EXPECT_NEAR(m.corners[k][i], expected[k][i], 1e-9);
    }
}

TEST_F(MapImageState, PointsOnOneLineLeaveTheCornersAlone) {
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 40, 30).c_str()), 1);
    MapImage& m = tmMapImage;
    double before[4][2];
    std::copy(&m.corners[0][0], &m.corners[0][0] + 8, &before[0][0]);
    const double lines[][3][2] = {
        {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}},  // a diagonal
        {{0.1, 0.2}, {0.1, 0.2}, {0.9, 0.1}},  // two equal points
        {{0.3, 0.1}, {0.3, 0.5}, {0.3, 0.9}},  // a vertical line
    };
    for (const auto& uv : lines) {
        for (int k = 0; k < 3; ++k) m.registerUV[k][0] = uv[k][0], m.registerUV[k][1] = uv[k][1];
        m.cornersChanged = 0;
        EXPECT_EQ(tmComputeImageCorners(), 1);
        EXPECT_EQ(m.cornersChanged, 0);
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 2; ++i) EXPECT_EQ(m.corners[k][i], before[k][i]);
    }
}

// The walk of one image (and a TIN-like point before it) from a fresh
// world box.
struct Walked {
    BoundingBox box;
    BYTE first;
    int added;
};

Walked walk(bool tinFirst) {
    worldExtentsFirst = 1;
    worldExtents = BoundingBox{};
    VwExtentsWalk w;
    w.worldOnly = true;
    if (tinFirst) {
        vwWalkPoint(&w, 10, 10, 5);
        vwWalkPoint(&w, 20, 20, 9);
    }
    const int added = tmAddImageExtents(&w);
    return Walked{worldExtents, worldExtentsFirst, added};
}

TEST_F(MapImageState, ImageExtentsFollowDrapeModeDisplayFirstObjectAndZ) {
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 400, 200).c_str()), 1);
    MapImage& m = tmMapImage;
    struct Case {
        int drapeMode;
        BYTE display;
        bool tinFirst;
        int added;
        double xmin, xmax, ymin, ymax, zmin, zmax;
    };
    const Case cases[] = {
        {0, 1, false, 1, -25, 225, -12.5, 112.5, 0, 0},
        {0, 1, true, 1, -25, 225, -12.5, 112.5, 0, 9},
        {1, 1, false, 0, 0, 0, 0, 0, 0, 0},
        {3, 1, false, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        m.drapeMode = c.drapeMode;
        imageDisplayFlag = c.display;
        const Walked w = walk(c.tinFirst);
        EXPECT_EQ(w.added, c.added) << c.drapeMode << " " << int(c.display);
        if (!c.added) {
            // Nothing taken: the first-object flag is still set.
            EXPECT_EQ(w.first, 1);
            continue;
        }
        EXPECT_EQ(w.first, 0);
        EXPECT_DOUBLE_EQ(w.box.xmin, c.xmin);
        EXPECT_DOUBLE_EQ(w.box.xmax, c.xmax);
        EXPECT_DOUBLE_EQ(w.box.ymin, c.ymin);
        EXPECT_DOUBLE_EQ(w.box.ymax, c.ymax);
        EXPECT_DOUBLE_EQ(w.box.zmin, c.zmin);
        EXPECT_DOUBLE_EQ(w.box.zmax, c.zmax);
    }
}

TEST_F(MapImageState, ASampledImageCountsItsRegionUntilTheCornersMove) {
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 400, 200).c_str()), 1);
    MapImage& m = tmMapImage;
    m.sampledRegion[0] = 0, m.sampledRegion[1] = 0, m.sampledRegion[2] = 100, m.sampledRegion[3] = 50;
    Walked w = walk(false);
    EXPECT_DOUBLE_EQ(w.box.xmax, 100);
    EXPECT_DOUBLE_EQ(w.box.ymin, 0);
    // The framing test sees the same box.
    vwView.planView = 1;
    EXPECT_EQ(tmExtentsMatchImage(), 1);
    vwView.planView = 0;
    EXPECT_EQ(tmExtentsMatchImage(), 0);
    vwView.planView = 1;

    ASSERT_EQ(tmComputeImageCorners(), 0);
    EXPECT_EQ(m.clipWindow[0], -1);
    EXPECT_EQ(m.sampledColumns, 1);
    w = walk(false);
    EXPECT_DOUBLE_EQ(w.box.xmin, -25);
    EXPECT_DOUBLE_EQ(w.box.xmax, 225);
    EXPECT_EQ(tmExtentsMatchImage(), 1);
}

TEST_F(MapImageState, DrapingOnlyOnTheChosenShownSurface) {
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 40, 30).c_str()), 1);
    MapImage& m = tmMapImage;
    Tin tin{};
    Tin* savedFirst = tnFirstTin;
    tnFirstTin = &tin;
    m.mappingTin = &tin;
    struct Case {
        int mode;
        BYTE display;
        bool grid, mesh, tin;
    };
    const Case cases[] = {
        {0, 1, false, false, false}, {1, 1, true, false, false}, {2, 1, false, true, false},
        {3, 1, false, false, true},  {1, 0, false, false, false},
    };
    for (const Case& c : cases) {
        m.drapeMode = c.mode;
        imageDisplayFlag = c.display;
        EXPECT_EQ(tmDrapedImage(1, nullptr) != nullptr, c.grid) << c.mode;
        EXPECT_EQ(tmDrapedImage(2, nullptr) != nullptr, c.mesh) << c.mode;
        EXPECT_EQ(tmDrapedImage(3, &tin) != nullptr, c.tin) << c.mode;
    }
    // Another TIN, or the mapping TIN once it has left the list, is not draped.
    Tin other{};
    m.drapeMode = 3;
    imageDisplayFlag = 1;
    EXPECT_EQ(tmDrapedImage(3, &other), nullptr);
    tnFirstTin = nullptr;
    EXPECT_EQ(tmDrapedImage(3, &tin), nullptr);
    tnFirstTin = savedFirst;
}

TEST_F(MapImageState, DrapedListsTakeTheImagesTextureCoordinates) {
    inWindow([&](int, int) { drapeOnView(); });
}

void MapImageState::drapeOnView() {
    vwView.viewWindow = ViewWindow{0, 100, 0, 100};
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 40, 30).c_str()), 1);
    MapImage& m = tmMapImage;
    const double xy[3][2] = {{10, 90}, {10, 10}, {90, 10}};
    for (int k = 0; k < 3; ++k) m.registerXY[k][0] = xy[k][0], m.registerXY[k][1] = xy[k][1];
    ASSERT_EQ(tmComputeImageCorners(), 0);
    TriList* list = soInitTriList();
    ASSERT_NE(list, nullptr);
    list->verts = static_cast<Mpoint3*>(std::calloc(2, sizeof(Mpoint3)));
    list->verts[0] = Mpoint3{25, 50, 3};
    list->verts[1] = Mpoint3{75, 75, 3};
    list->nverts = 2;
    MaterialZone zone{};
    zone.triangles = list;
    m.drapeMode = 2;
    tmDrapeTriLists(1, &zone);
    EXPECT_EQ(list->texCoords, nullptr) << "the image lies on the mesh, not the grid";
    tmDrapeTriLists(2, &zone);
    ASSERT_NE(list->texCoords, nullptr);
    // The image spans the view: 100 world units a unit of u and v.
    EXPECT_NEAR(list->texCoords[0].x, 0.25, 0.02);
    EXPECT_NEAR(list->texCoords[0].y, 0.5, 0.02);
    EXPECT_NEAR(list->texCoords[1].x, 0.75, 0.02);
    EXPECT_NEAR(list->texCoords[1].y, 0.75, 0.02);
    // Draped elsewhere, the next build drops them.
    m.drapeMode = 0;
    tmDrapeTriLists(2, &zone);
    EXPECT_EQ(list->texCoords, nullptr);
    soFreeTriList(&list);
}

TEST_F(MapImageState, DeletingNeverRemovesTheUsersFile) {
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    // A file of the user's that happens to bear the capture's name too.
    for (const char* name : {"user.tif", kTmCaptureFile}) {
        imagetest::plainTiff(scratch.file(name), 8, 8);
        ASSERT_EQ(tmReadTiffImageFile(name), 1);
        tmDeleteImage();
        EXPECT_EQ(tmGetCurrentImage(), nullptr);
        EXPECT_TRUE(std::filesystem::exists(scratch.file(name))) << name;
    }
    std::filesystem::current_path(home);
    // Without an image a delete only resets the sampled state.
    tmMapImage.clipWindow[0] = 5;
    tmMapImage.sampledColumns = 9;
    tmDeleteImage();
    EXPECT_EQ(tmMapImage.clipWindow[0], -1);
    EXPECT_EQ(tmMapImage.sampledColumns, 1);
}

TEST_F(MapImageState, AFileTheReaderRefusesLeavesNoImage) {
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 8, 8).c_str()), 1);
    const std::string bad = scratch.write("bad.tif", "not a tiff at all");
    EXPECT_EQ(tmReadTiffImageFile(bad.c_str()), 0);
    EXPECT_EQ(tmGetCurrentImage(), nullptr);
    EXPECT_FALSE(messages.empty());
}

}  // namespace
}  // namespace map_image_test

// What the renderer leaves out or simplifies, and drawing many of the same thing in one call: read
// from its stats and from the pixels of real frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "window_fixture.h"

using namespace tg;

namespace {

// The pixel figures in these tests rest on this frame size. 180 rows over the roughly 11.7 m seen
// at z = 0 give 15.4 px a metre, and half of 320 columns divided by that gives the edge at 10.4 m.
// Changing either number shifts the thresholds and positions used below.
constexpr int kW = 320, kH = 180;

// A camera 10 m before the origin looking +Z over a black background (15.4 px a metre at z = 0,
// the view's edges at x = +-10.4 m), and whatever `objects` adds.
std::string sceneWith(const std::string& objects) {
    // `objects` is pasted straight after the camera's closing brace, so each object in it must
    // bring its own leading comma. An empty string leaves a valid scene with only the camera.
    return R"({ "objects": [
  { "id": "cam", "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10.1],
    "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0] } ] })" +
           objects + "] }";
}

// `name` becomes both the id and the name, so it has to be unique within a scene for the tests to
// find the object again. `color` goes in as raw JSON, brackets included, and `size` scales all
// three axes alike.
std::string unlitBox(const std::string& name, Vec3 p, float size, const std::string& color,
                     const std::string& mesh = "Box") {
    return R"(, { "id": ")" + name + R"(", "name": ")" + name + R"(", "position": [)" +
           std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           R"(], "scale": [)" + std::to_string(size) + ", " + std::to_string(size) + ", " +
           std::to_string(size) + R"(],
    "components": [ { "type": "MeshRenderer", "mesh": ")" +
           mesh + R"(", "materials": [ { "shader": "Unlit", "color": )" + color + " } ] } ] }";
}

// kBlack matches the camera's background in sceneWith, so a pixel near it means nothing was drawn
// there.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1};

TEST(Culling, WhatIsOutsideTheViewIsNotDrawnAndWhatStraddlesItsEdgeIs) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    // Borda spans x = 9.4 to 11.4, so the view's edge cuts through its centre. Fora lies far to
    // the side at x = 40, and Atras at z = -30 is behind the camera at z = -10.1.
    f.loadScene(sceneWith(unlitBox("Dentro", {0, 0, 0}, 2, "[1, 0, 0]") +
                          unlitBox("Borda", {10.4f, 0, 0}, 2, "[0, 1, 0]") +
                          unlitBox("Fora", {40, 0, 0}, 2, "[0, 0, 1]") +
                          unlitBox("Atras", {0, 0, -30}, 2, "[0, 0, 1]")));
    f.frames(1);
    f.grab();
    const Renderer::Stats& s = f.engine().renderer().stats();
    EXPECT_EQ(s.drawCalls, 2) << "the box in the middle and the one on the edge";
    // Two boxes of 12 triangles each.
    EXPECT_EQ(s.triangles, 24u);
    EXPECT_TRUE(test::near(f.pixel(kW / 2, kH / 2), kRed));
    EXPECT_TRUE(test::near(f.pixel(kW - 3, kH / 2), kGreen)) << "the half inside the view shows";

    // The one outside comes in when it moves into the view.
    f.world().find("Fora")->transform().setPosition({-5, 0, 0});
    // The stats describe the latest frame and do not add up, so a new frame is needed before
    // reading them. A count of 3 also shows that Atras is still left out.
    f.frames(1);
    EXPECT_EQ(f.engine().renderer().stats().drawCalls, 3);
}

TEST(Culling, ObjectsAFewPixelsWideAreLeftOutByTheQualitysMeasure) {
    struct Case {
        float size; // metres, at 15.4 px a metre
        int level;
        bool drawn;
    };
    // The measure is the bounds' diagonal, not the side: 0.06 m * 15.4 * 1.73 is about 1.6 px, and
    // half of that at level 0 is 0.8. The same box therefore falls on either side of one pixel
    // depending on the level.
    const Case cases[] = {
        {0.02f, 3, false}, // its bounds half a pixel across
        {0.06f, 3, true},  // one and a half at the default level
        {0.06f, 0, false}, // under one at the lowest level's half resolution
        {0.2f, 0, true},
    };
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(sceneWith(unlitBox("Grande", {-3, 0, 0}, 2, "[1, 0, 0]") +
                          unlitBox("Pequeno", {3, 0, 0}, 1, "[0, 1, 0]")));
    // The scene is shared by all cases, so each one sets both the scale and the level and takes
    // nothing from the case before. Grande stays large throughout, which is why the count goes
    // down to 1 and not 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " m at level " + std::to_string(c.level));
        f.world().find("Pequeno")->transform().setLocalScale(Vec3(c.size));
        f.engine().renderer().setQualityLevel(c.level);
        f.frames(1);
        const Renderer::Stats& s = f.engine().renderer().stats();
        EXPECT_EQ(s.drawCalls, c.drawn ? 2 : 1);
        EXPECT_EQ(s.culledBySize, c.drawn ? 0 : 1);
    }
}

TEST(Culling, ADetailedObjectFewPixelsWideDrawsAsItsBoundsBoxInItsColour) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(sceneWith(unlitBox("Bola", {0, 0, 0}, 2, "[1, 0, 0]", "Sphere")));
    f.frames(1);
    EXPECT_EQ(f.engine().renderer().stats().simplified, 0) << "30 pixels wide: the sphere itself";
    // Matching the full sphere's count also rules out a coarser version having been drawn.
    EXPECT_EQ(f.engine().renderer().stats().triangles, Mesh::sphere()->triangleCount());

    f.world().find("Bola")->transform().setLocalScale(Vec3(0.14f)); // 2 pixels
    f.frames(1);
    f.grab();
    const Renderer::Stats& s = f.engine().renderer().stats();
    EXPECT_EQ(s.simplified, 1);
    // Twelve triangles are a box, two for each of its six faces.
    EXPECT_EQ(s.triangles, 12u);
    EXPECT_TRUE(test::near(f.pixel(kW / 2, kH / 2), kRed)) << "still there, in its colour";
    // At 0.14 m the shape reaches only about one pixel from the centre, so four pixels to the
    // right must be background.
    EXPECT_TRUE(test::near(f.pixel(kW / 2 + 4, kH / 2), kBlack)) << "and no bigger than it was";
}

TEST(Culling, ARoundObjectSmallOnScreenDrawsItsCoarseVersion) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(sceneWith(unlitBox("Poste", {0, 0, 0}, 1, "[1, 0, 0]", "Cylinder")));
    auto full = Mesh::primitive("Cylinder");
    // The walk follows coarse() until a mesh has none, so the last count belongs to the coarsest
    // version.
    std::vector<size_t> counts; // the versions, finest first
    for (const Mesh* m = full.get(); m; m = m->coarse().get())
        counts.push_back(m->triangleCount());
    f.frames(1);
    size_t before = f.engine().renderer().stats().triangles;
    EXPECT_GT(before, counts.back()) << "40 pixels across: eight sides would show";
    // Smaller on screen, ever coarser versions down the chain, and the same picture.
    for (float scale : {0.5f, 0.25f, 0.15f}) {
        SCOPED_TRACE(scale);
        f.world().find("Poste")->transform().setLocalScale(Vec3(scale));
        f.frames(1);
        f.grab();
        size_t drawn = f.engine().renderer().stats().triangles;
        EXPECT_NE(std::find(counts.begin(), counts.end(), drawn), counts.end()) << "one version";
        EXPECT_LT(drawn, full->triangleCount());
        // Equal is allowed because two neighbouring scales may share a version; only going back to
        // a finer one fails.
        EXPECT_LE(drawn, before);
        before = drawn;
        EXPECT_TRUE(test::near(f.pixel(kW / 2, kH / 2), kRed));
    }
    EXPECT_EQ(before, counts.back()) << "the smallest, the coarsest";
}

// Boxes turned and stretched every way, lit by a sun with shadows over a ground.
const char* kLitBoxes = R"({ "objects": [
  { "id": "cam", "name": "Camera", "tag": "MainCamera", "position": [0, 6, -9], "rotation": [30, 0, 0],
    "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0] } ] },
  { "id": "sun", "name": "Sol", "rotation": [50, 30, 0],
    "components": [ { "type": "Light", "lightType": "Directional", "shadows": true } ] },
  { "id": "ground", "name": "Chao", "components": [ { "type": "MeshRenderer", "mesh": "Plane", "materials": ["Concreto"] } ] },
  { "id": "b0", "name": "Caixa0", "position": [-3, 1, 0], "rotation": [0, 30, 0], "scale": [1, 2, 1],
    "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": ["Pintura"] } ] },
  { "id": "b1", "name": "Caixa1", "position": [0, 0.5, 1], "rotation": [20, 0, 10], "scale": [2, 1, 1],
    "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": ["Pintura"] } ] },
  { "id": "b2", "name": "Caixa2", "position": [3, 1, -1], "rotation": [0, -45, 30], "scale": [1, 1, 3],
    "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": ["Pintura"] } ] },
  { "id": "b3", "name": "Caixa3", "position": [1.5, 2.5, 2], "scale": [0.5, 0.5, 0.5],
    "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": ["Pintura"] } ] }
] })";

TEST(Batching, ManyOfTheSameDrawInOneCallAndLookAsDrawnOneByOne) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(kLitBoxes);
    f.frames(1);
    f.grab();
    // Kept row by row, so pixel (x, y) sits at y * kW + x, the index the comparison below uses.
    // The copy is needed because the second grab replaces what pixel() reads.
    std::vector<Color> together;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            together.push_back(f.pixel(x, y));
    // Copied as a number, since the next frame changes the stats. The material(0) calls below are
    // made only for their effect of giving each box its own material; the result is dropped.
    int calls = f.engine().renderer().stats().drawCalls;

    // Each box its own copy of the paint: the same look, drawn one by one.
    for (const char* name : {"Caixa0", "Caixa1", "Caixa2", "Caixa3"})
        f.world().find(name)->getComponent<MeshRenderer>()->material(0);
    f.frames(1);
    f.grab();
    // Four boxes in one call become four calls, hence 3 more. If the shadow map had split as well,
    // the rise would be 6.
    EXPECT_EQ(f.engine().renderer().stats().drawCalls, calls + 3)
        << "three more calls in the view; the shadow map takes no colour and keeps its one";
    // Counting the differing pixels gives one failure with a total, where a check inside the loop
    // could report up to 57,600. The 0.01 tolerance leaves room for rounding only.
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            differ += !test::near(f.pixel(x, y), together[static_cast<size_t>(y * kW + x)], 0.01f);
    EXPECT_EQ(differ, 0);
}

} // namespace

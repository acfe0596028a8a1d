// Real frames on Mesa's software GL, read back pixel by pixel: meshes, lines, the map inset, text,
// quality, sky, lamps, and what is switched on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "window_fixture.h"

using namespace tg;

namespace {

// The pixel positions in the tests are worked out for this size, so changing it moves nearly every
// point they read.
constexpr int kW = 320, kH = 180;

float brightness(Color c) {
    // A plain mean that leaves alpha out. It is enough for the white and grey surfaces it is used
    // on, where the three channels move together.
    return (c.r + c.g + c.b) / 3;
}

::testing::AssertionResult looksLike(Color c, Color want) {
    // Returns a result object, not a bool, so a failed check prints the colour that was really
    // there.
    if (test::near(c, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1},
    kBlack{0, 0, 0, 1}, kGrey{0.3f, 0.3f, 0.3f, 1};

// Main camera 10 m in front of the origin looking +Z (15.4 px a metre at the
// origin), everything but the map layer; the map camera looks down on x = 100
// into the top-right inset and sees only layer 9.
const char* kSmallScene = R"({ "objects": [
  { "id": "cam", "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10.1],
    "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0], "cullingMask": -513 } ] },
  { "id": "map", "name": "MapCamera", "position": [100, 50, 0], "rotation": [90, 0, 0],
    "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5, "cullingMask": 512, "depth": 1,
      "clearFlags": "SolidColor", "backgroundColor": [0.3, 0.3, 0.3],
      "rect": { "x": 0.7, "y": 0.7, "width": 0.3, "height": 0.3 } } ] },
  { "id": "box", "name": "Caixa", "position": [0, 1, 0], "scale": [4, 2, 0.2],
    "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": [ { "shader": "Unlit" } ] } ] },
  { "id": "line", "name": "Linha", "position": [0, 0, 0],
    "components": [ { "type": "LineRenderer", "alignment": "TransformZ", "numCapVertices": 4,
      "widthCurve": { "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 1 } ] },
      "positions": [ [-6, -2, 0], [6, -2, 0] ], "material": { "shader": "Unlit", "color": [0, 1, 0] } } ] },
  { "id": "mapmark", "name": "Marca", "layer": 9, "position": [100, 0, 0], "scale": [4, 1, 4],
    "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": [ { "shader": "Unlit", "color": [1, 1, 0] } ] } ] },
  { "id": "hidden", "name": "SoNoMapa", "layer": 9, "position": [-4, 3, 0],
    "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": [ { "shader": "Unlit", "color": [1, 1, 0] } ] } ] },
  { "id": "canvas", "name": "Canvas", "components": [ { "type": "Canvas" } ] },
  { "id": "label", "name": "Rotulo", "parent": "canvas", "position": [10, 10, 0],
    "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [600, 160] },
      { "type": "Text", "text": "HHHH", "fontSize": 100, "color": [1, 1, 1] } ] }
] })";

TEST(Render, DrawsATexturedBoxALineTheMapInsetAndText) {
    // Sets up the pattern of these tests: load, draw with frames(), fetch the picture with grab(),
    // then read it with pixel(). A check made before a new grab() would see the older picture.
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(kSmallScene);
    // Left half red, right half blue, made in code as the skin code makes its textures.
    auto tex = std::make_shared<Texture>(2, 1, Texture::Format::DXT1, false);
    tex->setPixel(0, 0, kRed);
    tex->setPixel(1, 0, kBlue);
    // material() gives the box a copy of its own, and its Unlit shader shows the texels without
    // any lamp in the scene.
    f.world().find("Caixa")->getComponent<MeshRenderer>()->material()->mainTexture = tex;
    f.frames(2);
    f.grab();

    // The box is 4 m wide, about 62 px, and centred on column 160. Column 144 is some 1 m left of
    // centre, the middle of the left texel, and 175 lies as far to the right, both clear of the
    // seam.
    EXPECT_TRUE(looksLike(f.pixel(144, 75), kRed)) << "the box's left quarter shows the left texel";
    EXPECT_TRUE(looksLike(f.pixel(175, 75), kBlue));
    // Row 40 is 50 px above the middle, a good 3 m up, while the box ends at 2 m.
    EXPECT_TRUE(looksLike(f.pixel(160, 40), kBlack)) << "above the box: background";
    // 2 m below the centre is 90 + 2 * 15.4, about row 121. Half the width is about 8 px, so the
    // line covers rows 113 to 129 and row 108 misses it.
    EXPECT_TRUE(looksLike(f.pixel(100, 121), kGreen)) << "the line, 1 m wide, 2 m below the origin";
    EXPECT_TRUE(looksLike(f.pixel(100, 108), kBlack)) << "just outside the line's width";
    // Column 64 is 96 px left of centre, or x = -6.2. The last point is at -6 and a cap of radius
    // 0.5 reaches -6.5, so only the cap can colour this pixel.
    EXPECT_TRUE(looksLike(f.pixel(64, 121), kGreen)) << "the round cap reaches past the last point";
    EXPECT_TRUE(looksLike(f.pixel(272, 27), kYellow))
        << "the map layer, seen by the map camera only";
    // The inset covers columns 224 to 320 and rows 0 to 54, since its rect counts from the bottom.
    // This point is in its corner, away from the mark at its centre (272, 27).
    EXPECT_TRUE(looksLike(f.pixel(227, 3), kGrey)) << "the inset's own background";
    // The object "SoNoMapa" at (-4, 3) would fall on this pixel. Mask -513 is every bit except
    // 512, the bit of layer 9, so the main camera has to skip it.
    EXPECT_TRUE(looksLike(f.pixel(98, 44), kBlack)) << "the main camera leaves layer 9 out";
    // The text: white glyphs at the bottom left, nothing beside them.
    EXPECT_GT(f.brightPixels(0, 130, 90, kH, 0.6f), 40);
    // Rows from 130 down start just under the green line, so it cannot be counted as text.
    EXPECT_EQ(f.brightPixels(200, 130, 290, kH, 0.6f), 0);
}

TEST(Render, ScreenshotsAreTheFrameAsDrawn) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(kSmallScene);
    f.frames(1);
    test::TempDir dir;
    // The reason for a failure is written into why, which the assertion prints.
    std::string path = dir.file("quadro.png"), why;
    ASSERT_TRUE(f.engine().renderer().saveScreenshot(path, why)) << why;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    Texture decoded;
    // Decoding the saved file checks the whole way, from the frame through the PNG to the
    // texture's pixels.
    ASSERT_TRUE(decoded.loadImage(png));
    EXPECT_EQ(decoded.width, kW);
    EXPECT_EQ(decoded.height, kH);
    // The centre of the inset. In a picture stored upside down this spot would come from row 152,
    // which is black background.
    EXPECT_TRUE(looksLike(decoded.pixel(272, 27), kYellow)) << "top row first, as on screen";
}

// Frames go straight to the window unless kept: only a kept frame reads back, and the game's
// own renderer keeps none until asked.
TEST(Render, OnlyKeptFramesReadBack) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(kSmallScene);
    Renderer& r = f.engine().renderer();
    // Switched off before the first frame is drawn, so there is no earlier kept frame that could
    // be read by mistake.
    r.keepFrames = false;
    f.frames(1);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // With nothing kept, reading reports failure through its result, so callers have to check it
    // before using the buffer or the size.
    EXPECT_FALSE(r.readPixels(rgba, w, h));
    test::TempDir dir;
    std::string why;
    EXPECT_FALSE(r.saveScreenshot(dir.file("quadro.png"), why));
    // The caller gets words to show, not just a false.
    EXPECT_FALSE(why.empty());
    r.keepFrames = true;
    // The flag counts for frames drawn after it is set, so a new frame is needed before reading.
    f.frames(1);
    f.grab();
    EXPECT_TRUE(looksLike(f.pixel(272, 27), kYellow)) << "the inset, as drawn to the window";
    Color box = f.pixel(160, 75);
    // Colours run from 0 to 1 here, so the limit is 200 of 255 in each channel on average, about
    // 2.35 in total. The box has no texture in this test and stays white.
    EXPECT_GT(box.r + box.g + box.b, 3 * 200 / 255.0f) << "the box, white";
}

// A white ground under a box, a sun from the side and a far marker 350 m away, inside the view.
const char* kQualityScene = R"({ "objects": [
  { "id": "cam", "name": "Camera", "position": [0, 8, -8], "rotation": [40, 0, 0],
    "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0], "farClipPlane": 2000 } ] },
  { "id": "settings", "name": "Settings", "components": [ { "type": "RenderSettings", "ambientLight": [0.25, 0.25, 0.25] } ] },
  { "id": "sun", "name": "Sol", "rotation": [50, 90, 0],
    "components": [ { "type": "Light", "lightType": "Directional", "intensity": 1, "shadows": true } ] },
  { "id": "ground", "name": "Chao", "scale": [3, 1, 3],
    "components": [ { "type": "MeshRenderer", "mesh": "Plane", "materials": [ { "color": [1, 1, 1], "floats": { "_Glossiness": 0 } } ] } ] },
  { "id": "box", "name": "Caixa", "position": [0, 1, 0], "scale": [2, 2, 2],
    "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": [ { "color": [0.5, 0.5, 0.5] } ] } ] },
  { "id": "far", "name": "Longe", "position": [0, -82.6, 330], "scale": [60, 60, 1], "rotation": [15, 0, 0],
    "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": [ { "shader": "Unlit", "color": [1, 0, 1] } ] } ] }
] })";

TEST(Render, QualityLevelsDifferAndApplyAtOnce) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(kQualityScene);
    const Camera& cam = *Camera::main(f.world());
    // The sun shines towards +X, 50 degrees down. The box ends at x = 1 and is 2 m high, so its
    // shadow reaches 1 + 2 / tan 50°, about x = 2.7: x = 2 is in it, and x = -2.2 is on the sunny
    // side.
    Vec2 shaded = f.screenPoint(cam, {2, 0, 0}), lit = f.screenPoint(cam, {-2.2f, 0, 0});
    // The marker is 338 m ahead of the camera and 90.6 m below it, about 350 m away. That is 15
    // degrees down, inside a view whose upper edge is 10 degrees down.
    Vec2 far = f.screenPoint(cam, {0, -82.6f, 330});
    struct Case {
        int level;
        bool shadows;
        bool farDrawn; // draw distance past 350 m
        float scale;
    };
    const Case cases[] = {
        {0, false, false, 0.5f}, {1, false, false, 0.7f}, {2, true, false, 0.85f},
        {3, true, true, 1.0f},   {4, true, true, 1.0f},   {5, true, true, 1.0f},
        {2, true, false, 0.85f}, // and back down again
    };
    // The points were worked out once, in window pixels, and serve every level, because the
    // picture read back keeps the window's size even when the view is drawn smaller.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // No reload follows: the next frame alone has to show the new level. The repeated level 2
        // at the end makes sure that what level 5 switched on goes away again.
        f.engine().renderer().setQualityLevel(c.level);
        f.frames(1);
        f.grab();
        // A ratio, so a change in overall brightness between levels cancels out and only the
        // shadow counts.
        float ratio = brightness(f.pixel(int(shaded.x), int(shaded.y))) /
                      brightness(f.pixel(int(lit.x), int(lit.y)));
        if (c.shadows)
            EXPECT_LT(ratio, 0.7f) << "the box's shadow darkens the ground";
        else
            EXPECT_GT(ratio, 0.9f) << "no shadow map at this level";
        // Compares two truths, so a marker drawn at a level that should cut it off fails as well
        // as one that is missing.
        EXPECT_EQ(test::near(f.pixel(int(far.x), int(far.y)), {1, 0, 1, 1}), c.farDrawn);
        // The scene is drawn at a part of the window's width: 160 at level 0, 224 at level 1, 272
        // at level 2 and the full 320 from level 3.
        EXPECT_EQ(f.engine().renderer().stats().viewWidth, int(std::lround(kW * c.scale)));
    }
    // A level past the top is brought down to 5, not refused, so a caller can read back what it
    // really got.
    f.engine().renderer().setQualityLevel(9);
    EXPECT_EQ(f.engine().renderer().qualityLevel(), 5) << "levels stop at 5";
}

TEST(Render, TheSkyTurnsWithItsRotation) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    // The checker has eight cells around: 45 degrees each.
    f.loadScene(R"({ "objects": [
      { "id": "cam", "name": "Camera", "components": [ { "type": "Camera" } ] },
      { "id": "s", "name": "Settings", "components": [ { "type": "RenderSettings",
        "skybox": { "shader": "Sky", "mainTexture": "xadrez" } } ] } ] })");
    // A reference to the material the world draws with, so each setFloat() below reaches the next
    // frame without another load.
    Material& sky = *RenderSettings::of(f.world())->skybox;
    std::vector<Color> seen;
    for (float degrees : {0.0f, 45.0f, 90.0f}) {
        sky.setFloat("_Rotation", degrees);
        f.frames(1);
        f.grab();
        seen.push_back(
            f.pixel(kW / 2 + 40, kH / 2 + 30)); // inside a cell, clear of its blurred edges
    }
    // The loose tolerance makes this check strict: the colours have to be more than 0.3 apart, as
    // the light and dark cells are.
    EXPECT_FALSE(test::near(seen[0], seen[1], 0.3f)) << "a cell further round";
    // A turn of 90 degrees is two cells of 45, one light and one dark, so the pattern falls on
    // itself. Together with the check above this fixes the size of a turn, not just that something
    // moved.
    EXPECT_TRUE(test::near(seen[0], seen[2], 0.05f)) << "two cells round: the same colour again";
}

// There is no sun and the ambient light is black, so any brightness on the ground comes from one
// of the two lamps.
TEST(Render, LampsLightTheGroundOnlyWhileSwitchedOn) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(R"({ "objects": [
      { "id": "cam", "name": "Camera", "position": [0, 10, 0], "rotation": [90, 0, 0],
        "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0] } ] },
      { "id": "s", "name": "Settings", "components": [ { "type": "RenderSettings", "ambientLight": [0, 0, 0] } ] },
      { "id": "ground", "name": "Chao", "components": [ { "type": "MeshRenderer", "mesh": "Plane",
        "materials": [ { "color": [1, 1, 1], "floats": { "_Glossiness": 0 } } ] } ] },
      { "id": "point", "name": "Poste", "position": [-2, 1, 0],
        "components": [ { "type": "Light", "lightType": "Point", "range": 3, "intensity": 2 } ] },
      { "id": "spot", "name": "Farol", "position": [2, 2, 0], "rotation": [90, 0, 0],
        "components": [ { "type": "Light", "lightType": "Spot", "range": 6, "spotAngle": 40, "intensity": 2 } ] } ] })");
    const Camera& cam = *Camera::main(f.world());
    // Reads the picture of the last grab(), so it must be called after one. The camera never
    // moves, so a ground point keeps its pixel in both halves of the test.
    auto at = [&](Vec3 p) {
        Vec2 s = f.screenPoint(cam, p);
        return brightness(f.pixel(int(s.x), int(s.y)));
    };
    Light* point = f.world().find("Poste")->getComponent<Light>();
    Light* spot = f.world().find("Farol")->getComponent<Light>();
    f.frames(1);
    f.grab();
    // The lamp hangs 1 m above this point. The spot's point is over 4 m from the lamp, whose range
    // is 3, so each lamp is tested alone.
    EXPECT_GT(at({-2, 0, 0}), 0.5f) << "under the lamp";
    EXPECT_GT(at({2, 0, 0}), 0.5f) << "inside the spot's cone";
    // The spot is 2 m up with 20 degrees to each side, a circle of about 0.73 m on the ground. At
    // 1.6 m off, the distance is 2.6 m of a range of 6, so only the cone can make it dark.
    EXPECT_LT(at({2, 0, 1.6f}), 0.05f) << "outside the cone, within range";
    // 3.5 m along the ground and 1 m down is 3.64 m from the lamp, past its range of 3.
    EXPECT_LT(at({-2, 0, -3.5f}), 0.05f) << "beyond the lamp's range";
    // One lamp goes out by its component and the other by its object, so both ways of switching
    // off are covered.
    point->setEnabled(false);
    spot->gameObject()->setActive(false);
    f.frames(1);
    f.grab();
    EXPECT_LT(at({-2, 0, 0}), 0.05f);
    EXPECT_LT(at({2, 0, 0}), 0.05f);
}

// What was switched on before the window opened is drawn once it is open.
TEST(Render, AWindowOpenedAfterTheSceneLoadedDrawsIt) {
    // Has to come before openWindow(), since it chooses the video output the window is made on.
    test::useOffscreenVideo();
    test::GameFixture game;
    game.loadScene(kSmallScene);
    // Runs a frame with no window yet, so the components are already switched on before the
    // renderer has anything to draw to.
    game.frames(1);
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.vsync = false;
    // An empty string means success. A machine without a display skips the test, but in CI it
    // fails, so that a broken setup there cannot pass as a skip.
    if (std::string error = game.engine().openWindow(o); !error.empty()) {
        if (test::inCi())
            FAIL() << "no window in CI: " << error;
        GTEST_SKIP() << "no window: " << error;
    }
    // This game does not come from the window fixture, so frames have to be kept by request before
    // one is drawn for reading.
    game.engine().renderer().keepFrames = true;
    game.frames(1);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(game.engine().renderer().readPixels(rgba, w, h));
    // Four bytes a pixel, rows from the top: row 75, column 160 in a width of 320 starts at byte
    // (75 * 320 + 160) * 4 = 96640.
    const uint8_t* box = &rgba[(75 * static_cast<size_t>(w) + 160) * 4];
    EXPECT_GT(box[0] + box[1] + box[2], 3 * 200) << "the box, white";
}

// Each kind of drawn component leaves the picture when it or its object is switched off or it
// is destroyed, and comes back when switched on again.
TEST(Render, WhatIsSwitchedOffOrDestroyedLeavesThePictureAndComesBack) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    struct Case {
        const char* what;
        const char* object;
        // A function, not a pointer, because each case loads the scene afresh and the component
        // has to be found in the new objects.
        std::function<Component*(GameObject&)> component;
        // Looks at one spot that only this component colours, in the picture last grabbed.
        std::function<bool(test::WindowFixture&)> shown;
    };
    const Case cases[] = {
        {"a mesh renderer", "Caixa", [](GameObject& g) { return g.getComponent<MeshRenderer>(); },
         [](test::WindowFixture& w) {
             return test::near(w.pixel(160, 75), {1, 1, 1, 1});
         }},
        {"a line renderer", "Linha", [](GameObject& g) { return g.getComponent<LineRenderer>(); },
         [](test::WindowFixture& w) { return test::near(w.pixel(100, 121), kGreen); }},
        {"the map camera", "MapCamera", [](GameObject& g) { return g.getComponent<Camera>(); },
         [](test::WindowFixture& w) { return test::near(w.pixel(272, 27), kYellow); }},
        {"a canvas and its text", "Canvas", [](GameObject& g) { return g.getComponent<Canvas>(); },
         [](test::WindowFixture& w) { return w.brightPixels(0, 130, 90, kH, 0.6f) > 40; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case ends by destroying its component, so the next one needs the whole scene back.
        f.loadScene(kSmallScene);
        GameObject& g = *f.world().find(c.object);
        Component* component = c.component(g);
        // Draws one frame and grabs it before looking, so each change has to show in the very next
        // frame. The text names the step that failed.
        const auto expectShown = [&](bool shown, const char* after) {
            f.frames(1);
            f.grab();
            EXPECT_EQ(c.shown(f), shown) << after;
        };
        expectShown(true, "loaded");
        component->setEnabled(false);
        expectShown(false, "component switched off");
        // Undone before the object is switched off, so that each switch is tested with the other
        // one on.
        component->setEnabled(true);
        expectShown(true, "component switched on again");
        g.setActive(false);
        expectShown(false, "object switched off");
        g.setActive(true);
        expectShown(true, "object switched on again");
        // Only the component goes and its object stays. The pointer must not be used after this,
        // and the next case fetches its own.
        f.world().destroy(component);
        expectShown(false, "component destroyed");
    }
}

// Two full-screen layers of the same rank: the later one in the scene stays on top, also after
// the earlier one is switched off and on again.
TEST(Render, SwitchingBackOnKeepsTheSceneOrder) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    struct Case {
        const char* what;
        const char* scene;
        // Names the earlier, red layer, the one that should be covered. Toggling the blue one
        // would prove nothing, since it belongs on top anyway.
        const char* toggled;
    };
    const Case cases[] = {
        {"cameras of the same depth draw in scene order", R"({ "objects": [
          { "id": "a", "name": "Vermelha", "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [1, 0, 0] } ] },
          { "id": "b", "name": "Azul", "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 1] } ] } ] })",
         "Vermelha"},
        {"canvases of the same sorting order draw in scene order", R"({ "objects": [
          { "id": "cam", "name": "Camera", "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0] } ] },
          { "id": "a", "name": "Vermelho", "components": [ { "type": "Canvas" } ] },
          { "id": "a.img", "name": "Fundo", "parent": "a", "components": [ { "type": "Image", "color": [1, 0, 0] } ] },
          { "id": "b", "name": "Azul", "components": [ { "type": "Canvas" } ] },
          { "id": "b.img", "name": "Fundo", "parent": "b", "components": [ { "type": "Image", "color": [0, 0, 1] } ] } ] })",
         "Vermelho"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.loadScene(c.scene);
        f.frames(1);
        f.grab();
        // Both layers fill the window, so the centre pixel shows whichever was drawn last.
        EXPECT_TRUE(looksLike(f.pixel(160, 90), kBlue)) << "loaded";
        GameObject* toggled = f.world().find(c.toggled);
        toggled->setActive(false);
        // Drawn while the layer is off, so the renderer really goes through a frame without it.
        // Switching off and on with no frame between would test less.
        f.frames(1);
        toggled->setActive(true);
        f.frames(1);
        f.grab();
        // The returning layer has to take its old place in the scene order. If it were put at the
        // end of the list it would be drawn last, and this pixel would be red.
        EXPECT_TRUE(looksLike(f.pixel(160, 90), kBlue)) << "switched off and on again";
    }
}

} // namespace

namespace {

// The three boxes stand at different angles from the camera, so none hides another, and being
// unlit they change colour through the fog alone.
TEST(Render, FogFadesTheDistanceAndTheHorizonIntoItsColour) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    // Red unlit boxes near, half way into the fog and past its end; a plain gradient sky.
    f.loadScene(R"({ "objects": [
      { "id": "cam", "name": "Camera", "tag": "MainCamera", "position": [0, 0, 0],
        "components": [ { "type": "Camera", "farClipPlane": 1000 } ] },
      { "id": "s", "name": "Settings", "components": [ { "type": "RenderSettings",
        "skybox": { "shader": "Sky", "color": [1, 1, 1], "colors": { "_HorizonColor": [1, 1, 1], "_GroundColor": [0, 0, 0] } },
        "fog": true, "fogColor": [0, 0, 1], "fogStartDistance": 50, "fogEndDistance": 150 } ] },
      { "id": "near", "name": "Perto", "position": [-3, 0, 20],
        "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": [ { "shader": "Unlit", "color": [1, 0, 0] } ] } ] },
      { "id": "mid", "name": "Meio", "position": [0, 0, 100], "scale": [5, 5, 1],
        "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": [ { "shader": "Unlit", "color": [1, 0, 0] } ] } ] },
      { "id": "far", "name": "Longe", "position": [30, 0, 300], "scale": [15, 15, 1],
        "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": [ { "shader": "Unlit", "color": [1, 0, 0] } ] } ] }
    ] })");
    f.frames(1);
    f.grab();
    const Camera& cam = *Camera::main(f.world());
    // Finds the pixel of a world point in the grabbed picture, so the checks can name the boxes by
    // their positions in the scene.
    auto at = [&](Vec3 p) {
        Vec2 s = f.screenPoint(cam, p);
        return f.pixel(int(s.x), int(s.y));
    };
    EXPECT_TRUE(looksLike(at({-3, 0, 20}), kRed)) << "before the fog starts";
    // Fog runs from 50 to 150, so at 100 its share is (100 - 50) / (150 - 50) = 0.5: half red,
    // half blue.
    EXPECT_TRUE(looksLike(at({0, 0, 100}), {0.5f, 0, 0.5f, 1})) << "half way through it";
    // At 300 the share is held at 1. The far plane is at 1000, so the box is still drawn and the
    // blue here is fog over it.
    EXPECT_TRUE(looksLike(at({30, 0, 300}), kBlue)) << "past its end: fog only";
    // The camera looks level, so the horizon is at row 90 and this row looks down. The sky's
    // ground colour is black, so blue can come only from the fog.
    EXPECT_TRUE(looksLike(f.pixel(20, kH - 5), kBlue)) << "below the horizon: fog, not sky";
    // 87 rows above the horizon the sky's white has to come through, so the fog on the sky must
    // fade with height and not cover it all.
    EXPECT_TRUE(looksLike(f.pixel(20, 3), {1, 1, 1, 1})) << "high up the sky is its own";
}

} // namespace

namespace {

// A kilometre from the origin, seen through an untagged camera while a map camera (listed first,
// looking down on the origin) draws its inset: the box still casts its shadow where the player
// looks.
TEST(Render, TheSunsShadowFollowsTheViewFarFromTheOrigin) {
    test::WindowFixture f(kW, kH);
    TG_REQUIRE_WINDOW(f);
    f.loadScene(R"({ "objects": [
      { "id": "map", "name": "MapCamera", "position": [0, 50, 0], "rotation": [90, 0, 0],
        "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5, "depth": 1,
          "rect": { "x": 0.8, "y": 0.8, "width": 0.2, "height": 0.2 } } ] },
      { "id": "cab", "name": "Cabine", "position": [1000, 8, -8], "rotation": [40, 0, 0],
        "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0] } ] },
      { "id": "settings", "name": "Settings", "components": [ { "type": "RenderSettings", "ambientLight": [0.25, 0.25, 0.25] } ] },
      { "id": "sun", "name": "Sol", "rotation": [50, 90, 0],
        "components": [ { "type": "Light", "lightType": "Directional", "intensity": 1, "shadows": true } ] },
      { "id": "ground", "name": "Chao", "position": [1000, 0, 0], "scale": [3, 1, 3],
        "components": [ { "type": "MeshRenderer", "mesh": "Plane", "materials": [ { "color": [1, 1, 1], "floats": { "_Glossiness": 0 } } ] } ] },
      { "id": "box", "name": "Caixa", "position": [1000, 1, 0], "scale": [2, 2, 2],
        "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": [ { "color": [0.5, 0.5, 0.5] } ] } ] }
    ] })");
    // Level 3 draws shadows, as the quality test above shows, so the result does not hang on the
    // level the game starts with.
    f.engine().renderer().setQualityLevel(3);
    f.frames(1);
    f.grab();
    // Fetched by name because neither camera carries the main tag, and the points have to be
    // projected through the one the player looks through.
    const Camera& cab = *f.world().find("Cabine")->getComponent<Camera>();
    // The same offsets from the box as in the quality test, 2 and -2.2, moved by 1000. The shadow
    // now reaches from x = 1001 to about 1002.7, and both points fall near the middle of the
    // window, clear of the map inset.
    Vec2 shaded = f.screenPoint(cab, {1002, 0, 0}), lit = f.screenPoint(cab, {997.8f, 0, 0});
    float ratio = brightness(f.pixel(int(shaded.x), int(shaded.y))) /
                  brightness(f.pixel(int(lit.x), int(lit.y)));
    // A shadow area laid around the origin, or around what the map camera sees, would miss this
    // box, and the two points would be about equally bright.
    EXPECT_LT(ratio, 0.7f) << "the box's shadow darkens the ground beside it";
}

} // namespace

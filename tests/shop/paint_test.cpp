// Paint buttons and gloss sliders on real materials.
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "shop/brilho_material.h"
#include "shop/set_material_manager.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Two body parts in "Pintura"; a metallic and a gloss slider on it.
const char* kPaintScene = R"({ "objects": [
    { "id": "cabine", "name": "Cabine", "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": ["Pintura"] } ] },
    { "id": "bau", "name": "Bau", "components": [ { "type": "MeshRenderer", "mesh": "Box", "materials": ["Pintura"] } ] },
    { "id": "metal", "name": "Metal", "components": [ { "type": "Slider",
        "onValueChanged": [ { "target": { "ref": "metal" }, "component": "BrilhoMaterial", "operation": "SetValue", "dynamic": true } ] },
        { "type": "BrilhoMaterial", "material": "Pintura", "slider": { "ref": "metal", "component": "Slider" } } ] },
    { "id": "brilho", "name": "Brilho", "components": [ { "type": "Slider",
        "onValueChanged": [ { "target": { "ref": "brilho" }, "component": "BrilhoMaterial", "operation": "ValueBrilho", "dynamic": true } ] },
        { "type": "BrilhoMaterial", "material": "Pintura", "slider": { "ref": "brilho", "component": "Slider" } } ] },
    { "id": "tinta", "name": "Tinta", "components": [ { "type": "SetMaterialManager",
        "matIndex": ["Pintura", "PinturaAzul", "Cromado"], "busPart": [ { "ref": "cabine" }, { "ref": "bau" } ] } ] } ] })";

// Holds the material that the metallic slider's BrilhoMaterial works on. The sliders and both body
// parts name the same "Pintura", so a change made through a slider can be read back through a
// part.
struct PaintTest : ::testing::Test {
    test::GameFixture game;
    std::shared_ptr<Material> paint;
    // Runs no frame, so a test can still read the material as it was before the components start.
    void SetUp() override {
        game.loadScene(kPaintScene);
        paint = game.world().find("Metal")->getComponent<BrilhoMaterial>()->material;
        // A fatal failure in SetUp keeps the test body from running, so the tests may use paint
        // without checking it.
        ASSERT_TRUE(paint);
    }
    Slider* slider(const std::string& name) {
        return game.world().find(name)->getComponent<Slider>();
    }
    // Returns the shared pointer of slot 0, so tests can compare which material a part wears and
    // not just its values.
    std::shared_ptr<Material> on(const std::string& part) {
        return game.world().find(part)->getComponent<MeshRenderer>()->sharedMaterial(0);
    }
};

TEST_F(PaintTest, TheMetallicSliderStartsAtTheGlossAndWritesItIntoMetallic) {
    // Has to be read before the first frame, which overwrites the metallic value.
    const float gloss = paint->getFloat("_Glossiness");
    // If both values were equal from the outset, the metallic check below would pass even with
    // nothing written.
    ASSERT_NE(gloss, paint->getFloat("_Metallic"));
    game.frames(1);
    EXPECT_EQ(slider("Metal")->value(), gloss);
    EXPECT_EQ(slider("Brilho")->value(), gloss);
    // The slider's starting value reaches the material too, so the old metallic value is lost
    // without the player touching anything.
    EXPECT_EQ(paint->getFloat("_Metallic"), gloss);
    EXPECT_EQ(paint->getFloat("_Glossiness"), gloss);
    EXPECT_EQ(paint->shader, "Standard");
}

TEST_F(PaintTest, SlidersSetTheirPropertyOnTheSharedMaterial) {
    game.frames(1);
    struct Case {
        const char* slider;
        float value;
        const char* property;
    };
    const Case cases[] = {
        {"Metal", 0.0f, "_Metallic"},     {"Metal", 1.0f, "_Metallic"},
        {"Brilho", 0.0f, "_Glossiness"},  {"Brilho", 1.0f, "_Glossiness"},
        {"Brilho", 0.25f, "_Glossiness"},
    };
    // Both ends of the slider range are tried for each property, and 0.25 for a value in between.
    // These floats are exact, so plain equality will do.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.value));
        slider(c.slider)->setValue(c.value);
        EXPECT_EQ(paint->getFloat(c.property), c.value);
        // Reading through the cab's renderer shows that the value landed on the shared material
        // and not on a copy.
        EXPECT_EQ(on("Cabine")->getFloat(c.property), c.value);
    }
}

TEST_F(PaintTest, SetColorPaintsEveryPartAndIgnoresIndicesOffTheList) {
    game.frames(1);
    auto* tinta = game.world().find("Tinta")->getComponent<SetMaterialManager>();
    tinta->SetColor(1);
    // Compares pointers: the part must wear the very material in the list.
    EXPECT_EQ(on("Cabine"), tinta->matIndex[1]);
    EXPECT_EQ(on("Bau"), tinta->matIndex[1]);
    // The list has entries 0 to 2, so 3 is the first index past it. A bad index leaves the parts
    // on entry 1.
    for (int bad : {3, -1, 1000}) {
        tinta->SetColor(bad);
        EXPECT_EQ(on("Cabine"), tinta->matIndex[1]);
    }
    // Index 2 is valid, but with no parts left there is nothing to paint, so the trailer keeps
    // entry 1.
    tinta->busPart.clear();
    tinta->SetColor(2);
    EXPECT_EQ(on("Bau"), tinta->matIndex[1]);
}

} // namespace

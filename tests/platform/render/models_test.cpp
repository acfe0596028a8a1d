// The render models without a window: line strips, materials shared and owned, assets named in
// scenes, images.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/render/assets.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// ---- line strips ----------------------------------------------------------------------

struct LineCase {
    // Doubles as the test's name, so it has to be unique in the table and may hold only letters,
    // digits and spaces once the generator below has run.
    const char* what;
    std::vector<Vec3> points;
    int corners, caps;
    // Exact counts, not limits: a stray extra vertex fails a case just as a lost one does.
    size_t vertices, triangles;
};

// GoogleTest finds this by argument lookup and prints a failing case as its short name, where it
// would otherwise dump the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class LineStrip : public ::testing::TestWithParam<LineCase> {};

// Builds the strip straight from the component's fields with no window, so the counts depend only
// on the points and the two vertex settings.
TEST_P(LineStrip, HasTheVerticesItsCornerAndCapCountsAskFor) {
    const LineCase& c = GetParam();
    test::GameFixture game;
    auto* line = game.world().createObject("Linha")->addComponent<LineRenderer>();
    line->setPositions(c.points);
    line->numCornerVertices = c.corners;
    line->numCapVertices = c.caps;
    // The second argument is the viewer's position. It lies 10 m above the points' plane and so
    // off every segment, which leaves a direction for the strip to face.
    LineGeometry g = buildLineGeometry(*line, {0, 10, 0});
    EXPECT_EQ(g.positions.size(), c.vertices);
    // Three indices a triangle: the capped case has 2 + 2 * 5 = 12 triangles, hence 36 indices.
    EXPECT_EQ(g.indices.size(), c.triangles * 3);
    EXPECT_EQ(g.uvs.size(), g.positions.size());
}

// With 4 cap vertices a cap has 5 slices, so 1 centre + 1 first edge + 5 = 7 vertices and 5
// triangles, and the two ends bring 4 vertices to 18. The round turn adds one such fan of 7 to its
// two quads: 15 vertices and 9 triangles.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineStrip,
    ::testing::Values(
        // A segment is one quad.
        LineCase{"segment", {{0, 0, 0}, {10, 0, 0}}, 0, 0, 4, 2},
        // Each cap is a fan of caps + 1 slices: centre, first edge, then one vertex a slice.
        LineCase{"capped", {{0, 0, 0}, {10, 0, 0}}, 0, 4, 4 + 2 * 7, 2 + 2 * 5},
        // Square corners share the mitred edge: no extra vertices.
        LineCase{"mitred turn", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 0, 0, 8, 4},
        // A round corner fills the outer wedge with corners + 1 slices.
        LineCase{"round turn", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 4, 0, 8 + 7, 4 + 5},
        // A straight run through a middle point needs no corner fan.
        LineCase{"straight through", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 4, 0, 8, 4},
        // Repeated points collapse; one point left draws nothing.
        LineCase{"repeated", {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}}, 0, 0, 4, 2},
        LineCase{"single point", {{3, 0, 0}, {3, 0, 0}}, 4, 4, 0, 0}),
    [](const auto& info) {
        // GoogleTest rejects spaces in parameter names, so "mitred turn" is listed as
        // "mitred_turn".
        std::string n = info.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(LineStripShape, WidthFollowsTheCurveAndTheStripFacesAlongTheObjectsZ) {
    test::GameFixture game;
    // As the route lines are made: turned flat, facing along local Z, world positions.
    GameObject* g = game.world().createObject("Rota");
    // A quarter turn about X points the object's Z straight down, so a strip that faces along it
    // lies level whatever its height.
    g->transform().setEulerAngles({90, 0, 0});
    auto* line = g->addComponent<LineRenderer>();
    line->alignment = LineRenderer::Alignment::TransformZ;
    // Keys are time and value: the curve gives 1 at the start and 3 at the end, and the multiplier
    // doubles both, hence the widths 2 and 6 checked below.
    line->widthCurve.keys = {{0, 1}, {1, 3}};
    line->widthMultiplier = 2;
    line->setPositions({{0, 5, 0}, {0, 5, 20}});
    LineGeometry geo = buildLineGeometry(*line, {100, 0, 0}); // the viewer plays no part here
    // Stops the test on any other count, since the checks below index vertices 0 to 3.
    ASSERT_EQ(geo.positions.size(), 4u);
    for (Vec3 p : geo.positions)
        EXPECT_NEAR(p.y, 5, 1e-4) << "flat on the ground, seen from above";
    // Vertices come in pairs across the line, 0 and 1 at its start, 2 and 3 at its end, so the
    // distance within a pair is the full width there.
    EXPECT_NEAR(glm::distance(geo.positions[0], geo.positions[1]), 2, 1e-4) << "start: 1 x 2";
    EXPECT_NEAR(glm::distance(geo.positions[2], geo.positions[3]), 6, 1e-4) << "end: 3 x 2";

    line->alignment = LineRenderer::Alignment::View;
    // The viewer is now level with the strip and beside its middle, looking along X. The line runs
    // along Z, so its width has to run along Y and every vertex keeps x = 0.
    geo = buildLineGeometry(*line, {100, 5, 10});
    for (Vec3 p : geo.positions)
        EXPECT_NEAR(p.x, 0, 1e-4) << "faces a viewer off to the side: upright";
}

TEST(LineStripShape, LocalPositionsFollowTheObject) {
    test::GameFixture game;
    GameObject* g = game.world().createObject("Linha");
    g->transform().setPosition({100, 0, 0});
    auto* line = g->addComponent<LineRenderer>();
    // From here the points count from the object at x = 100. If they were still read as world
    // positions, the vertices would lie around x = 0.
    line->useWorldSpace = false;
    line->setPositions({{0, 0, 0}, {0, 0, 10}});
    // The tolerance leaves room for half of a 1 m width on each side, x from 99.5 to 100.5, plus
    // rounding.
    for (Vec3 p : buildLineGeometry(*line, {100, 10, 5}).positions)
        EXPECT_NEAR(p.x, 100, 0.51);
}

// ---- materials ------------------------------------------------------------------------

TEST(Materials, ARenderersOwnCopyLeavesTheSharedMaterialAlone) {
    test::GameFixture game;
    auto paint = std::make_shared<Material>();
    paint->name = "Pintura";
    auto* a = game.world().createObject("A")->addComponent<MeshRenderer>();
    auto* b = game.world().createObject("B")->addComponent<MeshRenderer>();
    // Both renderers get the same pointer, so there is one material until one of them asks for its
    // own through material().
    a->setMaterial(paint);
    b->setMaterial(paint);

    paint->setFloat("_Glossiness", 0.9f); // on the material itself: both renderers see it
    EXPECT_FLOAT_EQ(b->sharedMaterial()->getFloat("_Glossiness"), 0.9f);

    // The first material() call makes the copy and puts it in the slot. It comes after the gloss
    // was set to 0.9 on the shared material, so the copy has to carry that value over.
    Material* own = a->material();
    own->mainTextureOffset = {0.5f, 0};
    EXPECT_EQ(a->material(), own) << "made once, then kept";
    EXPECT_NE(own, paint.get());
    EXPECT_FLOAT_EQ(own->getFloat("_Glossiness"), 0.9f) << "the copy starts as the shared one";
    EXPECT_EQ(paint->mainTextureOffset, Vec2(0)) << "the shared one does not scroll";
    EXPECT_EQ(b->sharedMaterial(), paint);
    // A slot number that is out of range gives null and creates nothing, so a caller with a
    // computed slot has to test the result.
    EXPECT_EQ(a->material(3), nullptr) << "past the slots";

    // The plain pointer own is not used after this line, because the renderer gives up the copy it
    // points to.
    a->setMaterial(paint); // a new paint ends the own copy
    EXPECT_EQ(a->sharedMaterial(), paint);
}

TEST(Materials, ShadersAreLookedUpByName) {
    // The result is a pointer, null for a name that is not known, so a lookup with a name from
    // outside needs a test before it is dereferenced.
    EXPECT_NE(Shader::find("Standard"), nullptr);
    EXPECT_TRUE(Shader::find("Transparent")->transparent);
    EXPECT_EQ(Shader::find("Legacy/Bumped"), nullptr);
    Material m;
    m.setShader(Shader::find("Standard"));
    // No setFloat has run on this material, so both values read here are defaults.
    EXPECT_FLOAT_EQ(m.getFloat("_Glossiness"), 0.5f) << "a new Standard surface is half glossy";
    EXPECT_FLOAT_EQ(m.getFloat("_Metallic"), 0);
    // Writing the name directly skips the lookup, so a material can carry a name no shader has.
    // shaderInfo() then answers with Standard, and drawing code has a shader to work with.
    m.shader = "Legacy/Bumped";
    EXPECT_EQ(m.shaderInfo().name, "Standard");
    // "_Color" and "_MainTex" are the named faces of the members.
    m.setColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(m.color, (Color{0, 1, 0, 1}));
    auto t = std::make_shared<Texture>(4, 4);
    m.setTexture("_MainTex", t);
    // Offsets are set by texture name too, and for "_MainTex" the value lands in the plain member,
    // so either way of writing it is seen by readers of the other.
    m.setTextureOffset("_MainTex", {1, 0});
    EXPECT_EQ(m.mainTexture, t);
    EXPECT_EQ(m.mainTextureOffset, Vec2(1, 0));
}

// ---- assets named in scene data ----------------------------------------------------------

TEST(SceneAssets, NamesFindTheSameSharedAssetsAndModelsKeepTheirSlots) {
    test::GameFixture game;
    game.loadScene(R"({ "objects": [
      { "id": "a", "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "Caminhao",
        "materials": ["Pintura", "Chassi", "Vidro", "Pneu", "Bau"] } ] },
      { "id": "b", "name": "B", "components": [ { "type": "MeshRenderer", "mesh": "Box",
        "materials": ["Pintura", { "shader": "Unlit", "color": "#ff0000", "mainTexture": "placa" }] } ] } ] })");
    auto* a = game.world().find("A")->getComponent<MeshRenderer>();
    auto* b = game.world().find("B")->getComponent<MeshRenderer>();
    // This compares pointers, not contents: two equal copies would fail, and a change made to one
    // object's paint would then not reach the other.
    EXPECT_EQ(a->sharedMaterial(0), b->sharedMaterial(0)) << "one \"Pintura\" for the whole game";
    EXPECT_FLOAT_EQ(a->sharedMaterial(0)->getFloat("_Metallic"), 0.3f);
    // One submesh for each of the five materials listed in the scene, in the same order. The loop
    // below then makes sure no slot is there in name only.
    EXPECT_EQ(a->mesh->submeshes.size(), 5u) << "paint, chassis, glass, tyres, box";
    for (const auto& slot : a->mesh->submeshes)
        EXPECT_FALSE(slot.empty());
    // Slot 1 was written as an object in the scene instead of a name, so its material is built
    // from those fields and belongs to no named asset.
    const Material& inPlace = *b->sharedMaterial(1);
    EXPECT_EQ(inPlace.shader, "Unlit");
    // Has to stop the test when null, as the next line reads through the pointer.
    ASSERT_TRUE(inPlace.mainTexture);
    EXPECT_EQ(inPlace.mainTexture->width, 32) << "placa.jpg, a JPEG";
}

TEST(SceneAssets, RoundPartsGiveModelsACoarseVersionInTheSameSlotsUntilTheMeshChanges) {
    EXPECT_FALSE(Mesh::primitive("Box")->coarse()) << "nothing to save on a box";
    for (const char* round : {"Cylinder", "Sphere"}) {
        SCOPED_TRACE(round);
        auto m = Mesh::primitive(round);
        ASSERT_TRUE(m->coarse());
        // Each version coarser and straying farther than the one before.
        const Mesh* at = m.get();
        float error = 0;
        for (; at->coarse(); at = at->coarse().get()) {
            EXPECT_LT(at->coarse()->triangleCount(), at->triangleCount());
            // coarseError() belongs to the finer mesh and tells how far its next version strays.
            // Starting from 0 also demands that the first step reports some error.
            EXPECT_GT(at->coarseError(), error);
            error = at->coarseError();
        }
        EXPECT_LT(at->triangleCount(), m->triangleCount() / 2) << "the coarsest";
        // The flat side of a square inside a circle of radius 0.5 lies 0.5 * (1 - cos 45°), about
        // 0.146, within the circle, just under the limit.
        EXPECT_LT(error, 0.15f) << "of a shape 1 m across: a square prism at the coarsest";
    }

    test::GameFixture game;
    game.loadScene(R"({ "objects": [
      { "id": "a", "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "Caminhao",
        "materials": ["Pintura", "Chassi", "Vidro", "Pneu", "Bau"] } ] } ] })");
    auto mesh = game.world().find("A")->getComponent<MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh->coarse()) << "the wheels are cylinders";
    // Every version down the chain: fewer triangles, the same slots, the same box within what
    // it strays.
    int versions = 0;
    for (const Mesh* finer = mesh.get(); finer->coarse(); finer = finer->coarse().get()) {
        SCOPED_TRACE(++versions);
        const Mesh& coarse = *finer->coarse();
        EXPECT_LT(coarse.triangleCount(), finer->triangleCount());
        // Ties the two ends of the chain together: a version with another after it must report a
        // larger error than the step before, and the last one must not.
        EXPECT_EQ(coarse.coarse() != nullptr, coarse.coarseError() > finer->coarseError());
        // The slot loop indexes both lists by the same number, so unequal sizes have to stop the
        // test here.
        ASSERT_EQ(coarse.submeshes.size(), mesh->submeshes.size());
        for (size_t slot = 0; slot < mesh->submeshes.size(); ++slot)
            EXPECT_EQ(coarse.submeshes[slot].empty(), mesh->submeshes[slot].empty());
        for (int axis = 0; axis < 3; ++axis) {
            // Each version is held against the finest mesh, not its neighbour, so the error of a
            // step has to be the whole distance strayed from the original, not just what that step
            // added.
            EXPECT_NEAR(coarse.boundsMin[axis], mesh->boundsMin[axis], finer->coarseError());
            EXPECT_NEAR(coarse.boundsMax[axis], mesh->boundsMax[axis], finer->coarseError());
        }
    }
    EXPECT_GT(versions, 1) << "nearer ones finer than the farthest";

    // Last in the test because it alters the very mesh the scene's renderer holds. Adding geometry
    // has to drop the coarse versions, or far views would draw the model without the new box.
    mesh->append(*Mesh::box(), Mat4(1), 0);
    EXPECT_FALSE(mesh->coarse()) << "it no longer matches";
}

TEST(SceneAssets, AMissingAssetFailsTheLoadNamingObjectAndField) {
    test::GameFixture game;
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({ "type": "MeshRenderer", "mesh": "Box", "materials": ["Ouro"] })",
         "no material \"Ouro\""},
        {R"({ "type": "MeshRenderer", "mesh": "Dirigivel" })", "no mesh \"Dirigivel\""},
        {R"({ "type": "MeshRenderer", "materials": [ { "shader": "Agua" } ] })",
         "unknown shader \"Agua\""},
        {R"({ "type": "MeshRenderer", "materials": [ { "mainTexture": "nada" } ] })",
         "no texture \"nada\""},
        {R"({ "type": "AudioSource", "clip": "silencio" })", "no sound \"silencio\""},
    };
    // All cases load into one game, so a failed load also has to leave the loader fit for the next
    // one.
    for (const Case& c : cases) {
        std::string doc =
            std::string(R"({ "objects": [ { "id": "x", "name": "X", "components": [ )") +
            c.component + " ] } ] }";
        // Errors come back as text, headed by the name given as second argument, so the message
        // can point to the scene, the object and the missing asset.
        std::string err = game.engine().scenes().loadNow(Json::parse(doc), "cena.json");
        EXPECT_NE(err.find("cena.json: object \"x\""), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// ---- pictures ------------------------------------------------------------------------------

std::vector<uint8_t> fileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty list, which loadImage() refuses, so a missing
    // picture shows up as a failed assertion in the caller.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Textures, LoadImageTakesThePicturesSizeAndPixelsOrLeavesTheTextureAsItWas) {
    // As a skin download starts: 4 x 4, DXT1, no mip maps.
    Texture t(4, 4, Texture::Format::DXT1, false);
    // The version tells whether the pixels changed. A refused picture has to leave it alone, and
    // an accepted one has to raise it, even on the same texture object.
    uint64_t before = t.version;
    EXPECT_FALSE(t.loadImage({'<', 'h', 't', 'm', 'l', '>'})) << "an error page is not a picture";
    EXPECT_FALSE(t.loadImage({}));
    EXPECT_EQ(t.width, 4);
    EXPECT_EQ(t.version, before);

    std::string dir = std::string(TG_SOURCE_DIR) + "/assets/textures/";
    ASSERT_TRUE(t.loadImage(fileBytes(dir + "placa.jpg")));
    EXPECT_EQ(t.width, 32);
    EXPECT_EQ(t.height, 16);
    EXPECT_GT(t.version, before) << "the GPU copy is renewed";
    // The middle of the 32 x 16 picture; the next check reads the same column one row from the
    // edge, which is dark, so the band has to sit in the right rows.
    EXPECT_GT(t.pixel(16, 8).r, 0.9f) << "the white band";
    EXPECT_LT(t.pixel(16, 1).r, 0.3f);

    ASSERT_TRUE(t.loadImage(fileBytes(dir + "xadrez.png")));
    EXPECT_EQ(t.width, 64);
    // The texture was made as DXT1, so loading a picture may change the format as well as the
    // size; code must not rely on the format it asked for.
    EXPECT_EQ(t.format, Texture::Format::RGBA32);
}

} // namespace

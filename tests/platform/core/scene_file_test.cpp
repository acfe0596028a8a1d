// Scene files: every kind of field, templates, and broken files that fail whole.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/scene_loader.h"
#include "support/fixtures.h"
#include "support/probes.h"

using namespace tg;

namespace {

// Loads scenes from JSON text and from files, and checks both the objects that come out and the
// error when a file is refused. Building and going live are separate steps: buildScene returns
// objects, templates and an error text, and adopt then puts the objects into the world. The first
// test follows this scene through both steps, the second feeds in small broken files and checks
// that the world is left as it was, and the last tries the game's own scenes. References are
// written as ids and may name an object or template that comes later in the text.
const char* kGood = R"({
  "objects": [
    { "id": "root", "name": "Estrada", "tag": "AI", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ { "type": "Probe", "label": "r", "counter": 4, "amount": 1.5, "note": "ok",
                        "other": { "ref": "kid" }, "peer": { "ref": "kid", "component": "Probe" },
                        "list": [ { "ref": "root" }, null ] } ] },
    { "id": "kid", "name": "Filho", "parent": "root", "position": [0, 0, 2], "active": false,
      "components": [ { "type": "Probe", "enabled": false } ] },
    { "id": "h", "components": [ { "type": "RecordHolder", "tint": "#ff000080", "flag": true,
        "records": [ { "index": 0, "position": [1, 0, 0], "links": [1] },
                     { "index": 1, "position": [2, 0, 0], "links": [0], "target": { "ref": "car" } } ] } ] }
  ],
  "templates": [ { "id": "car", "name": "Carro", "components": [ { "type": "Probe" } ] } ]
})";

TEST(SceneFileTest, LoadsEveryKindOfField) {
    test::ProbeWorld pw;
    BuiltScene built = buildScene(*pw.world, Json::parse(kGood), "good.json");
    ASSERT_TRUE(built.ok()) << built.error;
    // Must come before the lookups below, which search the world's live objects. The templates
    // stay behind in built, so built has to outlive the checks on them.
    pw.world->adopt(built.objects);

    GameObject* root = pw.world->find("Estrada");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag, "AI");
    EXPECT_EQ(root->layer, 9);
    // A turn of 90 degrees about y swings forward from +z to +x.
    EXPECT_NEAR(root->transform().forward().x, 1, 1e-5);
    auto* p = root->getComponent<test::Probe>();
    EXPECT_EQ(p->counter, 4);
    EXPECT_FLOAT_EQ(p->amount, 1.5f);
    EXPECT_EQ(p->note, "ok");
    // Reached through its parent, because the file switches this object off and the world's search
    // by name passes over such objects.
    GameObject* kid = root->transform().child(0)->gameObject();
    EXPECT_EQ(kid->name, "Filho");
    EXPECT_FALSE(kid->activeSelf());
    EXPECT_EQ(p->other.get(), kid);
    // The reference names a component as well as an id, so it resolves to the Probe on that object
    // rather than to the object.
    EXPECT_EQ(p->peer.get(), kid->getComponent<test::Probe>());
    EXPECT_FALSE(p->peer->enabled());
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].get(), root);
    // A null entry keeps its place in the list as an empty handle; it is not dropped.
    EXPECT_FALSE(p->list[1]);
    // The root stands at x = 1 and is turned 90 degrees about y, so the child's local offset of 2
    // along z points along world x: 1 + 2 = 3.
    EXPECT_NEAR(kid->transform().position().x, 3, 1e-5)
        << "the child's placement is relative to its parent";

    auto* h = pw.world->find("h")->getComponent<test::RecordHolder>();
    ASSERT_EQ(h->records.size(), 2u);
    EXPECT_EQ(h->records[1].links, std::vector<int>{0});
    // A reference may lead to a template. It holds the template itself, not a copy made from it.
    EXPECT_EQ(h->records[1].target.get(), built.templates[0].get());
    // The fourth pair of the colour is alpha: hex 80 is 128, out of 255.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(h->flag);

    EXPECT_EQ(pw.world->find("Carro"), nullptr) << "templates are not live";
    EXPECT_EQ(pw.world->find("h")->name, "h") << "the name defaults to the id";
}

struct BrokenCase {
    const char* why;
    const char* json;
    const char* message; // what the one error line must say, beside the file name
};

TEST(SceneFileTest, ABrokenFileFailsWholeWithOneClearMessage) {
    // Each row breaks one rule. The messages give the object's id and a path to the field, such as
    // RecordHolder.records[1].position, with places counted from 0. An object without an id is
    // named by its place instead, as "#0".
    const BrokenCase cases[] = {
        {"bad JSON", R"({ "objects": [ )", "not valid JSON"},
        {"unknown type", R"({"objects":[{"id":"a","components":[{"type":"Nada"}]}]})",
         "object \"a\", field \"components[0]\": unknown component type \"Nada\""},
        {"unknown field",
         R"({"objects":[{"id":"a","components":[{"type":"Probe","contador":1}]}]})",
         "object \"a\", field \"Probe.contador\": unknown field of Probe"},
        {"wrong value type",
         R"({"objects":[{"id":"a","components":[{"type":"Probe","counter":"4"}]}]})",
         "object \"a\", field \"Probe.counter\": expected a whole number"},
        {"fraction for an int",
         R"({"objects":[{"id":"a","components":[{"type":"Probe","counter":1.5}]}]})",
         "field \"Probe.counter\": expected a whole number"},
        {"reference to nothing",
         R"({"objects":[{"id":"a","components":[{"type":"Probe","other":{"ref":"b"}}]}]})",
         "object \"a\", field \"Probe.other\": no object has the id \"b\""},
        {"reference to a missing component",
         R"({"objects":[{"id":"a","components":[{"type":"Probe","peer":{"ref":"a","component":"Text"}}]}]})",
         "field \"Probe.peer\": \"a\" has no component Text"},
        {"nested record",
         R"({"objects":[{"id":"a","components":[{"type":"RecordHolder","records":[{},{"position":[1,2]}]}]}]})",
         "object \"a\", field \"RecordHolder.records[1].position\": expected [x, y, z]"},
        {"unknown operation",
         R"({"objects":[{"id":"a","components":[{"type":"RecordHolder","onPoke":[{"target":{"ref":"a"},"component":"Probe","operation":"Nope"}]}]}]})",
         "field \"RecordHolder.onPoke[0].operation\": \"Probe\" has no operation \"Nope\""},
        {"argument of the wrong type",
         R"({"objects":[{"id":"a","components":[{"type":"Probe"},{"type":"RecordHolder","onPoke":[{"target":{"ref":"a"},"component":"Probe","operation":"Add","argument":"x"}]}]}]})",
         "field \"RecordHolder.onPoke[0].argument\": expected a whole number"},
        {"duplicate id", R"({"objects":[{"id":"a"},{"id":"a"}]})",
         "object \"a\", field \"id\": the id is used twice"},
        {"missing id", R"({"objects":[{"name":"x"}]})",
         "object \"#0\", field \"id\": every object needs a string id"},
        {"parent missing", R"({"objects":[{"id":"a","parent":"z"}]})",
         "object \"a\", field \"parent\""},
        {"parent loop", R"({"objects":[{"id":"a","parent":"b"},{"id":"b","parent":"a"}]})",
         "own ancestor"},
        {"unknown object key", R"({"objects":[{"id":"a","posicao":[0,0,0]}]})",
         "field \"posicao\": unknown key"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string path = dir.file("broken.json");
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before it is loaded. Each case overwrites the same file.
        std::ofstream(path) << c.json;
        test::ProbeWorld pw;
        // With one object in place beforehand, a count of 1 afterwards shows both that nothing was
        // added and that nothing was removed.
        pw.make("already-here");
        BuiltScene built = buildSceneFile(*pw.world, path);
        EXPECT_FALSE(built.ok());
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the file's path.
        EXPECT_EQ(built.error.rfind(path + ": ", 0), 0u) << built.error;
        // A search, not a comparison: some rows give just part of the message, such as "own
        // ancestor".
        EXPECT_NE(built.error.find(c.message), std::string::npos) << built.error;
        EXPECT_EQ(built.error.find('\n'), std::string::npos) << "one line";
        EXPECT_TRUE(built.objects.empty());
        EXPECT_EQ(pw.world->objects().size(), 1u) << "nothing was half-loaded";
        // The probe type writes to this journal when it wakes, and several rows hold a valid Probe
        // next to the mistake.
        EXPECT_TRUE(pw.journal.empty()) << "no behaviour of a broken file woke up";
    }
}

TEST(SceneFileTest, TheShippedScenesAreValid) {
    test::GameFixture game; // for the game's own types
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TG_SOURCE_DIR) + "/assets/scenes")) {
        SCOPED_TRACE(entry.path().string());
        // Only the error text is compared, so a failure prints the loader's message. The built
        // objects are never adopted, and one bad scene does not stop the others from being tried.
        EXPECT_EQ(buildSceneFile(game.world(), entry.path().string()).error, "");
    }
}

} // namespace

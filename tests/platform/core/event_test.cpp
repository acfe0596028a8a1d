// Events: persistent bindings from scene data, then listeners added in code.
#include <gtest/gtest.h>

#include "platform/scene/scene_loader.h"
#include "support/probes.h"

using namespace tg;

namespace {

// A holder whose onPoke binds to probes, loaded from scene data.
const char* kScene = R"({
  "objects": [
    { "id": "p", "name": "p", "components": [ { "type": "Probe" } ] },
    { "id": "lamp", "name": "lamp" },
    { "id": "h", "name": "h", "components": [ { "type": "RecordHolder", "onPoke": [
        { "target": { "ref": "p" }, "component": "Probe", "operation": "Tick" },
        { "target": { "ref": "p" }, "component": "Probe", "operation": "Add", "argument": 3 },
        { "target": { "ref": "p" }, "component": "Probe", "operation": "SetNote", "argument": "olá 'x'" },
        { "target": { "ref": "p" }, "component": "Probe", "operation": "SetAmount", "dynamic": true },
        { "target": { "ref": "p" }, "component": "Probe", "operation": "SetOther", "argument": { "ref": "lamp" } },
        { "target": { "ref": "lamp" }, "operation": "SetActive", "argument": false } ] } ] }
  ]
})";

// SetUp builds the scene, makes its objects live with adopt, and only then looks them up. A failed
// ASSERT there stops the test body from running, so the tests never see the three pointers null.
struct EventTest : ::testing::Test {
    test::ProbeWorld pw;
    test::Probe* probe = nullptr;
    test::RecordHolder* holder = nullptr;
    GameObject* lamp = nullptr;
    void SetUp() override {
        BuiltScene built = buildScene(*pw.world, Json::parse(kScene), "event.json");
        ASSERT_TRUE(built.ok()) << built.error;
        pw.world->adopt(built.objects);
        probe = pw.world->find("p")->getComponent<test::Probe>();
        holder = pw.world->find("h")->getComponent<test::RecordHolder>();
        lamp = pw.world->find("lamp");
    }
};

TEST_F(EventTest, SceneBindingsCallTheirOperationsWithTheStoredArgument) {
    // Only the binding marked dynamic receives the 2.5; Add still gets its stored 3. Tick adds 1,
    // so the counter ends at 4.
    holder->onPoke.invoke(Value(2.5f));
    EXPECT_EQ(probe->counter, 1 + 3);
    EXPECT_EQ(probe->note, "olá 'x'");
    EXPECT_FLOAT_EQ(probe->amount, 2.5f) << "a dynamic binding takes the event's value";
    EXPECT_EQ(probe->other.get(), lamp);
    // The last binding names no component, so SetActive is looked up on the lamp object itself.
    EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(EventTest, ListenersRunAfterBindingsAndClearDropsBoth) {
    std::vector<int> order;
    // The listener captures order by reference, so it must not be invoked after this test's scope
    // ends.
    holder->onPoke.addListener([&] { order.push_back(probe->counter); });
    holder->onPoke.invoke();
    EXPECT_EQ(order, std::vector<int>{4}) << "the listener saw the bindings' work";
    holder->onPoke.clear();
    holder->onPoke.invoke();
    // Had the bindings outlived clear, Tick and Add would have taken the counter from 4 to 8.
    EXPECT_EQ(probe->counter, 4);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(EventTest, ABindingToADestroyedObjectIsSkipped) {
    // Five of the six bindings target this object. After this line probe dangles, so the test
    // checks the lamp alone.
    pw.world->destroy(probe->gameObject());
    holder->onPoke.invoke(Value(1.0f)); // must not touch the freed probe
    EXPECT_FALSE(lamp->activeSelf()) << "the other bindings still run";
}

TEST_F(EventTest, ClonedBindingsPointIntoTheClone) {
    // A template with its own target inside.
    const char* scene = R"({ "templates": [
        { "id": "t", "name": "t", "components": [ { "type": "Probe" }, { "type": "RecordHolder", "onPoke": [
            { "target": { "ref": "t" }, "component": "Probe", "operation": "Tick" } ] } ] } ] })";
    BuiltScene built = buildScene(*pw.world, Json::parse(scene), "t.json");
    ASSERT_TRUE(built.ok()) << built.error;
    GameObject* clone = pw.world->instantiate(*built.templates[0]);
    // The stored target is the template's own id. Cloning must turn it into the copy, or this call
    // would tick the template's probe and leave the clone at 0.
    clone->getComponent<test::RecordHolder>()->onPoke.invoke();
    EXPECT_EQ(clone->getComponent<test::Probe>()->counter, 1);
    EXPECT_EQ(built.templates[0]->getComponent<test::Probe>()->counter, 0);
}

} // namespace

// Trigger and contact events on real Bullet: who hears them, how many, and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/button.h"
#include "support/fixtures.h"

using namespace tg;

namespace {

// Loads small scenes into a running game and checks which trigger and contact events the physics
// reports, to whom and how often. A test loads a scene, calls listen to put an Ear on the objects
// of interest, moves or changes something, runs frames, and counts the entries by kind and
// listener. The Ears write to one list in the fixture, so a test that loops over cases clears it
// before loading the next scene. The last test counts button clicks instead, made through bindings
// in the scene.
struct Heard {
    std::string kind;     // "enter", "exit" or "contact"
    std::string listener; // the object whose behaviour heard it
    // Kept for comparing addresses; after a destroy the collider behind it may already be freed.
    Collider* other;
    // Filled for contacts only; trigger entries keep the zero vector.
    Vec3 point{0};
};

// Writes every physics event it hears into the shared list.
class Ear : public Behaviour {
public:
    // Has to be set before the first event, as the handlers use it unchecked; listen does so right
    // after adding the component.
    std::vector<Heard>* heard = nullptr;
    void OnTriggerEnter(Collider& c) override {
        heard->push_back({"enter", gameObject()->name, &c});
    }
    void OnTriggerExit(Collider& c) override { heard->push_back({"exit", gameObject()->name, &c}); }
    void OnCollisionEnter(const Collision& c) override {
        heard->push_back({"contact", gameObject()->name, c.collider, c.point});
    }
};

// Slides its object along +z, as traffic drives its kinematic bodies.
class Slider : public Behaviour {
public:
    float speed = 0;
    // Scaling by the frame time ties the distance to game time: 5 m/s for half a second is 2.5 m
    // whatever the frame length.
    void Update() override { transform().translate({0, 0, speed * time().deltaTime}); }
};

// Runs an action once, from its object's next Update.
class InUpdate : public Behaviour {
public:
    std::function<void(GameObject&)> action;
    void Update() override {
        // The exchange empties action before the call, so later Updates do nothing. The local run
        // owns the closure, which therefore stays alive even when it destroys this component's own
        // object.
        if (auto run = std::exchange(action, nullptr))
            run(*gameObject());
    }
};

struct PhysicsEvents : ::testing::Test {
    test::GameFixture game;
    std::vector<Heard> heard;

    GameObject* object(const std::string& name) { return game.world().find(name); }
    // Looks the name up in the current world and uses the result unchecked, so it has to come
    // after loadScene, and again after another load.
    void listen(const std::string& name) { object(name)->addComponent<Ear>()->heard = &heard; }
    int count(const std::string& kind, const std::string& listener) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) {
            return h.kind == kind && h.listener == listener;
        }));
    }
};

// A 2 m volume at the origin and a 1 m box 5 m before it, with a rigid body of the given kind.
std::string zoneAndCar(const std::string& body,
                       const std::string& colliders = R"({ "type": "BoxCollider" })") {
    // The volume spans z from -1 to 1 and the car's box from -5.5 to -4.5. At 5 m/s they touch
    // after 0.7 s, with the car at -1.5, and part after 1.3 s, with the car at 1.5.
    return R"({ "objects": [
      { "id": "zona", "name": "Zona", "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true } ] },
      { "id": "carro", "name": "Carro", "tag": "AI", "position": [0, 0, -5],
        "components": [ )" +
           body + ", " + colliders + R"( ] } ] })";
}

const char* kKinematic = R"({ "type": "Rigidbody", "isKinematic": true, "useGravity": false })";
// The same 5 m/s that the tests give a Slider, so both kinds of body cross the volume at the same
// times; without gravity the path stays straight.
const char* kDynamic = R"({ "type": "Rigidbody", "useGravity": false, "velocity": [0, 0, 5] })";

TEST_F(PhysicsEvents, ABoxDrivingThroughAVolumeEntersAndLeavesOnce) {
    struct Case {
        const char* why;
        const char* body;
        float slide; // m/s the test moves the object by, 0 when physics moves it
    } cases[] = {
        {"kinematic, moved by its transform", kKinematic, 5},
        {"dynamic, moved by its velocity", kDynamic, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        heard.clear();
        game.loadScene(zoneAndCar(c.body));
        listen("Zona");
        listen("Carro");
        // At speed 0 the Slider adds no movement and leaves the dynamic body to its velocity.
        object("Carro")->addComponent<Slider>()->speed = c.slide;

        // Half a second brings the car to z -2.5 and its front to -2, still 1 m short of the
        // volume.
        game.run(0.5);
        EXPECT_TRUE(heard.empty()) << "nothing yet, 5 m away";
        game.run(2.5);
        EXPECT_EQ(count("enter", "Zona"), 1);
        EXPECT_EQ(count("exit", "Zona"), 1);
        EXPECT_EQ(count("enter", "Carro"), 1) << "the other side hears it too";
        EXPECT_EQ(count("exit", "Carro"), 1);
        ASSERT_FALSE(heard.empty());
        // The two enter events come first, in either order. The one heard by Zona names the car's
        // collider, so that entry is picked.
        Collider* other = heard[0].listener == "Zona" ? heard[0].other : heard[1].other;
        EXPECT_EQ(other->gameObject()->tag, "AI") << "the event names the other collider";
        EXPECT_NE(other->getComponent<Rigidbody>(), nullptr);
        EXPECT_GT(object("Carro")->transform().position().z, 2) << "it went right through";
    }
}

TEST_F(PhysicsEvents, EachColliderOfAnObjectGivesItsOwnEvents) {
    game.loadScene(zoneAndCar(
        kKinematic,
        R"({ "type": "BoxCollider" }, { "type": "SphereCollider", "center": [0, 0, 1] })"));
    listen("Zona");
    object("Carro")->addComponent<Slider>()->speed = 5;
    game.run(3);
    EXPECT_EQ(count("enter", "Zona"), 2);
    EXPECT_EQ(count("exit", "Zona"), 2);
    // Only Zona listens, so the entries name the car's colliders; two distinct addresses rule out
    // one collider being counted twice.
    std::set<Collider*> named;
    for (const Heard& h : heard)
        named.insert(h.other);
    EXPECT_EQ(named.size(), 2u);
}

TEST_F(PhysicsEvents, AColliderThatGoesAwayInsideLeaves) {
    struct Case {
        const char* why;
        std::function<void(GameObject*)> goAway;
    } cases[] = {
        {"object destroyed", [](GameObject* g) { g->world().destroy(g); }},
        {"collider destroyed",
         [](GameObject* g) { g->world().destroy(g->getComponent<Collider>()); }},
        {"collider disabled",
         [](GameObject* g) { g->getComponent<Collider>()->setEnabled(false); }},
        {"object switched off", [](GameObject* g) { g->setActive(false); }},
        // Freed at the end of that frame, before the next fixed step looks for the pair.
        {"collider destroyed from an Update",
         [](GameObject* g) {
             // The destroy happens inside the car's next Update, in the middle of a frame, whereas
             // the cases above act between frames.
             g->addComponent<InUpdate>()->action = [](GameObject& o) {
                 o.world().destroy(o.getComponent<Collider>());
             };
         }},
        {"object destroyed from an Update",
         [](GameObject* g) {
             g->addComponent<InUpdate>()->action = [](GameObject& o) { o.world().destroy(&o); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        heard.clear();
        game.loadScene(zoneAndCar(kKinematic));
        // Only the volume listens, as the car may be gone when the exit is due.
        listen("Zona");
        GameObject* car = object("Carro");
        // Puts the car at the volume's centre in one move and leaves it there, so the exit can
        // only come from goAway.
        car->transform().setPosition({0, 0, 0});
        game.frames(3);
        ASSERT_EQ(count("enter", "Zona"), 1);
        // Fetched now, because afterwards the car or its collider may no longer exist.
        Collider* collider = car->getComponent<Collider>();

        c.goAway(car);
        game.frames(3); // the memory goes at the end of the first frame
        EXPECT_EQ(count("exit", "Zona"), 1);
        // Compares addresses only: in the destroying cases the collider's memory is gone by now
        // and must not be read.
        EXPECT_EQ(heard.back().other, collider);
        // A pair left behind in the bookkeeping would report its exit again during these frames.
        game.frames(10);
        EXPECT_EQ(count("exit", "Zona"), 1) << "and only once";
    }
}

TEST_F(PhysicsEvents, ADisabledColliderEntersAgainWhenSwitchedBackOn) {
    game.loadScene(zoneAndCar(kKinematic));
    listen("Zona");
    object("Carro")->transform().setPosition({0, 0, 0});
    Collider* collider = object("Carro")->getComponent<Collider>();
    game.frames(3);
    // No frame runs between the two calls, so no physics step sees the collider off.
    collider->setEnabled(false);
    collider->setEnabled(true);
    game.frames(3);
    EXPECT_EQ(count("exit", "Zona"), 0) << "off and on again before a step: nothing changed";
    // This time frames pass while it is off, so the pair ends and switching on starts a new one:
    // one exit and a second enter in all.
    collider->setEnabled(false);
    game.frames(3);
    collider->setEnabled(true);
    game.frames(3);
    EXPECT_EQ(count("exit", "Zona"), 1);
    EXPECT_EQ(count("enter", "Zona"), 2);
}

TEST_F(PhysicsEvents, TriggersNeedARigidBodyInThePair) {
    struct Case {
        const char* why;
        const char* visitor; // the components of an object standing in a 2 m volume
        int enters;
    } cases[] = {
        {"a static box", R"({ "type": "BoxCollider" })", 0},
        {"another static volume", R"({ "type": "SphereCollider", "isTrigger": true })", 0},
        {"a kinematic body's box",
         R"({ "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider" })", 1},
        {"a dynamic body's box",
         R"({ "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider" })", 1},
        {"a volume riding a kinematic body",
         R"({ "type": "Rigidbody", "isKinematic": true }, { "type": "SphereCollider", "isTrigger": true })",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        heard.clear();
        game.loadScene(std::string(R"({ "objects": [
          { "id": "zona", "name": "Zona", "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true } ] },
          { "id": "visita", "name": "Visita", "components": [ )") +
                       c.visitor + " ] } ] }");
        listen("Zona");
        // Nothing moves here and the overlap is there from the start, so an enter comes from
        // finding the pair, not from crossing an edge.
        game.frames(10);
        EXPECT_EQ(count("enter", "Zona"), c.enters);
    }
}

TEST_F(PhysicsEvents, ACloneOfATemplateIsInThePhysicsAtOnce) {
    // The result holds objects and templates apart. Only the objects are adopted into the world;
    // the template is read from built later, so built has to live until instantiate.
    BuiltScene built = buildScene(game.world(), Json::parse(R"({ "objects": [
      { "id": "spawn", "name": "Spawn", "position": [0, 0, 10],
        "components": [ { "type": "BoxCollider", "size": [4, 3, 4], "isTrigger": true } ] } ],
      "templates": [ { "id": "carro", "name": "Carro", "tag": "AI",
        "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider" } ] } ] })"),
                                  "spawn.json");
    ASSERT_TRUE(built.ok()) << built.error;
    game.world().adopt(built.objects);
    listen("Spawn");
    game.frames(2);
    GameObject* spawn = object("Spawn");
    GameObject* car = game.world().instantiate(
        *built.templates.front(), spawn->transform().position(), spawn->transform().rotation());
    // No frame has run since instantiate. The volume spans z 8 to 12 and the car's box 9.5 to
    // 10.5, so the ray meets the volume first; getting the car back shows that the ray passes
    // through triggers.
    auto hit = game.engine().physics().raycast({0, 0, 0}, kForward, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), car) << "a ray sees it before any step";
    game.frames(2);
    EXPECT_EQ(count("enter", "Spawn"), 1);
    EXPECT_EQ(heard.back().other->gameObject(), car);
}

TEST_F(PhysicsEvents, ABodyOnTheParentCarriesTheChildsColliderAndHearsItsEvents) {
    game.loadScene(R"({ "objects": [
      { "id": "zona", "name": "Zona", "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true } ] },
      { "id": "onibus", "name": "Onibus", "position": [0, 0, -5],
        "components": [ { "type": "Rigidbody", "isKinematic": true } ] },
      { "id": "lataria", "name": "Lataria", "parent": "onibus", "position": [0, 0, 1],
        "components": [ { "type": "BoxCollider" } ] } ] })");
    listen("Onibus");
    listen("Lataria");
    // Only the parent is moved; the child's box has to follow it into the volume for any event to
    // come.
    object("Onibus")->addComponent<Slider>()->speed = 5;
    game.run(3);
    EXPECT_EQ(count("enter", "Onibus"), 1);
    EXPECT_EQ(count("enter", "Lataria"), 1);
    EXPECT_EQ(count("exit", "Onibus"), 1);
}

TEST_F(PhysicsEvents, ContactsNeedADynamicBody) {
    // This and the next string end in a comma because they go in front of the box's collider in
    // the JSON list.
    const char* kinematicBox = R"({ "type": "Rigidbody", "isKinematic": true },)";
    const char* dynamicBox = R"({ "type": "Rigidbody", "useGravity": false },)";
    struct Case {
        const char* why;
        const char* mover;  // a body heading for a box 3 m ahead
        float slide;        // m/s the test moves it by, 0 when its velocity does
        const char* target; // what the box carries besides its collider
        int contacts;       // heard on each side
    } cases[] = {
        {"kinematic into static", kKinematic, 5, "", 0},
        {"kinematic into kinematic", kKinematic, 5, kinematicBox, 0},
        {"dynamic into static", kDynamic, 0, "", 1},
        {"kinematic into dynamic", kKinematic, 5, dynamicBox, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        heard.clear();
        game.loadScene(std::string(R"({ "objects": [
          { "id": "caixa", "name": "Caixa", "position": [0, 0, 3], "components": [ )") +
                       c.target + R"( { "type": "BoxCollider" } ] },
          { "id": "carro", "name": "Carro", "components": [ )" +
                       c.mover + R"(, { "type": "BoxCollider" } ] } ] })");
        listen("Caixa");
        listen("Carro");
        object("Carro")->addComponent<Slider>()->speed = c.slide;
        // The box's near face is at z 2.5 and the mover's front starts at 0.5: 2 m at 5 m/s take
        // 0.4 s, well within this run.
        game.run(1.5);
        EXPECT_EQ(count("contact", "Carro"), c.contacts);
        EXPECT_EQ(count("contact", "Caixa"), c.contacts);
        // With no contact due the list is empty, so its first entry may be read only under this
        // condition.
        if (c.contacts) {
            EXPECT_NEAR(heard[0].point.z, 2.5, 0.3) << "at the box's near face";
        }
    }
}

TEST_F(PhysicsEvents, ABodyRestingOnTheRoadReportsOneContact) {
    game.loadScene(R"({ "objects": [
      { "id": "estrada", "name": "Estrada", "layer": 9, "components": [
          { "type": "GroundCollider", "pieces": [ { "center": [0, -0.5, 0], "size": [20, 1, 20] } ] } ] },
      { "id": "caixa", "name": "Caixa", "position": [0, 2, 0],
        "components": [ { "type": "Rigidbody", "mass": 50 }, { "type": "BoxCollider" } ] } ] })");
    listen("Caixa");
    // The road's top is at y 0, its centre of -0.5 plus half its height. The box falls 1.5 m in
    // about 0.55 s and then lies there with its centre at 0.5; the steps that follow must not
    // report the lasting touch again.
    game.run(4);
    EXPECT_EQ(count("contact", "Caixa"), 1);
    EXPECT_NEAR(object("Caixa")->transform().position().y, 0.5, 0.05) << "it lies on the road";
}

TEST_F(PhysicsEvents, AKinematicBodyReleasedToPhysicsFalls) {
    game.loadScene(R"({ "objects": [
      { "id": "carro", "name": "Carro", "position": [0, 5, 0],
        "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider" } ] } ] })");
    game.run(1);
    EXPECT_FLOAT_EQ(object("Carro")->transform().position().y, 5)
        << "kinematic: stays where its transform is";
    // Set on the live component, with no reload: the running physics has to pick up the change by
    // itself.
    object("Carro")->getComponent<Rigidbody>()->isKinematic = false;
    game.run(1);
    // One second of free fall from rest covers 0.5 * 9.81, about 4.9 m, ending near y 0.1. The
    // tolerance takes in the error of stepping.
    EXPECT_NEAR(object("Carro")->transform().position().y, 5 - 0.5 * 9.81, 0.3);
}

TEST_F(PhysicsEvents, MovingADynamicBodyKeepsItsVelocity) {
    game.loadScene(R"({ "objects": [
      { "id": "caminhao", "name": "Caminhao",
        "components": [ { "type": "Rigidbody", "useGravity": false, "velocity": [3, 0, 4] }, { "type": "BoxCollider" } ] } ] })");
    Transform& t = object("Caminhao")->transform();
    game.run(1);
    // The jump has to count as a relocation and not as motion, or it would show up in the velocity
    // checked below.
    t.setPosition({100, 0, 100});
    // The velocity is in world axes, so turning the body must leave it at 3 in x and 4 in z.
    t.setEulerAngles({0, 90, 0});
    game.frames(1);
    game.run(1);
    Rigidbody* rb = object("Caminhao")->getComponent<Rigidbody>();
    EXPECT_NEAR(glm::length(rb->velocity - Vec3(3, 0, 4)), 0, 1e-3);
    // One second at 3 and 4 m/s from 100 gives 103 and 104; the tolerance also covers the single
    // frame run before it.
    EXPECT_NEAR(t.position().x, 103, 0.2);
    EXPECT_NEAR(t.position().z, 104, 0.2);
}

} // namespace

namespace {

// A toll volume bound to the money: each tagged pass charges once, other tags pass free.
TEST_F(PhysicsEvents, TriggerEventsCallTheirBindingsForTheirTagOnly) {
    // The volume's bindings ask for Player, so the AI car is the control: the same drive must
    // click nothing.
    for (const char* tag : {"Player", "AI"}) {
        SCOPED_TRACE(tag);
        game.loadScene(std::string(R"({ "objects": [
          { "id": "cancela", "name": "Cancela", "components": [ { "type": "Button" } ] },
          { "id": "zona", "name": "Zona", "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
            { "type": "TriggerEvents", "tag": "Player",
              "onEnter": [ { "target": { "ref": "cancela" }, "component": "Button", "operation": "Click" } ],
              "onExit": [ { "target": { "ref": "cancela" }, "component": "Button", "operation": "Click" } ] } ] },
          { "id": "carro", "name": "Carro", "tag": ")") +
                       tag + R"(", "position": [0, 0, -5],
            "components": [ )" +
                       kKinematic + R"(, { "type": "BoxCollider" } ] } ] })");
        int clicks = 0;
        // Both bindings click this one button, so the counter adds up enter and exit: 1 inside the
        // volume, 2 after it.
        object("Cancela")->getComponent<Button>()->onClick.addListener([&] { ++clicks; });
        object("Carro")->addComponent<Slider>()->speed = 5;
        // At 5 m/s the car is at z 0 after 1 s, in the middle of the volume, and at 7 after the
        // further 1.4 s, past its far side.
        game.run(1.0, 0.02f);
        EXPECT_EQ(clicks, std::string(tag) == "Player" ? 1 : 0) << "in the volume";
        game.run(1.4, 0.02f);
        EXPECT_EQ(clicks, std::string(tag) == "Player" ? 2 : 0) << "through it";
    }
}

} // namespace

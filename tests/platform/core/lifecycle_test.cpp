// Frame order, switching on and off, destroying, handles, cloning and searches.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "support/probes.h"

using namespace tg;
using test::Journal;

namespace {

// Runs a test's action once, from the frame call it was given to.
class Hook : public Behaviour {
public:
    // An empty function means nothing to do in that call. A test fills one before running frames.
    std::function<void()> fixedUpdate, update;
    void FixedUpdate() override { once(fixedUpdate); }
    void Update() override { once(update); }

private:
    // The action is moved out before it runs, so the field is already empty if the action causes
    // another frame call, and the function object stays alive in run until it returns.
    static void once(std::function<void()>& f) {
        if (auto run = std::exchange(f, nullptr))
            run();
    }
};

TEST(LifecycleTest, FrameCallsRunInTheDocumentedOrder) {
    test::ProbeWorld pw;
    pw.probe("a");
    pw.probe("b");
    // Awake and OnEnable come from making the probe, before any frame has run. Start has to wait
    // for the first frame.
    EXPECT_EQ(pw.journal, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    pw.journal.clear();
    // 0.03 s covers one fixed step of 0.02 s.
    pw.frames(1, 0.03f);
    // Each phase goes over both objects, oldest first, before the next phase begins. Both Starts
    // therefore come before the first FixedUpdate.
    EXPECT_EQ(pw.journal, (Journal{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                   "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(LifecycleTest, FixedStepsFollowTheGameClock) {
    test::ProbeWorld pw;
    pw.probe("a");
    pw.frames(60); // one second
    // One second of game time holds 1 / 0.02 = 50 steps, fewer than the 60 frames, so some frames
    // run no fixed step.
    EXPECT_EQ(pw.only("FixedUpdate").size(), 50u);
    pw.journal.clear();
    pw.world->time().timeScale = 0;
    pw.frames(60);
    EXPECT_TRUE(pw.only("FixedUpdate").empty());
    // The filter for "Update" also matches LateUpdate: 60 + 60 = 120. It would count FixedUpdate
    // too, which is why the line above first shows there are none.
    EXPECT_EQ(pw.only("Update").size(), 120u); // Update and LateUpdate go on
}

TEST(LifecycleTest, AnObjectMadeDuringAFrameStartsBeforeItsFirstFrameCall) {
    struct Case {
        const char* during;
        // A pointer to a member of Hook, so that one loop body can fill either field.
        std::function<void()> Hook::*call;
    };
    const Case cases[] = {
        {"another's FixedUpdate, with a second fixed step to come", &Hook::fixedUpdate},
        {"another's Update, with LateUpdate to come", &Hook::update},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        test::ProbeWorld pw;
        Hook* hook = pw.make("hook")->addComponent<Hook>();
        // The probe is made in the middle of a phase, while the world is going over its objects.
        hook->*c.call = [&pw] { pw.probe("n"); };
        pw.frames(3, 0.05f); // two fixed steps a frame
        Journal n;
        for (const std::string& e : pw.journal)
            if (e.starts_with("n."))
                n.push_back(e);
        // Three entries for waking and starting plus at least one frame call. This also keeps the
        // n.begin() + 3 below within the list.
        ASSERT_GE(n.size(), 4u);
        EXPECT_EQ(Journal(n.begin(), n.begin() + 3), (Journal{"n.Awake", "n.OnEnable", "n.Start"}));
    }
}

TEST(LifecycleTest, SwitchedOffObjectsStartWhenFirstSwitchedOn) {
    test::ProbeWorld pw;
    GameObject* parent = pw.make("parent");
    // The parent goes off before the child exists, so the child is made without waking. In the
    // other order Awake and OnEnable would already be in the journal.
    parent->setActive(false);
    test::Probe* child = pw.probe("child", parent);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    pw.frames(3);
    EXPECT_TRUE(pw.journal.empty()) << "no call reaches an object under a switched-off parent";

    parent->setActive(true);
    // Switching the parent on wakes the child inside setActive, with no frame needed. Start still
    // waits for the next frame.
    EXPECT_EQ(pw.journal, (Journal{"child.Awake", "child.OnEnable"}));
    pw.frames(1);
    EXPECT_EQ(pw.only("Start"), (Journal{"child.Start"}));

    pw.journal.clear();
    parent->setActive(false);
    pw.frames(2);
    parent->setActive(true);
    pw.frames(1);
    // The two frames while off leave no entry. The last frame is the seventh: the clock goes from
    // 0.1 s to 0.1167 s, short of the next fixed step at 0.12 s, so no FixedUpdate is expected.
    // Changing the number of frames above can change this list.
    EXPECT_EQ(pw.journal,
              (Journal{"child.OnDisable", "child.OnEnable", "child.Update", "child.LateUpdate"}))
        << "Awake and Start run once";
}

TEST(LifecycleTest, ADisabledBehaviourGetsNoFrameCalls) {
    test::ProbeWorld pw;
    test::Probe* p = pw.probe("p");
    // The probe has already had Awake and OnEnable when it is disabled, so it is Start that is
    // held back here.
    p->setEnabled(false);
    pw.frames(2);
    EXPECT_TRUE(pw.only("Update").empty());
    EXPECT_TRUE(pw.only("Start").empty());
    p->setEnabled(true);
    pw.frames(1);
    // Start was postponed, not lost: it comes in the first frame after enabling, once.
    EXPECT_EQ(pw.only("Start").size(), 1u);
}

TEST(LifecycleTest, DestroyedObjectsReadAsMissingAtOnce) {
    test::ProbeWorld pw;
    GameObject* parent = pw.make("parent");
    test::Probe* child = pw.probe("child", parent);
    // The handles are taken while both objects live, since the raw pointers say nothing about
    // whether their object still exists.
    Handle<GameObject> hp(parent);
    Handle<test::Probe> hc(child);
    pw.frames(1);
    pw.journal.clear();

    pw.world->destroy(parent);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc) << "children go with their parent";
    // Both calls happen inside destroy, before any frame, and OnDisable comes ahead of OnDestroy.
    EXPECT_EQ(pw.journal, (Journal{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(pw.world->find("parent"), nullptr);
    pw.frames(1);
    EXPECT_EQ(pw.only("Update").size(), 0u);
    EXPECT_TRUE(pw.world->objects().empty());
}

TEST(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    test::ProbeWorld pw;
    GameObject* g = pw.make("g");
    Handle<GameObject> h(g);
    pw.world->destroy(g, 1.0);
    // These are frames 0 to 58, the last at 0.967 s. The two frames that follow include frame 60,
    // which is at 1.0 s, when the delay is up.
    pw.frames(59);
    EXPECT_TRUE(h);
    pw.frames(2);
    EXPECT_FALSE(h);
}

TEST(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    test::ProbeWorld pw;
    test::Probe* p = pw.probe("p");
    Handle<test::Probe> h(p);
    pw.world->destroy(p);
    EXPECT_FALSE(h);
    // The handle is already empty before this frame. The frame shows that the object outlives its
    // component in the running world.
    pw.frames(1);
    GameObject* g = pw.world->find("p");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getComponent<test::Probe>(), nullptr);
}

TEST(LifecycleTest, FindByTagReturnsLiveObjectsOldestFirst) {
    test::ProbeWorld pw;
    GameObject* a = pw.make("a");
    GameObject* b = pw.make("b");
    GameObject* c = pw.make("c");
    GameObject* d = pw.make("d");
    for (GameObject* g : {a, b, c, d})
        g->tag = "AI";
    c->setActive(false);
    pw.world->destroy(d);
    // Of the four tagged objects, c is switched off and d is destroyed, so a and b remain, in the
    // order they were made.
    EXPECT_EQ(pw.world->findGameObjectsWithTag("AI"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(pw.world->findWithTag("AI"), a);
    EXPECT_TRUE(pw.world->findGameObjectsWithTag("ai").empty()) << "tags compare exactly";
}

TEST(LifecycleTest, FindByNamePathAndType) {
    test::ProbeWorld pw;
    GameObject* canvas = pw.make("Canvas");
    GameObject* panel = pw.make("Painel", canvas);
    test::Probe* off = pw.probe("Botao", panel);
    test::Probe* on = pw.probe("Botao");
    off->gameObject()->setActive(false);
    // Two objects share this name. The older one is switched off, so the search passes over it and
    // gives the younger.
    EXPECT_EQ(pw.world->find("Botao"), on->gameObject());
    EXPECT_EQ(pw.world->find("Canvas/Painel"), panel);
    EXPECT_EQ(pw.world->find("Canvas/Painel/Botao"), nullptr) << "switched off";
    EXPECT_EQ(pw.world->findObjectOfType<test::Probe>(), on);
    // Unlike the world's search, a transform's find also reaches switched-off children. Its path
    // starts below the canvas, so the canvas name is left out.
    EXPECT_EQ(canvas->transform().find("Painel/Botao"), &off->transform());
    EXPECT_EQ(canvas->getComponentInChildren<test::Probe>(), nullptr);
    // The argument asks for components on switched-off objects too; without it the same search
    // gives null.
    EXPECT_EQ(canvas->getComponentInChildren<test::Probe>(true), off);
}

TEST(LifecycleTest, CloneRemapsReferencesInsideTheTreeAndKeepsOthers) {
    test::ProbeWorld pw;
    GameObject* outside = pw.make("outside");
    test::Probe* root = pw.probe("car");
    test::Probe* wheel = pw.probe("wheel", root->gameObject());
    root->other = wheel->gameObject();
    root->peer = wheel;
    // One link points out of the tree and one into it, so the same list must be partly kept and
    // partly remapped.
    root->list = {Handle<GameObject>(outside), Handle<GameObject>(wheel->gameObject())};
    root->counter = 5;
    root->gameObject()->tag = "AI";
    root->transform().setPosition({1, 2, 3});
    wheel->other = outside;
    // Drops the originals' waking calls, so the journal checked at the end holds the clone's
    // alone.
    pw.journal.clear();

    GameObject* clone = pw.world->instantiate(*root->gameObject());
    auto* cr = clone->getComponent<test::Probe>();
    auto* cw = clone->transform().child(0)->gameObject()->getComponent<test::Probe>();
    ASSERT_NE(cr, nullptr);
    ASSERT_NE(cw, nullptr);
    EXPECT_NE(cw, wheel);
    // A plain copy of the field would still point at the original wheel. The object and component
    // references must both lead to the clone's own wheel.
    EXPECT_EQ(cr->other.get(), cw->gameObject());
    EXPECT_EQ(cr->peer.get(), cw);
    EXPECT_EQ(cr->list[0].get(), outside);
    EXPECT_EQ(cr->list[1].get(), cw->gameObject());
    EXPECT_EQ(cw->other.get(), outside);
    EXPECT_EQ(cr->counter, 5);
    EXPECT_EQ(clone->tag, "AI");
    // Only the root's name gets the suffix; the journal below shows the child still called
    // "wheel".
    EXPECT_EQ(clone->name, "car(Clone)");
    EXPECT_FLOAT_EQ(clone->transform().position().y, 2);
    EXPECT_EQ(pw.journal, (Journal{"car(Clone).Awake", "car(Clone).OnEnable", "wheel.Awake",
                                   "wheel.OnEnable"}));
}

TEST(LifecycleTest, PersistentObjectsSurviveASceneUnload) {
    test::ProbeWorld pw;
    GameObject* keep = pw.make("keep");
    GameObject* child = pw.make("child", keep);
    GameObject* go = pw.make("go");
    pw.world->dontDestroyOnLoad(child); // keeps its whole hierarchy
    // Handles again, because the raw pointer to go dangles once the scene is unloaded.
    Handle<GameObject> hk(keep), hc(child), hg(go);
    pw.world->unloadScene();
    EXPECT_TRUE(hk);
    EXPECT_TRUE(hc);
    EXPECT_FALSE(hg);
}

TEST(LifecycleTest, ComponentsAddedAtRunTimeWakeAtOnce) {
    test::ProbeWorld pw;
    GameObject* g = pw.make("g");
    g->addComponent<test::Probe>();
    EXPECT_EQ(pw.journal, (Journal{"g.Awake", "g.OnEnable"}));
    // A component can also be added by its registered type name. An unknown name gives null and
    // adds nothing, so the count below is 2, and an object may hold two components of one type.
    EXPECT_NE(g->addComponent("Probe"), nullptr);
    EXPECT_EQ(g->addComponent("NoSuchType"), nullptr);
    EXPECT_EQ(g->getComponents<test::Probe>().size(), 2u);
}

TEST(LifecycleTest, InputEdgesLastOneFrame) {
    test::ProbeWorld pw;
    Input& in = pw.world->input();
    in.pressKey("e");
    in.releaseKey("e"); // pressed and released between two frames
    in.pressKey("w");
    pw.frames(1);
    // The key is already up when the frame runs, yet its press is still reported. Reading only the
    // held state would lose a tap shorter than a frame.
    EXPECT_TRUE(in.getKeyDown("e"));
    EXPECT_FALSE(in.getKey("e"));
    EXPECT_TRUE(in.getKeyDown("w"));
    EXPECT_TRUE(in.getKey("w"));
    pw.frames(1);
    EXPECT_FALSE(in.getKeyDown("e"));
    EXPECT_FALSE(in.getKeyDown("w"));
    // The press edge is gone after one frame, while the held state lasts until the release.
    EXPECT_TRUE(in.getKey("w"));
    in.releaseKey("w");
    pw.frames(1);
    EXPECT_TRUE(in.getKeyUp("w"));
}

TEST(LifecycleTest, RandomIsRepeatableForASeed) {
    // Both generators must be drawn from in the same order, or their sequences part and the
    // comparisons fail.
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        int x = a.range(3, 8);
        EXPECT_EQ(x, b.range(3, 8));
        EXPECT_GE(x, 3);
        // The whole-number range leaves out its upper bound, so 3 to 8 gives 3 to 7. The float
        // range below may reach its bound.
        EXPECT_LT(x, 8);
        float f = a.range(-1.0f, 1.0f);
        // Exact float equality is meant: the same seed must give the same bits, not close values.
        EXPECT_EQ(f, b.range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.range(5, 5), 5) << "an empty range gives its minimum";
}

TEST(LifecycleTest, LogKeepsLinesWithGameTime) {
    test::ProbeWorld pw;
    pw.frames(30);
    pw.world->log().info("Multado");
    ASSERT_EQ(pw.world->log().lines().size(), 1u);
    // Thirty frames of 1/60 s put the clock at 0.5 s when the line is written.
    EXPECT_NEAR(pw.world->log().lines()[0].time, 0.5, 1e-6);
    EXPECT_TRUE(pw.world->log().contains("Multado"));
}

} // namespace

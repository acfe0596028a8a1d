// Timed routines and calls by operation name, counted in scaled game time.
#include <gtest/gtest.h>

#include "support/probes.h"

using namespace tg;

namespace {

class Waiter : public Behaviour {
public:
    std::vector<std::string> marks;
    std::function<bool()> gate;

    Routine Pause(std::string name, double seconds) {
        mark(name + " begin");
        co_await Wait(seconds);
        mark(name + " end");
    }
    Routine Twice() {
        mark("one");
        co_await NextFrame();
        mark("two");
        co_await Wait(1);
        mark("three");
    }
    Routine Gated() {
        co_await Until(gate);
        mark("open");
    }
    Routine SwitchSelfOff() {
        mark("before");
        gameObject()->setActive(false);
        co_await Wait(0);
        mark("never");
    }

    void mark(const std::string& what) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s@%lld", what.c_str(), static_cast<long long>(time().frameCount));
        marks.push_back(buf);
    }
};

struct RoutineTest : ::testing::Test {
    test::ProbeWorld pw;
    Waiter* w = nullptr;
    void SetUp() override {
        pw.registry.behaviour<Waiter>("Waiter");
        w = pw.make("w")->addComponent<Waiter>();
    }
    using Marks = std::vector<std::string>;
};

TEST_F(RoutineTest, WaitCountsGameSecondsAndRunsUpToTheFirstWaitAtOnce) {
    w->startRoutine(w->Pause("a", 3));
    EXPECT_EQ(w->marks, (Marks{"a begin@0"}));
    pw.frames(180); // frames 0..179: game time 0 .. 2.983
    EXPECT_EQ(w->marks.size(), 1u);
    pw.frames(1); // frame 180 at time 3.0
    EXPECT_EQ(w->marks, (Marks{"a begin@0", "a end@180"}));
}

TEST_F(RoutineTest, ZeroOrNegativeWaitsResumeAtTheNextFrame) {
    pw.frames(2);
    w->startRoutine(w->Pause("zero", 0));
    w->startRoutine(w->Pause("negative", -1));
    pw.frames(2);
    EXPECT_EQ(w->marks, (Marks{"zero begin@2", "negative begin@2", "zero end@3", "negative end@3"}));
}

TEST_F(RoutineTest, RunsOfOneRoutineOverlapWithoutCancellingEachOther) {
    w->startRoutine(w->Pause("first", 1));
    pw.frames(30);
    w->startRoutine(w->Pause("second", 1));
    pw.frames(120);
    EXPECT_EQ(w->marks, (Marks{"first begin@0", "second begin@30", "first end@60", "second end@90"}));
}

TEST_F(RoutineTest, NextFrameThenWait) {
    w->startRoutine(w->Twice());
    pw.frames(100);
    EXPECT_EQ(w->marks, (Marks{"one@0", "two@1", "three@61"}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsWaitsAndTimers) {
    test::Probe* p = pw.probe("p");
    p->invoke("Tick", 0.5);
    w->startRoutine(w->Pause("held", 0.5));
    pw.world->time().timeScale = 0;
    pw.frames(120);
    EXPECT_EQ(w->marks.size(), 1u);
    EXPECT_EQ(p->counter, 0);
    pw.world->time().timeScale = 1;
    pw.frames(31);
    EXPECT_EQ(w->marks.size(), 2u);
    EXPECT_EQ(p->counter, 1);
}

TEST_F(RoutineTest, SwitchingOffEndsRoutinesAndSwitchingOnDoesNotResumeThem) {
    w->startRoutine(w->Pause("a", 1));
    pw.frames(10);
    w->gameObject()->setActive(false);
    w->gameObject()->setActive(true);
    pw.frames(120);
    EXPECT_EQ(w->marks, (Marks{"a begin@0"}));
    EXPECT_EQ(pw.world->routines().running(), 0u);
}

TEST_F(RoutineTest, DestroyEndsRoutinesAndSwitchedOffObjectsStartNone) {
    w->startRoutine(w->Pause("a", 1));
    pw.world->destroy(w->gameObject());
    pw.frames(120);
    EXPECT_EQ(pw.world->routines().running(), 0u);

    Waiter* off = pw.make("off")->addComponent<Waiter>();
    off->gameObject()->setActive(false);
    EXPECT_EQ(off->startRoutine(off->Pause("x", 0)), 0u);
    EXPECT_TRUE(off->marks.empty());
}

TEST_F(RoutineTest, ARoutineThatSwitchesItsOwnObjectOffStopsCleanly) {
    w->startRoutine(w->SwitchSelfOff());
    pw.frames(3);
    EXPECT_EQ(w->marks, (Marks{"before@0"}));
    EXPECT_EQ(pw.world->routines().running(), 0u);
}

TEST_F(RoutineTest, UntilChecksOncePerFrameFromTheNextFrame) {
    bool open = false;
    w->gate = [&] { return open; };
    w->startRoutine(w->Gated());
    pw.frames(5);
    open = true;
    pw.frames(1);
    EXPECT_EQ(w->marks, (Marks{"open@5"}));

    w->marks.clear();
    pw.frames(1);
    w->startRoutine(w->Gated()); // already open: still waits for a later frame
    EXPECT_TRUE(w->marks.empty());
    pw.frames(2);
    EXPECT_EQ(w->marks, (Marks{"open@8"}));
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsByOperationName) {
    test::Probe* p = pw.probe("p");
    p->invoke("Tick", 2);
    EXPECT_TRUE(p->isInvoking("Tick"));
    pw.frames(120);
    EXPECT_EQ(p->counter, 0);
    pw.frames(1); // time 2.0
    EXPECT_EQ(p->counter, 1);
    EXPECT_FALSE(p->isInvoking("Tick"));

    p->counter = 0;
    p->invokeRepeating("Tick", 1, 0.5);
    pw.frames(180); // three more seconds: calls at +1, +1.5, +2 and +2.5
    EXPECT_EQ(p->counter, 4);
    p->cancelInvoke("Tick");
    pw.frames(120);
    EXPECT_EQ(p->counter, 4);
}

TEST_F(RoutineTest, RepeatingCallsEndWithTheirObjectAndUnknownNamesAreLogged) {
    test::Probe* p = pw.probe("p");
    p->invokeRepeating("Tick", 0, 1);
    p->invoke("NoSuchOperation", 0);
    pw.frames(1);
    EXPECT_EQ(p->counter, 1);
    EXPECT_FALSE(pw.world->log().lines().empty());
    pw.world->destroy(p->gameObject());
    size_t ticks = pw.only("Tick").size();
    pw.frames(200);
    EXPECT_EQ(pw.only("Tick").size(), ticks);
}

} // namespace

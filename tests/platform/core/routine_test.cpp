// Timed routines and calls by operation name, counted in scaled game time.
#include <gtest/gtest.h>

#include "support/probes.h"

using namespace tg;

namespace {

// Runs coroutine routines and calls by operation name against the frame clock and checks the frame
// in which each resumes. Waiter's routines note each step with its frame number, so a test
// compares one list of marks such as "a end@180". A routine's body starts in startRoutine, runs to
// its first wait and is then resumed by later frames; calls by name are counted on Probe instead.
// Frames are numbered from 0, and at a fixed step frame n is at n times the step, so reaching 1 s
// at 1/60 s takes 61 frames.
class Waiter : public Behaviour {
public:
    std::vector<std::string> marks;
    // Set this before starting Gated, whose wait is built from it.
    std::function<bool()> gate;

    // The name is taken by value so that the coroutine keeps its own copy. A reference to the
    // caller's temporary would dangle by the time the wait ends.
    Routine Pause(std::string name, double seconds) {
        mark(name + " begin");
        co_await Wait(seconds);
        mark(name + " end");
    }
    Routine Twice() {
        mark("one");
        co_await NextFrame();
        mark("two");
        // This second counts from the frame that resumed the routine, not from its start: frame 1
        // + 60 = 61.
        co_await Wait(1);
        mark("three");
    }
    // Writes to the probes' journal, so that a resume can be ordered against their frame calls.
    // The journal must outlive the routine.
    Routine Note(double seconds, test::Journal* journal) {
        co_await Wait(seconds);
        journal->push_back("w.resumed");
    }
    Routine Gated() {
        co_await Until(gate);
        mark("open");
    }
    Routine SwitchSelfOff() {
        mark("before");
        // Ends this routine while its own body is still running. The body goes on to the next wait
        // and is not resumed from there.
        gameObject()->setActive(false);
        co_await Wait(0);
        mark("never");
    }

    void mark(const std::string& what) {
        char buf[64];
        // The cast makes the argument match %lld whatever integer type the frame count has. Text
        // beyond 63 characters would be cut, not overflow the buffer.
        std::snprintf(buf, sizeof buf, "%s@%lld", what.c_str(),
                      static_cast<long long>(time().frameCount));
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
    // The first mark is there before any frame has run, so startRoutine itself ran the body up to
    // its wait.
    EXPECT_EQ(w->marks, (Marks{"a begin@0"}));
    pw.frames(180); // frames 0..179: game time 0 .. 2.983
    EXPECT_EQ(w->marks.size(), 1u);
    pw.frames(1); // frame 180 at time 3.0
    EXPECT_EQ(w->marks, (Marks{"a begin@0", "a end@180"}));
}

TEST_F(RoutineTest, AWaitResumesAtTheFirstFrameAtLeastItsTimeOn) {
    struct Case {
        const char* why;
        double seconds;
        float step;
        int frame; // where it resumes, begun before frame 0
    };
    // A step of 1/32 s is exact in binary, so frame 16 is at exactly 16 / 32 = 0.5 s. A wait of
    // 0.51 s needs 0.51 * 32 = 16.32 frames, hence 17. A step of 1/60 s is not exact, and the
    // resume must still not slip to frame 31.
    const Case cases[] = {
        {"frame 16 of 1/32 s is at exactly 0.5 s: the 17th frame", 0.5, 1.0f / 32, 16},
        {"a little more waits a frame more", 0.51, 1.0f / 32, 17},
        {"1/60 s frames do not add up to 0.5 s exactly", 0.5, 1.0f / 60, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case needs a clock that starts at frame 0, so it gets a world of its own and leaves
        // the fixture's alone.
        test::ProbeWorld world;
        world.registry.behaviour<Waiter>("Waiter");
        Waiter* waiter = world.make("w")->addComponent<Waiter>();
        waiter->startRoutine(waiter->Pause("a", c.seconds));
        world.frames(40, c.step);
        EXPECT_EQ(waiter->marks, (Marks{"a begin@0", "a end@" + std::to_string(c.frame)}));
    }
}

TEST_F(RoutineTest, ZeroOrNegativeWaitsResumeAtTheNextFrame) {
    // Starting at frame 2 shows that the wait counts from the current frame, not from the world's
    // beginning.
    pw.frames(2);
    w->startRoutine(w->Pause("zero", 0));
    w->startRoutine(w->Pause("negative", -1));
    pw.frames(2);
    // Frame 2 runs without resuming either one; both resume in frame 3, in the order they were
    // started.
    EXPECT_EQ(w->marks,
              (Marks{"zero begin@2", "negative begin@2", "zero end@3", "negative end@3"}));
}

TEST_F(RoutineTest, RunsOfOneRoutineOverlapWithoutCancellingEachOther) {
    w->startRoutine(w->Pause("first", 1));
    pw.frames(30);
    w->startRoutine(w->Pause("second", 1));
    pw.frames(120);
    // Each start has its own due time: 0 + 60 and 30 + 60. The second start neither replaces nor
    // delays the first.
    EXPECT_EQ(w->marks,
              (Marks{"first begin@0", "second begin@30", "first end@60", "second end@90"}));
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
    // Both timers were set at game time 0, so they are pending when the clock stops. Frames keep
    // running, but 120 of them add no game time.
    pw.world->time().timeScale = 0;
    pw.frames(120);
    EXPECT_EQ(w->marks.size(), 1u);
    EXPECT_EQ(p->counter, 0);
    pw.world->time().timeScale = 1;
    // Thirty frames bring the clock to 0.5 s, and the 31st is the first to see it there.
    pw.frames(31);
    EXPECT_EQ(w->marks.size(), 2u);
    EXPECT_EQ(p->counter, 1);
}

TEST_F(RoutineTest, SwitchingOffEndsRoutinesAndSwitchingOnDoesNotResumeThem) {
    w->startRoutine(w->Pause("a", 1));
    pw.frames(10);
    w->gameObject()->setActive(false);
    // No frame runs between off and on, so the routine must end in the switch itself and not in a
    // later frame's check.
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
    // Calling Pause only makes the routine. startRoutine refuses it, returns 0 and never runs the
    // body, so not even the first mark appears.
    EXPECT_EQ(off->startRoutine(off->Pause("x", 0)), 0u);
    EXPECT_TRUE(off->marks.empty());
}

TEST_F(RoutineTest, ARoutineThatSwitchesItsOwnObjectOffStopsCleanly) {
    w->startRoutine(w->SwitchSelfOff());
    // Wait(0) would have been due by frame 1, so three frames are enough to show that the routine
    // is gone.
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
    // Frames 0 to 4 find the gate shut; frame 5 is the first to find it open.
    EXPECT_EQ(w->marks, (Marks{"open@5"}));

    w->marks.clear();
    pw.frames(1);
    w->startRoutine(w->Gated()); // already open: still waits for a later frame
    EXPECT_TRUE(w->marks.empty());
    // Frame 6 has run, so the routine starts at count 7. Frame 7 passes it over and frame 8 makes
    // the first check.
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
    // Called after 121 frames, so +1 falls at frame 181 and +2.5 at frame 271. The 180 frames end
    // with frame 300, one before a fifth call would be due.
    p->invokeRepeating("Tick", 1, 0.5);
    pw.frames(180); // three more seconds: calls at +1, +1.5, +2 and +2.5
    EXPECT_EQ(p->counter, 4);
    p->cancelInvoke("Tick");
    pw.frames(120);
    EXPECT_EQ(p->counter, 4);
}

TEST_F(RoutineTest, CallsByNameKeepTheirRhythmAndPassOverSwitchedOffObjects) {
    struct Case {
        const char* why;
        std::function<void(test::ProbeWorld&, test::Probe&)> run;
        int calls;
    };
    const Case cases[] = {
        {"every 0.25 s at 0.1 s frames for 10 s: due times stay on the quarters (from the call's "
         "frame on, 33)",
         [](test::ProbeWorld& w, test::Probe& p) {
             // The due times are 0.25, 0.5 and so on to 9.75, and the last frame is at 9.9 s: 39
             // calls. Counting each gap from the frame that made the call would stretch it to 0.3
             // s, which gives the 33.
             p.invokeRepeating("Tick", 0.25, 0.25);
             w.frames(100, 0.1f);
         },
         39},
        {"a delayed call whose object is off when it falls due never runs",
         [](test::ProbeWorld& w, test::Probe& p) {
             p.invoke("Tick", 1);
             w.frames(30);
             // Off from frame 30 to frame 89, while the call falls due at frame 60. It is dropped
             // then, not kept for when the object is back on.
             p.gameObject()->setActive(false);
             w.frames(60); // past its time
             p.gameObject()->setActive(true);
             w.frames(120);
         },
         0},
        {"a repeating call passes over the calls due while off, then keeps its rhythm",
         [](test::ProbeWorld& w, test::Probe& p) {
             // Due at frames 60, 120 and 180. The object is off from frame 90 to frame 149, so the
             // call at 120 is passed over and two remain.
             p.invokeRepeating("Tick", 1, 1);
             w.frames(90); // called at 1
             p.gameObject()->setActive(false);
             w.frames(60); // 2 passes
             p.gameObject()->setActive(true);
             w.frames(31); // called at 3, up to frame 210 at 3.5
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::ProbeWorld world;
        test::Probe* p = world.probe("p");
        c.run(world, *p);
        EXPECT_EQ(p->counter, c.calls);
    }
}

// The fixed step, Update, then the calls by name, then the routines, then LateUpdate.
TEST_F(RoutineTest, ADelayedCallRunsBeforeARoutineDueInTheSameFrame) {
    test::Probe* p = pw.probe("p");
    // The routine is started ahead of the delayed call on purpose: the phase of the frame must
    // decide the order, not which was asked for first.
    w->startRoutine(w->Note(0.5, &pw.journal));
    p->invoke("Tick", 0.5);
    pw.frames(16, 1.0f / 32);
    pw.journal.clear();
    pw.frames(1, 1.0f / 32); // frame 16, at 0.5 s
    // The one fixed step is there because this frame takes the clock from 0.5 s to 0.53125 s, past
    // the step at 0.52 s.
    EXPECT_EQ(pw.journal,
              (test::Journal{"p.FixedUpdate", "p.Update", "p.Tick", "w.resumed", "p.LateUpdate"}));
}

TEST_F(RoutineTest, RepeatingCallsEndWithTheirObjectAndUnknownNamesAreLogged) {
    test::Probe* p = pw.probe("p");
    p->invokeRepeating("Tick", 0, 1);
    // An unknown name does not fail here. It shows up as a line in the log, and the repeating call
    // beside it still runs.
    p->invoke("NoSuchOperation", 0);
    pw.frames(1);
    EXPECT_EQ(p->counter, 1);
    EXPECT_FALSE(pw.world->log().lines().empty());
    pw.world->destroy(p->gameObject());
    // Counted after the destroy. The 200 frames that follow last over three seconds, so a
    // surviving one-second repeat would add to it.
    size_t ticks = pw.only("Tick").size();
    pw.frames(200);
    EXPECT_EQ(pw.only("Tick").size(), ticks);
}

} // namespace

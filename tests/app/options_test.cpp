// The command line refuses every value a run cannot use, by name, and takes the ones it can.
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"
#include "app/window_runner.h"

using namespace tg;

namespace {

// Checks the command line and the window's frame step as plain functions, with no game started.
// Arguments go through this helper, which puts a program name first, as in a real argv, and lends
// parseOptions pointers into its local strings for the length of the call. A refused option shows
// up as text in Options::error; an empty error means the other fields can be read.
Options parse(std::vector<std::string> args) {
    args.insert(args.begin(), "truckgame");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, RefusesWhatARunCannotUseNamingTheOption) {
    // Several rows sit just outside a limit or parse only in part: "3s" has a number followed by a
    // letter, and 18446744073709551616 is one more than 64 unsigned bits can hold.
    struct Case {
        std::vector<std::string> args;
        std::string error; // the start of the one line
    } cases[] = {
        {{"--seconds", "inf"}, "--seconds needs a number of seconds above 0"},
        {{"--seconds", "nan"}, "--seconds needs"},
        {{"--seconds", "-1"}, "--seconds needs"},
        {{"--seconds", "0"}, "--seconds needs"},
        {{"--seconds", "2e6"}, "--seconds needs"},
        {{"--seconds", "3s"}, "--seconds needs"},
        {{"--dt", "nan"}, "--dt needs a step in seconds from 0.0001 to 1"},
        {{"--dt", "inf"}, "--dt needs"},
        {{"--dt", "1e-300"}, "--dt needs"},
        {{"--dt", "0"}, "--dt needs"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--seed", "1.5"}, "--seed needs"},
        {{"--seed", "1e30"}, "--seed needs"},
        {{"--seed", "18446744073709551616"}, "--seed needs"}, // one past the largest
        {{"--at", "-0.5", "--screenshot", "x.png"}, "--at needs a time in seconds from 0"},
        {{"--at", "1"}, "--at is the time of a --screenshot"},
        {{"--headless", "--screenshot", "x.png", "--at", "1"},
         "--screenshot draws the window's picture"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        Options o = parse(c.args);
        // rfind starting at 0 can match only at the beginning, so this is a prefix test; a row may
        // give just the opening words of the message.
        EXPECT_EQ(o.error.rfind(c.error, 0), 0u) << o.error;
        EXPECT_EQ(o.error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(Options, TakesTheValuesItCanUse) {
    // The seed is the largest 64-bit unsigned value, which would lose digits if it passed through
    // a double, and --at equals --seconds, so a picture at the very end of the run is accepted.
    Options o = parse({"--seconds", "3", "--dt", "0.02", "--seed", "18446744073709551615",
                       "--screenshot", "x.png", "--at", "3", "--trace", "Canvas/*"});
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.seconds, 3);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.screenshotAt, 3);
    EXPECT_EQ(o.trace, "Canvas/*");
}

// Steps between 0 and 1/3 s pass unchanged; 5 s is cut to 1/3 and -0.1 s becomes 0, so game time
// never runs backwards.
TEST(WindowFrames, AStallBecomesAtMostAThirdOfASecond) {
    struct Case {
        float real, step;
    } cases[] = {
        {1.0f / 60, 1.0f / 60}, {0.2f, 0.2f}, // the traffic's long-frame case happens in the window
        {1.0f / 3, 1.0f / 3},   {5.0f, 1.0f / 3}, {-0.1f, 0.0f}, // a clock that stepped back
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(windowFrameStep(c.real), c.step) << c.real;
}

} // namespace

// Whole runs of the game on the driving map and in the garage, driven by script keys and clicks,
// the store kept across restarts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/fixtures.h"
#include "support/game_process.h"

namespace {

using tg::test::GameRun;

// A plain substring search, so callers end the part with \n to pin a value's end: "Dinheiro float
// 0\n" cannot match a longer number starting with 0.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The game time of the first output line holding `part`, or -1.
double timeOf(const std::string& out, const std::string& part) {
    size_t at = out.find(part);
    if (at == std::string::npos)
        return -1;
    // Steps back from the match to the start of its line; npos means the match is on the first
    // line of the output.
    size_t line = out.rfind('\n', at);
    line = line == std::string::npos ? 0 : line + 1;
    // The line opens with a bracketed time such as "[    1.200]". Skipping the bracket lets stod
    // pass over the padding, read 1.2 and stop at the closing bracket. A matching line without
    // such a time would make stod throw.
    return std::stod(out.substr(line + 1));
}

// Each test gets its own temporary folder, and each play() is one launch of the game. Launches
// within a test share prefs(), which is what makes the second one a restart on the same store.
struct DrivingMap : ::testing::Test {
    tg::test::TempDir dir;
    std::string prefs() const { return dir.file("prefs.db"); }
    GameRun play(const std::string& scene, double seconds, const std::string& script,
                 const std::string& extra = "") {
        std::string path = dir.file("script.txt");
        // The temporary stream is flushed and closed at the end of this statement, so the script
        // is complete before the game is launched. Each call overwrites the script of the launch
        // before.
        std::ofstream(path) << script;
        return tg::test::runGame("--headless --seed 3 --scene " + scene + " --seconds " +
                                 std::to_string(seconds) + " --script " + path + " --prefs " +
                                 prefs() + " " + extra);
    }
};

TEST_F(DrivingMap, AFineAtTheSpeedCameraAndATollAreStoredAndSurviveARestart) {
    // The first launch seeds every key with zero: no money, no vehicle owned.
    GameRun first = play("Mapa", 0.1, "", "--print-prefs");
    ASSERT_EQ(first.code, 0) << first.both();
    EXPECT_TRUE(has(first.out, "Dinheiro float 0\n")) << first.out;
    for (int n = 1; n <= 15; ++n)
        EXPECT_TRUE(has(first.out, "Carro" + std::to_string(n) + " float 0\n")) << first.out;
    EXPECT_TRUE(has(first.out, "roda7 int 0\n")) << first.out;

    // Flat out from the start: the truck passes the highway camera (limit 60) well above it, then
    // the first toll plaza, whose barrier opens for it.
    GameRun drive = play("Mapa", 64,
                         "at 0 tap e\n"
                         "at 0 press up\n",
                         "--trace Pedagio/Bloqueio --print-prefs");
    ASSERT_EQ(drive.code, 0) << drive.both();
    // The leading "] " ties the match to the start of a message, right after its time.
    double fined = timeOf(drive.out, "] Multado\n");
    ASSERT_GT(fined, 0) << drive.out;
    EXPECT_DOUBLE_EQ(timeOf(drive.out, "text Canvas/Dinheiro: R$\u00A09.480\n"), fined)
        << drive.out;
    // Searching from the fine onwards skips text the panel was given before it.
    size_t shown =
        drive.out.find("text Canvas/PainelRadar/Velocidade: ", drive.out.find("Multado"));
    ASSERT_NE(shown, std::string::npos) << drive.out;
    // 36 is the length of the searched text up to and including the space after the colon, so stoi
    // starts at the speed's first digit.
    EXPECT_GT(std::stoi(drive.out.substr(shown + 36)), 60) << "the camera shows the speed it saw";
    // The trace writes a starting state as "created on" or "created off", so these searches for a
    // bare "on" or "off" find only real switches.
    double opened = timeOf(drive.out, "active Pedagio/Bloqueio: on\n");
    double paid = timeOf(drive.out, "text Canvas/Dinheiro: R$\u00A09.380\n");
    double shut = timeOf(drive.out, "active Pedagio/Bloqueio: off\n");
    // timeOf gives -1 for a line that never came, so a missing step breaks this chain as surely as
    // a step out of order.
    EXPECT_GT(opened, fined) << drive.out;
    EXPECT_GT(paid, opened) << "the toll on the way out\n" << drive.out;
    // The barrier may shut in the same frame as the toll is paid, so equal times are allowed. The
    // toll of 100 brings 9480 down to 9380.
    EXPECT_GE(shut, paid) << drive.out;
    EXPECT_TRUE(has(drive.out, "Dinheiro float 9380\n")) << drive.out;

    GameRun again = play("Mapa", 0.1, "");
    ASSERT_EQ(again.code, 0) << again.both();
    // Time 0.000 shows that the stored money is on screen from the first frame, with no script to
    // earn it again.
    EXPECT_TRUE(has(again.out, "[    0.000] text Canvas/Dinheiro: R$\u00A09.380\n")) << again.out;
}

TEST_F(DrivingMap, AVehicleBoughtInTheGarageIsStillOwnedAfterARestart) {
    GameRun buy = play("Garagem", 1.5,
                       "at 0.1 tap e\n"
                       "at 0.2 tap e\n"
                       "at 0.3 tap e\n"
                       "at 0.5 click Canvas/BotaoProximo\n"
                       "at 1 click Canvas/Comprar2\n"
                       "at 1.2 click Canvas/DesejaComprar2/Sim\n",
                       "--trace Canvas/Comecar2 --print-prefs");
    ASSERT_EQ(buy.code, 0) << buy.both();
    EXPECT_TRUE(has(buy.out, "active Canvas/Comecar2: created off\n")) << buy.out;
    // The time is part of the search so that it finds the price shown by the click at 0.5, not one
    // shown earlier for another vehicle.
    const std::string shown = "[    0.500] text Canvas/ValorVeiculos: ";
    size_t price = buy.out.find(shown);
    ASSERT_NE(price, std::string::npos) << buy.out;
    // This needs the price as bare digits: stoi stops at the first other character, so "25.000"
    // would read as 25.
    int cost = std::stoi(buy.out.substr(price + shown.size()));
    ASSERT_GT(cost, 0);
    // With more than 30000 to pay the purchase could not go through, and the checks below would
    // fail for a less obvious reason.
    ASSERT_LE(cost, 30000) << "three taps of \"e\" pay for the second vehicle";
    EXPECT_TRUE(has(buy.out, "[    1.200] active Canvas/Comecar2: on\n")) << buy.out;
    EXPECT_TRUE(has(buy.out, "Carro2 float 1\n")) << buy.out;
    // Buying the second vehicle must leave the first one unowned.
    EXPECT_TRUE(has(buy.out, "Carro1 float 0\n")) << buy.out;
    EXPECT_TRUE(has(buy.out, "Dinheiro float " + std::to_string(30000 - cost) + "\n")) << buy.out;

    GameRun again = play("Garagem", 0.1, "", "--trace Canvas/Comecar*");
    ASSERT_EQ(again.code, 0) << again.both();
    // "created on" rather than "on" means the button is already on when the scene is built, so
    // ownership came from the store and not from a click.
    EXPECT_TRUE(has(again.out, "active Canvas/Comecar2: created on\n")) << again.out;
    EXPECT_TRUE(has(again.out, "active Canvas/Comecar1: created off\n")) << again.out;
}

TEST_F(DrivingMap, TheGPSReplansAfterAMissedTurnAndSwitchesOffOnArrival) {
    // To the town square at (200, 200): the route turns north at the first crossing; the truck
    // drives past it, turns at the second and drives north to the square.
    GameRun trip = play("Mapa", 44.1,
                        "at 0.5 click Canvas/BotaoCidade\n"
                        "at 1 print LineRenderer LineRenderer.positions\n"
                        "at 1 press up\n"
                        "at 7 release up\n"
                        "at 16 print LineRenderer LineRenderer.positions\n"
                        "at 20.5 hold left 3.8\n"
                        "at 28 hold up 3\n"
                        "at 44 print LineRenderer LineRenderer.enabled\n"
                        "print LineRenderer2 LineRenderer.enabled\n"
                        "print Caminhao position\n");
    ASSERT_EQ(trip.code, 0) << trip.both();
    // Points are x, height, z. The planned route leaves (50, 0), reaches the crossing at (100, 0)
    // and turns to (100, 50).
    EXPECT_TRUE(has(trip.out, "[    1.000] print LineRenderer LineRenderer.positions: [[50, 1, 0], "
                              "[100, 1, 0], [100, 1, 50]"))
        << "north at the first crossing\n"
        << trip.out;
    EXPECT_TRUE(has(trip.out, "[200, 1, 200]]\n")) << trip.out;
    // By second 16 the truck has rolled past x = 100, so the new route starts at (150, 0) and
    // turns at (200, 0). The closing brackets make this a match of the whole list of points.
    EXPECT_TRUE(has(trip.out,
                    "[   16.000] print LineRenderer LineRenderer.positions: [[150, 1, 0], "
                    "[200, 1, 0], [200, 1, 50], [200, 1, 100], [200, 1, 150], [200, "
                    "1, 200]]\n"))
        << "past the turn, the route goes north at the next crossing\n"
        << trip.out;
    EXPECT_TRUE(has(trip.out, "[   44.000] print LineRenderer LineRenderer.enabled: false\n"))
        << trip.out;
    EXPECT_TRUE(has(trip.out, "[   44.000] print LineRenderer2 LineRenderer.enabled: false\n"))
        << trip.out;
    // The store starts empty and the script never taps "e", so the balance is the reward alone.
    EXPECT_TRUE(has(trip.out, "text Canvas/Dinheiro: R$\u00A06.200\n")) << "the trip's reward\n"
                                                                        << trip.out;
}

} // namespace

// The rules test scene as a player drives it: two cameras fine, the toll and the tow are charged,
// all stored.
#include <gtest/gtest.h>

#include <fstream>

#include "support/fixtures.h"
#include "support/game_process.h"

namespace {

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(RulesScene, ADriveDownTheRoadIsFinedByBothCamerasPaysTheTollAndIsTowedBack) {
    tg::test::TempDir dir;
    std::string script = dir.file("drive.txt");
    // Full throttle past the 50 and the 60 cameras and the mud, a brake before the toll plaza, then
    // on.
    std::ofstream(script) << "at 0.5 press w\n"
                             "at 18 release w\nat 18 press s\nat 20.5 release s\nat 21 press w\n"
                             "at 22 click Canvas/BotaoPedagio\n"
                             "at 31 click Canvas/BotaoGuincho\n"
                             "at 31.5 click Canvas/BotaoLavar\n";
    std::string scene = std::string(TG_SOURCE_DIR) + "/assets/scenes/TesteRegras.json";
    tg::test::GameRun checked = tg::test::runGame("--check " + scene);
    EXPECT_EQ(checked.code, 0) << checked.both();
    tg::test::GameRun run =
        tg::test::runGame("--headless --scene TesteRegras --seconds 32 --script " + script +
                          " --prefs " + dir.file("prefs.db") + " --print-prefs");
    std::string out = run.both();
    ASSERT_EQ(run.code, 0) << out;
    EXPECT_EQ(count(out, "] Multado\n"), 2) << out;
    EXPECT_EQ(count(out, "text Canvas/PainelRadar/Velocidade: 5"), 1)
        << "the 50 camera saw the truck in the fifties\n"
        << out;
    EXPECT_TRUE(out.find("text Canvas/PainelRadar/Velocidade: \n") != std::string::npos)
        << "and went blank";
    // 520 and 430 in fines, 100 toll, 150 tow.
    EXPECT_TRUE(out.find("Dinheiro float -1200\n") != std::string::npos) << out;
}

} // namespace

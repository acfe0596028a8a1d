// The rules test scene as a player drives it: two cameras fine, the toll and the tow are charged,
// all stored.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "support/fixtures.h"

namespace {

std::string run(const std::string& args, int* code) {
    std::string cmd = std::string(TG_GAME_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    int status = pclose(p);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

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
    int code = 0;
    std::string checked = run("--check " + scene, &code);
    EXPECT_EQ(code, 0) << checked;
    std::string out = run("--headless --scene TesteRegras --seconds 32 --script " + script +
                              " --prefs " + dir.file("prefs.db") + " --print-prefs",
                          &code);
    ASSERT_EQ(code, 0) << out;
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

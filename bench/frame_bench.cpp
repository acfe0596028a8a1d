// The headless driving map with its traffic ceiling raised to 300 vehicles: a frame's behaviours
// and physics (apart, as the engine measures them for --stats), the map's load, and the peak
// memory of a headless run of the game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

#include "platform/core/frame_stats.h"
#include "platform/engine/engine.h"
#include "support/fixtures.h"
#include "support/traffic_scenes.h"

extern char** environ;

namespace {

using tg::Json;

constexpr int kVehicles = 300;
constexpr float kFrame = 1.0f / 60;

// The map as the game loads it, with only the traffic ceiling changed.
const Json& drivingMap() {
    static const Json map = tg::test::drivingMapWithCeiling(kVehicles);
    return map;
}

// Frames of the map once the traffic has filled up to its ceiling (seed 1).
void BM_DrivingMapFrame(benchmark::State& state) {
    tg::test::GameFixture game;
    if (std::string err = game.engine().scenes().loadNow(drivingMap(), "Mapa"); !err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    tg::test::fillTraffic(game.engine(), kVehicles);
    game.frames(60, kFrame); // a second of ordinary frames
    tg::FrameStats stats;
    game.world().setFrameStats(&stats);
    int least = tg::test::trafficCount(game.world()), most = least;
    for (auto _ : state) {
        game.engine().frame(kFrame);
        state.PauseTiming();
        int n = tg::test::trafficCount(game.world());
        least = std::min(least, n);
        most = std::max(most, n);
        state.ResumeTiming();
    }
    game.world().setFrameStats(nullptr);
    auto logic = stats.summary(tg::FrameStats::Logic);
    auto physics = stats.summary(tg::FrameStats::Physics);
    state.counters["logic_us"] = logic.mean * 1e6;
    state.counters["physics_us"] = physics.mean * 1e6;
    state.counters["logic_physics_us"] = (logic.mean + physics.mean) * 1e6;
    state.counters["logic_p99_us"] = logic.p99 * 1e6;
    state.counters["physics_p99_us"] = physics.p99 * 1e6;
    state.counters["vehicles_min"] = least;
    state.counters["vehicles_max"] = most;
}
BENCHMARK(BM_DrivingMapFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(3);

// Building and waking the map in a fresh engine.
void BM_LoadDrivingMap(benchmark::State& state) {
    const Json& map = drivingMap();
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<tg::test::GameFixture>();
        state.ResumeTiming();
        std::string err = game->engine().scenes().loadNow(map, "Mapa");
        state.PauseTiming();
        if (!err.empty()) {
            state.SkipWithError(err.c_str());
            break;
        }
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDrivingMap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The game's assets with the raised ceiling in the map: every other file is a link to the real one.
std::string assetsWithDrivingMap(const tg::test::TempDir& dir) {
    namespace fs = std::filesystem;
    fs::path real = fs::path(TG_SOURCE_DIR) / "assets", copy = dir.file("assets");
    fs::create_directories(copy / "scenes");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "scenes")
            fs::create_directory_symlink(e.path(), copy / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "scenes"))
        if (e.path().filename() != "Mapa.json")
            fs::create_symlink(e.path(), copy / "scenes" / e.path().filename());
    std::ofstream(copy / "scenes" / "Mapa.json") << drivingMap().dump();
    return copy.string();
}

// The game's own executable, headless on the map for 120 game seconds (the traffic fills up to
// its ceiling): its peak resident size.
void BM_HeadlessPeakMemory(benchmark::State& state) {
    tg::test::TempDir dir;
    std::string command =
        "exec " + std::string(TG_GAME_BINARY) + " --headless --scene Mapa --seconds 120 --assets " +
        assetsWithDrivingMap(dir) + " --prefs " + dir.file("prefs.db") + " >/dev/null";
    long peakKiB = 0;
    for (auto _ : state) {
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the headless run failed");
            return;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MiB"] = peakKiB / 1024.0;
}
BENCHMARK(BM_HeadlessPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();

// Per-frame cost of the preferences store under the game's write pattern, on a real file.
#include "platform/prefs/prefs.h"

#include "support/fixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

// One iteration is one frame: 16 changing floats (camera, mirrors, seat), then endFrame.
void frames(benchmark::State& state, double frameSeconds) {
    tg::test::TempDir dir;
    tg::Log log;
    log.setEcho(false);
    auto prefs = tg::Prefs::open(dir.file("prefs.db"), log);
    if (!prefs->persistent()) {
        state.SkipWithError("store is not on disk");
        return;
    }
    std::array<std::string, 16> keys;
    for (size_t k = 0; k < keys.size(); ++k)
        keys[k] = "camera.axis." + std::to_string(k);

    double now = 1000.0;
    float value = 0.0f;
    // Each frame's own time too: the average hides the frames that commit.
    std::vector<double> frameMicros;
    frameMicros.reserve(1 << 20);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        value += 0.001f;
        for (size_t k = 0; k < keys.size(); ++k)
            prefs->setFloat(keys[k], value + static_cast<float>(k));
        prefs->endFrame(now);
        now += frameSeconds;
        frameMicros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    if (frameMicros.empty())
        return;
    std::sort(frameMicros.begin(), frameMicros.end());
    state.counters["p99_us"] = frameMicros[frameMicros.size() * 99 / 100];
    state.counters["max_us"] = frameMicros.back();
}

// The game: 60 fps, so a commit every 12th or 13th frame (those frames are the p99 and max).
void BM_PrefsFrame60fps(benchmark::State& state) {
    frames(state, 1.0 / 60.0);
}
// For comparison: every frame commits.
void BM_PrefsFrameCommitEveryFrame(benchmark::State& state) {
    frames(state, 0.25);
}

BENCHMARK(BM_PrefsFrame60fps)->Unit(benchmark::kNanosecond)->MinTime(2.0);
BENCHMARK(BM_PrefsFrameCommitEveryFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

// Loading a 10 000-object scene file: parse, build every object, wake them.
#include <benchmark/benchmark.h>

#include <fstream>

#include "platform/scene/scene_loader.h"
#include "support/fixtures.h"
#include "support/probes.h"

using namespace tg;

namespace {

// Road-side props in rows: a parent every ten objects, a text, a probe with references.
std::string bigScene(int count) {
    Json objects = Json::array();
    for (int i = 0; i < count; ++i) {
        Json o{{"id", "o" + std::to_string(i)},
               {"name", "Objeto" + std::to_string(i)},
               {"tag", i % 3 ? "Untagged" : "AI"},
               {"position", {i % 100, 0, i / 100}},
               {"rotation", {0, i % 360, 0}}};
        if (i % 10) o["parent"] = "o" + std::to_string(i - i % 10);
        Json probe{{"type", "Probe"}, {"counter", i}, {"note", "poste"}};
        if (i > 0) probe["other"] = {{"ref", "o" + std::to_string(i - 1)}};
        o["components"] = Json::array({probe, Json{{"type", "Text"}, {"text", "Km " + std::to_string(i)}}});
        objects.push_back(o);
    }
    return Json{{"objects", objects}}.dump();
}

void BM_LoadSceneFile10k(benchmark::State& state) {
    test::TempDir dir;
    std::string path = dir.file("big.json");
    std::ofstream(path) << bigScene(10000);
    for (auto _ : state) {
        test::ProbeWorld pw;
        test::Probe::journal = nullptr; // journaling is not what is measured
        BuiltScene built = buildSceneFile(*pw.world, path);
        if (!built.ok()) state.SkipWithError(built.error.c_str());
        pw.world->adopt(built.objects);
        benchmark::DoNotOptimize(built.objects.size());
        state.PauseTiming(); // tearing the world down is not part of a load
        built = {};
        pw.world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneFile10k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

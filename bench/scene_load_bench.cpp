// Loading a 10 000-object scene file: parse, build every object, wake them; and a whole scene
// change on the real engine, tearing down the last scene's meshes and colliders first.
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
        if (i % 10)
            o["parent"] = "o" + std::to_string(i - i % 10);
        Json probe{{"type", "Probe"}, {"counter", i}, {"note", "poste"}};
        if (i > 0)
            probe["other"] = {{"ref", "o" + std::to_string(i - 1)}};
        o["components"] =
            Json::array({probe, Json{{"type", "Text"}, {"text", "Km " + std::to_string(i)}}});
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
        if (!built.ok())
            state.SkipWithError(built.error.c_str());
        pw.world->adopt(built.objects);
        benchmark::DoNotOptimize(built.objects.size());
        state.PauseTiming(); // tearing the world down is not part of a load
        built = {};
        pw.world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneFile10k)->Unit(benchmark::kMillisecond);

// A road side as the driving map has it: cars and their bodies, signs, posts with colliders.
Json roadSide(int count) {
    Json objects = Json::array();
    objects.push_back(
        {{"id", "chao"},
         {"name", "Chao"},
         {"layer", 9},
         {"components", Json::array({{{"type", "GroundCollider"},
                                      {"pieces", Json::array({{{"center", {0, -0.5, 0}},
                                                               {"size", {4000, 1, 4000}}}})}}})}});
    for (int i = 0; i < count; ++i) {
        Json o{{"id", "o" + std::to_string(i)},
               {"name", "Objeto" + std::to_string(i)},
               {"position", {(i % 100) * 8, 0, (i / 100) * 8}}};
        Json components = Json::array();
        switch (i % 4) {
        case 0: // a parked car: a body that physics moves
            components.push_back({{"type", "MeshRenderer"},
                                  {"mesh", "Carro"},
                                  {"materials", {"Pintura", "Chassi", "Vidro", "Pneu"}}});
            components.push_back(
                {{"type", "BoxCollider"}, {"center", {0, 0.8, 0}}, {"size", {1.8, 1.6, 4.2}}});
            components.push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
            break;
        case 1: // a post
            components.push_back(
                {{"type", "MeshRenderer"}, {"mesh", "Cylinder"}, {"materials", {"Concreto"}}});
            components.push_back({{"type", "BoxCollider"}, {"size", {0.3, 3, 0.3}}});
            break;
        case 2: // a trigger volume, as waypoints and cameras have
            components.push_back(
                {{"type", "BoxCollider"}, {"size", {4, 3, 2}}, {"isTrigger", true}});
            break;
        default: // scenery
            components.push_back(
                {{"type", "MeshRenderer"}, {"mesh", "Box"}, {"materials", {"Grama"}}});
        }
        o["components"] = components;
        objects.push_back(o);
    }
    return Json{{"objects", objects}};
}

void BM_SwitchScene10k(benchmark::State& state) {
    test::TempDir dir;
    std::string path = dir.file("estrada.json");
    std::ofstream(path) << roadSide(10000).dump();
    test::GameFixture game;
    if (std::string e = game.engine().scenes().loadNow(path); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    game.frames(1);
    for (auto _ : state) {
        // The scene that was there goes, the new one is read, built and wakes, as a menu button
        // does.
        std::string e = game.engine().scenes().loadNow(path);
        if (!e.empty())
            state.SkipWithError(e.c_str());
        state.PauseTiming();
        game.frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SwitchScene10k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

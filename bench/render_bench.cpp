// Frame time at 1280 x 720 of the driving map with 300 traffic vehicles, of a scene with 300
// boxes, 20 lines and 30 widgets, and of the same scene among 4 700 more objects that draw
// nothing, at a few quality levels. Run under Xvfb (xvfb-run -a -s "-screen 0 1280x720x24") or
// with SDL_VIDEODRIVER=offscreen; with GALLIUM_NOOP=1 only the driving map runs, its draws
// dropped by the driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "support/fixtures.h"
#include "support/traffic_scenes.h"

namespace {

using tg::Json;

Json busyScene() {
    Json objects = Json::array();
    auto add = [&](Json o) { objects.push_back(std::move(o)); };
    add({{"id", "cam"},
         {"name", "Camera"},
         {"tag", "MainCamera"},
         {"position", {0, 25, -45}},
         {"rotation", {28, 0, 0}},
         {"components", {{{"type", "Camera"}, {"farClipPlane", 2000}}}}});
    add({{"id", "sun"},
         {"name", "Sol"},
         {"rotation", {50, 30, 0}},
         {"components", {{{"type", "Light"}, {"lightType", "Directional"}, {"shadows", true}}}}});
    add({{"id", "sky"},
         {"name", "Ceu"},
         {"components", {{{"type", "RenderSettings"}, {"skybox", "Ceu"}}}}});
    add({{"id", "ground"},
         {"name", "Chao"},
         {"scale", {20, 1, 20}},
         {"components",
          {{{"type", "MeshRenderer"}, {"mesh", "Plane"}, {"materials", {"Grama"}}}}}});
    const char* paints[] = {"Pintura", "PinturaAzul", "Bau", "Cromado", "Concreto"};
    for (int i = 0; i < 300; ++i) {
        int x = i % 20, z = i / 20;
        add({{"id", "box" + std::to_string(i)},
             {"name", "Caixa"},
             {"position", {(x - 9.5) * 4, 1, z * 4 - 20}},
             {"scale", {2, 2, 2}},
             {"components",
              {{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"materials", {paints[i % 5]}}}}}});
    }
    for (int i = 0; i < 20; ++i) {
        Json points = Json::array();
        for (int k = 0; k < 10; ++k)
            points.push_back({(k - 4.5) * 8, 0.2, i * 3 - 28 + (k % 2) * 2});
        add({{"id", "line" + std::to_string(i)},
             {"name", "Rota"},
             {"rotation", {90, 0, 0}},
             {"components",
              {{{"type", "LineRenderer"},
                {"material", "Rota"},
                {"alignment", "TransformZ"},
                {"numCornerVertices", 4},
                {"numCapVertices", 4},
                {"positions", points}}}}});
    }
    add({{"id", "canvas"}, {"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}});
    for (int i = 0; i < 10; ++i) {
        Json rect = {{"type", "RectTransform"},
                     {"anchorMin", {0, 1}},
                     {"anchorMax", {0, 1}},
                     {"pivot", {0, 1}},
                     {"sizeDelta", {110, 40}}};
        std::string n = std::to_string(i);
        add({{"id", "panel" + n},
             {"name", "Painel"},
             {"parent", "canvas"},
             {"position", {10 + i * 125, -10, 0}},
             {"components", {rect, {{"type", "Image"}, {"color", {0, 0, 0, 0.5}}}}}});
        add({{"id", "label" + n},
             {"name", "Rotulo"},
             {"parent", "canvas"},
             {"position", {10 + i * 125, -60, 0}},
             {"components",
              {rect,
               {{"type", "Text"}, {"text", "R$ " + std::to_string(1000 * i)}, {"fontSize", 22}}}}});
        add({{"id", "button" + n},
             {"name", "Botao"},
             {"parent", "canvas"},
             {"position", {10 + i * 125, -110, 0}},
             {"components",
              {rect, {{"type", "Image"}, {"color", "#2e9e48"}}, {{"type", "Button"}}}}});
    }
    return {{"objects", objects}};
}

// The busy scene filled up to 5 000 objects, as traffic will fill it: the extra ones draw
// nothing, half with a renderer switched off and half with nothing to draw at all.
Json crowdedScene() {
    Json scene = busyScene();
    Json& objects = scene["objects"];
    for (int i = 0; objects.size() < 5000; ++i) {
        Json o = {{"id", "extra" + std::to_string(i)},
                  {"name", "Parado"},
                  {"position", {(i % 70) * 3.0, 0, (i / 70) * 3.0 + 40}}};
        if (i % 2 == 0)
            o["components"] = {{{"type", "MeshRenderer"},
                                {"enabled", false},
                                {"mesh", "Box"},
                                {"materials", {"Concreto"}}}};
        objects.push_back(std::move(o));
    }
    return scene;
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// With GALLIUM_NOOP set, Mesa drops every draw once its API checks are done, so this thread keeps
// only what a phone's GPU does not take away. Without it, the software renderer's vertex stage and
// triangle setup run here too.
bool gpuWorkDiscarded() {
    const char* noop = std::getenv("GALLIUM_NOOP");
    return noop && *noop && std::string(noop) != "0" && std::string(noop) != "false";
}

// Before timing, the traffic fills up to `fillTo` vehicles. main_cpu_us is this thread's CPU
// time a frame, the software renderer's own raster threads excluded.
void runFrames(benchmark::State& state, const Json& scene, int fillTo = 0) {
    // The software renderer's threads, fixed unless the caller fixed them already.
    setenv("LP_NUM_THREADS", "4", 0);
    tg::test::GameFixture game;
    tg::WindowOptions w;
    w.vsync = false;
    if (std::string err = game.engine().openWindow(w); !err.empty()) {
        state.SkipWithError(("no window: " + err).c_str());
        return;
    }
    std::string err = game.engine().scenes().loadNow(scene, "bench");
    if (!err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    tg::Renderer& renderer = game.engine().renderer();
    renderer.setQualityLevel(0); // the cheapest pictures while filling up
    tg::test::fillTraffic(game.engine(), fillTo);
    renderer.setQualityLevel(static_cast<int>(state.range(0)));
    game.frames(60); // uploads, text images and the driver's shader variants out of the way
    int fewest = tg::test::trafficCount(game.world());
    double cpu = threadSeconds(), render = 0;
    for (auto _ : state) {
        game.engine().frame(1.0f / 60);
        render += renderer.stats().cpuSeconds;
    }
    cpu = threadSeconds() - cpu;
    double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["main_cpu_us"] = cpu * 1e6 / n;
    // Of that, the render step: our drawing code with the driver's work on this thread.
    state.counters["render_cpu_us"] = render * 1e6 / n;
    state.counters["lp_threads"] = std::atoi(std::getenv("LP_NUM_THREADS"));
    state.counters["gpu_discarded"] = gpuWorkDiscarded() ? 1 : 0;
    state.counters["vehicles"] = std::min(fewest, tg::test::trafficCount(game.world()));
    const auto& s = renderer.stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
}
void FrameAt1280x720(benchmark::State& state) {
    runFrames(state, busyScene());
}

// 5 000 objects of which the 300 boxes, the ground, the lines and the widgets are drawn.
void FrameAt1280x720With5000Objects(benchmark::State& state) {
    runFrames(state, crowdedScene());
    state.counters["objects"] = 5000;
}

// The driving map once its traffic has filled up to the ceiling of 300 vehicles.
constexpr int kVehicles = 300;
void DrivingMapFrame(benchmark::State& state) {
    runFrames(state, tg::test::drivingMapWithCeiling(kVehicles), kVehicles);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A fixed count of frames: one pass, so the traffic fills up once per quality level.
    if (gpuWorkDiscarded()) {
        benchmark::RegisterBenchmark("DrivingMapFrameGpuDiscarded", DrivingMapFrame)
            ->Arg(0)
            ->Arg(3)
            ->Iterations(2000)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    } else {
        benchmark::RegisterBenchmark("DrivingMapFrameAt1280x720", DrivingMapFrame)
            ->Arg(0)
            ->Arg(3)
            ->Iterations(300)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("FrameAt1280x720With5000Objects",
                                     FrameAt1280x720With5000Objects)
            ->Arg(0)
            ->Arg(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2);
        benchmark::RegisterBenchmark("FrameAt1280x720", FrameAt1280x720)
            ->Arg(0)
            ->Arg(3)
            ->Arg(5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

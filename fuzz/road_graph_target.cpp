// The road graph: packed from authored points, reloaded, searched.
#include <sstream>

#include "app/game_types.h"
#include "app/pack_gps_command.h"
#include "navigation/gps.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_loader.h"
#include "targets.h"

namespace tg::fuzz {

namespace {

// A found route runs from the start to the end along the graph's own links.
void checkRoute(const std::vector<Ponto*>& route, const Ponto& from, const Ponto& to) {
    if (route.empty() || route.front() != &from || route.back() != &to)
        broken("a route that does not run from its start to its end");
    for (size_t i = 1; i < route.size(); ++i) {
        const auto& next = route[i - 1]->Destinos;
        if (std::find(next.begin(), next.end(), route[i]) == next.end())
            broken("a route step along no link");
    }
}

} // namespace

int roadGraph(const uint8_t* data, size_t size) {
    static Registry* registry = [] {
        auto* r = new Registry;
        registerEngineTypes(*r);
        registerGameTypes(*r);
        return r;
    }();
    const std::string path = scratchDir() + "/road.json";
    writeFile(path, data, size);
    std::ostringstream err;
    if (packGpsScene(*registry, path, err) != 0)
        return 0;

    World world(*registry);
    world.log().setEcho(false);
    BuiltScene built = buildSceneFile(world, path);
    if (!built.ok())
        broken("a packed file does not load again: " + built.error);
    // Two points picked by the input's first bytes, so the fuzzer steers them.
    size_t pick = size > 1 ? data[0] | data[1] << 8 : 0;
    for (auto& g : built.objects) {
        GPS* gps = g->getComponent<GPS>();
        if (!gps || gps->points.empty())
            continue;
        RouteSearch search(gps->points);
        auto& nodes = search.pontos();
        Ponto& from = nodes[pick % nodes.size()];
        Ponto& to = nodes[(pick / nodes.size()) % nodes.size()];
        if (auto route = search.FindRoute(from, to))
            checkRoute(*route, from, to);
        search.FindNearestPoint(tg::Vec3(float(pick % 97), 0, float(pick % 89)));
    }
    return 0;
}

} // namespace tg::fuzz

// Route search on road-like graphs against the literal form and Boost.Graph's A*; route checks.
#include <benchmark/benchmark.h>

#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <cmath>
#include <map>
#include <random>

#include "navigation/literal_search.h"
#include "navigation/route_search.h"

namespace {

enum class Land { Open, Rivers, Bay };

// A town grid with crossings 40 m apart, jittered; some roads missing, some one-way, and a
// few slow crossings with a large weight. Rivers: every 25th row and column is a river that
// only bridges every 800 m cross, so trips detour. Bay: water splits the map from the west
// coast to one bridge near the east edge, so trips across it go all the way round.
std::vector<Point> roadGraph(int n, Land land, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(-10, 10), height(0, 2), unit(0, 1);
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<Point> points(n);
    for (int i = 0; i < n; ++i) {
        points[i].position = {(i % side) * 40.0f + jitter(rng), height(rng),
                              (i / side) * 40.0f + jitter(rng)};
        points[i].weight = unit(rng) < 0.05f ? 1000 + static_cast<int>(unit(rng) * 20000) : 0;
    }
    auto road = [&](int a, int b) {
        if (b >= n || unit(rng) < 0.08f)
            return;
        float kind = unit(rng);
        if (kind < 0.05f)
            points[a].neighbours.push_back(b);
        else if (kind < 0.10f)
            points[b].neighbours.push_back(a);
        else {
            points[a].neighbours.push_back(b);
            points[b].neighbours.push_back(a);
        }
    };
    auto river = [&](int line, int along) {
        return land == Land::Rivers && line % 25 == 24 && along % 20 != 10;
    };
    auto bay = [&](int row, int col) {
        return land == Land::Bay && row == side / 2 && col < side - 3;
    };
    for (int i = 0; i < n; ++i) {
        int col = i % side, row = i / side;
        if (col + 1 < side && !river(col, row))
            road(i, i + 1);
        if (!river(row, col) && !bay(row, col))
            road(i, i + side);
    }
    return points;
}

struct Trip {
    int from, to;
};

struct Scenario {
    std::vector<Point> points;
    std::vector<Trip> trips;         // reachable, across the whole map: one pass an iteration
    std::vector<tg::Vec3> positions; // where a route check looks from
};

// range(0): points; range(1): the Land.
const Scenario& scenario(const benchmark::State& state) {
    static std::map<std::pair<int64_t, int64_t>, Scenario> made;
    auto key = std::make_pair(state.range(0), state.range(1));
    auto it = made.find(key);
    if (it != made.end())
        return it->second;
    int n = static_cast<int>(state.range(0));
    Scenario s;
    s.points = roadGraph(n, static_cast<Land>(state.range(1)), 12345);
    RouteSearch search(s.points);
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> any(0, n - 1);
    while (s.trips.size() < 16) {
        Trip t{any(rng), any(rng)};
        if (search.FindRoute(search.pontos()[t.from], search.pontos()[t.to]))
            s.trips.push_back(t);
    }
    float extent = std::sqrt(static_cast<float>(n)) * 40.0f;
    std::uniform_real_distribution<float> across(-20, extent + 20);
    for (int k = 0; k < 256; ++k)
        s.positions.push_back({across(rng), 1, across(rng)});
    return made.emplace(key, std::move(s)).first->second;
}

// Every contender runs the same trips; "per_trip" is the time of one search.
void countTrips(benchmark::State& state, const Scenario& s) {
    state.counters["per_trip"] = benchmark::Counter(static_cast<double>(s.trips.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void GameSearch(benchmark::State& state) {
    const Scenario& s = scenario(state);
    RouteSearch search(s.points);
    size_t expanded = 0;
    for (auto _ : state)
        for (const Trip& t : s.trips) {
            auto route = search.FindRoute(search.pontos()[t.from], search.pontos()[t.to]);
            benchmark::DoNotOptimize(route);
            expanded += search.listaFechada().size();
        }
    countTrips(state, s);
    state.counters["expanded"] = benchmark::Counter(static_cast<double>(expanded) / s.trips.size(),
                                                    benchmark::Counter::kAvgIterations);
}

void LiteralSearch(benchmark::State& state) {
    const Scenario& s = scenario(state);
    literal::Busca busca(s.points);
    for (auto _ : state)
        for (const Trip& t : s.trips) {
            auto route = busca.FindRoute(&busca.pontos[t.from], &busca.pontos[t.to]);
            benchmark::DoNotOptimize(route);
        }
    countTrips(state, s);
}

// Boost's A* ranks by g + h: the heuristic carries the estimate and the point's weight,
// as the game's fCost does.
struct EdgeCost {
    int cost;
};
using Road = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeCost>;
using Crossing = boost::graph_traits<Road>::vertex_descriptor;

struct Estimate : boost::astar_heuristic<Road, int> {
    const std::vector<Point>* points;
    Crossing goal;
    int operator()(Crossing v) const {
        const Point& p = (*points)[v];
        return somaSaturada(int64_t{CalcularDistancia(p.position, (*points)[goal].position)} +
                            p.weight);
    }
};

struct Reached {};
struct StopAtGoal : boost::default_astar_visitor {
    Crossing goal;
    void examine_vertex(Crossing u, const Road&) const {
        if (u == goal)
            throw Reached{};
    }
};

void BoostAStar(benchmark::State& state) {
    const Scenario& s = scenario(state);
    std::vector<std::pair<Crossing, Crossing>> links;
    std::vector<EdgeCost> costs;
    for (size_t i = 0; i < s.points.size(); ++i)
        for (int j : s.points[i].neighbours) {
            links.emplace_back(i, j);
            costs.push_back({CalcularDistancia(s.points[i].position, s.points[j].position)});
        }
    Road road(boost::edges_are_unsorted_multi_pass, links.begin(), links.end(), costs.begin(),
              s.points.size());
    size_t n = s.points.size();
    std::vector<Crossing> from(n);
    std::vector<int> cost(n), rank(n);
    std::vector<boost::default_color_type> color(n);
    size_t searches = 0, reached = 0;
    for (auto _ : state)
        for (const Trip& t : s.trips) {
            Estimate h;
            h.points = &s.points;
            h.goal = t.to;
            StopAtGoal stop;
            stop.goal = t.to;
            ++searches;
            try {
                boost::astar_search(road, t.from, h,
                                    boost::predecessor_map(from.data())
                                        .distance_map(cost.data())
                                        .rank_map(rank.data())
                                        .color_map(color.data())
                                        .weight_map(boost::get(&EdgeCost::cost, road))
                                        .visitor(stop));
            } catch (const Reached&) {
                ++reached;
            }
            benchmark::DoNotOptimize(from.data());
        }
    countTrips(state, s);
    if (reached != searches)
        state.SkipWithError("Boost missed a destination");
}

// One route check: the nearest point to the player and to the destination.
void RouteCheckLookUps(benchmark::State& state) {
    const Scenario& s = scenario(state);
    RouteSearch search(s.points);
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.FindNearestPoint(s.positions[k++ % s.positions.size()]));
        benchmark::DoNotOptimize(search.FindNearestPoint(s.positions[k++ % s.positions.size()]));
    }
}

void RouteCheckLookUpsByScan(benchmark::State& state) {
    const Scenario& s = scenario(state);
    literal::Busca busca(s.points);
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(busca.FindNearestPoint(s.positions[k++ % s.positions.size()]));
        benchmark::DoNotOptimize(busca.FindNearestPoint(s.positions[k++ % s.positions.size()]));
    }
}

} // namespace

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"points", "land"})->Unit(benchmark::kMicrosecond);
    for (Land land : {Land::Open, Land::Rivers, Land::Bay})
        for (int n : {1000, 10000, 100000})
            b->Args({n, static_cast<int>(land)});
}

BENCHMARK(GameSearch)->Apply(sizes);
BENCHMARK(LiteralSearch)->Apply(sizes);
BENCHMARK(BoostAStar)->Apply(sizes);
BENCHMARK(RouteCheckLookUps)->Apply(sizes);
BENCHMARK(RouteCheckLookUpsByScan)->Apply(sizes);

BENCHMARK_MAIN();

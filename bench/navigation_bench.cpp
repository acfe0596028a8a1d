// Route search on road-like graphs against Boost.Graph with the game's rule, Boost's own A*
// and the literal form; route checks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/detail/d_ary_heap.hpp>
#include <cmath>
#include <map>
#include <random>

#include "navigation/distancia.h"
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

// What a search found, to hold every contender to the same answer.
struct Answer {
    std::vector<int> route;
    int cost = 0;
    size_t expanded = 0;
};

struct Scenario {
    std::vector<Point> points;
    std::vector<Trip> trips;         // reachable, across the whole map: one per iteration
    std::vector<Answer> answers;     // the game's, trip by trip
    std::vector<tg::Vec3> positions; // where a route check looks from
};

constexpr int kTripBits = 8;
constexpr size_t kTrips = size_t{1} << kTripBits;

// The trips from least to most work, then taken in bit-reversed order: every run of the
// first 2, 4, 8... trips spans the whole range evenly. A contender that stops part way
// through a cycle (each runs as many as its time allows) then averages nearly the same mix
// of short and long trips as one that ran whole cycles, and the slow literal form, which
// runs a handful, is timed on trips like the rest instead of the first few.
void interleaveByWork(Scenario& s) {
    std::vector<size_t> byWork(kTrips);
    for (size_t k = 0; k < kTrips; ++k)
        byWork[k] = k;
    std::stable_sort(byWork.begin(), byWork.end(), [&](size_t a, size_t b) {
        return s.answers[a].expanded < s.answers[b].expanded;
    });
    std::vector<Trip> trips;
    std::vector<Answer> answers;
    for (size_t k = 0; k < kTrips; ++k) {
        size_t r = 0;
        for (int bit = 0; bit < kTripBits; ++bit)
            r |= ((k >> bit) & 1) << (kTripBits - 1 - bit);
        trips.push_back(s.trips[byWork[r]]);
        answers.push_back(std::move(s.answers[byWork[r]]));
    }
    s.trips = std::move(trips);
    s.answers = std::move(answers);
}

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
    while (s.trips.size() < kTrips) {
        Trip t{any(rng), any(rng)};
        auto route = search.FindRoute(search.pontos()[t.from], search.pontos()[t.to]);
        if (!route)
            continue;
        Answer a;
        for (Ponto* p : *route)
            a.route.push_back(static_cast<int>(p - search.pontos().data()));
        a.cost = route->back()->gCost;
        a.expanded = search.listaFechada().size();
        s.trips.push_back(t);
        s.answers.push_back(std::move(a));
    }
    interleaveByWork(s);
    float extent = std::sqrt(static_cast<float>(n)) * 40.0f;
    std::uniform_real_distribution<float> across(-20, extent + 20);
    for (int k = 0; k < 256; ++k)
        s.positions.push_back({across(rng), 1, across(rng)});
    return made.emplace(key, std::move(s)).first->second;
}

// One trip an iteration, cycling through all of them; the mean expansions and route cost sit
// beside the time, and a route that differs from the game's fails the run.
class TripRunner {
public:
    explicit TripRunner(const Scenario& s) : s_(s) {}
    const Trip& next() { return s_.trips[k_ % s_.trips.size()]; }
    bool record(benchmark::State& state, const Answer& got) {
        const Answer& want = s_.answers[k_ % s_.trips.size()];
        ++k_;
        expanded_ += got.expanded;
        cost_ += got.cost;
        if (got.route != want.route || got.cost != want.cost) {
            state.SkipWithError("a route differs from the game's");
            return false;
        }
        return true;
    }
    void report(benchmark::State& state) const {
        double n = static_cast<double>(std::max<size_t>(k_, 1));
        state.counters["expanded"] = static_cast<double>(expanded_) / n;
        state.counters["route_cost"] = static_cast<double>(cost_) / n;
    }

private:
    const Scenario& s_;
    size_t k_ = 0, expanded_ = 0;
    double cost_ = 0;
};

void GameSearch(benchmark::State& state) {
    const Scenario& s = scenario(state);
    RouteSearch search(s.points);
    TripRunner trips(s);
    for (auto _ : state) {
        const Trip& t = trips.next();
        auto route = search.FindRoute(search.pontos()[t.from], search.pontos()[t.to]);
        state.PauseTiming();
        Answer a;
        for (Ponto* p : *route)
            a.route.push_back(static_cast<int>(p - search.pontos().data()));
        a.cost = route->back()->gCost;
        a.expanded = search.listaFechada().size();
        bool same = trips.record(state, a);
        state.ResumeTiming();
        if (!same)
            break;
    }
    trips.report(state);
}

void LiteralSearch(benchmark::State& state) {
    const Scenario& s = scenario(state);
    literal::Busca busca(s.points);
    TripRunner trips(s);
    for (auto _ : state) {
        const Trip& t = trips.next();
        auto route = busca.FindRoute(&busca.pontos[t.from], &busca.pontos[t.to]);
        state.PauseTiming();
        Answer a;
        for (literal::No* p : *route)
            a.route.push_back(static_cast<int>(p - busca.pontos.data()));
        a.cost = route->back()->gCost;
        a.expanded = busca.listaFechada.size();
        bool same = trips.record(state, a);
        state.ResumeTiming();
        if (!same)
            break;
    }
    trips.report(state);
}

// Boost.Graph on the same road: a compressed sparse row graph with the game's costs.
struct EdgeCost {
    int cost;
};
using Road = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeCost>;
using Crossing = boost::graph_traits<Road>::vertex_descriptor;

Road boostRoad(const std::vector<Point>& points) {
    std::vector<std::pair<Crossing, Crossing>> links;
    std::vector<EdgeCost> costs;
    for (size_t i = 0; i < points.size(); ++i)
        for (int j : points[i].neighbours) {
            links.emplace_back(i, j);
            costs.push_back({CalcularDistancia(points[i].position, points[j].position)});
        }
    return Road(boost::edges_are_unsorted_multi_pass, links.begin(), links.end(), costs.begin(),
                points.size());
}

struct Reached {};

Answer boostAnswer(const std::vector<Crossing>& from, const std::vector<int>& cost, Crossing start,
                   Crossing goal, size_t expanded) {
    Answer a;
    for (Crossing v = goal; v != start; v = from[v])
        a.route.push_back(static_cast<int>(v));
    a.route.push_back(static_cast<int>(start));
    std::reverse(a.route.begin(), a.route.end());
    a.cost = cost[goal];
    a.expanded = expanded;
    return a;
}

// The game's rule on Boost's parts: its 4-ary indirect heap, its breadth-first visit and its
// graph. The heap's key is the game's (fCost, order of first entry), so ties go the same way;
// a closed crossing is never opened again; only the crossings a search touched are put back,
// and every map lives across searches.
class FairBoost {
public:
    explicit FairBoost(const std::vector<Point>& points)
        : points_(points), road_(boostRoad(points)), n_(points.size()), from_(n_),
          cost_(n_, kSemCaminho), order_(n_, -1), heapIndex_(n_, kNotInHeap), key_(n_),
          color_(n_, boost::white_color) {}

    Answer search(Crossing start, Crossing goal) {
        for (Crossing v : touched_) {
            cost_[v] = kSemCaminho;
            order_[v] = -1;
            heapIndex_[v] = kNotInHeap;
            color_[v] = boost::white_color;
        }
        touched_.clear();
        goal_ = goal;
        expanded_ = 0;
        cost_[start] = 0;
        from_[start] = start;
        enter(start);
        Heap heap(key_.data(), heapIndex_.data());
        heap_ = &heap;
        Crossing sources[] = {start};
        try {
            boost::breadth_first_visit(road_, std::begin(sources), std::end(sources), heap,
                                       Visitor{*this}, color_.data());
        } catch (const Reached&) {
            return boostAnswer(from_, cost_, start, goal, expanded_);
        }
        return {};
    }

private:
    static constexpr size_t kNotInHeap = static_cast<size_t>(-1);
    using Heap = boost::d_ary_heap_indirect<Crossing, 4, size_t*, int64_t*, std::less<int64_t>>;

    int estimate(Crossing v) const {
        return somaSaturada(
            int64_t{distancia::custo(points_[v].position, points_[goal_].position)} +
            points_[v].weight);
    }
    void enter(Crossing v) {
        order_[v] = static_cast<int>(touched_.size());
        touched_.push_back(v);
        rank(v);
    }
    void rank(Crossing v) {
        key_[v] =
            int64_t{somaSaturada(int64_t{cost_[v]} + estimate(v))} * (int64_t{1} << 32) + order_[v];
    }
    // Relaxes u -> v; true when v's cost went down.
    bool relax(Crossing u, Crossing v, int w) {
        int c = somaSaturada(int64_t{cost_[u]} + w);
        if (c >= cost_[v])
            return false;
        cost_[v] = c;
        from_[v] = u;
        return true;
    }

    struct Visitor : boost::default_bfs_visitor {
        FairBoost& b;
        explicit Visitor(FairBoost& b) : b(b) {}
        void examine_vertex(Crossing u, const Road&) const {
            if (u == b.goal_)
                throw Reached{};
            ++b.expanded_;
        }
        void tree_edge(Road::edge_descriptor e, const Road& g) const {
            Crossing v = boost::target(e, g);
            if (b.relax(boost::source(e, g), v, g[e].cost))
                b.enter(v);
        }
        void gray_target(Road::edge_descriptor e, const Road& g) const {
            Crossing v = boost::target(e, g);
            if (b.relax(boost::source(e, g), v, g[e].cost)) {
                b.rank(v);
                b.heap().update(v);
            }
        }
        // A closed crossing stays closed: the game's rule, and where Boost's A* differs.
        void black_target(Road::edge_descriptor, const Road&) const {}
    };

    Heap& heap() { return *heap_; }

    const std::vector<Point>& points_;
    Road road_;
    size_t n_;
    std::vector<Crossing> from_;
    std::vector<int> cost_, order_;
    std::vector<size_t> heapIndex_;
    std::vector<int64_t> key_;
    std::vector<boost::default_color_type> color_;
    std::vector<Crossing> touched_;
    Crossing goal_ = 0;
    size_t expanded_ = 0;
    Heap* heap_ = nullptr; // the search's queue, for the visitor's decrease-key
};

void FairBoostAStar(benchmark::State& state) {
    const Scenario& s = scenario(state);
    FairBoost boost(s.points);
    TripRunner trips(s);
    for (auto _ : state) {
        const Trip& t = trips.next();
        Answer a = boost.search(t.from, t.to);
        state.PauseTiming();
        bool same = trips.record(state, a);
        state.ResumeTiming();
        if (!same)
            break;
    }
    trips.report(state);
}
// Boost's own astar_search as it comes: it opens a closed crossing again when a cheaper path
// reaches it (not the game's rule, so its routes and expansions differ), and it sets up every
// crossing of the graph on each call.
struct Estimate : boost::astar_heuristic<Road, int> {
    const std::vector<Point>* points;
    Crossing goal;
    int operator()(Crossing v) const {
        const Point& p = (*points)[v];
        return somaSaturada(int64_t{distancia::custo(p.position, (*points)[goal].position)} +
                            p.weight);
    }
};

struct StopAtGoal : boost::default_astar_visitor {
    Crossing goal;
    size_t* expanded;
    void examine_vertex(Crossing u, const Road&) const {
        if (u == goal)
            throw Reached{};
        ++*expanded;
    }
};

void BoostAStarReopening(benchmark::State& state) {
    const Scenario& s = scenario(state);
    Road road = boostRoad(s.points);
    size_t n = s.points.size();
    std::vector<Crossing> from(n);
    std::vector<int> cost(n), rank(n);
    std::vector<boost::default_color_type> color(n);
    size_t k = 0, expanded = 0;
    double routeCost = 0;
    for (auto _ : state) {
        const Trip& t = s.trips[k++ % s.trips.size()];
        Estimate h;
        h.points = &s.points;
        h.goal = t.to;
        StopAtGoal stop;
        stop.goal = t.to;
        stop.expanded = &expanded;
        try {
            boost::astar_search(road, t.from, h,
                                boost::predecessor_map(from.data())
                                    .distance_map(cost.data())
                                    .rank_map(rank.data())
                                    .color_map(color.data())
                                    .weight_map(boost::get(&EdgeCost::cost, road))
                                    .visitor(stop));
            state.SkipWithError("Boost missed a destination");
            break;
        } catch (const Reached&) {
            routeCost += cost[t.to];
        }
    }
    state.counters["expanded"] = static_cast<double>(expanded) / std::max<size_t>(k, 1);
    state.counters["route_cost"] = routeCost / std::max<size_t>(k, 1);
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
BENCHMARK(FairBoostAStar)->Apply(sizes);
BENCHMARK(BoostAStarReopening)->Apply(sizes);
BENCHMARK(LiteralSearch)->Apply(sizes);
BENCHMARK(RouteCheckLookUps)->Apply(sizes);
BENCHMARK(RouteCheckLookUpsByScan)->Apply(sizes);

BENCHMARK_MAIN();

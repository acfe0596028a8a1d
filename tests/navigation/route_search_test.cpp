// The route search and the nearest point on small hand-made graphs: costs, ties, links, weights.
#include <gtest/gtest.h>

#include <climits>

#include "navigation/route_search.h"

using tg::Vec3;

namespace {

std::vector<int> indices(const RouteSearch& g, const std::vector<Ponto*>& nodes) {
    std::vector<int> out;
    for (const Ponto* p : nodes)
        out.push_back(static_cast<int>(p - g.pontos().data()));
    return out;
}

struct Graph {
    RouteSearch search;
    explicit Graph(const std::vector<Point>& points) : search(points) {}
    Ponto& at(int i) { return search.pontos()[i]; }
    // Indices of the route from a to b, empty when there is none.
    std::vector<int> route(int a, int b) {
        auto r = search.FindRoute(at(a), at(b));
        return r ? indices(search, *r) : std::vector<int>{};
    }
    std::vector<int> expanded() const { return indices(search, search.listaFechada()); }
};

} // namespace

TEST(CalcularDistancia, SquaredDistanceTruncatedAndCapped) {
    struct Case {
        const char* why;
        Vec3 a, b;
        int cost;
    };
    const Case cases[] = {
        {"squared, not the distance", {0, 0, 0}, {3, 4, 0}, 25},
        {"the fraction is dropped", {0, 0, 0}, {1.5f, 0, 0}, 2},
        {"below one is zero", {0, 0, 0}, {0, 0.9f, 0}, 0},
        {"all three axes", {1, 2, 3}, {2, 4, 6}, 14},
        {"just inside the int range", {0, 0, 0}, {46340, 0, 0}, 2147395584},
        {"past the int range", {0, 0, 0}, {50000, 0, 0}, INT_MAX},
        {"float overflow", {-3e38f, 0, 0}, {3e38f, 0, 0}, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CalcularDistancia(c.a, c.b), c.cost);
        EXPECT_EQ(CalcularDistancia(c.b, c.a), c.cost);
    }
}

TEST(FindNearestPoint, LowestIndexWinsTiesAndAnEmptyGraphHasNone) {
    Graph g({{0, {}, {-1, 0, 0}}, {0, {}, {1, 0, 0}}, {0, {}, {5, 0, 5}}, {0, {}, {-1, 0, 0}}});
    EXPECT_EQ(g.search.FindNearestPoint({0, 0, 0}), &g.at(0));  // 0 and 1 are equally near
    EXPECT_EQ(g.search.FindNearestPoint({-1, 0, 0}), &g.at(0)); // 3 sits on 0
    EXPECT_EQ(g.search.FindNearestPoint({4, 9, 4}), &g.at(2));
    EXPECT_EQ(g.search.FindNearestPoint({NAN, 0, 0}), nullptr);

    RouteSearch empty(std::vector<Point>{});
    EXPECT_EQ(empty.FindNearestPoint({0, 0, 0}), nullptr);
}

TEST(FindRoute, SmallGraphs) {
    // Points on a plane; links one way unless listed both ways.
    struct Case {
        const char* why;
        std::vector<Point> points;
        int from, to;
        std::vector<int> route;    // empty: none
        std::vector<int> expanded; // the closed list when the search ends
    };
    const Case cases[] = {
        {"start is the destination: one point, nothing expanded",
         {{0, {1}, {0, 0, 0}}, {0, {}, {5, 0, 0}}},
         0,
         0,
         {0},
         {}},
        // S=0, A=1, B=2, D=3: A and B tie on fCost 4; the one listed first enters the open list
        // first, is expanded first and gives D its origin.
        {"tie: B listed first",
         {{0, {2, 1}, {0, 0, 0}}, {0, {3}, {1, 0, 1}}, {0, {3}, {1, 0, -1}}, {0, {}, {2, 0, 0}}},
         0,
         3,
         {0, 2, 3},
         {0, 2, 1}},
        {"tie: A listed first",
         {{0, {1, 2}, {0, 0, 0}}, {0, {3}, {1, 0, 1}}, {0, {3}, {1, 0, -1}}, {0, {}, {2, 0, 0}}},
         0,
         3,
         {0, 1, 3},
         {0, 1, 2}},
        {"one-way link used forwards",
         {{0, {1}, {0, 0, 0}}, {0, {}, {3, 0, 0}}},
         0,
         1,
         {0, 1},
         {0}},
        {"one-way link never used backwards",
         {{0, {1}, {0, 0, 0}}, {0, {}, {3, 0, 0}}},
         1,
         0,
         {},
         {1}},
        {"destination in another part of the graph",
         {{0, {1}, {0, 0, 0}}, {0, {0}, {1, 0, 0}}, {0, {}, {2, 0, 0}}},
         0,
         2,
         {},
         {0, 1}},
        // S=0, A=1 (the shorter way), B=2, D=3.
        {"S-A-D is shorter",
         {{0, {1, 2}, {0, 0, 0}}, {0, {3}, {5, 0, 1}}, {0, {3}, {5, 0, -3}}, {0, {}, {10, 0, 0}}},
         0,
         3,
         {0, 1, 3},
         {0, 1}},
        {"a very large peso on A: S-B-D",
         {{0, {1, 2}, {0, 0, 0}},
          {0, {3}, {5, 0, 1}, INT_MAX},
          {0, {3}, {5, 0, -3}},
          {0, {}, {10, 0, 0}}},
         0,
         3,
         {0, 2, 3},
         {0, 2}},
        // S=0, X=1, Y=2, D=3: X is closed with gCost 100 before Y offers it 52.
        {"a closed node is not updated",
         {{0, {1, 2}, {0, 0, 0}},
          {0, {3}, {10, 0, 0}},
          {0, {1}, {5, 0, 1}, 1000},
          {0, {}, {10, 0, 10}, 5000}},
         0,
         3,
         {0, 1, 3},
         {0, 1, 2}},
        // 40000 squared twice passes the int range: the saturated cost is no better than unreached.
        {"a path past the int limit is not taken",
         {{0, {1}, {0, 0, 0}}, {0, {2}, {40000, 0, 0}}, {0, {}, {80000, 0, 0}}},
         0,
         2,
         {},
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Graph g(c.points);
        EXPECT_EQ(g.route(c.from, c.to), c.route);
        EXPECT_EQ(g.expanded(), c.expanded);
    }
}

TEST(FindRoute, ClosedNodeKeepsItsFirstCostAndOrigin) {
    Graph g({{0, {1, 2}, {0, 0, 0}},
             {0, {3}, {10, 0, 0}},
             {0, {1}, {5, 0, 1}, 1000},
             {0, {}, {10, 0, 10}, 5000}});
    ASSERT_EQ(g.route(0, 3), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(g.at(1).gCost, 100);
    EXPECT_EQ(g.at(1).origem, &g.at(0));
    EXPECT_EQ(g.at(3).gCost, 200); // peso is never part of gCost
}

TEST(FindRoute, EachSearchStartsAfresh) {
    // 0 -> 1 -> 2 and an island 3: nodes reached by one search read as unreached in the next.
    Graph g({{0, {1}, {0, 0, 0}}, {0, {2}, {1, 0, 0}}, {0, {}, {2, 0, 0}}, {0, {}, {9, 0, 0}}});
    ASSERT_EQ(g.route(0, 2), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(g.route(3, 2), std::vector<int>{});
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.at(i).gCost, kSemCaminho);
        EXPECT_EQ(g.at(i).origem, nullptr);
    }
    EXPECT_EQ(g.route(1, 2), (std::vector<int>{1, 2}));
}

TEST(FindRoute, LinksOutsideTheGraphAreLeftOut) {
    Graph g({{0, {7, 1, -1}, {0, 0, 0}}, {0, {}, {1, 0, 0}}});
    ASSERT_EQ(g.at(0).Destinos.size(), 1u);
    EXPECT_EQ(g.route(0, 1), (std::vector<int>{0, 1}));
}

// The game's search and nearest point against the literal ordered-list form on random graphs.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "literal_search.h"
#include "navigation/nearest_point.h"
#include "navigation/route_search.h"

namespace {

// Few distinct coordinates give many equal costs; large weights and far points push
// the sums to the int limit; links are one-way, doubled and looped back at random.
std::vector<Point> randomGraph(std::mt19937& rng, int maxPoints) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int n = pick(1, maxPoints);
    float scale = pick(0, 9) == 0 ? 30000.0f : pick(0, 3) == 0 ? 0.5f : 1.0f;
    std::vector<Point> points(n);
    for (Point& p : points) {
        p.position = tg::Vec3(pick(0, 3), pick(0, 1), pick(0, 3)) * scale;
        int w = pick(0, 9);
        p.weight = w < 6    ? 0
                   : w < 8  ? pick(0, 5)
                   : w == 8 ? pick(1000000, INT_MAX)
                            : pick(INT_MIN, -1);
        int links = pick(0, 4);
        for (int k = 0; k < links; ++k)
            p.neighbours.push_back(pick(0, n - 1));
    }
    for (int i = 0; i < n; ++i) // make some roads two-way
        for (int j : std::vector<int>(points[i].neighbours))
            if (pick(0, 2) == 0)
                points[j].neighbours.push_back(i);
    return points;
}

template <class Node>
std::vector<int> indicesOf(const std::vector<Node*>& nodes, const Node* first) {
    std::vector<int> out;
    for (const Node* p : nodes)
        out.push_back(static_cast<int>(p - first));
    return out;
}

} // namespace

TEST(RouteSearchProperty, SameRouteSameExpansionOrderAsTheOrderedLists) {
    std::mt19937 rng(20240611);
    int found = 0, searches = 0;
    for (int graph = 0; graph < 3000; ++graph) {
        std::vector<Point> points = randomGraph(rng, 40);
        RouteSearch game(points);
        literal::Busca ref(points);
        int n = static_cast<int>(points.size());
        // Several searches on the same nodes: nothing may carry over from one to the next.
        for (int s = 0; s < 4; ++s, ++searches) {
            int a = std::uniform_int_distribution<int>(0, n - 1)(rng);
            int b = std::uniform_int_distribution<int>(0, n - 1)(rng);
            SCOPED_TRACE("graph " + std::to_string(graph) + " search " + std::to_string(s));
            auto mine = game.FindRoute(game.pontos()[a], game.pontos()[b]);
            auto theirs = ref.FindRoute(&ref.pontos[a], &ref.pontos[b]);
            ASSERT_EQ(mine.has_value(), theirs.has_value());
            if (mine) {
                ++found;
                ASSERT_EQ(indicesOf(*mine, game.pontos().data()),
                          indicesOf(*theirs, ref.pontos.data()));
            }
            ASSERT_EQ(indicesOf(game.listaFechada(), game.pontos().data()),
                      indicesOf(ref.listaFechada, ref.pontos.data()));
            for (int i = 0; i < n; ++i) {
                const Ponto& p = game.pontos()[i];
                const literal::No& q = ref.pontos[i];
                ASSERT_EQ(p.gCost, q.gCost) << "node " << i;
                ASSERT_EQ(p.origem ? p.origem - game.pontos().data() : -1,
                          q.origem ? q.origem - ref.pontos.data() : -1)
                    << "node " << i;
            }
        }
    }
    // The graphs must exercise both outcomes.
    EXPECT_GT(found, searches / 4);
    EXPECT_LT(found, searches);
}

// Grids large enough that the open list holds hundreds of entries and grows, with long
// runs of equal costs on the integer lattice, crossings of up to eight links and a wall
// that makes the search flood.
TEST(RouteSearchProperty, LargeGridsExpandInTheOrderOfTheOrderedLists) {
    std::mt19937 rng(424242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int graph = 0; graph < 6; ++graph) {
        int side = pick(20, 60);
        int n = side * side;
        std::vector<Point> points(n);
        for (int i = 0; i < n; ++i) {
            points[i].position = tg::Vec3(i % side, 0, i / side) * (graph % 2 ? 1.0f : 3.0f);
            points[i].weight = pick(0, 9) == 0 ? pick(1, 50) : 0;
        }
        int wall = side / 2;
        auto road = [&](int i, int j) {
            points[i].neighbours.push_back(j);
            points[j].neighbours.push_back(i);
        };
        for (int i = 0; i < n; ++i) {
            int col = i % side, row = i / side;
            if (col + 1 < side && pick(0, 9) > 0)
                road(i, i + 1);
            if (row + 1 < side && (row != wall || col > side - 3) && pick(0, 9) > 0)
                road(i, i + side);
            // Some crossings with diagonals too: more links than a node holds beside its state.
            if (col + 1 < side && row + 1 < side && row != wall && pick(0, 3) == 0) {
                road(i, i + side + 1);
                if (col > 0)
                    road(i, i + side - 1);
            }
        }
        RouteSearch game(points);
        literal::Busca ref(points);
        for (int s = 0; s < 4; ++s) {
            int a = pick(0, n / 3), b = pick(2 * n / 3, n - 1); // across the wall
            SCOPED_TRACE("graph " + std::to_string(graph) + " search " + std::to_string(s));
            auto mine = game.FindRoute(game.pontos()[a], game.pontos()[b]);
            auto theirs = ref.FindRoute(&ref.pontos[a], &ref.pontos[b]);
            ASSERT_EQ(mine.has_value(), theirs.has_value());
            if (mine) {
                ASSERT_EQ(indicesOf(*mine, game.pontos().data()),
                          indicesOf(*theirs, ref.pontos.data()));
            }
            ASSERT_EQ(indicesOf(game.listaFechada(), game.pontos().data()),
                      indicesOf(ref.listaFechada, ref.pontos.data()));
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(game.pontos()[i].gCost, ref.pontos[i].gCost) << "node " << i;
                if (ref.pontos[i].gCost != kSemCaminho) { // reached: this search's estimate
                    ASSERT_EQ(game.pontos()[i].hCost, ref.pontos[i].hCost) << "node " << i;
                }
            }
        }
    }
}

TEST(RouteSearchProperty, NearestPointIsTheScanInIndexOrder) {
    std::mt19937 rng(7);
    auto coord = [&](int range) {
        return static_cast<float>(std::uniform_int_distribution<int>(0, range)(rng));
    };
    for (int graph = 0; graph < 200; ++graph) {
        // Deep trees with many equal distances: a small lattice, points doubled up.
        int n = std::uniform_int_distribution<int>(1, 2000)(rng);
        int range = std::uniform_int_distribution<int>(1, 12)(rng);
        float scale = graph % 10 == 0  ? 1e19f
                      : graph % 7 == 0 ? 1e-21f
                                       : 1.0f; // overflow, underflow
        std::vector<Point> points(n);
        for (Point& p : points)
            p.position = tg::Vec3(coord(range), coord(range), coord(range)) * scale;
        RouteSearch game(points);
        literal::Busca ref(points);
        for (int q = 0; q < 100; ++q) {
            // On the lattice, halfway between lattice points, and far outside.
            tg::Vec3 at = tg::Vec3(coord(2 * range + 8) - 4, coord(2 * range + 8) - 4,
                                   coord(2 * range + 8) - 4) *
                          (scale * 0.5f);
            const Ponto* mine = game.FindNearestPoint(at);
            const literal::No* theirs = ref.FindNearestPoint(at);
            ASSERT_EQ(mine ? mine - game.pontos().data() : -1,
                      theirs ? theirs - ref.pontos.data() : -1)
                << "graph " << graph << " query " << at.x << "," << at.y << "," << at.z;
        }
    }
}

TEST(RouteSearchProperty, PointsAtNoFiniteDistanceAreNeverNearest) {
    std::vector<tg::Vec3> positions = {
        {INFINITY, 0, 0}, {NAN, 0, 0}, {3e38f, 0, 0}, {-3e38f, 0, 0}};
    NearestPointIndex index(positions);
    EXPECT_EQ(index.nearest({-3e38f, 0, 0}), 3);
    EXPECT_EQ(index.nearest({3e38f, 0, 0}), 2);
    // Both far points are past the largest float from here, as the scan sees it.
    EXPECT_EQ(index.nearest({0, 3e38f, 0}), -1);
    EXPECT_EQ(index.nearest({INFINITY, 0, 0}), -1);
}

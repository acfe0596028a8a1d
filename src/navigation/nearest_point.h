// Nearest road point through a k-d tree that answers exactly as the scan in index order does.
#pragma once
#include <vector>

#include "platform/core/math.h"

// The scan keeps the first point whose squared distance (single precision) is
// strictly below the best so far, starting from the largest finite float. The tree
// computes the same distances for the points it visits, lets the lower index win
// ties, and skips a box only when every point in it is surely farther than the best.
class NearestPointIndex {
public:
    NearestPointIndex() = default;
    explicit NearestPointIndex(const std::vector<tg::Vec3>& positions);

    // Index of the nearest position, or -1 (no points, or no finite distance).
    int nearest(tg::Vec3 position) const;

private:
    struct Node {
        tg::Vec3 lo, hi;
        int begin, end; // range of sorted_
        int left = -1, right = -1;
    };
    struct Best {
        float distance;
        int index;
    };
    int build(const std::vector<tg::Vec3>& positions, int begin, int end);
    void visit(int node, double bound, tg::Vec3 p, Best& best) const;
    double lowerBound(const Node& n, tg::Vec3 p) const;

    std::vector<Node> nodes_;
    std::vector<tg::Vec3> sorted_; // positions in tree order
    std::vector<int> indices_;     // and their indices in the graph
};

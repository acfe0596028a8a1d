// k-d tree of the road points.
#include "navigation/nearest_point.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "navigation/ponto.h"

namespace {

constexpr int kLeafSize = 8;

bool finite(tg::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

NearestPointIndex::NearestPointIndex(const std::vector<tg::Vec3>& positions) {
    // A point with an infinite or NaN coordinate is never nearer than the largest float.
    for (int i = 0; i < static_cast<int>(positions.size()); ++i)
        if (finite(positions[i]))
            indices_.push_back(i);
    if (indices_.empty())
        return;
    build(positions, 0, static_cast<int>(indices_.size()));
    for (int i : indices_)
        sorted_.push_back(positions[i]);
}

int NearestPointIndex::build(const std::vector<tg::Vec3>& positions, int begin, int end) {
    tg::Vec3 lo = positions[indices_[begin]], hi = lo;
    for (int k = begin + 1; k < end; ++k) {
        lo = glm::min(lo, positions[indices_[k]]);
        hi = glm::max(hi, positions[indices_[k]]);
    }
    int id = static_cast<int>(nodes_.size());
    nodes_.push_back({lo, hi, begin, end});
    if (end - begin <= kLeafSize)
        return id;

    tg::Vec3 size = hi - lo;
    int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    int mid = begin + (end - begin) / 2;
    std::nth_element(indices_.begin() + begin, indices_.begin() + mid, indices_.begin() + end,
                     [&](int a, int b) { return positions[a][axis] < positions[b][axis]; });
    int left = build(positions, begin, mid);
    int right = build(positions, mid, end);
    nodes_[id].left = left;
    nodes_[id].right = right;
    return id;
}

double NearestPointIndex::lowerBound(const Node& n, tg::Vec3 p) const {
    double sum = 0;
    for (int a = 0; a < 3; ++a) {
        double d = std::max({0.0, double(n.lo[a]) - p[a], double(p[a]) - n.hi[a]});
        sum += d * d;
    }
    // The float sum of a point in the box is at least this: five roundings of at most
    // one part in 2^24 each, and underflow below 1e-37.
    return sum * (1 - 1e-5) - 1e-37;
}

void NearestPointIndex::visit(int id, double bound, tg::Vec3 p, Best& best) const {
    if (bound > best.distance)
        return;
    const Node& n = nodes_[id];
    if (n.left < 0) {
        for (int k = n.begin; k < n.end; ++k) {
            float d = distanciaQuadrada(p, sorted_[k]);
            int i = indices_[k];
            if (d < best.distance || (d == best.distance && best.index >= 0 && i < best.index))
                best = {d, i};
        }
        return;
    }
    double left = lowerBound(nodes_[n.left], p), right = lowerBound(nodes_[n.right], p);
    if (left <= right) {
        visit(n.left, left, p, best);
        visit(n.right, right, p, best);
    } else {
        visit(n.right, right, p, best);
        visit(n.left, left, p, best);
    }
}

int NearestPointIndex::nearest(tg::Vec3 position) const {
    // An infinite or NaN position is at no finite distance from any point.
    if (nodes_.empty() || !finite(position))
        return -1;
    Best best{FLT_MAX, -1};
    visit(0, lowerBound(nodes_[0], position), position, best);
    return best.index;
}

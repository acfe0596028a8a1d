// Frame timings: sums, maxima and a log-spaced histogram for the percentile.
#include "platform/core/frame_stats.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tg {

namespace {
// Splits each frame's time into logic, physics and render seconds and condenses them into sums,
// maxima and histograms. Parts added after beginFrame gather in current_; endFrame derives logic
// from what remains and records the three values. summary then walks the buckets, so no single
// sample has to be stored.
constexpr double kFirstEdge = 1e-7; // seconds
const double kStep = std::log(1.02);

int bucketOf(double seconds) {
    // Written as a negated comparison so that NaN also lands in bucket 0.
    if (!(seconds > kFirstEdge))
        return 0;
    // For 1 ms the ratio is 10000 and ln(10000) / ln(1.02) is 465.1, giving bucket 466 with an
    // upper edge near 1.018 ms.
    return static_cast<int>(std::log(seconds / kFirstEdge) / kStep) + 1;
}

double upperEdge(int bucket) {
    return kFirstEdge * std::exp(kStep * bucket);
}
} // namespace

FrameStats::FrameStats() {
    for (auto& b : buckets_)
        b.assign(kBuckets, 0);
}

double FrameStats::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FrameStats::beginFrame() {
    current_ = {};
    frameStart_ = now();
}

void FrameStats::endFrame() {
    double total = now() - frameStart_;
    current_[Logic] = std::max(0.0, total - current_[Physics] - current_[Render]);
    for (int p = 0; p < kParts; ++p)
        record(static_cast<Part>(p), current_[p]);
    ++frames_;
}

void FrameStats::record(Part part, double seconds) {
    sum_[part] += seconds;
    max_[part] = std::max(max_[part], seconds);
    ++buckets_[part][std::min(bucketOf(seconds), kBuckets - 1)];
}

FrameStats::Summary FrameStats::summary(Part part) const {
    Summary s;
    if (frames_ == 0)
        return s;
    s.mean = sum_[part] / static_cast<double>(frames_);
    s.max = max_[part];
    // The first bucket where 99% of the frames are at or below its upper edge.
    auto need = static_cast<int64_t>(std::ceil(0.99 * static_cast<double>(frames_)));
    int64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += buckets_[part][b];
        if (seen >= need) {
            s.p99 = b == 0 ? kFirstEdge : std::min(upperEdge(b), s.max);
            break;
        }
    }
    // Bucket 0 reports 100 ns, which is lowered here when the maximum is smaller still.
    s.p99 = std::min(s.p99, s.max);
    return s;
}

} // namespace tg

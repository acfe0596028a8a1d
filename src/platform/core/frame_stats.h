// Per-frame timings of logic, physics and rendering, kept only when a run asks for them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace tg {

class FrameStats {
public:
    enum Part { Logic, Physics, Render, kParts };
    struct Summary {
        double mean = 0, p99 = 0, max = 0; // seconds
    };

    FrameStats();
    // Seconds on a steady clock.
    static double now();

    // World::step brackets each frame; physics and the renderer add their own parts in between,
    // and logic is whatever else the frame took.
    void beginFrame();
    void endFrame();
    void add(Part part, double seconds) { current_[part] += seconds; }

    int64_t frames() const { return frames_; }
    // The 99th percentile is a bucket's upper edge: within 2% above the true value.
    Summary summary(Part part) const;

    // Times a block into `stats`' part; does nothing without stats.
    class Scope {
    public:
        Scope(FrameStats* stats, Part part) : stats_(stats), part_(part) {
            if (stats_)
                start_ = now();
        }
        ~Scope() {
            if (stats_)
                stats_->add(part_, now() - start_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FrameStats* stats_;
        Part part_;
        double start_ = 0;
    };

private:
    // Buckets of 2% width from 100 ns up, the last one open: a run of any length keeps the
    // same small memory.
    static constexpr int kBuckets = 1200;
    void record(Part part, double seconds);

    std::array<double, kParts> current_{};
    double frameStart_ = 0;
    int64_t frames_ = 0;
    std::array<double, kParts> sum_{}, max_{};
    std::array<std::vector<uint32_t>, kParts> buckets_;
};

} // namespace tg

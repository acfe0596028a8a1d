// Per-frame input edges: a press and release between two frames still counts as one press.
#include "platform/core/input.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tg {

namespace {
// Collects input events between frames and publishes them at beginFrame. Press and release calls
// change the held state at once but leave their edges in pending members; beginFrame moves these
// into the current ones and drops the previous frame's, so it has to run once per frame. Axes have
// no pending stage: setAxis takes effect immediately, and the pad readers compute steering,
// throttle and braking from the stored values.
const char* const kNamedKeys[] = {
    "up",       "down",   "left",   "right",  "space",    "escape",   "return",   "backspace",
    "tab",      "shift",  "ctrl",   "pad_a",  "pad_b",    "pad_x",    "pad_y",    "pad_start",
    "pad_back", "pad_lb", "pad_rb", "pad_up", "pad_down", "pad_left", "pad_right"};

// Worn sticks never rest exactly at the centre; past the dead zone the travel starts again at 0.
constexpr float kDeadZone = 0.15f;

// Rescales what lies beyond the dead zone and keeps the sign: 0.575 gives (0.575 - 0.15) / 0.85 =
// 0.5. The negated comparison turns NaN into 0.
float dead(float v) {
    float a = std::abs(v);
    if (!(a > kDeadZone))
        return 0;
    return std::copysign(std::min(1.0f, (a - kDeadZone) / (1 - kDeadZone)), v);
}
} // namespace

float Input::axis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(const std::string& name, float value) {
    // Non-finite values are replaced first, because clamp would let NaN through.
    axes_[name] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

float Input::padSteer() const {
    return dead(axis("leftx"));
}

float Input::padThrottle() const {
    // Up is negative on the stick, hence the sign change; the stronger of trigger and stick
    // counts.
    return std::max(dead(axis("righttrigger")), std::max(0.0f, -dead(axis("lefty"))));
}

float Input::padBrake() const {
    return std::max(dead(axis("lefttrigger")), std::max(0.0f, dead(axis("lefty"))));
}

void Input::releasePad() {
    axes_.clear();
    // Names are copied first because releaseKey erases from held_, which would invalidate the loop
    // over it.
    std::vector<std::string> pad;
    for (const std::string& k : held_)
        if (k.rfind("pad_", 0) == 0)
            pad.push_back(k);
    for (const std::string& k : pad)
        releaseKey(k);
}

bool Input::knownKey(const std::string& key) {
    if (key.size() == 1)
        return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
    for (const char* k : kNamedKeys)
        if (key == k)
            return true;
    return false;
}

const char* Input::keyNamesText() {
    return "a-z, 0-9, up, down, left, right, space, escape, return, backspace, tab, shift, ctrl, "
           "pad_a, pad_b, pad_x, pad_y, pad_start, pad_back, pad_lb, pad_rb, pad_up, pad_down, "
           "pad_left, pad_right";
}

void Input::pressKey(const std::string& key) {
    // A repeated press of a key already held makes no new edge.
    if (!held_.count(key))
        pendingDown_.insert(key);
    held_.insert(key);
}

void Input::releaseKey(const std::string& key) {
    // Releasing a key that is not held leaves no edge behind.
    if (held_.erase(key))
        pendingUp_.insert(key);
}

void Input::pressPointer(Vec2 p) {
    pointer_ = p;
    if (!pointerHeld_)
        pendingPointerDown_ = true;
    pointerHeld_ = true;
}

void Input::releasePointer(Vec2 p) {
    pointer_ = p;
    if (pointerHeld_)
        pendingPointerUp_ = true;
    pointerHeld_ = false;
}

void Input::beginFrame() {
    // A key pressed and released since the last call ends up in both down_ and up_, though no
    // longer in held_.
    down_.swap(pendingDown_);
    pendingDown_.clear();
    up_.swap(pendingUp_);
    pendingUp_.clear();
    pointerDown_ = pendingPointerDown_;
    pointerUp_ = pendingPointerUp_;
    pendingPointerDown_ = pendingPointerUp_ = false;
    typed_.swap(pendingTyped_);
    pendingTyped_.clear();
    paste_ = pendingPaste_;
    backspace_ = pendingBackspace_;
    pendingPaste_ = pendingBackspace_ = false;
}

} // namespace tg

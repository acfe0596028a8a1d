// Per-frame input edges: a press and release between two frames still counts as one press.
#include "platform/core/input.h"

namespace tg {

namespace {
const char* const kNamedKeys[] = {"up",     "down",      "left", "right", "space", "escape",
                                  "return", "backspace", "tab",  "shift", "ctrl"};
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
    return "a-z, 0-9, up, down, left, right, space, escape, return, backspace, tab, shift, ctrl";
}

void Input::pressKey(const std::string& key) {
    if (!held_.count(key))
        pendingDown_.insert(key);
    held_.insert(key);
}

void Input::releaseKey(const std::string& key) {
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

// Keyboard, gamepad, pointer and typed text of the current frame, fed by the window or a script.
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"

namespace tg {

class Input {
public:
    // Key names are lower case: "e", "t", "w", "up", "space", "escape", ...
    // The device's back key arrives as "escape".
    bool getKeyDown(const std::string& key) const { return down_.count(key) > 0; }
    bool getKey(const std::string& key) const { return held_.count(key) > 0; }
    bool getKeyUp(const std::string& key) const { return up_.count(key) > 0; }

    // Gamepad sticks and triggers by SDL's game-controller names ("leftx", "lefty", "rightx",
    // "righty": -1..1, up and left negative; "lefttrigger", "righttrigger": 0..1); 0 with no pad.
    // Its buttons arrive as keys: "pad_a", "pad_b", "pad_x", "pad_y", "pad_start", "pad_back",
    // "pad_lb", "pad_rb", "pad_up", "pad_down", "pad_left", "pad_right".
    float axis(const std::string& name) const;
    // The driver's controls read from the pad with a dead zone, each 0..1 (steer -1..1, right
    // positive): the left stick steers, the right trigger or the stick pushed up drives, the
    // left trigger or the stick pulled back brakes.
    float padSteer() const;
    float padThrottle() const;
    float padBrake() const;

    // Pointer (mouse or touch) in window pixels, origin top left.
    Vec2 pointer() const { return pointer_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; }
    const std::string& typedText() const { return typed_; }
    bool pasteRequested() const { return paste_; }
    bool backspace() const { return backspace_; }

    // Feeding side: events between two frames, then beginFrame() makes them current.
    void pressKey(const std::string& key);
    void releaseKey(const std::string& key);
    void movePointer(Vec2 p) { pointer_ = p; }
    void pressPointer(Vec2 p);
    void releasePointer(Vec2 p);
    void typeText(const std::string& text) { pendingTyped_ += text; }
    void pressBackspace() { pendingBackspace_ = true; }
    void requestPaste() { pendingPaste_ = true; }
    void beginFrame();
    void setAxis(const std::string& name, float value);
    // A pad went away: its sticks rest and its buttons let go.
    void releasePad();

    // The names the window gives keys: "a".."z", "0".."9", "up", "space", "escape", ...
    static bool knownKey(const std::string& key);
    static const char* keyNamesText();

private:
    std::unordered_map<std::string, float> axes_;
    std::unordered_set<std::string> held_, down_, up_, pendingDown_, pendingUp_;
    Vec2 pointer_{0, 0};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    bool pendingPointerDown_ = false, pendingPointerUp_ = false;
    std::string typed_, pendingTyped_;
    bool paste_ = false, pendingPaste_ = false, backspace_ = false, pendingBackspace_ = false;
};

} // namespace tg

// The game's window: an SDL window with an OpenGL 3.3 core context, and its events as game input.
#pragma once
#include <memory>
#include <string>

namespace tg {

class Input;

struct WindowOptions {
    std::string title = "Truck Game";
    int width = 1280, height = 720;
    bool vsync = true;
    bool resizable = true;
    bool fitScreen = true; // shrink to the screen's usable area, keeping the shape
};

class Window {
public:
    // Null, with the reason in `error`, when no window or GL context can be had.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;

    // Drawable pixels (what the renderer fills).
    int width() const;
    int height() const;
    void swap();

    struct Events {
        bool closed = false;    // the window was closed or the app asked to end
        bool suspended = false; // the phone sent the app to the background
    };
    // Hands keys, the pointer (mouse, or a finger) and typed text to `input`; F11 toggles full
    // screen.
    Events pollEvents(Input& input);
    std::string clipboardText() const;
    // Asks the window to close as its close button does (scripts and tests).
    void requestClose();
    bool fullScreen() const;
    void toggleFullScreen(); // what F11 does
    // The phone's on-screen keyboard, for a focused text field.
    void setTextInput(bool on);

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The name tg::Input uses for an SDL key code ("a", "up", "space", "escape"); empty for others.
std::string keyName(int sdlKeycode);

} // namespace tg

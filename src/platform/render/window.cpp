// SDL window, GL context and the translation of SDL events into game input.
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/core/input.h"
#include "platform/core/math.h"

#if defined(__SANITIZE_ADDRESS__)
// Under X11, SDL's D-Bus connection leaves one block that libdbus never frees,
// with or without SDL_Quit; it is not ours to fix, so the leak checker skips it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace tg {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool textInput = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads; // by instance id, as events name them

    // SDL's video stays up for the rest of the process: shutting it down
    // unloads the GL driver, whose blocks then read as leaks.
    ~Impl() {
        for (auto& [id, pad] : pads)
            SDL_GameControllerClose(pad);
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    // Mouse clicks stand in for touches, and touches arrive as clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // No pad support is no reason not to play: keys and touches still work.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker stops and scans every thread at exit. Mesa's software rasteriser keeps a
    // pool of threads until the process ends (the GL library stays loaded, below), and the
    // checker's tracer has crashed on them. Drawing on the calling thread leaves none behind;
    // the leak check itself is unchanged. A hardware driver ignores the variable.
    setenv("LP_NUM_THREADS", "0", 0);
#endif
    // One hold on the GL library for the whole process, so closing a window never unloads it.
    static const bool glHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!glHeld) {
        error = std::string("no OpenGL: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
#ifdef __ANDROID__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the 3D view is drawn into its own buffers
    int width = o.width, height = o.height;
    SDL_Rect usable;
    if (o.fitScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
        // Room for the frame the window manager adds; the canvas scales to whatever is left.
        float fit = std::min({1.0f, 0.95f * usable.w / width, 0.9f * usable.h / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags);
    if (!impl->window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    SDL_StopTextInput(); // on until a text field takes focus
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

void Window::swap() {
    SDL_GL_SwapWindow(impl_->window);
}

std::string keyName(int code) {
    if (code >= SDLK_a && code <= SDLK_z)
        return std::string(1, static_cast<char>(code));
    if (code >= SDLK_0 && code <= SDLK_9)
        return std::string(1, static_cast<char>(code));
    switch (code) {
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_SPACE:
        return "space";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return "escape"; // the phone's back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "return";
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_TAB:
        return "tab";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return "shift";
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return "ctrl";
    default:
        return "";
    }
}

namespace {

const char* padButtonName(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "pad_a";
    case SDL_CONTROLLER_BUTTON_B:
        return "pad_b";
    case SDL_CONTROLLER_BUTTON_X:
        return "pad_x";
    case SDL_CONTROLLER_BUTTON_Y:
        return "pad_y";
    case SDL_CONTROLLER_BUTTON_START:
        return "pad_start";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "pad_back";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "pad_lb";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "pad_rb";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "pad_up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "pad_down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "pad_left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "pad_right";
    default:
        return nullptr;
    }
}

} // namespace

Window::Events Window::pollEvents(Input& input) {
    Events out;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(impl_->window, &winW, &winH);
    // Mouse coordinates are window points; the game works in drawable pixels.
    Vec2 toPixels{static_cast<float>(width()) / std::max(winW, 1),
                  static_cast<float>(height()) / std::max(winH, 1)};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.closed = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.suspended = true;
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat)
                break;
            if (e.key.keysym.sym == SDLK_F11) {
                toggleFullScreen();
                break;
            }
            std::string name = keyName(e.key.keysym.sym);
            if (!name.empty())
                input.pressKey(name);
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                input.pressBackspace();
            if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL))
                input.requestPaste();
            break;
        }
        case SDL_KEYUP: {
            std::string name = keyName(e.key.keysym.sym);
            if (!name.empty())
                input.releaseKey(name);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Pads present at start arrive here too; `which` is the device index.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (!impl_->pads.emplace(id, pad).second)
                    SDL_GameControllerClose(pad); // already open: SDL counts opens
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here `which` is the instance id.
            auto it = impl_->pads.find(e.cdevice.which);
            if (it != impl_->pads.end()) {
                SDL_GameControllerClose(it->second);
                impl_->pads.erase(it);
                // One pad drives at a time; pulling it out must not leave the throttle held.
                input.releasePad();
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = SDL_GameControllerGetStringForAxis(
                static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            if (name)
                input.setAxis(name, e.caxis.value / 32767.0f);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (const char* name = padButtonName(e.cbutton.button))
                input.pressKey(name);
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = padButtonName(e.cbutton.button))
                input.releaseKey(name);
            break;
        case SDL_TEXTINPUT:
            input.typeText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            input.movePointer(Vec2(e.motion.x, e.motion.y) * toPixels);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.pressPointer(Vec2(e.button.x, e.button.y) * toPixels);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                input.releasePointer(Vec2(e.button.x, e.button.y) * toPixels);
            break;
        default:
            break;
        }
    }
    return out;
}

void Window::requestClose() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void Window::toggleFullScreen() {
    SDL_SetWindowFullscreen(impl_->window, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::fullScreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string Window::clipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void Window::setTextInput(bool on) {
    if (on == impl_->textInput)
        return;
    impl_->textInput = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace tg

// Window: the SDL2 window with its OpenGL 3.3 core context (through libepoxy).
//
// With SDL_VIDEODRIVER=offscreen the context comes from Mesa's EGL and needs no display, so
// screenshots and tests run on machines without a screen. The window must outlive the scene
// whose renderer draws into it.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace tt {

// Process exit code for a machine without a usable OpenGL 3.3 context.
inline constexpr int EXIT_NO_GL = 3;

struct WindowOptions {
    std::string title = "Ten Towns";
    int width = 1280;  // logical size; the drawable may be larger on HiDPI screens
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = false;  // wait for the display at each swap, where the driver can
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

class Window {
  public:
    // Opens the window and its context. On failure returns nullptr, prints one line starting
    // "RENDER:" on stderr and stores the reason in *error when given.
    static std::unique_ptr<Window> Create(const WindowOptions& options,
                                          std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }   // an SDL_GLContext
    Size drawableSize() const;                     // pixels: the viewport size on HiDPI screens
    Size logicalSize() const;                      // window coordinates of mouse and touch events
    bool offscreen() const { return offscreen_; }  // rendering without a display

    bool fullscreen() const { return fullscreen_; }
    // Full screen at the desktop's resolution; leaving it puts back the window's last size and
    // place, also where no window manager does it.
    void SetFullscreen(bool on);
    // Handles F11 (fullscreen toggle). Returns true when the event was consumed.
    bool HandleEvent(const SDL_Event& event);
    void MakeCurrent();
    void Swap();
    void Hide();  // takes the window off the screen at once (at quit, before the teardown)

    // [SECTION] Frame pacing
    bool vsync() const { return vsync_; }  // swaps wait for the display (the driver agreed)
    int refreshRate() const;               // of the window's display in Hz; 0 when unknown
    bool hidden() const;                   // minimised or hidden: nobody sees the frames

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    bool vsync_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace tt

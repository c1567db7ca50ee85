#include "platform/render/Window.h"

#include <SDL.h>
#include "platform/render/Gl.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/engine/Log.h"
#include "platform/engine/ThreadPlacement.h"

namespace tt {

namespace {
std::unique_ptr<Window> Fail(std::string* error, const std::string& reason) {
    Log("RENDER", "no usable OpenGL 3.3: {}", reason);
    if (error) *error = reason;
    return nullptr;
}
// The GL driver's module stays loaded until the process ends. The driver keeps blocks of its
// own in its globals; unloaded when the last window closes, it would leave them reachable
// from nowhere, and a leak checker at exit would blame them on a module it can no longer name.
void KeepGlDriverLoaded() {
#if defined(__linux__) && !defined(__ANDROID__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            if (path.ends_with("_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail(error, std::string("video start failed: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is GLES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::unique_ptr<Window> w(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    w->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
    const NewThreadsWatch driverThreads;  // the GL driver's own, made with the context
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) return Fail(error, std::string("window creation failed: ") + SDL_GetError());
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return Fail(error, std::string("context creation failed: ") + SDL_GetError());
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef __EMSCRIPTEN__
    KeepGlDriverLoaded();
    if (epoxy_gl_version() < 33)
        return Fail(error, "the driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) +
                               "." + std::to_string(epoxy_gl_version() % 10));
    // Mesa's software rasteriser shares each frame out to its threads and waits for the last;
    // left free, two of them now and then share a core while another idles. They name
    // themselves once they run, which may be after the context is made: all are waited for.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer && std::strncmp(renderer, "llvmpipe", 8) == 0) {
        driverThreads.WaitUntilSettled();
        SpreadThreadsOverCores("llvmpipe-");
    }
#endif
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) SDL_GL_SetSwapInterval(0);
    // Opened as a window first, so that leaving full screen gives the asked size.
    if (options.fullscreen) w->SetFullscreen(true);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size Window::drawableSize() const {
    Size s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

Size Window::logicalSize() const {
    Size s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_ || offscreen_) return;
    if (on) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        // A window manager places the frame, not the picture: the place to go back to is the
        // frame's corner.
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
            windowedX_ -= left;
            windowedY_ -= top;
        }
        // Without a window manager nobody resizes the window for the desktop mode: size it to
        // the display first, so the picture fills the screen either way.
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log("RENDER", "full screen {} failed: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    if (!on && windowedWidth_ > 0 && windowedHeight_ > 0) {
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool Window::hidden() const {
    if (offscreen_) return false;  // offscreen frames are read back, never "seen"
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        SetFullscreen(!fullscreen_);
        return true;
    }
    return false;
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::Hide() {
    SDL_HideWindow(window_);
    SDL_PumpEvents();  // hand the request to the display server now
}

}  // namespace tt

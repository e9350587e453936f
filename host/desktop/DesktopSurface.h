#pragma once
#include <functional>
#include <memory>
#include <string>

#include "DesktopFeed.h"
#include "engine/render/Renderer.h"

struct SDL_Window;

namespace engine {
class GLES2Backend;
}

namespace host {

struct RunnerOptions;

// Where frames go: an SDL2 window with an OpenGL ES 2 context, or an offscreen EGL surface
// when asked or when no display can be opened. Owns the renderer drawing into it.
class DesktopSurface {
public:
    static std::unique_ptr<DesktopSurface> open(const RunnerOptions& options, std::string& error);
    ~DesktopSurface();
    DesktopSurface(const DesktopSurface&) = delete;
    DesktopSurface& operator=(const DesktopSurface&) = delete;

    bool headless() const { return m_window == nullptr; }
    engine::Renderer& renderer() { return *m_renderer; }

    // Handles the window's events, reporting the mouse (left button) as one touch, the
    // keyboard as text and minimising as going to the background; false once the window
    // was closed.
    bool pollEvents(const std::function<void(const DesktopEvent&)>& onInput);
    // Shows the frame just drawn; headless, waits until it is drawn, as a window's swap does.
    void present();
    // Typed text arrives only while on (a text field is attached).
    void setTextInput(bool on);

private:
    DesktopSurface() = default;
    bool openWindow(const RunnerOptions& options, std::string& error);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_mouseDown = false;
    float m_pointScaleX = 1, m_pointScaleY = 1;  // window coordinates to view points
    std::unique_ptr<engine::Renderer> m_renderer;
    engine::GLES2Backend* m_offscreen = nullptr;  // the renderer's backend when headless
};

} // namespace host

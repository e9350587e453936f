/*
 * Gives the engine a GL ES 2 renderer, either in an SDL window or offscreen, and turns SDL events
 * into DesktopEvents. open() tries the window first unless headless is asked for, and falls back
 * to offscreen drawing unless a window is required. After that, m_window tells the two modes
 * apart: without one, polling and text input do nothing, and present() waits for the offscreen
 * backend instead of swapping. The renderer owns the backend and has to be destroyed before the
 * window's context.
 */
#include "DesktopSurface.h"

#include <SDL.h>

#include <cstdlib>

#include "RunnerOptions.h"
#include "engine/base/Log.h"
#include "engine/render/GLES2Backend.h"

namespace host {

namespace {

// A variable that is set but empty counts as no display.
bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

std::unique_ptr<DesktopSurface> DesktopSurface::open(const RunnerOptions& options, std::string& error) {
    std::unique_ptr<DesktopSurface> s(new DesktopSurface());
    if (!options.headless) {
        if (!displayAvailable()) {
            error = "no display";
        } else if (!s->openWindow(options, error)) {
            error = "no window (" + error + ")";
        }
        // A null m_window is the sign of failure here, which is why openWindow() resets it when it
        // gives up. The reason stays in error only if a window was required; otherwise it is
        // logged and cleared, so a successful open() leaves error empty.
        if (!s->m_window && options.window) return nullptr;
        if (!s->m_window) engine::logf(engine::LogLevel::Info, "runner: %s, drawing headless", error.c_str());
        error.clear();
    }
    if (!s->m_window) {
        auto backend = engine::GLES2Backend::createHeadless(options.width, options.height);
        if (!backend) {
            error = "no OpenGL ES 2 context, neither in a window nor headless";
            return nullptr;
        }
        // The raw pointers are taken before the move, which leaves backend null. m_offscreen stays
        // valid as long as m_renderer keeps the object.
        engine::RenderBackend::setActive(backend.get());
        s->m_offscreen = backend.get();
        s->m_renderer = std::make_unique<engine::Renderer>(std::move(backend));
    }
    // The view keeps the requested size in both modes, even if the window's drawable has a
    // different number of pixels.
    s->m_renderer->setViewSize(static_cast<float>(options.width), static_cast<float>(options.height));
    return s;
}

bool DesktopSurface::openWindow(const RunnerOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    m_window = SDL_CreateWindow("Duskmere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    // Undoes whatever was built so far, context before window, and returns the surface to its
    // windowless state so that open() can still go headless. The reason arrives as a string of its
    // own, so SDL calls made during the cleanup cannot change it.
    auto giveUp = [this, &error](const std::string& why) {
        error = why;
        if (m_context) SDL_GL_DeleteContext(m_context);
        if (m_window) SDL_DestroyWindow(m_window);
        m_context = nullptr;
        m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    };
    if (m_window) m_context = SDL_GL_CreateContext(m_window);
    if (!m_window || !m_context || SDL_GL_MakeCurrent(m_window, m_context) != 0) return giveUp(SDL_GetError());
    SDL_GL_SetSwapInterval(0);  // the runner paces frames itself
    int pw = options.width, ph = options.height;
    // On a high-density display the drawable has more pixels than the window has points, and the
    // backend needs the pixels.
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    auto backend = engine::GLES2Backend::forCurrentContext(pw, ph);
    if (!backend) return giveUp("the window's context does not draw");
    int ww = options.width, wh = options.height;
    SDL_GetWindowSize(m_window, &ww, &wh);
    // Mouse positions come in window points, touches go out in view units. If 1280 was requested
    // and the window is 640 points wide, the scale is 2 and a click at x = 100 becomes 200. The
    // guard avoids dividing by zero.
    m_pointScaleX = static_cast<float>(options.width) / static_cast<float>(ww > 0 ? ww : 1);
    m_pointScaleY = static_cast<float>(options.height) / static_cast<float>(wh > 0 ? wh : 1);
    engine::RenderBackend::setActive(backend.get());
    m_renderer = std::make_unique<engine::Renderer>(std::move(backend));
    SDL_StopTextInput();  // until a text field attaches
    engine::logf(engine::LogLevel::Info, "runner: window %dx%d (%dx%d pixels)", options.width, options.height, pw, ph);
    return true;
}

DesktopSurface::~DesktopSurface() {
    // Clears the active backend only if it is this surface's own; another one set since then
    // stays.
    if (m_renderer && engine::RenderBackend::active() == m_renderer->backend()) engine::RenderBackend::setActive(nullptr);
    m_renderer.reset();  // GL objects go while their context is still current
    if (m_window) {
        SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Runs onInput directly for each event, in queue order. Returns false once a quit event was seen,
// but still drains the rest of the queue; a headless surface always returns true.
bool DesktopSurface::pollEvents(const std::function<void(const DesktopEvent&)>& onInput) {
    if (!m_window) return true;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        DesktopEvent in;
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // Skips a press while pressed and a release while released, so Began and Ended
            // alternate. A release that arrives after focus loss has already ended the touch is
            // dropped here.
            if ((e.type == SDL_MOUSEBUTTONDOWN) == m_mouseDown) break;  // one touch at a time
            m_mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            in.kind = m_mouseDown ? DesktopEvent::Kind::TouchBegan : DesktopEvent::Kind::TouchEnded;
            in.x = static_cast<float>(e.button.x) * m_pointScaleX;
            in.y = static_cast<float>(e.button.y) * m_pointScaleY;
            onInput(in);
            break;
        case SDL_MOUSEMOTION:
            // Movement without the button held is hovering, which has no touch equivalent.
            if (!m_mouseDown) break;
            in.kind = DesktopEvent::Kind::TouchMoved;
            in.x = static_cast<float>(e.motion.x) * m_pointScaleX;
            in.y = static_cast<float>(e.motion.y) * m_pointScaleY;
            onInput(in);
            break;
        case SDL_TEXTINPUT:
            in.kind = DesktopEvent::Kind::Text;
            in.text = e.text.text;
            onInput(in);
            break;
        case SDL_KEYDOWN:
            // Only editing keys are taken from key events; characters arrive through
            // SDL_TEXTINPUT, and handling them here as well would enter them twice. Key repeats
            // are not filtered, so holding Backspace keeps deleting.
            if (e.key.keysym.sym == SDLK_BACKSPACE) in.kind = DesktopEvent::Kind::Backspace;
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) in.kind = DesktopEvent::Kind::Enter;
            else if (e.key.keysym.sym == SDLK_ESCAPE) in.kind = DesktopEvent::Kind::Escape;
            else break;
            onInput(in);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                in.kind = e.window.event == SDL_WINDOWEVENT_MINIMIZED ? DesktopEvent::Kind::Background
                                                                      : DesktopEvent::Kind::Foreground;
                onInput(in);
                break;
            }
            // A window that lost the mouse mid-touch ends the touch where it was.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_mouseDown) {
                m_mouseDown = false;
                in.kind = DesktopEvent::Kind::TouchEnded;
                int mx = 0, my = 0;
                // Focus events carry no position, so the last known mouse position is asked for
                // and scaled like the others.
                SDL_GetMouseState(&mx, &my);
                in.x = static_cast<float>(mx) * m_pointScaleX;
                in.y = static_cast<float>(my) * m_pointScaleY;
                onInput(in);
            }
            break;
        default:
            break;
        }
    }
    return open;
}

void DesktopSurface::setTextInput(bool on) {
    if (!m_window) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void DesktopSurface::present() {
    if (m_window) SDL_GL_SwapWindow(m_window);
    // The software renderer draws a frame on threads of its own. Unwaited, frames queue up
    // behind a busy machine and each holds its drawing lists: the memory would follow the load.
    else if (m_offscreen) m_offscreen->finish();
}

} // namespace host

/*
 * Runs a window with an OpenGL ES 2.0 context through SDL, on a real display or on the offscreen
 * driver. CreateSdlVideo calls Open, which starts video and then makes the window, the context and
 * the renderer, each needing the one before; the other methods count on Open having succeeded.
 * Polled events either become platform events here or go to the input translator, which is kept
 * informed of the window's size. A static initialiser registers the backend.
 */
#include "engine/platform/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/platform/sdl/sdl_input.h"
#include "engine/render/gles2/gles2_renderer.h"

namespace eng {

namespace {

class SdlVideo final : public Video {
public:
    // Undoes Open in reverse order. Each step is tested because Open may have stopped halfway.
    ~SdlVideo() override {
        renderer_.reset();  // before its context
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const VideoOptions& o, std::string* error) {
        if (!InitVideo(o.offscreen, error)) return false;
        // Set only once InitVideo has succeeded, so the destructor's quit is matched by exactly
        // one init.
        videoInitialised_ = true;
        // SDL uses these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL;
        // With high DPI allowed the drawable can be larger than the window, for example 2560 x
        // 1440 pixels for a 1280 x 720 window, so pixel sizes are asked from SDL and not taken
        // from the options.
        if (!o.offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
        if (!window_) return Fail(error, "cannot open a window");
        if (!o.offscreen) SDL_SetWindowMinimumSize(window_, 320, 240);
        UpdateInputSize();
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return Fail(error, "cannot create an OpenGL ES 2.0 context");
        SDL_GL_MakeCurrent(window_, context_);
        // An interval of 0 asks for swaps that do not wait for a display refresh; offscreen runs
        // use it even if vsync was requested.
        SDL_GL_SetSwapInterval(o.vsync && !o.offscreen ? 1 : 0);
        std::string why;
        renderer_ = CreateGles2Renderer(&why);
        if (!renderer_) {
            *error = why;
            return false;
        }
        return true;
    }

    Renderer& renderer() override { return *renderer_; }
    int pixelWidth() const override { return DrawableSize().first; }
    int pixelHeight() const override { return DrawableSize().second; }
    void Present() override { SDL_GL_SwapWindow(window_); }
    // Returns 0 when the rate is unknown, be it because a lookup failed or because SDL itself
    // reports 0.
    double refreshRate() const override {
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
        return mode.refresh_rate;
    }

    void PollEvents(std::vector<PlatformEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, out);
    }

private:
    static bool InitVideo(bool offscreen, std::string* error) {
        // The driver is chosen when video starts; an offscreen request must not get a real display.
        const char* wanted = offscreen ? "offscreen" : std::getenv("SDL_VIDEODRIVER");
        // A running driver is accepted if it is the wanted one or if none was named. With x11
        // running, an offscreen request fails here.
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* current = SDL_GetCurrentVideoDriver();
            if (!wanted || (current && std::strcmp(current, wanted) == 0)) {
                SDL_InitSubSystem(SDL_INIT_VIDEO);  // counted, so our quit pairs with it
                return true;
            }
            *error =
                std::string("video already runs on the '") + (current ? current : "?") + "' driver";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wanted ? wanted : "");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("cannot start SDL video") + (offscreen ? " (offscreen)" : "") +
                     ": " + SDL_GetError();
            return false;
        }
        return true;
    }

    // Must be called straight after the failing SDL call, since a later one could replace the text
    // of SDL_GetError. Returns false so that Open can return it directly.
    bool Fail(std::string* error, const char* what) {
        *error = std::string(what) + ": " + SDL_GetError();
        return false;
    }

    std::pair<int, int> DrawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {w, h};
    }

    // Gives the translator both sizes, since mouse positions arrive in window units and leave as
    // drawable pixels.
    void UpdateInputSize() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        auto [pw, ph] = DrawableSize();
        input_.SetWindowSize(ww, wh, pw, ph);
    }

    // Quit and resizes are the window's; pointers and keys go through the input translator.
    void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
        PlatformEvent ev;
        if (e.type == SDL_QUIT) {
            ev.type = PlatformEventType::Quit;
            out.push_back(ev);
        } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                 e.window.event == SDL_WINDOWEVENT_RESTORED)) {
            ev.type = PlatformEventType::Exposed;
            out.push_back(ev);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Comes first so that pointer events later in the same poll are already scaled by the
            // new size.
            UpdateInputSize();
            ev.type = PlatformEventType::Resized;
            auto [w, h] = DrawableSize();
            ev.x = static_cast<float>(w);
            ev.y = static_cast<float>(h);
            out.push_back(ev);
        } else {
            input_.Translate(e, out);
        }
    }

    SDL_Window* window_ = nullptr;
    SdlInputTranslator input_;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool videoInitialised_ = false;
};

// On desktop Linux, one of the two variables must be set and not empty; elsewhere the answer is
// yes without a test.
bool SdlHasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

}  // namespace

std::unique_ptr<Video> CreateSdlVideo(const VideoOptions& options, std::string* error) {
    auto video = std::make_unique<SdlVideo>();
    // Open and its helpers write to the error string without a null check, so they get a local one
    // and the caller may pass null.
    std::string why;
    if (!video->Open(options, &why)) {
        if (error) *error = why;
        return nullptr;
    }
    return video;
}

namespace {
// The entry holds the backend's name, its display test and its factory, in that order.
const bool kRegistered = [] {
    RegisterVideoBackend({"sdl", SdlHasDisplay, CreateSdlVideo});
    return true;
}();
}  // namespace

}  // namespace eng

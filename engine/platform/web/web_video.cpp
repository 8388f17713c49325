// The browser video backend: the page's canvas ("#canvas") with a WebGL 1 context drawn by the
// GLES2 renderer. The canvas's backing store follows its CSS size times the device pixel ratio (at
// most 2), so drawing is sharp on phones; pointers, touches and keys come from emscripten's html5
// events. A lost context is answered, so that the browser may restore it, and rebuilt when it is.
#include "engine/platform/video.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/device.h"
#include "engine/platform/web/web_input.h"
#include "engine/platform/web/web_page.h"
#include "engine/render/gles2/gles2_renderer.h"
#include "engine/services/log.h"

namespace eng {

namespace {

constexpr const char* kCanvas = "#canvas";
// A phone's ratio of 3 costs more than twice the pixels of 2 for no difference a player sees at
// arm's length: under software WebGL a spin drew 36 frames a second at 3. The page scales the
// picture up to the screen.
constexpr double kMaxPixelRatio = 2;

// clang-format off
// A restored context starts without the extensions the shaders use (standard derivatives for
// text): emscripten enables them again as for a new context.
EM_JS(void, sorvo_enable_context_extensions, (int handle), {
    var context = GL.contexts[handle];
    if (!context) return;
    context.initExtensionsDone = false;
    GL.initExtensions(context);
});
// clang-format on

void EnableContextExtensions(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle) {
    sorvo_enable_context_extensions(static_cast<int>(handle));
}

// A page whose main pointer is a finger (a phone's or a tablet's browser) runs on a handheld.
EM_JS(int, sorvo_page_coarse_pointer, (),
      { return (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) ? 1 : 0; });

class WebVideo final : public Video {
public:
    ~WebVideo() override {
        input_.Detach();
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        renderer_.reset();  // before its context
        if (context_) emscripten_webgl_destroy_context(context_);
    }

    bool Open(std::string* error) {
        EmscriptenWebGLContextAttributes a;
        emscripten_webgl_init_context_attributes(&a);
        a.alpha = EM_FALSE;  // the page shows no one through the game
        a.depth = EM_FALSE;
        a.stencil = EM_FALSE;
        a.antialias = EM_FALSE;
        a.majorVersion = 1;
        a.minorVersion = 0;
        context_ = emscripten_webgl_create_context(kCanvas, &a);
        if (context_ <= 0) {
            *error = "this browser gives no WebGL context";
            context_ = 0;
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        FitCanvas();
        std::string why;
        renderer_ = CreateGles2Renderer(&why);
        if (!renderer_) {
            *error = why;
            return false;
        }
        input_.Attach(kCanvas);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResize);
        emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, OnContextLost);
        emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, OnContextRestored);
        return true;
    }

    Renderer& renderer() override { return *renderer_; }
    int pixelWidth() const override { return pixelWidth_; }
    int pixelHeight() const override { return pixelHeight_; }
    // The browser shows the canvas when the animation frame returns.
    void Present() override {}

    void PollEvents(std::vector<PlatformEvent>& out) override {
        // The pixel ratio changes without a resize event (zoom, a move to another screen).
        if (resized_ || emscripten_get_device_pixel_ratio() != deviceRatio_) {
            resized_ = false;
            if (FitCanvas()) {
                PlatformEvent ev;
                ev.type = PlatformEventType::Resized;
                ev.x = static_cast<float>(pixelWidth_);
                ev.y = static_cast<float>(pixelHeight_);
                out.push_back(ev);
            }
        }
        if (restored_) {
            restored_ = false;
            PlatformEvent ev;
            ev.type = PlatformEventType::Exposed;  // the new context shows nothing yet
            out.push_back(ev);
        }
        input_.Drain(out);
    }

private:
    // Answered (the browser may then restore the context): drawing stops, the game goes on.
    static EM_BOOL OnContextLost(int, const void*, void* user) {
        auto* video = static_cast<WebVideo*>(user);
        video->renderer_->ContextLost();
        LogWarning(
            "video: the WebGL context was lost; drawing waits until the browser restores it");
        SetPageGraphicsLost(true);
        return EM_TRUE;
    }

    static EM_BOOL OnContextRestored(int, const void*, void* user) {
        auto* video = static_cast<WebVideo*>(user);
        emscripten_webgl_make_context_current(video->context_);
        EnableContextExtensions(video->context_);
        std::string error;
        if (!video->renderer_->ContextRestored(&error)) {
            LogError("video: the restored WebGL context cannot draw: " + error);
            ShowPageError("The game's graphics cannot start again: " + error);
            return EM_TRUE;
        }
        Log("video: the WebGL context is back; its textures, shaders and buffers are made again");
        SetPageGraphicsLost(false);
        video->restored_ = true;
        return EM_TRUE;
    }

    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
        static_cast<WebVideo*>(user)->resized_ = true;
        return EM_FALSE;
    }

    // The backing store at the CSS size times the pixel ratio, at most kMaxPixelRatio; true when
    // it changed.
    bool FitCanvas() {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        deviceRatio_ = emscripten_get_device_pixel_ratio();
        ratio_ = std::min(deviceRatio_, kMaxPixelRatio);
        int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio_)));
        int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio_)));
        input_.SetSizes(cssWidth, cssHeight, w, h);
        if (w == pixelWidth_ && h == pixelHeight_) return false;
        emscripten_set_canvas_element_size(kCanvas, w, h);
        pixelWidth_ = w;
        pixelHeight_ = h;
        return true;
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<Renderer> renderer_;
    WebInput input_;
    double deviceRatio_ = 1;
    double ratio_ = 1;  // the one drawn at
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool resized_ = false;
    bool restored_ = false;
};

std::unique_ptr<Video> CreateWebVideo(const VideoOptions&, std::string* error) {
    SetDeviceType(sorvo_page_coarse_pointer() ? DeviceType::Handheld : DeviceType::Desktop);
    auto video = std::make_unique<WebVideo>();
    std::string why;
    if (!video->Open(&why)) {
        if (error) *error = why;
        return nullptr;
    }
    return video;
}

// A page always has its canvas to draw on.
const bool kRegistered = [] {
    RegisterVideoBackend({"web", [] { return true; }, CreateWebVideo});
    return true;
}();

}  // namespace

}  // namespace eng

/*
 * Provides a video object that hands out a null renderer, reports the size it was built with, and
 * does nothing when asked to present.
 */
#include "engine/platform/null/null_video.h"

#include "engine/render/null/null_renderer.h"

namespace eng {

namespace {
class NullVideo final : public Video {
public:
    NullVideo(int w, int h) : width_(w), height_(h) {}
    Renderer& renderer() override { return renderer_; }
    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void Present() override {}
    // Leaves the vector as it was, so callers get no events, not even Quit.
    void PollEvents(std::vector<PlatformEvent>&) override {}

private:
    NullRenderer renderer_;
    int width_, height_;
};
}  // namespace

std::unique_ptr<Video> CreateNullVideo(int width, int height) {
    return std::make_unique<NullVideo>(width, height);
}

}  // namespace eng

#pragma once
// A renderer that draws nothing but batches like a real one, for headless runs and tests.
#include "engine/render/batcher.h"
#include "engine/render/renderer.h"

namespace eng {

class NullRenderer final : public Renderer {
public:
    const char* name() const override { return "null"; }
    void Render(const DrawList& list, const RenderParams& params) override;
    RenderStats lastStats() const override { return stats_; }
    bool ReadPixels(Bitmap&) override { return false; }
    void Finish() override {}
    const Batcher& batcher() const { return batcher_; }

private:
    Batcher batcher_;
    RenderStats stats_;
};

}  // namespace eng

#pragma once
// The frame's rendering step, the world's Phase::Render system (see world.h for its place in the
// frame): clear the draw list, add every enabled world renderer through the main camera, let the
// contributors add theirs (the UI), then draw the list with the output renderer. Without an output
// (headless runs, tests) the frame builds no list; BuildDrawList builds one on request.
#include <functional>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace eng {

class RendererComponent;
class World;

class FrameRenderer {
public:
    // The world's frame renderer, installed into its frame loop on first use.
    static FrameRenderer& Of(World& world);

    // Not owned; nullptr draws nothing and builds no list.
    void SetOutput(Renderer* renderer) { output_ = renderer; }
    Renderer* output() const { return output_; }

    // Called every frame after the world's renderers, in the order added; returns an id for
    // removal.
    int AddContributor(std::function<void(DrawList&)> contributor);
    void RemoveContributor(int id);

    // Builds this frame's list; the Render phase does this when there is an output, then draws it.
    void BuildDrawList();
    void RenderFrame();

    // A window keeps showing its last frame: with this set, a frame that would draw exactly what
    // the last drawn one did (same list, material values and target, no animated shader) is not
    // drawn, and the caller need not present it. Off by default (screenshots read every frame).
    void SetSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    // False when the last Render phase drew nothing new (skipped, or no output).
    bool lastFrameDrawn() const { return lastFrameDrawn_; }
    // The next frame is drawn even if unchanged (the window's contents were lost).
    void Invalidate() { drawnValid_ = false; }

    const DrawList& drawList() const { return list_; }
    RenderStats lastStats() const { return stats_; }

    // Renderer components keep themselves listed while enabled and active.
    void Register(RendererComponent& renderer);
    void Unregister(RendererComponent& renderer);
    size_t rendererCount() const { return renderers_.size() - gaps_; }

private:
    struct MaterialState {
        const Material* material;
        uint64_t version;
        bool operator==(const MaterialState&) const = default;
    };
    void CompactRenderers();
    // True when this frame would look like the last drawn one; records what it draws otherwise.
    bool SameAsLastDrawn(const RenderParams& params);

    World* world_ = nullptr;
    Renderer* output_ = nullptr;
    DrawList list_;
    DrawList drawn_;  // the last list drawn, kept to compare the next frame with
    std::vector<MaterialState> drawnMaterials_, materialsScratch_;
    RenderParams drawnParams_;
    bool drawnValid_ = false;
    bool skipUnchanged_ = false;
    bool lastFrameDrawn_ = false;
    std::vector<RendererComponent*> renderers_;  // nullptr where one was unregistered
    size_t gaps_ = 0;
    bool building_ = false;  // the list is walked by index: no compaction meanwhile
    struct Contributor {
        int id;
        std::function<void(DrawList&)> add;
    };
    std::vector<Contributor> contributors_;
    int lastContributor_ = 0;
    RenderStats stats_;
};

}  // namespace eng

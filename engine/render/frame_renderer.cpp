/*
 * Gathers what renderers and contributors want drawn into one list per frame and passes it to the
 * output. Of installs RenderFrame in the world's loop; RenderFrame calls BuildDrawList and, when
 * skipping is on, lets SameAsLastDrawn decide whether the output runs at all. Renderers sit in an
 * array and each keeps its index in frameSlot_. Unregistering leaves a null gap, which
 * CompactRenderers closes only while no walk over the array is running.
 */
#include "engine/render/frame_renderer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_assets.h"
#include "engine/render/renderer_component.h"
#include "engine/render/shader_library.h"

namespace eng {

FrameRenderer& FrameRenderer::Of(World& world) {
    FrameRenderer& f = world.Service<FrameRenderer>();
    // world_ doubles as the installed flag, so repeated calls add the system once. The lambda
    // holds a reference, so the service must not move afterwards.
    if (!f.world_) {
        f.world_ = &world;
        world.AddSystem(Phase::Render, [&f] { f.RenderFrame(); });
    }
    return f;
}

int FrameRenderer::AddContributor(std::function<void(DrawList&)> contributor) {
    contributors_.push_back({++lastContributor_, std::move(contributor)});
    return lastContributor_;
}

void FrameRenderer::RemoveContributor(int id) {
    contributors_.erase(std::remove_if(contributors_.begin(), contributors_.end(),
                                       [id](const Contributor& c) { return c.id == id; }),
                        contributors_.end());
}

// Each renderer knows its slot: enabling and disabling cost the same however many there are.
void FrameRenderer::Register(RendererComponent& r) {
    // A slot number can be stale, so only finding this renderer in that slot proves it is
    // registered; a second call then changes nothing.
    if (r.frameSlot_ < renderers_.size() && renderers_[r.frameSlot_] == &r) return;
    r.frameSlot_ = renderers_.size();
    renderers_.push_back(&r);
}

void FrameRenderer::Unregister(RendererComponent& r) {
    if (r.frameSlot_ >= renderers_.size() || renderers_[r.frameSlot_] != &r) return;
    renderers_[r.frameSlot_] = nullptr;  // compacted later, so that the enable order stays
    // The count drives the check below: 200 slots are compacted at the 101st gap, 100 slots at the
    // 65th.
    ++gaps_;
    // Frames without an output build no list, so compaction cannot wait for the next one.
    if (!building_ && gaps_ > 64 && gaps_ * 2 > renderers_.size()) CompactRenderers();
}

void FrameRenderer::CompactRenderers() {
    size_t out = 0;
    for (RendererComponent* r : renderers_)
        if (r) {
            // out never passes the slot being read, so no unread pointer is lost: A, null, B
            // becomes A, B. B's slot must drop from 2 to 1, or Unregister would not find it.
            r->frameSlot_ = out;
            renderers_[out++] = r;
        }
    renderers_.resize(out);
    gaps_ = 0;
}

void FrameRenderer::BuildDrawList() {
    if (gaps_) CompactRenderers();
    list_.Clear();
    // Without a main camera the world renderers are left out, but contributors still add theirs.
    if (Camera* camera = Camera::main()) {
        list_.SetViewProjection(camera->ViewProjection());
        struct Walking {
            bool& flag;
            ~Walking() { flag = false; }
        } walking{building_ = true};
        // A renderer may disable others while drawing; the list itself is walked by index.
        for (size_t i = 0; i < renderers_.size(); ++i)
            if (RendererComponent* r = renderers_[i]) r->Draw(list_);
    }
    for (size_t i = 0; i < contributors_.size(); ++i) contributors_[i].add(list_);
}

float TextureDetail(int width, int height, int artWidth, int artHeight) {
    if (artWidth <= 0 || artHeight <= 0 || width <= 0 || height <= 0) return 1;
    // The axis needing more detail decides, capped at full: a 960x540 target for 1920x1080 art
    // gives 0.5, while 960x1080 gives 1.
    const double need =
        std::max(static_cast<double>(width) / artWidth, static_cast<double>(height) / artHeight);
    return need >= 1 ? 1.0f : static_cast<float>(need);
}

void FrameRenderer::RenderFrame() {
    // Without an output nobody would read the list: headless frames skip building it.
    lastFrameDrawn_ = false;
    if (!output_) {
        stats_ = {};
        return;
    }
    BuildDrawList();
    RenderParams p;
    p.width = Screen::width();
    p.height = Screen::height();
    if (Camera* camera = Camera::main()) p.clearColor = camera->backgroundColor;
    p.time = world_ ? world_->time() : 0;
    const RenderAssets::ArtSize art = RenderAssets::ArtResolution();
    p.textureDetail = TextureDetail(p.width, p.height, art.width, art.height);
    if (skipUnchanged_ && SameAsLastDrawn(p)) return;
    output_->Render(list_, p);
    stats_ = output_->lastStats();
    lastFrameDrawn_ = true;
}

bool FrameRenderer::SameAsLastDrawn(const RenderParams& params) {
    // The materials this frame draws with, each once, with their current values.
    std::vector<MaterialState>& materials = materialsScratch_;
    materials.clear();
    bool animated = false;
    for (const DrawItem& item : list_.items()) {
        const Material* m = item.material;
        if (!m) continue;
        // Drops only runs of one material: A, A, B, A is stored as A, B, A, and the sort and
        // unique below leave one A and one B.
        if (materials.empty() || materials.back().material != m) {
            materials.push_back({m, m->version()});
        }
        const ShaderInfo* shader = FindShader(m->shader());
        if (!animated && shader && !shader->animatedWhile.empty()) {
            const int id = PropertyId(shader->animatedWhile);
            float value = m->GetFloat(id);
            // An item's own value beats the material's, and one nonzero result settles it for the
            // whole frame.
            for (const PropertyValue& v : list_.PropertiesOf(item))
                if (v.id == id) value = v.value;
            animated = value != 0;
        }
    }
    std::sort(
        materials.begin(), materials.end(),
        [](const MaterialState& a, const MaterialState& b) { return a.material < b.material; });
    materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
    // Time is not compared, since it moves on even while nothing visible changes; animated stands
    // in for it.
    const bool same = drawnValid_ && !animated && params.width == drawnParams_.width &&
                      params.height == drawnParams_.height &&
                      params.clearColor == drawnParams_.clearColor &&
                      materials == drawnMaterials_ && list_.SameAs(drawn_);
    if (same) return true;
    std::swap(drawnMaterials_, materials);
    drawn_ = list_;
    drawnParams_ = params;
    drawnValid_ = true;
    return false;
}

}  // namespace eng

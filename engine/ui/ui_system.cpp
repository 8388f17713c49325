/*
 * Keeps a world's canvases in order, feeds queued input to the event system and turns graphics
 * into draw items. Of hooks both jobs into the frame loop, and each lays out the canvases before
 * using them. Drawing and hit testing share one hierarchy walk: AddToDrawList reads it forwards
 * and Raycast backwards, so what is drawn last is hit first.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace eng {

UiSystem& UiSystem::Of(World& world) {
    UiSystem& ui = world.Service<UiSystem>();
    // A set world_ also marks the hooks as installed; without this test every call would add
    // another input system and another draw contributor.
    if (!ui.world_) {
        ui.world_ = &world;
        world.AddSystem(Phase::Input, [&ui] {
            ui.UpdateLayout();
            for (const PlatformEvent& e : InputQueue::Of(*ui.world_).Drain()) ui.events_.Process(e);
        });
        FrameRenderer::Of(world).AddContributor([&ui](DrawList& list) { ui.AddToDrawList(list); });
    }
    return ui;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // A canvas that is removed and added again gets a higher number, so it moves above others of
    // equal sortingOrder.
    canvas.enableSerial_ = ++lastSerial_;
    canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) out.push_back(c);
    // Lower sortingOrder draws first, and the serial breaks ties: (order 1, serial 2), (0, 3), (1,
    // 1) becomes (0, 3), (1, 1), (1, 2).
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->enableSerial() < b->enableSerial();
    });
    return out;
}

namespace {
void Collect(const GameObject& g, std::vector<Graphic*>& out) {
    // An inactive object hides its whole subtree, while a disabled graphic below drops out alone
    // and its children are still visited.
    if (!g.activeSelf()) return;
    for (Graphic* gr : g.GetComponents<Graphic>())
        if (gr->isActiveAndEnabled()) out.push_back(gr);
    // Children follow their parent's own graphics, so they are drawn over it.
    for (Transform* child : g.transform().children()) Collect(child->gameObject(), out);
}
}  // namespace

void UiSystem::CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out) {
    Collect(canvas.gameObject(), out);
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : RootCanvases()) c->UpdateLayout();
}

Graphic* UiSystem::Raycast(Vec2 point) const {
    std::vector<Canvas*> canvases = RootCanvases();
    std::vector<Graphic*> graphics;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        // CollectGraphics appends, so without this the previous canvas's graphics would be tested
        // again.
        graphics.clear();
        CollectGraphics(**c, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->raycastTarget && GroupsBlockRaycasts((*g)->gameObject()) &&
                (*g)->Contains(point))
                return *g;
    }
    return nullptr;
}

Mat4 UiViewProjection(int w, int h) {
    Mat4 m = Mat4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1, 1);
    for (int c = 0; c < 4; ++c) m.At(2, c) = 0;
    return m;
}

int UiSystem::AddToDrawList(DrawList& list) {
    Mat4 saved = list.viewProjection();
    list.SetViewProjection(UiViewProjection(Screen::width(), Screen::height()));
    int added = 0;
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : RootCanvases()) {
        canvas->UpdateLayout();
        graphics.clear();
        CollectGraphics(*canvas, graphics);
        for (Graphic* g : graphics) {
            Color c = MultiplyColors(g->color, g->tint());
            // Group alpha scales the graphic's own: 0.8 in a group at 0.5 gives 0.4. At zero or
            // below the graphic is skipped before any mesh is built.
            c.a *= GroupAlpha(g->gameObject());
            if (c.a <= 0) continue;
            scratch_.Clear();
            g->Populate(scratch_, PackColor(c));
            if (scratch_.empty()) continue;
            DrawState state;
            state.texture = g->mainTexture();
            state.material = g->drawMaterial();
            state.sortingLayer = kOverlaySortingLayer;
            state.sortingOrder = canvas->sortingOrder;
            state.cullBackFaces = false;  // a panel mirrored or flipped by an animation still shows
            if (list.AddMesh(state, g->transform().LocalToWorld(), scratch_.vertices,
                             scratch_.indices) > 0)
                ++added;
        }
    }
    list.SetViewProjection(saved);
    return added;
}

}  // namespace eng

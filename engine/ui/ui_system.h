#pragma once
// The UI of one world: its canvases, its event system, and its two places in the frame loop, taken
// on first use (a canvas does that when it is enabled):
//   Input phase:  lay out every canvas, then route the world's queued input (engine/input).
//   Render phase: as a contributor of the world's FrameRenderer, lay out again (Update may have
//                 moved or resized elements) and add every visible graphic to the frame's draw
//                 list, above the world.
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/ui_mesh.h"

namespace eng {

class Canvas;
class DrawList;
class Graphic;
class World;

class UiSystem {
public:
    UiSystem() : events_(*this) {}
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The world's UI, installed into its frame loop on first use.
    static UiSystem& Of(World& world);

    World& world() const { return *world_; }
    EventSystem& eventSystem() { return events_; }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // The enabled root canvases in drawing order.
    std::vector<Canvas*> RootCanvases() const;
    // The active, enabled graphics of a canvas in drawing order.
    static void CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out);

    void UpdateLayout();
    // The top-most graphic under a screen point that catches the pointer, or nullptr.
    Graphic* Raycast(Vec2 screenPoint) const;
    // Adds every visible graphic, above the world's items, in screen-pixel projection; the list's
    // own view-projection is restored afterwards. Returns the number of items added.
    int AddToDrawList(DrawList& list);

private:
    World* world_ = nullptr;
    std::vector<Canvas*> canvases_;
    unsigned lastSerial_ = 0;
    EventSystem events_;
    UiMesh scratch_;
};

// The projection of the UI's world (screen pixels) for the draw list; depth is flattened so that
// hierarchy order alone decides what is on top.
Mat4 UiViewProjection(int screenWidth, int screenHeight);

}  // namespace eng

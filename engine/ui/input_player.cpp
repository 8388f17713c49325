/*
 * Moves due script events into the world's InputQueue, aiming those that name an object at its
 * centre at that moment.
 */
#include "engine/ui/input_player.h"

#include "engine/core/world.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace eng {

bool ObjectScreenCentre(const World& world, const std::string& path, float* x, float* y) {
    GameObject* g = world.Find(path);
    if (!g) return false;
    // UI world coordinates are screen pixels, so the midpoint of two opposite corners needs no
    // camera.
    if (auto* rect = g->GetComponent<RectTransform>()) {
        Vec3 c[4];
        rect->GetWorldCorners(c);
        *x = (c[0].x + c[2].x) * 0.5f;
        *y = (c[0].y + c[2].y) * 0.5f;
        return true;
    }
    const Camera* camera = Camera::main();
    if (!camera) return false;
    Vec3 s = camera->WorldToScreenPoint(g->transform().position());
    *x = s.x;
    *y = s.y;
    return true;
}

bool InputPlayer::Feed(World& world, unsigned frame, std::string* error) {
    InputQueue& queue = InputQueue::Of(world);
    // Takes events of earlier frames too, and stops at the first later one, so the script must be
    // ordered by frame.
    for (; next_ < script_.events.size() && script_.events[next_].frame <= frame; ++next_) {
        // A copy, because the target's position is written into it.
        ScriptedEvent e = script_.events[next_];
        if (!e.target.empty() && !ObjectScreenCentre(world, e.target, &e.event.x, &e.event.y)) {
            *error = script_.file + " line " + std::to_string(e.line) + ": no object '" + e.target +
                     "' in the scene at frame " + std::to_string(frame);
            // Steps past the failed event, so another call goes on with the next one.
            ++next_;
            return false;
        }
        queue.Push(e.event);
    }
    return true;
}

}  // namespace eng

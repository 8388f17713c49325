/*
 * Tracks a world's enabled cameras and converts between world units and screen pixels.
 * ViewProjection and both point conversions each work out the same view box, orthographicSize
 * above and below the camera's position and that times the aspect to either side, so a change to
 * one must be made in all three.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/world.h"

namespace eng {

SORVO_COMPONENT(eng::Camera)

namespace {
int gWidth = 1280, gHeight = 720;
struct Cameras {
    std::vector<Camera*> enabled;
};
}  // namespace

namespace Screen {
int width() {
    return gWidth;
}
int height() {
    return gHeight;
}
// Held to at least 1 by 1, since aspect() and ScreenToWorldPoint divide by these.
void SetSize(int w, int h) {
    gWidth = std::max(1, w);
    gHeight = std::max(1, h);
}
}  // namespace Screen

void Camera::OnEnable() {
    world().Service<Cameras>().enabled.push_back(this);
}
void Camera::OnDisable() {
    auto& e = world().Service<Cameras>().enabled;
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
}

// OnEnable appends and OnDisable keeps the order, so the front is the camera enabled longest ago;
// nullptr without a current world or an enabled camera.
Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    auto& e = w->Service<Cameras>().enabled;
    return e.empty() ? nullptr : e.front();
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Mat4 Camera::ViewProjection() const {
    Vec3 p = transform().position();
    float h = orthographicSize, w = orthographicSize * aspect();
    // The camera is not rotated in this game; its position shifts the view.
    return Mat4::Ortho(p.x - w, p.x + w, p.y - h, p.y + h, p.z + nearClip, p.z + farClip);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Vec3 p = transform().position();
    float h = orthographicSize, w = orthographicSize * aspect();
    float x = p.x - w + 2 * w * s.x / static_cast<float>(Screen::width());
    // With size 5, the camera at y = 0 and a screen 720 pixels high, s.y = 180 gives -5 + 10 * 180
    // / 720 = -2.5.
    float y = p.y - h + 2 * h * s.y / static_cast<float>(Screen::height());
    return {x, y, p.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 p = transform().position();
    float h = orthographicSize, w = orthographicSize * aspect();
    return {(world.x - (p.x - w)) / (2 * w) * static_cast<float>(Screen::width()),
            (world.y - (p.y - h)) / (2 * h) * static_cast<float>(Screen::height()), world.z - p.z};
}

}  // namespace eng

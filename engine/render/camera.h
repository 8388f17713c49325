#pragma once
// The orthographic camera and the screen. Screen coordinates are pixels with the origin at the
// bottom left; the camera looks along +Z from its object's position.
#include "engine/core/object.h"

namespace eng {

namespace Screen {
int width();
int height();
void SetSize(int width, int height);  // the platform layer reports the drawable size here
}  // namespace Screen

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height in world units
    float nearClip = -1000;
    float farClip = 1000;
    Color backgroundColor{0.1f, 0.05f, 0.2f, 1};

    template <class F>
    void Fields(F& f) {
        f("orthographicSize", orthographicSize);
        f("nearClip", nearClip);
        f("farClip", farClip);
        f("backgroundColor", backgroundColor);
    }
    // A view of no height, or a depth range of none, divides by zero in the projection.
    template <class R>
    void CheckFields(R& r) const {
        if (!(orthographicSize > 0))
            r.Fail("Camera.orthographicSize", "expected a half height above 0 world units");
        if (!(nearClip < farClip)) r.Fail("Camera.farClip", "expected more than nearClip");
    }

    void OnEnable() override;
    void OnDisable() override;

    static Camera* main();

    float aspect() const;
    Mat4 ViewProjection() const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z of the result is the camera's z + screen.z
    Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace eng

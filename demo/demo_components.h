#pragma once
// Small components the Demo scene shows the engine with: a turning object, and a button that
// counts its clicks into a UI text and plays a sound. They belong to the demo, not to the engine.
#include <string>

#include "engine/core/object.h"

namespace eng {
class AudioSource;
class Button;
class Text;
}  // namespace eng

namespace demo {

// Turns its object about an axis of its own frame, at a steady rate.
class Turner : public eng::Component {
public:
    eng::Vec3 axis{1, 0, 0};
    float degreesPerSecond = 90;

    template <class F>
    void Fields(F& f) {
        f("axis", axis);
        f("degreesPerSecond", degreesPerSecond);
    }
    void Update() override;
};

// Counts the clicks of the button on its object into a text ("Clicks: 3") and plays a sound.
class ClickCounter : public eng::Component {
public:
    eng::Ref<eng::Text> label;
    eng::Ref<eng::AudioSource> sound;
    std::string prefix = "Clicks: ";
    int clicks = 0;

    template <class F>
    void Fields(F& f) {
        f("label", label);
        f("sound", sound);
        f("prefix", prefix);
    }
    void Start() override;
    void OnDestroy() override;

private:
    void Clicked();
    void ShowCount();
    eng::Ref<eng::Button> button_;
    int listener_ = 0;
};

}  // namespace demo

/*
 * Two demo components driven by engine callbacks: one turns its object each frame, the other shows
 * a button's click count and plays a sound.
 */
#include "demo/demo_components.h"

#include "engine/audio/audio_source.h"
#include "engine/content/registry.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace demo {

using eng::AudioSource;
using eng::Button;
using eng::Text;

SORVO_COMPONENT(demo::Turner)
SORVO_COMPONENT(demo::ClickCounter)

void Turner::Update() {
    // At 90 degrees per second, a frame of 1/60 s turns the object 1.5 degrees.
    transform().Rotate(axis, degreesPerSecond * eng::Time::deltaTime());
}

void ClickCounter::Start() {
    ShowCount();
    if (Button* b = gameObject().GetComponent<Button>()) {
        button_ = b;
        listener_ = b->onClick.AddListener([this] { Clicked(); });
    }
}

// The listener captures this, so it must not outlive the component.
void ClickCounter::OnDestroy() {
    if (Button* b = button_.Get()) b->onClick.RemoveListener(listener_);
}

void ClickCounter::Clicked() {
    ++clicks;
    ShowCount();
    if (AudioSource* s = sound.Get()) s->Play();
}

void ClickCounter::ShowCount() {
    if (Text* t = label.Get()) t->text = prefix + std::to_string(clicks);
}

}  // namespace demo

/*
 * Subscribes to the button on the same object in Start, forwards each click to the sound master
 * and unsubscribes in OnDestroy.
 */
#include "game/audio/button_click_sound.h"

#include "engine/content/registry.h"
#include "engine/ui/button.h"
#include "game/audio/sound_master_controller.h"
#include "game/common/instance.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::ButtonClickSound)

void ButtonClickSound::Start() {
    b = gameObject().GetComponent<eng::Button>();
    if (!b) return;
    if (listener_) b->onClick.RemoveListener(listener_);  // registered once, however often started
    // The callback tests a Ref instead of using a bare this, so a click after the component is
    // gone does nothing.
    eng::Ref<ButtonClickSound> self = this;
    listener_ = b->onClick.AddListener([self] {
        if (self) self->ClickSound();
    });
}

void ButtonClickSound::OnDestroy() {
    if (b && listener_) b->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void ButtonClickSound::ClickSound() {
    WithInstance<SoundMasterController>(
        [](SoundMasterController& sound) { sound.SoundPlayClick(0, nullptr); });
}

}  // namespace Sorvo

/*
 * Flips an option on each click and redraws the switches. Each handler writes the inverted value
 * to PlayerOptions and then calls Refresh, which reads all three options back from there. The
 * component keeps no copy of the options, so the pictures follow what PlayerOptions reports.
 */
#include "game/screens/options_toggles.h"

#include "engine/content/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scene_event.h"
#include "game/common/player_options.h"

SORVO_COMPONENT(Sorvo::OptionsToggles)
SORVO_METHOD(Sorvo::OptionsToggles, QuickStop_Click)
SORVO_METHOD(Sorvo::OptionsToggles, Turbo_Click)
SORVO_METHOD(Sorvo::OptionsToggles, Calm_Click)

namespace Sorvo {

void OptionsToggles::QuickStop_Click() {
    PlayerOptions::SetQuickStop(!PlayerOptions::QuickStop());
    Refresh();
}

void OptionsToggles::Turbo_Click() {
    PlayerOptions::SetTurbo(!PlayerOptions::Turbo());
    Refresh();
}

void OptionsToggles::Calm_Click() {
    PlayerOptions::SetCalm(!PlayerOptions::Calm());
    Refresh();
}

void OptionsToggles::Refresh() {
    Show(quickStopButton, PlayerOptions::QuickStop());
    Show(turboButton, PlayerOptions::Turbo());
    Show(calmButton, PlayerOptions::Calm());
}

void OptionsToggles::Show(const eng::Ref<eng::Button>& button, bool on) {
    if (!button) return;
    // The cast gives null both for a missing target graphic and for one that is not an image, so
    // either case falls back to the button's own image.
    auto* image = dynamic_cast<eng::Image*>(button->targetGraphic.Get());
    if (!image) image = button->gameObject().GetComponent<eng::Image>();
    if (!image) return;
    const std::shared_ptr<eng::Sprite>& sprite = on ? toggleOn : toggleOff;
    // Without a sprite for this state the picture stays as it is.
    if (sprite) image->sprite = sprite;
}

}  // namespace Sorvo

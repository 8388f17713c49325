#include "game/presentation/line_button_behavior.h"

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/text_label.h"
#include "game/audio/sound_master_controller.h"
#include "game/common/instance.h"
#include "game/presentation/line_behavior.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::LineButtonBehavior)

void LineButtonBehavior::Awake() {
    PressButtonDelegate.Add([this] { SelectLine(true); });
    UnPressButtonDelegate.Add([this] { SelectLine(false); });
    textMesh = gameObject().GetComponentInChildren<eng::TextLabel>(true);
    meshRenderer = textMesh.Get();
}

void LineButtonBehavior::Start() {
    lbbs.clear();
    for (LineButtonBehavior* b : world().FindObjectsOfType<LineButtonBehavior>())
        lbbs.emplace_back(b);
    ShowState();
}

void LineButtonBehavior::SelectLine(bool selected) {
    if (!line) return;
    line->SetSelected(selected);
    // A selected line is drawn in and out again; a released one stops its burn and hides.
    line->LineBurn(selected, 0, nullptr);
}

void LineButtonBehavior::ShowState() {
    // A font left out of the content keeps the label's own rather than blanking it.
    if (const auto& font = pressed ? pressedFont : normalFont; textMesh && font)
        textMesh->font = font;
    if (meshRenderer) meshRenderer->material = pressed ? pressedMaterial : normalMaterial;
}

void LineButtonBehavior::PointerDown(TouchPadEventArgs* tpea) {
    pressed = !pressed;
    ShowState();
    (pressed ? PressButtonDelegate : UnPressButtonDelegate).Invoke();
    if (!tpea) return;  // a call from code changes only this button

    WithInstance<SoundMasterController>(
        [](SoundMasterController& sound) { sound.SoundPlayCheck(0, nullptr); });
    // With 1 to 3 pressed, a touch on 5 also presses 4; a touch on 2 then releases 3, 4 and 5 and
    // leaves 1. The loop walks a copy, since handlers fired inside it could change lbbs.
    for (const auto& ref : std::vector<eng::Ref<LineButtonBehavior>>(lbbs)) {
        LineButtonBehavior* b = ref.Get();
        if (!b || b == this) continue;
        const bool below = b->number<number, above = b->number> number;
        if (pressed ? (below && !b->pressed) || (above && b->pressed) : above && b->pressed)
            b->PointerDown(nullptr);
    }
}

}  // namespace Sorvo

/*
 * Carries a popup from opening to its closing report. ShowWindow refreshes the window and gives
 * the fader a callback that turns the buttons on and reports the opening; Close turns them off
 * first and gives it one that ends in CloseHandler. Without a fader either callback runs at once,
 * inside the call.
 */
#include "game/windows/pop_ups_controller.h"

#include "engine/content/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scene_event.h"
#include "game/audio/sound_master_controller.h"
#include "game/common/instance.h"
#include "game/windows/gui_fader_v2.h"

SORVO_COMPONENT(Sorvo::PopUpsController)
SORVO_METHOD(Sorvo::PopUpsController, CloseButton_click)
SORVO_METHOD(Sorvo::PopUpsController, CloseWindow)

namespace Sorvo {

void SetButtonsInteractable(eng::GameObject& root, bool activity) {
    for (eng::Button* b : root.GetComponentsInChildren<eng::Button>()) b->SetInteractable(activity);
}

void PlayPopUpSound() {
    WithInstance<SoundMasterController>(
        [](SoundMasterController& sound) { sound.SoundPlayPopUp(0.2f, nullptr); });
}

void PopUpsController::PopUpInit(WindowDelegate openDel, WindowDelegate closeDel) {
    openDelelegate = openDel ? std::move(openDel) : [](eng::GameObject&) {};
    closeDelegate = closeDel ? std::move(closeDel) : [](eng::GameObject&) {};
}

GuiFader_v2* PopUpsController::Fader() const {
    return gameObject().GetComponent<GuiFader_v2>();
}

void PopUpsController::SetControlActivity(bool activity) {
    // Through the window's group, so that a button its owner turned off (an offer not available)
    // stays off when the window is done opening.
    auto* group = gameObject().GetComponent<eng::CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<eng::CanvasGroup>();
    group->interactable = activity;
}

void PopUpsController::ShowWindow() {
    RefreshWindow();
    PlayPopUpSound();
    // The callbacks hold a Ref instead of this, since the window may be gone when the fade ends;
    // Get then gives null and nothing is reported.
    eng::Ref<PopUpsController> self = this;
    auto opened = [self] {
        PopUpsController* p = self.Get();
        if (!p || p->closed_) return;
        // A window closed halfway through its opening still reports opened here if the fade-in
        // ends before the fade-out.
        if (!p->closing_) p->SetControlActivity(true);
        p->showed = true;
        if (p->openDelelegate) p->openDelelegate(p->gameObject());
    };
    if (GuiFader_v2* fader = Fader())
        fader->FadeIn(0, opened);
    else
        opened();
}

void PopUpsController::Close(bool withSound) {
    // Set before the fade-out starts, because an opening that ends during it must already find the
    // flag.
    closing_ = true;
    SetControlActivity(false);
    if (withSound) PlayPopUpSound();
    eng::Ref<PopUpsController> self = this;
    auto closed = [self] {
        if (PopUpsController* p = self.Get()) p->CloseHandler();
    };
    if (GuiFader_v2* fader = Fader())
        fader->FadeOut(0, closed);
    else
        closed();
}

void PopUpsController::CloseWindow() {
    Close(false);
}

void PopUpsController::CloseButton_click() {
    Close(true);
}

void PopUpsController::OnCancel() {
    // Without this check, a second Escape during the fade-out would play the sound and start the
    // fade again.
    if (!closing_) CloseButton_click();
}

void PopUpsController::CloseHandler() {
    showed = false;
    // Both flags change before the delegate runs, so a callback that asks IsVisible already gets
    // false.
    closed_ = true;
    if (closeDelegate) closeDelegate(gameObject());
}

}  // namespace Sorvo

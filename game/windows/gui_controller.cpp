/*
 * Creates popup windows from templates, places them, opens them and removes them again, with one
 * controller per scene reachable through Instance. A request runs through CreatePlaced, which
 * instantiates and positions the window, then through PopUpInit and ShowWindow, called by
 * OpenPopup for plain popups and by CreateMessage for message boxes. The two handlers given to
 * PopUpInit tie the window back to the controller: the first lists it in PopupsList, the second
 * unlists and destroys it before the caller's callback runs. Handlers and timed messages run
 * later, so they hold the controller and the boxes through eng::Ref and test it before use.
 */
#include "game/windows/gui_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/key_focus.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/level_xp_controller.h"
#include "game/windows/gui_fader_v2.h"
#include "game/windows/pop_ups_controller.h"
#include "game/windows/warning_mess_controller.h"

SORVO_COMPONENT(Sorvo::GuiController)
SORVO_METHOD(Sorvo::GuiController, RefreshGui)
SORVO_METHOD(Sorvo::GuiController, ShowSettings)
SORVO_METHOD(Sorvo::GuiController, ShowGameInfo3x3)
SORVO_METHOD(Sorvo::GuiController, ShowGameInfo3x5)
SORVO_METHOD(Sorvo::GuiController, ShowShop)

namespace Sorvo {

// Empty until Start of the first controller fills it in.
eng::Ref<GuiController> GuiController::Instance;

// The width of 4 counts the point and the decimal, so 7.5 becomes "07.5" and 123.4 stays "123.4".
// The sign is put in front afterwards because the padding would otherwise count it: -7.5 gives
// "-07.5", not "-7.5".
std::string FormatLevelXP(float xp) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04.1f", std::fabs(xp));
    // Tests the rounded digits as well as the value, so that -0.04, which prints as "00.0", gets
    // no minus sign.
    const bool negative = xp < 0 && std::string(digits) != "00.0";
    return (negative ? "-" : "") + std::string(digits);
}

// The first controller to start wins: a later one destroys its whole game object, not just this
// component, and returns before it touches Instance or its list.
void GuiController::Start() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    PopupsList.clear();
}

// Refs that have gone empty do not count, so a window destroyed without passing through
// PopUpCloseH does not keep this true.
bool GuiController::HasNoPopUp() const {
    return std::any_of(PopupsList.begin(), PopupsList.end(),
                       [](const eng::Ref<eng::GameObject>& w) { return bool(w); });
}

void GuiController::RefreshGui() {
    GUIrefreshers.Invoke();
}

// Listing is idempotent: a window that reports its opening twice still has one entry.
void GuiController::PopUpOpenH(eng::GameObject& window) {
    for (auto& w : PopupsList)
        if (w.Get() == &window) return;
    PopupsList.emplace_back(&window);
}

void GuiController::PopUpCloseH(eng::GameObject& window) {
    PopupsList.erase(std::remove_if(PopupsList.begin(), PopupsList.end(),
                                    [&](const eng::Ref<eng::GameObject>& w) {
                                        // Entries whose window is already gone are swept out in
                                        // the same pass, whichever window is closing.
                                        return !w || w.Get() == &window;
                                    }),
                     PopupsList.end());
    // Listed or not: a window closed before it had finished opening was never listed, and would
    // otherwise stay in the scene for good.
    window.world().Destroy(&window);
}

// Without a popup canvas the windows are instantiated with a null parent.
eng::Transform* GuiController::PopupParent() const {
    return popup ? &popup->transform() : nullptr;
}

// Shared by both CreateWindow overloads; position is null when the caller leaves the placing to
// the window's own options. A missing template and one that cannot be instantiated both end in
// nullptr, but only the second is logged here.
PopUpsController* GuiController::CreatePlaced(const Template& tmpl, eng::Transform* parent,
                                              const eng::Vec3* position) {
    if (!tmpl) return nullptr;
    eng::GameObject* window = nullptr;
    // Broken content costs the player one window, not the game: the error is logged and the
    // callers see the same nullptr as for a missing template.
    try {
        window = &eng::Instantiate(*tmpl, parent);
    } catch (const eng::ContentError& e) {
        eng::LogError(std::string("GuiController: cannot create a window: ") + e.what());
        return nullptr;
    }
    // Keys go to the newest window, from its creation until it is gone.
    if (!window->GetComponent<eng::KeyFocus>()) window->AddComponent<eng::KeyFocus>();
    if (GuiFader_v2* fader = window->GetComponent<GuiFader_v2>()) {
        // Must be tested before Options() is called below, which supplies options even when the
        // template has none. With an explicit position the absence is not reported.
        if (!fader->winOptions && !position)
            eng::LogError("GuiController: window template " + tmpl->ref +
                          " has no winOptions; default ones place it");
        WindowOpions& options = fader->Options();
        // Stored in the options rather than applied here; the CustomPosition case below reads it
        // back. The z of the caller's position is dropped.
        if (position) options.position = {position->x, position->y};
        auto* root = window->GetComponent<eng::RectTransform>();
        eng::RectTransform* panel = fader->guiPanel.Get();
        // The root supplies the area and the panel is what moves; if either is missing the window
        // stays where its template puts it.
        if (root && panel) {
            // Corners 0 and 2 are diagonally opposite, so their difference is the size: panel
            // corners (100, 50) and (500, 350) give 400 by 300. The size is measured in world
            // units, after the window has its parent, so the parent's scale is included.
            eng::Vec3 rc[4], pc[4];
            root->GetWorldCorners(rc);
            panel->GetWorldCorners(pc);
            eng::Transform& pt = panel->transform();
            const float z = pt.position().z;
            const Position place = options.instantiatePosition;
            // A custom position puts the panel at z 0, while the placements worked out from the
            // rectangle are handed the panel's present z. When PlaceByRect gives no result the
            // panel is not moved.
            if (place == Position::CustomPosition)
                pt.SetPosition({options.position.x, options.position.y, 0});
            else if (auto p = PlaceByRect(place, rc[0].x, rc[0].y, rc[2].x, rc[2].y,
                                          pc[2].x - pc[0].x, pc[2].y - pc[0].y, z))
                pt.SetPosition(*p);
        }
    }
    PopUpsController* controller = window->GetComponent<PopUpsController>();
    // Controls start switched off, since a created window may wait before it is opened.
    if (controller) controller->SetControlActivity(false);
    return controller;
}

PopUpsController* GuiController::CreateWindow(const Template& tmpl, eng::Transform* parent) {
    return CreatePlaced(tmpl, parent, nullptr);
}

PopUpsController* GuiController::CreateWindow(const Template& tmpl, eng::Transform* parent,
                                              eng::Vec3 position) {
    return CreatePlaced(tmpl, parent, &position);
}

// Accepts the null that CreateWindow may return and passes it on, so the ShowPopup overloads need
// no check between creating and opening.
PopUpsController* GuiController::OpenPopup(PopUpsController* window, WindowCallBack openCallBack,
                                           WindowCallBack closeCallBack) {
    if (!window) return nullptr;
    // The handlers outlive this call and may outlive the controller, so they capture a Ref to test
    // instead of a bare this.
    eng::Ref<GuiController> self = this;
    // PopUpInit has to come before ShowWindow, so that the handlers are in place when the opening
    // begins.
    window->PopUpInit(
        [self, openCallBack](eng::GameObject& w) {
            if (GuiController* g = self.Get()) g->PopUpOpenH(w);
            if (openCallBack) openCallBack(w);
        },
        [self, closeCallBack](eng::GameObject& w) {
            // With the controller gone there is no list to update, but the window must still be
            // destroyed or it would stay in the scene.
            if (GuiController* g = self.Get())
                g->PopUpCloseH(w);
            else
                w.world().Destroy(&w);
            // Runs after the window has left the list, so a callback that asks HasNoPopUp no
            // longer finds this one counted.
            if (closeCallBack) closeCallBack(w);
        });
    window->ShowWindow();
    return window;
}

// The single callback here is the closing one; the overload with two takes the opening one first.
PopUpsController* GuiController::ShowPopup(const Template& tmpl, eng::Transform* parent,
                                           WindowCallBack closeCallBack) {
    return ShowPopup(tmpl, parent, nullptr, std::move(closeCallBack));
}

PopUpsController* GuiController::ShowPopup(const Template& tmpl, eng::Transform* parent,
                                           WindowCallBack openCallBack,
                                           WindowCallBack closeCallBack) {
    if (!tmpl) return nullptr;
    return OpenPopup(CreateWindow(tmpl, parent), std::move(openCallBack), std::move(closeCallBack));
}

PopUpsController* GuiController::ShowPopup(const Template& tmpl, eng::Transform* parent,
                                           eng::Vec3 position, WindowCallBack openCallBack,
                                           WindowCallBack closeCallBack) {
    if (!tmpl) return nullptr;
    return OpenPopup(CreateWindow(tmpl, parent, position), std::move(openCallBack),
                     std::move(closeCallBack));
}

// Acts on the controller's own object as the root, not on a given popup.
void GuiController::SetControlActivity(bool activity) {
    SetButtonsInteractable(gameObject(), activity);
}

void GuiController::ShowSettings() {
    ShowPopup(SettingsWindowTemplate, PopupParent(), nullptr, nullptr);
}

void GuiController::ShowGameInfo3x3() {
    ShowPopup(GameInfoTemplate3x3, PopupParent(), nullptr, nullptr);
}

void GuiController::ShowGameInfo3x5() {
    ShowPopup(GameInfoTemplate3x5, PopupParent(), nullptr, nullptr);
}

void GuiController::ShowShop() {
    ShowPopup(ShopWindowTemplate, PopupParent(), nullptr, nullptr);
}

// The window is opened first and filled in right after, within the same call. Text and bar are
// each optional in the template, and a window without a LevelXPController opens unfilled.
void GuiController::ShowLevelXP(float xp) {
    PopUpsController* window = ShowPopup(LevelXPWindowTemplate, PopupParent(), nullptr, nullptr);
    if (!window) return;
    if (auto* level = window->gameObject().GetComponent<LevelXPController>()) {
        if (eng::Text* value = level->XPValue.Get()) value->text = FormatLevelXP(xp);
        // The value is read as a percentage: 37.5 fills 0.375 of the bar. Values outside 0 to 100
        // are clamped for the bar but not for the text, so 250 shows "250.0" beside a full bar.
        if (eng::Image* bar = level->XPBar.Get())
            bar->fillAmount = std::clamp(xp / 100, 0.0f, 1.0f);
    }
}

// The button depends on the callback: an empty cancelCallBack produces a box with no button at
// all. The same holds for each button of the variants below.
WarningMessController* GuiController::ShowMessageWithCloseButton(const std::string& caption,
                                                                 const std::string& message,
                                                                 CallBack cancelCallBack) {
    return CreateMessage(MessageWindowTemplate, caption, message, nullptr,
                         std::move(cancelCallBack), nullptr);
}

WarningMessController* GuiController::ShowMessageWithYesCloseButton(const std::string& caption,
                                                                    const std::string& message,
                                                                    CallBack yesCallBack,
                                                                    CallBack cancelCallBack) {
    return CreateMessage(MessageWindowTemplate, caption, message, std::move(yesCallBack),
                         std::move(cancelCallBack), nullptr);
}

WarningMessController* GuiController::ShowMessageWithYesNoButton(const std::string& caption,
                                                                 const std::string& message,
                                                                 CallBack yesCallBack,
                                                                 CallBack noCallBack) {
    return CreateMessage(MessageWindowTemplate, caption, message, std::move(yesCallBack), nullptr,
                         std::move(noCallBack));
}

WarningMessController* GuiController::ShowMessageWithYesNoCloseButton(const std::string& caption,
                                                                      const std::string& message,
                                                                      CallBack yesCallBack,
                                                                      CallBack cancelCallBack,
                                                                      CallBack noCallBack) {
    return CreateMessage(MessageWindowTemplate, caption, message, std::move(yesCallBack),
                         std::move(cancelCallBack), std::move(noCallBack));
}

WarningMessController* GuiController::ShowMessageLevelUpCongratulation(const std::string& caption,
                                                                       const std::string& message,
                                                                       CallBack yesCallBack,
                                                                       CallBack cancelCallBack,
                                                                       CallBack noCallBack) {
    return CreateMessage(LevelUpCongratulationTemplate, caption, message, std::move(yesCallBack),
                         std::move(cancelCallBack), std::move(noCallBack));
}

WarningMessController* GuiController::ShowMessageAbout(const std::string& caption,
                                                       const std::string& message,
                                                       CallBack yesCallBack,
                                                       CallBack cancelCallBack,
                                                       CallBack noCallBack) {
    return CreateMessage(AboutTemplate, caption, message, std::move(yesCallBack),
                         std::move(cancelCallBack), std::move(noCallBack));
}

WarningMessController* GuiController::ShowMessageBigDeal(const std::string& caption,
                                                         const std::string& message,
                                                         CallBack yesCallBack,
                                                         CallBack cancelCallBack,
                                                         CallBack noCallBack) {
    return CreateMessage(BigDealTemplate, caption, message, std::move(yesCallBack),
                         std::move(cancelCallBack), std::move(noCallBack));
}

// Follows the same path as OpenPopup but with its own close handler, because the callback to run
// depends on the answer stored in the box.
WarningMessController* GuiController::CreateMessage(const Template& tmpl,
                                                    const std::string& caption,
                                                    const std::string& message,
                                                    CallBack yesCallBack, CallBack cancelCallBack,
                                                    CallBack noCallBack) {
    // The player must not lose a message to a scene without its box: the log keeps it.
    auto lost = [&](const std::string& why) {
        // Captures by reference, which is fine as it is called only inside this function. It
        // returns nullptr so that each failure can log and leave in one statement.
        eng::LogError("GuiController: " + why + "; message not shown: \"" + caption + "\" \"" +
                      message + "\"");
        return nullptr;
    };
    if (!tmpl) return lost("no window template for the message box");
    PopUpsController* window = CreateWindow(tmpl, PopupParent());
    // Also null when CreateWindow returned null, so one test covers both a failed creation and a
    // window of another controller type.
    auto* box = dynamic_cast<WarningMessController*>(window);
    if (!box) {
        // A window of the wrong type was created all the same and would stay in the scene
        // unopened, so it is removed before the failure is reported.
        if (window) world().Destroy(&window->gameObject());
        return lost("window template " + tmpl->ref + " has no WarningMessController");
    }
    box->SetControlActivity(false);
    eng::Ref<GuiController> self = this;
    eng::Ref<WarningMessController> boxRef = box;
    // The callbacks are copied into the close handler, not moved, because SetMessage below still
    // tests them to decide on the buttons.
    box->PopUpInit(
        [self](eng::GameObject& w) {
            if (GuiController* g = self.Get()) g->PopUpOpenH(w);
        },
        [self, boxRef, yesCallBack, cancelCallBack, noCallBack](eng::GameObject& w) {
            // Read before the window is closed, since the answer lives in the box that is about to
            // be destroyed. A box that is already gone counts as unanswered.
            MessageAnswer answer = boxRef ? boxRef->Answer() : MessageAnswer::None;
            if (GuiController* g = self.Get())
                g->PopUpCloseH(w);
            else
                w.world().Destroy(&w);
            // Stays null for None, as when a timed message closes by itself, and then no callback
            // runs.
            const CallBack* chosen = answer == MessageAnswer::Yes      ? &yesCallBack
                                     : answer == MessageAnswer::Cancel ? &cancelCallBack
                                     : answer == MessageAnswer::No     ? &noCallBack
                                                                       : nullptr;
            // Last on purpose: the box is already off the list, so the callback can open another
            // popup without this one being counted.
            if (chosen && *chosen) (*chosen)();
        });
    // Texts and buttons are set before ShowWindow, so the box does not open with the template's
    // contents.
    box->SetMessage(caption, message, bool(yesCallBack), bool(cancelCallBack), bool(noCallBack));
    box->ShowWindow();
    return box;
}

// A plain function, not a coroutine itself: it moves its arguments into the overload below and
// returns that coroutine.
eng::Coroutine GuiController::ShowMessageC(std::string caption, std::string message, float showTime,
                                           CallBack completeCallBack) {
    return ShowMessageC(MessageWindowTemplate, std::move(caption), std::move(message), showTime,
                        std::move(completeCallBack));
}

// Template and strings are taken by value because a coroutine can outlast its caller; reference
// parameters could dangle after the wait.
eng::Coroutine GuiController::ShowMessageC(Template tmpl, std::string caption, std::string message,
                                           float showTime, CallBack) {
    eng::Ref<WarningMessController> box =
        CreateMessage(tmpl, caption, message, nullptr, nullptr, nullptr);
    // Counted from the moment ShowWindow returns, not from the end of the opening transition. The
    // wait also takes place when no box could be created.
    co_await eng::WaitForSeconds{showTime};
    // The box may have been closed or destroyed during the wait, hence the Ref. CloseWindow leads
    // to the close handler from CreateMessage, which unlists and destroys the box.
    if (WarningMessController* b = box.Get()) b->CloseWindow();
}

// The coroutine runs on this component, so the call returns at once and the caller gets no handle
// to the box.
void GuiController::ShowMessage(const std::string& caption, const std::string& message,
                                float showTime, CallBack completeCallBack) {
    StartCoroutine(ShowMessageC(caption, message, showTime, std::move(completeCallBack)));
}

// Any message passed in is dropped. Without a BigWinTemplate the caption still reaches the log
// through CreateMessage.
void GuiController::ShowMessageBigWin(const std::string& caption, const std::string&,
                                      float showTime, CallBack completeCallBack) {
    StartCoroutine(
        ShowMessageC(BigWinTemplate, caption, "", showTime, std::move(completeCallBack)));
}

}  // namespace Sorvo

#pragma once
// The window manager of a scene: creates popup windows from templates under the popup canvas,
// places them, opens them with their transitions, keeps the list of open popups, and offers the
// ready-made message boxes (timed notices, boxes with yes, cancel and no, and the special boxes).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/scene_event.h"

namespace eng {
class Canvas;
struct Prefab;
}  // namespace eng

namespace Sorvo {

class PopUpsController;
class WarningMessController;

class GuiController : public eng::Component {
public:
    using Template = std::shared_ptr<eng::Prefab>;
    using CallBack = std::function<void()>;
    using WindowCallBack = std::function<void(eng::GameObject& window)>;

    static eng::Ref<GuiController> Instance;

    eng::Ref<eng::Canvas> popup;  // every window is created under it
    Template MessageWindowTemplate;
    Template SettingsWindowTemplate;
    Template LevelXPWindowTemplate;
    Template LevelUpCongratulationTemplate;
    Template AboutTemplate;
    Template BigDealTemplate;
    Template ShopWindowTemplate;
    Template GameInfoTemplate3x3;
    Template GameInfoTemplate3x5;
    Template BigWinTemplate;
    eng::SceneEvent GUIrefreshers;
    // The popups that have finished opening and have not yet closed.
    std::vector<eng::Ref<eng::GameObject>> PopupsList;

    template <class F>
    void Fields(F& f) {
        f("popup", popup);
        f("MessageWindowTemplate", MessageWindowTemplate);
        f("SettingsWindowTemplate", SettingsWindowTemplate);
        f("LevelXPWindowTemplate", LevelXPWindowTemplate);
        f("LevelUpCongratulationTemplate", LevelUpCongratulationTemplate);
        f("AboutTemplate", AboutTemplate);
        f("BigDealTemplate", BigDealTemplate);
        f("ShopWindowTemplate", ShopWindowTemplate);
        f("GameInfoTemplate3x3", GameInfoTemplate3x3);
        f("GameInfoTemplate3x5", GameInfoTemplate3x5);
        f("BigWinTemplate", BigWinTemplate);
        eng::SceneEventField(f, *this, "GUIrefreshers", GUIrefreshers);
    }

    void Start() override;

    // True while popups are open (the name says the opposite; callers rely on this meaning).
    bool HasNoPopUp() const;
    void RefreshGui();
    void PopUpOpenH(eng::GameObject& window);
    // Unlists the window and destroys it.
    void PopUpCloseH(eng::GameObject& window);

    PopUpsController* ShowPopup(const Template& tmpl, eng::Transform* parent,
                                WindowCallBack closeCallBack);
    PopUpsController* ShowPopup(const Template& tmpl, eng::Transform* parent,
                                WindowCallBack openCallBack, WindowCallBack closeCallBack);
    PopUpsController* ShowPopup(const Template& tmpl, eng::Transform* parent, eng::Vec3 position,
                                WindowCallBack openCallBack, WindowCallBack closeCallBack);
    // Creates and places a window without opening it; none without a template or when the window
    // has no PopUpsController (that window stays, unopened).
    PopUpsController* CreateWindow(const Template& tmpl, eng::Transform* parent);
    PopUpsController* CreateWindow(const Template& tmpl, eng::Transform* parent,
                                   eng::Vec3 position);
    void SetControlActivity(bool activity);

    void ShowSettings();
    void ShowGameInfo3x3();
    void ShowGameInfo3x5();
    void ShowShop();
    void ShowLevelXP(float xp);

    WarningMessController* ShowMessageWithCloseButton(const std::string& caption,
                                                      const std::string& message,
                                                      CallBack cancelCallBack);
    WarningMessController* ShowMessageWithYesCloseButton(const std::string& caption,
                                                         const std::string& message,
                                                         CallBack yesCallBack,
                                                         CallBack cancelCallBack);
    WarningMessController* ShowMessageWithYesNoButton(const std::string& caption,
                                                      const std::string& message,
                                                      CallBack yesCallBack, CallBack noCallBack);
    WarningMessController* ShowMessageWithYesNoCloseButton(const std::string& caption,
                                                           const std::string& message,
                                                           CallBack yesCallBack,
                                                           CallBack cancelCallBack,
                                                           CallBack noCallBack);
    WarningMessController* ShowMessageLevelUpCongratulation(const std::string& caption,
                                                            const std::string& message,
                                                            CallBack yesCallBack,
                                                            CallBack cancelCallBack,
                                                            CallBack noCallBack);
    WarningMessController* ShowMessageAbout(const std::string& caption, const std::string& message,
                                            CallBack yesCallBack, CallBack cancelCallBack,
                                            CallBack noCallBack);
    WarningMessController* ShowMessageBigDeal(const std::string& caption,
                                              const std::string& message, CallBack yesCallBack,
                                              CallBack cancelCallBack, CallBack noCallBack);
    // A box with a button for each callback given; the chosen answer's callback runs after the
    // box has faded out and left the list.
    WarningMessController* CreateMessage(const Template& tmpl, const std::string& caption,
                                         const std::string& message, CallBack yesCallBack,
                                         CallBack cancelCallBack, CallBack noCallBack);

    // Timed messages without buttons, as frame-driven sequences to start on this component;
    // completeCallBack is not invoked.
    eng::Coroutine ShowMessageC(std::string caption, std::string message, float showTime,
                                CallBack completeCallBack);
    eng::Coroutine ShowMessageC(Template tmpl, std::string caption, std::string message,
                                float showTime, CallBack completeCallBack);
    void ShowMessage(const std::string& caption, const std::string& message, float showTime,
                     CallBack completeCallBack);
    // The big-win notice: the caption (the coins won) and an empty message.
    void ShowMessageBigWin(const std::string& caption, const std::string& message, float showTime,
                           CallBack completeCallBack);

private:
    PopUpsController* CreatePlaced(const Template& tmpl, eng::Transform* parent,
                                   const eng::Vec3* position);
    PopUpsController* OpenPopup(PopUpsController* window, WindowCallBack openCallBack,
                                WindowCallBack closeCallBack);
    eng::Transform* PopupParent() const;
};

// "00.0": at least two integer digits and one decimal.
std::string FormatLevelXP(float xp);

}  // namespace Sorvo

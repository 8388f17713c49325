#pragma once
// The base of every popup window: opens and closes its window through the window's GuiFader_v2 and
// reports both to whoever opened it. Buttons are usable only while the window is fully open. The
// window manager gives every window the key focus (engine/ui/key_focus.h), so keys go to the top
// window and Escape closes it.
#include <functional>

#include "engine/core/object.h"
#include "engine/ui/key_focus.h"

namespace Sorvo {

class GuiFader_v2;

class PopUpsController : public eng::Component, public eng::ICancelHandler {
public:
    using WindowDelegate = std::function<void(eng::GameObject& window)>;

    bool showed = false;  // from the end of the opening until the end of the closing
    WindowDelegate openDelelegate;
    WindowDelegate closeDelegate;

    template <class F>
    void Fields(F&) {}

    // An absent callback becomes one that does nothing.
    void PopUpInit(WindowDelegate openDel, WindowDelegate closeDel);
    void ShowWindow();
    // Closes without a sound; CloseButton_click is the close button's, with the popup sound.
    void CloseWindow();
    void CloseButton_click();
    void CloseHandler();
    // Every active button on the window and below it.
    void SetControlActivity(bool activity);
    bool IsVisible() const { return showed; }
    eng::GameObject* GetOwnerObject() const { return &gameObject(); }
    // Fills the window with current data; the windows that show data override it.
    virtual void RefreshWindow() {}

    GuiFader_v2* Fader() const;

    // Escape or Back: closes the window as its close button would, once.
    void OnCancel() override;

protected:
    bool IsClosing() const { return closing_; }

private:
    void Close(bool withSound);

    bool closing_ = false;  // a closing has begun: a late end of the opening turns no button on
    bool closed_ = false;   // a closing has ended: a later end of the opening is ignored
};

// Buttons of a whole subtree, as the window manager and every popup switch them.
void SetButtonsInteractable(eng::GameObject& root, bool activity);

// The popup sound, 0.2 s after a window opens or its close button is used.
void PlayPopUpSound();

}  // namespace Sorvo

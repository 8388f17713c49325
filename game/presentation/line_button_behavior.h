#pragma once
// A numbered button beside the reels, one per pay line. A touch selects or deselects its pay line
// and keeps the selected lines one run from the lowest number: touching an unpressed button N
// leaves exactly 1 ... N pressed; touching a pressed button N releases N and every pressed button
// above it. A press from code (no event record) changes only that button and plays no sound.
//
// The handlers that select the pay line and burn it (draw it in and out again; a release stops the
// burn and hides it) are in place from the moment the button wakes, so a press from another
// component's start (selecting all lines) reaches the lines whatever the start order.
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/input/i_custom_message_target.h"

namespace eng {
class Font;
class Material;
class RendererComponent;
class TextLabel;
}  // namespace eng

namespace Sorvo {

class LineBehavior;

class LineButtonBehavior : public eng::Component, public ICustomMessageTarget {
public:
    std::shared_ptr<eng::Font> normalFont;
    std::shared_ptr<eng::Font> pressedFont;
    std::shared_ptr<eng::Material> normalMaterial;
    std::shared_ptr<eng::Material> pressedMaterial;
    int number = 0;
    eng::Ref<LineBehavior> line;
    bool pressed = false;
    eng::Event<> PressButtonDelegate;
    eng::Event<> UnPressButtonDelegate;
    std::vector<eng::Ref<LineButtonBehavior>> lbbs;  // every active line button, found at start
    eng::Ref<eng::TextLabel> textMesh;               // the first label below the button
    eng::Ref<eng::RendererComponent> meshRenderer;   // that label's display

    template <class F>
    void Fields(F& f) {
        f("normalFont", normalFont);
        f("pressedFont", pressedFont);
        f("normalMaterial", normalMaterial);
        f("pressedMaterial", pressedMaterial);
        f("number", number);
        f("line", line);
    }

    bool Pressed() const { return pressed; }

    void Awake() override;
    void Start() override;

    void PointerDown(TouchPadEventArgs* tpea) override;
    void DragBegin(TouchPadEventArgs*) override {}
    void DragEnter(TouchPadEventArgs*) override {}
    void DragExit(TouchPadEventArgs*) override {}
    void DragDrop(TouchPadEventArgs*) override {}
    void PointerUp(TouchPadEventArgs*) override {}
    void Drag(TouchPadEventArgs*) override {}
    eng::GameObject* GetDataIcon() override { return nullptr; }
    eng::GameObject* GetOwnerObject() override { return &gameObject(); }

private:
    void ShowState();
    void SelectLine(bool selected);
};

}  // namespace Sorvo

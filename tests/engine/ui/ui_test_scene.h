#pragma once
// A world with one overlay canvas on a screen of a chosen size, and helpers that build elements in
// code; the canvas's reference resolution is the screen's, so canvas units are pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace eng::testing_ui {

// Restores the screen size a test changed.
class ScreenSize {
public:
    ScreenSize(int w, int h) : w_(Screen::width()), h_(Screen::height()) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(w_, h_); }

private:
    int w_, h_;
};

// Writes "<object>:<event>" for every pointer event it hears (enter, exit, down, up, click).
class EventRecorder : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    explicit EventRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(const PointerEventData& d) override { Write("enter", d); }
    void OnPointerExit(const PointerEventData& d) override { Write("exit", d); }
    void OnPointerDown(const PointerEventData& d) override { Write("down", d); }
    void OnPointerUp(const PointerEventData& d) override { Write("up", d); }
    void OnPointerClick(const PointerEventData& d) override { Write("click", d); }

    std::vector<PointerEventData> received;

protected:
    void Write(const char* what, const PointerEventData& d) {
        log_->push_back(name() + ":" + what);
        received.push_back(d);
    }

private:
    std::vector<std::string>* log_;
};

// Also hears drags and drops.
class DragRecorder : public EventRecorder,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
public:
    using EventRecorder::EventRecorder;
    void OnBeginDrag(const PointerEventData& d) override { Write("begindrag", d); }
    void OnDrag(const PointerEventData& d) override { Write("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Write("enddrag", d); }
    void OnDrop(const PointerEventData& d) override { Write("drop", d); }
};

class UiScene {
public:
    UiScene(int w = 800, int h = 600) : screen_(w, h) {
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvas->referenceResolution = {static_cast<float>(w), static_cast<float>(h)};
    }

    // An image centred at a screen point (anchored at the canvas's bottom-left corner, so the
    // numbers read as pixels), or, under a parent, at an offset from the parent's centre.
    GameObject& Box(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject& g = world.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        g.AddComponent<RectTransform>().SetFixed(parent ? Vec2{0.5f, 0.5f} : Vec2{0, 0}, size,
                                                 centre);
        g.AddComponent<Image>();
        return g;
    }

    void Frame() { world.Step(1.0f / 60.0f); }

    ScreenSize screen_;
    World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace eng::testing_ui

#pragma once
// A screen-space overlay: the root of a UI tree, drawn above the world and scaled with the screen.
// The canvas's own rectangle covers the screen in reference units: at the reference resolution one
// unit is one pixel; otherwise the scale blends (in log space) between fitting the width and the
// height, as matchWidthOrHeight says (0 = width, 1 = height). The UI's world space is screen
// pixels.
//
// Canvases draw by sortingOrder (higher on top, equal orders in the order they were enabled);
// within a canvas, elements draw in hierarchy order, later siblings on top. A canvas inside another
// canvas is part of the outer one.
#include "engine/core/object.h"

namespace eng {

class RectTransform;

// The sorting layer of overlay UI in the frame's draw list: above every world layer.
inline constexpr int kOverlaySortingLayer = 30000;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;

    template <class F>
    void Fields(F& f) {
        f("sortingOrder", sortingOrder);
        f("referenceResolution", referenceResolution);
        f("matchWidthOrHeight", matchWidthOrHeight);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    RectTransform& rectTransform() const;
    // Reference units to screen pixels at the current screen size (1 for a nested canvas).
    float scaleFactor() const;

    // Places a root canvas over the screen and lays out everything below it.
    void UpdateLayout();
    // Only the placement over the screen (a root canvas; nothing for a nested one).
    void PlaceOnScreen();

    // Raises the canvas above the others of its sorting order (the UI system numbers enables).
    unsigned enableSerial() const { return enableSerial_; }

private:
    friend class UiSystem;
    unsigned enableSerial_ = 0;
};

// The scale that maps a reference resolution onto a screen.
float CanvasScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

}  // namespace eng

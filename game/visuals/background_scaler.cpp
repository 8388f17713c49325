/*
 * Reads the screen size, turns it into a height / width ratio and sets one uniform scale from it.
 * StoreScreen runs first in either mode: the scale needs its ratio, and Update compares the screen
 * with its stored size to decide when to fit again.
 */
#include "game/visuals/background_scaler.h"

#include "engine/content/registry.h"
#include "engine/render/camera.h"

SORVO_COMPONENT(BackgroundScaler)

void BackgroundScaler::StoreScreen() {
    width = static_cast<float>(eng::Screen::width());
    height = static_cast<float>(eng::Screen::height());
    currScrRatio = width > 0 ? height / width : 0;
}

void BackgroundScaler::BaseScaleBkg() {
    StoreScreen();
    // On a 1920 x 1080 screen the ratio is 0.5625, so a baseRatio of 0.75 gives 1.333.
    float s = baseRatio > currScrRatio ? baseRatio / currScrRatio : 1.0f;
    transform().SetLocalScale({s, s, s});
}

void BackgroundScaler::ScaleBkg() {
    StoreScreen();
    float r = currScrRatio;
    // A ratio of 0.5625 takes the second line: 1.6 - 0.45 = 1.15.
    float s = r > 0.75f ? 1.26f + r * -0.46f : 1.6f + r * -0.8f;
    transform().SetLocalScale({s, s, s});
}

void BackgroundScaler::Fit() {
    if (useBaseScale)
        BaseScaleBkg();
    else
        ScaleBkg();
}

void BackgroundScaler::Start() {
    Fit();
}

void BackgroundScaler::Update() {
    bool screenChanged = static_cast<float>(eng::Screen::width()) != width ||
                         static_cast<float>(eng::Screen::height()) != height;
    if (screenChanged || useBaseScale != useBaseScaleOld) {
        Fit();
        useBaseScaleOld = useBaseScale;
    }
}

#pragma once
// Fits a background to the screen's aspect ratio (r = height / width), once at start and again
// whenever the screen size or the mode changes.
#include "engine/core/object.h"

class BackgroundScaler : public eng::Component {
public:
    float width = 0;  // screen pixels at the last fit
    float height = 0;
    float baseRatio = 0.75f;      // reference height / width of the base mode
    float currScrRatio = 0;       // height / width at the last fit
    bool useBaseScale = true;     // base mode (true) or coefficient mode (false)
    bool useBaseScaleOld = true;  // the mode of the last fit

    template <class F>
    void Fields(F& f) {
        f("width", width);
        f("height", height);
        f("baseRatio", baseRatio);
        f("currScrRatio", currScrRatio);
        f("useBaseScale", useBaseScale);
        f("useBaseScaleOld", useBaseScaleOld);
    }

    void Start() override;
    void Update() override;

    // Screens wider than baseRatio scale the background up; taller ones leave it at 1.
    void BaseScaleBkg();
    // Two fixed lines either side of r = 0.75 (they do not meet there: 1.0 below, 0.915 above).
    void ScaleBkg();

private:
    void Fit();
    void StoreScreen();
};

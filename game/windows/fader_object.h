#pragma once
// The fade records of a window: every image and text of a hierarchy with the alpha and activity it
// had when recorded, so that a fade multiplies the designers' own alphas instead of replacing them.
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace Sorvo {

class FaderObject {
public:
    explicit FaderObject(eng::GameObject& gameObject);

    static float GetAlpha(const eng::Image& image);
    static float GetAlpha(const eng::Text& text);

    // Applies alpha to the text's and the image's colour, keeping their colour channels.
    void SetAlpha(float alpha);
    void SetAlphaK(float multiplier) { SetAlpha(initAlpha * multiplier); }
    void SetActive(bool activity);
    void SetInitState();

    eng::Ref<eng::Image> image;
    eng::Ref<eng::Text> text;
    eng::Ref<eng::GameObject> gOb;
    float initAlpha = 1;  // the text's alpha when there is a text, else the image's
    bool isInitActiv = true;
    float currAlpha = 1;
};

class FaderObjectsRec {
public:
    // The root and every descendant, active or not, root first, then depth first in child order.
    explicit FaderObjectsRec(eng::GameObject& root);

    void SetAlpha(float alpha);
    void SetAlphaK(float multiplier);
    void SetInitState();
    // Only the roots: their children follow them.
    void SetActive(bool activity);
    void Add(const FaderObjectsRec& other);

    std::vector<FaderObject> fObjects;
    std::vector<FaderObject> parents;
};

}  // namespace Sorvo

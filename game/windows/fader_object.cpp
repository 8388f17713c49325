/*
 * Records the alpha and activity of a hierarchy's objects, then fades them by writing alpha back
 * into their texts and images. Multipliers are applied to the recorded alpha, not the current one,
 * so repeated calls do not add up. SetInitState undoes a fade from the same records.
 */
#include "game/windows/fader_object.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Sorvo {

FaderObject::FaderObject(eng::GameObject& gameObject)
    : image(gameObject.GetComponent<eng::Image>()),
      text(gameObject.GetComponent<eng::Text>()),
      gOb(&gameObject) {
    // With neither a text nor an image, initAlpha keeps its default of 1.
    if (eng::Text* t = text.Get())
        initAlpha = GetAlpha(*t);
    else if (eng::Image* i = image.Get())
        initAlpha = GetAlpha(*i);
    isInitActiv = gameObject.activeSelf();
    currAlpha = initAlpha;
}

float FaderObject::GetAlpha(const eng::Image& image) {
    return image.color.a;
}

float FaderObject::GetAlpha(const eng::Text& text) {
    return text.color.a;
}

// Text and image get the same value, even if their recorded alphas differed.
void FaderObject::SetAlpha(float alpha) {
    currAlpha = alpha;
    if (eng::Text* t = text.Get()) t->color.a = alpha;
    if (eng::Image* i = image.Get()) i->color.a = alpha;
}

void FaderObject::SetActive(bool activity) {
    if (eng::GameObject* g = gOb.Get()) g->SetActive(activity);
}

void FaderObject::SetInitState() {
    SetAlpha(initAlpha);
    SetActive(isInitActiv);
}

namespace {

void Collect(eng::GameObject& g, std::vector<FaderObject>& out) {
    out.emplace_back(g);
    for (eng::Transform* child : g.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

FaderObjectsRec::FaderObjectsRec(eng::GameObject& root) {
    Collect(root, fObjects);
    // The root is recorded twice: in fObjects for fading and here for switching the hierarchy on
    // or off.
    parents.emplace_back(root);
}

void FaderObjectsRec::SetAlpha(float alpha) {
    for (auto& f : fObjects) f.SetAlpha(alpha);
}

void FaderObjectsRec::SetAlphaK(float multiplier) {
    for (auto& f : fObjects) f.SetAlphaK(multiplier);
}

void FaderObjectsRec::SetInitState() {
    for (auto& f : fObjects) f.SetInitState();
}

void FaderObjectsRec::SetActive(bool activity) {
    for (auto& p : parents) p.SetActive(activity);
}

void FaderObjectsRec::Add(const FaderObjectsRec& other) {
    // The records are copied with their initial values; nothing is measured again.
    fObjects.insert(fObjects.end(), other.fObjects.begin(), other.fObjects.end());
    parents.insert(parents.end(), other.parents.begin(), other.parents.end());
}

}  // namespace Sorvo

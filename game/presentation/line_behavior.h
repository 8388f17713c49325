#pragma once
// One pay line on screen: the drawing of a line the spin cycle plays and checks (a row of dots
// along the key dots, the burn when it is selected, flashing while its win is shown).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/core/pay_line_view.h"

namespace eng {
class RendererComponent;
class SpriteRenderer;
}  // namespace eng

namespace Sorvo {

class LineBehavior : public PayLineView {
public:
    using DotList = std::vector<eng::Ref<eng::SpriteRenderer>>;

    // Drawing, in declaration order.
    // Corners of the path in path order; one that carries a sprite display is one of the dots.
    std::vector<eng::Ref<eng::Transform>> keyDots;
    std::vector<eng::MaterialPropertyBlock> mpB;         // one per dot, carries the flashing flag
    DotList dotList;                                     // every dot in path order; empty when none
    std::vector<eng::Ref<eng::RendererComponent>> rend;  // dotList's dots as renderers
    std::shared_ptr<eng::Sprite> dotSprite;
    std::shared_ptr<eng::Material> dotMaterial;  // its shader reads "_FadeEnable"
    int dotSortingLayerID = 0;
    float dotDistance = 2;  // wanted spacing of generated dots, world units
    // Tint of the generated dots, so that lines drawn over each other stay apart.
    eng::Color dotColor = eng::Color::White();
    bool burnCancel = false;

    template <class F>
    void Fields(F& f) {
        f("rayCasters", rayCasters);
        f("isSelected", isSelected);
        f("keyDots", keyDots);
        f("dotSprite", dotSprite);
        f("dotMaterial", dotMaterial);
        f("dotSortingLayerID", dotSortingLayerID);
        f("dotDistance", dotDistance);
        f("dotColor", dotColor);
    }

    // The dots of the whole path, each active as setActive; none without two usable key dots.
    std::optional<DotList> CreateDotLine(std::shared_ptr<eng::Sprite> sprite,
                                         std::shared_ptr<eng::Material> material,
                                         int sortingLayerID, int sortingOrder, float distance,
                                         bool setActive);
    // Adds the dots of one segment to dList: about dist apart, the ends only as asked.
    void CreateDotLine(DotList& dList, std::shared_ptr<eng::Sprite> sprite,
                       std::shared_ptr<eng::Material> material, const eng::Transform& start,
                       const eng::Transform& end, int sortingLayerID, int sortingOrder, float dist,
                       bool createStartPoint, bool createEndPoint, bool addExisting);

    void Select(bool setVisible, float burnDelay);  // setVisible and burnDelay have no effect
    void DeSelect();
    void LineBurn(bool burn, float burnDelay, std::function<void()> completeCallBack) override;
    void LineFlashing(bool flashing) override;
    void SetLineVisible(bool visible) override;
    void SetLineRenderOrder(int order);
    // Each key dot a hidden child at its position, drawn as a dot of its own so corners show.
    void Draw(const LineDrawing& drawing) override;

    void Start() override;

private:
    // The dots are made once, at start or at the first burn if that comes first (a line selected
    // from another component's start).
    void BuildDots();
    eng::Coroutine BurnSequence(std::function<void()> completeCallBack);
    // Toggles the dots of one burn group; true when all three positions exist.
    bool ToggleGroup(size_t first);
    eng::SpriteRenderer* NewDot(const std::shared_ptr<eng::Sprite>& sprite,
                                const std::shared_ptr<eng::Material>& material, eng::Vec3 at,
                                int sortingLayerID, int sortingOrder);

    eng::CoroutineId burn_;
    bool dotsBuilt_ = false;
};

}  // namespace Sorvo

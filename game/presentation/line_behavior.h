#pragma once
// One pay line on screen: its evaluation (the read points over the reels, one per reel in reel
// order, whether the line is played, its current win) and its drawing (a row of dots along the
// key dots, the burn when it is selected, flashing while its win is shown, and the win animations
// of its winning tiles).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/core/pay_line.h"
#include "game/core/win_data.h"
#include "game/tween/parallel_tween.h"

namespace eng {
class RendererComponent;
class SpriteRenderer;
}  // namespace eng

namespace Sorvo {

class RayCaster;
class SlotSymbol;

class LineBehavior : public eng::Component {
public:
    using DotList = std::vector<eng::Ref<eng::SpriteRenderer>>;
    using WinCallBack = std::function<void(int spins, int coins)>;

    // Evaluation.
    std::vector<eng::Ref<RayCaster>> rayCasters;  // element i lies on reel i
    std::optional<WinData> win;                   // none at start and after every reset
    bool isSelected = false;

    // Drawing, in declaration order.
    bool winTweenComplete = true;  // false while a win animation of this line runs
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
    std::optional<ParallelTween> winTween;  // the last win animation's group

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

    bool IsSelected() const { return isSelected; }
    void SetSelected(bool selected) { isSelected = selected; }
    bool IsWinningLine() const { return win.has_value(); }
    int WonSpins() const { return win ? win->FreeSpins() : 0; }
    int WonCoins() const { return win ? win->Pay() : 0; }
    bool IsWinTweenComplete() const { return winTweenComplete; }

    // Keeps the best matching entry of payTable (PayLine::Matches, WinReplaces).
    void FindWin(const std::vector<PayLine>& payTable);
    // Matches one entry against the tiles under the read points; none on the first mismatch.
    std::optional<WinData> GetPayLineWin(const PayLine* payLine) const;
    void ResetLineWinning() { win.reset(); }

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
    // Stops a running burn (without its callback) and hides the dots; with burn, burns anew.
    void LineBurn(bool burn, float burnDelay, std::function<void()> completeCallBack);
    void LineFlashing(bool flashing);
    void SetLineVisible(bool visible);
    void SetLineRenderOrder(int order);
    void ShowWinSymbolsParticles(bool activate);

    // Animate every winning tile together; comleteCallBack(WonSpins, WonCoins) once all are done.
    // delay has no effect.
    void LineWinJumps(float delay, const eng::Transform* topJumpTarget,
                      const eng::Transform* bottomJumpTarget, WinCallBack comleteCallBack);
    void LineWinZoom(float delay, int count, WinCallBack comleteCallBack);
    void LineWinLight(float delay, WinCallBack comleteCallBack);
    void LineWinZoomCancel();
    void LineWinLightCancel();
    void LineWinJumpCancel();

    void Start() override;
    void OnDestroy() override;

private:
    using TileAnimation = std::function<void(SlotSymbol& tile, int order, std::function<void()>)>;

    // The win of an entry that matches cells (the tiles under the read points, in reel order):
    // the tiles of its named cells.
    static WinData WinOf(const PayLine& payLine, const std::vector<SlotSymbol*>& cells);
    // The family of the three win animations: animate every winning tile side by side.
    void PlayWinAnimation(const TileAnimation& animate, WinCallBack comleteCallBack);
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

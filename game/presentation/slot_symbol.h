#pragma once
// The component on every reel tile: which symbol it shows, where it sits on its reel, and the
// effects that mark a winning symbol (jump, zoom, light, particles).
#include <functional>
#include <memory>

#include "engine/content/content_loader.h"
#include "engine/render/sprite.h"
#include "game/core/reel_tile.h"

namespace eng {
class SpriteRenderer;
}

namespace Sorvo {

class TweenSeq;

class SlotSymbol : public ReelTile {
public:
    eng::Ref<eng::GameObject> particles;
    std::shared_ptr<eng::Sprite> winLightSprite;
    eng::Ref<eng::GameObject> winLightGO;
    eng::Ref<eng::SpriteRenderer> sR;
    std::shared_ptr<TweenSeq> blinkTS;
    eng::Vec3 localScale{1, 1, 1};
    std::shared_ptr<TweenSeq> lightTS;

    template <class F>
    void Fields(F& f) {
        f("iconID", iconID);
        f("position", position);
    }

    void SetIcon(const SlotIcon& icon, int iconID) override;
    void ShowParticles(bool activity,
                       const std::shared_ptr<eng::Prefab>& particlesTemplate) override;
    // The copy grows, rises to firstPos's height and falls to secPos's, over the tile's own reel:
    // it keeps the tile's column and grows to twice the tile at most, no wider than the reel's
    // window, so that it never covers the other reels.
    void WinJump(std::function<void()> completeCallBack, const eng::Transform* firstPos,
                 const eng::Transform* secPos, int addOrder, float delay) override;
    void WinZoom(std::function<void()> completeCallBack, float delay, int count) override;
    void WinLight(std::function<void()> completeCallBack, float delay, int count) override;
    void WinZoomCancel() override;
    void WinLightCancel() override;
    // Removes the copies of running jumps at once; their completions never come. Only a win show
    // that the player finishes early stops a jump.
    void WinJumpCancel() override;
    eng::GameObject* CreateJumpClone(int addOrder);
    // The parent of what a win shows beyond the tile (jump copies, particles): the tile's parent,
    // or, when a reel window clips the tile, the window's parent, so they are not cut off at its
    // edges.
    eng::Transform* UnclippedParent() const;
    // How much a jump copy grows: 2, or less where twice the tile is wider than its reel window.
    float JumpGrowth() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<eng::Ref<eng::GameObject>> jumpCopies_;  // of the running jumps
};

}  // namespace Sorvo

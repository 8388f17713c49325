#pragma once
// What the reels, the read points and the win show ask of a reel tile: the symbol it shows, its
// running number on the reel, and the effects that mark a winning symbol. The tile component of
// the scene implements it.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/content/content_loader.h"
#include "engine/core/object.h"
#include "game/core/slot_icon.h"

namespace eng {
class Transform;
}

namespace Sorvo {

class ReelTile : public eng::Component {
public:
    int iconID = 0;

    int64_t Position() const { return position; }
    void SetPosition(int64_t p) { position = p; }

    virtual void SetIcon(const SlotIcon& icon, int iconID) = 0;
    virtual void ShowParticles(bool activity,
                               const std::shared_ptr<eng::Prefab>& particlesTemplate) = 0;
    // addOrder lifts the jump copy above the tiles of the same win that come before it.
    virtual void WinJump(std::function<void()> completeCallBack, const eng::Transform* firstPos,
                         const eng::Transform* secPos, int addOrder, float delay) = 0;
    virtual void WinZoom(std::function<void()> completeCallBack, float delay, int count) = 0;
    virtual void WinLight(std::function<void()> completeCallBack, float delay, int count) = 0;
    virtual void WinZoomCancel() = 0;
    virtual void WinLightCancel() = 0;
    virtual void WinJumpCancel() = 0;

protected:
    int64_t position = 0;  // running number; see SlotGroupBehavior
};

}  // namespace Sorvo

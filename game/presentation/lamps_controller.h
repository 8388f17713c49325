#pragma once
// A row of decorative lamps that light up at random, one short flash at a time and at most five
// together, independently of the game. Stopped for good once disabled or destroyed.
#include <functional>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "game/common/player_options.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace Sorvo {

class LampsController : public eng::Component {
public:
    eng::Ref<eng::RectTransform> lampsParent;  // when set, its active images are the lamps
    std::vector<eng::Ref<eng::Image>> lamps;
    int enabledCount = 0;  // lamps lit now
    bool cancel = false;   // set once the lamps are stopped; never cleared

    template <class F>
    void Fields(F& f) {
        f("lampsParent", lampsParent);
        f("lamps", lamps);
    }

    void Start() override;
    void OnDisable() override { CancelTween(); }
    void OnDestroy() override { CancelTween(); }

    // Lights lamp i once for 1.4 x lightDuration seconds (a fifth of that rising, a fifth falling);
    // completeCallBack when it goes out, or at once when the lamp is out of range or already lit.
    void EnableLamp(int i, float lightDuration, std::function<void()> completeCallBack);
    bool IndexOk(int i) const { return i >= 0 && i < static_cast<int>(lamps.size()); }
    void CancelTween();

private:
    eng::Coroutine Flash();
    eng::WaitForSeconds wait_{0.02f};
    eng::WaitForSeconds calmWait_{1.0f / PlayerOptions::kCalmFlashesPerSecond};
};

}  // namespace Sorvo

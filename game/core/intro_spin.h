#pragma once
// One spin a moment after the machine scene opens, so the machine greets the player in motion (and
// a screenshot of its first seconds shows the reels turning). Goes through the spin button's path.
#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace Sorvo {

class IntroSpin : public eng::Component {
public:
    float delay = 0.3f;  // seconds after the scene starts

    template <class F>
    void Fields(F& f) {
        f("delay", delay);
    }

    void Start() override;

private:
    eng::Coroutine SpinLater();
};

}  // namespace Sorvo

#pragma once
// Makes the UI button on its own object play the click effect of the sound master.
#include "engine/core/object.h"

namespace eng {
class Button;
}

namespace Sorvo {

class ButtonClickSound : public eng::Component {
public:
    eng::Ref<eng::Button> b;  // found on this object when it starts

    void Start() override;
    void OnDestroy() override;
    void ClickSound();

private:
    int listener_ = 0;
};

}  // namespace Sorvo
